/*
 * Writes a text snapshot of a form: it walks the widget tree, keeps the named controls of the
 * listed classes, reads one value or a set of rows from each, and lays them out as padded lines
 * separated by tabs. CreateControlsTestFile runs these stages in order and asks for a file name
 * only when there is something to write. Grids that cannot be read cell by cell go through
 * exporters registered by class name, which write a temporary file that is read back and deleted.
 */
#include "forms/controls_test_file.h"

#include "core/process_parameters.h"
#include "core/text_helpers.h"
#include "forms/basis_form.h"
#include "forms/desktop_host.h"
#include "forms/form_session.h"
#include "forms/input_box.h"
#include "forms/string_grid.h"
#include "platform/code_page.h"
#include "platform/ui/control_properties.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUuid>
#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace forms {

namespace {

using platform::Variant;

// Chooses both the property to read and the way its value is turned into text. DataEx also stops
// the walk, so nothing inside such a control is listed.
enum class Kind { Caption, Text, Checked, Items, Lines, DataEx };

struct ListedClass {
    const char* className;
    Kind kind;
};

// The classes whose controls are listed, matched exactly (descendants are not listed), with what is written.
constexpr ListedClass ListedClasses[] = {
    {"TGROUPBOX", Kind::Caption},   {"TTABSHEET", Kind::Caption},   {"TBUTTON", Kind::Caption},
    {"TNXPANEL", Kind::Caption},    {"TDBEDIT", Kind::Text},        {"TDBNEDIT", Kind::Text},
    {"TDBNUMBER", Kind::Text},      {"TADRINPUT", Kind::Text},      {"TEDIT", Kind::Text},
    {"TVRNEDIT", Kind::Text},       {"TVRNMASKEDIT", Kind::Text},   {"TDATETIMEPICKER", Kind::Text},
    {"TNXMASKEDIT", Kind::Text},    {"TF1BOOK_5", Kind::DataEx},    {"TVRNCOMPGRID", Kind::DataEx},
    {"TSTRGRID", Kind::DataEx},     {"TVORELKGRID2", Kind::DataEx}, {"TVORELKGRID", Kind::DataEx},
    {"TDBRADIOGROUP", Kind::Items}, {"TDBCOMBOBOX", Kind::Items},   {"TRADIOGROUP", Kind::Items},
    {"TLISTVIEW", Kind::Items},     {"TVRNCOMBOBOX", Kind::Items},  {"TLISTBOX", Kind::Items},
    {"TCHECKLISTBOX", Kind::Items}, {"TVRNDBMEMO", Kind::Lines},    {"TMEMO", Kind::Lines},
    {"TCHECKBOX", Kind::Checked},   {"TDBCHECKBOX", Kind::Checked}, {"TRADIOBUTTON", Kind::Checked},
};

const QString ReportBookClass = QStringLiteral("TF1Book_5");
const QString FileGridClass = QStringLiteral("TVorelkGrid2");
// A grid's inner drawing surface; neither it nor what lies on it is a control of the form.
const QString GridSiteClass = QStringLiteral("TcxGridSite");
// The page of a tab control: a plain widget, known by where it lies.
const QString TabSheetClass = QStringLiteral("TTabSheet");

const QString SwitchName = QStringLiteral("CREATETESTFILE");
const QString FileNamePrompt = QStringLiteral("Test Dosya İsmini Giriniz ");
const QString EmptyValue = QStringLiteral("Empty");
// These widths are minimums. A class name of 34 characters stays whole and pushes the columns
// after it four places to the right.
constexpr int ClassWidth = 30;
constexpr int NameWidth = 30;
constexpr int ValueWidth = 50;
constexpr int HeaderRuleLength = 108;
constexpr int GridRuleLength = 93;

// Guards the exporter table below, whose keys are upper-case class names. It is held for the table
// access alone and not while an exporter runs.
std::mutex exportsLock;
std::map<QString, TestFileExport> exports;

std::optional<Kind> ListedKind(const QString& className)
{
    for (const ListedClass& row : ListedClasses)
        if (className.compare(QLatin1String(row.className), Qt::CaseInsensitive) == 0)
            return row.kind;
    return std::nullopt;
}

// Padded with NUL characters, never cut.
QString Padded(const QString& text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QChar(0));
}

QTabWidget* TabOfPage(const QWidget& widget)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by its parent
    // and grandparent. A stacked widget used on its own has no tab widget above it and gives null.
    auto* stack = qobject_cast<QStackedWidget*>(widget.parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QString ClassNameOf(const QWidget& widget)
{
    return TabOfPage(widget) ? TabSheetClass : platform::ui::ControlClassName(widget);
}

bool IsForm(const QWidget& widget)
{
    return widget.isWindow() || qobject_cast<const TBasisVrnForm*>(&widget);
}

// Goes depth first and records a parent before its children, in the order of children(). The order
// matters, because the later sort keeps it among controls of one class.
void Collect(QWidget& parent, std::vector<std::pair<QString, QWidget*>>& found)
{
    for (QObject* object : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // A widget without a name is left out together with everything on it. Tab pages are still
        // reached, because Qt names the inner stack of a tab widget itself.
        if (!widget || widget->objectName().isEmpty())
            continue;
        const QString className = ClassNameOf(*widget);
        if (className == GridSiteClass)
            continue;
        const auto kind = ListedKind(className);
        // A form nested in the parent is not recorded, but the controls on it are still collected
        // below.
        if (!IsForm(*widget) && kind)
            found.emplace_back(className, widget);
        // What lies on a grid (its find editor, its cell editors) is the grid's own, like a grid site's.
        if (kind != Kind::DataEx)
            Collect(*widget, found);
    }
}

QString TempFileName()
{
    // The parts are joined without a separator, so GetTempDir has to end in one. The fresh UUID
    // keeps exports from meeting in one file.
    return GetTempDir() + QUuid::createUuid().toString() + QStringLiteral(".txt");
}

// The lines of a file that an export wrote; the file is deleted.
QStringList TakeLines(const QString& fileName)
{
    QFile file(fileName);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        lines = text.split(QLatin1Char('\n'));
        // "a\r\nb\r\n" splits into "a", "b" and an empty rest, and only that rest is dropped;
        // blank lines before it stay. A file that cannot be opened gives no lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    QFile::remove(fileName);
    return lines;
}

QStringList ExportThroughFile(const QString& className, QWidget& control, bool requireFile)
{
    TestFileExport exporter;
    {
        // The exporter is copied under the lock and called after its release, so it may itself
        // register exporters without a deadlock.
        const std::lock_guard guard(exportsLock);
        const auto found = exports.find(className.toUpper());
        if (found != exports.end())
            exporter = found->second;
    }
    // A class that is listed but has no exporter raises an error here, so it cannot pass for an
    // empty grid in the file.
    if (!exporter)
        throw platform::Exception(QStringLiteral("%1 cannot export its rows").arg(className));
    const QString fileName = TempFileName();
    const bool written = exporter(control, fileName);
    if (!written && !requireFile) {
        QFile::remove(fileName);
        return {};
    }
    return TakeLines(fileName);
}

// Every row whose cells are not all blank, its cells each followed by a tab.
QStringList GridRows(const TStrGrid& grid)
{
    QStringList rows;
    // Counting starts at 0, so fixed rows and columns are included. Cells "A", "" and "B" give
    // "A", two tabs, "B" and a closing tab.
    for (int row = 0; row < grid.RowCount(); ++row) {
        QString line;
        QString joined;
        for (int col = 0; col < grid.ColCount(); ++col) {
            line += grid.VrnCells(col, row) + QLatin1Char('\t');
            joined += grid.VrnCells(col, row);
        }
        if (!joined.trimmed().isEmpty())
            rows << line;
    }
    return rows;
}

void ReadItems(const QWidget& control, TExportVclInfo& info)
{
    QString text = platform::ui::ReadProperty(control, QStringLiteral("Items")).ToString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    info.fItems = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    if (!platform::ui::HasProperty(control, QStringLiteral("ItemIndex")))
        return;
    // An index of -1 is raised to 0, so a list without a selection shows its first item. An empty
    // list, or an index past the end, leaves the initial "Empty".
    const auto index = std::max<qint64>(0, platform::ui::ReadProperty(control, QStringLiteral("ItemIndex")).ToInt());
    if (index < info.fItems.size())
        info.fDisplayValue = Variant(info.fItems.at(index));
}

// The property that a kind reads; a control without it is left out.
QString PropertyOf(Kind kind)
{
    switch (kind) {
    case Kind::Caption: return QStringLiteral("Caption");
    case Kind::Text: return QStringLiteral("Text");
    case Kind::Checked: return QStringLiteral("Checked");
    case Kind::Items: return QStringLiteral("Items");
    case Kind::Lines: return QStringLiteral("Text");
    case Kind::DataEx: return QStringLiteral("DataEx");
    }
    return {};
}

// The info of one listed control, or nothing when its class lacks the table's property.
std::optional<TExportVclInfo> Record(const QString& className, QWidget& control, bool& reportBook)
{
    // Dereferenced without a test: the class name must come from Collect, which passes on listed
    // classes only.
    const Kind kind = *ListedKind(className);
    const QString property = PropertyOf(kind);
    // The title of a page belongs to its tab widget, so it is looked up there by the page's index.
    // This has to come before the property test, which asks the page itself.
    if (kind == Kind::Caption && TabOfPage(control)) {
        TExportVclInfo info(className, control.objectName());
        const QTabWidget* tabs = TabOfPage(control);
        info.fPropertyName = property;
        info.fDisplayValue = Variant(tabs->tabText(tabs->indexOf(&control)));
        return info;
    }
    // DataEx is exempt because its rows come from the cells or an exporter, not from a property.
    if (kind != Kind::DataEx && !platform::ui::HasProperty(control, property))
        return std::nullopt;
    TExportVclInfo info(className, control.objectName());
    info.fPropertyName = property;
    switch (kind) {
    case Kind::Caption:
    case Kind::Text:
    case Kind::Lines: info.fDisplayValue = platform::ui::ReadProperty(control, property); break;
    case Kind::Checked:
        // Converted to a truth value first, so that a number and a boolean with the same meaning
        // are written alike.
        info.fDisplayValue = Variant(platform::ui::ReadProperty(control, property).ToBool()).ToString();
        break;
    case Kind::Items: ReadItems(control, info); break;
    case Kind::DataEx:
        info.fPropertyName = QStringLiteral("Data");
        if (className.compare(ReportBookClass, Qt::CaseInsensitive) == 0) {
            info.fDisplayValue = Variant(QStringLiteral("Rapor Data"));
            info.fGridData = ExportThroughFile(className, control, true);
            reportBook = true;
        } else if (className.compare(FileGridClass, Qt::CaseInsensitive) == 0) {
            info.fDisplayValue = Variant(QStringLiteral("Grid Data"));
            info.fGridData = ExportThroughFile(className, control, false);
        } else {
            info.fDisplayValue = Variant(QStringLiteral("Grid Data"));
            // The cast also accepts descendants, so a TVrnCompGrid is read cell by cell just like
            // a TStrGrid. Any other grid class goes through its exporter, and a false result from
            // that counts as no rows.
            const auto* grid = qobject_cast<const TStrGrid*>(&control);
            info.fGridData = grid ? GridRows(*grid) : ExportThroughFile(className, control, false);
        }
        break;
    }
    return info;
}

bool SwitchGiven()
{
    const QStringList parameters = core::ProcessParameters();
    // The whole parameter must match, in any case: "createtestfile" and "/CreateTestFile" switch
    // the file on, "-CREATETESTFILE" does not.
    return std::any_of(parameters.begin(), parameters.end(), [](const QString& parameter) {
        const QString upper = parameter.toUpper();
        return upper == SwitchName || upper == QLatin1Char('/') + SwitchName;
    });
}

// The file's folder: the root program folder, TestFiles and the approved version as Major_Minor_Release.
QString TestFolder(const FormSession& session)
{
    // An approved version of 3, 1, 12 gives the folder TestFiles/3_1_12 under the root program
    // folder.
    const auto version = session.ApprovedVersion();
    return QDir(session.RootProgramFolder())
        .filePath(QStringLiteral("TestFiles/%1_%2_%3").arg(version[0]).arg(version[1]).arg(version[2]));
}

} // namespace

TExportVclInfo::TExportVclInfo(QString controlClassName, QString controlName)
    : fControlClassName(std::move(controlClassName)), fControlName(std::move(controlName)), fDisplayValue(EmptyValue)
{
}

QString TExportVclInfo::ToString() const
{
    QString value = core::VarToStrDef(fDisplayValue);
    // Covers values that were read but are blank; the constructor's initial value covers those
    // that were never set.
    if (value.isEmpty())
        value = EmptyValue;
    return Padded(fControlClassName, ClassWidth) + QLatin1Char('\t') + Padded(fControlName, NameWidth) +
           QLatin1Char('\t') + Padded(value, ValueWidth);
}

void RegisterTestFileExport(const QString& className, TestFileExport exporter)
{
    const std::lock_guard guard(exportsLock);
    // Stored in upper case to agree with the lookup in ExportThroughFile. A second registration
    // for a class replaces the first.
    exports[className.toUpper()] = std::move(exporter);
}

std::vector<TExportVclInfo> CollectControlInfos(QWidget& form, bool& reportBook)
{
    std::vector<std::pair<QString, QWidget*>> controls;
    Collect(form, controls);
    // Sorts by class name, ignoring case. Being stable, it leaves controls of one class in the
    // order in which the walk found them.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    // Reset here because Record only ever sets it to true.
    reportBook = false;
    std::vector<TExportVclInfo> infos;
    for (const auto& [className, control] : controls)
        if (auto info = Record(className, *control, reportBook))
            infos.push_back(std::move(*info));
    return infos;
}

QByteArray ControlsTestFileText(const std::vector<TExportVclInfo>& infos)
{
    QStringList lines;
    lines << Padded(QStringLiteral("Class Adı"), ClassWidth) + QLatin1Char('\t') +
                 Padded(QStringLiteral("Kontol Adı"), NameWidth) + QLatin1Char('\t') +
                 Padded(QStringLiteral("Deger"), ValueWidth);
    lines << QString(HeaderRuleLength, QLatin1Char('-'));
    for (const TExportVclInfo& info : infos) {
        // The test is whether rows were asked for, not whether there are some: a grid with no rows
        // still gets its blank line, its own line and the closing rule.
        if (!info.fGridData) {
            lines << info.ToString();
            continue;
        }
        lines << QString() << info.ToString() << *info.fGridData << QString(GridRuleLength, QLatin1Char('-'));
    }
    QByteArray bytes;
    // Windows-1254 stores each character in one byte, the Turkish letters included, so the padded
    // widths hold in bytes as well.
    for (const QString& line : lines)
        bytes += platform::EncodeCodePage(line, platform::CodePage::Windows1254) + "\r\n";
    return bytes;
}

void CreateControlsTestFile(TBasisVrnForm& form)
{
    FormSession& session = CurrentFormSession();
    // Both conditions are needed: the switch on the command line and a session that runs for the
    // test customer. Otherwise the method returns before it reads the form or creates a folder.
    if (!SwitchGiven() || session.CustomerId() != session.TestCustomerId())
        return;
    bool reportBook = false;
    // Collected before the input box opens, so the records show the form as it stood before the
    // prompt.
    const std::vector<TExportVclInfo> infos = CollectControlInfos(form, reportBook);
    if (infos.empty())
        return;
    const QString folder = TestFolder(session);
    QDir().mkpath(folder);
    const InputBoxResult answer = ShowInputBox(&form, FileNamePrompt, TInputType::iString, {}, {}, form.windowTitle());
    // Cancelling writes no file, though the folder made above remains.
    if (!answer || answer->empty())
        return;
    // Both separators become "_", so that the name cannot lead out of the folder.
    QString name = answer->front().ToString();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // The suffix tells files with a report book apart: "Orders" becomes "Orders_Report.txt".
    if (reportBook)
        name += QStringLiteral("_Report");
    QFile file(QDir(folder).filePath(name + QStringLiteral(".txt")));
    // A file of the same name is overwritten. The text is built only after the file has opened,
    // and a failure of either step raises the file's own error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ControlsTestFileText(infos)) < 0)
        throw platform::Exception(file.errorString());
}

} // namespace forms

// The report window frame: book, arrays, links, number formats, column sizes, menus and the worker's calls.
#include "reports/report_form.h"

#include "core/helper_library.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/record_log.h"
#include "erp/rights.h"
#include "forms/desktop_host.h"
#include "forms/form_session.h"
#include "platform/ui/handler_guard.h"
#include "reports/devx_book.h"
#include "reports/report_library.h"
#include "reports/save_dirs_form.h"
#include "reports/selection_clauses.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet_book.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <span>

namespace reports {

namespace {

// Common messages of the fixed items, their toolbar buttons and the window.
constexpr int WindowTag = -177;
// The session language whose reports show English separators.
constexpr int EnglishLanguage = 1;
// One row of a menu table. The name becomes the action's object name and its key in actions_. A
// null button turns into an empty string, for which AddItem adds no toolbar button.
struct ItemRow {
    const char* name;
    int message; // common message; 0 for a separator
    const char* button;
};
// These close the options menu and the toolbar of every report. The separators have names too, so
// that SetBitti and KilitKontrol can hide them together with the items they set apart.
constexpr ItemRow FixedItems[] = {{"mnPrepGraph", 2494, "tbPrepGraph"},  {"mnEPosta", 1381, "tbEPosta"},
                                  {"mnEPostaSep", 0, "tbEPostaSep"},     {"mnOzelSakla", 1420, "tbOzelSakla"},
                                  {"mnOzelOku", 1421, "tbOzelOku"},      {"mnCiz1", 0, "tbSep1"},
                                  {"mnTaslakAyar", 1422, "tbTaslakAyar"}};
// The short edit menu of every report and the rest of a free report's menus.
constexpr ItemRow EditItems[] = {{"mnKes1", 337, nullptr}, {"mnKopyala1", 339, nullptr}, {"mnYaptr1", 341, nullptr}};
// A free report's edit menu goes on with the clear and delete submenus, then find and replace.
constexpr ItemRow ClearItems[] = {
    {"Hepsi1", 182, nullptr}, {"Biimler1", 1280, nullptr}, {"erikler1", 1281, nullptr}, {"Pano1", 1282, nullptr}};
constexpr ItemRow ClearBreakItems[] = {{"SatrKesmesi2", 1284, nullptr}, {"StunKesmesi2", 1285, nullptr}};
constexpr ItemRow DeleteItems[] = {{"Satr3", 1286, nullptr}, {"Stun3", 1287, nullptr}};
constexpr ItemRow FindItems[] = {{"Bul", 343, nullptr}, {"Replace", 345, nullptr}};
// The format menu: its row and column submenus name the same commands, each for its own kind.
constexpr ItemRow FontItems[] = {{"YazTipi1", 171, nullptr}, {"Hcreler1", 1289, nullptr}};
constexpr ItemRow RowItems[] = {
    {"Ykseklik1", 52, nullptr}, {"EnUygun1", 1290, nullptr}, {"Gster1", 1291, nullptr}, {"Sakla1", 1278, nullptr}};
constexpr ItemRow ColumnItems[] = {
    {"Genilk1", 54, nullptr}, {"EnUygun2", 1290, nullptr}, {"Gster2", 1291, nullptr}, {"Sakla2", 1278, nullptr}};
constexpr ItemRow ViewItems[] = {{"Yaknlatr1", 46, nullptr}, {"Freeze", 1258, nullptr}};
// The insert menu, its page breaks in a submenu.
constexpr ItemRow InsertItems[] = {{"Satr2", 1286, nullptr}, {"Stun2", 1287, nullptr}};
constexpr ItemRow BreakItems[] = {{"SatrKesmesi1", 1284, nullptr}, {"StunKesmesi1", 1285, nullptr}};
// A free report's further items, after the insert menu; the caller attaches what the wizard, save, preview and
// print items do.
constexpr ItemRow FreeItems[] = {
    {"mnwizard", 4660, "tbwizard"}, {"mnPageSetting", 103, nullptr},  {"mnSave", 36, "tbSave"},
    {"mnSaveAs", 1929, nullptr},    {"mnFreeSep1", 0, nullptr},       {"mnPrintPrev", 56, "tbPrintPrev"},
    {"mnprint", 2367, "tbprint"},   {"mnPrintSetting", 134, nullptr}, {"mnFreeSep2", 0, nullptr}};
constexpr ItemRow AlignItems[] = {
    {"mnAlignCenter", 1267, "tbAlignCenter"},   {"mnAlignLeft", 1266, "tbAlignLeft"},
    {"mnAlignRight", 1268, "tbAlignRight"},     {"mnAlignVtop", 1269, "tbAlignVtop"},
    {"mnAlignVCenter", 1270, "tbAlignVCenter"}, {"mnAlignVBottom", 1271, "tbAlignVBottom"}};
// The save options item: its caption is a message of this module, and only the professional line shows it.
constexpr core::Message SaveOptionsCaption{core::Module::Palso, 1500};
constexpr core::Message EditMenuCaption{core::Module::Vorelk, 336};

// The caption of the options menu.
constexpr core::Message ReportOptionsCaption{core::Module::Vorelk, 9641};

// Takes the positive number and negates it for the lookup. An item with message 337 carries the
// tag -337; Translate turns that back into 337 and gets the text of -337 here.
QString Common(int number)
{
    return core::MesajGetir(-number, -1);
}

} // namespace

// Builds the arrays, the widgets and the book, but no menu items: those wait for FormCreate,
// because they depend on isSerbestReport. The book comes after panel1_, its parent, and the
// callbacks and event filters come after the book.
TBasisRaporForm::TBasisRaporForm()
{
    setObjectName(QStringLiteral("RaporForm"));
    setProperty("tag", WindowTag);
    setWindowTitle(QStringLiteral("Rapor"));
    // The arrays of every report window.
    Data.AddArray(ArrayId::BreakOrderInfo, false);
    Data.AddArray(ArrayId::SelectTypeInfo, NoValue);
    Data.AddArray(ArrayId::SelectInfoAndOr, false);
    Data.AddArray(ArrayId::SelectInfoNot, false);
    Data.AddArray(ArrayId::ColumnNames, QString(), 50);
    Data.AddArray(ArrayId::ColumnDataTypes, 0);
    Data.AddArray(ArrayId::SahaBaslik, QString(), 50);
    Data.AddArray(ArrayId::ColWidthArr, 0);
    Data.AddArray(ArrayId::ExceptionalColumns, false);
    Data.AddArray(ArrayId::Parantezler, 249);
    Data.AddArray(ArrayId::QJDOlcek, 1.0);
    Data.SetDataTypeControl(ArrayId::QJDOlcek, false);
    // The kind of each column, kept as an integer. ColumnKind casts it back, and GetNumberFormat
    // and ColQJD write it.
    Data.AddArray(ArrayId::QJDKolon, static_cast<int>(TQJDType::ndstNone));
    Data.AddArray(ArrayId::StQueryViewName, QString(), 30);
    Data.AddArray(ArrayId::TagFieldIndex, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mnRaporMain_ = new QMenuBar(this);
    mnRaporMain_->setObjectName(QStringLiteral("mnRaporMain"));
    layout->setMenuBar(mnRaporMain_);
    mnRapSec_ = mnRaporMain_->addMenu(QStringLiteral("Rapor Seçenekleri"));
    mnRapSec_->setObjectName(QStringLiteral("mnRapSec"));
    tbRapor_ = new QToolBar(this);
    tbRapor_->setObjectName(QStringLiteral("tbRapor"));
    layout->addWidget(tbRapor_);
    panel1_ = new QWidget(this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel1_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives all spare height to the book's panel; the toolbar and the bottom
    // strip keep their own heights.
    layout->addWidget(panel1_, 1);
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlAlt"));
    bottom->setFixedHeight(22);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    raporStatus_ = new QStatusBar(bottom);
    raporStatus_->setObjectName(QStringLiteral("RaporStatus"));
    raporStatus_->setSizeGripEnabled(false);
    raporStatus_->setFixedHeight(20);
    frmOlcek_ = new QProgressBar(bottom);
    frmOlcek_->setObjectName(QStringLiteral("frmOlcek"));
    frmOlcek_->hide();
    bottomLayout->addWidget(raporStatus_, 1);
    bottomLayout->addWidget(frmOlcek_);
    layout->addWidget(bottom);

    // The book: the first kind on the thread that loaded the module.
    useFormulaOne_ = core::UseFormulaOneBook();
    // useFormulaOne_ must hold its final value before this call: it picks the kind of book here
    // and decides in many methods below which units, row limits and formats apply.
    book_ = CreateRaporBook(panel1_, useFormulaOne_);
    numberSettings_ = forms::CurrentFormSession().Language() == EnglishLanguage ? platform::TFormatSettings::English()
                                                                                : platform::FormatSettings();
    if (auto* sheetBook = dynamic_cast<SheetBook*>(book_))
        sheetBook->Book().numberSettings = numberSettings_;
    if (auto* devx = dynamic_cast<TRaporBookDevX*>(book_)) {
        // Passing ndstNone makes GetNumberFormat use the kind already stored for the column, so a
        // format request from the book never changes that kind.
        devx->columnNumberFormat = [this](const QString& base, int col) {
            return GetNumberFormat(base, TQJDType::ndstNone, col);
        };
        // The settings are read on demand, so the array must be brought up to date before its
        // entry is taken.
        devx->amountDecimals = [this] {
            ReadDecimalSettings();
            return static_cast<int>(ReportQJDVal[static_cast<int>(TQJDType::ndstTutar)]);
        };
        // Called after both callbacks are set, so that they are in place for whatever the defaults
        // ask of them.
        devx->InitDefaults();
    }
    MakeItLocalizedFont();
    if (forms::IsWebDesktop() && useFormulaOne_)
        book_->SetAllowDesigner(false);
    book_->SetOnRaporBookDblClick([this](QObject*, int row, int col) { ExecuteLink(row, col); });
    book_->SetOnMouseMove([this](QObject*, Qt::KeyboardModifiers, int x, int y) { ShowLinkHint(x, y); });
    // The filter goes on the control and on every descendant it has at this moment, because Qt
    // delivers a wheel event to the widget under the pointer, which may be an inner child.
    book_->GetControl()->installEventFilter(this);
    for (QWidget* child : book_->GetControl()->findChildren<QWidget*>())
        child->installEventFilter(this);
    resize(800, 560);
}

TBasisRaporForm::~TBasisRaporForm()
{
    // A worker still waiting is let go, so that nothing waits on a window that is gone.
    const std::lock_guard lock(mutex_);
    // A request dropped here was never run, so it is marked as failed and its Synchronized call
    // returns false. The queue holds only pointers to requests owned by the waiting calls, hence
    // nothing is deleted.
    for (Request* request : queue_) {
        request->failed = true;
        request->done = true;
    }
    queue_.clear();
    served_.notify_all();
}

// Null when the book is of the other kind. The methods that work only on the classic book test
// this result and otherwise do nothing.
SheetBook* TBasisRaporForm::ClassicBook()
{
    return useFormulaOne_ ? dynamic_cast<SheetBook*>(book_) : nullptr;
}

// The last row that ColQJD selects when it formats a whole column. The constant is one less than
// the largest 32-bit int.
int TBasisRaporForm::MaxRow()
{
    return useFormulaOne_ ? book_->GetMaxRow() : 2147483646;
}

// Brings the window to its starting state. Setting QJDState to -1 makes the next
// ReadDecimalSettings read afresh. The identifier has to be known and the menus built before
// SetBitti, which enables items by that identifier and finds them by name. Translate comes after
// BuildMenus because it walks the actions made there.
void TBasisRaporForm::FormCreate()
{
    if (forms::IsWebDesktop())
        mnRaporMain_->hide();
    QJDState = -1;
    ReportQJDVal.fill(0);
    QJDOndalikTipi = forms::TQJDOndalikTipi::notTamGoster;
    Data.ClearArray(ArrayId::ExceptionalColumns);
    // The report takes the identifier of the form that opened it.
    try {
        // The opener is taken to be the window active at this moment, so this has to run before
        // the report itself becomes active. A window of another class, or this one, leaves the
        // identifier as it is.
        if (auto* opener = qobject_cast<forms::TBasisVrnForm*>(QApplication::activeWindow()); opener && opener != this)
            ReportUniqueID = RaporKimligi(opener);
    } catch (...) {
        // An empty identifier is a valid state: SetBitti then keeps the design items disabled
        // unless it is told that the report module is calling.
        ReportUniqueID.clear();
    }
    BuildMenus();
    // Until the report is finished the options menu stays disabled and the toolbar hidden.
    SetBitti(false, false);
    Translate();
}

// Null for a name that was not built, such as a free report's item in an ordinary report, so
// callers looking up optional items must test the result.
QAction* TBasisRaporForm::FindAction(const QString& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

// The submenu shows its object name until Translate finds the negative tag and sets the real
// caption. No command is connected, since choosing a submenu only opens it.
QMenu* TBasisRaporForm::AddSubmenu(QMenu* menu, const QString& name, int message)
{
    auto* submenu = new QMenu(name, menu);
    submenu->setObjectName(name);
    QAction* action = menu->addMenu(submenu);
    action->setObjectName(name);
    action->setProperty("tag", -message);
    actions_[name] = action;
    return submenu;
}

// Makes a separator for message 0 and a command item otherwise. A separator gets the tag 0, which
// Translate passes over. The returned action belongs to the menu.
QAction* TBasisRaporForm::AddItem(QMenu* menu, const QString& name, int message, const QString& button)
{
    QAction* action = message == 0 ? menu->addSeparator() : menu->addAction(name);
    action->setObjectName(name);
    action->setProperty("tag", -message);
    // Names must be unique across all tables, as a second action with the same name would replace
    // the first in the map. Satr1, Satr2 and Satr3 are therefore separate entries even though they
    // share message 1286.
    actions_[name] = action;
    // The name is captured by value because the handler outlives this call; RunMenuCommand picks
    // the command by that name.
    if (message != 0)
        connect(action, &QAction::triggered, this,
                [this, name] { platform::ui::Guarded([&] { RunMenuCommand(name); }); });
    // Menu and toolbar share one action, so hiding or disabling it later affects both places at
    // once. The button's own object name can be set only after addAction has created its widget.
    if (!button.isEmpty()) {
        tbRapor_->addAction(action);
        if (QWidget* widget = tbRapor_->widgetForAction(action))
            widget->setObjectName(button);
    }
    return action;
}

// Must run once per window and after isSerbestReport is set: it adds to mnRapSec_ and the toolbar
// without clearing them. Every report gets the edit menu and the fixed items; a free report gets
// the rest in between.
void TBasisRaporForm::BuildMenus()
{
    QMenu* edit = new QMenu(this);
    edit->setObjectName(QStringLiteral("mnDuzen"));
    // This caption is final here. The action receives no tag, a missing property reads as 0, and
    // Translate skips it.
    edit->setTitle(isSerbestReport ? QStringLiteral("Düzen") : core::MesajGetir(EditMenuCaption));
    QAction* editAction = mnRapSec_->addMenu(edit);
    editAction->setObjectName(QStringLiteral("mnDuzen"));
    actions_[QStringLiteral("mnDuzen")] = editAction;
    tbRapor_->addAction(editAction);
    for (const ItemRow& row : EditItems)
        AddItem(edit, QString::fromLatin1(row.name), row.message);
    if (isSerbestReport) {
        const auto addItems = [this](QMenu* menu, std::span<const ItemRow> rows) {
            for (const ItemRow& row : rows)
                AddItem(menu, QString::fromLatin1(row.name), row.message);
        };
        edit->addSeparator();
        QMenu* clear = AddSubmenu(edit, QStringLiteral("mnTemizle"), 1279);
        addItems(clear, ClearItems);
        addItems(AddSubmenu(clear, QStringLiteral("Kesmeyi1"), 1283), ClearBreakItems);
        addItems(AddSubmenu(edit, QStringLiteral("Sil1"), 782), DeleteItems);
        edit->addSeparator();
        addItems(edit, FindItems);
        // The format and insert menus are not entered in actions_, so Translate does not reach
        // them and these titles stay.
        QMenu* format = mnRapSec_->addMenu(QStringLiteral("Biçim"));
        format->setObjectName(QStringLiteral("mnBicim"));
        addItems(format, FontItems);
        addItems(AddSubmenu(format, QStringLiteral("Satr1"), 1286), RowItems);
        addItems(AddSubmenu(format, QStringLiteral("Stun1"), 1287), ColumnItems);
        addItems(format, ViewItems);
        QMenu* insert = mnRapSec_->addMenu(QStringLiteral("Ekle"));
        insert->setObjectName(QStringLiteral("mnEkle"));
        addItems(insert, InsertItems);
        insert->addSeparator();
        addItems(AddSubmenu(insert, QStringLiteral("Kesme1"), 1294), BreakItems);
        // Although added after the insert menu has been built, these items land at the end of the
        // format menu.
        addItems(format, AlignItems);
        for (const ItemRow& row : FreeItems)
            AddItem(mnRapSec_, QString::fromLatin1(row.name), row.message);
        // The message number passed here only has to differ from 0, so that a clickable item and
        // not a separator is made.
        QAction* saveOptions = AddItem(mnRapSec_, QStringLiteral("mnSaklaSec"), 1500);
        // Clearing the tag keeps Translate from replacing the caption with common message 1500, as
        // the right text comes from another module and is set on the next line.
        saveOptions->setProperty("tag", 0);
        saveOptions->setText(core::MesajGetir(SaveOptionsCaption));
        const core::TBasisClass* session = core::CurrentSession();
        saveOptions->setVisible(session && session->VorelkPrg() == core::TVorelkProgram::npProf);
        // The web desktop offers no printing items. Two of them are still added to the toolbar
        // below, but a hidden action shows no button there.
        if (forms::IsWebDesktop())
            for (const char* name : {"mnprint", "mnPrintSetting", "mnPrintPrev"})
                if (QAction* action = FindAction(QString::fromLatin1(name)))
                    action->setVisible(false), action->setEnabled(false);
        // In this table a button name only marks which actions go on the toolbar; the name itself
        // is not given to the widget. The toolbar order becomes edit, these items, alignment, then
        // the fixed items.
        for (const ItemRow& row : FreeItems)
            if (row.button)
                if (QAction* action = FindAction(QString::fromLatin1(row.name)))
                    tbRapor_->addAction(action);
        for (const ItemRow& row : AlignItems)
            tbRapor_->addAction(FindAction(QString::fromLatin1(row.name)));
    }
    for (const ItemRow& row : FixedItems)
        AddItem(mnRapSec_, QString::fromLatin1(row.name), row.message, QString::fromLatin1(row.button));
}

// Replaces the provisional texts with session messages. An empty message leaves the present text,
// so an item never ends up without a caption.
void TBasisRaporForm::Translate()
{
    if (const QString options = core::MesajGetir(ReportOptionsCaption); !options.isEmpty())
        mnRapSec_->setTitle(options);
    for (auto& [name, action] : actions_) {
        const int tag = action->property("tag").toInt();
        // Separators and items whose caption was set while building have the tag 0 and are left
        // alone.
        if (tag >= 0)
            continue;
        const QString text = Common(-tag);
        if (!text.isEmpty()) {
            action->setText(text);
            // The ampersand marks the shortcut letter in a menu, but a tooltip would print it:
            // "&Bul" is shown as "Bul".
            action->setToolTip(QString(text).remove(QLatin1Char('&')));
        }
    }
}

// Needs the menus built by FormCreate, because the lock hides items by name. The lock is applied
// before the opening handler runs, so that handler already sees the restricted book. All of this
// happens on each show event, not just the first.
void TBasisRaporForm::showEvent(QShowEvent* event)
{
    forms::TBasisVrnForm::showEvent(event);
    forms::CurrentFormSession().SetRunningProgram(ProgramNumber);
    KilitKontrol(true);
    if (OnVrnScrSys_RaporAcilis)
        OnVrnScrSys_RaporAcilis(*this);
}

// Whether the user may change the report. The rights are looked up only if checking is on, a
// program number is set and a session exists; in the other cases the answer is true. The date
// passed is today's, so the answer can differ from day to day.
bool TBasisRaporForm::DuzeltmeHakki() const
{
    if (!CheckRight || ProgramNumber == -1)
        return true;
    if (!core::CurrentSession())
        return true;
    // The update operation (kind 1) on the window's module and program.
    return erp::HakKontrol(static_cast<std::int16_t>(VrnMdlNo()), static_cast<std::int16_t>(VrnPrgNo()), 1,
                           platform::TDateTime::Today(), false, false, QString());
}

// Only takes abilities away: when the right exists it returns without restoring anything switched
// off earlier. The menu items are hidden only if IlkDefa is true.
void TBasisRaporForm::KilitKontrol(bool IlkDefa)
{
    if (DuzeltmeHakki())
        return;
    book_->SetAllowDesigner(false);
    book_->SetAllowInCellEditing(false);
    book_->SetAllowDelete(false);
    book_->SetAllowEditHeaders(false);
    book_->SetAllowFormulas(false);
    if (IlkDefa)
        for (const char* name : {"mnOzelSakla", "mnOzelOku", "mnTaslakAyar", "mnCiz1"})
            if (QAction* action = FindAction(QString::fromLatin1(name)))
                action->setVisible(false);
}

// Switches between filling the report (false) and the finished report (true). The item states are
// refreshed in both cases; logging, mirroring, EndUpdate and the closing handler follow only for
// true. The handler comes last and so meets the book in its final layout.
void TBasisRaporForm::SetBitti(bool Val, bool RaporModulu)
{
    bitti_ = Val;
    // Storing and reading a private layout needs an identifier to file it under, or a call from
    // the report module itself.
    const bool design = !ReportUniqueID.isEmpty() || RaporModulu;
    for (const char* name : {"mnOzelSakla", "mnOzelOku", "mnTaslakAyar"})
        if (QAction* action = FindAction(QString::fromLatin1(name)))
            action->setEnabled(design);
    const core::TBasisClass* session = core::CurrentSession();
    const bool mail = session && session->EPosta_Uygulamasi() == QLatin1Char('E');
    for (const char* name : {"mnEPosta", "mnEPostaSep"})
        if (QAction* action = FindAction(QString::fromLatin1(name)))
            action->setVisible(mail);
    if (QAction* chart = FindAction(QStringLiteral("mnPrepGraph")))
        chart->setVisible(true);
    mnRapSec_->setEnabled(Val);
    tbRapor_->setVisible(Val);
    if (!Val)
        return;
    if (session && session->Log_Tutulacak() == QLatin1Char('E') && session->RapLogYazilsin())
        erp::OperationLog(QStringLiteral("RAPOR"), windowTitle());
    // A single column has nothing to mirror. The mirroring is not remembered, so a second
    // SetBitti(true) over the same sheets would turn the columns back.
    if (layoutDirection() == Qt::RightToLeft && book_->GetLastCol() > 1 && !ReportNoSwapColumnPosition)
        KolonlariDegistir();
    if (!useFormulaOne_)
        book_->EndUpdate();
    if (OnVrnScrSys_RaporKapanis)
        OnVrnScrSys_RaporKapanis(*this);
}

// Widens the window until the sheet's columns fit, and never narrows it. A book that is not a
// SheetBook, or a maximized or full-screen window, is left alone.
void TBasisRaporForm::WidenToColumns()
{
    auto* sheet = dynamic_cast<SheetBook*>(book_);
    const QScreen* room = screen();
    if (!sheet || !room || isMaximized() || isFullScreen())
        return;
    const QRect free = room->availableGeometry();
    // The part of the window outside the sheet stays constant. With a window of 800, a sheet of
    // 780 and content of 1000, the wanted width is 800 + 1000 - 780 = 1020, limited to the free
    // screen width.
    const int wanted = std::min(width() + sheet->ContentWidth() - sheet->width(), free.width());
    if (wanted <= width())
        return;
    resize(wanted, height());
    // Widened, it stays on the screen.
    if (geometry().right() > free.right())
        move(std::max(free.left(), free.right() - frameGeometry().width() + 1), y());
}

// Row 5, column 3 on sheet 1 gives "1#5#3". The sheet is the one selected at the time of the call,
// so the right sheet must be active both when a link is stored and when it is looked up. Rows and
// columns count from 1.
QString TBasisRaporForm::GetLinkKey(int nRow, int nCol)
{
    return QStringLiteral("%1#%2#%3").arg(book_->GetSheet()).arg(nRow).arg(nCol);
}

// Takes ownership of the link. A null link is ignored and leaves an existing one in place; a
// second link for the same cell replaces and destroys the first.
void TBasisRaporForm::StoreLink(int nRow, int nCol, std::unique_ptr<links::TVrnFormLink> link)
{
    if (link)
        LinkData[GetLinkKey(nRow, nCol)] = std::move(link);
}

// The pointer is only lent: LinkData keeps ownership, and the pointer ends when another link is
// stored for that cell.
links::TVrnFormLink* TBasisRaporForm::LinkAt(int nRow, int nCol)
{
    const auto found = LinkData.find(GetLinkKey(nRow, nCol));
    return found == LinkData.end() ? nullptr : found->second.get();
}

// The date follows the locale, while the time is always two digits each on the 24-hour clock: five
// past nine in the morning gives "09:05".
QString TBasisRaporForm::HeaderTimeStamp()
{
    const QTime now = QTime::currentTime();
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
           QStringLiteral(" %1:%2").arg(now.hour(), 2, 10, QLatin1Char('0')).arg(now.minute(), 2, 10, QLatin1Char('0'));
}

// Reads the session's decimal settings once. QJDState is -1 before reading, 1 when counts were
// found and 0 when there are none; in the last case ReportQJDVal keeps its values, which are zeros
// after FormCreate.
void TBasisRaporForm::ReadDecimalSettings()
{
    if (QJDState != -1)
        return;
    const forms::ControlSession& session = forms::CurrentControlSession();
    QJDOndalikTipi = session.DecimalDisplay(this);
    const auto counts = session.DecimalCounts(this);
    if (counts)
        ReportQJDVal = *counts;
    QJDState = counts ? 1 : 0;
}

TQJDType TBasisRaporForm::ColumnKind(int col)
{
    return static_cast<TQJDType>(Data.GetVal1(ArrayId::QJDKolon, col).ToInt());
}

// The classic book gets its format back unchanged. For the other book the given format is ignored
// and a new one is built from the decimals of the column's kind. This is more than a query: it may
// store the kind and it sets the format on the book.
QString TBasisRaporForm::GetNumberFormat(const QString& ANumberFormat, TQJDType PQJDType, int ColIndex)
{
    if (useFormulaOne_)
        return ANumberFormat;
    TQJDType kind = PQJDType;
    // With ndstNone the stored kind applies; a definite kind wins and is stored if it differs, so
    // later calls without a kind agree with it.
    if (kind == TQJDType::ndstNone)
        kind = ColumnKind(ColIndex);
    else if (kind != ColumnKind(ColIndex))
        Data.SetVal1(ArrayId::QJDKolon, ColIndex, static_cast<int>(kind));
    ReadDecimalSettings();
    const int decimals = ReportQJDVal[static_cast<int>(kind)];
    // The pattern needs a point as decimal mark whatever the locale writes. A zero text of "0,00"
    // becomes "0.00", and the result is "#,###,0.00".
    QString zero = core::FloatToStrN(static_cast<std::int16_t>(decimals), false, 0);
    zero.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString result = QStringLiteral("#,###,") + zero;
    book_->SetNumberFormat(result);
    return result;
}

// Gives a column, or one cell of it, the number format of its kind. Sat is the row, or -1 for the
// whole column. Nothing happens without a kind, for a program that is not local, or when the
// session supplies no counts.
void TBasisRaporForm::ColQJD(int Col, TQJDType QJDType, int Sat)
{
    if (QJDType == TQJDType::ndstNone || !IsLocalMdlPrgNo())
        return;
    ReadDecimalSettings();
    if (QJDState != 1)
        return;
    // A call for the whole column overwrites the stored kind. A call for a single cell sets it
    // only if the column has none, so one odd cell cannot change the kind of the rest.
    if (Sat == -1)
        Data.SetVal1(ArrayId::QJDKolon, Col, static_cast<int>(QJDType));
    else if (ColumnKind(Col) == TQJDType::ndstNone)
        Data.SetVal1(ArrayId::QJDKolon, Col, static_cast<int>(QJDType));
    // With no decimals the present format stays and the selection is not moved, but the kind has
    // already been recorded.
    const int decimals = ReportQJDVal[static_cast<int>(QJDType)];
    if (decimals <= 0)
        return;
    if (Sat == -1)
        book_->SetSelection(1, Col, MaxRow(), Col);
    else
        book_->SetSelection(Sat, Col, Sat, Col);
    // For two decimals this gives "#,##0.00", or "#,##0.##" if zeros are not to be shown: 1.5 then
    // appears as 1.5 and not as 1.50.
    const QString format =
        QStringLiteral("#,##0.") + QString(decimals, QJDOndalikTipi == forms::TQJDOndalikTipi::notSifirGosterme
                                                         ? QLatin1Char('#')
                                                         : QLatin1Char('0'));
    // The format is written only if it differs, and the selection made above stays in place for
    // the caller.
    if (book_->GetNumberFormat() != format)
        book_->SetNumberFormat(format);
}

// Fits the columns to their text and then caps each one at MaxColumnWidth. The comparison uses the
// absolute value, so a negative width is capped too.
void TBasisRaporForm::VrnSetColWidth(int R1, int C1, int R2, int C2, bool Default)
{
    book_->SetColWidthAuto(R1, C1, R2, C2, Default);
    for (int c = C1; c <= C2; ++c)
        if (std::abs(book_->GetColWidth(c)) > MaxColumnWidth)
            book_->SetColWidth(c, MaxColumnWidth);
}

// Sets the width of column K from the typical text length in at most the first 255 rows, so one
// very long text does not stretch it. Only the classic book is handled.
void TBasisRaporForm::GenislikAyari(int K, bool draft)
{
    if (!useFormulaOne_)
        return;
    const int n = std::min(book_->GetLastRow(), 255);
    // Rows grouped by the length of their text in column K; the most frequent length wins, the first on a tie.
    std::vector<int> lengths;
    for (int r = 1; r <= n; ++r)
        lengths.push_back(static_cast<int>(book_->GetTextRC(r, K).size()));
    std::map<int, int> counts;
    std::vector<int> order;
    for (const int length : lengths)
        if (counts[length]++ == 0)
            order.push_back(length);
    // Returns -1 if there are no rows. The strict comparison over the order of first appearance is
    // what lets the earlier length win a tie.
    const auto winner = [&] {
        int best = -1, bestCount = 0;
        for (const int length : order)
            if (counts[length] > bestCount)
                best = length, bestCount = counts[length];
        return best;
    };
    int f = winner();
    // If empty cells win, their count drops to 1 and the vote is repeated. Lengths 0, 0, 0, 4, 4
    // first give 0 and then 4. With 0, 0, 4 the counts are 1 and 1, and 0 still wins because it
    // came first.
    if (f == 0) {
        counts[0] = 1;
        f = winner();
    }
    if (draft)
        f += 1;
    // The units per character differ by mode. A length of 7 gives 8 * 292 = 2336 normally; in
    // draft it first becomes 8 and gives 9 * 256 = 2304.
    const int unit = draft ? 256 : 292;
    // Still below 1 means no rows, or only empty cells winning outside draft, so the column is
    // fitted automatically.
    if (f < 1)
        VrnSetColWidth(-1, K, -1, K, false);
    else
        book_->SetColWidth(K, (f + 1) * unit);
}

// Works from the longest text instead of the most frequent length. StrBaslik lists the heading
// rows as numbers in text form; they are kept out of the first search and then compared with its
// result, so a long heading widens the column only within limits.
void TBasisRaporForm::GenislikAyari(int K, bool draft, const QStringList& StrBaslik)
{
    if (!useFormulaOne_)
        return;
    const int n = std::min(book_->GetLastRow(), 255);
    // The set drops duplicate rows and puts them in ascending order, which matters below because
    // each heading is compared with the winner so far.
    std::set<int> headings;
    for (const QString& row : StrBaslik)
        headings.insert(row.toInt());
    int b = 0, winnerRow = 0;
    QString winnerText;
    for (int r = 1; r <= n; ++r) {
        if (headings.count(r) && r < 255)
            continue;
        const QString text = book_->GetTextRC(r, K);
        // The comparison accepts equality, so of several texts with the same length the lowest row
        // wins.
        if (static_cast<int>(text.size()) >= b)
            b = static_cast<int>(text.size()), winnerRow = r, winnerText = text;
    }
    const core::TBasisClass* session = core::CurrentSession();
    const bool oracle = session && session->DataBaseType() == core::TDataBaseType::dtOracle;
    // Against real text, a heading wins only if it differs, is longer, and exceeds it by no more
    // than HeaderTolerance. Equality ignores letter case except on Oracle.
    for (const int row : headings) {
        const QString heading = book_->GetTextRC(row, K);
        const int length = static_cast<int>(heading.size());
        if (!winnerText.trimmed().isEmpty()) {
            const bool same = QString::compare(heading.trimmed(), winnerText.trimmed(),
                                               oracle ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
            if (!same && length > b && length <= b + HeaderTolerance)
                b = length, winnerRow = row, winnerText = heading;
        } else {
            // With only blank cells so far, 15 is the assumed length. A heading of 1 to
            // HeaderTolerance + 15 characters replaces it, and once its text is not blank the
            // remaining headings are measured against it by the first branch.
            b = 15;
            if (length >= 1 && length <= HeaderTolerance + 15)
                b = length, winnerRow = row, winnerText = heading;
        }
    }
    int c = b == 0 ? 1 : 0;
    if (draft)
        c += 1;
    const int unit = draft ? 256 : 292;
    // The automatic fit looks at the winning row alone, so a heading that exceeded the tolerance
    // has no influence on the width.
    if (c <= 0)
        VrnSetColWidth(winnerRow, K, winnerRow, K, false);
    else
        book_->SetColWidth(K, (c + 1) * unit);
}

// Adjusts the font of the classic book for languages 3 and 4 and for the two special cultures; any
// other session leaves it untouched. The culture takes precedence over the language.
void TBasisRaporForm::MakeItLocalizedFont()
{
    SheetBook* book = ClassicBook();
    const core::TBasisClass* session = core::CurrentSession();
    if (!book || !session)
        return;
    const int language = session->Vorelk_Dil();
    const bool culture =
        forms::CurrentControlSession().IsPersianCalendar() || forms::CurrentControlSession().IsEgyptCulture();
    if (!culture && language != 3 && language != 4)
        return;
    // The font calls act on the selection, so the whole sheet is selected first and the selection
    // goes back to the first cell at the end.
    book->SetSelection(1, 1, book->GetMaxRow(), book->GetMaxCol());
    const int charSet = culture ? 178 : 204;
    if (language == 4 && !culture) {
        book->SetDefaultFontName(QStringLiteral("VorelkTahoma-AZ-Win7"));
        book->SetFontName(QStringLiteral("VorelkTahoma-AZ-Win7"));
    } else {
        book->SetDefaultFontCharSet(charSet);
        // The format is read, changed in one property and written back, which keeps its other
        // properties.
        std::unique_ptr<TCellFormat> format = book->GetCellFormat();
        format->SetFontCharSet(charSet);
        book->SetCellFormat(*format);
    }
    book->SetSelection(1, 1, 1, 1);
}

// Mirrors the column order on every sheet of the classic book for right-to-left windows. The sheet
// active before is selected again at the end, also when an error is passed on.
void TBasisRaporForm::KolonlariDegistir()
{
    SheetBook* book = ClassicBook();
    if (!book)
        return;
    const int active = book->GetSheet();
    try {
        for (int s = 1; s <= book->GetNumSheets(); ++s) {
            book->SetSheet(s);
            const int last = book->GetLastCol();
            // The widths are noted before anything moves, because they are set again separately
            // after the cells are in place.
            std::vector<int> widths;
            for (int c = 1; c <= last; ++c)
                widths.push_back(book->GetColWidth(c));
            // Every column moves to its mirror place through the free space after the last one.
            const int rows = std::max(book->GetLastRow(), 1);
            // With three columns the shifts are 6, 4 and 2, so columns 1, 2, 3 land in 7, 6, 5.
            // Column 4 stays free and no move overwrites a column that is still waiting.
            for (int c = 1; c <= last; ++c)
                book->MoveRange(1, c, rows, c, 0, 2 * last + 1 - 2 * c + 1);
            // Columns 5, 6, 7 go back by 4 to 1, 2, 3, now in reverse order.
            for (int c = 1; c <= last; ++c)
                book->MoveRange(1, last + 1 + c, rows, last + 1 + c, 0, -(last + 1));
            // The list counts from 0: for three columns, column 1 takes widths[2], the width of
            // the former column 3.
            for (int c = 1; c <= last; ++c)
                book->SetColWidth(c, widths[last - c]);
        }
    } catch (...) {
        book->SetSheet(active);
        throw;
    }
    book->SetSheet(active);
}

// Sets the hidden protection flag on one cell and keeps the rest of its format. The selection
// stays on that cell, and a book that returns no format is left unchanged.
void TBasisRaporForm::KirilimSatiriHucresiYap(int Sat, int Sut)
{
    book_->SetSelection(Sat, Sut, Sat, Sut);
    if (std::unique_ptr<TCellFormat> format = book_->GetCellFormat()) {
        format->SetProtectionHidden(true);
        book_->SetCellFormat(*format);
    }
}

void TBasisRaporForm::SetWindowsPrinterDefaultToBook()
{
    if (SheetBook* book = ClassicBook())
        book->UseDefaultPrinter();
}

// On the web desktop this is false whatever PrinterOperations says; there the result can only be
// fetched, which isDownload reports.
bool TBasisRaporForm::Yazici() const
{
    return !forms::IsWebDesktop() && PrinterOperations != TYaziciIslemi::yiYazMa;
}

bool TBasisRaporForm::isDownload() const
{
    return forms::IsWebDesktop() && PrinterOperations == TYaziciIslemi::yiDownload;
}

// The hint is taken down first, as the link may open another window. A cell without a link, or
// with one that is no longer valid, does nothing.
void TBasisRaporForm::ExecuteLink(int row, int col)
{
    QToolTip::hideText();
    if (links::TVrnFormLink* link = LinkAt(row, col); link && link->isValid())
        link->LinkExecute();
}

// Shows the hint of the link under the pointer, or hides the last one. An inactive window shows
// none, and errors are dropped because this runs with every mouse move.
void TBasisRaporForm::ShowLinkHint(int x, int y)
{
    if (!isActiveWindow())
        return;
    try {
        int row = 0, col = 0;
        // The classic book expects twips, 1440 to the inch: at 96 dots per inch the factor is 15,
        // so 100 pixels become 1500. The other book takes pixels and counts cells from 0, hence
        // the step up by one below to match the link keys.
        const double factor = useFormulaOne_ ? 1440.0 / std::max(logicalDpiX(), 1) : 1;
        book_->TwipsToRC(static_cast<int>(x * factor), static_cast<int>(y * factor), row, col);
        if (!useFormulaOne_)
            ++row, ++col;
        // The product is 0 if either index is 0, so a position outside the numbered cells is not
        // looked up.
        links::TVrnFormLink* link = row * col > 0 ? LinkAt(row, col) : nullptr;
        if (link && link->isValid()) {
            // The hint text is prepared here and must be so before RaporHint is read.
            link->InitRaporHint(false);
            QToolTip::showText(QCursor::pos() + QPoint(-70, 10), link->RaporHint, this);
        } else {
            QToolTip::hideText();
        }
    } catch (...) {
    }
}

// Handles Ctrl with C, V or X, also with further modifiers held. The keys count as handled even if
// the user lacks the right, so the base class does not act on them either.
bool TBasisRaporForm::KeyDown(QKeyEvent& event)
{
    if (event.modifiers() & Qt::ControlModifier) {
        const int key = event.key();
        if (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X) {
            if (DuzeltmeHakki()) {
                if (key == Qt::Key_C)
                    book_->EditCopy();
                else if (key == Qt::Key_V)
                    book_->EditPaste();
                else
                    book_->EditCut();
            }
            return true;
        }
    }
    return forms::TBasisVrnForm::KeyDown(event);
}

// Kind 0 cuts, 1 copies and 2 pastes; others go to the base class. Cutting and pasting need the
// update right, copying here does not.
void TBasisRaporForm::ClipboardAction(int kind)
{
    switch (kind) {
    case 0:
        if (DuzeltmeHakki())
            book_->EditCut();
        break;
    case 1: book_->EditCopy(); break;
    case 2:
        if (DuzeltmeHakki())
            book_->EditPaste();
        break;
    default: forms::TBasisVrnForm::ClipboardAction(kind);
    }
}

// Turns the wheel into row scrolling for the book and its child widgets. The event is always
// consumed, so the widget below does not scroll a second time.
bool TBasisRaporForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        try {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // A usual wheel notch is 120, which moves 12 rows; turning away from the user moves
            // up. The top row never falls below 1.
            book_->SetTopRow(std::max(1, book_->GetTopRow() - delta / 10));
        } catch (...) {
        }
        return true;
    }
    return forms::TBasisVrnForm::eventFilter(watched, event);
}

// ---- the worker's synchronised calls

bool TBasisRaporForm::Synchronized(const std::function<void()>& method)
{
    // On the window's own thread the method runs at once, since queueing it and waiting would
    // block the very thread that has to serve it.
    if (QThread::currentThread() == thread()) {
        bool ok = true;
        platform::ui::Guarded([&] {
            try {
                method();
            } catch (...) {
                // The failure is noted for the return value and the exception thrown on, so that
                // Guarded can deal with it.
                ok = false;
                throw;
            }
        });
        return ok;
    }
    // The request lives on this thread's stack and the queue holds its address. That works because
    // this call does not return before done is set.
    Request request{method};
    std::unique_lock lock(mutex_);
    queue_.push_back(&request);
    // Called by name, so that the queued call carries nothing made on this thread: what the main thread reads of
    // the request is guarded by the lock above.
    QMetaObject::invokeMethod(this, "ServeSynchronized", Qt::QueuedConnection);
    // Waiting releases the mutex, so the main thread can take the request. The condition also
    // covers a false wake-up and a wake-up meant for another request. The main thread must keep
    // processing events meanwhile, or this never ends.
    served_.wait(lock, [&] { return request.done; });
    return !request.failed;
}

void TBasisRaporForm::ServeSynchronized()
{
    // Empties the whole queue in one go. A later queued call may therefore find nothing left and
    // simply returns.
    for (;;) {
        Request* request = nullptr;
        {
            // The lock covers only the removal. While the method runs the mutex is free, so other
            // workers can add requests.
            const std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
            request = queue_.front();
            queue_.pop_front();
        }
        bool failed = false;
        // A count and not a flag, because the method may run an event loop of its own and enter
        // this function again before it returns.
        ++serving_;
        platform::ui::Guarded([&] {
            try {
                request->method();
            } catch (...) {
                failed = true;
                throw;
            }
        });
        --serving_;
        {
            const std::lock_guard lock(mutex_);
            // The result is written under the lock that the waiting thread checks it with. Once
            // the lock is released that thread may return and its request is gone, so the request
            // must not be touched after this block.
            request->failed = failed;
            request->done = true;
            served_.notify_all();
        }
        // A close put off while requests were running is made up for here. The flag is cleared
        // first so that it happens once, and the call is queued so that the window closes after
        // this function has returned.
        if (closeWhenServed_ && !Serving()) {
            closeWhenServed_ = false;
            QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
        }
    }
}

} // namespace reports

// The controls test file: which controls are listed with what value, the file's padded layout, and the file that
// Ctrl+Shift+F12 writes for the test customer under the CREATETESTFILE switch.
#include "core/process_parameters.h"
#include "forms/buttons.h"
#include "forms/controls_test_file.h"
#include "forms/input_box.h"
#include "forms/month_code_edit.h"
#include "forms/radio_group.h"
#include "forms/string_grid.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_form.h"
#include "platform/code_page.h"
#include "platform/ui/control_properties.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include "base_form_fixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// A report book as the report windows register theirs (a widget type that nothing else here uses stands in for
// it); it exports its cells as text through the registered entry.
using ReportBook = QLCDNumber;

const bool reportBookRegistered = [] {
    platform::ui::RegisterControlClass({&ReportBook::staticMetaObject, {QStringLiteral("TF1Book_5")}, {}});
    RegisterTestFileExport(QStringLiteral("TF1Book_5"), [](QWidget&, const QString& fileName) {
        QFile file(fileName);
        file.open(QIODevice::WriteOnly);
        file.write("Başlık\tTutar\r\nSatır\t5\r\n");
        return true;
    });
    return true;
}();

class PaymentForm : public TFormChild {
public:
    explicit PaymentForm(bool withBook)
    {
        setWindowTitle(QStringLiteral("Ödeme"));
        auto* layout = new QVBoxLayout(this);
        const auto named = [&](auto* widget, const char* name) {
            widget->setObjectName(QLatin1String(name));
            layout->addWidget(widget);
            return widget;
        };
        named(new TVrnEdit(this), "Tutar")->SetText(QStringLiteral("1.234,56"));
        named(new TVorelkAyKodu(this), "Ay");
        auto* choice = named(new TRadioGroup(this), "Secim");
        choice->SetItems({QStringLiteral("Nakit"), QStringLiteral("Kart")});
        auto* grid = named(new TStrGrid(this), "Satirlar");
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetVrnCells(0, 0, QStringLiteral("Kod"));
        grid->SetVrnCells(1, 0, QStringLiteral("Ad"));
        grid->SetVrnCells(0, 2, QStringLiteral("A1"));
        named(new QCheckBox(this), "Onay")->setChecked(true);
        // The controls on an unnamed box are not visited.
        auto* box = new QGroupBox(this);
        layout->addWidget(box);
        (new QLineEdit(box))->setObjectName(QStringLiteral("Gizli"));
        auto* pages = named(new QTabWidget(this), "Sayfalar");
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tsGenel"));
        pages->addTab(page, QStringLiteral("Genel"));
        (new QLineEdit(page))->setObjectName(QStringLiteral("Aciklama"));
        if (withBook)
            named(new ReportBook(this), "Rapor");
    }
};

QStringList Lines(const QByteArray& bytes)
{
    QStringList lines = platform::DecodeCodePage(bytes, platform::CodePage::Windows1254).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Lines as one readable text, NUL shown as "~", so that a failure shows where they differ.
std::string Shown(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).replace(QChar(0), QLatin1Char('~')).toStdString();
}

QString Nul(const char* text, int width)
{
    const QString value = QString::fromUtf8(text);
    return value + QString(width - value.size(), QChar(0));
}

QString Line(const char* className, const char* name, const char* value)
{
    return Nul(className, 30) + QLatin1Char('\t') + Nul(name, 30) + QLatin1Char('\t') + Nul(value, 50);
}

class ControlsTestFile : public testing::Test, public ModuleFixture {
protected:
    void SetUp() override
    {
        CreateModule();
        session.rootFolder = root.Path();
        session.customerId = QStringLiteral("12345");
        core::SetProcessParameters({QStringLiteral("/createtestfile")});
    }
    void TearDown() override { core::SetProcessParameters({}); }

    // Presses Shift+Ctrl+F12 on the shown form, answering the file name box with `name`.
    void PressWithName(TBasisVrnForm& form, const QString& name)
    {
        ShowActive(form);
        QTimer::singleShot(0, [name] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<TfrmInputBox*>(window); box && box->isVisible()) {
                    EXPECT_EQ(box->edtString->text(), QStringLiteral("Ödeme"));
                    box->edtString->setText(name);
                    box->btnTamam->click();
                    return;
                }
        });
        Press(form);
    }
    // The key arrives at the focused control, as a user's would.
    static void Press(QWidget& form)
    {
        ShowActive(form);
        auto* amount = form.findChild<QWidget*>(QStringLiteral("Tutar"));
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
    }
    QStringList Written() const
    {
        QStringList files;
        for (QDirIterator it(root.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(root.Path()).relativeFilePath(it.next());
        return files;
    }

    testing_support::TempFolder root;
};

TEST_F(ControlsTestFile, ListsTheTablesClassesSortedWithTheirValuesAndGridRows)
{
    PaymentForm form(false);
    bool reportBook = true;
    const auto infos = CollectControlInfos(form, reportBook);
    EXPECT_FALSE(reportBook);
    EXPECT_EQ(
        Shown(Lines(ControlsTestFileText(infos))),
        Shown({Nul("Class Adı", 30) + '\t' + Nul("Kontol Adı", 30) + '\t' + Nul("Deger", 50),
               QString(108, QLatin1Char('-')), Line("TCheckBox", "Onay", "True"), Line("TEdit", "Aciklama", "Empty"),
               Line("TRadioGroup", "Secim", "Nakit"), QString(), Line("TStrGrid", "Satirlar", "Grid Data"),
               QStringLiteral("Kod\tAd\t"), QStringLiteral("A1\t\t"), QString(93, QLatin1Char('-')),
               Line("TTabSheet", "tsGenel", "Genel"), Line("TVrnEdit", "Tutar", "1.234,56")}));
}

TEST_F(ControlsTestFile, ShiftCtrlF12WritesTheFileUnderTheVersionFolderWithSeparatorsReplaced)
{
    struct Case {
        bool withBook;
        QString answer;
        QString file;
    };
    for (const Case& c :
         {Case{false, QStringLiteral("..\\..\\dis/ad"), QStringLiteral("TestFiles/9_0_25/.._.._dis_ad.txt")},
          Case{true, QStringLiteral("rapor"), QStringLiteral("TestFiles/9_0_25/rapor_Report.txt")}}) {
        auto* form = TBasisVrnForm::Create<PaymentForm>(module.get(), 24, 4, c.withBook);
        PressWithName(*form, c.answer);
        ASSERT_EQ(Shown(Written()), Shown({c.file}));
        QFile file(root.File(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = Lines(file.readAll());
        if (c.withBook)
            EXPECT_EQ(Shown(lines.mid(4, 5)),
                      Shown({QString(), Line("TF1Book_5", "Rapor", "Rapor Data"), QStringLiteral("Başlık\tTutar"),
                             QStringLiteral("Satır\t5"), QString(93, QLatin1Char('-'))}));
        else
            EXPECT_EQ(Shown({lines.last()}), Shown({Line("TVrnEdit", "Tutar", "1.234,56")}));
        QFile::remove(root.File(c.file));
        delete form;
    }
}

TEST_F(ControlsTestFile, NothingIsWrittenWithoutTheSwitchOrForAnotherCustomer)
{
    core::SetProcessParameters({QStringLiteral("-CREATETESTFILE")});
    auto* form = TBasisVrnForm::Create<PaymentForm>(module.get(), 24, 4, false);
    Press(*form);
    core::SetProcessParameters({QStringLiteral("CreateTestFile")});
    session.customerId = QStringLiteral("54321");
    Press(*form);
    delete form;
    EXPECT_TRUE(Written().isEmpty());
}

} // namespace

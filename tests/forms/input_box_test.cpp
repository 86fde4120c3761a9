// The input box: what comes back after OK and Cancel, for single values, pairs and combos, and a validation that
// keeps the box open.
#include "forms/buttons.h"
#include "forms/input_box.h"
#include "platform/date_text.h"

#include "base_form_fixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTimer>
#include <functional>

using namespace forms;
using platform::Variant;

namespace {

// Installs both stub sessions while the members are built and takes them out again in TearDown,
// before the stubs are destroyed.
struct InputBox : testing::Test {
    forms_test::TestSession controls;
    ControlSession* previousControls = SetControlSession(&controls);
    forms_test::TestFormSession session;
    FormSession* previous = SetFormSession(&session);
    void TearDown() override
    {
        SetFormSession(previous);
        SetControlSession(previousControls);
    }

    // Works in the box once it is shown.
    static void While(const std::function<void(TfrmInputBox&)>& user)
    {
        // Must be called before ShowInputBox, which returns only when the box is done. The
        // function is captured by copy, because While has returned by the time the timer fires.
        QTimer::singleShot(0, [user] {
            // ShowInputBox gives no pointer to the box while it is open, so the visible one is
            // looked up among the top-level windows.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<TfrmInputBox*>(window); box && box->isVisible()) {
                    user(*box);
                    return;
                }
            ADD_FAILURE() << "no input box";
        });
    }
};

TEST_F(InputBox, CancelGivesNothingAndOkTheValueOfTheKind)
{
    While([](TfrmInputBox& box) { box.btnIptal->click(); });
    // Cancel gives no value at all, even though the box was opened with A1.
    EXPECT_FALSE(ShowInputBox(nullptr, "Kod", TInputType::iString, {}, {}, QStringLiteral("A1")).has_value());

    While([](TfrmInputBox& box) {
        EXPECT_EQ(box.edtString->text(), QStringLiteral("A1"));
        // The second edit belongs to pairs and stays hidden for a single value.
        EXPECT_FALSE(box.edtString2->isVisible());
        box.btnTamam->click();
    });
    EXPECT_EQ(ShowInputBox(nullptr, "Kod", TInputType::iString, {}, {}, QStringLiteral("A1")),
              (InputBoxResult{{Variant(QStringLiteral("A1"))}}));

    // A combo gives the item's index and its text; a typed text that is no item has the index -1.
    While([](TfrmInputBox& box) {
        // The items are a and b, so yeni matches neither. The index comes back as the text -1, not
        // as a number.
        box.edtCombo->setEditText(QStringLiteral("yeni"));
        box.btnTamam->click();
    });
    EXPECT_EQ(ShowInputBox(nullptr, "Tip", TInputType::iCombo, {}, {"a", "b"}, {}),
              (InputBoxResult{{Variant(QStringLiteral("-1")), Variant(QStringLiteral("yeni"))}}));
}

TEST_F(InputBox, APairOfDatesStartsFromTheDatePartOfTheInitialValue)
{
    const QString init = platform::DateToStr(platform::TDateTime::FromDate(2020, 1, 1)) + QStringLiteral(" 10:30:00");
    // The labels of the pair are common messages; one the catalogue lacks keeps its design caption.
    session.messages[QStringLiteral("255/6401")] = QStringLiteral("Start Value");
    While([](TfrmInputBox& box) {
        EXPECT_EQ(box.lblBaslangic->text(), QStringLiteral("Start Value"));
        EXPECT_EQ(box.lblBitis->text(), QStringLiteral("Bitiş Değeri"));
        EXPECT_TRUE(box.edtDateTime2->isVisible());
        EXPECT_EQ(box.edtDateTime->date(), QDate(2020, 1, 1));
        EXPECT_EQ(box.edtDateTime2->date(), QDate(2020, 1, 1));
        // Only the second date is changed, so the result also shows the order of the pair: 1
        // January first, then 31 January.
        box.edtDateTime2->setDate(QDate(2020, 1, 31));
        box.btnTamam->click();
    });
    const InputBoxResult result = ShowInputBox(nullptr, "Tarih", TInputType::iDate, {}, {}, init, {}, {}, true);
    // The size is checked with ASSERT because the next lines index into the result.
    ASSERT_TRUE(result && result->size() == 2);
    EXPECT_EQ((*result)[0].ToDate(), platform::TDateTime::FromDate(2020, 1, 1));
    EXPECT_EQ((*result)[1].ToDate(), platform::TDateTime::FromDate(2020, 1, 31));
}

TEST_F(InputBox, ARefusedValueKeepsTheBoxOpenWithAnEmptyResult)
{
    const auto positive = [](const std::vector<Variant>& values) { return values.front().ToInt() > 0; };
    While([](TfrmInputBox& box) {
        // The box opens without an initial value and its number is not above 0, so the first OK is
        // refused; after 5 is set the second one passes.
        box.btnTamam->click();
        EXPECT_TRUE(box.isVisible());
        // After a refusal the result holds one empty text, which differs from the missing result
        // of Cancel.
        EXPECT_EQ(box.RetVal(), (InputBoxResult{{Variant(QString())}}));
        // The cast is unchecked and relies on iInteger using a spin box as its editor.
        static_cast<QSpinBox*>(box.Editor(0))->setValue(5);
        box.btnTamam->click();
    });
    EXPECT_EQ(ShowInputBox(nullptr, "Adet", TInputType::iInteger, {}, {}, {}, {}, positive),
              (InputBoxResult{{Variant(5LL)}}));
}

} // namespace

#include "forms/text_file_saver.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

TEST_F(InputBox, TheTextSaverWritesMemoLinesAndAnEmptyFileForOtherControls)
{
    testing_support::TempFolder folder;
    TStringsControler& saver = TStringsControler::Instance();
    EXPECT_EQ(saver.ChangeFileFolderToWeb(folder.File("hata.txt")), folder.File("hata.txt"));
    QPlainTextEdit memo;
    // The memo's last line has no line end, but the file gets one after each line.
    memo.setPlainText(QStringLiteral("satır 1\nsatır 2"));
    saver.SaveToFile(memo, folder.File("hata.txt"), false);
    QLabel label(QStringLiteral("yazı"));
    // A label has no lines to save, yet the file is created.
    saver.SaveToFile(label, folder.File("bos.txt"), true);
    const auto read = [&](const char* name) {
        QFile file(folder.File(QLatin1String(name)));
        // A file that cannot be opened gives a text of its own, so an empty file is not confused
        // with one that was never written.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    };
    EXPECT_EQ(read("hata.txt"), QStringLiteral("satır 1\nsatır 2\n"));
    EXPECT_EQ(read("bos.txt"), QString());
    // The folder yok does not exist, so the file cannot be created and the failure reaches the
    // caller as an exception.
    EXPECT_THROW(saver.SaveToFile(QStringLiteral("x"), folder.File("yok/x.txt"), true), platform::Exception);
    EXPECT_FALSE(ParamChangeNotify(label, 24)) << "not a parameter form";
}

} // namespace

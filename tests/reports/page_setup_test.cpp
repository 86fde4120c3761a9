// The page set-up dialog: print titles kept by a plain OK, column titles, field codes and the zoom dialog.
#include "core/messages.h"
#include "reports/page_setup_form.h"
#include "reports/sheet_book.h"
#include "support/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using reports::TPrinterForm;

// Holds one book and one set-up form per test. Member order matters twice: the book is built on
// the owner widget, so the owner comes first, and destruction runs backwards, so the form goes
// before the book it points to.
struct PageSetup {
    PageSetup() : book(&owner), form(forms::TBasisVrnForm::Create<TPrinterForm>(nullptr, -1, -1))
    {
        form->Book = &book;
    }
    QWidget owner;
    reports::SheetBook book;
    std::unique_ptr<TPrinterForm> form;
};

TEST(PageSetup, APlainOkKeepsTheTitlesAndMarginsAndColumnATitlesColumnAOnly)
{
    PageSetup p;
    // Columns A to IV are all 256 columns, so this range is a whole-row title: the row box comes
    // up checked and the column box does not.
    p.book.SetPrintTitles("$A$1:$IV$1");
    p.book.SetPrintHeader("&CListe");
    p.book.PageLayout().bottomMargin = 0.5;
    p.form->ShowBook();
    EXPECT_TRUE(p.form->Sat1Bas()->isChecked());
    EXPECT_FALSE(p.form->Sut1Bas()->isChecked());
    p.form->Apply();
    EXPECT_EQ(p.book.GetPrintTitles(), "$A$1:$IV$1");
    EXPECT_EQ(p.book.GetPrintHeader(), "&CListe");
    EXPECT_DOUBLE_EQ(p.book.PageLayout().bottomMargin, 0.5);

    p.form->Sut1Bas()->setChecked(true);
    p.form->Apply();
    // The titles now carry a row part and a column part. Parsing them checks the four bounds
    // without depending on how the two parts are joined in the text.
    const reports::sheet::PrintTitleRange both = reports::sheet::ParsePrintTitles(p.book.GetPrintTitles());
    EXPECT_EQ(both.row1, 1);
    EXPECT_EQ(both.row2, 1);
    EXPECT_EQ(both.col1, 1);
    EXPECT_EQ(both.col2, 1);
    p.form->Sat1Bas()->setChecked(false);
    p.form->Apply();
    EXPECT_EQ(p.book.GetPrintTitles(), "$A$1:$A$16384");
}

TEST(PageSetup, HeaderCellsBecomeCodesAndPlaceholdersEndAtTheirBrace)
{
    PageSetup p;
    p.form->ShowBook();
    // The caption is fetched from the message catalogue, so the test holds in whichever language
    // the messages are.
    const QString pageNumber = core::MesajGetir(-137, -1);
    // Grid column 1 is the centre section, hence " &C &P"; column 0 is the left one, hence " &L
    // Firma".
    p.form->HeaderList()->item(0, 1)->setText(pageNumber);
    p.form->HeaderList()->item(1, 0)->setText("Firma");
    const QString header = p.form->EncodeGrid(*p.form->HeaderList(), {});
    EXPECT_TRUE(header.contains(" &C &P")) << header.toStdString();
    EXPECT_TRUE(header.contains(" &L Firma"));
    // A placeholder needs its closing brace: the first one becomes &P, while the lone "{" at the
    // end stays as typed.
    EXPECT_EQ(p.form->TranslateField("Sayfa {" + pageNumber + "} / {"), "Sayfa &P / {");
    EXPECT_EQ(p.form->TranslateField("yalnız {"), "yalnız {");
    EXPECT_EQ(p.form->TranslateField(core::MesajGetir(-143, -1) + core::MesajGetir(-147, -1) + "12}x"), "&B&12x");
}

TEST(PageSetup, TheZoomDialogGivesTheChosenScale)
{
    std::unique_ptr<reports::TVrnFormZoom> zoom(forms::TBasisVrnForm::Create<reports::TVrnFormZoom>(nullptr, -1, -1));
    zoom->Choice(0)->setChecked(true);
    zoom->Accept();
    EXPECT_EQ(zoom->zoom->text(), "200");
    zoom->Choice(2)->setChecked(true);
    zoom->EditOzel->setValue(130);
    zoom->Accept();
    EXPECT_EQ(zoom->zoom->text(), "130");
}

} // namespace

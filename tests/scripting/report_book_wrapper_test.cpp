// The report book's script object, called late-bound: whole numbers written, a cell format copied from one range
// to another, foreign objects refused as formats, and a book that is gone.
#include "scripting/report_book_wrapper.h"

#include "reports/devx_book.h"
#include "reports/report_book.h"
#include "scripting/wrapper_support.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::Variant;

class ReportBookWrapper : public testing::Test {
protected:
    scripting_test::ProxyClasses proxies;

    std::shared_ptr<platform::DispatchObject> Wrap() { return scripting::ComponentDispatch(&book->View()); }
    // The format of one cell, as the book gives it.
    std::shared_ptr<reports::TCellFormat> FormatOf(int row, int col)
    {
        book->SetSelection(row, col, row, col);
        return book->GetCellFormat();
    }

    QWidget owner;
    std::unique_ptr<reports::TRaporBookDevX> book = std::make_unique<reports::TRaporBookDevX>(&owner);
};

TEST_F(ReportBookWrapper, WritesWholeNumbersAndReadsThroughTheBook)
{
    const auto wrapper = Wrap();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->DispatchClassName(), QStringLiteral("IVrnRaporBook"));
    wrapper->Put("NumberRC", {1, 1}, 7.6);
    wrapper->Put("NumberRC", {1, 2}, 7);
    EXPECT_DOUBLE_EQ(book->GetNumberRC(1, 1), 8);
    EXPECT_EQ(wrapper->Get("NumberRC", {1, 2}).ToInt(), 7);
    wrapper->Put("TextRC", {2, 1}, QStringLiteral("Toplam"));
    EXPECT_EQ(book->GetTextRC(2, 1), QStringLiteral("Toplam"));
    wrapper->Put("DefaultFontSize", 14);
    EXPECT_EQ(wrapper->Get("DefaultFontSize").ToInt(), 14);

    // The control is the book's spreadsheet, whose script object is again the book's.
    const auto control = wrapper->Get("Control").ToObject();
    ASSERT_TRUE(control);
    EXPECT_NE(control, wrapper);
    EXPECT_EQ(control->Get("TextRC", {2, 1}).ToString(), QStringLiteral("Toplam"));
    EXPECT_TRUE(scripting::SupportsVrnInterface(*control, scripting::IVrnTWinControlGuid));

    // The writes that change nothing.
    const int lastRow = book->GetLastRow();
    wrapper->Put("LastRow", 99);
    wrapper->Put("LastCol", 99);
    EXPECT_EQ(book->GetLastRow(), lastRow);
    EXPECT_EQ(wrapper->Get("LastRow").ToInt(), lastRow);
}

TEST_F(ReportBookWrapper, CopiesACellFormatOntoTheExistingCellsOfASelection)
{
    book->SetTextRC(1, 1, QStringLiteral("A1"));
    book->SetTextRC(2, 2, QStringLiteral("B2"));
    book->SetTextRC(3, 3, QStringLiteral("C3"));
    book->SetSelection(1, 1, 1, 1);
    book->SetFontBold(true);
    book->SetFontColor(0x0000FF);
    const auto wrapper = Wrap();
    const Variant format = wrapper->Call("GetCellFormat");
    wrapper->Call("SetSelection", {2, 2, 3, 3});
    wrapper->Call("SetCellFormat", {format});
    for (const auto& [row, col] : {std::pair{2, 2}, std::pair{3, 3}}) {
        const auto copied = FormatOf(row, col);
        ASSERT_TRUE(copied) << row;
        EXPECT_TRUE(copied->FontBold()) << row;
        EXPECT_EQ(copied->FontColor(), 0x0000FFu) << row;
    }

    // Another object than a format that a book gave is refused, and the selection keeps its format.
    book->SetTextRC(4, 4, QStringLiteral("D4"));
    wrapper->Call("SetSelection", {4, 4, 4, 4});
    const auto form = scripting_test::Wrap(owner);
    EXPECT_EQ(scripting_test::FailureOf([&] { wrapper->Call("SetCellFormat", {Variant(form)}); }),
              scripting::InvalidTypecastText);
    EXPECT_FALSE(FormatOf(4, 4)->FontBold());
}

TEST_F(ReportBookWrapper, FailsOnceTheBookIsGone)
{
    const auto wrapper = Wrap();
    book.reset();
    EXPECT_EQ(scripting_test::FailureOf([&] { wrapper->Get("TextRC", {1, 1}); }), scripting::ObjectGoneText);
    EXPECT_EQ(scripting_test::FailureOf([&] {
                  wrapper->Call("SetSelection", {1, 1, 1, 1});
              }),
              scripting::ObjectGoneText);
}

} // namespace

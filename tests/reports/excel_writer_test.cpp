// The Excel writer over the late-bound spreadsheet application of our own model.
#include "reports/excel_writer.h"
#include "reports/sheet_automation.h"
#include "reports/sheet_book.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "workbook_part.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using reports::TExcelWriter;

// Rows written here are later found by cell name in the saved sheet XML, so the row numbers and
// the expected cell references have to change together.
TEST(ExcelWriter, WritesCellsSheetsAndCopiesAndSavesAWorkbook)
{
    // The constructor looks the application up under this id and throws when it is not registered,
    // so this comes before any TExcelWriter is created.
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
    const testing_support::TempFolder folder;
    TExcelWriter writer(false);
    EXPECT_EQ(writer.Version(), 160);
    EXPECT_EQ(writer.SheetsCount(), 3);
    int written = 0;
    writer.OnWritingToCell = [&](int, int, const platform::Variant&) { ++written; };
    writer.WriteToCell(5, 1, "Ad");
    // The text has a decimal comma but must arrive as the number 1234.5, which the copied cell A21
    // proves further down.
    writer.WriteToCellAsNumber(6, 1, "1234,5");
    writer.WriteToCell(7, 1, "Son");
    // Row 0 lies outside the sheet's 1-based rows: the write raises no event, so four calls count
    // as three.
    writer.WriteToCell(0, 1, "never");
    EXPECT_EQ(written, 3);
    // The block keeps its order from row 20 on: 5 goes to 20, 6 to 21 and 7 to 22.
    writer.CopyRowsFromTo(5, 7, 20);
    int borders = 0;
    // A single-cell reference reaches the handler as both ends of the range.
    writer.OnDrawingBorder = [&](const QString& a, const QString& b, const platform::Variant&) {
        EXPECT_EQ(a, "A5");
        EXPECT_EQ(b, "A5");
        ++borders;
    };
    writer.DrawBorder("A5");
    EXPECT_EQ(borders, 1);
    // An empty name leaves the naming to the application; after three sheets the fourth becomes
    // Sheet4.
    writer.AddNewSheet("");
    EXPECT_EQ(writer.SheetsCount(), 4);
    writer.SetColumnWidth(1, 20);
    const QString file = folder.File("w.xlsx");
    ASSERT_TRUE(writer.SaveAs(file));
    const QString workbook = reports_test::WorkbookPart(file, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains(R"(name="Sheet4")")) << workbook.toStdString();
    const QString sheet = reports_test::WorkbookPart(file, "xl/worksheets/sheet1.xml");
    // The style attribute is optional, but a cell type attribute would break the match, so a
    // number stored as text fails here.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A21"( s="\d+")?><v>1234.5</v></c>)")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(R"(<c r="A20")"));
    EXPECT_TRUE(sheet.contains(R"(<c r="A22")"));

    // A workbook written elsewhere cannot be opened here; one of our own books can, and without a file format
    // it is not saved.
    EXPECT_THROW(TExcelWriter::OpenByPath(false, file), platform::Exception);
    writer.SaveFormat = reports::XlOwnBook;
    ASSERT_TRUE(writer.SaveAs(folder.File("w.vts")));
    auto reopened = TExcelWriter::OpenByPath(false, folder.File("w.vts"));
    // Opening a book does not set a format, so SaveAs returns false until the caller chooses one.
    EXPECT_EQ(reopened->SaveFormat, 0u);
    EXPECT_FALSE(reopened->SaveAs(folder.File("again.xlsx")));
    reopened->SaveFormat = reports::XlOpenXmlWorkbook;
    EXPECT_TRUE(reopened->SaveAs(folder.File("again.xlsx")));
}

// The first book saves a spreadsheet again through the application where one is registered; ours cannot read
// the file, and the file stays as the book wrote it.
TEST(ExcelWriter, TheFirstBookResavesItsWorkbookAndKeepsItWhenThatFails)
{
    const testing_support::TempFolder folder;
    int started = 0;
    // This factory holds a reference to the local counter, so it must not stay registered once the
    // test has ended.
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, [&] {
        ++started;
        return reports::NewSheetApplication();
    });
    QWidget owner;
    reports::SheetBook book(&owner);
    book.SetNumberRC(1, 1, 42);
    book.Write(folder.File("r.xlsx"), reports::FileKind::Spreadsheet);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(QRegularExpression(R"(<c r="A1"( s="\d+")?><v>42</v></c>)")
                    .match(reports_test::WorkbookPart(folder.File("r.xlsx"), "xl/worksheets/sheet1.xml"))
                    .hasMatch());
    reports::UnregisterAutomationClass(reports::SpreadsheetApplicationId);
    // With no application to start, Write must still leave a readable workbook behind.
    book.Write(folder.File("s.xlsx"), reports::FileKind::Spreadsheet);
    EXPECT_FALSE(reports_test::WorkbookPart(folder.File("s.xlsx"), "xl/worksheets/sheet1.xml").isEmpty());
    // The registry is shared by the whole process, so the plain factory goes back for whichever
    // test runs next.
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
}

TEST(ExcelWriter, WithoutTheApplicationTheWriterCannotStart)
{
    // Tests share the registration, so it is removed explicitly instead of relying on the order
    // they run in.
    reports::UnregisterAutomationClass(reports::SpreadsheetApplicationId);
    EXPECT_THROW(TExcelWriter(false), platform::Exception);
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
}

} // namespace

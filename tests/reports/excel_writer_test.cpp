// The Excel writer over the late-bound spreadsheet application of our own model.
#include "reports/excel_writer.h"
#include "reports/sheet_automation.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "workbook_part.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using reports::TExcelWriter;

TEST(ExcelWriter, WritesCellsSheetsAndCopiesAndSavesAWorkbook)
{
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
    const testing_support::TempFolder folder;
    TExcelWriter writer(false);
    EXPECT_EQ(writer.Version(), 160);
    EXPECT_EQ(writer.SheetsCount(), 3);
    int written = 0;
    writer.OnWritingToCell = [&](int, int, const platform::Variant&) { ++written; };
    writer.WriteToCell(5, 1, "Ad");
    writer.WriteToCellAsNumber(6, 1, "1234,5");
    writer.WriteToCell(7, 1, "Son");
    writer.WriteToCell(0, 1, "never");
    EXPECT_EQ(written, 3);
    writer.CopyRowsFromTo(5, 7, 20);
    int borders = 0;
    writer.OnDrawingBorder = [&](const QString& a, const QString& b, const platform::Variant&) {
        EXPECT_EQ(a, "A5");
        EXPECT_EQ(b, "A5");
        ++borders;
    };
    writer.DrawBorder("A5");
    EXPECT_EQ(borders, 1);
    writer.AddNewSheet("");
    EXPECT_EQ(writer.SheetsCount(), 4);
    writer.SetColumnWidth(1, 20);
    const QString file = folder.File("w.xlsx");
    ASSERT_TRUE(writer.SaveAs(file));
    const QString workbook = reports_test::WorkbookPart(file, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains(R"(name="Sheet4")")) << workbook.toStdString();
    const QString sheet = reports_test::WorkbookPart(file, "xl/worksheets/sheet1.xml");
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
    EXPECT_EQ(reopened->SaveFormat, 0u);
    EXPECT_FALSE(reopened->SaveAs(folder.File("again.xlsx")));
    reopened->SaveFormat = reports::XlOpenXmlWorkbook;
    EXPECT_TRUE(reopened->SaveAs(folder.File("again.xlsx")));
}

TEST(ExcelWriter, WithoutTheApplicationTheWriterCannotStart)
{
    reports::UnregisterAutomationClass(reports::SpreadsheetApplicationId);
    EXPECT_THROW(TExcelWriter(false), platform::Exception);
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
}

} // namespace

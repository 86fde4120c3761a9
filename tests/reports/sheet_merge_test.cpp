// Merged cells of the spreadsheet: kept by the model through row and column changes, and honoured by the view,
// the automation object, HTML, workbooks and our own book files.
#include "reports/excel_writer.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/sheet_printing.h"
#include "reports/sheet/sheet_view.h"
#include "reports/sheet/workbook.h"
#include "reports/sheet_automation.h"
#include "support/temp_folder.h"
#include "workbook_part.h"

#include <QFile>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using namespace reports::sheet;

TEST(SheetMerges, FollowRowAndColumnChanges)
{
    // The merge B2:D4 after each change.
    const struct {
        // A Range is first row, first column, last row, last column, so B2:D4 is {2, 2, 4, 4}.
        // Inserts and deletes take the first and last row or column: InsertRows(1, 2) adds two
        // rows and moves the merge to rows 4 to 6. DeleteRows(1, 3) removes row 1 and two rows of
        // the merge, leaving its last row as row 1.
        const char* change;
        std::function<void(Sheet&)> apply;
        // No value means that no merge may be left, as when the range shrinks to one cell or
        // vanishes.
        std::optional<Range> merge;
    } cases[] = {
        {"rows inserted above", [](Sheet& s) { s.InsertRows(1, 2); }, Range{4, 2, 6, 4}},
        {"a row inserted inside", [](Sheet& s) { s.InsertRows(3, 3); }, Range{2, 2, 5, 4}},
        {"a row deleted inside", [](Sheet& s) { s.DeleteRows(3, 3); }, Range{2, 2, 3, 4}},
        {"its first rows deleted", [](Sheet& s) { s.DeleteRows(1, 3); }, Range{1, 2, 1, 4}},
        {"a column deleted before", [](Sheet& s) { s.DeleteColumns(1, 1); }, Range{2, 1, 4, 3}},
        {"columns inserted inside", [](Sheet& s) { s.InsertColumns(3, 4); }, Range{2, 2, 4, 6}},
        {"all but one cell deleted", [](Sheet& s) { s.DeleteRows(3, 4), s.DeleteColumns(3, 4); }, std::nullopt},
        {"its whole rows deleted", [](Sheet& s) { s.DeleteRows(2, 4); }, std::nullopt},
        {"formats cleared",
         [](Sheet& s) {
             // A merge goes with the formats: clearing with 2 removes it, while clearing the
             // contents with 3 below leaves it.
             s.ClearRange(Range{1, 1, 9, 9}, 2);
         },
         std::nullopt},
        {"contents cleared",
         [](Sheet& s) {
             s.ClearRange(Range{1, 1, 9, 9}, 3);
         },
         Range{2, 2, 4, 4}},
        {"moved",
         [](Sheet& s) {
             // The block A1:E5 goes to row 1, column 11, ten columns to the right, and takes the
             // merge along from column 2 to column 12.
             s.MoveRange(Range{1, 1, 5, 5}, 1, 11);
         },
         Range{2, 12, 4, 14}},
        {"an overlapping merge",
         [](Sheet& s) {
             // The two ranges share only D4, yet the older merge is dropped whole, so merges never
             // overlap.
             s.Merge(Range{4, 4, 5, 5});
         },
         Range{4, 4, 5, 5}},
        {"unmerged by one cell",
         [](Sheet& s) {
             // C3 is neither a corner nor the whole range; touching the merge is enough to undo
             // it.
             s.Unmerge(Range{3, 3, 3, 3});
         },
         std::nullopt},
    };
    // Each case starts from a new workbook, so that one change does not build on another.
    for (const auto& c : cases) {
        Workbook book;
        Sheet& sheet = book.Active();
        sheet.Merge(Range{2, 2, 4, 4});
        c.apply(sheet);
        if (c.merge) {
            ASSERT_EQ(sheet.Merges().size(), 1u) << c.change;
            EXPECT_EQ(sheet.Merges()[0], *c.merge) << c.change;
        } else {
            EXPECT_TRUE(sheet.Merges().empty()) << c.change;
        }
    }
    Workbook book;
    // A merge of one cell is ignored rather than stored.
    book.Active().Merge(Range{1, 1, 1, 1});
    EXPECT_TRUE(book.Active().Merges().empty());
}

TEST(SheetMerges, TheWriterMergesAndTheViewSpans)
{
    // The Excel writer merges through the late-bound object over our model, and the saved file keeps it.
    const testing_support::TempFolder folder;
    // The class has to be registered before the writer is made, because the writer reaches the
    // sheet through that late-bound object.
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
    {
        reports::TExcelWriter writer(false);
        writer.WriteToCell(2, 2, "Birleşik");
        writer.MergeCells("B2", "C3");
        writer.MergeCells("A5", "B5");
        // Copying row 5 to row 20 must copy its merge too: A5:B5 turns up again as A20:B20 in the
        // saved file.
        writer.CopyRowsFromTo(5, 5, 20);
        ASSERT_TRUE(writer.SaveAs(folder.File("w.xlsx")));
    }
    const QString xml = reports_test::WorkbookPart(folder.File("w.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(R"(<mergeCell ref="B2:C3"/>)")) << xml.toStdString();
    EXPECT_TRUE(xml.contains(R"(<mergeCell ref="A20:B20"/>)")) << xml.toStdString();

    Workbook book;
    Sheet& sheet = book.Active();
    sheet.SetText(1, 1, "Başlık");
    sheet.Merge(Range{1, 1, 1, 3});
    SheetView view(book);
    view.Refresh();
    // The table counts from 0, so its cell (0, 0) is A1.
    EXPECT_EQ(view.Table().columnSpan(0, 0), 3);
    EXPECT_EQ(view.Table().rowSpan(0, 0), 1);
    // The new column falls inside A1:C1 and widens it to A1:D1. The view is refreshed again before
    // its spans are read.
    sheet.InsertColumns(2, 2);
    view.Refresh();
    EXPECT_EQ(view.Table().columnSpan(0, 0), 4);
}

TEST(SheetMerges, FilesKeepThem)
{
    const testing_support::TempFolder folder;
    Workbook book;
    Sheet& sheet = book.Active();
    sheet.SetText(1, 1, "Başlık");
    // This text lies under the merge A1:C1. The cell may hold it, but the page must not show it.
    sheet.SetText(1, 2, "covered");
    sheet.SetNumber(2, 1, 7);
    // The number in D2 makes the sheet four columns wide, which is why the first row of the page
    // has an empty cell after the merged one.
    sheet.SetNumber(2, 4, 8);
    sheet.Merge(Range{1, 1, 1, 3});
    sheet.Merge(Range{2, 1, 3, 2});
    // With row 3 hidden, A2:B3 covers a single visible row, so the page gives it a colspan of 2
    // and no rowspan. The workbook still records the full A2:B3.
    sheet.Row(3).hidden = true;

    WriteHtml(book, folder.File("m.html"));
    QFile html(folder.File("m.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains("<tr><td colspan=\"3\">Başlık</td><td>&nbsp;</td></tr>")) << page.toStdString();
    EXPECT_TRUE(page.contains("<tr><td colspan=\"2\" style=\"text-align:right;\">7</td><td>&nbsp;</td>"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("covered"));

    WriteXlsx(book, folder.File("m.xlsx"));
    const QString xml = reports_test::WorkbookPart(folder.File("m.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(R"(<mergeCells count="2"><mergeCell ref="A1:C1"/><mergeCell ref="A2:B3"/>)"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QRegularExpression(R"(<c r="A2"( s="\d+")?><v>7</v></c>)"))) << xml.toStdString();

    WriteVts(book, folder.File("m.vts"));
    Workbook read;
    ReadVts(read, folder.File("m.vts"));
    ASSERT_EQ(read.Active().Merges().size(), 2u);
    EXPECT_EQ(read.Active().Merges()[1], (Range{2, 1, 3, 2}));

    // A book written before merges were kept: version 1, without the merge count after the column breaks.
    Workbook plain;
    plain.title = "eski";
    WriteVts(plain, folder.File("old.vts"));
    QFile old(folder.File("old.vts"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    QByteArray bytes = old.readAll();
    // An empty book ends in zero counts, the last four bytes being the merge count. The check
    // makes sure that chopping them off removes just that and nothing else.
    ASSERT_EQ(bytes.right(8), QByteArray(8, '\0'));
    bytes.chop(4);
    // Byte 11 holds the version; with 1 there, ReadVts must not look for a merge count.
    bytes[11] = 1;
    // Reading left the position at the end, and the new content is four bytes shorter. The file is
    // therefore emptied and rewound before it is written.
    old.resize(0);
    old.seek(0);
    old.write(bytes);
    old.close();
    Workbook readOld;
    ReadVts(readOld, folder.File("old.vts"));
    EXPECT_EQ(readOld.title, "eski");
    EXPECT_TRUE(readOld.Active().Merges().empty());
}

TEST(SheetMerges, PrintingFillsTheRangeOnce)
{
    Workbook book;
    Sheet& sheet = book.Active();
    sheet.SetText(1, 1, "Başlık");
    sheet.SetText(1, 2, "covered");
    sheet.SetText(3, 1, "runs on");
    sheet.Merge(Range{1, 1, 2, 3});
    sheet.Merge(Range{3, 3, 3, 4});
    const SheetPrinter printer(sheet);
    const auto pages = printer.Paginate(595, 842);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<PlacedCell> placed = printer.Place(pages[0]);
    // A1:C2 is one box of three columns and two rows; the empty merge C3:D3 does not widen the page.
    std::vector<std::pair<int, int>> shown;
    for (const PlacedCell& cell : placed)
        shown.emplace_back(cell.row, cell.col);
    // The cells covered by A1:C2 get no boxes, so row 2 has none at all. In row 3, A and B stand
    // alone and C3 stands for its merge.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {3, 2}, {3, 3}}));
    const QRectF b3 = placed[2].box;
    // B3 is an ordinary cell, so it serves as the unit of width and height for the other boxes.
    EXPECT_DOUBLE_EQ(placed[0].box.width(), 3 * b3.width());
    EXPECT_DOUBLE_EQ(placed[0].box.height(), 2 * b3.height());
    // Column D is not on the page, so the merge C3:D3 is cut to the width of column C alone.
    EXPECT_DOUBLE_EQ(placed[3].box.width(), b3.width());
    // A text runs on over the empty B3 but not into the merge.
    EXPECT_DOUBLE_EQ(placed[1].textBox.right(), b3.right() - 1);
}

} // namespace

// The family grid's cells: records appended up to a cell written, group rows reading 0, rows deleted only
// inside the records, check boxes set for all, and Ctrl+C of the focused cell.
#include "grids/cx_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using grids::TVorelk_GridColumType;

// Makes a grid with a text column 0 and a check box column 1. The types are set on the columns
// first and take effect with ApplyVorelkOptions, so that call has to come last.
std::unique_ptr<grids::TVorelkCxGridBase> Grid()
{
    auto grid = std::make_unique<grids::TVorelkCxGridBase>();
    for (const auto type : {TVorelk_GridColumType::CtypeString, TVorelk_GridColumType::CtypeBoolean})
        grid->View().CreateColumn().VorelkOptions.GridColumnType = type;
    grid->View().ApplyVorelkOptions();
    return grid;
}

TEST(CxGrid, AppendsRecordsUpToACellAndReadsGroupRowsAsZero)
{
    auto grid = Grid();
    // Row 2 is written first, into an empty grid. Records 0 and 1 are appended on the way, and the
    // next two writes fill them without adding more.
    grid->SetCells(0, 2, QStringLiteral("c"));
    grid->SetCells(0, 0, QStringLiteral("a"));
    grid->SetCells(0, 1, QStringLiteral("a"));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->GetCells(0, 2).toString(), QStringLiteral("c"));
    // Reading past the end gives an invalid value and, unlike writing, appends nothing.
    EXPECT_FALSE(grid->GetCells(0, 7).isValid());

    grid->Grid().Model().SetGrouping({0});
    // Two group rows, each followed by its records: a, a | c.
    EXPECT_EQ(grid->RowCount(), 5);
    // The rows are now: 0 group a, 1 a, 2 a, 3 group c, 4 c. Rows 0 and 3 have no record behind
    // them and read 0.
    EXPECT_EQ(grid->GetCells(0, 0), QVariant(0));
    EXPECT_EQ(grid->GetCells(0, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(grid->GetCells(0, 3), QVariant(0));
    // Without groups a row number is a record number again, which the loop and the deletions below
    // rely on.
    grid->Grid().Model().SetGrouping({});

    grid->View().CheckAll(1, true, true);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(grid->GetCells(1, row).toBool());
    // Three records have the indexes 0 to 2, so 3 and -1 are both outside and delete nothing.
    grid->DeleteRow(3);
    grid->DeleteRow(-1);
    EXPECT_EQ(grid->DataController().RecordCount(), 3);
    grid->DeleteRow(0);
    EXPECT_EQ(grid->DataController().RecordCount(), 2);
    // Works in the growing direction too: three empty records are added to the two that are left.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->DataController().RecordCount(), 5);
}

TEST(CxGrid, CopiesTheFocusedCellWithCtrlC)
{
    auto grid = Grid();
    grid->SetCells(0, 0, QStringLiteral("kopya"));
    // A known text is put on the clipboard first, so that a copy without a focused cell would be
    // noticed.
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    auto& tree = grid->Grid().Tree();
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("önceki")); // no focused cell
    grid->Grid().FocusCell(0, 0);
    QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kopya"));

    // A check box posts its value at once and leaves the focus where it was.
    grid->Grid().FocusCell(0, 0);
    const QModelIndex box = grid->Grid().Model().IndexOfRecord(0, 1);
    ASSERT_TRUE(grid->Grid().Model().setData(box, Qt::Checked, Qt::CheckStateRole));
    // Value takes the record first and the column second, the other way round from SetCells and
    // GetCells: this is record 0, column 1.
    EXPECT_TRUE(grid->DataController().Value(0, 1).toBool());
    EXPECT_EQ(grid->Grid().FocusedColumn(), 0);
}

TEST(CxGrid, NumberColumnsWithADecimalSettingEditThroughTheCalculator)
{
    // Comma and point both count as the decimal sign, and blanks are skipped. Multiplication goes
    // before addition unless brackets say otherwise. An unfinished sum, a division by zero, a word
    // and an open bracket give no value at all, which is different from 0.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"12,5*2", 25.0},     {"(1+2)*3", 9.0},      {"-3+1.5", -1.5},      {" 10 / 4 ", 2.5},
                 {"2*", std::nullopt}, {"1/0", std::nullopt}, {"iki", std::nullopt}, {"(1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(grids::CalculateText(QString::fromUtf8(c.text)), c.value) << c.text;

    grids::TVorelkCxGridBase grid;
    for (const auto type : {TVorelk_GridColumType::CtypeDouble, TVorelk_GridColumType::CtypeInt}) {
        auto& options = grid.View().CreateColumn().VorelkOptions;
        options.GridColumnType = type;
        options.EnableEditing = true;
    }
    // Column 0 alone gets a decimal setting, and that is what turns it into a calculator column; a
    // number type by itself leaves column 1 a text column.
    grid.View().GetColumn(0).VorelkOptions.QJDType = core::TQJDType::ndstMiktar;
    grid.View().ApplyVorelkOptions();
    EXPECT_EQ(grid.Grid().Model().Columns()[0].kind, grids::ColumnKind::Calculator);
    EXPECT_EQ(grid.Grid().Model().Columns()[1].kind, grids::ColumnKind::Text); // no decimal setting
    grid.SetCells(0, 0, 1.0);
    grid.show();
    auto& tree = grid.Grid().Tree();

    // Typed into the cell's editor; without decimals the result is rounded to a whole number.
    const auto type = [&](const QString& text) {
        grid.Grid().FocusCell(0, 0);
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_F2);
        auto* editor = tree.findChild<QLineEdit*>(QStringLiteral("Calculator"));
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor commits once the key is over, and goes
        // processEvents does not carry out deferred deletions at this level, so they are forced.
        // Otherwise the next call could find the old editor by its name and type into that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };
    ASSERT_TRUE(type(QStringLiteral("12+3*2")));
    // 3*2 is worked out first, so the result is 18 and not 30.
    EXPECT_EQ(grid.DataController().Value(0, 0).toDouble(), 18.0);
    ASSERT_TRUE(type(QStringLiteral("7/2")));
    // 7/2 is 3.5, which is rounded to 4.
    EXPECT_EQ(grid.DataController().Value(0, 0).toDouble(), 4.0);
    ASSERT_TRUE(type(QStringLiteral("5/0"))); // no result: the value stays
    EXPECT_EQ(grid.DataController().Value(0, 0).toDouble(), 4.0);
}

TEST(CxGrid, GroupsByAHeaderDraggedIntoTheBoxAndUngroupsByAChipDraggedOut)
{
    auto grid = Grid();
    // The rows read a, a, b, which makes two groups over three records.
    for (int row = 0; row < 3; ++row)
        grid->SetCells(0, row, row == 2 ? QStringLiteral("b") : QStringLiteral("a"));
    auto& view = grid->Grid();
    view.SetGroupByBoxVisible(true);
    grid->resize(400, 300);
    grid->show();
    // The positions below are taken from the laid-out window, so it has to be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    auto* header = view.Tree().header();
    auto* port = header->viewport();
    const QPoint onKod(header->sectionViewportPosition(0) + 10, header->height() / 2);
    auto* box = view.findChild<QWidget*>(QStringLiteral("GroupByBox"));
    ASSERT_NE(box, nullptr);
    // Mouse events go to the header's viewport for the whole drag, so the target in the box is
    // expressed in the header's coordinates. The box lies above it, which makes y negative.
    const QPoint inBox = port->mapFromGlobal(box->mapToGlobal(box->rect().center()));
    ASSERT_LT(inBox.y(), 0);

    // Released back on the header: no grouping.
    QTest::mousePress(port, Qt::LeftButton, {}, onKod);
    // Two pixels lower is still on the header, so this counts as a plain click and not as a drag.
    QTest::mouseRelease(port, Qt::LeftButton, {}, onKod + QPoint(0, 2));
    EXPECT_TRUE(view.Model().Grouping().empty());
    // Read after the click above, because a click on a header may itself change the sorting.
    const int sortBefore = view.Model().SortColumn();

    QTest::mousePress(port, Qt::LeftButton, {}, onKod);
    QTest::mouseMove(port, inBox);
    QTest::mouseRelease(port, Qt::LeftButton, {}, inBox);
    EXPECT_EQ(view.Model().Grouping(), std::vector<int>{0});
    EXPECT_EQ(view.Model().SortColumn(), sortBefore); // the drop does not sort
    EXPECT_EQ(view.VisualPosition(0), 0);             // nor move the column
    EXPECT_EQ(grid->RowCount(), 5);                   // two group rows and three records

    QApplication::processEvents();
    auto* chip = box->findChild<QPushButton*>();
    ASSERT_NE(chip, nullptr);
    auto* rows = view.Tree().viewport();
    // The same conversion for the way back: a point over the rows, in the coordinates of the chip
    // that receives the events.
    const QPoint onRows = chip->mapFromGlobal(rows->mapToGlobal(rows->rect().center()));
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    QTest::mouseMove(chip, onRows);
    QTest::mouseRelease(chip, Qt::LeftButton, {}, onRows);
    // Polls instead of checking once, because the grouping may be undone after the release has
    // returned.
    QTRY_VERIFY(view.Model().Grouping().empty());
    // The group rows are gone and the three records remain.
    EXPECT_EQ(grid->RowCount(), 3);
}

} // namespace

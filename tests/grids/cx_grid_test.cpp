// The family grid's cells: records appended up to a cell written, group rows reading 0, rows deleted only
// inside the records, check boxes set for all, and Ctrl+C of the focused cell.
#include "grids/cx_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using grids::TVorelk_GridColumType;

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
    grid->SetCells(0, 2, QStringLiteral("c"));
    grid->SetCells(0, 0, QStringLiteral("a"));
    grid->SetCells(0, 1, QStringLiteral("a"));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->GetCells(0, 2).toString(), QStringLiteral("c"));
    EXPECT_FALSE(grid->GetCells(0, 7).isValid());

    grid->Grid().Model().SetGrouping({0});
    // Two group rows, each followed by its records: a, a | c.
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->GetCells(0, 0), QVariant(0));
    EXPECT_EQ(grid->GetCells(0, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(grid->GetCells(0, 3), QVariant(0));
    grid->Grid().Model().SetGrouping({});

    grid->View().CheckAll(1, true, true);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(grid->GetCells(1, row).toBool());
    grid->DeleteRow(3);
    grid->DeleteRow(-1);
    EXPECT_EQ(grid->DataController().RecordCount(), 3);
    grid->DeleteRow(0);
    EXPECT_EQ(grid->DataController().RecordCount(), 2);
    grid->SetRowCount(5);
    EXPECT_EQ(grid->DataController().RecordCount(), 5);
}

TEST(CxGrid, CopiesTheFocusedCellWithCtrlC)
{
    auto grid = Grid();
    grid->SetCells(0, 0, QStringLiteral("kopya"));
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
    EXPECT_TRUE(grid->DataController().Value(0, 1).toBool());
    EXPECT_EQ(grid->Grid().FocusedColumn(), 0);
}

} // namespace

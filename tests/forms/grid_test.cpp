// The string grid and the composite grid: column rules, row marks, and editing cells with the form's controls.
#include "forms/composite_grid.h"
#include "forms/vrn_form.h"

#include "base_form_fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// A grid of three columns behind one fixed column and row.
void Columns(TStrGrid& grid)
{
    // The count of four includes the fixed column, but the column objects count from 0 without it,
    // so StrColumn(i) describes grid column i + 1.
    grid.SetColCount(4);
    for (int i = 0; i < 3; ++i)
        grid.AddColumn();
}

TEST(StringGrid, TitlesItsColumnsAndSkipsDisabledOrHiddenOnesWithTheArrowKeys)
{
    forms_test::FormFixture f;
    auto* grid = f.Add<TStrGrid>(QStringLiteral("grdListe"));
    Columns(*grid);
    EXPECT_EQ(grid->VrnCells(1, 0), QStringLiteral("Column0"));
    // This is grid column 2, so the arrow keys go straight between 1 and 3.
    grid->StrColumn(1).SetColEnabled(false);
    f.Show();
    grid->setFocus();
    // Qt's call takes the row first, while the grid's own cell methods take the column first.
    grid->setCurrentCell(1, 1);

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1) << "the fixed column is never selected";

    // Enabled again before it is hidden, so that only the hiding can make the arrow key skip it.
    grid->StrColumn(1).SetColEnabled(true);
    grid->StrColumn(1).SetColVisible(false);
    // A hidden column reports the width -1, and showing it again brings back the default width.
    EXPECT_EQ(grid->ColWidth(2), -1);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    grid->StrColumn(1).SetColVisible(true);
    EXPECT_EQ(grid->ColWidth(2), grid->DefaultColWidth());
}

TEST(StringGrid, MarksRowsByTheirTexts)
{
    TStrGrid grid;
    Columns(grid);
    for (int row : {1, 2})
        for (int col = 1; col < 4; ++col)
            grid.SetVrnCells(col, row, QStringLiteral("x%1").arg(col));
    // The result tells whether the call changed anything. Marking row 1 also marks row 2 with the
    // same texts x1, x2, x3, so enabling row 2 afterwards gives false.
    EXPECT_TRUE(grid.SetRowColor(1, TColorParam::cpEnable));
    EXPECT_TRUE(grid.RowMarked(2)) << "equal rows share a mark";
    EXPECT_FALSE(grid.SetRowColor(2, TColorParam::cpEnable));
    // The mark belongs to the texts, so a single changed cell takes row 2 out of it.
    grid.SetVrnCells(3, 2, QStringLiteral("changed"));
    EXPECT_FALSE(grid.RowMarked(2));
    // cpCheck asks whether the row is marked and sets nothing.
    EXPECT_FALSE(grid.SetRowColor(2, TColorParam::cpCheck));
    // Row 0 stands for all rows here: the first call clears the remaining mark, and the second
    // finds nothing to clear.
    EXPECT_TRUE(grid.SetRowColor(0, TColorParam::cpDisable));
    EXPECT_FALSE(grid.RowMarked(1));
    EXPECT_FALSE(grid.SetRowColor(0, TColorParam::cpDisable));
}

TEST(StringGrid, RemovingTheOnlyDataRowEmptiesIt)
{
    TStrGrid grid;
    Columns(grid);
    // Two rows are the fixed one and a single data row, so removing that row clears its cells and
    // keeps the count.
    grid.SetRowCount(2);
    grid.SetVrnCells(1, 1, QStringLiteral("a"));
    grid.setCurrentCell(1, 1);
    grid.RemoveActiveLine();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.VrnCells(1, 1), QString());
    EXPECT_THROW(grid.ApplyFieldRight(7, true, true), core::EVorelkWarning);
}

// A form whose grid edits column 1 with a text edit and column 3 with a second one; column 2 has none.
class LinesForm : public TFormChild {
public:
    LinesForm()
    {
        auto* layout = new QVBoxLayout(this);
        grid = new TVrnCompGrid(this);
        grid->setObjectName(QStringLiteral("grdSatir"));
        Columns(*grid);
        grid->SetRowCount(3);
        layout->addWidget(grid);
        for (QLineEdit** edit : {&code, &amount}) {
            *edit = new QLineEdit(this);
            layout->addWidget(*edit);
        }
        // Column indexes count from 0 here, so 0 and 2 are grid columns 1 and 3. The two handlers
        // below get the grid's own column numbers, which is why they compare with 1.
        grid->SetColumnControl(0, code);
        grid->SetColumnControl(2, amount);
        grid->OnGetDataValue = [this](int col, int, const QString& value) {
            (col == 1 ? code : amount)->setText(value);
        };
        // The value is passed by reference and ends up in the cell. The upper case shows that a
        // cell was filled through this handler and not directly from the typed text.
        grid->OnSetDataValue = [this](int col, int, QString& value) {
            value = (col == 1 ? code : amount)->text().toUpper();
        };
    }
    TVrnCompGrid* grid;
    QLineEdit* code;
    QLineEdit* amount;
};

class CompositeGrid : public testing::Test, public ModuleFixture {
protected:
    void SetUp() override
    {
        CreateModule();
        form = TBasisVrnForm::Create<LinesForm>(nullptr, 24, 4);
        ShowActive(*form);
        form->grid->setFocus();
        form->grid->setCurrentCell(1, 1);
    }
    // Deleting a null pointer does nothing, so this also holds when a test has lost its form.
    void TearDown() override { delete form; }

    QPointer<LinesForm> form;
};

TEST_F(CompositeGrid, ALetterOpensTheColumnsControlAndEnterStoresItAndMovesToTheNextControl)
{
    // The key that opens the control also becomes its first character, so typing bc after it makes
    // abc, stored as ABC.
    QTest::keyClick(form->grid, Qt::Key_A);
    ASSERT_EQ(form->grid->OpenControl(), form->code);
    EXPECT_EQ(form->code->text(), QStringLiteral("a"));
    EXPECT_TRUE(form->code->hasFocus());
    QTest::keyClicks(form->code, QStringLiteral("bc"));
    QTest::keyClick(form->code, Qt::Key_Return);
    EXPECT_EQ(form->grid->VrnCells(1, 1), QStringLiteral("ABC"));
    EXPECT_EQ(form->grid->Col(), 3) << "column 2 has no control";
    EXPECT_EQ(form->grid->OpenControl(), nullptr);

    // From the last column the next control is on the next row, and after the last row on the first.
    form->grid->setCurrentCell(2, 3);
    // With a row count of 3, row 2 is the last data row and column 3 its last control, so Enter
    // wraps round to row 1, column 1.
    QTest::keyClick(form->grid, Qt::Key_9);
    QTest::keyClick(form->amount, Qt::Key_Return);
    EXPECT_EQ(form->grid->VrnCells(3, 2), QStringLiteral("9"));
    EXPECT_EQ(std::pair(form->grid->Row(), form->grid->Col()), std::pair(1, 1));
}

TEST_F(CompositeGrid, EscapeLeavesTheCellAsItWasAndKeepsTheForm)
{
    // The old text makes it visible if the typed x, or an empty text, were stored on Escape.
    form->grid->SetVrnCells(1, 1, QStringLiteral("OLD"));
    QTest::keyClick(form->grid, Qt::Key_X);
    QTest::keyClick(form->code, Qt::Key_Escape);
    DeleteLater();
    // The QPointer becomes null when the form is deleted, so this shows that the form outlived the
    // Escape, and it stops the test before a null pointer is used.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->grid->VrnCells(1, 1), QStringLiteral("OLD"));
    EXPECT_EQ(std::pair(form->grid->Row(), form->grid->Col()), std::pair(1, 1));
    EXPECT_EQ(form->grid->OpenControl(), nullptr);
}

TEST_F(CompositeGrid, StaysOnTheEditedCellWhenNoOtherColumnWithAControlCanBeReached)
{
    // Only column 3 has a control left, and it cannot be selected.
    form->grid->SetColumnControl(0, nullptr);
    form->grid->StrColumn(2).SetColEnabled(false);
    form->grid->setCurrentCell(1, 2);
    // Opens column 3 of row 1 although that column is disabled and the current cell is in column
    // 2. The text therefore goes to the opened cell, while the current cell stays at row 1, column
    // 2.
    form->grid->MakeCellReadyToUse(3, 1);
    QTest::keyClicks(form->amount, QStringLiteral("5"));
    QTest::keyClick(form->amount, Qt::Key_Return);
    EXPECT_EQ(form->grid->VrnCells(3, 1), QStringLiteral("5"));
    EXPECT_EQ(std::pair(form->grid->Row(), form->grid->Col()), std::pair(1, 2));
}

TEST_F(CompositeGrid, ClickingAnotherControlDiscardsTheEdit)
{
    auto* other = new QLineEdit(form);
    form->layout()->addWidget(other);
    other->show();
    QTest::keyClick(form->grid, Qt::Key_Q);
    QTest::mouseClick(other, Qt::LeftButton);
    // Lets events still in the queue run before the grid is checked.
    QTest::qWait(10);
    EXPECT_EQ(form->grid->OpenControl(), nullptr);
    EXPECT_EQ(form->grid->VrnCells(1, 1), QString());
}

} // namespace

#include <QPainter>

namespace {

TEST(GridPainting, PaintsEveryOtherDataRowAndLetsTheFormPaintOverACell)
{
    TStrGrid grid;
    Columns(grid);
    grid.SetOddRowColor(QColor(Qt::yellow));
    grid.StrColumn(0).SetColor(QColor(Qt::white));
    grid.resize(300, 120);
    // The handler's blue stays visible, so it paints after the cell's own background.
    grid.OnChangeCanvasRect = [](QPainter& painter, const QRect& rect, int col, int row) {
        if (col == 2 && row == 1)
            painter.fillRect(rect, Qt::blue);
    };
    const QImage image = grid.grab().toImage();
    const auto colourAt = [&](int col, int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, col));
        // The cell's rectangle is in viewport coordinates but the picture shows the whole grid, so
        // the point is mapped. A third of the width beside the centre is still inside the cell.
        return image.pixelColor(grid.viewport()->mapTo(&grid, cell.center() + QPoint(cell.width() / 3, 0)));
    };
    EXPECT_EQ(colourAt(1, 1), QColor(Qt::white));
    // The row colour wins over the white set for column 1.
    EXPECT_EQ(colourAt(1, 2), QColor(Qt::yellow)) << "the second data row";
    EXPECT_EQ(colourAt(1, 3), QColor(Qt::white));
    EXPECT_EQ(colourAt(2, 1), QColor(Qt::blue));
}

} // namespace

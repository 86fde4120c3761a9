// The restriction and sort editor's window: rows built through its cell editors and keys, the condition the
// server accepts, its XML, the preview under SHOWSQL, the sort rows and the modal window.
#include "transfer/base/column_captions.h"
#include "transfer/base/view_kisit.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "forms/composite_grid.h"
#include "forms/lookup_button.h"
#include "forms/vrn_edit.h"
#include "platform/settings_store.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace transfer;

class ViewKisitTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(QStringLiteral("ORNEK"),
             QStringLiteral("CREATE TABLE TBLKISIT (C INT, A INT, B INT, S VARCHAR(10), D DATETIME);"
                            "INSERT INTO TBLKISIT VALUES (3, 1, 0, 'X1', '2024-01-10'), "
                            "(3, 5, 5, 'Y', '2024-01-10'), (3, 0, 2, 'X2', NULL), (4, 1, 1, 'X', NULL)"));
        fields.SetSQL(QStringLiteral("SELECT * FROM TBLKISIT WHERE 1 = 2"));
        frame = Shown();
    }
    void TearDown() override
    {
        frames.clear();
        CompanyFixture::TearDown();
    }
    TViewKisit* Shown()
    {
        auto& shown = frames.emplace_back(std::make_unique<TViewKisit>());
        shown->resize(600, 300);
        shown->Activate(fields, {}, {});
        shown->show();
        return shown.get();
    }
    // Opens the cell's editor as a double click does, chooses or types, and ends the edit.
    void Choose(TViewKisit& view, int row, int col, const QString& item)
    {
        auto* grid = view.RestrictionGrid();
        grid->setCurrentCell(row, col);
        grid->MakeCellReadyToUse(col, row);
        ASSERT_TRUE(grid->OpenControl()) << "row " << row << " col " << col;
        if (col <= ColOperator) {
            const int index = view.CellChoice()->findText(item);
            ASSERT_GE(index, 0) << item.toStdString();
            view.CellChoice()->setCurrentIndex(index);
        } else if (grid->OpenControl()->findChild<QDateEdit*>()) {
            view.DateEdit()->setDate(QDate::fromString(item, QStringLiteral("yyyy-MM-dd")));
        } else {
            view.ValueEdit()->SetText(item);
        }
        grid->ClearActiveControl();
    }
    QString Op(TOperatorType op) { return frame->Model().OperatorItems().value(op == otNull ? 9 : op); }
    // C = 3 and not (A = 1 or B = 2), as a user builds it.
    void BuildNested(TViewKisit& view)
    {
        Choose(view, 1, ColField, QStringLiteral("C"));
        Choose(view, 1, ColOperator, Op(otEquals));
        Choose(view, 1, ColValue1, QStringLiteral("3"));
        QTest::keyClick(view.RestrictionGrid(), Qt::Key_Insert);
        // Choosing "(" brings its closing row; Ctrl+Insert puts new rows between the two.
        Choose(view, 2, ColField, QStringLiteral("("));
        Choose(view, 2, ColNot, view.Model().NotItems().last());
        for (const auto& [row, field] : {std::pair{3, "A"}, {4, "B"}}) {
            view.RestrictionGrid()->setCurrentCell(row, ColField);
            QTest::keyClick(view.RestrictionGrid(), Qt::Key_Insert, Qt::ControlModifier);
            Choose(view, row, ColField, QLatin1String(field));
            Choose(view, row, ColOperator, Op(otEquals));
        }
        Choose(view, 3, ColValue1, QStringLiteral("1"));
        Choose(view, 4, ColAndOr, view.Model().AndOrItems().last());
        Choose(view, 4, ColValue1, QStringLiteral("2"));
    }

    data::TXQuery fields;
    std::vector<std::unique_ptr<TViewKisit>> frames;
    TViewKisit* frame = nullptr;
};

TEST_F(ViewKisitTest, BuildsNestedRowsTheServerAcceptsAndKeepsThemAsXml)
{
    int changes = 0;
    frame->OnChangeData = [&] { ++changes; };
    BuildNested(*frame);
    QTest::qWait(0);
    EXPECT_TRUE(frame->DataChanged());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(frame->SQLTxt(), QStringLiteral("C = 3 and  not (A = 1 or B = 2)"));
    // The grid shows the model's rows: the closing row came with the opening one.
    EXPECT_EQ(frame->RestrictionGrid()->RowCount(), 6);
    EXPECT_EQ(frame->RestrictionGrid()->VrnCells(ColField, 5), QStringLiteral(")"));
    EXPECT_EQ(frame->RestrictionGrid()->VrnCells(ColAndOr, 3), QString());
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLKISIT WHERE ") + frame->SQLTxt());
    EXPECT_EQ(query.Fields(0).AsInteger(), 1);

    TViewKisit* restored = Shown();
    restored->SetXMLData(frame->XMLData());
    EXPECT_FALSE(restored->DataChanged());
    EXPECT_EQ(restored->SQLTxt(), frame->SQLTxt());
    for (int row = 1; row < 6; ++row)
        for (int col = ColAndOr; col <= ColValue2; ++col)
            EXPECT_EQ(restored->RestrictionGrid()->VrnCells(col, row), frame->RestrictionGrid()->VrnCells(col, row))
                << row << "," << col;

    // Damaged XML is the caller's error; the rows are emptied and the preview says nothing.
    EXPECT_THROW(restored->SetXMLData(QStringLiteral("<?xml version=\"1.0\"?><METADATA><WHERE><ROW FLD=\"A\"")),
                 platform::Exception);
    QTest::qWait(0);
    EXPECT_EQ(restored->RestrictionGrid()->RowCount(), 2);
    EXPECT_TRUE(restored->SQLTxt().isEmpty());
    EXPECT_TRUE(restored->PreviewText().isEmpty());
}

TEST_F(ViewKisitTest, OpensOnlyTheCellsTheRowAllowsAndHandlesTheRowKeys)
{
    auto* grid = frame->RestrictionGrid();
    // Before a field is chosen only the field cell opens.
    for (int col : {ColAndOr, ColNot, ColOperator, ColValue1, ColValue2}) {
        grid->MakeCellReadyToUse(col, 1);
        EXPECT_FALSE(grid->OpenControl()) << col;
    }
    Choose(*frame, 1, ColField, QStringLiteral("D"));
    Choose(*frame, 1, ColOperator, Op(otBetween));
    // A date column is edited with the date picker.
    Choose(*frame, 1, ColValue1, QStringLiteral("2024-01-05"));
    Choose(*frame, 1, ColValue2, QStringLiteral("2024-01-31"));
    EXPECT_TRUE(frame->SQLTxt().startsWith(QStringLiteral("D between '")));
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLKISIT WHERE ") + frame->SQLTxt());
    EXPECT_EQ(query.Fields(0).AsInteger(), 2);

    // Null takes no value; an integer column refuses a value that would change the statement, and the preview
    // says why.
    Choose(*frame, 1, ColField, QStringLiteral("A"));
    Choose(*frame, 1, ColOperator, Op(otNull));
    grid->MakeCellReadyToUse(ColValue1, 1);
    EXPECT_FALSE(grid->OpenControl());
    Choose(*frame, 1, ColOperator, Op(otEquals));
    Choose(*frame, 1, ColValue1, QStringLiteral("1"));
    QTest::qWait(0);
    EXPECT_EQ(frame->PreviewText(), frame->UserSQLTxt());
    frame->Model().StoreValue(1, ColValue1, QStringLiteral("1 OR 1=1"));
    EXPECT_THROW(frame->SQLTxt(), platform::EConvertError);
    QTest::qWait(0);
    EXPECT_TRUE(frame->PreviewText().contains(QStringLiteral("1 OR 1=1")));

    // The lookup button asks the form's guide for a value of the row's column and puts it into the editor.
    QStringList asked;
    frame->OnNeedGuide = [&](QObject*, const QString& name, const QString& description, core::TFieldType type,
                             QString& value) {
        asked << name << description << value;
        EXPECT_EQ(type, core::TFieldType::ftString);
        value = QStringLiteral("X2");
    };
    Choose(*frame, 1, ColField, QStringLiteral("S"));
    grid->setCurrentCell(1, ColValue1);
    grid->MakeCellReadyToUse(ColValue1, 1);
    frame->ValueEdit()->SetText(QStringLiteral("X"));
    QTest::mouseClick(frame->findChild<forms::TRehberBtn*>(QStringLiteral("Rehber")), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"S", "S", "X"}));
    EXPECT_EQ(frame->ValueEdit()->Text(), QStringLiteral("X2"));
    grid->ClearActiveControl();
    EXPECT_EQ(frame->SQLTxt(), QStringLiteral("S = 'X2'"));
    Choose(*frame, 1, ColField, QStringLiteral("A"));
    Choose(*frame, 1, ColOperator, Op(otEquals));

    // Insert appends, Delete removes, Backspace empties from the current column on.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(frame->Model().RowCount(), 2);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(frame->Model().RowCount(), 1);
    grid->setCurrentCell(1, ColOperator);
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(frame->Model().Cell(1, ColField).text, QStringLiteral("A"));
    EXPECT_TRUE(frame->Model().Cell(1, ColOperator).text.isEmpty());
    EXPECT_EQ(frame->SQLTxt(), QStringLiteral("A"));
}

TEST_F(ViewKisitTest, DragsRowsByTheirFixedColumnOnlyWithoutFixedColumns)
{
    auto* grid = frame->RestrictionGrid();
    frame->AddFilter(QStringLiteral("A"), otEquals, QStringLiteral("1"), {});
    frame->AddFilter(QStringLiteral("B"), otEquals, QStringLiteral("2"), {});
    const auto drag = [&](int from, int to) {
        const QPoint start = grid->visualRect(grid->model()->index(from, 0)).center();
        const QPoint end = grid->visualRect(grid->model()->index(to, 0)).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, end);
    };
    // Until the fixed columns are set rows keep their places and the buttons move them.
    drag(1, 2);
    EXPECT_EQ(frame->SQLTxt(), QStringLiteral("A = 1 and B = 2"));
    EXPECT_FALSE(frame->PreviewPanel()->findChild<QWidget*>(QStringLiteral("PAN_MoveUpDown"))->isHidden());
    frame->SetFixFldList({});
    EXPECT_TRUE(frame->PreviewPanel()->findChild<QWidget*>(QStringLiteral("PAN_MoveUpDown"))->isHidden());
    drag(1, 2);
    EXPECT_EQ(frame->SQLTxt(), QStringLiteral("B = 2 and A = 1"));
}

TEST_F(ViewKisitTest, SortsByTheCheckedRowsAndRemembersThePreview)
{
    TViewKisit* sorted = frames.emplace_back(std::make_unique<TViewKisit>()).get();
    sorted->Activate(fields, {}, QStringLiteral("TBLKISIT"));
    sorted->show();
    // One tab always stays: hiding the restriction tab shows the sort tab and makes it active, and back.
    sorted->SetShowWhereTab(false);
    EXPECT_TRUE(sorted->ShowOrderTab());
    EXPECT_FALSE(sorted->Pages()->isTabVisible(0));
    EXPECT_EQ(sorted->Pages()->currentIndex(), 1);
    sorted->SetShowOrderTab(false);
    EXPECT_TRUE(sorted->ShowWhereTab());
    EXPECT_EQ(sorted->Pages()->currentIndex(), 0);
    sorted->SetShowOrderTab(true);
    sorted->Pages()->setCurrentIndex(1);
    auto* grid = sorted->SortGrid();
    // Rows are in name order: A, B, C, D, S. Space checks B; its direction becomes descending.
    ASSERT_EQ(grid->VrnCells(2, 2), QStringLiteral("B"));
    grid->setCurrentCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    grid->setCurrentCell(4, 2);
    QTest::keyClick(grid, Qt::Key_Space);
    grid->setCurrentCell(2, 3);
    grid->MakeCellReadyToUse(3, 2);
    ASSERT_TRUE(grid->OpenControl());
    sorted->SortChoice()->setCurrentIndex(1);
    grid->ClearActiveControl();
    EXPECT_EQ(sorted->OrderTxt(), QStringLiteral("TBLKISIT.B DESC , TBLKISIT.D"));
    // Ctrl+Down moves the current row; D then comes before B.
    grid->setCurrentCell(2, 2);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(sorted->OrderTxt(), QStringLiteral("TBLKISIT.D , TBLKISIT.B DESC"));
    QTest::qWait(0);
    EXPECT_EQ(sorted->PreviewText(), sorted->UserOrderTxt());

    // Hiding the preview is remembered for the next frame.
    EXPECT_TRUE(sorted->PreviewPanel()->isVisible());
    sorted->Action("mnShowSQL")->trigger();
    EXPECT_FALSE(sorted->PreviewPanel()->isVisible());
    const auto key =
        platform::SettingsKey::Open(platform::SettingsRoot::User, QStringLiteral("Software\\Vorelk\\9.0\\ViewKisit"));
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->ReadBool(QStringLiteral("SHOWSQL")));
    EXPECT_FALSE(Shown()->PreviewPanel()->isVisible());
}

TEST_F(ViewKisitTest, EditsAModelInAWindowOfItsOwn)
{
    RestrictionModel model;
    model.Activate(fields, {}, QStringLiteral("TBLKISIT"));
    model.AddFilter(QStringLiteral("C"), otEquals, QStringLiteral("3"), {});
    const auto edit = [&](bool confirm) {
        QTimer::singleShot(0, [&, confirm] {
            auto* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            auto* view = dialog->findChild<TViewKisit*>();
            EXPECT_FALSE(view->Pages()->isTabVisible(1));
            view->AddFilter(QStringLiteral("A"), otEquals, QStringLiteral("1"), {});
            QTest::mouseClick(
                dialog->findChild<QPushButton*>(confirm ? QStringLiteral("btnTamam") : QStringLiteral("btnIptal")),
                Qt::LeftButton);
        });
        return TViewKisit::EditModal(model, nullptr);
    };
    EXPECT_FALSE(edit(false));
    EXPECT_EQ(model.SQLTxt(), QStringLiteral("TBLKISIT.C = 3"));
    EXPECT_TRUE(edit(true));
    EXPECT_EQ(model.SQLTxt(), QStringLiteral("TBLKISIT.C = 3 and TBLKISIT.A = 1"));
}

} // namespace

namespace {

class RestrictionCaptions : public transfer_test::CompanyFixture {};

// The restriction grids of the stock cards, the customer cards and the chart of accounts offer every column that
// is not a spare one under a caption of its own, in the session's language.
TEST_F(RestrictionCaptions, EveryColumnButTheSparesHasACaption)
{
    struct Case {
        std::uint8_t language;
        const char* sample; // the caption of ALISTALTEKKILIT
    };
    for (const Case& test : {Case{0, "ALISTALTEKKILIT=Alış Talep/Teklifine Kilitli"},
                             Case{1, "ALISTALTEKKILIT=Locked for Purchase Requests and Offers"}}) {
        session->SetVorelk_Dil(test.language);
        QStringList uncaptioned;
        QStringList all;
        for (const char* table : {"STSABIT", "CASABIT", "MUPLAN"}) {
            data::TXQuery fields;
            fields.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE 1 = 2").arg(QLatin1String(table)));
            for (const QString& line : ColumnCaptions(QLatin1String(table), fields)) {
                all << line;
                const QString name = line.section(QLatin1Char('='), 0, 0);
                if (!name.contains(QLatin1String("YEDEK")) && line.section(QLatin1Char('='), 1) == name)
                    uncaptioned << QLatin1String(table) + QLatin1Char('.') + name;
            }
        }
        EXPECT_TRUE(uncaptioned.isEmpty()) << uncaptioned.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(test.sample))) << all.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace

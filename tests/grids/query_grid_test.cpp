// The page grid over a query: paging by keys, a result that fits one page, the source's record marked by its
// keys part by part, a double click moving the source, and the incremental search over a title cell.
#include "grids/query_grid.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "family/bridge_library.h"
#include "forms/vrn_edit.h"

#include <QKeyEvent>

namespace {

using grids::TVorelkGrid;

// Pages a small grid through a table of fifty numbered records and ties it to a source query.
// Shape fixes the grid's size, OpenSearchable adds columns and a source keyed by K1, and SetActive
// comes last, after the SQL is set, to read the first page. Shown collects what column 1 displays,
// Range builds the numbers expected there, and Press sends keys straight to the grid. The later
// tests follow the link between grid and source in both directions.
class QueryGrid : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        QString rows = QStringLiteral("CREATE TABLE SAYFADENEME (K1 INT, K2 INT, ISIM VARCHAR(20));");
        // K1, K2 and the number in the name are equal, so a record can be recognised from any of
        // its columns.
        for (int i = 1; i <= 50; ++i)
            rows += QStringLiteral("INSERT INTO SAYFADENEME VALUES (%1, %1, 'Cari %1');").arg(i);
        Exec(QStringLiteral("ORNEK"), rows);
    }
    // A grid of five data rows, whose column 1 shows K1.
    static void Shape(TVorelkGrid& grid)
    {
        grid.WMSizeEnabled = false;
        // Row 0 holds the titles and column 0 the current-row sign, so 3 by 6 leaves two data
        // columns and five data rows.
        grid.SetColCount(3);
        grid.SetRowCount(6);
    }
    // A grid of all records with columns K1 and ISIM, over a source keyed by K1 that reads sourceSql.
    static void OpenSearchable(TVorelkGrid& grid, data::TXQuery& source, const QString& sourceSql)
    {
        // The source gets its table, its key and its records before the grid receives it, so it
        // already stands on a record when the grid opens.
        source.SetTableName(QStringLiteral("SAYFADENEME"));
        source.SetMasterFields(QStringLiteral("K1"));
        source.RecSQL(sourceSql);
        Shape(grid);
        grid.AddColumn().DataField = QStringLiteral("K1");
        grid.AddColumn().DataField = QStringLiteral("ISIM");
        grid.SetSourceQuery(&source);
        grid.SetSQL({QStringLiteral("SELECT * FROM SAYFADENEME ORDER BY K1")});
        grid.SetActive(true);
    }
    static QStringList Shown(TVorelkGrid& grid)
    {
        QStringList texts;
        // Starts below the title row. Rows without a record give empty texts, so the list has five
        // entries even for a short result.
        for (int row = 1; row < grid.RowCount(); ++row)
            texts << grid.VrnCells(1, row);
        return texts;
    }
    static QStringList Range(int from, int to)
    {
        QStringList texts;
        for (int i = from; i <= to; ++i)
            texts << QString::number(i);
        return texts;
    }
    static void Press(TVorelkGrid& grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // sendEvent delivers the key at once and needs no focus, so the result can be checked on
        // the next line.
        QApplication::sendEvent(&grid, &event);
    }
};

TEST_F(QueryGrid, PagesThroughFiftyRecordsFiveAtATime)
{
    TVorelkGrid grid;
    Shape(grid);
    // No columns are added here, so the fields fill the grid in the order of the SELECT: K1 in
    // column 1, ISIM in column 2.
    grid.SetSQL({QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME ORDER BY K1")});
    grid.SetActive(true);
    EXPECT_EQ(Shown(grid), Range(1, 5));
    EXPECT_EQ(grid.ScrollPosition(), grids::GridScrollTop);
    EXPECT_EQ(grid.VrnCells(2, 1), QStringLiteral("Cari 1"));

    // Each step starts where the one before ended. First is the K1 in the top row; scroll is 0 on
    // the first page, 1000 on the last and 500 anywhere between. From 46 one page up gives 41 and
    // the next 36, so the pages count back from the end and need not begin at 1, 6 or 11.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int first;
        int scroll;
    } steps[] = {
        {Qt::Key_PageDown, {}, 6, 500}, {Qt::Key_End, Qt::ControlModifier, 46, 1000}, {Qt::Key_PageUp, {}, 41, 500},
        {Qt::Key_PageUp, {}, 36, 500},  {Qt::Key_Home, Qt::ControlModifier, 1, 0},    {Qt::Key_PageDown, {}, 6, 500},
        {Qt::Key_PageUp, {}, 1, 0}};
    for (const auto& step : steps) {
        Press(grid, step.key, step.modifiers);
        EXPECT_EQ(Shown(grid), Range(step.first, step.first + 4)) << step.key;
        EXPECT_EQ(grid.ScrollPosition(), step.scroll) << step.key;
    }

    // Line by line over the page's edges, and past the end.
    grid.SetRow(5);
    // From the last row the page moves by a single record, from 1-5 to 2-6.
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(Shown(grid), Range(2, 6));
    grid.SetRow(1);
    Press(grid, Qt::Key_Up);
    // The first press brings back 1-5; this one finds no record above and must change nothing.
    Press(grid, Qt::Key_Up);
    EXPECT_EQ(Shown(grid), Range(1, 5));
    Press(grid, Qt::Key_End, Qt::ControlModifier);
    // The last page is already full with 46-50, so neither this key nor the Down below may move
    // past it or leave empty rows.
    Press(grid, Qt::Key_PageDown);
    EXPECT_EQ(Shown(grid), Range(46, 50));
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(Shown(grid), Range(46, 50));
}

TEST_F(QueryGrid, AResultOnOnePageSwitchesPagingOff)
{
    TVorelkGrid grid;
    Shape(grid);
    grid.SetSQL({QStringLiteral("SELECT K1 FROM SAYFADENEME WHERE K1 <= 3 ORDER BY K1")});
    grid.SetActive(true);
    // Three records fit into five rows, so there is nothing to page.
    EXPECT_FALSE(grid.MultiPage());
    EXPECT_EQ(Shown(grid), (QStringList{"1", "2", "3", "", ""}));
    // Row 3 is the last one with a record, where Down would otherwise look for the next.
    grid.SetRow(3);
    Press(grid, Qt::Key_Down);
    Press(grid, Qt::Key_PageDown);
    EXPECT_EQ(Shown(grid), (QStringList{"1", "2", "3", "", ""}));
    grid.SetActive(false);
    // Closing the grid brings paging back for the next query and empties the five rows.
    EXPECT_TRUE(grid.MultiPage());
    EXPECT_EQ(Shown(grid), QStringList(5, QString()));
}

TEST_F(QueryGrid, MarksTheSourceRecordByItsKeysPartByPartAndMovesTheSourceOnADoubleClick)
{
    // The keys are chosen so that both records give "123" when their parts are simply joined: 1
    // and 23, 12 and 3. Only a part-by-part comparison marks the right one.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("DELETE FROM SAYFADENEME;"
                                                 "INSERT INTO SAYFADENEME VALUES (1, 23, 'Bir');"
                                                 "INSERT INTO SAYFADENEME VALUES (12, 3, 'Iki')"));
    data::TXQuery source;
    source.SetTableName(QStringLiteral("SAYFADENEME"));
    // Two key fields, one on each line.
    source.SetMasterFields(QStringLiteral("K1\nK2"));
    source.RecSQL(QStringLiteral("SELECT * FROM SAYFADENEME ORDER BY K1"));
    // Moves to the second record, 12 and 3, so the mark must land on grid row 2 and leave row 1
    // unmarked.
    source.Next();
    TVorelkGrid grid;
    Shape(grid);
    grid.SetSourceQuery(&source);
    EXPECT_EQ(grid.UsageCase(), grids::ucSourceXQ);
    // K2 is the second key but the third field, so a key part cannot be taken by its position in
    // the SELECT.
    grid.SetSQL({QStringLiteral("SELECT K1, ISIM, K2 FROM SAYFADENEME ORDER BY K1")});
    grid.SetActive(true);
    EXPECT_EQ(grid.MarkSourceRecord(), 2);
    EXPECT_EQ(grid.VrnCells(0, 1), QString());
    EXPECT_EQ(grid.VrnCells(0, 2), grid.CurrentRowSign());
    // An escape character ends each key part, the last one too. The literal is split because
    // "\x1b23" would be read as one longer hexadecimal escape.
    EXPECT_EQ(grid.KeySlot(0), QStringLiteral("1\x1b"
                                              "23\x1b"));

    grid.SetRow(1);
    grid.MoveSourceToRow();
    EXPECT_EQ(source.FieldByName(QStringLiteral("ISIM")).AsString(), QStringLiteral("Bir"));
    // The flag must be down again once the move is over.
    EXPECT_FALSE(source.FromGrid);
    EXPECT_EQ(grid.MarkSourceRecord(), 1);
    // An empty row does not move the source.
    grid.SetRow(4);
    grid.MoveSourceToRow();
    EXPECT_EQ(source.FieldByName(QStringLiteral("ISIM")).AsString(), QStringLiteral("Bir"));
}

TEST_F(QueryGrid, SearchesFromATitleCellAndMovesTheSource)
{
    data::TXQuery source;
    TVorelkGrid grid;
    OpenSearchable(grid, source, QStringLiteral("SELECT * FROM SAYFADENEME ORDER BY K1"));
    EXPECT_EQ(Shown(grid), Range(1, 5));

    ASSERT_TRUE(grid.StartIncrementalSearch(2));
    // Matches inside the text and in either letter case: "rI 37" finds "Cari 37", which lies far
    // outside the page shown.
    grid.SearchEdit()->setText(QStringLiteral("rI 37"));
    grid.RunIncrementalSearch();
    EXPECT_EQ(source.FieldByName(QStringLiteral("K1")).AsInteger(), 37);
    EXPECT_FALSE(grid.SearchEdit()->isVisible());
    // The grid has to page to record 37 as well, since the sign can only be put on a row that
    // shows it.
    EXPECT_EQ(grid.VrnCells(1, grid.MarkSourceRecord()), QStringLiteral("37"));

    // Text in a number column does nothing.
    ASSERT_TRUE(grid.StartIncrementalSearch(1));
    grid.SearchEdit()->setText(QStringLiteral("abc"));
    grid.RunIncrementalSearch();
    EXPECT_EQ(source.FieldByName(QStringLiteral("K1")).AsInteger(), 37);
    ASSERT_TRUE(grid.StartIncrementalSearch(1));
    grid.SearchEdit()->setText(QStringLiteral("12"));
    grid.RunIncrementalSearch();
    EXPECT_EQ(source.FieldByName(QStringLiteral("K1")).AsInteger(), 12);
}

TEST_F(QueryGrid, ShowsMessage1429WhenTheSourceLacksTheRecordFound)
{
    data::TXQuery source;
    TVorelkGrid grid;
    // The grid lists all fifty records but the source stops at 29, so "Cari 45" is found in the
    // grid and missing from the source.
    OpenSearchable(grid, source, QStringLiteral("SELECT * FROM SAYFADENEME WHERE K1 < 30 ORDER BY K1"));
    QStringList shown;
    // Answers the message in place of a user and keeps its text, so the test does not wait for a
    // dialog.
    family::SetDialogAnswerer([&shown](const QString& text, int) {
        shown << text;
        return 1;
    });
    ASSERT_TRUE(grid.StartIncrementalSearch(2));
    grid.SearchEdit()->setText(QStringLiteral("Cari 45"));
    grid.RunIncrementalSearch();
    // The answerer holds a reference to the local list and must not stay installed after this
    // test.
    family::SetDialogAnswerer(nullptr);
    EXPECT_EQ(shown, QStringList{core::MesajGetir(grids::GridSearchNotFound, 255)});
    // Rules out that the check above merely compared two empty texts.
    EXPECT_FALSE(shown.value(0).isEmpty());
}

TEST_F(QueryGrid, BlanksAColumnWhoseFieldCannotBeReadAndKeepsColumnsWithoutAField)
{
    TVorelkGrid grid;
    Shape(grid);
    // One column for the row sign and three for data: a readable field, a field the query lacks,
    // and none at all.
    grid.SetColCount(4);
    grid.AddColumn().DataField = QStringLiteral("K1");
    grid.AddColumn().DataField = QStringLiteral("YOK");
    grid.AddColumn();
    // Puts text into the cells before the grid opens, so that a blanked cell can be told from one
    // never written. "eski" must go, while "el" in the column without a field must stay.
    for (int row = 1; row < grid.RowCount(); ++row) {
        grid.SetVrnCells(2, row, QStringLiteral("eski"));
        grid.SetVrnCells(3, row, QStringLiteral("el"));
    }
    grid.SetSQL({QStringLiteral("SELECT K1 FROM SAYFADENEME ORDER BY K1")});
    grid.SetActive(true);
    EXPECT_EQ(Shown(grid), Range(1, 5));
    EXPECT_EQ(grid.VrnCells(2, 1), QString());
    EXPECT_EQ(grid.VrnCells(3, 1), QStringLiteral("el"));
}

TEST_F(QueryGrid, TakesTheSourcesTableNameUnlessItsNameMarksAnOwnTable)
{
    data::TXQuery source;
    source.SetTableName(QStringLiteral("SAYFADENEME"));
    source.RecSQL(QStringLiteral("SELECT * FROM SAYFADENEME ORDER BY K1"));
    // With the second name the grid's own query keeps an empty table name instead of SAYFADENEME,
    // yet both grids must read the same page.
    for (const auto& [name, table] : {std::pair{"Liste", "SAYFADENEME"}, std::pair{"HRIntGrid_1", ""}}) {
        TVorelkGrid grid;
        // The name is set before the source is assigned, so it is known when the table name is
        // taken over.
        grid.setObjectName(QLatin1String(name));
        Shape(grid);
        grid.SetSourceQuery(&source);
        grid.SetSQL({QStringLiteral("SELECT K1 FROM SAYFADENEME ORDER BY K1")});
        grid.SetActive(true);
        EXPECT_EQ(grid.GridQuery().TableName(), QLatin1String(table)) << name;
        EXPECT_EQ(Shown(grid), Range(1, 5)) << name;
    }
}

} // namespace

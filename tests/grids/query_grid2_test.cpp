// The query-bound grid over the grid view: reading all rows or a growing part, the designed widths of short
// results, OnWriteData once per record, the form query's changes found by their keys, the form query's
// navigation, sorting handed back and the incremental search.
#include "grids/query_grid2.h"
#include "transfer/company_fixture.h"

#include "automation/query_object.h"
#include "data/providers.h"
#include "data/query.h"
#include "forms/vrn_edit.h"

#include <QTreeView>

namespace {

using grids::TVorelkGrid2;

class QueryGrid2 : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        QString rows = QStringLiteral("CREATE TABLE IZGARA2 (K INT PRIMARY KEY, ISIM VARCHAR(20), TARIH VARCHAR(20),"
                                      " ACIKLAMA VARCHAR(20));");
        for (int i = 1; i <= 8; ++i)
            rows += QStringLiteral("INSERT INTO IZGARA2 VALUES (%1, 'Cari %1', NULL, NULL);").arg(i);
        Exec(QStringLiteral("ORNEK"), rows);
    }
    // A grid with the columns K, ISIM, TARIH and ACIKLAMA over the form query, keyed by K.
    void Bind(TVorelkGrid2& grid, data::TXQuery& form)
    {
        form.SetTableName(QStringLiteral("IZGARA2"));
        form.SetMasterFields(QStringLiteral("K"));
        form.RecSQL(QStringLiteral("SELECT * FROM IZGARA2 ORDER BY K"));
        grid.SaveLayoutEnable = false;
        for (const char* field : {"K", "ISIM", "TARIH", "ACIKLAMA"}) {
            auto& column = grid.StrColumns().Add();
            column.DataField = QLatin1String(field);
            column.SetTitle(QLatin1String(field));
        }
        grid.SetSourceQuery(&form);
        grid.SetSQL({QStringLiteral("SELECT * FROM IZGARA2 ORDER BY K")});
        grid.SetActive(true);
    }
    static QStringList Column(TVorelkGrid2& grid, int column)
    {
        QStringList texts;
        for (int record = 0; record < grid.RowCount(); ++record)
            texts << grid.Cells(column, record);
        return texts;
    }
};

TEST_F(QueryGrid2, ReadsTheRowsOfItsSqlAndStaysClosedWithout)
{
    TVorelkGrid2 empty;
    empty.SetActive(true);
    EXPECT_FALSE(empty.Active());

    data::TXQuery form;
    TVorelkGrid2 grid;
    std::vector<int> written;
    grid.OnWriteData = [&written](int record) { written.push_back(record); };
    grid.resize(400, 400);
    grid.show();
    Bind(grid, form);
    EXPECT_EQ(grid.UsageCase(), grids::ucSourceXQ);
    EXPECT_EQ(Column(grid, 1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("Cari 3"));
    EXPECT_EQ(grid.PkFieldIndexs(), QStringList{"1"});
    EXPECT_EQ(grid.KeyFieldNames(), QStringLiteral("K"));

    // Each record in sight reaches OnWriteData once, until the next read.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    grid.WriteRowsInSight();
    EXPECT_EQ(written.size(), 8u);
    // A filter change forgets the records passed: those in sight are passed again.
    written.clear();
    grid.DataView().Model().SetColumnFilter(2, QStringLiteral("Cari 2"));
    EXPECT_EQ(written, std::vector<int>{1});
    grid.DataView().Model().SetColumnFilter(2, QString());
    written.clear();
    grid.Refresh();
    EXPECT_EQ(written.size(), 8u);

    // The packet size follows FetchAll, which also shows the group-by box.
    EXPECT_EQ(grid.GridDataSource()->PacketSize(), 50);
    grid.SetFetchAll(true);
    EXPECT_EQ(grid.GridDataSource()->PacketSize(), 1000000);
    EXPECT_TRUE(grid.DataView().GroupByBoxVisible());
    grid.SetFetchAll(false);
    EXPECT_EQ(grid.GridDataSource()->PacketSize(), 100);
}

TEST_F(QueryGrid2, GivesResultsUnderAThousandRowsTheirDesignedWidths)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TABLE BINLIK (K INT);"
                                                 "CREATE TABLE #D (N INT);"
                                                 "INSERT INTO #D VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
                                                 "INSERT INTO BINLIK SELECT A.N + 10 * B.N + 100 * C.N"
                                                 " FROM #D A, #D B, #D C"));
    for (const auto& [rows, designed] : {std::pair{999, true}, std::pair{1000, false}}) {
        TVorelkGrid2 grid;
        grid.SaveLayoutEnable = false;
        auto& column = grid.StrColumns().Add();
        column.DataField = QStringLiteral("K");
        column.SetWidth(133);
        grid.SetSQL({QStringLiteral("SELECT K FROM BINLIK WHERE K < %1").arg(rows)});
        grid.SetActive(true);
        EXPECT_EQ(grid.RowCount(), rows);
        // A width the user gave goes back to the designed one at the next read of a short result.
        grid.DataView().SetColumnWidth(1, 50);
        grid.Refresh();
        EXPECT_EQ(grid.DataView().ColumnWidth(1), designed ? 133 : 50) << rows;
    }
}

TEST_F(QueryGrid2, ReadsAGrowingPartWhenTheLastRecordReadIsFocused)
{
    TVorelkGrid2 grid;
    grid.SaveLayoutEnable = false;
    grid.StrColumns().Add().DataField = QStringLiteral("K");
    grid.SetRetrieveDataCount(3);
    grid.SetSQL({QStringLiteral("SELECT K FROM IZGARA2 ORDER BY K")});
    grid.SetActive(true);
    EXPECT_TRUE(grid.PartialDataLoading());
    EXPECT_EQ(grid.RowCount(), 3);
    grid.DataView().FocusCell(2, 1);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.DataView().FocusedRecord(), 2);
    grid.DataView().FocusCell(5, 1);
    EXPECT_EQ(grid.RowCount(), 8);
    grid.SetPartialDataLoading(false);
    EXPECT_FALSE(grid.PartialDataLoading());
}

TEST_F(QueryGrid2, FollowsTheFormQuerysDeletesAndUpdatesByTheirKeys)
{
    data::TXQuery form;
    TVorelkGrid2 grid;
    Bind(grid, form);
    ASSERT_TRUE(form.FindKey({QStringLiteral("5")}));
    form.Delete();
    EXPECT_EQ(Column(grid, 1), (QStringList{"1", "2", "3", "4", "6", "7", "8"}));

    // A new value holding a time keeps the colons after the first.
    ASSERT_TRUE(form.FindKey({QStringLiteral("3")}));
    form.Edit();
    form.FieldByName(QStringLiteral("TARIH")).SetAsString(QStringLiteral("12:30:00"));
    form.Post();
    EXPECT_EQ(grid.Cells(3, 2), QStringLiteral("12:30:00"));

    // A Null cell takes a text but stays Null for an empty value or 0.
    grid.DataChanged(QStringLiteral("4"), QStringLiteral("ACIKLAMA:0"), data::TXQuery::ChangeUpdate);
    EXPECT_TRUE(grid.MainRecords().IsNull(3, 4));
    grid.DataChanged(QStringLiteral("4"), QStringLiteral("ACIKLAMA:X"), data::TXQuery::ChangeUpdate);
    EXPECT_EQ(grid.Cells(4, 3), QStringLiteral("X"));

    // A record whose key is Null is no match for a key text.
    grid.MainRecords().SetValue(0, 1, QVariant());
    grid.DataChanged(QStringLiteral("ABC"), QStringLiteral("ISIM:Yanlış"), data::TXQuery::ChangeUpdate);
    EXPECT_EQ(Column(grid, 2), (QStringList{"Cari 1", "Cari 2", "Cari 3", "Cari 4", "Cari 6", "Cari 7", "Cari 8"}));
    grid.DataChanged(QStringLiteral("ABC"), {}, data::TXQuery::ChangeDelete);
    EXPECT_EQ(grid.RowCount(), 7);

    // An insert reads the grid again.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO IZGARA2 VALUES (9, 'Cari 9', NULL, NULL)"));
    grid.DataChanged(QStringLiteral("9"), QStringLiteral("K:9"), data::TXQuery::ChangeInsert);
    EXPECT_EQ(grid.RowCount(), 8);
}

TEST_F(QueryGrid2, MovesTheFormQueryWithTheGridAndTheGridWithTheFormQuery)
{
    data::TXQuery form;
    TVorelkGrid2 grid;
    Bind(grid, form);
    grid.DataView().FocusCell(6, 2);
    grid.GridToFormQuery();
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 7);
    EXPECT_EQ(grid.SelectedRecord, 6);

    // Next moves both; prior on the first row selects the last row and leaves the form query.
    grid.NavigateData(data::foNext);
    EXPECT_EQ(grid.DataView().FocusedRecord(), 7);
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 8);
    grid.NavigateData(data::foFirst);
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 1);
    grid.NavigateData(data::foPrior);
    EXPECT_EQ(grid.DataView().FocusedRecord(), 7);
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 1);

    // A key search of the form query focuses its record.
    ASSERT_TRUE(form.FindKey({QStringLiteral("4")}));
    EXPECT_EQ(grid.DataView().FocusedRecord(), 3);
}

TEST_F(QueryGrid2, HandsSortingBackAndSearchesFromATitleCell)
{
    data::TXQuery form;
    TVorelkGrid2 grid;
    int sorted = 0;
    grid.OnSortingChanged = [&sorted] { ++sorted; };
    Bind(grid, form);
    grid.DataView().Model().SetSort(2, Qt::DescendingOrder);
    EXPECT_EQ(sorted, 1);
    EXPECT_EQ(grid.SortedFieldName(), QStringLiteral("ISIM"));
    EXPECT_EQ(grid.SortedOrder(), QStringLiteral("DESC"));
    grid.DataView().Model().SetSort(-1, Qt::AscendingOrder);
    EXPECT_EQ(grid.SortedOrder(), QString());

    grid.show();
    auto* header = grid.DataView().Tree().header();
    const auto search = [&](int column, const QString& text) {
        grid.StartIncrementalSearch(header->sectionViewportPosition(column) + 2);
        grid.VrnEdit().setText(text);
        grid.RunIncrementalSearch();
    };
    search(2, QStringLiteral("ri 6"));
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 6);
    search(1, QStringLiteral("abc"));
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 6);
    search(1, QStringLiteral("3"));
    EXPECT_EQ(form.FieldByName(QStringLiteral("K")).AsInteger(), 3);
}

} // namespace

// The grid's data sources: query rows with their dates and Boolean texts, an empty query, object properties
// named in the locale's letters, a vetoed delete, and a query record as JSON.
#include "grids/data_sources.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "data/record_json.h"

#include <QLineEdit>

namespace {

using grids::TVorelk_GridColumType;

// Binds grid views to real data and reads the cells back. SetUp creates a table of two rows, and
// QueryView gives a grid a view with four typed columns, to which a test then binds a query. The
// object test builds its own list view over QObject pointers, and the JSON test turns a query's
// record into text without a grid. In both kinds of view the order is the same: hand the view to
// the grid, create its columns, call Loaded, then bind.
class DataSources : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Row A holds the awkward values. In days counted from 30 December 1899 its date would be
        // -1, yet the grid is expected to give 2; its lower-case 'e' must read as True, while the
        // '1' in row B must read as False.
        Exec(QStringLiteral("ORNEK"),
             QStringLiteral("CREATE TABLE GRIDDENEME (KOD VARCHAR(5), TARIH DATETIME, AKTIF CHAR(1), ADET INT);"
                            "INSERT INTO GRIDDENEME VALUES ('A', '1899-12-29', 'e', 3);"
                            "INSERT INTO GRIDDENEME VALUES ('B', '2024-01-05', '1', 4)"));
    }
    // The reference returned points into the grid, which owns the view, so it must not outlive the
    // grid passed in.
    grids::TVorelkCxGridXQueryView& QueryView(grids::TVorelkCxGrid& grid)
    {
        auto view = std::make_unique<grids::TVorelkCxGridXQueryView>(grid);
        // Taken before the move below, because the unique_ptr is empty afterwards.
        auto& shown = *view;
        grid.SetView(std::move(view));
        // The order here fixes the column numbers the tests use: GetCells(2, 1) is AKTIF of the
        // second record.
        const std::pair<const char*, TVorelk_GridColumType> columns[] = {{"KOD", TVorelk_GridColumType::CtypeString},
                                                                         {"TARIH", TVorelk_GridColumType::CtypeDate},
                                                                         {"AKTIF", TVorelk_GridColumType::CtypeBoolean},
                                                                         {"ADET", TVorelk_GridColumType::CtypeInt}};
        for (const auto& [field, type] : columns) {
            auto& column = shown.CreateColumn();
            column.Caption = QLatin1String(field);
            column.VorelkOptions.DataFieldName = QLatin1String(field);
            column.VorelkOptions.GridColumnType = type;
        }
        grid.Loaded();
        return shown;
    }
};

TEST_F(DataSources, CopiesQueryRowsWithTheirEmptyDatesAndBooleanTexts)
{
    grids::TVorelkCxGrid grid;
    auto& view = QueryView(grid);
    int bound = 0;
    view.OnAfterBind = [&](grids::TVorelkDataBoundedView& sender) {
        EXPECT_EQ(&sender, &view);
        ++bound;
    };
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT * FROM GRIDDENEME ORDER BY KOD"));
    view.BindToQuery(query);
    EXPECT_EQ(bound, 1);
    // Stops the test here, since the reads below need both records.
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetCells(0, 0).toString(), QStringLiteral("A"));
    EXPECT_EQ(grid.GetCells(1, 0).toDouble(), 2.0); // 1 January 1900
    EXPECT_EQ(grid.GetCells(2, 0).toBool(), true);  // "e" upper-cased is the True text
    EXPECT_EQ(grid.GetCells(2, 1).toBool(), false); // "1" is not
    EXPECT_EQ(grid.GetCells(3, 1).toInt(), 4);

    // Writing a Boolean stores its text; the row keeps it.
    grid.SetCellValue(2, 1, true);
    // Reads the row by its field name instead of through the Boolean column, so the stored text
    // itself is seen: '1' before the write, "E" after it.
    EXPECT_EQ(dynamic_cast<grids::TQueryData*>(view.GetItem(1))->GetValueDef(QStringLiteral("AKTIF"), {}).toString(),
              QStringLiteral("E"));

    // A query without rows binds an empty list and still tells it.
    query.RecSQL(QStringLiteral("SELECT * FROM GRIDDENEME WHERE 1=2"));
    view.BindToQuery(query);
    EXPECT_EQ(bound, 2);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(view.SelectedIndex(), -1);
    EXPECT_EQ(view.SelectedItem(), nullptr);
}

TEST_F(DataSources, FillsTheColumnsControlsFromTheSelectedRowOnADoubleClick)
{
    grids::TVorelkCxGrid grid;
    auto& view = QueryView(grid);
    QLineEdit code;
    QString handed;
    // Two columns share one edit on purpose. KOD fills it directly, while ADET has a handler. The
    // edit ends up with "B" and not "4", which shows that the handler takes the place of the
    // default filling.
    view.GetColumn(0).VorelkOptions.Control = &code;
    view.GetColumn(3).VorelkOptions.Control = &code;
    view.GetColumn(3).OnSetControlValues = [&](QObject*, QWidget*, const QVariant& value) {
        handed = value.toString();
    };
    data::TXQuery query;
    // Descending order makes B the first record, so record 0 has KOD "B" and ADET 4.
    query.RecSQL(QStringLiteral("SELECT * FROM GRIDDENEME ORDER BY KOD DESC"));
    view.BindToQuery(query);
    grid.GridDblClick(); // nothing is selected: nothing changes
    EXPECT_EQ(code.text(), QString());
    grid.Grid().FocusCell(0, 0);
    // The row is selected explicitly through Qt's selection model, besides being focused, because
    // the double click works on the selected row.
    grid.Grid().Tree().selectionModel()->select(grid.Grid().Model().IndexOfRecord(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid.GridDblClick();
    EXPECT_EQ(code.text(), QStringLiteral("B"));
    EXPECT_EQ(handed, QStringLiteral("4"));
}

// The property names start with a capital and contain a dotted i, so whether a column finds them
// depends on the locale's upper-casing. Q_OBJECT in a source file also needs the .moc include at
// the end.
class Card : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Bilgi MEMBER bilgi)
    Q_PROPERTY(QString Sinif MEMBER sinif)
    Q_PROPERTY(int Adet MEMBER adet)
public:
    QString bilgi = QStringLiteral("kart");
    QString sinif = QStringLiteral("A");
    int adet = 2;
};

TEST_F(DataSources, ReadsObjectPropertiesByTheLocalesCapitalsAndLetsADeleteBeRefused)
{
    // Turkish upper-cases i to İ, whereas C rules would turn "Sinif" into "SINIF" and make the
    // second column match. The default locale holds for the whole process.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    grids::TVorelkCxGrid grid;
    auto view = std::make_unique<grids::TVorelkCxGridListView>(grid);
    auto& list = *view;
    grid.SetView(std::move(view));
    for (const char* name : {"bilgi", "SINIF", "ADET"})
        list.CreateColumn().VorelkOptions.DataPropName = QLatin1String(name);
    grid.Loaded();
    Card first, second;
    // The list is bound by pointer, so a deleted row shows up as a shorter vector. The cards
    // themselves live on the stack.
    std::vector<QObject*> cards{&first, &second};
    list.BindToList(&cards);
    EXPECT_EQ(grid.GetCells(0, 0).toString(), QStringLiteral("kart")); // "bilgi" and "Bilgi" are both "BİLGİ"
    EXPECT_FALSE(grid.GetCells(1, 0).isValid());                       // "SINIF" is not "SİNİF"
    grid.SetCells(2, 1, QStringLiteral("7"));
    EXPECT_EQ(second.adet, 7);

    // Here handled = true lets the entry go and false keeps it. Row 0 is the first card, gives
    // false and stays; row 1 gives true and is removed; row -1 names no card and changes nothing.
    list.CustomDataSource().OnDataDelete = [&](QObject* sender, bool& handled) { handled = sender != &first; };
    list.CustomDataSource().DeleteRow(-1);
    list.CustomDataSource().DeleteRow(0);
    EXPECT_EQ(cards.size(), 2u);
    list.CustomDataSource().DeleteRow(1);
    EXPECT_EQ(cards, std::vector<QObject*>{&first});
    // Puts the C locale back for the tests that follow. The checks above are EXPECTs, so a failed
    // one still lets the test reach this line.
    QLocale::setDefault(QLocale::c());
}

TEST_F(DataSources, WritesTheCurrentRecordAsJsonWithoutEmptyDates)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT KOD, ADET, CAST(NULL AS DATETIME) AS BOS, 'ş' AS HARF FROM GRIDDENEME "
                                "WHERE KOD = 'B'"));
    // The Null date BOS is left out altogether, the letter ş is written as an escape, and the
    // names come in alphabetical order, not in the order of the SELECT.
    EXPECT_EQ(data::QueryRecordToJson(query), QStringLiteral("{\"ADET\":4,\"HARF\":\"\\u015f\",\"KOD\":\"B\"}"));
}

} // namespace

#include "data_sources_test.moc"

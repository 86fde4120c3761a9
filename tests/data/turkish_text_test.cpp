// Texts with Turkish letters reach a VARCHAR column in one form whichever road they take (the statement's text, a
// parameter, a procedure's parameter, the insert cursor, a trigger), so that LIKE, = and ORDER BY find them as a
// server with a Turkish collation does, through the program's queries and through a plain client alike.
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "data/stored_procedure.h"

namespace {

const QString Common = QStringLiteral("NAKİT ığüşöçĞ");

class TurkishText : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Company, QStringLiteral("CREATE TABLE TT (ROAD VARCHAR(12), TXT VARCHAR(30))"));
        Exec(Company, QStringLiteral("CREATE TABLE TT_COPY (ROAD VARCHAR(12), TXT VARCHAR(30))"));
        Exec(Company, QStringLiteral("CREATE TRIGGER TT_TRG ON TT AFTER INSERT AS INSERT INTO TT_COPY "
                                     "SELECT ROAD, TXT FROM inserted UNION ALL SELECT 'trigger', 'İĞNE' "
                                     "FROM inserted WHERE ROAD = 'literal' AND TXT = 'ÇAY'"));
        Exec(Company, QStringLiteral("CREATE PROCEDURE TT_PUT @ROAD VARCHAR(12), @TXT VARCHAR(30) AS "
                                     "INSERT INTO TT VALUES (@ROAD, @TXT)"));
    }

    // Writes `text` by the road named.
    static void Write(const QString& road, const QString& text)
    {
        if (road == QLatin1String("literal")) {
            data::TXQuery query;
            query.Execute(QStringLiteral("INSERT INTO TT VALUES ('literal', '%1')").arg(text));
        } else if (road == QLatin1String("parameter")) {
            data::TXQuery query;
            query.SetSQL(QStringLiteral("INSERT INTO TT VALUES ('parameter', '%1')").arg(text));
            query.ExecuteWith(QStringLiteral("INSERT INTO TT VALUES ('parameter', ?)"),
                              {{platform::Variant(text), platform::db::ColumnType::VarChar}});
        } else if (road == QLatin1String("procedure")) {
            data::TZQKCall call;
            call.StoredProcName = QStringLiteral("TT_PUT");
            call.SetParams(0, QStringLiteral("$procedure"));
            call.SetParams(1, QStringLiteral("$") + text);
            call.Run();
        } else {
            data::TXQuery cursor;
            cursor.SetTableName(QStringLiteral("TT"));
            cursor.RecSQL(QStringLiteral("SELECT * FROM TT WHERE 1 = 0"));
            cursor.Insert();
            cursor.FieldByName(QStringLiteral("ROAD")).SetAsString(road);
            cursor.FieldByName(QStringLiteral("TXT")).SetAsString(text);
            cursor.Post();
        }
    }

    // The first column of a query's rows, through the program's own query (its texts sent as the data layer sends
    // them) and through a plain client; both must agree.
    QStringList Found(const QString& sql)
    {
        QStringList program;
        data::TXQuery query;
        query.RecSQL(sql);
        for (; !query.Eof(); query.Next())
            program << query.FieldByName(QStringLiteral("ROAD")).AsString();
        const QStringList plain = TextRows(Company, sql);
        EXPECT_EQ(program, plain) << sql.toStdString();
        return plain;
    }

    const QString Company = QStringLiteral("ORNEK");
};

TEST_F(TurkishText, EveryRoadStoresOneFormFoundByLikeEqualityAndOrder)
{
    struct Road {
        const char* name;
        const char* word; // a word of its own, for the order
    };
    const Road roads[] = {{"literal", "ÇAY"}, {"parameter", "CAM"}, {"procedure", "ŞEKER"}, {"cursor", "SU"}};
    for (const Road& road : roads) {
        Write(QLatin1String(road.name), Common);
        Write(QLatin1String(road.name), QString::fromUtf8(road.word));
    }
    const QStringList all = {"literal", "parameter", "procedure", "cursor"};
    for (const char* table : {"TT", "TT_COPY"}) {
        SCOPED_TRACE(table);
        const QString from = QStringLiteral(" FROM %1 ").arg(QLatin1String(table));
        EXPECT_EQ(Found("SELECT ROAD" + from + "WHERE TXT LIKE '%NAKİT%' ORDER BY ROAD"),
                  (QStringList{"cursor", "literal", "parameter", "procedure"}));
        EXPECT_EQ(Found("SELECT ROAD" + from + "WHERE TXT = '" + Common +
                        "' AND UNICODE(TXT) = 78 AND "
                        "UNICODE(SUBSTRING(TXT, 4, 1)) = 304 ORDER BY ROAD"),
                  (QStringList{"cursor", "literal", "parameter", "procedure"}));
        EXPECT_EQ(Found("SELECT ROAD" + from + "WHERE TXT LIKE '%ş%' OR TXT LIKE 'ç%' ORDER BY ROAD, TXT"),
                  (QStringList{"cursor", "literal", "literal", "parameter", "procedure", "procedure"}));
        EXPECT_EQ(Found("SELECT ROAD" + from + "WHERE TXT NOT LIKE 'N%' AND ROAD <> 'trigger' ORDER BY TXT"),
                  (QStringList{"parameter", "literal", "cursor", "procedure"}));
    }
    EXPECT_EQ(Found("SELECT ROAD FROM TT_COPY WHERE TXT = 'İĞNE'"), QStringList{"trigger"});
    // What code page 1254 lacks is "?", by every road.
    for (const QString& road : all)
        Write(road, QStringLiteral("łX"));
    EXPECT_EQ(Found("SELECT ROAD FROM TT WHERE TXT = '?X' ORDER BY ROAD"),
              (QStringList{"cursor", "literal", "parameter", "procedure"}));
}

} // namespace

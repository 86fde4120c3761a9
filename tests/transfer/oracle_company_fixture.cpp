#include "transfer/oracle_company_fixture.h"

#include "app/company_setup.h"
#include "costing/valuation_fixture.h"
#include "platform/settings_store.h"
#include "support/embedded_connection.h"
#include "support/oracle_texts.h"
#include "transfer/base/company_context.h"

#include <QRegularExpression>
#include <utility>

namespace transfer_test {

namespace {

using platform::Variant;
using testing_support::RowSet;

// The Oracle spellings put back into T-SQL, a schema prefix as a database one.
const std::pair<const char*, const char*> ToTransactSql[] = {
    {R"(\b(HEDEF|ORNEK|VORELK)\.(?=\w))", "\\1.."},
    {R"(\bNVL\s*\()", "ISNULL("},
    {R"(\bSUBSTR\s*\()", "SUBSTRING("},
    {R"(\bLENGTH\s*\()", "LEN("},
    {R"(\|\|)", "+"},
    {R"(\bFROM\s+DUAL\b)", ""},
    {R"(\bCHR\s*\()", "CHAR("},
    {R"(\bVARCHAR2\b)", "VARCHAR"},
    {R"(\bSYSDATE\b)", "GETDATE()"},
    {R"(\bTO_CHAR\s*\()", "STR("},
};

} // namespace

void OracleCompanyFixture::SetUp()
{
    app::CreateCompany(*testing_support::EmbeddedConnection(company.Folder(), {}), QStringLiteral("HEDEF"), 2025,
                       QStringLiteral("YONETICI"));
    platform::SetMachineSettingsFolder(settings.Path());
    session = costing_test::StartValuationSession();
    session->SetDataBaseType(core::TDataBaseType::dtOracle);
    session->SetDataBaseName(QStringLiteral("ORCL"));
    session->SetDB_UserName(QStringLiteral("ORNEK"));
    session->SetVorelk_Modul(24);
    session->SetSeri_Takibi(QLatin1Char('E'));
    session->SetProje_Uygulamasi(QLatin1Char('H'));
    // The callback captures this fixture, so it must not be called after the fixture is gone.
    server.oracleAnswer = [this](const QString& sql) { return Answer(sql); };
    target_ = transfer::TargetCompany::Listed(QStringLiteral("HEDEF"));
    ASSERT_TRUE(target_.has_value());
}

void OracleCompanyFixture::TearDown()
{
    // Switched off here so that a test which turned it on does not affect the next one.
    transfer::SetRedenominationOn(false);
    costing_test::EndValuationSession(session);
    platform::SetMachineSettingsFolder(QString());
}

QString OracleCompanyFixture::Sent()
{
    const QStringList sent = server.SentTexts();
    // These checks do not stop the test, so the caller still gets the text to compare after one
    // fails.
    EXPECT_EQ(testing_support::SqlServerOnlyBatches(sent), QString());
    for (const QString& batch : sent)
        EXPECT_FALSE(batch.contains(QChar(0))) << batch.toStdString();
    for (const auto& batch : server.Sent())
        EXPECT_EQ(batch.kind, platform::db::ServerKind::Oracle);
    // Each call therefore returns only what was sent since the previous one.
    server.ClearSent();
    return sent.join(QLatin1Char('\n'));
}

void OracleCompanyFixture::State(const QString& database, const QString& sql)
{
    // Goes straight to the embedded company, so these statements do not show up in Sent.
    testing_support::EmbeddedConnection(company.Folder(), database)->Run(sql);
}

// Every trigger asked for exists and a sequence stands at 7; any other read gets
// what it gives in T-SQL in the database of the login that sent it.
platform::db::BatchResult OracleCompanyFixture::Answer(const QString& sql)
{
    // Relies on the server having recorded the batch before it asks for the answer, so that the
    // last entry is this one.
    const QString database = server.Sent().back().database;
    platform::db::BatchResult result;
    // Anything but a SELECT gets an empty result and changes no data, so a later read does not see
    // a write made by the code under test.
    if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return result;
    static const QRegularExpression trigger(QStringLiteral(R"(FROM ALL_TRIGGERS\s+WHERE TRIGGER_NAME = '(\w+)')"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto match = trigger.match(sql); match.hasMatch()) {
        result.sets.push_back(RowSet({QStringLiteral("TRIGGER_NAME")}, {{Variant(match.captured(1))}}));
        return result;
    }
    // Answered before the translation below, which has no rule for sequences.
    if (sql.contains(QLatin1String(".CURRVAL"), Qt::CaseInsensitive)) {
        result.sets.push_back(RowSet({QStringLiteral("CURRVAL")}, {{Variant(7)}}));
        return result;
    }
    // The data layer's own paging of a read.
    static const QRegularExpression paged(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\((.*)\s+ORDER\s+BY[^()]*\)\s*WHERE\s+ROWNUM\s*<=\s*\d+\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 5 is reduced to SELECT A FROM T:
    // T-SQL rejects a bare ORDER BY in a subquery, and the row limit goes with it, so all rows
    // come back.
    const auto page = paged.match(sql);
    QString transactSql = page.hasMatch() ? page.captured(1) : sql;
    // The rules apply in table order, each to the result of the one before: SELECT NVL(A, 0) FROM
    // HEDEF.T becomes SELECT ISNULL(A, 0) FROM HEDEF..T. Text inside quotes is replaced as well.
    for (const auto& [pattern, replacement] : ToTransactSql)
        transactSql.replace(QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption),
                            QLatin1String(replacement));
    try {
        const auto answer = testing_support::EmbeddedConnection(company.Folder(), database)->Run(transactSql);
        if (const auto* rows = answer.LastRowSet())
            result.sets.push_back(*rows);
    } catch (const platform::Exception&) {
        // The failure names the original Oracle text, and the caller goes on with a result that
        // has no row set.
        ADD_FAILURE() << "no T-SQL form for " << sql.toStdString();
    }
    return result;
}

} // namespace transfer_test

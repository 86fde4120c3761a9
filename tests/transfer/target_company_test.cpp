// The target company: the check of a typed name, the stored target and year, and switching its triggers.
#include "transfer/base/company_context.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/base/target_company.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "core/messages.h"
#include "data/query.h"
#include "data/transactions.h"

namespace {

using namespace transfer;
using transfer_test::CompanyFixture;

// Adds nothing to CompanyFixture. The tests lean on what they inherit: session, and Exec, Value
// and Text, whose first argument names the database that the statement runs in.
class TargetCompanyTest : public CompanyFixture {};

// The expected texts are fetched by number, so the tests do not depend on the wording that
// MesajGetir returns.
QString Message(int number)
{
    return core::MesajGetir(number, 24);
}

TEST_F(TargetCompanyTest, AcceptsOnlyAListedCompanyOtherThanTheCurrentOne)
{
    // The start that the rest of the test builds on: ORNEK is the current company and no target is
    // stored, which reads as an empty name and the year 0.
    EXPECT_EQ(AktifSirket(false), QStringLiteral("ORNEK"));
    EXPECT_EQ(PalsoSirketOku(), QString());
    EXPECT_EQ(PalsoYilOku(), 0);

    // The current company in any letter case is refused and the previous name comes back.
    auto check = TargetCheck::Run(QStringLiteral("  ornek "), QStringLiteral("HEDEF"), true);
    // "  ornek " still counts as ORNEK, so the name is compared without its outer blanks and
    // without regard to case. The text to show is then the second argument, HEDEF, and target
    // stays empty.
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.text, QStringLiteral("HEDEF"));
    EXPECT_EQ(check.info, Message(495));
    EXPECT_FALSE(check.target);
    // Clearing the column gives the refusals below a known start: the empty PalsoSirketOku() after
    // them then shows that none of them stored its name.
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = NULL WHERE SIRKET = 'ORNEK'"));

    // An unknown name, and one that tries to leave the literal, reach SQL only as a literal and are refused.
    for (const QString& typed : {QStringLiteral("YOK"), QStringLiteral("X' OR '1'='1")}) {
        check = TargetCheck::Run(typed, QStringLiteral("ESKI"), true);
        EXPECT_FALSE(check.accepted) << typed.toStdString();
        EXPECT_EQ(check.text, QStringLiteral("ESKI"));
        // The info is the typed name in capitals followed directly by message 128; for "YOK" that
        // is "YOK" and then the message.
        EXPECT_EQ(check.info, typed.toUpper() + Message(128));
    }
    // With false as the last argument the name is still refused, but quietly: the typed text stays
    // instead of giving way to ESKI, and there is no info.
    check = TargetCheck::Run(QStringLiteral("YOK"), QStringLiteral("ESKI"), false);
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(check.text, QStringLiteral("YOK"));
    EXPECT_TRUE(check.info.isEmpty());
    EXPECT_EQ(PalsoSirketOku(), QString());

    check = TargetCheck::Run(QStringLiteral("hedef"), QString(), true);
    ASSERT_TRUE(check.accepted);
    EXPECT_TRUE(check.recorded);
    ASSERT_TRUE(check.target);
    EXPECT_EQ(check.target->Name(), QStringLiteral("HEDEF"));
    // KarsiSirket puts the target's database before the table. The two dots leave the schema out,
    // so the server takes the default one.
    EXPECT_EQ(check.target->KarsiSirket(QStringLiteral("TBLSTSABIT")), QStringLiteral("HEDEF..TBLSTSABIT"));
    EXPECT_EQ(PalsoSirketOku(), QStringLiteral("HEDEF"));
    // The year has a column of its own in the current company's row. PalsoYilOku() has to see the
    // change without another check of the name.
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVYIL = 2025 WHERE SIRKET = 'ORNEK'"));
    EXPECT_EQ(PalsoYilOku(), 2025);
}

TEST_F(TargetCompanyTest, SwitchesATriggerOfTheTargetAndReportsAFailureWithTheServersTextAsItIs)
{
    const auto target = TargetCheck::Run(QStringLiteral("HEDEF"), QString(), true).target;
    // A refused name leaves target empty, and the calls below dereference it.
    ASSERT_TRUE(target);
    QStringList errors;
    const ErrorLog log = [&errors](const QString& text) { errors << text; };

    Exec(QStringLiteral("HEDEF"), QStringLiteral("CREATE TABLE TBLDENEME (A INT)"));
    Exec(QStringLiteral("HEDEF"), QStringLiteral("CREATE TABLE TBLIZ (A INT)"));
    // The trigger copies each inserted A into TBLIZ, so a row there proves that it fired.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("CREATE TRIGGER ZQT_DENEME ON TBLDENEME AFTER INSERT AS "
                                                 "INSERT INTO TBLIZ SELECT A FROM inserted"));
    // Inserts a value and counts its traces. Each call needs a value not used before, because the
    // count is filtered by it.
    const auto traced = [this](int value) {
        Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLDENEME VALUES (%1)").arg(value));
        return Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLIZ WHERE A = %1").arg(value));
    };
    // The third argument true switches the trigger off and false switches it on: value 1 leaves no
    // trace, value 2 leaves one.
    ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_DENEME"), QStringLiteral("TBLDENEME"), true, log));
    EXPECT_EQ(traced(1), QStringLiteral("0"));
    ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_DENEME"), QStringLiteral("TBLDENEME"), false, log));
    EXPECT_EQ(traced(2), QStringLiteral("1"));
    // A trigger that does not exist is nothing to do.
    EXPECT_TRUE(target->AlterTrg(QStringLiteral("ZQT_YOK"), QStringLiteral("TBLSTHAR"), true, log));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // The server's error text, "%" and all, follows the formatted message on its own line.
    EXPECT_FALSE(target->AlterTrg(QStringLiteral("ZQT_DENEME"), QStringLiteral("TBL%sYOK"), true, log));
    // One failure makes one log entry, although its text runs over several lines.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TBL%sYOK"))) << errors[0].toStdString();
    // The table's name holds "%s" on purpose: a second formatting of the finished text would
    // replace it, and the name would no longer be found as typed.
    const QStringList lines = errors[0].split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("TBL%sYOK")) && lines[0].contains(QStringLiteral("ZQT_DENEME")))
        << lines[0].toStdString();
    // Skips the first line and its line break, so the name must also occur in the server's part
    // and not just in the message before it.
    EXPECT_TRUE(errors[0].mid(lines[0].size() + 1).contains(QStringLiteral("TBL%sYOK"))) << errors[0].toStdString();
}

TEST_F(TargetCompanyTest, SwitchingAMovementTriggerOnCountsWhatWasWrittenMeanwhile)
{
    const auto target = TargetCheck::Run(QStringLiteral("HEDEF"), QString(), true).target;
    ASSERT_TRUE(target);
    QStringList errors;
    const ErrorLog log = [&errors](const QString& text) { errors << text; };
    Exec(QStringLiteral("HEDEF"), QStringLiteral(R"(
        INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'C1')
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES ('C1', '2025-01-02', 10, 0))"));
    ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_CAHARIU"), QStringLiteral("TBLCAHAR"), true, log));
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES "
                                                 "('C1', '2025-01-03', 5, 2)"));
    // The movement (5, 2) was written with the trigger off, so the card still shows the 10 and 0
    // of the first movement.
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT CM_BORCT, CM_ALACT FROM TBLCASABIT")),
              "10.00000000|0.00000000");
    ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_CAHARIU"), QStringLiteral("TBLCAHAR"), false, log));
    // Switching on brings the totals up to date without another write to TBLCAHAR: 10 + 5 = 15 and
    // 0 + 2 = 2.
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT CM_BORCT, CM_ALACT FROM TBLCASABIT")),
              "15.00000000|2.00000000");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A transfer that holds a transaction over the target on the session's login switches the target's triggers inside
// it: through that one connection, not the target's login, which would wait for the transaction's rows.
TEST_F(TargetCompanyTest, SwitchesATriggerInsideATransactionThatHasWrittenTheTarget)
{
    const auto target = TargetCheck::Run(QStringLiteral("HEDEF"), QString(), true).target;
    ASSERT_TRUE(target);
    QStringList errors;
    const ErrorLog log = [&errors](const QString& text) { errors << text; };
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'C1')"));
    data::TXQuery writer;
    OpenTransacQuery(writer);
    {
        // A failing ASSERT_TRUE in this block returns from the test before Commit(), so ending the
        // transaction is then left to the scope object.
        data::TransactionScope transaction(writer.Connection());
        writer.Execute(QStringLiteral("INSERT INTO HEDEF..TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) "
                                      "VALUES ('C1', '2025-01-02', 10, 0)"));
        ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_CAHARIU"), QStringLiteral("TBLCAHAR"), true, log));
        writer.Execute(QStringLiteral("INSERT INTO HEDEF..TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) "
                                      "VALUES ('C1', '2025-01-03', 5, 2)"));
        // The totals are made up here, before the commit, so they have to include rows that only
        // this transaction can see yet: 10 + 5 and 0 + 2.
        ASSERT_TRUE(target->AlterTrg(QStringLiteral("ZQT_CAHARIU"), QStringLiteral("TBLCAHAR"), false, log));
        transaction.Commit();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT CM_BORCT, CM_ALACT FROM TBLCASABIT")),
              "15.00000000|2.00000000");
}

} // namespace

namespace {

TEST_F(TargetCompanyTest, RunsCompanyWideProgramsFromTheHoldingOrTheHeadOffice)
{
    struct Case {
        bool severalUnits;
        std::int16_t unit;
        bool headOffice;
        bool expected;
    };
    // With several units the unit decides and headOffice is ignored: unit 0 passes without it,
    // unit 1 fails with it. Without several units headOffice decides and the unit is ignored. The
    // ignored value is set against the expected result in each row, so a mix-up of the two shows.
    for (const auto& item : {Case{true, 0, false, true}, Case{true, 1, true, false}, Case{false, 1, true, true},
                             Case{false, 0, false, false}}) {
        session->SetCokluSirket(item.severalUnits);
        session->SetIsletme_Kodu(item.unit);
        session->SetMerkezMi(item.headOffice);
        EXPECT_EQ(MerkezVeyaHoldingMi(), item.expected) << item.severalUnits << item.unit << item.headOffice;
    }
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("AZERBAYCAN"), {});
    // With the AZERBAYCAN item present, 2005 is the last year that counts as old and 2006 the
    // first that does not.
    for (const auto& [year, old] : {std::pair{2005, true}, {2006, false}}) {
        session->SetSirketYili(year);
        EXPECT_EQ(AzerbaycanEskiYil(), old) << year;
    }
    // The old-year rule and redenomination are separate switches: neither the item nor the year
    // has turned the second one on.
    EXPECT_FALSE(RedenominationOn());
}

} // namespace

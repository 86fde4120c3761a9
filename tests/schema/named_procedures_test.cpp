// Procedures that programs call by name: the session row and the parameter views that follow it, the record
// log, the customer-movement call and the bank account check.
#include "schema/ready_company.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CompanyKind;
using testing_support::ReadyCompany;

TEST(NamedProcedures, SessionRowChoosesTheParameterRowsAndIsRemovedAgain)
{
    ReadyCompany company(CompanyKind::Empty);
    // Branch 3 gets a value of its own, 4, so that the reads of PARAM below show which row the
    // view has chosen.
    company.Db().Run(R"(
        INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (3, 0, 'Üçüncü')
        INSERT INTO TBLPARAM (SUBE_KODU, ISLETME_KODU, YEDEK33) VALUES (3, 0, 4))");
    EXPECT_EQ(company.Value("SELECT YEDEK33 FROM PARAM").ToInt(), 2) << "the head office without a session";

    company.Db().Run("EXEC ZQK_ODQVRNSESGUNCELLE 1, 'YONETICI', 0, 3, 'H', 'E', 'H', -999, 'H', 0, 0, 'H', 'gizli'");
    EXPECT_EQ(company.Value("SELECT YEDEK33 FROM PARAM").ToInt(), 4);
    // The session change must leave this view with exactly one row, although the test adds nothing
    // for branch 3 there.
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM MUHAPRM").ToInt(), 1);
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM TBLVRNSES WHERE SUBE_KODU = 3 AND MERKEZMI = 'H'").ToInt(), 1);

    company.Db().Run("EXEC ZQK_VRNSESSIL");
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM TBLVRNSES").ToInt(), 0);
    // With the session row gone, the view falls back to the value it gave at the start.
    EXPECT_EQ(company.Value("SELECT YEDEK33 FROM PARAM").ToInt(), 2);
}

TEST(NamedProcedures, QueryInformationIsKeptInTheSessionAndTheLogWritesOneRow)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run("EXEC ZQK_SETQUERYINFO '<INFO>x</INFO>', NULL");
    // SESSION_CONTEXT returns a sql_variant, hence the cast. The value belongs to the connection,
    // so it can be read back only on the one that set it.
    EXPECT_EQ(company.Value("SELECT CAST(SESSION_CONTEXT(N'VORELK_QUERYINFO') AS NVARCHAR(100))").ToString(),
              QStringLiteral("<INFO>x</INFO>"));
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM TBLLOGQUERYINFO").ToInt(), 0);

    // The doubled quote is SQL escaping inside the literal; the stored text must hold a single
    // one, with the CDATA section unchanged.
    company.Db().Run(
        "EXEC ZQK_INTERNALLOGISLE 'ANAHTAR', 'O', '<VORELK_LOG><INFO><![CDATA[O''Neil]]></INFO></VORELK_LOG>', "
        "NULL, '<INFO>x</INFO>'");
    EXPECT_EQ(
        company.Value("SELECT LOGDATA FROM TBLVORELKLOG WHERE ANAHTAR = 'ANAHTAR' AND KAYITTIPI = 'O'").ToString(),
        QStringLiteral("<VORELK_LOG><INFO><![CDATA[O'Neil]]></INFO></VORELK_LOG>"));
}

TEST(NamedProcedures, CustomerMovementCallInsertsWithItsKeyAndDeletesByReference)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Çınar Ltd.')");
    const char* insert = "EXEC ZQK_CAHAR_DBOP 'C1', '20240105', '20240205', 'F1', 'Fatura', 'A', 118, 0, 0, 0, '', '', "
                         "'B', 0, 0, 0, 0, '', 'REF-1', '', 0, '%1'";
    // The first arg puts the call in place of %1 and so brings in the call's own '%1', which the
    // second arg fills with the operation letter. @@IDENTITY is the last identity made on the
    // connection in any scope, triggers included, so the procedure must end with the movement's
    // key as the latest one.
    const auto key = company.Value(QStringLiteral("%1 SELECT @@IDENTITY").arg(QLatin1String(insert)).arg("I")).ToInt();
    EXPECT_EQ(company.Value("SELECT MAX(INC_KEY_NUMBER) FROM TBLCAHAR").ToInt(), key);
    company.Db().Run(QString::fromLatin1(insert).arg("i") +
                     QStringLiteral(", 'PRJ', 'A', 0, 7")); // lower case and the four optional arguments
    // Both calls post a debit of 118, so the customer's total is 236.
    EXPECT_EQ(company.Value("SELECT CM_BORCT FROM TBLCASABIT").ToDouble(), 236.0);
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM TBLCAHAR WHERE BAGLANTI_NO = 7 AND PROJE_KODU = 'PRJ'").ToInt(), 1);

    // Dates, document number and amounts are left blank: the reference REF-1 alone picks the rows.
    // Both inserts used it, so one call deletes both.
    company.Db().Run(
        "EXEC ZQK_CAHAR_DBOP 'C1', '', '', '', '', '', 0, 0, 0, 0, '', '', '', 0, 0, 0, 0, '', 'REF-1', '', "
        "0, 'D', '', 'A', 0");
    EXPECT_EQ(company.Value("SELECT COUNT(*) FROM TBLCAHAR").ToInt(), 0);
    // The customer's total must follow the delete back to zero.
    EXPECT_EQ(company.Value("SELECT CM_BORCT FROM TBLCASABIT").ToDouble(), 0.0);
    // An unknown operation letter has to raise an error rather than do nothing.
    EXPECT_ANY_THROW(company.Db().Run(QString::fromLatin1(insert).arg("X")));
}

TEST(NamedProcedures, BankCheckKeysWaitingMovementsAndRecomputesTotals)
{
    ReadyCompany company(CompanyKind::Empty);
    // OTOINCKEYNO 'H' keeps the keys as given, so the first row stays at 0, waiting for a key, and
    // the second holds 9. The debit total is then zeroed, so only the check can bring it back.
    company.Db().Run(R"(
        INSERT INTO TBLBNKHESSABIT (VRNHESKODU) VALUES ('B1')
        INSERT INTO TBLBNKHESTRA (VRNHESKODU, BA, TUTAR, INCKEYNO, OTOINCKEYNO)
        SELECT 'B1', 'B', 100, 0, 'H' UNION ALL SELECT 'B1', 'A', 30, 9, 'H'
        UPDATE TBLBNKHESSABIT SET HESBORCTOP = 0
        EXEC Zqk_BnkHestra_Kontrol 'B1')");
    // The debit of 100 is summed again from the rows, less the credit of 30.
    EXPECT_EQ(company.Value("SELECT HESBORCTOP - HESALACTOP FROM TBLBNKHESSABIT").ToDouble(), 70.0);
    // The waiting row gets 10, the next number after the 9 in use, and the counter moves on to 11.
    EXPECT_EQ(company.Value("SELECT INCKEYNO FROM TBLBNKHESTRA WHERE TUTAR = 100").ToInt(), 10);
    EXPECT_EQ(company.Value("SELECT NEXTINCKEYNO FROM TBLBNKHESTRASIRA").ToInt(), 11);
}

} // namespace

// The sample company: its size at scale 1, a ledger in balance, and ledger accounts that agree at the end of
// the year with the customers, banks, cheques and notes, and stocks booked on them.
#include "schema/ready_company.h"

#include "app/company_setup.h"
#include "app/sql_script.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CompanyKind;
using testing_support::ReadyCompany;

TEST(SampleCompany, HasTheSizeOfItsScale)
{
    ReadyCompany company(CompanyKind::Sample);
    // The TBLCAHAR count takes just the rows whose key begins with ORNEK-CH-, so movements with
    // another key do not disturb the expected 1000. KAPALI <> 'E' is not true for a null, so a row
    // without a value there would be left out of the count.
    const std::pair<const char*, long long> cases[] = {
        {"SELECT COUNT(*) FROM TBLSTSABIT", 20},
        {"SELECT COUNT(*) FROM TBLCASABIT", 20},
        {"SELECT COUNT(*) FROM TBLSTHAR", 1000},
        {"SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY LIKE 'ORNEK-CH-%'", 1000},
        {"SELECT COUNT(*) FROM TBLSUBELER", 2},
        {"SELECT COUNT(*) FROM TBLBNKHESSABIT", 4},
        {"SELECT COUNT(*) FROM TBLISEMRI WHERE KAPALI <> 'E'", 2},
    };
    // The query is printed with a mismatch, because the numbers alone would not tell which table
    // is off.
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(company.Value(query).ToInt(), expected) << query;
    // 2 x K working accounts group the customers, K of buyers under 120 and K of suppliers under 320.
    EXPECT_EQ(company
                  .Value("SELECT COUNT(*) FROM TBLMUPLAN WHERE AGM = 'M' AND (HESAP_KODU LIKE '120-%' "
                         "OR HESAP_KODU LIKE '320-0%')")
                  .ToInt(),
              2);
}

TEST(SampleCompany, LedgerBalancesVoucherByVoucher)
{
    ReadyCompany company(CompanyKind::Sample);
    // A voucher is the pair AY_KODU and FISNO. Lines with BA '1' add their amount and the others
    // subtract it, so a voucher of 100 against 60 and 40 gives 100 - 60 - 40 = 0 and HAVING drops
    // it. What is counted is the vouchers that do not balance.
    EXPECT_EQ(company
                  .Value(R"(
        SELECT COUNT(*) FROM (SELECT AY_KODU, FISNO FROM TBLMUHFIS GROUP BY AY_KODU, FISNO
                              HAVING SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) <> 0) U)")
                  .ToInt(),
              0);
    // Looks for ledger lines left hanging: each needs a voucher head with the same AY_KODU and
    // number, and an account that the plan marks with AGM 'M'. A line that lacks both is counted
    // once.
    EXPECT_EQ(company
                  .Value(R"(
        SELECT COUNT(*) FROM TBLMUHFIS F
        WHERE NOT EXISTS (SELECT 1 FROM TBLMUHMAS M WHERE M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO)
           OR NOT EXISTS (SELECT 1 FROM TBLMUPLAN P WHERE P.HESAP_KODU = F.HES_KOD AND P.AGM = 'M'))")
                  .ToInt(),
              0);
    // An empty ledger would pass both zero counts above, so a minimum number of lines is asked for
    // as well.
    EXPECT_GT(company.Value("SELECT COUNT(*) FROM TBLMUHFIS").ToInt(), 900);
}

// Each query gives, per ledger account, the subledger's balance at the end of the year.
const std::pair<const char*, const char*> Subledgers[] = {
    {"customers", R"(
        SELECT C.M_KOD HESAP, SUM(H.BORC - H.ALACAK) BAKIYE FROM TBLCAHAR H INNER JOIN TBLCASABIT C ON (C.CARI_KOD = H.CARI_KOD)
        WHERE H.TARIH < '20250101' GROUP BY C.M_KOD)"},
    {"banks", R"(
        SELECT B.VRNMUHKODU HESAP, SUM(CASE WHEN H.BA = 'B' THEN H.TUTAR ELSE -H.TUTAR END) BAKIYE
        FROM TBLBNKHESTRA H INNER JOIN TBLBNKHESSABIT B ON (B.VRNHESKODU = H.VRNHESKODU)
        WHERE H.TARIH < '20250101' GROUP BY B.VRNMUHKODU)"},
    {"cheques and notes", R"(
        SELECT MUH_KOD HESAP, SUM(T) BAKIYE FROM (
            SELECT MUH_KOD, TUTAR T FROM TBLMCEK WHERE SC_SONDUR <> 'O'
            UNION ALL SELECT MUH_KOD, TUTAR FROM TBLMSEN WHERE SC_SONDUR <> 'O'
            UNION ALL SELECT MUH_KOD, -TUTAR FROM TBLBCEK WHERE SC_SONDUR <> 'O'
            UNION ALL SELECT MUH_KOD, -TUTAR FROM TBLBSEN WHERE SC_SONDUR <> 'O') P GROUP BY MUH_KOD)"},
    {"stocks", R"(
        SELECT D.ALIS_HESABI HESAP,
               SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN 1 ELSE -1 END * H.STHAR_GCMIK * ROUND(K.ALIS_FIAT1, 2)) BAKIYE
        FROM TBLSTHAR H INNER JOIN TBLSTSABIT K ON (K.STOK_KODU = H.STOK_KODU)
        INNER JOIN TBLSTMUHDETAY D ON (D.SUBE_KODU = H.SUBE_KODU AND D.MUH_DETAYKOD = K.MUH_DETAYKODU)
        WHERE H.STHAR_TARIH < '20250101' GROUP BY D.ALIS_HESABI)"},
};

// The comparison starts from the subledgers: each account they name must have the same balance in
// the ledger. A ledger account that no subledger query returns is not looked at here.
TEST(SampleCompany, LedgerAgreesWithTheSubledgers)
{
    ReadyCompany company(CompanyKind::Sample);
    for (const auto& [name, subledger] : Subledgers) {
        // The query becomes the derived table S, so an entry of Subledgers has to name its columns
        // HESAP and BAKIYE and cannot end in an ORDER BY. ISNULL turns an account without ledger
        // lines into 0; a comparison with null would not be true and would hide the difference.
        // The ledger sum has no date limit of its own.
        const auto differing = company.Value(QStringLiteral(R"(
            SELECT COUNT(*) FROM (%1) S
            WHERE S.BAKIYE <> ISNULL((SELECT SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM TBLMUHFIS
                                      WHERE HES_KOD = S.HESAP), 0))")
                                                 .arg(QLatin1String(subledger)));
        EXPECT_EQ(differing.ToInt(), 0) << name;
        // A subledger query without rows also gives no differences, so it is run once more by
        // itself to prove that something was compared.
        EXPECT_GT(company.Rows(QLatin1String(subledger)).rows.size(), 0u) << name;
    }
}

// Every row of the tables that most depend on the generator, as text.
QString Dump(platform::db::Connection& connection)
{
    QString text;
    // Each query sorts its rows, since SQL promises no order without ORDER BY and two equal
    // companies could otherwise give different texts.
    for (const char* query :
         {"SELECT * FROM TBLCAHAR ORDER BY INC_KEY_NUMBER", "SELECT * FROM TBLSTHAR ORDER BY INCKEYNO",
          "SELECT * FROM TBLMUHFIS ORDER BY AY_KODU, FISNO, SIRA", "SELECT * FROM TBLBNKHESTRA ORDER BY OTOSIRANO",
          "SELECT * FROM TBLCASABIT ORDER BY CARI_KOD"}) {
        // The result is held in a variable so that it outlives the loop over its rows.
        const auto result = connection.Run(QLatin1String(query));
        for (const auto& row : result.LastRowSet()->rows)
            for (const auto& value : row)
                text += app::CellText(value) + QLatin1Char('\t');
    }
    // A tab ends each value and nothing marks the end of a row. That is enough here, because the
    // two dumps compared come from the same queries in the same order.
    return text;
}

// Builds the company twice from nothing. ReadyCompany would prove nothing here, because its
// companies are copies of one build and would be equal for that reason alone.
TEST(SampleCompany, IsTheSameOnEveryRun)
{
    QStringList dumps;
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own folder, so the second build cannot meet data of the first. The
        // folder is declared before the connection and is therefore destroyed after it, when the
        // database is no longer in use.
        testing_support::TempFolder folder;
        platform::db::ConnectionSettings settings;
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = folder.Path();
        auto connection = platform::db::Connect(settings);
        app::CreateCompany(*connection, QStringLiteral("ORNEK"), 2024, QStringLiteral("YONETICI"), 1);
        dumps.append(Dump(*connection));
    }
    // Two empty dumps would be equal too, so the first must hold something.
    EXPECT_FALSE(dumps[0].isEmpty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

} // namespace

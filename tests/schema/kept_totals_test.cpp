// Totals that the triggers keep agree with the rows they sum, after inserts, updates and deletes, and are
// rebuilt when they were deleted or zeroed and the movements are only touched.
#include "schema/ready_company.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CompanyKind;
using testing_support::ReadyCompany;

// Each query counts the keys whose kept total differs from the sum of their rows.
const std::pair<const char*, const char*> Checks[] = {
    {"customer totals", R"(
        SELECT COUNT(*) FROM TBLCASABIT C
        WHERE C.CM_BORCT <> ISNULL((SELECT SUM(BORC) FROM TBLCAHAR H WHERE H.CARI_KOD = C.CARI_KOD), 0)
           OR C.CM_ALACT <> ISNULL((SELECT SUM(ALACAK) FROM TBLCAHAR H WHERE H.CARI_KOD = C.CARI_KOD), 0))"},
    {"bank totals", R"(
        SELECT COUNT(*) FROM TBLBNKHESSABIT B
        WHERE B.HESBORCTOP <> ISNULL((SELECT SUM(TUTAR) FROM TBLBNKHESTRA H
                                      WHERE H.VRNHESKODU = B.VRNHESKODU AND H.BA = 'B'), 0)
           OR B.HESALACTOPDOV <> ISNULL((SELECT SUM(DOVIZTUTAR) FROM TBLBNKHESTRA H
                                         WHERE H.VRNHESKODU = B.VRNHESKODU AND H.BA = 'A'), 0))"},
    {"ledger month totals", R"(
        SELECT COUNT(*) FROM
            (SELECT HES_KOD, SUBE_KODU, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE 0 END) B,
                    SUM(CASE WHEN BA = '2' THEN TUTAR ELSE 0 END) A
             FROM TBLMUHFIS GROUP BY HES_KOD, SUBE_KODU) F
        FULL OUTER JOIN
            (SELECT HESAP_KODU, SUBE_KODU,
                    BOAY_TUT1 + BOAY_TUT2 + BOAY_TUT3 + BOAY_TUT4 + BOAY_TUT5 + BOAY_TUT6 + BOAY_TUT7 + BOAY_TUT8
                  + BOAY_TUT9 + BOAY_TUT10 + BOAY_TUT11 + BOAY_TUT12 B,
                    ALAY_TUT1 + ALAY_TUT2 + ALAY_TUT3 + ALAY_TUT4 + ALAY_TUT5 + ALAY_TUT6 + ALAY_TUT7 + ALAY_TUT8
                  + ALAY_TUT9 + ALAY_TUT10 + ALAY_TUT11 + ALAY_TUT12 A
             FROM TBLMUPLANSUBE) S ON (S.HESAP_KODU = F.HES_KOD AND S.SUBE_KODU = F.SUBE_KODU)
        WHERE ISNULL(F.B, 0) <> ISNULL(S.B, 0) OR ISNULL(F.A, 0) <> ISNULL(S.A, 0))"},
    {"stock balances", R"(
        SELECT COUNT(*) FROM
            (SELECT SUBE_KODU, STOK_KODU, DEPO_KODU,
                    SUM(CASE WHEN STHAR_GCKOD = 'G' THEN STHAR_GCMIK ELSE 0 END) G,
                    SUM(CASE WHEN STHAR_GCKOD = 'C' THEN STHAR_GCMIK ELSE 0 END) C
             FROM TBLSTHAR GROUP BY SUBE_KODU, STOK_KODU, DEPO_KODU) H
        FULL OUTER JOIN (SELECT * FROM TBLSTOKPH WHERE DEPO_KODU <> 0) P
            ON (P.SUBE_KODU = H.SUBE_KODU AND P.STOK_KODU = H.STOK_KODU AND P.DEPO_KODU = H.DEPO_KODU)
        WHERE ISNULL(H.G, 0) <> ISNULL(P.TOP_GIRIS_MIK, 0) OR ISNULL(H.C, 0) <> ISNULL(P.TOP_CIKIS_MIK, 0))"},
    {"delivered quantities", R"(
        SELECT COUNT(*) FROM TBLSIPATRA L
        WHERE L.STHAR_FTIRSIP = '6'
          AND L.FIRMA_DOVTUT <> ISNULL((SELECT SUM(H.STHAR_GCMIK) FROM TBLSTHAR H
                                        WHERE H.STHAR_SIPNUM = L.FISNO AND H.STRA_SIPKONT = L.STRA_SIPKONT
                                          AND H.STOK_KODU = L.STOK_KODU AND H.STHAR_GCKOD = 'C'), 0))"},
};

// Runs all the checks against the company's current rows. A failed check does not stop the others,
// so one run names every kind of total that went wrong, together with the step that caused it.
void ExpectAllAgree(ReadyCompany& company, const char* after)
{
    for (const auto& [name, query] : Checks)
        EXPECT_EQ(company.Value(query).ToInt(), 0) << name << " after " << after;
}

TEST(KeptTotals, AgreeWithTheirRowsThroughChanges)
{
    ReadyCompany company(CompanyKind::Sample);
    // Stops the test if the sample has no delivered order lines. With none, the check of delivered
    // quantities could compare zero with zero and prove nothing.
    ASSERT_GT(company.Value("SELECT COUNT(*) FROM TBLSIPATRA WHERE FIRMA_DOVTUT > 0").ToInt(), 0);
    ExpectAllAgree(company, "the load");

    // The first four updates change the amount and the key in the same statement, so the old key
    // must lose the old amount and the new key must gain the new one. A debit of 100 on M000001,
    // for example, has to take 100 from that customer and add 110 to M000003. The bank rows change
    // side in the same way: a debit of 50 becomes a credit of 100. The last update changes only
    // quantities, on movements that carry an order number, and so reaches the delivered
    // quantities.
    company.Db().Run(R"(
        UPDATE TBLCAHAR SET BORC = BORC + 10, CARI_KOD = 'M000003' WHERE CARI_KOD = 'M000001' AND BORC > 0
        UPDATE TBLBNKHESTRA SET TUTAR = TUTAR * 2, BA = 'A' WHERE VRNHESKODU = 'ANB-TL-01' AND BA = 'B'
        UPDATE TBLMUHFIS SET TUTAR = TUTAR + 1, AY_KODU = 2 WHERE AY_KODU = 1 AND SIRA = 1
        UPDATE TBLSTHAR SET STHAR_GCMIK = STHAR_GCMIK + 1, DEPO_KODU = 2 WHERE STOK_KODU = 'ST000001'
        UPDATE TBLSTHAR SET STHAR_GCMIK = STHAR_GCMIK + 2 WHERE STHAR_SIPNUM IS NOT NULL)");
    ExpectAllAgree(company, "updates");

    // An update that changes amounts, kept by difference, still computes again the keys that lost their rows.
    company.Db().Run(R"(
        DELETE FROM TBLMUPLANSUBE WHERE HESAP_KODU = (SELECT MIN(HES_KOD) FROM TBLMUHFIS WHERE SIRA = 1)
        UPDATE TBLMUHFIS SET TUTAR = TUTAR + 3 WHERE SIRA = 1
        DELETE FROM TBLSTOKPH WHERE STOK_KODU = 'ST000003'
        UPDATE TBLSTHAR SET STHAR_GCMIK = STHAR_GCMIK + 1 WHERE STOK_KODU IN ('ST000003', 'ST000004'))");
    // The totals rows were deleted before the amounts changed, so adding the difference alone
    // would be wrong: if an account's only row goes from 100 to 103, a new total built from the
    // difference would hold 3 instead of 103. The stock update touches ST000003, whose balance was
    // deleted, and ST000004, whose balance was not, in a single statement, so both cases must be
    // handled side by side.
    ExpectAllAgree(company, "updates of amounts beside missing totals");

    // Customer and bank rows are deleted from one side only, so the total of the other side must
    // stay as it is. Deleting the movements of an order must also lower the delivered quantity on
    // its lines.
    company.Db().Run(R"(
        DELETE FROM TBLCAHAR WHERE CARI_KOD = 'M000003' AND ALACAK > 0
        DELETE FROM TBLBNKHESTRA WHERE VRNHESKODU = 'KTB-KRD-01' AND BA = 'B'
        DELETE FROM TBLMUHFIS WHERE AY_KODU = 3
        DELETE FROM TBLSTHAR WHERE STOK_KODU = 'ST000002' OR STHAR_SIPNUM = 'MS0000000000001')");
    ExpectAllAgree(company, "deletes");

    // What the stock transfer does to the new year before it touches every movement.
    company.Db().Run(R"(
        UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0, F_YEDEK3 = 0, F_YEDEK4 = 0
        DELETE FROM STOKPH
        UPDATE TBLSTHAR SET F_YEDEK5 = F_YEDEK5 + 1)");
    // The last update changes no quantity, so its difference is 0 and adding it would leave the
    // cleared totals empty. They agree again only if the touched movements make their keys be
    // summed anew.
    ExpectAllAgree(company, "totals were cleared and movements touched");
}

// Adds up the disagreeing keys of all checks. Unlike ExpectAllAgree it reports no failure itself,
// so a test can require that totals are wrong.
int Disagreeing(ReadyCompany& company)
{
    int keys = 0;
    for (const auto& [name, query] : Checks)
        keys += company.Value(query).ToInt();
    return keys;
}

TEST(KeptTotals, AreRebuiltWhenTheirTriggersComeBackOn)
{
    // A table with two triggers is listed twice, so its rebuild below runs twice, the first time
    // while its other trigger is still off.
    const std::pair<const char*, const char*> Triggers[] = {
        {"TBLCAHAR", "ZQT_CAHARIU"}, {"TBLCAHAR", "ZQT_CAHARD"},  {"TBLBNKHESTRA", "ZQT_BNKHESTRA"},
        {"TBLMUHFIS", "ZQT_MUHFIS"}, {"TBLSTHAR", "ZQT_STHARIU"}, {"TBLSTHAR", "ZQT_STHARD"}};
    ReadyCompany company(CompanyKind::Sample);
    // A disabled trigger stays defined but does not fire, so the writes below change the rows and
    // leave the totals behind.
    for (const auto& [table, trigger] : Triggers)
        company.Db().Run(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2").arg(table, trigger));

    // Inserts (on keys with totals and on new ones: an account, a depot), updates and deletes while they are off.
    company.Db().Run(R"(
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK) VALUES ('M000001', '2024-12-30', 12.5, 0)
        UPDATE TBLCAHAR SET ALACAK = ALACAK + 1 WHERE CARI_KOD = 'M000003'
        DELETE FROM TBLCAHAR WHERE CARI_KOD = 'M000005'
        INSERT INTO TBLBNKHESTRA (VRNHESKODU, BA, TUTAR, DOVIZTUTAR) VALUES ('ANB-USD-01', 'A', 300, 10)
        DELETE FROM TBLBNKHESTRA WHERE VRNHESKODU = 'KTB-KRD-01' AND BA = 'B'
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('999-01', 'Yeni', 'M')
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, MIKTAR, SUBE_KODU) VALUES
            (4, 'YENI00000000001', 1, '999-01', '2024-04-01', '1', 40.25, 2, 0),
            (4, 'YENI00000000001', 2, '100-01-001', '2024-04-01', '2', 40.25, 0, 0)
        UPDATE TBLMUHFIS SET TUTAR = TUTAR + 1 WHERE AY_KODU = 5 AND SIRA = 1
        DELETE FROM TBLMUHFIS WHERE AY_KODU = 6
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_NF, DEPO_KODU, SUBE_KODU,
                              STHAR_SIPNUM, STRA_SIPKONT, STHAR_CARIKOD, STHAR_BF)
        VALUES ('ST000001', 3, 'G', '2024-12-30', 4, 7, 0, NULL, 0, NULL, 4),
               ('ST000003', 1, 'C', '2024-12-30', 9, 1, 0, 'MS0000000000001', 2, 'M000001', 9)
        UPDATE TBLSTHAR SET STHAR_GCMIK = STHAR_GCMIK + 1 WHERE STOK_KODU = 'ST000007'
        DELETE FROM TBLSTHAR WHERE STOK_KODU = 'ST000002' OR STHAR_SIPNUM = 'MS0000000000002')");
    // If the triggers had still fired, the totals would agree already and the check after the
    // rebuild would prove nothing.
    ASSERT_GT(Disagreeing(company), 0) << "the writes went past the switched-off triggers unseen";

    // What switching a trigger on does (TargetCompany::AlterTrg, the new-year copy): its table's totals are rebuilt.
    for (const auto& [table, trigger] : Triggers) {
        company.Db().Run(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER %2").arg(table, trigger));
        // Enabling a trigger does not visit rows written while it was off, so the totals need this
        // separate call. It runs after each trigger, so a repeated rebuild must compute the same
        // totals again and not add to them.
        company.Db().Run(QStringLiteral("EXEC ZQK_TOPLAMLARI_YENILE '%1'").arg(table));
    }
    // The rebuild has to reach keys that had no totals, such as account 999-01 and depot 7, and
    // also keys that lost their rows: customer M000005 has no movements left, so both of its
    // totals must be 0.
    ExpectAllAgree(company, "the triggers came back on");
    // ... and they keep them again.
    company.Db().Run(R"(
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
            (4, 'YENI00000000001', 3, '999-01', '2024-04-02', '2', 0.25, 0)
        DELETE FROM TBLSTHAR WHERE DEPO_KODU = 7)");
    // Deleting the depot 7 movements may leave a balance of zero or no balance row at all; the
    // check treats both as 0.
    ExpectAllAgree(company, "writes after the triggers came back on");
    // The ledger check adds the twelve months together, so this reads the April columns
    // themselves: the debit of 40.25 written while the triggers were off, less the credit of 0.25
    // written afterwards, gives 40.
    EXPECT_EQ(company.Value("SELECT BOAY_TUT4 - ALAY_TUT4 FROM TBLMUPLANSUBE WHERE HESAP_KODU = '999-01'").ToDouble(),
              40.0);
}

TEST(KeptTotals, GiveBankMovementsTheNextKeysUnlessTheyBringTheirOwn)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run(R"(
        INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPTIPI) VALUES ('B1', 0)
        UPDATE TBLBNKHESTRASIRA SET NEXTINCKEYNO = 41
        INSERT INTO TBLBNKHESTRA (VRNHESKODU, BA, TUTAR)
        SELECT 'B1', 'B', 10 UNION ALL SELECT 'B1', 'A', 4
        INSERT INTO TBLBNKHESTRA (VRNHESKODU, BA, TUTAR, INCKEYNO, OTOINCKEYNO) VALUES ('B1', 'B', 1, 7, 'H'))");

    const auto rows = company.Rows("SELECT INCKEYNO FROM TBLBNKHESTRA ORDER BY OTOSIRANO").rows;
    // Stops here if the count is wrong, because the lines below index the rows directly.
    ASSERT_EQ(rows.size(), 3u);
    // The first two rows come from one INSERT, so keys must be given per row and not per
    // statement: the counter stood at 41, and they receive 41 and 42.
    EXPECT_EQ(rows[0][0].ToInt(), 41);
    EXPECT_EQ(rows[1][0].ToInt(), 42);
    // The row inserted with OTOINCKEYNO 'H' keeps the 7 it brought.
    EXPECT_EQ(rows[2][0].ToInt(), 7);
    // Only the two numbered rows moved the counter, from 41 to 43; the row with its own key used
    // none.
    EXPECT_EQ(company.Value("SELECT NEXTINCKEYNO FROM TBLBNKHESTRASIRA").ToInt(), 43);
    // All three rows count in the totals however they got their keys: debits of 10 and 1 less a
    // credit of 4 give 7.
    EXPECT_EQ(company.Value("SELECT HESBORCTOP - HESALACTOP FROM TBLBNKHESSABIT").ToDouble(), 7.0);
}

} // namespace

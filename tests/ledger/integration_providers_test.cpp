// The accounting-integration providers on the sample company: online vouchers, staging rows with and without
// integrated accounting, corrections of a key posted before, the voucher of a day or an invoice period, a
// foreign company's connection, and the factory's choice.
#include "ledger/integration_helpers.h"
#include "ledger/provider_factory.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_interface.h"
#include "core/session_lists.h"
#include "data/connection.h"
#include "data/query.h"
#include "ledger/form_integration.h"
#include "ledger/legacy_provider.h"
#include "ledger/offline_provider.h"
#include "ledger/online_provider.h"
#include "platform/text_format.h"

namespace {

using namespace ledger;

const QString Company = QStringLiteral("ORNEK");
const QString Key = QStringLiteral("011000000000000001K1");

class Providers : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Company, QStringLiteral(R"(
            DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHAGEC;
            DELETE FROM TBLMUPLAN WHERE HESAP_KODU IN ('600.01', '601.01', '391.01', '120.01', '100.01');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600.01', 'Yurt içi satışlar', 'M'),
                ('601.01', 'Yurt dışı satışlar', 'M'), ('391.01', 'Hesaplanan KDV', 'M'),
                ('120.01', 'Alıcılar', 'M'), ('100.01', 'Kasa', 'M');
            UPDATE TBLMUHAPRM SET YEDEK4 = 'E';
            DELETE FROM TBLKASAMAS;
            INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, MUH_KOD) VALUES ('K1', 1, '100.01'))"));
        session->SetVorelk_Sube(1);
        session->SetMuhEnteg(true);
        session->SetMuhCevrimIci(true);
    }

    static PackAccountData Accounts()
    {
        PackAccountData accounts;
        accounts.SubeliMuh = true;
        accounts.cariheskod = QStringLiteral("120.01");
        return accounts;
    }

    static Enteg_rec Line(const char* kind, const char* account, double amount, int day = 5, const QString& key = Key)
    {
        Enteg_rec line;
        EntegRecHazirla(line);
        line.MGecDK = QLatin1String(kind);
        line.Kod = QLatin1String(account);
        line.Tutar = amount;
        line.Tarih = platform::TDateTime::FromDate(2024, 1, day);
        line.EntegrefKey = key;
        line.Aciklama = QStringLiteral("Fatura 1");
        line.KayitTipi = 1;
        line.Ks_Kod = QStringLiteral("K1");
        EntegRecTamamla(line);
        return line;
    }

    static void Post(TBaseARProvider& provider, const std::vector<Enteg_rec>& lines, bool again = false,
                     const QString& key = Key)
    {
        if (again)
            provider.ProcessOldRecord(key);
        for (const Enteg_rec& line : lines)
            provider.AddToAccList(line);
        provider.ProcessNewRecord(QStringLiteral("1"));
        EXPECT_EQ(provider.LastError(), QString());
    }

    static std::unique_ptr<TBaseARProvider> Provider()
    {
        return TARProviderFactory::createARProvider(Accounts(), nullptr, {});
    }

    std::vector<Enteg_rec> Sale(double net, double vat, const QString& key = Key)
    {
        return {Line("CB", "600.01", net, 5, key), Line("CB", "391.01", vat, 5, key),
                Line("CB", "120.01", -(net + vat), 5, key)};
    }

    std::string Lines()
    {
        return Text(Company, QStringLiteral("SELECT AY_KODU, FISNO, SIRA, HES_KOD, BA, TUTAR, KAYITSEKLI, ISLEMSIRANO "
                                            "FROM TBLMUHFIS ORDER BY FISNO, SIRA"));
    }

    bool TransactionOpen()
    {
        data::TXQuery query;
        query.OpenForTestConnection();
        return query.Connection() && query.Connection()->InTransaction();
    }
};

TEST_F(Providers, OnlineWritesOneVoucherAndReplacesItWhenTheKeyIsPostedAgain)
{
    Post(*Provider(), Sale(1000, 180));
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU FROM TBLMUHMAS")),
              "1|000010000000001|M|1");
    EXPECT_EQ(Lines(), "1|000010000000001|1|600.01|2|1000.00000000|D|1\n"
                       "1|000010000000001|2|391.01|2|180.00000000|D|1\n"
                       "1|000010000000001|3|120.01|1|1180.00000000|D|1");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT COUNT(DISTINCT GUID), MAX(LEN(GUID)), MIN(MGECDK) FROM TBLMUHFIS")),
              "1|36|CB");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT MUHSIRA, AYSIRA FROM TBLMUHFISEK ORDER BY MUHSIRA")),
              "1|1\n2|2\n3|3");

    // The changed document: the same voucher with exactly its new lines and their detail rows.
    Post(*Provider(), Sale(900, 162), true);
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS")), "1");
    EXPECT_EQ(Lines(), "1|000010000000001|1|600.01|2|900.00000000|D|1\n"
                       "1|000010000000001|2|391.01|2|162.00000000|D|1\n"
                       "1|000010000000001|3|120.01|1|1062.00000000|D|1");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT MUHSIRA, AYSIRA FROM TBLMUHFISEK ORDER BY MUHSIRA")),
              "1|1\n2|2\n3|3");
}

TEST_F(Providers, OnlineReversesTheLatestPostingBeforeItWritesTheNewOne)
{
    Post(*Provider(), Sale(1000, 180));
    session->SetMuhTersKayit(true);
    Post(*Provider(), Sale(900, 162), true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT HES_KOD, BA, TUTAR, ISLEMSIRANO FROM TBLMUHFIS "
                                           "WHERE KAYITSEKLI = 'T' ORDER BY SIRA")),
              "600.01|1|1000.00000000|2\n391.01|1|180.00000000|2\n120.01|2|1180.00000000|2");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT HES_KOD, BA, TUTAR, ISLEMSIRANO FROM TBLMUHFIS "
                                           "WHERE KAYITSEKLI = 'D' AND ISLEMSIRANO = 2 ORDER BY SIRA")),
              "600.01|2|900.00000000|2\n391.01|2|162.00000000|2\n120.01|1|1062.00000000|2");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM TBLMUHFIS "
                                            "WHERE HES_KOD = '120.01'")),
              "1062.00000000");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(DISTINCT GUID) FROM TBLMUHFIS")), "1");

    // Postings of the key on two days: the next reversal numbers above every one of them.
    Exec(Company, QStringLiteral(R"(
        DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS;
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, SUBE_KODU, GUID,
                               ISLEMSIRANO, KAYITSEKLI, MGECDK)
        VALUES (1, '000010000000001', 1, '600.01', '2024-01-03', '2', 10, '011000000000000001K1', 1, 'G1', 1, 'D', 'CB'),
               (1, '000010000000001', 2, '120.01', '2024-01-03', '1', 10, '011000000000000001K1', 1, 'G1', 1, 'D', 'CB'),
               (1, '000010000000002', 1, '600.01', '2024-01-05', '2', 20, '011000000000000001K1', 1, 'G1', 3, 'D', 'CB'),
               (1, '000010000000002', 2, '120.01', '2024-01-05', '1', 20, '011000000000000001K1', 1, 'G1', 3, 'D', 'CB'))"));
    Post(*Provider(), {}, true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FISNO, SIRA, HES_KOD, BA, TUTAR, ISLEMSIRANO FROM TBLMUHFIS "
                                           "WHERE KAYITSEKLI = 'T' ORDER BY SIRA")),
              "000010000000002|3|600.01|1|20.00000000|4\n000010000000002|4|120.01|2|20.00000000|4");
}

TEST_F(Providers, DailyGroupingSharesTheDaysVoucherOfAKind)
{
    struct Case {
        const char* what;
        const char* settings;
        const char* vouchers;
    };
    const Case cases[] = {
        {"a voucher a posting", "GUNBAZAKTARIM = 'H', GUNBAZFISNO = 'H'",
         "000010000000001|2\n000010000000002|2\n000010000000003|2"},
        {"daily numbers", "GUNBAZAKTARIM = 'H', GUNBAZFISNO = 'E'",
         "000010105000001|2\n000010105000002|2\n000010106000001|2"},
        {"the day's voucher", "GUNBAZAKTARIM = 'E', GUNBAZFISNO = 'H'", "000010000000001|4\n000010000000002|2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Exec(Company, QStringLiteral("DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; "
                                     "UPDATE TBLMUHAPRM SET ") +
                          QLatin1String(test.settings));
        for (const auto& [key, day] :
             {std::pair{"011000000000000001K1", 5}, {"011000000000000002K1", 5}, {"011000000000000003K1", 6}}) {
            const QString k = QLatin1String(key);
            Post(*Provider(), {Line("CB", "600.01", 10, day, k), Line("CB", "120.01", -10, day, k)}, false, k);
        }
        EXPECT_EQ(Text(Company, QStringLiteral("SELECT FISNO, COUNT(*) FROM TBLMUHFIS GROUP BY FISNO ORDER BY FISNO")),
                  test.vouchers);
        EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS")),
                  Value(Company, QStringLiteral("SELECT COUNT(DISTINCT FISNO) FROM TBLMUHFIS")));
    }
}

TEST_F(Providers, OnlineWritesTheCashSideOfACashReceipt)
{
    Post(*Provider(), {Line("KB", "600.01", 100)});
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA")),
              "600.01|2|100.00000000\n100.01|1|100.00000000");
    // The description is read back as the program reads it, through the connection's code page.
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT ACIKLAMA FROM MUHFIS WHERE SIRA = 2"));
    EXPECT_EQ(query.Fields(0).AsString(), core::MesajGetir({core::Module::Entegre, 1201}));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT FISTIP FROM TBLMUHMAS")), "T");
}

TEST_F(Providers, StagingRowsSupersedeTheKeysEarlierRows)
{
    session->SetMuhEnteg(false);
    auto lines = Sale(1000, 180);
    Enteg_rec empty = Line("CB", "600.01", 0);
    lines.push_back(empty);
    lines[0].Belge_Tarih = platform::TDateTime(2.0);
    lines[1].Belge_Tarih = platform::TDateTime::FromDate(2024, 1, 4);
    auto provider = Provider();
    ASSERT_NE(dynamic_cast<TLegacyProvider*>(provider.get()), nullptr);
    Post(*provider, lines);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KOD, TUTAR, KAYITTIPI, SUBE_KODU, BELGE_TARIH, KAYITYAPANKUL "
                                           "FROM TBLMUHAGEC ORDER BY SIRA")),
              "600.01|1000.00000000|1|1|NULL|YONETICI\n"
              "391.01|180.00000000|1|1|2024-01-04 00:00:00|YONETICI\n"
              "120.01|-1180.00000000|1|1|NULL|YONETICI");

    Post(*Provider(), Sale(900, 162), true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KAYITTIPI, COUNT(*), COUNT(DUZELTMETARIHI), MIN(DUZELTMEYAPANKUL) "
                                           "FROM TBLMUHAGEC GROUP BY KAYITTIPI ORDER BY KAYITTIPI")),
              "1|3|0|NULL\n3|3|3|YONETICI");
}

TEST_F(Providers, OfflineCorrectsAKeyByItsVoucherLines)
{
    Post(*Provider(), Sale(1000, 180));
    session->SetMuhCevrimIci(false);
    auto replacing = Provider();
    ASSERT_NE(dynamic_cast<TOfflineARProvider*>(replacing.get()), nullptr);
    Post(*replacing, Sale(900, 162), true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KAYITTIPI, MGECDK, KOD, TUTAR, ACIKLAMA FROM TBLMUHAGEC "
                                           "ORDER BY SIRA")),
              "5|DD|NULL|0.00000000|000010000000001 / Fatura 1\n"
              "4|CB|600.01|900.00000000|Fatura 1\n"
              "4|CB|391.01|162.00000000|Fatura 1\n"
              "4|CB|120.01|-1062.00000000|Fatura 1");

    // Reverse rows of a cash receipt: its debit line (the cash side) reverses negative, its credit positive.
    Exec(Company, QStringLiteral("DELETE FROM TBLMUHAGEC; DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; "
                                 "DELETE FROM TBLMUHMAS"));
    session->SetMuhCevrimIci(true);
    Post(*Provider(), {Line("KB", "600.01", 100)});
    session->SetMuhCevrimIci(false);
    session->SetMuhTersKayit(true);
    Post(*Provider(), {}, true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KAYITTIPI, KOD, TUTAR, KAYITSEKLI, ISLEMSIRANO FROM TBLMUHAGEC "
                                           "ORDER BY SIRA")),
              "2|600.01|100.00000000|T|2\n2|100.01|-100.00000000|T|2");
}

TEST_F(Providers, AFailedPostingInItsOwnTransactionLeavesNothing)
{
    // The operation type T1 replaces 600.xx by 601.xx, and 601.02 is not in the chart.
    session->SetIslTipBazHesKodDegisim(true);
    session->FillIslemHesKodlari();
    auto* records = dynamic_cast<core::TIslemHesKodlari*>(session->IslemHesKodlari());
    ASSERT_NE(records, nullptr);
    records->Add({QStringLiteral("T1"), QStringLiteral("600.??"), QStringLiteral("601.??")});
    core::SetIntegrationReferenceCode(QStringLiteral("T1"));
    const QString missing = platform::Format(core::MesajGetir({core::Module::Vorelk, 2140}), {"601.02"});

    struct Case {
        const char* what;
        bool integration;
        bool online;
    };
    for (const Case& test : {Case{"staging", false, false}, Case{"online", true, true}, Case{"offline", true, false}}) {
        SCOPED_TRACE(test.what);
        session->SetMuhEnteg(test.integration);
        session->SetMuhCevrimIci(test.online);
        auto provider = Provider();
        provider->AddToAccList(Line("CB", "600.01", 10));
        provider->AddToAccList(Line("CB", "600.02", 10));
        provider->AddToAccList(Line("CB", "120.01", -20));
        provider->ProcessNewRecord(QStringLiteral("1"));
        EXPECT_EQ(provider->LastError(), missing);
        EXPECT_EQ(Value(Company, QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLMUHAGEC) + (SELECT COUNT(*) FROM "
                                                "TBLMUHFIS) + (SELECT COUNT(*) FROM TBLMUHMAS)")),
                  "0");
        EXPECT_FALSE(TransactionOpen());
        // The next record on the same provider posts and reports no error of its own.
        Post(*provider, Sale(10, 0), false, QStringLiteral("011000000000000002K1"));
        EXPECT_NE(Value(Company, QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLMUHAGEC) + (SELECT COUNT(*) FROM "
                                                "TBLMUHFIS)")),
                  "0");
        Exec(Company, QStringLiteral("DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; "
                                     "DELETE FROM TBLMUHAGEC"));
    }

    // Inside the caller's transaction the failure is raised, and the caller rolls back.
    ProviderFlags inside;
    inside.InTransaction = true;
    auto provider = TARProviderFactory::createARProvider(Accounts(), nullptr, inside);
    provider->AddToAccList(Line("CB", "600.02", 10));
    EXPECT_THROW(provider->ProcessNewRecord(QStringLiteral("1")), core::EVorelkWarning);
    EXPECT_EQ(provider->AccCount(), 1);
    core::SetIntegrationReferenceCode({});
}

TEST_F(Providers, ARoundingDifferenceWithoutAnAccountStopsTheVoucher)
{
    // 1000 and 180 against 1180.01: a difference of 0.01 goes to the customer account, or with none (and no
    // rounding account) nowhere, and then nothing of the voucher is written.
    const std::vector<Enteg_rec> lines{Line("CB", "600.01", 1000), Line("CB", "391.01", 180),
                                       Line("CB", "120.01", -1180.01)};
    PackAccountData none = Accounts();
    none.cariheskod.clear();
    auto provider = TARProviderFactory::createARProvider(none, nullptr, {});
    for (const Enteg_rec& line : lines)
        provider->AddToAccList(line);
    provider->ProcessNewRecord(QStringLiteral("1"));
    EXPECT_EQ(provider->LastError(), core::MesajGetir({core::Module::Entegre, 1251}));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLMUHFIS) + (SELECT COUNT(*) FROM "
                                            "TBLMUHMAS)")),
              "0");
    EXPECT_FALSE(TransactionOpen());

    auto online = Provider();
    Post(*online, lines);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS WHERE SIRA = 4")),
              "120.01|2|0.01000000");
    // The balancing found nothing left to do once the rounding line stood: a result other than balanced, kept.
    const auto* kept = dynamic_cast<const TOnlineARProvider*>(online.get());
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->FisyuvL().size(), 1U);
    EXPECT_EQ(kept->FisyuvL().front().Sonuc, RoundingResult::NothingToDo);
    EXPECT_EQ(kept->FisyuvL().front().FisNo, QStringLiteral("000010000000001"));
}

TEST_F(Providers, AProviderCommitsOnlyTheTransactionItBegan)
{
    session->SetMuhEnteg(false);
    data::TXQuery query;
    query.OpenForTestConnection();
    data::DbConnection* connection = query.Connection();
    ASSERT_NE(connection, nullptr);

    // A log record inside a transaction someone else began joins it and leaves it to its owner.
    connection->BeginTrans();
    auto provider = Provider();
    provider->AddToAccList(Line("CB", "600.01", 10));
    provider->ProcessLogRecord(QStringLiteral("1"), QStringLiteral("Fatura silindi"));
    EXPECT_EQ(provider->LastError(), QString());
    EXPECT_TRUE(connection->InTransaction());
    connection->RollbackTrans();
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC")), "0");

    // A posting that cannot begin its own transaction writes nothing and says so.
    connection->BeginTrans();
    provider->AddToAccList(Line("CB", "600.01", 10));
    provider->ProcessNewRecord(QStringLiteral("1"));
    EXPECT_EQ(provider->LastError(), core::MesajGetir({core::Module::Fatura, 1546}));
    connection->RollbackTrans();
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC")), "0");

    // On its own it commits the log row it wrote.
    provider = Provider();
    provider->AddToAccList(Line("CB", "600.01", 10));
    provider->ProcessLogRecord(QStringLiteral("1"), QStringLiteral("Fatura silindi"));
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KAYITTIPI, MGECDK, ACIKLAMA FROM TBLMUHAGEC")),
              "5|DD|Fatura silindi");
}

TEST_F(Providers, ACustomersKeyMatchesOnlyItsOwnRows)
{
    const QString c1 = QStringLiteral("011000000000000001C_1");
    const QString cx1 = QStringLiteral("011000000000000001CX1");
    const auto rowsOf = [&](const char* key) {
        return Text(Company, QStringLiteral("SELECT KAYITTIPI, KOD, TUTAR FROM TBLMUHAGEC WHERE ENTEGREFKEY = '%1' "
                                            "ORDER BY SIRA")
                                 .arg(QLatin1String(key))) +
               "/" +
               Text(Company, QStringLiteral("SELECT FISNO, SIRA, BA, TUTAR FROM TBLMUHFIS WHERE ENTEGREFKEY = '%1' "
                                            "ORDER BY FISNO, SIRA")
                                 .arg(QLatin1String(key)));
    };
    for (const bool integration : {false, true}) {
        SCOPED_TRACE(integration ? "online" : "staging");
        session->SetMuhEnteg(integration);
        Post(*Provider(), Sale(50, 9, cx1), false, cx1);
        Post(*Provider(), Sale(100, 18, c1), false, c1);
        const std::string before = rowsOf("011000000000000001CX1");
        ASSERT_NE(before, "/");
        Post(*Provider(), Sale(200, 36, c1), true, c1);
        EXPECT_EQ(rowsOf("011000000000000001CX1"), before);
        // The key itself was replaced.
        EXPECT_EQ(Value(Company, integration ? QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS WHERE TUTAR = 200")
                                             : QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC WHERE TUTAR = 200 "
                                                              "AND KAYITTIPI = 1")),
                  "1");
        Exec(Company, QStringLiteral("DELETE FROM TBLMUHAGEC; DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; "
                                     "DELETE FROM TBLMUHMAS"));
    }
}

TEST_F(Providers, TheFactoryChoosesByTheSwitchesAndTheUsersProgramFlag)
{
    session->SetAdminMi(false);
    struct Case {
        bool integration;
        bool online;
        const char* userFlag;
        const char* provider;
    };
    const Case cases[] = {
        {false, true, "E", "staging"}, {true, true, "H", "offline"},  {true, true, "", "online"},
        {true, false, "E", "online"},  {true, false, "H", "offline"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.provider) + " " + test.userFlag);
        session->SetMuhEnteg(test.integration);
        session->SetMuhCevrimIci(test.online);
        Exec(Company, QStringLiteral("DELETE FROM TBLKULLANPROGP"));
        if (*test.userFlag)
            Exec(Company, QStringLiteral("INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, "
                                         "YEDEK3) VALUES (1, 1, 24, 0, '%1')")
                              .arg(QLatin1String(test.userFlag)));
        const auto provider = TBazkitProviderFactory::createARProvider({});
        const char* made = dynamic_cast<TLegacyProvider*>(provider.get())     ? "staging"
                           : dynamic_cast<TOnlineARProvider*>(provider.get()) ? "online"
                                                                              : "offline";
        EXPECT_STREQ(made, test.provider);
    }
}

TEST(IntegrationLines, MovementKindAndAccountByTheLinesSide)
{
    QString account = QStringLiteral("KEEP");
    QString kind;
    EXPECT_FALSE(MGecDKBelirle(QLatin1Char('B'), QLatin1Char('S'), account, kind, QLatin1Char('E'), QLatin1Char('E'),
                               QLatin1Char('H'), QStringLiteral("120.01"), QString()));
    EXPECT_EQ(kind, QStringLiteral("SB"));
    EXPECT_EQ(account, QString());
    EXPECT_TRUE(MGecDKBelirle(QLatin1Char('A'), QLatin1Char('C'), account, kind, QLatin1Char('E'), QLatin1Char('H'),
                              QLatin1Char('H'), QStringLiteral("120.01"), QString()));
    EXPECT_EQ(kind, QStringLiteral("CA"));
    EXPECT_EQ(account, QStringLiteral("120.01"));
    EXPECT_FALSE(MGecDKBelirle(QLatin1Char('B'), QLatin1Char('C'), account, kind, QLatin1Char('H'), QLatin1Char('E'),
                               QLatin1Char('E'), QString(), QString()));
    EXPECT_EQ(kind, QStringLiteral("CA"));

    TEntegTree sums;
    sums.SetValue(7, 0.1);
    sums.SetValue(3, 2.5);
    sums.SetValue(7, 0.30000000000000004);
    EXPECT_EQ(sums.Count(), 2);
    EXPECT_EQ(sums.GetValue(7), 0.30000000000000004);
    EXPECT_EQ(sums.GetValue(9), 0);
    EXPECT_EQ(sums.GetKey(1), 3);
    EXPECT_EQ(sums.GetMap(0), 0.30000000000000004);
}

TEST_F(Providers, AccountsAreReplacedByTheOperationType)
{
    session->SetIslTipBazHesKodDegisim(true);
    session->FillIslemHesKodlari();
    auto* records = dynamic_cast<core::TIslemHesKodlari*>(session->IslemHesKodlari());
    ASSERT_NE(records, nullptr);
    records->Add({QStringLiteral("T2"), QStringLiteral("600.??"), QStringLiteral("999.??")});
    records->Add({QStringLiteral("T1"), QStringLiteral("600.??"), QStringLiteral("601.??")});
    const std::pair<const char*, const char*> cases[] = {{"600.01", "601.01"}, {"600", "600"}, {"391.01", "391.01"}};
    for (const auto& [from, to] : cases) {
        QString result;
        IslTipBazHesKodu(QLatin1String(from), QStringLiteral("T1"), result);
        EXPECT_EQ(result, QLatin1String(to)) << from;
    }
    QString result;
    IslTipBazHesKodu(QStringLiteral("600.01"), QString(), result);
    EXPECT_EQ(result, QStringLiteral("600.01"));
    session->SetIslTipBazHesKodDegisim(false);
    IslTipBazHesKodu(QStringLiteral("600.01"), QStringLiteral("T1"), result);
    EXPECT_EQ(result, QStringLiteral("600.01"));
}

} // namespace

TEST_F(Providers, InvoicePostingsShareTheVoucherOfTheirPeriodUpToItsCount)
{
    // Periods of five days, three invoices a voucher.
    session->PrgParam()->AddPrgItem(QStringLiteral("MUHASEBE"), QStringLiteral("EDEFTERFATURAAYNIFIS"),
                                    QStringLiteral("5;3"));
    Exec(Company, QStringLiteral("UPDATE TBLMUHAPRM SET GUNBAZAKTARIM = 'H', GUNBAZFISNO = 'H'"));
    const auto invoice = [](const char* key, int day, const char* document = "Fatura") {
        std::vector<Enteg_rec> lines{Line("CB", "600.01", 10, day, QLatin1String(key)),
                                     Line("CB", "120.01", -10, day, QLatin1String(key))};
        for (Enteg_rec& line : lines)
            line.Belge_Tipi = QLatin1String(document);
        return lines;
    };
    const auto provider = Provider();
    // The fourth invoice of days 1 to 5 opens a voucher, day 6 is the next period, and a later invoice of the
    // first period joins the period's latest voucher; a document other than an invoice has a voucher of its own.
    for (const auto& [key, day] : {std::pair{"011000000000000001K1", 1},
                                   {"011000000000000002K1", 2},
                                   {"011000000000000003K1", 5},
                                   {"011000000000000004K1", 4},
                                   {"011000000000000005K1", 6},
                                   {"011000000000000006K1", 3}})
        Post(*provider, invoice(key, day), false, QLatin1String(key));
    Post(*provider, invoice("011000000000000007K1", 2, "Diğer"), false, QStringLiteral("011000000000000007K1"));
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FISNO, SIRA, RIGHT(ENTEGREFKEY, 3), BA FROM TBLMUHFIS "
                                           "ORDER BY FISNO, SIRA")),
              "000010000000001|1|1K1|2\n000010000000001|2|1K1|1\n000010000000001|3|2K1|2\n"
              "000010000000001|4|2K1|1\n000010000000001|5|3K1|2\n000010000000001|6|3K1|1\n"
              "000010000000002|1|4K1|2\n000010000000002|2|4K1|1\n000010000000002|3|6K1|2\n"
              "000010000000002|4|6K1|1\n000010000000003|1|5K1|2\n000010000000003|2|5K1|1\n"
              "000010000000004|1|7K1|2\n000010000000004|2|7K1|1");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS")), "4");
}

TEST_F(Providers, AReversalInAVoucherOfItsOwnIsDatedToday)
{
    Post(*Provider(), Sale(1000, 180));
    session->SetMuhTersKayit(true);
    session->PrgParam()->AddPrgItem(QStringLiteral("MUH"), QStringLiteral("TERSKAYITAYRIFIS"), QString());
    Post(*Provider(), Sale(900, 162), true);

    const QDate today = QDate::currentDate();
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT AY_KODU, CONVERT(VARCHAR(10), TARIH, 120), SIRA, HES_KOD, BA, "
                                           "TUTAR, ISLEMSIRANO FROM TBLMUHFIS WHERE KAYITSEKLI = 'T' ORDER BY SIRA")),
              QStringLiteral("%1|%2|1|600.01|1|1000.00000000|2\n%1|%2|2|391.01|1|180.00000000|2\n"
                             "%1|%2|3|120.01|2|1180.00000000|2")
                  .arg(today.month())
                  .arg(today.toString(Qt::ISODate))
                  .toStdString());
    // The reversal's voucher has its own header and holds nothing else; the new lines stay on their day.
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS M WHERE EXISTS (SELECT 1 FROM TBLMUHFIS T "
                                            "WHERE T.KAYITSEKLI = 'T' AND T.FISNO = M.MAS_FISNO AND "
                                            "T.AY_KODU = M.AY_KODU)")),
              "1");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS D WHERE D.KAYITSEKLI = 'D' AND EXISTS "
                                            "(SELECT 1 FROM TBLMUHFIS T WHERE T.KAYITSEKLI = 'T' AND "
                                            "T.FISNO = D.FISNO AND T.AY_KODU = D.AY_KODU)")),
              "0");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT AY_KODU, CONVERT(VARCHAR(10), TARIH, 120), HES_KOD, BA, TUTAR "
                                           "FROM TBLMUHFIS WHERE KAYITSEKLI = 'D' AND ISLEMSIRANO = 2 ORDER BY SIRA")),
              "1|2024-01-05|600.01|2|900.00000000\n1|2024-01-05|391.01|2|162.00000000\n"
              "1|2024-01-05|120.01|1|1062.00000000");
}

TEST_F(Providers, AForeignConnectionPostsAndLooksUpInItsOwnCompany)
{
    const QString target = QStringLiteral("HEDEF");
    Exec(target, QStringLiteral(R"(
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600.01', 'Yurt içi satışlar', 'M'),
            ('391.01', 'Hesaplanan KDV', 'M'), ('120.01', 'Alıcılar', 'M');
        UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"));
    const Connect_Rec connection{session->DataBaseType(), target, session->DB_UserName(), session->DB_PassWord()};
    const auto provider = [&] {
        return TARProviderFactory::createARProvider(Accounts(), std::make_unique<Connect_Rec>(connection), {});
    };
    Post(*provider(), Sale(1000, 180));
    Post(*provider(), Sale(900, 162), true);
    EXPECT_EQ(Text(target, QStringLiteral("SELECT FISNO, SIRA, HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA")),
              "000010000000001|1|600.01|2|900.00000000\n000010000000001|2|391.01|2|162.00000000\n"
              "000010000000001|3|120.01|1|1062.00000000");
    EXPECT_EQ(Value(target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHFISEK")), "3");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS")), "0");
    EXPECT_TRUE(MuhFisVarMi(Key, &connection));
    EXPECT_FALSE(MuhFisVarMi(Key, nullptr));
    EXPECT_FALSE(MuhFisVarMi(QString(), &connection));

    // Without integration the staging rows go to that company too.
    session->SetMuhEnteg(false);
    Post(*provider(), Sale(1000, 180));
    EXPECT_EQ(
        Value(target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC WHERE ENTEGREFKEY = '011000000000000001K1'")),
        "3");
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC")), "0");
}

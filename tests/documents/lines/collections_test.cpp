// Card and cash collections: card numbers, installments and their due dates, deductions, posting and its undo,
// the cancel, the accounting lines and the special-account closing.
#include "documents/lines/collections.h"
#include "documents/lines/rules_fixture.h"

#include "core/installation_settings.h"
#include "core/messages.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "platform/text_format.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Prepares, posts, reposts and cancels the collections of one document and compares the resulting
// records and tables. Add puts rows into TBLTAHSILAT, Object makes a TKKObject for the same key,
// and Read loads the rows into it. KKKayitlariOlustur then builds cash, bank, customer and
// accounting records in memory, and KKHesaplaraIsle writes them, its argument telling a first
// posting from a repeated one. OzelHesapKapatmaIslemleri comes after the writing because it needs
// the keys of the written customer rows. Settings changed by plain SQL may need the query cache
// cleared before the next build.
const QString Ornek = u"ORNEK"_s;
// Add writes this key to the collection rows and Fill gives it to the object, so it is what ties a
// document to its rows in all the tables. The two must stay equal or Read finds nothing.
const QString Anahtar = u"06150000000120240305000000000000A12C001"_s;
const QString KartNo = u"5555555555554444"_s;

platform::TDateTime Day(int year, int month, int day)
{
    return platform::TDateTime::FromDate(year, month, day);
}

class Collections : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        session->SetMh_Hes_Ent(u'E');
        session->Ent_C().Set_muh_mustd(u'E');
        // Contracts and deductions are referred to by their running numbers, so the order of the
        // inserts matters: KARTA is contract 1 at bank A, KARTB contract 2 at bank B. KOM takes 2
        // percent and HIZ 1 percent. C_YEDEK1 differs between the contracts: '1' computes a
        // deduction on what earlier ones left, '0' on the gross amount.
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_TIP, M_KOD) VALUES ('C001', 'Deniz Ticaret', 'A', '120-01-901')
            INSERT INTO TBLKASAMAS (KSMAS_KOD, ISIM, MUH_KOD) VALUES ('01', 'Merkez', '100-01-901'), ('02', 'Şube', '100-01-902')
            INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('100-01-901', 'M'), ('100-01-902', 'M'), ('120-01-901', 'M'),
                ('102-01-901', 'M'), ('102-01-902', 'M'), ('780-01-901', 'M'), ('381-01-901', 'M')
            INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPISMI, DOVIZTIPI, VRNMUHKODU)
                VALUES ('BNK-A', 'Banka A', 0, '102-01-901'), ('BNK-B', 'Banka B', 0, '102-01-902')
            INSERT INTO TBLKRTSOZMAS (SOZKOD, BASTAR, BITTAR, BANKAVRNHESKODU)
                VALUES ('KARTA', '20200101', '20301231', 'BNK-A'), ('KARTB', '20200101', '20301231', 'BNK-B')
            INSERT INTO TBLKRTSOZTRA (KRTSOZMASINCKEYNO, TAKSITBAS, TAKSITBIT) VALUES (1, 1, 12), (2, 1, 12)
            INSERT INTO TBLBNKKSTMAS (KSTKODU, KSTORANI, KSTZAMANI, MASRAFMUHKODU, TAHAKKUKMUHKODU)
                VALUES ('KOM', 2, 1, '780-01-901', '381-01-901'), ('HIZ', 1, 1, '780-01-901', '381-01-901')
            INSERT INTO TBLKRTSOZKST (KRTSOZTRAINCKEYNO, BNKKSTINCKEYNO, C_YEDEK1, I_YEDEK1)
                VALUES (1, 1, '1', 1), (1, 2, '1', 2), (2, 1, '0', 1), (2, 2, '0', 2))"_s);
        // Answers cached before these inserts would hide the new rows from the code under test, so
        // the cache is emptied last.
        data::CreateCacheQueryInstance().ClearAllQuery();
    }

    // A collection object for the key, an invoice of customer C001 from cash box 01 unless changed.
    std::unique_ptr<TKKObject> Object(TKaynakMdl kaynak = kmFatura, platform::TDateTime tarih = Day(2024, 3, 5))
    {
        auto kk = std::make_unique<TKKObject>();
        Fill(*kk, kaynak, tarih);
        return kk;
    }
    // KASA_KOD stays empty in the rows Add writes, so the cash box given here, 01, is the one the
    // records are built with.
    void Fill(TKKObject& kk, TKaynakMdl kaynak, platform::TDateTime tarih)
    {
        TKrediObjInputRec& in = kk.FSourceObj.FInputRec;
        in.KaynakMdl = kaynak;
        in.KsKodu = u"01"_s;
        in.CKod = u"C001"_s;
        in.BelgeNo = u"A12"_s;
        in.BelgeTarih = tarih;
        in.Entegrefkey = Anahtar;
        in.FQJDVal[3] = 2;
        in.FQJDVal[4] = 2;
    }
    // A collection row of the key: cash, or a card of contract 1 (bank A) or 2 (bank B).
    void Add(const char* kind, double amount, int installments = 1, int contract = 1, const QString& card = {})
    {
        const bool cash = QLatin1String(kind) == QLatin1String("NAKİT");
        // The same number goes into both the contract and the contract row column, so contract n
        // must own contract row n, as SetUp arranges. Cash has 0 in both. A card number is encoded
        // before it is stored; without one the column stays an empty text.
        Exec(Ornek, u"INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TAKSITSAY, TUTAR, KARTNO, KRTSOZMASINCKEYNO, "
                    u"KRTSOZTRAINCKEYNO, DOVTIP, DOVTUTAR) VALUES ('%1', N'%2', %3, %4, '%5', %6, %6, 0, 0)"_s.arg(
                        Anahtar, QString::fromUtf8(kind), QString::number(installments), QString::number(amount),
                        card.isEmpty() ? QString() : KartNoKodla(card, true), QString::number(cash ? 0 : contract)));
    }
    // Later changes to TBLTAHSILAT reach the object only through another Read. Contract rows need
    // none, since KKKayitlariOlustur looks them up again on every build.
    void Read(TKKObject& kk)
    {
        data::TXQuery q;
        kk.FSourceObj.FInputList = TahsilatListesiOku(q, Anahtar);
    }
    // The pointers lead into the object's own bank list, so use them before the records are built
    // again or the object is destroyed.
    std::vector<const TBnkHesTraRec*> Movements(const TKKObject& kk, int kind)
    {
        std::vector<const TBnkHesTraRec*> result;
        for (const TBnkHesTraRec& b : kk.FBankaRecordList->Rows<TBnkHesTraRec>())
            if (b.HARTURU == kind)
                result.push_back(&b);
        return result;
    }
    // Amounts come in list order and are compared exactly as doubles, which works because the
    // records already hold amounts rounded to two decimals.
    std::vector<double> Amounts(const TKKObject& kk, int kind)
    {
        std::vector<double> result;
        for (const auto* b : Movements(kk, kind))
            result.push_back(b->TUTAR);
        return result;
    }
};

TEST_F(Collections, ACardNumberIsStoredOnlyEncryptedAndReadBackWithTheInstallationsKey)
{
    // Encoding one number twice gives two different texts, so stored texts can't be compared to
    // find equal cards; they have to be decoded first.
    const QString first = KartNoKodla(KartNo, true);
    const QString second = KartNoKodla(KartNo, true);
    EXPECT_FALSE(first.contains(KartNo));
    EXPECT_NE(first, QString::fromLatin1(core::CodingEncode64(KartNo.toLatin1())));
    EXPECT_NE(first, second);
    EXPECT_EQ(KartNoKodla(first, false), KartNo);
    EXPECT_EQ(KartNoKodla(second, false), KartNo);
    // An empty number stays empty, so a row without a card needs no special handling.
    EXPECT_EQ(KartNoKodla(QString(), true), QString());

    // Returns the error's message, or an empty text when nothing was thrown. The checks for the
    // setting's name therefore also fail if a bad text is accepted.
    const auto refused = [](const QString& stored) {
        try {
            KartNoKodla(stored, false);
        } catch (const platform::Exception& error) {
            return error.Message();
        }
        return QString();
    };
    QString changed = first;
    const qsizetype middle = changed.size() / 2;
    // An A becomes B and anything else becomes A, so the changed text differs from the first
    // whatever character stands in the middle.
    changed[middle] = changed[middle] == u'A' ? u'B' : u'A';
    // A number stored before encryption, in the codec's base-64 form, reads as it was; a changed text does not,
    // nor a base-64 text that is no card number.
    EXPECT_EQ(KartNoKodla(QString::fromLatin1(core::CodingEncode64(KartNo.toLatin1())), false), KartNo);
    for (const QString& stored : {changed, QString::fromLatin1(core::CodingEncode64("Kart no"))}) {
        const QString error = refused(stored);
        // The message must name the setting that holds the key, so that the user knows what to
        // look at, but must not repeat the card number.
        EXPECT_TRUE(error.contains(KartAnahtariSetting)) << error.toStdString();
        EXPECT_FALSE(error.contains(KartNo));
    }
    // With another key, the text that was readable a moment ago is refused.
    core::SetInstallationSecret(KartAnahtariSetting, QString(64, u'7'));
    EXPECT_TRUE(refused(first).contains(KartAnahtariSetting));
}

TEST_F(Collections, ACardNumberThatCannotBeReadStopsOnlyItsOwnRow)
{
    // Card rows stored before encryption, under another installation's key, and a cash row.
    Add("KARTA", 30, 1, 1, KartNo);
    Exec(Ornek, u"UPDATE TBLTAHSILAT SET KARTNO = '%1' WHERE SOZKODU = 'KARTA'"_s.arg(
                    QString::fromLatin1(core::CodingEncode64(KartNo.toLatin1()))));
    // This has to be encoded before the key is replaced below; afterwards it would be written with
    // the new key and be readable. The KARTA row, in the older form, doesn't depend on the key.
    const QString foreign = KartNoKodla(KartNo, true);
    Add("KARTB", 50, 1, 2);
    Exec(Ornek, u"UPDATE TBLTAHSILAT SET KARTNO = '%1' WHERE SOZKODU = 'KARTB'"_s.arg(foreign));
    core::SetInstallationSecret(KartAnahtariSetting, QString(64, u'7'));
    Add("NAKİT", 20);
    auto kk = Object();
    Read(*kk);
    ASSERT_NO_THROW(kk->KKKayitlariOlustur());
    // The unreadable row is reported by contract code and amount instead of stopping the build.
    EXPECT_EQ(kk->FReddedilenler,
              QStringList{platform::Format(core::MesajGetir({core::Module::Fatura, 4254}), {u"KARTB"_s, u"50.00"_s})});
    std::vector<double> cash;
    for (const TKasaKaydi& k : kk->FKasaRecordList->Rows<TKasaKaydi>())
        cash.push_back(k.TUTAR);
    // The 50 of KARTB is missing while the rows on either side of it, 30 and 20, are kept and
    // posted.
    EXPECT_EQ(cash, (std::vector<double>{30, 20}));
    kk->KKHesaplaraIsle(true);
    EXPECT_EQ(Text(Ornek, u"SELECT IO, TUTAR FROM TBLKASA ORDER BY TUTAR"_s), "G|20.00000000\nG|30.00000000");
}

TEST_F(Collections, OnlyTheLocalAmountCarriesTheRemainderIntoTheLastInstallment)
{
    // The bank account is given currency type 1, matching the foreign amount set below, so each
    // movement carries both a local and a foreign amount.
    Exec(Ornek, u"UPDATE TBLBNKHESSABIT SET DOVIZTIPI = 1 WHERE VRNHESKODU = 'BNK-A'"_s);
    Exec(Ornek, u"DELETE FROM TBLKRTSOZKST"_s);
    Add("KARTA", 100, 3);
    Exec(Ornek, u"UPDATE TBLTAHSILAT SET DOVTIP = 1, DOVTUTAR = 10"_s);
    auto kk = Object();
    Read(*kk);
    kk->KKKayitlariOlustur();
    // 100 / 3 is rounded to 33.33, and the last installment takes 100 - 66.66 = 33.34. The foreign
    // 10 / 3 stays 3.33 in all three, which adds up to 9.99.
    EXPECT_EQ(Amounts(*kk, BankaAnaHareket), (std::vector<double>{33.33, 33.33, 33.34}));
    for (const auto* b : Movements(*kk, BankaAnaHareket))
        EXPECT_EQ(b->DOVIZTUTAR, 3.33);
    // A contract row that collects at once makes one movement of the whole amount.
    Exec(Ornek, u"UPDATE TBLKRTSOZTRA SET TAHSILATSEKLI = 1"_s);
    // A second build replaces the earlier records instead of adding to them; otherwise the three
    // installments would still stand beside the 100.
    kk->KKKayitlariOlustur();
    EXPECT_EQ(Amounts(*kk, BankaAnaHareket), (std::vector<double>{100}));
}

TEST_F(Collections, InstallmentsFallDueByTheContractRowsRules)
{
    struct Case {
        const char* rules; // the contract row's columns
        platform::TDateTime date;
        int installments;
        std::vector<platform::TDateTime> due;
    };
    // How some dates come about: 20 January plus a month is 20 February, and 30 days more is 22
    // March. With 30 asked on 31 January, that day has passed, and February ends at 28. In the
    // two-installment case the first is 1 + 5 = 6 January; the second is 30 days later, 5
    // February, plus the 7 due days, 12 February. The last case counts 2 days plus the two extra
    // ones: 1 January becomes 5 January.
    const Case cases[] = {
        // A month skipped, then every 30 days.
        {"VADEATLAMA = 1", Day(2023, 1, 20), 3, {Day(2023, 2, 20), Day(2023, 3, 22), Day(2023, 4, 21)}},
        // Day 15 of the month: still to come, or of the next month, at most its last day.
        {"VADEGUN = 15, VADEGUNILAVEGUN = 0", Day(2023, 3, 10), 1, {Day(2023, 3, 15)}},
        {"VADEGUN = 15, VADEGUNILAVEGUN = 0", Day(2023, 3, 20), 1, {Day(2023, 4, 15)}},
        {"VADEGUN = 15, VADEGUNILAVEGUN = 0", Day(2023, 1, 31), 1, {Day(2023, 2, 15)}},
        {"BLOKAJGUN = 31, BLOKAJGUNILAVEGUN = 0", Day(2023, 1, 31), 1, {Day(2023, 1, 31)}},
        {"BLOKAJGUN = 30, BLOKAJGUNILAVEGUN = 0", Day(2023, 1, 31), 1, {Day(2023, 2, 28)}},
        // Periods of 10 days from day 11: the last period's day 31 of June is its last day.
        {"BLOKAJGUN = 11, BLOKAJGUNILAVEGUN = 2, F_YEDEK1 = 10", Day(2023, 5, 25), 1, {Day(2023, 6, 30)}},
        // Days added, but the due days not on the first installment; rule 3 adds one more day twice.
        {"BLOKAJGUN = 5, BLOKAJGUNILAVEGUN = 1, VADEGUN = 7, VADEGUNILAVEGUN = 1",
         Day(2023, 1, 1),
         2,
         {Day(2023, 1, 6), Day(2023, 2, 12)}},
        {"VADEGUN = 2, VADEGUNILAVEGUN = 3", Day(2023, 1, 1), 1, {Day(2023, 1, 5)}},
    };
    Exec(Ornek, u"DELETE FROM TBLKRTSOZKST"_s);
    for (const Case& c : cases) {
        // Every rule column goes back to 0 first, since a case names just the columns it needs and
        // would otherwise inherit those of the case before.
        Exec(Ornek, u"UPDATE TBLKRTSOZTRA SET VADEATLAMA = 0, BLOKAJGUN = 0, BLOKAJGUNILAVEGUN = 0, VADEGUN = 0, "
                    u"VADEGUNILAVEGUN = 0, F_YEDEK1 = 0"_s);
        Exec(Ornek, u"UPDATE TBLKRTSOZTRA SET "_s + QString::fromUtf8(c.rules));
        // Collections of earlier cases share the key and would add their own movements to the
        // list.
        Exec(Ornek, u"DELETE FROM TBLTAHSILAT"_s);
        Add("KARTA", 90, c.installments);
        auto kk = Object(kmFatura, c.date);
        Read(*kk);
        kk->KKKayitlariOlustur();
        std::vector<platform::TDateTime> due;
        for (const auto* b : Movements(*kk, BankaAnaHareket))
            due.push_back(b->VADETARIH);
        EXPECT_EQ(due, c.due) << c.rules;
    }
}

// On 1000, KOM takes 20. HIZ then takes 1 percent of the remaining 980, 9.80, under contract 1,
// but 1 percent of the full 1000, 10, under contract 2.
TEST_F(Collections, DeductionsCascadeOnlyWhereTheContractAsks)
{
    struct Case {
        int contract;
        std::vector<double> deductions;
    };
    // Contract row 1 computes each deduction on what the ones before it left; row 2 on the gross amount.
    for (const Case& c : {Case{1, {20.00, 9.80}}, Case{2, {20.00, 10.00}}}) {
        Exec(Ornek, u"DELETE FROM TBLTAHSILAT"_s);
        Add(c.contract == 1 ? "KARTA" : "KARTB", 1000, 1, c.contract);
        auto kk = Object();
        Read(*kk);
        kk->KKKayitlariOlustur();
        EXPECT_EQ(Amounts(*kk, BankaKesintiHareketi), c.deductions);
        // Neither the deduction-difference switch nor a deduction taken off: the installment stays gross.
        EXPECT_EQ(Amounts(*kk, BankaAnaHareket), (std::vector<double>{1000}));
        for (const auto* b : Movements(*kk, BankaKesintiHareketi))
            EXPECT_EQ(b->BA, u"A"_s);
    }
    // A deduction taken off the installment reduces it and stands on the debit side.
    Exec(Ornek, u"UPDATE TBLBNKKSTMAS SET I_YEDEK1 = 1 WHERE KSTKODU = 'KOM'"_s);
    // The collection left from the loop is the one of contract 2. KOM now lowers the installment,
    // 1000 - 20 = 980, while the 10 of HIZ still leaves it alone.
    auto kk = Object();
    Read(*kk);
    kk->KKKayitlariOlustur();
    EXPECT_EQ(Amounts(*kk, BankaAnaHareket), (std::vector<double>{980}));
    EXPECT_EQ(Movements(*kk, BankaKesintiHareketi).front()->BA, u"B"_s);
    // A deduction of the first installment only is computed on the whole collection, once.
    Exec(Ornek, u"UPDATE TBLBNKKSTMAS SET I_YEDEK1 = 0, KSTZAMANI = 0 WHERE KSTKODU = 'KOM'"_s);
    Exec(Ornek, u"UPDATE TBLTAHSILAT SET TAKSITSAY = 2"_s);
    Read(*kk);
    kk->KKKayitlariOlustur();
    // KOM is taken once, 2 percent of 1000. HIZ is taken on each of the two installments of 500,
    // giving 5 twice.
    EXPECT_EQ(Amounts(*kk, BankaKesintiHareketi), (std::vector<double>{20.00, 5.00, 5.00}));
}

// The digits shown are the four before the final one, 5444 for a number ending in 54444. The
// number before them is the count of installments, and a deduction puts its own code in between.
TEST_F(Collections, DescriptionsShowTheCardsDigitsBeforeTheLast)
{
    Add("KARTA", 50, 1, 1, KartNo);
    Add("NAKİT", 10);
    auto kk = Object();
    Read(*kk);
    kk->KKKayitlariOlustur();
    const auto& kasa = kk->FKasaRecordList->Rows<TKasaKaydi>();
    EXPECT_EQ(kasa[0].ACIKLAMA, u"Deniz Ticaret FT.:A12 KARTA 1 5444"_s);
    // Cash has no digits to show, but the space before them stays, so the text ends in a blank.
    EXPECT_EQ(kasa[1].ACIKLAMA, u"Deniz Ticaret FT.:A12 NAKİT 1 "_s);
    // The cash record carries the encoded number, and the readable one comes back only through
    // KartNoKodla.
    EXPECT_NE(kasa[0].KREDI_KART_NO, KartNo);
    EXPECT_EQ(KartNoKodla(kasa[0].KREDI_KART_NO, false), KartNo);
    EXPECT_EQ(kk->FCaharRecordList->Rows<TCariHareketKaydi>()[0].Aciklama, u"TAHSİLAT 01 KARTA 1 5444"_s);
    const auto deductions = Movements(*kk, BankaKesintiHareketi);
    EXPECT_EQ(deductions.front()->ACIKLAMA, u"Deniz Ticaret FT.:A12 KARTA 1 KOM 5444"_s);
    // A long name is cut so that the bank text fits; a text that leaves no room drops the name entirely.
    Exec(Ornek, u"UPDATE TBLCASABIT SET CARI_ISIM = REPLICATE('X', 80)"_s);
    // The card row still finds its contract by number, so the new code changes the texts but not
    // the calculation.
    Exec(Ornek, u"UPDATE TBLTAHSILAT SET SOZKODU = REPLICATE('K', 35) WHERE SOZKODU = 'KARTA'"_s);
    Read(*kk);
    kk->KKKayitlariOlustur();
    // Two blanks stand before the digits because an installment has no deduction code to put
    // between them.
    const QString tail = u"FT.:A12 "_s + QString(35, u'K') + u" 1  5444"_s;
    EXPECT_EQ(Movements(*kk, BankaAnaHareket).front()->ACIKLAMA, u" "_s + tail);
}

TEST_F(Collections, AReturnPostedAgainIsCorrectedByInflowsAndLeavesNoDoubledRows)
{
    Add("NAKİT", 40);
    Add("KARTA", 60, 2);
    // This bank row has the same key but YEDEK3 = 1, which sets it apart from the collection's
    // movements. Neither the repeated posting nor the cancel may remove it.
    Exec(Ornek, u"INSERT INTO TBLBNKHESTRA (VRNHESKODU, TARIH, ENTEGREFKEY, YEDEK3, TUTAR, BA, OTOINCKEYNO) "
                u"VALUES ('BNK-A', '20240101', '%1', 1, 5, 'B', 'E')"_s.arg(Anahtar));
    // Each posting uses a new object, as separate sessions of work would, so the second one can
    // find the earlier rows only in the tables.
    const auto post = [&](bool first) {
        auto kk = Object(kmKasa);
        kk->FSourceObj.FInputRec.IadeMi = true;
        Read(*kk);
        kk->KKKayitlariOlustur();
        kk->KKHesaplaraIsle(first);
        kk->Yenile();
    };
    post(true);
    // A return takes money out of the cash box, hence C. The card's two installments make one cash
    // row of 60.
    EXPECT_EQ(
        Text(Ornek, u"SELECT IO, TUTAR, GECERLI FROM TBLKASA WHERE ENTEGREFKEY = '%1' ORDER BY SIRA"_s.arg(Anahtar)),
        "C|40.00000000|E\nC|60.00000000|E");
    // Two installments with two deductions each give 4 details. The count must be the same after
    // the repeated posting, which replaces them.
    const QString details = u"SELECT COUNT(*) FROM TBLBNKHESKSTDETAY WHERE ENTEGREFKEY = '%1'"_s.arg(Anahtar);
    EXPECT_EQ(Value(Ornek, details), u"4"_s);
    post(false);
    // The first rows are kept but marked H, each gets an opposite G row also marked H, and the new
    // rows are the ones marked E. The cash history stays complete and the balance counts the
    // return once.
    EXPECT_EQ(
        Text(Ornek,
             u"SELECT IO, TUTAR, GECERLI, ACIKLAMA FROM TBLKASA WHERE ENTEGREFKEY = '%1' ORDER BY SIRA"_s.arg(Anahtar)),
        "C|40.00000000|H|Deniz Ticaret FT.:A12 NAKİT 1 \n"
        "C|60.00000000|H|Deniz Ticaret FT.:A12 KARTA 2 \n"
        "G|40.00000000|H|DÜZELTME Deniz Ticaret FT.:A12 NAKİT 1 \n"
        "G|60.00000000|H|DÜZELTME Deniz Ticaret FT.:A12 KARTA 2 \n"
        "C|40.00000000|E|Deniz Ticaret FT.:A12 NAKİT 1 \n"
        "C|60.00000000|E|Deniz Ticaret FT.:A12 KARTA 2 ");
    EXPECT_EQ(Value(Ornek, details), u"4"_s);
    // The two installments of 30 are there once, next to the untouched row of 5. The deductions
    // have no bank rows here; they are held as details.
    EXPECT_EQ(Text(Ornek,
                   u"SELECT YEDEK3, HARTURU, TUTAR FROM TBLBNKHESTRA WHERE ENTEGREFKEY = '%1' ORDER BY OTOSIRANO"_s.arg(
                       Anahtar)),
              "1|0|5.00000000\n0|4|30.00000000\n0|4|30.00000000");
    // A return's customer rows are on the debit side.
    EXPECT_EQ(Text(Ornek, u"SELECT BORC, ALACAK, HAREKET_TURU FROM TBLCAHAR WHERE ENT_REF_KEY = '%1'"_s.arg(Anahtar)),
              "40.00000000|0.00000000|D\n60.00000000|0.00000000|D");

    // The cancel needs just the key: no collections are read and no records are built beforehand.
    auto kk = Object(kmKasa);
    kk->KKIptal();
    // In the cash table the corrected rows marked H remain after a cancel, so there the check is
    // limited to rows marked E. The other tables must hold nothing for the key.
    for (const char* table : {"TBLKASA", "TBLBNKHESKSTDETAY", "TBLTAHSILAT"})
        EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM %1 WHERE ENTEGREFKEY = '%2' AND %3"_s.arg(
                                   QLatin1String(table), Anahtar,
                                   QLatin1String(QByteArray(table) == "TBLKASA" ? "GECERLI = 'E'" : "1 = 1"))),
                  u"0"_s)
            << table;
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY = '%1'"_s.arg(Anahtar)), u"0"_s);
    EXPECT_EQ(
        Value(Ornek, u"SELECT COUNT(*) FROM TBLBNKHESTRA WHERE ENTEGREFKEY = '%1' AND YEDEK3 <> 1"_s.arg(Anahtar)),
        u"0"_s);
}

TEST_F(Collections, DeductionDetailsPointAtTheirOwnMovementWhateverKeysOthersHold)
{
    // A foreign row with key 900 puts the table's keys out of step with the number of rows, so a
    // detail key that was counted instead of taken from the written movement would miss.
    Exec(Ornek, u"INSERT INTO TBLBNKHESTRA (VRNHESKODU, TARIH, INCKEYNO, OTOINCKEYNO, TUTAR, BA) "
                u"VALUES ('BNK-B', '20240101', 900, 'H', 1, 'B')"_s);
    Add("KARTA", 300, 3);
    auto kk = Object(kmKasa);
    Read(*kk);
    kk->KKKayitlariOlustur();
    kk->KKHesaplaraIsle(true);
    // Three installments with two deductions each make 6 details. The installments fall due on
    // different days, so a detail tied to the wrong one fails the date condition and lowers the
    // count.
    EXPECT_EQ(Value(Ornek, uR"(SELECT COUNT(*) FROM TBLBNKHESKSTDETAY D
        INNER JOIN TBLBNKHESTRA H ON H.INCKEYNO = D.BNKHESTRAINCKEYNO
        WHERE D.ENTEGREFKEY = '%1' AND H.ENTEGREFKEY = '%1' AND H.VADETARIH = D.VADETARIH)"_s.arg(Anahtar)),
              u"6"_s);
}

TEST_F(Collections, EachDeductionIsBookedOnItsOwnBank)
{
    Exec(Ornek, u"UPDATE TBLBNKPARAMSUBE SET KRTMSRFENT = 'E'"_s);
    Exec(Ornek, u"UPDATE TBLBNKKSTMAS SET I_YEDEK1 = 1"_s);
    Add("KARTA", 100);
    Add("KARTB", 200, 1, 2);
    auto kk = Object();
    kk->FaturaCariyeYaz = true;
    Read(*kk);
    // Builds the accounting lines anew on each call, so one object can be checked under two
    // parameter settings. Credits appear as negative amounts.
    const auto lines = [&] {
        kk->KKKayitlariOlustur();
        QStringList result;
        for (const erp::Enteg_rec& l : kk->FMuhagecRecordList->Rows<erp::Enteg_rec>())
            result << l.Kod + u' ' + QString::number(l.Tutar);
        return result;
    };
    // Bank A's card: 100 less 2 and 0.98; bank B's: 200 less 4 and 2 (each on the gross).
    EXPECT_EQ(lines(),
              (QStringList{u"120-01-901 -100"_s, u"120-01-901 -200"_s, u"102-01-901 97.02"_s, u"102-01-902 194"_s,
                           u"102-01-901 2"_s, u"102-01-901 0.98"_s, u"102-01-902 4"_s, u"102-01-902 2"_s}));
    // Cumulated, deductions of the same accounts and days still stay apart by bank.
    Exec(Ornek, u"UPDATE TBLBNKPARAMSUBE SET KRTMSRFTOPLUENT = 'E'"_s);
    // The bank parameters are answered from the cache; without this the second build would still
    // use the old setting. Cumulated, bank A has 2 + 0.98 = 2.98 and bank B 4 + 2 = 6.
    data::CreateCacheQueryInstance().ClearAllQuery();
    EXPECT_EQ(lines(), (QStringList{u"120-01-901 -100"_s, u"120-01-901 -200"_s, u"102-01-901 97.02"_s,
                                    u"102-01-902 194"_s, u"102-01-901 2.98"_s, u"102-01-902 6"_s}));
}

TEST_F(Collections, CustomerRowsFallDueOnAverageAndAKeptInvoiceLosesOnlyItsCollectionRows)
{
    Set("BANKA", "CARIORTVADE", "1");
    Exec(Ornek, u"DELETE FROM TBLKRTSOZKST"_s);
    Add("KARTA", 300, 3);
    auto kk = Object(kmFatura, Day(2024, 1, 1));
    Read(*kk);
    kk->KKKayitlariOlustur();
    // The three installments make a single customer row, due on the average of their dates.
    EXPECT_EQ(kk->FCaharRecordList->Rows<TCariHareketKaydi>()[0].VadeTarihi, Day(2024, 3, 2));
    // An invoice's collections reach the customer account only when asked.
    kk->KKHesaplaraIsle(true);
    const QString count = u"SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY = '%1'"_s.arg(Anahtar);
    EXPECT_EQ(Value(Ornek, count), u"0"_s);
    // No customer row was written, so there is no key to remember for the special-account closing.
    EXPECT_EQ(kk->FCariIncKeyNoList.Count(), 0);

    // The invoice's own debit row stays when its customer rows were kept; the collection rows go.
    Exec(Ornek, u"INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, HAREKET_TURU, ENT_REF_KEY) "
                u"VALUES ('C001', '20240101', 300, 'F', '%1')"_s.arg(Anahtar));
    kk = Object(kmFatura, Day(2024, 1, 1));
    kk->FaturaCariyeYaz = true;
    Read(*kk);
    kk->KKKayitlariOlustur();
    kk->KKHesaplaraIsle(true);
    // The invoice's own row and one row for the whole collection.
    EXPECT_EQ(Value(Ornek, count), u"2"_s);
    // This tells the object that the invoice's rows were left in the customer account. The
    // repeated posting then removes the earlier collection row, type D, and writes it again, while
    // the F row with the same key survives.
    kk->FaturaCaridenSilindi = false;
    kk->KKHesaplaraIsle(false);
    EXPECT_EQ(Text(Ornek, u"SELECT HAREKET_TURU, BORC, ALACAK FROM TBLCAHAR WHERE ENT_REF_KEY = '%1' ORDER BY "
                          u"INC_KEY_NUMBER"_s.arg(Anahtar)),
              "F|300.00000000|0.00000000\nD|0.00000000|300.00000000");
    // A closed invoice whose collections were not posted to the customer has no rows of its key to lose.
    Exec(Ornek, u"DELETE FROM TBLCAHAR"_s);
    kk->FaturaCariyeYaz = false;
    kk->KKKayitlariOlustur();
    kk->KKHesaplaraIsle(false);
    EXPECT_EQ(Value(Ornek, count), u"0"_s);
}

TEST_F(Collections, SpecialAccountsCloseOnlyRowsThatWereWritten)
{
    Exec(Ornek, u"UPDATE TBLCASABIT SET HESAPTUTMASEKLI = 'K'"_s);
    Add("NAKİT", 70);
    Add("KARTA", 30);
    // Runs the whole path with the given debit keys and returns the closings written. Old closings
    // are deleted first so that each run shows just its own.
    const auto run = [&](bool cariyeYaz, const QStringList& debits) {
        Exec(Ornek, u"DELETE FROM TBLOZELHESAP"_s);
        auto kk = Object();
        kk->FaturaCariyeYaz = cariyeYaz;
        Read(*kk);
        kk->KKKayitlariOlustur();
        kk->KKHesaplaraIsle(true);
        for (const QString& key : debits)
            kk->FSourceObj.FInputRec.CariIncKeyNoList.Add(key);
        // This must follow KKHesaplaraIsle, which collects the keys of the customer rows it
        // writes. The list is empty afterwards, so a second call would not close the same rows
        // again.
        kk->OzelHesapKapatmaIslemleri();
        EXPECT_EQ(kk->FCariIncKeyNoList.Count(), 0);
        return Text(Ornek, u"SELECT BORCNO, TUTAR FROM TBLOZELHESAP ORDER BY ALACAKNO"_s);
    };
    // With a single debit, each credit is closed against it by its own amount: 70 and 30.
    EXPECT_EQ(run(true, {u"77"_s}), "77|70.00000000\n77|30.00000000");
    // The writer skipped the rows: nothing to close, and no failure.
    EXPECT_EQ(run(false, {u"77"_s}), "");
    // With two debit rows nothing is closed.
    EXPECT_EQ(run(true, {u"77"_s, u"78"_s}), "");
}

TEST_F(Collections, MissingSettingsStopThePreparationWithTheirMessage)
{
    Add("KARTA", 10);
    auto kk = Object();
    Read(*kk);
    // Returns the message of a failed build, or an empty text when it succeeds. The same object is
    // used throughout, so a failed build must leave it fit for another try.
    const auto failure = [&] {
        try {
            kk->KKKayitlariOlustur();
        } catch (const platform::Exception& error) {
            return error.Message();
        }
        return QString();
    };
    // An unknown cash box on the row stops the build and is named in the message. Once cleared,
    // the document's own box is used again.
    kk->FSourceObj.FInputList[0].KASA_KOD = u"99"_s;
    EXPECT_TRUE(failure().contains(u"99"_s)) << failure().toStdString();
    kk->FSourceObj.FInputList[0].KASA_KOD.clear();
    // The contract now ends before the collection's date, 5 March 2024, so it no longer applies.
    // The end date is put back afterwards, or this error would hide the ones checked next.
    Exec(Ornek, u"UPDATE TBLKRTSOZMAS SET BITTAR = '20231231'"_s);
    EXPECT_TRUE(failure().contains(u"Tahsilat tipi geçersiz!..."_s));
    Exec(Ornek, u"UPDATE TBLKRTSOZMAS SET BITTAR = '20301231'"_s);
    // Card rows go to the cash box only when the bank parameters say so; cash rows always.
    Exec(Ornek, u"UPDATE TBLBNKPARAMSUBE SET YEDEK1 = 'H'"_s);
    data::CreateCacheQueryInstance().ClearAllQuery();
    EXPECT_EQ(failure(), QString());
    // The card's cash record is still built but marked as not to be written, so code that goes
    // through the list must look at the flag.
    EXPECT_FALSE(kk->FKasaRecordList->Rows<TKasaKaydi>()[0].Yazilacak);
    // Without any parameter row the build stops with a message instead of assuming defaults. The
    // cache is cleared again so that the missing row is noticed.
    Exec(Ornek, u"DELETE FROM TBLBNKPARAMSUBE"_s);
    data::CreateCacheQueryInstance().ClearAllQuery();
    EXPECT_TRUE(failure().contains(core::MesajGetir(core::Message{core::Module::Fatura, 2235})));
}

} // namespace

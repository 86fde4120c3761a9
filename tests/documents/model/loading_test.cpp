// Loading a stored document: finding its header by kind, number, customer and branch, the stored types, the
// currency discounts, the lines with what is still open of an order, and the counterpart line keys.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;

// Writes raw rows into a company database and checks what a document object makes of them through
// BulVeGetir, KalemleriGetir and IncKeyNoAl. SetUp adds the customer cards, Header stores one
// document header, and Make builds an empty document tied to the fixture's form and parameters.
// Lines belong to the header loaded last, so KalemleriGetir is called only after a successful
// BulVeGetir. Some tests load a second header into the same document, which shows that the values
// of the first are replaced.
class Loading : public transfer_test::CompanyFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        // An override replaces the inherited set-up, so it has to be called by hand, and ahead of
        // the inserts that use the company.
        CompanyFixture::SetUp();
        // C1 and S1 share the name 'Bir' while S2 is 'Iki', so a loaded name tells the two
        // suppliers apart.
        Exec(Company, QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir'), ('S1', 'Bir'),"
                                     " ('S2', 'Iki');"
                                     "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1'), ('S1'), ('S2')"));
    }
    std::unique_ptr<TGnlFat> Make(TAltFat kind, int branch = 0)
    {
        // The document is given the form's address, so it must be destroyed before the fixture is.
        return std::make_unique<TGnlFat>(&form, branch, nullptr, false, kind, prm);
    }
    void Header(const char* table, const char* code, const char* number, const char* customer, int branch = 0,
                const char* extra = "", const char* values = "")
    {
        // The texts in extra and values are pasted straight behind the fixed lists, so each must
        // begin with its own comma, and the two must match in number, such as ", TIPI" with ", 2".
        // The arg calls fill the lowest markers left: table and extra take %1 and %2, branch %3,
        // the last four %4 to %7.
        Exec(Company,
             QStringLiteral("INSERT INTO %1 (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH%2)"
                            " VALUES (%3, '%4', '%5', '%6', '2024-03-01'%7)")
                 .arg(QLatin1String(table), QLatin1String(extra))
                 .arg(branch)
                 .arg(QLatin1String(code), QLatin1String(number), QLatin1String(customer), QLatin1String(values)));
    }
};

TEST_F(Loading, AWaybillIsFoundUnderItsTwinsCodesAndAnOrderInEveryBranch)
{
    // None of the three rows carries '3', the code a converted order's waybill is stored under;
    // the sales waybill must still be found under A, E and Z.
    for (const auto& [code, number] : {std::pair{"A", "W1"}, {"E", "W2"}, {"Z", "W3"}})
        Header("TBLFATUIRS", code, number, "C1");
    for (const char* number : {"W1", "W2", "W3"}) {
        auto doc = Make(TAltFat::afSIrs);
        ASSERT_TRUE(doc->BulVeGetir(TAltFat::afSIrs, QLatin1String(number), false, false, false, {})) << number;
        EXPECT_EQ(doc->Ust.FatIrs_No, QLatin1String(number));
        // Compared with the whole set: a found document carries fgDuzeltme and no other flag.
        EXPECT_EQ(doc->Flagler, TFlagler({TFlag::fgDuzeltme}));
        EXPECT_FALSE(doc->Yeni());
    }

    // Both rows lie in branch 3. A document of branch 0 finds the order but not the invoice, which
    // needs a document made for branch 3.
    Header("TBLSIPAMAS", "6", "S1", "C1", 3);
    Header("TBLFATUIRS", "1", "A1", "C1", 3);
    EXPECT_TRUE(Make(TAltFat::afSSip)->BulVeGetir(TAltFat::afSSip, QStringLiteral("S1"), false, false, false, {}));
    auto invoice = Make(TAltFat::afSFat);
    EXPECT_FALSE(invoice->BulVeGetir(TAltFat::afSFat, QStringLiteral("A1"), false, false, false, {}));
    // A missing number leaves a new document.
    EXPECT_TRUE(invoice->Yeni());
    EXPECT_EQ(invoice->Ust.Update_Kodu, u'Y');
    EXPECT_TRUE(Make(TAltFat::afSFat, 3)->BulVeGetir(TAltFat::afSFat, QStringLiteral("A1"), false, false, false, {}));
}

TEST_F(Loading, StoredTypesComeBackAsTheirKindReadsThem)
{
    // Both orders store TIPI 3, and C_YEDEK6 decides between them: 'E' gives ftYurtDisi, 'X' gives
    // ftYurtici. The invoice's TIPI 2 is read as ftAcik.
    Header("TBLSIPAMAS", "6", "S1", "C1", 0, ", TIPI, C_YEDEK6", ", 3, 'E'");
    Header("TBLSIPAMAS", "6", "S2", "C1", 0, ", TIPI, C_YEDEK6", ", 3, 'X'");
    Header("TBLFATUIRS", "1", "A1", "C1", 0, ", TIPI", ", 2");
    auto order = Make(TAltFat::afSSip);
    ASSERT_TRUE(order->BulVeGetir(TAltFat::afSSip, QStringLiteral("S1"), false, false, false, {}));
    EXPECT_EQ(order->Ust.Tipi, TFatTip::ftYurtDisi);
    // Loaded into the same document, so this type has to replace the ftYurtDisi of the first
    // order.
    ASSERT_TRUE(order->BulVeGetir(TAltFat::afSSip, QStringLiteral("S2"), false, false, false, {}));
    EXPECT_EQ(order->Ust.Tipi, TFatTip::ftYurtici);
    auto invoice = Make(TAltFat::afSFat);
    ASSERT_TRUE(invoice->BulVeGetir(TAltFat::afSFat, QStringLiteral("A1"), false, false, false, {}));
    EXPECT_EQ(invoice->Ust.Tipi, TFatTip::ftAcik);
    // EskiUst must hold the converted type as well, or comparing it with Ust would show a change
    // where none was made.
    EXPECT_EQ(invoice->EskiUst.Tipi, TFatTip::ftAcik);
}

TEST_F(Loading, ASuppliersNumberIsFoundForTheRightSupplierWhenTheCustomerIsGiven)
{
    // Two suppliers use the number X1, and S1's row is written first. Without regard to the
    // customer passed last, the load could stop at the wrong one.
    Header("TBLFATUIRS", "2", "X1", "S1", 0, ", ACIKLAMA", ", 'first'");
    Header("TBLFATUIRS", "2", "X1", "S2", 0, ", ACIKLAMA", ", 'second'");
    auto doc = Make(TAltFat::afAFat);
    ASSERT_TRUE(doc->BulVeGetir(TAltFat::afAFat, QStringLiteral("X1"), false, false, false, QStringLiteral("S2")));
    EXPECT_EQ(doc->Ust.Cari.Kod, QStringLiteral("S2"));
    EXPECT_EQ(doc->Ust.Aciklama, QStringLiteral("second"));
    EXPECT_EQ(doc->Ust.Cari.Isim, QStringLiteral("Iki"));
}

TEST_F(Loading, AnExportInvoiceTakesItsCurrencyDiscountsFromItsCurrencyRow)
{
    // The header holds 300 and the currency row 10, so a mix-up of the two sources would show.
    // Number, customer and kind code tie the currency row to its header.
    Header("TBLFATUIRS", "1", "E1", "C1", 0, ", TIPI, GEN_ISK1T", ", 6, 300");
    Exec(Company, QStringLiteral("INSERT INTO TBLFATUIRSDOVINFO (FATIRS_NO, CARI_KODU, FTIRSIP, GEN_ISK1T, S_YEDEK1)"
                                 " VALUES ('E1', 'C1', '1', 10, 'UZUN')"));
    auto doc = Make(TAltFat::afSFat);
    ASSERT_TRUE(doc->BulVeGetir(TAltFat::afSFat, QStringLiteral("E1"), false, false, false, {}));
    EXPECT_EQ(doc->Ust.Gen_Isk[0].Tutar, 300);
    EXPECT_EQ(doc->Ust.DovGen_Isk[0].Tutar, 10);
    EXPECT_EQ(doc->Ust.TempUzunKod, QStringLiteral("UZUN"));
}

TEST_F(Loading, AnOrderLineShowsWhatIsOpenWithoutTheDeliveredFreeGoods)
{
    // Of K1's 12 ordered, 2 are free, which leaves 10 goods; of the 6 delivered, 1 is free, which
    // leaves 5. So 5 goods and 1 free are still open. 'YOK' has no card and sits between the two
    // good lines.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Kart'), ('K2', 'Kart');
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                STHAR_GCMIK, STHAR_MALFISK, FIRMA_DOVTUT, FIRMA_DOVMAL, SIRA, STHAR_TARIH)
        VALUES ('K1', 'S1', '6', 'C', 'I', 'C1', 0, 12, 2, 6, 1, 1, '2024-03-01'),
               ('YOK', 'S1', '6', 'C', 'I', 'C1', 0, 1, 0, 0, 0, 2, '2024-03-01'),
               ('K2', 'S1', '6', 'C', 'I', 'C1', 0, 3, 0, 0, 0, 3, '2024-03-01')
    )"));
    Header("TBLSIPAMAS", "6", "S1", "C1");
    auto order = Make(TAltFat::afSSip);
    ASSERT_TRUE(order->BulVeGetir(TAltFat::afSSip, QStringLiteral("S1"), false, false, false, {}));
    ASSERT_TRUE(order->KalemleriGetir(false));
    // A line whose card is missing is left out.
    ASSERT_EQ(order->Kalemler()->KalemAdedi(), 2);
    const TGnlKalem& line = *order->Kalemler()->GetKalem(0);
    EXPECT_EQ(line.STra_KOD, QStringLiteral("K1"));
    EXPECT_EQ(line.TesMik, 5);
    EXPECT_EQ(line.TesMFMik, 1);
    // K2 is stored with SIRA 3 yet comes at index 1: positions count the lines kept, not the
    // stored sequence.
    EXPECT_EQ(order->Kalemler()->GetKalem(1)->STra_KOD, QStringLiteral("K2"));

    // A document without lines reads none.
    Header("TBLSIPAMAS", "6", "S9", "C1");
    ASSERT_TRUE(order->BulVeGetir(TAltFat::afSSip, QStringLiteral("S9"), false, false, false, {}));
    EXPECT_FALSE(order->KalemleriGetir(false));
}

// Under the company's own depot rules a saved transfer is priced again from its customer's price list, unless it
// is marked 'K'; without the rules it keeps its stored prices.
TEST_F(Loading, ASavedDepotTransferTakesItsPricesAgainFromThePriceListUnderTheCompanysDepotRules)
{
    // Three prices tell the sources apart: 50 is stored on the lines, 60 is the list's first price
    // and 70 its second, which LISTE_FIATI 2 selects for C1. Each transfer has an outgoing row '8'
    // and an incoming row '9', and the pair must load as one line.
    Exec(Company, QStringLiteral(R"(
        UPDATE TBLCASABIT SET FIYATGRUBU = 'G1', LISTE_FIATI = 2 WHERE CARI_KOD = 'C1';
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Kart');
        INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, FIYATGRUBU, BASTAR, FIYAT1, FIYAT2) VALUES ('K1', 'S', 'G1', '20240101', 60, 70);
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU, SIRA,
                              STHAR_TARIH, STHAR_GCMIK, STHAR_BF, STHAR_NF, C_YEDEK6)
        VALUES ('K1', 'D1', '8', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 50, 50, 'D'),
               ('K1', 'D1', '9', 'G', 'I', '', 0, 1, '2024-03-01', 2, 50, 50, 'D'),
               ('K1', 'D2', '8', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 50, 50, 'D'),
               ('K1', 'D2', '9', 'G', 'I', '', 0, 1, '2024-03-01', 2, 50, 50, 'D'))"));
    Header("TBLFATUIRS", "8", "D1", "C1", 0, ", YEDEK", ", 'D'");
    Header("TBLFATUIRS", "8", "D2", "C1", 0, ", YEDEK, KOD2", ", 'D', 'K'");
    session->SetFiat_Sistemi(QLatin1Char('E'));
    // Loads into a new document each time, so a changed parameter takes effect. ASSERT macros
    // cannot be used in a lambda that returns a value; -1 stands for a line count other than one
    // and matches no expected price.
    const auto price = [&](const char* number) {
        auto doc = Make(TAltFat::afLokalDepo);
        EXPECT_TRUE(doc->BulVeGetir(TAltFat::afLokalDepo, QLatin1String(number), false, false, true, {}));
        EXPECT_TRUE(doc->KalemleriGetir(false)) << number;
        return doc->Kalemler()->KalemAdedi() == 1 ? doc->Kalemler()->GetKalem(0)->STra_BF : -1.0;
    };
    // The price system is already 'E' here, and the stored 50 still stays: that setting alone does
    // not reprice.
    EXPECT_EQ(price("D1"), 50);
    // Section and name are joined by character 27 to form the key. The check above must come
    // first, as the parameter stays on for those below.
    session->PrgParam()->Set_Value(QStringLiteral("FATURA") + QChar(27) + QStringLiteral("DEPTRANSCARIOZEL"),
                                   QStringLiteral("E"));
    EXPECT_EQ(price("D1"), 70);
    EXPECT_EQ(price("D2"), 50);
}

TEST_F(Loading, ALineKeyIsMinusOneForASequenceWithoutALine)
{
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU, SIRA,
                              STHAR_TARIH)
        VALUES ('K1', 'W1', '4', 'G', 'I', 'C1', 0, 1, '2024-03-01'))"));
    auto doc = Make(TAltFat::afAIrs);
    data::TXQuery query;
    // The insert gives no INCKEYNO, so the expected key is read back from the row.
    const std::int32_t key =
        doc->IncKeyNoAl(query, TAltFat::afAIrs, 1, QChar(), QStringLiteral("C1"), QStringLiteral("W1"));
    EXPECT_GT(key, 0);
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT INCKEYNO FROM TBLSTHAR WHERE FISNO = 'W1'")), QString::number(key));
    // Only the sequence differs from the call above. A miss is told by -1, not by an exception, so
    // a caller has to test the result.
    EXPECT_EQ(doc->IncKeyNoAl(query, TAltFat::afAIrs, 2, QChar(), QStringLiteral("C1"), QStringLiteral("W1")), -1);
    // The query is the caller's own and goes on being used, so neither the hit nor the miss may
    // leave default values on it.
    EXPECT_TRUE(query.DefaultDBValues.isEmpty());
}

} // namespace

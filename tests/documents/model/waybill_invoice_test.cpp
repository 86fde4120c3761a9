// A waybill turned into an invoice on the embedded server while invoices keep their waybills: waybill 3/W1 of 10
// at 20 with one serial becomes invoice 1/F1, the waybill stays beside it under 'A' with its quantities parked,
// its serial and cell movements follow the invoice's line; a failing save leaves every table as it was; a number
// taken meanwhile is the one the waybill points at; a waybill's e-document number stays the waybill's.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;
// Invoice numbers as the save keeps them: 15 characters.
const QString F1 = u"F00000000000001"_s;
const QString F2 = u"F00000000000002"_s;

class WaybillInvoice : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // The form's items, for a failure's message.
    std::string Told() const
    {
        std::string text;
        for (const THataKayit& item : form.Hatalar())
            text += item.Aciklama.toStdString() + "\n";
        return text;
    }

    void SetUp() override
    {
        CompanyFixture::SetUp();
        session->SetSeri_Takibi(u'E');
        session->SetVorelk_Modul(1);
        session->SetVorelk_Program(3);
        prm.IrsSaklansin = u'E';
        prm.IrsaliyeVadeDegis = u'H';
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1');
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, BRUTTUTAR, GENELTOPLAM)
            VALUES (0, '3', 'W1', 'C1', '2024-03-01', 2, 200, 200);
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_HTUR)
            VALUES ('K1', 'W1', '3', 'C', 'I', 'C1', 0, 1, '2024-03-01', 10, 20, 20, 'J');
            INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGENO, BELGETIP,
                                    HARACIK, SUBE_KODU)
            SELECT 'A', 'S-1', 'K1', INCKEYNO, '2024-03-01', 'C', 10, 'W1', 'J', 'C1', 0 FROM TBLSTHAR WHERE FISNO = 'W1';
            INSERT INTO TBLDEPHAR (STOKKODU, DEPOHARFISNO, STHARINC, NETMIKTAR)
            SELECT STOK_KODU, FISNO, INCKEYNO, 10 FROM TBLSTHAR WHERE FISNO = 'W1')"_s);
    }
    std::unique_ptr<TGnlFat> Waybill()
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, TAltFat::afSIrs, prm);
        EXPECT_TRUE(doc->BulVeGetir(TAltFat::afSIrs, u"W1"_s, false, false, false, u"C1"_s));
        EXPECT_TRUE(doc->KalemleriGetir(false));
        doc->Kalemler()->KalemBackUp();
        doc->Flagler.Include(TFlag::fgVrnOpen);
        return doc;
    }
    bool Convert(TGnlFat& doc)
    {
        TFaturaDocNumber numbers(&form);
        const platform::TDateTime date = platform::TDateTime::FromDate(2024, 3, 10);
        return doc.Irs_Fat(F1, TAltFat::afSFat, &numbers, date, date, false, 0);
    }
    // The rows after W1 became invoice Number: the invoice's header and line, the waybill kept under 'A' naming
    // it with its quantity parked, the serial and the cell movement on the invoice's line (the serial remembering
    // the waybill's), the stock's issues counted once.
    static std::string Converted(const std::string& Number)
    {
        return "D|" + Number + "|1\nH|1" + Number + "/|200.00000000\nH|AW1/" + Number + "|200.00000000\nL|1" + Number +
               "/J/|10.00000000 0.00000000\nL|AW1/N/" + Number + "|0.00000000 10.00000000\nS|1" + Number +
               "/J|A\nT|K1|10.00000000";
    }
    std::string Everything()
    {
        return Text(Ornek, uR"(
            SELECT * FROM (
                SELECT 'H' P, FTIRSIP + FATIRS_NO + '/' + ISNULL(S_YEDEK1, '') A, CAST(GENELTOPLAM AS VARCHAR(30)) B
                    FROM TBLFATUIRS WHERE CARI_KODU = 'C1'
                UNION ALL SELECT 'L', STHAR_FTIRSIP + FISNO + '/' + STHAR_HTUR + '/' + ISNULL(IRSALIYE_NO, ''),
                    CAST(STHAR_GCMIK AS VARCHAR(20)) + ' ' + CAST(F_YEDEK3 AS VARCHAR(20)) FROM TBLSTHAR
                    WHERE STOK_KODU = 'K1'
                UNION ALL SELECT 'S', H.STHAR_FTIRSIP + ISNULL(S.BELGENO, '') + '/' + ISNULL(S.BELGETIP, ''),
                    ISNULL(W.STHAR_FTIRSIP, '-') FROM TBLSERITRA S JOIN TBLSTHAR H ON H.INCKEYNO = S.STRA_INC
                    LEFT JOIN TBLSTHAR W ON W.INCKEYNO = S.YEDEK4 WHERE S.SERI_NO = 'S-1'
                UNION ALL SELECT 'D', D.DEPOHARFISNO, H.STHAR_FTIRSIP FROM TBLDEPHAR D
                    JOIN TBLSTHAR H ON H.INCKEYNO = D.STHARINC WHERE D.STOKKODU = 'K1'
                UNION ALL SELECT 'T', STOK_KODU, CAST(TOP_CIKIS_MIK AS VARCHAR(20)) FROM TBLSTOKPH WHERE DEPO_KODU = 0 AND STOK_KODU = 'K1'
            ) X ORDER BY P, A, B)"_s);
    }
};

TEST_F(WaybillInvoice, AKeptWaybillStandsBesideItsInvoiceAndCountsItsGoodsOnce)
{
    auto waybill = Waybill();
    ASSERT_TRUE(Convert(*waybill)) << Told();
    EXPECT_EQ(waybill->Ust.FatIrs_No, F1);
    EXPECT_EQ(waybill->Ust.FtIrSip, TAltFat::afSFat);
    EXPECT_EQ(Everything(), Converted("F00000000000001"));
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 3);
    EXPECT_FALSE(waybill->Flagler.Has(TFlag::fgIrsdenFata));
    EXPECT_FALSE(waybill->Flagler.Has(TFlag::fgYeni));
}

TEST_F(WaybillInvoice, AFailingSaveLeavesEveryTableAsItWas)
{
    Exec(Ornek, u"CREATE TRIGGER TR_FATURA ON TBLFATUIRS AFTER UPDATE AS"
                " IF EXISTS (SELECT 1 FROM inserted WHERE FTIRSIP = '1')"
                " RAISERROR('fatura kaydedilemez', 16, 1)"_s);
    const std::string before = Everything();
    auto waybill = Waybill();
    EXPECT_FALSE(Convert(*waybill));
    EXPECT_EQ(Everything(), before);
    bool said = false;
    for (const THataKayit& item : form.Hatalar())
        said = said || item.Aciklama.contains(u"fatura kaydedilemez"_s);
    EXPECT_TRUE(said);
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 3);
}

TEST_F(WaybillInvoice, ANumberTakenMeanwhileIsTheOneSavedPostedAndNamedByTheWaybill)
{
    // A sales invoice number that went to the e-archive counts as used; the series goes on after it.
    Exec(Ornek, u"INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'F00000000000001');"
                " INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                " VALUES (0, '1', 'F00000000000000', 'C2', '2024-03-01', 2)"_s);
    auto waybill = Waybill();
    ASSERT_TRUE(Convert(*waybill)) << Told();
    EXPECT_EQ(waybill->Ust.FatIrs_No, F2);
    EXPECT_EQ(Everything(), Converted("F00000000000002"));
}

TEST_F(WaybillInvoice, ASalesInvoiceNumberStoredForAnotherCustomerIsRefused)
{
    Exec(Ornek, u"INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                " VALUES (0, '1', 'F00000000000001', 'C2', '2024-03-01', 2)"_s);
    const std::string before = Everything();
    auto waybill = Waybill();
    EXPECT_FALSE(Convert(*waybill));
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(waybill->Ust.FatIrs_No, u"W1"_s);
    EXPECT_NE(Told().find(core::MesajGetir(3198, 1).toStdString()), std::string::npos) << Told();
}

TEST_F(WaybillInvoice, AWaybillAlreadyInvoicedIsRefusedAndInvoicedOnce)
{
    ASSERT_TRUE(Convert(*Waybill())) << Told();
    const std::string once = Everything();
    // Found again (the kept waybill under 'A' answers to its number), it is not taken into a second invoice; nor is
    // a waybill still under its own kind that names an invoice.
    for (const char* sql : {"", "UPDATE TBLFATUIRS SET FTIRSIP = '3' WHERE FATIRS_NO = 'W1'"}) {
        if (*sql)
            Exec(Ornek, QString::fromLatin1(sql));
        const std::string before = Everything();
        auto again = std::make_unique<TGnlFat>(&form, 0, nullptr, false, TAltFat::afSIrs, prm);
        ASSERT_TRUE(again->BulVeGetir(TAltFat::afSIrs, u"W1"_s, false, false, false, u"C1"_s));
        again->KalemleriGetir(false);
        again->Flagler.Include(TFlag::fgVrnOpen);
        TFaturaDocNumber numbers(&form);
        const platform::TDateTime date = platform::TDateTime::FromDate(2024, 3, 10);
        EXPECT_FALSE(again->Irs_Fat(F2, TAltFat::afSFat, &numbers, date, date, false, 0)) << sql;
        EXPECT_EQ(Everything(), before) << sql;
        EXPECT_NE(Told().find("W1 numaralı irsaliye zaten faturaya alınmış; yeniden faturalanamaz."), std::string::npos)
            << Told();
    }
    EXPECT_NE(once.find("AW1/F00000000000001"), std::string::npos);
}

TEST_F(WaybillInvoice, AWaybillNotKeptIsReKeyedIntoItsInvoice)
{
    prm.IrsSaklansin = u'H';
    auto waybill = Waybill();
    ASSERT_TRUE(Convert(*waybill)) << Told();
    EXPECT_EQ(waybill->Ust.FatIrs_No, F1);
    // One document: the waybill's own rows under the invoice's key, its serial and cell movement with them.
    EXPECT_EQ(Everything(), "D|W1|1\nH|1F00000000000001/|200.00000000\nL|1F00000000000001/J/|10.00000000 0.00000000\n"
                            "S|1F00000000000001/J|-\nT|K1|10.00000000");
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 3);
}

// How a waybill carrying an e-document number is invoiced: kept beside its invoice (as a plain waybill or an
// e-waybill, and with the invoice's number taken meanwhile), or re-keyed into it.
struct GibCase {
    const char* name;
    bool kept;
    int eBelge;
    bool numberTaken;
    // C1's headers afterwards: kind and number, e-document number.
    const char* headers;
};

void PrintTo(const GibCase& c, std::ostream* os)
{
    *os << c.name;
}

class WaybillWithGibNumber : public WaybillInvoice, public testing::WithParamInterface<GibCase> {};

TEST_P(WaybillWithGibNumber, TheInvoiceTakesANumberOfItsOwnAndTheWaybillKeepsItsOwn)
{
    const GibCase& c = GetParam();
    prm.IrsSaklansin = c.kept ? u'E' : u'H';
    Exec(Ornek, u"UPDATE TBLFATUIRS SET GIB_FATIRS_NO = 'IRS2024000000001', EBELGE = %1 WHERE FATIRS_NO = 'W1'"_s.arg(
                    c.eBelge));
    if (c.numberTaken)
        Exec(Ornek, u"INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'F00000000000001');"
                    " INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                    " VALUES (0, '1', 'F00000000000000', 'C2', '2024-03-01', 2)"_s);
    auto waybill = Waybill();
    ASSERT_TRUE(Convert(*waybill)) << Told();
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP + FATIRS_NO, GIB_FATIRS_NO FROM TBLFATUIRS WHERE CARI_KODU = 'C1'"
                          " ORDER BY 1"_s),
              c.headers);
    if (c.kept) {
        EXPECT_EQ(Everything(), Converted(waybill->Ust.FatIrs_No.toStdString()));
    }
}
INSTANTIATE_TEST_SUITE_P(
    WaybillInvoice, WaybillWithGibNumber,
    testing::Values(GibCase{"Kept", true, 0, false, "1F00000000000001|F00000000000001\nAW1|IRS2024000000001"},
                    GibCase{"KeptEWaybill", true, 1, false, "1F00000000000001|F00000000000001\nAW1|IRS2024000000001"},
                    GibCase{"KeptRenumbered", true, 0, true, "1F00000000000002|F00000000000002\nAW1|IRS2024000000001"},
                    // One document: the waybill's own header under the invoice's key, its paper's number with it.
                    GibCase{"ReKeyed", false, 0, false, "1F00000000000001|IRS2024000000001"}),
    [](const testing::TestParamInfo<GibCase>& info) { return std::string(info.param.name); });

// The invoice's own e-document number is still checked: another invoice that has it refuses the conversion,
// which leaves every table as it was, also when the waybill went out as an e-waybill (EBELGE 1).
class WaybillWithGibNumberClash : public WaybillInvoice, public testing::WithParamInterface<int> {};

TEST_P(WaybillWithGibNumberClash, IsRefusedAndNothingIsWritten)
{
    Exec(Ornek, u"INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GIB_FATIRS_NO)"
                " VALUES (0, '1', 'F00000000000000', 'C2', '2024-03-01', 2, 'F00000000000001');"
                " UPDATE TBLFATUIRS SET GIB_FATIRS_NO = 'IRS2024000000001', EBELGE = %1 WHERE FATIRS_NO = 'W1'"_s.arg(
                    GetParam()));
    const std::string before = Everything();
    auto waybill = Waybill();
    EXPECT_FALSE(Convert(*waybill));
    EXPECT_EQ(Everything(), before);
    EXPECT_NE(Told().find((u"F00000000000001"_s + core::MesajGetir(4754, 1)).toStdString()), std::string::npos)
        << Told();
}
INSTANTIATE_TEST_SUITE_P(WaybillInvoice, WaybillWithGibNumberClash, testing::Values(0, 1));

} // namespace

// Documents handed to the e-document services: which kinds are asked, the second customer code, the answer's
// state, a customer's registration against the company's own, and the export waybill that goes as an e-invoice.
#include "documents/lines/e_documents.h"
#include "transfer/company_fixture.h"

#include "documents/lines/information_form.h"

namespace {

using namespace documents;
using platform::TDateTime;

// Runs the e-document checks against the tables of the test company. Tests write rows with Exec
// and then call the service functions, so an answer depends on those rows and on the kind and
// customer code passed in. The waybill test needs no rows, because its answer comes from the
// document object and its parameters.
class EDocuments : public transfer_test::CompanyFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
};

TEST_F(EDocuments, EachServiceAnswersForItsOwnKinds)
{
    // The FTIRSIP digit ties a row to the kind asked later: '1' to afSFat, '3' to afSIrs, '4' to
    // afAIrs and '8' to afAmbarC. The UUID links an e-invoice row to its answer through REFZARFID.
    Exec(Company, QStringLiteral("INSERT INTO TBLEFATURA (FTIRSIP, CARI_KODU, FATIRS_NO, UUID) VALUES"
                                 " ('1', 'C2', 'F1', 'U1'), ('3', 'C1', 'I1', 'U2'), ('4', 'C1', 'A1', 'U3'),"
                                 " ('8', 'C1', 'D1', 'U4');"
                                 "INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'R1');"
                                 "INSERT INTO TBLEFATYANIT (REFZARFID, DURUM) VALUES ('U1', 1), ('U2', 0)"));
    // A row under another customer code counts only when that code is given.
    EXPECT_FALSE(IsEfaturaRecord(QStringLiteral("F1"), QStringLiteral("C1"), TAltFat::afSFat, {}));
    EXPECT_TRUE(IsEfaturaRecord(QStringLiteral("F1"), QStringLiteral("C1"), TAltFat::afSFat, QStringLiteral("C2")));
    // C2 is the row's own customer here, so only the kind can cause the refusal.
    EXPECT_FALSE(IsEfaturaRecord(QStringLiteral("F1"), QStringLiteral("C2"), TAltFat::afSSip, {}));

    // A purchase waybill is never an e-despatch; a warehouse exit slip is.
    EXPECT_TRUE(IsEIrsaliyeRecord(QStringLiteral("I1"), QStringLiteral("C1"), TAltFat::afSIrs));
    // A1 has its row under '4', so this false comes from the kind and not from an absent row.
    EXPECT_FALSE(IsEIrsaliyeRecord(QStringLiteral("A1"), QStringLiteral("C1"), TAltFat::afAIrs));
    EXPECT_TRUE(IsEIrsaliyeRecord(QStringLiteral("D1"), QStringLiteral("C1"), TAltFat::afAmbarC));

    // The e-archive check takes no customer code; number and kind alone decide.
    EXPECT_TRUE(IsEArsivRecord(QStringLiteral("R1"), TAltFat::afSFat));
    EXPECT_FALSE(IsEArsivRecord(QStringLiteral("R1"), TAltFat::afAFat));

    // Both documents have an answer row, so its existence is not enough. F1 leads through U1 to
    // state 1 and I1 through U2 to state 0.
    EXPECT_TRUE(EFatYanitDurumVar(QStringLiteral("F1"), QStringLiteral("C2"), TAltFat::afSFat));
    EXPECT_FALSE(EFatYanitDurumVar(QStringLiteral("I1"), QStringLiteral("C1"), TAltFat::afSIrs));
}

TEST_F(EDocuments, ACustomerRegisteredBeforeTheCompanyCountsFromTheCompanysDate)
{
    // The FIRMA row carries the tax number just given to branch 0, which makes its date, 1
    // February 2024, the company's own registration.
    Exec(Company, QStringLiteral("UPDATE TBLSUBELER SET VNO = '1234567890' WHERE SUBE_KODU = 0;"
                                 "INSERT INTO TBLEFATCARIEKR (VRNCARI, EFATVERGI, EFATTARIH) VALUES"
                                 " ('C1', '9999999999', '2023-05-01T00:00:00.000'),"
                                 " ('FIRMA', '1234567890', '2024-02-01T00:00:00.000')"));
    // This day is after C1's registration in 2023 but one day before the company's, so the later
    // of the two dates decides.
    EXPECT_FALSE(EFatCariTarihKontrol(QStringLiteral("C1"), TDateTime::FromDate(2024, 1, 31)));
    // The company's registration day itself already counts.
    EXPECT_TRUE(EFatCariTarihKontrol(QStringLiteral("C1"), TDateTime::FromDate(2024, 2, 1)));
    // C9 has no registration row, so no date can make it count.
    EXPECT_FALSE(EFatCariTarihKontrol(QStringLiteral("C9"), TDateTime::FromDate(2024, 2, 1)));
}

TEST_F(EDocuments, AnExportWaybillGoesAsAnEInvoiceWhenTheParametersSaySo)
{
    THataForm form;
    PARAM prm;
    prm.EFATIHRACAT = true;
    // The document takes the form and the parameters at construction, but the test switches
    // waybill.Prm afterwards, and that is the copy the check reads.
    TGnlFat waybill(&form, 0, nullptr, false, TAltFat::afSIrs, prm);
    waybill.Ust.Tipi = TFatTip::ftIhracat;
    waybill.Prm.EFATIHRACAT = true;
    EXPECT_TRUE(EIhracatIrsaliyesiMi(waybill));
    waybill.Ust.Exporttype = TIhrIthTip::ftIhrKayit;
    EXPECT_FALSE(EIhracatIrsaliyesiMi(waybill));
    // Leaving the refused export type first makes the switch the reason for the last refusal.
    waybill.Ust.Exporttype = TIhrIthTip::ftFob;
    waybill.Prm.EFATIHRACAT = false;
    EXPECT_FALSE(EIhracatIrsaliyesiMi(waybill));
}

} // namespace

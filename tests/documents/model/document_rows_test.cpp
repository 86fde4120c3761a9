// What hangs on a document's lines and on an e-despatch waybill: notes, details, extras and work orders; and a
// line filled from its card by the document, with the customer's VAT and the kind's locks.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;

// Each test writes rows through a document or by hand and reads the tables back as text, so what
// is checked is the stored result. Changes in document kind, flags or parameters then show which
// calls must do nothing.
class DocumentRows : public transfer_test::CompanyFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind)
    {
        return std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
    }
    void Set(const char* section, const char* key, const char* value)
    {
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key),
                                       QString::fromUtf8(value));
    }
    // Joins the form's warnings and leaves out its other messages; the result is empty when there
    // are none. The form is shared by the documents of a test, so the text is not tied to one of
    // them.
    QString Warnings() const
    {
        QStringList texts;
        for (const auto& item : form.Hatalar())
            if (item.HataTip == THataTip::htIkaz)
                texts << item.Aciklama;
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(DocumentRows, EDespatchExtrasWrittenTwiceLeaveOneRowAndOtherDocumentsLeaveTheTableAlone)
{
    // Extras are written when three things hold: this parameter, a sales waybill and the
    // document's mark in EBelgeKont. The loop below takes them away one at a time.
    prm.EIRSALIYE = true;
    auto waybill = Make(TAltFat::afSIrs);
    waybill->Ust.Gib_Fatirs_No = QStringLiteral("GIB2024000000001");
    waybill->Ust.EBelgeKont = 1;
    waybill->EIrsEkBilgiler.CARRIERNAME = QStringLiteral("Nakliyat");
    // The array counts from 0, so the second driver lands in DPERSON2NID.
    waybill->EIrsEkBilgiler.DPERSON[1].NID = QStringLiteral("123");
    waybill->EIrsEkBilgiler.SEVKTAR = platform::TDateTime::FromDate(2024, 5, 2);
    waybill->EIrsEkYaz();
    waybill->EIrsEkBilgiler.CARRIERNAME = QStringLiteral("Başka");
    // The second write replaces the row of the same number: one row stays, with the new carrier
    // and the other fields as before.
    waybill->EIrsEkYaz();
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT GIB_FATIRS_NO, CARRIERNAME, DPERSON2NID, "
                                           "CONVERT(VARCHAR(10), SEVKTAR, 120) FROM TBLEIRSEK")),
              "GIB2024000000001|Başka|123|2024-05-02");

    // Not an e-document: the kind, the parameter or the document's mark.
    for (const auto& [kind, eIrsaliye, mark] :
         {std::tuple{TAltFat::afAIrs, true, 1}, std::tuple{TAltFat::afSIrs, false, 1},
          std::tuple{TAltFat::afSIrs, true, 0}}) {
        prm.EIRSALIYE = eIrsaliye;
        auto other = Make(kind);
        other->Ust.Gib_Fatirs_No = QStringLiteral("GIB2024000000001");
        other->Ust.EBelgeKont = mark;
        // Deleting uses the number that exists and writing a new one, so a call that wrongly went
        // through would change the count below from 1.
        other->EIrsEkSil();
        other->Ust.Gib_Fatirs_No = QStringLiteral("GIB2024000000002");
        other->EIrsEkYaz();
    }
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLEIRSEK")), QStringLiteral("1"));
    waybill->EIrsEkSil();
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLEIRSEK")), QStringLiteral("0"));
}

TEST_F(DocumentRows, NotesGoWithTheirDocumentAndAnExportLineKeepsItsDetailAndFobPrice)
{
    auto invoice = Make(TAltFat::afSFat);
    invoice->Ust.FatIrs_No = QStringLiteral("A1");
    invoice->Ust.Cari.Kod = QStringLiteral("C1");
    invoice->Ust.Exporttype = TIhrIthTip::ftFob;
    TGnlKalem line;
    // Kind, number and customer on the line tie the note to its invoice; they must agree with the
    // header for the later delete to find it.
    line.STra_FTIRSIP = u'1';
    line.STra_FATIRSNO = QStringLiteral("A1");
    line.STra_ACIK = QStringLiteral("C1");
    line.IncKeyNo = 77;
    line.STra_DOVFIAT = 12.5;
    line.KalemSatirAc.Aciklamalar[0] = QStringLiteral("first note");
    invoice->InsertOrderedSatirAc(line, false);
    line.Sira = 2;
    line.IncKeyNo = 78;
    invoice->InsertSatirAc(line, false);
    // A note under the same number but for customer C2. It must survive, which shows that the
    // delete goes by customer as well as number.
    Exec(Company, QStringLiteral("INSERT INTO TBLSSATIRAC (INCKEYNO, SUBE_KODU, BGTIP, FATNO, CKOD, SIRANO)"
                                 " VALUES (90, 0, '1', 'A1', 'C2', 1)"));
    invoice->DeleteSatirAc(invoice->Ust, true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT INCKEYNO, CKOD FROM TBLSSATIRAC WHERE FATNO = 'A1'")), "90|C2");
    // Deleting the notes also sets this flag on the document, a side effect its caller has to
    // expect.
    EXPECT_TRUE(invoice->Flagler.Has(TFlag::fgInckeynoAl));

    // An ordinary invoice keeps no detail; an export invoice does, replaced on each write, with its FOB price.
    invoice->InsertOrderedKalemDetay(line, false, true);
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLKALEMDETAY")), QStringLiteral("0"));
    // The FOB terms were set from the start and wrote nothing; it is the export type that turns
    // the detail on.
    invoice->Ust.Tipi = TFatTip::ftIhracat;
    invoice->InsertOrderedKalemDetay(line, false, true);
    // Written twice for the same line, the detail still leaves one row. It refers to key 78, the
    // line's latest, and takes its FOB price of 12.5 from the line's foreign price.
    invoice->InsertOrderedKalemDetay(line, true, true);
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT TABLOTIPI, REFINCKEYNO, STHAR_FOB, STHAR_CIF FROM TBLKALEMDETAY")),
              "1|78|12.50000000|0.00000000");
    invoice->KalemDetaySil(line);
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLKALEMDETAY")), QStringLiteral("0"));
}

TEST_F(DocumentRows, TheDeliveryTermsChooseTheFobOrTheCifPrice)
{
    auto invoice = Make(TAltFat::afSFat);
    // FOB and FAS put the line's foreign price in the FOB field, CIF and CFR in the CIF field; the
    // other two terms fill neither.
    struct Case {
        TIhrIthTip terms;
        double fob;
        double cif;
    };
    for (const Case& c :
         {Case{TIhrIthTip::ftFob, 3, 0}, Case{TIhrIthTip::ftFAS, 3, 0}, Case{TIhrIthTip::ftCIf, 0, 3},
          Case{TIhrIthTip::ftCFR, 0, 3}, Case{TIhrIthTip::ftIhrKayit, 0, 0}, Case{TIhrIthTip::ftBosTip, 0, 0}}) {
        invoice->Ust.Exporttype = c.terms;
        // A fresh line for each case, so a price from the case before cannot pass for a result.
        TGnlKalem line;
        line.STra_DOVFIAT = 3;
        invoice->KalemFobCifAta(line);
        EXPECT_EQ(line.KalemDetay.STHAR_FOB, c.fob) << static_cast<int>(c.terms);
        EXPECT_EQ(line.KalemDetay.STHAR_CIF, c.cif) << static_cast<int>(c.terms);
    }
}

TEST_F(DocumentRows, OnlyASalesOrderAsksForItsWorkOrders)
{
    Exec(Company, QStringLiteral("INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, SIPARIS_NO) VALUES ('IE1', 'X', 'S1')"));
    auto order = Make(TAltFat::afSSip);
    order->Ust.FatIrs_No = QStringLiteral("S1");
    EXPECT_TRUE(order->IsEmriVarMi());
    order->Ust.FatIrs_No = QStringLiteral("S2");
    EXPECT_FALSE(order->IsEmriVarMi());
    auto purchase = Make(TAltFat::afASip);
    // The number has a work order, yet the answer is false because the kind is a purchase order.
    purchase->Ust.FatIrs_No = QStringLiteral("S1");
    EXPECT_FALSE(purchase->IsEmriVarMi());
}

TEST_F(DocumentRows, ANewDocumentRefusesACardLockedForItsKindAndASavedOnePasses)
{
    // The card is locked for customer orders and open for sales, which is why the order below is
    // refused while the sales invoice passes. Sales VAT is 20 and purchase VAT 10, so a swap of
    // the two would show.
    Exec(Company, QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, MUSTERISIPKILIT, SATISKILIT, KDV_ORANI,"
                                 " ALIS_KDV_KODU) VALUES ('KS', 'Kilitli', 'E', 'H', 20, 10)"));
    TGnlKalem line;
    auto order = Make(TAltFat::afSSip);
    EXPECT_FALSE(order->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));
    // Just the end is compared: the warning closes with the stock code, whatever text comes before
    // it.
    EXPECT_TRUE(Warnings().endsWith(QStringLiteral(" Stok Kodu:KS"))) << Warnings().toStdString();
    EXPECT_TRUE(Make(TAltFat::afSFat)->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));
    // An order already saved must still open with its lines after the card was locked, so the same
    // call now succeeds.
    order->Flagler = {TFlag::fgDuzeltme};
    EXPECT_TRUE(order->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));

    // A customer of type 'T' buys at the purchase VAT; a sales return checked takes the purchase side's rate.
    auto invoice = Make(TAltFat::afSFat);
    invoice->Ust.Cari.Tip = u'T';
    // The checks below read the filled line, so a refusal has to stop the test here.
    ASSERT_TRUE(invoice->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));
    EXPECT_EQ(line.STra_KDV, line.AlisKDVOran);
    // The sales rate on the line is overwritten too, not just the rate in use.
    EXPECT_EQ(line.SatisKDVOran, line.AlisKDVOran);

    // The company's own depot rule locks transfers instead of sales, saved ones too.
    Exec(Company, QStringLiteral("UPDATE TBLSTSABIT SET SATISKILIT = 'E' WHERE STOK_KODU = 'KS'"));
    Set("FATURA", "DEPTRANSCARIOZEL", "");
    EXPECT_TRUE(Make(TAltFat::afSFat)->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));
    auto transfer = Make(TAltFat::afDepo);
    transfer->Flagler = {TFlag::fgDuzeltme};
    EXPECT_FALSE(transfer->KalemBulVeGetir(QStringLiteral("KS"), 1, false, &line, nullptr));
}

} // namespace

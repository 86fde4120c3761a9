// Cancelling documents on the embedded server: an invoice made from kept waybills (kept or deleted with it),
// orders refused for their deliveries or logged and deleted, a purchase order's sales orders and a proforma's line
// details.
#include "documents/lines/document.h"
#include "documents/model/doc_number.h"
#include "support/family_fakes.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// The one target of every query in these tests, so the rows a fixture inserts and the rows a check
// reads can't drift apart.
const QString Ornek = u"ORNEK"_s;

// Base of every fixture here. Documents get the address of form and also take prm, so both live in
// this class, where they outlive documents held by a test body or by a derived fixture.
class Cancellation : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;
    // Records the boxes shown, so an empty Boxes() proves that a cancellation ran without asking
    // anything.
    testing_support::MessageBox box{7};

    // Derived fixtures call their parent's SetUp first, because the rows they add name the
    // customer C1 and the stocks K1 and K2 inserted here.
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir'), ('K2', 'Iki');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1'), ('K2'))"_s);
    }
    // Reads a saved document of customer C1 through BulVeGetir. The constructor is given prm, so a
    // test that needs a parameter sets it before calling. A failed read is reported with
    // EXPECT_TRUE, since gtest's ASSERT macros can't be used in a function that returns a value;
    // the document comes back even then.
    std::unique_ptr<TGnlFat> Load(TAltFat kind, const char* number)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        EXPECT_TRUE(doc->BulVeGetir(kind, QLatin1String(number), false, false, false, u"C1"_s));
        return doc;
    }
    // The item texts gathered on the form so far. They pile up over several calls, so a test that
    // compares the whole list clears the form with Temizle() first.
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& item : form.Hatalar())
            texts << item.Aciklama;
        return texts;
    }
    // Sales invoice F1 of 100 made from the kept waybills given, each with one line of 10 whose serial the invoice
    // holds; W1's second line is a parcel line (10 in the second quantity, 2 parcel free goods).
    void KeptInvoice(const QStringList& waybills)
    {
        // Both switches have to be on before Load is called, as the invoice is built with prm.
        session->SetSeri_Takibi(u'E');
        prm.IrsSaklansin = u'E';
        // Two customer rows under C1: the one keyed with F1 has to go with the invoice, the one
        // keyed with W9 is there to catch a delete that goes by customer alone.
        Exec(Ornek, uR"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
            VALUES (0, '1', 'F1', 'C1', '2024-03-05', 2, 100);
            INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
            VALUES (0, '1', 'F1', 'C1', 1, 30, 100);
            INSERT INTO TBLCAHAR (CARI_KOD, BORC, ENT_REF_KEY) VALUES ('C1', 100, '011F1C1'), ('C1', 5, '013W9C1'))"_s);
        int sira = 0;
        for (const QString& w : waybills) {
            ++sira;
            // A kept waybill stands under kind A with the invoice number in S_YEDEK1. Its line has
            // quantity 0 with the 10 parked in F_YEDEK3, type N, and F1 in IRSALIYE_NO; a
            // cancellation has to undo each of these. The serial is inserted by a SELECT because
            // it needs two generated keys: STRA_INC gets the invoice line's and YEDEK4 the waybill
            // line's. The first arg() fills every %1 with the waybill and the second fills %2 with
            // the line number.
            Exec(Ornek, uR"(
                INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, S_YEDEK1)
                VALUES (0, 'A', '%1', 'C1', '2024-03-01', 2, 'F1');
                INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
                VALUES ('A%1C1', '11', 1, 'Sevk fişi', 1, 0x01);
                INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
                VALUES (0, 'A', '%1', 'C1', 1, 30, 50);
                INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA,
                                      SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, F_YEDEK3, STHAR_HTUR, IRSALIYE_NO)
                VALUES ('K1', '%1', 'A', 'C', 'I', 'C1', 0, 1, '2024-03-01', 0, 10, 'N', 'F1');
                INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA,
                                      SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
                VALUES ('K1', 'F1', '1', 'C', 'F', 'C1', 0, %2, '2024-03-05', 10, 10, 'J');
                INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, YEDEK4, GCKOD, MIKTAR, BELGENO,
                                        BELGETIP, HARACIK, SUBE_KODU)
                SELECT 'A', 'S-%1', 'K1', F.INCKEYNO, W.INCKEYNO, 'C', 1, 'F1', 'J', 'C1', 0
                FROM TBLSTHAR F, TBLSTHAR W
                WHERE F.FISNO = 'F1' AND F.SIRA = %2 AND W.FISNO = '%1' AND W.STHAR_FTIRSIP = 'A')"_s.arg(w)
                            .arg(sira));
        }
        // Inserted after the loop on purpose: the serial's SELECT matches any A line of W1, so
        // with this line already there it would write two serials for W1. The row always belongs
        // to W1, so the list of waybills has to contain it. L_YEDEK9 of -1 marks the parcel line,
        // whose 10 and 2 are parked in F_YEDEK3 and F_YEDEK4.
        Exec(Ornek, uR"(
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_GCMIK2, KKMALF, STHAR_MALFISK, F_YEDEK3,
                                  F_YEDEK4, L_YEDEK9, STHAR_HTUR, IRSALIYE_NO)
            VALUES ('K2', 'W1', 'A', 'C', 'I', 'C1', 0, 2, '2024-03-01', 0, 0, 0, 0, 10, 2, -1, 'N', 'F1'))"_s);
    }
    // Everything the invoice owns in one string, each row tagged by its table: header, lines, due
    // rows and customer row. An empty string therefore means that nothing of F1 is left in these
    // four tables.
    std::string Invoice()
    {
        return Text(Ornek, u"SELECT 'H', FATIRS_NO FROM TBLFATUIRS WHERE FATIRS_NO = 'F1' UNION ALL"
                           " SELECT 'L', FISNO FROM TBLSTHAR WHERE FISNO = 'F1' UNION ALL"
                           " SELECT 'V', FATIRSNO FROM TBLFATUVADE WHERE FATIRSNO = 'F1' UNION ALL"
                           " SELECT 'C', ENT_REF_KEY FROM TBLCAHAR WHERE ENT_REF_KEY = '011F1C1'"_s);
    }
    // The waybill's papers, header (kind and invoice link) and due rows.
    std::string Waybill(const char* number)
    {
        // The three parts are joined by slashes, so a waybill with nothing left gives "//".
        const QString n = QLatin1String(number);
        // The leading wildcard finds the papers under whatever kind their key starts with, so
        // AW1C1 and 3W1C1 both show up and the caller sees which one it is.
        std::string rows = Text(Ornek, u"SELECT KOD, TABLOTIPI FROM TBLEVRAK WHERE KOD LIKE '%"_s + n + u"%'"_s);
        // The brackets tell an emptied link, shown as [], from one that is NULL, shown as [null].
        rows += "/" + Text(Ornek, u"SELECT FTIRSIP, '[' + ISNULL(S_YEDEK1, 'null') + ']' FROM TBLFATUIRS"
                                  " WHERE FATIRS_NO = '"_s +
                                      n + u"'"_s);
        rows += "/" + Text(Ornek, u"SELECT FKOD, TUTAR FROM TBLFATUVADE WHERE FATIRSNO = '"_s + n + u"'"_s);
        return rows;
    }
    // Shows the lines stored under a number whatever their kind, so a line split over two kinds
    // appears as two rows. The casts drop the decimals, which means only whole quantities can be
    // checked with it.
    std::string Lines(const char* number)
    {
        return Text(Ornek, u"SELECT STOK_KODU, STHAR_FTIRSIP, CAST(STHAR_GCMIK AS INT), CAST(STHAR_GCMIK2 AS INT),"
                           " CAST(KKMALF AS INT), CAST(STHAR_MALFISK AS INT), CAST(F_YEDEK3 AS INT),"
                           " CAST(F_YEDEK4 AS INT), STHAR_HTUR, IRSALIYE_NO FROM TBLSTHAR WHERE FISNO = '"_s +
                               QLatin1String(number) + u"' ORDER BY SIRA"_s);
    }
    // Each serial with the waybill line it stands on.
    std::string Serials()
    {
        // The left join keeps a serial in the result even when the line it points to is gone, so a
        // dangling key shows instead of hiding the row. A cleared YEDEK4 reads as 0 whether it is
        // NULL or 0.
        return Text(Ornek,
                    u"SELECT S.SERI_NO, S.BELGENO, S.BELGETIP, ISNULL(S.YEDEK4, 0), H.FISNO FROM TBLSERITRA S"
                    " LEFT JOIN TBLSTHAR H ON H.INCKEYNO = S.STRA_INC WHERE S.SERI_NO LIKE 'S-%' ORDER BY S.SERI_NO"_s);
    }
};

// Follows one kept waybill through the whole way back: header, papers, due row, both lines and the
// serial return to the state of an ordinary sales waybill while the invoice disappears.
TEST_F(Cancellation, AnInvoiceFromAKeptWaybillGivesTheWaybillBackWithoutAsking)
{
    KeptInvoice({u"W1"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    // The third argument is the one that makes Iptal ask for confirmation; it is false here and
    // true in the confirmation test.
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Invoice(), "");
    // Papers go from AW1C1 to 3W1C1, the header and the due row from kind A to 3, and the link to
    // F1 is emptied. The due amount of 50 is the waybill's own, not the invoice's 100.
    EXPECT_EQ(Waybill("W1"), "3W1C1|11/3|[]/3|50.00000000");
    // The parcel line takes its second quantity and parcel free goods back, and no free goods of its own.
    EXPECT_EQ(Lines("W1"), "K1|3|10|0|0|0|0|0|H|W1\nK2|3|0|10|2|0|0|0|H|W1");
    // The serial now names W1 with type H, and its key leads to the waybill's line. Had the key
    // stayed on the deleted invoice line, the last column would have no number.
    EXPECT_EQ(Serials(), "S-W1|W1|H|0|W1");
    EXPECT_TRUE(box.Boxes().empty());
    // Another document's customer rows stay.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY = '013W9C1'"_s), u"1"_s);
}

// Both serials are of stock K1 and stand on document F1, so stock and document number can't tell
// which waybill each belongs to. The line key kept in YEDEK4 can, and mixing them up would show W1
// and W2 swapped in the last column.
TEST_F(Cancellation, EachKeptWaybillTakesItsOwnSerialBack)
{
    KeptInvoice({u"W1"_s, u"W2"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Serials(), "S-W1|W1|H|0|W1\nS-W2|W2|H|0|W2");
    EXPECT_EQ(Waybill("W2"), "3W2C1|11/3|[]/3|50.00000000");
}

// Same rows as in the tests before, but with fiDeleteAll the kept waybills are removed instead of
// being turned back into sales waybills.
TEST_F(Cancellation, DeletingAllTakesTheKeptWaybillsWithTheirPapersAndDueRows)
{
    KeptInvoice({u"W1"_s, u"W2"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiDeleteAll))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Invoice(), "");
    EXPECT_EQ(Waybill("W1"), "//");
    EXPECT_EQ(Waybill("W2"), "//");
    // Covers the parcel line as well, which no invoice line refers to in these rows.
    EXPECT_EQ(Lines("W1"), "");
    EXPECT_TRUE(box.Boxes().empty());
}

TEST_F(Cancellation, ConfirmationIsAskedOnlyWhenTheFormShows)
{
    KeptInvoice({u"W1"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    // No is answered: nothing goes.
    EXPECT_FALSE(invoice->Iptal(nullptr, true, true, true, TFaturaIptal::fiFromvrnExtApi));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_NE(Invoice(), "");
    // A new document stops before any question.
    TGnlFat fresh(&form, 0, nullptr, false, TAltFat::afSFat, prm);
    // This document was never loaded. The count of boxes staying at 1 shows that it was turned
    // down before the question and not by its answer.
    EXPECT_FALSE(fresh.Iptal(nullptr, true, true, true, TFaturaIptal::fiDefault));
    EXPECT_EQ(box.Boxes().size(), 1u);
}

// Number and customer alone don't identify a loaded document: a later F1 of the same customer has
// both in common with the one that was deleted. Iptal has to notice the difference and leave the
// new rows alone.
TEST_F(Cancellation, ADocumentDeletedOrSavedAgainSinceItWasLoadedIsNotCancelled)
{
    // The amount stands in both the header total and the line price, because arg() replaces every
    // %1. Reading 100 or 555 back therefore tells which of the two invoices is in the tables.
    const QString invoice = uR"(
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
        VALUES (0, '1', 'F1', 'C1', '2024-03-05', 2, %1);
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                              SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
        VALUES ('K1', 'F1', '1', 'C', 'F', 'C1', 0, 1, '2024-03-05', 1, %1, 'J'))"_s;
    Exec(Ornek, invoice.arg(100));
    auto first = Load(TAltFat::afSFat, "F1");
    // Loaded before the first copy cancels, so that it still describes the old F1 when the new one
    // is saved.
    auto second = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(first->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault)) << Texts().join(u'\n').toStdString();
    // A new F1 of the same customer is saved; the copy loaded before leaves it alone, and so does the copy that
    // cancelled the old one.
    Exec(Ornek, invoice.arg(555));
    // Two ways of being out of date: second never cancelled anything, while first has already
    // cancelled successfully and is used again.
    for (TGnlFat* stale : {second.get(), first.get()}) {
        // Without this the second round would still hold the first round's message and the exact
        // comparison below would fail.
        form.Temizle();
        EXPECT_FALSE(stale->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault));
        EXPECT_EQ(Texts(),
                  QStringList{u"F1 numaralı belge siz açtıktan sonra silinmiş ya da yeniden kaydedilmiş; iptal "
                              "için yeniden açın."_s});
        // Header and line are both checked, since a refusal that came after the lines were deleted
        // would leave only one of the two rows.
        EXPECT_EQ(Text(Ornek, u"SELECT GENELTOPLAM FROM TBLFATUIRS WHERE FATIRS_NO = 'F1' UNION ALL"
                              " SELECT STHAR_NF FROM TBLSTHAR WHERE FISNO = 'F1'"_s),
                  "555.00000000\n555.00000000");
    }
    // Loaded now, the new F1 goes; a second cancellation finds nothing to cancel.
    auto current = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(current->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault))
        << Texts().join(u'\n').toStdString();
    form.Temizle();
    EXPECT_FALSE(current->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault));
    // With no F1 in the tables at all the text differs from the one above, where another F1 had
    // taken the old one's place.
    EXPECT_EQ(Texts(), QStringList{u"F1 numaralı belge artık kayıtlı değil; yeniden açın."_s});
}

// Adds the sales order O1 with one line of 10, its papers, and the parameter rows that switch on
// the logging of deleted documents.
class OrderCancellation : public Cancellation {
protected:
    void SetUp() override
    {
        Cancellation::SetUp();
        // Deleted documents of the running program are logged.
        session->SetVorelk_Program(21);
        // The program and module numbers come from the session, so the parameter rows match what
        // the running program looks up. This insert has to follow SetVorelk_Program, or %1 would
        // be filled with the earlier number.
        Exec(Ornek, uR"(
            INSERT INTO TBLSILINENKAYITLARPARAM (GERI_ALINABILSIN, PROGRAM_NO, AKTIF) VALUES ('E', %1, 'E');
            INSERT INTO TBLSILINENKAYITLAR_BELGETIPI (MODUL_NO) VALUES (%2);
            INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
            VALUES (0, '6', 'O1', 'C1', '2024-03-01', 2);
            INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA,
                                    SUBE_KODU, STRA_SIPKONT, STHAR_GCMIK, STHAR_BF, STHAR_TARIH)
            VALUES ('K1', 'O1', '6', 'C', 'I', 'H', 'C1', 0, 1, 10, 5, '2024-03-01');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('6O1C1', '12', 1, 'Sipariş', 1, 0x01))"_s.arg(session->Vorelk_Program())
                        .arg(session->Vorelk_Modul()));
        // Parameters cached by an earlier company are read anew.
        data::CreateCacheQueryInstance().ClearAllQuery();
    }
    // An untouched order gives "H|O1\nL|O1\nE|6O1C1" and a deleted one an empty string. Anything
    // in between means that the order was deleted only in part.
    std::string Order()
    {
        return Text(Ornek, u"SELECT 'H', FATIRS_NO FROM TBLSIPAMAS WHERE FATIRS_NO = 'O1' UNION ALL"
                           " SELECT 'L', FISNO FROM TBLSIPATRA WHERE FISNO = 'O1' UNION ALL"
                           " SELECT 'E', KOD FROM TBLEVRAK WHERE KOD = '6O1C1'"_s);
    }
};

// The order of steps matters here: the deliveries are checked before the log is written, otherwise
// a refused order would leave an entry saying that it was deleted.
TEST_F(OrderCancellation, AnOrderWithDeliveriesIsRefusedBeforeAnythingIsLogged)
{
    // A waybill line that names the order in STHAR_SIPNUM and its line in STRA_SIPKONT. It
    // delivers 4 of the 10, so a partial delivery is enough for a refusal.
    Exec(Ornek, uR"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA, STHAR_CARIKOD,
                              STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, SIRA, STHAR_GCMIK, STHAR_TARIH)
        VALUES ('K1', 'W5', '3', 'C', 'A', 'C1', 'C1', 'O1', 1, 0, 1, 4, '2024-03-02'))"_s);
    auto order = Load(TAltFat::afSSip, "O1");
    EXPECT_FALSE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault));
    EXPECT_TRUE(Texts().contains(core::MesajGetir(core::Message{core::Module::Fatura, 1816})))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR"_s), u"0"_s);
    EXPECT_EQ(Order(), "H|O1\nL|O1\nE|6O1C1");
}

// When the remaining quantity can't be read, the cancellation must not go on as if nothing had
// been delivered. The exception reaches the caller, and neither the order nor the log has changed.
TEST_F(OrderCancellation, AFailingBalanceReadKeepsTheOrder)
{
    // Takes away the function behind the balance read, so the query itself fails instead of
    // returning a value.
    Exec(Ornek, u"DROP FUNCTION ZQW_SEVKYUKKALMIKGETIR"_s);
    auto order = Load(TAltFat::afSSip, "O1");
    EXPECT_THROW(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault), platform::Exception);
    EXPECT_EQ(Order(), "H|O1\nL|O1\nE|6O1C1");
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR"_s), u"0"_s);
}

// The counterpart of the refused order: the same rows without a delivery.
TEST_F(OrderCancellation, AnUndeliveredOrderGoesWithItsPapersAndIsLogged)
{
    auto order = Load(TAltFat::afSSip, "O1");
    ASSERT_TRUE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Order(), "");
    // One entry for the whole order, not one for each of its rows, and with its content filled in.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR WHERE SILINEN_KAYIT IS NOT NULL"_s), u"1"_s);
}

// Both lines of P1 come from the same sales order S1, so a cancellation that went line by line
// would change the mark in S1's line twice.
TEST_F(Cancellation, APurchaseOrderCutsEachSalesOrdersMarkOnce)
{
    // The mark is written as 26 different letters so that the result shows exactly which character
    // was taken out and how many.
    Exec(Ornek, uR"(
        INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
        VALUES (0, '7', 'P1', 'C1', '2024-03-01', 2), (0, '6', 'S1', 'C1', '2024-03-01', 2);
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA,
                                SUBE_KODU, STRA_SIPKONT, STHAR_GCMIK, STHAR_SIPNUM, EKALAN, STHAR_TARIH)
        VALUES ('K1', 'P1', '7', 'G', 'I', 'H', 'C1', 0, 1, 3, 'S1', NULL, '2024-03-01'),
               ('K2', 'P1', '7', 'G', 'I', 'H', 'C1', 0, 2, 4, 'S1', NULL, '2024-03-01'),
               ('K1', 'S1', '6', 'C', 'I', 'H', 'C1', 0, 1, 3, NULL, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2024-03-01'))"_s);
    auto order = Load(TAltFat::afASip, "P1");
    ASSERT_TRUE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault)) << Texts().join(u'\n').toStdString();
    // Only the Q is missing, which leaves 25 letters. A second cut for the second purchase line
    // would leave 24.
    EXPECT_EQ(Value(Ornek, u"SELECT EKALAN FROM TBLSIPATRA WHERE FISNO = 'S1'"_s), u"ABCDEFGHIJKLMNOPRSTUVWXYZ"_s);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = 'P1'"_s), u"0"_s);
}

// Line details refer to their line by a bare key, and the table the key belongs to is told by
// TABLOTIPI alone.
TEST_F(Cancellation, AProformaTakesOnlyItsOwnLineDetails)
{
    // Two details with the same REFINCKEYNO but different TABLOTIPI, 4 and 1. Line tables number
    // their rows independently, so such a coincidence is possible, and a delete by key only would
    // take both.
    Exec(Ornek, uR"(
        INSERT INTO TBLPROFORMAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
        VALUES (0, 'R', 'R1', 'C1', '2024-03-01', 2);
        INSERT INTO TBLPROFORMATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR,
                                    STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_GCMIK, STHAR_TARIH)
        VALUES ('K1', 'R1', 'R', 'G', 'I', 'H', 'C1', 0, 1, 5, '2024-03-01');
        INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD)
        SELECT 4, INCKEYNO, 'PROFORMA' FROM TBLPROFORMATRA WHERE FISNO = 'R1'
        UNION ALL SELECT 1, INCKEYNO, 'FATURA' FROM TBLPROFORMATRA WHERE FISNO = 'R1')"_s);
    auto proforma = Load(TAltFat::afAProforma, "R1");
    ASSERT_TRUE(proforma->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT TABLOTIPI, DETAYKOD FROM TBLKALEMDETAY"_s), "1|FATURA");
}

// An order with a delivery of 4, a work order, a shipment row and a plan row, all under O1, to be renumbered to
// a number of full length.
class OrderRenumbering : public OrderCancellation {
protected:
    // Long enough to need no padding, so the number passed in and the number stored can be
    // compared as they are.
    const QString O2 = u"O00000000000002"_s;

    // The order line starts with a delivered quantity of 4, equal to the one delivery from W5, so
    // a correct recount leaves the figure unchanged. The two TBLSEVKTRA rows name the same order
    // but differ in TIP, and only one of them may follow the new number.
    void SetUp() override
    {
        OrderCancellation::SetUp();
        Exec(Ornek, uR"(
            UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 4 WHERE FISNO = 'O1';
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA,
                                  STHAR_CARIKOD, STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, SIRA, STHAR_GCMIK, STHAR_TARIH)
            VALUES ('K1', 'W5', '3', 'C', 'A', 'C1', 'C1', 'O1', 1, 0, 1, 4, '2024-03-02');
            INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, SIPARIS_NO, TEPESIPNO) VALUES ('IE1', 'K1', 'O1', 'O1');
            INSERT INTO TBLSEVKTRA (BELGENO, SIPNO, TIP) VALUES ('SV1', 'O1', '1'), ('SV2', 'O1', '3');
            INSERT INTO TBLMRPPLAN (SIPNO) VALUES ('O1'))"_s);
    }
    // Header and lines are found by the leading O and the other rows by keys that renumbering
    // leaves alone. Both the old and the new number are thus visible, and a row left behind or
    // written twice would show.
    std::string Rows()
    {
        return Text(Ornek, u"SELECT 'H', FATIRS_NO FROM TBLSIPAMAS WHERE FATIRS_NO LIKE 'O%' UNION ALL"
                           " SELECT 'L', FISNO + '/' + CAST(CAST(FIRMA_DOVTUT AS INT) AS VARCHAR) FROM TBLSIPATRA"
                           " WHERE FISNO LIKE 'O%' UNION ALL"
                           " SELECT 'S', STHAR_SIPNUM FROM TBLSTHAR WHERE FISNO = 'W5' UNION ALL"
                           " SELECT 'I', SIPARIS_NO + '/' + TEPESIPNO FROM TBLISEMRI WHERE ISEMRINO = 'IE1' UNION ALL"
                           " SELECT 'V', BELGENO + '/' + SIPNO FROM TBLSEVKTRA UNION ALL"
                           " SELECT 'P', SIPNO FROM TBLMRPPLAN UNION ALL"
                           " SELECT 'E', KOD FROM TBLEVRAK WHERE TABLOTIPI = '12'"_s);
    }
};

TEST_F(OrderRenumbering, EverythingNamingTheOrderFollowsItsNewNumber)
{
    auto order = Load(TAltFat::afSSip, "O1");
    // A copy, so that O2 remains the expected value whatever the call does with its argument.
    QString number = O2;
    QString customer = u"C1"_s;
    ASSERT_TRUE(order->KodNumaraDegistir(nullptr, 0, number, customer, {}, false, false, false, true))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(number, O2);
    // The delivered quantity, emptied and counted again from the deliveries that now name O2, is 4 again; only
    // shipment rows of the order kind are renumbered.
    EXPECT_EQ(Rows(), "H|O00000000000002\nL|O00000000000002/4\nS|O00000000000002\nI|O00000000000002/O00000000000002\n"
                      "V|SV1/O00000000000002\nV|SV2/O1\nP|O00000000000002\nE|6O00000000000002C1");
}

// Renumbering touches many tables, and a failure in one of them must undo the changes already made
// in the others, as well as leave the document in memory with its old number.
TEST_F(OrderRenumbering, AFailingPlanUpdateLeavesEverythingAsBefore)
{
    const std::string before = Rows();
    // RAISERROR with severity 16 in the trigger makes each update of the plan table fail, while
    // the other tables can still be written.
    Exec(Ornek, u"CREATE TRIGGER TRG_MRPPLAN_RED ON TBLMRPPLAN AFTER UPDATE AS RAISERROR('red', 16, 1)"_s);
    auto order = Load(TAltFat::afSSip, "O1");
    QString number = O2;
    QString customer = u"C1"_s;
    EXPECT_THROW(order->KodNumaraDegistir(nullptr, 0, number, customer, {}, false, false, false, true),
                 platform::Exception);
    EXPECT_EQ(Rows(), before);
    // A document that kept the new number after the failure would no longer match its own rows.
    EXPECT_EQ(order->Ust.FatIrs_No, u"O1"_s);
}

// Sales waybill W1 of two lines (K1 of 10; K2 a parcel line of 10 in the second quantity and 2 parcel free goods)
// and sales invoice F1 taking lines from it.
class WaybillLineStore : public Cancellation {
protected:
    // Held by the derived fixture, so it is destroyed before the form and the parameters it was
    // built with.
    std::unique_ptr<TGnlFat> invoice;

    void SetUp() override
    {
        Cancellation::SetUp();
        // The waybill and the invoice have different creators, which lets the tests see whose name
        // a newly written waybill header carries.
        Exec(Ornek, uR"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KAYITYAPANKUL)
            VALUES (0, '3', 'W1', 'C1', '2024-03-01', 2, 'AYSE'), (0, '1', 'F1', 'C1', '2024-03-05', 2, 'ALI');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('3W1C1', '11', 1, 'Sevk fişi', 1, 0x01);
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STRA_IRSKONT, STHAR_TARIH, STHAR_GCMIK, STHAR_GCMIK2, KKMALF, L_YEDEK9,
                                  STHAR_HTUR, IRSALIYE_NO)
            VALUES ('K1', 'W1', '3', 'C', 'I', 'C1', 0, 1, 1, '2024-03-01', 10, 0, 0, 0, 'H', 'W1'),
                   ('K2', 'W1', '3', 'C', 'I', 'C1', 0, 2, 2, '2024-03-01', 0, 10, 2, -1, 'H', 'W1'))"_s);
        invoice = Load(TAltFat::afSFat, "F1");
    }
    // The link has to equal the row's STRA_IRSKONT, 1 for K1 and 2 for K2. For the parcel line the
    // tests pass a quantity of 0, since its 10 and 2 stand in the row's other columns.
    TGnlKalem Line(const char* stock, std::int32_t link, double quantity)
    {
        TGnlKalem line;
        line.Irsaliyeno = u"W1"_s;
        line.STra_KOD = QLatin1String(stock);
        line.Stra_IrsKont = link;
        line.STra_GCMIK = quantity;
        return line;
    }
    // Stores the line for the invoice when store is true and gives it back when false, using the
    // invoice's own query.
    bool Move(TGnlKalem& line, bool store)
    {
        TFaturaDocNumber numbers(&form);
        return invoice->IrsaliyeKalemSaklaGeriAl(&numbers, line, true, store, TAltFat::afSIrs, *invoice->Query());
    }
    // Kind, invoice link and creator of each header of W1, then the key of its papers after the
    // slash. A link that is NULL shows as a dash, and kind 3 sorts before kind E.
    std::string Headers()
    {
        return Text(Ornek, u"SELECT FTIRSIP, ISNULL(S_YEDEK1, '-'), KAYITYAPANKUL FROM TBLFATUIRS"
                           " WHERE FATIRS_NO = 'W1' ORDER BY FTIRSIP"_s) +
               "/" + Text(Ornek, u"SELECT KOD FROM TBLEVRAK WHERE KOD LIKE '%W1C1'"_s);
    }
};

// Storing and restoring have to be exact opposites: after both calls the lines read as they did at
// the start, the partial header is gone and the papers never left the sales waybill.
TEST_F(WaybillLineStore, AParcelLineStoredWholeAndRestoredKeepsItsQuantities)
{
    TGnlKalem line = Line("K2", 2, 0);
    ASSERT_TRUE(Move(line, true)) << Texts().join(u'\n').toStdString();
    // Parked in the spare columns under the partial kind; K1 keeps the waybill's own header.
    EXPECT_EQ(Lines("W1"), "K1|3|10|0|0|0|0|0|H|W1\nK2|E|0|0|0|0|10|2|N|F1");
    EXPECT_EQ(Headers(), "3|-|AYSE\nE|F1|AYSE/3W1C1");
    ASSERT_TRUE(Move(line, false)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Lines("W1"), "K1|3|10|0|0|0|0|0|H|W1\nK2|3|0|10|2|0|0|0|H|W1");
    EXPECT_EQ(Headers(), "3|-|AYSE/3W1C1");
}

TEST_F(WaybillLineStore, HeadersFollowWhereTheWaybillsRowsAre)
{
    // Less than the whole line, so the row is split: 10 becomes 6 on the waybill and 4 on the
    // partial row. The split row keeps type H, whereas a line stored whole gets N.
    TGnlKalem part = Line("K1", 1, 4);
    ASSERT_TRUE(Move(part, true)) << Texts().join(u'\n').toStdString();
    // Four of K1 go to a new partial row under a copy of the header by its creator; six stay on the waybill.
    EXPECT_EQ(Lines("W1"), "K1|3|6|0|0|0|0|0|H|W1\nK1|E|0|0|0|0|4|0|H|F1\nK2|3|0|10|2|0|0|0|H|W1");
    EXPECT_EQ(Headers(), "3|-|AYSE\nE|F1|AYSE/3W1C1");
    TGnlKalem parcel = Line("K2", 2, 0);
    // The 6 left after the first move. Together with the parcel line it takes everything off the
    // waybill.
    TGnlKalem rest = Line("K1", 1, 6);
    ASSERT_TRUE(Move(parcel, true)) << Texts().join(u'\n').toStdString();
    ASSERT_TRUE(Move(rest, true)) << Texts().join(u'\n').toStdString();
    // No row is left on the waybill: its header goes.
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP FROM TBLFATUIRS WHERE FATIRS_NO = 'W1'"_s), "E");
    // The first line restored writes the waybill's header again; the partial one stays for the rows it still has.
    ASSERT_TRUE(Move(parcel, false)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, S_YEDEK1, KAYITYAPANKUL FROM TBLFATUIRS WHERE FATIRS_NO = 'W1'"
                          " ORDER BY FTIRSIP"_s),
              "3|F1|AYSE\nE|F1|AYSE");
    // Restoring a line that is not stored changes nothing.
    const std::string before = Lines("W1");
    // Neither the stock nor the link exists on W1, and Move still answers true: having nothing to
    // restore is no failure.
    TGnlKalem none = Line("K9", 9, 1);
    EXPECT_TRUE(Move(none, false));
    EXPECT_EQ(Lines("W1"), before);
}

// With no other line to stay behind, one header is enough: it changes from kind 3 to E, and its
// papers follow from 3W1C1 to EW1C1. When a line does remain, the papers stay with the sales
// waybill.
TEST_F(WaybillLineStore, AWaybillsOnlyLineStoredRenamesItsHeaderWithItsPapers)
{
    Exec(Ornek, u"DELETE FROM TBLSTHAR WHERE FISNO = 'W1' AND STOK_KODU = 'K1'"_s);
    TGnlKalem parcel = Line("K2", 2, 0);
    ASSERT_TRUE(Move(parcel, true)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Headers(), "E|F1|AYSE/EW1C1");
}

TEST_F(WaybillLineStore, CombinedWaybillsComeBackWithTheParcelLinesQuantities)
{
    // Puts the waybill into the combined state directly. SQL Server computes all SET values from
    // the row as it was, so the quantities can be parked and zeroed in one statement: K1 parks its
    // 10 from STHAR_GCMIK, K2 its 10 from STHAR_GCMIK2 and 2 from KKMALF.
    Exec(Ornek, uR"(
        UPDATE TBLFATUIRS SET FTIRSIP = 'Z', S_YEDEK1 = 'F1' WHERE FATIRS_NO = 'W1';
        UPDATE TBLEVRAK SET KOD = 'ZW1C1' WHERE KOD = '3W1C1';
        UPDATE TBLSTHAR SET STHAR_FTIRSIP = 'Z', IRSALIYE_NO = 'F1', STHAR_HTUR = 'N',
               F_YEDEK3 = CASE WHEN L_YEDEK9 = -1 THEN STHAR_GCMIK2 ELSE STHAR_GCMIK END,
               F_YEDEK4 = CASE WHEN L_YEDEK9 = -1 THEN KKMALF ELSE 0 END,
               STHAR_GCMIK = 0, STHAR_GCMIK2 = 0, KKMALF = 0 WHERE FISNO = 'W1')"_s);
    invoice->BirIrsaliyeleriGeriAl(*invoice->Query());
    // The parked quantity stays in F_YEDEK3, the free goods go back where they came from.
    EXPECT_EQ(Lines("W1"), "K1|3|10|0|0|0|10|0|H|F1\nK2|3|0|10|2|0|10|0|H|F1");
    // Kind Z becomes 3 in both the header and the papers' key, and the link to F1 is cleared to
    // NULL.
    EXPECT_EQ(Headers(), "3|-|AYSE/3W1C1");
}

// Sales invoice F1 that took 4 of partial waybill P1's line; P1's header, papers and due row stand under the
// partial kind, and no sales waybill P1 is left.
class PartialCancellation : public Cancellation {
protected:
    // Unlike the kept waybills above, P1 stands under kind E, and the invoice has a line of its
    // own naming P1. The 4 is parked in F_YEDEK3 while the quantity is 0.
    void SetUp() override
    {
        Cancellation::SetUp();
        prm.IrsSaklansin = u'E';
        Exec(Ornek, uR"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, S_YEDEK1, KAYITYAPANKUL)
            VALUES (0, '1', 'F1', 'C1', '2024-03-05', 2, NULL, 'ALI'),
                   (0, 'E', 'P1', 'C1', '2024-03-01', 2, 'F1', 'AYSE');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('EP1C1', '11', 1, 'Sevk fişi', 1, 0x01);
            INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
            VALUES (0, 'E', 'P1', 'C1', 1, 30, 40);
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STRA_IRSKONT, STHAR_TARIH, STHAR_GCMIK, F_YEDEK3, STHAR_HTUR, IRSALIYE_NO)
            VALUES ('K1', 'P1', 'E', 'C', 'I', 'C1', 0, 1, 1, '2024-03-01', 0, 4, 'N', 'F1'),
                   ('K1', 'F1', '1', 'C', 'F', 'C1', 0, 1, 1, '2024-03-05', 4, 0, 'J', 'P1'))"_s);
    }
};

// Nobody else uses P1 and no sales waybill P1 exists, so header, papers and due row can simply
// change from kind E to 3; the due amount of 40 stays.
TEST_F(PartialCancellation, ThePartialWaybillBecomesASalesWaybillWithItsPapers)
{
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Invoice(), "");
    EXPECT_EQ(Waybill("P1"), "3P1C1|11/3|[]/3|40.00000000");
    EXPECT_EQ(Lines("P1"), "K1|3|4|0|0|0|0|0|H|P1");
}

TEST_F(PartialCancellation, APartialWaybillAnotherInvoiceUsesKeepsItsHeaderBesideANewOne)
{
    // This second line names F2 in IRSALIYE_NO, so it isn't F1's to give back, and the partial
    // header is still needed for it.
    Exec(Ornek, uR"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                              SIRA, STRA_IRSKONT, STHAR_TARIH, STHAR_GCMIK, F_YEDEK3, STHAR_HTUR, IRSALIYE_NO)
        VALUES ('K2', 'P1', 'E', 'C', 'I', 'C1', 0, 2, 2, '2024-03-01', 0, 3, 'N', 'F2'))"_s);
    auto invoice = Load(TAltFat::afSFat, "F1");
    // The other cancellations here pass nullptr in its place; this one writes a second header for
    // P1 beside the one that stays.
    TFaturaDocNumber numbers(&form);
    ASSERT_TRUE(invoice->Iptal(&numbers, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, ISNULL(S_YEDEK1, '-'), KAYITYAPANKUL FROM TBLFATUIRS"
                          " WHERE FATIRS_NO = 'P1' ORDER BY FTIRSIP"_s),
              "3|-|AYSE\nE|F1|AYSE");
    // Only the line taken by F1 gets its 4 back. The line of F2 keeps its 3 parked, still under
    // kind E.
    EXPECT_EQ(Lines("P1"), "K1|3|4|0|0|0|0|0|H|P1\nK2|E|0|0|0|0|3|0|N|F2");
    // The creator's name was only borrowed for the new header.
    EXPECT_NE(session->Vorelk_User_Name(), u"AYSE"_s);
}

} // namespace

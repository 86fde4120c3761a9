// The document's side of its collections on the embedded server: which documents carry them, what a document
// without its collection rows gets, a renumbered point-of-sale document's rows, and a cancelled document's rows.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session_interface.h"
#include "documents/lines/collections.h"
#include "documents/lines/information_form.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class DocumentCollections : public transfer_test::CompanyFixture {
protected:
    // The documents get a pointer to this form and must not outlive it. Tests keep them in local
    // variables, which are gone before the fixture's members are destroyed.
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind, TFatTip tip, double total, const char* number = "F1")
    {
        // The parameters are handed to the constructor, so a test that needs other values sets
        // them in prm before it calls Make.
        prm.HIZLITAHSILAT = u'E';
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = QLatin1String(number);
        doc->Ust.Cari.Kod = u"C1"_s;
        doc->Ust.Tipi = tip;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 7);
        doc->Ust.GenelToplam = total;
        return doc;
    }
};

// Four documents are tried without a collection list. A closed invoice of 100 is refused, while
// the same kind with a total of 0 passes even though KrediKartiVar is true for it, and an open
// invoice needs no collections at all.
TEST_F(DocumentCollections, ADocumentThatNeedsCollectionsIsRefusedWithoutThem)
{
    QString error;
    auto empty = Make(TAltFat::afSFat, TFatTip::ftKapali, 0);
    EXPECT_TRUE(empty->KrediKartiVar());
    EXPECT_TRUE(empty->KrediKayitlariOlustur(error, nullptr, true));
    EXPECT_TRUE(empty->KrediHesaplaraIsle(error, false, nullptr));

    auto open = Make(TAltFat::afSFat, TFatTip::ftAcik, 100);
    EXPECT_FALSE(open->KrediKartiVar());
    EXPECT_TRUE(open->KrediKayitlariOlustur(error, nullptr, true));

    auto closed = Make(TAltFat::afSFat, TFatTip::ftKapali, 100);
    EXPECT_FALSE(closed->KrediKayitlariOlustur(error, nullptr, true));
    EXPECT_EQ(error, core::MesajGetir(core::Message{core::Module::Fatura, 3116}));

    // A purchase return may go without them only where the switch allows it; its posting then does nothing.
    auto ret = Make(TAltFat::afAFat, TFatTip::ftIade, 100);
    EXPECT_TRUE(ret->AlisIadeTahsilat());
    // The string still holds the closed invoice's message, so it is emptied before the next
    // document.
    error.clear();
    EXPECT_FALSE(ret->KrediKayitlariOlustur(error, nullptr, true));
    // The key is section and name joined by character 27. The same document object is refused
    // before this line and accepted after it, so the switch is read at each call and not once at
    // construction.
    session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"ALISIADETAHSILSEC"_s, QString());
    EXPECT_TRUE(ret->KrediKayitlariOlustur(error, nullptr, true));
    EXPECT_TRUE(ret->KrediHesaplaraIsle(error, false, nullptr));
}

TEST_F(DocumentCollections, CollectionsGoToTheCustomerWhereClosedInvoicesDoOrTheCollectionAsksIt)
{
    Exec(Ornek, u"DELETE FROM TBLKASAMAS;"
                " INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, DOVIZLI, DOVIZTIPI) VALUES ('K01', 0, 'H', 0);"
                " INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Bir', '120-01');"
                " INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1')"_s);
    TTahsilatListesi rows(1);
    rows[0].SOZKODU = NakitSozKodu;
    rows[0].TUTAR = 100;
    // With the setting at 'E' a closed invoice's collection is posted to the customer. With 'H' a
    // closed sale is not posted, but an open invoice with a collection of its own and a purchase
    // return still are.
    const struct {
        QChar closedToCustomer;
        TAltFat kind;
        TFatTip tip;
        bool openCollection;
        bool posted;
    } cases[] = {
        {u'E', TAltFat::afSFat, TFatTip::ftKapali, false, true},
        {u'H', TAltFat::afSFat, TFatTip::ftKapali, false, false},
        {u'H', TAltFat::afSFat, TFatTip::ftAcik, true, true},
        {u'H', TAltFat::afAFat, TFatTip::ftIade, false, true},
    };
    for (const auto& c : cases) {
        prm.KAPALIFATURACARI = c.closedToCustomer;
        auto doc = Make(c.kind, c.tip, 100);
        doc->Ust.AcikFaturaTahsilat = c.openCollection;
        doc->Ust.KasaKodu = u"K01"_s;
        QString error;
        ASSERT_TRUE(doc->KrediKayitlariOlustur(error, &rows, false)) << error.toStdString();
        // Preparing the collections is what creates this object, and the lines below go through
        // the pointer, so the case stops here without it.
        ASSERT_NE(doc->KKObject(), nullptr);
        EXPECT_EQ(doc->KKObject()->FaturaCariyeYaz, c.posted) << int(c.tip) << ' ' << c.closedToCustomer.toLatin1();
        // The cancel must leave both the object and its posting flag as they were, hence the
        // second check of the same value.
        ASSERT_TRUE(doc->KrediKayitlariIptal(error, false)) << error.toStdString();
        EXPECT_EQ(doc->KKObject()->FaturaCariyeYaz, c.posted) << int(c.tip) << ' ' << c.closedToCustomer.toLatin1();
    }
}

TEST_F(DocumentCollections, ARenumberedPointOfSaleDocumentTakesItsRowsAlongAndACancelRemovesThem)
{
    // The key ends in document number and customer. P10 begins with P1, so its row would be
    // dragged along if the old rows were found by a prefix instead of the full key.
    Exec(Ornek, u"INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TUTAR) VALUES ('011P1C1', 'NAKİT', 60),"
                " ('011P10C1', 'NAKİT', 5)"_s);
    auto doc = Make(TAltFat::afSFat, TFatTip::ftKapali, 60, "P1");
    doc->Flagler.Include(TFlag::fgPosFat);
    TTahsilatListesi rows(1);
    rows[0].SOZKODU = NakitSozKodu;
    rows[0].TUTAR = 60;
    QString error;
    ASSERT_TRUE(doc->KrediKayitlariOlustur(error, &rows, false)) << error.toStdString();
    doc->Ust.FatIrs_No = u"P2"_s;
    // The second call finds the document under another number than the first one did and moves the
    // row from 011P1C1 to 011P2C1. One row of 60 is expected afterwards, so it is neither doubled
    // nor left behind.
    ASSERT_TRUE(doc->KrediKayitlariOlustur(error, &rows, false)) << error.toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT ENTEGREFKEY, TUTAR FROM TBLTAHSILAT ORDER BY ENTEGREFKEY"_s),
              "011P10C1|5.00000000\n011P2C1|60.00000000");

    ASSERT_TRUE(doc->KrediKayitlariIptal(error, true)) << error.toStdString();
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLTAHSILAT WHERE ENTEGREFKEY = '011P2C1'"_s), u"0"_s);
    // The row that remains is P10's, which neither the renumbering nor the cancel may touch.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLTAHSILAT"_s), u"1"_s);
}

} // namespace

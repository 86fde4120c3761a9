// Special accounts and the reduced-VAT entry of a posted invoice on the embedded server: the direct match of a
// closed invoice's customer rows, an earlier closing found by the invoice's key, and the record the reduced-VAT
// library receives.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/family_entries.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "documents/lines/information_form.h"
#include "erp/data_shortcuts.h"
#include "platform/code_page.h"
#include "platform/library.h"

#include <cstring>

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// The tests call a document's closing methods directly, without saving the document first, and
// judge the outcome from the tables or from the bytes handed over.
class SpecialAccounts : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // Each test sets its parameters in prm before calling this, since the document is constructed
    // with them. The keys stand for the customer rows that posting would have left behind.
    std::unique_ptr<TGnlFat> Make(TAltFat kind, TFatTip tip, const QStringList& keys)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = u"F1"_s;
        doc->Ust.Cari.Kod = u"C1"_s;
        doc->Ust.Cari.hesaptutmasekli = u'k';
        doc->Ust.Tipi = tip;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 7);
        doc->Ust.GenelToplam = 118.5;
        *doc->CariIncKeyList() = keys;
        return doc;
    }
};

TEST_F(SpecialAccounts, AClosedInvoicesTwoCustomerRowsAreMatchedDebitFirst)
{
    prm.KAPALIFATURACARI = u'E';
    struct Case {
        TAltFat kind;
        QStringList keys;
    };
    // On a sale the first key is the debit, giving 11|12. On a purchase the order turns round and
    // the thousands separator is dropped, so 21 and 1,022 give 1022|21. Three keys are no pair and
    // write no row.
    for (const Case& c : {Case{TAltFat::afSFat, {u"11"_s, u"12"_s}}, Case{TAltFat::afAFat, {u"21"_s, u"1,022"_s}},
                          Case{TAltFat::afSFat, {u"31"_s, u"32"_s, u"33"_s}}}) {
        auto doc = Make(c.kind, TFatTip::ftKapali, c.keys);
        // The result is false even for the two cases that write a match, so only the table read
        // below tells them apart.
        EXPECT_FALSE(doc->OzelHesapKapat());
    }
    EXPECT_EQ(Text(Ornek, u"SELECT BORCNO, ALACAKNO, TUTAR FROM TBLOZELHESAP ORDER BY INCKEYNO"_s),
              "11|12|118.50000000\n1022|21|118.50000000");

    // Without the parameter a closed invoice is not posted to the customer, so nothing is matched.
    prm.KAPALIFATURACARI = u'H';
    auto plain = Make(TAltFat::afSFat, TFatTip::ftKapali, {u"41"_s, u"42"_s});
    EXPECT_FALSE(plain->OzelHesapKapat());
    // The two rows are those of the loop above; a third would mean the plain invoice was matched.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLOZELHESAP"_s), u"2"_s);
}

TEST_F(SpecialAccounts, AnEarlierClosingIsFoundByTheInvoicesKey)
{
    prm.OzelhesapKontrol = u'E';
    // The key ends in the invoice number F1 and the customer C1 that Make gives the document. The
    // closed amount starts at 0, so a row that is found does not yet count as a closing.
    Exec(Ornek, u"INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('C1');"
                "INSERT INTO TBLCAHAR (CARI_KOD, ENT_REF_KEY, KAPATILMIS_TUTAR) VALUES ('C1', '011F1C1', 0)"_s);
    auto doc = Make(TAltFat::afSFat, TFatTip::ftAcik, {});
    doc->Flagler.Exclude(TFlag::fgYeni);
    data::TXQuery q;
    EXPECT_FALSE(doc->OzelhesapKapatmaYapilmis(q));
    Exec(Ornek, u"UPDATE TBLCAHAR SET KAPATILMIS_TUTAR = 10"_s);
    EXPECT_TRUE(doc->OzelhesapKapatmaYapilmis(q));
    // A document flagged fgYeni gets false although its row now has 10 closed.
    doc->Flagler.Include(TFlag::fgYeni);
    EXPECT_FALSE(doc->OzelhesapKapatmaYapilmis(q));
}

TEST_F(SpecialAccounts, TheReducedVatEntryGetsTheInvoicesRecord)
{
    // Static, so the callback can fill them without capturing anything.
    static QByteArray received;
    static QString number;
    platform::Library library(core::IndKDVLibrary);
    library.Add(core::IndKDVFatGirisEntry,
                [](core::DataGlobalRef, const QString& documentNumber, std::uint16_t, const QString&, void* data) {
                    number = documentNumber;
                    // Copies the bytes, so the checks do not depend on the caller's record
                    // outliving the call.
                    received = QByteArray(static_cast<const char*>(data), 342);
                    return true;
                });
    platform::RegisterLibrary(std::move(library));
    Exec(Ornek, u"INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, VERGI_DAIRESI) VALUES"
                " ('C1', 'Ağaç Ltd', '1234567890', 'Kadıköy');"
                "INSERT INTO TBLCASABITEK (CARI_KOD, TCKIMLIKNO) VALUES ('C1', '')"_s);
    prm.FATURADA_SERI_VARMI = u'E';
    auto doc = Make(TAltFat::afAFat, TFatTip::ftAcik, {});
    // Cutting the 16 characters to 15 drops the final 2, so the number ends in 1. The record then
    // holds A as series and the other 14 characters as number.
    doc->Ust.FatIrs_No = u"A000000000000012"_s.left(15);
    doc->IndKDVBilgiGiris();

    ASSERT_EQ(received.size(), 342);
    EXPECT_EQ(number, doc->Ust.FatIrs_No);
    double date = 0;
    std::memcpy(&date, received.constData(), sizeof date);
    EXPECT_EQ(date, doc->Ust.Tarih.Value());
    // A text field is a length byte followed by that many Windows-1254 bytes. At offset 8 the
    // length is 1 and the A sits at 9. The cast keeps a length above 127 from turning negative.
    auto shortText = [](int offset) {
        return platform::DecodeCodePage(received.mid(offset + 1, static_cast<unsigned char>(received[offset])),
                                        platform::CodePage::Windows1254);
    };
    EXPECT_EQ(shortText(8), u"A"_s);
    EXPECT_EQ(shortText(12), u"00000000000001"_s);
    EXPECT_EQ(shortText(33), u"Ağaç Ltd"_s);
    EXPECT_EQ(shortText(134), u"1234567890"_s);
    EXPECT_EQ(shortText(231), u"202403"_s);
    EXPECT_EQ(shortText(238), u"Kadıköy"_s);
    // Bytes 150 to 230, right up to the field at 231, must be zero, so stray memory in the record
    // would show here.
    EXPECT_EQ(received.mid(150, 81), QByteArray(81, '\0'));

    // An e-invoice customer under integration: no series, and the number registered for the invoice.
    Exec(Ornek, u"DELETE FROM TBLEFATPRM; INSERT INTO TBLEFATPRM (SUBE_KODU, EFATENTEG) VALUES (0, 'E');"
                "INSERT INTO TBLEFATURA (FTIRSIP, CARI_KODU, FATIRS_NO, GIB_FATIRS_NO)"
                " VALUES ('2', 'C1', 'A00000000000001', 'GIB2024000000007')"_s);
    // These parameters are read through a cache, so this comes after the table is rewritten and
    // before the second call.
    erp::GetCachedPrmQuery(data::PRM_EFAT, nullptr, true, -1);
    doc->Ust.Cari.EFaturaCari = true;
    doc->IndKDVBilgiGiris();
    platform::UnregisterLibrary(core::IndKDVLibrary);
    EXPECT_EQ(shortText(8), QString());
    EXPECT_EQ(shortText(12), u"GIB2024000000007"_s);
}

} // namespace

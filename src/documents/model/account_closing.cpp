// Special accounts and the reduced-VAT entry of a posted invoice: the customer rows of a special-account customer
// closed against each other (through the family's library, the collections or one direct match), and the
// invoice's data handed to the outside reduced-VAT entry.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/query_text.h"
#include "erp/data_shortcuts.h"
#include "ledger/customer_movement_call.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

#include <array>
#include <cstring>

namespace documents {

namespace {

// The module number in integration keys.
constexpr int FaturaModulu = 1;
// Longer keys are cut from the right, so the end of the customer code is the first part to be
// lost.
constexpr int EntegrefkeyLength = 50;

// The record the reduced-VAT library receives: offsets and widths in bytes of its short strings (a length byte,
// then the characters in code page 1254).
constexpr std::size_t IndKDVKayitBoyu = 342;
// offset points at the length byte and width counts it, so a field holds width - 1 characters.
// Numara{12, 21} has its length at byte 12 and its text in bytes 13 to 32, and Isim starts at 33.
struct KisaMetin {
    std::size_t offset;
    std::size_t width;
};
constexpr KisaMetin Seri{8, 4};
constexpr KisaMetin Numara{12, 21};
constexpr KisaMetin Isim{33, 101};
constexpr KisaMetin Kimlik{134, 16};
// Six characters, year and month. Bytes 150 to 230 before it belong to no field here and stay
// zero.
constexpr KisaMetin Donem{231, 7};
constexpr KisaMetin VergiDairesi{238, 51};

bool Evet(QChar value)
{
    return value == u'E';
}
// The mark is upper-cased before the comparison, so 'k' counts as well as 'K'.
bool OzelHesapCarisi(const TCariMas& cari)
{
    return cari.hesaptutmasekli.toUpper() == u'K';
}
// The text is cut to width - 1 characters before encoding; code page 1254 takes one byte per
// character, so the bytes cannot run into the next field. A shorter text leaves the rest of the
// field as it was, which is why the caller starts from a zeroed record.
void Yaz(std::array<char, IndKDVKayitBoyu>& record, KisaMetin field, const QString& text)
{
    const QByteArray bytes =
        platform::EncodeCodePage(text.left(static_cast<int>(field.width - 1)), platform::CodePage::Windows1254);
    record[field.offset] = static_cast<char>(bytes.size());
    std::memcpy(record.data() + field.offset + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
// Thousands separators are dropped before parsing, so "1.234.567" gives 1234567. Text that is not
// a 32-bit integer, the empty text included, throws instead of yielding key 0.
std::int32_t Anahtar(QString text)
{
    text.remove(u',').remove(u'.');
    bool ok = false;
    const std::int32_t key = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a customer movement key").arg(text));
    return key;
}

} // namespace

bool TGnlFat::AcikFaturaTahsilatOzelHesap() const
{
    return Ust.AcikFaturaTahsilat &&
           core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("ACIKFATURAOZELHESAP"));
}

// Three ways are tried in order and the first that applies gives the answer: the collected
// movement keys, then the card collections, then the direct match of a closed invoice. A ftKapali
// invoice never takes the first way.
bool TGnlFat::OzelHesapKapat()
{
    if (FCariIncKeyList && FaturaTuru(FAltFat) && OzelHesapCarisi(Ust.Cari) && !Flagler.Has(TFlag::fgSakla) &&
        !FCariIncKeyList->isEmpty() && Ust.Tipi != TFatTip::ftKapali && !AcikFaturaTahsilatOzelHesap()) {
        platform::TStringList keys;
        for (const QString& key : *FCariIncKeyList)
            keys.Add(key);
        return ledger::RunOzelHesapKapatma(Ust.Cari.Kod, AltFatInfo(FAltFat).GC == 'C', -1, &keys);
    }
    if (KrediKartiVar())
        return KrediOzelHesapKapat();
    if (KapaliFaturaCariyeYaz())
        return KapaliFaturaOtoOzelHesKapYap();
    return false;
}

// Works only on exactly two collected keys, which become the two sides of one OZELHESAP row for
// the invoice total.
bool TGnlFat::KapaliFaturaOtoOzelHesKapYap()
{
    if (!OzelHesapCarisi(Ust.Cari) || !FCariIncKeyList || FCariIncKeyList->size() != 2)
        return false;
    // Both keys are parsed before the insert, so a bad key throws with nothing written.
    const std::int32_t first = Anahtar(FCariIncKeyList->at(0));
    const std::int32_t second = Anahtar(FCariIncKeyList->at(1));
    // The sides depend on the direction. With keys 10 and 11, a sales invoice writes BORCNO 10 and
    // ALACAKNO 11, and another kind writes BORCNO 11 and ALACAKNO 10.
    const bool satis = FAltFat == TAltFat::afSFat;
    FQuery->Execute(QStringLiteral("INSERT INTO OZELHESAP (BORCNO, ALACAKNO, TUTAR) VALUES (") +
                    QString::number(satis ? first : second) + QStringLiteral(", ") +
                    QString::number(satis ? second : first) + QStringLiteral(", ") + core::DBFloatStr(Ust.GenelToplam) +
                    QLatin1Char(')'));
    return false;
}

// Answers whether a customer row of this stored invoice is already closed, wholly or in part;
// Iptal refuses such an invoice. Q is the caller's query and is left open on the result.
bool TGnlFat::OzelhesapKapatmaYapilmis(data::TXQuery& Q)
{
    if (Yeni() || !FaturaTuru(FAltFat) || !OzelHesapCarisi(Ust.Cari) || !Evet(Prm.OzelhesapKontrol))
        return false;
    // The key is the module padded to two digits ("01"), the kind's letter, the document number
    // and the customer code.
    const QString key = (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) + AltFatKodu(FAltFat) +
                         Ust.FatIrs_No + Ust.Cari.Kod)
                            .left(EntegrefkeyLength);
    Q.RecSQL(QStringLiteral("Select Cari_Kod From Cahar Where ent_ref_Key = ") + core::Trnk(key) +
             QStringLiteral("\nAnd Kapatilmis_Tutar > 0\n") + data::WorkPlaceMarker());
    return !Q.Eof();
}

void TGnlFat::IndKDVBilgiGiris()
{
    std::array<char, IndKDVKayitBoyu> record{};
    // The date goes in as a raw eight-byte double in bytes 0 to 7, directly before Seri at byte 8.
    const double date = Ust.Tarih.Value();
    std::memcpy(record.data(), &date, sizeof date);

    // A missing, closed or empty parameter query counts as not integrated.
    data::TXQuery* efat = erp::GetCachedPrmQuery(data::PRM_EFAT, nullptr, false, -1);
    const bool entegre = Ust.Cari.EFaturaCari && efat && efat->Active() && !efat->Eof() &&
                         efat->FieldByName(QStringLiteral("EFATENTEG")).AsString() == QLatin1String("E");
    QString seri;
    QString numara;
    if (!entegre) {
        // The first character is the series and the rest is the number: "A0000123" gives "A" and
        // "0000123".
        if (!Ust.Gib_Fatirs_No.isEmpty()) {
            seri = Ust.Gib_Fatirs_No.left(1);
            numara = Ust.Gib_Fatirs_No.mid(1);
        } else if (Evet(Prm.FATURADA_SERI_VARMI)) {
            seri = Ust.FatIrs_No.left(1);
            numara = Ust.FatIrs_No.mid(1, 14);
        } else {
            numara = Ust.FatIrs_No;
        }
    } else {
        // With integration the number stays whole and the series stays empty. The number stored in
        // EFATURA comes first, then the header's Gib_Fatirs_No, then the document's own number.
        data::TXQuery q;
        q.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT  GIB_FATIRS_NO FROM  EFATURA WHERE   FATIRS_NO =") +
                                     core::Trnk(Ust.FatIrs_No) + QStringLiteral("\n AND  FTIRSIP =2 AND CARI_KODU=") +
                                     core::Trnk(Ust.Cari.Kod)));
        if (!q.Eof())
            numara = q.Fields(0).AsString();
        else if (!Ust.Gib_Fatirs_No.isEmpty())
            numara = Ust.Gib_Fatirs_No;
        else
            numara = Ust.FatIrs_No;
    }
    Yaz(record, Seri, seri);
    Yaz(record, Numara, numara);
    const QDate day = Ust.Tarih.ToQDate();
    // The month is padded to two digits, so March 2024 becomes "202403" and fills the six
    // characters of the field.
    Yaz(record, Donem, QString::number(day.year()) + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')));

    // The stored customer data wins over the copy in the header. Because of the inner join, a
    // customer without a CASABITEK row returns nothing and falls back to the header's values.
    data::TXQuery cari;
    cari.SetSQL(QStringLiteral("SELECT CARI_ISIM,TCKIMLIKNO,VERGI_NUMARASI,VERGI_DAIRESI FROM CASABIT INNER JOIN "
                               "CASABITEK ON CASABIT.CARI_KOD = CASABITEK.CARI_KOD WHERE CASABIT.CARI_KOD = $0"));
    cari.SetParams(0, Ust.Cari.Kod);
    cari.Open();
    if (!cari.Eof()) {
        // The identity number goes first and the tax number fills the same field only when it is
        // empty; the fallback below keeps the same order.
        const QString tc = cari.FieldByName(QStringLiteral("TCKIMLIKNO")).AsString();
        Yaz(record, Kimlik, tc.isEmpty() ? cari.FieldByName(QStringLiteral("VERGI_NUMARASI")).AsString() : tc);
        Yaz(record, Isim, cari.FieldByName(QStringLiteral("CARI_ISIM")).AsString());
        Yaz(record, VergiDairesi, cari.FieldByName(QStringLiteral("VERGI_DAIRESI")).AsString());
    } else {
        Yaz(record, Kimlik, Ust.Cari.TCKimlikNo.isEmpty() ? Ust.Cari.Vergi_Numarasi : Ust.Cari.TCKimlikNo);
        Yaz(record, Isim, Ust.Cari.Isim);
        Yaz(record, VergiDairesi, Ust.Cari.Vergi_Dairesi);
    }
    // The record is a local array, so the pointer is valid only during this call.
    IndKDVFatGirisCagir(Ust.FatIrs_No, AltFatKodu(FAltFat).unicode(), Ust.Cari.Kod, record.data());
}

} // namespace documents

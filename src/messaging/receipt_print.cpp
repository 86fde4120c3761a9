/*
 * Prints or mails the receipt of one collection. SetParams packs the document number, customer,
 * date and integration key into a fixed record, and the later steps read their values back from
 * that record, so it has to run before Print. Printing hands the library a row selection, while
 * the standard mail builds an HTML page from the same selection. The base class decides which hook
 * runs and does the sending.
 */
#include "messaging/receipt_print.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "messaging/html_page.h"
#include "platform/code_page.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include <cstring>

namespace messaging {

namespace {

constexpr core::Message ReceiptTitle{core::Module::Kasa, 2714};
constexpr core::Message DocumentNoLabel{core::Module::Kasa, 2060};
constexpr core::Message CustomerLabel{core::Module::Kasa, 290};
constexpr core::Message DateLabel{core::Module::Kasa, 355};
// One heading number per value in the rows of TahsilatMakbuzSayfasi, in the same order; a column
// added or moved in one place must be changed in both.
constexpr std::array<int, 10> ColumnHeadings{1064, 2001, 2012, 182, 183, 259, 261, 260, 292, 85};

template <std::size_t Size>
void SetShortString(std::array<char, Size>& field, const QString& text)
{
    // One place is kept for the length byte, so a field of 16 takes 15 characters and longer text
    // is cut. "A12" is stored as 3, "A", "1", "2" and twelve zeros.
    const QByteArray bytes = platform::EncodeCodePage(text.left(Size - 1), platform::CodePage::Windows1254);
    field.fill(0);
    field[0] = static_cast<char>(bytes.size());
    std::memcpy(field.data() + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

QString ShortStringText(const char* Field)
{
    // Read as unsigned, since a plain char may be signed and would turn a length above 127
    // negative. A zeroed field gives an empty text.
    const auto length = static_cast<unsigned char>(Field[0]);
    return platform::DecodeCodePage(QByteArray(Field + 1, length), platform::CodePage::Windows1254);
}

QString TahsilatSecimi(const QString& EntRefKey)
{
    return core::Sql("ENTEGREFKEY = {key}", {{"key", core::Trnk(EntRefKey)}});
}

QString TahsilatMakbuzSayfasi(const QString& Title, const QString& BelgeNo, const QString& CariKod,
                              platform::TDateTime Tarih, const QString& Secim)
{
    // Secim goes into the statement as SQL, not as a value, so it must be a finished condition
    // with its texts already quoted, such as TahsilatSecimi returns. A selection without rows
    // still gives a complete page with its headings.
    THTML page;
    page.InitPage(Title);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, QStringLiteral("Width=\"100%\""));
    page.BilgiSatiriYaz(core::MesajGetir(DocumentNoLabel), BelgeNo);
    page.BilgiSatiriYaz(core::MesajGetir(CustomerLabel), CariKod);
    page.BilgiSatiriYaz(core::MesajGetir(DateLabel), platform::DateTimeToStr(Tarih));
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htLine, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, QStringLiteral("Width=\"100%\""));
    QStringList headings;
    for (const int number : ColumnHeadings)
        headings << core::MesajGetir(core::Message{core::Module::Kasa, number});
    page.TabloSatiriYaz(THTMLTag::htTHead, headings);
    data::TXQuery rows;
    rows.RecSQL(core::Sql("SELECT SOZKODU, TAKSITSAY, DOVTIP, DOVTUTAR, TUTAR, PROJE_KODU, PLASIYER_KODU, "
                          "REFERANS_KODU, ACIKLAMA FROM TAHSILAT{noLock} WHERE {selection} ORDER BY INCKEYNO",
                          {{"noLock", data::NoLockHint()}, {"selection", Secim}}));
    // The first column is a running number counted here from 1, not a stored value; ORDER BY
    // INCKEYNO keeps it the same for each row between two runs over the same data.
    int number = 0;
    while (!rows.Eof()) {
        page.TabloSatiriYaz(
            THTMLTag::htTCol,
            {QString::number(++number), rows.FieldByName(QStringLiteral("SOZKODU")).AsString(),
             rows.FieldByName(QStringLiteral("TAKSITSAY")).AsString(),
             rows.FieldByName(QStringLiteral("DOVTIP")).AsString(),
             platform::FormatFloat(QStringLiteral("#,##0.0"), rows.FieldByName(QStringLiteral("DOVTUTAR")).AsFloat()),
             core::FloatToStrN(2, false, rows.FieldByName(QStringLiteral("TUTAR")).AsFloat()),
             rows.FieldByName(QStringLiteral("PROJE_KODU")).AsString(),
             rows.FieldByName(QStringLiteral("PLASIYER_KODU")).AsString(),
             rows.FieldByName(QStringLiteral("REFERANS_KODU")).AsString(),
             rows.FieldByName(QStringLiteral("ACIKLAMA")).AsString()},
            QStringLiteral("ALIGN=\"Center\""));
        rows.Next();
    }
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStop);
    page.DonePage();
    return page.Buffer();
}

TTahsilatBasimObj::TTahsilatBasimObj(QObject* PBasimYapi, bool PEPosta, TIcIslemTipi PEPostaIcIslemTipi)
    : TDizaynBasimObj(PBasimYapi, PEPosta, PEPostaIcIslemTipi)
{
    // With this off, PrepareAndSend ignores the contact's own design setting, so DizaynEPosta runs
    // only in the personnel program and other programs send the standard page.
    OzelDizaynDesteklensin = false;
}

QString TTahsilatBasimObj::GetDLLName() const
{
    return core::KasaDizaynLibrary;
}

void TTahsilatBasimObj::SetParams(const QString& Belge_No, const QString& Cari_Kod, platform::TDateTime Tarih,
                                  const QString& EntRefKey)
{
    FTahsilatBasim.TARIH = Tarih.Value();
    SetShortString(FTahsilatBasim.BELGE_NO, Belge_No);
    SetShortString(FTahsilatBasim.CARI_KOD, Cari_Kod);
    SetShortString(FTahsilatBasim.ENTEGREFKEY, EntRefKey);
}

QString TTahsilatBasimObj::GetWhereQuery() const
{
    // The key is taken from the packed record, so the SQL selection and the record given to the
    // library cannot name different receipts.
    return TahsilatSecimi(ShortStringText(FTahsilatBasim.ENTEGREFKEY.data()));
}

bool TTahsilatBasimObj::DizaynBasim()
{
    // Print has already loaded the library, and then this only finds it in the thread's map; a
    // direct call of this public method needs the load.
    LoadBasimDLL();
    const core::LibraryHandle handle = DizaynHandle();
    bool printed = false;
    try {
        if (const auto* print = GetProcFromDLL(core::TahsilatMakbuzBasimEntry)) {
            (*print)(core::GetDataGlobal(), -1, GetModulID(), GetWhereQuery(), 1, 1, -1);
            printed = true;
        } else {
            // The reason has to be made before FreeBasimDLL below, which resets the handle that
            // NotPrintedReason looks at.
            SetLastError(NotPrintedReason(core::TahsilatMakbuzBasimEntry.name));
        }
    } catch (...) {
        FreeBasimDLL();
        core::RaiseDLLException(std::current_exception(), handle);
    }
    FreeBasimDLL();
    return printed;
}

void TTahsilatBasimObj::DizaynEPosta()
{
    // Without this entry HTMLContent stays empty, and PrepareAndSend reports that as a designed
    // mail that could not be made.
    if (const auto* mail = GetProcFromDLL(core::KasaEPostaBasimEntry)) {
        QString html;
        (*mail)(core::GetDataGlobal(), GetModulID(), &FTahsilatBasim, NushaSayisi, EPostaDizaynId, html);
        HTMLContent = html;
    }
}

void TTahsilatBasimObj::EPostaHazirlik()
{
    EPostaKonu = core::MesajGetir(ReceiptTitle);
    EPostaBaslik = EPostaKonu;
    IrtibatList.clear();
    // When no list comes back, IrtibatList stays empty and the base class makes one attempt with
    // AdrList as it was reset.
    if (auto contacts = CariIrtibatListesiGetir(ShortStringText(FTahsilatBasim.CARI_KOD.data()),
                                                TDisIslemTipi::disitKasaTahTed, QStringLiteral("IslemTipi")))
        IrtibatList = std::move(*contacts);
    EPostaDisIslemTipi = TDisIslemTipi::disitKasaTahTed;
}

void TTahsilatBasimObj::StandartEPosta()
{
    const QString customer = ShortStringText(FTahsilatBasim.CARI_KOD.data());
    const QString name = CariIsmi(customer);
    // PrepareAndSend restores the prepared subject for each contact, so the customer's name is
    // added once per mail instead of piling up. The page takes the same text as its title.
    if (!name.isEmpty())
        EPostaKonu = EPostaKonu + QStringLiteral(" - ") + name;
    HTMLContent = TahsilatMakbuzSayfasi(EPostaKonu, ShortStringText(FTahsilatBasim.BELGE_NO.data()), customer,
                                        platform::TDateTime(FTahsilatBasim.TARIH), GetWhereQuery());
}

} // namespace messaging

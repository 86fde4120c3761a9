/*
 * Turns document and account data into the short codes and numbers that document flows store or
 * compare; the text results come back through reference parameters. Settings come from the current
 * session, the program parameters or a small query. The relation-row check builds its filter from
 * IliskiAnahtari and KalemYeriKodu, and KosGrupUygulanir compares the same place code with a
 * parameter, so changing a place code affects both.
 */
#include "documents/lines/invoice_helpers.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

// The length of the numbers the normalisation leaves alone (a GIB number).
constexpr int GibNoUzunlugu = 16;

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString WithoutLeadingZeros(const QString& text)
{
    // A text made of zeros alone comes back empty.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    return text.mid(i);
}

// Splits at the first zero left after the leading ones: 00A0B007 becomes A0B007, head A and tail
// 0B007; the tail loses its zero and, starting with B, is normalised again to B7, giving AB7.
QString Normalised(const QString& number)
{
    if (number.size() == GibNoUzunlugu)
        return number;
    const QString text = WithoutLeadingZeros(number);
    const qsizetype zero = text.indexOf(QLatin1Char('0'));
    const QString head = zero < 0 ? QString() : text.left(zero);
    QString tail = zero < 0 ? text : text.mid(zero);
    // A zero after a digit belongs to the number, so A10005 stays whole, while a zero after a
    // letter is fill.
    if (head.isEmpty() || !IsDigit(head.back()))
        tail = WithoutLeadingZeros(tail);
    // A tail that starts a series of its own loses its fill too; it is shorter than the number, so this ends.
    if (!tail.isEmpty() && tail.at(0) >= QLatin1Char('A') && tail.at(0) <= QLatin1Char('Z') && tail != number)
        tail = Normalised(tail);
    return head + tail;
}

} // namespace

void ModulNoYaz(QString& S, int ModulNo)
{
    // Without a session the module is 0, which is written as 00.
    if (ModulNo == -1) {
        const auto* session = core::CurrentSession();
        ModulNo = session ? session->Vorelk_Modul() : 0;
    }
    S = QString::number(ModulNo);
    if (S.size() == 1)
        S.prepend(QLatin1Char('0'));
}

void EnfFarkHesKodu(const QString& HesapKodu, data::TXQuery& Q, QString& Kod)
{
    if (HesapKodu.isEmpty()) {
        Kod.clear();
        return;
    }
    // Q is the caller's query: whatever it had open is lost, and it is closed again on return.
    Q.Close();
    Q.RecSQL(core::Sql(
        R"(SELECT M1.ENF_FARK_HESKOD FROM MUPLAN M1 INNER JOIN MUPLAN M2 ON (M2.HESAP_KODU=M1.ENF_FARK_HESKOD AND M2.CALIS_BAG={calis}) WHERE (M1.HESAP_KODU={account}) OR (M1.HESAP_KODU={main}) ORDER BY M1.AGM DESC)",
        {{"calis", core::Trnk(QStringLiteral("F"))},
         {"account", core::Trnk(HesapKodu)},
         {"main", core::Trnk(HesapKodu.left(3))}}));
    // Both the account and its first three characters can match; the descending AGM order decides
    // which row is used.
    Kod = Q.Eof() ? HesapKodu : Q.Fields(0).AsString();
    Q.Close();
}

void BelgeNoDuzenle(const QString& BelgeNo, QString& Sonuc)
{
    if (BelgeNo.size() == GibNoUzunlugu ||
        !core::PrgParamBool(QStringLiteral("GENEL"), QStringLiteral("BELGENODUZENLE"))) {
        Sonuc = BelgeNo;
        return;
    }
    Sonuc = Normalised(BelgeNo);
}

void FatDovKurTipi(int Tip, QString& Kur)
{
    Kur.clear();
    const auto* session = erp::CurrentGV();
    // The range check also protects the column index below, where Tip 1 to 3 picks field 0 to 2 in
    // the order of the SELECT list.
    if (!session || session->Doviz_Takibi() == QLatin1Char('H') || Tip < 1 || Tip > 3)
        return;
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR FROM BFORMMAS {nolock}",
                           {{"nolock", data::NoLockHint()}}));
    if (!query.Eof())
        Kur = query.Fields(Tip - 1).AsString();
}

void KalemYeriKodu(TAltFat Tur, QString& Kod)
{
    // A caller that must recognise a kind without a place has to pass in an empty Kod.
    switch (Tur) {
    case TAltFat::afASip:
    case TAltFat::afSSip: Kod = QStringLiteral("1"); break;
    case TAltFat::afSIrs:
    case TAltFat::afAIrs: Kod = QStringLiteral("2"); break;
    case TAltFat::afSFat:
    case TAltFat::afAFat: Kod = QStringLiteral("3"); break;
    case TAltFat::afAlTalep:
    case TAltFat::afAlTeklif:
    case TAltFat::afSatTalep:
    case TAltFat::afSatTeklif: Kod = QStringLiteral("4"); break;
    default: break;
    }
}

void IliskiAnahtari(const TUstBilgiler& Ust, QString& Anahtar)
{
    // The parts are joined without a separator and matched as a whole against ANAHTAR, so their
    // order is part of the key.
    Anahtar = Ust.FatIrs_No + AltFatKodu(Ust.FtIrSip) + Ust.Cari.Kod;
}

bool FatKalemIliskiSayisi(const TGnlFat& Fat, bool SadeceGuncellenen)
{
    try {
        QString key;
        QString place;
        IliskiAnahtari(Fat.Ust, key);
        KalemYeriKodu(Fat.AltFat(), place);
        data::TXQuery query;
        query.RecSQL(core::Sql(
            " SELECT COUNT(*) FROM FATKALEMILISKI{nolock}WHERE {updated} AND ANAHTAR = {key} AND KALEMYERI = {place}",
            {{"nolock", data::NoLockHint()},
             {"updated", SadeceGuncellenen ? QStringLiteral("UPDATE_KODU = ") + core::Trnk(QStringLiteral("Y"))
                                           : QStringLiteral("1 = 1")},
             {"key", core::Trnk(key)},
             {"place", core::Trnk(place)}}));
        return query.Eof() || query.Fields(0).AsInteger() <= 0;
    } catch (...) {
        return true;
    }
}

bool KosGrupUygulanir(TAltFat Tur, const PARAM& Prm)
{
    QString place;
    KalemYeriKodu(Tur, place);
    // The empty check must come first, because at(0) needs a character.
    return !place.isEmpty() && Prm.KOSGRUPUYGULAMAYERI == place.at(0);
}

} // namespace documents

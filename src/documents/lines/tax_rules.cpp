/*
 * Settles tax and price choices for document lines: the withholding account, the VAT rate of a
 * customer and stock, and whether the Eczaci or Sigara rules apply. Account and rate lookups query
 * the database and fall back to a default, an empty text or 0 when no row fits. The other tests
 * read the document header, its lines and the program's switches. EczaciFiyatGetir does not ask
 * EczaciFaturasiMi itself, so its caller has to decide that first.
 */
#include "documents/lines/tax_rules.h"

#include "core/field_types.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "costing/price_lookup.h"
#include "costing/start_dates.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

// The name of the second sub-total when it holds the withholding of a purchase return.
const QString TevkifatTanimi = QStringLiteral("TEVKİFAT");
// The purchase direction of a withholding account.
constexpr QChar Alis = u'G';
// The line's price slots that a price number may name.
constexpr int IlkFiyat = 1;
constexpr int SonFiyat = 7;

bool Evet(QChar c)
{
    return c == QLatin1Char('E');
}

bool Iade(TFatTip Tipi)
{
    return Tipi == TFatTip::ftIade || Tipi == TFatTip::ftZIade;
}

} // namespace

QString TevkifatHesapKodu(const QString& Kod, const QString& Varsayilan, QChar Yon, QString& Hesap, data::TXQuery& Q)
{
    // The default is set first and replaced only by a row with a non-empty account, so an unknown
    // code or blank column keeps it. The result goes out both through Hesap and as the return
    // value, and the caller's query is left closed.
    Hesap = Varsayilan;
    Q.Close();
    Q.RecSQL(
        core::Sql("SELECT {column} FROM TEVKIFATKOD{nolock}WHERE OZELKOD={code}",
                  {{"column", Yon == Alis ? QStringLiteral("ALIS_HESAP_KODU") : QStringLiteral("SATIS_HESAP_KODU")},
                   {"nolock", data::NoLockHint()},
                   {"code", core::Trnk(Kod)}}));
    if (!Q.Eof() && !Q.Fields(0).AsString().isEmpty())
        Hesap = Q.Fields(0).AsString();
    Q.Close();
    return Hesap;
}

std::unique_ptr<data::TXQuery> TevkifatKodSorgusu()
{
    // The caller owns the object and gets one in either case; without the switch it has been given
    // no SQL, so the switch must be known before rows are read.
    auto query = std::make_unique<data::TXQuery>();
    if (SatirBaziTevkifatVar()) {
        query->SetTableName(QStringLiteral("TEVKIFATKOD"));
        query->SetMasterFields(QStringLiteral("OZELKOD"));
        query->RecSQL(QStringLiteral("SELECT * FROM TEVKIFATKOD"));
    }
    return query;
}

QString TevkifatKdvAlisHesabi(QString& Hesap, double KdvOrani)
{
    const auto* session = erp::CurrentGV();
    data::TXQuery query;
    query.RecSQL(
        core::Sql("SELECT ALIS_HESAP_KODU FROM TEVKIFATKDVKOD{nolock}WHERE KDVORAN={rate} AND SUBE_KODU = {branch}",
                  {{"nolock", data::NoLockHint()},
                   {"rate", core::DBFloatStr(KdvOrani)},
                   {"branch", QString::number(session ? session->Vorelk_Sube() : 0)}}));
    // Unlike TevkifatHesapKodu there is no default: a rate without a row clears whatever Hesap
    // held.
    Hesap = query.Eof() ? QString() : query.Fields(0).AsString();
    return Hesap;
}

double CariStokKdvOraniGetir(bool Satis, const QString& CariKod, const QString& StokKodu, platform::TDateTime Tarih)
{
    const QString rate = Satis ? QStringLiteral("SatisKdvOrani") : QStringLiteral("AlisKdvOrani");
    const QString customer = core::DBIsNullExpr(QStringLiteral("Cari_Kod"), core::TFieldType::ftString);
    const QString stock = core::DBIsNullExpr(QStringLiteral("Stok_Kodu"), core::TFieldType::ftString);
    const QString date = costing::BasTarKosul(Tarih);
    // The customer-and-stock rows first, then the customer's, then the stock's; the latest start first in each.
    auto part = [&](const char* order, const QString& customerCode, const QString& stockCode) {
        return core::Sql("Select '{order}' a ,{rate},BasTar From TBLCariStok  Where {customer}={c} And {stock}={s} "
                         "And ({rate}<>0){date}",
                         {{"order", QLatin1String(order)},
                          {"rate", rate},
                          {"customer", customer},
                          {"c", core::Trnk(customerCode)},
                          {"stock", stock},
                          {"s", core::Trnk(stockCode)},
                          {"date", date}});
    };
    data::TXQuery query;
    // The letters a, b and c rank the parts for the sort. If the pair has a row at 8 and the
    // customer alone one at 18, the first row read is the pair's and the result is 8; with no row
    // it is 0.
    query.RecSQL(part("a", CariKod, StokKodu) + QStringLiteral("\nUnion\n") + part("b", CariKod, QString()) +
                 QStringLiteral("\nUnion\n") + part("c", QString(), StokKodu) +
                 costing::BasTarSiralama(QStringLiteral("a")));
    return query.Eof() ? 0.0 : core::Yuvarla(2, query.Fields(1).AsFloat());
}

// Index 1 is the second sub-total, so a purchase return where that amount is 0 does not switch
// codes even when the name matches.
bool IadeTevkifatKoduDegisir(const TGnlFat& Fat)
{
    // The name may come back from the database with the code-page letters of its Turkish characters.
    return Evet(Fat.Prm.TEV_KDV_KOD_DEGIS) && Fat.Ust.Fat_AltM[1] != 0 &&
           core::DBTurkishToWide(Fat.Prm.FAT_ALTM2_TANIM) == TevkifatTanimi && Fat.Ust.FtIrSip == TAltFat::afAFat &&
           Iade(Fat.Ust.Tipi);
}

bool EczaciFaturasiMi(const TUstBilgiler& Ust)
{
    // An afSFat document skips this block, so neither the switch nor a return type rules it out;
    // the customer flag and version test below still apply to it.
    if (Ust.FtIrSip != TAltFat::afSFat) {
        if (!EczaUygulamasiVar())
            return false;
        switch (Ust.FtIrSip) {
        case TAltFat::afAFat:
        case TAltFat::afAIrs:
        case TAltFat::afASip:
        case TAltFat::afAmbarG:
        case TAltFat::afAlTalep:
        case TAltFat::afAlTeklif: return false;
        default: break;
        }
        if (Iade(Ust.Tipi))
            return false;
    }
    return Ust.Cari.EczaciCari && core::OnayliSurumKontrol(3, 0, 10, false);
}

double EczaciFiyatGetir(const TGnlKalem& Kalem, const TUstBilgiler& Ust, double Varsayilan)
{
    if (!EczaciFiyatiVar())
        return Varsayilan;
    const int number = EczaciFiyatNo();
    const auto* session = erp::CurrentGV();
    if (session && Evet(session->Fiat_Sistemi())) {
        int currency = Kalem.STra_DOVTIP;
        double fourth = 0;
        return costing::StokFiyatGetir(QLatin1Char('S'), Kalem.STra_KOD, Ust.Cari.Kod, Ust.Tarih,
                                       static_cast<std::int16_t>(number), currency, Ust.Cari.FIYATGRUBU, fourth, false,
                                       false, -1, nullptr);
    }
    // A price number outside the line's slots names no price.
    if (number < IlkFiyat || number > SonFiyat)
        return 0;
    // The number is the index itself, so 1 reads Fiyatlar[1]. The range test must come first: a
    // negative number would turn into a huge index in the cast.
    return Kalem.Fiyatlar[static_cast<std::size_t>(number)];
}

bool SigaraKalemiVar(const TGnlFat& Fat)
{
    const TGnlKalemler* lines = Fat.Kalemler();
    if (!lines)
        return false;
    for (int i = 0; i < lines->KalemAdedi(); ++i)
        if (const auto* line = lines->GetKalem(i); line && line->SigaraStok)
            return true;
    return false;
}

bool SigaraUygulamasiVar(const TGnlFat& Fat)
{
    return Fat.Ust.Cari.SigaraCari && SigaraKalemiVar(Fat);
}

bool SifirHaricKucukEsit(double A, double B)
{
    // 0 passes whatever B is: (0, -5) and (3, 5) give true, (6, 5) gives false.
    return A == 0 || A <= B;
}

bool HizOnEkliMi(const QString& Text)
{
    // left(3) of a shorter text is the whole text, so "HI" is simply no match; the comparison
    // respects case, so "hiz" fails too.
    return Text.left(3) == QLatin1String("HIZ");
}

} // namespace documents

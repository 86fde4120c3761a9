// What the entry screens, the conversions and posting ask of a document per line or per document: a line's stock
// balance, price rounding, loyalty points, the contract limit, the separate VAT customer, the payment days of the
// customer posting, and the printing of the last posting's voucher.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/bridges.h"
#include "core/field_types.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/model/contract_amount.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

// Answers separate questions about the loaded document, and none of the methods changes its header
// or lines. KalemBakiye reads the stock tables through the caller's query and BaglantiKontrol
// hands FQuery2 to the contract calculation, while the others work from the header Ust, the
// parameters Prm, the flags and the line list. An answer of nothing comes back as a value, such as
// a balance of 0 or an empty customer code; BaglantiKontrol alone answers by raising a warning.
// Header, parameters and lines therefore have to be filled before these methods are asked.
constexpr Message BaglantiAsildi{Module::Fatura, 1997};

// A switch is on for a capital 'E' alone, so a null or blank setting counts as off.
bool Evet(QChar value)
{
    return value == u'E';
}

std::uint8_t Decimals(const core::TQJDVal& values, core::TQJDType kind)
{
    return static_cast<std::uint8_t>(values[core::QJDIndex(kind)]);
}

} // namespace

// The balance is receipts less issues, and less Stok_Dagitim unless StokAyirma is set: 100 in, 30
// out and 20 distributed give 50, or 70 with StokAyirma. The caller's query is reused for two
// statements, so a result still open in it is lost.
double TGnlFat::KalemBakiye(bool InTransaction, data::TXQuery& Query, const QString& StokKod, int SubeKod, int DepoKod,
                            const QString& YapKod, bool StokAyirma)
{
    Query.RecSQL(core::Sql("Select S_Yedek2,EmanetDepo From StokDP where Depo_Kodu = {depot}",
                           {{"depot", QString::number(DepoKod)}}));
    // A depot without a StokDP row keeps these defaults and is then read as a single depot.
    QString group;
    bool consignment = false;
    if (!Query.Eof()) {
        group = Query.Fields(0).AsString().trimmed();
        consignment = Query.Fields(1).AsString().startsWith(u'E');
    }
    Query.Close();

    const erp::TG_VClass* gv = erp::CurrentGV();
    const bool variant = gv && gv->EsnekYapVarMi() && !YapKod.isEmpty();
    // Without a variant the row with the empty YapKod is asked for; with no condition at all the
    // single-depot select could return one row per variant, of which just the first would be read.
    const QString variantCondition =
        variant ? QStringLiteral(" And YapKod = ") + core::Trnk(YapKod)
                : QStringLiteral(" And ") + core::DBIsNullExpr(QStringLiteral("YapKod"), core::TFieldType::ftString) +
                      QStringLiteral(" = ") + core::DBEmptyValue(core::TFieldType::ftString, true);
    // Depots that share S_Yedek2 are summed as one stock within the branch, but a consignment
    // depot is counted alone even when it carries a group.
    const bool single = group.isEmpty() || consignment;
    QString sql;
    if (single)
        sql = core::Sql("Select Top_Giris_Mik, Top_Cikis_Mik, Stok_Dagitim From Stokph Where Stok_Kodu = {stock}"
                        "{variant} And Sube_Kodu = {branch} And Depo_Kodu = {depot}",
                        {{"stock", core::Trnk(StokKod)},
                         {"variant", variantCondition},
                         {"branch", QString::number(SubeKod)},
                         {"depot", QString::number(DepoKod)}});
    else
        sql = core::Sql("Select Sum(Top_Giris_Mik), Sum(Top_Cikis_Mik), Sum(Stok_Dagitim) From StokPh,StokDp "
                        "Where StokPh.Depo_Kodu = StokDp.Depo_Kodu And Stok_Kodu = {stock}{variant} "
                        "And StokPh.Sube_Kodu = {branch} And StokPh.Sube_Kodu = StokDp.Sube_Kodu "
                        "And StokDP.S_Yedek2 = {group} Group by Stok_Kodu,StokPh.Sube_Kodu,StokDP.S_Yedek2",
                        {{"stock", core::Trnk(StokKod)},
                         {"variant", variantCondition},
                         {"branch", QString::number(SubeKod)},
                         {"group", core::Trnk(group)}});
    // The lock condition follows the select: the depot is named for a single depot and left out
    // for a group, whose sum draws on the rows of several depots.
    if (InTransaction) {
        QString lock = QStringLiteral("Stok_Kodu = ") + core::Trnk(StokKod);
        if (variant)
            lock += QStringLiteral(" And YapKod = ") + core::Trnk(YapKod);
        lock += QStringLiteral(" And Sube_Kodu = ") + QString::number(SubeKod);
        if (single)
            lock += QStringLiteral(" And Depo_Kodu = ") + QString::number(DepoKod);
        Query.RecSQL(sql, QStringLiteral("TBLSTOKPH"), lock);
    } else {
        Query.RecSQL(sql);
    }
    if (Query.Eof()) {
        Query.Close();
        return 0;
    }
    double balance = Query.Fields(0).AsFloat() - Query.Fields(1).AsFloat();
    if (!StokAyirma)
        balance -= Query.Fields(2).AsFloat();
    Query.Close();

    const int decimals = Decimals(QJDVal, core::TQJDType::ndstMiktar);
    if (decimals < 1)
        return balance;
    // Rounding goes through the quantity format and back to a number; a text that cannot be read
    // back gives the unrounded balance instead of an error.
    QString text;
    SayiFormatla(decimals, QJDOndalikTipi != core::TQJDOndalikTipi::notSifirGosterme, false, text, balance);
    try {
        return core::VrnStrToFloat(text);
    } catch (const platform::Exception&) {
        return balance;
    }
}

// Whole amounts, and sessions with mixed parcels, get the value back untouched; otherwise the
// price is rounded to the decimals set for prices, not those for quantities.
double TGnlFat::FiyatYuvarla(double Value) const
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    const bool mixedParcels = gv && Evet(gv->Karma_Koli_Uygulamasi());
    if (!Evet(Prm.Tl_Yuvarlansin) || Value == 0 || Value == std::trunc(Value) || mixedParcels)
        return Value;
    return core::Yuvarla(Decimals(QJDVal, core::TQJDType::ndstFiyat), Value);
}

// Points are per unit, so 2 points on a quantity of 5 add 10. Hediyemi chooses PuanDeger over
// BirimPuan, and lines with zero or negative points add nothing.
double TGnlFat::PuanToplami(bool Hediyemi) const
{
    double total = 0;
    for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
        const double points = Hediyemi ? line->PuanDeger : static_cast<double>(line->BirimPuan);
        if (points > 0)
            total += points * line->STra_GCMIK;
    }
    return total;
}

void TGnlFat::BaglantiKontrol()
{
    // A failing read of the contract travels: passing it would let the document exceed the contract unseen.
    const double remaining =
        documents::BaglantiKalanTutar(*FQuery2, QChar::fromLatin1(AltFatInfo(FAltFat).GC), Ust.BaglantiNo, this, false,
                                      true, platform::TDateTime::ServerEmpty());
    // Using the contract up exactly is allowed: a remainder of 0 passes, while -250 raises the
    // warning with that amount under the message.
    if (remaining >= 0)
        return;
    QString amount;
    SayiFormatla(0, true, false, amount, remaining);
    core::RaiseWarning(core::MesajGetir(BaglantiAsildi) + QStringLiteral("\r\n") + amount);
}

// An empty Result means that no separate VAT customer applies, so callers have to test for it.
void TGnlFat::KdvCariKodu(QString& Result) const
{
    Result.clear();
    if (!Evet(Prm.KDV_AYRILSIN) || SiparisIslem())
        return;
    // The null test matters because an unset special code would otherwise equal an unset Kod1 or
    // Kod2 and let the document through.
    if (Prm.KDV_OZEL_KODU.isNull() || (Prm.KDV_OZEL_KODU != Ust.Kod1 && Prm.KDV_OZEL_KODU != Ust.Kod2))
        return;
    const QString& customer = Ust.Cari.Kod;
    const QString& mask = Prm.KdvCkodMaske;
    // An underscore takes the customer's character at the same place and other mask characters
    // stand as they are: customer 120-01 under mask ___-99 gives 120-99. Underscores beyond the
    // end of the customer code stay in the result.
    for (qsizetype n = 0; n < mask.size(); ++n)
        Result += (n < customer.size() && mask[n] == u'_') ? customer[n] : mask[n];
}

std::int32_t TGnlFat::CariVadeGunu() const
{
    // The average comes first and needs both parameters to be 'H'; an unset parameter does not
    // count as 'H' here.
    if (CarideBolunsun && Prm.vade_gun == u'H' && Prm.vade_tar == u'H')
        return OrtalamaVadeGunu();
    const TGnlKalem* first = FGnlKalemler->IlkKalem();
    // For customers marked in yedek1 the first line's currency decides for the whole document;
    // later lines are not looked at.
    if (Evet(Ust.Cari.yedek1) && first && first->STra_DOVTIP > 0)
        return 0;
    return Ust.OdemeGunu;
}

bool TGnlFat::GetSiparisIslem() const
{
    return Siparis(FAltFat) && Ust.Yedek == u'S';
}

bool TGnlFat::PosBelgesiMi() const
{
    return Flagler.Has(TFlag::fgPosFisi) || Flagler.Has(TFlag::fgPosFat);
}

void TGnlFat::PrintMuhFis() const
{
    if (FCanPrintMuhFis)
        core::CallFisBasim(FMuhFisNo, FMuhFisAyKod);
}

} // namespace documents

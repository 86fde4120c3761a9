#include "ledger/integration_helpers.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_lists.h"
#include "erp/data_shortcuts.h"

namespace ledger {

namespace {

constexpr int CashCodeLength = 8;
constexpr int AccountLength = 35;

// The text with each "?" of Mask replaced by the character of Account at its place; false when Account ends
// before a "?" (such a record cannot stand for the account).
bool FillMask(const QString& Mask, const QString& Account, QString& Result)
{
    Result = Mask;
    for (qsizetype i = 0; i < Result.size(); ++i) {
        if (Result[i] != QLatin1Char('?'))
            continue;
        if (i >= Account.size())
            return false;
        Result[i] = Account[i];
    }
    return true;
}

} // namespace

void EntegRecHazirla(Enteg_rec& Rec)
{
    Rec = Enteg_rec{};
    Rec.Ks_Kod = erp::IlkKasaKodu().left(CashCodeLength);
    if (const auto* session = core::CurrentSession())
        Rec.Kull_Id = static_cast<std::int16_t>(session->Vorelk_User());
    Rec.Update_kodu = QLatin1Char(' ');
    Rec.yontem = QLatin1Char(' ');
    Rec.OnayTipi = QLatin1Char('A');
}

void EntegRecTamamla(Enteg_rec& Rec)
{
    Rec.yontem = QLatin1Char('E');
    if (Rec.EvrakTarihi.Value() == 0)
        Rec.EvrakTarihi = Rec.Tarih;
}

bool MGecDKBelirle(QChar Taraf, QChar Kaynak, QString& Hesap, QString& MGecDK, QChar Kullanilmaz, QChar CariHesapSor,
                   QChar StokHesapSor, const QString& CariHesap, const QString& StokHesap)
{
    if (Kullanilmaz == QLatin1Char('H'))
        return false;
    const bool stock = Kaynak == QLatin1Char('M') || Kaynak == QLatin1Char('S');
    const QChar prefix = stock ? QLatin1Char('S') : QLatin1Char('C');
    if (Taraf == QLatin1Char('A'))
        MGecDK = QString(prefix) + QLatin1Char('A');
    else if (Taraf == QLatin1Char('B'))
        MGecDK = QString(prefix) + QLatin1Char('B');
    const QChar ask = stock ? StokHesapSor : CariHesapSor;
    if (ask != QLatin1Char('H'))
        return true;
    Hesap = (stock ? StokHesap : CariHesap).left(AccountLength);
    return !Hesap.isEmpty();
}

void IslTipBazHesKodu(const QString& HesapKodu, const QString& IslemTipi, QString& Kod)
{
    Kod = HesapKodu;
    const auto* session = core::CurrentSession();
    if (!session || !session->IslTipBazHesKodDegisim() || IslemTipi.isEmpty())
        return;
    const auto* records = dynamic_cast<const core::TIslemHesKodlari*>(session->IslemHesKodlari());
    if (!records)
        return;
    for (int i = 0; i < records->Count(); ++i) {
        const core::TIslemHesKodRec& record = records->get_Items(i);
        QString source;
        if (record.IslemTipi != IslemTipi || !FillMask(record.KaynakMuhKod, HesapKodu, source) || source != HesapKodu)
            continue;
        QString target;
        if (FillMask(record.HedefMuhKod, HesapKodu, target)) {
            Kod = target;
            return;
        }
    }
}

double TEntegTree::GetValue(int Index) const
{
    const auto found = positions_.constFind(Index);
    return found == positions_.constEnd() ? 0 : items_[static_cast<std::size_t>(*found)].second;
}

void TEntegTree::SetValue(int Index, double Value)
{
    const auto found = positions_.constFind(Index);
    if (found != positions_.constEnd()) {
        items_[static_cast<std::size_t>(*found)].second = Value;
        return;
    }
    positions_.insert(Index, static_cast<int>(items_.size()));
    items_.emplace_back(Index, Value);
}

int TEntegTree::GetKey(int Index) const
{
    return items_.at(static_cast<std::size_t>(Index)).first;
}

double TEntegTree::GetMap(int Index) const
{
    return items_.at(static_cast<std::size_t>(Index)).second;
}

void TEntegTree::Clear()
{
    items_.clear();
    positions_.clear();
}

} // namespace ledger

/*
 * Picks which accounting provider a caller gets and packs the session's account settings for it.
 * With no session, or with integrated accounting off, the choice is the legacy provider; otherwise
 * a session switch and a per-program flag decide between online and offline. The session-based
 * factory gathers its data and delegates to the general one, so the choice is made in one place.
 */
#include "ledger/provider_factory.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "ledger/legacy_provider.h"
#include "ledger/offline_provider.h"
#include "ledger/online_provider.h"

namespace ledger {

std::unique_ptr<TBaseARProvider> TARProviderFactory::createARProvider(const PackAccountData& AccData,
                                                                      std::unique_ptr<Connect_Rec> Connect,
                                                                      const ProviderFlags& Flags)
{
    const auto* session = core::CurrentSession();
    if (!session || !session->MuhEnteg())
        return std::make_unique<TLegacyProvider>(AccData, std::move(Connect), Flags);
    QString flag;
    erp::KulMuhCevrimIci(session->Vorelk_Modul(), session->Vorelk_Program(), flag);
    // The switch sets the default and the flag overrides it: switched on, anything but "H" is
    // online, so a blank flag is too; switched off, only "E" is.
    const bool online = session->MuhCevrimIci() ? flag != QLatin1String("H") : flag == QLatin1String("E");
    if (online)
        return std::make_unique<TOnlineARProvider>(AccData, std::move(Connect), Flags);
    return std::make_unique<TOfflineARProvider>(AccData, std::move(Connect), Flags);
}

PackAccountData TBazkitProviderFactory::SessionAccountData()
{
    PackAccountData data;
    const auto* session = erp::CurrentGV();
    // Without a session the caller gets default-constructed account data, not an error.
    if (!session)
        return data;
    data.SubeliMuh = session->SubeliMuhasebe();
    data.cariheskod = session->Ent_C().must_hes_kod().left(35);
    data.saticiheskod = session->Ent_C().sat_hes_kod().left(35);
    data.yuvheskod = session->Ent_F().yuvarlamakodu().left(35);
    data.FirmaDovTipi = session->Firma_Dov_Tipi();
    data.User_Sor = session->user_sor();
    data.MerkezKodu = session->MerkezKodu();
    return data;
}

std::unique_ptr<TBaseARProvider> TBazkitProviderFactory::createARProvider(const ProviderFlags& Flags)
{
    return TARProviderFactory::createARProvider(SessionAccountData(), nullptr, Flags);
}

} // namespace ledger

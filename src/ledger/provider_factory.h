// The factories that choose an accounting-integration provider by the session's switches and the user's
// per-program setting: the staging provider without integrated accounting, else the online or offline one.
#pragma once

#include "ledger/ar_provider.h"

namespace ledger {

class TARProviderFactory {
public:
    // The caller owns the provider; Connect (null for the session's database) passes to it.
    static std::unique_ptr<TBaseARProvider>
    createARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect, const ProviderFlags& Flags);
};

// The base module's factory: the account data from the session, always on the session's database.
class TBazkitProviderFactory {
public:
    static std::unique_ptr<TBaseARProvider> createARProvider(const ProviderFlags& Flags);
    // The account data the session gives.
    static PackAccountData SessionAccountData();
};

} // namespace ledger

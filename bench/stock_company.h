// A company OLCEK of 2024 on the embedded server in a temporary data folder, its movements filled by the
// benchmark, with a head-office session bound to the thread while it lives.
#pragma once

#include "bench_company.h"

namespace bench {

class StockCompany : public BenchCompany {
public:
    explicit StockCompany(const std::function<void(platform::db::Connection&)>& fill)
        : BenchCompany(QStringLiteral("OLCEK"), fill, [](erp::TG_VClass& session) {
              session.SetVorelk_Sube(0);
              session.SetMerkezMi(true);
              session.SetLocal_Depo(QLatin1Char('H'));
              session.SetOzelMaliyet(QLatin1Char('H'));
          })
    {
    }
};

} // namespace bench

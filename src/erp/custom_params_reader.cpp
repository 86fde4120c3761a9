#include "erp/custom_params_reader.h"

#include "core/custom_params.h"
#include "core/sql_dialect.h"
#include "data/query.h"

#include <memory>

namespace erp {

namespace {

bool ReadParams(core::TVorelkProgram program, const core::CustomParamsRow& row)
{
    std::unique_ptr<data::TXQuery> query;
    // A table that cannot be read leaves the store empty without an error.
    try {
        query = std::make_unique<data::TXQuery>();
        query->SetSQL(QStringLiteral("SELECT  GRUPKOD, ANAHTAR, DEGER FROM ") +
                      core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("PRGOZELPRM")) +
                      QStringLiteral(" WHERE PAKETNO = ") + QString::number(static_cast<int>(program)));
        query->Open();
    } catch (const std::exception&) {
        return false;
    }
    for (; !query->Eof(); query->Next())
        row(query->FieldByName(QStringLiteral("GRUPKOD")).AsString(),
            query->FieldByName(QStringLiteral("ANAHTAR")).AsString(),
            query->FieldByName(QStringLiteral("DEGER")).AsString());
    return true;
}

} // namespace

void InstallCustomParamsReader()
{
    core::SetCustomParamsReader(&ReadParams);
}

} // namespace erp

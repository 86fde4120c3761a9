// Revisions of orders and offers: a revision names the one it replaces in S_YEDEK1; the last of a chain is the
// one that no later revision names.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"

namespace documents {

bool TGnlFat::SonRevizyonluSip()
{
    const TAltFat kind = Ust.FtIrSip;
    if (!Siparis(kind) && kind != TAltFat::afAlTeklif && kind != TAltFat::afSatTeklif)
        return false;
    const std::initializer_list<std::pair<const char*, QString>> values{
        {"table", QLatin1String(AltFatInfo(kind).HeaderTable)},
        {"previous", core::Trnk(Ust.S_Yedek1)},
        {"own", core::Trnk(Ust.FatIrs_No)},
        {"kind", core::Trnk(QString(AltFatKodu(kind)))}};
    data::TXQuery q;
    q.RecSQL(data::SQLWithNoLock(
        core::Sql("Select Fatirs_No From {table} Where Fatirs_No = {previous} And Ftirsip = {kind}", values)));
    if (q.Eof())
        return false;
    q.Close();
    q.RecSQL(data::SQLWithNoLock(
        core::Sql("Select Fatirs_No From {table} Where S_Yedek1 = {own} And Ftirsip = {kind}", values)));
    return q.Eof();
}

} // namespace documents

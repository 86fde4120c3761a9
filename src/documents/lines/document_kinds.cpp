#include "documents/lines/document.h"

#include "erp/erp_session.h"

namespace documents {

std::optional<TAltFat> AltFatOfKod(QChar Code)
{
    for (const TAltFatInfo& info : AltFatTable)
        if (Code == QChar::fromLatin1(info.Code))
            return info.Kind;
    return std::nullopt;
}

platform::TDateTime EntegreTarihi()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (session && session->Mh_Hes_Ent() == u'E')
        return session->Ent_Kayit_Tar();
    return platform::TDateTime::Today();
}

} // namespace documents

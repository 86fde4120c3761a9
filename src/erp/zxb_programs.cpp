/*
 * Reads the package's rows from ZXBNESNELERI into a program list and decides whether such programs
 * may be used. The loader depends on the list's ZXBSirketAdi being set beforehand, because it
 * filters the rows. The check with ObjCheck looks at the session's list, so it can succeed only
 * once that list has been filled.
 */
#include "erp/zxb_programs.h"

#include "core/session.h"
#include "core/session_lists.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"

namespace erp {

void LoadZXBProgramRows(const core::TBasisClass& session, core::TZXBPrgObj& programs, bool withReserve)
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("SELECT * FROM ") +
                 core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("ZXBNESNELERI")) +
                 QStringLiteral(" WHERE PAKETNO = ") + QString::number(session.GetZXBPaketNo()) +
                 QStringLiteral(" AND ZXBSIRKET = ") + core::Trnk(programs.ZXBSirketAdi) +
                 QStringLiteral(" ORDER BY PROGNO"));
    query.Open();
    const auto integer = [&query](const char* name) {
        return static_cast<std::int32_t>(query.FieldByName(QLatin1String(name)).AsInteger());
    };
    const auto text = [&query](const char* name) { return query.FieldByName(QLatin1String(name)).AsString(); };
    for (; !query.Eof(); query.Next()) {
        core::TZXBProgramlari program;
        program.ProgNo = integer("PROGNO");
        // "E" in either case gives nntEkran; every other value, an empty one included, gives
        // nntRehber.
        program.NesneTipi = text("NESNETIPI").toUpper() == QLatin1String("E") ? core::TZXBNesneTipi::nntEkran
                                                                              : core::TZXBNesneTipi::nntRehber;
        program.NesneKod = text("NESNEKOD");
        program.Baslik = text("BASLIK");
        program.GrupAdi = text("GRUPADI");
        program.ModulNo = integer("KULLANILACAKMODNO");
        // The column is asked for only on request; otherwise the member keeps its initial value.
        if (withReserve)
            program.I_YEDEK1 = integer("I_YEDEK1");
        programs.Add(program);
    }
}

bool CheckZXBPrograms(const core::TBasisClass& session, bool baseCheck, bool ObjCheck)
{
    bool result =
        baseCheck && session.ZXBVarMi() && core::OnayliSurumKontrol(3, 0, 10, false) && session.VorelkPrgId() != 3;
    if (result && ObjCheck) {
        // A missing list, or an object of another type, makes the cast null and the result false.
        const auto* programs = dynamic_cast<const core::TZXBPrgObj*>(session.ZXBProgramObj());
        result = programs && programs->Count() > 0;
    }
    return result;
}

} // namespace erp

#include "erp/data_shortcuts.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"

namespace erp {

namespace {

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

bool OnOracle()
{
    return Session().DataBaseType() == core::TDataBaseType::dtOracle;
}

const QString NoCashBox = QStringLiteral("00");

} // namespace

bool MRPRezervasyonSistemiVarMi()
{
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(QStringLiteral("SELECT MRP_REZERVASYON_SISTEMI FROM MRP2PARAM")));
    query.Open();
    const QString value =
        query.Eof() ? QString() : query.FieldByName(QStringLiteral("MRP_REZERVASYON_SISTEMI")).AsString();
    return core::IlkKarakter(value, QLatin1Char('H')) == QLatin1Char('E') && core::OnayliSurumKontrol(5, 0, 12, false);
}

bool FatuIrsDovInfoVarMi()
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("SELECT OBJECT_ID(") + core::Trnk(QStringLiteral("FATUIRSDOVINFO")) +
                 (OnOracle() ? QStringLiteral(") FROM DUAL") : QStringLiteral(") ")));
    query.Open();
    if (query.Eof())
        return false;
    const QString text = query.Fields(0).AsString();
    return text != QLatin1String("0") && !text.isEmpty();
}

QString IlkKasaKodu()
{
    const core::TBasisClass& session = Session();
    if (session.VorelkPrg() != core::TVorelkProgram::npProf)
        return NoCashBox;
    const QString branch = QString::number(session.TblWhrFNValue().ToInt());
    const QString sql =
        OnOracle() ? QStringLiteral("SELECT * FROM (select ksmas_kod from kasamas \r\n where sube_kodu = ") + branch +
                         QStringLiteral("\r\n ORDER BY ksmas_kod) kasamas2 \r\n WHERE rownum <= 1 "
                                        "ORDER BY rownum")
                   : QStringLiteral("select top(1) ksmas_kod From KasaMas \r\nwhere sube_kodu = ") + branch +
                         QStringLiteral("\r\n order by ksmas_kod asc ");
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
    return query.Eof() ? NoCashBox : query.FieldByName(QStringLiteral("ksmas_kod")).AsString();
}

bool SilinenKayitAktifMi(int ModulNo, int ProgramNo)
{
    data::TXQuery* parameters = GetCachedPrmQuery(data::PRM_SILINENBELGELER, nullptr, false, -1);
    if (!parameters || parameters->Eof() ||
        parameters->FieldByName(QStringLiteral("GERI_ALINABILSIN")).AsString() != QLatin1String("E"))
        return false;
    const bool oracle = OnOracle();
    QStringList lines{QStringLiteral("SELECT")};
    if (!oracle)
        lines << QStringLiteral("TOP 1");
    lines << QStringLiteral("PROGRAM_NO FROM SILINENKAYITLARPARAM")
          << QStringLiteral(" LEFT JOIN SILINENKAYITLAR_BELGETIPI ON (MODUL_NO = ") + QString::number(ModulNo) +
                 QStringLiteral(") ")
          << QStringLiteral("WHERE AKTIF=") + core::Trnk(QStringLiteral("E"));
    if (ProgramNo >= 0)
        lines << QStringLiteral(" AND PROGRAM_NO=") + QString::number(ProgramNo);
    if (oracle)
        lines << QStringLiteral(" AND ROWNUM=1");
    data::TXQuery query;
    query.SetSQL(lines.join(QStringLiteral("\r\n")));
    query.Open();
    return !query.Eof() && query.FieldByName(QStringLiteral("PROGRAM_NO")).AsInteger() > 0;
}

data::IVorelkCacheQueryManager& GetCacheQueryManager()
{
    return data::CreateCacheQueryInstance();
}

data::TXQuery* GetCachedPrmQuery(data::TVrnModulPrm Key, data::TXQuery* Query, bool Refresh, int Branch)
{
    auto& manager = GetCacheQueryManager();
    manager.SetBranchID(Branch);
    data::TXQuery* cached = manager.GetQuery(Key);
    if (cached && Refresh) {
        if (Query) {
            manager.RemoveQuery(Key);
            manager.AddOrSetQuery(Key, *Query);
            cached = manager.GetQuery(Key);
        } else {
            cached->ReFresh();
        }
    } else if (!cached && Query) {
        manager.AddOrSetQuery(Key, *Query);
        cached = manager.GetQuery(Key);
    }
    return cached;
}

data::TXQuery* GetCachedSQLQuery(const QString& Name, const QString& SQL, bool Refresh)
{
    auto& manager = GetCacheQueryManager();
    data::TXQuery* cached = manager.GetQuery(Name);
    if (cached && Refresh) {
        if (!SQL.isEmpty()) {
            manager.RemoveQuery(Name);
            manager.AddOrSetQuery(Name, SQL);
            cached = manager.GetQuery(Name);
        } else {
            cached->ReFresh();
        }
    } else if (!cached && !SQL.isEmpty()) {
        manager.AddOrSetQuery(Name, SQL);
        cached = manager.GetQuery(Name);
    }
    return cached;
}

} // namespace erp

/*
 * Loads one program's key/value rows into a query when the object is built, then serves reads and
 * writes from that open query. GetParam and SaveParam both go through Find, which positions the
 * query on the key's row. The key columns set in the constructor and the values built in Find must
 * agree in number and order. The constructor needs a session on the thread for either program.
 */
#include "erp/program_params.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"

namespace erp {

namespace {

const QString Table = QStringLiteral("TBLPRGPRM");
// The record scope of the rows that every branch shares.
constexpr int SharedScope = -1;

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

} // namespace

VrnPrgParams::VrnPrgParams(PrgIds PrgId) : FPrgId(PrgId), FQuery(std::make_unique<data::TXQuery>())
{
    const core::TBasisClass& session = Session();
    // PRGID holds the enum's ordinal, 0 for piSMS and 1 for piPzv, so reordering PrgIds would
    // attach stored rows to the wrong program.
    const QString ordinal = QString::number(static_cast<int>(FPrgId));
    FQuery->SetTableName(Table);
    // PRGID is part of the key, so that an update never reaches another program's row of the same key.
    QStringList keys;
    if (FPrgId == PrgIds::piPzv) {
        FQuery->DefDBValExceptions = QStringLiteral("SUBE_KODU");
        FQuery->SetSQL(QStringLiteral("SELECT * FROM TBLPRGPRM WHERE PRGID=") + ordinal);
    } else {
        keys << session.TblWhrFN();
        FQuery->SetSQL(QStringLiteral("SELECT * FROM TBLPRGPRM WHERE ") + session.TblWhrFN() + QLatin1Char('=') +
                       core::Trnk(session.GetValue()) + QStringLiteral(" AND PRGID=") + ordinal);
    }
    keys << QStringLiteral("PRGID") << QStringLiteral("ANAHTAR");
    FQuery->SetMasterFields(keys);
    FQuery->Open();
}

VrnPrgParams::~VrnPrgParams() = default;

bool VrnPrgParams::Find(const QString& KeyValue)
{
    // For the key "A", piSMS gives scope, "0", "A" and piPzv gives "1", "A", matching the key
    // columns in order.
    QStringList values;
    if (FPrgId == PrgIds::piSMS)
        values << Session().GetValue();
    values << QString::number(static_cast<int>(FPrgId)) << KeyValue;
    return FQuery->FindKey(values);
}

QString VrnPrgParams::GetParam(const QString& KeyValue)
{
    if (!Find(KeyValue))
        return QString();
    return FQuery->FieldByName(QStringLiteral("DEGER")).AsString();
}

void VrnPrgParams::SaveParam(const QString& KeyValue, const QString& Value)
{
    // A hit leaves the query on the row that Edit then changes. A miss appends a row, which needs
    // its key columns filled so that a later Find can match it.
    if (Find(KeyValue)) {
        FQuery->Edit();
    } else {
        const core::TBasisClass& session = Session();
        FQuery->Append();
        FQuery->FieldByName(QStringLiteral("PRGID")).SetAsInteger(static_cast<int>(FPrgId));
        if (FPrgId == PrgIds::piPzv)
            FQuery->FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(SharedScope);
        else
            FQuery->FieldByName(session.TblWhrFN()).SetAsVariant(session.TblWhrFNValue());
        FQuery->FieldByName(QStringLiteral("ANAHTAR")).SetAsString(KeyValue);
    }
    FQuery->FieldByName(QStringLiteral("DEGER")).SetAsString(Value);
    FQuery->Post();
}

} // namespace erp

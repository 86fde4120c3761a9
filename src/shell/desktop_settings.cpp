/*
 * Reads and writes one row of VORELKREGISTRY per item. GetSettingItem makes the item with its own
 * connection, looks the row up by name and full key, and records in fNewRecord whether it was
 * found. SaveSettingItem later uses that flag to choose between INSERT and UPDATE. The calling
 * thread needs a bound session, whose database type shapes the query.
 */
#include "shell/desktop_settings.h"

#include "automation/own_connection.h"
#include "automation/registry.h"
#include "automation/registry_key.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/query_text.h"
#include "platform/exceptions.h"

#include <QThread>

namespace shell {

namespace {

namespace db = platform::db;

core::TBasisClass& Session()
{
    auto* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    return *session;
}

} // namespace

TDesktopSettingItem::TDesktopSettingItem()
{
    data::TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("VORELK"));
    FConnection = std::make_unique<automation::OwnConnection>(query.CreateNewBlobConnection(false));
}

// Defined here because the header only forward-declares OwnConnection, and unique_ptr needs the
// complete type to delete it.
TDesktopSettingItem::~TDesktopSettingItem() = default;

QString TDesktopSettingItem::GetFullKeyString(const QString& ARegname, bool Aforuser, bool AnInternalUsing)
{
    // RegistryKeyPath takes the internal flag before the user flag, the reverse of this method;
    // swapping two bools would compile unnoticed.
    return automation::RegistryKeyPath(AnInternalUsing, Aforuser, ARegname);
}

std::unique_ptr<TDesktopSettingItem> TDesktopSettingItem::GetSettingItem(const QString& AnRegname, bool AForUser)
{
    // Blocks the calling thread on each read, so twenty settings take at least a second.
    QThread::msleep(50);
    auto item = std::make_unique<TDesktopSettingItem>();
    item->Foruser = AForUser;
    // The hint is SQL Server syntax, so other databases get a plain space. With it the read takes
    // no shared locks and may see uncommitted data.
    const QString noLock = Session().DataBaseType() == core::TDataBaseType::dtMsSQL ? QStringLiteral(" WITH (NOLOCK) ")
                                                                                    : QStringLiteral(" ");
    const auto result = item->FConnection->Run(
        data::TraceOpen,
        QStringLiteral("SELECT REGKEY,REGNAME,REGBLOBVAL  FROM VORELKREGISTRY ") + noLock +
            QStringLiteral("  WHERE REGNAME = ?  and REGKEY = ? "),
        {{AnRegname, db::ColumnType::VarChar}, {GetFullKeyString(AnRegname, AForUser, true), db::ColumnType::VarChar}});
    const auto* rows = result.LastRowSet();
    if (rows && !rows->rows.empty()) {
        const auto& row = rows->rows.front();
        item->RegName = row[1].ToString();
        item->RegData = row[2].IsNull() ? QString() : automation::RegistryText(row[2].ToBytes());
        item->fNewRecord = false;
    } else {
        item->RegName = AnRegname;
        item->RegNum = 0;
        item->fNewRecord = true;
    }
    return item;
}

bool TDesktopSettingItem::SaveSettingItem()
{
    // The key is built from the public fields as they stand now, so changing RegName, Foruser or
    // InternalUsing after reading addresses a different row.
    const db::Parameter key{RegKey(), db::ColumnType::VarChar};
    const db::Parameter name{data::AsciiUpper(RegName), db::ColumnType::VarChar};
    const db::Parameter number{platform::Variant(), db::ColumnType::Float};
    // A text of blanks alone is stored as null and reads back empty, while " a " keeps its spaces,
    // as trimming serves the test only.
    const db::Parameter data{RegData.trimmed().isEmpty() ? platform::Variant()
                                                         : platform::Variant(automation::RegistryBytes(RegData)),
                             db::ColumnType::Binary};
    if (fNewRecord)
        FConnection->Run(data::TraceExec,
                         QStringLiteral("INSERT INTO VORELKREGISTRY (REGKEY, REGNAME, REGNUMBERVAL, REGBLOBVAL) "
                                        "VALUES (?, ?, ?, ?)"),
                         {key, name, number, data});
    else
        FConnection->Run(data::TraceExec,
                         QStringLiteral("UPDATE VORELKREGISTRY SET REGNUMBERVAL=?, REGBLOBVAL=? WHERE REGKEY=? AND "
                                        "REGNAME=?"),
                         {number, data, key, name});
    return true;
}

} // namespace shell

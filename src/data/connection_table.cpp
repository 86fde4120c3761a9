/*
 * Shares connections among the queries of one thread, in a fixed array of counted slots.
 * AcquireConnection looks through FindDataBaseFromLogged for a slot of the same thread and login,
 * and otherwise fills the first free one; ReleaseConnection counts down and empties the slot at
 * zero. They work under DataLayerLock, which is recursive, so the lookup can nest inside the
 * acquisition. A new connection carries InitialiseSession as its after-connect handler, so the
 * session script runs when it opens, not when the slot is taken.
 */
#include "data/connection_table.h"

#include "data/dataset.h"
#include "data/exceptions.h"
#include "data/query_text.h"

#include <array>
#include <thread>

namespace data {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A slot is free exactly when uses is 0, and its connection is then null. While uses is positive,
// the slot belongs to the one thread and login stored here.
struct Slot {
    std::unique_ptr<DbConnection> connection;
    TConnParam login;
    int uses = 0;
    std::thread::id thread;
};

// Never destroyed: queries that live until the process ends (the parameter cache's) still give their uses back.
std::array<Slot, ConnectionSlotCount>& Slots()
{
    static auto* table = new std::array<Slot, ConnectionSlotCount>();
    return *table;
}

// On Oracle two logins that differ only in DBName count as the same and share a connection; for
// the other types the name must match too.
bool SameLogin(const TConnParam& stored, const TConnParam& wanted)
{
    return stored.DBType == wanted.DBType && (wanted.DBType == dtOracle || stored.DBName == wanted.DBName) &&
           stored.DBHostName == wanted.DBHostName && stored.DBUserName == wanted.DBUserName &&
           stored.DBPassWord == wanted.DBPassWord && stored.APPName == wanted.APPName;
}

QString Masked(const QString& text)
{
    const auto* session = Session();
    return session ? session->MaskSecrets(text) : text;
}

} // namespace

DbConnection* FindDataBaseFromLogged(const TConnParam& login, int& slot)
{
    const std::lock_guard guard(DataLayerLock());
    auto& table = Slots();
    const auto self = std::this_thread::get_id();
    for (int i = 0; i < ConnectionSlotCount; ++i) {
        auto& candidate = table[static_cast<std::size_t>(i)];
        // The use count is tested first because a free slot has no connection to dereference. A
        // connection configured by a library registered earlier is passed over, so a new one is
        // made beside it while its queries keep the old.
        if (candidate.uses >= 1 && candidate.thread == self && SameLogin(candidate.login, login) &&
            candidate.connection->FromCurrentLibrary()) {
            slot = i;
            return candidate.connection.get();
        }
    }
    slot = -1;
    return nullptr;
}

ConnectionUse AcquireConnection(const TConnParam& login)
{
    const std::lock_guard guard(DataLayerLock());
    int found = -1;
    if (auto* connection = FindDataBaseFromLogged(login, found)) {
        ++Slots()[static_cast<std::size_t>(found)].uses;
        return {found, connection};
    }
    auto& table = Slots();
    for (int i = 0; i < ConnectionSlotCount; ++i) {
        auto& slot = table[static_cast<std::size_t>(i)];
        if (slot.uses != 0)
            continue;
        const TConnParam stored = FillConnParam(login.DBType, login.DBName, login.DBHostName, login.DBUserName,
                                                login.DBPassWord, login.APPName);
        // Created before the slot is taken, so that a failed creation leaves it free.
        auto connection = CreateDBXConnection(false, stored);
        // Type and name are captured by value, as the handler runs later, when the caller's login
        // may be gone.
        connection->afterConnect = [type = stored.DBType, appName = stored.APPName](DbConnection& opened) {
            InitialiseSession(opened, type, appName);
        };
        slot.connection = std::move(connection);
        slot.login = stored;
        slot.uses = 1;
        slot.thread = std::this_thread::get_id();
        return {i, slot.connection.get()};
    }
    // With every slot taken the caller gets slot -1 and a null connection; ReleaseConnection
    // ignores that index.
    return {};
}

void ReleaseConnection(int index)
{
    if (index < 0 || index >= ConnectionSlotCount)
        return;
    // Declared outside the locked block, so this method's lock is released before the connection
    // is destroyed and a slow disconnect does not keep other threads from the table.
    std::unique_ptr<DbConnection> closing;
    {
        const std::lock_guard guard(DataLayerLock());
        auto& slot = Slots()[static_cast<std::size_t>(index)];
        if (slot.uses <= 0)
            return;
        // With two queries on one connection, the first release takes uses from 2 to 1 and stops
        // here; the second reaches 0 and empties the slot.
        if (--slot.uses > 0)
            return;
        closing = std::move(slot.connection);
        slot = Slot{};
    }
}

int ConnectionSlotsInUse()
{
    const std::lock_guard guard(DataLayerLock());
    int count = 0;
    for (const auto& slot : Slots())
        count += slot.uses > 0 ? 1 : 0;
    return count;
}

namespace {

// The values that the session-start instruction binds carry the session's secrets (an encrypted database
// password on Oracle), so the trace names them without their values.
QString SessionParameterTraceText(const std::vector<platform::db::Parameter>& parameters)
{
    QStringList lines;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        lines << QStringLiteral("'*****'");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

void InitialiseSession(DbConnection& connection, TDataBaseType type, const QString& appName)
{
    auto* session = Session();
    if (!session)
        return;
    PackageInstructionSet package;
    QString script;
    try {
        package = session->GetSessInitPckInstructionSet();
        script = SessInitInstructionSet(type, appName, package.text, session->VorelkPrg());
        if (!script.trimmed().isEmpty())
            TracedRun(connection, TraceOpen, script, package.parameters, SessionParameterTraceText(package.parameters));
    } catch (const EVorelkWarning&) {
        throw;
    } catch (const platform::Exception& error) {
        throw EVorelkWarning(QStringLiteral("OnAfterConnect:\r\n") + Masked(error.Message()) + CrLf + Masked(script));
    }
    // The security context is set only for a non-administrator in npProf, on MS SQL with row-level
    // security switched on.
    if (session->AdminMi() || !session->SatBazGuvenlik() || session->DataBaseType() != dtMsSQL ||
        session->VorelkPrg() != npProf)
        return;
    const QString context =
        QStringLiteral("BEGIN exec sp_set_session_context ") + QuotedLiteral(QStringLiteral("VORELK_USER_ID")) +
        QStringLiteral(", ") + QuotedLiteral(QString::number(session->VorelkUser())) +
        QStringLiteral(" exec sp_set_session_context ") + QuotedLiteral(QStringLiteral("VORELK_GROUP_ID")) +
        QStringLiteral(", ") + QuotedLiteral(QString::number(session->VorelkUserGrp())) + QStringLiteral(" END;");
    try {
        TracedRun(connection, TraceOpen, context, package.parameters, SessionParameterTraceText(package.parameters));
    } catch (const platform::Exception& error) {
        session->DebugInfo(QStringLiteral("SetContextForRLS"), error.Message(), {});
    }
}

} // namespace data

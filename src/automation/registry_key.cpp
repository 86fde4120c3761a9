/*
 * Builds the text path of a registry value from two flags, an owner and the key; only a per-user
 * path consults the thread's session.
 */
#include "automation/registry_key.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/query_text.h"
#include "platform/exceptions.h"

#include <QStringList>

namespace automation {

QString RegistryKeyPath(bool internalUsing, bool forUser, const QString& key)
{
    QString owner = QStringLiteral("Machine");
    if (forUser) {
        const auto* session = core::CurrentSession();
        if (!session)
            throw platform::Exception(QStringLiteral("No session is bound to this thread."));
        // Per-user paths separate the databases: Oracle by database user, other types by database
        // name.
        const QString database =
            session->DataBaseType() == core::TDataBaseType::dtOracle ? session->DB_UserName() : session->DataBaseName();
        owner = session->LoginName() + QLatin1Char('_') + database + QLatin1Char('_') + session->GetValue() +
                QLatin1Char('_') + QString::number(session->Vorelk_User());
    }
    // With both flags false and key Grid the result is 0\0\MACHINE\GRID.
    return data::AsciiUpper(QStringList{internalUsing ? QStringLiteral("1") : QStringLiteral("0"),
                                        forUser ? QStringLiteral("1") : QStringLiteral("0"), owner, key}
                                .join(QLatin1Char('\\')));
}

} // namespace automation

#include "shell/desktop_settings.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/connection.h"
#include "data/query.h"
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

// Reads a stored text: bytes with a NUL in them are wide characters.
QString StoredText(const platform::Variant& value)
{
    if (value.IsNull())
        return {};
    const QByteArray bytes = value.ToBytes();
    if (bytes.contains('\0'))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    return QString::fromUtf8(bytes);
}

QString Upper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

} // namespace

TDesktopSettingItem::TDesktopSettingItem()
{
    data::TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("VORELK"));
    FConnection = query.CreateNewBlobConnection(false);
}

TDesktopSettingItem::~TDesktopSettingItem() = default;

QString TDesktopSettingItem::GetFullKeyString(const QString& ARegname, bool Aforuser, bool AnInternalUsing)
{
    QString owner = QStringLiteral("Machine");
    if (Aforuser) {
        const auto& session = Session();
        const QString company =
            session.DataBaseType() == core::TDataBaseType::dtOracle ? session.DB_UserName() : session.DataBaseName();
        owner = session.LoginName() + QLatin1Char('_') + company + QLatin1Char('_') + session.GetValue() +
                QLatin1Char('_') + QString::number(session.Vorelk_User());
    }
    return Upper(QStringList{AnInternalUsing ? QStringLiteral("1") : QStringLiteral("0"),
                             Aforuser ? QStringLiteral("1") : QStringLiteral("0"), owner, ARegname}
                     .join(QLatin1Char('\\')));
}

std::unique_ptr<TDesktopSettingItem> TDesktopSettingItem::GetSettingItem(const QString& AnRegname, bool AForUser)
{
    QThread::msleep(50);
    auto item = std::make_unique<TDesktopSettingItem>();
    item->Foruser = AForUser;
    const QString noLock = Session().DataBaseType() == core::TDataBaseType::dtMsSQL ? QStringLiteral(" WITH (NOLOCK) ")
                                                                                    : QStringLiteral(" ");
    const auto result = data::TracedRun(
        *item->FConnection, data::TraceOpen,
        QStringLiteral("SELECT REGKEY,REGNAME,REGBLOBVAL  FROM VORELKREGISTRY ") + noLock +
            QStringLiteral("  WHERE REGNAME = ?  and REGKEY = ? "),
        {{AnRegname, db::ColumnType::VarChar}, {GetFullKeyString(AnRegname, AForUser, true), db::ColumnType::VarChar}});
    const auto* rows = result.LastRowSet();
    if (rows && !rows->rows.empty()) {
        const auto& row = rows->rows.front();
        item->RegName = row[1].ToString();
        item->RegData = StoredText(row[2]);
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
    const db::Parameter key{RegKey(), db::ColumnType::VarChar};
    const db::Parameter name{Upper(RegName), db::ColumnType::VarChar};
    const db::Parameter number{platform::Variant(), db::ColumnType::Float};
    const db::Parameter data{RegData.trimmed().isEmpty() ? platform::Variant() : platform::Variant(RegData.toUtf8()),
                             db::ColumnType::Binary};
    if (fNewRecord)
        data::TracedRun(*FConnection, data::TraceExec,
                        QStringLiteral("INSERT INTO VORELKREGISTRY (REGKEY, REGNAME, REGNUMBERVAL, REGBLOBVAL) "
                                       "VALUES (?, ?, ?, ?)"),
                        {key, name, number, data});
    else
        data::TracedRun(*FConnection, data::TraceExec,
                        QStringLiteral("UPDATE VORELKREGISTRY SET REGNUMBERVAL=?, REGBLOBVAL=? WHERE REGKEY=? AND "
                                       "REGNAME=?"),
                        {number, data, key, name});
    return true;
}

} // namespace shell

// One named text setting of the desktop integration, per user or per machine, kept in the system database's
// VORELKREGISTRY on a connection of its own, so that it is read and written outside the session's transactions.
#pragma once

#include <QString>
#include <memory>

namespace automation {
class OwnConnection;
}

namespace shell {

class TDesktopSettingItem {
public:
    TDesktopSettingItem();
    ~TDesktopSettingItem();
    TDesktopSettingItem(const TDesktopSettingItem&) = delete;
    TDesktopSettingItem& operator=(const TDesktopSettingItem&) = delete;

    // Reads the setting; an item that has no row yet is new, with an empty text. The caller owns the item.
    static std::unique_ptr<TDesktopSettingItem> GetSettingItem(const QString& AnRegname, bool AForUser);
    // "1" or "0" for internal use, "1" or "0" for a user setting, the user's login, company, record scope and
    // number (or "Machine"), and the name, joined by "\" in upper case.
    static QString GetFullKeyString(const QString& ARegname, bool Aforuser, bool AnInternalUsing);

    // Inserts a new setting or updates the existing row; database errors reach the caller.
    bool SaveSettingItem();

    QString RegName;
    bool Foruser = false;
    QString RegData;
    int RegNum = 0;
    bool InternalUsing = true;
    bool NewRecord() const { return fNewRecord; }
    QString RegKey() const { return GetFullKeyString(RegName, Foruser, InternalUsing); }

private:
    std::unique_ptr<automation::OwnConnection> FConnection;
    bool fNewRecord = true;
};

} // namespace shell

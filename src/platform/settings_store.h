// The settings store: keys such as "Software\Vorelk\9.0\Ticari" with typed values, kept as files in place of a
// system registry, under a machine-wide and a per-user root.
#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

// A key path that cannot be a key, a value of another type than asked for, or a file that cannot be read or
// written.
class ESettingsError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ESettingsError"); }
};

enum class SettingsRoot {
    Machine, // the installation's settings, shared by the users of the machine
    User     // the settings of the user running the process
};

enum class SettingKind { Text, Integer, Binary };

struct SettingValue {
    SettingKind kind = SettingKind::Text;
    QString text;
    std::int64_t integer = 0;
    QByteArray bytes;
    friend bool operator==(const SettingValue&, const SettingValue&) = default;
};

// The folder of a root: the user's is under XDG_CONFIG_HOME; the machine's is the folder set by
// SetMachineSettingsFolder, else PALSO_MACHINE_SETTINGS, else under XDG_CONFIG_HOME too.
QString SettingsFolder(SettingsRoot root);
// Sets the machine-wide folder for this process; an empty text returns to the environment and the default.
void SetMachineSettingsFolder(const QString& folder);

// An open key. Key paths are separated by "\" (or "/"), compared without letter case; a leading separator is
// allowed; "." and ".." and control characters are refused. Every read sees the stored file, every write replaces
// it whole by renaming a written temporary file, so a crash leaves either the old or the new values. Writers of
// several processes take turns under a lock.
class SettingsKey {
public:
    // Opens an existing key, or nothing when it does not exist.
    static std::optional<SettingsKey> Open(SettingsRoot root, const QString& path);
    // Opens a key, creating it and the keys above it when missing.
    static SettingsKey Create(SettingsRoot root, const QString& path);
    static bool Exists(SettingsRoot root, const QString& path);
    // Deletes a key with its values and sub-keys; false when it did not exist.
    static bool Delete(SettingsRoot root, const QString& path);

    SettingsRoot Root() const { return root_; }
    // The path as it was first created, in its own letter case.
    QString Path() const;

    bool ValueExists(const QString& name) const;
    std::optional<SettingValue> Value(const QString& name) const;
    // The text of a text value; empty when missing; raises ESettingsError for another type.
    QString ReadString(const QString& name) const;
    // An integer value; raises ESettingsError when missing or of another type.
    std::int64_t ReadInteger(const QString& name) const;
    // An integer value read as true when not zero; raises as ReadInteger.
    bool ReadBool(const QString& name) const;
    // A binary value; empty when missing; raises ESettingsError for another type.
    QByteArray ReadBinary(const QString& name) const;

    void WriteString(const QString& name, const QString& value);
    // A text that must not be seen by others, such as a password: the key's file becomes readable by its owner
    // only (as is every file of the user root).
    void WriteSecret(const QString& name, const QString& value);
    void WriteInteger(const QString& name, std::int64_t value);
    void WriteBool(const QString& name, bool value);
    void WriteBinary(const QString& name, const QByteArray& value);
    // False when the value did not exist.
    bool DeleteValue(const QString& name);

    // Value names in their own letter case in the order they were first written; sub-key names in their own
    // letter case, sorted.
    QStringList ValueNames() const;
    QStringList KeyNames() const;

private:
    SettingsKey(SettingsRoot root, QString folder) : root_(root), folder_(std::move(folder)) {}
    void Write(const QString& name, SettingValue value, bool secret);

    SettingsRoot root_;
    QString folder_; // the key's folder in the root
};

} // namespace platform

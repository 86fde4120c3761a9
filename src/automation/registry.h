// VorelkRegistry: keys and named values kept in the system database's VORELKREGISTRY instead of the desktop's
// registry; scripts reach it through IVrnRegistry, the grids keep their layouts in it.
#pragma once

#include "core/automation_object.h"
#include "platform/date_time.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace core {
class IStackGlobal;
}

namespace automation {

class OwnConnection;

inline const QString RegistryTypeLibrary = QStringLiteral("VorelkCOMLibrary50.tlb");
inline const QString RegistryLibraryGuid = QStringLiteral("{B4DEC8C7-F03D-4595-86CF-68106B9F6462}");
inline const QString RegistryInterfaceGuid = QStringLiteral("{3F3DCFA5-3D17-44D0-9903-2014EF3D12B4}");

// The failure of a read or write without an open key or without a value name.
class VrnRegistryException : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("VrnRegistryException"); }
};

// A stored text as REGBLOBVAL keeps it: UTF-16LE, NULL for a blank text.
QByteArray RegistryBytes(const QString& text);
// The text of REGBLOBVAL: wide characters, or (as older writers left it) UTF-8.
QString RegistryText(const QByteArray& bytes);

class VorelkRegistry : public core::TBasisAutoIntfObject {
public:
    // InternalUsing: the object serves framework code (first part of the key path "1"), else scripts ("0").
    VorelkRegistry(std::shared_ptr<core::IStackGlobal> StackGlobal, bool InternalUsing);
    ~VorelkRegistry() override;
    VorelkRegistry(const VorelkRegistry&) = delete;
    VorelkRegistry& operator=(const VorelkRegistry&) = delete;

    void OpenKey(const QString& Key, bool ForUser);
    void CloseKey();
    bool ReadBool(const QString& Name);
    platform::TDateTime ReadDateTime(const QString& Name);
    double ReadFloat(const QString& Name);
    int ReadInteger(const QString& Name);
    QString ReadString(const QString& Name);
    QString CurrentPath();
    void WriteBool(const QString& Name, bool Value);
    void WriteDateTime(const QString& Name, platform::TDateTime Value);
    void WriteFloat(const QString& Name, double Value);
    void WriteInteger(const QString& Name, int Value);
    void WriteString(const QString& Name, const QString& Value);

    static const platform::MemberTable& Members();

private:
    void Check(const QString& name) const;
    // REGNUMBERVAL or REGBLOBVAL of the named value; nothing when it has no row.
    std::optional<platform::Variant> ReadValue(const QString& column, const QString& name);
    void WriteValue(const QString& name, const platform::Variant& number, const platform::Variant& blob);
    void WriteNumber(const QString& name, double value);

    std::shared_ptr<core::IStackGlobal> FBSG;
    std::unique_ptr<OwnConnection> FADOConnection;
    QString FKey;
    bool FForUser = true;
    bool FInternalUsing = false;
};

} // namespace automation

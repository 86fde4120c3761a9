/*
 * Stores named values under a key in the VORELKREGISTRY table and offers them to scripts through a
 * dispatch interface. Opening a key only records it; reads and writes then derive the row's path
 * from that key, the user flag and the session context. Typed reads go through ReadValue, and
 * typed writes end in WriteValue, which looks for the row before it updates or inserts. Numbers,
 * booleans and dates share REGNUMBERVAL, while text goes to REGBLOBVAL as bytes encoded for the
 * session's database type. Reading or writing before OpenKey, or after CloseKey, raises.
 */
#include "automation/registry.h"

#include "automation/own_connection.h"
#include "automation/registry_key.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/type_library.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/query_text.h"
#include "platform/code_page.h"
#include "platform/number_text.h"

#include <cmath>

namespace automation {

namespace {

namespace db = platform::db;

// Exists for its initializer: the type library and the interface are registered while statics are
// initialized, before any call into this code.
[[maybe_unused]] const bool registryInterfaceRegistered = [] {
    core::RegisterTypeLibrary(RegistryTypeLibrary, RegistryLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(
        RegistryTypeLibrary, core::DispatchInterfaceOf<VorelkRegistry>(
                                 QStringLiteral("IVrnRegistry"), RegistryInterfaceGuid, &VorelkRegistry::Members));
    return true;
}();

// Without a current session the answer is dtMsSQL, so text is then handled as UTF-16. The answer
// depends on the session context, so callers take an IPSBlock first.
core::TDataBaseType SessionType()
{
    const auto* session = core::CurrentSession();
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

// A number on its way to REGNUMBERVAL passes through its text in the process's number format.
double ThroughText(double value)
{
    return platform::StrToFloat(platform::FloatToStr(value));
}

// Tab, carriage return and line feed don't count, since ordinary multi-line text holds them.
bool HasControlCharacters(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return true;
    return false;
}

} // namespace

// Copies the UTF-16 units in the machine's byte order, without a terminator: on a little-endian
// machine "A" becomes 41 00.
QByteArray RegistryBytes(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Tells UTF-16 from UTF-8 by content, since no marker is stored with the bytes. A zero byte
// settles it: 41 00 42 00 is wide "AB", while 61 62 63 stays UTF-8 "abc".
QString RegistryText(const QByteArray& bytes)
{
    const auto wide = [&] {
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    };
    if (bytes.contains('\0'))
        return wide();
    // Wide characters whose bytes are all non-zero ("ş" is 5F 01) read as text with control characters.
    const QString narrow = QString::fromUtf8(bytes);
    // An odd length can't be whole UTF-16 units, so such bytes stay UTF-8 even when they decode
    // badly.
    if (bytes.size() % 2 == 0 && (narrow.contains(QChar::ReplacementCharacter) || HasControlCharacters(narrow)))
        return wide();
    return narrow;
}

VorelkRegistry::VorelkRegistry(std::shared_ptr<core::IStackGlobal> StackGlobal, bool InternalUsing)
    : TBasisAutoIntfObject(RegistryTypeLibrary, RegistryLibraryGuid, RegistryInterfaceGuid),
      FBSG(std::move(StackGlobal)), FInternalUsing(InternalUsing)
{
    // Uses FBSG because StackGlobal has already been moved from. The login is switched before the
    // connection is made; the query is only a temporary means of getting it.
    const core::IPSBlock block(FBSG);
    data::TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("VORELK"));
    FADOConnection = std::make_unique<OwnConnection>(query.CreateNewBlobConnection(false));
}

VorelkRegistry::~VorelkRegistry()
{
    // An exception leaving a destructor would end the process.
    try {
        CloseKey();
    } catch (...) {
        // Closing a connection that failed leaves nothing to undo.
    }
}

// Doesn't touch the table, so a key without rows opens like any other. A blank key is accepted
// here and refused by Check at the first read or write.
void VorelkRegistry::OpenKey(const QString& Key, bool ForUser)
{
    FADOConnection->Close();
    FKey = Key.trimmed();
    FForUser = ForUser;
}

void VorelkRegistry::CloseKey()
{
    FADOConnection->Close();
    // The empty key is what makes Check refuse later reads and writes.
    FKey.clear();
}

void VorelkRegistry::Check(const QString& name) const
{
    if (FKey.isEmpty() || name.trimmed().isEmpty())
        throw VrnRegistryException(QStringLiteral("Vorelk key/AName value cannot be null"));
}

// Skips Check, so it can be asked with no key open.
QString VorelkRegistry::CurrentPath()
{
    const core::IPSBlock block(FBSG);
    return RegistryKeyPath(FInternalUsing, FForUser, FKey);
}

// An empty optional means no such row; a null Variant means the row exists but this column is
// null. WriteValue and ReadDateTime rely on the difference. The column name goes into the
// statement as an identifier, so pass only fixed names. Upper-casing makes "Width" and "WIDTH" one
// entry.
std::optional<platform::Variant> VorelkRegistry::ReadValue(const QString& column, const QString& name)
{
    Check(name);
    const core::IPSBlock block(FBSG);
    const QString sql = core::PrepareProviderSQL(
        false, true,
        core::Sql("SELECT {column} FROM VORELKREGISTRY  WHERE REGKEY = {key} AND REGNAME = {name}",
                  {{"column", column},
                   {"key", core::Trnk(RegistryKeyPath(FInternalUsing, FForUser, FKey))},
                   {"name", core::Trnk(data::AsciiUpper(name))}}));
    const auto result = FADOConnection->Run(data::TraceOpen, sql);
    const auto* rows = result.LastRowSet();
    if (!rows || rows->rows.empty())
        return std::nullopt;
    return rows->rows.front()[0];
}

bool VorelkRegistry::ReadBool(const QString& Name)
{
    const auto value = ReadValue(QStringLiteral("REGNUMBERVAL"), Name);
    if (!value || value->IsNull())
        return false;
    // Only the low byte of the rounded number counts: -1 gives 0xFF and reads true, 0.4 rounds to
    // 0 and reads false.
    return (static_cast<std::int64_t>(std::llround(value->ToDouble())) & 0xFF) != 0;
}

// Unlike the other readers, raises when the row is missing. A row with a null number, as
// WriteString leaves it, gives date 0.
platform::TDateTime VorelkRegistry::ReadDateTime(const QString& Name)
{
    const auto value = ReadValue(QStringLiteral("REGNUMBERVAL"), Name);
    if (!value)
        throw platform::EConvertError(
            QStringLiteral("Could not convert variant of type (Null) into type (Double): %1 has no value").arg(Name));
    return platform::TDateTime(value->IsNull() ? 0.0 : value->ToDouble());
}

// A missing row and a null number both give 0, indistinguishable from a stored 0.
double VorelkRegistry::ReadFloat(const QString& Name)
{
    const auto value = ReadValue(QStringLiteral("REGNUMBERVAL"), Name);
    return value && !value->IsNull() ? value->ToDouble() : 0.0;
}

int VorelkRegistry::ReadInteger(const QString& Name)
{
    const auto value = ReadValue(QStringLiteral("REGNUMBERVAL"), Name);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return value && !value->IsNull() ? static_cast<int>(std::llround(value->ToDouble())) : 0;
}

QString VorelkRegistry::ReadString(const QString& Name)
{
    const auto value = ReadValue(QStringLiteral("REGBLOBVAL"), Name);
    // Null is also what a name holds after a numeric write or a blank string.
    if (!value || value->IsNull())
        return {};
    const core::IPSBlock block(FBSG);
    // The decoding must match the encoding WriteString picks for the same database type.
    switch (SessionType()) {
    case core::TDataBaseType::dtOracle:
        return value->Type() == platform::VariantType::Bytes
                   ? platform::DecodeCodePage(value->ToBytes(), platform::CodePage::Windows1254)
                   : value->ToString();
    case core::TDataBaseType::dtMsSQL:
        return value->Type() == platform::VariantType::Bytes ? RegistryText(value->ToBytes()) : value->ToString();
    default: return {};
    }
}

// Sets both columns, so a name holds either a number or text: writing one clears the other.
void VorelkRegistry::WriteValue(const QString& name, const platform::Variant& number, const platform::Variant& blob)
{
    // Tests for the row, not for a number: a text entry has a null REGNUMBERVAL yet still counts
    // as existing and is updated. ReadValue also runs Check here, before anything is written.
    const bool exists = ReadValue(QStringLiteral("REGNUMBERVAL"), name).has_value();
    const core::IPSBlock block(FBSG);
    const db::Parameter key{RegistryKeyPath(FInternalUsing, FForUser, FKey), db::ColumnType::VarChar};
    const db::Parameter upperName{data::AsciiUpper(name), db::ColumnType::VarChar};
    const db::Parameter numberValue{number, db::ColumnType::Float};
    const db::Parameter blobValue{blob, db::ColumnType::Binary};
    // The placeholders are positional, so each parameter list must follow its own statement:
    // values first for UPDATE, key and name first for INSERT.
    if (exists)
        FADOConnection->Run(data::TraceExec,
                            QStringLiteral("UPDATE VORELKREGISTRY SET REGNUMBERVAL=?, REGBLOBVAL=? "
                                           "WHERE REGKEY=? AND REGNAME=?"),
                            {numberValue, blobValue, key, upperName});
    else
        FADOConnection->Run(data::TraceExec,
                            QStringLiteral("INSERT INTO VORELKREGISTRY (REGKEY, REGNAME, REGNUMBERVAL, REGBLOBVAL) "
                                           "VALUES (?, ?, ?, ?)"),
                            {key, upperName, numberValue, blobValue});
}

void VorelkRegistry::WriteNumber(const QString& name, double value)
{
    WriteValue(name, ThroughText(value), platform::Variant());
}

void VorelkRegistry::WriteBool(const QString& Name, bool Value)
{
    // True is stored as -1, so ReadInteger on the same name gives -1, not 1.
    WriteNumber(Name, Value ? -1.0 : 0.0);
}

void VorelkRegistry::WriteDateTime(const QString& Name, platform::TDateTime Value)
{
    WriteNumber(Name, Value.Value());
}

void VorelkRegistry::WriteFloat(const QString& Name, double Value)
{
    WriteNumber(Name, Value);
}

void VorelkRegistry::WriteInteger(const QString& Name, int Value)
{
    WriteNumber(Name, Value);
}

// Blank text is stored as null and reads back empty; other text keeps its surrounding spaces.
void VorelkRegistry::WriteString(const QString& Name, const QString& Value)
{
    Check(Name);
    platform::Variant blob;
    if (!Value.trimmed().isEmpty()) {
        // Must be in place before SessionType is asked, since the encoding follows the session's
        // database.
        const core::IPSBlock block(FBSG);
        blob = SessionType() == core::TDataBaseType::dtOracle
                   ? platform::EncodeCodePage(Value, platform::CodePage::Windows1254)
                   : RegistryBytes(Value);
    }
    WriteValue(Name, platform::Variant(), blob);
}

// Scripts bind to these names, so renaming one breaks them. CurrentPath has a getter only. The
// table is built once, on the first call.
const platform::MemberTable& VorelkRegistry::Members()
{
    using platform::Method;
    using platform::Property;
    static const platform::Members<VorelkRegistry> members{
        "IVrnRegistry",
        {Method("OpenKey", &VorelkRegistry::OpenKey), Method("CloseKey", &VorelkRegistry::CloseKey),
         Method("ReadBool", &VorelkRegistry::ReadBool), Method("ReadDateTime", &VorelkRegistry::ReadDateTime),
         Method("ReadFloat", &VorelkRegistry::ReadFloat), Method("ReadInteger", &VorelkRegistry::ReadInteger),
         Method("ReadString", &VorelkRegistry::ReadString), Property("CurrentPath", &VorelkRegistry::CurrentPath),
         Method("WriteBool", &VorelkRegistry::WriteBool), Method("WriteDateTime", &VorelkRegistry::WriteDateTime),
         Method("WriteFloat", &VorelkRegistry::WriteFloat), Method("WriteInteger", &VorelkRegistry::WriteInteger),
         Method("WriteString", &VorelkRegistry::WriteString)}};
    return members;
}

} // namespace automation

/*
 * Wraps a platform string list for early-bound callers, who get a status, and for late-bound
 * callers, who get an exception. The early-bound operations do their work inside Guarded, which
 * turns a failure into a status and keeps its message; the late-bound members call those
 * operations and hand the status to Raise, which throws that message again. A vector of integers
 * beside the list holds one object per line and is sized to the list's count before a line's
 * object is read, set or moved.
 */
#include "data/automation_string_list.h"

#include "core/type_library.h"
#include "platform/string_list.h"

namespace data {

namespace {

// Nothing reads the value: the constant exists so that its initializer registers the library, and
// then the interface under it, during static initialization.
[[maybe_unused]] const bool stringsInterfaceRegistered = [] {
    core::RegisterTypeLibrary(VrnStringsTypeLibrary, VrnStringsLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(
        VrnStringsTypeLibrary, core::DispatchInterfaceOf<TVrnStrings>(QStringLiteral("IVrnStrings"),
                                                                      VrnStringsInterfaceGuid, &TVrnStrings::Members));
    return true;
}();

} // namespace

TVrnStrings::TVrnStrings()
    : TBasisAutoIntfObject(VrnStringsTypeLibrary, VrnStringsLibraryGuid, VrnStringsInterfaceGuid),
      FSQL(new platform::TStringList), FFreeTStrings(true)
{
}

TVrnStrings::TVrnStrings(platform::TStringList* StrList, bool FreeTStrings)
    : TBasisAutoIntfObject(VrnStringsTypeLibrary, VrnStringsLibraryGuid, VrnStringsInterfaceGuid), FSQL(StrList),
      FFreeTStrings(FreeTStrings)
{
}

TVrnStrings::~TVrnStrings()
{
    // A wrapper made with FreeTStrings off leaves the list to its owner, so that owner must keep
    // it alive as long as this object uses it.
    if (FSQL && FFreeTStrings)
        delete FSQL;
}

template <typename Operation>
AutomationStatus TVrnStrings::Guarded(Operation&& operation)
{
    try {
        // A wrapper built around a null list reports a failure from each operation here instead of
        // dereferencing the pointer.
        if (!FSQL)
            throw platform::Exception(QStringLiteral("The string list has no list."));
        operation();
        // Success empties the message, so LastError speaks of the latest operation only.
        lastError_.clear();
        return AutomationOk;
    } catch (const platform::Exception& error) {
        // The platform exception is caught ahead of std::exception because it carries its text as
        // a QString, which needs no conversion from the local 8-bit encoding.
        lastError_ = error.Message();
    } catch (const std::exception& error) {
        lastError_ = QString::fromLocal8Bit(error.what());
    } catch (...) {
        lastError_ = QStringLiteral("Unknown exception");
    }
    return AutomationException;
}

std::int64_t& TVrnStrings::ObjectOf(std::int32_t index)
{
    // Lines added or removed by the list's owner leave the objects behind: they are brought in step here.
    objects_.resize(static_cast<std::size_t>(FSQL->Count()), 0);
    (void)FSQL->Strings(index); // raises for an index outside the list
    // The vector does not check its index, so the list's own check above has to come first.
    return objects_[static_cast<std::size_t>(index)];
}

AutomationStatus TVrnStrings::Get_Text(QString& Value)
{
    Value.clear();
    return Guarded([&] { Value = FSQL->Text(); });
}

AutomationStatus TVrnStrings::Set_Text(const QString& Value)
{
    return Guarded([&] {
        FSQL->SetText(Value);
        // The new text makes new lines, so all earlier objects are dropped and each line starts
        // with 0; the count is taken after the list has split the text.
        objects_.assign(static_cast<std::size_t>(FSQL->Count()), 0);
    });
}

AutomationStatus TVrnStrings::Add(const QString& S)
{
    return Guarded([&] {
        objects_.resize(static_cast<std::size_t>(FSQL->Count()), 0);
        const int index = FSQL->Add(S);
        // The object goes in where the list put the line. If three lines exist and the new one
        // lands at 1, the objects at 1 and 2 move to 2 and 3 along with their lines.
        objects_.insert(objects_.begin() + index, 0);
    });
}

AutomationStatus TVrnStrings::Append(const QString& S)
{
    return Add(S);
}

AutomationStatus TVrnStrings::Get_Items(std::int32_t Index, QString& Value)
{
    Value.clear();
    return Guarded([&] { Value = FSQL->Strings(Index); });
}

AutomationStatus TVrnStrings::Get_Count(std::int32_t& Value)
{
    Value = 0;
    return Guarded([&] { Value = FSQL->Count(); });
}

AutomationStatus TVrnStrings::Delete(std::int32_t Index)
{
    return Guarded([&] {
        objects_.resize(static_cast<std::size_t>(FSQL->Count()), 0);
        FSQL->Delete(Index);
        // Comes after the list's own Delete, so a failure there leaves the remaining objects
        // paired with their lines.
        objects_.erase(objects_.begin() + Index);
    });
}

AutomationStatus TVrnStrings::Clear()
{
    return Guarded([&] {
        FSQL->Clear();
        objects_.clear();
    });
}

AutomationStatus TVrnStrings::Get_Objects(std::int32_t Index, platform::Variant& Value)
{
    Value = platform::Variant();
    // Objects pass through as 32-bit integers, in this direction and in Set_Objects, although the
    // vector stores 64 bits.
    return Guarded([&] { Value = platform::Variant(static_cast<int>(static_cast<std::int32_t>(ObjectOf(Index)))); });
}

AutomationStatus TVrnStrings::Set_Objects(std::int32_t Index, const platform::Variant& Value)
{
    return Guarded([&] { ObjectOf(Index) = static_cast<std::int32_t>(Value.ToInt()); });
}

AutomationStatus TVrnStrings::Get_Strings(std::int32_t Index, QString& Value)
{
    return Get_Items(Index, Value);
}

AutomationStatus TVrnStrings::Set_Strings(std::int32_t Index, const QString& Value)
{
    return Guarded([&] { FSQL->SetStrings(Index, Value); });
}

// --- Late-bound members ---------------------------------------------------------------------------------------

void TVrnStrings::Raise(AutomationStatus status) const
{
    // Must directly follow the operation whose status it gets, because a later operation would
    // replace the message.
    if (status != AutomationOk)
        throw platform::Exception(lastError_);
}

QString TVrnStrings::Text()
{
    QString value;
    Raise(Get_Text(value));
    return value;
}

void TVrnStrings::SetText(const QString& value)
{
    Raise(Set_Text(value));
}

void TVrnStrings::AddLine(const QString& text)
{
    Raise(Add(text));
}

void TVrnStrings::AppendLine(const QString& text)
{
    Raise(Append(text));
}

QString TVrnStrings::Line(std::int32_t index)
{
    QString value;
    Raise(Get_Items(index, value));
    return value;
}

std::int32_t TVrnStrings::LineCount()
{
    std::int32_t value = 0;
    Raise(Get_Count(value));
    return value;
}

void TVrnStrings::DeleteLine(std::int32_t index)
{
    Raise(Delete(index));
}

void TVrnStrings::ClearLines()
{
    Raise(Clear());
}

platform::Variant TVrnStrings::Object(std::int32_t index)
{
    platform::Variant value;
    Raise(Get_Objects(index, value));
    return value;
}

void TVrnStrings::SetObject(std::int32_t index, const platform::Variant& value)
{
    Raise(Set_Objects(index, value));
}

void TVrnStrings::SetLine(std::int32_t index, const QString& text)
{
    Raise(Set_Strings(index, text));
}

const platform::MemberTable& TVrnStrings::Members()
{
    // Built once, on the first call. Items and Strings read through the same member, but only
    // Strings has a setter, so assigning a line by name goes through Strings.
    static const platform::Members<TVrnStrings> members{
        "IVrnStrings",
        {platform::Property("Text", &TVrnStrings::Text, &TVrnStrings::SetText),
         platform::Method("Add", &TVrnStrings::AddLine), platform::Method("Append", &TVrnStrings::AppendLine),
         platform::Property("Items", &TVrnStrings::Line), platform::Property("Count", &TVrnStrings::LineCount),
         platform::Method("Delete", &TVrnStrings::DeleteLine), platform::Method("Clear", &TVrnStrings::ClearLines),
         platform::Property("Objects", &TVrnStrings::Object, &TVrnStrings::SetObject),
         platform::Property("Strings", &TVrnStrings::Line, &TVrnStrings::SetLine)}};
    return members;
}

} // namespace data

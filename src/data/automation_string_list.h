// TVrnStrings: a string list that scripts and automation callers reach, either its own or a wrapper around a
// list that belongs to somebody else (the SQL lines of a query, for example).
#pragma once

#include "core/automation_object.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class TStringList;
}

namespace data {

// The status that every early-bound operation gives: success, or the failure of an operation that raised.
using AutomationStatus = std::int32_t;
inline constexpr AutomationStatus AutomationOk = 0;
inline constexpr AutomationStatus AutomationException = static_cast<AutomationStatus>(0x80020009u);

// The type library and the interface the list is reached through.
inline const QString VrnStringsTypeLibrary = QStringLiteral("CommonQuery50.Tlb");
inline const QString VrnStringsLibraryGuid = QStringLiteral("{6F9EA625-48E0-4355-9838-F7C8DE95FC11}");
inline const QString VrnStringsInterfaceGuid = QStringLiteral("{72D68D7B-47F8-4F28-962C-189A92911227}");

class TVrnStrings : public core::TBasisAutoIntfObject {
public:
    // An empty list of its own, freed with the object.
    TVrnStrings();
    // Wraps StrList; the wrapper frees it only when FreeTStrings is set.
    TVrnStrings(platform::TStringList* StrList, bool FreeTStrings);
    ~TVrnStrings() override;
    TVrnStrings(const TVrnStrings&) = delete;
    TVrnStrings& operator=(const TVrnStrings&) = delete;

    // The early-bound interface: no exception leaves an operation; out values are cleared first.
    AutomationStatus Get_Text(QString& Value);
    AutomationStatus Set_Text(const QString& Value);
    AutomationStatus Add(const QString& S);
    AutomationStatus Append(const QString& S);
    AutomationStatus Get_Items(std::int32_t Index, QString& Value);
    AutomationStatus Get_Count(std::int32_t& Value);
    AutomationStatus Delete(std::int32_t Index);
    AutomationStatus Clear();
    AutomationStatus Get_Objects(std::int32_t Index, platform::Variant& Value);
    AutomationStatus Set_Objects(std::int32_t Index, const platform::Variant& Value);
    AutomationStatus Get_Strings(std::int32_t Index, QString& Value);
    AutomationStatus Set_Strings(std::int32_t Index, const QString& Value);

    // The message of the last failed operation.
    const QString& LastError() const { return lastError_; }
    platform::TStringList& List() const { return *FSQL; }

    // The members of the IVrnStrings interface, which late-bound callers reach by name.
    static const platform::MemberTable& Members();

private:
    // Runs one operation: its failure becomes the status, with its message kept.
    template <typename Operation>
    AutomationStatus Guarded(Operation&& operation);
    // The late-bound members, which raise a failure again with its message.
    QString Text();
    void SetText(const QString& value);
    void AddLine(const QString& text);
    void AppendLine(const QString& text);
    QString Line(std::int32_t index);
    std::int32_t LineCount();
    void DeleteLine(std::int32_t index);
    void ClearLines();
    platform::Variant Object(std::int32_t index);
    void SetObject(std::int32_t index, const platform::Variant& value);
    void SetLine(std::int32_t index, const QString& text);
    void Raise(AutomationStatus status) const;
    // The objects stored with the lines, kept beside the list and in step with it.
    std::int64_t& ObjectOf(std::int32_t index);

    platform::TStringList* FSQL = nullptr;
    bool FFreeTStrings = false;
    std::vector<std::int64_t> objects_;
    QString lastError_;
};

} // namespace data

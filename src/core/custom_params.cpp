/*
 * Holds named text parameters in a vector, in the order they arrived, with a hash that leads from
 * a combined group-and-key text to the position in that vector. A load first empties the store,
 * then takes the rows that the registered reader gives for the current session's product line. The
 * typed getters convert the stored text anew on each call and raise when it does not convert.
 * Entries of the shared-object group hold object numbers as text, and emptying the store hands
 * those numbers to InternalObjects. The reader is shared by the process under a lock, while the
 * store itself has none.
 */
#include "core/custom_params.h"

#include "core/binary_tree.h"
#include "core/internal_object.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include <QLocale>
#include <mutex>

namespace core {

namespace {

std::mutex readerLock;
CustomParamsReader customParamsReader;

[[noreturn]] void NotAnInteger(const QString& text)
{
    throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

void SetCustomParamsReader(CustomParamsReader reader)
{
    const std::lock_guard guard(readerLock);
    customParamsReader = std::move(reader);
}

TCustomPrm::~TCustomPrm()
{
    // FreeItems raises on a value that is not a number, and an exception that leaves a destructor
    // ends the program.
    try {
        FreeItems();
    } catch (...) {
        // A forged number cannot stop the store from going away.
    }
}

QString TCustomPrm::LookupKey(const QString& group, const QString& key)
{
    // Names that differ only after their 50th character meet in one entry. The separator keeps
    // "AB" with "C" apart from "A" with "BC".
    return group.left(MaxNameLength) + QChar(27) + key.left(MaxNameLength);
}

const TCustomPrm::Entry& TCustomPrm::At(int index) const
{
    if (index < 0 || index >= Get_Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return entries_[static_cast<std::size_t>(index)];
}

const TCustomPrm::Entry* TCustomPrm::Find(const QString& lookupKey) const
{
    const auto found = index_.constFind(lookupKey);
    // The pointer leads into the vector, so it holds only until the next Append or FreeItems.
    return found == index_.constEnd() ? nullptr : &entries_[static_cast<std::size_t>(found.value())];
}

void TCustomPrm::Append(const QString& lookupKey, Entry entry)
{
    entry.group.truncate(MaxNameLength);
    entry.key.truncate(MaxNameLength);
    entry.value.truncate(MaxValueLength);
    // The count before the push is the new entry's position: with three entries stored, the fourth
    // is indexed as 3.
    index_.insert(lookupKey, Get_Count());
    entries_.push_back(std::move(entry));
}

bool TCustomPrm::FindGrpVal(const QString& GrpName, const QString& KeyName) const
{
    return Find(LookupKey(GrpName, KeyName)) != nullptr;
}

QString TCustomPrm::Get_Groups(int Index) const
{
    return At(Index).group;
}

QString TCustomPrm::Get_Keys(int Index) const
{
    return At(Index).key;
}

QString TCustomPrm::Get_Values(int Index) const
{
    return At(Index).value;
}

QString TCustomPrm::Get_GrpStrValue(const QString& GrpName, const QString& KeyName) const
{
    const Entry* entry = Find(LookupKey(GrpName, KeyName));
    return entry ? entry->value : QString();
}

int TCustomPrm::Get_GrpIntVal(const QString& GrpName, const QString& KeyName) const
{
    const QString text = Get_GrpStrValue(GrpName, KeyName);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // A parameter that does not exist reads as an empty text, so it raises here too instead of
    // giving 0.
    if (!ok)
        NotAnInteger(text);
    return value;
}

double TCustomPrm::Get_GrpDblVal(const QString& GrpName, const QString& KeyName) const
{
    const auto& settings = platform::FormatSettings();
    QString text = Get_GrpStrValue(GrpName, KeyName);
    // With "." for thousands and "," for decimals, "1.5" becomes "1,5" and reads as one and a
    // half.
    text.replace(settings.ThousandSeparator, settings.DecimalSeparator);
    return platform::StrToFloat(text, settings);
}

platform::TDateTime TCustomPrm::Get_GrpDateVal(const QString& GrpName, const QString& KeyName) const
{
    return platform::StrToDate(Get_GrpStrValue(GrpName, KeyName), platform::FormatSettings());
}

void TCustomPrm::FreeItems()
{
    // The store is emptied before the first object is freed, so it is already empty if a free
    // calls back into it or a number raises.
    const std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    index_.clear();
    for (const Entry& entry : entries) {
        if (entry.group != QLatin1String(InternalObjectGroup))
            continue;
        bool ok = false;
        const qlonglong number = entry.value.trimmed().toLongLong(&ok);
        if (!ok)
            NotAnInteger(entry.value);
        InternalObjects::Free(number);
    }
}

void TCustomPrm::LoadPrgItems()
{
    FreeItems();
    CustomParamsReader reader;
    {
        const std::lock_guard guard(readerLock);
        // The copy lets the reader run outside the lock, so a slow read does not hold up
        // SetCustomParamsReader.
        reader = customParamsReader;
    }
    TBasisClass* const session = CurrentSession();
    if (!reader || !session)
        return;
    reader(session->VorelkPrg(), [this](const QString& group, const QString& key, const QString& value) {
        // Addresses stored by another process mean nothing here and must never be freed.
        if (group.left(MaxNameLength) == QLatin1String(InternalObjectGroup))
            return;
        const QString lookupKey = LookupKey(group, key);
        // The first of several rows with the same key stays; later ones are passed over.
        if (!Find(lookupKey))
            Append(lookupKey, {group, key, value});
    });
}

void TCustomPrm::AddPrgItem(const QString& GrpName, const QString& KeyName, const QString& Value)
{
    const QString lookupKey = LookupKey(GrpName, KeyName);
    // An existing value is left as it is; Set_Value is the call that replaces one.
    if (!Find(lookupKey))
        Append(lookupKey, {GrpName, KeyName, Value});
}

QString TCustomPrm::Get_Value(const QString& RecKey) const
{
    const Entry* entry = Find(RecKey);
    return entry ? entry->value : QString();
}

void TCustomPrm::Set_Value(const QString& RecKey, const QString& Value)
{
    // RecKey is used as given, neither cut nor split, so it reaches a loaded entry only when it
    // has the form LookupKey builds.
    const auto found = index_.constFind(RecKey);
    if (found != index_.constEnd()) {
        entries_[static_cast<std::size_t>(found.value())].value = Value.left(MaxValueLength);
        return;
    }
    Append(RecKey, {QString(), QString(), Value});
}

} // namespace core

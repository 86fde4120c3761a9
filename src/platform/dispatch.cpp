/*
 * Finds a member by name in a class's table, checks the call against it and runs its type-erased
 * function. A table keeps its slots in declaration order next to a sorted index of upper-case
 * names, and both are filled by AddAll during construction. The Call, Get and Put helpers of
 * DispatchObject lead through its virtual Invoke to MemberTable::Invoke, which raises
 * EDispatchError when the call does not match the slot.
 */
#include "platform/dispatch.h"

#include <algorithm>

namespace platform {

namespace {

// Member names are compared by ASCII letter case, as names are throughout the system.
QString NameKey(const QString& name)
{
    // Only a to z change, so "café" becomes "CAFé". AddAll and Find must build their keys alike,
    // or the binary search would miss members.
    QString key = name;
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

QString Arguments(int count)
{
    return count == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(count);
}

} // namespace

namespace dispatch_detail {

// The position counts from 1, and in a put the value comes after the indices. EDispatchError is
// not an EConvertError, so FromVariant's own handler does not catch and wrap it again.
void ArgumentFailed(const QString& member, std::size_t position, const QString& reason)
{
    throw EDispatchError(EDispatchError::Reason::ArgumentType,
                         QStringLiteral("Argument %1 of '%2' does not fit: %3").arg(position).arg(member, reason));
}

void ObjectOfWrongClass(const QString& member, std::size_t position, const QString& className)
{
    ArgumentFailed(member, position, QStringLiteral("an object of the class %1 is not taken here").arg(className));
}

void NotLateBound()
{
    throw Exception(QStringLiteral("The object returned cannot be called by member name"));
}

} // namespace dispatch_detail

MemberTable::MemberTable(QString className, std::vector<Slot> members) : className_(std::move(className))
{
    AddAll(std::move(members));
}

// Copies the base's slots and index together, so the positions in the index still fit. The base
// table is not needed afterwards.
MemberTable::MemberTable(QString className, const MemberTable& base, std::vector<Slot> members)
    : className_(std::move(className)), members_(base.members_), index_(base.index_)
{
    AddAll(std::move(members));
}

void MemberTable::AddAll(std::vector<Slot> members)
{
    for (auto& member : members) {
        const QString key = NameKey(member.name);
        const auto at = std::lower_bound(index_.begin(), index_.end(), key,
                                         [](const auto& entry, const QString& wanted) { return entry.first < wanted; });
        if (at != index_.end() && at->first == key) {
            // Replacing in place keeps the position and the index entry valid. Over a base with
            // Add and Count, the members "count" and "Items" overwrite slot 1 and append slot 2.
            // Within one list, the later of two equal names wins.
            members_[at->second] = std::move(member);
            continue;
        }
        // Must precede the push_back: the size before it is the position the new slot will take.
        index_.insert(at, {key, members_.size()});
        members_.push_back(std::move(member));
    }
}

QStringList MemberTable::Names() const
{
    QStringList names;
    for (const auto& member : members_)
        names << member.name;
    return names;
}

const MemberTable::Slot* MemberTable::Find(const QString& name) const
{
    const QString key = NameKey(name);
    const auto at = std::lower_bound(index_.begin(), index_.end(), key,
                                     [](const auto& entry, const QString& wanted) { return entry.first < wanted; });
    // The search stops at the first key not below the wanted one, which may be another name: "Ad"
    // lands on "ADD". The pointer returned refers into the table and lasts as long as it does.
    return at != index_.end() && at->first == key ? &members_[at->second] : nullptr;
}

Variant MemberTable::Invoke(DispatchObject& object, const QString& name, InvokeKind kind,
                            const std::vector<Variant>& arguments) const
{
    const Slot* member = Find(name);
    if (!member)
        throw EDispatchError(EDispatchError::Reason::UnknownMember,
                             QStringLiteral("%1 has no member '%2'").arg(className_, name));
    if (kind == InvokeKind::Put) {
        if (member->isMethod || !member->put)
            throw EDispatchError(EDispatchError::Reason::ReadOnly,
                                 QStringLiteral("'%1' of %2 cannot be written").arg(member->name, className_));
        // The arity is the getter's, so an indexed property with arity 1 takes 2 arguments here.
        // The count has to be checked before the call because ConvertAll indexes the arguments
        // without a bounds check.
        if (static_cast<int>(arguments.size()) != member->arity + 1)
            throw EDispatchError(EDispatchError::Reason::ArgumentCount,
                                 QStringLiteral("Writing '%1' of %2 takes %3 and a value, not %4")
                                     .arg(member->name, className_, Arguments(member->arity))
                                     .arg(static_cast<int>(arguments.size())));
        member->put(object, arguments);
        return Variant();
    }
    // Call and Get share this path, which lets a property be called and a method be read.
    if (static_cast<int>(arguments.size()) != member->arity)
        throw EDispatchError(EDispatchError::Reason::ArgumentCount,
                             QStringLiteral("'%1' of %2 takes %3, not %4")
                                 .arg(member->name, className_, Arguments(member->arity))
                                 .arg(static_cast<int>(arguments.size())));
    return member->get(object, arguments);
}

Variant DispatchObject::Invoke(const QString& name, InvokeKind kind, const std::vector<Variant>& arguments)
{
    return DispatchMembers().Invoke(*this, name, kind, arguments);
}

// Goes through the virtual Invoke, as Get and Put do, so a class that overrides it also handles
// these calls.
Variant DispatchObject::Call(const QString& method, const std::vector<Variant>& arguments)
{
    return Invoke(method, InvokeKind::Call, arguments);
}

Variant DispatchObject::Get(const QString& property, const std::vector<Variant>& indices)
{
    return Invoke(property, InvokeKind::Get, indices);
}

void DispatchObject::Put(const QString& property, const Variant& value)
{
    Invoke(property, InvokeKind::Put, {value});
}

void DispatchObject::Put(const QString& property, const std::vector<Variant>& indices, const Variant& value)
{
    // The value goes last, where the setter's final parameter expects it; the caller's indices are
    // copied and stay unchanged.
    std::vector<Variant> arguments = indices;
    arguments.push_back(value);
    Invoke(property, InvokeKind::Put, arguments);
}

} // namespace platform

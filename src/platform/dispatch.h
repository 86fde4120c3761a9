// Late-bound calls: an object's methods and indexed properties, found by name without letter case at run time
// and called with Variant arguments, from a member table compiled into the object's class.
#pragma once

#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// A call that cannot be made: no member of that name, the wrong number of arguments, an argument that does not
// convert to what the member takes, or a write to a property that has no setter. What the called member itself
// raises passes through unchanged.
class EDispatchError : public Exception {
public:
    enum class Reason { UnknownMember, ArgumentCount, ArgumentType, ReadOnly };
    EDispatchError(Reason reason, QString message) : Exception(std::move(message)), reason_(reason) {}
    Reason WhatFailed() const { return reason_; }
    QString ClassName() const override { return QStringLiteral("EDispatchError"); }

private:
    Reason reason_;
};

// How a member is reached: called, read, or written. Reading a method calls it and calling a property reads it,
// since a script writes `x.Count` and `x.Count()` alike.
enum class InvokeKind { Call, Get, Put };

class DispatchObject;

// The members of a class, type-erased: what the late-bound call finds by name.
class MemberTable {
public:
    struct Slot {
        QString name;
        bool isMethod = false;
        int arity = 0; // arguments of a method, indices of a property
        std::function<Variant(DispatchObject&, const std::vector<Variant>&)> get;
        std::function<void(DispatchObject&, const std::vector<Variant>&)> put; // indices then the value; may be empty
    };

    MemberTable(QString className, std::vector<Slot> members);
    // A table that also holds every member of `base` (the table of a base class), its own members replacing
    // those of the same name.
    MemberTable(QString className, const MemberTable& base, std::vector<Slot> members);

    const QString& ClassName() const { return className_; }
    // Member names in the order of the table, the base's first.
    QStringList Names() const;
    const Slot* Find(const QString& name) const;
    // Calls the member by name, checking the member, the kind of call and the number of arguments; a put takes
    // the indices followed by the value.
    Variant Invoke(DispatchObject& object, const QString& name, InvokeKind kind,
                   const std::vector<Variant>& arguments) const;

private:
    void AddAll(std::vector<Slot> members);

    QString className_;
    std::vector<Slot> members_;
    std::vector<std::pair<QString, std::size_t>> index_; // upper-case name to member, sorted
};

// The base of every object that scripts and other late-bound callers reach.
class DispatchObject : public std::enable_shared_from_this<DispatchObject> {
public:
    virtual ~DispatchObject() = default;
    // The member table of the object's class, usually a function-local static `Members<T>`.
    virtual const MemberTable& DispatchMembers() const = 0;
    // Calls a member by name. An object whose members are not all known at compile time (the controls of a form,
    // by their names) overrides this and falls back on the table.
    virtual Variant Invoke(const QString& name, InvokeKind kind, const std::vector<Variant>& arguments);

    QString DispatchClassName() const { return DispatchMembers().ClassName(); }
    Variant Call(const QString& method, const std::vector<Variant>& arguments = {});
    Variant Get(const QString& property, const std::vector<Variant>& indices = {});
    void Put(const QString& property, const Variant& value);
    void Put(const QString& property, const std::vector<Variant>& indices, const Variant& value);
};

namespace dispatch_detail {

template <typename F>
struct MemberFunction;

template <typename R, typename C, typename... A>
struct MemberFunctionOf {
    using Result = R;
    using Class = C;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr int Arity = sizeof...(A);
};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...)> : MemberFunctionOf<R, C, A...> {
};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunctionOf<R, C, A...> {
};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) noexcept> : MemberFunctionOf<R, C, A...> {
};
template <typename R, typename C, typename... A>
struct MemberFunction<R (C::*)(A...) const noexcept> : MemberFunctionOf<R, C, A...> {
};

template <typename T>
struct IsSharedPointer : std::false_type {
};
template <typename T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// Names the member and the argument in a failed conversion.
[[noreturn]] void ArgumentFailed(const QString& member, std::size_t position, const QString& reason);
[[noreturn]] void ObjectOfWrongClass(const QString& member, std::size_t position, const QString& className);

// Converts one argument to the parameter type of the member.
template <typename P>
P FromVariant(const Variant& value, const QString& member, std::size_t position)
{
    try {
        if constexpr (std::is_same_v<P, Variant>) {
            return value;
        } else if constexpr (std::is_same_v<P, bool>) {
            return value.ToBool();
        } else if constexpr (std::is_integral_v<P>) {
            const std::int64_t number = value.ToInt();
            const bool tooSmall =
                number < 0 ? number < static_cast<std::int64_t>(std::numeric_limits<P>::min()) : false;
            const bool tooLarge = number > 0 && static_cast<std::uint64_t>(number) >
                                                    static_cast<std::uint64_t>(std::numeric_limits<P>::max());
            if (tooSmall || tooLarge)
                ArgumentFailed(member, position, QStringLiteral("%1 is out of range").arg(number));
            return static_cast<P>(number);
        } else if constexpr (std::is_floating_point_v<P>) {
            return static_cast<P>(value.ToDouble());
        } else if constexpr (std::is_same_v<P, QString>) {
            return value.ToString();
        } else if constexpr (std::is_same_v<P, TDateTime>) {
            return value.ToDate();
        } else if constexpr (std::is_same_v<P, QByteArray>) {
            return value.ToBytes();
        } else if constexpr (IsSharedPointer<P>::value) {
            using Element = typename IsSharedPointer<P>::Element;
            static_assert(std::is_base_of_v<DispatchObject, Element>, "an object parameter must be a DispatchObject");
            const auto object = value.ToObject();
            if (!object)
                return nullptr;
            auto typed = std::dynamic_pointer_cast<Element>(object);
            if (!typed)
                ObjectOfWrongClass(member, position, object->DispatchClassName());
            return typed;
        } else {
            static_assert(sizeof(P) == 0, "no conversion from Variant to this parameter type");
        }
    } catch (const EConvertError& error) {
        ArgumentFailed(member, position, error.Message());
    }
}

template <typename R>
Variant ToVariant(R&& result)
{
    using Plain = std::decay_t<R>;
    if constexpr (IsSharedPointer<Plain>::value)
        return Variant(std::static_pointer_cast<DispatchObject>(std::forward<R>(result)));
    else if constexpr (std::is_same_v<Plain, bool>)
        return Variant(result);
    else if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>)
        return Variant(static_cast<long long>(result));
    else if constexpr (std::is_floating_point_v<Plain>)
        return Variant(static_cast<double>(result));
    else
        return Variant(std::forward<R>(result));
}

// All arguments converted, left to right, before the member runs: a conversion error is never mistaken for an
// error of the member itself.
template <typename Tuple, std::size_t... I>
Tuple ConvertAll(const std::vector<Variant>& values, std::size_t offset, const QString& member,
                 std::index_sequence<I...>)
{
    return Tuple{FromVariant<std::tuple_element_t<I, Tuple>>(values[offset + I], member, offset + I + 1)...};
}

template <typename T, typename F>
Variant CallMember(DispatchObject& object, F function, const std::vector<Variant>& values, const QString& member)
{
    using Traits = MemberFunction<F>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>, "the member must belong to the class or a base");
    auto arguments =
        ConvertAll<typename Traits::Arguments>(values, 0, member, std::make_index_sequence<Traits::Arity>());
    auto& self = static_cast<typename Traits::Class&>(static_cast<T&>(object));
    if constexpr (std::is_void_v<typename Traits::Result>) {
        std::apply([&](auto&... a) { (self.*function)(a...); }, arguments);
        return Variant();
    } else {
        return std::apply([&](auto&... a) { return ToVariant((self.*function)(a...)); }, arguments);
    }
}

} // namespace dispatch_detail

// One line of a member table: Method("Add", &T::Add), Property("Count", &T::Count), Property("Items", &T::Item,
// &T::SetItem). A property's getter takes the indices; its setter the indices and then the value.
template <typename F>
struct MethodDeclaration {
    const char* name;
    F function;
};

template <typename G, typename S>
struct PropertyDeclaration {
    const char* name;
    G getter;
    S setter; // std::nullptr_t for a read-only property
};

template <typename F>
MethodDeclaration<F> Method(const char* name, F function)
{
    return {name, function};
}

template <typename G>
PropertyDeclaration<G, std::nullptr_t> Property(const char* name, G getter)
{
    return {name, getter, nullptr};
}

template <typename G, typename S>
PropertyDeclaration<G, S> Property(const char* name, G getter, S setter)
{
    static_assert(dispatch_detail::MemberFunction<S>::Arity == dispatch_detail::MemberFunction<G>::Arity + 1,
                  "a setter takes the getter's indices and then the value");
    return {name, getter, setter};
}

// A member of class T, made from a declaration; the member function may belong to a base class of T.
template <typename T>
struct Member {
    template <typename F>
    Member(MethodDeclaration<F> declaration)
    {
        using Traits = dispatch_detail::MemberFunction<F>;
        erased.name = QString::fromUtf8(declaration.name);
        erased.isMethod = true;
        erased.arity = Traits::Arity;
        erased.get = [function = declaration.function, name = erased.name](DispatchObject& object,
                                                                           const std::vector<Variant>& values) {
            return dispatch_detail::CallMember<T>(object, function, values, name);
        };
    }

    template <typename G, typename S>
    Member(PropertyDeclaration<G, S> declaration)
    {
        erased.name = QString::fromUtf8(declaration.name);
        erased.arity = dispatch_detail::MemberFunction<G>::Arity;
        erased.get = [getter = declaration.getter, name = erased.name](DispatchObject& object,
                                                                       const std::vector<Variant>& values) {
            return dispatch_detail::CallMember<T>(object, getter, values, name);
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            erased.put = [setter = declaration.setter, name = erased.name](DispatchObject& object,
                                                                           const std::vector<Variant>& values) {
                dispatch_detail::CallMember<T>(object, setter, values, name);
            };
        }
    }

    MemberTable::Slot erased;
};

// The compiled-in member table of class T:
//     static const Members<TVrnStrings> members{"TVrnStrings", {
//         Method("Add", &TVrnStrings::Add),
//         Property("Count", &TVrnStrings::Count),
//         Property("Items", &TVrnStrings::Item, &TVrnStrings::SetItem)}};
// A class that extends another passes the base's table after its name, and its own members replace those of the
// same name.
template <typename T>
class Members : public MemberTable {
public:
    Members(QString className, std::initializer_list<Member<T>> members)
        : MemberTable(std::move(className), Erase(members))
    {
    }
    Members(QString className, const MemberTable& base, std::initializer_list<Member<T>> members)
        : MemberTable(std::move(className), base, Erase(members))
    {
    }

private:
    static std::vector<MemberTable::Slot> Erase(std::initializer_list<Member<T>> members)
    {
        std::vector<MemberTable::Slot> erased;
        erased.reserve(members.size());
        for (const auto& member : members)
            erased.push_back(member.erased);
        return erased;
    }
};

} // namespace platform

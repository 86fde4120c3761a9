/*
 * Checks how objects are driven by member names and Variants, the way a script does it. Two small
 * classes publish their members in tables; Call, Get, Put and Invoke look a name up there, convert
 * the arguments to the member's C++ types, run it and wrap the result. Failures of the dispatch
 * itself carry a reason, while exceptions thrown by a member pass through untouched. The tests use
 * the C++ side of the same objects to confirm what a call by name has done.
 */
#include "platform/dispatch.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A small list object, as a script sees it.
class ListObject : public DispatchObject {
public:
    // Returns the position of the new item, so the first Add gives 0.
    int Add(const QString& text)
    {
        items.push_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    int Count() const { return static_cast<int>(items.size()); }
    // at checks the range, and a negative index turns into a huge one and fails too. The last test
    // relies on this exception reaching the caller unchanged.
    QString Item(int index) const { return items.at(static_cast<std::size_t>(index)); }
    void SetItem(int index, const QString& text) { items.at(static_cast<std::size_t>(index)) = text; }
    void Clear() { items.clear(); }
    double Sum(double a, double b) const { return a + b; }
    TDateTime AddDays(TDateTime date, int days) const { return date.AddDays(days); }
    void Fail() { throw EAbort(); }
    std::shared_ptr<ListObject> Copy() const
    {
        auto copy = std::make_shared<ListObject>();
        copy->items = items;
        return copy;
    }
    // An empty Variant arrives here as a null pointer, and -1 tells that apart from an empty list.
    int CountOf(std::shared_ptr<ListObject> other) const { return other ? other->Count() : -1; }

    // The table is a static built on the first call and shared by the instances of the class, so
    // it may hold member pointers but nothing that belongs to one object.
    const MemberTable& DispatchMembers() const override
    {
        static const Members<ListObject> members{"TVrnStrings",
                                                 {
                                                     Method("Add", &ListObject::Add),
                                                     Property("Count", &ListObject::Count),
                                                     Property("Items", &ListObject::Item, &ListObject::SetItem),
                                                     Method("Clear", &ListObject::Clear),
                                                     Method("Sum", &ListObject::Sum),
                                                     Method("AddDays", &ListObject::AddDays),
                                                     Method("Fail", &ListObject::Fail),
                                                     Method("Copy", &ListObject::Copy),
                                                     Method("CountOf", &ListObject::CountOf),
                                                 }};
        return members;
    }

    std::vector<QString> items;
};

// A derived class adds to its base's table and replaces one member.
class SortedListObject : public ListObject {
public:
    QString First() const { return items.empty() ? QString() : items.front(); }
    // Hides the base's Count, which is not virtual. The 100 therefore shows up through the derived
    // table or a SortedListObject, but not in CountOf, which counts through a ListObject pointer.
    int Count() const { return 100 + ListObject::Count(); }

    const MemberTable& DispatchMembers() const override
    {
        // The qualified call fetches the base's table directly; a virtual call would come back
        // into this function. The entries given here are added to it, and the one named Count
        // takes the place of the base's.
        static const Members<SortedListObject> members{
            "TVrnSortedStrings",
            ListObject::DispatchMembers(),
            {Property("First", &SortedListObject::First), Property("Count", &SortedListObject::Count)}};
        return members;
    }
};

// Runs the call and returns the reason of its dispatch error. Other exceptions are not caught. If
// nothing is thrown, the test is marked as failed, so the value returned at the end cannot hide
// the missing error.
EDispatchError::Reason FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EDispatchError& error) {
        EXPECT_FALSE(error.Message().isEmpty());
        return error.WhatFailed();
    }
    ADD_FAILURE() << "no error";
    return EDispatchError::Reason::UnknownMember;
}

} // namespace

TEST(Dispatch, CallsMethodsAndIndexedPropertiesByNameInAnyCase)
{
    ListObject list;
    EXPECT_EQ(list.Call("add", {"bir"}), Variant(0));
    EXPECT_EQ(list.Call("ADD", {"iki"}), Variant(1));
    EXPECT_EQ(list.Get("count"), Variant(2));
    EXPECT_EQ(list.Call("Count"), Variant(2)); // a property read as a call
    EXPECT_EQ(list.Get("Items", {1}), Variant("iki"));
    list.Put("items", {Variant("0")}, "sıfır"); // a quoted index converts
    EXPECT_EQ(list.items.front(), "sıfır");
    EXPECT_EQ(list.Get("Clear"), Variant()); // a method read as a property runs
    EXPECT_EQ(list.Count(), 0);

    // The arguments are converted to the declared types: the integer 1 and the text 2.5 both
    // become doubles and add up to 3.5.
    EXPECT_EQ(list.Call("Sum", {1, "2.5"}), Variant(3.5));
    EXPECT_EQ(list.Call("AddDays", {TDateTime::FromDate(2026, 12, 31), 1}), Variant(TDateTime::FromDate(2027, 1, 1)));
    EXPECT_EQ(list.DispatchClassName(), "TVrnStrings");
}

TEST(Dispatch, PassesAndReturnsObjects)
{
    auto list = std::make_shared<ListObject>();
    list->Add("a");
    const Variant copy = list->Call("Copy");
    ASSERT_EQ(copy.Type(), VariantType::Object);
    EXPECT_EQ(copy.ToObject()->Get("Count"), Variant(1));
    EXPECT_EQ(list->Call("CountOf", {copy}), Variant(1));
    EXPECT_EQ(list->Call("CountOf", {Variant()}), Variant(-1));

    const auto sorted = std::make_shared<SortedListObject>();
    // A derived object held by a base pointer is still accepted where a ListObject is wanted. It
    // counts 0 and not 100, because CountOf uses the base's Count.
    EXPECT_EQ(list->Call("CountOf", {Variant(std::static_pointer_cast<DispatchObject>(sorted))}), Variant(0));
    // A text is no object, so it is refused instead of being passed as null.
    EXPECT_EQ(FailureOf([&] { list->Call("CountOf", {"a"}); }), EDispatchError::Reason::ArgumentType);
}

TEST(Dispatch, ADerivedTableHoldsItsBasesMembers)
{
    SortedListObject list;
    list.Call("Add", {"x"});
    EXPECT_EQ(list.Get("first"), Variant("x"));
    EXPECT_EQ(list.Get("Count"), Variant(101));
    // Nine members from the base plus First; Count is replaced and not listed twice.
    EXPECT_EQ(list.DispatchMembers().Names().size(), 10);
}

TEST(Dispatch, RefusesCallsThatCannotBeMade)
{
    ListObject list;
    list.Add("a");
    // Each call fails before the member runs. The put on Items has its index but no value, and
    // 5,000,000,000 does not fit an int, whose largest value is 2,147,483,647. Count has no setter
    // and Clear is a method, so both are reported as read-only.
    const struct {
        const char* what;
        std::function<void()> call;
        EDispatchError::Reason reason;
    } cases[] = {
        {"unknown member", [&] { list.Call("Remove", {0}); }, EDispatchError::Reason::UnknownMember},
        {"too few", [&] { list.Call("Add"); }, EDispatchError::Reason::ArgumentCount},
        {"too many",
         [&] {
             list.Get("Items", {0, 1});
         },
         EDispatchError::Reason::ArgumentCount},
        {"put without value", [&] { list.Invoke("Items", InvokeKind::Put, {0}); },
         EDispatchError::Reason::ArgumentCount},
        {"not a number", [&] { list.Get("Items", {"abc"}); }, EDispatchError::Reason::ArgumentType},
        {"out of range", [&] { list.Get("Items", {5'000'000'000LL}); }, EDispatchError::Reason::ArgumentType},
        {"object as text", [&] { list.Call("Add", {Variant(list.Copy())}); }, EDispatchError::Reason::ArgumentType},
        {"read-only", [&] { list.Put("Count", 3); }, EDispatchError::Reason::ReadOnly},
        {"method put", [&] { list.Put("Clear", 1); }, EDispatchError::Reason::ReadOnly},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.call), c.reason) << c.what;
    // Still the one item added at the start: none of the refused calls reached Add or Clear.
    EXPECT_EQ(list.Count(), 1);

    // What the member raises is the member's own: the silent abort stays silent.
    EXPECT_THROW(list.Call("Fail"), EAbort);
    // Index 7 converts well, so the dispatcher lets it pass and the vector raises the error.
    EXPECT_THROW(list.Get("Items", {7}), std::out_of_range);
}

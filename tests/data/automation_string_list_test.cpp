// The automation string list: its own list or a wrapped one, early-bound with status codes and late-bound.
#include "core/type_library.h"
#include "data/automation_string_list.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

using data::AutomationException;
using data::AutomationOk;
using data::TVrnStrings;

TEST(AutomationStringList, WrapsAListThatStaysWithItsOwner)
{
    platform::TStringList sql{QStringLiteral("SELECT *"), QStringLiteral("FROM STOK")};
    {
        // With false the wrapper leaves the list to its owner: sql outlives the block and is read
        // after it.
        auto wrapper = std::make_shared<TVrnStrings>(&sql, false);
        // Indices start at 0, so this replaces the second line. Both getters below must then give
        // the new text.
        EXPECT_EQ(wrapper->Set_Strings(1, QStringLiteral("FROM CARI")), AutomationOk);
        QString items;
        QString strings;
        EXPECT_EQ(wrapper->Get_Items(1, items), AutomationOk);
        EXPECT_EQ(wrapper->Get_Strings(1, strings), AutomationOk);
        EXPECT_EQ(items, QStringLiteral("FROM CARI"));
        EXPECT_EQ(strings, items);
        wrapper->Call(QStringLiteral("Add"), {platform::Variant(QStringLiteral("WHERE 1=1"))});
        // Two lines and the added one make three, and the added one has index 2.
        EXPECT_EQ(wrapper->Get(QStringLiteral("Count")).ToInt(), 3);
        EXPECT_EQ(wrapper->Get(QStringLiteral("Items"), {platform::Variant(2)}).ToString(),
                  QStringLiteral("WHERE 1=1"));
    }
    // The wrapper is gone, the query's lines are changed and still there.
    EXPECT_EQ(sql.ToQStringList(),
              QStringList({QStringLiteral("SELECT *"), QStringLiteral("FROM CARI"), QStringLiteral("WHERE 1=1")}));
}

TEST(AutomationStringList, KeepsObjectsWithTheirLinesAndTheText)
{
    TVrnStrings own;
    ASSERT_NE(own.DispatchInterface(), nullptr);
    EXPECT_EQ(own.DispatchInterface()->name, QStringLiteral("IVrnStrings"));
    // The text is split at its line breaks into three lines, indices 0 to 2.
    own.Put(QStringLiteral("Text"), platform::Variant(QStringLiteral("a\r\nb\r\nc")));
    EXPECT_EQ(own.Set_Objects(2, platform::Variant(42)), AutomationOk);
    EXPECT_EQ(own.Delete(0), AutomationOk);
    platform::Variant object;
    EXPECT_EQ(own.Get_Objects(1, object), AutomationOk);
    EXPECT_EQ(object.ToInt(), 42);
    own.Put(QStringLiteral("Objects"), {platform::Variant(0)}, platform::Variant(7));
    EXPECT_EQ(own.Get(QStringLiteral("Objects"), {platform::Variant(0)}).ToInt(), 7);
    QString text;
    EXPECT_EQ(own.Get_Text(text), AutomationOk);
    // Reading closes every line with a line break, the last one too, although the text put in had
    // none after "c".
    EXPECT_EQ(text, QStringLiteral("b\r\nc\r\n"));
    EXPECT_EQ(own.Clear(), AutomationOk);
    // Starts at -1, so that a 0 can only come from the call.
    std::int32_t count = -1;
    EXPECT_EQ(own.Get_Count(count), AutomationOk);
    EXPECT_EQ(count, 0);
}

TEST(AutomationStringList, AnIndexOutsideTheListFailsWithItsMessageAndEmptyResults)
{
    TVrnStrings own;
    own.Add(QStringLiteral("tek"));
    // Filled beforehand, so that an empty value shows that the failing call cleared it. The object
    // below starts at 5 for the same reason.
    QString value = QStringLiteral("eski");
    EXPECT_EQ(own.Get_Items(1, value), AutomationException);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(own.LastError().isEmpty());
    platform::Variant object(5);
    EXPECT_EQ(own.Get_Objects(-1, object), AutomationException);
    EXPECT_TRUE(object.IsNull());
    // The list has one line, so index 1 is already just past its end. All three calls run before
    // the loop checks their statuses.
    for (const auto status :
         {own.Delete(3), own.Set_Strings(1, QStringLiteral("x")), own.Set_Objects(1, platform::Variant(1))})
        EXPECT_EQ(status, AutomationException);
    // Late-bound, the failure is raised again with the same message.
    try {
        own.Get(QStringLiteral("Strings"), {platform::Variant(9)});
        FAIL() << "no exception";
    } catch (const platform::Exception& error) {
        // LastError now holds the message of the late-bound failure, the latest one.
        EXPECT_EQ(error.Message(), own.LastError());
    }
    // None of the failed calls changed the list.
    EXPECT_EQ(own.List().Count(), 1);
}

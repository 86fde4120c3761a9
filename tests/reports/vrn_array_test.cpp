// Keyed typed arrays: defaults, keys, type checks, capacities and blocks.
#include "reports/vrn_array.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;
using reports::TVrnArray;

TEST(VrnArray, AnswersDefaultsAndAddressesByKeyText)
{
    TVrnArray data;
    data.AddArray(1, false);
    data.AddArray(2, 0.0);
    // Key 7 was never written, so the read answers with the initial value given to AddArray rather
    // than failing.
    EXPECT_EQ(data.GetVal1(1, 7), Variant(false));
    data.SetVal1(1, 3, true);
    // A number and its text form reach the same cell: the value stored under 3 is found under "3".
    EXPECT_EQ(data.GetVal1(1, QStringLiteral("3")), Variant(true));
    data.SetVal2(2, 1, 2, 5.5);
    // Each key part ends with its own separator, so the pair 1, 2 and the single key 12 stay
    // apart. Joined without separators, both would read as "12" and this would return 5.5.
    EXPECT_EQ(data.GetVal1(2, 12), Variant(0.0));
    EXPECT_EQ(data.GetVal2(2, 1, 2), Variant(5.5));
    // The literal is split because a hex escape takes every hex digit that follows it: "\x1bA"
    // would be read as one escape, not as the separator and then the letter A.
    EXPECT_EQ(TVrnArray::GetIndexKey({5, "A"}), QStringLiteral("5\x1b"
                                                               "A\x1b"));
}

TEST(VrnArray, RefusesWrongKindsMissingArraysAndCutsTexts)
{
    TVrnArray data;
    data.AddArray(10, QString(), 5);
    // Gives the text of the exception, or an empty string when nothing was thrown, so a call that
    // wrongly succeeds fails the comparison too.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { data.SetVal1(10, 0, 1.5); }), "OleVariant value must be identical with initial");
    // The refused write left nothing behind.
    EXPECT_EQ(data.GetVal1(10, 0), Variant(QString()));
    data.SetDataTypeControl(10, false);
    data.SetVal1(10, 0, 1.5);
    data.SetDataTypeControl(10, true);
    // The limit of 5 counts characters, not UTF-8 bytes: seven letters are cut to ŞEKER, although
    // Ş alone takes two bytes in UTF-8.
    data.SetVal1(10, 1, QStringLiteral("ŞEKERLİ"));
    EXPECT_EQ(data.GetVal1(10, 1), Variant(QStringLiteral("ŞEKER")));
    EXPECT_EQ(message([&] { data.GetVal1(99, 0); }), "No array found");
    EXPECT_EQ(message([&] { data.AddArray(10, 0); }), "This array id already added");
    EXPECT_EQ(message([&] { data.AddArray(11, QString()); }), "String size must be set for string data type");
}

TEST(VrnArray, WritesAndReadsBlocks)
{
    TVrnArray data;
    data.AddArray(1, 255);
    data.SetVal1(1, 0, 255);
    QByteArray block;
    ASSERT_TRUE(data.GetArrayData(1, block));
    // The explicit length keeps the three zero bytes, which would otherwise end the string.
    EXPECT_EQ(block, QByteArray("\x01\0\0\0", 4)); // the count alone: the value equals the initial one

    data.SetVal1(1, 1, 7);
    data.SetVal2(1, 2, "x", 9);
    data.AddArray(2, QString(), 20);
    data.SetVal1(2, 4, QStringLiteral("Gün"));
    QByteArray numbers, texts;
    data.GetArrayData(1, numbers);
    data.GetArrayData(2, texts);
    TVrnArray copy;
    copy.AddArray(1, 255);
    copy.AddArray(2, QString(), 20);
    copy.SetArrayData(1, numbers);
    copy.SetArrayData(2, texts);
    EXPECT_EQ(copy.GetVal1(1, 1), Variant(7));
    EXPECT_EQ(copy.GetVal2(1, 2, "x"), Variant(9));
    // Key 0 held the initial value, so the copy answers it from its own default of 255.
    EXPECT_EQ(copy.GetVal1(1, 0), Variant(255));
    EXPECT_EQ(copy.GetVal1(2, 4), Variant(QStringLiteral("Gün")));

    // Eight UTF-16 characters make 16 bytes, placed in front of a block that loaded correctly
    // above.
    QByteArray marked(reinterpret_cast<const char*>(u"VER5.0.2"), 16);
    marked += numbers;
    copy.SetArrayData(1, marked);
    // Behind this mark the same numbers do not bring back 7, and the 7 loaded earlier is gone too:
    // key 1 is back at the initial value.
    EXPECT_EQ(copy.GetVal1(1, 1), Variant(255));
}

} // namespace

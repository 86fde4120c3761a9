/*
 * Pins down how Variant converts between its types and what it refuses. A table of values is read
 * as bool, integer, double and text, a list of calls must throw EConvertError, and a small
 * DispatchObject shows how objects are held and compared.
 */
#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using namespace platform;

TEST(Variant, ConvertsAsFieldsAreRead)
{
    const TDateTime newYear = TDateTime::FromDate(2027, 1, 1);
    // Halves round away from zero: 2.5 reads as 3 and -2.5 as -3. A Decimal keeps its written
    // scale in text, and " 42 " is trimmed for numbers but not for text. A date reads as its day
    // count, 46388 for 2027-01-01.
    const struct {
        Variant value;
        bool asBool;
        std::int64_t asInt;
        double asDouble;
        QString asText;
    } cases[] = {
        {Variant(), false, 0, 0, ""},
        {Variant(true), true, 1, 1, "True"},
        {Variant(-7), true, -7, -7, "-7"},
        {Variant(2.5), true, 3, 2.5, "2.5"},
        {Variant(-2.5), true, -3, -2.5, "-2.5"},
        {Variant(Decimal{"-12.50"}), true, -13, -12.5, "-12.50"},
        {Variant(" 42 "), true, 42, 42, " 42 "},
        {Variant(""), false, 0, 0, ""},
        {Variant(newYear), true, 46388, 46388, "2027-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToBool(), c.asBool) << c.asText.toStdString();
        EXPECT_EQ(c.value.ToInt(), c.asInt) << c.asText.toStdString();
        EXPECT_EQ(c.value.ToDouble(), c.asDouble) << c.asText.toStdString();
        EXPECT_EQ(c.value.ToString(), c.asText);
    }
    EXPECT_EQ(Variant("2026-12-31 10:30:00").ToDate(), TDateTime::FromDateTime(2026, 12, 31, 10, 30, 0));
    EXPECT_TRUE(Variant().ToDate().IsEmpty());
    EXPECT_TRUE(Variant("").ToDate().IsEmpty());
}

TEST(Variant, RefusesWhatDoesNotConvert)
{
    // Text must be a whole number for ToInt: "1.5" is refused, although the double 2.5 is rounded.
    // 1e30 is beyond 64 bits, and February has no 31st.
    const std::function<void()> failing[] = {
        [] { Variant("abc").ToInt(); },         [] { Variant("1.5").ToInt(); },
        [] { Variant("abc").ToDouble(); },      [] { Variant("abc").ToBool(); },
        [] { Variant("31.02.2026").ToDate(); }, [] { Variant(QByteArray("x")).ToDouble(); },
        [] { Variant(1e30).ToInt(); },          [] { Variant(5).ToObject(); },
    };
    for (const auto& call : failing)
        EXPECT_THROW(call(), EConvertError);
}

namespace {

class Empty : public DispatchObject {
public:
    const MemberTable& DispatchMembers() const override
    {
        // Static because the table is returned by reference and has to outlive the call.
        static const Members<Empty> members{"Empty", {}};
        return members;
    }
};

} // namespace

TEST(Variant, HoldsAnObject)
{
    const auto object = std::make_shared<Empty>();
    const Variant value(std::static_pointer_cast<DispatchObject>(object));
    EXPECT_EQ(value.Type(), VariantType::Object);
    EXPECT_EQ(value.ToObject(), object);
    EXPECT_EQ(value, Variant(value.ToObject()));
    EXPECT_FALSE(value.IsNumeric());
    EXPECT_THROW(value.ToString(), EConvertError);
    EXPECT_THROW(value.ToInt(), EConvertError);
    // A null pointer makes a Null variant, not an Object one, and a Null variant reads back as a
    // null object.
    EXPECT_TRUE(Variant(std::shared_ptr<DispatchObject>()).IsNull());
    EXPECT_EQ(Variant().ToObject(), nullptr);
}

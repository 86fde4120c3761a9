// The graphics objects of scripts, called late-bound: colour texts, flood fills of both styles, one brush per
// canvas, handles that reach only what was handed out, copies between canvases, and a canvas whose control is gone.
#include "scripting/graphics_objects.h"

#include "forms/paint_box.h"
#include "scripting/wrapper_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;

constexpr std::int32_t White = 0xFFFFFF;
constexpr std::int32_t Black = 0x000000;
// Colours keep red in the lowest byte and blue in the highest, the reverse of web notation, so
// "#FF0000" must read as 0x0000FF.
constexpr std::int32_t Red = 0x0000FF;
constexpr std::int32_t Blue = 0xFF0000;

// A script object of another kind that names its rectangle by a native number it was given.
class ForeignRect : public platform::DispatchObject {
public:
    explicit ForeignRect(std::int32_t number) : number_(number) {}
    // Offers the member name by which a canvas asks a rectangle for its number, so this object can
    // pass for one in a late-bound call.
    std::int32_t NativeRect() const { return number_; }
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<ForeignRect> members{"ForeignRect",
                                                            {platform::Method("NativeRect", &ForeignRect::NativeRect)}};
        return members;
    }

private:
    std::int32_t number_;
};

class GraphicsObjects : public testing::Test {
protected:
    // With 60 by 40 pixels the last one is (59, 39), which the surface fill test relies on.
    void SetUp() override { box->resize(60, 40); }
    // Declared first and so destroyed last, after the paint box and the utility object.
    scripting_test::ProxyClasses proxies;

    // The wrapper refers to the canvas of the box and does not keep the box alive.
    std::shared_ptr<platform::DispatchObject> Canvas() { return scripting::ComponentDispatch(&box->Canvas()); }
    static Variant Rect(int left, int top, int right, int bottom)
    {
        // Filled through named properties, as a script would do it. The cast to the base class
        // gives the variant the object type it carries.
        auto rect = std::make_shared<scripting::TVrnRect>();
        rect->Put("Left", left);
        rect->Put("Top", top);
        rect->Put("Right", right);
        rect->Put("Bottom", bottom);
        return Variant(std::static_pointer_cast<platform::DispatchObject>(rect));
    }

    // Held by pointer so that a test can destroy the control while script objects still refer to
    // it.
    std::unique_ptr<forms::TPaintBox> box = std::make_unique<forms::TPaintBox>();
    scripting::TVrnGraphUtil util;
};

TEST_F(GraphicsObjects, ReadsColourTextsAndNames)
{
    // The leading "#" is optional and the case of the digits does not matter. A colour of -1 marks
    // a text to be refused: too short, too long, or with a letter that is no hexadecimal digit.
    const struct {
        const char* text;
        std::int32_t color;
    } texts[] = {{"#FF0000", Red}, {"00FF00", 0x00FF00}, {"#0000ff", Blue},
                 {"#FFFF", -1},    {"FF00001", -1},      {"#GG0000", -1}};
    for (const auto& [text, color] : texts) {
        if (color < 0)
            EXPECT_EQ(scripting_test::FailureOf([&] { util.Call("WebTextToColor", {QString::fromLatin1(text)}); }),
                      scripting::InvalidColorText)
                << text;
        else
            EXPECT_EQ(util.Call("WebTextToColor", {QString::fromLatin1(text)}).ToInt(), color) << text;
    }
    EXPECT_EQ(util.Call("WebNameToColor", {QStringLiteral("Red")}).ToInt(), Red);
    EXPECT_EQ(scripting_test::FailureOf([&] { util.Call("WebNameToColor", {QStringLiteral("Kırmızı")}); }),
              scripting::InvalidColorText);
    EXPECT_EQ(util.Call("ColorToWebName", {Red}).ToString(), QStringLiteral("red"));
    // The colour is a grey with equal parts, so comparing the lowest byte is enough. Only the
    // direction of the change is checked, not its amount.
    EXPECT_GT(util.Call("HighlightColor", {0x404040, 40}).ToInt() & 0xFF, 0x40);
    EXPECT_LT(util.Call("ShadowColor", {0x404040, 40}).ToInt() & 0xFF, 0x40);

    const auto rect = util.Call("NewRect").ToObject();
    rect->Put("Left", 10);
    EXPECT_EQ(rect->Get("Left").ToInt(), 10);
    // A side that was not set reads as zero.
    EXPECT_EQ(rect->Get("Right").ToInt(), 0);
}

TEST_F(GraphicsObjects, FloodFillsUpToABorderAndOverASurface)
{
    const auto canvas = Canvas();
    ASSERT_TRUE(canvas);
    const auto brush = canvas->Get("Brush").ToObject();
    EXPECT_EQ(brush, canvas->Get("Brush").ToObject()) << "one brush object per canvas";
    canvas->Get("Pen").ToObject()->Put("Color", Black);
    brush->Put("Style", 1); // clear: the rectangle is only its border
    canvas->Call("Rectangle", {10, 10, 30, 30});
    brush->Put("Style", 0);
    brush->Put("Color", Red);
    // The third argument is the colour that stops the fill. Starting at the centre, it recolours
    // everything up to the black outline.
    canvas->Call("FloodFill", {20, 20, Black, static_cast<int>(forms::TFillStyle::fsBorder)});
    const auto pixel = [&](int x, int y) { return canvas->Get("Pixels", {x, y}).ToInt(); };
    EXPECT_EQ(pixel(20, 20), Red);
    // The corner just inside the outline, so the fill has reached the edge and not only the area
    // around its start.
    EXPECT_EQ(pixel(11, 11), Red);
    EXPECT_EQ(pixel(10, 20), Black) << "the border stays";
    EXPECT_EQ(pixel(5, 5), White) << "the fill stops at the border";
    EXPECT_EQ(pixel(35, 20), White);

    brush->Put("Color", Blue);
    // Here the colour names what may be replaced: the fill spreads through connected white pixels
    // and stops at anything else.
    canvas->Call("FloodFill", {2, 2, White, static_cast<int>(forms::TFillStyle::fsSurface)});
    EXPECT_EQ(pixel(2, 2), Blue);
    // The opposite corner of the box, reached by going around the rectangle.
    EXPECT_EQ(pixel(59, 39), Blue);
    EXPECT_EQ(pixel(20, 20), Red) << "the surface fill keeps to the white area";
    EXPECT_EQ(pixel(10, 20), Black);

    const testing_support::TempFolder folder;
    EXPECT_TRUE(box->grab().save(folder.File("fill.png")));
}

TEST_F(GraphicsObjects, HandlesReachOnlyWhatWasHandedOut)
{
    forms::TPaintBox other;
    other.resize(20, 20);
    const auto canvas = Canvas();
    const auto otherCanvas = scripting::ComponentDispatch(&other.Canvas());
    const auto pen = canvas->Get("Pen").ToObject();
    const auto otherPen = otherCanvas->Get("Pen").ToObject();
    otherPen->Put("Color", Red);
    otherPen->Put("Width", 3);
    // Assigning the handle takes over the other pen's colour and width, both set beforehand.
    pen->Put("Handle", otherPen->Get("Handle"));
    EXPECT_EQ(pen->Get("Color").ToInt(), Red);
    EXPECT_EQ(pen->Get("Width").ToInt(), 3);
    // This number was not obtained from any object, so it must be refused instead of being used as
    // a handle.
    EXPECT_FALSE(scripting_test::FailureOf([&] { pen->Put("Handle", 12345); }).isEmpty());
    EXPECT_FALSE(scripting_test::FailureOf([&] { pen->Put("Handle", canvas->Get("Handle")); }).isEmpty())
        << "a canvas is no pen";
    // The kind is checked in both directions: each handle is genuine but belongs to the wrong sort
    // of object.
    EXPECT_FALSE(scripting_test::FailureOf([&] { canvas->Put("Handle", pen->Get("Handle")); }).isEmpty());

    // A copy from the other canvas, and drawing on its device context.
    otherCanvas->Get("Brush").ToObject()->Put("Color", Blue);
    otherCanvas->Call("FillRect", {Rect(0, 0, 20, 20)});
    canvas->Call("CopyRect", {Rect(0, 0, 5, 5), Variant(otherCanvas), Rect(0, 0, 5, 5)});
    // The right and bottom sides are exclusive: a rectangle from 0 to 5 copies pixels 0 to 4, so
    // (4, 4) is blue and (5, 5) stays white.
    EXPECT_EQ(canvas->Get("Pixels", {4, 4}).ToInt(), Blue);
    EXPECT_EQ(canvas->Get("Pixels", {5, 5}).ToInt(), White);
    // From here on this canvas draws on the surface of the other box, which is why the next check
    // reads the pixel there directly.
    canvas->Put("Handle", otherCanvas->Get("Handle"));
    canvas->Call("Pixels", {1, 1});
    canvas->Put("Pixels", {1, 1}, Red);
    EXPECT_EQ(other.Canvas().GetPixel(1, 1), Red);
    EXPECT_EQ(scripting_test::FailureOf([&] { canvas->Call("FillRect", {Variant(pen)}); }).isEmpty(), false)
        << "a pen is no rectangle";

    // A rectangle named by number: a rectangle's own number draws, a control's object number is refused.
    const auto rect = Rect(0, 0, 3, 3).ToObject();
    canvas->Get("Brush").ToObject()->Put("Color", Red);
    canvas->Call("FillRect", {Variant(std::static_pointer_cast<platform::DispatchObject>(
                                 std::make_shared<ForeignRect>(rect->Call("NativeRect").ToInt())))});
    EXPECT_EQ(canvas->Get("Pixels", {2, 2}).ToInt(), Red);
    QWidget control;
    const auto controlNumber = scripting::ComponentDispatch(&control)->Call("GetObject").ToInt();
    const auto forged =
        std::static_pointer_cast<platform::DispatchObject>(std::make_shared<ForeignRect>(controlNumber));
    // The number belongs to a living object, so its existence is not enough; the type has to match
    // too.
    EXPECT_EQ(scripting_test::FailureOf([&] { canvas->Call("FillRect", {Variant(forged)}); }),
              QStringLiteral("Invalid class typecast"));
}

TEST_F(GraphicsObjects, FailsOnceTheControlIsGone)
{
    const auto canvas = Canvas();
    const auto brush = canvas->Get("Brush").ToObject();
    const auto font = canvas->Get("Font").ToObject();
    font->Put("Bold", true);
    EXPECT_TRUE(box->Canvas().Font.bold()) << "the font writes back to the canvas";
    // Measured directly on the canvas at the old size, then compared with the width a script gets
    // after the change.
    const int narrow = box->Canvas().TextWidth(QStringLiteral("Toplam"));
    font->Put("Size", 30);
    EXPECT_GT(canvas->Call("TextWidth", {QStringLiteral("Toplam")}).ToInt(), narrow);
    // Destroys the control and its canvas while the three script objects are still held. Each must
    // notice this and fail with the fixed text, whether reached by a method call, a property write
    // or a property read.
    box.reset();
    EXPECT_EQ(scripting_test::FailureOf([&] { canvas->Call("LineTo", {5, 5}); }), scripting::ObjectGoneText);
    EXPECT_EQ(scripting_test::FailureOf([&] { brush->Put("Color", Red); }), scripting::ObjectGoneText);
    EXPECT_EQ(scripting_test::FailureOf([&] { font->Get("Bold"); }), scripting::ObjectGoneText);
}

} // namespace

/*
 * Wraps a drawing canvas with its brush and pen, along with rectangles, points and colour helpers,
 * as objects that a script can drive. The canvas, brush and pen wrappers keep a live reference and
 * resolve it through Live whenever a member needs the drawing object, so a script that outlasts
 * the window gets an exception. Rectangles and points hold plain numbers of their own. Rectangles
 * and canvases passed as arguments are turned back by NativeOf, either directly or through the
 * number a foreign object gives. The Handle properties use separate kinds of number for brushes,
 * pens and device contexts.
 */
#include "scripting/graphics_objects.h"

#include "core/type_library.h"
#include "forms/component_wrappers.h"
#include "forms/paint_box.h"
#include "scripting/font_object.h"
#include "scripting/live_wrappers.h"

#include <QColor>
#include <QWidget>

namespace scripting {

namespace {

// T::Members is passed as a function, so a class registered here needs a static Members that
// returns its table.
template <class T>
void RegisterGraphInterface(const char* name, const QString& guid)
{
    core::RegisterDispatchInterface(GraphTypeLibrary,
                                    core::DispatchInterfaceOf<T>(QLatin1String(name), guid, &T::Members));
}

// Runs during static setup for its side effect. The library comes first, since each interface is
// registered under its name.
[[maybe_unused]] const bool interfacesRegistered = [] {
    core::RegisterTypeLibrary(GraphTypeLibrary, GraphLibraryGuid, 5, 0);
    RegisterGraphInterface<TVrnBrush>("IBrush", IBrushGuid);
    RegisterGraphInterface<TVrnPen>("IPen", IPenGuid);
    RegisterGraphInterface<TVrnRect>("IRect", IRectGuid);
    RegisterGraphInterface<TVrnPoint>("IPoint", IPointGuid);
    RegisterGraphInterface<TVrnCanvas>("ICanvas", ICanvasGuid);
    RegisterGraphInterface<TVrnGraphUtil>("IGraphUtil", IGraphUtilGuid);
    return true;
}();

// The cast gives null when the object is not a Live, and the wrapper is made all the same. A
// wrapper's constructor therefore has to accept null; the class is not reported at this point.
template <class Wrapper, class Live>
forms::WrapperFactory GraphFactory()
{
    return [](QObject& object) -> std::shared_ptr<platform::DispatchObject> {
        return std::make_shared<Wrapper>(qobject_cast<Live*>(&object));
    };
}

// Ties each proxy class to the factory that wraps its drawing object, again during static setup.
// The wrapper and the live class in each pair must belong together, because the factory casts to
// the second and passes the result to the first.
[[maybe_unused]] const bool proxiesDeclared = [] {
    DeclareProxyClass(13, QStringLiteral("VrnPTCanvas"), GraphFactory<TVrnCanvas, forms::TCanvas>());
    DeclareProxyClass(14, QStringLiteral("VrnPTBrush"), GraphFactory<TVrnBrush, forms::TBrush>());
    DeclareProxyClass(15, QStringLiteral("VrnPTPen"), GraphFactory<TVrnPen, forms::TPen>());
    return true;
}();

// The number of a script object as a native object: the same for as long as the object lives.
std::int32_t NativeNumber(platform::DispatchObject& object)
{
    // shared_from_this needs an object already owned by a shared_ptr, as those made with
    // make_shared are; it must not be reached from a constructor.
    return platform::ui::HandleOf(platform::ui::THandleKind::ScriptObject,
                                  platform::ui::TLiveRef::Weak(object.shared_from_this()));
}

// The object of a native number that a foreign object gave, of the class wanted.
template <class T>
T* NativeOf(const std::shared_ptr<platform::DispatchObject>& object, const char* member)
{
    // Tested first because both ways below use the object; a missing argument thus gives its own
    // message rather than a cast error.
    if (!object)
        throw platform::Exception(QStringLiteral("An object is required"));
    // The usual case: the argument is one of this module's own objects, so no call by name and no
    // number is needed. The pointer returned does not own anything, so the caller must keep the
    // argument alive while using it.
    if (auto* own = dynamic_cast<T*>(object.get()))
        return own;
    // A foreign object is asked by member name, for example "NativeRect", for the number that
    // NativeNumber handed out. A number that leads to no object gives null, which the dynamic_cast
    // passes on, so it ends in the same typecast error as an object of another class.
    const auto number = static_cast<std::int32_t>(object->Call(QLatin1String(member)).ToInt());
    auto* base =
        platform::ui::ObjectOfHandle<platform::DispatchObject>(platform::ui::THandleKind::ScriptObject, number);
    auto* found = dynamic_cast<T*>(base);
    if (!found)
        InvalidClassTypecast();
    return found;
}

// Turns a kept reference into the drawing object or throws, with one error for an object that is
// gone and another for one of the wrong class. The result is good for the current call only and
// should not be stored, since the object may be destroyed between two script calls.
template <class T>
T& Live(const platform::ui::TLiveRef& ref)
{
    // This cast is unchecked, so the reference must have been made from a QObject; only after it
    // can qobject_cast test the actual class.
    auto* object = static_cast<QObject*>(ref.Get());
    if (!object)
        ObjectNoLongerExists();
    auto* typed = qobject_cast<T*>(object);
    if (!typed)
        InvalidClassTypecast();
    return *typed;
}

// A handle written to a drawing object: only a number handed out for one of that kind.
template <class T>
T& HandedOut(platform::ui::THandleKind kind, std::int32_t number)
{
    auto* object = platform::ui::ObjectOfHandle<QObject>(kind, number);
    // An unknown number and an object of another class both end as null here and share one message
    // that quotes the number.
    auto* typed = object ? qobject_cast<T*>(object) : nullptr;
    if (!typed)
        throw platform::Exception(QStringLiteral("Invalid handle (%1)").arg(number));
    return *typed;
}

// Lightness, hue and saturation on the scale of 0 to 240.
constexpr int LightnessScale = 240;

// Only the lightness is moved; hue and saturation are passed through as QColor gives them. A
// lightness of 128 becomes 128 * 240 / 255 = 120; a change of 40 makes it 160, which goes back as
// 160 * 255 / 240 = 170.
std::int32_t WithLightness(std::int32_t color, int change)
{
    const QColor colour = forms::ColorOfBgr(color).toHsl();
    const int lightness = colour.lightness() * LightnessScale / 255;
    // Clamping keeps the result a valid colour: from 120, a change of 150 stops at 240, which is
    // lightness 255 or white, and a change of -150 stops at 0, black.
    const int changed = std::clamp(lightness + change, 0, LightnessScale);
    return forms::BgrOfColor(
        QColor::fromHsl(colour.hslHue(), colour.hslSaturation(), changed * 255 / LightnessScale).toRgb());
}

// Accepts 0 to last, both included. Callers pass the last value of an enumeration and cast the
// result, so the enumeration has to run from 0 without gaps, and a value added at its end needs a
// new limit at the call.
std::int32_t CheckedStyle(std::int32_t value, int last)
{
    if (value < 0 || value > last)
        throw platform::Exception(QStringLiteral("Invalid property value (%1)").arg(value));
    return value;
}

} // namespace

// The string must match the method name in the member table of TVrnRect, because a foreign object
// is called by that name.
QRect RectOf(const std::shared_ptr<platform::DispatchObject>& object)
{
    return NativeOf<TVrnRect>(object, "NativeRect")->Rect();
}

// Checks twice: NativeOf finds the wrapper, then Canvas() makes sure that the drawing canvas
// behind it still exists.
forms::TCanvas& CanvasOf(const std::shared_ptr<platform::DispatchObject>& object)
{
    return NativeOf<TVrnCanvas>(object, "NativeCanvas")->Canvas();
}

// --- Brush -------------------------------------------------------------------------------------------------

TVrnBrush::TVrnBrush(forms::TBrush* ABrush)
    : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, IBrushGuid), FBrush(ABrush)
{
}

forms::TBrush& TVrnBrush::Brush() const
{
    return Live<forms::TBrush>(FBrush);
}

std::int32_t TVrnBrush::Get_Color()
{
    return Brush().Color;
}

void TVrnBrush::Set_Color(std::int32_t Value)
{
    Brush().Color = Value;
}

std::int32_t TVrnBrush::Get_Style()
{
    return static_cast<std::int32_t>(Brush().Style);
}

void TVrnBrush::Set_Style(std::int32_t Value)
{
    // A value past bsDiagCross throws before anything is stored, so the brush keeps its former
    // style.
    Brush().Style =
        static_cast<forms::TBrushStyle>(CheckedStyle(Value, static_cast<int>(forms::TBrushStyle::bsDiagCross)));
}

std::int32_t TVrnBrush::Get_Handle()
{
    // The number stands for the drawing brush, not for this wrapper, and is of the kind that
    // Set_Handle accepts. NativeBrush gives a number of another kind, and the two cannot be
    // exchanged.
    return platform::ui::HandleOf(platform::ui::THandleKind::Brush, platform::ui::TLiveRef(&Brush()));
}

void TVrnBrush::Set_Handle(std::int32_t Value)
{
    // The own brush is resolved first, so a brush that is gone is reported before a bad number.
    // Colour and style are then copied, not shared: later changes to the other brush do not show
    // here, and Get_Handle goes on giving this brush's own number.
    auto& brush = Brush();
    const auto& other = HandedOut<forms::TBrush>(platform::ui::THandleKind::Brush, Value);
    brush.Color = other.Color;
    brush.Style = other.Style;
}

std::int32_t TVrnBrush::NativeBrush()
{
    // Called only for its check, so that a number is not given out for a wrapper whose brush is
    // gone.
    Brush();
    return NativeNumber(*this);
}

// --- Pen ---------------------------------------------------------------------------------------------------

TVrnPen::TVrnPen(forms::TPen* APen) : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, IPenGuid), FPen(APen) {}

forms::TPen& TVrnPen::Pen() const
{
    return Live<forms::TPen>(FPen);
}

std::int32_t TVrnPen::Get_Color()
{
    return Pen().Color;
}

void TVrnPen::Set_Color(std::int32_t Value)
{
    Pen().Color = Value;
}

std::int32_t TVrnPen::Get_Mode()
{
    return static_cast<std::int32_t>(Pen().Mode);
}

void TVrnPen::Set_Mode(std::int32_t Value)
{
    // Modes from 0 up to pmNotXor pass; others throw and leave the pen as it was.
    Pen().Mode = static_cast<forms::TPenMode>(CheckedStyle(Value, static_cast<int>(forms::TPenMode::pmNotXor)));
}

std::int32_t TVrnPen::Get_Style()
{
    return static_cast<std::int32_t>(Pen().Style);
}

void TVrnPen::Set_Style(std::int32_t Value)
{
    Pen().Style = static_cast<forms::TPenStyle>(CheckedStyle(Value, static_cast<int>(forms::TPenStyle::psAlternate)));
}

std::int32_t TVrnPen::Get_Width()
{
    return Pen().Width;
}

void TVrnPen::Set_Width(std::int32_t Value)
{
    // Unlike a bad style, a width below 1 is not an error: 0 and -3 both become 1.
    Pen().Width = std::max(Value, 1);
}

std::int32_t TVrnPen::Get_Handle()
{
    return platform::ui::HandleOf(platform::ui::THandleKind::Pen, platform::ui::TLiveRef(&Pen()));
}

void TVrnPen::Set_Handle(std::int32_t Value)
{
    auto& pen = Pen();
    // Works as for the brush, by copying the values once. Mode is not among them, so the pen keeps
    // its own mode after taking over another pen's look.
    const auto& other = HandedOut<forms::TPen>(platform::ui::THandleKind::Pen, Value);
    pen.Color = other.Color;
    pen.Style = other.Style;
    pen.Width = other.Width;
}

std::int32_t TVrnPen::NativePen()
{
    // The result is dropped; the call is there to throw when the pen no longer exists.
    Pen();
    return NativeNumber(*this);
}

// --- Rectangle and point -----------------------------------------------------------------------------------

TVrnRect::TVrnRect(const QRect& ARect)
    : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, IRectGuid), FLeft(ARect.left()), FTop(ARect.top()),
      FRight(ARect.isNull() ? 0 : ARect.right() + 1), FBottom(ARect.isNull() ? 0 : ARect.bottom() + 1)
{
}

QRect TVrnRect::Rect() const
{
    // The script sees right and bottom edges that lie just outside the rectangle, while QRect
    // counts the last pixel inside. QRect(10, 20, 30, 40) has right() 39 and bottom() 59, so the
    // script reads 40 and 60; taking 1 off each here restores a width of 30 and a height of 40.
    return QRect(QPoint(FLeft, FTop), QPoint(FRight - 1, FBottom - 1));
}

std::int32_t TVrnRect::NativeRect()
{
    // No check comes first, since the rectangle holds its own numbers and depends on no drawing
    // object.
    return NativeNumber(*this);
}

TVrnPoint::TVrnPoint(const QPoint& APoint)
    : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, IPointGuid), FX(APoint.x()), FY(APoint.y())
{
}

std::int32_t TVrnPoint::NativePoint()
{
    return NativeNumber(*this);
}

// --- Canvas ------------------------------------------------------------------------------------------------

TVrnCanvas::TVrnCanvas(forms::TCanvas* ACanvas)
    : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, ICanvasGuid), FCanvas(ACanvas),
      FBrush(std::make_shared<TVrnBrush>(ACanvas ? &ACanvas->Brush() : nullptr)),
      FPen(std::make_shared<TVrnPen>(ACanvas ? &ACanvas->Pen() : nullptr))
{
}

// Nearly every canvas member starts here, which is how a destroyed canvas becomes an exception
// instead of a stale pointer.
forms::TCanvas& TVrnCanvas::Canvas() const
{
    return Live<forms::TCanvas>(FCanvas);
}

std::shared_ptr<TVrnBrush> TVrnCanvas::Get_Brush()
{
    // Called for its check alone. The wrapper returned is the one made in the constructor, so
    // repeated reads of Brush give the same script object.
    Canvas();
    return FBrush;
}

std::int32_t TVrnCanvas::Get_CopyMode()
{
    return Canvas().CopyMode;
}

void TVrnCanvas::Set_CopyMode(std::int32_t Value)
{
    Canvas().CopyMode = Value;
}

std::shared_ptr<platform::DispatchObject> TVrnCanvas::Get_Font()
{
    // Unlike the brush and pen, the font gets a new wrapper on each read, but all of them work on
    // the canvas's one Font. The callbacks use the QPointer unchecked and rely on VrnFont testing
    // the owner first. No character set callbacks are given, so such a font reports DefaultCharset
    // and refuses any other.
    QPointer<forms::TCanvas> canvas(&Canvas());
    VrnFont::Holder holder;
    holder.owner = platform::ui::TLiveRef(canvas.data());
    holder.read = [canvas] { return canvas->Font; };
    holder.write = [canvas](const QFont& font) { canvas->Font = font; };
    return std::make_shared<VrnFont>(std::move(holder));
}

std::shared_ptr<TVrnPen> TVrnCanvas::Get_Pen()
{
    Canvas();
    return FPen;
}

std::int32_t TVrnCanvas::Get_TextFlags()
{
    return Canvas().TextFlags;
}

void TVrnCanvas::Set_TextFlags(std::int32_t Value)
{
    Canvas().TextFlags = Value;
}

std::int32_t TVrnCanvas::Get_Pixels(std::int32_t X, std::int32_t Y)
{
    // Pixels is an indexed property: X and Y are the indexes, and in Set_Pixels the colour follows
    // them as the last argument.
    return Canvas().GetPixel(X, Y);
}

void TVrnCanvas::Set_Pixels(std::int32_t X, std::int32_t Y, std::int32_t Value)
{
    Canvas().SetPixel(X, Y, Value);
}

std::shared_ptr<TVrnPoint> TVrnCanvas::Get_PenPos()
{
    // The point is a snapshot: changing its X or Y does not move the pen, which takes a call to
    // MoveTo.
    return std::make_shared<TVrnPoint>(Canvas().PenPos);
}

std::int32_t TVrnCanvas::Get_CanvasOrientation()
{
    auto& canvas = Canvas();
    const auto* control = qobject_cast<QWidget*>(canvas.parent());
    // A parent widget laid out from right to left decides the answer; otherwise, or when the
    // parent is not a widget, the canvas's own Orientation is given.
    return control && control->isRightToLeft() ? static_cast<int>(forms::TCanvasOrientation::coRightToLeft)
                                               : static_cast<int>(canvas.Orientation);
}

std::int32_t TVrnCanvas::Get_LockCount()
{
    return Canvas().LockCount();
}

std::int32_t TVrnCanvas::Get_Handle()
{
    auto& canvas = Canvas();
    // A canvas that was told to draw on another one reports the number of that target, and its own
    // number otherwise.
    return platform::ui::HandleOf(platform::ui::THandleKind::DeviceContext,
                                  platform::ui::TLiveRef(canvas.DrawsOn() ? canvas.DrawsOn() : &canvas));
}

void TVrnCanvas::Set_Handle(std::int32_t Value)
{
    auto& canvas = Canvas();
    // Here the handle redirects the canvas instead of copying values, as brushes and pens do. The
    // number has to be one of the DeviceContext kind that leads to a TCanvas.
    canvas.DrawOn(&HandedOut<forms::TCanvas>(platform::ui::THandleKind::DeviceContext, Value));
}

std::shared_ptr<TVrnRect> TVrnCanvas::Get_ClipRect()
{
    // Gives the bounds of the whole surface in a new object, so editing that rectangle does not
    // change the clipping.
    return std::make_shared<TVrnRect>(Canvas().Surface().rect());
}

void TVrnCanvas::Unlock()
{
    Canvas().Unlock();
}

bool TVrnCanvas::TryLock()
{
    return Canvas().TryLock();
}

void TVrnCanvas::Lock()
{
    Canvas().Lock();
}

std::int32_t TVrnCanvas::TextWidth(const QString& Text)
{
    return Canvas().TextWidth(Text);
}

std::int32_t TVrnCanvas::TextHeight(const QString& Text)
{
    return Canvas().TextHeight(Text);
}

void TVrnCanvas::TextRect(const std::shared_ptr<platform::DispatchObject>& Rect, std::int32_t X, std::int32_t Y,
                          const QString& Text)
{
    // Resolving the canvas before the rectangle fixes which error wins: a canvas that is gone is
    // reported even when Rect is missing too. FrameRect, FillRect and DrawFocusRect keep the same
    // order.
    auto& canvas = Canvas();
    canvas.TextRect(RectOf(Rect), X, Y, Text);
}

void TVrnCanvas::TextOut(std::int32_t X, std::int32_t Y, const QString& Text)
{
    Canvas().TextOut(X, Y, Text);
}

void TVrnCanvas::RoundRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                           std::int32_t Y3)
{
    Canvas().RoundRect(X1, Y1, X2, Y2, X3, Y3);
}

void TVrnCanvas::Refresh()
{
    Canvas().Refresh();
}

void TVrnCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    Canvas().Rectangle(X1, Y1, X2, Y2);
}

void TVrnCanvas::Pie(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                     std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    Canvas().Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TVrnCanvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    Canvas().MoveTo(X, Y);
}

void TVrnCanvas::LineTo(std::int32_t X, std::int32_t Y)
{
    Canvas().LineTo(X, Y);
}

std::int16_t TVrnCanvas::HandleAllocated()
{
    // Answers in the automation form of a boolean, where true is -1 and false is 0.
    return Canvas().Surface().isNull() ? 0 : -1;
}

void TVrnCanvas::FrameRect(const std::shared_ptr<platform::DispatchObject>& Rect)
{
    auto& canvas = Canvas();
    canvas.FrameRect(RectOf(Rect));
}

void TVrnCanvas::FillRect(const std::shared_ptr<platform::DispatchObject>& Rect)
{
    auto& canvas = Canvas();
    canvas.FillRect(RectOf(Rect));
}

void TVrnCanvas::DrawFocusRect(const std::shared_ptr<platform::DispatchObject>& Rect)
{
    auto& canvas = Canvas();
    canvas.DrawFocusRect(RectOf(Rect));
}

void TVrnCanvas::FloodFill(std::int32_t X, std::int32_t Y, std::int32_t Color, std::int32_t FillStyle)
{
    // FillStyle is checked before the canvas's FloodFill is entered, so a value beyond fsBorder
    // paints nothing.
    Canvas().FloodFill(
        X, Y, Color,
        static_cast<forms::TFillStyle>(CheckedStyle(FillStyle, static_cast<int>(forms::TFillStyle::fsBorder))));
}

void TVrnCanvas::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    Canvas().Ellipse(X1, Y1, X2, Y2);
}

void TVrnCanvas::CopyRect(const std::shared_ptr<platform::DispatchObject>& Dest,
                          const std::shared_ptr<platform::DispatchObject>& Canvas,
                          const std::shared_ptr<platform::DispatchObject>& Source)
{
    // The parameter Canvas hides the method of that name, hence the explicit this. The source may
    // be another canvas or this same one, and it gets its own existence check in CanvasOf.
    auto& target = this->Canvas();
    target.CopyRect(RectOf(Dest), CanvasOf(Canvas), RectOf(Source));
}

void TVrnCanvas::Chord(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                       std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    Canvas().Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TVrnCanvas::Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                     std::int32_t Y3, std::int32_t X4, std::int32_t Y4)
{
    Canvas().Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

std::int32_t TVrnCanvas::NativeCanvas()
{
    // Throws when the canvas is gone, so a foreign caller does not receive a number for a dead
    // canvas.
    Canvas();
    return NativeNumber(*this);
}

// --- Utility -----------------------------------------------------------------------------------------------

TVrnGraphUtil::TVrnGraphUtil() : TBasisAutoIntfObject(GraphTypeLibrary, GraphLibraryGuid, IGraphUtilGuid) {}

std::int32_t TVrnGraphUtil::HighlightColor(std::int32_t Color, std::int32_t Luminance)
{
    // Luminance is a step on the 0 to 240 scale, not a target value; a negative one darkens.
    return WithLightness(Color, Luminance);
}

std::int32_t TVrnGraphUtil::ShadowColor(std::int32_t Color, std::int32_t Luminance)
{
    // The mirror of HighlightColor: a Luminance of 40 lowers the lightness by 40 steps, and a
    // negative one lightens.
    return WithLightness(Color, -Luminance);
}

void TVrnGraphUtil::FillGradient(const std::shared_ptr<platform::DispatchObject>& Canvas, std::int32_t StartColor,
                                 std::int32_t EndColor, const std::shared_ptr<platform::DispatchObject>& Rect,
                                 std::int32_t Direction)
{
    auto& canvas = CanvasOf(Canvas);
    // Direction 0 passes false and 1 passes true to the canvas; any other number throws before
    // painting.
    canvas.FillGradient(RectOf(Rect), StartColor, EndColor, CheckedStyle(Direction, 1) == 1);
}

QString TVrnGraphUtil::ColorToWebName(std::int32_t Color)
{
    const QColor colour = forms::ColorOfBgr(Color);
    // The first match in Qt's list wins, which matters for colours with two names: aqua and cyan
    // are the same colour, and aqua is listed earlier.
    for (const QString& name : QColor::colorNames())
        if (QColor(name) == colour)
            return name;
    // A colour without a name is given as # and six hexadecimal digits in capitals, a form that
    // WebTextToColor reads back but WebNameToColor does not.
    return colour.name().toUpper();
}

std::int32_t TVrnGraphUtil::WebNameToColor(const QString& Name)
{
    // Qt's names are in lower case, so the input is brought to that form first: " Navy " finds
    // navy. The text must be a listed name, as an exact comparison follows.
    const QString wanted = Name.trimmed().toLower();
    for (const QString& name : QColor::colorNames())
        if (name == wanted)
            return forms::BgrOfColor(QColor(name));
    throw platform::Exception(InvalidColorText);
}

std::int32_t TVrnGraphUtil::WebTextToColor(const QString& Text)
{
    QString digits = Text;
    // The leading # is optional and is dropped only from a text of seven characters. "#FFF" keeps
    // its four characters and fails the length test below, so the short form is refused.
    if (digits.size() == 7 && digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    bool ok = digits.size() == 6;
    // The digits are parsed only when the length is right, and toUInt then sets ok again.
    // "#FF8000" gives red 255, green 128 and blue 0.
    const uint rgb = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok)
        throw platform::Exception(InvalidColorText);
    return forms::BgrOfColor(QColor::fromRgb(rgb));
}

std::shared_ptr<TVrnPoint> TVrnGraphUtil::NewPoint()
{
    return std::make_shared<TVrnPoint>();
}

std::shared_ptr<TVrnRect> TVrnGraphUtil::NewRect()
{
    // Each call makes a separate rectangle, which a script fills in through its edge properties
    // before passing it to a drawing method.
    return std::make_shared<TVrnRect>();
}

// --- Member tables -----------------------------------------------------------------------------------------

const platform::MemberTable& TVrnBrush::Members()
{
    using T = TVrnBrush;
    // Built on the first call and shared by all brushes, since the entries point to methods and
    // not to an object. The other member tables work the same way.
    static const platform::Members<T> members{"IBrush",
                                              {platform::Property("Color", &T::Get_Color, &T::Set_Color),
                                               platform::Property("Style", &T::Get_Style, &T::Set_Style),
                                               platform::Property("Handle", &T::Get_Handle, &T::Set_Handle),
                                               platform::Method("NativeBrush", &T::NativeBrush)}};
    return members;
}

const platform::MemberTable& TVrnPen::Members()
{
    using T = TVrnPen;
    static const platform::Members<T> members{"IPen",
                                              {platform::Property("Color", &T::Get_Color, &T::Set_Color),
                                               platform::Property("Mode", &T::Get_Mode, &T::Set_Mode),
                                               platform::Property("Style", &T::Get_Style, &T::Set_Style),
                                               platform::Property("Width", &T::Get_Width, &T::Set_Width),
                                               platform::Property("Handle", &T::Get_Handle, &T::Set_Handle),
                                               platform::Method("NativePen", &T::NativePen)}};
    return members;
}

const platform::MemberTable& TVrnRect::Members()
{
    using T = TVrnRect;
    // Renaming the NativeRect entry would break RectOf for foreign objects, which looks it up by
    // this text.
    static const platform::Members<T> members{
        "IRect",
        {platform::Property("Left", &T::Get_Left, &T::Set_Left),
         platform::Property("Right", &T::Get_Right, &T::Set_Right), platform::Property("Top", &T::Get_Top, &T::Set_Top),
         platform::Property("Bottom", &T::Get_Bottom, &T::Set_Bottom), platform::Method("NativeRect", &T::NativeRect)}};
    return members;
}

const platform::MemberTable& TVrnPoint::Members()
{
    using T = TVrnPoint;
    static const platform::Members<T> members{"IPoint",
                                              {platform::Property("X", &T::Get_X, &T::Set_X),
                                               platform::Property("Y", &T::Get_Y, &T::Set_Y),
                                               platform::Method("NativePoint", &T::NativePoint)}};
    return members;
}

const platform::MemberTable& TVrnCanvas::Members()
{
    using T = TVrnCanvas;
    using platform::Method;
    using platform::Property;
    // An entry with a getter alone cannot be assigned by a script. Brush, Pen and Font are such
    // entries, yet their attributes can still be changed through the object returned. The
    // NativeCanvas entry has to keep the name that CanvasOf asks for.
    static const platform::Members<T> members{"ICanvas",
                                              {Property("Brush", &T::Get_Brush),
                                               Property("CopyMode", &T::Get_CopyMode, &T::Set_CopyMode),
                                               Property("Font", &T::Get_Font),
                                               Property("Pen", &T::Get_Pen),
                                               Property("TextFlags", &T::Get_TextFlags, &T::Set_TextFlags),
                                               Property("Pixels", &T::Get_Pixels, &T::Set_Pixels),
                                               Property("PenPos", &T::Get_PenPos),
                                               Property("CanvasOrientation", &T::Get_CanvasOrientation),
                                               Property("LockCount", &T::Get_LockCount),
                                               Property("Handle", &T::Get_Handle, &T::Set_Handle),
                                               Property("ClipRect", &T::Get_ClipRect),
                                               Method("Unlock", &T::Unlock),
                                               Method("TryLock", &T::TryLock),
                                               Method("Lock", &T::Lock),
                                               Method("TextWidth", &T::TextWidth),
                                               Method("TextHeight", &T::TextHeight),
                                               Method("TextRect", &T::TextRect),
                                               Method("TextOut", &T::TextOut),
                                               Method("RoundRect", &T::RoundRect),
                                               Method("Refresh", &T::Refresh),
                                               Method("Rectangle", &T::Rectangle),
                                               Method("Pie", &T::Pie),
                                               Method("MoveTo", &T::MoveTo),
                                               Method("LineTo", &T::LineTo),
                                               Method("HandleAllocated", &T::HandleAllocated),
                                               Method("FrameRect", &T::FrameRect),
                                               Method("FillRect", &T::FillRect),
                                               Method("DrawFocusRect", &T::DrawFocusRect),
                                               Method("FloodFill", &T::FloodFill),
                                               Method("Ellipse", &T::Ellipse),
                                               Method("CopyRect", &T::CopyRect),
                                               Method("Chord", &T::Chord),
                                               Method("Arc", &T::Arc),
                                               Method("NativeCanvas", &T::NativeCanvas)}};
    return members;
}

const platform::MemberTable& TVrnGraphUtil::Members()
{
    using T = TVrnGraphUtil;
    using platform::Method;
    // Methods only: the helper keeps no state between calls, and what it works on arrives as
    // arguments.
    static const platform::Members<T> members{
        "IGraphUtil",
        {Method("HighlightColor", &T::HighlightColor), Method("ShadowColor", &T::ShadowColor),
         Method("FillGradient", &T::FillGradient), Method("ColorToWebName", &T::ColorToWebName),
         Method("WebNameToColor", &T::WebNameToColor), Method("WebTextToColor", &T::WebTextToColor),
         Method("NewPoint", &T::NewPoint), Method("NewRect", &T::NewRect)}};
    return members;
}

} // namespace scripting

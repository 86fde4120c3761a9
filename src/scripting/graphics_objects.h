// The graphics objects of scripts: a brush, a pen and a canvas over the live drawing objects of a control (which
// they never own, and which fail with "object no longer exists" once the control is gone), a rectangle and a
// point of their own values, and the colour and gradient helpers. The native object that each hands out is a
// number of the process's handle table, never an address.
#pragma once

#include "core/automation_object.h"
#include "platform/ui/handles.h"

#include <QRect>
#include <memory>

namespace forms {
class TBrush;
class TCanvas;
class TPen;
} // namespace forms

namespace scripting {

inline const QString GraphTypeLibrary = QStringLiteral("VrnGraphLibrary50.tlb");
inline const QString GraphLibraryGuid = QStringLiteral("{301E1EC3-682B-427B-A230-9613E6C74378}");
inline const QString IBrushGuid = QStringLiteral("{026CE9CE-1DC7-4115-9FB6-8832F74F3630}");
inline const QString IPenGuid = QStringLiteral("{69867205-412B-48E0-BA41-479BDB498DA5}");
inline const QString IRectGuid = QStringLiteral("{A7EE7324-D454-430E-B631-A8C343326EB0}");
inline const QString IPointGuid = QStringLiteral("{94E19F76-2BA6-4227-8651-CC245F6EDDF8}");
inline const QString ICanvasGuid = QStringLiteral("{29E68B7D-C1A8-4D2D-B275-78166F795B5F}");
inline const QString IGraphUtilGuid = QStringLiteral("{2D66C9F1-FF2C-4C71-8710-69896C28112C}");

// The failure of a colour name or text that names no colour.
inline const QString InvalidColorText = QStringLiteral("Invalid Color string");

class TVrnBrush : public core::TBasisAutoIntfObject {
public:
    explicit TVrnBrush(forms::TBrush* ABrush);
    std::int32_t Get_Color();
    void Set_Color(std::int32_t Value);
    std::int32_t Get_Style();
    void Set_Style(std::int32_t Value);
    // The brush's number; a write takes only a number handed out for a brush, whose colour and style it copies.
    std::int32_t Get_Handle();
    void Set_Handle(std::int32_t Value);
    std::int32_t NativeBrush();
    static const platform::MemberTable& Members();

private:
    forms::TBrush& Brush() const;
    platform::ui::TLiveRef FBrush;
};

class TVrnPen : public core::TBasisAutoIntfObject {
public:
    explicit TVrnPen(forms::TPen* APen);
    std::int32_t Get_Color();
    void Set_Color(std::int32_t Value);
    std::int32_t Get_Mode();
    void Set_Mode(std::int32_t Value);
    std::int32_t Get_Style();
    void Set_Style(std::int32_t Value);
    std::int32_t Get_Width();
    void Set_Width(std::int32_t Value);
    std::int32_t Get_Handle();
    void Set_Handle(std::int32_t Value);
    std::int32_t NativePen();
    static const platform::MemberTable& Members();

private:
    forms::TPen& Pen() const;
    platform::ui::TLiveRef FPen;
};

class TVrnRect : public core::TBasisAutoIntfObject {
public:
    explicit TVrnRect(const QRect& ARect = {});
    // The sides as they stand: Right and Bottom are the edges, not the last pixels.
    std::int32_t Get_Left() { return FLeft; }
    void Set_Left(std::int32_t Value) { FLeft = Value; }
    std::int32_t Get_Right() { return FRight; }
    void Set_Right(std::int32_t Value) { FRight = Value; }
    std::int32_t Get_Top() { return FTop; }
    void Set_Top(std::int32_t Value) { FTop = Value; }
    std::int32_t Get_Bottom() { return FBottom; }
    void Set_Bottom(std::int32_t Value) { FBottom = Value; }
    std::int32_t NativeRect();
    // The rectangle from Left, Top to Right, Bottom, the right and bottom edges left out.
    QRect Rect() const;
    static const platform::MemberTable& Members();

private:
    std::int32_t FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

class TVrnPoint : public core::TBasisAutoIntfObject {
public:
    explicit TVrnPoint(const QPoint& APoint = {});
    std::int32_t Get_X() { return FX; }
    void Set_X(std::int32_t Value) { FX = Value; }
    std::int32_t Get_Y() { return FY; }
    void Set_Y(std::int32_t Value) { FY = Value; }
    std::int32_t NativePoint();
    static const platform::MemberTable& Members();

private:
    std::int32_t FX = 0, FY = 0;
};

class TVrnCanvas : public core::TBasisAutoIntfObject {
public:
    explicit TVrnCanvas(forms::TCanvas* ACanvas);

    std::shared_ptr<TVrnBrush> Get_Brush();
    std::int32_t Get_CopyMode();
    void Set_CopyMode(std::int32_t Value);
    // The font object over the canvas's font, which writes back to it.
    std::shared_ptr<platform::DispatchObject> Get_Font();
    std::shared_ptr<TVrnPen> Get_Pen();
    std::int32_t Get_TextFlags();
    void Set_TextFlags(std::int32_t Value);
    std::int32_t Get_Pixels(std::int32_t X, std::int32_t Y);
    void Set_Pixels(std::int32_t X, std::int32_t Y, std::int32_t Value);
    std::shared_ptr<TVrnPoint> Get_PenPos();
    std::int32_t Get_CanvasOrientation();
    std::int32_t Get_LockCount();
    // The canvas's device context; a write takes only a number handed out for one, and draws on that from then.
    std::int32_t Get_Handle();
    void Set_Handle(std::int32_t Value);
    std::shared_ptr<TVrnRect> Get_ClipRect();
    void Unlock();
    bool TryLock();
    void Lock();
    std::int32_t TextWidth(const QString& Text);
    std::int32_t TextHeight(const QString& Text);
    void TextRect(const std::shared_ptr<platform::DispatchObject>& Rect, std::int32_t X, std::int32_t Y,
                  const QString& Text);
    void TextOut(std::int32_t X, std::int32_t Y, const QString& Text);
    void RoundRect(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3,
                   std::int32_t Y3);
    void Refresh();
    void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    void Pie(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3, std::int32_t Y3,
             std::int32_t X4, std::int32_t Y4);
    void MoveTo(std::int32_t X, std::int32_t Y);
    void LineTo(std::int32_t X, std::int32_t Y);
    std::int16_t HandleAllocated();
    void FrameRect(const std::shared_ptr<platform::DispatchObject>& Rect);
    void FillRect(const std::shared_ptr<platform::DispatchObject>& Rect);
    void DrawFocusRect(const std::shared_ptr<platform::DispatchObject>& Rect);
    void FloodFill(std::int32_t X, std::int32_t Y, std::int32_t Color, std::int32_t FillStyle);
    void Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
    void CopyRect(const std::shared_ptr<platform::DispatchObject>& Dest,
                  const std::shared_ptr<platform::DispatchObject>& Canvas,
                  const std::shared_ptr<platform::DispatchObject>& Source);
    void Chord(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3, std::int32_t Y3,
               std::int32_t X4, std::int32_t Y4);
    void Arc(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t X3, std::int32_t Y3,
             std::int32_t X4, std::int32_t Y4);
    std::int32_t NativeCanvas();

    forms::TCanvas& Canvas() const;
    static const platform::MemberTable& Members();

private:
    platform::ui::TLiveRef FCanvas;
    std::shared_ptr<TVrnBrush> FBrush;
    std::shared_ptr<TVrnPen> FPen;
};

class TVrnGraphUtil : public core::TBasisAutoIntfObject {
public:
    TVrnGraphUtil();
    // The colour lighter (or darker) by the luminance step, on a lightness scale of 0 to 240.
    std::int32_t HighlightColor(std::int32_t Color, std::int32_t Luminance);
    std::int32_t ShadowColor(std::int32_t Color, std::int32_t Luminance);
    // Direction 0 runs from left to right, 1 from top to bottom.
    void FillGradient(const std::shared_ptr<platform::DispatchObject>& Canvas, std::int32_t StartColor,
                      std::int32_t EndColor, const std::shared_ptr<platform::DispatchObject>& Rect,
                      std::int32_t Direction);
    // The web name of a colour that has one, else its "#RRGGBB" text.
    QString ColorToWebName(std::int32_t Color);
    std::int32_t WebNameToColor(const QString& Name);
    // "#RRGGBB" or "RRGGBB".
    std::int32_t WebTextToColor(const QString& Text);
    std::shared_ptr<TVrnPoint> NewPoint();
    std::shared_ptr<TVrnRect> NewRect();
    static const platform::MemberTable& Members();
};

// The rectangle and the canvas behind script objects given as arguments.
QRect RectOf(const std::shared_ptr<platform::DispatchObject>& object);
forms::TCanvas& CanvasOf(const std::shared_ptr<platform::DispatchObject>& object);

} // namespace scripting

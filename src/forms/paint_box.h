// Drawing surfaces of our own controls: a canvas over an image that its control paints from, with its brush, pen
// and font, the drawing operations that scripts call on it (lines, shapes, texts, pixels, flood fills, copies)
// and TPaintBox, the control that shows one.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <mutex>

namespace forms {

// Colours cross as 0x00BBGGRR.
QColor ColorOfBgr(std::int32_t color);
std::int32_t BgrOfColor(const QColor& color);

// The numbers of styles and modes, in the order scripts know them.
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum class TPenStyle {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};
enum class TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
// fsSurface fills the area of the given colour around the point; fsBorder fills up to a border of that colour.
enum class TFillStyle { fsSurface, fsBorder };
enum class TCanvasOrientation { coLeftToRight, coRightToLeft };

// The copy modes that CopyRect knows; any other copies the source as it is.
namespace CopyModes {
constexpr std::int32_t SrcCopy = 0x00CC0020;
constexpr std::int32_t SrcPaint = 0x00EE0086;
constexpr std::int32_t SrcAnd = 0x008800C6;
constexpr std::int32_t SrcInvert = 0x00660046;
constexpr std::int32_t NotSrcCopy = 0x00330008;
constexpr std::int32_t Blackness = 0x00000042;
constexpr std::int32_t Whiteness = 0x00FF0062;
} // namespace CopyModes

class TBrush : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::int32_t Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::bsSolid;
    QBrush ToQBrush() const;
};

class TPen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::int32_t Color = 0;
    TPenMode Mode = TPenMode::pmCopy;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
    QPen ToQPen() const;
};

class TCanvas : public QObject {
    Q_OBJECT
public:
    // A canvas of its own image of that size, white.
    TCanvas(QSize size, QObject* parent);

    // The image drawn on: the canvas's own, or that of the canvas whose device context it was given.
    QImage& Surface();
    const QImage& Image() const { return image_; }
    void Resize(QSize size);
    TBrush& Brush() const { return *brush_; }
    TPen& Pen() const { return *pen_; }
    QFont Font;
    std::int32_t CopyMode = CopyModes::SrcCopy;
    std::int32_t TextFlags = 0;
    QPoint PenPos;
    TCanvasOrientation Orientation = TCanvasOrientation::coLeftToRight;
    // Draws on another canvas's image from now on (a device context given to it); null draws on its own again.
    void DrawOn(TCanvas* other);
    TCanvas* DrawsOn() const { return target_; }
    // Tells the control to paint again.
    std::function<void()> OnChange;

    std::int32_t GetPixel(int X, int Y);
    void SetPixel(int X, int Y, std::int32_t Color);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    void TextOut(int X, int Y, const QString& Text);
    void TextRect(const QRect& Rect, int X, int Y, const QString& Text);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void FillRect(const QRect& Rect);
    void FrameRect(const QRect& Rect);
    void DrawFocusRect(const QRect& Rect);
    // Fills with the brush from the point: over the area of that colour (fsSurface), or up to a border of it.
    void FloodFill(int X, int Y, std::int32_t Color, TFillStyle FillStyle);
    void CopyRect(const QRect& Dest, TCanvas& Canvas, const QRect& Source);
    void FillGradient(const QRect& Rect, std::int32_t StartColor, std::int32_t EndColor, bool vertical);
    // Back to a white solid brush, a black solid pen of width 1 and the default font.
    void Refresh();

    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

private:
    enum class Curve { Arc, Chord, Pie };
    void DrawCurve(Curve kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Changed();

    QImage image_;
    TBrush* brush_;
    TPen* pen_;
    QPointer<TCanvas> target_;
    std::recursive_mutex lock_;
    int lockCount_ = 0;
};

// A control that shows its canvas.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    TCanvas& Canvas() const { return *canvas_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TCanvas* canvas_;
};

} // namespace forms

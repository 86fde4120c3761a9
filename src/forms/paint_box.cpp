/*
 * Drawing calls paint at once into an image in memory, and the paint box shows that image when Qt
 * asks it to paint. A TCanvas paints through Surface(), which is its own image or that of the
 * canvas set with DrawOn, using the shared brush, pen, font and pen position, and then reports
 * through Changed(). The paint box hooks that report to update(), so a change reaches the screen
 * with the next paint event. Colours are passed as integers with red in the lowest byte and
 * converted at the edge to Qt.
 */
#include "forms/paint_box.h"

#include "platform/ui/control_properties.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <vector>

namespace forms {

namespace {

// Drops the alpha byte, so that FloodFill compares colours alone.
constexpr QRgb ColourMask = 0x00FFFFFF;

// The constant exists for the effect of its initialiser, which registers the four classes during
// static initialisation.
[[maybe_unused]] const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&TPaintBox::staticMetaObject, {QStringLiteral("TPaintBox"), QStringLiteral("TGraphicControl")}, {}});
    platform::ui::RegisterControlClass({&TCanvas::staticMetaObject, {QStringLiteral("TCanvas")}, {}});
    platform::ui::RegisterControlClass({&TBrush::staticMetaObject, {QStringLiteral("TBrush")}, {}});
    platform::ui::RegisterControlClass({&TPen::staticMetaObject, {QStringLiteral("TPen")}, {}});
    return true;
}();

// Gives the raster operation for a pen mode. Modes not listed paint normally; among them pmBlack,
// pmWhite and pmNop get their effect in TPen::ToQPen.
QPainter::CompositionMode CompositionOf(TPenMode mode)
{
    switch (mode) {
    case TPenMode::pmNot: return QPainter::RasterOp_NotDestination;
    case TPenMode::pmNotCopy: return QPainter::RasterOp_NotSource;
    case TPenMode::pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge: return QPainter::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmMask: return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask: return QPainter::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmXor: return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The rectangle of two corners whose right and bottom edges are left out.
QRect Corners(int X1, int Y1, int X2, int Y2)
{
    // The corners may come in either order. QRect includes its bottom right point, hence the -1:
    // corners at 0 and 10 span 0 to 9, a width of 10.
    return QRect(QPoint(std::min(X1, X2), std::min(Y1, Y2)), QPoint(std::max(X1, X2) - 1, std::max(Y1, Y2) - 1));
}

double AngleOf(const QPointF& centre, int x, int y)
{
    // The y difference is turned round because y grows downwards on the image. Angles thus run
    // counterclockwise from three o'clock, as Qt's arcs do: a point straight above the centre
    // gives 90.
    return qRadiansToDegrees(std::atan2(centre.y() - y, x - centre.x()));
}

} // namespace

QColor ColorOfBgr(std::int32_t color)
{
    // 0x0000FF is red and 0xFF0000 is blue; bits above the lowest 24 are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::int32_t BgrOfColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QBrush TBrush::ToQBrush() const
{
    const QColor colour = ColorOfBgr(Color);
    switch (Style) {
    case TBrushStyle::bsClear: return Qt::NoBrush;
    case TBrushStyle::bsHorizontal: return QBrush(colour, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(colour, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(colour, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(colour, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(colour, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(colour, Qt::DiagCrossPattern);
    // Solid and any style not listed fill with the plain colour.
    default: return QBrush(colour);
    }
}

QPen TPen::ToQPen() const
{
    QColor colour = ColorOfBgr(Color);
    if (Mode == TPenMode::pmBlack)
        colour = Qt::black;
    else if (Mode == TPenMode::pmWhite)
        colour = Qt::white;
    // A negative width becomes 0, which Qt draws as a line one pixel wide.
    QPen pen(colour, std::max(Width, 0));
    // Qt's default square cap would lengthen a line by half its width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    switch (Style) {
    case TPenStyle::psDash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot:
    case TPenStyle::psAlternate: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: pen.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case TPenStyle::psClear: pen.setStyle(Qt::NoPen); break;
    default: break;
    }
    // Set after the style switch, so that pmNop draws nothing whatever the style is.
    if (Mode == TPenMode::pmNop)
        pen.setStyle(Qt::NoPen);
    return pen;
}

TCanvas::TCanvas(QSize size, QObject* parent)
    : QObject(parent), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32), brush_(new TBrush(this)),
      pen_(new TPen(this))
{
    image_.fill(Qt::white);
}

QImage& TCanvas::Surface()
{
    // The redirection goes one step only: a target that itself draws on another canvas is still
    // painted on its own image.
    return target_ ? target_->image_ : image_;
}

void TCanvas::Resize(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    if (size == image_.size())
        return;
    QImage larger(size, QImage::Format_RGB32);
    larger.fill(Qt::white);
    // The old picture stays at the top left. New space is white, and on shrinking what lies
    // outside is lost. This works on the canvas's own image even while drawing goes to another.
    QPainter(&larger).drawImage(0, 0, image_);
    image_ = larger;
}

void TCanvas::DrawOn(TCanvas* other)
{
    // Drawing on itself means no redirection.
    target_ = other == this ? nullptr : other;
}

void TCanvas::Changed()
{
    // The canvas whose picture changed is told first; the own handler serves when there is no
    // target or the target has no handler.
    if (target_ && target_->OnChange)
        target_->OnChange();
    else if (OnChange)
        OnChange();
}

std::int32_t TCanvas::GetPixel(int X, int Y)
{
    const QImage& surface = Surface();
    // Outside the picture the answer is -1, which no colour can equal, as BgrOfColor gives 0 to
    // 0xFFFFFF.
    if (!surface.rect().contains(X, Y))
        return -1;
    return BgrOfColor(QColor(surface.pixel(X, Y)));
}

void TCanvas::SetPixel(int X, int Y, std::int32_t Color)
{
    QImage& surface = Surface();
    if (!surface.rect().contains(X, Y))
        return;
    surface.setPixel(X, Y, ColorOfBgr(Color).rgb());
    Changed();
}

int TCanvas::TextWidth(const QString& Text) const
{
    return QFontMetrics(Font).horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString& Text) const
{
    // An empty text has height 0; otherwise the height is that of a full line, whatever letters
    // the text holds.
    return QFontMetrics(Font).boundingRect(Text).height() > 0 ? QFontMetrics(Font).height() : 0;
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    QPainter painter(&Surface());
    painter.setFont(Font);
    const QRect box(X, Y, TextWidth(Text), QFontMetrics(Font).height());
    // The background behind the text is painted in the brush colour, without its pattern, unless
    // the brush is clear.
    if (brush_->Style != TBrushStyle::bsClear)
        painter.fillRect(box, ColorOfBgr(brush_->Color));
    // The text takes the pen's colour, so pmBlack and pmWhite affect it too.
    painter.setPen(pen_->ToQPen().color());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
    // The pen position moves to the end of the text, so a following LineTo starts there.
    PenPos = QPoint(X + box.width(), Y);
    Changed();
}

void TCanvas::TextRect(const QRect& Rect, int X, int Y, const QString& Text)
{
    QPainter painter(&Surface());
    // Clipping cuts off whatever part of the text falls outside Rect. Unlike TextOut, this fills
    // the whole of Rect and leaves the pen position alone.
    painter.setClipRect(Rect);
    painter.setFont(Font);
    if (brush_->Style != TBrushStyle::bsClear)
        painter.fillRect(Rect, ColorOfBgr(brush_->Color));
    painter.setPen(pen_->ToQPen().color());
    painter.drawText(QRect(X, Y, TextWidth(Text) + 1, QFontMetrics(Font).height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Text);
    Changed();
}

void TCanvas::MoveTo(int X, int Y)
{
    PenPos = QPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y)
{
    {
        // The inner block ends the painter before the handler runs in Changed().
        QPainter painter(&Surface());
        painter.setCompositionMode(CompositionOf(pen_->Mode));
        painter.setPen(pen_->ToQPen());
        painter.drawLine(PenPos, QPoint(X, Y));
    }
    // The end point becomes the next start, so repeated calls draw a connected line.
    PenPos = QPoint(X, Y);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    QPainter painter(&Surface());
    // The pen's mode governs the filling as well as the outline, since one painter draws both.
    painter.setCompositionMode(CompositionOf(pen_->Mode));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(brush_->ToQBrush());
    painter.drawRect(Corners(X1, Y1, X2, Y2));
    Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    QPainter painter(&Surface());
    painter.setCompositionMode(CompositionOf(pen_->Mode));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(brush_->ToQBrush());
    // X3 and Y3 are the full width and height of the corner ellipse, while Qt takes radii: 10
    // becomes 5.
    painter.drawRoundedRect(Corners(X1, Y1, X2, Y2), X3 / 2.0, Y3 / 2.0);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    QPainter painter(&Surface());
    painter.setCompositionMode(CompositionOf(pen_->Mode));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(brush_->ToQBrush());
    painter.drawEllipse(Corners(X1, Y1, X2, Y2));
    Changed();
}

// Shared by Arc, Chord and Pie. The curve runs counterclockwise on the ellipse inside the first
// two corners, from the direction of (X3, Y3) to that of (X4, Y4), both seen from the centre; how
// far away those points lie does not matter.
void TCanvas::DrawCurve(Curve kind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    const QRect box = Corners(X1, Y1, X2, Y2);
    const QPointF centre = QRectF(box).center();
    const double start = AngleOf(centre, X3, Y3);
    double span = AngleOf(centre, X4, Y4) - start;
    // Keeps the sweep counterclockwise: from 90 to 0 degrees the difference is -90, which becomes
    // 270. Two points in the same direction give the whole ellipse.
    if (span <= 0)
        span += 360;
    // Qt measures arcs in sixteenths of a degree, so 270 degrees are 4320.
    const int from = qRound(start * 16);
    const int length = qRound(span * 16);
    QPainter painter(&Surface());
    painter.setCompositionMode(CompositionOf(pen_->Mode));
    painter.setPen(pen_->ToQPen());
    painter.setBrush(brush_->ToQBrush());
    switch (kind) {
    case Curve::Arc: painter.drawArc(box, from, length); break;
    case Curve::Chord: painter.drawChord(box, from, length); break;
    case Curve::Pie: painter.drawPie(box, from, length); break;
    }
    Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawCurve(Curve::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawCurve(Curve::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    DrawCurve(Curve::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::FillRect(const QRect& Rect)
{
    QPainter painter(&Surface());
    // The brush's pattern is used here; a clear brush paints nothing.
    painter.fillRect(Rect.normalized(), brush_->ToQBrush());
    Changed();
}

void TCanvas::FrameRect(const QRect& Rect)
{
    QPainter painter(&Surface());
    painter.setPen(QPen(ColorOfBgr(brush_->Color), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle given to drawRect, so the size is
    // cut by one to stay within Rect. The frame takes the brush colour, not the pen's.
    painter.drawRect(Rect.normalized().adjusted(0, 0, -1, -1));
    Changed();
}

void TCanvas::DrawFocusRect(const QRect& Rect)
{
    QPainter painter(&Surface());
    // White under exclusive-or inverts the pixels, so drawing the same rectangle a second time
    // takes it away again.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(Rect.normalized().adjusted(0, 0, -1, -1));
    Changed();
}

// Finds the area around the start point run by run along the rows and then paints it in the brush
// colour. It spreads left, right, up and down but not diagonally, so a border that touches only at
// corners still holds it.
void TCanvas::FloodFill(int X, int Y, std::int32_t Color, TFillStyle FillStyle)
{
    QImage& surface = Surface();
    if (!surface.rect().contains(X, Y))
        return;
    const QRgb given = ColorOfBgr(Color).rgb() & ColourMask;
    const QRgb fill = ColorOfBgr(brush_->Color).rgb();
    const int width = surface.width();
    const int height = surface.height();
    // A pixel belongs to the area: of the given colour (surface), or not of the border colour (border).
    const auto inside = [&](int x, int y) {
        const bool same = (surface.pixel(x, y) & ColourMask) == given;
        return FillStyle == TFillStyle::fsSurface ? same : !same;
    };
    // A start point outside the area paints nothing and reports no change.
    if (!inside(X, Y))
        return;
    // One flag for each pixel, row after row: pixel (x, y) is at y * width + x.
    std::vector<bool> done(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    const auto visited = [&](int x, int y) { return done[static_cast<std::size_t>(y) * width + x]; };
    std::vector<QPoint> pending{QPoint(X, Y)};
    while (!pending.empty()) {
        const QPoint seed = pending.back();
        pending.pop_back();
        const int y = seed.y();
        // A point may have been covered by another run since it was put on the list.
        if (visited(seed.x(), y) || !inside(seed.x(), y))
            continue;
        int left = seed.x();
        while (left > 0 && !visited(left - 1, y) && inside(left - 1, y))
            --left;
        int right = seed.x();
        while (right + 1 < width && !visited(right + 1, y) && inside(right + 1, y))
            ++right;
        for (int x = left; x <= right; ++x)
            done[static_cast<std::size_t>(y) * width + x] = true;
        for (const int next : {y - 1, y + 1}) {
            if (next < 0 || next >= height)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool open = !visited(x, next) && inside(x, next);
                // Only the first pixel of an open stretch is put on the list, as the run found
                // from it covers the rest: open pixels 2 to 4 and 7 to 9 add the points 2 and 7.
                if (open && !inRun)
                    pending.emplace_back(x, next);
                inRun = open;
            }
        }
    }
    // The area is painted once it is known, so that the fill colour never counts as part of it.
    for (int y = 0; y < height; ++y) {
        // The canvas images are Format_RGB32, so a row can be written as QRgb values.
        auto* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (done[static_cast<std::size_t>(y) * width + x])
                line[x] = fill;
    }
    Changed();
}

void TCanvas::CopyRect(const QRect& Dest, TCanvas& Canvas, const QRect& Source)
{
    // The source is copied before painting starts, so both rectangles may lie on the same picture
    // and overlap.
    const QImage source = Canvas.Surface().copy(Source.normalized());
    QPainter painter(&Surface());
    switch (CopyMode) {
    case CopyModes::Blackness: painter.fillRect(Dest.normalized(), Qt::black); break;
    case CopyModes::Whiteness: painter.fillRect(Dest.normalized(), Qt::white); break;
    default:
        // The mode is that of the canvas painted on, not of the source. A mode not listed copies
        // plainly.
        painter.setCompositionMode(CopyMode == CopyModes::SrcPaint     ? QPainter::RasterOp_SourceOrDestination
                                   : CopyMode == CopyModes::SrcAnd     ? QPainter::RasterOp_SourceAndDestination
                                   : CopyMode == CopyModes::SrcInvert  ? QPainter::RasterOp_SourceXorDestination
                                   : CopyMode == CopyModes::NotSrcCopy ? QPainter::RasterOp_NotSource
                                                                       : QPainter::CompositionMode_SourceOver);
        // The copied part is stretched or shrunk when the two rectangles differ in size.
        painter.drawImage(Dest.normalized(), source);
    }
    Changed();
}

void TCanvas::FillGradient(const QRect& Rect, std::int32_t StartColor, std::int32_t EndColor, bool vertical)
{
    const QRectF area = Rect.normalized();
    // The colours run from top to bottom when vertical is set, otherwise from left to right.
    QLinearGradient gradient(area.topLeft(), vertical ? area.bottomLeft() : area.topRight());
    gradient.setColorAt(0, ColorOfBgr(StartColor));
    gradient.setColorAt(1, ColorOfBgr(EndColor));
    QPainter(&Surface()).fillRect(area, gradient);
    Changed();
}

void TCanvas::Refresh()
{
    // Resets the drawing tools only; the picture, the pen position and the copy mode stay, so no
    // change is reported.
    brush_->Color = 0xFFFFFF;
    brush_->Style = TBrushStyle::bsSolid;
    pen_->Color = 0;
    pen_->Style = TPenStyle::psSolid;
    pen_->Mode = TPenMode::pmCopy;
    pen_->Width = 1;
    Font = QFont();
}

void TCanvas::Lock()
{
    lock_.lock();
    // The count goes up only once the lock is held, here and in TryLock, and lets Unlock ignore a
    // call when nothing is locked.
    ++lockCount_;
}

void TCanvas::Unlock()
{
    if (lockCount_ == 0)
        return;
    --lockCount_;
    lock_.unlock();
}

bool TCanvas::TryLock()
{
    if (!lock_.try_lock())
        return false;
    ++lockCount_;
    return true;
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent), canvas_(new TCanvas(size(), this))
{
    // Several drawing calls in a row can end in one repaint, because update() only asks for it.
    // The canvas is a child of the box, which the captured pointer refers to.
    canvas_->OnChange = [this] { update(); };
    canvas_->Font = font();
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Image and widget share their coordinates, so copying the exposed part alone is enough.
    painter.drawImage(event->rect(), canvas_->Image(), event->rect());
}

void TPaintBox::resizeEvent(QResizeEvent* event)
{
    // The picture follows the size of the box, so drawing is possible over its whole area after a
    // resize.
    canvas_->Resize(size());
    QWidget::resizeEvent(event);
}

} // namespace forms

/*
 * Turns a table of texts into a bar chart in a window of its own. ChartDataOf reduces the table to
 * numbers once, ChartWindow keeps that result, and paintEvent works out the scale, bars and legend
 * from it at each repaint. ShowChart joins the two and places the window on the screen. The
 * library entries at the end get their table from a string grid, the clipboard or a report book;
 * the report entry also names columns that must not become bars.
 */
#include "family/chart_window.h"

#include "family/grid_export.h"
#include "forms/chart_caller.h"
#include "platform/format_settings.h"
#include "platform/library.h"
#include "platform/number_text.h"
#include "reports/sheet_book.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include <QPainter>
#include <algorithm>

namespace family {

namespace {

// In pixels: half of it stays free above the plot and at its right, all of it below, where the
// category names stand.
constexpr int Margin = 40;
// Height of one legend line. paintEvent takes one per series off the plot, so sizeHint adds the
// same amount to the window.
constexpr int LegendRow = 18;

// Colours that stay apart from each other, one per series; past the last they come round again, darker.
QColor SeriesColour(int series)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                     QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                                     QColor(0x17, 0xbe, 0xcf)};
    constexpr int count = static_cast<int>(std::size(colours));
    // With ten colours, series 2 gets darker(100), which leaves the colour as it is, and series 12
    // gets the same colour with darker(140).
    return colours[series % count].darker(100 + 40 * (series / count));
}

// Reads a cell as a number; on failure the value is 0 and the answer false, as for an empty cell.
bool ReadNumber(const QString& text, double& value)
{
    QString plain = text.trimmed();
    // A comma is taken as the decimal sign and the dots beside it as thousands signs: "1.234,56"
    // becomes "1234.56". Without a comma the text is read as it stands, so "12.5" is 12.5.
    if (plain.contains(QLatin1Char(','))) {
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok && !plain.isEmpty();
}

} // namespace

ChartData ChartDataOf(const QList<QStringList>& table, const std::vector<int>& notSeries)
{
    ChartData data;
    // The first row holds titles, so a table needs a second row to have anything to chart;
    // otherwise the data stays empty and the window paints just its background.
    if (table.size() < 2)
        return data;
    // The title row sets the number of columns. Shorter rows do no harm, since value() gives an
    // empty text past their end.
    const int columns = static_cast<int>(table.front().size());
    std::vector<int> numeric;
    // Column 0 names the rows and is no candidate. One readable number below the title is enough
    // to make a column a series.
    for (int col = 1; col < columns; ++col) {
        if (std::find(notSeries.begin(), notSeries.end(), col) != notSeries.end())
            continue;
        double value = 0;
        for (int row = 1; row < table.size(); ++row)
            if (ReadNumber(table[row].value(col), value)) {
                numeric.push_back(col);
                break;
            }
    }
    // Titles and values both follow the order of numeric, so series i of each category belongs to
    // title i; paintEvent indexes by that.
    for (int col : numeric)
        data.series << table.front().value(col);
    for (int row = 1; row < table.size(); ++row) {
        data.categories << table[row].value(0);
        std::vector<double> values;
        for (int col : numeric) {
            double value = 0;
            // Each row gets one value per series, with 0 for an unreadable cell, which keeps all
            // the inner lists equally long.
            values.push_back(ReadNumber(table[row].value(col), value) ? value : 0);
        }
        data.values.push_back(std::move(values));
    }
    return data;
}

ChartWindow::ChartWindow(ChartData data, QWidget* parent) : QWidget(parent, Qt::Window), data_(std::move(data))
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("Grafik"));
    // The window deletes itself on closing, so a pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
}

QSize ChartWindow::sizeHint() const
{
    // Counts at least one bar per category, so that data without series still gives a sensible
    // width. Ten categories of two series give 20 bars and 80 + 360 + 120 = 560 pixels; small
    // tables stop at 360.
    const int bars = static_cast<int>(data_.categories.size() * std::max<qsizetype>(1, data_.series.size()));
    return {std::max(360, 2 * Margin + bars * 18 + static_cast<int>(data_.categories.size()) * 12),
            300 + static_cast<int>(data_.series.size()) * LegendRow};
}

void ChartWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    if (data_.series.isEmpty())
        return;
    // Both limits start at 0, so the zero line is inside the scale even when the values are all
    // positive or all negative.
    double top = 0;
    double bottom = 0;
    for (const auto& values : data_.values)
        for (double value : values) {
            top = std::max(top, value);
            bottom = std::min(bottom, value);
        }
    // Only zeros, or no values, would make the scale's height 0 and y() divide by it; top becomes
    // 1 instead.
    if (top == bottom)
        top = bottom + 1;
    // The values of the axis in the user's number format, and room enough at the left for the widest of them.
    const QString topText = platform::FormatFloat(QStringLiteral("#,##0.##"), top, platform::FormatSettings());
    const QString bottomText = platform::FormatFloat(QStringLiteral("#,##0.##"), bottom, platform::FormatSettings());
    const QFontMetrics metrics(font());
    const int axisWidth = std::max({metrics.horizontalAdvance(topText), metrics.horizontalAdvance(bottomText),
                                    metrics.horizontalAdvance(QStringLiteral("0"))}) +
                          8;
    const int legend = static_cast<int>(data_.series.size()) * LegendRow;
    // The left edge leaves room for the axis texts, the lower one for the category names and the
    // legend below them.
    const QRect plot = rect().adjusted(axisWidth + 4, Margin / 2, -Margin / 2, -Margin - legend);
    // A window dragged too small has no room for bars.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // Maps a value to a pixel row, growing upwards. With values from -50 to 150, zero lies (0 +
    // 50) / 200, a quarter of the height, above the lower edge.
    const auto y = [&](double value) { return plot.bottom() - (value - bottom) / (top - bottom) * plot.height(); };
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    const auto axisLabel = [&](double at, const QString& text) {
        painter.drawText(QRectF(0, y(at) - metrics.height() / 2.0, axisWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    };
    axisLabel(top, topText);
    axisLabel(0, QStringLiteral("0"));
    // When nothing is negative the lower limit is 0, which already has its label.
    if (bottom < 0)
        axisLabel(bottom, bottomText);
    const int groups = static_cast<int>(data_.categories.size());
    const double groupWidth = static_cast<double>(plot.width()) / std::max(1, groups);
    // Bars share 80 percent of a group and a tenth stays free at each side: a group 100 pixels
    // wide with two series has bars of 40, starting 10 from its left.
    const double barWidth = groupWidth * 0.8 / static_cast<double>(data_.series.size());
    for (int group = 0; group < groups; ++group) {
        const double left = plot.left() + group * groupWidth + groupWidth * 0.1;
        for (int series = 0; series < data_.series.size(); ++series) {
            const double value = data_.values[static_cast<std::size_t>(group)][static_cast<std::size_t>(series)];
            // A negative value lies below the zero line, so the smaller pixel row is taken as the
            // bar's upper edge; otherwise the rectangle would have a negative height.
            const QRectF bar(QPointF(left + series * barWidth, std::min(y(value), y(0))),
                             QPointF(left + (series + 1) * barWidth, std::max(y(value), y(0))));
            painter.fillRect(bar, SeriesColour(series));
        }
        // A name longer than its group ends in an ellipsis rather than being cut off.
        const QString name =
            metrics.elidedText(data_.categories[group], Qt::ElideRight, static_cast<int>(groupWidth * 0.8));
        painter.drawText(QRectF(left, plot.bottom() + 4, groupWidth * 0.8, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, name);
    }
    for (int series = 0; series < data_.series.size(); ++series) {
        // Starts under the category names. The last square ends within the space that Margin and
        // the legend rows took off the plot.
        const int lineTop = plot.bottom() + Margin / 2 + 8 + series * LegendRow;
        painter.fillRect(QRect(plot.left(), lineTop, 12, 12), SeriesColour(series));
        // This drawText takes the baseline, not the upper edge, hence the 11 pixels down to stand
        // level with the square.
        painter.drawText(QPoint(plot.left() + 18, lineTop + 11), data_.series[series]);
    }
}

ChartWindow* ShowChart(const QList<QStringList>& table, QWidget* parent, const std::vector<int>& notSeries)
{
    auto* window = new ChartWindow(ChartDataOf(table, notSeries), parent);
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most nine tenths of the free screen: on 1920 by 1040 the window gets no larger than 1728
    // by 936.
    QRect placed(QPoint(), window->sizeHint().boundedTo(room.size() * 9 / 10));
    placed.moveCenter(parent ? parent->frameGeometry().center() : room.center());
    window->setGeometry(placed);
    window->show();
    // Wholly on the screen with its frame, whatever the parent's place.
    const QRect frame = window->frameGeometry();
    // Measured after show(), because the frame's size is not known before. In a room from 0 to
    // 1919, a frame 600 wide may start at 1320 at most. The inner max keeps the upper limit from
    // falling below the lower one, which std::clamp does not allow; a frame larger than the room
    // then starts at its top left.
    const QPoint inside(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)),
                        std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    window->move(window->pos() + (inside - frame.topLeft()));
    return window;
}

QList<QStringList> TableOfText(const QString& text)
{
    QList<QStringList> table;
    // The line break that ends a copied range leaves no extra row.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        table << line.trimmed().split(QLatin1Char('\t'));
    return table;
}

void RegisterChartLibrary()
{
    platform::Library library(forms::ChartLibraryFile);
    library.Add(forms::PrepChartByGridEntry, [](forms::TStrGrid& grid) {
        ShowChart(GridTable(grid), grid.window());
        return true;
    });
    library.Add(forms::PrepChartByClipboardEntry, [] {
        const QList<QStringList> table = TableOfText(QGuiApplication::clipboard()->text());
        // Checked before charting so that the caller hears false instead of getting an empty
        // window.
        if (table.size() < 2)
            return false;
        ShowChart(table);
        return true;
    });
    // A report book charts its selection, or its whole used range when one cell is selected.
    library.Add(forms::PrepChartByReportEntry, [](QObject& object) {
        auto* book = qobject_cast<reports::SheetBook*>(&object);
        if (!book)
            return false;
        int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
        if (book->SelectionCount() > 0)
            book->GetSelection(0, r1, c1, r2, c2);
        // A single cell, or no selection at all (the starting values are equal), stands for the
        // used range from the first cell.
        if (r1 == r2 && c1 == c2)
            r1 = c1 = 1, r2 = book->GetLastRow(), c2 = book->GetLastCol();
        // A selection may reach past the used cells, for instance over whole columns; cutting it
        // keeps empty rows and columns out.
        r2 = std::min(r2, book->GetLastRow());
        c2 = std::min(c2, book->GetLastCol());
        QList<QStringList> table;
        // Beside numbers shown with decimals (amounts), numbers shown without them are codes, such as a business
        // unit's: those are no series.
        std::vector<int> whole;
        bool decimals = false;
        for (int c = c1; c <= c2; ++c) {
            bool shownWhole = false;
            bool shownWithDecimals = false;
            // Starts below the title row, whose format says nothing about the column.
            for (int r = r1 + 1; r <= r2; ++r) {
                if (book->TypeRC(r, c) != 1 && book->TypeRC(r, c) != -1)
                    continue;
                (book->NumberFormatRC(r, c).contains(QLatin1Char('.')) ? shownWithDecimals : shownWhole) = true;
            }
            // Known only after all columns are seen, which is why the candidates are gathered
            // first and judged afterwards.
            decimals = decimals || shownWithDecimals;
            // Stored relative to the selection, as ChartDataOf counts: with a selection from
            // column 3, a code in column 4 is 1.
            if (shownWhole && !shownWithDecimals)
                whole.push_back(c - c1);
        }
        // When no column shows decimals, the whole numbers are the data themselves and all of them
        // are charted.
        const std::vector<int> codes = decimals ? whole : std::vector<int>{};
        for (int r = r1; r <= r2; ++r) {
            QStringList row;
            for (int c = c1; c <= c2; ++c)
                row << (book->TypeRC(r, c) == 1 || book->TypeRC(r, c) == -1
                            ? platform::FloatToStr(book->GetNumberRC(r, c), platform::FormatSettings())
                            : book->GetTextRC(r, c));
            table << row;
        }
        if (table.size() < 2)
            return false;
        ShowChart(table, book->window(), codes);
        return true;
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family

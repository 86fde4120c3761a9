#include "family/chart_window.h"

#include "family/grid_export.h"
#include "forms/chart_caller.h"
#include "platform/format_settings.h"
#include "platform/library.h"
#include "platform/number_text.h"
#include "reports/sheet_book.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QPainter>
#include <algorithm>

namespace family {

namespace {

constexpr int Margin = 40;
constexpr int LegendRow = 18;

bool ReadNumber(const QString& text, double& value)
{
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char(','))) {
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok && !plain.isEmpty();
}

} // namespace

ChartData ChartDataOf(const QList<QStringList>& table)
{
    ChartData data;
    if (table.size() < 2)
        return data;
    const int columns = static_cast<int>(table.front().size());
    std::vector<int> numeric;
    for (int col = 1; col < columns; ++col) {
        double value = 0;
        for (int row = 1; row < table.size(); ++row)
            if (ReadNumber(table[row].value(col), value)) {
                numeric.push_back(col);
                break;
            }
    }
    for (int col : numeric)
        data.series << table.front().value(col);
    for (int row = 1; row < table.size(); ++row) {
        data.categories << table[row].value(0);
        std::vector<double> values;
        for (int col : numeric) {
            double value = 0;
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
    setAttribute(Qt::WA_DeleteOnClose);
}

QSize ChartWindow::sizeHint() const
{
    const int bars = static_cast<int>(data_.categories.size() * std::max<qsizetype>(1, data_.series.size()));
    return {std::max(360, 2 * Margin + bars * 18 + static_cast<int>(data_.categories.size()) * 12),
            300 + static_cast<int>(data_.series.size()) * LegendRow};
}

void ChartWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const int legend = static_cast<int>(data_.series.size()) * LegendRow;
    const QRect plot = rect().adjusted(Margin, Margin / 2, -Margin / 2, -Margin - legend);
    if (data_.series.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return;
    double top = 0;
    double bottom = 0;
    for (const auto& values : data_.values)
        for (double value : values) {
            top = std::max(top, value);
            bottom = std::min(bottom, value);
        }
    if (top == bottom)
        top = bottom + 1;
    const auto y = [&](double value) { return plot.bottom() - (value - bottom) / (top - bottom) * plot.height(); };
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    painter.drawText(QRect(0, plot.top() - 8, Margin - 4, 16), Qt::AlignRight, QString::number(top, 'g', 6));
    const int groups = static_cast<int>(data_.categories.size());
    const double groupWidth = static_cast<double>(plot.width()) / std::max(1, groups);
    const double barWidth = groupWidth * 0.8 / static_cast<double>(data_.series.size());
    for (int group = 0; group < groups; ++group) {
        const double left = plot.left() + group * groupWidth + groupWidth * 0.1;
        for (int series = 0; series < data_.series.size(); ++series) {
            const double value = data_.values[static_cast<std::size_t>(group)][static_cast<std::size_t>(series)];
            const QRectF bar(QPointF(left + series * barWidth, std::min(y(value), y(0))),
                             QPointF(left + (series + 1) * barWidth, std::max(y(value), y(0))));
            painter.fillRect(bar, QColor::fromHsv((series * 67) % 360, 160, 200));
        }
        painter.drawText(QRectF(left, plot.bottom() + 4, groupWidth * 0.8, 16), Qt::AlignHCenter | Qt::AlignTop,
                         data_.categories[group]);
    }
    for (int series = 0; series < data_.series.size(); ++series) {
        const int lineTop = plot.bottom() + Margin / 2 + 8 + series * LegendRow;
        painter.fillRect(QRect(plot.left(), lineTop, 12, 12), QColor::fromHsv((series * 67) % 360, 160, 200));
        painter.drawText(QPoint(plot.left() + 18, lineTop + 11), data_.series[series]);
    }
}

ChartWindow* ShowChart(const QList<QStringList>& table, QWidget* parent)
{
    auto* window = new ChartWindow(ChartDataOf(table), parent);
    window->resize(window->sizeHint());
    window->show();
    return window;
}

QList<QStringList> TableOfText(const QString& text)
{
    QList<QStringList> table;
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
        if (r1 == r2 && c1 == c2)
            r1 = c1 = 1, r2 = book->GetLastRow(), c2 = book->GetLastCol();
        r2 = std::min(r2, book->GetLastRow());
        c2 = std::min(c2, book->GetLastCol());
        QList<QStringList> table;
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
        ShowChart(table);
        return true;
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family

// The family's simple chart window: the numbers of a table as bars, one group per row and one colour per column.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace family {

// The bars of a table whose first row holds the titles and whose first column names the rows; cells that are
// no numbers count as 0, columns without any number are left out, and so are the columns of NotSeries (0-based:
// numbers that are codes, such as a business unit's, not amounts).
struct ChartData {
    QStringList series;
    QStringList categories;
    std::vector<std::vector<double>> values; // [category][series]
};
ChartData ChartDataOf(const QList<QStringList>& table, const std::vector<int>& notSeries = {});

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChartWindow(ChartData data, QWidget* parent = nullptr);
    const ChartData& Data() const { return data_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartData data_;
};

// Opens a chart window of the table, on the screen of its parent and wholly on it; it frees itself when closed.
ChartWindow* ShowChart(const QList<QStringList>& table, QWidget* parent = nullptr,
                       const std::vector<int>& notSeries = {});
// The rows of a tab-separated text, as the clipboard holds a copied range.
QList<QStringList> TableOfText(const QString& text);

// Registers the chart library: a string grid or the clipboard charted in a window; a report book cannot be
// charted here, which the library answers with false.
void RegisterChartLibrary();

} // namespace family

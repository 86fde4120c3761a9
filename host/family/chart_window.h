// The family's simple chart window: the numbers of a table as bars, one group per row and one colour per column.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace family {

// The bars of a table whose first row holds the titles and whose first column names the rows; cells that are
// no numbers count as 0, columns without any number are left out.
struct ChartData {
    QStringList series;
    QStringList categories;
    std::vector<std::vector<double>> values; // [category][series]
};
ChartData ChartDataOf(const QList<QStringList>& table);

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

// Opens a chart window of the table; it frees itself when closed.
ChartWindow* ShowChart(const QList<QStringList>& table, QWidget* parent = nullptr);
// The rows of a tab-separated text, as the clipboard holds a copied range.
QList<QStringList> TableOfText(const QString& text);

// Registers the chart library: a string grid or the clipboard charted in a window; a report book cannot be
// charted here, which the library answers with false.
void RegisterChartLibrary();

} // namespace family

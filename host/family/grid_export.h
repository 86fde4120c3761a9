// Sending a string grid: its data rows under its titles to a workbook or to a tab-separated text file, and as a
// bar chart in a window.
#pragma once

#include "forms/string_grid.h"

#include <QString>
#include <functional>

namespace family {

// The shown cells of a grid: the title row and the data rows, hidden columns left out.
QList<QStringList> GridTable(const forms::TStrGrid& grid);

// Writes the table to a workbook; raises platform::Exception when the file cannot be written.
void WriteWorkbook(const QList<QStringList>& table, const QString& fileName);
// Writes the table as UTF-8 text, one row a line, cells separated by tabs.
void WriteText(const QList<QStringList>& table, const QString& fileName);

class GridSender : public forms::GridSending {
public:
    // Asks for the file to write (the desktop shows a save dialog); empty gives up.
    std::function<QString(forms::TStrGrid&, int kind)> AskFileName;

    void Send(forms::TStrGrid& grid, int kind) override;
};

// Installs one process-wide sender for every string grid and registers the chart library; gives the sender.
GridSender& InstallGridSender();

} // namespace family

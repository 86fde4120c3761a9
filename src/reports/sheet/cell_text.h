// The text a cell shows: numbers through their format with the book's separators, formulas by their value.
#pragma once

#include <QString>

namespace platform {
struct TFormatSettings;
}

namespace reports::sheet {

class Sheet;

// The cell's text as the sheet shows it ("" for an empty cell, and for zero when zero values are hidden).
QString DisplayText(const Sheet& sheet, int row, int col);
// A number by a format ("#,##0.00", "0%", "General" or empty for the shortest text) with the given separators.
QString FormatNumber(double value, const QString& format, const platform::TFormatSettings& settings);
// The cell holds, or its formula gives, a number.
bool ShowsNumber(const Sheet& sheet, int row, int col);
// The format that a number in the cell is shown with.
QString CellNumberFormat(const Sheet& sheet, int row, int col);

} // namespace reports::sheet

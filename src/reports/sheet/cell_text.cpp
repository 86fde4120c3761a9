// Display texts of cells.
#include "reports/sheet/cell_text.h"

#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/workbook.h"

#include <cmath>

namespace reports::sheet {

// Chooses by the format: none or General gives the shortest text, a closing percent sign scales
// the value, and the rest goes to FormatFloat.
QString FormatNumber(double value, const QString& format, const platform::TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return platform::FloatToStr(value, settings);
    // The sign is cut off and put back after scaling: 0.25 with "0%" formats 25 with "0" and gives
    // "25%".
    if (format.endsWith(QLatin1Char('%')))
        return platform::FormatFloat(format.chopped(1), value * 100, settings) + QLatin1Char('%');
    return platform::FormatFloat(format, value, settings);
}

// Style 0 stands for no style of its own. Such a cell, and one whose style names no format, takes
// the book's format.
QString CellNumberFormat(const Sheet& sheet, int row, int col)
{
    const Cell* cell = sheet.Find(row, col);
    if (cell && cell->style != 0) {
        const QString& own = sheet.Book().Style(cell->style).numberFormat;
        if (!own.isEmpty())
            return own;
    }
    return sheet.Book().numberFormat;
}

bool ShowsNumber(const Sheet& sheet, int row, int col)
{
    const Cell* cell = sheet.Find(row, col);
    if (!cell)
        return false;
    if (cell->kind == CellKind::Number)
        return true;
    // A formula has to be evaluated to know; one that gives a text, a Boolean or an error does not
    // count as a number.
    return cell->kind == CellKind::Formula && CellValue(sheet, row, col).kind == FormulaValue::Kind::Number;
}

QString DisplayText(const Sheet& sheet, int row, int col)
{
    const Cell* cell = sheet.Find(row, col);
    if (!cell)
        return {};
    switch (cell->kind) {
    case CellKind::Empty: return {};
    case CellKind::Text: return cell->text;
    case CellKind::Number:
        if (cell->number == 0 && !sheet.showZeroValues)
            return {};
        return FormatNumber(cell->number, CellNumberFormat(sheet, row, col), sheet.Book().numberSettings);
    case CellKind::Formula: break;
    }
    const FormulaValue value = CellValue(sheet, row, col);
    switch (value.kind) {
    case FormulaValue::Kind::Number:
        // Hidden zeros apply to results as to typed numbers, but not to FALSE, which is still
        // shown.
        if (value.number == 0 && !sheet.showZeroValues)
            return {};
        return FormatNumber(value.number, CellNumberFormat(sheet, row, col), sheet.Book().numberSettings);
    case FormulaValue::Kind::Bool: return value.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // Texts and errors both carry what to show in `text`, such as "#REF!".
    default: return value.text;
    }
}

} // namespace reports::sheet

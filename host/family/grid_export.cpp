/*
 * Turns a string grid into a list of text rows and writes it as a workbook or a tab-separated
 * file. Send drives the path: it checks the kind, asks for a file name, takes the table from the
 * grid and hands it to one of the two writers, which raise platform::Exception on failure.
 * InstallGridSender sets up the shared sender and hands it to forms.
 */
#include "family/grid_export.h"

#include "family/chart_window.h"
#include "platform/exceptions.h"

#include <QFile>
#include <QFileDialog>
#include <QTextStream>
#include <xlsxwriter.h>

namespace family {

namespace {

QString AskWithDialog(forms::TStrGrid& grid, int kind)
{
    const bool workbook = kind == forms::SendToWorkbook;
    return QFileDialog::getSaveFileName(&grid, QString(), QString(),
                                        workbook ? QStringLiteral("*.xlsx") : QStringLiteral("*.txt"));
}

// A cell that reads whole as a number is written as one, in the grid's own decimal comma or point.
bool AsNumber(const QString& text, double& value)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return false;
    // A comma marks the decimal place, so points are taken as grouping: "1.234,5" becomes
    // "1234.5". Without a comma the text is parsed as it stands, and "12.5" stays 12.5.
    if (plain.contains(QLatin1Char(','))) {
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok;
}

} // namespace

QList<QStringList> GridTable(const forms::TStrGrid& grid)
{
    QList<QStringList> table;
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Row 0 gives the titles; further fixed rows are passed over, so with three fixed rows the
        // table takes row 0 and then the rows from 3 on.
        if (row > 0 && row < grid.FixedRows())
            continue;
        QStringList cells;
        // Fixed columns are left out, and a negative width marks a hidden column.
        for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
            if (grid.ColWidth(col) >= 0)
                cells << grid.VrnCells(col, row);
        table << cells;
    }
    return table;
}

void WriteWorkbook(const QList<QStringList>& table, const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        throw platform::Exception(QStringLiteral("The workbook %1 cannot be created").arg(fileName));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int row = 0; row < table.size(); ++row)
        for (int col = 0; col < table[row].size(); ++col) {
            const QString& text = table[row][col];
            double number = 0;
            // Titles stay text even when they read as numbers, such as a year.
            if (row > 0 && AsNumber(text, number))
                worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), number,
                                       nullptr);
            else
                worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                       text.toUtf8().constData(), row == 0 ? bold : nullptr);
        }
    // Closing is what writes the file, and it frees the workbook also when it fails, so book must
    // not be used afterwards.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw platform::Exception(QStringLiteral("The workbook %1 cannot be written").arg(fileName));
}

void WriteText(const QList<QStringList>& table, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw platform::Exception(
            QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QStringList& row : table)
        out << row.join(QLatin1Char('\t')) << '\n';
    // Flushing brings a failed write, such as on a full disk, into file.error() before it is
    // checked.
    out.flush();
    if (file.error() != QFile::NoError)
        throw platform::Exception(
            QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()));
}

void GridSender::Send(forms::TStrGrid& grid, int kind)
{
    if (kind != forms::SendToWorkbook && kind != forms::SendToText)
        return;
    const QString fileName = AskFileName ? AskFileName(grid, kind) : AskWithDialog(grid, kind);
    if (fileName.isEmpty())
        return;
    const QList<QStringList> table = GridTable(grid);
    if (kind == forms::SendToWorkbook)
        WriteWorkbook(table, fileName);
    else
        WriteText(table, fileName);
}

GridSender& InstallGridSender()
{
    // Static, so the pointer handed to forms stays valid for later sends.
    static GridSender sender;
    forms::SetGridSending(&sender);
    RegisterChartLibrary();
    return sender;
}

} // namespace family

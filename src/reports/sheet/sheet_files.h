// Writing a book, or one sheet, to files: tab-separated text, HTML, workbooks and our own .vts format, each
// replacing the earlier file only once the new one is complete.
#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace reports::sheet {

class Sheet;
class Workbook;

// A file that could not be written; the earlier file, if any, is unchanged.
class EFileWriteError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EFileWriteError"); }
};

// Writes through `write` into a new file beside `path` and then puts it in place of `path`.
void ReplaceFile(const QString& path, const std::function<void(const QString& partPath)>& write);
// Puts the bytes in place of `path` in the same way; a write that stops short (a full disk) is an error.
void ReplaceFileBytes(const QString& path, const QByteArray& bytes);

// The displayed texts of the active sheet, cells separated by tabs, rows by CR LF, in UTF-8.
void WriteText(const Sheet& sheet, const QString& path);
// One HTML page with a table per sheet (or the one sheet), every text escaped.
void WriteHtml(const Workbook& book, const QString& path, bool activeSheetOnly = false);
// An Office Open XML workbook with numbers as numbers, formulas with their values, fonts, fills, widths,
// frozen panes and page settings.
void WriteXlsx(const Workbook& book, const QString& path);
// The whole book in our own format, read back by ReadVts.
void WriteVts(const Workbook& book, const QString& path);
// Replaces the book's contents; raises EFileWriteError's sibling platform::Exception for a file that is none.
void ReadVts(Workbook& book, const QString& path);

} // namespace reports::sheet

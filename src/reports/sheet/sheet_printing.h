// Printing sheets: pages by margins, scale or fit, page breaks and title rows, the header and footer codes,
// painting onto a printer or a PDF file.
#pragma once

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace reports::sheet {

class Sheet;
class Workbook;

// One printed page: the rows and columns it shows (title rows and columns first).
struct PrintedPage {
    std::vector<int> rows;
    std::vector<int> cols;
};

// The header or footer text of a page, its codes replaced: "&L", "&C", "&R" start the sections, "&P" the page
// number, "&N" the page count, "&D" the date, "&T" the time, "&F" the file, "&A" the sheet, "&B" "&I" "&U" "&S"
// switch bold, italic, underline, strike-out, "&\"name\"" a font and "&12" a size; "&&" is one "&".
struct HeaderSection {
    QString text;
    QString fontName;
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};
struct HeaderParts {
    HeaderSection left;
    HeaderSection centre;
    HeaderSection right;
};
HeaderParts ParseHeader(const QString& text, int page, int pages, const QString& fileName, const QString& sheetName);

// Where a cell goes on a page, in points from the page's first cell before scaling: the cell whose content it
// shows, the box it fills (a merged range fills the part of it that the page shows) and the box its text may use.
struct PlacedCell {
    int row = 0;
    int col = 0;
    QRectF box;
    QRectF textBox;
    Qt::Alignment alignment;
};

class SheetPrinter {
public:
    explicit SheetPrinter(const Sheet& sheet, QString fileName = QString());

    // The pages on paper of the given size in points.
    std::vector<PrintedPage> Paginate(double pageWidth, double pageHeight) const;
    // The cells of a page as they are painted.
    std::vector<PlacedCell> Place(const PrintedPage& page) const;
    // Paints every page onto the device, starting a new page on it between pages (and before the first when
    // `newPageFirst`); the number of pages painted.
    int Paint(QPagedPaintDevice& device, QPainter& painter, bool newPageFirst, int firstPageNumber,
              int totalPages) const;
    // The number of pages the sheet takes on this device.
    int PageCount(QPagedPaintDevice& device) const;

private:
    double Scale(double printableWidth, double printableHeight) const;
    double ColumnPoints(int col) const;
    double RowPoints(int row) const;
    void PaintPage(QPainter& painter, const PrintedPage& page, double scale, double left, double top) const;
    void PaintHeader(QPainter& painter, const QString& text, double top, double height, double width, int page,
                     int pages) const;

    const Sheet& sheet_;
    QString fileName_;
};

// Prints the active sheet or every sheet on the device; the number of pages. Landscape follows the sheet.
int PrintBook(const Workbook& book, QPagedPaintDevice& device, bool wholeBook, const QString& fileName);
// The pages that printing would give on the device.
int CountPages(const Workbook& book, QPagedPaintDevice& device, bool wholeBook);
// Writes the book as a PDF file (replacing an earlier one only when complete).
void WritePdf(const Workbook& book, const QString& path, bool wholeBook = true);
// A printer for a job: the system's default printer, or, when the system has none, a PDF file in the user's
// documents folder named after the job.
std::unique_ptr<QPrinter> DefaultPrinter(const QString& jobTitle);

} // namespace reports::sheet

// Pagination and painting of printed sheets.
#include "reports/sheet/sheet_printing.h"

#include "reports/sheet/cell_text.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/workbook.h"

#include "platform/date_text.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace reports::sheet {

namespace {

// Everything below is laid out in points. Margins are kept in inches and are multiplied by this
// constant wherever they meet a page size.
constexpr double PointsPerInch = 72.0;
// A band that was scaled to fit its page may come out larger than the page by a rounding error; that much more
// still fits.
constexpr double FitTolerancePoints = 0.01;
// The width in points of one character of a 10-point default font; widths are kept in 1/256 of it.
constexpr double CharacterPoints = 5.25;

// The lowest byte is red and the third is blue, so 0x0000FF comes out as pure red and 0xFF0000 as
// pure blue.
QColor ColourOf(Bgr colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// An empty font name or a size of zero or less falls back to the book's default. The size is held
// to at least 1 because Qt does not accept a pixel size of zero or below.
QFont FontOf(const Workbook& book, const CellStyle& style)
{
    QFont font(style.fontName.isEmpty() ? book.defaultFontName : style.fontName);
    // The painter counts in points, so a font's size in points is its size in the painter's units.
    font.setPixelSize(std::max(1, style.fontSize > 0 ? style.fontSize : book.defaultFontSize));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeout);
    return font;
}

} // namespace

// Walks the text once and appends to the section `current` points at, which is the centre until a
// code says otherwise. For page 2 of 5, "&LSales&R&P/&N" gives "Sales" on the left and "2/5" on
// the right. Font name, size and styles belong to a whole section: a later name or size replaces
// the earlier one, and a repeated style code switches the style off again.
HeaderParts ParseHeader(const QString& text, int page, int pages, const QString& fileName, const QString& sheetName)
{
    HeaderParts parts;
    HeaderSection* current = &parts.centre;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An ampersand at the very end has no code after it and is kept as text.
        if (c != u'&' || i + 1 >= text.size()) {
            current->text += c;
            continue;
        }
        // Codes work in either case. The index now stands on the code character, and each case
        // must leave it on the last character it used, because the loop steps on from there.
        const QChar code = text[++i].toUpper();
        switch (code.unicode()) {
        case u'L': current = &parts.left; break;
        case u'C': current = &parts.centre; break;
        case u'R': current = &parts.right; break;
        case u'P': current->text += QString::number(page); break;
        case u'N': current->text += QString::number(pages); break;
        case u'D': current->text += platform::DateToStr(platform::TDateTime::Today()); break;
        case u'T': current->text += QTime::currentTime().toString(QStringLiteral("HH:mm")); break;
        case u'F': current->text += QFileInfo(fileName).fileName(); break;
        case u'A': current->text += sheetName; break;
        case u'B': current->bold = !current->bold; break;
        case u'I': current->italic = !current->italic; break;
        case u'U': current->underline = !current->underline; break;
        case u'S': current->strikeout = !current->strikeout; break;
        case u'&': current->text += u'&'; break;
        case u'"': {
            const int end = text.indexOf(u'"', i + 1);
            if (end < 0) {
                // A font name without a closing quote swallows the rest of the text: the index is
                // put at the end, so the loop stops.
                i = static_cast<int>(text.size());
                break;
            }
            current->fontName = text.mid(i + 1, end - i - 1);
            i = end;
            break;
        }
        default:
            // A run of digits is a font size: in "&14Total" it reads 14, and the index is left on
            // the 4 so that the loop goes on with the T.
            if (code.isDigit()) {
                int end = i;
                while (end < text.size() && text[end].isDigit())
                    ++end;
                current->fontSize = text.mid(i, end - i).toInt();
                i = end - 1;
            } else {
                // An unknown code is kept as typed, ampersand included, taken from the text and
                // not from the upper-cased copy.
                current->text += u'&';
                current->text += text[i];
            }
        }
    }
    // Trimming also empties a section that holds nothing but blanks, and PaintHeader then skips
    // it.
    for (HeaderSection* section : {&parts.left, &parts.centre, &parts.right})
        section->text = section->text.trimmed();
    return parts;
}

SheetPrinter::SheetPrinter(const Sheet& sheet, QString fileName) : sheet_(sheet), fileName_(std::move(fileName)) {}

// A width of 2560 is ten characters and gives 52.5 points. A hidden column gives 0, which Paginate
// takes as the sign to leave it off the pages.
double SheetPrinter::ColumnPoints(int col) const
{
    return sheet_.ColumnHidden(col) ? 0 : sheet_.ColumnWidth(col) / 256.0 * CharacterPoints;
}

// Heights are kept in twentieths of a point, so 300 gives 15 points. Hidden rows give 0, as hidden
// columns do.
double SheetPrinter::RowPoints(int row) const
{
    return sheet_.RowHidden(row) ? 0 : sheet_.RowHeight(row) / 20.0;
}

// Without fit-to-page the layout's percentage is used, held between 10 and 400. With it, the scale
// starts at 1 and is only ever lowered, so a small sheet is not blown up. Columns 1000 points wide
// on one page of 500 printable points give 0.5. A page count of zero or less leaves that direction
// free. Paginate and Paint both call this and must pass the same printable size, or the painted
// scale would not match the page breaks.
double SheetPrinter::Scale(double printableWidth, double printableHeight) const
{
    const PageLayout& layout = sheet_.Layout();
    if (!layout.fitToPage)
        return std::clamp(layout.scale, 10, 400) / 100.0;
    double width = 0, height = 0;
    const auto [lastRow, lastCol] = sheet_.ShownEnd();
    for (int c = 1; c <= lastCol; ++c)
        width += ColumnPoints(c);
    for (int r = 1; r <= lastRow; ++r)
        height += RowPoints(r);
    double scale = 1;
    if (layout.fitHPages > 0 && width > 0)
        scale = std::min(scale, printableWidth * layout.fitHPages / width);
    if (layout.fitVPages > 0 && height > 0)
        scale = std::min(scale, printableHeight * layout.fitVPages / height);
    // Paginate divides by the result, so it has to stay above zero even when the margins leave no
    // printable room.
    return std::max(scale, 0.05);
}

// Cuts the sheet into bands of rows and bands of columns and makes one page of every pairing: 3
// row bands and 2 column bands give 6 pages. At least one page comes back, even for an empty
// sheet, because each split starts with one band.
std::vector<PrintedPage> SheetPrinter::Paginate(double pageWidth, double pageHeight) const
{
    const PageLayout& layout = sheet_.Layout();
    const double printableWidth = pageWidth - (layout.leftMargin + layout.rightMargin) * PointsPerInch;
    const double printableHeight = pageHeight - (layout.topMargin + layout.bottomMargin) * PointsPerInch;
    const double scale = Scale(printableWidth, printableHeight);
    // Row and column sizes are unscaled, so the page is enlarged instead: at scale 0.5, 500
    // printable points hold 1000 points of columns.
    const double width = printableWidth / scale;
    const double height = printableHeight / scale;
    const PrintTitleRange titles = ParsePrintTitles(layout.titles);

    const auto [lastRow, lastCol] = sheet_.ShownEnd();
    std::vector<int> titleRows, titleCols;
    double titleHeight = 0, titleWidth = 0;
    // A first row of 0 means that no title rows are set, and the loop does not start. Hidden
    // titles are left out, so that the list holds just what is printed.
    for (int r = titles.row1; r > 0 && r <= titles.row2 && r <= lastRow; ++r)
        if (!sheet_.RowHidden(r))
            titleRows.push_back(r), titleHeight += RowPoints(r);
    for (int c = titles.col1; c > 0 && c <= titles.col2 && c <= lastCol; ++c)
        if (!sheet_.ColumnHidden(c))
            titleCols.push_back(c), titleWidth += ColumnPoints(c);
    // Titles that leave no room for anything else are printed once, as ordinary rows and columns.
    if (titleHeight >= height * 0.8)
        titleRows.clear(), titleHeight = 0;
    if (titleWidth >= width * 0.8)
        titleCols.clear(), titleWidth = 0;

    // Fills bands greedily with what is not in `skip` and has a size. With room for 100, three
    // rows of 40 give the bands {1, 2} and {3}. An item larger than the room still gets a band,
    // since a new one is opened only when the current one holds something; without that check
    // there would be empty pages.
    const auto split = [](int first, int last, const std::vector<int>& skip, double room, const std::set<int>& breaks,
                          const auto& size) {
        std::vector<std::vector<int>> bands(1);
        double used = 0;
        for (int i = first; i <= last; ++i) {
            if (std::find(skip.begin(), skip.end(), i) != skip.end())
                continue;
            const double s = size(i);
            if (s <= 0)
                continue;
            // A break stands before its row or column. At the start of a band it adds nothing, so
            // a break on the first row makes no blank page.
            const bool forced = breaks.count(i) > 0 && !bands.back().empty();
            if (forced || (used + s > room + FitTolerancePoints && !bands.back().empty())) {
                bands.emplace_back();
                used = 0;
            }
            bands.back().push_back(i);
            used += s;
        }
        return bands;
    };
    // Title rows take their height from every page, so the bands get only what is left. This must
    // come after oversized titles were dropped above, since both the list and the height are used
    // here. Taking at least row 1 gives an empty sheet something to lay out.
    const auto rowBands = split(1, std::max(lastRow, 1), titleRows, height - titleHeight, sheet_.RowBreaks(),
                                [this](int r) { return RowPoints(r); });
    const auto colBands = split(1, std::max(lastCol, 1), titleCols, width - titleWidth, sheet_.ColBreaks(),
                                [this](int c) { return ColumnPoints(c); });

    std::vector<PrintedPage> pages;
    // Titles go in front of the band. Place stacks rows and columns in list order, and that alone
    // puts the titles at the top and left of each page.
    const auto add = [&](const std::vector<int>& rows, const std::vector<int>& cols) {
        PrintedPage page;
        page.rows = titleRows;
        page.rows.insert(page.rows.end(), rows.begin(), rows.end());
        page.cols = titleCols;
        page.cols.insert(page.cols.end(), cols.begin(), cols.end());
        pages.push_back(std::move(page));
    };
    // The order here decides the page numbers: either across all column bands before moving down,
    // or down all row bands before moving right.
    if (layout.leftToRight) {
        for (const auto& rows : rowBands)
            for (const auto& cols : colBands)
                add(rows, cols);
    } else {
        for (const auto& cols : colBands)
            for (const auto& rows : rowBands)
                add(rows, cols);
    }
    return pages;
}

// Draws nothing for an empty text. The three sections share one rectangle across the full width
// and are set apart by their alignment alone. The caller's painter must already count in points,
// since the font size is given in the painter's units.
void SheetPrinter::PaintHeader(QPainter& painter, const QString& text, double top, double height, double width,
                               int page, int pages) const
{
    if (text.isEmpty())
        return;
    const HeaderParts parts = ParseHeader(text, page, pages, fileName_, sheet_.Name());
    const std::pair<const HeaderSection*, Qt::Alignment> sections[] = {
        {&parts.left, Qt::AlignLeft}, {&parts.centre, Qt::AlignHCenter}, {&parts.right, Qt::AlignRight}};
    for (const auto& [section, alignment] : sections) {
        if (section->text.isEmpty())
            continue;
        QFont font(section->fontName.isEmpty() ? sheet_.Book().defaultFontName : section->fontName);
        font.setPixelSize(std::max(1, section->fontSize > 0 ? section->fontSize : sheet_.Book().defaultFontSize));
        font.setBold(section->bold);
        font.setItalic(section->italic);
        font.setUnderline(section->underline);
        font.setStrikeOut(section->strikeout);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, top, width, height), alignment | Qt::AlignVCenter, section->text);
    }
}

// Works out where each cell of the page lies, in unscaled points from the corner of the printed
// area. PaintPage applies the scale and the margins afterwards.
std::vector<PlacedCell> SheetPrinter::Place(const PrintedPage& page) const
{
    const Workbook& book = sheet_.Book();
    // Running edges, one more than there are columns or rows: widths of 52.5 and 21 give 0, 52.5
    // and 73.5, and column i spans xs[i] to xs[i + 1].
    std::vector<double> xs{0}, ys{0};
    for (const int c : page.cols)
        xs.push_back(xs.back() + ColumnPoints(c));
    for (const int r : page.rows)
        ys.push_back(ys.back() + RowPoints(r));
    std::vector<PlacedCell> placed;
    for (std::size_t ri = 0; ri < page.rows.size(); ++ri) {
        for (std::size_t ci = 0; ci < page.cols.size(); ++ci) {
            PlacedCell cell{page.rows[ri], page.cols[ci],
                            QRectF(xs[ci], ys[ri], xs[ci + 1] - xs[ci], ys[ri + 1] - ys[ri])};
            // A merged range is placed once, from its first cell on the page, over the part the page shows,
            // with the top-left cell's content.
            bool merged = false;
            if (const Range* merge = sheet_.MergeAt(cell.row, cell.col)) {
                // If the neighbour above or to the left on this page is in the same merge, the
                // range has been placed already. The neighbours are taken from the page's lists,
                // so a merge that began on an earlier page is placed again here.
                if ((ri > 0 && merge->Contains(page.rows[ri - 1], cell.col)) ||
                    (ci > 0 && merge->Contains(cell.row, page.cols[ci - 1])))
                    continue;
                std::size_t lastRi = ri, lastCi = ci;
                while (lastRi + 1 < page.rows.size() && merge->Contains(page.rows[lastRi + 1], cell.col))
                    ++lastRi;
                while (lastCi + 1 < page.cols.size() && merge->Contains(cell.row, page.cols[lastCi + 1]))
                    ++lastCi;
                cell.box = QRectF(QPointF(xs[ci], ys[ri]), QPointF(xs[lastCi + 1], ys[lastRi + 1]));
                // From here on the cell stands for the merge's top-left cell, even if that one is
                // on another page, so its content and style are looked up in its place.
                cell.row = merge->row1, cell.col = merge->col1;
                merged = true;
            }
            const Cell* content = sheet_.Find(cell.row, cell.col);
            // A position without a cell takes style 0, here and in PaintPage.
            const CellStyle& style = book.Style(content ? content->style : 0);
            const bool number = ShowsNumber(sheet_, cell.row, cell.col);
            // Without an alignment of its own a number goes to the right and anything else to the
            // left. The style values 2, 3 and 4 override that with left, centre and right.
            cell.alignment = number ? Qt::AlignRight : Qt::AlignLeft;
            if (style.hAlign == 2)
                cell.alignment = Qt::AlignLeft;
            else if (style.hAlign == 3)
                cell.alignment = Qt::AlignHCenter;
            else if (style.hAlign == 4)
                cell.alignment = Qt::AlignRight;
            cell.alignment |= style.vAlign == 1 ? Qt::AlignTop : style.vAlign == 2 ? Qt::AlignVCenter : Qt::AlignBottom;
            // A left-aligned text runs on over the empty cells after it.
            cell.textBox = cell.box.adjusted(1, 0, -1, 0);
            // The text box grows to the right until it meets a cell that exists, a merge or the
            // edge of the page. Numbers, wrapped texts and merged ranges stay inside their own
            // box.
            if (!merged && !number && cell.alignment.testFlag(Qt::AlignLeft) && !style.wordWrap)
                for (std::size_t next = ci + 1; next < page.cols.size() && !sheet_.Find(cell.row, page.cols[next]) &&
                                                !sheet_.MergeAt(cell.row, page.cols[next]);
                     ++next)
                    cell.textBox.setRight(xs[next + 1] - 1);
            placed.push_back(cell);
        }
    }
    return placed;
}

// Paints each cell as fill, grid, borders and then text, so that a cell's fill does not cover its
// own lines. `left` and `top` are points on the paper; moving before scaling keeps them from being
// scaled too.
void SheetPrinter::PaintPage(QPainter& painter, const PrintedPage& page, double scale, double left, double top) const
{
    const Workbook& book = sheet_.Book();
    const PageLayout& layout = sheet_.Layout();
    painter.save();
    painter.translate(left, top);
    painter.scale(scale, scale);
    for (const PlacedCell& placed : Place(page)) {
        const QRectF& box = placed.box;
        const Cell* cell = sheet_.Find(placed.row, placed.col);
        const CellStyle& style = book.Style(cell ? cell->style : 0);
        if (style.patternStyle > 0 && !layout.noColor)
            painter.fillRect(box, ColourOf(style.patternFG));
        if (layout.gridLines) {
            // A pen of width 0 is always one device pixel wide in Qt, so grid lines stay thin at
            // any scale.
            painter.setPen(QPen(Qt::lightGray, 0));
            painter.drawRect(box);
        }
        // The sides are numbered left, right, top, bottom, which has to match the order of `lines`
        // below. Styles 2 and 5 draw at 1.5 points and the others at 0.5; 3 is dashed and 4
        // dotted.
        for (int side = 0; side < 4; ++side) {
            if (style.borderStyle[side] == 0)
                continue;
            QPen pen(layout.noColor ? QColor(Qt::black) : ColourOf(style.borderColor[side]),
                     style.borderStyle[side] == 2 || style.borderStyle[side] == 5 ? 1.5 : 0.5);
            if (style.borderStyle[side] == 3)
                pen.setStyle(Qt::DashLine);
            else if (style.borderStyle[side] == 4)
                pen.setStyle(Qt::DotLine);
            painter.setPen(pen);
            const QLineF lines[] = {{box.topLeft(), box.bottomLeft()},
                                    {box.topRight(), box.bottomRight()},
                                    {box.topLeft(), box.topRight()},
                                    {box.bottomLeft(), box.bottomRight()}};
            painter.drawLine(lines[side]);
        }
        const QString text = DisplayText(sheet_, placed.row, placed.col);
        // Checked only now, because an empty cell still has its fill, grid and borders.
        if (text.isEmpty())
            continue;
        painter.setFont(FontOf(book, style));
        painter.setPen(layout.noColor ? QColor(Qt::black) : ColourOf(style.fontColor));
        // The inner save and restore confine the clip to this one text; otherwise it would cut off
        // the cells that follow.
        painter.save();
        painter.setClipRect(placed.textBox);
        painter.drawText(placed.textBox, placed.alignment | (style.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                         text);
        painter.restore();
    }
    painter.restore();
}

// Paints the pages of one sheet and returns their number, from which PrintBook works out the next
// sheet's first page number. The device must already have the sheet's orientation, since the paper
// size is read from it here, and the painter must be active on it.
int SheetPrinter::Paint(QPagedPaintDevice& device, QPainter& painter, bool newPageFirst, int firstPageNumber,
                        int totalPages) const
{
    const QPageLayout pageLayout = device.pageLayout();
    const QRectF paper = pageLayout.fullRect(QPageLayout::Point);
    const std::vector<PrintedPage> pages = Paginate(paper.width(), paper.height());
    const PageLayout& layout = sheet_.Layout();
    const double printableWidth = paper.width() - (layout.leftMargin + layout.rightMargin) * PointsPerInch;
    const double printableHeight = paper.height() - (layout.topMargin + layout.bottomMargin) * PointsPerInch;
    const double scale = Scale(printableWidth, printableHeight);
    // The painter works in points over the whole paper.
    const double toDevice = device.logicalDpiX() / PointsPerInch;
    const QRectF margins = pageLayout.paintRectPoints();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A started painter already has its first page, so a new one is asked for only between
        // pages or when an earlier sheet has been printed.
        if (i > 0 || newPageFirst)
            device.newPage();
        painter.save();
        painter.scale(toDevice, toDevice);
        // The painter's origin is the corner of the device's paintable area. Moving back by the
        // device's own margins puts it at the corner of the paper, from which the sheet's margins
        // are measured.
        painter.translate(-margins.left(), -margins.top());
        double left = layout.leftMargin * PointsPerInch;
        double top = layout.topMargin * PointsPerInch;
        // Centring uses the scaled size: 600 points of columns at scale 0.5 in 500 printable
        // points move right by 100. An oversized page is not moved, so it still starts at the
        // margin.
        if (layout.hCenter || layout.vCenter) {
            double w = 0, h = 0;
            for (const int c : pages[i].cols)
                w += ColumnPoints(c);
            for (const int r : pages[i].rows)
                h += RowPoints(r);
            if (layout.hCenter)
                left += std::max(0.0, (printableWidth - w * scale) / 2);
            if (layout.vCenter)
                top += std::max(0.0, (printableHeight - h * scale) / 2);
        }
        const int number = firstPageNumber + static_cast<int>(i);
        PaintPage(painter, pages[i], scale, left, top);
        // Header and footer lie in the top and bottom margins, between the side margins.
        painter.translate(layout.leftMargin * PointsPerInch, 0);
        PaintHeader(painter, layout.header, layout.topMargin * PointsPerInch * 0.25,
                    layout.topMargin * PointsPerInch * 0.5, printableWidth, number, totalPages);
        PaintHeader(painter, layout.footer, paper.height() - layout.bottomMargin * PointsPerInch * 0.75,
                    layout.bottomMargin * PointsPerInch * 0.5,
                    paper.width() - (layout.leftMargin + layout.rightMargin) * PointsPerInch, number, totalPages);
        painter.restore();
    }
    return static_cast<int>(pages.size());
}

// Uses the same paper rectangle as Paint, so both find the same pages as long as the device is
// oriented for the sheet first.
int SheetPrinter::PageCount(QPagedPaintDevice& device) const
{
    const QRectF paper = device.pageLayout().fullRect(QPageLayout::Point);
    return static_cast<int>(Paginate(paper.width(), paper.height()).size());
}

namespace {

// Must run before a sheet is counted or painted, because turning the paper changes the page
// breaks. The device's margins are set to zero since the sheet's layout brings its own; Paint
// reads back the margins the device really has.
void Orient(QPagedPaintDevice& device, const Sheet& sheet)
{
    device.setPageOrientation(sheet.Layout().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

// Counts the active sheet, or all sheets. It leaves the device in the orientation of the last
// sheet counted.
int CountPages(const Workbook& book, QPagedPaintDevice& device, bool wholeBook)
{
    int pages = 0;
    for (int s = 1; s <= book.SheetCount(); ++s)
        if (wholeBook || s == book.ActiveNumber()) {
            Orient(device, book.SheetAt(s));
            pages += SheetPrinter(book.SheetAt(s)).PageCount(device);
        }
    return pages;
}

// Counts all pages first, because the headers on the first page may already need the total.
// Returns the number of pages printed and raises EFileWriteError if the painter cannot start or
// finish.
int PrintBook(const Workbook& book, QPagedPaintDevice& device, bool wholeBook, const QString& fileName)
{
    const int total = CountPages(book, device, wholeBook);
    const int first = wholeBook ? 1 : book.ActiveNumber();
    // The device takes the first sheet's orientation before the painter starts on it.
    Orient(device, book.SheetAt(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw EFileWriteError(QStringLiteral("The printer cannot be started"));
    int printed = 0;
    for (int s = 1; s <= book.SheetCount(); ++s) {
        if (!wholeBook && s != book.ActiveNumber())
            continue;
        // Later sheets are oriented before Paint, which reads the paper size and then begins a new
        // page.
        if (printed > 0)
            Orient(device, book.SheetAt(s));
        // Page numbers run on through the book: after a first sheet of 3 pages the second starts
        // at 4.
        printed += SheetPrinter(book.SheetAt(s), fileName).Paint(device, painter, printed > 0, printed + 1, total);
    }
    if (!painter.end())
        throw EFileWriteError(QStringLiteral("The print job could not be finished"));
    return printed;
}

// An error while painting leaves before the file is touched, so an earlier file stays as it was.
// The path also serves as the file name that headers can show.
void WritePdf(const Workbook& book, const QString& path, bool wholeBook)
{
    // Made in memory first: the PDF writer does not say when its file could not be written.
    QByteArray bytes;
    {
        // The inner block ends the writer and then the buffer before the bytes are looked at, so
        // the PDF is complete by then.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(book.title);
        writer.setCreator(QStringLiteral("Palso"));
        PrintBook(book, writer, wholeBook, path);
    }
    if (bytes.isEmpty())
        throw EFileWriteError(QStringLiteral("%1: nothing was written").arg(path));
    ReplaceFileBytes(path, bytes);
}

// Gives the system's default printer or, where there is none, one that writes a PDF named after
// the job to the documents folder, or to the temporary folder if that one does not exist. The
// caller owns the printer.
std::unique_ptr<QPrinter> DefaultPrinter(const QString& jobTitle)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobTitle);
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QString name = jobTitle.isEmpty() ? QStringLiteral("report") : jobTitle;
        // The title becomes a file name, so characters that file systems or shells treat specially
        // turn into underscores: "Q1/Q2: Sales" becomes "Q1_Q2_ Sales". The job's own name, set
        // above, keeps them.
        for (const QChar bad : QStringLiteral(":/*\\?><|&\""))
            name.replace(bad, QLatin1Char('_'));
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::tempPath();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir(folder).filePath(name + QStringLiteral(".pdf")));
    }
    return printer;
}

} // namespace reports::sheet

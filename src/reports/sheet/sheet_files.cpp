// The file writers of the spreadsheet model.
#include "reports/sheet/sheet_files.h"

#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/workbook.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <xlsxwriter.h>

namespace reports::sheet {

namespace {

// The first bytes of a .vts file and the version of its layout; version 2 added the merged ranges of each
// sheet, after its column breaks.
constexpr char VtsMagic[] = "PALSOVTS";
// ReadVts accepts versions from VtsFirstVersion to this one. A change to what WriteVts puts out
// needs a higher number here and a version test at the same place in ReadVts, or older books would
// be read out of step.
constexpr qint32 VtsVersion = 2;
constexpr qint32 VtsFirstVersion = 1;

// Makes text fit for both element content and quoted attribute values. Line ends become <br>, so a
// cell of several lines keeps its lines in the browser.
QString HtmlEscaped(const QString& text)
{
    // Escaping comes first: done after the replacements below, it would turn the "<" of each <br>
    // into "&lt;" and the tag would show as text.
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe alone, so it is replaced here.
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    // The pair goes before the single "\n". The other way round, "a\r\nb" would become "a\r<br>b"
    // and keep a stray carriage return.
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    out.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return out;
}

// The lowest byte of a Bgr is red and the third is blue, so the bytes are written from the low end
// up. For example 0x0080FF gives "#ff8000". The width of 2 with a "0" fill keeps small bytes at
// two digits.
QString CssColour(Bgr colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Swaps the red and blue bytes and leaves green in place, since libxlsxwriter takes colours as
// 0xRRGGBB. For example 0x0080FF becomes 0xFF8000.
std::uint32_t Rgb(Bgr colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Counts the rows or columns from first to last, both included, that are not hidden. With 3 to 6
// and 5 hidden the result is 3. WriteSheetHtml uses it for spans, which must count just the rows
// and columns that are written.
int ShownCount(int first, int last, const std::function<bool(int)>& hidden)
{
    int shown = 0;
    for (int x = first; x <= last; ++x)
        shown += hidden(x) ? 0 : 1;
    return shown;
}

// The part of a merged range within the written rows and columns, from its first shown row and column on.
Range ShownPart(const Sheet& sheet, const Range& merge, int lastRow, int lastCol)
{
    // The far corner is cut to the written area, so a merge that runs past the last shown row or
    // column does not span cells the table lacks.
    Range shown{merge.row1, merge.col1, std::min(merge.row2, lastRow), std::min(merge.col2, lastCol)};
    // Moves the start past hidden rows but stops at row2, so the range keeps at least one row even
    // when all are hidden. A merge over rows 2 to 4 with row 2 hidden gives 3 to 4.
    while (shown.row1 < shown.row2 && sheet.RowHidden(shown.row1))
        ++shown.row1;
    while (shown.col1 < shown.col2 && sheet.ColumnHidden(shown.col1))
        ++shown.col1;
    return shown;
}

// Appends one table to out. Hidden rows and columns are left out altogether rather than hidden by
// style, so the spans of merged cells have to be worked out from what remains.
void WriteSheetHtml(const Sheet& sheet, QString& out)
{
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    if (!sheet.Name().isEmpty())
        out += QStringLiteral("<caption>%1</caption>\n").arg(HtmlEscaped(sheet.Name()));
    const auto [lastRow, lastCol] = sheet.ShownEnd();
    for (int r = 1; r <= lastRow; ++r) {
        if (sheet.RowHidden(r))
            continue;
        out += QStringLiteral("<tr>");
        for (int c = 1; c <= lastCol; ++c) {
            if (sheet.ColumnHidden(c))
                continue;
            // A merged range is one cell, at its first shown row and column, with the top-left cell's content.
            QString span;
            // The position that supplies content and style can differ from the one being written:
            // when the first row of a merge is hidden, the cell goes out in a later row but still
            // shows the top-left cell.
            int contentRow = r, contentCol = c;
            if (const Range* merge = sheet.MergeAt(r, c)) {
                const Range shown = ShownPart(sheet, *merge, lastRow, lastCol);
                // The other positions of a merge get no <td>, because the spans of its first shown
                // cell already cover them. An extra cell here would push the rest of the row to
                // the right.
                if (r != shown.row1 || c != shown.col1)
                    continue;
                contentRow = merge->row1, contentCol = merge->col1;
                // For a merge over B2:C4 with row 2 hidden, the cell is written in row 3 with
                // rowspan 2 and colspan 2.
                const int rows = ShownCount(shown.row1, shown.row2, [&](int x) { return sheet.RowHidden(x); });
                const int cols = ShownCount(shown.col1, shown.col2, [&](int x) { return sheet.ColumnHidden(x); });
                if (rows > 1)
                    span += QStringLiteral(" rowspan=\"%1\"").arg(rows);
                if (cols > 1)
                    span += QStringLiteral(" colspan=\"%1\"").arg(cols);
            }
            // Find can give null for a position without a cell. It then gets no style of its own,
            // but a <td> is still written to keep the columns aligned.
            const Cell* cell = sheet.Find(contentRow, contentCol);
            QString css;
            if (cell && cell->style != 0) {
                const CellStyle& s = sheet.Book().Style(cell->style);
                if (s.bold)
                    css += QStringLiteral("font-weight:bold;");
                if (s.italic)
                    css += QStringLiteral("font-style:italic;");
                // One text-decoration is written, so a style that is both underlined and struck
                // out shows as underlined.
                if (s.underline || s.strikeout)
                    css += QStringLiteral("text-decoration:%1;")
                               .arg(s.underline ? QStringLiteral("underline") : QStringLiteral("line-through"));
                if (s.fontColor != 0)
                    css += QStringLiteral("color:%1;").arg(CssColour(s.fontColor));
                // The pattern itself is not drawn: whatever its number, the cell is filled with
                // the pattern's foreground colour.
                if (s.patternStyle != 0)
                    css += QStringLiteral("background-color:%1;").arg(CssColour(s.patternFG));
                if (!s.fontName.isEmpty())
                    css += QStringLiteral("font-family:'%1';").arg(HtmlEscaped(s.fontName));
                if (s.fontSize > 0)
                    css += QStringLiteral("font-size:%1pt;").arg(s.fontSize);
                if (s.hAlign == 3 || s.hAlign == 4)
                    css += QStringLiteral("text-align:%1;").arg(s.hAlign == 3 ? u"center" : u"right");
            }
            if (ShowsNumber(sheet, contentRow, contentCol) && !css.contains(QLatin1String("text-align")))
                css += QStringLiteral("text-align:right;");
            // Both values go into one arg call, which fills the places at once. With two calls in
            // a row, a "%1" inside the first value could be taken for a place to fill.
            out += css.isEmpty() ? QStringLiteral("<td%1>").arg(span)
                                 : QStringLiteral("<td%1 style=\"%2\">").arg(span, css);
            const QString text = DisplayText(sheet, contentRow, contentCol);
            // An empty cell gets a non-breaking space, so that it keeps its height and its border
            // is drawn in browsers that skip empty cells.
            out += text.isEmpty() ? QStringLiteral("&nbsp;") : HtmlEscaped(text);
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
}

// libxlsxwriter's formats, one per style of the book that a cell uses.
class XlsxFormats {
public:
    // Keeps the workbook pointer and a reference to the book, so both must outlive the use of this
    // object. The formats belong to libxlsxwriter's workbook and are freed by workbook_close,
    // after which the cached pointers must not be used.
    XlsxFormats(lxw_workbook* workbook, const Workbook& book) : workbook_(workbook), book_(book) {}

    // Gives the format for a style number, making it on first use and taking it from the map
    // afterwards. Without the map every written cell would add another format to the workbook.
    lxw_format* For(std::uint32_t style, bool number)
    {
        // A style can need two formats, since the number format is set just for numbers. The
        // lowest bit tells them apart: style 3 has key 6 for text and key 7 for numbers.
        const std::uint32_t key = style * 2 + (number ? 1 : 0);
        if (const auto found = formats_.find(key); found != formats_.end())
            return found->second;
        lxw_format* f = workbook_add_format(workbook_);
        const CellStyle& s = book_.Style(style);
        // A style without its own font name or size takes the book's default, so the book's font
        // holds here rather than libxlsxwriter's.
        format_set_font_name(f, (s.fontName.isEmpty() ? book_.defaultFontName : s.fontName).toUtf8().constData());
        format_set_font_size(f, s.fontSize > 0 ? s.fontSize : book_.defaultFontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.strikeout)
            format_set_font_strikeout(f);
        if (s.fontColor != 0)
            format_set_font_color(f, Rgb(s.fontColor));
        // Indexed by the style's alignment number, so the order of the entries matters. The range
        // tests below match the lengths of the two tables and must change with them; a number
        // outside the range leaves the alignment unset.
        static const std::uint8_t horizontal[] = {LXW_ALIGN_NONE,    LXW_ALIGN_NONE,       LXW_ALIGN_LEFT,
                                                  LXW_ALIGN_CENTER,  LXW_ALIGN_RIGHT,      LXW_ALIGN_FILL,
                                                  LXW_ALIGN_JUSTIFY, LXW_ALIGN_DISTRIBUTED};
        static const std::uint8_t vertical[] = {LXW_ALIGN_NONE,
                                                LXW_ALIGN_VERTICAL_TOP,
                                                LXW_ALIGN_VERTICAL_CENTER,
                                                LXW_ALIGN_VERTICAL_BOTTOM,
                                                LXW_ALIGN_VERTICAL_JUSTIFY,
                                                LXW_ALIGN_VERTICAL_DISTRIBUTED};
        if (s.hAlign > 1 && s.hAlign < 8)
            format_set_align(f, horizontal[s.hAlign]);
        if (s.vAlign > 0 && s.vAlign < 6)
            format_set_align(f, vertical[s.vAlign]);
        if (s.wordWrap)
            format_set_text_wrap(f);
        if (s.patternStyle > 0) {
            format_set_pattern(f, static_cast<std::uint8_t>(std::min(s.patternStyle, 18)));
            format_set_fg_color(f, Rgb(s.patternFG));
            format_set_bg_color(f, Rgb(s.patternBG));
        }
        for (int side = 0; side < 4; ++side) {
            // Border numbers outside 0 to 13 are brought into that range before the cast to a
            // byte, which would otherwise wrap them: 256 would become 0 and -1 would become 255.
            const auto style = static_cast<std::uint8_t>(std::clamp(s.borderStyle[side], 0, 13));
            if (style == 0)
                continue;
            const auto colour = Rgb(s.borderColor[side]);
            // The sides are stored in the order left, right, top, bottom.
            switch (side) {
            case 0: format_set_left(f, style), format_set_left_color(f, colour); break;
            case 1: format_set_right(f, style), format_set_right_color(f, colour); break;
            case 2: format_set_top(f, style), format_set_top_color(f, colour); break;
            default: format_set_bottom(f, style), format_set_bottom_color(f, colour);
            }
        }
        // Locking and hiding of formulas take effect in Excel once a sheet is protected. Cells are
        // locked by default there, so it is the unlocked state that has to be set.
        if (!s.locked)
            format_set_unlocked(f);
        if (s.hidden)
            format_set_hidden(f);
        if (number) {
            // The style's own number format wins over the book's. With both empty, none is set and
            // the number shows in Excel's General format.
            const QString numberFormat = s.numberFormat.isEmpty() ? book_.numberFormat : s.numberFormat;
            if (!numberFormat.isEmpty())
                format_set_num_format(f, numberFormat.toUtf8().constData());
        }
        formats_[key] = f;
        return f;
    }

private:
    lxw_workbook* workbook_;
    const Workbook& book_;
    std::map<std::uint32_t, lxw_format*> formats_;
};

// Makes a worksheet name that Excel accepts and records it in used, which WriteXlsx shares among
// all sheets of the book. The number is the sheet's place in the book, counted from 1.
QString SheetTitle(const QString& name, int number, QStringList& used)
{
    QString title = name;
    // Excel forbids these characters in sheet names, so "Q1/Q2" becomes "Q1_Q2".
    for (const QChar bad : QStringLiteral("[]:*?/\\"))
        title.replace(bad, QLatin1Char('_'));
    // Excel allows 31 characters. The cut comes before the comparison below, because two long
    // names may differ only in the part that is cut off.
    title = title.left(31).trimmed();
    // Excel compares sheet names without regard to case, so "totals" as the second sheet after
    // "Totals" is named "Sheet2". A name of blanks is empty after trimming and gets a number too.
    if (title.isEmpty() || used.contains(title, Qt::CaseInsensitive))
        title = QStringLiteral("Sheet%1").arg(number);
    used << title;
    return title;
}

// Turns a libxlsxwriter error into an exception that names the target file rather than the part
// file. It passes up through ReplaceFile, which deletes the part file and leaves the target as it
// was.
void Check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw EFileWriteError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
}

// Writes one sheet into the workbook in memory. The model counts rows and columns from 1 and
// libxlsxwriter from 0, hence the "- 1" at nearly every call.
void WriteXlsxSheet(lxw_workbook* workbook, XlsxFormats& formats, const Sheet& sheet, int number,
                    QStringList& usedTitles, const QString& path)
{
    const QByteArray title = SheetTitle(sheet.Name(), number, usedTitles).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(workbook, title.constData());
    const Workbook& book = sheet.Book();
    for (const auto& [col, info] : sheet.Columns()) {
        if (col < 1 || col > LXW_COL_MAX)
            continue;
        lxw_row_col_options options{};
        options.hidden = info.hidden;
        // Widths are held in 1/256 of a character, so 2560 gives 10. A negative width means that
        // the column has none of its own and takes the book's default.
        const double width = (info.width >= 0 ? info.width : book.defaultColumnWidth) / 256.0;
        worksheet_set_column_opt(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), width, nullptr,
                                 &options);
    }
    for (const auto& [row, info] : sheet.RowInfos()) {
        if (row < 1 || row > static_cast<int>(LXW_ROW_MAX))
            continue;
        lxw_row_col_options options{};
        options.hidden = info.hidden;
        // Heights are held in twentieths of a point, so 300 gives 15 points. A negative height
        // stands for the default, which must still be passed because the same call sets the hidden
        // flag.
        const double height = info.height >= 0 ? info.height / 20.0 : LXW_DEF_ROW_HEIGHT;
        worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row - 1), height, nullptr, &options);
    }
    // Merged first: the cells written after them keep their own values and formats.
    for (const Range& merge : sheet.Merges()) {
        // A range that reaches past the limits of the file format is left out whole, not cut. Its
        // cells are still written below, as far as they fit.
        if (merge.row2 > static_cast<int>(LXW_ROW_MAX) || merge.col2 > LXW_COL_MAX)
            continue;
        const Cell* first = sheet.Find(merge.row1, merge.col1);
        Check(worksheet_merge_range(ws, static_cast<lxw_row_t>(merge.row1 - 1), static_cast<lxw_col_t>(merge.col1 - 1),
                                    static_cast<lxw_row_t>(merge.row2 - 1), static_cast<lxw_col_t>(merge.col2 - 1), "",
                                    formats.For(first ? first->style : 0, false)),
              path);
    }
    for (const auto& [row, cells] : sheet.Rows()) {
        // Leaving the loop here relies on Rows() giving its rows in ascending order.
        if (row > static_cast<int>(LXW_ROW_MAX))
            break;
        for (int c = 1; c <= static_cast<int>(cells.size()) && c <= LXW_COL_MAX; ++c) {
            const Cell& cell = cells[c - 1];
            const auto r0 = static_cast<lxw_row_t>(row - 1);
            const auto c0 = static_cast<lxw_col_t>(c - 1);
            switch (cell.kind) {
            case CellKind::Empty:
                // An empty cell is written just for its style, such as a border or fill; without
                // one it needs no entry in the file.
                if (cell.style != 0)
                    worksheet_write_blank(ws, r0, c0, formats.For(cell.style, false));
                break;
            case CellKind::Text:
                // Written as a string, so a text that begins with "=" stays a text.
                worksheet_write_string(ws, r0, c0, cell.text.toUtf8().constData(), formats.For(cell.style, false));
                break;
            case CellKind::Number:
                worksheet_write_number(ws, r0, c0, cell.number, formats.For(cell.style, true));
                break;
            case CellKind::Formula: {
                // The value is worked out here and stored beside the formula, so that programs
                // which do not recalculate on opening still show a result.
                const FormulaValue value = CellValue(sheet, row, c);
                // The model keeps the formula without its "=", which libxlsxwriter expects in
                // front.
                const QByteArray formula = (QLatin1Char('=') + cell.text).toUtf8();
                // A Bool is stored as the number 1 or 0. Texts and errors go to the other branch,
                // where an error is stored by its name, such as "#DIV/0!".
                if (value.kind == FormulaValue::Kind::Number || value.kind == FormulaValue::Kind::Bool)
                    worksheet_write_formula_num(ws, r0, c0, formula.constData(), formats.For(cell.style, true),
                                                value.number);
                else
                    worksheet_write_formula_str(ws, r0, c0, formula.constData(), formats.For(cell.style, false),
                                                value.text.toUtf8().constData());
                break;
            }
            }
        }
    }
    // The freeze position is the first cell that scrolls, counted from 0, so it equals the number
    // of fixed rows and columns: one fixed row gives position 1, 0. Negative counts are taken as
    // none.
    if (sheet.fixedRows > 0 || sheet.fixedCols > 0)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(std::max(sheet.fixedRows, 0)),
                               static_cast<lxw_col_t>(std::max(sheet.fixedCols, 0)));
    const PageLayout& layout = sheet.Layout();
    // Excel limits headers and footers to 255 characters, and libxlsxwriter refuses longer ones,
    // so they are cut first.
    if (!layout.header.isEmpty())
        worksheet_set_header(ws, layout.header.left(255).toUtf8().constData());
    if (!layout.footer.isEmpty())
        worksheet_set_footer(ws, layout.footer.left(255).toUtf8().constData());
    // libxlsxwriter takes margins in inches and the values go in unconverted. The order is left,
    // right, top, bottom.
    worksheet_set_margins(ws, layout.leftMargin, layout.rightMargin, layout.topMargin, layout.bottomMargin);
    if (layout.landscape)
        worksheet_set_landscape(ws);
    // Fitting to pages and a fixed scale exclude each other, so the scale is used only without
    // fitting. A page count of 0 means as many pages as needed in that direction. A scale outside
    // 10 to 400 is passed over and the default stays.
    if (layout.fitToPage)
        worksheet_fit_to_pages(ws, static_cast<std::uint16_t>(std::max(layout.fitHPages, 0)),
                               static_cast<std::uint16_t>(std::max(layout.fitVPages, 0)));
    else if (layout.scale >= 10 && layout.scale <= 400)
        worksheet_set_print_scale(ws, static_cast<std::uint16_t>(layout.scale));
    if (layout.gridLines)
        worksheet_gridlines(ws, LXW_SHOW_PRINT_GRIDLINES);
    if (layout.hCenter)
        worksheet_center_horizontally(ws);
    if (layout.vCenter)
        worksheet_center_vertically(ws);
    const PrintTitleRange titles = ParsePrintTitles(layout.titles);
    // A row1 or col1 of 0 means that the titles name no rows or no columns. Title rows 1 to 2 go
    // out as 0 to 1.
    if (titles.row1 > 0)
        worksheet_repeat_rows(ws, static_cast<lxw_row_t>(titles.row1 - 1), static_cast<lxw_row_t>(titles.row2 - 1));
    if (titles.col1 > 0)
        worksheet_repeat_columns(ws, static_cast<lxw_col_t>(titles.col1 - 1),
                                 static_cast<lxw_col_t>(std::min(titles.col2, LXW_COL_MAX) - 1));
    std::vector<lxw_row_t> breaks;
    // A break before row 21 is written as 20. One at row 1 is skipped, as it would become 0 and
    // end the list early. Excel takes at most 1023 breaks, so further ones are dropped.
    for (const int row : sheet.RowBreaks())
        if (row > 1 && breaks.size() < 1023)
            breaks.push_back(static_cast<lxw_row_t>(row - 1));
    if (!breaks.empty()) {
        // libxlsxwriter gets no length and reads the array up to a 0.
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    if (sheet.viewScale >= 10 && sheet.viewScale <= 400)
        worksheet_set_zoom(ws, static_cast<std::uint16_t>(sheet.viewScale));
    if (!sheet.showGridLines)
        worksheet_gridlines(ws, layout.gridLines ? LXW_SHOW_PRINT_GRIDLINES : LXW_HIDE_ALL_GRIDLINES);
}

// ReadStyle must read these fields in the same order and widths, since the stream carries no names
// or types. The casts fix the width of each number in the file, whatever type the struct uses.
void WriteStyle(QDataStream& out, const CellStyle& s)
{
    out << s.fontName << qint32(s.fontSize) << qint32(s.fontCharSet) << s.bold << s.italic << s.underline << s.strikeout
        << quint32(s.fontColor) << qint32(s.hAlign) << qint32(s.vAlign) << s.wordWrap << qint32(s.patternStyle)
        << quint32(s.patternFG) << quint32(s.patternBG) << s.locked << s.hidden << s.validationText << s.numberFormat;
    for (int i = 0; i < 4; ++i)
        out << qint32(s.borderStyle[i]) << quint32(s.borderColor[i]);
}

CellStyle ReadStyle(QDataStream& in)
{
    CellStyle s;
    // The stream needs variables of exactly the widths that WriteStyle wrote, so values go through
    // these and are then copied. Failures are not reported here; the stream keeps its bad status,
    // which ReadVts tests.
    qint32 size, charSet, h, v, pattern;
    quint32 colour, fg, bg;
    in >> s.fontName >> size >> charSet >> s.bold >> s.italic >> s.underline >> s.strikeout >> colour >> h >> v >>
        s.wordWrap >> pattern >> fg >> bg >> s.locked >> s.hidden >> s.validationText >> s.numberFormat;
    s.fontSize = size, s.fontCharSet = charSet, s.fontColor = colour, s.hAlign = h, s.vAlign = v;
    s.patternStyle = pattern, s.patternFG = fg, s.patternBG = bg;
    for (int i = 0; i < 4; ++i) {
        qint32 style;
        quint32 c;
        in >> style >> c;
        s.borderStyle[i] = style, s.borderColor[i] = c;
    }
    return s;
}

// Mirrored field by field in ReadLayout. A field added to one and not the other shifts everything
// read after it.
void WriteLayout(QDataStream& out, const PageLayout& l)
{
    out << l.header << l.footer << l.leftMargin << l.rightMargin << l.topMargin << l.bottomMargin << l.landscape
        << qint32(l.scale) << l.fitToPage << qint32(l.fitHPages) << qint32(l.fitVPages) << l.gridLines << l.hCenter
        << l.vCenter << l.noColor << l.rowHeading << l.colHeading << l.leftToRight << l.titles;
}

void ReadLayout(QDataStream& in, PageLayout& l)
{
    qint32 scale, h, v;
    in >> l.header >> l.footer >> l.leftMargin >> l.rightMargin >> l.topMargin >> l.bottomMargin >> l.landscape >>
        scale >> l.fitToPage >> h >> v >> l.gridLines >> l.hCenter >> l.vCenter >> l.noColor >> l.rowHeading >>
        l.colHeading >> l.leftToRight >> l.titles;
    l.scale = scale, l.fitHPages = h, l.fitVPages = v;
}

} // namespace

// Replaces the file at path in one step: write fills a part file beside it, which is then renamed
// over it. The callback must throw if it cannot finish, because a normal return is taken to mean
// that the part file is complete.
void ReplaceFile(const QString& path, const std::function<void(const QString& partPath)>& write)
{
    const QFileInfo target(path);
    // The part file lies in the target's own directory because a rename does not work across file
    // systems. The UUID keeps two writers of the same target from sharing a part file.
    const QString part = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    {
        // Opening the file first reports a missing directory or lacking rights, with the system's
        // reason, before any work is done. The inner block closes it again before write opens it
        // by name.
        QFile probe(part);
        if (!probe.open(QIODevice::WriteOnly))
            throw EFileWriteError(QStringLiteral("%1: %2").arg(path, probe.errorString()));
    }
    try {
        // Whatever is thrown, the part file is removed and the same exception goes on to the
        // caller. The target has not been touched at this point.
        write(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        // The reason is taken before the part file is removed, since that call may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        throw EFileWriteError(QStringLiteral("%1: %2").arg(path, why));
    }
}

namespace {

// Writes bytes whole into the part file; a short write (a full disk) is an error.
void WriteBytes(const QString& part, const QByteArray& bytes, const QString& path)
{
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw EFileWriteError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // close() returns nothing, so a failure while closing shows only in error().
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw EFileWriteError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace

void ReplaceFileBytes(const QString& path, const QByteArray& bytes)
{
    ReplaceFile(path, [&](const QString& part) { WriteBytes(part, bytes, path); });
}

// Writes tab-separated UTF-8 text with one line per row, up to the last row and column. Hidden
// rows and columns are included, unlike in WriteHtml.
void WriteText(const Sheet& sheet, const QString& path)
{
    QString text;
    const int lastCol = sheet.LastCol();
    for (int r = 1; r <= sheet.LastRow(); ++r) {
        for (int c = 1; c <= lastCol; ++c) {
            if (c > 1)
                text += QLatin1Char('\t');
            QString cell = DisplayText(sheet, r, c);
            // Nothing is quoted in this format, so a tab or line end inside a cell would start a
            // new column or row. They become spaces; "\r\n" goes first so that it gives one space
            // and leaves no "\r".
            cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
            cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
            cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += cell;
        }
        text += QLatin1String("\r\n");
    }
    const QByteArray bytes = text.toUtf8();
    ReplaceFileBytes(path, bytes);
}

void WriteHtml(const Workbook& book, const QString& path, bool activeSheetOnly)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                                 "<body>\n")
                      .arg(HtmlEscaped(book.title));
    for (int s = 1; s <= book.SheetCount(); ++s)
        if (!activeSheetOnly || s == book.ActiveNumber())
            WriteSheetHtml(book.SheetAt(s), out);
    out += QStringLiteral("</body></html>\n");
    const QByteArray bytes = out.toUtf8();
    ReplaceFileBytes(path, bytes);
}

void WriteXlsx(const Workbook& book, const QString& path)
{
    ReplaceFile(path, [&](const QString& part) {
        const QByteArray name = QFile::encodeName(part);
        lxw_workbook_options options{};
        // Constant memory mode would need cells written in row order and drops rows already
        // passed. WriteXlsxSheet writes merged ranges first and then goes back to the cells, so
        // all rows must stay in memory.
        options.constant_memory = LXW_FALSE;
        options.tmpdir = nullptr;
        lxw_workbook* workbook = workbook_new_opt(name.constData(), &options);
        if (!workbook)
            throw EFileWriteError(QStringLiteral("%1: the workbook cannot be made").arg(path));
        // One set of formats and one list of titles serve all sheets: formats belong to the whole
        // workbook, and titles must differ across it.
        XlsxFormats formats(workbook, book);
        QStringList titles;
        for (int s = 1; s <= book.SheetCount(); ++s)
            WriteXlsxSheet(workbook, formats, book.SheetAt(s), s, titles, path);
        // The file's content is written here, not by the calls before, so errors such as a full
        // disk appear at this point. The call also frees the workbook with its formats.
        Check(workbook_close(workbook), path);
    });
}

// Puts the whole book into a byte array and then replaces the file. Every list is preceded by its
// count, and ReadVts reads everything back in exactly this order.
void WriteVts(const Workbook& book, const QString& path)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Fixes how Qt encodes strings and numbers, so files stay readable when the program is
        // built with a later Qt. ReadVts must set the same version.
        out.setVersion(QDataStream::Qt_6_0);
        out.writeRawData(VtsMagic, 8);
        out << VtsVersion << book.defaultFontName << qint32(book.defaultFontSize) << qint32(book.defaultFontCharSet)
            << qint32(book.defaultColumnWidth) << qint32(book.defaultRowHeight) << book.numberFormat << book.title
            << qint32(book.ActiveNumber());
        out << qint32(book.StyleCount());
        // The styles come before the sheets because columns and cells refer to them by their
        // position in this list.
        for (int i = 0; i < book.StyleCount(); ++i)
            WriteStyle(out, book.Style(static_cast<std::uint32_t>(i)));
        out << qint32(book.SheetCount());
        for (int s = 1; s <= book.SheetCount(); ++s) {
            const Sheet& sheet = book.SheetAt(s);
            out << sheet.Name() << qint32(sheet.fixedRow) << qint32(sheet.fixedCol) << qint32(sheet.fixedRows)
                << qint32(sheet.fixedCols) << qint32(sheet.viewScale) << sheet.showZeroValues << sheet.showGridLines;
            WriteLayout(out, sheet.Layout());
            out << qint32(sheet.Columns().size());
            for (const auto& [col, info] : sheet.Columns())
                out << qint32(col) << qint32(info.width) << info.hidden << quint32(info.style) << info.hasStyle;
            out << qint32(sheet.RowInfos().size());
            for (const auto& [row, info] : sheet.RowInfos())
                out << qint32(row) << qint32(info.height) << info.hidden;
            out << qint32(sheet.RowBreaks().size());
            for (const int row : sheet.RowBreaks())
                out << qint32(row);
            out << qint32(sheet.ColBreaks().size());
            for (const int col : sheet.ColBreaks())
                out << qint32(col);
            out << qint32(sheet.Merges().size());
            for (const Range& merge : sheet.Merges())
                out << qint32(merge.row1) << qint32(merge.col1) << qint32(merge.row2) << qint32(merge.col2);
            out << qint32(sheet.Rows().size());
            for (const auto& [row, cells] : sheet.Rows()) {
                // Cells are written from column 1 without their column numbers, so empty ones must
                // be written too to keep the places of those after them.
                out << qint32(row) << qint32(cells.size());
                for (const Cell& cell : cells)
                    out << quint8(cell.kind) << quint32(cell.style) << cell.text << cell.number;
            }
        }
    }
    ReplaceFileBytes(path, bytes);
}

// Reads into a separate workbook and hands it over at the very end, so a damaged file raises an
// exception and leaves book as it was.
void ReadVts(Workbook& book, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[8];
    qint32 version = 0;
    // The version is read only when the first 8 bytes match, through the comma expression. A file
    // that is too short, of another kind or of a newer version is refused here.
    if (in.readRawData(magic, 8) != 8 || std::memcmp(magic, VtsMagic, 8) != 0 ||
        (in >> version, version < VtsFirstVersion || version > VtsVersion))
        throw platform::Exception(QStringLiteral("%1 is no book of this program").arg(path));
    Workbook read;
    qint32 fontSize, charSet, width, height, active, styles, sheets;
    in >> read.defaultFontName >> fontSize >> charSet >> width >> height >> read.numberFormat >> read.title >> active >>
        styles;
    read.defaultFontSize = fontSize, read.defaultFontCharSet = charSet;
    read.defaultColumnWidth = width, read.defaultRowHeight = height;
    std::vector<std::uint32_t> styleMap;
    // Testing the stream each time ends the loop when the data runs out, however large the stored
    // count is. The loops below do the same.
    for (qint32 i = 0; i < styles && in.status() == QDataStream::Ok; ++i)
        styleMap.push_back(read.Intern(ReadStyle(in)));
    // Intern may give a style another number than it had in the file, so stored numbers are
    // translated through styleMap. If file style 2 was interned as 1, a cell with 2 gets 1.
    // Numbers beyond the list fall back to style 0.
    const auto style = [&](quint32 index) { return index < styleMap.size() ? styleMap[index] : 0u; };
    in >> sheets;
    // The count is tested before SetSheetCount, so a damaged number cannot ask for a huge book.
    if (in.status() != QDataStream::Ok || sheets < 1 || sheets > 4096)
        throw platform::Exception(QStringLiteral("%1 is damaged").arg(path));
    read.SetSheetCount(sheets);
    for (int s = 1; s <= sheets; ++s) {
        Sheet& sheet = read.SheetAt(s);
        QString name;
        qint32 fixedRow, fixedCol, fixedRows, fixedCols, scale, count;
        in >> name >> fixedRow >> fixedCol >> fixedRows >> fixedCols >> scale >> sheet.showZeroValues >>
            sheet.showGridLines;
        sheet.SetName(name);
        sheet.fixedRow = fixedRow, sheet.fixedCol = fixedCol, sheet.fixedRows = fixedRows;
        sheet.fixedCols = fixedCols, sheet.viewScale = scale;
        ReadLayout(in, sheet.Layout());
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 col, w;
            quint32 st;
            ColumnInfo info;
            in >> col >> w >> info.hidden >> st >> info.hasStyle;
            info.width = w, info.style = style(st);
            sheet.Column(col) = info;
        }
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 row, h;
            bool hidden;
            in >> row >> h >> hidden;
            sheet.Row(row) = RowInfo{h, hidden};
        }
        // Row breaks come first and column breaks second, as WriteVts writes them.
        for (std::set<int>* breaks : {&sheet.RowBreaks(), &sheet.ColBreaks()}) {
            in >> count;
            for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                qint32 at;
                in >> at;
                breaks->insert(at);
            }
        }
        // Version 1 has no merged ranges. Reading them from such a file would take the row count
        // for the number of merges.
        if (version >= 2) {
            in >> count;
            for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                Range merge;
                in >> merge.row1 >> merge.col1 >> merge.row2 >> merge.col2;
                if (merge.row1 < 1 || merge.col1 < 1 || merge.row2 < merge.row1 || merge.col2 < merge.col1)
                    throw platform::Exception(QStringLiteral("%1 is damaged").arg(path));
                sheet.Merge(merge);
            }
        }
        in >> count;
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 row, cells;
            in >> row >> cells;
            if (cells < 0 || cells > 16384)
                throw platform::Exception(QStringLiteral("%1 is damaged").arg(path));
            for (int c = 1; c <= cells && in.status() == QDataStream::Ok; ++c) {
                quint8 kind;
                quint32 st;
                QString text;
                double number;
                in >> kind >> st >> text >> number;
                // Skipped after all four fields are read, so the stream stays in step. Such cells
                // are just place holders in the file and need no entry in the sheet.
                if (kind == quint8(CellKind::Empty) && st == 0)
                    continue;
                Cell& cell = sheet.At(row, c);
                // The test relies on Formula being the last CellKind. A higher number in the file
                // gives an empty cell instead of an invalid enum value.
                cell.kind = kind <= quint8(CellKind::Formula) ? CellKind(kind) : CellKind::Empty;
                cell.style = style(st);
                cell.text = text;
                cell.number = number;
            }
        }
    }
    // The stream keeps its first error, so this one test catches a file that ended early in any of
    // the loops above.
    if (in.status() != QDataStream::Ok)
        throw platform::Exception(QStringLiteral("%1 is damaged").arg(path));
    read.SetActive(active);
    book.Assign(std::move(read));
}

} // namespace reports::sheet

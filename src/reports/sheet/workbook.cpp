// The spreadsheet model: cells by row, styles shared through one table.
#include "reports/sheet/workbook.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace reports::sheet {

namespace {

// Stores each sheet as a map from row number to a vector of cells; a cell with neither content nor
// a style is blank. Reads go through Find, which answers null for blank cells, and writes through
// At, which makes the row and its cells up to the column. A cell holds an index into the book's
// style table, which Intern extends when no equal style exists; index 0 is the plain style. Cell,
// merge and sheet-list edits raise the book's generation number through Touch. Clearing and column
// shifts also trim trailing blanks, which keeps the last row and column close to what is used.
bool Blank(const Cell& cell)
{
    return cell.kind == CellKind::Empty && cell.style == 0;
}

} // namespace

QString ColumnName(int col)
{
    QString name;
    // The letters count without a zero digit, so one is taken off before each remainder and
    // division. 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1, "A", hence "AB"; 52 gives "AZ". Zero
    // or a negative number gives an empty name.
    for (int n = col; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

int ColumnNumber(const QString& name)
{
    int col = 0;
    for (const QChar c : name) {
        const char16_t u = c.toUpper().unicode();
        // The size test comes before the multiplication, so a long run of letters returns 0
        // instead of overflowing the int. "AB" gives 1 * 26 + 2 = 28. An empty name also ends as
        // 0, which ParsePrintTitles reads as "no column given".
        if (u < u'A' || u > u'Z' || col > 100000)
            return 0;
        col = col * 26 + (u - u'A' + 1);
    }
    return col;
}

PrintTitleRange ParsePrintTitles(const QString& titles)
{
    // "$A$1:$IV$1" repeats row 1, "$A$1:$A$16384" column A; a full-width range names rows, a full-height one
    // columns, and "$A:$A" or "$1:$1" either alone. Several ranges are separated by ",".
    PrintTitleRange result;
    static const QRegularExpression part(QStringLiteral(R"(^\$?([A-Za-z]*)\$?(\d*):\$?([A-Za-z]*)\$?(\d*)$)"));
    for (const QString& piece : titles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto match = part.match(piece.trimmed());
        // A piece of another form is passed over and the remaining pieces still count.
        if (!match.hasMatch())
            continue;
        const int c1 = ColumnNumber(match.captured(1));
        const int r1 = match.captured(2).toInt();
        const int c2 = ColumnNumber(match.captured(3));
        const int r2 = match.captured(4).toInt();
        // Absent on both sides counts as full width, and so does column 1 to 256 or beyond.
        // "$A$1:$IV$1" gives c1 = 1 and c2 = 256, "$1:$3" gives 0 and 0; both therefore name rows.
        const bool allColumns = (c1 == 0 && c2 == 0) || (c1 <= 1 && c2 >= 256);
        const bool allRows = (r1 == 0 && r2 == 0) || (r1 <= 1 && r2 >= 16384);
        if (allColumns && r1 > 0) {
            result.row1 = r1;
            // The larger number is taken so that row2 never falls below row1. When two pieces name
            // rows, the later one replaces the earlier.
            result.row2 = std::max(r1, r2);
        } else if (allRows && c1 > 0) {
            result.col1 = c1;
            result.col2 = std::max(c1, c2);
        }
    }
    return result;
}

// Equal styles must hash alike, because Intern searches a single bucket. Different styles may
// share a hash, since Intern compares them with == as well. A new field of CellStyle left out here
// would cost longer buckets, not wrong matches.
std::size_t HashStyle(const CellStyle& s)
{
    std::size_t h = qHash(s.fontName) ^ qHash(s.numberFormat) * 31 ^ qHash(s.validationText) * 17;
    const int values[] = {s.fontSize,
                          s.fontCharSet,
                          s.bold,
                          s.italic,
                          s.underline,
                          s.strikeout,
                          static_cast<int>(s.fontColor),
                          s.hAlign,
                          s.vAlign,
                          s.wordWrap,
                          s.patternStyle,
                          static_cast<int>(s.patternFG),
                          static_cast<int>(s.patternBG),
                          s.locked,
                          s.hidden};
    for (const int v : values)
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    for (int i = 0; i < 4; ++i)
        h = h * 1000003u ^ static_cast<std::size_t>(s.borderStyle[i] * 7 + static_cast<int>(s.borderColor[i]));
    return h;
}

// ---- Sheet

const Cell* Sheet::Find(int row, int col) const
{
    const auto found = rows_.find(row);
    // A row's vector ends at the last column made in it, so a column beyond its size is simply a
    // cell that does not exist.
    if (found == rows_.end() || col < 1 || col > static_cast<int>(found->second.size()))
        return nullptr;
    const Cell& cell = found->second[col - 1];
    // An empty cell that has a style is still returned; callers must look at its kind before they
    // take it for content.
    return Blank(cell) ? nullptr : &cell;
}

// The column must be at least 1, as it is used as an index less one. The returned reference lasts
// until the row's vector is resized or the row is removed, so a further At on the same row can end
// it.
Cell& Sheet::At(int row, int col)
{
    Touch();
    std::vector<Cell>& cells = rows_[row];
    if (static_cast<int>(cells.size()) < col) {
        // Only the cells added now take their column's format, including those that fill the gap
        // to the left of the wanted one. With two cells present, At(row, 5) makes columns 3, 4 and
        // 5. Cells made earlier keep their own style.
        const std::size_t from = cells.size();
        cells.resize(col);
        for (std::size_t c = from; c < cells.size(); ++c)
            if (const ColumnInfo* info = FindColumn(static_cast<int>(c) + 1); info && info->hasStyle)
                cells[c].style = info->style;
    }
    return cells[col - 1];
}

void Sheet::SetText(int row, int col, const QString& text)
{
    Cell& cell = At(row, col);
    // Empty text turns the cell back to Empty but leaves its style, so a formatted cell stays
    // formatted.
    cell.kind = text.isEmpty() ? CellKind::Empty : CellKind::Text;
    cell.text = text;
    cell.number = 0;
}

void Sheet::SetNumber(int row, int col, double value)
{
    Cell& cell = At(row, col);
    cell.kind = CellKind::Number;
    cell.text.clear();
    cell.number = value;
}

void Sheet::SetFormula(int row, int col, const QString& formula)
{
    Cell& cell = At(row, col);
    cell.kind = CellKind::Formula;
    cell.text = formula;
    // The cell stores no result; the number is reset so that an earlier value does not linger
    // behind the formula.
    cell.number = 0;
}

void Sheet::Clear(int row, int col)
{
    ClearRange(Range{row, col, row, col}, 1);
}

void Sheet::ClearRange(const Range& range, int clearType)
{
    Touch();
    // Only merges that lie wholly inside the range end; one that reaches outside it stays.
    // Clearing contents alone, type 3, leaves merges as they are.
    if (clearType == 1 || clearType == 2)
        std::erase_if(merges_, [&](const Range& merge) {
            return range.Contains(merge.row1, merge.col1) && range.Contains(merge.row2, merge.col2);
        });
    for (auto it = rows_.lower_bound(range.row1); it != rows_.end() && it->first <= range.row2;) {
        std::vector<Cell>& cells = it->second;
        // The end is cut to the cells the row has, so clearing up to the sheet's last column makes
        // no new cells.
        const int last = std::min<int>(range.col2, static_cast<int>(cells.size()));
        for (int c = std::max(range.col1, 1); c <= last; ++c) {
            Cell& cell = cells[c - 1];
            if (clearType == 1 || clearType == 3) {
                cell.kind = CellKind::Empty;
                cell.text.clear();
                cell.number = 0;
            }
            if (clearType == 1 || clearType == 2)
                cell.style = 0;
        }
        // Trailing blanks are dropped and then the row itself if nothing remains, because LastRow
        // and LastCol read the map and the vector sizes.
        while (!cells.empty() && Blank(cells.back()))
            cells.pop_back();
        it = cells.empty() ? rows_.erase(it) : std::next(it);
    }
}

void Sheet::ShiftRows(int from, int by)
{
    std::map<int, std::vector<Cell>> moved;
    for (auto& [row, cells] : rows_)
        if (row < from)
            moved.emplace(row, std::move(cells));
        else if (row + by >= from && row + by >= 1)
            moved.emplace(row + by, std::move(cells));
    rows_ = std::move(moved);
    std::map<int, RowInfo> info;
    for (auto& [row, value] : rowInfo_)
        if (row < from)
            info.emplace(row, value);
        else if (row + by >= from && row + by >= 1)
            info.emplace(row + by, value);
    rowInfo_ = std::move(info);
    ShiftMerges(from, by, &Range::row1, &Range::row2);
}

void Sheet::ShiftColumns(int from, int by)
{
    for (auto& [row, cells] : rows_) {
        // The row has no cell at or after the first column to move. This also keeps the iterator
        // arithmetic below within the vector.
        if (static_cast<int>(cells.size()) < from)
            continue;
        std::vector<Cell> shifted(cells.begin(), cells.begin() + (from - 1));
        if (by > 0) {
            // Inserting opens a gap of blank cells with the plain style: two columns inserted at
            // column 3 turn A B C D into A B, two blanks, C D.
            shifted.resize(from - 1 + by);
            shifted.insert(shifted.end(), cells.begin() + (from - 1), cells.end());
        } else {
            const int skip = std::min<int>(-by, static_cast<int>(cells.size()) - (from - 1));
            shifted.insert(shifted.end(), cells.begin() + (from - 1) + skip, cells.end());
        }
        while (!shifted.empty() && Blank(shifted.back()))
            shifted.pop_back();
        cells = std::move(shifted);
    }
    std::erase_if(rows_, [](const auto& entry) { return entry.second.empty(); });
    std::map<int, ColumnInfo> info;
    for (auto& [col, value] : columns_)
        if (col < from)
            info.emplace(col, value);
        else if (col + by >= from && col + by >= 1)
            info.emplace(col + by, value);
    columns_ = std::move(info);
    ShiftMerges(from, by, &Range::col1, &Range::col2);
}

void Sheet::ShiftMerges(int from, int by, int Range::*first, int Range::*last)
{
    // Lines from `from` on move by `by`; a negative `by` removes the lines before `from` that the move covers,
    // and a merge loses them (or ends when no more than one cell is left).
    const int removedFrom = by < 0 ? from + by : from;
    for (Range& merge : merges_) {
        int& a = merge.*first;
        int& b = merge.*last;
        if (by > 0) {
            // An insertion inside a merge widens it: with one line inserted at 3, a merge over 2
            // to 4 becomes 2 to 5, while a merge over 3 to 4 moves to 4 to 5.
            a = a >= from ? a + by : a;
            b = b >= from ? b + by : b;
            continue;
        }
        a = a >= from ? a + by : std::min(a, removedFrom);
        b = b >= from ? b + by : b >= removedFrom ? removedFrom - 1 : b;
    }
    std::erase_if(merges_, [](const Range& merge) {
        return merge.row2 < merge.row1 || merge.col2 < merge.col1 ||
               (merge.row1 == merge.row2 && merge.col1 == merge.col2);
    });
}

void Sheet::Merge(const Range& range)
{
    Touch();
    // Ending the overlapped merges first keeps merges from overlapping, which MergeAt relies on
    // when it returns the first match.
    Unmerge(range);
    if (range.row2 > range.row1 || range.col2 > range.col1)
        merges_.push_back(range);
}

void Sheet::Unmerge(const Range& range)
{
    Touch();
    std::erase_if(merges_, [&](const Range& merge) { return merge.Overlaps(range); });
}

std::pair<int, int> Sheet::ShownEnd() const
{
    int lastRow = LastRow(), lastCol = LastCol();
    // A merge counts only when Find returns its top-left cell, the one shown over the whole merge.
    for (const Range& merge : merges_)
        if (Find(merge.row1, merge.col1))
            lastRow = std::max(lastRow, merge.row2), lastCol = std::max(lastCol, merge.col2);
    return {lastRow, lastCol};
}

const Range* Sheet::MergeAt(int row, int col) const
{
    for (const Range& merge : merges_)
        if (merge.Contains(row, col))
            return &merge;
    return nullptr;
}

void Sheet::DeleteRows(int first, int last)
{
    Touch();
    // Merges wholly inside the removed rows end here, before the remaining ones are adjusted.
    ClearRange(Range{first, 1, last, book_->maxCol}, 1);
    ShiftRows(last + 1, -(last - first + 1));
}

void Sheet::DeleteColumns(int first, int last)
{
    Touch();
    ClearRange(Range{1, first, book_->maxRow, last}, 1);
    ShiftColumns(last + 1, -(last - first + 1));
}

void Sheet::InsertRows(int first, int last)
{
    Touch();
    // The count includes both ends: inserting 3 to 4 moves row 3 to row 5.
    ShiftRows(first, last - first + 1);
}

void Sheet::InsertColumns(int first, int last)
{
    Touch();
    ShiftColumns(first, last - first + 1);
}

void Sheet::MoveRange(const Range& range, int row, int col)
{
    // Cells and merges are copied out before the range is cleared, so source and target may
    // overlap. With B2 as the top-left cell and D5 as the target, a cell taken from row 3, column
    // 2 lands at row 6, column 4.
    std::vector<std::pair<std::pair<int, int>, Cell>> taken;
    for (auto it = rows_.lower_bound(range.row1); it != rows_.end() && it->first <= range.row2; ++it)
        for (int c = range.col1; c <= std::min<int>(range.col2, static_cast<int>(it->second.size())); ++c)
            if (!Blank(it->second[c - 1]))
                taken.push_back({{it->first, c}, it->second[c - 1]});
    std::vector<Range> moving;
    for (const Range& merge : merges_)
        if (range.Contains(merge.row1, merge.col1) && range.Contains(merge.row2, merge.col2))
            moving.push_back(Range{merge.row1 - range.row1 + row, merge.col1 - range.col1 + col,
                                   merge.row2 - range.row1 + row, merge.col2 - range.col1 + col});
    ClearRange(range, 1);
    for (auto& [position, cell] : taken)
        At(position.first - range.row1 + row, position.second - range.col1 + col) = std::move(cell);
    for (const Range& merge : moving)
        Merge(merge);
}

int Sheet::LastRow() const
{
    // A row counts once At has made it, even if its cells are still blank.
    return rows_.empty() ? 0 : rows_.rbegin()->first;
}

int Sheet::LastCol() const
{
    int last = 0;
    for (const auto& [row, cells] : rows_)
        last = std::max<int>(last, static_cast<int>(cells.size()));
    return last;
}

const ColumnInfo* Sheet::FindColumn(int col) const
{
    const auto found = columns_.find(col);
    return found == columns_.end() ? nullptr : &found->second;
}

const RowInfo* Sheet::FindRow(int row) const
{
    const auto found = rowInfo_.find(row);
    return found == rowInfo_.end() ? nullptr : &found->second;
}

int Sheet::ColumnWidth(int col) const
{
    const ColumnInfo* info = FindColumn(col);
    // Zero is a width of its own; only a negative value falls back to the book's default.
    return info && info->width >= 0 ? info->width : book_->defaultColumnWidth;
}

int Sheet::RowHeight(int row) const
{
    const RowInfo* info = FindRow(row);
    return info && info->height >= 0 ? info->height : book_->defaultRowHeight;
}

bool Sheet::ColumnHidden(int col) const
{
    const ColumnInfo* info = FindColumn(col);
    return info && info->hidden;
}

bool Sheet::RowHidden(int row) const
{
    const RowInfo* info = FindRow(row);
    return info && info->hidden;
}

void Sheet::Touch()
{
    book_->Touch();
}

// ---- Workbook

Workbook::Workbook()
{
    // The plain style must come first and be entered in the index too, so that Intern returns 0
    // for it; blank cells are recognised by that 0.
    styles_.push_back(CellStyle{});
    styleIndex_[HashStyle(styles_[0])].push_back(0);
    AddSheet();
}

void Workbook::Assign(Workbook&& other)
{
    sheets_ = std::move(other.sheets_);
    // Each sheet points back to its book for defaults, limits and Touch, so the pointer has to
    // follow the move.
    for (auto& sheet : sheets_)
        sheet->book_ = this;
    // The table moves along with the sheets, since the cells' style indexes mean nothing without
    // it.
    styles_ = std::move(other.styles_);
    styleIndex_ = std::move(other.styleIndex_);
    active_ = other.active_;
    defaultFontName = other.defaultFontName;
    defaultFontSize = other.defaultFontSize;
    defaultFontCharSet = other.defaultFontCharSet;
    defaultColumnWidth = other.defaultColumnWidth;
    defaultRowHeight = other.defaultRowHeight;
    numberFormat = other.numberFormat;
    title = other.title;
    // This book's own generation goes on counting instead of taking over the other's, so a reader
    // that remembers a number sees a change.
    Touch();
}

Sheet& Workbook::SheetAt(int number)
{
    // The at call throws for a number out of range, 0 included.
    return *sheets_.at(number - 1);
}

const Sheet& Workbook::SheetAt(int number) const
{
    return *sheets_.at(number - 1);
}

void Workbook::SetActive(int number)
{
    if (number >= 1 && number <= SheetCount())
        active_ = number;
}

Sheet& Workbook::AddSheet()
{
    Touch();
    sheets_.push_back(std::make_unique<Sheet>(*this, sheetNamePattern.arg(sheets_.size() + 1)));
    return *sheets_.back();
}

void Workbook::SetSheetCount(int count)
{
    // A book keeps at least one sheet, because Active indexes the list without a check. Surplus
    // sheets are removed from the end.
    count = std::max(count, 1);
    while (SheetCount() < count)
        AddSheet();
    while (SheetCount() > count)
        sheets_.pop_back();
    active_ = std::min(active_, count);
    Touch();
}

void Workbook::RemoveSheet(int number)
{
    if (SheetCount() <= 1 || number < 1 || number > SheetCount())
        return;
    sheets_.erase(sheets_.begin() + (number - 1));
    // Removing the last sheet while it is active moves the active number back to the new last one.
    active_ = std::min(active_, SheetCount());
    Touch();
}

// Returns the index of an equal style or appends a new one. Entries are not removed or reordered
// here, so indexes held by cells stay valid, but appending can move the table and end a reference
// obtained from Style.
std::uint32_t Workbook::Intern(const CellStyle& style)
{
    std::vector<std::uint32_t>& bucket = styleIndex_[HashStyle(style)];
    for (const std::uint32_t index : bucket)
        if (styles_[index] == style)
            return index;
    styles_.push_back(style);
    bucket.push_back(static_cast<std::uint32_t>(styles_.size() - 1));
    return bucket.back();
}

} // namespace reports::sheet

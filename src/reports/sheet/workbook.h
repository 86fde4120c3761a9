// The spreadsheet model under both report books: sheets of sparse cells with shared styles, column and row
// settings, page layout and selection.
#pragma once

#include "platform/format_settings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace reports::sheet {

// Colours are kept as the books pass them: 0x00BBGGRR.
using Bgr = std::uint32_t;

// Horizontal alignment: 0 not set, 1 general, 2 left, 3 centre, 4 right, 5 fill, 6 justify, 7 distributed.
// Vertical alignment: 0 not set, 1 top, 2 centre, 3 bottom, 4 justify, 5 distributed.
struct CellStyle {
    QString fontName; // empty: the book's default font
    int fontSize = 0; // points; 0: the default size
    int fontCharSet = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    Bgr fontColor = 0;
    int hAlign = 0;
    int vAlign = 0;
    bool wordWrap = false;
    int patternStyle = 0; // 0 none, 1 solid, others shaded
    Bgr patternFG = 0;
    Bgr patternBG = 0xFFFFFF;
    bool locked = true;
    bool hidden = false;
    QString validationText;
    QString numberFormat; // empty: the book's number format for numbers
    // Border line style per side (left, right, top, bottom): 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted,
    // 5 thick, 6 double.
    std::array<int, 4> borderStyle{};
    std::array<Bgr, 4> borderColor{};

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Formula };

struct Cell {
    QString text; // the text of a text cell, the formula text (without "=") of a formula cell
    double number = 0;
    std::uint32_t style = 0;
    CellKind kind = CellKind::Empty;
};

struct ColumnInfo {
    int width = -1; // 1/256 of a character; -1: the default width
    bool hidden = false;
    std::uint32_t style = 0; // the format of the column's cells that were never made
    bool hasStyle = false;
};

struct RowInfo {
    int height = -1; // twips; -1: the default height
    bool hidden = false;
};

// What a printed sheet looks like. Margins are in inches.
struct PageLayout {
    QString header;
    QString footer;
    double leftMargin = 0.75;
    double rightMargin = 0.75;
    double topMargin = 1.0;
    double bottomMargin = 1.0;
    bool landscape = false;
    int scale = 100;
    bool fitToPage = false;
    int fitHPages = 1;
    int fitVPages = 1;
    bool gridLines = false;
    bool hCenter = false;
    bool vCenter = false;
    bool noColor = false;
    bool rowHeading = false;
    bool colHeading = false;
    bool leftToRight = false;
    QString titles; // "$A$1:$IV$1" style: rows and columns repeated on every page
};

struct Range {
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
    bool Contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool Overlaps(const Range& other) const
    {
        return row1 <= other.row2 && other.row1 <= row2 && col1 <= other.col2 && other.col1 <= col2;
    }
    friend bool operator==(const Range&, const Range&) = default;
};

// The rows and columns that a print-titles text names; 0 when it names none.
struct PrintTitleRange {
    int row1 = 0;
    int row2 = 0;
    int col1 = 0;
    int col2 = 0;
};
PrintTitleRange ParsePrintTitles(const QString& titles);

class Workbook;

class Sheet {
public:
    explicit Sheet(Workbook& book, QString name) : book_(&book), name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    const Cell* Find(int row, int col) const;
    // The cell, made when missing (with the column's format when the column has one).
    Cell& At(int row, int col);
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    // The text after its leading "=".
    void SetFormula(int row, int col, const QString& formula);
    void Clear(int row, int col);
    // Clears the range: 1 everything, 2 formats, 3 contents.
    void ClearRange(const Range& range, int clearType);
    // Rows, or columns, from `first` to `last` removed and the others moved up or left; or inserted.
    void DeleteRows(int first, int last);
    void DeleteColumns(int first, int last);
    void InsertRows(int first, int last);
    void InsertColumns(int first, int last);
    // Moves a range so that its top-left cell lands at (row, col); the cells it leaves are emptied.
    void MoveRange(const Range& range, int row, int col);

    // Merged ranges show their top-left cell over the whole range; they never overlap.
    const std::vector<Range>& Merges() const { return merges_; }
    // Merges the range, in place of the merges it overlaps; a range of one cell merges nothing.
    void Merge(const Range& range);
    // Ends every merge that overlaps the range.
    void Unmerge(const Range& range);
    // The merge that holds the cell, or none.
    const Range* MergeAt(int row, int col) const;
    // The last row and column that hold a cell or that a merged range with a content cell covers: what is shown
    // when the sheet is printed or written as a page.
    std::pair<int, int> ShownEnd() const;

    int LastRow() const;
    int LastCol() const;
    bool IsEmpty() const { return rows_.empty(); }
    // The rows that hold cells, in order; each row's cells by column (index 0 is column 1).
    const std::map<int, std::vector<Cell>>& Rows() const { return rows_; }

    ColumnInfo& Column(int col) { return columns_[col]; }
    const ColumnInfo* FindColumn(int col) const;
    RowInfo& Row(int row) { return rowInfo_[row]; }
    const RowInfo* FindRow(int row) const;
    int ColumnWidth(int col) const;
    int RowHeight(int row) const;
    bool ColumnHidden(int col) const;
    bool RowHidden(int row) const;
    const std::map<int, ColumnInfo>& Columns() const { return columns_; }
    const std::map<int, RowInfo>& RowInfos() const { return rowInfo_; }

    std::set<int>& RowBreaks() { return rowBreaks_; }
    const std::set<int>& RowBreaks() const { return rowBreaks_; }
    std::set<int>& ColBreaks() { return colBreaks_; }
    const std::set<int>& ColBreaks() const { return colBreaks_; }

    PageLayout& Layout() { return layout_; }
    const PageLayout& Layout() const { return layout_; }

    // Frozen panes: the first frozen row and column and how many are frozen.
    int fixedRow = 1;
    int fixedCol = 1;
    int fixedRows = 0;
    int fixedCols = 0;
    int topRow = 1;
    int viewScale = 100;
    bool showZeroValues = true;
    bool showGridLines = true;

    std::vector<Range> selection{Range{}};
    int activeRow = 1;
    int activeCol = 1;

    Workbook& Book() const { return *book_; }

private:
    friend class Workbook;
    void Touch();
    void ShiftRows(int from, int by);
    void ShiftColumns(int from, int by);
    void ShiftMerges(int from, int by, int Range::*first, int Range::*last);

    Workbook* book_;
    QString name_;
    std::map<int, std::vector<Cell>> rows_;
    std::map<int, ColumnInfo> columns_;
    std::map<int, RowInfo> rowInfo_;
    std::set<int> rowBreaks_;
    std::set<int> colBreaks_;
    std::vector<Range> merges_;
    PageLayout layout_;
};

// The book: its sheets, the styles they share, its defaults and what changed since a reader looked.
class Workbook {
public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    // Takes the other book's sheets, styles and settings, keeping its own number settings (its owner's); the
    // other book is left with none.
    void Assign(Workbook&& other);

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    // By number from 1.
    Sheet& SheetAt(int number);
    const Sheet& SheetAt(int number) const;
    Sheet& Active() { return *sheets_[active_ - 1]; }
    const Sheet& Active() const { return *sheets_[active_ - 1]; }
    int ActiveNumber() const { return active_; }
    void SetActive(int number);
    Sheet& AddSheet();
    void SetSheetCount(int count);
    void RemoveSheet(int number);

    // The style table: index 0 is the plain style.
    std::uint32_t Intern(const CellStyle& style);
    const CellStyle& Style(std::uint32_t index) const { return styles_[index]; }
    int StyleCount() const { return static_cast<int>(styles_.size()); }

    QString defaultFontName = QStringLiteral("Arial");
    int defaultFontSize = 10;
    int defaultFontCharSet = 1;
    int defaultColumnWidth = 2340; // 1/256 of a character
    int defaultRowHeight = 255;    // twips
    QString numberFormat;          // the format of numbers whose cell names none
    // The separators that numbers are shown, typed and pasted with: the process's unless the book's owner gives
    // its own (a report of an English session shows 1,234.50).
    platform::TFormatSettings numberSettings = platform::FormatSettings();
    QString title;
    QString sheetNamePattern = QStringLiteral("Sheet%1");
    int maxRow = 16384;
    int maxCol = 256;

    // Counts every change, so that formula values and views know when to look again.
    std::uint64_t Generation() const { return generation_; }
    void Touch() { ++generation_; }

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<CellStyle> styles_;
    std::map<std::size_t, std::vector<std::uint32_t>> styleIndex_;
    int active_ = 1;
    std::uint64_t generation_ = 0;
};

std::size_t HashStyle(const CellStyle& style);

// "A", "B", ... "Z", "AA" for the column numbers from 1.
QString ColumnName(int col);
// The column number of a column name, 0 when it is none.
int ColumnNumber(const QString& name);

} // namespace reports::sheet

// The late-bound spreadsheet application over our workbook model.
#include "reports/sheet_automation.h"

#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/workbook.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <mutex>

namespace reports {

namespace {

using platform::Variant;
using sheet::Range;

// Answers late-bound calls, made by member name, with objects that read and edit the workbook
// model. CreateOleObject finds a factory by program id in a registry guarded by a mutex;
// NewSheetApplication makes the application object, from which a caller goes on to workbooks,
// sheets and ranges. The sheet, range and page-break objects hold a shared pointer to the model
// and a sheet number, so separate objects for one place see the same data and keep the book alive.
// Range edits run over the cells through ForEach, and format changes through Restyle and the
// shared style table.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

// Keys are program ids in lower case, and callers hold RegistryLock while they use the map. As a
// local static it is built on first use, so a registration made during static initialisation finds
// it ready.
std::map<QString, AutomationFactory>& Registry()
{
    static std::map<QString, AutomationFactory> registry;
    return registry;
}

// Alignment constants of the application's object model.
constexpr int XlLeft = -4131;
// This one constant serves both directions: SetHorizontal turns it into 3 and SetVertical into 2,
// the model's two numbers for centre.
constexpr int XlCenter = -4108;
constexpr int XlRight = -4152;
constexpr int XlTop = -4160;
constexpr int XlBottom = -4107;

// One A1 name ("B3"), a column ("B") or a row ("3"), as a range of the sheet.
Range ParseName(const QString& name, int maxRow, int maxCol)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\$?([A-Za-z]*)\$?(\d*)$)"));
    const auto match = pattern.match(name.trimmed());
    // Both parts of the pattern are optional, so empty text or a lone "$" would match it; the
    // second test rejects those.
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        throw platform::Exception(QStringLiteral("\"%1\" names no cell").arg(name));
    const int col = sheet::ColumnNumber(match.captured(1));
    const int row = match.captured(2).toInt();
    // A missing part widens to the whole sheet. "B3" gives row 3, column 2 alone; "B" gives column
    // 2 from row 1 to maxRow; "3" gives row 3 from column 1 to maxCol.
    return Range{row > 0 ? row : 1, col > 0 ? col : 1, row > 0 ? row : maxRow, col > 0 ? col : maxCol};
}

class SheetObject;

// A rectangle of cells on one sheet, with both ends included. It stores positions and not cells,
// so each call looks at the model as it is then, and a range may reach over cells that were never
// made.
class RangeObject : public platform::DispatchObject {
public:
    RangeObject(std::shared_ptr<sheet::Workbook> book, int sheet, Range range)
        : book_(std::move(book)), sheet_(sheet), range_(range)
    {
    }
    const platform::MemberTable& DispatchMembers() const override
    {
        // The member table is built once and shared by all ranges; it ties the names a caller uses
        // to the methods below.
        static const platform::Members<RangeObject> members{
            "Range",
            {platform::Property("Value", &RangeObject::Value, &RangeObject::SetValue),
             platform::Property("Formula", &RangeObject::FormulaText, &RangeObject::SetFormula),
             platform::Property("MergeCells", &RangeObject::Merged, &RangeObject::SetMergeCells),
             platform::Property("ColumnWidth", &RangeObject::Zero, &RangeObject::SetColumnWidth),
             platform::Property("RowHeight", &RangeObject::Zero, &RangeObject::SetRowHeight),
             platform::Property("NumberFormat", &RangeObject::Empty, &RangeObject::SetNumberFormat),
             platform::Property("HorizontalAlignment", &RangeObject::Zero, &RangeObject::SetHorizontal),
             platform::Property("VerticalAlignment", &RangeObject::Zero, &RangeObject::SetVertical),
             platform::Property("WrapText", &RangeObject::False, &RangeObject::SetWrapText),
             platform::Property("EntireColumn", &RangeObject::EntireColumn),
             platform::Property("EntireRow", &RangeObject::EntireRow),
             platform::Method("Borders", &RangeObject::Borders), platform::Method("AutoFit", &RangeObject::AutoFit),
             platform::Method("Group", &RangeObject::Group), platform::Method("Copy", &RangeObject::Copy),
             platform::Method("select", &RangeObject::Select)}};
        return members;
    }

    // The sheet is looked up by number on each call, so this object refers to whichever sheet
    // holds that number at the time.
    sheet::Sheet& Sheet() const { return book_->SheetAt(sheet_); }
    const Range& Area() const { return range_; }

    Variant Value() const
    {
        // Reading takes the top-left cell alone, whatever the size of the range. A blank cell
        // gives an empty variant.
        const sheet::Cell* cell = Sheet().Find(range_.row1, range_.col1);
        if (!cell)
            return Variant();
        // A number is passed on as it is stored, without its format; other kinds go out as the
        // text the sheet displays, formulas included.
        if (cell->kind == sheet::CellKind::Number)
            return cell->number;
        return sheet::DisplayText(Sheet(), range_.row1, range_.col1);
    }
    void SetValue(const Variant& value)
    {
        ForEach([&](int r, int c) {
            // Bool is ruled out explicitly so that it is stored as its text and not as a number. A
            // date is stored as its numeric value. Text that begins with "=" stays plain text
            // here, since only SetFormula makes a formula cell.
            if (value.IsNumeric() && value.Type() != platform::VariantType::Bool)
                Sheet().SetNumber(r, c, value.ToDouble());
            else if (value.Type() == platform::VariantType::Date)
                Sheet().SetNumber(r, c, value.ToDate().Value());
            else
                Sheet().SetText(r, c, value.ToString());
        });
    }
    QString FormulaText() const
    {
        const sheet::Cell* cell = Sheet().Find(range_.row1, range_.col1);
        // Cells keep a formula without its leading "=", so it is put back here; other cells give
        // an empty string.
        return cell && cell->kind == sheet::CellKind::Formula ? QLatin1Char('=') + cell->text : QString();
    }
    void SetFormula(const QString& formula)
    {
        const QString text = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
        // The check comes once, ahead of the loop, so an exception from it leaves the cells as
        // they were.
        sheet::CheckFormula(text);
        ForEach([&](int r, int c) { Sheet().SetFormula(r, c, text); });
    }
    bool Merged() const
    {
        const Range* merge = Sheet().MergeAt(range_.row1, range_.col1);
        // One merge must hold both corners. As a merge is a rectangle, it then covers everything
        // between them, so part of a merged area also counts as merged.
        return merge && merge->Contains(range_.row2, range_.col2);
    }
    void SetMergeCells(bool merged)
    {
        // The far corner is cut to the book's limits before the merge is stored. Merge then
        // replaces the merges it overlaps.
        const Range clipped{range_.row1, range_.col1, Clip(range_.row2, book_->maxRow),
                            Clip(range_.col2, book_->maxCol)};
        if (merged)
            Sheet().Merge(clipped);
        else
            Sheet().Unmerge(clipped);
    }
    double Zero() const { return 0; }
    QString Empty() const { return {}; }
    bool False() const { return false; }
    void SetColumnWidth(double characters)
    {
        for (int c = range_.col1; c <= Clip(range_.col2, book_->maxCol); ++c)
            Sheet().Column(c).width = static_cast<int>(characters * 256);
        // Column hands out a plain reference and does not count the change, so it is counted here.
        book_->Touch();
    }
    void SetRowHeight(double points)
    {
        // The loop ends at the last used row, though the first row of the range is always set.
        // Without that bound, a range over whole columns would store a height for each of the
        // sheet's rows.
        for (int r = range_.row1; r <= Clip(range_.row2, std::max(Sheet().LastRow(), range_.row1)); ++r)
            Sheet().Row(r).height = static_cast<int>(points * 20);
        book_->Touch();
    }
    void SetNumberFormat(const QString& format)
    {
        Restyle([&](sheet::CellStyle& s) { s.numberFormat = format; });
    }
    void SetHorizontal(int alignment)
    {
        // Alignments other than left, centre and right fall back to 1, general.
        const int mapped = alignment == XlLeft ? 2 : alignment == XlCenter ? 3 : alignment == XlRight ? 4 : 1;
        Restyle([&](sheet::CellStyle& s) { s.hAlign = mapped; });
    }
    void SetVertical(int alignment)
    {
        // Alignments other than top, centre and bottom become 0, not set; here the model's numbers
        // for top and centre are 1 and 2, one less than for left and centre across.
        const int mapped = alignment == XlTop ? 1 : alignment == XlCenter ? 2 : alignment == XlBottom ? 3 : 0;
        Restyle([&](sheet::CellStyle& s) { s.vAlign = mapped; });
    }
    void SetWrapText(bool wrap)
    {
        Restyle([&](sheet::CellStyle& s) { s.wordWrap = wrap; });
    }
    std::shared_ptr<RangeObject> EntireColumn() const
    {
        // The new range keeps the columns and takes the full height. It is an object of its own,
        // so this range stays as it was.
        return std::make_shared<RangeObject>(book_, sheet_, Range{1, range_.col1, book_->maxRow, range_.col2});
    }
    std::shared_ptr<RangeObject> EntireRow() const
    {
        return std::make_shared<RangeObject>(book_, sheet_, Range{range_.row1, 1, range_.row2, book_->maxCol});
    }
    // Defined after BorderObject, because its body creates one and BorderObject in turn calls a
    // method of this class.
    std::shared_ptr<platform::DispatchObject> Borders(int which);
    void AutoFit()
    {
        for (int c = range_.col1; c <= Clip(range_.col2, Sheet().LastCol()); ++c) {
            int widest = 0;
            // The whole column is measured, not just the rows of the range, so long text elsewhere
            // in the column still counts.
            for (int r = 1; r <= Sheet().LastRow(); ++r)
                widest = std::max(widest, static_cast<int>(sheet::DisplayText(Sheet(), r, c).size()));
            // One character is added as a margin: a widest text of 9 gives 10 * 256 = 2560. The
            // length is counted in characters without regard to the font. A column that shows no
            // text keeps its width.
            if (widest > 0)
                Sheet().Column(c).width = (widest + 1) * 256;
        }
        book_->Touch();
    }
    void Group(const Variant&, const Variant&, const Variant&, const Variant&) { grouped_ = true; }
    void Copy(const std::shared_ptr<RangeObject>& destination)
    {
        if (!destination)
            throw platform::Exception(QStringLiteral("Copy needs a destination range"));
        sheet::Sheet& from = Sheet();
        sheet::Sheet& to = destination->Sheet();
        // The source is read only as far as its sheet has rows; columns are bounded in the same
        // way below.
        const int lastRow = std::min(range_.row2, from.LastRow());
        for (int r = range_.row1; r <= lastRow; ++r)
            for (int c = range_.col1; c <= Clip(range_.col2, from.LastCol()); ++c) {
                // Each cell keeps its offset from the top-left corner: from B2 to D5, the cell in
                // row 3, column 2 goes to row 5 + 3 - 2 = 6, column 4 + 2 - 2 = 4.
                const int tr = destination->range_.row1 + r - range_.row1;
                const int tc = destination->range_.col1 + c - range_.col1;
                // The cell is copied with its style index, which has meaning only in the table of
                // the same workbook. A blank source cell clears the target, so old contents do not
                // show through.
                if (const sheet::Cell* cell = from.Find(r, c))
                    to.At(tr, tc) = *cell;
                else
                    to.ClearRange(Range{tr, tc, tr, tc}, 1);
            }
        // Merged ranges inside the source are merged at the destination too.
        const int byRows = destination->range_.row1 - range_.row1, byCols = destination->range_.col1 - range_.col1;
        // The moved merges are gathered first, because source and destination may be one sheet and
        // Merge changes the very list that is being read.
        std::vector<Range> merges;
        for (const Range& merge : from.Merges())
            if (range_.Contains(merge.row1, merge.col1) && range_.Contains(merge.row2, merge.col2))
                merges.push_back(
                    Range{merge.row1 + byRows, merge.col1 + byCols, merge.row2 + byRows, merge.col2 + byCols});
        for (const Range& merge : merges)
            to.Merge(merge);
        book_->Touch();
    }
    void Select()
    {
        // The sheet becomes the active one as well, so the application's ActiveCell then answers
        // with this range's top-left cell.
        book_->SetActive(sheet_);
        Sheet().selection = {range_};
        Sheet().activeRow = range_.row1;
        Sheet().activeCol = range_.col1;
    }
    // Sides are numbered as in CellStyle: 0 left, 1 right, 2 top, 3 bottom; another number changes
    // nothing.
    void SetBorderWeight(int side, int weight)
    {
        Restyle([&](sheet::CellStyle& s) {
            // Weights of 4 and up become line style 5, thick; 3 becomes 2, medium; lower ones
            // become 1, thin.
            if (side >= 0 && side < 4)
                s.borderStyle[side] = weight >= 4 ? 5 : weight >= 3 ? 2 : 1;
        });
    }

private:
    static int Clip(int value, int limit) { return std::min(value, limit); }
    void ForEach(const std::function<void(int, int)>& visit)
    {
        // A range over whole columns reaches to maxRow, so the rows are bounded by the last used
        // one: with 10 rows in use, rows 1 to 10 are visited and not 16384. The bound is fixed
        // before the first visit, so rows made by a visit do not extend the loop.
        const int lastRow = Clip(range_.row2, std::max(range_.row1, Sheet().LastRow()));
        for (int r = range_.row1; r <= lastRow; ++r)
            for (int c = range_.col1; c <= Clip(range_.col2, book_->maxCol); ++c)
                visit(r, c);
    }
    // Applies one change to the cells' formats while the other settings of each cell's style stay
    // as they are.
    void Restyle(const std::function<void(sheet::CellStyle&)>& change)
    {
        ForEach([&](int r, int c) {
            // At makes missing cells, so a format also reaches cells without content, and those
            // then count as not blank. The reference stays good through Intern, which touches the
            // style table and not the row.
            sheet::Cell& cell = Sheet().At(r, c);
            // The style has to be copied: the entry in the table is shared, and a change made in
            // place would alter all cells that use it. Intern then finds or adds the changed copy.
            sheet::CellStyle style = book_->Style(cell.style);
            change(style);
            cell.style = book_->Intern(style);
        });
    }

    std::shared_ptr<sheet::Workbook> book_;
    int sheet_;
    Range range_;
    bool grouped_ = false;
};

// Stands for one kind of border of a range. It holds the range by shared pointer, so it stays
// usable after the caller has let go of the range.
class BorderObject : public platform::DispatchObject {
public:
    BorderObject(std::shared_ptr<RangeObject> range, int which) : range_(std::move(range)), which_(which) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<BorderObject> members{
            "Border", {platform::Property("Weight", &BorderObject::Weight, &BorderObject::SetWeight)}};
        return members;
    }
    int Weight() const { return weight_; }
    void SetWeight(int weight)
    {
        weight_ = weight;
        // Edges 7 left, 8 top, 9 bottom, 10 right; the inside ones (11, 12) draw every cell's own sides.
        switch (which_) {
        case 7: range_->SetBorderWeight(0, weight); break;
        // The numbers do not follow the model's order of left, right, top, bottom, so 8, the top,
        // goes to side 2 and 10, the right, to side 1.
        case 8: range_->SetBorderWeight(2, weight); break;
        case 9: range_->SetBorderWeight(3, weight); break;
        case 10: range_->SetBorderWeight(1, weight); break;
        case 11: range_->SetBorderWeight(0, weight), range_->SetBorderWeight(1, weight); break;
        case 12: range_->SetBorderWeight(2, weight), range_->SetBorderWeight(3, weight); break;
        // Other border numbers draw nothing; the weight is merely remembered in this object.
        default: break;
        }
    }

private:
    std::shared_ptr<RangeObject> range_;
    int which_;
    int weight_ = 0;
};

std::shared_ptr<platform::DispatchObject> RangeObject::Borders(int which)
{
    // The border object needs shared ownership of this range, so the range itself must already be
    // held by a shared pointer. The methods that hand out ranges use make_shared for that reason;
    // shared_from_this would throw for a range on the stack.
    return std::make_shared<BorderObject>(std::static_pointer_cast<RangeObject>(shared_from_this()), which);
}

// The manual page breaks between the rows of one sheet. The breaks live in the sheet, so a new
// object of this class sees those added through an earlier one.
class PageBreaksObject : public platform::DispatchObject {
public:
    explicit PageBreaksObject(std::shared_ptr<sheet::Workbook> book, int sheet) : book_(std::move(book)), sheet_(sheet)
    {
    }
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<PageBreaksObject> members{
            "HPageBreaks",
            {platform::Method("Add", &PageBreaksObject::Add), platform::Property("Count", &PageBreaksObject::Count)}};
        return members;
    }
    void Add(const std::shared_ptr<RangeObject>& before)
    {
        // A break is stored as the row that starts the new page. Nothing can be broken off before
        // row 1, so that row is ignored, as is a missing range. The breaks form a set, so adding
        // the same row twice counts once.
        if (before && before->Area().row1 > 1)
            book_->SheetAt(sheet_).RowBreaks().insert(before->Area().row1);
    }
    int Count() const { return static_cast<int>(book_->SheetAt(sheet_).RowBreaks().size()); }

private:
    std::shared_ptr<sheet::Workbook> book_;
    int sheet_;
};

class OutlineObject : public platform::DispatchObject {
public:
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<OutlineObject> members{
            "Outline", {platform::Property("ShowLevels", &OutlineObject::Levels, &OutlineObject::SetLevels)}};
        return members;
    }
    int Levels() const { return levels_; }
    void SetLevels(int levels) { levels_ = levels; }

private:
    int levels_ = 0;
};

// One sheet of a book, known by its number from 1. It hands out ranges that carry the same book
// and number.
class SheetObject : public platform::DispatchObject {
public:
    SheetObject(std::shared_ptr<sheet::Workbook> book, int sheet) : book_(std::move(book)), sheet_(sheet) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<SheetObject> members{
            "Worksheet",
            {platform::Property("Name", &SheetObject::Name, &SheetObject::SetName),
             platform::Method("Activate", &SheetObject::Activate), platform::Method("Cells", &SheetObject::Cells),
             platform::Method("Range", &SheetObject::RangeOf), platform::Method("Columns", &SheetObject::Columns),
             platform::Method("Rows", &SheetObject::Rows), platform::Property("HPageBreaks", &SheetObject::HPageBreaks),
             platform::Property("Outline", &SheetObject::Outline)}};
        return members;
    }
    QString Name() const { return book_->SheetAt(sheet_).Name(); }
    void SetName(const QString& name) { book_->SheetAt(sheet_).SetName(name); }
    void Activate() { book_->SetActive(sheet_); }
    std::shared_ptr<RangeObject> Cells(int row, int col) const
    {
        // Positions count from 1, and the model uses the column less one as an index, so lower
        // values are refused before a range exists.
        if (row < 1 || col < 1)
            throw platform::Exception(QStringLiteral("No cell at %1, %2").arg(row).arg(col));
        return std::make_shared<RangeObject>(book_, sheet_, Range{row, col, row, col});
    }
    // "A1", "A1:C3", or two names.
    std::shared_ptr<RangeObject> RangeOf(const QString& first, const Variant& second) const
    {
        QString a = first, b = second.IsNull() ? QString() : second.ToString();
        // The colon form is split only when no second name came along: "A1:C3" gives "A1" and
        // "C3". The rest after the first colon stays together, so "A1:B2:C3" fails in ParseName on
        // "B2:C3".
        if (b.isEmpty() && a.contains(QLatin1Char(':')))
            b = a.section(QLatin1Char(':'), 1), a = a.section(QLatin1Char(':'), 0, 0);
        const Range r1 = ParseName(a, book_->maxRow, book_->maxCol);
        const Range r2 = b.isEmpty() ? r1 : ParseName(b, book_->maxRow, book_->maxCol);
        // The smallest and largest ends are taken, so the names may come in either order: "C3"
        // with "A1" gives the same range as "A1:C3". "B:D" gives columns 2 to 4 over the full
        // height.
        return std::make_shared<RangeObject>(book_, sheet_,
                                             Range{std::min(r1.row1, r2.row1), std::min(r1.col1, r2.col1),
                                                   std::max(r1.row2, r2.row2), std::max(r1.col2, r2.col2)});
    }
    std::shared_ptr<RangeObject> Columns(const Variant& which) const
    {
        // A column may be given by name or by number: "C" and 3 lead to the same range.
        const int col = which.Type() == platform::VariantType::Text ? sheet::ColumnNumber(which.ToString())
                                                                    : static_cast<int>(which.ToInt());
        return std::make_shared<RangeObject>(book_, sheet_, Range{1, col, book_->maxRow, col});
    }
    std::shared_ptr<RangeObject> Rows(int row) const
    {
        return std::make_shared<RangeObject>(book_, sheet_, Range{row, 1, row, book_->maxCol});
    }
    std::shared_ptr<PageBreaksObject> HPageBreaks() const { return std::make_shared<PageBreaksObject>(book_, sheet_); }
    std::shared_ptr<OutlineObject> Outline()
    {
        // Made on first request and then kept, so a level set through this sheet object can be
        // read back through it.
        if (!outline_)
            outline_ = std::make_shared<OutlineObject>();
        return outline_;
    }

private:
    std::shared_ptr<sheet::Workbook> book_;
    int sheet_;
    std::shared_ptr<OutlineObject> outline_;
};

// The sheets of one book as a list counted from 1; the book's own list is consulted on each call,
// so the count stays current.
class SheetsObject : public platform::DispatchObject {
public:
    explicit SheetsObject(std::shared_ptr<sheet::Workbook> book) : book_(std::move(book)) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<SheetsObject> members{"Sheets",
                                                             {platform::Property("Count", &SheetsObject::Count),
                                                              platform::Method("Item", &SheetsObject::Item),
                                                              platform::Method("Add", &SheetsObject::Add)}};
        return members;
    }
    int Count() const { return book_->SheetCount(); }
    std::shared_ptr<SheetObject> Item(int index) const
    {
        // The number is tested here so that the caller gets the platform's exception with the
        // number in it, ahead of the model's own range check.
        if (index < 1 || index > book_->SheetCount())
            throw platform::Exception(QStringLiteral("No sheet %1").arg(index));
        return std::make_shared<SheetObject>(book_, index);
    }
    // Adds a sheet after the last one.
    std::shared_ptr<SheetObject> Add()
    {
        book_->AddSheet();
        // AddSheet appends, so the new sheet's number equals the new count. The active sheet does
        // not change.
        return Item(book_->SheetCount());
    }

private:
    std::shared_ptr<sheet::Workbook> book_;
};

// One book as callers see it, sharing the model with the sheets and ranges reached from it.
class WorkbookObject : public platform::DispatchObject {
public:
    explicit WorkbookObject(std::shared_ptr<sheet::Workbook> book) : book_(std::move(book)) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<WorkbookObject> members{
            "Workbook",
            {platform::Property("Sheets", &WorkbookObject::Sheets),
             platform::Property("WorkSheets", &WorkbookObject::Sheets),
             platform::Method("Close", &WorkbookObject::Close)}};
        return members;
    }
    Variant Invoke(const QString& name, platform::InvokeKind kind, const std::vector<Variant>& arguments) override
    {
        // SaveAs takes the path alone or with a file format.
        if (name.compare(QLatin1String("SaveAs"), Qt::CaseInsensitive) == 0 && kind == platform::InvokeKind::Call &&
            (arguments.size() == 1 || arguments.size() == 2)) {
            // SaveAs is answered here because it takes one or two arguments; -1 stands for a
            // format that was not given. The name is matched without regard to case. A call with
            // another number of arguments goes to the base class like the other members.
            SaveAs(arguments[0].ToString(), arguments.size() == 2 ? static_cast<int>(arguments[1].ToInt()) : -1);
            return Variant();
        }
        return DispatchObject::Invoke(name, kind, arguments);
    }
    std::shared_ptr<SheetsObject> Sheets() const { return std::make_shared<SheetsObject>(book_); }
    void Close() { closed_ = true; }
    void SaveAs(const QString& path, int format)
    {
        const QString extension = QFileInfo(path).suffix().toLower();
        // A given format decides over the extension. Without one, "vts" in upper or lower case
        // selects the own format and any other extension gives an xlsx file. Formats other than
        // the two known ones throw before anything is written.
        if (format == XlOwnBook || (format == -1 && extension == u"vts"))
            sheet::WriteVts(*book_, path);
        else if (format == XlOpenXmlWorkbook || format == -1)
            sheet::WriteXlsx(*book_, path);
        else
            throw platform::Exception(QStringLiteral("File format %1 is not known").arg(format));
    }
    const std::shared_ptr<sheet::Workbook>& Book() const { return book_; }

private:
    std::shared_ptr<sheet::Workbook> book_;
    bool closed_ = false;
};

// The books opened or added through one application, in that order. Their numbers start at 1, and
// the last one is what the application takes as its active book.
class WorkbooksObject : public platform::DispatchObject {
public:
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<WorkbooksObject> members{
            "Workbooks",
            {platform::Method("Add", &WorkbooksObject::Add), platform::Method("Open", &WorkbooksObject::Open),
             platform::Method("Item", &WorkbooksObject::Item), platform::Property("Count", &WorkbooksObject::Count)}};
        return members;
    }
    std::shared_ptr<WorkbookObject> Add()
    {
        // A new model already holds one sheet, so its active sheet can be used at once.
        books_.push_back(std::make_shared<WorkbookObject>(std::make_shared<sheet::Workbook>()));
        return books_.back();
    }
    // Opens a book of ours; a workbook of another program cannot be read here.
    std::shared_ptr<WorkbookObject> Open(const QString& path, const Variant&, const Variant&, const Variant&)
    {
        auto book = std::make_shared<sheet::Workbook>();
        sheet::ReadVts(*book, path);
        // The book joins the list only after reading has returned, so an exception while reading
        // leaves the list as it was. The three further arguments are accepted and not used.
        books_.push_back(std::make_shared<WorkbookObject>(book));
        return books_.back();
    }
    std::shared_ptr<WorkbookObject> Item(int index) const
    {
        // Books are found by number alone; 0 and numbers past the count throw.
        if (index < 1 || index > static_cast<int>(books_.size()))
            throw platform::Exception(QStringLiteral("No workbook %1").arg(index));
        return books_[index - 1];
    }
    int Count() const { return static_cast<int>(books_.size()); }

private:
    std::vector<std::shared_ptr<WorkbookObject>> books_;
};

// The root object that a caller starts from. Each one has its own list of books, so two
// applications do not see each other's.
class ApplicationObject : public platform::DispatchObject {
public:
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<ApplicationObject> members{
            "Application",
            {platform::Property("Version", &ApplicationObject::Version),
             platform::Property("Visible", &ApplicationObject::Visible, &ApplicationObject::SetVisible),
             platform::Property("DisplayAlerts", &ApplicationObject::Alerts, &ApplicationObject::SetAlerts),
             platform::Property("Interactive", &ApplicationObject::Interactive, &ApplicationObject::SetInteractive),
             platform::Property("Workbooks", &ApplicationObject::Workbooks),
             platform::Property("ActiveCell", &ApplicationObject::ActiveCell),
             platform::Method("Cells", &ApplicationObject::Cells), platform::Method("Quit", &ApplicationObject::Quit)}};
        return members;
    }
    QString Version() const { return QStringLiteral("16.0"); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Alerts() const { return alerts_; }
    void SetAlerts(bool alerts) { alerts_ = alerts; }
    bool Interactive() const { return interactive_; }
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    std::shared_ptr<WorkbooksObject> Workbooks() const { return workbooks_; }
    std::shared_ptr<RangeObject> Cells(int row, int col) const
    {
        const auto book = ActiveBook();
        // The active sheet's number is fixed in the range at this moment; activating another sheet
        // later does not redirect it.
        return std::make_shared<RangeObject>(book, book->ActiveNumber(), Range{row, col, row, col});
    }
    std::shared_ptr<RangeObject> ActiveCell() const
    {
        const auto book = ActiveBook();
        const sheet::Sheet& sheet = book->Active();
        // The position is copied into the new range, so a later selection does not move a range
        // obtained earlier.
        return std::make_shared<RangeObject>(book, book->ActiveNumber(),
                                             Range{sheet.activeRow, sheet.activeCol, sheet.activeRow, sheet.activeCol});
    }
    void Quit() { quit_ = true; }

private:
    std::shared_ptr<sheet::Workbook> ActiveBook() const
    {
        // Tested first, so that a call without a book is answered with this message and not with
        // one about workbook number 0.
        if (workbooks_->Count() == 0)
            throw platform::Exception(QStringLiteral("No workbook is open"));
        // The book added or opened last counts as the active one.
        return workbooks_->Item(workbooks_->Count())->Book();
    }
    // Created together with the application and handed out on each request, so books added through
    // one reference are seen through the others.
    std::shared_ptr<WorkbooksObject> workbooks_ = std::make_shared<WorkbooksObject>();
    bool visible_ = false;
    bool alerts_ = true;
    bool interactive_ = true;
    bool quit_ = false;
};

} // namespace

void RegisterAutomationClass(const QString& progId, AutomationFactory factory)
{
    const std::lock_guard guard(RegistryLock());
    // Registering an id again replaces its factory. The id is lowered here and in each lookup, so
    // its case does not matter.
    Registry()[progId.toLower()] = std::move(factory);
}

void UnregisterAutomationClass(const QString& progId)
{
    const std::lock_guard guard(RegistryLock());
    // An id that is not registered is left without an error.
    Registry().erase(progId.toLower());
}

bool AutomationClassRegistered(const QString& progId)
{
    const std::lock_guard guard(RegistryLock());
    return Registry().count(progId.toLower()) > 0;
}

std::shared_ptr<platform::DispatchObject> CreateOleObject(const QString& progId)
{
    AutomationFactory factory;
    {
        const std::lock_guard guard(RegistryLock());
        const auto found = Registry().find(progId.toLower());
        if (found == Registry().end())
            throw platform::Exception(QStringLiteral("Invalid class string: %1").arg(progId));
        // The factory is copied so that it can be called after the lock is released. The mutex is
        // not recursive, so a factory that itself registers or looks up a class would otherwise
        // block on it. The copy also stays valid if the id is unregistered in the meantime.
        factory = found->second;
    }
    return factory();
}

std::shared_ptr<platform::DispatchObject> NewSheetApplication()
{
    // Each call makes a separate application without any open book; callers receive it as the
    // general dispatch type, as its class is local to this source.
    return std::make_shared<ApplicationObject>();
}

} // namespace reports

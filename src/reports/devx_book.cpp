// The second report book.
#include "reports/devx_book.h"

#include "core/number_helpers.h"
#include "platform/format_settings.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/sheet_printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace reports {

namespace {

// 0 and 1 reach the same cell.
int Index(int n)
{
    // Negative numbers land on 1 as well, so -1, 0 and 1 all give 1.
    return std::max(n, 1);
}

// The width of a column without any text, in pixels.
constexpr int EmptyColumnPixels = 12;

} // namespace

TRaporBookDevX::TRaporBookDevX(QWidget* owner) : SheetBook(owner)
{
    book_.maxRow = 2147483646;
    book_.sheetNamePattern = QStringLiteral("Sheet%1");
    InitDefaults();
    book_.defaultFontName = QStringLiteral("Verdana");
    book_.defaultFontSize = 10;
    // With an empty selection GetCellFormat returns null, so font setters called before the first
    // SetSelection change no cell.
    Active().selection.clear();
    // The book is left inside an update, so the view does not repaint while a report is being
    // filled. It takes a matching EndUpdate to show the result.
    BeginUpdate();
}

// Calls nest through the counter, and only the outermost one switches painting off.
void TRaporBookDevX::BeginUpdate()
{
    if (updating_++ == 0)
        view_->setUpdatesEnabled(false);
}

// Only the call that brings the counter back to 0 repaints: after two BeginUpdate calls the first
// EndUpdate changes nothing visible. A surplus call is ignored, so the counter never goes below 0
// here.
void TRaporBookDevX::EndUpdate()
{
    if (updating_ > 0 && --updating_ == 0) {
        view_->setUpdatesEnabled(true);
        view_->Refresh();
    }
}

void TRaporBookDevX::InitDefaults()
{
    pageBreakRow_ = 0;
    maxRow_ = 100000000;
    maxCol_ = 255;
    fitToPage_ = true;
    const int decimals = amountDecimals ? amountDecimals() : 2;
    QString zero = core::FloatToStrN(static_cast<std::int16_t>(decimals), false, 0);
    // Number format codes use a point for the decimals whatever the locale. If the text comes back
    // as "0,00" under a comma locale, it becomes "0.00" and the format "#,###,0.00".
    zero.replace(platform::FormatSettings().DecimalSeparator, QLatin1Char('.'));
    book_.numberFormat = QStringLiteral("#,###,") + zero;
    printTitles_.clear();
    printHeader_.clear();
    printFooter_.clear();
    printGridLines_ = false;
    fitHPages_ = fitVPages_ = 0;
    for (int s = 1; s <= book_.SheetCount(); ++s) {
        book_.SheetAt(s).showZeroValues = false;
        book_.SheetAt(s).Layout().landscape = false;
    }
}

// Copies the print settings held by the book into the layout of every sheet. Printing, preview and
// PDF export call it first, so a setting changed earlier takes effect on the next output. "&C" is
// the spreadsheet code that centres the header or footer text.
void TRaporBookDevX::PreparePrinting()
{
    for (int s = 1; s <= book_.SheetCount(); ++s) {
        sheet::PageLayout& layout = book_.SheetAt(s).Layout();
        layout.header = printHeader_.isEmpty() ? QString() : QStringLiteral("&C") + printHeader_;
        layout.footer = printFooter_.isEmpty() ? QString() : QStringLiteral("&C") + printFooter_;
        layout.gridLines = printGridLines_;
        layout.fitToPage = fitToPage_;
        // Fitting fixes the width at one page and leaves the page count for the height at 0.
        layout.fitHPages = fitToPage_ ? 1 : 0;
        layout.fitVPages = 0;
        layout.landscape = false;
        // Breaks from an earlier output are removed first, since the current one is inserted again
        // below and an old row would otherwise still split the page.
        book_.SheetAt(s).RowBreaks().clear();
    }
    // Row 0 means that no break was asked for. The break goes to the sheet that is active at the
    // time of output.
    if (pageBreakRow_ > 0)
        Active().RowBreaks().insert(pageBreakRow_);
}

void TRaporBookDevX::FilePrintEx(bool bShowPrintDlg, bool)
{
    PreparePrinting();
    FilePrint(bShowPrintDlg, true);
}

void TRaporBookDevX::FilePrintPreview(bool AshowModal)
{
    PreparePrinting();
    SheetBook::FilePrintPreview(AshowModal);
}

// An empty name asks the user for a file, and cancelling the dialog ends the export without
// writing anything.
void TRaporBookDevX::ExportToPDF(const QString& AFileName)
{
    PreparePrinting();
    QString name = AFileName;
    if (name.isEmpty()) {
        name = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("Pdf Document (*.Pdf)"));
        if (name.isEmpty())
            return;
    }
    sheet::WritePdf(book_, name, true);
}

// FileType matters only for Pdf, which wins over the extension: a name ending in .xlsx is then
// still written as PDF. Otherwise the extension decides, and an unknown or absent one gives xlsx.
// The text formats write the active sheet, the others are handed the whole book.
void TRaporBookDevX::Write(const QString& PathName, int FileType)
{
    NameAfterWindow();
    if (FileType == FileKind::Pdf) {
        ExportToPDF(PathName);
        return;
    }
    // The format follows the file's extension.
    const QString extension = QFileInfo(PathName).suffix().toLower();
    if (extension == u"pdf")
        ExportToPDF(PathName);
    else if (extension == u"txt" || extension == u"csv")
        sheet::WriteText(Active(), PathName);
    else if (extension == u"htm" || extension == u"html")
        sheet::WriteHtml(book_, PathName);
    else if (extension == u"vts")
        sheet::WriteVts(book_, PathName);
    else
        sheet::WriteXlsx(book_, PathName);
}

// One row is remembered, so a later call replaces an earlier one. Nothing reaches the sheet until
// PreparePrinting runs.
void TRaporBookDevX::AddRowPageBreak(int nRow)
{
    pageBreakRow_ = nRow;
}

// NextRowPageBreak(10) stores 11 and returns 11, the row where the caller goes on writing.
int TRaporBookDevX::NextRowPageBreak(int nRow)
{
    AddRowPageBreak(nRow + 1);
    return nRow + 1;
}

// The arguments are ignored, and the columns of the active sheet up to its last used one are
// sized. An exception ends the sizing silently, and columns already set keep their new width.
void TRaporBookDevX::SetColWidthAuto(int, int, int, int, bool)
{
    try {
        const int last = Active().LastCol();
        SheetBook::SetColWidthAuto(-1, 1, -1, last, false);
        for (int c = 1; c <= last; ++c) {
            // The test uses the displayed text, so a cell that exists but shows nothing does not
            // count. Rows may hold fewer cells than the sheet has columns, hence the size check
            // before the lookup.
            bool any = false;
            for (const auto& [row, cells] : Active().Rows())
                if (static_cast<int>(cells.size()) >= c && !sheet::DisplayText(Active(), row, c).isEmpty()) {
                    any = true;
                    break;
                }
            if (!any)
                Active().Column(c).width = sheet::PixelsToWidth(EmptyColumnPixels, 100);
        }
    } catch (...) {
    }
}

// Widths arrive in pixels and are stored in the sheet's own unit. Column numbers below 1 are
// skipped, so a range of 0 to 3 sets columns 1 to 3.
void TRaporBookDevX::SetColWidth(int nCol1, int nCol2, int nWidth, bool)
{
    for (int c = nCol1; c <= nCol2; ++c)
        if (c >= 1)
            Active().Column(c).width = sheet::PixelsToWidth(nWidth, 100);
    Changed();
}

int TRaporBookDevX::GetColWidth(int ACol)
{
    const sheet::ColumnInfo* info = Active().FindColumn(ACol);
    // A column without an entry of its own reports 0, not the default width.
    return info ? sheet::WidthToPixels(Active().ColumnWidth(ACol), 100) : 0;
}

// Touches a column only if it has an entry or lies within the used columns, so a call far to the
// right of the data has no effect.
void TRaporBookDevX::SetColWidth(int ACol, int Value)
{
    if (Active().FindColumn(ACol) || ACol <= Active().LastCol())
        SetColWidth(ACol, ACol, Value, false);
}

void TRaporBookDevX::GetAlignment(int& pHorizontal, bool& pWordWrap, int& pVertical, int& pOrientation)
{
    (void)pHorizontal, (void)pWordWrap, (void)pVertical, (void)pOrientation;
}

void TRaporBookDevX::GetFont(QString& pName, int& pSize, bool& pBold, bool& pItalic, bool& pUnderline, bool& pStrikeout,
                             TColor& pcrColor, bool& pOutline, bool& pShadow)
{
    // Until SetActiveCell has been called, the name comes back empty and the other arguments keep
    // the values the caller passed in.
    pName.clear();
    if (!hasActiveCell_)
        return;
    SheetBook::GetFont(pName, pSize, pBold, pItalic, pUnderline, pStrikeout, pcrColor, pOutline, pShadow);
}

void TRaporBookDevX::SetFont(const QString& pName, int nSize, bool bBold, bool bItalic, bool bUnderline,
                             bool bStrikeout, TColor crColor, bool, bool)
{
    // Only cells that exist take the font.
    for (const sheet::Range& range : Active().selection)
        for (int r = range.row1; r <= range.row2 && r <= Active().LastRow(); ++r)
            for (int c = range.col1; c <= range.col2; ++c)
                if (sheet::Cell* cell = const_cast<sheet::Cell*>(Active().Find(r, c))) {
                    // Cells refer to shared styles by index. The style is copied, changed and
                    // interned to get an index for the result, because editing the shared one
                    // would restyle every cell that uses it.
                    sheet::CellStyle s = book_.Style(cell->style);
                    s.fontName = pName, s.fontSize = nSize, s.bold = bBold, s.italic = bItalic;
                    s.underline = bUnderline, s.strikeout = bStrikeout, s.fontColor = crColor;
                    cell->style = book_.Intern(s);
                }
    Changed();
}

QString TRaporBookDevX::GetSaveDialogFilter()
{
    return QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|Text Document (*.txt)|*.txt|Web Page (*.html)|*.html|") +
           PdfFilterEntry;
}

void TRaporBookDevX::SetSelection(int nRow1, int nCol1, int nRow2, int nCol2)
{
    SheetBook::SetSelection(Index(nRow1), Index(nCol1), Index(nRow2), Index(nCol2));
}

QString TRaporBookDevX::GetTextRC(int ARow, int ACol)
{
    return SheetBook::GetTextRC(Index(ARow), Index(ACol));
}

void TRaporBookDevX::SetTextRC(int ARow, int ACol, const QString& Value)
{
    SheetBook::SetTextRC(Index(ARow), Index(ACol), Value);
}

double TRaporBookDevX::GetNumberRC(int ARow, int ACol)
{
    return SheetBook::GetNumberRC(Index(ARow), Index(ACol));
}

void TRaporBookDevX::SetNumberRC(int ARow, int ACol, double Value)
{
    const int row = Index(ARow), col = Index(ACol);
    // The hook can choose another format for the column, starting from the book's current one. The
    // format is stored in the cell with each write, so a later SetNumberFormat does not alter
    // numbers already written.
    const QString format = columnNumberFormat ? columnNumberFormat(book_.numberFormat, col) : book_.numberFormat;
    sheet::Cell& cell = Active().At(row, col);
    sheet::CellStyle style = book_.Style(cell.style);
    style.numberFormat = format;
    cell.style = book_.Intern(style);
    Active().SetNumber(row, col, Value);
}

// Applies to numbers written from now on, so it has to be called before SetNumberRC. An empty
// value keeps the present format.
void TRaporBookDevX::SetNumberFormat(const QString& Value)
{
    if (!Value.isEmpty())
        book_.numberFormat = Value;
}

// The flag is stored even when nothing is selected. With a selection, the format of its first cell
// is read, one property is changed, and the whole format is written to all selected cells. The
// first cell's font name and size therefore spread to the others: sizes 10 and 12 both end as 10.
void TRaporBookDevX::SetFontFlag(bool& flag, bool value, const std::function<void(TCellFormat&, bool)>& apply)
{
    flag = value;
    if (std::unique_ptr<TCellFormat> format = GetCellFormat()) {
        apply(*format, value);
        SetCellFormat(*format);
    }
}

void TRaporBookDevX::SetFontBold(bool Value)
{
    SetFontFlag(fontBold_, Value, [](TCellFormat& f, bool v) { f.SetFontBold(v); });
}

void TRaporBookDevX::SetFontItalic(bool Value)
{
    SetFontFlag(fontItalic_, Value, [](TCellFormat& f, bool v) { f.SetFontItalic(v); });
}

void TRaporBookDevX::SetFontUnderline(bool Value)
{
    SetFontFlag(fontUnderline_, Value, [](TCellFormat& f, bool v) { f.SetFontUnderline(v); });
}

void TRaporBookDevX::SetFontStrikeout(bool Value)
{
    SetFontFlag(fontStrikeout_, Value, [](TCellFormat& f, bool v) { f.SetFontStrikeout(v); });
}

void TRaporBookDevX::SetFontColor(TColor Value)
{
    fontColor_ = Value;
    if (std::unique_ptr<TCellFormat> format = GetCellFormat()) {
        format->SetFontColor(Value);
        SetCellFormat(*format);
    }
}

// Missing sheets are added up to the number asked for: SetSheet(4) on a book of two adds two.
// AddNewSheet activates each sheet it adds, and numbers below 1 are ignored.
void TRaporBookDevX::SetSheet(int Value)
{
    if (Value < 1)
        return;
    while (book_.SheetCount() < Value)
        AddNewSheet();
    book_.SetActive(Value);
    Changed();
}

// With one update open, EndUpdate refreshes the view before the switch and BeginUpdate turns
// painting off again for the new sheet. Zero display and selection are then set as the constructor
// left them for the first sheet.
void TRaporBookDevX::AddNewSheet()
{
    EndUpdate();
    book_.AddSheet();
    book_.SetActive(book_.SheetCount());
    Active().showZeroValues = false;
    Active().selection.clear();
    BeginUpdate();
}

// A number outside the existing sheets is ignored, whereas SetSheet would add them.
void TRaporBookDevX::SetSheetName(int nSheet, const QString& Value)
{
    if (nSheet >= 1 && nSheet <= book_.SheetCount())
        SheetBook::SetSheetName(nSheet, Value);
}

QString TRaporBookDevX::GetColNumberFormat(int ACol)
{
    const sheet::ColumnInfo* info = Active().FindColumn(Index(ACol));
    return info && info->hasStyle ? book_.Style(info->style).numberFormat : QString();
}

// Builds on the column's own style, or on style 0 if it has none yet, so other properties of the
// column survive. GetColNumberFormat returns empty text until hasStyle is set. Styles of
// individual cells are not touched.
void TRaporBookDevX::SetColNumberFormat(int ACol, const QString& Value)
{
    sheet::ColumnInfo* info = &Active().Column(Index(ACol));
    sheet::CellStyle style = book_.Style(info->hasStyle ? info->style : 0);
    style.numberFormat = Value;
    info->style = book_.Intern(style);
    info->hasStyle = true;
    Changed();
}

QString TRaporBookDevX::GetFormulaRC(int ARow, int ACol)
{
    const sheet::Cell* cell = Active().Find(Index(ARow), Index(ACol));
    // The formula is stored without its equals sign, so SUM(A1:A3) comes back as =SUM(A1:A3). A
    // missing cell or one holding a plain value gives empty text.
    return cell && cell->kind == sheet::CellKind::Formula ? QLatin1Char('=') + cell->text : QString();
}

void TRaporBookDevX::SetFormulaRC(int ARow, int ACol, const QString& Value)
{
    // Empty text does not clear the cell; whatever it holds stays.
    if (Value.isEmpty())
        return;
    SheetBook::SetFormulaRC(Index(ARow), Index(ACol), Value);
}

// Describes the top left cell of the first selected range, not the whole selection. Without a
// selection the result is null, which callers must check, and if that cell does not exist the
// format keeps the initial values of TCellFormat.
std::unique_ptr<TCellFormat> TRaporBookDevX::GetCellFormat()
{
    if (Active().selection.empty())
        return nullptr;
    auto format = std::make_unique<TCellFormat>();
    const sheet::Range& first = Active().selection.front();
    if (const sheet::Cell* cell = Active().Find(first.row1, first.col1)) {
        const sheet::CellStyle& s = book_.Style(cell->style);
        format->SetWordWrap(s.wordWrap);
        // An empty font name or a size of 0 in a style means the book's default, which is filled
        // in here so the caller sees the real font.
        format->SetFontName(s.fontName.isEmpty() ? book_.defaultFontName : s.fontName);
        format->SetFontSize(s.fontSize > 0 ? s.fontSize : book_.defaultFontSize);
        format->SetFontBold(s.bold), format->SetFontItalic(s.italic);
        format->SetFontUnderline(s.underline), format->SetFontStrikeout(s.strikeout);
        format->SetFontColor(s.fontColor);
        format->SetFontCharSet(s.fontCharSet);
    }
    return format;
}

void TRaporBookDevX::SetCellFormat(const TCellFormat& Value)
{
    for (const sheet::Range& range : Active().selection)
        for (int r = range.row1; r <= range.row2 && r <= Active().LastRow(); ++r)
            for (int c = range.col1; c <= range.col2; ++c)
                if (sheet::Cell* cell = const_cast<sheet::Cell*>(Active().Find(r, c))) {
                    sheet::CellStyle s = book_.Style(cell->style);
                    s.wordWrap = Value.WordWrap();
                    s.fontName = Value.FontName(), s.fontSize = Value.FontSize(), s.fontColor = Value.FontColor();
                    s.fontCharSet = Value.FontCharSet();
                    // For the pattern colours and the alignments 0 means not set, so the cell
                    // keeps its own value.
                    if (Value.PatternBG() != 0)
                        s.patternBG = Value.PatternBG();
                    if (Value.PatternFG() != 0)
                        s.patternFG = Value.PatternFG();
                    s.patternStyle = Value.PatternStyle();
                    if (Value.AlignVertical() != 0)
                        s.vAlign = Value.AlignVertical();
                    if (Value.AlignHorizontal() != 0)
                        s.hAlign = Value.AlignHorizontal();
                    s.bold = Value.FontBold(), s.italic = Value.FontItalic();
                    s.underline = Value.FontUnderline(), s.strikeout = Value.FontStrikeout();
                    cell->style = book_.Intern(s);
                }
    Changed();
}

// The arguments are ignored and the whole used area of the active sheet is cleared. Column widths
// are set aside first and written back afterwards, so the sheet can be refilled in the same
// layout. The lower bound of 1 keeps the range valid on an empty sheet.
void TRaporBookDevX::ClearRange(int, int, int, int, int)
{
    BeginUpdate();
    std::map<int, int> widths;
    for (const auto& [col, info] : Active().Columns())
        widths[col] = info.width;
    Active().ClearRange(sheet::Range{1, 1, std::max(Active().LastRow(), 1), std::max(Active().LastCol(), 1)}, 1);
    for (const auto& [col, width] : widths)
        Active().Column(col).width = width;
    EndUpdate();
}

void TRaporBookDevX::SetActiveCell(int nRow, int nCol)
{
    Active().At(nRow, nCol);
    SheetBook::SetActiveCell(nRow, nCol);
    // From here on GetFont reports the font instead of an empty name.
    hasActiveCell_ = true;
}

void TRaporBookDevX::SetRowHeight(int nRow1, int nRow2, int nHeight, bool)
{
    for (int r = nRow1; r <= nRow2; ++r) {
        // Rows with no height are skipped, which also prevents a division by zero below.
        const int h = Active().RowHeight(r) / 15; // pixels
        if (h <= 0)
            continue;
        // Both divisions drop the remainder, so the result is a whole multiple of the present
        // height. A row of 300 has h = 20: nHeight 400 gives 400 / 20 = 20, 20 / 10 = 2 and 2 * 20
        // * 15 = 600, while nHeight 300 gives 15, then 1, and leaves 300.
        Active().Row(r).height = ((nHeight / h) / 10) * h * 15;
    }
    Changed();
}

IRaporBook* CreateRaporBook(QWidget* owner, bool formulaOne)
{
    if (formulaOne)
        return new TRaporBookFormulaOne(owner);
    return new TRaporBookDevX(owner);
}

} // namespace reports

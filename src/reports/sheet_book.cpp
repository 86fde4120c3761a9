// The report book over our spreadsheet, with the first book's behaviour.
#include "reports/sheet_book.h"

#include "core/messages.h"
#include "forms/desktop_host.h"
#include "forms/save_dialog.h"
#include "platform/text_format.h"
#include "reports/excel_writer.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/sheet_printing.h"
#include "reports/sheet_automation.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace reports {

namespace {

// FilePrint fills this text with the output file name. PrintCanceled below is the text that
// EPrintCanceled carries.
constexpr core::Message PrintedIntoFile{core::Module::Vorelk, 2582};
constexpr core::Message PrintCanceled{core::Module::Vorelk, 2586};

} // namespace

using sheet::CellKind;
using sheet::CellStyle;
using sheet::Range;

// Number format, borders and validation text are not copied, so r keeps whatever it held for them.
// SetCellFormat depends on that and deals with the three itself.
void TCellFormatFactory::CellFormat2F1CellFormat(const ICellFormat& f, CellStyle& r)
{
    r.hAlign = f.AlignHorizontal();
    r.wordWrap = f.WordWrap();
    r.vAlign = f.AlignVertical();
    r.fontName = f.FontName();
    r.fontCharSet = f.FontCharSet();
    r.fontSize = f.FontSize();
    r.bold = f.FontBold();
    r.italic = f.FontItalic();
    r.underline = f.FontUnderline();
    r.strikeout = f.FontStrikeout();
    r.fontColor = f.FontColor();
    r.patternStyle = f.PatternStyle();
    r.patternFG = f.PatternFG();
    r.patternBG = f.PatternBG();
    r.locked = f.ProtectionLocked();
    r.hidden = f.ProtectionHidden();
}

// Unlike the opposite direction this one also carries the validation text. Number format and
// borders do not travel in a TCellFormat, so a round trip through it has to take them from the
// cell.
void TCellFormatFactory::F1CellFormat2CellFormat(const CellStyle& s, TCellFormat& r)
{
    r.SetAlignHorizontal(s.hAlign);
    r.SetWordWrap(s.wordWrap);
    r.SetAlignVertical(s.vAlign);
    r.SetFontName(s.fontName);
    r.SetFontCharSet(s.fontCharSet);
    r.SetFontSize(s.fontSize);
    r.SetFontBold(s.bold);
    r.SetFontItalic(s.italic);
    r.SetFontUnderline(s.underline);
    r.SetFontStrikeout(s.strikeout);
    r.SetFontColor(s.fontColor);
    r.SetPatternStyle(s.patternStyle);
    r.SetPatternFG(s.patternFG);
    r.SetPatternBG(s.patternBG);
    r.SetProtectionLocked(s.locked);
    r.SetProtectionHidden(s.hidden);
    r.SetValidationText(s.validationText);
}

SheetBook::SheetBook(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("RaporBook"));
    view_ = new sheet::SheetView(book_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // An owner that has no layout yet only becomes the parent, and the book must then be placed by
    // whoever created it.
    if (owner && owner->layout())
        owner->layout()->addWidget(this);
    // The handler is looked up on each event, so it may be set, replaced or cleared at any time
    // after construction. The same holds for the mouse handler below.
    view_->onDoubleClick = [this](int row, int col) {
        if (onDblClick_)
            onDblClick_(this, row, col);
    };
    view_->onMouseMove = [this](Qt::KeyboardModifiers modifiers, int x, int y) {
        if (onMouseMove_)
            onMouseMove_(this, modifiers, x, y);
    };
    view_->Model().onFormulaError = [this](const QString& why) {
        QApplication::beep();
        view_->setToolTip(why);
    };
}

SheetBook::~SheetBook() = default;

// The style is searched in the order cell, column, style 0. With no cell at the active position
// and a column format of 7, style 7 is returned. An existing cell decides alone, even when its
// column has a format. The result is a reference into the book's styles, not a copy.
const CellStyle& SheetBook::ActiveStyle()
{
    const sheet::Sheet& sheet = Active();
    const sheet::Cell* cell = sheet.Find(sheet.activeRow, sheet.activeCol);
    if (cell)
        return book_.Style(cell->style);
    const sheet::ColumnInfo* column = sheet.FindColumn(sheet.activeCol);
    return book_.Style(column && column->hasStyle ? column->style : 0);
}

// Every formatting setter ends here. Cells hold only a style number, so a change means copying the
// style, altering the copy, asking the book for its number and storing that in the cell. The
// change function runs once per distinct style, not once per cell, so it must depend on nothing
// but the style it is given.
void SheetBook::ApplyToSelection(const std::function<void(CellStyle&)>& change)
{
    sheet::Sheet& sheet = Active();
    std::map<std::uint32_t, std::uint32_t> changed; // a style and what it becomes, so each is changed once
    const auto restyle = [&](std::uint32_t style) {
        if (const auto found = changed.find(style); found != changed.end())
            return found->second;
        // The change is made on a copy because other cells, inside or outside the selection, may
        // share this style number and must keep their look.
        CellStyle next = book_.Style(style);
        change(next);
        return changed[style] = book_.Intern(next);
    };
    for (const Range& range : sheet.selection) {
        const int col2 = std::min(range.col2, book_.maxCol);
        // A range from row 1 to the last possible row counts as whole columns. It is handled apart
        // so that formatting a column does not visit every row the book could have.
        if (range.row1 <= 1 && range.row2 >= book_.maxRow) {
            // Whole columns: their format, and the cells they already hold.
            for (int c = std::max(range.col1, 1); c <= col2; ++c) {
                // The column format serves positions that have no cell: ActiveStyle and
                // NumberFormatRC fall back on it when Find returns nothing.
                sheet::ColumnInfo& column = sheet.Column(c);
                column.style = restyle(column.hasStyle ? column.style : 0);
                column.hasStyle = true;
            }
            for (const auto& [row, cells] : sheet.Rows())
                for (int c = std::max(range.col1, 1); c <= std::min<int>(col2, static_cast<int>(cells.size())); ++c)
                    sheet.At(row, c).style = restyle(cells[c - 1].style);
            continue;
        }
        // An ordinary rectangle is restyled position by position, blank ones included. Both starts
        // are raised to 1 and the last column is cut to the book's limit, so a selection may reach
        // beyond those edges.
        for (int r = std::max(range.row1, 1); r <= range.row2; ++r)
            for (int c = std::max(range.col1, 1); c <= col2; ++c) {
                sheet::Cell& cell = sheet.At(r, c);
                cell.style = restyle(cell.style);
            }
    }
    Changed();
}

// A style of 0 or less leaves that side as it is. The unnamed parameter is ignored.
void SheetBook::SetBorder(int nOutline, int nLeft, int nRight, int nTop, int nBottom, int, TColor crOutline,
                          TColor crLeft, TColor crRight, TColor crTop, TColor crBottom)
{
    // The outline frames each selected rectangle; the other styles go on every cell's own sides.
    sheet::Sheet& sheet = Active();
    // A copy is needed twice over: the loop below replaces the sheet's selection at each step,
    // which would break a walk over the original, and the copy is what restores the user's
    // selection at the end.
    const std::vector<Range> ranges = sheet.selection;
    for (const Range& range : ranges) {
        for (int r = range.row1; r <= range.row2; ++r)
            for (int c = range.col1; c <= range.col2; ++c) {
                const Range one{r, c, r, c};
                // ApplyToSelection works on the selection, so each cell is selected alone for its
                // turn. The cells cannot share one call, because the outline sides depend on the
                // cell's position and not only on its style.
                sheet.selection = {one};
                ApplyToSelection([&](CellStyle& s) {
                    // The order left, right, top, bottom is the index order of borderStyle and
                    // borderColor, and the edge array below must follow it too.
                    const int styles[] = {nLeft, nRight, nTop, nBottom};
                    const TColor colours[] = {crLeft, crRight, crTop, crBottom};
                    for (int side = 0; side < 4; ++side)
                        if (styles[side] > 0)
                            s.borderStyle[side] = styles[side], s.borderColor[side] = colours[side];
                    // The outline is applied last and so wins over the cell's own sides. For rows
                    // 2 to 4 and columns 2 to 3, cell (2,2) gets it on the left and top, while
                    // (3,3) gets it only on the right.
                    if (nOutline > 0) {
                        const bool edge[] = {c == range.col1, c == range.col2, r == range.row1, r == range.row2};
                        for (int side = 0; side < 4; ++side)
                            if (edge[side])
                                s.borderStyle[side] = nOutline, s.borderColor[side] = crOutline;
                    }
                });
            }
    }
    sheet.selection = ranges;
}

// The corners may come in any order, and the result replaces all earlier rectangles with one. From
// (5,4) and (2,1) come rows 2 to 5, columns 1 to 4, and active cell (2,1).
void SheetBook::SetSelection(int nRow1, int nCol1, int nRow2, int nCol2)
{
    sheet::Sheet& sheet = Active();
    sheet.selection = {
        Range{std::min(nRow1, nRow2), std::min(nCol1, nCol2), std::max(nRow1, nRow2), std::max(nCol1, nCol2)}};
    // Only the active cell is raised to 1. The stored rectangle keeps smaller values, and code
    // that walks it must clip them, as ApplyToSelection does.
    sheet.activeRow = std::max(std::min(nRow1, nRow2), 1);
    sheet.activeCol = std::max(std::min(nCol1, nCol2), 1);
    view_->ShowSelection();
}

// The printer is made on first use and then kept, so page setup, printer choice and output file
// carry over from one print, preview or page count to the next. Its name is taken at creation; a
// later change of title does not reach it.
QPrinter& SheetBook::Printer()
{
    NameAfterWindow();
    if (!printer_)
        printer_ = sheet::DefaultPrinter(book_.title.isEmpty() ? window()->windowTitle() : book_.title);
    return *printer_;
}

// When the system has no default printer, the answer is false and the kept printer stays
// unchanged.
bool SheetBook::UseDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter& printer = Printer();
    // Native output matters to FilePrint, which takes the PDF format with a file name as printing
    // into a file and would then ask for a path.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(info.printerName());
    printer.setCopyCount(1);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
}

EPrintCanceled::EPrintCanceled() : platform::Exception(core::MesajGetir(PrintCanceled)) {}

// Returns the number of pages printed. Declining either dialog raises EPrintCanceled instead of
// returning 0, so callers that treat cancelling as normal must catch it.
int SheetBook::FilePrint(bool showDialog, bool wholeBook)
{
    NameAfterWindow();
    QPrinter& printer = Printer();
    if (showDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            throw EPrintCanceled();
    }
    // Only a lone empty sheet is refused here; a book with several sheets goes on to PrintBook
    // whatever they hold.
    if (book_.SheetCount() == 1 && Active().IsEmpty())
        throw platform::Exception(QStringLiteral("Nothing to print"));
    // Without a printer the pages go into a PDF file: the user says where, on a desktop that can ask, and is
    // told where it went.
    const bool intoFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // The output kind is read after the print dialog, since the user may have switched between a
    // printer and a file there. Where nobody can be asked, the file name already set on the
    // printer is used.
    if (intoFile && CanAsk()) {
        forms::TSaveDialog dialog(this);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog.selectFile(printer.outputFileName());
        if (!dialog.Execute() || dialog.selectedFiles().isEmpty())
            throw EPrintCanceled();
        // The chosen path stays on the kept printer, so the next print into a file offers it
        // again.
        printer.setOutputFileName(dialog.selectedFiles().constFirst());
    }
    const int pages = sheet::PrintBook(book_, printer, wholeBook, book_.title);
    if (intoFile)
        core::ShowVorelkMesaj(platform::Format(core::MesajGetir(PrintedIntoFile), {printer.outputFileName()}),
                              core::MessageKind::Information);
    return pages;
}

// The width at which the book shows all its visible columns without scrolling sideways: row
// header, scroll bar, both frame edges and the columns at the sheet's own zoom.
int SheetBook::ContentWidth() const
{
    // From the sheet's own widths: the view takes them in only when it next shows the book.
    const sheet::Sheet& sheet = book_.SheetAt(book_.ActiveNumber());
    const QTableView& table = view_->Table();
    int width = table.verticalHeader()->sizeHint().width() + table.verticalScrollBar()->sizeHint().width() +
                2 * table.frameWidth();
    for (int c = 1; c <= sheet.LastCol(); ++c)
        if (!sheet.ColumnHidden(c))
            width += sheet::WidthToPixels(sheet.ColumnWidth(c), sheet.viewScale);
    // Whatever space the book has around its table is added, so the result applies to the whole
    // widget and not just to the table.
    return width + (this->width() - table.width());
}

// The format is looked up as in ActiveStyle, but for any position. An existing cell with no number
// format of its own gets the book's default, not its column's format.
QString SheetBook::NumberFormatRC(int row, int col) const
{
    const sheet::Sheet& sheet = book_.SheetAt(book_.ActiveNumber());
    QString format;
    if (const sheet::Cell* cell = sheet.Find(row, col))
        format = book_.Style(cell->style).numberFormat;
    else if (const sheet::ColumnInfo* column = sheet.FindColumn(col); column && column->hasStyle)
        format = book_.Style(column->style).numberFormat;
    return format.isEmpty() ? book_.numberFormat : format;
}

// Qt's "offscreen" and "minimal" platforms show no window to a user, so a modal dialog there would
// wait for an answer that never comes.
bool SheetBook::CanAsk()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Fills in names that nobody has chosen, and may be called repeatedly. With the window title
// "Stock", a single sheet becomes "Stock" and three become "Stock 1" to "Stock 3". An empty window
// title changes nothing.
void SheetBook::NameAfterWindow()
{
    const QString title = window() ? window()->windowTitle().trimmed() : QString();
    if (title.isEmpty())
        return;
    if (book_.title.isEmpty())
        book_.title = title;
    // Only a sheet that still bears the pattern name for its number is renamed, so names given
    // through SetSheetName survive.
    for (int s = 1; s <= book_.SheetCount(); ++s)
        if (book_.SheetAt(s).Name() == book_.sheetNamePattern.arg(s))
            book_.SheetAt(s).SetName(book_.SheetCount() == 1 ? title
                                                             : title + QStringLiteral(" ") + QString::number(s));
}

void SheetBook::FilePrintEx(bool bShowPrintDlg, bool bPrintWorkbook)
{
    FilePrint(bShowPrintDlg, bPrintWorkbook);
}

void SheetBook::FilePrintPreview(bool AshowModal)
{
    // The dialog lives on the heap and deletes itself on closing, because in the non-modal case it
    // outlives this call.
    auto* preview = new QPrintPreviewDialog(&Printer(), this);
    preview->setObjectName(QStringLiteral("PrintPreview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // Runs each time the preview wants its pages, so it draws the book as it is at that moment.
    // The preview covers the whole book, not only the active sheet.
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { sheet::PrintBook(book_, *printer, true, book_.title); });
    if (AshowModal)
        preview->exec();
    else
        preview->show();
}

int SheetBook::PrintPageCount(bool wholeBook)
{
    return sheet::CountPages(book_, Printer(), wholeBook);
}

void SheetBook::Write(const QString& PathName, int FileType)
{
    // Title and sheet names are settled before any writer sees the book.
    NameAfterWindow();
    switch (FileType) {
    case FileKind::Workbook: sheet::WriteVts(book_, PathName); return;
    // Text is the one format that takes only the active sheet; the others receive the whole book.
    case FileKind::Text: sheet::WriteText(Active(), PathName); return;
    case FileKind::Spreadsheet:
        sheet::WriteXlsx(book_, PathName);
        // Must follow WriteXlsx, since it opens the file at that path.
        ResaveThroughSpreadsheet(PathName);
        return;
    case FileKind::Html: sheet::WriteHtml(book_, PathName); return;
    // Both books are the one spreadsheet of our own, which prints itself into a PDF.
    case FileKind::Pdf: sheet::WritePdf(book_, PathName, true); return;
    default: throw platform::Exception(QStringLiteral("File type %1 cannot be written").arg(FileType));
    }
}

void SheetBook::ResaveThroughSpreadsheet(const QString& path)
{
    // Where a spreadsheet application is installed the file is saved again through it in the workbook format of
    // current versions; any failure of that step leaves the file as written.
    if (forms::IsWebDesktop() || !AutomationClassRegistered(SpreadsheetApplicationId))
        return;
    // Nothing raised in here reaches the caller, because the export has already been written and
    // the second save is optional.
    try {
        std::unique_ptr<TExcelWriter> writer = TExcelWriter::OpenByPath(false, path);
        writer->SaveFormat = XlOpenXmlWorkbook;
        writer->SaveAs(path);
    } catch (...) {
    }
}

// A break at row 1 would have no row above it to separate, so it is ignored.
void SheetBook::AddRowPageBreak(int nRow)
{
    if (nRow > 1)
        Active().RowBreaks().insert(nRow);
}

// The search is strictly after nRow, so feeding each result back in walks all breaks. With breaks
// at 10 and 20, 10 gives 20 and 20 gives 0, which means there are no more.
int SheetBook::NextRowPageBreak(int nRow)
{
    const auto& breaks = Active().RowBreaks();
    const auto next = breaks.upper_bound(nRow);
    return next == breaks.end() ? 0 : *next;
}

void SheetBook::RemoveRowPageBreak(int nRow)
{
    Active().RowBreaks().erase(nRow);
}

void SheetBook::SetColWidthAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool)
{
    sheet::Sheet& sheet = Active();
    // A first row of 0 or less means the whole sheet, and nRow2 is then ignored. A last row or
    // column of 0 or less means up to the last one in use.
    const int row1 = nRow1 <= 0 ? 1 : nRow1;
    const int row2 = nRow1 <= 0 || nRow2 <= 0 ? sheet.LastRow() : nRow2;
    const int col2 = std::min(nCol2 <= 0 ? sheet.LastCol() : nCol2, book_.maxCol);
    for (int c = std::max(nCol1, 1); c <= col2; ++c) {
        double widest = 0;
        // Building font metrics is costly, so within a column they are made once per style.
        std::map<std::uint32_t, QFontMetricsF> metrics;
        for (auto it = sheet.Rows().lower_bound(row1); it != sheet.Rows().end() && it->first <= row2; ++it) {
            // A row's cells reach only as far as its vector, with column c at index c - 1, so a
            // shorter row has nothing to measure here.
            if (static_cast<int>(it->second.size()) < c || it->second[c - 1].kind == CellKind::Empty)
                continue;
            const std::uint32_t style = it->second[c - 1].style;
            auto found = metrics.find(style);
            if (found == metrics.end()) {
                const CellStyle& s = book_.Style(style);
                QFont font(s.fontName.isEmpty() ? book_.defaultFontName : s.fontName);
                font.setPointSizeF(s.fontSize > 0 ? s.fontSize : book_.defaultFontSize);
                font.setBold(s.bold);
                found = metrics.emplace(style, QFontMetricsF(font)).first;
            }
            // The displayed text is measured, so a number counts with its format and a formula
            // with its result.
            widest = std::max(widest, found->second.horizontalAdvance(sheet::DisplayText(sheet, it->first, c)));
        }
        // A column without visible text keeps its width. Otherwise 8 pixels of room are added: a
        // widest text of 61.4 pixels gives 69. The scale is 100 and not the sheet's zoom, so the
        // stored width does not depend on the current view.
        if (widest > 0)
            sheet.Column(c).width = sheet::PixelsToWidth(static_cast<int>(widest + 8), 100);
    }
    Changed();
}

// Columns outside 1 to the book's limit are skipped, and a last column before the first changes
// nothing. The last parameter is ignored.
void SheetBook::SetColWidth(int nCol1, int nCol2, int nWidth, bool)
{
    for (int c = std::max(nCol1, 1); c <= std::min(nCol2, book_.maxCol); ++c)
        Active().Column(c).width = nWidth;
    Changed();
}

// The parameters run row, column, row, column, and the columns are ignored. No height is measured
// here: -1 replaces the fixed height, and only rows that have a record are touched.
void SheetBook::SetRowHeightAuto(int nRow1, int, int nRow2, int, bool)
{
    sheet::Sheet& sheet = Active();
    const int row2 = nRow2 <= 0 ? sheet.LastRow() : nRow2;
    for (int r = std::max(nRow1, 1); r <= row2; ++r)
        if (sheet.FindRow(r))
            sheet.Row(r).height = -1;
    Changed();
}

void SheetBook::GetFont(QString& pName, int& pSize, bool& pBold, bool& pItalic, bool& pUnderline, bool& pStrikeout,
                        TColor& pcrColor, bool& pOutline, bool& pShadow)
{
    pName.clear();
    const CellStyle& s = ActiveStyle();
    pName = s.fontName.isEmpty() ? book_.defaultFontName : s.fontName;
    pSize = s.fontSize > 0 ? s.fontSize : book_.defaultFontSize;
    pBold = s.bold, pItalic = s.italic, pUnderline = s.underline, pStrikeout = s.strikeout;
    pcrColor = s.fontColor;
    // A cell style has no outline or shadow, so both are reported as false, and SetFont ignores
    // them.
    pOutline = pShadow = false;
}

void SheetBook::GetAlignment(int& pHorizontal, bool& pWordWrap, int& pVertical, int& pOrientation)
{
    const CellStyle& s = ActiveStyle();
    pHorizontal = s.hAlign, pWordWrap = s.wordWrap, pVertical = s.vAlign, pOrientation = 0;
}

void SheetBook::SetAlignment(int HAlign, bool bWordWrap, int VAlign, int)
{
    ApplyToSelection([&](CellStyle& s) { s.hAlign = HAlign, s.wordWrap = bWordWrap, s.vAlign = VAlign; });
}

void SheetBook::FindDlg()
{
    view_->FindDialog();
}

// Replacing, cutting and pasting need editing to be allowed; finding and copying do not change
// cells and stay available.
void SheetBook::ReplaceDlg()
{
    if (allowInCellEditing_)
        view_->ReplaceDialog();
}

// The dialog starts from the active cell's font, but the choice goes to the whole selection. Font
// colour is not part of it, so each cell keeps its own.
void SheetBook::FormatFontDlg()
{
    const CellStyle& s = ActiveStyle();
    QFont font(s.fontName.isEmpty() ? book_.defaultFontName : s.fontName);
    font.setPointSize(s.fontSize > 0 ? s.fontSize : book_.defaultFontSize);
    font.setBold(s.bold), font.setItalic(s.italic), font.setUnderline(s.underline), font.setStrikeOut(s.strikeout);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    if (!ok)
        return;
    ApplyToSelection([&](CellStyle& c) {
        c.fontName = chosen.family();
        c.fontSize = chosen.pointSize();
        c.bold = chosen.bold(), c.italic = chosen.italic(), c.underline = chosen.underline();
        c.strikeout = chosen.strikeOut();
    });
}

void SheetBook::FormatCellsDlg(QWidget*)
{
    FormatFontDlg();
}

void SheetBook::SetFont(const QString& pName, int nSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikeout,
                        TColor crColor, bool, bool)
{
    ApplyToSelection([&](CellStyle& s) {
        s.fontName = pName, s.fontSize = nSize, s.bold = bBold, s.italic = bItalic;
        s.underline = bUnderline, s.strikeout = bStrikeout, s.fontColor = crColor;
    });
}

void SheetBook::FilePrintSetupDlg()
{
    QPageSetupDialog dialog(&Printer(), this);
    // The rest of the page setup stays on the kept printer, but orientation is also stored in the
    // active sheet's layout. Other sheets keep theirs.
    if (dialog.exec() == QDialog::Accepted)
        Active().Layout().landscape = Printer().pageLayout().orientation() == QPageLayout::Landscape;
}

void SheetBook::EditCut()
{
    if (allowInCellEditing_)
        view_->Cut();
}

void SheetBook::EditCopy()
{
    view_->Copy();
}

void SheetBook::EditPaste()
{
    if (allowInCellEditing_)
        view_->Paste();
}

void SheetBook::TwipsToRC(int x, int y, int& pRow, int& pCol)
{
    // A twip is 1/1440 of an inch. At 96 dots per inch, 720 twips become 48 pixels.
    const double dpi = std::max(logicalDpiX(), 1);
    view_->CellAt(QPoint(static_cast<int>(x * dpi / 1440.0), static_cast<int>(y * dpi / 1440.0)), pRow, pCol);
}

QString SheetBook::GetTextRC(int ARow, int ACol)
{
    return sheet::DisplayText(Active(), ARow, ACol);
}

void SheetBook::SetTextRC(int ARow, int ACol, const QString& Value)
{
    // A text stays a text, also when it begins with "=".
    Active().SetText(ARow, ACol, Value);
}

// Empty cells give empty fields, so every text keeps its column position and SetRowText can put
// the row back in place.
QString SheetBook::GetRowText(int ARow)
{
    QStringList cells;
    for (int c = 1; c <= Active().LastCol(); ++c)
        cells << GetTextRC(ARow, c);
    return cells.join(QLatin1Char('\t'));
}

// Cells to the right of the last field keep their content. An empty string still splits into one
// empty field and so writes to column 1.
void SheetBook::SetRowText(int ARow, const QString& Value)
{
    const QStringList cells = Value.split(QLatin1Char('\t'));
    for (int c = 1; c <= cells.size(); ++c)
        SetTextRC(ARow, c, cells[c - 1]);
}

// Text, errors and empty cells all give 0, just as a real zero does; TypeRC tells them apart.
double SheetBook::GetNumberRC(int ARow, int ACol)
{
    const sheet::FormulaValue value = sheet::CellValue(Active(), ARow, ACol);
    return value.kind == sheet::FormulaValue::Kind::Number || value.kind == sheet::FormulaValue::Kind::Bool
               ? value.number
               : 0;
}

void SheetBook::SetNumberRC(int ARow, int ACol, double Value)
{
    Active().SetNumber(ARow, ACol, Value);
}

// One sheet is active at a time, so selecting means activating, and a false value does nothing.
void SheetBook::SetSheetSelected(int nSheet, bool Value)
{
    if (Value)
        SetSheet(nSheet);
}

QString SheetBook::GetNumberFormat()
{
    const QString& own = ActiveStyle().numberFormat;
    return own.isEmpty() ? book_.numberFormat : own;
}

void SheetBook::SetNumberFormat(const QString& Value)
{
    ApplyToSelection([&](CellStyle& s) { s.numberFormat = Value; });
}

// This sets the flag for the view's model. SetFormulaRC does not consult it, so code can still
// store formulas when it is off.
void SheetBook::SetAllowFormulas(bool Value)
{
    allowFormulas_ = Value;
    view_->Model().formulasAllowed = Value;
}

// The model's flag governs typing in the grid, and the book's own flag governs cut, paste and
// replace. Setters called from code work either way.
void SheetBook::SetAllowInCellEditing(bool Value)
{
    allowInCellEditing_ = Value;
    view_->Model().editable = Value;
    Changed();
}

int SheetBook::GetColWidth(int ACol)
{
    return Active().ColumnWidth(ACol);
}

void SheetBook::SetColWidth(int ACol, int Value)
{
    Active().Column(ACol).width = Value;
    Changed();
}

QString SheetBook::GetFontName()
{
    const QString& name = ActiveStyle().fontName;
    return name.isEmpty() ? book_.defaultFontName : name;
}

int SheetBook::GetFontSize()
{
    const int size = ActiveStyle().fontSize;
    return size > 0 ? size : book_.defaultFontSize;
}

void SheetBook::SetFontBold(bool Value)
{
    ApplyToSelection([&](CellStyle& s) { s.bold = Value; });
}

void SheetBook::SetFontColor(TColor Value)
{
    ApplyToSelection([&](CellStyle& s) { s.fontColor = Value; });
}

void SheetBook::SetFontItalic(bool Value)
{
    ApplyToSelection([&](CellStyle& s) { s.italic = Value; });
}

void SheetBook::SetFontName(const QString& Value)
{
    ApplyToSelection([&](CellStyle& s) { s.fontName = Value; });
}

// A size of 0 or less is stored as given and hands the cell back to the book's default size when
// it is read.
void SheetBook::SetFontSize(int Value)
{
    ApplyToSelection([&](CellStyle& s) { s.fontSize = Value; });
}

void SheetBook::SetFontStrikeout(bool Value)
{
    ApplyToSelection([&](CellStyle& s) { s.strikeout = Value; });
}

void SheetBook::SetFontUnderline(bool Value)
{
    ApplyToSelection([&](CellStyle& s) { s.underline = Value; });
}

// Sheets are numbered from 1. The check comes first, so a bad number leaves the active sheet as it
// was.
void SheetBook::SetSheet(int Value)
{
    if (Value < 1 || Value > book_.SheetCount())
        throw platform::Exception(QStringLiteral("Invalid sheet number %1").arg(Value));
    book_.SetActive(Value);
    Changed();
}

void SheetBook::SetShowZeroValues(bool Value)
{
    Active().showZeroValues = Value;
    Changed();
}

void SheetBook::SetNumSheets(int Value)
{
    book_.SetSheetCount(Value);
}

QString SheetBook::GetFormatedTextRC(int ARow, int ACol)
{
    return sheet::DisplayText(Active(), ARow, ACol);
}

QString SheetBook::GetSheetName(int nSheet)
{
    return book_.SheetAt(nSheet).Name();
}

void SheetBook::SetSheetName(int nSheet, const QString& Value)
{
    book_.SheetAt(nSheet).SetName(Value);
    Changed();
}

// A formula cell gives its stored formula text, any other filled cell what it displays, and an
// empty or absent one an empty string.
QString SheetBook::GetFormulaRC(int ARow, int ACol)
{
    const sheet::Cell* cell = Active().Find(ARow, ACol);
    if (!cell || cell->kind == CellKind::Empty)
        return {};
    if (cell->kind == CellKind::Formula)
        return cell->text;
    return sheet::DisplayText(Active(), ARow, ACol);
}

// One leading "=" is optional: "=A1+B1" and "A1+B1" store the same formula.
void SheetBook::SetFormulaRC(int ARow, int ACol, const QString& Value)
{
    const QString formula = Value.startsWith(QLatin1Char('=')) ? Value.mid(1) : Value;
    // The check comes before storing, so a bad formula leaves the cell as it was. The parser's
    // error is turned into the general exception type with one fixed text.
    try {
        sheet::CheckFormula(formula);
    } catch (const sheet::EFormulaError&) {
        throw platform::Exception(InvalidFormulas);
    }
    Active().SetFormula(ARow, ACol, formula);
}

void SheetBook::SetTopRow(int Value)
{
    Active().topRow = std::max(Value, 1);
    // Sheet rows count from 1 and model rows from 0, so top row 5 scrolls to index 4.
    view_->Table().scrollTo(view_->Model().index(Active().topRow - 1, 0), QAbstractItemView::PositionAtTop);
}

void SheetBook::SetHAlign(int Value)
{
    ApplyToSelection([&](CellStyle& s) { s.hAlign = Value; });
}

void SheetBook::SetVAlign(int Value)
{
    ApplyToSelection([&](CellStyle& s) { s.vAlign = Value; });
}

void SheetBook::SetViewScale(int Value)
{
    // The zoom is held between 10 and 400 without complaint; a request for 1000 gives 400.
    Active().viewScale = std::clamp(Value, 10, 400);
    Changed();
}

// The caller owns a snapshot of the active cell's format. Altering it changes no cell until it is
// passed to SetCellFormat.
std::unique_ptr<TCellFormat> SheetBook::GetCellFormat()
{
    auto format = std::make_unique<TCellFormat>();
    TCellFormatFactory::F1CellFormat2CellFormat(ActiveStyle(), *format);
    return format;
}

void SheetBook::SetCellFormat(const TCellFormat& Value)
{
    CellStyle next;
    TCellFormatFactory::CellFormat2F1CellFormat(Value, next);
    next.validationText = Value.ValidationText();
    ApplyToSelection([&](CellStyle& s) {
        // Assigning the whole style would wipe what a TCellFormat does not carry, so each style's
        // number format and borders are set aside and put back.
        const QString numberFormat = s.numberFormat;
        const auto borders = s.borderStyle;
        const auto colours = s.borderColor;
        s = next;
        s.numberFormat = numberFormat, s.borderStyle = borders, s.borderColor = colours;
    });
}

void SheetBook::ClearRange(int nRow1, int nCol1, int nRow2, int nCol2, int ClearType)
{
    Active().ClearRange(Range{nRow1, nCol1, nRow2, nCol2}, ClearType);
}

void SheetBook::ClearClipboard()
{
    QApplication::clipboard()->clear();
}

void SheetBook::EditClear(int ClearType)
{
    for (const Range& range : std::vector<Range>(Active().selection))
        Active().ClearRange(range, ClearType);
}

void SheetBook::SetActiveCell(int nRow, int nCol)
{
    SetSelection(nRow, nCol, nRow, nCol);
}

void SheetBook::SetRowHeight(int nRow1, int nRow2, int nHeight, bool)
{
    for (int r = std::max(nRow1, 1); r <= nRow2; ++r)
        Active().Row(r).height = nHeight;
    Changed();
}

void SheetBook::GetActiveCell(int& row, int& col) const
{
    row = book_.Active().activeRow;
    col = book_.Active().activeCol;
}

// The index counts from 0, and one past the last rectangle raises std::out_of_range.
void SheetBook::GetSelection(int index, int& row1, int& col1, int& row2, int& col2) const
{
    const Range range = book_.Active().selection.at(index);
    row1 = range.row1, col1 = range.col1, row2 = range.row2, col2 = range.col2;
}

// Kind 3 inserts rows and 4 columns; other values do nothing. Only the first selected rectangle
// counts, and the selection must not be empty, since front() requires an element.
void SheetBook::EditInsert(int kind)
{
    const Range range = Active().selection.front();
    if (kind == 3)
        Active().InsertRows(range.row1, range.row2);
    else if (kind == 4)
        Active().InsertColumns(range.col1, range.col2);
}

// Takes the same kinds as EditInsert, but returns quietly when deleting is not allowed.
void SheetBook::EditDelete(int kind)
{
    if (!allowDelete_)
        return;
    const Range range = Active().selection.front();
    if (kind == 3)
        Active().DeleteRows(range.row1, range.row2);
    else if (kind == 4)
        Active().DeleteColumns(range.col1, range.col2);
}

void SheetBook::SetRowHidden(int row1, int row2, bool hidden)
{
    for (int r = std::max(row1, 1); r <= std::min(row2, book_.maxRow); ++r)
        Active().Row(r).hidden = hidden;
    Changed();
}

void SheetBook::SetColHidden(int col1, int col2, bool hidden)
{
    for (int c = std::max(col1, 1); c <= std::min(col2, book_.maxCol); ++c)
        Active().Column(c).hidden = hidden;
    Changed();
}

void SheetBook::AddColPageBreak(int col)
{
    if (col > 1)
        Active().ColBreaks().insert(col);
}

void SheetBook::RemoveColPageBreak(int col)
{
    Active().ColBreaks().erase(col);
}

// The offsets are relative and may be negative. A range starting at row 2 with a row offset of 3
// lands at row 5.
void SheetBook::MoveRange(int row1, int col1, int row2, int col2, int rowOffset, int colOffset)
{
    Active().MoveRange(Range{row1, col1, row2, col2}, row1 + rowOffset, col1 + colOffset);
}

// 0 is empty, 1 a number and 2 anything else; a formula gives the same with a minus sign. A
// formula that shows a number is therefore -1, and one that shows text is -2.
int SheetBook::TypeRC(int row, int col)
{
    const sheet::Cell* cell = Active().Find(row, col);
    if (!cell || cell->kind == CellKind::Empty)
        return 0;
    const bool number = sheet::ShowsNumber(Active(), row, col);
    const int type = number ? 1 : 2;
    return cell->kind == CellKind::Formula ? -type : type;
}

// A position without a cell is read as style 0; the column's format is not consulted, here or in
// CellBold.
int SheetBook::CellFontSize(int row, int col)
{
    const sheet::Cell* cell = Active().Find(row, col);
    const int size = book_.Style(cell ? cell->style : 0).fontSize;
    return size > 0 ? size : book_.defaultFontSize;
}

bool SheetBook::CellBold(int row, int col)
{
    const sheet::Cell* cell = Active().Find(row, col);
    return book_.Style(cell ? cell->style : 0).bold;
}

} // namespace reports

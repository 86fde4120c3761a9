// SheetBook: the report book over our spreadsheet, as the first book works: every operation acts on the control
// at once. TRaporBookFormulaOne is this book; the control-level operations that report windows call beside the
// interface are its own members.
#pragma once

#include "platform/exceptions.h"
#include "reports/report_book.h"
#include "reports/sheet/sheet_view.h"
#include "reports/sheet/workbook.h"

#include <QPrinter>
#include <QWidget>
#include <functional>

namespace reports {

// The user cancelled the printing: the print dialog or the choice of the file the pages go into. Its message is
// "İşlem iptal edildi." in the session's language.
class EPrintCanceled : public platform::Exception {
public:
    EPrintCanceled();
    QString ClassName() const override { return QStringLiteral("EPrintCanceled"); }
};

class SheetBook : public QWidget, public IRaporBook {
    Q_OBJECT
public:
    explicit SheetBook(QWidget* owner);
    ~SheetBook() override;

    sheet::Workbook& Book() { return book_; }
    sheet::Sheet& Active() { return book_.Active(); }
    sheet::SheetView& View() { return *view_; }

    // ---- IRaporBook
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void SetBorder(int nOutline, int nLeft, int nRight, int nTop, int nBottom, int nShade, TColor crOutline,
                   TColor crLeft, TColor crRight, TColor crTop, TColor crBottom) override;
    void SetSelection(int nRow1, int nCol1, int nRow2, int nCol2) override;
    void FilePrintEx(bool bShowPrintDlg, bool bPrintWorkbook) override;
    void FilePrintPreview(bool AshowModal) override;
    void ExportToPDF(const QString&) override {}
    void Write(const QString& PathName, int FileType) override;
    void AddRowPageBreak(int nRow) override;
    int NextRowPageBreak(int nRow) override;
    void RemoveRowPageBreak(int nRow) override;
    void SetColWidthAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool bSetDefaults) override;
    void SetColWidth(int nCol1, int nCol2, int nWidth, bool bDefColWidth) override;
    void SetRowHeightAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool bSetDefaults) override;
    void GetFont(QString& pName, int& pSize, bool& pBold, bool& pItalic, bool& pUnderline, bool& pStrikeout,
                 TColor& pcrColor, bool& pOutline, bool& pShadow) override;
    void GetAlignment(int& pHorizontal, bool& pWordWrap, int& pVertical, int& pOrientation) override;
    void SetAlignment(int HAlign, bool bWordWrap, int VAlign, int nOrientation) override;
    void FindDlg() override;
    void ReplaceDlg() override;
    void FormatCellsDlg(QWidget* Ahandle) override;
    QString GetSaveDialogFilter() override { return {}; }
    void SetFont(const QString& pName, int nSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikeout,
                 TColor crColor, bool bOutline, bool bShadow) override;
    void FilePrintSetupDlg() override;
    void EditCut() override;
    void EditCopy() override;
    void EditPaste() override;
    void TwipsToRC(int x, int y, int& pRow, int& pCol) override;
    int GetNumSheets() override { return book_.SheetCount(); }
    QWidget* GetControl() override { return this; }
    QString GetTextRC(int ARow, int ACol) override;
    void SetTextRC(int ARow, int ACol, const QString& Value) override;
    QString GetRowText(int ARow) override;
    void SetRowText(int ARow, const QString& Value) override;
    double GetNumberRC(int ARow, int ACol) override;
    void SetNumberRC(int ARow, int ACol, double Value) override;
    bool GetSheetSelected(int nSheet) override { return nSheet == book_.ActiveNumber(); }
    void SetSheetSelected(int nSheet, bool Value) override;
    QString GetNumberFormat() override;
    void SetNumberFormat(const QString& Value) override;
    int GetLastRow() override { return Active().LastRow(); }
    bool GetAllowDelete() override { return allowDelete_; }
    bool GetAllowDesigner() override { return allowDesigner_; }
    bool GetAllowEditHeaders() override { return allowEditHeaders_; }
    bool GetAllowFormulas() override { return allowFormulas_; }
    bool GetAllowInCellEditing() override { return allowInCellEditing_; }
    void SetAllowDelete(bool Value) override { allowDelete_ = Value; }
    void SetAllowDesigner(bool Value) override { allowDesigner_ = Value; }
    void SetAllowEditHeaders(bool Value) override { allowEditHeaders_ = Value; }
    void SetAllowFormulas(bool Value) override;
    void SetAllowInCellEditing(bool Value) override;
    QString GetPrintFooter() override { return Active().Layout().footer; }
    bool GetPrintGridLines() override { return Active().Layout().gridLines; }
    QString GetPrintHeader() override { return Active().Layout().header; }
    void SetPrintFooter(const QString& Value) override { Active().Layout().footer = Value; }
    void SetPrintGridLines(bool Value) override { Active().Layout().gridLines = Value; }
    void SetPrintHeader(const QString& Value) override { Active().Layout().header = Value; }
    int GetLastCol() override { return Active().LastCol(); }
    int GetColWidth(int ACol) override;
    void SetColWidth(int ACol, int Value) override;
    bool GetFontBold() override { return ActiveStyle().bold; }
    TColor GetFontColor() override { return ActiveStyle().fontColor; }
    bool GetFontItalic() override { return ActiveStyle().italic; }
    QString GetFontName() override;
    int GetFontSize() override;
    bool GetFontStrikeout() override { return ActiveStyle().strikeout; }
    bool GetFontUnderline() override { return ActiveStyle().underline; }
    void SetFontBold(bool Value) override;
    void SetFontColor(TColor Value) override;
    void SetFontItalic(bool Value) override;
    void SetFontName(const QString& Value) override;
    void SetFontSize(int Value) override;
    void SetFontStrikeout(bool Value) override;
    void SetFontUnderline(bool Value) override;
    void SetSheet(int Value) override;
    bool GetPrintScaleFitToPage() override { return Active().Layout().fitToPage; }
    void SetPrintScaleFitToPage(bool Value) override { Active().Layout().fitToPage = Value; }
    void InitDefaults() override {}
    double GetPrintLeftMargin() override { return Active().Layout().leftMargin; }
    int GetPrintScaleFitHPages() override { return Active().Layout().fitHPages; }
    int GetPrintScaleFitVPages() override { return Active().Layout().fitVPages; }
    void SetPrintLeftMargin(double Value) override { Active().Layout().leftMargin = Value; }
    void SetPrintScaleFitHPages(int Value) override { Active().Layout().fitHPages = Value; }
    void SetPrintScaleFitVPages(int Value) override { Active().Layout().fitVPages = Value; }
    bool GetPrintLandscape() override { return Active().Layout().landscape; }
    void SetPrintLandscape(bool Value) override { Active().Layout().landscape = Value; }
    bool GetShowZeroValues() override { return Active().showZeroValues; }
    void SetShowZeroValues(bool Value) override;
    void SetNumSheets(int Value) override;
    QString GetFormatedTextRC(int ARow, int ACol) override;
    void SetFormatedTextRC(int, int, const QString&) override {}
    QString GetSheetName(int nSheet) override;
    void SetSheetName(int nSheet, const QString& Value) override;
    QString GetColNumberFormat(int) override { return {}; }
    void SetColNumberFormat(int, const QString&) override {}
    QString GetFormulaLocalRC(int ARow, int ACol) override { return GetFormulaRC(ARow, ACol); }
    void SetFormulaLocalRC(int ARow, int ACol, const QString& Value) override { SetFormulaRC(ARow, ACol, Value); }
    QString GetFormulaRC(int ARow, int ACol) override;
    void SetFormulaRC(int ARow, int ACol, const QString& Value) override;
    int GetSheet() override { return book_.ActiveNumber(); }
    int GetTopRow() override { return Active().topRow; }
    void SetTopRow(int Value) override;
    int GetMaxRow() override { return book_.maxRow; }
    void SetMaxRow(int Value) override { book_.maxRow = Value; }
    int GetDefaultFontCharSet() override { return book_.defaultFontCharSet; }
    void SetDefaultFontCharSet(int Value) override { book_.defaultFontCharSet = Value; }
    double GetPrintRightMargin() override { return Active().Layout().rightMargin; }
    void SetPrintRightMargin(double Value) override { Active().Layout().rightMargin = Value; }
    int GetFixedCol() override { return Active().fixedCol; }
    void SetFixedCol(int Value) override { Active().fixedCol = Value, Changed(); }
    int GetFixedCols() override { return Active().fixedCols; }
    void SetFixedCols(int Value) override { Active().fixedCols = Value, Changed(); }
    int GetFixedRow() override { return Active().fixedRow; }
    void SetFixedRow(int Value) override { Active().fixedRow = Value, Changed(); }
    int GetFixedRows() override { return Active().fixedRows; }
    void SetFixedRows(int Value) override { Active().fixedRows = Value, Changed(); }
    int GetMaxCol() override { return book_.maxCol; }
    void SetMaxCol(int Value) override { book_.maxCol = Value; }
    QString GetDefaultFontName() override { return book_.defaultFontName; }
    void SetDefaultFontName(const QString& Value) override { book_.defaultFontName = Value, Changed(); }
    int GetDefaultFontSize() override { return book_.defaultFontSize; }
    void SetDefaultFontSize(int Value) override { book_.defaultFontSize = Value, Changed(); }
    QString GetPrintTitles() override { return Active().Layout().titles; }
    void SetPrintTitles(const QString& Value) override { Active().Layout().titles = Value; }
    QString GetTitle() override { return book_.title; }
    void SetTitle(const QString& Value) override { book_.title = Value; }
    bool GetIsClassic() override { return true; }
    int GetPrintScale() override { return Active().Layout().scale; }
    void SetPrintScale(int Value) override { Active().Layout().scale = Value; }
    int GetHAlign() override { return ActiveStyle().hAlign; }
    void SetHAlign(int Value) override;
    int GetVAlign() override { return ActiveStyle().vAlign; }
    void SetVAlign(int Value) override;
    int GetViewScale() override { return Active().viewScale; }
    void SetViewScale(int Value) override;
    std::unique_ptr<TCellFormat> GetCellFormat() override;
    void SetCellFormat(const TCellFormat& Value) override;
    bool GetRepaint() override { return repaint_; }
    void SetRepaint(bool Value) override { repaint_ = Value; }
    TOnRaporBookDblClick GetOnRaporBookDblClick() override { return onDblClick_; }
    void SetOnRaporBookDblClick(TOnRaporBookDblClick Value) override { onDblClick_ = std::move(Value); }
    TOnMouseMove GetOnMouseMove() override { return onMouseMove_; }
    void SetOnMouseMove(TOnMouseMove Value) override { onMouseMove_ = std::move(Value); }
    QWidget* GetHandle() override { return this; }
    double GetPrintTopMargin() override { return Active().Layout().topMargin; }
    void SetPrintTopMargin(double Value) override { Active().Layout().topMargin = Value; }
    void ClearRange(int nRow1, int nCol1, int nRow2, int nCol2, int ClearType) override;
    void Refresh() override { view_->Refresh(); }
    void AddNewSheet() override {}
    void ClearClipboard() override;
    void EditClear(int ClearType) override;
    void SetActiveCell(int nRow, int nCol) override;
    void SetRowHeight(int nRow1, int nRow2, int nHeight, bool bDefRowHeight) override;

    // ---- what the control offers beside the interface
    void GetActiveCell(int& row, int& col) const;
    void GetSelection(int index, int& row1, int& col1, int& row2, int& col2) const;
    int SelectionCount() const { return static_cast<int>(book_.Active().selection.size()); }
    // Inserts or deletes over the selection: kind 3 whole rows, 4 whole columns.
    void EditInsert(int kind);
    void EditDelete(int kind);
    void SetRowHidden(int row1, int row2, bool hidden);
    void SetColHidden(int col1, int col2, bool hidden);
    void AddColPageBreak(int col);
    void RemoveColPageBreak(int col);
    void MoveRange(int row1, int col1, int row2, int col2, int rowOffset, int colOffset);
    // 1 a number (or a formula giving one), 2 a text, 0 empty; negative for formulas.
    int TypeRC(int row, int col);
    // The font dialog over the selection's font.
    void FormatFontDlg();
    // The number of pages printing would give, without printing.
    int PrintPageCount(bool wholeBook);
    // Prints to the printer, or into a PDF file when the system has none; the number of pages.
    int FilePrint(bool showDialog, bool wholeBook);
    // The font size in points of a cell.
    int CellFontSize(int row, int col);
    bool CellBold(int row, int col);
    bool PrintHCenter() { return Active().Layout().hCenter; }
    void SetPrintHCenter(bool value) { Active().Layout().hCenter = value; }
    sheet::PageLayout& PageLayout() { return Active().Layout(); }
    // Takes the system's default printer for the book's jobs, one copy on A4; false when there is none.
    bool UseDefaultPrinter();
    // The pixels the used columns take with the row headings and a vertical scroll bar: the width at which no
    // column is cut.
    int ContentWidth() const;
    // The number format a cell shows its number in: its own, its column's or the book's.
    QString NumberFormatRC(int row, int col) const;

protected:
    // Applies a change to the style of every cell of the selection (whole columns through their format).
    void ApplyToSelection(const std::function<void(sheet::CellStyle&)>& change);
    const sheet::CellStyle& ActiveStyle();
    void Changed() { book_.Touch(); }
    void ResaveThroughSpreadsheet(const QString& path);
    // The printer set-up of this book, kept between jobs.
    QPrinter& Printer();
    // A book given no title takes its window's, and sheets given no name take it too, so that a list saved or
    // printed says what it is.
    void NameAfterWindow();
    // Whether the desktop can ask the user (not so without a display).
    static bool CanAsk();

    sheet::Workbook book_;
    sheet::SheetView* view_;
    bool allowDelete_ = true;
    bool allowDesigner_ = true;
    bool allowEditHeaders_ = true;
    bool allowFormulas_ = true;
    bool allowInCellEditing_ = true;
    bool repaint_ = true;
    TOnRaporBookDblClick onDblClick_;
    TOnMouseMove onMouseMove_;
    std::unique_ptr<QPrinter> printer_;
};

using TRaporBookFormulaOne = SheetBook;

// The error text of a formula that does not parse.
inline const QString InvalidFormulas = QStringLiteral("Invalid Formulas");

} // namespace reports

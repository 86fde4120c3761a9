// TRaporBookDevX: the second report book over our spreadsheet, which keeps its own print settings, numbers its
// cells from 0 underneath, formats numbers by the owner window's columns and exports PDF.
#pragma once

#include "reports/sheet_book.h"

#include <functional>

namespace reports {

// Callers reach this book through the SheetBook interface, and its overrides differ in how much
// they do. Some keep their value in a private field or in the inherited book_, some forward to
// another override, and some have an empty body or return a constant. An empty setter accepts the
// call without an error, so look at both halves of a pair before relying on it: after
// SetPrintLandscape(true), GetPrintLandscape still returns false.
class TRaporBookDevX : public SheetBook {
    Q_OBJECT
public:
    explicit TRaporBookDevX(QWidget* owner);

    // The number format of a number written to a column, from the book's base format (the owner window's
    // GetNumberFormat); unset, the base format itself.
    std::function<QString(const QString& baseFormat, int col)> columnNumberFormat;
    // The user's decimal count for amounts.
    std::function<int()> amountDecimals;

    void BeginUpdate() override;
    void EndUpdate() override;
    // Borders asked for through this call are dropped, whatever the range or colours.
    void SetBorder(int, int, int, int, int, int, TColor, TColor, TColor, TColor, TColor) override {}
    void FilePrintEx(bool bShowPrintDlg, bool bPrintWorkbook) override;
    void FilePrintPreview(bool AshowModal) override;
    void ExportToPDF(const QString& AFileName) override;
    void Write(const QString& PathName, int FileType) override;
    void AddRowPageBreak(int nRow) override;
    int NextRowPageBreak(int nRow) override;
    // The row is ignored and pageBreakRow_ stays as it was, so PageBreakRow still reports a break
    // after this call.
    void RemoveRowPageBreak(int) override {}
    void SetColWidthAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool bSetDefaults) override;
    void SetColWidth(int nCol1, int nCol2, int nWidth, bool bDefColWidth) override;
    // No height is worked out from the content here; a caller that needs a certain height has to
    // go through SetRowHeight.
    void SetRowHeightAuto(int, int, int, int, bool) override {}
    void GetAlignment(int& pHorizontal, bool& pWordWrap, int& pVertical, int& pOrientation) override;
    void SetAlignment(int, bool, int, int) override {}
    void GetFont(QString& pName, int& pSize, bool& pBold, bool& pItalic, bool& pUnderline, bool& pStrikeout,
                 TColor& pcrColor, bool& pOutline, bool& pShadow) override;
    void SetFont(const QString& pName, int nSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikeout,
                 TColor crColor, bool bOutline, bool bShadow) override;
    QString GetSaveDialogFilter() override;
    void SetSelection(int nRow1, int nCol1, int nRow2, int nCol2) override;
    QString GetTextRC(int ARow, int ACol) override;
    void SetTextRC(int ARow, int ACol, const QString& Value) override;
    // Whole-row text is not supported: reading gives an empty string even for a filled row, and
    // writing changes nothing. Cell text goes through GetTextRC and SetTextRC.
    QString GetRowText(int) override { return {}; }
    void SetRowText(int, const QString&) override {}
    double GetNumberRC(int ARow, int ACol) override;
    void SetNumberRC(int ARow, int ACol, double Value) override;
    // This is the base format as book_ holds it. The per-column result of columnNumberFormat is
    // not applied here, so it can differ from what a given column shows.
    QString GetNumberFormat() override { return book_.numberFormat; }
    void SetNumberFormat(const QString& Value) override;
    // The margins read as 0 whatever was set, so code that saves a margin and restores it later
    // gets 0 back, not the earlier value.
    double GetPrintLeftMargin() override { return 0; }
    void SetPrintLeftMargin(double) override {}
    double GetPrintRightMargin() override { return 0; }
    void SetPrintRightMargin(double) override {}
    double GetPrintTopMargin() override { return 0; }
    void SetPrintTopMargin(double) override {}
    bool GetPrintLandscape() override { return false; }
    void SetPrintLandscape(bool) override {}
    // A fixed scale is not kept. The scaling that this book does remember is the fit-to-page group
    // further down.
    int GetPrintScale() override { return 0; }
    void SetPrintScale(int) override {}
    int GetColWidth(int ACol) override;
    void SetColWidth(int ACol, int Value) override;
    void SetFontBold(bool Value) override;
    void SetFontColor(TColor Value) override;
    void SetFontItalic(bool Value) override;
    void SetFontStrikeout(bool Value) override;
    void SetFontUnderline(bool Value) override;
    // These getters answer from the book's own flags, not from the format of a cell, so moving to
    // another cell does not by itself change what they return.
    bool GetFontBold() override { return fontBold_; }
    bool GetFontItalic() override { return fontItalic_; }
    bool GetFontUnderline() override { return fontUnderline_; }
    bool GetFontStrikeout() override { return fontStrikeout_; }
    TColor GetFontColor() override { return fontColor_; }
    // Name and size live in book_ as the default font, unlike bold, italic, underline, strikeout
    // and colour, which have fields of their own in this class. A change here therefore alters the
    // default that the base class shares.
    QString GetFontName() override { return book_.defaultFontName; }
    void SetFontName(const QString& Value) override { book_.defaultFontName = Value; }
    int GetFontSize() override { return book_.defaultFontSize; }
    void SetFontSize(int Value) override { book_.defaultFontSize = Value; }
    void SetSheet(int Value) override;
    void InitDefaults() override;
    void SetNumSheets(int) override {}
    // Reading and writing take different paths: the read returns the plain text of GetTextRC with
    // no formatting added, while the write below goes through SetFormulaRC and follows its rules
    // for the value.
    QString GetFormatedTextRC(int ARow, int ACol) override { return GetTextRC(ARow, ACol); }
    void SetFormatedTextRC(int ARow, int ACol, const QString& Value) override { SetFormulaRC(ARow, ACol, Value); }
    // There is no separate local-language form of a formula; the caller gets the same string as
    // from GetTextRC.
    QString GetFormulaLocalRC(int ARow, int ACol) override { return GetTextRC(ARow, ACol); }
    QString GetSheetName(int nSheet) override { return SheetBook::GetSheetName(nSheet); }
    void SetSheetName(int nSheet, const QString& Value) override;
    QString GetColNumberFormat(int ACol) override;
    void SetColNumberFormat(int ACol, const QString& Value) override;
    QString GetFormulaRC(int ARow, int ACol) override;
    void SetFormulaRC(int ARow, int ACol, const QString& Value) override;
    // The value is only remembered for GetTopRow; nothing is scrolled by this setter.
    void SetTopRow(int Value) override { topRow_ = Value; }
    int GetTopRow() override { return topRow_; }
    int GetMaxRow() override { return maxRow_; }
    // The limit is stored as given, with no range check, and setting it neither adds nor removes
    // rows. SetMaxCol treats columns the same way.
    void SetMaxRow(int Value) override { maxRow_ = Value; }
    int GetMaxCol() override { return maxCol_; }
    void SetMaxCol(int Value) override { maxCol_ = Value; }
    int GetDefaultFontCharSet() override { return 0; }
    void SetDefaultFontCharSet(int) override {}
    // Fixed rows and columns always read as 0, so a caller sees a sheet with nothing frozen.
    int GetFixedCol() override { return 0; }
    void SetFixedCol(int) override {}
    int GetFixedCols() override { return 0; }
    void SetFixedCols(int) override {}
    int GetFixedRow() override { return 0; }
    void SetFixedRow(int) override {}
    int GetFixedRows() override { return 0; }
    void SetFixedRows(int) override {}
    QString GetTitle() override { return {}; }
    void SetTitle(const QString&) override {}
    bool GetIsClassic() override { return false; }
    int GetHAlign() override { return 0; }
    void SetHAlign(int) override {}
    int GetVAlign() override { return 0; }
    void SetVAlign(int) override {}
    int GetViewScale() override { return 0; }
    void SetViewScale(int) override {}
    bool GetRepaint() override { return false; }
    void SetRepaint(bool) override {}
    // Unlike the margins and the scale, the fit-to-page values are kept and read back as set.
    // Setting page counts does not switch the fitting on; that is this flag alone, which starts as
    // true.
    bool GetPrintScaleFitToPage() override { return fitToPage_; }
    void SetPrintScaleFitToPage(bool Value) override { fitToPage_ = Value; }
    int GetPrintScaleFitHPages() override { return fitHPages_; }
    void SetPrintScaleFitHPages(int Value) override { fitHPages_ = Value; }
    int GetPrintScaleFitVPages() override { return fitVPages_; }
    void SetPrintScaleFitVPages(int Value) override { fitVPages_ = Value; }
    // Titles, header, footer and grid lines wait in fields and reach the sheets through
    // PreparePrinting, so a value set after a print or export counts from the next one.
    QString GetPrintTitles() override { return printTitles_; }
    void SetPrintTitles(const QString& Value) override { printTitles_ = Value; }
    QString GetPrintHeader() override { return printHeader_; }
    void SetPrintHeader(const QString& Value) override { printHeader_ = Value; }
    QString GetPrintFooter() override { return printFooter_; }
    void SetPrintFooter(const QString& Value) override { printFooter_ = Value; }
    bool GetPrintGridLines() override { return printGridLines_; }
    void SetPrintGridLines(bool Value) override { printGridLines_ = Value; }
    // The caller owns the returned format. Changing it does not need the book, and SetCellFormat
    // is the way to hand a format back.
    std::unique_ptr<TCellFormat> GetCellFormat() override;
    void SetCellFormat(const TCellFormat& Value) override;
    void ClearRange(int nRow1, int nCol1, int nRow2, int nCol2, int ClearType) override;
    void AddNewSheet() override;
    // The argument is ignored and no cell is emptied; ClearRange is the call that takes a range to
    // clear.
    void EditClear(int) override {}
    void SetActiveCell(int nRow, int nCol) override;
    void SetRowHeight(int nRow1, int nRow2, int nHeight, bool bDefRowHeight) override;

    // The row before which a page break is printed; 0 for none.
    int PageBreakRow() const { return pageBreakRow_; }

private:
    // Copies the stored print settings onto every sheet before a print, preview or export.
    void PreparePrinting();
    // The flag comes by reference and the matching change to a TCellFormat as a function, so one
    // routine can serve bold, italic, underline and strikeout alike.
    void SetFontFlag(bool& flag, bool value, const std::function<void(TCellFormat&, bool)>& apply);

    // A single number, so the book can remember one break at a time, not a list of them.
    int pageBreakRow_ = 0;
    // Starting limits, in force until SetMaxRow or SetMaxCol is called; they are plain numbers and
    // reserve no storage.
    int maxRow_ = 100000000;
    int maxCol_ = 255;
    int topRow_ = 0;
    bool fitToPage_ = true;
    int fitHPages_ = 0;
    int fitVPages_ = 0;
    QString printTitles_;
    QString printHeader_;
    QString printFooter_;
    bool printGridLines_ = false;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrikeout_ = false;
    TColor fontColor_ = 0;
    int updating_ = 0;
    bool hasActiveCell_ = false;
};

// The filter entry that the second book adds for PDF files.
inline const QString PdfFilterEntry = QStringLiteral("Pdf Document (*.Pdf)|*.Pdf|");

} // namespace reports

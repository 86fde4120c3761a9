// IRaporBook: the one interface through which report windows, printing and saving reach their spreadsheet book;
// TCellFormat: a cell format passed to and from it.
#pragma once

#include "reports/sheet/workbook.h"

#include <QString>
#include <functional>
#include <memory>

// Carries report content between the application and a spreadsheet book without tying callers to
// one kind of book. A caller picks a sheet and, for the calls that take no cell position, a
// selection; it then reads or changes cells, fonts, print options and page breaks, and prints or
// writes the book under one of the save kinds. A cell format makes a round trip: it is fetched as
// a free-standing object, edited in memory and handed back to take effect. The factory struct maps
// that object to and from the style type of the sheet library.
class QWidget;
class QObject;

namespace reports {

using TColor = sheet::Bgr;

// A cell format as the books exchange it. Border, number-format, validation-rule and defined-attribute values
// are accepted and forgotten.
class ICellFormat {
public:
    // Virtual, so that deleting a format through an ICellFormat pointer also destroys the strings
    // of the implementing class.
    virtual ~ICellFormat() = default;
    virtual int AlignHorizontal() const = 0;
    virtual void SetAlignHorizontal(int value) = 0;
    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool value) = 0;
    virtual int AlignVertical() const = 0;
    virtual void SetAlignVertical(int value) = 0;
    virtual int BorderStyle(int whichBorder) const = 0;
    virtual void SetBorderStyle(int whichBorder, int value) = 0;
    virtual TColor BorderColor(int whichBorder) const = 0;
    virtual void SetBorderColor(int whichBorder, TColor value) = 0;
    virtual QString FontName() const = 0;
    virtual void SetFontName(const QString& value) = 0;
    virtual int FontCharSet() const = 0;
    virtual void SetFontCharSet(int value) = 0;
    virtual int FontSize() const = 0;
    virtual void SetFontSize(int value) = 0;
    virtual bool FontBold() const = 0;
    virtual void SetFontBold(bool value) = 0;
    virtual bool FontItalic() const = 0;
    virtual void SetFontItalic(bool value) = 0;
    virtual bool FontUnderline() const = 0;
    virtual void SetFontUnderline(bool value) = 0;
    virtual bool FontStrikeout() const = 0;
    virtual void SetFontStrikeout(bool value) = 0;
    virtual TColor FontColor() const = 0;
    virtual void SetFontColor(TColor value) = 0;
    // TCellFormat ignores hSS, returns an empty string and drops what is set. Code that must
    // notice a change of number format reads it from the book itself, as HucreBicimle does with
    // GetNumberFormat before and after the dialog.
    virtual QString NumberFormat(int hSS) const = 0;
    virtual void SetNumberFormat(int hSS, const QString& value) = 0;
    virtual QString NumberFormatLocal(int hSS) const = 0;
    virtual void SetNumberFormatLocal(int hSS, const QString& value) = 0;
    virtual int PatternStyle() const = 0;
    virtual void SetPatternStyle(int value) = 0;
    virtual TColor PatternFG() const = 0;
    virtual void SetPatternFG(TColor value) = 0;
    virtual TColor PatternBG() const = 0;
    virtual void SetPatternBG(TColor value) = 0;
    virtual bool ProtectionLocked() const = 0;
    virtual void SetProtectionLocked(bool value) = 0;
    virtual bool ProtectionHidden() const = 0;
    virtual void SetProtectionHidden(bool value) = 0;
    virtual QString ValidationRule(int hSS) const = 0;
    virtual void SetValidationRule(int hSS, const QString& value) = 0;
    virtual QString ValidationRuleLocal(int hSS) const = 0;
    virtual void SetValidationRuleLocal(int hSS, const QString& value) = 0;
    virtual QString ValidationRuleRC(int hSS, int nRow, int nCol) const = 0;
    virtual void SetValidationRuleRC(int hSS, int nRow, int nCol, const QString& value) = 0;
    virtual QString ValidationRuleLocalRC(int hSS, int nRow, int nCol) const = 0;
    virtual void SetValidationRuleLocalRC(int hSS, int nRow, int nCol, const QString& value) = 0;
    virtual QString ValidationText() const = 0;
    virtual void SetValidationText(const QString& value) = 0;
    // TCellFormat answers false to both queries whatever has been set, so the answer can't tell a
    // value that was set from a default one.
    virtual bool IsDefined(int attribute) const = 0;
    virtual bool IsBorderDefined(int border) const = 0;
};

// Holds plain values with no link to a book, so a setter changes this object alone. A new one
// doesn't stand for "no change": its font name is empty, its size 0 and its flags false, and these
// would go along to the book. Start from GetCellFormat, change what is needed and pass the result
// to SetCellFormat, as HucreBicimle does.
class TCellFormat : public ICellFormat {
public:
    int AlignHorizontal() const override { return fAlignHorizontal; }
    void SetAlignHorizontal(int value) override { fAlignHorizontal = value; }
    bool WordWrap() const override { return fWordWrap; }
    void SetWordWrap(bool value) override { fWordWrap = value; }
    int AlignVertical() const override { return fAlignVertical; }
    void SetAlignVertical(int value) override { fAlignVertical = value; }
    // Borders have no storage here: style and colour read as 0 even straight after a set. The way
    // to put borders on a book is IRaporBook::SetBorder.
    int BorderStyle(int) const override { return 0; }
    void SetBorderStyle(int, int) override {}
    TColor BorderColor(int) const override { return 0; }
    void SetBorderColor(int, TColor) override {}
    QString FontName() const override { return fFontName; }
    void SetFontName(const QString& value) override { fFontName = value; }
    int FontCharSet() const override { return fFontCharSet; }
    void SetFontCharSet(int value) override { fFontCharSet = value; }
    int FontSize() const override { return fFontSize; }
    // Stored in 16 bits, so only -32768 to 32767 survive the cast: 40000 would read back as
    // -25536. No range check is made, and 0 or a negative size is kept as given.
    void SetFontSize(int value) override { fFontSize = static_cast<std::int16_t>(value); }
    bool FontBold() const override { return fFontBold; }
    void SetFontBold(bool value) override { fFontBold = value; }
    bool FontItalic() const override { return fFontItalic; }
    void SetFontItalic(bool value) override { fFontItalic = value; }
    bool FontUnderline() const override { return fFontUnderline; }
    void SetFontUnderline(bool value) override { fFontUnderline = value; }
    bool FontStrikeout() const override { return fFontStrikeout; }
    void SetFontStrikeout(bool value) override { fFontStrikeout = value; }
    TColor FontColor() const override { return fFontColor; }
    void SetFontColor(TColor value) override { fFontColor = value; }
    QString NumberFormat(int) const override { return {}; }
    void SetNumberFormat(int, const QString&) override {}
    QString NumberFormatLocal(int) const override { return {}; }
    void SetNumberFormatLocal(int, const QString&) override {}
    int PatternStyle() const override { return fPatternStyle; }
    // The same 16-bit narrowing as for the font size; the pattern colours are stored without a
    // cast.
    void SetPatternStyle(int value) override { fPatternStyle = static_cast<std::int16_t>(value); }
    TColor PatternFG() const override { return fPatternFG; }
    void SetPatternFG(TColor value) override { fPatternFG = value; }
    TColor PatternBG() const override { return fPatternBG; }
    void SetPatternBG(TColor value) override { fPatternBG = value; }
    bool ProtectionLocked() const override { return fProtectionLocked; }
    void SetProtectionLocked(bool value) override { fProtectionLocked = value; }
    bool ProtectionHidden() const override { return fProtectionHidden; }
    void SetProtectionHidden(bool value) override { fProtectionHidden = value; }
    // Validation rules are dropped in all four forms, with or without a cell position, and read
    // back empty. The validation text below is the one validation value this class keeps.
    QString ValidationRule(int) const override { return {}; }
    void SetValidationRule(int, const QString&) override {}
    QString ValidationRuleLocal(int) const override { return {}; }
    void SetValidationRuleLocal(int, const QString&) override {}
    QString ValidationRuleRC(int, int, int) const override { return {}; }
    void SetValidationRuleRC(int, int, int, const QString&) override {}
    QString ValidationRuleLocalRC(int, int, int) const override { return {}; }
    void SetValidationRuleLocalRC(int, int, int, const QString&) override {}
    QString ValidationText() const override { return fValidationText; }
    void SetValidationText(const QString& value) override { fValidationText = value; }
    bool IsDefined(int) const override { return false; }
    bool IsBorderDefined(int) const override { return false; }

    // The fields are public beside the accessors. Reading a field and calling its getter give the
    // same value; for writing, the two setters that narrow to 16 bits are the only ones that do
    // more than assign.
    int fAlignHorizontal = 0;
    bool fWordWrap = false;
    int fAlignVertical = 0;
    QString fFontName;
    int fFontCharSet = 0;
    std::int16_t fFontSize = 0;
    bool fFontBold = false;
    bool fFontItalic = false;
    bool fFontUnderline = false;
    bool fFontStrikeout = false;
    // 0 is black in the 0x00BBGGRR layout, where pure red is 0x000000FF and pure blue 0x00FF0000.
    TColor fFontColor = 0;
    std::int16_t fPatternStyle = 0;
    TColor fPatternFG = 0;
    TColor fPatternBG = 0;
    bool fProtectionLocked = false;
    bool fProtectionHidden = false;
    QString fValidationText;
};

// Between a TCellFormat and the cell style of the first book's spreadsheet.
struct TCellFormatFactory {
    // The sixteen values in their order: alignments, wrap, font, pattern and protection.
    static void CellFormat2F1CellFormat(const ICellFormat& pFormat, sheet::CellStyle& AResult);
    // The same sixteen and the validation text.
    static void F1CellFormat2CellFormat(const sheet::CellStyle& pFormat, TCellFormat& AResult);
};

using TOnRaporBookDblClick = std::function<void(QObject* Sender, int nRow, int nCol)>;
using TOnMouseMove = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

// The report book. Rows, columns and sheets count from 1; colours are 0x00BBGGRR.
class IRaporBook {
public:
    virtual ~IRaporBook() = default;

    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void SetBorder(int nOutline, int nLeft, int nRight, int nTop, int nBottom, int nShade, TColor crOutline,
                           TColor crLeft, TColor crRight, TColor crTop, TColor crBottom) = 0;
    // The font calls without a cell position work on the selection, so it has to be set first.
    // RapFormat_Draft selects from 1,1 to the last row and column before it changes a sheet's
    // font, and raises both ends to at least 1 so that an empty sheet still gives a valid range.
    virtual void SetSelection(int nRow1, int nCol1, int nRow2, int nCol2) = 0;
    // YaziciyaGonder tells an empty job from a real failure by the exact exception text "Nothing
    // to print". An implementation that reports an empty job by throwing has to use that text to
    // get the matching message.
    virtual void FilePrintEx(bool bShowPrintDlg, bool bPrintWorkbook) = 0;
    virtual void FilePrintPreview(bool AshowModal) = 0;
    virtual void ExportToPDF(const QString& AFileName) = 0;
    // FileType is one of the FileKind values. For Text, txtKaydet makes each sheet active in turn
    // and writes one file per sheet. The report window takes the row breaks out around a Workbook
    // or Spreadsheet write; a direct call here leaves them in the book while it is written.
    virtual void Write(const QString& PathName, int FileType) = 0;
    virtual void AddRowPageBreak(int nRow) = 0;
    // Draft printing reads the answer as the first row of a new page, looked for after nRow:
    // before printing row 40 it asks with 39 and ends the page if 40 comes back. A break at nRow
    // itself must stay out of the answer, or it would hide one on the next row.
    virtual int NextRowPageBreak(int nRow) = 0;
    virtual void RemoveRowPageBreak(int nRow) = 0;
    virtual void SetColWidthAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool bSetDefaults) = 0;
    // Shares its name with the two-argument SetColWidth below, and the number of arguments picks
    // the one called. This one takes a range of columns, the other a single column.
    virtual void SetColWidth(int nCol1, int nCol2, int nWidth, bool bDefColWidth) = 0;
    virtual void SetRowHeightAuto(int nRow1, int nCol1, int nRow2, int nCol2, bool bSetDefaults) = 0;
    virtual void GetFont(QString& pName, int& pSize, bool& pBold, bool& pItalic, bool& pUnderline, bool& pStrikeout,
                         TColor& pcrColor, bool& pOutline, bool& pShadow) = 0;
    virtual void GetAlignment(int& pHorizontal, bool& pWordWrap, int& pVertical, int& pOrientation) = 0;
    virtual void SetAlignment(int HAlign, bool bWordWrap, int VAlign, int nOrientation) = 0;
    virtual void FindDlg() = 0;
    virtual void ReplaceDlg() = 0;
    virtual void FormatCellsDlg(QWidget* Ahandle) = 0;
    virtual QString GetSaveDialogFilter() = 0;
    virtual void SetFont(const QString& pName, int nSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikeout,
                         TColor crColor, bool bOutline, bool bShadow) = 0;
    virtual void FilePrintSetupDlg() = 0;
    virtual void EditCut() = 0;
    virtual void EditCopy() = 0;
    virtual void EditPaste() = 0;
    virtual void TwipsToRC(int x, int y, int& pRow, int& pCol) = 0;
    virtual int GetNumSheets() = 0;
    virtual QWidget* GetControl() = 0;
    // Draft printing uses this text to test whether a cell is empty; the text it prints comes from
    // GetFormatedTextRC.
    virtual QString GetTextRC(int ARow, int ACol) = 0;
    virtual void SetTextRC(int ARow, int ACol, const QString& Value) = 0;
    virtual QString GetRowText(int ARow) = 0;
    virtual void SetRowText(int ARow, const QString& Value) = 0;
    virtual double GetNumberRC(int ARow, int ACol) = 0;
    virtual void SetNumberRC(int ARow, int ACol, double Value) = 0;
    virtual bool GetSheetSelected(int nSheet) = 0;
    virtual void SetSheetSelected(int nSheet, bool Value) = 0;
    virtual QString GetNumberFormat() = 0;
    virtual void SetNumberFormat(const QString& Value) = 0;
    // Loops over a sheet run from 1 up to and including this row. Callers are prepared for 0: the
    // row loop of draft printing then does nothing, and RapFormat_Draft raises it to 1 before
    // selecting.
    virtual int GetLastRow() = 0;
    virtual bool GetAllowDelete() = 0;
    virtual bool GetAllowDesigner() = 0;
    virtual bool GetAllowEditHeaders() = 0;
    virtual bool GetAllowFormulas() = 0;
    virtual bool GetAllowInCellEditing() = 0;
    virtual void SetAllowDelete(bool Value) = 0;
    virtual void SetAllowDesigner(bool Value) = 0;
    virtual void SetAllowEditHeaders(bool Value) = 0;
    virtual void SetAllowFormulas(bool Value) = 0;
    virtual void SetAllowInCellEditing(bool Value) = 0;
    // Draft printing tests only whether the footer is empty. Any text makes it set two lines aside
    // and print the page number at the right edge; the footer text itself isn't printed there.
    virtual QString GetPrintFooter() = 0;
    virtual bool GetPrintGridLines() = 0;
    // Draft printing looks for sections that start with &L, &C and &R. A section's text runs to
    // the next & or to the end, so an & inside the text cuts it short. For &R a time stamp is
    // printed in place of the section's text.
    virtual QString GetPrintHeader() = 0;
    virtual void SetPrintFooter(const QString& Value) = 0;
    virtual void SetPrintGridLines(bool Value) = 0;
    virtual void SetPrintHeader(const QString& Value) = 0;
    virtual int GetLastCol() = 0;
    // Draft layout divides this by 256 to get whole characters: 2560 gives 10, and 2 gives 0.
    virtual int GetColWidth(int ACol) = 0;
    virtual void SetColWidth(int ACol, int Value) = 0;
    virtual bool GetFontBold() = 0;
    virtual TColor GetFontColor() = 0;
    virtual bool GetFontItalic() = 0;
    virtual QString GetFontName() = 0;
    virtual int GetFontSize() = 0;
    virtual bool GetFontStrikeout() = 0;
    virtual bool GetFontUnderline() = 0;
    virtual void SetFontBold(bool Value) = 0;
    virtual void SetFontColor(TColor Value) = 0;
    virtual void SetFontItalic(bool Value) = 0;
    virtual void SetFontName(const QString& Value) = 0;
    virtual void SetFontSize(int Value) = 0;
    virtual void SetFontStrikeout(bool Value) = 0;
    virtual void SetFontUnderline(bool Value) = 0;
    // Calls that take no sheet number refer to the sheet chosen here. Printing and text saving
    // remember GetSheet before they walk the sheets and set it again at the end, so that the
    // active sheet stays as the user left it.
    virtual void SetSheet(int Value) = 0;
    virtual bool GetPrintScaleFitToPage() = 0;
    virtual void SetPrintScaleFitToPage(bool Value) = 0;
    virtual void InitDefaults() = 0;
    virtual double GetPrintLeftMargin() = 0;
    virtual int GetPrintScaleFitHPages() = 0;
    virtual int GetPrintScaleFitVPages() = 0;
    virtual void SetPrintLeftMargin(double Value) = 0;
    virtual void SetPrintScaleFitHPages(int Value) = 0;
    virtual void SetPrintScaleFitVPages(int Value) = 0;
    virtual bool GetPrintLandscape() = 0;
    virtual void SetPrintLandscape(bool Value) = 0;
    virtual bool GetShowZeroValues() = 0;
    // With false, draft printing blanks a body cell whose text reads as the number 0; title rows
    // still show it.
    virtual void SetShowZeroValues(bool Value) = 0;
    virtual void SetNumSheets(int Value) = 0;
    virtual QString GetFormatedTextRC(int ARow, int ACol) = 0;
    virtual void SetFormatedTextRC(int ARow, int ACol, const QString& Value) = 0;
    virtual QString GetSheetName(int nSheet) = 0;
    virtual void SetSheetName(int nSheet, const QString& Value) = 0;
    virtual QString GetColNumberFormat(int ACol) = 0;
    virtual void SetColNumberFormat(int ACol, const QString& Value) = 0;
    virtual QString GetFormulaLocalRC(int ARow, int ACol) = 0;
    virtual void SetFormulaLocalRC(int ARow, int ACol, const QString& Value) = 0;
    virtual QString GetFormulaRC(int ARow, int ACol) = 0;
    virtual void SetFormulaRC(int ARow, int ACol, const QString& Value) = 0;
    virtual int GetSheet() = 0;
    virtual int GetTopRow() = 0;
    virtual void SetTopRow(int Value) = 0;
    virtual int GetMaxRow() = 0;
    virtual void SetMaxRow(int Value) = 0;
    virtual int GetDefaultFontCharSet() = 0;
    virtual void SetDefaultFontCharSet(int Value) = 0;
    virtual double GetPrintRightMargin() = 0;
    virtual void SetPrintRightMargin(double Value) = 0;
    virtual int GetFixedCol() = 0;
    virtual void SetFixedCol(int Value) = 0;
    virtual int GetFixedCols() = 0;
    virtual void SetFixedCols(int Value) = 0;
    virtual int GetFixedRow() = 0;
    // The fixed area takes two values: its first row here and the number of rows in SetFixedRows,
    // with a matching pair for columns. The Freeze command starts at 1 and, with the active cell
    // in row 4, fixes 3 rows. It takes the book as not frozen when both counts are 0.
    virtual void SetFixedRow(int Value) = 0;
    virtual int GetFixedRows() = 0;
    virtual void SetFixedRows(int Value) = 0;
    virtual int GetMaxCol() = 0;
    virtual void SetMaxCol(int Value) = 0;
    virtual QString GetDefaultFontName() = 0;
    virtual void SetDefaultFontName(const QString& Value) = 0;
    virtual int GetDefaultFontSize() = 0;
    virtual void SetDefaultFontSize(int Value) = 0;
    // Draft printing takes the title rows from the digits on each side of the colon: "A2:F4" means
    // rows 2 to 4, and "A3" means row 3 alone. The text has to sort at or after "A", so "$2:$4"
    // gives no title rows there.
    virtual QString GetPrintTitles() = 0;
    virtual void SetPrintTitles(const QString& Value) = 0;
    virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& Value) = 0;
    virtual bool GetIsClassic() = 0;
    virtual int GetPrintScale() = 0;
    virtual void SetPrintScale(int Value) = 0;
    virtual int GetHAlign() = 0;
    virtual void SetHAlign(int Value) = 0;
    virtual int GetVAlign() = 0;
    virtual void SetVAlign(int Value) = 0;
    virtual int GetViewScale() = 0;
    virtual void SetViewScale(int Value) = 0;
    // A new format of the selection, or none; the caller owns it.
    virtual std::unique_ptr<TCellFormat> GetCellFormat() = 0;
    // Takes the concrete TCellFormat, so values held in another ICellFormat implementation have to
    // be copied into one first.
    virtual void SetCellFormat(const TCellFormat& Value) = 0;
    virtual bool GetRepaint() = 0;
    virtual void SetRepaint(bool Value) = 0;
    virtual TOnRaporBookDblClick GetOnRaporBookDblClick() = 0;
    // A property with one handler: code that wants to add to it rather than replace it reads the
    // current handler and calls it from its own. Objects that the function captures by reference
    // have to live as long as it can be called.
    virtual void SetOnRaporBookDblClick(TOnRaporBookDblClick Value) = 0;
    virtual TOnMouseMove GetOnMouseMove() = 0;
    virtual void SetOnMouseMove(TOnMouseMove Value) = 0;
    virtual QWidget* GetHandle() = 0;
    virtual double GetPrintTopMargin() = 0;
    virtual void SetPrintTopMargin(double Value) = 0;
    virtual void ClearRange(int nRow1, int nCol1, int nRow2, int nCol2, int ClearType) = 0;
    virtual void Refresh() = 0;
    virtual void AddNewSheet() = 0;
    virtual void ClearClipboard() = 0;
    // The report menu sends 1 for Hepsi1, 2 for Biimler1 and 3 for erikler1.
    virtual void EditClear(int ClearType) = 0;
    virtual void SetActiveCell(int nRow, int nCol) = 0;
    virtual void SetRowHeight(int nRow1, int nRow2, int nHeight, bool bDefRowHeight) = 0;
};

// Save kinds that the report windows pass to Write.
namespace FileKind {
constexpr int Workbook = 1; // our own book (.vts)
// DigerDosyalariSakla adds an extension by kind to a name that has none: .TXT here, .XLS for
// Spreadsheet, .HTM for Html and .PDF for Pdf.
constexpr int Text = 3;
// Also the kind used for downloads. Like Workbook, it is written by the report window with the row
// breaks taken out.
constexpr int Spreadsheet = 4;
constexpr int Html = 9;
constexpr int Pdf = 10;
} // namespace FileKind

// Makes the book of a report window: the first book (`formulaOne`) or the second, as a child widget of `owner`,
// which frees it.
IRaporBook* CreateRaporBook(QWidget* owner, bool formulaOne);

} // namespace reports

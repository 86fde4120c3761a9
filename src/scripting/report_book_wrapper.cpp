/*
 * Exposes a report book to scripts as an automation object whose accessors forward to the live
 * book. Each of them first resolves the book through GetRaporBook, so a vanished book or an object
 * of another class ends in an exception before anything is read or written. Static initializers
 * register the interface, the spreadsheet's class name and the proxy, which leads from the
 * spreadsheet control to a wrapper of its parent. Members ties the names used in late-bound calls
 * to the accessors, and cell formats travel in script objects of their own.
 */
#include "scripting/report_book_wrapper.h"

#include "platform/ui/control_properties.h"
#include "reports/devx_book.h"

#include <cmath>

namespace scripting {

namespace {

// The constant exists only so that its initializer runs the registration. It passes the Members
// function rather than the table, so the table is not built by this line itself.
[[maybe_unused]] const bool interfacesRegistered =
    RegisterVrnInterface<VrnRaporBook>(QStringLiteral("IVrnRaporBook"), IVrnRaporBookGuid, &VrnRaporBook::Members);

// The spreadsheet control of a book carries the class name by which the lookup finds the book's proxy.
[[maybe_unused]] const bool spreadsheetRegistered = [] {
    platform::ui::RegisterControlClass(
        {&reports::sheet::SheetView::staticMetaObject, {QStringLiteral("TVorelkSpreadSheet")}, {}});
    return true;
}();

// The proxy of the spreadsheet: the script object of the book that owns it, not of the spreadsheet itself.
[[maybe_unused]] const bool proxyDeclared =
    DeclareProxyClass(20, QStringLiteral("VrnPRaporBook"), [](QObject& spreadsheet) {
        // The parent's class is not checked here, so a wrong parent shows up only when a member is
        // called, as "Invalid class typecast" from GetRaporBook. A spreadsheet without a parent is
        // wrapped itself and meets the same class check.
        return std::static_pointer_cast<platform::DispatchObject>(
            std::make_shared<VrnRaporBook>(spreadsheet.parent() ? spreadsheet.parent() : &spreadsheet));
    });

} // namespace

// --- The cell format ---------------------------------------------------------------------------------------

TCellFormatObject::TCellFormatObject(std::shared_ptr<reports::TCellFormat> format)
    : VrnTObject(platform::ui::TLiveRef::Weak(format), QStringLiteral("TCellFormat")), format_(std::move(format))
{
}

// --- The book ----------------------------------------------------------------------------------------------

VrnRaporBook::VrnRaporBook(QObject* book) : VrnTWinControl(book, IVrnRaporBookGuid) {}

// Resolves the live book anew for each call. Do not keep the returned reference in a field: the
// wrapper does not own the book, and only this lookup notices that it is gone.
reports::TRaporBookDevX& VrnRaporBook::GetRaporBook() const
{
    return RootAs<reports::TRaporBookDevX>();
}

int VrnRaporBook::Get_Sheet()
{
    return GetRaporBook().GetSheet();
}

void VrnRaporBook::Set_Sheet(int Value)
{
    GetRaporBook().SetSheet(Value);
}

int VrnRaporBook::Get_NumSheet()
{
    return GetRaporBook().GetNumSheets();
}

void VrnRaporBook::Set_NumSheet(int Value)
{
    GetRaporBook().SetNumSheets(Value);
}

bool VrnRaporBook::Get_SheetSelected(int nSheet)
{
    // Sheet, row and column numbers go to the book as the script gave them; the wrapper neither
    // shifts them nor checks their range.
    return GetRaporBook().GetSheetSelected(nSheet);
}

void VrnRaporBook::Set_SheetSelected(int nSheet, bool Value)
{
    GetRaporBook().SetSheetSelected(nSheet, Value);
}

QString VrnRaporBook::Get_SheetName(int nSheet)
{
    return GetRaporBook().GetSheetName(nSheet);
}

void VrnRaporBook::Set_SheetName(int nSheet, const QString& Value)
{
    GetRaporBook().SetSheetName(nSheet, Value);
}

QString VrnRaporBook::Get_RowText(int ARow)
{
    return GetRaporBook().GetRowText(ARow);
}

void VrnRaporBook::Set_RowText(int ARow, const QString& Value)
{
    GetRaporBook().SetRowText(ARow, Value);
}

QString VrnRaporBook::Get_TextRC(int ARow, int ACol)
{
    // The row comes before the column here and in the other members ending in RC. Both are plain
    // integers, so swapped arguments would compile and address another cell.
    return GetRaporBook().GetTextRC(ARow, ACol);
}

void VrnRaporBook::Set_TextRC(int ARow, int ACol, const QString& Value)
{
    GetRaporBook().SetTextRC(ARow, ACol, Value);
}

QString VrnRaporBook::Get_FormulaLocalRC(int ARow, int ACol)
{
    return GetRaporBook().GetFormulaLocalRC(ARow, ACol);
}

void VrnRaporBook::Set_FormulaLocalRC(int ARow, int ACol, const QString& Value)
{
    GetRaporBook().SetFormulaLocalRC(ARow, ACol, Value);
}

QString VrnRaporBook::Get_FormulaRC(int ARow, int ACol)
{
    return GetRaporBook().GetFormulaRC(ARow, ACol);
}

void VrnRaporBook::Set_FormulaRC(int ARow, int ACol, const QString& Value)
{
    GetRaporBook().SetFormulaRC(ARow, ACol, Value);
}

int VrnRaporBook::Get_NumberRC(int ARow, int ACol)
{
    const double value = GetRaporBook().GetNumberRC(ARow, ACol);
    // The property is an integer while the book stores a double, so the value is rounded to the
    // nearest whole number with halves away from zero: 2.5 reads as 3 and -2.5 as -3. NaN and
    // infinity have no integer form and read as 0.
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

void VrnRaporBook::Set_NumberRC(int ARow, int ACol, int Value)
{
    // A 32-bit integer fits a double exactly, so the write loses nothing. Reading a cell that
    // holds 2.5 and writing the result back, however, stores 3.
    GetRaporBook().SetNumberRC(ARow, ACol, static_cast<double>(Value));
}

QString VrnRaporBook::Get_NumberFormat()
{
    // Takes no row or column, unlike NumberRC; which cells the format concerns is left to the
    // book. The font and alignment members work the same way.
    return GetRaporBook().GetNumberFormat();
}

void VrnRaporBook::Set_NumberFormat(const QString& Value)
{
    GetRaporBook().SetNumberFormat(Value);
}

int VrnRaporBook::Get_TopRow()
{
    return GetRaporBook().GetTopRow();
}

void VrnRaporBook::Set_TopRow(int Value)
{
    GetRaporBook().SetTopRow(Value);
}

int VrnRaporBook::Get_MaxRow()
{
    return GetRaporBook().GetMaxRow();
}

void VrnRaporBook::Set_MaxRow(int Value)
{
    GetRaporBook().SetMaxRow(Value);
}

int VrnRaporBook::Get_MaxCol()
{
    return GetRaporBook().GetMaxCol();
}

void VrnRaporBook::Set_MaxCol(int Value)
{
    GetRaporBook().SetMaxCol(Value);
}

QString VrnRaporBook::Get_DefaultFontName()
{
    return GetRaporBook().GetDefaultFontName();
}

void VrnRaporBook::Set_DefaultFontName(const QString& Value)
{
    GetRaporBook().SetDefaultFontName(Value);
}

int VrnRaporBook::Get_DefaultFontSize()
{
    return GetRaporBook().GetDefaultFontSize();
}

void VrnRaporBook::Set_DefaultFontSize(int Value)
{
    GetRaporBook().SetDefaultFontSize(Value);
}

int VrnRaporBook::Get_ColWidth(int ACol)
{
    return GetRaporBook().GetColWidth(ACol);
}

void VrnRaporBook::Set_ColWidth(int ACol, int Value)
{
    GetRaporBook().SetColWidth(ACol, Value);
}

std::shared_ptr<platform::DispatchObject> VrnRaporBook::Get_Control()
{
    // The lookup starts at the spreadsheet view, but the proxy declared above answers with a
    // wrapper over the view's parent, so the script receives a book object and not the bare
    // spreadsheet. A null dispatch passes through as null; one that does not answer for the
    // control interface raises "Interface not supported".
    return QueryVrnInterface(ComponentDispatch(&GetRaporBook().View()), IVrnTControlGuid);
}

void VrnRaporBook::Set_Control(const std::shared_ptr<platform::DispatchObject>&)
{
    // The assigned object is ignored. The book is still resolved, so that writing to a wrapper
    // whose book is gone fails like any other member instead of passing silently.
    GetRaporBook();
}

bool VrnRaporBook::Get_ShowZeroValues()
{
    return GetRaporBook().GetShowZeroValues();
}

void VrnRaporBook::Set_ShowZeroValues(bool Value)
{
    GetRaporBook().SetShowZeroValues(Value);
}

QString VrnRaporBook::Get_FontName()
{
    return GetRaporBook().GetFontName();
}

void VrnRaporBook::Set_FontName(const QString& Value)
{
    GetRaporBook().SetFontName(Value);
}

int VrnRaporBook::Get_FontSize()
{
    return GetRaporBook().GetFontSize();
}

void VrnRaporBook::Set_FontSize(int Value)
{
    GetRaporBook().SetFontSize(Value);
}

bool VrnRaporBook::Get_FontBold()
{
    return GetRaporBook().GetFontBold();
}

void VrnRaporBook::Set_FontBold(bool Value)
{
    GetRaporBook().SetFontBold(Value);
}

bool VrnRaporBook::Get_FontItalic()
{
    return GetRaporBook().GetFontItalic();
}

void VrnRaporBook::Set_FontItalic(bool Value)
{
    GetRaporBook().SetFontItalic(Value);
}

bool VrnRaporBook::Get_FontStrikeOut()
{
    return GetRaporBook().GetFontStrikeout();
}

void VrnRaporBook::Set_FontStrikeOut(bool Value)
{
    GetRaporBook().SetFontStrikeout(Value);
}

bool VrnRaporBook::Get_FontUnderLine()
{
    return GetRaporBook().GetFontUnderline();
}

void VrnRaporBook::Set_FontUnderLine(bool Value)
{
    GetRaporBook().SetFontUnderline(Value);
}

std::int32_t VrnRaporBook::Get_FontColor()
{
    // Scripts see the colour as a signed 32-bit number. Set_FontColor casts it back the same way,
    // so both casts must change together if the colour type does.
    return static_cast<std::int32_t>(GetRaporBook().GetFontColor());
}

void VrnRaporBook::Set_FontColor(std::int32_t Value)
{
    GetRaporBook().SetFontColor(static_cast<reports::TColor>(Value));
}

QString VrnRaporBook::Get_Title()
{
    return GetRaporBook().GetTitle();
}

void VrnRaporBook::Set_Title(const QString& Value)
{
    GetRaporBook().SetTitle(Value);
}

int VrnRaporBook::Get_HAlign()
{
    // The alignment is a bare integer code, passed through in both directions without a check or
    // translation; VAlign does the same.
    return GetRaporBook().GetHAlign();
}

void VrnRaporBook::Set_HAlign(int Value)
{
    GetRaporBook().SetHAlign(Value);
}

int VrnRaporBook::Get_VAlign()
{
    return GetRaporBook().GetVAlign();
}

void VrnRaporBook::Set_VAlign(int Value)
{
    GetRaporBook().SetVAlign(Value);
}

int VrnRaporBook::Get_LastRow()
{
    return GetRaporBook().GetLastRow();
}

void VrnRaporBook::Set_LastRow(int)
{
    // LastRow can be read but not set: the value is dropped, and the call only checks that the
    // book is still there. MaxRow, in contrast, forwards its writes.
    GetRaporBook();
}

int VrnRaporBook::Get_LastCol()
{
    return GetRaporBook().GetLastCol();
}

void VrnRaporBook::Set_LastCol(int)
{
    // Ignores the value in the same way as Set_LastRow.
    GetRaporBook();
}

void VrnRaporBook::SetSelection(int nRow1, int nCol1, int nRow2, int nCol2)
{
    // Resolved before BeginUpdate, so a failed lookup leaves no update open.
    auto& book = GetRaporBook();
    book.BeginUpdate();
    try {
        book.SetSelection(nRow1, nCol1, nRow2, nCol2);
    } catch (...) {
        // Each BeginUpdate needs its EndUpdate, also when the selection throws; otherwise the book
        // would stay in its update state. The exception is then passed on, so the script still
        // sees the failure.
        book.EndUpdate();
        throw;
    }
    book.EndUpdate();
}

std::shared_ptr<platform::DispatchObject> VrnRaporBook::GetCellFormat()
{
    std::shared_ptr<reports::TCellFormat> format = GetRaporBook().GetCellFormat();
    // The script object keeps the shared pointer and hands its base only a weak reference, so the
    // format lives at least as long as the script holds the object.
    return std::make_shared<TCellFormatObject>(std::move(format));
}

void VrnRaporBook::SetCellFormat(const std::shared_ptr<platform::DispatchObject>& Format)
{
    // Resolving the book first means that a vanished book is reported ahead of an unsuitable
    // argument.
    auto& book = GetRaporBook();
    // The cast yields null for a null argument as well as for a script object of another class.
    // Both cases, and a wrapper without a format, end in "Invalid class typecast", so the
    // dereference below is reached only with a format present.
    const auto* wrapper = dynamic_cast<const TCellFormatObject*>(Format.get());
    if (!wrapper || !wrapper->Format())
        InvalidClassTypecast();
    book.SetCellFormat(*wrapper->Format());
}

const platform::MemberTable& VrnRaporBook::Members()
{
    using B = VrnRaporBook;
    using platform::Method;
    using platform::Property;
    // Built once, on the first call, and shared by all books. For an indexed property the setter
    // takes the getter's parameters followed by the value: TextRC reads with row and column and
    // writes with row, column and text. The quoted names are what scripts call, so renaming one
    // breaks them, and a new accessor needs an entry here to be reachable through this table.
    static const platform::Members<B> members{
        "IVrnRaporBook",
        {Property("Sheet", &B::Get_Sheet, &B::Set_Sheet),
         Property("NumSheet", &B::Get_NumSheet, &B::Set_NumSheet),
         Property("SheetSelected", &B::Get_SheetSelected, &B::Set_SheetSelected),
         Property("SheetName", &B::Get_SheetName, &B::Set_SheetName),
         Property("RowText", &B::Get_RowText, &B::Set_RowText),
         Property("TextRC", &B::Get_TextRC, &B::Set_TextRC),
         Property("FormulaLocalRC", &B::Get_FormulaLocalRC, &B::Set_FormulaLocalRC),
         Property("FormulaRC", &B::Get_FormulaRC, &B::Set_FormulaRC),
         Property("NumberRC", &B::Get_NumberRC, &B::Set_NumberRC),
         Property("NumberFormat", &B::Get_NumberFormat, &B::Set_NumberFormat),
         Property("TopRow", &B::Get_TopRow, &B::Set_TopRow),
         Property("MaxRow", &B::Get_MaxRow, &B::Set_MaxRow),
         Property("MaxCol", &B::Get_MaxCol, &B::Set_MaxCol),
         Property("DefaultFontName", &B::Get_DefaultFontName, &B::Set_DefaultFontName),
         Property("DefaultFontSize", &B::Get_DefaultFontSize, &B::Set_DefaultFontSize),
         Property("ColWidth", &B::Get_ColWidth, &B::Set_ColWidth),
         Property("Control", &B::Get_Control, &B::Set_Control),
         Property("ShowZeroValues", &B::Get_ShowZeroValues, &B::Set_ShowZeroValues),
         Property("FontName", &B::Get_FontName, &B::Set_FontName),
         Property("FontSize", &B::Get_FontSize, &B::Set_FontSize),
         Property("FontBold", &B::Get_FontBold, &B::Set_FontBold),
         Property("FontItalic", &B::Get_FontItalic, &B::Set_FontItalic),
         Property("FontStrikeOut", &B::Get_FontStrikeOut, &B::Set_FontStrikeOut),
         Property("FontUnderLine", &B::Get_FontUnderLine, &B::Set_FontUnderLine),
         Property("FontColor", &B::Get_FontColor, &B::Set_FontColor),
         Property("Title", &B::Get_Title, &B::Set_Title),
         Property("HAlign", &B::Get_HAlign, &B::Set_HAlign),
         Property("VAlign", &B::Get_VAlign, &B::Set_VAlign),
         Property("LastRow", &B::Get_LastRow, &B::Set_LastRow),
         Property("LastCol", &B::Get_LastCol, &B::Set_LastCol),
         Method("SetSelection", &B::SetSelection),
         Method("GetCellFormat", &B::GetCellFormat),
         Method("SetCellFormat", &B::SetCellFormat)}};
    return members;
}

} // namespace scripting

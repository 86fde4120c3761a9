// The Excel writer's late-bound calls.
#include "reports/excel_writer.h"

#include "core/text_helpers.h"
#include "forms/desktop_host.h"
#include "forms/wait_dialog.h"
#include "platform/date_text.h"
#include "platform/dispatch.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "reports/sheet/workbook.h"
#include "reports/sheet_automation.h"

#include <QFileInfo>

namespace reports {

namespace {

using platform::Variant;

// The calls are late-bound, so Excel's named constants have to be written out as numbers here.
constexpr int BorderWeightThin = 2;
// Top, left, right, bottom, inside vertical, inside horizontal.
constexpr int BorderIndexes[] = {8, 7, 10, 9, 11, 12};
// Versions from this one draw borders.
constexpr int FirstBorderVersion = 110;
// From this version a new workbook has one sheet; the writer gives it the three of older versions.
constexpr int OneSheetVersion = 150;

// Callers use the reference at once, while the variant they passed still exists. A variant without
// an object raises here, before a member is called on nothing.
platform::DispatchObject& Object(const Variant& value)
{
    const auto object = value.ToObject();
    if (!object)
        throw platform::Exception(QStringLiteral("The spreadsheet object is missing"));
    return *object;
}

// Get, Call and Put wrap the three kinds of late-bound access. Member names are looked up at run
// time, so a misspelt one shows itself only when the line runs.
Variant Get(const Variant& object, const char* name)
{
    return Object(object).Get(QString::fromLatin1(name));
}

Variant Call(const Variant& object, const char* name, const std::vector<Variant>& arguments = {})
{
    return Object(object).Call(QString::fromLatin1(name), arguments);
}

void Put(const Variant& object, const char* name, const Variant& value)
{
    Object(object).Put(QString::fromLatin1(name), value);
}

QString CellName(int row, int col)
{
    return sheet::ColumnName(col) + QString::number(row);
}

} // namespace

// Brings the application up without a workbook; OpenByPath then opens its file in it.
void TExcelWriter::Start(bool visible)
{
    FApp = Variant(CreateOleObject(SpreadsheetApplicationId));
    FVersion = static_cast<int>(Get(FApp, "Version").ToString().remove(QLatin1Char('.')).toInt());
    Put(FApp, "Visible", visible);
    Put(FApp, "DisplayAlerts", visible);
}

TExcelWriter::TExcelWriter(bool ApplicationVisible)
{
    bool visible = ApplicationVisible;
    FApp = Variant(CreateOleObject(SpreadsheetApplicationId));
    // The dot is removed before the conversion, so "11.0" becomes 110 and "16.0" becomes 160. The
    // version limits above are written on this scale.
    FVersion = static_cast<int>(Get(FApp, "Version").ToString().remove(QLatin1Char('.')).toInt());
    if (forms::IsWebDesktop()) {
        FwaitDialog.reset(forms::TWaitDialog::ShowWaitDialog(QStringLiteral("Lütfen Bekleyiniz .. "),
                                                             QStringLiteral("Excel Dosya Hazırlanıyor "), false));
        // On the web desktop the application window stays hidden whatever the caller asked for,
        // and the wait dialog stands in for it.
        visible = false;
    }
    Put(FApp, "Visible", visible);
    // Alerts follow visibility, since nobody could answer a prompt of a hidden application and the
    // call would hang.
    Put(FApp, "DisplayAlerts", visible);
    FWorkBook = Call(Get(FApp, "Workbooks"), "Add");
    const Variant sheets = Get(FWorkBook, "WorkSheets");
    if (FVersion > OneSheetVersion - 1 && Get(sheets, "Count").ToInt() == 1) {
        Call(sheets, "Add");
        Call(sheets, "Add");
        // Excel puts each added sheet in front of the active one, so the order is now Sheet3,
        // Sheet2, Sheet1. Two sheets cannot share a name, so the first one takes the spare name
        // Sheet4 to free Sheet3 for the last. The first can then become Sheet1, and the tabs read
        // 1, 2, 3.
        Put(Call(sheets, "Item", {1}), "Name", QStringLiteral("Sheet4"));
        Put(Call(sheets, "Item", {3}), "Name", QStringLiteral("Sheet3"));
        Put(Call(sheets, "Item", {1}), "Name", QStringLiteral("Sheet1"));
        Put(Call(sheets, "Item", {2}), "Name", QStringLiteral("Sheet2"));
        // Adding a sheet makes it the active one, so the first sheet is activated explicitly once
        // the names are settled.
        Call(Call(sheets, "Item", {1}), "Activate");
    }
    FSheet = Call(Get(FWorkBook, "Sheets"), "Item", {1});
    // Shuts out the user's keyboard and mouse while the sheets are being filled. The destructor
    // must switch this back on, or a visible Excel would be left not responding to its user.
    Put(FApp, "Interactive", false);
    SaveFormat = XlOpenXmlWorkbook;
}

std::unique_ptr<TExcelWriter> TExcelWriter::OpenByPath(bool ApplicationVisible, const QString& FullPath)
{
    std::unique_ptr<TExcelWriter> writer(new TExcelWriter());
    writer->Start(ApplicationVisible);
    // The empty variants hold the places of two optional arguments, so that the 4 lands in the
    // fourth.
    writer->FWorkBook = Call(Get(writer->FApp, "Workbooks"), "Open", {FullPath, Variant(), Variant(), 4});
    writer->FSheet = Call(Get(writer->FWorkBook, "Sheets"), "Item", {1});
    return writer;
}

// A visible application is left open for its user, while a hidden one is closed unless
// ExitApplication has done so. Errors are swallowed because the application may be gone by now,
// and the wait dialog is released after the try block so that it disappears in either case.
TExcelWriter::~TExcelWriter()
{
    try {
        if (!FApp.IsNull()) {
            Put(FApp, "Interactive", true);
            if (!Get(FApp, "Visible").ToBool() && !FApplicationClosed)
                ExitApplication();
        }
    } catch (...) {
    }
    FwaitDialog.reset();
}

// Any failure comes back as false without its reason. On the web desktop a successful save also
// ends the application, so the writer cannot be used after it.
bool TExcelWriter::SaveAs(const QString& FilePath)
{
    try {
        if (forms::IsWebDesktop()) {
            // Only the file name of the path survives: "/a/b/list.xlsx" is saved as "list.xlsx" in
            // the temporary folder. The folder is joined as it stands, so it has to end in a
            // separator.
            const QString target =
                forms::GetTempDir() +
                (FilePath.isEmpty() ? core::NewGUIDText() + QStringLiteral(".xls") : QFileInfo(FilePath).fileName());
            Put(FApp, "DisplayAlerts", false);
            Call(Call(Get(FApp, "Workbooks"), "Item", {1}), "SaveAs", {target, static_cast<long long>(SaveFormat)});
            // The application must let go of the file before it is sent.
            ExitApplication();
            forms::SendFileToMainForm(0, target, QString(), QString(), QString());
            return true;
        }
        // For the default format the argument is left out and Excel picks the format itself; any
        // other SaveFormat is passed on.
        if (SaveFormat == XlOpenXmlWorkbook)
            Call(FWorkBook, "SaveAs", {FilePath});
        else
            Call(FWorkBook, "SaveAs", {FilePath, static_cast<long long>(SaveFormat)});
        return true;
    } catch (...) {
        return false;
    }
}

int TExcelWriter::SheetsCount()
{
    return static_cast<int>(Get(Get(FWorkBook, "Sheets"), "Count").ToInt());
}

void TExcelWriter::ExitApplication()
{
    Call(FWorkBook, "Close");
    Call(FApp, "Quit");
    // Set only after both calls have succeeded. If one of them throws, the flag stays false and
    // the destructor of a hidden application tries again.
    FApplicationClosed = true;
    FwaitDialog.reset();
}

void TExcelWriter::WriteToCell(int Row, int Column, const QString& Value)
{
    WriteCell(Row, Column, [&] { return Variant(Value); });
}

void TExcelWriter::WriteToCellAsNumber(int Row, int Column, const QString& Value)
{
    // The text is read with the program's format settings, so its decimal separator has to match
    // them. The conversion sits in a function because WriteCell decides when, and whether, it
    // runs.
    WriteCell(Row, Column, [&] { return Variant(platform::StrToFloat(Value, platform::FormatSettings())); });
}

void TExcelWriter::WriteToCellAsDate(int Row, int Column, const QString& Value)
{
    WriteCell(Row, Column, [&] { return Variant(platform::StrToDate(Value)); });
}

void TExcelWriter::WriteCell(int Row, int Column, const std::function<platform::Variant()>& value)
{
    // A row or column below 1 is ignored without an error, and the text is then not converted
    // either, so a bad number goes unnoticed.
    if (Row <= 0 || Column <= 0)
        return;
    FCell = Call(FSheet, "Cells", {Row, Column});
    // The handler gets the cell before the value is put, so a number format it sets already
    // applies when the value arrives. FCell keeps this cell until the next write.
    if (OnWritingToCell)
        OnWritingToCell(Row, Column, FCell);
    // The text is converted only now, so that a bad text raises after the cell was announced.
    Put(FCell, "Value", value());
}

Variant TExcelWriter::Range(const QString& first, const QString& second)
{
    // Cell names are resolved on FSheet, so whatever is built on this follows the last
    // ChangeActiveSheet.
    return Call(FSheet, "Range", {first, second});
}

void TExcelWriter::MergeCells(const QString& LeftTopCellName, const QString& RightBottomCellName)
{
    // Excel keeps only the top left value of a merged range.
    Put(Range(LeftTopCellName, RightBottomCellName), "MergeCells", true);
}

void TExcelWriter::SetColumnWidth(int Column, double ColumnWidth)
{
    // Excel measures column width in characters of the standard font but row height in points, so
    // the same number means different sizes in the two setters.
    Put(Call(FSheet, "Columns", {Column}), "ColumnWidth", ColumnWidth);
}

void TExcelWriter::SetRowHeight(int Row, double RowHeight)
{
    Put(Call(FSheet, "Rows", {Row}), "RowHeight", RowHeight);
}

void TExcelWriter::SetRowsHeight(double RowHeight)
{
    Put(Get(Range(QStringLiteral("A1"), QString()), "EntireColumn"), "RowHeight", RowHeight);
}

void TExcelWriter::SetCellDataType(const QString& LeftTopCellName, const QString& RightBottomCellName,
                                   const QString& DataType)
{
    Put(Range(LeftTopCellName, RightBottomCellName), "NumberFormat", DataType);
}

void TExcelWriter::SetColumnDataType(const QString& ColumnName, const QString& DataType)
{
    Put(Call(FSheet, "Columns", {ColumnName}), "NumberFormat", DataType);
}

void TExcelWriter::SetCellAlignment(const QString& LeftTopCellName, const QString& RightBottomCellName,
                                    int HorizontalAlignment, int VerticalAlignment)
{
    const Variant range = Range(LeftTopCellName, RightBottomCellName);
    Put(range, "HorizontalAlignment", HorizontalAlignment);
    Put(range, "VerticalAlignment", VerticalAlignment);
    // Wrapping is switched on along with the alignment; SetColumnAlignment leaves it alone.
    Put(range, "WrapText", true);
}

void TExcelWriter::SetColumnAlignment(const QString& ColumnName, int HorizontalAlignment, int VerticalAlignment)
{
    const Variant column = Call(FSheet, "Columns", {ColumnName});
    Put(column, "HorizontalAlignment", HorizontalAlignment);
    Put(column, "VerticalAlignment", VerticalAlignment);
}

void TExcelWriter::SetFormulaR1C1(const QString& LeftTopCellName, const QString& RightBottomCellName,
                                  const QString& Formula)
{
    // The Formula property reads A1 references and shifts relative ones for each cell: "=A1*2" put
    // on B1 to B3 gives "=A2*2" in B2.
    Put(Range(LeftTopCellName, RightBottomCellName), "Formula", Formula);
}

void TExcelWriter::DrawBorder(const QString& LeftTopCellName, const QString& RightBottomCellName)
{
    const Variant range = Range(LeftTopCellName, RightBottomCellName);
    if (FVersion >= FirstBorderVersion)
        for (const int index : BorderIndexes)
            Put(Call(range, "Borders", {index}), "Weight", BorderWeightThin);
    // The handler is called for older versions too, where no border was drawn, and gets the range
    // to work on.
    if (OnDrawingBorder)
        OnDrawingBorder(LeftTopCellName, RightBottomCellName, range);
}

void TExcelWriter::AutoFit(const QString& LeftTopCellName, const QString& RightBottomCellName)
{
    // The fit covers whole columns, so longer text above or below the given range also widens
    // them.
    Call(Get(Range(LeftTopCellName, RightBottomCellName), "EntireColumn"), "AutoFit");
}

void TExcelWriter::SetColumnAutoFit(int Column)
{
    const Variant column = Get(Call(FSheet, "Columns", {Column}), "EntireColumn");
    // The width is fitted while the setting of the text is still untouched; wrapping comes after,
    // for text that later outgrows the column.
    Call(column, "AutoFit");
    Put(column, "WrapText", true);
}

void TExcelWriter::Group(const QString& LeftTopCellName, const QString& RightBottomCellName, bool BasedRows)
{
    const Variant range = Get(Range(LeftTopCellName, RightBottomCellName), BasedRows ? "EntireRow" : "EntireColumn");
    Call(range, "Group", {Variant(), Variant(), Variant(), Variant()});
}

void TExcelWriter::SetShowLevel(int level)
{
    Put(Get(FSheet, "Outline"), "ShowLevels", level);
}

void TExcelWriter::CopyRowsFromTo(int FirstSourceRow, int LastSourceRow, int FirstDestinationRow)
{
    const Variant source = Get(Range(CellName(FirstSourceRow, 1), CellName(LastSourceRow, 1)), "EntireRow");
    // The target gets as many rows as the source: rows 5 to 7 copied to row 20 give 7 + 20 - 5 =
    // 22, so rows 20 to 22 are filled.
    const int last = LastSourceRow + FirstDestinationRow - FirstSourceRow;
    const Variant target = Get(Range(CellName(FirstDestinationRow, 1), CellName(last, 1)), "EntireRow");
    Call(source, "Copy", {target});
}

void TExcelWriter::CopyRowsFromTo(int SourceSheetIndex, int FirstSourceRow, int LastSourceRow,
                                  int DestinationSheetIndex, int FirstDestinationRow)
{
    // Both sheets are found by index, counted from 1, and FSheet is not changed, so later cell
    // writes still go where they went before.
    const Variant sheets = Get(FWorkBook, "Sheets");
    const Variant from = Call(sheets, "Item", {SourceSheetIndex});
    const Variant to = Call(sheets, "Item", {DestinationSheetIndex});
    const int last = LastSourceRow + FirstDestinationRow - FirstSourceRow;
    const Variant source =
        Get(Call(from, "Range", {CellName(FirstSourceRow, 1), CellName(LastSourceRow, 1)}), "EntireRow");
    const Variant target = Get(Call(to, "Range", {CellName(FirstDestinationRow, 1), CellName(last, 1)}), "EntireRow");
    Call(source, "Copy", {target});
}

void TExcelWriter::ChangeActiveSheet(int SheetIndex)
{
    // Only the writer's own target moves; the sheet that Excel shows as active stays the same.
    FSheet = Call(Get(FWorkBook, "Sheets"), "Item", {SheetIndex});
}

void TExcelWriter::ChangeSheetName(int SheetIndex, const QString& SheetName)
{
    Put(Call(Get(FWorkBook, "Sheets"), "Item", {SheetIndex}), "Name", SheetName);
}

void TExcelWriter::InsertPageBreak(int Row)
{
    Call(Call(FApp, "Cells", {Row, 1}), "select");
    Call(Get(FSheet, "HPageBreaks"), "Add", {Get(FApp, "ActiveCell")});
}

void TExcelWriter::AddNewSheet(const QString& SheetName)
{
    // The new sheet goes in front of the active one, so the indexes of the sheets from there on
    // grow by one. FSheet still refers to its old sheet; call ChangeActiveSheet to write to the
    // new one.
    const Variant sheet = Call(Get(FWorkBook, "WorkSheets"), "Add");
    // The count already includes the new sheet: added to a workbook of three without a name, it
    // becomes "Sheet4".
    Put(sheet, "Name", SheetName.isEmpty() ? QStringLiteral("Sheet%1").arg(SheetsCount()) : SheetName);
}

} // namespace reports

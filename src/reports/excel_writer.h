// TExcelWriter: writes a workbook through the late-bound spreadsheet application: cells, formats, borders,
// groups, page breaks and sheets, then saves it in a chosen file format.
#pragma once

#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace forms {
// Forward declaration only: enough for the unique_ptr member below, but code that destroys that
// pointer has to see the full type.
class TWaitDialog;
}

namespace reports {

// The unique_ptr member rules out copying, and the declared destructor suppresses the implicit
// move, so a writer is handed on by reference or through a unique_ptr.
class TExcelWriter {
public:
    using TWritingToCell = std::function<void(int Row, int Col, const platform::Variant& Cell)>;
    using TDrawingBorder = std::function<void(const QString& LeftTopCellName, const QString& RightBottomCellName,
                                              const platform::Variant& Range)>;

    // A new workbook of three sheets.
    explicit TExcelWriter(bool ApplicationVisible);
    // Ownership of the writer passes to the caller. Being a member, this factory can use the
    // private default constructor and so skip the public one with its new workbook.
    static std::unique_ptr<TExcelWriter> OpenByPath(bool ApplicationVisible, const QString& FullPath);
    // Has to be defined where TWaitDialog is a complete type, because it destroys FwaitDialog.
    ~TExcelWriter();

    bool SaveAs(const QString& FilePath);
    int SheetsCount();
    void ExitApplication();
    void WriteToCell(int Row, int Column, const QString& Value);
    void WriteToCellAsNumber(int Row, int Column, const QString& Value);
    void WriteToCellAsDate(int Row, int Column, const QString& Value);
    void MergeCells(const QString& LeftTopCellName, const QString& RightBottomCellName);
    void SetColumnWidth(int Column, double ColumnWidth);
    void SetRowHeight(int Row, double RowHeight);
    void SetRowsHeight(double RowHeight);
    void SetCellDataType(const QString& LeftTopCellName, const QString& RightBottomCellName, const QString& DataType);
    void SetColumnDataType(const QString& ColumnName, const QString& DataType);
    void SetCellAlignment(const QString& LeftTopCellName, const QString& RightBottomCellName, int HorizontalAlignment,
                          int VerticalAlignment);
    void SetColumnAlignment(const QString& ColumnName, int HorizontalAlignment, int VerticalAlignment);
    void SetFormulaR1C1(const QString& LeftTopCellName, const QString& RightBottomCellName, const QString& Formula);
    // The same name serves as both corners, which makes a range of one cell.
    void DrawBorder(const QString& CellName) { DrawBorder(CellName, CellName); }
    void DrawBorder(const QString& LeftTopCellName, const QString& RightBottomCellName);
    void AutoFit(const QString& LeftTopCellName, const QString& RightBottomCellName);
    void SetColumnAutoFit(int Column);
    void Group(const QString& LeftTopCellName, const QString& RightBottomCellName, bool BasedRows);
    void SetShowLevel(int level);
    void CopyRowsFromTo(int FirstSourceRow, int LastSourceRow, int FirstDestinationRow);
    // Five int arguments choose this overload and three the one above. As they are all int, a
    // sheet index swapped with a row number still compiles.
    void CopyRowsFromTo(int SourceSheetIndex, int FirstSourceRow, int LastSourceRow, int DestinationSheetIndex,
                        int FirstDestinationRow);
    void ChangeActiveSheet(int SheetIndex);
    void ChangeSheetName(int SheetIndex, const QString& SheetName);
    void InsertPageBreak(int Row);
    void AddNewSheet(const QString& SheetName);

    platform::Variant App() const { return FApp; }
    unsigned SaveFormat = 0;
    // Empty until a caller assigns it. Calling an empty std::function throws
    // std::bad_function_call, so it needs a test before use, as does OnDrawingBorder.
    TWritingToCell OnWritingToCell;
    TDrawingBorder OnDrawingBorder;
    int Version() const { return FVersion; }

private:
    TExcelWriter() = default;
    void Start(bool visible);
    platform::Variant Range(const QString& first, const QString& second);
    // The value comes as a callable, so it is produced when WriteCell invokes it and not while the
    // arguments are being prepared.
    void WriteCell(int Row, int Column, const std::function<platform::Variant()>& value);

    platform::Variant FApp;
    int FVersion = 0;
    platform::Variant FWorkBook;
    platform::Variant FSheet;
    platform::Variant FCell;
    bool FApplicationClosed = false;
    std::unique_ptr<forms::TWaitDialog> FwaitDialog;
};

} // namespace reports

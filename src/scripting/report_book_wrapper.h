// The script object of a report window's book on the second spreadsheet (VrnRaporBook): cell texts, numbers and
// formulas, sheets and their names, fonts, column widths, the selection, and a cell format copied from one range
// to another. The lookup gives it for the book's spreadsheet control; its live object is the book that owns it.
#pragma once

#include "scripting/control_wrappers.h"

#include <memory>

namespace reports {
class TCellFormat;
class TRaporBookDevX;
} // namespace reports

namespace scripting {

inline const QString IVrnRaporBookGuid = QStringLiteral("{8D6320D0-1F4B-420A-990B-146AB5D9DF68}");

// The object wrapper of a cell format that a book gave: it holds the format for as long as it lives. A script can
// keep it and hand it back to a book, but cannot read or change it.
class TCellFormatObject : public VrnTObject {
public:
    explicit TCellFormatObject(std::shared_ptr<reports::TCellFormat> format);
    // The format; none when the book had no selection to give one of.
    const reports::TCellFormat* Format() const { return format_.get(); }

private:
    std::shared_ptr<reports::TCellFormat> format_;
};

class VrnRaporBook : public VrnTWinControl {
public:
    explicit VrnRaporBook(QObject* book);

    int Get_Sheet();
    void Set_Sheet(int Value);
    int Get_NumSheet();
    void Set_NumSheet(int Value);
    bool Get_SheetSelected(int nSheet);
    void Set_SheetSelected(int nSheet, bool Value);
    QString Get_SheetName(int nSheet);
    void Set_SheetName(int nSheet, const QString& Value);
    QString Get_RowText(int ARow);
    void Set_RowText(int ARow, const QString& Value);
    QString Get_TextRC(int ARow, int ACol);
    void Set_TextRC(int ARow, int ACol, const QString& Value);
    QString Get_FormulaLocalRC(int ARow, int ACol);
    void Set_FormulaLocalRC(int ARow, int ACol, const QString& Value);
    QString Get_FormulaRC(int ARow, int ACol);
    void Set_FormulaRC(int ARow, int ACol, const QString& Value);
    // The cell's value as a whole number (0 for a text or an empty cell).
    int Get_NumberRC(int ARow, int ACol);
    // A whole number: a fractional argument is rounded by the call before it arrives.
    void Set_NumberRC(int ARow, int ACol, int Value);
    QString Get_NumberFormat();
    void Set_NumberFormat(const QString& Value);
    int Get_TopRow();
    void Set_TopRow(int Value);
    int Get_MaxRow();
    void Set_MaxRow(int Value);
    int Get_MaxCol();
    void Set_MaxCol(int Value);
    QString Get_DefaultFontName();
    void Set_DefaultFontName(const QString& Value);
    int Get_DefaultFontSize();
    void Set_DefaultFontSize(int Value);
    int Get_ColWidth(int ACol);
    void Set_ColWidth(int ACol, int Value);
    std::shared_ptr<platform::DispatchObject> Get_Control();
    void Set_Control(const std::shared_ptr<platform::DispatchObject>& Value);
    bool Get_ShowZeroValues();
    void Set_ShowZeroValues(bool Value);
    QString Get_FontName();
    void Set_FontName(const QString& Value);
    int Get_FontSize();
    void Set_FontSize(int Value);
    bool Get_FontBold();
    void Set_FontBold(bool Value);
    bool Get_FontItalic();
    void Set_FontItalic(bool Value);
    bool Get_FontStrikeOut();
    void Set_FontStrikeOut(bool Value);
    bool Get_FontUnderLine();
    void Set_FontUnderLine(bool Value);
    std::int32_t Get_FontColor();
    void Set_FontColor(std::int32_t Value);
    QString Get_Title();
    void Set_Title(const QString& Value);
    int Get_HAlign();
    void Set_HAlign(int Value);
    int Get_VAlign();
    void Set_VAlign(int Value);
    int Get_LastRow();
    void Set_LastRow(int Value);
    int Get_LastCol();
    void Set_LastCol(int Value);
    void SetSelection(int nRow1, int nCol1, int nRow2, int nCol2);
    std::shared_ptr<platform::DispatchObject> GetCellFormat();
    // Only a format wrapper that a book gave is taken; anything else is refused and the book stays as it was.
    void SetCellFormat(const std::shared_ptr<platform::DispatchObject>& Format);

    static const platform::MemberTable& Members();

private:
    reports::TRaporBookDevX& GetRaporBook() const;
};

} // namespace scripting

// The list-report engine: writing values, new sheets, totals and the finishing of the book.
#include "reports/list_report.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "forms/desktop_host.h"
#include "platform/ui/handler_guard.h"
#include "reports/devx_book.h"
#include "reports/draft_print.h"
#include "reports/report_thread.h"
#include "reports/selection_clauses.h"
#include "reports/sheet_book.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace reports {

namespace {

// Slots of Agg_Genel that a SumPos can address. The array has 21 elements, so 1 to 20 index it
// directly and element 0 stays out of use; a SumPos outside the range skips these aggregates.
constexpr int FirstAggregate = 1;
constexpr int LastAggregate = 20;
// The format of every cell of a new sheet.
const QString NewSheetNumberFormat = QStringLiteral("#,##0");
// The default character set that marks a book of the OEM code page.
constexpr int OemCharSet = 255;

// A message of 0 stands for a separator, which has no button name. Any other message number is
// negated, both to fetch the caption and to serve as the action's tag.
struct ToolRow {
    const char* item;
    int message;
    const char* button;
};
// The list report's own commands, in toolbar order.
constexpr ToolRow ListItems[] = {{"mnYaz", 132, "tbBasim"},
                                 {"mnOnIzle", 56, "tbOnIzle"},
                                 {"N15", 0, nullptr},
                                 {"mnKaydet", 363, "tbSakla"},
                                 {"N2", 0, nullptr},
                                 {"mnSayfaDuzeni", 103, "tbSayfaDuzeni"},
                                 {"mnHucreBic", 57, "tbHucreBicim"},
                                 {"mnYakin", 46, "tbYakinlastir"},
                                 {"mnDondur", 1258, "tbDondur"},
                                 {"N3", 0, nullptr},
                                 {"mnDegistir", 345, "tbDegistir"},
                                 {"mnBul", 343, "tbBul"}};

// The kinds that Save as offers with the first book, each a caption and a pattern.
constexpr int TextFileCaption = 1306;
constexpr int WorkbookFileCaption = 1307;
constexpr int BookFileCaption = 1308;

// The order of the pairs is a contract with SaveAs, which takes the 1-based position as
// filterIndex: 1 for *.txt, 2 for *.xlsx, 3 for *.vts, 4 for *.html and 5 for the PDF entry. A new
// kind has to be added in both places.
QString FirstBookSaveFilter()
{
    return core::MesajGetir(-TextFileCaption, -1) + QStringLiteral("|*.txt|") +
           core::MesajGetir(-WorkbookFileCaption, -1) + QStringLiteral("|*.xlsx|") +
           core::MesajGetir(-BookFileCaption, -1) + QStringLiteral("|*.vts|HTML|*.html|") + PdfFilterEntry;
}

// The patterns of a save filter of "caption|pattern|" pairs, in order.
QStringList FilterPatterns(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList patterns;
    // Patterns sit at the odd positions: "A|*.txt|B|*.xlsx|" splits into four parts, and parts 1
    // and 3 are taken. Empty parts are skipped, so the closing bar adds nothing, but an empty
    // caption would shift the pairs.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns << parts[i];
    return patterns;
}

// The same filter as the file dialog takes it: "caption (pattern)", a caption that names its pattern as it is.
QStringList DialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // "HTML|*.html" becomes "HTML (*.html)". A last caption without a pattern is dropped by the i
    // + 1 test.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].contains(parts[i + 1]) ? parts[i] : parts[i] + QStringLiteral(" (%1)").arg(parts[i + 1]));
    return filters;
}

// Changes a to z only, by the fixed distance of 32 (97 becomes 65). Other letters, the Turkish
// ones among them, keep their case, so the result does not depend on the locale.
QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

} // namespace

// The static lives in the function and is returned by reference, so all report windows share one
// flag and callers set it by assigning to the result.
bool& TRaporForm::StoppingAll()
{
    static bool stopping = false;
    return stopping;
}

TRaporForm::TRaporForm()
{
    setObjectName(QStringLiteral("RaporForm"));
    Data.AddArray(ArrayId::BreakInfo, NoValue);
    Data.AddArray(ArrayId::OrderSum, false);
    Data.AddArray(ArrayId::SelectInfo, NoValue);
    Data.AddArray(ArrayId::SelectInfoDetail, QString(), 500);
    Data.AddArray(ArrayId::DegisenSaha, 0);
    // Level values are cut to 255 characters here, which is why groupValue_ holds the whole text
    // for comparing.
    Data.AddArray(ArrayId::Reset_Deger, QString(), 255);
    Data.AddArray(ArrayId::Toplam, 0.0);
    Data.AddArray(ArrayId::Toplam_Genel, 0.0);
    Data.AddArray(ArrayId::KaySay, 0);
}

void TRaporForm::FormCreate()
{
    isSerbestReport = false;
    TBasisRaporForm::FormCreate();
    RaporIlk = true;
    SatirDeg = 0;
    QMenu* menu = OptionsMenu();
    // The list's own buttons come first on the toolbar.
    QAction* first = Toolbar()->actions().value(0);
    // Inserting before the same first action keeps the table's order ahead of the buttons already
    // there. On an empty toolbar first is null, and Qt then appends.
    for (const ToolRow& row : ListItems) {
        const QString name = QString::fromLatin1(row.item);
        if (row.message == 0) {
            QAction* separator = Toolbar()->insertSeparator(first);
            separator->setObjectName(name);
            continue;
        }
        QAction* action = menu->addAction(core::MesajGetir(-row.message, -1));
        action->setObjectName(name);
        action->setProperty("tag", -row.message);
        actions_[name] = action;
        Toolbar()->insertAction(first, action);
        if (QWidget* button = Toolbar()->widgetForAction(action))
            button->setObjectName(QString::fromLatin1(row.button));
        // The name is captured by value, since the loop's own variable is gone by the time the
        // command is triggered. With this as context, the connection ends with the window.
        connect(action, &QAction::triggered, this, [this, name] {
            platform::ui::Guarded([&] {
                if (name == u"mnYaz")
                    YaziciyaGonder(false);
                else if (name == u"mnOnIzle")
                    RaporBook().FilePrintPreview(true);
                else if (name == u"mnKaydet")
                    SaveAsDialog();
                else if (name == u"mnSayfaDuzeni")
                    RunMenuCommand(QStringLiteral("mnPageSetting"));
                else if (name == u"mnHucreBic")
                    HucreBicimle();
                else if (name == u"mnYakin")
                    RunMenuCommand(QStringLiteral("Yaknlatr1"));
                else if (name == u"mnDondur")
                    RunMenuCommand(QStringLiteral("Freeze"));
                else if (name == u"mnBul")
                    RaporBook().FindDlg();
                else if (name == u"mnDegistir")
                    RaporBook().ReplaceDlg();
            });
        });
    }
    // These commands are disabled as well as hidden on the web desktop. mnTaslakAyar is not in
    // ListItems, and a name that FindAction does not find is passed over.
    if (forms::IsWebDesktop())
        for (const char* name : {"mnSayfaDuzeni", "mnOnIzle", "mnYaz", "mnTaslakAyar"})
            if (QAction* action = FindAction(QString::fromLatin1(name)))
                action->setVisible(false), action->setEnabled(false);
    if (!DuzeltmeHakki())
        for (const char* name : {"mnSayfaDuzeni", "mnHucreBic", "mnDegistir"})
            if (QAction* action = FindAction(QString::fromLatin1(name)))
                action->setVisible(false);
    // While the report is still being filled, a mouse press on an earlier sheet brings the last
    // one back. The cell writes name no sheet, so values would otherwise land on the sheet the
    // user picked.
    if (SheetBook* book = ClassicBook())
        book->View().onMousePress = [this] {
            if (!Finished() && RaporBook().GetSheet() != RaporBook().GetNumSheets())
                RaporBook().SetSheet(RaporBook().GetNumSheets());
        };
}

QString TRaporForm::BookText(const QString& text) const
{
    // The book keeps Unicode; only a book of the OEM character set gets the Turkish letters in its code page.
    if (book_->GetDefaultFontCharSet() == OemCharSet)
        return DosKarakterCevir(text);
    return text;
}

// Turns a field's text into the number shown in the book. A kind of ndstNone falls back to the
// column's kind, and if that is none too the number stays unscaled. Otherwise it is divided by the
// kind's entry in QJDOlcek: 1500 with a divisor of 1000 gives 1.5, and a divisor of 0 gives 0
// instead of a division by zero.
double TRaporForm::FieldNumber(const QString& text, TQJDType kind, int col)
{
    if (kind == TQJDType::ndstNone)
        kind = ColumnKind(col);
    const double number = core::VrnStrToFloat(text, NumberSettings());
    if (kind == TQJDType::ndstNone)
        return number;
    const double divisor = Data.GetVal1(ArrayId::QJDOlcek, static_cast<int>(kind)).ToDouble();
    return divisor == 0 ? 0 : number / divisor;
}

// Field type 0 is written as text; other types are parsed and scaled by FieldNumber, after the
// number format has been settled for the kind and column.
void TRaporForm::WriteValue(const QString& text, int fieldType, unsigned row, int col, TQJDType kind)
{
    if (fieldType == 0) {
        book_->SetTextRC(static_cast<int>(row), col, BookText(text));
        return;
    }
    GetNumberFormat(book_->GetNumberFormat(), kind, col);
    book_->SetNumberRC(static_cast<int>(row), col, FieldNumber(text, kind, col));
}

QString TRaporForm::PrepareValue(int Reserved, const QString& FieldVal, int FieldType)
{
    QString value = FieldVal;
    if (FieldType == 0 && forms::CurrentControlSession().IsPersianCalendar() &&
        core::LocalizationConvert::CanBeFarsiDate(value))
        value = core::LocalizationConvert::StrDateToStrFarsi(value);
    // With sheet 1 active out of 2, sheet 2 is made active before the write; a Reserved of 255
    // leaves sheet 1. Comparing first avoids switching sheets for each value when the last one is
    // already active.
    if (Reserved != KeepActiveSheet && book_->GetSheet() != book_->GetNumSheets())
        book_->SetSheet(book_->GetNumSheets());
    return value;
}

void TRaporForm::RaporBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                          bool, data::TXQuery* StQuery, TQJDType QJDType,
                          std::unique_ptr<links::TVrnFormLink> VrnlinkData)
{
    QString value = PrepareValue(Reserved, FieldVal, FieldType);
    // Break handling needs two or more order fields, or a single one flagged in OrderSum.
    // FinalBreakRows returns early on the opposite condition, so the two tests have to change
    // together.
    const bool breaks = OrderSahaSay >= 2 || (OrderSahaSay == 1 && Data.GetVal1(ArrayId::OrderSum, 0).ToBool());
    if (!breaks || !StQuery) {
        WriteValue(value, FieldType, Row, Col, QJDType);
        StoreLink(static_cast<int>(Row), Col, std::move(VrnlinkData));
    } else {
        // At most three levels are handled, however many order fields there are. Row is passed by
        // reference and can move down past sub-total and heading rows, so the code below reads its
        // new value.
        BreakLevels(std::min(OrderSahaSay, 3), Reserved, value, FieldType, Row, Col, SumPos, *StQuery, QJDType);
    }
    // Agg_Genel takes the number as parsed, while Toplam_Genel below takes it scaled by
    // FieldNumber. With text 1500, a divisor of 1000 and SumPos 3, the first grows by 1500 and the
    // second by 1.5; with SumPos 25 only the second grows.
    if (SumPos >= FirstAggregate && SumPos <= LastAggregate)
        Agg_Genel[SumPos] += core::VrnStrToFloat(value, NumberSettings());
    if (SumPos != 0)
        Data.SetVal1(ArrayId::Toplam_Genel, Col,
                     Data.GetVal1(ArrayId::Toplam_Genel, Col).ToDouble() + FieldNumber(value, QJDType, Col));
    ColQJD(Col, QJDType, static_cast<int>(Row));
}

// Without a query there are no group values to compare, so this overload writes the value
// directly. It also leaves Toplam_Genel alone, so its values do not reach the grand total row.
void TRaporForm::RaporBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                          bool, TQJDType QJDType, std::unique_ptr<links::TVrnFormLink> VrnlinkData)
{
    QString value = PrepareValue(Reserved, FieldVal, FieldType);
    WriteValue(value, FieldType, Row, Col, QJDType);
    if (SumPos >= FirstAggregate && SumPos <= LastAggregate)
        Agg_Genel[SumPos] += core::VrnStrToFloat(value, NumberSettings());
    ColQJD(Col, QJDType, static_cast<int>(Row));
    StoreLink(static_cast<int>(Row), Col, std::move(VrnlinkData));
}

void TRaporForm::RaporTarihBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                               bool, const QString& AddString)
{
    QString value = PrepareValue(Reserved, FieldVal, FieldType);
    // The prefix goes on after PrepareValue, because the test for a convertible date has to see
    // the field's text by itself.
    value = AddString + value;
    if (FieldType == 0)
        book_->SetTextRC(static_cast<int>(Row), Col, BookText(value));
    if (SumPos >= FirstAggregate && SumPos <= LastAggregate)
        Agg_Genel[SumPos] += core::VrnStrToFloat(value, NumberSettings());
}

void TRaporForm::NewSheetControl(unsigned& Row)
{
    // With Kumule set this form does not move the row, as field values are not written then. Rows
    // that are needed regardless, such as sub-totals, call the other overload with true.
    NewSheetControl(Row, !Kumule);
}

// Moves the caller to the next row and, past the end of the sheet, opens a new sheet and sets Row
// back to 1. Nothing moves while the header is being written or when Kontrollu is false.
void TRaporForm::NewSheetControl(unsigned& Row, bool Kontrollu)
{
    if (HeaderWriting || !Kontrollu)
        return;
    ++Row;
    // The last row is still used: if MaxRow() were 1000, moving from 999 to 1000 returns here, and
    // moving to 1001 starts a new sheet.
    if (static_cast<long long>(Row) <= MaxRow())
        return;
    if (useFormulaOne_) {
        book_->SetNumSheets(book_->GetNumSheets() + 1);
        // Lands on the sheet just added only if the last sheet was active before, which
        // PrepareValue sees to unless Reserved keeps another one.
        book_->SetSheet(book_->GetSheet() + 1);
    } else {
        book_->AddNewSheet();
    }
    book_->SetPrintHeader(PrintHeader);
    book_->SetPrintGridLines(false);
    book_->SetPrintFooter(PrintFooter);
    // The number format applies to the selection, so the whole sheet is selected for it and the
    // selection is then reduced to the first cell.
    book_->SetSelection(1, 1, MaxRow(), 256);
    book_->SetNumberFormat(NewSheetNumberFormat);
    book_->SetSelection(1, 1, 1, 1);
    MakeItLocalizedFont();
    Row = 1;
    KilitKontrol(false);
    // Optional callback, run for a new sheet once its format is set and Row is back at 1.
    if (OnModifyColumns)
        OnModifyColumns();
}

void TRaporForm::RenkAyari(unsigned Row1, unsigned Col1, unsigned Row2, unsigned Col2, TColor Color)
{
    // Rows and columns count from 1, so a zero or a reversed range is ignored without touching the
    // book. Otherwise the range stays selected after the call.
    if (Row1 == 0 || Col1 == 0 || Row2 == 0 || Col2 == 0 || Row2 < Row1 || Col2 < Col1)
        return;
    book_->SetSelection(static_cast<int>(Row1), static_cast<int>(Col1), static_cast<int>(Row2), static_cast<int>(Col2));
    book_->SetFontColor(Color);
    book_->SetFontBold(true);
    book_->SetFontItalic(true);
    book_->SetFontUnderline(true);
}

void TRaporForm::Box(int row1, int col1, int row2, int col2)
{
    book_->SetSelection(row1, col1, row2, col2);
    book_->SetBorder(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void TRaporForm::SetWhereClause(data::TXQuery& Query)
{
    SetWhereClausePrm(Query, Data);
}

void TRaporForm::SetOrderByClause(data::TXQuery& Query)
{
    SetOrderByClausePrm(Query, Data);
}

// ---- breaks (the engine of up to three levels)

QString TRaporForm::BreakFieldValue(data::TXQuery& query, int fieldIndex)
{
    if (BreakInfoFieldByName) {
        QString name = Data.GetVal1(ArrayId::ColumnNames, fieldIndex).ToString();
        // Cuts a table prefix, "T.NAME" giving "NAME". Only the text up to the first dot goes, so
        // "A.B.C" gives "B.C".
        if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1);
        return query.FieldByName(name.trimmed()).AsString();
    }
    return query.Fields(fieldIndex).AsString();
}

// Levels count from 1 but BreakInfo from 0, so level 1 reads entry 0. Upper-casing makes values
// that differ only in the case of a to z one group: "Ankara" and "ANKARA" do not cause a break.
QString TRaporForm::BreakValue(data::TXQuery& query, int level)
{
    return AsciiUpper(BreakFieldValue(query, static_cast<int>(Data.GetVal1(ArrayId::BreakInfo, level - 1).ToInt())));
}

// Shows the group's value, or for level 1 the field BaslikSaha unless that is -1. groupValue_ must
// already hold the new group when this runs.
void TRaporForm::HeadingRow(data::TXQuery& query, int level, int levels, unsigned& row)
{
    const QString text = level == 1 && BaslikSaha != -1 ? BreakFieldValue(query, BaslikSaha) : groupValue_[level];
    book_->SetTextRC(static_cast<int>(row), 1, BookText(text));
    RenkAyari(row, 1, row, 1, LevelColours[level - 1]);
    // With Kumule set, the deepest heading keeps its row, so the sub-total that follows is written
    // beside it. Headings of outer levels take a row of their own in either mode.
    if (level == levels)
        NewSheetControl(row);
    else
        NewSheetControl(row, true);
}

// Writes one level's totals and moves on. It reads Toplam, so it has to run before the break
// clears that level. A total of zero leaves its cell as it is.
void TRaporForm::SubTotalRow(int level, unsigned& row, TQJDType kind)
{
    for (int c = 1; c <= TotalColumns; ++c) {
        const double total = Data.GetVal2(ArrayId::Toplam, level, c).ToDouble();
        if (total == 0)
            continue;
        GetNumberFormat(book_->GetNumberFormat(), kind, c);
        book_->SetNumberRC(static_cast<int>(row), c, total);
    }
    // RenkAyari ignores a range that ends at column 0, so at least column 1 is coloured.
    RenkAyari(row, 1, row, static_cast<unsigned>(std::max(book_->GetLastCol(), 1)), LevelColours[level - 1]);
    NewSheetControl(row, true);
}

// Reads the level's record count, so it too must run before the break sets KaySay to 0.
void TRaporForm::CountLine(int level, unsigned& row)
{
    const QString text = core::MesajGetir(RaporMessage::RecordCount) + QLatin1Char(' ') +
                         Data.GetVal1(ArrayId::KaySay, level).ToString();
    book_->SetTextRC(static_cast<int>(row), 1, BookText(text));
    RenkAyari(row, 1, row, 1, LevelColours[level - 1]);
    NewSheetControl(row, true);
}

// Runs for each field, not once per record. The first field of a record with a new group closes
// the old groups and stores the new values; the record's other fields then find no change and are
// simply written. A break goes in fixed order: sub-totals, counts, clearing, headings, then the
// field itself.
void TRaporForm::BreakLevels(int levels, int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col,
                             int SumPos, data::TXQuery& query, TQJDType QJDType)
{
    const auto orderSum = [&](int level) { return Data.GetVal1(ArrayId::OrderSum, level - 1).ToBool(); };
    // Keeps the whole value and the array's copy in step. Both are indexed by the level itself,
    // while OrderSum and BreakInfo use level - 1.
    const auto setGroup = [&](int level, const QString& value) {
        groupValue_[level] = value;
        Data.SetVal1(ArrayId::Reset_Deger, level, value);
    };
    const auto writeField = [&] {
        if (!Kumule)
            WriteValue(FieldVal, FieldType, Row, Col, QJDType);
        // Only fields of type 1 with a SumPos are summed, and also when Kumule keeps them off the
        // sheet. The number is added to all levels at once: with three levels, 10 in column 4
        // raises three totals by 10, so inner totals need no carrying into outer ones.
        if (FieldType == 1 && SumPos != 0) {
            const double number = FieldNumber(FieldVal, QJDType, Col);
            for (int k = 1; k <= levels; ++k)
                Data.SetVal2(ArrayId::Toplam, k, Col, Data.GetVal2(ArrayId::Toplam, k, Col).ToDouble() + number);
        }
    };
    // The first record opens its groups before the comparison below. Otherwise it would be
    // compared with values never set, and sub-totals would be written for a group that had no
    // rows.
    if (RaporIlk && !HeaderWriting) {
        RaporIlk = false;
        for (int k = 1; k <= levels; ++k) {
            setGroup(k, BreakValue(query, k));
            if (orderSum(k))
                HeadingRow(query, k, levels, Row);
        }
    }
    // The whole value of each group is compared, not the array's cut copy of it.
    int changed = 0;
    std::array<QString, 4> values;
    for (int k = 1; k <= levels; ++k) {
        values[k] = BreakValue(query, k);
        // Keeps the outermost level that differs. If level 1 is unchanged and levels 2 and 3
        // differ, changed is 2: groups 3 and 2 are closed and group 1 runs on.
        if (changed == 0 && values[k] != groupValue_[k])
            changed = k;
    }
    if (changed == 0) {
        // SatirDeg remembers the row last counted, so a record of ten fields on one row is counted
        // once. It is set even when Reserved is NotCounted, so the field that first gets here
        // decides for the whole row.
        if (SatirDeg < 0 || SatirDeg != static_cast<int>(Row)) {
            SatirDeg = static_cast<int>(Row);
            if (Reserved != NotCounted)
                for (int k = 1; k <= levels; ++k)
                    Data.SetVal1(ArrayId::KaySay, k, Data.GetVal1(ArrayId::KaySay, k).ToInt() + 1);
        }
        writeField();
        return;
    }
    // Closes from the innermost level outwards, so a group's sub-total stands above that of the
    // group containing it.
    for (int k = levels; k >= changed; --k)
        if (orderSum(k))
            SubTotalRow(k, Row, QJDType);
    if (RecordCountOnSubTotal)
        for (int k = levels; k >= changed; --k)
            CountLine(k, Row);
    // Clears only the changed level and those inside it; outer levels keep their running totals
    // and counts. This has to follow the sub-total and count rows, which read the same arrays.
    for (int k = changed; k <= levels; ++k) {
        Data.SetVal1(ArrayId::KaySay, k, 0);
        setGroup(k, values[k]);
        for (int c = 0; c <= TotalColumns; ++c)
            if (Data.GetVal2(ArrayId::Toplam, k, c).ToDouble() != 0)
                Data.SetVal2(ArrayId::Toplam, k, c, 0.0);
    }
    // Headings go from the outermost level inwards, after the loop above has stored the values
    // they show.
    for (int k = changed; k <= levels; ++k)
        if (orderSum(k))
            HeadingRow(query, k, levels, Row);
    // The field that revealed the break belongs to the new group, so it is written and summed only
    // after the old totals are cleared.
    writeField();
}

// Closes the groups still open after the last record, since no further change of value will do it,
// then adds the grand total. The totals are read but not cleared, so a second call would write the
// rows again.
void TRaporForm::FinalBreakRows()
{
    const int levels = std::min(OrderSahaSay, 3);
    const auto orderSum = [&](int level) { return Data.GetVal1(ArrayId::OrderSum, level - 1).ToBool(); };
    bool anySum = false;
    for (int k = 1; k <= 3; ++k)
        anySum = anySum || orderSum(k);
    if (levels == 0 || (levels == 1 && !orderSum(1)))
        return;
    // The filler's row counter is not known here, so writing continues from the last row in use.
    // For that reason the row is advanced before each line below, whereas SubTotalRow and
    // CountLine advance after writing.
    unsigned row = static_cast<unsigned>(book_->GetLastRow());
    for (int k = levels; k >= 1; --k) {
        if (!orderSum(k))
            continue;
        // As in HeadingRow, with Kumule set the deepest sub-total stays on the current row, beside
        // its heading.
        if (k == levels)
            NewSheetControl(row);
        else
            NewSheetControl(row, true);
        const int lastCol = book_->GetLastCol();
        for (int c = 1; c <= lastCol; ++c) {
            const double total = Data.GetVal2(ArrayId::Toplam, k, c).ToDouble();
            if (total == 0)
                continue;
            GetNumberFormat(book_->GetNumberFormat(), ColumnKind(c), c);
            book_->SetNumberRC(static_cast<int>(row), c, total);
            ColQJD(c, ColumnKind(c), static_cast<int>(row));
        }
        RenkAyari(row, 1, row, static_cast<unsigned>(std::max(lastCol, 1)), LevelColours[k - 1]);
    }
    if (RecordCountOnSubTotal && anySum)
        for (int k = levels; k >= 1; --k) {
            NewSheetControl(row, true);
            const QString text = core::MesajGetir(RaporMessage::RecordCount) + QLatin1Char(' ') +
                                 Data.GetVal1(ArrayId::KaySay, k).ToString();
            book_->SetTextRC(static_cast<int>(row), 1, BookText(text));
            RenkAyari(row, 1, row, 1, LevelColours[k - 1]);
        }
    // RaporIlk is cleared by the first record that goes through BreakLevels, so a report without
    // such records gets no grand total.
    if (!RaporIlk && anySum) {
        NewSheetControl(row, true);
        for (int c = 1; c <= TotalColumns; ++c) {
            const double total = Data.GetVal1(ArrayId::Toplam_Genel, c).ToDouble();
            if (total == 0)
                continue;
            GetNumberFormat(book_->GetNumberFormat(), ColumnKind(c), c);
            book_->SetNumberRC(static_cast<int>(row), c, total);
            ColQJD(c, ColumnKind(c), static_cast<int>(row));
        }
        RenkAyari(row, 1, row, static_cast<unsigned>(std::max(book_->GetLastCol(), 1)), GrandTotalColour);
        book_->SetSelection(1, 1, 1, 1);
    }
}

// ---- finishing

void TRaporForm::LayOut()
{
    const int lastCol = book_->GetLastCol();
    if (Draft) {
        RapFormat_Draft(-1, 1, 0, lastCol);
        return;
    }
    // An empty book has no columns to size.
    if (lastCol == 0)
        return;
    if (useFormulaOne_)
        for (int c = 1; c <= lastCol; ++c)
            book_->SetColWidth(c, 2);
    // Sizing goes through the sheets by making them active in turn, so the sheet in view is
    // remembered and restored at the end.
    const int active = book_->GetSheet();
    for (int s = 1; s <= book_->GetNumSheets(); ++s) {
        book_->SetSheet(s);
        QStringList headings;
        if (UseMaxColumnWidth)
            if (SheetBook* book = ClassicBook())
                for (int r = 1; r <= book->GetLastRow(); ++r) {
                    // GetFontColor takes no cell, so the cell has to be made active before its
                    // colour is read.
                    book->SetActiveCell(r, 1);
                    if (book->CellBold(r, 1) && book->GetFontColor() != 0)
                        headings << QString::number(r);
                }
        for (int c = 1; c <= book_->GetLastCol(); ++c) {
            if (Data.GetVal1(ArrayId::ExceptionalColumns, c).ToBool()) {
                if (UseMaxColumnWidth)
                    GenislikAyari(c, false, headings);
                else
                    GenislikAyari(c, false);
            } else {
                VrnSetColWidth(-1, c, -1, c, false);
            }
        }
    }
    book_->SetSheet(active);
}

// Common ending of both RapFormat variants. Totals come first so that the layout can take their
// width into account, and saving, printing and download follow once the content is complete.
void TRaporForm::FinishOutputs(bool withLayout)
{
    const auto closeOrShow = [this] {
        if (Yazici() || isDownload()) {
            SetClosing(true);
            // The zero timer puts the close off until control is back in the event loop, so the
            // window does not close while this function is still using it.
            QTimer::singleShot(0, this, &QWidget::close);
        } else if (const core::TBasisClass* session = core::CurrentSession();
                   !session || !session->IsTerminalServer()) {
            update();
            QApplication::alert(window(), 250);
        }
    };
    try {
        FinalBreakRows();
        SetBitti(true, false);
        if (withLayout)
            LayOut();
        WidenToColumns();
        DigerDosyalariSakla();
        if (Yazici() && !Stopping())
            YaziciyaGonder(withLayout ? YaziciAyar : false);
        if (isDownload())
            DownloadReportFile();
        // Tested again because the window may have been marked closing during the steps above.
        if (!Stopping())
            closeOrShow();
    } catch (...) {
        // After a failure the window is still closed or shown, so one opened only to print or
        // download does not stay behind. The exception then goes on to the caller.
        if (!QCoreApplication::closingDown() && !Closing())
            closeOrShow();
        throw;
    }
}

void TRaporForm::RapFormat()
{
    if (Stopping())
        return;
    FinishOutputs(true);
}

void TRaporForm::RapFormat_Duzenlemesiz()
{
    if (Stopping())
        return;
    FinishOutputs(false);
}

// Columns come before rows in this signature, while RapFormat_Draft and VrnSetColWidth take the
// row first, so the arguments change places in the calls. Unlike FinishOutputs, it neither marks
// the report finished nor saves, prints or closes.
void TRaporForm::RapFormat_Kisitli(int bas_sut, int bas_sat, int bit_sut, int bit_sat, bool)
{
    FinalBreakRows();
    if (Draft) {
        RapFormat_Draft(bas_sat, bas_sut, bit_sat, bit_sut);
        return;
    }
    if (bit_sut <= 0)
        return;
    for (int c = bas_sut; c <= bit_sut; ++c)
        book_->SetColWidth(c, 2);
    const int active = book_->GetSheet();
    for (int s = 1; s <= book_->GetNumSheets(); ++s) {
        book_->SetSheet(s);
        for (int c = bas_sut; c <= bit_sut; ++c)
            VrnSetColWidth(bas_sat, c, bit_sat, c, false);
    }
    book_->SetSheet(active);
}

void TRaporForm::SaveAsDialog()
{
    const QStringList filters = DialogFilters(useFormulaOne_ ? FirstBookSaveFilter() : book_->GetSaveDialogFilter());
    QString chosen;
    const QString file =
        QFileDialog::getSaveFileName(this, QString(), QString(), filters.join(QStringLiteral(";;")), &chosen);
    // A cancelled dialog gives an empty name and nothing is saved. SaveAs counts kinds from 1,
    // hence the + 1; a filter not found in the list gives 0.
    if (!file.isEmpty())
        SaveAs(file, static_cast<int>(filters.indexOf(chosen)) + 1);
}

void TRaporForm::SaveAs(const QString& fileName, int filterIndex)
{
    if (!useFormulaOne_) {
        // The second book writes by the extension; a name without one gets the chosen kind's, as the system's
        // save dialog gives it.
        QString name = fileName;
        const QStringList patterns = FilterPatterns(book_->GetSaveDialogFilter());
        // mid(1) drops the asterisk: "list" saved with the pattern "*.xlsx" becomes "list.xlsx". A
        // name that has any suffix is left alone.
        if (QFileInfo(name).suffix().isEmpty() && filterIndex >= 1 && filterIndex <= patterns.size())
            name += patterns[filterIndex - 1].mid(1);
        book_->Write(name, filterIndex);
        if (forms::IsWebDesktop())
            forms::SendFileToMainForm(0, name, QString(), QString(), QString());
        return;
    }
    // The workbook is written in the current format, so it is offered under that format's extension.
    static const char* const extensions[] = {".txt", ".xlsx", ".vts", ".html", ".pdf"};
    // On the web desktop a known extension in the name overrides the index passed in: "list.html"
    // gives 4. The list has to keep the order of extensions and of the switch below.
    if (forms::IsWebDesktop()) {
        const QString upper = QFileInfo(fileName).suffix().toUpper();
        const QStringList known{QStringLiteral("TXT"), QStringLiteral("XLSX"), QStringLiteral("VTS"),
                                QStringLiteral("HTML"), QStringLiteral("PDF")};
        if (known.contains(upper))
            filterIndex = static_cast<int>(known.indexOf(upper)) + 1;
    }
    // An index outside 1 to 5 writes nothing, and it would also read past the extensions array.
    if (filterIndex < 1 || filterIndex > 5)
        return;
    QString name = fileName;
    const QString extension = QString::fromLatin1(extensions[filterIndex - 1]);
    // The comparison ignores case, so "LIST.XLSX" is kept, while "list.v2" saved as kind 2 becomes
    // "list.v2.xlsx".
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        name += extension;
    switch (filterIndex) {
    case 1: txtKaydet(nullptr, name, false); break;
    case 2: WriteKind(name, FileKind::Spreadsheet); break;
    case 3: WriteKind(name, FileKind::Workbook); break;
    case 4: book_->Write(name, FileKind::Html); break;
    default: book_->Write(name, FileKind::Pdf);
    }
    if (forms::IsWebDesktop())
        forms::SendFileToMainForm(0, name, QString(), QString(), QString());
}

// ---- closing

TBasisRaporForm::CloseAction TRaporForm::FormClose()
{
    return CloseAction::Free;
}

void TRaporForm::closeEvent(QCloseEvent* event)
{
    // Closed from inside a call run for the worker (from the message it shows), the window cannot wait for the
    // worker, which waits for that call: it closes once the call has returned.
    if (Serving()) {
        event->ignore();
        CloseWhenServed();
        return;
    }
    // The worker is stopped before the base class handles the close, as it may still be writing to
    // this window.
    StopWorker();
    TBasisRaporForm::closeEvent(event);
}

TRaporForm::~TRaporForm()
{
    // Done here, while this class's own members still exist; they are destroyed as soon as this
    // body ends, before the base class is.
    StopWorker();
}

void TRaporForm::StopWorker()
{
    // Marked closing first, so that the worker's last steps do not finish the window's outputs. A window that
    // closes itself after printing is already marked, while its worker may still have steps to take here.
    SetClosing(true);
    // Also called from the destructor, where an exception that got out would end the program, so
    // standard exceptions stop here.
    try {
        // The worker is kept alive by the reference found here until StopAndFree is done with it.
        if (const std::shared_ptr<TRaporThread> worker = TRaporThread::FindRaporThread(this))
            worker->StopAndFree(true);
    } catch (const std::exception&) {
    }
}

} // namespace reports

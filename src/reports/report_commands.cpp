// The report window's commands: the run-time menu dispatcher, the outside report library's commands, printing
// with copies and page counts, draft printing of the book as text, and saving.
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/text_helpers.h"
#include "erp/record_log.h"
#include "forms/chart_caller.h"
#include "forms/desktop_host.h"
#include "platform/text_format.h"
#include "reports/draft_print.h"
#include "reports/page_setup_form.h"
#include "reports/report_form.h"
#include "reports/report_library.h"
#include "reports/report_signing.h"
#include "reports/save_dirs_form.h"
#include "reports/selection_clauses.h"
#include "reports/sheet/workbook.h"
#include "reports/sheet_book.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>

namespace reports {

namespace {

// Draft printer control codes.
const QString Esc(QChar(27));
// Also ends the condensed pitch set by the next code, so the two alternate as the font size of the
// cells changes.
const QString PitchNormal(QChar(0x12));
const QString PitchCondensed(QChar(0x0f));
// Esc G and Esc H switch double-strike printing on and off on ESC/P printers. It darkens the text
// without changing its width, so the column arithmetic in DraftYaz still holds.
const QString BoldOn = Esc + QLatin1Char('G');
const QString BoldOff = Esc + QLatin1Char('H');
const QString FormFeed(QChar(12));
const QString LineBreak = QStringLiteral("\r\n");
// Lines on a form, used when Perforated lies outside 7 to 100. The last code sent by DraftYaz sets
// the same length, because its letter B has the character code 66; a change here needs one there.
constexpr int DefaultPageLength = 66;
// Columns at and after this one get no draft width.
constexpr int LastDraftColumn = 249;

const QString SignDescription = QStringLiteral("Rapor dosyası");

// Joins the directory and the library name with nothing in between, so OrtakProgDir has to end in
// a separator. Without a session the bare library name is left.
QString ReportLibraryPath()
{
    const core::TBasisClass* session = core::CurrentSession();
    return (session ? session->OrtakProgDir() : QString()) + ReportLibrary;
}

// Looks the text up by message id and puts the detail, if there is one, on a line of its own.
void ShowText(core::Message message, const QString& detail = QString(), int kind = core::MessageKind::Error)
{
    QString text = core::MesajGetir(message);
    if (!detail.isEmpty())
        text += LineBreak + detail;
    core::ShowVorelkMesaj(text, kind);
}

// One line of draft output, with its counter.
class DraftWriter {
public:
    // Keeps a reference, so the printer has to outlive the writer; DraftYaz declares them in that
    // order.
    explicit DraftWriter(TDraftPrint& printer) : printer_(printer) {}

    // A refused write of a text loses output, so it ends the job.
    void Put(const QString& text)
    {
        // An empty text isn't sent, so it can't be taken for a refused write. Callers rely on
        // this, since a cell at the end of a row may come out empty once its blanks are trimmed.
        if (text.isEmpty())
            return;
        if (!printer_.Write(DosKarakterCevir(text)))
            throw platform::Exception(QStringLiteral("The printer took none of the text"));
    }
    void Line(const QString& text = QString())
    {
        // Counts one line per call, even if the text holds line breaks of its own. DraftYaz
        // measures the page by this counter, so a printed line has to end through Line and not
        // through a break sent with Put.
        Put(text + LineBreak);
        ++lines;
    }
    // Lines on the current page, not in the whole job: the footer sets it back to 0 after starting
    // a new page.
    int lines = 0;

private:
    TDraftPrint& printer_;
};

} // namespace

// Runs one command of the report library: loads it, looks the entry up by name, calls it with the
// data global and this form, and frees it. If the library doesn't load or the entry isn't found,
// the command ends here without a message of its own.
void TBasisRaporForm::ReportDllCommand(const char* entry)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const core::LibraryHandle library = core::LoadDLL(ReportLibraryPath());
    QApplication::restoreOverrideCursor();
    if (!library)
        return;
    // The lookup goes by name, so the signature written here has to match the library's function
    // exactly; a mismatch would show only when the call goes wrong.
    const platform::Entry<void(core::DataGlobalRef, QWidget*)> named{entry};
    if (const auto* function = library->Find(named))
        core::CallDLLEntry(library, *function, core::GetDataGlobal(), this);
    // The function found is code inside the library, so the library is freed only after the call
    // has returned.
    core::FreeHelperDLL(library);
}

// Picks the command by the menu item's name; an unknown name does nothing. The order of the blocks
// matters. First come the commands that can do without the classic book or test for it themselves,
// then the exit for a null book, then those under the edit right, then the rest. Only below that
// exit may `book` be used without a test.
void TBasisRaporForm::RunMenuCommand(const QString& item)
{
    SheetBook* book = ClassicBook();
    // The fixed commands.
    if (item == u"mnOzelSakla" || item == u"mnOzelOku") {
        // These commands need the report's identity; without one they end without a message.
        if (!ReportUniqueID.isEmpty())
            ReportDllCommand(item == u"mnOzelSakla" ? RaporSaklaEntry.name : RaporOkuEntry.name);
        return;
    }
    if (item == u"mnTaslakAyar") {
        if (!ReportUniqueID.isEmpty() && book)
            ReportDllCommand(TaslakGosterEntry.name);
        return;
    }
    if (item == u"mnEPosta") {
        ReportDllCommand(RaporPostalaEntry.name);
        return;
    }
    if (item == u"mnSaklaSec") {
        std::unique_ptr<TRapSaveForm> form(forms::TBasisVrnForm::Create<TRapSaveForm>(nullptr, 75, 14));
        form->ShowModal();
        return;
    }
    // Goes through book_, so it works even when ClassicBook gives null.
    if (item == u"mnPrintSetting")
        return book_->FilePrintSetupDlg();
    if (item == u"mnPrepGraph") {
        if (book)
            forms::ChartDLLCaller::LoadChartFunction(*book);
        return;
    }
    if (!book)
        return;
    const bool edit = DuzeltmeHakki();
    int row = 0, col = 0;
    book->GetActiveCell(row, col);
    // Reads selection 0 at the time of the call. The ones are starting values, so the range is
    // still valid if GetSelection leaves them untouched.
    const auto selected = [&] {
        int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
        book->GetSelection(0, r1, c1, r2, c2);
        return sheet::Range{r1, c1, r2, c2};
    };
    // Those that change the book need the edit right.
    if (edit) {
        if (item == u"mnKes1")
            return book->EditCut();
        if (item == u"mnKopyala1")
            return book->EditCopy();
        if (item == u"mnYaptr1")
            return book->EditPaste();
        if (item == u"Hepsi1" || item == u"Biimler1" || item == u"erikler1")
            return book->EditClear(item == u"Hepsi1" ? 1 : item == u"Biimler1" ? 2 : 3);
        if (item == u"Pano1")
            return book->ClearClipboard();
        // The row test is part of the condition: with row 0 the item falls through, matches no
        // later name and does nothing.
        if (item == u"SatrKesmesi2" && row > 0)
            return book->RemoveRowPageBreak(row);
        if (item == u"StunKesmesi2" && col > 0)
            return book->RemoveColPageBreak(col);
        if (item == u"Satr3" || item == u"Stun3")
            return book->EditDelete(item == u"Satr3" ? 3 : 4);
        if (item == u"Replace")
            return book->ReplaceDlg();
    }
    // Reached without the edit right, since copying leaves the book unchanged; with that right the
    // same name has already been handled above.
    if (item == u"mnKopyala1")
        return book->EditCopy();
    if (item == u"Bul")
        return book->FindDlg();
    if (item == u"YazTipi1")
        return book->FormatFontDlg();
    if (item == u"Hcreler1")
        return HucreBicimle();
    if (item == u"Ykseklik1" || item == u"Genilk1")
        return KolonSatirBoyutu(*book, item == u"Ykseklik1");
    if (item == u"mnPageSetting")
        return SayfaDuzeniAc(*this);
    if (item == u"EnUygun1" || item == u"EnUygun2") {
        const sheet::Range range = selected();
        if (item == u"EnUygun1")
            book->SetRowHeightAuto(range.row1, range.col1, range.row2, range.col2, true);
        else
            book->SetColWidthAuto(range.row1, range.col1, range.row2, range.col2, true);
        return;
    }
    if (item == u"Gster1" || item == u"Sakla1")
        return book->SetRowHidden(selected().row1, selected().row2, item == u"Sakla1");
    if (item == u"Gster2" || item == u"Sakla2")
        return book->SetColHidden(selected().col1, selected().col2, item == u"Sakla2");
    if (item == u"Yaknlatr1")
        return book->SetViewScale(ZoomDialog(book->GetViewScale()));
    if (item == u"Freeze") {
        QAction* action = FindAction(item);
        // Freeze works as a switch. With the active cell in row 4, column 3, it fixes the 3 rows
        // above and the 2 columns to the left; if anything is fixed already, it sets both counts
        // to 0 instead.
        const bool frozen = book->GetFixedRows() > 0 || book->GetFixedCols() > 0;
        if (frozen) {
            book->SetFixedRows(0);
            book->SetFixedCols(0);
        } else {
            book->SetFixedRow(1);
            book->SetFixedCol(1);
            book->SetFixedRows(row - 1);
            book->SetFixedCols(col - 1);
        }
        // The check mark shows the new state, which is the opposite of the one read before the
        // change.
        if (action) {
            action->setCheckable(true);
            action->setChecked(!frozen);
        }
        return;
    }
    if (item == u"Satr2" || item == u"Stun2")
        return book->EditInsert(item == u"Satr2" ? 3 : 4);
    if (item == u"SatrKesmesi1" && row > 0)
        return book->AddRowPageBreak(row);
    if (item == u"StunKesmesi1" && col > 0)
        return book->AddColPageBreak(col);
}

// Opens the cell format dialog and, for the classic book, compares the selection's format before
// and after. Font name, size, colour and styles, horizontal alignment and number format count as a
// change. If just something else differs, such as the pattern, the format isn't written back here.
void TBasisRaporForm::HucreBicimle()
{
    SheetBook* book = ClassicBook();
    if (!book) {
        book_->FormatCellsDlg(this);
        return;
    }
    const std::unique_ptr<TCellFormat> before = book->GetCellFormat();
    const QString numberBefore = book->GetNumberFormat();
    book->FormatCellsDlg(this);
    const std::unique_ptr<TCellFormat> after = book->GetCellFormat();
    const bool same = before->FontName() == after->FontName() && before->FontSize() == after->FontSize() &&
                      before->FontColor() == after->FontColor() &&
                      before->AlignHorizontal() == after->AlignHorizontal() &&
                      before->FontBold() == after->FontBold() && before->FontItalic() == after->FontItalic() &&
                      before->FontStrikeout() == after->FontStrikeout() &&
                      before->FontUnderline() == after->FontUnderline() && numberBefore == book->GetNumberFormat();
    if (same)
        return;
    // A selection that had character set 255 keeps it, even if the dialog came back with another
    // one.
    if (before->FontCharSet() == 255 && after->FontCharSet() != 255)
        after->SetFontCharSet(255);
    after->SetValidationText(QStringLiteral("*"));
    book->SetCellFormat(*after);
}

// ---- printing

void TBasisRaporForm::YaziciyaGonder(bool YaziciAyar)
{
    (void)YaziciAyar;
    // Adds up over the copies: 3 sheets of 2 pages each and 2 copies give 12. It stays 0 when
    // nothing is counted, which skips the page message below.
    int pages = 0;
    try {
        for (int copy = 0; copy < CopyCount; ++copy) {
            if (Draft) {
                DraftYaz(pages);
            } else if (KacSayfaGoster()) {
                // PrintPageCount takes no sheet number, so each sheet is made active in turn and
                // the earlier one is set again afterwards. Without a classic book nothing is
                // added.
                if (SheetBook* book = ClassicBook()) {
                    const int active = book->GetSheet();
                    for (int s = 1; s <= book->GetNumSheets(); ++s) {
                        book->SetSheet(s);
                        pages += book->PrintPageCount(false);
                    }
                    book->SetSheet(active);
                }
            } else {
                book_->FilePrintEx(false, true);
            }
        }
        lastPageCount_ = pages;
        if (pages > 0) {
            const core::LibraryHandle library = core::LoadDLL(ReportLibraryPath());
            // The library shows the count if it can. If it or its entry is missing, the count
            // still reaches the user as a plain message.
            const auto* show = library ? library->Find(ShowInformationEntry) : nullptr;
            if (show)
                core::CallDLLEntry(library, *show, core::GetDataGlobal(), this, pages);
            else
                ShowText(RaporMessage::PageCountUnknown, QString::number(pages), core::MessageKind::Information);
            if (library)
                core::FreeHelperDLL(library);
        }
        const core::TBasisClass* session = core::CurrentSession();
        if (session && session->Log_Tutulacak() == QLatin1Char('E') && session->RapLogYazilsin())
            erp::OperationLog(QStringLiteral("RAPOR-YAZICI"), windowTitle());
    } catch (const platform::EAbort&) {
        // An abort goes up to the caller without a message, unlike the failures handled below.
        throw;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (text == u"Nothing to print")
            ShowText(RaporMessage::NothingToPrint, text);
        else
            ShowText(RaporMessage::PrintFailed, text);
    }
}

// Asks the report library for the stored draft settings. An untouched TDraftParam comes back if
// the report has no identity or no stored draft, or if the library or its entry is missing; the
// caller can't tell these cases apart.
TDraftParam TBasisRaporForm::TaslakOku()
{
    TDraftParam param;
    if (ReportUniqueID.isEmpty() || !StoredDraft)
        return param;
    const core::LibraryHandle library = core::LoadDLL(ReportLibraryPath());
    if (!library)
        return param;
    if (const auto* read = library->Find(TaslakParamOkuEntry))
        core::CallDLLEntry(library, *read, core::GetDataGlobal(), this, param);
    core::FreeHelperDLL(library);
    return param;
}

// Fits the columns for monospaced output and records the result: a width per column in ColWidthArr
// and the line width in ReportCharCount. DraftYaz reads both, so the cells have to be filled
// before this runs, and this has to run before its figures are used. If the active sheet has no
// columns it returns early, with the stored widths cleared.
void TBasisRaporForm::RapFormat_Draft(int row1, int col1, int row2, int col2)
{
    SheetBook* book = ClassicBook();
    if (!book)
        return;
    book->SetPrintScaleFitToPage(false);
    Data.ClearArray(ArrayId::ColWidthArr);
    if (book->GetLastCol() == 0)
        return;
    const int sheets = book->GetNumSheets();
    std::map<int, int> widest;
    int widestCount = 0;
    const auto fit = [&](int sheet) {
        // 2 comes out as 0 characters in `measure`, so a column that the fitting leaves alone adds
        // nothing to the line width.
        for (int c = col1; c <= col2; ++c)
            book->SetColWidth(c, 2);
        for (int c = col1; c <= col2; ++c) {
            // Columns marked as exceptional get their width from GenislikAyari instead of from
            // their contents.
            if (Data.GetVal1(ArrayId::ExceptionalColumns, c).ToBool()) {
                GenislikAyari(c, true);
                continue;
            }
            // The row range runs across the sheets: row1 applies to the first sheet and row2 to
            // the last, while the others run to their own last row. With rows 5 to 20 on three
            // sheets, sheet 1 is fitted from row 5 to its end and sheet 3 up to row 20. A row2 of
            // 0 or less means the last row.
            const int first = sheets == 1 ? row1 : (sheet == 1 ? row1 : -1);
            const int last = sheets == 1 ? row2 : (sheet == sheets ? row2 : book->GetLastRow());
            VrnSetColWidth(first, c, last <= 0 ? book->GetLastRow() : last, c, false);
        }
    };
    const auto measure = [&] {
        int count = 0;
        for (int c = 1; c <= std::min(book->GetLastCol(), LastDraftColumn - 1); ++c) {
            // Whole characters only: 3000 / 256 gives 11, and the remainder is dropped.
            const int width = (static_cast<std::uint16_t>(book->GetColWidth(c))) / 256;
            widest[c] = std::max(widest[c], width);
            count += width;
        }
        // The widest single sheet decides: sheets of 70 and 90 characters give 90, even if their
        // widest columns taken together would add up to more.
        widestCount = std::max(widestCount, count);
    };
    const auto smallFont = [&](bool draft) {
        book->SetSelection(1, 1, std::max(book->GetLastRow(), 1), std::max(book->GetLastCol(), 1));
        book->SetFontSize(draft ? 7 : 6);
        if (!draft)
            book->SetFontBold(true);
    };
    // The first round measures in Courier New 10 and picks orientation and font size from the
    // result. The second fits the columns again with the font then in place; without it the book
    // would keep the widths made for size 10.
    for (int round = 0; round < 2; ++round) {
        for (int s = 1; s <= sheets; ++s) {
            book->SetSheet(s);
            if (round == 0) {
                book->SetDefaultFontName(QStringLiteral("Courier New"));
                book->SetDefaultFontSize(10);
                book->SetSelection(1, 1, std::max(book->GetLastRow(), 1), std::max(book->GetLastCol(), 1));
                book->SetFontName(QStringLiteral("Courier New"));
                book->SetFontSize(10);
            }
            fit(s);
            measure();
        }
        ReportCharCount = widestCount;
        // Columns count from 1 in the book but from 0 in the array, so column 1 is stored at 0.
        // `width` in DraftYaz makes the same shift.
        for (const auto& [c, width] : widest)
            Data.SetVal1(ArrayId::ColWidthArr, c - 1, width);
        if (round == 0) {
            // A line of 150 characters turns the page to landscape and shrinks the font. One of
            // 100 shrinks the font only if the page isn't landscape already, and one of 80 or
            // fewer changes nothing.
            if (ReportCharCount > 140) {
                book->SetPrintLandscape(true);
                for (int s = 1; s <= sheets; ++s)
                    book->SetSheet(s), smallFont(Draft);
            } else if (ReportCharCount > 80 && !book->GetPrintLandscape()) {
                for (int s = 1; s <= sheets; ++s)
                    book->SetSheet(s), smallFont(Draft);
            }
        }
    }
    book->SetPrintHCenter(true);
    book->SetSheet(1);
}

// Prints the book as text with printer codes, or counts its pages into KacSayfa. A stored draft
// goes to the report library as a whole. Otherwise the rows of all sheets run on from page to
// page: a header, rows until the room is used up or a row break comes, then a footer. A new sheet
// doesn't start a new page by itself. Counting takes the same path as printing, so both end their
// pages at the same rows.
void TBasisRaporForm::DraftYaz(int& KacSayfa)
{
    SheetBook* book = ClassicBook();
    if (!book)
        return;
    if (StoredDraft) {
        const core::LibraryHandle library = core::LoadDLL(ReportLibraryPath());
        if (!library)
            return;
        if (const auto* print = library->Find(PrintDraftReportEntry))
            core::CallDLLEntry(library, *print, core::GetDataGlobal(), this);
        if (KacSayfaGoster()) {
            if (const auto* count = library->Find(NumberOfPageEntry))
                KacSayfa += core::CallDLLEntry(library, *count, this);
            else
                ShowText(RaporMessage::DraftPagesUnknown);
        }
        core::FreeHelperDLL(library);
        return;
    }
    TDraftPrint printer(1);
    if (book->GetPrintLandscape())
        printer.SetPrinterOrientation(TPrinterOrientation::poLandscape);
    QWidget* main = QApplication::activeWindow();
    const QString hostCaption = main && main != this ? main->windowTitle() : QApplication::applicationDisplayName();
    try {
        printer.Init(hostCaption + QStringLiteral(" - ") + windowTitle());
        DraftWriter out(printer);
        if (Perforated < 7 || Perforated > 100)
            Perforated = DefaultPageLength;
        // Esc C sets the form length in lines, given by the code of the character that follows, so
        // that a form feed lands on the perforation.
        out.Put(Esc + QLatin1Char('C') + QChar(Perforated));
        // Lines kept free at the bottom. A 66-line form reserves 6, or 8 with a footer, which
        // leaves 58 for the header and the rows.
        int reserved = ResetBottomLine ? 0 : (Perforated > 59 ? 6 : 2);
        if (!book->GetPrintFooter().isEmpty())
            reserved += 2;
        // The title rows: the digits before the first ":" and those after it.
        int titleFirst = 0, titleLast = 0;
        const QString titles = book->GetPrintTitles();
        if (QString::compare(titles, QStringLiteral("A")) >= 0) {
            const int colon = titles.indexOf(QLatin1Char(':'));
            const auto digits = [](const QString& s) {
                QString d;
                for (const QChar c : s)
                    if (c.isDigit())
                        d += c;
                return d.toInt();
            };
            // Gathering just the digits drops the column letters, so "A10:F12" gives 10 and 12. A
            // result of 0 for the first row switches title rows off, both in the header and in the
            // row loop.
            titleFirst = digits(colon < 0 ? titles : titles.left(colon));
            titleLast = colon < 0 ? titleFirst : digits(titles.mid(colon + 1));
        }
        const auto width = [&](int col) {
            return static_cast<int>(Data.GetVal1(ArrayId::ColWidthArr, col - 1).ToInt());
        };
        const auto pitch = [&](int row, int col) {
            // RapFormat_Draft's sizes fall on both sides of this limit: 10 prints at normal pitch,
            // 7 and 6 condensed.
            out.Put(book->CellFontSize(row, col) > 9 ? PitchNormal : PitchCondensed);
        };
        const auto cellText = [&](int row, int col, int lastCol, bool titleRow) {
            QString text = book->GetFormatedTextRC(row, col);
            bool restEmpty = true;
            for (int c = col + 1; c <= lastCol; ++c)
                if (!book->GetTextRC(row, c).isEmpty()) {
                    restEmpty = false;
                    break;
                }
            // Text that may run on into empty neighbours isn't cut to its column. A body cell
            // needs the whole rest of the row to be empty, a title cell just the next one, and the
            // last column never runs on.
            const bool runsOn = col < lastCol && (titleRow ? book->GetTextRC(row, col + 1).isEmpty() : restEmpty);
            const int w = width(col);
            if (!runsOn)
                text = text.left(std::max(w, 0));
            if (!titleRow && !book->GetShowZeroValues()) {
                bool ok = false;
                if (text.trimmed().toDouble(&ok) == 0 && ok)
                    text.clear();
            }
            const int type = book->TypeRC(row, col);
            // Types 1 and -1 go to the right of the column with one blank after them: at width 10,
            // "125" gets six blanks before it and one behind.
            if (!titleRow && (type == 1 || type == -1))
                text = text.rightJustified(std::max(w - 1, 0)) + QLatin1Char(' ');
            else if (!runsOn)
                text = text.leftJustified(w);
            if (!titleRow && restEmpty)
                while (text.endsWith(QLatin1Char(' ')))
                    text.chop(1);
            return std::pair{text, restEmpty};
        };
        int page = 1;
        const auto header = [&] {
            pitch(1, 1);
            const QString head = book->GetPrintHeader();
            const auto section = [&](const QString& code) {
                const int at = head.indexOf(code);
                if (at < 0)
                    return QString();
                // For "&LSales&CMarch" the &L section is "Sales". Without a further &, the length
                // -1 takes the rest of the text.
                const int end = head.indexOf(QLatin1Char('&'), at + 2);
                return head.mid(at + 2, end < 0 ? -1 : end - at - 2);
            };
            if (head.contains(QLatin1String("&L")) || head.contains(QLatin1String("&R"))) {
                out.Put(BoldOn);
                // Keeps 20 characters at the right for the time stamp: a line of 80 leaves 60, and
                // the left text is padded or cut to exactly that.
                const int room = std::max(ReportCharCount - 20, 0);
                if (!head.contains(QLatin1String("&L"))) {
                    out.Put(QString(room, QLatin1Char(' ')));
                } else {
                    const QStringList lines = section(QStringLiteral("&L")).split(QLatin1Char('\n'));
                    // Every line of the left text but the last stands alone; the last one shares
                    // its line with the time stamp.
                    for (int i = 0; i < lines.size() - 1; ++i)
                        out.Line(QString(lines[i]).remove(QLatin1Char('\r')));
                    out.Put(
                        QString(lines.back()).remove(QLatin1Char('\r')).leftJustified(room, QLatin1Char(' '), true));
                }
                if (head.contains(QLatin1String("&R")))
                    out.Put(HeaderTimeStamp().left(20));
                out.Line();
                out.Put(BoldOff);
            }
            if (head.contains(QLatin1String("&C"))) {
                const QString centre =
                    section(QStringLiteral("&C")).split(QLatin1Char('\n')).back().remove(QLatin1Char('\r'));
                // A text of 10 characters on a line of 80 gets 35 blanks before it; one wider than
                // the line gets none.
                out.Put(
                    QString(std::max((ReportCharCount - static_cast<int>(centre.size())) / 2, 0), QLatin1Char(' ')));
                out.Put(BoldOn);
                out.Put(centre);
                out.Put(BoldOff);
                out.Line();
                out.Line();
            }
            if (titleFirst > 0) {
                // The title rows are read from sheet 1 whichever sheet is being printed, so the
                // header has to go back to that sheet before the row loop continues.
                const int active = book->GetSheet();
                book->SetSheet(1);
                out.Put(BoldOn);
                const int lastCol = book->GetLastCol();
                for (int r = titleFirst; r <= titleLast; ++r) {
                    for (int c = 1; c <= lastCol; ++c) {
                        pitch(r, c);
                        out.Put(cellText(r, c, lastCol, true).first);
                    }
                    out.Line();
                }
                out.Put(BoldOff);
                book->SetSheet(active);
            }
        };
        const auto footer = [&](bool last) {
            pitch(1, 1);
            if (!book->GetPrintFooter().isEmpty()) {
                out.Line();
                out.Put(BoldOn);
                // The number ends one place before the edge: in column 79 of an 80-character line.
                out.Put(QString::number(page).rightJustified(std::max(ReportCharCount - 1, 0)) + QLatin1Char(' '));
                out.Line();
            }
            out.Put(BoldOff);
            out.Put(FormFeed);
            if (KacSayfaGoster())
                ++KacSayfa;
            // The counter is cleared before the next header prints, so the header's own lines use
            // up room on the new page. After the last page nothing new is started.
            if (!last) {
                printer.NewPage(false);
                ++page;
                out.lines = 0;
            }
        };
        header();
        const int active = book->GetSheet();
        for (int s = 1; s <= book->GetNumSheets(); ++s) {
            book->SetSheet(s);
            const int lastRow = book->GetLastRow();
            const int lastCol = book->GetLastCol();
            for (int r = 1; r <= lastRow; ++r) {
                // The header has printed these rows of sheet 1 already. On the other sheets the
                // same row numbers are ordinary rows and are printed.
                if (s == 1 && titleFirst > 0 && r >= titleFirst && r <= titleLast)
                    continue;
                const int room = Perforated - reserved;
                const int nextBreak = book->NextRowPageBreak(r - 1);
                const bool breakHere = nextBreak == r;
                const bool full = out.lines >= room && !(nextBreak > r && nextBreak - r <= room - out.lines);
                if (breakHere || full) {
                    footer(false);
                    header();
                }
                for (int c = 1; c <= lastCol; ++c) {
                    pitch(r, c);
                    // Sent for each cell, on or off, so bold can't carry over from the cell
                    // before.
                    out.Put(book->CellBold(r, c) ? BoldOn : BoldOff);
                    const auto [text, restEmpty] = cellText(r, c, lastCol, false);
                    out.Put(text);
                    if (restEmpty)
                        break;
                }
                out.Line();
            }
        }
        book->SetSheet(active);
        // Closes the page still open after the last row; if no line has been written on it, it
        // gets no footer and isn't counted.
        if (out.lines > 0)
            footer(true);
        out.Put(Esc + QStringLiteral("CB"));
        // Counting has gone through the whole job just for its page total, so the job is dropped
        // instead of ended.
        if (KacSayfaGoster())
            printer.AbortPrinting();
        else
            printer.EndPrint();
    } catch (const platform::EAbort&) {
        printer.AbortPrinting();
        throw;
    } catch (const std::exception& error) {
        printer.AbortPrinting();
        // The failure is reported here and not passed on, so YaziciyaGonder doesn't show a second
        // message for it.
        ShowText(RaporMessage::DraftPrintFailed, QString::fromUtf8(error.what()));
    }
}

// ---- saving

void TBasisRaporForm::RemovePageBreaksForSave(const std::function<void()>& save)
{
    // Runs `save` with the row breaks taken out of each sheet and puts them back afterwards, also
    // when it throws. They are kept by sheet number, so `save` must not add, remove or reorder
    // sheets.
    SheetBook* book = ClassicBook();
    if (!book) {
        save();
        return;
    }
    std::map<int, std::set<int>> kept;
    for (int s = 1; s <= book->GetNumSheets(); ++s)
        if (!book->Book().SheetAt(s).RowBreaks().empty())
            kept[s] = std::exchange(book->Book().SheetAt(s).RowBreaks(), {});
    try {
        save();
    } catch (...) {
        for (auto& [s, breaks] : kept)
            book->Book().SheetAt(s).RowBreaks() = breaks;
        throw;
    }
    for (auto& [s, breaks] : kept)
        book->Book().SheetAt(s).RowBreaks() = breaks;
}

// Text, HTML and PDF are written with the row breaks in place; only the two workbook kinds are
// written without them.
void TBasisRaporForm::WriteKind(const QString& fileName, int kind)
{
    if (kind == FileKind::Workbook || kind == FileKind::Spreadsheet)
        RemovePageBreaksForSave([&] { book_->Write(fileName, kind); });
    else
        book_->Write(fileName, kind);
}

// Writes one text file for a single sheet, or one per sheet with the number added to the full
// name: "sales.txt" becomes "sales.txt_1.txt", "sales.txt_2.txt" and so on. Files are signed only
// if the caller asks for it and also passes a signer.
void TBasisRaporForm::txtKaydet(const platform::Variant* VrnImza, const QString& fileName, bool fromYaziciSec)
{
    const auto sign = [&](const QString& file) {
        if (fromYaziciSec && VrnImza)
            DosyaImzala(*VrnImza, SignDescription, file);
    };
    if (book_->GetNumSheets() < 2) {
        book_->Write(fileName, FileKind::Text);
        sign(fileName);
        return;
    }
    const int active = book_->GetSheet();
    for (int s = 1; s <= book_->GetNumSheets(); ++s) {
        book_->SetSheet(s);
        const QString file = fileName + QStringLiteral("_%1.txt").arg(s);
        book_->Write(file, FileKind::Text);
        sign(file);
    }
    book_->SetSheet(active);
}

void TBasisRaporForm::DigerDosyalariSakla()
{
    platform::Variant signer;
    if (ReportSignFiles)
        EImzaNesnesi(false, signer);
    // The names are references to the form's own fields, so the table copies no text and must not
    // outlive this call.
    const struct {
        const QString& name;
        int kind;
        const char* extension;
    } files[] = {{ReportExcelFileName, FileKind::Spreadsheet, ".XLS"},
                 {ReportTextFileName, FileKind::Text, ".TXT"},
                 {ReportHTMLFileName, FileKind::Html, ".HTM"},
                 {ReportPDFFileName, FileKind::Pdf, ".PDF"}};
    for (const auto& file : files) {
        if (file.name.trimmed().isEmpty())
            continue;
        QString name = file.name.trimmed();
        // "sales" becomes "sales.XLS" for the spreadsheet kind. A name that has an extension keeps
        // it, and that extension has no effect on the kind written.
        if (QFileInfo(name).suffix().isEmpty())
            name += QString::fromLatin1(file.extension);
        // Each file has its own handler, so one that fails is reported by name and the rest are
        // still written. An abort ends the whole run.
        try {
            if (file.kind == FileKind::Text) {
                // Text signs its own files, since one name may turn into several; the other kinds
                // are signed after the write.
                txtKaydet(&signer, name, true);
            } else {
                WriteKind(name, file.kind);
                DosyaImzala(signer, SignDescription, name);
            }
        } catch (const platform::EAbort&) {
            throw;
        } catch (const std::exception& error) {
            ShowText(RaporMessage::FileNotWritten, name + LineBreak + QString::fromUtf8(error.what()));
        }
    }
}

void TBasisRaporForm::DownloadReportFile()
{
    // Without a given name a new GUID text is used, so that downloads don't overwrite each other.
    // The name is joined straight to the temporary directory, which has to end in a separator.
    const QString name = DownloadReportFileName.isEmpty()
                             ? core::NewGUIDText()
                             : core::ReplaceInvalidFileChars(DownloadReportFileName, QStringLiteral("_"));
    const QString file = forms::GetTempDir() + name + QStringLiteral(".xls");
    WriteKind(file, FileKind::Spreadsheet);
    forms::SendFileToMainForm(0, file, QString(), QString(), QString());
}

} // namespace reports

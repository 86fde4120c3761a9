/*
 * Writes a difference list into a report window from a worker thread. The window has to be
 * prepared first, because row styling reads the structure filled in there. DoReport then runs the
 * comparison, and the headings, rows, totals and errors it reports come back as events, which pass
 * through Synchronize to the methods that touch the window. These share SatirNo as the current
 * row, and the totals are read from the sum slots named when the rows were written.
 */
#include "yearend/difference_report.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/control_session.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <QStatusBar>

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message ExaminingAccount{Module::Cari, 730};
constexpr Message ListComplete{Module::Cari, 732};

constexpr int Levels = 4;
constexpr int HeadingKind = 0;
constexpr int RowKind = 1;
constexpr int TotalsKind = 2;
// Level 1 makes headings and totals red: the colour values keep red in the low byte.
constexpr int ListLevel = 1;
// Heading and totals colours of the four levels: navy, red, purple, green.
constexpr reports::TColor LevelColours[Levels] = {0x800000, 0x0000FF, 0x800080, 0x008000};
constexpr int FontSize = 10;
constexpr int LocalizedLanguage = 4;

// Falls back to ARIAL without a session.
QString FontName()
{
    const auto* session = core::CurrentSession();
    return session && session->Vorelk_Dil() == LocalizedLanguage ? QStringLiteral("VorelkTahoma-AZ-Win7")
                                                                 : QStringLiteral("ARIAL");
}

// Null when the window has no child of this name; ShowStatus then does nothing.
QStatusBar* StatusBar(reports::TRaporForm& window)
{
    return window.findChild<QStatusBar*>(QStringLiteral("RaporStatus"));
}

void ShowStatus(reports::TRaporForm& window, const QString& text)
{
    if (auto* status = StatusBar(window)) {
        status->showMessage(text);
        // Paints at once, where showMessage alone would wait for the event loop.
        status->repaint();
    }
}

} // namespace

void RaporYapisiVarsayilan(reports::TRaporYapisi& Yapi)
{
    for (int level = 0; level < Levels; ++level)
        for (int kind = HeadingKind; kind <= TotalsKind; ++kind) {
            reports::TRaporStyle& style = Yapi[level][kind];
            const bool marked = kind != RowKind;
            style.color = marked ? LevelColours[level] : 0;
            style.bold = marked;
            style.italic = false;
        }
}

void RaporYapisiUygula(reports::IRaporBook& Book, int Row1, int Row2, int Col1, int Col2, int Level, int Kind,
                       const reports::TRaporYapisi& Yapi)
{
    // Rows and columns count from 1, so a 0 means nothing to style, as for a row without cells.
    if (Row1 == 0 || Row2 == 0 || Col1 == 0 || Col2 == 0 || Col2 < Col1 || Row1 > Row2)
        return;
    // Keeps both indexes inside the structure; a wrong one leaves the range unstyled.
    if (Level < 0 || Level >= Levels || Kind < HeadingKind || Kind > TotalsKind)
        return;
    const int lastRow = Book.GetLastRow();
    const int lastCol = Book.GetLastCol();
    const reports::TRaporStyle& style = Yapi[Level][Kind];
    Book.SetSelection(Row1, Col1, Row2, Col2);
    Book.SetFont(FontName(), FontSize, style.bold, style.italic, false, false, style.color, false, false);
    // Leaves the selection on the last used cell, not where it stood before the call.
    Book.SetSelection(lastRow, lastCol, lastRow, lastCol);
}

void FarkRaporuHazirla(reports::TRaporForm& RaporForm)
{
    reports::IRaporBook& book = RaporForm.RaporBook();
    book.SetPrintGridLines(false);
    book.SetPrintLeftMargin(0.5);
    book.SetPrintScaleFitToPage(true);
    // With one page across and up to 30000 down, the width is what sets the print scale in
    // practice.
    book.SetPrintScaleFitVPages(30000);
    book.SetPrintScaleFitHPages(1);
    // Repeats row 1, where DoReport puts the heading, on each printed page; IV is column 256.
    book.SetPrintTitles(QStringLiteral("A1:IV1"));
    book.SetPrintHeader({});
    book.SetPrintFooter({});
    RaporForm.PrintHeader.clear();
    RaporForm.PrintFooter.clear();
    RaporYapisiVarsayilan(RaporForm.ReportStructure);
    if (const auto* session = core::CurrentSession()) {
        RaporForm.SetModAndPrgNo(session->Vorelk_Modul(), session->Vorelk_Program());
        RaporForm.ProgramNumber = session->Vorelk_Program();
    }
    RaporForm.show();
}

// The arguments arrive by value and are moved on, so later changes by the caller do not reach the
// run.
TDifferenceListThread::TDifferenceListThread(reports::TRaporForm* RpFrm, transfer::TargetCompany company,
                                             DifferenceList list, DifferenceRunOptions options)
    : TRaporThread(RpFrm), company_(std::move(company)), list_(std::move(list)), options_(std::move(options))
{
}

void TDifferenceListThread::DoReport()
{
    SatirNo = 1;
    // The queries live on this thread, on the compared company, and go when the comparison ends.
    DifferenceListRun run(company_, list_, options_);
    DifferenceRunEvents events;
    events.heading = [this](const QStringList& texts) {
        std::vector<ReportCell> cells;
        for (const QString& text : texts)
            cells.push_back({ReportCell::Kind::Text, text, 0, 0});
        // The cells are captured by reference, so this relies on Synchronize returning only after
        // the call has run.
        Synchronize([&] { WriteRow(cells, HeadingKind); });
    };
    events.row = [this](const std::vector<ReportCell>& cells) {
        // A window being closed stops the list between rows; the open group's voucher is then never written.
        if (isInterruptionRequested())
            throw platform::EAbort();
        Synchronize([&] { WriteRow(cells, RowKind); });
    };
    events.totals = [this] { Synchronize([this] { WriteTotals(); }); };
    events.showError = [this](const QString& text) { Synchronize([&] { ShowError(text); }); };
    run.Run(events);
}

void TDifferenceListThread::WriteRow(const std::vector<ReportCell>& cells, int kind)
{
    reports::TRaporForm& window = *RapFrm();
    const int count = static_cast<int>(cells.size());
    // The third cell of a CustomerRow is the account code. The other lists have other columns
    // there, and a heading holds a title.
    if (kind == RowKind && list_.kind == DifferenceKind::Customer)
        ShowStatus(window, core::MesajGetir(ExaminingAccount) + cells[2].text);
    for (int index = 0; index < count; ++index) {
        const ReportCell& cell = cells[index];
        const int col = index + 1;
        const bool last = index + 1 == count;
        switch (cell.kind) {
        case ReportCell::Kind::Text:
            window.RaporBas(0, cell.text, 0, SatirNo, col, 0, last, forms::TQJDType::ndstNone);
            break;
        case ReportCell::Kind::Amount:
            // The sum slot goes along with the amount, which is how WriteTotals later finds the
            // sum.
            window.RaporBas(0, platform::FloatToStr(cell.value, window.NumberSettings()), 1, SatirNo, col, cell.sumSlot,
                            last, forms::TQJDType::ndstTutar);
            break;
        case ReportCell::Kind::Number:
            // Converted to an integer first, so group 12 prints as 12 with no decimal part.
            window.RaporBas(0, QString::number(static_cast<qint64>(cell.value)), 1, SatirNo, col, 0, last,
                            forms::TQJDType::ndstNone);
            break;
        }
    }
    // A heading is styled to the last column of the book, a data row only across its own cells.
    const int lastCol = kind == HeadingKind ? window.RaporBook().GetLastCol() : count;
    RaporYapisiUygula(window.RaporBook(), static_cast<int>(SatirNo), static_cast<int>(SatirNo), 1, lastCol, ListLevel,
                      kind, window.ReportStructure);
    // Comes after the styling, so a change to SatirNo here cannot move the style to another row.
    window.NewSheetControl(SatirNo);
}

void TDifferenceListThread::WriteTotals()
{
    reports::TRaporForm& window = *RapFrm();
    const TotalSlots& sums = list_.totals;
    for (int slot = sums.first; slot <= sums.last; ++slot) {
        const bool last = sums.eachLast || slot == sums.last;
        // For the customer list slot 3 lands in column 5 + 3 - 1 = 7, under its balance. Slot 0 is
        // passed so that a total is not itself summed.
        window.RaporBas(0, platform::FloatToStr(window.Agg_Genel[slot], window.NumberSettings()), 1, SatirNo,
                        sums.column + slot - sums.first, 0, last, forms::TQJDType::ndstTutar);
    }
    RaporYapisiUygula(window.RaporBook(), static_cast<int>(SatirNo), static_cast<int>(SatirNo), 1,
                      window.RaporBook().GetLastCol(), ListLevel, TotalsKind, window.ReportStructure);
    ShowStatus(window, core::MesajGetir(ListComplete));
    // Formatting comes last, when the totals row is already in place.
    window.RapFormat();
}

void TDifferenceListThread::ShowError(const QString& text)
{
    core::ShowVorelkMesaj(text, core::MessageKind::Error);
}

} // namespace yearend

// The list-report window: breaks and totals over a query, new sheets, text files, draft printing and the worker.
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/report_list.h"
#include "data/query.h"
#include "family/bridge_library.h"
#include "reports/draft_print.h"
#include "reports/list_report.h"
#include "reports/report_thread.h"
#include "reports/selection_clauses.h"
#include "reports/sheet_book.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "transfer/company_fixture.h"

#include <QDir>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using reports::TRaporForm;

// A spooler that keeps each job's bytes.
class RecordingSpooler : public reports::RawSpooler {
public:
    // SetSpooler hands back the spooler it replaces. The destructor reinstates it, so nested
    // recorders have to be destroyed in reverse order.
    RecordingSpooler() : previous_(reports::SetSpooler(this)) {}
    ~RecordingSpooler() override { reports::SetSpooler(previous_); }
    QString DefaultPrinter() override { return QStringLiteral("draft"); }
    bool OpenPrinter(const QString&) override { return true; }
    int StartDoc(const QString&, bool, int&) override
    {
        // Each document gets its own buffer, and its number is the count of buffers so far: the
        // first job is 1.
        jobs.emplace_back();
        return static_cast<int>(jobs.size());
    }
    bool StartPage() override { return true; }
    qint64 Write(const QByteArray& bytes) override
    {
        // Taking 0 of the bytes offered is how a failed write is reported to the caller.
        if (refuse)
            return 0;
        jobs.back() += bytes;
        return bytes.size();
    }
    bool refuse = false;
    void EndPage() override {}
    void EndDoc() override { ++ended; }
    // An aborted job leaves no trace in jobs, so an empty list after printing means that nothing
    // was completed. A started document is required, because pop_back on an empty vector is
    // undefined.
    void AbortDoc() override { jobs.pop_back(); }
    void ClosePrinter() override {}
    std::vector<QByteArray> jobs;
    int ended = 0;

private:
    reports::RawSpooler* previous_;
};

// A report window on the first book, freed with the test.
struct Window {
    Window()
    {
        // The book kind is chosen before the window exists, because Book() dereferences
        // ClassicBook() without a check.
        core::SetUseFormulaOneBook(true);
        form = forms::TBasisVrnForm::Create<TRaporForm>(nullptr, -1, -1);
    }
    // The QPointer turns null if the window has already been deleted, for instance after closing,
    // and deleting null does nothing.
    ~Window() { delete form.data(); }
    reports::SheetBook& Book() { return *form->ClassicBook(); }
    QPointer<TRaporForm> form;
};

class ListReport : public transfer_test::CompanyFixture {};

TEST_F(ListReport, TwoBreakLevelsWriteSubTotalsCountsAndTheGrandTotal)
{
    Exec("ORNEK", "CREATE TABLE RPTEST (A VARCHAR(10), B VARCHAR(10), N DECIMAL(10,2))\n"
                  "INSERT INTO RPTEST VALUES ('A','X',10), ('A','X',20), ('A','Y',5), ('B','Y',7)");
    Window window;
    TRaporForm& form = *window.form;
    // Two leading columns form the breaks: A is the outer level and B the inner one.
    form.OrderSahaSay = 2;
    form.RecordCountOnSubTotal = true;
    auto& data = form.ReportData();
    data.SetVal1(reports::ArrayId::BreakInfo, 0, 0);
    data.SetVal1(reports::ArrayId::BreakInfo, 1, 1);
    data.SetVal1(reports::ArrayId::OrderSum, 0, true);
    data.SetVal1(reports::ArrayId::OrderSum, 1, true);
    data::TXQuery query;
    query.AddSQL("SELECT A, B, N FROM RPTEST ORDER BY A, B, N");
    query.Open();
    unsigned row = 1;
    for (; !query.Eof(); query.Next()) {
        form.RaporBas(0, query.Fields(0).AsString(), 0, row, 1, 0, false, &query, forms::TQJDType::ndstNone);
        form.RaporBas(0, query.Fields(1).AsString(), 0, row, 2, 0, false, &query, forms::TQJDType::ndstNone);
        // Amounts come as texts in the session's format.
        form.RaporBas(0, core::FloatToStrN(2, false, query.Fields(2).AsFloat()), 1, row, 3, 1, true, &query,
                      forms::TQJDType::ndstNone);
        // The loop never raises row itself. It is passed by reference, and this call after each
        // line's last cell lets the form move on or change sheets.
        form.NewSheetControl(row);
    }
    // A group is closed by the row that follows it, so the last groups and the grand total need
    // this explicit call once the query is at its end.
    form.FinalBreakRows();

    reports::SheetBook& book = window.Book();
    std::vector<std::pair<double, reports::TColor>> totals;
    QStringList counts;
    const QString countText = core::MesajGetir(reports::RaporMessage::RecordCount);
    for (int r = 1; r <= book.GetLastRow(); ++r) {
        // GetFontColor takes no cell and reads the active one, so the cell has to be selected
        // first.
        book.SetActiveCell(r, 3);
        if (book.CellBold(r, 3) && book.TypeRC(r, 3) == 1)
            totals.emplace_back(book.GetNumberRC(r, 3), book.GetFontColor());
        if (book.GetTextRC(r, 1).startsWith(countText))
            counts << book.GetTextRC(r, 1).mid(countText.size());
    }
    // Group A/X gives 10 + 20 = 30 and A/Y gives 5, so A totals 35; B/Y and B both give 7, and
    // everything gives 42. B holds Y in the third and fourth rows, yet the change of A must close
    // the inner group too, or 5 and 7 would merge into 12. The colours tell the three levels
    // apart.
    const std::vector<std::pair<double, reports::TColor>> expected{{30, 0x800000}, {5, 0x800000}, {35, 0},
                                                                   {7, 0x800000},  {7, 0},        {42, 0x000080}};
    EXPECT_EQ(totals, expected);
    ASSERT_FALSE(counts.isEmpty());
    // The first group, A/X, has two rows. The space remains because only the label is cut off.
    EXPECT_EQ(counts.front(), " 2");
    EXPECT_DOUBLE_EQ(form.Agg_Genel[1], 42);
}

TEST_F(ListReport, TheRowAfterTheLastStartsASheetAndTextFilesGoPerSheet)
{
    const testing_support::TempFolder folder;
    Window window;
    TRaporForm& form = *window.form;
    int modified = 0;
    form.OnModifyColumns = [&] { ++modified; };
    form.PrintHeader = "&CBaşlık";
    unsigned row = 1;
    // 16384 lines fill the first sheet exactly, so the last NewSheetControl has to open sheet 2
    // and set row back to 1.
    for (int i = 0; i < 16384; ++i) {
        form.RaporBas(0, QString::number(i), 0, row, 1, 0, true, forms::TQJDType::ndstNone);
        form.NewSheetControl(row);
    }
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(form.RaporBook().GetNumSheets(), 2);
    EXPECT_EQ(form.RaporBook().GetSheet(), 2);
    // The column callback runs once, for the added sheet, and the print header has to be carried
    // over to it as well.
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(form.RaporBook().GetPrintHeader(), "&CBaşlık");
    form.RaporBas(0, "last", 0, row, 1, 0, true, forms::TQJDType::ndstNone);
    // While a header is being written, NewSheetControl must leave row at 1.
    form.HeaderWriting = true;
    form.NewSheetControl(row);
    EXPECT_EQ(row, 1u);
    form.HeaderWriting = false;

    const QString name = folder.File("name");
    // Both calls write one file per sheet from the same base name. Their name patterns differ, so
    // two sheets give four files and neither call overwrites the other's.
    form.txtKaydet(nullptr, name, false);
    form.SaveAs(name, 1);
    QStringList files = QDir(folder.Path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"name.txt_1.txt", "name.txt_2.txt", "name_1.txt", "name_2.txt"}));
}

TEST_F(ListReport, DraftPrintingSendsThePageLengthAndTheDosLetters)
{
    // Declared before the window, the spooler is destroyed after it and stays in place for the
    // window's whole life.
    RecordingSpooler spooler;
    Window window;
    TRaporForm& form = *window.form;
    EXPECT_EQ(form.CopyCount, 1);
    form.Draft = true;
    form.Perforated = 5;
    unsigned row = 1;
    form.RaporBas(0, "ŞEKER", 0, row, 1, 0, false, forms::TQJDType::ndstNone);
    form.RaporBas(0, "12,50", 1, row, 2, 0, true, forms::TQJDType::ndstNone);
    form.RapFormat_Draft(-1, 1, 0, form.RaporBook().GetLastCol());
    form.YaziciyaGonder(false);
    ASSERT_EQ(spooler.jobs.size(), 1u);
    const QByteArray& bytes = spooler.jobs[0];
    // The page-length command, ESC C with 0x42 = 66 lines, has to both open and close the job.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x43\x42"))) << bytes.left(8).toHex().toStdString();
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1b\x43\x42")));
    // Ş is the byte 0x9e in the Turkish DOS code page. The literal is split because E is a hex
    // digit and would otherwise be read as part of the escape.
    EXPECT_TRUE(bytes.contains(QByteArray("\x9e"
                                          "EKER")));

    // With zero copies no document is started, so the job count stays at 1.
    form.CopyCount = 0;
    form.YaziciyaGonder(false);
    EXPECT_EQ(spooler.jobs.size(), 1u);
}

TEST_F(ListReport, ARefusedDraftWriteAbortsTheJobAndSaysSo)
{
    RecordingSpooler spooler;
    spooler.refuse = true;
    QStringList shown;
    // The answerer stands in for the message box and writes to the local list, so it is removed
    // before the assertions, where a failing ASSERT would leave the test early.
    family::SetDialogAnswerer([&](const QString& text, int) {
        shown << text;
        return 7;
    });
    Window window;
    TRaporForm& form = *window.form;
    form.Draft = true;
    unsigned row = 1;
    form.RaporBas(0, "metin", 0, row, 1, 0, true, forms::TQJDType::ndstNone);
    form.RapFormat_Draft(-1, 1, 0, 1);
    form.YaziciyaGonder(false);
    family::SetDialogAnswerer(nullptr);
    EXPECT_TRUE(spooler.jobs.empty()); // aborted, not printed
    // The failed job must end through AbortDoc alone; EndDoc after it would raise this counter.
    EXPECT_EQ(spooler.ended, 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(core::MesajGetir(reports::RaporMessage::DraftPrintFailed)));
}

TEST_F(ListReport, LongAndNonAnsiBreakValuesStayInOneGroup)
{
    // This makes 301 characters with one outside ASCII at the very end, so a value that is
    // shortened or altered when kept for comparison no longer equals the next row's.
    const QString longValue = QString(300, QLatin1Char('K')) + QStringLiteral("€");
    Exec("ORNEK", QStringLiteral("CREATE TABLE RPLONG (A NVARCHAR(400), N DECIMAL(10,2))\n"
                                 "INSERT INTO RPLONG VALUES (N'%1', 1), (N'%1', 2), (N'B', 3)")
                      .arg(longValue));
    Window window;
    TRaporForm& form = *window.form;
    form.OrderSahaSay = 1;
    form.ReportData().SetVal1(reports::ArrayId::BreakInfo, 0, 0);
    form.ReportData().SetVal1(reports::ArrayId::OrderSum, 0, true);
    data::TXQuery query;
    // Sorting by N keeps the two long rows next to each other, which a single group requires.
    query.AddSQL("SELECT A, N FROM RPLONG ORDER BY N");
    query.Open();
    unsigned row = 1;
    for (; !query.Eof(); query.Next()) {
        form.RaporBas(0, query.Fields(0).AsString(), 0, row, 1, 0, false, &query, forms::TQJDType::ndstNone);
        form.RaporBas(0, query.Fields(1).AsString(), 1, row, 2, 1, true, &query, forms::TQJDType::ndstNone);
        form.NewSheetControl(row);
    }
    form.FinalBreakRows();
    std::vector<double> totals;
    reports::SheetBook& book = window.Book();
    for (int r = 1; r <= book.GetLastRow(); ++r)
        if (book.CellBold(r, 2) && book.TypeRC(r, 2) == 1)
            totals.push_back(book.GetNumberRC(r, 2));
    // The long group gives 1 + 2 = 3, B gives 3 and the grand total is 6. If the two long values
    // compared as different, separate totals of 1 and 2 would appear instead.
    EXPECT_EQ(totals, (std::vector<double>{3, 3, 6}));
}

// A worker that writes rows through the main thread until it has written `rows` of them.
class SlowWorker : public reports::TRaporThread {
public:
    SlowWorker(TRaporForm* form, int rows, std::atomic<int>& freed) : TRaporThread(form), rows_(rows), freed_(freed) {}
    // Counting destructions lets a test prove that shared ownership frees the worker exactly once.
    // The counter must outlive the worker.
    ~SlowWorker() override { ++freed_; }
    // Raised on the worker's thread and read from the test's, hence atomic.
    std::atomic<int> written{0};

protected:
    void DoModifyColumns() override {}
    void DoReport() override
    {
        auto* form = RapFrm();
        for (int i = 0; i < rows_; ++i) {
            // The window is touched only inside this call. The lambda captures the loop variable
            // and form by reference, so it relies on Synchronize not returning before it has run.
            Synchronize([&] {
                unsigned row = static_cast<unsigned>(i + 1);
                form->RaporBas(0, QString::number(i), 0, row, 1, 0, true, forms::TQJDType::ndstNone);
            });
            ++written;
            // The pause stretches 200 rows to at least 400 ms, which leaves time to close the
            // window in mid-fill.
            QThread::msleep(2);
        }
    }

private:
    int rows_;
    std::atomic<int>& freed_;
};

TEST_F(ListReport, ClosingInMidFillWaitsForTheWorkerWhichIsFreedOnce)
{
    std::atomic<int> freed{0};
    Window window;
    QPointer<TRaporForm> form = window.form;
    form->show();
    std::shared_ptr<SlowWorker> worker = reports::TRaporThread::Create<SlowWorker>(false, form, 200, freed);
    // The waiting macro keeps processing events, without which the worker's synchronized writes
    // could not run. At least six rows must exist before the window is closed.
    QTRY_VERIFY_WITH_TIMEOUT(worker->written > 5, 10000);
    EXPECT_EQ(reports::TRaporThread::FindRaporThread(form), worker);
    form->close();
    EXPECT_TRUE(worker->isFinished());
    // Closing lets the worker write all its rows; it does not cut the report short.
    EXPECT_EQ(worker->written, 200);
    EXPECT_FALSE(worker->StopAndFree(true)); // already stopped
    EXPECT_FALSE(reports::TRaporThread::FindRaporThread(form));
    EXPECT_FALSE(form.isNull() ? false : form->Finished()); // closing: finishing did nothing
    // The test holds the last share by now, so this reset must destroy the worker at once, and
    // only here.
    worker.reset();
    EXPECT_EQ(freed, 1);
}

TEST_F(ListReport, AWorkerDoesNotFinishAFinishedWindowAgain)
{
    std::atomic<int> freed{0};
    Window window;
    int finished = 0;
    window.form->OnVrnScrSys_RaporKapanis = [&](reports::TBasisRaporForm&) { ++finished; };
    // Finishing the window by hand fires the closing event once; the worker's own end must not
    // fire it again.
    window.form->SetBitti(true, false);
    EXPECT_EQ(finished, 1);
    auto worker = reports::TRaporThread::Create<SlowWorker>(false, window.form, 3, freed);
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    EXPECT_EQ(finished, 1);
    // A finished thread may still be counted as running for a moment, so the test waits for that
    // before giving up its own share.
    QTRY_VERIFY_WITH_TIMEOUT(reports::TRaporThread::RunningCount() == 0, 5000);
    worker.reset();
    QTRY_COMPARE_WITH_TIMEOUT(freed.load(), 1, 5000);
}

} // namespace

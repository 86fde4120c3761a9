// The transfer base form: the target-company checks from the edit and from OK, how a run ends, and closing a
// form whose error log holds entries.
#include "transfer/base/transfer_form.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "platform/ui/form_guard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <future>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

using namespace transfer;

// A transfer whose body the test supplies; OK runs it as every transfer's OK does.
class SampleTransferForm : public TPzvOnSorFrm {
public:
    // What a run does, set by each test before OK. It may stay empty; ProcessBody tests for that
    // because calling an empty std::function throws.
    std::function<void(SampleTransferForm&)> body;
    void ProcessBody() override
    {
        if (body)
            body(*this);
    }
    // The base's handler goes first and ProcessProc starts the run after it. For a target that the
    // base refuses, the body must not be reached.
    void OkBtnClick() override
    {
        TPzvOnSorFrm::OkBtnClick();
        ProcessProc();
    }
    using TPzvOnSorFrm::OkBtn;
    using TPzvOnSorFrm::Pages;
    using TPzvOnSorFrm::PalsoSirket;
    // Finds the box by its object name. A box renamed in the form would make findChild return
    // null, which is dereferenced here.
    QString InfoText() const { return findChild<QPlainTextEdit*>(QStringLiteral("Info"))->toPlainText(); }
};

// Each test starts with a visible, active form on page 1 whose stored target is HEDEF. Dialog
// questions are answered by the fixture, so no modal box waits for a person.
class TransferForm : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Keeps the text of each question and returns answer, which a test may change at any time.
        // The function captures this, so TearDown has to take it out again.
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            return answer;
        });
        // Stored before the form is created, because the form reads its target when it opens.
        Exec(QStringLiteral("VORELK"),
             QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF' WHERE SIRKET = 'ORNEK'"));
        form = forms::TBasisVrnForm::Create<SampleTransferForm>(nullptr, 24, 20);
        form->setWindowTitle(QStringLiteral("Deneme"));
        form->show();
        QApplication::setActiveWindow(form);
        // The focus checks and mouse clicks need an active window. A failure here keeps the test's
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->Pages()->setCurrentIndex(1);
    }
    void TearDown() override
    {
        // Goes before the base's TearDown, so the form does not outlive what it works on. If the
        // test has closed the form, the pointer is already null and the delete does nothing.
        delete form.data();
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // Reads the table itself and not the form, so a test sees what was really recorded.
    QString StoredTarget()
    {
        return Value(QStringLiteral("VORELK"),
                     QStringLiteral("SELECT PZVSIRKET FROM SIRKETLER30 WHERE SIRKET = 'ORNEK'"));
    }
    // Clicks as a user would, so a disabled OK button does nothing. Tests that run the form more
    // than once enable it first.
    void ClickOk() { QTest::mouseClick(form->OkBtn(), Qt::LeftButton); }

    // Becomes null by itself once the form is deleted, which is how the tests see that a closed
    // form is really gone.
    QPointer<SampleTransferForm> form;
    QStringList questions;
    int answer = core::AnswerYes;
};

TEST_F(TransferForm, RefusesTheCurrentOrAnUnknownCompanyAndRecordsAListedOne)
{
    struct Case {
        const char* typed;
        bool accepted;
        QString shown;
        QString info;
    };
    // The order matters: the first case stores HEDEF, and the two refused ones then expect to find
    // it both in the edit and in the table.
    const Case cases[] = {
        {" hedef ", true, QStringLiteral("HEDEF"), QString()},
        {"ornek", false, QStringLiteral("HEDEF"), core::MesajGetir(495, 24)},
        {"YOKBOYLE", false, QStringLiteral("HEDEF"), QStringLiteral("YOKBOYLE") + core::MesajGetir(128, 24)},
    };
    // The form opens on the stored target; an accepted name is stored again, a refused one brings it back.
    EXPECT_EQ(form->PalsoSirket()->text(), QStringLiteral("HEDEF"));
    // Without this the first case would find the HEDEF that SetUp wrote and would not prove that
    // accepting a name stores it.
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVSIRKET = NULL WHERE SIRKET = 'ORNEK'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form->PalsoSirket()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(form->PalsoSirketKontrol(true), c.accepted);
        EXPECT_EQ(form->PalsoSirket()->text(), c.shown);
        EXPECT_EQ(StoredTarget(), c.shown);
        if (!c.info.isEmpty()) {
            EXPECT_EQ(form->InfoText(), c.info);
        }
        if (c.accepted) {
            EXPECT_EQ(form->Target().Name(), c.shown);
        } else {
            // A refusal also drops the target accepted before it. The edit shows HEDEF again, but
            // that is just text, and Target() throws until a name passes the check.
            EXPECT_THROW(form->Target(), platform::Exception);
        }
    }
}

TEST_F(TransferForm, OkRunsNothingForARefusedTargetAndLeavingTheEditKeepsTheFocus)
{
    bool ran = false;
    form->body = [&](SampleTransferForm&) { ran = true; };
    for (const char* typed : {"ORNEK", "YOKBOYLE"}) {
        form->PalsoSirket()->setText(QString::fromLatin1(typed));
        ClickOk();
        EXPECT_FALSE(ran);
        // An empty value means that no run has begun, as opposed to one that stopped or failed.
        // The refusal also comes before the question whether to start.
        EXPECT_FALSE(form->LastRunEnd());
        EXPECT_TRUE(questions.isEmpty());
    }
    EXPECT_TRUE(form->InfoText().startsWith(QStringLiteral("YOKBOYLE")));

    auto* guard = platform::ui::FormGuard::Of(form);
    ASSERT_TRUE(guard);
    form->PalsoSirket()->setFocus(Qt::MouseFocusReason);
    // Typed once the edit has the focus, so that what is tested is leaving the edit with a name
    // that is not listed.
    form->PalsoSirket()->setText(QStringLiteral("YOKBOYLE"));
    EXPECT_FALSE(guard->MoveFocus(form->OkBtn()));
    EXPECT_EQ(QApplication::focusWidget(), form->PalsoSirket());

    // With an empty error log the form closes without a question.
    form->PalsoSirket()->setText(QStringLiteral("HEDEF"));
    form->close();
    // close() only schedules the form's deletion. Such events wait for the event loop, which a
    // test does not return to, so they are sent by hand here and below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(form);
}

// An empty target is refused at OK only; leaving the edit for Cancel checks nothing, and Cancel closes the form.
TEST_F(TransferForm, CancelClosesTheFormWhateverTheTargetEditHolds)
{
    for (const char* typed : {"", "YOKBOYLE"}) {
        SCOPED_TRACE(typed);
        // The first pass closes the form that SetUp made, so the second one builds its own in the
        // same way.
        if (!form) {
            form = forms::TBasisVrnForm::Create<SampleTransferForm>(nullptr, 24, 20);
            form->show();
            QApplication::setActiveWindow(form);
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            form->Pages()->setCurrentIndex(1);
        }
        form->PalsoSirket()->setText(QString::fromLatin1(typed));
        if (!*typed) {
            ClickOk();
            EXPECT_EQ(form->InfoText(), core::MesajGetir(534, 24));
            EXPECT_FALSE(form->LastRunEnd());
        }
        QTest::mouseClick(form->PalsoSirket(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), form->PalsoSirket());
        // Set again because the refusal at OK may have changed the edit. Cancel must find the
        // typed text in it.
        form->PalsoSirket()->setText(QString::fromLatin1(typed));
        QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("CikBtn")), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deleted and merely hidden both count as closed.
        EXPECT_TRUE(!form || !form->isVisible());
    }
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(TransferForm, EndsARunWithItsSummaryOrQuietly)
{
    struct Case {
        const char* name;
        std::function<void(SampleTransferForm&)> body;
        RunEnd end;
        int summary; // 0: no summary
        bool okEnabled;
    };
    // A logged error does not stop a run: it still ends as Finished and differs from a clean one
    // only in its summary, 489 instead of 491. GeriCik() ends the run as Stopped, without a
    // summary and with OK still enabled for another try.
    const Case cases[] = {
        {"clean", [](SampleTransferForm& f) { f.ProcessInfo(QStringLiteral("satır 1")); }, RunEnd::Finished, 491,
         false},
        {"with errors", [](SampleTransferForm& f) { f.HataYaz(QStringLiteral("bir hata")); }, RunEnd::Finished, 489,
         false},
        {"stopped", [](SampleTransferForm&) { TPzvOnSorFrm::GeriCik(); }, RunEnd::Stopped, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        // All cases share one form, and a finished run leaves OK disabled; without this line the
        // next click would do nothing.
        form->OkBtn()->setEnabled(true);
        form->PalsoSirket()->setText(QStringLiteral("HEDEF"));
        // Empties the box. Otherwise the stopped run, which must leave it empty, would find the
        // summary of the case before it.
        form->ProcessInfo(QString());
        form->body = c.body;
        ClickOk();
        // The question names the company written and its year.
        ASSERT_EQ(questions, QStringList{QStringLiteral("HEDEF şirketine (2025 yılı) aktarım başlatılsın mı?")});
        ASSERT_TRUE(form->LastRunEnd());
        EXPECT_EQ(*form->LastRunEnd(), c.end);
        EXPECT_EQ(form->OkBtn()->isEnabled(), c.okEnabled);
        if (c.summary) {
            EXPECT_TRUE(form->InfoText().startsWith(core::MesajGetir(c.summary, 24) + QLatin1Char('\n') +
                                                    core::MesajGetir(490, 24)))
                << form->InfoText().toStdString();
        } else {
            EXPECT_TRUE(form->InfoText().isEmpty());
        }
    }

    // Declining the question runs nothing.
    answer = 7;
    bool ran = false;
    form->body = [&](SampleTransferForm&) { ran = true; };
    // Makes sure that it is the answer, and not a disabled button, that keeps the body from
    // running.
    form->OkBtn()->setEnabled(true);
    ClickOk();
    EXPECT_FALSE(ran);
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on, so the widget still paints as usual while it is being
    // counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(TransferForm, RepaintsTheProgressAtMostTwentyTimesASecondAndKeepsTheLastText)
{
    auto* info = form->findChild<QPlainTextEdit*>(QStringLiteral("Info"));
    PaintCounter counter;
    // The filter sits on the viewport because a QPlainTextEdit is a scroll area and receives its
    // paint events there.
    info->viewport()->installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    // The loop handles no events itself, so the paintings that are counted come out of
    // ProcessInfo.
    while (timer.elapsed() < 300)
        form->ProcessInfo(QStringLiteral("satır %1").arg(++calls));
    const qint64 elapsed = timer.elapsed();
    EXPECT_GT(counter.paints, 0);
    // One painting per 50 ms is twenty a second. A loop of 300 ms may paint 300 / 50 + 2 = 8
    // times, however many calls it made.
    EXPECT_LE(counter.paints, elapsed / 50 + 2) << calls << " calls";
    // Only the painting is held back: the text of the last call has to be in the box even if that
    // call painted nothing.
    EXPECT_EQ(form->InfoText(), QStringLiteral("satır %1").arg(calls));
}

// The text that the progress box painted last, for a thread that looks while the form's thread waits.
class PaintedText : public QObject {
public:
    // Watches the viewport of an edit that it does not own and that has to outlive it. In the test
    // it is a local, so it is gone before TearDown deletes the form.
    explicit PaintedText(QPlainTextEdit& edit) : edit_(edit) { edit.viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Runs on the form's thread just before the box paints. The text is copied here because
        // another thread must not touch a widget; it reads the copy, under the lock.
        if (event->type() == QEvent::Paint) {
            const std::lock_guard guard(lock_);
            text_ = edit_.toPlainText();
        }
        return false;
    }
    QString Text()
    {
        const std::lock_guard guard(lock_);
        return text_;
    }

private:
    QPlainTextEdit& edit_;
    std::mutex lock_;
    QString text_;
};

TEST_F(TransferForm, AStepsTextIsShownWhileItsStatementWaits)
{
    PaintedText painted(*form->findChild<QPlainTextEdit*>(QStringLiteral("Info")));
    // Another program holds the target's write lock for a while; what the window shows meanwhile is noted.
    std::promise<void> locked;
    // Written by the holder thread and read after join(), which is what orders the two accesses.
    QString shownWhileWaiting;
    std::thread holder([&] {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((sample.Folder() + QStringLiteral("/HEDEF.db")).toUtf8().constData(), &db), SQLITE_OK);
        // Takes the write lock at once; a plain BEGIN would wait for the first write to do so.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Signalled only when the lock is held, so the run below cannot get to its statement
        // first.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Read before the rollback, while the form's thread is still stuck in its DELETE and can
        // paint nothing more.
        shownWhileWaiting = painted.Text();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    // A step's rows report at once, then the next step starts with a statement on the target.
    const QString step = QStringLiteral("Hareketler siliniyor...");
    // The three rows follow each other so fast that the step's text falls within the 50 ms pause
    // between paintings. It must be painted all the same, because the next statement blocks the
    // thread and would leave an older text on the screen.
    form->body = [&](SampleTransferForm& running) {
        for (int row = 1; row <= 3; ++row)
            running.ProcessInfo(QStringLiteral("Cari kart: C%1").arg(row));
        running.ProcessInfo(step);
        Exec(QStringLiteral("HEDEF"), QStringLiteral("DELETE FROM TBLCAHAR WHERE CARI_KOD = 'YOK'"));
    };
    ClickOk();
    holder.join();
    EXPECT_EQ(shownWhileWaiting, step);
    // The DELETE goes on once the holder has rolled back, so the wait delays the run but does not
    // fail it.
    EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
}

// A wait for another run's lock that ended, escaping the body or logged by it, shows on the result page as the
// numbered message, in the session's language; the statement stays out of it.
TEST_F(TransferForm, ALockWaitThatEndedIsToldInTheUsersWords)
{
    const QString timeOut = QStringLiteral("SQL : INSERT INTO HEDEF..TBLCAHAR SELECT * FROM TBLCAHAR\r\n"
                                           "Lock request time out period exceeded.(VorelkMS-HYT00,1222)\r\n");
    const QString deadlock = QStringLiteral("Transaction was deadlocked on lock resources with another process and "
                                            "has been chosen as the deadlock victim.(VorelkMS-40001,1205)");
    struct Case {
        std::uint8_t language;
        std::function<void(SampleTransferForm&)> body;
        const char* shown;
    };
    // Each case takes one of the two ways into the log: the time-out escapes the body as an
    // exception, the deadlock is written by the body through HataYaz. The session's language, set
    // before the run, picks the wording.
    const Case cases[] = {
        {0, [&](SampleTransferForm&) { throw platform::Exception(timeOut); },
         "Kayıtlar şu anda başka bir çalışma tarafından kullanılıyor. O çalışma bitince yeniden deneyin."},
        {1, [&](SampleTransferForm& f) { f.HataYaz(deadlock); },
         "The records are in use by another run now. Try again once it has ended."},
    };
    form->PalsoSirket()->setText(QStringLiteral("HEDEF"));
    for (const Case& test : cases) {
        session->SetVorelk_Dil(test.language);
        form->body = test.body;
        ClickOk();
        const QStringList lines = form->ErrorText().split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2) << form->ErrorText().toStdString();
        EXPECT_EQ(lines[1], QString::fromUtf8(test.shown));
        EXPECT_FALSE(form->ErrorText().contains(QLatin1String("INSERT")));
        EXPECT_FALSE(form->ErrorText().contains(QLatin1String("Vorelk")));
        // The second run could not start if the first had left OK disabled.
        form->OkBtn()->setEnabled(true);
    }
}

TEST_F(TransferForm, AnEscapingErrorShowsTheLogAndClosingAsksFirst)
{
    // Set so that the check after the run can show that a failing run leaves this session value as
    // it was.
    session->SetLog_Tutulacak(QLatin1Char('E'));
    form->PalsoSirket()->setText(QStringLiteral("HEDEF"));
    form->body = [](SampleTransferForm&) { throw platform::Exception(QStringLiteral("disk 100% dolu")); };
    ClickOk();
    EXPECT_EQ(*form->LastRunEnd(), RunEnd::Failed);
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));
    // Unlike a finished run, a failed one leaves OK enabled, and the form turns to page 2 with the
    // log.
    EXPECT_TRUE(form->OkBtn()->isEnabled());
    EXPECT_EQ(form->Pages()->currentIndex(), 2);
    // A red time stamp, the message, an empty line.
    const QStringList lines = form->ErrorText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("disk 100% dolu"));
    EXPECT_TRUE(lines[2].isEmpty());

    // The log's menu saves it as a text file.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Hata.TXT"));
    auto* save = form->findChild<QMenu*>(QStringLiteral("HataPopup"))->actions().value(0);
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isEnabled());
    // trigger() opens a modal dialog and returns only when that has closed, so the steps that fill
    // it in are queued beforehand. The timer fires inside the dialog's own event loop, while the
    // captured locals are still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->selectFile(file);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    save->trigger();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("disk 100% dolu")));

    // Drops the question that started the run, so that the list holds only what closing asks.
    questions.clear();
    answer = 7;
    form->close();
    EXPECT_EQ(questions, QStringList{core::MesajGetir(389, 24)});
    QApplication::processEvents();
    // Without a yes the form stays open, with its log; only the second close(), answered with yes,
    // deletes it.
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    answer = core::AnswerYes;
    form->close();
    QTest::qWait(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
}

} // namespace

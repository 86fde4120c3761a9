// Two processes logged in on one data folder save sales invoices asking for the same number while the first holds
// its save transaction open: each gets its own number, neither hangs, the second waits as long as it takes unless a
// short lock time-out fails it cleanly, a first process that dies while holding its locks frees the second, and of
// two that deadlock one is told so and keeps nothing.
#include "documents/lines/document.h"
#include "documents/model/doc_number.h"
#include "support/child_process.h"
#include "transfer/company_fixture.h"

#include "app/command_line.h"
#include "app/login.h"
#include "data/query.h"
#include "data/query_messages.h"
#include "data/transactions.h"
#include "documents/lines/information_form.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <future>

namespace {

using namespace documents;

const QString Asked = QStringLiteral("A000123");

// The files through which the test and its two processes signal each other.
QString Signal(const char* name)
{
    return QDir(QString::fromLocal8Bit(qgetenv("PALSO_TWOSAVE_SIGNALS"))).filePath(QLatin1String(name));
}

void Raise(const QString& path, const QByteArray& text = {})
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

bool WaitFor(const QString& path, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path)) {
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The process's own login to the test's company, as the program logs in.
std::unique_ptr<app::Login> ChildLogin()
{
    platform::SetMachineSettingsFolder(QString::fromLocal8Bit(qgetenv("PALSO_TWOSAVE_SETTINGS")));
    app::LoginOptions options;
    options.dataFolder = QString::fromLocal8Bit(qgetenv("PALSO_TWOSAVE_FOLDER"));
    options.company = QStringLiteral("ORNEK");
    options.user = QStringLiteral("YONETICI");
    return std::make_unique<app::Login>(options);
}

// Runs a statement on the session's own connection, the one the save and the number controller use.
void OnThreadConnection(const QString& sql)
{
    data::TXQuery query;
    query.Execute(sql);
}

// A new sales invoice of customer C1 asking for `number`, saved through the header save with its own number
// controller, which keeps its reservation while it lives.
struct Invoice {
    THataForm form;
    PARAM prm;
    TGnlFat doc{&form, 0, nullptr, false, TAltFat::afSFat, prm};
    TFaturaDocNumber numbers{&form};

    explicit Invoice(const QString& number)
    {
        doc.Ust.FatIrs_No = number;
        doc.Ust.Cari.Kod = QStringLiteral("C1");
        doc.Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
    }
    bool Save() { return doc.UstBilgileriKaydet(false, nullptr, &numbers); }
};

// The first process: saves in a transaction it holds until the test says "go"; with PALSO_TWOSAVE_SECOND it then
// reserves another number of the same series in that transaction; it commits and keeps its committed reservation
// until the test says "done".
int SaveAndHold()
{
    auto login = ChildLogin();
    data::TXQuery connection;
    if (!data::BeginTransac(connection.Connection()))
        return 2;
    {
        Invoice invoice(Asked);
        if (!invoice.Save())
            return 3;
        Say(QStringLiteral("FIRST SAVED %1 %2").arg(invoice.doc.Ust.FatIrs_No, invoice.numbers.SessionId()));
        Raise(Signal("held"), QByteArray::number(QCoreApplication::applicationPid()));
        if (!WaitFor(Signal("go")))
            return 4;
        if (!qEnvironmentVariableIsEmpty("PALSO_TWOSAVE_SECOND")) {
            TUstBilgiler other;
            other.FtIrSip = TAltFat::afSFat;
            other.FatIrs_No = Asked;
            TFaturaDocNumber more(&invoice.form);
            more.SetUstBilgiler(&other);
            Say(QStringLiteral("FIRST RESERVED %1").arg(more.GetUniqueNumber()));
        }
        if (!data::CommitTransac(connection.Connection()))
            return 5;
        Raise(Signal("committed"));
        if (!WaitFor(Signal("done")))
            return 6;
    }
    Say(QStringLiteral("FIRST DONE"));
    return 0;
}

// The second process: saves asking for the same number, in a transaction of its own, waiting for another
// process's write lock as long as PALSO_TWOSAVE_TIMEOUT says.
int SaveAfterwards()
{
    auto login = ChildLogin();
    if (!qEnvironmentVariableIsEmpty("PALSO_TWOSAVE_TIMEOUT"))
        OnThreadConnection(QStringLiteral("SET LOCK_TIMEOUT ") +
                           QString::fromLocal8Bit(qgetenv("PALSO_TWOSAVE_TIMEOUT")));
    data::TXQuery connection;
    // Logged in before the first holds its transaction: a login writes the session's row.
    Raise(Signal("ready"));
    if (!WaitFor(Signal("save")))
        return 3;
    Raise(Signal("started"));
    try {
        if (!data::BeginTransac(connection.Connection()))
            return 2;
        Invoice invoice(Asked);
        const bool saved = invoice.Save();
        data::CommitTransac(connection.Connection());
        Say(QStringLiteral("SECOND %1 %2 %3")
                .arg(saved ? QStringLiteral("SAVED") : QStringLiteral("REFUSED"), invoice.doc.Ust.FatIrs_No,
                     invoice.numbers.SessionId()));
    } catch (const std::exception& error) {
        data::RollbackTransac(connection.Connection());
        Say(QStringLiteral("SECOND FAILED ") + QString::fromLocal8Bit(error.what()).simplified());
    }
    return 0;
}

// One side of a deadlock, in a transaction of its own: writes a row of its own into the company HEDEF (the first
// side) or saves its invoice (the second), says so, waits for the other side to hold its own, then does the
// other. Prints "<side> SAVED" or "<side> FAILED <message>".
int SaveAcross()
{
    auto login = ChildLogin();
    const QString side = QString::fromLocal8Bit(qgetenv("PALSO_TWOSAVE_SIDE"));
    const bool first = side == QLatin1String("FIRST");
    Raise(Signal(first ? "first-ready" : "second-ready"));
    if (!WaitFor(Signal("go")))
        return 3;
    data::TXQuery connection;
    if (!data::BeginTransac(connection.Connection()))
        return 2;
    Invoice invoice(first ? QStringLiteral("B000001") : Asked);
    const auto other = [&] {
        OnThreadConnection(QStringLiteral("INSERT INTO HEDEF..TBLCASABIT (CARI_KOD) VALUES ('%1')").arg(side));
    };
    try {
        bool saved = true;
        if (first)
            other();
        else
            saved = invoice.Save();
        Raise(Signal(first ? "first-holds" : "second-holds"));
        if (!WaitFor(Signal(first ? "second-holds" : "first-holds")))
            return 4;
        if (first)
            saved = invoice.Save();
        else
            other();
        data::CommitTransac(connection.Connection());
        Say(side + (saved ? QStringLiteral(" SAVED") : QStringLiteral(" REFUSED")));
    } catch (const std::exception& error) {
        data::RollbackTransac(connection.Connection());
        Say(side + QStringLiteral(" FAILED ") + QString::fromLocal8Bit(error.what()).simplified());
    }
    return 0;
}

// A body whose failure the test sees in what it printed.
testing_support::ChildBody Reporting(int (*body)())
{
    return [body] {
        try {
            return body();
        } catch (const std::exception& error) {
            Say(QStringLiteral("ERROR ") + QString::fromLocal8Bit(error.what()).simplified());
            return 7;
        }
    };
}

const testing_support::ChildProcessBody first("SaveInvoiceAndHold", Reporting(SaveAndHold));
const testing_support::ChildProcessBody second("SaveInvoiceAfterwards", Reporting(SaveAfterwards));
const testing_support::ChildProcessBody across("SaveInvoiceAcross", Reporting(SaveAcross));

class TwoProcessSave : public transfer_test::CompanyFixture {
protected:
    testing_support::TempFolder signalFolder;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Company, QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');"
                                     "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1')"));
    }
    QStringList Environment(const QStringList& extra) const
    {
        return QStringList{QStringLiteral("PALSO_TWOSAVE_FOLDER=") + sample.Folder(),
                           QStringLiteral("PALSO_TWOSAVE_SETTINGS=") + settings.Path(),
                           QStringLiteral("PALSO_TWOSAVE_SIGNALS=") + signalFolder.Path()} +
               extra;
    }
    std::future<QString> Start(const char* body, const QStringList& extra)
    {
        return std::async(std::launch::async,
                          [this, body, extra] { return testing_support::RunInChildProcess(body, Environment(extra)); });
    }
    struct Pair {
        std::future<QString> holder;
        std::future<QString> saver;
    };
    // Starts the second process and lets it log in; starts the first and waits until it holds its saved,
    // uncommitted invoice; then lets the second save and gives it the time to reach the first's write lock.
    Pair StartBoth(int lockTimeout, const QStringList& firstExtra = {})
    {
        Pair both;
        both.saver = Start("SaveInvoiceAfterwards",
                           {lockTimeout == -2 ? QStringLiteral("PALSO_TWOSAVE_TIMEOUT=")
                                              : QStringLiteral("PALSO_TWOSAVE_TIMEOUT=%1").arg(lockTimeout)});
        EXPECT_TRUE(WaitFor(signalFolder.File(QStringLiteral("ready"))));
        both.holder = Start("SaveInvoiceAndHold", firstExtra);
        EXPECT_TRUE(WaitFor(signalFolder.File(QStringLiteral("held"))));
        Tell("save");
        EXPECT_TRUE(WaitFor(signalFolder.File(QStringLiteral("started"))));
        QThread::msleep(500);
        return both;
    }
    void Tell(const char* name) { Raise(signalFolder.File(QLatin1String(name))); }
    static QString Line(const QString& output, const QString& start)
    {
        const qsizetype at = output.indexOf(start);
        return at < 0 ? QStringLiteral("(none) ") + output : output.mid(at).section(QLatin1Char('\n'), 0, 0);
    }
    std::string Invoices()
    {
        return Text(Company, QStringLiteral("SELECT FATIRS_NO, CARI_KODU FROM TBLFATUIRS WHERE FTIRSIP = '1'"
                                            " ORDER BY FATIRS_NO"));
    }
    std::string Reservations()
    {
        return Text(Company, QStringLiteral("SELECT IPSNO, FONKSIYON, NUMARA FROM TBLDOCNUMBER ORDER BY NUMARA"));
    }

    const QString Company = QStringLiteral("ORNEK");
};

TEST_F(TwoProcessSave, TheSecondWaitsForTheFirstsTransactionAndTakesTheNextNumberLeavingTheFirstsReservation)
{
    auto [holder, saver] = StartBoth(60000);
    Tell("go");
    ASSERT_TRUE(WaitFor(signalFolder.File(QStringLiteral("committed"))));
    const QString saved = saver.get();
    const QStringList secondSaved = Line(saved, QStringLiteral("SECOND")).split(QLatin1Char(' '));
    ASSERT_EQ(secondSaved.size(), 4) << saved.toStdString();
    EXPECT_EQ(secondSaved.mid(0, 3).join(QLatin1Char(' ')), QStringLiteral("SECOND SAVED A000124"));
    // The first's committed reservation is still there, under its own session number; the second's went with
    // its controller.
    const std::vector<QStringList> rows =
        Rows(Company, QStringLiteral("SELECT IPSNO, NUMARA FROM TBLDOCNUMBER ORDER BY NUMARA"));
    ASSERT_EQ(rows.size(), 1u) << Reservations();
    EXPECT_EQ(rows[0][1], Asked);
    EXPECT_NE(rows[0][0], secondSaved[3]);
    Tell("done");
    const QString firstOutput = holder.get();
    EXPECT_EQ(Line(firstOutput, QStringLiteral("FIRST SAVED")), QStringLiteral("FIRST SAVED A000123 ") + rows[0][0]);
    EXPECT_TRUE(firstOutput.contains(QStringLiteral("FIRST DONE"))) << firstOutput.toStdString();
    EXPECT_EQ(Invoices(), "A000123|C1\nA000124|C1");
    EXPECT_EQ(Reservations(), "");
}

// Without a time-out of its own the second waits as long as the first holds its transaction, as on SQL Server.
TEST_F(TwoProcessSave, TheSecondWaitsAsLongAsTheFirstHoldsItsTransaction)
{
    auto [holder, saver] = StartBoth(-2);
    QThread::msleep(8000);
    Tell("go");
    const QString saved = Line(saver.get(), QStringLiteral("SECOND"));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("SECOND SAVED A000124 "))) << saved.toStdString();
    Tell("done");
    EXPECT_TRUE(holder.get().contains(QStringLiteral("FIRST DONE")));
    EXPECT_EQ(Invoices(), "A000123|C1\nA000124|C1");
}

// Each holds what the other then writes: one of them is told that another user wrote the same records and
// keeps nothing of its transaction; the other saves. The embedded server locks whole files, so the other can be
// told too when it had read a file that the first one's error handling wrote meanwhile: then neither keeps
// anything, and each was told.
TEST_F(TwoProcessSave, OfTwoThatDeadlockOneIsToldAndKeepsNothingTheOtherSaves)
{
    auto firstSide = Start("SaveInvoiceAcross", {QStringLiteral("PALSO_TWOSAVE_SIDE=FIRST")});
    auto secondSide = Start("SaveInvoiceAcross", {QStringLiteral("PALSO_TWOSAVE_SIDE=SECOND")});
    ASSERT_TRUE(WaitFor(signalFolder.File(QStringLiteral("first-ready"))));
    ASSERT_TRUE(WaitFor(signalFolder.File(QStringLiteral("second-ready"))));
    Tell("go");
    const QString first = Line(firstSide.get(), QStringLiteral("FIRST"));
    const QString second = Line(secondSide.get(), QStringLiteral("SECOND"));
    const QString told = QStringLiteral(" FAILED ") + data::CommonText(data::messages::RecordsWrittenTogether);
    const bool firstLost = first == QStringLiteral("FIRST") + told && second == QStringLiteral("SECOND SAVED");
    const bool secondLost = second == QStringLiteral("SECOND") + told && first == QStringLiteral("FIRST SAVED");
    const bool bothLost = first == QStringLiteral("FIRST") + told && second == QStringLiteral("SECOND") + told;
    ASSERT_TRUE(firstLost || secondLost || bothLost) << first.toStdString() << "\n" << second.toStdString();
    EXPECT_EQ(Invoices(), firstLost ? "A000123|C1" : secondLost ? "B000001|C1" : "");
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT CARI_KOD FROM TBLCASABIT")), firstLost    ? "SECOND"
                                                                                                : secondLost ? "FIRST"
                                                                                                             : "");
    EXPECT_EQ(Reservations(), "");
}

TEST_F(TwoProcessSave, AFirstThatReservesASecondNumberWhileTheSecondWaitsHangsNeither)
{
    auto [holder, saver] = StartBoth(60000, {QStringLiteral("PALSO_TWOSAVE_SECOND=1")});
    // The second waits at its first write, before the application lock, so the first takes that lock again.
    Tell("go");
    ASSERT_TRUE(WaitFor(signalFolder.File(QStringLiteral("committed")), 30000));
    Tell("done");
    const QString firstOutput = holder.get();
    EXPECT_EQ(Line(firstOutput, QStringLiteral("FIRST RESERVED")), QStringLiteral("FIRST RESERVED A000124"));
    EXPECT_TRUE(firstOutput.contains(QStringLiteral("FIRST DONE"))) << firstOutput.toStdString();
    EXPECT_TRUE(Line(saver.get(), QStringLiteral("SECOND")).startsWith(QStringLiteral("SECOND SAVED A000124 ")));
    EXPECT_EQ(Invoices(), "A000123|C1\nA000124|C1");
    EXPECT_EQ(Reservations(), "");
}

TEST_F(TwoProcessSave, WithAShortLockTimeOutTheSecondIsToldAnotherUserWritesAndStoresNothing)
{
    auto [holder, saver] = StartBoth(200);
    const QString failed = Line(saver.get(), QStringLiteral("SECOND"));
    EXPECT_EQ(failed, QStringLiteral("SECOND FAILED ") + data::CommonText(data::messages::RecordsBeingWritten));
    Tell("go");
    Tell("done");
    EXPECT_TRUE(holder.get().contains(QStringLiteral("FIRST DONE")));
    EXPECT_EQ(Invoices(), "A000123|C1");
    EXPECT_EQ(Reservations(), "");
}

TEST_F(TwoProcessSave, KillingTheFirstWhileItHoldsTheLockFreesTheSecond)
{
    auto [holder, saver] = StartBoth(60000);
    QFile held(signalFolder.File(QStringLiteral("held")));
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const qint64 pid = held.readAll().toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    holder.wait();
    // The first's uncommitted invoice and reservation died with it: the second gets the number asked for.
    const QString saved = Line(saver.get(), QStringLiteral("SECOND"));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("SECOND SAVED A000123 "))) << saved.toStdString();
    EXPECT_EQ(Invoices(), "A000123|C1");
    EXPECT_EQ(Reservations(), "");
}

} // namespace

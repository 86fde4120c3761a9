// The run of a transfer body: its log entries, the record-logging switch, a quiet stop and an escaping error.
#include "transfer/base/run_protocol.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/sql_dialect.h"

namespace {

using namespace transfer;

// Runs small bodies through ProcessProc and watches what it does around them. View() hands it
// callbacks that write into the fixture's members, so the tests can read the information text, the
// error list and the state of the OK button afterwards. The other evidence is the log table of
// ORNEK, read in the order of its keys. The session's logging switch decides whether entries are
// written; it is set before each run and is off while the body works.
class RunProtocol : public transfer_test::CompanyFixture {
protected:
    RunView View()
    {
        return {[this](const QString& text) { info = text; },
                [this](const QString& text) { errors << text; },
                [this](bool on) { okEnabled = on; },
                [this] { errorsShown = true; },
                [this] { errors.clear(); },
                [this] { return !errors.isEmpty(); }};
    }
    QStringList LogEntries()
    {
        QStringList entries;
        for (const auto& row :
             Rows(QStringLiteral("ORNEK"), QStringLiteral("SELECT LOGDATA FROM TBLVORELKLOG WHERE ANAHTAR = 'Palso' "
                                                          "ORDER BY INCKEYNO")))
            entries << core::DBTurkishToWide(row[0]); // as the data layer wrote it
        return entries;
    }
    QString info;
    QStringList errors;
    bool okEnabled = true;
    bool errorsShown = false;
};

TEST_F(RunProtocol, ReportsAnEscapingErrorAndPutsTheLoggingSwitchBack)
{
    session->SetLog_Tutulacak(QLatin1Char('E'));
    // Taken inside the body, since the switch is back at its old value once ProcessProc returns.
    QChar during;
    const auto end = ProcessProc(
        QStringLiteral("Stok"),
        [&] {
            during = session->Log_Tutulacak();
            // The percent sign shows that the message reaches the log and the error list as plain
            // text, without being read as a format.
            throw platform::Exception(QStringLiteral("disk 100% dolu"));
        },
        View());
    EXPECT_EQ(end, RunEnd::Failed);
    EXPECT_EQ(during, QLatin1Char('H'));
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));
    EXPECT_EQ(errors, QStringList{QStringLiteral("disk 100% dolu")});
    EXPECT_TRUE(errorsShown);
    EXPECT_TRUE(okEnabled);
    const QStringList entries = LogEntries();
    // The start, the error and the end; a failed run still gets its closing entry.
    ASSERT_EQ(entries.size(), 3) << entries.join("\n").toStdString();
    EXPECT_TRUE(entries[0].contains(QStringLiteral("Stok ") + core::MesajGetir(492, 24)));
    EXPECT_TRUE(entries[1].contains(core::MesajGetir(493, 24) + QStringLiteral(" disk 100% dolu")));
    EXPECT_TRUE(entries[2].contains(QStringLiteral("Stok ") + core::MesajGetir(494, 24)));
}

TEST_F(RunProtocol, ALogEntryThatCannotBeWrittenFailsTheRunAndGivesOkBack)
{
    session->SetLog_Tutulacak(QLatin1Char('E'));
    // The body takes the log away, as a full disk would refuse its writing: the end is then told as a failure.
    const auto end = ProcessProc(
        QStringLiteral("Stok"), [this] { Exec(QStringLiteral("ORNEK"), QStringLiteral("DROP TABLE TBLVORELKLOG")); },
        View());
    // The body itself ended normally, so the failure comes only from the entry that could not be
    // written after it.
    EXPECT_EQ(end, RunEnd::Failed);
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(errorsShown);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("TBLVORELKLOG"))) << errors[0].toStdString();
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));

    // With the log gone before the start, the body does not run.
    bool ran = false;
    EXPECT_EQ(ProcessProc(
                  QStringLiteral("Stok"), [&] { ran = true; }, View()),
              RunEnd::Failed);
    // The start is logged before the body, and a failure there keeps the body from running.
    EXPECT_FALSE(ran);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(okEnabled);
}

TEST_F(RunProtocol, EndsQuietlyOrWithItsSummary)
{
    session->SetLog_Tutulacak(QLatin1Char('E'));
    // GeriCik leaves the body without counting as an error: the end is Stopped, with no summary
    // and OK given back.
    EXPECT_EQ(ProcessProc(
                  QStringLiteral("Stok"), [] { GeriCik(); }, View()),
              RunEnd::Stopped);
    EXPECT_TRUE(info.isEmpty());
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));
    EXPECT_EQ(LogEntries().size(), 1);

    // With logging off, the two runs below add no entries, so the count at the end is still the
    // one from the stopped run.
    session->SetLog_Tutulacak(QLatin1Char('H'));
    EXPECT_EQ(ProcessProc(
                  QStringLiteral("Stok"), [] {}, View()),
              RunEnd::Finished);
    // A finished run leaves OK disabled, whereas a failed or stopped one gives it back for another
    // try.
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(info.startsWith(core::MesajGetir(491, 24) + QLatin1Char('\n') + core::MesajGetir(490, 24)));
    EXPECT_EQ(ProcessProc(
                  QStringLiteral("Stok"), [this] { errors << QStringLiteral("bir hata"); }, View()),
              RunEnd::Finished);
    // A body that reported an error but returned normally still counts as Finished; only the
    // opening message differs.
    EXPECT_TRUE(info.startsWith(core::MesajGetir(489, 24)));
    EXPECT_EQ(LogEntries().size(), 1);
}

} // namespace

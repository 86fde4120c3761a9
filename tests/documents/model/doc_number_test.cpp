// Document number reservation on the embedded server: numbers counted up, free among both the stored documents
// and the reservations, distinct across threads and processes, a refused lock raising, and each session's
// cleanup keeping the others' reservations.
#include "documents/model/doc_number.h"
#include "support/child_process.h"
#include "transfer/company_fixture.h"

#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "platform/db/driver.h"
#include "platform/exceptions.h"
#include "platform/settings_store.h"

#include <cstdio>
#include <future>
#include <thread>

namespace {

using documents::TAltFat;
using documents::TDocNumberController;
using documents::TFaturaDocNumber;
using documents::TUstBilgiler;

// The customer may stay empty for a sales invoice, whose series is named without one (FDoc_0_0); a
// purchase invoice's series name ends in the customer (FDoc_1_0_S2), so the supplier tests pass
// it.
TUstBilgiler Header(TAltFat kind, const QString& number, const QString& customer = {})
{
    TUstBilgiler ust;
    ust.FtIrSip = kind;
    ust.FatIrs_No = number;
    ust.Cari.Kod = customer;
    return ust;
}

// Binds a session to the calling thread on the data folder, as a login of its own.
std::unique_ptr<erp::TG_VClass> Login()
{
    auto session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    session->SetDataBaseName(QStringLiteral("ORNEK"));
    session->SetSirketYili(2024);
    session->SetVorelk_User(1);
    session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
    session->SetAdminMi(true);
    session->SetMerkezMi(true);
    // Only a raw pointer is bound here and the returned unique_ptr owns the session, so the caller
    // has to hold it for as long as the thread uses it and unbind it before it is destroyed, as
    // ReserveDocumentNumber does.
    core::SetCurrentG_V(session.get());
    return session;
}

class DocNumber : public transfer_test::CompanyFixture {
protected:
    // Writes a header row alone, in branch 0, which is enough to make a number count as taken. The
    // values are pasted between quotes, so they must not contain a quote themselves.
    void Store(const char* kind, const QString& number, const QString& customer = QStringLiteral("C1"))
    {
        Exec(QStringLiteral("ORNEK"),
             QStringLiteral(
                 "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU) VALUES (0, '%1', '%2', '%3')")
                 .arg(QLatin1String(kind), number, customer));
    }
    // Gives one "function number" pair for each row, such as "FDoc_0_0 A000201", ordered by number
    // so that the text is stable, and an empty string when nothing is reserved.
    QString Reservations()
    {
        return TextRows(QStringLiteral("ORNEK"),
                        QStringLiteral("SELECT FONKSIYON, NUMARA FROM TBLDOCNUMBER ORDER BY NUMARA"))
            .join(QStringLiteral(", "));
    }
    // Another process's login on the folder asks for `number`; gives what it printed.
    QString ReserveInChild(const QString& number)
    {
        // The name has to match the one registered with reserveInChild below. The child shares no
        // memory with the test, so folder, settings and asked number travel as environment
        // variables.
        const QString output = testing_support::RunInChildProcess(
            "ReserveDocumentNumber", {QStringLiteral("PALSO_DOCNUMBER_FOLDER=") + sample.Folder(),
                                      QStringLiteral("PALSO_DOCNUMBER_SETTINGS=") + settings.Path(),
                                      QStringLiteral("PALSO_DOCNUMBER_ASK=") + number});
        // Other output may surround the result, so the text is cut from the marker to the end of
        // its line. Without the marker the whole output is returned, and the failed comparison
        // then shows what the child said.
        const qsizetype at = output.indexOf(QStringLiteral("RESERVED "));
        return at < 0 ? output : output.mid(at).section(QLatin1Char('\n'), 0, 0);
    }
};

TEST(DocNumberText, CountsUpTheTrailingDigitsOnly)
{
    struct Case {
        const char* text;
        int length;
        const char* expected;
    };
    // The length pads the digits but does not limit them: "7" at 4 gives "0008", while "A999" at 4
    // grows to "A1000". Text that ends in a letter comes back unchanged, empty text starts at 1,
    // and the fifteen-digit case needs more than 32 bits.
    for (const Case& c :
         {Case{"000099", 6, "000100"}, Case{"A999", 4, "A1000"}, Case{"ABC", 3, "ABC"}, Case{"", 6, "000001"},
          Case{"999999999999998", 15, "999999999999999"}, Case{"AB12C", 5, "AB12C"}, Case{"7", 4, "0008"}})
        EXPECT_EQ(TDocNumberController::IncrementNumber(QString::fromLatin1(c.text), c.length),
                  QString::fromLatin1(c.expected))
            << c.text;
    EXPECT_EQ(TDocNumberController::NumberPrefix(QStringLiteral("GIB2024")), QStringLiteral("GIB"));
    EXPECT_EQ(TDocNumberController::NumberPrefix(QStringLiteral("ABC")), QStringLiteral("ABC"));
}

TEST_F(DocNumber, ANumberIsFreeAmongTheStoredDocumentsAndTheOtherSessionsReservationsAtOnce)
{
    // The gaps matter: A000151 is free too, yet the expected answer to A000150 is A000201, so a
    // taken number is replaced from the end of its series and not from the next gap.
    for (const char* number : {"A000100", "A000150", "A000200"})
        Store("1", QString::fromLatin1(number));
    TUstBilgiler ust = Header(TAltFat::afSFat, QStringLiteral("A000150"));
    TFaturaDocNumber numbers(nullptr);
    numbers.SetUstBilgiler(&ust);
    // A000150 is stored: the series' last plus one.
    EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("A000201"));
    // Another process asking for A000150 moves past the stored numbers onto A000201, which is reserved, and on:
    // it sees both rows, and its cleanup leaves this process's row.
    EXPECT_EQ(ReserveInChild(QStringLiteral("A000150")), QStringLiteral("RESERVED A000202 2"));
    EXPECT_EQ(Reservations(), QStringLiteral("FDoc_0_0 A000201"));
    // Asking again drops this session's own earlier reservation.
    ust.FatIrs_No = QStringLiteral("A000300");
    numbers.SetUstBilgiler(&ust);
    // A free number is given exactly as asked, although it leaves a gap after A000200.
    EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("A000300"));
    EXPECT_EQ(Reservations(), QStringLiteral("FDoc_0_0 A000300"));
}

// A sales invoice deleted after it went to the e-archive keeps its number there; other kinds do not look.
TEST_F(DocNumber, ASalesInvoiceNumberInTheEArchiveCountsAsUsed)
{
    Store("1", QStringLiteral("A000100"));
    Store("2", QStringLiteral("A000100"));
    // The archive rows are no part of the series' last number. Asked for A000150, the controller
    // starts from the stored A000100, passes A000101 and A000102 because the archive holds them,
    // and gives A000103, which is lower than the number asked; counting on from the archive would
    // have given A000151.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'A000150');"
                                                 "INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'A000101');"
                                                 "INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO) VALUES ('1', 'A000102')"));
    struct Case {
        TAltFat kind;
        const char* asked;
        const char* given;
    };
    // The first two cases both expect A000103, which works only because the first case's
    // reservation is gone when the second one asks. The purchase invoice gets A000150 although the
    // archive holds it for kind '1'.
    for (const Case& c : {Case{TAltFat::afSFat, "A000150", "A000103"}, Case{TAltFat::afSFat, "A000101", "A000103"},
                          Case{TAltFat::afSFat, "A000160", "A000160"}, Case{TAltFat::afAFat, "A000150", "A000150"}}) {
        TUstBilgiler ust = Header(c.kind, QString::fromLatin1(c.asked), QStringLiteral("C1"));
        TFaturaDocNumber numbers(nullptr);
        numbers.SetUstBilgiler(&ust);
        EXPECT_EQ(numbers.GetUniqueNumber(), QString::fromLatin1(c.given)) << c.asked;
    }
}

TEST_F(DocNumber, SuppliersPapersAreNumberedPerSupplierAndAReserveCodeIsASeriesOfItsOwn)
{
    // X1 is taken for S1 only. S2 may therefore use the same X1, and once the header's customer
    // becomes S1 the same request moves on to X2.
    Store("2", QStringLiteral("X1"), QStringLiteral("S1"));
    TUstBilgiler ust = Header(TAltFat::afAFat, QStringLiteral("X1"), QStringLiteral("S2"));
    TFaturaDocNumber numbers(nullptr);
    numbers.SetUstBilgiler(&ust);
    EXPECT_EQ(numbers.FunctionId(), QStringLiteral("FDoc_1_0_S2"));
    EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("X1"));
    ust.Cari.Kod = QStringLiteral("S1");
    numbers.SetUstBilgiler(&ust);
    EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("X2"));

    // The whole text is compared, double spaces and line break included. A waybill's number is
    // looked for under kind '3' and also under 'A'; reserve code 'K' adds a condition on Yedek,
    // while 'D' adds none.
    EXPECT_EQ(TFaturaDocNumber::BelgeNoSarti(TAltFat::afSIrs, QStringLiteral("A1"), QLatin1Char('K'), {}, {}),
              QStringLiteral("Where  (FtIrSip = '3'  OR   FtIrSip = 'A' )  And FatIrs_No = 'A1'\r\nAnd Yedek = 'K'"));
    EXPECT_EQ(TFaturaDocNumber::BelgeNoSarti(TAltFat::afSFat, QStringLiteral("A1"), QLatin1Char('D'), {}, {}),
              QStringLiteral("Where  FtIrSip = '1'  And FatIrs_No = 'A1'"));
}

TEST_F(DocNumber, ALockHeldElsewhereBeyondTheTimeOutRaisesAndReservesNothing)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = sample.Folder();
    settings.database = QStringLiteral("ORNEK");
    // Held on another thread, whose connection is another session: one thread's connections share their locks.
    std::promise<void> taken;
    // The two promises fix the order: the test goes on only after the lock is taken, and the
    // holder keeps its connection open until release is set. The lock belongs to that connection's
    // session, so it ends with the connection when the thread function returns.
    std::promise<void> release;
    std::thread holder([&] {
        auto connection = platform::db::Connect(settings);
        // The resource has to be the very name that the controller locks for this header, with the
        // database and the function id FDoc_0_0 in it. Under another name the two would not meet
        // and the number would be reserved.
        connection->Run(QStringLiteral("EXEC sp_getapplock @Resource = 'P0_ORNEK_FDoc_0_0', @LockMode = 'Exclusive', "
                                       "@LockOwner = 'Session'"));
        taken.set_value();
        release.get_future().wait();
    });
    taken.get_future().wait();
    TUstBilgiler ust = Header(TAltFat::afSFat, QStringLiteral("A000001"));
    TFaturaDocNumber numbers(nullptr);
    numbers.SetUstBilgiler(&ust);
    // The controller's connection is the session's own.
    data::TXQuery timeout;
    // LOCK_TIMEOUT is in milliseconds and holds for the connection it is set on, so it reaches the
    // controller only because both use the same one.
    timeout.Execute(QStringLiteral("SET LOCK_TIMEOUT 100"));
    try {
        numbers.GetUniqueNumber();
        // ADD_FAILURE records the failure without leaving the test, so the release and the join
        // below still run.
        ADD_FAILURE() << "reserved under another session's lock";
    } catch (const platform::Exception& error) {
        // sp_getapplock returns -1 for a request that timed out, and the message is expected to
        // carry that code.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("-1"))) << error.what();
    }
    // This has to come before the join, since the holder waits for it and would otherwise never
    // end.
    release.set_value();
    holder.join();
    EXPECT_EQ(Reservations(), QString());
    // Free again, the number is reserved.
    EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("A000001"));
}

// The other process of the test below: a login of its own on the data folder that the parent names.
int ReserveDocumentNumber()
{
    // A fresh process has none of the fixture's setup, so settings folder, process parameters,
    // connection library and session services are installed here before Login creates a session.
    const QByteArray folder = qgetenv("PALSO_DOCNUMBER_FOLDER");
    platform::SetMachineSettingsFolder(QString::fromLocal8Bit(qgetenv("PALSO_DOCNUMBER_SETTINGS")));
    core::SetProcessParameters({});
    family::InstallConnectionLibrary({QStringLiteral("embedded"), QString::fromLocal8Bit(folder), {}});
    erp::InstallSessionServices();
    auto session = Login();
    {
        // The inner block ends the controller while the session is still bound, because its
        // cleanup has to delete the reservation. Only then is the session unbound, and it is
        // destroyed last, on return.
        TUstBilgiler ust = Header(TAltFat::afSFat, QString::fromLocal8Bit(qgetenv("PALSO_DOCNUMBER_ASK")));
        TFaturaDocNumber numbers(nullptr);
        numbers.SetUstBilgiler(&ust);
        const QString number = numbers.GetUniqueNumber();
        data::TXQuery count;
        // Counted while this process's own reservation still stands, so a parent holding one row
        // makes it 2.
        count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLDOCNUMBER"));
        std::printf("RESERVED %s %lld\n", qPrintable(number), count.Fields(0).AsInteger());
        std::fflush(stdout);
    }
    core::SetCurrentG_V(nullptr);
    return 0;
}

// Constructed at namespace scope, so the body is already registered under its name when the child
// process looks for it.
const testing_support::ChildProcessBody reserveInChild("ReserveDocumentNumber", ReserveDocumentNumber);

TEST_F(DocNumber, ReservationsOfTwoProcessesAreDistinctAndEachCleanupKeepsTheOthers)
{
    {
        TUstBilgiler ust = Header(TAltFat::afSFat, QStringLiteral("A000123"));
        TFaturaDocNumber numbers(nullptr);
        numbers.SetUstBilgiler(&ust);
        EXPECT_EQ(numbers.GetUniqueNumber(), QStringLiteral("A000123"));
        // No document is stored in this test, so nothing but the parent's reservation can push the
        // child from A000123 to A000124.
        EXPECT_EQ(ReserveInChild(QStringLiteral("A000123")), QStringLiteral("RESERVED A000124 2"));
        EXPECT_EQ(Reservations(), QStringLiteral("FDoc_0_0 A000123"));
    }
    // The controller went out of scope with the block above, and its reservation went with it.
    EXPECT_EQ(Reservations(), QString());
}

} // namespace

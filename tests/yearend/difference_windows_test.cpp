// The difference-list windows: OK's checks and question, the list written into its own window by the worker,
// two lists at once and a window closed while its list runs.
#include "yearend/difference_fixture.h"
#include "yearend/difference_list_forms.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/basis_form.h"
#include "forms/buttons.h"
#include "forms/vrn_form.h"
#include "reports/list_report.h"
#include "reports/report_thread.h"
#include "support/decimal_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

using namespace yearend_test;

class DifferenceWindows : public DifferenceCompany {
protected:
    void SetUp() override
    {
        DifferenceCompany::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            answeredOffTheMainThread |= QThread::currentThread() != qApp->thread();
            return core::AnswerYes;
        });
    }
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<reports::TRaporForm*>(widget))
                widget->close();
        QTRY_VERIFY_WITH_TIMEOUT(reports::TRaporThread::RunningCount() == 0, 10000);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }

    QWidget* Open(forms::TVrnForm* (*factory)(forms::TBasGFrmDM*, int), int program)
    {
        QWidget* form = factory(nullptr, program);
        form->show();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(Target);
        form->findChild<QTabWidget*>(QStringLiteral("pcPzvSorgu"))->setCurrentIndex(1);
        return form;
    }
    static void Set(QWidget* form, const char* name, const QString& text)
    {
        form->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
    }
    static void Post(QWidget* form)
    {
        form->findChild<QCheckBox*>(QStringLiteral("cbKayGec"))->setChecked(true);
        Set(form, "YuvBorcHesKod", QStringLiteral("659-01"));
        Set(form, "YuvAlacHesKod", QStringLiteral("649-01"));
    }
    // Presses OK and gives the list window it opened, if any.
    reports::TRaporForm* Ok(QWidget* form)
    {
        QSet<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            before.insert(widget);
        QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<reports::TRaporForm*>(widget); window && !before.contains(widget))
                return window;
        return nullptr;
    }
    static void WaitFor(reports::TRaporForm* window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(window->Finished(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!reports::TRaporThread::FindRaporThread(window), 10000);
    }
    QString Voucher()
    {
        QStringList lines;
        for (const auto& row : Rows(Target, QStringLiteral("SELECT F.SIRA, F.HES_KOD, F.BA, CAST(F.TUTAR AS INT) FROM "
                                                           "TBLMUHFIS F JOIN TBLMUHMAS M ON M.AY_KODU = F.AY_KODU AND "
                                                           "M.MAS_FISNO = F.FISNO WHERE M.FISTIP = 'M' ORDER BY 1")))
            lines << row.join(QLatin1Char('|'));
        return lines.join(QLatin1Char(' '));
    }
    // Each difference voucher as its line count, debit and credit ("2|10|10"), by branch and number; a line that
    // lost its header counts as a voucher of its own with no debit or credit.
    QStringList Vouchers()
    {
        QStringList vouchers;
        for (const auto& row : Rows(Target, QStringLiteral(R"(
                SELECT M.SUBE_KODU, M.MAS_FISNO, COUNT(F.SIRA),
                       CAST(SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE 0 END) AS INT),
                       CAST(SUM(CASE WHEN F.BA = '2' THEN F.TUTAR ELSE 0 END) AS INT)
                FROM TBLMUHMAS M
                LEFT JOIN TBLMUHFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO AND F.SUBE_KODU = M.SUBE_KODU
                WHERE M.FISTIP = 'M'
                GROUP BY M.SUBE_KODU, M.MAS_FISNO
                UNION ALL
                SELECT F.SUBE_KODU, F.FISNO, COUNT(*), 0, 0
                FROM TBLMUHFIS F
                WHERE NOT EXISTS (SELECT 1 FROM TBLMUHMAS M
                                  WHERE M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO AND M.SUBE_KODU = F.SUBE_KODU)
                GROUP BY F.SUBE_KODU, F.FISNO
                ORDER BY 1, 2)")))
            vouchers << row.mid(2).join(QLatin1Char('|'));
        return vouchers;
    }

    // Customer C1 owes 10 in each of `count` further branches that the ledger does not show, so the customer
    // list runs long enough to be stopped and posts one voucher per branch.
    void OweInManyBranches(int count)
    {
        QString sql;
        for (int branch = 10; branch < 10 + count; ++branch)
            sql += QStringLiteral("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, MERKEZMI) VALUES (%1, 0, 'H');"
                                  "INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) "
                                  "VALUES ('C1', 10, 0, %1, 1);")
                       .arg(branch);
        Exec(Target, sql);
    }

    QStringList questions;
    bool answeredOffTheMainThread = false;
};

using testing_support::DecimalSession;

TEST_F(DifferenceWindows, TheCustomerListAsksThenWritesItsRowsTotalsAndVoucher)
{
    const DecimalSession decimals;
    Exec(Target, QStringLiteral("UPDATE TBLCAHAR SET BORC = 1234.5 WHERE B_YEDEK1 = 1;"
                                "UPDATE TBLMUHFIS SET TUTAR = 1134.5 WHERE HES_KOD = '120-01'"));
    QWidget* form = Open(yearend::OpenCustomerDifferenceList, 15);
    Post(form);
    reports::TRaporForm* window = Ok(form);
    ASSERT_TRUE(window);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], core::MesajGetir({core::Module::Palso, 437}) + QStringLiteral("\r\n") +
                                core::MesajGetir({core::Module::Palso, 440}) + QStringLiteral("\r\n") +
                                core::MesajGetir({core::Module::Vorelk, 1427}));
    // The window names the list and the two companies it compares.
    EXPECT_EQ(window->windowTitle(), core::MesajGetir({core::Module::Palso, 597}) + QStringLiteral(": ORNEK - HEDEF"));
    WaitFor(window);
    reports::IRaporBook& book = window->RaporBook();
    EXPECT_EQ(book.GetTextRC(1, 1), core::MesajGetir({core::Module::Vorelk, 618}));
    EXPECT_EQ(book.GetTextRC(2, 1), QStringLiteral("C1"));
    EXPECT_EQ(book.GetTextRC(2, 3), QStringLiteral("120-01"));
    EXPECT_DOUBLE_EQ(book.GetNumberRC(2, 11), 100);
    // The totals row: slot 7 (the difference) under column 11, slot 1 (the customer debit) under column 5.
    EXPECT_DOUBLE_EQ(book.GetNumberRC(3, 11), 100);
    EXPECT_DOUBLE_EQ(book.GetNumberRC(3, 5), 1234.5);
    EXPECT_EQ(book.GetFormatedTextRC(2, 5), QStringLiteral("1.234,50"));
    EXPECT_EQ(book.GetFormatedTextRC(2, 11), QStringLiteral("100,00"));
    // When the worker is done, the status bar ends with the time the list took.
    const QString status = window->findChild<QStatusBar*>(QStringLiteral("RaporStatus"))->currentMessage();
    EXPECT_TRUE(status.contains(QRegularExpression(QStringLiteral(" \\d\\d:\\d\\d:\\d\\d$")))) << status.toStdString();
    EXPECT_EQ(Voucher(), QStringLiteral("1|120-01|1|100 2|649-01|2|100"));
    // The heading row is bold and red (level 1), the rows plain.
    EXPECT_EQ(BoldAndColour(book, 1, 1), std::pair(true, reports::TColor{0x0000FF}));
    EXPECT_FALSE(BoldAndColour(book, 2, 1).first);
    EXPECT_EQ(window->ReportStructure[1][0].color, 0x0000FFu);
    EXPECT_TRUE(window->ReportStructure[1][0].bold);
    delete form;
}

TEST_F(DifferenceWindows, OkStopsAtTheFirstFailingFieldAndStartsNothing)
{
    QWidget* form = Open(yearend::OpenBankDifferenceList, 18);
    Set(form, "HesapKod1", QStringLiteral("YOK"));
    EXPECT_FALSE(Ok(form));
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QLineEdit*>(QStringLiteral("HesapKod1")));
    Set(form, "HesapKod1", QStringLiteral("H1"));
    form->findChild<QCheckBox*>(QStringLiteral("cbKayGec"))->setChecked(true);
    Set(form, "YuvBorcHesKod", QStringLiteral("659-01"));
    EXPECT_FALSE(Ok(form));
    EXPECT_EQ(QApplication::focusWidget(), form->findChild<QLineEdit*>(QStringLiteral("YuvAlacHesKod")));
    EXPECT_TRUE(questions.isEmpty());
    delete form;

    // A detail code is a number; one that the session's branch does not have fails too.
    QWidget* stock = Open(yearend::OpenStockDifferenceList, 16);
    for (const char* detail : {"abc", "7"}) {
        Set(stock, "MuhDetayKod1", QLatin1String(detail));
        EXPECT_FALSE(Ok(stock)) << detail;
        EXPECT_EQ(QApplication::focusWidget(), stock->findChild<QLineEdit*>(QStringLiteral("MuhDetayKod1"))) << detail;
    }
    Set(stock, "MuhDetayKod1", QStringLiteral("1"));
    reports::TRaporForm* list = Ok(stock);
    ASSERT_TRUE(list);
    WaitFor(list);
    delete stock;

    QWidget* cheques = Open(yearend::OpenChequeDifferenceList, 17);
    EXPECT_FALSE(Ok(cheques));
    EXPECT_EQ(QApplication::focusWidget(), cheques->findChild<QComboBox*>(QStringLiteral("Modul")));
    delete cheques;
}

TEST_F(DifferenceWindows, TwoListsRunAtOncePostWholeVouchersUnderNumbersOfTheirOwn)
{
    constexpr int Branches = 30;
    OweInManyBranches(Branches);
    Exec(Target, QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, "
                                "SUBE_KODU) VALUES ('S1', 'C', 2, 5, 'A', 0)"));
    QWidget* customers = Open(yearend::OpenCustomerDifferenceList, 15);
    QWidget* stock = Open(yearend::OpenStockDifferenceList, 16);
    Post(customers);
    Post(stock);
    reports::TRaporForm* first = Ok(customers);
    reports::TRaporForm* second = Ok(stock);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(reports::TRaporThread::RunningCount(), 2);
    WaitFor(first);
    WaitFor(second);
    // Heading, a row per branch, totals; and the stock list's one row.
    EXPECT_EQ(first->RaporBook().GetLastRow(), Branches + 2);
    EXPECT_DOUBLE_EQ(first->RaporBook().GetNumberRC(Branches + 2, 11), 10 * Branches);
    EXPECT_DOUBLE_EQ(second->RaporBook().GetNumberRC(2, 8), -10);
    EXPECT_EQ(Vouchers(), QStringList(Branches, QStringLiteral("2|10|10")) << QStringLiteral("2|10|10"));
    // Both lists numbered branch 0's vouchers of the month in turn: after the opening voucher, number 2.
    EXPECT_EQ(Value(Target, QStringLiteral("SELECT MAX(MAS_FISNO) FROM TBLMUHMAS WHERE SUBE_KODU = 0")),
              QStringLiteral("000000000000002"));
    delete customers;
    delete stock;
}

TEST_F(DifferenceWindows, AFailedVoucherLineIsToldOnTheMainThreadPostsNothingAndMayCloseTheWindow)
{
    FailSecondVoucherLine();
    Exec(Target, QStringLiteral("UPDATE TBLMUHFIS SET TUTAR = 900 WHERE HES_KOD = '120-01'"));
    QWidget* customers = Open(yearend::OpenCustomerDifferenceList, 15);
    Post(customers);
    // The user closes the window while the worker's message is shown: it closes once the message is answered.
    QPointer<reports::TRaporForm> window;
    const QString lineFailed = core::MesajGetir({core::Module::Palso, 373});
    family::SetDialogAnswerer([&](const QString& text, int) {
        questions << text;
        answeredOffTheMainThread |= QThread::currentThread() != qApp->thread();
        if (text == lineFailed && window)
            window->close();
        return core::AnswerYes;
    });
    window = Ok(customers);
    ASSERT_TRUE(window);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
    EXPECT_EQ(reports::TRaporThread::RunningCount(), 0);
    EXPECT_TRUE(questions.contains(lineFailed)) << questions.join('\n').toStdString();
    EXPECT_FALSE(answeredOffTheMainThread);
    EXPECT_TRUE(Vouchers().isEmpty());
    delete customers;
}

// How a window is given up while its list runs.
enum class GivenUp { Closed, Freed };

TEST_F(DifferenceWindows, AWindowGivenUpWhileItsListPostsStopsTheListAndLeavesOnlyWholeVouchers)
{
    constexpr int Branches = 30;
    OweInManyBranches(Branches);
    for (const GivenUp way : {GivenUp::Closed, GivenUp::Freed}) {
        SCOPED_TRACE(way == GivenUp::Closed ? "closed" : "freed");
        Exec(Target, QStringLiteral("DELETE FROM TBLMUHFIS WHERE FISNO IN (SELECT MAS_FISNO FROM TBLMUHMAS WHERE "
                                    "FISTIP = 'M'); DELETE FROM TBLMUHMAS WHERE FISTIP = 'M'"));
        QWidget* customers = Open(yearend::OpenCustomerDifferenceList, 15);
        Post(customers);
        QPointer<reports::TRaporForm> window = Ok(customers);
        ASSERT_TRUE(window);
        const reports::TRaporForm* address = window.data();
        // Given up as soon as the first difference is shown, while the list goes on to post that branch's voucher.
        auto* status = window->findChild<QStatusBar*>(QStringLiteral("RaporStatus"));
        const QString shown = core::MesajGetir({core::Module::Cari, 730}) + QStringLiteral("120-01");
        QObject::connect(status, &QStatusBar::messageChanged, window, [=, posted = false](const QString& text) mutable {
            if (posted || text != shown)
                return;
            posted = true;
            QTimer::singleShot(0, qApp, [window, way] {
                if (way == GivenUp::Freed)
                    delete window.data();
                else if (window)
                    window->close();
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
        // The window waited for its worker, which is gone with it.
        EXPECT_FALSE(reports::TRaporThread::FindRaporThread(address));
        EXPECT_EQ(reports::TRaporThread::RunningCount(), 0);
        const QStringList vouchers = Vouchers();
        EXPECT_LT(vouchers.size(), Branches);
        EXPECT_EQ(vouchers, QStringList(vouchers.size(), QStringLiteral("2|10|10")));
        delete customers;
    }
}

} // namespace

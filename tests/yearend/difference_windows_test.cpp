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

namespace {

using namespace yearend_test;

class DifferenceWindows : public DifferenceCompany {
protected:
    void SetUp() override
    {
        DifferenceCompany::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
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

    QStringList questions;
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
    EXPECT_EQ(window->windowTitle(), core::MesajGetir({core::Module::Palso, 597}));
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

TEST_F(DifferenceWindows, TwoListsRunAtOnceAndAWindowClosedMidRunLeavesNoHalfVoucher)
{
    Exec(Target, QStringLiteral("UPDATE TBLMUHFIS SET TUTAR = 900 WHERE HES_KOD = '120-01';"
                                "UPDATE TBLMUHFIS SET TUTAR = 650 WHERE HES_KOD = '102-01'"));
    QWidget* customers = Open(yearend::OpenCustomerDifferenceList, 15);
    QWidget* banks = Open(yearend::OpenBankDifferenceList, 18);
    Post(customers);
    Post(banks);
    reports::TRaporForm* first = Ok(customers);
    reports::TRaporForm* second = Ok(banks);
    ASSERT_TRUE(first && second);
    WaitFor(first);
    WaitFor(second);
    EXPECT_DOUBLE_EQ(first->RaporBook().GetNumberRC(2, 11), 100);
    EXPECT_DOUBLE_EQ(second->RaporBook().GetNumberRC(2, 11), 50);
    EXPECT_EQ(Value(Target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS WHERE FISTIP = 'M'")), QStringLiteral("2"));

    // Closed at once: the list stops; its voucher is written whole or not at all.
    QPointer<reports::TRaporForm> closed = Ok(customers);
    ASSERT_TRUE(closed);
    closed->close();
    QTRY_VERIFY_WITH_TIMEOUT(reports::TRaporThread::RunningCount() == 0, 10000);
    const QString lines = Value(Target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS F JOIN TBLMUHMAS M ON "
                                                       "M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO WHERE "
                                                       "M.FISTIP = 'M'"));
    EXPECT_TRUE(lines == QLatin1String("4") || lines == QLatin1String("6")) << lines.toStdString();
    delete customers;
    delete banks;
}

} // namespace

// The boxes a program shows carry its title: the questions that programs ask as they open, before their window
// shows, as those they ask on OK.
#include "shell/module_test_support.h"

#include "family/message_box.h"
#include "reports/report_form.h"
#include "reports/sheet_book.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using namespace shell_test;

class BoxTitles : public ModuleFixture {};

TEST_F(BoxTitles, TheQuestionAProgramAsksAsItOpensCarriesItsTitle)
{
    noForms.clear();
    LogIn();
    family::InstallMessageBoxes().AnswerAutomatically(std::nullopt);
    struct Case {
        int program;
        const char* title;
    };
    for (const Case& test : {Case{2, "Cari Palso"}, Case{13, "Banka Palso"}}) {
        QStringList titles;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                box->button(QMessageBox::No)->click();
            }
        });
        answer.start(10);
        host->Run(test.program);
        QApplication::processEvents();
        answer.stop();
        EXPECT_EQ(titles, QStringList{QString::fromUtf8(test.title)}) << test.program;
        host->Close();
    }
    family::InstallMessageBoxes().AnswerAutomatically(core::AnswerYes);
}

// A box shown while no window is active, as after a report window's print dialog closed, carries the title of
// the one program window on the screen.
TEST_F(BoxTitles, ABoxWithoutAnActiveWindowCarriesTheTitleOfTheOneOnTheScreen)
{
    LogIn();
    family::MessageBoxes& boxes = family::InstallMessageBoxes();
    boxes.AnswerAutomatically(std::nullopt);
    std::unique_ptr<reports::TBasisRaporForm> report(
        forms::TBasisVrnForm::Create<reports::TBasisRaporForm>(nullptr, -1, -1));
    report->setWindowTitle(QStringLiteral("Cari-Muhasebe Fark Listesi"));
    report->show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QString title;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    boxes.Show(QStringLiteral("EPrintCanceled"), reports::EPrintCanceled().Message());
    answer.stop();
    EXPECT_EQ(title, QStringLiteral("Cari-Muhasebe Fark Listesi"));
    boxes.AnswerAutomatically(core::AnswerYes);
}

} // namespace

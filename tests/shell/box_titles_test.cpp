// The boxes a program shows carry its title: the questions that programs ask as they open, before their window
// shows, as those they ask on OK.
#include "shell/module_test_support.h"

#include "family/message_box.h"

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

} // namespace

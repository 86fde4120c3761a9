// Every program window of the menu, given up with its Cancel button right after one of its fields refused to be
// left and its box was closed: the window goes, whatever its box was doing, and nothing is freed twice.
#include "shell/module_test_support.h"

#include "family/message_box.h"
#include "forms/mask_edit.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "shell/program_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <set>

namespace {

using namespace shell_test;

// A kind of field that refuses what was typed, and what is typed into it.
struct Refusal {
    const char* kind;
    std::function<QWidget*(QWidget& form)> field;
    const char* typed;
};

QWidget* DateEdit(QWidget& form)
{
    for (auto* edit : form.findChildren<forms::TVrnMaskEdit*>())
        if (edit->IsDateEdit() && edit->isEnabled())
            return edit;
    return nullptr;
}

const Refusal Refusals[] = {
    {"an empty date", DateEdit, ""},
    {"a date that is none", DateEdit, "99.99.99"},
    {"an unknown target company", [](QWidget& form) { return form.findChild<QWidget*>(QStringLiteral("PalsoSirket")); },
     "YOKSIRKET"},
};

// Closes every box that opens with Enter, as the user does, for as long as it lives.
class BoxCloser {
public:
    BoxCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++closed;
                QTest::keyClick(modal, Qt::Key_Return);
            }
        });
        timer_.start(20);
    }
    int closed = 0;

private:
    QTimer timer_;
};

// The page of a tab control that holds the widget comes to the front, as the user's click on its tab does.
void ShowPageOf(QWidget& widget)
{
    for (QWidget* child = &widget; child; child = child->parentWidget())
        if (auto* tabs =
                qobject_cast<QTabWidget*>(child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(child);
}

std::vector<int> Programs()
{
    std::vector<int> programs;
    for (const shell::MenuRow& row : shell::PalsoMenuRows())
        if (row.kind == shell::MenuRowKind::Program && row.factory)
            programs.push_back(row.program);
    return programs;
}

class CancelAfterRefusal : public ModuleFixture, public testing::WithParamInterface<int> {
protected:
    // The window the program opened, or nothing.
    QWidget* Open()
    {
        std::set<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            before.insert(widget);
        family::InstallMessageBoxes().AnswerAutomatically(core::AnswerYes);
        host->Run(GetParam());
        QApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!before.contains(widget) && widget->isVisible() && platform::ui::FormGuard::Of(widget))
                return widget;
        return nullptr;
    }
};

TEST_P(CancelAfterRefusal, TheWindowGoesAndNothingIsFreedTwice)
{
    noForms.clear();
    LogIn();
    int tried = 0;
    for (const Refusal& refusal : Refusals) {
        SCOPED_TRACE(refusal.kind);
        const QPointer<QWidget> form = Open();
        if (!form)
            return; // the sample company's start rules leave this program out
        auto* cancel = form->findChild<QAbstractButton*>(QStringLiteral("CikBtn"));
        QWidget* field = refusal.field(*form);
        if (!cancel || !field || !field->isEnabled()) {
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        ++tried;
        // The boxes of the refusal are real windows, closed by the user's Enter.
        family::InstallMessageBoxes().AnswerAutomatically(std::nullopt);
        {
            const BoxCloser closer;
            QApplication::setActiveWindow(form);
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ShowPageOf(*field);
            field->setFocus(Qt::TabFocusReason);
            platform::ui::WriteProperty(*field, QStringLiteral("Text"),
                                        platform::Variant(QString::fromUtf8(refusal.typed)));
            QTest::keyClick(field, Qt::Key_Tab);
            QApplication::processEvents();
            // The date's own check says why it refuses; the company's goes to the progress text.
            if (field->objectName() != QLatin1String("PalsoSirket")) {
                EXPECT_GE(closer.closed, 1) << "no box for " << field->objectName().toStdString();
            }
            if (form && cancel->isVisible())
                QTest::mouseClick(cancel, Qt::LeftButton);
            for (int round = 0; round < 5 && form; ++round) {
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        family::InstallMessageBoxes().AnswerAutomatically(core::AnswerYes);
        EXPECT_TRUE(!form || !form->isVisible()) << "Cancel left the window open";
        if (form) {
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    if (tried > 0)
        return;
    // A window with none of the fields: its Cancel, or the close of its frame where it has none, still takes it
    // away once.
    const QPointer<QWidget> form = Open();
    ASSERT_TRUE(form);
    if (auto* cancel = form->findChild<QAbstractButton*>(QStringLiteral("CikBtn")))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else
        form->close();
    for (int round = 0; round < 5 && form; ++round) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(!form || !form->isVisible()) << "the window stayed open";
}

INSTANTIATE_TEST_SUITE_P(MenuPrograms, CancelAfterRefusal, testing::ValuesIn(Programs()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Program" + std::to_string(info.param);
                         });

} // namespace

// Every program window of the menu, opened in Turkish and in English as a user opens it under the desktop's
// style: its texts are texts (not bare message numbers, not left in Turkish in an English session), nothing is
// clipped, no two controls overlap, no two controls of a window share an accelerator, no enabled button does
// nothing, the window fits a screen of 1024 by 768, the keyboard alone reaches every control, and the dates it
// proposes lie in the company's year.
#include "shell/module_test_support.h"

#include "core/messages.h"
#include "family/message_box.h"
#include "forms/mask_edit.h"
#include "messages/catalogue.h"
#include "reports/list_report.h"
#include "reports/save_dirs_form.h"
#include "shell/main_data_module.h"
#include "shell/program_menu.h"
#include "shell/visual_style.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/view_kisit.h"
#include "transfer/stock/older_serial_form.h"
#include "transfer/stock/older_stock_form.h"
#include "yearend/difference_report.h"

#include "platform/ui/visual_style.h"

#include <QAction>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <set>

namespace {

using namespace shell_test;

bool LooksLikeMessageNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*#?-?\d+\s*$)"));
    return number.match(text).hasMatch();
}

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

QStringList Words(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral(R"([^\p{L}]+)"));
    return Plain(text).toLower().split(separators, Qt::SkipEmptyParts);
}

// A text in Turkish letters, the Turkish text of a message whose English differs, or a text with a word that the
// catalogue's Turkish texts use and its English texts never do ("Parametreleri", "Palsoedilsin").
bool LooksTurkish(const QString& text)
{
    static const QString letters = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    static const QSet<QString> turkishTexts = [] {
        QSet<QString> texts;
        for (const auto& entry : messages::Catalogue::Instance().Entries())
            if (Plain(entry.turkish) != Plain(entry.english))
                texts.insert(Plain(entry.turkish));
        return texts;
    }();
    static const QSet<QString> turkishWords = [] {
        constexpr int ShortestWord = 5;
        QSet<QString> turkish;
        QSet<QString> english;
        for (const auto& entry : messages::Catalogue::Instance().Entries()) {
            for (const QString& word : Words(entry.turkish))
                if (word.size() >= ShortestWord)
                    turkish.insert(word);
            for (const QString& word : Words(entry.english))
                english.insert(word);
        }
        return turkish.subtract(english);
    }();
    const QStringList words = Words(text);
    return std::any_of(text.begin(), text.end(), [](QChar c) { return letters.contains(c); }) ||
           turkishTexts.contains(Plain(text)) ||
           std::any_of(words.begin(), words.end(), [](const QString& word) { return turkishWords.contains(word); });
}

QChar Accelerator(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Composite controls whose children are their own business.
bool IsComposite(const QWidget& widget)
{
    // A plain scroll area only gives the form's own controls room to scroll.
    if (qobject_cast<const QScrollArea*>(&widget))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractButton*>(&widget);
}

bool IsControl(const QWidget& widget)
{
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QGroupBox*>(&widget) ||
           qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QTabWidget*>(&widget);
}

// Asks whether anything listens to a signal of another object.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

// The smallest screen a user works on, less a title bar and a panel.
const QSize SmallScreen(1024, 768 - 48);

// A control that takes input, which a user must be able to reach without the mouse.
bool TakesInput(const QWidget& widget)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->isReadOnly();
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget);
}

// Shown, enabled and on the page in front: what a user sees now.
bool InFront(const QWidget& widget, const QWidget& window)
{
    return widget.isVisibleTo(&window) && widget.isVisible() && widget.isEnabled();
}

bool IsConnected(const QObject& object, const char* signal)
{
    const QMetaObject* meta = object.metaObject();
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    constexpr auto connected = &SignalPeek::isSignalConnected;
    return index >= 0 && (object.*connected)(meta->method(index));
}

class Reviewer {
public:
    Reviewer(QWidget& window, bool english) : window_(window), english_(english) {}

    QStringList Findings()
    {
        CheckText(window_, QStringLiteral("window title"), window_.windowTitle(), true);
        CheckScreenFit();
        // A transfer window's first page tells what the program does.
        if (const auto* introduction = window_.findChild<QLabel*>(QStringLiteral("LMesaj")))
            CheckText(*introduction, QStringLiteral("introduction"), introduction->text(), true);
        // ... beside the module's picture.
        if (const auto* picture = window_.findChild<QLabel*>(QStringLiteral("imPalso"));
            picture && picture->pixmap().isNull())
            Report(*picture, QStringLiteral("shows no picture"));
        // Each page of each tab control once, as a user goes through them.
        Pass();
        for (QTabWidget* tabs : window_.findChildren<QTabWidget*>()) {
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                Pass();
            }
            tabs->setCurrentIndex(shown);
        }
        findings_.removeDuplicates();
        return findings_;
    }

private:
    void Pass()
    {
        accelerators_.clear();
        buddies_.clear();
        Walk(window_);
        CheckKeyboardReach();
    }

    // The outermost tab page that holds a control, or the window.
    const QWidget* PageOf(const QWidget& widget) const
    {
        const QWidget* page = &window_;
        for (const QWidget* at = &widget; at && at != &window_; at = at->parentWidget())
            if (at->parentWidget() && qobject_cast<const QStackedWidget*>(at->parentWidget()))
                page = at;
        return page;
    }

    // Tab goes through a page's options before it reaches OK (the buttons beside OK may follow it).
    void CheckOkComesLast(const std::vector<const QWidget*>& order)
    {
        const auto ok = std::find_if(order.begin(), order.end(),
                                     [](const QWidget* widget) { return widget->objectName() == u"OkBtn"; });
        if (ok == order.end())
            return;
        for (auto later = std::next(ok); later != order.end(); ++later)
            if (TakesInput(**later) && PageOf(**later) == PageOf(**ok) &&
                (*later)->parentWidget() != (*ok)->parentWidget())
                Report(**later, QStringLiteral("comes after OK in the Tab order"));
    }

    // A window whose layout needs more than a small screen cannot be used there; its options scroll instead.
    void CheckScreenFit()
    {
        const QSize needed = window_.minimumSizeHint().expandedTo(window_.minimumSize());
        if (needed.width() > SmallScreen.width() || needed.height() > SmallScreen.height())
            Report(
                window_,
                QStringLiteral("needs %1x%2, more than a screen of 1024x768").arg(needed.width()).arg(needed.height()));
    }

    // Tab goes through every control that takes input, or an accelerator reaches it (a button's own, a label's
    // for its buddy).
    void CheckKeyboardReach()
    {
        QSet<const QWidget*> tabbed;
        std::vector<const QWidget*> order;
        const QWidget* at = &window_;
        do {
            if ((at->focusPolicy() & Qt::TabFocus) && InFront(*at, window_)) {
                tabbed.insert(at);
                order.push_back(at);
            }
            at = at->nextInFocusChain();
        } while (at && at != &window_);
        CheckOkComesLast(order);
        for (const QWidget* widget : window_.findChildren<QWidget*>()) {
            if (!TakesInput(*widget) || !InFront(*widget, window_) || widget->window() != &window_ ||
                tabbed.contains(widget) || buddies_.contains(widget))
                continue;
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                button && !Accelerator(button->text()).isNull())
                continue;
            // The arrow keys go from one radio button of a group to the next once Tab has reached the group.
            if (const auto* radio = qobject_cast<const QRadioButton*>(widget); radio && radio->autoExclusive()) {
                const auto siblings = radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
                if (std::any_of(siblings.begin(), siblings.end(),
                                [&tabbed](const QRadioButton* other) { return tabbed.contains(other); }))
                    continue;
            }
            // A cell editor or the inner edit of a composite control is reached through its owner.
            if (widget->focusProxy() || (widget->parentWidget() && IsComposite(*widget->parentWidget()) &&
                                         !qobject_cast<const QScrollArea*>(widget->parentWidget())))
                continue;
            Report(*widget, QStringLiteral("cannot be reached by the keyboard"));
        }
    }

    QString Name(const QWidget& widget) const
    {
        const auto named = [](const QWidget& w) {
            return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
        };
        return named(window_) + QLatin1Char('.') + named(widget);
    }

    void Report(const QWidget& widget, const QString& what) { findings_ << Name(widget) + QStringLiteral(": ") + what; }

    void CheckText(const QWidget& widget, const QString& role, const QString& text, bool required)
    {
        if (required && text.trimmed().isEmpty())
            Report(widget, role + QStringLiteral(" is empty"));
        if (LooksLikeMessageNumber(text))
            Report(widget, role + QStringLiteral(" is a bare number \"") + text + QLatin1Char('"'));
        if (english_ && LooksTurkish(text))
            Report(widget, role + QStringLiteral(" is not translated: \"") + text + QLatin1Char('"'));
    }

    void CheckAccelerator(const QWidget& widget, const QString& text)
    {
        const QChar key = Accelerator(text);
        if (key.isNull())
            return;
        if (const auto found = accelerators_.find(key); found != accelerators_.end() && found->second != &widget)
            Report(widget, QStringLiteral("shares the accelerator %1 with %2").arg(key).arg(Name(*found->second)));
        accelerators_.emplace(key, &widget);
    }

    void CheckFits(const QWidget& widget)
    {
        const QSize hint = widget.sizeHint();
        const auto* label = qobject_cast<const QLabel*>(&widget);
        if (label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                Report(widget, QStringLiteral("text is cut at the bottom"));
            return;
        }
        if (widget.width() < hint.width() || widget.height() < hint.height())
            Report(widget, QStringLiteral("is clipped: %1x%2 for %3x%4")
                               .arg(widget.width())
                               .arg(widget.height())
                               .arg(hint.width())
                               .arg(hint.height()));
    }

    void CheckButton(const QAbstractButton& button)
    {
        const auto* tool = qobject_cast<const QToolButton*>(&button);
        const bool pictured = !button.icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow);
        CheckText(button, QStringLiteral("caption"), button.text(), !pictured);
        CheckAccelerator(button, button.text());
        const bool acts = IsConnected(button, "clicked(bool)") || IsConnected(button, "pressed()") ||
                          IsConnected(button, "released()") || IsConnected(button, "toggled(bool)") ||
                          button.isCheckable() || (tool && (tool->defaultAction() || tool->menu()));
        const auto* push = qobject_cast<const QPushButton*>(&button);
        if (button.isEnabled() && !acts && !(push && push->menu()))
            Report(button, QStringLiteral("is enabled and does nothing"));
    }

    void CheckOverlaps(const QWidget& parent)
    {
        std::vector<const QWidget*> controls;
        for (const QObject* child : parent.children())
            if (const auto* widget = qobject_cast<const QWidget*>(child);
                widget && !widget->isWindow() && widget->isVisible() && IsControl(*widget))
                controls.push_back(widget);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (controls[i]->geometry().intersects(controls[j]->geometry()))
                    Report(*controls[i], QStringLiteral("overlaps ") + Name(*controls[j]));
    }

    void Walk(const QWidget& parent)
    {
        CheckOverlaps(parent);
        for (const QObject* child : parent.children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (!widget || widget->isWindow() || !widget->isVisible())
                continue;
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                if (label->pixmap().isNull() && label->textFormat() != Qt::RichText) {
                    CheckText(*label, QStringLiteral("text"), label->text(), false);
                    if (label->buddy()) {
                        CheckAccelerator(*label, label->text());
                        if (!Accelerator(label->text()).isNull())
                            buddies_.insert(label->buddy());
                    }
                    CheckFits(*label);
                }
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                CheckButton(*button);
                CheckFits(*button);
            } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
                CheckText(*group, QStringLiteral("title"), group->title(), false);
            } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    CheckText(*tabs, QStringLiteral("tab %1").arg(i), tabs->tabText(i), true);
                    CheckAccelerator(*tabs->widget(i), tabs->tabText(i));
                }
            }
            if (!IsComposite(*widget))
                Walk(*widget);
        }
    }

    QWidget& window_;
    bool english_;
    QStringList findings_;
    std::map<QChar, const QWidget*> accelerators_;
    QSet<const QWidget*> buddies_;
};

struct Opening {
    int program;
    const char* language;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << "program " << opening.program << " in " << opening.language;
}

std::vector<Opening> Openings()
{
    std::vector<Opening> openings;
    for (const shell::MenuRow& row : shell::PalsoMenuRows())
        if (row.kind == shell::MenuRowKind::Program && row.factory)
            for (const char* language : {"tr", "en"})
                openings.push_back({row.program, language});
    return openings;
}

// Reviews each modal window while it is open, then gives it up.
class ModalReview {
public:
    ModalReview(QStringList& findings, int& reviewed, bool english)
    {
        QObject::connect(&timer_, &QTimer::timeout, [&findings, &reviewed, english] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            ++reviewed;
            findings << Reviewer(*modal, english).Findings();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start(50);
    }

private:
    QTimer timer_;
};

// The windows as the desktop shows them: under its style, for as long as a test runs.
class DesktopStyle {
public:
    DesktopStyle() { applied = shell::ApplyVorelkStyle(); }
    ~DesktopStyle()
    {
        qApp->setStyleSheet({});
        platform::ui::SetActiveVisualStyle({});
    }
    bool applied;
};

// The dates a window proposes: each in the company's year, or the first day after it (a transfer date).
QStringList DatesOutsideTheYear(const QWidget& window)
{
    const transfer::CompanyYear year = transfer::CurrentCompanyYear();
    QStringList findings;
    for (const auto* edit : window.findChildren<forms::TVrnMaskEdit*>()) {
        if (!edit->IsDateEdit())
            continue;
        const auto date = transfer::EditDate(*edit);
        if (!date || date < year.first || date > year.last.AddDays(1))
            findings << edit->objectName() + QStringLiteral(": proposes ") + edit->text() +
                            QStringLiteral(" outside the company's year");
    }
    return findings;
}

class FormReview : public ModuleFixture, public testing::WithParamInterface<Opening> {
protected:
    // Opens the program from the menu and reviews each window it shows, modal ones while they are open.
    QStringList Review(int program)
    {
        std::set<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                before.insert(widget);
        QStringList findings;
        const bool english = options.language == QLatin1String("en");
        {
            const ModalReview modal(findings, reviewed, english);
            host->Run(program);
        }
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !before.contains(widget))
                shown.emplace_back(widget);
        for (const QPointer<QWidget>& widget : shown) {
            if (!widget)
                continue;
            ++reviewed;
            findings << Reviewer(*widget, english).Findings();
            findings << DatesOutsideTheYear(*widget);
            // Escape gives the window up, wherever the focus is.
            widget->activateWindow();
            QTest::keyClick(widget->focusWidget() ? widget->focusWidget() : widget.data(), Qt::Key_Escape);
            QApplication::processEvents();
            if (widget && widget->isVisible()) {
                findings << widget->objectName() + QStringLiteral(": Escape leaves the window open");
                widget->close();
            }
        }
        return findings;
    }

    int reviewed = 0;
};

TEST_P(FormReview, ShowsTranslatedUnclippedTextsAndNoDeadButton)
{
    noForms.clear();
    const DesktopStyle style;
    ASSERT_TRUE(style.applied);
    options.language = QLatin1String(GetParam().language);
    // Some programs ask whether to go on before their window opens.
    family::InstallMessageBoxes().AnswerAutomatically(core::AnswerYes);
    LogIn();
    const QStringList findings = Review(GetParam().program);
    if (reviewed == 0) {
        ASSERT_TRUE(shell::PalsoMainFrm());
        const QAction* item = shell::PalsoMainFrm()->ProgramItem(GetParam().program);
        ASSERT_TRUE(item);
        // The sample company's start rules leave this program out: then no window is the right answer.
        EXPECT_FALSE(item->isVisible() && item->isEnabled())
            << "no window opened: " << boxes.join(QLatin1Char('|')).toStdString();
        return;
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(MenuPrograms, FormReview, testing::ValuesIn(Openings()),
                         [](const testing::TestParamInfo<Opening>& info) {
                             return "Program" + std::to_string(info.param.program) + "_" + info.param.language;
                         });

class ReportReview : public ModuleFixture, public testing::WithParamInterface<const char*> {};

// The report window that a difference list fills and the windows its menu opens, the report save folders, and
// the restriction editor in a window of its own.
TEST_P(ReportReview, ShowsTranslatedUnclippedTextsAndNoDeadButton)
{
    const DesktopStyle style;
    ASSERT_TRUE(style.applied);
    options.language = QLatin1String(GetParam());
    const bool english = options.language == QLatin1String("en");
    LogIn();
    auto* report = forms::TBasisVrnForm::Create<reports::TRaporForm>(nullptr, -1, -1);
    report->setWindowTitle(core::MesajGetir(core::Message{core::Module::Palso, 939}));
    yearend::FarkRaporuHazirla(*report);
    report->show();
    QApplication::processEvents();
    QStringList findings = Reviewer(*report, english).Findings();
    int reviewed = 0;
    for (const char* command : {"mnSayfaDuzeni", "mnYakin"}) {
        auto* action = report->findChild<QAction*>(QLatin1String(command));
        ASSERT_TRUE(action) << command;
        const ModalReview modal(findings, reviewed, english);
        action->trigger();
    }
    {
        // The width of the chosen columns.
        const ModalReview modal(findings, reviewed, english);
        report->RunMenuCommand(QStringLiteral("Genilk1"));
    }
    EXPECT_EQ(reviewed, 3);
    report->close();
    // The report save folders, and a restriction edited in a window of its own.
    std::unique_ptr<reports::TRapSaveForm> folders(
        forms::TBasisVrnForm::Create<reports::TRapSaveForm>(nullptr, 75, 14));
    folders->show();
    QApplication::processEvents();
    findings << Reviewer(*folders, english).Findings();
    folders->close();
    transfer::RestrictionModel restriction;
    restriction.Activate({{"CARI_KOD", core::TFieldType::ftString}, {"BAKIYE", core::TFieldType::ftFloat}}, {},
                         QStringLiteral("CASABIT"));
    {
        const ModalReview modal(findings, reviewed, english);
        transfer::TViewKisit::EditModal(restriction, nullptr, true);
    }
    EXPECT_EQ(reviewed, 4);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportReview, testing::Values("tr", "en"));

class EarlierProgramReview : public ModuleFixture, public testing::WithParamInterface<const char*> {};

// The stock transfers of earlier versions (programs 4 and 21), which the sample company's menu leaves out.
TEST_P(EarlierProgramReview, ShowsTranslatedUnclippedTextsAndNoDeadButton)
{
    const DesktopStyle style;
    ASSERT_TRUE(style.applied);
    options.language = QLatin1String(GetParam());
    LogIn();
    host->Init();
    QStringList findings;
    for (const auto& [program, open] : {std::pair{4, &transfer::stock::OpenOlderStockTransfer},
                                        std::pair{21, &transfer::stock::OpenOlderSerialTransfer}}) {
        ASSERT_TRUE(shell::PalsoMainFrm());
        std::unique_ptr<forms::TVrnForm> form(open(shell::PalsoMainFrm(), program));
        ASSERT_TRUE(form) << program;
        form->show();
        QApplication::processEvents();
        findings << Reviewer(*form, options.language == QLatin1String("en")).Findings();
    }
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, EarlierProgramReview, testing::Values("tr", "en"));

} // namespace

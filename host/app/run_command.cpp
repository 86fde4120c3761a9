// `palso list` and `palso run`: the programs the user may run, and runs of one program or several, one after the
// other in one login, as a user would run them, without a display.
#include "app/command_line.h"
#include "app/gui_application.h"
#include "app/login.h"
#include "app/module_library.h"
#include "app/program_run.h"
#include "app/texts.h"

#include "core/messages.h"
#include "family/message_box.h"
#include "forms/form_session.h"

#include <CLI/CLI.hpp>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace app {

namespace {

// The `run` command, whose words are kept whole by the command line's parser: each program's options belong to
// it, so they are read here.
CLI::App* runCommand = nullptr;

// A modal window of the run (such as the redenomination question) is confirmed with its OK button, as a user
// who accepts what it shows would.
class RunFormSession : public forms::FormSession {
public:
    void ModalShown(bool opening) override
    {
        if (!opening)
            return;
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->isModal())
                    if (auto* ok = widget->findChild<QAbstractButton*>(QStringLiteral("OkBtn")))
                        ok->click();
        });
    }
};

// Loads the module and runs `work` with its host on the logged-in thread; a library that cannot be loaded is
// exit status 1. Questions are answered No until `work` tells the message boxes otherwise.
int WithModule(const LoginOptions& login, QTextStream& messages,
               const std::function<int(ModuleHost&, family::MessageBoxes&)>& work)
{
    const QtMessageHandler previousHandler = qInstallMessageHandler(QuietPlatform);
    const auto application = MakeApplication(true);
    family::MessageBoxes& boxes = family::InstallMessageBoxes();
    boxes.AnswerAutomatically(family::AnswerNo);
    boxes.SetSink([&messages](const QString& text) { Said(messages) << text << '\n' << Qt::flush; });
    RunFormSession session;
    forms::FormSession* const previous = forms::SetFormSession(&session);
    const int status = RunLoggedIn(login, [&](Login&) {
        try {
            const ModuleLibrary library;
            ModuleHost host(library.Exports());
            return work(host, boxes);
        } catch (const platform::Exception& error) {
            Said(messages) << "palso: " << error.Message() << '\n';
            return ExitRefused;
        }
    });
    forms::SetFormSession(previous);
    qInstallMessageHandler(previousHandler);
    return status;
}

// The programs and their options from the words after `run`: a number starts a program, and --set, --yes and
// --report that follow it are its own. Nothing when the words are wrong, with the reason in `messages`.
std::optional<std::vector<RunRequest>> ReadPrograms(const std::vector<std::string>& words, const Texts& text,
                                                    QTextStream& messages)
{
    std::vector<RunRequest> programs;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QString word = QString::fromStdString(words[i]);
        const auto value = [&](const char* option) -> std::optional<QString> {
            const QString prefix = QLatin1String(option) + QLatin1Char('=');
            if (word.startsWith(prefix))
                return word.mid(prefix.size());
            if (i + 1 >= words.size()) {
                messages << "palso: " << text("%1 bir değer ister", "%1 needs a value").arg(QLatin1String(option))
                         << '\n';
                return std::nullopt;
            }
            return QString::fromStdString(words[++i]);
        };
        bool number = false;
        const int program = word.toInt(&number);
        if (number) {
            programs.push_back({});
            programs.back().program = program;
            continue;
        }
        const bool option = word == QLatin1String("--set") || word.startsWith(QLatin1String("--set=")) ||
                            word == QLatin1String("--report") || word.startsWith(QLatin1String("--report=")) ||
                            word == QLatin1String("--yes");
        if (!option) {
            messages << "palso: "
                     << text("run program numaraları alır, her birinin ardından kendi --set, --yes ve --report "
                             "seçenekleri; %1 değil",
                             "run takes program numbers, each followed by its --set, --yes and --report, not %1")
                            .arg(word)
                     << '\n';
            return std::nullopt;
        }
        if (programs.empty()) {
            messages << "palso: "
                     << text("%1 bir program numarasından önce geliyor", "%1 comes before any program number").arg(word)
                     << '\n';
            return std::nullopt;
        }
        RunRequest& current = programs.back();
        if (word == QLatin1String("--yes")) {
            current.yes = true;
        } else if (word.startsWith(QLatin1String("--set"))) {
            const auto setting = value("--set");
            if (!setting)
                return std::nullopt;
            const auto equals = setting->indexOf(QLatin1Char('='));
            if (equals <= 0) {
                messages << "palso: "
                         << text("--set AD=DEĞER alır, %1 değil", "--set takes NAME=VALUE, not %1").arg(*setting)
                         << '\n';
                return std::nullopt;
            }
            current.settings.push_back({setting->left(equals), setting->mid(equals + 1)});
        } else {
            const auto file = value("--report");
            if (!file)
                return std::nullopt;
            current.reportFile = *file;
        }
    }
    if (programs.empty()) {
        messages << "palso: " << text("run bir program numarası ister", "run needs a program number") << '\n';
        return std::nullopt;
    }
    return programs;
}

int RunList(const LoginOptions& login)
{
    QTextStream messages(stderr);
    QTextStream out(stdout);
    return WithModule(login, messages, [&](ModuleHost& host, family::MessageBoxes&) {
        for (const ProgramListing& program : ListPrograms(host))
            out << program.number << '\t' << program.caption << '\n';
        return ExitDone;
    });
}

// Runs the programs one after the other and gives the highest of their exit statuses. With more than one, each
// program's messages stand between a line "palso: program N" and a line "palso: program N ended with status S in
// T s", so that each log can be kept apart.
int RunRun(const LoginOptions& login)
{
    QTextStream messages(stderr);
    const auto programs = ReadPrograms(runCommand->remaining(), TextsOf(login), messages);
    if (!programs)
        return ExitUsage;
    const bool several = programs->size() > 1;
    return WithModule(login, messages, [&](ModuleHost& host, family::MessageBoxes& boxes) {
        int worst = ExitDone;
        for (const RunRequest& program : *programs) {
            const int number = program.program;
            // These two lines mark each program's part for the scripts that keep the logs apart; they stay as
            // they are in every language.
            if (several)
                Said(messages) << "palso: program " << number << '\n' << Qt::flush;
            boxes.AnswerAutomatically(program.yes ? core::AnswerYes : family::AnswerNo);
            QElapsedTimer timer;
            timer.start();
            const int status = RunProgram(host, program, messages);
            if (several) {
                CloseProgramWindows();
                Said(messages) << "palso: program " << number << " ended with status " << status << " in "
                               << QString::number(static_cast<double>(timer.elapsed()) / 1000, 'f', 2) << " s\n"
                               << Qt::flush;
            }
            worst = std::max(worst, status);
        }
        return worst;
    });
}

const CommandRegistration list{{
    "list",
    "Lists the number and caption of each program the user may run",
    nullptr,
    RunList,
}};

const CommandRegistration run{{
    "run",
    "Runs programs as a user would, one after the other in one login: N [--set NAME=VALUE]... [--yes] "
    "[--report FILE] [N ...]. For each program it sets the controls in order, presses OK and waits for the end; "
    "--yes answers its questions Yes (without it: No), --report saves its report window's book in FILE by its "
    "extension: .xlsx (recommended), .xls (receives an xlsx workbook under that name), .vts, .txt, .html or .pdf. "
    "Progress goes to standard error, over one line on a terminal",
    [](CLI::App& command) {
        command.prefix_command();
        command.allow_extras();
        runCommand = &command;
    },
    RunRun,
}};

} // namespace

} // namespace app

// `palso list` and `palso run`: the programs the user may run, and one run as a user would run it, without a
// display.
#include "app/command_line.h"
#include "app/gui_application.h"
#include "app/login.h"
#include "app/module_library.h"
#include "app/program_run.h"

#include "core/messages.h"
#include "family/message_box.h"
#include "forms/form_session.h"

#include <CLI/CLI.hpp>
#include <QAbstractButton>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace app {

namespace {

struct RunArguments {
    int program = 0;
    std::vector<std::string> settings;
    bool yes = false;
    std::string report;
};

RunArguments arguments;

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

// Without a display the platform says what it cannot do (raise a window, grab the keyboard); that is no news to
// the user of the command line, whose standard error carries the run's progress and errors.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg && type != QtCriticalMsg &&
        (message.startsWith(QLatin1String("This plugin does not support")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))))
        return;
    (void)context;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Loads the module and runs `work` with its host on the logged-in thread; a library that cannot be loaded is
// exit status 1.
int WithModule(const LoginOptions& login, QTextStream& messages, const std::function<int(ModuleHost&)>& work)
{
    const QtMessageHandler previousHandler = qInstallMessageHandler(QuietPlatform);
    const auto application = MakeApplication(true);
    family::MessageBoxes& boxes = family::InstallMessageBoxes();
    boxes.AnswerAutomatically(arguments.yes ? core::AnswerYes : family::AnswerNo);
    boxes.SetSink([&messages](const QString& text) { messages << text << '\n' << Qt::flush; });
    RunFormSession session;
    forms::FormSession* const previous = forms::SetFormSession(&session);
    const int status = RunLoggedIn(login, [&](Login&) {
        try {
            const ModuleLibrary library;
            ModuleHost host(library.Exports());
            return work(host);
        } catch (const platform::Exception& error) {
            messages << "palso: " << error.Message() << '\n';
            return ExitRefused;
        }
    });
    forms::SetFormSession(previous);
    qInstallMessageHandler(previousHandler);
    return status;
}

int RunList(const LoginOptions& login)
{
    QTextStream messages(stderr);
    QTextStream out(stdout);
    return WithModule(login, messages, [&](ModuleHost& host) {
        for (const ProgramListing& program : ListPrograms(host))
            out << program.number << '\t' << program.caption << '\n';
        return ExitDone;
    });
}

int RunRun(const LoginOptions& login)
{
    QTextStream messages(stderr);
    RunRequest request;
    request.program = arguments.program;
    request.reportFile = QString::fromStdString(arguments.report);
    for (const std::string& setting : arguments.settings) {
        const QString text = QString::fromStdString(setting);
        const auto equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            messages << "palso: --set takes NAME=VALUE, not " << text << '\n';
            return ExitUsage;
        }
        request.settings.push_back({text.left(equals), text.mid(equals + 1)});
    }
    return WithModule(login, messages, [&](ModuleHost& host) { return RunProgram(host, request, messages); });
}

const CommandRegistration list{{
    "list",
    "Lists the number and caption of each program the user may run",
    nullptr,
    RunList,
}};

const CommandRegistration run{{
    "run",
    "Runs program N as a user would: sets its controls, presses OK and waits for the end",
    [](CLI::App& command) {
        command.add_option("N", arguments.program, "Program number")->required();
        command.add_option("--set", arguments.settings, "NAME=VALUE: a control of the form and its new value")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        command.add_flag("--yes", arguments.yes, "Answer questions with Yes (without it: No)");
        command.add_option("--report", arguments.report, "Save the report window's book in FILE");
    },
    RunRun,
}};

} // namespace

} // namespace app

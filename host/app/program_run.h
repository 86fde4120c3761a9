// What `palso list` and `palso run` do through the module's exports on a logged-in thread: list the programs the
// user may run, and run one as a user would: open its form, enter, change and leave controls, press OK and wait
// for the end.
#pragma once

#include <QString>
#include <vector>

class QMainWindow;
class QTextStream;

namespace app {

class ModuleHost;

struct ProgramListing {
    int number;
    QString caption; // without accelerator marks
};

// Puts the module's menu on the window's menu bar and announces the window as the application's main form.
void AttachModuleMenu(ModuleHost& host, QMainWindow& window);
// The usable programs of the module's record group, in menu order.
std::vector<ProgramListing> ListPrograms(ModuleHost& host);

struct ControlSetting {
    QString name;
    QString value;
};

struct RunRequest {
    int program = 0;
    std::vector<ControlSetting> settings;
    // Empty: no report is saved.
    QString reportFile;
    // Questions are answered Yes.
    bool yes = false;
};

// Runs the program and gives the exit status; progress, refusals and the error log go to `messages`. The
// message boxes answer as they were told by the caller.
int RunProgram(ModuleHost& host, const RunRequest& request, QTextStream& messages);
// Shows a step of the run's progress: over the step before on a terminal, else as a line of its own.
void ShowProgress(QTextStream& messages, const QString& text);
// Ends the line of the last step shown, so that what follows stands on a line of its own; gives the stream.
QTextStream& Said(QTextStream& messages);
// Closes the program and report windows that runs left open, as a user would before opening the next program.
void CloseProgramWindows();

} // namespace app

// The palso executable.
#include "app/command_line.h"
#include "family/family.h"
#include "links/web_browser.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit then fails as a full disk does, and the run reports it as an error,
    // instead of the signal ending the process in the middle of its work.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before any application object: the browser control's scheme and, as root, its sandbox.
    links::PrepareWebEngine();
    family::RegisterFamily();
    return app::RunCommandLine(argc, argv);
}

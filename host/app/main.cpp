// The palso executable.
#include "app/command_line.h"
#include "family/family.h"

int main(int argc, char** argv)
{
    family::RegisterFamily();
    return app::RunCommandLine(argc, argv);
}

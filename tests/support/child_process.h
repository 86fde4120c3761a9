// Bodies that a test runs in a second process of the test program: the test starts the program again with
// PALSO_TEST_CHILD naming a body, and the program's main runs that body instead of the tests.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

using ChildBody = std::function<int()>;

// Registers a body under a name, at load (a static object of the test's file).
struct ChildProcessBody {
    ChildProcessBody(const char* name, ChildBody body);
};

// Runs the body that PALSO_TEST_CHILD names, when it names one; gives its exit status, or -1 when this process is
// no child.
int RunChildBody();

// Starts this program as a child running the named body, with the extra environment values; waits for it and
// gives what it printed on standard output (empty when it could not start or did not end in two minutes).
QString RunInChildProcess(const char* name, const QStringList& environment);

} // namespace testing_support

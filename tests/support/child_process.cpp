/*
 * Bodies register by name in one map at load; RunInChildProcess starts the running executable
 * again with a name in its environment, and RunChildBody in that process looks the name up.
 */
#include "support/child_process.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <string>

namespace testing_support {

namespace {

constexpr const char* ChildVariable = "PALSO_TEST_CHILD";

// A local static, so the map exists before the first registration, whatever order the files'
// static objects are built in.
std::map<std::string, ChildBody>& Bodies()
{
    static std::map<std::string, ChildBody> bodies;
    return bodies;
}

} // namespace

ChildProcessBody::ChildProcessBody(const char* name, ChildBody body)
{
    Bodies().emplace(name, std::move(body));
}

int RunChildBody()
{
    const QByteArray name = qgetenv(ChildVariable);
    if (name.isEmpty())
        return -1;
    const auto body = Bodies().find(name.toStdString());
    // 99 marks a name that has no registered body.
    return body == Bodies().end() ? 99 : body->second();
}

QString RunInChildProcess(const char* name, const QStringList& environment)
{
    QProcess child;
    auto values = QProcessEnvironment::systemEnvironment();
    values.insert(QString::fromLatin1(ChildVariable), QString::fromLatin1(name));
    // Splits at the first equals sign, so A=b=c sets A to b=c.
    for (const QString& entry : environment)
        values.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(values);
    child.start(QStringLiteral("/proc/self/exe"), {});
    if (!child.waitForFinished(120000))
        return {};
    return QString::fromLocal8Bit(child.readAllStandardOutput());
}

} // namespace testing_support

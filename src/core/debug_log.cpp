/*
 * Routes debug messages to one of two places, chosen anew for each message from the process
 * parameters. In profiler mode a message is packed with the session's data and handed to the
 * registered sink; otherwise, in debug mode, it becomes a text line for the debugger output. With
 * neither mode on, it is dropped. The sink, the output function and the switch for showing lines
 * are process-wide atomics, so they can be changed while other threads log.
 */
#include "core/debug_log.h"

#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>
#include <atomic>
#include <cstdio>

namespace core {

namespace {

// The pointer is not owned. Whoever registers a sink must keep it alive while it is set and until
// a Send already under way has returned.
std::atomic<IProfilerSink*> profilerSink{nullptr};

std::atomic<bool> debugLinesShown{false};

// The debugger's lines are for whoever asked for them: a user who did not sees none.
void WriteToStandardError(const QString& line)
{
    // The variable is read once, at the first line written. ShowDebugLines can turn the lines on
    // later, but cannot silence them when the variable asked for them.
    static const bool asked = !qEnvironmentVariableIsEmpty("PALSO_DEBUG") && qgetenv("PALSO_DEBUG") != "0";
    if (!asked && !debugLinesShown.load())
        return;
    std::fputs(line.toUtf8().constData(), stderr);
    if (!line.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stderr);
}

// This is never null, as SetDebugOutput puts the default back when given null, so callers invoke
// it without a check.
std::atomic<DebugOutput> debugOutput{&WriteToStandardError};

// Whether the process was being traced when first asked; asked once, as every statement asks for the switch.
bool DebuggerAttached()
{
    static const bool attached = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        // The kernel reports the tracer's process number here, 0 when there is none; 10 is the
        // length of "TracerPid:". Where the file cannot be opened, the answer is no.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("TracerPid:"))
                return line.mid(10).trimmed() != "0";
        return false;
    }();
    return attached;
}

} // namespace

TVorelkProfilerData::TVorelkProfilerData()
{
    // Without a session the handle stays 0 and the database name empty.
    if (const TBasisClass* session = CurrentSession()) {
        MainFormHandle = session->MainFormHandle();
        // On Oracle the user name is sent as the database name.
        DbName = session->DataBaseType() == TDataBaseType::dtOracle ? session->DB_UserName() : session->DataBaseName();
    }
    ModulName = ModuleFileName();
}

QString TVorelkProfilerData::ToJson() const
{
    const auto text = [](const QString& value) {
        // Qt does the quoting and escaping: the text is written as a one-element array, such as
        // ["abc"], and the two brackets are cut off.
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    // The object is put together by hand because QJsonObject would sort the keys. Type goes out as
    // a bare number, but ApplicationID as a quoted text.
    const QList<std::pair<const char*, QString>> members{{"Type", QString::number(static_cast<int>(ProfileType))},
                                                         {"TypeDesc", text(ProfileTypeDesc)},
                                                         {"DBName", text(DbName)},
                                                         {"ApplicationID", text(QString::number(MainFormHandle))},
                                                         {"ApplicationName", text(ModulName)},
                                                         {"Version", text(ModulVersion)},
                                                         {"Command", text(ProfileText)},
                                                         {"ParamValues", text(ProfileParamValues)},
                                                         {"StackTrace", text(StackTrace)},
                                                         {"ScreenShot", text(ScreenShotImage)}};
    QStringList parts;
    for (const auto& [name, value] : members)
        parts << QLatin1Char('"') + QLatin1String(name) + QStringLiteral("\":") + value;
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

void SetProfilerSink(IProfilerSink* sink)
{
    profilerSink.store(sink);
}

void ShowDebugLines(bool shown)
{
    debugLinesShown.store(shown);
}

void SetDebugOutput(DebugOutput output)
{
    debugOutput.store(output ? output : &WriteToStandardError);
}

void WriteDebuggerLine(const QString& line)
{
    debugOutput.load()(line);
}

bool IsProfilerMode()
{
    const QStringList parameters = ProcessParameters();
    for (int index = 0; index < parameters.size(); ++index) {
        QString text = parameters[index].trimmed().toUpper();
        // One leading sign is dropped, so "/profiler", "-PROFILER" and "profiler" all match.
        if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);
        if (text != QLatin1String("PROFILER"))
            continue;
        if (index + 1 >= parameters.size() || parameters[index + 1].trimmed().isEmpty())
            return true;
        // Whatever parameter follows the switch is taken as the module name. The first PROFILER
        // found decides; later ones are not looked at.
        return parameters[index + 1].trimmed().compare(ModuleFileName(), Qt::CaseInsensitive) == 0;
    }
    return false;
}

bool IsDebugMode()
{
    return CmdLineSwitchVarMi(QStringLiteral("DEBUG")) || DebuggerAttached();
}

bool IsQuietChannel(const QString& Channel)
{
    const QString name = Channel.trimmed();
    for (const char* quiet : {"DataGlobalManager", "GenelDLL", "Vorelk.Core.DllHandle", "Vorelk_DLL"})
        if (name.compare(QLatin1String(quiet), Qt::CaseInsensitive) == 0)
            return true;
    const auto numbered = [&name](const char* prefix, int first, int last) {
        const QLatin1String start(prefix);
        if (!name.startsWith(start, Qt::CaseInsensitive))
            return false;
        bool ok = false;
        const QString digits = name.mid(start.size());
        const int number = digits.toInt(&ok);
        // Comparing with the number written back refuses other spellings: "DilDLL 7" is quiet,
        // "DilDLL 07" is not, and "DilDLL 79" is out of range.
        return ok && digits == QString::number(number) && number >= first && number <= last;
    };
    return numbered("DilDLL ", 1, 78) || numbered("GenelDLL ", 0, 10);
}

void SendToProfiler(const TVorelkProfilerData& data)
{
    // The pointer is loaded once, so the sink that was checked is the one called even if another
    // is registered meanwhile.
    IProfilerSink* const sink = profilerSink.load();
    if (!sink)
        return;
    try {
        sink->Send(data);
    } catch (...) {
        // A message that cannot be sent is dropped.
    }
}

void DebugInfo(const QString& Channel, const QString& Text, const QString& Params)
{
    // Profiler mode takes the message whether or not a sink listens; it does not fall through to
    // the debugger output.
    if (IsProfilerMode()) {
        if (IsQuietChannel(Channel))
            return;
        TVorelkProfilerData data;
        data.ProfileTypeDesc = QStringLiteral("DebugInfo [ %1 ]").arg(Channel);
        if (Channel.contains(QLatin1String("QSQL")) || Channel.contains(QLatin1String("EXEC")))
            data.ProfileType = TProfileType::ptSQL;
        // This check comes second, so it wins for a channel that also contains QSQL or EXEC. Both
        // checks are case-sensitive.
        if (Channel.contains(QLatin1String("VRNPROFILER")))
            data.ProfileType = TProfileType::ptVrnProfiler;
        data.ProfileText = Text;
        data.ProfileParamValues = Params;
        SendToProfiler(data);
        return;
    }
    // Quiet channels are held back only from the profiler; their lines do appear here.
    if (IsDebugMode())
        debugOutput.load()(QStringLiteral("[ZXB] ") + QTime::currentTime().toString(QStringLiteral("hh:mm")) +
                           QLatin1Char(' ') + Channel + QStringLiteral(" : ") + Text + QStringLiteral("\r\n"));
}

} // namespace core

// `palso script`: a company's script run through the script host without the desktop, with `Console` writing to
// standard output and each --set a global text of the script.
#include "app/command_line.h"
#include "app/gui_application.h"
#include "app/login.h"

#include "automation/caller_context.h"
#include "family/message_box.h"
#include "platform/code_page.h"
#include "scripting/core_script.h"

#include <CLI/CLI.hpp>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace app {

namespace {

// The names a script finds before any --set: the host's root object and the console.
const QStringList TakenNames{QStringLiteral("VorelkCore"), QStringLiteral("Console")};

// Writes what a script gives it to standard output, as CStr gives it, a line at a time.
class Console : public platform::DispatchObject {
public:
    // The stream is only referenced, so it must outlive the object; RunScript's `out` is declared
    // ahead of the host that receives this console.
    explicit Console(QTextStream& out) : out_(out) {}
    void WriteLine(const platform::Variant& value)
    {
        // Flushing after each line keeps output in step with the messages on standard error, and
        // what was written stays visible if a later statement fails.
        out_ << scripting::Value::FromVariant(value).ToString() << '\n' << Qt::flush;
    }
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<Console> members{"Console",
                                                        {platform::Method("WriteLine", &Console::WriteLine)}};
        return members;
    }

private:
    QTextStream& out_;
};

// `file` stays empty until a FILE word is seen, which is how ReadArguments notices a second or a
// missing one. `globals` keeps the order of the command line.
struct ScriptArguments {
    QString file;
    std::vector<std::pair<QString, QString>> globals;
};

// The script command's words are kept whole by the command line's parser and read here.
CLI::App* scriptCommand = nullptr;

// The file and the globals from the words after `script`; nothing when the words are wrong, with the reason in
// `messages`.
std::optional<ScriptArguments> ReadArguments(const std::vector<std::string>& words, QTextStream& messages)
{
    ScriptArguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QString word = QString::fromStdString(words[i]);
        // A setting comes as two words, `--set A=1`, or as one, `--set=A=1`. Any other word is the
        // FILE, unless it starts with two dashes or a file has been named already.
        if (word != QLatin1String("--set") && !word.startsWith(QLatin1String("--set="))) {
            if (word.startsWith(QLatin1String("--")) || !arguments.file.isEmpty()) {
                messages << "palso: script takes one FILE and its --set NAME=VALUE, not " << word << '\n';
                return std::nullopt;
            }
            arguments.file = word;
            continue;
        }
        QString setting;
        if (word.startsWith(QLatin1String("--set="))) {
            // Six is the length of `--set=`, so `--set=A=1` leaves `A=1`.
            setting = word.mid(6);
        } else if (i + 1 < words.size()) {
            // The increment consumes the next word, whatever it looks like, so the loop does not
            // read it again as a FILE.
            setting = QString::fromStdString(words[++i]);
        } else {
            messages << "palso: --set needs NAME=VALUE\n";
            return std::nullopt;
        }
        // The first equals sign divides name from value: `A=b=c` gives A the text `b=c`, and `A=`
        // gives it an empty text.
        const auto equals = setting.indexOf(QLatin1Char('='));
        if (equals < 0) {
            messages << "palso: --set takes NAME=VALUE, not " << setting << '\n';
            return std::nullopt;
        }
        const QString name = setting.left(equals);
        if (!scripting::IsIdentifier(name)) {
            messages << "palso: --set " << name << ": the name is no identifier of a script\n";
            return std::nullopt;
        }
        // Names are compared without regard to letter case, so `--set a=1 --set A=2` is refused as
        // repeated and `--set console=x` as taken.
        const auto same = [&name](const QString& other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
        const bool repeated = std::any_of(arguments.globals.begin(), arguments.globals.end(),
                                          [&](const auto& global) { return same(global.first); });
        if (repeated || std::any_of(TakenNames.begin(), TakenNames.end(), same)) {
            messages << "palso: --set " << name << ": the name is " << (repeated ? "repeated" : "taken") << '\n';
            return std::nullopt;
        }
        arguments.globals.emplace_back(name, setting.mid(equals + 1));
    }
    if (arguments.file.isEmpty()) {
        messages << "palso: script needs a FILE\n";
        return std::nullopt;
    }
    return arguments;
}

// The script's text: UTF-8 (without its byte-order mark), else code page 1254.
std::optional<QString> ReadScript(const QString& file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = input.readAll();
    // readAll does not report a failure itself; the device's error state tells a read that broke
    // off from a file that is simply short or empty.
    if (input.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a following call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder's result is lazy and is decoded on conversion to QString. Keep the explicit
    // type: with `auto`, hasError below would be asked before any byte was decoded.
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Turkish letters in code page 1254 are seldom valid UTF-8: a lone byte FE, for instance, is
    // an error there and the letter ş here.
    return platform::DecodeCodePage(bytes, platform::CodePage::Windows1254);
}

// Wrong words and an unreadable file end the command with ExitUsage before an application is made
// or a login tried. Failures of the host or the script give ExitRefused.
int RunScript(const LoginOptions& login)
{
    QTextStream messages(stderr);
    QTextStream out(stdout);
    const auto arguments = ReadArguments(scriptCommand->remaining(), messages);
    if (!arguments)
        return ExitUsage;
    const auto script = ReadScript(arguments->file);
    if (!script) {
        messages << "palso: cannot read " << arguments->file << '\n';
        return ExitUsage;
    }

    // Installed before the application is made, so that Qt's messages during its start also pass
    // through QuietPlatform; the former handler is put back after the login's work ends.
    const QtMessageHandler previousHandler = qInstallMessageHandler(QuietPlatform);
    const auto application = MakeApplication(true);
    family::MessageBoxes& boxes = family::InstallMessageBoxes();
    // Nobody is there to click: a box is answered with AnswerNo at once and its text goes to
    // standard error, apart from the script's own output.
    boxes.AnswerAutomatically(family::AnswerNo);
    boxes.SetSink([&messages](const QString& text) { messages << text << '\n' << Qt::flush; });
    // The host is a local of this callback, so the reference held here is released before
    // RunLoggedIn returns, while the streams and `arguments` it uses are still alive.
    const int status = RunLoggedIn(login, [&](Login&) {
        std::shared_ptr<scripting::ICoreScript> host;
        try {
            host = scripting::GetNewCoreScript(automation::CallerContext());
            host->AddObject(QStringLiteral("Console"), std::make_shared<Console>(out), false);
            // An input box does not wait for input: the answer handed to the handler is returned
            // as it is, and `prompt -> answer` records it on standard error.
            host->Engine().SetInputBoxHandler(
                [&messages](const QString& prompt, const QString&, const QString& answer) {
                    messages << prompt << " -> " << answer << '\n' << Qt::flush;
                    return answer;
                });
            // Globals are set before the script executes, and always as text: `--set N=5` gives
            // the string "5", not a number.
            for (const auto& [name, value] : arguments->globals)
                host->Engine().SetGlobal(name, scripting::Value::String(value));
        } catch (const platform::Exception& error) {
            messages << "palso: " << error.Message() << '\n';
            return ExitRefused;
        }
        try {
            host->ExecuteStatement(*script);
        } catch (const platform::Exception& error) {
            const scripting::ScriptError& failed = host->Engine().Error();
            // Number 0 means that the engine recorded no script error, so there is no position to
            // print and the exception's own message is used. Otherwise the line reads
            // `file:line:column: error number: description`.
            if (failed.number == 0) {
                messages << "palso: " << error.Message() << '\n';
            } else {
                messages << arguments->file << ':' << failed.line << ':' << failed.column << ": error " << failed.number
                         << ": " << failed.description << '\n';
            }
            return ExitRefused;
        }
        return ExitDone;
    });
    qInstallMessageHandler(previousHandler);
    return status;
}

const CommandRegistration registration{{
    "script",
    "Runs a script through the script host: FILE [--set NAME=VALUE]...; Console.WriteLine writes to standard "
    "output, each --set makes NAME a global text of the script",
    [](CLI::App& command) {
        // Parsing stops at the first word the parser does not know and leaves the rest in
        // remaining(), where ReadArguments finds it; allow_extras keeps such leftover words from
        // being an error.
        command.prefix_command();
        command.allow_extras();
        // RunScript reads the words through this pointer, so this set-up has to run before it.
        scriptCommand = &command;
    },
    RunScript,
}};

} // namespace

} // namespace app

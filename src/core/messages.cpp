/*
 * Fetches numbered message texts and shows message boxes through helper libraries. MesajGetir
 * settles module and language from the session, then HamMesajGetir chooses the source: the
 * thread's automation global if there is one, else the message library. Both sources pass their
 * text through Cut. The help file and the language used without a session are shared by the whole
 * process, hence the mutex and the atomic.
 */
#include "core/messages.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"

#include <atomic>
#include <mutex>

namespace core {

namespace {

std::mutex helpFileLock;
QString applicationHelpFile;

constexpr std::int32_t CommonModule = static_cast<std::int32_t>(Module::Vorelk);

std::atomic<std::uint8_t> languageWithoutSession{0};

// Ends the text at its first zero character and then at the length limit: a zero at index 10
// leaves 10 characters.
QString Cut(QString text)
{
    const auto zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    if (text.size() > MaxMessageLength)
        text.truncate(MaxMessageLength);
    return text;
}

} // namespace

void RaiseWarning(const QString& Msg)
{
    throw EVorelkWarning(Msg);
}

static QString CommonFolder()
{
    const TBasisClass* session = CurrentSession();
    // Without a session the folder is empty and the library path is the bare library name.
    return session ? session->OrtakProgDir() : QString();
}

void SetApplicationHelpFile(const QString& helpFile)
{
    const std::lock_guard guard(helpFileLock);
    applicationHelpFile = helpFile;
}

void SetLanguageWithoutSession(std::uint8_t language)
{
    languageWithoutSession.store(language);
}

QString MesajGetir(std::int32_t No, std::int32_t ModulNo)
{
    TBasisClass* const session = CurrentSession();
    // The running module is resolved before the DisTic test, so a session running DisTic also gets
    // its texts from Fatura. Without a session the number becomes 0.
    if (ModulNo == static_cast<std::int32_t>(Module::Running))
        ModulNo = session ? session->Vorelk_Modul() : 0;
    if (ModulNo == static_cast<std::int32_t>(Module::DisTic))
        ModulNo = static_cast<std::int32_t>(Module::Fatura);
    const std::uint8_t language = session ? session->Vorelk_Dil() : languageWithoutSession.load();
    QString buffer;
    // A negative number overrides the module: -12 asks for message 12 of module 255.
    if (No < 0)
        HamMesajGetir(CommonModule, language, -No, buffer);
    else
        HamMesajGetir(ModulNo, language, No, buffer);
    return buffer;
}

void MesajGetir(std::int32_t No, std::int32_t ModulNo, QString& Text)
{
    Text = MesajGetir(No, ModulNo);
}

QString MesajGetir(Message message)
{
    return MesajGetir(message.number, static_cast<std::int32_t>(message.module));
}

QString AktifMesajGetir(std::int32_t No)
{
    return MesajGetir(No, static_cast<std::int32_t>(Module::Running));
}

std::int32_t HamMesajGetir(std::int32_t ModulNo, std::uint8_t Dil, std::int32_t No, QString& Buffer)
{
    // The global gets no language; Dil matters only on the way to the message library.
    if (const auto& global = CurrentBridgeGlobal()) {
        Buffer = Cut(global->GetMessageText(No, ModulNo));
        return 0;
    }
    return AciklamaMesajGetir(ModulNo, Dil, No, Buffer);
}

std::int32_t AciklamaMesajGetir(std::int32_t ModulNo, std::uint8_t Dil, std::int32_t No, QString& Buffer)
{
    const QString path = CommonFolder() + AciklamaLibrary;
    // Without the entry Buffer stays untouched, so MesajGetir then returns an empty text. The
    // result is 0 either way and does not tell the two cases apart.
    const auto* entry = HelperDLLProc(HelperSlot::Aciklama, path, GetMessageEntry);
    if (!entry)
        return 0;
    // Calls into the message library take turns with loading, as it may load language tables on demand.
    const std::lock_guard guard(HelperDLLLock());
    // The library takes the position in the module table, so number 24 is passed as 18. A number
    // that is not in the table raises here.
    const TVorelkModul modul = ModulNoToVorelkModul(static_cast<std::int16_t>(ModulNo));
    Buffer = Cut(
        CallDLLEntry(HelperDLL(HelperSlot::Aciklama, path), *entry, static_cast<int>(modul), Dil, No, GetDataGlobal()));
    return 0;
}

int ShowVorelkMesaj(const QString& Text, int Kind, const QString& HelpFile)
{
    QString helpFile = HelpFile;
    if (Kind != MessageKind::WithHelpFile) {
        // The lock covers just the copy, so it is not held while the box waits for the user.
        const std::lock_guard guard(helpFileLock);
        helpFile = applicationHelpFile;
    }
    const QString path = CommonFolder() + ZubrasLibrary;
    const auto* entry = HelperDLLProc(HelperSlot::Zubras, path, ShowVrnMesajEntry);
    if (!entry)
        return NoMessageBox;
    const LibraryHandle library = HelperDLL(HelperSlot::Zubras, path);
    // The answer is kept before the library may be unloaded below.
    const int answer = CallDLLEntry(library, *entry, helpFile, Text, Kind, GetDataGlobal());
    // The database update tool must not keep the bridge loaded between its boxes.
    if (ModuleFileName().contains(QLatin1String("DBUpdate.exe"), Qt::CaseInsensitive))
        UnloadHelperDLL(HelperSlot::Zubras);
    return answer;
}

QString ResolveMsgCaption(const QString& Text, bool StripAmp)
{
    // A # anywhere marks a reference, and everything after the first character must be an integer,
    // else EConvertError is raised. "#12" gives message 12 of the running module and "#-5" common
    // message 5.
    if (!Text.contains(QLatin1Char('#')))
        return Text;
    bool ok = false;
    const int number = Text.mid(1).toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text.mid(1)));
    // Ampersands are stripped only from a looked-up text; a plain caption has already been
    // returned with its own.
    QString result = AktifMesajGetir(number);
    if (StripAmp)
        result.remove(QLatin1Char('&'));
    return result;
}

} // namespace core

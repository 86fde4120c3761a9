#include "core/messages.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"

#include <atomic>
#include <mutex>

namespace core {

namespace {

std::atomic<IMessageLibrary*> messageLibrary{nullptr};
std::atomic<IUserDialogs*> userDialogs{nullptr};
std::mutex helpFileLock;
QString applicationHelpFile;
// Calls into the message library take turns, as the library may load language tables on demand.
std::mutex messageLibraryLock;

constexpr std::int32_t CommonModule = static_cast<std::int32_t>(Module::Vorelk);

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

void SetMessageLibrary(IMessageLibrary* library)
{
    messageLibrary.store(library);
}

void SetUserDialogs(IUserDialogs* dialogs)
{
    userDialogs.store(dialogs);
}

IUserDialogs* UserDialogs()
{
    return userDialogs.load();
}

void SetApplicationHelpFile(const QString& helpFile)
{
    const std::lock_guard guard(helpFileLock);
    applicationHelpFile = helpFile;
}

QString MesajGetir(std::int32_t No, std::int32_t ModulNo)
{
    TBasisClass* const session = CurrentSession();
    if (ModulNo == static_cast<std::int32_t>(Module::Running))
        ModulNo = session ? session->Vorelk_Modul() : 0;
    if (ModulNo == static_cast<std::int32_t>(Module::DisTic))
        ModulNo = static_cast<std::int32_t>(Module::Fatura);
    const std::uint8_t language = session ? session->Vorelk_Dil() : 0;
    QString buffer;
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
    if (const auto& global = CurrentBridgeGlobal()) {
        Buffer = Cut(global->GetMessageText(No, ModulNo));
        return 0;
    }
    return AciklamaMesajGetir(ModulNo, Dil, No, Buffer);
}

std::int32_t AciklamaMesajGetir(std::int32_t ModulNo, std::uint8_t Dil, std::int32_t No, QString& Buffer)
{
    IMessageLibrary* const library = messageLibrary.load();
    if (!library)
        return 0;
    const std::lock_guard guard(messageLibraryLock);
    const TVorelkModul modul = ModulNoToVorelkModul(static_cast<std::int16_t>(ModulNo));
    Buffer = Cut(library->GetMessage(static_cast<int>(modul), Dil, No));
    return 0;
}

int ShowVorelkMesaj(const QString& Text, int Kind, const QString& HelpFile)
{
    IUserDialogs* const dialogs = userDialogs.load();
    if (!dialogs)
        return NoMessageBox;
    QString helpFile = HelpFile;
    if (Kind != MessageKind::WithHelpFile) {
        const std::lock_guard guard(helpFileLock);
        helpFile = applicationHelpFile;
    }
    return dialogs->ShowMessage(helpFile, Text, Kind);
}

QString ResolveMsgCaption(const QString& Text, bool StripAmp)
{
    if (!Text.contains(QLatin1Char('#')))
        return Text;
    bool ok = false;
    const int number = Text.mid(1).toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text.mid(1)));
    QString result = AktifMesajGetir(number);
    if (StripAmp)
        result.remove(QLatin1Char('&'));
    return result;
}

} // namespace core

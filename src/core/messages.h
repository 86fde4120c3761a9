// Numbered messages in the session language, the family's message box and the user-facing warning exception.
#pragma once

#include "core/modules.h"
#include "platform/exceptions.h"

#include <QString>
#include <cstdint>

namespace core {

// A text meant for the user; it keeps its class when it comes back out of a helper library.
class EVorelkWarning : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EVorelkWarning"); }
};

[[noreturn]] void RaiseWarning(const QString& Msg);

// The longest message text; longer texts are cut.
constexpr int MaxMessageLength = 255;

// Message box kinds.
namespace MessageKind {
constexpr int Question = 1; // also 4 and 8: the caller tests the answer for Yes
constexpr int Error = 2;
constexpr int Question4 = 4;
constexpr int Question8 = 8;
constexpr int Warning = 32;
constexpr int Information = 64;
constexpr int WithHelpFile = 100;
} // namespace MessageKind
// The answer that means yes.
constexpr int AnswerYes = 6;
// What ShowVorelkMesaj gives when nothing can show a box.
constexpr int NoMessageBox = -1;

// The application's help file, passed with every box that names none.
void SetApplicationHelpFile(const QString& helpFile);

// The language of the texts while no session is bound, as before a login: the language the user asked for.
void SetLanguageWithoutSession(std::uint8_t language);

// The text of message No of module ModulNo (-1: the running module; a negative No: a common message).
QString MesajGetir(std::int32_t No, std::int32_t ModulNo);
void MesajGetir(std::int32_t No, std::int32_t ModulNo, QString& Text);
QString MesajGetir(Message message);
// A message of the running module, or for a negative number a common message.
QString AktifMesajGetir(std::int32_t No);
// The source step: the automation global when the thread has one (result 0), else the message library.
std::int32_t HamMesajGetir(std::int32_t ModulNo, std::uint8_t Dil, std::int32_t No, QString& Buffer);
std::int32_t AciklamaMesajGetir(std::int32_t ModulNo, std::uint8_t Dil, std::int32_t No, QString& Buffer);

// Shows a message box; the button pressed, NoMessageBox when none can be shown. Only kind 100 passes HelpFile.
int ShowVorelkMesaj(const QString& Text, int Kind, const QString& HelpFile = QString());

// Turns a caption "#N" into the running module's message N; other captions stay as they are.
QString ResolveMsgCaption(const QString& Text, bool StripAmp);

} // namespace core

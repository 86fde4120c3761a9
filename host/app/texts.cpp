/*
 * Chooses between Turkish and English, from the login options or from the current session, and
 * fetches catalogue messages in the chosen language.
 */
#include "app/texts.h"

#include "app/command_line.h"

#include "core/session.h"
#include "core/session_binding.h"

namespace app {

namespace {

constexpr std::uint8_t EnglishLanguage = 1;

} // namespace

QString Texts::operator()(core::Message message) const
{
    QString text;
    core::HamMesajGetir(static_cast<std::int32_t>(message.module), english ? EnglishLanguage : 0, message.number, text);
    return text;
}

Texts TextsOf(const LoginOptions& options)
{
    return {options.language == QLatin1String("en")};
}

Texts SessionTexts()
{
    // Without a current session, or with any language code other than 1, the texts are Turkish.
    const core::TBasisClass* session = core::CurrentSession();
    return {session && session->Vorelk_Dil() == EnglishLanguage};
}

} // namespace app

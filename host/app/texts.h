// The command's own words in the language of the login: Turkish unless --language en, as the programs' texts.
#pragma once

#include "core/messages.h"

#include <QString>

namespace app {

struct LoginOptions;

struct Texts {
    bool english = false;
    QString operator()(const char* turkish, const char* english_) const
    {
        return QString::fromUtf8(english ? english_ : turkish);
    }
    // A text of the message catalogue in this language, also before a session exists.
    QString operator()(core::Message message) const;
};

Texts TextsOf(const LoginOptions& options);
// The language of the session logged in on this thread.
Texts SessionTexts();

} // namespace app

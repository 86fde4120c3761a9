#include "family/sms_library.h"

#include "core/family_entries.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "messaging/sms_bridge.h"
#include "platform/library.h"

namespace family {

namespace {

// Stores and sends the text to each number; true only when the service accepted every message.
bool SendSms(const QString& numbers, const QString& text, const QString& documentNo, const QString& customerCode,
             const QString& receiverName, std::uint8_t kind)
{
    const core::TBasisClass* session = core::CurrentSession();
    messaging::SMSKopru bridge(session ? session->Vorelk_Modul() : -1, session ? session->Vorelk_Program() : -1,
                               documentNo, false);
    bridge.yeniMesajOturumu(platform::TDateTime(), platform::TDateTime());
    int order = 0;
    for (const QString& number : numbers.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (number.trimmed().isEmpty())
            continue;
        bridge.MesajEkle(text, number.trimmed(), ++order, customerCode, receiverName,
                         QChar(static_cast<char16_t>(u'0' + kind % 10)));
    }
    if (order == 0)
        return false;
    try {
        bridge.MesajlariGonder(false, true, false);
    } catch (const messaging::ESMSRefused&) {
        // Each refusal is logged in SMSLOG; the library's answer is only whether all went out.
        return false;
    }
    return true;
}

} // namespace

void RegisterSmsLibrary()
{
    platform::Library library(core::VrnSMSLibrary);
    library.Add(core::SendSMSEntry,
                [](core::DataGlobalRef, const QString& numbers, const QString& text, const QString& documentNo,
                   const QString& customerCode, const QString& receiverName,
                   std::uint8_t kind) { return SendSms(numbers, text, documentNo, customerCode, receiverName, kind); });
    library.Add(core::VorelkDLLCanUnLoadEntry, [] { return true; });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family

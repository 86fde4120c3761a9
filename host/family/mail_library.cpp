/*
 * Sends one mail at a time through libcurl and keeps its outcome in a process-wide list until it
 * is shown. The send entry reads the settings, builds the message, calls SendOverSmtp, stores the
 * outcome with Keep and, when asked, writes a log row through the current session. The show entry
 * empties the list and puts it in a message box. SendOverSmtp reports MIME, libcurl and server
 * failures through the outcome's answer. The shared list is reached under OutcomesLock.
 */
#include "family/mail_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "platform/date_time.h"
#include "platform/library.h"

#include <curl/curl.h>

#include <QDateTime>
#include <mutex>

namespace family {

namespace {

constexpr core::Message MailNotSetUp{core::Module::Vorelk, 9710};
constexpr core::Message MailOutcomesTitle{core::Module::Vorelk, 9711};
constexpr core::Message MailSentLine{core::Module::Vorelk, 9712};
constexpr core::Message MailNotSentLine{core::Module::Vorelk, 9713};
constexpr core::Message NoMailSent{core::Module::Vorelk, 9714};

std::mutex& OutcomesLock()
{
    static std::mutex lock;
    return lock;
}

// Callers hold OutcomesLock while they use the reference.
std::vector<MailOutcome>& Outcomes()
{
    static std::vector<MailOutcome> outcomes;
    return outcomes;
}

void Keep(const MailOutcome& outcome)
{
    const std::lock_guard guard(OutcomesLock());
    Outcomes().push_back(outcome);
}

// libcurl's global set-up has to be finished before the first handle is made; call_once also makes
// a second sending thread wait for it.
void InitialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The read position in a message that the struct does not own; the bytes must outlive the
// transfer.
struct Upload {
    const QByteArray* bytes;
    qsizetype at = 0;
};

// Gives libcurl the next piece. Returning 0 ends the upload: 100000 bytes read with room for 65536
// go out as 65536, then 34464, then 0.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(upload->bytes->size() - upload->at);
    const size_t given = std::min(room, left);
    std::memcpy(buffer, upload->bytes->constData() + upload->at, given);
    upload->at += static_cast<qsizetype>(given);
    return given;
}

// Only what the server says is kept: what the client says holds the AUTH exchange, which carries the password.
int KeepServerAnswer(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Each non-empty line overwrites the one before, so the last one heard remains.
    if (type == CURLINFO_HEADER_IN) {
        const QString line = QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed();
        if (!line.isEmpty())
            *static_cast<QString*>(user) = line;
    }
    return 0;
}

QByteArray Bracketed(const QString& address)
{
    return "<" + address.trimmed().toUtf8() + ">";
}

} // namespace

MailOutcome SendOverSmtp(const messaging::MailSettings& settings, const messaging::MailMessage& message)
{
    MailOutcome outcome;
    outcome.recipients = message.recipients.join(QLatin1Char(';'));
    outcome.subject = message.subject;
    QByteArray mime;
    // A message that cannot be written as MIME ends here as an unsent outcome, before a connection
    // is opened.
    try {
        mime = messaging::WriteMime(message, QDateTime::currentDateTime());
    } catch (const platform::Exception& e) {
        outcome.answer = e.Message();
        return outcome;
    }
    InitialiseCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.answer = QStringLiteral("libcurl");
        return outcome;
    }
    // smtps encrypts from the start of the connection; the other modes begin as plain smtp and
    // differ in CURLOPT_USE_SSL below.
    const bool tls = settings.security == messaging::MailSecurity::Tls;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(tls ? QStringLiteral("smtps") : QStringLiteral("smtp"), settings.server.trimmed())
                               .arg(settings.EffectivePort())
                               .toUtf8();
    const QByteArray from = Bracketed(message.senderAddress);
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray caFile = settings.caFile.toUtf8();
    curl_slist* recipients = nullptr;
    // The envelope has to name the copies as well, since the server delivers by it and not by the
    // headers in the message. libcurl does not copy the list, so it is freed only after the
    // transfer.
    for (const QString& address : message.recipients + message.copies)
        recipients = curl_slist_append(recipients, Bracketed(address).constData());
    Upload upload{&mime};
    QString serverAnswer;
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // CURLUSESSL_ALL makes a plain smtp connection upgrade by STARTTLS before the login or fail;
    // it does not fall back to clear text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     settings.security == messaging::MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL);
    // Both the certificate chain and the host name in it have to check out; a server with its own
    // authority needs caFile.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
    // libcurl reads 0 as no limit, so at least one second is set; the limit covers the whole
    // transfer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, settings.timeout)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, KeepServerAnswer);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &serverAnswer);
    // The debug callback is called only in verbose mode; without this line serverAnswer would stay
    // empty.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    outcome.sent = result == CURLE_OK;
    if (outcome.sent)
        outcome.answer = serverAnswer;
    else {
        const QString reason = QString::fromUtf8(*error ? error : curl_easy_strerror(result));
        // After a TLS failure the last server line is from before the failure and would mislead,
        // so the reason stands alone. Otherwise both are given, as in "550 No such user (reason)".
        outcome.answer = serverAnswer.isEmpty() || result == CURLE_PEER_FAILED_VERIFICATION ||
                                 result == CURLE_SSL_CONNECT_ERROR || result == CURLE_USE_SSL_FAILED
                             ? reason
                             : serverAnswer + QStringLiteral(" (") + reason + QLatin1Char(')');
    }
    // A password never leaves in an answer, whatever a server echoes.
    if (!settings.password.isEmpty())
        outcome.answer.replace(settings.password, QStringLiteral("***"));
    return outcome;
}

std::vector<MailOutcome> MailOutcomes()
{
    const std::lock_guard guard(OutcomesLock());
    return Outcomes();
}

QString MailOutcomeText(const std::vector<MailOutcome>& outcomes)
{
    if (outcomes.empty())
        return core::MesajGetir(NoMailSent);
    QStringList lines{core::MesajGetir(MailOutcomesTitle)};
    // The three texts are filled in by one arg call, so a %2 inside a subject is not taken for a
    // place marker.
    for (const MailOutcome& outcome : outcomes)
        lines << (outcome.sent ? core::MesajGetir(MailSentLine) : core::MesajGetir(MailNotSentLine))
                     .arg(outcome.recipients, outcome.subject, outcome.answer);
    return lines.join(QLatin1Char('\n'));
}

namespace {

void WriteLog(const messaging::MailMessage& message, const MailOutcome& outcome)
{
    // Without a session there is no log row; the outcome is still in the list.
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return;
    const QString today = core::Trnk(core::DBDateStr(platform::TDateTime::Today()));
    data::TXQuery query;
    query.Execute(core::Sql(
        "INSERT INTO TBLEPOSTALOG (SUBE_KODU, TARIH, KAYITYAPANKUL, KIMDEN, KIME, KOPYA, KONU, MESAJ, DOSYALAR, "
        "MODNO, PRGNO, GONDERIMDURUM, HATA, KAYITTARIHI) VALUES ({scope}, {today}, {user}, {from}, {to}, {cc}, "
        "{subject}, {message}, {files}, {module}, {program}, {state}, {answer}, {today})",
        {{"scope", session->GetValue().isEmpty() ? QStringLiteral("0") : session->GetValue()},
         {"today", today},
         {"user", core::Trnk(session->Vorelk_User_Name())},
         {"from", core::Trnk(message.senderAddress)},
         {"to", core::Trnk(message.recipients.join(QLatin1Char(';')))},
         {"cc", core::Trnk(message.copies.join(QLatin1Char(';')))},
         {"subject", core::Trnk(message.subject)},
         {"message", core::Trnk(message.body)},
         {"files", core::Trnk(message.files.join(QLatin1Char(';')))},
         {"module", core::Trnk(QString::number(session->Vorelk_Modul()))},
         {"program", core::Trnk(QString::number(session->Vorelk_Program()))},
         {"state", core::Trnk(outcome.sent ? QStringLiteral("1") : QStringLiteral("0"))},
         {"answer", core::Trnk(outcome.answer)}}));
}

} // namespace

void RegisterMailLibrary()
{
    platform::Library library(core::EPostaLibrary);
    library.Add(core::EPostaGonderEntry,
                [](core::DataGlobalRef, bool htmlSupport, bool writeToLog, std::int32_t, const QString& text,
                   const QString& files, const QString& subject, const QString& copies, const QString& recipients,
                   const QString& senderName, const QString& senderAddress) {
                    const messaging::MailSettings settings = messaging::ReadMailSettings();
                    messaging::MailMessage message;
                    message.senderName = senderName;
                    message.senderAddress = senderAddress;
                    message.recipients = messaging::SplitAddresses(recipients);
                    message.copies = messaging::SplitAddresses(copies);
                    message.subject = subject;
                    message.body = text;
                    message.html = htmlSupport;
                    // Empty parts are dropped, so "a.pdf;;b.pdf" gives two files and an empty text
                    // none.
                    message.files = files.split(QLatin1Char(';'), Qt::SkipEmptyParts);
                    MailOutcome outcome;
                    outcome.recipients = recipients;
                    outcome.subject = subject;
                    if (!settings.Configured()) {
                        outcome.answer = core::MesajGetir(MailNotSetUp);
                        // Kept before logging, so the show entry lists this attempt too, even if
                        // the log statement raises.
                        Keep(outcome);
                        if (writeToLog)
                            WriteLog(message, outcome);
                        core::ShowVorelkMesaj(outcome.answer, core::MessageKind::Warning);
                        return false;
                    }
                    // Replaces the prepared outcome. A failed send shows no box here; its answer
                    // waits for the show entry.
                    outcome = SendOverSmtp(settings, message);
                    Keep(outcome);
                    if (writeToLog)
                        WriteLog(message, outcome);
                    return outcome.sent;
                });
    library.Add(core::EPostaSonucGosterEntry, [] {
        std::vector<MailOutcome> outcomes;
        {
            const std::lock_guard guard(OutcomesLock());
            // The swap empties the list, so a second call straight after reports that no mail was
            // sent. The box opens after the lock is released; otherwise a send on another thread
            // would block in Keep until the user closes it.
            outcomes.swap(Outcomes());
        }
        core::ShowVorelkMesaj(MailOutcomeText(outcomes), core::MessageKind::Information);
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family

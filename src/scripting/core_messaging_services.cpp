// The e-mail and SMS objects of the core script library: the only ones that keep state between calls.
#include "scripting/core_services.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "messaging/eposta.h"
#include "messaging/sms_bridge.h"
#include "scripting/core_service_base.h"
#include "scripting/live_wrappers.h"

namespace scripting {

namespace {

using core::IPSBlock;
using platform::TDateTime;

const QString CoreEMailGuid = QStringLiteral("{09930EC3-B2C7-4593-9EE4-0D037DE8F89D}");
const QString CoreSMSGuid = QStringLiteral("{30914B6E-0F5A-4014-9578-1DB374461AE1}");

// The sender of a script's mail: the session's user.
constexpr std::int32_t SessionUser = -1;
// What a failed sending says before its cause.
const QString SendingFailedHeader = QStringLiteral("Mesaj gönderimi başarısız.\r\n");
// A script names no kind of receiver for its messages.
constexpr QChar NoReceiverKind = QLatin1Char(' ');

class VorelkCoreEMail : public CoreServiceObject {
public:
    explicit VorelkCoreEMail(std::shared_ptr<core::IStackGlobal> BSG) : CoreServiceObject(std::move(BSG), CoreEMailGuid)
    {
    }
    ~VorelkCoreEMail() override
    {
        try {
            TopluEpostaIcinOturumKapat();
        } catch (...) {
            // A bulk session that cannot be closed any more leaves nothing for the script to do.
        }
    }
    VorelkCoreEMail(const VorelkCoreEMail&) = delete;
    VorelkCoreEMail& operator=(const VorelkCoreEMail&) = delete;

    void TopluEpostaIcinOturumAc()
    {
        const IPSBlock block(Context());
        if (FSessionOpened)
            return;
        messaging::EPostaOturumAc();
        FSessionOpened = true;
    }
    void TopluEpostaIcinOturumKapat()
    {
        const IPSBlock block(Context());
        if (!FSessionOpened)
            return;
        FSessionOpened = false;
        messaging::EPostaOturumKapat();
    }
    // True when the mail server accepted the message.
    bool EPostaGonder(const QString& Kime, const QString& Bilgi, const QString& Konu, const QString& Dosyalar,
                      const QString& Mesaj)
    {
        const IPSBlock block(Context());
        return messaging::EPostaGonderDLL(Kime, Bilgi, Konu, Dosyalar, Mesaj, true, true, SessionUser);
    }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreEMail;
        static const platform::Members<T> members{
            "VorelkCoreEMail",
            {platform::Method("TopluEpostaIcinOturumAc", &T::TopluEpostaIcinOturumAc),
             platform::Method("TopluEpostaIcinOturumKapat", &T::TopluEpostaIcinOturumKapat),
             platform::Method("EPostaGonder", &T::EPostaGonder)}};
        return members;
    }

private:
    bool FSessionOpened = false;
};

class VorelkCoreSMS : public CoreServiceObject {
public:
    VorelkCoreSMS(std::shared_ptr<core::IStackGlobal> BSG, const QString& Reference, TDateTime BeginDate,
                  TDateTime EndDate, bool InTransaction)
        : CoreServiceObject(std::move(BSG), CoreSMSGuid), FReference(Reference), FBeginDate(BeginDate),
          FEndDate(EndDate), fInTransaction(InTransaction)
    {
        const IPSBlock block(Context());
        FSMSBridge = NewBridge();
    }
    ~VorelkCoreSMS() override
    {
        try {
            const IPSBlock block(Context());
            FSMSBridge.reset();
        } catch (...) {
            // The bridge goes with the object whatever its context can still do.
        }
    }
    VorelkCoreSMS(const VorelkCoreSMS&) = delete;
    VorelkCoreSMS& operator=(const VorelkCoreSMS&) = delete;

    void MesajEkle(const QString& Content, const QString& Dest, const QString& Kod, const QString& Ilgili)
    {
        const IPSBlock block(Context());
        FSMSBridge->MesajEkle(Content, Dest, FCounter, Kod, Ilgili, NoReceiverKind);
        ++FCounter;
    }
    void TekMesajGonder(const QString& Reference, TDateTime BeginDate, TDateTime EndDate, const QString& Content,
                        const QString& Dest, const QString& Kod, const QString& Ilgili)
    {
        VorelkCoreSMS single(Context(), Reference, BeginDate, EndDate, fInTransaction);
        single.MesajEkle(Content, Dest, Kod, Ilgili);
        single.MesajlariGonder();
    }
    // Stores and sends what was added since the last sending. The bridge keeps every message of its session, so
    // after a sending the object starts a new session: a message goes out once, however often the script sends,
    // also when the service refused some of them.
    void MesajlariGonder()
    {
        const IPSBlock block(Context());
        try {
            FSMSBridge->MesajlariGonder(fInTransaction, true, false);
        } catch (const messaging::ESMSRefused& refused) {
            NewSession();
            throw platform::Exception(SendingFailedHeader + refused.Message());
        } catch (const platform::Exception& error) {
            throw platform::Exception(SendingFailedHeader + error.Message());
        }
        NewSession();
    }
    // Empty when the messages went out, else why not.
    QString MesajlariGonderSonuc()
    {
        try {
            MesajlariGonder();
            return {};
        } catch (const platform::Exception& error) {
            return error.Message();
        }
    }
    QString TekMesajGonderSonuc(const QString& Reference, TDateTime BeginDate, TDateTime EndDate,
                                const QString& Content, const QString& Dest, const QString& Kod, const QString& Ilgili)
    {
        try {
            TekMesajGonder(Reference, BeginDate, EndDate, Content, Dest, Kod, Ilgili);
            return {};
        } catch (const platform::Exception& error) {
            return error.Message();
        }
    }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreSMS;
        static const platform::Members<T> members{"VorelkCoreSMS",
                                                  {platform::Method("MesajEkle", &T::MesajEkle),
                                                   platform::Method("TekMesajGonder", &T::TekMesajGonder),
                                                   platform::Method("MesajlariGonder", &T::MesajlariGonder),
                                                   platform::Method("MesajlariGonderSonuc", &T::MesajlariGonderSonuc),
                                                   platform::Method("TekMesajGonderSonuc", &T::TekMesajGonderSonuc)}};
        return members;
    }

private:
    void NewSession()
    {
        FCounter = 1;
        FSMSBridge = NewBridge();
    }
    // A bridge of the session's current module and program with a message session for the object's period; run
    // inside the context.
    std::unique_ptr<messaging::SMSKopru> NewBridge() const
    {
        const core::TBasisClass* session = core::CurrentSession();
        auto bridge = std::make_unique<messaging::SMSKopru>(
            session ? session->Vorelk_Modul() : -1, session ? session->Vorelk_Program() : -1, FReference, false);
        bridge->yeniMesajOturumu(FBeginDate, FEndDate);
        return bridge;
    }

    std::unique_ptr<messaging::SMSKopru> FSMSBridge;
    QString FReference;
    TDateTime FBeginDate;
    TDateTime FEndDate;
    std::int32_t FCounter = 1;
    bool fInTransaction = false;
};

[[maybe_unused]] const bool interfacesRegistered = [] {
    RegisterVrnInterface<VorelkCoreEMail>(QStringLiteral("ICoreEMail"), CoreEMailGuid, &VorelkCoreEMail::Members);
    RegisterVrnInterface<VorelkCoreSMS>(QStringLiteral("ICoreSMS"), CoreSMSGuid, &VorelkCoreSMS::Members);
    return true;
}();

} // namespace

std::shared_ptr<platform::DispatchObject> NewCoreEMail(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCoreEMail>(std::move(BSG));
}

std::shared_ptr<platform::DispatchObject> NewCoreSMS(std::shared_ptr<core::IStackGlobal> BSG, const QString& Reference,
                                                     TDateTime BeginDate, TDateTime EndDate, bool InTransaction)
{
    return std::make_shared<VorelkCoreSMS>(std::move(BSG), Reference, BeginDate, EndDate, InTransaction);
}

} // namespace scripting

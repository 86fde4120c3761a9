/*
 * Connects the forms' program lookups to entries of helper libraries that an installation may
 * lack. InstallProgramFormLookups registers one FamilyLookups object, which the forms then reach
 * through its virtual methods. The operation kind and the print list probe for their entry before
 * calling it, while the integration date goes by the result of the call; a missing entry ends in a
 * message naming the command. CurrencyGuide does not probe, so OffersCurrencyGuide is there to be
 * asked first.
 */
#include "shell/program_form_lookups.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "forms/vrn_form.h"
#include "platform/text_format.h"

namespace shell {

namespace {

constexpr core::Message NotAvailableHere{core::Module::Vorelk, 9706};
const QString IntegrationDateCommand = QStringLiteral("Entegrasyon Tarihi");
const QString PrintListCommand = QStringLiteral("Basım Listesi");

// Whether a slot's library has the entry; a library that is not there has none.
template <typename Signature>
bool Offers(std::uint8_t slot, const QString& path, const platform::Entry<Signature>& entry)
{
    // Only EVorelkWarning is taken as a missing library; any other exception passes through to the
    // caller.
    try {
        return core::HelperDLLProc(slot, path, entry) != nullptr;
    } catch (const core::EVorelkWarning&) {
        return false;
    }
}

// A command whose library this installation lacks says so instead of doing nothing.
void SayNotAvailable(const QString& command)
{
    core::ShowVorelkMesaj(platform::Format(core::MesajGetir(NotAvailableHere), {command}),
                          core::MessageKind::Information);
}

class FamilyLookups : public forms::ProgramFormLookups {
public:
    bool OffersCommonOperationKind() const override
    {
        return Offers(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::RCallEntry);
    }
    void CommonOperationKind() override
    {
        if (!OffersCommonOperationKind())
            return SayNotAvailable(QStringLiteral("Ortak İşlem Tipi"));
        core::EntegRefKodSec();
    }
    void IntegrationDate() override
    {
        if (!core::CallEntegreTarihi())
            SayNotAvailable(IntegrationDateCommand);
    }
    bool OffersCurrencyGuide() const override
    {
        return Offers(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::ShowDovizRehberEntry);
    }
    QString CurrencyGuide() override
    {
        core::ShowDoviz_Rehber();
        return core::RehberSonucu();
    }
    void PrintList(const QString& kind, const QString& key) override
    {
        if (!Offers(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::BasimListesiGosterEntry))
            return SayNotAvailable(PrintListCommand);
        // toInt gives 0 for a kind that is not a number.
        core::ShowBasimListesi(kind.toInt(), key);
    }
};

} // namespace

void InstallProgramFormLookups()
{
    // Once: a caller that put its own lookups in their place afterwards keeps them.
    static const bool installed = [] {
        // Static because the forms are handed only its address, which has to stay valid after this
        // function returns.
        static FamilyLookups lookups;
        forms::SetProgramFormLookups(&lookups);
        return true;
    }();
    (void)installed;
}

} // namespace shell

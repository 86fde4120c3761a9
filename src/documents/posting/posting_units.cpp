/*
 * Runs the reduced-VAT entry of an invoice in a helper library loaded for that one call, and
 * answers from the CONFIGPARAMS table whether configuration applies to a document kind. The two
 * free functions share no state. The TGnlFat member at the end only forwards to the free function
 * of the same name, so both routes behave alike.
 */
#include "documents/posting/posting_units.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "data/query.h"
#include "erp/data_shortcuts.h"
#include "forms/desktop_host.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message IndKdvEntryMissing{Module::Dekont, 1361};
constexpr Message IndKdvLibraryNotLoaded{Module::Dekont, 1362};
// The cursor codes of the screen: the hourglass and the default.
constexpr int HourglassCursor = -11;
constexpr int DefaultCursor = 0;
// What the operating system reports for a library file that is not there.
constexpr int ModuleNotFound = 126;

// The hourglass for as long as it lives.
struct Hourglass {
    Hourglass() { forms::SetScreenCursor(HourglassCursor); }
    ~Hourglass() { forms::SetScreenCursor(DefaultCursor); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

bool IndKDVFatGirisCagir(const QString& FatNo, std::uint16_t FKod, const QString& CariKod, void* Data)
{
    // Declared first and so destroyed last: the cursor goes back to the default on every return,
    // after the library has been released.
    const Hourglass hourglass;
    const core::TBasisClass* session = core::CurrentSession();
    // Nothing is put between folder and file name, so Prog_Dir() has to end with its separator.
    // Without a session the bare library name is passed on.
    const QString path = (session ? session->Prog_Dir() : QString()) + core::IndKDVLibrary;
    const core::LibraryHandle library = core::LoadDLL(path);
    if (!library) {
        core::ShowVorelkMesaj(path + QLatin1Char(' ') + core::MesajGetir(IndKdvLibraryNotLoaded) +
                                  QStringLiteral("\r\nHata Kodu ") + QString::number(ModuleNotFound),
                              core::MessageKind::Error);
        return false;
    }
    // Frees the library on every way out, exceptions included, but only after the return value is
    // computed, so entry stays usable during the call.
    struct Release {
        const core::LibraryHandle& handle;
        ~Release() { core::FreeHelperDLL(handle); }
    } release{library};
    const auto* entry = library->Find(core::IndKDVFatGirisEntry);
    if (!entry) {
        core::ShowVorelkMesaj(core::MesajGetir(IndKdvEntryMissing), core::MessageKind::Error);
        return false;
    }
    return core::CallDLLEntry(library, *entry, core::GetDataGlobal(), FatNo, FKod, CariKod, Data);
}

bool BelgedeKonfigurasyonVarmi(TAltFat Kind)
{
    const core::TProfiledSection profiled(QStringLiteral("Vorelk.Uretim.BelgedeKonfigurasyonVarmi"));
    // Tested before the query, so an earlier version never reaches the column lookup, which raises
    // when the column is absent.
    if (!core::OnayliSurum5010Mi())
        return false;
    const char* column = nullptr;
    switch (Kind) {
    case TAltFat::afSSip: column = "SIPARIS_KONFIG"; break;
    case TAltFat::afSatTalep: column = "TALEP_KONFIG"; break;
    case TAltFat::afSatTeklif: column = "TEKLIF_KONFIG"; break;
    default: return false;
    }
    data::TXQuery* q =
        erp::GetCachedSQLQuery(QStringLiteral("CONFIGPARAMS"), QStringLiteral("SELECT * FROM CONFIGPARAMS"), false);
    if (!q)
        return false;
    // A missing column raises, as the data layer does for any unknown field.
    const data::TXField& field = q->FieldByName(QLatin1String(column));
    // An empty table reads as an empty string and so gives false.
    const QString value = q->Eof() ? QString() : field.AsString().trimmed();
    // Case counts: " E" and "Evet" give true, "e" and "H" false.
    return value.startsWith(u'E');
}

} // namespace documents

namespace documents {

bool TGnlFat::IndKDVFatGirisCagir(const QString& FatNo, std::uint16_t FKod, const QString& CariKod, void* Data) const
{
    // The namespace qualifier is needed: the bare name would find this member and call itself
    // without end.
    return documents::IndKDVFatGirisCagir(FatNo, FKod, CariKod, Data);
}

} // namespace documents

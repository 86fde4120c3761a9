/*
 * Runs the customer movement procedure and passes movement keys to the special-account closing
 * library. For an insert, the call's query is switched to fetch the new key just for the length of
 * the run. The closing goes through a series of checks, each ending in false, before the library's
 * entry is called; the library is released on every way out once it has loaded.
 */
#include "ledger/customer_movement_call.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "data/stored_procedure.h"
#include "erp/erp_session.h"
#include "platform/string_list.h"
#include "platform/ui/wait_cursor.h"

namespace ledger {

using core::Message;
using core::Module;

namespace {

constexpr Message NoMovementsToClose{Module::Dekont, 1360};
constexpr Message ClosingEntryMissing{Module::Dekont, 1361};
constexpr Message ClosingLibraryNotLoaded{Module::Dekont, 1362};
// What the operating system reports for a library file that is not there.
constexpr int ModuleNotFound = 126;

// The id-fetch switches of the call's query, put back however the call ends: the query is shared.
struct LastRecordIdFetch {
    explicit LastRecordIdFetch(data::TXQuery& query) : query_(query)
    {
        query_.GetLastRecordId = true;
        query_.SequenceName = QStringLiteral("CAHAR_SEQ");
    }
    // Sets fixed off values instead of restoring earlier ones, so a later statement on the same
    // query does not fetch an id from CAHAR_SEQ.
    ~LastRecordIdFetch()
    {
        query_.GetLastRecordId = false;
        query_.SequenceName.clear();
    }
    // A copy would switch the fetch off when it is destroyed, while the original still needs it.
    LastRecordIdFetch(const LastRecordIdFetch&) = delete;
    LastRecordIdFetch& operator=(const LastRecordIdFetch&) = delete;

private:
    data::TXQuery& query_;
};

// Without a session the program check alone decides.
bool SpecialAccountsOff()
{
    const auto* session = erp::CurrentGV();
    return (session && session->OzHesGostermesin()) || core::IsPrgId3();
}

} // namespace

int RunCaharDBOp(data::TZQKCall& call)
{
    // The operation argument must be set before this is called; case does not matter, "$i" counts
    // as an insert.
    const bool insert = call.Params(CaharOperationArgument).toUpper() == QLatin1String("$I");
    if (!insert) {
        call.Run();
        return -1;
    }
    // Must be in place before Run. The returned key is read before the destructor resets the
    // query.
    const LastRecordIdFetch fetch(call.XQuery());
    call.Run();
    return call.XQuery().LastRecordId;
}

bool RunOzelHesapKapatma(const QString& customerCode, bool direction, std::int32_t kind,
                         const platform::TStringList* movements)
{
    if (SpecialAccountsOff())
        return false;
    // An empty list is refused with a message, whereas a null pointer goes on and reaches the
    // library as null.
    if (movements && movements->Count() == 0) {
        core::ShowVorelkMesaj(core::MesajGetir(NoMovementsToClose), core::MessageKind::Error);
        return false;
    }
    const platform::ui::WaitCursor hourglass;
    const auto* session = core::CurrentSession();
    // Without a session the path is the bare library name.
    const QString path = (session ? session->Prog_Dir() : QString()) + core::OzelHesLibrary;
    const core::LibraryHandle library = core::LoadDLL(path);
    if (!library) {
        core::ShowVorelkMesaj(path + QLatin1Char(' ') + core::MesajGetir(ClosingLibraryNotLoaded) +
                                  QStringLiteral("\nHata Kodu ") + QString::number(ModuleNotFound),
                              core::MessageKind::Error);
        return false;
    }
    // The library is handed back whatever its entry does.
    struct Release {
        // Refers to the handle declared before it; locals are destroyed in reverse order, so the
        // handle still exists when it is freed. This covers the missing entry, the normal return
        // and an exception from the call.
        const core::LibraryHandle& handle;
        ~Release() { core::FreeHelperDLL(handle); }
    } release{library};
    const auto* entry = library->Find(core::OzelHesapKapatmaExEntry);
    if (!entry) {
        core::ShowVorelkMesaj(core::MesajGetir(ClosingEntryMissing), core::MessageKind::Error);
        return false;
    }
    return core::CallDLLEntry(library, *entry, core::GetDataGlobal(), customerCode, direction, kind, movements);
}

} // namespace ledger

/*
 * Finds the decimal counts for a user, module and program with one ranked query and offers them
 * through two library entries. Both entries call UserDecimalCounts and keep the half they need:
 * one hands back the counts, the other the display type.
 */
#include "family/lookup_library.h"

#include "data/query.h"
#include "data/session_link.h"

namespace family {

namespace {

// The columns of the counts in the order of the kinds after "none", then the display type.
constexpr const char* CountColumns = "MIKTAR, ORAN, TUTAR, DOVTUTAR, FIRMADOVTUTAR, FIYAT, KUR, DOVFIYAT";

} // namespace

bool UserDecimalCounts(std::int32_t user, std::int32_t module, std::int32_t program, core::TQJDVal& counts,
                       std::int32_t& display)
{
    if (!data::Session())
        return false;
    data::TXQuery query;
    // A -1 in a column makes the row apply to everyone, so the descending order puts a row naming
    // the user first; module and program decide only between equals. For user 7, a row (7, -1, -1)
    // wins over (-1, 3, 12).
    query.SetSQL(
        QStringLiteral(
            "SELECT %4, ONDALIKTIPI FROM TBLKULLANONDALIK WHERE KULLANICI_NO IN (-1, %1) AND MODUL_NO IN (-1, %2) "
            "AND PROGRAM_NO IN (-1, %3) ORDER BY KULLANICI_NO DESC, MODUL_NO DESC, PROGRAM_NO DESC")
            .arg(user)
            .arg(module)
            .arg(program)
            .arg(QLatin1String(CountColumns)));
    query.Open();
    if (query.Eof())
        return false;
    // Kind 0 has no column; kind 1 reads column 0, so CountColumns must keep the order of the
    // kinds.
    counts[0] = 0;
    for (int kind = 1; kind < static_cast<int>(counts.size()); ++kind)
        counts[kind] = static_cast<std::int16_t>(query.Fields(kind - 1).AsInteger());
    display = static_cast<std::int32_t>(query.FieldByName(QStringLiteral("ONDALIKTIPI")).AsInteger());
    return true;
}

void RegisterLookupLibrary()
{
    // The lookup list adds its entries to the same library; whichever comes first, both stay.
    const auto existing = platform::FindLibrary(core::ZubraDBLibrary);
    platform::Library library = existing ? *existing : platform::Library(core::ZubraDBLibrary);
    library.Add(core::GetQJDValEntry, [](core::DataGlobalRef, std::int32_t user, std::int32_t module,
                                         std::int32_t program, core::TQJDVal& values) {
        std::int32_t display = 0;
        return UserDecimalCounts(user, module, program, values, display);
    });
    library.Add(core::GetQJDOndalikTipiEntry,
                [](core::DataGlobalRef, std::int32_t user, std::int32_t module, std::int32_t program) {
                    core::TQJDVal values{};
                    std::int32_t display = 0;
                    // Without a session or a matching row the answer is 0.
                    return UserDecimalCounts(user, module, program, values, display) ? display : 0;
                });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family

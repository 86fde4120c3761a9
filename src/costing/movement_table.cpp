/*
 * Chooses the movement table by product version and remembers for the whole process whether
 * STHAREKMALIYET can be queried. The first check settles the answer under a lock, and later ones
 * reuse it until it is reset. Choosing a table runs the check even when the plain table is taken.
 */
#include "costing/movement_table.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"

#include <mutex>

namespace costing {

namespace {

constexpr core::Message CostTableMissing{core::Module::Stok, 2561};

enum class TableState { Unknown, Present, Missing };

std::mutex& CheckLock()
{
    static std::mutex lock;
    return lock;
}

TableState state = TableState::Unknown;

} // namespace

QString MovementTableName(int table)
{
    return table == MovementsWithCost ? QStringLiteral("STHAREKMALIYET") : QStringLiteral("STHAR");
}

QChar MovementTableLetter(int table)
{
    return table == MovementsWithCost ? QLatin1Char('E') : QLatin1Char('H');
}

void MaliyetTablosuSec(int& Tablo)
{
    Tablo = core::OnayliSurum5010Mi() ? MovementsWithCost : PlainMovements;
    StharekMaliyetKontrol();
}

void StharekMaliyetKontrol()
{
    TableState known;
    {
        const std::lock_guard guard(CheckLock());
        if (state == TableState::Unknown) {
            data::TXQuery query;
            try {
                // The false condition proves that the table exists without counting its rows; an
                // exception is recorded as missing.
                query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT COUNT(*) FROM STHAREKMALIYET WHERE 1 = 2")));
                state = TableState::Present;
            } catch (...) {
                state = TableState::Missing;
            }
        }
        known = state;
    }
    // Works on the copy made under the lock, so the warning is raised with the lock already
    // released.
    if (known == TableState::Missing)
        core::RaiseWarning(core::MesajGetir(CostTableMissing));
}

void ResetStharekMaliyetKontrol()
{
    const std::lock_guard guard(CheckLock());
    state = TableState::Unknown;
}

} // namespace costing

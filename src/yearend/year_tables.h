// The fixed lists of the new-year copy: the transaction tables it empties, the dated tables it thins out to what
// is still open, the triggers it switches and the design fields that get two decimals after redenomination.
#pragma once

#include "core/session_types.h"

#include <vector>

namespace yearend {

// A table whose records up to the transfer date are deleted. Placeholders in Whr: "*" the date, "#" the year,
// "$" the VAT period (the year and "12"), "?" the new company's table prefix.
struct TTarihliTablolar {
    const char* Name; // without "TBL"
    const char* Whr;
    // The alias Whr uses for the deleted table, or empty.
    const char* TAlias;
    // The numbering column that is reseeded and its Oracle sequence, or empty.
    const char* Col;
    const char* Seq;
    // Keep the numbers as they are; only the Oracle sequence moves past them.
    bool AyniBirak;
};

// A trigger that the copy switches off while it empties the tables.
struct TTrgTablo {
    core::TDataBaseType DbType;
    const char* TblN; // without "TBL"
    const char* TrgN;
};

// The 164 transaction tables (without "TBL"), each once, in the order they are emptied.
const std::vector<const char*>& TransactionTables();
// The 127 dated tables; entry 0 takes part only in the Oracle reseeding.
const std::vector<TTarihliTablolar>& DatedTables();
// The twelve triggers, in the order they are switched.
const std::vector<TTrgTablo>& SwitchedTriggers();
// The design field numbers of money amounts, in ascending order.
const std::vector<int>& TwoDecimalDesignFields();

} // namespace yearend

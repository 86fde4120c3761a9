// What the document engine calls to post a customer movement through the movement procedure and read back the
// new row's key, and to hand the movements of a document to the special-account closing library.
#pragma once

#include <QString>
#include <cstdint>

namespace data {
class TZQKCall;
}
namespace platform {
class TStringList;
}

namespace ledger {

// The argument of the movement procedure that holds the operation; "$I" inserts.
constexpr int CaharOperationArgument = 21;

// Runs a prepared call of ZQK_CAHAR_DBOP; the new row's key after an insert, else -1. A failure of the call
// reaches the caller as it was raised.
int RunCaharDBOp(data::TZQKCall& call);

// Hands the movement keys of Movements (one a line; may be null) of a customer to the special-account
// closing library; its answer, or false when the library is not called.
bool RunOzelHesapKapatma(const QString& customerCode, bool direction, std::int32_t kind,
                         const platform::TStringList* movements);

} // namespace ledger

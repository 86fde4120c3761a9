// The copy of one record field by field from a source query into a target query, and the key text of a row
// that error entries name.
#pragma once

#include "transfer/base/target_company.h"

namespace data {
class TXQuery;
}

namespace transfer {

// " NAME=value" for each key field of Q's current row.
QString MasterAlanDegerleri(const data::TXQuery& Q);

// Copies SourceQ's current record into TargetQ: into a new record (Insert) or the current one, pairing fields by
// position and skipping pairs whose names or values differ and, on MS SQL, the identity columns; posts with
// Kayit. A failure asks the user whether to go on and goes to the error log; No or Cancel stops the run with the
// silent abort.
void FieldCopy(data::TXQuery& SourceQ, data::TXQuery& TargetQ, bool Kayit, bool Insert, const ErrorLog& HataYaz);

} // namespace transfer

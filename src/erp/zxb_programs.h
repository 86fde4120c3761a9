// What the sessions of the product lines share about distributed-integration programs: the program rows of their
// package and company, and the check whether the programs may be used.
#pragma once

namespace core {
class TBasisClass;
class TZXBPrgObj;
} // namespace core

namespace erp {

// Adds the package's programs for the object's company, in program order; withReserve also reads I_YEDEK1.
void LoadZXBProgramRows(const core::TBasisClass& session, core::TZXBPrgObj& programs, bool withReserve);
// The session's own check on top of the base check: the switch, version 3.0.10 and a product variant other than 3;
// with ObjCheck, at least one program loaded.
bool CheckZXBPrograms(const core::TBasisClass& session, bool baseCheck, bool ObjCheck);

} // namespace erp

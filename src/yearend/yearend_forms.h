// The year-end forms of the module's menu: the new-year copy (program 1), the closing voucher (6) and the
// opening voucher (7), each opened under module 24 by its factory.
#pragma once

namespace forms {
class TBasGFrmDM;
class TVrnForm;
} // namespace forms

namespace yearend {

forms::TVrnForm* OpenNewYearCopy(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenClosingVoucher(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenOpeningVoucher(forms::TBasGFrmDM* owner, int prgNo);

} // namespace yearend

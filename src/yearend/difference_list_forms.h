// The four difference lists of the module's menu, programs 15 to 18 (customer, stock, cheque/note and bank
// against the ledger), each opened under module 24 by its factory.
#pragma once

namespace forms {
class TBasGFrmDM;
class TVrnForm;
} // namespace forms

namespace yearend {

forms::TVrnForm* OpenCustomerDifferenceList(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenStockDifferenceList(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenChequeDifferenceList(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenBankDifferenceList(forms::TBasGFrmDM* owner, int prgNo);

} // namespace yearend

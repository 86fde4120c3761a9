// The family's invoice library "Fatura.DLL": the PDF of the record an approval row controls, its standard page
// laid out as the design libraries lay pages out, written into a folder only this process's user can enter.
#pragma once

#include <QString>
#include <cstdint>

namespace family {

// The PDF's path; empty, with the reason in why, when the record cannot be rendered.
QString ApprovalRecordPdf(std::int32_t key, QString& why);

void RegisterInvoiceLibrary();

} // namespace family

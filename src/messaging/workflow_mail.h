// The notification mail of a workflow step: a page with the record's data, what happened and, while the path is
// open, links to the family's web work list, mailed to the users the step's operator rule names, with the PDF
// of the record that "Fatura.DLL" makes when the path has a design.
#pragma once

#include "messaging/workflow.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace messaging {

class TWorkFlowTra;

// The row's values come from RowQuery (its current row) when given, else from Tra; WorkQuery, when given, serves
// the lookups. Nothing is sent without a recipient address.
void WorkFlowMailGonder(data::TXQuery* RowQuery, const TWorkFlowTra* Tra, TWFProcessType ProcessType,
                        TWFMailType EmailType, std::int32_t EmailReceiver, bool Finished, data::TXQuery* WorkQuery,
                        const QString& Attachment);

// The PDF of the row's record, or empty; an error of the library comes with its name.
void WorkFlowPDFOlustur(data::TXQuery& RowQuery, QString& Path);

// The ';'-separated addresses of the users a notification goes to.
QString WorkFlowAliciListesi(const QString& PathKodu, std::int32_t OnayNumarasi, std::int32_t Closer,
                             TWFProcessType ProcessType, TWFMailType EmailType, std::int32_t EmailReceiver,
                             data::TXQuery& WorkQuery);

} // namespace messaging

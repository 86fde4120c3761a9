// What the query object's approval needs of the workflow services, which live in a higher folder: the shell
// installs the service once they exist. Without one, an approval with the work-place system on fails.
#pragma once

#include "erp/module_registry.h"

#include <QString>
#include <memory>

namespace data {
class TXQuery;
}

namespace automation {

// One new approval row: what the query object fills before the workflow records it.
struct WorkflowRowRequest {
    QString PathKodu;
    int OnayNumarasi = 0; // the record's approval number when it already has one, else 0
    int ModulNo = 0;
    int ProgramNo = 0;
    erp::TWFDBOpType DbOpType = erp::TWFDBOpType::wfOpInsert;
    QString IlkAciklama;
    QString WfOnTables;
};

class IWorkPlaceService {
public:
    virtual ~IWorkPlaceService() = default;
    // The approval path of the record in the query (its record status 2 edit or 3 insert); empty when none.
    virtual QString ApprovalPath(int userNo, int modulNo, int programNo, int recordStatus, data::TXQuery& query,
                                 const QString& tableName) = 0;
    // Records a waiting approval row for the path and gives its number (INCKEYNO); raises when it cannot.
    virtual int RecordApproval(const WorkflowRowRequest& request) = 0;
    // The row-level-security policy named header + table, on the DDL query given.
    virtual void AddPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) = 0;
    virtual void DropPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) = 0;
};

// The installed service, or null.
std::shared_ptr<IWorkPlaceService> WorkPlaceService();
// Installs a service (null removes it); gives the one it replaces.
std::shared_ptr<IWorkPlaceService> SetWorkPlaceService(std::shared_ptr<IWorkPlaceService> service);

} // namespace automation

/*
 * Connects the automation query object to the workflow engine through the IWorkPlaceService
 * interface. Path and policy calls are passed straight on, while RecordApproval first builds a
 * TWorkFlowTra from the request and lets the engine process it.
 */
#include "messaging/workplace_approvals.h"

#include "automation/workplace_service.h"
#include "core/bridges.h"
#include "messaging/workflow.h"

namespace messaging {

namespace {

class WorkPlaceApprovals : public automation::IWorkPlaceService {
public:
    QString ApprovalPath(int userNo, int modulNo, int programNo, int recordStatus, data::TXQuery&,
                         const QString& tableName) override
    {
        // The status is cut to one byte, so it has to lie between 0 and 255; 256 would arrive as
        // 0.
        return core::WorkFlowPathGoster(userNo, modulNo, programNo, static_cast<std::uint8_t>(recordStatus), nullptr,
                                        tableName, 0, 0);
    }
    int RecordApproval(const automation::WorkflowRowRequest& request) override
    {
        TWorkFlowTra row;
        row.PATHKODU = request.PathKodu;
        row.ONAYNUMARASI = request.OnayNumarasi;
        row.MODULNO = request.ModulNo;
        row.PROGRAMNO = request.ProgramNo;
        row.DURUMU = TWFDurum::wfDBeklemede;
        row.DBOPTYPE = request.DbOpType;
        row.ILKACIKLAMA = request.IlkAciklama;
        row.WFONTABLES = request.WfOnTables;
        // The insert type travels on the row itself, while ExecMainProcess is given wfProNone.
        row.WFPROCESSTYPE = TWFProcessType::wfProInsert;
        row.ExecMainProcess(TWFProcessType::wfProNone);
        // Read after the run, because nothing in this method assigns the key.
        return row.INCKEYNO;
    }
    void AddPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) override
    {
        TWorkFlowTra::AddPolicy(tableName, query, policyHeader);
    }
    void DropPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) override
    {
        TWorkFlowTra::DropPolicy(tableName, query, policyHeader);
    }
};

} // namespace

void InstallWorkPlaceApprovals()
{
    automation::SetWorkPlaceService(std::make_shared<WorkPlaceApprovals>());
}

} // namespace messaging

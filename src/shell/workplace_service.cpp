/*
 * Connects lower folders to the workflow and window code by handing over two hooks. One install
 * call registers a WorkflowApproval object, which holds no state and passes its calls on to the
 * core path function or to messaging::TWorkFlowTra; the other registers the function that shows
 * the link target window. Calls made before the matching install do not reach the code here.
 */
#include "shell/workplace_service.h"

#include "automation/workplace_service.h"
#include "core/bridges.h"
#include "grids/link_target_window.h"
#include "links/link_factory.h"
#include "messaging/workflow.h"

namespace shell {

namespace {

// The query object's approval over the workflow rows of TBLWORKFLOWTRA.
class WorkflowApproval : public automation::IWorkPlaceService {
public:
    QString ApprovalPath(int userNo, int modulNo, int programNo, int recordStatus, data::TXQuery&,
                         const QString& tableName) override
    {
        // The query argument is not used. The status is narrowed to eight bits, so only 0 to 255
        // arrive unchanged; 256 would arrive as 0.
        return core::WorkFlowPathGoster(userNo, modulNo, programNo, static_cast<std::uint8_t>(recordStatus), nullptr,
                                        tableName, 0, 0);
    }

    int RecordApproval(const automation::WorkflowRowRequest& request) override
    {
        messaging::TWorkFlowTra row;
        row.PATHKODU = request.PathKodu;
        row.ONAYNUMARASI = request.OnayNumarasi;
        row.MODULNO = request.ModulNo;
        row.PROGRAMNO = request.ProgramNo;
        row.DURUMU = messaging::TWFDurum::wfDBeklemede;
        row.DBOPTYPE = request.DbOpType;
        row.ILKACIKLAMA = request.IlkAciklama;
        row.WFONTABLES = request.WfOnTables;
        row.WFPROCESSTYPE = messaging::TWFProcessType::wfProInsert;
        // The row must be filled before this call, and INCKEYNO is read after it, so the caller
        // gets the number the row holds once the process has run.
        row.ExecMainProcess(messaging::TWFProcessType::wfProNone);
        return row.INCKEYNO;
    }

    void AddPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) override
    {
        messaging::TWorkFlowTra::AddPolicy(tableName, query, policyHeader);
    }

    void DropPolicy(const QString& tableName, data::TXQuery& query, const QString& policyHeader) override
    {
        messaging::TWorkFlowTra::DropPolicy(tableName, query, policyHeader);
    }
};

} // namespace

void InstallWorkPlaceService()
{
    automation::SetWorkPlaceService(std::make_shared<WorkflowApproval>());
}

void InstallLinkTargetSelection()
{
    links::SetLinkTargetSelection(&grids::ShowLinkTargetSelection);
}

} // namespace shell

#include "integration/operations/ZazoOperationFrame.h"

#include <limits>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "records/CMOXEventOptions.h"
#include "records/MOXCmdStatus.h"

uint8_t ZazoFinishWithResult(CConnectionContext* context, uint8_t status, const CMOXResult& result) {
    if (!context) return status;
    context->SetLastReported(CMOXResult::Of(status, status != 0 ? result.text : CZQString(), result.path));
    if (status != 0 && !result.text.IsEmpty()) context->WriteToTextOut(result.text, kZazoTextError, &status);
    return status;
}

void ZazoReportRefusedAdds(CConnectionContext* context, const std::vector<CMOXResult>& perFile) {
    for (const CMOXResult& file : perFile) {
        if (file.Ok() || file.status == kCmdStatusAlreadyCheckedOut || file.path.IsEmpty()) continue;
        CFileActionError::ReportError(context, file.text, file.path, CFileActionError::FileAdd, file.status);
    }
}

void ZazoPrepareAddProgress(CMOXProgressDlg& progress, uint32_t count) {
    progress.setAutoClose(false);
    progress.setRange(0, static_cast<int>(count));
    if (count >= 2) return progress.show();
    progress.reset();
    progress.setMinimumDuration(std::numeric_limits<int>::max());
}

ZazoGetSelection ZazoSelectionOfGet(const CMOXGetEventOptions* get) {
    ZazoGetSelection selection;
    if (!get) return selection;
    switch (get->m_getBy) {
        case CMOXGetEventOptions::kGetByLabel:
            selection.label = get->m_label;
            selection.includeRemoved = get->m_historic;
            break;
        case CMOXGetEventOptions::kGetByTimestamp:
            selection.timestamp = &get->m_timestamp;
            selection.includeRemoved = get->m_historic;
            break;
        case CMOXGetEventOptions::kGetByVersion:
            selection.stateId = get->m_versionNumber;
            selection.includeRemoved = get->m_historic;
            break;
        default:
            break;
    }
    return selection;
}

void ZazoDropProjectBranch(CZQStringList& branches, uint32_t pathCount) {
    if (pathCount > 0 && branches.GetCount() == pathCount + 1) branches.DeleteStringAt(1);
}

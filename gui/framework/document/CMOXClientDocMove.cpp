/*
 * Moves files, or one repository, to another repository in one of two ways. Without a changelist,
 * each item is sent to the server as it is reached, and the first failure ends the loop. With one,
 * the loop only collects move events, which are sent together afterwards. A progress dialog runs
 * alongside and can stop the loop between items. Failures in both ways are shown through the same
 * helper, with a text naming what was being done.
 */
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

const char* const kMoveFilesError = "An error occurred while moving files: ";
const char* const kMoveRepositoryError = "An error occurred while moving the repository: ";
const char* const kMoveChangelistError = "An error occurred when adding the move to the changelist: ";

// MOXShowFailure is called for a success too, so it has to stay quiet on an OK result.
bool Succeeded(uint8_t status, const char* prefix, QWidget* parent, CMOXComms& comms) {
    const CMOXResult result = comms.ResultOf(status);
    MOXShowFailure(parent, CZQString(prefix), result);
    return result.Ok();
}

}  // namespace

bool CMOXClientDoc::ProcessMove(QWidget* parent, const CMOXBranch* branch, const CMOXFileListObj* destination,
                                const CMOXFileList* items, const CZQString& comment, uint32_t changelistId) {
    CMOXComms* comms = Comms();
    if (!items || !items->GetCount() || !destination || !branch || !comms) return false;
    // All bits set is the value that means no changelist; 0 would be taken as a changelist id.
    const bool inChangelist = changelistId != 0xFFFFFFFFu;
    CMOXChangelistEventList events;
    CMOXProgressDlg progress(parent, CZQString("Move"), true);
    progress.SetRange(0, static_cast<int>(items->GetCount()));
    progress.show();
    bool ok = true;
    // The list counts from 1, so the last index equals the count. A cancel is noticed before the
    // next item, never in the middle of one.
    for (uint32_t i = 1; ok && i <= items->GetCount() && !progress.WasCancelled(); ++i) {
        progress.SetValue(static_cast<int>(i));
        const CMOXFileListObj* item = items->FetchMOXFileListObjAt(i);
        if (!item) continue;
        const bool repository = item->IsRepository();
        // A repository among several items is passed over.
        if (repository && items->GetCount() != 1) continue;
        // A repository is identified by its path alone, so its name is passed empty.
        const CZQString name = repository ? CZQString() : item->m_name;
        if (inChangelist) {
            auto* event = new CMOXChangelistMoveEvent();
            CMOXComms::PrepareMoveEvent(*event, repository, branch->m_name, item->m_repositoryPath,
                                        destination->m_repositoryPath, name, comment);
            // The pending move names this computer and the item it moves.
            event->m_computer = comms->GetClientDescription();
            (repository ? event->m_repositoryID : event->m_fileID) = item->m_recordID;
            events.AddEvent(event);
        } else {
            const uint8_t status = comms->MoveFileOrRepository(repository, branch->m_name, item->m_repositoryPath,
                                                               destination->m_repositoryPath, name, comment,
                                                               &progress);
            ok = Succeeded(status, repository ? kMoveRepositoryError : kMoveFilesError, parent, *comms);
        }
    }
    if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
    else progress.SetValue(progress.maximum());
    // The moves made before a cancel stand: the result tells whether the
    // last one sent (or the changelist's events) succeeded. A changelist is
    // always sent its events; none collected is refused and told.
    if (ok && inChangelist)
        ok = Succeeded(comms->AddEventsToChangelist(changelistId, &events), kMoveChangelistError, parent, *comms);
    return ok;
}

// The changelists pane's commands that act on the actions and files of the
// selection: moving and removing actions (editing them lives in
// gui/changelists/CMOXChangelistsPaneEdit.cpp), the file commands (Edit
// File lives in gui/changelists/CMOXChangelistsPaneFiles.cpp, Add to Code
// Review in gui/changelists/CMOXChangelistsPaneReview.cpp), Rollback Changes
// and Duplicate Changes.
#include <cstdlib>
#include "foundation/text/ZQShownName.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/changelists/CMOXChangelistMoveActionsDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/operations/CMOXRollbackChangesDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOX_Constants.h"
#include "records/MOXCmdStatus.h"

namespace {

// Marks an action whose record id was not stored. Such an action can be looked up by its recorded
// path alone, since there is no id to compare the answer with or to follow, and it cannot be
// labelled.
constexpr uint32_t kUnknownID = 0xFFFFFFFFu;
// The command number HandleRemoveActionPrompt passes to CanUserDo when it decides whether the undo
// check-out choice may be offered.
constexpr uint32_t kCheckInFileCommand = 28;
// Shared by the lookup messages, so that a server failure and a missing file open with the same
// words.
const char kLookupPrefix[] = "Error getting file information: ";
const char kRemovedBranchText[] =
    "Error getting file information: The selected branch has been removed, made inactive, or is a private "
    "workspace branch.";

// File lists count from 1: in a lookup's answer item 1 is the repository and item 2 the file. A
// null list or an index past the end gives nullptr, so callers can pass an answer on unchecked.
// The result points into the list and must not outlive it.
const CMOXFileListObj* ItemAt(const CMOXFileList* list, uint32_t index) {
    return list && list->GetCount() >= index ? list->FetchMOXFileListObjAt(index) : nullptr;
}

// The file item of a lookup's answer: item 2 when it is a file.
const CMOXFileListObj* FileItemOf(const CMOXFileList* list) {
    // The type is checked because the second item may also be a repository, for example when the
    // looked up name belongs to a folder.
    const CMOXFileListObj* item = ItemAt(list, 2);
    return item && item->IsFile() ? item : nullptr;
}

// An empty result means that there is no repository item or that it has no working directory;
// slotactionCLGet ends its run on that.
CZQString WorkDirOf(const CMOXFileListObj* repository) {
    const CZQString* folder = repository ? repository->GetCheckoutWorkDir() : nullptr;
    return folder ? *folder : CZQString();
}

// Builds repository paths as well as local ones, with a forward slash as separator in both cases.
CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, path, '/');
    return path;
}

// The encoding the file's mainline sets for its type; empty without options.
CZQString EncodingFor(CMOXClientDoc* doc, const CMOXFileListObj& file, QWidget* parent) {
    CZQString root, encoding;
    // The options are kept per mainline, so the root is first taken out of the file's repository
    // path.
    GetRootFromRepoPath(file.m_repositoryPath, root);
    // Without a cache or without options the encoding stays empty, and the comparison dialogs are
    // opened with that empty value.
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        if (const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(root, true, parent))
            options->GetEncodingForFileType(file.m_fileType, encoding);
    return encoding;
}

// Told when a lookup found the action's repository but not its file: the
// action is skipped.
void ReportMissingFile(const CMOXChangelistEvent& event, QWidget* parent) {
    // Names the path recorded in the action, not one found by record id, so the user can recognise
    // the row that was meant.
    CZQString text(kLookupPrefix);
    text += "The file ";
    text += ZQShownName(Joined(event.m_repository, event.m_name));
    text += " was not found.";
    VRMessageBox(text, parent, QMessageBox::Warning);
}

}  // namespace

// Looks the action's item up by its recorded path, checks by record id that it is the same item,
// and otherwise searches for that id. The caller owns the list and should take it over before
// testing the result, as a failing call may leave one too. An Ok result can still come with a null
// list, when the search by id succeeds but gives no path.
CMOXResult CMOXChangelistsPane::GetFileListForCLEvent(const CMOXChangelistEvent& event, const CZQString& branch,
                                                      bool& isRepository, CMOXFileList*& list, CZQString* mainlineID) {
    // Both outputs are set before the first return, so a caller can wrap the list in a unique_ptr
    // even when there is no connection.
    list = nullptr;
    isRepository = false;
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms) return CMOXResult::Of(kCmdStatusGeneralError);
    CZQString name = event.m_name;
    // Whether the action is about a repository or a file decides which record id is compared and
    // followed below. Creating a repository settles it by type alone; removals and renames carry
    // their own flag.
    if (event.GetType() == kEventOptionsCreateRepository) isRepository = true;
    if (const auto* remove = dynamic_cast<const CMOXChangelistRemoveEvent*>(&event))
        isRepository = remove->m_isRepository;
    if (const auto* rename = dynamic_cast<const CMOXChangelistRenameEvent*>(&event)) {
        isRepository = rename->m_isRepository;
        // A renamed item is looked up under the text stored with the rename, not under the name
        // the action lists.
        name = rename->m_text;
    }
    // The caller's branch, normally the changelist's, wins over the action's own; an empty one
    // falls back to the action's. It is a reference, so both strings must stay alive through the
    // second lookup.
    const CZQString& onBranch = branch.IsEmpty() ? event.m_branch : branch;
    CMOXResult result =
        comms->ResultOf(comms->GetFile(event.m_repository, onBranch, name, list, mainlineID, CZQString(), false,
                                       nullptr, 0));
    if (result.Ok()) {
        // The item at the recorded path may be another one than the action's.
        const CMOXFileListObj* first = ItemAt(list, 1);
        // Example: an action recorded for file 57 finds file 91 at its path, because 57 was moved
        // and another file took the name. The ids differ, so the answer is dropped and 57 is
        // searched for. A second item that is a repository, or an action with an unknown id, is
        // accepted as it is.
        const CMOXFileListObj* second = ItemAt(list, 2);
        // A file action's answer without its file (a server may answer a
        // name it does not hold so) is followed by the record id too.
        const bool fileRight = !list || isRepository || event.m_fileID == kUnknownID ||
                               (second && (second->IsRepository() || second->m_recordID == event.m_fileID));
        // The same test for repository actions, against the first item. It refuses an answer only
        // when that item really is a repository with another id; a missing item or an unknown id
        // passes.
        const bool repositoryRight = !list || !isRepository || event.m_repositoryID == kUnknownID || !first ||
                                     !first->IsRepository() || first->m_recordID == event.m_repositoryID;
        if (fileRight && repositoryRight) return result;
        // The list must be deleted and cleared here, because the second lookup writes to the same
        // pointer. The status set next is one of the two that let the code go on to the search by
        // id.
        delete list;
        list = nullptr;
        result = CMOXResult::Of(kCmdStatusRecordNotFound);
    }
    // Only an answer that the path or record does not exist is worth a search by id. Other
    // failures, such as an invalid branch, go back unchanged so that the caller shows the real
    // reason.
    if (result.status != kCmdStatusInvalidRepository && result.status != kCmdStatusRecordNotFound) return result;
    // Followed by its record id to where it is now.
    const uint32_t id = isRepository ? event.m_repositoryID : event.m_fileID;
    // Without an id there is nothing to follow, so the failure of the first lookup stands.
    if (id == kUnknownID) return result;
    // A failed first lookup may have filled the list as well; deleting a null pointer does
    // nothing.
    delete list;
    list = nullptr;
    CZQString mainline, fullPath, branchNow;
    GetRootFromRepoPath(event.m_repository, mainline);
    // The search gives the item's full path and the branch it was found on. Both may differ from
    // the recorded ones, so the last lookup uses this branch and not the one asked for.
    result = comms->FindItemByRecordID(mainline, onBranch, id, isRepository, fullPath, branchNow);
    if (!result.Ok() || fullPath.IsEmpty()) return result;
    CZQString parent, last;
    // GetFile takes folder and name separately, so the full path is split again before the lookup
    // is repeated. This second answer is not compared by id, as it was found through the id.
    GetPathFromFullRepoPath(fullPath, parent, false);
    GetFilenameFromFullRepoPath(fullPath, last);
    return comms->ResultOf(comms->GetFile(parent, branchNow, last, list, mainlineID, CZQString(), false, nullptr, 0));
}

void CMOXChangelistsPane::ShowLookupFailure(const CMOXResult& result, QWidget* parent) const {
    // An invalid branch gets its own text, which lists the likely causes; other failures are shown
    // with the server's result behind the common prefix.
    if (result.status == kCmdStatusInvalidBranch) {
        VRMessageBox(CZQString(kRemovedBranchText), parent, QMessageBox::Warning);
        return;
    }
    MOXShowFailure(parent, CZQString(kLookupPrefix), result);
}

// The selected actions of each changelist into the changelist the move
// dialog names (asked once, for the first group).
void CMOXChangelistsPane::slotactionCLMoveAction() {
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return;
    CMOXComms* comms = m_doc->Comms();
    // Doubles as the sign that the dialog has not been answered yet: while it is kNoChangelist,
    // the next group with selected actions opens the dialog.
    uint32_t destination = kNoChangelist;
    CZQString branch, computer;
    bool haveFirst = false;
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        const CMOXChangelist* changelist = ChangelistOfRow(top);
        CZQStringList names, repositories;
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* row = top->child(j);
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (!row->isSelected() || !event) continue;
            // The dialog is opened with the branch and computer of the first selected action in
            // tree order; later actions do not change them.
            if (!haveFirst) {
                branch = event->m_branch;
                computer = event->m_computer;
                haveFirst = true;
            }
            // Names and repositories run in step: entry n of both lists describes the same action,
            // so they must be filled together.
            names.AddStringToList(event->m_name);
            repositories.AddStringToList(event->m_repository);
        }
        // The server call takes one source changelist, so each top row forms a group of its own; a
        // group without selected actions sends nothing.
        if (names.GetCount() == 0 || !changelist) continue;
        if (destination == kNoChangelist) {
            CMOXChangelistMoveActionsDlg dialog(m_doc, this, branch, m_mainline, computer,
                                                changelist->GetDBRecordID());
            // Leaving here is possible without a refresh, because the dialog comes before the
            // first move and nothing has changed yet.
            if (dialog.exec() != QDialog::Accepted) return;
            destination = dialog.m_destinationChangelistID;
        }
        const CMOXResult moved = comms->ResultOf(comms->MoveActionsToNewChangelist(
            m_mainline, changelist->GetDBRecordID(), destination, names, repositories));
        MOXShowFailure(this, CZQString("Error moving actions: "), moved);
        // A refusal ends the run but does not take back earlier groups. With three groups and the
        // second refused, the first stays moved and the third is not sent; the refresh below then
        // shows that state.
        if (!moved.Ok()) break;
    }
    if (destination != kNoChangelist) RefreshAfterChange(true);
}

// Returns 0 to remove and undo the check-out, 1 to remove only, and 2 to leave everything as it
// is. The caller relies on these numbers.
int CMOXChangelistsPane::HandleRemoveActionPrompt(const CMOXChangelist& changelist,
                                                  const CZQStringList& repositoryPaths) const {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    const CZQString user = comms ? comms->GetUserName() : CZQString();
    // Undo is offered only to the changelist's own user, only when the selection has a check-in
    // action, and only if the check-in command is allowed on each repository path in the list.
    bool mayUndo = changelist.m_user.Compare(user, true) == 0 && m_selectionHasCheckIn;
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    // The string list counts from 1. The loop ends at the first path that fails, and a missing
    // cache counts as not allowed.
    for (uint32_t i = 1; mayUndo && i <= repositoryPaths.GetCount(); ++i) {
        const CZQString* path = repositoryPaths.GetStringAt(i);
        if (!path || !cache || !cache->CanUserDo(*path, changelist.m_branch, kCheckInFileCommand)) mayUndo = false;
    }
    // The message boxes need a parent widget they may change, while this method is const; the pane
    // itself is not altered here.
    auto* self = const_cast<CMOXChangelistsPane*>(this);
    if (mayUndo) {
        const int answer = VRAskBox(CZQString("Are you sure you want to remove the selected actions?\nYou can also "
                                              "undo check out for files associated with the\nselected actions after "
                                              "the action is removed.\n\nThere is no undo available."),
                                    self, QMessageBox::Warning, "Remove and Undo Check Out", "Remove Only", "Cancel",
                                    CZQString("Remove Action"), 2, 2);
        // Buttons count from 0 in the order given. Any answer other than the first two becomes 2,
        // so an unexpected value never removes anything.
        return answer == 0 ? 0 : answer == 1 ? 1 : 2;
    }
    return VRMessageBoxYesNo(
               CZQString("Are you sure you want to remove the selected actions?\nThere is no undo available."), self,
               false, CZQString("Remove Action"), QMessageBox::Warning)
               ? 1
               : 2;
}

// The selected actions out of their changelist; when asked, the undo
// check-out dialog opens over their files, whatever the server answered.
void CMOXChangelistsPane::slotactionCLRemoveAction() {
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return;
    CMOXComms* comms = m_doc->Comms();
    // The server call takes names and repositories as matching lists; the undo dialog needs full
    // paths, so these are collected in the same pass.
    CZQStringList names, repositories, paths;
    const CMOXChangelist* changelist = nullptr;
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* row = top->child(j);
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (!row->isSelected() || !event) continue;
            names.AddStringToList(event->m_name);
            repositories.AddStringToList(event->m_repository);
            paths.AddStringToList(Joined(event->m_repository, event->m_name));
            changelist = ChangelistOfRow(top);
        }
    }
    if (names.GetCount() == 0 || !changelist) return;
    // Permission is asked for the repositories, not for the single file paths.
    const int answer = HandleRemoveActionPrompt(*changelist, repositories);
    if (answer != 2) {
        const CMOXResult removed = comms->ResultOf(
            comms->RemoveActionsFromChangelist(m_mainline, changelist->GetDBRecordID(), names, repositories));
        MOXShowFailure(this, CZQString("Error removing actions: "), removed);
    }
    // The undo dialog asks before it changes anything, also after a refused
    // removal.
    if (answer == 0) UndoCheckoutsOfPaths(changelist->m_branch, paths);
    RefreshAfterChange(true);
}

// Every selected action row's file, and every file of each selected
// changelist row, in tree order, into the working directories.
void CMOXChangelistsPane::slotactionCLGet() {
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return;
    // Sizes the progress bar. A selected changelist counts all its actions and its child rows are
    // then passed over, so a changelist of 5 with 2 of its rows selected too counts 5, and 3 rows
    // selected elsewhere make 8.
    int count = 0;
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        if (top->isSelected()) {
            if (const CMOXChangelist* changelist = ChangelistOfRow(top))
                count += static_cast<int>(changelist->GetEventCount());
            continue;
        }
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->isSelected()) ++count;
    }
    CMOXProgressDlg progress(this, CZQString("Get"), true);
    progress.SetRange(0, count);
    progress.Show();
    // Lives outside the loops and is handed to each get, so a value left in it by one file holds
    // for the next.
    WritableFileOperation policy = kWritableFilePrompt;
    bool stop = false;
    for (int i = 0; i < m_listChangelists->topLevelItemCount() && !stop; ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        const CMOXChangelist* changelist = ChangelistOfRow(top);
        // A selected changelist row stands for all its actions, whether or not their own rows are
        // selected.
        const bool all = top->isSelected();
        for (int j = 0; j < top->childCount() && !stop; ++j) {
            QTreeWidgetItem* row = top->child(j);
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (!event || !(all || row->isSelected())) continue;
            bool isRepository = false;
            // Creating a repository, removing an item and renaming a repository leave no file to
            // fetch, so these actions are passed over before the server is asked.
            if (event->GetType() == kEventOptionsCreateRepository) continue;
            if (dynamic_cast<const CMOXChangelistRemoveEvent*>(event)) continue;
            if (const auto* rename = dynamic_cast<const CMOXChangelistRenameEvent*>(event))
                if (rename->m_isRepository) continue;
            CMOXFileList* raw = nullptr;
            const CMOXResult looked =
                GetFileListForCLEvent(*event, changelist ? changelist->m_branch : CZQString(), isRepository, raw);
            // Takes over the list before the result is tested, so that it is freed on the failure
            // path as well.
            std::unique_ptr<CMOXFileList> list(raw);
            if (!looked.Ok()) {
                // A failed lookup costs only this action; the run goes on with the next one.
                ShowLookupFailure(looked, &progress);
            } else if (const CMOXFileListObj* file = FileItemOf(list.get())) {
                const CMOXFileListObj* repository = ItemAt(list.get(), 1);
                const CZQString workDir = WorkDirOf(repository);
                // Without a working directory there is no place to write to, and this ends the
                // whole run, not just this file. For a file a.txt the message reads "Error: Cannot
                // get file a.txt:" with the reason on the next line.
                if (workDir.IsEmpty()) {
                    CZQString text;
                    text.SafeFormat("Error: Cannot %s file %s:\nNo working directory set.", "get",
                                ZQShownName(file->m_name).GetSafeStringPtr());
                    VRMessageBox(text, &progress, QMessageBox::NoIcon);
                    stop = true;
                    break;
                }
                CMOXDesktopGet get(&progress, m_doc, &progress);
                get.options.branch = event->m_branch;
                // The version the action recorded is fetched, which may be older than the file's
                // current one.
                get.options.version = event->m_version;
                get.options.fileDate = kFileDateCurrent;
                // Not forced: a forced get replaces writable and edited
                // copies unasked, and the user's edits would go. A copy
                // that already holds the version is left as it is.
                get.options.force = false;
                const CMOXResult& got = get.OneFile(Joined(file->m_repositoryPath, file->m_name),
                                                    Joined(workDir, file->m_name), policy, true, true);
                // Cancelling a single file ends the run quietly, while other failures are shown
                // and the next file follows. If the get gave no text of its own, the text is taken
                // from the connection for the status.
                if (got.Cancelled()) {
                    stop = true;
                } else if (!got.Ok()) {
                    MOXShowFailure(&progress, CZQString("Error getting file: "),
                                   got.text.IsEmpty() ? m_doc->Comms()->ResultOf(got.status) : CMOXResult::Of(got.status, got.text));
                }
            } else if (list) {
                // Reached when the lookup gave a list without a file. A null list with an Ok
                // result gives no message.
                ReportMissingFile(*event, &progress);
            }
            progress.SetValue(progress.Value() + 1);
            // Lets the window handle a click on Cancel, which is read right after; a cancel
            // between files therefore takes effect before the next lookup.
            progress.ProcessEvents();
            if (progress.WasCancelled()) stop = true;
        }
        if (stop) break;
    }
    // Also runs after a cancel or a failure, because earlier files may already have been written.
    ChangeToFilesWasMade();
    progress.close();
}

// The history of the first selected action's item, opened on the action's
// version.
void CMOXChangelistsPane::slotactionCLHistory() {
    CMOXChangelist* changelist = nullptr;
    CMOXChangelistEvent* event = nullptr;
    if (!FirstSelectedAction(changelist, event)) return;
    // May stay empty; the lookup and the dialog then both use the action's own branch.
    const CZQString branch = changelist ? changelist->m_branch : CZQString();
    bool isRepository = false;
    CMOXFileList* raw = nullptr;
    const CMOXResult looked = GetFileListForCLEvent(*event, branch, isRepository, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    if (!looked.Ok()) return ShowLookupFailure(looked, this);
    const CMOXFileListObj* repository = ItemAt(list.get(), 1);
    if (!repository || !repository->IsRepository()) return;
    // A repository action shows the repository's history. A file action shows the file's, or the
    // repository's when the answer holds no second item.
    const CMOXFileListObj* item = isRepository ? repository : ItemAt(list.get(), 2);
    if (!item) item = repository;
    // Kept outside the inner block, so that the dialog is already destroyed when the pane reacts
    // to the changes.
    bool changed = false;
    {
        CMOXHistoryDlg history(m_doc, this, true, true, false, false);
        history.SetItemToHistory(branch.IsEmpty() ? event->m_branch : branch, false, repository, item);
        history.PreSelectForChangelistEvent(changelist ? changelist->m_name : CZQString(), event->m_version);
        history.exec();
        changed = history.WereChangesMade();
    }
    if (changed) ChangeToFilesWasMade();
}

// Shared by the commands that need the file of the first selected action. Callers test only the
// list: it is set last, after lookup and file check have succeeded, so a set list means that
// changelist, event and file are set and that there is a connected document. On failure the
// message has already been shown, and with nothing selected there is none.
CMOXChangelistsPane::ActionFile CMOXChangelistsPane::SelectedActionFile() {
    ActionFile chosen;
    if (!FirstSelectedAction(chosen.changelist, chosen.event) || !chosen.changelist) return chosen;
    bool isRepository = false;
    CMOXFileList* raw = nullptr;
    const CMOXResult looked = GetFileListForCLEvent(*chosen.event, chosen.changelist->m_branch, isRepository, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    if (!looked.Ok()) {
        ShowLookupFailure(looked, this);
        return chosen;
    }
    chosen.file = FileItemOf(list.get());
    if (!chosen.file) {
        ReportMissingFile(*chosen.event, this);
        return chosen;
    }
    // The file pointer refers into this list. Moving the unique_ptr keeps the list at its address,
    // so the pointer stays valid as long as the returned value lives.
    chosen.list = std::move(list);
    return chosen;
}

// The action's version against another, in the user's comparison.
void CMOXChangelistsPane::slotactionCLDifferences() {
    const ActionFile chosen = SelectedActionFile();
    if (!chosen.list) return;
    const CMOXFileListObj* file = chosen.file;
    const CMOXChangelistEvent* event = chosen.event;
    const CMOXFileListObj* repository = ItemAt(chosen.list.get(), 1);
    CMOXAdvancedDiffDlg differences(m_doc, chosen.changelist->m_branch, Joined(file->m_repositoryPath, file->m_name),
                                    event->m_version, false, WorkDirOf(repository), false, file->m_fileType,
                                    EncodingFor(m_doc, *file, this), this, false);
    // Comparing with the local copy is enabled only for a text file that this user has checked
    // out; all three conditions must hold.
    if ((file->m_flags & CMOXFileListObj::kFlagCheckedOut) && file->m_fileType == kMOXFileTypeText &&
        m_doc->IsFileCheckedOutByMe(file))
        differences.enableLocalVersionDiff(file->m_version, file->m_checkedOutVersion);
    differences.exec();
}

// The action's version in the viewer chosen for its file type.
void CMOXChangelistsPane::slotactionCLViewFile() {
    const ActionFile chosen = SelectedActionFile();
    if (!chosen.list) return;
    // Opens the version recorded in the action, which need not be the newest one the lookup
    // returned.
    m_doc->LaunchEditFile(chosen.changelist->m_branch, chosen.file, chosen.event->m_version, CZQString(), true, false,
                          this, nullptr, nullptr);
}

// The user's merge of the action's version into the checked-out file.
void CMOXChangelistsPane::slotactionCLMerge() {
    CMOXChangelist* changelist = nullptr;
    CMOXChangelistEvent* event = nullptr;
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    if (!comms || !FirstSelectedAction(changelist, event)) return;
    CMOXFileList* raw = nullptr;
    // Asks for the recorded path directly, without the record id search of GetFileListForCLEvent,
    // so an item that has moved since ends in the lookup message.
    const CMOXResult looked = comms->ResultOf(comms->GetFile(event->m_repository, event->m_branch, event->m_name,
                                                             raw, nullptr, CZQString(), false, nullptr, 0));
    std::unique_ptr<CMOXFileList> list(raw);
    if (!looked.Ok()) {
        MOXShowFailure(this, CZQString(kLookupPrefix), looked);
        return;
    }
    const CMOXFileListObj* file = FileItemOf(list.get());
    if (!file) return ReportMissingFile(*event, this);
    // The flag alone is not enough, as another user may hold the check-out; the merge needs the
    // current user's own checked-out copy.
    if (!(file->m_flags & CMOXFileListObj::kFlagCheckedOut) ||
        file->m_checkedOutBy.Compare(comms->GetUserName(), true) != 0) {
        VRMessageBox(CZQString("File is not checked out and cannot be merged."), this, QMessageBox::NoIcon);
        return;
    }
    {
        // The same dialog as for differences, but with the flag after the working directory set to
        // true for merging.
        CMOXAdvancedDiffDlg merge(m_doc, event->m_branch, Joined(event->m_repository, event->m_name),
                                  event->m_version, false, WorkDirOf(ItemAt(list.get(), 1)), true,
                                  file->m_fileType, EncodingFor(m_doc, *file, this), this, false);
        merge.exec();
    }
    // The dialog is not asked whether it merged, so the pane is told in either case.
    ChangeToFilesWasMade();
}

// The versions the selected add and check-in actions made, into a label.
void CMOXChangelistsPane::slotactionCLLabel() {
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return;
    std::vector<int32_t> fileIds, versions;
    CZQStringList names;
    CZQString branch;
    bool oneBranch = true, first = true, incomplete = false;
    // Collects one action. File ids and versions grow together, so entry n of both describes one
    // file; actions other than add and check-in make no version and leave both alone.
    auto contribute = [&](const CMOXChangelistEvent& event) {
        names.AddStringToList(event.m_name);
        const int32_t kind = event.GetType();
        if (kind != kEventOptionsAdd && kind != kEventOptionsCheckIn) return;
        // One action without an id is enough to refuse the whole label, so the placeholder pushed
        // next never reaches the dialog.
        if (event.m_fileID == kUnknownID) incomplete = true;
        fileIds.push_back(static_cast<int32_t>(event.m_fileID));
        // An add always makes version 1, so its text is not read. A check-in's version is parsed
        // as a decimal number: "7" gives 7, and text without leading digits gives 0.
        versions.push_back(kind == kEventOptionsAdd ? 1 : static_cast<int32_t>(std::strtol(event.m_version.GetSafeStringPtr(), nullptr, 10)));
    };
    // Remembers the first branch and notes whether a later one differs. For changelists on main,
    // main and dev, the branch stays main, oneBranch turns false and the dialog gets an empty
    // branch. Calling it again for the same changelist changes nothing.
    auto use = [&](const CMOXChangelist& changelist) {
        if (first) branch = changelist.m_branch;
        else if (changelist.m_branch != branch) oneBranch = false;
        first = false;
    };
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        const CMOXChangelist* changelist = ChangelistOfRow(top);
        if (!changelist) continue;
        if (top->isSelected()) {
            use(*changelist);
            for (uint32_t e = 1; e <= changelist->GetEventCount(); ++e)
                if (const CMOXChangelistEvent* event = changelist->GetEventAt(e)) contribute(*event);
            // The child rows are skipped, since the changelist's own list has already supplied
            // every action; otherwise selected children would be added twice.
            continue;
        }
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* row = top->child(j);
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (!row->isSelected() || !event) continue;
            use(*changelist);
            contribute(*event);
        }
    }
    CMOXBranch* received = nullptr;
    uint32_t security = 0;
    // The branch is asked about before the dialog opens, so that a branch that cannot be labelled
    // is reported first.
    const CMOXResult result =
        m_doc->Comms()->ResultOf(m_doc->Comms()->GetBranchProperties(m_mainline, branch, received, security, false));
    const uint8_t status = result.status;
    std::unique_ptr<CMOXBranch> record(received);
    // The tests run from the most specific reason to the most general. A destroyed branch carries
    // the marker in its name, as in "rel2 {destroyed}", and is tested before the status, so that a
    // failed branch lookup does not hide the clearer message.
    if (!branch.IsEmpty() && branch.Find(" {destroyed}") >= 0) {
        VRMessageBox(CZQString("Unable to label files.  The branch has been destroyed."), this, QMessageBox::Warning);
    } else if (record && record->IsMarkedForDeletion()) {
        VRMessageBox(CZQString("Unable to label files.  The branch has been deleted."), this, QMessageBox::Warning);
    } else if (status != kCmdStatusOK) {
        if (status == kCmdStatusInvalidBranch) {
            VRMessageBox(CZQString("Error labeling: The selected branch has been removed, made inactive, or is a "
                                   "private workspace branch."),
                         this, QMessageBox::Warning);
        } else {
            MOXShowFailure(this, CZQString("Error labeling: "), result);
        }
    } else if (incomplete) {
        VRMessageBox(CZQString("Unable to label files.  Historic changelist event does not contain required "
                               "information or file no longer exists."),
                     this, QMessageBox::Warning);
    } else if (!fileIds.empty()) {
        CMOXAddToLabelDlg dialog(m_doc, fileIds, versions, names, oneBranch ? branch : CZQString(), m_mainline, this);
        dialog.exec();
    }
}

// The duplicate changes dialog over the selected committed changelist, from
// its branch, when that changelist's row is the only row selected (an action
// row selected beside it opens nothing); a changelist without changes to
// duplicate asks first and Cancel shows nothing.
void CMOXChangelistsPane::slotactionCLDuplicateChanges() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    if (m_showingPending || !m_doc || !GetTreeWidget()) return;
    // The size is tested before the row is read, since taking the front of an empty list is not
    // allowed.
    const QList<QTreeWidgetItem*> selected = GetTreeWidget()->selectedItems();
    const CMOXChangelist* changelist = selected.size() == 1 ? ChangelistOfRow(selected.front()) : nullptr;
    if (!changelist) return;
    // An empty branch in the changelist stands for the mainline, which is passed in its place.
    CMOXDuplicateChangesDlg dialog(m_doc, nullptr, m_mainline, this, CMOXDuplicateChangesDlg::kSelectChangelist,
                                   changelist->GetDBRecordID(), nullptr,
                                   changelist->m_branch.IsEmpty() ? m_mainline : changelist->m_branch);
    // The constructor may already have put its question to the user, so its outcome must be read
    // before the dialog is run.
    if (!dialog.GetDoNotShow()) dialog.exec();
}
// The rollback dialog over the changelist of the first selected row in the
// tree's order, when that row is a committed changelist's (an action row
// first opens nothing); once it changed something, the pane reloads and
// tells that files changed.
void CMOXChangelistsPane::slotactionCLRollbackChanges() {
    if (m_showingPending || !m_doc || !GetTreeWidget()) return;
    QTreeWidgetItem* first = nullptr;
    QTreeWidget* tree = GetTreeWidget();
    // Walks the tree itself, each top row before its children, to find the topmost selected row.
    // If an action in the first changelist and the second changelist's row are selected, the
    // action comes first and nothing opens.
    for (int i = 0; !first && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        if (row->isSelected()) first = row;
        for (int j = 0; !first && j < row->childCount(); ++j)
            if (row->child(j)->isSelected()) first = row->child(j);
    }
    const CMOXChangelist* changelist = ChangelistOfRow(first);
    // The row is checked for a pending changelist as well, in addition to the pane's own mode
    // tested at the start.
    if (!changelist || changelist->m_pending) return;
    CMOXRollbackChangesDlg dialog(this, m_doc);
    dialog.SetChangelist(m_mainline, changelist->GetDBRecordID());
    dialog.exec();
    // Read after the dialog has closed; when it reports no changes, the pane keeps its rows and
    // selection without a reload.
    if (dialog.WereChangesMade()) RefreshAfterChange(false);
}

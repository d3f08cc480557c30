// The results dialog's per-file commands: Do File, Do Force, Remove, Break
// Share, Differences, History, Info, Do All and the end of an external
// viewer. Do File and Do Force send through the one promote and rebase run
// (MOXRunBranchMove), which shows its own progress, errors and a status
// report of the run; the rows then take the codes the run returned.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "gui/operations/MOXBranchMoveRun.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Returns true only for a yes. The callers treat false as a cancel and stop before anything is
// sent.
bool Ask(const char* text, QWidget* parent) {
    return VRMessageBoxYesNo(CZQString(text), parent, false, CZQString(kMOXProductName),
                             QMessageBox::Warning);
}

// Items are the same only when both the repository path and the name match. "Src/Main.c" and
// "src/main.c" are one item when caseSensitive is false and two when it is true.
bool SameItem(const CMOXFileListObj& a, const CMOXFileListObj& b, bool caseSensitive) {
    if (caseSensitive) return a.m_repositoryPath == b.m_repositoryPath && a.m_name == b.m_name;
    return ToQString(a.m_repositoryPath).compare(ToQString(b.m_repositoryPath), Qt::CaseInsensitive) == 0 &&
           ToQString(a.m_name).compare(ToQString(b.m_name), Qt::CaseInsensitive) == 0;
}

CZQString FullPath(const CMOXFileListObj& item) {
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(item.m_repositoryPath, item.m_name, full);
    return full;
}

CZQString Decimal(uint32_t value) { return CZQStringFromQString(QString::number(value)); }

// A change's file path split at its last "/" (no repository without one).
void SplitChangePath(const CMOXChangeObject& change, CZQString& repository, CZQString& name) {
    // For example, "src/lib/a.c" gives repository "src/lib" and name "a.c", while "a.c" alone
    // gives an empty repository and the whole path as the name.
    const QString path = ToQString(change.m_filePath);
    const int slash = path.lastIndexOf('/');
    repository = CZQStringFromQString(slash < 0 ? QString() : path.left(slash));
    name = CZQStringFromQString(slash < 0 ? path : path.mid(slash + 1));
}

}  // namespace

// Only the root of the path is used, so callers may pass a repository path or a full file path. A
// null document, a missing cache or missing options all leave the encoding empty.
CZQString MOXEncodingForFileType(CMOXClientDoc* doc, const CZQString& path, int16_t fileType) {
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXMainlineOptions> options =
        cache ? cache->GetMainlineOptions(mainline, true, nullptr) : nullptr;
    CZQString encoding;
    if (options) options->GetEncodingForFileType(fileType, encoding);
    return encoding;
}

// Compares each selected row with the whole list by path and name, not by index, because the entry
// that records the broken share can sit at another index than the selected row. One hit is enough.
bool CMOXPromoteRebaseFailedDlg::DoBrokenSharesExistForSelectedFiles() const {
    if (!m_list || m_list->topLevelItemCount() == 0 || !m_pSourceFiles || !m_pReasons) return false;
    const bool exact = m_pSourceFiles->IsCaseSensitive();
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t index = IndexOfRow(row);
        const CMOXFileListObj* item = index ? m_pSourceFiles->FetchMOXFileListObjAt(index) : nullptr;
        if (!item) continue;
        for (uint32_t j = 1; j <= m_pReasons->GetCount(); ++j) {
            // Both codes must match. Break Share rewrites only the stored action and leaves the
            // stored reason at eBranchReasonShareBroken, so it is the action test that stops a
            // repaired entry from counting here.
            if (GetBranchReasonAtIndex(j) != eBranchReasonShareBroken ||
                GetBranchActionAtIndex(j) != eBranchActionUserActionOnFile)
                continue;
            const CMOXFileListObj* other = m_pSourceFiles->FetchMOXFileListObjAt(j);
            if (other && SameItem(*other, *item, exact)) return true;
        }
    }
    return false;
}

void CMOXPromoteRebaseFailedDlg::slotButtonDoFile() { DoFileOrForce(false); }

void CMOXPromoteRebaseFailedDlg::slotButtonDoForce() { DoFileOrForce(true); }

void CMOXPromoteRebaseFailedDlg::DoFileOrForce(bool force) {
    // Duplicate rows stand for changes, not source items, so they take their own route before the
    // source list is used.
    if (m_bDuplicateChanges) return DoDuplicateFileOrForce(force);
    bool override = false;
    if (DoBrokenSharesExistForSelectedFiles()) {
        const char* question;
        if (force)
            question =
                m_bPromote
                    ? "One or more of the selected files has a share broken in the child branch. It is "
                      "recommended that you break the share in the parent branch for these files before you "
                      "attempt a forced promote of them.\n\nAre you sure you want to attempt to force a "
                      "promote without first breaking the shares?"
                    : "One or more of the selected files has a share broken in the parent branch. It is "
                      "recommended that you break the share in the child branch for these files before you "
                      "attempt a forced rebase of them.\n\nAre you sure you want to attempt to force a "
                      "rebase without first breaking the shares?";
        else
            question =
                m_bPromote
                    ? "One or more of the selected files has a share broken in the child branch. It is "
                      "recommended that you break the share in the parent branch for these files before you "
                      "attempt to promote them.\n\nAre you sure you want to attempt to promote without "
                      "first breaking the shares?"
                    : "One or more of the selected files has a share broken in the parent branch. It is "
                      "recommended that you break the share in the child branch for these files before you "
                      "attempt to rebase them.\n\nAre you sure you want to attempt to rebase without first "
                      "breaking the shares?";
        if (!Ask(question, this)) return;
        // Reached only after a yes. The flag travels as brokenShareOverride and tells the run that
        // the user accepted the unbroken shares; without such shares it stays false.
        override = true;
    }
    // Must come before the request is filled, since m_idLabelToApply is read into it further down.
    // A cancel here returns before the file copies exist, so there is nothing to release.
    if (!RunNewLabelStep()) return;
    const CZQString comment = CZQStringFromQString(GetComments());
    // The smart pointer frees the list object, while the copied items are released by
    // EmptyListAndDeleteContents. Each exit below this point calls it, and a new early return has
    // to do the same.
    std::unique_ptr<CMOXFileList> files(GetFileListCopyOfSelectedSourceBranchFiles());
    // Force asks about overwriting every time. Without force the question comes only when
    // auto-merge is off, because that too replaces the target files; a plain Do File with
    // auto-merge on asks nothing here.
    if (force) {
        if (!Ask(m_bPromote
                     ? "The files in the parent branch will be overwritten with the selected files.\nAre you "
                       "sure you want to continue?"
                     : "The files in the current branch will be overwritten with the selected files.\nAre "
                       "you sure you want to continue?",
                 this)) {
            files->EmptyListAndDeleteContents();
            return;
        }
    } else if (!m_bAutoMerge &&
               !Ask(m_bPromote
                        ? "Skipping the server auto-merge will overwrite the files in the parent branch with "
                          "the files from the current branch.\nAre you sure you want to do this?"
                        : "Skipping the server auto-merge will overwrite the files in the current branch "
                          "with the files from the parent branch.\nAre you sure you want to do this?",
                    this)) {
        files->EmptyListAndDeleteContents();
        return;
    }
    MOXBranchMoveAsk ask;
    ask.kind = m_bPromote ? MOXBranchMoveKind::kPromote : MOXBranchMoveKind::kRebase;
    ask.files = true;
    ask.fromResults = true;
    // The branch moved and the other end: promote from the From branch to
    // the To branch, rebase the To branch from the From branch.
    ask.branch = m_bPromote ? m_strFromBranch : m_strToBranch;
    ask.other = m_bPromote ? m_strToBranch : m_strFromBranch;
    ask.repositoryPath = m_strRepository;
    ask.basis = m_basis;
    ask.comments = comment;
    // Force switches merging off whatever the dialog was opened with: m_bAutoMerge true sends
    // false for Do Force and true for Do File.
    ask.autoMerge = force ? false : m_bAutoMerge;
    ask.brokenShareOverride = override;
    ask.fileList = files.get();
    ask.labelToApply = m_idLabelToApply;
    // Both calls below need a bool to write to; its value is not read afterwards.
    bool scratch = false;
    MOXBranchMoveReply reply;
    bool result;
    if (m_bPromote) {
        result = MOXRunBranchMove(ask, GetClientDoc(), this, scratch, m_bForceLogoff, &reply);
    } else {
        // HandleRebase hands its four results back through raw pointers. They start at null so
        // that a run which sets none of them leaves the reply empty.
        CMOXFileList *source = nullptr, *destination = nullptr;
        CAdvDynamicArray *actions = nullptr, *reasons = nullptr;
        result = CMOXRebaseBranchDlg::HandleRebase(
            ask.preview, ask.files, ask.branch, ask.other, ask.repositoryPath, ask.basis.snapshot,
            ask.basis.timestamp, ask.basis.label, ask.basis.stateId, ask.comments, ask.autoMerge,
            ask.brokenShareOverride, ask.recursive, ask.fileList, GetClientDoc(), this, scratch, m_bForceLogoff,
            ask.fromResults, ask.labelToApply, &source,
            &destination, &actions, &reasons);
        // The reply takes ownership of the rebase results, so from here on promote and rebase
        // share one path for merging and freeing them.
        reply.source.reset(source);
        reply.destination.reset(destination);
        reply.actions.reset(actions);
        reply.reasons.reset(reasons);
    }
    // The request points at this list, so the copies can go only after the run has returned.
    files->EmptyListAndDeleteContents();
    // Done whether or not the run succeeded, so the rows also take the codes of a failed run that
    // still returned lists. Without a source list the rows keep their old codes.
    if (reply.source)
        MergePromoteRebaseResult(reply.source.get(), reply.destination.get(), reply.actions.get(),
                                 reply.reasons.get(), force);
    // Comes after the merge on purpose: the merge reads the selection and may add rows to it, and
    // those added rows are then marked as processed together with the ones the user chose. After a
    // failure the selection stays, ready for another try.
    if (result) {
        MarkAllSelectedAsProcessed();
        m_list->clearSelection();
    }
    // Called directly because a failed run can change a row's codes while the selection stays the
    // same.
    slotSelectionChanged();
}

// Works in two passes. The first gives each selected row the returned item of the same name and
// path; the second looks among the unselected rows for returned items the first pass left over.
// Index m runs through the returned lists and k through the dialog's own, and the two must not be
// mixed.
void CMOXPromoteRebaseFailedDlg::MergePromoteRebaseResult(CMOXFileList* source, CMOXFileList* destination,
                                                          CAdvDynamicArray* actions,
                                                          CAdvDynamicArray* reasons, bool force) {
    if (!source || !destination || !m_pSourceFiles || !m_pDestinationFiles) return;
    // Reads a 1-based code and touches value only on success. With three entries, 1 to 3 can be
    // read, while 0, 4 or a null array return false.
    const auto codeAt = [](const CAdvDynamicArray* array, uint32_t m, uint32_t& value) {
        if (!array || m == 0 || m > array->GetCount()) return false;
        uint32_t v = 0;
        if (!array->FetchItemAt(m, &v)) return false;
        value = v;
        return true;
    };
    bool newRepository = false;
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    for (QTreeWidgetItem* row : selected) {
        const uint32_t k = IndexOfRow(row);
        CMOXFileListObj* s = SourceOf(row);
        CMOXFileListObj* d = m_pDestinationFiles->FetchMOXFileListObjAt(k);
        // The source item at index k has to be the very object the row points at. Without this
        // test a mismatch would write the codes into another row's place in the opener's arrays.
        if (!s || !d || m_pSourceFiles->FetchMOXFileListObjAt(k) != s) continue;
        // There is no count test; the loop ends at the first index where either returned list has
        // no item, which also covers lists of different length.
        for (uint32_t m = 1;; ++m) {
            CMOXFileListObj* rs = source->FetchMOXFileListObjAt(m);
            CMOXFileListObj* rd = destination->FetchMOXFileListObjAt(m);
            if (!rs || !rd) break;
            if (!(rs->m_name == s->m_name && rs->m_repositoryPath == s->m_repositoryPath)) continue;
            // Copies into the existing destination item instead of replacing it, so pointers to it
            // stay valid. From the returned source item only the version is taken over. Both
            // happen even when no codes came back for it.
            d->CopyFrom(*rd);
            s->m_version = rs->m_version;
            uint32_t action = 0, reason = 0;
            // The codes are replaced as a pair or not at all, so a row cannot show a new action
            // beside an old reason.
            if (codeAt(actions, m, action) && codeAt(reasons, m, reason)) {
                SetBranchActionAtIndex(k, action);
                SetBranchReasonAtIndex(k, reason);
                RenderRow(row, action, reason, *s);
                // A selected repository that came back as new forces the second pass, even if the
                // counts alone would end the merge.
                if (reason == eBranchReasonNew && s->IsRepository()) newRepository = true;
            }
            // Has to follow RenderRow, which sets the icon from the codes and would otherwise
            // cover the attached mark. Repositories do not get the mark.
            if ((rs->m_flags & kFlagAttached) && !(rs->m_flags & CMOXFileListObj::kFlagRepository)) {
                s->m_flags |= kFlagAttached;
                row->setIcon(kColumnStatus, m_pixmapAttached);
            }
            // The mark goes on the returned item, not on the dialog's own, and keeps the second
            // pass from using this item again.
            rs->m_flags |= kFlagMatched;
            break;
        }
    }
    // With three rows selected and three items returned the merge ends here; with five returned,
    // two may belong to unselected rows and the search goes on.
    if (!newRepository && static_cast<uint32_t>(selected.size()) >= source->GetCount()) return;
    for (uint32_t m = 1;; ++m) {
        CMOXFileListObj* rs = source->FetchMOXFileListObjAt(m);
        CMOXFileListObj* rd = destination->FetchMOXFileListObjAt(m);
        if (!rs || !rd) break;
        if (rs->m_flags & kFlagMatched) continue;
        uint32_t action = 0, reason = 0;
        if (!codeAt(actions, m, action) || !codeAt(reasons, m, reason)) continue;
        // Of the leftover items only those with one of the two "new" reasons may change a row the
        // user did not select.
        if (reason != eBranchReasonNew && reason != eBranchReasonNewBecauseTargetRemoved) continue;
        for (int r = 0; r < m_list->topLevelItemCount(); ++r) {
            QTreeWidgetItem* row = m_list->topLevelItem(r);
            CMOXFileListObj* s = SourceOf(row);
            // Selected rows were handled by the first pass. A row selected further down in this
            // loop is skipped for later items by the same test.
            if (row->isSelected() || !s ||
                !(s->m_name == rs->m_name && s->m_repositoryPath == rs->m_repositoryPath))
                continue;
            const uint32_t k = IndexOfRow(row);
            SetBranchActionAtIndex(k, action);
            SetBranchReasonAtIndex(k, reason);
            RenderRow(row, action, reason, *s);
            // Selecting the row is how it gets marked as processed, since the caller marks the
            // whole selection after a successful run. Without force, a row whose action is
            // eBranchActionNone is left out.
            if (force || action != eBranchActionNone) row->setSelected(true);
            break;
        }
    }
}

// Works on copies of the destination items, because the removal takes place in the To branch.
// Outside promote, or with nothing to remove, it only releases the copies.
void CMOXPromoteRebaseFailedDlg::slotButtonRemove() {
    std::unique_ptr<CMOXFileList> items(GetFileListCopyOfSelectedDestinationBranchFiles());
    if (!m_bPromote || items->GetCount() == 0) {
        items->EmptyListAndDeleteContents();
        return;
    }
    bool files = false, repositories = false;
    // Sorts the selection by kind to choose the dialog's type: two files and one repository give
    // kRemoveFilesAndRepos, two files alone give kRemoveFiles.
    for (uint32_t i = 1; i <= items->GetCount(); ++i)
        if (const CMOXFileListObj* item = items->FetchMOXFileListObjAt(i))
            (item->IsRepository() ? repositories : files) = true;
    const auto type = files && repositories ? CVRRemoveFilesReposDlg::kRemoveFilesAndRepos
                      : repositories        ? CVRRemoveFilesReposDlg::kRemoveRepository
                                            : CVRRemoveFilesReposDlg::kRemoveFiles;
    bool accepted = false;
    {
        // The inner block ends the dialog's life before the items it was given are deleted below.
        CMOXRemoveFilesReposDlg dialog(GetClientDoc(), m_strToBranch, m_strMainline, this, type, false,
                                       repositories, false);
        dialog.SetFilesToRemove(items.get(), false);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    items->EmptyListAndDeleteContents();
    // A cancelled removal leaves marks and selection alone. An accepted one marks the rows but
    // does not rewrite their codes.
    if (accepted) {
        MarkAllSelectedAsProcessed();
        m_list->clearSelection();
    }
}

void CMOXPromoteRebaseFailedDlg::slotButtonBreakShare() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const CZQString comment = CZQStringFromQString(GetComments());
    // Checked once before the loop, so a missing required comment stops the command before any
    // share is broken. The same comment is then sent for each row.
    if (!doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_strMainline,
                                                             kCommentForPromoteRebase))
        return;
    if (!m_pDestinationFiles || m_pDestinationFiles->GetCount() == 0 || m_list->topLevelItemCount() == 0)
        return;
    CMOXComms* comms = doc->Comms();
    // Sends one request per row with a single name, so success and failure are known row by row.
    for (QTreeWidgetItem* row : m_list->selectedItems()) {
        const uint32_t k = IndexOfRow(row);
        CMOXFileListObj* s = SourceOf(row);
        CMOXFileListObj* d = m_pDestinationFiles->FetchMOXFileListObjAt(k);
        if (!s || !d || !m_pSourceFiles || m_pSourceFiles->FetchMOXFileListObjAt(k) != s) continue;
        CZQStringList names;
        names.AddStringToList(d->m_name);
        uint8_t status;
        {
            CVRChangeCursor wait(Qt::WaitCursor);
            // Cleared before each call so that the text of an earlier call does not linger. The
            // block also ends the wait cursor before a failure message can appear.
            comms->SetLastErrorMessage(CZQString());
            // The share is broken in the To branch, at the destination item's path: the parent for
            // a promote, the child for a rebase.
            status = comms->BreakShare(m_strToBranch, d->m_repositoryPath, names, comment, false);
        }
        if (status != kCmdStatusOK) {
            CZQString prefix("Error breaking share \"");
            prefix += d->m_repositoryPath;
            prefix += "\": ";
            MOXShowStatusFailure(this, prefix, comms->ResultOf(status));
            // The first failure ends the loop. Rows done before it keep their broken shares and
            // new codes, and the rows after it are not tried.
            break;
        }
        MarkItemAsProcessed(row);
        // The row turns into an ordinary promote or rebase that can now be sent. Only the action
        // is stored; the reason text is built from eBranchReasonShareBroken, and the stored reason
        // is not written here.
        const uint32_t action = m_bPromote ? eBranchActionPromote : eBranchActionRebase;
        SetBranchActionAtIndex(k, action);
        row->setIcon(kColumnStatus, g_ppixmapListOk ? *g_ppixmapListOk : QPixmap());
        row->setText(kColumnAction, GetTextForAction(action, false));
        row->setText(kColumnReason, GetTextForReason(action, eBranchReasonShareBroken, false,
                                                     !s->IsRepository(), CZQString()));
    }
    slotSelectionChanged();
}

void CMOXPromoteRebaseFailedDlg::slotButtonDifferences() {
    if (m_bDuplicateChanges) return DuplicateDifferences();
    CMOXFileListObj* s = nullptr;
    CMOXFileListObj* d = nullptr;
    GetSelectedSingleSourceAndDestinationFiles(s, d);
    CMOXClientDoc* doc = GetClientDoc();
    // Both ends must be files, as a repository has no content to compare.
    if (!doc || !s || !d || s->IsRepository() || d->IsRepository()) return;
    // The From side is pinned to the version in the list, while the To side passes an empty
    // version. The encoding follows the source item's type and the file type comes from the
    // destination item.
    doc->LaunchDiff(this, m_strFromBranch, m_strToBranch, FullPath(*s), FullPath(*d), s->m_version,
                    CZQString(), d->m_fileType,
                    MOXEncodingForFileType(doc, s->m_repositoryPath, s->m_fileType), 1, CZQString());
}

// A change of several versions compares its first and last version in the
// From branch; a change of one version compares it with the To branch's
// current version of the file.
void CMOXPromoteRebaseFailedDlg::DuplicateDifferences() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXChangeObject* change = GetSelectedSingleChangeObject();
    if (!doc || !change) return;
    CZQString repository, name;
    SplitChangePath(*change, repository, name);
    // The file found below lies inside this object, so it must stay alive until LaunchDiff has
    // been called.
    std::unique_ptr<CRepositoryObjStub> held(doc->GetRepositoryObject(m_strFromBranch, repository, true));
    // Looked up by the change's branch file id rather than by the name split from its path. If the
    // repository or the file is not found, the command ends without a message.
    const CRepositoryFile* file =
        held ? held->GetFiles().FindRepositoryFileByBranchFileID(change->m_branchFileID) : nullptr;
    if (!file) return;
    const CZQString encoding = MOXEncodingForFileType(doc, change->m_filePath, file->m_fileType);
    // Versions 4 to 7 compare "4" with "7", both in the From branch. A change with start and end 4
    // compares "4" there with an empty version in the To branch.
    const bool oneVersion = change->m_startVersion == change->m_endVersion;
    doc->LaunchDiff(this, m_strFromBranch, oneVersion ? m_strToBranch : m_strFromBranch, change->m_filePath,
                    change->m_filePath, Decimal(change->m_startVersion),
                    oneVersion ? CZQString() : Decimal(change->m_endVersion), file->m_fileType, encoding, 1,
                    CZQString());
}

void CMOXPromoteRebaseFailedDlg::slotButtonHistory() {
    if (m_bDuplicateChanges) {
        // The change's file as the From branch holds it, its last version
        // selected.
        const CMOXChangeObject* change = GetSelectedSingleChangeObject();
        CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
        if (!change || !comms) return;
        CZQString repository, name;
        SplitChangePath(*change, repository, name);
        CMOXFileList* raw = nullptr;
        const uint8_t status =
            comms->GetFile(repository, m_strFromBranch, name, raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> listed(raw);
        const CMOXFileListObj* first = listed ? listed->FetchMOXFileListObjAt(1) : nullptr;
        const CMOXFileListObj* second = listed ? listed->FetchMOXFileListObjAt(2) : nullptr;
        // The answer has to be exactly two items, the repository first and the file second;
        // anything else ends silently. Status and count are tested before the two pointers are
        // used.
        if (status != kCmdStatusOK || listed->GetCount() != 2 || !first->IsRepository() || !second->IsFile())
            return;
        CMOXHistoryRequest request;
        request.doc = GetClientDoc();
        request.parent = this;
        request.branch = m_strFromBranch;
        request.repository = first;
        request.item = second;
        request.preselectVersion = Decimal(change->m_endVersion);
        request.hideDifferencesReport = true;
        MOXOpeners::Ask<CMOXHistoryOpener>(request);
        return;
    }
    std::unique_ptr<CMOXFileList> items(GetFileListCopyOfSelectedSourceBranchFiles());
    // Only the first selected item is shown, even when several rows are selected.
    if (const CMOXFileListObj* item = items->FetchMOXFileListObjAt(1)) {
        // The request wants a repository beside the item. For a file one is built here from its
        // path and the repository flag; a selected repository serves as both. The local object has
        // to outlive the Ask call, which receives its address.
        CMOXFileListObj repository;
        repository.m_flags = CMOXFileListObj::kFlagRepository;
        repository.m_repositoryPath = item->m_repositoryPath;
        CMOXHistoryRequest request;
        request.doc = GetClientDoc();
        request.parent = this;
        request.branch = m_strFromBranch;
        request.repository = item->IsRepository() ? item : &repository;
        request.item = item;
        request.preselectVersion = item->m_version;
        request.hideDifferencesReport = true;
        MOXOpeners::Ask<CMOXHistoryOpener>(request);
    }
    items->EmptyListAndDeleteContents();
}

void CMOXPromoteRebaseFailedDlg::slotButtonProperties() {
    if (m_bDuplicateChanges) {
        // The change's file in the From branch.
        const CMOXChangeObject* change = GetSelectedSingleChangeObject();
        if (!change) return;
        CZQString repository, name;
        SplitChangePath(*change, repository, name);
        CMOXFileList items;
        // The item is held by the list and is also the request's object, so it is deleted through
        // the list, and only after the request has returned.
        auto* item = new CMOXFileListObj();
        item->m_name = name;
        item->m_repositoryPath = repository;
        items.AddMOXFileListObjToList(item, false, false);
        CMOXPropertiesRequest request;
        request.doc = GetClientDoc();
        request.object = item;
        request.branch = m_strFromBranch;
        request.parent = this;
        request.items = &items;
        // Passed by address so that the properties side can set it; the member is tested after the
        // call.
        request.forceLogoff = &m_bForceLogoff;
        MOXOpeners::Ask<CMOXPropertiesOpener>(request);
        items.EmptyListAndDeleteContents();
        if (m_bForceLogoff) reject();
        return;
    }
    std::unique_ptr<CMOXFileList> items(GetFileListCopyOfSelectedSourceBranchFiles());
    if (const CMOXFileListObj* item = items->FetchMOXFileListObjAt(1)) {
        CMOXPropertiesRequest request;
        request.doc = GetClientDoc();
        request.object = item;
        request.branch = m_strFromBranch;
        request.parent = this;
        request.repository = item->IsRepository();
        request.items = items.get();
        // A repository's request goes out without the log-off flag. The test at the end still
        // reads the member, which the Do File runs are handed as well.
        if (!request.repository) request.forceLogoff = &m_bForceLogoff;
        MOXOpeners::Ask<CMOXPropertiesOpener>(request);
    }
    items->EmptyListAndDeleteContents();
    // A forced log-off closes the dialog as rejected, so its opener does not take it for a
    // confirmation. The copies are released first.
    if (m_bForceLogoff) reject();
}

void CMOXPromoteRebaseFailedDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString comment = CZQStringFromQString(GetComments());
    // A missing required comment or a cancelled label step keeps the dialog open with its
    // contents. Without a document the comment check is skipped.
    if (doc && !doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this,
                                                                    m_strMainline, kCommentForPromoteRebase))
        return;
    if (!RunNewLabelStep()) return;
    CMOXDialog::accept();
}

void CMOXPromoteRebaseFailedDlg::slotExternalProcessComplete() {
    // The viewer was started through the document by LaunchDiff, so its end is passed on to the
    // document as well.
    if (CMOXClientDoc* doc = GetClientDoc()) doc->KillExternalProcess();
}

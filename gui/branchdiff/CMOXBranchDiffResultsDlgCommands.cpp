// The branch comparison window's commands on the selected rows: Expand All
// and Collapse All, Differences, the differences report, View, History,
// Info, Merge and Copy in either direction, Remove, Restore, Rename,
// Promote and Rebase; the context menus, the show check boxes and Ctrl+A.
// Each command that changed a branch fetches the comparison again and marks
// that branch changed for the opener.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/views/CVRQDifferencesTextEdit.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXCopyCheckinDlg.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/panes/history/CMOXDifferenceReportDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

using Row = CMOXBranchDiffResultsObj;
using Obj = CMOXFileListObj;

constexpr int16_t kSnapshotBranch = 2;
constexpr uint32_t kDestroyFile = 49;
constexpr int32_t kConfiguredTool = 1;
constexpr int kReportColumn = 60;
constexpr int kReportStep = 10;
constexpr int kPreviewTopOffset = 20;
// The comment rule of adding, which restoring follows.
constexpr int32_t kRestoreCommentDialog = 1;

// A list of copies the caller's dialog reads but does not own.
struct FileListDeleter {
    void operator()(CMOXFileList* list) const {
        if (!list) return;
        list->EmptyListAndDeleteContents();
        delete list;
    }
};
using OwnedList = std::unique_ptr<CMOXFileList, FileListDeleter>;

const Obj* SideOf(const Row* row, int side) {
    if (!row) return nullptr;
    return side == 1 ? row->GetItem1() : side == 2 ? row->GetItem2() : nullptr;
}

CZQString FullPath(const Obj& record) {
    CZQString path = record.m_repositoryPath;
    path += "/";
    path += record.m_name;
    return path;
}

CZQString MainlineOf(const CZQString& path) {
    CZQString root;
    GetRootFromRepoPath(path, root);
    return root;
}

CZQString ParentOf(const CZQString& path) {
    CZQString folder;
    GetDirectoryFromFullFilePathname(path, folder);
    return folder;
}

// A copy of the record, its path the row's name for the side when a moved
// repository's name there differs from the record's path.
std::unique_ptr<Obj> EffectiveRecord(const Row& row, const Obj& record, int side) {
    std::unique_ptr<Obj> copy(record.Clone());
    const bool movedRepository = (row.m_state & Row::kStateMoved) && (row.m_state & Row::kStateRepository);
    const CZQString& name = side == 1 ? row.m_name1 : row.m_name2;
    if (movedRepository && name.Compare(record.m_repositoryPath, false) != 0) copy->m_repositoryPath = name;
    return copy;
}

// A copy whose name is the text after the first "/" when the name holds one.
std::unique_ptr<Obj> WithoutFolder(const Obj& record) {
    std::unique_ptr<Obj> copy(record.Clone());
    const std::string name(record.m_name.GetSafeStringPtr());
    const size_t slash = name.find('/');
    if (slash != std::string::npos) copy->m_name = name.substr(slash + 1).c_str();
    return copy;
}

bool IsMovedRow(const Row& row) { return (row.m_state & Row::kStateMoved) != 0; }

bool HasSlash(const CZQString& text) { return std::string(text.GetSafeStringPtr()).find('/') != std::string::npos; }

bool IsReportTextType(int32_t type) {
    return type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text ||
           (type >= kMOXFileTypeTextCRLF && type <= kMOXFileTypeUTF8TextLF);
}

bool WriteAll(CZQFile& file, const CZQString& text) {
    const uint32_t length = text.GetLength();
    return length == 0 || file.Write(text.GetSafeStringPtr(), length) == length;
}

void DropFile(CZQFile*& file) {
    if (!file) return;
    file->Close();
    file->Remove();
    delete file;
    file = nullptr;
}

}  // namespace

// ---- Expand All, Collapse All ----

void CMOXBranchDiffResultsDlg::slotBranchDiffExpandAll() {
    CVRChangeCursor cursor(Qt::WaitCursor);
    ConnectExpansion(false);
    m_pBranchDiffTreeViewBranch1->expandAll();
    m_pBranchDiffTreeViewBranch2->expandAll();
    ConnectExpansion(true);
    if (m_model) m_model->SetAllReposExpandedInViews(true, nullptr);
    UpdateDisplayOfDiffMap();
    UpdateButtonEnables();
    UpdateExpandCollapseButtonEnables();
}

void CMOXBranchDiffResultsDlg::slotBranchDiffCollapseAll() {
    CVRChangeCursor cursor(Qt::WaitCursor);
    ConnectExpansion(false);
    m_pBranchDiffTreeViewBranch1->collapseAll();
    m_pBranchDiffTreeViewBranch2->collapseAll();
    ConnectExpansion(true);
    if (m_model) m_model->SetAllReposExpandedInViews(false, nullptr);
    // The top repository stays open (tree 2 follows through the mirror).
    m_pBranchDiffTreeViewBranch1->expand(m_side1->index(0, 0));
    UpdateDisplayOfDiffMap();
    UpdateButtonEnables();
    UpdateExpandCollapseButtonEnables();
}

// ---- Differences, View, History, Info ----

void CMOXBranchDiffResultsDlg::slotBranchDiffDifferences() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    const Row* row = items.size() == 1 ? items[0]->GetRow() : nullptr;
    if (!row || !row->GetItem1() || !row->GetItem2() || !m_window || !m_window->Comms()) return;
    const uint8_t status = m_window->ServerConnect(false);
    if (status != kCmdStatusOK) {
        MOXShowStatusFailure(this, CZQString("Error connecting to server: "), CMOXResult::Of(status));
        return;
    }
    const Obj& one = *row->GetItem1();
    const Obj& two = *row->GetItem2();
    CZQString encoding;
    if (CMOXClientCacheManager* cache = m_window->ClientCache())
        if (std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(MainlineOf(one.m_repositoryPath), true, this))
            options->GetEncodingForFileType(one.m_fileType, encoding);
    m_window->LaunchDiff(this, m_branch1 ? m_branch1->m_name : CZQString(),
                         m_branch2 ? m_branch2->m_name : CZQString(), FullPath(one), FullPath(two), one.m_version,
                         two.m_version, one.m_fileType, encoding, kConfiguredTool, CZQString());
    m_window->Comms()->ServerDisconnect(false);
}

void CMOXBranchDiffResultsDlg::slotBranchDiffView() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    const Row* row = items.size() == 1 ? items[0]->GetRow() : nullptr;
    const Obj* record = SideOf(row, m_focusedSide);
    if (!record || !m_window) return;
    const CMOXBranch* branch = BranchOf(m_focusedSide);
    const std::unique_ptr<Obj> shown = WithoutFolder(*record);
    bool checkedOut = false;
    m_window->LaunchEditFile(branch ? branch->m_name : CZQString(), shown.get(), shown->m_version, CZQString(), true,
                             false, this, &checkedOut, nullptr);
}

void CMOXBranchDiffResultsDlg::slotBranchDiffHistory() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    const Row* row = items.size() == 1 ? items[0]->GetRow() : nullptr;
    const Obj* record = SideOf(row, m_focusedSide);
    if (!record || !m_window) return;
    const CMOXBranch* branch = BranchOf(m_focusedSide);
    const bool snapshot = branch && branch->m_type == kSnapshotBranch;
    std::unique_ptr<Obj> effective = EffectiveRecord(*row, *record, m_focusedSide);
    if (HasSlash(effective->m_name)) effective = WithoutFolder(*effective);
    CMOXHistoryDlg dialog(m_window, this, false, false, false, false);
    dialog.SetItemToHistory(branch ? branch->m_name : CZQString(), snapshot, effective.get(), effective.get());
    dialog.exec();
    if (dialog.WereChangesMade()) RefreshResultsFromServer();
}

void CMOXBranchDiffResultsDlg::slotBranchDiffProperties() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    const Row* row = items.size() == 1 ? items[0]->GetRow() : nullptr;
    const Obj* record = SideOf(row, m_focusedSide);
    if (!record || !m_window) return;
    const CMOXBranch* branch = BranchOf(m_focusedSide);
    const CZQString name = branch ? branch->m_name : CZQString();
    OwnedList list(new CMOXFileList());
    if (row->IsRepositoryRow()) {
        std::unique_ptr<Obj> effective = EffectiveRecord(*row, *record, m_focusedSide);
        const Obj* shown = effective.get();
        list->AddMOXFileListObjToList(effective.release(), false, false);
        CMOXPropertiesRepoDlg dialog(m_window, shown, name, this);
        dialog.SetReposToProperties(list.get(), false);
        dialog.m_bReadOnly = true;
        dialog.exec();
    } else {
        Obj* copy = record->Clone();
        list->AddMOXFileListObjToList(copy, false, false);
        CMOXPropertiesFileDlg dialog(m_window, copy, name, this);
        dialog.SetFilesToProperties(list.get(), false);
        dialog.m_bReadOnly = true;
        dialog.exec();
    }
}

// ---- Merge, Copy ----

void CMOXBranchDiffResultsDlg::slotBranchDiffMergeTo1() {
    m_focusedSide = 2;
    HandleBranchDiffMerge();
}

void CMOXBranchDiffResultsDlg::slotBranchDiffMergeTo2() {
    m_focusedSide = 1;
    HandleBranchDiffMerge();
}

void CMOXBranchDiffResultsDlg::HandleBranchDiffMerge() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    const Row* row = items.size() == 1 ? items[0]->GetRow() : nullptr;
    if (!row || !row->GetItem1() || !row->GetItem2() || !m_window) return;
    const int s = m_focusedSide == 2 ? 2 : 1, t = s == 1 ? 2 : 1;
    const Obj& source = *SideOf(row, s);
    const Obj& target = *SideOf(row, t);
    const CMOXBranch* sourceBranch = BranchOf(s);
    const CMOXBranch* targetBranch = BranchOf(t);
    CZQString encoding;
    if (CMOXClientCacheManager* cache = m_window->ClientCache())
        if (std::shared_ptr<CMOXMainlineOptions> options =
                cache->GetMainlineOptions(MainlineOf(target.m_repositoryPath), true, this))
            options->GetEncodingForFileType(target.m_fileType, encoding);
    CZQString workingDir;
    bool useLocal = false;
    const CZQString* checkoutDir = target.GetCheckoutWorkDir();
    if ((target.m_flags & Obj::kFlagCheckedOut) && checkoutDir && !checkoutDir->IsEmpty() && m_window->Comms()) {
        // User names are the same whatever their case.
        bool mine = target.m_checkedOutBy.Compare(m_window->Comms()->GetUserName(), true) == 0;
        const CZQStringList& former = m_window->Comms()->GetOldUsernames();
        for (uint32_t i = 1; !mine && i <= former.GetCount(); ++i)
            if (const CZQString* old = former.GetStringAt(i))
                mine = target.m_checkedOutBy.Compare(*old, true) == 0;
        if (mine) {
            workingDir = *checkoutDir;
            useLocal = true;
        }
    }
    CMOXAdvancedDiffDlg dialog(m_window, targetBranch ? targetBranch->m_name : CZQString(), FullPath(target),
                               target.m_version, true, workingDir, true, target.m_fileType, encoding, this, useLocal,
                               sourceBranch ? sourceBranch->m_name : CZQString(), FullPath(source), source.m_version);
    dialog.exec();
    if (dialog.m_bChangesMade) {
        RefreshResultsFromServer();
        SetBranchChanged(t);
    }
}

void CMOXBranchDiffResultsDlg::slotBranchDiffCopyTo1() {
    m_focusedSide = 2;
    HandleBranchDiffCopy();
}

void CMOXBranchDiffResultsDlg::slotBranchDiffCopyTo2() {
    m_focusedSide = 1;
    HandleBranchDiffCopy();
}

void CMOXBranchDiffResultsDlg::HandleBranchDiffCopy() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    std::vector<const Row*> rows;
    for (CMOXBranchDiffTreeModelItem* item : items)
        if (item->GetRow()) rows.push_back(item->GetRow());
    if (rows.empty() || !m_window) return;
    const int s = m_focusedSide == 2 ? 2 : 1, t = s == 1 ? 2 : 1;
    CMOXCopyCheckinDlg dialog(m_window, BranchOf(s), BranchOf(t), rows, s == 1, this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::unique_ptr<Obj> record(dialog.TakeResultRecord());
    if (items.size() == 1 && record) {
        CMOXBranchDiffTreeModelItem* item = items[0];
        Row* row = item->GetRow();
        if (t == 1)
            row->SetItem1(record.release());
        else
            row->SetItem2(record.release());
        row->m_state &= ~(Row::kStateChanged | Row::kStateMissing);
        item->RefreshCachedData();
        UpdateDisplayCounters();
        UpdateDisplayOfDiffMap();
        UpdateButtonEnables();
    }
    SetBranchChanged(t);
    RefreshResultsFromServer();
}

void CMOXBranchDiffResultsDlg::SetBranchChanged(int side) {
    if (side == 1)
        m_branch1Changed = true;
    else
        m_branch2Changed = true;
}

// ---- Remove, Restore, Rename ----

void CMOXBranchDiffResultsDlg::slotBranchDiffRemove() {
    const int s = m_focusedSide;
    const CMOXBranch* branch = BranchOf(s);
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    if (!branch || !m_window || items.empty()) return;
    OwnedList list(new CMOXFileList());
    bool files = false, repositories = false, destroyAllowed = true;
    std::shared_ptr<CMOXNewSecurity> security =
        m_window->ClientCache() ? m_window->ClientCache()->GetSecurity(nullptr, false) : nullptr;
    for (CMOXBranchDiffTreeModelItem* item : items) {
        const Row* row = item->GetRow();
        const Obj* record = SideOf(row, s);
        if (!record) continue;
        const bool repository = record->IsRepository();
        if (repository ? files : repositories) continue;
        std::unique_ptr<Obj> copy = repository ? EffectiveRecord(*row, *record, s) : std::unique_ptr<Obj>(record->Clone());
        (repository ? repositories : files) = true;
        const CZQString path = repository ? ParentOf(copy->m_repositoryPath) : copy->m_repositoryPath;
        if (!security || !security->CanUserDo(path, branch->GetRecordID(), kDestroyFile)) destroyAllowed = false;
        // Moved rows can reach one record twice: it is listed once.
        if (list->AddMOXFileListObjToList(copy.get(), false, IsMovedRow(*row))) copy.release();
    }
    if (list->GetCount() == 0) return;
    CMOXRemoveFilesReposDlg dialog(m_window, branch->m_name, MainlineOf(branch->m_rootRepositoryPath), this,
                                   repositories ? CMOXRemoveFilesReposDlg::eRemoveType(1)
                                                : CMOXRemoveFilesReposDlg::eRemoveType(0),
                                   destroyAllowed, false, true);
    dialog.SetFilesToRemove(list.get(), false);
    if (dialog.exec() != QDialog::Accepted) return;
    RefreshResultsFromServer();
    SetBranchChanged(s);
}

void CMOXBranchDiffResultsDlg::slotBranchDiffRestore() {
    const int s = m_focusedSide;
    const CMOXBranch* branch = BranchOf(s);
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    if (!branch || items.empty() || !m_window || !m_window->Comms()) return;
    const CZQString mainline = MainlineOf(m_repository);
    CGenericFilesCommentsDlg dialog(mainline, m_window,
                                    static_cast<CGenericFilesCommentsDlg::eDlgType>(kRestoreCommentDialog), this);
    dialog.setModal(true);
    dialog.setWindowTitle(QStringLiteral("Restore Files / Repositories"));
    if (g_ppixmapBranchDiff) dialog.setWindowIcon(QIcon(*g_ppixmapBranchDiff));
    dialog.m_labelFiles->setText(QStringLiteral("Items:"));
    dialog.m_peditBranch->setText(ToShownQString(branch->m_name));
    SetQtWidgetReadOnly(dialog.m_peditBranch, dialog.palette().color(QPalette::Window), true);
    SwapQtOkCancelButtonsOnMac(dialog.m_buttonOK, dialog.m_buttonCancel);
    QString text;
    int mode = -1;  // 0 files, 1 repositories
    const QFontMetrics metrics(dialog.m_peditFiles->font());
    const int frame = dialog.m_peditFiles->width();
    for (CMOXBranchDiffTreeModelItem* item : items) {
        const Row* row = item->GetRow();
        const Obj* record = SideOf(row, s);
        if (!record) continue;
        if (mode < 0) mode = record->IsRepository() ? 1 : 0;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        const std::unique_ptr<Obj> shown = record->IsRepository() ? EffectiveRecord(*row, *record, s)
                                                                  : std::unique_ptr<Obj>(record->Clone());
        text += ToShownQString(shown->m_repositoryPath);
        if (!record->IsRepository()) text += QStringLiteral("/") + ToShownQString(record->m_name);
        const int wide = metrics.horizontalAdvance(text);
        if (frame > 0 && wide > frame) {
            const int keep = static_cast<int>((double(frame) / double(wide) - 0.04) * text.size());
            text = text.left(std::max(0, keep)) + QStringLiteral("...");
            break;
        }
    }
    dialog.m_peditFiles->setText(text);
    dialog.m_peditFiles->setCursorPosition(0);
    SetQtWidgetReadOnly(dialog.m_peditFiles, dialog.palette().color(QPalette::Window), true);
    if (mode == 1) dialog.SetOptionalCheckbox(CZQString("&Recursive restore"), true, false);
    CZQString comment;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return;
        dialog.GetCommentsText(comment);
        comment.TrimRight();
        CMOXClientCacheManager* cache = m_window->ClientCache();
        if (!cache || cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline,
                                                             CGenericFilesCommentsDlg::CommentOptionOfType(kRestoreCommentDialog)))
            break;
    }
    const bool recursive = mode == 1 && dialog.GetOptionalCheckboxIsChecked();
    CMOXComms* comms = m_window->Comms();
    const uint8_t connected = m_window->ServerConnect(false);
    if (connected != kCmdStatusOK) {
        MOXShowStatusFailure(this, CZQString("Error attempting to restore - could not connect: "),
                             CMOXResult::Of(connected), g_ppixmapBranchDiff);
        return;
    }
    {
        CVRChangeCursor cursor(Qt::WaitCursor);
        for (CMOXBranchDiffTreeModelItem* item : items) {
            const Row* row = item->GetRow();
            const Obj* record = SideOf(row, s);
            if (!record) continue;
            CZQString repository = record->m_repositoryPath;
            if (record->IsRepository()) {
                const std::unique_ptr<Obj> effective = EffectiveRecord(*row, *record, s);
                repository = ParentOf(effective->m_repositoryPath);
            }
            const CMOXResult result = MOXRestoreFileOrDirectory(*comms, branch->m_name, repository, record->m_name,
                                                                comment, mode == 1 && recursive);
            if (!result.Ok()) {
                CZQString prefix("Error attempting to restore ");
                prefix += ZQShownName(record->m_name);
                prefix += ": ";
                MOXShowFailure(this, prefix, result, g_ppixmapBranchDiff);
                break;
            }
        }
    }
    comms->DoneWithMultipleTransactions();
    SetBranchChanged(s);
    RefreshResultsFromServer();
    comms->ServerDisconnect(false);
}

void CMOXBranchDiffResultsDlg::slotBranchDiffRename() {
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    CMOXBranchDiffTreeModelItem* item = items.size() == 1 ? items[0] : nullptr;
    Row* row = item ? item->GetRow() : nullptr;
    if (!row || !row->GetItem1() || !row->GetItem2() || !m_window) return;
    const int s = m_focusedSide == 2 ? 2 : 1, t = s == 1 ? 2 : 1;
    const CMOXBranch* branch = BranchOf(s);
    const Obj& mine = *SideOf(row, s);
    const Obj& other = *SideOf(row, t);
    const CZQString branchName = branch ? branch->m_name : CZQString();
    const bool repository = row->IsRepositoryRow();
    const CZQString path = repository ? mine.m_repositoryPath : FullPath(mine);
    const CZQString newName = other.m_name;
    if (branchName.IsEmpty() || path.IsEmpty() || newName.IsEmpty()) return;
    CMOXRenameDlg dialog(this, m_window, branchName, path, repository);
    dialog.ForceNewName(newName);
    if (dialog.exec() != QDialog::Accepted) return;
    SetBranchChanged(s);
    const bool inChangelist = dialog.GetChosenChangelist() != 0xFFFFFFFFu;
    // Shown the changelists after the rename, the user may have committed
    // the changelist there: only the server knows the names now.
    const bool committed = inChangelist && dialog.WereChangelistsShown();
    if (repository) {
        if (!inChangelist || committed) RefreshResultsFromServer();
        return;
    }
    Obj* record = const_cast<Obj*>(SideOf(row, s));
    if (!inChangelist) {
        row->m_state &= ~Row::kStateRenamed;
        record->m_name = newName;
        (s == 1 ? row->m_name1 : row->m_name2) = newName;
    } else {
        record->m_flags |= Obj::kFlagChangePending;
        if (committed) return RefreshResultsFromServer();
    }
    item->RefreshCachedData();
    UpdateDisplayCounters();
    UpdateDisplayOfDiffMap();
    UpdateButtonEnables();
}

// ---- Promote, Rebase ----

void CMOXBranchDiffResultsDlg::slotBranchDiffPromote() { PromoteOrRebase(true); }
void CMOXBranchDiffResultsDlg::slotBranchDiffRebase() { PromoteOrRebase(false); }

void CMOXBranchDiffResultsDlg::PromoteOrRebase(bool promote) {
    if (!m_branch1IsAncestor && !m_branch2IsAncestor) return;
    const int descendant = m_branch2IsAncestor ? 1 : 2, ancestor = descendant == 1 ? 2 : 1;
    const CMOXBranch* descendantBranch = BranchOf(descendant);
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(false);
    if (!descendantBranch || items.empty() || !m_window) return;
    OwnedList list(new CMOXFileList());
    CZQString path;
    for (CMOXBranchDiffTreeModelItem* item : items) {
        const Row* row = item->GetRow();
        const Obj* record = SideOf(row, descendant);
        if (!record) {
            record = SideOf(row, ancestor);
            if (record && (record->m_flags & Obj::kFlagRemoved)) record = nullptr;
        }
        if (!record) continue;
        std::unique_ptr<Obj> copy(record->Clone());
        if (!list->AddMOXFileListObjToList(copy.get(), false, IsMovedRow(*row))) continue;
        copy.release();
        path = record->m_repositoryPath;
    }
    if (list->GetCount() == 0) return;
    bool accepted = false;
    if (promote) {
        CMOXPromoteBranchDlg dialog(m_window, descendantBranch, path, true, this);
        // The dialog takes the list and the copies in it.
        dialog.SetFilesToPromote(list.release(), true);
        dialog.SetBranchToPromoteTo(BranchOf(ancestor));
        accepted = dialog.exec() == QDialog::Accepted;
    } else {
        CMOXRebaseBranchDlg dialog(m_window, descendantBranch, path, true, this);
        dialog.SetFilesToRebase(list.release(), true);
        dialog.SetOnlyAllowRebaseToLatest();
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted) return;
    RefreshResultsFromServer();
    SetBranchChanged(promote ? ancestor : descendant);
}

// ---- the differences report ----

CZQString CMOXBranchDiffResultsDlg::PaddedReportPath(const CZQString& path) {
    const QString text = ToQString(path);
    const int length = text.size();
    const int target = length < kReportColumn ? kReportColumn : (length / kReportStep + 1) * kReportStep;
    return CZQStringFromQString(text + QString(target - length, QLatin1Char(' ')));
}

void CMOXBranchDiffResultsDlg::slotBranchDiffDiffReport() {
    CMOXDifferenceReportDlg options(m_window, this);
    options.SetReportOptions(m_reportOptions);
    if (options.exec() != QDialog::Accepted) return;
    options.GetReportOptions(m_reportOptions);
    m_lastReportFormat = kMOXFileTypeUTF8Text;
    DropFile(m_lastReportFile);

    auto* file = new CZQFile;
    if (!file->CreateOpenTempFile(CZQString())) {
        delete file;
        VRMessageBox(CZQString("Failed to create temporary file."), this, QMessageBox::Critical);
        return;
    }
    m_lastReportFile = file;
    CZQString text("                    Tavrin MOX Branch Differences Report\n\nBranch 1:    ");
    text += m_branch1 ? m_branch1->m_name : CZQString();
    text += "\nBranch 2:    ";
    text += m_branch2 ? m_branch2->m_name : CZQString();
    text += "\n\n\n";
    bool ok = WriteAll(*file, text);
    const std::vector<CMOXBranchDiffTreeModelItem*> items = SelectedItems(true);
    if (ok && items.empty()) ok = WriteAll(*file, CZQString("No files were selected.\n"));
    CMOXComms* comms = m_window ? m_window->Comms() : nullptr;
    for (size_t i = 0; ok && i < items.size(); ++i) {
        const Row* row = items[i]->GetRow();
        if (!row) continue;
        const Obj* one = row->GetItem1();
        const Obj* two = row->GetItem2();
        if (row->IsRepositoryRow()) {
            CZQString line = one ? one->m_repositoryPath : two ? two->m_repositoryPath : CZQString();
            line += "\n";
            ok = WriteAll(*file, line);
            continue;
        }
        CZQString path;
        if (one)
            path = HasSlash(row->m_name1) ? row->m_name1 : FullPath(*one);
        else if (two)
            path = HasSlash(row->m_name2) ? two->m_name : FullPath(*two);
        CZQString line = PaddedReportPath(path);
        line += CZQStringFromQString(items[i]->GetDifferenceText(1));
        line += "\n";
        ok = WriteAll(*file, line);
        if (!ok || !one || !two || !(row->m_state & Row::kStateChanged) || !m_branch1 || !m_branch2 ||
            !IsReportTextType(one->m_fileType) || !comms)
            continue;
        CZQString difference, error;
        const uint8_t eol = static_cast<uint8_t>(m_window->GetEOLFormatWithoutAppendOption());
        const uint8_t status =
            (row->m_state & Row::kStateMoved)
                ? comms->GetFileVersionDiffForMoved(FullPath(*one), FullPath(*two), m_branch1->m_name, one->m_version,
                                                    m_branch2->m_name, two->m_version, eol, m_reportOptions,
                                                    difference, error)
                : comms->GetFileVersionDiff(FullPath(*one), m_branch1->m_name, one->m_version, m_branch2->m_name,
                                            two->m_version, eol, m_reportOptions, difference, error);
        if (status != kCmdStatusOK) {
            CZQString prefix("Error getting file diff for: ");
            prefix += FullPath(*one);
            prefix += " - ";
            prefix += error;
            prefix += " ";
            MOXShowStatusFailure(this, prefix, CMOXResult::Of(status));
            DropFile(m_lastReportFile);
            return;
        }
        difference += "\n\n";
        ok = WriteAll(*file, difference);
    }
    file->Close();
    if (!ok) {
        // A report that silently lacks part of its text would read as complete.
        VRMessageBox(CZQString("Failed to write the differences report file."), this, QMessageBox::Critical);
        DropFile(m_lastReportFile);
        return;
    }
    // The preview owns and removes the file from now on.
    m_lastReportFile = nullptr;
    CMOXPreviewDlg preview(this, "Preview Branch Differences Report", file, m_lastReportHtml, true, true, true,
                           kMOXFileTypeUTF8Text, m_window ? &m_window->GetBrowsePathMgr() : nullptr);
    QRect area = geometry();
    area.setTop(area.top() + kPreviewTopOffset);
    preview.setGeometry(area);
    preview.exec();
}

CZQFile* CMOXBranchDiffResultsDlg::StealDiffReportFile(short& fileType, bool& html) {
    CZQFile* file = m_lastReportFile;
    m_lastReportFile = nullptr;
    fileType = m_lastReportFormat;
    html = m_lastReportHtml;
    return file;
}

// ---- Close, menus, show options, Ctrl+A ----

void CMOXBranchDiffResultsDlg::slotCancel() { reject(); }

void CMOXBranchDiffResultsDlg::slotContextMenuBranch1(const QPoint& point) {
    const QModelIndex at = m_pBranchDiffTreeViewBranch1->indexAt(point);
    if (at.isValid() && !m_pBranchDiffTreeViewBranch1->selectionModel()->isSelected(at)) {
        m_pBranchDiffTreeViewBranch1->selectionModel()->select(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_pBranchDiffTreeViewBranch1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::Current);
    }
    m_focusedSide = 1;
    DisplayContextMenu(m_pBranchDiffTreeViewBranch1->viewport()->mapToGlobal(point));
}

void CMOXBranchDiffResultsDlg::slotContextMenuBranch2(const QPoint& point) {
    const QModelIndex at = m_pBranchDiffTreeViewBranch2->indexAt(point);
    if (at.isValid() && !m_pBranchDiffTreeViewBranch2->selectionModel()->isSelected(at)) {
        m_pBranchDiffTreeViewBranch2->selectionModel()->select(
            at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_pBranchDiffTreeViewBranch2->selectionModel()->setCurrentIndex(at, QItemSelectionModel::Current);
    }
    m_focusedSide = 2;
    DisplayContextMenu(m_pBranchDiffTreeViewBranch2->viewport()->mapToGlobal(point));
}

void CMOXBranchDiffResultsDlg::DisplayContextMenu(const QPoint& global) {
    if (!m_treeMenu || !m_actions) return;
    CMOXActions& a = *m_actions;
    const bool one = m_focusedSide == 1;
    a.actionBranchDiffCopyTo2->setVisible(one);
    a.actionBranchDiffMergeTo2->setVisible(one);
    a.actionBranchDiffCopyTo1->setVisible(!one);
    a.actionBranchDiffMergeTo1->setVisible(!one);
    if (m_branch1IsAncestor || m_branch2IsAncestor) {
        a.actionBranchDiffPromote->setVisible(one ? m_branch2IsAncestor : m_branch1IsAncestor);
        a.actionBranchDiffRebase->setVisible(one ? m_branch1IsAncestor : m_branch2IsAncestor);
    }
    UpdateButtonEnables();
    m_treeMenu->exec(global);
}

void CMOXBranchDiffResultsDlg::slotShowFilesOptionChanged() {
    CVRChangeCursor cursor(Qt::WaitCursor);
    QCheckBox* boxes[] = {m_checkShowIdentical, m_checkShowChanged, m_checkShowMissing,
                          m_checkShowRenamed,   m_checkShowMoved,   m_checkShowExcluded};
    for (QCheckBox* box : boxes) box->setEnabled(false);
    for (int i = 0; i < 6; ++i) m_show[i] = boxes[i]->isChecked();
    if (m_sortFilter)
        m_sortFilter->SetFilterOptions(m_show[0], m_show[1], m_show[2], m_show[3], m_show[4], m_show[5],
                                       m_hideMissingOrRemovedInBoth);
    UpdateButtonEnables();
    UpdateExpandCollapseButtonEnables();
    UpdateDisplayOfDiffMap();
    for (QCheckBox* box : boxes) box->setEnabled(true);
}

bool CMOXBranchDiffResultsDlg::AllFilesAreSelected() const {
    if (!m_side1) return true;
    QItemSelectionModel* selection = m_pBranchDiffTreeViewBranch1->selectionModel();
    for (QModelIndex at = m_side1->index(0, 0); at.isValid(); at = m_pBranchDiffTreeViewBranch1->indexBelow(at)) {
        const CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
        const bool file = !item || !item->GetRow() || !item->GetRow()->IsRepositoryRow();
        if (file && !selection->isSelected(at)) return false;
    }
    return true;
}

void CMOXBranchDiffResultsDlg::SelectAllItems() {
    CVRChangeCursor cursor(Qt::WaitCursor);
    ConnectMirror(1, false);
    ConnectMirror(2, false);
    m_pBranchDiffTreeViewBranch1->selectAll();
    m_pBranchDiffTreeViewBranch2->selectAll();
    UpdateButtonEnables();
    ConnectMirror(1, true);
    ConnectMirror(2, true);
}

void CMOXBranchDiffResultsDlg::SelectAllFiles() {
    CVRChangeCursor cursor(Qt::WaitCursor);
    ConnectMirror(1, false);
    ConnectMirror(2, false);
    m_pBranchDiffTreeViewBranch1->SetAllFilesSelected();
    m_pBranchDiffTreeViewBranch2->SetAllFilesSelected();
    UpdateButtonEnables();
    ConnectMirror(1, true);
    ConnectMirror(2, true);
}

bool CMOXBranchDiffResultsDlg::eventFilter(QObject* watched, QEvent* event) {
    // A divider taken by the user: the widths are the user's from now on.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        (watched == m_pBranchDiffTreeViewBranch1->header()->viewport() ||
         watched == m_pBranchDiffTreeViewBranch2->header()->viewport()))
        m_fitColumns = false;
    const bool tree = watched == m_pBranchDiffTreeViewBranch1 || watched == m_pBranchDiffTreeViewBranch2;
    if (tree && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            if (event->type() == QEvent::ShortcutOverride) {
                CVRChangeCursor cursor(Qt::WaitCursor);
                slotBranchDiffExpandAll();
                if (AllFilesAreSelected())
                    SelectAllItems();
                else
                    SelectAllFiles();
            }
            event->accept();
            return true;
        }
    }
    return CMOXDialog::eventFilter(watched, event);
}

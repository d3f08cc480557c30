// The changelists pane's Edit Action: the selected actions of the first
// changelist that has selected actions go back into the dialog that makes
// their kind (add files, check in, remove, rename, create repository, move),
// preset from them and locked on their changelist, so that its OK replaces
// them. Copies have no such dialog: the command is off for them.
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>
#include <QLineEdit>
#include <QPushButton>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// The server's records of the action's path: the repository, then the item.
std::unique_ptr<CMOXFileList> Lookup(CMOXComms& comms, const CMOXChangelistEvent& event) {
    // GetFile hands back a raw list that the smart pointer takes over before the status is looked
    // at, so a list that comes with a failure is freed as well. Callers see null for a failed
    // lookup.
    CMOXFileList* raw = nullptr;
    const uint8_t status =
        comms.GetFile(event.m_repository, event.m_branch, event.m_name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    if (status != kCmdStatusOK) list.reset();
    return list;
}

const CMOXFileListObj* ItemAt(const CMOXFileList* list, uint32_t index) {
    // Positions count from 1. A null list or one that is too short gives null, so callers can ask
    // for the second record without checking the lookup first.
    return list && list->GetCount() >= index ? list->FetchMOXFileListObjAt(index) : nullptr;
}

CZQString RootOf(const CZQString& repositoryPath) {
    CZQString root;
    GetRootFromRepoPath(repositoryPath, root);
    return root;
}

QString Plain(const CZQString& text) { return ToQString(text); }

// The path a remove action removes: its repository and name, or the
// repository alone for a root, whose name is "/".
CZQString RemovedPath(const CMOXChangelistEvent& event) {
    // With repository "R/a", the name "b" gives "R/a/b" and the name "/" gives "R/a".
    if (event.m_name.Compare(CZQString("/"), true) == 0) return event.m_repository;
    CZQString path(event.m_repository);
    path += "/";
    path += event.m_name;
    return path;
}

// A list that borrows the pane's actions: emptied, not deleted, when it
// goes (the changelists keep them).
struct BorrowedActions {
    CMOXChangelistEventList list;
    BorrowedActions() = default;
    BorrowedActions(const BorrowedActions&) = delete;
    BorrowedActions& operator=(const BorrowedActions&) = delete;
    ~BorrowedActions() {
        // Takes all entries out from the first position on before the list itself is destroyed.
        // Copying is barred above because a copy would hold the same borrowed actions.
        if (list.GetCount() > 0) list.RemoveItemsAt(list.GetCount(), 1);
    }
};

// Keeps the list's order and drops null entries, so front and back can be used without a null test
// once the result is known not to be empty. The pointers are still borrowed.
std::vector<CMOXChangelistEvent*> Actions(CMOXChangelistEventList& events) {
    std::vector<CMOXChangelistEvent*> actions;
    for (uint32_t i = 1; i <= events.GetCount(); ++i)
        if (CMOXChangelistEvent* event = events.FetchEventAtNonConst(i)) actions.push_back(event);
    return actions;
}

}  // namespace

bool CMOXChangelistsPane::IsEditableActionKind(int32_t kind) {
    // These kinds must match the cases in slotactionCLEditAction: a kind added here alone would
    // count as editable, yet the command would do nothing for it.
    return kind == kEventOptionsAdd || kind == kEventOptionsCheckIn || kind == kEventOptionsRemove ||
           kind == kEventOptionsRename || kind == kEventOptionsCreateRepository || kind == kEventOptionsMove;
}

void CMOXChangelistsPane::slotactionCLEditAction() {
    if (!m_listChangelists || m_listChangelists->topLevelItemCount() == 0 || !m_doc || !m_doc->Comms()) return;
    const CMOXChangelist* changelist = nullptr;
    BorrowedActions borrowed;
    CMOXChangelistEventList& events = borrowed.list;
    // Stops after the first changelist that yields an action, so changelist then points at the
    // owner of the collected actions. Selected actions in later changelists are left out, and a
    // selected changelist row without selected actions adds nothing.
    for (int i = 0; i < m_listChangelists->topLevelItemCount() && events.GetCount() == 0; ++i) {
        QTreeWidgetItem* top = m_listChangelists->topLevelItem(i);
        changelist = ChangelistOfRow(top);
        if (!changelist) return;
        for (int j = 0; j < top->childCount(); ++j)
            if (top->child(j)->isSelected())
                if (CMOXChangelistEvent* event = EventOfRow(top->child(j))) events.AddEvent(event);
    }
    // With no action selected the loop ends on the last changelist, so the pointer alone doesn't
    // tell; the empty list does.
    if (!changelist || events.GetCount() == 0) return;
    // The first selected action picks the handler, even when the selection mixes kinds. The
    // handlers cast to their own kind and deal with the others themselves.
    switch (events.FetchEventAt(1)->GetType()) {
        case kEventOptionsAdd: HandleEditEventAdd(*changelist, events); break;
        case kEventOptionsCheckIn: HandleEditEventCheckIn(*changelist, events); break;
        case kEventOptionsRemove: HandleEditEventRemove(*changelist, events); break;
        case kEventOptionsRename: HandleEditEventRename(*changelist, events); break;
        case kEventOptionsCreateRepository: HandleEditEventCreateRepo(*changelist, events); break;
        case kEventOptionsMove: HandleEditEventMove(*changelist, events); break;
        default: break;
    }
}

// The first action gives the place and options, the last the label, the
// workflow state, the code review and the custom field values.
void CMOXChangelistsPane::HandleEditEventAdd(const CMOXChangelist& changelist, CMOXChangelistEventList& events) {
    const std::vector<CMOXChangelistEvent*> actions = Actions(events);
    if (actions.empty()) return;
    const auto* first = dynamic_cast<const CMOXChangelistAddEvent*>(actions.front());
    const auto* last = dynamic_cast<const CMOXChangelistAddEvent*>(actions.back());
    // Both ends have to be adds, since both supply presets. A selection that begins with an add
    // and ends with another kind opens no dialog.
    if (!first || !last) return;
    CZQString folder;
    GetDirectoryFromFullFilePathname(first->m_localFilePath, folder, '/');
    // Separators of both styles are taken off the end, so "x/y/" becomes "x/y".
    QString trimmed = ToQString(folder);
    while (trimmed.endsWith('/') || trimmed.endsWith('\\')) trimmed.chop(1);
    folder = CZQStringFromQString(trimmed);
    CMOXAddFilesDlg dialog(m_doc, first->m_repository, first->m_branch, folder, this);
    // The dialog's list gets clones, because the originals stay with their changelist while this
    // list owns what is added to it.
    CMOXChangelistEventList listed;
    for (CMOXChangelistEvent* event : actions)
        if (CMOXChangelistEvent* copy = event->Clone()) listed.AddEvent(copy);
    dialog.SetAddFilesList(listed);
    dialog.m_texteditComments->setPlainText(Plain(first->GetComment()));
    // The action stores the opposite of what the box asks, hence the negation.
    dialog.m_checkGetFiles->setChecked(!first->m_doNotGetAfterAdd);
    dialog.m_checkMakeWritable->setChecked(first->m_makeWritable);
    dialog.m_checkCheckOutFiles->setChecked(first->m_checkOutAfterAdd);
    dialog.m_checkExclusive->setChecked(first->m_exclusiveCheckOut);
    dialog.m_checkRestoreIfDeleted->setChecked(first->m_overwriteIfFoundRemoved);
    dialog.m_checkRecursive->setChecked(false);
    dialog.m_checkRecursive->setEnabled(false);
    const QString type =
        GetDescriptionForFileTypeAsQString(static_cast<enumMOXFileType>(first->m_fileType), true);
    // A type text that the combo lacks gives -1, and setting -1 leaves the combo without a
    // selection instead of on a wrong type.
    const int at = dialog.m_comboFileType->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive);
    dialog.m_comboFileType->setCurrentIndex(at);
    // Attachments are gathered from all the selected actions, unlike the other presets, which come
    // from the first or the last.
    CMOXAttachActionList attach;
    for (CMOXChangelistEvent* event : actions) attach.AddAttachActionListToList(event->m_attachActions);
    dialog.SetCodeReviewControls(last->m_codeReviewID);
    dialog.SetLabelControls(last->m_label, last->m_updateLabelWithVersion);
    dialog.SetStateControls(last->m_stateID);
    dialog.SetCustomFieldValues(last->GetCustomFieldValues());
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID(), attach);
    // Changes are picked up after OK alone; a cancelled dialog leaves the pane as it is. The other
    // edit handlers end the same way.
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

// The server's records of the actions' files; the last action gives the
// options.
void CMOXChangelistsPane::HandleEditEventCheckIn(const CMOXChangelist& changelist, CMOXChangelistEventList& events) {
    const std::vector<CMOXChangelistEvent*> actions = Actions(events);
    if (actions.empty() || !m_doc || !m_doc->Comms()) return;
    CMOXComms& comms = *m_doc->Comms();
    std::unique_ptr<CMOXFileListObj> repository;
    bool severalRepositories = false;
    CMOXFileList files;
    CMOXAttachActionList attach;
    for (CMOXChangelistEvent* event : actions) {
        const std::unique_ptr<CMOXFileList> list = Lookup(comms, *event);
        // An action whose lookup fails is left out together with its attachments, while the rest
        // still go into the dialog.
        if (!list) continue;
        if (const CMOXFileListObj* folder = ItemAt(list.get(), 1)) {
            // Cloned because the answer is freed at the end of the pass, while the dialog needs
            // the repository after the loop. The first answer with a record supplies it.
            if (!repository) repository.reset(folder->Clone());
            // Compared with the first selected action's repository: files from "R/a" and "R/b" set
            // the flag, two files from "R/a" don't.
            if (folder->m_repositoryPath.Compare(actions.front()->m_repository, false) != 0) severalRepositories = true;
        }
        // The first record is the repository and the second the file. An answer without a second
        // record, or with a repository there, adds no file.
        const CMOXFileListObj* file = ItemAt(list.get(), 2);
        if (!file || file->IsRepository()) continue;
        files.AddMOXFileListObjToList(file->Clone(), false, false);
        attach.AddAttachActionListToList(event->m_attachActions);
    }
    const auto* last = dynamic_cast<const CMOXChangelistCheckInEvent*>(actions.back());
    if (!last) return;
    // The repository is null when no lookup gave a record. The files, the repository and the
    // attachments are declared before the dialog and so outlive it.
    CMOXCheckInDlg dialog(this, m_doc, last->m_branch, repository.get(), severalRepositories,
                          RootOf(actions.front()->m_repository));
    // Locked on the changelist first, so that the dialog lists the recorded
    // files whoever holds them now.
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID(), attach);
    dialog.SetFilesToCheckin(&files);
    dialog.m_editComments->setPlainText(Plain(last->GetComment()));
    dialog.m_checkAllowNULLCheckIn->setChecked(last->m_updateVersionEvenIfUnchanged);
    dialog.m_checkSkipServerAutoMerge->setChecked(last->m_skipServerAutoMerge);
    dialog.SetLabelControls(last->m_label, last->m_updateLabelWithVersion ? 1 : 0);
    dialog.m_checkMakeWritable->setChecked(last->m_makeWritable);
    dialog.SetCodeReviewControls(last->m_codeReviewID);
    dialog.SetStateControls(last->m_stateID);
    // Several of these flags can be set, and the order of the tests decides: keeping the check-out
    // wins over removing the local copy, which wins over not getting the file. Removal and no get
    // together give index 3; none of the three gives 0.
    dialog.m_comboHandleLocalFiles->setCurrentIndex(last->m_keepCheckedOut    ? 1
                                                    : last->m_removeLocalCopy ? 3
                                                    : last->m_doNotGet        ? 2
                                                                              : 0);
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

// Removals of files only or of repositories only: the repository of the
// first answer (when a repository removal came by then), the files of
// every answer. An action removes a repository when it says so or when the
// server's first record is the removed path itself (a removal of files and
// repositories together marks none of its actions).
void CMOXChangelistsPane::HandleEditEventRemove(const CMOXChangelist& changelist, CMOXChangelistEventList& events) {
    const std::vector<CMOXChangelistEvent*> actions = Actions(events);
    if (actions.empty() || !m_doc || !m_doc->Comms()) return;
    CMOXComms& comms = *m_doc->Comms();
    CMOXFileList items;
    bool files = false, repositories = false, answered = false;
    for (CMOXChangelistEvent* event : actions) {
        const auto* remove = dynamic_cast<const CMOXChangelistRemoveEvent*>(event);
        // Other kinds in a mixed selection are passed over.
        if (!remove) continue;
        const std::unique_ptr<CMOXFileList> list = Lookup(comms, *event);
        const CMOXFileListObj* head = ItemAt(list.get(), 1);
        // With repository "R/a" and name "b", a first record that is the repository "R/a/b" means
        // that b is itself a repository. For a file b the first record is its folder "R/a", which
        // differs from the removed path.
        const bool isRepository = remove->m_isRepository || (head && head->IsRepository() &&
                                                             head->m_repositoryPath.Compare(RemovedPath(*event), false) == 0);
        (isRepository ? repositories : files) = true;
        // This test comes after the sorting into files and repositories, so an action whose lookup
        // failed still counts towards the check for a mixed selection below.
        if (!list) continue;
        if (!answered && repositories && head) items.AddMOXFileListObjToList(head->Clone(), false, false);
        answered = true;
        const CMOXFileListObj* file = ItemAt(list.get(), 2);
        if (files && file && !file->IsRepository()) items.AddMOXFileListObjToList(file->Clone(), false, false);
    }
    // The dialog works in one mode, files or repositories, so a mixed selection ends here with a
    // message and no change.
    if (files && repositories) {
        VRMessageBox(CZQString("Please select only repositories or only files to edit."), this, QMessageBox::NoIcon);
        return;
    }
    const auto* last = dynamic_cast<const CMOXChangelistRemoveEvent*>(actions.back());
    if (!last) return;
    // Just one of the two flags is set at this point: the last action is a removal and so set one,
    // and both together have returned above. Testing files therefore settles the mode.
    CMOXRemoveFilesReposDlg dialog(m_doc, last->m_branch, RootOf(last->m_repository), this,
                                   files ? CVRRemoveFilesReposDlg::kRemoveFiles
                                         : CVRRemoveFilesReposDlg::kRemoveRepository,
                                   true, last->m_forceRecursive, true);
    dialog.SetFilesToRemove(&items, false);
    dialog.m_editComments->setPlainText(Plain(last->GetComment()));
    dialog.m_checkRecursive->setChecked(last->m_forceRecursive);
    dialog.m_checkDestroy->setChecked(last->m_destroy);
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID());
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

void CMOXChangelistsPane::HandleEditEventRename(const CMOXChangelist& changelist, CMOXChangelistEventList& events) {
    // A rename has one new name, so the first selected action alone is edited and further ones are
    // ignored.
    const auto* rename = dynamic_cast<const CMOXChangelistRenameEvent*>(events.FetchEventAt(1));
    if (!rename || !m_doc || !m_doc->Comms()) return;
    const CMOXChangelistEvent& event = *rename;
    CZQString path(event.m_repository);
    path += "/";
    path += event.m_name;
    // A repository when the server's first record of the path is that path.
    const std::unique_ptr<CMOXFileList> list = Lookup(*m_doc->Comms(), event);
    const CMOXFileListObj* first = ItemAt(list.get(), 1);
    // For a file the first record is its folder, whose path is shorter than the one built here. A
    // failed lookup leaves this false, and the dialog opens as for a file.
    const bool isRepository = first && first->m_repositoryPath.Compare(path, true) == 0;
    CMOXRenameDlg dialog(this, m_doc, event.m_branch, path, isRepository);
    dialog.m_editComments->setPlainText(Plain(event.GetComment()));
    dialog.m_editNewName->setText(Plain(rename->m_text));
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID());
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

void CMOXChangelistsPane::HandleEditEventCreateRepo(const CMOXChangelist& changelist,
                                                    CMOXChangelistEventList& events) {
    // Works from the first action's common fields, so it needs neither a cast nor a lookup on the
    // server.
    const CMOXChangelistEvent* first = events.FetchEventAt(1);
    if (!first) return;
    const CMOXChangelistEvent& event = *first;
    CMOXCreateRepositoryDlg dialog(m_doc, event.m_branch, event.m_repository, CZQString(), this);
    dialog.m_editRepoName->setText(Plain(event.m_name));
    dialog.m_texteditComments->setPlainText(Plain(event.GetComment()));
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID());
    // The dialog gets the address of the changelist's own action, not of a copy, so that action
    // has to stay in place while the dialog runs.
    dialog.SetEditedEvent(&event);
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

// File moves of one root, branch and destination only.
void CMOXChangelistsPane::HandleEditEventMove(const CMOXChangelist& changelist, CMOXChangelistEventList& events) {
    const std::vector<CMOXChangelistEvent*> actions = Actions(events);
    if (actions.empty() || !m_doc || !m_doc->Comms()) return;
    CMOXComms& comms = *m_doc->Comms();
    CMOXFileList files;
    const CMOXChangelistMoveEvent* reference = nullptr;
    for (CMOXChangelistEvent* event : actions) {
        const auto* move = dynamic_cast<const CMOXChangelistMoveEvent*>(event);
        // Repository moves and other kinds are skipped and so can't become the reference or stop
        // the command.
        if (!move || move->m_isRepository) continue;
        if (!reference) {
            // The first file move is the reference, and later ones must agree with it in root,
            // branch and destination, because the dialog takes one value for each. A move from
            // "R/a" to "R/x" followed by one from "R/b" to "R/y" ends the command without a
            // message.
            reference = move;
        } else if (RootOf(move->m_repository).Compare(RootOf(reference->m_repository), false) != 0 ||
                   move->m_branch.Compare(reference->m_branch, false) != 0 ||
                   move->m_text.Compare(reference->m_text, false) != 0) {
            return;
        }
        const std::unique_ptr<CMOXFileList> list = Lookup(comms, *move);
        const CMOXFileListObj* file = ItemAt(list.get(), 2);
        // A file the server doesn't return is left out. If that leaves no files at all, the test
        // below returns before the dialog is made.
        if (file && !file->IsRepository()) files.AddMOXFileListObjToList(file->Clone(), false, false);
    }
    if (!reference || files.GetCount() == 0 || reference->m_branch.IsEmpty() || reference->m_text.IsEmpty())
        return;
    const CZQString root = RootOf(reference->m_repository);
    const CMOXBranchTreeModel* branches =
        m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // The found branch belongs to this method and is lent to the dialog. It is looked up by name
    // within the root, and without a match the command ends.
    std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(reference->m_branch, root) : nullptr);
    if (!branch) return;
    CZQString comment;
    for (CMOXChangelistEvent* event : actions)
        if (const auto* move = dynamic_cast<const CMOXChangelistMoveEvent*>(event))
            if (!move->m_isRepository) comment = move->GetComment();
    // The file list and the branch are handed over as plain pointers to locals. Both are declared
    // before the dialog, so they are still there when it is destroyed.
    CMOXMoveDlg dialog(m_doc, this, root, branch.get(), reference->m_text, &files);
    dialog.m_editComments->setPlainText(Plain(comment));
    dialog.SetEditChangelistEvent(changelist.GetDBRecordID());
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(true);
}

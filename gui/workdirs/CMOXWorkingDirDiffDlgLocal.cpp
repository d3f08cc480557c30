// The comparison dialog's operations on the local disk: deleting rows that
// exist only locally, and moving or renaming a local file or folder to the
// place of its counterpart missing locally. Every path stays below the
// working folder and no symbolic link on the way is followed; a failure is
// reported, and an existing file is replaced only after asking. Also the
// move and the rename on the server of the other item of such a pair.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/ZQFillPlaceholders.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString path(folder);
    path += "/";
    path += name;
    return path;
}

CZQString ParentOf(const CZQString& path) {
    const std::string text(path.GetSafeStringPtr(), path.GetLength());
    const size_t slash = text.rfind('/');
    return CZQString(slash == std::string::npos ? "" : text.substr(0, slash).c_str());
}

// The questions before a delete or a move on the disk hold at most this
// many bytes with their terminator: a long path is cut, never mid-character.
constexpr unsigned long kLocalQuestionBytes = 1024;

CZQString Question(QString text) {
    truncateQStringAfterByte(text, kLocalQuestionBytes - 1);
    return CZQStringFromQString(text);
}

// The text with its "%s" filled by the paths in order. A path that holds
// "%s" itself stays as it is, so the question names the real paths.
QString Filled(const char* format, const CZQString& a, const CZQString& b) {
    const std::string text = ZQFillPlaceholders(
        format, {ToShownQText(a, false).toStdString(), ToShownQText(b, false).toStdString()});
    return QString::fromStdString(text);
}

CZQString Format(const char* format, const CZQString& a, const CZQString& b = CZQString()) {
    return CZQStringFromQString(Filled(format, a, b));
}

bool IsLink(const CZQString& path) {
    struct stat st {};
    return ::lstat(path.GetSafeStringPtr(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const CZQString& path) {
    struct stat st {};
    return ::lstat(path.GetSafeStringPtr(), &st) == 0;
}

// Whether a path is gone because it lay below one of these folders, which
// were deleted with all they held.
bool TakenWithFolder(const CZQString& path, const std::vector<CZQString>& folders) {
    const std::string full(path.GetSafeStringPtr(), path.GetLength());
    for (const CZQString& folder : folders) {
        const std::string base(folder.GetSafeStringPtr(), folder.GetLength());
        if (full.size() > base.size() + 1 && full.compare(0, base.size(), base) == 0 &&
            full[base.size()] == '/') {
            struct stat st {};
            return ::lstat(path.GetSafeStringPtr(), &st) != 0 && errno == ENOENT;
        }
    }
    return false;
}

// Makes a file (never a link's target) writable and removes it; a file
// that stays (its folder refuses the delete) gets its own mode back, so a
// read-only file is not left writable.
bool DeleteLocalFile(const CZQString& path) {
    struct stat st {};
    const bool file = !IsLink(path) && ::lstat(path.GetSafeStringPtr(), &st) == 0;
    if (file) zq_chmod_readwrite(path);
    if (::unlink(path.GetSafeStringPtr()) == 0) return true;
    const int error = errno;
    if (file) ::chmod(path.GetSafeStringPtr(), st.st_mode & 07777);
    errno = error;
    return false;
}

// The two rows of a local move or rename: the one on the server (status 1
// or 6) and the one only here (7), of one kind; false otherwise.
bool PairOf(const QList<CMOXWorkingDirDiffModelItem*>& items, const CMOXWorkingDirDiffModelItem*& server,
            const CMOXWorkingDirDiffModelItem*& local) {
    server = local = nullptr;
    if (items.size() != 2) return false;
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        const int32_t s = item->GetStatus();
        if (s == kWorkingDirDiffIdentical || s == kWorkingDirDiffMissingLocal) server = item;
        if (s == kWorkingDirDiffMissingServer) local = item;
    }
    return server && local && server->IsRepository() == local->IsRepository();
}

bool SelectedPair(const CMOXWorkingDirDiffDlg& dialog, const CMOXWorkingDirDiffModelItem*& server,
                  const CMOXWorkingDirDiffModelItem*& local) {
    QList<CMOXWorkingDirDiffModelItem*> selected;
    dialog.GetSelectedFileList(selected, nullptr);
    return PairOf(selected, server, local);
}

}  // namespace

bool CMOXWorkingDirDiffDlg::IsInsideWorkingFolder(const CZQString& path, bool folder) const {
    const CZQString root = m_pRepository ? MOXLocalFolderOf(*m_pRepository) : CZQString();
    const std::string base(root.GetSafeStringPtr(), root.GetLength());
    const std::string full(path.GetSafeStringPtr(), path.GetLength());
    if (base.empty() || full.size() <= base.size() + 1 || full.compare(0, base.size(), base) != 0 ||
        full[base.size()] != '/')
        return false;
    const std::string relative = full.substr(base.size() + 1);
    if (!ZQIsSafeRelativeName(CZQString(relative.c_str()), true)) return false;
    // No component below the root may be a link, the last one only when
    // the path is a file's (deleting or replacing a link leaves its target).
    for (size_t slash = relative.find('/');; slash = relative.find('/', slash + 1)) {
        const bool last = slash == std::string::npos;
        const std::string prefix = base + "/" + (last ? relative : relative.substr(0, slash));
        if ((!last || folder) && IsLink(CZQString(prefix.c_str()))) return false;
        if (last) break;
    }
    return true;
}

void CMOXWorkingDirDiffDlg::slotRemove() {
    if (!GetClientDoc() || !m_buttonRemove->isEnabled() || !GetActiveView() || !m_pBranch) return;
    QList<CMOXWorkingDirDiffModelItem*> selected;
    GetSelectedFileList(selected, nullptr);
    QList<const CMOXWorkingDirDiffModelItem*> items;
    int32_t first = -1;
    for (const CMOXWorkingDirDiffModelItem* item : selected) {
        const int32_t s = item->GetStatus();
        if (s != kWorkingDirDiffMissingLocal && s != kWorkingDirDiffMissingServer) continue;
        if (s == kWorkingDirDiffMissingLocal && item->IsRepository() && selected.size() > 1) return;
        if (first != -1 && s != first) return;
        first = s;
        items << item;
    }
    if (items.isEmpty()) return;
    // Rows missing locally are removed on the server, by the remove dialog.
    if (first == kWorkingDirDiffMissingLocal) {
        RemoveOnServer(items);
        return;
    }

    // The rows in repository order (repository path, then repositories
    // before files): the question follows the first of them, and the
    // deletion runs in this order, a folder before what lies in it.
    CMOXFileListShared list;
    for (const CMOXWorkingDirDiffModelItem* item : items)
        if (item->GetRecord()) list.AddMOXFileListObjToList(item->GetRecord(), true, true);
    const int count = static_cast<int>(list.GetCount());
    if (count == 0) return;
    const bool repository = list.FetchMOXFileListObjAt(1)->IsRepository();
    QString question;
    if (count == 1)
        question = repository ? QStringLiteral(
                                    "You are about to delete the selected directory from your computer.\n"
                                    "There is no undo available.\nAre you sure you want to delete this "
                                    "directory?")
                              : QStringLiteral(
                                    "You are about to delete the selected file from your computer.\nThere "
                                    "is no undo available.\nAre you sure you want to delete this file?");
    else
        question =
            (repository ? QStringLiteral("You are about to delete the %1 selected directories from your "
                                         "computer.\nThere is no undo available.\nAre you sure you want to "
                                         "delete these directories?")
                        : QStringLiteral("You are about to delete the %1 selected files from your computer.\n"
                                         "There is no undo available.\nAre you sure you want to delete these "
                                         "files?"))
                .arg(count);
    if (!VRMessageBoxYesNo(Question(question), this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return;

    QStringList failed;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        // The folders deleted so far: a row that lay inside one went with it.
        std::vector<CZQString> deletedFolders;
        for (int index = 1; index <= count; ++index) {
            const CMOXFileListObj* record = list.FetchMOXFileListObjAt(static_cast<uint32_t>(index));
            const bool isFolder = record->IsRepository();
            const CZQString path =
                isFolder ? MOXLocalFolderOf(*record) : Joined(MOXLocalFolderOf(*record), record->m_name);
            if (TakenWithFolder(path, deletedFolders)) continue;
            bool done = false;
            if (IsInsideWorkingFolder(path, isFolder)) {
                struct stat st {};
                const bool realFolder = ::lstat(path.GetSafeStringPtr(), &st) == 0 && S_ISDIR(st.st_mode);
                if (isFolder && realFolder) deletedFolders.push_back(path);
                done = isFolder ? realFolder && zq_rmdir_recursive(path, true)
                                : !realFolder && DeleteLocalFile(path);
            }
            if (!done) failed << ToShownQText(path, false);
        }
    }
    if (!failed.isEmpty())
        VRMessageBox(
            CZQStringFromQString(QStringLiteral("Unable to delete the following from your computer:\n") +
                                 failed.join('\n')),
            this, QMessageBox::Warning);
    HandleF5Refresh();
}

void CMOXWorkingDirDiffDlg::slotMoveOrRenameLocal() {
    if (!GetActiveView()) return;
    const CMOXWorkingDirDiffModelItem* server = nullptr;
    const CMOXWorkingDirDiffModelItem* local = nullptr;
    if (!SelectedPair(*this, server, local)) return;
    const CMOXFileListObj& from = *local->GetRecord();
    const CMOXFileListObj& to = *server->GetRecord();
    const bool folder = from.IsRepository();
    const CZQString source = folder ? MOXLocalFolderOf(from) : Joined(MOXLocalFolderOf(from), from.m_name);
    const CZQString target = folder ? MOXLocalFolderOf(to) : Joined(MOXLocalFolderOf(to), to.m_name);
    const CZQString targetFolder = folder ? ParentOf(target) : MOXLocalFolderOf(to);
    const bool rename = from.m_parentID == to.m_parentID;
    const char* question =
        folder
            ? (rename
                   ? "You are about to rename the local directory from \"%s\" to \"%s\".\nThere is no undo "
                     "available.\nAre you sure you would like to rename the local directory?"
                   : "You are about to move the local directory from \"%s\" to \"%s\".\nThere is no undo "
                     "available.\nAre you sure you would like to move the local directory?")
            : (rename ? "You are about to rename the local file from \"%s\" to \"%s\".\nThere is no undo "
                        "available.\nAre you sure you would like to rename the local file?"
                      : "You are about to move the local file from \"%s\" to \"%s\".\nThere is no undo "
                        "available.\nAre you sure you would like to move the local file?");
    if (!VRMessageBoxYesNo(Question(Filled(question, source, target)), this, false, CZQString(kMOXProductName),
                           QMessageBox::Warning))
        return;

    auto fail = [this](const CZQString& text) { VRMessageBox(text, this, QMessageBox::Warning); };
    if (!IsInsideWorkingFolder(source, folder) || !IsInsideWorkingFolder(target, folder)) {
        fail(Format("Unable to move \"%s\" to \"%s\": both must lie inside the working directory.", source,
                    target));
        return;
    }
    if (!targetFolder.IsEmpty() && !Exists(targetFolder) && !zq_mkdir(targetFolder, true)) {
        fail(Format("Unable to create the directory \"%s\".", targetFolder));
        return;
    }
    bool wasReadOnly = false;
    if (!folder) {
        if (Exists(target) &&
            !VRMessageBoxYesNo(
                Format("The local file \"%s\" already exists.\nDo you want to replace it?", target), this,
                false))
            return;
        wasReadOnly = !IsLink(source) && zq_is_chmod_readonly(source);
        if (wasReadOnly) zq_chmod_readwrite(source);
        if (Exists(target) && !DeleteLocalFile(target)) {
            if (wasReadOnly) zq_chmod_readonly(source);
            fail(Format("Unable to replace the local file \"%s\".", target));
            return;
        }
    }
    if (!zq_rename(source, target)) {
        if (wasReadOnly) zq_chmod_readonly(source);
        fail(Format("Unable to rename \"%s\" to \"%s\".", source, target));
        return;
    }
    if (wasReadOnly) zq_chmod_readonly(target);
    HandleF5Refresh();
    slotUpdateButtonEnabling();
}

void CMOXWorkingDirDiffDlg::slotMoveServer() {
    if (!GetActiveView() || !m_actionMoveServer->isEnabled() || !m_pBranch) return;
    const CMOXWorkingDirDiffModelItem* server = nullptr;
    const CMOXWorkingDirDiffModelItem* local = nullptr;
    if (!SelectedPair(*this, server, local)) return;
    const CMOXFileListObj& moved = *server->GetRecord();
    const CMOXFileListObj& place = *local->GetRecord();
    const bool folder = moved.IsRepository();
    if (folder && moved.m_repositoryPath == m_pBranch->m_rootRepositoryPath) {
        VRMessageBox("You cannot move the root repository.", this, QMessageBox::NoIcon);
        return;
    }
    if (moved.m_name != place.m_name) {
        VRMessageBox(folder ? "You cannot move missing directories that do not have matching names."
                            : "You cannot move missing files that do not have matching filenames.",
                     this, QMessageBox::NoIcon);
        return;
    }
    CZQString target = place.m_repositoryPath;
    if (folder) target = ParentOf(target);
    CZQString mainline;
    GetRootFromRepoPath(moved.m_repositoryPath, mainline);
    CMOXFileList items;
    items.AddMOXFileListObjToList(moved.Clone(), true, true);
    CMOXMoveDlg move(GetClientDoc(), this, mainline, m_pBranch, target, &items);
    move.ForceTargetRepository(target);
    if (move.exec() != QDialog::Accepted) return;
    HandleF5Refresh();
    slotUpdateButtonEnabling();
}

void CMOXWorkingDirDiffDlg::slotRenameServer() {
    if (!GetActiveView() || !m_actionRenameServer->isEnabled() || !m_pBranch) return;
    const CMOXWorkingDirDiffModelItem* server = nullptr;
    const CMOXWorkingDirDiffModelItem* local = nullptr;
    if (!SelectedPair(*this, server, local)) return;
    const CMOXFileListObj& renamed = *server->GetRecord();
    const bool folder = renamed.IsRepository();
    if (renamed.m_parentID != local->GetRecord()->m_parentID) {
        VRMessageBox(folder ? "You cannot rename missing repositories that exist in different repositories."
                            : "You cannot rename missing files that exist in different repositories.",
                     this, QMessageBox::NoIcon);
        return;
    }
    CMOXRenameOnServerRequest request;
    request.parent = this;
    request.doc = GetClientDoc();
    request.branch = m_pBranch->m_name;
    request.path = folder ? renamed.m_repositoryPath : Joined(renamed.m_repositoryPath, renamed.m_name);
    request.isRepository = folder;
    request.newName = local->GetRecord()->m_name;
    if (MOXOpeners::Ask<CMOXRenameOnServerOpener>(request)) HandleF5Refresh();
}

// Show in File Manager (the repository and file context menus): the selected repository's working directory, or the selected
// files in theirs. The folder must be set and exist; files from several
// working directories are refused.
#include <QDir>
#include <QStringList>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "platform/qt/QtFileManager.h"
#include "records/CMOXFileListObj.h"

namespace {

// Hands the folder or files to the file manager; says why when none took them.
void Reveal(const QString& folder, const QStringList& files, QWidget* parent) {
    // Filled by QtRevealInFileManager when it fails, and added to the message as the reason.
    QString why;
    if (!QtRevealInFileManager(folder, files, &why))
        VRMessageBox(CZQStringFromQString(QStringLiteral("Cannot show in the file manager. ") + why), parent,
                     QMessageBox::Warning);
}

}  // namespace

void CMOXDocWindow::slotactionRepoOpenWorkingDir() { ViewMOXOpenWorkingDirectory(true); }

void CMOXDocWindow::slotactionFileOpenWorkingDir() { ViewMOXOpenWorkingDirectory(false); }

// True reveals the selected repository's folder, false the selected files; with no file selected
// the second falls back on the repository's folder. The checks run in order: a folder is set, it
// exists, and only then whether the files share one.
void CMOXDocWindow::ViewMOXOpenWorkingDirectory(bool repository) {
    CMOXSourceView* view = GetActiveSourceViewWindow();
    CMOXCommonBranchRepoFileViewController* controller = view ? view->GetController() : nullptr;
    if (!controller) {
        VRMessageBox(CZQString("Could not access active source view."), this, QMessageBox::Warning);
        return;
    }
    std::unique_ptr<CMOXFileListObj> selected(controller->GetSelectedRepo());
    const CZQString repositoryDir = MOXRepositoryWorkingDir(selected.get());
    // The selected files, each run after the repository that holds it.
    std::unique_ptr<CMOXFileList> withRepositories(repository ? nullptr
                                                              : controller->GetSelectedFiles(false, nullptr, true, nullptr));
    uint32_t fileCount = 0;
    CZQString fileDir;
    bool severalDirectories = false;
    if (withRepositories) {
        // Items are numbered from 1. Repository rows are not counted as files; they serve to find
        // the folder and, below, to tell how many repositories are involved.
        for (uint32_t i = 1; i <= withRepositories->GetCount(); ++i) {
            const CMOXFileListObj* item = withRepositories->FetchMOXFileListObjAt(i);
            if (!item || item->IsRepository()) continue;
            // Later files are only counted, since the folder is taken from the first one.
            if (++fileCount > 1) continue;
            // The first file's directory: its repository's, ahead of it.
            const CMOXFileListObj* holder = i > 1 ? withRepositories->FetchMOXFileListObjAt(i - 1) : nullptr;
            fileDir = holder && holder->IsRepository() ? MOXRepositoryWorkingDir(*holder) : repositoryDir;
        }
        // One repository holding all the files adds exactly one row. Repository, a, b is 3 rows
        // for 2 files, so one directory; repository, a, repository, b is 4 rows for 2 files, so
        // several.
        severalDirectories = fileCount > 0 && withRepositories->GetCount() != fileCount + 1;
    }
    const CZQString target = repository || fileCount == 0 ? repositoryDir : fileDir;
    // Tested before the check for several directories, so a mixed selection whose first file has
    // no working directory gets this message instead.
    if (target.IsEmpty()) {
        VRMessageBox(CZQString("A working directory is not set for this repository."), this, QMessageBox::Warning);
        return;
    }
    const QString folder = ToQString(target);
    if (!QDir(folder).exists()) {
        VRMessageBox(CZQString("The working directory cannot be revealed because it does not exist."), this,
                     QMessageBox::Warning);
        return;
    }
    if (repository || fileCount == 0) {
        // An empty file list asks for the folder itself.
        Reveal(folder, QStringList(), this);
        return;
    }
    if (severalDirectories) {
        VRMessageBox(CZQString("Cannot show in the file manager. The selection contains multiple working directories."), this,
                     QMessageBox::Warning);
        return;
    }
    // Fetched again with the third argument false, for a list without the repository rows; rows
    // that are repositories are skipped all the same. The files are known by now to share one
    // folder.
    std::unique_ptr<CMOXFileList> files(controller->GetSelectedFiles(false, nullptr, false, nullptr));
    QStringList paths;
    // If no list comes back, paths stays empty and the folder alone is revealed.
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        // filePath joins folder and name: "/work/src" and "a.cpp" give "/work/src/a.cpp".
        if (item && !item->IsRepository()) paths << QDir(folder).filePath(ToQString(item->m_name));
    }
    Reveal(folder, paths, this);
}

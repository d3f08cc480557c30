// The main window's Differences command. With the repository tree of the
// active source view focused, it compares the selected repository's working
// directory with the server (the comparison dialog), then refreshes what the
// comparison's operations may have changed: the shelves window when a shelf
// was made, the branch's repository tree and the activity log; a session the
// comparison found ended logs off. With a file selected it compares that
// file (its dialog, or at once while Shift is held); with the pending
// changelists focused, the pane's own Differences.
#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <iterator>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"

void CMOXDocWindow::slotactionDifferences() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        QWidget* focus = QApplication::focusWidget();
        QWidget* changelists = m_changelistsPane ? m_changelistsPane->GetTreeWidget() : nullptr;
        if (focus && changelists && (focus == changelists || changelists->isAncestorOf(focus)))
            m_changelistsPane->slotactionCLDifferences();
        else if (view && view->RepoTreeHasFocus())
            OpenWorkingDirDifferences(*view);
        else if (view)
            OpenFileDifferences(*view);
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::OpenFileDifferences(CMOXSourceView& view) {
    CMOXFileList files;
    view.GetActiveSelections(files, true, nullptr, true);
    const CMOXFileListObj* repository = files.FetchMOXFileListObjAt(1);
    const CMOXFileListObj* file = files.FetchMOXFileListObjAt(2);
    if (repository && repository->IsRepository() && file && !file->IsRepository()) {
        CZQString mainline, encoding, path = file->m_repositoryPath;
        GetRootFromRepoPath(file->m_repositoryPath, mainline);
        if (auto options = ClientCache()->GetMainlineOptions(mainline, true, nullptr, nullptr))
            options->GetEncodingForFileType(file->m_fileType, encoding);
        path += "/";
        path += file->m_name;
        CMOXAdvancedDiffDlg dialog(this, view.GetCurrentBranchName(), path, file->m_version, true,
                                   MOXRepositoryWorkingDir(*repository), false, file->m_fileType, encoding, this,
                                   false, CZQString(), CZQString(), CZQString());
        // The user's own check-out of a text file: its local copy can be
        // compared too.
        static const int16_t kTextTypes[] = {2, 5, 6, 8, 9, 10, 11};
        const bool text = std::find(std::begin(kTextTypes), std::end(kTextTypes), file->m_fileType) !=
                          std::end(kTextTypes);
        if ((file->m_flags & CMOXFileListObj::kFlagCheckedOut) && text && IsFileCheckedOutByMe(file))
            dialog.enableLocalVersionDiff(file->m_version, file->m_checkedOutVersion);
        if (QCoreApplication::instance() && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
            dialog.DoQuickDiff();
        else
            dialog.exec();
    }
    files.EmptyListAndDeleteContents();
}

void CMOXDocWindow::OpenWorkingDirDifferences(CMOXSourceView& view) {
    bool shelvesChanged = false, loggedOff = false;
    {
        std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
        std::unique_ptr<CMOXFileListObj> repository(view.GetSelectedRepo());
        CMOXWorkingDirDiffDlg dialog(this, this, branch.get(), repository.get());
        dialog.exec();
        shelvesChanged = dialog.m_bShelvesChanged;
        loggedOff = dialog.m_bNotLoggedIn;
    }
    if (shelvesChanged)
        if (CVRMDIWindow* shelves = GetShelvesWindow()) shelves->RefreshView();
    RefreshBranch(view.GetMainlineBranchName(), view.GetCurrentBranchName());
    RefreshActivityLog();
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}

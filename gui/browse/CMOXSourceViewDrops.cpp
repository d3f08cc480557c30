// Drops on the source view (local files to add; items of this branch to
// share or move), link navigation, the branch change, double-click and the
// workflow-state submenu.
//
//   internal drop: read the payload strictly -> same branch and mainline ->
//     not into itself -> ask (option 2) -> rights -> share or move.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMimeData>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <set>

#include "foundation/files/ZQPathHelpers.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXGraphicOptionPrompt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/widgets/MOXDraggedFileList.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHyperlink.h"
#include "records/CMOXState.h"
#include "gui/framework/coreqt/ShownNameQt.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SourceView", text); }

const char kInternalFormat[] = "application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";
const char kMetadataSuffix[] = "/.MyMOXServerInfo";
// Milliseconds between handing the dropped paths to the main window and starting the add, so that
// the drop handler returns to the event loop first.
constexpr int kAddTimerMs = 500;
constexpr uint32_t kNoID = 0xFFFFFFFF;
constexpr uint32_t kRightAddFile = 25;
constexpr uint32_t kRightRemoveFile = 26;
constexpr uint32_t kRightShareFile = 41;
constexpr uint32_t kRightMove = 87;
constexpr uint32_t kRightOverrideWorkflow = 71;

// Texts of a drag from elsewhere, by option (share, move, ask) and kind
// (lone repository, files).
const char* const kOtherBranchTexts[3][2] = {
    {"Unable to share the selected repository. A repository can only be shared between repositories in the same "
     "branch.",
     "Unable to share the selected files. Files can only be shared between repositories in the same branch."},
    {"Unable to move the selected repository. A repository can only be moved between repositories in the same "
     "branch.",
     "Unable to move the selected files. Files can only be moved between repositories in the same branch."},
    {"Unable to move or share the selected repository. A repository can only be moved or shared between "
     "repositories in the same branch.",
     "Unable to move or share the selected files. Files can only be moved or shared between repositories in the "
     "same branch."},
};
const char kIntoItself[] =
    "Unable to move or share the selected repository. You cannot move or share a repository into itself.";
const char kIntoParent[] =
    "Unable to move or share the selected repository. You cannot move or share a repository into the repository "
    "in which it exists.";
const char kFilesIntoOwn[] =
    "Unable to move or share the selected files. You cannot move or share files into the repository in which they "
    "exist.";
const char kMixedShare[] = "Cannot share the selected files. All files must be from the same repository.";
const char kSharePermission[] =
    "Unable to share the selected files/repository because you do not have the required permissions. You must "
    "have permission to share from the source location and the ability to add to the destination location.";
const char kMoveRepoPermission[] =
    "Unable to move the selected repository because you do not have the required permissions. You must have "
    "permission to move and remove from the source location and the ability to move and add to the destination "
    "location.";
const char kMoveFilesPermission[] =
    "Unable to move the selected files because you do not have the required permissions. You must have permission "
    "to move and remove from the source location and the ability to move and add to the destination location.";

// Matches the rows of kOtherBranchTexts: share has one icon for both kinds, move has one for a
// lone repository and one for files, and ask gets the general icon because no action has been
// chosen yet.
QPixmap* OtherBranchIcon(int option, bool lone) {
    if (option == kDragAndDropShare) return g_ppixmapShare;
    if (option == kDragAndDropMove) return lone ? g_ppixmapMoveRepository : g_ppixmapMoveFiles;
    return g_ppixmapMain;
}

void Refuse(const char* text, QWidget* parent, QPixmap* icon) {
    VRMessageBox(CZQString(Tr(text).toUtf8().constData()), parent, QMessageBox::NoIcon, icon);
}

// Compare's second argument asks it to ignore case, hence the negation. With caseSensitive false,
// Main/Art and main/art count as one repository; with true they differ.
bool SamePath(const CZQString& a, const CZQString& b, bool caseSensitive) { return a.Compare(b, !caseSensitive) == 0; }

// A path without a slash has no parent and gives an empty string; Main/Art/Textures gives
// Main/Art.
CZQString ParentPath(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CZQString() : path.Left(slash);
}

CZQString FirstComponent(const CZQString& path) {
    const int slash = path.Find(CZQString("/"));
    return slash < 0 ? path : path.Left(slash);
}

// The state submenu's first, checked entry: the selected files' own state by
// its name when they share one known state. Answers that state, or null.
const CMOXState* AddCurrentStateEntry(QMenu& menu, const CMOXFileList& files, const CMOXStateList* states) {
    // A set, so ten files in one state leave one id. Repositories are skipped, so a selection of
    // repositories alone leaves the set empty and the entry keeps its unknown-state text.
    std::set<uint32_t> ids;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const CMOXFileListObj* item = files.FetchMOXFileListObjAt(i);
        if (item && !item->IsRepository()) ids.insert(item->m_stateID);
    }
    const CMOXState* current = nullptr;
    QString currentText = Tr("<Unknown state selected>");
    if (states && ids.size() == 1) {
        current = states->FindStateWithStateID(*ids.begin());
        if (current) currentText = ToShownQString(current->GetName());
    } else if (states && ids.size() > 1) {
        currentText = Tr("<Multiple file states selected>");
    }
    QAction* shown = menu.addAction(currentText);
    shown->setCheckable(true);
    shown->setChecked(true);
    shown->setEnabled(false);
    return current;
}

}  // namespace

// ---------------------------------------------------------------- payloads

QStringList CMOXSourceView::LocalPathsOfDrop(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isValid() || !url.isLocalFile()) continue;
        QString path = url.toLocalFile();
        // A folder may arrive with a trailing slash; without the chop, a metadata folder given
        // with one would not match the suffix test below. A lone slash becomes empty and is
        // skipped.
        if (path.endsWith(QLatin1Char('/'))) path.chop(1);
        if (path.isEmpty() || path.endsWith(QLatin1String(kMetadataSuffix))) continue;
        paths.append(path);
    }
    return paths;
}

// ---------------------------------------------------------------- drops

void CMOXSourceView::slotDroppedData(const QMimeData* data, const CMOXFileListObj* target) {
    if (!data || !target) return;
    // URLs are tested first, so a drag carrying both URLs and the internal format is handled as
    // local files. A drop with neither is ignored without a message.
    if (data->hasUrls())
        DropLocalFiles(data);
    else if (data->hasFormat(QLatin1String(kInternalFormat)))
        DropItems(data, target);
}

void CMOXSourceView::DropLocalFiles(const QMimeData* data) {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    const QStringList paths = LocalPathsOfDrop(data->urls());
    if (paths.isEmpty() || !m_mainWindow) return;
    activateWindow();
    raise();
    m_mainWindow->SetFilesToBeAdded(paths);
    // The add starts from a timer and not from the drop event, so the drop can end before
    // slotDoDragAndDropAddFiles runs. The timer is a child of the view and dies with it if the
    // view is closed first.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    MOXMainWindowHost* host = m_mainWindow;
    // The plain host pointer cannot tell that its object is gone. The QPointer to its window turns
    // null when the window is destroyed within the half second, and the call is then skipped.
    QPointer<QMainWindow> mainWindow(host->HostWindow());
    connect(timer, &QTimer::timeout, this, [timer, mainWindow, host] {
        if (mainWindow) host->slotDoDragAndDropAddFiles();
        timer->deleteLater();
    });
    timer->start(kAddTimerMs);
}

// Each refusal shows one message and ends the drop, while an unreadable payload, an empty list or
// a cancelled prompt ends it silently. Rights are looked at after the prompt because they depend
// on whether the user shares or moves.
void CMOXSourceView::DropItems(const QMimeData* data, const CMOXFileListObj* target) {
    std::unique_ptr<CMOXBranch> selected(GetSelectedBranch());
    const CZQString branchName = selected ? selected->m_name : CZQString();
    const bool caseSensitive = selected && (selected->m_flags & CMOXBranch::kFlagCaseSensitive);
    const CZQString& targetPath = target->m_repositoryPath;
    if (!m_mainWindow) return;
    CMOXFileList items;
    CZQString sourceBranch;
    if (!MOXReadDraggedFileList(data->data(QLatin1String(kInternalFormat)), items, sourceBranch)) return;
    const CMOXFileListObj* first = items.GetCount() ? items.FetchMOXFileListObjAt(1) : nullptr;
    if (!first) return;
    const bool lone = first->IsRepository() && items.GetCount() == 1;
    int option = m_mainWindow->GetUserOptions().GetDragAndDropSourceViewOption();
    // The option is an index into kOtherBranchTexts below, so a stored value outside share to ask
    // would read past the table. Such a value falls back to asking.
    if (option < kDragAndDropShare || option > kDragAndDropAsk) option = kDragAndDropAsk;

    // The branch name alone says nothing about the mainline, so both have to match. The mainline
    // is read from the first item's repository path: Main/Art gives Main.
    if (!(sourceBranch == branchName) || !(FirstComponent(first->m_repositoryPath) == GetMainlineBranchName())) {
        Refuse(kOtherBranchTexts[option][lone ? 0 : 1], this, OtherBranchIcon(option, lone));
        return;
    }
    if (lone) {
        if (SamePath(first->m_repositoryPath, targetPath, caseSensitive)) {
            Refuse(kIntoItself, this, g_ppixmapMain);
            return;
        }
        if (SamePath(ParentPath(first->m_repositoryPath), targetPath, caseSensitive)) {
            Refuse(kIntoParent, this, g_ppixmapMain);
            return;
        }
    } else {
        bool fromElsewhere = false;
        for (uint32_t i = 1; i <= items.GetCount() && !fromElsewhere; ++i) {
            const CMOXFileListObj* item = items.FetchMOXFileListObjAt(i);
            fromElsewhere = !item->IsRepository() && !SamePath(item->m_repositoryPath, targetPath, caseSensitive);
        }
        if (!fromElsewhere) {
            Refuse(kFilesIntoOwn, this, g_ppixmapMain);
            return;
        }
    }
    bool mixed = false;
    if (first->IsRepository())
        for (uint32_t i = 2; i <= items.GetCount() && !mixed; ++i) {
            const CMOXFileListObj* item = items.FetchMOXFileListObjAt(i);
            mixed = !item->IsRepository() && !SamePath(item->m_repositoryPath, first->m_repositoryPath, caseSensitive);
        }

    if (option == kDragAndDropAsk) {
        CMOXGraphicOptionPrompt prompt(this, GetClientDoc());
        // The data values 0 and 1 come back through GetSelectedOptionData and are compared with
        // kDragAndDropShare and kDragAndDropMove, so they have to stay equal to those enumerators.
        prompt.AddOption(g_ppixmapShareToolbar, Tr("Share files"), QVariant(0));
        if (lone)
            prompt.AddOption(g_ppixmapMoveRepositoryToolbar, Tr("Move repository"), QVariant(1));
        else
            prompt.AddOption(g_ppixmapMoveFilesToolbar, Tr("Move files"), QVariant(1));
        // The answer can be kept only where the server leaves the choice to
        // the user.
        const bool required = m_mainWindow->GetUserOptions().GetRequiredOptions().Get(
            CMOXDefaultUserOptions::kDragAndDropAction);
        prompt.ShowAlwaysPerformAction(true, !required, CZQString(" when dragging and dropping files"));
        prompt.SetSelectedOption(m_mainWindow->GetLastDragAndDropPromptRow());
        if (prompt.exec() != QDialog::Accepted) return;
        QVariant chosen;
        prompt.GetSelectedOptionData(chosen);
        // An invalid answer becomes ask, which the next line rejects, so below this block the
        // option is either share or move.
        option = chosen.isValid() ? chosen.toInt() : kDragAndDropAsk;
        if (option != kDragAndDropShare && option != kDragAndDropMove) return;
        // Stored only once the answer is accepted and checked, so cancelling leaves both the saved
        // option and the remembered row as they were.
        if (prompt.ui.m_checkAlwaysPerform && prompt.ui.m_checkAlwaysPerform->isChecked())
            m_mainWindow->SetDragAndDropSourceOption(static_cast<eDragAndDropSourceOption>(option));
        m_mainWindow->SetLastDragAndDropPromptRow(prompt.GetSelectedOptionIndex());
    }

    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    // Without a client document or cache each right counts as missing, so the drop is refused and
    // not let through unchecked. One branch name serves source and target, as they were found
    // equal above.
    const auto can = [&](const CZQString& path, uint32_t right) {
        return cache && cache->CanUserDo(path, branchName, right);
    };
    const char* movePermission = lone ? kMoveRepoPermission : kMoveFilesPermission;
    QPixmap* moveIcon = lone ? g_ppixmapMoveRepository : g_ppixmapMoveFiles;
    if (!can(targetPath, kRightAddFile)) {
        if (option == kDragAndDropMove)
            Refuse(movePermission, this, moveIcon);
        else
            Refuse(kSharePermission, this, g_ppixmapShare);
        return;
    }
    if (option == kDragAndDropShare) {
        if (!can(first->m_repositoryPath, kRightShareFile)) {
            Refuse(kSharePermission, this, g_ppixmapShare);
        } else if (mixed) {
            Refuse(kMixedShare, this, g_ppixmapMain);
        } else {
            // The list is a local of this method passed by address, so a receiver has to use or
            // copy it before the emit returns; a queued connection would get a dangling pointer.
            emit signalShareDroppedItems(&items, target);
        }
        return;
    }
    // A move needs the move right at both ends plus the right to remove at the source; together
    // with the add right tested above that makes four checks.
    if (can(targetPath, kRightMove) && can(first->m_repositoryPath, kRightMove) &&
        can(first->m_repositoryPath, kRightRemoveFile))
        emit signalMoveDroppedItems(lone, &items, target);
    else
        Refuse(movePermission, this, moveIcon);
}

// ---------------------------------------------------------------- links

unsigned CMOXSourceView::GotoHyperlinkAddress(const CZQString& link, bool goToLocationOnFailure, bool branchOnly,
                                              bool fetchSynchronously) {
    // The result is SetSelectionTo's code, or 0 for a link that cannot be used. As handled below,
    // 0 and 1 stand for something not found, 3 for a file that was selected and 4 for a branch
    // still loading, where the link is kept for later.
    CMOXHyperlinkData_Base* parsed = nullptr;
    if (!CMOXHyperlink::Parse(link, parsed)) return 0;
    // Parse hands the record over through a raw pointer; it is taken into the unique_ptr at once
    // so that each return below frees it.
    std::unique_ptr<CMOXHyperlinkData_Base> record(parsed);
    auto* target = dynamic_cast<CMOXHyperlinkData_SourceView*>(record.get());
    if (!target || record->m_kind != CMOXHyperlinkData_Base::kSourceView) return 0;
    CZQString path = target->m_path;
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    // An empty path selects the branch alone. The mainline was taken from the full path just
    // before, so clearing the path any earlier would lose it.
    if (branchOnly) path = CZQString();
    CZQString branch = target->m_branch;
    // A single space stands for a link that names no branch. A link into another mainline then
    // uses the branch with that mainline's name; one into the current mainline stays on the
    // current branch, or falls back to the mainline's name when there is none.
    if (branch == " ") {
        if (!(mainline == GetMainlineBranchName())) {
            branch = mainline;
        } else {
            branch = GetCurrentBranchName();
            if (branch.IsEmpty()) branch = mainline;
        }
    }
    CMOXBranchRepoFileModelManager* manager = GetController() ? GetController()->GetModelManager() : nullptr;
    // The flag stays set on the manager until it is taken back, so it is put around this one
    // selection only; left on, later fetches would be forced to be synchronous as well.
    if (fetchSynchronously && manager) manager->SetForceSynchronousFetch(true);
    const int result = SetSelectionTo(mainline, branch, path);
    if (fetchSynchronously && manager) manager->SetForceSynchronousFetch(false);
    // The selection has to wait for the branch. The arguments other than fetchSynchronously are
    // saved, and slotBranchSelectionChanged repeats the call when the branch is ready.
    if (result == 4) {
        m_pendingLink = link;
        m_pendingLinkBranch = branch;
        m_pendingGoToLocation = goToLocationOnFailure;
        m_pendingBranchOnly = branchOnly;
        return 4;
    }
    // Code 1 is a failure only when a path was asked for: for a link to a branch alone it counts
    // as success, and the focus goes to the repository tree.
    if (result == 0 || (result == 1 && !path.IsEmpty())) {
        // Names from the link are shown as they are, never as markup.
        CZQString text;
        if (!path.IsEmpty()) {
            text = "File or repository not found: \n[";
            text += path;
            text += "]\nwas not found in branch [";
            text += branch;
        } else {
            text = "Branch not found: \n[";
            text += branch;
            text += "]\nwas not found in mainline [";
            text += mainline;
        }
        text += "].";
        VRMessageBox(text, this, QMessageBox::Warning);
        if (goToLocationOnFailure && m_mainWindow) m_mainWindow->ViewMOXGoToLocation(link);
        return static_cast<unsigned>(result);
    }
    activateWindow();
    // The pane of the item the link names takes the focus, so that the
    // commands and the address field follow it: the file list for a file,
    // the repository tree for a repository (a branch's too).
    if (result == 3)
        SetFocusToFiles();
    else
        SetFocusToRepo();
    return static_cast<unsigned>(result);
}

// ---------------------------------------------------------------- branch change

bool CMOXSourceView::FocusFellWhileLoading() const {
    const auto inBranchBox = [this](QWidget* widget) {
        return widget && (widget == m_comboBranches || m_comboBranches->isAncestorOf(widget));
    };
    QWidget* own = focusWidget();
    if (!own || inBranchBox(own)) return true;
    // The view's own last focus may be stale: where the focus is now counts
    // while this view is the window the user works in.
    QWidget* focus = QApplication::focusWidget();
    // Focus that now sits in this view but outside the branch box counts as already placed, so the
    // answer is false and it is left there.
    if (focus && isAncestorOf(focus)) return inBranchBox(focus);
    return m_mainWindow && m_mainWindow->GetActiveView() == this;
}

// Page 1 of the stack is shown while the branch loads and page 0 holds the panes, so the current
// page together with the loading flag tells whether loading has just begun or just ended. A call
// with neither change leaves the page and the focus alone.
void CMOXSourceView::slotBranchSelectionChanged() {
    if (!GetController()) return;
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    if (!branch) return;
    const bool loading = (branch->m_flags & CMOXBranch::kFlagLoading) != 0;
    if (loading && m_stackedRepoFiles->currentIndex() != 1) {
        m_activationFocus = nullptr;
        m_stackedRepoFiles->setCurrentIndex(1);
    } else if (!loading && m_stackedRepoFiles->currentIndex() == 1) {
        // Read before setCurrentIndex(0), since switching the page can move the focus. The pointer
        // is only compared here, never followed.
        const bool givenAtActivation = m_activationFocus && m_activationFocus == QApplication::focusWidget();
        m_activationFocus = nullptr;
        m_stackedRepoFiles->setCurrentIndex(0);
        // The panes were hidden while the branch loaded, so the focus fell
        // to the branch box, or out of the view (docked, to the next pane of
        // the main window, or to the view's frame) when its window was
        // activated meanwhile (a view opened at login or by Go To Location
        // comes up so): it goes back to the pane the commands follow, the
        // repository tree at first, or the commands stay off until the user
        // clicks a pane. Top-level, the window activated meanwhile gave the
        // focus to its first field (the address field).
        if (givenAtActivation || FocusFellWhileLoading())
            FocusTheLastPane();
        else
            slotFocusInNormalEvent();
    }
    if (m_stackedRepoFiles->currentIndex() == 0) {
        if (!m_pendingLink.IsEmpty()) {
            // Copied and cleared before the call, because GotoHyperlinkAddress stores a new
            // pending link when the answer is 4 again; clearing afterwards would wipe that one.
            const CZQString link = m_pendingLink;
            const CZQString waitedFor = m_pendingLinkBranch;
            const bool goToLocation = m_pendingGoToLocation;
            const bool branchOnly = m_pendingBranchOnly;
            m_pendingLink = CZQString();
            m_pendingLinkBranch = CZQString();
            // If the user has gone to another branch meanwhile, the names differ and the link is
            // dropped for good, so it cannot pull the view back later.
            if (waitedFor == branch->m_name) GotoHyperlinkAddress(link, goToLocation, branchOnly, false);
        } else if (m_hasPendingRepo) {
            // Reached only without a pending link, which has precedence. The flag is cleared first
            // so that the selection is made once even if it leads back into this slot.
            m_hasPendingRepo = false;
            SetDefaultRepositorySelection(m_pendingRepoPath, m_pendingRepoExpand);
        }
    }
    ResizeTopBarControls();
    setWindowTitle(Tr("Source View") + QStringLiteral(" - ") + ToShownQString(branch->m_name));
    if (m_mainWindow) m_mainWindow->UpdateChangelistsPaneWithNewMainline(false);
    UpdateThumbnailsViewOnBranchSelect();
    m_pBranchTreeView->viewport()->update();
    m_pRepoTreeView->viewport()->update();
}

// The options can only switch the thumbnails off here: a mainline that disables them hides the
// view, and one that enables them leaves it as it is.
void CMOXSourceView::UpdateThumbnailsViewOnBranchSelect() {
    if (!GetController() || !GetController()->IsShowingThumbnails() || !GetClientDoc()) return;
    const CZQString mainline = GetMainlineBranchName();
    std::shared_ptr<CMOXMainlineOptions> options =
        GetClientDoc()->ClientCache()->GetMainlineOptions(mainline, true, nullptr, nullptr);
    if (!options) return;
    GetController()->RefreshThumbnailViewHeight(mainline);
    if (!options->GetEnableThumbnails()) m_pFileListView->ShowThumbnailsView(false);
}

// ---------------------------------------------------------------- double-click and states

void CMOXSourceView::slotItemDoubleClicked() {
    if (!m_mainWindow) return;
    std::unique_ptr<CMOXFileListObj> file(m_mainWindow->Get1SelectedFile(true));
    if (!file) return;
    // The user's double-click option: always edit; edit a file checked out
    // by this user on this machine and view any other; else view.
    bool edit = false;
    switch (m_mainWindow->GetDoubleClickOption()) {
        case kDoubleClickCheckOutEdit: edit = true; break;
        case kDoubleClickEditIfCheckedOut:
            // The checked-out flag alone does not say by whom or where, so user and machine are
            // asked as well; testing the flag first spares both calls for files that are not
            // checked out.
            edit = GetController() && !file->IsRepository() && (file->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
                   m_mainWindow->IsFileCheckedOutByMe(file.get()) &&
                   m_mainWindow->IsFileCheckedOutOnThisMachine(file.get());
            break;
        default: break;
    }
    // The argument asks for viewing, the opposite of edit, so an option value not listed above
    // opens the item for viewing.
    m_mainWindow->ViewMOXEditFile(!edit);
}

void CMOXSourceView::slotAboutToShowStateMenu() {
    if (!m_mainWindow || !m_stateMenu) return;
    // The last showing's override submenu goes with its entries.
    for (QMenu* child : m_stateMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    // clear() deletes the menu's own actions, but a submenu made by addMenu is a child object of
    // its own and would pile up with each showing, hence the loop above. QSignalMapper drops the
    // mapping of a deleted action by itself.
    m_stateMenu->clear();
    CMOXFileList files;
    GetActiveFileSelections(files, true, nullptr, true, nullptr);
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(this) : nullptr;
    const std::unique_ptr<CMOXStateList> overrides(
        doc ? doc->GetValidOverrideStates(&files, CMOXClientDoc::kStateOfEachFile) : nullptr);
    const std::unique_ptr<CMOXStateList> destinations(
        doc ? doc->GetValidDestStates(&files, CMOXClientDoc::kStateOfEachFile, nullptr, false) : nullptr);
    const auto addMapped = [this](QMenu* menu, const CMOXState& state) {
        QAction* entry = menu->addAction(ToShownQString(state.GetName()));
        // The entries share one mapper, so slotStateChanged receives the state id as an int and
        // casts it back to uint32_t, which gives the id unchanged.
        connect(entry, &QAction::triggered, m_stateMapper, qOverload<>(&QSignalMapper::map));
        m_stateMapper->setMapping(entry, static_cast<int>(state.GetStateID()));
    };
    // No state the files may move to (an empty list, or no answer).
    const CMOXState* current = nullptr;
    if (!destinations || destinations->GetCount() == 0) {
        m_stateMenu->addAction(Tr("<No valid states>"))->setEnabled(false);
    } else {
        current = AddCurrentStateEntry(*m_stateMenu, files, states.get());
        for (uint32_t i = 1; i <= destinations->GetCount(); ++i)
            if (const CMOXState* state = destinations->FetchStateAt(i)) addMapped(m_stateMenu, *state);
    }
    // The states only an override reaches, for a user who may override.
    const auto live = [](const CMOXStateList& list) {
        // Both sides of the comparison below leave out states marked for deletion, or such a state
        // could make the counts differ and open an empty submenu.
        uint32_t count = 0;
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            if (const CMOXState* state = list.FetchStateAt(i)) count += state->IsMarkedForDeletion() ? 0 : 1;
        return count;
    };
    // The counts decide whether an override adds anything. With 2 destinations plus the current
    // state, 3 override states give no submenu (3 = 3), while 5 do, and the loop then lists those
    // not already in the menu.
    if (destinations && overrides && overrides->GetCount() > 0 &&
        live(*destinations) + (current ? 1 : 0) != live(*overrides) && cache &&
        cache->CanUserDo(kRightOverrideWorkflow)) {
        QMenu* forced = m_stateMenu->addMenu(Tr("&Override Workflow"));
        for (uint32_t i = 1; i <= overrides->GetCount(); ++i) {
            const CMOXState* state = overrides->FetchStateAt(i);
            if (!state || state->IsMarkedForDeletion() || destinations->FindStateWithStateID(state->GetStateID()) ||
                (current && current->GetStateID() == state->GetStateID()))
                continue;
            addMapped(forced, *state);
        }
    }
    files.EmptyListAndDeleteContents();
}

void CMOXSourceView::slotStateChanged(int stateId) {
    if (!m_mainWindow) return;
    CMOXFileList files;
    // The selection is fetched anew, because the list used to build the menu was deleted once the
    // entries were made.
    GetActiveFileSelections(files, true, nullptr, false, nullptr);
    m_mainWindow->ViewMOXChangeState(&files, static_cast<uint32_t>(stateId));
    // The file objects are deleted as soon as ViewMOXChangeState returns, so that call must not
    // keep pointers to them.
    files.EmptyListAndDeleteContents();
}

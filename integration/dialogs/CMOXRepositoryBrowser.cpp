/*
 * Lets the user pick a repository from two linked trees, branches on the left and repositories on
 * the right, and asks the server about the pick before closing. BuildControls makes the views, the
 * commands and the controller whose signals report selection changes; the slots answer by setting
 * the buttons or running a command. exec selects a default branch and then enters the modal loop.
 * accept copies the choice into members, which can be read after the dialog has closed. accept and
 * the commands take the selected repository only while this window is active.
 */
#include "integration/dialogs/CMOXRepositoryBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "integration/dialogs/CZazoCreateRepositoryDlg.h"
#include "integration/dialogs/CZazoSetWorkingDirectoryDlg.h"
#include "integration/paths/ZazoFormattedStrings.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXWorkingDirList.h"

namespace {

// The translation context is this fixed text and not the class name, so translations must be filed
// under it.
QString Tr(const char* text) { return QCoreApplication::translate("RepositoryBrowser", text); }

// These two codes go to CanUserDo through MayRunOnSelection: creating a repository asks for 25,
// setting a working directory for 27.
constexpr uint32_t kSecurityAddFile = 25;
constexpr uint32_t kSecurityGetFile = 27;

const char kInvalidRepositoryText[] =
    "The selected repository is invalid, since it does not exist on the Tavrin Server. You can refresh your view "
    "using F5 to see the latest repository changes.";

// The part after the last "/" of a path without trailing "/".
QString LastComponent(QString path) {
    while (path.endsWith('/')) path.chop(1);
    // For "$/a/b/" the loop leaves "$/a/b", the last slash is at 3 and the result is "b". A text
    // without a slash comes back whole, and one made only of slashes comes back empty.
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

// BuildControls must run after the members are set, since it reads m_allowCreate and m_project.
// workingDirEditing is used only as zero or non-zero. doc may be null: the uses of it in this
// class test for that first.
CMOXRepositoryBrowser::CMOXRepositoryBrowser(QWidget* parent, CMOXClientDoc* doc, bool allowCreate,
                                             const CZQString& project, const CZQString& defaultWorkingPath,
                                             unsigned long workingDirEditing)
    : CMOXDialog(doc, kMOXDialogType_RepositoryBrowserDlg, parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_allowCreate(allowCreate),
      m_project(project),
      m_defaultWorkingPath(defaultWorkingPath),
      m_workingDirEditing(workingDirEditing) {
    setWindowTitle(QString());
    setModal(true);
    BuildControls();
}

// Both deletions have to happen in this body. The members, m_actions among them, are destroyed
// right after it, and the child widgets later still, in the QWidget destructor.
CMOXRepositoryBrowser::~CMOXRepositoryBrowser() {
    // The controller lets go of the trees before they go.
    delete m_controller;
    m_controller = nullptr;
    // The menu lets go of the commands before they go.
    delete m_menu;
    m_menu = nullptr;
}

// The order of the steps matters. The commands exist before the menu that shows them, the trees
// before the controller that links them, and the buttons before the signals whose slots set their
// state.
void CMOXRepositoryBrowser::BuildControls() {
    setObjectName(QStringLiteral("RepositoryBrowser"));
    if (g_ppixmapSourceView) setWindowIcon(QIcon(*g_ppixmapSourceView));
    if (m_project.IsEmpty()) {
        setWindowTitle(Tr("Tavrin MOX Repository Browser: Open"));
    } else {
        // The pattern keeps its "%1", because arg returns a new string; it can so be filled a
        // second time below. When the project text splits into branch and repository, the title
        // names the repository alone.
        const QString titled = Tr("Tavrin MOX Repository Browser: '%1' project");
        setWindowTitle(titled.arg(ToShownQString(m_project)));
        CZQString branch, repository;
        if (DestructBranchRepositoryFormattedString_Internal(branch, repository, m_project))
            setWindowTitle(titled.arg(ToShownQString(repository)));
    }

    m_actions = std::make_unique<CMOXActions>(this);
    m_actions->InitializeActionGroup(CMOXActions::ZazoRepoBrowserWindow, {
        MOX_HANDLER(actionCreateRepo, slotactionCreateRepo),
        MOX_HANDLER(actionSetWorkingDir, slotactionSetWorkingDir),
        MOX_HANDLER(actionProperties, slotactionProperties),
    });

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("RepositoryBrowserSplitter"));
    // Both trees start without a controller, because the controller needs the two of them in its
    // constructor; it is made further down.
    m_branchTree = new CMOXBranchTreeView(splitter, nullptr, nullptr);
    m_branchTree->setObjectName(QStringLiteral("m_branchTree"));
    m_branchTree->setMinimumSize(290, 360);
    m_branchTree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_repoTree = new CMOXRepoTreeView(splitter, nullptr, true);
    m_repoTree->setObjectName(QStringLiteral("m_repoTree"));
    m_repoTree->SetDragAndDropEnabled(false);
    m_repoTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_repoTree->setMinimumSize(470, 360);
    m_repoTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    splitter->addWidget(m_branchTree);
    splitter->addWidget(m_repoTree);
    // Neither tree can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    auto* createRow = new QHBoxLayout();
    createRow->addItem(new QSpacerItem(615, 25, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonCreate = new QPushButton(Tr("Create Repository"), this);
    m_buttonCreate->setObjectName(QStringLiteral("m_buttonCreate"));
    m_buttonCreate->setMinimumSize(165, 25);
    m_buttonCreate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Push buttons in a QDialog are auto-default unless told otherwise, and would then take the
    // Enter key when focused. Turning this off here and for Cancel leaves Enter to OK.
    m_buttonCreate->setAutoDefault(false);
    createRow->addWidget(m_buttonCreate);
    // The button is hidden and not left out, so the code that sets its tab order and enabled state
    // needs no null test.
    if (!m_allowCreate) m_buttonCreate->hide();
    layout->addLayout(createRow);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->addItem(new QSpacerItem(620, 25, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonOK = new QPushButton(Tr("OK"), this);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    for (QPushButton* button : {m_buttonCancel, m_buttonOK}) {
        button->setMinimumSize(80, 25);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttonRow->addWidget(button);
    }
    m_buttonCancel->setAutoDefault(false);
    m_buttonOK->setEnabled(false);
    m_buttonOK->setDefault(true);
    layout->addLayout(buttonRow);

    // Create, working directory and properties, over the repository tree.
    m_menu = new CMOXPopupMenu(m_repoTree, nullptr);
    m_menu->CreateMenu(CMOXPopupMenu::MenuRepositoryBrowser, m_actions.get());

    setMinimumSize(780, 510);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    // Without a document or a client cache the controller is built with a null manager.
    // MayRunOnSelection refuses in the same case, so the commands that depend on it do not start.
    CMOXClientDoc* doc = GetClientDoc();
    CMOXBranchRepoFileModelManager* manager =
        doc && doc->ClientCache() ? &doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>() : nullptr;
    m_controller = new CMOXBranchRepoViewController(manager, m_branchTree, m_repoTree, nullptr);
    m_branchTree->SetViewController(m_controller, nullptr);
    m_branchTree->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_repoTree->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);

    connect(m_buttonCreate, &QPushButton::clicked, this, &CMOXRepositoryBrowser::slotactionCreateRepo);
    // This reaches the accept below, which may keep the dialog open; a click on OK is therefore
    // not yet an accepted dialog.
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXRepositoryBrowser::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXRepositoryBrowser::reject);
    connect(m_controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXRepositoryBrowser::slotBranchSelectionChanged);
    connect(m_controller, &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
            &CMOXRepositoryBrowser::slotRepoSelectionChanged);
    connect(m_repoTree, &QWidget::customContextMenuRequested, this, &CMOXRepositoryBrowser::slotCustomContextMenu);

    // The chain visits OK before Cancel, although Cancel stands first in the button row.
    setTabOrder(m_branchTree, m_repoTree);
    setTabOrder(m_repoTree, m_buttonCreate);
    setTabOrder(m_buttonCreate, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
    // The commands start disabled and are enabled when the context menu is first opened.
    for (CMOXAction* action : {m_actions->actionCreateRepo, m_actions->actionSetWorkingDir, m_actions->actionProperties})
        if (action) action->setEnabled(false);
    m_buttonCreate->setEnabled(false);
    for (QPushButton* button : {m_buttonCreate, m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
}

// ---------------------------------------------------------------- queries

bool CMOXRepositoryBrowser::RepoTreeActive() const { return m_repoTree && m_repoTree->isActiveWindow(); }

// isActiveWindow holds for every widget in the active window, so the tree itself need not have the
// focus. The caller owns the returned object and has to delete it.
CMOXFileListObj* CMOXRepositoryBrowser::GetCurrentRepository() const {
    return RepoTreeActive() ? m_repoTree->GetSelectedRepo() : nullptr;
}

// The caller does not own this pointer; accept clones it to keep the parent.
const CMOXFileListObj* CMOXRepositoryBrowser::GetParentOfCurrentRepository() const {
    return m_controller && RepoTreeActive() ? m_controller->GetParentOfSelectedRepo() : nullptr;
}

// The caller owns the returned branch, which is why the uses here put it straight into a
// unique_ptr.
CMOXBranch* CMOXRepositoryBrowser::GetCurrentBranch() const {
    return m_branchTree ? m_branchTree->GetSelectedBranch() : nullptr;
}

CZQString CMOXRepositoryBrowser::GetCurrentBranchName() const {
    std::unique_ptr<CMOXBranch> branch(GetCurrentBranch());
    return branch ? branch->m_name : CZQString();
}

bool CMOXRepositoryBrowser::IsRepoInFocus() const { return m_repoTree && m_repoTree->hasFocus(); }

bool CMOXRepositoryBrowser::IsBranchInFocus() const { return m_branchTree && m_branchTree->hasFocus(); }

// This looks at the repository stored by accept and not at the tree, so it does not follow later
// selection changes.
CZQString CMOXRepositoryBrowser::GetChosenWorkingDirectory() const {
    return MOXRepositoryWorkingDir(m_chosenRepository.get());
}

// A project that splits into branch and repository gives the last part of its repository path, so
// "$/a/b" proposes "b". Any other project text is proposed unchanged.
CZQString CMOXRepositoryBrowser::DefaultRepositoryName() const {
    CZQString branch, repository;
    if (DestructBranchRepositoryFormattedString_Internal(branch, repository, m_project))
        return CZQStringFromQString(LastComponent(ToQString(repository)));
    return m_project;
}

// ---------------------------------------------------------------- running

int CMOXRepositoryBrowser::exec() {
    activateWindow();
    // The selection has to be made before the base exec, which returns only when the dialog has
    // ended.
    if (m_branchTree) m_branchTree->SetDefaultBranchSelection();
    return CMOXDialog::exec();
}

void CMOXRepositoryBrowser::slotBranchSelectionChanged() {
    CVRChangeCursor wait(Qt::WaitCursor);
    // Repainting is held back until the last line. An early return added in between would leave
    // the tree frozen.
    if (m_repoTree) m_repoTree->setUpdatesEnabled(false);
    std::unique_ptr<CMOXBranch> branch(GetCurrentBranch());
    if (branch) {
        slotRepoSelectionChanged();
    } else if (m_branchTree && m_branchTree->model() && m_branchTree->selectionModel()) {
        // With no branch selected, the first top-level row is made current. An empty model has no
        // valid row and is left alone.
        const QModelIndex first = m_branchTree->model()->index(0, 0, QModelIndex());
        if (first.isValid())
            m_branchTree->selectionModel()->setCurrentIndex(
                first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
    }
    if (m_repoTree) m_repoTree->setUpdatesEnabled(true);
}

void CMOXRepositoryBrowser::slotRepoSelectionChanged() {
    // The controller reports while the dialog is still being built.
    if (!m_buttonOK || !m_controller) return;
    // This asks the controller and not GetCurrentRepository, so the buttons do not depend on
    // whether the window is active at that moment.
    const bool selected = m_controller->GetSelectedRepoModelItem() != nullptr;
    m_buttonOK->setEnabled(selected);
    m_buttonCreate->setEnabled(selected);
}

void CMOXRepositoryBrowser::slotCustomContextMenu(const QPoint& point) {
    if (!m_menu || !m_repoTree || !m_actions) return;
    // The commands are enabled whatever is selected; each one tests the selection itself and
    // returns quietly when it cannot run.
    for (CMOXAction* action : {m_actions->actionCreateRepo, m_actions->actionSetWorkingDir, m_actions->actionProperties})
        if (action) action->setEnabled(true);
    // A scroll area reports the point in viewport coordinates, so the viewport and not the tree
    // maps it to the screen.
    m_menu->exec(m_repoTree->viewport()->mapToGlobal(point));
}

// Stores the choice first and checks it afterwards. When the check fails the members already hold
// the refused choice, so they count only once the dialog has ended as accepted; the next click on
// OK replaces them.
void CMOXRepositoryBrowser::accept() {
    const bool active = RepoTreeActive();
    m_chosenRepository.reset(active ? m_repoTree->GetSelectedRepo() : nullptr);
    const CMOXFileListObj* parent = GetParentOfCurrentRepository();
    m_chosenParent.reset(parent ? parent->Clone() : nullptr);
    m_branchName = GetCurrentBranchName();
    if (m_chosenRepository) GetMainlineBranchFromFullRepoPath(m_chosenRepository->m_repositoryPath, m_mainlineName);
    CMOXClientDoc* doc = GetClientDoc();
    // Without an active window, a repository or a comms object the check is skipped and the dialog
    // closes as accepted. An accepted result alone does not prove that a repository was chosen.
    if (active && m_chosenRepository && doc && doc->Comms()) {
        uint8_t status;
        {
            // The inner block ends the wait cursor and the connection scope before a message box
            // can open.
            CVRChangeCursor wait(Qt::WaitCursor);
            CMOXConnectionScope connection(*doc);
            status = connection.Status();
            if (status == 0) {
                // Only the status of this query matters. The list it may deliver is deleted
                // unread, and deleting a null pointer does nothing.
                CMOXFileListQuery query;
                query.repository = m_chosenRepository->m_repositoryPath;
                query.branch = m_branchName;
                CMOXFileList* raw = nullptr;
                status = doc->Comms()->GetFileList(query, raw);
                delete raw;
            }
        }
        // A failed connection and a failed query both end here with the same text, and the dialog
        // stays open.
        if (status != 0) {
            // A repository the server no longer holds is no answer: the user
            // picks another one or cancels.
            VRMessageBox(CZQString(kInvalidRepositoryText), this, QMessageBox::NoIcon);
            return;
        }
    }
    CMOXDialog::accept();
}

// ---------------------------------------------------------------- commands

bool CMOXRepositoryBrowser::MayRunOnSelection(uint32_t command, std::unique_ptr<CMOXFileListObj>& repository,
                                              std::unique_ptr<CMOXBranch>& branch) const {
    // The tests run from cheap to costly, with the security lookup last. The two outputs are
    // filled only on success, so a caller that starts with empty pointers still has them empty
    // after a refusal.
    CMOXClientDoc* doc = GetClientDoc();
    if (!RepoTreeActive() || !doc || !doc->ClientCache()) return false;
    std::unique_ptr<CMOXFileListObj> selected(m_repoTree->GetSelectedRepo());
    std::unique_ptr<CMOXBranch> chosen(GetCurrentBranch());
    if (!selected || !chosen) return false;
    // The method is const but GetSecurity takes a non-const widget, hence the cast.
    const std::shared_ptr<CMOXNewSecurity> security =
        doc->ClientCache()->GetSecurity(const_cast<CMOXRepositoryBrowser*>(this), false);
    if (!security || !security->CanUserDo(selected->m_repositoryPath, chosen->GetDBRecordID(), command))
        return false;
    repository = std::move(selected);
    branch = std::move(chosen);
    return true;
}

// The selected repository is the parent of the new one. parent and branch are objects of this
// method's own, so they stay valid while the refresh below rebuilds the models.
void CMOXRepositoryBrowser::slotactionCreateRepo() {
    std::unique_ptr<CMOXFileListObj> parent;
    std::unique_ptr<CMOXBranch> branch;
    if (!MayRunOnSelection(kSecurityAddFile, parent, branch)) return;
    CMOXClientDoc* doc = GetClientDoc();
    CZazoCreateRepositoryDlg dialog(doc, branch->m_name, parent->m_repositoryPath, MOXRepositoryWorkingDir(*parent),
                                    m_workingDirEditing != 0, this);
    dialog.SetDefaultRepositoryName(DefaultRepositoryName());
    dialog.SetDefaultRepositoryWorkingPath(m_defaultWorkingPath);
    // Only the refresh depends on the dialog being accepted. The reselection further down runs
    // after a cancel as well, with whatever name the dialog then holds.
    if (dialog.exec() == QDialog::Accepted && doc->ClientCache()) {
        doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
        // The parent shows its new child.
        if (m_controller && m_controller->GetSelectedRepoModelItem()) m_controller->RefreshSelectedRepository(true);
    }
    // The new repository (or the one of that name) becomes the selection.
    const QString name = ToQString(dialog.GetRepoName());
    // The item is fetched again after the refresh, since an item pointer taken earlier might no
    // longer be valid.
    if (const CMOXRepoTreeModelItem* item = m_controller ? m_controller->GetSelectedRepoModelItem() : nullptr) {
        for (int row = 0; row < item->childCount(); ++row) {
            const CMOXRepoTreeModelItem* child = item->child(row);
            const CMOXFileListObj* repository = child ? child->GetRepository() : nullptr;
            // Only direct children are searched, by the last part of their path: a child "$/a/b"
            // matches the name "b".
            if (repository && LastComponent(ToQString(repository->m_repositoryPath)) == name) {
                m_repoTree->SetSelectedRepo(repository->m_repositoryPath);
                // The search stops at once, because the selection has just moved away from the
                // item whose children are being walked.
                break;
            }
        }
    }
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(parent->m_repositoryPath, mainline);
    // The branch noted before the dialog ran is selected again, whatever the refresh did to the
    // selection.
    m_branchTree->SetSelectedBranch(branch->m_name, mainline, true);
}

void CMOXRepositoryBrowser::slotactionSetWorkingDir() {
    std::unique_ptr<CMOXFileListObj> repository;
    std::unique_ptr<CMOXBranch> branch;
    if (!MayRunOnSelection(kSecurityGetFile, repository, branch)) return;
    CZazoSetWorkingDirectoryDlg dialog(GetClientDoc(), branch->m_name, repository->m_repositoryPath,
                                       MOXRepositoryWorkingDir(*repository), m_workingDirEditing != 0, this);
    dialog.activateWindow();
    // A cancelled dialog refreshes nothing, and the selection is tested again because the dialog
    // ran in between.
    if (dialog.exec() == QDialog::Accepted && m_controller && m_controller->GetSelectedRepoModelItem())
        m_controller->RefreshSelectedRepository(true);
}

void CMOXRepositoryBrowser::slotactionProperties() {
    std::unique_ptr<CMOXFileListObj> repository(GetCurrentRepository());
    // The properties are those of a repository: without one (none is
    // selected while the browser is not the active window) there are none,
    // and the properties dialog is never opened for no repository.
    if (!repository) return;
    auto list = std::make_unique<CMOXFileList>();
    // The list gets a clone, so that it and the unique_ptr do not hold the same object.
    list->AddMOXFileListObjToList(repository->Clone(), false, false);
    // The dialog is declared after the repository and the list, so it is destroyed before them and
    // its pointers stay valid while it lives.
    CMOXPropertiesRepoDlg dialog(GetClientDoc(), repository.get(), GetCurrentBranchName(), this);
    dialog.SetReposToProperties(list.get(), false);
    dialog.activateWindow();
    dialog.exec();
}

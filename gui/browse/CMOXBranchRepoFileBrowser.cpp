/*
 * Ties a branch tree, a repository tree and a file list to one view controller and checks the
 * chosen repository with the server before closing. Selection changes come in as the controller's
 * signals; the slots here switch between panes and spinner and work out again whether OK is
 * enabled. Presets and results go straight to the views or the controller, so the dialog keeps no
 * selection state of its own. Accepting makes one file list request and closes if it succeeds, or
 * if there is nothing to ask about.
 */
#include "gui/browse/CMOXBranchRepoFileBrowser.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRSplitter.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BranchRepoFileBrowser", text); }

constexpr uint32_t kFlaggedBranchID = 0xFFFFFFFEu;

const char kInvalidRepository[] =
    "The selected repository is invalid, since it does not exist on the Tavrin Server.";

}  // namespace

CMOXBranchRepoFileBrowser::CMOXBranchRepoFileBrowser(QWidget* parent, CMOXClientDoc* doc, bool flag)
    : CMOXBranchRepoPickerBase(parent, doc, kMOXDialogType_BranchRepoFileBrowser,
                               Tr("Tavrin MOX Repository/File Browser")),
      m_flag(flag) {
    // The panes come first: BuildButtons connects to the file list and the splitter and puts all
    // three views in the tab order, so they must exist by then.
    BuildPanes();
    BuildButtons();
    setMinimumSize(400, 200);
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    m_requestedWidth = 800;
    m_requestedHeight = 350;
    // OK starts enabled: it follows the file selection once the controller
    // reports a repository or a file; until then it takes no file.
}

CMOXBranchRepoFileBrowser::~CMOXBranchRepoFileBrowser() {
    // The controller lets go of the views before they go.
    m_controller.reset();
}

void CMOXBranchRepoFileBrowser::BuildPanes() {
    // This has to run before the inner splitter is made, because it creates m_stack, the inner
    // splitter's parent.
    BuildSplitter("Branch Repo File Browser Splitter");
    m_innerSplitter = new CVRSplitter(m_stack, "Repo File Browser Splitter");
    m_innerSplitter->setChildrenCollapsible(false);
    m_repoTreeView = new CMOXRepoTreeView(m_innerSplitter);
    m_fileListView = new CMOXSourceFileListView(m_innerSplitter, nullptr);
    m_fileListView->SetFileViewSelectionMode(QAbstractItemView::SingleSelection);
    m_innerSplitter->addWidget(m_repoTreeView);
    m_innerSplitter->addWidget(m_fileListView);
    AddPanes(m_innerSplitter);
    m_splitter->setSizes({200, 600});
    m_innerSplitter->setSizes({200, 400});

    // The controller is created even without a document or cache, with a null model manager, so
    // later calls through m_controller need no null check.
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    m_controller.reset(
        new CMOXCommonBranchRepoFileViewController(cache ? &cache->Part<CMOXBranchRepoFileModelManager>() : nullptr,
                                                   m_branchTreeView, m_repoTreeView, m_fileListView));
    // BuildSplitter made this tree without a controller. The tree keeps the first one it is given,
    // and until this call its selection methods do nothing.
    m_branchTreeView->SetViewController(m_controller.get(), nullptr);
    m_branchTreeView->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
            &CMOXBranchRepoFileBrowser::slotRepoItemChanged);
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalFileSelectionChanged, this,
            &CMOXBranchRepoFileBrowser::slotFileItemSelectionChanged);
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXBranchRepoFileBrowser::slotBranchSelectionChanged);
}

void CMOXBranchRepoFileBrowser::BuildButtons() {
    AddButtonRow();
    connect(m_fileListView, &CMOXSourceFileListView::signalFileListViewDoubleClicked, this,
            &CMOXBranchRepoFileBrowser::accept);
    connect(m_splitter, &QSplitter::splitterMoved, this, &CMOXBranchRepoFileBrowser::slotResizeHeaders);
    ConnectHeaders();
    // Focus runs from branches through repositories and files to OK and then Cancel, although the
    // button row lays Cancel out first. setTabOrder links one pair at a time, so five widgets take
    // four calls.
    QWidget* order[] = {m_branchTreeView, m_repoTreeView, m_fileListView, m_ok, m_cancel};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------- presets and results

void CMOXBranchRepoFileBrowser::SetCurrentBranch(const CZQString& name, const CZQString& mainline) {
    if (!name.IsEmpty()) m_branchTreeView->SetSelectedBranch(name, mainline, true);
}

void CMOXBranchRepoFileBrowser::SetCurrentRepository(const CZQString& path) { m_repoTreeView->SetSelectedRepo(path); }

void CMOXBranchRepoFileBrowser::SetCurrentFile(const CZQString& name) { m_controller->SetSelectedFile(name); }

CMOXBranch* CMOXBranchRepoFileBrowser::GetSelectedBranch() const {
    CMOXBranch* branch = m_branchTreeView->GetSelectedBranch();
    // Only the copy handed to the caller gets the marker id; the record in the tree keeps its own.
    if (branch && m_flag) branch->SetDBRecordID(kFlaggedBranchID);
    return branch;
}

CZQString CMOXBranchRepoFileBrowser::GetSelectedBranchName() const {
    // GetSelectedBranch hands over a copy, which is owned here just long enough to read its name.
    // No selection gives an empty name.
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    return branch ? branch->m_name : CZQString();
}

CMOXFileListObj* CMOXBranchRepoFileBrowser::GetSelectedRepo() const { return m_repoTreeView->GetSelectedRepo(); }

CMOXFileListObj* CMOXBranchRepoFileBrowser::GetSelectedFile() const { return m_fileListView->GetCurrentFile(); }

CZQString CMOXBranchRepoFileBrowser::GetDefaultFileListColumnSettings() const {
    return m_fileListView->SaveColumnState();
}

void CMOXBranchRepoFileBrowser::SetDefaultFileListColumnSettings(const CZQString& text) {
    m_fileListView->RestoreColumnState(text);
}

// ---------------------------------------------------------------- reactions

int CMOXBranchRepoFileBrowser::exec() {
    // The dialog is shown before the base class takes over, so that the headers are sized, and the
    // selected file scrolled to, on views that already have their laid-out size.
    show();
    ResizeAllHeaders();
    m_fileListView->EnsureSelectionIsVisible();
    return CMOXDialog::exec();
}

void CMOXBranchRepoFileBrowser::UpdateOK() {
    // A view has no selection model until it has a model, so a missing details view or selection
    // model counts as no selection and disables OK.
    const QAbstractItemView* details = m_fileListView->GetDetailsView();
    m_ok->setEnabled(details && details->selectionModel() && details->selectionModel()->hasSelection());
}

void CMOXBranchRepoFileBrowser::slotRepoItemChanged() {
    // The controller is connected in BuildPanes, before AddButtonRow makes the button, so m_ok can
    // still be null when a signal arrives. With no repository item selected the button keeps its
    // state.
    if (m_ok && m_controller->GetSelectedRepoModelItem()) UpdateOK();
}

void CMOXBranchRepoFileBrowser::slotFileItemSelectionChanged() {
    if (m_ok) UpdateOK();
}

void CMOXBranchRepoFileBrowser::slotBranchSelectionChanged() {
    std::unique_ptr<CMOXBranch> branch(m_branchTreeView->GetSelectedBranch());
    if (!branch) return;
    // ShowLoading answers true only on the change from spinner back to panes. A branch that is
    // loading shows the spinner and returns here; when the signal comes again without the loading
    // flag, the panes return and the two slots below bring OK up to date.
    if (!ShowLoading((branch->m_flags & CMOXBranch::kFlagLoading) != 0)) return;
    slotRepoItemChanged();
    slotFileItemSelectionChanged();
}

void CMOXBranchRepoFileBrowser::slotResizeHeaders(int, int index) {
    // QSplitter names a handle by the widget after it, so index 1 is the handle between the branch
    // tree and the stack. Moving it changes the width of both trees.
    if (index == 1) ResizeAllHeaders();
    if (index == 2) slotResizeRepoViewHeader();
}

void CMOXBranchRepoFileBrowser::accept() {
    std::unique_ptr<CMOXFileListObj> repository(GetSelectedRepo());
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    // With no repository selected or no connection there is nothing to ask, and the dialog is
    // accepted at once.
    if (repository && comms) {
        CVRChangeCursor wait(Qt::WaitCursor);
        CMOXFileList* raw = nullptr;
        const uint8_t status = comms->GetFileList(
            CMOXFileListQuery(repository->m_repositoryPath, GetSelectedBranchName()).SeventhFlag(m_flag), raw);
        // Only the status matters here. The list is owned before the status is tested, so it is
        // freed on the refusing path as well.
        std::unique_ptr<CMOXFileList> list(raw);
        if (status != kCmdStatusOK) {
            VRMessageBox(kInvalidRepository, this, QMessageBox::NoIcon);
            return;
        }
    }
    CMOXDialog::accept();
}

// ---------------------------------------------------------------- layout

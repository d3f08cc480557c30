/*
 * Lets the user pick a branch and a repository from two linked trees and keeps copies of the
 * choice when the dialog is accepted. The constructor builds the controls from top to bottom, with
 * the controller made once both trees exist and the buttons made last. Selection signals from the
 * controller then switch the repository side between tree and loading display and decide whether
 * OK is enabled. Results come from the copies taken in accept(), while the readers for the open
 * dialog ask the trees directly.
 */
#include "gui/browse/CMOXBranchRepoBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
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

// A free function with its own translation context, so it can already be called in the
// constructor's base initialiser, before the object exists.
QString Tr(const char* text) { return QCoreApplication::translate("BranchRepoBrowser", text); }

constexpr uint32_t kNoID = 0xFFFFFFFF;

const char kSecurityNote[] =
    "These security settings will apply to the selected repository across all branches in this mainline.";

}  // namespace

CMOXBranchRepoBrowser::CMOXBranchRepoBrowser(QWidget* parent, CMOXClientDoc* doc, bool optionsEnabled,
                                             bool showOptions, bool showChoice, const CZQString& mainline,
                                             bool mainlineFilter)
    : CMOXBranchRepoPickerBase(parent, doc, kMOXDialogType_BranchRepoBrowser, Tr("Tavrin MOX Repository Browser")),
      m_optionsEnabled(optionsEnabled),
      m_showOptions(showOptions),
      m_showChoice(showChoice),
      m_mainlineFilterFlag(mainlineFilter),
      m_mainlineFilter(mainline) {
    BuildChoice();
    BuildTrees();
    BuildController(mainline, mainlineFilter);
    BuildOptions();
    BuildButtons();
    // The list holds null for controls that were not built. The previous widget is kept across
    // such gaps, so without choice and options the chain is branch tree, repository tree, OK,
    // Cancel.
    QWidget* order[] = {m_currentChoice, m_selectedChoice, m_branchTreeView, m_repoTreeView,
                        m_includeAll,    m_recursive,      m_ok,             m_cancel};
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (!widget) continue;
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
    m_ok->setEnabled(false);
    setMinimumSize(400, 250);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeSizeHint;
    // Both slots are run once by hand, because selection reports that came during building could
    // not set OK: the button did not exist yet.
    slotBranchSelectionChanged();
    slotRepoSelectionChanged();
}

CMOXBranchRepoBrowser::~CMOXBranchRepoBrowser() {
    // The controller lets go of the views before they go.
    m_controller.reset();
}

void CMOXBranchRepoBrowser::BuildChoice() {
    if (!m_showChoice) return;
    m_currentChoice = new QRadioButton(Tr("&Current branch and repository"), this);
    m_selectedChoice = new QRadioButton(Tr("&Selected branch and repository"), this);
    m_currentChoice->setChecked(false);
    m_selectedChoice->setChecked(true);
    m_layout->addWidget(m_currentChoice);
    m_layout->addWidget(m_selectedChoice);
    connect(m_currentChoice, &QRadioButton::clicked, this, &CMOXBranchRepoBrowser::slotCurrentSelectedRadioChanged);
    connect(m_selectedChoice, &QRadioButton::clicked, this, &CMOXBranchRepoBrowser::slotCurrentSelectedRadioChanged);
}

void CMOXBranchRepoBrowser::BuildTrees() {
    BuildSplitter("Branch Repo Browser Splitter");
    auto* page = new QWidget(m_stack);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_repoTreeView = new CMOXRepoTreeView(page);
    m_repoTreeView->SetDragAndDropEnabled(false);
    pageLayout->addWidget(m_repoTreeView);
    AddPanes(page);
    // QSplitter treats these as relative weights when they do not add up to its real width, so the
    // panes start at about two to three, such as 400 and 600 in a width of 1000.
    m_splitter->setSizes({200, 300});
}

// Connects the trees through one controller, then filters and sorts them before the first branch
// is selected. Without a client document the controller gets a null manager.
void CMOXBranchRepoBrowser::BuildController(const CZQString& mainline, bool f) {
    CMOXBranchRepoFileModelManager* manager =
        GetClientDoc() ? &GetClientDoc()->ClientCache()->Part<CMOXBranchRepoFileModelManager>() : nullptr;
    m_controller.reset(new CMOXBranchRepoViewController(manager, m_branchTreeView, m_repoTreeView));
    m_branchTreeView->SetViewController(m_controller.get(), nullptr);
    if (!mainline.IsEmpty()) {
        m_controller->SetBranchTreeViewFilterMainline(mainline);
        // With f false the six options are true, true, true, true, false, false; with f true they
        // are false, true, false, true, true, true. The second and fourth do not depend on it.
        m_controller->SetBranchTreeViewFilterOptions(!f, true, !f, true, f, f);
    }
    m_branchTreeView->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_repoTreeView->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_branchTreeView->setItemsExpandable(true);
    m_branchTreeView->setRootIsDecorated(true);
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXBranchRepoBrowser::slotBranchSelectionChanged);
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
            &CMOXBranchRepoBrowser::slotRepoSelectionChanged);
    // Comes after the connections so that the slots hear of this first selection.
    SelectFirstBranch();
}

void CMOXBranchRepoBrowser::SelectFirstBranch() {
    {
        // Clearing and collapsing are silent, so no slot reacts to the moment without a selection.
        // The blockers end with this scope, which lets the selection made below be reported.
        // QSignalBlocker accepts a null object, so a missing selection model does no harm.
        const QSignalBlocker viewBlocker(m_branchTreeView);
        const QSignalBlocker selectionBlocker(m_branchTreeView->selectionModel());
        if (m_branchTreeView->selectionModel()) m_branchTreeView->selectionModel()->clearSelection();
        m_branchTreeView->CollapseAllBranches();
    }
    const CZQString mainline = m_branchTreeView->GetMainlineNameForSelectedBranch();
    // The mainline's own row is addressed by giving its name as both branch and mainline. An empty
    // name or a failed selection falls back to the view's default.
    if (mainline.IsEmpty() || !m_branchTreeView->SetSelectedBranch(mainline, mainline, true))
        m_branchTreeView->SetDefaultBranchSelection();
}

void CMOXBranchRepoBrowser::BuildOptions() {
    // Both check box pointers stay null in this case, and the code that uses them tests for that.
    if (!m_showOptions) return;
    auto* row = new QHBoxLayout();
    m_includeAll = new QCheckBox(Tr("Include all &branches"), this);
    m_recursive = new QCheckBox(Tr("&Recursive"), this);
    row->addWidget(m_includeAll);
    row->addStretch();
    row->addWidget(m_recursive);
    m_layout->addLayout(row);
    if (!m_optionsEnabled) {
        for (QCheckBox* box : {m_includeAll, m_recursive}) {
            box->setChecked(true);
            box->setEnabled(false);
        }
    }
}

void CMOXBranchRepoBrowser::BuildButtons() {
    AddButtonRow();
    connect(m_splitter, &QSplitter::splitterMoved, this, &CMOXBranchRepoBrowser::slotResizeHeaders);
    ConnectHeaders();
}

// ---------------------------------------------------------------- presets

void CMOXBranchRepoBrowser::SetCurrentBranch(const CZQString& name, const CZQString& mainline) {
    m_branchTreeView->SetSelectedBranch(name, mainline.IsEmpty() ? name : mainline, true);
}

void CMOXBranchRepoBrowser::SetCurrentRepository(const CZQString& path) {
    m_repoTreeView->SetSelectedRepo(path);
}

void CMOXBranchRepoBrowser::SetIsCurrentBranchRepo(bool current) {
    // The two buttons share a parent and are auto-exclusive, so checking one unchecks the other.
    // Without the choice both are null and the call does nothing.
    if (m_currentChoice && current) m_currentChoice->setChecked(true);
    if (m_selectedChoice && !current) m_selectedChoice->setChecked(true);
}

// ---------------------------------------------------------------- results

CMOXFileListObj* CMOXBranchRepoBrowser::GetLastSelectedRepo() const {
    return m_lastSelectedRepo ? m_lastSelectedRepo->Clone() : nullptr;
}

// Reads the copy made by accept(), so the path is empty before the first OK. Cancel does not clear
// it: after an earlier OK the old result can still be read.
CZQString CMOXBranchRepoBrowser::GetLastSelectedRepoProjectPath() const {
    return m_lastSelectedRepo ? m_lastSelectedRepo->m_repositoryPath : CZQString();
}

CMOXBranch* CMOXBranchRepoBrowser::GetLastSelectedBranch() const {
    return m_lastSelectedBranch ? m_lastSelectedBranch->Clone() : nullptr;
}

CZQString CMOXBranchRepoBrowser::GetLastSelectedBranchName() const {
    return m_lastSelectedBranch ? m_lastSelectedBranch->m_name : CZQString();
}

uint32_t CMOXBranchRepoBrowser::GetLastSelectedBranchID() const {
    return m_lastSelectedBranch ? m_lastSelectedBranch->GetDBRecordID() : kNoID;
}

CZQString CMOXBranchRepoBrowser::GetCurrentBranchName() const {
    // The view hands over an object that is freed here, so only the name is returned. Unlike
    // GetLastSelectedBranchName this follows the tree as it is now.
    std::unique_ptr<CMOXBranch> branch(m_branchTreeView->GetSelectedBranch());
    return branch ? branch->m_name : CZQString();
}

bool CMOXBranchRepoBrowser::RepoViewIsInActiveWindow() const {
    return m_repoTreeView && m_repoTreeView->isActiveWindow();
}

CMOXFileListObj* CMOXBranchRepoBrowser::GetCurrentRepository() const {
    return RepoViewIsInActiveWindow() ? m_repoTreeView->GetSelectedRepo() : nullptr;
}

// ---------------------------------------------------------------- reactions

void CMOXBranchRepoBrowser::slotBranchSelectionChanged() {
    CVRChangeCursor wait(Qt::WaitCursor);
    std::unique_ptr<CMOXBranch> branch(m_branchTreeView->GetSelectedBranch());
    // With nothing selected the default is tried once. If there is still no branch, the repository
    // side stays as it was.
    if (!branch) {
        m_branchTreeView->SetDefaultBranchSelection();
        branch.reset(m_branchTreeView->GetSelectedBranch());
    }
    if (!branch) return;
    ShowLoading((branch->m_flags & CMOXBranch::kFlagLoading) != 0);
}

void CMOXBranchRepoBrowser::slotRepoSelectionChanged() {
    // The controller reports while the dialog is still being built.
    if (!m_ok) return;
    // With the current choice checked, OK does not depend on the repository tree, so a selection
    // change there must not disable it.
    if (m_currentChoice && m_currentChoice->isChecked()) return;
    m_ok->setEnabled(m_controller->GetSelectedRepoModelItem() != nullptr);
}

void CMOXBranchRepoBrowser::slotCurrentSelectedRadioChanged() {
    if (!m_currentChoice) return;
    const bool selected = !m_currentChoice->isChecked();
    // The casts give the list one element type. The include-all box is null when the options were
    // not built.
    for (QWidget* widget : {static_cast<QWidget*>(m_splitter), static_cast<QWidget*>(m_branchTreeView),
                            static_cast<QWidget*>(m_repoTreeView), static_cast<QWidget*>(m_includeAll)})
        if (widget) widget->setEnabled(selected);
    if (m_recursive) m_recursive->setEnabled(true);
    // While the current choice was checked, slotRepoSelectionChanged ignored changes in the tree,
    // so the selection has to be looked up again when the user switches back.
    if (selected)
        m_ok->setEnabled(m_controller->GetSelectedRepoModelItem() != nullptr);
    else
        m_ok->setEnabled(true);
}

void CMOXBranchRepoBrowser::slotResizeHeaders(int, int index) {
    // QSplitter numbers a handle by the widget after it, so 1 is the handle between the first and
    // second pane.
    if (index == 1) ResizeAllHeaders();
}

void CMOXBranchRepoBrowser::accept() {
    // Cleared first so that an earlier result cannot survive when this time no repository is
    // taken.
    m_lastSelectedRepo.reset();
    m_lastSelectedBranch.reset();
    m_selectedBranchName = CZQString();
    // The copies are made before the message box and before the dialog closes, since either can
    // take the active window away and the repository would then be skipped.
    if (RepoViewIsInActiveWindow()) m_lastSelectedRepo.reset(m_repoTreeView->GetSelectedRepo());
    m_lastSelectedBranch.reset(m_branchTreeView->GetSelectedBranch());
    if (m_lastSelectedBranch) m_selectedBranchName = m_lastSelectedBranch->m_name;
    // The note appears only when the options are shown but locked and the include-all box is
    // checked.
    if (m_showOptions && !m_optionsEnabled && m_includeAll && m_includeAll->isChecked())
        VRMessageBox(kSecurityNote, this, QMessageBox::NoIcon);
    CMOXDialog::accept();
}

// ---------------------------------------------------------------- layout

/*
 * Builds a branch tree above an OK and Cancel row and passes the caller's presets and questions on
 * to the view controller behind the tree. The tree is created first, the controller is built
 * around it and then handed back to it, and only then can a proxy model replace the controller's
 * own. A selection change reported by the controller leads to a fresh check of whether OK may be
 * pressed. Filters and selection are set once the constructor has run, and PrepareDialogForShow
 * can then open the first row again.
 */
#include "gui/browse/CMOXBranchBrowser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"

CMOXBranchBrowser::CMOXBranchBrowser(QWidget* parent, CMOXClientDoc* document,
                                     CMOXBranchTreeSortFilterModel* proxy)
    : CMOXDialog(document, kMOXDialogType_BranchBrowserDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setWindowTitle(tr("Tavrin MOX Branch Browser"));
    InitializeCtrls(proxy);
}

// Defined here because the header only forward-declares the controller, and unique_ptr needs the
// complete type to delete it. Members are destroyed before the QWidget base deletes its children,
// so the controller goes while the tree view still exists.
CMOXBranchBrowser::~CMOXBranchBrowser() = default;

void CMOXBranchBrowser::InitializeCtrls(CMOXBranchTreeSortFilterModel* proxy) {
    if (g_ppixmapBranchDiff) setWindowIcon(QIcon(*g_ppixmapBranchDiff));
    auto* layout = new QVBoxLayout(this);
    m_treeView = new CMOXBranchTreeView(this, nullptr, nullptr);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->header()->setSortIndicator(0, Qt::AscendingOrder);
    layout->addWidget(m_treeView);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    m_okButton = new QPushButton(tr("OK"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    SwapQtOkCancelButtonsOnMac(m_okButton, cancel);
    SetQtMacSizeFix(m_okButton);
    SetQtMacSizeFix(cancel);
    layout->addLayout(buttons);

    // Without a client document the controller is still built, with a null model manager.
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    m_controller = std::make_unique<CMOXBranchViewController>(
        cache ? &cache->Part<CMOXBranchRepoFileModelManager>() : nullptr, m_treeView);
    m_treeView->SetViewController(m_controller.get(), nullptr);
    // The proxy has to be set before the next line, which takes an index from the view's current
    // model; an index from a replaced model would not be valid in the new one.
    if (proxy) m_controller->SetBranchSortFilterProxyModel(proxy);
    if (QAbstractItemModel* model = m_treeView->model()) m_treeView->expand(model->index(0, 0, m_treeView->rootIndex()));

    m_okButton->setDefault(true);
    // OK starts disabled, and the selection signal is connected only further down, so a selection
    // made while the controller is being built does not enable it.
    m_okButton->setEnabled(false);
    setTabOrder(m_treeView, m_okButton);
    setTabOrder(m_okButton, cancel);
    setMinimumSize(400, 200);
    QDialog::resize(500, 300);

    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXBranchBrowser::slotUpdateButtonEnables);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CMOXBranch* CMOXBranchBrowser::GetSelectedBranch() const {
    return m_controller ? m_controller->GetSelectedBranch() : nullptr;
}

bool CMOXBranchBrowser::SetSelectedBranch(const CZQString& name, const CZQString& mainline, bool expand) {
    return m_controller && m_controller->SetSelectedBranch(name, mainline, true, expand);
}

bool CMOXBranchBrowser::SetSelectedBranchToParentOfBranch(const CZQString& name, const CZQString& mainline,
                                                          bool expand) {
    return m_controller && m_controller->SetSelectedBranchToParentOfBranch(name, mainline, true, expand);
}

void CMOXBranchBrowser::SetSortOrder(Qt::SortOrder order) {
    if (m_controller) m_controller->SetBranchTreeViewFilterSortOrder(order);
}

void CMOXBranchBrowser::SetUnselectableBranchName(const CZQString& name) {
    if (m_controller) m_controller->SetBranchTreeViewFilterUnselectableBranchName(name);
}

void CMOXBranchBrowser::SetCurrentMainline(const CZQString& mainline) {
    if (m_controller) m_controller->SetBranchTreeViewFilterMainline(mainline);
}

void CMOXBranchBrowser::SetOnlyIfContainsRepoPath(const CZQString& path) {
    if (m_controller) m_controller->SetBranchTreeViewFilterOnlyIfContainsRepoPath(path);
}

// The flags are passed on by position, and since all six are bool, two swapped arguments still
// compile.
void CMOXBranchBrowser::SetFilterOptions(bool showHidden, bool hideSnapshots, bool thisMainlineOnly,
                                         bool hideInactive, bool hideFrozen, bool excludeMainline) {
    if (m_controller)
        m_controller->SetBranchTreeViewFilterOptions(showHidden, hideSnapshots, thisMainlineOnly, hideInactive,
                                                     hideFrozen, excludeMainline);
}

// Repeats the constructor's expansion and sort indicator on the rows present now, which may differ
// once filters have been set.
void CMOXBranchBrowser::PrepareDialogForShow() {
    QAbstractItemModel* model = m_treeView->model();
    if (!model || !m_treeView->header()) return;
    m_treeView->expand(model->index(0, 0, m_treeView->rootIndex()));
    m_treeView->header()->setSortIndicator(0, Qt::AscendingOrder);
}

void CMOXBranchBrowser::slotUpdateButtonEnables() {
    // GetActiveBranch hands over an object to be freed, so it is held here although only its
    // presence matters.
    std::unique_ptr<CMOXBranch> active(m_controller ? m_controller->GetActiveBranch() : nullptr);
    m_okButton->setEnabled(active != nullptr);
}

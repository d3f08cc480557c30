/*
 * Hosts one history pane at a time inside a modal dialog. SetItemToHistory empties the layout,
 * builds the pane that suits the item, lets it load, and then applies the stored filters and the
 * initial selection, in that order. The forwarding methods test m_pane first, so before that call
 * they do nothing or return false or an empty string. Open runs the whole cycle on a dialog of its
 * own, and the destructor writes the pane's last filters to the document's settings, where the
 * next dialog reads them.
 */
#include "gui/panes/history/CMOXHistoryDlg.h"

#include <QIcon>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXRepositoryHistoryPane.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXFileListObj.h"

namespace {

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

bool IsRepositoryItem(const CMOXFileListObj* item) { return !item || item->IsRepository(); }

}  // namespace

CMOXHistoryDlg::CMOXHistoryDlg(CMOXClientDoc* doc, QWidget* parent, bool changesAllowed, bool hideDifferencesReport,
                               bool selectVersions, bool selectOneVersion)
    : CMOXDialog(doc, kMOXDialogType_FileHistoryDlg, parent, kWindowFlags),
      m_changesAllowed(changesAllowed),
      m_hideDifferencesReport(hideDifferencesReport),
      m_selectVersions(selectVersions),
      m_selectOneVersion(selectOneVersion) {
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(selectVersions ? QStringLiteral("Select Historic Versions") : QStringLiteral("History"));
    if (g_ppixmapHistory) setWindowIcon(QIcon(*g_ppixmapHistory));
    // The layout must stay empty here: both Init methods add their pane only while it holds no
    // item.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(6);
    m_horizontalResizeMode = kResizeSizeHint;
    m_verticalResizeMode = kResizeSizeHint;
}

// The pane is a child widget, which the base class deletes after this body has run, so its filters
// can still be read here. Without a pane the stored defaults stay as they are.
CMOXHistoryDlg::~CMOXHistoryDlg() {
    if (!m_pane) return;
    CZQString user;
    int event = -1;
    m_pane->GetFilterState(user, event);
    SaveFileHistoryFilterState(user, event);
}

// Deletes the layout's items with their widgets but keeps the layout itself for the next pane.
// Each takeAt(0) shifts the rest forward, so the loop ends when nothing is left.
void CMOXHistoryDlg::EmptyLayout() {
    QLayout* box = layout();
    if (!box) return;
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Cleared before the delete, so the forwarding methods can't reach a deleted pane.
            if (widget == m_pane) m_pane = nullptr;
            delete widget;
        }
        // A layout item doesn't own its widget, so each needs its own delete.
        delete item;
    }
}

void CMOXHistoryDlg::InitHistoryPaneForRepo() {
    QLayout* box = layout();
    // Does nothing while another pane is still in the layout; EmptyLayout has to run first.
    if (!box || box->count() != 0) return;
    auto* pane = new CMOXRepositoryHistoryPane(GetClientDoc(), this);
    m_pane = pane;
    box->addWidget(pane);
    connect(pane->m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

void CMOXHistoryDlg::InitHistoryPaneForFile() {
    QLayout* box = layout();
    if (!box || box->count() != 0) return;
    // Without a parent the pane gives its buttons their own shortcuts.
    auto* pane = new CMOXFileHistoryPane(GetClientDoc(), nullptr, m_changesAllowed, m_hideDifferencesReport,
                                         m_selectVersions, m_selectOneVersion);
    m_pane = pane;
    // The layout belongs to this dialog, so addWidget makes the dialog the parent, and with that
    // the owner, of a pane that was built without one.
    box->addWidget(pane);
    connect(pane->m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting a version ends exec() as accepted and Close as rejected, which lets the caller
    // tell the two apart.
    connect(pane->m_buttonSelectVersion, &QPushButton::clicked, this, &QDialog::accept);
    pane->m_buttonSelectVersion->setVisible(m_selectVersions);
    // The cast gives null when there is no document or when it isn't a main window host as well;
    // the pane is then not registered for issue tracking changes.
    if (auto* window = dynamic_cast<MOXMainWindowHost*>(GetClientDoc()))
        window->OnIssueTrackingInfoChanged(pane, [pane] { pane->slotUpdateIssueTrackingInfo(); });
    // Qt drops this connection when either end is destroyed, so replacing the pane needs no
    // disconnect.
    if (CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr)
        connect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, pane,
                &CMOXFileHistoryPane::signalCustomFieldDefinitionsChanged);
}

bool CMOXHistoryDlg::SetItemToHistory(const CZQString& branch, bool expandParentBranch,
                                      const CMOXFileListObj* repository, const CMOXFileListObj* item) {
    EmptyLayout();
    if (IsRepositoryItem(item)) {
        InitHistoryPaneForRepo();
        // The type follows the pane built, and GetF1HelpAlias reads it to choose the help page;
        // the type given in the constructor is only a starting value.
        SetDialogType(kMOXDialogType_RepoHistoryDlg);
    } else {
        InitHistoryPaneForFile();
        SetDialogType(kMOXDialogType_FileHistoryDlg);
    }
    if (!m_pane) return false;
    // Where the screen has room the dialog shows the branch, the file and
    // the history's columns whole.
    VRQt_WidenWindowToShowTexts(this, {m_pane->m_editBranch, m_pane->m_editFile, m_pane->m_treeviewDetails});
    // The panes keep copies of what they are given.
    const bool loaded = m_pane->SetItemToHistory(branch, expandParentBranch, const_cast<CMOXFileListObj*>(repository),
                                                 const_cast<CMOXFileListObj*>(item));
    // The filters go on before the selection, because a row selected first could be hidden by them
    // afterwards. Both steps run even if the load failed.
    if (CMOXClientDoc* doc = GetClientDoc())
        m_pane->RestoreFilterState(doc->GetSettings().defaultUserInHistory, doc->GetSettings().defaultEventInHistory);
    m_pane->SelectInitialEvent();
    return loaded;
}

bool CMOXHistoryDlg::WereChangesMade() const { return m_pane && m_pane->WereChangesMade(); }

void CMOXHistoryDlg::SetIsHistoryOfRemovedItem(bool removed) {
    if (m_pane) m_pane->SetIsHistoryOfRemovedItem(removed);
}

void CMOXHistoryDlg::SetIsHistoryOfFileInSnapshotBranch(bool snapshot) {
    if (m_pane) m_pane->SetExpandParentBranch(snapshot);
}

bool CMOXHistoryDlg::PreSelectEvent(uint32_t eventId) { return m_pane && m_pane->PreSelectEvent(eventId); }

bool CMOXHistoryDlg::PreSelectForChangelistEvent(const CZQString& changelist, const CZQString& version) {
    return m_pane && m_pane->PreSelectForChangelistEvent(changelist, version);
}

void CMOXHistoryDlg::SetHistoryColumnState(const CZQString& state) {
    if (m_pane) m_pane->SetColumnState(state);
}

CZQString CMOXHistoryDlg::GetCurrentShownBranch() const { return m_pane ? m_pane->GetBranchText() : CZQString(); }

CZQString CMOXHistoryDlg::GetCurrentShownFile() const { return m_pane ? m_pane->GetItemPathText() : CZQString(); }

void CMOXHistoryDlg::SaveFileHistoryFilterState(const CZQString& user, const int& event) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    doc->GetSettings().defaultUserInHistory = user;
    doc->GetSettings().defaultEventInHistory = event;
}

CZQString CMOXHistoryDlg::GetF1HelpAlias() {
    return CZQString(GetDialogType() == kMOXDialogType_RepoHistoryDlg ? "RepositoryHistory" : "FilesHistory");
}

bool CMOXHistoryDlg::Open(const CMOXHistoryRequest& request) {
    CVRChangeCursor wait;
    if (request.waitWhileBuilding) wait.SetOverrideCursor(Qt::WaitCursor);
    CMOXHistoryDlg dialog(request.doc, request.parent, request.changesAllowed, request.hideDifferencesReport, false,
                          false);
    // The result isn't used, so the dialog opens even when nothing could be loaded.
    dialog.SetItemToHistory(request.branch, request.snapshot, request.repository, request.item);
    // Taken off before exec(), or the wait cursor would stay for as long as the user works in the
    // dialog.
    wait.UnsetOverrideCursor();
    if (!request.preselectVersion.IsEmpty())
        dialog.PreSelectForChangelistEvent(CZQString(), request.preselectVersion);
    dialog.exec();
    // Tells whether changes were made, not how the dialog was closed, and is read while the dialog
    // still has its pane.
    return dialog.WereChangesMade();
}

void CMOXHistoryDlg::RegisterAsHistoryOpener() { MOXOpeners::Install<CMOXHistoryOpener>(&CMOXHistoryDlg::Open); }

/*
 * Carries the parts two administration list windows share: the buttons and context menu wired to
 * one command set, the refill that keeps the selection, the opening of record dialogs and the
 * deletion of records. SetUpList connects the widgets a derived window has built, and
 * FillFirstTime then loads the list. Every refill goes through the derived PopulateList, and the
 * record id read by RecordIdOf ties old rows to new ones. A change ends in RefreshBoth, so this
 * window and its partner show the same server state. The buttons' enabled state doubles as the
 * permission check for the commands.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/admin/users/CMOXAdminListView.h"

#include <QAction>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/users/MOXAdminListColumns.h"
#include "gui/admin/users/MOXAdminListWindow.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXNewSecurity.h"
#include "records/MOXCmdStatus.h"

CMOXAdminListView::CMOXAdminListView(QWidget* parent, MOXMainWindowHost* mainWindow, const Kind& kind,
                                     MOXMainWindowHost* menuOwner)
    : CVRMDIWindow(parent, mainWindow, kind.dialogType), m_mainWindow(mainWindow), m_kind(kind) {
    m_pActions = std::make_unique<CMOXActions>(this);
    m_pContextMenu = new CMOXPopupMenu(this, menuOwner);
}

CMOXAdminListView::~CMOXAdminListView() {
    // Deleted here, in the destructor's body, so that the menu is gone before the member
    // m_pActions, whose table CreateMenu was given, is destroyed.
    delete m_pContextMenu;
}

CMOXActions::Handlers CMOXAdminListView::ContextHandlers(CMOXActions::Handler fifth) {
    return {
        MOX_HANDLER(actionContextView, slotactionContextView),
        MOX_HANDLER(actionContextAdd, slotactionContextAdd),
        MOX_HANDLER(actionContextEdit, slotactionContextEdit),
        MOX_HANDLER(actionContextDelete, slotactionContextDelete),
        std::move(fifth),
    };
}

void CMOXAdminListView::SetUpList(const QStringList& columns, const std::vector<int>& widths, QPushButton* fifth,
                                  QAction* fifthAction) {
    m_buttonFifth = fifth;
    m_actionFifth = fifthAction;
    m_pContextMenu->CreateMenu(static_cast<CMOXPopupMenu::MOXMenu>(m_kind.menu), m_pActions.get());
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setHeaderLabels(columns);
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        m_tree->setColumnWidth(column, widths[static_cast<size_t>(column)]);
    // Delete pressed in the tree arrives at eventFilter, which turns it into
    // signalDeleteKeyPressed; the last connection below leads that to the same slot as the Delete
    // button.
    m_tree->installEventFilter(this);
    MOXTakeAdminActionIcons({{m_buttonView, m_pActions->actionContextView},
                             {m_buttonAdd, m_pActions->actionContextAdd},
                             {m_buttonEdit, m_pActions->actionContextEdit},
                             {m_buttonDelete, m_pActions->actionContextDelete},
                             {m_buttonFifth, m_actionFifth}});
    // The search field is reset before its signal is connected, so the reset cannot start a search
    // on a list that is not filled yet.
    m_editFind->slotResetSearchText();
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXAdminListView::slotSearchTextEntered,
            Qt::DirectConnection);
    ConnectSelection(true);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) { slotListDblClicked(row); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CMOXAdminListView::slotDisplayContextMenu);
    connect(m_buttonView, &QPushButton::clicked, this, &CMOXAdminListView::slotactionContextView);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXAdminListView::slotactionContextAdd);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXAdminListView::slotactionContextEdit);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXAdminListView::slotactionContextDelete);
    connect(this, &CMOXAdminListView::signalDeleteKeyPressed, this, &CMOXAdminListView::slotactionContextDelete);
}

void CMOXAdminListView::FillFirstTime() {
    PopulateList();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_tree, -1);
    SetFirstFocus(m_tree);
    slotListSelectionChanged();
}

void CMOXAdminListView::ConnectSelection(bool on) {
    // UniqueConnection makes a second call with true harmless: without it the slot would run twice
    // for one selection change.
    if (on)
        connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CMOXAdminListView::slotListSelectionChanged,
                Qt::UniqueConnection);
    else
        disconnect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CMOXAdminListView::slotListSelectionChanged);
}

bool CMOXAdminListView::CanUserDo(uint32_t command) const {
    // Without a main window, a cache or a security record the answer is no, so a command stays
    // disabled until the rights are known.
    if (!m_mainWindow || !m_mainWindow->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = m_mainWindow->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

void CMOXAdminListView::FollowButtons() const {
    MOXFollowAdminButtons({{m_buttonView, m_pActions->actionContextView},
                           {m_buttonAdd, m_pActions->actionContextAdd},
                           {m_buttonEdit, m_pActions->actionContextEdit},
                           {m_buttonDelete, m_pActions->actionContextDelete},
                           {m_buttonFifth, m_actionFifth}});
}

uint32_t CMOXAdminListView::FirstSelectedId() const {
    uint32_t id = kNoRecord;
    if (!RecordIdOf(m_tree->GetFirstSelectedItem(), id)) return kNoRecord;
    return id;
}

std::vector<QTreeWidgetItem*> CMOXAdminListView::DialogRows() const {
    std::vector<QTreeWidgetItem*> rows;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // One row counts as no choice of several. With one of ten rows selected and rows 3 to 6 hidden
    // by the search, this branch hands over all ten and the next one the six that show; with three
    // rows selected the last branch hands over those three.
    if (selected.size() < 2 && m_kind.dialogTakesHiddenRows) {
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) rows.push_back(m_tree->topLevelItem(i));
    } else if (selected.size() < 2) {
        for (QTreeWidgetItem* row = m_tree->topLevelItem(0); row; row = m_tree->itemBelow(row)) rows.push_back(row);
    } else {
        for (QTreeWidgetItem* row : selected) rows.push_back(row);
    }
    return rows;
}

void CMOXAdminListView::RefreshView() {
    const MOXAdminRecordId idOf = [this](const QTreeWidgetItem* row, uint32_t& id) { return RecordIdOf(row, id); };
    // Ids are saved, not row pointers, because PopulateList replaces the rows. The selection
    // signal is off while the rows are selected again, so the enabling runs once at the end and
    // not for each restored row. The search comes last since freshly made rows know nothing of the
    // earlier filter.
    const MOXAdminListSelection saved = MOXSaveAdminListSelection(*m_tree, idOf);
    PopulateList();
    ConnectSelection(false);
    MOXRestoreAdminListSelection(*m_tree, saved, idOf);
    ConnectSelection(true);
    slotListSelectionChanged();
    slotSearchTextEntered(m_editFind->HasUserText() ? m_editFind->text() : QString());
}

void CMOXAdminListView::slotactionContextView() {
    // The menu command and the button share this slot, so the button's enabled state decides for
    // both.
    if (!m_mainWindow || !m_buttonView->isEnabled()) return;
    m_mainWindow->SetRefreshIsAllowed(false);
    OpenViewEditDlg(false, FirstSelectedId());
    m_mainWindow->SetRefreshIsAllowed(true);
}

void CMOXAdminListView::slotactionContextEdit() {
    if (!m_mainWindow) return;
    m_mainWindow->SetRefreshIsAllowed(false);
    // With nothing selected Edit must stop here: slotListDblClicked takes a null row as the
    // request to add a record.
    if (QTreeWidgetItem* row = m_tree->GetFirstSelectedItem()) slotListDblClicked(row);
    m_mainWindow->SetRefreshIsAllowed(true);
}

void CMOXAdminListView::slotListDblClicked(QTreeWidgetItem* row) {
    if (!m_mainWindow) return;
    // A row needs Edit or View enabled. An empty spot in the list needs the same, except in a
    // window whose kind sets addWithoutRights, where the add dialog opens regardless.
    if ((row || !m_kind.addWithoutRights) && !m_buttonEdit->isEnabled() && !m_buttonView->isEnabled()) return;
    if (!row) {
        OpenViewEditDlg(true, kNoRecord);
        return;
    }
    uint32_t id = kNoRecord;
    // Starting from a failure status sends a row without a record, or a window without a cache, to
    // ReportRefreshFailure and not into the dialog.
    uint8_t status = kCmdStatusClientFailure;
    if (RecordIdOf(row, id) && m_mainWindow->ClientCache()) {
        CVRChangeCursor wait(Qt::WaitCursor);
        status = RefreshRecord(row);
    }
    if (status == kCmdStatusOK) {
        // The id is taken from the row once more, since RefreshRecord has worked on the row's
        // record in between.
        RecordIdOf(row, id);
        OpenViewEditDlg(true, id);
        return;
    }
    ReportRefreshFailure(status);
}

void CMOXAdminListView::slotDisplayContextMenu(const QPoint& point) {
    MOXShowAdminListMenu(*m_tree, *m_pContextMenu, point, m_mainWindow);
}

void CMOXAdminListView::slotEditSelectAll() { m_tree->selectAll(); }

void CMOXAdminListView::slotEditUnselectAll() { m_tree->clearSelection(); }

bool CMOXAdminListView::eventFilter(QObject* watched, QEvent* event) {
    if (MOXIsAdminListDeleteKey(watched, m_tree, event)) {
        emit signalDeleteKeyPressed();
        return true;
    }
    return CVRMDIWindow::eventFilter(watched, event);
}

CZQString CMOXAdminListView::GetColumnSettingsInSaveFormat() const { return MOXGetAdminListColumnText(*m_tree); }

CVRMDIWindow* CMOXAdminListView::WithSavedColumns(CMOXAdminListView* window, MOXMainWindowHost* mainWindow,
                                                  CZQString& saved) {
    window->SetColumnSettingsFromSaveFormat(saved);
    // The lambda keeps a reference to saved, so that string must outlive the window. The host
    // window is the connection's context: once it is destroyed, the lambda is no longer called.
    connect(window, &CVRMDIWindow::signalWasClosed, mainWindow->HostWindow(),
            [&saved, window]() { saved = window->GetColumnSettingsInSaveFormat(); });
    return window;
}

// ---------------------------------------------------------------- changes

void CMOXAdminListView::RefreshBoth(bool otherFirst) {
    CVRChangeCursor wait(Qt::WaitCursor);
    if (otherFirst) RefreshOtherWindow();
    RefreshView();
    if (!otherFirst) RefreshOtherWindow();
}

void CMOXAdminListView::RunRecordDialog(std::unique_ptr<QDialog> dialog, bool edited, bool otherFirst) {
    const int result = dialog->exec();
    // The dialog is destroyed before the lists are filled again. Edit mode refreshes even after
    // Cancel, because stepping through records in such a dialog may already have saved some of
    // them.
    dialog.reset();
    if (edited || result == QDialog::Accepted) RefreshBoth(otherFirst);
}

void CMOXAdminListView::ReportFailure(uint8_t status, const char* prefix) {
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    // Without a communications object the result is built from the status alone. The kind holds
    // pointers to the picture pointers, so the picture is looked up at the time of the failure and
    // may be null.
    const CMOXResult result = comms ? comms->ResultOf(status) : CMOXResult::Of(status);
    if (!result.text.IsEmpty())
        MOXTellFailureText(m_mainWindow, this, result.text, result, QMessageBox::NoIcon,
                           m_kind.textIcon ? *m_kind.textIcon : nullptr);
    else
        MOXShowStatusFailure(this, CZQString(prefix), result, m_kind.icon ? *m_kind.icon : nullptr);
}

void CMOXAdminListView::DeleteSelected(
    const char* question, const std::function<void(CMOXClientCacheManager& cache)>& remove) {
    if (!m_mainWindow || !m_buttonDelete->isEnabled()) return;
    // Yes is button 0 and No is button 1, which Escape also gives; an answer other than 0 leaves
    // everything as it was.
    if (VRAskBox(CZQString(question), this, QMessageBox::Warning, "&Yes", "&No", nullptr, CZQString(kMOXProductName),
                 0, 1) != 0)
        return;
    CMOXClientCacheManager* cache = m_mainWindow->ClientCache();
    CMOXComms* comms = m_mainWindow->Comms();
    if (!cache || !comms) return;
    {
        // The wait cursor covers just the connecting. From here on the connection is held through
        // the removal and both refreshes, and ServerDisconnect at the end pairs with this
        // ServerConnect; a failed connect returns before there is anything to release.
        CVRChangeCursor wait(Qt::WaitCursor);
        if (m_mainWindow->ServerConnect(false) != kCmdStatusOK) return;
    }
    m_mainWindow->SetRefreshIsAllowed(false);
    remove(*cache);
    RefreshBoth();
    m_mainWindow->SetRefreshIsAllowed(true);
    comms->ServerDisconnect(false);
}

void CMOXAdminListView::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    MOXSetAdminListColumnText(*m_tree, text, m_kind.noSortKeySortsFirstColumn);
    if (m_kind.fitEmptyColumns && text.IsEmpty()) VRQt_ResizeQTreeWidgetColumnsToContents(m_tree, -1);
}

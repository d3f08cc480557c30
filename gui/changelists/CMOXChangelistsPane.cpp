/*
 * Sets up the changelists pane, picks the controls each layout shows, and owns the cached lists
 * and saved view state behind the tree. Construction fills the command table, creates empty state
 * containers, sets up the controls and then draws the first display, in that order. Rows hold bare
 * pointers into the list m_shownList names, so the cached lists are freed through DropList, which
 * empties the tree first when it shows the list being freed. Refresh is the main cycle: save the
 * view, free the lists and commit results, then rebuild through slotUpdateDialogDisplay. Buttons
 * and menu actions run the same slots.
 */
#include "gui/changelists/CMOXChangelistsPane.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXRule.h"

// Each text is both the label the user sees and the key FilterPosition searches for by exact
// match, so no two entries may read the same.
const char* const CMOXChangelistsPane::kFilterMyPending = "My Pending";
const char* const CMOXChangelistsPane::kFilterPendingForUser = "Pending for user...";
const char* const CMOXChangelistsPane::kFilterMyCommitted = "My Committed";
const char* const CMOXChangelistsPane::kFilterCommittedByUser = "Committed by user...";
const char* const CMOXChangelistsPane::kFilterAllCommitted = "All Committed";
const char* const CMOXChangelistsPane::kFilterSearch = "<Search...>";
const char* const CMOXChangelistsPane::kFilterSearchResults = "<Search Results>";

namespace {

// Takes the pointer by reference so the caller's own member becomes null and a second Drop does
// nothing. T must be a complete type where this is used, otherwise delete would not run its
// destructor; hence the record headers included above.
template <class T>
void Drop(T*& pointer) {
    delete pointer;
    pointer = nullptr;
}

}  // namespace

// With inDialog false, IsFullLayout is false whatever the other arguments, so InitializeCtrls
// takes its reduced branch.
CMOXChangelistsPane::CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, QWidget* parent)
    : CMOXChangelistsPane(doc, mainline, false, parent) {}

// A null doc is accepted: m_browsePathMgr then stays null and no remembered columns are read.
// InitializeCtrls is virtual, but called from here it runs this class's version, not an override
// in a derived class.
CMOXChangelistsPane::CMOXChangelistsPane(CMOXClientDoc* doc, const CZQString& mainline, bool inDialog,
                                         QWidget* parent, uint32_t preselectedChangelistID, bool allMainlines,
                                         bool committedOnly, CZQString branch)
    : QWidget(parent),
      m_doc(doc),
      m_mainline(mainline),
      m_inDialog(inDialog),
      m_preselectedChangelistID(preselectedChangelistID),
      m_allMainlines(allMainlines),
      m_committedOnly(committedOnly),
      m_branchFilter(branch) {
    setupUi(this);
    if (m_doc) m_browsePathMgr = &m_doc->GetBrowsePathMgr();
    m_actions = std::make_unique<CMOXActions>(this);
    // A new command needs an entry in three places: its handler here, its button and action in
    // m_commands, and its button and slot in ConnectButtons. Missing the last leaves the button
    // dead while the menu action works.
    m_actions->InitializeActionGroup(CMOXActions::Changelists, {
        MOX_HANDLER(actionCLDetails, slotactionCLDetails),
        MOX_HANDLER(actionCLCommitCL, slotactionCLCommitCL),
        MOX_HANDLER(actionCLRenameCL, slotactionCLRenameCL),
        MOX_HANDLER(actionCLRemoveCL, slotactionCLRemoveCL),
        MOX_HANDLER(actionCLSetComment, slotactionCLSetComment),
        MOX_HANDLER(actionCLLinkWithDefects, slotactionCLLinkWithDefects),
        MOX_HANDLER(actionCLEditAction, slotactionCLEditAction),
        MOX_HANDLER(actionCLMoveAction, slotactionCLMoveAction),
        MOX_HANDLER(actionCLRemoveAction, slotactionCLRemoveAction),
        MOX_HANDLER(actionCLDifferences, slotactionCLDifferences),
        MOX_HANDLER(actionCLMerge, slotactionCLMerge),
        MOX_HANDLER(actionCLGet, slotactionCLGet),
        MOX_HANDLER(actionCLHistory, slotactionCLHistory),
        MOX_HANDLER(actionCLViewFile, slotactionCLViewFile),
        MOX_HANDLER(actionCLEditFile, slotactionCLEditFile),
        MOX_HANDLER(actionCLLabel, slotactionCLLabel),
        MOX_HANDLER(actionCLAddToCodeReview, slotAddToCodeReview),
        MOX_HANDLER(actionCLDuplicateChanges, slotactionCLDuplicateChanges),
        MOX_HANDLER(actionCLRollbackChanges, slotactionCLRollbackChanges),
    });
    // Copies the action pointers, so it must come after InitializeActionGroup, and the buttons
    // must already exist from setupUi. InitializeCtrls reads this table through ActionOf to give
    // the buttons their icons.
    m_commands = {
        {m_buttonDetails, m_actions->actionCLDetails},
        {m_buttonCommit, m_actions->actionCLCommitCL},
        {m_buttonRenameChangelist, m_actions->actionCLRenameCL},
        {m_buttonRemoveChangelist, m_actions->actionCLRemoveCL},
        {m_buttonSetComment, m_actions->actionCLSetComment},
        {m_buttonAttachToDefect, m_actions->actionCLLinkWithDefects},
        {m_buttonEditActionDetails, m_actions->actionCLEditAction},
        {m_buttonMoveAction, m_actions->actionCLMoveAction},
        {m_buttonRemoveAction, m_actions->actionCLRemoveAction},
        {m_buttonGet, m_actions->actionCLGet},
        {m_buttonHistory, m_actions->actionCLHistory},
        {m_buttonDifferences, m_actions->actionCLDifferences},
        {m_buttonViewFile, m_actions->actionCLViewFile},
        {m_buttonEditFile, m_actions->actionCLEditFile},
        {m_buttonMerge, m_actions->actionCLMerge},
        {m_buttonLabel, m_actions->actionCLLabel},
        {m_buttonAddToCodeReview, m_actions->actionCLAddToCodeReview},
        {m_buttonDuplicateChanges, m_actions->actionCLDuplicateChanges},
        {m_buttonRollbackChanges, m_actions->actionCLRollbackChanges},
    };
    m_recentlyCommitted = new CMOXChangelistList();
    // The saved-state pointers start null; this call gives each an empty container before the
    // first display can ask for saved state.
    DeleteCachedState(false);
    InitializeCtrls();
    slotUpdateDialogDisplay();
    m_listChangelists->setFocus(Qt::OtherFocusReason);
}

// The disconnect has to come before the rest: DeleteCachedChangelists may clear the tree, and the
// selection signals from that would otherwise run slots after the saved state is gone.
CMOXChangelistsPane::~CMOXChangelistsPane() {
    // The tree outlives this part of the pane: its last signals (selection,
    // focus) must not reach it.
    m_listChangelists->disconnect(this);
    DeleteCachedState(true);
    DeleteCachedChangelists();
    Drop(m_commitResults);
    Drop(m_pendingMenu);
    Drop(m_committedMenu);
    Drop(m_searchRules);
    Drop(m_recentlyCommitted);
}

void CMOXChangelistsPane::InitializeCtrls() {
    setWindowTitle(QStringLiteral("Changelists"));
    if (g_ppixmapChangelist) setWindowIcon(QIcon(*g_ppixmapChangelist));

    m_pendingMenu = new CMOXPopupMenu(this, m_doc);
    m_pendingMenu->CreateMenu(CMOXPopupMenu::MenuPendingChangelists, m_actions.get());
    m_committedMenu = new CMOXPopupMenu(this, m_doc);
    m_committedMenu->CreateMenu(CMOXPopupMenu::MenuCommittedChangelists, m_actions.get());

    m_listChangelists->m_allowSecondarySort = true;
    m_listChangelists->setRootIsDecorated(true);
    m_listChangelists->setHeaderLabels({QStringLiteral("Changelist/File"), QStringLiteral("Branch"),
                                        QStringLiteral("ID"), QStringLiteral("Action"), QStringLiteral("Comment"),
                                        QStringLiteral("User")});
    m_listChangelists->setIconSize(QSize(34, 16));
    // Room for names and paths until a saved column layout says otherwise;
    // the columns then show their values, opened changelists' files too.
    m_listChangelists->header()->resizeSection(kColumnName, 260);
    m_listChangelists->header()->resizeSection(kColumnComment, 200);
    VRQt_WidenQTreeViewColumnsWhenFilled(m_listChangelists, kVRQtWidestDefaultColumn);

    ReplaceAttachTexts();

    // Skips buttons without an action in m_commands, since ActionOf returns null for them.
    auto takeActionIcons = [this](std::initializer_list<QPushButton*> buttons) {
        for (QPushButton* button : buttons)
            if (QAction* action = ActionOf(button)) button->setIcon(action->icon());
    };
    takeActionIcons({m_buttonCommit, m_buttonDetails, m_buttonGet, m_buttonHistory, m_buttonDifferences,
                     m_buttonViewFile, m_buttonEditFile, m_buttonLabel, m_buttonAddToCodeReview,
                     m_buttonDuplicateChanges, m_buttonRollbackChanges});
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(QIcon(*g_ppixmapSave));
    if (g_ppixmapPrint) m_buttonPrint->setIcon(QIcon(*g_ppixmapPrint));

    // The full layout offers filters and paging. A committed-only chooser gets no pending entries
    // but gains the search entry, and an all-mainlines chooser loses the pending-for-user entry.
    if (IsFullLayout()) {
        takeActionIcons({m_buttonMerge, m_buttonRenameChangelist, m_buttonRemoveChangelist, m_buttonSetComment,
                         m_buttonAttachToDefect, m_buttonEditActionDetails, m_buttonMoveAction,
                         m_buttonRemoveAction});
        if (!m_committedOnly) {
            m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterMyPending));
            if (!m_allMainlines) m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterPendingForUser));
        }
        m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterMyCommitted));
        m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterCommittedByUser));
        m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterAllCommitted));
        if (m_committedOnly) {
            m_comboFilterChangelistsBy->addItem(QString::fromUtf8(kFilterSearch));
            // Without the pending entries the order is My Committed 0, Committed by user 1, All
            // Committed 2, Search 3, so 2 opens on All Committed. Adding or moving an entry above
            // it means changing this number.
            m_comboFilterChangelistsBy->setCurrentIndex(2);
        }
        m_comboShowingPage->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    } else {
        // Reached by the main window's pane and by a dialog opened on one changelist; neither has
        // a filter or commands that edit a changelist.
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 m_frameTopSection, m_buttonRenameChangelist, m_buttonRemoveChangelist, m_buttonSetComment,
                 m_buttonAttachToDefect, m_buttonEditActionDetails, m_buttonMoveAction, m_buttonRemoveAction,
                 m_buttonEditFile, m_buttonMerge, m_buttonLabel, m_buttonDuplicateChanges})
            widget->hide();
        // Outside the full layout, no preselection means the pane is not in a dialog, so Close,
        // Save As and Print go as well. A dialog showing one changelist keeps them, along with
        // Get, History, Differences, View File and Rollback.
        if (m_preselectedChangelistID == kNoChangelist) {
            for (QWidget* widget : std::initializer_list<QWidget*>{m_buttonGet, m_buttonHistory, m_buttonDifferences,
                                                                   m_buttonViewFile, m_buttonRollbackChanges,
                                                                   m_buttonClose, m_frameSavePrint})
                widget->hide();
        }
        m_buttonSelect->hide();
        m_buttonSelectClose->hide();
        m_labelActionsButtons->hide();
        m_labelChangelistsButtons->hide();
        m_labelDetailsButtons->setText(QString());
        // Connected before slotUpdateButtonEnables, and Qt calls slots in connection order, so on
        // a selection change the file focus is updated before the buttons.
        connect(m_listChangelists, &QTreeWidget::itemSelectionChanged, this,
                &CMOXChangelistsPane::slotUpdateFileFocus);
        connect(m_listChangelists, &CMOXTreeWidget::signalLostFocus, this,
                &CMOXChangelistsPane::signalFileLostFocus);
        // The User column is hidden after the saved layout is applied, so it ends up hidden
        // whatever that layout holds.
        RestoreRememberedColumns();
        m_listChangelists->hideColumn(kColumnUser);
    }

    SwapQtOkCancelButtonsOnMac(m_buttonSelectClose, m_buttonSelect);
    for (QPushButton* button : findChildren<QPushButton*>()) SetQtMacSizeFix(button);
    // Qt emits customContextMenuRequested only under this policy; without it slotContextMenu would
    // not be called.
    m_listChangelists->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listChangelists, &QTreeWidget::itemActivated, this, &CMOXChangelistsPane::slotactionCLDetails);
    connect(m_listChangelists, &QTreeWidget::itemSelectionChanged, this,
            &CMOXChangelistsPane::slotUpdateButtonEnables);
    connect(m_listChangelists, &QWidget::customContextMenuRequested, this, &CMOXChangelistsPane::slotContextMenu);
    // Selecting, expanding, collapsing or moving the current row each marks the view state as
    // changed, because any of them makes the last saved copy out of date.
    connect(m_listChangelists, &QTreeWidget::itemSelectionChanged, this, &CMOXChangelistsPane::slotStateIsDirty);
    connect(m_listChangelists, &QTreeWidget::itemExpanded, this, &CMOXChangelistsPane::slotStateIsDirty);
    connect(m_listChangelists, &QTreeWidget::itemCollapsed, this, &CMOXChangelistsPane::slotStateIsDirty);
    connect(m_listChangelists, &QTreeWidget::currentItemChanged, this, &CMOXChangelistsPane::slotStateIsDirty);
    // The activated signal comes only from a choice by the user, so setting the index in code, as
    // the committed-only default above does, does not run slotFilterChanged or slotPageChanged.
    connect(m_comboFilterChangelistsBy, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXChangelistsPane::slotFilterChanged);
    connect(m_comboShowingPage, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXChangelistsPane::slotPageChanged);
    ConnectButtons();

    // Read after the entries and default are in place, so both start at the filter first shown: 2
    // for a committed-only chooser, 0 (My Pending) for the manager.
    m_searchFromFilter = static_cast<int16_t>(m_comboFilterChangelistsBy->currentIndex());
    m_lastFilterIndex = m_comboFilterChangelistsBy->currentIndex();
    // Only the full layout reacts to a header click through slotSortingHasChanged; the reduced
    // layouts do not connect it.
    if (IsFullLayout()) {
        if (CVRQCustSortHeaderView* header = m_listChangelists->GetSortHeader())
            connect(header, &QHeaderView::sectionClicked, this, &CMOXChangelistsPane::slotSortingHasChanged);
    }
}

// Connects buttons straight to the slots rather than triggering their actions. Save As and Print
// appear here but not in m_commands, as they have no action. Select and the two closing buttons
// are not connected here.
void CMOXChangelistsPane::ConnectButtons() {
    using Slot = void (CMOXChangelistsPane::*)();
    const std::pair<QPushButton*, Slot> buttons[] = {
        {m_buttonDetails, &CMOXChangelistsPane::slotactionCLDetails},
        {m_buttonCommit, &CMOXChangelistsPane::slotactionCLCommitCL},
        {m_buttonRenameChangelist, &CMOXChangelistsPane::slotactionCLRenameCL},
        {m_buttonRemoveChangelist, &CMOXChangelistsPane::slotactionCLRemoveCL},
        {m_buttonSetComment, &CMOXChangelistsPane::slotactionCLSetComment},
        {m_buttonAttachToDefect, &CMOXChangelistsPane::slotactionCLLinkWithDefects},
        {m_buttonEditActionDetails, &CMOXChangelistsPane::slotactionCLEditAction},
        {m_buttonMoveAction, &CMOXChangelistsPane::slotactionCLMoveAction},
        {m_buttonRemoveAction, &CMOXChangelistsPane::slotactionCLRemoveAction},
        {m_buttonGet, &CMOXChangelistsPane::slotactionCLGet},
        {m_buttonHistory, &CMOXChangelistsPane::slotactionCLHistory},
        {m_buttonDifferences, &CMOXChangelistsPane::slotactionCLDifferences},
        {m_buttonViewFile, &CMOXChangelistsPane::slotactionCLViewFile},
        {m_buttonEditFile, &CMOXChangelistsPane::slotactionCLEditFile},
        {m_buttonMerge, &CMOXChangelistsPane::slotactionCLMerge},
        {m_buttonLabel, &CMOXChangelistsPane::slotactionCLLabel},
        {m_buttonAddToCodeReview, &CMOXChangelistsPane::slotAddToCodeReview},
        {m_buttonDuplicateChanges, &CMOXChangelistsPane::slotactionCLDuplicateChanges},
        {m_buttonRollbackChanges, &CMOXChangelistsPane::slotactionCLRollbackChanges},
        {m_buttonSaveAs, &CMOXChangelistsPane::slotButtonSaveAs},
        {m_buttonPrint, &CMOXChangelistsPane::slotButtonPrint},
    };
    for (const auto& pair : buttons) connect(pair.first, &QPushButton::clicked, this, pair.second);
}

// Writes the text with its field code back before each replacement, so the code is there to be
// replaced even if an earlier call already turned it into a name. The action and the button hold
// separate copies and both need it.
void CMOXChangelistsPane::ReplaceAttachTexts() {
    const QString text = QStringLiteral("&Attach to %INTG_L%...");
    if (QAction* attach = m_actions->actionCLLinkWithDefects) {
        attach->setText(text);
        QtReplaceIntegrationFieldCode(attach, m_doc);
    }
    m_buttonAttachToDefect->setText(text);
    QtReplaceIntegrationFieldCode(m_buttonAttachToDefect, m_doc);
}

// SaveState must run first, while the rows and their records still exist; freeing the shown list
// empties the tree. A call that arrives during the rebuild returns at once and is not queued,
// which keeps the lists from being freed under the running display.
void CMOXChangelistsPane::Refresh() {
    if (!m_refreshAllowed) return;
    m_refreshAllowed = false;
    SaveState();
    DeleteCachedChangelists();
    DeleteCachedCommitStatus();
    slotUpdateDialogDisplay();
    m_refreshAllowed = true;
}

// With "Trunk" stored, "trunk" counts as the same name: nothing happens unless force is set, and
// even then the stored spelling stays "Trunk".
void CMOXChangelistsPane::RefreshIfNewMainline(const CZQString& mainline, bool force) {
    if (m_mainline.Compare(mainline, true) != 0)
        m_mainline = mainline;
    else if (!force)
        return;
    Refresh();
}

void CMOXChangelistsPane::EmptyPaneOnLogout() {
    // Passing false leaves empty containers rather than null ones, so the pane can be filled again
    // after the next login.
    DeleteCachedState(false);
    DeleteCachedChangelists();
    Drop(m_commitResults);
    // DropList clears the tree only when it frees the shown list; this empties it in the remaining
    // cases.
    m_listChangelists->clear();
}

void CMOXChangelistsPane::slotStateIsDirty() { m_stateDirty = true; }

// m_shownList is only an alias for one of these lists, so it is never deleted itself; DropList
// resets it when its target goes.
void CMOXChangelistsPane::DeleteCachedChangelists() {
    DropList(m_myPendingList);
    DropList(m_userPendingList);
    DropList(m_myCommittedList);
    DropList(m_allCommittedList);
    DropList(m_otherCommittedList);
    Drop(m_pendingUsers);
    Drop(m_committedUsers);
}

void CMOXChangelistsPane::DropList(CMOXChangelistList*& list) {
    // Testing list first matters: with nothing shown, an unset list would equal the null
    // m_shownList and clear the tree for no reason. The clear comes before the delete because it
    // can fire selection slots that read the records through the rows.
    if (list && list == m_shownList) {
        m_listChangelists->clear();
        m_shownList = nullptr;
    }
    Drop(list);
}

void CMOXChangelistsPane::DeleteCachedCommitStatus() { Drop(m_commitResults); }

// With final set, everything is freed and left null, for the destructor. Otherwise the arrays are
// replaced and the event lists emptied in place, so all four containers exist afterwards.
void CMOXChangelistsPane::DeleteCachedState(bool final) {
    if (final) {
        Drop(m_savedExpansion);
        Drop(m_savedSelectedChangelists);
        Drop(m_savedSelectedEvents);
        Drop(m_savedCurrentEvent);
        return;
    }
    delete m_savedExpansion;
    m_savedExpansion = new CAdvDynamicArray(4);
    delete m_savedSelectedChangelists;
    m_savedSelectedChangelists = new CAdvDynamicArray(4);
    if (m_savedSelectedEvents)
        m_savedSelectedEvents->EmptyListAndDeleteContents();
    else
        m_savedSelectedEvents = new CMOXChangelistEventList();
    if (m_savedCurrentEvent)
        m_savedCurrentEvent->EmptyListAndDeleteContents();
    else
        m_savedCurrentEvent = new CMOXChangelistEventList();
    // Returns to the member's starting value, which is 0 and not kNoChangelist.
    m_savedCurrentChangelist = 0;
}

void CMOXChangelistsPane::RestoreRememberedColumns() {
    if (!m_doc) return;
    const CMOXDialogConfigurationManager& layouts = m_doc->GetDialogConfigurationManager();
    CZQString layout = layouts.GetSavedConfiguration(kMOXDialogType_ChangelistsPane);
    // The fallback depends only on the first layout being empty. A stored text that is not empty
    // but lacks three segments does not reach the dialog's layout; it simply leaves the default
    // widths, as does finding neither.
    if (layout.IsEmpty()) layout = layouts.GetSavedConfiguration(kMOXDialogType_ChangelistsDlg);
    CMOXDialogConfiguration_ChangelistsDlg::RestoreChangelistsColumnConfigurationToCMOXTreeWidget(layout,
                                                                                                 m_listChangelists);
}

// Null for a button outside the command table, such as Save As or Print, so callers must check.
QAction* CMOXChangelistsPane::ActionOf(const QPushButton* button) const {
    for (const auto& command : m_commands)
        if (command.first == button) return command.second;
    return nullptr;
}

QString CMOXChangelistsPane::CurrentFilterText() const { return m_comboFilterChangelistsBy->currentText(); }

// Gives -1 when this layout lacks the entry. In a committed-only chooser All Committed is at 2 and
// My Pending at -1.
int CMOXChangelistsPane::FilterPosition(const char* entry) const {
    return m_comboFilterChangelistsBy->findText(QString::fromUtf8(entry), Qt::MatchExactly);
}

// Both kinds of row keep their record in the same role of column 0 as an untyped pointer, so the
// parent test alone decides the cast. Dropping it would read an action's record as a changelist. A
// row with no stored pointer yields null.
CMOXChangelist* CMOXChangelistsPane::ChangelistOfRow(const QTreeWidgetItem* row) {
    if (!row || row->parent()) return nullptr;
    return static_cast<CMOXChangelist*>(row->data(0, Qt::UserRole).value<void*>());
}

// The mirror of ChangelistOfRow: only a row with a parent is taken as an action, so for a given
// row at most one of the two returns a record.
CMOXChangelistEvent* CMOXChangelistsPane::EventOfRow(const QTreeWidgetItem* row) {
    if (!row || !row->parent()) return nullptr;
    return static_cast<CMOXChangelistEvent*>(row->data(0, Qt::UserRole).value<void*>());
}

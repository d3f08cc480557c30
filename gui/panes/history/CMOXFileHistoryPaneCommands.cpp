// The file history pane's commands on its versions and the enabling pass
// that decides which of them the selection allows.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QAction>
#include "gui/framework/document/MOXHostedLibrary.h"
#include <QListView>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/ZQShownName.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"
#include "records/CRepositoryFile.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXOptionEnums.h"

namespace {

// Works out which history commands the current selection allows, then runs them. Rows are read
// through two model roles, one giving the event (a version's entry) and one the history response
// (branch, paths, working folder). The enabling pass turns them, together with rights, branch and
// item flags, into button states and copies those to the menu actions. Most command slots read the
// selection again when they run and build a request for a dialog opener; the last group goes by
// the button state instead. Commands that change something reload the history and emit
// signalChangeMade, and m_checkoutDone carries a finished check-out into the next enabling pass.
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;
constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
// Command numbers for the security object's CanUserDo. kLabelFiles is asked without a repository
// or branch, while the other three go through HasRight and are judged for one branch.
enum : uint32_t { kLabelFiles = 9, kGetFile = 27, kCheckInOut = 28, kChangeState = 72 };
// The tracker's item kinds a history event may be attached to, and its
// right to view an item.
constexpr uint32_t kTestCaseKind = 0x74737463u;     // "tstc"
constexpr uint32_t kRequirementKind = 0x72716d74u;  // "rqmt"
constexpr int kViewItem = 1;

// The model stores the pointer as void*, so the cast is right only while the model puts a
// CMOXEvent* under this role. An invalid index, or a row with nothing under the role, gives null,
// and callers must test for it. Nothing here takes ownership.
const CMOXEvent* EventOf(const QModelIndex& index) {
    return static_cast<const CMOXEvent*>(index.data(kHistoryRoleEvent).value<void*>());
}

// Same void* convention as EventOf, under the response role. The response belongs to the row, so
// two selected rows may name different branches or paths.
const CMOXFileHistory* ResponseOf(const QModelIndex& index) {
    return static_cast<const CMOXFileHistory*>(index.data(kHistoryRoleResponse).value<void*>());
}

// One version of the history's file, as the operation dialogs take it.
CMOXFileVersionRequest VersionRequest(CMOXClientDoc* doc, QWidget* parent, const CMOXFileListObj* item,
                                      const CMOXEvent& event, const CMOXFileHistory& response,
                                      const CZQString& mainline) {
    // Branch, path and local folder come from the row's response and not from the pane, so a row
    // of another branch is addressed on its own branch. The item pointer is passed on without a
    // copy and must stay valid while the dialog runs.
    CMOXFileVersionRequest request;
    request.doc = doc;
    request.parent = parent;
    request.branch = response.m_branch;
    request.mainline = mainline;
    request.path = response.m_fullPath;
    request.version = event.GetVersion();
    request.localFolder = response.m_workingDirectory;
    request.item = item;
    return request;
}

// Type 10 counts by itself. Types 27 and 28 count only when the event really is a rollback,
// promote or rebase event whose rollback action is 1 or 2: type 27 with action 2 is a removal,
// type 27 with action 3 is not. A failed cast gives false.
bool IsRemoval(const CMOXEvent& event) {
    const int type = static_cast<int>(event.GetEventType());
    if (type == 10) return true;
    if (type != 27 && type != 28) return false;
    const auto* rollback = dynamic_cast<const CMOXEventRollbackPromoteRebase*>(&event);
    return rollback && (static_cast<int>(rollback->GetRollbackAction()) == 1 ||
                        static_cast<int>(rollback->GetRollbackAction()) == 2);
}

// Two values stand for "none": 0 and kNoChangelist. The enabling pass starts from kNoChangelist
// and replaces it only when a single row is selected, so this also answers false for several rows.
bool HasChangelist(uint32_t id) { return id != 0 && id != kNoChangelist; }

// Every text type but UTF-16 Text.
bool IsReportTextType(int16_t type) {
    return type == 2 || type == 5 || type == 8 || type == 9 || type == 10 || type == 11;
}

}  // namespace

// Answers no whenever the document, cache, security object or repository is missing, so commands
// stay disabled until there is something to judge by. The const_cast is there because GetSecurity
// takes a non-const pane while this query is const.
bool CMOXFileHistoryPane::HasRight(uint32_t command, uint32_t branchId) const {
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const auto security = cache ? cache->GetSecurity(const_cast<CMOXFileHistoryPane*>(this), false) : nullptr;
    const CMOXFileListObj* repository = m_eventsModel->GetRepository();
    return security && repository && security->CanUserDo(repository->m_repositoryPath, branchId, command);
}

// An issue attachment may always be viewed; a test case or requirement
// only through the tracker's library and as the user's tracker rights on
// that kind of item allow (asked once per connection and kind); an
// external issue (38) while its plug-in is the active one.
void CMOXFileHistoryPane::EnableViewDefectButton(const QModelIndex& index) {
    // Button and menu action go off together first, so the early return for a row without an event
    // leaves both disabled.
    m_buttonViewDefect->setEnabled(false);
    if (m_actions && m_actions->actionHistoryViewDefect) m_actions->actionHistoryViewDefect->setEnabled(false);
    const CMOXEvent* event = index.isValid() ? EventOf(index) : nullptr;
    if (!event) return;
    const int type = static_cast<int>(event->GetEventType());
    bool enabled = type == 9;
    CMOXClientDoc* doc = m_pClientDoc;
    // Without a loaded interface the block for types 33 and 34 is skipped and enabled stays false
    // for them.
    const bool loaded = doc && doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
    if ((type == 33 || type == 34) && loaded) {
        const uint32_t kind = type == 33 ? kTestCaseKind : kRequirementKind;
        const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(event);
        uint32_t number = 0;
        CMOXZQDatabaseConfiguration* read = nullptr;
        if (attached) attached->ReadZQItemDataFromComments(number, read);
        // Takes over the object that the read handed back through the raw pointer, so it is freed
        // on every way out. If the cast failed or nothing was read, it is null and the button
        // stays off.
        std::unique_ptr<CMOXZQDatabaseConfiguration> connection(read);
        // The cache is keyed by the connection's record ID and the item kind. A second type 33 row
        // on the same connection finds its answer there and causes no server call, which matters
        // because this runs whenever a single row is selected.
        if (connection && !m_securityCache.IsSecuritySetForType(connection->GetDBRecordID(), kind)) {
            CMOXComms* comms = doc->Comms();
            // A database ID of -1 makes the pane ask the server for the full configuration. If
            // that call fails, the one read from the event's comments stays in use.
            if (comms && static_cast<int32_t>(connection->GetZQDatabaseID()) == -1) {
                CMOXZQDatabaseConfiguration* fetched = nullptr;
                const uint8_t status = comms->FetchZQDatabaseConfiguration(0xFFFFFFFFu, connection.get(), fetched);
                std::unique_ptr<CMOXZQDatabaseConfiguration> full(fetched);
                if (status == kCmdStatusOK && full) connection = std::move(full);
            }
            CMOXClientCacheManager* cache = doc->ClientCache();
            if (comms && cache) {
                CZQString user, password, error;
                cache->GetBrindelUsername(user, false);
                cache->GetBrindelPassword(password, false);
                // The mapping is obtained from m_securityCache and filled in place by the fetch,
                // so the IsActionAllowed call below can judge by it. It is not owned here and must
                // not be deleted.
                CMOXZQDbConfigSecurityMapping* mapping =
                    m_securityCache.GetSecurityMappingForID(connection->GetDBRecordID(), true);
                comms->FetchZQCoreItemSecurity(kind, user, password, *connection, *mapping, error);
            }
        }
        enabled = connection && m_securityCache.IsActionAllowed(connection->GetDBRecordID(), kind, kViewItem);
    }
    // Comes after the tracker block and only ever switches enabled on, so it cannot undo a
    // decision made for types 9, 33 or 34.
    if (type == 38 && doc && doc->IsExternalIssuePluginActive()) enabled = true;
    m_buttonViewDefect->setEnabled(enabled);
    if (m_actions && m_actions->actionHistoryViewDefect) m_actions->actionHistoryViewDefect->setEnabled(enabled);
}

// Finds the pane's branch by name within its mainline, refuses a frozen one, then asks for the
// check-in/out right on the branch's record ID. A missing cache, branch model or branch ends in
// false. Check-out and rollback both finish with this test.
bool CMOXFileHistoryPane::MayChangeFilesOnBranch() const {
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(m_eventsModel->GetBranch(), m_mainline)
                                                : nullptr);
    if (!branch || (branch->m_flags & CMOXBranch::kFlagFrozen)) return false;
    return HasRight(kCheckInOut, branch->GetRecordID());
}

// Tests the item's own state first and leaves the branch and its rights to MayChangeFilesOnBranch.
// Each refusal returns at once, so the security lookup happens only for a file that could be
// checked out at all.
bool CMOXFileHistoryPane::CanUserCheckOutFile() const {
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    if (!item) return false;
    // A check-out needs a folder to write the file into.
    if (MOXRepositoryWorkingDir(m_eventsModel->GetRepository()).IsEmpty()) return false;
    const uint32_t exclusive = CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagExclusiveCheckout;
    // Both bits must be set for a refusal. A file that is checked out but not exclusively gives a
    // masked value with one bit, differs from exclusive, and goes on to the next test.
    if ((item->m_flags & exclusive) == exclusive) return false;
    // A file this user already holds is not offered again. Without a connection there is no user
    // name to compare with, and this test is passed over.
    if ((item->m_flags & CMOXFileListObj::kFlagCheckedOut) && m_pClientDoc && m_pClientDoc->Comms() &&
        item->m_checkedOutBy.Compare(m_pClientDoc->Comms()->GetUserName(), true) == 0)
        return false;
    return MayChangeFilesOnBranch();
}

bool CMOXFileHistoryPane::CanUserRollbackFile() const {
    // A rollback is the server's: the file's check-outs do not matter.
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    if (!item || item->IsRepository() || !m_eventsModel->GetRepository() || !HasOpener(kOpenerRollback)) return false;
    // The latest version listed cannot be rolled back: the rows as shown,
    // from the top, give the highest version listed and the selected one.
    const QAbstractItemModel* model = m_treeviewDetails->model();
    const QItemSelectionModel* selection = m_treeviewDetails->selectionModel();
    if (!model || !selection) return false;
    QModelIndex row = model->index(0, 0);
    if (!row.isValid()) return false;
    const CMOXEvent* first = EventOf(row);
    // Seeds the search so that highest is never empty when the comparison starts. A first row
    // without an event falls back on its displayed text.
    CZQString highest = first ? first->GetVersion() : CZQStringFromQString(row.data().toString());
    CZQString selected;
    // Walks the rows as the view shows them, including expanded children, which are skipped
    // because only top rows count. Since the highest number is kept, the sort order does not
    // matter: with 3, 5 and 4 listed, highest ends at 5.
    for (; row.isValid(); row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = row.parent().isValid() ? nullptr : EventOf(row);
        if (!event) continue;
        if (selection->isSelected(row)) selected = event->GetVersion();
        if (event->GetVersion().AtoI() > highest.AtoI()) highest = event->GetVersion();
    }
    // With versions 5, 4 and 3 listed, selecting 5 stops here and selecting 4 goes on to the
    // branch test. The enabling pass calls this only with one top row selected.
    if (highest.Compare(selected) == 0) return false;
    return MayChangeFilesOnBranch();
}

bool CMOXFileHistoryPane::WorkflowAllowsStates() const {
    // States come from the repository's workflow: one the workflow list does
    // not know offers none. Without the list there is nothing to judge by.
    const CMOXFileListObj* repository = m_eventsModel->GetRepository();
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXWorkflowList> workflows = repository && cache ? cache->GetWorkflowList(nullptr) : nullptr;
    // Also taken when the repository or the cache is missing. Past this point workflows is set,
    // which implies that repository is too, so the next line may dereference it.
    if (!workflows) return true;
    return repository->IsRepository() && workflows->FindWorkflowWithID(repository->m_stateID) != nullptr;
}

// One loop over the selected rows gathers facts (count, top or child, removal, versions,
// changelist), and the buttons are then set from them. It must run again after anything it reads
// has changed: the context menu slots call it before showing the menu, and check-out and edit call
// it after setting m_checkoutDone.
void CMOXFileHistoryPane::slotUpdateButtonEnables() {
    if (!m_contextMenu || !m_eventsModel->GetRepository() || !m_pClientDoc || !m_actions) return;
    const QModelIndexList rows = SelectedRows();
    const int n = rows.size();
    // Both are reset on each pass, with -1 meaning that no version has been taken from the
    // selection.
    m_fromVersion = m_toVersion = -1;
    bool allTop = true, childMet = false, removal = false, allEqual = true, noEvent = false;
    int previous = -1;
    uint32_t changelist = kNoChangelist;
    for (const QModelIndex& row : rows) {
        if (!row.isValid()) continue;
        const CMOXEvent* event = EventOf(row);
        if (!event) {
            noEvent = true;
            continue;
        }
        if (row.parent().isValid()) {
            allTop = false;
            childMet = true;
        }
        if (IsRemoval(*event)) removal = true;
        const int version = event->GetVersion().AtoI();
        // Compares each version with the one before it. previous starts at -1, so the first row is
        // never compared. Versions 3, 3, 5 clear allEqual at the 5.
        if (previous > 0 && previous != version) allEqual = false;
        previous = version;
        // The first version seeds both ends, a lower one moves the start and any other moves the
        // end: selecting 7 then 4 gives 4 to 7, and so does 4 then 7. Once a child row has been
        // met, the range is left as it is.
        if (!childMet) {
            if (m_fromVersion < 0) {
                m_fromVersion = m_toVersion = version;
            } else if (version < m_fromVersion) {
                m_fromVersion = version;
            } else {
                m_toVersion = version;
            }
        }
        if (n == 1) changelist = event->GetChangelistID();
    }
    (void)noEvent;
    // True only for exactly two rows that both have events and different version numbers. The null
    // tests come before the version reads and must stay first. It compares numbers, not text.
    const auto versionsDiffer = [&] {
        return n == 2 && EventOf(rows[0]) && EventOf(rows[1]) &&
               EventOf(rows[0])->GetVersion().AtoI() != EventOf(rows[1])->GetVersion().AtoI();
    };
    // m_selectOneVersion decides how many rows are wanted: one if it is set, two with different
    // versions if not. Child rows rule the choice out either way.
    m_buttonSelectVersion->setEnabled(m_selectVersions && allTop &&
                                      ((n == 1 && m_selectOneVersion) ||
                                       (n == 2 && !m_selectOneVersion && versionsDiffer())));
    m_buttonTrackChanges->setEnabled(HasOpener(kOpenerTrackChanges) && allTop && (n == 1 || versionsDiffer()));
    // Takes any number of top rows, but a single removal among them disables it for the whole
    // selection.
    m_buttonAddToCodeReview->setEnabled(HasOpener(kOpenerAddToCodeReview) && n >= 1 && allTop && !removal);

    // Copies each button's state to its menu action, so it has to follow the last setEnabled of
    // its path. Commands without an action are passed over. Qt's isEnabled also reports false
    // while a parent widget is disabled, and the action then follows that.
    const auto finish = [&] {
        for (const CommandLook& look : Commands())
            if (look.action) look.action->setEnabled(look.button->isEnabled());
    };
    const bool details = static_cast<bool>(n == 1);
    // For a repository's own history only Details and View Changelist are decided here. The tests
    // below are about a file and its branch and do not apply.
    if (m_eventsModel->IsRepositoryObj()) {
        m_buttonDetails->setEnabled(details);
        m_buttonViewChangelist->setEnabled(n == 1 && HasChangelist(changelist));
        finish();
        return;
    }
    CMOXClientCacheManager* cache = m_pClientDoc->ClientCache();
    const CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(m_eventsModel->GetBranch(), m_mainline)
                                                : nullptr);
    if (!branch) return;
    const uint32_t branchId = branch->GetRecordID();
    // Freezing blocks the commands that change something on the branch. The get right is asked
    // separately, so viewing, getting and comparing versions remain possible on a frozen branch.
    const bool frozen = (branch->m_flags & CMOXBranch::kFlagFrozen) != 0;
    const bool get = HasRight(kGetFile, branchId);
    const CMOXFileListObj* item = m_eventsModel->GetItem();

    // With nothing selected the item's current version decides, and with one row that row's
    // version; either must be above 1. With several rows at least two versions must differ: rows 4
    // and 4 give no report, 4 and 2 do. It is set before the early exits below, so it also holds
    // for three or more rows.
    bool report = false;
    if (item && IsReportTextType(item->m_fileType) && get) {
        if (n == 0)
            report = m_itemVersion > 1;
        else if (n == 1)
            report = EventOf(rows[0]) && EventOf(rows[0])->GetVersion().AtoI() > 1;
        else
            report = !allEqual;
    }
    m_buttonDifferenceReport->setEnabled(report);

    QPushButton* const single[] = {m_buttonDetails,       m_buttonDiff,          m_buttonGet,
                                   m_buttonCheckOut,      m_buttonView,          m_buttonEdit,
                                   m_buttonRollback,      m_buttonReviewChanges, m_buttonViewCodeReviews,
                                   m_buttonAttachToDefect, m_buttonViewDefect,   m_buttonViewChangelist,
                                   m_buttonSetState,      m_buttonCreateLabel,   m_buttonShowLabel};
    // Switches all of these off first, so each case below only has to name what it allows. A
    // button added to this pass belongs in the array too, or it would keep its state from the
    // previous selection.
    for (QPushButton* button : single) button->setEnabled(false);
    if (n >= 3) {
        finish();
        return;
    }
    // A removal leaves only its details and its changelist to look at, and only when it is the
    // single row selected. With two rows, one of them a removal, every button in the array stays
    // off.
    if (removal) {
        m_buttonDetails->setEnabled(n == 1);
        m_buttonViewChangelist->setEnabled(n == 1 && HasChangelist(changelist));
        finish();
        return;
    }
    if (n == 1) {
        const QModelIndex row = rows[0];
        const CMOXEvent* event = EventOf(row);
        const bool top = !row.parent().isValid();
        const bool changes = m_changesAllowed && !m_bIsHistoryOfRemovedItem;
        // Details, Diff, Get and View accept child rows as well. Commands that change something
        // also require top, and their slots repeat that by passing true to FirstRow.
        m_buttonDetails->setEnabled(event);
        m_buttonDiff->setEnabled(event && get);
        m_buttonGet->setEnabled(event && get);
        m_buttonView->setEnabled(event && get);
        // m_checkoutDone keeps this off once the pane has checked the file out.
        // CanUserCheckOutFile stands last so that its lookups are made only when the cheaper
        // conditions hold.
        m_buttonCheckOut->setEnabled(event && top && !m_checkoutDone && changes && CanUserCheckOutFile());
        m_buttonEdit->setEnabled(event && top && !frozen && changes && HasRight(kCheckInOut, branchId));
        m_buttonRollback->setEnabled(event && top && changes && CanUserRollbackFile());
        m_buttonReviewChanges->setEnabled(HasOpener(kOpenerReviewChanges) && top && get);
        m_buttonViewCodeReviews->setEnabled(HasOpener(kOpenerViewCodeReviews) && top);
        const auto options = cache ? cache->GetServerOptions(this) : nullptr;
        // Needs the server options to be there, and either the tracker integration enabled in them
        // or an active external issue plug-in. Without options it stays off.
        m_buttonAttachToDefect->setEnabled(
            HasOpener(kOpenerAttachToDefect) && event && top && !frozen && changes && options &&
            (options->GetEnableVUDurIntegration() || m_pClientDoc->IsExternalIssuePluginActive()));
        // Sets its button and action itself and may contact the server, so it is called only when
        // an opener exists that could use the result.
        if (HasOpener(kOpenerViewDefect)) EnableViewDefectButton(row);
        m_buttonViewChangelist->setEnabled(HasChangelist(changelist));
        m_buttonSetState->setEnabled(event && top && !frozen && changes && HasRight(kChangeState, branchId) &&
                                     WorkflowAllowsStates());
        const auto security = cache ? cache->GetSecurity(this, false) : nullptr;
        // The labelling right is asked of the security object directly, with no branch. The frozen
        // flag therefore has to be tested separately here.
        m_buttonCreateLabel->setEnabled(event && top && !frozen && security && security->CanUserDo(kLabelFiles) &&
                                        !m_bIsHistoryOfRemovedItem);
        m_buttonShowLabel->setEnabled(HasOpener(kOpenerShowLabel));
    } else if (n == 2) {
        // Two rows can be compared on the get right alone, child rows included. Reviewing changes
        // is stricter and wants two top rows with different versions.
        m_buttonDiff->setEnabled(get);
        m_buttonReviewChanges->setEnabled(HasOpener(kOpenerReviewChanges) && !childMet && versionsDiffer() && get);
    }
    finish();
}

// Gives the event and response of the first selected row, however many are selected. It returns
// false for an empty selection, for a child row when topOnly is set, and when either pointer is
// missing. The two outputs may be used only after a true result.
bool CMOXFileHistoryPane::FirstRow(bool topOnly, const CMOXEvent*& event,
                                   const CMOXFileHistory*& response) const {
    const QModelIndexList rows = SelectedRows();
    if (rows.isEmpty()) return false;
    const QModelIndex row = rows.first();
    if (topOnly && row.parent().isValid()) return false;
    event = EventOf(row);
    response = ResponseOf(row);
    return event && response;
}

// Common ending for commands that changed something on the server. The reload is requested before
// the signal is emitted. Callers should not use event or response pointers taken from the old rows
// after this call.
void CMOXFileHistoryPane::ChangesMade() {
    m_changesMade = true;
    GetHistoryToPane(true, nullptr);
    emit signalChangeMade();
    activateWindow();
    m_treeviewDetails->setFocus(Qt::OtherFocusReason);
}

// The row under the pointer, when it is not selected, becomes the only
// selection (a right-click with Ctrl or Shift leaves Qt's selection alone),
// so that the menu acts on the row it was opened on.
void CMOXFileHistoryPane::SelectRowForContextMenu(QAbstractItemView& view, const QPoint& position) {
    const QModelIndex index = view.indexAt(position);
    QItemSelectionModel* selection = view.selectionModel();
    // A right-click on a row that is already selected leaves a multiple selection whole, so the
    // menu can act on all of it. A click on empty space changes nothing either.
    if (!index.isValid() || !selection || selection->isSelected(index)) return;
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(index, QItemSelectionModel::Current);
}

// The order matters: the selection is settled first, then the enabling pass reads it, and only
// then does the menu open with the resulting action states. The position is relative to the
// viewport, so the viewport has to map it to the screen.
void CMOXFileHistoryPane::slotContextMenuDetails(const QPoint& position) {
    SelectRowForContextMenu(*m_treeviewDetails, position);
    slotUpdateButtonEnables();
    if (m_contextMenu) m_contextMenu->exec(m_treeviewDetails->viewport()->mapToGlobal(position));
}

// Follows the same order as the details list, but the hit test and the mapping use the thumbnail
// view's own selection model and viewport.
void CMOXFileHistoryPane::slotContextMenuThumbnails(const QPoint& position) {
    SelectRowForContextMenu(*m_listviewThumbnails, position);
    slotUpdateButtonEnables();
    if (m_contextMenu) m_contextMenu->exec(m_listviewThumbnails->viewport()->mapToGlobal(position));
}

void CMOXFileHistoryPane::slotDetails() {
    const QModelIndexList rows = SelectedRows();
    if (rows.isEmpty() || !m_pClientDoc) return;
    bool changed = false;
    {
        // The inner block destroys the dialog before ChangesMade reloads the history, because the
        // dialog was given the tree view and one of its row indexes. Only the changed flag
        // outlives it.
        CMOXHistoryDetailsDlg dialog(m_pClientDoc, this, m_treeviewDetails);
        dialog.SetDetails(rows.first());
        dialog.exec();
        changed = dialog.WereCommentsChanged();
    }
    if (changed) ChangesMade();
}

void CMOXFileHistoryPane::slotGet() {
    const CMOXEvent* event = nullptr;
    const CMOXFileHistory* response = nullptr;
    // False lets child rows through, matching the enabling of Get. The mainline is left empty in
    // this request, unlike for check-out and labelling.
    if (!m_pClientDoc || !FirstRow(false, event, response)) return;
    const CMOXFileVersionRequest request =
        VersionRequest(m_pClientDoc, this, m_eventsModel->GetItem(), *event, *response, CZQString());
    // Getting a version adds nothing to the history, so an accepted dialog leads to the signal and
    // the focus change without a reload.
    m_changesMade = MOXOpeners::Ask<CMOXGetVersionOpener>(request);
    if (!m_changesMade) return;
    emit signalChangeMade();
    activateWindow();
    m_treeviewDetails->setFocus(Qt::OtherFocusReason);
}

void CMOXFileHistoryPane::slotCheckOut() {
    const CMOXEvent* event = nullptr;
    const CMOXFileHistory* response = nullptr;
    if (!m_pClientDoc || !FirstRow(true, event, response)) return;
    // The folder is the one in the row's response, which is also where the request tells the
    // dialog to write the file.
    if (response->m_workingDirectory.IsEmpty()) {
        VRMessageBox(CZQString("Cannot check out: No working directory specified."), this, QMessageBox::NoIcon);
        return;
    }
    CZQString mainline;
    GetRootFromRepoPath(response->m_fullPath, mainline);
    const CMOXFileVersionRequest request =
        VersionRequest(m_pClientDoc, this, m_eventsModel->GetItem(), *event, *response, mainline);
    const CMOXFileVersionOutcome outcome =
        MOXOpeners::Ask<CMOXCheckOutVersionOpener>(request);
    // The outcome has two separate flags. Accepted alone decides whether the pane reloads and
    // signals; an outcome that is both accepted and cancelled still reloads but leaves
    // m_checkoutDone false, so Check Out can be offered again.
    m_changesMade = outcome.accepted;
    const bool cancelled = outcome.cancelled;
    if (!m_changesMade) return;
    GetHistoryToPane(true, nullptr);
    // Must be set before the pass on the next line, which reads it to switch Check Out off.
    m_checkoutDone = !cancelled;
    slotUpdateButtonEnables();
    emit signalChangeMade();
    activateWindow();
    m_treeviewDetails->setFocus(Qt::OtherFocusReason);
}

void CMOXFileHistoryPane::slotCreateLabel() {
    const CMOXEvent* event = nullptr;
    const CMOXFileHistory* response = nullptr;
    if (!m_pClientDoc || !FirstRow(true, event, response)) return;
    CZQString mainline;
    // The mainline is the root of the repository path here, whereas check-out takes it from the
    // file's full path.
    GetRootFromRepoPath(response->m_repositoryPath, mainline);
    const CMOXFileVersionRequest request =
        VersionRequest(m_pClientDoc, this, m_eventsModel->GetItem(), *event, *response, mainline);
    const bool accepted = MOXOpeners::Ask<CMOXLabelVersionOpener>(request);
    m_changesMade = accepted;
    if (accepted) ChangesMade();
}

// Two usable rows are compared directly with each other; a single one opens the advanced diff
// dialog, where the other side is chosen.
void CMOXFileHistoryPane::slotDifferences() {
    if (!m_pClientDoc) return;
    const QModelIndexList rows = SelectedRows();
    QModelIndex sides[2];
    int found = 0;
    for (const QModelIndex& row : rows) {
        if (found == 2) break;
        // Keeps the first two rows that have both an event and a response. If two rows are
        // selected and only one is usable, the command continues as for a single row.
        if (row.isValid() && EventOf(row) && ResponseOf(row)) sides[found++] = row;
    }
    if (found == 0) return;
    // Stays empty when the cache, the item or the mainline options are missing, and the comparison
    // is then started without a named encoding.
    CZQString encoding;
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    CMOXClientCacheManager* cache = m_pClientDoc->ClientCache();
    if (cache && item)
        if (const auto options = cache->GetMainlineOptions(m_mainline, true, this))
            options->GetEncodingForFileType(item->m_fileType, encoding);
    const int16_t type = item ? item->m_fileType : 0;
    if (found == 2) {
        const CMOXEvent* a = EventOf(sides[0]);
        const CMOXEvent* b = EventOf(sides[1]);
        // Puts the lower version first whatever the selection order: rows 7 then 4 make aLower
        // false, so low is the second row (4) and high the first (7). Each side keeps its own
        // branch and path, so versions from different branches can be compared.
        const bool aLower = a->GetVersion().AtoI() < b->GetVersion().AtoI();
        const QModelIndex low = aLower ? sides[0] : sides[1];
        const QModelIndex high = aLower ? sides[1] : sides[0];
        const CMOXFileHistory* lowSide = ResponseOf(low);
        const CMOXFileHistory* highSide = ResponseOf(high);
        m_pClientDoc->LaunchDiff(this, lowSide->m_branch, highSide->m_branch, lowSide->m_fullPath,
                                 highSide->m_fullPath, EventOf(low)->GetVersion(), EventOf(high)->GetVersion(), type,
                                 encoding, 1, CZQString());
        return;
    }
    const CMOXFileHistory* response = ResponseOf(sides[0]);
    CMOXAdvancedDiffRequest request;
    request.doc = m_pClientDoc;
    request.branch = response->m_branch;
    request.path = response->m_fullPath;
    request.version = EventOf(sides[0])->GetVersion();
    request.localFolder = response->m_workingDirectory;
    request.fileType = type;
    request.encoding = encoding;
    request.parent = this;
    MOXOpeners::Ask<CMOXAdvancedDiffOpener>(request);
}

void CMOXFileHistoryPane::slotViewFile() {
    const CMOXEvent* event = nullptr;
    const CMOXFileHistory* response = nullptr;
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    if (!m_pClientDoc || !item || !FirstRow(false, event, response)) return;
    // Works on a clone because the fields below may be overwritten, and the model's item must not
    // change. The clone is freed when the slot returns.
    std::unique_ptr<CMOXFileListObj> copy(item->Clone());
    // The item describes the file on the pane's branch. For a row from another branch, the name,
    // folder and version are replaced with those of the row, so that the file opened is the one
    // listed there.
    if (response->m_branch.Compare(m_strBranch, false) != 0) {
        GetFilenameFromFullFilePathname(response->m_fullPath, copy->m_name);
        GetPathFromFullRepoPath(response->m_fullPath, copy->m_repositoryPath, false);
        copy->m_version = event->GetVersion();
    }
    m_pClientDoc->LaunchEditFile(response->m_branch, copy.get(), event->GetVersion(), CZQString(), true, false, this,
                                 nullptr, nullptr);
}

void CMOXFileHistoryPane::slotEditFile() {
    const CMOXEvent* event = nullptr;
    const CMOXFileHistory* response = nullptr;
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    if (!m_pClientDoc || !item || !FirstRow(true, event, response)) return;
    if (response->m_workingDirectory.IsEmpty()) {
        VRMessageBox(CZQString("Cannot edit: No working directory specified."), this, QMessageBox::NoIcon);
        return;
    }
    CZQString name, local;
    // The local path is the response's working folder joined with the file name cut from the
    // repository path.
    GetFilenameFromFullFilePathname(response->m_fullPath, name);
    GetFullFilePathnameFromDirectoryAndFilename(response->m_workingDirectory, name, local);
    m_changesMade = false;
    bool changed = false;
    CMOXComms* comms = m_pClientDoc->Comms();
    // True when the item is checked out by the connected user. It is passed on to LaunchEditFile
    // by pointer and read again afterwards, so its value at the end may differ from this one.
    bool mine = (item->m_flags & CMOXFileListObj::kFlagCheckedOut) && comms &&
                item->m_checkedOutBy.Compare(comms->GetUserName(), true) == 0;
    // Asks only if the user holds a different version from the selected one. Holding version 3 and
    // editing 3 goes straight to the editor; holding 3 and editing 5 offers to undo the check-out
    // first, and declining ends the command with nothing changed.
    if (mine && item->m_checkedOutVersion.Compare(event->GetVersion(), false) != 0) {
        char text[201];
        // The size limit makes snprintf cut the text at 200 characters plus the terminator, so
        // long version names shorten the message instead of overrunning the buffer.
        std::snprintf(text, sizeof text,
                      "You already have version %s of this file checked out. Do you want to undo the check out and "
                      "check out version %s instead?",
                      ZQShownName(item->m_checkedOutVersion).GetSafeStringPtr(),
                      ZQShownName(event->GetVersion()).GetSafeStringPtr());
        if (!VRMessageBoxYesNo(CZQString(text), this, true, CZQString(kMOXProductName), QMessageBox::Warning)) return;
        CZQStringList branches;
        branches.AddStringToList(m_eventsModel->GetBranch());
        CMOXFileList files;
        // The list holds a clone, freed by EmptyListAndDeleteContents after the dialog. The
        // request only points to the two local lists, so they must outlive the Ask call.
        files.AddMOXFileListObjToList(item->Clone(), false, false);
        const CMOXBranchTreeModel* model =
            m_pClientDoc->ClientCache()
                ? m_pClientDoc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                : nullptr;
        const CZQString mainlineId = model ? model->FindMainlineUUIDByName(m_mainline) : CZQString();
        CMOXUndoCheckoutRequest request;
        request.doc = m_pClientDoc;
        request.parent = this;
        request.branches = &branches;
        request.files = &files;
        request.mainlineId = mainlineId;
        const uint8_t status = MOXOpeners::Ask<CMOXUndoCheckoutOpener>(request);
        files.EmptyListAndDeleteContents();
        if (status != 0) mine = false;
    }
    m_pClientDoc->LaunchEditFile(response->m_branch, item, event->GetVersion(), local, false, false, this, &mine,
                                 &changed);
    // With no check-out held and nothing changed, there is nothing to reload or announce. A user
    // who already held the file still gets the reload, because mine alone is enough.
    if (!mine && !changed) return;
    m_changesMade = true;
    GetHistoryToPane(true, nullptr);
    // Follows the check-out state after editing, and is set before the enabling pass so that Check
    // Out matches it.
    m_checkoutDone = mine;
    slotUpdateButtonEnables();
    emit signalChangeMade();
    m_treeviewDetails->setFocus(Qt::OtherFocusReason);
}

void CMOXFileHistoryPane::slotViewChangelist() {
    const QModelIndexList rows = SelectedRows();
    if (!m_pClientDoc || rows.isEmpty()) return;
    const CMOXEvent* event = EventOf(rows.first());
    const CMOXFileHistory* response = ResponseOf(rows.first());
    // The changelist is tested again because the slot reads the selection itself and does not look
    // at the button. Child rows are accepted here.
    if (!event || !response || !HasChangelist(event->GetChangelistID())) return;
    CZQString mainline;
    GetRootFromRepoPath(response->m_fullPath, mainline);
    MOXOpeners::Ask<CMOXChangelistShower>(m_pClientDoc, this, mainline, event->GetChangelistID());
}

void CMOXFileHistoryPane::slotSetState() {
    const QModelIndexList rows = SelectedRows();
    const CMOXFileListObj* item = m_eventsModel->GetItem();
    const CMOXFileListObj* repository = m_eventsModel->GetRepository();
    if (!m_pClientDoc || !item || !repository || rows.isEmpty()) return;
    const CMOXEvent* event = EventOf(rows.first());
    // A row without an event gives an empty version, and the command carries on with that.
    const CZQString version = event ? event->GetVersion() : CZQString();
    CMOXComms* comms = m_pClientDoc->Comms();
    if (!comms) return;
    // The dialog starts from the state the version is in now.
    CMOXItemProperties properties;
    const CMOXResult result =
        MOXGetItemProperties(*comms, item->m_repositoryPath, m_strBranch, item->m_name, properties);
    // Two failures are told apart: a call that did not succeed is shown with its status, while one
    // that succeeded without returning a file gets its own message below. Past both,
    // properties.file may be dereferenced.
    if (!result.Ok()) {
        MOXShowStatusFailure(this, CZQString("Error getting file property: "), result);
        return;
    }
    if (!properties.file) {
        VRMessageBox(CZQString("Error getting file property: Server returned NULL value."), this, QMessageBox::NoIcon);
        return;
    }
    CMOXSetStateRequest request;
    // When the version has no state to look up, the field is put back to the value a new request
    // starts with, so nothing the failed call may have written reaches the dialog.
    if (!properties.file->GetVersions().GetStateIDForLocalVersion(version, request.versionState))
        request.versionState = CMOXSetStateRequest().versionState;
    CMOXFileList files;
    // The repository goes in first and the file second. Both are clones, so emptying the list
    // after the dialog frees them without touching the model's objects.
    files.AddMOXFileListObjToList(repository->Clone(), false, false);
    files.AddMOXFileListObjToList(item->Clone(), false, false);
    request.doc = m_pClientDoc;
    request.parent = this;
    request.branch = m_strBranch;
    request.files = &files;
    request.version = version;
    const bool accepted = MOXOpeners::Ask<CMOXSetStateOpener>(request);
    files.EmptyListAndDeleteContents();
    m_changesMade = accepted;
    if (accepted) ChangesMade();
}

// Commands whose dialogs come from other parts of the client.
void CMOXFileHistoryPane::slotRollbackFile() {
    // The button is the record of what the last enabling pass allowed, so a call that arrives by
    // another way is held to the same conditions. HasOpener must come before the lookup in
    // Openers(), and the history is reloaded only if the opener returns true.
    if (m_buttonRollback->isEnabled() && HasOpener(kOpenerRollback) && Openers()[kOpenerRollback](*this)) ChangesMade();
}
void CMOXFileHistoryPane::slotTrackChanges() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    if (m_buttonTrackChanges->isEnabled() && HasOpener(kOpenerTrackChanges)) Openers()[kOpenerTrackChanges](*this);
}
void CMOXFileHistoryPane::slotAddToCodeReview() {
    // The opener reads what it needs from the pane passed to it. Its result is not used, so the
    // history is not reloaded from here.
    if (m_buttonAddToCodeReview->isEnabled() && HasOpener(kOpenerAddToCodeReview))
        Openers()[kOpenerAddToCodeReview](*this);
}
void CMOXFileHistoryPane::slotReviewChanges() {
    if (m_buttonReviewChanges->isEnabled() && HasOpener(kOpenerReviewChanges)) Openers()[kOpenerReviewChanges](*this);
}
void CMOXFileHistoryPane::slotViewCodeReviews() {
    if (m_buttonViewCodeReviews->isEnabled() && HasOpener(kOpenerViewCodeReviews))
        Openers()[kOpenerViewCodeReviews](*this);
}
void CMOXFileHistoryPane::slotAttachToDefect() {
    // Unlike the review commands, a true result here counts as a change to the history: the new
    // attachment is brought in by ChangesMade.
    if (m_buttonAttachToDefect->isEnabled() && HasOpener(kOpenerAttachToDefect) &&
        Openers()[kOpenerAttachToDefect](*this))
        ChangesMade();
}
void CMOXFileHistoryPane::slotViewDefect() {
    // This button's state comes from EnableViewDefectButton, so the tracker rights decided there
    // also govern this slot.
    if (m_buttonViewDefect->isEnabled() && HasOpener(kOpenerViewDefect)) Openers()[kOpenerViewDefect](*this);
}
void CMOXFileHistoryPane::slotShowLabel() {
    if (m_buttonShowLabel->isEnabled() && HasOpener(kOpenerShowLabel)) Openers()[kOpenerShowLabel](*this);
}

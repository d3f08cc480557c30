/*
 * Shows a repository's event history in a tree and reloads it whenever the repository, the date
 * range or a fetch option changes. The controller does the loading and lookups; the slots pass it
 * the state of the controls, call FetchHistory and then recompute the buttons. User and action
 * filters take a shorter path, narrowing the rows already loaded. The view has to be registered
 * with the controller before the controls are set up, since the filter lists, the header's columns
 * and the selection model are all read from it. The column layout is restored during setup and
 * saved on destruction.
 */
#include "gui/panes/history/CMOXRepositoryHistoryPane.h"
#include "gui/framework/coreqt/ShownNameQt.h"

#include <QAction>
#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

using Model = CMOXRepositoryHistoryModel;

// Starting width of a column in the default layout, in a restored layout whose widths were fitted,
// and when the column is switched on from the header menu.
constexpr int kDefaultWidth = 100;
constexpr int kCommentsWidth = 300;
// A second value meaning "no changelist", beside 0; HasChangelist rejects both.
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

// Used for enabling the changelist button and again in slotViewChangelist, so that both agree on
// which events have a changelist to show.
bool HasChangelist(const CMOXEvent& event) {
    return event.GetChangelistID() != 0 && event.GetChangelistID() != kNoChangelist;
}

}  // namespace

CMOXRepositoryHistoryPane::CMOXRepositoryHistoryPane(CMOXClientDoc* doc, QWidget* parent)
    : CMOXAbstractHistoryPane(parent, doc),
      m_columnActions(new CMOXActions(this)),
      m_columnMenu(new CMOXPopupMenu(this, doc)),
      m_listActions(new CMOXActions(this)),
      m_listMenu(new CMOXPopupMenu(this, doc)),
      m_controller(doc) {
    // Comes before InitializeCtrls, which asks the controller for this view's users and actions
    // and restores columns by checking them against the header's section count.
    m_controller.RegisterView(m_treeviewDetails);
    InitializeCtrls();
}

CMOXRepositoryHistoryPane::~CMOXRepositoryHistoryPane() {
    // The layout is read from the live header and sort header, so it is saved before the view is
    // unregistered. A virtual call in a destructor runs this class's own version, which is the one
    // wanted here.
    SaveColumnState();
    m_controller.UnregisterView(m_treeviewDetails);
}

// Extends the base setup and runs from the constructor, where the virtual call resolves to this
// class. It cuts the shared history controls down to what a repository needs: three commands, the
// filters and the column menu.
void CMOXRepositoryHistoryPane::InitializeCtrls() {
    CMOXAbstractHistoryPane::InitializeCtrls();

    m_columnActions->InitializeActionGroup(CMOXActions::HistoryHeader, this);
    m_columnMenu->CreateMenu(CMOXPopupMenu::MenuHistoryHeader, m_columnActions.get());
    QHeaderView* header = m_treeviewDetails->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_columnMenu, &QMenu::triggered, this, &CMOXRepositoryHistoryPane::slotCustomColumnActionClicked);
    connect(header, &QWidget::customContextMenuRequested, this, &CMOXRepositoryHistoryPane::slotContextMenuHeader);

    m_listActions->InitializeActionGroup(CMOXActions::History, HistoryHandlers());
    m_listMenu->CreateMenu(CMOXPopupMenu::MenuHistory, m_listActions.get());
    m_treeviewDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treeviewDetails, &QWidget::customContextMenuRequested, this,
            &CMOXRepositoryHistoryPane::slotContextMenu);

    // The list menu is built from the general history group; everything in it but these three
    // commands is hidden, separators included. The actions belong to this pane's own
    // m_listActions, so other panes' menus are unaffected.
    QAction* const kept[] = {m_listActions->actionHistoryDetails, m_listActions->actionHistoryViewChangelist,
                             m_listActions->actionHistoryFileHistory};
    for (QAction* action : m_listMenu->actions())
        if (std::find(std::begin(kept), std::end(kept), action) == std::end(kept)) action->setVisible(false);

    // Controls of the base pane that have no use for a repository as a whole. They are hidden, not
    // deleted, so base code can go on using the pointers.
    QWidget* const fileOnly[] = {
        m_labelAdditionalEvents, m_comboAdditionalEvents, m_lineThumbnails,       m_buttonThumbnails,
        m_buttonAddToCodeReview, m_buttonAttachToDefect,  m_buttonCheckOut,       m_buttonCreateLabel,
        m_buttonDiff,            m_buttonDifferenceReport, m_buttonEdit,          m_buttonGet,
        m_buttonReviewChanges,   m_buttonRollback,        m_buttonSetState,       m_buttonShowLabel,
        m_buttonTrackChanges,    m_buttonViewCodeReviews, m_buttonViewDefect,     m_buttonView,
        m_buttonSelectVersion,   m_line1,                 m_line2,                m_line3};
    for (QWidget* widget : fileOnly) widget->hide();

    // Buttons borrow icon and tooltip from their menu actions, so the two look alike. A null
    // action leaves its button as it was.
    const struct {
        QPushButton* button;
        QAction* action;
    } looks[] = {{m_buttonDetails, m_listActions->actionHistoryDetails},
                 {m_buttonViewChangelist, m_listActions->actionHistoryViewChangelist},
                 {m_buttonFileHistory, m_listActions->actionHistoryFileHistory}};
    for (const auto& look : looks) {
        if (!look.action) continue;
        look.button->setIcon(look.action->icon());
        look.button->setToolTip(look.action->toolTip());
    }
    m_labelFile->setText(QStringLiteral("Repository:"));

    PopulateFilterCombos();
    // Needed because an entry inserted above the current one pushes it down. With no types listed
    // yet, the file contents entry becomes current first and "All Actions" then goes in above it,
    // leaving index 1 current; this step brings the box back to "All Actions".
    m_comboFilterUser->setCurrentIndex(0);
    m_comboFilterAction->setCurrentIndex(0);
    m_treeviewDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // Needs the header to have its columns already: SetColumnState skips each saved column whose
    // number is not below the section count.
    RestoreColumnState();
    // Qt gives a view a new selection model on setModel, so this connection only covers the model
    // in place now. Setting another model later would need the connection made again.
    if (QItemSelectionModel* selection = m_treeviewDetails->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this] { slotUpdateButtonEnables(); });
    slotUpdateButtonEnables();
}

// For a removed item the file history button and the options that change what is fetched are taken
// away; passing false brings them back.
void CMOXRepositoryHistoryPane::SetIsHistoryOfRemovedItem(bool removed) {
    CMOXAbstractHistoryPane::SetIsHistoryOfRemovedItem(removed);
    QWidget* const widgets[] = {m_buttonFileHistory, m_checkFilterByDate, m_comboFilterByDate,
                                m_checkIncludeFileHistory, m_checkListRecursively};
    for (QWidget* widget : widgets) widget->setVisible(!removed);
}

// Points the pane at a repository and loads its history at once. Without a repository only the
// branch is taken over, nothing is fetched and the result is false. The last parameter is not
// used.
bool CMOXRepositoryHistoryPane::SetItemToHistory(const CZQString& branch, bool flag, CMOXFileListObj* repository,
                                                 CMOXFileListObj*) {
    m_bIsFile = false;
    m_strBranch = branch;
    if (repository) {
        m_flag = flag;
        m_bIsSnapshotBranch = flag;
        CZQString mainline;
        // The controller wants the mainline as well as the repository; it is derived from the
        // repository path, as slotViewChangelist does for an event's path.
        GetRootFromRepoPath(repository->m_repositoryPath, mainline);
        m_strItemPath = repository->m_repositoryPath;
        m_controller.SetHistoryItem(mainline, branch, repository);
    }
    m_editFile->setText(ToShownQString(m_strItemPath));
    m_editBranch->setText(ToShownQString(m_strBranch));
    if (repository) FetchHistory();
    return repository != nullptr;
}

CMOXEvent* CMOXRepositoryHistoryPane::GetEventDetailsForIndex(const QModelIndex& index, CZQString& fullPath,
                                                              CZQString& branch) {
    return m_controller.GetEventDetailsForIndex(index, fullPath, branch);
}

// The one path for loading. The order matters: the refresh brings in the rows and may add users
// and types to the model's seen lists, the sort then orders those rows, and the filter boxes are
// rebuilt last so that they offer the new names.
void CMOXRepositoryHistoryPane::FetchHistory() {
    m_controller.RefreshDataForView(m_treeviewDetails, true);
    const CZQString& failure = m_controller.GetLastFailureText();
    m_labelFailure->setText(ToShownQString(failure));
    // An empty failure text hides the label, so a successful fetch also clears the message of an
    // earlier failed one.
    m_labelFailure->setVisible(!failure.IsEmpty());
    Resort();
    PopulateFilterCombos();
}

// Applies the sort column and order the proxy already holds to the newly loaded rows. Does nothing
// when the tree's model is not such a proxy.
void CMOXRepositoryHistoryPane::Resort() {
    auto* proxy = qobject_cast<CVRQTreeViewSortFilterProxyModel*>(m_treeviewDetails->model());
    if (proxy) proxy->sort(proxy->GetPrimarySortCol(), proxy->GetPrimarySortOrder());
}

// Rebuilds both filter boxes while keeping the user's choices. The choices are remembered as text,
// because an entry's position can shift when new users or types join the list; both texts must be
// read before the boxes are cleared.
void CMOXRepositoryHistoryPane::PopulateFilterCombos() {
    const QString action = m_comboFilterAction->currentText();
    {
        // Clearing and refilling would otherwise send index changes for passing states and run the
        // filter slots with them. The blocks end with this scope, so the action restored below it
        // does send its change signal.
        const QSignalBlocker userBlock(m_comboFilterUser);
        const QSignalBlocker actionBlock(m_comboFilterAction);
        const QString user = m_comboFilterUser->currentText();
        m_comboFilterUser->clear();
        QStringList users;
        m_controller.GetFilterableUsersForView(m_treeviewDetails, users);
        for (const QString& name : users) m_comboFilterUser->addItem(name);
        // This entry carries no special data: slotFilterByUserChanged passes its text on as the
        // filter, just like a user's name.
        m_comboFilterUser->insertItem(0, QString::fromUtf8(g_pszAllUsers));
        // Qt::MatchFixedString compares whole texts without regard to case.
        const int userIndex = m_comboFilterUser->findText(user, Qt::MatchFixedString);
        if (userIndex >= 0) m_comboFilterUser->setCurrentIndex(userIndex);

        m_comboFilterAction->clear();
        QList<int> types;
        m_controller.GetFilterableActionsForView(m_treeviewDetails, types);
        for (int type : types) {
            QString text = QString::fromUtf8(CMOXEvent::GetFilterDescription(static_cast<MOXEventType>(type)));
            if (m_pClientDoc) m_pClientDoc->ReplaceRenamableFieldCodesInQString(text);
            m_comboFilterAction->addItem(text, type);
        }
        // Both entries go in at index 0, so the later one ends on top. With types 5 and 9 the box
        // holds the data -1, 0, 5, 9. That data, not the text, is what slotFilterByActionChanged
        // reads, and -1 is also the proxy's initial action filter.
        m_comboFilterAction->insertItem(0, FileContentsChangedText(), 0);
        m_comboFilterAction->insertItem(0, QStringLiteral("All Actions"), -1);
    }
    const int actionIndex = m_comboFilterAction->findText(action, Qt::MatchFixedString);
    if (actionIndex >= 0) m_comboFilterAction->setCurrentIndex(actionIndex);
}

// Works on the loaded rows without a fetch. The row that was selected may drop out of the filtered
// list, so the buttons are recomputed at the end; the action filter below does the same.
void CMOXRepositoryHistoryPane::slotFilterByUserChanged() {
    m_controller.SetFilterByUserForView(m_treeviewDetails, m_comboFilterUser->currentText());
    m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateButtonEnables();
}

void CMOXRepositoryHistoryPane::slotFilterByActionChanged() {
    m_controller.SetFilterByActionForView(m_treeviewDetails, m_comboFilterAction->currentData().toInt());
    m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotUpdateButtonEnables();
}

// Counts back from the current time by the range box's index, so the cases must keep the order of
// the box's entries. Index 2, for example, gives three months before now. An unticked check box or
// an index outside 0 to 4, such as -1 for no selection, gives no lower limit.
CVRDateTime CMOXRepositoryHistoryPane::SinceDate() const {
    CVRDateTime since = CVRDateTime::Now();
    if (!m_checkFilterByDate->isChecked()) {
        since.MakeInfinitelyOld();
        return since;
    }
    switch (m_comboFilterByDate->currentIndex()) {
        case 0: since.IncrementByWeeks(-1); break;
        case 1: since.IncrementByMonths(-1); break;
        case 2: since.IncrementByMonths(-3); break;
        case 3: since.IncrementByMonths(-6); break;
        case 4: since.IncrementByYears(-1); break;
        default: since.MakeInfinitelyOld(); break;
    }
    return since;
}

// Fetches in both directions: turning the filter on narrows the range, and turning it off must
// bring back the older events that were not loaded.
void CMOXRepositoryHistoryPane::slotFilterByDateToggled(bool on) {
    m_comboFilterByDate->setEnabled(on);
    m_controller.SetSinceDate(SinceDate());
    FetchHistory();
    slotUpdateButtonEnables();
}

void CMOXRepositoryHistoryPane::slotFilterByDtChanged() {
    // With the filter off the range has no effect, so a fetch would be wasted. The chosen range is
    // picked up when the box is ticked.
    if (!m_checkFilterByDate->isChecked()) return;
    m_controller.SetSinceDate(SinceDate());
    FetchHistory();
    slotUpdateButtonEnables();
}

void CMOXRepositoryHistoryPane::slotIncludeFileHistoryToggled(bool on) {
    m_controller.SetIncludeFileHistory(on);
    FetchHistory();
    slotUpdateButtonEnables();
}

void CMOXRepositoryHistoryPane::slotListRecursivelyToggled(bool on) {
    m_controller.SetListRecursively(on);
    FetchHistory();
    slotUpdateButtonEnables();
}

// Keeps each button and its menu action in the same state. Details needs only a selected row, View
// Changelist an event with a changelist, and View File History an event whose version is not "0".
void CMOXRepositoryHistoryPane::slotUpdateButtonEnables() {
    const QModelIndex index = m_treeviewDetails->GetFirstSelectedModelIndex();
    const struct {
        QPushButton* button;
        QAction* action;
    } controls[] = {{m_buttonDetails, m_listActions->actionHistoryDetails},
                    {m_buttonViewChangelist, m_listActions->actionHistoryViewChangelist},
                    {m_buttonFileHistory, m_listActions->actionHistoryFileHistory}};
    // The first argument is a position in the table above: 0 is Details, 1 View Changelist, 2 View
    // File History. Reordering the table, or adding to it, means changing the calls and the loop
    // bound below.
    const auto set = [&](int which, bool on) {
        controls[which].button->setEnabled(on);
        if (controls[which].action) controls[which].action->setEnabled(on);
    };
    if (!index.isValid()) {
        for (int which = 0; which < 3; ++which) set(which, false);
        return;
    }
    set(0, true);
    const CMOXEvent* event = m_controller.GetEventForIndex(index);
    if (!event) return;
    set(1, HasChangelist(*event));
    set(2, event->GetVersion() != "0");
}

// Blocks until the dialog is closed. Changed comments are the one thing that makes slotDetails
// load the history again.
bool CMOXRepositoryHistoryPane::RunDetailsDialog(const QModelIndex& index) {
    CMOXHistoryDetailsDlg dialog(m_pClientDoc, this, m_treeviewDetails);
    dialog.SetDetails(index);
    dialog.exec();
    return dialog.WereCommentsChanged();
}

bool CMOXRepositoryHistoryPane::RunChangelistDialog(const CZQString& mainline, uint32_t changelistId) {
    // The mainline's changelists with the event's one selected, shown only
    // when that changelist is listed.
    MOXOpeners::Ask<CMOXChangelistShower>(m_pClientDoc, this, mainline, changelistId);
    // Reports no change in every case; slotViewChangelist does not look at the result and keeps
    // the rows it has.
    return false;
}

// The event the user came from is preselected in the file's own history, so the dialog opens with
// that event picked out. Returns whether changes were made there, which makes slotFileHistory
// fetch again.
bool CMOXRepositoryHistoryPane::RunFileHistoryDialog(const CZQString& branch, bool flag, CMOXFileListObj* first,
                                                     CMOXFileListObj* second, uint32_t eventId) {
    CMOXHistoryDlg dialog(m_pClientDoc, this, true, false, false, false);
    dialog.SetItemToHistory(branch, flag, first, second);
    dialog.PreSelectEvent(eventId);
    dialog.exec();
    return dialog.WereChangesMade();
}

void CMOXRepositoryHistoryPane::slotDetails() {
    const QModelIndex index = m_treeviewDetails->GetFirstSelectedModelIndex();
    if (!m_pClientDoc || !index.isValid()) return;
    if (RunDetailsDialog(index)) FetchHistory();
}

// Checks the event again instead of relying on the button state, then derives the mainline from
// the event's own path, which RunChangelistDialog needs beside the changelist number.
void CMOXRepositoryHistoryPane::slotViewChangelist() {
    CZQString path, branch;
    const CMOXEvent* event =
        m_controller.GetEventDetailsForIndex(m_treeviewDetails->GetFirstSelectedModelIndex(), path, branch);
    if (!event || !HasChangelist(*event)) return;
    CZQString mainline;
    GetRootFromRepoPath(path, mainline);
    RunChangelistDialog(mainline, event->GetChangelistID());
}

// Asks the server for the event's file first, since the file history dialog needs file objects and
// a history row has only a repository and a file name. Any missing piece ends the slot without a
// message.
void CMOXRepositoryHistoryPane::slotFileHistory() {
    const CMOXEventContainer* container =
        m_controller.GetContainerForIndex(m_treeviewDetails->GetFirstSelectedModelIndex());
    CMOXComms* comms = m_pClientDoc ? m_pClientDoc->Comms() : nullptr;
    if (!container || !comms) return;
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFile(container->GetRepository(), m_controller.GetBranch(),
                                          container->GetFileName(), raw, nullptr, CZQString(), false, nullptr, 0);
    // Takes ownership before the status is checked, so a list that came back with a failure is
    // freed too. It is held until the slot ends, after the dialog that is given objects fetched
    // from it.
    std::unique_ptr<CMOXFileList> list(raw);
    if (status != 0 || !list) return;
    CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
    CMOXFileListObj* second = list->FetchMOXFileListObjAt(2);
    if (!first || !second) return;
    // Copied out before the dialog opens. The container belongs to a model row, and the fetch that
    // may follow can replace the rows, so it must not be used after that. 0xFFFFFFFF is passed
    // when the container has no event.
    const uint32_t eventId = container->GetEvent() ? container->GetEvent()->GetDBRecordID() : 0xFFFFFFFFu;
    if (RunFileHistoryDialog(m_controller.GetBranch(), m_flag, first, second, eventId)) FetchHistory();
}

// ---- columns ----

bool CMOXRepositoryHistoryPane::IsDetailsColumnVisible(int column) const {
    const QHeaderView* header = m_treeviewDetails->header();
    // A column number outside the header counts as not visible.
    return column >= 0 && column < header->count() && !header->isSectionHidden(column);
}

// Writes the text SetColumnState reads; the two must change together. Timestamp at 120 and User at
// 100, sorted by Timestamp descending, with widths the user set, give "v_0;0,120;1,100;Sort0,1;".
CZQString CMOXRepositoryHistoryPane::GetColumnState() {
    const QHeaderView* header = m_treeviewDetails->header();
    const CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    QString out = QStringLiteral("v_0;");
    // Widths no divider was dragged for are the pane's, not the user's.
    if (VRQt_KeepsColumnsFitted(m_treeviewDetails)) out += QLatin1String(kVRQtFittedWidthsEntry);
    // Goes by screen position but writes the logical column number, so the order of the entries
    // records how the user arranged the columns. Hidden columns are left out, and that absence is
    // what hides them on restoring.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || header->isSectionHidden(column) || header->sectionSize(column) <= 0) continue;
        out += QStringLiteral("%1,%2;").arg(column).arg(header->sectionSize(column));
    }
    const int primary = sort ? sort->m_primarySortCol : -1;
    if (primary < 0)
        out += QStringLiteral("Sort1,0;");
    else
        out += QStringLiteral("Sort%1,%2;").arg(primary).arg(int(sort->m_primarySortOrder));
    if (sort && sort->m_secondarySortCol >= 0)
        out += QStringLiteral("Sort%1,%2;").arg(sort->m_secondarySortCol).arg(int(sort->m_secondarySortOrder));
    return CZQStringFromQString(out);
}

// Used when there is no usable saved layout: the columns from Timestamp to Comments, newest events
// first, no secondary sort.
void CMOXRepositoryHistoryPane::ApplyDefaultColumns() {
    QHeaderView* header = m_treeviewDetails->header();
    for (int column = 0; column < header->count(); ++column) {
        // Sized before it is hidden: Qt remembers the size of a hidden section and gives it back
        // on showing, so a column outside the default set also starts at this width.
        header->resizeSection(column, kDefaultWidth);
        header->hideSection(column);
    }
    // Relies on the order of the Column enum: 0 to 6 are shown, 7 to 10 (Changelist to Label) stay
    // hidden. A column added between the two ends would become part of the default layout.
    for (int column = Model::kColumnTimestamp; column <= Model::kColumnComments; ++column)
        header->showSection(column);
    header->resizeSection(Model::kColumnComments, kCommentsWidth);
    if (CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader()) {
        sort->SetPrimarySortCol(Model::kColumnTimestamp);
        sort->m_primarySortOrder = Qt::DescendingOrder;
        sort->SetSecondarySortCol(-1);
    }
    // Each column shows its title, and its values once the history came.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_treeviewDetails, kVRQtWidestDefaultColumn);
}

// Applies a saved layout, or the default one when the text lacks the "v_0;" marker or has nothing
// after it. For "v_0;6,300;0,120;Sort0,1;" with widths the user set, Comments goes first at 300,
// Timestamp second at 120, the other columns are hidden and Timestamp sorts descending.
void CMOXRepositoryHistoryPane::SetColumnState(const CZQString& state) {
    // Holds back repainting while sections are moved, shown and sized one by one; turned on again
    // once the layout is complete.
    m_treeviewDetails->setUpdatesEnabled(false);
    QHeaderView* header = m_treeviewDetails->header();
    CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    const QString text = ToQString(state);
    const QString marker = QStringLiteral("v_0;");
    if (text.startsWith(marker) && text.size() > marker.size()) {
        const QString rest = text.mid(marker.size());
        // Widths the pane fitted itself are left to the fitting, which goes
        // on; the user's end it.
        const bool fitted = VRQt_MarksFittedWidths(rest);
        if (!fitted) VRQt_StopWideningWhenFilled(m_treeviewDetails);
        // Column entries all come before the first "Sort", so the text is cut there and each half
        // is parsed by its own rules.
        const int at = rest.indexOf(QStringLiteral("Sort"));
        const QString columns = at < 0 ? rest : rest.left(at);
        int position = 0;
        for (const QString& segment : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int comma = segment.indexOf(QLatin1Char(','));
            if (comma <= 0 || comma == segment.size() - 1) continue;
            bool columnOk = false, widthOk = false;
            const int column = segment.left(comma).toInt(&columnOk);
            const int width = segment.mid(comma + 1).toInt(&widthOk);
            // Malformed entries and columns the header does not have are skipped without taking up
            // a position, so the rest of the layout still applies.
            if (!columnOk || !widthOk || column < 0 || column >= header->count()) continue;
            if (header->isSectionHidden(column)) header->showSection(column);
            // With distinct columns, positions below this one are already settled. The column is
            // brought here from further right, which shifts only the columns not yet placed.
            const int visual = header->visualIndex(column);
            if (visual != position) header->moveSection(visual, position);
            // In a fitted layout the saved number is ignored: "6,412" gives Comments 300, the
            // width from which fitting starts.
            header->resizeSection(column, fitted ? (column == Model::kColumnComments ? kCommentsWidth : kDefaultWidth)
                                                 : width);
            ++position;
        }
        // The named columns now fill the first positions, so whatever lies to the right was not in
        // the text.
        for (int visual = position; visual < header->count(); ++visual)
            header->hideSection(header->logicalIndex(visual));
        if (fitted) VRQt_WidenQTreeViewColumnsWhenFilled(m_treeviewDetails, kVRQtWidestDefaultColumn);
        if (at >= 0 && sort) {
            bool first = true;
            for (const QString& entry : rest.mid(at).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!entry.startsWith(QStringLiteral("Sort"))) continue;
                const QString pair = entry.mid(4);
                const int comma = pair.indexOf(QLatin1Char(','));
                if (comma < 0) continue;
                int column = pair.left(comma).toInt();
                // Qt::DescendingOrder is written as 1; any other text reads as ascending.
                const Qt::SortOrder order =
                    pair.mid(comma + 1) == QStringLiteral("1") ? Qt::DescendingOrder : Qt::AscendingOrder;
                // The first sort entry is the primary sort and a later one the secondary. A
                // primary column of -1 falls back to Timestamp descending, while a secondary of -1
                // is ignored.
                if (first) {
                    first = false;
                    if (column == -1) {
                        sort->SetPrimarySortCol(0);
                        sort->m_primarySortOrder = Qt::DescendingOrder;
                    } else {
                        sort->SetPrimarySortCol(column);
                        sort->m_primarySortOrder = order;
                    }
                } else if (column != -1) {
                    sort->SetSecondarySortCol(column);
                    sort->m_secondarySortOrder = order;
                }
            }
        }
    } else {
        ApplyDefaultColumns();
    }
    m_treeviewDetails->setUpdatesEnabled(true);
    // Runs after either branch, once the sort header holds its columns and orders.
    m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Without a document the text is empty, which leads SetColumnState to the default layout.
void CMOXRepositoryHistoryPane::RestoreColumnState() {
    SetColumnState(m_pClientDoc ? m_pClientDoc->GetSettings().repoHistoryColumnSettings : CZQString());
}

void CMOXRepositoryHistoryPane::SaveColumnState() {
    if (m_pClientDoc) m_pClientDoc->GetSettings().repoHistoryColumnSettings = GetColumnState();
}

// Ticks each column that is now shown and stores its number in the action, where
// slotCustomColumnActionClicked finds it.
void CMOXRepositoryHistoryPane::UpdateCustomContextMenuForHeader() {
    const struct {
        QAction* action;
        int column;
    } entries[] = {{m_columnActions->actionHistoryColTimestamp, Model::kColumnTimestamp},
                   {m_columnActions->actionHistoryColUser, Model::kColumnUser},
                   {m_columnActions->actionHistoryColRepositoryPath, Model::kColumnRepositoryPath},
                   {m_columnActions->actionHistoryColFileName, Model::kColumnFileName},
                   {m_columnActions->actionHistoryColVersion, Model::kColumnVersion},
                   {m_columnActions->actionHistoryColAction, Model::kColumnAction},
                   {m_columnActions->actionHistoryColComments, Model::kColumnComments},
                   {m_columnActions->actionHistoryColChangelist, Model::kColumnChangelist},
                   {m_columnActions->actionHistoryColDestinationBranch, Model::kColumnDestinationBranch},
                   {m_columnActions->actionHistoryColSourceBranch, Model::kColumnSourceBranch},
                   {m_columnActions->actionHistoryColLabel, Model::kColumnLabel}};
    for (const auto& entry : entries) {
        if (!entry.action) continue;
        entry.action->setChecked(IsDetailsColumnVisible(entry.column));
        entry.action->setData(entry.column);
    }
    // Label has a column in the model but is not offered in this menu; the other three have no
    // column here.
    for (QAction* hidden : {m_columnActions->actionHistoryColLabel, m_columnActions->actionHistoryColBranch,
                            m_columnActions->actionHistoryColBranchVersion, m_columnActions->actionHistoryColState})
        if (hidden) hidden->setVisible(false);
}

// The ticks are refreshed on each opening, because columns can also change through a restored
// layout. Qt reports the position of a scroll area's context menu in viewport coordinates, hence
// the mapping through the viewport.
void CMOXRepositoryHistoryPane::slotContextMenuHeader(const QPoint& position) {
    UpdateCustomContextMenuForHeader();
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_columnMenu->exec(m_treeviewDetails->header()->viewport()->mapToGlobal(position));
}

void CMOXRepositoryHistoryPane::slotContextMenu(const QPoint& position) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_listMenu->exec(m_treeviewDetails->viewport()->mapToGlobal(position));
}

// Qt toggles a checkable action before sending triggered, so isChecked is already the wanted
// state: ticked means show. Actions that were given no column number are ignored.
void CMOXRepositoryHistoryPane::slotCustomColumnActionClicked(QAction* action) {
    if (!action || !action->data().isValid()) return;
    m_treeviewDetails->ShowColumnFromMenu(action->data().toInt(), action->isChecked(), kDefaultWidth, true);
}

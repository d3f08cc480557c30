/*
 * Loads the history of a file or repository into a tree and a thumbnail list, and keeps filters,
 * sorting, columns and buttons in step with it. SetItemToHistory sets the item and calls
 * GetHistoryToPane, which saves the selection, has the events model request the events, restores
 * the selection and applies the filters. Both views read through one sort/filter model and share
 * one selection model, so an index taken before a refilter may be stale after it. Child branch
 * histories are fetched as rows expand. Column layout and filter choices are kept in the
 * document's settings.
 */
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/framework/coreqt/ShownNameQt.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "comms/CMOXItemValues.h"
#include "foundation/files/CZQFile.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/CVRThumbnailItemDelegate.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"

namespace {

using Model = CMOXHistoryEventsModel;

// SetColumnState gives these two widths to a default layout and HasDefaultWidths recognises such a
// layout by them, so both places must use the same constants.
constexpr int kDefaultWidth = 100;
constexpr int kCommentsWidth = 300;
constexpr int kFilterWidth = 175;
constexpr int kMinimumWidth = 740;
// These texts are shown in the filter boxes and are also compared with the current text to detect
// "no filter". Box contents and comparisons must therefore go on using the same constants.
const char kAllUsers[] = "All Users";
const char kAllActions[] = "All Actions";

// Whether each shown column has its default width: a layout no user made.
bool HasDefaultWidths(const QHeaderView& header) {
    // Hidden columns are passed over, as their size says nothing about the layout on screen. One
    // shown column that differs by a pixel is enough to treat the widths as the user's own.
    for (int column = 0; column < header.count(); ++column) {
        if (header.isSectionHidden(column)) continue;
        const int width = column == Model::kColumnComments ? kCommentsWidth : kDefaultWidth;
        if (header.sectionSize(column) != width) return false;
    }
    return true;
}

// The pointer is borrowed from the row behind the index, and is null for an invalid index or a row
// without an event. It must not be held across a reload; SaveState clones the events it needs
// later.
const CMOXEvent* EventOf(const QModelIndex& index) {
    return static_cast<const CMOXEvent*>(index.data(kHistoryRoleEvent).value<void*>());
}

const CMOXFileHistory* ResponseOf(const QModelIndex& index) {
    return static_cast<const CMOXFileHistory*>(index.data(kHistoryRoleResponse).value<void*>());
}

// Events are the same across reloads by type, version text and time.
bool SameEvent(const CMOXEvent& a, const CMOXEvent& b) {
    return a.GetEventType() == b.GetEventType() && a.GetVersion().Compare(b.GetVersion(), false) == 0 &&
           CVRQAbstractModelItem::CompareByCVRDateTime(a.GetTimestamp(), b.GetTimestamp(), false) == 0;
}

// The lookup gives a position that counts from 1, so 0 means that the id is not among the selected
// entries.
bool IsEntrySelected(CVRQMultiFunctionComboBox* box, uint32_t id) {
    CAdvDynamicArray selected(4);
    box->GetArrayOfSelectedItems(selected, true);
    return selected.FetchIndexOf(&id) != 0;
}

// Signals are blocked so that setting the box from code does not pass for a choice by the user.
// slotAdditionalEventsChanged writes the selection to the settings, and UpdateHistoryWithFilters
// changes it merely to mirror the action filter.
void SetEntrySelected(CVRQMultiFunctionComboBox* box, uint32_t id, bool on) {
    const QSignalBlocker quiet(box);
    if (on)
        box->SetSelByData(id, true);
    else
        box->DeselectByData(id, true, true);
}

// The event is deleted while the index still leads to it, and its entry is removed afterwards.
// Positions count from 1, and later entries move down by one, so a caller's loop must not go on
// with its old index.
void DeleteEventAt(CMOXEventList& list, uint32_t index) {
    delete list.FetchMOXEventAt(index);
    list.RemoveItemsAt(1, index);
}

}  // namespace

// One table serves all panes. It is a static inside the function, so it exists from the first
// call, whatever the initialisation order of other static objects.
std::array<CMOXFileHistoryPane::Command, CMOXFileHistoryPane::kOpenerCount>& CMOXFileHistoryPane::Openers() {
    static std::array<Command, kOpenerCount> openers;
    return openers;
}
// Replaces the opener registered earlier for this kind. The kind is used as an array index without
// a check and must be below kOpenerCount.
void CMOXFileHistoryPane::SetOpener(OpenerKind kind, Command command) { Openers()[kind] = std::move(command); }
bool CMOXFileHistoryPane::HasOpener(OpenerKind kind) { return static_cast<bool>(Openers()[kind]); }

CMOXFileHistoryPane::CMOXFileHistoryPane(CMOXClientDoc* doc, QWidget* parent, bool changesAllowed,
                                         bool hideDifferencesReport, bool selectVersions, bool selectOneVersion)
    : CMOXAbstractHistoryPane(parent, doc),
      m_eventsModel(new CMOXHistoryEventsModel(doc, this)),
      m_sortFilterModel(new CMOXHistorySortFilterModel(this, m_eventsModel, m_treeviewDetails)),
      m_actions(new CMOXActions(this)),
      m_changesAllowed(changesAllowed),
      m_hideDifferencesReport(hideDifferencesReport),
      m_selectVersions(selectVersions),
      m_selectOneVersion(selectOneVersion) {
    // The action group must exist before InitializeCtrls, which builds the context menu from it
    // and copies icons and tips to the buttons.
    m_actions->InitializeActionGroup(CMOXActions::History, HistoryHandlers());
    m_sortFilterModel->setSourceModel(m_eventsModel);
    // The custom fields go into the model before InitializeCtrls, which restores the column layout
    // near its end. A stored "cf" column is looked up in the model's field list, and without that
    // list ResolveColumn fails and the column is dropped from the layout.
    if (doc && doc->ClientCache())
        m_eventsModel->slotCustomFieldDefinitionsChanged(doc->ClientCache()->GetCustomFieldDefinitions(this).get());
    InitializeCtrls();
}

CMOXFileHistoryPane::~CMOXFileHistoryPane() {
    // The layout is read from the header and the events model, so it is saved before the next line
    // takes the source model away and with it the columns.
    SaveColumnState();
    m_sortFilterModel->setSourceModel(nullptr);
    // The menu was created without a parent, so no other widget deletes it.
    delete m_contextMenu;
    m_contextMenu = nullptr;
    FreeDiffReportFile();
}

// Pairs each command button with its menu action, so that hiding commands and copying icons can
// treat both together. The pointers are borrowed, and an action may be null; the loops that use
// the list test for that.
QList<CMOXFileHistoryPane::CommandLook> CMOXFileHistoryPane::Commands() const {
    const CMOXActions& a = *m_actions;
    return {{m_buttonAddToCodeReview, a.actionHistoryAddToCodeReview},
            {m_buttonAttachToDefect, a.actionHistoryAttachToDefect},
            {m_buttonCheckOut, a.actionHistoryCheckOut},
            {m_buttonCreateLabel, a.actionHistoryCreateLabel},
            {m_buttonDetails, a.actionHistoryDetails},
            {m_buttonDiff, a.actionHistoryDifferences},
            {m_buttonDifferenceReport, a.actionHistoryDifferencesReport},
            {m_buttonEdit, a.actionHistoryEditFile},
            {m_buttonGet, a.actionHistoryGet},
            {m_buttonReviewChanges, a.actionHistoryReviewChanges},
            {m_buttonRollback, a.actionHistoryRollbackFile},
            {m_buttonSetState, a.actionHistorySetState},
            {m_buttonShowLabel, a.actionHistoryShowLabel},
            {m_buttonTrackChanges, a.actionHistoryTrackChanges},
            {m_buttonViewChangelist, a.actionHistoryViewChangelist},
            {m_buttonViewCodeReviews, a.actionHistoryViewCodeReviews},
            {m_buttonViewDefect, a.actionHistoryViewDefect},
            {m_buttonView, a.actionHistoryViewFile}};
}

void CMOXFileHistoryPane::InitializeCtrls() {
    CMOXAbstractHistoryPane::InitializeCtrls();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_checkFilterByDate, m_comboFilterByDate,
                                                           m_checkIncludeFileHistory, m_checkListRecursively,
                                                           m_buttonFileHistory})
        widget->hide();
    const CMOXActions& a = *m_actions;
    if (m_selectVersions) {
        // Choosing versions leaves Details and Differences alone.
        for (const CommandLook& look : Commands()) {
            if (look.button == m_buttonDetails || look.button == m_buttonDiff) continue;
            look.button->hide();
            if (look.action) look.action->setVisible(false);
        }
        m_line1->hide();
        m_line2->hide();
        m_line3->hide();
    } else {
        // Outside version choosing there is nothing to confirm, so the select button goes and the
        // command buttons stay.
        m_buttonSelectVersion->hide();
    }
    // The attach command names the integration of the moment, as the main
    // window's own attach command does.
    QtReplaceIntegrationFieldCode(a.actionHistoryAttachToDefect, m_pClientDoc);
    QtReplaceIntegrationFieldCode(m_buttonAttachToDefect, m_pClientDoc);
    if (g_ppixmapThumbnails) m_buttonThumbnails->setIcon(QIcon(*g_ppixmapThumbnails));
    m_buttonThumbnails->setToolTip(QStringLiteral("Toggle thumbnail view"));
    m_buttonThumbnails->setCheckable(true);

    m_treeviewDetails->header()->reset();
    // setModel also gives the view a new selection model. The sharing with the thumbnail list and
    // the selectionChanged connection further down must come after this, or they would use the old
    // one. The header menu is built afterwards too, as it reads the header's sections.
    m_treeviewDetails->setModel(m_sortFilterModel);
    BuildCustomContextMenuForHeader();
    QHeaderView* header = m_treeviewDetails->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &CMOXFileHistoryPane::slotContextMenuHeader);
    // A direct connection runs the slot inside the signal, so the child rows have been fetched by
    // the time the view goes on to expand the row. A queued one would let it expand first.
    connect(m_treeviewDetails, &CMOXTreeView::signalAboutToExpand, this,
            &CMOXFileHistoryPane::slotFetchChildItemHistoryForIndex, Qt::DirectConnection);
    connect(m_treeviewDetails, &CMOXTreeView::signalAboutToExpandRecursively, this,
            &CMOXFileHistoryPane::slotAboutToExpandRecursively, Qt::DirectConnection);
    connect(this, &CMOXFileHistoryPane::signalCustomFieldDefinitionsChanged, m_eventsModel,
            &CMOXHistoryEventsModel::slotCustomFieldDefinitionsChanged);
    // Focus goes to the tree view. A pane made hidden inside a window already
    // shown (a document window not shown until it is loaded) leaves the
    // focus where the user works: taking it would activate, and so show,
    // the window before it is ready.
    if (m_treeviewDetails->isVisible() || !window()->isVisible()) m_treeviewDetails->setFocus();

    m_listviewThumbnails->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listviewThumbnails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listviewThumbnails->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* delegate = new CVRThumbnailItemDelegate(m_listviewThumbnails, 128, 128, 1);
    m_listviewThumbnails->setModel(m_sortFilterModel);
    // Qt requires a view and its selection model to use the same model, hence setModel just
    // before. Sharing keeps the selection when the user switches between list and thumbnails, and
    // lets SelectedRows read the tree alone.
    m_listviewThumbnails->setSelectionModel(m_treeviewDetails->selectionModel());
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    const auto options = cache ? cache->GetServerOptions(this) : nullptr;
    if (options) {
        // The server's sizes hold until SetItemToHistory replaces them with those of the item's
        // mainline.
        delegate->SetMaxItemSize(options->GetThumbnailX(), options->GetThumbnailY(), 3);
        if (!options->GetEnableThumbnails()) {
            m_lineThumbnails->hide();
            m_buttonThumbnails->hide();
        }
    } else {
        delegate->SetMaxItemSize(128, 128, 3);
    }

    const CMOXFileListObj* held = m_eventsModel->GetItem();
    if (held && held->IsRepository()) {
        if (CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader()) {
            sort->SetPrimarySortCol(Model::kColumnTimestamp);
            sort->m_primarySortOrder = Qt::DescendingOrder;
        }
        HideCFAndWorkflowColumnsForRepoHistory();
    } else {
        const bool custom = m_pClientDoc && m_pClientDoc->GetSettings().showCustomFieldColumnsInHistory;
        const bool workflow = m_pClientDoc && m_pClientDoc->GetSettings().showWorkflowColumnsInHistory;
        const bool label = m_pClientDoc && m_pClientDoc->GetSettings().showLabelColumnsInHistory;
        // Entry ids in this box are 0 for workflow, 1 for custom field and 2 for label events. The
        // same numbers are used in UpdateHistoryWithFilters and slotAdditionalEventsChanged and
        // must stay in step.
        SetEntrySelected(m_comboAdditionalEvents, 1, custom);
        SetEntrySelected(m_comboAdditionalEvents, 0, workflow);
        SetEntrySelected(m_comboAdditionalEvents, 2, label);
        m_sortFilterModel->SetShowCustomFieldEvents(custom);
        m_sortFilterModel->SetShowWorkflowEvents(workflow);
        m_sortFilterModel->SetShowLabelEvents(label);
        m_sortFilterModel->InvalidateFilter();
        // Filling the boxes and restoring the stored choice are not changes by the user and must
        // not be stored or trigger a refilter, so both boxes are silent until the end of this
        // block.
        const QSignalBlocker users(m_comboFilterUser);
        const QSignalBlocker actions(m_comboFilterAction);
        // Both entries are inserted at position 0, so the second ends up on top: "All Actions"
        // with code -1, then file content changes with code 0. UpdateFilterList rebuilds the box
        // in the same order and falls back to position 0.
        m_comboFilterAction->insertItem(0, FileContentsChangedText(), 0);
        m_comboFilterAction->insertItem(0, QString::fromUtf8(kAllActions), -1);
        if (m_pClientDoc)
            RestoreFilterState(m_pClientDoc->GetSettings().defaultUserInHistory,
                               m_pClientDoc->GetSettings().defaultEventInHistory);
    }

    m_contextMenu = new CMOXPopupMenu(nullptr, m_pClientDoc);
    m_contextMenu->CreateMenu(CMOXPopupMenu::MenuHistory, m_actions.get());
    if (a.actionHistoryFileHistory) a.actionHistoryFileHistory->setVisible(false);
    // Attach To takes its icon and tip from the integration of the moment
    // (slotUpdateIssueTrackingInfo), not from its action.
    for (const CommandLook& look : Commands()) {
        // Tips are copied before SetupShortcuts runs, because that appends the shortcut to the tip
        // already there; copying later would wipe it out.
        if (!look.action || look.button == m_buttonAttachToDefect) continue;
        look.button->setIcon(look.action->icon());
        look.button->setToolTip(look.action->toolTip());
    }
    // Shortcuts are set up only for a pane without a parent widget. slotUpdateIssueTrackingInfo
    // follows since it rewrites the attach button's tip and appends the shortcut again if one has
    // been set.
    if (!parentWidget()) SetupShortcuts();
    slotUpdateIssueTrackingInfo();
    QtReplaceRenamableFieldCodesInChildren(this, m_pClientDoc);
    m_comboFilterUser->setFixedWidth(kFilterWidth);
    m_comboFilterAction->setFixedWidth(kFilterWidth);
    slotUpdateButtonEnables();
    RestoreColumnState();

    // Connected after the set-up above, so the work there does not run the slot over and over. The
    // thumbnail list shares this selection model, so one connection covers both views.
    if (QItemSelectionModel* selection = m_treeviewDetails->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMOXFileHistoryPane::slotUpdateButtonEnables);
    // Queued, so the download starts from the event loop and not inside the model call that raised
    // the signal. By then the row asked for may be gone, which slotNeedToDownloadThumbnails checks
    // first.
    connect(m_eventsModel, &CMOXHistoryEventsModel::signalNeedToDownloadThumbnails, this,
            &CMOXFileHistoryPane::slotNeedToDownloadThumbnails, Qt::QueuedConnection);
    connect(m_treeviewDetails, &QWidget::customContextMenuRequested, this,
            &CMOXFileHistoryPane::slotContextMenuDetails);
    connect(m_listviewThumbnails, &QWidget::customContextMenuRequested, this,
            &CMOXFileHistoryPane::slotContextMenuThumbnails);
    connect(m_comboFilterUser, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXFileHistoryPane::slotUpdateHistoryWithFilters);
    connect(m_comboFilterAction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXFileHistoryPane::slotUpdateHistoryWithFilters);
}

void CMOXFileHistoryPane::SetupShortcuts() {
    // Each row gives the Alt key of a button and, if ctrl is not 0, a Ctrl key that also clicks
    // it. Check Out, for example, answers to Alt+K and Ctrl+O. A row with a ctrl key must name an
    // action, as it is dereferenced without a test.
    const struct {
        QPushButton* button;
        int alt;
        int ctrl;
        QAction* action;
    } keys[] = {{m_buttonDetails, Qt::Key_T, 0, nullptr},
                {m_buttonGet, Qt::Key_G, Qt::Key_G, m_actions->actionHistoryGet},
                {m_buttonCheckOut, Qt::Key_K, Qt::Key_O, m_actions->actionHistoryCheckOut},
                {m_buttonCreateLabel, Qt::Key_L, 0, nullptr},
                {m_buttonShowLabel, Qt::Key_B, 0, nullptr},
                {m_buttonDiff, Qt::Key_D, Qt::Key_D, m_actions->actionHistoryDifferences},
                {m_buttonDifferenceReport, Qt::Key_P, 0, nullptr},
                {m_buttonView, Qt::Key_V, Qt::Key_J, m_actions->actionHistoryViewFile},
                {m_buttonEdit, Qt::Key_E, Qt::Key_E, m_actions->actionHistoryEditFile},
                {m_buttonRollback, Qt::Key_R, 0, nullptr},
                {m_buttonViewChangelist, Qt::Key_C, 0, nullptr},
                {m_buttonSetState, Qt::Key_S, 0, nullptr},
                {m_buttonAttachToDefect, Qt::Key_A, 0, nullptr},
                {m_buttonViewDefect, Qt::Key_I, 0, nullptr},
                {m_buttonTrackChanges, Qt::Key_H, 0, nullptr},
                {m_buttonReviewChanges, Qt::Key_W, 0, nullptr},
                {m_buttonAddToCodeReview, Qt::Key_O, 0, nullptr},
                {m_buttonViewCodeReviews, Qt::Key_J, 0, nullptr}};
    for (const auto& key : keys) {
        key.button->setShortcut(QKeySequence(Qt::ALT | key.alt));
        if (key.ctrl) {
            key.action->setShortcut(QKeySequence(Qt::CTRL | key.ctrl));
            auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key.ctrl), this);
            // Limits the key to moments when the focus is in this pane or one of its children, so
            // it does not act for other parts of the window.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QPushButton* button = key.button;
            connect(shortcut, &QShortcut::activated, button, [button] {
                // click() does nothing on a disabled button but would work on a hidden one.
                // Commands that were hidden, as for a repository, must not be reachable by key, so
                // visibility is tested here.
                if (button->isEnabled() && button->isVisible()) button->click();
            });
        }
        // Must follow setShortcut, because the tip text is made from the button's shortcut.
        UpdateButtonToolTipWithShortcut(key.button);
    }
}

bool CMOXFileHistoryPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // Wheel movements over a watched widget are handed to the pane itself. Returning true
        // keeps the widget from acting on them as well.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return CMOXAbstractHistoryPane::eventFilter(watched, event);
}

void CMOXFileHistoryPane::UpdateButtonToolTipWithShortcut(QPushButton* button) {
    if (!button) return;
    // Appends to whatever tip is there, giving for example "Get" followed by spaces and "Alt+G". A
    // second call without resetting the tip would add the shortcut twice, which is why
    // slotUpdateIssueTrackingInfo sets the text anew first.
    button->setToolTip(button->toolTip() + QStringLiteral("          ") +
                       button->shortcut().toString(QKeySequence::NativeText));
}

void CMOXFileHistoryPane::slotUpdateIssueTrackingInfo() {
    // The texts are set back to their templates each time. Replacing the field code consumes it,
    // so a later change of integration would find nothing to replace in the old text.
    m_buttonAttachToDefect->setToolTip(QStringLiteral("Attach to%INTG_L%..."));
    QtReplaceIntegrationFieldCode(m_buttonAttachToDefect, m_pClientDoc);
    if (!m_buttonAttachToDefect->shortcut().isEmpty()) UpdateButtonToolTipWithShortcut(m_buttonAttachToDefect);
    if (QAction* attach = m_actions->actionHistoryAttachToDefect) {
        attach->setText(QStringLiteral("&Attach to%INTG_L%..."));
        attach->setToolTip(QStringLiteral("Attach to%INTG_L%..."));
        QtReplaceIntegrationFieldCode(attach, m_pClientDoc);
    }
}

// ---- item and loading ----

bool CMOXFileHistoryPane::SetItemToHistory(const CZQString& branch, bool expandParentBranch,
                                           CMOXFileListObj* repository, CMOXFileListObj* item) {
    return SetItemToHistory(branch, expandParentBranch, repository, item, nullptr);
}

bool CMOXFileHistoryPane::SetItemToHistory(const CZQString& branch, bool expandParentBranch,
                                           const CMOXFileListObj* repository, const CMOXFileListObj* item,
                                           CMOXFileHistory* response) {
    // A null item counts as neither file nor repository. The flag is also copied to the model, and
    // expanding a parent branch makes sense for files only.
    const bool file = item && !item->IsRepository();
    m_bExpandParentBranch = file && expandParentBranch;
    m_eventsModel->m_bIsFile = file;
    m_bIsFile = file;
    if (item) {
        m_itemName = item->m_name;
        GetRootFromRepoPath(item->m_repositoryPath, m_mainline);
    }
    // The old rows go before the model gets its new item, so GetHistoryToPane finds no root item
    // and does not carry the selection of one file over to another.
    ClearItemToHistory();
    // The model is given clones, so the caller keeps its repository and item and may delete them
    // after this call.
    m_eventsModel->SetItemToModel(m_mainline, branch, repository ? repository->Clone() : nullptr,
                                  item ? item->Clone() : nullptr);
    CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
    auto* delegate = qobject_cast<CVRThumbnailItemDelegate*>(m_listviewThumbnails->itemDelegate());
    if (delegate && cache) {
        // Options of the mainline take the place of the server-wide ones used at construction.
        // Without a mainline record the earlier sizes stay.
        if (const auto options = cache->GetMainlineOptions(m_mainline, true, this)) {
            delegate->SetMaxItemSize(options->GetThumbnailX(), options->GetThumbnailY(), 3);
            if (!options->GetEnableThumbnails()) {
                m_lineThumbnails->hide();
                m_buttonThumbnails->hide();
            }
        }
    }
    m_itemVersion = item ? item->m_version.AtoI() : 0;
    m_strItemPath = CZQString();
    // A full path needs both the directory and the name. If either object is missing, the path
    // stays empty instead of keeping that of the last item.
    if (item && repository)
        GetFullFilePathnameFromDirectoryAndFilename(repository->m_repositoryPath, m_itemName, m_strItemPath);
    m_strBranch = branch;
    if (!item) {
        // This method has taken over the response, so it is deleted here when there is no item to
        // show it for. Otherwise it is passed on to the model's request.
        delete response;
        return false;
    }
    return GetHistoryToPane(true, response);
}

void CMOXFileHistoryPane::ClearItemToHistory() {
    m_editBranch->clear();
    m_editFile->clear();
    m_eventsModel->EmptyModel();
}

bool CMOXFileHistoryPane::GetHistoryToPane(bool sortAfterLoad, CMOXFileHistory* response) {
    CMOXEventList selected, expanded;
    CMOXEvent* current = nullptr;
    CMOXResult result;
    {
        // The wait cursor ends with this block, so a failure is reported further down with the
        // normal cursor.
        CVRChangeCursor wait(Qt::WaitCursor);
        // The events are cloned before the request replaces the rows they belong to. On a first
        // load there is no root item and the lists stay empty.
        if (m_eventsModel->GetRootItem()) SaveState(selected, expanded, current);
        m_editBranch->setText(ToShownQString(m_strBranch));
        result = m_eventsModel->RequestItemHistory(m_pClientDoc ? m_pClientDoc->Comms() : nullptr, response);
        const CMOXFileHistory* root = m_eventsModel->GetRootHistoryResponseData();
        if (!root || root->GetThumbnails()) {
            m_lineThumbnails->setVisible(!m_listOnly);
            m_buttonThumbnails->setVisible(!m_listOnly);
        } else {
            // A history without thumbnails also unchecks the button and returns to the details
            // page; otherwise the user could be left on a thumbnail page with no button to leave
            // it.
            m_lineThumbnails->hide();
            m_buttonThumbnails->hide();
            m_buttonThumbnails->setChecked(false);
            m_stackLists->setCurrentWidget(m_pageDetails);
        }
        const CMOXFileListObj* item = m_eventsModel->GetItem();
        if (m_eventsModel->GetRepository() && item) {
            if (item->IsRepository())
                ArrangeForRepository();
            else
                ArrangeForFile();
            m_editFile->setText(ToShownQString(m_strItemPath));
        }
        // Runs after the views are arranged and before the result is looked at. RestoreState
        // empties both lists, while the clone in current stays with this method and is deleted
        // below.
        RestoreState(selected, expanded, current);
        m_checkoutDone = false;
    }
    delete current;
    const CZQString prefix("Error getting history: ");
    TellLoadResult(prefix, result);
    if (!result.Ok()) {
        MOXShowStatusFailure(this, prefix, result);
        // The list goes; the branch and the file stay, so that the pane says
        // whose history it could not load (in an outage already boxed its
        // line is all that says why).
        m_eventsModel->EmptyModel();
        return false;
    }
    // The filter boxes are refilled from the rows just loaded, and only then is the filter taken
    // from them.
    UpdateFilterList();
    UpdateHistoryWithFilters();
    if (m_bExpandParentBranch) {
        // Looks from the top for the first event of type 3 and opens the history below it. The
        // search gives up at the first other event whose version is not "1", so the branch is
        // opened only if nothing but version 1 events stand above that row.
        for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid();
             row = m_treeviewDetails->indexBelow(row)) {
            const CMOXEvent* event = EventOf(row);
            if (!event) continue;
            if (static_cast<int>(event->GetEventType()) == 3) {
                slotFetchChildItemHistoryForIndex(row);
                // The fetch filters and sorts the rows again, so the index in row can no longer be
                // used. The event is looked up afresh from the top before it is expanded, and both
                // loops then end.
                for (QModelIndex first = m_sortFilterModel->index(0, 0); first.isValid();
                     first = m_treeviewDetails->indexBelow(first)) {
                    const CMOXEvent* e = EventOf(first);
                    if (e && static_cast<int>(e->GetEventType()) == 3) {
                        m_treeviewDetails->expand(first);
                        break;
                    }
                }
                break;
            }
            if (event->GetVersion() != "1") break;
        }
        // The expanding path sorts whatever sortAfterLoad says, since rows have been added.
        m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    } else if (sortAfterLoad) {
        m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    }
    slotUpdateButtonEnables();
    return true;
}

void CMOXFileHistoryPane::ArrangeForRepository() {
    CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    // The sort moves off the Version column before the column is hidden; otherwise the order of
    // the rows would depend on a column the user cannot see. Any other sort column is left alone.
    if (sort && sort->m_primarySortCol == Model::kColumnVersion) sort->SetPrimarySortCol(Model::kColumnTimestamp);
    m_treeviewDetails->header()->hideSection(Model::kColumnVersion);
    m_labelFile->setText(QStringLiteral("Repository:"));
    const CMOXActions& a = *m_actions;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_buttonGet, m_buttonCheckOut, m_buttonCreateLabel, m_buttonShowLabel, m_buttonDiff,
             m_buttonDifferenceReport, m_buttonView, m_buttonEdit, m_buttonRollback, m_buttonViewDefect,
             m_buttonAttachToDefect, m_buttonSetState, m_buttonTrackChanges, m_labelAdditionalEvents,
             m_comboAdditionalEvents})
        widget->hide();
    // The actions are hidden along with the buttons, so the context menu offers no file command
    // for a repository.
    for (QAction* action : {a.actionHistoryCreateLabel, a.actionHistoryShowLabel, a.actionHistoryGet,
                            a.actionHistoryCheckOut, a.actionHistoryDifferences, a.actionHistoryDifferencesReport,
                            a.actionHistoryViewFile, a.actionHistoryEditFile, a.actionHistoryRollbackFile,
                            a.actionHistoryViewDefect, a.actionHistoryAttachToDefect, a.actionHistorySetState,
                            a.actionHistoryTrackChanges})
        if (action) action->setVisible(false);
    HideAllButTheList();
}

QSize CMOXFileHistoryPane::minimumSizeHint() const {
    const QSize fields = CMOXAbstractHistoryPane::minimumSizeHint();
    // The pane asks for at least 740 pixels in width, or more if its fields need it; the height is
    // left to the base class.
    return QSize(std::max(kMinimumWidth, fields.width()), fields.height());
}

void CMOXFileHistoryPane::SetListOnly() {
    // The flag is kept because each load arranges the pane again. ArrangeForFile and
    // ArrangeForRepository call HideAllButTheList at their end, and GetHistoryToPane tests the
    // flag for the thumbnail button.
    m_listOnly = true;
    HideAllButTheList();
}

void CMOXFileHistoryPane::HideAllButTheList() {
    if (!m_listOnly) return;
    m_frameFileInfo->hide();
    // The rows' spacers go too: they kept a blank band above the list.
    for (QLayout* row : {static_cast<QLayout*>(gridLayout1), static_cast<QLayout*>(horizontalLayout_2)}) {
        for (int i = 0; row && i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            if (QWidget* widget = item->widget())
                widget->hide();
            else if (QSpacerItem* spacer = item->spacerItem())
                spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        // Qt needs this after changeSize on a spacer already in a layout; without it the layout
        // would go on using the remembered sizes.
        if (row) row->invalidate();
    }
    m_buttonSelectVersion->hide();
    m_buttonClose->hide();
    m_frameSelectClose->hide();
}

void CMOXFileHistoryPane::ArrangeForFile() {
    m_treeviewDetails->header()->showSection(Model::kColumnVersion);
    // While versions are being chosen, InitializeCtrls has hidden the commands for good. Showing
    // them below would bring them back with each load.
    if (m_selectVersions) return;
    const CMOXActions& a = *m_actions;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_buttonGet, m_buttonCheckOut, m_buttonCreateLabel,
                                                           m_buttonShowLabel, m_buttonDiff, m_buttonView,
                                                           m_buttonEdit, m_buttonRollback, m_labelAdditionalEvents,
                                                           m_comboAdditionalEvents})
        widget->show();
    // The pane can be told at construction to leave out the differences report, so its button and
    // action follow that flag and are not simply shown.
    m_buttonDifferenceReport->setVisible(!m_hideDifferencesReport);
    for (QAction* action : {a.actionHistoryCreateLabel, a.actionHistoryShowLabel, a.actionHistoryGet,
                            a.actionHistoryCheckOut, a.actionHistoryDifferences, a.actionHistoryViewFile,
                            a.actionHistoryEditFile, a.actionHistoryRollbackFile, a.actionHistoryViewDefect,
                            a.actionHistoryAttachToDefect, a.actionHistorySetState})
        if (action) action->setVisible(true);
    if (a.actionHistoryDifferencesReport) a.actionHistoryDifferencesReport->setVisible(!m_hideDifferencesReport);
    // Comes last, as the show calls above would otherwise undo the list-only arrangement.
    HideAllButTheList();
}

CMOXEvent* CMOXFileHistoryPane::GetEventDetailsForIndex(const QModelIndex& index, CZQString& fullPath,
                                                        CZQString& branch) {
    // Without a response the result is null and both output strings are left untouched. The event
    // returned still belongs to the model: the caller must not delete it, nor use it after a
    // reload.
    const CMOXFileHistory* response = index.isValid() ? ResponseOf(index) : nullptr;
    if (!response) return nullptr;
    fullPath = response->m_fullPath;
    branch = response->m_branch;
    return const_cast<CMOXEvent*>(EventOf(index));
}

// ---- state across reloads ----

void CMOXFileHistoryPane::SaveState(CMOXEventList& selected, CMOXEventList& expanded, CMOXEvent*& current) {
    QItemSelectionModel* selection = m_treeviewDetails->selectionModel();
    const QModelIndex currentIndex = selection ? selection->currentIndex() : QModelIndex();
    // indexBelow steps through the rows open in the tree, going into expanded rows and past
    // collapsed ones. An expanded or selected row below a collapsed parent is therefore not
    // recorded.
    for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid(); row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = EventOf(row);
        if (!event) continue;
        // The lists receive clones, because the originals go with the rows on reload. The caller
        // owns these clones until RestoreState deletes them.
        if (m_treeviewDetails->isExpanded(row)) expanded.AddMOXEventToList(event->Clone(), false);
        if (selection && selection->isRowSelected(row.row(), row.parent()))
            selected.AddMOXEventToList(event->Clone(), false);
        // Row and parent are compared instead of the whole index: the walk runs along column 0,
        // while the current index may lie in another column.
        if (currentIndex.isValid() && currentIndex.row() == row.row() && currentIndex.parent() == row.parent()) {
            delete current;
            current = event->Clone();
        }
    }
}

void CMOXFileHistoryPane::RestoreState(CMOXEventList& selected, CMOXEventList& expanded, CMOXEvent*& current) {
    // The first row from the top whose event is wanted.
    const auto firstRowOf = [this](const CMOXEvent& wanted) {
        // Returns an invalid index if no open row matches, for instance when the fetch has changed
        // the filter result or the event no longer exists.
        for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid(); row = m_treeviewDetails->indexBelow(row))
            if (const CMOXEvent* event = EventOf(row)) {
                if (SameEvent(*event, wanted)) return row;
            }
        return QModelIndex();
    };
    // Expansion is restored before the selection, because a selected row may lie inside a branch
    // that must first be fetched and opened. Walking downwards opens a parent before its children
    // are reached, so nested branches are restored in the same pass.
    for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid() && expanded.GetCount() > 0;
         row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = EventOf(row);
        if (!event) continue;
        for (uint32_t i = 1; i <= expanded.GetCount(); ++i) {
            const CMOXEvent* wanted = expanded.FetchMOXEventAt(i);
            if (!wanted || !SameEvent(*event, *wanted)) continue;
            // The fetch filters and sorts the rows again: the row is found
            // afresh from the top, and the walk goes on below it.
            slotFetchChildItemHistoryForIndex(row);
            const QModelIndex again = firstRowOf(*wanted);
            if (again.isValid()) m_treeviewDetails->expand(again);
            // Continuing from the fresh index makes the next indexBelow enter the children just
            // opened.
            row = again;
            // Deleted only now, since wanted points to this entry and the search above still
            // needed it. Shortening the list also lets the walk stop early once everything has
            // been opened.
            DeleteEventAt(expanded, i);
            break;
        }
        // If the row could not be found again, there is no place to go on from, and the expansion
        // pass ends.
        if (!row.isValid()) break;
    }
    // What is left belongs to events that were not met again, so the clones are freed here.
    expanded.EmptyListAndDeleteContents();
    QItemSelectionModel* selection = m_treeviewDetails->selectionModel();
    // With no earlier current row there is nothing to look for, and the walk may stop as soon as
    // the selected list is empty.
    bool currentFound = current == nullptr;
    for (QModelIndex row = m_sortFilterModel->index(0, 0);
         selection && row.isValid() && (selected.GetCount() > 0 || !currentFound);
         row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = EventOf(row);
        if (!event) continue;
        for (uint32_t i = 1; i <= selected.GetCount(); ++i) {
            const CMOXEvent* wanted = selected.FetchMOXEventAt(i);
            if (!wanted || !SameEvent(*event, *wanted)) continue;
            selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // A clone is used up by the first row it matches. Two saved events that compare equal
            // thus select two rows and not the same one twice.
            DeleteEventAt(selected, i);
            break;
        }
        if (!currentFound && SameEvent(*event, *current)) {
            // NoUpdate moves the current row without touching the selection restored so far.
            selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            currentFound = true;
        }
    }
    selected.EmptyListAndDeleteContents();
}

// ---- filters ----

void CMOXFileHistoryPane::UpdateFilterList() {
    // Text and code of both choices are taken before the boxes are cleared, as they are needed
    // below to find the same entries again.
    const QString userText = m_comboFilterUser->currentText();
    const QString actionText = m_comboFilterAction->currentText();
    // An entry without data counts as -1, the code of "All Actions".
    const int actionCode = m_comboFilterAction->currentData().isValid() ? m_comboFilterAction->currentData().toInt()
                                                                         : -1;
    bool fellBack = false;
    {
        const QSignalBlocker users(m_comboFilterUser);
        const QSignalBlocker actions(m_comboFilterAction);
        m_comboFilterUser->clear();
        m_comboFilterAction->clear();
        CMOXClientCacheManager* cache = m_pClientDoc ? m_pClientDoc->ClientCache() : nullptr;
        const auto summaries = cache ? cache->GetUserSummaryList(this, false) : nullptr;
        QStringList names = m_eventsModel->GetListOfUsersForFilter(summaries.get());
        // The chosen user stays in the list even if the rows at hand hold no event by that name.
        // Dropping the name would switch the filter to all users merely because another history
        // was loaded.
        if (!userText.isEmpty() && userText != QLatin1String(kAllUsers) && !names.contains(userText)) names << userText;
        names.sort(Qt::CaseSensitive);
        m_comboFilterUser->addItem(QString::fromUtf8(kAllUsers));
        for (const QString& name : names) m_comboFilterUser->addItem(name);

        struct Entry {
            QString text;
            int code;
        };
        QList<Entry> entries;
        const QList<int> codes = m_eventsModel->GetListOfActionsForFilter();
        for (int code : codes) {
            QString text = QString::fromUtf8(CMOXEvent::GetFilterDescription(static_cast<MOXEventType>(code)));
            if (m_pClientDoc) m_pClientDoc->ReplaceRenamableFieldCodesInQString(text);
            entries.append({text, code});
        }
        // The chosen action is kept in the same way. Codes -1 and 0 are left out here because
        // their entries are added for every history below, and keeping them would list them twice.
        if (actionCode > 0 && !actionText.isEmpty() && !codes.contains(actionCode))
            entries.prepend({actionText, actionCode});
        // Equal texts keep the order the model gave them. The two fixed entries are added
        // afterwards, so sorting does not move them from the top.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& x, const Entry& y) { return x.text < y.text; });
        m_comboFilterAction->addItem(QString::fromUtf8(kAllActions), -1);
        m_comboFilterAction->addItem(FileContentsChangedText(), 0);
        for (const Entry& entry : entries) m_comboFilterAction->addItem(entry.text, entry.code);

        const QString wantedUser = userText.isEmpty() ? QString::fromUtf8(kAllUsers) : userText;
        int at = m_comboFilterUser->findText(wantedUser, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The flag is set when the choice is missing from the box and also when it was "All Users"
        // to begin with. Either way index 0 is selected.
        if (at < 0 || wantedUser == QLatin1String(kAllUsers)) fellBack = true;
        m_comboFilterUser->setCurrentIndex(std::max(at, 0));
        const QString wantedAction = actionText.isEmpty() ? QString::fromUtf8(kAllActions) : actionText;
        at = m_comboFilterAction->findText(wantedAction, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 0 || wantedAction == QLatin1String(kAllActions)) fellBack = true;
        m_comboFilterAction->setCurrentIndex(std::max(at, 0));
    }
    // The boxes were silent while being refilled, so no slot has applied the filter; it is done by
    // hand here, after the blockers have ended.
    if (fellBack) {
        UpdateHistoryWithFilters();
        Resort();
        slotUpdateButtonEnables();
    }
    SetQtMinimumWidthToSizeHint(m_comboFilterUser, false);
    SetQtMinimumWidthToSizeHint(m_comboFilterAction, false);
}

void CMOXFileHistoryPane::UpdateHistoryWithFilters() {
    const QString actionText = m_comboFilterAction->currentText();
    const int actionCode = m_comboFilterAction->currentData().isValid() ? m_comboFilterAction->currentData().toInt()
                                                                         : -1;
    const bool all = actionText == QLatin1String(kAllActions);
    // With all actions shown, the additional events follow the stored settings and the user may
    // change them.
    if (m_pClientDoc && all) {
        for (unsigned entry = 0; entry < 3; ++entry) m_comboAdditionalEvents->SetItemDisabled(entry, false);
        SetEntrySelected(m_comboAdditionalEvents, 1, m_pClientDoc->GetSettings().showCustomFieldColumnsInHistory);
        SetEntrySelected(m_comboAdditionalEvents, 0, m_pClientDoc->GetSettings().showWorkflowColumnsInHistory);
        SetEntrySelected(m_comboAdditionalEvents, 2, m_pClientDoc->GetSettings().showLabelColumnsInHistory);
    } else {
        for (unsigned entry = 0; entry < 3; ++entry) m_comboAdditionalEvents->SetItemDisabled(entry, true);
        // With a single action chosen, the box is locked and mirrors it: code 31 selects entry 0,
        // 30 selects entry 1, 8 selects entry 2, and any other code leaves all three off. The
        // filter then lets through the kind of event asked for even if the settings hide it. The
        // settings are not written, so they return with "All Actions".
        SetEntrySelected(m_comboAdditionalEvents, 0, actionCode == 31);
        SetEntrySelected(m_comboAdditionalEvents, 1, actionCode == 30);
        SetEntrySelected(m_comboAdditionalEvents, 2, actionCode == 8);
    }
    // Refiltering goes over the rows again, so it is done only if a setting really differs.
    // Sorting is left to the callers, which follow this with Resort when they need it.
    bool changed = false;
    const bool thumbnails = m_buttonThumbnails->isChecked();
    if (m_sortFilterModel->IsShowingThumbnails() != thumbnails) {
        m_sortFilterModel->SetIsShowingThumbnails(thumbnails);
        changed = true;
    }
    if (m_sortFilterModel->GetFilterByUser() != m_comboFilterUser->currentText()) {
        m_sortFilterModel->SetFilterByUser(m_comboFilterUser->currentText());
        changed = true;
    }
    // Text and code are both compared because a renamed field can change the text of an action
    // while its code stays the same.
    if (m_sortFilterModel->GetFilterByAction() != actionText ||
        m_sortFilterModel->GetFilterByActionType() != actionCode) {
        m_sortFilterModel->SetFilterByAction(actionText, actionCode);
        changed = true;
    }
    const bool custom = IsEntrySelected(m_comboAdditionalEvents, 1);
    const bool workflow = IsEntrySelected(m_comboAdditionalEvents, 0);
    const bool label = IsEntrySelected(m_comboAdditionalEvents, 2);
    if (m_sortFilterModel->GetShowCustomFieldEvents() != custom || m_sortFilterModel->GetShowWorkflowEvents() != workflow ||
        m_sortFilterModel->GetShowLabelEvents() != label) {
        m_sortFilterModel->SetShowCustomFieldEvents(custom);
        m_sortFilterModel->SetShowWorkflowEvents(workflow);
        m_sortFilterModel->SetShowLabelEvents(label);
        changed = true;
    }
    if (changed) m_sortFilterModel->InvalidateFilter();
}

// Passes -1 for both columns, naming none of its own. SetColumnState first puts the sort columns
// into the header and then calls this to apply them.
void CMOXFileHistoryPane::Resort() { m_treeviewDetails->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder); }

void CMOXFileHistoryPane::slotUpdateHistoryWithFilters() {
    // The buttons come last, since filtering can remove selected rows and with them the commands
    // that apply.
    UpdateHistoryWithFilters();
    Resort();
    slotUpdateButtonEnables();
}

void CMOXFileHistoryPane::slotFilterByUserChanged() {
    if (m_pClientDoc) m_pClientDoc->GetSettings().defaultUserInHistory = CZQStringFromQString(m_comboFilterUser->currentText());
}

void CMOXFileHistoryPane::slotFilterByActionChanged() {
    // An entry without data would store 0, which is the code for file content changes, so it is
    // not stored at all.
    if (m_pClientDoc && m_comboFilterAction->currentData().isValid())
        m_pClientDoc->GetSettings().defaultEventInHistory = m_comboFilterAction->currentData().toInt();
}

void CMOXFileHistoryPane::slotAdditionalEventsChanged() {
    // A repository history does not offer this choice, and its state must not overwrite the
    // settings meant for files.
    if (!m_bIsFile) return;
    m_sortFilterModel->SetShowCustomFieldEvents(IsEntrySelected(m_comboAdditionalEvents, 1));
    m_sortFilterModel->SetShowWorkflowEvents(IsEntrySelected(m_comboAdditionalEvents, 0));
    m_sortFilterModel->SetShowLabelEvents(IsEntrySelected(m_comboAdditionalEvents, 2));
    Resort();
    m_sortFilterModel->InvalidateFilter();
    slotUpdateButtonEnables();
    if (!m_pClientDoc) return;
    // These are the values UpdateHistoryWithFilters reads back whenever the action filter is on
    // "All Actions".
    m_pClientDoc->GetSettings().showCustomFieldColumnsInHistory = m_sortFilterModel->GetShowCustomFieldEvents();
    m_pClientDoc->GetSettings().showWorkflowColumnsInHistory = m_sortFilterModel->GetShowWorkflowEvents();
    m_pClientDoc->GetSettings().showLabelColumnsInHistory = m_sortFilterModel->GetShowLabelEvents();
}

// ---- child branch histories ----

void CMOXFileHistoryPane::slotFetchChildItemHistoryForIndex(const QModelIndex& index) {
    if (!m_bIsFile) return;
    // Callers pass indexes of the sort/filter model as well as of the events model. The model
    // underneath is asked for its item, so the former are translated first.
    const QModelIndex source = index.model() == m_sortFilterModel ? m_sortFilterModel->mapToSource(index) : index;
    CMOXHistoryEventsModelItem* item = m_eventsModel->ItemOf(source);
    // A response already present means the children were fetched before, so opening a row again
    // asks the server for nothing. This test also keeps repeated calls from refiltering.
    if (!item || !item->hasChildren() || item->GetHistoryResponse()) return;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        m_eventsModel->ExpandChildItemHistory(source, m_pClientDoc ? m_pClientDoc->Comms() : nullptr);
    }
    // The new rows may bring users and actions not yet in the filter boxes, so these are rebuilt
    // before filtering and sorting. Indexes of the sort/filter model that a caller holds may be
    // out of date after this; callers look their row up again.
    UpdateFilterList();
    UpdateHistoryWithFilters();
    m_sortFilterModel->InvalidateFilter();
    Resort();
    slotUpdateButtonEnables();
}

void CMOXFileHistoryPane::FetchChildItemHistoryForIndexRecursively(const QModelIndex& index) {
    if (!m_bIsFile) return;
    const QModelIndex source = index.model() == m_sortFilterModel ? m_sortFilterModel->mapToSource(index) : index;
    CMOXHistoryEventsModelItem* item = m_eventsModel->ItemOf(source);
    if (!item || !item->hasChildren()) return;
    // Unlike the slot above, rows already fetched are not the end of the matter, as branches
    // further down may still be missing. There is no refilter here; slotAboutToExpandRecursively
    // does it once after the whole walk.
    if (!item->GetHistoryResponse())
        m_eventsModel->ExpandChildItemHistory(source, m_pClientDoc ? m_pClientDoc->Comms() : nullptr);
    // childCount is read after the fetch, so the new children are included. The recursion uses
    // indexes of the events model, which also reach rows that the filter hides.
    for (int row = 0; row < item->childCount(); ++row)
        FetchChildItemHistoryForIndexRecursively(m_eventsModel->index(row, 0, source));
}

void CMOXFileHistoryPane::slotAboutToExpandRecursively(const QModelIndex& index) {
    if (!m_bIsFile) return;
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        FetchChildItemHistoryForIndexRecursively(index);
    }
    // The same refresh as after a single fetch, done once for the whole subtree instead of once
    // per branch.
    UpdateFilterList();
    UpdateHistoryWithFilters();
    m_sortFilterModel->InvalidateFilter();
    Resort();
    slotUpdateButtonEnables();
}

// ---- thumbnails ----

void CMOXFileHistoryPane::slotNeedToDownloadThumbnails(const CMOXHistoryEventsModelItem* requested) {
    // The request comes queued: a reload or a clear since it was made has
    // deleted the rows it knew, and then it asks for nothing.
    CMOXHistoryEventsModelItem* asked = m_eventsModel->FindItem(requested);
    // An item that is gone, or whose thumbnail has arrived through an earlier batch, needs no
    // request.
    if (!asked || !asked->NeedsDownload()) return;
    const bool shown = m_buttonThumbnails->isChecked();
    const QRect visible = m_listviewThumbnails->viewport()->rect();
    QList<CMOXHistoryEventsModelItem*> batch;
    bool met = false;
    // Gathers a batch around the row asked for. Rows above it join only if they are on screen in
    // the thumbnail list; from that row on, each one still needing a thumbnail joins. If row 4 is
    // asked for and rows 2 to 6 are visible, the batch starts 2, 3, 4 and runs on past 6 until it
    // is full.
    for (int row = 0; row < m_sortFilterModel->rowCount() && batch.size() < CMOXHistoryEventsModel::kThumbnailBatch;
         ++row) {
        const QModelIndex index = m_sortFilterModel->index(row, 0);
        auto* item = static_cast<CMOXHistoryEventsModelItem*>(index.data(kHistoryRoleItem).value<void*>());
        if (!item || !item->NeedsDownload()) continue;
        if (item == asked) met = true;
        if (met || (shown && m_listviewThumbnails->visualRect(index).intersects(visible))) batch.append(item);
    }
    // The walk did not come across the row asked for, for example because the filter hides it or
    // it is not at the top level. It is added at the end if there is room.
    if (!met && batch.size() < CMOXHistoryEventsModel::kThumbnailBatch)
        batch.append(asked);
    m_eventsModel->FetchMoreThumbnails(batch, m_pClientDoc ? m_pClientDoc->Comms() : nullptr);
}

void CMOXFileHistoryPane::UpdateThumbnailsSetting() {
    if (m_buttonThumbnails->isChecked()) {
        // Only the page changes here. Both views share model and selection, so nothing needs to be
        // copied between them.
        m_stackLists->setCurrentWidget(m_pageThumbnails);
        m_listviewThumbnails->setFocus();
    } else {
        m_stackLists->setCurrentWidget(m_pageDetails);
    }
}

void CMOXFileHistoryPane::slotThumbnailsClicked() {
    UpdateThumbnailsSetting();
    // The filter depends on whether thumbnails are shown, so switching the page means filtering
    // and sorting again.
    UpdateHistoryWithFilters();
    Resort();
    slotUpdateButtonEnables();
}

void CMOXFileHistoryPane::FreeDiffReportFile() {
    if (!m_diffReportFile) return;
    // The file is closed before it is removed, as some systems refuse to delete an open file. The
    // pointer is reset so that a second call does nothing.
    m_diffReportFile->Close();
    m_diffReportFile->Remove();
    delete m_diffReportFile;
    m_diffReportFile = nullptr;
}

void CMOXFileHistoryPane::SetDiffReportFile(CZQFile* file) {
    // The pane takes over the file and deletes it from disk when the next one arrives or the pane
    // goes. The file given must not be the one already held, which is deleted first.
    FreeDiffReportFile();
    m_diffReportFile = file;
}

// ---- selection ----

QModelIndexList CMOXFileHistoryPane::SelectedRows() const {
    QModelIndexList rows;
    for (const QModelIndex& index : m_treeviewDetails->selectedIndexes())
        if (index.column() == 0) rows << index;
    return rows;
}

bool CMOXFileHistoryPane::PreSelectEvent(uint32_t eventId) {
    // The earlier selection goes even if the event is not found; the caller learns that from the
    // false result. Rows inside collapsed branches are not searched.
    m_treeviewDetails->clearSelection();
    for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid(); row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = EventOf(row);
        if (!event || event->GetDBRecordID() != eventId) continue;
        m_treeviewDetails->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_treeviewDetails->scrollTo(row, QAbstractItemView::PositionAtCenter);
        slotUpdateButtonEnables();
        return true;
    }
    return false;
}

bool CMOXFileHistoryPane::PreSelectForChangelistEvent(const CZQString& changelist, const CZQString& version) {
    m_treeviewDetails->clearSelection();
    for (QModelIndex row = m_sortFilterModel->index(0, 0); row.isValid(); row = m_treeviewDetails->indexBelow(row)) {
        const CMOXEvent* event = EventOf(row);
        if (!event || event->GetVersion().Compare(version, false) != 0) continue;
        // Several events can carry the same version. Without a changelist name, the one that
        // changed the file is taken; with a name, the event must belong to that changelist.
        // Version "4" with an empty name thus passes over a label put on version 4 and finds its
        // check-in.
        if (changelist.IsEmpty() ? !event->EventTypeCausesFileChange()
                                 : event->GetChangelistName().Compare(changelist, false) != 0)
            continue;
        m_treeviewDetails->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_treeviewDetails->scrollTo(row, QAbstractItemView::PositionAtCenter);
        slotUpdateButtonEnables();
        return true;
    }
    return false;
}

void CMOXFileHistoryPane::SelectInitialEvent() {
    const QHeaderView* header = m_treeviewDetails->header();
    int column = 0;
    // Columns can be moved and hidden, so the first one on screen is searched in visual order and
    // then turned into its logical number, which the model needs.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            column = logical;
            break;
        }
    }
    const QModelIndex first = m_sortFilterModel->index(0, column);
    // An empty history gives an invalid index, and then nothing is selected.
    if (first.isValid()) m_treeviewDetails->SelectItemAndEnsureVisible(first);
}

// ---- columns ----

void CMOXFileHistoryPane::BuildCustomContextMenuForHeader() {
    // The actions, the menu and its connection are made once and used again on later calls.
    // Connecting on each rebuild would run slotCustomColumnActionClicked several times for one
    // click.
    if (!m_headerActions) {
        m_headerActions.reset(new CMOXActions(this));
        m_headerActions->InitializeActionGroup(CMOXActions::HistoryHeader, this);
    }
    if (!m_headerMenu) {
        m_headerMenu = new CMOXPopupMenu(this, m_pClientDoc);
        connect(m_headerMenu, &QMenu::triggered, this, &CMOXFileHistoryPane::slotCustomColumnActionClicked);
    }
    m_headerMenu->clear();
    m_headerMenu->CreateMenu(CMOXPopupMenu::MenuHistoryHeader, m_headerActions.get());
    const CMOXCustomFieldList* fields = m_eventsModel->GetCustomFields();
    // Custom fields belong to files, so a repository's menu ends with the built-in columns.
    if (m_bIsFile && fields && fields->GetCount() > 0) {
        m_headerMenu->addSeparator();
        if (!m_customFieldsMenu) m_customFieldsMenu = new CMOXPopupMenu(this, m_pClientDoc);
        m_customFieldsMenu->clear();
        m_customFieldsMenu->setTitle(QStringLiteral("Custom Fields"));
        if (!m_deletedFieldsMenu) m_deletedFieldsMenu = new CMOXPopupMenu(this, m_pClientDoc);
        m_deletedFieldsMenu->clear();
        m_deletedFieldsMenu->setTitle(QStringLiteral("Deleted Fields"));
        const QHeaderView* header = m_treeviewDetails->header();
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            if (!field) continue;
            // Fields the server has since deleted still name their columns
            // in older history, apart from the live ones.
            CMOXPopupMenu* menu = field->IsMarkedForDeletion() ? m_deletedFieldsMenu : m_customFieldsMenu;
            QAction* action = menu->addAction(ToShownQString(field->GetName()));
            action->setCheckable(true);
            // The number after "cf" is the field's position in the list, which
            // slotCustomColumnActionClicked turns back into a column. The saved layout also writes
            // "cf", but with the field's record id; the two must not be mixed.
            action->setData(QStringLiteral("cf%1").arg(i));
            // Field positions count from 1, so the first custom field is section 13 and the second
            // is section 14. The header may not yet have a section for a new field, hence the
            // range test.
            const int section = 12 + static_cast<int>(i);
            action->setChecked(section < header->count() && !header->isSectionHidden(section));
        }
        // The submenu for deleted fields is added only if it has entries, and a separator only if
        // live fields stand above it.
        if (!m_deletedFieldsMenu->actions().isEmpty()) {
            if (!m_customFieldsMenu->actions().isEmpty()) m_customFieldsMenu->addSeparator();
            m_customFieldsMenu->addMenu(m_deletedFieldsMenu);
        }
        m_headerMenu->addMenu(m_customFieldsMenu);
    }
    UpdateCustomContextMenuForHeader();
}

void CMOXFileHistoryPane::UpdateCustomContextMenuForHeader() {
    if (!m_headerActions) return;
    QHeaderView* header = m_treeviewDetails->header();
    // A column dragged down to no width is as good as hidden. Making it so keeps the check marks
    // below in line with what the user sees.
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section) && header->sectionSize(section) == 0) header->hideSection(section);
    const CMOXActions& a = *m_headerActions;
    const struct {
        QAction* action;
        int column;
    } entries[] = {{a.actionHistoryColVersion, Model::kColumnVersion},
                   {a.actionHistoryColUser, Model::kColumnUser},
                   {a.actionHistoryColTimestamp, Model::kColumnTimestamp},
                   {a.actionHistoryColAction, Model::kColumnAction},
                   {a.actionHistoryColChangelist, Model::kColumnChangelist},
                   {a.actionHistoryColLabel, Model::kColumnLabel},
                   {a.actionHistoryColComments, Model::kColumnComments},
                   {a.actionHistoryColBranch, Model::kColumnBranch},
                   {a.actionHistoryColFileName, Model::kColumnFileName},
                   {a.actionHistoryColSourceBranch, Model::kColumnSourceBranch},
                   {a.actionHistoryColDestinationBranch, Model::kColumnDestinationBranch},
                   {a.actionHistoryColBranchVersion, Model::kColumnBranchVersion},
                   {a.actionHistoryColState, Model::kColumnState}};
    for (const auto& entry : entries) {
        if (!entry.action) continue;
        entry.action->setCheckable(true);
        entry.action->setChecked(entry.column < header->count() && !header->isSectionHidden(entry.column));
        // The column number is stored in the action, and slotCustomColumnActionClicked reads it
        // from there.
        entry.action->setData(entry.column);
    }
    const bool repository = m_eventsModel->IsRepositoryObj() || !m_bIsFile;
    if (repository) {
        for (QAction* action : {a.actionHistoryColVersion, a.actionHistoryColState, a.actionHistoryColBranchVersion})
            if (action) action->setVisible(false);
    } else {
        // For a file the Version entry is shown but cannot be clicked, so the column cannot be
        // hidden from this menu.
        if (a.actionHistoryColVersion) a.actionHistoryColVersion->setEnabled(false);
        if (a.actionHistoryColRepositoryPath) a.actionHistoryColRepositoryPath->setVisible(false);
    }
}

void CMOXFileHistoryPane::slotContextMenuHeader(const QPoint& position) {
    if (m_pClientDoc && m_pClientDoc->ClientCache() && m_pClientDoc->ClientCache()->GetCustomFieldDefinitions(this))
        BuildCustomContextMenuForHeader();
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_headerMenu->exec(m_treeviewDetails->header()->viewport()->mapToGlobal(position));
}

void CMOXFileHistoryPane::slotCustomColumnActionClicked(QAction* action) {
    if (!action) return;
    // Read before any column is shown, hidden or sorted, as those steps change the positions it
    // refers to.
    const int insertion = m_treeviewDetails->GetClosestInsertionIndex();
    const QString data = action->data().toString();
    int column = -1;
    // "cf2" gives column 14, the second custom field; a plain number is the column itself. Data
    // that is neither leaves -1, and the range test below ends the call.
    if (data.contains(QStringLiteral("cf")))
        column = data.mid(2).toInt() + 12;
    else if (action->data().isValid())
        column = action->data().toInt();
    QHeaderView* header = m_treeviewDetails->header();
    if (column < 0 || column >= header->count()) return;
    CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    // If the column clicked is the primary sort column and more than one column is shown, sorting
    // passes to the first other column on screen, with the same direction. This happens before the
    // column is hidden, so the rows are not left ordered by a column out of sight.
    if (sort && column == sort->m_primarySortCol && header->count() - header->hiddenSectionCount() > 1) {
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical != column && !header->isSectionHidden(logical)) {
                m_treeviewDetails->Sort(logical, sort->m_primarySortOrder, -1, Qt::AscendingOrder);
                break;
            }
        }
    }
    if (!action->isChecked()) {
        header->hideSection(column);
    } else {
        header->showSection(column);
        // A column that was hidden may have no useful width, so it starts from the default and is
        // then moved to the place where the menu was opened.
        header->resizeSection(column, kDefaultWidth);
        if (insertion >= 0 && insertion != header->visualIndex(column))
            header->moveSection(header->visualIndex(column), insertion);
        // A column shown in a fitted layout shows its values too.
        if (VRQt_KeepsColumnsFitted(m_treeviewDetails))
            VRQt_WidenQTreeViewColumnsWhenFilled(m_treeviewDetails, kVRQtWidestDefaultColumn);
    }
    // Showing, hiding or moving can change which section is last, and the last one is to fill the
    // rest of the header.
    header->setStretchLastSection(true);
}

void CMOXFileHistoryPane::HideCFAndWorkflowColumnsForRepoHistory() {
    QHeaderView* header = m_treeviewDetails->header();
    // Sections from kPremadeColumnCount on belong to custom fields. Besides these, state, branch
    // version and label have no meaning for a repository and are hidden by number.
    for (int section = Model::kPremadeColumnCount; section < header->count(); ++section) header->hideSection(section);
    for (int section : {Model::kColumnState, Model::kColumnBranchVersion, Model::kColumnLabel})
        header->hideSection(section);
    const CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    // Without a sort header -1 matches none of the columns tested below, so no new sort column is
    // looked for.
    const int primary = sort ? sort->m_primarySortCol : -1;
    if (primary >= Model::kPremadeColumnCount || primary == Model::kColumnLabel ||
        primary == Model::kColumnBranchVersion || primary == Model::kColumnState)
        FindNewSortColumn();
}

void CMOXFileHistoryPane::HideNonDefaultPremadeColumns() {
    QHeaderView* header = m_treeviewDetails->header();
    for (int section : {Model::kColumnLabel, Model::kColumnBranch, Model::kColumnFileName, Model::kColumnSourceBranch,
                        Model::kColumnDestinationBranch, Model::kColumnBranchVersion})
        header->hideSection(section);
    const CMOXFileListObj* held = m_eventsModel->GetItem();
    if (held && held->IsRepository()) header->hideSection(Model::kColumnState);
}

void CMOXFileHistoryPane::FindNewSortColumn() {
    QHeaderView* header = m_treeviewDetails->header();
    const CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    if (!sort || header->count() == header->hiddenSectionCount()) return;
    m_treeviewDetails->Sort(header->logicalIndex(0), sort->m_primarySortOrder, -1, Qt::AscendingOrder);
}

CZQString CMOXFileHistoryPane::GetColumnState() {
    const QHeaderView* header = m_treeviewDetails->header();
    const CMOXCustomFieldList* fields = m_eventsModel->GetCustomFields();
    // Built-in columns are written as their number. Custom fields are written as "cf" and their
    // record id, because their position in the list can change between sessions: with record 7 at
    // position 2, column 14 becomes "cf7". A column whose field is not found is left out.
    const auto name = [&](int column, QString& out) {
        if (column < Model::kPremadeColumnCount) {
            out = QString::number(column);
            return true;
        }
        const CMOXCustomField* field =
            fields ? fields->FetchCustomFieldAt(static_cast<uint32_t>(column - 12)) : nullptr;
        if (!field) return false;
        out = QStringLiteral("cf%1").arg(field->GetDBRecordID());
        return true;
    };
    QString text;
    // Writes "column,width;" for each shown column from left to right, so the order of the entries
    // is the order on screen. Columns 0 and 2, both 100 wide and sorted descending by 0, give
    // "0,100;2,100;Sort0,1;".
    for (int visual = 0; visual < m_eventsModel->columnCount() && visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        QString part;
        if (column < 0 || header->isSectionHidden(column) || header->sectionSize(column) <= 0 || !name(column, part))
            continue;
        // Widths the pane fits to the rows are not the layout's.
        const int width = VRQt_LayoutColumnWidth(m_treeviewDetails, column);
        text += part + QLatin1Char(',') + QString::number(width) + QLatin1Char(';');
    }
    // With no column to write, the empty string is returned, which SetColumnState takes as a
    // request for the default layout.
    if (text.isEmpty()) return CZQString();
    const CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    bool primary = false;
    QString part;
    if (sort && sort->m_primarySortCol >= 0 && name(sort->m_primarySortCol, part)) {
        text += QStringLiteral("Sort") + part + QLatin1Char(',') + QString::number(int(sort->m_primarySortOrder)) +
                QLatin1Char(';');
        primary = true;
    }
    if (sort && sort->m_secondarySortCol >= 0 && name(sort->m_secondarySortCol, part)) {
        text += QStringLiteral("Sort") + part + QLatin1Char(',') +
                QString::number(int(sort->m_secondarySortOrder)) + QLatin1Char(';');
        return CZQStringFromQString(text);
    }
    // If neither sort column could be named, ascending order on column 1 is written, so the text
    // still has a Sort part.
    if (!primary) text += QStringLiteral("Sort1,0;");
    return CZQStringFromQString(text);
}

int CMOXFileHistoryPane::ResolveColumn(const QString& part, bool& ok) const {
    ok = false;
    if (part.startsWith(QStringLiteral("cf"))) {
        const CMOXCustomFieldList* fields = m_eventsModel->GetCustomFields();
        // Without a field list or a number after "cf" the part cannot be resolved, and the caller
        // passes over the entry.
        if (!fields || part.size() == 2) return -1;
        bool number = false;
        const uint32_t id = part.mid(2).toUInt(&number);
        // A "cf" part with an unreadable or zero id is mapped to the first column after the
        // built-in ones and counts as resolved.
        if (!number || id == 0) {
            ok = true;
            return Model::kPremadeColumnCount;
        }
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            // The reverse of GetColumnState: record id 7 found at position 2 gives column 14. An
            // id no longer in the list ends with -1 and ok false.
            if (field && field->GetDBRecordID() == id) {
                ok = true;
                return 12 + static_cast<int>(i);
            }
        }
        return -1;
    }
    // Only the number format is checked here; the loop over the columns in SetColumnState tests
    // the range.
    return part.toInt(&ok);
}

void CMOXFileHistoryPane::SetColumnState(const CZQString& given) {
    const QString state = ToQString(given);
    // A "c" without any "cf" marks the older way of writing custom fields. The conversion calls
    // this method again with text that has either "cf" or no "c" at all, so it does not come back
    // here a second time.
    if (state.contains(QLatin1Char('c')) && !state.contains(QStringLiteral("cf"))) {
        ConvertSavedColumnSettingsFrom5to2008(given);
        return;
    }
    // Painting is held back while columns are shown, moved and hidden one by one. It must be
    // turned on again at the end, so there is no early return after this line.
    m_treeviewDetails->setUpdatesEnabled(false);
    // The widths come from the layout given, not from an earlier fitting.
    VRQt_StopWideningWhenFilled(m_treeviewDetails);
    QHeaderView* header = m_treeviewDetails->header();
    CVRQCustSortHeaderView* sort = m_treeviewDetails->GetSortHeader();
    const int count = m_eventsModel->columnCount();
    if (!state.isEmpty()) {
        // 0 stands for "no Sort part", as a layout begins with its columns and Sort can only
        // follow them.
        const int sortAt = std::max(state.indexOf(QStringLiteral("Sort")), 0);
        const QString columns = sortAt > 0 ? state.left(sortAt) : state;
        // target is the next position on screen to fill. For "0,100;2,80;1,120;" column 0 goes to
        // position 0, column 2 to position 1 and column 1 to position 2. Entries that are
        // malformed or name an unknown column do not advance it, so no gap arises.
        int target = 0;
        for (const QString& entry : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int comma = entry.indexOf(QLatin1Char(','));
            if (comma <= 0 || comma == entry.size() - 1) continue;
            bool ok = false;
            const int column = ResolveColumn(entry.left(comma), ok);
            bool widthOk = false;
            const int width = entry.mid(comma + 1).toInt(&widthOk);
            if (!ok || !widthOk || column < 0 || column >= count || column >= header->count()) continue;
            if (header->isSectionHidden(column)) header->showSection(column);
            const int visual = header->visualIndex(column);
            if (visual != target) header->moveSection(visual, target);
            header->resizeSection(column, width);
            ++target;
        }
        // Sections to the right of the last one placed were not in the layout and are hidden,
        // except Version and Action, which keep their state. Hiding does not shift visual
        // positions, so counting upwards is fine.
        for (int visual = target; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical != Model::kColumnVersion && logical != Model::kColumnAction) header->hideSection(logical);
        }
        if (sortAt > 0 && sort) {
            bool first = true;
            for (const QString& entry : state.mid(sortAt).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (!entry.startsWith(QStringLiteral("Sort"))) continue;
                const QString pair = entry.mid(4);
                const int comma = pair.indexOf(QLatin1Char(','));
                if (comma < 0) continue;
                bool ok = false;
                int column = pair.left(comma) == QStringLiteral("-1") ? -1 : ResolveColumn(pair.left(comma), ok);
                if (column != -1 && !ok) continue;
                // GetColumnState writes the direction as the Qt::SortOrder number, where 1 is
                // descending. Anything else is read as ascending.
                Qt::SortOrder order = pair.mid(comma + 1).toInt() == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
                if (first) {
                    first = false;
                    // A primary column of -1 stands for the default order, newest first: by
                    // version for a file and by timestamp for a repository, whose Version column
                    // is hidden. A secondary column of -1 is just left unset.
                    if (column == -1) {
                        column = m_bIsFile ? Model::kColumnVersion : Model::kColumnTimestamp;
                        order = Qt::DescendingOrder;
                    }
                    sort->SetPrimarySortCol(column);
                    sort->m_primarySortOrder = order;
                } else if (column != -1) {
                    sort->SetSecondarySortCol(column);
                    sort->m_secondarySortOrder = order;
                }
            }
            // The sort columns have only been noted in the header so far; this orders the rows by
            // them.
            Resort();
        }
    } else {
        // No layout was given, so the default one is built: all sections are set to the default
        // width and hidden, and five are then shown again.
        for (int section = 0; section < header->count(); ++section) {
            header->resizeSection(section, kDefaultWidth);
            header->hideSection(section);
        }
        for (int section : {Model::kColumnVersion, Model::kColumnTimestamp, Model::kColumnUser, Model::kColumnAction,
                            Model::kColumnComments}) {
            header->showSection(section);
        }
        // Display order: Version, Timestamp, User, Action, Comments.
        const int order[] = {Model::kColumnVersion, Model::kColumnTimestamp, Model::kColumnUser,
                             Model::kColumnAction, Model::kColumnComments};
        // Works from left to right, so a move only disturbs positions that are still to be filled.
        for (int position = 0; position < 5; ++position) {
            const int visual = header->visualIndex(order[position]);
            if (visual != position) header->moveSection(visual, position);
        }
        // Must agree with the width HasDefaultWidths expects for Comments, or the default layout
        // would be taken for the user's own and not widened below.
        header->resizeSection(Model::kColumnComments, kCommentsWidth);
        m_treeviewDetails->Sort(Model::kColumnTimestamp, Qt::DescendingOrder, -1, Qt::AscendingOrder);
    }
    // The default widths are the least: the columns then show their titles
    // and values. Widths of the user's own stand as they are.
    if (HasDefaultWidths(*header))
        VRQt_WidenQTreeViewColumnsWhenFilled(m_treeviewDetails, kVRQtWidestDefaultColumn);
    // Columns were shown and hidden directly, not through the menu, so its check marks are set
    // again.
    UpdateCustomContextMenuForHeader();
    m_treeviewDetails->setUpdatesEnabled(true);
}

void CMOXFileHistoryPane::ConvertSavedColumnSettingsFrom5to2008(const CZQString& given) {
    const QString state = ToQString(given);
    const CMOXCustomFieldList* fields = m_eventsModel->GetCustomFields();
    // The older text numbers custom fields from 1 among those not marked for deletion. With
    // records 7 (deleted), 9 and 12, ordinal 2 skips the first, counts 9 as 1 and 12 as 2, and
    // gives id 12. Zero, negative or too large ordinals fail, and the entry is dropped.
    const auto recordOf = [&](int ordinal, uint32_t& id) {
        if (!fields || ordinal <= 0) return false;
        int seen = 0;
        for (uint32_t i = 1; i <= fields->GetCount(); ++i) {
            const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
            if (!field || field->IsMarkedForDeletion()) continue;
            if (++seen == ordinal) {
                id = field->GetDBRecordID();
                return true;
            }
        }
        return false;
    };
    const int sortAt = state.indexOf(QStringLiteral("Sort"));
    const QString columns = sortAt > 0 ? state.left(sortAt) : (sortAt == 0 ? QString() : state);
    QString out;
    for (const QString& entry : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // An entry without "c" is a built-in column, whose number means the same in both forms, so
        // it is copied as it is.
        if (!entry.contains(QLatin1Char('c'))) {
            out += entry + QLatin1Char(';');
            continue;
        }
        const int comma = entry.indexOf(QLatin1Char(','));
        uint32_t id = 0;
        // Takes the digits between "c" and the comma: with the fields above, "c2,80;" becomes
        // "cf12,80;".
        if (comma < 0 || !recordOf(entry.mid(entry.indexOf(QLatin1Char('c')) + 1, comma - entry.indexOf(QLatin1Char('c')) - 1).toInt(), id))
            continue;
        out += QStringLiteral("cf%1,").arg(id) + entry.mid(comma + 1) + QLatin1Char(';');
    }
    if (sortAt > 0) {
        for (const QString& entry : state.mid(sortAt).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!entry.contains(QLatin1Char('c'))) {
                out += entry + QLatin1Char(';');
                continue;
            }
            const int comma = entry.indexOf(QLatin1Char(','));
            // The same conversion behind the word Sort: "Sortc2,1;" becomes "Sortcf12,1;" and
            // keeps its direction.
            const int c = entry.indexOf(QLatin1Char('c'));
            uint32_t id = 0;
            if (comma < 0 || !recordOf(entry.mid(c + 1, comma - c - 1).toInt(), id)) continue;
            out += QStringLiteral("Sortcf%1,").arg(id) + entry.mid(comma + 1) + QLatin1Char(';');
        }
    }
    // Hands the converted text to the normal path. If nothing could be converted the text is
    // empty, and the default layout results.
    SetColumnState(CZQStringFromQString(out));
}

void CMOXFileHistoryPane::SaveColumnState() {
    // Called from the destructor, while the header and its model are still connected.
    if (m_pClientDoc) m_pClientDoc->SetDefaultHistoryColumnSettings(GetColumnState());
}

void CMOXFileHistoryPane::RestoreColumnState() {
    // An empty setting, as before any layout was stored, leads to the default layout.
    if (m_pClientDoc) SetColumnState(m_pClientDoc->GetSettings().fileHistoryColumnSettings);
}

/*
 * Shows the events of one committed changelist in a tree and lets the user inspect them, roll them
 * back or export the list. SetChangelist fetches the changelist record and has the controller load
 * the preview; the tree then shows that model through the proxy the controller gave it. The
 * buttons work on the tree's selection: rollbacks go to the controller and end in AfterRollback,
 * while Differences, History and Properties first ask the server for the item under its present
 * name. Reports walk the proxy, so they follow the order on screen, and need SetVisibleColumns to
 * have run before them.
 */
#include "gui/operations/CMOXRollbackChangesDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/MOXCmdStatus.h"

namespace {

using Item = CMOXRollbackChangesPreviewModelItem;

// All texts of the dialog are looked up under this one fixed context, so a translation filed under
// another context is not found.
QString Tr(const char* text) { return QCoreApplication::translate("RollbackChanges", text); }

// The same value the controller starts with before a changelist is set. Refresh takes it as
// "nothing to show" and sends no request.
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;
// View File History.
constexpr uint32_t kCommandViewFileHistory = 33;
// Handed to Empty() at the start of each of the three reports.
constexpr unsigned kReportReserve = 10240;
const char kReportTitle[] = "Tavrin MOX Rollback Changes Report";

// Finds the preview row behind an index of the proxy or of the model itself, since the tree hands
// out proxy indexes. The index's own model decides which GetItemForIndex is asked; a proxy index
// given to the source model would name the wrong row once the list is sorted. Null comes back for
// an invalid index, a foreign model or an item of another type, so callers test the result.
const Item* RowOf(const QModelIndex& index) {
    if (index.row() < 0 || index.column() < 0 || !index.model()) return nullptr;
    const auto* proxy = qobject_cast<const CMOXRollbackChangesPreviewSortFilterProxyModel*>(index.model());
    const CVRQAbstractModelItem* item = nullptr;
    if (proxy)
        item = proxy->GetItemForIndex(index);
    else if (const auto* model = qobject_cast<const CMOXRollbackChangesPreviewModel*>(index.model()))
        item = model->GetItemForIndex(index);
    // A null item stays null through the cast, so the case where neither model matched needs no
    // test of its own.
    return dynamic_cast<const Item*>(item);
}

// Whether the event concerns a repository rather than a file.
bool IsRepositoryEvent(const CMOXChangelistEvent& event) {
    // A create-repository event is one by its type alone. Remove, rename and move events occur for
    // both files and repositories, so their own flag decides. Everything else, a check-in for
    // example, counts as a file event.
    switch (event.GetType()) {
        case kEventOptionsCreateRepository:
            return true;
        case kEventOptionsRemove: {
            const auto* e = dynamic_cast<const CMOXChangelistRemoveEvent*>(&event);
            return e && e->m_isRepository;
        }
        case kEventOptionsRename: {
            const auto* e = dynamic_cast<const CMOXChangelistRenameEvent*>(&event);
            return e && e->m_isRepository;
        }
        case kEventOptionsMove: {
            const auto* e = dynamic_cast<const CMOXChangelistMoveEvent*>(&event);
            return e && e->m_isRepository;
        }
        default:
            return false;
    }
}

}  // namespace

// The order of the last three calls matters. BuildForm creates the tree, RegisterView gives it its
// proxy model, and InitializeCtrls then connects to the tree's selection model. Connecting before
// the registration would miss the selection model that comes with the proxy.
CMOXRollbackChangesDlg::CMOXRollbackChangesDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_RollbackChanges, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_controller(doc) {
    setModal(true);
    m_requestedWidth = 640;
    m_requestedHeight = 468;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    BuildForm();
    m_controller.RegisterView(m_treeEvents);
    InitializeCtrls();
}

// The view is taken off the controller while both still exist: the controller, a member, is
// destroyed right after this body, but the tree, a child widget, not before the QWidget base class
// is.
CMOXRollbackChangesDlg::~CMOXRollbackChangesDlg() { m_controller.UnregisterView(m_treeEvents); }

// Creates the widgets and the layouts and sets the tab order, without any data or connections. It
// must run once and first, since every other method uses the pointers it fills in.
void CMOXRollbackChangesDlg::BuildForm() {
    setObjectName(QStringLiteral("RollbackChanges"));
    setWindowTitle(Tr("Rollback Changes"));
    if (g_ppixmapRollbackChanges) setWindowIcon(*g_ppixmapRollbackChanges);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Rollback changes dialog"));
    setAccessibleDescription(Tr("Use this dialog to roll back the changes of a committed changelist"));
    auto* grid = new QGridLayout(this);
    // Puts a label and an edit into one row and stores the edit in the member passed by reference.
    // The label is returned so that the caller can give it a buddy.
    auto field = [this](const char* label, QLineEdit*& edit, int row, QGridLayout* fields) {
        auto* text = new QLabel(Tr(label), this);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit = new QLineEdit(this);
        edit->setAccessibleName(Tr(label));
        fields->addWidget(text, row, 0);
        fields->addWidget(edit, row, 1);
        return text;
    };
    auto* fields = new QGridLayout();
    field("Changelist:", m_editChangelist, 0, fields)->setBuddy(m_editChangelist);
    field("Branch:", m_editBranch, 1, fields)->setBuddy(m_editBranch);
    field("User:", m_editUser, 2, fields);
    m_treeEvents = new CMOXTreeView(this, true);
    m_treeEvents->setObjectName(QStringLiteral("m_treeEvents"));
    m_treeEvents->setAccessibleName(Tr("Changelist events list"));
    auto button = [this](const char* text, QPixmap* icon, const char* name) {
        auto* b = new QPushButton(Tr(text), this);
        b->setObjectName(QString::fromUtf8(name));
        // The icons are global pointers that may be null, and Close passes null on purpose; such a
        // button shows its text alone.
        if (icon) b->setIcon(QIcon(*icon));
        // Qt makes push buttons in a dialog auto-default, so Enter would press whichever of them
        // has the focus. With that off, Enter goes to the default button, Close, and cannot start
        // a rollback by accident.
        b->setAutoDefault(false);
        SetQtMacSizeFix(b);
        return b;
    };
    m_buttonViewDetails = button("View Details", g_ppixmapHistory_Details, "m_buttonViewDetails");
    m_buttonDifferences = button("Differences", g_ppixmapDifferences, "m_buttonDifferences");
    m_buttonHistory = button("&History", g_ppixmapHistory, "m_buttonHistory");
    m_buttonProperties = button("Pr&operties", g_ppixmapProperties, "m_buttonProperties");
    m_buttonRollbackChange = button("Rollback Change", g_ppixmapRollbackChanges, "m_buttonRollbackChange");
    m_buttonMergeLocally = button("&Merge Locally", g_ppixmapMerge, "m_buttonMergeLocally");
    m_buttonRollbackFile = button("Rollback File", g_ppixmapRollback, "m_buttonRollbackFile");
    m_buttonRollbackAll = button("Rollback All", g_ppixmapRollbackChanges, "m_buttonRollbackAll");
    m_buttonSaveAs = button("&Save As...", g_ppixmapSave, "m_buttonSaveAs");
    m_buttonPrint = button("&Print...", g_ppixmapPrint, "m_buttonPrint");
    m_buttonClose = button("&Close", nullptr, "m_buttonClose");
    m_buttonClose->setDefault(true);
    auto* column = new QVBoxLayout();
    column->addWidget(new QLabel(Tr("Information:"), this));
    for (QPushButton* b : {m_buttonViewDetails, m_buttonDifferences, m_buttonHistory, m_buttonProperties})
        column->addWidget(b);
    column->addSpacing(12);
    column->addWidget(new QLabel(Tr("Resolutions:"), this));
    for (QPushButton* b : {m_buttonRollbackChange, m_buttonMergeLocally, m_buttonRollbackFile})
        column->addWidget(b);
    column->addStretch(1);
    auto* listRow = new QHBoxLayout();
    listRow->addWidget(m_treeEvents, 1);
    listRow->addLayout(column);
    auto* commentLabel = new QLabel(Tr("Comm&ents:"), this);
    m_editComment = new QTextEdit(this);
    m_editComment->setObjectName(QStringLiteral("m_editComment"));
    m_editComment->setMaximumHeight(150);
    // Tab moves on to the next widget instead of putting a tab character into the comment, which
    // keeps the tab order below usable from the keyboard.
    m_editComment->setTabChangesFocus(true);
    // Pasted text loses its formatting at once, so what the user sees matches the plain text that
    // Comment() sends.
    m_editComment->setAcceptRichText(false);
    commentLabel->setBuddy(m_editComment);
    auto* commentRow = new QHBoxLayout();
    commentRow->addWidget(m_editComment, 1);
    auto* allColumn = new QVBoxLayout();
    allColumn->addWidget(m_buttonRollbackAll);
    allColumn->addStretch(1);
    commentRow->addLayout(allColumn);
    auto* below = new QHBoxLayout();
    below->addWidget(m_buttonSaveAs);
    below->addWidget(m_buttonPrint);
    below->addStretch(1);
    below->addWidget(m_buttonClose);
    grid->addLayout(fields, 0, 0);
    grid->addLayout(listRow, 1, 0);
    grid->addWidget(commentLabel, 2, 0);
    grid->addLayout(commentRow, 3, 0);
    grid->addLayout(below, 4, 0);
    // The row with the tree and its buttons takes the extra height when the dialog grows; the
    // comment box stays within its maximum of 150.
    grid->setRowStretch(1, 1);
    // Follows the layout from top to bottom, with the comment box ahead of Rollback All. A new
    // control has to be entered here at its place, and must have been created by this point.
    QWidget* order[] = {
        m_editChangelist,       m_editBranch,         m_editUser,           m_treeEvents,
        m_buttonViewDetails,    m_buttonDifferences,  m_buttonHistory,      m_buttonProperties,
        m_buttonRollbackChange, m_buttonMergeLocally, m_buttonRollbackFile, m_editComment,
        m_buttonRollbackAll,    m_buttonSaveAs,       m_buttonPrint,        m_buttonClose};
    // Links neighbours in pairs, so the loop stops one short of the end: 16 widgets give 15 links,
    // the last one from Print to Close.
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Sets up behaviour once the tree has its model: read-only fields, selection rules, connections
// and the first state of the buttons.
void CMOXRollbackChangesDlg::InitializeCtrls() {
    const QColor window = palette().brush(QPalette::Window).color();
    for (QLineEdit* edit : {m_editChangelist, m_editBranch, m_editUser})
        SetQtWidgetReadOnly(edit, window, true);
    m_treeEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be picked, because Rollback Change and Rollback File take a whole
    // selection. The actions for a single item are switched off in slotUpdateActionEnabling
    // instead.
    m_treeEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets Qt measure one row and use its height for all, which is quicker for long changelists
    // but holds only while the rows are equally high.
    m_treeEvents->setUniformRowHeights(true);
    m_treeEvents->setRootIsDecorated(false);
    connect(m_buttonViewDetails, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotViewDetails);
    connect(m_buttonDifferences, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotDifferenes);
    connect(m_buttonHistory, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotHistory);
    connect(m_buttonProperties, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotProperties);
    connect(m_buttonRollbackChange, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotRollbackChange);
    connect(m_buttonMergeLocally, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotMergeLocally);
    connect(m_buttonRollbackFile, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotRollbackFile);
    connect(m_buttonRollbackAll, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotRollbackAll);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotPrint);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXRollbackChangesDlg::slotClose);
    // Without a model there is no selection model. The connection belongs to the present one, so
    // giving the tree another model later would need a new connection.
    if (QItemSelectionModel* selection = m_treeEvents->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                &CMOXRollbackChangesDlg::slotUpdateActionEnabling);
    // No selection change has been signalled yet, so the buttons get their first state from this
    // direct call.
    slotUpdateActionEnabling();
}

CZQString CMOXRollbackChangesDlg::GetF1HelpAlias() { return CZQString("Rollback Changes"); }

// Names the parts of the layout that are saved and restored: the size of the dialog, then the
// tree's configuration. The two lambdas of the list part belong together, since restore reads back
// as a single segment what append wrote.
void CMOXRollbackChangesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    CMOXLayoutPart list;
    list.append = [this](CZQString& text) {
        CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(m_treeEvents, text);
    };
    list.restore = [this](const std::vector<const CZQString*>& segments) {
        CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(*segments[0], m_treeEvents);
    };
    parts = {CMOXLayoutPart::Size(), list};
}

// Asked from the tree on each call rather than kept in a member. Null when the tree has no model
// or one of another type, which the callers check.
CMOXRollbackChangesPreviewSortFilterProxyModel* CMOXRollbackChangesDlg::Proxy() const {
    return qobject_cast<CMOXRollbackChangesPreviewSortFilterProxyModel*>(m_treeEvents->model());
}

// Switches the dialog to another changelist. The controller has to learn of it before Refresh,
// which loads the preview for whatever the controller holds. The record fetched here supplies the
// three fields at the top and is kept for the details and history dialogs; the preview is
// requested even if that record cannot be had.
void CMOXRollbackChangesDlg::SetChangelist(const CZQString& mainline, uint32_t changelistId) {
    m_mainline = mainline;
    m_changelistId = changelistId;
    m_controller.SetChangelist(mainline, changelistId);
    // Dropped before the request, so a failed one leaves null and not the record of the previous
    // changelist. View Details and History return early on null.
    m_changelist.reset();
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (comms) {
        CMOXChangelistList* raw = nullptr;
        const uint8_t status = comms->GetSingleChangelist(raw, mainline, false, changelistId, 0);
        // The list is owned from here on whatever the status, so it is freed on failure too.
        std::unique_ptr<CMOXChangelistList> list(raw);
        // Positions in this list count from 1, so this is the first entry.
        const CMOXChangelist* first = status == kCmdStatusOK && list ? list->FetchChangelistAt(1) : nullptr;
        // Cloned because the fetched list, and the entry with it, is gone at the end of this
        // block.
        if (first) m_changelist.reset(first->Clone());
    }
    if (m_changelist) {
        m_editChangelist->setText(ToShownQString(m_changelist->m_name));
        m_editBranch->setText(ToShownQString(m_changelist->m_branch));
        m_editUser->setText(ToShownQString(m_changelist->m_user));
        // Setting the text leaves the cursor at its end, which would scroll a long name so that
        // its beginning is hidden.
        for (QLineEdit* edit : {m_editChangelist, m_editBranch, m_editUser}) edit->setCursorPosition(0);
    }
    Refresh();
}

// Applies the proxy's filter and sorting anew after the rows have changed, using the column and
// direction the proxy already holds, so the user's chosen order survives a reload.
void CMOXRollbackChangesDlg::Resort() {
    CMOXRollbackChangesPreviewSortFilterProxyModel* proxy = Proxy();
    if (!proxy) return;
    proxy->invalidate();
    proxy->sort(proxy->GetPrimarySortCol(), proxy->GetPrimarySortOrder());
}

// Loads the preview again, or empties the model when the changelist or the mainline is not set.
// Sorting comes next, then the buttons, because both depend on the rows now in the model.
void CMOXRollbackChangesDlg::Refresh() {
    if (m_changelistId != kNoChangelist && !m_mainline.IsEmpty())
        m_controller.RefreshDataForView(m_treeEvents, true);
    else
        m_controller.GetModel().EmptyModel();
    Resort();
    slotUpdateActionEnabling();
}

// Recomputes the state of the buttons that act on events or roll them back, from the selection and
// the rows behind it. It has to run after each change of the selection or of the model. Rollback
// All looks at the model alone and may be enabled with nothing selected.
void CMOXRollbackChangesDlg::slotUpdateActionEnabling() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!Proxy() || !doc) {
        for (QPushButton* b : {m_buttonViewDetails, m_buttonDifferences, m_buttonHistory, m_buttonProperties,
                               m_buttonRollbackChange, m_buttonMergeLocally, m_buttonRollbackFile})
            b->setEnabled(false);
        m_buttonRollbackAll->setEnabled(m_controller.ModelHasItemsForRollbackAll());
        return;
    }
    const QModelIndexList selected = m_treeEvents->selectedIndexes();
    const int n = selected.size();
    CMOXClientCacheManager* cache = doc->ClientCache();
    // These flags start from the number of indexes, and the loop below can only take them away.
    // With none selected all are false; with two, change and file alone can still be true.
    bool details = n == 1, differences = n == 1, properties = n == 1;
    // History also needs the user's right to the view-history command. Without a cache that cannot
    // be asked, and the button stays off.
    bool history = n == 1 && cache && cache->CanUserDo(kCommandViewFileHistory);
    bool change = n > 0, merge = n == 1, file = n > 0;
    for (const QModelIndex& index : selected) {
        const Item* row = RowOf(index);
        // An index without a preview row has no say: the flags stay as they were.
        if (!row) continue;
        // For a single selected destroy event, differences, history and properties go off while
        // details stays on, since the details come from the changelist and not from the item on
        // the server.
        if (row->IsDestroyEvent() || row->IsNotFoundError()) differences = history = properties = false;
        if (!row->IsCheckInEvent()) differences = false;
        // One row that refuses is enough to switch the action off for the whole selection: with
        // three rows of which the second cannot be rolled back, change ends up false.
        change = change && row->CanRollbackChange();
        file = file && row->CanRollbackFile();
        merge = merge && row->CanMergeLocally();
    }
    m_buttonViewDetails->setEnabled(details);
    m_buttonDifferences->setEnabled(differences);
    m_buttonHistory->setEnabled(history);
    m_buttonProperties->setEnabled(properties);
    m_buttonRollbackChange->setEnabled(change);
    m_buttonMergeLocally->setEnabled(merge);
    m_buttonRollbackFile->setEnabled(file);
    m_buttonRollbackAll->setEnabled(m_controller.ModelHasItemsForRollbackAll());
}

// Needs both the event and the changelist record. The record may be missing although the preview
// was loaded, as the two come from separate requests.
void CMOXRollbackChangesDlg::slotViewDetails() {
    const CMOXChangelistEvent* event =
        m_controller.GetChangelistEventForIndex(m_treeEvents->GetFirstSelectedModelIndex());
    if (!event || !m_changelist) return;
    MOXOpeners::Ask<CMOXChangelistDetailsViewer>(GetClientDoc(), this, *m_changelist, event, false);
}

// Gives the first selected event together with the name and repository to look it up by. False
// means there is no event, and then name and repository are untouched. The event stays the model's
// own, so it must not be used after the preview has been reloaded.
bool CMOXRollbackChangesDlg::CurrentItemOf(const CMOXChangelistEvent*& event, CZQString& name,
                                           CZQString& repository) const {
    const QModelIndex first = m_treeEvents->GetFirstSelectedModelIndex();
    event = m_controller.GetChangelistEventForIndex(first);
    if (!event) return false;
    // The names from the time of the commit are filled in first, and the next call replaces them
    // with the present ones if the row has a record. A file renamed from a.txt to b.txt since then
    // is thus looked up as b.txt.
    name = event->m_name;
    repository = event->m_repository;
    m_controller.GetCurrentNameRepositoryForIndex(first, name, repository);
    return true;
}

// Opens the diff dialog for the version a check-in event made. Other event types return early,
// even though the button is normally disabled for them.
void CMOXRollbackChangesDlg::slotDifferenes() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CMOXChangelistEvent* event = nullptr;
    CZQString name, repository;
    if (!comms || !CurrentItemOf(event, name, repository) || event->GetType() != kEventOptionsCheckIn) return;
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFileListObj(repository, event->m_branch, name, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    if (status != kCmdStatusOK || !list || list->GetCount() == 0) return;
    // Entries count from 1 here as well, so the last one is at GetCount(). With a single entry,
    // first and last are the same object.
    const CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
    const CMOXFileListObj* last = list->FetchMOXFileListObjAt(list->GetCount());
    if (!first || !last) return;
    CZQString path, root, encoding;
    GetFullFilePathnameFromDirectoryAndFilename(repository, name, path);
    GetRootFromRepoPath(last->m_repositoryPath, root);
    // The encoding comes from the options of the mainline the file lies in, found through the root
    // of its repository path. Without a cache or options, encoding is passed on as it was
    // declared.
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        if (const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(root, true, this))
            options->GetEncodingForFileType(last->m_fileType, encoding);
    // May be null, in which case the dialog gets a default-constructed string.
    const CZQString* workDir = first->GetCheckoutWorkDir();
    CMOXAdvancedDiffDlg differences(doc, event->m_branch, path, event->m_version, false,
                                    workDir ? *workDir : CZQString(), false, last->m_fileType, encoding,
                                    this);
    differences.exec();
}

// Opens the history of the selected item with this changelist's version of it preselected. If
// changes were made there, the preview is loaded again; event is not touched after that.
void CMOXRollbackChangesDlg::slotHistory() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CMOXChangelistEvent* event = nullptr;
    CZQString name, repository;
    if (!comms || !m_changelist || !CurrentItemOf(event, name, repository)) return;
    const bool repositoryItem = IsRepositoryEvent(*event);
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFileListObj(repository, event->m_branch, name, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* first = status == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(1) : nullptr;
    // The history dialog takes the repository's entry beside the item's, so a list that does not
    // begin with a repository is of no use here.
    if (!first || !first->IsRepository()) return;
    // A repository event shows the repository itself. For a file event the item is the last entry,
    // so a list of two gives entry 2; a list with the repository alone falls back to that entry.
    const CMOXFileListObj* item = repositoryItem          ? first
                                  : list->GetCount() >= 2 ? list->FetchMOXFileListObjAt(list->GetCount())
                                                          : first;
    CMOXHistoryDlg history(doc, this, true, true, false, false);
    history.SetItemToHistory(event->m_branch, false, first, item);
    history.PreSelectForChangelistEvent(m_changelist->m_name, event->m_version);
    history.exec();
    if (history.WereChangesMade()) {
        m_changesMade = true;
        Refresh();
    }
}

// Shows the properties of the selected item, in the repository or the file dialog depending on the
// event. Both need the repository's entry at the head of the list.
void CMOXRollbackChangesDlg::slotProperties() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const CMOXChangelistEvent* event = nullptr;
    CZQString name, repository;
    if (!comms || !CurrentItemOf(event, name, repository)) return;
    const bool repositoryItem = IsRepositoryEvent(*event);
    const CZQString branch = event->m_branch;
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFileListObj(repository, branch, name, raw);
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* first = status == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(1) : nullptr;
    if (!first || !first->IsRepository()) return;
    if (repositoryItem) {
        CMOXPropertiesRepoDlg properties(doc, first, branch, this);
        // The list is lent with get() and remains owned by this method. It outlives the dialog,
        // which is destroyed at the end of this block.
        properties.SetReposToProperties(list.get(), false);
        properties.exec();
        return;
    }
    // The file dialog gets the entries after the repository's own.
    std::unique_ptr<CMOXFileListObj> repositoryEntry(first->Clone());
    // The entries are cloned because the fetched list keeps its own. A list of three gives clones
    // of entries 2 and 3; one holding just the repository leaves files empty.
    std::unique_ptr<CMOXFileList> files(new CMOXFileList());
    for (uint32_t i = 2; i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i))
            files->AddMOXFileListObjToList(entry->Clone(), false, false);
    CMOXPropertiesFileDlg properties(doc, repositoryEntry.get(), branch, this);
    // release() gives up this method's ownership of the new list, unlike the lent list in the
    // repository case. The repository entry stays owned here and, declared before the dialog,
    // outlives it.
    properties.SetFilesToProperties(files.release(), true);
    properties.exec();
}

CZQString CMOXRollbackChangesDlg::Comment() const {
    return CZQStringFromQString(m_editComment->toPlainText());
}

// Common end of the four rollback slots, run once the controller is back and the model may hold
// new rows. The controller's calls return nothing, so m_changesMade is set even if the run was
// stopped or refused.
void CMOXRollbackChangesDlg::AfterRollback() {
    Resort();
    slotUpdateActionEnabling();
    m_changesMade = true;
}

void CMOXRollbackChangesDlg::slotRollbackChange() {
    const CZQString comment = Comment();
    m_controller.RollbackChangesByIndex(this, m_treeEvents->selectedIndexes(), comment);
    AfterRollback();
}

// Takes a single index, the first selected one, where the other two selection-based rollbacks pass
// the whole list.
void CMOXRollbackChangesDlg::slotMergeLocally() {
    const CZQString comment = Comment();
    m_controller.RollbackChangeWithMergeByIndex(this, m_treeEvents->GetFirstSelectedModelIndex(), comment);
    AfterRollback();
}

void CMOXRollbackChangesDlg::slotRollbackFile() {
    const CZQString comment = Comment();
    m_controller.RollbackChangeToVersionByIndex(this, m_treeEvents->selectedIndexes(), comment);
    AfterRollback();
}

void CMOXRollbackChangesDlg::slotRollbackAll() {
    const CZQString comment = Comment();
    m_controller.RollbackAll(this, comment);
    AfterRollback();
}

// Collects the columns to export, in the order shown on screen. If the user dragged column 2 to
// the front and hid column 0, the positions map to 2, 0, 1 and the result is 2, 1. The report
// methods read m_exportColumns and do not fill it themselves, so this has to run before them.
void CMOXRollbackChangesDlg::SetVisibleColumns() {
    m_exportColumns.clear();
    QHeaderView* header = m_treeEvents->header();
    const int count = m_controller.GetModel().columnCount();
    for (int position = 0; header && position < count; ++position) {
        const int logical = header->logicalIndex(position);
        if (logical >= 0 && !header->isSectionHidden(logical)) m_exportColumns << logical;
    }
}

// Appends one piece of output per top-level row. Going through the proxy gives the rows in the
// sorted and filtered order of the tree. Nothing is cleared here, which lets the HTML report place
// the rows inside its table.
void CMOXRollbackChangesDlg::BuildOutput(CZQString& out, Format format) {
    CMOXRollbackChangesPreviewSortFilterProxyModel* proxy = Proxy();
    if (!proxy) return;
    for (int row = 0;; ++row) {
        const QModelIndex index = proxy->index(row, 0, QModelIndex());
        // The proxy returns an invalid index past its last row, which ends the loop; an empty list
        // ends it at row 0.
        if (!index.isValid()) break;
        const Item* item = RowOf(index);
        if (!item) continue;
        if (format == Format::kCSV)
            item->AppendOutputAsCSV(out, m_exportColumns);
        else if (format == Format::kText)
            item->AppendOutputAsText(out, m_exportColumns);
        else
            item->AppendOutputAsHTML(out, m_exportColumns);
    }
}

// Writes the rows alone, without a line of column headings; the text report does the same.
void CMOXRollbackChangesDlg::GetListAsCSV(CZQString& out) {
    out.Empty(kReportReserve);
    BuildOutput(out, Format::kCSV);
}

void CMOXRollbackChangesDlg::GetListAsText(CZQString& out) {
    out.Empty(kReportReserve);
    BuildOutput(out, Format::kText);
}

// Wraps the rows in a complete page with a heading row. Without a model it returns before
// clearing, so out keeps what it held.
void CMOXRollbackChangesDlg::GetListAsHTML(CZQString& out) {
    if (!m_treeEvents->model()) return;
    out.Empty(kReportReserve);
    out +=
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=UTF-8\"><title>";
    out += kReportTitle;
    out += "</title></head><body>\n<h1><center>";
    out += kReportTitle;
    out += "</center></h1>\n<table border>\n<tr>";
    // The headings run through the same column list as the cells, so each heading stands above its
    // own column.
    for (int column : m_exportColumns) {
        out += "<th>";
        out += VRHtmlText(m_controller.GetModel().headerData(column, Qt::Horizontal).toString());
        out += "</th>";
    }
    out += "</tr>\n";
    BuildOutput(out, Format::kHTML);
    out += "</table>\n</body></html>\n";
}

// Asks for a path and a format, then writes the report. Returning at once when the user backs out
// leaves the column list as it was.
void CMOXRollbackChangesDlg::slotSaveAs() {
    CZQString path;
    int format = kOutputTabDelimited;
    // The formats offered are flags joined into one mask, while format comes back as the one to
    // write; it starts as tab-delimited.
    if (!OnSaveAs(path, kOutputTabDelimited | kOutputHTML | kOutputCommaSeparated, &format)) return;
    SetVisibleColumns();
    // A file that cannot be written is told, and an old one stays as it was.
    VRSaveReportFile(this, path, format,
                     VRListReports{[this](CZQString& report) { GetListAsHTML(report); },
                                   [this](CZQString& report) { GetListAsCSV(report); },
                                   [this](CZQString& report) { GetListAsText(report); }});
}

// Prints the same HTML that Save As can write, with the columns visible at this moment.
void CMOXRollbackChangesDlg::slotPrint() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    SetVisibleColumns();
    CZQString html;
    GetListAsHTML(html);
    doc->PrintStringAsHTML(this, html);
}

// Closes with the accepted result. Rollbacks were sent when their buttons were pressed, so closing
// neither confirms nor undoes them.
void CMOXRollbackChangesDlg::slotClose() { accept(); }

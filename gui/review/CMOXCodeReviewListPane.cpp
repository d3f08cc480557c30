/*
 * Runs a pane that lists the code reviews of one mainline in a tree, with a mainline combo, a
 * filter combo, a search box, action buttons and context menus. A change of mainline or filter is
 * first written to the tree's proxy and then goes through ViewContextChanged, which asks the
 * shared list controller for data or re-filters what is loaded. Files of a review are fetched when
 * its row is about to expand. The selection is read back through the model's record roles, and
 * slotSelectionChanged derives the state of buttons, menu actions and report options from it. The
 * pane owns the filter behind the "Find results" entry, which must be swapped or dropped together
 * with the proxy's pointer to it.
 */
#include "gui/review/CMOXCodeReviewListPane.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSet>
#include <QSpacerItem>

#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRule.h"
#include "records/CMOXUserDetail.h"

namespace {

using Item = CMOXCodeReviewListModelItem_Base;

// Serves both as the name of the pane's own filter and as the text by which its combo entry is
// found again.
const char kFindResults[] = "Find results";
const char kAdvancedFind[] = "<Advanced find...>";
// Combo entries carry a raw CMOXNamedFilter pointer under this role; the advanced find entry
// carries none.
constexpr int kFilterRole = Qt::UserRole;
// The same security command the model tests in CanCurrentUserEditOthersReviews. Without it a user
// can start or delete just the reviews he is an author of.
constexpr uint32_t kRightEditOthers = 93;
constexpr uint32_t kRightDelete = 94;
constexpr int kMinimumComboWidth = 100;
constexpr int kShownColumnWidth = 100;
// The header menu covers columns 0 to 8, that is up to the ID column, which starts hidden. Columns
// 9 to 12 are hidden as well and get no menu entry.
constexpr int kColumnMenuColumns = 9;
// The rule fields a file pane's own filter sends: the file and its version.
constexpr uint32_t kFieldFileID = 14;
constexpr uint32_t kFieldFileVersion = 10;

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewListPane", text); }

// Null means either an index outside the combo or an entry without a filter. slotFilterChanged
// relies on this to recognise the advanced find entry, so a filter entry must never be added
// without its pointer.
CMOXNamedFilter* FilterOfEntry(const CMOXComboBox* combo, int index) {
    if (index < 0 || index >= combo->count()) return nullptr;
    return static_cast<CMOXNamedFilter*>(combo->itemData(index, kFilterRole).value<void*>());
}

// QRect::right() is left + width - 1, hence the 1 added: a widget at left 10 and 100 wide has
// right 109, giving 109 - 10 + 1 = 100.
int Width(const QWidget* widget) { return widget->geometry().right() - widget->geometry().left() + 1; }

}  // namespace

// The general pane. InitializeCtrls picks the start filter before the combo's signal is connected,
// so nothing has been loaded yet; the explicit slotFilterChanged call does the first load.
CMOXCodeReviewListPane::CMOXCodeReviewListPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                               uint32_t filterID)
    : QWidget(parent), m_doc(doc) {
    setupUi(this);
    InitializeCtrls(mainline, filterID);
    slotFilterChanged(m_comboFilter->currentIndex());
}

// The pane for the reviews of one file. The four file members are what IsViewCodeReviewsForFile
// later compares to find out whether this pane already shows a requested file and version.
CMOXCodeReviewListPane::CMOXCodeReviewListPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                               const CZQString& branch, const CMOXFileListObj& file,
                                               const CZQString& version)
    : QWidget(parent),
      m_doc(doc),
      m_fileMainline(mainline),
      m_fileBranch(branch),
      m_fileID(file.m_recordID),
      m_fileVersion(version) {
    setupUi(this);
    InitializeCtrls(mainline, kNoID);
    m_frameFilters->hide();
    // The filter frame is hidden and this pane keeps its one filter, so index changes of the combo
    // must not reach the slot. InstallFileFilter calls the slot directly instead.
    disconnect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &CMOXCodeReviewListPane::slotFilterChanged);
    InstallFileFilter(file, version);
}

CMOXCodeReviewListPane::~CMOXCodeReviewListPane() {
    // The controller must let go of the tree while the tree still exists; child widgets are
    // destroyed later, in the QWidget destructor, so the tree and the combo can still be used
    // here.
    if (m_doc && m_doc->ClientCache())
        m_doc->ClientCache()->Part<CMOXCodeReviewListController>().UnregisterView(m_treeviewCodeReviews);
    // Just the "Find results" filter belongs to the pane. The other entries point into the filter
    // list obtained from the cache manager and must not be deleted here.
    const int results = FindResultsEntry();
    if (results >= 0) delete FilterOfEntry(m_comboFilter, results);
}

// Gives null while the tree has no model or one of another type, for instance when there is no
// cache manager to register the view with. Callers therefore test the result before use.
CMOXCodeReviewListSortFilterProxyModel* CMOXCodeReviewListPane::GetProxy() const {
    return qobject_cast<CMOXCodeReviewListSortFilterProxyModel*>(m_treeviewCodeReviews->model());
}

// ---------------------------------------------------------------- set-up

void CMOXCodeReviewListPane::InitializeCtrls(const CZQString& mainline, uint32_t filterID) {
    // The order matters here: the mainline is selected first, then the filters are filled and the
    // tree is registered, then the proxy gets the mainline name, and the signals are connected
    // last so that none of these steps triggers a load.
    setMinimumSize(650, 350);
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (cache)
        m_branchController = new CMOXCommonBranchRepoFileViewController(
            &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_comboMainline, this);
    m_comboMainline->SetDisplayCurrentAsSelected(true);
    m_comboMainline->SetShowMainlinesOnly();
    // An empty or unknown mainline falls back to the combo's default selection, so the pane may
    // open on another mainline than the one asked for.
    if (mainline.IsEmpty() || !m_comboMainline->SetSelectedBranch(mainline, mainline, true, false))
        if (m_comboMainline->GetTree()) m_comboMainline->GetTree()->SetDefaultSelection();

    if (cache) {
        // The entries added below hold raw pointers to this list's filters, so they can be used
        // just as long as the list keeps them.
        m_builtInFilters = cache->GetCodeReviewFilterList();
        int select = 0;
        // The list counts from 1 while the combo counts from 0, and null entries are skipped. The
        // index to select is therefore taken from the combo's own count: if the match is the third
        // entry added, count() is 3 and select becomes 2.
        for (uint32_t i = 1; m_builtInFilters && i <= m_builtInFilters->GetCount(); ++i) {
            CMOXNamedFilter* filter = m_builtInFilters->FetchMOXNamedFilterAt(i);
            if (!filter) continue;
            m_comboFilter->addItem(ToShownQString(filter->m_name), QVariant::fromValue<void*>(filter));
            const uint32_t id = filter->GetDBRecordID();
            if (id != kNoID && id != 0 && id == filterID) select = m_comboFilter->count() - 1;
        }
        // Added last and without a filter pointer. StoreFindResults counts on it being last when
        // it inserts its entry in front of it.
        m_comboFilter->addItem(Tr(kAdvancedFind));
        m_comboFilter->setCurrentIndex(select);
        cache->Part<CMOXCodeReviewListController>().RegisterView(m_treeviewCodeReviews);
    }
    // Must follow RegisterView: none of these methods sets a model on the tree, so the tree's
    // proxy is looked up after the controller has been given the view.
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy()) proxy->m_mainlineName = GetMainlineName();
    InitializeTree();
    InitializeMenus();

    const struct {
        QPushButton* button;
        QPixmap* icon;
    } icons[] = {{m_buttonCreateReview, g_ppixmapCodeReviewCreate}, {m_buttonAddFiles, g_ppixmapAddToCodeReview},
                 {m_buttonOpenReview, g_ppixmapCodeReviewOpen},     {m_buttonStartReview, g_ppixmapCodeReviewStart},
                 {m_buttonDelete, g_ppixmapDelete},                 {m_buttonReportOn, g_ppixmapReports}};
    for (const auto& entry : icons)
        if (entry.icon) entry.button->setIcon(*entry.icon);
    SwapQtOkCancelButtonsOnMac(m_buttonSelect, m_buttonCancel);
    for (QPushButton* button : {m_buttonCreateReview, m_buttonAddFiles, m_buttonOpenReview, m_buttonStartReview,
                                m_buttonDelete, m_buttonSelect, m_buttonCancel, m_buttonReportOn})
        SetQtMacSizeFix(button);
    m_editFind->setPlaceholderText(Tr("Search"));
    m_editFind->slotResetSearchText();
    ConnectControls();
}

void CMOXCodeReviewListPane::InitializeTree() {
    CMOXTreeView* tree = m_treeviewCodeReviews;
    tree->setUniformRowHeights(true);
    // Rows are made at least one pixel higher than the multiple-comment icon so that it fits; with
    // uniform row heights this applies to the whole tree.
    if (auto* delegate = qobject_cast<CMOXTreeViewItemDelegate*>(tree->itemDelegate()))
        if (g_ppixmapCommentMultiple && !g_ppixmapCommentMultiple->isNull())
            delegate->m_minimumRowHeight = g_ppixmapCommentMultiple->height() + 1;
    tree->m_allowSecondarySort = true;
    tree->m_swallowExpandAllKey = true;
    // Hides columns 8 to 12 and leaves 0 to 7 shown. A user can bring back the ID column from the
    // header menu, and restored column settings are applied after this.
    for (int column = kCodeReviewColID; column < kCodeReviewColumnCount; ++column) tree->setColumnHidden(column, true);
    // The status is the secondary key: it decides the order between rows whose first column
    // compares equal.
    tree->Sort(kCodeReviewColReviewFile, Qt::AscendingOrder, kCodeReviewColStatus, Qt::AscendingOrder);
    VRQt_ResizeQTreeViewColumnsToContents(tree, -1);
    // Each column shows its values too once the reviews came.
    VRQt_WidenQTreeViewColumnsWhenFilled(tree, kVRQtWidestDefaultColumn);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
}

void CMOXCodeReviewListPane::InitializeMenus() {
    // The action sets must exist before CreateMenu, which is given a pointer to them, and they
    // stay in members because the menus and the Hide...Option methods use them for the life of the
    // pane.
    m_headerActions = std::make_unique<CMOXActions>(this);
    m_headerActions->InitializeActionGroup(CMOXActions::CodeReviewListHeader, this);
    m_columnMenu = new CMOXPopupMenu(this, m_doc);
    m_columnMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewListHeader, m_headerActions.get());
    m_treeviewCodeReviews->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listActions = std::make_unique<CMOXActions>(this);
    m_listActions->InitializeActionGroup(CMOXActions::CodeReviewList, {
        MOX_HANDLER(actionCRCreateCodeReview, slotCreateCodeReview),
        MOX_HANDLER(actionCROpenCodeReview, slotOpenCodeReview),
        MOX_HANDLER(actionCRStartCodeReview, slotStartCodeReview),
        MOX_HANDLER(actionCRDelete, slotDelete),
        MOX_HANDLER(actionCRAddFiles, slotAddFiles),
    });
    m_listMenu = new CMOXPopupMenu(this, m_doc);
    m_listMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewList, m_listActions.get());
    m_treeviewCodeReviews->setContextMenuPolicy(Qt::CustomContextMenu);
    // With this policy Qt leaves context menu handling to the parent widget, so a right click
    // beside the tree does not open one of the pane's menus. The tree and its header use the
    // custom policy and emit a request signal instead.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CMOXCodeReviewListPane::ConnectControls() {
    CMOXTreeView* tree = m_treeviewCodeReviews;
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy())
        connect(proxy, &CVRQAbstractSortFilterProxyModel::signalDroppedData, this,
                &CMOXCodeReviewListPane::slotDroppedData);
    connect(m_columnMenu, &QMenu::triggered, this, &CMOXCodeReviewListPane::slotCustomColumnActionClicked);
    connect(tree->header(), &QWidget::customContextMenuRequested, this,
            &CMOXCodeReviewListPane::slotContextMenuHeader);
    connect(tree, &QWidget::customContextMenuRequested, this, &CMOXCodeReviewListPane::slotContextMenuView);
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXCodeReviewListPane::slotSearchTextEntered, Qt::DirectConnection);
    if (m_branchController)
        connect(m_branchController, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                &CMOXCodeReviewListPane::slotMainlineChanged);
    connect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewListPane::slotFilterChanged);
    // A view has a selection model just when it has a model. Qt creates a new selection model when
    // another model is set, so these connections would have to be made again if the tree's model
    // were ever replaced after this point.
    if (tree->selectionModel()) {
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXCodeReviewListPane::slotSelectionChanged);
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXCodeReviewListPane::signalGainedFocus);
    }
    // Connected before the row opens, which gives slotAboutToExpandCodeReview the chance to fetch
    // the files of a review that has none loaded.
    connect(tree, &CMOXTreeView::signalAboutToExpand, this, &CMOXCodeReviewListPane::slotAboutToExpandCodeReview);
    connect(tree, &QAbstractItemView::activated, this, &CMOXCodeReviewListPane::slotItemDoubleClicked);
    connect(tree, &CMOXTreeView::signalGainedFocus, this, &CMOXCodeReviewListPane::signalGainedFocus);
    connect(tree, &CMOXTreeView::signalLostFocus, this, &CMOXCodeReviewListPane::signalLostFocus);
    connect(m_buttonCreateReview, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotCreateCodeReview);
    connect(m_buttonOpenReview, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotOpenCodeReview);
    connect(m_buttonStartReview, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotStartCodeReview);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotDelete);
    connect(m_buttonAddFiles, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotAddFiles);
    connect(m_buttonReportOn, &QPushButton::clicked, this, &CMOXCodeReviewListPane::slotReportOn);
    connect(m_buttonSelect, &QPushButton::clicked, this, &CMOXCodeReviewListPane::signalSelect);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXCodeReviewListPane::signalCancel);
}

// The file pane's own filter: the reviews holding the file, of the version
// when one is given; its results go into the view's own list.
void CMOXCodeReviewListPane::InstallFileFilter(const CMOXFileListObj& file, const CZQString& version) {
    auto* filter = new CMOXNamedFilter();
    filter->m_name = kFindResults;
    // Record id 0 marks a filter whose results live in the view's own list; ViewContextChanged
    // tests for exactly this value. A filter from the advanced find gets kNoID instead and so does
    // not count as an own list.
    filter->SetDBRecordID(0);
    auto* fileRule = new CMOXRecordIDListRule(kFieldFileID);
    fileRule->m_category = CMOXRule::kCategoryItem;
    fileRule->m_ids.AddUInt32(file.m_recordID);
    filter->Rules().AddRule(fileRule);
    // An empty version gives 0 and no version rule, so the reviews holding any version of the file
    // qualify. Version "7" gives 7 and adds a second rule next to the file rule.
    const uint32_t number = version.IsEmpty() ? 0 : version.AtoUI();
    if (number > 0) {
        auto* versionRule = new CMOXIntegerRule(kFieldFileVersion);
        versionRule->m_category = CMOXRule::kCategoryItem;
        versionRule->m_value = static_cast<int32_t>(number);
        filter->Rules().AddRule(versionRule);
    }
    // Hands the filter over to the combo entry. The combo's signals are blocked while this
    // happens, so the slot has to be called afterwards to put the filter into the proxy and load.
    StoreFindResults(filter);
    slotFilterChanged(m_comboFilter->currentIndex());
}

// ---------------------------------------------------------------- the filter entries

int CMOXCodeReviewListPane::FindResultsEntry() const {
    // Searches by text because the position is not fixed: it depends on how many built-in filters
    // were added. A result of -1 means no find result is stored at present.
    for (int i = 0; i < m_comboFilter->count(); ++i)
        if (m_comboFilter->itemText(i) == QLatin1String(kFindResults)) return i;
    return -1;
}

// Takes ownership of the filter. There is at most one such entry: a second call replaces and
// deletes the earlier filter, so the caller must then give the proxy the new pointer, as
// slotFilterChanged does next.
void CMOXCodeReviewListPane::StoreFindResults(CMOXNamedFilter* filter) {
    // Inserting an entry and changing the current index would otherwise emit currentIndexChanged
    // and run slotFilterChanged again in the middle of the swap.
    const QSignalBlocker quiet(m_comboFilter);
    int entry = FindResultsEntry();
    if (entry < 0) {
        // Inserts in front of the advanced find entry. With three built-in filters the count is 4,
        // the new entry gets index 3 and the advanced find moves to 4.
        entry = m_comboFilter->count() - 1;
        m_comboFilter->insertItem(entry, Tr(kFindResults));
    } else {
        delete FilterOfEntry(m_comboFilter, entry);
    }
    m_comboFilter->setItemData(entry, QVariant::fromValue<void*>(filter), kFilterRole);
    m_comboFilter->setCurrentIndex(entry);
}

void CMOXCodeReviewListPane::RemoveFindResults() {
    const int entry = FindResultsEntry();
    if (entry < 0) return;
    // Read the pointer before removeItem, since the entry's data goes away with the entry.
    CMOXNamedFilter* filter = FilterOfEntry(m_comboFilter, entry);
    const QSignalBlocker quiet(m_comboFilter);
    m_comboFilter->removeItem(entry);
    // Cleared before the delete so that the proxy does not keep a dangling pointer. It also makes
    // the later comparison in slotFilterChanged see a change.
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy())
        if (proxy->m_namedFilter == filter) proxy->m_namedFilter = nullptr;
    delete filter;
}

// An entry with a filter is applied directly; one without is the advanced find and opens the
// dialog. Both ways end in the same step, which stores the filter in the proxy and reloads.
void CMOXCodeReviewListPane::slotFilterChanged(int index) {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return;
    CMOXNamedFilter* filter = FilterOfEntry(m_comboFilter, index);
    if (filter) {
        // Choosing any other filter discards the find results. The chosen pointer stays valid
        // because it belongs to another entry, but the indexes behind the removed entry move down
        // by one, so the index is read again.
        if (FindResultsEntry() >= 0 && FindResultsEntry() != index) {
            RemoveFindResults();
            index = m_comboFilter->currentIndex();
        }
    } else {
        CMOXNamedFilter* found = MOXOpeners::Ask<CMOXCodeReviewFindOpener>(this, m_doc, proxy->m_namedFilter);
        // The dialog gave no filter, so the combo, which now stands on the advanced find, goes
        // back to the entry with the id of the filter in force. Setting the index runs this slot
        // again, and that inner call stops at the comparison with the proxy's filter, without a
        // reload.
        if (!found) {
            if (!proxy->m_namedFilter) return;
            const uint32_t current = proxy->m_namedFilter->GetDBRecordID();
            for (int i = 0; i < m_comboFilter->count(); ++i) {
                const CMOXNamedFilter* entry = FilterOfEntry(m_comboFilter, i);
                if (entry && entry->GetDBRecordID() == current) {
                    m_comboFilter->setCurrentIndex(i);
                    return;
                }
            }
            return;
        }
        // The pane keeps its own clone and deletes the dialog's result. The clone is made while
        // the previous find filter still exists, so its address differs from the one the proxy
        // holds and the comparison below does not mistake the new filter for the old one.
        filter = found->Clone();
        delete found;
        if (!filter) return;
        filter->m_name = kFindResults;
        filter->SetDBRecordID(kNoID);
        StoreFindResults(filter);
    }
    // Selecting the filter already in force must not cause another fetch.
    if (filter == proxy->m_namedFilter) return;
    // Must come before ViewContextChanged, which reads the proxy's filter to decide whether the
    // list is the view's own.
    proxy->m_namedFilter = filter;
    ViewContextChanged();
    ResizeComboBoxControls();
}

// ---------------------------------------------------------------- context

CMOXBranch* CMOXCodeReviewListPane::SelectedMainline() const { return m_comboMainline->GetSelectedBranch(); }

// SelectedMainline returns an object the caller has to delete, hence the unique_ptr. An empty name
// means no mainline is selected, and slotSelectionChanged then disables the buttons it controls.
CZQString CMOXCodeReviewListPane::GetMainlineName() const {
    std::unique_ptr<CMOXBranch> mainline(SelectedMainline());
    return mainline ? mainline->m_name : CZQString();
}

bool CMOXCodeReviewListPane::SelectMainline(const CZQString& mainline) {
    return m_comboMainline && m_comboMainline->SetSelectedBranch(mainline, mainline, true, false);
}

void CMOXCodeReviewListPane::SelectFilterAllReviews() {
    const int count = m_comboFilter->count();
    if (count > 1 && m_comboFilter->currentIndex() != count - 2) m_comboFilter->setCurrentIndex(count - 2);
}

// kNoID stands both for the advanced find entry and for a stored find result, while a file pane
// gives 0. Neither value makes InitializeCtrls select an entry when it is passed back as a start
// filter.
uint32_t CMOXCodeReviewListPane::GetCurrentFilterID() const {
    const CMOXNamedFilter* filter = FilterOfEntry(m_comboFilter, m_comboFilter->currentIndex());
    return filter ? filter->GetDBRecordID() : kNoID;
}

// Without a file the question is whether this is a general pane, so all four members must be
// unset. With a file everything must match: a pane opened for version 3 does not answer for
// version 4, nor for the same file without a version.
bool CMOXCodeReviewListPane::IsViewCodeReviewsForFile(const CZQString& mainline, const CZQString& branch,
                                                      const CMOXFileListObj* file, const CZQString& version) const {
    if (!file) return m_fileID == kNoID && m_fileMainline.IsEmpty() && m_fileBranch.IsEmpty() && m_fileVersion.IsEmpty();
    return file->m_recordID == m_fileID && mainline.Compare(m_fileMainline) == 0 &&
           branch.Compare(m_fileBranch) == 0 && version.Compare(m_fileVersion) == 0;
}

// Counts the children of the model item at the tree's root and not the proxy's rows, so a list
// whose reviews are all filtered out is not empty. A missing proxy or root gives false, which
// means "not known to be empty".
bool CMOXCodeReviewListPane::IsCodeReviewListEmpty() const {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return false;
    const CVRQAbstractModelItem* root = proxy->GetItemForIndex(m_treeviewCodeReviews->rootIndex());
    if (!root) return false;
    return root->ChildCount() == 0;
}

void CMOXCodeReviewListPane::RefreshView() { slotMainlineChanged(); }

// Cuts the mainline signal before telling the combo that the view closes, so that a selection
// change caused by closing cannot start a refresh. After this call the pane no longer reacts to
// either combo.
void CMOXCodeReviewListPane::ViewIsClosed() {
    if (m_branchController)
        disconnect(m_branchController, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                   &CMOXCodeReviewListPane::slotMainlineChanged);
    m_comboMainline->ViewIsClosed();
    disconnect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &CMOXCodeReviewListPane::slotFilterChanged);
}

void CMOXCodeReviewListPane::slotMainlineChanged() {
    // The proxy has to know the new mainline before the refresh, because the controller works on
    // the tree and its proxy.
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy()) proxy->m_mainlineName = GetMainlineName();
    ViewContextChanged();
    ResizeComboBoxControls();
}

// Expects the proxy's mainline name and filter to be up to date. When the controller reports a
// refresh, the local re-filtering is skipped; in the other cases the loaded rows are just filtered
// again. Both ways recompute the buttons and emit signalViewUpdated.
void CMOXCodeReviewListPane::ViewContextChanged() {
    if (m_doc && m_doc->ClientCache()) {
        CMOXCodeReviewListController& controller = m_doc->ClientCache()->Part<CMOXCodeReviewListController>();
        controller.ForceUpdateForMainline(GetMainlineName());
        // A list of the view's own (a file pane's) is not under the shared
        // mainline, so only a forced refresh fetches it again.
        const CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
        const bool ownList = proxy && proxy->m_namedFilter && proxy->m_namedFilter->GetDBRecordID() == 0;
        if (controller.RefreshDataForView(m_treeviewCodeReviews, ownList)) {
            slotSelectionChanged();
            emit signalViewUpdated();
            return;
        }
    }
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy()) proxy->InvalidateFilter();
    slotSelectionChanged();
    emit signalViewUpdated();
}

void CMOXCodeReviewListPane::slotSearchTextEntered(const QString& text) {
    QString search = text.trimmed();
    // A lone quote is dropped, since it encloses nothing yet: "login typed with the opening quote
    // searches for login. With two or more quotes, an enclosing pair is stripped from the ends,
    // while quotes inside a text such as a "b" c are kept.
    if (search.count(QLatin1Char('"')) < 2)
        search.remove(QLatin1Char('"'));
    else if (search.size() >= 2 && search.startsWith(QLatin1Char('"')) && search.endsWith(QLatin1Char('"')))
        search = search.mid(1, search.size() - 2);
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy())
        proxy->SetCodeReviewSearch(CZQStringFromQString(search));
}

void CMOXCodeReviewListPane::slotAboutToExpandCodeReview(const QModelIndex& index) {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!m_doc || !m_doc->ClientCache() || !proxy || !index.isValid()) return;
    auto* item = dynamic_cast<CMOXCodeReviewModelItem*>(proxy->GetItemForIndex(index));
    if (!item || !item->GetCodeReview()) return;
    // HasChildren is also true for files that are still on the server, so true together with a
    // child count of 0 means "not loaded yet". A review without files, or with files already
    // loaded, needs no request.
    if (!item->HasChildren() || item->ChildCount() > 0) return;
    std::unique_ptr<CMOXBranch> mainline(SelectedMainline());
    if (!mainline) return;
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(
        *mainline, item->GetCodeReview()->GetDBRecordID(), m_treeviewCodeReviews);
}

// ---------------------------------------------------------------- hiding options

void CMOXCodeReviewListPane::HideCreateReviewOption() {
    // Button and menu action are hidden together. slotSelectionChanged changes just the enabled
    // state afterwards, so a hidden option stays hidden whatever is selected; the other
    // Hide...Option methods for buttons work the same way.
    m_buttonCreateReview->hide();
    m_listActions->actionCRCreateCodeReview->setVisible(false);
}

void CMOXCodeReviewListPane::HideOpenReviewOption() {
    m_buttonOpenReview->hide();
    m_listActions->actionCROpenCodeReview->setVisible(false);
}

void CMOXCodeReviewListPane::HideStartReviewOption() {
    m_buttonStartReview->hide();
    m_listActions->actionCRStartCodeReview->setVisible(false);
}

void CMOXCodeReviewListPane::HideDeleteOption() {
    m_buttonDelete->hide();
    m_listActions->actionCRDelete->setVisible(false);
}

void CMOXCodeReviewListPane::HideAddFilesOption() {
    m_buttonAddFiles->hide();
    m_listActions->actionCRAddFiles->setVisible(false);
}

void CMOXCodeReviewListPane::HideReportOnOption() {
    m_groupReportOn->hide();
    // A spacer is no widget and cannot be hidden, so it is shrunk to zero; otherwise it would
    // leave a gap where the group was.
    m_spacerReport->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_spacerReport->invalidate();
}

// ---------------------------------------------------------------- enabling

uint32_t CMOXCodeReviewListPane::CurrentUserID() const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (!cache) return kNoID;
    const std::shared_ptr<CMOXUserDetail> user = cache->GetCurrentUserSummary(nullptr);
    return user ? user->GetDBRecordID() : kNoID;
}

// Denies when the cache manager or the security data is not available, so a right has to be known
// before an option that needs it is enabled.
bool CMOXCodeReviewListPane::CanUserDo(uint32_t command) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (!cache) return false;
    const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

bool CMOXCodeReviewListPane::Available(const QPushButton* button) {
    // isHidden is true just for a widget hidden explicitly, whereas isVisible would also be false
    // while the pane itself is not on screen yet.
    return button->isEnabled() && !button->isHidden();
}

// Keeps the selected rows that have a review or review file record behind them and drops the rest,
// so callers may take every returned row for one of these two kinds.
QList<QModelIndex> CMOXCodeReviewListPane::SelectedRecordRows() const {
    QList<QModelIndex> rows;
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return rows;
    for (const QModelIndex& index : m_treeviewCodeReviews->selectedIndexes()) {
        const CVRQAbstractModelItem* item = proxy->GetItemForIndex(index);
        const auto* review = dynamic_cast<const CMOXCodeReviewModelItem*>(item);
        const auto* file = dynamic_cast<const CMOXCodeReviewFileModelItem*>(item);
        if ((review && review->GetCodeReview()) || (file && file->GetCodeReviewFile())) rows << index;
    }
    return rows;
}

CMOXCodeReview* CMOXCodeReviewListPane::ReviewOfRow(const QModelIndex& index) const {
    // Works for file rows too, because items below a review answer the review role with the review
    // above them. An invalid index yields an empty variant and thus null.
    return static_cast<CMOXCodeReview*>(index.data(kCodeReviewRecordRole).value<void*>());
}

bool CMOXCodeReviewListPane::IsAuthor(const CMOXCodeReview& review, uint32_t user) {
    for (uint32_t i = 1; i <= review.m_authors.GetCount(); ++i)
        if (review.m_authors.GetUInt32At(i) == user) return true;
    return false;
}

// Collects facts over the whole selection in one pass and then sets every option from them.
// Besides selection changes, ViewContextChanged calls it, since the filtered rows and the mainline
// also enter into the result.
void CMOXCodeReviewListPane::slotSelectionChanged() {
    int reviews = 0, files = 0;
    QSet<uint32_t> distinct;
    // authorOfAll and canStart begin as true and are knocked down by the first row that disagrees.
    // With nothing selected they stay true, so each use below is combined with a test of the
    // counts.
    bool authorOfAll = true, canStart = true, someUnapproved = false, fileOfApproved = false;
    const uint32_t user = CurrentUserID();
    for (const QModelIndex& row : SelectedRecordRows()) {
        CMOXCodeReview* review = ReviewOfRow(row);
        if (!review) continue;
        const bool isFile = Item::GetModelItemTypeForIndex(row) == Item::kItemCodeReviewFile;
        (isFile ? files : reviews)++;
        // Holds the reviews touched by review rows and file rows alike. Two files of review 5 give
        // a size of 1, while one file of review 5 and one of review 6 give 2.
        distinct.insert(review->GetDBRecordID());
        if (authorOfAll && !IsAuthor(*review, user)) authorOfAll = false;
        if (isFile) {
            if (review->m_status == CMOXCodeReview::kApproved) fileOfApproved = true;
            // The remaining tests concern review rows. A file row contributes its review's id, its
            // authors and whether that review is approved.
            continue;
        }
        if (!review->m_hasFiles || review->m_status == CMOXCodeReview::kAwaitingReview ||
            review->m_status == CMOXCodeReview::kApproved)
            canStart = false;
        if (review->m_status != CMOXCodeReview::kApproved) someUnapproved = true;
    }
    const bool ready = m_doc && !GetMainlineName().IsEmpty();
    const bool one = reviews == 1 && files == 0;
    const bool editOthers = CanUserDo(kRightEditOthers);
    int total = 0, unapproved = 0;
    GetCodeReviewCounts(total, unapproved);
    m_buttonCreateReview->setEnabled(ready);
    // Opens a single review, or the review behind any number of files as long as they all belong
    // to the same one.
    m_buttonOpenReview->setEnabled(ready && (one || (reviews == 0 && files > 0 && distinct.size() == 1)));
    m_buttonStartReview->setEnabled(ready && one && canStart && (editOthers || authorOfAll));
    m_buttonSelect->setEnabled(ready && one);
    m_buttonAddFiles->setEnabled(ready && one && someUnapproved);
    // Allows several whole reviews, or files of a single review, optionally along with that
    // review's own row. Files of two reviews, or files mixed with a foreign review, are refused.
    // An approved review blocks the deletion when one of its files is selected; its own row does
    // not set that flag.
    m_buttonDelete->setEnabled(ready && ((reviews > 0 && files == 0) || (files > 0 && distinct.size() == 1)) &&
                               CanUserDo(kRightDelete) && (editOthers || authorOfAll) && !fileOfApproved);
    m_buttonReportOn->setEnabled(ready && total > 0);
    m_radioAllReviews->setEnabled(ready && total > 0);
    m_radioSelectedReviews->setEnabled(ready && total > 0 && reviews + files > 0);
    // Each selection change puts the report choice back to all reviews.
    m_radioAllReviews->setChecked(true);
    if (one || (files == 1 && reviews == 0))
        emit signalCodeReviewTreeGainedSelection();
    else
        emit signalCodeReviewTreeLostSelection();
    const struct {
        QAction* action;
        const QPushButton* button;
    } actions[] = {{m_listActions->actionCRCreateCodeReview, m_buttonCreateReview},
                   {m_listActions->actionCROpenCodeReview, m_buttonOpenReview},
                   {m_listActions->actionCRStartCodeReview, m_buttonStartReview},
                   {m_listActions->actionCRDelete, m_buttonDelete},
                   {m_listActions->actionCRAddFiles, m_buttonAddFiles}};
    // The menu actions copy the button states, so the conditions above are kept in one place.
    for (const auto& entry : actions)
        if (entry.action) entry.action->setEnabled(entry.button->isEnabled());
}

// ---------------------------------------------------------------- selection queries

CMOXCodeReview* CMOXCodeReviewListPane::GetSingleSelectedCodeReview() const {
    // Returns the first review row found and does not check that it is the only one; the buttons
    // needing one review are enabled just for a single selection. File rows are passed over, so a
    // selection of files gives null.
    for (const QModelIndex& row : SelectedRecordRows())
        if (Item::GetModelItemTypeForIndex(row) == Item::kItemCodeReview) return ReviewOfRow(row);
    return nullptr;
}

bool CMOXCodeReviewListPane::GetSelectedCodeReviewID(CZQString& mainline, uint32_t& reviewID) const {
    const CMOXCodeReview* review = GetSingleSelectedCodeReview();
    if (!review) return false;
    mainline = GetMainlineName();
    reviewID = review->GetDBRecordID();
    return true;
}

void CMOXCodeReviewListPane::GetSelectedCodeReviews(CMOXCodeReviewListShared& reviews) const {
    for (const QModelIndex& row : SelectedRecordRows()) {
        if (Item::GetModelItemTypeForIndex(row) != Item::kItemCodeReview) continue;
        // AddItem takes the address of a base class pointer, hence the local of that type. The
        // records themselves remain owned by the model's items.
        CItemWithDBRecordId* review = ReviewOfRow(row);
        reviews.AddItem(&review);
    }
}

// Returns the one review the selection belongs to and fills in the files. Files f1 and f2 of
// review R give R with both. R alone or with f1 gives R with no files, or with all its loaded
// files when wholeReview is set. Rows of two different reviews give null and an empty list.
CMOXCodeReview* CMOXCodeReviewListPane::GetSelectedCodeReviewFiles(CMOXCodeReviewFileListShared& files,
                                                                    bool wholeReview) const {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return nullptr;
    const QList<QModelIndex> rows = SelectedRecordRows();
    QModelIndex reviewRow;
    for (const QModelIndex& row : rows) {
        if (Item::GetModelItemTypeForIndex(row) == Item::kItemCodeReview) {
            reviewRow = row;
            break;
        }
        CItemWithDBRecordId* file = static_cast<CMOXCodeReviewFile*>(row.data(kCodeReviewFileRecordRole).value<void*>());
        files.AddItem(&file);
    }
    if (reviewRow.isValid()) {
        // File rows met before the review row were already collected. Once the review itself is
        // selected they no longer count, so the list starts again from empty.
        files.EmptyListAndDeleteContents();
        // Beside the review, just its own files may be selected; a second review or a file of
        // another one makes the selection ambiguous.
        for (const QModelIndex& row : rows)
            if (row != reviewRow && row.parent() != reviewRow) return nullptr;
        if (wholeReview) {
            const auto* item = dynamic_cast<const CMOXCodeReviewModelItem*>(proxy->GetItemForIndex(reviewRow));
            // Reads the model item's children, so it covers files hidden by the proxy, but not
            // files that have not been loaded from the server.
            for (int i = 0; item && i < item->ChildCount(); ++i) {
                const auto* child = dynamic_cast<const CMOXCodeReviewFileModelItem*>(item->ChildItem(i));
                if (!child || !child->GetCodeReviewFile()) continue;
                CItemWithDBRecordId* file = const_cast<CMOXCodeReviewFile*>(child->GetCodeReviewFile());
                files.AddItem(&file);
            }
        }
        return ReviewOfRow(reviewRow);
    }
    if (rows.isEmpty()) return nullptr;
    const QModelIndex parent = rows.first().parent();
    for (const QModelIndex& row : rows)
        if (row.parent() != parent) {
            files.EmptyListAndDeleteContents();
            return nullptr;
        }
    return ReviewOfRow(parent);
}

// Counts the rows the proxy shows under the tree's root, so the current filter and search are
// taken into account. The report options depend on this total.
void CMOXCodeReviewListPane::GetCodeReviewCounts(int& total, int& unapproved) const {
    total = unapproved = 0;
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return;
    const QModelIndex root = m_treeviewCodeReviews->rootIndex();
    for (int row = 0; row < proxy->rowCount(root); ++row) {
        const QModelIndex index = proxy->index(row, 0, root);
        if (Item::GetModelItemTypeForIndex(index) != Item::kItemCodeReview) continue;
        const CMOXCodeReview* review = ReviewOfRow(index);
        if (!review) continue;
        ++total;
        if (review->m_status != CMOXCodeReview::kApproved) ++unapproved;
    }
}

// Writes the outputs for exactly one selected review or exactly one selected file, and leaves them
// untouched otherwise, so the caller must initialise them. branchFileID is set in the file case
// alone and is the branch file id, not the record id.
void CMOXCodeReviewListPane::PopulateSelectedData(CZQString& mainline, uint32_t& reviewID,
                                                  uint32_t& branchFileID) const {
    CMOXCodeReviewListShared reviews;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviews(reviews);
    const CMOXCodeReview* review = GetSelectedCodeReviewFiles(files, false);
    // The row count is needed as well: a review selected together with one of its files gives one
    // review and an emptied file list, and would otherwise pass for a single review.
    if (reviews.GetCount() == 1 && files.GetCount() == 0 && SelectedRecordRows().size() == 1) {
        GetSelectedCodeReviewID(mainline, reviewID);
    } else if (reviews.GetCount() == 0 && files.GetCount() == 1 && review) {
        mainline = GetMainlineName();
        reviewID = review->GetDBRecordID();
        branchFileID = files.FetchCodeReviewFileAtNonConst(1)->m_branchFile;
    }
}

// Follows the same cases as PopulateSelectedData. A review "Login" gives "Login", its file
// main.cpp gives "Login - File main.cpp", and any other selection gives an empty name.
CZQString CMOXCodeReviewListPane::GetSelectionName() const {
    CMOXCodeReviewListShared reviews;
    CMOXCodeReviewFileListShared files;
    GetSelectedCodeReviews(reviews);
    const CMOXCodeReview* review = GetSelectedCodeReviewFiles(files, false);
    CZQString name;
    if (reviews.GetCount() == 1 && files.GetCount() == 0 && SelectedRecordRows().size() == 1) {
        name = reviews.FetchCodeReviewAtNonConst(1)->m_name;
    } else if (reviews.GetCount() == 0 && files.GetCount() == 1 && review) {
        name = review->m_name;
        name += " - File ";
        name += files.FetchCodeReviewFileAtNonConst(1)->m_fileName;
    }
    return name;
}

CZQString MOXCodeReviewNotFoundText(const CZQString& mainline, uint32_t reviewID, uint32_t fileID,
                                    bool byBranchFileID) {
    CZQString text("Cannot find a code review on the ");
    text += mainline;
    text += " mainline branch with ID ";
    text += CZQString(reviewID);
    // 0xFFFFFFFF means that no file was asked for. With mainline main, review 12, file 7 and
    // byBranchFileID set, the text ends in "with ID 12 and BranchFileID 7."
    if (fileID != 0xFFFFFFFFu) {
        text += byBranchFileID ? " and BranchFileID " : " and RecordID ";
        text += CZQString(fileID);
    }
    text += ".";
    return text;
}

void CMOXCodeReviewListPane::SetSelectedCodeReviewByID(const CZQString& mainline, uint32_t reviewID, bool report) {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    bool selected = false;
    // Does not switch the mainline: a review of another mainline counts as not found, so the
    // caller has to select the mainline first.
    if (m_doc && m_doc->ClientCache() && proxy && mainline.Compare(GetMainlineName()) == 0) {
        const QModelIndex source =
            m_doc->ClientCache()->Part<CMOXCodeReviewListController>().GetModel().FindModelIndexForCodeReview(mainline,
                                                                                                              reviewID);
        const QModelIndex index = proxy->mapFromSource(source);
        // The review may be in the model yet hidden by the filter or search. The mapped index is
        // then invalid, and the user gets the same message as for an unknown review if report is
        // set.
        if (index.isValid()) {
            m_treeviewCodeReviews->SelectItemAndEnsureVisible(index);
            selected = true;
        }
    }
    if (!selected && report)
        VRMessageBox(MOXCodeReviewNotFoundText(mainline, reviewID), this, QMessageBox::Warning);
}

void CMOXCodeReviewListPane::SetSelectedFileForCodeReviewID(const CZQString& mainline, uint32_t reviewID,
                                                           uint32_t branchFileID) {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (m_doc && m_doc->ClientCache() && proxy) {
        const CMOXCodeReviewListModel& model = m_doc->ClientCache()->Part<CMOXCodeReviewListController>().GetModel();
        // Two steps, because the caller gives a branch file id while the index lookup wants the
        // file's record id. The lambda is run again after loading, since the first attempt fails
        // while the review's files are not in the model.
        const auto find = [&] {
            const CMOXCodeReviewFileModelItem* file =
                model.FindCodeReviewFileModelItem(mainline, reviewID, branchFileID, true);
            return file ? model.FindModelIndexForCodeReviewFile(mainline, reviewID,
                                                                file->GetCodeReviewFile()->GetDBRecordID())
                        : QModelIndex();
        };
        QModelIndex source = find();
        if (!source.isValid()) {
            // Reuses the expand handler to fetch the files. If the review is not shown, the mapped
            // index is invalid and the handler returns at once; the second search then fails too
            // and the message appears.
            slotAboutToExpandCodeReview(proxy->mapFromSource(model.FindModelIndexForCodeReview(mainline, reviewID)));
            source = find();
        }
        if (source.isValid()) {
            const QModelIndex index = proxy->mapFromSource(source);
            if (index.isValid()) {
                m_treeviewCodeReviews->SelectItemAndEnsureVisible(index);
                m_treeviewCodeReviews->setFocus();
                return;
            }
            // The file is loaded but not shown by the proxy. The tree still gets the focus, and
            // the code goes on to the message below.
            m_treeviewCodeReviews->setFocus();
        }
    }
    VRMessageBox(MOXCodeReviewNotFoundText(mainline, reviewID, branchFileID), this, QMessageBox::Warning);
}

// ---------------------------------------------------------------- columns

CZQString CMOXCodeReviewListPane::GetColumnSettingsInSaveFormat() const {
    CZQString text;
    CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(m_treeviewCodeReviews, text);
    return text;
}

void CMOXCodeReviewListPane::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(text, m_treeviewCodeReviews);
}

void CMOXCodeReviewListPane::slotContextMenuHeader(const QPoint& position) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    const QHeaderView* header = m_treeviewCodeReviews->header();
    int column = 0;
    // The position of an action in the menu is its column number, so the menu's order must follow
    // the column enum. The number is stored in the action for slotCustomColumnActionClicked.
    for (QAction* action : m_columnMenu->actions()) {
        if (column >= kColumnMenuColumns) break;
        // Changing the check mark from code does not emit the menu's triggered signal, so bringing
        // the marks up to date shows or hides no column.
        action->setChecked(column < header->count() && !header->isSectionHidden(column));
        action->setData(column++);
    }
    m_columnMenu->exec(header->viewport()->mapToGlobal(position));
}

void CMOXCodeReviewListPane::slotContextMenuView(const QPoint& position) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_listMenu->exec(m_treeviewCodeReviews->viewport()->mapToGlobal(position));
}

void CMOXCodeReviewListPane::slotCustomColumnActionClicked(QAction* action) {
    // Actions that were not given a column number carry no data and are ignored. When triggered
    // arrives, isChecked already holds the new state, which is the wanted visibility.
    if (!action || !action->data().isValid() || action->data().toInt() < 0) return;
    m_treeviewCodeReviews->ShowColumnFromMenu(action->data().toInt(), action->isChecked(), kShownColumnWidth, false);
}

void CMOXCodeReviewListPane::resizeEvent(QResizeEvent* event) {
    // The combo width depends on horizontal space alone, so a change of height needs no new
    // calculation.
    if (event->size().width() != event->oldSize().width()) ResizeComboBoxControls();
    QWidget::resizeEvent(event);
}

void CMOXCodeReviewListPane::ResizeComboBoxControls() {
    // Setting the width limits can cause another layout pass and a resize event that leads back
    // here; the flag ends that recursion.
    if (m_resizing) return;
    m_resizing = true;
    const auto* grid = qobject_cast<const QGridLayout*>(layout());
    const int spacing = grid ? grid->horizontalSpacing() : (layout() ? layout()->spacing() : 0);
    // The mainline combo gets what the other parts of the row leave. With a tree of 650, labels of
    // 60 and 40, spacing 6, a spacer of 20 and a filter hint of 150, that is 650 - 60 - 40 - 24 -
    // 20 - 150 = 356.
    const int available = Width(m_treeviewCodeReviews) - Width(m_labelMainline) - Width(m_labelFilter) -
                          4 * spacing - m_spacerFilters->minimumSize().width() -
                          m_comboFilter->sizeHint().width();
    // Wide enough for the content but within the free space, and never below 100. With 356
    // available, a hint of 220 gives 220 and a hint of 500 gives 356; with 70 available the result
    // is 100. Equal minimum and maximum then fix the width.
    const int width = std::max(kMinimumComboWidth, std::min(available, m_comboMainline->GetWidthHint()));
    m_comboMainline->setMinimumWidth(width);
    m_comboMainline->setMaximumWidth(width);
    m_resizing = false;
}

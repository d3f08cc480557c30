/*
 * Shows the shelves of one mainline in a tree, with a mainline box, an owner filter, a search
 * field and buttons that share their slots with a context menu. The constructor first builds the
 * widgets, then registers the tree with the shared shelves controller, which gives it a proxy, and
 * only then connects the signals. A change of mainline or filter is written to the proxy and
 * followed by a refresh, which ends by working out anew which commands are enabled. Records read
 * from the selection still belong to the shared model.
 */
#include "foundation/text/ZQShownName.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <algorithm>
#include <set>

#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/panes/shelves/CMOXShelfListShared.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"

namespace {

// The value of an absent id: no shelf selected, or a file without a base file.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMinimumComboWidth = 100;
constexpr int kShownColumnWidth = 100;
// Mainline states in which no shelf can be made.
constexpr uint32_t kNoNewShelfStates = 0x2C0004;

// The context name must match the one in the translation files; without a translation the English
// text is returned.
QString Tr(const char* text) { return QCoreApplication::translate("ShelvesPane", text); }

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* accessible,
                    const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(accessible));
    button->setAccessibleDescription(Tr(description));
    button->setAutoDefault(true);
    return button;
}

// A missing widget takes no width.
int Width(const QWidget* widget) { return widget ? widget->width() : 0; }

// The index must come from the proxy, not from the shared model beneath it.
const CMOXShelvesModelItem* ShelvesItem(const CMOXShelvesSortFilterProxyModel* proxy, const QModelIndex& index) {
    return proxy ? dynamic_cast<const CMOXShelvesModelItem*>(proxy->GetItemForIndex(index)) : nullptr;
}

// Only returns an item that has its record, so callers read item->shelf without a further check.
// FileItem keeps the same rule for shelfFile.
const CMOXShelfModelItem* ShelfItem(const CMOXShelvesSortFilterProxyModel* proxy, const QModelIndex& index) {
    const auto* item = dynamic_cast<const CMOXShelfModelItem*>(ShelvesItem(proxy, index));
    return item && item->shelf ? item : nullptr;
}

const CMOXShelfFileModelItem* FileItem(const CMOXShelvesSortFilterProxyModel* proxy, const QModelIndex& index) {
    const auto* item = dynamic_cast<const CMOXShelfFileModelItem*>(ShelvesItem(proxy, index));
    return item && item->shelfFile ? item : nullptr;
}

}  // namespace

// BuildForm creates the widgets that InitializeCtrls fills and connects, so the order is fixed.
CMOXShelvesPane::CMOXShelvesPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, int filter)
    : QWidget(parent), m_doc(doc) {
    BuildForm();
    InitializeCtrls(mainline, filter);
}

// The tree is a child widget and is destroyed after this body, so it can still be unregistered
// here. The same holds for the mainline box that the branch controller was given.
CMOXShelvesPane::~CMOXShelvesPane() {
    if (m_doc && m_doc->ClientCache())
        m_doc->ClientCache()->Part<CMOXShelvesController>().UnregisterView(m_treeviewShelves);
    delete m_branchController;
}

// Null until the tree is registered, and for good when the pane was made without a client cache.
CMOXShelvesSortFilterProxyModel* CMOXShelvesPane::GetProxy() const {
    return qobject_cast<CMOXShelvesSortFilterProxyModel*>(m_treeviewShelves->model());
}

// ---------------------------------------------------------------- set-up

void CMOXShelvesPane::BuildForm() {
    setObjectName(QStringLiteral("ShelvesPane"));
    setWindowTitle(Tr("Shelves"));
    resize(763, 428);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_labelMainline = new QLabel(Tr("Mainline:"), this);
    m_labelMainline->setObjectName(QStringLiteral("m_labelMainline"));
    m_comboMainline = new CMOXBranchComboBox(this);
    m_comboMainline->setObjectName(QStringLiteral("m_comboMainline"));
    m_comboMainline->setAccessibleName(Tr("mainline chombo box"));
    m_comboMainline->setAccessibleDescription(Tr("select mainline"));
    m_spacerFilters = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_labelFilter = new QLabel(Tr("Filter shelves by:"), this);
    m_labelFilter->setObjectName(QStringLiteral("m_labelFilter"));
    m_comboFilter = new QComboBox(this);
    m_comboFilter->setObjectName(QStringLiteral("m_comboFilter"));
    m_comboFilter->setAccessibleName(Tr("filter by combo box"));
    m_comboFilter->setAccessibleDescription(Tr("select filter"));
    m_editFind = new CVRQSearchLineEdit(this, Tr("Search"));
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(Tr("find text"));
    m_editFind->setAccessibleDescription(Tr("findtest"));
    // Row 0 holds the filter controls in columns 0 to 5; column 6 is left to the buttons.
    m_gridLayout->addWidget(m_labelMainline, 0, 0);
    m_gridLayout->addWidget(m_comboMainline, 0, 1);
    m_gridLayout->addItem(m_spacerFilters, 0, 2);
    m_gridLayout->addWidget(m_labelFilter, 0, 3);
    m_gridLayout->addWidget(m_comboFilter, 0, 4);
    m_gridLayout->addWidget(m_editFind, 0, 5);

    m_treeviewShelves = new CMOXTreeView(this, true);
    m_treeviewShelves->setObjectName(QStringLiteral("m_treeviewShelves"));
    m_treeviewShelves->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewShelves->setSortingEnabled(true);
    m_treeviewShelves->setHeaderHidden(false);
    m_treeviewShelves->header()->setDefaultSectionSize(1);
    // Starts in row 1 and spans nine rows and six columns, so it stands beside the whole button
    // column, rows 1 to 9.
    m_gridLayout->addWidget(m_treeviewShelves, 1, 0, 9, 6);

    m_buttonShelveFiles = Button(this, "m_buttonShelveFiles", "&Shelve Files...", "shelve files push button",
                                 "shelve files");
    m_buttonUnshelveFiles = Button(this, "m_buttonUnshelveFiles", "&Unshelve Files...",
                                   "unshelve files push button", "unshelve files");
    m_buttonViewFile = Button(this, "m_buttonViewFile", "V&iew File", "view file push button", "view file");
    m_buttonDifferences =
        Button(this, "m_buttonDifferences", "Differe&nces...", "differences push button", "differences");
    m_buttonCreateShelf =
        Button(this, "m_buttonCreateShelf", "&Create Shelf...", "create shelf push button", "create shelf");
    m_buttonEditShelf = Button(this, "m_buttonEditShelf", "Edit She&lf...", "edit shelf push button", "edit shelf");
    m_buttonDelete = Button(this, "m_buttonDelete", "&Delete", "delete push button", "delete");
    // The first four buttons take rows 1 to 4, a fixed gap row 5, the other three rows 6 to 8. The
    // stretching spacer in row 9 takes up the spare height and keeps the buttons at the top.
    int row = 1;
    for (QPushButton* button : {m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences})
        m_gridLayout->addWidget(button, row++, 6);
    m_gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 6);
    row = 6;
    for (QPushButton* button : {m_buttonCreateShelf, m_buttonEditShelf, m_buttonDelete})
        m_gridLayout->addWidget(button, row++, 6);
    m_gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 6);

    QWidget* order[] = {m_comboMainline,     m_comboFilter,       m_editFind,        m_treeviewShelves,
                        m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences,
                        m_buttonCreateShelf, m_buttonEditShelf,   m_buttonDelete};
    // Each call links one neighbouring pair, so the array order is the tab order.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void CMOXShelvesPane::InitializeCtrls(const CZQString& mainline, int filter) {
    setMinimumSize(650, 350);
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (cache) {
        // Registration installs the proxy as the tree's model. The header columns, the proxy and
        // the selection model used below exist only after it, so it has to stay first.
        cache->Part<CMOXShelvesController>().RegisterView(m_treeviewShelves);
        m_branchController = new CMOXCommonBranchRepoFileViewController(
            &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_comboMainline, this);
    }
    m_comboMainline->SetDisplayCurrentAsSelected(true);
    m_comboMainline->SetShowMainlinesOnly();
    // An empty mainline, or one that cannot be selected, falls back to the default selection of
    // the box.
    if (mainline.IsEmpty() || !m_comboMainline->SetSelectedBranch(mainline, mainline, true, false))
        if (m_comboMainline->GetTree()) m_comboMainline->GetTree()->SetDefaultSelection();
    // Set directly, because the selection signal of the mainline box is connected only further
    // down.
    if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) proxy->mainlineName = GetMainlineName();

    // The entries stand in the order of enumShelfFilterOptions, since the index of the box is used
    // as the filter value. A new entry in between would shift the meaning of those after it.
    m_comboFilter->addItem(Tr("My shelves only"));
    m_comboFilter->addItem(Tr("My shelves and shared shelves"));
    const bool others = CanUserDo(kRightEditOtherUsersShelves);
    if (others) m_comboFilter->addItem(Tr("All shelves"));
    // Without the right the third entry is missing, so a request for 2 becomes 1.
    if (!others && filter == CMOXShelvesModel::eAllShelves) filter = CMOXShelvesModel::eMyAndSharedShelves;
    // Keeps the index within the entries: with three of them, 7 becomes 2 and -1 becomes 0.
    m_comboFilter->setCurrentIndex(std::max(0, std::min(filter, m_comboFilter->count() - 1)));

    CMOXTreeView* tree = m_treeviewShelves;
    tree->setUniformRowHeights(true);
    tree->m_allowSecondarySort = true;
    // Sorts by owner, then by shelf name within one owner.
    tree->Sort(1, Qt::AscendingOrder, 0, Qt::AscendingOrder);
    // Version starts hidden and can be shown from the header menu.
    tree->setColumnHidden(6, true);
    // Date Shelved moves to the fifth place, right after Change. Only its position changes; code
    // goes on calling it column 7.
    tree->header()->moveSection(tree->header()->visualIndex(7), 4);
    // Until saved columns are applied, each column is as wide as its title,
    // and once the shelves came as its values (to a bound), the list's spare
    // width shared among them.
    for (int column = 0; column < tree->header()->count(); ++column) tree->resizeColumnToContents(column);
    VRQt_WidenQTreeViewColumnsWhenFilled(tree, kVRQtWidestDefaultColumn);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy())
        connect(proxy, &CVRQAbstractSortFilterProxyModel::signalDroppedData, this, &CMOXShelvesPane::slotDroppedData);

    m_headerActions = std::make_unique<CMOXActions>(this);
    m_headerActions->InitializeActionGroup(CMOXActions::ShelvesHeader, this);
    m_headerMenu = new CMOXPopupMenu(this, m_doc);
    m_headerMenu->CreateMenu(CMOXPopupMenu::MenuShelvesHeader, m_headerActions.get());
    tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_headerMenu, &QMenu::triggered, this, &CMOXShelvesPane::slotCustomColumnActionClicked);
    connect(tree->header(), &QWidget::customContextMenuRequested, this, &CMOXShelvesPane::slotContextMenuHeader);

    // The menu actions lead to the same slots as the buttons, and slotSelectionChanged keeps the
    // enabled states of both alike.
    m_shelfActions = std::make_unique<CMOXActions>(this);
    m_shelfActions->InitializeActionGroup(CMOXActions::Shelves, {
        MOX_HANDLER(actionShelvesShelveFiles, slotShelveFiles),
        MOX_HANDLER(actionShelvesUnshelveFiles, slotUnshelveFiles),
        MOX_HANDLER(actionShelvesViewFile, slotViewFile),
        MOX_HANDLER(actionShelvesDifferences, slotDifferences),
        MOX_HANDLER(actionShelvesCreateShelf, slotCreateShelf),
        MOX_HANDLER(actionShelvesEditShelf, slotEditShelf),
        MOX_HANDLER(actionShelvesDelete, slotDelete),
    });
    m_shelfMenu = new CMOXPopupMenu(this, m_doc);
    m_shelfMenu->CreateMenu(CMOXPopupMenu::MenuShelves, m_shelfActions.get());
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, &CMOXShelvesPane::slotContextMenuView);

    const struct {
        QPushButton* button;
        QPixmap* icon;
    } icons[] = {{m_buttonShelveFiles, g_ppixmapAddToShelf}, {m_buttonUnshelveFiles, g_ppixmapUnshelf},
                 {m_buttonViewFile, g_ppixmapViewFile},      {m_buttonDifferences, g_ppixmapDifferences},
                 {m_buttonCreateShelf, g_ppixmapCreateShelf}, {m_buttonEditShelf, g_ppixmapEditShelf},
                 {m_buttonDelete, g_ppixmapDeleteShelf}};
    for (const auto& entry : icons) {
        // An icon that was not loaded leaves the button with its text alone.
        if (entry.icon) entry.button->setIcon(*entry.icon);
        SetQtMacSizeFix(entry.button);
    }
    // Done after the icons are set, as the size hint includes the icon.
    m_buttonUnshelveFiles->setMinimumWidth(m_buttonUnshelveFiles->sizeHint().width());

    // Connected after the first mainline and filter are chosen, so those choices start no refresh
    // of their own; the single call further down does it.
    if (m_branchController)
        connect(m_branchController, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                [this]() { slotMainlineChanged(false); });
    connect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { slotFilterChanged(); });
    // Comes after registration, because setting a model gives the tree a new selection model.
    // Slots run in the order of connection, so the buttons are up to date when signalGainedFocus
    // goes out.
    if (tree->selectionModel()) {
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXShelvesPane::slotSelectionChanged);
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXShelvesPane::signalGainedFocus);
    }
    connect(tree, &QAbstractItemView::activated, this, &CMOXShelvesPane::slotItemDoubleClicked);
    connect(m_buttonShelveFiles, &QPushButton::clicked, this, &CMOXShelvesPane::slotShelveFiles);
    connect(m_buttonUnshelveFiles, &QPushButton::clicked, this, &CMOXShelvesPane::slotUnshelveFiles);
    connect(m_buttonViewFile, &QPushButton::clicked, this, &CMOXShelvesPane::slotViewFile);
    connect(m_buttonDifferences, &QPushButton::clicked, this, &CMOXShelvesPane::slotDifferences);
    connect(m_buttonCreateShelf, &QPushButton::clicked, this, &CMOXShelvesPane::slotCreateShelf);
    connect(m_buttonEditShelf, &QPushButton::clicked, this, &CMOXShelvesPane::slotEditShelf);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXShelvesPane::slotDelete);
    connect(tree, &CMOXTreeView::signalGainedFocus, this, &CMOXShelvesPane::signalGainedFocus);
    connect(tree, &CMOXTreeView::signalLostFocus, this, &CMOXShelvesPane::signalLostFocus);

    // Writes the chosen filter to the proxy and brings the first shelves in.
    slotFilterChanged();
    m_editFind->setPlaceholderText(Tr("Search"));
    // The reset comes before the connection, so nothing it emits can start a search.
    m_editFind->slotResetSearchText();
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXShelvesPane::slotSearchTextEntered,
            Qt::DirectConnection);
}

// ---------------------------------------------------------------- context

CZQString CMOXShelvesPane::GetMainlineName() const {
    // The box hands out a record that the caller must delete; the pointer does that on return.
    // With nothing selected the name is empty.
    std::unique_ptr<CMOXBranch> mainline(m_comboMainline->GetSelectedBranch());
    return mainline ? mainline->m_name : CZQString();
}

int CMOXShelvesPane::GetFilterOption() const { return m_comboFilter->currentIndex(); }

// Answers false without a cache or a security record, so commands that need the right stay
// disabled.
bool CMOXShelvesPane::CanUserDo(uint32_t right) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    if (!cache) return false;
    const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(nullptr, false);
    return security && security->CanUserDo(right);
}

// Also false when the current user is unknown, so false alone does not prove that the shelf
// belongs to someone else.
bool CMOXShelvesPane::IsOwnShelf(const CMOXShelf& shelf) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXUserDetail> user = cache ? cache->GetCurrentUserSummary(nullptr) : nullptr;
    return user && shelf.m_ownerUserID == user->GetDBRecordID();
}

void CMOXShelvesPane::slotMainlineChanged(bool force) {
    CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return;
    const CZQString selected = GetMainlineName();
    // The same mainline again needs no refresh, unless the caller forces one, as RefreshView does
    // after marking the shelves stale.
    if (!force && proxy->mainlineName == selected) return;
    proxy->mainlineName = selected;
    ViewContextChanged();
    ResizeComboBoxControls();
}

void CMOXShelvesPane::slotFilterChanged() {
    if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) proxy->filterOption = m_comboFilter->currentIndex();
    ViewContextChanged();
    ResizeComboBoxControls();
}

void CMOXShelvesPane::ViewContextChanged() {
    if (m_doc && m_doc->ClientCache()) {
        CMOXShelvesController& controller = m_doc->ClientCache()->Part<CMOXShelvesController>();
        // When the controller reports no refresh, the rows were still filtered with the former
        // settings, so the proxy has to filter again. Going from all shelves to the user's own is
        // such a case, as the rows at hand are enough.
        if (!controller.RefreshDataForView(m_treeviewShelves, false))
            if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) proxy->InvalidateFilter();
    }
    // The commands also depend on the mainline's flags, which can change without any change in the
    // selection.
    slotSelectionChanged();
}

// Takes an index of the shared model. A shelf that this view filters out has no row in the proxy,
// and then nothing is selected.
void CMOXShelvesPane::SelectShelfRow(const QModelIndex& source) {
    CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    const QModelIndex row = proxy && source.isValid() ? proxy->mapFromSource(source) : QModelIndex();
    if (!row.isValid()) return;
    m_treeviewShelves->SelectItemAndEnsureVisible(row);
    m_treeviewShelves->expand(row);
    m_treeviewShelves->setFocus(Qt::OtherFocusReason);
}

void CMOXShelvesPane::RefreshView(const CZQString& mainline, const CZQString& shelfName) {
    if (!m_doc || !m_doc->ClientCache()) return;
    CMOXShelvesController& controller = m_doc->ClientCache()->Part<CMOXShelvesController>();
    // Without both names this only reloads the mainline now selected and picks no shelf.
    if (mainline.IsEmpty() || shelfName.IsEmpty()) {
        const CZQString selected = GetMainlineName();
        if (selected.IsEmpty()) return;
        controller.ForceUpdateForMainline(selected);
        slotMainlineChanged(true);
        return;
    }
    // Marked stale before the refresh, so that a shelf just created or changed is in the list when
    // it is looked up below.
    controller.ForceUpdateForMainline(mainline);
    // If the mainline cannot be selected, the view stays as it is, while the stale mark remains
    // for the next refresh.
    if (GetMainlineName() != mainline && !m_comboMainline->SetSelectedBranch(mainline, mainline, true, false)) return;
    if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) proxy->mainlineName = GetMainlineName();
    ViewContextChanged();
    // Looked up only after the refresh, because the merge can add and remove rows.
    SelectShelfRow(controller.GetModel().FindModelIndexForShelf(mainline, shelfName));
}

void CMOXShelvesPane::slotSearchTextEntered(const QString& entered) {
    QString text = entered.trimmed();
    // A single quote mark is dropped, so "ab with one leading mark searches for ab. A pair around
    // the whole text is stripped, so "my shelf" searches for my shelf. Other marks stay, as in a
    // "b" c. The count is checked first, so a lone mark is never taken for a pair and the length
    // passed to mid cannot fall below zero.
    const int quotes = text.count(QLatin1Char('"'));
    if (quotes < 2)
        text.remove(QLatin1Char('"'));
    else if (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    if (CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) proxy->SetShelfSearch(CZQStringFromQString(text));
}

// ---------------------------------------------------------------- the selection

void CMOXShelvesPane::GetSelectedShelves(CMOXShelfList& shelves) const {
    const CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    // The shelves added still belong to their items in the model, so the list must not delete
    // them.
    for (const QModelIndex& index : m_treeviewShelves->selectedIndexes())
        if (const CMOXShelfModelItem* item = ShelfItem(proxy, index)) shelves.AddMOXShelf(item->shelf);
}

const CMOXShelf* CMOXShelvesPane::GetSingleSelectedShelf() const {
    const CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    // Returns the first shelf row in the selection, even when more are selected, and skips file
    // rows.
    for (const QModelIndex& index : m_treeviewShelves->selectedIndexes())
        if (const CMOXShelfModelItem* item = ShelfItem(proxy, index)) return item->shelf;
    return nullptr;
}

// Returns the one shelf the selection belongs to and fills in its files, or returns null when it
// spans several shelves. A selected shelf stands for all its files; files alone stand for
// themselves. The list should come in empty, since a conflict empties it as a whole. The files
// still belong to the shelf.
const CMOXShelf* CMOXShelvesPane::GetSelectedShelfFiles(CMOXShelfFileList& files) const {
    const CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    const QModelIndexList rows = m_treeviewShelves->selectedIndexes();
    const auto clear = [&files]() { files.RemoveItemsAt(files.GetCount(), 1); };
    QModelIndex shelfRow;
    const CMOXShelfModelItem* shelfItem = nullptr;
    // Collects files until a shelf row turns up; one shelf row is enough to change the rule, so
    // the loop stops there.
    for (const QModelIndex& index : rows) {
        if (const CMOXShelfFileModelItem* file = FileItem(proxy, index)) files.AddMOXShelfFile(file->shelfFile);
        if ((shelfItem = ShelfItem(proxy, index))) {
            shelfRow = index;
            break;
        }
    }
    if (shelfItem) {
        // The files gathered so far may include some of this shelf, which would then be listed
        // twice.
        clear();
        // Besides the shelf itself only its own files may be selected; a second shelf or a file of
        // another one gives null.
        for (const QModelIndex& index : rows)
            if (index != shelfRow && index.parent() != shelfRow) return nullptr;
        // Reads the children of the model item and not the rows of the view, so the files are
        // complete even where the proxy hides some.
        for (int i = 0; i < shelfItem->ChildCount(); ++i) {
            const auto* file = dynamic_cast<const CMOXShelfFileModelItem*>(shelfItem->ChildItem(i));
            if (file && file->shelfFile) files.AddMOXShelfFile(file->shelfFile);
        }
        return shelfItem->shelf;
    }
    QModelIndex reference;
    bool first = true;
    for (const QModelIndex& index : rows) {
        // The first file's parent sets the shelf that the others are compared with.
        if (first || !reference.isValid()) {
            reference = index.parent();
            first = false;
            continue;
        }
        if (index.parent() != reference) {
            clear();
            return nullptr;
        }
    }
    // With nothing selected the reference is invalid and the result is null.
    const CMOXShelfModelItem* parent = ShelfItem(proxy, reference);
    return parent && reference.isValid() ? parent->shelf : nullptr;
}

void CMOXShelvesPane::slotSelectionChanged() {
    // Buttons and actions stand in the same order, seven of each, as the mirror below pairs them
    // by position.
    QPushButton* const buttons[] = {m_buttonShelveFiles, m_buttonUnshelveFiles, m_buttonViewFile, m_buttonDifferences,
                                    m_buttonCreateShelf, m_buttonEditShelf,     m_buttonDelete};
    QAction* const actions[] = {m_shelfActions ? m_shelfActions->actionShelvesShelveFiles : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesUnshelveFiles : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesViewFile : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesDifferences : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesCreateShelf : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesEditShelf : nullptr,
                                m_shelfActions ? m_shelfActions->actionShelvesDelete : nullptr};
    const auto mirror = [&]() {
        for (size_t i = 0; i < 7; ++i)
            if (actions[i]) actions[i]->setEnabled(buttons[i]->isEnabled());
    };
    std::unique_ptr<CMOXBranch> mainline(m_comboMainline->GetSelectedBranch());
    // Without a mainline no command applies, and the state of the menu has to follow before the
    // early return.
    if (!mainline) {
        for (QPushButton* button : buttons) button->setEnabled(false);
        mirror();
        return;
    }
    const uint32_t states = mainline->m_flags;
    int shelves = 0, files = 0;
    bool allOwn = true, noneOwn = true, filesAllOwn = true, contentChange = false, fileOutside = false,
         shelfWithFiles = false;
    // Holds the ids of the shelves touched by either kind of row. Shelf 5 selected with two of its
    // files gives one shelf, two files and one id; a file of shelf 8 added to that makes two ids.
    std::set<uint32_t> ids;
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const bool knowUser = cache && cache->GetCurrentUserSummary(nullptr);
    if (const CMOXShelvesSortFilterProxyModel* proxy = GetProxy()) {
        const QModelIndexList rows = m_treeviewShelves->selectedIndexes();
        for (const QModelIndex& index : rows) {
            if (dynamic_cast<const CMOXShelfModelItem*>(ShelvesItem(proxy, index))) {
                ++shelves;
                const CMOXShelfModelItem* item = ShelfItem(proxy, index);
                if (!item) continue;
                ids.insert(item->shelf->GetDBRecordID());
                if (item->shelf->m_files.GetCount() > 0) shelfWithFiles = true;
                if (!knowUser)
                    noneOwn = false;
                else if (IsOwnShelf(*item->shelf))
                    noneOwn = false;
                else
                    allOwn = false;
            } else if (const CMOXShelfFileModelItem* file = FileItem(proxy, index)) {
                // Notes whether the first file has a base file to compare with; the result is used
                // only when exactly one file is selected.
                if (files++ == 0) contentChange = file->shelfFile->m_baseFileID != kNone;
                // Marks a file whose shelf is not itself selected. Together with a selected shelf
                // this blocks deletion, as the two would mean different things.
                if (!rows.contains(index.parent())) fileOutside = true;
                if (const CMOXShelfModelItem* parent = ShelfItem(proxy, index.parent())) {
                    ids.insert(parent->shelf->GetDBRecordID());
                    if (knowUser && !IsOwnShelf(*parent->shelf)) filesAllOwn = false;
                }
            }
        }
    }
    const size_t distinct = ids.size();
    const bool modify = CanUserDo(kRightModifyShelves);
    const bool others = CanUserDo(kRightEditOtherUsersShelves);
    m_buttonShelveFiles->setEnabled(shelves == 1 && distinct == 1 && allOwn && modify);
    // Needs a single shelf, reached through its files or through its own row; a shelf row alone
    // counts only when it has files.
    m_buttonUnshelveFiles->setEnabled(distinct == 1 && (files >= 1 || shelfWithFiles));
    m_buttonViewFile->setEnabled(shelves == 0 && files == 1);
    // A new file has no base to compare with, so differences need a content change.
    m_buttonDifferences->setEnabled(shelves == 0 && files == 1 && contentChange);
    // One bit of the mask set in the mainline's flags is enough to disable the command.
    m_buttonCreateShelf->setEnabled(modify && (states & kNoNewShelfStates) == 0);
    // The user's own shelf needs the right to modify shelves, another user's the right to edit
    // those of others.
    m_buttonEditShelf->setEnabled(shelves == 1 && distinct == 1 && (allOwn ? modify : others));
    // With files only, they must come from one shelf, belong to the user's own shelf and be open
    // to change.
    if (shelves == 0)
        m_buttonDelete->setEnabled(files >= 1 && distinct == 1 && modify && filesAllOwn);
    else
        m_buttonDelete->setEnabled(!fileOutside &&
                                   ((modify && others) || (modify && allOwn) || (others && noneOwn)));
    mirror();
    // Only a single shelf or a single file counts as a selection for listeners; two rows, or none,
    // report it as lost.
    if ((shelves == 1 && files == 0) || (shelves == 0 && files == 1))
        emit signalShelvesTreeGainedSelection();
    else
        emit signalShelvesTreeLostSelection();
}

// ---------------------------------------------------------------- links

void CMOXShelvesPane::PopulateSelectedData(CZQString& mainline, uint32_t& shelfId) const {
    // The mainline is filled in even when no single shelf can be named and the id stays kNone.
    mainline = GetMainlineName();
    shelfId = kNone;
    const QModelIndexList rows = m_treeviewShelves->selectedIndexes();
    const CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    if (rows.size() == 1)
        if (const CMOXShelfModelItem* item = ShelfItem(proxy, rows.front())) {
            shelfId = item->shelf->GetDBRecordID();
            return;
        }
    CMOXShelfListShared shelves;
    GetSelectedShelves(shelves);
    // Stops here because GetSelectedShelfFiles would accept a shelf together with its only file,
    // and this selection should name no shelf.
    if (shelves.GetCount() > 0) return;
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    // One file selected on its own names the shelf it is in.
    if (shelf && files.GetCount() == 1) shelfId = shelf->GetDBRecordID();
}

// Follows the same steps as PopulateSelectedData but gives the shelf's name, or an empty text when
// the selection names no single shelf.
CZQString CMOXShelvesPane::GetSelectionName() const {
    const QModelIndexList rows = m_treeviewShelves->selectedIndexes();
    const CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    if (rows.size() == 1)
        if (const CMOXShelfModelItem* item = ShelfItem(proxy, rows.front())) return item->shelf->m_name;
    CMOXShelfListShared shelves;
    GetSelectedShelves(shelves);
    if (shelves.GetCount() > 0) return CZQString();
    CMOXShelfFileListShared files;
    const CMOXShelf* shelf = GetSelectedShelfFiles(files);
    return shelf && files.GetCount() == 1 ? shelf->m_name : CZQString();
}

void CMOXShelvesPane::SelectFromHyperlink(const CZQString& mainline, uint32_t shelfId) {
    m_comboMainline->SetSelectedBranch(mainline, mainline, true, false);
    // The last entry is the widest filter this user is offered, so the linked shelf has the best
    // chance of being shown. It is set before the search, since the change of filter is what
    // fetches the missing shelves.
    m_comboFilter->setCurrentIndex(m_comboFilter->count() - 1);
    SetSelectedShelfByID(mainline, shelfId);
}

void CMOXShelvesPane::SetSelectedShelfByID(const CZQString& mainline, uint32_t shelfId) {
    CMOXShelvesSortFilterProxyModel* proxy = GetProxy();
    if (proxy && m_doc && m_doc->ClientCache()) {
        // The mainline's rows are brought in first when the link arrives
        // before they were fetched.
        slotMainlineChanged(false);
        const QModelIndex source =
            m_doc->ClientCache()->Part<CMOXShelvesController>().GetModel().FindModelIndexForShelfID(mainline, shelfId);
        // The shelf must be in the model and also pass this view's filters; when either fails, the
        // warning below is shown.
        if (source.isValid() && proxy->mapFromSource(source).isValid()) {
            SelectShelfRow(source);
            return;
        }
    }
    CZQString text("Cannot find a shelf for the ");
    text += ZQShownName(mainline);
    text += " mainline branch with ID ";
    text += CZQString(shelfId);
    text += ".";
    VRMessageBox(text, this, QMessageBox::Warning);
}

// ---------------------------------------------------------------- columns and menus

CZQString CMOXShelvesPane::GetColumnSettingsInSaveFormat() const {
    CZQString text;
    CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(m_treeviewShelves, text);
    return text;
}

void CMOXShelvesPane::SetColumnSettingsFromSaveFormat(const CZQString& text) {
    CMOXDialogConfiguration::RestoreConfigurationToCMOXTreeView(text, m_treeviewShelves);
}

void CMOXShelvesPane::ViewIsClosed() { m_comboMainline->ViewIsClosed(); }

// The column is the model's number and not its place on screen, so moved columns are still found.
// Numbers out of range count as hidden.
bool CMOXShelvesPane::IsDetailsColumnVisible(int column) const {
    const QHeaderView* header = m_treeviewShelves ? m_treeviewShelves->header() : nullptr;
    return header && column >= 0 && column < header->count() && !header->isSectionHidden(column);
}

void CMOXShelvesPane::slotContextMenuView(const QPoint& position) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // The position arrives in coordinates of the viewport, so it is mapped from there and not from
    // the tree with its header.
    m_shelfMenu->exec(m_treeviewShelves->viewport()->mapToGlobal(position));
}

void CMOXShelvesPane::slotContextMenuHeader(const QPoint& position) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // The menu's order: Shelf/File, Owner, Branch, Change, Date Shelved,
    // Description, Shared with users, Version.
    static const int kColumns[] = {0, 1, 2, 3, 7, 4, 5, 6};
    int entry = 0;
    for (QAction* action : m_headerMenu->actions()) {
        if (entry >= 8) break;
        // Ties the entry to its column for slotCustomColumnActionClicked: the fifth entry, Date
        // Shelved, carries 7. The counter moves on only in the next statement, so both use the
        // same column.
        action->setData(kColumns[entry]);
        // Set each time the menu opens, because columns can also be hidden or shown by restored
        // settings.
        action->setChecked(IsDetailsColumnVisible(kColumns[entry++]));
    }
    QHeaderView* header = m_treeviewShelves->header();
    m_headerMenu->exec(header->viewport()->mapToGlobal(position));
}

void CMOXShelvesPane::slotCustomColumnActionClicked(QAction* action) {
    // An entry that was given no column number is ignored.
    if (!action || !action->data().isValid() || action->data().toInt() < 0) return;
    m_treeviewShelves->ShowColumnFromMenu(action->data().toInt(), action->isChecked(), kShownColumnWidth, false);
}

void CMOXShelvesPane::resizeEvent(QResizeEvent* event) {
    // A change of height alone leaves the row of combo boxes as it is.
    if (event->size().width() != event->oldSize().width()) ResizeComboBoxControls();
    QWidget::resizeEvent(event);
}

void CMOXShelvesPane::ResizeComboBoxControls() {
    // Changing the maximum width can start a new layout and lead back here; the flag ends that
    // loop.
    if (m_resizing) return;
    m_resizing = true;
    const int spacing = m_gridLayout->horizontalSpacing();
    // What is left of the tree's width for the mainline box. For example, a tree of 800, labels of
    // 60 and 90, a spacing of 6, no spacer minimum and a filter box of 150 leave 800 - 60 - 90 -
    // 24 - 150 = 476.
    const int available = Width(m_treeviewShelves) - Width(m_labelMainline) - Width(m_labelFilter) - 4 * spacing -
                          m_spacerFilters->minimumSize().width() - m_comboFilter->sizeHint().width();
    // With 476 available, a wished width of 300 gives 300 and one of 600 gives 476. The limit
    // never falls below 100, even when the available width is negative.
    m_comboMainline->setMaximumWidth(std::max(kMinimumComboWidth, std::min(available, m_comboMainline->GetWidthHint())));
    m_resizing = false;
}

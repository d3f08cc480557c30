/*
 * Builds and runs a window with a filter bar on top, a branch tree, a repository tree and a file
 * list with detail tabs below, and a status bar. The constructor lays out the form with setupUi,
 * then InitializeCtrls ties the panes to the document's model manager through a controller. The
 * controller's selection signals are passed on as the window's own and also refresh the status
 * texts and mark the detail tabs stale. Three flags remember which pane last had the focus, so
 * that commands keep following it while a combo box or the menus have the keyboard. Closing cuts
 * the links to the document's cache and the main window before the destructor lets the controller
 * go.
 */
#include "gui/browse/CMOXSourceView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalMapper>
#include <QSpacerItem>
#include <QStyle>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/MOXStatusMessageRoom.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/MOX_Constants.h"

namespace {

// The translation context is fixed here, so texts from the form and from the window are looked up
// under the same one.
QString Tr(const char* text) { return QCoreApplication::translate("SourceView", text); }

// Stands for "no branch" in GetCurrentBranchID. Zero can't serve for that, because
// IsMainlineBranchSelected takes record ID 0 as the mainline.
constexpr uint32_t kNoID = 0xFFFFFFFF;
constexpr int kDefaultPaneWidth = 150;
constexpr int kDefaultFileListHeight = 170;
// Despite the name this also serves as a width: ApplySplitterSizes uses it as the starting share
// of the file area beside the repository tree, and SplitRepoTreeFromFileList compares against it.
constexpr int kDetailsPaneHeight = 190;
constexpr int kComboMinimumWidth = 140;
// The least maximum width ResizeTopBarControls gives a combo box. Keep it at or above
// kComboMinimumWidth, otherwise a box could get a maximum below its minimum.
constexpr int kComboFloorWidth = 150;

// A value outside the range is replaced by the fallback, not moved to the nearest bound: a saved
// width of 5000 with the range 1 to 4096 and fallback 150 gives 150. With -1 as fallback the
// result tells whether the value was usable at all.
int InRange(int value, int low, int high, int fallback) { return value >= low && value <= high ? value : fallback; }

// A tree's sort order as its header shows it: descending only when the
// header holds a descending primary order.
bool SortAscending(const CMOXTreeView* tree) {
    // A missing tree or header counts as ascending, which is also what the two GetSortAscending
    // methods answer when there is no splitter.
    if (!tree || !tree->GetSortHeader()) return true;
    const CVRQCustSortHeaderView* header = tree->GetSortHeader();
    return !(header->m_primarySortCol >= 0 && header->m_primarySortOrder == Qt::DescendingOrder);
}

// Counts the widget itself and its descendants in the same window. With the focus in another
// application, or a null widget, the answer is false.
bool HasFocusWithin(const QWidget* widget) {
    QWidget* focus = QApplication::focusWidget();
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace

// ---------------------------------------------------------------- file area

CMOXSourceViewFileContainer::CMOXSourceViewFileContainer(QWidget* parent, const char* name)
    : CVRSplitter(parent, name) {}

// QWidget::hasFocus is not virtual, so this wider meaning reaches only callers that hold the
// container type. PaneHasFocus works on a plain QWidget pointer and therefore takes its own flag
// for looking inside.
bool CMOXSourceViewFileContainer::hasFocus() const { return HasFocusWithin(this); }

// Both the file list and the detail tabs report their loss of focus here. When the focus merely
// moved from one to the other it is still within the container, and nothing is reported.
void CMOXSourceViewFileContainer::slotFileViewLostFocus() {
    if (!hasFocus()) emit signalLostFocus();
}

void CMOXSourceViewFileContainer::focusOutEvent(QFocusEvent* event) {
    CVRSplitter::focusOutEvent(event);
    emit signalLostFocus();
}

// ---------------------------------------------------------------- form

void Ui_SourceView::setupUi(QMainWindow* window) {
    // The widgets are only created and placed here. The trees, the file list and the details pane
    // get null for their document or view; the controller and InitializeCtrls join them to the
    // data afterwards.
    window->setObjectName(QStringLiteral("SourceView"));
    window->resize(705, 350);
    // As short as its rows allow: the window area above the Information pane
    // of a main window at 960x600 is shorter than 350 (the lists scroll).
    window->setMinimumSize(600, 0);
    m_widgetMain = new QWidget(window);
    m_widgetMain->setObjectName(QStringLiteral("m_widgetMain"));
    gridLayout_2 = new QGridLayout(m_widgetMain);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    m_labelBranch = new QLabel(Tr("Branch:"), m_widgetMain);
    m_labelBranch->setObjectName(QStringLiteral("m_labelBranch"));
    m_comboBranches = new CMOXBranchComboBox(m_widgetMain);
    m_comboBranches->setObjectName(QStringLiteral("m_comboBranches"));
    m_comboBranches->setMinimumSize(kComboMinimumWidth, 22);
    // The size hint does not follow the entries, so a long branch name can't push the bar wider.
    // ResizeTopBarControls decides how much of the name shows.
    m_comboBranches->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboBranches->setAccessibleName(Tr("Branch combo box"));
    m_comboBranches->setAccessibleDescription(Tr("Select the branch"));
    m_labelBranch->setBuddy(m_comboBranches);
    m_spacerBranch = new QSpacerItem(20, 16, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_labelFilter = new QLabel(Tr("Filter:"), m_widgetMain);
    m_labelFilter->setObjectName(QStringLiteral("m_labelFilter"));
    m_comboFilters = new CMOXComboBox(m_widgetMain);
    m_comboFilters->setObjectName(QStringLiteral("m_comboFilters"));
    m_comboFilters->setMinimumSize(kComboMinimumWidth, 22);
    m_comboFilters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboFilters->setAccessibleName(Tr("Filter combo box"));
    m_comboFilters->setAccessibleDescription(Tr("Select the filter"));
    m_labelFilter->setBuddy(m_comboFilters);
    m_checkRecursive = new QCheckBox(Tr("List recursively"), m_widgetMain);
    m_checkRecursive->setObjectName(QStringLiteral("m_checkRecursive"));
    m_checkRecursive->setAccessibleName(Tr("List Recursively check box"));
    m_checkRecursive->setAccessibleDescription(Tr("List recursively"));
    m_spacerFind = new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_editFind = new CVRQSearchLineEdit(m_widgetMain, QString());
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setMinimumWidth(175);
    m_editFind->setAccessibleName(Tr("find editable text"));
    m_editFind->setAccessibleDescription(Tr("enter filename search"));
    hboxLayout->addWidget(m_labelBranch);
    // The two combo boxes have the row's only stretch factors and grow up to the maximum widths
    // ResizeTopBarControls sets. The expanding spacer after this box takes what they leave.
    hboxLayout->addWidget(m_comboBranches, 1);
    hboxLayout->addItem(m_spacerBranch);
    hboxLayout->addWidget(m_labelFilter);
    hboxLayout->addWidget(m_comboFilters, 1);
    hboxLayout->addWidget(m_checkRecursive);
    hboxLayout->addItem(m_spacerFind);
    hboxLayout->addWidget(m_editFind);
    gridLayout_2->addLayout(hboxLayout, 0, 0);

    m_splitterMain = new QSplitter(Qt::Horizontal, m_widgetMain);
    m_splitterMain->setObjectName(QStringLiteral("m_splitterMain"));
    m_pBranchTreeView = new CMOXBranchTreeView(m_splitterMain, nullptr, nullptr);
    m_pBranchTreeView->setObjectName(QStringLiteral("m_pBranchTreeView"));
    m_pBranchTreeView->setMinimumWidth(75);
    // With this policy a right click emits customContextMenuRequested, which InitializeCtrls
    // connects to the menu slots. Both trees need it; the file list has a context menu signal of
    // its own.
    m_pBranchTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pBranchTreeView->setAccessibleName(QString());
    m_pBranchTreeView->setAccessibleDescription(QString());
    m_stackedRepoFiles = new QStackedWidget(m_splitterMain);
    m_stackedRepoFiles->setObjectName(QStringLiteral("m_stackedRepoFiles"));
    m_stackedRepoFiles->setLineWidth(0);
    m_RepoFiles = new QWidget(m_stackedRepoFiles);
    m_RepoFiles->setObjectName(QStringLiteral("m_RepoFiles"));
    gridLayout = new QGridLayout(m_RepoFiles);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_splitterRepoFileView = new QSplitter(Qt::Horizontal, m_RepoFiles);
    m_splitterRepoFileView->setObjectName(QStringLiteral("m_splitterRepoFileView"));
    // The repository tree and the file area can't be dragged to nothing. The main splitter keeps
    // Qt's default, so there the branch tree can be collapsed.
    m_splitterRepoFileView->setChildrenCollapsible(false);
    m_pRepoTreeView = new CMOXRepoTreeView(m_splitterRepoFileView, nullptr, true);
    m_pRepoTreeView->setObjectName(QStringLiteral("m_pRepoTreeView"));
    m_pRepoTreeView->setMinimumWidth(75);
    m_pRepoTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_splitterFilePane = new CMOXSourceViewFileContainer(m_splitterRepoFileView, "m_splitterFilePane");
    m_splitterFilePane->setOrientation(Qt::Vertical);
    m_splitterFilePane->setChildrenCollapsible(false);
    m_pFileListView = new CMOXSourceFileListView(m_splitterFilePane, nullptr);
    m_pFileListView->setObjectName(QStringLiteral("m_pFileListView"));
    m_pFileListView->setMinimumSize(150, 75);
    // Given no view and no document yet, the pane stays empty until its own InitializeCtrls is
    // called with both. Until then its tab widget and history pane are null, hence the checks
    // where they are used.
    m_pFileDetailTabs = new CMOXSourceFileDetailsPane(m_splitterFilePane, nullptr, nullptr);
    m_pFileDetailTabs->setObjectName(QStringLiteral("m_pFileDetailTabs"));
    m_pFileDetailTabs->setMinimumSize(150, 125);
    // The order of these calls fixes the indexes other methods count on: file list 0 and details 1
    // in this splitter, repository tree 0 and file area 1 in the next.
    m_splitterFilePane->addWidget(m_pFileListView);
    m_splitterFilePane->addWidget(m_pFileDetailTabs);
    m_splitterRepoFileView->addWidget(m_pRepoTreeView);
    m_splitterRepoFileView->addWidget(m_splitterFilePane);
    gridLayout->addWidget(m_splitterRepoFileView, 0, 0);
    m_stackedRepoFiles->addWidget(m_RepoFiles);
    m_Loading = new QWidget(m_stackedRepoFiles);
    m_Loading->setObjectName(QStringLiteral("m_Loading"));
    gridLayout_3 = new QGridLayout(m_Loading);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    m_RepoFileLoadingSpinner = new WaitingSpinnerWidget(m_Loading, true, true);
    m_RepoFileLoadingSpinner->setObjectName(QStringLiteral("m_RepoFileLoadingSpinner"));
    gridLayout_3->addWidget(m_RepoFileLoadingSpinner, 0, 0);
    // Becomes page 1, the loading page, with the panes as page 0. GetShownPage, ShowPanesPage,
    // focusInEvent and event compare against these numbers, so the two pages must keep their
    // order.
    m_stackedRepoFiles->addWidget(m_Loading);
    m_stackedRepoFiles->setCurrentIndex(0);
    // Branch tree 0 and everything else 1: ApplySplitterSizes, ShowBranchTree and
    // GetBranchTreeWindowWidth read and write sizes by these indexes.
    m_splitterMain->addWidget(m_pBranchTreeView);
    m_splitterMain->addWidget(m_stackedRepoFiles);
    gridLayout_2->addWidget(m_splitterMain, 1, 0);
    window->setCentralWidget(m_widgetMain);

    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    statusbar->setSizeGripEnabled(true);
    window->setStatusBar(statusbar);

    window->setWindowTitle(Tr("Source View"));
    window->setAccessibleName(Tr("Source View"));
    window->setAccessibleDescription(Tr("Source View"));
    QWidget::setTabOrder(m_comboBranches, m_comboFilters);
    QWidget::setTabOrder(m_comboFilters, m_checkRecursive);
    QWidget::setTabOrder(m_checkRecursive, m_editFind);
    QWidget::setTabOrder(m_editFind, m_pBranchTreeView);
    // The chain stops at the repository tree here; InitializeCtrls continues it through the file
    // list's views and the detail tabs.
    QWidget::setTabOrder(m_pBranchTreeView, m_pRepoTreeView);
}

// ---------------------------------------------------------------- controller

CMOXSourceViewController::CMOXSourceViewController(CMOXBranchRepoFileModelManager* manager,
                                                   CMOXBranchComboBox* branchCombo, CMOXBranchTreeView* branchTree,
                                                   CMOXRepoTreeView* repoTree, CMOXSourceFileListView* fileList,
                                                   CMOXSourceView* view, QObject* parent)
    : CMOXCommonBranchRepoFileViewController(manager, branchTree, repoTree, fileList, branchCombo, parent),
      m_sourceView(view) {
    // The tree is created in setupUi, before any controller exists, so it learns of its controller
    // only now.
    if (branchTree) branchTree->SetViewController(this, nullptr);
}

void CMOXSourceViewController::UndoRecursiveSettingIfNeeded(bool branchChanged) {
    // Branch changes that happen while the controller is updating leave the recursive setting
    // alone; the window is asked to undo it only outside such an update.
    if (m_sourceView && !IsUpdating()) m_sourceView->UndoRecursiveSettingIfNeeded(branchChanged);
}

// ---------------------------------------------------------------- window

CMOXSourceView::CMOXSourceView(QWidget* parent, CMOXClientDoc* doc)
    : CVRMDIWindow(parent, doc, kMOXDialogType_SourceView) {}

// The main window host also serves as the document, so it is passed on twice.
CMOXSourceView::CMOXSourceView(QWidget* parent, MOXMainWindowHost* mainWindow, int branchTreeWidth,
                               bool branchTreeSortAscending, int repoTreeWidth, bool repoTreeSortAscending,
                               int fileListPaneHeight)
    : CMOXSourceView(parent, mainWindow, mainWindow, branchTreeWidth, branchTreeSortAscending, repoTreeWidth,
                     repoTreeSortAscending, fileListPaneHeight) {}

// The form must exist before InitializeCtrls runs, since that method uses nearly every widget of
// it. The main window and the document may both be null; the code that uses them tests for that.
CMOXSourceView::CMOXSourceView(QWidget* parent, CMOXClientDoc* doc, MOXMainWindowHost* mainWindow, int branchTreeWidth,
                               bool branchTreeSortAscending, int repoTreeWidth, bool repoTreeSortAscending,
                               int fileListPaneHeight)
    : CVRMDIWindow(parent, doc, kMOXDialogType_SourceView), m_mainWindow(mainWindow) {
    setupUi(this);
    // Its lists take what height the area has.
    SetMayShrinkToArea(true);
    setWindowTitle(Tr("Source View"));
    // Both sizes go into one icon, from which Qt picks the better match. Without the first pixmap
    // no icon is set, even when the 32 one exists.
    if (g_ppixmapSourceView) {
        QIcon icon(*g_ppixmapSourceView);
        if (g_ppixmapSourceView32) icon.addPixmap(*g_ppixmapSourceView32);
        setWindowIcon(icon);
    }
    // The mapper turns the signals of the objects mapped to it into one call with a number, so a
    // single slot can serve them. It goes with the window as its child.
    m_stateMapper = new QSignalMapper(this);
    connect(m_stateMapper, &QSignalMapper::mappedInt, this, &CMOXSourceView::slotStateChanged);
    InitializeCtrls(branchTreeWidth, branchTreeSortAscending, repoTreeWidth, repoTreeSortAscending,
                    fileListPaneHeight);
}

CMOXSourceView::~CMOXSourceView() {
    // The focus moves while the panes go: nothing here watches it then.
    disconnect(m_activationFocusWatch);
    if (m_comboFilters) RemoveAdvancedFindFromComboBox();
    // InitializeCtrls creates the filter without a parent, so Qt's deletion of children doesn't
    // reach it. Once deleted, a filter is dropped from the objects it was installed on.
    delete m_fileListKeyFilter;
    // The controller lets go of the panes before they go.
    m_controller.reset();
}

void CMOXSourceView::InitializeCtrls(int branchTreeWidth, bool branchTreeSortAscending, int repoTreeWidth,
                                     bool repoTreeSortAscending, int fileListPaneHeight) {
    // The spinner is started once and keeps turning behind page 0, so showing the loading page
    // later is just a change of page.
    m_RepoFileLoadingSpinner->start();
    m_stackedRepoFiles->setCurrentIndex(0);
    BuildStatusBar();
    CMOXClientDoc* doc = GetClientDoc();
    // The manager is a part of the document's client cache and is borrowed, not owned. Without a
    // document the controller gets null, which is why later code tests GetModelManager.
    CMOXBranchRepoFileModelManager* manager =
        doc ? &doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>() : nullptr;
    // The controller has to exist before the connecting methods below, which all use it as a
    // sender.
    m_controller.reset(new CMOXSourceViewController(manager, m_comboBranches, m_pBranchTreeView, m_pRepoTreeView,
                                                    m_pFileListView, this));
    m_pRepoTreeView->Sort(0, repoTreeSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder, -1,
                          Qt::AscendingOrder);
    BuildMenus();
    connect(m_controller.get(), &CMOXCommonBranchRepoFileViewController::signalDroppedDataOnRepo, this,
            &CMOXSourceView::slotDroppedData);
    connect(m_pFileListView, &CMOXSourceFileListView::signalDroppedData, this, &CMOXSourceView::slotDroppedData);
    // Notes where Qt puts the focus when the window is activated on the loading page. Only the
    // first change after event() raised the flag counts: a widget inside this window is kept,
    // another one gives null. The connection is stored so that the destructor can cut it before
    // the panes go.
    m_activationFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!m_awaitingActivationFocus) return;
        m_awaitingActivationFocus = false;
        m_activationFocus = now && isAncestorOf(now) ? now : nullptr;
    });
    // Qt calls receivers in the order they were connected. Forwarding comes first, so listeners of
    // the window hear that a pane gained the focus before slotFocusInViewEvent sends the selection
    // signals again.
    ConnectFocusForwarding();
    ConnectFocusIn(true);
    connect(m_pBranchTreeView, &QWidget::customContextMenuRequested, this,
            &CMOXSourceView::slotContextMenuBranchTreeView);
    connect(m_pRepoTreeView, &QWidget::customContextMenuRequested, this,
            &CMOXSourceView::slotContextMenuRepoTreeView);
    connect(m_pFileListView, &CMOXSourceFileListView::customFileViewContextMenuRequested, this,
            &CMOXSourceView::slotContextMenuFileListView);
    // The filter lets eventFilter see a combo box gain the focus and hand the commands back to the
    // pane that last had it.
    m_comboBranches->installEventFilter(this);
    m_comboFilters->installEventFilter(this);

    // Builds the tabs, provided there is a document. It comes before anything below asks for the
    // tab widget.
    m_pFileDetailTabs->InitializeCtrls(this, doc);
    m_splitterFilePane->setStretchFactor(0, 1);
    // The details stay hidden until ShowFileDetailPane is called, though the sizes applied next
    // already include a share for them.
    m_pFileDetailTabs->hide();
    ApplySplitterSizes(branchTreeWidth, repoTreeWidth, fileListPaneHeight);

    // ResizeTopBarControls and EnsureProperMinimumWidth read the margins, spacing and minimum of
    // this row through the pointer.
    m_topBarLayout = hboxLayout;
    m_comboBranches->m_resizeOnCommit = false;
    m_comboFilters->m_resizeOnCommit = false;
    m_comboBranches->setMinimumWidth(kComboMinimumWidth);
    m_comboBranches->SetDisplayCurrentAsSelected(true);
    m_pBranchTreeView->Sort(0, branchTreeSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder, -1,
                            Qt::AscendingOrder);
    InitializeFilterBar();

    m_fileListKeyFilter = new CMOXSourceFileListViewEventFilter();
    m_pFileListView->installEventFilter(m_fileListKeyFilter);
    connect(m_fileListKeyFilter, &CMOXSourceFileListViewEventFilter::signalMenuKeyPressed, m_pFileListView,
            &CMOXSourceFileListView::slotContextMenuFileListViewFromKeyboard);
    ConnectErrorsAndSelection();

    // Continues the tab order from where setupUi left it. A view that doesn't exist is skipped
    // without moving `previous`, so the chain closes over the gap.
    QWidget* previous = m_pRepoTreeView;
    for (QWidget* next : {static_cast<QWidget*>(m_pFileListView->GetDetailsView()),
                          static_cast<QWidget*>(m_pFileListView->GetThumbnailsView()),
                          static_cast<QWidget*>(m_pFileDetailTabs)}) {
        if (!next) continue;
        setTabOrder(previous, next);
        previous = next;
    }
    ResizeAllHeaders();
    // Has no effect while the window is hidden, because real widths are known only after layout;
    // show() calls it again.
    ResizeTopBarControls();
    // As a window of its own (not docked), it widens where the screen has
    // room to show the chosen branch and filter whole.
    VRQt_WidenWindowToShowTexts(this, {m_comboBranches, m_comboFilters});
    // The connected signals fire on changes only, so the labels get their first texts here.
    slotUpdateStatusBarSelectionText();
    slotUpdateStatusBarWorkingDirText();
}

void CMOXSourceView::BuildStatusBar() {
    m_loginLabel = new QLabel(statusbar);
    m_selectionLabel = new QLabel(statusbar);
    m_workDirLabel = new QLabel(statusbar);
    for (QLabel* label : {m_loginLabel, m_selectionLabel, m_workDirLabel}) {
        // User names and folders are shown as they are, never as markup.
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        statusbar->addPermanentWidget(label);
    }
    MOXGiveStatusMessageRoom(statusbar, {m_selectionLabel, m_workDirLabel, m_loginLabel});
    // Without a main window there is no other status bar to show the texts, so this one stays
    // visible.
    bool shown = true;
    if (m_mainWindow) {
        m_mainWindow->OnStatusBarLoginText(this, [this](const QString& text) { slotUpdateStatusBarLoginText(text); });
        m_mainWindow->OnStatusBarMessage(statusbar, [this](const QString& text) { statusbar->showMessage(text); });
        // The lambda's `shown` is its own parameter, the value the main window sends later, and
        // not the local variable of the same name.
        m_mainWindow->OnSourceViewStatusBarsShown(this, [this](bool shown) { slotShowStatusBar(shown); });
        // Docked, the main window shows the texts in its own status bar.
        shown = m_mainWindow->IsShowingStatusbar() && !m_mainWindow->IsDockedUIMode();
    }
    // Sets the first state only. Later changes come through the callback registered above, which
    // ends in slotShowStatusBar.
    statusbar->setVisible(shown);
}

void CMOXSourceView::BuildMenus() {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a main window there are no shared actions, and the menus are created with null for
    // them.
    const CMOXActions* actions = m_mainWindow ? &m_mainWindow->GetActions() : nullptr;
    m_branchMenu = new CMOXPopupMenu(m_pBranchTreeView, doc);
    m_branchMenu->CreateMenu(CMOXPopupMenu::MenuBranchTree, actions);
    m_repoMenu = new CMOXPopupMenu(m_pRepoTreeView, doc);
    m_repoMenu->CreateMenu(CMOXPopupMenu::MenuRepositoryTree, actions);
    m_fileMenu = new CMOXPopupMenu(m_pFileListView, doc);
    m_fileMenu->CreateMenu(CMOXPopupMenu::MenuFileList, actions);
    // Borrowed from the file menu and possibly null. The connection below is made anew with every
    // rebuild, since the old submenu went with the old file menu.
    m_stateMenu = m_fileMenu->m_pStateMenu;
    if (m_stateMenu)
        connect(m_stateMenu, &QMenu::aboutToShow, this, &CMOXSourceView::slotAboutToShowStateMenu);
}

void CMOXSourceView::RebuildCustomContextMenus() {
    delete m_branchMenu;
    delete m_repoMenu;
    delete m_fileMenu;
    // Cleared, not deleted: it belonged to m_fileMenu, which has just gone. BuildMenus then sets
    // all four pointers again, so a pointer to one of the old menus must not be kept across this
    // call.
    m_stateMenu = nullptr;
    BuildMenus();
}

void CMOXSourceView::ConnectFocusForwarding() {
    CMOXCommonBranchRepoFileViewController* controller = m_controller.get();
    // Signals are connected to the window's own signals, so its listeners needn't know the
    // controller. Being direct, the calls are finished before the controller's emit returns, and
    // listeners see the selection as it is at that moment.
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXSourceView::signalBranchSelectionChanged, Qt::DirectConnection);
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, this,
            &CMOXSourceView::signalRepoSelectionChanged, Qt::DirectConnection);
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalFileSelectionChanged, this,
            &CMOXSourceView::signalFileSelectionChanged, Qt::DirectConnection);
    connect(m_pBranchTreeView, &CMOXTreeView::signalGainedFocus, this, &CMOXSourceView::signalBranchViewGainedFocus,
            Qt::DirectConnection);
    connect(m_pBranchTreeView, &CMOXTreeView::signalLostFocus, this, &CMOXSourceView::signalBranchViewLostFocus,
            Qt::DirectConnection);
    connect(m_pRepoTreeView, &CMOXTreeView::signalGainedFocus, this, &CMOXSourceView::signalRepoViewGainedFocus,
            Qt::DirectConnection);
    connect(m_pRepoTreeView, &CMOXTreeView::signalLostFocus, this, &CMOXSourceView::signalRepoViewLostFocus,
            Qt::DirectConnection);
    // The file list and the detail tabs share one gained signal, because the window treats them as
    // a single file area.
    connect(m_pFileListView, &CMOXSourceFileListView::signalGainedFocus, this,
            &CMOXSourceView::signalFileViewGainedFocus, Qt::DirectConnection);
    connect(m_pFileDetailTabs, &CMOXSourceFileDetailsPane::signalGainedFocus, this,
            &CMOXSourceView::signalFileViewGainedFocus, Qt::DirectConnection);
    // The loss of focus takes a detour: list and tabs report to the container, and the window
    // hears only from the container. Connected straight to the window, a move from the list to the
    // tabs would look like leaving the file area.
    connect(m_splitterFilePane, &CMOXSourceViewFileContainer::signalLostFocus, this,
            &CMOXSourceView::signalFileViewLostFocus, Qt::DirectConnection);
    connect(m_pFileListView, &CMOXSourceFileListView::signalLostFocus, m_splitterFilePane,
            &CMOXSourceViewFileContainer::slotFileViewLostFocus, Qt::DirectConnection);
    connect(m_pFileDetailTabs, &CMOXSourceFileDetailsPane::signalLostFocus, m_splitterFilePane,
            &CMOXSourceViewFileContainer::slotFileViewLostFocus, Qt::DirectConnection);
}

void CMOXSourceView::ConnectFocusIn(bool on) {
    if (!on) {
        // Disconnecting by stored handle removes exactly these connections and leaves the
        // forwarding of the same signals in place.
        for (const QMetaObject::Connection& connection : m_focusInConnections) disconnect(connection);
        m_focusInConnections.clear();
        return;
    }
    // A list that isn't empty means the connections already exist; making them twice would run
    // slotFocusInViewEvent twice for one focus change.
    if (!m_focusInConnections.isEmpty() || !m_pBranchTreeView) return;
    m_focusInConnections << connect(m_pBranchTreeView, &CMOXTreeView::signalGainedFocus, this,
                                    &CMOXSourceView::slotFocusInViewEvent)
                         << connect(m_pRepoTreeView, &CMOXTreeView::signalGainedFocus, this,
                                    &CMOXSourceView::slotFocusInViewEvent)
                         << connect(m_pFileListView, &CMOXSourceFileListView::signalGainedFocus, this,
                                    &CMOXSourceView::slotFocusInViewEvent)
                         << connect(m_pFileDetailTabs, &CMOXSourceFileDetailsPane::signalGainedFocus, this,
                                    &CMOXSourceView::slotFocusInViewEvent);
}

// Calls don't nest: a single enable undoes any number of disables, and repeating it changes
// nothing.
void CMOXSourceView::EnableFocusInBehavior() { ConnectFocusIn(true); }
void CMOXSourceView::DisableFocusInBehavior() { ConnectFocusIn(false); }

void CMOXSourceView::ConnectErrorsAndSelection() {
    CMOXCommonBranchRepoFileViewController* controller = m_controller.get();
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate, this,
            &CMOXSourceView::slotEmptyViewsAndDisplayError);
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalResetViewsAndRemoveErrors, this,
            &CMOXSourceView::slotResetViewsAndRemoveError);
    // A view without a document has no manager. The manager's loss of the server ends in the same
    // slots as an error during the controller's own update.
    if (CMOXBranchRepoFileModelManager* manager = controller->GetModelManager()) {
        connect(manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect, this,
                &CMOXSourceView::slotEmptyViewsAndDisplayError);
        connect(manager, &CMOXBranchRepoFileModelManager::signalServerReconnect, this,
                &CMOXSourceView::slotResetViewsAndRemoveError);
    }
    // Both texts depend on branch and repository alike: the selection text names what is selected,
    // and the working directory is that of the selected repository.
    for (auto signal : {&CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged,
                        &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged})
        connect(controller, signal, this, [this] {
            slotUpdateStatusBarSelectionText();
            slotUpdateStatusBarWorkingDirText();
        });
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
            &CMOXSourceView::slotBranchSelectionChanged);
    // A new repository changes what the file list holds, so the tabs are marked stale for it just
    // as for a new file selection further down.
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalRepoSelectionChanged, m_pFileDetailTabs,
            &CMOXSourceFileDetailsPane::slotFileListSelectionChanged);
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalFileSelectionChanged, this,
            &CMOXSourceView::slotUpdateStatusBarSelectionText);
    // A repository's file list arrives after its selection changed: the
    // total counts the rows it brought, and those a refresh adds or drops.
    if (QAbstractItemModel* files = controller->GetFileListProxy()) {
        connect(files, &QAbstractItemModel::modelReset, this, &CMOXSourceView::slotUpdateStatusBarSelectionText);
        connect(files, &QAbstractItemModel::layoutChanged, this, &CMOXSourceView::slotUpdateStatusBarSelectionText);
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(files, signal, this, &CMOXSourceView::slotUpdateStatusBarSelectionText);
    }
    connect(controller, &CMOXCommonBranchRepoFileViewController::signalFileSelectionChanged, m_pFileDetailTabs,
            &CMOXSourceFileDetailsPane::slotFileListSelectionChanged);

    // The combo box's list and the branch tree mirror each other's expanded branches. The opposite
    // direction is connected near the end of this method, and the slots themselves keep the two
    // from answering each other forever.
    connect(m_comboBranches, &CMOXBranchComboBox::signalBranchExpanded, this,
            &CMOXSourceView::slotComboTreeBranchExpanded);
    connect(m_comboBranches, &CMOXBranchComboBox::signalBranchCollapsed, this,
            &CMOXSourceView::slotComboTreeBranchCollapsed);
    connect(m_pFileListView, &CMOXSourceFileListView::signalFileListViewDoubleClicked, this,
            &CMOXSourceView::slotItemDoubleClicked);
    if (CMOXClientDoc* doc = GetClientDoc()) {
        CMOXClientCacheManager* cache = doc->ClientCache();
        // One notice goes two ways, to listeners of the window and to the file list. closeEvent
        // cuts both, so a connection to the cache added here needs its counterpart there.
        connect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, this,
                &CMOXSourceView::signalCustomFieldDefinitionsChanged);
        connect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, m_pFileListView,
                &CMOXSourceFileListView::signalCustomFieldDefinitionsChanged);
        connect(cache, &CMOXClientCacheManager::signalUpdateFilterCombo, this, &CMOXSourceView::slotUpdateFilterCombo);
    }
    if (m_mainWindow) {
        m_mainWindow->OnUpdatesEnabled(this, [this](bool enabled) { slotSetUpdatesEnabled(enabled); });
        // A command of the main window that finds the server gone, or its
        // first answer after that, tells this view as its own fetches do.
        m_mainWindowServerConnections
            << m_mainWindow->OnServerDisconnect(this,
                                                [this](CmdStatus status) { slotEmptyViewsAndDisplayError(status); })
            << m_mainWindow->OnServerReconnect(this, [this] { slotResetViewsAndRemoveError(); });
    }

    connect(m_splitterMain, &QSplitter::splitterMoved, this, &CMOXSourceView::slotResizeHeaders);
    // QSplitter emits splitterMoved when a handle is moved and not from setSizes. The flags
    // therefore record a width the user chose, which ShowBranchTree and SplitRepoTreeFromFileList
    // then leave alone.
    connect(m_splitterMain, &QSplitter::splitterMoved, this, [this] { m_branchTreeSized = true; });
    connect(m_splitterRepoFileView, &QSplitter::splitterMoved, this, [this] { m_repoTreeSized = true; });
    // Watched for its resize events, which tell eventFilter that there may be room to fit the
    // repository tree to its names.
    m_splitterRepoFileView->installEventFilter(this);
    connect(m_pBranchTreeView, &QTreeView::expanded, this, &CMOXSourceView::slotTreeViewBranchExpanded);
    connect(m_pBranchTreeView, &QTreeView::collapsed, this, &CMOXSourceView::slotTreeViewBranchCollapsed);
    connect(m_pRepoTreeView, &QTreeView::expanded, this, &CMOXSourceView::slotResizeRepoViewHeader);
    connect(m_pRepoTreeView, &QTreeView::collapsed, this, &CMOXSourceView::slotResizeRepoViewHeader);
}

void CMOXSourceView::ApplySplitterSizes(int branchTreeWidth, int repoTreeWidth, int fileListPaneHeight) {
    // The lower bound 75 is the file list's own minimum height. A saved height of -1, as
    // GetFileListPaneHeight gives without a splitter, becomes 170.
    m_splitterFilePane->setSizes({InRange(fileListPaneHeight, 75, 3200, kDefaultFileListHeight), kDetailsPaneHeight});
    const int repo = InRange(repoTreeWidth, 1, 4096, kDefaultPaneWidth);
    // The right side gets the repository tree plus 190 for the files, so the defaults give 150 and
    // 340, and the inner splitter then divides 340 into 150 and 190. QSplitter scales such figures
    // to the width it really has, so they act as proportions. A collapsed tree's width of 0 also
    // falls back to 150.
    m_splitterMain->setSizes({InRange(branchTreeWidth, 1, 4096, kDefaultPaneWidth), repo + kDetailsPaneHeight});
    // True only when a usable width was passed in. Otherwise ShowBranchTree may later widen the
    // tree to fit its names.
    m_branchTreeSized = InRange(branchTreeWidth, 1, 4096, -1) != -1;
    m_splitterMain->setStretchFactor(1, 1);
    m_splitterRepoFileView->setSizes({repo, kDetailsPaneHeight});
    m_repoTreeSized = InRange(repoTreeWidth, 1, 4096, -1) != -1;
    m_splitterFilePane->setStretchFactor(1, 1);
}

void CMOXSourceView::SplitRepoTreeFromFileList() {
    // Leaves a width set by the user or a saved layout alone, and does nothing more once a split
    // has been made for good.
    if (m_repoTreeSized || m_repoTreeSplit || !m_splitterRepoFileView || !m_pRepoTreeView) return;
    QList<int> sizes = m_splitterRepoFileView->sizes();
    if (sizes.size() < 2) return;
    const int total = sizes[0] + sizes[1];
    if (total <= 0) return;
    // QTreeView makes sizeHintForColumn protected, while the base class has it public, hence the
    // reference to the base.
    const QAbstractItemView& names = *m_pRepoTreeView;
    const int needed = names.sizeHintForColumn(0) + 2 * m_pRepoTreeView->frameWidth() +
                       m_pRepoTreeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The tree gets what its names need, up to a third of the width, but at least 150. With a
    // total of 900 and names needing 420 it gets 300 and the files 600; with a total of 360 and
    // names needing 200 the third is 120, so it gets 150.
    const int wanted = std::max(kDefaultPaneWidth, std::min(needed, total / 3));
    m_splitterRepoFileView->setSizes({wanted, total - wanted});
    // Later resizes share the width between both panes: once it is shown
    // with its names, which come after its window's layout gave it its room
    // (before that, a shown splitter may have just its starting sizes).
    const QAbstractItemModel* model = m_pRepoTreeView->model();
    // While one of these conditions fails the flag stays false, and the next resize or change of
    // the model splits again. The 340 it compares with is the sum of the starting sizes, 150 and
    // 190.
    if (m_splitterRepoFileView->isVisible() && model && model->rowCount() > 0 &&
        total > kDefaultPaneWidth + kDetailsPaneHeight)
        m_repoTreeSplit = true;
}

void CMOXSourceView::show() {
    CVRMDIWindow::show();
    // The attempt made in InitializeCtrls returned early because the window was still hidden, so
    // the combo boxes get their widths here.
    ResizeTopBarControls();
}

// ---------------------------------------------------------------- selection

CMOXBranch* CMOXSourceView::GetSelectedBranch() const {
    // The caller owns the returned branch; the methods below hold it in a unique_ptr. Null means
    // no selection, or no controller, as in a view made by the two-argument constructor.
    return GetController() ? GetController()->GetSelectedBranch() : nullptr;
}

CMOXFileListObj* CMOXSourceView::GetSelectedRepo() const {
    // As with the branch, the caller takes over the object. GetActiveSelections and
    // GetActiveRepositorySelection hand it to their list.
    return GetController() ? GetController()->GetSelectedRepo() : nullptr;
}

void CMOXSourceView::GetFileHistoryColumnState(CZQString& state) const {
    // Before the tabs are built there is no history pane, and `state` is then left as the caller
    // had it.
    if (CMOXFileHistoryPane* pane = m_pFileDetailTabs ? m_pFileDetailTabs->GetFileHistoryPane() : nullptr)
        state = pane->GetColumnState();
}

const CMOXFileListObj* CMOXSourceView::GetCachedSelectedRepo() const {
    // The controller keeps this object, so it must not be deleted. It suits frequent reads such as
    // the status bar's, which need no copy of their own.
    return GetController() ? GetController()->GetCachedSelectedRepo() : nullptr;
}

const CMOXFileListObj* CMOXSourceView::GetParentOfCurrentRepository() const {
    return GetController() ? GetController()->GetParentOfSelectedRepo() : nullptr;
}

int CMOXSourceView::GetTopmostRepositoryChildCount() const {
    return GetController() ? GetController()->GetTopmostRepositoryChildCount() : 0;
}

CMOXRepoTreeModelItem* CMOXSourceView::GetSelectedRepoModelItem() const {
    return GetController() ? GetController()->GetSelectedRepoModelItem() : nullptr;
}

bool CMOXSourceView::GetCurrentBranchHasCaseSensitiveFilenames() const {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    return branch && (branch->m_flags & CMOXBranch::kFlagCaseSensitive) != 0;
}

bool CMOXSourceView::GetActiveSelections(CMOXFileList& list, bool withRepositories, bool* severalRepositories,
                                         bool alwaysWithRepositories) const {
    // The list is emptied in every case, even when false is returned, and its old entries are
    // deleted. Pointers taken from an earlier result are invalid from here on.
    list.EmptyListAndDeleteContents();
    list.SetCaseSensitive(GetCurrentBranchHasCaseSensitiveFilenames());
    if (!GetController()) return false;
    // What counts depends on the focus: the branch tree gives nothing, the repository tree gives
    // just its repository, and anything else, the filter bar included, gives the selected files.
    // *severalRepositories is written only in that last case.
    if (BranchPaneHasFocus()) return false;
    if (RepoTreeHasFocus()) {
        CMOXFileListObj* repository = GetSelectedRepo();
        if (!repository) return false;
        list.AddMOXFileListObjToList(repository, false, false);
        return true;
    }
    return GetActiveFileSelections(list, withRepositories, severalRepositories, alwaysWithRepositories, nullptr);
}

bool CMOXSourceView::GetActiveFileSelections(CMOXFileList& list, bool withRepositories, bool* severalRepositories,
                                             bool alwaysWithRepositories, bool* allModified) const {
    list.EmptyListAndDeleteContents();
    list.SetCaseSensitive(GetCurrentBranchHasCaseSensitiveFilenames());
    // Reset before the early returns, so the caller gets a definite answer even when nothing is
    // selected.
    if (severalRepositories) *severalRepositories = false;
    if (!GetController()) return false;
    std::unique_ptr<CMOXFileList> selected(
        GetController()->GetSelectedFiles(withRepositories, severalRepositories, alwaysWithRepositories, allModified));
    if (!selected) return false;
    // The list counts from 1, so the last valid position is GetCount() itself.
    for (uint32_t i = 1; i <= selected->GetCount(); ++i)
        list.AddMOXFileListObjToList(selected->FetchMOXFileListObjAt(i), false, false);
    // The entries now belong to `list`. They are taken out of the temporary list before the
    // unique_ptr destroys it, so no object is left in both.
    selected->RemoveItemsAt(selected->GetCount(), 1);
    return list.GetCount() > 0;
}

bool CMOXSourceView::GetActiveRepositorySelection(CMOXFileList& list) const {
    list.EmptyListAndDeleteContents();
    list.SetCaseSensitive(GetCurrentBranchHasCaseSensitiveFilenames());
    if (!GetController() || !m_pFileListView) return false;
    // Looks at the repository tree's selection wherever the focus is, unlike GetActiveSelections.
    CMOXFileListObj* repository = GetSelectedRepo();
    if (!repository) return false;
    list.AddMOXFileListObjToList(repository, false, false);
    return true;
}

uint32_t CMOXSourceView::GetCurrentBranchID() const {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    return branch ? branch->GetRecordID() : kNoID;
}

bool CMOXSourceView::IsMainlineBranchSelected() const {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    // With no branch selected the answer is false, so false alone doesn't mean that some other
    // branch is selected.
    return branch && branch->GetRecordID() == 0;
}

CZQString CMOXSourceView::GetCurrentBranchName() const {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    return branch ? branch->m_name : CZQString();
}

CZQString CMOXSourceView::GetMainlineBranchName() const {
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    return branch ? branch->GetMainlineName() : CZQString();
}

CZQString CMOXSourceView::GetCurrentRepositoryProjectPath() const {
    return GetController() ? GetController()->GetSelectedRepoProjectPath() : CZQString();
}

CMOXFileListObj* CMOXSourceView::GetCurrentRepositoryFromFileView() const {
    return GetController() ? GetController()->GetCurrentRepositoryFromFileView() : nullptr;
}

CZQString CMOXSourceView::GetCurrentSelectedFileStatusText() const {
    return GetController() ? GetController()->GetCurrentSelectedFileStatusText() : CZQString();
}

int CMOXSourceView::GetNumberSelectedFiles(CMOXFileListObj*& first) const {
    // Set to null first, so the caller can rely on it after an early return as well. An object
    // handed back here belongs to the caller.
    first = nullptr;
    if (!GetController() || !m_pFileListView) return 0;
    int count = 0;
    bool several = false;
    first = GetController()->GetNumberSelectedFiles(count, several);
    return count;
}

int CMOXSourceView::GetNumberSelectedFiles() const {
    CMOXFileListObj* first = nullptr;
    const int count = GetNumberSelectedFiles(first);
    // Only the count is wanted, but the first file was handed over with it and has to be freed.
    // Deleting null does nothing.
    delete first;
    return count;
}

bool CMOXSourceView::IsImmediateParentRestricted() const {
    // Without a controller the answer is true, the restrictive one, while the neighbouring queries
    // answer false.
    return !GetController() || GetController()->IsImmediateParentBranchRestricted();
}

bool CMOXSourceView::IsCurrentBranchTheOnlyVisibleBranchForTheMainline() const {
    return GetController() && GetController()->IsSelectedBranchTheOnlyVisibleBranchForTheMainline();
}

bool CMOXSourceView::SetDefaultBranchSelection() {
    return GetController() && GetController()->SetSelectedBranchToDefault();
}

bool CMOXSourceView::SetDefaultBranchSelection(const CZQString& mainline, const CZQString& branch) {
    if (!GetController()) return false;
    // Tries the named branch first and falls back to the default one, so true doesn't tell which
    // of the two was selected.
    if (GetController()->SetSelectedBranch(branch, mainline, false, false)) return true;
    return GetController()->SetSelectedBranchToDefault();
}

bool CMOXSourceView::SetDefaultRepositorySelection() {
    return GetController() && GetController()->SetDefaultRepoSelection();
}

void CMOXSourceView::SetDefaultRepositorySelection(const CZQString& path, bool expand) {
    if (!GetController()) return;
    std::unique_ptr<CMOXBranch> branch(GetSelectedBranch());
    // While the branch is still loading, its repositories can't be selected yet. The request is
    // stored for the end of the load, and a later request overwrites an earlier one. A null branch
    // goes straight on to the selection below.
    if (branch && (branch->m_flags & CMOXBranch::kFlagLoading)) {
        m_pendingRepoPath = path;
        m_pendingRepoExpand = expand;
        m_hasPendingRepo = true;
        return;
    }
    // A path that can't be selected leads to the default repository, so the tree isn't left
    // without a selection for want of one folder.
    if (!GetController()->SetSelectedRepo(path, expand, kNoID)) GetController()->SetDefaultRepoSelection();
}

int CMOXSourceView::SetSelectionTo(const CZQString& mainline, const CZQString& branch, const CZQString& path) {
    return GetController() ? GetController()->SetSelectionTo(mainline, branch, path) : 0;
}

void CMOXSourceView::ShowHiddenBranches(bool show) {
    if (!GetController()) return;
    GetController()->SetBranchTreeViewFilterShowHiddenBranches(show);
    // The filter may have changed which branches are listed, so the combo box is brought back in
    // line with the selection.
    if (m_comboBranches) m_comboBranches->EnsureSelectionIsCurrent();
}

void CMOXSourceView::HideSnapshotBranches(bool hide) {
    if (!GetController()) return;
    GetController()->SetBranchTreeViewFilterHideSnapshotBranches(hide);
    if (m_comboBranches) m_comboBranches->EnsureSelectionIsCurrent();
}

bool CMOXSourceView::IsShowingHiddenBranches() const {
    return GetController() && GetController()->IsBranchTreeViewFilterShowingHiddenBranches();
}

bool CMOXSourceView::IsHidingSnapshotBranches() const {
    return GetController() && GetController()->IsBranchTreeViewFilterHidingSnapshotBranches();
}

void CMOXSourceView::ResetAllViews() {
    if (!GetController()) return;
    GetController()->slotClearBranchSavedModelItems();
    GetController()->slotClearRepoSavedModelItems();
    GetController()->slotClearFileListSavedModelItems();
}

// ---------------------------------------------------------------- refresh

void CMOXSourceView::SoftRefreshSelectedBranch() {
    if (!GetController()) return;
    // The wait cursor lasts for the scope of this object, so each return path below restores the
    // old one.
    CVRChangeCursor wait(Qt::WaitCursor);
    GetController()->SoftRefreshSelectedBranch();
}

void CMOXSourceView::RefreshSelectedRepository() {
    if (!m_pRepoTreeView || !GetController() || !GetClientDoc()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    // One connection is held open across the whole refresh. If it can't be had, the method leaves
    // before setting any flag, so nothing needs undoing.
    CMOXConnectionScope connection(*GetClientDoc());
    if (!connection.IsConnected()) return;
    m_refreshing = true;
    m_pFileListView->SetRefreshFlag(true);
    // The full refresh takes the state of the recursive check box with it; the soft one below is
    // the same sequence without it.
    GetController()->RefreshSelectedRepository(m_checkRecursive->isChecked());
    // The connection is given back before m_refreshing is cleared, so whatever the release sets
    // off still sees a refresh under way.
    connection.Release();
    m_refreshing = false;
}

void CMOXSourceView::SoftRefreshSelectedRepository() {
    if (!m_pRepoTreeView || !GetController() || !GetClientDoc()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXConnectionScope connection(*GetClientDoc());
    if (!connection.IsConnected()) return;
    m_refreshing = true;
    m_pFileListView->SetRefreshFlag(true);
    GetController()->SoftRefreshSelectedRepository();
    connection.Release();
    m_refreshing = false;
}

void CMOXSourceView::RefreshThumbnailHeight(const CZQString& mainline) {
    if (GetController()) GetController()->RefreshThumbnailViewHeight(mainline);
}

void CMOXSourceView::RefreshView() {
    if (!isActiveWindow()) return;
    if (BranchPaneHasFocus() || RepoTreeHasFocus()) {
        // Nothing has changed; the signals are sent again so that listeners bring their state in
        // line with this view. These are the window's own signals, so the details pane, which
        // listens to the controller, isn't made stale by them.
        emit signalBranchSelectionChanged();
        emit signalRepoSelectionChanged();
    } else if (FileContainerHasFocus()) {
        emit signalFileSelectionChanged();
    }
}

// ---------------------------------------------------------------- panes

void CMOXSourceView::HideBranchTree() {
    if (!m_pBranchTreeView) return;
    // The width is noted only while the window is visible, when the layout has given the tree its
    // true size. Zero means that none was ever noted.
    if (isVisible()) m_branchTreeWidthBeforeHide = m_pBranchTreeView->width();
    m_pBranchTreeView->hide();
}

void CMOXSourceView::ShowBranchTree() {
    if (!m_pBranchTreeView) return;
    // Must come before the sizes are read, because QSplitter reports 0 for a hidden pane.
    m_pBranchTreeView->show();
    QList<int> sizes = m_splitterMain->sizes();
    if (m_branchTreeWidthBeforeHide != 0 && !sizes.isEmpty()) {
        sizes[0] = m_branchTreeWidthBeforeHide;
        m_splitterMain->setSizes(sizes);
        // QSplitter fits the requested sizes to its actual width, so the calculation below starts
        // from what it really gave.
        sizes = m_splitterMain->sizes();
    }
    // Never sized by the user (nor by a saved layout): as wide as the branch
    // names it shows need, to a third of the view, where its width cuts them.
    if (m_branchTreeSized || sizes.size() < 2) return;
    const QAbstractItemView& names = *m_pBranchTreeView;
    const int needed = names.sizeHintForColumn(0) + 2 * m_pBranchTreeView->frameWidth() +
                       m_pBranchTreeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int total = sizes[0] + sizes[1];
    // Suppose the sizes are 150 and 750 and the names need 260: the third is 300, so the tree gets
    // 260 and the rest 640. A tree that is already wide enough is never made narrower.
    const int wanted = std::min(needed, total / 3);
    if (wanted <= sizes[0]) return;
    sizes[1] -= wanted - sizes[0];
    sizes[0] = wanted;
    m_splitterMain->setSizes(sizes);
}

// isHidden tells whether the pane itself was hidden, so the answer holds even before the window is
// on screen, where isVisible would say false.
bool CMOXSourceView::IsBranchTreeShown() const { return m_pBranchTreeView && !m_pBranchTreeView->isHidden(); }

void CMOXSourceView::HideFileDetailPane() {
    if (!m_pFileDetailTabs) return;
    if (QTabWidget* tabs = m_pFileDetailTabs->GetTabWidget()) {
        // Noted before the switch to tab 0, which would overwrite it. Tab 0 is Info, which is
        // filled from the file list's data, whereas History needs a query.
        m_pFileDetailTabs->m_rememberedTabIndex = tabs->currentIndex();
        tabs->setCurrentIndex(0);
    }
    m_pFileDetailTabs->hide();
}

void CMOXSourceView::ShowFileDetailPane() {
    if (!m_pFileDetailTabs) return;
    if (QTabWidget* tabs = m_pFileDetailTabs->GetTabWidget())
        tabs->setCurrentIndex(m_pFileDetailTabs->m_rememberedTabIndex);
    m_pFileDetailTabs->show();
}

bool CMOXSourceView::IsFileDetailPaneShown() const { return m_pFileDetailTabs && !m_pFileDetailTabs->isHidden(); }

void CMOXSourceView::SetThumbnailsView(bool thumbnails) {
    if (!m_pFileListView) return;
    // The thumbnail height depends on the mainline, so it is brought up to date before the
    // thumbnails come into view.
    if (thumbnails) RefreshThumbnailHeight(GetMainlineBranchName());
    m_pFileListView->ShowThumbnailsView(thumbnails);
    m_pFileListView->setFocus();
    // Thumbnails need more height than the 75 of the details list; the minimum is put back when
    // returning to it.
    m_pFileListView->setMinimumHeight(thumbnails ? 128 : 75);
    if (m_mainWindow) m_mainWindow->SetThumbnailActions(thumbnails);
}

bool CMOXSourceView::IsThumbnailsPageShown() const { return m_pFileListView && m_pFileListView->IsThumbnailsShown(); }

int CMOXSourceView::GetShownPage() const { return m_stackedRepoFiles ? m_stackedRepoFiles->currentIndex() : 0; }

bool CMOXSourceView::GetBranchTreeWindowWidth(int& width) const {
    // A hidden tree would read as 0, so nothing is reported and `width` keeps the caller's value.
    if (!m_splitterMain || !IsBranchTreeShown()) return false;
    width = m_splitterMain->sizes().value(0);
    return true;
}

bool CMOXSourceView::GetRepoTreeWindowWidth(int& width) const {
    if (!m_splitterRepoFileView) return false;
    width = m_splitterRepoFileView->sizes().value(0);
    return m_pRepoTreeView != nullptr;
}

bool CMOXSourceView::GetFileListPaneHeight(int& height) const {
    // -1 lies outside the range ApplySplitterSizes accepts, so handing it back later gives the
    // default height.
    height = -1;
    if (!m_splitterFilePane) return false;
    height = m_splitterFilePane->sizes().value(0);
    return true;
}

bool CMOXSourceView::GetBranchTreeSortAscending() const {
    return !m_splitterMain || SortAscending(m_pBranchTreeView);
}

bool CMOXSourceView::GetRepoTreeSortAscending() const {
    return !m_splitterRepoFileView || SortAscending(m_pRepoTreeView);
}

void CMOXSourceView::ResizeFileListViewHeight(int height) {
    if (!m_splitterFilePane) return;
    int total = 0;
    for (int size : m_splitterFilePane->sizes()) total += size;
    // The sum stays the same and the details take the rest: with 170 and 190, a height of 200
    // leaves them 160.
    m_splitterFilePane->setSizes({height, total - height});
}

void CMOXSourceView::ResizeAllHeaders() {
    if (m_pBranchTreeView) m_pBranchTreeView->ResizeHeader();
    if (m_pRepoTreeView) m_pRepoTreeView->ResizeHeader();
}

// Shares the width left beside the fixed controls between the two combo
// boxes by their width hints, neither below 150.
void CMOXSourceView::ResizeTopBarControls() {
    // Setting maximum widths can make the layout resize the window and lead back here; the flag
    // stops that round.
    if (m_inTopBarResize || !m_comboBranches || !m_comboFilters || !isVisible()) return;
    m_inTopBarResize = true;
    const int margin = layout() ? layout()->contentsMargins().left() : 0;
    const int available = width() - 2 * margin;
    // The width of the controls that don't stretch is measured once, with a negative value meaning
    // not yet. It waits until all four are visible, as their widths are not final before that.
    if (m_topBarFixedWidth < 0) {
        bool allShown = true;
        for (QWidget* widget : {static_cast<QWidget*>(m_labelBranch), static_cast<QWidget*>(m_labelFilter),
                                static_cast<QWidget*>(m_checkRecursive), static_cast<QWidget*>(m_editFind)})
            allShown = allShown && widget && widget->isVisible();
        if (allShown) {
            const QMargins bar = m_topBarLayout ? m_topBarLayout->contentsMargins() : QMargins();
            const int spacing = m_topBarLayout ? m_topBarLayout->spacing() : 0;
            const int items = m_topBarLayout ? m_topBarLayout->count() : 0;
            // Everything except the two combo boxes is added up. The row holds eight items, so at
            // a spacing of 6 the gaps add 7 times 6, or 42. An item added to the row must also be
            // added here.
            m_topBarFixedWidth = m_labelBranch->width() + m_labelFilter->width() + m_checkRecursive->width() +
                                 m_editFind->width() + m_spacerBranch->minimumSize().width() +
                                 m_spacerFind->sizeHint().width() + 2 * bar.left() + spacing * (items - 1);
        }
    }
    if (m_topBarFixedWidth >= 0) {
        const int rest = available - m_topBarFixedWidth;
        const int branchHint = m_comboBranches->GetWidthHint();
        const int filterHint = m_comboFilters->GetWidthHint();
        int branchWidth = branchHint;
        int filterWidth = filterHint;
        // When both hints fit, each box may grow to its hint and no further, which leaves the
        // surplus to the spacer.
        if (rest < branchHint + filterHint && branchHint + filterHint > 0) {
            // Shares by hint: with 400 left and hints of 300 and 200, the boxes get 240 and 160.
            // The product is taken in 64 bits so that it can't overflow.
            const int share = static_cast<int>(static_cast<long long>(rest) * branchHint / (branchHint + filterHint));
            branchWidth = std::max(share, kComboFloorWidth);
            filterWidth = rest - branchWidth;
            // The filter box is lifted to the floor at the branch box's expense: with 320 left and
            // hints of 400 and 100, the first split gives 256 and 64, which becomes 170 and 150.
            if (filterWidth < kComboFloorWidth) {
                branchWidth -= kComboFloorWidth - filterWidth;
                filterWidth = kComboFloorWidth;
            }
        }
        // With less than 300 left, the correction above can push the branch box below the floor.
        // This brings it back to 150, and the two maxima together then exceed the room.
        m_comboBranches->setMaximumWidth(std::max(branchWidth, kComboFloorWidth));
        m_comboFilters->setMaximumWidth(std::max(filterWidth, kComboFloorWidth));
    }
    m_inTopBarResize = false;
}

void CMOXSourceView::EnsureProperMinimumWidth() {
    if (!m_widgetMain || !m_widgetMain->layout()) return;
    // The margins are read once; a negative value means they haven't been read yet.
    if (m_centralMargins < 0) {
        const QMargins margins = m_widgetMain->layout()->contentsMargins();
        m_centralMargins = margins.left() + margins.right();
    }
    int minimum = 500;
    if (m_topBarLayout) {
        const int bar = m_topBarLayout->minimumSize().width() + m_centralMargins;
        // The bar counts only when it needs more than the general minimum of 500.
        if (bar >= 501) minimum = bar;
    }
    if (statusbar) minimum = std::max(minimum, statusbar->minimumSizeHint().width() + m_centralMargins);
    // This runs on layout requests, so it stops as soon as the minimum already fits and leaves the
    // window's size alone.
    if (minimum == minimumWidth()) return;
    setMinimumWidth(minimum);
    if (width() < minimum) resize(minimum, height());
}

// ---------------------------------------------------------------- focus

bool CMOXSourceView::PaneHasFocus(const QWidget* pane, bool within) const {
    if (!pane) return false;
    if (within ? HasFocusWithin(pane) : pane->hasFocus()) return true;
    // The second chance is for a keyboard that rests with the menus while this view is the active
    // one. Opening a menu would otherwise take the focus from every pane, and its commands would
    // find no selection to work on.
    if (!m_mainWindow || !m_mainWindow->KeyboardRestsWithTheMenus() || m_mainWindow->GetActiveQMainWindow() != this)
        return false;
    // QWidget::focusWidget gives the child that last took the focus in this window, even when the
    // keyboard is elsewhere now.
    const QWidget* kept = focusWidget();
    return kept && (kept == pane || (within && pane->isAncestorOf(kept)));
}

// The two trees count only when they have the focus themselves. The file area below also counts
// when anything inside it does, such as one of its lists or a detail tab.
bool CMOXSourceView::BranchPaneHasFocus() const { return PaneHasFocus(m_pBranchTreeView, false); }
bool CMOXSourceView::RepoTreeHasFocus() const { return PaneHasFocus(m_pRepoTreeView, false); }
bool CMOXSourceView::FileContainerHasFocus() const { return PaneHasFocus(m_splitterFilePane, true); }

bool CMOXSourceView::FileContainerKeepsWindowFocus() const {
    // Asks which widget the window would give the keyboard to, so it can be true while another
    // window is active.
    const QWidget* kept = m_splitterFilePane ? m_splitterFilePane->window()->focusWidget() : nullptr;
    return kept && (kept == m_splitterFilePane || m_splitterFilePane->isAncestorOf(kept));
}

bool CMOXSourceView::SetFocusToBranch() {
    // A hidden branch tree can't take the focus; the false lets FocusTheLastPane try the next
    // pane.
    if (!m_pBranchTreeView || m_pBranchTreeView->isHidden()) return false;
    m_pBranchTreeView->setFocus(Qt::OtherFocusReason);
    return true;
}

void CMOXSourceView::FocusTheLastPane() {
    // Tries the remembered pane first and ends at the repository tree, which is also the choice
    // when no pane had the focus yet.
    if (m_branchHadFocus && SetFocusToBranch()) return;
    if (m_filesHadFocus && SetFocusToFiles()) return;
    SetFocusToRepo();
}

bool CMOXSourceView::SetFocusToRepo() {
    if (!m_pRepoTreeView) return false;
    m_pRepoTreeView->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CMOXSourceView::SetFocusToFiles() {
    if (!m_pFileListView) return false;
    m_pFileListView->setFocus();
    return true;
}

void CMOXSourceView::slotFocusInViewEvent() {
    const bool branch = BranchPaneHasFocus();
    const bool repo = !branch && RepoTreeHasFocus();
    const bool files = !branch && !repo && FileContainerHasFocus();
    // At most one of the three is true. With the focus elsewhere, for instance in a combo box, the
    // flags keep their old values, which is how slotFocusInNormalEvent knows the pane to go back
    // to.
    if (branch || repo || files) {
        m_branchHadFocus = branch;
        m_repoHadFocus = repo;
        m_filesHadFocus = files;
    }
    if (m_mainWindow) m_mainWindow->UpdateChangelistsPaneWithNewMainline(false);
    RefreshView();
}

// The view given the keyboard as a whole (brought forward by a command, its
// sub-window made active with the focus on its frame) hands it to the pane
// the commands follow: left with the view itself, the pane that lost it
// would take the selection's commands with it while the selection still
// shows. While a branch loads the panes are hidden; the load's end hands it.
void CMOXSourceView::focusInEvent(QFocusEvent* event) {
    CVRMDIWindow::focusInEvent(event);
    // Acts only if the view still has the focus after the base class has handled the event.
    if (m_controller && GetShownPage() != 1 && QApplication::focusWidget() == this) FocusTheLastPane();
}

// A combo box gained focus: the commands follow the pane that had it last,
// and focus goes back to the combo box.
void CMOXSourceView::slotFocusInNormalEvent() {
    QWidget* focus = QApplication::focusWidget();
    if (m_branchHadFocus && m_pBranchTreeView) {
        // Giving the pane the focus makes it emit signalGainedFocus, and slotFocusInViewEvent then
        // updates the commands. A pane that has the focus already needs no second round.
        if (!m_pBranchTreeView->hasFocus()) m_pBranchTreeView->setFocus(Qt::OtherFocusReason);
    } else if (m_repoHadFocus && m_pRepoTreeView) {
        if (!m_pRepoTreeView->hasFocus()) m_pRepoTreeView->setFocus(Qt::OtherFocusReason);
    } else if (m_filesHadFocus && m_pFileListView) {
        // With the focus already inside the file area no signal would come, so the slot is called
        // directly.
        if (FileContainerHasFocus())
            slotFocusInViewEvent();
        else
            m_pFileListView->setFocus();
    } else {
        slotFocusInViewEvent();
    }
    // When the focus never moved there is nothing to give back.
    if (!focus || focus == QApplication::focusWidget()) return;
    const QSignalBlocker blockFilters(m_comboBranches);
    const QSignalBlocker blockCombo(m_comboFilters);
    // Returning the focus is itself a FocusIn on the combo box. Without this flag eventFilter
    // would answer it by sending the focus to the pane again, without end. Blocking the boxes'
    // signals doesn't stop event filters.
    m_focusReturning = true;
    focus->setFocus(Qt::OtherFocusReason);
    m_focusReturning = false;
}

bool CMOXSourceView::eventFilter(QObject* watched, QEvent* event) {
    // Split once the splitter has laid out its new width, and once the
    // tree has its names.
    if (watched == m_splitterRepoFileView && event->type() == QEvent::Resize && !m_repoTreeSplit &&
        !m_repoTreeSized) {
        QMetaObject::invokeMethod(this, [this] { SplitRepoTreeFromFileList(); }, Qt::QueuedConnection);
        QAbstractItemModel* names = m_pRepoTreeView ? m_pRepoTreeView->model() : nullptr;
        // Each model is connected once. If the tree gets another model, the next resize notices
        // the difference and watches that one as well.
        if (names && names != m_repoTreeNamesWatched) {
            m_repoTreeNamesWatched = names;
            // The connections outlast the split, so the flags are tested again before anything is
            // queued.
            const auto split = [this] {
                if (!m_repoTreeSplit && !m_repoTreeSized)
                    QMetaObject::invokeMethod(this, [this] { SplitRepoTreeFromFileList(); }, Qt::QueuedConnection);
            };
            connect(names, &QAbstractItemModel::rowsInserted, this, split);
            connect(names, &QAbstractItemModel::modelReset, this, split);
        }
    }
    if (event->type() == QEvent::FocusIn && !m_focusReturning &&
        (watched == m_comboBranches || watched == m_comboFilters))
        slotFocusInNormalEvent();
    return CVRMDIWindow::eventFilter(watched, event);
}

bool CMOXSourceView::event(QEvent* event) {
    // The base class handles the event first; the cases below then work on the window's new state.
    const bool handled = CVRMDIWindow::event(event);
    switch (event->type()) {
        case QEvent::WindowActivate:
            // Qt gives the focus once the activation's events are sent.
            if (GetShownPage() == 1) {
                // The wait for a focus change ends at the first one, or when this queued call
                // runs, whichever is sooner. A later move by the user is thus not mistaken for the
                // activation's focus.
                m_awaitingActivationFocus = true;
                QMetaObject::invokeMethod(this, [this] { m_awaitingActivationFocus = false; },
                                          Qt::QueuedConnection);
            }
            if (m_controller) slotFocusInViewEvent();
            emit signalGainedFocus();
            // The menu window's status bar shows the view made active: its
            // selection and folder (top-level, as docked on activation; the
            // focus may not have moved here yet).
            slotUpdateStatusBarSelectionText();
            slotUpdateStatusBarWorkingDirText();
            if (m_mainWindow && m_selectionLabel && m_workDirLabel) {
                m_mainWindow->slotSetStatusSelectionText(m_selectionLabel->text());
                m_mainWindow->slotSetStatusWorkDirText(m_workDirLabel->text());
            }
            break;
        case QEvent::WindowDeactivate:
            if (m_mainWindow) emit signalLostFocus();
            break;
        case QEvent::LayoutRequest:
            // Layout requests also arrive while the window is being built or after it was closed,
            // when the minimum must not be worked out.
            if (!WasClosed() && m_controller) EnsureProperMinimumWidth();
            break;
        default:
            break;
    }
    return handled;
}

bool CMOXSourceView::focusNextPrevChild(bool next) {
    // Tab in a find box that holds typed text leads straight to the files found, skipping the
    // trees. A selection is made sure of first, so the list has a row for the keyboard. Shift+Tab
    // and an empty box follow the normal order.
    if (next && m_editFind && m_editFind->hasFocus() && m_editFind->HasUserText() && GetController()) {
        GetController()->EnsureFileSelectionExists();
        m_pFileListView->setFocus();
        return true;
    }
    return CVRMDIWindow::focusNextPrevChild(next);
}

void CMOXSourceView::keyPressEvent(QKeyEvent* event) {
    if (!HandleKeyPressEvent(event)) CVRMDIWindow::keyPressEvent(event);
}

bool CMOXSourceView::HandleKeyPressEvent(QKeyEvent* event) {
    // Emitting triggered by hand bypasses the test QAction makes before triggering, so whether the
    // action is enabled is asked here.
    if (event->key() == Qt::Key_Delete && m_mainWindow && m_mainWindow->GetActions().actionRemoveFile &&
        m_mainWindow->GetActions().actionRemoveFile->isEnabled()) {
        emit m_mainWindow->GetActions().actionRemoveFile->triggered(false);
        return true;
    }
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+F goes on to the main window.
    if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier && m_editFind) {
        m_editFind->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (!m_mainWindow) return false;
    // The main window gets the keys not used here, and they count as handled whether or not it
    // does something with them. Without a main window the base class has its turn.
    QCoreApplication::sendEvent(m_mainWindow->HostWindow(), event);
    return true;
}

void CMOXSourceView::resizeEvent(QResizeEvent* event) {
    CVRMDIWindow::resizeEvent(event);
    // A change of height alone affects neither the combo boxes nor the headers.
    if (event->size().width() == event->oldSize().width()) return;
    ResizeTopBarControls();
    ResizeAllHeaders();
}

void CMOXSourceView::closeEvent(QCloseEvent* event) {
    if (CMOXClientDoc* doc = GetClientDoc()) {
        // These three calls undo the cache connections made in ConnectErrorsAndSelection. Between
        // closing and deletion the window still exists, and the cache's signals must not reach its
        // panes then.
        CMOXClientCacheManager* cache = doc->ClientCache();
        disconnect(cache, &CMOXClientCacheManager::signalUpdateFilterCombo, this, nullptr);
        disconnect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, this, nullptr);
        disconnect(cache, &CMOXClientCacheManager::signalCustomFieldDefinitionsChanged, m_pFileListView, nullptr);
    }
    // Without a signal named, every connection from the manager to this window is cut.
    if (m_controller && m_controller->GetModelManager())
        disconnect(m_controller->GetModelManager(), nullptr, this, nullptr);
    for (const QMetaObject::Connection& connection : m_mainWindowServerConnections) disconnect(connection);
    m_mainWindowServerConnections.clear();
    if (m_comboBranches) m_comboBranches->ViewIsClosed();
    if (m_pBranchTreeView) m_pBranchTreeView->ViewIsClosed();
    CVRMDIWindow::closeEvent(event);
}

// ---------------------------------------------------------------- trees

void CMOXSourceView::slotResizeHeaders(int, int index) {
    // Index 1 is the handle between the branch tree and the rest. Moving it changes the width of
    // both sides, so both headers are fitted.
    if (index == 1) slotResizeBranchViewHeader();
    if (index == 1 || index == 2) slotResizeRepoViewHeader();
}

void CMOXSourceView::slotResizeBranchViewHeader() {
    if (m_pBranchTreeView) m_pBranchTreeView->ResizeHeader();
}

void CMOXSourceView::slotResizeRepoViewHeader() {
    if (m_pRepoTreeView) m_pRepoTreeView->ResizeHeader();
}

void CMOXSourceView::slotComboTreeBranchExpanded(const QModelIndex& index) {
    // The tree's expanded signal would go back to the combo box, which would expand its own branch
    // and signal again. Cutting that link during the call ends the exchange after one step. The
    // other three slots do the same for their direction.
    disconnect(m_pBranchTreeView, &QTreeView::expanded, this, &CMOXSourceView::slotTreeViewBranchExpanded);
    m_pBranchTreeView->expand(index);
    connect(m_pBranchTreeView, &QTreeView::expanded, this, &CMOXSourceView::slotTreeViewBranchExpanded);
    slotResizeBranchViewHeader();
}

void CMOXSourceView::slotComboTreeBranchCollapsed(const QModelIndex& index) {
    disconnect(m_pBranchTreeView, &QTreeView::collapsed, this, &CMOXSourceView::slotTreeViewBranchCollapsed);
    m_pBranchTreeView->ComboBoxTreeViewCollapsed(index);
    connect(m_pBranchTreeView, &QTreeView::collapsed, this, &CMOXSourceView::slotTreeViewBranchCollapsed);
    slotResizeBranchViewHeader();
}

void CMOXSourceView::slotTreeViewBranchExpanded(const QModelIndex& index) {
    // Here the combo box's answer is cut off while it follows the tree.
    disconnect(m_comboBranches, &CMOXBranchComboBox::signalBranchExpanded, this,
               &CMOXSourceView::slotComboTreeBranchExpanded);
    m_comboBranches->ExpandBranch(index);
    connect(m_comboBranches, &CMOXBranchComboBox::signalBranchExpanded, this,
            &CMOXSourceView::slotComboTreeBranchExpanded);
    slotResizeBranchViewHeader();
}

void CMOXSourceView::slotTreeViewBranchCollapsed(const QModelIndex& index) {
    disconnect(m_comboBranches, &CMOXBranchComboBox::signalBranchCollapsed, this,
               &CMOXSourceView::slotComboTreeBranchCollapsed);
    m_comboBranches->CollapseBranch(index);
    connect(m_comboBranches, &CMOXBranchComboBox::signalBranchCollapsed, this,
            &CMOXSourceView::slotComboTreeBranchCollapsed);
    slotResizeBranchViewHeader();
}

// ---------------------------------------------------------------- menus

void CMOXSourceView::RunTreeMenu(CMOXPopupMenu* menu, QWidget* tree, const QPoint& pos) {
    auto* view = qobject_cast<QAbstractItemView*>(tree);
    if (!menu || !view) return;
    // The position of customContextMenuRequested is relative to the viewport of a scrolling view,
    // not to the view, so the viewport does the mapping. The call returns when the menu has
    // closed, and only then is the hint of the last hovered command cleared.
    menu->exec(view->viewport()->mapToGlobal(pos));
    if (m_mainWindow) m_mainWindow->HostWindow()->statusBar()->clearMessage();
}

void CMOXSourceView::slotContextMenuBranchTreeView(const QPoint& pos) {
    RunTreeMenu(m_branchMenu, m_pBranchTreeView, pos);
}

void CMOXSourceView::slotContextMenuRepoTreeView(const QPoint& pos) {
    RunTreeMenu(m_repoMenu, m_pRepoTreeView, pos);
}

void CMOXSourceView::slotContextMenuFileListView(const QPoint& pos) {
    if (!m_fileMenu) return;
    if (m_stateMenu) {
        CMOXAction* change = m_mainWindow ? m_mainWindow->GetActions().actionChangeState : nullptr;
        // The submenu follows the main window's Change State action each time the menu opens, and
        // is disabled when that action doesn't exist.
        m_stateMenu->setEnabled(change && change->isEnabled());
    }
    // The position is passed on unmapped, unlike in RunTreeMenu, so the signal has to deliver
    // screen coordinates.
    m_fileMenu->exec(pos);
    if (m_mainWindow) m_mainWindow->HostWindow()->statusBar()->clearMessage();
}

// ---------------------------------------------------------------- status bar

bool CMOXSourceView::IsActiveSourceView() const {
    // True implies that there is a main window, and the two status slots below rely on this when
    // they use m_mainWindow untested.
    return m_mainWindow && m_mainWindow->GetActiveSourceView() == this;
}

void CMOXSourceView::slotUpdateStatusBarSelectionText() {
    if (!m_selectionLabel || !GetController()) return;
    const QString text = GetController()->GetStatusBarSelectionText();
    m_selectionLabel->setText(text);
    // Several source views may be open; only the active one may write to the main window's status
    // bar.
    if (IsActiveSourceView()) m_mainWindow->slotSetStatusSelectionText(text);
}

QString CMOXSourceView::WorkingDirectoryText(const CZQString& folder) {
    QString text = Tr(" Working Directory: ");
    // Lengths are counted in UTF-8 bytes, not characters. Up to 50 bytes are shown whole; a path
    // of 60 becomes its first 5, " ... " and its last 40, which keeps the drive and the innermost
    // folders.
    const QByteArray bytes = ToShownQText(folder, false).toUtf8();
    if (bytes.isEmpty())
        text += Tr("<none>");
    else if (bytes.size() < 51)
        text += QString::fromUtf8(bytes);
    else
        text += QString::fromUtf8(bytes.left(5)) + QStringLiteral(" ... ") + QString::fromUtf8(bytes.right(40));
    return text;
}

void CMOXSourceView::slotUpdateStatusBarWorkingDirText() {
    if (!m_workDirLabel || !m_pRepoTreeView || !GetController()) return;
    // The cached object is enough here and isn't deleted. It may be null when no repository is
    // selected.
    const CMOXFileListObj* repository = GetCachedSelectedRepo();
    const QString text = WorkingDirectoryText(MOXRepositoryWorkingDir(repository));
    m_workDirLabel->setText(text);
    if (IsActiveSourceView()) m_mainWindow->slotSetStatusWorkDirText(text);
}

void CMOXSourceView::slotUpdateStatusBarLoginText(const QString& text) {
    if (m_loginLabel) m_loginLabel->setText(text);
}

void CMOXSourceView::slotShowStatusBar(bool show) {
    if (statusbar) statusbar->setVisible(show);
}

// ---------------------------------------------------------------- errors

void CMOXSourceView::SetFilterBarEnabled(bool enabled) {
    for (QWidget* widget : {static_cast<QWidget*>(m_comboFilters), static_cast<QWidget*>(m_checkRecursive),
                            static_cast<QWidget*>(m_comboBranches), static_cast<QWidget*>(m_editFind)})
        if (widget) widget->setEnabled(enabled);
}

void CMOXSourceView::ShowPanesPage() {
    // Does nothing unless the loading page is up, so the focus isn't moved for an error that
    // appears while the panes are in use.
    if (m_stackedRepoFiles->currentIndex() != 1) return;
    m_stackedRepoFiles->setCurrentIndex(0);
    // The panes were hidden during the load and couldn't hold the focus, so it goes back to the
    // one that had it last.
    slotFocusInNormalEvent();
}

void CMOXSourceView::slotEmptyViewsAndDisplayError(CmdStatus status) {
    if (status == kCmdStatusOK || !m_pFileListView) return;
    CZQString statusText;
    MOXGetDefaultErrorTextForCmdStatus(status, statusText);
    CZQString text;
    // A busy server is reported with its own text alone; other failures get a general sentence in
    // front.
    if (status != kCmdStatusServerBusy) text = Tr("Tavrin MOX encountered an error. ").toUtf8().constData();
    text += statusText;
    m_pFileListView->ShowErrorView(text);
    m_pFileDetailTabs->ShowErrorView(text);
    // Only when the server can't be reached is the filter bar disabled. After other errors the
    // user can still pick another branch or filter.
    if (status == kCmdStatusServerNotFound || status == kCmdStatusCommunicationError) SetFilterBarEnabled(false);
    // The message is shown inside the panes, so the loading page has to make way for it.
    ShowPanesPage();
}

void CMOXSourceView::slotResetViewsAndRemoveError() {
    if (!m_pFileListView) return;
    m_pFileListView->ShowLastViewAndHideError();
    m_pFileDetailTabs->ShowLastViewAndHideError();
    // Enabled whatever the error was; a bar that was never disabled is not affected.
    SetFilterBarEnabled(true);
}

// ---------------------------------------------------------------- edit

void CMOXSourceView::slotEditSelectAll() {
    // With the focus anywhere in the file area, a field of a detail tab included, this selects the
    // files. Elsewhere it selects the text of a focused line edit.
    if (m_pFileListView && FileContainerHasFocus()) {
        m_pFileListView->SelectAll(true);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->selectAll();
}

void CMOXSourceView::slotEditUnselectAll() {
    if (m_pFileListView && FileContainerHasFocus()) m_pFileListView->SelectAll(false);
}

void CMOXSourceView::slotSetUpdatesEnabled(bool enabled) {
    // Suspends painting so that a batch of changes can be shown at once. Each false needs a later
    // true, or these three panes stop repainting; the detail tabs are not included.
    for (QWidget* widget : {static_cast<QWidget*>(m_pBranchTreeView), static_cast<QWidget*>(m_pRepoTreeView),
                            static_cast<QWidget*>(m_pFileListView)})
        if (widget) widget->setUpdatesEnabled(enabled);
}

// The risk window's form, its choice lists and how each choice reaches the
// controller, the command enabling and the commands on the selected files.
#include "gui/risk/CMOXAnalyzeRiskWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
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
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/operations/CMOXBulkCustomFieldChangeDlg.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/risk/CMOXAnalyzeRiskController.h"
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "records/CMOXAnalyzeRiskFileList.h"
#include "records/CMOXBranch.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXZQDatabaseConfiguration.h"

// Captions of row 0 in the connection, issue filter and file filter combos, passed through Tr when
// the row is added. Row 0 is the unrestricted choice in all three, and a former choice that is no
// longer listed falls back to it.
const char* const CMOXAnalyzeRiskWindow::ALL_CONNECTIONS = "All Connections";
const char* const CMOXAnalyzeRiskWindow::NOT_FILTERED = "Not Filtered";
const char* const CMOXAnalyzeRiskWindow::ALL_FILES = "All Files";

namespace {

// Stands for no record id: a repository that is not set, the unfiltered row of a filter combo, or
// a missing issue filter.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMinimumIssueFilterWidth = 85;
// Security command ids of the per-file rights.
constexpr uint32_t kRightViewHistory = 33;
constexpr uint32_t kRightSetCustomFieldValues = 68;
constexpr uint32_t kRightChangeState = 72;

// Texts are looked up under the context AnalyzeRiskWindow, the form's object name and not the
// class name; with another context the translations would not be found and the source text would
// show.
QString Tr(const char* text) { return QCoreApplication::translate("AnalyzeRiskWindow", text); }

// Both sizes go into one icon, so Qt can pick the one that suits the place. A pixmap that is null
// is skipped; without either the result is a null icon.
QIcon RiskIcon() {
    QIcon icon;
    if (g_ppixmapAnalyzeRisk) icon.addPixmap(*g_ppixmapAnalyzeRisk);
    if (g_ppixmapAnalyzeRisk32) icon.addPixmap(*g_ppixmapAnalyzeRisk32);
    return icon;
}

QToolButton* IconButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    return button;
}

QFrame* Separator(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void Accessible(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(QString::fromLatin1(name));
    widget->setAccessibleDescription(QString::fromLatin1(description));
}

}  // namespace

// Pairs each tool button with the menu action for the same command. The order is a contract:
// slotUpdateButtonEnables holds a parallel array of enable values, so a pair that is added or
// moved must change there at the same position. m_listActions is dereferenced, so the actions have
// to exist before the call.
CMOXAnalyzeRiskWindow::ButtonRows CMOXAnalyzeRiskWindow::ButtonActions() const {
    return {{{m_buttonViewFile, m_listActions->actionRiskView},
             {m_buttonViewHistory, m_listActions->actionRiskHistory},
             {m_buttonViewProperties, m_listActions->actionRiskProperties},
             {m_buttonChangeState, m_listActions->actionRiskChangeState},
             {m_buttonBulkCustomField, m_listActions->actionRiskBulkCustomFields},
             {m_buttonReviewFile, m_listActions->actionRiskReviewFile},
             {m_buttonAddToCodeReview, m_listActions->actionRiskAddToCodeReview},
             {m_buttonViewCodeReviews, m_listActions->actionRiskViewCodeReviews}}};
}

// The order of the steps matters: the controller comes before the slots that use it, the form
// before the view is registered, the actions before ButtonActions pairs them with buttons.
// RefreshControls at the end fills the combos that BuildForm leaves empty.
CMOXAnalyzeRiskWindow::CMOXAnalyzeRiskWindow(QWidget* parent, MOXMainWindowHost* mainWindow)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_AnalyzeRiskWindow), m_mainWindow(mainWindow) {
    m_controller = std::make_unique<CMOXAnalyzeRiskController>(mainWindow);
    BuildForm();
    m_controller->RegisterView(m_treeFiles);

    SetQtWidgetReadOnly(m_editBranch, palette().color(QPalette::Window), false);
    SetQtWidgetReadOnly(m_editRepository, palette().color(QPalette::Window), false);
    setWindowIcon(RiskIcon());
    if (g_ppixmapAnalyzeRisk) m_buttonAnalyze->setIcon(QIcon(*g_ppixmapAnalyzeRisk));

    if (CMOXClientDoc* doc = Doc()) {
        // With a provider name the label says where the issues come from: a provider Foo gives
        // "Foo connection: ", but with the other integration enabled too, when both kinds share
        // the combo, it is plain "Connection: ". Without a name the text from BuildForm stays.
        const CZQString provider = doc->GetExternalIssuePluginProvider();
        if (!provider.IsEmpty()) {
            if (doc->IsVUDurIntegrationEnabled())
                m_labelConnection->setText(Tr("Connection: "));
            else
                m_labelConnection->setText(ToShownQString(provider) + Tr(" connection: "));
        }
    }

    m_treeFiles->setRootIsDecorated(false);
    m_treeFiles->setSortingEnabled(true);
    m_treeFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeFiles->setDragEnabled(true);
    m_treeFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    m_treeFiles->header()->setContextMenuPolicy(Qt::CustomContextMenu);

    m_headerActions = std::make_unique<CMOXActions>(this);
    m_headerMenu = new CMOXPopupMenu(this, Doc());
    m_customFieldMenu = new QMenu(Tr("Custom Fields"), this);
    BuildCustomContextMenuForHeader();
    connect(m_treeFiles->header(), &QWidget::customContextMenuRequested, this,
            &CMOXAnalyzeRiskWindow::slotContextMenuHeader);
    connect(m_headerMenu, &QMenu::triggered, this, &CMOXAnalyzeRiskWindow::slotCustomColumnActionClicked);

    m_listActions = std::make_unique<CMOXActions>(this);
    m_listActions->InitializeActionGroup(CMOXActions::AnalyzeRisk, {
        MOX_HANDLER(actionRiskHistory, slotHistory),
        MOX_HANDLER(actionRiskReviewFile, slotReviewFile),
        MOX_HANDLER(actionRiskAddToCodeReview, slotAddToCodeReview),
        MOX_HANDLER(actionRiskViewCodeReviews, slotViewCodeReviews),
        MOX_HANDLER(actionRiskView, slotView),
        MOX_HANDLER(actionRiskBulkCustomFields, slotBulkCustomFields),
        MOX_HANDLER(actionRiskChangeState, slotChangeState),
        MOX_HANDLER(actionRiskProperties, slotProperties),
    });
    m_listMenu = new CMOXPopupMenu(this, Doc());
    m_listMenu->CreateMenu(CMOXPopupMenu::MenuAnalyzeRisk, m_listActions.get());

    for (const auto& pair : ButtonActions()) {
        if (!pair.second) continue;
        pair.first->setIcon(pair.second->icon());
        pair.first->setToolTip(pair.second->text());
    }
    SetQtMacSizeFix(m_buttonBrowse);
    SetQtMacSizeFix(m_buttonAnalyze);

    // The default layout until a saved one is applied.
    SetColumnSettingsFromSaveFormat(CZQString());
    // The combo already stands at row 0, so no change signal will come for it; this call gives the
    // controller its first start date, three months back.
    slotTimeframeChanged(m_comboTimeRestriction->currentIndex());

    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXAnalyzeRiskWindow::slotBrowse);
    connect(m_buttonAnalyze, &QPushButton::clicked, this, &CMOXAnalyzeRiskWindow::slotAnalyze);
    connect(m_buttonViewFile, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotView);
    connect(m_buttonViewHistory, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotHistory);
    connect(m_buttonViewProperties, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotProperties);
    connect(m_buttonChangeState, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotChangeState);
    connect(m_buttonBulkCustomField, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotBulkCustomFields);
    connect(m_buttonReviewFile, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotReviewFile);
    connect(m_buttonAddToCodeReview, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotAddToCodeReview);
    connect(m_buttonViewCodeReviews, &QToolButton::clicked, this, &CMOXAnalyzeRiskWindow::slotViewCodeReviews);
    connect(m_checkExpandedHistory, &QCheckBox::toggled, this, &CMOXAnalyzeRiskWindow::slotExpandedHistoryToggled);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXAnalyzeRiskWindow::slotRecursiveToggled);
    ConnectChoiceSignals(true);
    connect(m_comboIssueFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAnalyzeRiskWindow::slotResizeFilterCombo);
    connect(m_comboTimeRestriction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAnalyzeRiskWindow::slotTimeframeChanged);
    // QAbstractItemView makes a new selection model when a model is set, so this connection is
    // made after RegisterView and would have to be renewed if the tree got another model later.
    if (m_treeFiles->selectionModel())
        connect(m_treeFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXAnalyzeRiskWindow::slotUpdateButtonEnables);
    connect(m_treeFiles, &QAbstractItemView::activated, this, &CMOXAnalyzeRiskWindow::slotView);
    connect(m_treeFiles, &QWidget::customContextMenuRequested, this, &CMOXAnalyzeRiskWindow::slotContextMenuView);
    slotUpdateButtonEnables();
    RefreshControls();
}

// Unregisters while both sides exist: m_controller is destroyed with the members after this body,
// and the tree, a child widget, goes later still in the base class destructor.
CMOXAnalyzeRiskWindow::~CMOXAnalyzeRiskWindow() {
    if (m_controller && m_treeFiles) m_controller->UnregisterView(m_treeFiles);
}

// Creates the widgets and lays them out. None of the window's slots is connected yet, so setting
// start values triggers nothing. The Qt parents own the widgets, so nothing here is deleted by
// hand.
void CMOXAnalyzeRiskWindow::BuildForm() {
    setObjectName(QStringLiteral("AnalyzeRiskWindow"));
    setWindowTitle(Tr("Analyze Risk"));
    Accessible(this, "AnalyzeRiskWindow", "Analyze Risk");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* grid = new QGridLayout;
    m_labelBranch = new QLabel(Tr("Branch: "), central);
    m_labelBranch->setObjectName(QStringLiteral("m_labelBranch"));
    m_editBranch = new QLineEdit(central);
    m_editBranch->setObjectName(QStringLiteral("m_editBranch"));
    Accessible(m_editBranch, "Branch", "Branch");
    m_labelRepository = new QLabel(Tr("Repository: "), central);
    m_labelRepository->setObjectName(QStringLiteral("m_labelRepository"));
    m_editRepository = new QLineEdit(central);
    m_editRepository->setObjectName(QStringLiteral("m_editRepository"));
    Accessible(m_editRepository, "Repository", "Repository");
    m_buttonBrowse = new QPushButton(Tr("Browse..."), central);
    m_buttonBrowse->setObjectName(QStringLiteral("m_buttonBrowse"));
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_buttonBrowse, 0, 2);
    grid->addWidget(m_labelRepository, 1, 0);
    grid->addWidget(m_editRepository, 1, 1);
    layout->addLayout(grid);

    groupBox = new QGroupBox(Tr("Analysis settings"), central);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* settings = new QGridLayout(groupBox);
    m_labelConnection = new QLabel(Tr("Pelcor ALM connection: "), groupBox);
    m_labelConnection->setObjectName(QStringLiteral("m_labelConnection"));
    m_comboConnection = new QComboBox(groupBox);
    m_comboConnection->setObjectName(QStringLiteral("m_comboConnection"));
    Accessible(m_comboConnection, "Connection", "Connection");
    m_labelIssueFilter = new QLabel(Tr("Issue filter: "), groupBox);
    m_labelIssueFilter->setObjectName(QStringLiteral("m_labelIssueFilter"));
    m_comboIssueFilter = new CMOXComboBox(groupBox);
    m_comboIssueFilter->setObjectName(QStringLiteral("m_comboIssueFilter"));
    m_comboIssueFilter->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    Accessible(m_comboIssueFilter, "IssueFilter", "Issue Filter");
    m_labelTimeRestriction = new QLabel(Tr("Analyze events over: "), groupBox);
    m_labelTimeRestriction->setObjectName(QStringLiteral("m_labelTimeRestriction"));
    m_comboTimeRestriction = new QComboBox(groupBox);
    m_comboTimeRestriction->setObjectName(QStringLiteral("m_comboTimeRestriction"));
    // slotTimeframeChanged switches on the row number: 0 to 2 are the limited spans and 3 is all
    // time. A span inserted here means shifting the cases there.
    m_comboTimeRestriction->addItems({Tr("last 3 months"), Tr("last 6 months"), Tr("last year"), Tr("all time")});
    m_comboTimeRestriction->setCurrentIndex(0);
    Accessible(m_comboTimeRestriction, "TimeRestriction", "Time Restriction");
    m_checkExpandedHistory = new QCheckBox(Tr("Search expanded history"), groupBox);
    m_checkExpandedHistory->setObjectName(QStringLiteral("m_checkExpandedHistory"));
    m_buttonAnalyze = new QPushButton(Tr("Analyze"), groupBox);
    m_buttonAnalyze->setObjectName(QStringLiteral("m_buttonAnalyze"));
    settings->addWidget(m_labelConnection, 0, 0);
    settings->addWidget(m_comboConnection, 0, 1);
    settings->addWidget(m_labelIssueFilter, 0, 2);
    settings->addWidget(m_comboIssueFilter, 0, 3);
    settings->addWidget(m_labelTimeRestriction, 1, 0);
    settings->addWidget(m_comboTimeRestriction, 1, 1);
    settings->addWidget(m_checkExpandedHistory, 1, 2, 1, 2);
    settings->addWidget(m_buttonAnalyze, 1, 4);
    // Column 5 holds no widget and takes the spare width, which keeps the controls packed to the
    // left.
    settings->setColumnStretch(5, 1);
    layout->addWidget(groupBox);

    auto* row = new QHBoxLayout;
    m_buttonViewFile = IconButton(central, "m_buttonViewFile");
    m_buttonViewHistory = IconButton(central, "m_buttonViewHistory");
    m_buttonViewProperties = IconButton(central, "m_buttonViewProperties");
    m_buttonChangeState = IconButton(central, "m_buttonChangeState");
    m_buttonBulkCustomField = IconButton(central, "m_buttonBulkCustomField");
    m_buttonReviewFile = IconButton(central, "m_buttonReviewFile");
    m_buttonAddToCodeReview = IconButton(central, "m_buttonAddToCodeReview");
    m_buttonViewCodeReviews = IconButton(central, "m_buttonViewCodeReviews");
    row->addWidget(m_buttonViewFile);
    row->addWidget(m_buttonViewHistory);
    row->addWidget(m_buttonViewProperties);
    row->addWidget(Separator(central, "line_2"));
    row->addWidget(m_buttonChangeState);
    row->addWidget(m_buttonBulkCustomField);
    row->addWidget(Separator(central, "line_3"));
    row->addWidget(m_buttonReviewFile);
    row->addWidget(m_buttonAddToCodeReview);
    row->addWidget(m_buttonViewCodeReviews);
    row->addStretch(1);
    m_labelFilter = new QLabel(Tr("Filter: "), central);
    m_labelFilter->setObjectName(QStringLiteral("m_labelFilter"));
    m_comboFilter = new QComboBox(central);
    m_comboFilter->setObjectName(QStringLiteral("m_comboFilter"));
    Accessible(m_comboFilter, "MOXFilter", "MOX Filter");
    m_checkRecursive = new QCheckBox(Tr("List recursively"), central);
    m_checkRecursive->setObjectName(QStringLiteral("m_checkRecursive"));
    row->addWidget(m_labelFilter);
    row->addWidget(m_comboFilter);
    row->addWidget(m_checkRecursive);
    layout->addLayout(row);

    m_treeFiles = new CMOXTreeView(central, true);
    m_treeFiles->setObjectName(QStringLiteral("m_treeFiles"));
    Accessible(m_treeFiles, "Files list", "Files");
    layout->addWidget(m_treeFiles, 1);
    setCentralWidget(central);
    statusbar = new QStatusBar(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(statusbar);

    QWidget* order[] = {m_buttonBrowse,        m_comboConnection,        m_comboIssueFilter,     m_comboTimeRestriction,
                        m_checkExpandedHistory, m_buttonAnalyze,         m_buttonViewFile,       m_buttonViewHistory,
                        m_buttonViewProperties, m_buttonChangeState,     m_buttonBulkCustomField, m_buttonReviewFile,
                        m_buttonAddToCodeReview, m_buttonViewCodeReviews, m_comboFilter,         m_checkRecursive,
                        m_treeFiles};
    // Chains neighbours: for the 17 widgets the loop makes 16 calls, each placing a widget after
    // the one before. The two read-only fields for branch and repository are not part of the
    // chain.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    resize(707, 428);
}

// The main window host is itself the client document. The result is null when the window has no
// host, so callers test it.
CMOXClientDoc* CMOXAnalyzeRiskWindow::Doc() const { return m_mainWindow; }

CMOXAnalyzeRiskSortFilterProxyModel* CMOXAnalyzeRiskWindow::GetProxy() const {
    return m_treeFiles ? qobject_cast<CMOXAnalyzeRiskSortFilterProxyModel*>(m_treeFiles->model()) : nullptr;
}

bool CMOXAnalyzeRiskWindow::IsRepositorySet() const { return m_repository.m_recordID != kNone; }

CZQString CMOXAnalyzeRiskWindow::GetMainlineName() const {
    CZQString mainline;
    GetRootFromRepoPath(m_repository.m_repositoryPath, mainline);
    return mainline;
}

// The caller owns the record, as the unique_ptr in the callers shows. Null when there is no cache,
// no branch tree or no matching branch.
CMOXBranch* CMOXAnalyzeRiskWindow::GetBranchRecord() const {
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return branches ? branches->FindMOXBranchByName(m_branchName, m_repository.m_repositoryPath) : nullptr;
}

// ---------------------------------------------------------------- branch, refresh

void CMOXAnalyzeRiskWindow::SetBranchRepository(const CZQString& branch, const CMOXFileListObj* repository) {
    // Both values are copied, so the caller may free the repository afterwards, as slotBrowse
    // does; null puts a default record in its place. The controller gets the new pair before
    // RefreshView, because RefreshDataForView is passed the tree but not the pair.
    m_branchName = branch;
    if (repository)
        m_repository.CopyFrom(*repository);
    else
        m_repository.CopyFrom(CMOXFileListObj());
    m_editBranch->setText(ToShownQString(m_branchName));
    m_editRepository->setText(ToShownQString(m_repository.m_repositoryPath));
    m_controller->SetBranchRepository(m_branchName, m_repository);
    RefreshView();
}

// Rebuilds the combos first, so that the proxy holds the current file filter before the list is
// requested. If the repository or the branch is not set, rows and cached scores are dropped
// instead. Sorting and enabling come last because they depend on the new rows.
void CMOXAnalyzeRiskWindow::RefreshView() {
    RefreshControls();
    if (IsRepositorySet() && !m_branchName.IsEmpty())
        m_controller->RefreshDataForView(m_treeFiles, true);
    else
        m_controller->GetModel().EmptyModelAndCache();
    Resort();
    slotUpdateButtonEnables();
}

// Repeats the sort on the column and order already in use, so that a list sorted by score does not
// keep its old order after the scores have changed.
void CMOXAnalyzeRiskWindow::Resort() {
    if (CMOXAnalyzeRiskSortFilterProxyModel* proxy = GetProxy())
        proxy->sort(proxy->GetPrimarySortCol(), proxy->GetPrimarySortOrder());
}

// Called when the period, the expanded history, the connection or the issue filter changes: the
// shown scores belong to the former settings, so they go until the next analysis.
void CMOXAnalyzeRiskWindow::ClearScores() {
    m_controller->GetModel().ClearScores();
    Resort();
}

// Switches the slots of the three combos that RefreshControls refills. Qt does not merge equal
// connections: two calls with true in a row would run each slot twice per change, so a false has
// to come between them. The resize slot of the issue filter combo is connected separately and
// stays untouched.
void CMOXAnalyzeRiskWindow::ConnectChoiceSignals(bool on) {
    if (on) {
        connect(m_comboConnection, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXAnalyzeRiskWindow::slotConnectionChanged);
        connect(m_comboIssueFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXAnalyzeRiskWindow::slotIssueFilterChanged);
        connect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXAnalyzeRiskWindow::slotFilterChanged);
    } else {
        disconnect(m_comboConnection, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &CMOXAnalyzeRiskWindow::slotConnectionChanged);
        disconnect(m_comboIssueFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &CMOXAnalyzeRiskWindow::slotIssueFilterChanged);
        disconnect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                   &CMOXAnalyzeRiskWindow::slotFilterChanged);
    }
}

// Refills the three combos and reselects the former entries by their text. Signals are off
// meanwhile, because clearing and filling a combo moves its index and the slots would clear scores
// or reload the list. For example, with connection A and issue filter Open chosen, the scores
// survive if both are still listed; if Open is gone, row 0 is selected and the scores are cleared.
void CMOXAnalyzeRiskWindow::RefreshControls() {
    ConnectChoiceSignals(false);
    const QString connection = m_comboConnection->currentText();
    PopulateConnections();
    const int found = m_comboConnection->findText(connection, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found < 0) {
        PopulateIssueFilters();
        m_comboConnection->setCurrentIndex(0);
        m_comboIssueFilter->setCurrentIndex(0);
        ClearScores();
    } else {
        // The connection must be selected before PopulateIssueFilters, which takes the kind and
        // the position from its current row. The old filter text is read in between, before the
        // refill clears it.
        m_comboConnection->setCurrentIndex(found);
        const QString issueFilter = m_comboIssueFilter->currentText();
        PopulateIssueFilters();
        const int filter = m_comboIssueFilter->findText(issueFilter, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (filter >= 0) {
            m_comboIssueFilter->setCurrentIndex(filter);
        } else {
            m_comboIssueFilter->setCurrentIndex(0);
            ClearScores();
        }
    }
    const QString filterText = m_comboFilter->currentText();
    PopulateMOXFilters();
    const int filter = m_comboFilter->findText(filterText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If the named filter is gone, All Files stays selected, as PopulateMOXFilters left it, and
    // the scores are not cleared for that.
    if (filter >= 0) m_comboFilter->setCurrentIndex(filter);
    // The slots did not run while the signals were off, so the selected choices are passed on by
    // hand, to the controller and to the proxy.
    SetConnectionRestriction();
    SetMOXFilter();
    ConnectChoiceSignals(true);
}

// Row 0 is the unrestricted choice, then come the tracker connections and last the external ones.
// The data of a row is the kind of its connection, by which PopulateIssueFilters and
// SetConnectionRestriction decide how to treat it. Tracker connections are fetched anew on each
// call; the external list is kept once it has arrived.
void CMOXAnalyzeRiskWindow::PopulateConnections() {
    m_comboConnection->clear();
    m_comboConnection->addItem(Tr(ALL_CONNECTIONS), int(CMOXAnalyzeRiskController::eRestrictNone));
    CMOXClientDoc* doc = Doc();
    if (doc && doc->IsVUDurIntegrationEnabled()) {
        m_trackerConnections.reset();
        if (CMOXComms* comms = doc->Comms()) {
            CMOXZQDatabaseConfigurationList* list = nullptr;
            comms->FetchZQDatabaseConfigurationsData(list);
            // Takes over the list that the call returned through its out pointer; it stays null if
            // none came, which the loop below tests.
            m_trackerConnections.reset(list);
        }
        // The list counts from 1 and row 0 is taken, so entry i lands on combo row i as long as no
        // entry is null. Other methods go from the row back to the record by that number, so no
        // row may be put in between.
        for (uint32_t i = 1; m_trackerConnections && i <= m_trackerConnections->GetCount(); ++i)
            if (const CMOXZQDatabaseConfiguration* record = m_trackerConnections->GetZQDatabaseConfiguration(i))
                AddShownName(*m_comboConnection, record->GetConnectionName(),
                             int(CMOXAnalyzeRiskController::eRestrictTracker));
    }
    if (doc && doc->IsExternalIssuePluginActive()) {
        CZQString error;
        // A failed fetch leaves the pointer null, so the next refresh asks again; after a success
        // the list is reused.
        if (!m_externalConnections && doc->Comms() && doc->ClientCache()) {
            CZQString user, password;
            doc->ClientCache()->GetExternalIssueUsername(user);
            doc->ClientCache()->GetExternalIssuePassword(password);
            CMOXExternalIssueConnectionList* list = nullptr;
            doc->Comms()->GetExternalIssueConnectionList(user, password, list, error);
            m_externalConnections.reset(list);
        }
        if (!m_externalConnections) {
            VRMessageBox(error, this, QMessageBox::NoIcon);
            m_comboConnection->setCurrentIndex(0);
            return;
        }
        for (uint32_t i = 1; i <= m_externalConnections->GetCount(); ++i)
            if (const CMOXExternalIssueConnection* c = m_externalConnections->FetchIssueConnectionAt(i))
                AddShownName(*m_comboConnection, c->m_connectionName,
                             int(CMOXAnalyzeRiskController::eRestrictExternal));
    }
    m_comboConnection->setCurrentIndex(0);
}

// Works for the connection that is current, so callers select that first. A tracker connection
// gives rows with a filter id as data, an external one gives rows with names alone, and the
// unrestricted row gives a disabled combo.
void CMOXAnalyzeRiskWindow::PopulateIssueFilters() {
    // Clearing and adding rows move the current index, and each move would resize the combo; the
    // slot is cut off here and called once at the end.
    disconnect(m_comboIssueFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &CMOXAnalyzeRiskWindow::slotResizeFilterCombo);
    m_comboIssueFilter->clear();
    m_comboIssueFilter->addItem(Tr(NOT_FILTERED));
    const int position = m_comboConnection->currentIndex();
    const int kind = m_comboConnection->currentData().toInt();
    CMOXClientDoc* doc = Doc();
    if (kind == CMOXAnalyzeRiskController::eRestrictTracker) {
        m_comboIssueFilter->setItemData(0, QVariant::fromValue<uint>(kNone));
        m_comboIssueFilter->setEnabled(true);
        const CMOXZQDatabaseConfiguration* record =
            m_trackerConnections && position > 0 ? m_trackerConnections->GetZQDatabaseConfiguration(uint32_t(position))
                                                 : nullptr;
        if (record && doc && doc->ClientCache()) {
            CMOXZQDefectFilterList* filters = nullptr;
            CZQString error;
            const uint8_t status = doc->ClientCache()->GetBrindelDefectFilterList(filters, *record, error);
            // Ownership is taken before the status is checked, so a list that comes with a failure
            // is freed too.
            std::unique_ptr<CMOXZQDefectFilterList> owned(filters);
            if (status != kCmdStatusOK || !owned) {
                VRMessageBox(error, this, QMessageBox::NoIcon);
            } else {
                for (uint32_t i = 1; i <= owned->GetCount(); ++i)
                    if (const CMOXZQDefectFilter* filter = owned->GetFilter(i))
                        AddShownName(*m_comboIssueFilter, filter->m_name,
                                     QVariant::fromValue<uint>(filter->m_recordID));
            }
        }
    } else if (kind == CMOXAnalyzeRiskController::eRestrictExternal) {
        m_comboIssueFilter->setEnabled(true);
        if (doc && doc->Comms() && doc->ClientCache()) {
            CZQString user, password, error;
            doc->ClientCache()->GetExternalIssueUsername(user);
            doc->ClientCache()->GetExternalIssuePassword(password);
            CZQStringList* names = nullptr;
            // The request takes the connection's raw name, because the text in the combo is made
            // for display and may differ from it.
            const uint8_t status = doc->Comms()->GetExternalIssueFilterList(
                user, password, CurrentRawName(*m_comboConnection), names, error);
            std::unique_ptr<CZQStringList> owned(names);
            if (status != kCmdStatusOK || !owned) {
                VRMessageBox(error, this, QMessageBox::NoIcon);
            } else {
                for (uint32_t i = 1; i <= owned->GetCount(); ++i)
                    if (const CZQString* name = owned->GetStringAt(i)) AddShownName(*m_comboIssueFilter, *name);
            }
        }
    } else {
        m_comboIssueFilter->setEnabled(false);
    }
    connect(m_comboIssueFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXAnalyzeRiskWindow::slotResizeFilterCombo);
    m_comboIssueFilter->setCurrentIndex(0);
    // The refill has already made row 0 current, so setCurrentIndex emits nothing and the width
    // has to be set by this call.
    slotResizeFilterCombo();
}

// Equal minimum and maximum fix the width, so the layout can neither squeeze nor stretch the
// combo. A hint of 60 gives 85, a hint of 140 gives 140.
void CMOXAnalyzeRiskWindow::slotResizeFilterCombo() {
    const int width = std::max(kMinimumIssueFilterWidth, m_comboIssueFilter->GetWidthHint());
    m_comboIssueFilter->setMinimumWidth(width);
    m_comboIssueFilter->setMaximumWidth(width);
}

// Turns the two combos into one restriction on the controller. All Connections clears the
// restrictions; a tracker connection on row 2 passes list entry 2 and the id of the chosen filter;
// an external connection passes its raw name and the name of the filter.
void CMOXAnalyzeRiskWindow::SetConnectionRestriction() {
    const int kind = m_comboConnection->currentData().toInt();
    if (kind == CMOXAnalyzeRiskController::eRestrictExternal) {
        // Row 0 shows a caption and not a filter name, so it is replaced by an empty string;
        // otherwise the caption would be passed on as a filter.
        const CZQString filter =
            m_comboIssueFilter->currentIndex() > 0 ? CurrentRawName(*m_comboIssueFilter) : CZQString();
        m_controller->SetExternalIssueRestriction(CurrentRawName(*m_comboConnection), filter);
    } else if (kind == CMOXAnalyzeRiskController::eRestrictTracker) {
        const int position = m_comboConnection->currentIndex();
        const CMOXZQDatabaseConfiguration* record =
            m_trackerConnections && position > 0 ? m_trackerConnections->GetZQDatabaseConfiguration(uint32_t(position))
                                                 : nullptr;
        if (record) {
            // slotConnectionChanged refills the filter combo with signals on, so this can run
            // after row 0 is added but before its data is set; missing data counts as no filter.
            const QVariant data = m_comboIssueFilter->currentData();
            m_controller->SetZQRestriction(*record, data.isValid() ? data.toUInt() : kNone);
        }
    } else {
        m_controller->ClearIntegrationRestrictions();
    }
}

// The window keeps its own copy of the cached filters, so that SetMOXFilter can look up the id
// stored in a row even after the cache has changed. Without a cached list, All Files is the sole
// row.
void CMOXAnalyzeRiskWindow::PopulateMOXFilters() {
    m_comboFilter->clear();
    m_comboFilter->addItem(Tr(ALL_FILES), QVariant::fromValue<uint>(kNone));
    m_filters = std::make_unique<CMOXNamedFilterList>();
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    if (cache)
        if (const std::shared_ptr<CMOXNamedFilterList> cached = cache->GetNamedFilterList(nullptr))
            m_filters->CopyFrom(*cached);
    for (uint32_t i = 1; i <= m_filters->GetCount(); ++i)
        if (const CMOXNamedFilter* filter = m_filters->FetchMOXNamedFilterAt(i))
            AddShownName(*m_comboFilter, filter->m_name, QVariant::fromValue<uint>(filter->GetDBRecordID()));
    m_comboFilter->setCurrentIndex(0);
}

// Starts from a default filter and overwrites it if the chosen id is found, so All Files and an id
// that is not in m_filters both end with the default. The proxy keeps its recursive flag, so the
// new filter object need not carry it.
void CMOXAnalyzeRiskWindow::SetMOXFilter() {
    CMOXAnalyzeRiskSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return;
    CMOXNamedFilter filter;
    const uint32_t id = m_comboFilter->currentData().isValid() ? m_comboFilter->currentData().toUInt() : kNone;
    if (id != kNone && m_filters)
        if (const CMOXNamedFilter* found = m_filters->FindMOXNamedFilter(id, kNone)) filter.CopyFrom(*found);
    proxy->SetMOXFilter(filter);
}

// ---------------------------------------------------------------- choices

void CMOXAnalyzeRiskWindow::slotTimeframeChanged(int index) {
    // Reckons the start of the period from the moment of the choice. On 15 June row 0 gives 15
    // March, row 1 gives 15 December of the year before and row 2 gives 15 June a year earlier.
    // Row 3, like an index of -1, reaches back without limit.
    CVRDateTime since;
    since.SetWithCurrentDateTime();
    switch (index) {
        case 0: since.IncrementByMonths(-3); break;
        case 1: since.IncrementByMonths(-6); break;
        case 2: since.IncrementByYears(-1); break;
        default: since.MakeInfinitelyOld(); break;
    }
    m_controller->SetDtRestriction(since);
    ClearScores();
}

void CMOXAnalyzeRiskWindow::slotExpandedHistoryToggled(bool on) {
    m_controller->SetSearchExpandedHistory(on);
    ClearScores();
}

// The filter list goes first, because SetConnectionRestriction reads the selected filter and would
// otherwise pair the new connection with a filter of the old one.
void CMOXAnalyzeRiskWindow::slotConnectionChanged(int) {
    PopulateIssueFilters();
    SetConnectionRestriction();
    ClearScores();
}

void CMOXAnalyzeRiskWindow::slotIssueFilterChanged(int) {
    SetConnectionRestriction();
    ClearScores();
}

// RefreshView refills the combo whose signal is being handled; RefreshControls disconnects this
// slot for that time, so it is not entered again.
void CMOXAnalyzeRiskWindow::slotFilterChanged(int) {
    SetMOXFilter();
    RefreshView();
}

// The flag is set first because the list request behind RefreshView takes it from the proxy's
// filter.
void CMOXAnalyzeRiskWindow::slotRecursiveToggled(bool on) {
    if (CMOXAnalyzeRiskSortFilterProxyModel* proxy = GetProxy()) proxy->SetRecursive(on);
    RefreshView();
}

// New scores can change the place of a row, so the list is sorted again before the buttons are
// brought in line with the selection.
void CMOXAnalyzeRiskWindow::slotAnalyze() {
    m_controller->Analyze(m_treeFiles);
    Resort();
    slotUpdateButtonEnables();
}

// ---------------------------------------------------------------- selection and enabling

void CMOXAnalyzeRiskWindow::GetSelectedFileList(CMOXFileListShared& files) const {
    CMOXAnalyzeRiskSortFilterProxyModel* proxy = GetProxy();
    if (!proxy || !m_treeFiles->selectionModel()) return;
    // Whole rows are selected, so a file turns up once per column. AddObjToSharedList refuses
    // repeats, which makes the count of the list the count of files. The list is not emptied
    // first, so a caller may put entries in beforehand.
    for (const QModelIndex& index : m_treeFiles->selectionModel()->selectedIndexes())
        if (index.isValid())
            if (const CMOXAnalyzeRiskModelItem* item = proxy->GetItemForIndex(index)) item->AddObjToSharedList(files);
}

// The record belongs to the model's row: do not delete it, and do not keep it across a refresh,
// which may replace the rows. Null without a selection.
CMOXAnalyzeRiskFileListObj* CMOXAnalyzeRiskWindow::GetFirstSelectedFile() const {
    const QModelIndex index = m_treeFiles->GetFirstSelectedModelIndex();
    return index.isValid() ? CMOXAnalyzeRiskController::GetFileListObjForIndex(index) : nullptr;
}

// Sets the Analyze button and the eight commands from the selection and the user's rights. A right
// has to hold for each selected file: with three files, one of them without the change state
// right, Change State goes off while Add To Code Review stays on.
void CMOXAnalyzeRiskWindow::slotUpdateButtonEnables() {
    m_buttonAnalyze->setEnabled(IsRepositorySet() && !m_branchName.IsEmpty());
    CMOXFileListShared files;
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    if (Doc()) GetSelectedFileList(files);
    const uint32_t n = files.GetCount();
    // False for an empty selection or without a cache; stops at the first file that is refused.
    auto grantedForAll = [&](uint32_t right) {
        if (!cache || n == 0) return false;
        for (uint32_t i = 1; i <= n; ++i) {
            const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
            if (!file || !cache->CanUserDo(file->m_repositoryPath, m_branchName, right)) return false;
        }
        return true;
    };
    const bool history = n == 1 && grantedForAll(kRightViewHistory);
    const bool changeState = n >= 1 && grantedForAll(kRightChangeState);
    const bool bulk = n >= 1 && grantedForAll(kRightSetCustomFieldValues);
    // Review File, like View File, asks only for one file; a branch the
    // branch tree does not hold leaves the click without effect.
    const auto rows = ButtonActions();
    // In the order of ButtonActions. The assertion below checks the number of values and not their
    // order, so two swapped values would compile and enable the wrong commands.
    const bool enabled[] = {n == 1, history, n == 1, changeState, bulk, n == 1, n >= 1, n == 1};
    static_assert(sizeof(enabled) / sizeof(enabled[0]) == std::tuple_size<ButtonRows>::value, "a value a button");
    for (size_t i = 0; i < rows.size(); ++i) {
        // Button and action get the same value, so toolbar and context menu agree. The command
        // slots other than slotView test the button before they act.
        rows[i].first->setEnabled(enabled[i]);
        if (rows[i].second) rows[i].second->setEnabled(enabled[i]);
    }
}

// The point is in viewport coordinates, which differ from the tree's own by header and frame, so
// the viewport maps it. exec blocks until the menu closes, and the cursor object lives that long.
void CMOXAnalyzeRiskWindow::slotContextMenuView(const QPoint& point) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    m_listMenu->exec(m_treeFiles->viewport()->mapToGlobal(point));
}

// ---------------------------------------------------------------- commands

CMOXFileListObj* CMOXAnalyzeRiskWindow::GetRepoObjectForFile(const CMOXFileListObj& file) const {
    // Returns a clone that the caller owns. A file directly in the shown repository takes the
    // short way; a recursive list can also hold files of repositories below, which are looked up
    // in the branch's repository tree. Null when a step of that lookup fails.
    if (file.m_parentID == m_repository.m_recordID && IsRepositorySet()) return m_repository.Clone();
    CMOXClientCacheManager* cache = m_mainWindow ? m_mainWindow->ClientCache() : nullptr;
    CMOXBranchTreeModel* branches =
        cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    if (!branches) return nullptr;
    std::unique_ptr<CMOXBranch> branch(branches->FindMOXBranchByName(m_branchName, file.m_repositoryPath));
    CMOXBranchTreeModelItem* item = branch ? branches->FindModelItemForBranch(branch.get()) : nullptr;
    CMOXRepoTreeTopmostModelItem* topmost = item ? item->GetTopmostRepoTreeModelItem() : nullptr;
    if (!topmost) return nullptr;
    CMOXRepoTreeModelItem* node =
        cache->Part<CMOXBranchRepoFileModelManager>().FindRepoTreeModelItem(topmost, file.m_repositoryPath);
    return node && node->GetRepository() ? node->GetRepository()->Clone() : nullptr;
}

// Opens the browser at the present branch and repository; cancelling changes nothing. The returned
// repository is owned here, and SetBranchRepository copies it or accepts null.
void CMOXAnalyzeRiskWindow::slotBrowse() {
    CMOXBranchRepoBrowser browser(this, Doc(), false, false, false, CZQString(), false);
    browser.SetCurrentBranch(m_branchName, GetMainlineName());
    browser.SetCurrentRepository(m_repository.m_repositoryPath);
    if (browser.exec() != QDialog::Accepted) return;
    std::unique_ptr<CMOXFileListObj> repository(browser.GetLastSelectedRepo());
    SetBranchRepository(browser.GetLastSelectedBranchName(), repository.get());
}

void CMOXAnalyzeRiskWindow::slotView() {
    // Also an activated row: the first selected file, however many are.
    const CMOXAnalyzeRiskFileListObj* file = GetFirstSelectedFile();
    CMOXClientDoc* doc = Doc();
    if (!file || !doc) return;
    doc->LaunchEditFile(m_branchName, file, file->m_version, CZQString(), true, false, this, nullptr, nullptr);
}

// Testing the button reuses the rights check of slotUpdateButtonEnables. The file record and the
// repository clone are lent to the request as plain pointers, so both have to stay alive until Ask
// returns.
void CMOXAnalyzeRiskWindow::slotHistory() {
    if (!m_buttonViewHistory->isEnabled()) return;
    const CMOXAnalyzeRiskFileListObj* file = GetFirstSelectedFile();
    CMOXClientDoc* doc = Doc();
    if (!file || !doc) return;
    std::unique_ptr<CMOXFileListObj> repository(GetRepoObjectForFile(*file));
    if (!repository) return;
    CMOXHistoryRequest request;
    request.doc = doc;
    request.parent = this;
    request.branch = m_branchName;
    request.repository = repository.get();
    request.item = file;
    // A look at the file's past from here: no changes, no report.
    request.changesAllowed = false;
    request.hideDifferencesReport = true;
    MOXOpeners::Ask<CMOXHistoryOpener>(request);
}

// The button is enabled for a single file, so the repository found for the first one fits the
// whole list passed as items. The view is reloaded only when Ask returns true.
void CMOXAnalyzeRiskWindow::slotProperties() {
    if (!m_buttonViewProperties->isEnabled()) return;
    const CMOXAnalyzeRiskFileListObj* file = GetFirstSelectedFile();
    CMOXClientDoc* doc = Doc();
    if (!file || !doc) return;
    std::unique_ptr<CMOXFileListObj> repository(GetRepoObjectForFile(*file));
    if (!repository) return;
    CMOXFileListShared files;
    GetSelectedFileList(files);
    CMOXPropertiesRequest request;
    request.doc = doc;
    request.object = repository.get();
    request.branch = m_branchName;
    request.parent = this;
    request.items = &files;
    if (MOXOpeners::Ask<CMOXPropertiesOpener>(request)) RefreshView();
}

void CMOXAnalyzeRiskWindow::slotChangeState() {
    if (!m_buttonChangeState->isEnabled() || !Doc()) return;
    CMOXFileListShared files;
    CMOXFileListObj* repository = IsRepositorySet() ? &m_repository : nullptr;
    if (repository) files.AddMOXFileListObjToList(repository, true, true);
    GetSelectedFileList(files);
    // Declared outside the block so that the result outlives the dialog, which is destroyed before
    // RefreshView reloads the rows.
    bool accepted = false;
    {
        CMOXChangeStateDlg dialog(Doc(), this, m_branchName, &files, kNone);
        accepted = dialog.exec() == QDialog::Accepted;
        if (dialog.IsLogOffRequested()) dialog.LogOffOrTell(this);
    }
    if (accepted) RefreshView();
}

// Works on copies of the selection in a list of its own and reloads the view after acceptance,
// since custom field values are columns of the list.
void CMOXAnalyzeRiskWindow::slotBulkCustomFields() {
    if (!m_buttonBulkCustomField->isEnabled() || !Doc()) return;
    CMOXFileListShared files;
    GetSelectedFileList(files);
    bool accepted = false;
    {
        CMOXBulkCustomFieldChangeDlg dialog(Doc(), m_branchName, &files, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) RefreshView();
}

void CMOXAnalyzeRiskWindow::slotReviewFile() {
    if (!m_buttonReviewFile->isEnabled() || !m_mainWindow) return;
    const CMOXAnalyzeRiskFileListObj* file = GetFirstSelectedFile();
    std::unique_ptr<CMOXBranch> branch(GetBranchRecord());
    if (!file || !branch) return;
    m_mainWindow->OpenReviewFileWindow(branch->GetDBRecordID(), *file, false);
}

void CMOXAnalyzeRiskWindow::slotAddToCodeReview() {
    if (!m_buttonAddToCodeReview->isEnabled() || !Doc()) return;
    std::unique_ptr<CMOXBranch> branch(GetBranchRecord());
    CMOXFileListShared files;
    GetSelectedFileList(files);
    if (!branch || files.GetCount() == 0) return;
    // Keeps the marker for no review when the dialog is cancelled, so that the step below is
    // skipped. After acceptance just the target review is refreshed and the risk rows are left as
    // they are.
    uint32_t review = CMOXCodeReviewAddItemDlg::kNoReview;
    {
        CMOXCodeReviewAddItemDlg dialog(this, Doc(), branch.get(), &files, true);
        if (dialog.exec() == QDialog::Accepted) review = dialog.GetTargetReviewID();
    }
    if (review != CMOXCodeReviewAddItemDlg::kNoReview && m_mainWindow && m_mainWindow->ClientCache())
        m_mainWindow->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(GetMainlineName(),
                                                                                                   review, nullptr);
}

// Passes the branch by name, so unlike slotReviewFile it needs no branch record and goes on even
// if the branch tree does not hold the branch.
void CMOXAnalyzeRiskWindow::slotViewCodeReviews() {
    if (!m_buttonViewCodeReviews->isEnabled() || !m_mainWindow) return;
    const CMOXAnalyzeRiskFileListObj* file = GetFirstSelectedFile();
    if (!file) return;
    m_mainWindow->ViewMOXCodeReviews(true, false, GetMainlineName(), m_branchName, file);
}

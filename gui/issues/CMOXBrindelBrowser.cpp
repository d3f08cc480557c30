// The browser's shell: the form, the modes, the connection list and the
// switch between connections, the external-issue page, and accept.
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/issues/CZQDatabaseConfigureView.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

// Builds a modal dialog whose first combo lists two kinds of connection: tracker databases, stored
// as a record pointer in the combo entry, and external-issue connections, which carry only a name.
// GetCurrentConnection returning null is therefore the test that picks the page, the loading path
// and the accept path. The constructors build and wire the widgets but load nothing. The setters
// belong between construction and exec, which fills the combo and thereby runs
// slotConnectionChanged. Tree and combo entries hold raw pointers into lists the dialog owns, so
// widgets are emptied before those lists are dropped. On accept, the selection is copied into the
// caller's result lists or into the selected-item fields.
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// All texts here share one translation context. Where no translation is installed, Qt returns the
// text itself, so field codes such as %DFUP_L% pass through and can be replaced later.
QString Tr(const char* text) { return QCoreApplication::translate("BrindelBrowser", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
const char kBrowserTitle[] = "Pelcor ALM Browser";
const char kGoToTip[] = "Go to Pelcor ALM item by number (Ctrl + ,)";
constexpr int kEditRight = 2;

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Rows form a flat list with no expand arrows. Extended selection lets several items be attached
// in one go, so code that needs a single item has to check the selection size itself.
CMOXTreeWidget* ItemTree(QWidget* parent, const char* name) {
    auto* tree = new CMOXTreeWidget(parent, true);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setRootIsDecorated(false);
    return tree;
}

}  // namespace

// Without result lists, accept has nowhere to copy attached items. This form suits browsing, and
// selecting, where the answer is read from the selected-item fields.
CMOXBrindelBrowser::CMOXBrindelBrowser(CMOXClientDoc* doc, QWidget* parent, BrindelBrowserMode mode)
    : CMOXDialog(doc, kMOXDialogType_BrindelBrowser, parent, kWindowFlags) {
    Construct(mode);
}

// The two lists are kept as pointers and filled only in accept, so the caller's objects must
// outlive the dialog's run.
CMOXBrindelBrowser::CMOXBrindelBrowser(CMOXClientDoc* doc, QWidget* parent,
                                       CMOXExpandedZQRecordWithConfigList& records, CMOXExternalIssueItemList& issues,
                                       BrindelBrowserMode mode)
    : CMOXDialog(doc, kMOXDialogType_BrindelBrowser, parent, kWindowFlags),
      m_resultRecords(&records),
      m_resultIssues(&issues) {
    Construct(mode);
}

// Members are destroyed before the base class deletes the child widgets. Without the explicit
// clear, the external-issue rows would for a while hold pointers to issues already freed with
// m_externalIssues.
CMOXBrindelBrowser::~CMOXBrindelBrowser() {
    FreeCachedZQItemData();
    m_treewidgetExternalIssues->clear();
}

// The order matters: the type table is filled first, BuildForm then adds the widgets to the same
// entries, and StartUp relies on those widgets being there.
void CMOXBrindelBrowser::Construct(BrindelBrowserMode mode) {
    m_mode = mode;
    // The row order fixes the index used everywhere else: 0 is defects, 1 test cases, 2
    // requirements. Tabs, pages and the availability array in slotConnectionChanged all follow it,
    // so a row cannot be moved alone.
    const struct {
        uint32_t type;
        const char* plural;
        const char* lowerPlural;
        const char* lowerSingular;
    } types[] = {{kItemTypeDefect, "%DFUP_L%", "%DFLP_L%", "%DFLS_L%"},
                 {kItemTypeTestCase, "%TCUP_L%", "%TCLP_L%", "%TCLS_L%"},
                 {kItemTypeRequirement, "%RQUP_L%", "%RQLP_L%", "%RQLS_L%"}};
    for (int i = 0; i < 3; ++i) {
        m_types[i].type = types[i].type;
        m_types[i].pluralCode = types[i].plural;
        m_types[i].lowerPluralCode = types[i].lowerPlural;
        m_types[i].lowerSingularCode = types[i].lowerSingular;
    }
    setModal(true);
    BuildForm();
    m_types[0].icon = g_ppixmapZQDefect;
    m_types[1].icon = g_ppixmapZQTestCase;
    m_types[2].icon = g_ppixmapZQRequirement;
    StartUp();
}

// Builds one type's tab page and records its widgets in m_types[index], from where BuildForm
// copies them into the named members. The page has no parent here; adding it to the tab widget
// gives it one. Index must be 0 to 2.
QWidget* CMOXBrindelBrowser::BuildItemPage(int index, const char* filterName, const char* treeName) {
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    auto* top = new QHBoxLayout();
    auto* label = new QLabel(Tr("&Filtered By:"), page);
    auto* filter = new CMOXComboBox(page);
    filter->setObjectName(QString::fromLatin1(filterName));
    filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(filter);
    top->addWidget(label);
    top->addWidget(filter);
    top->addStretch(1);
    ItemTypeData& data = m_types[index];
    // Only the defect page gets Add and Edit. These shortcuts, like Alt+V below, are set on this
    // page alone, so the three pages do not compete for the same keys.
    if (index == 0) {
        m_buttonAddDefect = Button(page, "m_buttonAddDefect", "&Add...");
        m_buttonAddDefect->setShortcut(QKeySequence(Tr("Alt+A")));
        m_buttonEditDefect = Button(page, "m_buttonEditDefect", "&Edit...");
        m_buttonEditDefect->setShortcut(QKeySequence(Tr("Alt+E")));
        top->addWidget(m_buttonAddDefect);
        top->addWidget(m_buttonEditDefect);
    }
    data.view = Button(page, index == 0 ? "m_buttonViewDefect" : index == 1 ? "m_buttonViewTestCase"
                                                                            : "m_buttonViewRequirement",
                       "&View");
    if (index == 0) data.view->setShortcut(QKeySequence(Tr("Alt+V")));
    data.goTo = Button(page, index == 0 ? "m_buttonGotoDefect" : index == 1 ? "m_buttonGotoTestCase"
                                                                            : "m_buttonGotoRequirement",
                       "");
    top->addWidget(data.view);
    top->addWidget(data.goTo);
    column->addLayout(top);
    data.tree = ItemTree(page, treeName);
    // A double click on a row is connected to accept, so it must not expand or collapse the row as
    // well.
    data.tree->setItemsExpandable(false);
    data.tree->setExpandsOnDoubleClick(false);
    column->addWidget(data.tree);
    data.page = page;
    data.filter = filter;
    (index == 0 ? m_labelFilterByDefect : index == 1 ? m_labelFilterByTestCase : m_labelFilterByRequirement) = label;
    return page;
}

// Creates all widgets and layouts but connects nothing and asks the server for nothing. Texts may
// still contain field codes at this stage; StartUp replaces them.
void CMOXBrindelBrowser::BuildForm() {
    setObjectName(QStringLiteral("BrindelBrowser"));
    setWindowTitle(Tr(kBrowserTitle));
    setSizeGripEnabled(true);
    resize(667, 529);
    m_requestedWidth = 667;
    m_requestedHeight = 529;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout();
    m_labelConnection = new QLabel(Tr("&Pelcor ALM Connection:"), this);
    m_labelConnection->setObjectName(QStringLiteral("m_labelConnection"));
    m_comboConnection = new CMOXComboBox(this);
    m_comboConnection->setObjectName(QStringLiteral("m_comboConnection"));
    m_comboConnection->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelConnection->setBuddy(m_comboConnection);
    m_buttonConfigureConnection = Button(this, "m_buttonConfigureConnection", "&Configure...");
    top->addWidget(m_labelConnection);
    top->addWidget(m_comboConnection);
    top->addWidget(m_buttonConfigureConnection);
    top->addStretch(1);
    outer->addLayout(top);

    m_stackAttachProviders = new QStackedWidget(this);
    m_stackAttachProviders->setObjectName(QStringLiteral("m_stackAttachProviders"));
    m_pageBrindel = new QWidget();
    m_pageBrindel->setObjectName(QStringLiteral("m_pageBrindel"));
    auto* brindel = new QVBoxLayout(m_pageBrindel);
    brindel->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, m_pageBrindel);
    m_splitter->setObjectName(QStringLiteral("m_splitter"));
    m_tabBrindelItems = new QTabWidget(m_splitter);
    m_tabBrindelItems->setObjectName(QStringLiteral("m_tabBrindelItems"));
    m_tabBrindelItems->setElideMode(Qt::ElideNone);
    // The tabs must be added in the order of m_types, because the tab index is used directly as an
    // index into that table.
    m_tabBrindelItems->addTab(BuildItemPage(0, "m_comboFilterByDefect", "m_treewidgetDefects"), Tr("%DFUP_L%"));
    m_tabBrindelItems->addTab(BuildItemPage(1, "m_comboFilterByTestCase", "m_treewidgetTestCases"), Tr("%TCUP_L%"));
    m_tabBrindelItems->addTab(BuildItemPage(2, "m_comboFilterByRequirement", "m_treewidgetRequirements"),
                              Tr("%RQUP_L%"));
    m_groupItemDetailsPane = new CMOXBrindelItemDetailsPane(m_splitter);
    m_groupItemDetailsPane->setObjectName(QStringLiteral("m_groupItemDetailsPane"));
    // A splitter already takes in a child created with it as parent. Adding both explicitly
    // settles their order, tabs at 0 and details pane at 1, which the index-based calls below
    // depend on.
    m_splitter->addWidget(m_tabBrindelItems);
    m_splitter->addWidget(m_groupItemDetailsPane);
    // The item tabs can never be dragged shut, while the details pane can. Extra height is shared
    // by stretch factors of 3 to 1 in favour of the tabs.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, true);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    brindel->addWidget(m_splitter);
    // The named members are aliases for the widgets in m_types, not separate objects. They can be
    // set only after all three BuildItemPage calls.
    m_comboFilterByDefect = m_types[0].filter;
    m_comboFilterByTestCase = m_types[1].filter;
    m_comboFilterByRequirement = m_types[2].filter;
    m_treewidgetDefects = m_types[0].tree;
    m_treewidgetTestCases = m_types[1].tree;
    m_treewidgetRequirements = m_types[2].tree;
    m_buttonViewDefect = m_types[0].view;
    m_buttonViewTestCase = m_types[1].view;
    m_buttonViewRequirement = m_types[2].view;
    m_buttonGotoDefect = m_types[0].goTo;
    m_buttonGotoTestCase = m_types[1].goTo;
    m_buttonGotoRequirement = m_types[2].goTo;

    m_pageExternalIssueTracker = new QWidget();
    m_pageExternalIssueTracker->setObjectName(QStringLiteral("m_pageExternalIssueTracker"));
    auto* external = new QVBoxLayout(m_pageExternalIssueTracker);
    external->setContentsMargins(0, 0, 0, 0);
    m_externalIssueGroupbox = new QGroupBox(m_pageExternalIssueTracker);
    m_externalIssueGroupbox->setObjectName(QStringLiteral("m_externalIssueGroupbox"));
    auto* group = new QVBoxLayout(m_externalIssueGroupbox);
    auto* filterRow = new QHBoxLayout();
    m_labelExternalIssueFilters = new QLabel(Tr("&Filtered By:"), m_externalIssueGroupbox);
    m_comboExternalIssueFilters = new CMOXComboBox(m_externalIssueGroupbox);
    m_comboExternalIssueFilters->setObjectName(QStringLiteral("m_comboExternalIssueFilters"));
    m_comboExternalIssueFilters->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_labelExternalIssueFilters->setBuddy(m_comboExternalIssueFilters);
    m_buttonViewDetails = Button(m_externalIssueGroupbox, "m_buttonViewDetails", "View");
    filterRow->addWidget(m_labelExternalIssueFilters);
    filterRow->addWidget(m_comboExternalIssueFilters);
    filterRow->addStretch(1);
    filterRow->addWidget(m_buttonViewDetails);
    group->addLayout(filterRow);
    m_treewidgetExternalIssues = ItemTree(m_externalIssueGroupbox, "m_treewidgetExternalIssues");
    m_treewidgetExternalIssues->setHeaderLabels({Tr("ID"), Tr("Summary"), Tr("Type"), Tr("Status")});
    group->addWidget(m_treewidgetExternalIssues);
    external->addWidget(m_externalIssueGroupbox);

    // The stack takes ownership of both pages, which were created without a parent. The tracker
    // page is the starting one until exec or slotConnectionChanged decides otherwise.
    m_stackAttachProviders->addWidget(m_pageBrindel);
    m_stackAttachProviders->addWidget(m_pageExternalIssueTracker);
    m_stackAttachProviders->setCurrentWidget(m_pageBrindel);
    m_tabBrindelItems->setCurrentIndex(0);
    outer->addWidget(m_stackAttachProviders, 1);

    auto* bottom = new QHBoxLayout();
    m_buttonOK = Button(this, "m_buttonOK", "OK");
    m_buttonOK->setDefault(true);
    m_buttonCancel = Button(this, "m_buttonCancel", "Cancel");
    bottom->addStretch(1);
    bottom->addWidget(m_buttonCancel);
    bottom->addWidget(m_buttonOK);
    outer->addLayout(bottom);
}

// Adapts the built form to the document and puts the buttons into their starting state. A null
// document is tolerated: the default titles from BuildForm then stay.
void CMOXBrindelBrowser::StartUp() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc) {
        const bool brindel = doc->IsVUDurIntegrationEnabled();
        const CZQString provider = doc->GetExternalIssuePluginProvider();
        // With the tracker integration on, its title and icon win, even if an external provider
        // exists too. The provider's name is used for title and label only when it is the sole
        // source.
        if (brindel) {
            setWindowTitle(Tr(kBrowserTitle));
            setObjectName(QString::fromLatin1(kBrowserTitle));
            setWindowIcon(IconOf(g_ppixmapZQLogo));
        } else if (!provider.IsEmpty()) {
            const QString name = ToShownQString(provider);
            setWindowTitle(name + Tr(" Browser"));
            setObjectName(name + QStringLiteral(" Browser"));
            m_labelConnection->setText(name + QStringLiteral(" ") + Tr("Connection:"));
            setWindowIcon(IconOf(g_ppixmapAttachToExternal));
        }
        // When both sources are present the combo mixes their connections, so the label drops the
        // tracker's name and reads just "Connection:".
        if (brindel && !provider.IsEmpty()) m_labelConnection->setText(Tr("Connection:"));
    }
    for (ItemTypeData& data : m_types) {
        data.view->setIcon(IconOf(g_ppixmapView));
        data.goTo->setIcon(IconOf(g_ppixmapGoToDefect));
        data.goTo->setToolTip(Tr(kGoToTip));
    }
    m_buttonViewDetails->setIcon(IconOf(g_ppixmapView));
    m_buttonAddDefect->setIcon(IconOf(g_ppixmapAdd));
    m_buttonEditDefect->setIcon(IconOf(g_ppixmapEdit));
    // Without the client library, adding and editing defects and viewing test cases or
    // requirements are not offered. Viewing a defect and the go-to buttons stay.
    if (doc && !IsLibraryLoaded()) {
        m_buttonAddDefect->hide();
        m_buttonEditDefect->hide();
        m_buttonViewTestCase->hide();
        m_buttonViewRequirement->hide();
    }
    // This walks the whole widget tree, so it has to come after the last text containing a field
    // code is set. The codes in m_types are left as they are and are replaced whenever a message
    // is built from them.
    QtReplaceRenamableFieldCodesInWidget(this, doc);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    // Nothing is selected yet, so the buttons that act on a selection start disabled. Go-to works
    // from a typed number and needs no selection.
    for (ItemTypeData& data : m_types) {
        data.view->setEnabled(false);
        data.goTo->setEnabled(true);
        data.goToNumbers.clear();
        data.tree->header()->hide();
    }
    m_buttonViewDetails->setEnabled(false);
    m_buttonEditDefect->setEnabled(false);
    m_buttonOK->setEnabled(false);
    // Connecting last keeps the setup above from triggering slots on a half-prepared dialog.
    ConnectSignals();
}

// Each slot is connected once, from StartUp. A second call would make the slots run twice per
// signal.
void CMOXBrindelBrowser::ConnectSignals() {
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXBrindelBrowser::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXBrindelBrowser::reject);
    // activated fires only on a choice by the user, not when code changes the index. That is why
    // FillConnectionCombo has to call slotConnectionChanged itself.
    connect(m_comboConnection, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXBrindelBrowser::slotConnectionChanged);
    connect(m_buttonConfigureConnection, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotConfigureConnection);
    connect(m_tabBrindelItems, &QTabWidget::currentChanged, this, &CMOXBrindelBrowser::slotBrindelItemTypeChanged);
    connect(m_buttonViewDefect, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotViewDefect);
    connect(m_buttonAddDefect, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotAddDefect);
    connect(m_buttonEditDefect, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotEditDefect);
    connect(m_buttonViewTestCase, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotViewTestCase);
    connect(m_buttonViewRequirement, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotViewRequirement);
    connect(m_buttonGotoDefect, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotGotoDefect);
    connect(m_buttonGotoTestCase, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotGotoTestCase);
    connect(m_buttonGotoRequirement, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotGotoRequirement);
    for (ItemTypeData& data : m_types) {
        // Unlike the connection combo, filters use currentIndexChanged, which also fires when code
        // clears or fills the combo. Code that refills one has to allow for the slots running in
        // between.
        connect(data.filter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXBrindelBrowser::slotResizeTopBarControls);
        connect(data.filter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXBrindelBrowser::slotCurrentFilterChanged);
        connect(data.tree, &QTreeWidget::itemDoubleClicked, this, &CMOXBrindelBrowser::accept);
    }
    connect(m_comboExternalIssueFilters, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXBrindelBrowser::slotCurrentFilterChanged);
    connect(m_comboExternalIssueFilters, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXBrindelBrowser::slotExternalIssueFilter);
    // These connections are tied to the selection model each tree has now. Giving a tree another
    // model or selection model would silently cut them off.
    connect(m_treewidgetDefects->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXBrindelBrowser::slotDefectSelectionChanged);
    connect(m_treewidgetTestCases->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXBrindelBrowser::slotTestCaseSelectionChanged);
    connect(m_treewidgetRequirements->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXBrindelBrowser::slotRequirementSelectionChanged);
    connect(m_treewidgetExternalIssues->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXBrindelBrowser::slotExtIssueSelectionChanged);
    connect(m_treewidgetExternalIssues, &QTreeWidget::itemDoubleClicked, this, &CMOXBrindelBrowser::accept);
    connect(m_buttonViewDetails, &QPushButton::clicked, this, &CMOXBrindelBrowser::slotViewDetails);
}

// ------------------------------------------------------------ settings

CMOXZQDatabaseConfiguration* CMOXBrindelBrowser::GetCurrentConnection() const {
    const int index = m_comboConnection->currentIndex();
    if (index < 0) return nullptr;
    return static_cast<CMOXZQDatabaseConfiguration*>(m_comboConnection->itemData(index, Qt::UserRole).value<void*>());
}

// The combo's enabled state also serves as the stored setting: slotConnectionChanged reads it back
// to decide whether Configure is enabled.
void CMOXBrindelBrowser::SetAllowOverrideDefaultConnection(bool allow) {
    m_comboConnection->setEnabled(allow);
    m_buttonConfigureConnection->setEnabled(allow);
}

// Takes its own copy, so the caller keeps its list. FillConnectionCombo then uses the copy and
// does not ask the server. Null is ignored and leaves an earlier list in place.
void CMOXBrindelBrowser::SetExternalIssueConnectionList(const CMOXExternalIssueConnectionList* connections) {
    if (connections == nullptr) return;
    m_externalConnections.reset(connections->Clone());
}

// The records map is kept by pointer, not copied, so it must live as long as the dialog uses it.
// The type set here limits the available tabs in select mode and names the tree that accept reads.
void CMOXBrindelBrowser::SetSelectModeData(uint32_t itemType, const std::multimap<QString, unsigned>* records,
                                           const CZQString& entryText) {
    m_selectModeType = itemType;
    m_selectModeRecords = records;
    m_selectModeEntryText = entryText;
}

CZQString CMOXBrindelBrowser::GetF1HelpAlias() {
    return CZQString(m_mode == eModeSelect ? "SelectBrindelItem" : "BrindelBrowser");
}

// A missing document counts as not loaded, so callers that get true may use the document without
// checking it again.
bool CMOXBrindelBrowser::IsLibraryLoaded() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc != nullptr && doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
}

CZQString CMOXBrindelBrowser::Replaced(const char* text) const {
    CZQString out(text);
    return QtReplaceRenamableFieldCodesInCZQString(out, GetClientDoc());
}

// Without a document or cache both arguments stay untouched, so a caller that passes in fresh
// strings goes on with empty credentials.
void CMOXBrindelBrowser::TrackerCredentials(CZQString& user, CZQString& password) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    if (!cache) return;
    cache->GetBrindelUsername(user, false);
    cache->GetBrindelPassword(password, false);
}

void CMOXBrindelBrowser::ExternalCredentials(CZQString& user, CZQString& password) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    if (!cache) return;
    cache->GetExternalIssueUsername(user);
    cache->GetExternalIssuePassword(password);
}

void CMOXBrindelBrowser::ShowMessage(const CZQString& text, QMessageBox::Icon icon) {
    VRMessageBox(text, this, icon);
}

// ------------------------------------------------------------ running

int CMOXBrindelBrowser::exec() {
    if (m_mode == eModeBrowse) {
        m_buttonOK->hide();
        m_buttonCancel->setText(Tr("Close"));
    } else {
        m_buttonOK->setText(m_mode == eModeSelect ? Tr("Select") : Tr("Attach"));
    }
    {
        // The inner block ends the wait cursor before the modal loop starts; otherwise it would
        // stay on for as long as the dialog is open.
        CVRChangeCursor wait(Qt::WaitCursor);
        FillConnectionCombo();
        // slotConnectionChanged leaves the page alone when there is no connection at all. This
        // line covers that case too, and shows the external-issue page for an empty combo.
        m_stackAttachProviders->setCurrentWidget(GetCurrentConnection() ? m_pageBrindel : m_pageExternalIssueTracker);
        if (GetCurrentConnection()) m_types[CurrentTab()].tree->setFocus();
    }
    return CMOXDialog::exec();
}

// Rebuilds the combo, tracker databases first and external connections after them, then selects an
// entry and loads its contents. It runs from exec and again after connections were reconfigured.
void CMOXBrindelBrowser::FillConnectionCombo() {
    // The entries point into m_connections, so the combo is emptied before that list is released
    // below.
    m_comboConnection->clear();
    int select = 0;
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (doc && doc->IsVUDurIntegrationEnabled()) {
        m_connections.reset();
        CMOXZQDatabaseConfigurationList* fetched = nullptr;
        if (comms) comms->FetchZQDatabaseConfigurationsData(fetched);
        m_connections.reset(fetched);
        // These lists count from 1, and an empty slot is skipped. The loop also ends at once if
        // the fetch returned no list.
        for (uint32_t i = 1; m_connections && i <= m_connections->GetCount(); ++i) {
            CMOXZQDatabaseConfiguration* record = m_connections->GetZQDatabaseConfiguration(i);
            if (!record) continue;
            // The count is read before the entry is added, so it equals the index the entry will
            // get. With A and B listed and B the default, the count is 1 when B is reached, and B
            // becomes entry 1. Without a match the first entry is selected.
            if (!m_strDefaultConnection.IsEmpty() && m_strDefaultConnection == record->GetConnectionName())
                select = m_comboConnection->count();
            AddShownName(*m_comboConnection, record->GetConnectionName(),
                         QVariant::fromValue(static_cast<void*>(record)));
        }
    }
    // Select mode returns a tracker item, so external connections are not offered there.
    const bool external = m_mode != eModeSelect && doc && doc->IsExternalIssuePluginActive() &&
                          !m_bExternalConnectionsFailed;
    if (external) {
        // Unlike the tracker list, the external list is fetched only while there is none. A list
        // supplied by the caller or loaded earlier is reused, and a failed fetch is tried again on
        // the next refill.
        if (!m_externalConnections && comms) {
            CZQString user, password, error;
            ExternalCredentials(user, password);
            CMOXExternalIssueConnectionList* fetched = nullptr;
            comms->GetExternalIssueConnectionList(user, password, fetched, error);
            m_externalConnections.reset(fetched);
            if (!m_externalConnections) ShowMessage(error);
        }
        // No record pointer is attached to these entries. That absence is what makes
        // GetCurrentConnection return null for them.
        for (uint32_t i = 1; m_externalConnections && i <= m_externalConnections->GetCount(); ++i)
            if (const CMOXExternalIssueConnection* c = m_externalConnections->RowAt(i))
                AddShownName(*m_comboConnection, c->m_connectionName);
    }
    m_comboConnection->setCurrentIndex(m_comboConnection->count() > 0 ? select : -1);
    // setCurrentIndex does not emit activated, so the switch has to be carried out by hand.
    slotConnectionChanged();
}

// Go-to lists belong to one connection. Forgetting both the numbers and the type they were for
// keeps one connection's numbers from being used with the next.
void CMOXBrindelBrowser::ResetGoToLists(bool enableButtons) {
    m_goToType = kNoItemType;
    for (ItemTypeData& data : m_types) {
        data.goToNumbers.clear();
        data.goTo->setEnabled(enableButtons);
    }
}

// Drops everything cached for the previous connection, then sets up either the tracker page or the
// external-issue page. It runs on a user's choice and at the end of every refill of the combo.
void CMOXBrindelBrowser::slotConnectionChanged() {
    FreeCachedZQItemData();
    ResetGoToLists(true);
    if (GetCurrentConnection()) {
        // Title and icon need restoring only when coming back from the external page; otherwise
        // they are already right.
        if (m_stackAttachProviders->currentWidget() != m_pageBrindel) {
            setWindowTitle(Tr(kBrowserTitle));
            setObjectName(QString::fromLatin1(kBrowserTitle));
            setWindowIcon(IconOf(g_ppixmapZQLogo));
            m_stackAttachProviders->setCurrentWidget(m_pageBrindel);
        }
        m_buttonConfigureConnection->show();
        m_buttonConfigureConnection->setEnabled(m_comboConnection->isEnabled());
        m_buttonViewDetails->setEnabled(false);
        m_comboExternalIssueFilters->setEnabled(false);
        // A filter that had an entry reports its change, and its type's page
        // asks for that type's items (of no filter) once more.
        for (ItemTypeData& data : m_types) data.filter->clear();
        slotBrindelItemTypeChanged();
        if (m_offeredItemTypes.GetCount() == 0) {
            // Disabling the current tab makes Qt move to another one and emit currentChanged,
            // which would start a load for each step. Only the tab widget's own signals are
            // blocked, so its pages still follow the tab bar.
            const QSignalBlocker block(m_tabBrindelItems);
            for (int i = 0; i < 3; ++i) {
                m_tabBrindelItems->setTabEnabled(i, false);
                m_types[i].page->setEnabled(false);
            }
            return;
        }
        // Availability is worked out after the item-type slot has run, and only once the offered
        // list is known not to be empty.
        const bool d = IsTypeAvailable(kItemTypeDefect), t = IsTypeAvailable(kItemTypeTestCase),
                   r = IsTypeAvailable(kItemTypeRequirement);
        const int current = CurrentTab();
        // Keeps the current tab if its type is available, otherwise moves to the first that is.
        // From requirements, test cases are tried before defects; from test cases, defects before
        // requirements; from defects, test cases before requirements. On tab 2 with only defects
        // available, the target is 0. If none is available the tab stays.
        int target = current;
        if (current == 2 && !r) target = t ? 1 : d ? 0 : current;
        else if (current == 1 && !t) target = d ? 0 : r ? 2 : current;
        else if (current == 0 && !d) target = t ? 1 : r ? 2 : current;
        const bool available[3] = {d, t, r};
        {
            const QSignalBlocker block(m_tabBrindelItems);
            for (int i = 0; i < 3; ++i) {
                m_tabBrindelItems->setTabEnabled(i, available[i]);
                m_types[i].page->setEnabled(available[i]);
            }
            // Set explicitly because disabling tabs in the loop may already have moved the current
            // one.
            m_tabBrindelItems->setCurrentIndex(target);
        }
        // The signals were blocked, so a changed tab has to be reported here. If the tab is the
        // same, the call further up has already handled it.
        if (target != current) slotBrindelItemTypeChanged();
        return;
    }
    // No record and no text means the combo is empty, so there is nothing to load.
    if (m_comboConnection->currentText().isEmpty()) return;
    if (m_stackAttachProviders->currentWidget() != m_pageExternalIssueTracker) {
        const QString name =
            ToShownQString(GetClientDoc() ? GetClientDoc()->GetExternalIssuePluginProvider() : CZQString());
        setWindowTitle(name + Tr(" Browser"));
        setObjectName(name + QStringLiteral(" Browser"));
    }
    // Rows first, then the issues they point to. The same order is needed wherever both are
    // cleared.
    m_treewidgetExternalIssues->clear();
    m_externalIssues.clear();
    m_stackAttachProviders->setCurrentWidget(m_pageExternalIssueTracker);
    LoadExternalFilters();
    // Configure edits tracker databases only, so it disappears for an external connection. The
    // tracker branch shows it again.
    m_buttonConfigureConnection->hide();
    m_buttonConfigureConnection->setEnabled(false);
    m_buttonViewDetails->setEnabled(false);
}

// A type must be offered, must not be excluded and, in select mode, must be the one asked for. If
// defects and test cases are offered and test cases are excluded, only defects pass; select mode
// for requirements would then leave none.
bool CMOXBrindelBrowser::IsTypeAvailable(uint32_t itemType) const {
    bool offered = false;
    for (uint32_t i = 1; i <= m_offeredItemTypes.GetCount(); ++i) offered |= m_offeredItemTypes.GetUInt32At(i) == itemType;
    bool excluded = false;
    for (uint32_t i = 1; i <= m_ExcludedItemTypes.GetCount(); ++i)
        excluded |= m_ExcludedItemTypes.GetUInt32At(i) == itemType;
    return offered && !excluded && (m_mode != eModeSelect || itemType == m_selectModeType);
}

void CMOXBrindelBrowser::slotConfigureConnection() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQDatabaseConfigureView view(doc, this);
    // Closing the view without a saved or reordered list costs no refetch. A refill selects the
    // default connection or the first entry again, not the one that was current.
    if (view.exec() == 1 && (view.m_bSaved || view.m_bReordered)) FillConnectionCombo();
}

// ------------------------------------------------------------ external issues

void CMOXBrindelBrowser::LoadExternalFilters() {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    CZQStringList* filters = nullptr;
    if (comms) {
        CZQString user, password, error;
        ExternalCredentials(user, password);
        comms->GetExternalIssueFilterList(user, password, CurrentRawName(*m_comboConnection), filters, error);
        // An error is shown but does not end the method: a list that arrived along with it is
        // still used.
        if (!error.IsEmpty()) ShowMessage(error);
    }
    std::unique_ptr<CZQStringList> owned(filters);
    if (!owned) {
        m_comboExternalIssueFilters->setEnabled(false);
        return;
    }
    // Clearing the combo and adding the first entry both change the current index, and
    // slotCurrentFilterChanged listens to that. The counter marks these changes as made by code;
    // the one refresh needed is called directly once filling is done. Being a counter, it can be
    // nested, so each increment needs its decrement.
    ++m_filterChangeMuted;
    m_comboExternalIssueFilters->clear();
    m_comboExternalIssueFilters->setEnabled(true);
    for (uint32_t i = 1; i <= owned->GetCount(); ++i)
        if (const CZQString* name = owned->GetStringAt(i)) AddShownName(*m_comboExternalIssueFilters, *name);
    --m_filterChangeMuted;
    RefreshExternalIssueList();
}

// Replaces the rows with the issues of the current connection and filter. On failure the list
// stays empty, and a message appears only if the server gave an error text.
void CMOXBrindelBrowser::RefreshExternalIssueList() {
    m_treewidgetExternalIssues->clear();
    m_externalIssues.clear();
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (comms) {
        CZQString user, password, error;
        ExternalCredentials(user, password);
        CMOXExternalIssueItemList* issues = nullptr;
        const uint8_t status = comms->GetExternalIssueItemList(
            user, password, CurrentRawName(*m_comboConnection), CurrentRawName(*m_comboExternalIssueFilters), issues,
            error);
        // Ownership is taken before the status is looked at, so a list returned with a failing
        // status is freed as well.
        std::unique_ptr<CMOXExternalIssueItemList> owned(issues);
        if (status == kCmdStatusOK && owned) {
            for (uint32_t i = 1; i <= owned->GetCount(); ++i) {
                CMOXExternalIssueItem* issue = owned->FetchIssueItemAtNonConst(i);
                if (!issue) continue;
                auto* item = new CMOXTreeWidgetItem(m_treewidgetExternalIssues);
                // The row keeps a raw pointer into the list. Moving the unique_ptr into
                // m_externalIssues afterwards does not move the issues, so the pointer stays valid
                // until that container is cleared.
                ZQQt_SetTreeItemDataVoidPtr(item, issue);
                const QString id = ToShownQString(issue->m_issueID);
                // For numeric IDs the number is passed along with the text, so 9 can be ordered
                // before 10; compared as text, "10" would come first. An ID that does not parse
                // gives 0.
                if (owned->m_numericIDs) item->setText(0, id, static_cast<unsigned>(id.toUInt()));
                else item->setText(0, id);
                item->setText(1, ToShownQText(issue->m_summary, false));
                item->setText(2, ToShownQString(issue->m_type));
                item->setText(3, ToShownQString(issue->m_status));
            }
            m_externalIssues.push_back(std::move(owned));
        } else if (!error.IsEmpty()) {
            ShowMessage(error);
        }
    }
    // New rows are put in the order the user last chose in the header, so a refresh does not lose
    // the sorting.
    const CVRQCustSortHeaderView* header = m_treewidgetExternalIssues->GetSortHeader();
    if (header)
        m_treewidgetExternalIssues->Sort(header->m_primarySortCol, header->m_primarySortOrder,
                                         header->m_secondarySortCol, header->m_secondarySortOrder);
}

CMOXExternalIssueItem* CMOXBrindelBrowser::IssueOf(const QTreeWidgetItem* item) {
    return static_cast<CMOXExternalIssueItem*>(ZQQt_GetTreeItemDataVoidPtr(item));
}

// View needs exactly one row, OK at least one, and all of them attachable. With three rows
// selected, one of which cannot be attached, both buttons are disabled.
void CMOXBrindelBrowser::slotExtIssueSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetExternalIssues->selectedItems();
    m_buttonViewDetails->setEnabled(selected.size() == 1);
    bool attachable = !selected.isEmpty();
    for (const QTreeWidgetItem* item : selected) {
        const CMOXExternalIssueItem* issue = IssueOf(item);
        attachable = attachable && issue && issue->m_canAttach;
    }
    m_buttonOK->setEnabled(attachable);
}

void CMOXBrindelBrowser::slotViewDetails() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetExternalIssues->selectedItems();
    const CMOXExternalIssueItem* issue = selected.size() == 1 ? IssueOf(selected.first()) : nullptr;
    // The details are looked up by connection name and issue ID, so a current connection is needed
    // besides the single selected issue.
    if (!GetClientDoc() || !issue || m_comboConnection->currentIndex() < 0) return;
    CMOXExternalIssueViewDetailsDlg details(GetClientDoc(), this);
    details.LoadIssueDetails(issue->m_issueID, CurrentRawName(*m_comboConnection));
    details.exec();
}

void CMOXBrindelBrowser::slotExternalIssueFilter() {
    // Fits the combo to its contents but never below 150 pixels: a hint of 120 gives 150, a hint
    // of 210 is kept.
    m_comboExternalIssueFilters->setFixedWidth(std::max(m_comboExternalIssueFilters->GetWidthHint(), 150));
}

// ------------------------------------------------------------ accept

void CMOXBrindelBrowser::accept() {
    CMOXZQDatabaseConfiguration* connection = GetCurrentConnection();
    if (GetClientDoc() && connection) {
        if (!AcceptBrindelItems(*connection)) return;
    } else if (!connection && !m_comboConnection->currentText().isEmpty()) {
        if (m_mode == eModeAttach && m_resultIssues)
            for (const QTreeWidgetItem* item : m_treewidgetExternalIssues->selectedItems())
                if (const CMOXExternalIssueItem* issue = IssueOf(item))
                    m_resultIssues->AddIssueItemToList(new CMOXExternalIssueItem(*issue));
    }
    QDialog::accept();
}

// False keeps the dialog open.
bool CMOXBrindelBrowser::AcceptBrindelItems(CMOXZQDatabaseConfiguration& connection) {
    if (m_resultRecords) {
        // Both refusals come before the first record is added, so a refused attach leaves the
        // caller's list unchanged. Rights are checked first, so no unlocking is attempted for
        // items that could not be attached anyway.
        if (m_mode == eModeAttach && RefusedForEditRights(connection)) return false;
        if (IsLibraryLoaded() && m_mode == eModeAttach && RefusedForLockedItems(connection)) return false;
        // Selections on all three tabs count, not just those on the visible one.
        for (ItemTypeData& data : m_types)
            for (const QTreeWidgetItem* item : data.tree->selectedItems())
                if (const CMOXExpandedZQCoreItemRecord* record = RecordOf(item))
                    m_resultRecords->AddZQRecordToList(*record, connection);
    }
    // Builds the answer as database name, colon and item number: item 42 in a database called Main
    // gives "Main:42". Unless exactly one row of the requested type is selected, the fields keep
    // their previous values.
    if (m_mode == eModeSelect) {
        ItemTypeData* data = DataOf(m_selectModeType);
        const QList<QTreeWidgetItem*> selected = data ? data->tree->selectedItems() : QList<QTreeWidgetItem*>();
        const CMOXExpandedZQCoreItemRecord* record = selected.size() == 1 ? RecordOf(selected.first()) : nullptr;
        if (record) {
            m_strSelectedItem = connection.GetZQDatabaseName();
            m_strSelectedItem += ":";
            m_strSelectedItem += CZQStringFromQString(QString::number(record->m_itemNumber));
            m_strSelectedItemSummary = record->GetSummary();
            m_nSelectedItemRecordID = record->m_recordId;
        }
    }
    return true;
}

// Returns true, after telling the user, if any type with selected items may not be edited through
// this connection. Types with nothing selected are not checked, so a missing right there does no
// harm.
bool CMOXBrindelBrowser::RefusedForEditRights(const CMOXZQDatabaseConfiguration& connection) {
    std::vector<const char*> refused;
    for (const ItemTypeData& data : m_types)
        if (data.tree->GetSelectedItemsCount() > 0 &&
            !m_securityCache.IsActionAllowed(connection.GetDBRecordID(), data.type, kEditRight))
            refused.push_back(data.lowerPluralCode);
    if (refused.empty()) return false;
    // Joins the plural terms into readable text: one stands alone, two become "a or b", three
    // become "a, b, or c". The codes are replaced by their current names only after joining.
    CZQString terms(refused[0]);
    if (refused.size() == 2) {
        terms += " or ";
        terms += refused[1];
    } else if (refused.size() == 3) {
        terms += ", ";
        terms += refused[1];
        terms += ", or ";
        terms += refused[2];
    }
    if (GetClientDoc()) GetClientDoc()->ReplaceRenamableFieldCodesInCZQString(terms);
    CZQString message;
    message.Format(256,
                   "You cannot attach to %s because you do not have edit permissions in the corresponding Pelcor "
                   "ALM connection.",
                   terms.GetSafeStringPtr());
    ShowMessage(message);
    return true;
}

// Collects the locked records among the selected ones and tries to have them unlocked. True means
// the attach must not go on; false means nothing was locked or nothing stayed locked.
bool CMOXBrindelBrowser::RefusedForLockedItems(const CMOXZQDatabaseConfiguration& connection) {
    std::vector<const CMOXExpandedZQCoreItemRecord*> locked;
    for (const ItemTypeData& data : m_types)
        for (const QTreeWidgetItem* item : data.tree->selectedItems())
            if (const CMOXExpandedZQCoreItemRecord* record = RecordOf(item); record && record->m_locked)
                locked.push_back(record);
    if (locked.empty()) return false;
    _mixedItemIDList_v1 list{static_cast<uint32_t>(locked.size()), new _mixedItemID_v1[locked.size()]};
    for (size_t i = 0; i < locked.size(); ++i) list.items[i] = {locked[i]->m_itemType, locked[i]->m_recordId};
    // These two go in as the first locked item and are read again after the call, where they tell
    // which item is still locked.
    uint32_t itemType = locked[0]->m_itemType;
    uint32_t recordID = locked[0]->m_recordId;
    const uint32_t result = GetClientDoc()->GetBrindelIntegrationManager().UnLockBrindelItems(
        this, &list, itemType, recordID, connection);
    // No result stops the attach without a message from here. A result with no record ID left
    // means that no item is in the way any more.
    if (result == kZQResultNoResult) return true;
    if (recordID == kNoRecordID) return false;
    const CMOXExpandedZQCoreItemRecord* still = nullptr;
    // Type and record ID are compared together, since an ID alone does not say which type of item
    // it belongs to.
    for (const CMOXExpandedZQCoreItemRecord* record : locked)
        if (record->m_itemType == itemType && record->m_recordId == recordID) still = record;
    const ItemTypeData* data = DataOf(itemType);
    // The item number goes in as text: the term names come from the server.
    CZQString text("Unable to attach file to ");
    // A type not found in the table falls back to the defect term, and an item not found among the
    // locked ones is shown as number 0, so the message can always be built.
    const char* term = data ? data->lowerSingularCode : "%DFLS_L%";
    text += term;
    text += " #";
    text += CZQStringFromQString(QString::number(still ? still->m_itemNumber : 0));
    text += " because the ";
    text += term;
    text += " is locked for edit by another user.";
    // Replacing once at the end covers both places where the term's code was inserted.
    const CZQString message = QtReplaceRenamableFieldCodesInCZQString(text, GetClientDoc());
    ShowMessage(message);
    return true;
}

// ------------------------------------------------------------ saved layout

void CMOXBrindelBrowser::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Splitter(m_splitter)};
}

/*
 * Shows how a repository and its working directory differ, as a tree or a flat list, and is the
 * base of the push dialog. The constructor builds the widgets and wires what both dialogs share;
 * exec then sets up the mode's own controls, restores the saved layout, fetches and filters, in
 * that order, before the dialog appears. Both views read one model, so a later refetch or change
 * of structure first saves expansion, selection and ticks by record key and then applies them to
 * the new rows. A selection change decides which buttons are enabled, and the menu actions copy
 * them. Reports are written from the active proxy's rows.
 */
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQDifferencesTextEdit.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffController.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

// A row with this record id exists only locally, so the saved view state keys it by name.
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// Rights the enabling rules ask for.
enum : uint32_t {
    // The values go to the client cache's CanUserDo as they stand, so they have to stay equal to
    // the command numbers it uses.
    kRightAddFile = 25,
    kRightRemoveFile = 26,
    kRightGetFile = 27,
    kRightCheckInOut = 28,
    kRightViewHistory = 33,
    kRightRenameFile = 47,
    kRightMove = 87,
    kRightModifyShelves = 90,
};

// A control's accessible name and description (none when null).
void Describe(QWidget* widget, const char* name, const char* description) {
    if (name) widget->setAccessibleName(QString::fromUtf8(name));
    if (description) widget->setAccessibleDescription(QString::fromUtf8(description));
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* shortcut = nullptr,
                    const char* accessibleName = nullptr, const char* accessibleDescription = nullptr) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Has to follow the text: a Qt button takes a shortcut from the ampersand each time its text
    // is set, and this call replaces that one. A later setText drops the explicit shortcut again.
    if (shortcut) button->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    Describe(button, accessibleName, accessibleDescription);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* text, const char* shortcut = nullptr,
                    const char* accessibleName = nullptr, const char* accessibleDescription = nullptr) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    if (shortcut) box->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    Describe(box, accessibleName, accessibleDescription);
    return box;
}

void SetIcon(QPushButton* button, const QPixmap* pixmap) {
    if (button && pixmap) button->setIcon(QIcon(*pixmap));
}

bool Checked(const QCheckBox* box) { return box && box->isChecked(); }

// The record id of the repository that holds the row.
unsigned int ContainerId(const CMOXFileListObj& record) { return record.m_parentID; }

}  // namespace

// A null branch or repository gives the controller an empty name. The clones are made before
// InitializeCommonControls, which returns at once when either is missing and would leave the views
// without models. InitializeControls is called from exec and not here, since a virtual call in a
// constructor does not reach a derived dialog's override.
CMOXWorkingDirDiffDlg::CMOXWorkingDirDiffDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                                             const CMOXFileListObj* repository)
    : CMOXDialog(doc, kMOXDialogType_WorkingDirDiff, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_controller(
          new CMOXWorkingDirDiffController(doc, branch ? branch->m_name : CZQString(),
                                           repository ? repository->m_repositoryPath : CZQString())) {
    m_menuMove = new QMenu(this);
    m_actionMoveLocal = m_menuMove->addAction(QStringLiteral("Move Local..."));
    m_actionMoveServer = m_menuMove->addAction(QStringLiteral("Move Server..."));
    m_menuRename = new QMenu(this);
    m_actionRenameLocal = m_menuRename->addAction(QStringLiteral("Rename Local..."));
    m_actionRenameServer = m_menuRename->addAction(QStringLiteral("Rename Server..."));
    // Stays empty until InitializeCommonControls has created the two view actions it shows.
    m_menuView = new QMenu(this);
    m_actions.reset(new CMOXActions(this));
    m_popupMenu = new CMOXPopupMenu(this, nullptr);
    for (QAction* action : {m_actionMoveLocal, m_actionMoveServer})
        if (g_ppixmapMoveFiles) action->setIcon(QIcon(*g_ppixmapMoveFiles));
    for (QAction* action : {m_actionRenameLocal, m_actionRenameServer})
        if (g_ppixmapRename) action->setIcon(QIcon(*g_ppixmapRename));
    setModal(true);
    BuildForm();
    if (g_ppixmapDifferences) setWindowIcon(QIcon(*g_ppixmapDifferences));
    if (branch) m_pBranch = branch->Clone();
    if (repository) m_pRepository = repository->Clone();
    InitializeCommonControls();
}

// The two clones are plain pointers owned by the dialog and are deleted by hand; the widgets go
// with their Qt parents.
CMOXWorkingDirDiffDlg::~CMOXWorkingDirDiffDlg() {
    delete m_pBranch;
    m_pBranch = nullptr;
    delete m_pRepository;
    m_pRepository = nullptr;
}

// The order of the parts is the order of the segments in the saved text. Adding, dropping or
// moving a part therefore changes the stored format: it takes a new version number and another
// Earlier list that spells out the former order, as versions 1 and 0 have below.
void CMOXWorkingDirDiffDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    using Part = CMOXLayoutPart;
    // Only the plain differences dialog takes its filter boxes back from the saved layout. In the
    // push the box parts stay in the list, so that the segments after them keep their positions,
    // but they have no restore function.
    const bool boxes = GetDialogType() == kMOXDialogType_WorkingDirDiff;
    auto box = [boxes](QCheckBox* check) {
        Part part = Part::Later(Part::Check(check));
        if (!boxes) part.restore = nullptr;
        return part;
    };
    const Part tree = Part::Later(Part::Columns(m_treeviewDifferencesTree));
    const Part list = Part::Later(Part::Columns(m_treeviewDifferencesFlat));
    const Part page = Part::Later(Part::Segments(
        1,
        [this](CZQString& text) {
            text += m_stackViews ? m_stackViews->currentIndex() : 0;
            text += g_pszSaveFormatSeperatorPipe;
        },
        [this](const std::vector<const CZQString*>& segments) {
            if (!m_stackViews || !m_buttonToggleView) return;
            // Text that is no number reads as 0, the tree. A saved 1 shows the flat list and
            // presses the toggle button. setChecked does not emit clicked, so slotViewToggled does
            // not run and the model is left alone before the first fetch.
            const int shown = std::atoi(segments[0]->GetSafeStringPtr());
            m_stackViews->setCurrentIndex(shown);
            m_buttonToggleView->setChecked(shown == 1);
        }));
    const Part identical = box(m_checkShowIdentical), changed = box(m_checkShowChanged),
               timestamps = box(m_checkShowChangedTimestamp), missingLocal = box(m_checkShowMissingLocal),
               missingServer = box(m_checkShowMissingServer), excluded = box(m_checkShowExcluded),
               cloaked = box(m_checkShowCloaked);
    const Part section = Part::Section(m_frameChangelist);
    // A segment an earlier version held and this dialog no longer reads.
    const Part unread = Part::Segments(1, nullptr, nullptr);
    parts = {Part::Version(2), Part::Size(), tree, list, page, identical, changed, timestamps,
             missingLocal, missingServer, excluded, section, cloaked,
             Part::Earlier(1, {unread, tree, list, page, identical, changed, missingLocal, missingServer,
                               excluded, unread, cloaked}),
             Part::Earlier(0, {Part::Size(), tree, list, page, identical, changed, missingLocal, missingServer,
                               excluded, section})};
}

// Creates the controls of both modes at once; a mode hides what it does not use in
// InitializeControls. No model is set and nothing is connected yet, so this must run before
// InitializeCommonControls, which uses these pointers unchecked.
void CMOXWorkingDirDiffDlg::BuildForm() {
    setObjectName(QStringLiteral("WorkingDirDiff"));
    setWindowTitle(QStringLiteral("Working Directory Differences"));
    setAccessibleName(QStringLiteral("Repository differences dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to view repository differences"));
    setSizeGripEnabled(true);
    CMOXDialog::resize(955, 840);
    auto* grid = new QGridLayout(this);

    m_labelBranch = new QLabel(QStringLiteral("Branch:"), this);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setObjectName(QStringLiteral("m_editBranch"));
    Describe(m_editBranch, "Branch text", "display branch");
    m_labelRepository = new QLabel(QStringLiteral("Repository:"), this);
    m_editRepository = new QLineEdit(this);
    m_editRepository->setObjectName(QStringLiteral("m_editRepository"));
    Describe(m_editRepository, "Repository text", "display repository");
    for (QLabel* label : {m_labelBranch, m_labelRepository})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelBranch->setBuddy(m_editBranch);
    m_labelRepository->setBuddy(m_editRepository);
    for (QLineEdit* edit : {m_editBranch, m_editRepository}) edit->setMinimumWidth(270);
    m_buttonToggleView = Button(this, "m_buttonToggleView", "");
    // Pressed means the flat list is shown, released means the tree.
    m_buttonToggleView->setCheckable(true);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelRepository, 1, 0);
    grid->addWidget(m_editRepository, 1, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(m_buttonToggleView, 1, 3, Qt::AlignRight);

    m_stackViews = new QStackedWidget(this);
    m_pageTreeView = new QWidget(m_stackViews);
    m_pageFlatView = new QWidget(m_stackViews);
    m_treeviewDifferencesTree = new CMOXTreeView(m_pageTreeView, true);
    m_treeviewDifferencesFlat = new CMOXTreeView(m_pageFlatView, true);
    // This order fixes the page numbers: the tree becomes page 0 and the flat list page 1.
    // GetActiveView, slotViewToggled and the saved layout rely on those numbers.
    const std::pair<QWidget*, CMOXTreeView*> pages[2] = {{m_pageTreeView, m_treeviewDifferencesTree},
                                                         {m_pageFlatView, m_treeviewDifferencesFlat}};
    for (const auto& page : pages) {
        auto* box = new QVBoxLayout(page.first);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(page.second);
        // Several rows can be selected at once, which the enabling rules count on: Resolve Missing
        // needs exactly two.
        page.second->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_stackViews->addWidget(page.first);
    }
    m_treeviewDifferencesTree->setObjectName(QStringLiteral("m_treeviewDifferencesTree"));
    m_treeviewDifferencesFlat->setObjectName(QStringLiteral("m_treeviewDifferencesFlat"));
    grid->addWidget(m_stackViews, 2, 0, 1, 4);

    auto* buttons = new QVBoxLayout();
    m_buttonDiff = Button(this, "m_buttonDiff", "&Differences...", "Alt+D", "differences push button",
                         "differences");
    m_buttonMerge = Button(this, "m_buttonMerge", "&Merge...", "Alt+M", "merge push button", "merge");
    m_buttonView = Button(this, "m_buttonView", "&View", "Alt+V", "view push button", "view");
    m_buttonHistory = Button(this, "m_buttonHistory", "&History", "Alt+H", "history push button", "history");
    m_buttonProperties = Button(this, "m_buttonProperties", "Pr&operties", "Alt+O", "properties push button",
                               "properties");
    m_buttonGet = Button(this, "m_buttonGet", "&Get...", "Alt+G", "get push button", "get");
    m_buttonAdd = Button(this, "m_buttonAdd", "&Add...", "Alt+A", "add push button", "add");
    m_buttonCheckIn = Button(this, "m_buttonCheckIn", "Chec&k In...", "Alt+K", "check in push button", "check in");
    m_buttonShelve = Button(this, "m_buttonShelve", "Shelve...", nullptr, "shelve file push button", "shelve file");
    m_buttonRemove = Button(this, "m_buttonRemove", "R&emove...", "Alt+E", "remove push button", "remove");
    m_buttonResolveMissing = Button(this, "m_buttonResolveMissing", "Resolve Missing...", "Alt+E",
                                     "resolve missing push button", "resolve missing local");
    for (QPushButton* b : {m_buttonDiff, m_buttonMerge, m_buttonView, m_buttonHistory, m_buttonProperties})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b :
         {m_buttonGet, m_buttonAdd, m_buttonCheckIn, m_buttonShelve, m_buttonRemove, m_buttonResolveMissing})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 4);

    m_widgetControlsDiff = new QWidget(this);
    auto* diff = new QVBoxLayout(m_widgetControlsDiff);
    diff->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    m_checkRecursive = CheckBox(m_widgetControlsDiff, "m_checkRecursive", "&Recursive", "Alt+R", "recursive check box",
                                "recursive");
    m_buttonExpandAllDiff = Button(m_widgetControlsDiff, "m_buttonExpandAllDiff", "E&xpand All", nullptr,
                                   "expand all push button", "expand all");
    m_buttonCollapseAllDiff = Button(m_widgetControlsDiff, "m_buttonCollapseAllDiff", "Co&llapse All", nullptr,
                                     "collapse all push button", "collapse all");
    top->addWidget(m_checkRecursive);
    top->addStretch();
    top->addWidget(m_buttonExpandAllDiff);
    top->addWidget(m_buttonCollapseAllDiff);
    diff->addLayout(top);
    auto* group = new QGroupBox(QStringLiteral("Files to show"), m_widgetControlsDiff);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* filters = new QGridLayout(group);
    m_checkShowChanged = CheckBox(group, "m_checkShowChanged", "Different contents", "Alt+C",
                                  "show changed files check box", "show changed files");
    m_checkShowChangedTimestamp = CheckBox(group, "m_checkShowChangedTimestamp", "Different timestamps");
    m_checkShowIdentical = CheckBox(group, "m_checkShowIdentical", "Identical", "Alt+I", "show identical files check box",
                                    "show identical files");
    m_checkShowMissingLocal = CheckBox(group, "m_checkShowMissingLocal", "Missing locally", "Alt+L",
                                       "show missing local files check box", "show missing local files");
    m_checkShowMissingServer = CheckBox(group, "m_checkShowMissingServer", "Missing from Tavrin MOX", "Alt+N",
                                        "show files not in tavrin check box", "show files not in tavrin");
    m_checkShowExcluded = CheckBox(group, "m_checkShowExcluded", "Excluded by filename or extension", "Alt+X",
                                   "show files excluded by file extension check box",
                                   "show files excluded by file extension");
    m_checkShowCloaked = CheckBox(group, "m_checkShowCloaked", "In cloaked repositories", "Alt+R",
                                  "include cloaked repositories check box", "include cloaked repositories");
    filters->addWidget(m_checkShowChanged, 2, 1);
    filters->addWidget(m_checkShowChangedTimestamp, 3, 1);
    filters->addWidget(m_checkShowIdentical, 4, 1);
    filters->addWidget(m_checkShowMissingLocal, 2, 2);
    filters->addWidget(m_checkShowMissingServer, 3, 2);
    filters->addWidget(m_checkShowExcluded, 2, 4);
    filters->addWidget(m_checkShowCloaked, 3, 4);
    diff->addWidget(group);
    grid->addWidget(m_widgetControlsDiff, 4, 0, 1, 5);

    // The filter block above and this push block sit in neighbouring grid rows. A hidden widget
    // takes no room in the layout, so hiding one block closes the gap.
    m_widgetControlsSync = new QWidget(this);
    auto* sync = new QGridLayout(m_widgetControlsSync);
    sync->setContentsMargins(0, 0, 0, 0);
    m_labelComments = new QLabel(QStringLiteral("Comments:"), m_widgetControlsSync);
    m_labelComments->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_buttonExpandAllSync = Button(m_widgetControlsSync, "m_buttonExpandAllSync", "E&xpand All", nullptr,
                                   "expand all push button", "expand all");
    m_buttonCollapseAllSync = Button(m_widgetControlsSync, "m_buttonCollapseAllSync", "Co&llapse All", nullptr,
                                     "collapse all push button", "collapse all");
    m_editComments = new QTextEdit(m_widgetControlsSync);
    m_editComments->setObjectName(QStringLiteral("m_editComments"));
    Describe(m_editComments, "comments editable text", "enter comments");
    m_editComments->setFixedHeight(75);
    // Tab leaves the comment box for the next control instead of typing a tab into the comment.
    m_editComments->setTabChangesFocus(true);
    // The changelist section holds its controls in a layout of its own,
    // which polishing moves into the section's contents box.
    m_frameChangelist = new CMOXProgressiveDisclosureControl(m_widgetControlsSync, "m_frameChangelist",
                                                             QStringLiteral("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    auto* inner = new QGridLayout(m_frameChangelist);
    inner->setObjectName(QStringLiteral("_2"));
    inner->setColumnStretch(1, 1);
    m_checkSyncRepositoryChangelist = CheckBox(
        m_frameChangelist, "m_checkSyncRepositoryChangelist", "Push to repository as part of the following changelist:",
        nullptr, "push to repository as part of the following changelist check box",
        "Push to repository as part of the following changelist");
    m_comboChangelistName = new QComboBox(m_frameChangelist);
    m_comboChangelistName->setObjectName(QStringLiteral("m_comboChangelistName"));
    Describe(m_comboChangelistName, "changelists combo box", "Select changelist");
    m_checkShowPendingChangelistsAfter = CheckBox(
        m_frameChangelist, "m_checkShowPendingChangelistsAfter", "View &pending changelists after pushing to repository",
        nullptr, "view pending changelists after pushing to repository check box",
        "view pending changelists after pushing to repository");
    inner->addWidget(m_checkSyncRepositoryChangelist, 0, 0);
    inner->addWidget(m_comboChangelistName, 0, 1);
    inner->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    sync->addWidget(m_labelComments, 0, 0);
    sync->addWidget(m_buttonExpandAllSync, 0, 2);
    sync->addWidget(m_buttonCollapseAllSync, 0, 3);
    sync->addWidget(m_editComments, 1, 0, 1, 4);
    sync->addWidget(m_frameChangelist, 2, 0, 1, 4);
    grid->addWidget(m_widgetControlsSync, 5, 0, 1, 5);

    auto* bottom = new QHBoxLayout();
    m_buttonSaveAs = Button(this, "m_buttonSaveAs", "&Save As...", "Alt+S", "save as push button", "save as");
    m_buttonPrint = Button(this, "m_buttonPrint", "&Print...", "Alt+P", "print push button", "print");
    m_buttonAttach = Button(this, "m_buttonAttach", "Attach t&o %INTG_L%...", "Alt+O",
                            "attach to Pelcor ALM push button", "attach to Pelcor ALM");
    bottom->addWidget(m_buttonSaveAs);
    bottom->addWidget(m_buttonPrint);
    bottom->addStretch();
    bottom->addWidget(m_buttonAttach);
    grid->addLayout(bottom, 6, 0, 1, 4);
    auto* closing = new QHBoxLayout();
    m_buttonSync = Button(this, "m_buttonSync", "Push");
    m_buttonClose = Button(this, "m_buttonClose", "Close", nullptr, "close push button", "close repository differences");
    m_buttonClose->setDefault(true);
    closing->addWidget(m_buttonSync);
    closing->addWidget(m_buttonClose);
    grid->addLayout(closing, 6, 4);
    // Push buttons in a dialog are auto-default, so one with the focus would take the Enter key.
    // These four leave Enter to the dialog's default button.
    for (QPushButton* b :
         {m_buttonExpandAllDiff, m_buttonCollapseAllDiff, m_buttonExpandAllSync, m_buttonCollapseAllSync})
        b->setAutoDefault(false);
    // The keyboard order of the dialog. setTabOrder links two widgets at a time, so the chain is
    // made from neighbours: A, B, C gives the calls A-B and B-C. A new control belongs in this
    // list, or its place in the chain is left to the order of creation.
    const QList<QWidget*> order = {
        m_editBranch, m_editRepository, m_buttonToggleView, m_treeviewDifferencesTree, m_buttonDiff, m_buttonMerge,
        m_buttonView, m_buttonHistory, m_buttonProperties, m_buttonGet, m_buttonAdd, m_buttonCheckIn,
        m_buttonShelve, m_buttonRemove, m_buttonResolveMissing, m_checkRecursive, m_buttonExpandAllDiff,
        m_buttonCollapseAllDiff, m_checkShowChanged, m_checkShowChangedTimestamp, m_checkShowIdentical,
        m_checkShowMissingLocal, m_checkShowMissingServer, m_checkShowExcluded, m_checkShowCloaked,
        m_buttonExpandAllSync, m_buttonCollapseAllSync, m_editComments, m_checkSyncRepositoryChangelist,
        m_frameChangelist, m_comboChangelistName, m_checkShowPendingChangelistsAfter, m_buttonSaveAs,
        m_buttonPrint, m_buttonAttach, m_buttonSync, m_buttonClose, m_treeviewDifferencesFlat};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Wires what the differences and push dialogs have in common. The order counts: the actions must
// exist before the View menu takes two of them, and the views need their models before selection
// models and header sections can be used.
void CMOXWorkingDirDiffDlg::InitializeCommonControls() {
    if (!m_pBranch || !m_pRepository) return;
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, window, true);
    SetQtWidgetReadOnly(m_editRepository, window, true);
    m_editBranch->setText(ToShownQString(m_pBranch->m_name));
    m_editRepository->setText(ToShownQString(m_pRepository->m_repositoryPath));

    SetIcon(m_buttonToggleView, g_ppixmapViewSelect);
    SetIcon(m_buttonDiff, g_ppixmapDifferences);
    SetIcon(m_buttonView, g_ppixmapViewFile);
    SetIcon(m_buttonHistory, g_ppixmapHistory);
    SetIcon(m_buttonProperties, g_ppixmapProperties);
    SetIcon(m_buttonSaveAs, g_ppixmapSave);
    SetIcon(m_buttonPrint, g_ppixmapPrint);
    // Setting the text again also replaces the shortcut given in BuildForm by the new text's
    // mnemonic, which is Alt+O once more.
    m_buttonProperties->setText(QStringLiteral("Inf&o"));
    m_buttonToggleView->setFixedWidth(52);
    // The actions call the slots directly, so a slot can be reached without a click on its button.
    // That is why slotAdd checks the enabled state of its button itself.
    m_actions->InitializeActionGroup(CMOXActions::WorkingDirDiff, {
        MOX_HANDLER(actionWDDiffDifferences, slotDifferences),
        MOX_HANDLER(actionWDDiffMerge, slotMerge),
        MOX_HANDLER(actionWDDiffViewLocal, slotViewLocal),
        MOX_HANDLER(actionWDDiffViewServer, slotViewServer),
        MOX_HANDLER(actionWDDiffHistory, slotHistory),
        MOX_HANDLER(actionWDDiffProperties, slotProperties),
        MOX_HANDLER(actionWDDiffGet, slotGet),
        MOX_HANDLER(actionWDDiffAdd, slotAdd),
        MOX_HANDLER(actionWDDiffCheckIn, slotCheckIn),
        MOX_HANDLER(actionWDDiffShelve, slotShelve),
        MOX_HANDLER(actionWDDiffRemove, slotRemove),
    });
    m_popupMenu->CreateMenu(CMOXPopupMenu::MenuWorkingDirDiff, m_actions.get());
    m_actionViewLocal = m_actions->actionWDDiffViewLocal;
    m_actionViewServer = m_actions->actionWDDiffViewServer;
    m_menuView->addAction(m_actionViewLocal);
    m_menuView->addAction(m_actionViewServer);
    m_buttonView->setMenu(m_menuView);
    for (QPushButton* b : {m_buttonDiff, m_buttonMerge, m_buttonView, m_buttonHistory, m_buttonProperties,
                           m_buttonSaveAs, m_buttonPrint, m_buttonClose})
        SetQtMacSizeFix(b);

    m_controller->RegisterViews(m_treeviewDifferencesTree, m_treeviewDifferencesFlat);
    for (CMOXTreeView* view : {m_treeviewDifferencesTree, m_treeviewDifferencesFlat}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, &CMOXWorkingDirDiffDlg::slotContextMenu);
        // setModel gives a view a new selection model, so this connection has to come after
        // RegisterViews; made earlier, it would not watch the selection model in use.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CMOXWorkingDirDiffDlg::slotUpdateButtonEnabling);
    }
    connect(m_treeviewDifferencesTree, &QTreeView::expanded, this,
            &CMOXWorkingDirDiffDlg::slotTreeViewItemExpanded);
    connect(m_treeviewDifferencesFlat, &QTreeView::expanded, this,
            &CMOXWorkingDirDiffDlg::slotFlatViewItemExpanded);
    connect(m_treeviewDifferencesTree, &QTreeView::collapsed, this,
            &CMOXWorkingDirDiffDlg::slotTreeViewItemCollapsed);
    connect(m_treeviewDifferencesFlat, &QTreeView::collapsed, this,
            &CMOXWorkingDirDiffDlg::slotFlatViewItemCollapsed);
    connect(m_treeviewDifferencesTree->header(), &QHeaderView::sortIndicatorChanged, this,
            &CMOXWorkingDirDiffDlg::slotSortingChangedTree);
    connect(m_treeviewDifferencesFlat->header(), &QHeaderView::sortIndicatorChanged, this,
            &CMOXWorkingDirDiffDlg::slotSortingChangedFlat);
    connect(m_buttonToggleView, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotViewToggled);

    QHeaderView* flat = m_treeviewDifferencesFlat->header();
    const int flatWidths[4] = {200, 150, 200, 200};
    for (int column = 0; column < 4; ++column) flat->resizeSection(column, flatWidths[column]);
    // Puts logical column 1 at the front. The widths above go by logical column, so the list
    // starts with the column 150 wide, followed by column 0 with 200. The model's column numbers
    // are not affected.
    flat->moveSection(flat->visualIndex(1), 0);
    m_treeviewDifferencesTree->header()->resizeSection(0, 600);
    m_treeviewDifferencesTree->header()->resizeSection(1, 150);

    m_pScrollBarFlat = new CVRQDifferencesScrollBar(m_treeviewDifferencesFlat);
    m_pScrollBarTree = new CVRQDifferencesScrollBar(m_treeviewDifferencesTree);

    // Only the viewing commands are connected here. Those that change files or records are
    // connected in InitializeControls, which a derived dialog overrides.
    const std::pair<QPushButton*, void (CMOXWorkingDirDiffDlg::*)()> viewing[] = {
        {m_buttonDiff, &CMOXWorkingDirDiffDlg::slotDifferences},
        {m_buttonMerge, &CMOXWorkingDirDiffDlg::slotMerge},
        {m_buttonHistory, &CMOXWorkingDirDiffDlg::slotHistory},
        {m_buttonProperties, &CMOXWorkingDirDiffDlg::slotProperties},
    };
    for (const auto& pair : viewing) connect(pair.first, &QPushButton::clicked, this, pair.second);
    // Matters when the button has no menu, which is the case when only one side of a row can be
    // viewed; with a menu set, a press opens the menu.
    connect(m_buttonView, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotViewButtonClicked);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotPrint);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    slotUpdateButtonEnabling();
    UpdateExpandCollapseButtonEnabling();
}

// Sets the starting state of the plain differences mode. These defaults must be in place before
// exec restores the saved layout, which overwrites them. setChecked does not emit clicked, so no
// filter is applied here; exec does that once there are rows.
void CMOXWorkingDirDiffDlg::InitializeControls() {
    m_widgetControlsSync->hide();
    m_buttonAttach->hide();
    m_buttonSync->hide();
    m_buttonToggleView->setToolTip(QStringLiteral("Display list view mode"));
    m_buttonToggleView->setChecked(false);
    m_stackViews->setCurrentIndex(0);
    m_treeviewDifferencesTree->setFocus();
    SetIcon(m_buttonMerge, g_ppixmapMerge);
    SetIcon(m_buttonGet, g_ppixmapGet);
    SetIcon(m_buttonAdd, g_ppixmapAddFile);
    SetIcon(m_buttonCheckIn, g_ppixmapCheckIn);
    SetIcon(m_buttonShelve, g_ppixmapAddToShelf);
    SetIcon(m_buttonRemove, g_ppixmapDelete);
    SetIcon(m_buttonResolveMissing, g_ppixmapResolveMissing);
    SetIcon(m_buttonExpandAllDiff, g_ppixmapRepoOpened);
    SetIcon(m_buttonCollapseAllDiff, g_ppixmapRepoClosed);
    m_buttonResolveMissing->setMenu(m_menuRename);
    for (QPushButton* b :
         {m_buttonMerge, m_buttonGet, m_buttonAdd, m_buttonCheckIn, m_buttonShelve, m_buttonRemove,
          m_buttonResolveMissing, m_buttonExpandAllDiff, m_buttonCollapseAllDiff})
        SetQtMacSizeFix(b);
    m_checkRecursive->setChecked(false);
    m_checkShowIdentical->setChecked(false);
    m_checkShowChanged->setChecked(true);
    m_checkShowChangedTimestamp->setChecked(false);
    m_checkShowExcluded->setChecked(false);
    m_checkShowMissingLocal->setChecked(true);
    m_checkShowMissingServer->setChecked(true);
    // Both slots run on one click, in the order they are connected. The collapse thus works on the
    // rows the first slot has refetched or refiltered, and it has the last word on the expand and
    // collapse buttons.
    connect(m_checkRecursive, &QCheckBox::clicked, this, &CMOXWorkingDirDiffDlg::slotRecursiveToggled);
    connect(m_checkRecursive, &QCheckBox::clicked, this, &CMOXWorkingDirDiffDlg::slotCollapseAll);
    for (QCheckBox* box :
         {m_checkShowIdentical, m_checkShowChanged, m_checkShowChangedTimestamp, m_checkShowExcluded,
          m_checkShowMissingLocal, m_checkShowMissingServer, m_checkShowCloaked})
        connect(box, &QCheckBox::clicked, this, &CMOXWorkingDirDiffDlg::slotFilterOptionsChanged);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotRemove);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotAdd);
    connect(m_buttonGet, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotGet);
    connect(m_buttonCheckIn, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotCheckIn);
    connect(m_buttonShelve, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotShelve);
    connect(m_actionRenameServer, &QAction::triggered, this, &CMOXWorkingDirDiffDlg::slotRenameServer);
    connect(m_actionMoveLocal, &QAction::triggered, this, &CMOXWorkingDirDiffDlg::slotMoveOrRenameLocal);
    connect(m_actionRenameLocal, &QAction::triggered, this, &CMOXWorkingDirDiffDlg::slotMoveOrRenameLocal);
    connect(m_actionMoveServer, &QAction::triggered, this, &CMOXWorkingDirDiffDlg::slotMoveServer);
    connect(m_buttonExpandAllDiff, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotExpandAll);
    connect(m_buttonCollapseAllDiff, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotCollapseAll);
}

// Prepares the dialog completely before showing it. A return of 0, the value of QDialog::Rejected,
// can therefore also mean that the dialog never appeared, because the fetch failed or a push had
// nothing to offer.
int CMOXWorkingDirDiffDlg::exec() {
    InitializeControls();
    if (CMOXClientDoc* doc = GetClientDoc()) {
        std::unique_ptr<CMOXDialogConfiguration> config(
            CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(this));
        // These parts can be restored only now: the column widths need the models set in the
        // constructor, and InitializeControls would reset the page and the filter boxes. Without a
        // saved configuration the defaults stay.
        if (auto* layout = dynamic_cast<CMOXDialogConfiguration_Parts*>(config.get())) {
            if (layout->FindConfigurationForDialog(doc))
                layout->RestoreLaterConfigurationFromRegistryString(
                    doc->GetDialogConfigurationManager().GetSavedConfiguration(GetDialogType()));
        }
    }
    // The dialog is not visible during the first fetch, so progress is shown over its parent.
    // Later refreshes show it over the dialog itself.
    m_controller->SetProgressParent(parentWidget());
    // Without the server's rows there is nothing to compare: an empty list
    // would read as no differences.
    const bool fetched = FirstFetch(GetActiveView());
    m_controller->SetProgressParent(this);
    if (!fetched) return 0;
    if (GetDialogType() == kMOXDialogType_PushToRepositoryDlg) {
        QTreeView* view = GetActiveView();
        if (!view || !view->model() || view->model()->rowCount() == 0) {
            VRMessageBox("No differences between the repository and working directory were found.",
                         parentWidget(), QMessageBox::Information);
            return 0;
        }
    }
    ExpandRootRepoItemIfTreeViewMode();
    UpdateExpandCollapseButtonEnabling();
    // Comes last because it passes the boxes, whether restored or default, to both proxies and
    // sorts the active view.
    slotFilterOptionsChanged();
    return CMOXDialog::exec();
}

// The page number alone tells which view is active. Callers have to allow for null, which a stack
// without a current page gives.
QTreeView* CMOXWorkingDirDiffDlg::GetActiveView() const {
    switch (m_stackViews->currentIndex()) {
        case 0:
            return m_treeviewDifferencesTree;
        case 1:
            return m_treeviewDifferencesFlat;
        default:
            return nullptr;
    }
}

CMOXWorkingDirDiffSortFilterProxyModel* CMOXWorkingDirDiffDlg::GetActiveProxy() const {
    QTreeView* view = GetActiveView();
    return view ? qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model()) : nullptr;
}

// Applies the sort column and order the proxy already holds. Needed after a rebuild or a new
// filter, when the rows have to be put in place again.
void CMOXWorkingDirDiffDlg::Resort(QTreeView* view) const {
    auto* proxy = view ? qobject_cast<CVRQAbstractSortFilterProxyModel*>(view->model()) : nullptr;
    if (proxy) proxy->sort(proxy->GetPrimarySortCol(), proxy->GetPrimarySortOrder());
}

// Appends the selected rows that have a record, files and repositories alike. The items belong to
// the model and must not be kept across a refresh. allChanged is only ever lowered, so the caller
// starts it at true; with nothing selected it stays true, and the list has to be tested for
// emptiness as well.
void CMOXWorkingDirDiffDlg::GetSelectedFileList(QList<CMOXWorkingDirDiffModelItem*>& items,
                                                bool* allChanged) const {
    auto* view = qobject_cast<CMOXTreeView*>(GetActiveView());
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!view || !proxy) return;
    for (const QModelIndex& index : view->selectedIndexes()) {
        CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index);
        if (!item || !item->GetRecord()) continue;
        items << item;
        const int32_t s = item->GetStatus();
        // Only these five statuses count as changed. Selecting rows of status 2 and 6 gives false
        // and keeps Shelve off, while 2 and 7 together keep it true.
        const bool changed = s == 2 || s == 3 || s == 4 || s == 7 || s == 8;
        if (allChanged && !changed) *allChanged = false;
    }
}

// Gives the first selected row even when several are selected, and that row may be a repository.
// The record stays the model's, so it is valid only until the next rebuild.
const CMOXFileListObj* CMOXWorkingDirDiffDlg::GetSingleSelectedFile() const {
    QList<CMOXWorkingDirDiffModelItem*> items;
    GetSelectedFileList(items, nullptr);
    return items.isEmpty() ? nullptr : items.first()->GetRecord();
}

// Asks for the dialog's own repository unless the caller names another, as the rules for rows
// further down do. Without a client cache the answer is no, so whatever depends on a right stays
// disabled.
bool CMOXWorkingDirDiffDlg::MayDo(uint32_t command, const CZQString* repository) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Shelves belong to no repository: their right is asked alone.
    if (cache && command == kRightModifyShelves) return cache->CanUserDo(command);
    if (!cache || !m_pRepository) return false;
    return cache->CanUserDo(repository ? *repository : m_pRepository->m_repositoryPath,
                            m_pBranch ? m_pBranch->m_name : CZQString(), command);
}

// Switches everything off first, so EnableSelectionButtons only needs to switch on what the
// selection allows and an empty selection leaves all of it off. The mirroring has to come last,
// since it copies the buttons' final state into the actions.
void CMOXWorkingDirDiffDlg::slotUpdateButtonEnabling() {
    QPushButton* const selectionButtons[] = {
        m_buttonDiff, m_buttonMerge,   m_buttonView,   m_buttonHistory, m_buttonProperties,    m_buttonGet,
        m_buttonAdd,  m_buttonCheckIn, m_buttonShelve, m_buttonRemove,  m_buttonResolveMissing};
    for (QPushButton* b : selectionButtons) b->setEnabled(false);
    if (!m_actionViewLocal || !m_actionViewServer) return;
    m_actionViewLocal->setEnabled(false);
    m_actionViewServer->setEnabled(false);
    m_buttonResolveMissing->setMenu(nullptr);
    EnableSelectionButtons();
    MirrorButtonsIntoActions();
}

// The buttons lead and the actions follow. View Local and View Server are not in the table because
// EnableSelectionButtons sets those two actions directly.
void CMOXWorkingDirDiffDlg::MirrorButtonsIntoActions() {
    const std::pair<QAction*, QPushButton*> pairs[] = {
        {m_actions->actionWDDiffDifferences, m_buttonDiff},
        {m_actions->actionWDDiffMerge, m_buttonMerge},
        {m_actions->actionWDDiffHistory, m_buttonHistory},
        {m_actions->actionWDDiffProperties, m_buttonProperties},
        {m_actions->actionWDDiffGet, m_buttonGet},
        {m_actions->actionWDDiffAdd, m_buttonAdd},
        {m_actions->actionWDDiffCheckIn, m_buttonCheckIn},
        {m_actions->actionWDDiffShelve, m_buttonShelve},
        {m_actions->actionWDDiffRemove, m_buttonRemove},
    };
    for (const auto& pair : pairs)
        if (pair.first) pair.first->setEnabled(pair.second->isEnabled());
}

// A single row is settled by its status and returns early; the rest of the method handles several
// rows. In the statuses tested here, 6 is a row missing locally and 7 a row missing on the server.
void CMOXWorkingDirDiffDlg::EnableSelectionButtons() {
    QList<CMOXWorkingDirDiffModelItem*> items;
    bool allChanged = true;
    if (GetClientDoc()) GetSelectedFileList(items, &allChanged);
    if (items.isEmpty()) return;
    bool anyCheckedOut = false;
    // A check-out by any user counts, not just one's own. It blocks the removal of rows that are
    // missing locally.
    for (const CMOXWorkingDirDiffModelItem* item : items)
        anyCheckedOut |=
            item->GetRecord()->IsFile() && (item->GetRecord()->m_flags & CMOXFileListObj::kFlagCheckedOut);
    const bool mayGet = MayDo(kRightGetFile);
    const bool mayShelve = allChanged && MayDo(kRightModifyShelves);

    if (items.size() == 1) {
        const CMOXWorkingDirDiffModelItem* item = items.first();
        const int32_t s = item->GetStatus();
        const bool repository = item->IsRepository();
        if (!repository) {
            // Comparing needs a file on both sides: status 6 has no local one and 7 none on the
            // server, and status 1 is ruled out too. The right to get files is asked because the
            // server's side has to be read.
            m_buttonDiff->setEnabled(s != 1 && s != 6 && s != 7 && mayGet);
            m_buttonMerge->setEnabled(mayGet && s != 1 && s != 6 && s != 7);
            m_actionViewLocal->setEnabled(s != 6);
            m_actionViewServer->setEnabled(s != 7 && mayGet);
            const bool both = m_actionViewLocal->isEnabled() && m_actionViewServer->isEnabled();
            m_buttonView->setEnabled(m_actionViewLocal->isEnabled() || m_actionViewServer->isEnabled());
            // The menu is offered only when there is a choice between both sides. Otherwise it is
            // taken off, so that a click reaches slotViewButtonClicked.
            m_buttonView->setMenu(s != 1 && both ? m_menuView : nullptr);
            m_buttonCheckIn->setEnabled(s != 1 && s != 5 && s != 6 && s != 7 && MayDo(kRightCheckInOut));
        } else {
            // Statuses 1 and 5 rule out the check-in of a file but not that of a repository, so
            // only the two missing statuses are tested.
            m_buttonCheckIn->setEnabled(s != 6 && s != 7 && MayDo(kRightCheckInOut));
        }
        m_buttonHistory->setEnabled(s != 7 && MayDo(kRightViewHistory));
        m_buttonProperties->setEnabled(s != 7);
        m_buttonGet->setEnabled(s != 7 && mayGet);
        m_buttonAdd->setEnabled(s == 7 && MayDo(kRightAddFile));
        m_buttonShelve->setEnabled(mayShelve);
        // A row that exists only locally needs no server right to be removed. One that exists only
        // on the server needs the remove right and must not be checked out.
        m_buttonRemove->setEnabled(s == 7 || (s == 6 && !anyCheckedOut && MayDo(kRightRemoveFile)));
        return;
    }

    // From here the buttons start from the user's rights alone, and the loop can only switch them
    // off, so one unsuitable row is enough. Differences, Merge, View, History and Properties stay
    // off for several rows.
    m_buttonGet->setEnabled(mayGet);
    m_buttonAdd->setEnabled(MayDo(kRightAddFile));
    m_buttonCheckIn->setEnabled(MayDo(kRightCheckInOut));
    m_buttonShelve->setEnabled(mayShelve);
    bool repositorySelected = false, fileSelected = false, allMissingServer = true, allMissingLocal = true,
         allRemovable = true;
    // With two files of status 2 and 7, the first switches Add off and the second switches Get and
    // Check In off. Only Shelve can then remain, as Remove wants all rows missing on the same
    // side. With 2 and 3 only Add is lost.
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        if (item->IsRepository()) {
            m_buttonGet->setEnabled(false);
            m_buttonCheckIn->setEnabled(false);
            m_buttonShelve->setEnabled(false);
            repositorySelected = true;
        } else {
            fileSelected = true;
        }
        // A mixed selection of repositories and files cannot be added. Both flags persist over the
        // loop, so the order of the rows makes no difference.
        if (repositorySelected && fileSelected) m_buttonAdd->setEnabled(false);
        const int32_t s = item->GetStatus();
        allMissingServer &= s == 7;
        allMissingLocal &= s == 6;
        if (s == 1 || s == 5 || s > 8) {
            m_buttonAdd->setEnabled(false);
            m_buttonCheckIn->setEnabled(false);
        } else if (s == 0 || s == 2 || s == 3 || s == 4 || s == 8) {
            m_buttonAdd->setEnabled(false);
        } else if (s == 6) {
            m_buttonAdd->setEnabled(false);
            m_buttonCheckIn->setEnabled(false);
            // Asked for each row's own repository, because a recursive selection can span
            // repositories with different rights.
            allRemovable &= MayDo(kRightRemoveFile, &item->GetRecord()->m_repositoryPath);
        } else if (s == 7) {
            m_buttonGet->setEnabled(false);
            m_buttonCheckIn->setEnabled(false);
        }
    }
    // Rows that exist only locally may include repositories. For rows that exist only on the
    // server, a selection of several is refused as soon as it holds a repository, although a
    // single such repository is allowed above.
    m_buttonRemove->setEnabled(allMissingServer ||
                               (allMissingLocal && allRemovable && !anyCheckedOut && !repositorySelected));
    if (items.size() == 2) {
        const CMOXWorkingDirDiffModelItem* a = items[0];
        const CMOXWorkingDirDiffModelItem* b = items[1];
        const bool sameKind = a->IsRepository() == b->IsRepository();
        // One row missing on the server next to one of status 1 or 6 can be the same item under a
        // new name or in a new place. With the same container it is offered as a rename; with
        // another container but the same name, as a move. For example, "a.txt" with status 7 in
        // container 12 and "a.txt" with status 6 in container 40 give the move menu.
        auto pairs = [](int32_t x, int32_t y) { return x == 7 && (y == 1 || y == 6); };
        if (sameKind && (pairs(a->GetStatus(), b->GetStatus()) || pairs(b->GetStatus(), a->GetStatus()))) {
            if (ContainerId(*a->GetRecord()) == ContainerId(*b->GetRecord())) {
                m_buttonResolveMissing->setMenu(m_menuRename);
                // Only the server action depends on a right; the local rename stays available in
                // the menu.
                m_actionRenameServer->setEnabled(MayDo(kRightRenameFile, &a->GetRecord()->m_repositoryPath));
                m_buttonResolveMissing->setEnabled(true);
            } else if (a->GetRecord()->m_name == b->GetRecord()->m_name) {
                const CMOXWorkingDirDiffModelItem* onServer = a->GetStatus() == 7 ? b : a;
                const CZQString& path = onServer->GetRecord()->m_repositoryPath;
                m_buttonResolveMissing->setMenu(m_menuMove);
                // Moving on the server takes both the move and the remove right at the place where
                // the item is now, hence the path of the row that exists there.
                m_actionMoveServer->setEnabled(MayDo(kRightMove, &path) && MayDo(kRightRemoveFile, &path));
                m_buttonResolveMissing->setEnabled(true);
            }
        }
    }
}

// Walks the displayed rows, as indexBelow passes over what lies under a collapsed row, and stops
// once both answers are yes. In the tree an open first parent does not count as collapsible,
// because slotCollapseAll reopens it at once. With just the root open and one closed repository
// below it, Expand All is on and Collapse All off.
void CMOXWorkingDirDiffDlg::UpdateExpandCollapseButtonEnabling() {
    QTreeView* view = GetActiveView();
    if (!view || !view->model()) return;
    const bool tree = view == m_treeviewDifferencesTree;
    bool canExpand = false, canCollapse = false, firstParent = true;
    for (QModelIndex index = view->model()->index(0, 0); index.isValid() && !(canExpand && canCollapse);
         index = view->indexBelow(index)) {
        if (!view->model()->hasChildren(index)) continue;
        if (!view->isExpanded(index))
            canExpand = true;
        else if (!(tree && firstParent))
            canCollapse = true;
        firstParent = false;
    }
    m_buttonExpandAllDiff->setEnabled(canExpand);
    m_buttonExpandAllSync->setEnabled(canExpand);
    m_buttonCollapseAllDiff->setEnabled(canCollapse);
    m_buttonCollapseAllSync->setEnabled(canCollapse);
}

void CMOXWorkingDirDiffDlg::ExpandRootRepoItemIfTreeViewMode() {
    if (GetActiveView() != m_treeviewDifferencesTree || !m_treeviewDifferencesTree->model()) return;
    const QModelIndex first = m_treeviewDifferencesTree->model()->index(0, 0);
    if (first.isValid()) m_treeviewDifferencesTree->expand(first);
}

void CMOXWorkingDirDiffDlg::UpdateDifferencesMappingFlat() {
    // The scroll bar is created in InitializeCommonControls, which may have returned before that.
    if (m_pScrollBarFlat) m_pScrollBarFlat->UpdateDifferencesMapping();
}

void CMOXWorkingDirDiffDlg::UpdateDifferencesMappingTree() {
    if (m_pScrollBarTree) m_pScrollBarTree->UpdateDifferencesMapping();
}

namespace {

// Rows are keyed by their repository's id and their own, or by name when
// they exist only locally.
void SaveRow(const QTreeView* view, const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
             const QModelIndex& index, bool push, bool parentUnchecked,
             CMOXWorkingDirDiffDlg::ViewState& state) {
    const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index);
    const CMOXFileListObj* record = item ? item->GetRecord() : nullptr;
    bool unchecked = false;
    if (record) {
        const unsigned int container = record->m_parentID;
        const bool byName = record->m_recordID == kNoId;
        const QString name = ToQString(record->m_name);
        if (view->isExpanded(index)) {
            if (byName)
                state.expandedByName.insert(container, name);
            else
                state.expandedById.insert(container, record->m_recordID);
        }
        if (view->selectionModel() && view->selectionModel()->isSelected(index)) {
            if (byName)
                state.selectedByName.insert(container, name);
            else if (record->IsRepository())
                state.selectedReposById.insert(container, record->m_recordID);
            else
                state.selectedFilesById.insert(container, record->m_recordID);
        }
        unchecked = index.data(Qt::CheckStateRole) == Qt::Unchecked;
        // Only the topmost unticked row of a branch is recorded, and only in the push. An unticked
        // repository 12 with the unticked files 31 and 32 below it saves just 12. A row without a
        // record counts as ticked for its children.
        if (push && unchecked && !parentUnchecked) {
            if (byName)
                state.uncheckedByName.insert(container, name);
            else if (record->IsRepository())
                state.uncheckedReposById.insert(container, record->m_recordID);
            else
                state.uncheckedFilesById.insert(container, record->m_recordID);
        }
    }
    // Goes through the proxy, so rows the current filter hides are not visited and nothing is
    // saved for them.
    for (int row = 0; row < proxy->rowCount(index); ++row)
        SaveRow(view, proxy, proxy->index(row, 0, index), push, unchecked, state);
}

// Each pair re-applies to one row only (the first met), and is used up
// there: two rows of one key (the same name in two folders that exist only
// locally) do not both take it.
template <typename Map, typename Value>
bool TakePair(Map& map, unsigned int key, const Value& value) {
    const auto at = map.find(key, value);
    if (at == map.end()) return false;
    map.erase(at);
    return true;
}

void RestoreRow(QTreeView* view, CMOXWorkingDirDiffSortFilterProxyModel* proxy, const QModelIndex& index,
                CMOXWorkingDirDiffDlg::ViewState& state) {
    const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index);
    const CMOXFileListObj* record = item ? item->GetRecord() : nullptr;
    if (record) {
        const unsigned int container = record->m_parentID;
        const bool byName = record->m_recordID == kNoId;
        const QString name = ToQString(record->m_name);
        // A row without a record id is looked up only by name and one with an id only by id, just
        // as SaveRow stored them.
        auto take = [&](CMOXWorkingDirDiffDlg::IdMap& ids, CMOXWorkingDirDiffDlg::NameMap& names) {
            return byName ? TakePair(names, container, name) : TakePair(ids, container, record->m_recordID);
        };
        // Files are never expanded.
        if (!record->IsFile() || byName)
            if (take(state.expandedById, state.expandedByName)) view->expand(index);
        // Ids are kept apart by kind, so a file whose number equals a repository's does not take
        // that repository's mark. Names share one map for both kinds, in saving as in restoring.
        CMOXWorkingDirDiffDlg::IdMap& selected =
            record->IsRepository() ? state.selectedReposById : state.selectedFilesById;
        // Adds the row to the selection; RestoreState has cleared the former selection beforehand.
        if (take(selected, state.selectedByName) && view->selectionModel())
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        CMOXWorkingDirDiffDlg::IdMap& unchecked =
            record->IsRepository() ? state.uncheckedReposById : state.uncheckedFilesById;
        if (take(unchecked, state.uncheckedByName)) proxy->setData(index, Qt::Unchecked, Qt::CheckStateRole);
    }
    // The children come after their parent, so an untick of the parent is already applied when
    // they are reached.
    for (int row = 0; row < proxy->rowCount(index); ++row)
        RestoreRow(view, proxy, proxy->index(row, 0, index), state);
}

}  // namespace

// Adds to the state it is given, so callers pass an empty one. It reads the active view and
// therefore has to run before the page is switched or the model rebuilt.
void CMOXWorkingDirDiffDlg::SaveState(ViewState& state) const {
    QTreeView* view = GetActiveView();
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!view || !proxy) return;
    const bool push = GetDialogType() == kMOXDialogType_PushToRepositoryDlg;
    for (int row = 0; row < proxy->rowCount(); ++row)
        SaveRow(view, proxy, proxy->index(row, 0), push, false, state);
}

void CMOXWorkingDirDiffDlg::RestoreState(const ViewState& saved) {
    QTreeView* view = GetActiveView();
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!view || !proxy) return;
    if (view->selectionModel()) view->selectionModel()->clearSelection();
    // The root is opened whatever the saved state says, so the tree shows more than its top row.
    ExpandRootRepoItemIfTreeViewMode();
    // A copy, because RestoreRow uses up each key it applies and the caller's state is to stay
    // whole.
    ViewState state = saved;
    for (int row = 0; row < proxy->rowCount(); ++row) RestoreRow(view, proxy, proxy->index(row, 0), state);
    UpdateExpandCollapseButtonEnabling();
}

// Refreshes the view and tells a failure over the parent window, as the dialog itself is not
// visible yet. The result is read from the controller, since the refresh reports nothing else.
// Without a view there is nothing to fetch, which counts as success.
bool CMOXWorkingDirDiffDlg::FirstFetch(QTreeView* view) {
    if (!view) return true;
    m_controller->RefreshDataForView(view, true);
    const CMOXResult& fetched = m_controller->GetLastFetchResult();
    if (fetched.Ok()) return true;
    MOXShowFailure(parentWidget(), CZQString("Error getting file list: "), fetched);
    return false;
}

// The rebuild replaces the rows, so their state is saved before it and found again by key
// afterwards; a key whose row is gone has no effect. The sort and the scroll bar marks come last
// because they depend on the final rows.
bool CMOXWorkingDirDiffDlg::HandleF5Refresh() {
    CVRChangeCursor wait(Qt::WaitCursor);
    ViewState state;
    SaveState(state);
    if (QTreeView* view = GetActiveView()) m_controller->RefreshDataForView(view, true);
    RestoreState(state);
    Resort(GetActiveView());
    UpdateDifferencesMappingFlat();
    UpdateDifferencesMappingTree();
    return true;
}

// Switches the page and gives the shared model the structure of the view now shown. The state is
// read from the old view before the page changes and written to the new one at the end. A call for
// the page already shown does nothing.
void CMOXWorkingDirDiffDlg::slotViewToggled(bool list) {
    if (m_stackViews->currentIndex() == (list ? 1 : 0)) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    ViewState state;
    SaveState(state);
    m_stackViews->setCurrentIndex(list ? 1 : 0);
    m_buttonToggleView->setChecked(list);
    m_buttonToggleView->setToolTip(list ? QStringLiteral("Display tree view mode")
                                        : QStringLiteral("Display list view mode"));
    // Used where the model is only restructured and not fetched again: the saved unticked keys are
    // dropped, so RestoreState restores expansion and selection there but sets no ticks.
    auto clearUnchecked = [&state] {
        state.uncheckedReposById.clear();
        state.uncheckedFilesById.clear();
        state.uncheckedByName.clear();
    };
    CMOXWorkingDirDiffModel* model = m_controller->GetModel();
    if (list) {
        model->SwitchStructure(true);
        // The proxy that has just become active must evaluate its filter against the new
        // structure.
        if (auto* proxy = GetActiveProxy()) proxy->InvalidateFilter();
        clearUnchecked();
    } else if (m_checkRecursive->isChecked()) {
        // A recursive tree is fetched again instead of being restructured. This is the one branch
        // that keeps the saved unticked keys, so RestoreState applies them to the new rows.
        m_controller->RefreshDataForView(m_treeviewDifferencesTree, true);
    } else {
        model->SwitchStructure(false);
        if (auto* proxy = GetActiveProxy()) proxy->InvalidateFilter();
        clearUnchecked();
    }
    RestoreState(state);
    Resort(GetActiveView());
}

// Both proxies get the flag, so the view that is hidden now follows the same setting when it is
// shown later. Switching on needs a fetch, because the rows further down may not have been asked
// for. Switching off only filters the rows already there and does not go to the server.
void CMOXWorkingDirDiffDlg::slotRecursiveToggled(bool on) {
    CVRChangeCursor wait(Qt::WaitCursor);
    for (CMOXTreeView* view : {m_treeviewDifferencesTree, m_treeviewDifferencesFlat})
        if (auto* proxy = qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model()))
            proxy->m_recursive = on;
    if (on) {
        ViewState state;
        SaveState(state);
        if (QTreeView* view = GetActiveView()) m_controller->RefreshDataForView(view, true);
        ExpandRootRepoItemIfTreeViewMode();
        RestoreState(state);
    } else {
        UpdateExpandCollapseButtonEnabling();
    }
    if (auto* proxy = GetActiveProxy()) {
        if (on) {
            Resort(GetActiveView());
            ExpandRootRepoItemIfTreeViewMode();
        } else {
            proxy->InvalidateFilter();
        }
    }
    UpdateDifferencesMappingFlat();
    UpdateDifferencesMappingTree();
}

// Hands the state of the boxes to both proxies, so that a later change of view finds its filter up
// to date. Since the boxes and not the proxies hold the choice, this also has to be called after
// boxes were set in code, as exec does.
void CMOXWorkingDirDiffDlg::slotFilterOptionsChanged() {
    CVRChangeCursor wait(Qt::WaitCursor);
    for (CMOXTreeView* view : {m_treeviewDifferencesTree, m_treeviewDifferencesFlat}) {
        auto* proxy = qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model());
        if (!proxy) continue;
        proxy->SetFilterOptions(Checked(m_checkShowIdentical), Checked(m_checkShowChanged),
                                Checked(m_checkShowChangedTimestamp), Checked(m_checkShowExcluded),
                                Checked(m_checkShowMissingLocal), Checked(m_checkShowMissingServer),
                                Checked(m_checkShowCloaked));
        // Only the active view is sorted now; the other one is sorted by slotViewToggled when it
        // comes up.
        if (view == GetActiveView()) Resort(view);
    }
    UpdateDifferencesMappingFlat();
    UpdateDifferencesMappingTree();
}

// Opening a row changes what can still be expanded or collapsed and also moves the rows below it,
// so the buttons and the scroll bar marks are both worked out again.
void CMOXWorkingDirDiffDlg::slotTreeViewItemExpanded() {
    UpdateExpandCollapseButtonEnabling();
    UpdateDifferencesMappingTree();
}

void CMOXWorkingDirDiffDlg::slotFlatViewItemExpanded() {
    UpdateExpandCollapseButtonEnabling();
    UpdateDifferencesMappingFlat();
}

// Closing a row needs the same work as opening one. It is a slot of its own so that
// slotCollapseAll can disconnect it without touching the one for expanding.
void CMOXWorkingDirDiffDlg::slotTreeViewItemCollapsed() { slotTreeViewItemExpanded(); }

void CMOXWorkingDirDiffDlg::slotFlatViewItemCollapsed() { slotFlatViewItemExpanded(); }

// Sorting moves rows without opening or closing any, so only the marks need an update.
void CMOXWorkingDirDiffDlg::slotSortingChangedTree() { UpdateDifferencesMappingTree(); }

void CMOXWorkingDirDiffDlg::slotSortingChangedFlat() { UpdateDifferencesMappingFlat(); }

void CMOXWorkingDirDiffDlg::slotExpandAll() {
    QTreeView* view = GetActiveView();
    if (!view) return;
    // The per-row handler would run for every row.
    const bool tree = view == m_treeviewDifferencesTree;
    disconnect(view, &QTreeView::expanded, this,
               tree ? &CMOXWorkingDirDiffDlg::slotTreeViewItemExpanded
                    : &CMOXWorkingDirDiffDlg::slotFlatViewItemExpanded);
    view->expandAll();
    UpdateExpandCollapseButtonEnabling();
    tree ? UpdateDifferencesMappingTree() : UpdateDifferencesMappingFlat();
    // Has to name the same signal and slot as the disconnect above; otherwise rows opened later by
    // hand would no longer update the buttons and marks.
    connect(view, &QTreeView::expanded, this,
            tree ? &CMOXWorkingDirDiffDlg::slotTreeViewItemExpanded
                 : &CMOXWorkingDirDiffDlg::slotFlatViewItemExpanded);
}

void CMOXWorkingDirDiffDlg::slotCollapseAll() {
    QTreeView* view = GetActiveView();
    if (!view) return;
    const bool tree = view == m_treeviewDifferencesTree;
    // The handler is cut off while all rows close, and its work is done once below.
    disconnect(view, &QTreeView::collapsed, this,
               tree ? &CMOXWorkingDirDiffDlg::slotTreeViewItemCollapsed
                    : &CMOXWorkingDirDiffDlg::slotFlatViewItemCollapsed);
    view->collapseAll();
    // Reopens the root in the tree, which would otherwise shrink to a single row.
    ExpandRootRepoItemIfTreeViewMode();
    UpdateExpandCollapseButtonEnabling();
    tree ? UpdateDifferencesMappingTree() : UpdateDifferencesMappingFlat();
    connect(view, &QTreeView::collapsed, this,
            tree ? &CMOXWorkingDirDiffDlg::slotTreeViewItemCollapsed
                 : &CMOXWorkingDirDiffDlg::slotFlatViewItemCollapsed);
    // Everything is collapsed now: there is something to expand only below
    // the root's own rows, which a recursive comparison has.
    const bool recursive = m_checkRecursive->isChecked();
    m_buttonExpandAllDiff->setEnabled(recursive);
    m_buttonExpandAllSync->setEnabled(recursive);
    m_buttonCollapseAllDiff->setEnabled(false);
    m_buttonCollapseAllSync->setEnabled(false);
}

// ---------------------------------------------------------------- the report

namespace {

using RowWriter = void (CMOXWorkingDirDiffModelItem::*)(CZQString&) const;

// Writes the given row and then everything below it, depth first. A child repository is left to
// the recursive call, which writes it once, and a file is written directly. Children without a
// record are skipped together with what lies under them. The walk follows the proxy, so a report
// has the filtered rows in their sorted order, including those under collapsed repositories.
void BuildRecursively(CZQString& out, const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                      const QModelIndex& index, RowWriter write) {
    if (!proxy || !index.isValid()) return;
    if (const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index)) (item->*write)(out);
    for (int row = 0; row < proxy->rowCount(index); ++row) {
        const QModelIndex child = proxy->index(row, 0, index);
        const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(child);
        if (!item || !item->GetRecord()) continue;
        if (item->IsRepository())
            BuildRecursively(out, proxy, child, write);
        else
            (item->*write)(out);
    }
}

}  // namespace

// The three formats share the walk and differ only in the row writer they pass to it.
void CMOXWorkingDirDiffDlg::BuildOutputAsTextRecursively(CZQString& out,
                                                         const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                                         const QModelIndex& index) {
    BuildRecursively(out, proxy, index, &CMOXWorkingDirDiffModelItem::AppendOutputAsText);
}

void CMOXWorkingDirDiffDlg::BuildOutputAsCSVRecursively(CZQString& out,
                                                        const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                                        const QModelIndex& index) {
    BuildRecursively(out, proxy, index, &CMOXWorkingDirDiffModelItem::AppendOutputAsCSV);
}

void CMOXWorkingDirDiffDlg::BuildOutputAsHTMLRecursively(CZQString& out,
                                                         const CMOXWorkingDirDiffSortFilterProxyModel* proxy,
                                                         const QModelIndex& index) {
    BuildRecursively(out, proxy, index, &CMOXWorkingDirDiffModelItem::AppendOutputAsHTML);
}

// The loop covers each top-level row: usually the root in the tree, every row in the flat list.
// Without an active proxy the output is left as it was.
void CMOXWorkingDirDiffDlg::GetListAsText(CZQString& out) const {
    const CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!proxy) return;
    out.Empty(10240);
    for (int row = 0; row < proxy->rowCount(); ++row)
        BuildOutputAsTextRecursively(out, proxy, proxy->index(row, 0));
}

void CMOXWorkingDirDiffDlg::GetListAsCSV(CZQString& out) const {
    const CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!proxy) return;
    out.Empty(10240);
    for (int row = 0; row < proxy->rowCount(); ++row)
        BuildOutputAsCSVRecursively(out, proxy, proxy->index(row, 0));
}

void CMOXWorkingDirDiffDlg::GetListAsHTML(CZQString& out) const {
    const CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!proxy) return;
    out.Empty(10240);
    out +=
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=UTF-8\"><title>"
        "Tavrin MOX Differences Report</title></head><body>\n";
    out += "<h1><center>Tavrin MOX Differences Report</center></h1>\n";
    out += "<table border>\n";
    // The table has four columns, so each row that AppendOutputAsHTML writes has to keep to the
    // same four in this order.
    out += "<tr><th>Differences</th><th>Filename</th><th>Repository</th><th>Directory</th></tr>\n";
    for (int row = 0; row < proxy->rowCount(); ++row)
        BuildOutputAsHTMLRecursively(out, proxy, proxy->index(row, 0));
    out += "</table>\n";
    out += "</body></html>\n";
}

bool CMOXWorkingDirDiffDlg::SaveReport(const CZQString& path, int format) {
    // The three writers are matched by position, so the order text, CSV, HTML must be kept. Each
    // of them reads the rows at the moment it is called.
    return VRSaveReportFile(this, path, format,
                            {[this](CZQGrowString& out) { GetListAsText(out); },
                             [this](CZQGrowString& out) { GetListAsCSV(out); },
                             [this](CZQGrowString& out) { GetListAsHTML(out); }});
}

void CMOXWorkingDirDiffDlg::slotSaveAs() {
    CZQString path;
    int format = 0;
    // When OnSaveAs returns false no report is written.
    if (!OnSaveAs(path, kOutputTabDelimited | kOutputHTML | kOutputCommaSeparated, &format)) return;
    SaveReport(path, format);
}

void CMOXWorkingDirDiffDlg::slotPrint() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQString html;
    GetListAsHTML(html);
    doc->PrintStringAsHTML(this, html);
}

// ---------------------------------------------------------------- the context menu

void CMOXWorkingDirDiffDlg::slotContextMenu(const QPoint& point) {
    // One slot serves both views, and the sender tells which one was clicked. Called directly
    // instead of through a signal, it has no sender and does nothing.
    auto* view = qobject_cast<CMOXTreeView*>(sender());
    if (!view) return;
    if (QItemSelectionModel* selection = view->selectionModel()) {
        const QModelIndex index = view->indexAt(point);
        // A right click on an unselected row makes it the only selected one, while a click inside
        // a selection keeps all of it. The change of selection also runs slotUpdateButtonEnabling,
        // so the actions fit the row before the menu opens.
        if (index.isValid() && !selection->isSelected(index)) {
            selection->select(
                index, QItemSelectionModel::Clear | QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // Moves the current row along without changing the selection made just above.
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    // A scroll area reports the click in the coordinates of its viewport, so mapping it from the
    // view would shift the menu by the header's height.
    m_popupMenu->popup(view->viewport()->mapToGlobal(point));
}

// ---------------------------------------------------------------- add

namespace {

// A text up to its last "/" (unchanged without one).
void CutToParent(CZQString& text) {
    // "main/src/gui" becomes "main/src", and a lone "/x" becomes empty because its only slash is
    // at the start.
    const std::string path(text.GetSafeStringPtr(), text.GetLength());
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) text = CZQString(path.substr(0, slash).c_str());
}

// A repository's copy placed at its parent: the add creates it there.
void AddCopy(CMOXFileList& list, const CMOXFileListObj& record) {
    CMOXFileListObj* copy = record.Clone();
    // A repository's record holds its own path, but the add wants the place to create it in.
    // "main/src/gui" is therefore entered under "main/src", and its local folder is cut back by
    // one level in the same way. Files are passed on unchanged.
    if (copy->IsRepository()) {
        CutToParent(copy->m_repositoryPath);
        CZQString folder = MOXLocalFolderOf(*copy);
        CutToParent(folder);
        copy->SetCheckoutWorkDir(folder);
    }
    // The list owns the copy once it has accepted it; a refused copy is still ours and is deleted
    // here.
    if (!list.AddMOXFileListObjToList(copy, true, true)) delete copy;
}

}  // namespace

void CMOXWorkingDirDiffDlg::slotAdd() {
    CMOXClientDoc* doc = GetClientDoc();
    // The action can call this slot without the button, so the button's state is tested again as
    // the sum of the enabling rules.
    if (!doc || !m_buttonAdd->isEnabled() || !GetActiveView() || !m_pBranch || !m_pRepository) return;
    QList<CMOXWorkingDirDiffModelItem*> items;
    GetSelectedFileList(items, nullptr);
    CMOXFileList list;
    for (const CMOXWorkingDirDiffModelItem* item : items) {
        // A file can only be added to a repository the server knows, so the parents missing there
        // go into the list too, up to the first one that exists. With "src" on the server and
        // "src/a/b" only local, selecting a file in b enters b, then a, then the file. Selected
        // siblings name the same parents again, and AddCopy deletes any copy the list refuses.
        for (auto* up = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(item->GetParent());
             up && up->GetRecord() && up->IsRepository() && up->GetStatus() == kWorkingDirDiffMissingServer;
             up = dynamic_cast<const CMOXWorkingDirDiffModelItem*>(up->GetParent()))
            AddCopy(list, *up->GetRecord());
        AddCopy(list, *item->GetRecord());
    }
    if (list.GetCount() == 0) return;
    CMOXAddFilesDlg add(doc, m_pRepository->m_repositoryPath, m_pBranch->m_name,
                        MOXLocalFolderOf(*m_pRepository), this);
    add.SetAddFilesList(list);
    if (add.exec() == QDialog::Accepted) {
        // The server has changed, so the comparison is fetched again rather than patched; rows
        // that still exist keep their state.
        HandleF5Refresh();
    } else if (add.ShouldLogOff()) {
        // Set before reject, so that code reading the flag once exec has returned can tell a lost
        // session from an ordinary close.
        m_bNotLoggedIn = true;
        reject();
    }
}

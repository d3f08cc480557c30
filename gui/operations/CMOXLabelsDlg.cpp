/*
 * Lets the user manage the labels of a mainline or, in select mode, pick one. The label list is
 * fetched by slotRefreshLabelList, handed over through SetLabelList or taken from a file search;
 * the dialog owns it, and slotRefresh turns it into rows. Each row holds a bare pointer into that
 * list, so the rows must be cleared before the list is freed. The constructor builds the widgets
 * but fetches nothing: whoever creates the dialog supplies or requests the list, as SelectLabel
 * does when it runs the dialog as a picker for other code.
 */
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/framework/document/MOXHostedLibrary.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <utility>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXEditLabelDlg.h"
#include "gui/operations/CMOXLabelDiffDlg.h"
#include "gui/operations/CMOXLabelSearchDlg.h"
#include "gui/operations/CMOXSelectLabelFileListDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Labels", text); }

const char kSelectOneText[] = "You must select one label.";
const char kReloadFailedPrefix[] = "Error retrieving labels: ";
const char kAllLabels[] = "All Labels";
const char kSearchForFile[] = "Search For File";
const char kFindResults[] = "Find Results";
const char kGlobalBranchPrefix[] = "Global for mainline";
// Holds because "All Labels" and "Search For File" are added first, as 0 and 1, and the results
// entry is only ever appended behind them. Another fixed entry in the combo box would need a new
// value here.
constexpr int kFindResultsIndex = 2;
// "More pages follow".
constexpr uint8_t kStatusMorePages = 202;

// Naming the hints replaces the set Qt would choose by default, so the title bar gets a system
// menu and a close button and nothing else.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Text, name and description are translated here, so callers pass the plain English literals. The
// icon is copied into the button and may be null, which leaves the button with text only.
QPushButton* Button(QWidget* parent, const char* text, const char* name, const char* description,
                    QPixmap* icon) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    if (icon) button->setIcon(QIcon(*icon));
    return button;
}

// Takes the pointer by reference so that the caller's member becomes null with the deletion; a
// second call then deletes null, which does nothing.
void DeleteRules(CMOXRuleList*& rules) {
    delete rules;
    rules = nullptr;
}

}  // namespace

// BuildForm must come first, as InitializeCtrls uses the widgets it creates. The dialog type
// passed to the base differs between picking and managing.
CMOXLabelsDlg::CMOXLabelsDlg(CMOXClientDoc* doc, QWidget* parent, bool selectMode, const CZQString& mainline,
                             const CZQString& branch, bool findResultsMode, bool noAdd)
    : CMOXDialog(doc, selectMode ? kMOXDialogType_SelectLabel : kMOXDialogType_Labels, parent, kWindowFlags),
      m_selectMode(selectMode), m_findResultsMode(findResultsMode), m_noAdd(noAdd), m_mainline(mainline),
      m_branch(branch) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// The rows go first because they point into the label list. The tree itself is still alive here:
// as a child widget it is deleted later, by the base class destructor.
CMOXLabelsDlg::~CMOXLabelsDlg() {
    ClearRows();
    DeleteLabelList();
    DeleteRules(m_rules);
}

// Creates the widgets and places them, with no signal connected and nothing hidden by mode;
// InitializeCtrls does both afterwards. The grid has three rows: the filters across both columns,
// then the list beside the command buttons, then the Select and Close frame across both columns.
void CMOXLabelsDlg::BuildForm() {
    setObjectName(QStringLiteral("Labels"));
    setAccessibleName(Tr("Labels dialog"));
    setAccessibleDescription(Tr("Use this dialog to add edit labels"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);

    auto* top = new QHBoxLayout();
    m_comboFilter = new QComboBox(this);
    m_comboFilter->setAccessibleName(Tr("filter labels by combo box"));
    m_comboFilter->setAccessibleDescription(Tr("Select filters labels by"));
    m_labelFilterBy = new QLabel(Tr("&Filter labels by:"), this);
    // The buddy makes the mnemonic in the label's text (Alt+F) move the focus to the combo box,
    // which has no text of its own to carry one.
    m_labelFilterBy->setBuddy(m_comboFilter);
    m_checkShowHidden = new QCheckBox(Tr("&Show hidden labels"), this);
    m_checkShowHidden->setAccessibleName(Tr("Show hidden labels check box"));
    m_checkShowHidden->setAccessibleDescription(Tr("Show hidden labels"));
    // Set after the text on purpose: giving a button a text also sets its shortcut from the
    // ampersand, or clears it. Code that changes this text later has to set the shortcut again;
    // the same goes for the other buttons with an explicit shortcut.
    m_checkShowHidden->setShortcut(QKeySequence(Tr("Alt+S")));
    m_checkShowOnlyMine = new QCheckBox(Tr("&Only show my labels"), this);
    m_checkShowOnlyMine->setAccessibleName(Tr("Only show my labels check box"));
    m_checkShowOnlyMine->setAccessibleDescription(Tr("Only show my labels"));
    m_checkShowOnlyMine->setShortcut(QKeySequence(Tr("Alt+O")));
    m_editFind = new CVRQSearchLineEdit(this, Tr("Search"));
    m_editFind->setAccessibleName(Tr("search labels"));
    m_editFind->setAccessibleDescription(Tr("search labels"));
    top->addWidget(m_labelFilterBy);
    top->addWidget(m_comboFilter);
    top->addStretch(1);
    top->addWidget(m_checkShowHidden);
    top->addWidget(m_checkShowOnlyMine);
    top->addWidget(m_editFind);
    grid->addLayout(top, 0, 0, 1, 2);

    auto* left = new QVBoxLayout();
    m_treewidgetLabels = new CMOXTreeWidget(this, true);
    m_treewidgetLabels->setAccessibleName(Tr("labels list"));
    m_treewidgetLabels->setAccessibleDescription(Tr("labels"));
    m_labelOldLabelMsg = new QLabel(Tr("There are legacy labels that have not been upgraded."), this);
    left->addWidget(m_treewidgetLabels);
    left->addWidget(m_labelOldLabelMsg);
    // This line under the list is filled by slotRefreshLabelList, so the reason for a failed
    // reload stays readable after a message box is closed.
    m_labelFailure = MOXMakeFailureLine(this);
    left->addWidget(m_labelFailure);
    grid->addLayout(left, 1, 0);

    auto* right = new QVBoxLayout();
    m_buttonAdd = Button(this, "&Add...", "add label push button", "add label", g_ppixmapAdd);
    m_buttonView = Button(this, "&View...", "view label push button", "view label", g_ppixmapView);
    m_buttonEdit = Button(this, "&Edit...", "edit label push button", "edit label", g_ppixmapEdit);
    m_buttonDelete = Button(this, "&Delete", "delete label push button", "delete label", g_ppixmapDelete);
    m_buttonDuplicate =
        Button(this, "D&uplicate...", "duplicate label push button", "duplicate label", g_ppixmapDuplicate);
    m_buttonDifferences =
        Button(this, "D&ifferences", "label differences push button", "label differences", g_ppixmapDifferences);
    m_buttonAttach =
        Button(this, "A&ttach to %INTG_L%...", "attach to Pelcor ALM push button", "attach to Pelcor ALM", nullptr);
    m_buttonAddToCodeReview = Button(this, "Add to Code &Review...", "add to code review push button",
                                     "add to code review", g_ppixmapAddToCodeReview);
    m_buttonAddToCodeReview->setShortcut(QKeySequence(Tr("Alt+R")));
    m_buttonToggleHidden = Button(this, "Toggle &Hidden", "toggle hidden push button", "toggle hidden", nullptr);
    m_buttonClose = Button(this, "&Close", "close push button", "Close labels dialog", nullptr);
    for (QPushButton* button : {m_buttonAdd, m_buttonView, m_buttonEdit, m_buttonDelete, m_buttonDuplicate,
                                m_buttonDifferences, m_buttonAttach, m_buttonAddToCodeReview})
        right->addWidget(button);
    right->addStretch(1);
    right->addWidget(m_buttonToggleHidden);
    right->addWidget(m_buttonClose);
    grid->addLayout(right, 1, 1);

    // Select and its Close share one frame, so that hiding the frame removes both buttons together
    // with their row.
    m_frameSelectCancel = new QFrame(this);
    m_frameSelectCancel->setFrameShape(QFrame::NoFrame);
    auto* bottom = new QHBoxLayout(m_frameSelectCancel);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_buttonSelect = Button(m_frameSelectCancel, "Select", "select push button", "Select labels", nullptr);
    // This button is labelled "Close", just like m_buttonClose. InitializeCtrls hides one of the
    // two in each mode, so the user sees a single Close.
    m_buttonCancel = Button(m_frameSelectCancel, "Close", "cancel push button", "cancel changes to labels", nullptr);
    bottom->addStretch(1);
    bottom->addWidget(m_buttonSelect);
    bottom->addWidget(m_buttonCancel);
    grid->addWidget(m_frameSelectCancel, 2, 0, 1, 2);

    const std::pair<QWidget*, const char*> names[] = {
        {m_labelFilterBy, "m_labelFilterBy"},       {m_comboFilter, "m_comboFilter"},
        {m_checkShowHidden, "m_checkShowHidden"},   {m_checkShowOnlyMine, "m_checkShowOnlyMine"},
        {m_editFind, "m_editFind"},                 {m_treewidgetLabels, "m_treewidgetLabels"},
        {m_labelOldLabelMsg, "m_labelOldLabelMsg"}, {m_buttonAdd, "m_buttonAdd"},
        {m_buttonView, "m_buttonView"},             {m_buttonEdit, "m_buttonEdit"},
        {m_buttonDelete, "m_buttonDelete"},         {m_buttonDuplicate, "m_buttonDuplicate"},
        {m_buttonDifferences, "m_buttonDifferences"}, {m_buttonAttach, "m_buttonAttach"},
        {m_buttonAddToCodeReview, "m_buttonAddToCodeReview"}, {m_buttonToggleHidden, "m_buttonToggleHidden"},
        {m_buttonClose, "m_buttonClose"},           {m_frameSelectCancel, "m_frameSelectCancel"},
        {m_buttonSelect, "m_buttonSelect"},         {m_buttonCancel, "m_buttonCancel"},
    };
    for (const auto& name : names) name.first->setObjectName(QString::fromLatin1(name.second));

    // Qt's default tab order follows the creation of the widgets, which would begin at the filter
    // combo box. Starting the chain at the tree puts the list first.
    setTabOrder(m_treewidgetLabels, m_comboFilter);
    QWidget* order[] = {m_comboFilter,       m_checkShowHidden,    m_checkShowOnlyMine, m_editFind,
                        m_buttonAdd,         m_buttonView,         m_buttonEdit,        m_buttonDelete,
                        m_buttonDuplicate,   m_buttonDifferences,  m_buttonAttach,      m_buttonAddToCodeReview,
                        m_buttonToggleHidden, m_buttonClose,       m_buttonSelect,      m_buttonCancel};
    // Each call links one pair, so the array has to be read as a chain: a new button belongs at
    // the place where Tab should reach it, and one left out keeps only its default place.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) setTabOrder(order[i - 1], order[i]);
}

// Takes a command away from both places that offer it, the button column and the context menu. The
// menu must already exist, which is why InitializeCtrls creates it before it looks at the mode. A
// null entry means there is only a button to hide.
void CMOXLabelsDlg::HideCommand(QPushButton* button, QAction* entry) {
    button->hide();
    if (entry) m_contextMenu->removeAction(entry);
}

// Keeps a button and its menu entry in the same state. slotViewLabel and slotEditLabel ask the
// button whether they may run, so enabling a menu entry alone would give an entry that does
// nothing or, for Edit, only views.
void CMOXLabelsDlg::EnableCommand(QPushButton* button, QAction* entry, bool enabled) {
    button->setEnabled(enabled);
    if (entry) entry->setEnabled(enabled);
}

// The order matters here: actions, then the menu made from them, then the hiding of commands by
// mode, then the combo box entries, and the signals last. Connected earlier, the filter would
// start a fetch while the dialog is still being set up.
void CMOXLabelsDlg::InitializeCtrls() {
    // Without a saved layout, the columns show their values (to a bound) once
    // the labels came (the dialog widened to show them), and share the
    // list's spare width.
    VRQt_WidenQTreeViewColumnsWhenFilled(m_treewidgetLabels, kVRQtWidestDefaultColumn, 0, true);
    m_labelOldLabelMsg->hide();
    m_actions.reset(new CMOXActions(this));
    m_actions->InitializeActionGroup(CMOXActions::Labels, {
        MOX_HANDLER(actionLabelsAdd, slotAddLabel),
        MOX_HANDLER(actionLabelsView, slotViewLabel),
        MOX_HANDLER(actionLabelsEdit, slotEditLabel),
        MOX_HANDLER(actionLabelsDelete, slotDeleteLabel),
        MOX_HANDLER(actionLabelsDuplicate, slotDuplicateLabel),
        MOX_HANDLER(actionLabelsDiff, slotDiffLabels),
        MOX_HANDLER(actionLabelsAttach, slotAttachLabel),
        MOX_HANDLER(actionLabelsAddToCodeReview, slotAddToCodeReview),
        MOX_HANDLER(actionLabelsToggleHidden, slotToggleHiddenLabel),
    });
    m_contextMenu = new CMOXPopupMenu(this, GetClientDoc());
    m_contextMenu->CreateMenu(CMOXPopupMenu::MenuLabels, m_actions.get());
    // Qt emits customContextMenuRequested only under this policy; with the default one the
    // connection below would never fire.
    m_treewidgetLabels->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treewidgetLabels, &QWidget::customContextMenuRequested, this, &CMOXLabelsDlg::slotContextMenuView);
    const CMOXActions& a = *m_actions;
    if (m_selectMode) {
        setWindowTitle(Tr("Select Label"));
        // With single selection the picker cannot hold two rows, so its Select button depends
        // simply on whether a row is chosen. Managing needs extended selection for deleting
        // several labels and for comparing two.
        m_treewidgetLabels->setSelectionMode(QAbstractItemView::SingleSelection);
        HideCommand(m_buttonEdit, a.actionLabelsEdit);
        HideCommand(m_buttonDelete, a.actionLabelsDelete);
        HideCommand(m_buttonDuplicate, a.actionLabelsDuplicate);
        HideCommand(m_buttonDifferences, a.actionLabelsDiff);
        HideCommand(m_buttonAttach, a.actionLabelsAttach);
        HideCommand(m_buttonAddToCodeReview, a.actionLabelsAddToCodeReview);
        HideCommand(m_buttonToggleHidden, a.actionLabelsToggleHidden);
        if (m_noAdd) HideCommand(m_buttonAdd, a.actionLabelsAdd);
        if (m_findResultsMode) {
            m_comboFilter->setEnabled(false);
            // One closing button is left in each case: the side one when search results are shown
            // and when managing, the one in the bottom frame when picking from the full list.
            m_frameSelectCancel->hide();
        } else {
            m_buttonClose->hide();
        }
    } else {
        setWindowTitle(Tr("Labels"));
        m_treewidgetLabels->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_frameSelectCancel->hide();
        // Replaces the field code in the text of the button and of its menu entry. The select mode
        // has no need of it, having hidden both.
        QtReplaceIntegrationFieldCode(m_buttonAttach, GetClientDoc());
        if (a.actionLabelsAttach) QtReplaceIntegrationFieldCode(a.actionLabelsAttach, GetClientDoc());
    }
    if (g_ppixmapManageLabels) setWindowIcon(QIcon(*g_ppixmapManageLabels));
    m_treewidgetLabels->setRootIsDecorated(false);
    m_treewidgetLabels->setUniformRowHeights(true);
    m_treewidgetLabels->setSortingEnabled(true);
    m_treewidgetLabels->setHeaderLabels(
        {Tr("Name"), Tr("Description"), Tr("Branch"), Tr("Owner"), Tr("Creation Date"), Tr("Hidden")});
    // Sets the starting order, by name with no second column. The later sort in slotRefresh passes
    // -1 for both columns and so does not impose this order again on a user who has clicked
    // another header.
    m_treewidgetLabels->Sort(kColumnName, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_comboFilter->addItem(Tr(kAllLabels));
    m_comboFilter->addItem(Tr(kSearchForFile));
    if (m_findResultsMode) {
        // The entry has to exist before the index is set: QComboBox treats an index beyond its
        // items as no choice, and the box would show nothing.
        if (m_comboFilter->findText(Tr(kFindResults), Qt::MatchExactly) < 0) m_comboFilter->addItem(Tr(kFindResults));
        m_comboFilter->setCurrentIndex(kFindResultsIndex);
    } else {
        m_comboFilter->setCurrentIndex(0);
    }
    SwapQtOkCancelButtonsOnMac(m_buttonSelect, m_buttonCancel);
    for (QPushButton* button : {m_buttonAdd, m_buttonView, m_buttonEdit, m_buttonDelete, m_buttonDuplicate,
                                m_buttonDifferences, m_buttonAttach, m_buttonAddToCodeReview, m_buttonToggleHidden,
                                m_buttonClose, m_buttonSelect, m_buttonCancel})
        SetQtMacSizeFix(button);
    // Done before the search signal is connected, so that putting the field into its resting state
    // cannot start a filter run.
    m_editFind->slotResetSearchText();

    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXLabelsDlg::slotSearchTextEntered,
            Qt::DirectConnection);
    connect(m_buttonSelect, &QPushButton::clicked, this, &CMOXLabelsDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    const struct {
        QPushButton* button;
        void (CMOXLabelsDlg::*slot)();
    } commands[] = {
        {m_buttonAdd, &CMOXLabelsDlg::slotAddLabel},
        {m_buttonView, &CMOXLabelsDlg::slotViewLabel},
        {m_buttonEdit, &CMOXLabelsDlg::slotEditLabel},
        {m_buttonDelete, &CMOXLabelsDlg::slotDeleteLabel},
        {m_buttonDuplicate, &CMOXLabelsDlg::slotDuplicateLabel},
        {m_buttonAttach, &CMOXLabelsDlg::slotAttachLabel},
        {m_buttonAddToCodeReview, &CMOXLabelsDlg::slotAddToCodeReview},
        {m_buttonToggleHidden, &CMOXLabelsDlg::slotToggleHiddenLabel},
        {m_buttonDifferences, &CMOXLabelsDlg::slotDiffLabels},
    };
    // These slots take no arguments, and Qt then drops the checked flag that clicked carries. A
    // slot with a parameter would not fit the table's type.
    for (const auto& command : commands) connect(command.button, &QPushButton::clicked, this, command.slot);
    // Connected to clicked and not to toggled: setChecked from code, as in the reading of a saved
    // layout, then causes no refresh of its own, and DeclareLayoutParts can refresh once after
    // both boxes are set.
    connect(m_checkShowHidden, &QCheckBox::clicked, this, &CMOXLabelsDlg::slotShowHiddenToggled);
    connect(m_checkShowOnlyMine, &QCheckBox::clicked, this, &CMOXLabelsDlg::slotOnlyShowMineToggled);
    // Connected only now because adding the first item to an empty combo box already changes its
    // index from -1 to 0. That change would be taken as a choice of "All Labels" and fetch the
    // list.
    connect(m_comboFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXLabelsDlg::slotFilterChanged);
    connect(m_treewidgetLabels, &QTreeWidget::itemSelectionChanged, this, &CMOXLabelsDlg::slotUpdateButtonEnables);
    // The lambda drops the item and column of the signal. Where editing is not possible,
    // slotEditLabel turns the double click into a view.
    connect(m_treewidgetLabels, &QTreeWidget::itemDoubleClicked, this, [this] { slotEditLabel(); });
    // No selection signal has come yet, so the states for an empty selection are set by hand.
    slotUpdateButtonEnables();
}

void CMOXLabelsDlg::ClearRows() { m_treewidgetLabels->clear(); }

// Deletes the labels and then the list that held them. Callers clear the rows first, since LabelOf
// would otherwise return pointers to deleted labels. Does no harm when there is no list.
void CMOXLabelsDlg::DeleteLabelList() {
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    m_labels = nullptr;
}

// Takes ownership of the list, which the caller must not free afterwards. Passing the list already
// held is allowed: it is not deleted, and its rows are built anew. Null empties the dialog.
void CMOXLabelsDlg::SetLabelList(CMOXEnhancedLabelList* labels) {
    ClearRows();
    if (labels != m_labels) DeleteLabelList();
    m_labels = labels;
    slotRefresh();
}

// Takes ownership in the same way, but shows nothing by itself: the rules are used at the next
// slotRefreshLabelList in find results mode and as the preset of the next search.
void CMOXLabelsDlg::SetRuleList(CMOXRuleList* rules) {
    if (rules != m_rules) DeleteRules(m_rules);
    m_rules = rules;
}

void CMOXLabelsDlg::ShowLegacyLabelWarning(bool show) {
    if (!show) {
        m_labelOldLabelMsg->hide();
        return;
    }
    QPalette palette = m_labelOldLabelMsg->palette();
    // WindowText is the role a QLabel draws its text with, so only the letters turn red, in the
    // active, inactive and disabled states alike.
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::red, Qt::SolidPattern));
    m_labelOldLabelMsg->setPalette(palette);
    m_labelOldLabelMsg->show();
}

// What the caller's list held is deleted before the copy, so pointers into it become invalid. When
// false is returned, the list has not been touched.
bool CMOXLabelsDlg::copyLabelListContentsInto(CMOXEnhancedLabelList* list) {
    if (!list || !m_labels) return false;
    list->EmptyListAndDeleteContents();
    list->CopyFrom(*m_labels);
    return true;
}

// Finds the label by the ID that accept recorded, in the list as it is now. A label that a reload
// has dropped therefore gives false, and the caller's object keeps its content.
bool CMOXLabelsDlg::copySelectedLabelInto(CMOXEnhancedLabel& label) {
    const CMOXEnhancedLabel* found = m_labels ? m_labels->FindMOXLabel(m_selectedID) : nullptr;
    if (!found) return false;
    label.CopyFrom(*found);
    return true;
}

int CMOXLabelsDlg::GetNumberSelected() const {
    return m_treewidgetLabels ? m_treewidgetLabels->GetSelectedItemsCount() : 0;
}

CZQString CMOXLabelsDlg::GetF1HelpAlias() {
    return m_findResultsMode ? CZQString("ViewLabel") : CMOXDialog::GetF1HelpAlias();
}

// Reads back the pointer AddRow stored. It went in as a void pointer made from a
// CMOXEnhancedLabel, so it must come out as exactly that type. The row does not own the label, and
// the result is good only until the list is replaced. A null row gives null, so an empty selection
// can be passed straight in.
CMOXEnhancedLabel* CMOXLabelsDlg::LabelOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXEnhancedLabel*>(row->data(kColumnName, Qt::UserRole).value<void*>()) : nullptr;
}

// Without a document or its cache the answer is no, which leaves the commands that depend on a
// permission disabled.
bool CMOXLabelsDlg::UserCanDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache && cache->CanUserDo(command);
}

// Derives the command states from the number of selected rows, the user's permissions, the mode
// and the active integrations. With two rows selected by a user who may manage and delete labels,
// Delete, Differences and Toggle Hidden are enabled, while View, Edit, Duplicate, Attach, Add to
// Code Review and Select are not. Add does not depend on the selection; it is off while search
// results are shown.
void CMOXLabelsDlg::slotUpdateButtonEnables() {
    const int n = GetNumberSelected();
    const bool manage = UserCanDo(kManageLabelsCommand);
    CMOXClientDoc* doc = GetClientDoc();
    const bool tracker = doc && (doc->IsVUDurIntegrationEnabled() || doc->IsExternalIssuePluginActive());
    const CMOXActions& a = *m_actions;
    EnableCommand(m_buttonAdd, a.actionLabelsAdd, !m_findResultsMode && manage);
    EnableCommand(m_buttonView, a.actionLabelsView, n == 1);
    EnableCommand(m_buttonEdit, a.actionLabelsEdit, n == 1 && (manage || UserCanDo(kLabelFilesCommand)));
    EnableCommand(m_buttonDelete, a.actionLabelsDelete, n >= 1 && UserCanDo(kDeleteLabelsCommand));
    EnableCommand(m_buttonDifferences, a.actionLabelsDiff, n == 2);
    EnableCommand(m_buttonDuplicate, a.actionLabelsDuplicate, n == 1 && manage);
    EnableCommand(m_buttonAttach, a.actionLabelsAttach, n == 1 && tracker);
    EnableCommand(m_buttonAddToCodeReview, a.actionLabelsAddToCodeReview, n == 1);
    EnableCommand(m_buttonToggleHidden, a.actionLabelsToggleHidden, n >= 1 && manage);
    m_buttonSelect->setEnabled(n == 1);
}

void CMOXLabelsDlg::AddRow(CMOXEnhancedLabel* label, uint32_t idToSelect) {
    // Giving the tree as parent inserts the row at once, so the texts below are set on a row that
    // is already in the view. This is why slotRefresh turns sorting off around the calls.
    auto* row = new CMOXTreeWidgetItem(m_treewidgetLabels);
    row->setData(kColumnName, Qt::UserRole, QVariant::fromValue(static_cast<void*>(label)));
    row->setText(kColumnName, ToShownQString(label->m_name));
    row->setText(kColumnDescription, ToShownQText(label->m_description, false));
    row->setText(kColumnBranch, ToShownQString(label->m_branch));
    row->setText(kColumnOwner, ToShownQString(label->m_owner));
    row->setDateTime(kColumnCreated, label->m_created, true, CZQString());
    row->setText(kColumnHidden, label->m_hidden ? Tr("yes") : Tr("no"));
    // The test against kNoLabel keeps a refresh without a wish from selecting a label that has no
    // ID of its own. Selecting the row also brings the command states up to date through the
    // selection signal.
    if (idToSelect != kNoLabel && idToSelect == label->GetDBRecordID()) row->setSelected(true);
}

// Rebuilds the rows from the list in memory, without a request. The old selection is lost with the
// old rows; only the label with idToSelect is selected again, and only if the check boxes let it
// through. With no list or no document the view is left empty.
void CMOXLabelsDlg::slotRefresh(uint32_t idToSelect) {
    ClearRows();
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_labels || !doc) return;
    CMOXComms* comms = doc->Comms();
    const CZQString user = comms ? comms->GetUserName() : CZQString();
    // With sorting on, the tree could reorder itself with each text that is set, which is slow and
    // moves rows while they are being filled.
    m_treewidgetLabels->setSortingEnabled(false);
    // The list counts from 1, so the last label is at GetCount() itself. With labels 1 to 3,
    // number 2 hidden and hidden labels not shown, rows are made for 1 and 3.
    for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
        CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
        if (!label) continue;
        if (!m_showHidden && label->m_hidden) continue;
        if (m_onlyMine && label->m_owner.Compare(user, true) != 0) continue;
        AddRow(label, idToSelect);
    }
    m_treewidgetLabels->setSortingEnabled(true);
    m_treewidgetLabels->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Scrolling waits for the sort, because only then does the selected row have its final place.
    m_treewidgetLabels->ScrollToSelectedAfterSort();
    // New rows know nothing of the search, so it is applied again. The field's text counts only if
    // the user typed it; otherwise an empty text is passed.
    slotSearchTextEntered(m_editFind->HasUserText() ? m_editFind->text() : QString());
}

// Fetches the list again and shows it with idToSelect selected. In find results mode with rules at
// hand the search is repeated, so a command run on search results does not throw the user back to
// all labels. The branch limits the request only in select mode; when managing, the labels of the
// whole mainline are asked for.
void CMOXLabelsDlg::slotRefreshLabelList(uint32_t idToSelect) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CMOXEnhancedLabelList* labels = nullptr;
    uint8_t status;
    if (m_findResultsMode && m_rules) {
        status = comms->SearchForEnhancedLabelList(labels, m_rules, m_mainline);
    } else {
        bool pending = false;
        status = comms->GetEnhancedLabelList(labels, pending, m_mainline, m_selectMode ? m_branch : CZQString(),
                                             CZQString());
    }
    // The dialog's line says why the list could not be read, in an outage
    // already told (no box then) too, until a fetch succeeds.
    MOXTellFailureInLine(m_labelFailure, CZQString(kReloadFailedPrefix), comms->ResultOf(status));
    if (status == kCmdStatusOK) {
        // The old rows and labels go only after the new list has arrived. Pointers from LabelOf
        // that were taken before this call are dead afterwards.
        ClearRows();
        DeleteLabelList();
        m_labels = labels;
        slotRefresh(idToSelect);
    } else {
        // The rows shown before stay: an empty list would look like no labels.
        if (labels) {
            // A failed request may still have handed back a list, which nobody else would free.
            labels->EmptyListAndDeleteContents();
            delete labels;
        }
        ShowError(*comms, status, CZQString(kReloadFailedPrefix));
    }
    // Set after a failed fetch too: the flag says that a reload was tried, not that a label
    // differs. SelectLabel relies on it to decide whether to return a list. Without comms the
    // method has returned before this line.
    m_labelsChanged = true;
}

// The flag is a copy of the box's state that slotRefresh reads. Hidden labels are already in the
// list, so no request is needed to show them.
void CMOXLabelsDlg::slotShowHiddenToggled() {
    m_showHidden = m_checkShowHidden->isChecked();
    slotRefresh();
}

void CMOXLabelsDlg::slotOnlyShowMineToggled() {
    m_onlyMine = m_checkShowOnlyMine->isChecked();
    slotRefresh();
}

// Runs when the user enters text and at the end of a refresh. All six columns are handed to the
// filter, so the owner or the yes and no of the last column take part, not just the name.
void CMOXLabelsDlg::slotSearchTextEntered(const QString& text) {
    m_treewidgetLabels->FilterTopLevelItemsByTextWithColumns(
        text, {kColumnName, kColumnDescription, kColumnBranch, kColumnOwner, kColumnCreated, kColumnHidden});
}

// Goes by the entry's text, not its index. The results entry matches neither branch and so does
// nothing, which lets other code select it without causing a fetch.
void CMOXLabelsDlg::slotFilterChanged() {
    const QString current = m_comboFilter->currentText();
    if (current == Tr(kAllLabels)) {
        // Cleared before the reload below, which would otherwise repeat the search. The rules are
        // kept, so the next search starts from them.
        m_findResultsMode = false;
        m_comboFilter->setToolTip(QString());
        const int found = m_comboFilter->findText(Tr(kFindResults), Qt::MatchExactly);
        // The current entry is the first one and the removed entry stands behind it, so the index
        // does not change and this slot is not entered again.
        if (found >= 0) m_comboFilter->removeItem(found);
        slotRefreshLabelList();
        slotUpdateButtonEnables();
    } else if (current == Tr(kSearchForFile)) {
        SearchForFile();
    }
}

void CMOXLabelsDlg::SearchForFile() {
    CMOXLabelSearchDlg search(GetClientDoc(), this, m_mainline);
    if (m_rules) search.SetSelectedRuleList(m_rules);
    if (search.exec() != QDialog::Accepted) {
        // Puts the combo box back to what the list shows. Signals are not blocked here: going back
        // to index 0 counts as choosing "All Labels" and fetches the list again, while going back
        // to the results entry leaves the list alone.
        m_comboFilter->setCurrentIndex(m_findResultsMode ? kFindResultsIndex : 0);
        return;
    }
    ClearRows();
    DeleteLabelList();
    DeleteRules(m_rules);
    // Both results belong to this dialog from now on; DeleteLabelList and DeleteRules free them.
    // The rules are kept so that a later reload can repeat the search.
    m_labels = search.TakeResultList();
    m_rules = search.GetSelectedRuleList();
    CZQString summary;
    search.GetSummaryText(summary);
    m_comboFilter->setToolTip(ToShownQText(summary, false));
    m_findResultsMode = true;
    {
        // Index 2 is the results, not a new choice.
        const QSignalBlocker quiet(m_comboFilter);
        if (m_comboFilter->findText(Tr(kFindResults), Qt::MatchExactly) < 0) m_comboFilter->addItem(Tr(kFindResults));
        m_comboFilter->setCurrentIndex(kFindResultsIndex);
    }
    // The search has already delivered the labels, so building the rows is enough. The command
    // states are set afterwards because Add depends on the mode, which has just changed.
    slotRefresh();
    slotUpdateButtonEnables();
}

// Two or more rows bring a warning and leave the dialog open. With no row the dialog still closes
// as accepted, and the name and ID stay as they were, so a caller cannot take acceptance alone as
// proof of a choice.
void CMOXLabelsDlg::accept() {
    const QList<QTreeWidgetItem*> selected = m_treewidgetLabels->selectedItems();
    if (selected.size() >= 2) {
        VRMessageBox(CZQString(kSelectOneText), this, QMessageBox::Warning);
        return;
    }
    if (const CMOXEnhancedLabel* label = selected.isEmpty() ? nullptr : LabelOf(selected.first())) {
        // Name and ID are kept as copies, because the label itself is freed with the list.
        m_selectedName = label->m_name;
        m_selectedID = label->GetDBRecordID();
    }
    CMOXDialog::accept();
}

// A picker keeps the new label on its caller's branch; the manage form lets
// the user choose the branch.
void CMOXLabelsDlg::slotAddLabel() {
    CMOXCreateLabelDlg create(GetClientDoc(), this, m_mainline, m_branch, m_selectMode, kNoLabel, kNoLabel);
    if (create.exec() != QDialog::Accepted) return;
    // The label just created is selected after the reload, provided the hidden and owner filters
    // show it.
    slotRefreshLabelList(create.GetNewLabelID());
}

void CMOXLabelsDlg::slotViewLabel() {
    // The button stands for the rule that exactly one row is selected. The check is needed because
    // slotEditLabel also leads here, for example from a double click.
    if (!m_buttonView->isEnabled()) return;
    CMOXEnhancedLabel* label = LabelOf(m_treewidgetLabels->GetFirstSelectedItem());
    if (!label) return;
    CMOXEditLabelDlg view(GetClientDoc(), this, false, label);
    view.exec();
}

// Without Edit (disabled or hidden, as in select mode) the label is only
// viewed; after an edit the list is reloaded whatever the result.
void CMOXLabelsDlg::slotEditLabel() {
    if (!m_buttonEdit->isEnabled() || m_buttonEdit->isHidden()) {
        slotViewLabel();
        return;
    }
    CMOXEnhancedLabel* label = LabelOf(m_treewidgetLabels->GetFirstSelectedItem());
    if (!label) return;
    {
        CMOXEditLabelDlg edit(GetClientDoc(), this, true, label);
        edit.exec();
    }
    slotRefreshLabelList();
}

// The create label dialog preset from the source label; once the copy
// exists, every file version of the source (fetched page by page) is
// labelled with it in one request.
void CMOXLabelsDlg::slotDuplicateLabel() {
    if (GetNumberSelected() != 1) {
        VRMessageBox(CZQString(kSelectOneText), this, QMessageBox::Warning);
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXEnhancedLabel* source = LabelOf(m_treewidgetLabels->GetFirstSelectedItem());
    if (!doc || !doc->Comms() || !source) return;
    // ID and name are taken as copies here, so that the work after the dialog no longer depends on
    // the source label's pointer.
    const uint32_t sourceID = source->GetDBRecordID();
    const CZQString sourceName = source->m_name;
    // A label for the whole mainline is marked by its branch ID, not by its branch text. The
    // create dialog then receives the mainline's name in place of a branch and is held to mainline
    // scope; any other source presets its own branch.
    const bool mainlineWide = source->m_branchID == CMOXEnhancedLabel::kGlobalBranchID;
    CMOXCreateLabelDlg create(doc, this, m_mainline, mainlineWide ? m_mainline : source->m_branch, true, kNoLabel,
                              kNoLabel);
    create.SetLabelHidden(source->m_hidden);
    create.SetDescription(source->m_description);
    if (mainlineWide) {
        create.SetMainlineScope(true);
        create.SetOnlyMainlineScopeAllowed();
    } else {
        create.SetBranchScope(source->m_branchID, source->m_branch);
    }
    if (create.exec() != QDialog::Accepted) return;
    const uint32_t copyID = create.GetNewLabelID();
    // Accepted but without an ID, the copy cannot be given files, so only the warning is shown.
    // The list is still reloaded, and with kNoLabel no row is selected.
    if (copyID == kNoLabel)
        VRMessageBox(CZQString("Error duplicating label: Unable to add files to new label"), this,
                     QMessageBox::Warning);
    else
        CopyLabelFiles(*doc->Comms(), sourceID, sourceName, copyID);
    slotRefreshLabelList(copyID);
}

// Works in two steps: collect the files of the source, then label them with the copy. An error in
// the first step ends it before any file is labelled, and the new label remains, without files.
void CMOXLabelsDlg::CopyLabelFiles(CMOXComms& comms, uint32_t sourceID, const CZQString& sourceName,
                                   uint32_t copyID) {
    const CZQString prefix("Error duplicating label: ");
    CMOXEnhancedLabelFileList* fetched = nullptr;
    uint32_t position = 0;
    uint32_t total = 0;
    uint8_t status;
    // The same list, position and total go into each request, so they are declared outside the
    // loop. Any status other than kStatusMorePages ends it: replies of 202, 202 and OK mean three
    // requests.
    do {
        status = comms.GetLabelFileList(fetched, sourceID, m_mainline, position, total);
    } while (status == kStatusMorePages);
    // Wrapped before the status is looked at, so that a list left by a failed fetch is freed on
    // the early return as well. The deleter is not called for a null pointer, so it needs no
    // check.
    std::unique_ptr<CMOXEnhancedLabelFileList, void (*)(CMOXEnhancedLabelFileList*)> files(
        fetched, [](CMOXEnhancedLabelFileList* list) {
            list->EmptyListAndDeleteContents();
            delete list;
        });
    if (status != kCmdStatusOK) {
        ShowError(comms, status, prefix);
        return;
    }
    // The two vectors run in parallel: entry n of each belongs to the same file. File 12 at
    // version 3 and file 15 at version 1 give 12, 15 and 3, 1. A skipped null file must be missing
    // from both, hence the check before either push.
    std::vector<int32_t> ids;
    std::vector<int32_t> versions;
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXEnhancedLabelFile* file = files->FetchMOXLabelFileAt(i);
        if (!file) continue;
        ids.push_back(static_cast<int32_t>(file->m_branchFileID));
        versions.push_back(file->m_version);
    }
    // A source without files leaves nothing to copy.
    if (ids.empty()) return;
    CZQString comment("Duplicating Label: ");
    comment += sourceName;
    ShowError(comms, comms.LabelFile(ids, copyID, m_branch, comment, true, m_mainline, versions), prefix);
}

// Called with the status of successful requests as well as failed ones; telling them apart is left
// to MOXShowFailure. A change there affects the copying, deleting and updating of labels alike.
void CMOXLabelsDlg::ShowError(CMOXComms& comms, uint8_t status, const CZQString& prefix) {
    MOXShowFailure(this, prefix, comms.ResultOf(status));
}

// The two selected labels, in the order they were selected, compared in the
// label differences dialog.
void CMOXLabelsDlg::slotDiffLabels() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    // The tree widget's own list keeps the order of selection.
    const QList<QTreeWidgetItem*> selected = m_treewidgetLabels->QTreeWidget::selectedItems();
    if (selected.size() != 2) {
        VRMessageBox(CZQString("You must select two labels to view the differences."), this, QMessageBox::Warning);
        return;
    }
    const CMOXEnhancedLabel* first = LabelOf(selected.at(0));
    const CMOXEnhancedLabel* second = LabelOf(selected.at(1));
    // The comparison is made by record ID, so a label without one ends the command silently.
    if (!first || !second || first->GetDBRecordID() == kNoLabel || second->GetDBRecordID() == kNoLabel) return;
    CMOXLabelDiffDlg dialog(GetClientDoc(), this, first->GetDBRecordID(), first->m_name, second->GetDBRecordID(),
                            second->m_name, m_mainline);
    dialog.exec();
}

void CMOXLabelsDlg::slotAttachLabel() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const QList<QTreeWidgetItem*> selected = m_treewidgetLabels->selectedItems();
    const CMOXEnhancedLabel* label = selected.size() == 1 ? LabelOf(selected.first()) : nullptr;
    if (!label) {
        VRMessageBox(CZQString("You must select one label."), this, QMessageBox::NoIcon);
        return;
    }
    CMOXEnhancedLabelFileList files;
    CMOXSelectLabelFileListDlg picker(doc, this, label, files, CMOXSelectLabelFileListDlg::kPurposeAttach);
    // An accepted picker with no files chosen counts as a cancel, and the attach dialog is not
    // opened.
    if (picker.exec() != QDialog::Accepted || files.GetCount() == 0) return;
    CMOXAttachActionList attaches;
    CMOXFixDefectActionList fixes;
    CMOXExternalIssueAttachmentList external;
    // The request only points to the lists declared above, and the dialog's answers come back
    // through them. They must therefore outlive both the question and the processing below.
    CMOXAttachRequest request;
    request.doc = doc;
    request.parent = this;
    request.labelledFiles = &files;
    request.attachActions = &attaches;
    request.fixActions = &fixes;
    request.externalAttachments = &external;
    if (MOXOpeners::Ask<CMOXAttachOpener>(request) != CMOXAttachOutcome::kAccepted) return;
    // Created after the last dialog has closed, so the wait cursor covers the processing and not
    // the time the user spends choosing.
    CVRChangeCursor wait(Qt::WaitCursor);
    // Attachments and fixes go in one call, made when at least one of them is present; external
    // attachments are handled on their own. If the user chose only external ones, just the second
    // call runs.
    if (attaches.GetCount() > 0 || fixes.GetCount() > 0) doc->ProcessPendingAttachments(this, attaches, fixes, 0);
    if (external.GetCount() > 0)
        doc->ProcessExternalIssueAttachments(&external, label->m_mainline, this, 0xFFFFFFFFu, 1);
}

void CMOXLabelsDlg::slotAddToCodeReview() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const QList<QTreeWidgetItem*> selected = m_treewidgetLabels->selectedItems();
    const CMOXEnhancedLabel* label = selected.size() == 1 ? LabelOf(selected.front()) : nullptr;
    if (!label) return;
    // The list does not delete its contents by itself here, so the deleter empties it first. This
    // covers each way out below, including a cancelled picker.
    std::unique_ptr<CMOXEnhancedLabelFileList, void (*)(CMOXEnhancedLabelFileList*)> files(
        new CMOXEnhancedLabelFileList(), [](CMOXEnhancedLabelFileList* list) {
            list->EmptyListAndDeleteContents();
            delete list;
        });
    CMOXSelectLabelFileListDlg picker(doc, this, label, *files, CMOXSelectLabelFileListDlg::kPurposeCodeReview);
    if (picker.exec() != QDialog::Accepted || files->GetCount() == 0) return;
    // Files of one branch usually come together: each new branch name is
    // looked up once.
    const CMOXBranchTreeModel* branches =
        doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    CZQString lastBranch;
    uint32_t lastID = 0xFFFFFFFFu;
    // Makes the first file look its branch up whatever its name is, since there is no earlier
    // result to reuse.
    bool looked = false;
    for (uint32_t i = 1; i <= files->GetCount(); ++i) {
        CMOXEnhancedLabelFile* file = files->FetchMOXLabelFileAt(i);
        // Only files without a branch ID are completed; one that already has an ID keeps it.
        // Without the branch model the files go on as they are.
        if (!file || file->m_branchID != 0xFFFFFFFFu || !branches) continue;
        // Only the last name is remembered. Files on branches A, A, B, A cause three lookups: the
        // second A reuses the first result, while the one after B is looked up again.
        if (!looked || !(file->m_branch == lastBranch)) {
            lastBranch = file->m_branch;
            lastID = branches->FindBranchIDByName(file->m_branch, file->m_repository);
            looked = true;
        }
        file->m_branchID = lastID;
    }
    // The dialog gets a plain pointer while the list stays owned here, so the list has to live
    // until the dialog is done.
    CMOXCodeReviewAddItemDlg dialog(this, doc, files.get(), label->m_mainline);
    // The controller is refreshed only for a review that was really chosen; an accepted dialog
    // without a target changes nothing here.
    if (dialog.exec() != QDialog::Accepted || dialog.GetTargetReviewID() == CMOXCodeReviewAddItemDlg::kNoReview) return;
    doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(
        label->m_mainline, dialog.GetTargetReviewID(), nullptr);
}

void CMOXLabelsDlg::slotDeleteLabel() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    // In the order of selection: the tree widget's own list.
    const QList<QTreeWidgetItem*> selected = m_treewidgetLabels->QTreeWidget::selectedItems();
    if (selected.isEmpty()) return;
    if (!VRMessageBoxYesNo(CZQString("There is no way to retrieve any information about a deleted label, and there "
                                     "is no undo available.\n Are you sure you want to delete the selected labels?"),
                           this, false, CZQString(kMOXProductName), QMessageBox::Warning)) {
        // Declining deletes nothing, but the list is still fetched again, so the selection is
        // lost.
        slotRefreshLabelList();
        return;
    }
    // The IDs are gathered before the first request, so that the deleting loop needs neither rows
    // nor labels.
    std::vector<uint32_t> ids;
    for (QTreeWidgetItem* row : selected)
        if (const CMOXEnhancedLabel* label = LabelOf(row)) ids.push_back(label->GetDBRecordID());
    for (uint32_t id : ids) {
        // One request for each label, and a failure does not stop the rest. If the second of three
        // fails, its error is shown and the third is still requested; the reload afterwards shows
        // what is left.
        ShowError(*comms, comms->DeleteLabel(id, m_mainline), CZQString("Error deleting label: "));
    }
    slotRefreshLabelList();
}

// Each label is flipped on its own and not set to a common state: a hidden and a shown label
// selected together swap their states. The reload waits until after the loop, because it would
// free the rows and labels the loop is walking through.
void CMOXLabelsDlg::slotToggleHiddenLabel() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    for (QTreeWidgetItem* row : m_treewidgetLabels->QTreeWidget::selectedItems()) {
        const CMOXEnhancedLabel* label = LabelOf(row);
        if (!label) continue;
        // Name and description are sent back unchanged along with the new hidden flag, as the
        // request carries all of them.
        CZQString name = label->m_name;
        CZQString description = label->m_description;
        const CZQString branch =
            label->m_branch.BeginsWith(CZQString(kGlobalBranchPrefix), false) ? CZQString() : m_branch;
        uint32_t id = label->GetDBRecordID();
        const uint8_t status = comms->UpdateLabel(name, description, m_mainline, branch, !label->m_hidden, id, false,
                                                  false, label->m_mainlineID, label->m_branchID);
        ShowError(*comms, status, CZQString("Error updating label: "));
    }
    slotRefreshLabelList();
}

void CMOXLabelsDlg::slotContextMenuView(const QPoint& pos) {
    // An override cursor is a stack in Qt, so this one must be taken off again below. exec returns
    // only when the menu has closed, which keeps the two calls paired.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The position comes in the coordinates of the viewport, not of the tree. Mapping it from the
    // tree would shift the menu by the height of the header.
    m_contextMenu->exec(m_treewidgetLabels->viewport()->mapToGlobal(pos));
    QApplication::restoreOverrideCursor();
}

namespace {

// Runs the dialog modally on the stack and returns what the caller needs as values, since nothing
// owned by the dialog outlives this function. A list passed in is taken over and freed by the
// dialog, so the caller must not use it afterwards.
CMOXLabelChoice SelectLabel(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CZQString& branch,
                            CMOXEnhancedLabelList* copy, bool noAdd) {
    CMOXLabelsDlg dialog(doc, parent, true, mainline, branch, false, noAdd);
    // Without a list (its caller could not read one) it reads its own,
    // and says why when it cannot either.
    if (copy)
        dialog.SetLabelList(copy);
    else
        dialog.slotRefreshLabelList();
    CMOXLabelChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    // Read after a cancel too: a user may add a label and then close without choosing, and the
    // caller should still learn of it.
    choice.changed = dialog.GetLabelsChanged();
    if (choice.changed && dialog.GetLabelList())
        choice.labels.reset(dialog.GetLabelList()->Clone(), [](const CMOXEnhancedLabelList* list) {
            const_cast<CMOXEnhancedLabelList*>(list)->EmptyListAndDeleteContents();
            delete list;
        });
    if (choice.accepted) choice.name = dialog.GetSelectedLabelName();
    return choice;
}

}  // namespace

// Makes the picker reachable through MOXOpeners, so that callers need not know this class. The two
// entries differ only in the last argument, which hides the Add command in the second. It must
// have run before a selector is asked for.
void CMOXLabelsDlg::RegisterAsLabelSelector() {
    MOXOpeners::Install<CMOXLabelSelector>([](CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                              const CZQString& branch, CMOXEnhancedLabelList* copy) {
        return SelectLabel(doc, parent, mainline, branch, copy, false);
    });
    MOXOpeners::Install<CMOXLabelSelectorWithoutAdd>([](CMOXClientDoc* doc, QWidget* parent,
                                                        const CZQString& mainline, const CZQString& branch,
                                                        CMOXEnhancedLabelList* copy) {
        return SelectLabel(doc, parent, mainline, branch, copy, true);
    });
}

void CMOXLabelsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Describes one check box as a single segment, "1|" when checked and "0|" when not. Reading
    // sets both the flag and the box, since slotRefresh looks at the flag and the user at the box;
    // any text other than "1" counts as unchecked. The flag is held by reference, so it must be a
    // member that lives as long as the parts do.
    const auto flag = [](QCheckBox* box, bool& value) {
        return CMOXLayoutPart::Segments(
            1, [box](CZQString& text) { text += box && box->isChecked() ? "1|" : "0|"; },
            [box, &value](const std::vector<const CZQString*>& segments) {
                value = *segments[0] == "1";
                box->setChecked(value);
            });
    };
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetLabels),
             flag(m_checkShowHidden, m_showHidden), flag(m_checkShowOnlyMine, m_onlyMine),
             CMOXLayoutPart::AfterRead([this] { slotRefresh(); })};
}

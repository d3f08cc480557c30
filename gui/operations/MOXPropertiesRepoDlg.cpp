/*
 * Builds and runs the modal dialog that shows one repository's properties on tabs and saves the
 * changes made there. exec prepares the controls in InitializeCtrls, loads them through
 * GetPropertiesToDlg and then enters the modal loop; accept compares the controls with the loaded
 * record and marks for the server what differs. SetReposToProperties has to come before exec,
 * because nothing is loaded without a list. The dialog owns the loaded records, and the tree rows
 * hold raw pointers into them, so rows and records must be replaced together. Security edits go to
 * the working copy m_pSecurityItems while m_pSecurityEditInfo keeps what the server sent, and
 * BuildSecurityToSend turns the difference into a request. The record lists are numbered from 1 to
 * GetCount, the Qt rows from 0.
 */
#include "gui/operations/MOXPropertiesRepoDlg.h"

#include <QCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CGenericListSelectDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CPermissions.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/CShadowFolderStub.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Form and dialog look their texts up in this one context. The type column of a removed item is
// later compared with Tr("file"), in AskComments and slotactionRepoPropProperties, so the text
// written into the row and the text compared must stay the same words in the same context;
// otherwise a removed file would be handled as a repository.
QString Tr(const char* text) { return QCoreApplication::translate("PropertiesRepo", text); }

// A question about the security being saved: the properties picture, Yes
// (the default) and No.
bool AskYesWithPropertiesPicture(const CZQString& text, QWidget* parent, const CZQString& title) {
    CVRMessageBox box(text, parent, g_ppixmapProperties, CVRMessageBox::MBYes, CVRMessageBox::MBNo,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, 1, title);
    // Just MBYes counts as consent. With any other result accept returns early and the dialog
    // stays open.
    return box.exec() == CVRMessageBox::MBYes;
}

// Security command ids.
constexpr uint32_t kAddFile = 25;
// This id, kAddFile and kChangeFileProperties are asked through CanUserDo, for this repository on
// this branch. Restoring a removed item is gated by kAddFile, destroying one by kDestroyFile.
constexpr uint32_t kDestroyFile = 49;
// Without this right the code review, integration and workflow controls are still shown but
// disabled, so the values can be read.
constexpr uint32_t kChangeFileProperties = 32;
// This id and the three after it are asked through CanUserDoGlobal, without a repository or
// branch. Viewing decides whether the Security tab stays at all; editing decides whether its
// buttons are connected.
constexpr uint32_t kViewSecurityGroup = 22;
constexpr uint32_t kEditSecurityGroup = 23;
constexpr uint32_t kManageShadowFolders = 44;
constexpr uint32_t kEditIntegration = 3;

// These three values are compared with the loaded m_workflowMode and sent back in
// changes.workflowMode, so they belong to the exchange with the server and cannot be renumbered
// here alone.
constexpr uint8_t kWorkflowNone = 0;
constexpr uint8_t kWorkflowParent = 1;
constexpr uint8_t kWorkflowTemplate = 2;
// Item data of the "<Invalid workflow>" row, which stands in when the stored template is not in
// the list. GetSelectedWorkflowFromCombo finds no workflow with this id, so leaving that row
// selected is not taken for a new choice in accept.
constexpr uint32_t kInvalidWorkflow = 0xFFFFFFFFu;

// Both markers are deliberately left out of translation: slotDefaultZQDBSelectionChanged and
// accept recognise them by comparing the combo text, which has to work in any language.
const char kNotSet[] = "<not set>";
// Appended to a stored connection name that matches no known connection. The leading space belongs
// to the suffix: it is 10 characters long and sizeof gives 11 with the closing null, hence the "-
// 1" where accept chops it off.
const char kInvalidSuffix[] = " <invalid>";

// Callers with signed ids cast them to uint32_t first, so an id of -1 would print as 4294967295
// and not as a 20-digit number.
CZQString Decimal(uint64_t value) { return CZQString(std::to_string(value).c_str()); }

// The effective workflow id the repository tree records for the parent of
// path (its repository row's workflow), or nothing when the tree holds no
// row for the repository or its parent. The branch's tree is fetched at
// once when it is not loaded yet (another branch than the views show).
std::optional<int32_t> TreeParentWorkflowID(CMOXClientDoc& doc, const CZQString& branch, const CZQString& path) {
    if (!doc.ClientCache()) return std::nullopt;
    CMOXBranchRepoFileModelManager& manager = doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
    // The manager belongs to the client cache and is shared with other users of it, so the fetch
    // mode is remembered and put back straight after the lookup. Leaving it forced would make
    // their later fetches synchronous as well.
    const bool wasSynchronous = manager.ForcesSynchronousFetch();
    manager.SetForceSynchronousFetch(true);
    const CMOXRepoTreeModelItem* item = manager.FindModelItemForRepo(branch, path);
    manager.SetForceSynchronousFetch(wasSynchronous);
    // For a path such as "Main/src/gui" the item found is gui and the parent is Main/src. A row
    // without a parent, or a parent without a repository record, ends in nullopt, and the caller
    // then keeps the parent workflow id it already has.
    const CMOXRepoTreeModelItem* parent = item ? item->GetParent() : nullptr;
    const CMOXFileListObj* repository = parent ? parent->GetRepository() : nullptr;
    if (!repository) return std::nullopt;
    // In a repository's row m_stateID carries the workflow id. It is returned signed because
    // slotWorkflowRadioChanged compares it with CRepositoryObj::kDefaultWorkflowID before turning
    // it back into an unsigned list id.
    return static_cast<int32_t>(repository->m_stateID);
}

// The small factories from here on give a widget its parent and its object name but no text;
// retranslateUi supplies that. The Qt parent owns what they return, so nothing made by them is
// deleted by hand.
QLabel* Caption(QWidget* parent, const char* name, bool right) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

QComboBox* Combo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, bool strong) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromUtf8(name));
    // With strong set the button takes focus by Tab and by click on every platform; without it the
    // button keeps Qt's default policy.
    if (strong) button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QRadioButton* Radio(QWidget* parent, const char* name, bool strong) {
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QString::fromUtf8(name));
    if (strong) radio->setFocusPolicy(Qt::StrongFocus);
    return radio;
}

CMOXTreeWidget* Tree(QWidget* parent, const char* name) {
    auto* tree = new CMOXTreeWidget(parent, false);
    tree->setObjectName(QString::fromUtf8(name));
    // A one-column placeholder header. InitializeCtrls replaces it with the real captions, which
    // also fixes the number of columns for each tree.
    tree->setHeaderLabels({QStringLiteral("1")});
    return tree;
}

// Both spacers give way in one direction and keep their minimum in the other; the numbers are size
// hints, not fixed sizes. The layout they are added to takes ownership.
QSpacerItem* Across(int w, int h) { return new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum); }
QSpacerItem* Down(int w, int h) { return new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Expanding); }

void Texts(QWidget* widget, const char* name, const char* description) {
    // Sets what assistive tools read out for a widget. Both texts go through Tr, so callers pass
    // the plain English literals.
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

// The three attach or review modes: "Enabled" 1, "Disabled" 2, "Required" 3.
void FillModes(QComboBox* combo) {
    // The check makes a second call harmless, as it would otherwise add the three entries twice.
    // The mode travels as item data and not as the row index, which is why it is read and set
    // through ModeOf and SelectData.
    if (combo->count() > 0) return;
    combo->addItem(Tr("Enabled"), 1);
    combo->addItem(Tr("Disabled"), 2);
    combo->addItem(Tr("Required"), 3);
}

int ModeOf(const QComboBox* combo) {
    // Falls back to 1, "Enabled", when nothing is selected or the data lies outside 1 to 3. An
    // empty combo, as when the integration tab is off, therefore gives 1 and never an invalid
    // mode.
    const int mode = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 1;
    return mode >= 1 && mode <= 3 ? mode : 1;
}

void SelectData(QComboBox* combo, int data) {
    // A value with no entry leaves the selection as it was. Right after FillModes that is the
    // first entry, because Qt makes the first item added to an empty combo the current one.
    const int at = combo->findData(data);
    if (at >= 0) combo->setCurrentIndex(at);
}

}  // namespace

// ---------------------------------------------------------------- form

void Ui_PropertiesRepo::setupUi(QDialog* dialog) {
    // The order of work here matters: widgets and layouts first, then the tab order, and the texts
    // last, since retranslateUi writes to the widgets and finds each tab through its page. The
    // tabs are therefore added with empty captions.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("PropertiesRepo"));
    dialog->resize(753, 487);
    dialog->setSizeGripEnabled(true);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_ptab = new QTabWidget(dialog);
    m_ptab->setObjectName(QStringLiteral("m_ptab"));

    // General
    m_tabpageGeneral = new QWidget();
    m_tabpageGeneral->setObjectName(QStringLiteral("m_tabpageGeneral"));
    vboxLayout1 = new QVBoxLayout(m_tabpageGeneral);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    QWidget* g = m_tabpageGeneral;
    m_labelBranch = Caption(g, "m_labelBranch", true);
    m_peditBranch = Edit(g, "m_peditBranch");
    m_labelRepo = Caption(g, "m_labelRepo", true);
    m_peditRepo = Edit(g, "m_peditRepo");
    m_labelWorkingDir = Caption(g, "m_labelWorkingDir", true);
    m_peditWorkingDir = Edit(g, "m_peditWorkingDir");
    // One minimum for the three fields keeps longer branch names and paths readable when the
    // dialog is made narrow.
    for (QLineEdit* edit : {m_peditBranch, m_peditRepo, m_peditWorkingDir}) edit->setMinimumWidth(270);
    m_labelComments = Caption(g, "m_labelComments", false);
    m_peditComments = new QTextEdit(g);
    m_peditComments->setObjectName(QStringLiteral("m_peditComments"));
    // Tab moves on to the next control instead of typing a tab character, so the comments field
    // does not trap keyboard users in the middle of the tab order.
    m_peditComments->setTabChangesFocus(true);
    gridLayout->addWidget(m_labelBranch, 0, 0);
    gridLayout->addWidget(m_peditBranch, 0, 1);
    gridLayout->addWidget(m_labelRepo, 1, 0);
    gridLayout->addWidget(m_peditRepo, 1, 1);
    gridLayout->addWidget(m_labelWorkingDir, 2, 0);
    gridLayout->addWidget(m_peditWorkingDir, 2, 1);
    gridLayout->addWidget(m_labelComments, 3, 0, 1, 2);
    gridLayout->addWidget(m_peditComments, 4, 0, 1, 2);
    vboxLayout1->addLayout(gridLayout);
    gridLayout1 = new QGridLayout();
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    struct Count {
        QLabel** label;
        const char* labelName;
        QLineEdit** edit;
        const char* editName;
        int row, column;
    };
    // Each entry names a label, its field and the label's cell; the field goes one column to the
    // right. Files use columns 0 and 1, sub-repositories 3 and 4. For example the removed
    // sub-repositories have their label in row 2, column 3 and their number in row 2, column 4.
    const Count counts[] = {
        {&m_labelTotalFiles, "m_labelTotalFiles", &m_peditTotalFiles, "m_peditTotalFiles", 0, 0},
        {&m_labelAccessibleFiles, "m_labelAccessibleFiles", &m_peditAccessibleFiles, "m_peditAccessibleFiles", 1, 0},
        {&m_labelRemovedFiles, "m_labelRemovedFiles", &m_peditRemovedFiles, "m_peditRemovedFiles", 2, 0},
        {&m_labelTotalSubrepos, "m_labelTotalSubrepos", &m_peditTotalSubrepos, "m_peditTotalSubrepos", 0, 3},
        {&m_labelAccessibleSubRepos, "m_labelAccessibleSubRepos", &m_peditAccessibleSubrepos,
         "m_peditAccessibleSubrepos", 1, 3},
        {&m_labelRemovedSubrepos, "m_labelRemovedSubrepos", &m_peditRemovedSubrepos, "m_peditRemovedSubrepos", 2, 3},
    };
    for (const Count& c : counts) {
        *c.label = Caption(g, c.labelName, true);
        *c.edit = Edit(g, c.editName);
        (*c.edit)->setFixedWidth(50);
        (*c.label)->setBuddy(*c.edit);
        gridLayout1->addWidget(*c.label, c.row, c.column);
        gridLayout1->addWidget(*c.edit, c.row, c.column + 1);
    }
    // Column 2 is left free by the table above. The spacer fills it over all three rows and keeps
    // the two blocks of numbers apart.
    gridLayout1->addItem(Across(20, 15), 0, 2, 3, 1);
    vboxLayout1->addLayout(gridLayout1);
    m_labelBranch->setBuddy(m_peditBranch);
    m_labelRepo->setBuddy(m_peditRepo);
    m_labelWorkingDir->setBuddy(m_peditWorkingDir);
    m_labelComments->setBuddy(m_peditComments);
    m_ptab->addTab(m_tabpageGeneral, QString());

    // Removed Items
    m_tabpageRemovedItems = new QWidget();
    m_tabpageRemovedItems->setObjectName(QStringLiteral("m_tabpageRemovedItems"));
    gridLayout2 = new QGridLayout(m_tabpageRemovedItems);
    gridLayout2->setObjectName(QStringLiteral("gridLayout2"));
    m_treewidgetRemovedItems = Tree(m_tabpageRemovedItems, "m_treewidgetRemovedItems");
    // The tree spans five rows: four for the buttons beside it and a fifth whose spacer takes the
    // spare height, so the buttons stay together at the top.
    gridLayout2->addWidget(m_treewidgetRemovedItems, 0, 0, 5, 1);
    m_buttonHistory = Button(m_tabpageRemovedItems, "m_buttonHistory", true);
    m_buttonProperties = Button(m_tabpageRemovedItems, "m_buttonProperties", true);
    m_buttonRestore = Button(m_tabpageRemovedItems, "m_buttonRestore", true);
    m_buttonDestroy = Button(m_tabpageRemovedItems, "m_buttonDestroy", true);
    gridLayout2->addWidget(m_buttonHistory, 0, 1);
    gridLayout2->addWidget(m_buttonProperties, 1, 1);
    gridLayout2->addWidget(m_buttonRestore, 2, 1);
    gridLayout2->addWidget(m_buttonDestroy, 3, 1);
    gridLayout2->addItem(Down(20, 40), 4, 1);
    m_ptab->addTab(m_tabpageRemovedItems, QString());

    // Code Review
    m_tabCodeReview = new QWidget();
    m_tabCodeReview->setObjectName(QStringLiteral("m_tabCodeReview"));
    gridLayout3 = new QGridLayout(m_tabCodeReview);
    gridLayout3->setObjectName(QStringLiteral("gridLayout3"));
    // Qt lets radio buttons with the same parent exclude each other. Both have the tab page as
    // parent, not the settings group, so they need no QButtonGroup and stay visible while the
    // group below them is hidden.
    m_radioInheritCodeReview = Radio(m_tabCodeReview, "m_radioInheritCodeReview", true);
    m_radioConfigureCodeReview = Radio(m_tabCodeReview, "m_radioConfigureCodeReview", true);
    gridLayout3->addWidget(m_radioInheritCodeReview, 0, 0, 1, 2);
    gridLayout3->addWidget(m_radioConfigureCodeReview, 1, 0, 1, 2);
    m_groupCodeReviewSettings = new QGroupBox(m_tabCodeReview);
    m_groupCodeReviewSettings->setObjectName(QStringLiteral("m_groupCodeReviewSettings"));
    gridLayout4 = new QGridLayout(m_groupCodeReviewSettings);
    gridLayout4->setObjectName(QStringLiteral("gridLayout4"));
    m_labelCodeReviewCheckIn = Caption(m_groupCodeReviewSettings, "m_labelCodeReviewCheckIn", false);
    m_comboCodeReviewCheckIn = Combo(m_groupCodeReviewSettings, "m_comboCodeReviewCheckIn");
    m_labelCodeReviewAddFiles = Caption(m_groupCodeReviewSettings, "m_labelCodeReviewAddFiles", false);
    m_comboCodeReviewAddFiles = Combo(m_groupCodeReviewSettings, "m_comboCodeReviewAddFiles");
    m_labelCodeReviewCheckIn->setBuddy(m_comboCodeReviewCheckIn);
    m_labelCodeReviewAddFiles->setBuddy(m_comboCodeReviewAddFiles);
    gridLayout4->addWidget(m_labelCodeReviewCheckIn, 0, 0);
    gridLayout4->addWidget(m_comboCodeReviewCheckIn, 0, 1);
    gridLayout4->addWidget(m_labelCodeReviewAddFiles, 1, 0);
    gridLayout4->addWidget(m_comboCodeReviewAddFiles, 1, 1);
    gridLayout3->addWidget(m_groupCodeReviewSettings, 2, 0);
    gridLayout3->addItem(Across(362, 20), 2, 1);
    gridLayout3->addItem(Down(680, 212), 3, 0, 1, 2);
    m_ptab->addTab(m_tabCodeReview, QString());

    // Issue tracker
    m_tabpageBrindelProIntegration = new QWidget();
    m_tabpageBrindelProIntegration->setObjectName(QStringLiteral("m_tabpageBrindelProIntegration"));
    QWidget* t = m_tabpageBrindelProIntegration;
    gridLayout5 = new QGridLayout(t);
    gridLayout5->setObjectName(QStringLiteral("gridLayout5"));
    // As on the code review tab, the pair is parented to the page. Its siblings on other pages
    // have other parents, so choosing here does not change the choice there.
    m_radioZQOptionInherit = Radio(t, "m_radioZQOptionInherit", true);
    m_radioZQOptionUseOwn = Radio(t, "m_radioZQOptionUseOwn", true);
    gridLayout5->addWidget(m_radioZQOptionInherit, 0, 0, 1, 3);
    gridLayout5->addWidget(m_radioZQOptionUseOwn, 1, 0, 1, 3);
    m_groupZQOptions = new QGroupBox(t);
    m_groupZQOptions->setObjectName(QStringLiteral("m_groupZQOptions"));
    gridLayout6 = new QGridLayout(m_groupZQOptions);
    gridLayout6->setObjectName(QStringLiteral("gridLayout6"));
    gridLayout7 = new QGridLayout();
    gridLayout7->setObjectName(QStringLiteral("gridLayout7"));
    m_labelDefaultZQDB = Caption(m_groupZQOptions, "m_labelDefaultZQDB", false);
    m_comboDefaultZQDB = Combo(m_groupZQOptions, "m_comboDefaultZQDB");
    m_checkCanOverrideZQDB = new QCheckBox(m_groupZQOptions);
    m_checkCanOverrideZQDB->setObjectName(QStringLiteral("m_checkCanOverrideZQDB"));
    m_checkCanOverrideZQDB->setFocusPolicy(Qt::StrongFocus);
    m_labelDefaultZQDB->setBuddy(m_comboDefaultZQDB);
    gridLayout7->addWidget(m_labelDefaultZQDB, 0, 0);
    gridLayout7->addWidget(m_comboDefaultZQDB, 0, 1);
    gridLayout7->addItem(Across(40, 20), 0, 2);
    gridLayout7->addWidget(m_checkCanOverrideZQDB, 1, 1, 1, 2);
    gridLayout6->addLayout(gridLayout7, 0, 0, 1, 3);
    m_labelZQOptionDefect = Caption(m_groupZQOptions, "m_labelZQOptionDefect", false);
    m_comboZQOptionDefect = Combo(m_groupZQOptions, "m_comboZQOptionDefect");
    m_labelZQOptionTestCase = Caption(m_groupZQOptions, "m_labelZQOptionTestCase", false);
    m_comboZQOptionTestCase = Combo(m_groupZQOptions, "m_comboZQOptionTestCase");
    m_labelZQOptionRequirement = Caption(m_groupZQOptions, "m_labelZQOptionRequirement", false);
    m_comboZQOptionRequrement = Combo(m_groupZQOptions, "m_comboZQOptionRequrement");
    m_labelZQOptionDefect->setBuddy(m_comboZQOptionDefect);
    m_labelZQOptionTestCase->setBuddy(m_comboZQOptionTestCase);
    m_labelZQOptionRequirement->setBuddy(m_comboZQOptionRequrement);
    gridLayout6->addWidget(m_labelZQOptionDefect, 1, 0);
    gridLayout6->addWidget(m_comboZQOptionDefect, 1, 1);
    gridLayout6->addWidget(m_labelZQOptionTestCase, 2, 0);
    gridLayout6->addWidget(m_comboZQOptionTestCase, 2, 1);
    gridLayout6->addWidget(m_labelZQOptionRequirement, 3, 0);
    gridLayout6->addWidget(m_comboZQOptionRequrement, 3, 1);
    gridLayout6->addItem(Across(163, 77), 1, 2, 3, 1);
    gridLayout5->addWidget(m_groupZQOptions, 2, 0, 1, 2);
    gridLayout5->addItem(Across(40, 20), 2, 2);
    gridLayout5->addItem(Down(40, 20), 3, 0, 1, 3);
    m_ptab->addTab(t, QString());

    // Workflow
    m_tabpageWorkflow = new QWidget();
    m_tabpageWorkflow->setObjectName(QStringLiteral("m_tabpageWorkflow"));
    QWidget* w = m_tabpageWorkflow;
    gridLayout8 = new QGridLayout(w);
    gridLayout8->setObjectName(QStringLiteral("gridLayout8"));
    // These three share the page as parent and so form one exclusive set. They are made without
    // strong focus, unlike the radio buttons on the two tabs before.
    m_radioNoWorkflow = Radio(w, "m_radioNoWorkflow", false);
    m_radioUseParentWorkflow = Radio(w, "m_radioUseParentWorkflow", false);
    m_radioCustomWorkflow = Radio(w, "m_radioCustomWorkflow", false);
    gridLayout8->addWidget(m_radioNoWorkflow, 0, 0, 1, 4);
    gridLayout8->addWidget(m_radioUseParentWorkflow, 1, 0, 1, 4);
    gridLayout8->addWidget(m_radioCustomWorkflow, 2, 0, 1, 4);
    // A fixed 16 by 16 gap that indents the template row under the third radio button, showing
    // that the combo belongs to that choice.
    gridLayout8->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
    m_labelWorkflowTemplate = Caption(w, "m_labelWorkflowTemplate", false);
    m_comboWorkflowTemplate = Combo(w, "m_comboWorkflowTemplate");
    m_labelWorkflowTemplate->setBuddy(m_comboWorkflowTemplate);
    gridLayout8->addWidget(m_labelWorkflowTemplate, 3, 1);
    gridLayout8->addWidget(m_comboWorkflowTemplate, 3, 2);
    gridLayout8->addItem(Across(40, 20), 3, 3);
    m_groupWorkflowDetails = new QGroupBox(w);
    m_groupWorkflowDetails->setObjectName(QStringLiteral("m_groupWorkflowDetails"));
    gridLayout9 = new QGridLayout(m_groupWorkflowDetails);
    gridLayout9->setObjectName(QStringLiteral("gridLayout9"));
    m_labelWorkflowName = Caption(m_groupWorkflowDetails, "m_labelWorkflowName", true);
    m_labelWorkflowName->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_editWorkflowName = Edit(m_groupWorkflowDetails, "m_editWorkflowName");
    m_labelWorkflowDescription = Caption(m_groupWorkflowDetails, "m_labelWorkflowDescription", true);
    m_labelWorkflowDescription->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_editWorkflowDescription = Edit(m_groupWorkflowDetails, "m_editWorkflowDescription");
    m_labelDefaultState = Caption(m_groupWorkflowDetails, "m_labelDefaultState", true);
    m_editDefaultState = Edit(m_groupWorkflowDetails, "m_editDefaultState");
    m_labelWorkflowName->setBuddy(m_editWorkflowName);
    m_labelWorkflowDescription->setBuddy(m_editWorkflowDescription);
    m_labelDefaultState->setBuddy(m_editDefaultState);
    gridLayout9->addWidget(m_labelWorkflowName, 0, 0);
    gridLayout9->addWidget(m_editWorkflowName, 0, 1);
    gridLayout9->addWidget(m_labelWorkflowDescription, 1, 0);
    gridLayout9->addWidget(m_editWorkflowDescription, 1, 1);
    gridLayout9->addWidget(m_labelDefaultState, 2, 0);
    gridLayout9->addWidget(m_editDefaultState, 2, 1);
    gridLayout8->addWidget(m_groupWorkflowDetails, 4, 0, 1, 4);
    gridLayout8->addItem(Down(40, 20), 5, 1, 1, 3);
    m_ptab->addTab(w, QString());

    // Security
    m_tabpageSecurity = new QWidget();
    m_tabpageSecurity->setObjectName(QStringLiteral("m_tabpageSecurity"));
    QWidget* s = m_tabpageSecurity;
    gridLayout10 = new QGridLayout(s);
    gridLayout10->setObjectName(QStringLiteral("gridLayout10"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_labelSecurityDescription = Caption(s, "m_labelSecurityDescription", false);
    m_labelSecurityDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // GetPropertiesToDlg puts whole sentences into this label, depending on the security mode.
    // Without wrapping they would force the dialog wide.
    m_labelSecurityDescription->setWordWrap(true);
    m_labelSecurityDescription->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_buttonModify = Button(s, "m_buttonModify", false);
    hboxLayout->addWidget(m_labelSecurityDescription);
    hboxLayout->addWidget(m_buttonModify);
    gridLayout10->addLayout(hboxLayout, 0, 0, 1, 6);
    m_treewidgetGroups = Tree(s, "m_treewidgetGroups");
    m_treewidgetGroups->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_labelSecurityDescription->setBuddy(m_treewidgetGroups);
    // The tree covers rows 1 and 2 in columns 0 to 2, while columns 3 to 5 have the caption in row
    // 1 and the command list in row 2. The tree therefore starts level with the caption.
    gridLayout10->addWidget(m_treewidgetGroups, 1, 0, 2, 3);
    m_labelCommand = Caption(s, "m_labelCommand", false);
    m_labelCommand->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    gridLayout10->addWidget(m_labelCommand, 1, 3, 1, 3);
    m_listwidgetCommandSecurity = new QListWidget(s);
    m_listwidgetCommandSecurity->setObjectName(QStringLiteral("m_listwidgetCommandSecurity"));
    m_listwidgetCommandSecurity->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_labelCommand->setBuddy(m_listwidgetCommandSecurity);
    gridLayout10->addWidget(m_listwidgetCommandSecurity, 2, 3, 1, 3);
    m_buttonAdd = Button(s, "m_buttonAdd", false);
    m_buttonRemove = Button(s, "m_buttonRemove", false);
    m_buttonEnableAll = Button(s, "m_buttonEnableAll", false);
    m_buttonDisableAll = Button(s, "m_buttonDisableAll", false);
    gridLayout10->addWidget(m_buttonAdd, 3, 0);
    gridLayout10->addWidget(m_buttonRemove, 3, 1);
    // The two narrow spacers in the middle share the spare width, so Add and Remove stay under the
    // groups on the left and the two "all" buttons under the commands on the right.
    gridLayout10->addItem(Across(5, 15), 3, 2);
    gridLayout10->addItem(Across(5, 15), 3, 3);
    gridLayout10->addWidget(m_buttonEnableAll, 3, 4);
    gridLayout10->addWidget(m_buttonDisableAll, 3, 5);
    m_checkboxForceChildSecurity = new QCheckBox(s);
    m_checkboxForceChildSecurity->setObjectName(QStringLiteral("m_checkboxForceChildSecurity"));
    gridLayout10->addWidget(m_checkboxForceChildSecurity, 4, 0, 1, 6);
    m_ptab->addTab(s, QString());

    // Shadow Folders
    m_tabpageShadows = new QWidget();
    m_tabpageShadows->setObjectName(QStringLiteral("m_tabpageShadows"));
    vboxLayout2 = new QVBoxLayout(m_tabpageShadows);
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    m_treewidgetShadows = Tree(m_tabpageShadows, "m_treewidgetShadows");
    vboxLayout2->addWidget(m_treewidgetShadows);
    m_ptab->addTab(m_tabpageShadows, QString());

    vboxLayout->addWidget(m_ptab);
    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->addItem(Across(474, 16));
    m_buttonOK = Button(dialog, "m_buttonOK", true);
    m_buttonOK->setAutoDefault(true);
    // As the default button, OK answers the Return key. InitializeCtrls disables it first and
    // enables it again when there is something the user may change.
    m_buttonOK->setDefault(true);
    m_buttonCancel = Button(dialog, "m_buttonCancel", true);
    m_buttonCancel->setAutoDefault(true);
    hboxLayout1->addWidget(m_buttonOK);
    hboxLayout1->addWidget(m_buttonCancel);
    vboxLayout->addLayout(hboxLayout1);

    // The keyboard order, tab by tab and then the two dialog buttons. A new control has to be
    // entered here at its place, as the loop below orders just what the array names.
    QWidget* order[] = {m_ptab, m_peditBranch, m_peditRepo, m_peditWorkingDir, m_peditComments, m_peditTotalFiles,
                        m_peditAccessibleFiles, m_peditRemovedFiles, m_peditTotalSubrepos, m_peditAccessibleSubrepos,
                        m_peditRemovedSubrepos, m_treewidgetRemovedItems, m_buttonHistory, m_buttonProperties,
                        m_buttonRestore, m_buttonDestroy, m_radioInheritCodeReview, m_radioConfigureCodeReview,
                        m_comboCodeReviewCheckIn, m_comboCodeReviewAddFiles, m_radioZQOptionInherit,
                        m_radioZQOptionUseOwn, m_comboDefaultZQDB, m_checkCanOverrideZQDB, m_comboZQOptionDefect,
                        m_comboZQOptionTestCase, m_comboZQOptionRequrement, m_radioNoWorkflow,
                        m_radioUseParentWorkflow, m_radioCustomWorkflow, m_comboWorkflowTemplate, m_editWorkflowName,
                        m_editWorkflowDescription, m_editDefaultState, m_buttonModify, m_treewidgetGroups,
                        m_listwidgetCommandSecurity, m_buttonAdd, m_buttonRemove, m_buttonEnableAll,
                        m_buttonDisableAll, m_checkboxForceChildSecurity, m_treewidgetShadows, m_buttonOK,
                        m_buttonCancel};
    // setTabOrder links one pair at a time, so the loop starts at 1 and joins each widget to the
    // one before it.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(dialog);
    m_ptab->setCurrentIndex(0);
}

void Ui_PropertiesRepo::retranslateUi(QDialog* dialog) {
    // This title holds only until the constructor, and later InitializeCtrls, set "Info".
    dialog->setWindowTitle(Tr("Properties"));
    dialog->setAccessibleName(Tr("Repository Properties dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to view Repository properties"));
    // InitializeCtrls can take pages out of the tab widget. indexOf gives -1 for those, and the
    // caption is then left alone, so texts can be set whatever tabs are present.
    auto tab = [this](QWidget* page, const char* text) {
        const int at = m_ptab->indexOf(page);
        if (at >= 0) m_ptab->setTabText(at, Tr(text));
    };
    m_labelBranch->setText(Tr("Branch:"));
    // Empties the field, as does the line for the repository below. Called after the data is
    // loaded, this method would wipe both.
    m_peditBranch->setText(QString());
    Texts(m_peditBranch, "Branch text", "display branch");
    m_labelRepo->setText(Tr("Repository:"));
    m_peditRepo->setText(QString());
    Texts(m_peditRepo, "Repository text", "display repository");
    m_labelWorkingDir->setText(Tr("Working directory:"));
    Texts(m_peditWorkingDir, "Working directory text", "display working directory");
    m_labelComments->setText(Tr("Comments:"));
    Texts(m_peditComments, "Comments text", "display comments");
    m_labelTotalFiles->setText(Tr("Total files in repository:"));
    Texts(m_peditTotalFiles, "Total files in repository text", "display total files in repository");
    m_labelAccessibleFiles->setText(Tr("Accessible files:"));
    Texts(m_peditAccessibleFiles, "Accessible files text", "display accessible files");
    m_labelRemovedFiles->setText(Tr("Removed files:"));
    Texts(m_peditRemovedFiles, "Removed files text", "display removed files");
    m_labelTotalSubrepos->setText(Tr("Total subrepositories:"));
    Texts(m_peditTotalSubrepos, "Total subrepositories text", "display total subrepositories");
    m_labelAccessibleSubRepos->setText(Tr("Accessible subrepositories:"));
    Texts(m_peditAccessibleSubrepos, "Accessible subrepositories text", "display accessible subrepositories");
    m_labelRemovedSubrepos->setText(Tr("Removed subrepositories:"));
    Texts(m_peditRemovedSubrepos, "Removed subrepositories text", "display removed subrepositories");
    tab(m_tabpageGeneral, "General");

    Texts(m_treewidgetRemovedItems, "Removed items list", "Removed items");
    m_buttonHistory->setText(Tr("&History"));
    m_buttonHistory->setShortcut(QKeySequence(Tr("Alt+H")));
    Texts(m_buttonHistory, "history push button", "history");
    m_buttonProperties->setText(Tr("&Properties"));
    m_buttonProperties->setShortcut(QKeySequence(Tr("Alt+P")));
    Texts(m_buttonProperties, "properties push button", "properties");
    m_buttonRestore->setText(Tr("&Restore..."));
    m_buttonRestore->setShortcut(QKeySequence(Tr("Alt+R")));
    Texts(m_buttonRestore, "restore push button", "restore");
    m_buttonDestroy->setText(Tr("&Destroy..."));
    m_buttonDestroy->setShortcut(QKeySequence(Tr("Alt+D")));
    Texts(m_buttonDestroy, "destroy push button", "destroy");
    tab(m_tabpageRemovedItems, "Removed Items");

    m_radioInheritCodeReview->setText(Tr("Use &parent repository settings"));
    Texts(m_radioInheritCodeReview, "use parent repository settings radio button", "use parent repository settings");
    m_radioConfigureCodeReview->setText(Tr("Configure &repository settings"));
    Texts(m_radioConfigureCodeReview, "configure repository settings radio button", "configure repository settings");
    m_labelCodeReviewCheckIn->setText(Tr("Code review on check in:"));
    Texts(m_comboCodeReviewCheckIn, "code review on check in combo box", "code review on check in");
    m_labelCodeReviewAddFiles->setText(Tr("Code review on add files:"));
    Texts(m_comboCodeReviewAddFiles, "code review on add files combo box", "code review on add files");
    tab(m_tabCodeReview, "Code Review");

    m_radioZQOptionInherit->setText(Tr("Use &parent repository settings"));
    Texts(m_radioZQOptionInherit, "use parent repository settings radio button", "use parent repository settings");
    m_radioZQOptionUseOwn->setText(Tr("Configure &repository settings"));
    Texts(m_radioZQOptionUseOwn, "configure repository settings radio button", "configure repository settings");
    m_labelDefaultZQDB->setText(Tr("&Default Connection:"));
    Texts(m_comboDefaultZQDB, "Default connection combo box", "Select default connection");
    m_checkCanOverrideZQDB->setText(Tr("&Can override default Pelcor ALM Connection"));
    m_checkCanOverrideZQDB->setShortcut(QKeySequence(Tr("Alt+C")));
    Texts(m_checkCanOverrideZQDB, "can override default Pelcor ALM connections check box",
          "can override default Pelcor ALM connection");
    m_labelZQOptionDefect->setText(Tr("Attach to %DFLS_L%:"));
    Texts(m_comboZQOptionDefect, "Attach to issue combo box", "Select attach to issue");
    m_labelZQOptionTestCase->setText(Tr("Attach to %TCLS_L%:"));
    Texts(m_comboZQOptionTestCase, "Attach to test case combo box", "Select attach to test case");
    m_labelZQOptionRequirement->setText(Tr("Attach to requirement:"));
    Texts(m_comboZQOptionRequrement, "Attach to %RQLS_L% combo box", "Select attach to requirement");
    tab(m_tabpageBrindelProIntegration, "Pelcor ALM Integration");

    m_radioNoWorkflow->setText(Tr("&No workflow"));
    Texts(m_radioNoWorkflow, "no workflow radio button", "no workflow");
    m_radioUseParentWorkflow->setText(Tr("Use &parent repository workflow"));
    Texts(m_radioUseParentWorkflow, "use parent repository workflow radio button", "use parent repository workflow");
    m_radioCustomWorkflow->setText(Tr("&Use workflow template"));
    Texts(m_radioCustomWorkflow, "use workflow template radio button", "use workflow template");
    m_labelWorkflowTemplate->setText(Tr("Workflow &Template:"));
    Texts(m_comboWorkflowTemplate, "Workflow template combo box", "Select workflow template");
    m_groupWorkflowDetails->setTitle(Tr("Workflow Details"));
    m_labelWorkflowName->setText(Tr("Workflow Name:"));
    Texts(m_editWorkflowName, "Workflow name text", "display workflow name");
    m_labelWorkflowDescription->setText(Tr("Description:"));
    Texts(m_editWorkflowDescription, "Description text", "display description");
    m_labelDefaultState->setText(Tr("Default State:"));
    Texts(m_editDefaultState, "Default state text", "display default state");
    tab(m_tabpageWorkflow, "Workflow");

    // A placeholder until GetPropertiesToDlg writes the sentence that fits the received security
    // mode.
    m_labelSecurityDescription->setText(
        Tr("This repository is using security that ...  (set m_labelSecurityDescription)"));
    m_buttonModify->setText(Tr("&Modify"));
    Texts(m_buttonModify, "modify push button", "modify");
    Texts(m_treewidgetGroups, "Groups list", "Groups");
    m_labelCommand->setText(Tr("&Command:"));
    Texts(m_listwidgetCommandSecurity, "Command Security list", "Command security");
    m_buttonAdd->setText(Tr("&Add..."));
    Texts(m_buttonAdd, "add push button", "add");
    m_buttonRemove->setText(Tr("&Remove"));
    Texts(m_buttonRemove, "remove push button", "remove");
    m_buttonEnableAll->setText(Tr("&Enable All"));
    Texts(m_buttonEnableAll, "enable all push button", "enable_all");
    m_buttonDisableAll->setText(Tr("&Disable All"));
    Texts(m_buttonDisableAll, "disable all push button", "disable all");
    m_checkboxForceChildSecurity->setText(Tr("&Force all child repositories to inherit these security permissions"));
    Texts(m_checkboxForceChildSecurity, "force all child repositories to inherit these security permissions check box",
          "Force all child repositories to inherit these security permissions");
    tab(m_tabpageSecurity, "Security");

    Texts(m_treewidgetShadows, "Shadow folders list", "Shadow folders");
    tab(m_tabpageShadows, "Shadow Folders");

    m_buttonOK->setText(Tr("OK"));
    m_buttonOK->setShortcut(QKeySequence());
    Texts(m_buttonOK, "ok push button", "Save changes to properties dialog");
    m_buttonCancel->setText(Tr("Cancel"));
    m_buttonCancel->setShortcut(QKeySequence());
    Texts(m_buttonCancel, "cancel push button", "cancel changes to properties dialog");
}

// ---------------------------------------------------------------- dialog

CMOXPropertiesRepoDlg::CMOXPropertiesRepoDlg(CMOXClientDoc* doc, const CMOXFileListObj* repoItem,
                                             const CZQString& branch, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_RepoProperties, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pRepoItem(repoItem), m_strBranchName(branch) {
    // Construction builds the form and the actions without contacting the server; that waits for
    // exec. The repository item is kept as a plain pointer and not copied, so it must outlive the
    // dialog.
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Info"));
    // The mainline name is derived from the repository path. It is needed later to look the branch
    // up and to check comments against the mainline's rules.
    if (m_pRepoItem) GetRootFromRepoPath(m_pRepoItem->m_repositoryPath, m_strMainlineName);
    m_pRepoActions = std::make_unique<CMOXActions>(this);
    // The context menu triggers these actions while the buttons are connected to the same slots
    // directly, so both ways into a command run the same code. The actions must exist before
    // InitializeCtrls, which copies their texts and icons to the buttons.
    m_pRepoActions->InitializeActionGroup(CMOXActions::RepositoryProperties, {
        MOX_HANDLER(actionRepoPropRestore, slotactionRepoPropRestore),
        MOX_HANDLER(actionRepoPropDestroy, slotactionRepoPropDestroy),
        MOX_HANDLER(actionRepoPropHistory, slotactionRepoPropHistory),
        MOX_HANDLER(actionRepoPropProperties, slotactionRepoPropProperties),
    });
}

CMOXPropertiesRepoDlg::~CMOXPropertiesRepoDlg() {
    delete m_pRemovedItemsMenu;
    delete m_pSecurityEditInfo;
    // The stubs, like the working security entries below, are deleted through their list before
    // the list object itself goes.
    if (m_pShadowFolders) m_pShadowFolders->EmptyListAndDeleteContents();
    delete m_pShadowFolders;
    if (m_pSecurityItems) m_pSecurityItems->EmptyListAndDeleteContents();
    delete m_pSecurityItems;
    delete m_pSecurityGroups;
    delete m_pZQDatabaseConfigs;
    delete m_pRepository;
    // Passing null frees a list the dialog owns and leaves a borrowed one alone, so the ownership
    // rule is kept in one method.
    SetReposToProperties(nullptr, false);
}

void CMOXPropertiesRepoDlg::SetReposToProperties(CMOXFileList* repositories, bool owned) {
    // With owned set, the dialog deletes the list and its contents when it is replaced or when the
    // dialog is destroyed; otherwise the caller keeps both and must hold them until exec has
    // returned. A list already owned must not be passed again, since the old one is freed before
    // the new pointer is stored.
    if (m_pRepoList && m_bOwnsRepoList) {
        m_pRepoList->EmptyListAndDeleteContents();
        delete m_pRepoList;
    }
    m_pRepoList = repositories;
    m_bOwnsRepoList = owned;
}

bool CMOXPropertiesRepoDlg::CanUserDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    // Answers no whenever the document, the item, the cache or the security record is absent. The
    // question includes m_nBranchID, so it gives the answer for the right branch only after
    // InitializeCtrls has looked that id up.
    if (!doc || !m_pRepoItem || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(m_pRepoItem->m_repositoryPath, m_nBranchID, command);
}

bool CMOXPropertiesRepoDlg::CanUserDoGlobal(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    // The same closed default as CanUserDo, but for rights that do not depend on a repository or
    // branch; it can be asked before the branch is known.
    if (!doc || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(command);
}

bool CMOXPropertiesRepoDlg::IsTopRepository() const {
    // A path without a slash is the root of its mainline: "Main" is top, "Main/src" is not. A top
    // repository has nothing to inherit from, which changes three tabs in GetPropertiesToDlg.
    return m_pRepoItem && m_pRepoItem->m_repositoryPath.ReverseFind('/') < 0;
}

void CMOXPropertiesRepoDlg::RequestPlace(CZQString& location, CZQString& name) const {
    // Splits the repository path into the place and the name the server calls expect.
    // "Main/src/gui" gives location "Main/src" and name "gui"; the top repository "Main" has no
    // parent to name, so it gives location "Main" and name "/". m_pRepoItem must be set.
    const QString path = ToQString(m_pRepoItem->m_repositoryPath);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        location = m_pRepoItem->m_repositoryPath;
        name = CZQString("/");
    } else {
        location = CZQStringFromQString(path.left(slash));
        name = CZQStringFromQString(path.mid(slash + 1));
    }
}

// Prepares the controls once per dialog, before any data is loaded. Three orders matter: the
// branch id is found before rights are asked, rights are known before slots are connected, and the
// final disabling comes after all the enabling. A second run would connect the slots again and
// create another menu.
void CMOXPropertiesRepoDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    setWindowTitle(Tr("Info"));
    if (g_ppixmapProperties) setWindowIcon(*g_ppixmapProperties);
    const QColor window = palette().color(QPalette::Window);
    m_peditBranch->setText(ToShownQString(m_strBranchName));
    VRQT_SetTextEditForComments(m_peditComments);
    for (QLineEdit* edit : {m_peditBranch, m_peditRepo, m_peditWorkingDir, m_peditTotalFiles, m_peditAccessibleFiles,
                            m_peditRemovedFiles, m_peditTotalSubrepos, m_peditAccessibleSubrepos,
                            m_peditRemovedSubrepos})
        SetQtWidgetReadOnly(edit, window, true);
    SetQtWidgetReadOnly(m_peditComments, window, true);
    // Editing of groups starts off. slotSecurityModify is what turns it on, once the entries have
    // arrived and the user may change them.
    EnableSecurityEditControls(false);

    m_treewidgetRemovedItems->setRootIsDecorated(false);
    m_treewidgetRemovedItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetRemovedItems->setHeaderLabels({Tr("Item"), Tr("Type"), Tr("Remove Comments")});
    m_treewidgetShadows->setRootIsDecorated(false);
    m_treewidgetShadows->setSelectionMode(QAbstractItemView::NoSelection);
    SetQtWidgetReadOnly(m_treewidgetShadows, window, true);
    m_treewidgetShadows->setHeaderLabels({Tr("Shadow Path"), Tr("Recursive"), Tr("Timestamp"), Tr("EOL Format")});
    m_treewidgetGroups->setRootIsDecorated(false);
    m_treewidgetGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treewidgetGroups->setHeaderLabels({Tr("Group"), Tr("Inherited From"), Tr("Security")});
    m_treewidgetGroups->m_swallowReturn = false;

    // Has to exist before slotUpdateButtonEnables is first called below, because that method
    // returns at once while there is no menu.
    m_pRemovedItemsMenu = new CMOXPopupMenu(this, nullptr);
    m_pRemovedItemsMenu->CreateMenu(CMOXPopupMenu::MenuRepositoryProperties, m_pRepoActions.get());
    const std::pair<QPushButton*, QAction*> commands[] = {
        {m_buttonHistory, m_pRepoActions->actionRepoPropHistory},
        {m_buttonProperties, m_pRepoActions->actionRepoPropProperties},
        {m_buttonRestore, m_pRepoActions->actionRepoPropRestore},
        {m_buttonDestroy, m_pRepoActions->actionRepoPropDestroy}};
    // The buttons take text and icon from their actions, so button and menu always read alike.
    // Setting the text also replaces the button's shortcut by the one the action's text defines,
    // or by none.
    for (const auto& [button, action] : commands) {
        if (!action) continue;
        button->setText(action->text());
        button->setIcon(action->icon());
    }

    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::reject);
    // Off until the end of this method, where it is known whether any control can be changed.
    m_buttonOK->setEnabled(false);

    if (doc && doc->ClientCache()) {
        CMOXBranchTreeModel* model = doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
        // The lookup hands over an object that the unique_ptr deletes. Just the id and the frozen
        // flag are kept; if the branch is not found, both members keep their earlier values.
        std::unique_ptr<CMOXBranch> found(model ? model->FindMOXBranchByName(m_strBranchName, m_strMainlineName)
                                                : nullptr);
        if (found) {
            m_nBranchID = found->GetDBRecordID();
            m_bBranchFrozen = (found->m_flags & CMOXBranch::kFlagFrozen) != 0;
        }
    }
    // Asked here and not earlier because CanUserDo uses the branch id set just above.
    const bool mayChange = doc && CanUserDo(kChangeFileProperties);
    // This and the destroy right are kept in members, since slotUpdateButtonEnables combines them
    // with the selection and the frozen flag each time the selection changes.
    m_bCanRestore = doc && CanUserDo(kAddFile);
    m_bCanDestroy = doc && CanUserDo(kDestroyFile);
    // A double-click restores whenever the user may add files, a frozen
    // branch too: the server answers for the branch, and its refusal is shown.
    if (m_bCanRestore) {
        connect(m_buttonRestore, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotactionRepoPropRestore);
        connect(m_treewidgetRemovedItems, &QTreeWidget::itemDoubleClicked, this,
                &CMOXPropertiesRepoDlg::slotactionRepoPropRestore);
    }
    if (m_bCanDestroy)
        connect(m_buttonDestroy, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotactionRepoPropDestroy);
    // History and Properties are connected without asking a right, unlike the two commands above
    // that change the repository.
    connect(m_buttonProperties, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotactionRepoPropProperties);
    connect(m_buttonHistory, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotactionRepoPropHistory);
    // Nothing is selected yet, so this first call turns all four commands off. Later calls come
    // from the selection signal.
    slotUpdateButtonEnables();
    connect(m_treewidgetRemovedItems, &QTreeWidget::itemSelectionChanged, this,
            &CMOXPropertiesRepoDlg::slotUpdateButtonEnables);
    m_treewidgetRemovedItems->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_treewidgetRemovedItems, &QWidget::customContextMenuRequested, this,
            &CMOXPropertiesRepoDlg::slotContextMenu);

    FillModes(m_comboCodeReviewCheckIn);
    FillModes(m_comboCodeReviewAddFiles);
    // Connected before the record is loaded, so that ticking the button in GetPropertiesToDlg
    // shows the settings group by itself.
    connect(m_radioConfigureCodeReview, &QRadioButton::toggled, m_groupCodeReviewSettings, &QWidget::setVisible);
    m_radioInheritCodeReview->setChecked(true);
    // Hidden by hand: the configure button was not ticked before, so choosing the inherit button
    // makes it emit no toggled signal that would hide the group.
    m_groupCodeReviewSettings->setVisible(false);
    if (doc && !mayChange)
        for (QWidget* widget : std::initializer_list<QWidget*>{m_radioInheritCodeReview, m_radioConfigureCodeReview,
                                                               m_comboCodeReviewCheckIn, m_comboCodeReviewAddFiles})
            widget->setEnabled(false);

    m_bIntegrationEnabled = doc && doc->IsVUDurIntegrationEnabled();
    if (m_bIntegrationEnabled) {
        FillModes(m_comboZQOptionDefect);
        FillModes(m_comboZQOptionTestCase);
        FillModes(m_comboZQOptionRequrement);
        connect(m_radioZQOptionUseOwn, &QRadioButton::toggled, m_groupZQOptions, &QWidget::setVisible);
        m_radioZQOptionInherit->setChecked(true);
        m_groupZQOptions->setVisible(false);
        CMOXZQDatabaseConfigurationList* connections = nullptr;
        // The call fills a pointer the dialog then owns. On success it replaces the previous list;
        // on failure whatever was returned is deleted at once and the combo stays without names.
        if (doc->Comms() && doc->Comms()->FetchZQDatabaseConfigurationsData(connections) == kCmdStatusOK) {
            delete m_pZQDatabaseConfigs;
            m_pZQDatabaseConfigs = connections;
        } else {
            delete connections;
        }
        for (uint32_t i = 1; m_pZQDatabaseConfigs && i <= m_pZQDatabaseConfigs->GetCount(); ++i)
            if (const CMOXZQDatabaseConfiguration* c = m_pZQDatabaseConfigs->GetZQDatabaseConfiguration(i))
                AddShownName(*m_comboDefaultZQDB, c->GetConnectionName());
        // Connected after the names are filled in, because the first item added already changes
        // the current index and would run the slot too early.
        connect(m_comboDefaultZQDB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXPropertiesRepoDlg::slotDefaultZQDBSelectionChanged);
        if (!mayChange)
            for (QWidget* widget : std::initializer_list<QWidget*>{m_comboZQOptionDefect, m_comboZQOptionTestCase,
                                                                   m_comboZQOptionRequrement, m_comboDefaultZQDB,
                                                                   m_radioZQOptionInherit, m_radioZQOptionUseOwn})
                widget->setEnabled(false);
    } else {
        // removeTab takes the page out of view but does not delete it. The controls on it stay
        // valid, so GetPropertiesToDlg can load them without asking whether the tab is there.
        m_ptab->removeTab(m_ptab->indexOf(m_tabpageBrindelProIntegration));
    }

    // One answer governs the whole tab: its selection settings and signal are set up when the
    // groups may be seen, and the page is taken out otherwise.
    const bool maySeeSecurity = CanUserDoGlobal(kViewSecurityGroup);
    if (maySeeSecurity) {
        m_treewidgetGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The list works as a set of ticks and not as a selection: slotSecurityCommandItemClicked
        // reacts to the item itself, and the state is shown by its icon.
        m_listwidgetCommandSecurity->setSelectionMode(QAbstractItemView::NoSelection);
        m_listwidgetCommandSecurity->setMouseTracking(true);
    } else {
        m_ptab->removeTab(m_ptab->indexOf(m_tabpageSecurity));
    }
    if (!doc || (!maySeeSecurity && !(m_bIntegrationEnabled && CanUserDoGlobal(kEditIntegration)))) {
        m_buttonCancel->setText(Tr("&Close"));
        m_buttonCancel->setFocus(Qt::OtherFocusReason);
    }
    if (maySeeSecurity)
        connect(m_treewidgetGroups, &QTreeWidget::itemSelectionChanged, this,
                &CMOXPropertiesRepoDlg::slotSecurityListSelectionChanged);
    // Without the right to edit, none of these slots is connected and Modify is hidden, leaving
    // the tab for viewing. slotSecurityModify asks the right again, because GetPropertiesToDlg
    // also calls it directly.
    if (CanUserDoGlobal(kEditSecurityGroup)) {
        connect(m_buttonModify, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotSecurityModify);
        connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotSecurityAddGroup);
        connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotSecurityRemoveGroup);
        connect(m_buttonEnableAll, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotSecurityEnableAll);
        connect(m_buttonDisableAll, &QPushButton::clicked, this, &CMOXPropertiesRepoDlg::slotSecurityDisableAll);
        connect(m_listwidgetCommandSecurity, &QListWidget::itemPressed, this,
                &CMOXPropertiesRepoDlg::slotSecurityCommandItemClicked);
        connect(m_listwidgetCommandSecurity, &QListWidget::itemActivated, this,
                &CMOXPropertiesRepoDlg::slotSecurityCommandItemClicked);
    } else {
        m_buttonModify->hide();
    }
    if (!doc || !CanUserDoGlobal(kManageShadowFolders)) m_ptab->removeTab(m_ptab->indexOf(m_tabpageShadows));

    if (doc && doc->ClientCache()) {
        // Workflows marked for deletion are left out. The names are sorted first and each workflow
        // is then found again by name, which gives an alphabetical combo without reordering the
        // cached list. The id goes along as item data, and later code compares ids, not texts.
        const std::shared_ptr<CMOXWorkflowList> workflows = doc->ClientCache()->GetWorkflowList(this);
        if (workflows) {
            CZQStringList names;
            for (uint32_t i = 1; i <= workflows->GetCount(); ++i)
                if (const CMOXWorkflow* flow = workflows->FetchWorkflowAt(i))
                    if (!flow->IsMarkedForDeletion()) names.AddStringToList(flow->GetName());
            names.SortAscending();
            for (uint32_t i = 1; i <= names.GetCount(); ++i)
                if (const CMOXWorkflow* flow = workflows->FindWorkflowWithName(*names.GetStringAt(i)))
                    AddShownName(*m_comboWorkflowTemplate, flow->GetName(), uint(flow->GetDBRecordID()));
        }
    }
    for (QLineEdit* edit : {m_editWorkflowName, m_editWorkflowDescription, m_editDefaultState})
        SetQtWidgetReadOnly(edit, window, true);
    // clicked answers just to the user, not to setChecked. That is why GetPropertiesToDlg calls
    // slotWorkflowRadioChanged itself after it has ticked a button.
    for (QRadioButton* radio : {m_radioNoWorkflow, m_radioUseParentWorkflow, m_radioCustomWorkflow})
        connect(radio, &QRadioButton::clicked, this, &CMOXPropertiesRepoDlg::slotWorkflowRadioChanged);
    // activated, too, is sent for a choice by the user alone, so inserting or selecting an entry
    // while loading does not run the slot.
    connect(m_comboWorkflowTemplate, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXPropertiesRepoDlg::slotWorkflowComboChanged);
    // The radio buttons being disabled also keeps the combo off later on, as
    // slotWorkflowRadioChanged copies the state of the custom button to it.
    if (!mayChange)
        for (QWidget* widget : std::initializer_list<QWidget*>{m_radioNoWorkflow, m_radioUseParentWorkflow,
                                                               m_radioCustomWorkflow, m_comboWorkflowTemplate})
            widget->setEnabled(false);

    // OK comes on when code review, workflow or integration settings can be changed. A user who
    // may edit nothing but security gets it from slotSecurityModify instead.
    if (!m_bReadOnly)
        m_buttonOK->setEnabled(m_radioConfigureCodeReview->isEnabled() || m_radioNoWorkflow->isEnabled() ||
                               (m_bIntegrationEnabled && m_radioZQOptionUseOwn->isEnabled()));
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonHistory, m_buttonProperties, m_buttonRestore,
                                m_buttonDestroy, m_buttonModify, m_buttonAdd, m_buttonRemove, m_buttonEnableAll,
                                m_buttonDisableAll})
        SetQtMacSizeFix(button);
    for (QPushButton* button : {m_buttonHistory, m_buttonProperties, m_buttonRestore, m_buttonDestroy})
        SetQtMacIconFix(button);
    // Comes last so that it overrides what was enabled above. Read-only goes before frozen,
    // because the frozen case would open the removed items again.
    if (m_bReadOnly)
        DisableAll();
    else if (m_bBranchFrozen)
        disableForFrozenBranch();
}

// Loads first and shows afterwards, with the wait cursor limited to the inner block so that it is
// gone when the modal loop starts. The columns are sized after loading, as their widths depend on
// the texts in the rows.
int CMOXPropertiesRepoDlg::exec() {
    {
        CVRChangeCursor wait(Qt::WaitCursor);
        InitializeCtrls();
        GetPropertiesToDlg();
        for (CMOXTreeWidget* tree : {m_treewidgetRemovedItems, m_treewidgetGroups, m_treewidgetShadows})
            for (int c = 0; c < tree->columnCount(); ++c) tree->resizeColumnToContents(c);
    }
    return CMOXDialog::exec();
}

void CMOXPropertiesRepoDlg::DisableAll() {
    // With nothing left to save, OK disappears and the other button reads Close and takes the
    // focus.
    m_buttonOK->hide();
    m_buttonCancel->setText(Tr("&Close"));
    m_buttonCancel->setFocus(Qt::OtherFocusReason);
    // Whole pages are switched off here, except on the Security tab, where just the buttons and
    // the check box are, so that its groups can still be selected and their commands read. The
    // General tab is not touched, as its fields are read-only anyway.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_tabpageRemovedItems, m_tabpageBrindelProIntegration, m_tabpageWorkflow, m_tabCodeReview,
             m_buttonModify, m_buttonAdd, m_buttonRemove, m_buttonEnableAll, m_buttonDisableAll,
             m_checkboxForceChildSecurity, m_tabpageShadows})
        widget->setEnabled(false);
}

void CMOXPropertiesRepoDlg::disableForFrozenBranch() {
    show();
    DisableAll();
    // The removed items can be browsed on a frozen branch too: their history and properties stay
    // available, while slotUpdateButtonEnables keeps the Restore and Destroy buttons off.
    m_tabpageRemovedItems->setEnabled(true);
}

// Loads the tabs over one connection: the repository record, then the security entries, then the
// shadow folders. Each later step needs the one before to have succeeded and the user to hold its
// right. Runs at start and again after a restore, so every part has to cope with controls that are
// already filled. Returns whether the security request succeeded if one was sent, otherwise
// whether the properties arrived.
bool CMOXPropertiesRepoDlg::GetPropertiesToDlg() {
    CMOXClientDoc* doc = GetClientDoc();
    // Starts as a failure, so that having no document, no list or no communications object is
    // reported at the end like a failed request.
    CMOXResult result = CMOXResult::Of(kCmdStatusClientFailure);
    bool propertyOk = false, securitySent = false, securityOk = false;
    std::unique_ptr<CMOXConnectionScope> connection;
    if (doc && m_pRepoList && doc->Comms()) {
        connection = std::make_unique<CMOXConnectionScope>(doc);
        result = CMOXResult::Of(connection->Status());
    }
    if (connection && connection->IsConnected()) {
        result = CMOXResult();
        // The first entry is looked at just to see that it is a repository; the path requested
        // comes from m_pRepoItem.
        const CMOXFileListObj* first = m_pRepoList->FetchMOXFileListObjAt(1);
        if (first && first->IsRepository()) {
            m_peditRepo->setText(ToShownQString(m_pRepoItem->m_repositoryPath));
            CZQString location, itemName;
            RequestPlace(location, itemName);
            // The removed-items rows point into the record: they go with it,
            // so a failed reload leaves none pointing at freed memory.
            m_treewidgetRemovedItems->clearSelection();
            m_treewidgetRemovedItems->clear();
            delete m_pRepository;
            m_pRepository = nullptr;
            CMOXItemProperties properties;
            result = MOXGetItemProperties(*doc->Comms(), location, m_strBranchName, itemName, properties);
            if (result.Ok()) propertyOk = true;
            if (result.Ok() && properties.repository) {
                // The record moves from the reply to the dialog, which needs it for as long as
                // rows point into it and accept compares against it.
                m_pRepository = properties.repository.release();
                const bool top = IsTopRepository();
                // The workflow "Use parent repository workflow" shows: as the
                // repository tree records it for the parent; the server's
                // default without such a row.
                if (!top) {
                    // A top repository has no parent row, so this is asked for the others alone.
                    const std::optional<int32_t> recorded =
                        TreeParentWorkflowID(*doc, m_strBranchName, m_pRepoItem->m_repositoryPath);
                    if (recorded) m_nParentWorkflowID = *recorded;
                }
                // General.
                m_peditWorkingDir->setText(ToShownQText(properties.workingDirectory, false));
                m_peditComments->setPlainText(ToShownQText(m_pRepository->m_notes, true));
                const CRepositoryFileList& files = m_pRepository->GetFiles();
                const CRepositoryObjList& subs = m_pRepository->GetSubRepositories();
                // An example of the numbers: with 10 files of which 3 are removed, the tab shows
                // 10, 7 and 3. With 5 sub-repositories, one excluded and one of the others marked
                // for deletion, it shows 4, 3 and 1. Excluded ones count nowhere, not even in the
                // total.
                uint32_t accessibleFiles = 0, totalSubs = 0, accessibleSubs = 0;
                for (uint32_t i = 1; i <= files.GetCount(); ++i)
                    if (const CRepositoryFile* f = files.FetchRepositoryFileAt(i))
                        if (!f->IsRemoved()) ++accessibleFiles;
                for (uint32_t i = 1; i <= subs.GetCount(); ++i) {
                    const CRepositoryObj* sub = subs.FetchRepositoryObjAt(i);
                    if (!sub || sub->IsExcluded()) continue;
                    ++totalSubs;
                    if (!sub->IsMarkedForDeletion()) ++accessibleSubs;
                }
                m_peditTotalFiles->setText(QString::number(files.GetCount()));
                m_peditAccessibleFiles->setText(QString::number(accessibleFiles));
                m_peditRemovedFiles->setText(QString::number(files.GetCount() - accessibleFiles));
                m_peditTotalSubrepos->setText(QString::number(totalSubs));
                m_peditAccessibleSubrepos->setText(QString::number(accessibleSubs));
                m_peditRemovedSubrepos->setText(QString::number(totalSubs - accessibleSubs));
                // Puts the internal ids into the What's This help of the repository field, where
                // they can be looked up without taking room in the dialog. The signed ids are cast
                // so that they print as unsigned 32-bit numbers.
                CZQGrowString debug;
                debug += "*** DEBUG: internal info ***\n BranchID: [";
                debug += Decimal(static_cast<uint32_t>(m_pRepository->m_branchID));
                debug += "]\n Archive RepoID: [";
                debug += Decimal(static_cast<uint32_t>(m_pRepository->m_archiveRepositoryID));
                debug += "]\n Branch RepoID: [";
                debug += Decimal(m_pRepository->GetDBRecordID());
                debug += "]";
                m_peditRepo->setWhatsThis(ToQString(debug));

                // Removed Items: every removed sub-repository and file. The
                // sub-repositories are walked over the whole list, not only
                // over as many positions as are counted above, so that none
                // past them goes unlisted (and unrestorable); those the branch
                // leaves out are neither counted nor listed.
                auto comment = [](const std::vector<CZQString>& texts, uint32_t at) {
                    // The comments are matched by the item's position in the whole list, starting
                    // at 1, not by its place among the removed ones. If items 2 and 5 are removed,
                    // their comments are texts[1] and texts[4]. A position past the end gives an
                    // empty text, so a shorter reply does no harm.
                    const QString shown = at >= 1 && at <= texts.size() ? ToShownQLine(texts[at - 1]) : QString();
                    return shown.trimmed();
                };
                for (uint32_t i = 1; i <= subs.GetCount(); ++i) {
                    CRepositoryObj* sub = subs.FetchRepositoryObjAt(i);
                    if (!sub || sub->IsExcluded() || !sub->IsMarkedForDeletion()) continue;
                    auto* row = new CMOXTreeWidgetItem(m_treewidgetRemovedItems);
                    SetShownName(row, 0, sub->m_name);
                    row->setText(1, Tr("repository"));
                    row->setText(2, comment(properties.removedRepositoryComments, i));
                    // Repositories keep their pointer in column 1, files in column 0 further down.
                    // slotactionRepoPropHistory tells the kinds apart by which of the two is set,
                    // so neither may move to the other column.
                    row->setData(1, Qt::UserRole, QVariant::fromValue(static_cast<void*>(sub)));
                }
                for (uint32_t i = 1; i <= files.GetCount(); ++i) {
                    CRepositoryFile* f = files.FetchRepositoryFileAt(i);
                    if (!f || !f->IsRemoved()) continue;
                    auto* row = new CMOXTreeWidgetItem(m_treewidgetRemovedItems);
                    SetShownName(row, 0, f->m_name);
                    row->setText(1, Tr("file"));
                    row->setText(2, comment(properties.removedFileComments, i));
                    // The counterpart of the repository rows above: column 0 here means a file.
                    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(f)));
                }
                m_treewidgetRemovedItems->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);

                // Code Review.
                if (top) {
                    m_radioInheritCodeReview->setEnabled(false);
                    m_radioConfigureCodeReview->setChecked(true);
                    // The loaded record is changed as well as the controls. accept compares
                    // against it, so the forced choice does not look like a change made by the
                    // user.
                    m_pRepository->m_inheritCodeReviewSettings = false;
                }
                // Inheriting repositories skip this block; the mode combos are filled from the
                // record just when it has settings of its own.
                if (top || !m_pRepository->m_inheritCodeReviewSettings) {
                    m_radioConfigureCodeReview->setChecked(true);
                    const CMOXCodeReviewRepoSettings& review = m_pRepository->GetCodeReviewSettings();
                    SelectData(m_comboCodeReviewCheckIn, review.m_onCheckin);
                    SelectData(m_comboCodeReviewAddFiles, review.m_onAddFiles);
                }

                // Issue tracker (its controls load even when the tab is gone).
                if (top) {
                    m_radioZQOptionInherit->setEnabled(false);
                    m_radioZQOptionUseOwn->setChecked(true);
                    // Same treatment as for code review: a top repository cannot inherit, and the
                    // record is adjusted so that accept sees no difference in the choice.
                    m_pRepository->m_inheritIntegrationSettings = false;
                }
                if (!top && m_pRepository->m_inheritIntegrationSettings) {
                    m_radioZQOptionInherit->setChecked(true);
                } else {
                    m_radioZQOptionUseOwn->setChecked(true);
                    const CMOXZQProRepositoryIntegration& settings = m_pRepository->GetVUDurIntegrationSettings();
                    m_checkCanOverrideZQDB->setChecked(settings.m_canOverrideDefaultConnection);
                    const CZQString& stored = settings.m_defaultConnectionName;
                    // An empty stored name is not searched for; it leads straight to the "<not
                    // set>" marker. A name that no connection has gets a marker too, for example
                    // "Old <invalid>" for a stored "Old".
                    int at = stored.IsEmpty() ? -1 : FindShownName(*m_comboDefaultZQDB, stored);
                    if (at < 0) {
                        // The marker of a name no connection has keeps the
                        // name's bytes, which a save sends back unchanged.
                        const QString marker = stored.IsEmpty()
                                                   ? QString::fromUtf8(kNotSet)
                                                   : ToShownQString(stored) + QString::fromUtf8(kInvalidSuffix);
                        // A marker added by an earlier load is found again here, so reloading does
                        // not pile up copies of it.
                        at = m_comboDefaultZQDB->findText(marker, Qt::MatchExactly | Qt::MatchCaseSensitive);
                        if (at < 0) {
                            m_comboDefaultZQDB->insertItem(0, marker);
                            if (!stored.IsEmpty())
                                m_comboDefaultZQDB->setItemData(0, RawNameBytes(stored), kShownNameRawRole);
                            at = 0;
                        }
                    }
                    // The index may already be the current one, in which case Qt sends no signal;
                    // the slot is therefore called by hand on the next line. That comes after the
                    // check box was set, because the slot may overrule it.
                    m_comboDefaultZQDB->setCurrentIndex(at);
                    slotDefaultZQDBSelectionChanged();
                    SelectData(m_comboZQOptionDefect, int(settings.m_defectMode));
                    SelectData(m_comboZQOptionTestCase, int(settings.m_testCaseMode));
                    SelectData(m_comboZQOptionRequrement, int(settings.m_requirementMode));
                }
                if (top) m_radioUseParentWorkflow->setText(Tr("Use the default workflow"));

                // Workflow.
                m_nOrigWorkflowMode = m_pRepository->m_workflowMode;
                const std::shared_ptr<CMOXWorkflowList> workflows =
                    doc->ClientCache() ? doc->ClientCache()->GetWorkflowList(nullptr) : nullptr;
                if (m_nOrigWorkflowMode == kWorkflowParent) {
                    if (workflows) {
                        m_radioUseParentWorkflow->setChecked(true);
                        // No template applies in this mode. Template ids are compared with this
                        // value as int32_t, so -1 stands for none.
                        m_nOrigWorkflowID = -1;
                    }
                } else if (m_nOrigWorkflowMode == kWorkflowTemplate) {
                    m_radioCustomWorkflow->setChecked(true);
                    m_nOrigWorkflowID = m_pRepository->m_workflowID;
                    int found = -1;
                    // Searched by id and not by name, so a renamed workflow is still found.
                    for (int i = 0; i < m_comboWorkflowTemplate->count() && found < 0; ++i)
                        if (m_comboWorkflowTemplate->itemData(i).toUInt() == uint32_t(m_nOrigWorkflowID)) found = i;
                    if (found < 0) {
                        // The stored template is not among the offered ones, for example because
                        // it is marked for deletion. The extra row shows this instead of silently
                        // selecting another workflow, and m_nOrigWorkflowID still holds the stored
                        // id.
                        m_comboWorkflowTemplate->insertItem(0, Tr("<Invalid workflow>"), uint(kInvalidWorkflow));
                        found = 0;
                    }
                    m_comboWorkflowTemplate->setCurrentIndex(found);
                } else {
                    m_radioNoWorkflow->setChecked(true);
                    m_nOrigWorkflowID = -1;
                    PopulateWorkflowDetails(nullptr);
                }
                // Setting the radio buttons in code sends no clicked signal, so the combo state
                // and the details box are brought up to date here.
                slotWorkflowRadioChanged();
            }
        }

        if (result.Ok() && CanUserDoGlobal(kViewSecurityGroup)) {
            // The groups' rows and the command list point into the entries:
            // they go first, and editing stays off until a good reply
            // fills the entries again.
            const bool wasModifying = m_bModifyingSecurity;
            m_bModifyingSecurity = false;
            m_listwidgetCommandSecurity->clear();
            m_treewidgetGroups->clear();
            EnableSecurityEditControls(false);
            delete m_pSecurityEditInfo;
            m_pSecurityEditInfo = nullptr;
            delete m_pSecurityGroups;
            m_pSecurityGroups = nullptr;
            if (m_pSecurityItems) m_pSecurityItems->EmptyListAndDeleteContents();
            delete m_pSecurityItems;
            m_pSecurityItems = nullptr;
            CRepositorySecurityEditInfo* info = nullptr;
            CMOXSecurityGroupList* groups = nullptr;
            securitySent = true;
            result = doc->Comms()->ResultOf(doc->Comms()->GetRepositorySecurityProperties(
                m_pRepoItem->m_repositoryPath, m_strBranchName, info, groups));
            // Both results are taken over before the status is looked at, so they are freed on
            // every path, including a failed request or a reply with one of the two absent.
            std::unique_ptr<CRepositorySecurityEditInfo> heldInfo(info);
            std::unique_ptr<CMOXSecurityGroupList> heldGroups(groups);
            securityOk = result.Ok();
            if (securityOk && heldInfo && heldGroups) {
                // The working copy of the entries, through their wire form.
                CZQReqBuffer buffer;
                // Writing the list to a buffer and reading it back gives entries of its own. Edits
                // change these, while m_list1 in the received record stays as the server sent it
                // and serves BuildSecurityToSend as the basis for comparison. The cursor has to be
                // set behind the header before reading.
                heldInfo->m_list1.WriteMembersToReqBuffer(buffer);
                buffer.SetCursor(CZQReqBuffer::kHeaderSize);
                m_pSecurityItems = new CRepositorySecurityEditItemList;
                m_pSecurityItems->ReadMembersFromReqBuffer(buffer);
                // The mode decides the sentence here and the editing rules below: in mode 1 the
                // permissions cannot be edited from this branch, in mode 2 they belong to this
                // branch, and modes 0 and 3 share one text because a change affects all branches.
                switch (heldInfo->m_mode) {
                    case 1:
                        m_labelSecurityDescription->setText(
                            Tr("This repository inherits security from its parent branch. To modify security "
                               "permissions, go to the parent branch."));
                        break;
                    case 2:
                        m_labelSecurityDescription->setText(
                            Tr("This repository uses security that only applies to this branch and child branches "
                               "that inherit this branch's security."));
                        break;
                    case 0:
                    case 3:
                        m_labelSecurityDescription->setText(
                            Tr("This repository uses security that applies to all branches in the mainline branch. "
                               "Modifying security will affect all branches."));
                        break;
                    default:
                        break;
                }
                // Read before release, since heldInfo is null afterwards.
                const uint32_t mode = heldInfo->m_mode;
                m_pSecurityEditInfo = heldInfo.release();
                m_pSecurityGroups = heldGroups.release();
                // Needs both the working entries and the group names, so it can run only after the
                // members are set. It also has to come before slotSecurityModify, which works on
                // the rows' selection.
                RefreshSecurityGroupList();
                // Mode 1 keeps Modify visible but off. Mode 2 has no need for the button, as
                // editing starts at once. In the other modes the user presses it, unless editing
                // was already on before the reload.
                if (mode == 1) {
                    m_buttonModify->setEnabled(false);
                } else if (mode == 2) {
                    m_buttonModify->hide();
                    slotSecurityModify();
                } else if (wasModifying) {
                    slotSecurityModify();
                }
            }
        }

        if (result.Ok() && CanUserDoGlobal(kManageShadowFolders)) {
            if (m_pShadowFolders) m_pShadowFolders->EmptyListAndDeleteContents();
            delete m_pShadowFolders;
            m_pShadowFolders = nullptr;
            CShadowFolderStubList* shadows = nullptr;
            result = doc->Comms()->ResultOf(
                doc->Comms()->GetShadowFolderStubList(&m_strBranchName, &m_pRepoItem->m_repositoryPath, shadows));
            if (result.Ok() && shadows) {
                m_pShadowFolders = shadows;
            } else if (shadows) {
                // A list that came with a failed request is not shown, but it still has to be
                // freed with its contents.
                shadows->EmptyListAndDeleteContents();
                delete shadows;
            }
            // The rows point into the list: a failed reload leaves none behind.
            RefreshShadowFolderList();
        }
        // Given back before the failure is reported, so that the connection is not held while a
        // message waits for the user.
        connection->Release();
    }
    MOXShowFailure(this, CZQString("Error getting repository info: "), result, g_ppixmapProperties);
    // The security answer takes precedence once that request was sent; a failure with the shadow
    // folders is reported but does not change the return value.
    return securitySent ? securityOk : propertyOk;
}

// Rebuilds the group rows from the working entries and ends with nothing selected. Callers that
// want a row selected call SetSelectedGroupByDataPtr afterwards, with the entry and not the row,
// since all rows are new.
void CMOXPropertiesRepoDlg::RefreshSecurityGroupList() {
    if (!m_pSecurityItems || !m_pSecurityGroups) return;
    m_treewidgetGroups->clearSelection();
    m_treewidgetGroups->clear();
    for (uint32_t i = 1; i <= m_pSecurityItems->GetCount(); ++i) {
        CRepositorySecurityEditItem* entry = m_pSecurityItems->GetItemAt(i);
        // m_flag2 marks an entry as removed. It stays in the list but gets no row.
        if (!entry || entry->m_flag2) continue;
        CZQString name;
        // Group id 0 is no real group but stands for all groups without an entry of their own, so
        // there is no name to look up.
        if (entry->m_groupID == 0)
            name = CZQString("<All other groups>");
        else
            m_pSecurityGroups->GetGroupNameBasedonID(entry->m_groupID, name);
        // m_value1 tells where the permissions come from: 0 is an own entry, 2 the server level
        // default, and otherwise m_groupName holds the name of the place inherited from.
        const QString inherited = entry->m_value1 == 0   ? Tr("<not inherited>")
                                  : entry->m_value1 == 2 ? Tr("<server level default>")
                                                         : ToShownQString(entry->m_groupName);
        CZQString quick;
        entry->m_permissions.GetQuickDescription(quick);
        auto* row = new CMOXTreeWidgetItem(m_treewidgetGroups);
        row->setText(0, ToShownQString(name));
        row->setText(1, inherited);
        row->setText(2, ToQString(quick));
        // The row points at the working entry itself, so edits through SelectedEntry change the
        // data that accept sends. Entries may therefore be freed only if the rows are rebuilt
        // right after.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(entry)));
    }
    m_treewidgetGroups->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_treewidgetGroups->clearSelection();
    m_treewidgetGroups->setCurrentItem(nullptr);
    if (m_treewidgetGroups->topLevelItemCount() > 0 && m_bModifyingSecurity) SetCheckPointer();
    for (int c = 0; c < m_treewidgetGroups->columnCount(); ++c) m_treewidgetGroups->resizeColumnToContents(c);
    // Brings the command list and the buttons in line with the empty selection.
    slotSecurityListSelectionChanged();
}

CRepositorySecurityEditItem* CMOXPropertiesRepoDlg::SelectedEntry() const {
    // Gives null when no row is selected, which callers take as nothing to do. The entry belongs
    // to m_pSecurityItems.
    QTreeWidgetItem* row = m_treewidgetGroups->GetFirstSelectedItem();
    return row ? static_cast<CRepositorySecurityEditItem*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void CMOXPropertiesRepoDlg::SetSelectedGroupByDataPtr(const void* entry) {
    // Looks for the row by the address of its entry, since names need not be unique and sorting
    // moves rows. Null, or an entry without a row, selects the first row instead; an empty tree
    // stays without a selection.
    m_treewidgetGroups->clearSelection();
    for (int i = 0; i < m_treewidgetGroups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_treewidgetGroups->topLevelItem(i);
        if (row->data(0, Qt::UserRole).value<void*>() != entry) continue;
        row->setSelected(true);
        m_treewidgetGroups->setCurrentItem(row);
        return;
    }
    if (QTreeWidgetItem* row = m_treewidgetGroups->topLevelItem(0)) {
        row->setSelected(true);
        m_treewidgetGroups->setCurrentItem(row);
    }
}

namespace {

// The permission all others depend on. Without it slotSecurityListSelectionChanged shows every
// command as not granted, and taking it away clears the whole entry.
constexpr uint32_t kViewRepositoryList = 0x0001;
// A command item carries its permission bit and its state in these roles. The icon just shows the
// state and is not read back.
constexpr int kBitRole = Qt::UserRole;
constexpr int kGrantedRole = Qt::UserRole + 1;

const CRepositorySecurityEditItem* EntryOfGroup(const CRepositorySecurityEditItemList& list, uint32_t group) {
    // Finds the first entry of the group that is not marked removed, or null. Asked with 0, it
    // tells whether there is an own entry for all other groups, which rules out inheriting.
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (const CRepositorySecurityEditItem* e = list.GetItemAt(i))
            if (!e->m_flag2 && e->m_groupID == group) return e;
    return nullptr;
}

void TakeEntry(CRepositorySecurityEditItemList& list, const CRepositorySecurityEditItem* entry) {
    // Finds the entry by address, takes that one element out of the list and deletes it. The
    // caller's pointer is invalid afterwards, and entries behind it move up by one, so loops that
    // call this run from the end.
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (list.GetItemAt(i) == entry) {
            list.RemoveItemsAt(1, i);
            delete entry;
            return;
        }
}

QListWidgetItem* CommandItem(uint32_t bit, bool granted) {
    CZQString text;
    CPermissions::GetGUITextForPermission(bit, text);
    // The item has no parent yet; it belongs to the caller until it is added to the list widget.
    auto* item = new QListWidgetItem(ToQString(text));
    item->setData(kBitRole, bit);
    item->setData(kGrantedRole, granted);
    QPixmap* icon = granted ? g_ppixmapCheck : g_ppixmapClear;
    if (icon) item->setIcon(QIcon(*icon));
    return item;
}

void SetQuick(QTreeWidgetItem* row, const CPermissions& permissions) {
    CZQString quick;
    permissions.GetQuickDescription(quick);
    // Updates just the summary column of one row, so that a change of permissions needs no rebuild
    // of the tree and keeps the selection.
    row->setText(2, ToQString(quick));
}

}  // namespace

// Rebuilds the command list for the selected group and sets the buttons to match. Besides
// answering the selection signal it is called directly after changes to an entry, so it has to
// work from the entry alone and not from what the list showed before.
void CMOXPropertiesRepoDlg::slotSecurityListSelectionChanged() {
    m_listwidgetCommandSecurity->setUpdatesEnabled(false);
    m_listwidgetCommandSecurity->clear();
    // Also null while no security record is loaded, which leaves the list empty and the buttons
    // unchanged.
    CRepositorySecurityEditItem* entry = m_pSecurityEditInfo ? SelectedEntry() : nullptr;
    if (!entry) {
        m_listwidgetCommandSecurity->setUpdatesEnabled(true);
        return;
    }
    // An entry without this permission cannot use the others, whatever bits are stored. With bits
    // 0x0006, for instance, the gate is false and the commands for 0x0002 and 0x0004 are shown as
    // not granted.
    const bool gate = entry->m_permissions.CanUserDo(kViewRepositoryList);
    // The single bit moves up from 0x0001 to 0x4000, which gives fifteen commands in a fixed
    // order.
    for (uint32_t bit = 0x0001; bit <= 0x4000; bit <<= 1) {
        QListWidgetItem* item = CommandItem(bit, gate && entry->m_permissions.CanUserDo(bit));
        // While an own entry is edited, the dependent commands cannot be clicked until the view
        // permission is granted; slotSecurityCommandItemClicked tests for exactly these flags.
        if (bit != kViewRepositoryList && !gate && m_bModifyingSecurity && entry->m_value1 == 0)
            item->setFlags(Qt::NoItemFlags);
        m_listwidgetCommandSecurity->addItem(item);
    }
    // One button serves three actions, and its caption must name the one slotSecurityRemoveGroup
    // will take: Override for an inherited entry, Inherit when the parent has an entry for the
    // group and there is no own one for all other groups, and Remove otherwise. Both places have
    // to be changed together.
    if (entry->m_value1 != 0) {
        m_buttonRemove->setText(Tr("Ove&rride"));
    } else {
        const bool canInherit = m_pSecurityItems && EntryOfGroup(m_pSecurityEditInfo->m_list2, entry->m_groupID) &&
                                !EntryOfGroup(*m_pSecurityItems, 0);
        m_buttonRemove->setText(canInherit ? Tr("Inhe&rit") : Tr("&Remove"));
    }
    if (m_bModifyingSecurity) {
        // Inherited permissions cannot be changed in place; the entry must be overridden first.
        m_buttonEnableAll->setEnabled(entry->m_value1 == 0);
        m_buttonDisableAll->setEnabled(entry->m_value1 == 0);
        if (entry->m_value1 == 0) SetCheckPointer();
    }
    m_listwidgetCommandSecurity->setUpdatesEnabled(true);
}

// While the groups are edited, the pointer over the commands shows that a
// click ticks or clears one.
void CMOXPropertiesRepoDlg::SetCheckPointer() {
    // The tick picture serves as the pointer, with its hot spot at 5, 8 inside the picture.
    // Without the picture the normal pointer stays.
    if (g_ppixmapCheck) m_listwidgetCommandSecurity->setCursor(QCursor(*g_ppixmapCheck, 5, 8));
}

void CMOXPropertiesRepoDlg::EnableSecurityEditControls(bool on) {
    for (QWidget* widget : std::initializer_list<QWidget*>{m_buttonAdd, m_buttonRemove, m_buttonEnableAll,
                                                           m_buttonDisableAll, m_checkboxForceChildSecurity})
        widget->setEnabled(on);
}

void CMOXPropertiesRepoDlg::slotSecurityModify() {
    // Reached from the button and from GetPropertiesToDlg, so all conditions are checked here:
    // entries loaded, the right to edit, not read-only, and not mode 1, in which security comes
    // from the parent branch.
    if (!m_pSecurityEditInfo || !m_pSecurityItems || !CanUserDoGlobal(kEditSecurityGroup) || m_bReadOnly ||
        m_pSecurityEditInfo->m_mode == 1)
        return;
    EnableSecurityEditControls(true);
    m_buttonOK->setEnabled(true);
    m_buttonModify->setEnabled(false);
    // Has to be set before the list is rebuilt, because slotSecurityListSelectionChanged reads it
    // to decide which commands can be clicked and which buttons are on.
    m_bModifyingSecurity = true;
    slotSecurityListSelectionChanged();
}

void CMOXPropertiesRepoDlg::slotSecurityAddGroup() {
    if (!m_bModifyingSecurity || !m_pSecurityItems || !m_pSecurityGroups) return;
    CGenericListSelectDlg pick(GetClientDoc(), this, "Select a Group", true,
                               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    pick.setModal(true);
    pick.setWindowTitle(Tr("Select a Group"));
    if (g_ppixmapProperties) pick.setWindowIcon(*g_ppixmapProperties);
    pick.m_labelSelect->setText(Tr("Select a group:"));
    SwapQtOkCancelButtonsOnMac(pick.m_buttonOK, pick.m_buttonCancel);
    // Groups without an entry (one marked removed counts too).
    auto held = [this](uint32_t group) {
        for (uint32_t i = 1; i <= m_pSecurityItems->GetCount(); ++i)
            if (const CRepositorySecurityEditItem* e = m_pSecurityItems->GetItemAt(i))
                if (e->m_groupID == group) return true;
        return false;
    };
    // Offers just the groups that have no entry yet, so that a group cannot end up with two. The
    // entry for all other groups is offered last, under the same rule.
    for (uint32_t i = 1; i <= m_pSecurityGroups->GetCount(); ++i)
        if (const CMOXSecurityGroup* group = m_pSecurityGroups->FetchMOXSecurityGroupAt(i))
            if (!held(group->GetDBRecordID())) {
                auto* item = new QListWidgetItem(pick.m_listSelect);
                SetShownName(item, group->m_name);
            }
    const QString allOthers = QStringLiteral("<All other groups>");
    if (!held(0)) pick.m_listSelect->addItem(allOthers);
    if (pick.exec() != 1 || !pick.m_listSelect->currentItem()) return;
    const QListWidgetItem* picked = pick.m_listSelect->currentItem();
    // The fixed row and a real group of the same name are told apart by the raw name bytes: an
    // item that has them is a group, whatever its text reads.
    const bool others = picked->data(kShownNameRawRole).isNull() && picked->text() == allOthers;
    uint32_t id = 0;
    // A name that leads to no id, or to 0xFFFFFFFF, adds nothing.
    if (!others && (!m_pSecurityGroups->GetGroupIDBasedonName(RawNameOf(picked), id) || id == 0xFFFFFFFFu))
        return;
    auto* entry = new CRepositorySecurityEditItem;
    entry->m_groupID = id;
    // If the list refuses the entry it is still ours and must be deleted; otherwise the list holds
    // it from here on.
    if (!m_pSecurityItems->AddItem(entry)) {
        delete entry;
        return;
    }
    // An own entry for every other group ends all inheritance.
    if (id == 0)
        for (uint32_t i = m_pSecurityItems->GetCount(); i >= 1; --i) {
            // Counting down keeps the positions still to be visited valid when TakeEntry removes
            // one. The loop stops before 0, so the unsigned index does not wrap. The new entry is
            // not in danger, as just inherited ones, with m_value1 other than 0, are taken out.
            const CRepositorySecurityEditItem* e = m_pSecurityItems->GetItemAt(i);
            if (e && e->m_value1 != 0) TakeEntry(*m_pSecurityItems, e);
        }
    RefreshSecurityGroupList();
    SetSelectedGroupByDataPtr(entry);
    slotSecurityListSelectionChanged();
}

// Does one of three things to the selected entry, as announced by the button's caption: turns an
// inherited entry into an own one, turns an own one back into an inherited one, or removes it. All
// changes stay in the working copy until accept.
void CMOXPropertiesRepoDlg::slotSecurityRemoveGroup() {
    if (!m_bModifyingSecurity || !m_pSecurityItems || !m_pSecurityEditInfo) return;
    CRepositorySecurityEditItem* entry = SelectedEntry();
    if (!entry) return;
    const CRepositorySecurityEditItemList& parent = m_pSecurityEditInfo->m_list2;
    const CRepositorySecurityEditItem* inherited = EntryOfGroup(parent, entry->m_groupID);
    if (entry->m_value1 != 0) {
        // Overriding keeps the permissions as they were inherited and just drops the origin, so
        // the user starts editing from the values in force.
        entry->m_value1 = 0;
        entry->m_groupName = CZQString();
    } else if (inherited && !EntryOfGroup(*m_pSecurityItems, 0)) {
        // Going back to inheriting takes the parent's permissions at once, so the list shows what
        // will apply.
        entry->m_permissions = CPermissions(inherited->m_permissions.GetBits());
        if (inherited->m_value1 == 2) {
            entry->m_value1 = 2;
            entry->m_groupName = CZQString();
        } else {
            entry->m_value1 = 1;
            // Names the place the entry really comes from. If the parent, say "Release", has its
            // own entry, the origin is "Release"; if that entry was itself inherited from "Main",
            // the origin stays "Main".
            entry->m_groupName = inherited->m_value1 != 0 ? inherited->m_groupName : parent.m_name;
        }
    } else {
        if (entry->m_groupID == 0) {
            // Removing the own entry for all other groups lets inheritance work again: the
            // parent's entries return for groups that have none here. For example, with own
            // entries for 0 and 7 and the parent holding 7 and 9, just 9 comes back. This runs
            // before the entry is taken out below.
            for (uint32_t i = parent.GetCount(); i >= 1; --i) {
                const CRepositorySecurityEditItem* from = parent.GetItemAt(i);
                if (!from || EntryOfGroup(*m_pSecurityItems, from->m_groupID)) continue;
                auto* back = new CRepositorySecurityEditItem;
                back->m_groupID = from->m_groupID;
                back->m_permissions = CPermissions(from->m_permissions.GetBits());
                // Keeps the server level default as such and turns all else into inherited, since
                // an own entry of the parent is an inherited one here.
                back->m_value1 = from->m_value1 == 2 ? 2 : 1;
                back->m_groupName = from->m_value1 == 0 ? parent.m_name
                                    : from->m_value1 == 2 ? CZQString() : from->m_groupName;
                if (!m_pSecurityItems->AddItem(back)) delete back;
            }
        }
        TakeEntry(*m_pSecurityItems, entry);
        // The entry is deleted by now. With null, SetSelectedGroupByDataPtr selects the first row.
        entry = nullptr;
    }
    RefreshSecurityGroupList();
    SetSelectedGroupByDataPtr(entry);
    slotSecurityListSelectionChanged();
}

void CMOXPropertiesRepoDlg::slotSecurityEnableAll() {
    if (!m_bModifyingSecurity) return;
    if (CRepositorySecurityEditItem* entry = SelectedEntry(); entry && entry->m_value1 == 0) {
        // Just own entries can be changed in bulk; with an inherited one selected the call does no
        // more than refresh the list.
        entry->m_permissions = CPermissions(CPermissions::kAllPermissions);
        SetQuick(m_treewidgetGroups->GetFirstSelectedItem(), entry->m_permissions);
    }
    slotSecurityListSelectionChanged();
}

void CMOXPropertiesRepoDlg::slotSecurityDisableAll() {
    if (!m_bModifyingSecurity) return;
    if (CRepositorySecurityEditItem* entry = SelectedEntry(); entry && entry->m_value1 == 0) {
        // Clears the view permission too, so the rebuilt list shows all commands as not granted
        // and the dependent ones as not clickable.
        entry->m_permissions = CPermissions(0);
        SetQuick(m_treewidgetGroups->GetFirstSelectedItem(), entry->m_permissions);
    }
    slotSecurityListSelectionChanged();
}

// Turns one permission of the selected own entry on or off. Greyed commands, inherited entries and
// a dialog that is not in editing mode leave everything as it is.
void CMOXPropertiesRepoDlg::slotSecurityCommandItemClicked(QListWidgetItem* item) {
    if (!item || item->flags() == Qt::NoItemFlags || !m_bModifyingSecurity) return;
    const int at = m_listwidgetCommandSecurity->row(item);
    QTreeWidgetItem* row = m_treewidgetGroups->GetFirstSelectedItem();
    CRepositorySecurityEditItem* entry = SelectedEntry();
    if (at < 0 || !row || !entry || entry->m_value1 != 0) return;
    const uint32_t bit = item->data(kBitRole).toUInt();
    const bool granted = item->data(kGrantedRole).toBool();
    if (granted) {
        // Taking away the view permission takes all others with it, as they mean nothing without
        // it: 0x0007 becomes 0, whereas removing 0x0002 from it leaves 0x0005.
        entry->m_permissions.RemovePermission(bit);
        if (bit == kViewRepositoryList) entry->m_permissions = CPermissions(0);
    } else {
        // Adds the one bit and leaves the rest: 0x0001 with 0x0004 gives 0x0005.
        entry->m_permissions |= CPermissions(bit);
    }
    SetQuick(row, entry->m_permissions);
    // This bit decides whether the other commands can be clicked, so the whole list is rebuilt.
    // That deletes item, which is why the row number was taken at the start and is used to restore
    // the position.
    if (bit == kViewRepositoryList) {
        slotSecurityListSelectionChanged();
        m_listwidgetCommandSecurity->setCurrentRow(at);
        return;
    }
    // For the other bits replacing the one row is enough. takeItem gives up ownership, so the old
    // item has to be deleted here.
    delete m_listwidgetCommandSecurity->takeItem(at);
    m_listwidgetCommandSecurity->insertItem(at, CommandItem(bit, !granted));
    m_listwidgetCommandSecurity->setCurrentRow(at);
}

// Works out what to send from the received record and the working copy. Returns null when nothing
// differs and no force is asked for, so accept can skip the request; otherwise the caller owns the
// result. Neither source is changed, so accept can be repeated after a failure.
CRepositorySecurityEditInfo* CMOXPropertiesRepoDlg::BuildSecurityToSend() const {
    // A copy of the received record through its wire form, without the
    // parent's entries.
    CZQReqBuffer buffer;
    m_pSecurityEditInfo->WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    auto sent = std::make_unique<CRepositorySecurityEditInfo>();
    sent->ReadMembersFromReqBuffer(buffer);
    sent->m_list2.EmptyListAndDeleteContents();
    CRepositorySecurityEditItemList& list = sent->m_list1;
    const bool force = m_checkboxForceChildSecurity->isChecked();
    // Equal means the same number of entries and, for each group, the same origin and permissions;
    // their order does not count. Forcing the children is a request in itself, so it is sent even
    // with unchanged entries.
    bool same = list.GetCount() == m_pSecurityItems->GetCount() && !force;
    for (uint32_t i = 1; same && i <= m_pSecurityItems->GetCount(); ++i) {
        const CRepositorySecurityEditItem* work = m_pSecurityItems->GetItemAt(i);
        const CRepositorySecurityEditItem* held = work ? EntryOfGroup(list, work->m_groupID) : nullptr;
        same = held && held->m_value1 == work->m_value1 && held->m_permissions == work->m_permissions;
    }
    if (same) return nullptr;
    // First pass, over the received entries and from the end because some are taken out. A group
    // gone from the working copy is marked removed rather than dropped, so that the server hears
    // about it. An inherited entry is taken out, and the second pass puts back the working
    // version, inherited or overridden.
    for (uint32_t i = list.GetCount(); i >= 1; --i) {
        CRepositorySecurityEditItem* held = list.GetItemAt(i);
        if (!held) continue;
        if (!EntryOfGroup(*m_pSecurityItems, held->m_groupID))
            held->m_flag2 = true;
        else if (held->m_value1 != 0)
            TakeEntry(list, held);
    }
    for (uint32_t i = 1; i <= m_pSecurityItems->GetCount(); ++i) {
        const CRepositorySecurityEditItem* work = m_pSecurityItems->GetItemAt(i);
        if (!work) continue;
        // The cast is sound because list belongs to the record being built here and is not const
        // itself.
        CRepositorySecurityEditItem* held = const_cast<CRepositorySecurityEditItem*>(EntryOfGroup(list, work->m_groupID));
        if (held) {
            // Received as an own entry and still present: if it now inherits, the own entry is
            // marked removed; otherwise it takes the new permissions, limited to the known bits.
            if (work->m_value1 != 0)
                held->m_flag2 = true;
            else
                held->m_permissions = CPermissions(work->m_permissions.GetBits() & CPermissions::kAllPermissions);
            continue;
        }
        // Nothing to match in the list: a new group, or one whose inherited entry the first pass
        // took out. A separate copy is made, again through the wire form, so that the record sent
        // does not share entries with the working list.
        CZQReqBuffer one;
        work->WriteMembersToReqBuffer(one);
        one.SetCursor(CZQReqBuffer::kHeaderSize);
        auto* copy = new CRepositorySecurityEditItem;
        copy->ReadMembersFromReqBuffer(one);
        copy->m_flag1 = false;
        list.InsertItemsAt(1, 1, &copy);
    }
    sent->m_flag = force;
    return sent.release();
}

void CMOXPropertiesRepoDlg::RefreshShadowFolderList() {
    // Without a list this just empties the tree, which is what the caller relies on after a failed
    // reload.
    m_treewidgetShadows->clear();
    for (uint32_t i = 1; m_pShadowFolders && i <= m_pShadowFolders->GetCount(); ++i) {
        const CShadowFolderStub* shadow = m_pShadowFolders->FetchShadowFolderStubAt(i);
        if (!shadow) continue;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetShadows);
        row->setText(0, ToShownQText(shadow->m_shadowPath, false));
        row->setText(1, shadow->m_recursive ? Tr("Yes") : Tr("No"));
        row->setText(2, ToQString(GetFileDateString(shadow->m_fileDate)));
        row->setText(3, ToQString(GetEOLFormatString(shadow->m_eolFormat)));
        // The cast merely lets the pointer fit into the void pointer the row stores.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<CShadowFolderStub*>(shadow))));
    }
    m_treewidgetShadows->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

CMOXWorkflow* CMOXPropertiesRepoDlg::GetSelectedWorkflowFromCombo() const {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return nullptr;
    const std::shared_ptr<CMOXWorkflowList> workflows = doc->ClientCache()->GetWorkflowList(nullptr);
    if (!workflows) return nullptr;
    // Id 0 stands for no selection. The workflow returned belongs to the cached list and must not
    // be deleted by the caller.
    const uint32_t id = m_comboWorkflowTemplate->currentIndex() >= 0 ? m_comboWorkflowTemplate->currentData().toUInt()
                                                                      : 0;
    CMOXWorkflow* flow = workflows->FindWorkflowWithID(id);
    // Only a workflow with exactly the chosen id counts. Any other answer of the lookup is treated
    // as no choice, and so is the row for an invalid workflow.
    return flow && flow->GetDBRecordID() == id ? flow : nullptr;
}

void CMOXPropertiesRepoDlg::PopulateWorkflowDetails(const CMOXWorkflow* workflow) {
    // Null is the normal case for no workflow or an unknown one, and clears all three fields so
    // that no details of an earlier choice remain.
    if (!workflow) {
        m_editWorkflowName->clear();
        m_editWorkflowDescription->clear();
        m_editDefaultState->clear();
        return;
    }
    m_editWorkflowName->setText(ToShownQString(workflow->GetName()));
    m_editWorkflowDescription->setText(ToShownQText(workflow->GetDescription(), false));
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXStateList> states =
        doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(nullptr) : nullptr;
    // The workflow holds just the id of its default state, so the name comes from the cached state
    // list; an id that is not found leaves the field empty.
    const CMOXState* state = states ? states->FindStateWithStateID(workflow->GetDefaultStateID()) : nullptr;
    m_editDefaultState->setText(state ? ToShownQString(state->GetName()) : QString());
}

// Matches the combo and the details box to the chosen radio button. Called on clicks and once at
// the end of loading the record.
void CMOXPropertiesRepoDlg::slotWorkflowRadioChanged() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXWorkflow* shown = nullptr;
    if (m_radioNoWorkflow->isChecked()) {
        m_labelWorkflowTemplate->setEnabled(false);
        m_comboWorkflowTemplate->setEnabled(false);
    } else if (m_radioUseParentWorkflow->isChecked()) {
        m_labelWorkflowTemplate->setEnabled(false);
        m_comboWorkflowTemplate->setEnabled(false);
        const std::shared_ptr<CMOXWorkflowList> workflows =
            doc && doc->ClientCache() ? doc->ClientCache()->GetWorkflowList(nullptr) : nullptr;
        // The repository record and the workflow list each have their own constant for the default
        // workflow, so the id is translated before the lookup; any other id is used as it is.
        if (workflows)
            shown = workflows->FindWorkflowWithID(m_nParentWorkflowID == CRepositoryObj::kDefaultWorkflowID
                                                      ? CMOXWorkflowList::kDefaultWorkflowID
                                                      : uint32_t(m_nParentWorkflowID));
    } else {
        // Follows the radio button's own state instead of being set to true, so a user without the
        // right to change properties does not get a live combo.
        m_labelWorkflowTemplate->setEnabled(m_radioCustomWorkflow->isEnabled());
        m_comboWorkflowTemplate->setEnabled(m_radioCustomWorkflow->isEnabled());
        shown = GetSelectedWorkflowFromCombo();
    }
    m_groupWorkflowDetails->setEnabled(!m_radioNoWorkflow->isChecked());
    PopulateWorkflowDetails(shown);
}

void CMOXPropertiesRepoDlg::slotWorkflowComboChanged() { PopulateWorkflowDetails(GetSelectedWorkflowFromCombo()); }

void CMOXPropertiesRepoDlg::slotDefaultZQDBSelectionChanged() {
    const QString text = m_comboDefaultZQDB->currentText();
    // With no usable default connection the check box is ticked and locked, so that another
    // connection may be chosen. Selecting a real one unlocks the box but leaves the tick as it is.
    if (text == QString::fromUtf8(kNotSet) || text.contains(QString::fromUtf8(kInvalidSuffix))) {
        m_checkCanOverrideZQDB->setEnabled(false);
        m_checkCanOverrideZQDB->setChecked(true);
    } else {
        m_checkCanOverrideZQDB->setEnabled(true);
    }
}

int CMOXPropertiesRepoDlg::GetNumberSelectedItems() const {
    return m_treewidgetRemovedItems && m_treewidgetRemovedItems->topLevelItemCount() > 0
               ? m_treewidgetRemovedItems->GetSelectedItemsCount()
               : 0;
}

void CMOXPropertiesRepoDlg::slotUpdateButtonEnables() {
    if (!m_pRemovedItemsMenu) return;
    const int selected = GetNumberSelectedItems();
    const bool one = selected == 1, some = selected >= 1;
    // A frozen branch switches the button and the menu entry off even for users with the right.
    const bool restore = some && m_bCanRestore && !m_bBranchFrozen;
    const bool destroy = some && m_bCanDestroy && !m_bBranchFrozen;
    const std::pair<QPushButton*, QAction*> commands[] = {
        {m_buttonHistory, m_pRepoActions->actionRepoPropHistory},
        {m_buttonProperties, m_pRepoActions->actionRepoPropProperties},
        {m_buttonRestore, m_pRepoActions->actionRepoPropRestore},
        {m_buttonDestroy, m_pRepoActions->actionRepoPropDestroy}};
    // The values stand in the same order as the pairs above: History and Properties need exactly
    // one selected row, the other two at least one. With three rows selected, just Restore and
    // Destroy can be on.
    const bool on[] = {one, one, restore, destroy};
    for (int i = 0; i < 4; ++i) {
        commands[i].first->setEnabled(on[i]);
        if (commands[i].second) commands[i].second->setEnabled(on[i]);
    }
}

void CMOXPropertiesRepoDlg::slotContextMenu(const QPoint& position) {
    // The signal gives the position relative to the tree's viewport, so the viewport has to do the
    // conversion; using the tree itself would shift the menu by the height of the header.
    if (m_pRemovedItemsMenu)
        m_pRemovedItemsMenu->exec(m_treewidgetRemovedItems->viewport()->mapToGlobal(position));
}

// Asks for the comment before a restore or a destroy and returns false when the user cancels;
// comment and recursive are to be used only on true. At least one row must be selected, as the
// kind of comment rule comes from the first one.
bool CMOXPropertiesRepoDlg::AskComments(bool restore, CZQString& comment, bool& recursive) {
    CMOXClientDoc* doc = GetClientDoc();
    // The selected rows, and the kind of the first: its comment rule
    // (restore 1 file, 2 repository; destroy 3 and 4).
    QStringList entries;
    bool first = true, onlyFiles = true;
    int type = 0;
    for (int i = 0; i < m_treewidgetRemovedItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treewidgetRemovedItems->topLevelItem(i);
        if (!row->isSelected()) continue;
        // Joins repository path and shown name, for display only: "Main/src" and "a.cpp" appear as
        // "Main/src/a.cpp". The requests themselves use the raw name from the row.
        entries << ToShownQString(m_pRepoItem->m_repositoryPath) + QLatin1Char('/') + row->text(0);
        const bool file = row->text(1) == Tr("file");
        if (!file) onlyFiles = false;
        if (first) type = restore ? (file ? 1 : 2) : (file ? 3 : 4);
        first = false;
    }
    CGenericFilesCommentsDlg ask(m_strMainlineName, doc, static_cast<CGenericFilesCommentsDlg::eDlgType>(type), this,
                                 nullptr, true, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    ask.setModal(true);
    ask.setWindowTitle(restore ? Tr("Restore Files / Repositories") : Tr("Destroy Files / Repositories"));
    QPixmap* icon = restore ? g_ppixmapRestore : g_ppixmapProperties;
    if (icon) ask.setWindowIcon(*icon);
    ask.m_labelFiles->setText(Tr("Items:"));
    SetQtWidgetReadOnly(ask.m_peditBranch, ask.palette().color(QPalette::Window), true);
    ask.m_peditBranch->setText(ToShownQString(m_strBranchName));
    SwapQtOkCancelButtonsOnMac(ask.m_buttonOK, ask.m_buttonCancel);
    // Recursion makes sense for repositories, so the check box is offered if at least one of the
    // selected items is not a file, and never for destroying.
    if (restore && !onlyFiles) ask.SetOptionalCheckbox(CZQString("&Recursive restore"), true, false);
    ask.m_peditFiles->setText(entries.join(QStringLiteral(", ")));
    ask.m_peditFiles->setCursorPosition(0);
    SetQtWidgetReadOnly(ask.m_peditFiles, palette().color(QPalette::Window), true);
    const VerifyCommentLengthOption option = CGenericFilesCommentsDlg::CommentOptionOfType(type);
    // Repeats until the comment satisfies the mainline's rule or the user cancels. The same dialog
    // object is shown again, so what was typed is still there. Without a document or cache there
    // is no rule to check and the comment is taken as it is.
    for (;;) {
        if (ask.exec() != QDialog::Accepted) return false;
        ask.GetCommentsText(comment);
        if (!doc || !doc->ClientCache() ||
            doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_strMainlineName, option))
            break;
    }
    // The check box is read only if it was offered above.
    recursive = restore && !onlyFiles && ask.GetOptionalCheckboxIsChecked();
    return true;
}

void CMOXPropertiesRepoDlg::slotactionRepoPropRestore() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || GetNumberSelectedItems() == 0) return;
    CZQString comment;
    bool recursive = false;
    if (!AskComments(true, comment, recursive)) return;
    // Opened after the questions, so the connection is not held while the user types, and closed
    // when the slot returns.
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) {
        MOXShowStatusFailure(this, CZQString("Error attempting to restore - could not connect: "),
                             CMOXResult::Of(connection.Status()), g_ppixmapProperties);
        return;
    }
    CVRChangeCursor wait(Qt::WaitCursor);
    // One step per selected item, named as it goes; no Stop button.
    CMOXProgressDlg progress(this, CZQString("Restore Files / Repositories"), false, g_ppixmapRetrieve);
    // The range equals the number of selected rows and the value goes up by one for each, so three
    // items show steps 1 to 3.
    progress.setRange(0, GetNumberSelectedItems());
    progress.setValue(0);
    progress.show();
    int done = 0;
    const QString typed = ToQString(comment);
    int end = typed.size();
    while (end > 0 && typed.at(end - 1) == QLatin1Char(' ')) --end;
    // Blanks at the end are dropped, other characters are not: "fixed  " is sent as "fixed". A
    // comment of blanks alone becomes empty.
    const CZQString trimmed = CZQStringFromQString(typed.left(end));
    for (int i = 0; i < m_treewidgetRemovedItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treewidgetRemovedItems->topLevelItem(i);
        if (!row->isSelected()) continue;
        m_bItemsRestored = true;
        progress.UpdateProgressDisplay(++done, CZQStringFromQString(row->text(0)));
        // RawNameOf supplies the stored name and not the displayed text, which may differ from it.
        const CMOXResult result =
            MOXRestoreFileOrDirectory(*doc->Comms(), m_strBranchName, m_pRepoItem->m_repositoryPath,
                                      RawNameOf(row, 0), trimmed, recursive);
        // A failure is reported for the item and the loop goes on, so one refusal does not stop
        // the others from being restored.
        if (!result.Ok()) {
            const CZQString prefix = CZQStringFromQString(QStringLiteral("Error attempting to restore ") +
                                                          row->text(0) + QStringLiteral(": "));
            MOXShowFailure(this, prefix, result, g_ppixmapProperties);
        }
    }
    doc->Comms()->DoneWithMultipleTransactions();
    // Reloads everything instead of removing rows, because a restore changes the counts and the
    // record. It frees the records the old rows point to, so no row may be used after it.
    GetPropertiesToDlg();
}

void CMOXPropertiesRepoDlg::slotactionRepoPropDestroy() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || GetNumberSelectedItems() == 0) return;
    CZQString comment;
    bool recursive = false;
    if (!AskComments(false, comment, recursive)) return;
    // A second question after the comment, before anything is sent.
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to destroy the selected items?"), this, false,
                           CZQString("Destroy items"), QMessageBox::Warning))
        return;
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) {
        MOXShowStatusFailure(this, CZQString("Error attempting to destroy - could not connect: "),
                             CMOXResult::Of(connection.Status()), g_ppixmapProperties);
        return;
    }
    CVRChangeCursor wait(Qt::WaitCursor);
    // The index moves on only past rows that stay. When a row is deleted the next one slides into
    // its place: with rows 0 to 2 selected and destroyed, i stays 0 throughout.
    for (int i = 0; i < m_treewidgetRemovedItems->topLevelItemCount();) {
        QTreeWidgetItem* row = m_treewidgetRemovedItems->topLevelItem(i);
        if (!row->isSelected()) {
            ++i;
            continue;
        }
        const uint8_t status = doc->Comms()->RemoveFile(m_strBranchName, m_pRepoItem->m_repositoryPath,
                                                        RawNameOf(row, 0), comment, true, true);
        if (status == kCmdStatusOK) {
            delete row;
            continue;
        }
        // A row whose item could not be destroyed stays in the tree, still selected, so the user
        // can try again.
        MOXShowFailure(this, CZQString("Error attempting to destroy "), doc->Comms()->ResultOf(status),
                       g_ppixmapProperties);
        ++i;
    }
    slotUpdateButtonEnables();
}

void CMOXPropertiesRepoDlg::slotactionRepoPropHistory() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || GetNumberSelectedItems() == 0) return;
    QTreeWidgetItem* row = m_treewidgetRemovedItems->GetFirstSelectedItem();
    if (!row) return;
    // Just one of the two pointers is set in a row, column 0 for files and column 1 for
    // repositories, and it decides which objects the history is asked for.
    auto* file = static_cast<const CRepositoryFile*>(row->data(0, Qt::UserRole).value<void*>());
    auto* sub = static_cast<const CRepositoryObj*>(row->data(1, Qt::UserRole).value<void*>());
    std::unique_ptr<CMOXFileListObj> repository, item;
    if (file) {
        const CZQString user = doc->Comms() ? doc->Comms()->GetUserName() : CZQString();
        // The history takes list objects, not the records of this dialog, so temporary ones are
        // made. A file also needs its repository, given as a clone; the unique_ptrs keep both
        // until the history dialog has closed.
        item = std::make_unique<CMOXFileListObj>(file, m_pRepoItem->m_repositoryPath, user, true);
        repository.reset(m_pRepoItem->Clone());
    } else if (sub) {
        CZQString path;
        GetFullFilePathnameFromDirectoryAndFilename(m_pRepoItem->m_repositoryPath, sub->m_name, path);
        repository = std::make_unique<CMOXFileListObj>(sub, path);
    } else {
        return;
    }
    CMOXHistoryDlg history(doc, this, false, true, false, false);
    history.SetItemToHistory(m_strBranchName, false, repository.get(), item.get());
    history.SetIsHistoryOfRemovedItem(true);
    if (history.exec() == QDialog::Rejected) m_buttonOK->setFocus(Qt::OtherFocusReason);
}

// Opens a second, read-only properties dialog for the selected item: the file dialog for a file,
// this same class for a repository.
void CMOXPropertiesRepoDlg::slotactionRepoPropProperties() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || GetNumberSelectedItems() == 0) return;
    QTreeWidgetItem* row = m_treewidgetRemovedItems->GetFirstSelectedItem();
    if (!row) return;
    // The stored name, not the shown text, because it goes into a request.
    const CZQString name = RawNameOf(row, 0);
    CMOXFileList items;
    auto* entry = new CMOXFileListObj;
    if (row->text(1) == Tr("file")) {
        entry->m_repositoryPath = m_pRepoItem->m_repositoryPath;
        entry->m_name = name;
        items.AddMOXFileListObjToList(entry, false, false);
        CMOXPropertiesFileDlg info(doc, m_pRepoItem, m_strBranchName, this);
        info.SetFilesToProperties(&items, false);
        info.m_bReadOnly = true;
        info.exec();
    } else {
        // The removed repository is described by its full path and the repository flag;
        // GetPropertiesToDlg loads nothing for an entry that is not a repository.
        GetFullFilePathnameFromDirectoryAndFilename(m_pRepoItem->m_repositoryPath, name, entry->m_repositoryPath);
        entry->m_flags |= CMOXFileListObj::kFlagRepository;
        items.AddMOXFileListObjToList(entry, false, false);
        CMOXPropertiesRepoDlg info(doc, entry, m_strBranchName, this);
        info.SetReposToProperties(&items, false);
        // Has to be set before exec, since InitializeCtrls reads it there to disable the controls.
        info.m_bReadOnly = true;
        info.exec();
    }
    // The list owns entry but was passed on as borrowed, so it is emptied here. By now the inner
    // dialogs have gone out of scope, and they were the last to use it.
    items.EmptyListAndDeleteContents();
}

// Saves in two steps: the properties first, then the security entries if they were being edited.
// The dialog closes only when all that was sent succeeded; a failure or a No leaves it open with
// the choices intact. What the first step saved stays saved if the second does not go through.
void CMOXPropertiesRepoDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !m_pRepoItem) return;
    if (m_checkboxForceChildSecurity->isChecked() &&
        !AskYesWithPropertiesPicture(CZQString("Forcing child repositories to inherit these permissions removes any "
                                               "security set for child repositories. \n\nDo you want to continue?"),
                                     this, CZQString("Info")))
        return;
    CVRChangeCursor wait(Qt::WaitCursor);
    CZQString location, itemName;
    RequestPlace(location, itemName);
    CMOXItemPropertyChanges changes;

    // Code review: the inherit choice, and the modes when the repository
    // keeps its own.
    const bool inheritReview = m_radioInheritCodeReview->isChecked();
    changes.codeReviewUsesParent = inheritReview;
    // The inherit choice and the values are compared separately: switching between the two is a
    // change in itself, even if the modes are the same as before.
    if (m_pRepository && m_pRepository->m_inheritCodeReviewSettings != inheritReview) changes.setCodeReview = true;
    // While inheriting, the combos are hidden and their values mean nothing, so they are neither
    // read nor compared.
    if (!inheritReview) {
        changes.codeReview.m_onCheckin = ModeOf(m_comboCodeReviewCheckIn);
        changes.codeReview.m_onAddFiles = ModeOf(m_comboCodeReviewAddFiles);
        if (m_pRepository) {
            const CMOXCodeReviewRepoSettings& loaded = m_pRepository->GetCodeReviewSettings();
            if (loaded.m_onCheckin != changes.codeReview.m_onCheckin ||
                loaded.m_onAddFiles != changes.codeReview.m_onAddFiles)
                changes.setCodeReview = true;
        }
    }

    // Issue tracker: only when its tab was shown, so that settings the user
    // never saw are never reported as changed.
    if (m_bIntegrationEnabled && m_pRepository) {
        const bool inheritTracker = m_radioZQOptionInherit->isChecked();
        changes.integrationUsesParent = inheritTracker;
        if (inheritTracker) {
            // When inheriting, the one possible change is that the repository had its own settings
            // before.
            changes.setIntegration = !m_pRepository->m_inheritIntegrationSettings;
        } else {
            CMOXZQProRepositoryIntegration& own = changes.integration;
            own.m_canOverrideDefaultConnection = m_checkCanOverrideZQDB->isChecked();
            // The raw bytes come first, since they give the stored name back unchanged even if the
            // shown text differs. Text is used for entries without them: "<not set>" becomes an
            // empty name.
            const QVariant raw = m_comboDefaultZQDB->currentData(kShownNameRawRole);
            QString name = m_comboDefaultZQDB->currentText();
            if (!raw.isNull())
                own.m_defaultConnectionName = RawNameFromBytes(raw.toByteArray());
            else if (name == QString::fromUtf8(kNotSet))
                own.m_defaultConnectionName = CZQString();
            else {
                // Removes the 10 characters of the marker, so "Old <invalid>" goes back to "Old"
                // and the stored name is not altered by a save.
                if (name.endsWith(QString::fromUtf8(kInvalidSuffix))) name.chop(int(sizeof(kInvalidSuffix) - 1));
                own.m_defaultConnectionName = CZQStringFromQString(name);
            }
            own.m_defectMode = uint32_t(ModeOf(m_comboZQOptionDefect));
            own.m_testCaseMode = uint32_t(ModeOf(m_comboZQOptionTestCase));
            own.m_requirementMode = uint32_t(ModeOf(m_comboZQOptionRequrement));
            const CMOXZQProRepositoryIntegration& loaded = m_pRepository->GetVUDurIntegrationSettings();
            // A repository that inherited until now counts as changed even if its new values equal
            // the loaded ones, because the choice itself is new.
            if (m_pRepository->m_inheritIntegrationSettings || loaded != own) changes.setIntegration = true;
        }
    }

    // Workflow.
    const CMOXWorkflow* selected = GetSelectedWorkflowFromCombo();
    // The button that matches the loaded mode. If it is still ticked, the mode was not changed.
    const QRadioButton* original = m_nOrigWorkflowMode == kWorkflowNone     ? m_radioNoWorkflow
                                   : m_nOrigWorkflowMode == kWorkflowParent ? m_radioUseParentWorkflow
                                   : m_nOrigWorkflowMode == kWorkflowTemplate ? m_radioCustomWorkflow
                                                                              : nullptr;
    // Within the template mode the id has to be compared too: with 5 loaded, picking 7 is a change
    // and picking 5 is not. Without a valid selection there is nothing new to send.
    const bool otherTemplate = m_radioCustomWorkflow->isChecked() && selected &&
                               int32_t(selected->GetDBRecordID()) != m_nOrigWorkflowID;
    const bool unchanged = (!original || original->isChecked()) && !otherTemplate;
    if (!unchanged) {
        changes.setWorkflow = true;
        if (m_radioCustomWorkflow->isChecked()) {
            changes.workflowMode = kWorkflowTemplate;
            // An id of all ones goes along wherever no template applies, here and in the other two
            // modes.
            changes.workflowTemplateId = selected ? selected->GetDBRecordID() : 0xFFFFFFFFu;
        } else {
            changes.workflowMode = m_radioUseParentWorkflow->isChecked() ? kWorkflowParent : kWorkflowNone;
            changes.workflowTemplateId = 0xFFFFFFFFu;
        }
    }

    // Sent in every case; the set flags in changes tell which groups of settings are meant to be
    // written.
    uint8_t status = MOXSetItemProperties(*doc->Comms(), location, m_strBranchName, itemName, changes).status;
    if (status != kCmdStatusOK) {
        VRErrorMessageBox(status, this, g_ppixmapProperties);
        return;
    }
    if (m_bModifyingSecurity && m_pSecurityEditInfo && m_pSecurityItems) {
        // Null means the working copy equals what the server sent, and then neither the question
        // below nor the request is needed.
        std::unique_ptr<CRepositorySecurityEditInfo> sent(BuildSecurityToSend());
        if (sent) {
            // Looks for at least one entry with a permission left. If none has any, or there are
            // no entries at all, nobody could reach the repository any more, so the user is asked
            // first.
            bool anyAccess = false;
            for (uint32_t i = 1; i <= m_pSecurityItems->GetCount() && !anyAccess; ++i)
                if (const CRepositorySecurityEditItem* work = m_pSecurityItems->GetItemAt(i))
                    anyAccess = work->m_permissions.GetBits() != 0;
            if (!anyAccess &&
                !AskYesWithPropertiesPicture(
                    CZQString("You are removing all security access for this repository.\nThe repository will no "
                              "longer be accessible.\n\nDo you want to continue?"),
                    this, CZQString(kMOXProductName)))
                return;
            status = doc->Comms()->SetRepositorySecurityProperties(*sent);
            if (status != kCmdStatusOK) {
                VRErrorMessageBox(status, this, g_ppixmapProperties);
                return;
            }
        }
    }
    // Calls the base version, which closes the dialog with the accepted result that exec returns.
    QDialog::accept();
}

CZQString CMOXPropertiesRepoDlg::GetF1HelpAlias() {
    // The help topic follows the tab on view. Tabs without a topic of their own, such as Code
    // Review, lead to the General one.
    QWidget* page = m_ptab->currentWidget();
    if (page == m_tabpageRemovedItems) return CZQString("RepositoryPropertiesRemovedItems");
    if (page == m_tabpageSecurity) return CZQString("RepositoryPropertiesSecurity");
    if (page == m_tabpageWorkflow) return CZQString("RepositoryPropertiesWorkflow");
    if (page == m_tabpageShadows) return CZQString("RepositoryPropertiesShadowFolders");
    if (page == m_tabpageBrindelProIntegration) return CZQString("RepositoryPropertiesBrindelIntegration");
    return CZQString("RepositoryPropertiesGeneral");
}

// ---------------------------------------------------------------- layout

void CMOXPropertiesRepoDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Names the parts whose layout is kept for this dialog: its size and the column widths of the
    // three trees.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetRemovedItems),
             CMOXLayoutPart::Columns(m_treewidgetGroups), CMOXLayoutPart::Columns(m_treewidgetShadows)};
}

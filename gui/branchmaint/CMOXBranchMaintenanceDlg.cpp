/*
 * Runs a modal dialog that lists a server's branches and lets the user change the selected ones.
 * RetrieveDataFromServer fetches the list into m_branchList, which the dialog owns while the tree
 * rows only point into it, so rows go before the list does. slotTreeSelectionChanged passes the
 * selected branches and the user's rights to MOXBranchMaintenanceEnabling and copies the answer
 * onto the buttons. Commands send one request per branch, patch the local copy once the server
 * agrees, then refresh the buttons or reload. Two tabs share one tree, and slotTabChanged switches
 * its columns and filter.
 */
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "foundation/containers/LArray.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/branchmaint/CMOXBranchIndexDetailsDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/branchmaint/MOXBranchMaintenanceTexts.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/widgets/models/MOXExportCells.h"
#include "gui/workdirs/CChangeBranchTypeDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

const char* const g_cpszFreezeBranchWarning =
    "Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?";
const char* const g_cpszInactivateMainlineWarning =
    "Inactivating the mainline branch will also inactivate all of its child branches, repositories, and "
    "files.\nAre you sure you want to continue?";
const char* const g_cpszInactivateBranchWarning =
    "Users cannot access repositories or files in an inactive branch.\nAre you sure you want to inactivate the "
    "branch?";
const char* const g_cpszCacheOnDemandWarning =
    "Changing the caching mode may impact server performance.\nAre you sure you want to change the caching mode?";
const char* const g_cpszHiddenBranchWarning =
    "Hidden branches are not visible unless users choose to display them.\nAre you sure you want to hide the "
    "branch?";
const char* const g_cpszTurnIndexingOffWarning =
    "Turning off indexing will affect performance and results when finding text in files. Turning on indexing "
    "later will require recalculating the index, which may be slow.\nAre you sure you want to turn off indexing?";

namespace {

// The pointers an array of the tree's holds.
template <typename T>
std::vector<T*> PointersIn(const LArray& array) {
    // LArray positions start at 1, hence the loop bounds. Null entries are dropped, so the vector
    // can be shorter than the array. The pointers are borrowed: nothing here takes ownership of
    // what they point to.
    std::vector<T*> out;
    for (uint32_t i = 1; i <= array.GetCount(); ++i) {
        void* p = nullptr;
        if (array.FetchItemAt(i, &p) && p) out.push_back(static_cast<T*>(p));
    }
    return out;
}

// An array of branch pointers (null ones left out).
template <typename Range>
void FillBranches(LArray& array, const Range& branches) {
    // Taking &*branch lets one template accept both raw pointers and unique_ptr elements. The
    // array receives the pointer value itself, not the branch, so the branches must stay alive as
    // long as the array is in use.
    for (const auto& branch : branches) {
        const void* p = &*branch;
        if (p) array.InsertItemsAt(1, LArray::index_Last, &p, sizeof p);
    }
}

// The vector is a snapshot: a command can deselect or hide rows while looping over it without
// disturbing the loop. The rows still belong to the tree, so the pointers are dead after the tree
// is cleared.
std::vector<CMOXBranchMaintenanceTreeViewItem*> SelectedRows(const CMOXBranchMaintenanceTreeView& tree) {
    LArray items(sizeof(void*));
    tree.GetSelectedItems(items);
    return PointersIn<CMOXBranchMaintenanceTreeViewItem>(items);
}

std::vector<CMOXBranch*> SelectedBranches(const CMOXBranchMaintenanceTreeView& tree) {
    LArray branches(sizeof(void*));
    tree.GetSelectedBranches(branches);
    return PointersIn<CMOXBranch>(branches);
}

QString Tr(const char* text) { return QCoreApplication::translate("BranchMaintenance", text); }

const char* const g_zqstringBranchMaintTabGeneral = "General";
const char* const g_zqstringBranchMaintTabIndexing = "Indexing";

// Security rights the dialog checks.
enum : uint32_t {
    // These numbers go unchanged through MayDo to the cache's CanUserDo, so they must match the
    // numbering used there.
    kRightCreateBaseline = 34,
    kRightCreateWorkspace = 35,
    kRightCreateSnapshot = 36,
    kRightDeleteBranch = 37,
    kRightFreeze = 45,
    kRightDestroyBranch = 48,
    kRightOthersWorkspaces = 54,
    kRightChangeType = 55,
    kRightAttributes = 60,
    kRightIgnoreSecurity = 61,
    kRightManageIndexes = 97,
};

// kNotLoadedMask is kDamagedMask plus the bit 0x200000, so a branch caught by kDamagedMask is
// caught by kNotLoadedMask too, but not the other way round. Has reports a match as soon as one
// bit of a mask is set.
constexpr uint32_t kNotLoadedMask = 0x2E0000;
constexpr uint32_t kDamagedMask = 0xE0000;
constexpr uint32_t kLoadingMask = CMOXBranch::kFlagCacheLoadError | CMOXBranch::kFlagLoadError |
                                  CMOXBranch::kFlagCacheLoadPending;
constexpr int kTabGeneral = 0;
constexpr int kTabIndexing = 1;
constexpr int kWidestColumn = 300;  // the widest a column opens (a long branch name)

// Shared by the two places that fetch the list, RetrieveDataFromServer and slotChangeType. The
// first text is for a failed request, the second for a request that succeeded but delivered no
// list.
const char* const kListFailure = "Failure retrieving branch list: ";
const char* const kNoListReturned = "Server failed to return a list of branches: ";

// True when at least one of the given bits is set, not when the whole set is. Passing a combined
// mask with a leading ! therefore demands that none of its bits is set.
bool Has(const CMOXBranch& b, uint32_t bits) { return (b.m_flags & bits) != 0; }

// The first component of the branch's repository path, or its name for a
// mainline's own entry.
CZQString MainlineOf(const CMOXBranch& branch) {
    CZQString root;
    GetRootFromRepoPath(branch.m_rootRepositoryPath, root);
    return root.IsEmpty() ? branch.m_name : root;
}

// The name sent to the server when an attribute changes. slotToggleActive also compares it with
// m_name: when the two are equal, because the path is empty or is the name itself, the branch is
// treated as a mainline.
CZQString IdentifierOf(const CMOXBranch& branch) {
    return branch.m_rootRepositoryPath.IsEmpty() ? branch.m_name : branch.m_rootRepositoryPath;
}

// The case rule comes from the first argument, so callers pass the branch being examined as a and
// the list entry as b. With a case-insensitive a, "Main" and "main" are the same mainline.
bool SameMainline(const CMOXBranch& a, const CMOXBranch& b) {
    const Qt::CaseSensitivity cs = Has(a, CMOXBranch::kFlagCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return ToQString(MainlineOf(a)).compare(ToQString(MainlineOf(b)), cs) == 0;
}

// Whether the user's rights allow removing, destroying or restoring by the
// branch's type.
bool PassesTypeRight(const CMOXBranch& b, uint32_t currentUserId, const std::function<bool(uint32_t)>& mayDo,
                     uint32_t baselineRight, uint32_t snapshotRight, bool& knownType) {
    // For type 0 the two right parameters are ignored and the owner decides: with current user 12,
    // a branch owned by 12 needs kRightCreateWorkspace and one owned by 7 needs
    // kRightOthersWorkspaces. Types 1 and 2 use the right passed for them. Another type fails and
    // sets knownType to false.
    knownType = b.m_type >= 0 && b.m_type <= 2;
    if (b.m_type == 0)
        return mayDo(b.m_ownerUserID == currentUserId ? kRightCreateWorkspace : kRightOthersWorkspaces);
    if (b.m_type == 1) return mayDo(baselineRight);
    if (b.m_type == 2) return mayDo(snapshotRight);
    return false;
}

// An empty selection yields true, as std::all_of does, so callers test for at least one branch
// themselves.
template <typename Pred>
bool All(const std::vector<const CMOXBranch*>& s, Pred pred) {
    return std::all_of(s.begin(), s.end(), [&](const CMOXBranch* b) { return pred(*b); });
}

// Compares each branch's key with the first one's, so a selection of one frozen and one unfrozen
// branch disagrees. The toggles rely on this: each branch flips its own flag, and only an agreeing
// selection moves in a single direction, which lets one question cover the whole run.
template <typename Key>
bool Agree(const std::vector<const CMOXBranch*>& s, Key key) {
    return s.empty() || All(s, [&](const CMOXBranch& b) { return key(b) == key(*s.front()); });
}

// The parent owns the button. A null accessible name or description is skipped, and Qt's
// accessibility then falls back to the button's visible text for the name.
QPushButton* Button(const char* name, const char* text, const char* accessibleName, const char* description,
                    QWidget* parent) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (accessibleName) button->setAccessibleName(Tr(accessibleName));
    if (description) button->setAccessibleDescription(Tr(description));
    return button;
}

// Returns the widget it was given, with its own type, so that a widget can be created, named and
// stored in one expression.
template <typename W>
W* Named(W* widget, const char* name, const char* accessibleName, const char* description) {
    widget->setObjectName(QString::fromLatin1(name));
    if (accessibleName) widget->setAccessibleName(Tr(accessibleName));
    if (description) widget->setAccessibleDescription(Tr(description));
    return widget;
}

// Callers read the result as a button position: 0 is Yes, and anything else counts as No.
int AskWarning(const char* text, const char* title, QWidget* parent) {
    return VRAskBox(CZQString(text), parent, QMessageBox::Warning, "Yes", "No", nullptr, CZQString(title), 1,
                    1);
}

}  // namespace

// Works only from its arguments, with rights asked through mayDo, so the rules can be followed
// without a dialog. The pointers in s must not be null, because the predicates dereference them.
// An empty selection leaves refresh as the only action switched on here.
MOXBranchMaintenanceButtons MOXBranchMaintenanceEnabling(const std::vector<const CMOXBranch*>& s,
                                                         const std::function<bool(uint32_t)>& mayDo,
                                                         uint32_t currentUserId, bool haveDocument) {
    MOXBranchMaintenanceButtons on;
    const size_t n = s.size();
    on.details = n == 1;
    on.refresh = true;
    const CMOXBranch* one = n == 1 ? s.front() : nullptr;
    // Needs exactly one branch that already has a template and is neither frozen, inactive nor
    // caught by kNotLoadedMask. A type 0 branch must belong to the current user or to nobody: for
    // user 12, owner 12 or 0 passes and owner 7 does not. slotEditTemplate repeats the ownership
    // test.
    on.editTemplate = one && Has(*one, CMOXBranch::kFlagTemplated) &&
                      !Has(*one, CMOXBranch::kFlagFrozen | CMOXBranch::kFlagInactive | kNotLoadedMask) &&
                      one->m_type != 2 &&
                      !(one->m_type == 0 && one->m_ownerUserID != 0 && one->m_ownerUserID != currentUserId);
    // Without a document the actions below keep the values the structure starts with; details,
    // refresh and editTemplate have been decided already.
    if (!haveDocument) return on;
    const bool some = n >= 1;
    // Each toggle has the same three parts: a right, a test that each branch must pass, and
    // agreement on the current state of the flag to be flipped. One unsuitable branch in the
    // selection turns the button off for the whole selection.
    on.toggleFrozen = some && mayDo(kRightFreeze) && All(s, [](const CMOXBranch& b) {
                          return !b.IsMarkedForDeletion() && !Has(b, CMOXBranch::kFlagInactive) && b.m_type != 2 &&
                                 !Has(b, kNotLoadedMask);
                      }) && Agree(s, [](const CMOXBranch& b) { return Has(b, CMOXBranch::kFlagFrozen); });
    // An inactive branch must pass here, since this is the button that activates it again. The
    // bits tested are also those of kLoadingMask and not kNotLoadedMask as in the neighbouring
    // toggles.
    on.toggleActive = some && mayDo(kRightAttributes) &&
                      All(s, [](const CMOXBranch& b) { return !b.IsMarkedForDeletion() && !Has(b, kLoadingMask); }) &&
                      Agree(s, [](const CMOXBranch& b) { return Has(b, CMOXBranch::kFlagInactive); });
    // The only toggle here that also asks for a nonzero record ID.
    on.toggleCaching = some && mayDo(kRightAttributes) && All(s, [](const CMOXBranch& b) {
                           return !b.IsMarkedForDeletion() && !Has(b, CMOXBranch::kFlagInactive) &&
                                  b.GetDBRecordID() != 0 && !Has(b, kNotLoadedMask);
                       }) && Agree(s, [](const CMOXBranch& b) { return Has(b, CMOXBranch::kFlagCachedOnDemand); });
    on.toggleHidden = some && mayDo(kRightAttributes) &&
                      All(s, [](const CMOXBranch& b) { return !b.IsMarkedForDeletion() && !Has(b, kNotLoadedMask); }) &&
                      Agree(s, [](const CMOXBranch& b) { return Has(b, CMOXBranch::kFlagHidden); });
    on.changeType = one && one->GetDBRecordID() != 0 && !Has(*one, kDamagedMask) && one->m_type == 0 &&
                    !Has(*one, CMOXBranch::kFlagInactive) && mayDo(kRightChangeType);
    // Shared rule for remove, destroy and restore. With anyRemovedState the removed mark is not
    // looked at and wantRemoved has no effect. Given sufficient rights, a selection of one removed
    // and one ordinary baseline therefore fails remove and restore, which each want a single
    // state, but passes destroy.
    auto lifecycle = [&](bool wantRemoved, bool anyRemovedState, uint32_t baselineRight, uint32_t snapshotRight) {
        return some && All(s, [&](const CMOXBranch& b) {
                   bool known = false;
                   const bool passes = PassesTypeRight(b, currentUserId, mayDo, baselineRight, snapshotRight, known);
                   return known && passes && b.GetDBRecordID() != 0 && !Has(b, kDamagedMask) &&
                          (anyRemovedState || b.IsMarkedForDeletion() == wantRemoved);
               });
    };
    on.remove = lifecycle(false, false, kRightDeleteBranch, kRightDeleteBranch);
    on.destroy = lifecycle(false, true, kRightDestroyBranch, kRightDestroyBranch);
    // Bringing a branch back asks for the right to create one of its type, whereas remove and
    // destroy ask for a single right for types 1 and 2. Type 0 goes by ownership in all three
    // cases.
    on.restore = lifecycle(true, false, kRightCreateBaseline, kRightCreateSnapshot);
    on.toggleIndexing = some && mayDo(kRightManageIndexes) &&
                        Agree(s, [](const CMOXBranch& b) { return Has(b, CMOXBranch::kFlagIndexingOn); });
    return on;
}

// ---------------------------------------------------------------- construction

CMOXBranchMaintenanceDlg::CMOXBranchMaintenanceDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXBranch* branch)
    : CMOXDialog(doc, kMOXDialogType_BranchMaintenance, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    // When the list cannot be fetched the tree stays empty and m_branchList stays null, which
    // makes exec return Rejected without showing the dialog.
    if (Initialize()) {
        LArray selected(sizeof(void*)), expanded(sizeof(void*));
        if (branch) FillBranches(selected, std::vector<const CMOXBranch*>{branch});
        m_treewidgetBranches->BuildView(selected, expanded, m_checkShowHidden->isChecked(),
                                        m_checkShowInactive->isChecked(), m_checkShowRemoved->isChecked(),
                                        m_checkShowAllPrivate->isChecked(), m_checkIgnoreBranchSecurity->isChecked(),
                                        m_radioListView->isChecked(), false);
    }
    // Tab 0 became current when Initialize added it, so this call emits no signal. slotTabChanged
    // has to be called directly, or the column visibility and the button states would not be set
    // up for the first display.
    m_tabBar->setCurrentIndex(kTabGeneral);
    slotTabChanged(kTabGeneral);
}

// C++ destroys the members, m_branchList among them, before the QWidget base deletes the child
// widgets. Without the explicit clear the tree's rows would outlive the branches they point to.
CMOXBranchMaintenanceDlg::~CMOXBranchMaintenanceDlg() {
    // The rows point into the list: they go first.
    m_treewidgetBranches->clear();
    m_treewidgetBranches->m_pBranchList = nullptr;
}

// Only creates and places widgets; the signals are connected in Initialize. Grid row 0 holds the
// tab bar, row 1 the tree with the button column, row 2 the check boxes and display mode, and row
// 3 the save and print buttons.
void CMOXBranchMaintenanceDlg::BuildForm() {
    setObjectName(QStringLiteral("BranchMaintenance"));
    setAccessibleName(Tr("Branch maintenance dialog"));
    setAccessibleDescription(Tr("Use this dialog to view Branch maintenance"));
    resize(813, 459);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("m_tabBar"));
    m_tabBar->setMinimumHeight(20);
    grid->addWidget(m_tabBar, 0, 0, 1, 2);
    m_treewidgetBranches = new CMOXBranchMaintenanceTreeView(this, "m_treewidgetBranches");
    m_treewidgetBranches->setAccessibleName(Tr("Branch List"));
    m_treewidgetBranches->setAccessibleDescription(Tr("List of branches in Tavrin MOX"));
    grid->addWidget(m_treewidgetBranches, 1, 0);

    // slotTabChanged uses the tab index as the page index of both stacks, so pages must be added
    // in tab order: General as page 0, Indexing as page 1. The check box stack below follows the
    // same rule.
    m_stackActionButtons = new QStackedWidget(this);
    m_stackActionButtons->setObjectName(QStringLiteral("m_stackActionButtons"));
    auto* general = new QWidget(m_stackActionButtons);
    general->setObjectName(QStringLiteral("pageGeneralButtons"));
    auto* generalColumn = new QVBoxLayout(general);
    generalColumn->setSpacing(6);
    m_buttonToggleFrozen = Button("m_buttonToggleFrozen", "Toggle &Frozen", "Toggle frozen push button",
                                  "Toggle branch frozen ", general);
    m_buttonToggleActive = Button("m_buttonToggleActive", "Toggle &Active", "Toggle active push button",
                                  "Toggle branch active", general);
    m_buttonToggleCaching = Button("m_buttonToggleCaching", "Toggle &Caching", "Toggle caching push button",
                                   "toggle branch caching", general);
    m_buttonToggleHidden = Button("m_buttonToggleHidden", "Toggle &Hidden", "Toggle hidden push button",
                                  "Toggle branch hidden ", general);
    m_buttonChangeType =
        Button("m_buttonChangeType", "Change &Type", "Change type push button", "Change branch type", general);
    m_buttonTemplate = Button("m_buttonTemplate", "Edit &Template", nullptr, nullptr, general);
    m_buttonRemove = Button("m_buttonRemove", "R&emove", "Remove push button", "Remove branch", general);
    m_buttonDestroy = Button("m_buttonDestroy", "&Destroy", "Destroy push button", "Destroy branch ", general);
    m_buttonRestore = Button("m_buttonRestore", "&Restore", "Restore push button", "Restore branch", general);
    for (QPushButton* b : {m_buttonToggleFrozen, m_buttonToggleActive, m_buttonToggleCaching, m_buttonToggleHidden})
        generalColumn->addWidget(b);
    // The stretch pushes the buttons that change or delete the branch as a whole to the bottom of
    // the column, away from the four attribute toggles.
    generalColumn->addStretch();
    for (QPushButton* b : {m_buttonChangeType, m_buttonTemplate, m_buttonRemove, m_buttonDestroy, m_buttonRestore})
        generalColumn->addWidget(b);
    m_stackActionButtons->addWidget(general);
    auto* indexing = new QWidget(m_stackActionButtons);
    indexing->setObjectName(QStringLiteral("pageIndexingButtons"));
    auto* indexingColumn = new QVBoxLayout(indexing);
    indexingColumn->setSpacing(6);
    m_buttonIndexDetails = Button("m_buttonIndexDetails", "Details", nullptr, nullptr, indexing);
    m_buttonToggleIndexing = Button("m_buttonToggleIndexing", "Toggle Indexing", nullptr, nullptr, indexing);
    m_buttonRefresh = Button("m_buttonRefresh", "Refresh", nullptr, nullptr, indexing);
    indexingColumn->addWidget(m_buttonIndexDetails);
    indexingColumn->addWidget(m_buttonToggleIndexing);
    indexingColumn->addStretch();
    indexingColumn->addWidget(m_buttonRefresh);
    m_stackActionButtons->addWidget(indexing);
    grid->addWidget(m_stackActionButtons, 1, 1);
    // A wider dialog widens the list, not the buttons.
    grid->setColumnStretch(0, 1);

    auto* checkRow = new QHBoxLayout;
    m_stackActionCheckBoxes = new QStackedWidget(this);
    m_stackActionCheckBoxes->setObjectName(QStringLiteral("m_stackActionCheckBoxes"));
    auto* generalChecks = new QWidget(m_stackActionCheckBoxes);
    generalChecks->setObjectName(QStringLiteral("pageGeneralCheckBoxes"));
    auto* checks = new QGridLayout(generalChecks);
    m_checkShowHidden = Named(new QCheckBox(Tr("Show hidde&n branches"), generalChecks), "m_checkShowHidden",
                              "Show all hidden branches check box", "Show all hidden branches");
    m_checkShowAllPrivate =
        Named(new QCheckBox(Tr("Sh&ow all private branches"), generalChecks), "m_checkShowAllPrivate",
              "Show all private branches check box", "Show all private branches");
    m_checkShowInactive = Named(new QCheckBox(Tr("Show &inactive branches"), generalChecks), "m_checkShowInactive",
                                "Show inactive branches check button", "Show inactive branches");
    m_checkIgnoreBranchSecurity =
        Named(new QCheckBox(Tr("Ignore &branch security"), generalChecks), "m_checkIgnoreBranchSecurity",
              "ignore branch security check box", "ignore branch security");
    m_checkShowRemoved = Named(new QCheckBox(Tr("Show re&moved branches"), generalChecks), "m_checkShowRemoved",
                               "Show removed branches check box", "Show removed branches");
    checks->addWidget(m_checkShowHidden, 0, 0);
    checks->addWidget(m_checkShowAllPrivate, 0, 1);
    checks->addWidget(m_checkShowInactive, 1, 0);
    checks->addWidget(m_checkIgnoreBranchSecurity, 1, 1);
    checks->addWidget(m_checkShowRemoved, 2, 0);
    m_stackActionCheckBoxes->addWidget(generalChecks);
    auto* indexingChecks = new QWidget(m_stackActionCheckBoxes);
    indexingChecks->setObjectName(QStringLiteral("pageIndexingCheckBoxes"));
    auto* indexingBoxes = new QVBoxLayout(indexingChecks);
    m_checkBranchesWithIndexingOn =
        Named(new QCheckBox(Tr("Show branches with indexing turned on"), indexingChecks),
              "m_checkBranchesWithIndexingOn", nullptr, nullptr);
    m_checkBranchesWithIndexingOff =
        Named(new QCheckBox(Tr("Show branches with indexing turned off"), indexingChecks),
              "m_checkBranchesWithIndexingOff", nullptr, nullptr);
    // Nothing is connected yet, so checking these boxes triggers no filtering. Both start on,
    // which leaves neither indexing state filtered out.
    m_checkBranchesWithIndexingOn->setChecked(true);
    m_checkBranchesWithIndexingOff->setChecked(true);
    indexingBoxes->addWidget(m_checkBranchesWithIndexingOn);
    indexingBoxes->addWidget(m_checkBranchesWithIndexingOff);
    indexingBoxes->addStretch();
    m_stackActionCheckBoxes->addWidget(indexingChecks);
    checkRow->addWidget(m_stackActionCheckBoxes);
    checkRow->addStretch();
    m_groupDisplayMode = new QGroupBox(Tr("Display Mode"), this);
    m_groupDisplayMode->setObjectName(QStringLiteral("m_groupDisplayMode"));
    auto* modes = new QVBoxLayout(m_groupDisplayMode);
    // The two radio buttons exclude each other because they share the group box as parent.
    // DeclareLayoutParts depends on that: it checks one and lets Qt uncheck the other.
    m_radioTreeView = Named(new QRadioButton(Tr("Tree &view"), m_groupDisplayMode), "m_radioTreeView",
                            "Tree view radio button", "Tree view");
    m_radioListView = Named(new QRadioButton(Tr("&List view"), m_groupDisplayMode), "m_radioListView",
                            "List view radio button", "List view ");
    modes->addWidget(m_radioTreeView);
    modes->addWidget(m_radioListView);
    checkRow->addWidget(m_groupDisplayMode);
    grid->addLayout(checkRow, 2, 0);
    auto* closeColumn = new QVBoxLayout;
    closeColumn->addStretch();
    m_buttonClose = Button("m_buttonClose", "Close", nullptr, nullptr, this);
    m_buttonClose->setDefault(true);
    closeColumn->addWidget(m_buttonClose);
    // Spans rows 2 and 3, so that Close lines up with the bottom of the save and print row.
    grid->addLayout(closeColumn, 2, 1, 2, 1);
    auto* saveRow = new QHBoxLayout;
    m_buttonSaveAs = Button("m_buttonSaveAs", "&Save As...", "Save as push button", "Save as", this);
    m_buttonPrint = Button("m_buttonPrint", "&Print...", "Print push button", "Print", this);
    saveRow->addWidget(m_buttonSaveAs);
    saveRow->addWidget(m_buttonPrint);
    saveRow->addStretch();
    grid->addLayout(saveRow, 3, 0);
    m_stackActionButtons->setCurrentIndex(0);
    m_stackActionCheckBoxes->setCurrentIndex(0);
}

// A missing document or cache counts as having no rights, which leaves the buttons and check boxes
// that depend on a right disabled.
bool CMOXBranchMaintenanceDlg::MayDo(uint32_t right) const {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    return cache && cache->CanUserDo(right);
}

uint32_t CMOXBranchMaintenanceDlg::CurrentUserId() const { return static_cast<uint32_t>(m_currentUserId); }

bool CMOXBranchMaintenanceDlg::Initialize() {
    setWindowTitle(Tr("Branch Maintenance"));
    if (g_ppixmapBranchMaintenance) setWindowIcon(*g_ppixmapBranchMaintenance);
    m_buttonSaveAs->setMinimumSize(120, 25);
    m_buttonPrint->setMinimumSize(120, 25);
    if (g_ppixmapSave) m_buttonSaveAs->setIcon(*g_ppixmapSave);
    if (g_ppixmapPrint) m_buttonPrint->setIcon(*g_ppixmapPrint);
    // findChildren searches recursively, so buttons inside the stacked pages are found as well.
    // The search relies on BuildForm having created them already.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != m_buttonTemplate) SetQtMacSizeFix(b);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXBranchMaintenanceDlg::accept);
    m_tabBar->setExpanding(false);
    m_tabBar->addTab(Tr(g_zqstringBranchMaintTabGeneral));
    m_tabBar->addTab(Tr(g_zqstringBranchMaintTabIndexing));
    // Connected after the tabs are added, because adding the first tab already changes the current
    // index and would run slotTabChanged before any list exists.
    connect(m_tabBar, &QTabBar::currentChanged, this, &CMOXBranchMaintenanceDlg::slotTabChanged);
    // On failure the command buttons, check boxes and tree stay unconnected and the defaults below
    // are not applied; the constructor then skips BuildView.
    if (!RetrieveDataFromServer()) return false;
    using D = CMOXBranchMaintenanceDlg;
    const std::pair<QPushButton*, void (D::*)()> buttons[] = {
        {m_buttonToggleFrozen, &D::slotToggleFrozen},   {m_buttonToggleActive, &D::slotToggleActive},
        {m_buttonToggleCaching, &D::slotToggleCaching}, {m_buttonToggleHidden, &D::slotToggleHidden},
        {m_buttonChangeType, &D::slotChangeType},       {m_buttonTemplate, &D::slotEditTemplate},
        {m_buttonRemove, &D::slotRemove},               {m_buttonDestroy, &D::slotDestroy},
        {m_buttonRestore, &D::slotRestore},             {m_buttonIndexDetails, &D::slotIndexDetails},
        {m_buttonToggleIndexing, &D::slotToggleIndexing}, {m_buttonRefresh, &D::slotRefresh},
        {m_buttonSaveAs, &D::slotButtonSaveAs},         {m_buttonPrint, &D::slotButtonPrint},
    };
    for (const auto& b : buttons) connect(b.first, &QPushButton::clicked, this, b.second);
    CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
    using T = CMOXBranchMaintenanceTreeView;
    // The defaults set further down can already reach these tree slots. That happens while the
    // tree has no rows, since the constructor calls BuildView only after Initialize returns.
    connect(m_checkShowHidden, &QCheckBox::toggled, tree, &T::slotShowHiddenToggled);
    connect(m_checkShowAllPrivate, &QCheckBox::toggled, tree, &T::slotShowAllPrivateToggled);
    connect(m_checkShowInactive, &QCheckBox::toggled, tree, &T::slotShowInactiveToggled);
    connect(m_checkIgnoreBranchSecurity, &QCheckBox::toggled, tree, &T::slotIgnoreBranchSecurityToggled);
    connect(m_checkShowRemoved, &QCheckBox::toggled, tree, &T::slotShowRemovedToggled);
    connect(m_checkBranchesWithIndexingOn, &QCheckBox::toggled, tree, &T::slotShowBranchWithIndexingOnToggled);
    // Qt runs slots in the order they were connected, so the tree applies its filter first and the
    // buttons are then worked out from the selection that remains.
    connect(m_checkBranchesWithIndexingOn, &QCheckBox::toggled, this, &D::slotTreeSelectionChanged);
    connect(m_checkBranchesWithIndexingOff, &QCheckBox::toggled, tree, &T::slotShowBranchWithIndexingOffToggled);
    connect(m_checkBranchesWithIndexingOff, &QCheckBox::toggled, this, &D::slotTreeSelectionChanged);
    // clicked comes only from the user, not from setChecked, so choosing a default or restoring a
    // layout does not fetch the list from the server again.
    connect(m_radioTreeView, &QRadioButton::clicked, this, &D::slotViewModeChanged);
    connect(m_radioListView, &QRadioButton::clicked, this, &D::slotViewModeChanged);
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &D::slotTreeSelectionChanged);
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &D::slotIndexBranchItemDoubleClicked);
    m_radioTreeView->setChecked(true);
    m_checkShowHidden->setChecked(true);
    m_checkShowInactive->setChecked(true);
    m_checkBranchesWithIndexingOn->setChecked(true);
    m_checkBranchesWithIndexingOff->setChecked(true);
    // The right sets both the state and the availability: a user without it finds the box
    // unchecked and disabled. DeclareLayoutParts later reads the enabled state to decide whether a
    // saved value may be applied.
    const bool others = MayDo(kRightOthersWorkspaces);
    m_checkShowAllPrivate->setChecked(others);
    m_checkShowAllPrivate->setEnabled(others);
    m_checkIgnoreBranchSecurity->setChecked(false);
    m_checkIgnoreBranchSecurity->setEnabled(MayDo(kRightIgnoreSecurity));
    // Any one of the six rights is enough to see removed branches, and the search ends at the
    // first one granted.
    bool removed = false;
    if (GetClientDoc())
        for (uint32_t right : {kRightDeleteBranch, kRightDestroyBranch, kRightCreateBaseline, kRightCreateWorkspace,
                               kRightCreateSnapshot, kRightOthersWorkspaces})
            if (MayDo(right)) {
                removed = true;
                break;
            }
    m_checkShowRemoved->setChecked(removed);
    m_checkShowRemoved->setEnabled(removed);
    return true;
}

// Drops the rows, then the tree's list pointer, then the list itself; releasing the list first
// would leave rows pointing at freed branches. Every failing path returns with both list pointers
// null, so callers that want to keep a selection must copy it beforehand.
bool CMOXBranchMaintenanceDlg::RetrieveDataFromServer() {
    m_treewidgetBranches->clear();
    m_treewidgetBranches->m_pBranchList = nullptr;
    m_branchList.reset();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    CMOXBranchList* fetched = nullptr;
    const uint8_t status = doc->Comms()->GetBranchListForRestoreDestroy(fetched, nullptr);
    // The raw pointer goes into a unique_ptr before the status is examined, so a list delivered
    // along with an error is still freed.
    std::unique_ptr<CMOXBranchList> list(fetched);
    if (status != kCmdStatusOK) {
        // The message belongs to the parent window, because this can run from the constructor
        // while the dialog itself is not yet on screen.
        MOXShowFailure(parentWidget(), kListFailure, doc->Comms()->ResultOf(status));
        return false;
    }
    if (!list) {
        VRMessageBox(CZQString(kNoListReturned), parentWidget(), QMessageBox::Warning);
        return false;
    }
    m_branchList = std::move(list);
    // Without a cache or a user summary, m_currentUserId keeps the value it had.
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        if (const auto user = cache->GetCurrentUserSummary(nullptr))
            m_currentUserId = static_cast<int32_t>(user->GetDBRecordID());
    m_treewidgetBranches->m_pDoc = doc;
    // The tree borrows the list. Whoever replaces m_branchList must reset this pointer too.
    m_treewidgetBranches->m_pBranchList = m_branchList.get();
    m_treewidgetBranches->m_nCurrentUserID = m_currentUserId;
    return true;
}

int CMOXBranchMaintenanceDlg::exec() {
    if (!GetClientDoc() || !m_branchList) return QDialog::Rejected;
    // Without a saved layout, once shown with its branches: each column
    // shows its title and its values, and the dialog is wide enough for them
    // (within the screen).
    if (GetClientDoc()->GetDialogConfigurationManager().GetSavedConfiguration(GetDialogType()).IsEmpty())
        QTimer::singleShot(0, this, [this] {
            // Runs once the event loop started by CMOXDialog::exec is going, when the widgets have
            // their real sizes. Since this is the timer's context object, the call is dropped if
            // the dialog is destroyed first.
            CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
            VRQt_WidenQTreeViewColumnsToTheirTexts(tree, kWidestColumn);
            VRQt_WidenWindowToShowColumns(this, tree);
        });
    return CMOXDialog::exec();
}

// Going back to the General tab runs slotTabChanged, which shows columns 2 to 7 and hides 8 and 9.
// The base accept thus finds the General arrangement of columns, whichever tab the user closed the
// dialog from.
void CMOXBranchMaintenanceDlg::accept() {
    m_tabBar->setCurrentIndex(kTabGeneral);
    CMOXDialog::accept();
}

CZQString CMOXBranchMaintenanceDlg::GetF1HelpAlias() {
    if (m_tabBar && m_tabBar->currentIndex() == kTabGeneral) return CZQString("BranchMaintenanceGeneral");
    if (m_tabBar && m_tabBar->currentIndex() == kTabIndexing) return CZQString("BranchMaintenanceIndexing");
    return CZQString("BranchMaintenance");
}

// Reloads from the server on both tabs, and reports the key as handled.
bool CMOXBranchMaintenanceDlg::HandleF5Refresh() {
    slotViewModeChanged();
    return true;
}

void CMOXBranchMaintenanceDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    QRadioButton* list = m_radioListView;
    std::vector<QCheckBox*> boxes = {m_checkShowHidden, m_checkShowInactive, m_checkShowRemoved,
                                     m_checkShowAllPrivate, m_checkIgnoreBranchSecurity};
    // The order of these parts and of the boxes vector forms the stored layout. Six segments are
    // one for the display mode plus five check boxes: tree view with only hidden and inactive
    // branches shown is written as "0|1|1|0|0|0|". Adding or moving a box changes the meaning of
    // layouts already saved, and the segment count must follow.
    parts = {CMOXLayoutPart::Version(0), CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetBranches),
             CMOXLayoutPart::Segments(
                 6,
                 [list, boxes](CZQString& out) {
                     out += list->isChecked() ? "1|" : "0|";
                     for (QCheckBox* box : boxes) out += box->isChecked() ? "1|" : "0|";
                 },
                 [this, boxes](const std::vector<const CZQString*>& segments) {
                     // A missing segment reads as off, so the display mode then falls back to the
                     // tree view.
                     auto on = [](const CZQString* s) { return s && s->Compare("1") == 0; };
                     (on(segments[0]) ? m_radioListView : m_radioTreeView)->setChecked(true);
                     // Segment 0 is the display mode, so box i reads segment i + 1. The first two
                     // boxes depend on no right and are restored in any case; the other three only
                     // while enabled, so a saved layout cannot switch on an option for which the
                     // user lacks the right.
                     for (size_t i = 0; i < boxes.size(); ++i)
                         if (i < 2 || boxes[i]->isEnabled()) boxes[i]->setChecked(on(segments[i + 1]));
                 }),
             CMOXLayoutPart::AfterRestore([this] { slotViewModeChanged(); })};
}

// ---------------------------------------------------------------- views

void CMOXBranchMaintenanceDlg::slotTabChanged(int index) {
    // One index drives the buttons, the check boxes and the tree. Columns 0 and 1 show on both
    // tabs, 2 to 7 only on General, and 8 and 9 only on Indexing. The exports read the visibility
    // of column 2 to decide about the Owner values.
    m_stackActionButtons->setCurrentIndex(index);
    m_stackActionCheckBoxes->setCurrentIndex(index);
    CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
    tree->setColumnHidden(0, false);
    tree->setColumnHidden(1, false);
    if (index == kTabIndexing) {
        for (int column = 2; column <= 7; ++column) tree->setColumnHidden(column, true);
        for (int column : {8, 9}) {
            tree->setColumnHidden(column, false);
            tree->setColumnWidth(column, 70);
        }
        // On this tab a double-click opens the index details through
        // slotIndexBranchItemDoubleClicked, which expands the row itself, so the tree's own
        // toggling is switched off to keep the row from folding.
        tree->setExpandsOnDoubleClick(false);
        // The off box comes first and the on box second; both are plain bools, so swapping them
        // would compile and invert the filter.
        tree->FilterForIndexView(m_checkBranchesWithIndexingOff->isChecked(),
                                 m_checkBranchesWithIndexingOn->isChecked(), m_checkIgnoreBranchSecurity->isChecked());
    } else {
        for (int column = 2; column <= 7; ++column) tree->setColumnHidden(column, false);
        tree->setColumnHidden(8, true);
        tree->setColumnHidden(9, true);
        tree->setExpandsOnDoubleClick(true);
        tree->FilterForGeneralView(m_checkShowHidden->isChecked(), m_checkShowInactive->isChecked(),
                                   m_checkShowRemoved->isChecked(), m_checkShowAllPrivate->isChecked(),
                                   m_checkIgnoreBranchSecurity->isChecked());
    }
    // The same selection can allow different actions once the filter has changed, so the buttons
    // are worked out again.
    slotTreeSelectionChanged();
}

// Reads the flags from the branch objects, not from the cell texts. Changing a flag emits no
// selection signal, so each command must reach this method, by Finish or directly, after patching
// a branch.
void CMOXBranchMaintenanceDlg::slotTreeSelectionChanged() {
    std::vector<const CMOXBranch*> selected;
    for (CMOXBranch* b : SelectedBranches(*m_treewidgetBranches)) selected.push_back(b);
    const MOXBranchMaintenanceButtons on = MOXBranchMaintenanceEnabling(
        selected, [this](uint32_t right) { return MayDo(right); }, CurrentUserId(), GetClientDoc() != nullptr);
    m_buttonToggleFrozen->setEnabled(on.toggleFrozen);
    m_buttonToggleActive->setEnabled(on.toggleActive);
    m_buttonToggleCaching->setEnabled(on.toggleCaching);
    m_buttonToggleHidden->setEnabled(on.toggleHidden);
    m_buttonChangeType->setEnabled(on.changeType);
    m_buttonTemplate->setEnabled(on.editTemplate);
    m_buttonRemove->setEnabled(on.remove);
    m_buttonDestroy->setEnabled(on.destroy);
    m_buttonRestore->setEnabled(on.restore);
    m_buttonIndexDetails->setEnabled(on.details);
    m_buttonToggleIndexing->setEnabled(on.toggleIndexing);
    m_buttonRefresh->setEnabled(on.refresh);
}

// Common end of a command: changed flags can alter which buttons apply, and changed cell texts can
// alter the order of the rows.
void CMOXBranchMaintenanceDlg::Finish() {
    slotTreeSelectionChanged();
    m_treewidgetBranches->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// Reloads the list and rebuilds the tree while keeping the selected and expanded branches. It
// serves the view radio buttons, F5, Refresh and a restored layout alike. Row and branch pointers
// obtained before the call are invalid afterwards.
void CMOXBranchMaintenanceDlg::slotViewModeChanged() {
    CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
    std::vector<std::unique_ptr<CMOXBranch>> selected, expanded;
    LArray wasSelected(sizeof(void*)), wasExpanded(sizeof(void*));
    tree->GetSelectedBranches(wasSelected);
    tree->GetExpandedBranches(wasExpanded);
    // Clones are needed because RetrieveDataFromServer frees the list that the selected and
    // expanded branches belong to.
    for (CMOXBranch* b : PointersIn<CMOXBranch>(wasSelected)) selected.emplace_back(b->Clone());
    for (CMOXBranch* b : PointersIn<CMOXBranch>(wasExpanded)) expanded.emplace_back(b->Clone());
    tree->clear();
    tree->m_pBranchList = nullptr;
    tree->m_nCurrentUserID = -1;
    RetrieveDataFromServer();
    // These arrays hold only pointers to the clones, so the two vectors of unique_ptr must live
    // until BuildView has returned. They do, as they go out of scope at the end of the method.
    LArray selectedCopies(sizeof(void*)), expandedCopies(sizeof(void*));
    FillBranches(selectedCopies, selected);
    FillBranches(expandedCopies, expanded);
    const bool indexing = m_tabBar->currentIndex() == kTabIndexing;
    tree->BuildView(selectedCopies, expandedCopies, m_checkShowHidden->isChecked(), m_checkShowInactive->isChecked(),
                    m_checkShowRemoved->isChecked(), m_checkShowAllPrivate->isChecked(),
                    m_checkIgnoreBranchSecurity->isChecked(), m_radioListView->isChecked(), indexing);
    if (indexing)
        tree->FilterForIndexView(m_checkBranchesWithIndexingOff->isChecked(),
                                 m_checkBranchesWithIndexingOn->isChecked(), m_checkIgnoreBranchSecurity->isChecked());
    slotTreeSelectionChanged();
}

void CMOXBranchMaintenanceDlg::slotRefresh() {
    slotViewModeChanged();
    // The rebuild can leave no current row, for instance with an empty list, so the pointer is
    // tested before scrolling.
    if (QTreeWidgetItem* current = m_treewidgetBranches->currentItem())
        m_treewidgetBranches->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

// ---------------------------------------------------------------- requests

void CMOXBranchMaintenanceDlg::ReportFailure(const CMOXResult& result, const char* prefix) {
    MOXShowFailure(this, prefix, result);
}

// Gives text such as "dev, release" for the comment dialog. Rows without a branch are left out,
// while the items themselves must not be null, which SelectedRows ensures.
QString CMOXBranchMaintenanceDlg::JoinedNames(const std::vector<CMOXBranchMaintenanceTreeViewItem*>& items) const {
    QStringList names;
    for (CMOXBranchMaintenanceTreeViewItem* item : items)
        if (const CMOXBranch* b = item->GetBranch()) names << ToShownQString(b->m_name);
    return names.join(QStringLiteral(", "));
}

// Borrows the files comment dialog: its file list is hidden and its branch field shows the joined
// names, read-only and out of the focus order. On Cancel the method returns false and leaves
// comment untouched.
bool CMOXBranchMaintenanceDlg::AskComment(const QString& title, const CMOXBranch& first, const QString& names,
                                          CZQString& comment) {
    CGenericFilesCommentsDlg dialog(MainlineOf(first), GetClientDoc(),
                                    static_cast<CGenericFilesCommentsDlg::eDlgType>(5), this);
    dialog.setWindowTitle(title);
    dialog.m_labelFiles->hide();
    dialog.m_peditFiles->hide();
    dialog.m_peditBranch->setText(names);
    dialog.m_peditBranch->setReadOnly(true);
    dialog.m_peditBranch->setBackgroundRole(QPalette::Window);
    dialog.m_peditBranch->setFocusPolicy(Qt::NoFocus);
    dialog.HideOptionalCheckbox();
    SwapQtOkCancelButtonsOnMac(dialog.m_buttonOK, dialog.m_buttonCancel);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.GetCommentsText(comment);
    // Strips leading white space only, so "  old work " becomes "old work " and a comment of
    // nothing but blanks becomes empty. An empty comment is accepted.
    QString text = ToQString(comment);
    while (!text.isEmpty() && text.front().isSpace()) text.remove(0, 1);
    comment = CZQStringFromQString(text);
    return true;
}

// Remove and destroy are the same request with a different flag. The document and its Comms are
// used unchecked, so the caller must have tested them, as RunOnSelection does. The owner's address
// points to a local variable and is valid only during the call.
CMOXResult CMOXBranchMaintenanceDlg::SendRemove(const CMOXBranch& branch, const CZQString& comment, bool destroy) {
    // A private branch names its owner.
    const uint32_t owner = branch.m_ownerUserID;
    return GetClientDoc()->Comms()->RemoveBranch(branch.m_rootRepositoryPath, branch.m_name, comment, destroy,
                                                 branch.m_type == 0 ? &owner : nullptr);
}

// Common loop for remove, destroy and restore. The applies, refused and confirm hooks are
// optional, but send and done must be set, since they are called without a test. Branches go one
// request at a time with no rollback: if B fails in a selection of A, B and C, A stays changed and
// C is not sent.
void CMOXBranchMaintenanceDlg::RunOnSelection(const SelectionRun& run) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    const std::vector<CMOXBranchMaintenanceTreeViewItem*> items = SelectedRows(*m_treewidgetBranches);
    const QString names = JoinedNames(items);
    bool asked = false;
    CZQString comment;
    for (CMOXBranchMaintenanceTreeViewItem* item : items) {
        CMOXBranch* branch = item ? item->GetBranch() : nullptr;
        if (!branch) break;
        // Branches without a record ID, and those the command does not apply to, are passed over
        // silently. Their names still appear in the comment dialog, because the names were joined
        // from the whole selection.
        if (branch->GetDBRecordID() == 0 || (run.applies && !run.applies(*branch))) continue;
        // Tested for each branch just before its turn, so it sees the effect of branches already
        // handled in this run. A refusal of the first branch comes before any question is asked.
        if (run.refused && run.refused(*branch)) {
            VRMessageBox(CZQString(run.refusal), this, QMessageBox::Information);
            if (run.stopOnRefusal) break;
            continue;
        }
        // The questions come once, at the first branch that will really be sent, and the comment
        // then serves the others too. Answering No or cancelling ends the run before anything has
        // been sent.
        if (!asked) {
            if (run.confirm && !run.confirm()) break;
            if (!AskComment(Tr(run.title), *branch, names, comment)) break;
            asked = true;
        }
        const CMOXResult result = run.send(*branch, comment);
        if (!result.Ok()) {
            ReportFailure(result, run.failure);
            break;
        }
        // The local branch and its row change only after the server has accepted the request,
        // which keeps the display in step with the server without a reload.
        run.done(item, *branch);
        m_bBranchesChanged = true;
    }
}

void CMOXBranchMaintenanceDlg::slotRemove() {
    SelectionRun run;
    run.title = "Remove Branch";
    run.failure = "Error removing branch: ";
    run.send = [this](const CMOXBranch& branch, const CZQString& comment) {
        return SendRemove(branch, comment, false);
    };
    // Patches the fetched branch in place: it now counts as removed and no longer as inactive, and
    // the row is redrawn from it. The row stays in the tree, so the branch can be restored from
    // the same dialog.
    run.done = [this](CMOXBranchMaintenanceTreeViewItem* item, CMOXBranch& branch) {
        branch.SetMarkedForDeletion(true);
        branch.m_flags &= ~CMOXBranch::kFlagInactive;
        m_treewidgetBranches->UpdateTreeItemFromItemData(item);
    };
    RunOnSelection(run);
    Finish();
}

// Looks one level down, at entries whose m_parentBranchID is this branch's record ID, and compares
// IDs only within one mainline. Once slotDestroy has flagged a child as destroyed, the child no
// longer counts, so a child handled earlier in the same run clears the way for its parent.
bool CMOXBranchMaintenanceDlg::DoesBranchHaveNonDestroyedDescendant(const CMOXBranch* branch) const {
    if (!branch || !m_branchList) return false;
    for (uint32_t i = 1; i <= m_branchList->GetCount(); ++i) {
        const CMOXBranch* other = m_branchList->FetchMOXBranchAt(i);
        if (other && other != branch && !Has(*other, CMOXBranch::kFlagDestroyed) && SameMainline(*branch, *other) &&
            other->m_parentBranchID == branch->GetDBRecordID())
            return true;
    }
    return false;
}

// The mirror image of the previous check: finds the direct parent within the same mainline and
// tells whether it is marked as removed. slotRestore clears that mark as it goes, so a parent
// restored earlier in the run no longer blocks its child.
bool CMOXBranchMaintenanceDlg::DoesBranchHaveDeletedParent(const CMOXBranch* branch) const {
    if (!branch || !m_branchList) return false;
    for (uint32_t i = 1; i <= m_branchList->GetCount(); ++i) {
        const CMOXBranch* other = m_branchList->FetchMOXBranchAt(i);
        if (other && other != branch && SameMainline(*branch, *other) &&
            other->GetDBRecordID() == branch->m_parentBranchID && other->IsMarkedForDeletion())
            return true;
    }
    return false;
}

void CMOXBranchMaintenanceDlg::slotDestroy() {
    SelectionRun run;
    run.title = "Destroy Branch";
    run.failure = "Error destroying branch: ";
    run.refused = [this](const CMOXBranch& branch) { return DoesBranchHaveNonDestroyedDescendant(&branch); };
    run.refusal = "This branch cannot be destroyed because it has a descedant which is not yet destroyed.";
    // One branch that still has a living child ends the whole run; branches destroyed before it
    // stay destroyed.
    run.stopOnRefusal = true;
    run.confirm = [this]() {
        return VRMessageBoxYesNo(CZQString("Are you sure you want to destroy the selected branches?\nThere is no "
                                           "undo available."),
                                 this, false, CZQString("Destroy Branch"), QMessageBox::Warning);
    };
    run.send = [this](const CMOXBranch& branch, const CZQString& comment) {
        return SendRemove(branch, comment, true);
    };
    run.done = [](CMOXBranchMaintenanceTreeViewItem* item, CMOXBranch& branch) {
        // A destroyed row leaves the selection too: a later command on the
        // selection must not send it again.
        item->setSelected(false);
        item->setHidden(true);
        // The branch object stays in m_branchList, and this flag is what makes
        // DoesBranchHaveNonDestroyedDescendant skip it from now on.
        branch.m_flags |= CMOXBranch::kFlagDestroyed;
    };
    RunOnSelection(run);
    // The rows were only hidden and no cell text changed, so the buttons are refreshed without
    // sorting.
    slotTreeSelectionChanged();
}

void CMOXBranchMaintenanceDlg::slotRestore() {
    SelectionRun run;
    run.title = "Restore Branch";
    run.failure = "Error restoring branch: ";
    // Branches in the selection that are not removed are skipped without a message.
    run.applies = [](const CMOXBranch& branch) { return branch.IsMarkedForDeletion(); };
    run.refused = [this](const CMOXBranch& branch) { return DoesBranchHaveDeletedParent(&branch); };
    run.refusal =
        "This branch cannot be restored because it has a parent which is removed.\nTo restore this branch, restore "
        "all branches leading to this branch.";
    run.send = [this](const CMOXBranch& branch, const CZQString& comment) {
        CMOXComms* comms = GetClientDoc()->Comms();
        // The owner ID is passed whatever the branch's type, unlike in SendRemove, where only a
        // type 0 branch names its owner.
        const uint8_t status = comms->RestoreBranch(branch.m_rootRepositoryPath.GetSafeStringPtr(),
                                                    branch.m_name.GetSafeStringPtr(), comment.GetSafeStringPtr(),
                                                    branch.m_ownerUserID);
        return comms->ResultOf(status);
    };
    run.done = [this](CMOXBranchMaintenanceTreeViewItem* item, CMOXBranch& branch) {
        branch.SetMarkedForDeletion(false);
        m_treewidgetBranches->UpdateTreeItemFromItemData(item);
    };
    RunOnSelection(run);
    Finish();
}

// Works on exactly one type 0 branch and returns without a message otherwise, matching the rule
// that enables the button.
void CMOXBranchMaintenanceDlg::slotChangeType() {
    CMOXClientDoc* doc = GetClientDoc();
    const std::vector<CMOXBranchMaintenanceTreeViewItem*> items = SelectedRows(*m_treewidgetBranches);
    CMOXBranch* branch = items.size() == 1 ? items.front()->GetBranch() : nullptr;
    if (!doc || !doc->Comms() || !branch || branch->m_type != 0) return;
    if (MOXChangeBranchType(doc, this, *branch) == QDialog::Accepted) {
        // The type dialog has changed the branch on the server, so the list is fetched again to
        // learn its new state. This list is temporary: m_branchList stays in place, and with it
        // the other rows' pointers.
        CMOXBranchList* raw = nullptr;
        const uint8_t status = doc->Comms()->GetBranchListForRestoreDestroy(raw, nullptr);
        std::unique_ptr<CMOXBranchList> fresh(raw);
        if (status != kCmdStatusOK) {
            ReportFailure(doc->Comms()->ResultOf(status), kListFailure);
        } else if (!fresh) {
            VRMessageBox(CZQString(kNoListReturned), this, QMessageBox::Warning);
        } else if (const CMOXBranch* found = fresh->FindBranch(branch->GetDBRecordID(), MainlineOf(*branch))) {
            // Copies the values into the existing object instead of swapping pointers, because the
            // row refers to that object and fresh is freed at the end of this block. If the branch
            // is not found in the new list, the row is left as it was.
            branch->CopyFrom(*found);
            CMOXBranchMaintenanceTreeViewItem* item = items.front();
            // The name can have changed as well, and its text depends on the display mode: a
            // branch "dev" under "main" reads "main:dev" in the list view and just "dev" in the
            // tree view.
            item->setBranchNameText(m_radioListView->isChecked()
                                        ? ToShownQString(MainlineOf(*branch)) + QStringLiteral(":") +
                                              ToShownQString(branch->m_name)
                                        : ToShownQString(branch->m_name));
            m_treewidgetBranches->UpdateTreeItemFromItemData(item);
            m_bBranchesChanged = true;
        }
    }
    Finish();
}

// The mask names the bit to change and the value after it gives the bit's new state. Hiding sends
// kFlagHidden twice, as mask and value; showing again sends kFlagHidden and 0. The caller must
// have checked that the document and its Comms exist.
CMOXResult CMOXBranchMaintenanceDlg::SendAttribute(const CMOXBranch& branch, uint32_t mask, bool set,
                                                   CMOXProgressTarget* progress) {
    CMOXComms* comms = GetClientDoc()->Comms();
    return comms->ResultOf(comms->SetBranchAttributes(IdentifierOf(branch), branch.GetDBRecordID(),
                                                      branch.m_ownerUserID, mask, set ? mask : 0, false, CZQString(),
                                                      progress));
}

// Flips one flag on each selected branch. The result is false when ask declines or there is no
// connection, but true after a server failure, which is reported here and ends the loop. lastSet
// is written only after a successful request, so callers initialize it and read it together with
// sentAny.
bool CMOXBranchMaintenanceDlg::ToggleAttribute(uint32_t mask, const std::function<bool(const CMOXBranch&, bool)>& ask,
                                               bool& lastSet, bool& sentAny) {
    sentAny = false;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    for (CMOXBranchMaintenanceTreeViewItem* item : SelectedRows(*m_treewidgetBranches)) {
        CMOXBranch* branch = item ? item->GetBranch() : nullptr;
        if (!branch) break;
        const bool set = !Has(*branch, mask);
        if (!ask(*branch, set)) return false;
        const CMOXResult result = SendAttribute(*branch, mask, set, nullptr);
        if (!result.Ok()) {
            ReportFailure(result, "Error setting branch attribute: ");
            break;
        }
        // Done only after the server has agreed. The request asked for the opposite of the current
        // bit, so flipping it locally gives the same state.
        branch->m_flags ^= mask;
        m_treewidgetBranches->UpdateTreeItemFromItemData(item);
        m_bBranchesChanged = true;
        lastSet = set;
        sentAny = true;
    }
    return true;
}

void CMOXBranchMaintenanceDlg::slotToggleFrozen() {
    bool asked = false, lastSet = false, sent = false;
    ToggleAttribute(
        CMOXBranch::kFlagFrozen,
        [&](const CMOXBranch&, bool set) {
            // Only freezing needs a confirmation, and only the first time: with five unfrozen
            // branches selected the user answers once. Answering No makes ToggleAttribute stop
            // before the first request.
            if (!set || asked) return true;
            asked = true;
            return AskWarning(g_cpszFreezeBranchWarning, "Freeze Branch", this) == 0;
        },
        lastSet, sent);
    Finish();
}

void CMOXBranchMaintenanceDlg::slotToggleCaching() {
    // Both directions change how the server caches, so the question comes up front whatever the
    // current state, and the per-branch callback has nothing left to ask.
    if (AskWarning(g_cpszCacheOnDemandWarning, "Change Cache Mode", this) != 0) return;
    bool lastSet = false, sent = false;
    ToggleAttribute(
        CMOXBranch::kFlagCachedOnDemand, [](const CMOXBranch&, bool) { return true; }, lastSet, sent);
    Finish();
}

void CMOXBranchMaintenanceDlg::slotToggleHidden() {
    bool asked = false, lastSet = false, sent = false;
    const bool completed = ToggleAttribute(
        CMOXBranch::kFlagHidden,
        [&](const CMOXBranch&, bool set) {
            if (!set || asked) return true;
            asked = true;
            return AskWarning(g_cpszHiddenBranchWarning, "Hide Branch", this) == 0;
        },
        lastSet, sent);
    // With the Show hidden box off, a branch that has just become hidden must leave the view, so
    // the tree is told to apply that setting again. This path returns without Finish.
    if (((sent && lastSet) || !completed) && !m_checkShowHidden->isChecked()) {
        m_treewidgetBranches->ShowHiddenBranches(false);
        return;
    }
    Finish();
}

void CMOXBranchMaintenanceDlg::slotToggleIndexing() {
    bool asked = false, lastSet = false, sent = false;
    const bool completed = ToggleAttribute(
        CMOXBranch::kFlagIndexingOn,
        [&](const CMOXBranch&, bool set) {
            // The reverse of the freeze and hide questions: here turning the flag off is the
            // costly direction, so turning indexing on goes through unasked.
            if (set || asked) return true;
            asked = true;
            return AskWarning(g_cpszTurnIndexingOffWarning, "Turn Branch Indexing Off", this) == 0;
        },
        lastSet, sent);
    // Branches that have just gained indexing do not belong in a view whose indexing-on box is
    // unchecked, so that filter is applied again instead of Finish. Turning indexing off takes the
    // ordinary path.
    if (completed && sent && lastSet && !m_checkBranchesWithIndexingOn->isChecked()) {
        m_treewidgetBranches->ShowBranchWithIndexingOn(false);
        return;
    }
    Finish();
}

// Has its own loop instead of ToggleAttribute because a mainline behaves differently: it has its
// own warning, can show progress, and affects its child branches, which calls for a reload at the
// end.
void CMOXBranchMaintenanceDlg::slotToggleActive() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    bool mainlineAsked = false, mainlineNo = false, branchAsked = false, branchNo = false;
    bool mainlineActivated = false, lastInactive = false, sentAny = false;
    QStringList inactivatedMainlines;
    for (CMOXBranchMaintenanceTreeViewItem* item : SelectedRows(*m_treewidgetBranches)) {
        CMOXBranch* branch = item ? item->GetBranch() : nullptr;
        if (!branch) break;
        // A branch with path "main/dev" and name "dev" is not a mainline; one with an empty path,
        // or with a path equal to its name, is.
        const bool isMainline = IdentifierOf(*branch).Compare(branch->m_name) == 0;
        const bool inactivate = !Has(*branch, CMOXBranch::kFlagInactive);
        if (isMainline && !inactivate) {
            mainlineActivated = true;
        } else if (isMainline) {
            // Each of the two warnings appears at most once per run. Answering No skips the
            // branches of that kind but lets the loop go on, so mainlines can be declined while
            // the other selected branches are still inactivated.
            if (!mainlineAsked) {
                mainlineAsked = true;
                mainlineNo = AskWarning(g_cpszInactivateMainlineWarning, "Inactivate Mainline", this) != 0;
            }
            if (mainlineNo) continue;
            inactivatedMainlines << ToQString(branch->m_rootRepositoryPath);
        } else if (inactivate && !inactivatedMainlines.contains(ToQString(branch->m_rootRepositoryPath))) {
            if (!branchAsked) {
                branchAsked = true;
                branchNo = AskWarning(g_cpszInactivateBranchWarning, "Inactivate Branch", this) != 0;
            }
            if (branchNo) continue;
        }
        CMOXResult result;
        {
            // The inner block makes the progress window go away before a failure message can
            // appear. The request reports its progress only from the point where a mainline is
            // being activated; otherwise it gets a null target.
            CVRProgressDlg progress(this, CZQString("Branch Maintenance"), CZQString(g_cpszWorking), false, nullptr,
                                    g_ppixmapBranchMaintenance, true);
            if (mainlineActivated) {
                progress.setRange(0, 10);
                progress.setValue(0);
                progress.setMinimumDuration(2000);
            }
            result = SendAttribute(*branch, CMOXBranch::kFlagInactive, inactivate, mainlineActivated ? &progress : nullptr);
            if (mainlineActivated) {
                progress.setValue(10);
                progress.hide();
            }
        }
        // Inactivating a branch whose mainline is inactive already is done.
        if (inactivate && result.status == kCmdStatusMainlineInactive) result = CMOXResult();
        if (!result.Ok()) {
            ReportFailure(result, "Error setting branch attribute: ");
            break;
        }
        // A mainline's local flag is left alone, because the reload after the loop replaces every
        // branch with the server's state anyway.
        if (!isMainline) {
            branch->m_flags ^= CMOXBranch::kFlagInactive;
            m_treewidgetBranches->UpdateTreeItemFromItemData(item);
        }
        m_bBranchesChanged = true;
        lastInactive = inactivate;
        sentAny = true;
    }
    // A mainline change reaches its children too, so patching single rows would not be enough and
    // the whole list is fetched again. The reload also happens when the mainline warning was
    // answered with No.
    if (mainlineActivated || mainlineAsked) {
        slotViewModeChanged();
    } else if (sentAny && lastInactive && !m_checkShowInactive->isChecked()) {
        // The last branch became inactive while inactive ones are not to be shown, so the filter
        // is applied again.
        m_treewidgetBranches->ShowInactiveBranches(false);
    } else {
        Finish();
    }
}

// ---------------------------------------------------------------- index and template

void CMOXBranchMaintenanceDlg::slotIndexDetails() {
    // Uses the first selected row and does nothing when no row with a branch is selected.
    const std::vector<CMOXBranchMaintenanceTreeViewItem*> items = SelectedRows(*m_treewidgetBranches);
    CMOXBranchMaintenanceTreeViewItem* item = items.empty() ? nullptr : items.front();
    if (!item || !item->GetBranch()) return;
    {
        // The inner block destroys the details dialog, which was handed the row, before Finish
        // sorts the tree.
        CMOXBranchIndexDetailsDlg details(GetClientDoc(), this, item);
        details.Populate();
        details.exec();
    }
    Finish();
}

// On the General tab a double-click is left to the tree, which expands or folds the row. The
// details shown are those of the selected row; the item argument serves only for expanding.
void CMOXBranchMaintenanceDlg::slotIndexBranchItemDoubleClicked(QTreeWidgetItem* item, int) {
    if (m_tabBar->currentIndex() != kTabIndexing) return;
    if (item && item->treeWidget()) item->setExpanded(true);
    slotIndexDetails();
}

void CMOXBranchMaintenanceDlg::slotEditTemplate() {
    const std::vector<CMOXBranchMaintenanceTreeViewItem*> items = SelectedRows(*m_treewidgetBranches);
    CMOXBranch* branch = items.size() == 1 ? items.front()->GetBranch() : nullptr;
    if (!branch) return;
    // The same ownership rule as in MOXBranchMaintenanceEnabling, repeated here with a message. A
    // workspace branch with owner 0 passes for everybody.
    if (branch->m_type == 0 && branch->m_ownerUserID != 0 && branch->m_ownerUserID != CurrentUserId()) {
        VRMessageBox(CZQString("Not allowed to edit template of another user's workspace branch."), parentWidget(),
                     QMessageBox::Warning);
        return;
    }
    CMOXBranchTemplateDlg dialog(this, GetClientDoc(), branch->m_name, branch->m_rootRepositoryPath);
    if (dialog.exec() != QDialog::Accepted) return;
    m_bBranchesChanged = true;
    // After OK, the choice in the template frame decides the local flag, and with it whether Edit
    // Template stays enabled for this branch. The frame is part of the dialog, so it has to be
    // read before the dialog goes out of scope.
    if (dialog.m_branchTemplateFrame->m_radioNoTemplate->isChecked())
        branch->m_flags &= ~CMOXBranch::kFlagTemplated;
    else
        branch->m_flags |= CMOXBranch::kFlagTemplated;
    m_treewidgetBranches->UpdateTreeItemFromItemData(items.front());
    Finish();
}

// ---------------------------------------------------------------- exports

namespace {

// Counts the ancestors of a row: 0 for a top-level row, 1 for its child, 2 for a grandchild. Both
// exports turn this into indentation.
int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++depth;
    return depth;
}

// The Owner values go with the General tab's columns: they are exported
// while the Template column (column 2) shows, whatever the Owner column.
bool OwnerIsExported(const QTreeView& tree) { return tree.columnWidth(2) > 0; }

}  // namespace

// Replaces the content of text, and an empty tree gives an empty string. The values come from the
// cell texts, so the report uses the same wording as the screen.
void CMOXBranchMaintenanceDlg::GetListAsText(CZQString& text) const {
    text = CZQString();
    const CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
    if (!tree || tree->topLevelItemCount() == 0) return;
    // Qt reports width 0 for a hidden column, so an export made from the Indexing tab, where
    // slotTabChanged hides column 2, carries no owner.
    const bool owner = OwnerIsExported(*tree);
    QString out;
    out.reserve(10240);
    bool first = true;
    auto cell = [](const QTreeWidgetItem* row, int column) { return ToQString(VRTabField(row->text(column))); };
    for (CMOXBranchMaintenanceTreeViewItem* row : tree->AllItems()) {
        const CMOXBranch* branch = row->GetBranch();
        if (!branch) continue;
        // Each row already ends with a newline, so the extra one in front of every row but the
        // first leaves a blank line between rows.
        if (!first) out += QLatin1Char('\n');
        first = false;
        // Three spaces per level put a grandchild's name behind six spaces. They belong to the
        // first field, so the number of tab-separated fields does not vary with depth.
        out += QString(3 * Depth(row), QLatin1Char(' '));
        out += cell(row, 0) + QLatin1Char('\t') + cell(row, 1);
        // Added to the Type field without a tab, so that a removed branch has the same number of
        // fields as the others.
        if (branch->IsMarkedForDeletion()) out += QStringLiteral(" - deleted");
        if (owner) out += QLatin1Char('\t') + cell(row, 3);
        out += QStringLiteral("\t Frozen: ") + cell(row, 4) + QStringLiteral("\t Active: ") + cell(row, 5) +
               QStringLiteral("\t Caching: ") + cell(row, 6) + QStringLiteral("\t Hidden: ") + cell(row, 7) +
               QLatin1Char('\n');
    }
    text = CZQStringFromQString(out);
}

// Unlike the text report, a tree without rows still yields a complete page with the title and the
// table's header row.
void CMOXBranchMaintenanceDlg::GetListAsHTML(CZQString& text) const {
    text = CZQString();
    const CMOXBranchMaintenanceTreeView* tree = m_treewidgetBranches;
    if (!tree) return;
    const bool owner = OwnerIsExported(*tree);
    QString out;
    out.reserve(10240);
    out += QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=UTF-8\"><title>Tavrin MOX Branch Maintenance Report</title></head><body>");
    out += QStringLiteral("\n<center><h1>Tavrin MOX Branch Maintenance Report</h1></center>");
    // The headers must stay in step with the cells built below: Branch, Type, Owner if exported,
    // then columns 4 to 7. The Owner test uses the same value for both, so header and cells cannot
    // drift apart.
    QStringList headers = {Tr(g_zqstringBranchMaintColumnBranch), Tr(g_zqstringBranchMaintColumnType)};
    if (owner) headers << Tr(g_zqstringBranchMaintColumnOwner);
    headers << Tr(g_zqstringBranchMaintColumnFrozen) << Tr(g_zqstringBranchMaintColumnActive)
            << Tr(g_zqstringBranchMaintColumnCaching) << Tr(g_zqstringBranchMaintColumnHidden);
    for (QString& h : headers) h = MOXEscapeHtml(h);
    out += QStringLiteral("\n<table border align=center><tr><th>") + headers.join(QStringLiteral("</th><th>")) +
           QStringLiteral("</th></tr>");
    // Branch names may contain characters that mean something in HTML, so values are escaped:
    // "a<b" is written as "a&lt;b". An empty cell gets a non-breaking space, which keeps its
    // border visible in browsers.
    auto cell = [](const QTreeWidgetItem* row, int column) {
        const QString value = row->text(column);
        return value.isEmpty() ? QStringLiteral("&nbsp;") : MOXEscapeHtml(value);
    };
    for (CMOXBranchMaintenanceTreeViewItem* row : tree->AllItems()) {
        const CMOXBranch* branch = row->GetBranch();
        if (!branch) continue;
        QStringList cells;
        cells << cell(row, 0) << cell(row, 1) + (branch->IsMarkedForDeletion() ? QStringLiteral(" - deleted") : QString());
        if (owner) cells << cell(row, 3);
        for (int column = 4; column <= 7; ++column) cells << cell(row, column);
        QString indent;
        // The indent is put after the opening td of the row and before the first cell's text, so
        // it shifts only the branch name. Non-breaking spaces are used because HTML collapses
        // ordinary ones.
        for (int i = 0; i < Depth(row); ++i) indent += QStringLiteral("&nbsp;&nbsp;&nbsp;");
        out += QStringLiteral("\n<tr><td>") + indent + cells.join(QStringLiteral("</td><td>")) +
               QStringLiteral("</td></tr>\n");
    }
    out += QStringLiteral("</table>\n\n</body></html>\n");
    text = CZQStringFromQString(out);
}

void CMOXBranchMaintenanceDlg::slotButtonSaveAs() {
    CZQString path;
    int format = kOutputTabDelimited;
    // The folder is remembered under the dialog's own browse kind.
    CMOXClientDoc* doc = GetClientDoc();
    if (!VRAskForSaveAsFile(this, path, kOutputTabDelimited | kOutputHTML, &format, QFileDialog::DontUseNativeDialog,
                            doc ? &doc->GetBrowsePathMgr() : nullptr, CMOXBrowsePathMgr::kBranchMaintSaveAs))
        return;
    // The builders capture this and read the tree when they are called, so they must not be kept
    // beyond the dialog's life.
    VRReportBuilders builders;
    builders.text = [this](CZQGrowString& out) {
        // GetListAsText overwrites its argument, so it fills a local string that is then appended;
        // whatever out already holds is kept.
        CZQString text;
        GetListAsText(text);
        out += text;
    };
    builders.html = [this](CZQGrowString& out) {
        CZQString text;
        GetListAsHTML(text);
        out += text;
    };
    VRSaveReportFile(this, path, format, builders);
}

void CMOXBranchMaintenanceDlg::slotButtonPrint() {
    CZQString html;
    // Printing uses the same page as the HTML export, including the rule for the Owner column.
    // Without a document nothing is printed.
    GetListAsHTML(html);
    if (CMOXClientDoc* doc = GetClientDoc()) doc->PrintStringAsHTML(this, html);
}

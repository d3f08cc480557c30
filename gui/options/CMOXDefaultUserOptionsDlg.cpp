/*
 * Runs the user options dialog as an editor of defaults: a selector combo per group decides
 * whether that group is supplied, and the group's controls are live only while it is. The static
 * table kRows ties each selector to its group in the record and to its controls, and the same
 * position indexes m_selectors, m_stored and m_touched. SetDefaultUserOptions loads settings and
 * selectors, then EnableControlsForCombo applies the table and the extra rules of some rows, again
 * on each selector change. On OK, accept refuses a supplied context menu without actions;
 * GetDefaultUserOptions copies settings and selector values back into a record.
 */
#include "gui/options/CMOXDefaultUserOptionsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QTreeWidget>
#include <initializer_list>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "records/CMOXContextMenuItems.h"

namespace {

// Looks text up in the fixed context "DefaultUserOptions", not the class name, so translations
// must be filed under that context. Qt returns the text unchanged when it finds no translation.
QString Tr(const char* text) { return QCoreApplication::translate("DefaultUserOptions", text); }

using G = CMOXDefaultUserOptions;

// One group: its selector, the record's group, whether the selector stands
// alone (no frame around it), and the controls enabled exactly while the
// selector supplies the group.
struct GroupRow {
    // Object name of the combo, resolved once in InitializeControls. A name that matches nothing
    // leaves a null selector, and the row then counts as not supplied.
    const char* selector;
    // Key for GetPolicy and SetPolicy. It is independent of the row's position in the table, so
    // neither may be used in place of the other.
    int group;
    // When false, a parent frame whose object name starts with "m_frame" is shown along with the
    // combo; when true, only the combo itself is shown.
    bool bare;
    // An initializer_list does not own its elements: these names stay valid because the braces
    // initialise a static table. A GroupRow built inside a function would leave dangling names
    // once that scope ends.
    std::initializer_list<const char*> controls;
};

// The order matters: the kRow constants below are 1-based positions here, so a row inserted in the
// middle shifts those after it. A control whose state depends on more than the selector, such as
// m_buttonDiffMergeEdit, is left out of its row and handled in the switch of
// EnableControlsForCombo.
const GroupRow kRows[CMOXDefaultUserOptionsDlg::kGroupCount] = {
    {"m_comboServerConnectDefault", G::kServerConnection, false, {"m_checkCompressTransactions"}},
    {"m_comboHelpSettingsDefault", G::kHelpSettings, false,
     {"m_labelBrowser", "m_editBrowser", "m_buttonBrowseForBrowser"}},
    {"m_comboTextFileFormatDefault", G::kTextFileFormat, false,
     {"m_radioWindowsFmt", "m_radioUnixFmt", "m_radioMacFmt", "m_checkAppendEOL"}},
    {"m_comboFileCompareDefault", G::kFileComparison, true, {"m_labelComparison", "m_comboComparison"}},
    {"m_comboViewHtmlReportsInBrowserDefault", G::kViewHTMLReportsInBrowser, true,
     {"m_checkViewHtmlReportsInBrowser"}},
    {"m_comboDiffMergeDefault", G::kDiffMergeApplications, false, {"m_listDiffMergeApps", "m_buttonDiffMergeAdd"}},
    {"m_comboGuiffyConfigDefault", G::kGuiffyConfiguration, false,
     {"m_labelAllowGuiffy", "m_spinGuiffyHeap", "m_labelGuiffyMB", "m_labelGuiffyLanguage", "m_comboGuiffyLanguage",
      "m_checkResetGuiffyToolbars"}},
    {"m_comboMSWordConfigDefault", G::kMSWordConfiguration, false,
     {"m_labelWordConfig", "m_radioCompareAndMerge", "m_radioSideBySide"}},
    {"m_comboCodeReviewerConfigDefault", G::kCodeReviewConfiguration, false,
     {"m_checkCodeReviewerIgnoreCase", "m_checkCodeReviewerIgnoreWS", "m_checkCodeReviewerIgnoreWSAmount",
      "m_radioCodeReviewerDiffAlgorithmNormal", "m_radioCodeReviewerDiffAlgorithmMin",
      "m_radioCodeReviewerDiffAlgorithmSpeed"}},
    {"m_comboViewEditFileDefault", G::kViewEditFile, false, {"m_listViewEditApps", "m_buttonViewEditAdd"}},
    {"m_comboViewEditTabWidthDefault", G::kViewEditTabWidth, true, {"m_labelViewEditTabWidth", "m_spinViewEditTabWidth"}},
    {"m_comboChangelistDefaultsDefault", G::kChangelistDefaults, false,
     {"m_checkPerformChangelist", "m_checkChangelistRemember"}},
    {"m_comboMergeDiffDefaultsDefault", G::kMergeDifferencesDefaults, false, {"m_checkDifferencesDisplayAdvanced"}},
    {"m_comboLocalDirCreationDefault", G::kLocalDirectoryCreation, false, {"m_checkAlwaysCreateLocal"}},
    {"m_comboCodeReviewDefaultsDefault", G::kCodeReviewDefaults, false, {"m_checkCodeReviewRemember"}},
    {"m_comboGetFilesDefault", G::kGetFiles, false,
     {"m_checkGet_Recursive", "m_checkGet_MakeWritable", "m_checkGet_ForceRetrieve", "m_checkGet_AutoMergeFirst",
      "m_labelGetOverwriteOption", "m_comboGet_OverwriteOption", "m_labelGetFileTimestamp",
      "m_comboGet_FileTimestamp"}},
    {"m_comboCheckInFilesDefault", G::kCheckInFiles, false,
     {"m_checkCheckin_Recursive", "m_checkCheckin_ApplyToAll", "m_checkCheckin_CodeReview", "m_checkCheckin_AllowNull",
      "m_checkCheckin_PromptFromZazoForLink", "m_checkCheckin_WarnForDiffCheckout", "m_labelCheckinHandleLocal",
      "m_comboCheckin_HandleLocalFiles"}},
    {"m_comboCheckOutFilesDefault", G::kCheckOutFiles, false,
     {"m_checkCheckOut_Recursive", "m_checkCheckOut_Exclusive", "m_checkCheckOut_ForceRetrieve",
      "m_labelCheckOutOverwriteOption", "m_comboCheckOut_OverwriteOption", "m_labelCheckOutFileTimestamp",
      "m_comboCheckOut_FileTimestamp"}},
    {"m_comboUndoCheckOutFilesDefault", G::kUndoCheckOutFiles, false,
     {"m_checkUndoCheckOut_Recursive", "m_comboUndoCheckOut_HandleLocalFiles"}},
    {"m_comboAddFilesDefault", G::kAddFiles, false,
     {"m_checkAdd_Recursive", "m_checkAdd_GetAfterAdd", "m_checkAdd_CheckoutAfterAdd", "m_checkAdd_Overwrite",
      "m_checkAdd_CodeReview"}},
    {"m_comboAddFilesExtensionsDefault", G::kAddFilesExtensions, false, {"m_listAddFileExtensions", "m_buttonAddAdd"}},
    {"m_comboShelveFilesDefault", G::kShelveFiles, false,
     {"m_checkShelve_Recursive", "m_checkShelve_ViewShelvesAfter", "m_comboShelve_HandleLocalFiles"}},
    {"m_comboSourceTreeGeneralDefault", G::kGeneral, false,
     {"m_checkAutoRefresh", "m_checkHideSnapshotBranches", "m_checkShowHiddenBranches", "m_checkUndoListRecursively"}},
    {"m_comboDefaultDoubleClickActionDefault", G::kDoubleClickAction, false,
     {"m_radioDoubleClickView", "m_radioDoubleClickEditIfCheckedOut", "m_radioDoubleClickEdit"}},
    {"m_comboDefaultDragDropAction", G::kDragAndDropAction, false,
     {"m_radioDnDSourceShare", "m_radioDnDSourceMove", "m_radioDnDSourcePrompt"}},
    {"m_comboThumbnailFileDetailsDefault", G::kThumbnailFileDetails, false,
     {"m_labelThumbnailTextDescription", "m_checkThumbTextIcon", "m_checkThumbTextFilename",
      "m_checkThumbTextRepository", "m_checkThumbTextVersion", "m_checkThumbTextStatus", "m_checkThumbTextSize",
      "m_checkThumbTextDimensions", "m_checkThumbTextType", "m_checkThumbTextLastCheckIn", "m_checkThumbTextLockedBy",
      "m_checkThumbTextCheckOutLocation", "m_checkThumbTextLastModified"}},
    {"m_comboShowPopUpFileInfoDefault", G::kShowPopUpFileInformation, true, {"m_checkShowTooltips"}},
    {"m_comboPopUpFileDetailsDefault", G::kPopUpFileDetails, false,
     {"m_labelTooltipTextDescription", "m_checkTooltipFilename", "m_checkTooltipRepository", "m_checkTooltipVersion",
      "m_checkTooltipStatus", "m_checkTooltipSize", "m_checkTooltipType", "m_checkTooltipLastCheckIn",
      "m_checkTooltipLockedBy", "m_checkTooltipCheckOutLocation", "m_checkTooltipLastModified"}},
    {"m_comboBranchMenuDefault", G::kBranchMenu, false,
     {"m_labelAvailableBranchMenuItems", "m_listwidgetAvailableBranchMenuItems", "m_labelCurrentBranchMenuItems",
      "m_listwidgetCurrentBranchMenuItems", "m_buttonBranchMenuReset"}},
    {"m_comboRepoMenuDefault", G::kRepositoryMenu, false,
     {"m_labelAvailableRepoMenuItems", "m_listwidgetAvailableRepoMenuItems", "m_labelCurrentRepoMenuItems",
      "m_listwidgetCurrentRepoMenuItems", "m_buttonRepoMenuReset"}},
    {"m_comboFileListMenuDefault", G::kFileListMenu, false,
     {"m_labelAvailableFileMenuItems", "m_labelCurrentFileMenuItems", "m_listwidgetAvailableFileMenuItems",
      "m_listwidgetCurrentFileMenuItems", "m_buttonFileMenuReset"}},
    {"m_comboProxyServerDefault", G::kProxyServer, false, {"m_radioProxyDefault", "m_radioProxyNone"}},
    {"m_comboCompressFileTransProxyDefault", G::kCompressProxyTransfers, true, {"m_checkProxyCompress"}},
    {"m_comboFileManagerSettingsDefault", G::kFileManagerSettings, false,
     {"m_labelFileManager", "m_editFileManagerCommand", "m_buttonBrowseFileManager", "m_labelFileManagerExample"}},
    {"m_comboPluginDirDefault", G::kPluginDirectories, false,
     {"m_labelPluginDirectories", "m_listwidgetPluginDirectories", "m_buttonAddPluginDirectory",
      "m_treewidgetPluginStatus", "m_labelPluginStatusError"}},
};

// Rows of the table (1-based) whose further rules this dialog runs.
enum : int {
    // Each value is the index in kRows plus one, which keeps 0 free for "no row" in RowOf. For
    // example, kRowDiffMerge is 6 and its entry is kRows[5], the m_comboDiffMergeDefault row.
    kRowDiffMerge = 6, kRowViewEdit = 10, kRowChangelist = 12, kRowCheckIn = 17, kRowUndoCheckOut = 19,
    kRowAddFiles = 20, kRowAddExtensions = 21, kRowShelve = 22, kRowSourceTree = 23, kRowThumbnails = 26,
    kRowShowPopUp = 27, kRowPopUpDetails = 28, kRowBranchMenu = 29, kRowRepoMenu = 30, kRowFileMenu = 31,
    kRowProxy = 32, kRowPlugins = 35,
};

// Index in the undo-check-out and shelve combos for handling local files at which the
// make-writable box makes no sense and is disabled. It is a position, so reordering those combos'
// entries means changing it.
constexpr int kLeaveLocalFile = 2;

}  // namespace

// The base constructor has already run when InitializeControls searches for children by name, so
// the widgets it created can be found. The record is not loaded here; that takes a call to
// SetDefaultUserOptions.
CMOXDefaultUserOptionsDlg::CMOXDefaultUserOptionsDlg(MOXMainWindowHost* window, QWidget* parent)
    : CMOXUserOptionsDlg(window, parent) {
    SetDialogType(kMOXDialogType_DefaultUserOptionsDlg);
    InitializeControls();
}

CMOXDefaultUserOptionsDlg::~CMOXDefaultUserOptionsDlg() = default;

// Searches the whole child tree by object name, hidden widgets included, and returns null when
// nothing matches. Callers therefore test the result, and a misspelt name in a list is skipped
// silently.
QWidget* CMOXDefaultUserOptionsDlg::Control(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name));
}

// Takes a 1-based row: row 6 gives m_selectors[5]. The result is null for row 0, for a row past
// the end and for a selector that was not found.
QComboBox* CMOXDefaultUserOptionsDlg::Selector(int row) const {
    return row >= 1 && row <= kGroupCount ? m_selectors[row - 1] : nullptr;
}

int CMOXDefaultUserOptionsDlg::RowOf(const QComboBox* combo) const {
    // This test is needed because m_selectors holds null for a selector that was not found; a null
    // combo would otherwise match that row.
    if (!combo) return 0;
    for (int i = 0; i < kGroupCount; ++i)
        if (m_selectors[i] == combo) return i + 1;
    // 0 means the combo is not one of the selectors; callers treat it as "do nothing".
    return 0;
}

// A row whose selector is missing counts as not supplied, since the null combo gives false.
bool CMOXDefaultUserOptionsDlg::Supplied(int row) const { return ControlsAreEnabledFromCombobox(Selector(row)); }

// Hides the controls that do not belong in this variant, shows the selectors and connects them. It
// must run before a record is loaded, because loading works through m_selectors.
void CMOXDefaultUserOptionsDlg::InitializeControls() {
    setWindowTitle(Tr("Default User Options"));
    // These controls are hidden, not deleted, so pointers to them stay valid.
    for (const char* name :
         {"m_checkAlwaysUser", "m_editUsername", "m_labelPassword", "m_editPassword", "m_checkUseSSO", "m_checkUseExAuth",
          "m_checkOverrideHostname", "m_editOverrideHostname", "m_labelChangesNeedRestart", "m_labelJavaRuntimePath",
          "m_editJavaRuntimePath", "m_buttonBrowseJavaRuntimePath", "m_labelGuiffyPath", "m_editGuiffyPath",
          "m_buttonBrowseGuiffyPath", "m_labelViewEditFont", "m_editViewEditFont", "m_buttonChooseViewEditFont",
          "m_checkCheckin_SkipAutoMerge"})
        if (QWidget* w = Control(name)) w->hide();
    if (QWidget* word = Control("m_groupWordConfig")) word->show();
    // Only a starting state: the table lists both radios under m_comboMSWordConfigDefault, so once
    // the rules run that selector decides whether they are enabled.
    for (const char* name : {"m_radioCompareAndMerge", "m_radioSideBySide"})
        if (QWidget* w = Control(name)) w->setEnabled(true);
    if (CVRTabViewByListView* pages = GetPageSwitcher()) pages->RemoveItemByName("Integration");
    for (int i = 0; i < kGroupCount; ++i) {
        m_selectors[i] = findChild<QComboBox*>(QString::fromLatin1(kRows[i].selector));
        QComboBox* combo = m_selectors[i];
        // The null pointer stays in m_selectors, and the other methods cope with it.
        if (!combo) continue;
        QWidget* holder = combo;
        if (!kRows[i].bare) {
            auto* frame = qobject_cast<QFrame*>(combo->parentWidget());
            // The name prefix tells a frame made for the selector from an ordinary container; with
            // any other parent the combo alone is shown.
            if (frame && frame->objectName().startsWith(QStringLiteral("m_frame"))) holder = frame;
        }
        holder->show();
        // Needed besides holder->show(): in Qt a child that was hidden explicitly stays hidden
        // when its parent is shown.
        combo->show();
        // currentIndexChanged also fires when code changes the index, which is why the slot has to
        // check m_loading.
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CMOXDefaultUserOptionsDlg::slotDefaultComboChanged);
    }
}

// ---------------------------------------------------------------- selectors

eDefaultUserOptionsDefaultness CMOXDefaultUserOptionsDlg::GetDefaultnessForCombobox(const QComboBox* combo) const {
    if (!combo) return kUserOptionNoDefault;
    // The index is -1 when nothing is selected; that and any index above 2 are reported as
    // kUserOptionNoDefault.
    const int index = combo->currentIndex();
    return index >= 0 && index <= 2 ? static_cast<eDefaultUserOptionsDefaultness>(index) : kUserOptionNoDefault;
}

void CMOXDefaultUserOptionsDlg::SetDefaultnessForCombobox(eDefaultUserOptionsDefaultness value, QComboBox* combo) {
    if (!combo) return;
    // The unsigned cast lets one comparison reject both ends: 1 selects index 1, while 7, or -1
    // read as 4294967295, selects index 0. The value that could not be shown survives only in
    // m_stored.
    combo->setCurrentIndex(static_cast<uint32_t>(value) <= 2 ? static_cast<int>(value) : 0);
}

bool CMOXDefaultUserOptionsDlg::ControlsAreEnabledFromCombobox(const QComboBox* combo) const {
    // Index 0 is the choice that leaves a group unsupplied.
    return combo && combo->currentIndex() != 0;
}

void CMOXDefaultUserOptionsDlg::slotDefaultComboChanged() {
    // sender() is set only while a signal is being delivered, so a direct call to this slot does
    // nothing. Use EnableControlsForCombo instead.
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo) return;
    // Only changes made outside loading count as touched; GetDefaultUserOptions uses this to
    // decide whether an unshowable stored value may be replaced.
    if (!m_loading)
        if (const int row = RowOf(combo)) m_touched[row - 1] = true;
    EnableControlsForCombo(combo);
}

void CMOXDefaultUserOptionsDlg::EnableControlsForCombos() {
    // Missing selectors are harmless here: RowOf gives 0 for null and the call returns.
    for (int row = 1; row <= kGroupCount; ++row) EnableControlsForCombo(Selector(row));
}

// Works in two passes: the row's listed controls simply follow the selector, then the switch
// settles the controls with further conditions. The second pass must come last because it may
// narrow what the first enabled.
void CMOXDefaultUserOptionsDlg::EnableControlsForCombo(const QComboBox* combo) {
    const int row = RowOf(combo);
    if (row == 0) return;
    const bool allowed = ControlsAreEnabledFromCombobox(combo);
    for (const char* name : kRows[row - 1].controls)
        if (QWidget* w = Control(name)) w->setEnabled(allowed);
    auto disable = [this](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (QWidget* w = Control(name)) w->setEnabled(false);
    };
    // Enables the box only if the group is supplied and its choice combo exists and is not at
    // kLeaveLocalFile. In a supplied group, choice index 0 enables the box and index 2 disables
    // it. The inner combo hides the method's parameter of the same name.
    auto makeWritable = [this, allowed](const char* choice, const char* box) {
        auto* combo = qobject_cast<QComboBox*>(Control(choice));
        if (QWidget* w = Control(box)) w->setEnabled(allowed && combo && combo->currentIndex() != kLeaveLocalFile);
    };
    switch (row) {
        case kRowDiffMerge:
            // The base version is named explicitly because the override would only test the
            // selector again, which allowed already answers. The other branch disables the buttons
            // that the table leaves out. Most cases below follow this pattern.
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateDiffMergeEnables();
            else
                disable({"m_buttonDiffMergeEdit", "m_buttonDiffMergeDelete"});
            break;
        case kRowViewEdit:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateViewEditEnables();
            else
                disable({"m_buttonViewEditEdit", "m_buttonViewEditDelete"});
            break;
        case kRowChangelist:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateChangelistEnables();
            else
                disable({"m_checkShowPendingChangelists"});
            break;
        case kRowCheckIn:
            if (allowed) {
                // The slot expects the chosen index, so the current one is passed by hand, or 0 if
                // the combo is missing.
                auto* choice = qobject_cast<QComboBox*>(Control("m_comboCheckin_HandleLocalFiles"));
                slotCheckInHandleLocalFilesOptionChanged(choice ? choice->currentIndex() : 0);
            } else {
                disable({"m_checkCheckin_MakeWritable"});
            }
            break;
        case kRowUndoCheckOut:
            // Has no separate branch for an unsupplied group: makeWritable already includes
            // allowed in its condition.
            makeWritable("m_comboUndoCheckOut_HandleLocalFiles", "m_checkUndoCheckOut_MakeWritable");
            break;
        case kRowAddFiles:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateAddFilesEnables();
            else
                disable({"m_checkAdd_MakeWritable", "m_checkAdd_ExclusiveCheckout"});
            break;
        case kRowAddExtensions:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateAddExtensionsEnables();
            else
                disable({"m_buttonAddTop", "m_buttonAddMoveUp", "m_buttonAddMoveDown", "m_buttonAddBottom",
                         "m_buttonAddEdit", "m_buttonAddDelete"});
            break;
        case kRowShelve:
            makeWritable("m_comboShelve_HandleLocalFiles", "m_checkShelve_MakeWritable");
            break;
        case kRowSourceTree:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateSourceTreeGeneralEnables();
            else
                disable({"m_checkUndoListRecursivelyRepo", "m_spinAutoRefreshMin"});
            break;
        case kRowThumbnails:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdateThumbnailSelectButtons();
            else
                disable({"m_buttonThumbnailSelectAll", "m_buttonThumbnailUnselectAll"});
            break;
        case kRowShowPopUp:
            // The box is cleared, not just disabled, and before the slot below runs, so that the
            // slot sees the cleared state. A tick loaded from the record is dropped too when the
            // selector is at 0, and it is not put back when the selector changes again.
            if (!allowed)
                if (auto* box = qobject_cast<QCheckBox*>(Control("m_checkShowTooltips"))) box->setChecked(false);
            slotUpdateShowTooltipEnables();
            break;
        case kRowPopUpDetails:
            if (allowed)
                CMOXUserOptionsDlg::slotUpdatePopupSelectButtons();
            else
                disable({"m_buttonPopupSelectAll", "m_buttonPopupUnselectAll"});
            break;
        case kRowBranchMenu:
            if (allowed)
                slotUpdateBranchMenuEnables();
            else
                disable({"m_buttonBranchMenuAddItem", "m_buttonBranchMenuRemoveItem", "m_buttonBranchMenuTop",
                         "m_buttonBranchMenuMoveUp", "m_buttonBranchMenuMoveDown", "m_buttonBranchMenuBottom"});
            break;
        case kRowRepoMenu:
            if (allowed)
                slotUpdateRepoMenuEnables();
            else
                disable({"m_buttonRepoMenuAddItem", "m_buttonRepoMenuRemoveItem", "m_buttonRepoMenuTop",
                         "m_buttonRepoMenuMoveUp", "m_buttonRepoMenuMoveDown", "m_buttonRepoMenuBottom"});
            break;
        case kRowFileMenu:
            if (allowed)
                slotUpdateFileMenuEnables();
            else
                disable({"m_buttonFileMenuAddItem", "m_buttonFileMenuRemoveItem", "m_buttonFileMenuTop",
                         "m_buttonFileMenuMoveUp", "m_buttonFileMenuMoveDown", "m_buttonFileMenuBottom"});
            break;
        case kRowProxy:
            if (allowed)
                slotUpdateProxyEnables();
            else
                disable({"m_radioProxySpecific", "m_comboProxySpecific"});
            break;
        case kRowPlugins:
            if (allowed)
                slotUpdatePluginDirectoryEnables();
            else
                disable({"m_buttonDeletePluginDirectory"});
            break;
        default:
            break;
    }
}

// The base's fine-grained rules run only for a group the server supplies.
void CMOXDefaultUserOptionsDlg::slotUpdateThumbnailSelectButtons() {
    // Without the test, a call arriving while the selector is at 0 could enable buttons that
    // EnableControlsForCombo had just disabled. The guarded overrides below work the same way.
    if (Supplied(kRowThumbnails)) CMOXUserOptionsDlg::slotUpdateThumbnailSelectButtons();
}
void CMOXDefaultUserOptionsDlg::slotUpdatePopupSelectButtons() {
    if (Supplied(kRowPopUpDetails)) CMOXUserOptionsDlg::slotUpdatePopupSelectButtons();
}
// Has no Supplied test, unlike its neighbours: EnableControlsForCombo calls it for an unsupplied
// group too, after clearing the box, and a test would keep that call from reaching the base.
void CMOXDefaultUserOptionsDlg::slotUpdateShowTooltipEnables() { CMOXUserOptionsDlg::slotUpdateShowTooltipEnables(); }
void CMOXDefaultUserOptionsDlg::slotUpdateAddExtensionsEnables() {
    if (Supplied(kRowAddExtensions)) CMOXUserOptionsDlg::slotUpdateAddExtensionsEnables();
}
void CMOXDefaultUserOptionsDlg::slotUpdateDiffMergeEnables() {
    if (Supplied(kRowDiffMerge)) CMOXUserOptionsDlg::slotUpdateDiffMergeEnables();
}
void CMOXDefaultUserOptionsDlg::slotUpdateViewEditEnables() {
    if (Supplied(kRowViewEdit)) CMOXUserOptionsDlg::slotUpdateViewEditEnables();
}
void CMOXDefaultUserOptionsDlg::slotUpdateAddFilesEnables() {
    if (Supplied(kRowAddFiles)) CMOXUserOptionsDlg::slotUpdateAddFilesEnables();
}
void CMOXDefaultUserOptionsDlg::slotUpdateSourceTreeGeneralEnables() {
    if (Supplied(kRowSourceTree)) CMOXUserOptionsDlg::slotUpdateSourceTreeGeneralEnables();
}
void CMOXDefaultUserOptionsDlg::slotUpdateChangelistEnables() {
    if (Supplied(kRowChangelist)) CMOXUserOptionsDlg::slotUpdateChangelistEnables();
}

void CMOXDefaultUserOptionsDlg::UpdateDiffMergeSettings() {
    // Has to come first: the loop rewords entries the base has put in the list.
    CMOXUserOptionsDlg::UpdateDiffMergeSettings();
    for (int i = 0; i < m_listDiffMergeApps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_listDiffMergeApps->topLevelItem(i);
        // Column 2 is reworded only on an exact match, so entries with a real value keep it.
        if (item->text(2) == QStringLiteral("<not set>")) item->setText(2, Tr("<no default>"));
    }
}

// ---------------------------------------------------------------- record

void CMOXDefaultUserOptionsDlg::SetDefaultUserOptions(const CMOXDefaultUserOptions& options) {
    // While this is set, selector changes still update the controls but mark no row as touched.
    m_loading = true;
    SetUserOptions(static_cast<const CMOXBaseUserOptions&>(options), true);
    // Without a menu configuration the three menu tabs are not filled here.
    if (GetContextMenuConfig()) {
        PopulateBranchMenuTab(false);
        PopulateRepositoryMenuTab(false);
        PopulateFileListMenuTab(false);
    }
    for (int i = 0; i < kGroupCount; ++i) {
        // Keeps the raw policy, even one the selector cannot show: a stored 5 appears as index 0,
        // yet m_stored still holds 5 for GetDefaultUserOptions.
        m_stored[i] = options.GetPolicy(kRows[i].group);
        SetDefaultnessForCombobox(static_cast<eDefaultUserOptionsDefaultness>(m_stored[i]), m_selectors[i]);
        m_touched[i] = false;
    }
    m_loading = false;
    // Needed although the slot ran during loading: setCurrentIndex emits nothing when the index
    // stays the same, so a selector already at 0 and loaded with 0 would never have had its rules
    // applied. It also runs after all settings are in place, which the finer rules depend on.
    EnableControlsForCombos();
}

void CMOXDefaultUserOptionsDlg::GetDefaultUserOptions(CMOXDefaultUserOptions& options) const {
    // Fills in the settings themselves; the loop then adds each group's policy.
    GetUserOptions(options);
    for (int i = 0; i < kGroupCount; ++i) {
        const int now = GetDefaultnessForCombobox(m_selectors[i]);
        // A stored value the selector cannot show goes back as it came
        // until the selector is changed.
        const bool kept = !m_touched[i] && (m_stored[i] < 0 || m_stored[i] > 2);
        // With 5 stored and the selector untouched, 5 is written back. Once the user picks index
        // 1, 1 is written, and going back to index 0 afterwards writes that choice, not the old 5.
        // A stored 0 to 2 needs no such care, as the selector shows it.
        options.SetPolicy(kRows[i].group, kept ? m_stored[i] : now);
    }
}

// ---------------------------------------------------------------- OK

bool CMOXDefaultUserOptionsDlg::RefuseMenu(int row, QListWidget* current, const LArray& stored, const char* text,
                                           const char* page) {
    // Returns true when saving must stop. A menu whose group is not supplied is never refused,
    // however empty it is.
    if (!Supplied(row)) return false;
    // Empty means no list widget, no rows in it, or a stored menu made up of separators alone: two
    // rows that are both separators give a count of 0 and are refused. The GetCount test keeps an
    // empty stored array from being mistaken for one with only separators; the widget's own row
    // count decides that case.
    const bool empty = !current || current->count() == 0 ||
                       (stored.GetCount() > 0 && CMOXContextMenuItems::GetNonSeperatorCount(&stored) == 0);
    if (!empty) return false;
    VRMessageBox(CZQString(text), this, QMessageBox::Warning);
    // Brings up the page of the refused menu so that the user lands where the entry has to be
    // added.
    ShowCategory(page);
    return true;
}

void CMOXDefaultUserOptionsDlg::accept() {
    // The three configurations are built before the checks because RefuseMenu looks at the arrays
    // stored in them as well as at the list widgets.
    BuildBranchContextMenuConfig();
    BuildRepositoryContextMenuConfig();
    BuildFileContextMenuConfig();
    if (CMOXContextMenuItems* menus = GetContextMenuConfig()) {
        // The || chain stops at the first refused menu, so one OK gives at most one warning. The
        // return then skips QDialog::accept and the dialog stays open with its edits.
        if (RefuseMenu(kRowBranchMenu, m_listwidgetCurrentBranchMenuItems, menus->GetBranchItems(),
                       "No actions have been specified for the branch menu.\n"
                       "You must specify at least one branch menu action before saving.",
                       "Branch Menu") ||
            RefuseMenu(kRowRepoMenu, m_listwidgetCurrentRepoMenuItems, menus->GetRepositoryItems(),
                       "No actions have been specified for the repository menu.\n"
                       "You must specify at least one repository menu action before saving.",
                       "Repository Menu") ||
            RefuseMenu(kRowFileMenu, m_listwidgetCurrentFileMenuItems, menus->GetFileItems(),
                       "No actions have been specified for the file list menu.\n"
                       "You must specify at least one file list menu action before saving.",
                       "File List Menu"))
            return;
    }
    // Calls QDialog directly, so the accept of CMOXUserOptionsDlg does not run. This method writes
    // no CMOXDefaultUserOptions record; that is done by GetDefaultUserOptions.
    QDialog::accept();
}

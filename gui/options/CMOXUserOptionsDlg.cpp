/*
 * Drives a modal dialog in which the user edits options spread over list-selected pages. The
 * constructor builds the widgets, fills the combos and connects the slots; SetUserOptions then
 * copies an options record into the controls, and GetUserOptions copies them back into a record.
 * Login choices, user name and password are not part of those two copies and go through their own
 * accessors. The groups held in m_required lock their controls, and update slots test it before
 * enabling controls again. Setters that change a box others depend on call the update slots
 * themselves, because most slots listen to clicks and not to programmatic changes. accept checks
 * the input and closes the dialog only when no check refuses.
 */
#include "gui/options/CMOXUserOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CQtGuiffyLoaderThread.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/document/MOXMainWindowHost.h"

namespace {

// Looks text up in the "UserOptions" translation context. Combo items are both added and compared
// through this function, so a lookup must pass the same literal that was used to fill the combo.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

using Group = CMOXDefaultUserOptions::Group;

// The position carries the meaning: SetFileComparison and GetFileComparison take index 1 as the
// CRC method and index 0 as the plain timestamp, so reordering these would swap what is saved.
const char* const kComparisonItems[] = {"by timestamp", "by timestamp and CRC"};
// Index 0 is the fallback for a code without an entry. The other names must be spelled as in
// kGuiffyLanguageCodes, because the two tables are joined by text and not by position.
const char* const kGuiffyLanguages[] = {"<Default>", "English", "German", "Spanish", "Italian", "French"};
// The language codes the options store, and the item each one shows; the
// empty code is "<Default>".
const struct {
    // The code is what goes into the options record and is not translated, so a saved choice
    // survives a change of the interface language.
    const char* code;
    const char* item;
} kGuiffyLanguageCodes[] = {{"en", "English"}, {"de", "German"}, {"es", "Spanish"}, {"it", "Italian"}, {"fr", "French"}};

// Only turns controls off and skips null pointers. A disabled control keeps its value, so
// GetUserOptions still reads and saves what a locked control shows.
void Disable(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets)
        if (w) w->setEnabled(false);
}

// The index of the first checked button, -1 when none is.
int CheckedIndex(const std::vector<QAbstractButton*>& radios) {
    // A null entry is skipped but still takes up its position, so the remaining buttons keep their
    // index: with {null, A, B} and B checked the result is 2.
    for (size_t i = 0; i < radios.size(); ++i)
        if (radios[i] && radios[i]->isChecked()) return static_cast<int>(i);
    // Callers turn -1 into a default of their own, here the option with value 0.
    return -1;
}

// Tells whether the controls can be read without a null check. An empty list counts as not
// present, so a caller falls back to its default.
bool AllPresent(const std::vector<QAbstractButton*>& controls) {
    for (QAbstractButton* b : controls)
        if (!b) return false;
    return !controls.empty();
}

// Checks the button of value; a value without a button checks none.
void CheckValue(const std::vector<QAbstractButton*>& radios, int64_t value) {
    // The value is compared with the position in the list: value 1 checks the second button and
    // unchecks the others, while value 7 in a list of three leaves the whole list unchecked.
    for (size_t i = 0; i < radios.size(); ++i) {
        QAbstractButton* b = radios[i];
        if (!b) continue;
        // Exclusive groups never uncheck their last checked button by setChecked(false).
        const bool exclusive = b->autoExclusive();
        // Exclusivity is lifted only for the single setChecked call and then restored to what it
        // was, so buttons that were not exclusive do not become so.
        b->setAutoExclusive(false);
        b->setChecked(static_cast<int64_t>(i) == value);
        b->setAutoExclusive(exclusive);
    }
}

// Microsoft Word's document comparison is not offered on this platform (the
// document's Word compare and merge say so), so the Word choice is shown but
// cannot be changed in the user's own options.
bool MSWordComparisonAvailable() { return false; }

}  // namespace

// The order matters: setupUi creates the widgets that InitializeControls touches, and
// InitializeControls creates m_pages, which is needed to select the first page. Options are not
// loaded here; the caller does that with SetUserOptions.
CMOXUserOptionsDlg::CMOXUserOptionsDlg(MOXMainWindowHost* window, QWidget* parent)
    : CMOXDialog(window, kMOXDialogType_UserOptionsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_window(window) {
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("User Options"));
    InitializeControls();
    if (m_pages) m_pages->SetCurrentPage("General");
}

CMOXUserOptionsDlg::~CMOXUserOptionsDlg() = default;

// Names the parts of the layout: the dialog size and the columns of four lists. The lists must
// already exist when this is called, as their pointers are copied into the parts.
void CMOXUserOptionsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listDiffMergeApps),
             CMOXLayoutPart::Columns(m_listViewEditApps), CMOXLayoutPart::Columns(m_listAddFileExtensions),
             CMOXLayoutPart::Columns(m_treewidgetPluginStatus)};
}

// Brings the controls into a usable state before any options are loaded. The combos must be filled
// here because the later setters look their items up by text, and the slots must be connected
// before the user can click.
void CMOXUserOptionsDlg::InitializeControls() {
    if (g_ppixmapMain) setWindowIcon(*g_ppixmapMain);
    m_pages = new CVRTabViewByListView(this, m_tabwidgetUserOptions, m_pListViewForTabs, nullptr, Qt::WindowFlags(),
                                       false);
    for (const char* title : {"Application Settings", "Get Files", "Check In Files", "Check Out Files",
                              "Undo Check Out Files", "Add Files", "Add/Find In Files Extensions", "Shelve Files",
                              "Display File", "Branch Menu", "Repository Menu", "File List Menu"})
        m_pages->IndentItem(title);
    // The order of this list belongs to the user, who changes it with the top, up, down and bottom
    // buttons; automatic sorting would undo those moves.
    m_listAddFileExtensions->setSortingEnabled(false);
    m_pListViewForTabs->header()->setStretchLastSection(true);
    m_pListViewForTabs->header()->hide();

    // QLineEdit cuts longer text to this length, also when it comes from SetUsername or
    // SetPassword and not from typing.
    m_editUsername->setMaxLength(128);
    m_editPassword->setMaxLength(128);
    // The help browser is not asked for on this platform; its path passes through.
    m_labelBrowser->hide();
    m_editBrowser->hide();
    m_buttonBrowseForBrowser->hide();
    m_groupHelp->hide();
    for (const char* item : kComparisonItems) m_comboComparison->addItem(Tr(item));
    for (const char* item : kGuiffyLanguages) m_comboGuiffyLanguage->addItem(Tr(item));
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* b : {m_buttonOK, m_buttonCancel, m_buttonThumbnailSelectAll, m_buttonThumbnailUnselectAll,
                           m_buttonPopupSelectAll, m_buttonPopupUnselectAll})
        SetQtMacSizeFix(b);
    // The spin box clamps what it is given: a stored heap of 16 is shown and saved back as 32, and
    // 4096 becomes 1024. The upper limit also keeps the value within the int16_t that the getter
    // returns.
    m_spinGuiffyHeap->setRange(32, 1024);
    for (auto* buttons : {&m_buttonDiffMergeAdd, &m_buttonViewEditAdd, &m_buttonAddAdd})
        if (g_ppixmapAdd) (*buttons)->setIcon(QIcon(*g_ppixmapAdd));
    for (auto* buttons : {&m_buttonDiffMergeEdit, &m_buttonViewEditEdit, &m_buttonAddEdit})
        if (g_ppixmapEdit) (*buttons)->setIcon(QIcon(*g_ppixmapEdit));
    for (auto* buttons : {&m_buttonDiffMergeDelete, &m_buttonViewEditDelete, &m_buttonAddDelete})
        if (g_ppixmapDelete) (*buttons)->setIcon(QIcon(*g_ppixmapDelete));
    for (QPushButton* b : {m_buttonDiffMergeAdd, m_buttonDiffMergeEdit, m_buttonDiffMergeDelete, m_buttonViewEditAdd,
                           m_buttonViewEditEdit, m_buttonViewEditDelete, m_buttonAddAdd, m_buttonAddEdit,
                           m_buttonAddDelete, m_buttonAddTop, m_buttonAddMoveUp, m_buttonAddMoveDown,
                           m_buttonAddBottom, m_buttonChooseViewEditFont})
        SetQtMacSizeFix(b);
    // The field only displays the font. The value that gets saved is m_font, so the user changes
    // it through the font button and not by typing.
    SetQtWidgetReadOnly(m_editViewEditFont, palette().color(QPalette::Window), true);
    // A validator restrains typing but not setText, so a loaded value outside the range is still
    // shown as it is. The upper limit of 999999999 fits a 32-bit int.
    m_lineEditSyntaxHighlightMaxFileSize->setValidator(new CVRLineEditNumericRangeValidator(this, 1, 999999999));

    // The Word comparison is not offered here, and the client-default
    // selectors belong to the default user options dialog.
    m_groupWordConfig->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_frameServerConnectDefault, m_frameHelpSettingsDefault, m_frameTextFileFormatDefault,
             m_comboFileCompareDefault, m_comboViewHtmlReportsInBrowserDefault, m_frameGuiffyConfigDefault,
             m_frameMSWordConfigDefault, m_frameCodeReviewerDefault, m_frameDiffMergeDefault,
             m_frameViewEditFileDefault, m_comboViewEditTabWidthDefault, m_frameAddFilesExtensionsDefault, m_frameSourceTreeGeneralDefault,
             m_frameDefaultDoubleClickActionDefault, m_frameDefaultDragDropAction, m_frameThumbnailFileDetailsDefault,
             m_comboShowPopUpFileInfoDefault, m_framePopUpFileDetailsDefault})
        if (w) w->hide();

    // The document may be null, in which case the check box gets the generic wording. The label of
    // the method is used only when the document says that external authentication is available.
    CMOXClientDoc* doc = GetClientDoc();
    const QString method = doc && doc->isExAuthAvailable() ? ToShownQText(doc->externalAuthLabel(), false)
                                                           : Tr("external authentication");
    m_checkUseExAuth->setText(Tr("Use %1").arg(method));

    // This connection uses toggled, so the edit field follows the box also when code checks it.
    // toggled fires only on a change, which is why the next statement sets the starting state by
    // hand.
    connect(m_checkOverrideHostname, &QCheckBox::toggled, this,
            &CMOXUserOptionsDlg::slotOverrideHostnameToggled);
    m_editOverrideHostname->setEnabled(m_checkOverrideHostname->isChecked());
    // clicked is emitted for the user's action and not for setChecked. That keeps loading from
    // running the slots once per box, and it obliges the setters to call the update slot
    // themselves.
    for (QCheckBox* box : {m_checkAlwaysUser, m_checkUseSSO, m_checkUseExAuth})
        connect(box, &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotSetEnables);
    connect(m_buttonBrowseForBrowser, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotBrowseBrowser);
    connect(m_buttonBrowseJavaRuntimePath, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotBrowseJavaRuntimePath);
    connect(m_buttonBrowseGuiffyPath, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotBrowseGuiffyPath);
    for (QCheckBox* box : {m_checkAutoRefresh, m_checkUndoListRecursively})
        connect(box, &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotUpdateSourceTreeGeneralEnables);
    for (QCheckBox* box : m_checkThumbText)
        connect(box, &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotUpdateThumbnailSelectButtons);
    // The detail boxes run from index 1 to 10. The switch for the whole tooltip is
    // m_checkShowTooltips, so index 0 is left out here and in the other loops over this array.
    for (int i = 1; i < 11; ++i)
        connect(m_checkTooltip[i], &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotUpdatePopupSelectButtons);
    connect(m_checkShowTooltips, &QCheckBox::clicked, this,
            &CMOXUserOptionsDlg::slotUpdateShowTooltipEnables);
    connect(m_buttonThumbnailSelectAll, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotThumbnailFileDetailSelectAll);
    connect(m_buttonThumbnailUnselectAll, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotThumbnailFileDetailUnselectAll);
    connect(m_buttonPopupSelectAll, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotPopupFileDetailSelectAll);
    connect(m_buttonPopupUnselectAll, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotPopupFileDetailUnselectAll);
    connect(m_buttonDiffMergeAdd, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotDiffMergeAdd);
    connect(m_buttonDiffMergeEdit, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotDiffMergeEdit);
    connect(m_buttonDiffMergeDelete, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotDiffMergeDelete);
    // A double click on a row does the same as the Edit button, so the edit slot is reached in two
    // ways. The view/edit and extension lists below are wired alike.
    connect(m_listDiffMergeApps, &CMOXTreeWidget::itemDoubleClicked, this,
            &CMOXUserOptionsDlg::slotDiffMergeEdit);
    // The buttons beside the list depend on the selection, so they are updated when it changes and
    // not only when the options are loaded.
    connect(m_listDiffMergeApps, &CMOXTreeWidget::itemSelectionChanged, this,
            &CMOXUserOptionsDlg::slotUpdateDiffMergeEnables);
    connect(m_buttonViewEditAdd, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotViewEditAdd);
    connect(m_buttonViewEditEdit, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotViewEditEdit);
    connect(m_buttonViewEditDelete, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotViewEditDelete);
    connect(m_listViewEditApps, &CMOXTreeWidget::itemDoubleClicked, this,
            &CMOXUserOptionsDlg::slotViewEditEdit);
    connect(m_listViewEditApps, &CMOXTreeWidget::itemSelectionChanged, this,
            &CMOXUserOptionsDlg::slotUpdateViewEditEnables);
    for (QCheckBox* box : {m_checkboxUseSyntaxHighlighting, m_checkboxSyntaxHighlightingFileSizeCheck})
        connect(box, &QCheckBox::clicked, this, &CMOXUserOptionsDlg::slotUpdateViewEditEnables);
    connect(m_buttonChooseViewEditFont, &QPushButton::clicked, this,
            &CMOXUserOptionsDlg::slotChooseViewEditFont);
    connect(m_buttonAddAdd, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterAdd);
    connect(m_buttonAddEdit, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterEdit);
    connect(m_buttonAddDelete, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterDelete);
    connect(m_buttonAddTop, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterTop);
    connect(m_buttonAddMoveUp, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterMoveUp);
    connect(m_buttonAddMoveDown, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterMoveDown);
    connect(m_buttonAddBottom, &QPushButton::clicked, this, &CMOXUserOptionsDlg::slotAddExtFilterBottom);
    connect(m_listAddFileExtensions, &CMOXTreeWidget::itemDoubleClicked, this,
            &CMOXUserOptionsDlg::slotAddExtFilterEdit);
    connect(m_listAddFileExtensions, &CMOXTreeWidget::itemSelectionChanged, this,
            &CMOXUserOptionsDlg::slotUpdateAddExtensionsEnables);
    // These pages are set up before slotSetEnables at the end, because that slot also runs the
    // updates for the menu, proxy and changelist controls.
    InitializeDefaultsPages();
    InitializeMenuPages();
    InitializeLaterPages();
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXUserOptionsDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXUserOptionsDlg::reject);

    m_requestedWidth = 800;
    m_requestedHeight = 550;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    // Brings the dependent controls in line with the unloaded state. No option record has been
    // read yet, so this depends only on the initial check marks and on m_required as constructed.
    slotSetEnables();
}

// Switches to a page by its title, which is passed untranslated. accept uses it to bring up the
// page holding the input it refused.
void CMOXUserOptionsDlg::ShowCategory(const char* title) {
    if (m_pages) m_pages->SetCurrentPage(title);
}

// The list order is the stored value: the first button stands for 0, the second for 1, the third
// for 2. Both setter and getter go through this list, so reordering it changes the meaning of
// saved options.
std::vector<QAbstractButton*> CMOXUserOptionsDlg::DoubleClickRadios() const {
    return {m_radioDoubleClickView, m_radioDoubleClickEditIfCheckedOut, m_radioDoubleClickEdit};
}
// SetDragAndDropSourceViewOption compares the numeric option with the positions in this list,
// while the getter asks the buttons one by one. A change in the order therefore has to be checked
// against both.
std::vector<QAbstractButton*> CMOXUserOptionsDlg::DragDropRadios() const {
    return {m_radioDnDSourceShare, m_radioDnDSourceMove, m_radioDnDSourcePrompt};
}
// Serves the presence test in GetEOLFormat. It mixes three radio buttons with an independent check
// box, so CheckedIndex over this list would not give an end-of-line format.
std::vector<QAbstractButton*> CMOXUserOptionsDlg::EOLControls() const {
    return {m_radioWindowsFmt, m_radioUnixFmt, m_radioMacFmt, m_checkAppendEOL};
}
// Position 0, 1 or 2 is the stored algorithm number; the setter and the getter share this order.
std::vector<QAbstractButton*> CMOXUserOptionsDlg::ReviewAlgorithmRadios() const {
    return {m_radioCodeReviewerDiffAlgorithmNormal, m_radioCodeReviewerDiffAlgorithmMin,
            m_radioCodeReviewerDiffAlgorithmSpeed};
}

// ---- loading and saving ----

void CMOXUserOptionsDlg::SetUserOptions(const CMOXBaseUserOptions& o, bool defaultsMode) {
    CMOXClientDoc* doc = GetClientDoc();
    // Without a stored override the local host name is shown as a suggestion while the box stays
    // off. GetOverrideHostname returns the text only when the box is on, so the suggestion is not
    // saved as an override.
    CZQString host = o.GetOverrideHostname();
    if (host.IsEmpty() && doc) host = doc->GetLocalHostName();
    SetOverrideHostname(host, !o.GetOverrideHostname().IsEmpty());
    SetCompressTransactions(o.GetCompressTransactions());
    SetViewHTMLReportsInExternalBrowser(o.GetViewHTMLReportsInExternalBrowser());
    SetBrowser(o.GetBrowser());
    SetAutoRefresh(o.GetAutoRefresh());
    SetAutoRefreshMin(o.GetAutoRefreshMin());
    SetEOLFormat(o.GetEOLFormat());
    SetFileComparison(o.GetFileComparison());
    SetIntegratedJavaRuntimePath(o.GetIntegratedJavaRuntimePath());
    SetIntegratedGuiffyPath(o.GetIntegratedGuiffyPath());
    SetDialogDefaults(o.GetDialogDefaults());
    SetClientGuiffyHeapSize(o.GetClientGuiffyHeapSize());
    SetGuiffyLanguage(o.GetGuiffyLanguage());
    SetViewEditSettings(o.GetViewEditSettings());
    SetDiffMergeSettings(o.GetDiffMergeSettings());
    SetToolTipSettings(o.GetToolTipSettings());
    SetThumbnailTextSettings(o.GetThumbnailTextSettings());
    SetExtensionFilters(o.GetExtensionFilters());
    SetResetGuiffyToolbars(o.GetResetGuiffyToolbars());
    SetHideSnapshotBranches(o.GetHideSnapshotBranches());
    SetShowHiddenBranches(o.GetShowHiddenBranches());
    // Must come before the repository variant is set: with false this call unchecks the repository
    // box and would wipe a value that was set earlier.
    SetUndoListRecursively(o.GetUndoListRecursively());
    // The repository variant as stored, even beside a branch variant that
    // is off: OK then writes back what the record held.
    SetUndoListRecursivelyRepo(o.GetUndoListRecursivelyRepo());
    m_checkAlwaysCreateLocal->setChecked(o.GetAlwaysCreateLocalDir());
    SetViewerEditorQFont(ToQString(o.GetViewerEditorQFont()));
    SetViewerEditorTabWidth(o.GetViewerEditorTabWidth());
    SetViewerEditorUseSyntaxHighlighting(o.GetViewerEditorUseSyntaxHighlighting());
    SetViewerEditorSyntaxHighlightingFileSizeCheck(o.GetViewerEditorSyntaxHighlightingFileSizeCheck());
    SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(o.GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize());
    // The syntax highlighting setters above only write values. This call then updates the
    // dependent controls once, after the boxes have their final state.
    slotUpdateViewEditEnables();
    SetMSWordSideBySide(o.GetMSWordSideBySide());
    SetDoubleClickFileView(o.GetDoubleClickOption());
    SetProxyServerUserOption(o.GetProxyServerUserOption());
    SetSpecificProxyName(o.GetSpecificProxyName());
    m_checkProxyCompress->setChecked(o.GetCompressProxyFileTransfers());
    SetFileManagerCommand(o.GetFileManagerCommand());
    SetDragAndDropSourceViewOption(o.GetDragAndDropSourceViewOption());
    SetCodeReviewerDiffAlgorithmOption(o.GetCodeReviewerDiffAlgorithmOption());
    SetCodeReviewerDiffIgnoreCaseOption(o.GetCodeReviewerDiffIgnoreCaseOption());
    SetCodeReviewerDiffIgnoreWSOption(o.GetCodeReviewerDiffIgnoreWhitespaceOption());
    SetCodeReviewerDiffIgnoreWSAmountOption(o.GetCodeReviewerDiffIgnoreWhitespaceAmountOption());
    SetOpenHyperlinksInExistingWindow(o.GetOpenHyperlinksInExistingWindow());
    SetPluginDirectories(o.GetPluginDirectories());
    slotUpdateProxyEnables();
    // Copied in both modes, ahead of the early return, so the defaults dialog also holds the
    // record's menu items. In the normal mode the three tabs are filled after it.
    m_menuConfig->CopyFrom(o.GetContextMenuItems());
    // The defaults dialog fills its menu tabs itself, without plug-ins.
    if (defaultsMode) return;
    PopulateBranchMenuTab(true);
    PopulateRepositoryMenuTab(true);
    PopulateFileListMenuTab(true);
}

void CMOXUserOptionsDlg::SetUserOptions(const CMOXUserOptions& options, bool defaultsMode) {
    // The cast selects the overload for the base record. Without it the call would resolve to this
    // same method and recurse without end.
    SetUserOptions(static_cast<const CMOXBaseUserOptions&>(options), defaultsMode);
    // The required groups are taken over and applied after loading, because the setters run slots
    // that enable controls. From then on the update slots see the new m_required and leave locked
    // groups alone.
    m_required = options.GetRequiredOptions();
    DisableRequiredControls();
}

// Collects the controls into the record and overwrites the values it sets, leaving the login
// choices to their own accessors. It is const and checks nothing; the checks are in accept.
void CMOXUserOptionsDlg::GetUserOptions(CMOXBaseUserOptions& o) const {
    o.SetOverrideHostname(GetOverrideHostname());
    o.SetCompressTransactions(GetCompressTransactions());
    o.SetViewHTMLReportsInExternalBrowser(GetViewHTMLReportsInExternalBrowser());
    o.SetBrowser(GetBrowser());
    o.SetAutoRefresh(GetAutoRefresh());
    o.SetAutoRefreshMin(GetAutoRefreshMin());
    o.SetEOLFormat(GetEOLFormat());
    o.SetFileComparison(GetFileComparison());
    o.SetIntegratedJavaRuntimePath(GetIntegratedJavaRuntimePath());
    o.SetIntegratedGuiffyPath(GetIntegratedGuiffyPath());
    o.SetClientGuiffyHeapSize(GetClientGuiffyHeapSize());
    o.SetGuiffyLanguage(GetGuiffyLanguage());
    o.SetResetGuiffyToolbars(GetResetGuiffyToolbars());
    o.SetHideSnapshotBranches(GetHideSnapshotBranches());
    o.SetShowHiddenBranches(GetShowHiddenBranches());
    o.SetUndoListRecursively(GetUndoListRecursively());
    o.SetUndoListRecursivelyRepo(GetUndoListRecursivelyRepo());
    o.SetAlwaysCreateLocalDir(m_checkAlwaysCreateLocal->isChecked());
    // Saves the font kept in m_font and not the text of the read-only display field.
    o.SetViewerEditorQFont(CZQStringFromQString(m_font));
    o.SetViewerEditorTabWidth(GetViewerEditorTabWidth());
    o.SetViewerEditorUseSyntaxHighlighting(GetViewerEditorUseSyntaxHighlighting());
    o.SetViewerEditorSyntaxHighlightingFileSizeCheck(GetViewerEditorSyntaxHighlightingFileSizeCheck());
    o.SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize());
    o.SetMSWordSideBySide(GetMSWordSideBySide());
    o.SetDoubleClickOption(GetDoubleClickOption());
    // The proxy name is what the combo shows, whichever choice is checked:
    // a record without a name takes the first listed proxy server.
    o.SetProxyServerUserOption(GetProxyServerUserOption());
    o.SetSpecificProxyName(GetSpecificProxyName());
    o.SetCompressProxyFileTransfers(GetCompressProxyFileTransfers());
    o.SetFileManagerCommand(GetFileManagerCommand());
    o.SetDragAndDropSourceViewOption(GetDragAndDropSourceViewOption());
    o.SetCodeReviewerDiffAlgorithmOption(GetCodeReviewerDiffAlgorithmOption());
    o.SetCodeReviewerDiffIgnoreCaseOption(GetCodeReviewerDiffIgnoreCaseOption());
    o.SetCodeReviewerDiffIgnoreWhitespaceOption(GetCodeReviewerDiffIgnoreWSOption());
    o.SetCodeReviewerDiffIgnoreWhitespaceAmountOption(GetCodeReviewerDiffIgnoreWSAmountOption());
    o.SetOpenHyperlinksInExistingWindow(GetOpenHyperlinksInExistingWindow());
    // The plug-in folders, the two application lists and the extension filters are kept in members
    // beside their widgets. They are saved from there, so code that edits one of those lists has
    // to update the member too.
    o.SetPluginDirectories(m_pluginDirs);
    o.SetViewEditSettings(m_viewEdit);
    o.SetDiffMergeSettings(m_diffMerge);
    o.SetExtensionFilters(m_filters);
    // Starts from a fresh object, and not from the record's present defaults, and then replaces
    // the record's set as a whole. Tooltip and thumbnail settings are handled the same way below.
    CMOXDialogDefaults defaults;
    GetDialogDefaults(defaults);
    o.SetDialogDefaults(defaults);
    CMOXToolTipShowOptions tips;
    GetToolTipSettings(tips);
    o.SetToolTipSettings(tips);
    CMOXThumbnailTextShowOptions thumbs;
    GetThumbnailTextSettings(thumbs);
    o.SetThumbnailTextSettings(thumbs);
    CopyMenusInto(o);
}

// Locks the controls of each required group and leaves their values readable. It has to run after
// the slots that enable controls; a slot that runs later must test m_required itself, as
// slotUpdateSourceTreeGeneralEnables does.
void CMOXUserOptionsDlg::DisableRequiredControls() {
    auto on = [this](Group g) { return m_required.Get(g); };
    DisableRequiredDefaults();
    DisableRequiredMenus();
    DisableRequiredLaterPages();
    if (on(Group::kServerConnection)) Disable({m_checkCompressTransactions});
    if (on(Group::kHelpSettings)) Disable({m_labelBrowser, m_editBrowser, m_buttonBrowseForBrowser});
    if (on(Group::kTextFileFormat)) Disable({m_radioWindowsFmt, m_radioUnixFmt, m_radioMacFmt, m_checkAppendEOL});
    if (on(Group::kFileComparison)) Disable({m_labelComparison, m_comboComparison});
    if (on(Group::kViewHTMLReportsInBrowser)) Disable({m_checkViewHtmlReportsInBrowser});
    if (on(Group::kGuiffyConfiguration))
        Disable({m_labelAllowGuiffy, m_spinGuiffyHeap, m_labelGuiffyMB, m_labelGuiffyLanguage, m_comboGuiffyLanguage,
                 m_checkResetGuiffyToolbars});
    if (on(Group::kViewEditTabWidth)) Disable({m_labelViewEditTabWidth, m_spinViewEditTabWidth});
    if (on(Group::kMSWordConfiguration)) Disable({m_labelWordConfig, m_radioCompareAndMerge, m_radioSideBySide});
    if (on(Group::kCodeReviewConfiguration))
        Disable({m_labelCodeReviewerAlgorithm, m_radioCodeReviewerDiffAlgorithmNormal,
                 m_radioCodeReviewerDiffAlgorithmMin, m_radioCodeReviewerDiffAlgorithmSpeed, m_labelCodeReviewerIgnore,
                 m_checkCodeReviewerIgnoreCase, m_checkCodeReviewerIgnoreWS, m_checkCodeReviewerIgnoreWSAmount});
    // These are the controls that slotUpdateSourceTreeGeneralEnables would otherwise switch by the
    // check marks, including the minutes field and the repository box. The guard at the top of
    // that slot keeps them locked.
    if (on(Group::kGeneral))
        Disable({m_checkAutoRefresh, m_checkHideSnapshotBranches, m_checkShowHiddenBranches,
                 m_checkUndoListRecursively, m_checkUndoListRecursivelyRepo, m_spinAutoRefreshMin});
    if (on(Group::kDoubleClickAction))
        Disable({m_radioDoubleClickView, m_radioDoubleClickEditIfCheckedOut, m_radioDoubleClickEdit});
    if (on(Group::kDragAndDropAction)) Disable({m_radioDnDSourceShare, m_radioDnDSourceMove, m_radioDnDSourcePrompt});
    if (on(Group::kThumbnailFileDetails)) {
        Disable({m_labelThumbnailTextDescription, m_buttonThumbnailSelectAll, m_buttonThumbnailUnselectAll});
        for (QCheckBox* box : m_checkThumbText) Disable({box});
    }
    // The switch and the details are two separate groups. An installation may lock the switch and
    // leave the ten detail boxes open, or the other way round.
    if (on(Group::kShowPopUpFileInformation)) Disable({m_checkShowTooltips});
    if (on(Group::kPopUpFileDetails)) {
        Disable({m_labelTooltipTextDescription, m_buttonPopupSelectAll, m_buttonPopupUnselectAll});
        for (int i = 1; i < 11; ++i) Disable({m_checkTooltip[i]});
    }
}

// ---- General ----

void CMOXUserOptionsDlg::SetAlwaysUser(bool on) {
    m_checkAlwaysUser->setChecked(on);
    // setChecked does not emit clicked, so the connected slot does not run by itself. Without this
    // call the name and password fields would keep the state of the old choice; the two setters
    // below need it for the same reason.
    slotSetEnables();
}
void CMOXUserOptionsDlg::SetUseSSO(bool on) {
    m_checkUseSSO->setChecked(on);
    slotSetEnables();
}
void CMOXUserOptionsDlg::SetUseExAuth(bool on) {
    m_checkUseExAuth->setChecked(on);
    slotSetEnables();
}
bool CMOXUserOptionsDlg::GetAlwaysUser() const { return m_checkAlwaysUser->isChecked(); }
bool CMOXUserOptionsDlg::GetUseSSO() const { return m_checkUseSSO->isChecked(); }
bool CMOXUserOptionsDlg::GetUseExAuth() const { return m_checkUseExAuth->isChecked(); }
void CMOXUserOptionsDlg::SetUsername(const CZQString& name) { m_editUsername->setText(ToQString(name)); }
void CMOXUserOptionsDlg::SetPassword(const CZQString& password) { m_editPassword->setText(ToQString(password)); }
CZQString CMOXUserOptionsDlg::GetUsername() const { return CZQStringFromQString(m_editUsername->text()); }
CZQString CMOXUserOptionsDlg::GetPassword() const { return CZQStringFromQString(m_editPassword->text()); }

// The text is stored even when use is false, so checking the box later offers that name. The field
// is enabled directly because toggled is silent when the box already has the wanted state.
void CMOXUserOptionsDlg::SetOverrideHostname(const CZQString& name, bool use) {
    m_checkOverrideHostname->setChecked(use);
    m_editOverrideHostname->setText(ToQString(name));
    m_editOverrideHostname->setEnabled(use);
}

// An empty result means no override. A checked box with an empty field therefore gives the same
// result as an unchecked box, and loads again as unchecked.
CZQString CMOXUserOptionsDlg::GetOverrideHostname() const {
    return m_checkOverrideHostname->isChecked() ? CZQStringFromQString(m_editOverrideHostname->text()) : CZQString();
}

void CMOXUserOptionsDlg::SetBrowser(const CZQString& path) { m_editBrowser->setText(ToQString(path)); }
CZQString CMOXUserOptionsDlg::GetBrowser() const { return CZQStringFromQString(m_editBrowser->text()); }

void CMOXUserOptionsDlg::SetEOLFormat(eEOLFormat format) {
    // Values 0 to 2 are the Windows, Unix and Mac formats; 3 to 5 are the same three with an end
    // of line appended. Value 4, for example, checks Unix and the append box.
    const int value = static_cast<int>(format);
    m_radioWindowsFmt->setChecked(value == 0 || value == 3);
    m_radioUnixFmt->setChecked(value == 1 || value == 4);
    m_radioMacFmt->setChecked(value == 2 || value == 5);
    m_checkAppendEOL->setChecked(value >= 3 && value <= 5);
}

eEOLFormat CMOXUserOptionsDlg::GetEOLFormat() const {
    // If one of the four controls is absent, the choice cannot be worked out and the global
    // default is returned.
    if (!AllPresent(EOLControls())) return g_DefaultEOLFormat;
    // Reverses SetEOLFormat: Mac with the append box gives 2 + 3 = 5, Unix without it gives 1. The
    // last branch also covers the case that no radio button is checked, which then counts as 2.
    const int base = m_radioWindowsFmt->isChecked() ? 0 : m_radioUnixFmt->isChecked() ? 1 : 2;
    return static_cast<eEOLFormat>(m_checkAppendEOL->isChecked() ? base + 3 : base);
}

void CMOXUserOptionsDlg::SetFileComparison(MOXComparisonMethod method) {
    // Any method other than the CRC one is shown as the plain timestamp item, and would be saved
    // as such.
    const QString wanted = Tr(method == kCompareByTimestampAndCRC ? kComparisonItems[1] : kComparisonItems[0]);
    const int index = m_comboComparison->findText(wanted, Qt::MatchFixedString);
    if (index >= 0) m_comboComparison->setCurrentIndex(index);
}

MOXComparisonMethod CMOXUserOptionsDlg::GetFileComparison() const {
    // Compares the shown text with the translated CRC item; any other text, an empty combo
    // included, means timestamp only.
    return m_comboComparison->currentText() == Tr(kComparisonItems[1]) ? kCompareByTimestampAndCRC
                                                                        : kCompareByTimestamp;
}

void CMOXUserOptionsDlg::slotBrowseBrowser() {
    QString path = QFileDialog::getOpenFileName(this, Tr("Browse Browser?:"), QString(), QString());
    // Cancelling the file dialog yields an empty string, which must not replace the path already
    // entered.
    if (path.isEmpty()) return;
    // A path with a space is stored with the quotes as part of the value: /opt/my browser/run
    // becomes "/opt/my browser/run". A path without spaces is left bare.
    if (path.contains(QLatin1Char(' '))) path = QLatin1Char('"') + path + QLatin1Char('"');
    SetBrowser(CZQStringFromQString(path));
}

void CMOXUserOptionsDlg::slotOverrideHostnameToggled(bool on) { m_editOverrideHostname->setEnabled(on); }

void CMOXUserOptionsDlg::slotSetEnables() {
    // Name and password are needed only for a plain login. With the always-user box and single
    // sign-on both checked, for example, the fields are off. accept repeats this condition, so the
    // two must change together.
    const bool login = m_checkAlwaysUser->isChecked() && !m_checkUseSSO->isChecked() && !m_checkUseExAuth->isChecked();
    m_editUsername->setEnabled(login);
    m_editPassword->setEnabled(login);
    // The remaining calls refresh the dependent controls of the other pages, which makes this slot
    // the common refresh for setters. It can change check marks as well: the source tree slot
    // clears the repository box when the recursive box is off.
    slotUpdateChangelistEnables();
    slotUpdateViewEditEnables();
    slotUpdateDiffMergeEnables();
    slotUpdatePopupSelectButtons();
    slotUpdateAddExtensionsEnables();
    slotUpdateThumbnailSelectButtons();
    slotUpdateShowTooltipEnables();
    slotUpdateAddFilesEnables();
    slotUpdateSourceTreeGeneralEnables();
    slotUpdateBranchMenuEnables();
    slotUpdateRepoMenuEnables();
    slotUpdateFileMenuEnables();
    slotUpdateProxyEnables();
}

// ---- Application Settings ----

void CMOXUserOptionsDlg::SetIntegratedJavaRuntimePath(const CZQString& path) {
    if (m_editJavaRuntimePath) m_editJavaRuntimePath->setText(ToQString(path));
}

CZQString CMOXUserOptionsDlg::GetIntegratedJavaRuntimePath() const {
    return m_editJavaRuntimePath ? CZQStringFromQString(m_editJavaRuntimePath->text()) : CZQString();
}

void CMOXUserOptionsDlg::SetIntegratedGuiffyPath(const CZQString& path) {
    if (m_editGuiffyPath) m_editGuiffyPath->setText(ToQString(path));
}

CZQString CMOXUserOptionsDlg::GetIntegratedGuiffyPath() const {
    return m_editGuiffyPath ? CZQStringFromQString(m_editGuiffyPath->text()) : CZQString();
}

void CMOXUserOptionsDlg::SetClientGuiffyHeapSize(int16_t megabytes) {
    if (m_spinGuiffyHeap) m_spinGuiffyHeap->setValue(megabytes);
}

int16_t CMOXUserOptionsDlg::GetClientGuiffyHeapSize() const {
    // 128 is returned when there is no spin box. The cast loses nothing, since the spin box is
    // limited to 1024.
    return m_spinGuiffyHeap ? static_cast<int16_t>(m_spinGuiffyHeap->value()) : int16_t(128);
}

void CMOXUserOptionsDlg::SetResetGuiffyToolbars(bool reset) {
    if (m_checkResetGuiffyToolbars) m_checkResetGuiffyToolbars->setChecked(reset);
}

bool CMOXUserOptionsDlg::GetResetGuiffyToolbars() const {
    // Without the check box the answer is true, unlike the ignore options below, which answer
    // false in that case.
    return m_checkResetGuiffyToolbars ? m_checkResetGuiffyToolbars->isChecked() : true;
}

void CMOXUserOptionsDlg::SetGuiffyLanguage(const CZQString& language) {
    if (!m_comboGuiffyLanguage) return;
    // Starts with the default item, so an empty or unknown code shows "<Default>". Code "de"
    // selects "German". An unknown code is not kept: the getter then returns an empty string for
    // it.
    QString text = Tr(kGuiffyLanguages[0]);
    const QString code = ToQString(language);
    for (const auto& entry : kGuiffyLanguageCodes)
        if (code == QLatin1String(entry.code)) text = Tr(entry.item);
    // The match ignores case. If the item is not found the first one is selected, so the
    // previously shown language does not stay.
    const int index = m_comboGuiffyLanguage->findText(text, Qt::MatchFixedString);
    m_comboGuiffyLanguage->setCurrentIndex(index >= 0 ? index : 0);
}

CZQString CMOXUserOptionsDlg::GetGuiffyLanguage() const {
    if (!m_comboGuiffyLanguage) return CZQString();
    const QString text = m_comboGuiffyLanguage->currentText();
    // "<Default>" has no entry in the table, so it falls through to the empty code. The comparison
    // uses the translated names; if two translations were equal, the first entry would win.
    for (const auto& entry : kGuiffyLanguageCodes)
        if (text == Tr(entry.item)) return CZQString(entry.code);
    return CZQString();
}

void CMOXUserOptionsDlg::SetMSWordSideBySide(bool sideBySide) {
    // Both buttons are set because an exclusive group refuses to uncheck its checked button;
    // checking the other one is what clears it.
    m_radioSideBySide->setChecked(sideBySide);
    m_radioCompareAndMerge->setChecked(!sideBySide);
    // The availability test returns false here, so both buttons stay disabled whatever the record
    // requires. The stored choice is still shown and saved back unchanged.
    const bool enabled = MSWordComparisonAvailable() && !m_required.Get(Group::kMSWordConfiguration);
    m_radioSideBySide->setEnabled(enabled);
    m_radioCompareAndMerge->setEnabled(enabled);
}

bool CMOXUserOptionsDlg::GetMSWordSideBySide() const { return m_radioSideBySide->isChecked(); }

void CMOXUserOptionsDlg::SetCodeReviewerDiffAlgorithmOption(eCodeReviewerDiffAlgorithm algorithm) {
    const int value = static_cast<int>(algorithm);
    // A value outside 0 to 2 is replaced by 0 before CheckValue sees it, since CheckValue would
    // otherwise leave the three buttons unchecked: 7 shows the normal algorithm.
    CheckValue(ReviewAlgorithmRadios(), value >= 0 && value <= 2 ? value : 0);
}

eCodeReviewerDiffAlgorithm CMOXUserOptionsDlg::GetCodeReviewerDiffAlgorithmOption() const {
    const int index = CheckedIndex(ReviewAlgorithmRadios());
    return static_cast<eCodeReviewerDiffAlgorithm>(index < 0 ? 0 : index);
}

void CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreCaseOption(bool ignore) {
    if (m_checkCodeReviewerIgnoreCase) m_checkCodeReviewerIgnoreCase->setChecked(ignore);
}

bool CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreCaseOption() const {
    return m_checkCodeReviewerIgnoreCase && m_checkCodeReviewerIgnoreCase->isChecked();
}

void CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreWSOption(bool ignore) {
    if (m_checkCodeReviewerIgnoreWS) m_checkCodeReviewerIgnoreWS->setChecked(ignore);
}

bool CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreWSOption() const {
    return m_checkCodeReviewerIgnoreWS && m_checkCodeReviewerIgnoreWS->isChecked();
}

void CMOXUserOptionsDlg::SetCodeReviewerDiffIgnoreWSAmountOption(bool ignore) {
    if (m_checkCodeReviewerIgnoreWSAmount) m_checkCodeReviewerIgnoreWSAmount->setChecked(ignore);
}

bool CMOXUserOptionsDlg::GetCodeReviewerDiffIgnoreWSAmountOption() const {
    return m_checkCodeReviewerIgnoreWSAmount && m_checkCodeReviewerIgnoreWSAmount->isChecked();
}

// The choosers open with no start folder of their own.
void CMOXUserOptionsDlg::slotBrowseJavaRuntimePath() {
    const QString folder = QFileDialog::getExistingDirectory(this, Tr("Browse For Java Runtime Path:"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    // An empty string means the user cancelled, and the old path stays. toNativeSeparators turns
    // forward slashes into backslashes on Windows and leaves the path as it is elsewhere.
    if (!folder.isEmpty()) m_editJavaRuntimePath->setText(QDir::toNativeSeparators(folder));
}

void CMOXUserOptionsDlg::slotBrowseGuiffyPath() {
    const QString folder = QFileDialog::getExistingDirectory(this, Tr("Browse For Guiffy Directory:"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) m_editGuiffyPath->setText(QDir::toNativeSeparators(folder));
}

// ---- Source Tree and Display File ----

void CMOXUserOptionsDlg::SetUndoListRecursively(bool on) {
    m_checkUndoListRecursively->setChecked(on);
    // The repository variant depends on the recursive option and is dropped with it. To load a
    // stored repository value, call SetUndoListRecursivelyRepo after this method, as
    // SetUserOptions does.
    if (!on) m_checkUndoListRecursivelyRepo->setChecked(false);
    slotUpdateSourceTreeGeneralEnables();
}

bool CMOXUserOptionsDlg::GetUndoListRecursively() const { return m_checkUndoListRecursively->isChecked(); }

// Writes the box without looking at the recursive option or updating the enables, so that a stored
// combination can be shown as it was.
void CMOXUserOptionsDlg::SetUndoListRecursivelyRepo(bool on) { m_checkUndoListRecursivelyRepo->setChecked(on); }

bool CMOXUserOptionsDlg::GetUndoListRecursivelyRepo() const { return m_checkUndoListRecursivelyRepo->isChecked(); }

// The minutes field is usable only while automatic refresh is on, so the slot is called to bring
// it in line. That slot can also clear the repository box.
void CMOXUserOptionsDlg::SetAutoRefresh(bool on) {
    m_checkAutoRefresh->setChecked(on);
    slotUpdateSourceTreeGeneralEnables();
}

void CMOXUserOptionsDlg::SetAutoRefreshMin(int minutes) { m_spinAutoRefreshMin->setValue(minutes); }

bool CMOXUserOptionsDlg::GetAutoRefresh() const { return m_checkAutoRefresh->isChecked(); }

int CMOXUserOptionsDlg::GetAutoRefreshMin() const { return m_spinAutoRefreshMin ? m_spinAutoRefreshMin->value() : 0; }

void CMOXUserOptionsDlg::SetHideSnapshotBranches(bool on) { m_checkHideSnapshotBranches->setChecked(on); }

bool CMOXUserOptionsDlg::GetHideSnapshotBranches() const { return m_checkHideSnapshotBranches->isChecked(); }

void CMOXUserOptionsDlg::SetShowHiddenBranches(bool on) { m_checkShowHiddenBranches->setChecked(on); }

bool CMOXUserOptionsDlg::GetShowHiddenBranches() const { return m_checkShowHiddenBranches->isChecked(); }

// ---- General (login-independent) and View/Edit accessors ----

void CMOXUserOptionsDlg::SetCompressTransactions(bool on) {
    m_checkCompressTransactions->setChecked(on);
    // This refresh reaches the source tree slot, which clears the repository box while the
    // recursive box is off. SetUserOptions therefore calls this setter, and the HTML report setter
    // below, before it loads the recursive options.
    slotSetEnables();
}

bool CMOXUserOptionsDlg::GetCompressTransactions() const { return m_checkCompressTransactions->isChecked(); }

void CMOXUserOptionsDlg::SetViewHTMLReportsInExternalBrowser(bool on) {
    m_checkViewHtmlReportsInBrowser->setChecked(on);
    slotSetEnables();
}

bool CMOXUserOptionsDlg::GetViewHTMLReportsInExternalBrowser() const {
    return m_checkViewHtmlReportsInBrowser->isChecked();
}

void CMOXUserOptionsDlg::SetViewerEditorTabWidth(int width) { m_spinViewEditTabWidth->setValue(width); }

int CMOXUserOptionsDlg::GetViewerEditorTabWidth() const {
    // Without the spin box a width of 8 is reported.
    return m_spinViewEditTabWidth ? m_spinViewEditTabWidth->value() : 8;
}

// Does not update the controls that depend on the box; a caller has to run
// slotUpdateViewEditEnables after setting the highlighting options.
void CMOXUserOptionsDlg::SetViewerEditorUseSyntaxHighlighting(bool on) {
    m_checkboxUseSyntaxHighlighting->setChecked(on);
}

bool CMOXUserOptionsDlg::GetViewerEditorUseSyntaxHighlighting() const {
    return m_checkboxUseSyntaxHighlighting && m_checkboxUseSyntaxHighlighting->isChecked();
}

void CMOXUserOptionsDlg::SetViewerEditorSyntaxHighlightingFileSizeCheck(bool on) {
    m_checkboxSyntaxHighlightingFileSizeCheck->setChecked(on);
}

bool CMOXUserOptionsDlg::GetViewerEditorSyntaxHighlightingFileSizeCheck() const {
    return m_checkboxSyntaxHighlightingFileSizeCheck && m_checkboxSyntaxHighlightingFileSizeCheck->isChecked();
}

void CMOXUserOptionsDlg::SetDoubleClickFileView(eDoubleClickUserOption option) {
    // The option is not range-checked here. A number without a button leaves the three unchecked,
    // and GetDoubleClickOption then reports the option with value 0.
    CheckValue(DoubleClickRadios(), option);
}

eDoubleClickUserOption CMOXUserOptionsDlg::GetDoubleClickOption() const {
    const int index = CheckedIndex(DoubleClickRadios());
    return static_cast<eDoubleClickUserOption>(index < 0 ? 0 : index);
}

void CMOXUserOptionsDlg::SetDragAndDropSourceViewOption(eDragAndDropSourceOption option) {
    CheckValue(DragDropRadios(), option);
}

eDragAndDropSourceOption CMOXUserOptionsDlg::GetDragAndDropSourceViewOption() const {
    // Asks the buttons directly and not through CheckedIndex, so that with no button checked the
    // result is to ask the user and not the first option.
    if (m_radioDnDSourceShare->isChecked()) return kDragAndDropShare;
    return m_radioDnDSourceMove->isChecked() ? kDragAndDropMove : kDragAndDropAsk;
}

void CMOXUserOptionsDlg::SetThumbnailTextSettings(const CMOXThumbnailTextShowOptions& settings) {
    // Check box i belongs to setting i, for i from 0 to 11. The same numbers are used when reading
    // back, so the order of the array must match the option numbers.
    for (int i = 0; i < 12; ++i) m_checkThumbText[i]->setChecked(settings.Get(i));
    // The boxes were set by code, which sends no clicked signal, so the two select buttons have to
    // be updated here.
    slotUpdateThumbnailSelectButtons();
}

void CMOXUserOptionsDlg::GetThumbnailTextSettings(CMOXThumbnailTextShowOptions& settings) const {
    // Resets the caller's object first, so nothing it held before is mixed with the state of the
    // boxes.
    settings = CMOXThumbnailTextShowOptions();
    for (int i = 0; i < 12; ++i) settings.Set(i, m_checkThumbText[i]->isChecked());
}

void CMOXUserOptionsDlg::SetToolTipSettings(const CMOXToolTipShowOptions& settings) {
    m_checkShowTooltips->setChecked(settings.Get(CMOXToolTipShowOptions::kShow));
    for (int i = 1; i < 11; ++i) m_checkTooltip[i]->setChecked(settings.Get(i));
    // Also updates the select buttons for the details, so one call is enough after both the switch
    // and the ten boxes are set.
    slotUpdateShowTooltipEnables();
}

void CMOXUserOptionsDlg::GetToolTipSettings(CMOXToolTipShowOptions& settings) const {
    settings = CMOXToolTipShowOptions();
    settings.Set(CMOXToolTipShowOptions::kShow, m_checkShowTooltips->isChecked());
    for (int i = 1; i < 11; ++i) settings.Set(i, m_checkTooltip[i]->isChecked());
}

void CMOXUserOptionsDlg::setThumbnailFileDetailSelectAll(bool on) {
    for (QCheckBox* box : m_checkThumbText) box->setChecked(on);
}

// Changes only the check marks. The two slots that use it update the select buttons afterwards,
// because setChecked does not trigger the clicked connection. The thumbnail version works the same
// way.
void CMOXUserOptionsDlg::setPopupFileDetailSelectAll(bool on) {
    for (int i = 1; i < 11; ++i) m_checkTooltip[i]->setChecked(on);
}

void CMOXUserOptionsDlg::slotThumbnailFileDetailSelectAll() {
    setThumbnailFileDetailSelectAll(true);
    slotUpdateThumbnailSelectButtons();
}
void CMOXUserOptionsDlg::slotThumbnailFileDetailUnselectAll() {
    setThumbnailFileDetailSelectAll(false);
    slotUpdateThumbnailSelectButtons();
}
void CMOXUserOptionsDlg::slotPopupFileDetailSelectAll() {
    setPopupFileDetailSelectAll(true);
    slotUpdatePopupSelectButtons();
}
void CMOXUserOptionsDlg::slotPopupFileDetailUnselectAll() {
    setPopupFileDetailSelectAll(false);
    slotUpdatePopupSelectButtons();
}

void CMOXUserOptionsDlg::slotUpdateSourceTreeGeneralEnables() {
    // When the group is required its controls are locked; going on would enable them again by
    // their check marks. It also leaves the repository box as loaded.
    if (m_required.Get(Group::kGeneral)) return;
    // Unchecks the dependent box before disabling it, so a choice the user can no longer reach is
    // not saved as on.
    if (!m_checkUndoListRecursively->isChecked()) m_checkUndoListRecursivelyRepo->setChecked(false);
    m_checkUndoListRecursivelyRepo->setEnabled(m_checkUndoListRecursively->isChecked());
    m_spinAutoRefreshMin->setEnabled(m_checkAutoRefresh->isChecked());
}

namespace {

// "Select All" off when all are checked, "Select None" off when none is.
template <size_t N>
void UpdateSelectButtons(QCheckBox* const (&boxes)[N], size_t first, QPushButton* all, QPushButton* none) {
    // N is deduced from the array and first skips unused leading entries. With 12 boxes and first
    // 0, 5 checked leaves both buttons on, 12 checked turns "all" off, and 0 checked turns "none"
    // off. The entries from first onward must not be null.
    size_t checked = 0;
    for (size_t i = first; i < N; ++i)
        if (boxes[i]->isChecked()) ++checked;
    all->setEnabled(checked < N - first);
    none->setEnabled(checked > 0);
}

}  // namespace

void CMOXUserOptionsDlg::slotUpdateThumbnailSelectButtons() {
    // Keeps the select buttons locked for a required group; through them the user could otherwise
    // change boxes that are themselves disabled.
    if (m_required.Get(Group::kThumbnailFileDetails)) return;
    UpdateSelectButtons(m_checkThumbText, 0, m_buttonThumbnailSelectAll, m_buttonThumbnailUnselectAll);
}

void CMOXUserOptionsDlg::slotUpdatePopupSelectButtons() {
    if (m_required.Get(Group::kPopUpFileDetails)) return;
    // Starts at 1, matching the loops that load and save the details, so the count compared with N
    // - first covers detail boxes only.
    UpdateSelectButtons(m_checkTooltip, 1, m_buttonPopupSelectAll, m_buttonPopupUnselectAll);
}

void CMOXUserOptionsDlg::slotUpdateShowTooltipEnables() {
    slotUpdatePopupSelectButtons();
    // Disabling the group box disables the widgets inside it as well. Qt remembers a child's own
    // disabled state, so details locked as required stay off when the group is enabled again.
    m_groupTooltipText->setEnabled(m_checkShowTooltips->isChecked());
}

// ---- acceptance and help ----

bool CMOXUserOptionsDlg::AskFolderAnyway(const char* question) {
    // The question is a translation key as well as the English text, so callers pass the literal
    // unchanged. The title is passed untranslated.
    CVRMessageBox box(CZQStringFromQString(Tr(question)), this, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes,
                      CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                      CVRMessageBox::MBNone, 1, CZQString("User Options"));
    // Only Yes continues; every other result of the box counts as a refusal and leaves the dialog
    // open.
    return box.exec() == CVRMessageBox::MBYes;
}

void CMOXUserOptionsDlg::accept() {
    // The three menu configurations are rebuilt from the tabs first, so that the check for an
    // empty menu sees the user's latest edits.
    BuildBranchContextMenuConfig();
    BuildRepositoryContextMenuConfig();
    BuildFileContextMenuConfig();
    if (RefuseEmptyMenu()) return;
    // Refused only when a plain login is wanted and both fields are empty. A name without a
    // password passes, as an empty password may be valid. The first line is the same condition
    // that enables the fields in slotSetEnables.
    if (m_checkAlwaysUser->isChecked() && !m_checkUseSSO->isChecked() && !m_checkUseExAuth->isChecked() &&
        m_editUsername->text().isEmpty() && m_editPassword->text().isEmpty()) {
        VRMessageBox(CZQString("Both username and password cannot be blank."), this, QMessageBox::Warning);
        ShowCategory("General");
        return;
    }
    // The desktop integration takes effect here, even when a folder question
    // below keeps the dialog open.
    SetMacIntegrationOptions();
    CZQString java = CZQStringFromQString(m_editJavaRuntimePath->text());
    // Trailing separators are cut from the local copy for the test only: /usr/java/ is tested as
    // /usr/java, while the field and the saved option keep the slash. A lone / becomes empty and
    // leads to the question.
    java.TrimRightAscii("/\\");
    // The empty test comes first, so the validity check is not called with an empty path. The user
    // may still keep a path that fails, which makes this a warning and not a hard refusal.
    if ((java.IsEmpty() || !CQtGuiffyLoaderThread::IsPathValidJRE(java)) &&
        !AskFolderAnyway("The selected path for the Java runtime appears to be incorrect.\n"
                         "Would you like to continue anyway?")) {
        ShowCategory("Application Settings");
        return;
    }
    CZQString guiffy = CZQStringFromQString(m_editGuiffyPath->text());
    guiffy.TrimRightAscii("/\\");
    // Asked separately from the Java path, so a user with two doubtful folders answers two
    // questions. Declining either one returns to the page with both fields.
    if ((guiffy.IsEmpty() || !CQtGuiffyLoaderThread::IsPathValidGuiffy(guiffy)) &&
        !AskFolderAnyway("The selected path for Guiffy appears to be incorrect.\n"
                         "Would you like to continue anyway?")) {
        ShowCategory("Application Settings");
        return;
    }
    // Reached only when no check above has returned. It closes the dialog with the Accepted
    // result; writing the options is left to the caller through GetUserOptions.
    QDialog::accept();
}

// The alias is the window title as shown, so it follows the translation of "User Options".
CZQString CMOXUserOptionsDlg::GetF1HelpAlias() { return CZQStringFromQString(windowTitle()); }

CZQString CMOXUserOptionsDlg::GetF1HelpTabName() {
    QString text;
    // Without pages or a selected entry the tab name is empty. Otherwise it is the text shown in
    // the page list.
    if (!m_pages || !m_pages->GetSelectedListViewText(text)) return CZQString();
    return CZQStringFromQString(text);
}

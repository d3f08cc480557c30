// CMOXUserOptionsDlg: the modal "User Options" dialog. A category list on the
// left chooses one page of the tab widget (CVRTabViewByListView); each page
// shows fields of a copy of the user's options record. The caller loads the
// record (SetUserOptions), presets the login fields, runs the dialog, and on
// Accepted reads everything back (GetUserOptions and the login getters).
//
// Only the pages built so far are in the form: General, Diff/Merge,
// Application Settings, View/Edit File, File Dialog Defaults with its seven
// pages, Source Tree and Display File. Every field of a page that is not in the form
// passes through GetUserOptions unchanged (its setter is never called).
// Every control writes back what it shows: a stored value beyond a spin
// box's range as the spin box holds it, a choice no radio button stands for
// as the button the page reads. The one exception is the specific proxy
// name: a stored name the list lacks is written back as stored while the
// combo still shows the list's first proxy.
//
// Groups the server made required are disabled once at loading and no
// enabling slot enables them again; the record's own setters keep the
// server's values besides.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXUserOptions.h"

class CMOXGuiPlugin;
class CMOXPluginAction;
class QSpacerItem;
class MOXMainWindowHost;
class CMOXTreeWidget;
class CVRTabViewByListView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;

// The form: every control under its object name; a page not in the form
// leaves its controls null.
struct Ui_UserOptions {
    void setupUi(QDialog* dialog);

    QTreeWidget* m_pListViewForTabs = nullptr;
    QTabWidget* m_tabwidgetUserOptions = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

    // General
    QWidget* m_tabGeneral = nullptr;
    QGroupBox* m_groupServerConnection = nullptr;
    QFrame* m_frameServerConnectDefault = nullptr;
    QComboBox* m_comboServerConnectDefault = nullptr;
    QCheckBox* m_checkAlwaysUser = nullptr;
    QLineEdit* m_editUsername = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QCheckBox* m_checkUseSSO = nullptr;
    QCheckBox* m_checkUseExAuth = nullptr;
    QCheckBox* m_checkCompressTransactions = nullptr;
    QGroupBox* m_groupHelp = nullptr;
    QFrame* m_frameHelpSettingsDefault = nullptr;
    QComboBox* m_comboHelpSettingsDefault = nullptr;
    QLabel* m_labelBrowser = nullptr;
    QLineEdit* m_editBrowser = nullptr;
    QPushButton* m_buttonBrowseForBrowser = nullptr;
    QGroupBox* m_groupTextFileFormat = nullptr;
    QFrame* m_frameTextFileFormatDefault = nullptr;
    QComboBox* m_comboTextFileFormatDefault = nullptr;
    QRadioButton* m_radioWindowsFmt = nullptr;
    QRadioButton* m_radioUnixFmt = nullptr;
    QRadioButton* m_radioMacFmt = nullptr;
    QCheckBox* m_checkAppendEOL = nullptr;
    QLabel* m_labelComparison = nullptr;
    QComboBox* m_comboComparison = nullptr;
    QComboBox* m_comboFileCompareDefault = nullptr;
    QCheckBox* m_checkViewHtmlReportsInBrowser = nullptr;
    QComboBox* m_comboViewHtmlReportsInBrowserDefault = nullptr;
    QCheckBox* m_checkOverrideHostname = nullptr;
    QLineEdit* m_editOverrideHostname = nullptr;

    // Diff/Merge
    QWidget* m_tabDiffMerge = nullptr;
    QGroupBox* m_groupDiffMerge = nullptr;
    QFrame* m_frameDiffMergeDefault = nullptr;
    QComboBox* m_comboDiffMergeDefault = nullptr;
    CMOXTreeWidget* m_listDiffMergeApps = nullptr;
    QPushButton* m_buttonDiffMergeAdd = nullptr;
    QPushButton* m_buttonDiffMergeEdit = nullptr;
    QPushButton* m_buttonDiffMergeDelete = nullptr;

    // View/Edit File
    QWidget* m_tabViewEdit = nullptr;
    QGroupBox* m_groupViewEdit = nullptr;
    QFrame* m_frameViewEditFileDefault = nullptr;
    QComboBox* m_comboViewEditFileDefault = nullptr;
    CMOXTreeWidget* m_listViewEditApps = nullptr;
    QPushButton* m_buttonViewEditAdd = nullptr;
    QPushButton* m_buttonViewEditEdit = nullptr;
    QPushButton* m_buttonViewEditDelete = nullptr;
    QFrame* m_frameFont = nullptr;
    QCheckBox* m_checkboxUseSyntaxHighlighting = nullptr;
    QCheckBox* m_checkboxSyntaxHighlightingFileSizeCheck = nullptr;
    QLineEdit* m_lineEditSyntaxHighlightMaxFileSize = nullptr;
    QLabel* m_labelViewEditFont = nullptr;
    QLineEdit* m_editViewEditFont = nullptr;
    QPushButton* m_buttonChooseViewEditFont = nullptr;
    QLabel* m_labelViewEditTabWidth = nullptr;
    QSpinBox* m_spinViewEditTabWidth = nullptr;
    QComboBox* m_comboViewEditTabWidthDefault = nullptr;

    // Add/Find In Files Extensions
    QWidget* m_tabAddFilesExtensions = nullptr;
    QGroupBox* m_groupAddFilesExtensions = nullptr;
    QFrame* m_frameAddFilesExtensionsDefault = nullptr;
    QComboBox* m_comboAddFilesExtensionsDefault = nullptr;
    CMOXTreeWidget* m_listAddFileExtensions = nullptr;
    QPushButton* m_buttonAddTop = nullptr;
    QPushButton* m_buttonAddMoveUp = nullptr;
    QPushButton* m_buttonAddMoveDown = nullptr;
    QPushButton* m_buttonAddBottom = nullptr;
    QPushButton* m_buttonAddAdd = nullptr;
    QPushButton* m_buttonAddEdit = nullptr;
    QPushButton* m_buttonAddDelete = nullptr;

    // File Dialog Defaults and its Get, Check In, Check Out, Undo Check Out,
    // Add and Shelve pages (the other controls under their object names).
    QCheckBox* m_checkPerformChangelist = nullptr;
    QCheckBox* m_checkShowPendingChangelists = nullptr;
    QCheckBox* m_checkAlwaysCreateLocal = nullptr;
    QCheckBox* m_checkCheckin_SkipAutoMerge = nullptr;
    QCheckBox* m_checkCheckin_MakeWritable = nullptr;
    QComboBox* m_comboCheckin_HandleLocalFiles = nullptr;
    QCheckBox* m_checkUndoCheckOut_MakeWritable = nullptr;
    QComboBox* m_comboUndoCheckOut_HandleLocalFiles = nullptr;
    QCheckBox* m_checkShelve_MakeWritable = nullptr;
    QComboBox* m_comboShelve_HandleLocalFiles = nullptr;
    QCheckBox* m_checkAdd_GetAfterAdd = nullptr;
    QCheckBox* m_checkAdd_MakeWritable = nullptr;
    QCheckBox* m_checkAdd_CheckoutAfterAdd = nullptr;
    QCheckBox* m_checkAdd_ExclusiveCheckout = nullptr;

    // Application Settings
    QWidget* m_tabApplicationSettings = nullptr;
    QGroupBox* m_groupGuiffyConfig = nullptr;
    QFrame* m_frameGuiffyConfigDefault = nullptr;
    QComboBox* m_comboGuiffyConfigDefault = nullptr;
    QLabel* m_labelChangesNeedRestart = nullptr;
    QLabel* m_labelJavaRuntimePath = nullptr;
    QLineEdit* m_editJavaRuntimePath = nullptr;
    QPushButton* m_buttonBrowseJavaRuntimePath = nullptr;
    QLabel* m_labelGuiffyPath = nullptr;
    QLineEdit* m_editGuiffyPath = nullptr;
    QPushButton* m_buttonBrowseGuiffyPath = nullptr;
    QLabel* m_labelAllowGuiffy = nullptr;
    QSpinBox* m_spinGuiffyHeap = nullptr;
    QLabel* m_labelGuiffyMB = nullptr;
    QLabel* m_labelGuiffyLanguage = nullptr;
    QComboBox* m_comboGuiffyLanguage = nullptr;
    QCheckBox* m_checkResetGuiffyToolbars = nullptr;
    QGroupBox* m_groupWordConfig = nullptr;
    QFrame* m_frameMSWordConfigDefault = nullptr;
    QComboBox* m_comboMSWordConfigDefault = nullptr;
    QLabel* m_labelWordConfig = nullptr;
    QRadioButton* m_radioCompareAndMerge = nullptr;
    QRadioButton* m_radioSideBySide = nullptr;
    QGroupBox* m_groupCodeReviewer = nullptr;
    QFrame* m_frameCodeReviewerDefault = nullptr;
    QComboBox* m_comboCodeReviewerConfigDefault = nullptr;
    QLabel* m_labelCodeReviewerIgnore = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreCase = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreWS = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreWSAmount = nullptr;
    QLabel* m_labelCodeReviewerAlgorithm = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmNormal = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmMin = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmSpeed = nullptr;

    // Source Tree
    QWidget* m_tabSourceTree = nullptr;
    QGroupBox* m_groupSourceGeneral = nullptr;
    QFrame* m_frameSourceTreeGeneralDefault = nullptr;
    QComboBox* m_comboSourceTreeGeneralDefault = nullptr;
    QCheckBox* m_checkAutoRefresh = nullptr;
    QSpinBox* m_spinAutoRefreshMin = nullptr;
    QCheckBox* m_checkHideSnapshotBranches = nullptr;
    QCheckBox* m_checkShowHiddenBranches = nullptr;
    QCheckBox* m_checkUndoListRecursively = nullptr;
    QCheckBox* m_checkUndoListRecursivelyRepo = nullptr;
    QGroupBox* m_groupDoubleClick = nullptr;
    QFrame* m_frameDefaultDoubleClickActionDefault = nullptr;
    QComboBox* m_comboDefaultDoubleClickActionDefault = nullptr;
    QRadioButton* m_radioDoubleClickView = nullptr;
    QRadioButton* m_radioDoubleClickEditIfCheckedOut = nullptr;
    QRadioButton* m_radioDoubleClickEdit = nullptr;
    QGroupBox* m_groupDragAndDropSourceView = nullptr;
    QFrame* m_frameDefaultDragDropAction = nullptr;
    QComboBox* m_comboDefaultDragDropAction = nullptr;
    QRadioButton* m_radioDnDSourceShare = nullptr;
    QRadioButton* m_radioDnDSourceMove = nullptr;
    QRadioButton* m_radioDnDSourcePrompt = nullptr;

    // Display File
    QWidget* m_tabDisplayFile = nullptr;
    QGroupBox* m_groupTextBeneathThumbnail = nullptr;
    QFrame* m_frameThumbnailFileDetailsDefault = nullptr;
    QComboBox* m_comboThumbnailFileDetailsDefault = nullptr;
    QLabel* m_labelThumbnailTextDescription = nullptr;
    QCheckBox* m_checkThumbText[12] = {};  // in the flag order of CMOXThumbnailTextShowOptions
    QPushButton* m_buttonThumbnailSelectAll = nullptr;
    QPushButton* m_buttonThumbnailUnselectAll = nullptr;
    QCheckBox* m_checkShowTooltips = nullptr;
    QComboBox* m_comboShowPopUpFileInfoDefault = nullptr;
    QGroupBox* m_groupTooltipText = nullptr;
    QFrame* m_framePopUpFileDetailsDefault = nullptr;
    QComboBox* m_comboPopUpFileDetailsDefault = nullptr;
    QLabel* m_labelTooltipTextDescription = nullptr;
    QCheckBox* m_checkTooltip[11] = {};  // [0] unused: m_checkShowTooltips is flag 0
    QPushButton* m_buttonPopupSelectAll = nullptr;
    QPushButton* m_buttonPopupUnselectAll = nullptr;

    // Branch Menu, Repository Menu and File List Menu: the same grid each.
#define MOX_MENU_PAGE(Tab, Name, FrameName)                                                     \
    QWidget* m_tab##Tab##Menu = nullptr;                                                      \
    QFrame* m_frame##FrameName##MenuDefault = nullptr;                                        \
    QComboBox* m_combo##FrameName##MenuDefault = nullptr;                                     \
    QLabel* m_labelAvailable##Name##MenuItems = nullptr;                                      \
    QListWidget* m_listwidgetAvailable##Name##MenuItems = nullptr;                            \
    QLabel* m_labelCurrent##Name##MenuItems = nullptr;                                        \
    QListWidget* m_listwidgetCurrent##Name##MenuItems = nullptr;                              \
    QPushButton* m_button##Name##MenuAddItem = nullptr;                                       \
    QPushButton* m_button##Name##MenuRemoveItem = nullptr;                                    \
    QPushButton* m_button##Name##MenuTop = nullptr;                                           \
    QPushButton* m_button##Name##MenuMoveUp = nullptr;                                        \
    QPushButton* m_button##Name##MenuMoveDown = nullptr;                                      \
    QPushButton* m_button##Name##MenuBottom = nullptr;                                        \
    QPushButton* m_button##Name##MenuReset = nullptr;
    MOX_MENU_PAGE(Branch, Branch, Branch)
    MOX_MENU_PAGE(Repository, Repo, Repo)
    MOX_MENU_PAGE(FileList, File, FileList)
#undef MOX_MENU_PAGE

    // Integration
    QWidget* m_tabIntegration = nullptr;
    QCheckBox* m_checkFinderAddin = nullptr;
    QLabel* m_labelRestartMacOS = nullptr;
    QCheckBox* m_checkZAZODefault = nullptr;
    QLabel* m_labelZAZODefault = nullptr;
    QCheckBox* m_checkOfficeAddin = nullptr;
    QLabel* m_labelRestartOffice = nullptr;
    QCheckBox* m_checkExplorerAddin = nullptr;
    QLabel* m_labelRestartWindows = nullptr;
    QCheckBox* m_checkTMOXProtocol = nullptr;
    QCheckBox* m_checkOpenHyperlinksInExistingWindow = nullptr;

    // Proxy Server
    QWidget* m_tabProxy = nullptr;
    QGroupBox* m_groupProxy = nullptr;
    QFrame* m_frameProxyServerDefault = nullptr;
    QComboBox* m_comboProxyServerDefault = nullptr;
    QRadioButton* m_radioProxyDefault = nullptr;
    QRadioButton* m_radioProxySpecific = nullptr;
    QComboBox* m_comboProxySpecific = nullptr;
    QRadioButton* m_radioProxyNone = nullptr;
    QLabel* m_labelProxyError = nullptr;
    QCheckBox* m_checkProxyCompress = nullptr;
    QComboBox* m_comboCompressFileTransProxyDefault = nullptr;

    // File Manager Settings (never listed on this platform)
    QWidget* m_tabFileManager = nullptr;
    QGroupBox* m_groupFileManager = nullptr;
    QFrame* m_frameFileManagerSettingsDefault = nullptr;
    QComboBox* m_comboFileManagerSettingsDefault = nullptr;
    QLabel* m_labelFileManager = nullptr;
    QLabel* m_labelFileManagerCommand = nullptr;
    QLineEdit* m_editFileManagerCommand = nullptr;
    QPushButton* m_buttonBrowseFileManager = nullptr;
    QLabel* m_labelFileManagerExample = nullptr;

    // Plug-ins
    QWidget* m_tabPlugins = nullptr;
    QGroupBox* m_groupPluginDirectories = nullptr;
    QFrame* m_framePluginDirDefault = nullptr;
    QComboBox* m_comboPluginDirDefault = nullptr;
    QLabel* m_labelPluginDirectories = nullptr;
    QListWidget* m_listwidgetPluginDirectories = nullptr;
    QPushButton* m_buttonAddPluginDirectory = nullptr;
    QPushButton* m_buttonDeletePluginDirectory = nullptr;
    QGroupBox* m_groupPluginStatus = nullptr;
    CMOXTreeWidget* m_treewidgetPluginStatus = nullptr;
    QLabel* m_labelPluginStatusError = nullptr;

private:
    void SetupMenuPages(QDialog* dialog);
    void SetupLaterPages(QDialog* dialog);
    void SetupGeneral(QDialog* dialog);
    void SetupDiffMerge(QDialog* dialog);
    void SetupViewEdit(QDialog* dialog);
    void SetupFileDialogDefaults(QDialog* dialog);
    void SetupAddFilesExtensions(QDialog* dialog);
    void SetupApplicationSettings(QDialog* dialog);
    void SetupSourceTree(QDialog* dialog);
    void SetupDisplayFile(QDialog* dialog);
};

class CMOXUserOptionsDlg : public CMOXDialog, public Ui_UserOptions {
    Q_OBJECT

public:
    CMOXUserOptionsDlg(MOXMainWindowHost* window, QWidget* parent);
    ~CMOXUserOptionsDlg() override;

    // The size, as the saved layout "UserOptionsDlg" holds it.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Loads every option shown by the form (defaults mode: the server's
    // defaults record, whose menus the caller fills).
    void SetUserOptions(const CMOXBaseUserOptions& options, bool defaultsMode);
    // The same, then the record's required groups are locked.
    void SetUserOptions(const CMOXUserOptions& options, bool defaultsMode);
    // Writes the form's fields back through the record's setters; fields of
    // pages not in the form are left alone.
    void GetUserOptions(CMOXBaseUserOptions& options) const;
    // Disables the controls of every required group; enables nothing.
    void DisableRequiredControls();
    const CMOXRequiredOptionsBools& GetRequiredOptions() const { return m_required; }

    // General page.
    void SetAlwaysUser(bool on);
    void SetUseSSO(bool on);
    void SetUseExAuth(bool on);
    bool GetAlwaysUser() const;
    bool GetUseSSO() const;
    bool GetUseExAuth() const;
    void SetUsername(const CZQString& name);
    void SetPassword(const CZQString& password);
    CZQString GetUsername() const;
    CZQString GetPassword() const;
    void SetCompressTransactions(bool on);
    bool GetCompressTransactions() const;
    void SetViewHTMLReportsInExternalBrowser(bool on);
    bool GetViewHTMLReportsInExternalBrowser() const;
    void SetOverrideHostname(const CZQString& name, bool use);
    CZQString GetOverrideHostname() const;
    void SetBrowser(const CZQString& path);
    CZQString GetBrowser() const;
    void SetEOLFormat(eEOLFormat format);
    eEOLFormat GetEOLFormat() const;
    void SetFileComparison(MOXComparisonMethod method);
    MOXComparisonMethod GetFileComparison() const;

    // Application Settings page. A setter whose control is missing does
    // nothing; a getter then answers the default given.
    void SetIntegratedJavaRuntimePath(const CZQString& path);
    CZQString GetIntegratedJavaRuntimePath() const;  // empty
    void SetIntegratedGuiffyPath(const CZQString& path);
    CZQString GetIntegratedGuiffyPath() const;  // empty
    // MB, clamped to 32..1024 by the spin box.
    void SetClientGuiffyHeapSize(int16_t megabytes);
    int16_t GetClientGuiffyHeapSize() const;  // 128
    void SetGuiffyLanguage(const CZQString& language);
    CZQString GetGuiffyLanguage() const;
    void SetResetGuiffyToolbars(bool reset);
    bool GetResetGuiffyToolbars() const;  // true
    void SetMSWordSideBySide(bool sideBySide);
    bool GetMSWordSideBySide() const;
    void SetCodeReviewerDiffAlgorithmOption(eCodeReviewerDiffAlgorithm algorithm);
    eCodeReviewerDiffAlgorithm GetCodeReviewerDiffAlgorithmOption() const;
    void SetCodeReviewerDiffIgnoreCaseOption(bool ignore);
    bool GetCodeReviewerDiffIgnoreCaseOption() const;  // false
    void SetCodeReviewerDiffIgnoreWSOption(bool ignore);
    bool GetCodeReviewerDiffIgnoreWSOption() const;  // false
    void SetCodeReviewerDiffIgnoreWSAmountOption(bool ignore);
    bool GetCodeReviewerDiffIgnoreWSAmountOption() const;  // false

    // File operation default pages.
    void SetDialogDefaults(const CMOXDialogDefaults& defaults);
    void GetDialogDefaults(CMOXDialogDefaults& defaults) const;

    // Source Tree and Display File pages.
    void SetAutoRefresh(bool on);
    void SetAutoRefreshMin(int minutes);
    bool GetAutoRefresh() const;
    int GetAutoRefreshMin() const;
    void SetHideSnapshotBranches(bool on);
    bool GetHideSnapshotBranches() const;
    void SetShowHiddenBranches(bool on);
    bool GetShowHiddenBranches() const;
    void SetUndoListRecursively(bool on);
    bool GetUndoListRecursively() const;
    void SetUndoListRecursivelyRepo(bool on);
    bool GetUndoListRecursivelyRepo() const;
    void SetDoubleClickFileView(eDoubleClickUserOption option);
    eDoubleClickUserOption GetDoubleClickOption() const;
    void SetDragAndDropSourceViewOption(eDragAndDropSourceOption option);
    eDragAndDropSourceOption GetDragAndDropSourceViewOption() const;
    void SetThumbnailTextSettings(const CMOXThumbnailTextShowOptions& settings);
    void GetThumbnailTextSettings(CMOXThumbnailTextShowOptions& settings) const;
    void SetToolTipSettings(const CMOXToolTipShowOptions& settings);
    void GetToolTipSettings(CMOXToolTipShowOptions& settings) const;
    void setThumbnailFileDetailSelectAll(bool on);
    void setPopupFileDetailSelectAll(bool on);

    // Diff/Merge, View/Edit File and Add/Find In Files Extensions pages:
    // working copies of the record's lists, shown whole after every change.
    void SetDiffMergeSettings(const CMOXDiffMergeSettingsList& list);
    virtual void UpdateDiffMergeSettings();
    void SetViewEditSettings(const CMOXViewEditSettingsList& list);
    void UpdateViewEditSettings();
    void SetExtensionFilters(const CMOXExtensionFilterList& list);
    void UpdateAddFileExtensionFilters();
    const CMOXDiffMergeSettingsList& GetWorkingDiffMerge() const { return m_diffMerge; }
    const CMOXViewEditSettingsList& GetWorkingViewEdit() const { return m_viewEdit; }
    const CMOXExtensionFilterList& GetWorkingFilters() const { return m_filters; }
    void SetViewerEditorQFont(const QString& description);
    QString GetViewerEditorQFont() const { return m_font; }
    void SetViewerEditorTabWidth(int width);
    int GetViewerEditorTabWidth() const;
    void SetViewerEditorUseSyntaxHighlighting(bool on);
    bool GetViewerEditorUseSyntaxHighlighting() const;
    void SetViewerEditorSyntaxHighlightingFileSizeCheck(bool on);
    bool GetViewerEditorSyntaxHighlightingFileSizeCheck() const;
    void SetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize(long long kilobytes);
    long long GetViewerEditorDoNotUseSyntaxHighlightingMaxFileSize() const;

    // Branch Menu, Repository Menu and File List Menu pages, over the
    // dialog's own copy of the context-menu layouts (item numbers: 0 a
    // separator, 1 and up the built-in commands of the menu, 100 and up the
    // layout's plug-in commands of the menu). With the fill flag, the main
    // window's plug-in commands of the menu that the layout lacks are offered
    // in the available list.
    void PopulateBranchMenuTab(bool withPlugins);
    void PopulateRepositoryMenuTab(bool withPlugins);
    void PopulateFileListMenuTab(bool withPlugins);
    void AddBranchMenuItemToView(int item, QListWidget* list, bool select);
    void AddRepositoryMenuItemToView(int item, QListWidget* list, bool select);
    void AddFileMenuItemToView(int item, QListWidget* list, bool select);
    // An entry for a plug-in command (its text without mnemonics, its icon);
    // nothing without a command or a list.
    void AddPluginActionToView(CMOXPluginAction* action, QListWidget* list, bool select);
    void SetDefaultBranchMenuConfiguration();
    void SetDefaultRepositoryMenuConfiguration();
    void SetDefaultFileMenuConfiguration();
    // Rebuild the dialog's layout of the menu from its current list; a list
    // equal to the menu's reference layout is stored empty (the default).
    void BuildBranchContextMenuConfig();
    void BuildRepositoryContextMenuConfig();
    void BuildFileContextMenuConfig();
    CMOXContextMenuItems* GetContextMenuConfig() const { return m_menuConfig.get(); }

    // Integration, Proxy Server, File Manager Settings and Plug-ins pages.
    void SetProxyServerUserOption(eProxyUserOption option);
    eProxyUserOption GetProxyServerUserOption() const;
    // Selects the name in the proxy list, putting it first when the server
    // does not list it (with the reason shown under the choices).
    void SetSpecificProxyName(const CZQString& name);
    CZQString GetSpecificProxyName() const;
    void SetCompressProxyFileTransfers(bool on);
    bool GetCompressProxyFileTransfers() const;
    void SetFileManagerCommand(const CZQString& command);
    CZQString GetFileManagerCommand() const;
    void SetOpenHyperlinksInExistingWindow(bool on);
    bool GetOpenHyperlinksInExistingWindow() const;
    // The server's proxy servers, sorted by name, into the proxy list.
    void PopulateProxyServerOptions();
    // Reads the desktop services' state into the Finder box.
    void EnableMacIntegrationOptions();
    // Writes the Finder box into the desktop services' status when it was
    // changed; false, with the failure told, when that could not be done.
    bool SetMacIntegrationOptions();
    bool GetFinderIntegrationState() const { return m_finderState; }
    void SetPluginDirectories(const CMOXPluginDirectoryList& list);
    void PopulatePluginDirectories();
    const CMOXPluginDirectoryList& GetWorkingPluginDirectories() const { return m_pluginDirs; }
    // The main window's loaded plug-ins, each with its status recomputed: its
    // file and status text (red unless loaded successfully), and, when one
    // failed, a link to the plug-in startup log.
    void SetPluginStatus(const QList<CMOXGuiPlugin*>& plugins);

    CVRTabViewByListView* GetPageSwitcher() const { return m_pages; }
    // Selects the category of that title.
    void ShowCategory(const char* title);

public slots:
    void accept() override;
    void slotSetEnables();
    void slotOverrideHostnameToggled(bool on);
    virtual void slotBrowseBrowser();
    virtual void slotBrowseJavaRuntimePath();
    virtual void slotBrowseGuiffyPath();
    virtual void slotViewEditAdd();
    virtual void slotViewEditEdit();
    virtual void slotViewEditDelete();
    virtual void slotDiffMergeAdd();
    virtual void slotDiffMergeEdit();
    virtual void slotDiffMergeDelete();
    virtual void slotAddExtFilterAdd();
    virtual void slotAddExtFilterEdit();
    void slotAddExtFilterDelete();
    void slotAddExtFilterTop();
    void slotAddExtFilterMoveUp();
    void slotAddExtFilterMoveDown();
    void slotAddExtFilterBottom();
    virtual void slotUpdateThumbnailSelectButtons();
    virtual void slotUpdatePopupSelectButtons();
    virtual void slotUpdateShowTooltipEnables();
    virtual void slotUpdateAddExtensionsEnables();
    virtual void slotUpdateDiffMergeEnables();
    virtual void slotUpdateViewEditEnables();
    virtual void slotUpdateAddFilesEnables();
    virtual void slotUpdateSourceTreeGeneralEnables();
    virtual void slotUpdateChangelistEnables();
    void slotCheckInHandleLocalFilesOptionChanged(int index);
    void slotUndoCheckOutHandleLocalFilesOptionChanged(int index);
    void slotShelveHandleLocalFilesOptionChanged(int index);
    virtual void slotThumbnailFileDetailSelectAll();
    virtual void slotThumbnailFileDetailUnselectAll();
    virtual void slotPopupFileDetailSelectAll();
    virtual void slotPopupFileDetailUnselectAll();
    virtual void slotChooseViewEditFont();
    void slotAddBranchMenuItem();
    void slotRemoveBranchMenuItem();
    void slotAddRepoMenuItem();
    void slotRemoveRepoMenuItem();
    void slotAddFileMenuItem();
    void slotRemoveFileMenuItem();
    void slotBranchMenuTop();
    void slotBranchMenuMoveUp();
    void slotBranchMenuMoveDown();
    void slotBranchMenuBottom();
    void slotBranchMenuReset();
    void slotRepoMenuTop();
    void slotRepoMenuMoveUp();
    void slotRepoMenuMoveDown();
    void slotRepoMenuBottom();
    void slotRepoMenuReset();
    void slotFileMenuTop();
    void slotFileMenuMoveUp();
    void slotFileMenuMoveDown();
    void slotFileMenuBottom();
    void slotFileMenuReset();
    void slotUpdateBranchMenuEnables();
    void slotUpdateRepoMenuEnables();
    void slotUpdateFileMenuEnables();
    void slotUpdateProxyEnables();
    void slotProxySpecificProxyChanged(int index);
    void slotBrowseFileManager();
    void slotCurrentPageChanged(int index);
    void slotAddPluginDirectory();
    void slotDeletePluginDirectory();
    void slotUpdatePluginDirectoryEnables();
    // Opens the startup log the link names, or says why it cannot.
    void slotHandlePluginErrorLinkClicked(const QString& path);

protected:
    // The default user options dialog's: the tool dialogs then offer
    // "<no default>".
    virtual bool IsDefaultOptionsMode() const { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool HandleDeleteKeyPressed() override;
    CZQString GetF1HelpAlias() override;
    CZQString GetF1HelpTabName() override;

private:
    void InitializeControls();
    void InitializeDefaultsPages();
    void DisableRequiredDefaults();
    std::vector<QAbstractButton*> DoubleClickRadios() const;
    std::vector<QAbstractButton*> DragDropRadios() const;
    std::vector<QAbstractButton*> EOLControls() const;
    std::vector<QAbstractButton*> ReviewAlgorithmRadios() const;
    bool AskFolderAnyway(const char* question);
    bool AskDeleteSettings(const char* what);
    // The filter rows selected, by 1-based index, in list order.
    std::vector<uint32_t> SelectedFilterIndexes() const;
    void SelectFilterRows(const std::vector<uint32_t>& indexes);

    // The three menu pages, by index 0 branch, 1 repository, 2 file list.
    struct MenuPage;
    MenuPage Menu(int menu) const;
    void InitializeMenuPages();
    void PopulateMenuTab(int menu, bool withPlugins);
    // The main window's plug-in commands of the menu, into the available
    // list: all of them, or those the dialog's layout does not list yet.
    void OfferPluginCommands(int menu, bool all);
    void AddMenuItemToView(int menu, int item, QListWidget* list, bool select);
    void SetDefaultMenuConfiguration(int menu);
    void BuildContextMenuConfig(int menu);
    void AddMenuItems(int menu);
    void RemoveMenuItems(int menu);
    void MoveMenuItem(int menu, int how);
    void ResetMenu(int menu);
    void UpdateMenuEnables(int menu);
    void DisableRequiredMenus();
    // The first menu (in page order) without a command is told and its page
    // shown: true then.
    bool RefuseEmptyMenu();
    void CopyMenusInto(CMOXBaseUserOptions& options) const;

    void InitializeLaterPages();
    void DisableRequiredLaterPages();
    std::vector<QAbstractButton*> ProxyRadios() const;

    MOXMainWindowHost* m_window;
    CVRTabViewByListView* m_pages = nullptr;
    bool m_finderState = false;
    CMOXPluginDirectoryList m_pluginDirs;
    // Keeps the folders group at the top while no plug-in status is listed.
    QSpacerItem* m_pluginSpacer = nullptr;
    std::unique_ptr<CMOXContextMenuItems> m_menuConfig;
    CMOXRequiredOptionsBools m_required;
    CMOXDiffMergeSettingsList m_diffMerge;
    CMOXViewEditSettingsList m_viewEdit;
    CMOXExtensionFilterList m_filters;
    QString m_font;
    CMOXDialogDefaults m_loadedDefaults;
    bool m_checkInWritableForced = false;
};

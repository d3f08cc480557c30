// CMOXServerOptionsDlg: the modal "Server Options" dialog in which an
// administrator edits the server's global options and the defaults every
// mainline inherits, page by page, on one copy of the server options record.
// The caller fills it (SetServerOptionsToDlg), runs it, and after Accepted
// reads the record back (GetServerOptionsFromDlg) and sends it; OK without a
// change ends the dialog as rejected, so nothing is sent.
//
// Built pages: "General", "Merge", "Server Database", "RDBMS Connections", "Caching", "Logging", "Email Servers"
// "Email Notifications", "Update Check", "Auto Update Check", "Pelcor ALM
// Integration", "Issue Tracking Integration", "Purge Scheduling" and
// "Indexing Server" under "Global Server Options", and "General ", "Comments", "Changelists", "File
// Names/Extensions" and "Compliance" under "Mainline Options".
// Fields no page shows
// pass through from the record as received. Every control writes back what
// it shows: a stored value beyond its range as the control holds it, a
// choice no control stands for as the choice the page reads. Three stay as
// stored until the user changes their control: a thumbnail size (written
// back unchanged), a signature retry count no item stands for (read back it
// would become 0, unlimited retries) and a mail secure type no item stands
// for (read back it would become 0, no valid type).
//
// Regenerating the key pair acts on the server at once and sets
// m_bReconnectNeeded, which the caller honours after Cancel too.
#pragma once

#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXOptions.h"

class CUrlMouseFilter;
class CVRLineEditNumericRangeValidator;
class CVRQClickableLabel;
class CVRLineEditValidator;
class CVRTabViewByListView;
class CVRTextEdit;
class CMOXTreeWidget;
class QRadioButton;
class QTreeWidgetItem;
class QCheckBox;
class QDateTimeEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

class CMOXServerOptionsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXServerOptionsDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXServerOptionsDlg() override;

    void SetServerOptionsToDlg(const CMOXOptions& options, int serverOSType);
    void GetServerOptionsFromDlg(CMOXOptions& options) const;
    // Shows a key's fingerprint and generation date.
    void UpdateServerPublicKey(const CZQString& key);
    void ShowCategory(const char* title);
    CVRTabViewByListView* GetPageSwitcher() const { return m_pTabView; }
    // The record of the selected connection row on the RDBMS Connections
    // page, or null; valid until the list is read again.
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;

    int exec() override;
    // Saved layout: the size, then the columns of the extension, field
    // label, plug-in and RDBMS connection lists.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Read by the caller after the dialog closed, whatever its result.
    bool m_bReconnectNeeded = false;
    bool m_bRefreshNeeded = false;

    // The form.
    QTreeWidget* m_pListViewForTabs = nullptr;
    QTabWidget* m_tabwidgetServerOptions = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    // General
    QComboBox* m_comboStylesheetInterval = nullptr;
    QCheckBox* m_checkAutomaticClientUpgrade = nullptr;
    QGroupBox* m_groupServerEnhancements = nullptr;
    QCheckBox* m_checkArchiveCompression = nullptr;
    QCheckBox* m_checkEncrypt = nullptr;
    QCheckBox* m_checkUseRSA = nullptr;
    QLabel* m_labelRSAFingerprint = nullptr;
    QLabel* m_labelRSAGenerated = nullptr;
    QPushButton* m_buttonDownloadKey = nullptr;
    QPushButton* m_buttonRegenerateKey = nullptr;
    QLabel* m_labelOpenSSLVersion = nullptr;
    // Merge
    QCheckBox* m_checkUseGuiffy = nullptr;
    QGroupBox* m_groupGuiffy = nullptr;
    QSpinBox* m_spinGuiffyHeap = nullptr;
    QCheckBox* m_checkGuiffyIgnoreCase = nullptr;
    QCheckBox* m_checkGuiffyIgnoreWhitespace = nullptr;
    QCheckBox* m_checkGuiffyIgnoreBlankLines = nullptr;
    QLineEdit* m_editGuiffyTabSize = nullptr;
    QLineEdit* m_editGuiffyIgnoreColumn1Start = nullptr;
    QLineEdit* m_editGuiffyIgnoreColumn1Stop = nullptr;
    QLineEdit* m_editGuiffyIgnoreColumn2Start = nullptr;
    QLineEdit* m_editGuiffyIgnoreColumn2Stop = nullptr;
    CVRTextEdit* m_editGuiffyRegEx = nullptr;
    // Mainline "General "
    QCheckBox* m_checkExpandKeywords = nullptr;
    QCheckBox* m_checkMultiUserCheckout = nullptr;
    QCheckBox* m_checkAllowCheckinWithoutCheckout = nullptr;
    QCheckBox* m_checkStateChangeCheckIn = nullptr;
    QCheckBox* m_checkAutodetectAsUTF8 = nullptr;
    QCheckBox* m_checkUseUTF8ForAllText = nullptr;
    QComboBox* m_comboUTF8Encoding = nullptr;
    QComboBox* m_comboUTF16Encoding = nullptr;
    QCheckBox* m_checkUseThumbnails = nullptr;
    QLineEdit* m_editThumbnailWidth = nullptr;
    QLineEdit* m_editThumbnailHeight = nullptr;
    QSpinBox* m_spinMaxFileSize = nullptr;
    QSpinBox* m_spinDeltaMaxFileSize = nullptr;
    // Server Database
    QLabel* m_labelServerDBType = nullptr;
    QLabel* m_valueServerDBType = nullptr;
    QLabel* m_labelServerDBName = nullptr;
    QLabel* m_valueServerDBName = nullptr;
    QLabel* m_labelServerDBUser = nullptr;
    QLabel* m_valueServerDBUser = nullptr;
    QPushButton* m_buttonChangeServerDB = nullptr;
    QPushButton* m_buttonConvertServerDB = nullptr;
    QLabel* m_labelServerDBWarning = nullptr;
    // RDBMS Connections
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QPushButton* m_buttonRDBMSAdd = nullptr;
    QPushButton* m_buttonRDBMSEdit = nullptr;
    QPushButton* m_buttonRDBMSDelete = nullptr;
    QPushButton* m_buttonRDBMSUpgrade = nullptr;
    // Labels of the Email Servers page enabled with SMTP.
    QLabel* m_labelAuthenticateSMTP = nullptr;
    QLabel* m_labelSMTPHost = nullptr;
    QLabel* m_labelSMTPProtocol = nullptr;
    QLabel* m_labelSMTPPort = nullptr;
    QLabel* m_labelSMTPUsername = nullptr;
    QLabel* m_labelSMTPPassword = nullptr;
    // Caching
    QSpinBox* m_spinMinCachedBranches = nullptr;
    QSpinBox* m_spinCacheTimeout = nullptr;
    QSpinBox* m_spinMaxCachedBraches = nullptr;
    QCheckBox* m_checkForceToCOD = nullptr;
    QSpinBox* m_spinForceToCOD = nullptr;
    // Logging
    QLabel* m_labelNTEventLog = nullptr;
    QComboBox* m_comboDBEventLogLevel = nullptr;
    QComboBox* m_comboNTEventLogLevel = nullptr;
    QComboBox* m_comboSendLogEmailLevel = nullptr;
    QCheckBox* m_checkSendEmailOnLoginFailures = nullptr;
    QLabel* m_labelEmailNotifSendTo = nullptr;
    QLineEdit* m_editEmailNotifSendTo = nullptr;
    QLabel* m_labelEmailNotifReturnAddr = nullptr;
    QLineEdit* m_editEmailNotifReturnAddr = nullptr;
    QCheckBox* m_checkWriteAllStartupLog = nullptr;
    QCheckBox* m_checkWarnNotNTService = nullptr;
    // Email Servers
    QCheckBox* m_checkEnableSMTP = nullptr;
    QLineEdit* m_editSMTPHost = nullptr;
    QComboBox* m_comboSMTPProtocol = nullptr;
    QLineEdit* m_editSMTPPort = nullptr;
    QLineEdit* m_editSMTPUsername = nullptr;
    QLineEdit* m_editSMTPPassword = nullptr;
    QPushButton* m_buttonTestSMTPConn = nullptr;
    QCheckBox* m_checkPauseSMTP = nullptr;
    QCheckBox* m_checkOneMsgPerSMTP = nullptr;
    // Email Notifications
    QLineEdit* m_editNotifName = nullptr;
    QLineEdit* m_editNotifEmailAddr = nullptr;
    QRadioButton* m_radioAlwaysUseNofif = nullptr;
    QRadioButton* m_radioUseNotifIfEmailBlank = nullptr;
    QLineEdit* m_editNotifHyperlinkHostname = nullptr;
    // Changelists
    QRadioButton* m_radioAllowChangelists = nullptr;
    QRadioButton* m_radioRequireChangelists = nullptr;
    QRadioButton* m_radioNeverChangelists = nullptr;
    QCheckBox* m_checkRetainHistoricChangelists = nullptr;
    // File Names/Extensions
    CMOXTreeWidget* m_treewidgetExtensionsToAutoMap = nullptr;
    QPushButton* m_buttonEditExtensions = nullptr;
    QLineEdit* m_editIgnoreFilesByExtension = nullptr;
    QLineEdit* m_editIgnoreFilesByName = nullptr;
    // Compliance
    QComboBox* m_comboESigRetryLimit = nullptr;
    QRadioButton* m_radioESigPasswordRequired = nullptr;
    QRadioButton* m_radioESigUsernameRequired = nullptr;
    QCheckBox* m_checkESigMeaningRequired = nullptr;
    CVRTextEdit* m_textESigCertAndTestimony = nullptr;
    // Update Check
    QLineEdit* m_editUpdateLastCheck = nullptr;
    QLineEdit* m_editUpdateInstalledVersion = nullptr;
    QLineEdit* m_editUpdateAvailableVersion = nullptr;
    CVRTextEdit* m_editUpdateReleaseNotes = nullptr;
    CVRQClickableLabel* m_clickLabelCorvaneURL = nullptr;
    QPushButton* m_buttonUpdateCheck = nullptr;
    // Auto Update Check
    QCheckBox* m_checkAutoUpdateEnable = nullptr;
    QGroupBox* m_groupboxAutoUpdateCheckOptions = nullptr;
    QLabel* m_labelAutoUpdatePrespin = nullptr;
    QSpinBox* m_spinAutoUpdateInterval = nullptr;
    QCheckBox* m_checkAutoUpdateProductNotify = nullptr;
    QRadioButton* m_radioAutoUpdateNotifyMajor = nullptr;
    QRadioButton* m_radioAutoUpdateNotifyMinor = nullptr;
    QRadioButton* m_radioAutoUpdateNotifyAll = nullptr;
    QCheckBox* m_checkAutoUpdateBetaNotify = nullptr;
    QLabel* m_labelAutoUpdateSendToAddress = nullptr;
    QLineEdit* m_editAutoUpdateSendToAddress = nullptr;
    QLabel* m_labelAutoUpdateReturnAddress = nullptr;
    QLineEdit* m_editAutoUpdateReturnAddress = nullptr;
    // Purge Scheduling
    QRadioButton* m_radioPurgeAuto = nullptr;
    QRadioButton* m_radioPurgeSchedule = nullptr;
    QComboBox* m_comboPurgeDayOfWeek = nullptr;
    QDateTimeEdit* m_dateTimeEditPurge = nullptr;
    QRadioButton* m_radioPurgeNever = nullptr;
    // Indexing Server
    QLabel* m_labelIndexingStatusIcon = nullptr;
    QLabel* m_labelIndexingStatus = nullptr;
    QLabel* m_labelIndexingMemoryUsage = nullptr;
    QLabel* m_labelIndexingStorageSize = nullptr;
    QLabel* m_labelIndexingVersion = nullptr;
    QPushButton* m_buttonIndexingViewLog = nullptr;
    QPushButton* m_buttonIndexingRefresh = nullptr;
    QPushButton* m_buttonIndexingStop = nullptr;
    QPushButton* m_buttonIndexingStart = nullptr;
    // Pelcor ALM Integration
    QCheckBox* m_checkEnableVUDurIntegration = nullptr;
    QGroupBox* m_groupVUDurFieldLabels = nullptr;
    CMOXTreeWidget* m_treewidgetVUDurFieldLabels = nullptr;
    QPushButton* m_buttonEditFieldLabel = nullptr;
    QPushButton* m_buttonSyncWZQPro = nullptr;
    QPushButton* m_buttonRestoreFieldLabels = nullptr;
    // Issue Tracking Integration
    CMOXTreeWidget* m_treewidgetIntegrationPlugins = nullptr;
    QPushButton* m_buttonActivateDeactivatePlugin = nullptr;
    CVRTextEdit* m_editIntegrationDetails = nullptr;
    // Comments: in row order (check in, add, rename, move, share, remove,
    // restore, promote/rebase, duplicate changes, label, state changes,
    // branch actions, code review notes, code review comments).
    static constexpr int kCommentFields = 14;
    QLineEdit* m_editMinComment[kCommentFields] = {};
    QLineEdit* m_editMinCommentStateChange = nullptr;  // m_editMinComment[10]

public slots:
    void accept() override;
    void slotServerOptionTabChanged(int index);
    void slotUpdateGuiffyEnables();
    void slotEncryptionToggled();
    void slotRSAToggled();
    void slotDownloadKey();
    void slotRegenerateRSAKeys();
    void slotValidatorFixupMinStateComment();
    void slotValidatorFixupWidth();
    void slotValidatorFixupHeight();
    void slotForceToCacheOnDemandToggled();
    void slotEnableDisableEmailGroup();
    void slotSMTPProtocolSelChange();
    void slotTestSMTPConnection();
    void slotExtensionsForFileTypeSelChange();
    void slotEditExtensionsForFileType();
    void slotEditExtensionsForFileType(QTreeWidgetItem* item, int column);
    void slotESigCertAndTestimonyTextChanged();
    void slotCheckForUpdates();
    void slotOpenUpdateURL();
    void slotUpdateAutoCheckOptions();
    void slotUpdateProductNotifyOptions();
    void slotUpdateAutoUpdateEmailOptions();
    void slotUpdateRDBMSEnables();
    void slotChangeServerDatabase();
    void slotConvertServerDatabase();
    void slotUpgradeRDBMSConnection();
    void slotAddRDBMSConnection();
    void slotEditRDBMSConnection();
    void slotDeleteRDBMSConnection();
    void slotIndexingRefresh();
    void slotIndexingViewLog();
    void slotIndexingStopServer();
    void slotIndexingStartServer();
    void slotUpdateEnableVUDurFieldLabelEdit();
    void slotEditVUDurFieldLabel();
    void slotRestoreFieldLabels();
    // Takes the labels of a tracker project, through a connection made from
    // the first stored one in the connection dialog's sync mode.
    void slotSyncFieldLabelsWithVUDur();
    void slotIssueTrackingSelectionChanged();
    void slotActivateDeactivateIssueTrackingPlugin();

protected:
    CZQString GetF1HelpTabName() override;

private:
    void BuildForm();
    void InitializeCtrls();
    // A stored value and what its control showed right after filling.
    struct Kept {
        QVariant shown;
        int64_t stored = 0;
        bool loaded = false;
    };
    static QVariant Shown(const QWidget* control);
    void Keep(Kept& kept, const QWidget* control, int64_t stored);
    bool Unchanged(const Kept& kept, const QWidget* control) const {
        return kept.loaded && kept.shown == Shown(control);
    }
    static int16_t* CommentField(CMOXOptions& options, int row);
    // Caching and Logging pages.
    void BuildCachingLoggingPages();
    void InitializeCachingLogging();
    void SetCachingLoggingToDlg(const CMOXOptions& options);
    void GetCachingLoggingFromDlg(CMOXOptions& options) const;
    // The pages' checks at OK: false, told, keeps the dialog open.
    bool AcceptCachingLogging();
    // The log captions and the service warning for the server's system.
    void SetupCtrlsBasedOnOSType();
    // Email Servers and Email Notifications pages.
    void BuildEmailPages();
    void InitializeEmailPages();
    void SetEmailPagesToDlg(const CMOXOptions& options);
    void GetEmailPagesFromDlg(CMOXOptions& options) const;
    std::vector<QWidget*> SMTPControls() const;
    // Changelists, File Names/Extensions and Compliance pages.
    void BuildMainlineListPages();
    void InitializeMainlineListPages();
    void SetMainlineListPagesToDlg(const CMOXOptions& options);
    void GetMainlineListPagesFromDlg(CMOXOptions& options) const;
    bool AcceptMainlineListPages();

    // Update Check and Auto Update Check pages.
    void BuildUpdatePages();
    void InitializeUpdatePages();
    void SetUpdatePagesToDlg(const CMOXOptions& options);
    void GetUpdatePagesFromDlg(CMOXOptions& options) const;
    // 1, 2 or 3: the notice choice the radio buttons show.
    int NotifyChoice() const;
    // Server Database and RDBMS Connections pages.
    void BuildDatabasePages();
    void InitializeDatabasePages();
    // Re-reads the connections and their mainlines, refills both pages.
    void RebuildRDBMSConnectionList();
    // OK's sending of a pending server database change: false, told, keeps
    // the dialog open.
    bool AcceptPendingServerDatabase();
    // Purge Scheduling and Indexing Server pages.
    void BuildPurgeIndexingPages();
    void InitializePurgeIndexingPages();
    void SetPurgePageToDlg(const CMOXOptions& options);
    void GetPurgePageFromDlg(CMOXOptions& options) const;
    // 0 automatic, 1 scheduled, 2 never: the purge button checked.
    int PurgeChoice() const;
    void ControlIndexingServer(bool start);
    // Pelcor ALM Integration and Issue Tracking Integration pages.
    void BuildTrackerPages();
    void InitializeTrackerPages();
    void SetTrackerPagesToDlg(const CMOXOptions& options);
    void GetTrackerPagesFromDlg(CMOXOptions& options) const;
    // Refills the label rows from the dialog's label list.
    void SetVUDurFieldLabelList();
    // Refills the plug-in rows, fetching the server's list while none is held.
    void SetIssueTrackingPluginList();

    int m_nServerOSType = 0;
    CVRLineEditNumericRangeValidator* m_commentValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_stateCommentValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_thumbnailValidator = nullptr;
    CVRLineEditValidator* m_encodingValidator = nullptr;
    CVRLineEditValidator* m_guiffyTabValidator = nullptr;
    CVRLineEditValidator* m_guiffyColumnValidator = nullptr;
    CMOXOptions m_Options;
    CZQReqBuffer m_bufOriginalOptions;
    bool m_bOrigRetainHistoricChangelists = false;
    CVRTabViewByListView* m_pTabView = nullptr;
    CZQString m_strServerPublicKey;
    CMOXFieldDisplayNameList m_fieldLabels;
    std::unique_ptr<CMOXExternalIssuePluginList> m_pPluginList;
    CZQString m_activePluginUUID;
    CUrlMouseFilter* m_urlFilter = nullptr;
    CZQStringList m_listDSNs;
    CZQDbRDBMSConnectionList m_listRDBMSConnections;
    std::unique_ptr<CZQDbRDBMSConnection> m_pNewServerDBConnection;
    // Kept as stored while their controls show what they showed after
    // loading: the thumbnail sizes (no fix-up of a stored size), the
    // signature retry count and the mail's secure type that no item stands
    // for (read back they would become unlimited retries, or type 0).
    Kept m_keptWidth, m_keptHeight, m_keptRetries, m_keptSslType;
};

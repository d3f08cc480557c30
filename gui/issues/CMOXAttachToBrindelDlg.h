// CMOXAttachToBrindelDlg: the modal dialog that links version-control
// objects to issue-tracker items and external issues. Its subject is one
// of four: files on a branch, one changelist, changelist events, or
// labelled file versions (one constructor each).
//
// It writes nothing to the server. It fills the caller's three lists (attach
// actions, fix actions, external attachments), which also carry the
// attachments that exist already; the caller sends them with its own
// operation after exec returns 1. Before it opens it asks the server for the
// integration settings of every repository of the subject and refuses a
// selection whose repositories disagree; files of repositories that disable
// every item type are taken out of the caller's file list (after the user
// agrees) and appended back to it when the dialog is destroyed.
//
// The dialog owns the pending items and external issues, the fix event
// cache and the external connection list; tree rows point into the pending
// lists (user role) and never outlive a rebuild. GUI thread only; every
// server call is synchronous.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"
#include "records/CMOXZQProEvent.h"

class CMOXAttachAction;
class CMOXAttachActionList;
class CMOXBrindelItemDetailsPane;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXChangelistEventList;
class CMOXEnhancedLabelFileList;
class CMOXExternalIssueAttachmentList;
class CMOXExternalIssueConnectionList;
class CMOXFileList;
class CMOXFileListObj;
class CMOXFixDefectAction;
class CMOXFixDefectActionList;
class CMOXFixDefectAllowed;
class CMOXTreeWidget;
class CMOXZQDatabaseConfiguration;
class CZQGrowString;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidgetItem;

class CMOXAttachToBrindelDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kTypeDefect = 0x64666374u;       // dfct
    static constexpr uint32_t kTypeTestCase = 0x74737463u;     // tstc
    static constexpr uint32_t kTypeRequirement = 0x72716d74u;  // rqmt
    static constexpr uint32_t kTypeExternal = 0x73636569u;     // scei, the external containers
    // The size, the splitter and the pending attachments' columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The fix event dialog: edits the template action's event in place with
    // the connection's event information and the last defect's allowed data;
    // true when the user accepted. Without one no fix event is entered.
    using FixEventEditor = std::function<bool(CMOXClientDoc* doc, QWidget* parent,
                                              CMOXZQProEventWithDisplayInfoPlus& info,
                                              CMOXFixDefectAction& action, const CMOXFixDefectAllowed& allowed)>;
    static void SetFixEventEditor(FixEventEditor editor);
    // Registers the dialog as the operation dialogs' attach opener: the
    // request's subject picks the constructor, its cancel text shows the
    // cancel-operation button.
    static void RegisterAsAttachOpener();

    // Files on branch (files may be null; the caller's, which the dialog may
    // take files out of until it is destroyed).
    CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch, CMOXFileList* files,
                           CMOXAttachActionList& attachActions, CMOXFixDefectActionList& fixActions,
                           CMOXExternalIssueAttachmentList& externalAttachments);
    CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& changelistText,
                           const CMOXChangelist* changelist, CMOXAttachActionList& attachActions,
                           CMOXFixDefectActionList& fixActions,
                           CMOXExternalIssueAttachmentList& externalAttachments);
    CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXChangelistEventList* events,
                           CMOXAttachActionList& attachActions, CMOXFixDefectActionList& fixActions,
                           CMOXExternalIssueAttachmentList& externalAttachments);
    // Labelled files: no item type is ever demanded.
    CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXEnhancedLabelFileList* labelledFiles,
                           CMOXAttachActionList& attachActions, CMOXFixDefectActionList& fixActions,
                           CMOXExternalIssueAttachmentList& externalAttachments);
    ~CMOXAttachToBrindelDlg() override;

    void ShowCancelOperationButton(const QString& text);
    void SetFixButtonVisible(bool visible);
    bool IsOperationCancelled() const { return m_operationCancelled; }
    bool CannotAttach() const { return m_cannotAttach; }

    // Shows the file list again and repeats the settings check; true when
    // the check failed.
    bool RefreshFileListDisplay();
    // The repository settings check; true when attaching may go on.
    bool ValidateRepositoryVUDurSettings();
    bool AttachToBrindelDisabled() const;
    void UpdateWindowTitle();
    void GetAttachActionCommentFromRecord(const CMOXExpandedZQRecordWithConfig& record, CZQString& comment) const;

    void SetAllowAttachToDefect(bool allow) { SetAllowed(kTypeDefect, allow); }
    void SetAllowAttachToTestCase(bool allow) { SetAllowed(kTypeTestCase, allow); }
    void SetAllowAttachToRequirement(bool allow) { SetAllowed(kTypeRequirement, allow); }
    void SetRequireAttachToDefect(bool require) { SetRequired(kTypeDefect, require); }
    void SetRequireAttachToTestCase(bool require) { SetRequired(kTypeTestCase, require); }
    void SetRequireAttachToRequirement(bool require) { SetRequired(kTypeRequirement, require); }
    // Off: no item kind the settings require must be attached.
    void SetRequiredCheckOff(bool off) { m_requiredCheckOff = off; }
    bool IsAttachToDefectAllowed() const;
    bool IsAttachToTestCaseAllowed() const;
    bool IsAttachToRequirementAllowed() const;
    bool IsAttachToDefectRequired() const;
    bool IsAttachToTestCaseRequired() const;
    bool IsAttachToRequirementRequired() const;

    // What the settings check decided for the browser.
    const CZQString& GetDefaultConnection() const { return m_defaultConnection; }
    bool ConnectionMayChange() const { return m_connectionMayChange; }
    // Files taken out of the subject's list because their repository
    // disables attaching (the rows stay the caller's).
    const std::vector<CMOXFileListObj*>& FilesTakenOut() const { return m_filesTakenOut; }

    // Tree helpers.
    uint32_t GetItemTypeFromItem(const QTreeWidgetItem* item) const;
    CMOXExpandedZQRecordWithConfig* GetExpandedZQRecordFromItem(const QTreeWidgetItem* item) const;
    static bool IsItemContainer(const QTreeWidgetItem* item);
    static bool IsItem(const QTreeWidgetItem* item);
    void PopulatePendingAttachments();
    void SelectPendingZQAttachments(const std::vector<const CMOXExpandedZQRecordWithConfig*>& records);
    void SelectPendingExtIssues(const CMOXExternalIssueItemList& issues);

    // Fix events.
    uint8_t IsEnteringEventAllowedByBrindel(const CMOXExpandedZQRecordWithConfig* record,
                                            CMOXFixDefectAllowed& allowed);
    CMOXZQProEventWithDisplayInfoPlus* GetZQEventInfoForConfiguration(const CMOXZQDatabaseConfiguration& connection);
    QString GetEventDisplayNameForZQDbConfig(const CMOXZQDatabaseConfiguration& connection);

    // The form.
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QSplitter* m_splitter = nullptr;
    QGroupBox* m_groupPendingAttachments = nullptr;
    CMOXTreeWidget* m_treewidgetPendingAttachments = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonEnterEvent = nullptr;
    CMOXBrindelItemDetailsPane* m_groupDetails = nullptr;
    QPushButton* m_buttonCancelOperation = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotCancelOperation();
    void slotAddPendingAttachments();
    void slotRemovePendingAttachments();
    void slotViewPendingAttachment();
    void slotEditPendingAttachment();
    void slotEnterEventData();
    void slotItemSelectionChanged();

private:
    enum class Subject { kFiles, kChangelist, kEvents, kLabelledFiles };
    static FixEventEditor& FixEventEditorHook();

    CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, Subject subject, CMOXAttachActionList& attachActions,
                           CMOXFixDefectActionList& fixActions,
                           CMOXExternalIssueAttachmentList& externalAttachments);
    void BuildForm();
    void Initialize();
    void FillSubjectFields();
    // The Files field: the subject's files without those taken out.
    void ShowSubjectFiles();
    void LoadExistingAttachments();
    void ComputeMixedFlag();
    void ConnectSignals();
    void SetAllowed(uint32_t type, bool allow);
    void SetRequired(uint32_t type, bool require);
    QString TermPlural(uint32_t type) const;
    QString TermSingular(uint32_t type) const;
    CZQString Replaced(const char* text) const;
    void TrackerCredentials(CZQString& user, CZQString& password) const;
    void ShowMessage(const CZQString& text);
    bool IsLibraryLoaded() const;
    // The add and check-in events of the events subject or the changelist.
    std::vector<const CMOXChangelistEvent*> FileEvents() const;

    // The settings check.
    bool CollectRepositories(CZQString& branch, CZQStringList& repositories, CZQStringList& keys) const;
    bool KeyOfFile(const CMOXFileListObj& file, CZQString& key, CZQString* branch, CZQString* repository) const;
    bool ApplySettings(const class CMOXZQProRepositoryIntegrationList& settings, const CZQStringList& repositories);
    bool TakeOutDisabledFiles(const class CMOXZQProRepositoryIntegrationList& settings, const CZQStringList& keys);
    void ShowConflict();

    // OK.
    bool RequiredTypesMissing();
    void AddAttachActions();
    void AddExternalAttachments();
    void AddExternalAttachmentIfNew(const CMOXExternalIssueItem& issue);
    void NewAttachAction(const CMOXExpandedZQRecordWithConfig& record, const CZQString& user,
                         const CZQString& password, const CZQString& comment, CMOXAttachAction* action);

    // The tree.
    QTreeWidgetItem* FindParentTreeWidgetItem(const CMOXExpandedZQRecordWithConfig* record);
    QTreeWidgetItem* ExternalContainer(const CZQString& name);
    void AddItemRow(QTreeWidgetItem* parent, CMOXExpandedZQRecordWithConfig* record);
    void AddIssueRow(QTreeWidgetItem* parent, CMOXExternalIssueItem* issue);
    bool AddChangelistToTreeView(QTreeWidgetItem* parent);
    bool AddChangelistEventToTreeView(QTreeWidgetItem* parent, const CMOXChangelistEvent* event);
    void AddExistingAttachmentRows(QTreeWidgetItem* row, const CMOXExpandedZQRecordWithConfig* record);
    void RemoveRow(QTreeWidgetItem* row);
    void RemoveBrindelItem(CMOXExpandedZQRecordWithConfig* record);
    void RemoveExternalIssue(CMOXExternalIssueItem* issue);
    CMOXExternalIssueItem* IssueOf(const QTreeWidgetItem* item) const;
    void ShowViewError();

    // Fix.
    bool GatherFixSelection(std::vector<CMOXExpandedZQRecordWithConfig*>& items, CMOXFixDefectAction*& shared,
                            bool& sharesOne, CMOXFixDefectAllowed& allowed,
                            std::vector<CMOXExternalIssueItem*>& issues);
    void JoinExternalFix(CMOXExternalIssueItem* issue, std::vector<CMOXExternalIssueItem*>& issues);
    void EnterBrindelFix(const std::vector<CMOXExpandedZQRecordWithConfig*>& items, CMOXFixDefectAction* shared,
                         bool sharesOne, const CMOXFixDefectAllowed& allowed);
    // The external fix dialog once per connection of the gathered issues.
    void EnterExternalFixes(std::vector<CMOXExternalIssueItem*>& issues);

    Subject m_subject;
    CZQString m_branch;
    CZQString m_changelistText;
    bool m_connectionMayChange = true;
    CZQString m_defaultConnection;
    CZQString m_defaultConnectionRepository;
    CMOXFileList* m_fileList = nullptr;
    // Rows taken out of m_fileList; they go back to it when the dialog goes.
    std::vector<CMOXFileListObj*> m_filesTakenOut;
    const CMOXChangelist* m_changelist = nullptr;
    const CMOXChangelistEventList* m_events = nullptr;
    const CMOXEnhancedLabelFileList* m_labelledFiles = nullptr;
    CMOXAttachActionList* m_attachActions;
    CMOXFixDefectActionList* m_fixActions;
    CMOXExternalIssueAttachmentList* m_externalAttachments;
    CMOXExpandedZQRecordWithConfigList m_pendingItems;
    std::vector<CMOXExpandedZQRecordWithConfig*> m_newItems;  // not owned
    std::map<QString, std::unique_ptr<CMOXZQProEventWithDisplayInfoPlus>> m_eventCache;
    bool m_existingMixed = false;
    bool m_requiredCheckOff = false;
    CAdvDynamicArray m_requiredTypes;
    CAdvDynamicArray m_disallowedTypes;
    CMOXExternalIssueItemList m_pendingExternalIssues;
    std::unique_ptr<CMOXExternalIssueConnectionList> m_externalConnections;
    bool m_cannotAttach = false;
    bool m_operationCancelled = false;
    bool m_externalConnectionsFailed = false;
    bool m_restoreBrowserState = false;
    CMOXZQDbConfigSecurityMappingList m_securityCache;
};

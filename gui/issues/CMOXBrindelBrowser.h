// CMOXBrindelBrowser: the modal picker of issue-tracker items. It lists the
// tracker connections the server knows and, when the server runs an
// external issue-tracker plug-in, that plug-in's connections. A tracker
// connection shows one tab per item type (defects, test cases,
// requirements: always in that order), each with the tracker's filters,
// its columns sorted by the kind of value they hold and a details pane; an
// external connection shows one list of external issues with its filter.
//
// Attach mode hands the chosen items back in the caller's two lists (item
// records with their connection, and external issues), after checking the
// user's edit right through the security cache and unlocking locked items
// through the tracker's library. Select mode leaves exactly one item of the
// caller's type in the three result members. Browse mode only shows.
//
// The browser owns its connection lists, the per-type data and the fetched
// external issues; tree items and combo entries point into them (user
// role). The security cache it fills while loading is the attach dialog's
// to take over after exec. GUI thread only; server calls are synchronous.
#pragma once

#include <QMessageBox>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"
#include "records/CMOXZQDefectColumns.h"

class CMOXBrindelItemDetailsPane;
class CMOXComboBox;
class CMOXExternalIssueConnectionList;
class CMOXExternalIssueItem;
class CMOXExternalIssueItemList;
class CMOXTreeWidget;
class CMOXZQDatabaseConfigurationList;
class CMOXZQDefectFilterList;
class QGroupBox;
class QItemSelection;
class QLabel;
class QPixmap;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTreeWidgetItem;

class CMOXBrindelBrowser : public CMOXDialog, public CMOXBrindelBrowserState {
    Q_OBJECT

public:
    enum BrindelBrowserMode : int32_t { eModeAttach = 0, eModeSelect = 1, eModeBrowse = 2 };
    // The size and the splitter, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    static constexpr uint32_t kItemTypeDefect = 0x64666374u;       // dfct
    static constexpr uint32_t kItemTypeTestCase = 0x74737463u;     // tstc
    static constexpr uint32_t kItemTypeRequirement = 0x72716d74u;  // rqmt
    static constexpr uint32_t kNoItemType = 0xFFFFFFFFu;
    static constexpr uint32_t kNoRecordID = 0xFFFFFFFFu;

    // The kinds of a filter entry (role 257 of the filter combos).
    enum FilterKind : int {
        kFilterAssignedToMe = 0,
        kFilterNotFiltered = 1,
        kFilterSelectMode = 2,
        kFilterAdded = 3,
        kFilterTracker = 4,
        kFilterGoTo = 5,
    };

    CMOXBrindelBrowser(CMOXClientDoc* doc, QWidget* parent, BrindelBrowserMode mode);
    CMOXBrindelBrowser(CMOXClientDoc* doc, QWidget* parent, CMOXExpandedZQRecordWithConfigList& records,
                       CMOXExternalIssueItemList& issues, BrindelBrowserMode mode);
    ~CMOXBrindelBrowser() override;

    // The tracker connection behind the current combo entry; null for none
    // or an external connection.
    CMOXZQDatabaseConfiguration* GetCurrentConnection() const;
    void SetAllowOverrideDefaultConnection(bool allow);
    // A copy of the list replaces the held one; null changes nothing.
    void SetExternalIssueConnectionList(const CMOXExternalIssueConnectionList* connections);
    // The map (tracker database name to record ids the caller knows) is not
    // copied and must outlive the dialog.
    void SetSelectModeData(uint32_t itemType, const std::multimap<QString, unsigned>* records,
                           const CZQString& entryText);
    CZQString GetF1HelpAlias() override;

    // Remembered state, defects, test cases, requirements in that order.
    void SetDefaultFilters(const CZQString& defect, const CZQString& testCase, const CZQString& requirement) override;
    // The defect text only while the added-items entry is not showing.
    void GetCurrentFilters(CZQString& defect, CZQString& testCase, CZQString& requirement) const override;
    void SetDefaultColumns(const CMOXZQDefectColumnUserSettings& defect, const CMOXZQDefectColumnUserSettings& testCase,
                           const CMOXZQDefectColumnUserSettings& requirement) override;
    // Types without remembered columns leave their out value unchanged.
    void GetDefaultColumnsWithCurrentSort(CMOXZQDefectColumnUserSettings& defect,
                                          CMOXZQDefectColumnUserSettings& testCase,
                                          CMOXZQDefectColumnUserSettings& requirement) const override;

    // Go to items by number: the type's go-to numbers (each once, ascending).
    void GetGoToFilterIDsForItemType(uint32_t itemType, CAdvDynamicArray& numbers) const;
    // The type becomes the go-to type with these numbers (null: none).
    void SetGoToFilterList(uint32_t itemType, const CAdvDynamicArray* numbers);
    void EnableGoToFilterControls(bool enable);
    void HideGoToFilterControls(bool hide);

    // The rights the loads cached, per connection and item type.
    CMOXZQDbConfigSecurityMappingList& GetSecurityCache() { return m_securityCache; }

    void ViewBrindelItem(const uint32_t& itemType);
    void AddBrindelItem(const uint32_t& itemType);
    void EditBrindelItem(const uint32_t& itemType);
    void GotoBrindelItem(uint32_t itemType);

    // Caller's settings, read by exec.
    CZQString m_strDefaultConnection;
    CAdvDynamicArray m_ExcludedItemTypes;
    bool m_bExternalConnectionsFailed = false;

    // Select-mode results.
    CZQString m_strSelectedItem;
    CZQString m_strSelectedItemSummary;
    uint32_t m_nSelectedItemRecordID = kNoRecordID;

    // The form.
    QLabel* m_labelConnection = nullptr;
    CMOXComboBox* m_comboConnection = nullptr;
    QPushButton* m_buttonConfigureConnection = nullptr;
    QStackedWidget* m_stackAttachProviders = nullptr;
    QWidget* m_pageBrindel = nullptr;
    QWidget* m_pageExternalIssueTracker = nullptr;
    QSplitter* m_splitter = nullptr;
    QTabWidget* m_tabBrindelItems = nullptr;
    QPushButton* m_buttonAddDefect = nullptr;
    QPushButton* m_buttonEditDefect = nullptr;
    QLabel* m_labelFilterByDefect = nullptr;
    QLabel* m_labelFilterByTestCase = nullptr;
    QLabel* m_labelFilterByRequirement = nullptr;
    CMOXComboBox* m_comboFilterByDefect = nullptr;
    CMOXComboBox* m_comboFilterByTestCase = nullptr;
    CMOXComboBox* m_comboFilterByRequirement = nullptr;
    QPushButton* m_buttonViewDefect = nullptr;
    QPushButton* m_buttonViewTestCase = nullptr;
    QPushButton* m_buttonViewRequirement = nullptr;
    QPushButton* m_buttonGotoDefect = nullptr;
    QPushButton* m_buttonGotoTestCase = nullptr;
    QPushButton* m_buttonGotoRequirement = nullptr;
    CMOXTreeWidget* m_treewidgetDefects = nullptr;
    CMOXTreeWidget* m_treewidgetTestCases = nullptr;
    CMOXTreeWidget* m_treewidgetRequirements = nullptr;
    CMOXBrindelItemDetailsPane* m_groupItemDetailsPane = nullptr;
    QGroupBox* m_externalIssueGroupbox = nullptr;
    QPushButton* m_buttonViewDetails = nullptr;
    QLabel* m_labelExternalIssueFilters = nullptr;
    CMOXComboBox* m_comboExternalIssueFilters = nullptr;
    CMOXTreeWidget* m_treewidgetExternalIssues = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;

    void slotConnectionChanged();
    void slotConfigureConnection();
    void slotBrindelItemTypeChanged();
    void slotCurrentFilterChanged();
    void slotResizeTopBarControls();
    void slotExternalIssueFilter();
    void slotViewDefect() { ViewBrindelItem(kItemTypeDefect); }
    void slotViewTestCase() { ViewBrindelItem(kItemTypeTestCase); }
    void slotViewRequirement() { ViewBrindelItem(kItemTypeRequirement); }
    void slotAddDefect() { AddBrindelItem(kItemTypeDefect); }
    void slotEditDefect() { EditBrindelItem(kItemTypeDefect); }
    void slotGotoDefect() { GotoBrindelItem(kItemTypeDefect); }
    void slotGotoTestCase() { GotoBrindelItem(kItemTypeTestCase); }
    void slotGotoRequirement() { GotoBrindelItem(kItemTypeRequirement); }
    void slotDefectSelectionChanged() { ItemSelectionChanged(0); }
    void slotTestCaseSelectionChanged() { ItemSelectionChanged(1); }
    void slotRequirementSelectionChanged() { ItemSelectionChanged(2); }
    void slotExtIssueSelectionChanged();
    void slotViewDetails();

protected:
    bool HandleF5Refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One item type's controls and data.
    struct ItemTypeData {
        uint32_t type = kNoItemType;
        QWidget* page = nullptr;
        CMOXComboBox* filter = nullptr;
        CMOXTreeWidget* tree = nullptr;
        QPushButton* view = nullptr;
        QPushButton* goTo = nullptr;
        QPixmap* icon = nullptr;
        const char* pluralCode = "";       // upper-case plural term code
        const char* lowerPluralCode = "";  // lower-case plural term code
        const char* lowerSingularCode = "";
        CMOXExpandedZQCoreItemRecordList records;
        std::unique_ptr<CMOXZQDefectFilterList> filters;
        std::unique_ptr<CMOXZQDefectColumnUserSettings> serverColumns;
        std::unique_ptr<CMOXZQDefectRenamableFields> names;
        CZQString rememberedFilter;
        CMOXZQDefectColumnUserSettings rememberedColumns;
        std::vector<uint32_t> goToNumbers;
    };

    void Construct(BrindelBrowserMode mode);
    void BuildForm();
    QWidget* BuildItemPage(int index, const char* filterName, const char* treeName);
    void StartUp();
    void ConnectSignals();
    void FillConnectionCombo();

    // 0, 1, 2 for the three item types; -1 otherwise.
    static int IndexOfType(uint32_t itemType);
    ItemTypeData* DataOf(uint32_t itemType);
    int CurrentTab() const;
    bool IsTypeAvailable(uint32_t itemType) const;
    bool IsPageEnabled(const ItemTypeData& data) const;
    bool IsLibraryLoaded() const;
    CZQString Replaced(const char* text) const;
    void TrackerCredentials(CZQString& user, CZQString& password) const;
    void ExternalCredentials(CZQString& user, CZQString& password) const;
    void ShowMessage(const CZQString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
    void ShowFailure();

    // Item lists.
    bool RefreshMemberDataForItemType(uint32_t itemType);
    void PopulateControlsForItemType(uint32_t itemType);
    void PopulateRecordsForItemType(uint32_t itemType);
    void RefreshBrindelItemList(uint32_t itemType);
    void FreeCachedZQItemData();
    void SetFilterCombo(ItemTypeData& data, int index);
    void ShowFetchError(uint8_t status, const CZQString& errorText, uint32_t itemType, bool filterFetch);
    // The record ids of the selected items of all three trees.
    std::vector<uint32_t> SaveSelectedItems() const;
    void RestoreSelectedItems(const std::vector<uint32_t>& recordIDs);
    // The selected external issues as connection name and issue id, and
    // those of a fresh list selected again.
    std::vector<std::pair<CZQString, CZQString>> SaveSelectedExtIssues() const;
    void RestoreSelectedExtIssues(const std::vector<std::pair<CZQString, CZQString>>& saved);
    void SetSortValue(QTreeWidgetItem* item, int column, const QVariant& oldValue, const CZQString& text) const;
    void BuildColumns(ItemTypeData& data);
    static CMOXExpandedZQCoreItemRecord* RecordOf(const QTreeWidgetItem* item);

    // External issues.
    void LoadExternalFilters();
    void RefreshExternalIssueList();
    static CMOXExternalIssueItem* IssueOf(const QTreeWidgetItem* item);

    // Selection and results.
    void ItemSelectionChanged(int index);
    bool AcceptBrindelItems(CMOXZQDatabaseConfiguration& connection);
    bool RefusedForEditRights(const CMOXZQDatabaseConfiguration& connection);
    bool RefusedForLockedItems(const CMOXZQDatabaseConfiguration& connection);
    void ResetGoToLists(bool enableButtons);

    BrindelBrowserMode m_mode = eModeBrowse;
    CMOXExpandedZQRecordWithConfigList* m_resultRecords = nullptr;
    CMOXExternalIssueItemList* m_resultIssues = nullptr;
    std::unique_ptr<CMOXZQDatabaseConfigurationList> m_connections;
    std::unique_ptr<CMOXExternalIssueConnectionList> m_externalConnections;
    std::vector<std::unique_ptr<CMOXExternalIssueItemList>> m_externalIssues;
    CAdvDynamicArray m_offeredItemTypes;
    ItemTypeData m_types[3];
    CMOXExpandedZQCoreItemRecordList m_addedItems;
    CMOXZQDbConfigSecurityMappingList m_securityCache;
    bool m_defectFilterReportable = true;
    uint32_t m_selectModeType = kNoItemType;
    const std::multimap<QString, unsigned>* m_selectModeRecords = nullptr;
    CZQString m_selectModeEntryText;
    uint32_t m_goToType = kNoItemType;
    // Above 0 while the filter combos change without reloading (the filter
    // slot counts as disconnected).
    int m_filterChangeMuted = 0;
};

// CMOXLabelsDlg: the labels of one mainline. In manage mode every command is
// offered and several labels may be selected; in select mode the user picks
// exactly one label (Select) and the caller reads its name and record id
// back; find-results mode shows the labels a label search found. The dialog
// owns the label list it shows and the rule list behind find-results mode.
// Every command that may change labels reloads the list from the server and
// sets the labels-changed flag, the caller's sign to refresh its own views.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXActions;
class CMOXComms;
class CMOXEnhancedLabel;
class CMOXEnhancedLabelList;
class CMOXPopupMenu;
class CMOXRuleList;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPoint;
class QPushButton;
class QTreeWidgetItem;

class CMOXLabelsDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
    // The security commands the enabling rules ask for.
    static constexpr uint32_t kManageLabelsCommand = 81;
    static constexpr uint32_t kDeleteLabelsCommand = 82;
    static constexpr uint32_t kLabelFilesCommand = 9;
    enum Column { kColumnName, kColumnDescription, kColumnBranch, kColumnOwner, kColumnCreated, kColumnHidden };
    // The size, the list's columns, Show hidden and Only mine, as the saved layout holds them; reading a
    // layout refills the list.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // The list's commands (null until the dialog is set up).
    CMOXActions* GetActions() const { return m_actions.get(); }

    CMOXLabelsDlg(CMOXClientDoc* doc, QWidget* parent, bool selectMode, const CZQString& mainline,
                  const CZQString& branch, bool findResultsMode, bool noAdd);
    ~CMOXLabelsDlg() override;

    // Takes ownership of labels (null allowed) and fills the list.
    void SetLabelList(CMOXEnhancedLabelList* labels);
    void SetRuleList(CMOXRuleList* rules);
    void ShowLegacyLabelWarning(bool show);
    // Deep copies of the dialog's labels replace the contents of list.
    bool copyLabelListContentsInto(CMOXEnhancedLabelList* list);
    bool copySelectedLabelInto(CMOXEnhancedLabel& label);
    int GetNumberSelected() const;
    const CZQString& GetSelectedLabelName() const { return m_selectedName; }
    uint32_t GetSelectedLabelID() const { return m_selectedID; }
    // The labels the dialog shows (null before any list).
    const CMOXEnhancedLabelList* GetLabelList() const { return m_labels; }
    bool GetLabelsChanged() const { return m_labelsChanged; }
    CZQString GetF1HelpAlias() override;

    // Makes select mode the label picker of the file-operation dialogs.
    static void RegisterAsLabelSelector();

    QLabel* m_labelFilterBy = nullptr;
    QComboBox* m_comboFilter = nullptr;
    QCheckBox* m_checkShowHidden = nullptr;
    QCheckBox* m_checkShowOnlyMine = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_treewidgetLabels = nullptr;
    QLabel* m_labelOldLabelMsg = nullptr;
    // Under the list: why the labels could not be read (hidden otherwise).
    QLabel* m_labelFailure = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonDuplicate = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonAttach = nullptr;
    QPushButton* m_buttonAddToCodeReview = nullptr;
    QPushButton* m_buttonToggleHidden = nullptr;
    QPushButton* m_buttonClose = nullptr;
    QFrame* m_frameSelectCancel = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    CMOXPopupMenu* m_contextMenu = nullptr;

public slots:
    void accept() override;
    void slotUpdateButtonEnables();
    void slotAddLabel();
    void slotViewLabel();
    void slotEditLabel();
    void slotDeleteLabel();
    void slotDuplicateLabel();
    void slotDiffLabels();
    void slotAttachLabel();
    void slotAddToCodeReview();
    void slotToggleHiddenLabel();
    void slotRefresh(uint32_t idToSelect = kNoLabel);
    void slotRefreshLabelList(uint32_t idToSelect = kNoLabel);
    void slotShowHiddenToggled();
    void slotOnlyShowMineToggled();
    void slotFilterChanged();
    void slotContextMenuView(const QPoint& pos);
    void slotSearchTextEntered(const QString& text);

private:
    void BuildForm();
    void InitializeCtrls();
    // "Search For File": the label search, its results shown on accept.
    void SearchForFile();
    void ClearRows();
    void DeleteLabelList();
    void AddRow(CMOXEnhancedLabel* label, uint32_t idToSelect);
    bool UserCanDo(uint32_t command) const;
    // Labels the copy with every file version of the source.
    void CopyLabelFiles(CMOXComms& comms, uint32_t sourceID, const CZQString& sourceName, uint32_t copyID);
    // The prefix and the connection's last error text unless status is 0.
    void ShowError(CMOXComms& comms, uint8_t status, const CZQString& prefix);
    // The label of a row (null without one).
    static CMOXEnhancedLabel* LabelOf(const QTreeWidgetItem* row);
    // The button and its context-menu entry, shown or hidden, enabled or not.
    void HideCommand(QPushButton* button, QAction* entry);
    void EnableCommand(QPushButton* button, QAction* entry, bool enabled);

    bool m_selectMode;
    bool m_showHidden = false;
    bool m_onlyMine = false;
    bool m_findResultsMode;
    bool m_noAdd;
    bool m_labelsChanged = false;
    CMOXEnhancedLabelList* m_labels = nullptr;
    CMOXRuleList* m_rules = nullptr;
    CZQString m_selectedName;
    uint32_t m_selectedID = kNoLabel;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_actions;
    CZQString m_mainline;
    CZQString m_branch;
};

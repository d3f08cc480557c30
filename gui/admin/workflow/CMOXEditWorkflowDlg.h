// CMOXEditWorkflowDlg: adds or edits one workflow template: its name and
// description, the ordered states it uses, its default state, its rollback
// option and its transitions (the check box table: source states in rows,
// destination states in columns). The editor works on a record of its own
// and never sends it: after OK its caller reads GetWorkflow() and saves it.
// States created, edited or marked deleted from here reach the server at
// once and stay after Cancel, so the caller refreshes its lists either way.
//
// The tree, the table's rows and columns and the template's state
// references always stand in the same order; only the template's visible
// states (present in the state list, not marked deleted) are shown. The
// built-in state 1 "<No State>" is never edited or removed here, and the
// default state falls back to it.
#pragma once

#include <memory>
#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CAdvDynamicArray;
class CMOXCheckBoxTable;
class CMOXState;
class CMOXStateList;
class CMOXTreeWidget;
class CMOXWorkflow;
class CMOXWorkflowList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

class CMOXEditWorkflowDlg : public CMOXDialog {
    Q_OBJECT

public:
    // workflow: the template to edit (taken over), or null to add one.
    CMOXEditWorkflowDlg(CMOXClientDoc* doc, QWidget* parent, CMOXWorkflow* workflow);
    ~CMOXEditWorkflowDlg() override;

    // The size and the states tree's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The template as edited (the editor keeps it).
    CMOXWorkflow* GetWorkflow() const { return m_workflow.get(); }
    const CMOXStateList* GetStates() const { return m_states.get(); }
    const CMOXWorkflowList* GetWorkflows() const { return m_workflows.get(); }

    bool CacheWorkflowAndStateLists();
    void PopulateStateControls(bool refillTable);
    void GetAllSelectedStateIDs(std::vector<uint32_t>& ids) const;
    void GetAllSelectedStates(std::vector<CMOXState*>& states) const;
    CMOXState* GetFirstSelectedState() const;
    int GetLogicalIndexOfTableSectionByStateID(unsigned int id) const;
    int GetVisualIndexOfTableSectionByStateID(unsigned int id) const;
    void RefreshTransitionsCacheFromTable();
    // The printout of the transition table.
    QString BuildPrintout() const;

    void accept() override;

    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QTabWidget* m_tabwidgetWorkflow = nullptr;
    QWidget* m_tabStates = nullptr;
    QWidget* m_tabTransitions = nullptr;
    CMOXTreeWidget* m_treeStates = nullptr;
    QPushButton* m_buttonStatesTop = nullptr;
    QPushButton* m_buttonStatesMoveUp = nullptr;
    QPushButton* m_buttonStatesMoveDown = nullptr;
    QPushButton* m_buttonStatesBottom = nullptr;
    QPushButton* m_buttonStatesAdd = nullptr;
    QPushButton* m_buttonStatesEdit = nullptr;
    QPushButton* m_buttonStatesRemove = nullptr;
    QComboBox* m_comboDefaultState = nullptr;
    QCheckBox* m_checkRollbackState = nullptr;
    CMOXCheckBoxTable* m_tableWorkflow = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonDiagram = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotStateTop();
    void slotStateMoveUp();
    void slotStateMoveDown();
    void slotStateBottom();
    void slotStateAdd();
    void slotStateEdit();
    void slotStateRemove();
    void slotUpdateButtonEnablesStates();
    void slotDefaultStateChanged(int index);
    void slotCurrentTabChanged();
    void slotTableHorizontalSectionMoved(int logical, int oldVisual, int newVisual);
    void slotTableVerticalSectionMoved(int logical, int oldVisual, int newVisual);
    void slotPrint();
    void slotDiagramWorkflow();
    void slotFocusNext();
    void slotFocusPrevious();

private:
    void BuildForm();
    void Init();
    // The template's references whose state is listed and not deleted.
    std::vector<CMOXState*> VisibleStates() const;
    static CMOXState* StateOf(const QTreeWidgetItem* row);
    // The state id a table header section stands for; 0 when none.
    uint32_t ColumnStateID(int logical) const;
    uint32_t RowStateID(int logical) const;
    void MoveColumnTo(int visual);
    // Moves the other header's section and the template's reference.
    void SectionMoved(bool horizontal, int logical, int oldVisual, int newVisual);
    void MoveReference(uint32_t stateID, uint32_t targetID);

    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
    std::unique_ptr<CMOXWorkflow> m_workflow;
    // One copy of each column's state record, shared by its row header.
    std::vector<std::unique_ptr<CMOXState>> m_headerStates;
};

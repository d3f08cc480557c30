// CMOXResolveCustomFieldsWorkflowDlg: the custom field definitions, workflow
// states and workflow templates a mainline holds and the server does not, on
// three tabs, each to be added to the server or deleted. The dialog sends
// nothing: it moves each decided record into a resolved list of its kind
// (marked for deletion: delete it; else add it), and its host sends those
// lists once the dialog was accepted. Closing with conflicts left asks first
// and then rejects the dialog, so nothing is sent.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"

class CMOXTreeWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class CMOXResolveCustomFieldsWorkflowDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The lists (each may be null) pass to the dialog. The custom fields are
    // asked of the server only when none are given; the states and
    // templates always are. queryFlag goes with both queries (the mainline
    // names a location rather than a mainline).
    CMOXResolveCustomFieldsWorkflowDlg(CMOXClientDoc* doc, QWidget* parent, CZQString mainline, bool queryFlag,
                                       CMOXCustomFieldList* customFields, CMOXStateList* states,
                                       CMOXWorkflowList* workflows, bool unused);
    ~CMOXResolveCustomFieldsWorkflowDlg() override;

    // The decisions; the dialog keeps them. Read after an accepted exec.
    CMOXCustomFieldList* GetResolvedCustomFieldList() { return &m_resolvedCustomFields; }
    CMOXStateList* GetResolvedStateList() { return &m_resolvedStates; }
    CMOXWorkflowList* GetResolvedWorkflowList() { return &m_resolvedWorkflows; }

    // Accepts when nothing is left to resolve, else asks first.
    void reject() override;
    // Delete on the focused list whose Delete button is enabled.
    bool HandleDeleteKeyPressed() override;
    // The size and the three lists' columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    CZQString GetF1HelpAlias() override;

    void BuildCustomFieldsDisplay(bool refresh);
    void BuildStateAndWorkflowDisplays(bool refresh);

    QLineEdit* m_lineeditMainline = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QLabel* m_labelCustomFields = nullptr;
    QLabel* m_labelStates = nullptr;
    QLabel* m_labelWorkflows = nullptr;
    CMOXTreeWidget* m_treewidgetCustomFields = nullptr;
    CMOXTreeWidget* m_treewidgetStates = nullptr;
    CMOXTreeWidget* m_treewidgetWorkflows = nullptr;
    QPushButton* m_buttonAddCustomField = nullptr;
    QPushButton* m_buttonDeleteCustomField = nullptr;
    QPushButton* m_buttonAddState = nullptr;
    QPushButton* m_buttonDeleteState = nullptr;
    QPushButton* m_buttonAddWorkflow = nullptr;
    QPushButton* m_buttonDeleteWorkflow = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotUpdateButtonEnables();
    void slotUpdateButtonEnablesCustomFields();
    void slotUpdateButtonEnablesStates();
    void slotUpdateButtonEnablesWorkflows();
    void slotAddCustomField();
    void slotDeleteCustomField();
    void slotAddState();
    void slotDeleteState();
    void slotAddWorkflow();
    void slotDeleteWorkflow();

private:
    void BuildForm();
    void InitializeCtrls();
    // The selected rows' records of one tab moved into its resolved list,
    // marked for deletion or not.
    void MoveSelectedCustomFields(bool deleted);
    void MoveSelectedStates(bool deleted);
    void MoveSelectedWorkflows(bool deleted);
    // Yes to the question before a delete.
    bool ConfirmDelete();

    CZQString m_mainline;
    CMOXCustomFieldList* m_customFields = nullptr;
    CMOXStateList* m_states = nullptr;
    CMOXWorkflowList* m_workflows = nullptr;
    bool m_queryFlag = false;
    bool m_unused = false;
    CMOXCustomFieldList m_resolvedCustomFields;
    CMOXStateList m_resolvedStates;
    CMOXWorkflowList m_resolvedWorkflows;
};

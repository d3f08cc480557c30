// CMOXWorkflowDlg: the server's workflow states (with the templates that
// use each) and workflow templates (with their default state), and the
// mainline's default workflow. Every change goes to the server at once
// through the cache manager; both lists are reloaded after each change but
// that of the default workflow. The state with record id 1 is never edited
// or deleted; a deleted state stays listed (greyed, with "Show deleted
// states") and can be restored.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXState;
class CMOXStateList;
class CMOXTreeWidget;
class CMOXWorkflow;
class CMOXWorkflowList;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

class CMOXWorkflowDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXWorkflowDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXWorkflowDlg() override;

    // The size, both lists' columns and "Show deleted states".
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    CZQString GetF1HelpAlias() override;
    bool HandleDeleteKeyPressed() override;

    // The record of the first selected row in display order, or null.
    CMOXState* GetCurrentSelectedState() const;
    CMOXWorkflow* GetCurrentSelectedWorkflow() const;
    // Selects the first row whose record has the id.
    void SetSelectedState(unsigned int id);
    void SetSelectedWorkflow(unsigned int id);
    const CMOXStateList* GetStates() const { return m_states.get(); }
    const CMOXWorkflowList* GetWorkflows() const { return m_workflows.get(); }

    QTabWidget* m_tabs = nullptr;
    CMOXTreeWidget* m_listStates = nullptr;
    QPushButton* m_buttonStateAdd = nullptr;
    QPushButton* m_buttonStateEdit = nullptr;
    QPushButton* m_buttonStateDelete = nullptr;
    QCheckBox* m_checkShowDeleted = nullptr;
    CMOXTreeWidget* m_listWorkflows = nullptr;
    QPushButton* m_buttonWorkflowAdd = nullptr;
    QPushButton* m_buttonWorkflowEdit = nullptr;
    QPushButton* m_buttonWorkflowDuplicate = nullptr;
    QPushButton* m_buttonWorkflowDelete = nullptr;
    QComboBox* m_comboDefaultWorkflow = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    // Reloads both lists; name, when not empty, is the template to select.
    void slotRefresh(const CZQString& name = CZQString());
    void slotUpdateButtonEnables();
    void slotStateAdd();
    void slotStateEdit();
    void slotStateDelete();
    void slotWorkflowAdd();
    void slotWorkflowEdit();
    void slotWorkflowDelete();
    void slotWorkflowDuplicate();
    void slotDefaultWorkflowChanged();

private:
    void BuildForm();
    void Init();
    static CMOXState* StateOf(const QTreeWidgetItem* row);
    static CMOXWorkflow* WorkflowOf(const QTreeWidgetItem* row);
    // Selected rows in display order.
    static QList<QTreeWidgetItem*> SelectedInOrder(const CMOXTreeWidget* list);
    bool Connected() const;

    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXWorkflowList> m_workflows;
    bool m_filling = false;
};

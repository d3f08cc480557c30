// CMOXAddStateToWorkflowDlg: adds states to the template the workflow
// template editor holds: either one new state, made on the server at OK
// (a name the server already holds keeps the dialog open), or any number of
// existing states the template does not use yet, appended to its state
// references in the order they were selected (nothing is sent: the template
// reaches the server when its editor's caller saves it).
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXState;
class CMOXStateList;
class CMOXTreeWidget;
class CMOXWorkflow;
class CMOXWorkflowList;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMOXAddStateToWorkflowDlg : public CMOXDialog {
    Q_OBJECT

public:
    // None of the lists nor the template is owned; the template receives
    // the references of the existing states chosen.
    CMOXAddStateToWorkflowDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXWorkflowList* workflows,
                              const CMOXStateList* states, CMOXWorkflow* workflow);
    ~CMOXAddStateToWorkflowDlg() override;

    // The size and the existing states' columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // True only when OK made a new state on the server.
    bool IsNewStateCreated() const { return m_newState; }
    // The name field as typed.
    CZQString GetAddedStateName() const;
    // The selected rows' states that are not marked deleted, in the order
    // they were selected (lent).
    void GetAllSelectedStates(std::vector<const CMOXState*>& states) const;

    void accept() override;

    QRadioButton* m_radioAddNew = nullptr;
    QGroupBox* m_groupNew = nullptr;
    QLineEdit* m_editStateName = nullptr;
    QLineEdit* m_editStateDescription = nullptr;
    QCheckBox* m_checkESigRequired = nullptr;
    QCheckBox* m_checkAutoReset = nullptr;
    QRadioButton* m_radioAddExisting = nullptr;
    QGroupBox* m_groupExisting = nullptr;
    CMOXTreeWidget* m_treeExisting = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotRadioButtonsToggled();
    void slotESigToggled();

private:
    void BuildForm();

    bool m_newState = false;
    const CMOXWorkflowList* m_workflows;
    const CMOXStateList* m_states;
    CMOXWorkflow* m_workflow;
};

// CMOXEditStateDlg: adds a workflow state, or edits one in place (the
// caller's), and sends it to the server at OK. A name the server already
// holds (82) keeps the dialog open for another; other failures close it.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXState;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CMOXEditStateDlg : public CMOXDialog {
    Q_OBJECT

public:
    // add: a new state, made at OK (state is then null); else state is the
    // caller's, written into.
    CMOXEditStateDlg(CMOXClientDoc* doc, QWidget* parent, bool add, CMOXState* state);
    ~CMOXEditStateDlg() override;

    void accept() override;

    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QCheckBox* m_checkSignature = nullptr;
    QCheckBox* m_checkAutoReset = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    // While a signature is required the state always resets.
    void slotESigToggled();

private:
    void BuildForm();

    bool m_add;
    CMOXState* m_state;
    std::unique_ptr<CMOXState> m_created;
};

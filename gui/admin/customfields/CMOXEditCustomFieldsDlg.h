// CMOXEditCustomFieldsDlg: the server's custom field definitions, deleted
// ones included on request (greyed, after the others). Every add, edit,
// delete, restore and reorder goes to the server at once through the cache
// manager, and the list is rebuilt from a fresh copy after it; there are no
// pending edits and no undo, Close only closes. The opener reads
// m_changesSent to know whether to read the definitions again.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXTreeWidget;
class QCheckBox;
class QPushButton;
class QTreeWidgetItem;

class CMOXEditCustomFieldsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXEditCustomFieldsDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXEditCustomFieldsDlg() override;

    // The size, the list's columns and "Show deleted custom fields".
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    bool HandleDeleteKeyPressed() override;

    // keepSelection: the rows of the same definitions are selected again;
    // selectLast: else the last definition that is not deleted.
    void BuildDisplay(bool keepSelection, bool selectLast);
    // The definition a row shows, or null.
    static CMOXCustomField* FieldOf(const QTreeWidgetItem* row);
    const CMOXCustomFieldList* GetDefinitions() const { return m_definitions.get(); }

    // Set after every change sent (whether or not it succeeded).
    bool m_changesSent = false;

    CMOXTreeWidget* m_ptreewidgetCustomFields = nullptr;
    QPushButton* m_pbuttonAdd = nullptr;
    QPushButton* m_pbuttonEdit = nullptr;
    QPushButton* m_pbuttonDelete = nullptr;
    QCheckBox* m_pcheckboxShowDeleted = nullptr;
    QPushButton* m_pbuttonTop = nullptr;
    QPushButton* m_pbuttonMoveUp = nullptr;
    QPushButton* m_pbuttonMoveDown = nullptr;
    QPushButton* m_pbuttonBottom = nullptr;
    QPushButton* m_pbuttonClose = nullptr;

public slots:
    void slotAddCustomField();
    void slotEditCustomField();
    void slotDeleteOrUndeleteCustomField();
    void slotMoveToTop();
    void slotMoveUp();
    void slotMoveDown();
    void slotMoveToBottom();
    void slotShowDeletedCustomFieldsToggled();
    void slotUpdateButtonEnables();
    void slotHandleDeleteKeyPressed();

private:
    void BuildForm();
    void Init();
    CMOXCustomField* FirstSelected() const;
    // Sends the whole copy's order, rebuilds and moves the focus.
    void SendOrder(QPushButton* focus, QPushButton* otherwise);

    std::unique_ptr<CMOXCustomFieldList> m_definitions;
};

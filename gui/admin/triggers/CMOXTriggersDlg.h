// CMOXTriggersDlg: the server's triggers, or (notifications mode) the
// logged-in user's own e-mail notifications, with Add, Edit, Delete,
// Enable/Disable and Duplicate. Every change goes to the server at once
// through the communications object, with the mode's notification flag, and
// the list is read again afterwards, after a failure too; the selection is
// restored by record id. A notification shared with others (more than one
// recipient, or more than one action) is listed only on request, opens
// read-only and is never sent. Triggers mode filters the list by action
// kind; both modes filter it by a search text.
#pragma once

#include <memory>
#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"

class CAdvDynamicArray;
class CMOXRule;
class CMOXTrigger;
class CMOXTriggerList;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidgetItem;

class CMOXTriggersDlg : public CMOXDialog {
    Q_OBJECT

public:
    // notifications: the user's own e-mail notifications instead of the
    // server's triggers; fixed for the dialog's life.
    CMOXTriggersDlg(CMOXClientDoc* doc, bool notifications, QWidget* parent);
    ~CMOXTriggersDlg() override;

    // Triggers: the size and the columns; notifications: also "Show shared".
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    bool HandleDeleteKeyPressed() override;

    bool IsNotifications() const { return m_notifications; }
    const CMOXTriggerList* GetTriggerList() const { return m_triggers.get(); }
    // The record of a row (the list's, valid until the next refresh).
    static CMOXTrigger* TriggerOf(const QTreeWidgetItem* row);
    // Shared: e-mailed to more than one recipient, or more than one action.
    static bool IsShared(const CMOXTrigger* trigger);

    // The column texts.
    QString eventTypeToText(const CMOXTrigger* trigger) const;
    static QString preconditionTypeToText(const CMOXRule* rule);
    static QString actionTypeToText(int kind);
    static int textToActionType(const QString& text);
    static QString PreconditionsText(const CMOXTrigger* trigger);
    static QString ActionsText(const CMOXTrigger* trigger);

    // The record of the first selected row in row order (the list's), or
    // null when nothing is selected.
    CMOXTrigger* GetCurrentSelectedTrigger() const;
    // The record ids of the selected rows in row order, owned by the caller;
    // null when no row is selected.
    CAdvDynamicArray* GetSelectedTriggerIDs() const;

    bool triggerPassesActionFilter(const CMOXTrigger* trigger) const;
    void updateAvailableActionFilters();
    void SaveState();
    void RestoreState();

    QFrame* m_frameTopControls = nullptr;
    QLabel* m_labelAction = nullptr;
    QComboBox* m_comboBoxActionFilter = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_treewidgetTriggers = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonDisable = nullptr;
    QPushButton* m_buttonDuplicate = nullptr;
    QLabel* m_labelSummary = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QLabel* m_labelErrorMessage = nullptr;
    QCheckBox* m_checkShowShared = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotUpdateButtonEnables();
    void slotRefresh();
    void slotRedrawTriggersList();
    void slotButtonAdd();
    void slotButtonEdit();
    void slotButtonDelete();
    void slotButtonDisable();
    void slotButtonDuplicate();
    void slotSearchTextEntered(const QString& text);

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();
    bool Connected() const;
    // The records of the selected rows, in row order.
    std::vector<CMOXTrigger*> SelectedTriggers() const;
    QString CurrentSearchText() const;
    void ApplySearch();

    bool m_notifications;
    std::unique_ptr<CMOXTriggerList> m_triggers;
    std::unique_ptr<std::vector<uint32_t>> m_remembered;
    bool m_columnsSized = false;
};

// CMOXFiltersDlg: the named filters of the connected server with their owner
// and access, in the user's own order. Add, Edit and Duplicate run the filter
// edit dialog, which stores the filter; Delete removes the selected filters
// on the server; Top, Move Up, Move Down and Bottom change the order, which
// Close writes into the client settings. After a run the caller asks
// WasOrderChanged to know whether the filter boxes need refilling.
#pragma once

#include <QList>
#include <cstdint>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXNamedFilter;
class CMOXNamedFilterList;
class QLabel;
class QPushButton;
class QTextEdit;
class CMOXTreeWidget;

class CMOXFiltersDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXFiltersDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXFiltersDlg() override;

    bool WasOrderChanged() const { return m_orderChanged; }
    const QList<uint32_t>& GetOrder() const { return m_order; }
    // The filter of the first selected row (remembering the row), or null.
    CMOXNamedFilter* GetCurrentSelectedFilter();
    // The record ids of the selected filters, in row order.
    QList<uint32_t> GetSelectedFilterIDs() const;
    // Whether the user may change the filter: never one without owner; a
    // public one with "Manage Public Filters", the user's own private one
    // with "Add/Edit Private Filters", another's with "Edit Other Users'
    // Private Filters".
    bool FilterPassesUserPermissions(const CMOXNamedFilter* filter, uint32_t currentUserID) const;

    CMOXTreeWidget* m_treeFilters = nullptr;
    QPushButton* m_buttonTop = nullptr;
    QPushButton* m_buttonUp = nullptr;
    QPushButton* m_buttonDown = nullptr;
    QPushButton* m_buttonBottom = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QLabel* m_labelWarning = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonDuplicate = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void accept() override;
    void slotRefresh();
    void slotRedrawFiltersList();
    void slotUpdateButtonEnables();
    void slotButtonAdd();
    void slotButtonEdit();
    void slotButtonDelete();
    void slotButtonDuplicate();
    void slotMoveTop();
    void slotMoveUp();
    void slotMoveDown();
    void slotMoveBottom();

protected:
    virtual void InitializeCtrls();
    bool HandleDeleteKeyPressed() override;
    // The size, then the filter list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

private:
    void BuildForm();
    bool InitializeSecurity();
    // Runs the filter edit dialog; true when it stored the filter.
    bool RunEditor(const CMOXNamedFilter* filter);
    // Moves the id of the row to the 0-based position, then focuses focus,
    // or fallback when focus became disabled.
    void MoveSelectedTo(int row, int position, QPushButton* focus, QPushButton* fallback);
    // The first selected row (remembered), or -1.
    int SelectedRow();

    std::unique_ptr<CMOXNamedFilterList> m_filters;
    QList<uint32_t> m_order;
    int m_selectedRow = -1;
    bool m_orderChanged = false;
    bool m_mayEditPrivate = false;
    bool m_mayManagePublic = false;
    bool m_mayEditOthersPrivate = false;
    uint32_t m_currentUserID = 0xFFFFFFFFu;
};

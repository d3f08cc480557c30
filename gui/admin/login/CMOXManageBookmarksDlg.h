// CMOXManageBookmarksDlg: the main window's bookmarks in order, with their
// shortcuts; the user moves, renames, re-describes and deletes them. The
// dialog edits the caller's list in place and only records that something
// changed (WasModified); the caller saves the list to the server afterwards.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBookmarkInformationList;
class CMOXTreeWidget;
class QLabel;
class QPushButton;

class CMOXManageBookmarksDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXManageBookmarksDlg(CMOXClientDoc* doc, CMOXBookmarkInformationList* list, QWidget* parent);
    ~CMOXManageBookmarksDlg() override;
    // The size and the bookmark list's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void RedrawBookmarksList();
    void SelectIndex(int row);
    // The row of the first selected item; 0 when nothing is selected.
    int GetSelectedIndex() const;
    bool WasModified() const { return m_modified; }

    QLabel* m_labelDescription = nullptr;
    CMOXTreeWidget* m_ptreewidgetBookmarks = nullptr;
    QPushButton* m_buttonTop = nullptr;
    QPushButton* m_buttonUp = nullptr;
    QPushButton* m_buttonDown = nullptr;
    QPushButton* m_buttonBottom = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    virtual void slotMoveUp();
    virtual void slotMoveDown();
    virtual void slotMoveTop();
    virtual void slotMoveBottom();
    virtual void slotEdit();
    virtual void slotDelete();
    void slotUpdateButtonEnables();

protected:
    virtual void InitialCtrls();

private:
    void BuildForm();
    int RowCount() const;
    void Changed(int row);

    CMOXBookmarkInformationList* m_list;
    bool m_modified = false;
};

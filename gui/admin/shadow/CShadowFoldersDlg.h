// CShadowFoldersDlg: every shadow folder the server keeps (branch,
// repository, shadow path, recursive, timestamp kind, end-of-line format),
// searchable, with Add and Edit through CAddEditShadowFolderDlg, Delete and
// Force Update of the first selected one. The list is the server's, fetched
// again after every change; rows are reselected by their shadow path.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CShadowFolderStub;
class CShadowFolderStubList;
class CVRQSearchLineEdit;
class QPushButton;
class QTreeWidgetItem;

class CShadowFoldersDlg : public CMOXDialog {
    Q_OBJECT

public:
    CShadowFoldersDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CShadowFoldersDlg() override;

    // The size and the list's columns and sort, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Loads the list from the server; the status (16 without a connection
    // or when the server sent no list). A failure keeps the list held so far.
    uint8_t GetShadowFolderStubList();
    // Refills the rows from the held list, keeping the selected shadow paths.
    void LoadListViewFromShadowFolderStubList();
    const CShadowFolderStubList* GetList() const { return m_list.get(); }
    static CShadowFolderStub* RecordOf(const QTreeWidgetItem* item);

    CVRQSearchLineEdit* m_editSearch = nullptr;
    CMOXTreeWidget* m_listShadowFolders = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonUpdate = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    // 0 without showing when there is no connection or the first load fails.
    int exec() override;
    void slotShadowListSelectionChanged();
    void slotactionClickedAdd();
    void slotactionClickedEdit();
    void slotactionClickedDelete();
    void slotactionClickedUpdate();
    void slotactionRefresh();
    void slotSearchTextEntered(const QString& text);

protected:
    bool HandleDeleteKeyPressed() override;
    bool HandleF5Refresh() override;

private:
    void BuildForm();
    QTreeWidgetItem* FirstSelectedRow() const;

    std::unique_ptr<CShadowFolderStubList> m_list;
    // The list the rows were filled from, until they are refilled.
    std::unique_ptr<CShadowFolderStubList> m_retired;
};

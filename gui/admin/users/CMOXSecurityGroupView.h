// CMOXSecurityGroupView: the security groups window of a connection. One row
// per group (name, description, the readable names of the commands it
// grants) on the window's own copy of the server's group list, refilled at
// every refresh; rows point into that copy (item-data role 256) and are
// cleared before it is replaced. From it an administrator views, adds and
// edits groups (the security group dialog), deletes and duplicates them.
// After each change it refreshes itself and the users window, keeping the
// current row and the selection by record id.
//
// Layout, version 0: "0|W,H|X,Y|" and the list's columns.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXActions;
class CMOXDocWindow;
class CMOXPopupMenu;
class CMOXSecurityGroup;
class CMOXSecurityGroupList;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QPushButton;
class QTreeWidgetItem;

class CMOXSecurityGroupView : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXSecurityGroupView(QWidget* parent, CMOXDocWindow* mainWindow);
    ~CMOXSecurityGroupView() override;
    // The main window's maker: the window with the saved column text of its
    // connection, which it gets back when the window closes.
    static CVRMDIWindow* Make(QWidget* parent, CMOXDocWindow* mainWindow);

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void RefreshView() override;
    void PopulateList();
    void OpenViewEditDlg(bool edit, uint32_t recordId);
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The record of a row (null for a row without one).
    static CMOXSecurityGroup* GroupOf(const QTreeWidgetItem* row);
    // The readable names of the group's commands, ", " between them and a
    // line break before the name that takes a line's names past 120 bytes.
    static CZQString PermissionText(const CMOXSecurityGroup& group);

    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonDuplicate = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_treeSecurityGroups = nullptr;
    CMOXActions* m_pActions = nullptr;

signals:
    void signalDeleteKeyPressed();

public slots:
    void slotListSelectionChanged();
    void slotSearchTextEntered(const QString& text);
    void slotactionContextView();
    void slotactionContextAdd();
    void slotactionContextEdit();
    void slotactionContextDelete();
    void slotactionContextDuplicate();
    void slotListDblClicked(QTreeWidgetItem* row);
    void slotDisplayContextMenu(const QPoint& point);
    void slotEditSelectAll() override;
    void slotEditUnselectAll() override;

private:
    void BuildForm();
    void InitializeCtrls();
    bool CanUserDo(uint32_t command) const;
    void RefreshUsersWindow();
    void ConnectSelection(bool on);
    void ReportFailure(uint8_t status, const char* prefix);

    CMOXDocWindow* m_mainWindow;
    CMOXPopupMenu* m_pContextMenu = nullptr;
    CMOXSecurityGroupList* m_pGroups = nullptr;
};

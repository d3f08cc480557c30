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

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/admin/users/CMOXAdminListView.h"

class MOXMainWindowHost;
class CMOXSecurityGroup;
class CMOXSecurityGroupList;
class QPushButton;
class QTreeWidgetItem;

class CMOXSecurityGroupView : public CMOXAdminListView {
    Q_OBJECT

public:
    CMOXSecurityGroupView(QWidget* parent, MOXMainWindowHost* mainWindow);
    ~CMOXSecurityGroupView() override;
    // The main window's maker: the window with the saved column text of its
    // connection, which it gets back when the window closes.
    static CVRMDIWindow* Make(QWidget* parent, MOXMainWindowHost* mainWindow);

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void PopulateList() override;
    void OpenViewEditDlg(bool edit, uint32_t recordId) override;

    // The record of a row (null for a row without one).
    static CMOXSecurityGroup* GroupOf(const QTreeWidgetItem* row);
    // The readable names of the group's commands, ", " between them and a
    // line break before the name that takes a line's names past 120 bytes.
    static CZQString PermissionText(const CMOXSecurityGroup& group);

    QPushButton* m_buttonDuplicate = nullptr;

public slots:
    void slotListSelectionChanged() override;
    void slotSearchTextEntered(const QString& text) override;
    void slotactionContextAdd() override;
    void slotactionContextDelete() override;
    void slotactionContextDuplicate();

protected:
    bool RecordIdOf(const QTreeWidgetItem* row, uint32_t& id) const override;
    uint8_t RefreshRecord(QTreeWidgetItem* row) override;
    void ReportRefreshFailure(uint8_t status) override;
    void RefreshOtherWindow() override;

private:
    void BuildForm();
    void InitializeCtrls();

    CMOXSecurityGroupList* m_pGroups = nullptr;
};

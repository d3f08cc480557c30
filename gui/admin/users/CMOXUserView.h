// CMOXUserView: the users window of a connection. One row per user (name
// last name first, user name, security groups, status) on the window's own
// copies of the server's user and group lists, refilled at every refresh;
// rows point into that copy (item-data role 256) and are cleared before it
// is replaced. From it an administrator views, adds, edits and deletes users
// (the user dialog) and retrieves users of the global directory. After each
// change it refreshes itself and the security groups window, keeping the
// current row and the selection by record id.
//
// Layout, version 1: "1|W,H|X,Y|" the list's columns, then "1|" or "0|" for
// "Display inactive users"; version 0 has no check box segment.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/admin/users/CMOXAdminListView.h"

class MOXMainWindowHost;
class CMOXSecurityGroupList;
class CMOXUserDetail;
class CMOXUserDetailList;
class QCheckBox;
class QPushButton;
class QTreeWidgetItem;

class CMOXUserView : public CMOXAdminListView {
    Q_OBJECT

public:
    static constexpr uint32_t kPlaceholderUserId = 0xFFFFFFFBu;

    CMOXUserView(QWidget* parent, MOXMainWindowHost* mainWindow);
    ~CMOXUserView() override;
    // The main window's maker: the window with the saved column text of its
    // connection, which it gets back when the window closes.
    static CVRMDIWindow* Make(QWidget* parent, MOXMainWindowHost* mainWindow);

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void PopulateList() override;
    void OpenViewEditDlg(bool edit, uint32_t recordId) override;

    // The record of a row (null for a row without one).
    static CMOXUserDetail* UserOf(const QTreeWidgetItem* row);

    QPushButton* m_buttonRetrieveGlobal = nullptr;
    QCheckBox* m_comboDisplayInactiveUsers = nullptr;

public slots:
    void slotListSelectionChanged() override;
    void slotSearchTextEntered(const QString& text) override;
    void slotactionContextAdd() override;
    void slotactionContextDelete() override;
    void slotToggleDisplayInactiveUsers(int state);
    void slotactionContextRetrieve();

protected:
    bool RecordIdOf(const QTreeWidgetItem* row, uint32_t& id) const override;
    uint8_t RefreshRecord(QTreeWidgetItem* row) override;
    void ReportRefreshFailure(uint8_t status) override;
    void RefreshOtherWindow() override;

private:
    void BuildForm();
    void InitializeCtrls();
    // The search and the inactive filter on every row.
    void ApplyVisibility();
    // Whether the current row's user is the logged-in user with the
    // self-edit flag.
    bool CurrentRowIsOwnEditableRecord() const;

    CMOXUserDetailList* m_pUsers = nullptr;
    CMOXSecurityGroupList* m_pGroups = nullptr;
    QString m_searchText;
};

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

#include <QMainWindow>
#include <cstdint>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXActions;
class CMOXDocWindow;
class CMOXPopupMenu;
class CMOXSecurityGroupList;
class CMOXTreeWidget;
class CMOXUserDetail;
class CMOXUserDetailList;
class CVRQSearchLineEdit;
class QCheckBox;
class QPushButton;
class QTreeWidgetItem;

class CMOXUserView : public CVRMDIWindow {
    Q_OBJECT

public:
    static constexpr uint32_t kPlaceholderUserId = 0xFFFFFFFBu;

    CMOXUserView(QWidget* parent, CMOXDocWindow* mainWindow);
    ~CMOXUserView() override;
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
    static CMOXUserDetail* UserOf(const QTreeWidgetItem* row);

    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonRetrieveGlobal = nullptr;
    QCheckBox* m_comboDisplayInactiveUsers = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_treeUsers = nullptr;
    CMOXActions* m_pActions = nullptr;

signals:
    void signalDeleteKeyPressed();

public slots:
    void slotListSelectionChanged();
    void slotSearchTextEntered(const QString& text);
    void slotToggleDisplayInactiveUsers(int state);
    void slotactionContextView();
    void slotactionContextAdd();
    void slotactionContextEdit();
    void slotactionContextDelete();
    void slotactionContextRetrieve();
    void slotListDblClicked(QTreeWidgetItem* row);
    void slotDisplayContextMenu(const QPoint& point);
    void slotEditSelectAll() override;
    void slotEditUnselectAll() override;

private:
    void BuildForm();
    void InitializeCtrls();
    // The search and the inactive filter on every row.
    void ApplyVisibility();
    bool CanUserDo(uint32_t command) const;
    // Whether the current row's user is the logged-in user with the
    // self-edit flag.
    bool CurrentRowIsOwnEditableRecord() const;
    void RefreshGroupsWindow();
    void ConnectSelection(bool on);

    CMOXDocWindow* m_mainWindow;
    CMOXPopupMenu* m_pContextMenu = nullptr;
    CMOXUserDetailList* m_pUsers = nullptr;
    CMOXSecurityGroupList* m_pGroups = nullptr;
    QString m_searchText;
};

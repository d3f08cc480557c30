// CMOXAdminListView: what the users window and the security groups window
// of a connection are both made of. One row per record on the window's own
// copy of the server's list, refilled at every refresh (rows point into that
// copy, item-data role 256, and are cleared before it is replaced); View,
// Add, Edit, Delete and a fifth command of the window's own as buttons with
// their context-menu twins; a search field; the selection kept by record id
// while the list is filled again; Delete in the list deletes.
//
//   RefreshView: selection saved -> PopulateList -> selection restored ->
//     the buttons' enabling -> the search applied again
//   View, Edit, double click: the record fetched again -> OpenViewEditDlg
//
// A window adds its records' columns, its rules, its dialogs and its fifth
// command (CMOXUserView, CMOXSecurityGroupView).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXDocWindow;
class CMOXPopupMenu;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QAction;
class QPushButton;
class QString;
class QTreeWidgetItem;

class CMOXAdminListView : public CVRMDIWindow {
    Q_OBJECT

public:
    static constexpr uint32_t kNoRecord = 0xFFFFFFFFu;

    ~CMOXAdminListView() override;

    void RefreshView() override;
    // The window's records into the list, from the server's (cached) list.
    virtual void PopulateList() = 0;
    // The view or edit dialog of the listed records, recordId shown first;
    // the windows refreshed after an edit or an accepted dialog.
    virtual void OpenViewEditDlg(bool edit, uint32_t recordId) = 0;
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPushButton* m_buttonView = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeWidget* m_tree = nullptr;
    // The window's command table: this window owns it and the commands.
    std::unique_ptr<CMOXActions> m_pActions;

signals:
    void signalDeleteKeyPressed();

public slots:
    // The buttons and their commands enabled by the user's rights and the selection.
    virtual void slotListSelectionChanged() = 0;
    virtual void slotSearchTextEntered(const QString& text) = 0;
    virtual void slotactionContextAdd() = 0;
    virtual void slotactionContextDelete() = 0;
    void slotactionContextView();
    void slotactionContextEdit();
    // The row's record fetched again, then its dialog in edit mode (as the
    // rights allow); without a row, the add dialog.
    void slotListDblClicked(QTreeWidgetItem* row);
    void slotDisplayContextMenu(const QPoint& point);
    void slotEditSelectAll() override;
    void slotEditUnselectAll() override;

protected:
    // What a window tells its base about itself.
    struct Kind {
        MOXDialogType dialogType;  // of the saved layout
        int menu;        // CMOXPopupMenu's kind of the list's context menu
        // A double click without a row opens the add dialog even when View
        // and Edit are disabled.
        bool addWithoutRights;
        // Saved column text that is empty fits the columns to their contents.
        bool fitEmptyColumns;
    };
    // menuOwner: the main window the context menu reports to (null: none).
    CMOXAdminListView(QWidget* parent, CMOXDocWindow* mainWindow, const Kind& kind, CMOXDocWindow* menuOwner);
    // The handlers of View, Add, Edit and Delete, then of the window's fifth
    // command, for the window's group.
    CMOXActions::Handlers ContextHandlers(CMOXActions::Handler fifth);

    // The shared set-up once the form is built and the window's command
    // group made: the context menu, the columns' titles and widths, the
    // buttons' icons and connections (the fifth button's own to the window),
    // the search and the list's signals.
    void SetUpList(const QStringList& columns, const std::vector<int>& widths, QPushButton* fifth,
                   QAction* fifthAction);
    // The list filled the first time, its columns fitted, the focus in it,
    // the enabling applied.
    void FillFirstTime();
    bool CanUserDo(uint32_t command) const;
    // The buttons and their commands, the fifth last.
    void FollowButtons() const;
    // The record id of a row; false for a row without a record.
    virtual bool RecordIdOf(const QTreeWidgetItem* row, uint32_t& id) const = 0;
    // The row's record (one RecordIdOf knows) fetched again through the
    // connection's cache, under the wait cursor; its status.
    virtual uint8_t RefreshRecord(QTreeWidgetItem* row) = 0;
    // A record that could not be fetched again.
    virtual void ReportRefreshFailure(uint8_t status) = 0;
    // The other administration window of the connection refreshed.
    virtual void RefreshOtherWindow() = 0;
    // The first selected row's record id (kNoRecord for none).
    uint32_t FirstSelectedId() const;
    // The rows to hand a view or edit dialog: the selection when it holds
    // two or more, else every row in list order.
    std::vector<QTreeWidgetItem*> DialogRows() const;

    CMOXDocWindow* m_mainWindow;
    CMOXPopupMenu* m_pContextMenu = nullptr;
    QPushButton* m_buttonFifth = nullptr;
    QAction* m_actionFifth = nullptr;

private:
    void ConnectSelection(bool on);

    Kind m_kind;
};

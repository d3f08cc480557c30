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

#include <QDialog>
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXClientCacheManager;
class MOXMainWindowHost;
class CMOXPopupMenu;
class CMOXTreeWidget;
class CVRQSearchLineEdit;
class QAction;
class QPixmap;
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
        // Saved column text that is empty also fits the columns to their
        // contents (it always sorts by the first column).
        bool fitEmptyColumns;
        // The pictures of the window's failure messages: a status's own text
        // shows under icon, the server's error text under textIcon (null:
        // none).
        QPixmap** icon;
        QPixmap** textIcon;
        // With fewer than two rows selected, a view or edit dialog gets the
        // record of every row, rows the search hides included; else of the
        // rows walked down from the top row (QTreeWidget::itemBelow, which
        // passes over hidden rows).
        bool dialogTakesHiddenRows = false;
        // A saved column text whose first sort key is -1 sorts by the first
        // column, ascending; else it keeps the list's keys as they are.
        bool noSortKeySortsFirstColumn = false;
    };
    // menuOwner: the main window the context menu reports to (null: none).
    CMOXAdminListView(QWidget* parent, MOXMainWindowHost* mainWindow, const Kind& kind, MOXMainWindowHost* menuOwner);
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
    // After a change: under the wait cursor, this window's list filled again,
    // then the other window's (the other window first when otherFirst).
    void RefreshBoth(bool otherFirst = false);
    // A failed command told: the server's error text in a plain box when
    // there is one, else the status's own text after the prefix.
    void ReportFailure(uint8_t status, const char* prefix);
    // The main window's maker's part: the window given its connection's
    // saved column text (saved: where the main window keeps it), which it
    // gets back when the window closes.
    static CVRMDIWindow* WithSavedColumns(CMOXAdminListView* window, MOXMainWindowHost* mainWindow, CZQString& saved);
    // Copies of the dialog rows' records (recordOf: a row's record), for a
    // view or edit dialog; made under the wait cursor.
    template <class List, class Record>
    std::unique_ptr<List> DialogCopies(Record* (*recordOf)(const QTreeWidgetItem*), bool (List::*add)(Record*)) const {
        CVRChangeCursor wait(Qt::WaitCursor);
        auto copies = std::make_unique<List>();
        for (QTreeWidgetItem* row : DialogRows())
            if (const Record* record = recordOf(row)) (copies.get()->*add)(record->Clone());
        return copies;
    }
    // A record dialog (view, edit or add) run to its end and gone, then
    // both windows refreshed when it edited (edit mode) or was accepted, in
    // RefreshBoth's order.
    void RunRecordDialog(std::unique_ptr<QDialog> dialog, bool edited, bool otherFirst = false);
    // Delete's frame around the window's removal of the selected records:
    // the question asked, the connection held (the wait cursor while it is
    // made) and the main window's refreshes held off while remove runs,
    // then both windows refreshed.
    void DeleteSelected(const char* question,
                        const std::function<void(CMOXClientCacheManager& cache)>& remove);
    // The first selected row's record id (kNoRecord for none).
    uint32_t FirstSelectedId() const;
    // The rows to hand a view or edit dialog: the selection when it holds
    // two or more, else the rows from the top down (Kind's
    // dialogTakesHiddenRows).
    std::vector<QTreeWidgetItem*> DialogRows() const;

    MOXMainWindowHost* m_mainWindow;
    CMOXPopupMenu* m_pContextMenu = nullptr;
    QPushButton* m_buttonFifth = nullptr;
    QAction* m_actionFifth = nullptr;

private:
    void ConnectSelection(bool on);

    Kind m_kind;
};

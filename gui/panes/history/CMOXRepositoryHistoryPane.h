// CMOXRepositoryHistoryPane: the history pane of a repository. It drives one
// CMOXRepositoryHistoryController over its details tree: user and action
// filters built from what the model has seen, a date filter and the file and
// recursion options that fetch again, a column menu and the column layout
// kept per server, and Details, View Changelist and View File History on the
// selected event.
//
// Column layout text: "v_0;", then "logical,width;" for each shown column
// wider than 0 in visual order, then "Sort" column "," order ";" for the
// primary sort ("Sort1,0;" without one) and, when set, the secondary sort.
#pragma once

#include <memory>

#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "gui/panes/history/CMOXRepositoryHistoryController.h"

class CMOXActions;
class CMOXFileList;
class CMOXPopupMenu;
class QAction;

class CMOXRepositoryHistoryPane : public CMOXAbstractHistoryPane {
    Q_OBJECT

public:
    CMOXRepositoryHistoryPane(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXRepositoryHistoryPane() override;

    void SetIsHistoryOfRemovedItem(bool removed) override;
    bool SetItemToHistory(const CZQString& branch, bool flag, CMOXFileListObj* repository,
                          CMOXFileListObj* second) override;
    CMOXEvent* GetEventDetailsForIndex(const QModelIndex& index, CZQString& fullPath, CZQString& branch) override;
    void SaveColumnState() override;
    CZQString GetColumnState() override;
    void RestoreColumnState() override;
    void SetColumnState(const CZQString& state) override;
    void InitializeCtrls() override;

    void FetchHistory();
    void Resort();
    void PopulateFilterCombos();
    bool IsDetailsColumnVisible(int column) const;

    CMOXRepositoryHistoryController& GetController() { return m_controller; }
    CMOXPopupMenu* GetColumnMenu() const { return m_columnMenu; }
    CMOXPopupMenu* GetListMenu() const { return m_listMenu; }
    CMOXActions* GetListActions() const { return m_listActions.get(); }
    CMOXActions* GetColumnActions() const { return m_columnActions.get(); }

public slots:
    void slotUpdateButtonEnables() override;
    void slotFilterByDateToggled(bool on) override;
    void slotIncludeFileHistoryToggled(bool on) override;
    void slotListRecursivelyToggled(bool on) override;
    void slotDetails() override;
    void slotViewChangelist() override;
    void slotFileHistory() override;
    void slotFilterByDtChanged() override;
    void slotFilterByUserChanged() override;
    void slotFilterByActionChanged() override;
    void slotContextMenuHeader(const QPoint& position);
    void slotContextMenu(const QPoint& position);
    void slotCustomColumnActionClicked(QAction* action);

protected:
    // The dialogs this pane opens (history details, the changelist's
    // details, a file's history); each returns whether it changed anything
    // on the server (the history is then fetched again).
    virtual bool RunDetailsDialog(const QModelIndex& index);
    virtual bool RunChangelistDialog(const CZQString& mainline, uint32_t changelistId);
    virtual bool RunFileHistoryDialog(const CZQString& branch, bool flag, CMOXFileListObj* first,
                                      CMOXFileListObj* second, uint32_t eventId);

private:
    // The since date the range box gives (infinitely old when off).
    CVRDateTime SinceDate() const;
    void ApplyDefaultColumns();
    void UpdateCustomContextMenuForHeader();

    std::unique_ptr<CMOXActions> m_columnActions;
    CMOXPopupMenu* m_columnMenu;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_listActions;
    CMOXPopupMenu* m_listMenu;
    CMOXRepositoryHistoryController m_controller;
    bool m_flag = false;
};

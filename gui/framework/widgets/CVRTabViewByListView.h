// CVRTabViewByListView: a page stack chosen from a list. At construction it
// takes the pages of a tab widget designed on a form, puts them into itself
// in the tab widget's place, and lists their titles in the form's tree
// widget; selecting an entry shows its page. A tab title starting with "@"
// becomes an entry indented under the entry before it (the "@" dropped), so
// the list shows groups of pages. Each entry holds its title in the display
// and accessible-text roles and its page's pointer under Qt::UserRole.
//
// Flow: list selection -> slotListViewSelectionChanged -> the entry's page
// is raised. A click on another entry, or Up and Down in the list, first ask
// OnPageChange, which a dialog overrides to keep the user on a page.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QTreeWidget>

class QTabWidget;

class CVRTabViewByListView : public QStackedWidget {
    Q_OBJECT

public:
    // The tab widget must sit in a box layout; otherwise the stack stays
    // empty and the tab widget stays where it is. The list is not owned.
    CVRTabViewByListView(QWidget* parent, QTabWidget* tabs, QTreeWidget* list, const char* name,
                         Qt::WindowFlags flags, bool allowCollapse);

    bool eventFilter(QObject* object, QEvent* event) override;
    // Asked before the user moves from one entry to another; false keeps
    // the current page.
    virtual bool OnPageChange(QTreeWidgetItem* from, QTreeWidgetItem* to);

    // With no entry of that title the list's current item is cleared.
    void SetCurrentPage(const char* title);
    void GotoPage(int pageIndex);
    QTreeWidgetItem* GetItemForPage(QWidget* page) const;
    QTreeWidgetItem* GetItemForPageIdx(int pageIndex) const;
    static void* GetTreeItemDataVoidPtr(QTreeWidgetItem* item);
    static void SetTreeItemDataVoidPtr(QTreeWidgetItem* item, void* pointer);
    // False, with the text unchanged, when nothing is selected.
    bool GetSelectedListViewText(QString& text) const;
    void* GetSelectedTreeItemDataVoidPtr() const;

    // A top-level entry joins the group of the entry before it.
    void IndentItem(const char* title);
    void IndentItem(QTreeWidgetItem* item);
    static void IndentFromPrevItem(QTreeWidgetItem* item, QTreeWidgetItem* previous);

    // An entry removed from the list keeps its page in the stack; its
    // children move up into its place.
    void RemoveItemByName(const char* title);
    bool RemoveListItemForPage(int pageIndex);
    bool SetPageHidden(QWidget* page);

    // The list gets exactly the width of its widest entry.
    void SetListViewWidth();

    QTreeWidget* ListView() const { return m_list; }
    QTreeWidgetItem* CurrentPageEntry() const { return m_currentEntry; }
    static const QString& IndentMarker();

protected slots:
    void slotListViewSelectionChanged();
    void OnItemCollapsed(QTreeWidgetItem* item);

private:
    void TakeOverTabs(QTabWidget* tabs);
    // Every entry, depth first, in the order the list shows them.
    QList<QTreeWidgetItem*> EntriesInOrder() const;
    QTreeWidgetItem* FindEntry(const char* title) const;
    void DeleteEntry(QTreeWidgetItem* item);
    bool FilterPress(QEvent* event);
    bool FilterKey(QEvent* event);

    QPointer<QTreeWidget> m_list;  // the form's, which may go first
    QObject* m_viewport = nullptr;  // compared only, never called
    QTreeWidgetItem* m_currentEntry = nullptr;
    bool m_allowCollapse;
};

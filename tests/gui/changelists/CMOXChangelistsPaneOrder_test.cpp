// The order of a changelists tree's rows: changelist ids as numbers, equal
// dates decided by the secondary column in its own order under a descending
// primary one, actions by the names of their kinds then their paths, and
// comments by the whole text rather than the shortened one.
#include <QtTest>
#include <memory>
#include <vector>

#include "gui/changelists/CMOXChangelistTreeWidgetItem.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"
#include "support/qt/QtTestMain.h"

namespace {

using Item = CMOXChangelistTreeWidgetItem;

// A tree of six columns whose rows point at the records the fixture owns.
struct Tree {
    Tree() : widget(nullptr, true) { widget.setColumnCount(6); }

    Item* Changelist(const char* name, uint32_t id, int64_t seconds, const char* user) {
        auto* record = new CMOXChangelist();
        record->SetDBRecordID(id);
        record->m_name = name;
        record->m_user = user;
        record->m_date.SetDateTimeFromSeconds(static_cast<long>(seconds));
        changelists.emplace_back(record);
        auto* row = new Item(&widget, QStringList{name, "", QString::number(id), "", "", user});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
        return row;
    }

    template <class Event>
    Item* Action(Item* parent, const char* path, const std::string& comment) {
        auto* event = new Event();
        event->SetComment(CZQString::fromUTF8(comment.c_str()));
        events.emplace_back(event);
        auto* row = new Item(parent, QStringList{path, "", "", event->GetNameForEventType(),
                                                 QString::fromStdString(comment.substr(0, 5))});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(event)));
        return row;
    }

    void Sort(int primary, Qt::SortOrder order, int secondary, Qt::SortOrder secondaryOrder) {
        widget.Sort(primary, order, secondary, secondaryOrder);
    }

    QStringList Top() const {
        QStringList names;
        for (int i = 0; i < widget.topLevelItemCount(); ++i) names << widget.topLevelItem(i)->text(0);
        return names;
    }

    QStringList Children(int top) const {
        QStringList names;
        QTreeWidgetItem* row = widget.topLevelItem(top);
        for (int i = 0; i < row->childCount(); ++i) names << row->child(i)->text(0);
        return names;
    }

    CMOXTreeWidget widget;
    std::vector<std::unique_ptr<CMOXChangelist>> changelists;
    std::vector<std::unique_ptr<CMOXChangelistEvent>> events;
};

}  // namespace

class CMOXChangelistTreeWidgetItemTest : public QObject {
    Q_OBJECT

private slots:
    void idsSortAsNumbers() {
        Tree tree;
        tree.Changelist("c", 100, 0, "ann");
        tree.Changelist("a", 9, 0, "ann");
        tree.Changelist("b", 10, 0, "ann");
        tree.Sort(CMOXChangelistsPane::kColumnID, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(tree.Top(), (QStringList{"a", "b", "c"}));
        tree.Sort(CMOXChangelistsPane::kColumnID, Qt::DescendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(tree.Top(), (QStringList{"c", "b", "a"}));
    }

    // Later dates first; the two of one date in ascending order of users.
    void secondaryKeepsItsOwnOrder() {
        Tree tree;
        tree.Changelist("early", 1, 1000, "zed");
        tree.Changelist("late-b", 2, 2000, "bob");
        tree.Changelist("late-a", 3, 2000, "ann");
        tree.Sort(CMOXChangelistsPane::kColumnComment, Qt::DescendingOrder, CMOXChangelistsPane::kColumnUser,
                  Qt::AscendingOrder);
        QCOMPARE(tree.Top(), (QStringList{"late-a", "late-b", "early"}));
    }

    // By Action with Changelist/File second: changelists by name, actions by
    // their kinds' names, the same kind by path.
    void actionsByKindThenPath() {
        Tree tree;
        Item* second = tree.Changelist("Second", 1, 0, "ann");
        Item* first = tree.Changelist("First", 2, 0, "ann");
        tree.Action<CMOXChangelistRemoveEvent>(first, "Main/z.txt", "");
        tree.Action<CMOXChangelistCheckInEvent>(first, "Main/b.txt", "");
        tree.Action<CMOXChangelistAddEvent>(first, "Main/y.txt", "");
        tree.Action<CMOXChangelistAddEvent>(first, "Main/x.txt", "");
        tree.Action<CMOXChangelistAddEvent>(second, "Main/a.txt", "");
        tree.Sort(CMOXChangelistsPane::kColumnAction, Qt::AscendingOrder, CMOXChangelistsPane::kColumnName,
                  Qt::AscendingOrder);
        QCOMPARE(tree.Top(), (QStringList{"First", "Second"}));
        QCOMPARE(tree.Children(0), (QStringList{"Main/x.txt", "Main/y.txt", "Main/b.txt", "Main/z.txt"}));
    }

    // Comments that look the same once shortened still sort by their whole text.
    void commentsByWholeText() {
        Tree tree;
        Item* changelist = tree.Changelist("One", 1, 0, "ann");
        tree.Action<CMOXChangelistCheckInEvent>(changelist, "Main/second.txt", "aaaaa-2");
        tree.Action<CMOXChangelistCheckInEvent>(changelist, "Main/first.txt", "aaaaa-1");
        tree.Sort(CMOXChangelistsPane::kColumnComment, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(tree.Children(0), (QStringList{"Main/first.txt", "Main/second.txt"}));
        tree.Sort(CMOXChangelistsPane::kColumnComment, Qt::DescendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(tree.Children(0), (QStringList{"Main/second.txt", "Main/first.txt"}));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistTreeWidgetItemTest)

#include "CMOXChangelistsPaneOrder_test.moc"

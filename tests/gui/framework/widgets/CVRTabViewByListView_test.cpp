// The page stack chosen from a list: a form's tabs become entries (marked
// titles grouped under the entry before them), a selected entry shows its
// page, a page change can be refused, hidden pages lose their entry while
// the pages around them stay reachable, and the list is as wide as its
// widest entry.
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "support/qt/QtTestMain.h"

namespace {

// Counts the questions and answers them with `allow`.
class GuardedStack : public CVRTabViewByListView {
public:
    using CVRTabViewByListView::CVRTabViewByListView;
    bool OnPageChange(QTreeWidgetItem* from, QTreeWidgetItem* to) override {
        ++asked;
        lastFrom = from;
        lastTo = to;
        return allow;
    }
    int asked = 0;
    bool allow = true;
    QTreeWidgetItem* lastFrom = nullptr;
    QTreeWidgetItem* lastTo = nullptr;
};

// A form as the designer leaves it: the list and the tab widget side by
// side in a horizontal box, one page per title.
struct Form {
    QDialog dialog;
    QTreeWidget* list = new QTreeWidget;
    QTabWidget* tabs = new QTabWidget;
    QList<QWidget*> pages;
    GuardedStack* stack = nullptr;

    explicit Form(const QStringList& titles, bool allowCollapse = true, bool box = true) {
        dialog.setWindowTitle(QStringLiteral("Page Stack"));
        for (const QString& title : titles) {
            const QString name = title.startsWith('@') ? title.mid(1) : title;
            pages << new QLabel(QStringLiteral("The %1 page").arg(name));
            pages.last()->setObjectName(name);
            tabs->addTab(pages.last(), title);
        }
        if (box) {
            auto* row = new QHBoxLayout(&dialog);
            row->addWidget(list);
            row->addWidget(tabs, 3);
        } else {
            auto* grid = new QGridLayout(&dialog);
            grid->addWidget(list, 0, 0);
            grid->addWidget(tabs, 0, 1);
        }
        stack = new GuardedStack(&dialog, tabs, list, "pages", Qt::Widget, allowCollapse);
    }
    // "General(Comments,Changelists),Merge": titles with children in brackets.
    QString Shape() const {
        QStringList top;
        for (int i = 0; i < list->topLevelItemCount(); ++i) top << Shape(list->topLevelItem(i));
        return top.join(',');
    }
    static QString Shape(const QTreeWidgetItem* item) {
        QStringList children;
        for (int i = 0; i < item->childCount(); ++i) children << Shape(item->child(i));
        return children.isEmpty() ? item->text(0) : item->text(0) + '(' + children.join(',') + ')';
    }
    QTreeWidgetItem* Entry(const QString& title) const {
        const QList<QTreeWidgetItem*> found = list->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QWidget* Page(const QString& title) const { return dialog.findChild<QWidget*>(title); }
    void Click(QTreeWidgetItem* entry) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    }
    bool Show() {
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog);
    }
};

const QStringList kFourTabs{"General", "@Comments", "@Changelists", "Merge"};

}  // namespace

class CVRTabViewByListViewTest : public QObject {
    Q_OBJECT

private slots:
    void entriesFromTitles_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("shape");
        QTest::newRow("groups") << kFourTabs << "General(Comments,Changelists),Merge";
        QTest::newRow("marker twice") << QStringList{"General", "@@Special"} << "General(@Special)";
        QTest::newRow("first marked") << QStringList{"@First", "Second"} << "First,Second";
        QTest::newRow("two groups") << QStringList{"A", "@a1", "B", "@b1", "@b2"} << "A(a1),B(b1,b2)";
        QTest::newRow("no tabs") << QStringList{} << "";
    }
    void entriesFromTitles() {
        QFETCH(QStringList, titles);
        QFETCH(QString, shape);
        Form form(titles);
        QCOMPARE(form.Shape(), shape);
        QCOMPARE(form.stack->count(), titles.size());
        QCOMPARE(form.tabs->count(), 0);
        QVERIFY(form.tabs->isHidden());
        QCOMPARE(form.dialog.layout()->indexOf(form.stack), 1);
        QCOMPARE(form.dialog.layout()->indexOf(form.tabs), -1);
        QCOMPARE(static_cast<QBoxLayout*>(form.dialog.layout())->stretch(1), 3);
        QVERIFY(form.list->header()->isHidden());
        for (int i = 0; i < form.stack->count(); ++i) {
            QTreeWidgetItem* entry = form.stack->GetItemForPageIdx(i);
            QVERIFY(entry);
            QCOMPARE(CVRTabViewByListView::GetTreeItemDataVoidPtr(entry), static_cast<void*>(form.pages[i]));
            QCOMPARE(entry->data(0, Qt::AccessibleTextRole).toString(), entry->text(0));
            if (entry->childCount() > 0) QVERIFY(entry->isExpanded());
        }
        if (!titles.isEmpty()) {
            QCOMPARE(form.stack->currentWidget(), form.pages[0]);
            QCOMPARE(form.stack->CurrentPageEntry(), form.list->topLevelItem(0));
        }
    }

    void aTabWidgetOutsideABoxStaysPut() {
        Form form(kFourTabs, true, false);
        QCOMPARE(form.stack->count(), 0);
        QCOMPARE(form.tabs->count(), 4);
        QCOMPARE(form.list->topLevelItemCount(), 0);
    }

    void eachEntryShowsItsPage() {
        Form form(kFourTabs);
        QVERIFY(form.Show());
        const QStringList titles{"Comments", "Merge", "Changelists", "General"};
        for (const QString& title : titles) {
            form.Click(form.Entry(title));
            QCOMPARE(form.stack->currentWidget(), form.Page(title));
            QString selected;
            QVERIFY(form.stack->GetSelectedListViewText(selected));
            QCOMPARE(selected, title);
            QCOMPARE(form.stack->GetSelectedTreeItemDataVoidPtr(), static_cast<void*>(form.Page(title)));
        }
        QCOMPARE(form.stack->asked, 4);
        form.Click(form.Entry("General"));  // already selected: not asked again
        QCOMPARE(form.stack->asked, 4);
        form.stack->SetCurrentPage("Merge");
        QCOMPARE(form.stack->currentWidget(), form.Page("Merge"));
        form.stack->GotoPage(1);
        QCOMPARE(form.stack->currentWidget(), form.Page("Comments"));
        form.stack->SetCurrentPage("Nowhere");
        QCOMPARE(form.list->currentItem(), nullptr);
        QCOMPARE(form.stack->currentWidget(), form.Page("Comments"));
        form.list->clearSelection();
        QString kept = QStringLiteral("kept");
        QVERIFY(!form.stack->GetSelectedListViewText(kept));
        QCOMPARE(kept, QStringLiteral("kept"));
        QCOMPARE(form.stack->GetSelectedTreeItemDataVoidPtr(), nullptr);
    }

    void aRefusedChangeKeepsThePage_data() {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    void aRefusedChangeKeepsThePage() {
        QFETCH(bool, allow);
        Form form(kFourTabs);
        QVERIFY(form.Show());
        form.stack->allow = allow;
        QTreeWidgetItem* general = form.Entry("General");
        form.list->setFocus();
        QTest::keyClick(form.list, Qt::Key_Down);
        QCOMPARE(form.stack->asked, 1);
        QCOMPARE(form.stack->lastFrom, general);
        QCOMPARE(form.stack->lastTo, form.Entry("Comments"));
        QCOMPARE(form.stack->currentWidget(), form.Page(allow ? "Comments" : "General"));
        QTreeWidgetItem* from = form.stack->CurrentPageEntry();
        form.Click(form.Entry("Merge"));
        QCOMPARE(form.stack->asked, 2);
        QCOMPARE(form.stack->lastFrom, from);
        QCOMPARE(form.stack->lastTo, form.Entry("Merge"));
        QCOMPARE(form.stack->currentWidget(), form.Page(allow ? "Merge" : "General"));
        form.stack->GotoPage(0);
        QCOMPARE(form.stack->currentWidget(), form.Page("General"));
        QTest::keyClick(form.list, Qt::Key_Up);  // nothing above the first entry: not asked
        QCOMPARE(form.stack->asked, 2);
    }

    void collapsingFollowsTheSetting_data() {
        QTest::addColumn<bool>("allowCollapse");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void collapsingFollowsTheSetting() {
        QFETCH(bool, allowCollapse);
        Form form(kFourTabs, allowCollapse);
        QTreeWidgetItem* general = form.Entry("General");
        form.list->collapseItem(general);
        QCOMPARE(general->isExpanded(), !allowCollapse);
    }

    void theListIsAsWideAsItsWidestEntry() {
        Form form({"General", "@A much longer indented title", "Merge"});
        const QFontMetrics metrics(form.list->font());
        const int expected = metrics.horizontalAdvance("A much longer indented title") + 2 * form.list->indentation();
        QCOMPARE(form.list->minimumWidth(), expected);
        QCOMPARE(form.list->maximumWidth(), expected);
        form.stack->RemoveItemByName("A much longer indented title");
        QCOMPARE(form.list->maximumWidth(), metrics.horizontalAdvance("General") + form.list->indentation());
    }

    void aHiddenPageLosesItsEntryOnly() {
        Form form({"General", "@Comments", "@Changelists", "Merge", "Advanced"});
        QVERIFY(form.Show());
        QVERIFY(!form.stack->SetPageHidden(nullptr));
        QWidget* advanced = form.Page("Advanced");
        QVERIFY(form.stack->SetPageHidden(advanced));
        QVERIFY(advanced->isHidden());
        QCOMPARE(form.Shape(), QStringLiteral("General(Comments,Changelists),Merge"));
        QCOMPARE(form.stack->indexOf(advanced), 4);
        QVERIFY(!form.stack->SetPageHidden(advanced));  // no entry any more
        // The later entry is still found by name after an earlier one went.
        QVERIFY(form.stack->SetPageHidden(form.Page("Comments")));
        form.stack->RemoveItemByName("Merge");
        QCOMPARE(form.Shape(), QStringLiteral("General(Changelists)"));
        QVERIFY(form.stack->RemoveListItemForPage(0));
        QCOMPARE(form.Shape(), QStringLiteral("Changelists"));  // the group's child keeps its entry
        QVERIFY(!form.stack->RemoveListItemForPage(0));
        QCOMPARE(form.stack->CurrentPageEntry(), form.Entry("Changelists"));
        form.Click(form.Entry("Changelists"));
        QCOMPARE(form.stack->currentWidget(), form.Page("Changelists"));
        QCOMPARE(form.stack->count(), 5);
    }

    void removingTheCurrentEntryForgetsIt() {
        Form form(kFourTabs);
        QVERIFY(form.Show());
        form.Click(form.Entry("Merge"));
        QTreeWidgetItem* merge = form.Entry("Merge");
        QVERIFY(form.stack->SetPageHidden(form.Page("Merge")));
        QTreeWidgetItem* current = form.stack->CurrentPageEntry();
        QVERIFY(current != merge);
        const QList<QTreeWidgetItem*> all = form.list->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive);
        QVERIFY(!current || all.contains(current));
        form.Click(form.Entry("Comments"));
        QCOMPARE(form.stack->lastFrom, current);
        QCOMPARE(form.stack->currentWidget(), form.Page("Comments"));
    }

    void indentingByHand() {
        Form form({"General", "Comments", "Merge"});
        form.stack->IndentItem("Comments");
        form.stack->IndentItem("Nowhere");
        form.stack->IndentItem(static_cast<QTreeWidgetItem*>(nullptr));
        form.stack->IndentItem("General");
        QCOMPARE(form.Shape(), QStringLiteral("General(Comments),Merge"));
        CVRTabViewByListView::IndentFromPrevItem(form.Entry("Comments"), form.Entry("Merge"));
        CVRTabViewByListView::IndentFromPrevItem(form.Entry("General"), form.Entry("Merge"));
        QCOMPARE(form.Shape(), QStringLiteral("General,Merge(Comments)"));
    }

    void picture() {
        Form form({"Application Settings", "@Display", "@Confirmations", "Get Files", "@Local Files", "Check In"});
        form.dialog.resize(520, 260);
        QVERIFY(form.Show());
        form.Click(form.Entry("Display"));
        QVERIFY(form.dialog.grab().save(tmoxqtest::TestOutputPath(QStringLiteral("page-stack.png"))));
    }
};
TMOX_QTEST_CLASS(CVRTabViewByListViewTest)

#include "CVRTabViewByListView_test.moc"

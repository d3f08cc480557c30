// The tree combo box: pre-order numbering that counts collapsed items, the
// closed box showing the chosen item, and commits only on a click on a
// selectable item, Return or Enter (arrows, Escape, F4, the chosen item again
// and items that cannot be chosen emit nothing), and a second model shown in
// the same drop-down in place of the first.
#include "gui/framework/widgets/CMOXHierarchicalComboBox.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "support/qt/QtTestMain.h"

namespace {

// A (A1, A2), B, C (C1); C is a heading that cannot be chosen.
// Pre-order: A 0, A1 1, A2 2, B 3, C 4, C1 5.
struct Host {
    // Declared first and so destroyed last: the combo box is a child of the window and outlives
    // the two models, which go before it.
    QWidget window;
    QStandardItemModel source;
    QSortFilterProxyModel tree;
    CMOXHierarchicalComboBox* combo;
    // Both signals write to one list, so a comparison checks their number and their order
    // together: a choice of B has to give "changed B" and then "activated 3".
    QStringList events;

    Host() {
        auto* a = new QStandardItem(QStringLiteral("A"));
        a->appendRow(new QStandardItem(QStringLiteral("A1")));
        a->appendRow(new QStandardItem(QStringLiteral("A2")));
        auto* c = new QStandardItem(QStringLiteral("C"));
        // Enabled but not selectable. The heading still takes part in the tree and in the
        // numbering, and its child C1 can be chosen.
        c->setFlags(Qt::ItemIsEnabled);
        c->appendRow(new QStandardItem(QStringLiteral("C1")));
        source.appendRow(a);
        source.appendRow(new QStandardItem(QStringLiteral("B")));
        source.appendRow(c);
        tree.setSourceModel(&source);
        window.setGeometry(0, 0, 400, 300);
        combo = new CMOXHierarchicalComboBox(&window);
        combo->setGeometry(10, 10, 150, 24);
        // The box gets the proxy, not the source, so the indexes passed to it or to its view have
        // to come from the proxy, as those from Item do.
        combo->SetModel(&tree);
        combo->SetDisplayCurrentAsSelected(true);
        // The signal carries its index by non-const reference, so the lambda has to take it the
        // same way.
        QObject::connect(combo, &CMOXComboBox::signalComboBoxSelectionChanged, [this](QModelIndex& index) {
            events << QStringLiteral("changed ") + index.data().toString();
        });
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated),
                         [this](int row) { events << QStringLiteral("activated %1").arg(row); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    CMOXTreeViewForComboBox* view() const { return combo->GetTree(); }
    // Searches the whole tree from its first top row and stops at one hit. The match is exact, so
    // "A" does not find "A1"; a text that is not there gives an invalid index.
    QModelIndex Item(const QString& text) const {
        const QModelIndexList found =
            tree.match(tree.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    // Picks an item by its pre-order number and then empties the log, so that later comparisons
    // see just what the user's actions caused.
    void Choose(int n) {
        combo->SetComboBoxByIndex(n);
        events.clear();
    }
    void Click(const QString& text) {
        // Scrolling first brings the item into view, opening collapsed parents if need be.
        // visualRect is in viewport coordinates, which is why the click goes to the viewport and
        // not to the view.
        view()->scrollTo(Item(text));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(Item(text)).center());
    }
};

}  // namespace

class CMOXHierarchicalComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }

    void preOrderNumbering() {
        Host host;
        CMOXHierarchicalComboBoxProxyModel* flat = host.combo->GetFlatModel();
        const QStringList order = {"A", "A1", "A2", "B", "C", "C1"};
        // Runs one step past the end: the tree has six items, numbered 0 to 5, so n = 6 must give
        // an invalid index.
        for (int n = 0; n <= order.size(); ++n) {
            int left = n;
            const QModelIndex found = flat->FindIndexOfNthItem_Private(left, QModelIndex());
            QCOMPARE(found.isValid(), n < order.size());
            if (!found.isValid()) continue;
            // Calls the base class's data on purpose. The model's own version gives nothing while
            // the box is closed without a choice, as the check after the loop shows.
            QCOMPARE(flat->QSortFilterProxyModel::data(found).toString(), order.at(n));
            // Starts from a number that no item can have, so a call that left it unset would fail
            // the comparison. For every item the two lookups must be each other's inverse.
            int number = -7;
            QVERIFY(flat->GetRowCountIgnoringDepthForIndex_Private(found, number, QModelIndex()));
            QCOMPARE(number, n);
        }
        // Closed, nothing chosen: no data at all.
        QVERIFY(!flat->data(flat->index(0, 0)).isValid());

        // Number 3 is B, because A, A1 and A2 come before it even though A is collapsed. Counting
        // the visible rows would give B the number 1.
        host.Choose(3);
        QCOMPARE(host.combo->GetCurrentRow(), 3);
        QCOMPARE(host.combo->currentText(), QStringLiteral("B"));
        QVERIFY(host.combo->IsCurrentIndex(host.Item(QStringLiteral("B"))));
        QVERIFY(!host.combo->IsCurrentIndex(host.Item(QStringLiteral("A2"))));
        host.combo->showPopup();
        // Opening and closing a branch changes the visible rows, which must not disturb the stored
        // choice.
        host.view()->expand(host.Item(QStringLiteral("A")));
        host.view()->collapse(host.Item(QStringLiteral("A")));
        QTest::keyClick(host.view(), Qt::Key_Escape);
        QCOMPARE(host.combo->GetCurrentRow(), 3);  // collapsed items still count
        QCOMPARE(host.combo->currentText(), QStringLiteral("B"));
        QVERIFY(host.events.isEmpty());

        host.combo->addItem(QStringLiteral("extra"));
        host.combo->insertItem(0, QStringLiteral("extra"));
        // The combo box's own ways of adding entries must not write through to the model: the
        // three top rows A, B and C are still all there is.
        QCOMPARE(host.source.rowCount(), 3);
    }

    void commitsOnlyOnClickReturnOrEnter_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("open");
        // From A1 (row 1), everything expanded. d/u: Down/Up, r: Return,
        // n: Enter, e: Escape, f: F4, l: Left, c then a name: click.
        QTest::newRow("arrows emit nothing") << "ddu"
                                             << "A1" << QStringList() << true;
        QTest::newRow("escape after moving") << "dde"
                                             << "A1" << QStringList() << false;
        QTest::newRow("F4 after moving") << "df"
                                         << "A1" << QStringList() << false;
        // One Down leads from A1 to A2, which is number 2. Return reports the changed item first
        // and the number after it, and closes the drop-down.
        QTest::newRow("return commits") << "dr"
                                        << "A2" << QStringList{"changed A2", "activated 2"} << false;
        QTest::newRow("enter commits") << "ddn"
                                       << "B" << QStringList{"changed B", "activated 3"} << false;
        // Return on the item already chosen closes the drop-down without a signal, since nothing
        // has changed.
        QTest::newRow("return on the chosen item") << "r"
                                                   << "A1" << QStringList() << false;
        // A1 has no children to collapse, so Left goes up to A, and Return then commits number 0.
        QTest::newRow("left moves to the parent") << "lr"
                                                  << "A" << QStringList{"changed A", "activated 0"} << false;
        QTest::newRow("click another item") << "cB"
                                            << "B" << QStringList{"changed B", "activated 3"} << false;
        QTest::newRow("click the chosen item") << "cA1"
                                               << "A1" << QStringList() << false;
        // The heading takes the click without being chosen. The drop-down has to stay open so that
        // the user can go on to one of its children.
        QTest::newRow("click a heading") << "cC"
                                         << "A1" << QStringList() << true;
        // Goes on from the case above: after the click on C the drop-down is still open, and C1
        // can be chosen as number 5.
        QTest::newRow("heading, then a child") << "cCcC1"
                                               << "C1" << QStringList{"changed C1", "activated 5"} << false;
    }
    void commitsOnlyOnClickReturnOrEnter() {
        QFETCH(QString, actions);
        QFETCH(QString, chosen);
        QFETCH(QStringList, events);
        QFETCH(bool, open);
        Host host;
        // Needed before the keys are played: with A collapsed, Down from it would skip A1 and A2
        // and the rows in the table above would not fit.
        host.combo->ExpandAllItems();
        host.Choose(1);
        host.combo->showPopup();
        QVERIFY(host.combo->GetPopupFrame()->isVisible());
        QCOMPARE(host.view()->currentIndex(), host.Item(QStringLiteral("A1")));
        // Plays the action string one letter at a time. A click uses up further characters, so its
        // case moves i forward itself.
        for (int i = 0; i < actions.size(); ++i) {
            switch (actions.at(i).toLatin1()) {
                case 'd':
                    QTest::keyClick(host.view(), Qt::Key_Down);
                    break;
                case 'u':
                    QTest::keyClick(host.view(), Qt::Key_Up);
                    break;
                case 'r':
                    QTest::keyClick(host.view(), Qt::Key_Return);
                    break;
                case 'n':
                    QTest::keyClick(host.view(), Qt::Key_Enter);
                    break;
                case 'e':
                    QTest::keyClick(host.view(), Qt::Key_Escape);
                    break;
                case 'f':
                    QTest::keyClick(host.view(), Qt::Key_F4);
                    break;
                case 'l':
                    QTest::keyClick(host.view(), Qt::Key_Left);
                    break;
                case 'c': {
                    // The name is one letter and the digits after it. In "cCcC1" the first click
                    // reads C and stops at the next c, the second reads C and 1 and clicks C1.
                    QString name(actions.at(++i));
                    while (i + 1 < actions.size() && actions.at(i + 1).isDigit()) name += actions.at(++i);
                    host.Click(name);
                    break;
                }
            }
        }
        QCOMPARE(host.events, events);
        QCOMPARE(host.combo->currentText(), chosen);
        QCOMPARE(host.combo->GetPopupFrame()->isVisible(), open);
        // Closes the rows that leave the drop-down open, so that the checks below hold for all
        // rows in the closed state.
        if (open) host.combo->hidePopup();
        // Closed without a choice: the earlier selection is back.
        QCOMPARE(host.view()->selectionModel()->selectedIndexes().value(0), host.Item(chosen));
        QVERIFY(!host.combo->IsSelectionDisabled());
        // Compared a second time because closing the drop-down and restoring the selection must
        // not send signals of their own.
        QCOMPARE(host.events, events);
    }

    // A click on an item's branch indicator expands it without closing, and
    // the drop-down fits its height to the rows now shown.
    void expandArrowKeepsTheDropDownOpen() {
        Host host;
        host.Choose(3);
        host.combo->showPopup();
        QWidget* frame = host.combo->GetPopupFrame();
        // Taken while A is still collapsed, as the height to grow from and, after collapsing
        // again, to return to.
        const int before = frame->height();
        const QModelIndex a = host.Item(QStringLiteral("A"));
        const QRect cell = host.view()->visualRect(a);
        // The branch indicator lies in the indentation to the left of the cell, so the click goes
        // half an indentation before its left edge. With an indentation of 20 and a cell starting
        // at 20, that is x = 10.
        QTest::mouseClick(host.view()->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() - host.view()->indentation() / 2, cell.center().y()));
        QVERIFY(host.view()->isExpanded(a));
        QVERIFY(frame->isVisible());
        QVERIFY(frame->height() > before);
        QVERIFY(host.events.isEmpty());
        // Left on the expanded item collapses it, again without a choice.
        host.view()->setCurrentIndex(a);
        // On an expanded item Left collapses it and stays there. It moves to the parent when there
        // is nothing to collapse, as the "lr" row above shows.
        QTest::keyClick(host.view(), Qt::Key_Left);
        QVERIFY(!host.view()->isExpanded(a));
        QCOMPARE(frame->height(), before);
        QTest::keyClick(host.view(), Qt::Key_Escape);
        QVERIFY(host.events.isEmpty());
        // The highlight was on A when Escape closed the drop-down, but the choice is still the B
        // made at the start.
        QCOMPARE(host.combo->currentText(), QStringLiteral("B"));
    }

    // A second model takes the first one's place in the same drop-down,
    // which keeps what was set on it: the box shows and picks the new
    // model's items, and the first model may go at once.
    void aSecondModelReplacesTheFirst() {
        Host host;
        // Kept to compare later: changing the model must not create a new view, or settings made
        // on the old one would be lost.
        CMOXTreeViewForComboBox* tree = host.view();
        QStandardItemModel other;
        other.appendRow(new QStandardItem(QStringLiteral("X")));
        other.appendRow(new QStandardItem(QStringLiteral("Y")));
        // Made on the heap so that it can be deleted while the combo box is still in use.
        auto* first = new QSortFilterProxyModel;
        first->setSourceModel(&other);
        host.combo->SetModel(first);
        QSortFilterProxyModel second;
        second.setSourceModel(&other);
        host.combo->SetModel(&second);
        // Deleted right after the replacement. Neither the view nor the flat model may still refer
        // to it, which the uses below would bring out.
        delete first;
        QCOMPARE(host.view(), tree);
        // This delegate belongs to the display setting made once in the Host constructor, so
        // finding it here shows that the setting survived two changes of model.
        QVERIFY(qobject_cast<CMOXDisplayCurrentAsSelectedDelegate*>(tree->itemDelegate()));
        QCOMPARE(host.combo->GetTreeModel(), &second);
        QCOMPARE(tree->model(), &second);
        QCOMPARE(host.combo->GetFlatModel()->sourceModel(), &second);
        host.combo->Sort();
        // Drops whatever the changes of model and the sorting may have logged, so that the list
        // below holds the click alone.
        host.events.clear();
        host.combo->showPopup();
        tree->scrollTo(second.index(1, 0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(second.index(1, 0)).center());
        // In the new model Y is the second of two top rows and so has number 1. The old model's
        // tree plays no part in the numbering any more.
        QCOMPARE(host.events, QStringList({"changed Y", "activated 1"}));
        QCOMPARE(host.combo->currentText(), QStringLiteral("Y"));
    }

    void defaultSelectionAndPicture() {
        Host host;
        host.combo->setMinimumWidth(120);  // as the dialogs set it
        host.view()->SetDefaultSelection();
        // The default choice is the first item and is reported like a choice by the user, with
        // both signals.
        QCOMPARE(host.events, QStringList({"changed A", "activated 0"}));
        QCOMPARE(host.combo->currentText(), QStringLiteral("A"));
        host.events.clear();
        // Fitted to the chosen item with room for the frame and the arrow,
        // not below the minimum width.
        QCOMPARE(host.combo->width(), 120);
        // Without a lower limit the box can shrink to the chosen item, which makes the fitted
        // width visible in the comparison below.
        host.combo->setMinimumWidth(0);
        host.combo->showPopup();
        host.Click(QStringLiteral("B"));
        // The size hint covers the item alone. The box needs more than that, because its frame and
        // arrow take up room too.
        QVERIFY(host.combo->width() > host.view()->sizeHintForIndex(host.Item(QStringLiteral("B"))).width());
        host.combo->setMinimumWidth(120);
        host.combo->SetComboBoxByIndex(0);
        host.events.clear();
        QVERIFY(host.combo->grab().save(
            tmoxqtest::TestOutputPath(QStringLiteral("CMOXHierarchicalComboBox-closed.png"))));
        host.combo->showPopup();
        host.combo->ExpandAllItems();
        QTest::keyClick(host.view(), Qt::Key_Down);
        QTest::keyClick(host.view(), Qt::Key_Down);
        // The drop-down is never narrower than the box and at most three times as wide: for a box
        // of 120 between 120 and 360.
        QVERIFY(host.combo->GetPopupFrame()->width() >= host.combo->width());
        QVERIFY(host.combo->GetPopupFrame()->width() <= 3 * host.combo->width());
        QVERIFY(host.combo->GetPopupFrame()->grab().save(
            tmoxqtest::TestOutputPath(QStringLiteral("CMOXHierarchicalComboBox-open.png"))));
        // The two Down keys moved the highlight from A over A1 to A2 for the picture. Escape drops
        // that, and the box still shows A.
        QTest::keyClick(host.view(), Qt::Key_Escape);
        QCOMPARE(host.combo->currentText(), QStringLiteral("A"));

        // Detaches the flat model from the tree, so it comes last: afterwards the box has no items
        // left to show or choose.
        host.combo->ViewIsClosed();
        QCOMPARE(host.combo->GetFlatModel()->sourceModel(), nullptr);
    }
};

TMOX_QTEST_CLASS(CMOXHierarchicalComboBoxTest)
#include "CMOXHierarchicalComboBox_test.moc"

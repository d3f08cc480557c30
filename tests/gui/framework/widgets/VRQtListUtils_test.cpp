// List, combo box, tree and pixmap helpers, and the list view and
// focus-reporting text edit: combo boxes filled from the core's lists and
// their choice read back by position, signal blocking, an action refreshed
// in place, item depth, column fitting that keeps the sort keys, column
// pixmaps, image formats, and the list view's selection helpers.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSplitter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "support/qt/DragDivider.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TextsFit.h"

namespace {

QStringList Texts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
    return texts;
}

void Dropdown(CZQDropdownData& dropdown, uint32_t selected) {
    dropdown.AddEntry(100, CZQString("one"));
    dropdown.AddEntry(200, CZQString("two"));
    dropdown.AddEntry(300, CZQString("three"));
    dropdown.SetSelectedIndex(selected);
}

}  // namespace

class VRQtListUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void comboBoxesFromCoreLists() {
        CZQDropdownData dropdown;
        Dropdown(dropdown, 2);
        QCOMPARE(GetQtStringListFromCZQDropdownData(dropdown), QStringList({"one", "two", "three"}));

        QComboBox combo;
        combo.addItems({"x", "y"});
        PopulateQtComboBoxFromCZQDropdownData(&combo, dropdown);
        QCOMPARE(Texts(combo), QStringList({"x", "y", "one", "two", "three"}));
        QCOMPARE(combo.currentIndex(), 1);  // by position among all items
        QCOMPARE(GetSelectedItemData(&combo, dropdown, 7u), 200u);

        CZQDropdownData none;
        Dropdown(none, 0);
        QComboBox fresh;
        PopulateQtComboBoxFromCZQDropdownData(&fresh, none);
        QCOMPARE(fresh.currentIndex(), 0);
        // The choice read back at the limit of the dropdown and one past.
        struct Case {
            int current;
            uint32_t want;
        } cases[] = {{-1, 7u}, {0, 100u}, {2, 300u}, {3, 7u}};
        QComboBox longer;
        longer.addItems({"a", "b", "c", "d"});
        for (const Case& c : cases) {
            longer.setCurrentIndex(c.current);
            QCOMPARE(GetSelectedItemData(&longer, none, 7u), c.want);
        }

        CZQStringList list;
        list.AddStringToList(CZQString("alpha"));
        list.AddStringToList(CZQString("beta"));
        QComboBox fromList;
        fromList.addItem(QStringLiteral("kept"));
        PopulateQtComboBoxFromCZQStringList(&fromList, list);
        QCOMPARE(Texts(fromList), QStringList({"kept", "alpha", "beta"}));

        const char* const strings[] = {"r\xC3\xA9sum\xC3\xA9", "b", nullptr};
        const char* const empty[] = {nullptr};
        QComboBox fromChars;
        fromChars.addItem(QStringLiteral("dropped"));
        PopulateQtComboBoxFromCharStringList(&fromChars, strings);
        QCOMPARE(Texts(fromChars), QStringList({QString::fromUtf8("résumé"), "b"}));
        PopulateQtComboBoxFromCharStringList(&fromChars, empty);
        QCOMPARE(fromChars.count(), 0);
        PopulateQtComboBoxFromCharStringList(nullptr, strings);
    }

    void signalsAndActions() {
        QObject a, b;
        LList list(sizeof(QObject*), 0);
        QObject* items[] = {&a, nullptr, &b};
        for (QObject* item : items) list.InsertItemsAt(1, 0x7FFFFFFF, &item);
        BlockAllActionListSignals(list, true);
        QVERIFY(a.signalsBlocked() && b.signalsBlocked());
        BlockAllActionListSignals(list, false);
        QVERIFY(!a.signalsBlocked() && !b.signalsBlocked());

        for (bool updates : {true, false}) {
            QWidget widget;
            QAction first(QStringLiteral("1"), nullptr), middle(QStringLiteral("2"), nullptr),
                last(QStringLiteral("3"), nullptr), stranger(QStringLiteral("4"), nullptr);
            widget.addActions({&first, &middle, &last});
            widget.setUpdatesEnabled(updates);
            RefreshActionInWidget(&widget, &middle);
            RefreshActionInWidget(&widget, &last);
            RefreshActionInWidget(&widget, &stranger);
            QCOMPARE(widget.actions(), QList<QAction*>({&first, &middle, &last}));
            QCOMPARE(widget.updatesEnabled(), updates);
        }
    }

    void treeHelpers() {
        QTreeWidget tree;
        auto* top = new QTreeWidgetItem(&tree);
        auto* child = new QTreeWidgetItem(top);
        auto* grandchild = new QTreeWidgetItem(child);
        QCOMPARE(VRQt_QTreeWidgetItemDepth(top), 0);
        QCOMPARE(VRQt_QTreeWidgetItemDepth(grandchild), 2);
        QCOMPARE(VRQt_QTreeWidgetItemDepth(nullptr), 0);

        QStandardItemModel model;
        model.setColumnCount(2);
        model.appendRow({new QStandardItem(QString(60, QLatin1Char('W'))), new QStandardItem(QStringLiteral("x"))});
        // The header's own indicator can disagree with the primary key (a
        // Shift-click moves it to the secondary column in the order the
        // header chose): the primary order painted stays the one sorted by.
        for (int cap : {-1, 200}) {
            CMOXTreeView view(nullptr, true);
            view.setModel(&model);
            view.header()->setStretchLastSection(false);
            view.Sort(1, Qt::DescendingOrder, 0, Qt::DescendingOrder);
            if (cap != -1) {
                const QSignalBlocker quiet(view.header());
                view.header()->setSortIndicator(0, Qt::AscendingOrder);
            }
            VRQt_ResizeQTreeViewColumnsToContents(&view, cap);
            if (cap == -1)
                QVERIFY(view.columnWidth(0) > 300);
            else
                QCOMPARE(view.columnWidth(0), 200);
            CVRQCustSortHeaderView* header = view.GetSortHeader();
            QCOMPARE(header->m_primarySortCol, 1);
            QCOMPARE(header->m_primarySortOrder, Qt::DescendingOrder);
            QCOMPARE(header->m_secondarySortCol, 0);
            QCOMPARE(header->m_secondarySortOrder, Qt::DescendingOrder);
        }
        // No indicator shown: the indicator is never touched.
        QTreeView plain;
        plain.setModel(&model);
        plain.header()->setSortIndicatorShown(false);
        plain.header()->setSortIndicator(1, Qt::AscendingOrder);
        QSignalSpy changed(plain.header(), &QHeaderView::sortIndicatorChanged);
        VRQt_ResizeQTreeViewColumnsToContents(&plain, -1);
        QCOMPARE(changed.count(), 0);
    }

    // The width the shown columns leave empty goes to them in equal shares
    // (the last takes the rest); a hidden column gets none; columns wider
    // than the list are left as they are.
    void spareWidthShared() {
        QStandardItemModel model;
        model.setColumnCount(4);
        QTreeView view;
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setColumnHidden(2, true);
        for (int column : {0, 1, 3}) view.setColumnWidth(column, 50);
        const int room = view.viewport()->width();
        const int share = (room - 150) / 3;
        VRQt_ShareSpareWidthAmongColumns(&view);
        QCOMPARE(view.columnWidth(0), 50 + share);
        QCOMPARE(view.columnWidth(1), 50 + share);
        QCOMPARE(view.columnWidth(0) + view.columnWidth(1) + view.columnWidth(3), room);
        QVERIFY(view.isColumnHidden(2));
        // Already wider than the list: nothing changes.
        view.setColumnWidth(0, room);
        VRQt_ShareSpareWidthAmongColumns(&view);
        QCOMPARE(view.columnWidth(0), room);
        QCOMPARE(view.columnWidth(1), 50 + share);
    }

    // A default layout stays fitted to what the list shows: rows that come
    // later, a value that grows, a child shown by expanding its parent, a
    // wider list; each column shows its value in full, and the columns fill
    // the list. A drag of a divider by the user ends it; a dialog asked to
    // is widened once to show all its columns.
    void defaultLayoutKeepsFitting() {
        const QString wide = QStringLiteral("Awaiting review by everyone");
        QStandardItemModel model;
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({"Name", "Status", "Owner"});
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new QTreeView(&window);
        layout->addWidget(view);
        view->setModel(&model);
        view->header()->setStretchLastSection(false);
        window.resize(700, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VRQt_WidenQTreeViewColumnsWhenFilled(view, 400);
        const int wideWidth = view->fontMetrics().horizontalAdvance(wide);
        const auto fills = [&] {
            return view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2) == view->viewport()->width();
        };
        // Rows come after the layout was set.
        auto* parent = new QStandardItem(QStringLiteral("review"));
        model.appendRow({parent, new QStandardItem(QStringLiteral("Open")), new QStandardItem(QStringLiteral("ann"))});
        QTRY_VERIFY(fills());
        // A value grows after the first rows.
        model.item(0, 1)->setText(wide);
        QTRY_VERIFY(view->columnWidth(1) > wideWidth);
        QTRY_VERIFY(fills());
        // A child with a longer value, shown when its parent opens after
        // the columns were fitted to the rows shown (a changelist or shelf
        // opened later).
        // (The list too narrow for spare width to hide a cut value.)
        const QString longer = wide + QStringLiteral(" now, all");
        window.resize(420, 300);
        QTRY_VERIFY(view->viewport()->width() < 420);
        parent->appendRow({new QStandardItem(QStringLiteral("a.c")), new QStandardItem(longer),
                           new QStandardItem(QStringLiteral("bob"))});
        QVERIFY(tmoxqtest::AfterQueuedWork());  // the columns fitted again
        QVERIFY(view->columnWidth(1) < view->fontMetrics().horizontalAdvance(longer));
        view->expand(parent->index());
        QTRY_VERIFY(view->columnWidth(1) > view->fontMetrics().horizontalAdvance(longer));
        // A wider list: the columns fill it.
        window.resize(1000, 300);
        QTRY_VERIFY(view->viewport()->width() > 900);
        QTRY_VERIFY(fills());
        // The user drags a divider: that width stays, whatever comes.
        tmoxqtest::DragDivider(view->header(), 1, 60);
        model.item(0, 1)->setText(wide + QStringLiteral("!"));
        QVERIFY(tmoxqtest::AfterQueuedWork());
        QCOMPARE(view->columnWidth(1), 60);

        // Asked to, the first rows widen the narrow window to show them.
        QStandardItemModel rows;
        rows.setHorizontalHeaderLabels({"Name", "Branch", "Created"});
        QWidget dialog;
        auto* inside = new QVBoxLayout(&dialog);
        auto* list = new QTreeView(&dialog);
        inside->addWidget(list);
        list->setModel(&rows);
        list->header()->setStretchLastSection(false);
        dialog.resize(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        VRQt_WidenQTreeViewColumnsWhenFilled(list, 400, 0, true);
        rows.appendRow({new QStandardItem(QStringLiteral("Release-1")), new QStandardItem(wide),
                        new QStandardItem(QStringLiteral("1 Jan 1970 00:00:00"))});
        QTRY_VERIFY(dialog.width() > 200);
        QTRY_COMPARE(VRQt_QTreeViewMissingWidth(list), 0);
        // Narrowed by the user, the window keeps its width when more rows
        // come (the columns are fitted again all the same).
        dialog.resize(250, 200);
        QTRY_COMPARE(dialog.width(), 250);
        const int before = list->columnWidth(1);
        rows.appendRow({new QStandardItem(QStringLiteral("Release-2")), new QStandardItem(longer),
                        new QStandardItem(QStringLiteral("2 Jan 1970 00:00:00"))});
        QTRY_VERIFY(list->columnWidth(1) > before);
        QVERIFY(tmoxqtest::AfterQueuedWork());
        QCOMPARE(dialog.width(), 250);
    }

    // A window kept wide enough for its texts, where its screen has room:
    // two lists side by side (as the halves of a comparison) widen it until
    // neither has a column past its edge; a line edit and a combo box until
    // their texts show whole, again when a text grows.
    void aWindowWidensToShowItsTexts() {
        const auto list = [](QStandardItemModel& model, QWidget* parent) {
            model.setHorizontalHeaderLabels({"Name", "Differences", "Last Check In"});
            auto* view = new QTreeView(parent);
            view->setModel(&model);
            view->header()->setStretchLastSection(false);
            for (int column = 0; column < 3; ++column) view->setColumnWidth(column, 110);
            return view;
        };
        QWidget window;
        auto* rows = new QVBoxLayout(&window);
        auto* halves = new QSplitter(&window);
        QStandardItemModel left, right;
        QTreeView* one = list(left, halves);
        QTreeView* two = list(right, halves);
        halves->addWidget(one);
        halves->addWidget(two);
        rows->addWidget(halves);
        auto* path =
            new QLineEdit(QStringLiteral("/home/someone/work/a-folder-of-a-long-name/readme.txt"), &window);
        auto* branch = new QComboBox(&window);
        branch->addItems({QStringLiteral("Demo"), QStringLiteral("Development-of-the-next-release")});
        rows->addWidget(path);
        rows->addWidget(branch);
        window.resize(300, 300);
        VRQt_WidenWindowToShowTexts(&window, {one, two, path, branch});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(VRQt_QTreeViewMissingWidth(one) == 0 && VRQt_QTreeViewMissingWidth(two) == 0);
        QTRY_COMPARE(tmoxqtest::LineEditCut(path), QString());
        const int widened = window.width();
        QVERIFY(widened > 660);
        // The longer entry chosen, and a longer path: wider again.
        branch->setCurrentIndex(1);
        QTRY_COMPARE(tmoxqtest::ComboCut(branch), QString());
        path->setText(path->text() + QStringLiteral("/and/a/few/more/folders"));
        QTRY_COMPARE(tmoxqtest::LineEditCut(path), QString());
        QVERIFY(window.width() > widened);
        // Never wider than the screen: a text too long for it stays cut.
        path->setText(QString(400, QLatin1Char('x')));
        QTRY_COMPARE(window.frameGeometry().width(), window.screen()->availableGeometry().width());
        QVERIFY(!tmoxqtest::LineEditCut(path).isEmpty());
    }

    // The window is left as it is: made narrower by the user (whatever
    // grows later), given a saved size, maximized, a part of another window
    // (a docked one), or for a field that does not grow with the window
    // (widened once, not to the screen's width).
    void aWindowIsLeftAsItIs() {
        const QString longer = QStringLiteral("/home/someone/work/a-folder-of-a-long-name/readme.txt");
        const auto make = [&](QWidget& window, QLineEdit*& field) {
            auto* rows = new QVBoxLayout(&window);
            field = new QLineEdit(QStringLiteral("short"), &window);
            rows->addWidget(field);
            window.resize(200, 100);
        };
        {
            QWidget window;
            QLineEdit* field = nullptr;
            make(window, field);
            VRQt_WidenWindowToShowTexts(&window, {field});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            field->setText(longer);
            QTRY_COMPARE(tmoxqtest::LineEditCut(field), QString());
            window.resize(220, 100);
            QTRY_COMPARE(window.width(), 220);
            field->setText(longer + longer);
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(window.width(), 220);
        }
        {
            QWidget window;
            QLineEdit* field = nullptr;
            make(window, field);
            field->setText(longer);
            VRQt_WindowSizeIsSaved(&window);
            VRQt_WidenWindowToShowTexts(&window, {field});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(window.width(), 200);
        }
        {
            QWidget main;
            main.resize(300, 100);
            auto* docked = new QWidget(&main);
            QLineEdit* field = nullptr;
            make(*docked, field);
            field->setText(longer);
            VRQt_WidenWindowToShowTexts(docked, {field});
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(main.width(), 300);
            QCOMPARE(docked->width(), 200);
        }
        {
            QWidget window;
            QLineEdit* field = nullptr;
            make(window, field);
            field->setFixedWidth(100);
            VRQt_WidenWindowToShowTexts(&window, {field});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            field->setText(longer);
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QVERIFY2(window.frameGeometry().width() < window.screen()->availableGeometry().width(),
                     qPrintable(QString::number(window.width())));
        }
    }

    void pixmaps() {
        QPixmap first(16, 16), second(8, 10), out;
        first.fill(Qt::red);
        second.fill(Qt::blue);
        MakeColumnPixmap(out, &first, nullptr);
        QCOMPARE(out.size(), QSize(18, 14));
        const QImage image = out.toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(QColor(image.pixel(1, 0)), QColor(Qt::red));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // the white background is transparent
        MakeColumnPixmap(out, &first, &second);
        QCOMPARE(out.size(), QSize(26, 14));
        QCOMPARE(QColor(out.toImage().pixel(18, 2)), QColor(Qt::blue));
        QPixmap untouched(3, 3);
        MakeColumnPixmap(untouched, nullptr, &second);
        QCOMPARE(untouched.size(), QSize(3, 3));

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("a.png")), text = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(first.save(png, "PNG"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
        file.close();
        CZQString type;
        getImageType(CZQStringFromQString(png), type);
        QCOMPARE(ToQString(type), QStringLiteral("PNG"));
        getImageType(CZQStringFromQString(text), type);
        QCOMPARE(ToQString(type), QString());

        QPixmap column;
        VRQtMakeColumnPixmapForTreeView(column, png, dir.filePath(QStringLiteral("missing.png")));
        QCOMPARE(column.size(), QSize(18, 14));

        QLabel label;
        QPixmap high(32, 32);
        VRQt_SetPixmapOnLabel(&label, first, high);
        QCOMPARE(label.pixmap(Qt::ReturnByValue).size(), first.size());
        VRQt_SetPixmapOnLabel(nullptr, first, high);
    }

    void listViewAndTextEdit() {
        QStandardItemModel model;
        for (int i = 0; i < 5; ++i) model.appendRow(new QStandardItem(QString::number(i)));
        CMOXListView list;
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        list.setModel(&model);
        QVERIFY(!list.GetFirstSelectedModelIndex().isValid());
        list.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select);
        list.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
        QCOMPARE(list.selectedIndexes().size(), 2);
        QCOMPARE(list.selectedIndexes().first().row(), 1);
        QCOMPARE(list.GetFirstSelectedModelIndex().row(), 1);
        QSignalSpy changed(list.selectionModel(), &QItemSelectionModel::selectionChanged);
        QModelIndex fourth = model.index(4, 0);
        list.SelectItemAndEnsureVisible(fourth);
        QCOMPARE(changed.count(), 1);  // only the selecting step
        QCOMPARE(list.selectedIndexes().size(), 1);
        QCOMPARE(list.currentIndex().row(), 4);
        list.SelectFirstRow();
        QCOMPARE(list.GetFirstSelectedModelIndex().row(), 0);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new MOXTextEdit(QStringLiteral("text"), &window);
        auto* other = new QPushButton(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy lost(edit, &MOXTextEdit::focusLost);
        edit->setFocus();
        other->setFocus();
        QCOMPARE(lost.count(), 1);
    }
};

TMOX_QTEST_CLASS(VRQtListUtilsTest)
#include "VRQtListUtils_test.moc"

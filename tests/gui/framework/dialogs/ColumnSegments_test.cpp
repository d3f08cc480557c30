// Column and sort segments of layout strings: the columns and two-level sort
// of a plain tree view, a CMOXTreeView and a CMOXTreeWidget written and read
// back, the example segment on both client trees, and malformed or
// out-of-range entries skipped.
#include <QStandardItemModel>
#include <QtTest>

#include "foundation/text/CZQString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "support/qt/DragDivider.h"
#include "support/qt/QtTestMain.h"

namespace {

using Config = CMOXDialogConfiguration;

// Four columns, three rows.
void Fill(QStandardItemModel& model) {
    model.setColumnCount(4);
    for (int r = 0; r < 3; ++r) {
        QList<QStandardItem*> row;
        // Cell text is row times ten plus column, so column 0 holds "0", "10" and "20", and a
        // descending sort on any column brings the last row to the top.
        for (int c = 0; c < 4; ++c) row << new QStandardItem(QStringLiteral("%1").arg(r * 10 + c));
        model.appendRow(row);
    }
}

// "logical:width" of the shown columns in visual order, "-" for hidden ones.
QString Columns(QHeaderView* header) {
    // Walks visual positions and maps each to its logical column, so the text shows order, width
    // and visibility at once. With column 3 moved to the front at 80, column 0 next at 200 and the
    // other two hidden, it gives "3:80 0:200 - -".
    QStringList parts;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        parts << (header->isSectionHidden(logical) ? QStringLiteral("-")
                                                    : QStringLiteral("%1:%2").arg(logical).arg(header->sectionSize(logical)));
    }
    return parts.join(QLatin1Char(' '));
}

// Gives both keys as "column/order column/order", where order 0 is ascending, 1 is descending and
// column -1 means no key. "0/1 -1/0" is therefore column 0 descending with no second key.
QString SortKeys(CVRQCustSortHeaderView* header) {
    return QStringLiteral("%1/%2 %3/%4")
        .arg(header->m_primarySortCol)
        .arg(static_cast<int>(header->m_primarySortOrder))
        .arg(header->m_secondarySortCol)
        .arg(static_cast<int>(header->m_secondarySortOrder));
}

// The model is declared before the view, so the view is destroyed first and never outlives the
// model it points to.
struct TreeView {
    QStandardItemModel model;
    CMOXTreeView view{nullptr, true};
    TreeView() {
        Fill(model);
        view.setModel(&model);
        // A stretched last section would take up the spare viewport width, and the exact widths
        // compared through Columns() would then depend on the window size.
        view.header()->setStretchLastSection(false);
        for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 50);
    }
};

// The same rows and widths as in TreeView, but on a stock QTreeView, which has just the header's
// sort indicator and no second key.
struct PlainView {
    QStandardItemModel model;
    QTreeView view;
    PlainView() {
        Fill(model);
        view.setModel(&model);
        view.header()->setStretchLastSection(false);
        for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 50);
    }
};

struct TreeWidget {
    CMOXTreeWidget tree{nullptr, true};
    TreeWidget() {
        // The columns must exist before their widths are set, because QHeaderView ignores a resize
        // of a section it doesn't have.
        tree.setColumnCount(4);
        tree.header()->setStretchLastSection(false);
        for (int r = 0; r < 3; ++r) {
            auto* item = new CMOXTreeWidgetItem(&tree);
            for (int c = 0; c < 4; ++c) item->setText(c, QStringLiteral("%1").arg(r * 10 + c));
        }
        for (int c = 0; c < 4; ++c) tree.setColumnWidth(c, 50);
    }
};

}  // namespace

class ColumnSegmentsTest : public QObject {
    Q_OBJECT

private slots:
    // Reads one segment with both client readers. "3,80" puts column 3 first at 80 pixels, "0,200"
    // puts column 0 second at 200, and "Sort0,1" sorts by column 0 descending. The readers differ
    // on the columns the segment leaves out.
    void exampleSegmentOnBothTrees() {
        const CZQString segment("3,80;0,200;Sort0,1;");
        TreeView v;
        Config::RestoreConfigurationToCMOXTreeView(segment, &v.view);
        // Columns 1 and 2 are not in the segment, and the tree view's reader hides them.
        QCOMPARE(Columns(v.view.header()), QStringLiteral("3:80 0:200 - -"));
        QCOMPARE(SortKeys(v.view.GetSortHeader()), QStringLiteral("0/1 -1/0"));
        // Read from the model, not the view, so the sort must have reordered the model's own rows.
        QCOMPARE(v.model.index(0, 0).data().toString(), QStringLiteral("20"));

        TreeWidget w;
        Config::RestoreConfigurationToCMOXTreeWidget(segment, &w.tree);
        // The tree widget's reader leaves the unlisted columns shown at their old 50 pixels,
        // behind the listed ones.
        QCOMPARE(Columns(w.tree.header()), QStringLiteral("3:80 0:200 1:50 2:50"));
        QCOMPARE(SortKeys(w.tree.GetSortHeader()), QStringLiteral("0/1 -1/0"));
        QCOMPARE(w.tree.topLevelItem(0)->text(0), QStringLiteral("20"));
    }

    void roundTrips() {
        TreeView v;
        // moveSection takes visual positions. Nothing has moved yet, so position 2 is still column
        // 2, and the order becomes 2, 0, 1, 3.
        v.view.header()->moveSection(2, 0);
        v.view.setColumnWidth(2, 120);
        v.view.hideColumn(3);
        v.view.Sort(1, Qt::DescendingOrder, 2, Qt::AscendingOrder);
        CZQString text;
        Config::AppendCMOXTreeViewConfiguration(&v.view, text);
        // Columns are written in visual order and the hidden column 3 is left out. The primary key
        // comes before the secondary one, and '|' closes the segment.
        QCOMPARE(ToQString(text), QStringLiteral("2,120;0,50;1,50;Sort1,1;Sort2,0;|"));
        TreeView back;
        CZQString segment;
        // Copies everything but the last character, which drops the closing '|'.
        text.GetSubStrInto(segment, 0, text.GetLength() - 1, false);
        Config::RestoreConfigurationToCMOXTreeView(segment, &back.view);
        // All four columns were shown in the fresh view, so the "-" proves that column 3 was
        // hidden for being absent from the text.
        QCOMPARE(Columns(back.view.header()), QStringLiteral("2:120 0:50 1:50 -"));
        QCOMPARE(SortKeys(back.view.GetSortHeader()), QStringLiteral("1/1 2/0"));

        TreeWidget w;
        w.tree.setColumnWidth(0, 77);
        w.tree.Sort(3, Qt::AscendingOrder, 0, Qt::DescendingOrder);
        CZQString widgetText;
        Config::AppendCMOXTreeWidgetConfiguration(&w.tree, widgetText);
        QCOMPARE(ToQString(widgetText), QStringLiteral("0,77;1,50;2,50;3,50;Sort3,0;Sort0,1;|"));
        TreeWidget wBack;
        // Here the closing '|' stays on the text, and both keys and the first width must still
        // come back.
        Config::RestoreConfigurationToCMOXTreeWidget(widgetText, &wBack.tree);
        QCOMPARE(SortKeys(wBack.tree.GetSortHeader()), QStringLiteral("3/0 0/1"));
        QCOMPARE(wBack.tree.header()->sectionSize(0), 77);

        // A plain tree view always writes its indicator.
        QStandardItemModel model;
        Fill(model);
        QTreeView plain;
        plain.setModel(&model);
        plain.header()->setStretchLastSection(false);
        for (int c = 0; c < 4; ++c) plain.setColumnWidth(c, 40);
        CZQString plainText;
        // With the indicator hidden the text still ends in one Sort entry, for column -1.
        plain.header()->setSortIndicatorShown(false);
        Config::AppendQTreeViewConfiguration(&plain, plainText);
        QCOMPARE(ToQString(plainText), QStringLiteral("0,40;1,40;2,40;3,40;Sort-1,1;|"));
        // Restored onto the view that wrote the text. Like the tree widget, the plain view keeps
        // unlisted columns visible, so 2 and 3 stay at 40 behind columns 1 and 0.
        Config::RestoreConfigurationToQTreeView(CZQString("1,90;0,60;Sort2,1;"), &plain);
        QCOMPARE(Columns(plain.header()), QStringLiteral("1:90 0:60 2:40 3:40"));
        QCOMPARE(plain.header()->sortIndicatorSection(), 2);
        QCOMPARE(plain.header()->sortIndicatorOrder(), Qt::DescendingOrder);

        // A null view still writes the closing '|', which makes an empty segment.
        CZQString none;
        Config::AppendCMOXTreeViewConfiguration(nullptr, none);
        QCOMPARE(ToQString(none), QStringLiteral("|"));
    }

    // Column entries from the last section (3) to one past (4), empty parts,
    // and sort entries out of range: skipped without moving the others.
    void malformedEntriesSkipped() {
        // The keys are compared just for segments that contain "Sort". One valid column entry is
        // enough to hide the unlisted columns, while "garbage;2" has none and leaves all four at
        // 50. A Sort entry's place decides which key it sets: in "Sort4,1;Sort2,1;" the first is
        // out of range, so the primary stays 0/0 and column 2 becomes the secondary.
        struct Case {
            const char* segment;
            const char* columns;
            const char* keys;
        } cases[] = {
            {"3,60;", "3:60 - - -", "0/0 -1/0"},
            {"4,60;1,70;", "1:70 - - -", "0/0 -1/0"},
            {"-1,60;1,70;", "1:70 - - -", "0/0 -1/0"},
            {",60;1,;2,55;", "2:55 - - -", "0/0 -1/0"},
            {"garbage;2", "0:50 1:50 2:50 3:50", "0/0 -1/0"},
            {"1,70;Sort3,1;", "1:70 - - -", "3/1 -1/0"},
            {"1,70;Sort4,1;Sort2,1;", "1:70 - - -", "0/0 2/1"},
            {"1,70;Sort-1,0;Sort2,1;", "1:70 - - -", "0/0 2/1"},
            {"1,70;Sort;Sort2,;", "1:70 - - -", "0/0 -1/0"},
        };
        for (const Case& c : cases) {
            // A fresh view for each case, because a restore changes order, visibility and keys
            // that would carry over into the next one.
            TreeView v;
            // The secondary column starts at 1, so an expected -1 shows that the restore cleared
            // it and not that it was never set.
            v.view.GetSortHeader()->SetSecondarySortCol(1);
            Config::RestoreConfigurationToCMOXTreeView(CZQString(c.segment), &v.view);
            QVERIFY2(Columns(v.view.header()) == QLatin1String(c.columns),
                     qPrintable(QStringLiteral("%1: %2").arg(c.segment, Columns(v.view.header()))));
            if (QByteArray(c.segment).contains("Sort"))
                QVERIFY2(SortKeys(v.view.GetSortHeader()) == QLatin1String(c.keys),
                         qPrintable(QStringLiteral("%1: %2").arg(c.segment, SortKeys(v.view.GetSortHeader()))));
        }
    }

    void emptyAndUnsortedSegments() {
        TreeView v;
        // setItem replaces the item Fill() put there, and the model deletes the old one.
        v.model.setItem(0, 0, new QStandardItem(QStringLiteral("a much longer text than fifty pixels")));
        Config::RestoreConfigurationToCMOXTreeView(CZQString(), &v.view);  // fitted to contents
        QVERIFY(v.view.header()->sectionSize(0) > 50);

        TreeWidget w;
        Config::RestoreConfigurationToCMOXTreeWidget(CZQString(), &w.tree);
        // Unlike the tree view, the tree widget does no fitting for an empty segment and keeps its
        // widths.
        QCOMPARE(Columns(w.tree.header()), QStringLiteral("0:50 1:50 2:50 3:50"));

        // Sorting off: the view keeps its keys.
        TreeView off;
        off.view.setSortingEnabled(false);
        Config::RestoreConfigurationToCMOXTreeView(CZQString("0,50;Sort2,1;"), &off.view);
        QCOMPARE(SortKeys(off.view.GetSortHeader()), QStringLiteral("0/0 -1/0"));
        // A tree widget takes the keys and only skips the sort.
        TreeWidget wOff;
        wOff.tree.setSortingEnabled(false);
        // Remembers the top item. A descending sort on column 2 would put the row with "22" above
        // it, so finding the same pointer later proves that no sort ran.
        QTreeWidgetItem* first = wOff.tree.topLevelItem(0);
        Config::RestoreConfigurationToCMOXTreeWidget(CZQString("0,50;Sort2,1;"), &wOff.tree);
        QCOMPARE(SortKeys(wOff.tree.GetSortHeader()), QStringLiteral("2/1 -1/0"));
        QCOMPARE(wOff.tree.topLevelItem(0), first);
    }

    // A list still fitting its columns (no divider dragged) writes the
    // fitted-widths entry first, which every reader skips; restored, its
    // segment moves, shows and sorts the columns, leaves their widths to
    // the fitting and keeps the list fitted. Once the user dragged a
    // divider, the segment has no such entry, and restored it sets the
    // widths and ends the fitting: a longer value coming later leaves the
    // user's width alone. The plain tree view, the client's tree view and
    // its tree widget alike.
    void fittedWidthsKeepTheirListFitted() {
        // The values index names, lists and restoredLists below, so those arrays must keep this
        // order.
        enum Kind { kPlain, kView, kWidget };
        // The casts hold because the list passed in is picked by the same kind, so its real type
        // matches the branch.
        const auto append = [](Kind kind, QTreeView* list, CZQString& text) {
            if (kind == kPlain) Config::AppendQTreeViewConfiguration(list, text);
            if (kind == kView) Config::AppendCMOXTreeViewConfiguration(static_cast<CMOXTreeView*>(list), text);
            if (kind == kWidget) Config::AppendCMOXTreeWidgetConfiguration(static_cast<CMOXTreeWidget*>(list), text);
        };
        const auto restore = [](Kind kind, const CZQString& segment, QTreeView* list) {
            if (kind == kPlain) Config::RestoreConfigurationToQTreeView(segment, list);
            if (kind == kView) Config::RestoreConfigurationToCMOXTreeView(segment, static_cast<CMOXTreeView*>(list));
            if (kind == kWidget)
                Config::RestoreConfigurationToCMOXTreeWidget(segment, static_cast<CMOXTreeWidget*>(list));
        };
        const QString longValue(60, QLatin1Char('w'));
        for (bool dragged : {false, true}) {
            for (Kind kind : {kPlain, kView, kWidget}) {
                const char* const names[] = {"plain tree view", "tree view", "tree widget"};
                const QString row = QStringLiteral("%1 %2").arg(names[kind]).arg(dragged);
                PlainView p;
                TreeView v;
                TreeWidget w;
                QTreeView* const lists[] = {&p.view, &v.view, &w.tree};
                QTreeView* list = lists[kind];
                // Moved away from the default order, so that the restored list can show it took
                // the order from the segment.
                list->header()->moveSection(3, 0);
                for (int c = 0; c < 4; ++c) list->setColumnWidth(c, 120);
                VRQt_WidenQTreeViewColumnsWhenFilled(list, 400);
                // Leaves column 1 at 77 pixels, a width no other step sets, so finding it in the
                // restored list means it came from the segment.
                if (dragged) tmoxqtest::DragDivider(list->header(), 1, 77);
                QCOMPARE(VRQt_KeepsColumnsFitted(list), !dragged);
                CZQString text;
                append(kind, list, text);
                QVERIFY2(ToQString(text).startsWith(QLatin1String(kVRQtFittedWidthsEntry)) == !dragged,
                         qPrintable(row + ": " + ToQString(text)));

                PlainView restoredPlain;
                TreeView restoredView;
                TreeWidget restoredWidget;
                QTreeView* const restoredLists[] = {&restoredPlain.view, &restoredView.view, &restoredWidget.tree};
                QTreeView* restored = restoredLists[kind];
                // Fitting is switched on before the restore, so in the dragged case it is the
                // restore itself that must end it.
                VRQt_WidenQTreeViewColumnsWhenFilled(restored, 400);
                // 50 differs from the 120 set on the written list. Column 1 still at 50 after an
                // undragged restore shows that the widths in the segment were not applied.
                for (int c = 0; c < 4; ++c) restored->setColumnWidth(c, 50);
                // A second list on the same rows, fitting them: once it took
                // the longer value, the restored list's fitting had its turn.
                QTreeView witness;
                witness.setModel(restored->model());
                VRQt_WidenQTreeViewColumnsWhenFilled(&witness, 400);
                const CZQString segment = CZQString(ToQString(text).chopped(1).toUtf8().constData());
                restore(kind, segment, restored);
                QVERIFY2(VRQt_KeepsColumnsFitted(restored) == !dragged, qPrintable(row));
                QVERIFY2(restored->header()->logicalIndex(0) == 3, qPrintable(row));
                QVERIFY2(restored->columnWidth(1) == (dragged ? 77 : 50),
                         qPrintable(row + ": " + Columns(restored->header())));

                // Taken before the long value is added, since growth past this width is the sign
                // that fitting has run.
                const int witnessWidth = witness.columnWidth(1);
                // The tree widget gets its row as an item. The other two kinds sit on a
                // QStandardItemModel, so the cast in the else branch is valid for them alone.
                // Either way the long text lands in column 1.
                if (kind == kWidget) {
                    auto* item = new CMOXTreeWidgetItem(&restoredWidget.tree);
                    item->setText(1, longValue);
                } else {
                    auto* model = static_cast<QStandardItemModel*>(restored->model());
                    model->appendRow({new QStandardItem, new QStandardItem(longValue)});
                }
                // Fitting may happen later from the event loop, so this keeps processing events
                // until the witness has grown. Without the wait, the dragged check below could
                // pass before any fitting had been tried.
                QTRY_VERIFY2(witness.columnWidth(1) > witnessWidth, qPrintable(row));
                // A dragged width must not have changed by now, so one look is enough. A fitted
                // column may still need another turn of the event loop, so that check retries.
                if (dragged)
                    QVERIFY2(restored->columnWidth(1) == 77, qPrintable(row + ": " + Columns(restored->header())));
                else
                    QTRY_VERIFY2(restored->columnWidth(1) > 77, qPrintable(row + ": " + Columns(restored->header())));
            }
        }
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so its meta-object code has to come from the
// .moc included below. QtTest finds the slots through it.
TMOX_QTEST_CLASS(ColumnSegmentsTest)
#include "ColumnSegments_test.moc"

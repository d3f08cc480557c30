// The source file list view over a controller's file list: the column
// layout string in its three forms (unreadable strings give the default
// layout), the header's column menu, the saved selection across a change of
// list by archive id, the details and thumbnails pages with the error page,
// and the keyboard and context-menu hooks.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/FileListFixture.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::FileListBranch;
using tmoxtest::ListOn;

// Custom fields A (marked for deletion, id 7), B (id 8) and C&D (id 9):
// columns 14, 15 and 16.
std::unique_ptr<CMOXCustomFieldList> Fields() {
    // Only the field with id 7 is marked for deletion. Layout strings count undeleted fields from
    // 1, so c1 is B in column 15 and c2 is C&D in column 16, while A still occupies column 14.
    auto list = std::make_unique<CMOXCustomFieldList>();
    for (const auto& row : {std::make_pair(7u, "A"), std::make_pair(8u, "B"), std::make_pair(9u, "C&D")}) {
        auto* field = new CMOXCustomTextField;
        field->SetDBRecordID(row.first);
        field->SetName(row.second);
        field->SetMarkedForDeletion(row.first == 7);
        list->AddCustomField(field);
    }
    return list;
}

// A file pane with its controller, showing Main/src's four files.
struct Pane {
    // The list made by Fields() lives only to the end of the statement that passes it, so that
    // pointer is good for the duration of the call and no longer. The fields come before the
    // files, so the custom columns are set when rows appear.
    Pane() : controller(&branch.m_manager, nullptr, nullptr, &view) {
        controller.GetFileListModel()->slotCustomFieldDefinitionsChanged(Fields().get());
        list = ListOn(branch, branch.m_src, "Main/src",
                      {{"a.c", "1", 2, 10}, {"b.c", "1", 2, 20}, {"c.c", "1", 2, 30}, {"d.c", "1", 2, 40}});
        controller.GetFileListModel()->DisplayFileListChanged(list, false);
        // The default widths come to at least 35 + 265 + 5 * 100 = 800, more than these 700
        // pixels. The test about columns with room to spare therefore sets a wider view itself.
        view.resize(700, 300);
    }
    CMOXFileListModel* Model() { return controller.GetFileListModel(); }
    CMOXFileListSortFilterModel* Proxy() { return controller.GetFileListProxy(); }
    QHeaderView* Header() { return view.GetDetailsView()->header(); }
    CVRQCustSortHeaderView* Sort() { return view.GetDetailsView()->GetSortHeader(); }
    QItemSelectionModel* Selection() { return view.GetDetailsView()->selectionModel(); }
    // The shown columns in visual order, each as column:width.
    QString Shown() {
        QStringList out;
        for (int visual = 0; visual < Header()->count(); ++visual) {
            const int column = Header()->logicalIndex(visual);
            if (!Header()->isSectionHidden(column))
                out << QString::number(column) + ":" + QString::number(Header()->sectionSize(column));
        }
        return out.join(' ');
    }
    // The default layout as shown: the icon 35 wide, Filename 265, the
    // others 100, each wider where its header or its values need more
    // (the header's own measure and the view's).
    QString DefaultShown() {
        QStringList out;
        const QAbstractItemView& values = *view.GetDetailsView();
        for (const auto& column :
             {std::make_pair(0, 35), std::make_pair(1, 265), std::make_pair(2, 100), std::make_pair(3, 100),
              std::make_pair(6, 100), std::make_pair(7, 100), std::make_pair(11, 100)}) {
            // Measured from the live header and rows, because the text widths depend on the font
            // of the machine running the test.
            const int needed =
                std::max(Header()->sectionSizeHint(column.first), values.sizeHintForColumn(column.first));
            // The cap limits only the growth, never the base width. For a base of 100, a need of
            // 80 gives 100 and a need of 130 gives 130, as long as the cap is not below 130.
            out << QString::number(column.first) + ":" +
                       QString::number(std::max(column.second, std::min(needed, kVRQtWidestDefaultColumn)));
        }
        return out.join(' ');
    }
    // Looks a file up by record name, since a row number depends on the proxy's sorting and
    // filtering. It gives the index in column 0, or an invalid index when the file is not among
    // the proxy's rows.
    QModelIndex Row(const char* name) {
        for (int row = 0; row < Proxy()->rowCount(); ++row) {
            const QModelIndex index = Proxy()->index(row, 0);
            // Two pointers travel through the model's data as void*: the file record under
            // Qt::UserRole + 1, read here, and the model item under Qt::UserRole, read in the
            // thumbnails test. The cast must match the role.
            const auto* record = static_cast<const CMOXFileListObj*>(index.data(Qt::UserRole + 1).value<void*>());
            if (record && record->m_name == name) return index;
        }
        return QModelIndex();
    }
    // The selected file names in row order, "*" after the current one (and
    // the current one also when not selected, when asked).
    QString Selected(bool withCurrent = true) {
        QStringList out;
        for (int row = 0; row < Proxy()->rowCount(); ++row) {
            const QModelIndex index = Proxy()->index(row, 0);
            const auto* record = static_cast<const CMOXFileListObj*>(index.data(Qt::UserRole + 1).value<void*>());
            const bool current = withCurrent && view.GetDetailsView()->currentIndex().row() == row;
            // isRowSelected wants the whole row selected, so tests that select by hand pass the
            // Rows flag. A current row that is not selected is listed too, as "a.c*(not
            // selected)", so a stray current index fails a comparison instead of going unseen.
            if (Selection()->isRowSelected(row, QModelIndex()) || current)
                out << ToQString(record->m_name) + (current ? "*" : "") +
                           (Selection()->isRowSelected(row, QModelIndex()) ? "" : "(not selected)");
        }
        return out.join(' ');
    }

    // The order of these members matters: the controller takes the addresses of the branch's
    // manager and of the view, so both are declared first and are destroyed after it.
    FileListBranch branch{nullptr};
    CMOXSourceFileListView view{nullptr, nullptr};
    CMOXCommonBranchRepoFileViewController controller;
    // Kept so that a test can take the list away and display the same one again.
    CMOXFileListContainerModelItem* list = nullptr;
};

// A null stands for the default layout because its widths are measured at run time and cannot be
// written as a literal.
const char* const kDefaultShown = nullptr;  // Pane::DefaultShown

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own view and
// controller, so no selection, layout or sort order carries over from one to the next.
class CMOXSourceFileListViewTest : public QObject {
    Q_OBJECT

private slots:
    // An entry is column,width; in visual order, then Sort entries with 0 for ascending and 1 for
    // descending. The first Sort entry is the primary column and the second the secondary:
    // "Sort1,0;Sort3,1;" sorts by 1 ascending, then by 3. Custom fields appear as cN by position
    // or cfN by record id, and are saved by id.
    void columnLayoutStrings() {
        const struct {
            const char* what;
            const char* restored;
            const char* shown;  // null: the default layout
            int primary;  // -1: as it was (2, descending)
            Qt::SortOrder primaryOrder;
            int secondary;
            // An empty string here is a third case: the input cannot be read, so the kept string
            // is compared with its earlier value and nothing is saved.
            const char* saved;  // null: as restored
        } cases[] = {
            {"current form", "1,250;3,100;Sort3,1;", "1:250 3:100", 3, Qt::DescendingOrder, -1, nullptr},
            {"with a secondary column", "3,90;1,200;Sort1,0;Sort3,1;", "3:90 1:200", 1, Qt::AscendingOrder, 3,
             nullptr},
            {"oldest form, sort kept", "1-200;4-80;Sort1-0;", "1:200 3:80", -1, Qt::DescendingOrder, -1,
             "1,200;3,80;Sort2,1;"},
            {"custom field by position, the deleted one not counted", "1,200;c2,120;Sortc1,1;", "1:200 16:120", 15,
             Qt::DescendingOrder, -1, "1,200;cf9,120;Sortcf8,1;"},
            {"custom field by record id", "cf8,90;1,150;Sortcf8,0;", "15:90 1:150", 15, Qt::AscendingOrder, -1,
             nullptr},
            {"Filename never hidden", "2,70;Sort2,0;", "2:70 1:265", 2, Qt::AscendingOrder, -1, "2,70;1,265;Sort2,0;"},
            {"a column past the last and an unknown field skipped", "1,250;99,40;cf55,30;3,100;Sort3,0;",
             "1:250 3:100", 3, Qt::AscendingOrder, -1, "1,250;3,100;Sort3,0;"},
            {"primary column -1 reads as Filename", "1,250;Sort-1,1;", "1:250", 1, Qt::AscendingOrder, -1,
             "1,250;Sort1,0;"},
            {"empty", "", kDefaultShown, 1, Qt::AscendingOrder, -1, ""},
            {"no comma", "garbage;1;2;", kDefaultShown, 1, Qt::AscendingOrder, -1, ""},
            {"old form without entries", "Sort1-0;", kDefaultShown, 1, Qt::AscendingOrder, -1, ""},
        };
        for (const auto& c : cases) {
            Pane pane;
            // Each case starts from the default layout and a known sort, so that what is seen
            // afterwards comes from its own string alone.
            pane.view.RestoreColumnState(CZQString());
            // Column 2 descending is deliberately unlike the default of column 1 ascending. That
            // tells a string that keeps the sort (the oldest form) from one that resets it (the
            // unreadable ones).
            pane.Sort()->SetPrimarySortCol(2);
            pane.Sort()->m_primarySortOrder = Qt::DescendingOrder;
            pane.Sort()->SetSecondarySortCol(-1);
            const CZQString before = pane.view.GetColumnState();
            pane.view.RestoreColumnState(c.restored);
            // The default is measured on the same pane after the restore, so both sides of the
            // comparison use the same font, header and rows.
            const QString shown = c.shown ? QString::fromUtf8(c.shown) : pane.DefaultShown();
            QVERIFY2(pane.Shown() == shown, qPrintable(QString(c.what) + ": " + pane.Shown() + " not " + shown));
            QVERIFY2(pane.Sort()->m_primarySortCol == (c.primary < 0 ? 2 : c.primary), c.what);
            QVERIFY2(pane.Sort()->m_primarySortOrder == c.primaryOrder, c.what);
            QVERIFY2(pane.Sort()->m_secondarySortCol == c.secondary, c.what);
            if (c.saved && !*c.saved) {
                // An unreadable string leaves the kept layout string alone.
                QVERIFY2(pane.view.GetColumnState() == before, c.what);
                continue;
            }
            // The saved string is the normal form of what was read:
            // "1,250;99,40;cf55,30;3,100;Sort3,0;" comes back without the entries for 99 and cf55,
            // and the oldest form comes back with commas and current column numbers.
            const QString saved = ToQString(pane.view.SaveColumnState());
            QVERIFY2(saved == QString(c.saved ? c.saved : c.restored), qPrintable(QString(c.what) + ": " + saved));
        }
    }

    // The default layout in a list with room to spare (1,280 pixels): no
    // header or value is cut (the dates of Last Check In, the header
    // Checked Out By), and its widths are marked as the list's own, so that
    // the layout restored keeps fitting. A layout of the user's keeps its
    // widths, and so does a divider the user dragged.
    void defaultColumnsShowTheirTextsWhereThereIsRoom() {
        Pane pane;
        // At 1280 pixels the base widths of 800 leave up to 480 for columns whose text needs more
        // than its base.
        pane.view.resize(1280, 300);
        pane.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.view));
        pane.view.RestoreColumnState(CZQString());
        const QAbstractItemView& values = *pane.view.GetDetailsView();
        // Lists the columns narrower than their header or values need, so an empty list means
        // success and a failure names the column and its width. The icon and Filename columns are
        // not checked.
        const auto uncut = [&] {
            QStringList cut;
            for (int column : {2, 3, 6, 7, 11})
                if (pane.Header()->sectionSize(column) <
                    std::max(pane.Header()->sectionSizeHint(column), values.sizeHintForColumn(column)))
                    cut << QString::number(column) + ":" +
                               QString::number(pane.Header()->sectionSize(column));
            return cut;
        };
        // The widths may settle only once events have run, so the check is repeated until it holds
        // or times out. The lambda measures afresh on each try.
        QTRY_COMPARE(uncut(), QStringList());
        const QString fitted = ToQString(pane.view.SaveColumnState());
        QVERIFY2(VRQt_MarksFittedWidths(fitted), qPrintable(fitted));
        // The marked string goes through a restore to show that the mark is read back: the columns
        // must still fit their texts, not merely repeat stored numbers.
        pane.view.RestoreColumnState(CZQStringFromQString(fitted));
        QTRY_COMPARE(uncut(), QStringList());
        // The user's layout: its widths, whatever the rows.
        pane.view.RestoreColumnState("1,250;6,60;7,60;Sort1,0;");
        // Displaying the list again gives the view an occasion to refit its columns, which it must
        // not take here.
        pane.Model()->DisplayFileListChanged(pane.list, false);
        // Pending events run before a single comparison. A polling check would pass at once,
        // before any late change of the widths could show.
        QCoreApplication::processEvents();
        QCOMPARE(pane.Shown(), QStringLiteral("1:250 6:60 7:60"));
    }

    void layoutConversions() {
        // The old column numbers map to new ones by a table, not by an offset: 4 becomes 3, 2
        // becomes 9, and both 8 and 12 become 0. Entries without a hyphen and Sort entries are
        // dropped, so "1,5;2-6;tail" leaves only "9,6;".
        const struct {
            const char* from;
            const char* to;
        } old[] = {
            {"1-200;4-80;Sort1-0;", "1,200;3,80;"},
            {"2-10;3-11;5-12;6-13;7-14;8-15;9-16;10-17;11-18;12-19;", "9,10;7,11;5,12;2,13;8,14;0,15;10,16;6,17;4,18;0,19;"},
            {"", ""},
            {"1,5;2-6;tail", "9,6;"},
        };
        for (const auto& c : old)
            QCOMPARE(ToQString(CMOXSourceFileListView::ConvertColumnSaveFormatFromOldFormat(c.from)), QString(c.to));
        Pane pane;
        // Positions become record ids through the controller's fields: c2 is cf9 and Sortc1 is
        // Sortcf8. With two undeleted fields there is no third, so c3,5 is dropped, and the plain
        // column entry passes unchanged.
        QCOMPARE(ToQString(pane.view.ConvertSavedColumnSettingsFrom5to2008("c2,120;1,40;c3,5;Sortc1,1;")),
                 QStringLiteral("cf9,120;1,40;Sortcf8,1;"));
        // Without a controller nothing converts and nothing is saved.
        CMOXSourceFileListView alone(nullptr, nullptr);
        QVERIFY(alone.ConvertSavedColumnSettingsFrom5to2008("c1,5;").IsEmpty());
        QVERIFY(alone.SaveColumnState().IsEmpty());
    }

    void headerMenu() {
        Pane pane;
        // Column 15 is given by its plain number here. The layout string read further down names
        // it cf8, the record id of field B.
        pane.view.RestoreColumnState("1,250;3,100;15,80;Sort3,1;");
        pane.view.BuildCustomContextMenuForHeader();
        QMenu* menu = pane.view.GetHeaderMenu();
        QStringList texts;
        QAction* status = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            // A "+" marks a checked action and a "!" a disabled one. Filename shows both, as it is
            // shown and cannot be hidden. The deleted field A must not appear at all.
            texts << action->text() + (action->isChecked() ? "+" : "") + (action->isEnabled() ? "" : "!");
            if (action->text() == "Status") status = action;
            if (action->menu()) {
                QStringList fields;
                // iconText leaves out the mnemonic ampersands of an action's text, so an escaped
                // ampersand reads back as the single one in the name C&D.
                for (QAction* field : action->menu()->actions())
                    fields << field->iconText() + (field->isChecked() ? "+" : "");
                texts << "[" + fields.join(' ') + "]";
            }
        }
        QCOMPARE(texts.join(' '),
                 QStringLiteral("Icon Filename+! Version Status+ Size Type Last Check In Checked Out By Check Out Date "
                                "Check Out Location Check Out Computer Last Modified Repository State Custom Fields "
                                "[B+ C&D]"));
        // Hiding the primary sort column sorts by the first other shown column.
        QVERIFY(status);
        // A click flips the check mark before the action is triggered. setChecked does only the
        // first half, so the slot is called by hand, with the new state already set.
        status->setChecked(false);
        pane.view.slotCustomColumnActionClicked(status);
        QCOMPARE(pane.Shown().split(' ').first(), QStringLiteral("1:250"));
        QVERIFY(pane.view.IsDetailsColumnVisible(3) == false);
        QCOMPARE(pane.Sort()->m_primarySortCol, 1);
        // Only the sort column moves, from 3 to 1; the descending order of "Sort3,1;" stays.
        QCOMPARE(pane.Sort()->m_primarySortOrder, Qt::DescendingOrder);
        // The first 17 characters hold both column entries and the word Sort. Column 3 is gone,
        // which shows that hiding a column updates the kept string at once.
        QCOMPARE(ToQString(pane.view.GetColumnState()).left(17), QStringLiteral("1,250;cf8,80;Sort"));
        status->setChecked(true);
        pane.view.slotCustomColumnActionClicked(status);
        QVERIFY(pane.view.IsDetailsColumnVisible(3));
    }

    void selectionSurvivesAChangeOfList() {
        Pane pane;
        pane.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.view));
        // The Rows flag widens the selection from column 0 to whole rows, without which
        // isRowSelected would not count them.
        pane.Selection()->select(QItemSelection(pane.Row("b.c"), pane.Row("c.c")),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection, so both files stay
        // selected while only c.c is current.
        pane.Selection()->setCurrentIndex(pane.Row("c.c"), QItemSelectionModel::NoUpdate);
        QCOMPARE(pane.Selected(), QStringLiteral("b.c c.c*"));
        pane.view.slotSaveSelections(pane.Model(), pane.Proxy());
        // A second save before the restore keeps the first state.
        pane.Selection()->clear();
        pane.view.slotSaveSelections(pane.Model(), pane.Proxy());
        // The list shown again after a rebuild.
        pane.Model()->DisplayFileListChanged(nullptr);
        pane.Model()->DisplayFileListChanged(pane.list, false);
        QSignalSpy finished(&pane.view, &CMOXSourceFileListView::signalFinishedRestoringSelections);
        pane.view.slotRestoreSelections(pane.Model(), pane.Proxy());
        // The signal is counted straight after the call with no event loop in between, so the
        // restore must finish within the slot.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(pane.Selected(), QStringLiteral("b.c c.c*"));
        QVERIFY(!pane.view.IsSelectionSavePending());

        // A restore with no list shown keeps the saved state for the next.
        pane.view.slotSaveSelections(pane.Model(), pane.Proxy());
        pane.Model()->DisplayFileListChanged(nullptr);
        pane.view.slotRestoreSelections(pane.Model(), pane.Proxy());
        QVERIFY(pane.view.IsSelectionSavePending());
        pane.Model()->DisplayFileListChanged(pane.list, false);
        pane.view.slotRestoreSelections(pane.Model(), pane.Proxy());
        QCOMPARE(pane.Selected(), QStringLiteral("b.c c.c*"));
    }

    void aListWithoutTheSavedFiles() {
        // Both runs save c.c and then show a list that lacks it; only the refresh flag differs. It
        // is set after the new list is displayed and before the restore.
        for (const bool refresh : {false, true}) {
            Pane pane;
            pane.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane.view));
            pane.view.SelectItemAndEnsureVisible(pane.Row("c.c"));
            pane.view.slotSaveSelections(pane.Model(), pane.Proxy());
            CMOXFileListContainerModelItem* other =
                ListOn(pane.branch, pane.branch.m_lib, "Main/src/lib", {{"x.c", "1", 2, 1}, {"y.c", "1", 2, 1}});
            pane.Model()->DisplayFileListChanged(other, false);
            pane.view.SetRefreshFlag(refresh);
            pane.view.slotRestoreSelections(pane.Model(), pane.Proxy());
            // Queued work has to finish before the check in both runs: the selection of the first
            // row may come late, and without a refresh it must not come at all.
            QVERIFY(tmoxqtest::AfterQueuedWork());
            // After a refresh the user asked for, the first row as if clicked.
            QVERIFY2(pane.Selected(false) == (refresh ? QStringLiteral("x.c") : QString()),
                     qPrintable(pane.Selected(false)));
        }
    }

    void controllerAnswersAboutTheList() {
        Pane pane;
        pane.view.RestoreColumnState("1,250;3,100;cf9,80;Sort1,0;");
        // The save/print dialog's columns: shown ones with their positions,
        // hidden ones without; never the icon, nor a hidden deleted field.
        QListWidget shown, hidden;
        // Each entry carries its column number under Qt::UserRole and its shown position under
        // Qt::UserRole + 1, so "C&D@2#16" is column 16 in third place.
        pane.controller.InitForSavePrintFileDialog(&shown, &hidden);
        QStringList texts;
        for (int i = 0; i < shown.count(); ++i)
            texts << shown.item(i)->text() + "@" + shown.item(i)->data(Qt::UserRole + 1).toString() + "#" +
                         shown.item(i)->data(Qt::UserRole).toString();
        QCOMPARE(texts.join(' '), QStringLiteral("Filename@0#1 Status@1#3 C&D@2#16"));
        texts.clear();
        for (int i = 0; i < hidden.count(); ++i) texts << hidden.item(i)->text();
        QVERIFY(!texts.contains("A"));
        QVERIFY(texts.contains("B"));
        QVERIFY(texts.contains("Version"));
        // 17 columns less the icon and the deleted field A make 15: 3 shown and 12 hidden.
        QCOMPARE(hidden.count() + shown.count(), 15);
        // A name search narrows the list; an empty one shows it all.
        pane.controller.SearchTextEntered("b*");
        QCOMPARE(pane.Proxy()->rowCount(), 1);
        pane.controller.SearchTextEntered("");
        QCOMPARE(pane.Proxy()->rowCount(), 4);
        // Without a current file the first row is selected.
        pane.controller.EnsureFileSelectionExists();
        QCOMPARE(pane.Selected(), QStringLiteral("a.c*"));
        QVERIFY(!pane.controller.GetCurrentSelectedFileStatusText().IsEmpty());
        QCOMPARE(pane.controller.GetListModelColumnCount(), 17);
        QCOMPARE(pane.controller.GetCurrentFileList(), pane.list);
        // With a file pane alone the files tell the branch.
        QCOMPARE(pane.controller.GetBranchModelItemAssociatedWithController(), pane.branch.m_branchItem);
        // The caller owns the branch that GetActiveBranch returns, so both calls wrap it in a
        // unique_ptr.
        std::unique_ptr<CMOXBranch> branch(pane.controller.GetActiveBranch());
        QVERIFY(branch);
        QCOMPARE(ToQString(branch->m_name), QStringLiteral("Main"));
        // Clearing the selection model also drops the current index. With no file left to tell the
        // branch, the answer is null.
        pane.Selection()->clear();
        QVERIFY(!std::unique_ptr<CMOXBranch>(pane.controller.GetActiveBranch()));
    }

    void thumbnailsAskedForAtMost50() {
        // The controller keeps what the view asks for.
        struct Asking : CMOXCommonBranchRepoFileViewController {
            Asking(CMOXBranchRepoFileModelManager* manager, CMOXSourceFileListView* view)
                : CMOXCommonBranchRepoFileViewController(manager, nullptr, nullptr, view) {}
            // Records the request instead of fetching anything. Each call replaces the list, so
            // the checks see only the latest request.
            void FetchMoreThumbnails(QList<CMOXFileListModelItem*>& items) override { asked = items; }
            QList<CMOXFileListModelItem*> asked;
        };
        FileListBranch branch(nullptr);
        CMOXSourceFileListView view(nullptr, nullptr);
        Asking controller(&branch.m_manager, &view);
        std::vector<QByteArray> names;
        // The number is padded to three digits, so sorting by name is sorting by number and row n
        // holds file n: f002 comes before f010.
        for (int i = 0; i < 130; ++i) names.push_back(QString("f%1.png").arg(i, 3, 10, QChar('0')).toUtf8());
        std::vector<tmoxtest::File> files;
        // constData() points into the arrays held by names, so names stays alive and unchanged
        // while files is in use.
        for (const QByteArray& name : names) files.push_back({name.constData(), "1", 3, 1});
        controller.GetFileListModel()->DisplayFileListChanged(ListOn(branch, branch.m_src, "Main/src", files), false);
        const auto itemAt = [&](int row) {
            return static_cast<CMOXFileListModelItem*>(
                controller.GetFileListProxy()->index(row, 0).data(Qt::UserRole).value<void*>());
        };
        // Details shown: from the asked item on, 50 at most.
        view.slotNeedToDownloadThumbnails(itemAt(10));
        QCOMPARE(controller.asked.size(), 50);
        QCOMPARE(controller.asked.first(), itemAt(10));
        QCOMPARE(controller.asked.last(), itemAt(59));
        // A row that no longer needs one is passed over.
        itemAt(11)->m_thumbnailMissing = false;
        // Rows 100 to 129 are the last 30, so the request stops at the end of the list. Row 11
        // lies before them and matters only in the thumbnails request below.
        view.slotNeedToDownloadThumbnails(itemAt(100));
        QCOMPARE(controller.asked.size(), 30);
        // Thumbnails shown: the rows on screen before the asked one too.
        view.resize(400, 300);
        view.ShowThumbnailsView(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The view is still scrolled to the top, so the request starts with row 0, skips row 11
        // and yet has to include row 120. The rows on screen count towards the same limit of 50.
        view.slotNeedToDownloadThumbnails(itemAt(120));
        QCOMPARE(controller.asked.first(), itemAt(0));
        QVERIFY(!controller.asked.contains(itemAt(11)));
        QVERIFY(controller.asked.contains(itemAt(120)));
        QVERIFY(controller.asked.size() <= 50);
    }

    void pages() {
        Pane pane;
        CMOXSourceFileListView& view = pane.view;
        QCOMPARE(view.currentWidget(), static_cast<QWidget*>(view.GetDetailsView()));
        view.ShowThumbnailsView(true);
        QCOMPARE(view.currentWidget(), static_cast<QWidget*>(view.GetThumbnailsView()));
        QVERIFY(pane.controller.IsShowingThumbnails());
        // Both pages share one model and one selection.
        QCOMPARE(view.GetThumbnailsView()->model(), view.GetDetailsView()->model());
        // With one shared selection model, files selected on one page are selected on the other,
        // and switching pages needs no copying.
        QCOMPARE(view.GetThumbnailsView()->selectionModel(), view.GetDetailsView()->selectionModel());
        view.ShowErrorView("The server is not responding");
        QVERIFY(view.IsShowingError());
        // Plain text keeps any markup in a message from being rendered.
        QCOMPARE(view.GetErrorLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(view.GetErrorLabel()->text(), QStringLiteral("The server is not responding"));
        // A second error while the error page is up must not be remembered as the last view, or
        // hiding the error would lead back to the error page instead of the thumbnails.
        view.ShowErrorView("again");
        view.ShowLastViewAndHideError();
        QCOMPARE(view.currentWidget(), static_cast<QWidget*>(view.GetThumbnailsView()));
        QVERIFY(view.GetErrorLabel()->text().isEmpty());
        view.ShowThumbnailsView(false);
        QVERIFY(!pane.controller.IsShowingThumbnails());
        QVERIFY(!view.IsThumbnailsShown());
        // Details only: no thumbnails page, so thumbnails show the details.
        CMOXSourceFileListView details(nullptr, nullptr, true);
        details.ShowThumbnailsView(true);
        QCOMPARE(details.currentWidget(), static_cast<QWidget*>(details.GetDetailsView()));
    }

    void keyboardAndContextHooks() {
        Pane pane;
        pane.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.view));
        CMOXSourceFileListViewEventFilter filter;
        pane.view.installEventFilter(&filter);
        QSignalSpy menuKey(&filter, &CMOXSourceFileListViewEventFilter::signalMenuKeyPressed);
        QSignalSpy menu(&pane.view, &CMOXSourceFileListView::customFileViewContextMenuRequested);
        // This connection carries the filter's signal to the view's slot. Without it the key would
        // be counted by the first spy and no menu would be requested.
        connect(&filter, &CMOXSourceFileListViewEventFilter::signalMenuKeyPressed, &pane.view,
                &CMOXSourceFileListView::slotContextMenuFileListViewFromKeyboard);
        for (QWidget* page : {static_cast<QWidget*>(pane.view.GetDetailsView()),
                              static_cast<QWidget*>(pane.view.GetThumbnailsView())}) {
            QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5));
            // The filter is called directly. Returning true means it took the keyboard request for
            // itself; a mouse request returns false and goes on to the page.
            QVERIFY(filter.eventFilter(page, &keyboard));
            QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5));
            QVERIFY(!filter.eventFilter(page, &mouse));
        }
        // Two pages with one keyboard event each give two signals, and the connection turns them
        // into two menu requests. The mouse events add nothing.
        QCOMPARE(menuKey.count(), 2);
        QCOMPARE(menu.count(), 2);
        // The mouse menu selects the unselected row under the point.
        const QRect rect = pane.view.GetDetailsView()->visualRect(pane.Row("b.c"));
        pane.view.slotContextMenuFileListView(rect.center());
        QCOMPARE(pane.Selected(), QStringLiteral("b.c*"));
        QCOMPARE(menu.count(), 3);
        // Delete goes on to the parent widgets; other keys are the page's.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // A new key event starts out accepted, so finding it not accepted means that the page and
        // the parents it went on to all ignored it.
        QCoreApplication::sendEvent(pane.view.GetDetailsView(), &del);
        QVERIFY(!del.isAccepted());
        QTest::keyClick(pane.view.GetDetailsView(), Qt::Key_Down);
        QCOMPARE(pane.Selected(), QStringLiteral("c.c*"));
        // Type-ahead from "Filename"; in thumbnails the current column stays 0.
        pane.view.GetDetailsView()->keyboardSearch("d");
        QCOMPARE(pane.Selected(), QStringLiteral("d.c*"));
        QCOMPARE(pane.view.GetDetailsView()->selectionMode(), QAbstractItemView::ExtendedSelection);
        pane.view.ShowThumbnailsView(true);
        pane.view.GetThumbnailsView()->keyboardSearch("a");
        QCOMPARE(pane.view.GetThumbnailsView()->currentIndex().column(), 0);
        QCOMPARE(pane.view.GetThumbnailsView()->currentIndex().row(), pane.Row("a.c").row());
        // Double click (activation) of either page.
        QSignalSpy activated(&pane.view, &CMOXSourceFileListView::signalFileListViewDoubleClicked);
        // The signal is emitted directly, because whether one click or two activates an item
        // depends on the platform's style.
        emit pane.view.GetThumbnailsView()->activated(pane.Row("a.c"));
        QCOMPARE(activated.count(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it for its signals and slots to link.
TMOX_QTEST_CLASS(CMOXSourceFileListViewTest)
#include "CMOXSourceFileListView_test.moc"


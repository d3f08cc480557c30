// Named filters as the source view's filter box offers and applies them,
// through the devserver: filters holding every kind of rule stay listed, and
// "checked in by the current user" lists the logged-in user's check-ins.
#include <QComboBox>
#include <QTreeView>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <string>

#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRuleTracker.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The names the file list shows, sorted.
QStringList Files(CMOXSourceView& view) {
    // Column 1 holds the names, and only rows directly under the view's root index are read.
    // Sorting makes the result independent of the view's order.
    QTreeView* details = view.m_pFileListView->GetDetailsView();
    const QAbstractItemModel* model = details->model();
    const QModelIndex root = details->rootIndex();
    QStringList names;
    for (int row = 0; model && row < model->rowCount(root); ++row)
        names << model->index(row, 1, root).data().toString();
    names.sort();
    return names;
}

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) entries << combo.itemText(i);
    return entries;
}

// Chooses the entry as the user does.
bool Choose(QComboBox& combo, const QString& text) {
    // findText matches the whole text, case included. A missing entry returns false before
    // anything changes, so the caller fails at once instead of waiting on a list that was never
    // filtered.
    const int index = combo.findText(text);
    if (index < 0) return false;
    combo.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated; Qt reserves that signal for the user's own
    // choice.
    emit combo.activated(index);
    return true;
}

// A filter holding an item number, an external attachment ID and a
// security group rule.
CMOXNamedFilter* TrackerFilter() {
    // The caller owns the returned filter. It is only looked for in the filter box and never
    // chosen, so its rules need not match any file.
    auto* filter = new CMOXNamedFilter();
    filter->m_name = CZQString("Linked");
    auto* item = new CMOXZQItemNumberRule();
    item->m_fieldID = 17;
    item->m_connection.SetConnectionName(CZQString("Bugs"));
    filter->Rules().AddRule(item);
    auto* attachment = new CMOXExternalAttachmentIdRule();
    attachment->m_fieldID = 24;
    attachment->m_pattern = CZQString("BUG-*");
    filter->Rules().AddRule(attachment);
    auto* groups = new CMOXGroupIdRule(25);
    groups->m_ids.AddUInt32(1);
    filter->Rules().AddRule(groups);
    return filter;
}

// history: checked in by the current user.
CMOXNamedFilter* MineFilter() {
    // The caller owns the returned filter. The rule names no user: the m_currentUser flag stands
    // for whoever is logged in, which is demo in this test.
    auto* filter = new CMOXNamedFilter();
    filter->m_name = CZQString("Mine");
    auto* history = new CMOXHistoryMatchRule();
    // Limits the rule to check-ins, so that adding a file does not count as a match.
    history->AddEventTypeToRule(kMOXEventCheckedIn);
    history->m_userRule.m_currentUser = 1;
    filter->Rules().AddRule(history);
    return filter;
}

}  // namespace

class CMOXDocWindowFilterRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Puts both filters straight into the client cache instead of going through the dialogs, then
    // drives the filter box and compares the file list before, during and after filtering.
    void everyRuleKindListsAndTheCurrentUsersCheckInsShow() {
        // Declared ahead of the server, so the folder with the history file is removed only after
        // the server object is gone.
        tmoxtest::TempDir files;
        // Version 2 of a.c is demo's check-in, of b.c carl's; c.c was only
        // added by demo.
        const std::string history = files.write("history.txt",
                                                "author Demo/a.c 1 carl -\n"
                                                "author Demo/a.c 2 demo -\n"
                                                "author Demo/b.c 1 demo -\n"
                                                "author Demo/b.c 2 carl -\n"
                                                "author Demo/c.c 1 demo -\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        tmoxtest::DevServer server;
        // The result is kept and checked only after the variable is unset; a check here would
        // return early on failure and leave the variable set for whatever runs next in this
        // process.
        const bool started = mainwintest::StartServer(
            server, {"--line", "file Demo/a.c text 1 86400 a", "--line", "file Demo/a.c text 2 172800 a2", "--line",
                     "file Demo/b.c text 1 86400 b", "--line", "file Demo/b.c text 2 172800 b2", "--line",
                     "file Demo/c.c text 1 86400 c"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        QVERIFY2(started, server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // The full list is the baseline: without it, a list still filling could be mistaken for
        // the filtered one.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"a.c", "b.c", "c.c"}), 20000);

        // The test keeps ownership of both filters, and the cache is handed plain pointers.
        std::unique_ptr<CMOXNamedFilter> linked(TrackerFilter()), mine(MineFilter());
        QCOMPARE(int(window.ClientCache()->AddNamedFilter(linked.get())), 0);
        QCOMPARE(int(window.ClientCache()->AddNamedFilter(mine.get())), 0);
        // The filters were added behind the view's back, so it is told to refill its box before
        // the entries are looked for.
        view->slotUpdateFilterCombo(nullptr);
        QComboBox& combo = *view->m_comboFilters;
        QTRY_VERIFY_WITH_TIMEOUT(Entries(combo).contains("Mine"), 20000);
        // Needs no wait of its own, as Linked was added before Mine. On failure the message lists
        // what the box did offer.
        QVERIFY2(Entries(combo).contains("Linked"), qPrintable(Entries(combo).join(", ")));

        QVERIFY(Choose(combo, "Mine"));
        // Only a.c has a check-in by demo: b.c's version 2 is carl's, and c.c has no second
        // version.
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), QStringList{"a.c"}, 20000);
        // Going back to the full list shows that the filter hid the other two files and that it
        // can be lifted again.
        QVERIFY(Choose(combo, "All Files"));
        QTRY_COMPARE_WITH_TIMEOUT(Files(*view), (QStringList{"a.c", "b.c", "c.c"}), 20000);
    }

};

TMOX_QTEST_CLASS(CMOXDocWindowFilterRulesTest)
#include "CMOXDocWindowFilterRules_test.moc"

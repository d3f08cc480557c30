// The issue-tracker item browser through the devserver: its three modes,
// the connection list with and without an external plug-in, the item lists
// with their filters and typed column sorting, the edit right that attach
// mode checks, the results handed back in attach and select mode, the
// remembered state, the details pane and one picture.
#include <QtTest>

#include <QDate>
#include <QTime>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QFile>
#include <QTextEdit>
#include <QLineEdit>
#include <QLabel>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/issues/CMOXGoToZQItemDlg.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXOptions.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ZQStandIn.h"

namespace {

using Browser = CMOXBrindelBrowser;

// The text follows whatever default locale is set at the moment of the call. A test that changes
// the locale must therefore do so before it builds its seed lines, or the server's dates and the
// client's parsing would use different formats.
QString ShortDate(int y, int m, int d) {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    EnsureFullYearForQtDateFormat(format);
    return QDate(y, m, d).toString(format);
}

// Only whole hours can be given, as the minutes are always zero. Date and time are joined by one
// blank, so in a locale whose short date holds blanks itself the text has more than one.
std::string ShortDateTime(int y, int m, int d, int hour) {
    QString time = QLocale().timeFormat(QLocale::ShortFormat);
    RemoveSecondsFromQtTimeFormat(time);
    return (ShortDate(y, m, d) + " " + QTime(hour, 0).toString(time)).toStdString();
}

// Defects with a number, a cost (one real value), a due date (one that
// does not parse) and a priority; two test cases run at a date and time
// (whose texts sort the other way round); one requirement; a
// second connection whose user may only view.
std::vector<std::string> Seed() {
    // In a month-first format the two texts sort against their values: "1/2/2024" comes before
    // "12/31/2023", since '/' sorts before '2', although the December date is the earlier one. A
    // list sorted by text would thus fail the date checks.
    const std::string jan = ShortDate(2024, 1, 2).toStdString(), dec = ShortDate(2023, 12, 31).toStdString();
    // Each defect has a record id (201 to 203) and a number shown to the user (10, 9, 2); Select()
    // goes by the number, while the known-item maps and the select result go by the record id. The
    // costs run against the numbers (defect 10 costs 2, defect 2 costs 10), so a sort by cost
    // cannot be mistaken for one by number.
    return {"trackerconnection 20 view Audit Tracker",
            "trackeritem dfct 201 10 11 ann.tracker - Crash on save|10|2|" + jan + "|High",
            "trackeritem dfct 202 9 11 carl.tracker locked Slow start|9|9.5|" + dec + "|Low",
            "trackeritem dfct 203 2 0 ann.tracker grey Old bug|2|10|soon|Mid",
            "trackeritem tstc 205 5 0 ann.tracker - Save twice|5|" + ShortDateTime(2024, 1, 2, 1),
            "trackeritem tstc 206 6 0 ann.tracker - Load twice|6|" + ShortDateTime(2023, 12, 31, 23),
            "trackercolumns tstc - 1 - Number:60,Run\\x20Date:120",
            "trackeritem rqmt 209 7 0 - - Autosave|7|1|" + jan + "|B",
            "trackercolumns dfct Number 1 Number Number:60,Cost:60,Due\\x20Date:90,Priority:60",
            "externalissue 10 Bug Open attach mine Login fails",
            "externalissue 9 Task Closed noattach mine Old docs"};
}

// A running devserver and a client document logged in to it. The document is declared after the
// server and so is destroyed first, while the server object still exists. A test must check ok
// before it uses doc.
struct Session {
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    bool ok = false;
    // A default argument is evaluated anew for each construction, so Seed() writes its dates in
    // the locale in force when the Session is built.
    Session(bool brindel, bool plugin, const std::vector<std::string>& lines = Seed(),
            const std::vector<std::string>& faults = {}) {
        // Each seed line stays one argument of its own behind its "--line", so the blanks inside
        // it need no quoting; faults are passed the same way behind "--fault".
        std::vector<std::string> args = {"--user", "ann:pw"};
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
        // The login is tried only when the server has started; if either step fails, ok stays
        // false and the options below are left as they are.
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
        if (!ok) return;
        // The integrations are switched on in the client's cached options object after the login.
        // A browser that is to see them has to be built after the Session.
        const std::shared_ptr<CMOXOptions> options = doc.ClientCache()->GetServerOptions(nullptr);
        options->m_enableVUDurIntegration = brindel;
        if (plugin) options->m_activeExternalIssuePluginUUID = tmoxqtest::kDevPluginUUID;
    }
};

// Runs the browser; act runs once it shows and ends it (a refused accept
// leaves it open: act then rejects). The texts of the boxes shown.
QStringList Run(Browser& browser, const std::function<void(Browser&)>& act, int* result = nullptr) {
    // The handler gets its own copy of act and runs inside browser.exec(). If act has accepted the
    // browser it is hidden by then and the reject is passed over; if it is still open, the reject
    // lets exec() return.
    tmoxqtest::Driver driver({tmoxqtest::On<Browser>([act](Browser& b) {
        act(b);
        if (b.isVisible()) b.reject();
    })});
    // The code stays -1 unless exec() returned: 1 is an accepted browser and 0 a rejected one.
    // Tests that expect 1 therefore also prove that the closing reject was not what ended it.
    int code = -1;
    const QStringList shown = driver.Run([&] { code = browser.exec(); });
    if (result) *result = code;
    return shown;
}

// The entries in the order the combo shows them, so comparisons with a list check position as well
// as presence.
QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    return texts;
}

// Rows are read from top to bottom as they stand, so after a sort the result is the sorted order;
// child rows are not visited.
QStringList Column(const QTreeWidget* tree, int column) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts << tree->topLevelItem(i)->text(column);
    return texts;
}

// Replaces the selection by the rows whose first column is in numbers. A number that has no row is
// passed over without a word, so a misspelt one gives a smaller selection, possibly an empty one.
void Select(QTreeWidget* tree, const QStringList& numbers) {
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (numbers.contains(tree->topLevelItem(i)->text(0))) tree->topLevelItem(i)->setSelected(true);
}

// With the seeded columns, defects have Number, Cost, Due Date and Priority at 0 to 3, and test
// cases have their run date at 1.
void SortBy(CMOXTreeWidget* tree, int column) {
    tree->Sort(column, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

// The default locale for one test, put back when it ends.
struct DefaultLocale {
    // Filled in the initializer list, before the constructor's body sets the new default, so it
    // holds the locale to go back to.
    const QLocale before;
    explicit DefaultLocale(const QLocale& locale) : before(QLocale()) { QLocale::setDefault(locale); }
    // A failing QVERIFY or QCOMPARE returns from the test function early; the destructor still
    // runs then, so the next test does not inherit the locale.
    ~DefaultLocale() { QLocale::setDefault(before); }
};

// QComboBox::setCurrentIndex does not emit activated, the signal of a user's own choice, so the
// slot is called by hand after the index is set. The order matters, as the slot is to find the new
// entry current. A name not in the list gives index -1 and clears the choice.
void ChooseConnection(Browser& b, const QString& name) {
    b.m_comboConnection->setCurrentIndex(b.m_comboConnection->findText(name));
    b.slotConnectionChanged();
}

// The requests of a type a devserver started with "--fault record=PATH" has read.
int RecordedRequests(const QString& path, int type) {
    // The file is read from its start on each call, so the count is a running total since the
    // server started; callers take differences between two calls.
    QFile file(path);
    // Without a file the count is 0, the same as when no request of the type was read.
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    // The blank after the number keeps a type from matching a longer one that begins with the same
    // digits: "163 " does not match a line starting with "1638 ".
    const QByteArray prefix = QByteArray::number(type) + " ";
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix)) ++count;
    return count;
}

}  // namespace

// The tests share no members: each builds what it needs, and those that talk to a server start one
// of their own. Values are mostly copied out of the handler and compared after the browser has
// closed, because a failing QCOMPARE inside a lambda returns only from the lambda. The locals
// often start at the opposite of the expected value, so a handler that never ran fails the test.
class CMOXBrindelBrowserTest : public QObject {
    Q_OBJECT

private slots:
    // OK and Cancel per mode, and the help alias.
    void modes() {
        // The browse row's "OK" is never compared, since the button is hidden in that mode; it
        // only fills the table.
        const struct Row {
            Browser::BrindelBrowserMode mode;
            bool okShown;
            const char* ok;
            const char* cancel;
            const char* help;
        } rows[] = {{Browser::eModeAttach, true, "Attach", "Cancel", "BrindelBrowser"},
                    {Browser::eModeSelect, true, "Select", "Cancel", "SelectBrindelItem"},
                    {Browser::eModeBrowse, false, "OK", "Close", "BrindelBrowser"}};
        for (const Row& row : rows) {
            Session s(true, false);
            QVERIFY(s.ok);
            Browser browser(&s.doc, nullptr, row.mode);
            bool okShown = false;
            QString ok, cancel;
            // Visibility has to be read inside the handler: a child widget counts as visible only
            // while its window is shown, so after exec() the OK button would be reported as hidden
            // in each mode.
            Run(browser, [&](Browser& b) {
                okShown = b.m_buttonOK->isVisible();
                ok = b.m_buttonOK->text();
                cancel = b.m_buttonCancel->text();
            });
            QCOMPARE(okShown, row.okShown);
            if (row.okShown) QCOMPARE(ok, QString(row.ok));
            QCOMPARE(cancel, QString(row.cancel));
            QCOMPARE(QString(browser.GetF1HelpAlias().GetSafeStringPtr()), QString(row.help));
            QCOMPARE(browser.windowTitle(), QString("Pelcor ALM Browser"));
        }
    }

    // The tracker's connections, then the plug-in's unless in select mode;
    // the default connection matches exactly; labels and titles follow the
    // integrations.
    void connections() {
        // Each row is one pair of integrations with a mode; current is the index expected once the
        // preset name has been looked up. "Audit Tracker" gives 1, while "audit tracker" matches
        // nothing and leaves the first entry, 0.
        const struct Row {
            const char* name;
            bool brindel, plugin;
            Browser::BrindelBrowserMode mode;
            const char* preset;
            QStringList entries;
            int current;
            const char* label;
            const char* title;
        } rows[] = {
            {"tracker only", true, false, Browser::eModeAttach, "Audit Tracker", {"Main Tracker", "Audit Tracker"}, 1,
             "&Pelcor ALM Connection:", "Pelcor ALM Browser"},
            {"default matched exactly", true, false, Browser::eModeAttach, "audit tracker",
             {"Main Tracker", "Audit Tracker"}, 0, "&Pelcor ALM Connection:", "Pelcor ALM Browser"},
            {"tracker and plug-in", true, true, Browser::eModeAttach, "",
             {"Main Tracker", "Audit Tracker", "Jira Cloud"}, 0, "Connection:", "Pelcor ALM Browser"},
            {"select mode lists no plug-in", true, true, Browser::eModeSelect, "",
             {"Main Tracker", "Audit Tracker"}, 0, "Connection:", "Pelcor ALM Browser"},
            {"plug-in only", false, true, Browser::eModeAttach, "", {"Jira Cloud"}, 0, "Jira Connection:",
             "Jira Browser"},
        };
        for (const Row& row : rows) {
            Session s(row.brindel, row.plugin);
            QVERIFY(s.ok);
            Browser browser(&s.doc, nullptr, row.mode);
            // The preset is given after construction and before exec(), like the other inputs a
            // caller sets on the browser.
            browser.m_strDefaultConnection = row.preset;
            QStringList entries;
            int current = -1;
            QWidget* page = nullptr;
            Run(browser, [&](Browser& b) {
                entries = ComboTexts(b.m_comboConnection);
                current = b.m_comboConnection->currentIndex();
                // Only the pointer is kept; it stays valid for the comparison below because the
                // browser, which holds the pages, outlives Run().
                page = b.m_stackAttachProviders->currentWidget();
            });
            QVERIFY2(entries == row.entries, row.name);
            QVERIFY2(current == row.current, row.name);
            // With both integrations on, entry 0 is a tracker connection, so the tracker's page is
            // the one in front; the external page is expected only where the plug-in stands alone.
            QVERIFY2(page == (row.brindel ? browser.m_pageBrindel : browser.m_pageExternalIssueTracker), row.name);
            QCOMPARE(browser.m_labelConnection->text(), QString(row.label));
            QCOMPARE(browser.windowTitle(), QString(row.title));
        }
    }

    // The tracker's filters follow the fixed entries in the order of their
    // texts, letter case included: "Zeta" before "alpha".
    void trackerFiltersInTextOrder() {
        // 'Z' has a lower character code than 'a', so a comparison that ignores case would put
        // "alpha" first and fail here.
        std::vector<std::string> seed = Seed();
        seed.insert(seed.end(), {"trackerfilter 11 alpha", "trackerfilter 12 Zeta"});
        Session s(true, false, seed);
        QVERIFY(s.ok);
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        QStringList filters;
        const QStringList shown = Run(browser, [&](Browser& b) { filters = ComboTexts(b.m_comboFilterByDefect); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        // The two added filters are the only ones after the fixed entries; "Open defects" and
        // "Reviewed this week", which the plain seed gives in itemLists(), do not appear.
        QCOMPARE(filters, QStringList({"<Currently Assigned to me>", "<Not Filtered>", "Zeta", "alpha"}));
    }

    // Columns from the tracker; each sorts by the kind of its values; the
    // filters offered and a tracker filter's items.
    void itemLists() {
        Session s(true, false);
        QVERIFY(s.ok);
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        QStringList headers, filters, byNumber, byCost, byDate, byPriority, filtered, testCases;
        bool greyed = false;
        QStringList shown = Run(browser, [&](Browser& b) {
            // The steps build on one another: each sort is read back before the next one changes
            // the same tree, and the filter is changed only when the full list has been read in
            // all its orders.
            CMOXTreeWidget* tree = b.m_treewidgetDefects;
            for (int c = 0; c < tree->columnCount(); ++c) headers << tree->headerItem()->text(c);
            filters = ComboTexts(b.m_comboFilterByDefect);
            // Read before any sort is asked for, so this is the order the list opens in: 2, 9, 10
            // by number, where text order would start with 10.
            byNumber = Column(tree, 0);
            SortBy(tree, 1);
            byCost = Column(tree, 0);
            SortBy(tree, 2);
            byDate = Column(tree, 0);
            SortBy(tree, 3);
            byPriority = Column(tree, 0);
            // The row is looked up by its number, not its position, since the last sort has moved
            // it. The colour is read from the second column.
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (tree->topLevelItem(i)->text(0) == "2")
                    greyed = tree->topLevelItem(i)->foreground(1).color() == QColor(Qt::gray);
            // Setting the index is enough to load the filter's items: the rows are read straight
            // afterwards, with no slot called by hand.
            b.m_comboFilterByDefect->setCurrentIndex(b.m_comboFilterByDefect->findText("Open defects"));
            // The tree was last sorted by priority, so it is sorted by number again to give the
            // comparison a fixed order.
            SortBy(tree, 0);
            filtered = Column(tree, 0);
            // Tab 1 holds the test cases; choosing it fills the list that the next lines sort and
            // read.
            b.m_tabBrindelItems->setCurrentIndex(1);
            SortBy(b.m_treewidgetTestCases, 1);
            testCases = Column(b.m_treewidgetTestCases, 0);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(headers, QStringList({"Number", "Cost", "Due Date", "Priority"}));
        QCOMPARE(filters, QStringList({"<Currently Assigned to me>", "<Not Filtered>", "Open defects",
                                       "Reviewed this week"}));
        QCOMPARE(byNumber, QStringList({"2", "9", "10"}));
        QCOMPARE(byCost, QStringList({"10", "9", "2"}));   // 2, 9.5, 10 as real numbers
        // "soon" has no date and sorts by its text; the two dates by value.
        QVERIFY2(byDate.indexOf("9") < byDate.indexOf("10"), qPrintable(byDate.join(",")));
        QCOMPARE(byPriority, QStringList({"10", "9", "2"}));  // High, Low, Mid as text
        QVERIFY(greyed);
        // Defect 2 does not pass "Open defects", so two of the three rows remain.
        QCOMPARE(filtered, QStringList({"9", "10"}));
        // Test case 6 ran on 31 December 2023 at 23:00 and 5 on 2 January 2024 at 1:00, so 6 comes
        // first by value.
        QCOMPARE(testCases, QStringList({"6", "5"}));
    }

    // Another connection: each item filter that had an entry reports its
    // clearing, and its type's page asks the tracker for its items once
    // (two here: defects and test cases were shown, requirements never);
    // the shown type is then loaded whole, and a type shown later is loaded
    // when its tab is chosen. No box, the lists as the filters give them.
    void connectionChangeClearsTheFilters() {
        // Declared before the Session so that it is destroyed after it: the folder is still there
        // while the server writes its record.
        QTemporaryDir dir;
        const QString record = dir.filePath("requests");
        Session s(true, false, Seed(), {"record=" + record.toStdString()});
        QVERIFY(s.ok);
        // Two kinds of request are told apart by their type: items counts those a page sends to
        // ask for its items, whole those that load a shown type in full. Both lambdas read the
        // record file anew when called.
        const auto items = [&] { return RecordedRequests(record, CMOXRequestFetchZQCoreItemDataForAttach::kType); };
        const auto whole = [&] { return RecordedRequests(record, CMOXRequestFetchFullZQCoreItemDataForVUDurIntegration::kType); };
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        int itemsBefore = -1, wholeBefore = -1, itemsAfter = -1, wholeAfter = -1, wholeLater = -1;
        QStringList defectsBefore, defectsAfter, filterAfter, testCases;
        const QStringList shown = Run(browser, [&](Browser& b) {
            // Going to the test cases and back gives their filter an entry, which is what makes a
            // second page report its clearing later. Without this visit the first difference below
            // would be 1 and not 2.
            b.m_tabBrindelItems->setCurrentIndex(1);
            b.m_tabBrindelItems->setCurrentIndex(0);
            SortBy(b.m_treewidgetDefects, 0);
            defectsBefore = Column(b.m_treewidgetDefects, 0);
            // The first loads are in the record already, so these two counts are the baseline the
            // later ones are measured against.
            itemsBefore = items();
            wholeBefore = whole();
            ChooseConnection(b, "Audit Tracker");
            // The counts are taken before anything else is done in the browser, so only the
            // requests of the connection change fall between the two readings.
            itemsAfter = items();
            wholeAfter = whole();
            SortBy(b.m_treewidgetDefects, 0);
            defectsAfter = Column(b.m_treewidgetDefects, 0);
            // Read before the test cases tab is chosen again: its filter is still without an entry
            // at this point, hence the empty text expected below.
            filterAfter << b.m_comboFilterByDefect->currentText() << b.m_comboFilterByTestCase->currentText();
            b.m_tabBrindelItems->setCurrentIndex(1);
            wholeLater = whole();
            SortBy(b.m_treewidgetTestCases, 0);
            testCases = Column(b.m_treewidgetTestCases, 0);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(itemsAfter - itemsBefore, 2);
        QCOMPARE(wholeAfter - wholeBefore, 1);
        // The one further request belongs to the test cases, loaded when their tab was chosen and
        // not at the change of connection.
        QCOMPARE(wholeLater - wholeAfter, 1);
        // The server gives both connections the same defects, so the reloaded list has to equal
        // the first one; both were sorted by number before they were read.
        QCOMPARE(defectsAfter, defectsBefore);
        QCOMPARE(filterAfter, QStringList({"<Currently Assigned to me>", ""}));
        QCOMPARE(testCases, QStringList({"5", "6"}));
    }

    // Attach mode refuses item types the user may not edit, naming them,
    // and stays open; on a connection with the right it hands the chosen
    // items back with their connection.
    void attachResults() {
        Session s(true, false);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        // Starts on the connection seeded with "view", so the first accept meets a user without
        // the edit right.
        browser.m_strDefaultConnection = "Audit Tracker";
        bool stayedOpen = false;
        int result = -1;
        const QStringList shown = Run(
            browser,
            [&](Browser& b) {
                // One item of each of two types is chosen, which is why the message has to name
                // both issues and test cases.
                Select(b.m_treewidgetDefects, {"9"});
                b.m_tabBrindelItems->setCurrentIndex(1);
                Select(b.m_treewidgetTestCases, {"5"});
                b.accept();
                stayedOpen = b.isVisible();
                // The change of connection loads the lists anew, so the defects have to be
                // selected again before the second accept.
                ChooseConnection(b, "Main Tracker");
                b.m_tabBrindelItems->setCurrentIndex(0);
                Select(b.m_treewidgetDefects, {"9", "10"});
                b.accept();
            },
            &result);
        QVERIFY(stayedOpen);
        QCOMPARE(shown, QStringList({"You cannot attach to issues or test cases because you do not have edit "
                                     "permissions in the corresponding Pelcor ALM connection."}));
        QCOMPARE(result, 1);
        // Two records and no more: the defect and the test case chosen on the first connection
        // were not carried over into the result.
        QCOMPARE(records.GetCount(), 2u);
        QStringList chosen;
        // These record lists count from 1 up to and including GetCount().
        for (uint32_t i = 1; i <= records.GetCount(); ++i) {
            const CMOXExpandedZQRecordWithConfig* r = records.GetZQRecordWithConfig(i);
            chosen << QString::number(r->m_itemNumber) + "@" + ToQString(r->m_connection.GetConnectionName());
        }
        // Sorting makes the check independent of the order in which the items were handed back. As
        // text "10@" comes before "9@".
        chosen.sort();
        QCOMPARE(chosen, QStringList({"10@Main Tracker", "9@Main Tracker"}));
        // Asked first because it shows that an answer is on record for this connection and type;
        // the refusal in the next check is then a real one and not just a missing entry. 20 is the
        // seeded view-only connection and 7 the main one, and the same action is refused on the
        // first and allowed on the second.
        QVERIFY(browser.GetSecurityCache().IsSecuritySetForType(20, Browser::kItemTypeDefect));
        QVERIFY(!browser.GetSecurityCache().IsActionAllowed(20, Browser::kItemTypeDefect, 2));
        QVERIFY(browser.GetSecurityCache().IsActionAllowed(7, Browser::kItemTypeDefect, 2));
    }

    // Select mode when the caller knows no item of this connection's
    // database: nothing is asked, the list stays empty and says so.
    void selectWithoutKnownItems() {
        Session s(true, false);
        QVERIFY(s.ok);
        // The map goes from a database's name to the record ids known in it. The connection used
        // here belongs to "Tracker Sample", so the entry under another name does not count
        // although 201 is a record the server has.
        const std::multimap<QString, unsigned> known = {{"Elsewhere", 201}};
        Browser browser(&s.doc, nullptr, Browser::eModeSelect);
        // Must come before exec(), since the list is filled when the browser shows. The map is
        // passed by pointer and declared before the browser, so it outlives it.
        browser.SetSelectModeData(Browser::kItemTypeDefect, &known, CZQString("<Attached to Mainline>"));
        int listed = -1;
        const QStringList shown = Run(browser, [&](Browser& b) { listed = b.m_treewidgetDefects->topLevelItemCount(); });
        QCOMPARE(shown, QStringList({"No issues pass the selected filter."}));
        QCOMPARE(listed, 0);
        // Run() ended the browser with a reject, and no selected item is reported then.
        QVERIFY(browser.m_strSelectedItem.IsEmpty());
    }

    // Select mode: only the caller's type, its entry listing the items the
    // caller knows; one item selected gives the three results, two disable
    // Select.
    void selectResults() {
        Session s(true, false);
        QVERIFY(s.ok);
        // Id 201 is given twice and must be listed once; 202 stands under another database and
        // must not be listed at all, though the server has such a record. What remains is record
        // 201, shown as number 10.
        const std::multimap<QString, unsigned> known = {{"Tracker Sample", 201}, {"Tracker Sample", 201},
                                                        {"Elsewhere", 202}};
        Browser browser(&s.doc, nullptr, Browser::eModeSelect);
        browser.SetSelectModeData(Browser::kItemTypeDefect, &known, CZQString("<Attached to Branch>"));
        bool tabs[3] = {};
        QString entry;
        QStringList listed;
        bool okWithTwo = true;
        int result = -1;
        Run(
            browser,
            [&](Browser& b) {
                // Tabs 0 to 2 are defects, test cases and requirements; only the one of the type
                // handed to SetSelectModeData() may be enabled.
                for (int i = 0; i < 3; ++i) tabs[i] = b.m_tabBrindelItems->isTabEnabled(i);
                entry = b.m_comboFilterByDefect->currentText();
                listed = Column(b.m_treewidgetDefects, 0);
                // The caller's entry lists only defect 10, so another entry is chosen to have both
                // 9 and 10 at hand for a selection of two.
                b.m_comboFilterByDefect->setCurrentIndex(1);
                Select(b.m_treewidgetDefects, {"9", "10"});
                okWithTwo = b.m_buttonOK->isEnabled();
                // Select() clears the old selection first, so exactly one item is selected when
                // accept() is called.
                Select(b.m_treewidgetDefects, {"10"});
                b.accept();
            },
            &result);
        QVERIFY(tabs[0] && !tabs[1] && !tabs[2]);
        QCOMPARE(entry, QString("<Attached to Branch>"));
        QCOMPARE(listed, QStringList({"10"}));
        QVERIFY(!okWithTwo);
        QCOMPARE(result, 1);
        // The item is given as database name and shown number, "Tracker Sample:10", while the
        // record id is reported on its own as 201. The two numbers must not be mixed up.
        QCOMPARE(ToQString(browser.m_strSelectedItem), QString("Tracker Sample:10"));
        QCOMPARE(ToQString(browser.m_strSelectedItemSummary), QString("Crash on save"));
        QCOMPARE(browser.m_nSelectedItemRecordID, 201u);
    }

    // The plug-in's issues with their filter; numeric ids sort as numbers;
    // only attachable issues can be chosen; attach mode hands them over.
    void externalIssues() {
        Session s(false, true);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        QStringList filters, ids;
        // Both start at the opposite of what is expected, so a handler that stopped early would
        // fail the checks.
        bool okForClosed = true, okForOpen = false;
        int result = -1;
        Run(
            browser,
            [&](Browser& b) {
                filters = ComboTexts(b.m_comboExternalIssueFilters);
                // The ids are texts from the plug-in; sorted as text "10" would come before "9",
                // sorted as numbers 9 comes first.
                b.m_treewidgetExternalIssues->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
                ids = Column(b.m_treewidgetExternalIssues, 0);
                Select(b.m_treewidgetExternalIssues, {"9"});
                // Issue 9 is seeded as "noattach" and 10 as "attach", so the button has to be off
                // for the first and on for the second.
                okForClosed = b.m_buttonOK->isEnabled();
                Select(b.m_treewidgetExternalIssues, {"10"});
                okForOpen = b.m_buttonOK->isEnabled();
                b.accept();
            },
            &result);
        QCOMPARE(filters, QStringList({"Mine", "All"}));
        QCOMPARE(ids, QStringList({"9", "10"}));
        QVERIFY(!okForClosed);
        QVERIFY(okForOpen);
        QCOMPARE(result, 1);
        // The two result lists are kept apart: an external issue goes to issues only, and the list
        // of tracker records stays empty.
        QCOMPARE(records.GetCount(), 0u);
        QCOMPARE(issues.GetCount(), 1u);
        QCOMPARE(ToQString(issues.FetchIssueItemAt(1)->m_issueID), QString("10"));
    }

    // F5 on the external page fetches the issues anew and selects the
    // chosen ones again among the new records (by connection and id), so
    // they can still be attached.
    void externalSelectionKeptOnRefresh() {
        Session s(false, true);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        QStringList selected;
        bool okAfter = false;
        int result = -1;
        Run(
            browser,
            [&](Browser& b) {
                Select(b.m_treewidgetExternalIssues, {"10"});
                QTest::keyClick(b.m_treewidgetExternalIssues, Qt::Key_F5);
                // The selection is read only after the key press, because the refresh puts new
                // rows in place of the old ones and pointers to those would no longer hold.
                for (const QTreeWidgetItem* item : b.m_treewidgetExternalIssues->selectedItems())
                    selected << item->text(0);
                okAfter = b.m_buttonOK->isEnabled();
                b.accept();
            },
            &result);
        QCOMPARE(selected, QStringList{"10"});
        QVERIFY(okAfter);
        QCOMPARE(result, 1);
        // A single item shows that the record selected before the refresh is not handed over
        // beside its successor.
        QCOMPARE(issues.GetCount(), 1u);
        QCOMPARE(ToQString(issues.FetchIssueItemAt(1)->m_issueID), QString("10"));
    }

    // Go to by number: the entered numbers become the tab's go-to entry;
    // the numbers not found are named and dropped. F5 reloads the tab and
    // keeps the selection.
    void goToAndRefresh() {
        Session s(true, false);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        QString entry;
        QStringList listed, kept, reloaded, selected;
        // Two dialogs are open at once here, so the driver gets a handler for each. The click on
        // the go-to button does not return until the inner dialog has been answered by the second
        // handler; the lines after it then see the finished result. Run() takes a handler for the
        // browser only, so it cannot be used.
        tmoxqtest::Driver driver(
            {tmoxqtest::On<Browser>([&](Browser& b) {
                 b.m_buttonGotoDefect->click();
                 entry = b.m_comboFilterByDefect->currentText();
                 SortBy(b.m_treewidgetDefects, 0);
                 listed = Column(b.m_treewidgetDefects, 0);
                 CAdvDynamicArray numbers;
                 // Asks the browser for the numbers it keeps for the tab, apart from the rows it
                 // lists: the number not found must be gone from both.
                 b.GetGoToFilterIDsForItemType(Browser::kItemTypeDefect, numbers);
                 for (uint32_t i = 1; i <= numbers.GetCount(); ++i) kept << QString::number(numbers.GetUInt32At(i));
                 // Another entry is chosen so that the refresh works on the full list of three
                 // rows, with 9 selected in the middle.
                 b.m_comboFilterByDefect->setCurrentIndex(1);
                 Select(b.m_treewidgetDefects, {"9"});
                 QTest::keyClick(b.m_treewidgetDefects, Qt::Key_F5);
                 // The list is sorted again after the reload so that its order does not depend on
                 // how the items arrived.
                 SortBy(b.m_treewidgetDefects, 0);
                 reloaded = Column(b.m_treewidgetDefects, 0);
                 for (const QTreeWidgetItem* item : b.m_treewidgetDefects->selectedItems()) selected << item->text(0);
                 // The handler has to end the browser itself; without this exec() would not
                 // return.
                 b.reject();
             }),
             tmoxqtest::On<CMOXGoToZQItemDlg>([](CMOXGoToZQItemDlg& d) {
                 // The field opens with "1" as long as no numbers have been entered for the tab.
                 QCOMPARE(d.m_editItemNumber->text(), QString("1"));
                 // One number without an item (7) and one given twice (10). The result is 9 and
                 // 10, each once and in rising order rather than in the order typed.
                 d.m_editItemNumber->setText("10 7 9 10");
                 d.m_buttonOK->click();
             })});
        const QStringList shown = driver.Run([&] { browser.exec(); });
        QCOMPARE(shown, QStringList({"The specified items were not found: 7"}));
        QCOMPARE(entry, QString("<Go To results>"));
        QCOMPARE(listed, QStringList({"9", "10"}));
        QCOMPARE(kept, QStringList({"9", "10"}));
        QCOMPARE(reloaded, QStringList({"2", "9", "10"}));
        QCOMPARE(selected, QStringList({"9"}));
    }

    // A first load the tracker refuses: the message by status and text,
    // and the tabs left without items.
    void loadRefused() {
        const char* const unreachable =
            "Unable to communicate with the server in the currently selected Pelcor ALM Connection.\nMake sure the "
            "corresponding Pelcor ALM Server is running and that it is compatible with Tavrin MOX.";
        const char* const badLogin = "The username and password are not valid for the selected Pelcor ALM Connection.";
        // A silent row's error reply carries no text, so the message follows from the status
        // alone. The two rows with text show the difference: status 10 shows the server's text as
        // it is, status 16 wraps it in a sentence of its own. Status 16 stands in the table both
        // ways.
        const struct Row {
            int status;
            bool silent;
            const char* message;
        } rows[] = {
            {1, true, "The Pelcor ALM Connection you have configured for the selected project is invalid."},
            {3, true, badLogin},
            {4, true, badLogin},
            {6, true, "There are no issues assigned to your username."},
            {7, true, unreachable},  // "pass the selected filter" is the filter fetch's
            {16, true, unreachable},
            {10, false, "Fault switch: error reply for request type 1638."},
            {16, false,
             "An error was encountered while trying to retrieve items from the corresponding Pelcor ALM Server. \nThe "
             "server reported: \"Fault switch: error reply for request type 1638.\""},
        };
        for (const Row& row : rows) {
            // The fault is tied to one request type, so the login in Session still succeeds and
            // only the item load is refused.
            std::vector<std::string> faults = {"error-type=1638", "error-status=" + std::to_string(row.status)};
            if (row.silent) faults.push_back("error-silent");
            Session s(true, false, Seed(), faults);
            QVERIFY(s.ok);
            Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
            int items = -1;
            bool tabEnabled = true;
            const QStringList shown = Run(browser, [&](Browser& b) {
                items = b.m_treewidgetDefects->topLevelItemCount();
                tabEnabled = b.m_tabBrindelItems->isTabEnabled(0);
            });
            // The whole list is compared, so a second box after the first would fail the row too.
            QCOMPARE(shown, QStringList({row.message}));
            QCOMPARE(items, 0);
            QVERIFY(!tabEnabled);
        }
    }

    // A server that cannot go to items (none of the numbers comes back):
    // its text is shown, go-to is switched off and the tab rebuilt without
    // the go-to entry.
    void goToRefused() {
        Session s(true, false);
        QVERIFY(s.ok);
        Browser browser(&s.doc, nullptr, Browser::eModeSelect);
        // A null map stands for a caller that knows no items, so the preset entry lists nothing;
        // this is where the first of the three expected boxes comes from.
        browser.SetSelectModeData(Browser::kItemTypeDefect, nullptr, CZQString("<Attached to Branch>"));
        bool goToEnabled = true;
        QStringList entries;
        tmoxqtest::Driver driver({tmoxqtest::On<Browser>([&](Browser& b) {
                                      // The click returns after the inner dialog has closed and
                                      // the refusal has been dealt with, so the button and the
                                      // entries read next are those of the rebuilt tab.
                                      b.m_buttonGotoDefect->click();
                                      goToEnabled = b.m_buttonGotoDefect->isEnabled();
                                      entries = ComboTexts(b.m_comboFilterByDefect);
                                      b.reject();
                                  }),
                                  tmoxqtest::On<CMOXGoToZQItemDlg>([](CMOXGoToZQItemDlg& d) {
                                      // No seeded defect has the number 77, so nothing at all
                                      // comes back. In goToAndRefresh() some of the numbers are
                                      // found, and there only the missing one is named and go-to
                                      // stays usable.
                                      d.m_editItemNumber->setText("77");
                                      d.m_buttonOK->click();
                                  })});
        const QStringList shown = driver.Run([&] { browser.exec(); });
        // The caller's entry lists nothing, at the start and in the rebuilt tab.
        QCOMPARE(shown, QStringList({"No issues pass the selected filter.",
                                     "An error was encountered while trying to retrieve items from the corresponding "
                                     "Pelcor ALM Server. \nThe server reported: \"Brindel server does not support "
                                     "this functionality.\"",
                                     "No issues pass the selected filter."}));
        QVERIFY(!goToEnabled);
        QVERIFY(!entries.contains("<Go To results>"));
    }

    // The go-to entry takes digits and blanks, each piece a 32-bit number;
    // the numbers come back distinct in entry order; an empty entry cancels.
    void goToDialog() {
        // The limit is the largest signed 32-bit value: 2147483647 passes and 2147483648 does not.
        // Texts without any number are acceptable, so the field can be cleared while typing;
        // leading zeros do no harm, and a sign, comma or letter is invalid at once.
        CMOXItemNumberListValidator validator(nullptr);
        const struct Row {
            const char* text;
            QValidator::State state;
        } rows[] = {{"12 7", QValidator::Acceptable},        {"", QValidator::Acceptable},
                    {"   ", QValidator::Acceptable},         {"2147483647", QValidator::Acceptable},
                    {"2147483648", QValidator::Invalid},     {"0012", QValidator::Acceptable},
                    {"1a", QValidator::Invalid},             {"1,2", QValidator::Invalid},
                    {"-3", QValidator::Invalid}};
        for (const Row& row : rows) {
            // validate() takes its text and position by non-const reference, so each row gets
            // variables of its own.
            QString text = row.text;
            int position = 0;
            QVERIFY2(validator.validate(text, position) == row.state, row.text);
        }
        // This dialog is never shown; its methods are called directly. The preset "1" is selected
        // so that typing replaces it.
        CMOXGoToZQItemDlg dialog(nullptr, nullptr, Browser::kItemTypeDefect);
        QCOMPARE(dialog.m_editItemNumber->selectedText(), QString("1"));
        // Two blanks in a row must not produce an empty number, and the second 12 is dropped: 12,
        // 7, 3 remain, in the order of their first appearance.
        dialog.m_editItemNumber->setText("12  7 12 3");
        CAdvDynamicArray numbers;
        dialog.GetItemNumberList(numbers);
        QCOMPARE(numbers.GetCount(), 3u);
        QCOMPARE(numbers.GetUInt32At(1), 12u);
        QCOMPARE(numbers.GetUInt32At(2), 7u);
        QCOMPARE(numbers.GetUInt32At(3), 3u);
        CAdvDynamicArray preset;
        preset.AddUInt32(5);
        preset.AddUInt32(9);
        // The numbers take the place of the preset "1" and are joined by single blanks.
        dialog.SetInitialItemNumberList(preset);
        QCOMPARE(dialog.m_editItemNumber->text(), QString("5 9"));
        dialog.m_editItemNumber->clear();
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // With the tracker's library: View and Edit follow one selected defect;
    // Add lists the new defect under its own entry and selects it; a
    // selected item that stays locked keeps the browser open, naming it.
    void trackerLibrary() {
        // Set up before the Session and the browser, so that the library is there when the browser
        // looks for it.
        tmoxqtest::StandIn standIn;
        QVERIFY(standIn.ready());
        // Add will report record 203 as the new defect. That record is in the seed already and
        // shows as number 2, which is why "2" is expected in the list below.
        standIn.Set("newid", 203);
        // Makes the first accept() meet a locked item; it is set back to 0 between the two calls.
        standIn.Set("locked", 1);
        Session s(true, false);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        bool addShown = false, editBefore = true, viewOne = false, editOne = false, editTwo = true;
        QStringList entries, addedListed, addedSelected;
        CZQString reported("unchanged");
        int result = -1;
        const QStringList shown = Run(
            browser,
            [&](Browser& b) {
                addShown = b.m_buttonAddDefect->isVisible() && b.m_buttonAddDefect->isEnabled();
                editBefore = b.m_buttonEditDefect->isEnabled();
                Select(b.m_treewidgetDefects, {"10"});
                viewOne = b.m_buttonViewDefect->isEnabled();
                editOne = b.m_buttonEditDefect->isEnabled();
                Select(b.m_treewidgetDefects, {"9", "10"});
                editTwo = b.m_buttonEditDefect->isEnabled();
                // The new defect's entry becomes current, so the tree now lists only that defect
                // and the entries, rows and selection read next belong to it.
                b.m_buttonAddDefect->click();
                entries = ComboTexts(b.m_comboFilterByDefect);
                addedListed = Column(b.m_treewidgetDefects, 0);
                for (const QTreeWidgetItem* item : b.m_treewidgetDefects->selectedItems()) addedSelected << item->text(0);
                CZQString t, r;
                // The entry for added defects is not one to remember, so GetCurrentFilters()
                // leaves its first argument alone; "unchanged" is the value that shows it.
                b.GetCurrentFilters(reported, t, r);
                // Leaves the entry for added defects, whose list lacks number 9; index 1 is "<Not
                // Filtered>".
                b.m_comboFilterByDefect->setCurrentIndex(1);
                Select(b.m_treewidgetDefects, {"9"});
                // Refused because of the lock, with the browser left open and 9 still selected;
                // the second call then succeeds without a new selection.
                b.accept();
                standIn.Set("locked", 0);
                b.accept();
            },
            &result);
        QVERIFY(addShown);
        QVERIFY(!editBefore);
        QVERIFY(viewOne && editOne);
        QVERIFY(!editTwo);
        // The entry for added defects goes after the fixed entries and before the tracker's own
        // filters.
        QCOMPARE(entries, QStringList({"<Currently Assigned to me>", "<Not Filtered>", "<Added Issues>",
                                       "Open defects", "Reviewed this week"}));
        QCOMPARE(addedListed, QStringList({"2"}));
        QCOMPARE(addedSelected, QStringList({"2"}));
        QCOMPARE(ToQString(reported), QString("unchanged"));
        // One box only: the second accept() passed without a message.
        QCOMPARE(shown, QStringList({"Unable to attach file to issue #9 because the issue is locked for edit by "
                                     "another user."}));
        QCOMPARE(result, 1);
        QCOMPARE(records.GetCount(), 1u);
        QCOMPARE(records.GetZQRecordWithConfig(1)->m_itemNumber, 9);
        QVERIFY(standIn.Log().contains("unlock"));
    }

    // An edit in the tracker's window shows the record fetched again: the
    // number column as it was, a sort value recomputed by its kind where the
    // new text reads as one and kept where it does not; the tab's title
    // counts the selection.
    void editRefreshesRow() {
        tmoxqtest::StandIn standIn;
        QVERIFY(standIn.ready());
        Session s(true, false);
        QVERIFY(s.ok);
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        QVariant number, cost, due;
        QString costText, titleOne, titleNone;
        const QStringList shown = Run(browser, [&](Browser& b) {
            b.m_comboFilterByDefect->setCurrentIndex(1);
            // Defect 2 has a cost that reads as a number ("10") and a due date that does not read
            // as one ("soon"), so one row covers both outcomes.
            Select(b.m_treewidgetDefects, {"2"});
            titleOne = b.m_tabBrindelItems->tabText(0);
            // value(0) gives a null pointer for an empty selection where an index would be out of
            // range. The early return leaves the values below unset, so the comparisons fail
            // instead of the test crashing.
            QTreeWidgetItem* row = b.m_treewidgetDefects->selectedItems().value(0);
            if (!row) return;
            // Wrong values are planted before the edit. Afterwards 99.0 must have become 10.0,
            // from the text "10", while the planted date must still be there, since "soon" gives
            // no date to replace it.
            row->setData(1, kVRQSortValueRole, 99.0);
            row->setData(2, kVRQSortValueRole, QDate(2000, 1, 1));
            row->setText(1, "stale");
            b.m_buttonEditDefect->click();
            number = row->data(0, kVRQSortValueRole);
            cost = row->data(1, kVRQSortValueRole);
            due = row->data(2, kVRQSortValueRole);
            costText = row->text(1);
            b.m_treewidgetDefects->clearSelection();
            titleNone = b.m_tabBrindelItems->tabText(0);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(titleOne, QString("Issues (1 selected)"));
        QCOMPARE(titleNone, QString("Issues"));
        // The number column's sort value is unsigned and comes through the edit as it was.
        QCOMPARE(number, QVariant(2u));
        QCOMPARE(cost, QVariant(10.0));
        QCOMPARE(due, QVariant(QDate(2000, 1, 1)));
        QCOMPARE(costText, QString("10"));
    }

    // An edited date cell's sort value keeps its kind: a date is replaced
    // only by a text that reads as a date, a date and time only by one that
    // reads as a date and time; any other text keeps the old value.
    void editSortValueByOldKind() {
        tmoxqtest::StandIn standIn;
        QVERIFY(standIn.ready());
        std::vector<std::string> lines = Seed();
        // A fourth defect whose due date holds a time as well, the only one in the list that can
        // replace a date and time.
        lines.push_back("trackeritem dfct 204 11 11 ann.tracker - Hang on exit|11|3|" + ShortDateTime(2024, 1, 2, 1) +
                        "|Low");
        Session s(true, false, lines);
        QVERIFY(s.ok);
        const QDate oldDate(2000, 1, 1);
        // Another day: a tree item takes a value equal to the one it holds
        // after conversion (a date and a date and time on one day) as no
        // change.
        const QDateTime oldDateTime(QDate(1999, 6, 6), QTime(5, 0));
        // Each row plants old in the due date cell, edits the defect and expects expected. Three
        // texts meet two kinds of old value; only the two pairs of the same kind replace it.
        const struct Row {
            const char* what;
            const char* number;  // 10: a date, 11: a date and time, 2: "soon"
            QVariant old;
            QVariant expected;
        } rows[] = {
            {"a date by a date", "10", oldDate, QDate(2024, 1, 2)},
            {"a date and time by a date: kept", "10", oldDateTime, oldDateTime},
            {"a date by a date and time: kept", "11", oldDate, oldDate},
            {"a date and time by a date and time", "11", oldDateTime, QDateTime(QDate(2024, 1, 2), QTime(1, 0))},
            {"a date by no date: kept", "2", oldDate, oldDate},
            {"a date and time by no date: kept", "2", oldDateTime, oldDateTime},
        };
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        QStringList got;
        const QStringList shown = Run(browser, [&](Browser& b) {
            // The unfiltered list has all the defects the rows name, among them number 2.
            b.m_comboFilterByDefect->setCurrentIndex(1);
            for (const Row& row : rows) {
                Select(b.m_treewidgetDefects, {row.number});
                QTreeWidgetItem* item = b.m_treewidgetDefects->selectedItems().value(0);
                if (!item) return;
                // Set anew for each row because the same defect is edited more than once and would
                // otherwise carry over the value of the row before.
                item->setData(2, kVRQSortValueRole, row.old);
                b.m_buttonEditDefect->click();
                const QVariant value = item->data(2, kVRQSortValueRole);
                // The type's name is part of the text, so a date and a date and time on the same
                // day cannot pass for each other, and a mismatch shows which row it comes from.
                got << QString("%1: %2 %3").arg(row.what, value.typeName(), value.toString());
            }
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QStringList expected;
        for (const Row& row : rows)
            expected << QString("%1: %2 %3").arg(row.what, row.expected.typeName(), row.expected.toString());
        // If a row could not be selected the loop ended early and got is shorter than expected,
        // which fails here.
        QCOMPARE(got, expected);
    }

    // Where the short date itself holds blanks (Hungarian: "yyyy. MM. dd."),
    // a date column's dates still sort as dates, and its dates and times as
    // dates and times.
    void datesWithBlanksSortAsDates() {
        // Has to come before the Session, whose seed lines are written in the default locale;
        // built later, the server would send dates in one format and the browser read them in
        // another.
        const DefaultLocale hungarian(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // Checks the premise: if the short date had no blank in this locale, the rest would pass
        // without testing anything.
        QVERIFY2(ShortDate(2024, 1, 2).contains(' '), qPrintable(ShortDate(2024, 1, 2)));
        Session s(true, false);
        QVERIFY(s.ok);
        Browser browser(&s.doc, nullptr, Browser::eModeBrowse);
        // Sort values by shown number. They are compared directly because in a year-first format
        // text order and date order agree, so the sorted lists alone would not show that real
        // dates were compared.
        QMap<QString, QVariant> due, run;
        QStringList byDate, byRun;
        const QStringList shown = Run(browser, [&](Browser& b) {
            CMOXTreeWidget* defects = b.m_treewidgetDefects;
            for (int i = 0; i < defects->topLevelItemCount(); ++i)
                due[defects->topLevelItem(i)->text(0)] = defects->topLevelItem(i)->data(2, kVRQSortValueRole);
            SortBy(defects, 2);
            byDate = Column(defects, 0);
            b.m_tabBrindelItems->setCurrentIndex(1);
            CMOXTreeWidget* tests = b.m_treewidgetTestCases;
            for (int i = 0; i < tests->topLevelItemCount(); ++i)
                run[tests->topLevelItem(i)->text(0)] = tests->topLevelItem(i)->data(1, kVRQSortValueRole);
            SortBy(tests, 1);
            byRun = Column(tests, 0);
        });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(due.value("10"), QVariant(QDate(2024, 1, 2)));
        QCOMPARE(due.value("9"), QVariant(QDate(2023, 12, 31)));
        // "soon" does not parse, so its cell carries no valid sort value.
        QVERIFY(!due.value("2").isValid());
        QVERIFY2(byDate.indexOf("9") < byDate.indexOf("10"), qPrintable(byDate.join(",")));
        // The text has blanks inside the date and another before the time, and still has to come
        // out as 2 January 2024, 1:00.
        QCOMPARE(run.value("5"), QVariant(QDateTime(QDate(2024, 1, 2), QTime(1, 0))));
        QCOMPARE(run.value("6"), QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 0))));
        QCOMPARE(byRun, QStringList({"6", "5"}));
    }

    // The remembered connection decides whether filters and columns apply.
    void lastConnection() {
        // The stored name and repository are set against the browser's. With nothing stored the
        // answer is yes. The same name is a yes even in another repository. A different name is a
        // yes only in the same repository and when it may be changed, and it is then replaced by
        // the stored one: "B" becomes "A". Letter case counts, so "a" is not "A".
        const struct Row {
            const char* last;
            const char* lastRepo;
            const char* name;
            const char* repo;
            bool mayChange;
            bool answer;
            const char* nameAfter;
        } rows[] = {
            {"", "", "", "R", true, true, ""},
            {"A", "R", "", "R", true, true, "A"},
            {"A", "R", "", "R", false, false, ""},
            {"A", "R", "A", "Other", false, true, "A"},
            {"A", "R", "B", "Other", true, false, "B"},
            {"A", "R", "B", "R", true, true, "A"},
            {"A", "R", "a", "R", false, false, "a"},
        };
        for (const Row& row : rows) {
            CMOXBrindelBrowserConfiguration config;
            config.SetLastConnection(CZQString(row.last), CZQString(row.lastRepo));
            // The name is passed in and may be overwritten by the call, so both the answer and the
            // name are checked.
            CZQString name(row.name);
            const bool answer = config.GetLastConnection(name, CZQString(row.repo), row.mayChange);
            QCOMPARE(answer, row.answer);
            QCOMPARE(ToQString(name), QString(row.nameAfter));
        }
    }

    // Filters and columns carried from one browser to the next; logout
    // forgets the filters, not the columns.
    void rememberedState() {
        Session s(true, false);
        QVERIFY(s.ok);
        // A reference to the object in the client's cache, not a copy; the three browsers below
        // share it, and it is their only link.
        CMOXBrindelBrowserConfiguration& config = s.doc.ClientCache()->GetBrindelBrowserConfiguration();
        {
            // The block ends the first browser's life before the second is built, so what the
            // second shows can only come from the configuration.
            Browser first(&s.doc, nullptr, Browser::eModeBrowse);
            Run(first, [&](Browser& b) {
                b.m_comboFilterByDefect->setCurrentIndex(b.m_comboFilterByDefect->findText("Open defects"));
                b.m_treewidgetDefects->Sort(1, Qt::DescendingOrder, -1, Qt::AscendingOrder);
            });
            // Saved after the browser has closed but while it still exists, as both calls read
            // from it. Run() ends it with a reject, so saving does not depend on an accept.
            config.SaveLastFilters(&first);
            config.SaveColumns(&first);
        }
        QString filter, sortColumn;
        int sortOrder = -1;
        QStringList order;
        Browser second(&s.doc, nullptr, Browser::eModeBrowse);
        // Restored before exec(), so that the first load already uses the remembered filter and
        // the lists open with the remembered sorting.
        config.RestoreLastFilters(&second);
        config.RestoreColumns(&second);
        Run(second, [&](Browser& b) {
            filter = b.m_comboFilterByDefect->currentText();
            const CVRQCustSortHeaderView* header = b.m_treewidgetDefects->GetSortHeader();
            sortColumn = QString::number(header->m_primarySortCol);
            sortOrder = header->m_primarySortOrder;
            order = Column(b.m_treewidgetDefects, 0);
        });
        QCOMPARE(filter, QString("Open defects"));
        QCOMPARE(sortColumn, QString("1"));
        QCOMPARE(sortOrder, int(Qt::DescendingOrder));
        QCOMPARE(order, QStringList({"9", "10"}));  // Cost 9.5 and 2, descending
        // After this the filter falls back to the first fixed entry, while the sort column is
        // still the 1 stored above.
        config.Reset();
        Browser third(&s.doc, nullptr, Browser::eModeBrowse);
        config.RestoreLastFilters(&third);
        config.RestoreColumns(&third);
        Run(third, [&](Browser& b) {
            filter = b.m_comboFilterByDefect->currentText();
            sortColumn = QString::number(b.m_treewidgetDefects->GetSortHeader()->m_primarySortCol);
        });
        QCOMPARE(filter, QString("<Currently Assigned to me>"));
        QCOMPARE(sortColumn, QString("1"));
    }

    // The layout text: size and splitter; a text without the splitter
    // piece restores nothing.
    void layoutText() {
        // Neither a document nor a server is needed, as the browser is never shown; only its size
        // and splitter are used.
        Browser browser(nullptr, nullptr, Browser::eModeBrowse);
        CMOXDialogConfiguration_Parts layout(&browser);
        browser.resize(700, 540);
        const QString built = ToQString(layout.BuildCurrentConfiguration());
        // The text is a leading 0, the size, two splitter sizes each followed by a comma, and a
        // closing bar, for example "0|700,540|200,100,|".
        QVERIFY2(QRegularExpression("^0\\|700,540\\|(\\d+,){2}\\|$").match(built).hasMatch(), qPrintable(built));
        // An empty text is refused. The incomplete one in the next step is accepted and yet
        // changes nothing, so the return value does not tell whether a size was applied.
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|640,480|")));
        QCOMPARE(browser.size(), QSize(700, 540));
        // The same text with a leading 1 in place of the 0 is accepted too but leaves the size
        // alone; only the last text, complete and with a 0, resizes the browser.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("1|640,480|200,100,|")));
        QCOMPARE(browser.size(), QSize(700, 540));
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQString("0|640,480|200,100,|")));
        QCOMPARE(browser.size(), QSize(640, 480));
    }

    // The pane's labels take the tracker's names; a record fills it, none
    // empties it; Tab leaves the description.
    void detailsPane() {
        CMOXBrindelItemDetailsPane pane(nullptr);
        // A missing set of names and empty names both give the standard labels. A colon is added
        // to a given name whatever it ends in, so "Name:" becomes "Name::".
        const struct Row {
            bool given;
            const char* summary;
            const char* description;
            const char* summaryLabel;
            const char* descriptionLabel;
        } rows[] = {{false, "", "", "Summary:", "Description:"},
                    {true, "", "", "Summary:", "Description:"},
                    {true, "Title", "Steps", "Title:", "Steps:"},
                    {true, "Name:", "", "Name::", "Description:"}};
        for (const Row& row : rows) {
            CMOXZQDefectRenamableFields fields;
            fields.m_summaryLabel = row.summary;
            fields.m_descriptionLabel = row.description;
            pane.SetRenamableFields(row.given ? &fields : nullptr);
            QCOMPARE(pane.m_labelSummary->text(), QString(row.summaryLabel));
            QCOMPARE(pane.m_labelDescription->text(), QString(row.descriptionLabel));
        }
        CMOXExpandedZQCoreItemRecord record;
        record.m_summary = "Crash";
        record.m_description = "Steps: save";
        pane.DisplayFieldsForRecord(&record);
        QCOMPARE(pane.m_editSummary->text(), QString("Crash"));
        QCOMPARE(pane.m_editDescription->toPlainText(), QString("Steps: save"));
        // The index now points beyond the record's values, which number none here, and the summary
        // has to come out empty instead of being read from outside the list.
        record.m_summaryFieldIndex = 4;  // past the field values
        pane.DisplayFieldsForRecord(&record);
        QCOMPARE(pane.m_editSummary->text(), QString());
        // Without a record the text of the previous one must not stay behind.
        pane.DisplayFieldsForRecord(nullptr);
        QCOMPARE(pane.m_editDescription->toPlainText(), QString());
        QVERIFY(pane.m_editSummary->isReadOnly());
        QVERIFY(pane.m_editDescription->tabChangesFocus());
    }

    // A picture of the browser when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // Without a folder the test is reported as skipped, not as passed.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(true, true);
        QVERIFY(s.ok);
        CMOXExpandedZQRecordWithConfigList records;
        CMOXExternalIssueItemList issues;
        Browser browser(&s.doc, nullptr, records, issues, Browser::eModeAttach);
        bool saved = false;
        Run(browser, [&](Browser& b) {
            Select(b.m_treewidgetDefects, {"10"});
            // Taken inside the handler, while the browser is shown and its lists are filled.
            // save() returns false if the file cannot be written, for instance because the folder
            // does not exist, and that fails the test.
            saved = b.grab().save(QDir(folder).filePath("brindel-browser.png"));
        });
        QVERIFY(saved);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc has to be included after it; without it the meta-object that lists the test slots would be
// undefined at link time.
TMOX_QTEST_CLASS(CMOXBrindelBrowserTest)
#include "CMOXBrindelBrowser_test.moc"

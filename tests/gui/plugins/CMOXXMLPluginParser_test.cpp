// The description reader: the root and its version, menus on the menu bar
// and below menu paths, menu items and their locations, the load statuses
// and the error log's lines, exactly as a user reading the log sees them.
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include "support/qt/PluginTestSupport.h"
#include "gui/plugins/CMOXPluginCommand.h"
#include "gui/plugins/CMOXXMLPluginParser.h"
#include "support/qt/QtTestMain.h"

using plugintest::Entry;
using plugintest::Fixture;
using plugintest::Texts;

namespace {

// The path is relative, so the tests that use this action first write an executable run.sh through
// their fixture.
const QByteArray kRunAction = "<action path=\"run.sh\"/>";

// Name and inner go in as they stand, without escaping, so a caller must pass text that is already
// valid XML: Item("Build", "<foo/>") gives <menu-item name="Build"><foo/></menu-item>.
QByteArray Item(const QByteArray& name, const QByteArray& inner) {
    return "<menu-item name=\"" + name + "\">" + inner + "</menu-item>";
}

}  // namespace

// Qt Test runs each private slot as one test, and a slot with a partner named _data once per row
// of that table. Tests that need a window, a menu bar and a log build their own Fixture, so no row
// sees the menus or log lines of another.
class CMOXXMLPluginParserTest : public QObject {
    Q_OBJECT

private slots:
    // Status 5 goes with a loaded description and 0 with a refused version. The rows pin down a
    // range from 1 to 1.1, both ends included, and show how the attribute's text becomes a number.
    void versions_data() {
        QTest::addColumn<QByteArray>("root");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");
        // Used for the row without a version attribute. A value that is present but refused logs
        // the other text, given in the loop below.
        const QString unsupported = QStringLiteral("\"version\" attribute is required");
        QTest::newRow("1") << QByteArray("<Tavrin-Plugin version=\"1\"/>") << 5 << QString();
        QTest::newRow("1.0") << QByteArray("<Tavrin-Plugin version=\"1.0\"/>") << 5 << QString();
        // A value between the two ends passes, so the check is a range and not a list of known
        // versions.
        QTest::newRow("1.05") << QByteArray("<Tavrin-Plugin version=\"1.05\"/>") << 5 << QString();
        QTest::newRow("1.1") << QByteArray("<Tavrin-Plugin version=\"1.1\"/>") << 5 << QString();
        // Reading stops at the first character that cannot belong to the number, so "1.1beta"
        // counts as 1.1.
        QTest::newRow("1.1 and text") << QByteArray("<Tavrin-Plugin version=\"1.1beta\"/>") << 5 << QString();
        // Read as C's atof reads it: an exponent with its digits counts.
        QTest::newRow("11e-1") << QByteArray("<Tavrin-Plugin version=\"11e-1\"/>") << 5 << QString();
        // 0.1 times 10 is 1, the lower end of the range; a capital E works like a small one.
        QTest::newRow("0.1E1") << QByteArray("<Tavrin-Plugin version=\"0.1E1\"/>") << 5 << QString();
        // An "e" with no digits after it is not part of the number, which leaves 1.
        QTest::newRow("1e without digits") << QByteArray("<Tavrin-Plugin version=\"1e\"/>") << 5 << QString();
        // 1.2 and 1.10001 lie above the range and 0.9 below it; "" and "abc" hold no number and
        // read as 0; "1e1" is 10, which shows that the exponent is really applied. The empty value
        // gets a row name of its own, since its text would give none.
        for (const char* v : {"1.2", "0.9", "", "abc", "1.10001", "1e1"})
            QTest::newRow(v[0] ? v : "empty") << (QByteArray("<Tavrin-Plugin version=\"") + v + "\"/>") << 0
                                              << QStringLiteral("Unsupported \"version\" value specified");
        QTest::newRow("missing") << QByteArray("<Tavrin-Plugin/>") << 0 << unsupported;
    }
    void versions() {
        QFETCH(QByteArray, root);
        QFETCH(int, status);
        QFETCH(QString, logged);
        Fixture f;
        CMOXGuiPlugin& plugin = f.Load(root);
        QCOMPARE(plugin.GetStatus(), status);
        // An empty expectation means that the log must hold no line at all, not a line with an
        // empty text.
        QCOMPARE(f.LogLines(), logged.isEmpty() ? QStringList() : QStringList{f.Line("Tavrin-Plugin", logged)});
        QCOMPARE(plugin.GetStatusText(), status == 5 ? QStringLiteral("Loaded successfully")
                                                     : QStringLiteral("Failure loading: Unsupported plug-in version"));
    }

    // All rows end in status 1, but they differ in the log: a wrong root element gives a line, an
    // empty file gives none.
    void notADescription_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("logged");  // empty: no line
        const QString outermost = QStringLiteral("\"<Tavrin-Plugin>\" tags must be the outermost tags");
        QTest::newRow("other root") << QByteArray("<plugin version=\"1.0\"/>") << outermost;
        // The name of the root element is compared with letter case.
        QTest::newRow("root in other case") << QByteArray("<tavrin-plugin version=\"1.0\"/>") << outermost;
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    void notADescription() {
        QFETCH(QByteArray, text);
        QFETCH(QString, logged);
        Fixture f;
        CMOXGuiPlugin& plugin = f.Load(text);
        QCOMPARE(plugin.GetStatus(), 1);
        QCOMPARE(plugin.GetStatusText(), QStringLiteral("Failure loading: Invalid plug-in format"));
        // The null first argument stands for a line that names no element, as the error concerns
        // the document as a whole.
        QCOMPARE(f.LogLines(), logged.isEmpty() ? QStringList() : QStringList{f.Line(QString(), logged)});
        QVERIFY(plugin.GetMenus().isEmpty() && plugin.GetActions().isEmpty());
    }

    // The <menu> element is left open, so the document is not well-formed. The wording after the
    // prefix belongs to the XML parser, so the test checks only that some wording is there.
    void malformedXmlLogsTheParsersMessage() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.Load("<Tavrin-Plugin version=\"1.0\"><menu name=\"A\"></Tavrin-Plugin>");
        QCOMPARE(plugin.GetStatus(), 1);
        const QStringList lines = f.LogLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(f.UserFolder() + QStringLiteral("/plug.xml - Error parsing XML: ")), qPrintable(lines[0]));
        // A line built from an empty tag and text has the length of the fixed parts alone; a
        // longer one must carry a message.
        QVERIFY(lines[0].size() > f.Line(QString(), QString()).size());
    }

    void missingFileLoadsNothing() {
        Fixture f;
        // Built directly on a path where no file was written. The constructor does the loading, so
        // the status can be read at once.
        CMOXGuiPlugin plugin(&f.Window(), CZQStringFromQString(f.UserFolder() + QStringLiteral("/none.xml")));
        QCOMPARE(plugin.GetStatus(), 1);
        QCOMPARE(f.LogLines(), QStringList());
    }

    // The literal bytes of one line: time, " - ", path, " - Error parsing <menu-item>: ", text, ".", LF.
    void logLineBytes() {
        Fixture f;
        // An item with a place but no action causes exactly one error, hence one line.
        f.LoadBody(Item("Build", "<location type=\"contextfile\"/>"));
        // LogLines() gives lines without their time stamp, so the file itself is read to check
        // every byte.
        QFile log(f.PluginsFolder() + QStringLiteral("/MOXPluginErrorLog.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        const QByteArray tail = " - " + f.UserFolder().toUtf8() +
                                "/plug.xml - Error parsing <menu-item>: No action is defined for menu item \"Build\".\n";
        QVERIFY2(bytes.endsWith(tail), bytes.constData());
        QCOMPARE(bytes.count('\n'), 1);
        // The time stamp is strftime's "%c" of now.
        const QByteArray stamp = bytes.left(bytes.size() - tail.size());
        // The stamp depends on the clock and the locale, so only its presence and a bound on its
        // length can be checked.
        QVERIFY(!stamp.isEmpty() && stamp.size() <= 128);
    }

    // The placeholders of an error text are filled once; text put in is not read again.
    void logLineFillsEachPlaceholderOnce() {
        // The last two arguments fill %s and %n. Here %s becomes "%n%e" and %n becomes "A%s"; a
        // second pass over the result would replace the %n that came from the first value. The
        // path holds a %n too, which must stay.
        const QString line = MOXPluginErrorLogLine(QStringLiteral("/p/%n.xml"), "location",
                                                   "Invalid location \"%s\" specified for menu item \"%n\"", "%n%e",
                                                   QStringLiteral("A%s"));
        QVERIFY2(line.endsWith(QStringLiteral(
                     " - /p/%n.xml - Error parsing <location>: Invalid location \"%n%e\" specified for menu item \"A%s\".\n")),
                 qPrintable(line));
    }

    // Unknown elements are treated by where they stand: directly below the root, <foo/> and a
    // comment pass without a line, while inside a menu-item or a menu a wrong child is logged.
    // None of them lowers the status from 5.
    void childElements() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        CMOXGuiPlugin& plugin = f.LoadBody("<foo/>\n<!-- a comment -->\n" +
                                           Item("Build", "<foo/><location type=\"contextfile\"/>" + kRunAction) +
                                           "\n<menu name=\"Tools Of Mine\"><menu-item name=\"Inner\"/></menu>");
        QCOMPARE(f.LogLines(),
                 (QStringList{f.Line("foo", "Invalid sub-tag for tag <menu-item> in menu item \"Build\""),
                              f.Line("menu-item", "Invalid sub-tag for tag <menu> in menu \"Tools Of Mine\"")}));
        // The menu-item nested in <menu> is reported and skipped, so "Build" remains the only
        // action.
        QCOMPARE(plugin.GetActions().size(), 1);
        QCOMPARE(plugin.GetActions()[0]->text(), QStringLiteral("Build"));
        QCOMPARE(plugin.GetStatus(), 5);
    }

    // The flags vary independently: an item can be valid with status 2 (no place), or invalid and
    // still shown (two actions). Each row therefore states the status, validity and visibility in
    // full.
    void menuItemProblems_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QStringList>("logged");  // tag|text
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("shown");
        // The item lacks an action as well, but only the missing name is logged.
        QTest::newRow("no name") << QByteArray("<menu-item><location type=\"contextfile\"/></menu-item>")
                                 << QStringList{"menu-item|\"name\" attribute is required"} << 2 << false << false;
        QTest::newRow("no action") << Item("Build", "<location type=\"contextfile\"/>")
                                   << QStringList{"menu-item|No action is defined for menu item \"Build\""} << 2 << false << false;
        // An item that gives no location is still valid and gets no log line; only its status
        // tells that it was placed nowhere.
        QTest::newRow("no place") << Item("Build", kRunAction) << QStringList{} << 2 << true << true;
        // Location types are compared with letter case, and a missing type is reported as an empty
        // one. Each bad location gets its own line.
        QTest::newRow("unknown location")
            << Item("Build", "<location type=\"ContextFile\"/><location/>" + kRunAction)
            << QStringList{"location|Invalid location \"ContextFile\" specified for menu item \"Build\"",
                           "location|Invalid location \"\" specified for menu item \"Build\""}
            << 2 << true << true;
        QTest::newRow("two actions")
            << Item("Build", "<location type=\"contextfile\"/>" + kRunAction + kRunAction)
            << QStringList{"menu-item|Multiple actions defined for menu item \"Build\""} << 2 << false << true;
        QTest::newRow("missing menu path")
            << Item("Build", kRunAction + "<location type=\"mainmenu\" path=\"Tools/NoSuchMenu\"/>")
            << QStringList{"location|Unable to find specified menu path for menu item \"Build\""} << 2 << true << true;
        // A missing icon is logged, but the item keeps status 5 and stays usable.
        QTest::newRow("missing icon")
            << QByteArray("<menu-item name=\"Build\" icon=\"none.png\"><location type=\"contextfile\"/>" + kRunAction +
                          "</menu-item>")
            << QStringList{"menu-item|Unable to load icon for menu item \"Build\""} << 5 << true << true;
        QTest::newRow("in order") << Item("Build", "<location type=\"contextfile\"/>" + kRunAction) << QStringList{}
                                  << 5 << true << true;
    }
    void menuItemProblems() {
        QFETCH(QByteArray, item);
        QFETCH(QStringList, logged);
        QFETCH(int, status);
        QFETCH(bool, valid);
        QFETCH(bool, shown);
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        CMOXGuiPlugin& plugin = f.LoadBody(item);
        QStringList expected;
        // The tag is what stands before the first bar; the text is everything after it, even if it
        // held another bar.
        for (const QString& l : logged) expected << f.Line(l.section('|', 0, 0), l.section('|', 1));
        QCOMPARE(f.LogLines(), expected);
        // An item with an error still yields an action object, which carries its status.
        QCOMPARE(plugin.GetActions().size(), 1);
        CMOXPluginAction* action = plugin.GetActions()[0];
        QCOMPARE(action->GetItemStatus(), status);
        // With a single item in the description, the plug-in's status is that of the item.
        QCOMPARE(plugin.GetStatus(), status);
        QCOMPARE(!action->IsInvalid(), valid);
        // Only an entry without a name or without a command is hidden.
        QCOMPARE(action->isVisible(), shown);
    }

    // A menu-item with two actions keeps its menu entry, but runs nothing.
    void twoActionsLeaveTheEntryInItsMenu() {
        Fixture f;
        const QString ran = f.UserFolder() + QStringLiteral("/ran");
        // The script leaves a file behind when it runs, which makes a run visible to the test.
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\necho run >> '" + ran.toUtf8() + "'\n", 0755);
        QMenu* tools = Entry(f.Bar(), QStringLiteral("&Tools"))->menu();
        // The attribute asks for the script to be waited for, so that a run would have left its
        // file by the check after trigger().
        const QByteArray run = "<action path=\"run.sh\" wait-for-completion=\"true\"/>";
        CMOXGuiPlugin& plugin =
            f.LoadBody(Item("Build", "<location type=\"mainmenu\" path=\"Tools\"/>" + run + run));
        CMOXPluginAction* action = plugin.GetActions()[0];
        QVERIFY(action->IsInvalid());
        QCOMPARE(action->GetItemStatus(), 2);
        QCOMPARE(plugin.GetStatus(), 2);
        // Only the last entry of Tools is compared: a plug-in command goes after what the menu
        // already holds.
        QCOMPARE(Texts(tools).mid(Texts(tools).size() - 1), QStringList{"Build"});
        // Qt ignores trigger() on a disabled action, so the entry must be enabled for the missing
        // file below to prove anything.
        QVERIFY(action->isVisible() && action->isEnabled());
        action->trigger();
        QVERIFY(!QFile::exists(ran));
    }

    void iconBesideTheDescription() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        // A real image is saved beside the description, because the icon attribute is a relative
        // name and must load for HasIcon() to hold.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(f.UserFolder() + QStringLiteral("/icon.png")));
        CMOXGuiPlugin& plugin =
            f.LoadBody("<menu-item name=\"Build\" icon=\"icon.png\" tooltip=\"Tip\" statustip=\"Status\">"
                       "<location type=\"contextfile\"/>" + kRunAction + "</menu-item>");
        CMOXPluginAction* action = plugin.GetActions()[0];
        QVERIFY(action->HasIcon() && !action->icon().isNull());
        QCOMPARE(action->toolTip(), QStringLiteral("Tip"));
        QCOMPARE(action->statusTip(), QStringLiteral("Status"));
        QCOMPARE(f.LogLines(), QStringList());
    }

    // Tips from a description that hold a right-to-left override and a line
    // feed show escaped on one line.
    void tipsShowOutsideTextEscaped() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        // The bytes E2 80 AE are U+202E in UTF-8. The line feed and carriage return are written as
        // character references, since an XML parser turns raw ones in an attribute into spaces.
        CMOXGuiPlugin& plugin = f.LoadBody(
            "<menu-item name=\"Build\" tooltip=\"Ti\xE2\x80\xAEp&#10;two\" statustip=\"St&#13;atus\">"
            "<location type=\"contextfile\"/>" + kRunAction + "</menu-item>");
        CMOXPluginAction* action = plugin.GetActions()[0];
        QCOMPARE(action->toolTip(), QString::fromUtf8("Ti\\u{202E}p\\x0Atwo"));
        QCOMPARE(action->statusTip(), QString::fromUtf8("St\\x0Datus"));
    }

    void topLevelMenus() {
        Fixture f;
        QMenuBar* bar = f.Bar();
        const QStringList before = Texts(bar);
        // After XML decoding the names are "&Build", "Build", "build" and "&amp;Deploy && Test".
        // The second equals the first once the mnemonic mark is dropped; the third differs by
        // letter case and counts as a new menu. In the fourth, the remaining "&amp;" is decoded
        // once more, giving "&Deploy && Test".
        CMOXGuiPlugin& plugin = f.LoadBody("<menu name=\"&amp;Build\"/><menu name=\"Build\"/><menu name=\"build\"/>"
                                           "<menu name=\"&amp;amp;Deploy &amp;&amp; Test\"/>");
        QCOMPARE(f.LogLines(), QStringList{f.Line("menu", "Duplicate \"Build\" menu specified on the menu bar")});
        // Each inserted before the last menu of the bar (Help).
        QStringList expected = before;
        // Inserting at size - 1 puts each title before the last one, so the new menus stand in the
        // order of the description with the last menu still at the end.
        expected.insert(expected.size() - 1, QStringLiteral("&Build"));
        expected.insert(expected.size() - 1, QStringLiteral("build"));
        expected.insert(expected.size() - 1, QStringLiteral("&Deploy && Test"));
        QCOMPARE(Texts(bar), expected);
        // The duplicate is kept as a menu object with status 2, though it is not on the bar: four
        // objects, three new titles.
        QCOMPARE(plugin.GetMenus().size(), 4);
        QCOMPARE(plugin.GetMenus()[1]->GetItemStatus(), 2);
        QCOMPARE(plugin.GetStatus(), 2);
    }

    void menuWithoutNameOrPlace() {
        Fixture f;
        // The second menu carries a rule that would set m_branchRequired if it were read, so a
        // false value there proves the rules were skipped.
        CMOXGuiPlugin& plugin = f.LoadBody("<menu/><menu name=\"Scripts\" path=\"Tools/NoSuchMenu\"><enabling>"
                                           "<branch-selection required=\"true\"/></enabling></menu>");
        QCOMPARE(f.LogLines(), (QStringList{f.Line("menu", "\"name\" attribute is required"),
                                            f.Line("menu", "Unable to find specified menu path for menu \"Scripts\"")}));
        QCOMPARE(plugin.GetMenus().size(), 2);
        QVERIFY(plugin.GetMenus()[0]->IsInvalid());
        // A menu that found no place gets no rules.
        QVERIFY(!plugin.GetMenus()[1]->GetEnablingRules().m_branchRequired);
        QCOMPARE(plugin.GetStatus(), 2);
    }

    // Each part of a path is compared with the menu titles without their mnemonic marks and
    // without regard to letter case. Marks in the path itself are not dropped.
    void menuPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");  // of the menu found; empty: none
        QTest::newRow("as titled") << QStringLiteral("Tools/Scripts") << "&Scripts";
        // Empty parts are skipped, so doubled, leading and trailing slashes change nothing.
        QTest::newRow("empty components") << QStringLiteral("Tools//Scripts/") << "&Scripts";
        QTest::newRow("leading slash") << QStringLiteral("/Tools/Scripts") << "&Scripts";
        QTest::newRow("other case") << QStringLiteral("tools/scripts") << "&Scripts";
        // "&Tools" is compared as it stands with the bare title "Tools", so it finds nothing.
        QTest::newRow("mnemonic in the path: taken as written") << QStringLiteral("&Tools/Scripts") << "";
        QTest::newRow("mnemonic in a later component") << QStringLiteral("Tools/&Scripts") << "";
        QTest::newRow("literal ampersand") << QStringLiteral("Tools/Scr&&ipts") << "";
        QTest::newRow("not below Tools") << QStringLiteral("Tools/NoSuchMenu/Scripts") << "";
        // The top-level menu is titled "Scripts" and the one below Tools "&Scripts", so the title
        // found tells which of the two was reached.
        QTest::newRow("top level") << QStringLiteral("Scripts") << "Scripts";
        QTest::newRow("built-in submenu") << QStringLiteral("tools/administration") << "&Administration";
        // The entry "Run" exists, but it opens no menu, so the lookup gives null.
        QTest::newRow("a command, not a menu") << QStringLiteral("Tools/Scripts/Run") << "";
        QTest::newRow("empty") << QString() << "";
        // With the empty parts skipped no part is left, and the result is the same as for an empty
        // path.
        QTest::newRow("slashes only") << QStringLiteral("//") << "";
    }
    void menuPaths() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        Fixture f;
        // A menu "Scripts" below Tools holding a command, and a top-level "Scripts" too.
        f.LoadBody("<menu name=\"&amp;Scripts\" path=\"Tools\"/><menu name=\"Scripts\"/>"
                   "<menu-item name=\"Run\"><location type=\"mainmenu\" path=\"Tools/Scripts\"/>"
                   "<action path=\"/bin/true\"/></menu-item>");
        QCOMPARE(f.LogLines(), QStringList());
        // This second plug-in only gives the parser an owner; the menus to be found were made by
        // LoadBody() above.
        CMOXGuiPlugin plugin(&f.Window(), CZQString());
        CMOXXMLPluginParser parser(&plugin, &f.Window(), nullptr);
        QMenu* menu = parser.FindMenuForPathValue(path);
        // No menu becomes a null QString, which Qt counts as equal to the empty title in the
        // table.
        QCOMPARE(menu ? menu->title() : QString(), title);
    }

    void separators() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        QMenu* tools = Entry(f.Bar(), QStringLiteral("&Tools"))->menu();
        // The number of built-in entries marks where the plug-in's own entries begin, so the
        // expectation does not depend on what Tools holds.
        const int builtIn = tools->actions().size();
        QVERIFY(builtIn > 0);
        const QByteArray in = "<location type=\"mainmenu\" path=\"Tools\"/>" + kRunAction;
        // "One" follows a built-in entry and gets a separator, "Two" follows a plug-in command and
        // gets none, "Sub" is a submenu and gets none, and "Three" follows that submenu and gets
        // one.
        f.LoadBody(Item("One", in) + Item("Two", in) + "<menu name=\"Sub\" path=\"Tools\"/>" + Item("Three", in));
        const QStringList after = Texts(tools).mid(builtIn);
        // A separator before the first plug-in entry, none between plug-in
        // commands, and one again after a plug-in submenu.
        QCOMPARE(after, (QStringList{"--", "One", "Two", "Sub", "--", "Three"}));
        QCOMPARE(f.LogLines(), QStringList());
    }

    void contextAndMainMenuTogether() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0755);
        // The menu stands before the item that names it, so it exists when the item's location is
        // looked up.
        CMOXGuiPlugin& plugin = f.LoadBody("<menu name=\"Deploy\"/>" +
                                           Item("Ship", "<location type=\"contextfile\"/><location type=\"mainmenu\" "
                                                        "path=\"Deploy\"/>" + kRunAction));
        CMOXPluginAction* ship = plugin.GetActions()[0];
        QVERIFY(ship->IsInMainMenu());
        QVERIFY(ship->IsOfferedInFileContext());
        // The entry in the menu is the very action object the plug-in lists, not a second one with
        // the same text.
        QCOMPARE(Entry(Entry(f.Bar(), QStringLiteral("Deploy"))->menu(), QStringLiteral("Ship")), ship);
        // An empty name matches no action, even though one is offered in the file context.
        QCOMPARE(f.Window().FindFileContextMenuPluginAction(CZQString()), nullptr);
        QCOMPARE(plugin.FindFileContextMenuPluginAction(CZQString("Ship")), ship);
        QCOMPARE(plugin.GetStatus(), 5);
    }

    // Two errors, two lines, after whatever the log already held.
    void logAccumulates() {
        Fixture f;
        QFile old(f.PluginsFolder() + QStringLiteral("/MOXPluginErrorLog.txt"));
        // The old line is written before anything loads, so it survives only if the log is
        // appended to and not started anew.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\n");
        old.close();
        f.LoadBody("<menu/>" + Item("Build", "<location type=\"contextfile\"/>"));
        // A second description in the same folder adds to the same log; the last argument of
        // Line() names the file its line must mention.
        f.Load(QByteArray("<plugin/>"), QStringLiteral("other.xml"));
        QCOMPARE(f.LogLines(),
                 (QStringList{"earlier run", f.Line("menu", "\"name\" attribute is required"),
                              f.Line("menu-item", "No action is defined for menu item \"Build\""),
                              f.Line(QString(), "\"<Tavrin-Plugin>\" tags must be the outermost tags",
                                     QStringLiteral("other.xml"))}));
    }

    // The log goes to the plug-ins folder only when the client may write
    // there; else beside the description file.
    void logPlace_data() {
        QTest::addColumn<QString>("plugins");  // writable, readonly, missing
        QTest::newRow("writable") << QStringLiteral("writable");
        QTest::newRow("readable, not writable") << QStringLiteral("readonly");
        QTest::newRow("missing") << QStringLiteral("missing");
    }
    // The choice of folder and the write run in a child process that can give up root's rights for
    // good, while the parent keeps them to check the result and clean up.
    void logPlace() {
        QFETCH(QString, plugins);
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/plugins");
        const QString mine = dir.path() + QStringLiteral("/mine");
        QVERIFY(QDir().mkpath(mine));
        if (plugins != QLatin1String("missing")) QVERIFY(QDir().mkpath(folder));
        // The modes are set explicitly because those given by mkpath() depend on the umask. The
        // top folder needs 0755 as well: QTemporaryDir makes it for its owner alone, and the other
        // user could not pass through it.
        if (plugins == QLatin1String("writable")) ::chmod(folder.toUtf8().constData(), 0777);
        ::chmod(dir.path().toUtf8().constData(), 0755);
        ::chmod(mine.toUtf8().constData(), 0777);
        if (plugins == QLatin1String("readonly")) ::chmod(folder.toUtf8().constData(), 0555);
        // No file is written here; only the path is needed, to tell the folder to fall back on.
        const QString description = mine + QStringLiteral("/plug.xml");
        const QString expected = (plugins == QLatin1String("writable") ? folder : mine) +
                                 QStringLiteral("/MOXPluginErrorLog.txt");
        // Root may write anywhere: the choice and the line are made as
        // another user, as a user without rights to the folder would.
        const bool asOther = ::geteuid() == 0;
        // The pipe carries the child's answer as "path|written" or "path|dropped", since a check
        // that failed in the child would not reach the parent's test run.
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        const pid_t child = ::fork();
        // The child must leave through _exit() on every path. Returning would run the rest of the
        // tests a second time and let the QTemporaryDir destructor delete the folder under the
        // parent.
        if (child == 0) {
            ::close(pipeFds[0]);
            // The group goes first: once the user is no longer root, the process may not change
            // its group. Exit code 3 marks a failure here, 4 a short write to the pipe.
            if (asOther && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
            const QString path = MOXPluginErrorLogPath(folder, description);
            const bool written = MOXAppendPluginErrorLogLine(path, QStringLiteral("line\n"));
            const QByteArray out = path.toUtf8() + (written ? "|written" : "|dropped");
            if (::write(pipeFds[1], out.constData(), out.size()) != out.size()) ::_exit(4);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        QByteArray got;
        char buffer[4096];
        // read() returns 0 only when no write end is open, which is why the parent closed its own
        // above; otherwise this loop would not end.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, int(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::chmod(folder.toUtf8().constData(), 0755);
        // A signal or a nonzero exit code means that the child gave no usable answer, so this is
        // checked before the text.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(QString::fromUtf8(got), expected + QStringLiteral("|written"));
        QFile log(expected);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The whole file is compared, so picking the folder must not have left bytes of its own in
        // the log either.
        QCOMPARE(log.readAll(), QByteArray("line\n"));
        // Choosing left nothing behind in a folder it did not take.
        if (plugins != QLatin1String("writable"))
            QVERIFY(!QFile::exists(folder + QStringLiteral("/MOXPluginErrorLog.txt")));
    }
};

// The class has Q_OBJECT and is defined in a source file, so the moc output must be included after
// it, as done below.
TMOX_QTEST_CLASS(CMOXXMLPluginParserTest)
#include "CMOXXMLPluginParser_test.moc"

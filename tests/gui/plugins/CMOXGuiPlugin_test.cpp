// The plug-in model: statuses of plug-ins and their commands, duplicate
// context-menu commands across plug-ins and within one, the lookups by
// text, discovery of description files, and the rules an item is shown and
// enabled by, checked against one snapshot.
#include <QMenu>
#include <QtTest>

#include "support/qt/PluginTestSupport.h"
#include "gui/plugins/CMOXPluginCommand.h"
#include "support/qt/QtTestMain.h"

using plugintest::Fixture;

namespace {

// Exercises the plug-in model at three levels: whole descriptions loaded through Fixture, single
// actions and plug-ins built by hand, and rule sets asked directly about a snapshot. Loading gives
// items a place and a status, a plug-in sums up the statuses of its items, and rules decide per
// snapshot whether an item is shown and enabled. Status 5 means in order and lower numbers name a
// fault, so many slots check a cause through the number it leaves. The snapshot is plain data that
// the tests fill in themselves, which keeps the rule tests free of any window.
QByteArray Item(const QByteArray& name, const QByteArray& locations) {
    return "<menu-item name=\"" + name + "\">" + locations + "<action path=\"/bin/true\"/></menu-item>";
}

// Fragments to be joined: kFile + kBranch places one item in both context menus.
const QByteArray kFile = "<location type=\"contextfile\"/>";
const QByteArray kBranch = "<location type=\"contextbranch\"/>";

// A stand-in item that records what the rules asked of it.
class RecordingItem : public CMOXPluginItem {
public:
    void ShowItem(bool show) override { shown = show; }
    void EnableItem(bool enable) override { enabled = enable; }
    QString displayText() const override { return QStringLiteral("item"); }
    // An int and not a bool, so that -1 can mean "not asked yet" beside 0 and 1.
    int shown = -1;
    int enabled = -1;
};

// Replaces the selection and does not add to it, so a slot can call it again on the same snapshot.
void SetFiles(CMOXPluginEnvironment& s, const QStringList& names) {
    s.m_fileNames.EmptyListAndDeleteContents();
    for (const QString& n : names) AddStringToList(s.m_fileNames, n);
}

}  // namespace

class CMOXGuiPluginTest : public QObject {
    Q_OBJECT

private slots:
    // The order of loading matters: a.xml is complete, with its status worked out, before b.xml
    // brings in the clash. The checks on the log and on the first plug-in's status depend on that.
    void duplicatesAcrossPlugins() {
        Fixture f;
        f.Write(QStringLiteral("a.xml"), Fixture::Description(Item("Deploy", kFile) + Item("deploy", kFile)));
        f.Write(QStringLiteral("b.xml"), Fixture::Description(Item("Deploy", kFile) + Item("Build", kFile + kBranch) +
                                                              Item("Build", kBranch + "<location type=\"mainmenu\" "
                                                                                      "path=\"Tools\"/>")));
        f.Window().LoadNewPlugin(CZQStringFromQString(f.UserFolder() + QStringLiteral("/a.xml")));
        f.Window().LoadNewPlugin(CZQStringFromQString(f.UserFolder() + QStringLiteral("/b.xml")));
        const QList<CMOXGuiPlugin*>& plugins = f.Window().GetGuiPlugins();
        QCOMPARE(plugins.size(), 2);
        // Actions are taken by position, in the order the descriptions name them.
        CMOXPluginAction* deployA = plugins[0]->GetActions()[0];
        CMOXPluginAction* lowerA = plugins[0]->GetActions()[1];
        CMOXPluginAction* deployB = plugins[1]->GetActions()[0];
        CMOXPluginAction* build1 = plugins[1]->GetActions()[1];
        CMOXPluginAction* build2 = plugins[1]->GetActions()[2];
        // Both partners of a clash are marked; neither is offered or found.
        QVERIFY(!deployA->IsOfferedInFileContext() && !deployB->IsOfferedInFileContext());
        QCOMPARE(f.Window().FindFileContextMenuPluginAction(CZQString("Deploy")), nullptr);
        // The file menu was the sole place of both Deploy items. Losing it leaves them placed
        // nowhere, which gives status 2.
        QCOMPARE(deployA->GetItemStatus(), 2);
        QCOMPARE(deployB->GetItemStatus(), 2);
        // Another letter case is another command.
        QCOMPARE(f.Window().FindFileContextMenuPluginAction(CZQString("deploy")), lowerA);
        QCOMPARE(lowerA->GetItemStatus(), 5);
        // Build clashes in the branch menu only: the first stays in the file
        // menu, the second keeps its main-menu place and its command's status.
        QVERIFY(!build1->IsOfferedInBranchContext() && build1->IsOfferedInFileContext());
        QCOMPARE(f.Window().FindFileContextMenuPluginAction(CZQString("Build")), build1);
        QCOMPARE(f.Window().FindBranchContextMenuPluginAction(CZQString("Build")), nullptr);
        // Both Build items lose the branch menu but keep another place, so unlike Deploy they stay
        // at 5.
        QCOMPARE(build1->GetItemStatus(), 5);
        QCOMPARE(build2->GetItemStatus(), 5);
        // A plug-in's status follows its commands marked later once asked again.
        QCOMPARE(plugins[0]->GetStatus(), 5);
        plugins[0]->ResetStatus();
        // deployA at 2 outweighs "deploy" at 5; one bad item is enough.
        QCOMPARE(plugins[0]->GetStatus(), 2);
        QCOMPARE(plugins[1]->GetStatus(), 2);
        const QString b = QStringLiteral("b.xml");
        // One line for a clash, not one for each partner, and it names the description that
        // brought the second item.
        QCOMPARE(f.LogLines(), (QStringList{f.Line("menu-item", "Duplicate \"Deploy\" context menu items defined", b),
                                            f.Line("menu-item", "Duplicate \"Build\" context menu items defined", b)}));
    }

    // The clash is within one description here. Neither item has a place outside the branch menu,
    // so both end at 2 and take the plug-in with them.
    void branchOnlyDuplicateIsPlacedNowhere() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(Item("Tag", kBranch) + Item("Tag", kBranch));
        for (CMOXPluginAction* a : plugin.GetActions()) QCOMPARE(a->GetItemStatus(), 2);
        QCOMPARE(plugin.GetStatus(), 2);
    }

    void commandSetTwice() {
        Fixture f;
        const QString ran = f.UserFolder() + QStringLiteral("/ran");
        // The script would leave a file behind, so the missing file at the end shows that nothing
        // ran.
        const QString script =
            f.Write(QStringLiteral("run.sh"), "#!/bin/sh\necho run >> '" + ran.toUtf8() + "'\n", 0755);
        QMenu menu;
        // Declared after the menu and so destroyed before it; a QAction takes itself out of its
        // menus when it goes.
        CMOXPluginAction action(&f.Window(), QStringLiteral("Run"), nullptr);
        QCOMPARE(action.GetItemStatus(), 2);  // no command yet
        // A null command is refused without harm: the next call still succeeds.
        QVERIFY(!action.SetCommand(nullptr));
        // Quoted, so that a blank in the folder's path would not end the program name.
        QVERIFY(action.SetCommand(new CMOXPluginCommand(CZQStringFromQString('"' + script + '"'), true, 30)));
        QCOMPARE(action.GetItemStatus(), 2);  // placed nowhere yet
        action.AddActionToMenu(&menu);
        QCOMPARE(action.GetItemStatus(), 5);
        // On the stack, so the slot relies on the action not taking ownership of a command it
        // refuses.
        CMOXPluginCommand second(CZQString("runreport=3"), false, 0);
        QVERIFY(!action.SetCommand(&second));
        // The second command does more than fail: it spoils an action that was in order at 5.
        QVERIFY(action.IsInvalid());
        QCOMPARE(action.GetItemStatus(), 2);
        // The entry stays in its menu as it was.
        QCOMPARE(menu.actions(), (QList<QAction*>{&action}));
        QVERIFY(action.isVisible() && action.isEnabled());
        // It ignores the rules and runs nothing when chosen.
        action.ShowItem(false);
        action.EnableItem(false);
        QVERIFY(action.isVisible() && action.isEnabled());
        // The first command is still a working script; what stops it is the action being invalid.
        action.trigger();
        QVERIFY(!QFile::exists(ran));
        QCOMPARE(action.GetItemStatus(), 2);
    }

    // Walks the plug-in's status through its combinations with one menu. The lowest status counts
    // as the worst, and ResetStatus works it out anew from the plug-in and its items.
    void pluginStatus() {
        Fixture f;
        CMOXGuiPlugin plugin(&f.Window(), CZQString());
        QCOMPARE(plugin.GetStatus(), 1);  // nothing to read
        auto* menu = new CMOXPluginMenu(QStringLiteral("M"));
        plugin.AddPluginMenu(menu);
        QCOMPARE(plugin.GetStatus(), 1);  // 0 and 1 stay
        // Leaves 1 behind; as long as the status is 0 or 1, the items have no say in it.
        plugin.SetStatus(2);
        menu->SetItemStatus(3);
        plugin.ResetStatus();
        QCOMPARE(plugin.GetStatus(), 2);  // 3 is not worse than 2
        menu->SetItemStatus(5);
        plugin.ResetStatus();
        // The earlier 2 does not stick: with the menu at 5 nothing holds the plug-in down.
        QCOMPARE(plugin.GetStatus(), 5);  // everything in order again
        menu->SetItemStatus(4);
        plugin.ResetStatus();
        QCOMPARE(plugin.GetStatus(), 4);
        QCOMPARE(plugin.GetStatusText(), QStringLiteral("Loaded with errors: Invalid script permissions"));
    }

    void discovery() {
        Fixture f;
        const QByteArray one = Fixture::Description(Item("One", kFile));
        f.Write(QStringLiteral("A.XML"), one);
        f.Write(QStringLiteral("b.xml"), Fixture::Description(Item("Two", kFile)));
        f.Write(QStringLiteral("c.txt"), one);
        // A folder with a matching name, which must not be taken for a description.
        QDir(f.UserFolder()).mkpath(QStringLiteral("d.xml"));
        const CZQString folder = CZQStringFromQString(f.UserFolder());
        f.Window().InitializePluginsForDirectoryPath(folder);
        // The same folder spelt another way; it must not load its descriptions a second time.
        f.Window().InitializePluginsForDirectoryPath(CZQStringFromQString(f.UserFolder() + QStringLiteral("/../user/")));
        // A folder that does not exist adds nothing and does no harm.
        f.Window().InitializePluginsForDirectoryPath(CZQStringFromQString(f.UserFolder() + QStringLiteral("/none")));
        QStringList paths;
        for (const CMOXGuiPlugin* p : f.Window().GetGuiPlugins()) paths << ToQString(p->GetPath());
        // In the folder's own order, which no test can choose.
        paths.sort();
        QCOMPARE(paths, (QStringList{f.UserFolder() + QStringLiteral("/A.XML"), f.UserFolder() + QStringLiteral("/b.xml")}));
        // Added later: once, whatever the letter case of the path.
        f.Window().LoadNewPlugin(CZQStringFromQString(f.UserFolder() + QStringLiteral("/b.xml")));
        f.Window().LoadNewPlugin(CZQStringFromQString(f.UserFolder() + QStringLiteral("/B.xml")));
        f.Window().LoadNewPlugin(CZQStringFromQString(f.UserFolder() + QStringLiteral("/c.txt")));
        // Two from the folder search plus c.txt. The extension matters to the search alone, so a
        // file named directly is loaded whatever its ending.
        QCOMPARE(f.Window().GetGuiPlugins().size(), 3);
    }

    void rules_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("holds");
        const QStringList none, one{"a.c"}, two{"a.c", "b.c"}, three{"a.c", "b.c", "c.c"};
        // Both bounds are exclusive: 0 and 3 leave room for one or two files.
        QTest::newRow("bounds 0..3, none") << "bounds" << none << false;
        QTest::newRow("bounds 0..3, one") << "bounds" << one << true;
        QTest::newRow("bounds 0..3, two") << "bounds" << two << true;
        QTest::newRow("bounds 0..3, three") << "bounds" << three << false;
        QTest::newRow("counts 1,3, one") << "counts" << one << true;
        QTest::newRow("counts 1,3, two") << "counts" << two << false;
        QTest::newRow("counts 1,3, three") << "counts" << three << true;
        // The list and the bounds must both hold. Three files are in the list but not below 2, so
        // the rule fails.
        QTest::newRow("counts 1,3 below 2, three") << "counts below 2" << three << false;
        QTest::newRow("counts 1,3 below 2, one") << "counts below 2" << one << true;
        // One file that does not match is enough to fail the rule.
        QTest::newRow("*.c, a.c b.h") << "*.c" << QStringList{"a.c", "b.h"} << false;
        QTest::newRow("*.c, a.c b.c") << "*.c" << two << true;
        // With no file selected there is nothing to contradict the pattern, so it holds; needing a
        // file is a rule of its own.
        QTest::newRow("*.c, no file") << "*.c" << none << true;
        QTest::newRow("file required, no file") << "file" << none << false;
        QTest::newRow("file required, one") << "file" << one << true;
    }
    void rules() {
        QFETCH(QString, rule);
        QFETCH(QStringList, files);
        QFETCH(bool, holds);
        // Starts without rules; the row's name picks the fields to set, and those left alone put
        // no limit on the snapshot.
        CMOXPluginRuleSet r;
        if (rule == QLatin1String("bounds")) {
            r.m_greaterThan = 0;
            r.m_lessThan = 3;
        } else if (rule.startsWith(QLatin1String("counts"))) {
            r.m_fileCounts = {1, 3};
            // Adds an upper bound to the list already set above, for the two rows that combine
            // them.
            if (rule.endsWith(QLatin1String("below 2"))) r.m_lessThan = 2;
        } else if (rule == QLatin1String("*.c")) {
            r.m_fileNames.AddComparisonString("*.c", true);
        } else {
            r.m_fileRequired = true;
        }
        CMOXPluginEnvironment s;
        SetFiles(s, files);
        QCOMPARE(r.Holds(s), holds);
    }

    void nameRules_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("holds");
        // The pattern is held against the last part of the path: "src" for proj/src, but "lib" for
        // proj/src/lib.
        QTest::newRow("repository src, proj/src") << "repository" << "src" << "proj/src" << true;
        QTest::newRow("repository src, proj/src/lib") << "repository" << "src" << "proj/src/lib" << false;
        QTest::newRow("server address:port") << "server" << "host:7600" << "host:7600" << true;
        // The port belongs to the text compared, so an address alone needs a wildcard to match.
        QTest::newRow("server address only") << "server" << "host" << "host:7600" << false;
        QTest::newRow("server address*") << "server" << "host*" << "host:7600" << true;
        QTest::newRow("branch Main, main") << "branch" << "Main" << "main" << false;
        QTest::newRow("branch Main, Main") << "branch" << "Main" << "Main" << true;
        QTest::newRow("mainline M?in, Main") << "mainline" << "M?in" << "Main" << true;
        // An empty mainline does not satisfy a mainline pattern, unlike an empty file list with a
        // file pattern.
        QTest::newRow("mainline M?in, no view") << "mainline" << "M?in" << "" << false;
    }
    void nameRules() {
        QFETCH(QString, kind);
        QFETCH(QString, pattern);
        QFETCH(QString, value);
        QFETCH(bool, holds);
        CMOXPluginRuleSet r;
        CMOXPluginEnvironment s;
        const CZQString v = CZQStringFromQString(value);
        const CZQString p = CZQStringFromQString(pattern);
        if (kind == QLatin1String("repository")) {
            r.m_repositoryNames.AddComparisonString(p, true);
            s.m_repository = v;
            // Section -1 is the text after the last slash, so proj/src gives "src". The test has
            // to fill in both the path and the name.
            s.m_repositoryName = CZQStringFromQString(value.section(QLatin1Char('/'), -1));
        } else if (kind == QLatin1String("server")) {
            r.m_serverNames.AddComparisonString(p, true);
            s.m_server = v;
        } else if (kind == QLatin1String("branch")) {
            r.m_branchNames.AddComparisonString(p, true);
            s.m_branch = v;
        } else {
            r.m_mainlineNames.AddComparisonString(p, true);
            s.m_mainline = v;
        }
        QCOMPARE(r.Holds(s), holds);
    }

    // Hidden: the enabled state is left as it was; shown: enabled by the enabling rules.
    void visibilityThenEnabling() {
        RecordingItem item;
        item.GetVisibilityRules().m_fileRequired = true;
        // Asks for exactly two files, while visibility asks for one or more. With one file the
        // item is therefore shown but disabled.
        item.GetEnablingRules().m_fileCounts = {2};
        CMOXPluginEnvironment s;
        item.UpdateEnablingAndVisibility(s);
        QCOMPARE(item.shown, 0);
        // Still -1: for a hidden item EnableItem is not called at all, not even with false.
        QCOMPARE(item.enabled, -1);
        SetFiles(s, {"a"});
        item.UpdateEnablingAndVisibility(s);
        QCOMPARE(item.shown, 1);
        // One file is not in the list {2}, so EnableItem was called with false.
        QCOMPARE(item.enabled, 0);
        SetFiles(s, {"a", "b"});
        item.UpdateEnablingAndVisibility(s);
        QCOMPARE(item.enabled, 1);
        // No rules: shown and enabled whatever the snapshot.
        RecordingItem free;
        CMOXPluginEnvironment empty;
        free.UpdateEnablingAndVisibility(empty);
        QCOMPARE(free.shown, 1);
        QCOMPARE(free.enabled, 1);
    }

    void snapshotValues() {
        CMOXPluginEnvironment s;
        SetFiles(s, {"a.c"});
        AddStringToList(s.m_localPaths, QStringLiteral("/w/a.c"));
        QCOMPARE(ToQString(s.GetFile()), QStringLiteral("a.c"));
        QCOMPARE(ToQString(s.GetLocalFile()), QStringLiteral("/w/a.c"));
        SetFiles(s, {"a.c", "b.c"});
        s.m_localPaths.EmptyListAndDeleteContents();
        // Two empty paths before the real one: the first opens the list as an empty entry, the
        // second is dropped, and /w/b.c follows its separator.
        AddStringToList(s.m_localPaths, QString());
        AddStringToList(s.m_localPaths, QString());
        AddStringToList(s.m_localPaths, QStringLiteral("/w/b.c"));
        // With more than one file there is no single file to name, so the answer is empty and not
        // the first one.
        QCOMPARE(ToQString(s.GetFile()), QString());
        QCOMPARE(ToQString(s.GetFileList()), QStringLiteral("a.c, b.c"));
        QCOMPARE(ToQString(s.GetLocalFile()), QString());
        // Empty local paths after the first are skipped, so the list begins with the separator.
        QCOMPARE(ToQString(s.GetLocalFileList()), QStringLiteral(", /w/b.c"));
        // Without a window the snapshot is empty.
        CMOXPluginEnvironment none(nullptr, false);
        QCOMPARE(none.GetFileCount(), 0);
        QVERIFY(none.m_server.IsEmpty() && none.m_user.IsEmpty());
    }
};

TMOX_QTEST_CLASS(CMOXGuiPluginTest)
#include "CMOXGuiPlugin_test.moc"

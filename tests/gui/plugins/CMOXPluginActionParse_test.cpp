// The "action", "return", "output" and rule elements of a description: the
// program found (beside the description only, never in the client's own
// folder), its arguments kept apart from it before any placeholder is
// filled, the report commands, the responses and their conflicts, and the
// rule sets an item is shown and enabled by.
#include <QDomDocument>
#include <QtTest>
#include <functional>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/plugins/CMOXPluginCommand.h"
#include "gui/plugins/CMOXXMLPluginParser.h"
#include "support/qt/PluginTestSupport.h"
#include "support/qt/QtTestMain.h"

using plugintest::Fixture;

namespace {

// Loads small descriptions through Fixture and inspects the commands, responses and rule sets the
// parser made of them, together with the log lines and statuses. FileItem wraps a fragment in a
// menu item placed in the file context menu, so a status below 5 comes from the fragment and not
// from a missing place. A fault found in an action shows up three times: in its command's status,
// in its plug-in's status and in the log. ParseValueText and the rule readers are also called
// directly, without a description around them.
QByteArray FileItem(const QByteArray& inner, const QByteArray& name = "Run") {
    return "<menu-item name=\"" + name + "\"><location type=\"contextfile\"/>" + inner + "</menu-item>";
}

// The string list counts from 1, so the loop runs up to and including the count.
QStringList Arguments(const CMOXPluginCommand& command) {
    QStringList out;
    for (uint32_t i = 1; i <= command.GetArgumentTemplates().GetCount(); ++i)
        out << ToQString(*command.GetArgumentTemplates().GetStringAt(i));
    return out;
}

}  // namespace

class CMOXPluginActionParseTest : public QObject {
    Q_OBJECT

private slots:
    // Loads the shared icons first; the reports slot compares against the reports pixmap.
    void initTestCase() { MOXLoadAllResources(); }
    void cleanupTestCase() { MOXUnloadAllResources(); }

    void programs_data() {
        QTest::addColumn<QString>("path");        // the "path" attribute
        QTest::addColumn<int>("mode");            // of run.sh beside the description; 0: none
        QTest::addColumn<QString>("program");     // "@" stands for the description's folder
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");      // empty: no line
        QTest::newRow("run.sh executable") << "run.sh" << 0755 << "@/run.sh" << QStringList{} << 5 << QString();
        // The file is there but may not be run, which gives 4 and its own message; a missing file
        // gives 3.
        QTest::newRow("run.sh not executable")
            << "run.sh" << 0644 << "@/run.sh" << QStringList{} << 4
            << "action|Unable to access file \"run.sh\" for menu item \"Run\"";
        // The blank inside the folder's name does not end the program: "My Tools/run.sh" is the
        // program and "-v" its one argument.
        QTest::newRow("in a folder with a blank")
            << "My Tools/run.sh -v" << 0755 << "@/My Tools/run.sh" << QStringList{"-v"} << 5 << QString();
        // Nothing of that name exists, so the program ends at the blank. The message names the
        // file without its arguments.
        QTest::newRow("missing with arguments")
            << "missing.sh -x" << 0755 << "@/missing.sh" << QStringList{"-x"} << 3
            << "action|Unable to locate file \"missing.sh\" for menu item \"Run\"";
        // Quotes group "a b" into one argument, and an empty pair still counts as an argument,
        // giving three in all.
        QTest::newRow("quoted arguments stay whole")
            << "run.sh \"a b\" c \"\"" << 0755 << "@/run.sh" << QStringList{"a b", "c", ""} << 5 << QString();
        // The placeholders must come out of the parser untouched, and the one inside a longer
        // argument stays part of it.
        QTest::newRow("placeholders kept for the run")
            << "run.sh %TMOX_FILE% \"--list=%TMOX_FILELIST%\"" << 0755 << "@/run.sh"
            << QStringList{"%TMOX_FILE%", "--list=%TMOX_FILELIST%"} << 5 << QString();
        // The program exists in the current folder but not beside the description, so it is
        // reported as missing.
        QTest::newRow("only in the client's folder")
            << "cwdonly.sh" << 0755 << "@/cwdonly.sh" << QStringList{} << 3
            << "action|Unable to locate file \"cwdonly.sh\" for menu item \"Run\"";
        // Mode 0 writes no script at all; an absolute path does not need one beside the
        // description.
        QTest::newRow("absolute") << "/bin/sh -c true" << 0 << "/bin/sh" << QStringList{"-c", "true"} << 5 << QString();
    }
    void programs() {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, logged);
        Fixture f;
        const QString dir = QStringLiteral("My Tools");
        if (mode) {
            f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", mode_t(mode));
            // The same script again in a folder with a blank in its name, for the row that reaches
            // into "My Tools".
            f.Write(dir + QStringLiteral("/run.sh"), "#!/bin/sh\n", mode_t(mode));
        }
        // A program in the folder the client runs in is not taken.
        QTemporaryDir cwd;
        QFile cwdProgram(cwd.path() + QStringLiteral("/cwdonly.sh"));
        QVERIFY(cwdProgram.open(QIODevice::WriteOnly));
        cwdProgram.close();
        // Made executable, so that a search of the current folder would find a usable program and
        // the row would fail.
        cwdProgram.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString before = QDir::currentPath();
        // Changed just for the loading. It is put back before the first check, because a failed
        // check leaves the slot at once and the later slots would then run in a folder already
        // removed.
        QDir::setCurrent(cwd.path());
        QByteArray attr = path.toUtf8();
        // The path goes into an attribute within double quotes, so its own quotes have to be
        // written as entities.
        attr.replace("\"", "&quot;");
        CMOXGuiPlugin& plugin = f.LoadBody(FileItem("<action path=\"" + attr + "\"/>"));
        QDir::setCurrent(before);
        CMOXPluginCommand* command = plugin.GetActions()[0]->GetCommand();
        QVERIFY(command);
        program.replace(QLatin1Char('@'), f.UserFolder());
        QCOMPARE(ToQString(command->GetProgram()), program);
        QCOMPARE(Arguments(*command), arguments);
        QCOMPARE(command->GetStatus(), status);
        // The plug-in has a single item, so its status is that of the command.
        QCOMPARE(plugin.GetStatus(), status);
        // The expected text is "tag|message": the part before the first bar names the element, the
        // rest is the message.
        QCOMPARE(f.LogLines(),
                 logged.isEmpty() ? QStringList() : QStringList{f.Line(logged.section('|', 0, 0), logged.section('|', 1))});
        QVERIFY(!command->IsRunReportAction());
    }

    void statusTexts() {
        Fixture f;
        f.Write(QStringLiteral("run.sh"), "#!/bin/sh\n", 0644);
        QCOMPARE(f.LoadBody(FileItem("<action path=\"run.sh\"/>")).GetStatusText(),
                 QStringLiteral("Loaded with errors: Invalid script permissions"));
        // Loaded under a second name, so that it stands beside the first description and does not
        // replace it.
        QCOMPARE(f.Load(Fixture::Description(FileItem("<action path=\"none.sh\"/>")), QStringLiteral("b.xml")).GetStatusText(),
                 QStringLiteral("Loaded with errors: Missing script file"));
        // Codes without a fault text of their own read as success, even -1 and 100. The text alone
        // does not prove that a code is valid.
        for (int code : {5, 6, -1, 100}) QCOMPARE(CMOXGuiPlugin::StatusText(code), QStringLiteral("Loaded successfully"));
        QCOMPARE(CMOXGuiPlugin::StatusText(2), QStringLiteral("Loaded with errors: Invalid plug-in format"));
    }

    // An action runs a report in two ways, by an id with the path "runreport" or by the
    // "runreport" attribute. Whatever fits neither is looked up as a program.
    void reports_data() {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("commandLine");  // "@" stands for the description's folder
        QTest::addColumn<QString>("logged");       // empty: no line
        QTest::newRow("id and path runreport") << QByteArray("<action id=\"7\" path=\"runreport\"/>") << "runreport=7"
                                               << QString();
        QTest::newRow("runreport alone") << QByteArray("<action runreport=\"7\"/>") << "runreport=7" << QString();
        // The id wins: report 7 is taken and 8 is dropped without a log line.
        QTest::newRow("id before runreport") << QByteArray("<action id=\"7\" runreport=\"8\"/>") << "runreport=7"
                                             << QString();
        // An id without a path names no report. What is left is an empty program, which cannot be
        // located.
        QTest::newRow("id alone") << QByteArray("<action id=\"7\"/>") << ""
                                  << "Unable to locate file \"\" for menu item \"Run\"";
        // The word is compared with its letter case, so "RunReport" is taken for a file beside the
        // description.
        QTest::newRow("path in other case") << QByteArray("<action id=\"7\" path=\"RunReport\"/>") << "\"@/RunReport\""
                                            << "Unable to locate file \"RunReport\" for menu item \"Run\"";
    }
    void reports() {
        QFETCH(QByteArray, action);
        QFETCH(QString, commandLine);
        QFETCH(QString, logged);
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(FileItem(action));
        CMOXPluginAction* item = plugin.GetActions()[0];
        CMOXPluginCommand* command = item->GetCommand();
        QVERIFY(command);
        commandLine.replace(QLatin1Char('@'), f.UserFolder());
        QCOMPARE(ToQString(command->GetCommandLine()), commandLine);
        // A row without a log line is a report row; the remaining expectations follow from this
        // one flag.
        const bool report = logged.isEmpty();
        QCOMPARE(command->IsRunReportAction(), report);
        QCOMPARE(command->GetStatus(), report ? 5 : 3);
        // A value the command would not produce, to show that the argument is left alone when
        // there is no report.
        CZQString id("unchanged");
        QCOMPARE(command->GetRunReportReportID(id), report);
        QCOMPARE(ToQString(id), report ? QStringLiteral("7") : QStringLiteral("unchanged"));
        // A report command without an icon of its own shows the reports icon.
        QCOMPARE(item->HasIcon(), report && g_ppixmapReports != nullptr);
        QCOMPARE(f.LogLines(), report ? QStringList() : QStringList{f.Line("action", logged)});
    }

    // The four items cover the limits of both attributes. A flag or number that cannot be used
    // falls back to "do not wait" or 0 and does not spoil the action.
    void waitAndTimeout() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(
            FileItem("<action path=\"/bin/true\" wait-for-completion=\"TRUE\" timeout=\"30\"/>", "A") +
            FileItem("<action path=\"/bin/true\" wait-for-completion=\"yes\" timeout=\"-1\"/>", "B") +
            FileItem("<action path=\"/bin/true\" timeout=\"4294967295\"/>", "C") +
            FileItem("<action path=\"/bin/true\" timeout=\"4294967296\"/>", "D"));
        const QList<CMOXPluginAction*>& a = plugin.GetActions();
        // "TRUE" counts as true whatever its letter case, but "yes" on the next item does not.
        QVERIFY(a[0]->GetCommand()->WaitsForCompletion());
        QCOMPARE(a[0]->GetCommand()->GetTimeoutSeconds(), 30u);
        QVERIFY(!a[1]->GetCommand()->WaitsForCompletion());
        // -1 becomes 0 and does not wrap around to 4294967295, which would be a wait of more than
        // a century.
        QCOMPARE(a[1]->GetCommand()->GetTimeoutSeconds(), 0u);
        // The largest value 32 bits can hold is kept exactly; one more does not fit and reads as
        // 0.
        QCOMPARE(a[2]->GetCommand()->GetTimeoutSeconds(), 4294967295u);
        QCOMPARE(a[3]->GetCommand()->GetTimeoutSeconds(), 0u);
    }

    // Returns of one waiting action, in order; "!" marks one refused as a conflict.
    void returnConflicts_data() {
        QTest::addColumn<QByteArrayList>("returns");
        QTest::addColumn<QList<bool>>("kept");
        // Bounds are exclusive, so "greater than 0" begins at 1 and leaves 0 to the other return.
        QTest::newRow("0 and above 0") << QByteArrayList{"value=\"0\"", "greater-than=\"0\""} << QList<bool>{true, true};
        QTest::newRow("above 0 then 1") << QByteArrayList{"greater-than=\"0\"", "value=\"1\""} << QList<bool>{true, false};
        // 1-5 handles 2 to 4 and 5-9 handles 6 to 8. They share no value, and 5 itself is handled
        // by neither.
        QTest::newRow("1-5 and 5-9") << QByteArrayList{"value=\"1-5\"", "value=\"5-9\""} << QList<bool>{true, true};
        // 1-6 handles 2 to 5 and 4-9 handles 5 to 8, so both would answer to 5 and the later one
        // is refused.
        QTest::newRow("1-6 and 4-9") << QByteArrayList{"value=\"1-6\"", "value=\"4-9\""} << QList<bool>{true, false};
        QTest::newRow("lists sharing 3") << QByteArrayList{"value=\"1,3\"", "value=\"3,4\""} << QList<bool>{true, false};
        // 9 lies strictly between 8 and 10; in the next row 8 is just the bound, so there is no
        // clash.
        QTest::newRow("list inside a range") << QByteArrayList{"value=\"2,9\"", "value=\"8-10\""} << QList<bool>{true, false};
        QTest::newRow("list on a bound") << QByteArrayList{"value=\"2,8\"", "value=\"8-10\""} << QList<bool>{true, true};
        // A return without attributes handles every value, so it clashes with whatever came before
        // it, and in the next row with whatever follows.
        QTest::newRow("everything after one") << QByteArrayList{"value=\"4\"", ""} << QList<bool>{true, false};
        QTest::newRow("everything first") << QByteArrayList{"", "value=\"4\""} << QList<bool>{true, false};
        // "-0" is an upper bound of 0 with no lower one, not the number 0.
        QTest::newRow("below 0, then 0") << QByteArrayList{"value=\"-0\"", "value=\"0\""} << QList<bool>{true, true};
    }
    void returnConflicts() {
        QFETCH(QByteArrayList, returns);
        QFETCH(QList<bool>, kept);
        Fixture f;
        QByteArray body;
        for (const QByteArray& r : returns) body += "<return " + r + "/>";
        // The action has to wait for completion, since otherwise its returns are not read and no
        // conflict could show.
        CMOXGuiPlugin& plugin =
            f.LoadBody(FileItem("<action path=\"/bin/true\" wait-for-completion=\"true\">" + body + "</action>"));
        CMOXPluginCommand* command = plugin.GetActions()[0]->GetCommand();
        // The refused return is left out, while the one before it stays in place.
        QCOMPARE(command->GetResponses().GetCount(), int(kept.count(true)));
        const bool conflict = kept.contains(false);
        // The program itself is fine; the conflict alone brings the status down from 5 to 2.
        QCOMPARE(command->GetStatus(), conflict ? 2 : 5);
        QCOMPARE(plugin.GetStatus(), conflict ? 2 : 5);
        // The command line already carries quotes around the program and the message adds its own,
        // hence the doubled pair.
        QCOMPARE(f.LogLines(), conflict ? QStringList{f.Line("return", "Return value is already handled for action "
                                                                         "\"\"/bin/true\"\"")}
                                        : QStringList());
    }

    // One action with two returns that mix good, repeated, empty and unknown parts. What is usable
    // is kept and the rest is logged or passed over, without losing the whole action.
    void responses() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(FileItem(
            "<action path=\"/bin/true\" wait-for-completion=\"true\">"
            "<return value=\"0\"><output location=\"MessageBox\" content=\"first %stdoutput%\"/>"
            "<output location=\"messagebox\" content=\"second\"/><output location=\"ACTIVITYLOG\" content=\"\"/>"
            "<output location=\"activitylog\" content=\"log\"/><output location=\"dialog\" content=\"x\"/>"
            "<output content=\"nowhere\"/><force-refresh/><bar/></return>"
            "<return greater-than=\"0\" less-than=\"abc\"/><foo/>"
            "</action>"));
        const CMOXPluginCommandResponseList& list = plugin.GetActions()[0]->GetCommand()->GetResponses();
        QCOMPARE(list.GetCount(), 2);
        const CMOXPluginCommandResponse* zero = list.At(0);
        QCOMPARE(zero->m_values, QList<int>{0});
        // The first message box text stays and the second is ignored. Its placeholder is still
        // unfilled.
        QCOMPARE(ToQString(zero->m_messageBoxText), QStringLiteral("first %stdoutput%"));
        // The empty activity log output does not count as the first one, so the text after it is
        // taken.
        QCOMPARE(ToQString(zero->m_activityLogText), QStringLiteral("log"));
        QVERIFY(zero->m_forceRefresh);
        // "less-than" that is no number reads as 0: the range (0, 0) handles nothing.
        const CMOXPluginCommandResponse* range = list.At(1);
        QVERIFY(range->m_values.isEmpty());
        QCOMPARE(range->m_greaterThan, 0);
        QCOMPARE(range->m_lessThan, 0);
        QVERIFY(!range->m_forceRefresh);
        // An output with an unknown location is logged, but one without a location is not. The
        // lines follow the order of the elements.
        QCOMPARE(f.LogLines(),
                 (QStringList{f.Line("output", "Invalid output location \"dialog\" specified for menu item"),
                              f.Line("bar", "Invalid sub-tag for tag <return>"),
                              f.Line("foo", "Invalid sub-tag for tag <action> in menu item \"Run\"")}));
    }

    // Without waiting there is no return value to respond to, so what the action contains is not
    // looked at: even the unknown element goes unlogged.
    void returnsOfACommandThatDoesNotWait() {
        Fixture f;
        CMOXGuiPlugin& plugin =
            f.LoadBody(FileItem("<action path=\"/bin/true\"><return value=\"0\"/><foo/></action>"));
        QCOMPARE(plugin.GetActions()[0]->GetCommand()->GetResponses().GetCount(), 0);
        QCOMPARE(f.LogLines(), QStringList());
    }

    // A dash makes the text a range, with a missing side left unbounded; without one the text is a
    // list of numbers.
    void valueTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        const int lo = CMOXXMLPluginParser::kNoLowerBound, hi = CMOXXMLPluginParser::kNoUpperBound;
        QTest::newRow("1,3") << "1,3" << QList<int>{1, 3} << lo << hi;
        QTest::newRow("2") << "2" << QList<int>{2} << lo << hi;
        // The bound is handed over as written. That 2 itself is excluded is left to the code that
        // compares.
        QTest::newRow("2-") << "2-" << QList<int>{} << 2 << hi;
        QTest::newRow("-3") << "-3" << QList<int>{} << lo << 3;
        QTest::newRow("2-5") << "2-5" << QList<int>{} << 2 << 5;
        // Leading digits are read and the rest dropped, so " 4x" gives 4, and a blank entry gives
        // 0. The wholly empty text in the next row gives no entry at all.
        QTest::newRow("blanks and text") << " 4x, ,7" << QList<int>{4, 0, 7} << lo << hi;
        QTest::newRow("empty") << "" << QList<int>{} << lo << hi;
        QTest::newRow("largest") << "2147483647" << QList<int>{2147483647} << lo << hi;
    }
    void valueTexts() {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        QFETCH(int, lower);
        QFETCH(int, upper);
        QList<int> gotValues;
        // Preset to "no bound", so that a side the text leaves out compares equal to the expected
        // value.
        int gotLower = CMOXXMLPluginParser::kNoLowerBound, gotUpper = CMOXXMLPluginParser::kNoUpperBound;
        const bool list = CMOXXMLPluginParser::ParseValueText(text, gotValues, gotLower, gotUpper);
        // The result tells the caller which form it was: true for a list, false for a range.
        QCOMPARE(list, !text.contains(QLatin1Char('-')));
        QCOMPARE(gotValues, values);
        QCOMPARE(gotLower, lower);
        QCOMPARE(gotUpper, upper);
    }

    // Repeats elements on purpose to show how they add up. Names gather in their lists, while a
    // later count list or pair of bounds takes the place of the earlier one.
    void ruleElements() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(
            "<menu name=\"M\"><visibility><branch-selection required=\"TRUE\"/><nothing/></visibility></menu>" +
            FileItem("<action path=\"/bin/true\"/>"
                     "<enabling><file-selection required=\"TRUE\" value=\"3\"/><repository-selection required=\"yes\"/>"
                     "<file-selection value=\"1,3\"/><file-selection value=\"2-5\"/>"
                     "<server-name value=\"host:1\"/><server-name value=\"other*\"/><server-name value=\"\"/>"
                     "<mainline-name value=\"Main\"/><branch-name value=\"B?\"/><repository-name value=\"src\"/>"
                     "<file-name value=\"*.c\"/><unknown/></enabling>"
                     "<visibility><file-selection greater-than=\"0\"/><file-selection value=\"\"/>"
                     "<file-selection less-than=\"2\"/></visibility>"));
        CMOXPluginRuleSet& shown = plugin.GetMenus()[0]->GetVisibilityRules();
        QVERIFY(shown.m_branchRequired);
        CMOXPluginAction* item = plugin.GetActions()[0];
        CMOXPluginRuleSet& enabling = item->GetEnablingRules();
        // Set by the first file-selection and not cleared by the two after it, which do not
        // mention it.
        QVERIFY(enabling.m_fileRequired);
        QVERIFY(!enabling.m_repositoryRequired);
        // The value "3" of the first element has given way to "1,3", and "2-5" sets the bounds
        // without touching the list.
        QCOMPARE(enabling.m_fileCounts, (QList<int>{1, 3}));
        QCOMPARE(enabling.m_greaterThan, 2);
        QCOMPARE(enabling.m_lessThan, 5);
        // Three elements but two names: an empty value adds no pattern.
        QCOMPARE(int(enabling.m_serverNames.GetCount()), 2);
        QCOMPARE(int(enabling.m_mainlineNames.GetCount()), 1);
        QCOMPARE(int(enabling.m_branchNames.GetCount()), 1);
        QCOMPARE(int(enabling.m_repositoryNames.GetCount()), 1);
        QCOMPARE(int(enabling.m_fileNames.GetCount()), 1);
        // Each element replaces the bounds: the last one leaves "less than 2".
        CMOXPluginRuleSet& visibility = item->GetVisibilityRules();
        // The earlier "greater than 0" is gone, because the last element names no lower bound.
        QCOMPARE(visibility.m_greaterThan, CMOXPluginRuleSet::kNoLowerBound);
        QCOMPARE(visibility.m_lessThan, 2);
        QCOMPARE(f.LogLines(), (QStringList{f.Line("nothing", "Invalid sub-tag for tag <visibility> in menu \"M\""),
                                            f.Line("unknown", "Invalid sub-tag for tag <enabling> in menu item \"Run\"")}));
    }

    // Each rule element's own reader changes the rule set its flag chooses
    // (true: enabling, false: visibility) and leaves the other alone; an
    // element of another tag, a null element or no item change nothing.
    void ruleReaders() {
        Fixture f;
        CMOXGuiPlugin& plugin = f.LoadBody(FileItem("<action path=\"/bin/true\"/>"));
        CMOXPluginAction* item = plugin.GetActions()[0];
        // Built by hand around a loaded plug-in, because the readers need just an element and an
        // item.
        CMOXXMLPluginParser parser(&plugin, nullptr, nullptr);
        using Reader = void (CMOXXMLPluginParser::*)(QDomElement&, CMOXPluginItem*, bool);
        using Look = std::function<QString(const CMOXPluginRuleSet&)>;
        // Takes a pointer to one of the name lists and returns a function that gives its length as
        // text, so a row names the list it expects to grow.
        const auto count = [](const CVRComparisonStringList CMOXPluginRuleSet::*list) {
            return Look([list](const CMOXPluginRuleSet& r) { return QString::number((r.*list).GetCount()); });
        };
        struct Row {
            const char* tag;
            const char* attribute;
            const char* value;
            Reader reader;
            // Gives the watched field as text, so that flags, bounds and list lengths can be
            // compared in the same way.
            Look look;
        };
        // Each value has to differ from what a fresh rule set holds, or the check for a change
        // would fail. A new reader needs a row that watches its own field.
        const Row rows[] = {
            {"branch-selection", "required", "true", &CMOXXMLPluginParser::ParseBranchSelection,
             [](const CMOXPluginRuleSet& r) { return QString::number(r.m_branchRequired); }},
            {"repository-selection", "required", "TRUE", &CMOXXMLPluginParser::ParseRepositorySelection,
             [](const CMOXPluginRuleSet& r) { return QString::number(r.m_repositoryRequired); }},
            {"file-selection", "value", "2-5", &CMOXXMLPluginParser::ParseFileSelection,
             [](const CMOXPluginRuleSet& r) {
                 // Both bounds go into one text, so a change to either is noticed.
                 return QString("%1 %2").arg(r.m_greaterThan).arg(r.m_lessThan);
             }},
            {"server-name", "value", "host:*", &CMOXXMLPluginParser::ParseServerName,
             count(&CMOXPluginRuleSet::m_serverNames)},
            {"mainline-name", "value", "Main", &CMOXXMLPluginParser::ParseMainlineName,
             count(&CMOXPluginRuleSet::m_mainlineNames)},
            {"branch-name", "value", "B?", &CMOXXMLPluginParser::ParseBranchName,
             count(&CMOXPluginRuleSet::m_branchNames)},
            {"repository-name", "value", "src", &CMOXXMLPluginParser::ParseRepositoryName,
             count(&CMOXPluginRuleSet::m_repositoryNames)},
            {"file-name", "value", "*.c", &CMOXXMLPluginParser::ParseFileName,
             count(&CMOXPluginRuleSet::m_fileNames)},
        };
        QDomDocument document;
        for (const Row& row : rows) {
            QDomElement element = document.createElement(QString::fromLatin1(row.tag));
            element.setAttribute(QString::fromLatin1(row.attribute), QString::fromLatin1(row.value));
            // Carries the same attribute and value under another tag, so that the tag alone can be
            // the reason for refusing it.
            QDomElement other = document.createElement(QStringLiteral("other"));
            other.setAttribute(QString::fromLatin1(row.attribute), QString::fromLatin1(row.value));
            // A default-constructed QDomElement is null.
            QDomElement none;
            // Both flags run on the same item, so the second pass finds the enabling rules already
            // changed. The two texts are therefore read anew in each pass.
            for (const bool enabling : {true, false}) {
                const QString chosen = row.look(item->GetRules(enabling));
                const QString rest = row.look(item->GetRules(!enabling));
                (parser.*row.reader)(other, item, enabling);
                (parser.*row.reader)(none, item, enabling);
                (parser.*row.reader)(element, nullptr, enabling);
                // Covers the three calls above together; on failure the message gives the tag of
                // the row.
                QVERIFY2(row.look(item->GetRules(enabling)) == chosen, row.tag);
                (parser.*row.reader)(element, item, enabling);
                QVERIFY2(row.look(item->GetRules(enabling)) != chosen, row.tag);
                // A reader that ignored its flag would show here, as a change in the rule set that
                // was not chosen.
                QVERIFY2(row.look(item->GetRules(!enabling)) == rest, row.tag);
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXPluginActionParseTest)
#include "CMOXPluginActionParse_test.moc"

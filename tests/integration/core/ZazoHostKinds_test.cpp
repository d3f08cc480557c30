// The host-name tables of the integration library, row by row: the host
// class (GetAsApp), the logon's client kind, the trace file, the diff tool's
// process and the context's switches; and where CenterQtDialog puts a dialog.
#include <QDialog>
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "integration/core/ZazoHostKinds.h"
#include "support/qt/QtTestMain.h"

// Runs the host-name rules as Qt Test tables: a slot ending in _data fills the rows, and the slot
// of the same name without that ending runs once per row and reads the columns with QFETCH. Names
// travel as UTF-8 into CZQString, and enum results are cast to int to compare with plain numbers.
// The context's switches are asked partly from the bare name and partly from a CConnectionContext
// built with it. The last two slots use no table: they build small widget trees and check the
// geometry CenterQtDialog leaves.
class ZazoHostKindsTest : public QObject {
    Q_OBJECT

private slots:
    void hostClassOfEveryName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("app");
        QTest::newRow("tracker 2011") << "Corvane BrindelPro2011 Integration" << 1;
        QTest::newRow("tracker 5") << "Corvane BrindelPro5" << 1;
        // Case counts for the tracker: the same name in lower case falls to 0, the number an
        // unknown or empty name gets. HVX in the next row is found inside a longer name and in
        // lower case.
        QTest::newRow("tracker lower case") << "corvane brindelpro5" << 0;
        QTest::newRow("HVX any case") << "my hvx runner" << 2;
        QTest::newRow("MS exact") << "Microsoft Visual C++" << 3;
        QTest::newRow("VsScc") << "VsScc" << 3;
        QTest::newRow("VssProvider") << "VssProvider" << 3;
        // A longer name that begins with the full product name does not match, so text added after
        // "Microsoft Visual C++" turns class 3 into 0.
        QTest::newRow("MS longer") << "Microsoft Visual C++ 6" << 0;
        QTest::newRow("web editor") << "Dreamweaver 4.0 [EN]" << 6;
        QTest::newRow("jbuilder") << "JBuilder 2007" << 4;
        QTest::newRow("eclipse") << "Eclipse Platform" << 5;
        QTest::newRow("websphere") << "WEBSPHERE Studio" << 5;
        QTest::newRow("CodeWarrior") << "MCW Pro" << 7;
        QTest::newRow("CodeWarrior lower") << "mcw pro" << 0;
        QTest::newRow("other") << "Netbeans" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void hostClassOfEveryName() {
        QFETCH(QString, name);
        QFETCH(int, app);
        // The class is asked by two routes, through a context and from the bare name, and both
        // must give the row's number. A rule changed in one route alone fails here.
        CConnectionContext context(CZQString(name.toUtf8().constData()), false);
        QCOMPARE(int(GetAsApp(&context)), app);
        QCOMPARE(int(ConnectedAppForHostName(CZQString(name.toUtf8().constData()))), app);
    }

    void noContextIsOther() { QCOMPARE(int(GetAsApp(nullptr)), 0); }

    void clientKindOfEveryName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        // These numbers are a separate set from the host classes: "Microsoft Visual C++" is class
        // 3 but client kind 37. A name that fits no rule gets 15 here, not 0.
        QTest::newRow("MS") << "Microsoft Visual C++" << 37;
        QTest::newRow("VssProvider") << "VssProvider" << 37;
        QTest::newRow("tracker") << "Corvane BrindelPro76" << 39;
        QTest::newRow("HVX") << "hvx" << 40;
        QTest::newRow("Finder") << "Mac OS X Finder Integration" << 41;
        QTest::newRow("shell") << "Windows Shell Integration" << 41;
        // The shell name is matched with its case, so the lower-case form drops from 41 to the
        // fallback 15.
        QTest::newRow("shell other case") << "windows shell integration" << 15;
        QTest::newRow("web editor") << "Dreamweaver 4.0 [en]" << 42;
        QTest::newRow("eclipse") << "eclipse" << 43;
        QTest::newRow("WebSphere") << "IBM WebSphere" << 43;
        // WebStorm has kind 60 of its own, while IntelliJ IDEA and PyCharm share 44; a rule that
        // treated it as one more IDEA host would fail this row.
        QTest::newRow("WebStorm before idea") << "WebStorm" << 60;
        QTest::newRow("IDEA any case") << "IntelliJ IDEA" << 44;
        QTest::newRow("PyCharm") << "pycharm" << 44;
        QTest::newRow("Netbeans") << "NetBeans IDE" << 45;
        QTest::newRow("TSCC") << "TSCCProvider" << 46;
        QTest::newRow("Xcode4") << "Xcode4" << 47;
        QTest::newRow("xcode lower") << "xcode" << 15;
        QTest::newRow("KDev") << "KDev" << 58;
        // "KDev" must not match as a mere prefix: KDevelop gets the fallback 15 instead of 58.
        QTest::newRow("KDevelop") << "KDevelop" << 15;
        QTest::newRow("JDeveloper") << "Oracle JDeveloper 12" << 59;
        QTest::newRow("other") << "Some Editor" << 15;
    }
    void clientKindOfEveryName() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(ZazoClientKindForHost(CZQString(name.toUtf8().constData()))), kind);
    }

    // The trace file a context chooses needs tracing on; the table is the
    // rule itself.
    void traceFileOfEveryName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // This name fits two rules, the web editor's by "4.0 [en]" and Eclipse's by its first
        // word. The web editor's file is expected, so that rule has to win over the Eclipse one.
        QTest::newRow("web editor first") << "Eclipse 4.0 [en]" << "VRdwapi_tr.log";
        QTest::newRow("tracker") << "Corvane BrindelPro2008" << "VRzqpro_tr.log";
        QTest::newRow("HVX") << "HVX" << "VRhvx_tr.log";
        QTest::newRow("MS") << "Microsoft Visual C++" << "VRmsscci_tr.log";
        QTest::newRow("jbuilder") << "JBUILDER" << "VRjbuilder_tr.log";
        QTest::newRow("eclipse") << "eclipse" << "VReclipse_tr.log";
        QTest::newRow("WebSphere") << "websphere" << "VReclipse_tr.log";
        QTest::newRow("IDEA") << "AppCode" << "VRidea_tr.log";
        QTest::newRow("CodeWarrior") << "MCW" << "VRcw_tr.log";
        QTest::newRow("Netbeans") << "netbeans" << "VRnetbeans_tr.log";
        QTest::newRow("Xcode") << "Xcode" << "VRxcode_tr.log";
        QTest::newRow("shell keeps default") << "Mac OS X Finder Integration" << "";
        QTest::newRow("xcode lower keeps default") << "xcode" << "";
    }
    void traceFileOfEveryName() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const char* chosen = ZazoTraceFileForHost(CZQString(name.toUtf8().constData()));
        // A null result is turned into an empty string before the comparison, so the rows with an
        // empty file name stand for hosts that get no trace file of their own.
        QCOMPARE(QString::fromLatin1(chosen ? chosen : ""), file);
    }

    void switchesOfTheContext_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("idea");
        QTest::addColumn<bool>("noTracker");
        QTest::addColumn<bool>("noProject");
        QTest::addColumn<bool>("separateDiff");
        // The switches do not move together: this host refuses the tracker integration yet still
        // connects by project name, and the IDEA rows below are the reverse on both counts.
        QTest::newRow("MS") << "Microsoft Visual C++" << false << true << false << true;
        QTest::newRow("Visual Basic") << "Microsoft Visual Basic" << false << true << true << false;
        QTest::newRow("FoxPro") << "Microsoft Visual FoxPro" << false << true << true << false;
        QTest::newRow("tracker") << "Corvane BrindelPro5" << false << true << true << false;
        QTest::newRow("eclipse") << "Eclipse" << false << true << true << true;
        QTest::newRow("idea") << "IntelliJ idea" << true << false << true << true;
        QTest::newRow("RubyMine") << "RUBYMINE" << true << false << true << true;
        QTest::newRow("KDev") << "KDev" << false << false << false << false;
        QTest::newRow("Xcode") << "Xcode" << false << false << false << true;
        // Compared with the row above, the lower-case name loses the Xcode treatment: noProject
        // turns true and separateDiff turns false.
        QTest::newRow("xcode lower") << "xcode" << false << false << true << false;
        QTest::newRow("JDeveloper") << "Oracle JDeveloper" << false << false << true << true;
        QTest::newRow("shell") << "Windows Shell Integration" << false << false << true << false;
    }
    void switchesOfTheContext() {
        QFETCH(QString, name);
        QFETCH(bool, idea);
        QFETCH(bool, noTracker);
        QFETCH(bool, noProject);
        QFETCH(bool, separateDiff);
        const CZQString host(name.toUtf8().constData());
        QCOMPARE(CConnectionContext::IsCallerIDEA_static(host), idea);
        QCOMPARE(CConnectionContext::ForceNoLoadZQIntegration(host), noTracker);
        QCOMPARE(ZazoRunsDiffToolSeparately(host), separateDiff);
        CConnectionContext context(host, false);
        QCOMPARE(context.ForceNoProjectNameConnect(), noProject);
        // The document keeps its own choice unless the host needs a process.
        if (separateDiff) QVERIFY(context.GetRunGuiffyAsSeparateProcess());
    }

    void centresOverTheFirstWindowUpTheChain() {
        QWidget window;
        window.setGeometry(100, 200, 400, 300);
        // The dialog's direct parent is a child widget and no window, so the search has to pass
        // over it and go on to the outer window.
        QWidget inner(&window);
        QDialog dialog(&inner);
        dialog.setGeometry(0, 0, 100, 50);
        CenterQtDialog(&dialog, 7, 9);
        // The sizes are one less than the widths and heights set, as right minus left gives in Qt.
        // The corner is 100 + 300 / 2 = 250 and 200 + 250 / 2 = 325; the 7 and 9 passed in have no
        // part in it.
        QCOMPARE(dialog.geometry().topLeft(), QPoint(100 + (399 - 99) / 2, 200 + (299 - 49) / 2));
        // Larger than the window: a negative offset from its corner
        // (truncated toward zero).
        dialog.setGeometry(0, 0, 501, 401);
        CenterQtDialog(&dialog, 0, 0);
        QCOMPARE(dialog.geometry().topLeft(), QPoint(100 + (399 - 500) / 2, 200 + (299 - 400) / 2));
        // The offset is -101 / 2 = -50, which gives 50. Rounding down would give -51 and a left
        // edge of 49, so the plain number fixes the direction of rounding.
        QCOMPARE(dialog.geometry().left(), 50);
    }

    void withoutAWindowUpTheChainNothingMoves() {
        QDialog dialog;
        dialog.setGeometry(30, 40, 100, 50);
        CenterQtDialog(&dialog, 0, 0);
        QCOMPARE(dialog.geometry().topLeft(), QPoint(30, 40));
        QObject owner;
        QWidget child;
        child.setGeometry(5, 6, 10, 10);
        // The qualified call is needed because QWidget::setParent hides this one and takes a
        // widget. The chain now has a parent but no window, and the child must stay at 5, 6.
        child.QObject::setParent(&owner);  // a parent that is no widget
        CenterQtDialog(&child, 0, 0);
        QCOMPARE(child.geometry().topLeft(), QPoint(5, 6));
        child.QObject::setParent(nullptr);
        // A null dialog has no geometry to compare; the test asks just that the call returns.
        CenterQtDialog(nullptr, 0, 0);
    }
};

TMOX_QTEST_CLASS(ZazoHostKindsTest)
#include "ZazoHostKinds_test.moc"

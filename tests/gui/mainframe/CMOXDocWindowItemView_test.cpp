// The tracker item view from where the user starts: Attach to Pelcor ALM
// with a file selected opens the item browser; View there shows the chosen
// defect in the tracker's layout from the devserver's form package and item
// data; back in the attach dialog its View shows the pending defect again.
// A tracker whose version lacks the view, and a failed request, are told
// without a dialog.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/issues/CMOXViewZQDefectDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::On;

// One devserver with two defects, and a window logged in with a.txt selected and the attach
// command enabled. All of that holds only when ok is true; an early return leaves it false. The
// window is declared after the server and so is destroyed before it.
struct Session {
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    bool ok = false;
    // Each fault goes to the server as its own --fault argument; with none given the server
    // answers normally.
    explicit Session(const std::vector<std::string>& faults = {}) {
        // The two defects differ in priority, High for number 10 and Low for number 11, so a
        // choice by priority finds exactly one.
        std::vector<std::string> args = {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                         "trackeritem dfct 201 10 0 ann.tracker - Crash on save|High|Open", "--line",
                                         "trackeritem dfct 202 11 0 - - Slow start|Low|Open"};
        for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo");
        window.reset(new CMOXDocWindow);
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        if (!view) return;
        window->ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        window->activateWindow();
        ok = mainwintest::SelectFiles(*view, {QStringLiteral("a.txt")});
        // Not waited for when the selection failed. Otherwise the event loop runs for up to 5
        // seconds until the command is enabled.
        ok = ok && QTest::qWaitFor([this] { return window->GetActions().actionAttachToDefect->isEnabled(); }, 5000);
    }
    // Needs ok to be true, and is meant to run inside Driver::Run, whose steps answer the dialogs
    // that the command opens.
    void attach() {
        window->GetActions().actionAttachToDefect->m_pMenuAction->trigger();
    }
};

// The defect whose first column (its priority) reads so.
void Choose(CMOXBrindelBrowser& b, const QString& priority) {
    QTreeWidget* tree = b.m_treewidgetDefects;
    // The old selection is dropped first, so "High" leaves only defect 10 selected; a priority
    // that no row has leaves nothing selected.
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == priority) tree->topLevelItem(i)->setSelected(true);
}

// What the item view shows: its title, summary, tabs and the second
// reported-by record's finder.
struct Seen {
    QString title, summary, secondFinder;
    QStringList tabs;
    bool okEnabled = false;
};

// Must run while the dialog is open, and changes it: the reported-by popup is left on its second
// record. Widgets are looked up by object name.
void Read(CMOXViewZQDefectDlg& d, Seen& seen) {
    seen.title = d.windowTitle();
    seen.summary = d.findChild<QLineEdit*>(QStringLiteral("mSummaryEdit"))->text();
    auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("m_IviewTabs"));
    // Without a tab widget the loop does not run, and the empty list then fails the comparison in
    // the test.
    for (int i = 0; tabs && i < tabs->count(); ++i) seen.tabs << tabs->tabText(i);
    auto* popup = d.findChild<QComboBox*>(QStringLiteral("m_ReportedByRecordPopup"));
    auto* finder = d.findChild<QLineEdit*>(QStringLiteral("m_FoundByEdit"));
    // The finder edit sits directly on a stacked widget, so its parent is the stack that holds the
    // edits of the other records.
    auto* stack = finder ? qobject_cast<QStackedWidget*>(finder->parentWidget()) : nullptr;
    if (popup && stack) {
        // Index 1 is the second record. Choosing it turns the stack to that record's edit, which
        // is why the text is read from the current page and not from finder.
        popup->setCurrentIndex(1);
        seen.secondFinder = qobject_cast<QLineEdit*>(stack->currentWidget())->text();
    }
    // A missing OK button counts as a disabled one.
    seen.okEnabled = d.m_buttonOK && d.m_buttonOK->isEnabled();
}

}  // namespace

class CMOXDocWindowItemViewTest : public QObject {
    Q_OBJECT

private slots:
    void viewFromBrowserAndAttachDialog() {
        Session s;
        QVERIFY(s.ok);
        // The same defect is read on both routes and held against one set of expected values, so
        // the two views cannot drift apart unnoticed.
        Seen fromBrowser, fromAttach;
        // Stays at -1 if the attach step never ran, which tells that case from an empty tree.
        int pending = -1;
        // The steps stand in the order in which the dialogs appear. The second one runs inside the
        // first: the View click opens the item view, and the browser is accepted only after that
        // view has been closed.
        tmoxqtest::Driver driver({On<CMOXBrindelBrowser>([](CMOXBrindelBrowser& b) {
                                      Choose(b, QStringLiteral("High"));
                                      b.m_buttonViewDefect->click();
                                      b.accept();
                                  }),
                                  On<CMOXViewZQDefectDlg>([&](CMOXViewZQDefectDlg& d) {
                                      Read(d, fromBrowser);
                                      d.m_buttonOK->click();
                                  }),
                                  On<CMOXAttachToBrindelDlg>([&](CMOXAttachToBrindelDlg& a) {
                                      QTreeWidget* tree = a.m_treewidgetPendingAttachments;
                                      pending = tree->topLevelItemCount();
                                      // The defect's row (below its connection's when grouped).
                                      QTreeWidgetItem* row = pending > 0 ? tree->topLevelItem(0) : nullptr;
                                      while (row && row->childCount() > 0) row = row->child(0);
                                      if (row) row->setSelected(true);
                                      a.m_buttonView->click();
                                      // Rejected, because this test is about viewing and has no
                                      // need to send an attachment.
                                      a.reject();
                                  }),
                                  On<CMOXViewZQDefectDlg>([&](CMOXViewZQDefectDlg& d) {
                                      Read(d, fromAttach);
                                      d.m_buttonOK->click();
                                  })});
        const QStringList boxes = driver.Run([&] { s.attach(); });
        QCOMPARE(boxes, QStringList());
        // One row: only the defect chosen in the browser was taken over, not the Low one.
        QCOMPARE(pending, 1);
        for (const Seen* seen : {&fromBrowser, &fromAttach}) {
            QCOMPARE(seen->title, QStringLiteral("View Defect #10: Crash on save"));
            QCOMPARE(seen->summary, QStringLiteral("Crash on save"));
            QCOMPARE(seen->tabs, (QStringList{"Overview", "Details", "Workflow", "Custom Fields", "Source Control",
                                              "History"}));
            QCOMPARE(seen->secondFinder, QStringLiteral("tracker, bob"));
            QVERIFY(seen->okEnabled);
        }
    }

    // Status 15 (the tracker's version has no view) and any other failure:
    // told, no dialog.
    void failuresTold_data() {
        // The second column holds just the beginning of the expected message; for "other" the text
        // that follows the prefix is left open.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("version") << "15"
                                 << "Error creating View Issue dialog: This feature is not available for the "
                                    "version of Pelcor Issue Management you are using.";
        QTest::newRow("other") << "3" << "Error retrieving dialog information: ";
    }
    void failuresTold() {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        // The two faults work together: the first names the request type to fail, the second the
        // status of the error reply, 15 or 3.
        Session s({"error-type=1706", "error-status=" + status.toStdString()});
        QVERIFY(s.ok);
        // A view that opened would take the attach dialog's step.
        tmoxqtest::Driver driver({On<CMOXBrindelBrowser>([](CMOXBrindelBrowser& b) {
                                      Choose(b, QStringLiteral("High"));
                                      b.m_buttonViewDefect->click();
                                      // The browser is rejected after the failed view, so the
                                      // command goes no further with this defect.
                                      b.reject();
                                  }),
                                  On<CMOXAttachToBrindelDlg>([](CMOXAttachToBrindelDlg& a) { a.reject(); })});
        const QStringList boxes = driver.Run([&] { s.attach(); });
        // The emptiness check comes first, since first() needs an entry. On failure all the
        // messages are printed, joined by bars.
        QVERIFY2(!boxes.isEmpty() && boxes.first().startsWith(shown), qPrintable(boxes.join("|")));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowItemViewTest)
#include "CMOXDocWindowItemView_test.moc"

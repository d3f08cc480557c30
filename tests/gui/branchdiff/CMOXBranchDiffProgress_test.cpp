// The branch comparison's progress dialog from the command the user starts,
// the server slow to answer: the dialog shows once its delay has passed,
// with its Cancel button, and Cancel ends the comparison without a results
// window or a failure box.
#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <string>

#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::On;

void Release(const std::string& path) { QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly); }

// The dialog's one button, which stops the run ("Cancel" on this dialog).
QPushButton* StopButton(CVRProgressDlg& d) {
    const QList<QPushButton*> buttons = d.findChildren<QPushButton*>();
    return buttons.size() == 1 && buttons[0]->text() == "Cancel" ? buttons[0] : nullptr;
}

}  // namespace

class CMOXBranchDiffProgressTest : public QObject {
    Q_OBJECT

private slots:
    void slowReplyShowsTheDialogAndStopEndsIt() {
        tmoxtest::TempDir dir;
        const std::string release = dir.path() + "/go";
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n", "--line",
                              "branch Dev Demo", "--line", "listbranch Dev", "--line",
                              "branchfile Dev Demo/src/a.txt two\\n", "--fault",
                              "hold=" + std::to_string(CMOXRequestGetBranchDiff::kType) + ":" + release}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // Should the dialog never show, the held reply is let go all the same
        // (the test fails on the steps left), so the run does not wait out the
        // server's minute.
        QTimer letGo;
        letGo.setSingleShot(true);
        QObject::connect(&letGo, &QTimer::timeout, [&] { Release(release); });
        bool stopOffered = false;
        QString title;
        tmoxqtest::Driver driver({On<CMOXBranchDiffDlg>([&](CMOXBranchDiffDlg& d) {
                                      letGo.start(20000);
                                      d.SetBranchSelection("Dev");
                                      d.m_buttonBranchDiff->click();
                                  }),
                                  [&](QWidget* modal) {
                                      auto* d = dynamic_cast<CVRProgressDlg*>(modal);
                                      if (!d) return false;
                                      tmoxqtest::ActFromTheEventLoop(d, [&, d] {
                                          title = d->windowTitle();
                                          QPushButton* stop = StopButton(*d);
                                          stopOffered = stop && stop->isVisible() && stop->isEnabled();
                                          if (stop) stop->click();
                                          Release(release);
                                      });
                                      return true;
                                  }});
        const QStringList shown = driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), "the progress dialog never showed while the server held its reply");
        QCOMPARE(title, QString("Branch Differences"));
        QVERIFY(stopOffered);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<CMOXBranchDiffResultsDlg*>(w) || !w->isVisible());
    }
};

TMOX_QTEST_CLASS(CMOXBranchDiffProgressTest)
#include "CMOXBranchDiffProgress_test.moc"

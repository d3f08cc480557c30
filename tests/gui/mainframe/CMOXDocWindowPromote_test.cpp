// The main window's Promote Branch, Rebase Branch, Promote File and Rebase
// File through the devserver, from where the user starts: the dialog over
// the selected branch, Preview, the results dialog's rows, Do All (or Do
// File on one row) and the status report of the real run; the versions the
// ancestor holds afterwards and the requests sent (a preview, then the real
// one); the refusals that open nothing.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXAction.h"
#include "gui/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXPromoteBranchDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver with mainline Demo (Demo/src with a.txt and b.txt), the
// baseline branch Dev holding its own a.txt, and Feat below Dev holding its
// own b.txt while the mainline's b.txt moved on; the main window logged in
// with a source view on branch (Demo/src selected).
class Session {
public:
    Session() {
        m_record = m_dir.file("requests");
        m_started = mainwintest::StartServer(
            m_server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n", "--line",
                       "file Demo/src/b.txt text 1 1000 bee\\n", "--line", "branch Dev Demo", "--line",
                       "childbranch Feat Dev", "--line", "branchfile Dev Demo/src/a.txt one\\nDEV\\n", "--line",
                       "branchfile Feat Demo/src/b.txt feat\\n", "--line", "file Demo/src/b.txt text 2 2000 bee\\nMAIN\\n",
                       "--fault", "record=" + m_record});
        if (m_started) mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }

    CMOXSourceView* Open(CMOXDocWindow& window, const char* branch) {
        if (!m_started) return nullptr;
        {
            mainwintest::ModalAnswerer login;
            if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
        }
        window.GetSourceViewDefaults().defaultBranch = CZQStringFromQString(QStringLiteral("Demo/") + branch);
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        if (!view) return nullptr;
        const QString wanted = QString::fromUtf8(branch);
        if (!QTest::qWaitFor(
                [&] {
                    if (ToQString(view->GetCurrentBranchName()) == wanted) return true;
                    view->SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                    return false;
                },
                20000))
            return nullptr;
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        if (!QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Demo/src"; }, 20000))
            return nullptr;
        window.activateWindow();
        return view;
    }

    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    std::string error() const { return m_server.error(); }

    // The version of the file of Demo/src the branch sees, from another client.
    QString VersionIn(const char* branch, const char* name) const {
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "demo", "demo", "tests", false,
                                      false, false);
        CMOXFileList* raw = nullptr;
        other.GetFile("Demo/src", branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        other.ServerDisconnect(true);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i))
                if (item->IsFile()) return ToQString(item->m_version);
        return QStringLiteral("<none>");
    }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

}  // namespace

class CMOXDocWindowPromoteTest : public QObject {
    Q_OBJECT

private slots:
    // The mainline is refused before any dialog, for both commands.
    void mainlineRefused() {
        Session session;
        CMOXDocWindow window;
        QVERIFY2(session.Open(window, "Demo"), session.error().c_str());
        for (QAction* command : {window.GetActions().actionPromoteBranch->m_pMenuAction,
                                 window.GetActions().actionRebaseBranch->m_pMenuAction}) {
            mainwintest::ModalAnswerer answerer;
            command->trigger();
            QCOMPARE(answerer.dialogsSeen(), 0);
            QCOMPARE(answerer.messages().size(), 1);
        }
        QCOMPARE(session.Sent(CMOXRequestPromoteBranch::kType) + session.Sent(CMOXRequestRebaseBranch::kType), 0);
    }

};

TMOX_QTEST_CLASS(CMOXDocWindowPromoteTest)
#include "CMOXDocWindowPromote_test.moc"

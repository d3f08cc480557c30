// The branch and repository a Java host imports as a project, chosen in the
// repository browser against tmox-devserver: the choice and its working
// directory come back; an Eclipse host is asked about a repository without
// a ".project" file, and No cancels the import; a repository without a
// working directory is given one in the set working directory dialog.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "integration/core/CConnectionContext.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using zazotest::Q;

// Runs one data-driven slot over a table of hosts and repository states. For each row it seeds a
// dev server, initialises an adapter for the row's host and queues the answers to the dialogs in
// the order they are expected: repository browser, question, working directory dialog. The call
// under test then runs inside the driver, which plays those answers and hands back the texts of
// the question boxes. Status, output arguments and box text are compared last, so a row covers
// both what the caller receives and what the user was asked.
class ProjectWorkingDirectoryTest : public QObject {
    Q_OBJECT
private slots:
    // The columns depend on each other: a row with knownDir false needs an answer, because the
    // slot then expects a question box, and setDir only makes sense after "&Yes". The ampersand
    // belongs to the button text handed to Answer.
    void chosenInTheBrowser_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("projectFile");  // the repository holds a ".project"
        QTest::addColumn<bool>("knownDir");   // the server knows one for the repository
        QTest::addColumn<QString>("answer");    // to the one question asked, or none asked
        QTest::addColumn<bool>("setDir");       // the set working directory dialog is answered with OK
        QTest::addColumn<int>("status");
        // 1 when an Eclipse host finds the ".project" file, 0 when it goes on without one, and -1
        // for the other hosts and after No.
        QTest::addColumn<int>("projectFileState");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA" << true << true << "" << false << 0 << -1;
        QTest::newRow("Eclipse, .project") << "Eclipse" << true << true << "" << false << 0 << 1;
        QTest::newRow("Eclipse, Yes") << "Eclipse" << false << true << "&Yes" << false << 0 << 0;
        QTest::newRow("Eclipse, No") << "Eclipse" << false << true << "&No" << false << 76 << -1;
        QTest::newRow("no working directory, No") << "Netbeans" << true << false << "&No" << false << 76 << -1;
        QTest::newRow("no working directory, set") << "Netbeans" << true << false << "&Yes" << true << 0 << -1;
    }
    void chosenInTheBrowser() {
        QFETCH(QString, host);
        QFETCH(bool, projectFile);
        QFETCH(bool, knownDir);
        QFETCH(QString, answer);
        QFETCH(bool, setDir);
        QFETCH(int, status);
        QFETCH(int, projectFileState);
        tmoxtest::DevServer server;
        QTemporaryDir chosen;
        QVERIFY(chosen.isValid());
        // A known directory is expected even where the import is cancelled: "Eclipse, No" ends
        // with status 76 and still returns /work/demo. Only "no working directory, No" expects an
        // empty text.
        const QString expectedDir = knownDir ? QStringLiteral("/work/demo") : setDir ? chosen.path() : QString();
        std::vector<std::string> seed = {"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src"};
        if (knownDir) seed.insert(seed.end(), {"--line", "workdir ann Demo Demo/src /work/demo"});
        if (projectFile) seed.insert(seed.end(), {"--line", "file Demo/src/.project text 1 0 p\\n"});
        QVERIFY2(server.Start(seed), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize(host.toUtf8().constData(), 0, 0));
        // The context is reached through the adapter, so this has to follow a successful
        // jniZazoInitialize, and it comes before the call that opens the browser.
        adapter.GetContext()->ClientCache()->Part<CMOXBranchRepoFileModelManager>().SetForceSynchronousFetch(true);
        std::deque<tmoxqtest::Step> steps = {On<CMOXRepositoryBrowser>([](CMOXRepositoryBrowser& shown) {
            shown.activateWindow();
            // The selection is retried for up to ten seconds, until SetSelectedRepo accepts the
            // repository. If that or the activation fails, the browser is rejected, so the modal
            // call can return and the checks below fail instead of the test hanging.
            if (!QTest::qWaitForWindowActive(&shown) ||
                !QTest::qWaitFor([&]() { return shown.GetRepoTreeView()->SetSelectedRepo(CZQString("Demo/src")); },
                                 10000))
                return shown.reject();
            shown.GetOKButton()->click();
        })};
        if (!answer.isEmpty()) steps.push_back(Answer(answer));
        // Pushed after the answer because this dialog follows the Yes. With "no working directory,
        // set" the queue holds three steps: browser, "&Yes", this dialog.
        if (setDir)
            steps.push_back(On<CMOXSetWorkingDirectoryDlg>([&](CMOXSetWorkingDirectoryDlg& shown) {
                shown.m_editWorkingDir->setText(chosen.path());
                shown.accept();
            }));
        Driver driver(steps);
        // The outputs start with values that no row expects ("x", 5 and 255), so an argument the
        // call leaves untouched fails its comparison.
        CZQString workingDir("x"), branch("x"), mainline("x"), repository("x");
        long state = 5;
        uint8_t result = 255;
        const QStringList boxes = driver.Run([&] {
            result = adapter.jniZazoGetProjectWorkingDirectory(CZQString(host.toUtf8().constData()), workingDir,
                                                               branch, mainline, repository, state);
        });
        QVERIFY(driver.Done());
        QCOMPARE(int(result), status);
        QCOMPARE(int(state), projectFileState);
        // Branch, mainline and repository are expected in every row, the cancelled ones included.
        QCOMPARE(Q(branch), QStringLiteral("Demo"));
        QCOMPARE(Q(mainline), QStringLiteral("Demo"));
        QCOMPARE(Q(repository), QStringLiteral("Demo/src"));
        QCOMPARE(Q(workingDir), expectedDir);
        QCOMPARE(boxes.size(), answer.isEmpty() ? 0 : 1);
        // The missing directory decides the text first; the ".project" question is expected only
        // where the directory is known. value(0) yields an empty string for an empty list, so it
        // needs no size check.
        if (!knownDir)
            QCOMPARE(boxes.value(0),
                     QStringLiteral("The selected branch/repository does not have a working directory. This project "
                                    "cannot be imported from Tavrin MOX until you create a working directory.\n\nDo "
                                    "you want to set a working directory for the Demo branch and Demo/src "
                                    "repository?"));
        else if (!answer.isEmpty())
            QCOMPARE(boxes.value(0),
                     QStringLiteral("The Demo branch and Demo/src repository does not have an existing .project "
                                    "file. Importing this repository from Tavrin MOX will create a new project in "
                                    "your working directory. Do you want to continue?"));
    }
};

TMOX_QTEST_CLASS(ProjectWorkingDirectoryTest)
#include "ProjectWorkingDirectory_test.moc"

// The branch and repository a Java host imports as a project, chosen in the
// repository browser against tmox-devserver: the choice and its working
// directory come back; an Eclipse host is asked about a repository without
// a ".project" file, and No cancels the import.
#include <QtTest>

#include <QPushButton>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXRepoTreeView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "integration/core/CConnectionContext.h"
#include "integration/dialogs/CMOXRepositoryBrowser.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using zazotest::Q;

class ProjectWorkingDirectoryTest : public QObject {
    Q_OBJECT
private slots:
    void chosenInTheBrowser_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("projectFile");  // the repository holds a ".project"
        QTest::addColumn<QString>("answer");  // to the ".project" question, or none asked
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("projectFileState");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA" << true << "" << 0 << -1;
        QTest::newRow("Eclipse, .project") << "Eclipse" << true << "" << 0 << 1;
        QTest::newRow("Eclipse, Yes") << "Eclipse" << false << "&Yes" << 0 << 0;
        QTest::newRow("Eclipse, No") << "Eclipse" << false << "&No" << 76 << -1;
    }
    void chosenInTheBrowser() {
        QFETCH(QString, host);
        QFETCH(bool, projectFile);
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(int, projectFileState);
        tmoxtest::DevServer server;
        std::vector<std::string> seed = {"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src",
                                         "--line", "workdir ann Demo Demo/src /work/demo"};
        if (projectFile) seed.insert(seed.end(), {"--line", "file Demo/src/.project text 1 0 p\\n"});
        QVERIFY2(server.Start(seed), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize(host.toUtf8().constData(), 0, 0));
        adapter.GetContext()->ClientCache()->GetModelManager().SetForceSynchronousFetch(true);
        std::deque<tmoxqtest::Step> steps = {On<CMOXRepositoryBrowser>([](CMOXRepositoryBrowser& shown) {
            shown.activateWindow();
            if (!QTest::qWaitForWindowActive(&shown) ||
                !QTest::qWaitFor([&]() { return shown.GetRepoTreeView()->SetSelectedRepo(CZQString("Demo/src")); },
                                 10000))
                return shown.reject();
            shown.GetOKButton()->click();
        })};
        if (!answer.isEmpty()) steps.push_back(Answer(answer));
        Driver driver(steps);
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
        QCOMPARE(Q(branch), QStringLiteral("Demo"));
        QCOMPARE(Q(mainline), QStringLiteral("Demo"));
        QCOMPARE(Q(repository), QStringLiteral("Demo/src"));
        QCOMPARE(Q(workingDir), QStringLiteral("/work/demo"));
        QCOMPARE(boxes.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty())
            QCOMPARE(boxes.value(0),
                     QStringLiteral("The Demo branch and Demo/src repository does not have an existing .project "
                                    "file. Importing this repository from Tavrin MOX will create a new project in "
                                    "your working directory. Do you want to continue?"));
    }
};

TMOX_QTEST_CLASS(ProjectWorkingDirectoryTest)
#include "ProjectWorkingDirectory_test.moc"

// Repository creation for the hosts against tmox-devserver (missing parents
// made first, a mainline root refused as existing) and the local path check
// with its boxes answered: Ignore, Ignore All, and the working directory
// that does not match the host's folder, fixed or ignored.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "RepositorySession.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using zazotest::Q;
using zazotest::TestAdapter;
using zazotest::TextOutRecorder;
using zazotest::Unwrapped;
using zazotest::Z;
using Session = zazotest::RepositorySession;
using zazotest::EntryOf;

namespace {

const QString kNoAssociation = QStringLiteral(
    "Unable to determine any repository association for the local path \"%1\". \n\nIt is unlikely the integration "
    "will work until this is resolved.");
const QString kMismatch = QStringLiteral(
    "The project at \"%1\" has been associated with the branch: \"Main\", repository: \"Main/web\". \nThe working "
    "directory for that repository is \"/elsewhere/web\" which does not match the local path. \n\nYou may "
    "experience problems using the integration because of this mismatch.");

}  // namespace

class CCommandAndControlRepositoriesTest : public QObject {
    Q_OBJECT

private slots:
    void createsMissingParentsFirst() {
        Session s;
        QVERIFY2(s.Start({"mainline Main MID-1"}), s.server.error().c_str());
        TestAdapter adapter;
        CMOXClientDoc& doc = s.context->GetDocument();
        // Without the parents the server refuses, and nothing is made.
        QVERIFY(adapter.CreateRepository(nullptr, &doc, CZQString("Main"), CZQString("Main/a/b"),
                                         CZQString("/work/a/b"), CZQString("first"), false) != 0);
        QVERIFY(!EntryOf(*s.context, "Main/a").found);
        QCOMPARE(int(adapter.CreateRepository(nullptr, &doc, CZQString("Main"), CZQString("Main/a/b/c/"),
                                              CZQString("/work/a/b/c"), CZQString("made"), true)),
                 0);
        for (const char* path : {"Main/a", "Main/a/b", "Main/a/b/c"}) QVERIFY2(EntryOf(*s.context, path).found, path);
        // Made again: the server's answer, that it exists.
        QCOMPARE(int(adapter.CreateRepository(nullptr, &doc, CZQString("Main"), CZQString("Main/a/b"),
                                              CZQString("/work/a/b"), CZQString(), true)),
                 59);
    }

    void aMainlineRootIsNeverCreated_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("the mainline") << "Main";
        QTest::newRow("with a trailing slash") << "Main/";
        QTest::newRow("with a trailing backslash") << "Other\\";
    }
    void aMainlineRootIsNeverCreated() {
        QFETCH(QString, path);
        TestAdapter adapter;
        CMOXClientDoc doc;  // no connection: nothing is asked
        QCOMPARE(int(adapter.CreateRepository(nullptr, &doc, CZQString("Main"), Z(path), CZQString("/work"),
                                              CZQString(), true)),
                 59);
    }

    // An unassociated folder: Ignore stops this check only, Ignore All
    // every later one; closing the box is an Ignore.
    void ignoringTheUnassociatedFolder_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("checkingAfter");
        QTest::newRow("Ignore") << "&Ignore" << true;
        QTest::newRow("Ignore All") << "I&gnore All" << false;
    }
    void ignoringTheUnassociatedFolder() {
        QFETCH(QString, button);
        QFETCH(bool, checkingAfter);
        Session s;
        QVERIFY2(s.Start({"mainline Main MID-1", "repo Main/web"}), s.server.error().c_str());
        QTemporaryDir root;
        const QString folder = root.path() + "/web";
        QVERIFY(QDir().mkpath(folder));
        TestAdapter adapter;
        Driver driver({Answer(button)});
        const QStringList shown = driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QVERIFY(driver.Done());
        QCOMPARE(Unwrapped(shown), Unwrapped({kNoAssociation.arg(folder)}));
        QCOMPARE(adapter.getCheckLocalPaths(), checkingAfter);
        QVERIFY(TextOutRecorder::Lines().empty());
        // The next check asks again only while checking is on.
        Driver again({Answer("&Ignore")});
        const QStringList second =
            again.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QCOMPARE(second.size(), checkingAfter ? 1 : 0);
        QVERIFY(!QFile::exists(folder + "/.MyMOXServerInfo"));
    }

    // A folder tied to a repository whose working directory is elsewhere:
    // Fix makes the folder the working directory, Ignore All stops checking,
    // Ignore leaves all as it was. A folder that matches asks nothing.
    void theMismatchingWorkingDirectory_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("checkingAfter");
        QTest::newRow("Fix") << "Fix" << true << true;
        QTest::newRow("Ignore") << "&Ignore" << false << true;
        QTest::newRow("Ignore All") << "I&gnore All" << false << false;
    }
    void theMismatchingWorkingDirectory() {
        QFETCH(QString, button);
        QFETCH(bool, moved);
        QFETCH(bool, checkingAfter);
        Session s;
        QVERIFY2(s.Start({"mainline Main MID-1", "repo Main/web", "workdir ann Main Main/web /elsewhere/web"}),
                 s.server.error().c_str());
        QTemporaryDir root;
        const QString folder = root.path() + "/web";
        QVERIFY(QDir().mkpath(folder + "/sub"));
        QVERIFY(zazotest::MakeWorkingDirectory(folder, "Main", "Main/web"));
        TestAdapter adapter;
        Driver driver({Answer(button)});
        const QStringList shown = driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder)); });
        QVERIFY(driver.Done());
        QCOMPARE(Unwrapped(shown), Unwrapped({kMismatch.arg(folder)}));
        QCOMPARE(adapter.getCheckLocalPaths(), checkingAfter);
        QCOMPARE(EntryOf(*s.context, "Main/web").workingDir, moved ? folder : QStringLiteral("/elsewhere/web"));
        QVERIFY(TextOutRecorder::Lines().empty());
        if (moved) {
            // Now they match (a trailing separator is no difference).
            Driver quiet({});
            QVERIFY(quiet.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(folder + "/")); })
                        .isEmpty());
        }
    }

    // A metadata file naming a repository the server does not hold.
    void anAssociationTheServerDoesNotKnow() {
        Session s;
        QVERIFY2(s.Start({"mainline Main MID-1"}), s.server.error().c_str());
        QTemporaryDir root;
        QVERIFY(zazotest::MakeWorkingDirectory(root.path(), "Main", "Main/gone"));
        TestAdapter adapter;
        Driver driver({});
        QVERIFY(driver.Run([&]() { adapter.LocalPathChecking(s.context.get(), nullptr, Z(root.path())); }).isEmpty());
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 QStringList{QStringLiteral("The Branch: \"Main\", Repository: \"Main/gone\" associated with the local "
                                            "directory \"%1\" could not be found in Tavrin MOX.")
                                 .arg(root.path())});
    }
};

TMOX_QTEST_CLASS(CCommandAndControlRepositoriesTest)
#include "CCommandAndControlRepositories_test.moc"

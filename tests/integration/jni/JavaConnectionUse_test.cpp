// The Java natives that read from the server connect for the call alone: a
// host that calls them again and again, for files that resolve and files
// that do not, leaves the connection's use count where it was (the one use
// the delayed disconnect keeps), so the idle connection can still close.
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "integration/core/CConnectionContext.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "records/CMOXEvent.h"
#include "records/CRepositoryFile.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

// Runs a table of adapter calls against one live connection and compares its use count with a
// resting value after each call. The resting value comes from one connect and one delayed
// disconnect made first, and the adapter and its context are shared by the whole table. Each row
// also says whether its call must succeed, so the paths that fail after connecting are known to
// have been taken. A last check makes sure that the connection is still open.
class JavaConnectionUseTest : public QObject {
    Q_OBJECT
private slots:
    void everyCallGivesItsUseBack() {
        javahost::JavaRun run;
        QVERIFY(run.Start());
        // Declared after run and so destroyed before it, which means the adapter is gone by the
        // time the run is torn down.
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CConnectionContext& context = *adapter.GetContext();
        // Brings the connection to its idle state before anything is measured. Without this the
        // first call would make the connection itself, and the use kept afterwards would look like
        // one it had failed to give back.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QCOMPARE(int(context.Disconnect(false)), 0);
        const int resting = context.Comms()->GetUseCount();
        QCOMPARE(resting, 1);

        const QByteArray folder = run.Folder().toUtf8();
        const QByteArray file = (run.Folder() + "/a.txt").toUtf8();
        // A folder and a file no metadata file resolves: the call fails
        // after its connect.
        QTemporaryDir elsewhere;
        const QByteArray strayFolder = elsewhere.path().toUtf8();
        const QByteArray strayFile = (elsewhere.path() + "/a.txt").toUtf8();

        struct Call {
            const char* name;
            bool succeeds;
            std::function<uint8_t()> run;
        };
        const auto workingDirectory = [&](const QByteArray& path) {
            CZQString dir;
            bool found = false;
            // An empty QByteArray still passes a pointer to a terminated empty string, not null.
            return adapter.jniZazoFetchWorkingDirectory(nullptr, path.constData(), dir, found);
        };
        const auto properties = [&](const QByteArray& path) {
            // Starts as null so that the unique_ptr has nothing to delete if the call hands over
            // no object. Ownership is taken on each call, as the table runs every row three times.
            CRepositoryFile* raw = nullptr;
            CZQString branch, repository;
            const uint8_t status = adapter.jniZazoFetchFileProperties(nullptr, path.constData(), raw, branch,
                                                                      repository);
            std::unique_ptr<CRepositoryFile> owned(raw);
            return status;
        };
        const auto history = [&](const QByteArray& path) {
            CMOXEventList* raw = nullptr;
            CZQString localVersion;
            const uint8_t status = adapter.jniZazoFetchFileRevisionHistory(nullptr, path.constData(), raw,
                                                                           localVersion);
            std::unique_ptr<CMOXEventList> owned(raw);
            return status;
        };
        const auto projectContext = [&](const QByteArray& path) {
            CZQString address, port, user, branch, repository;
            return adapter.jniZazoFetchProjectContext(nullptr, path.constData(), address, port, user, branch,
                                                      repository);
        };
        // The rows run from top to bottom in one session, and the order matters near the end: the
        // project must be open before the row that asks for its folder without a path. The lambdas
        // refer to the locals above, so the table cannot outlive this function.
        const std::vector<Call> calls = {
            {"working directory", true, [&] { return workingDirectory(folder); }},
            {"working directory, unresolved", false, [&] { return workingDirectory(strayFolder); }},
            {"properties", true, [&] { return properties(file); }},
            {"properties, unresolved", false, [&] { return properties(strayFile); }},
            {"source", true,
             [&] {
                 char* raw = nullptr;
                 int length = 0;
                 const uint8_t status = adapter.jniZazoFetchFileSource(nullptr, file.constData(), "", raw, length);
                 // The array form is needed, so that the bytes are released with delete[].
                 std::unique_ptr<char[]> owned(raw);
                 return status;
             }},
            {"revision history", true, [&] { return history(file); }},
            {"revision history, unresolved", false, [&] { return history(strayFile); }},
            {"connection details", true,
             [&] {
                 CZQString address, port, user;
                 return adapter.jniZazoFetchConnectionDetails(nullptr, address, port, user);
             }},
            {"project context", true, [&] { return projectContext(folder); }},
            {"project context, unresolved", false, [&] { return projectContext(strayFolder); }},
            {"open project", true,
             [&] { return adapter.jniZazoOpenProject("Demo", folder.constData(), CZQString("Demo")); }},
            // No path: the open project's folder.
            {"working directory of the project", true, [&] { return workingDirectory(QByteArray()); }},
            {"create repository (there already)", true,
             [&] { return adapter.jniZazoCreateRepository(nullptr, folder.constData(), "again", false); }},
        };
        for (const Call& call : calls) {
            // The count is checked after every round and for equality, so an error shows in either
            // direction: a use not given back makes it 2 after the first call, and one given back
            // too often makes it 0. The later rounds start from whatever state the call itself
            // left behind.
            for (int round = 1; round <= 3; ++round) {
                const uint8_t status = call.run();
                const QByteArray where = QByteArray(call.name) + ", call " + QByteArray::number(round);
                // The status is checked before the count, since an unresolved path that
                // unexpectedly succeeded would leave the failing path untested.
                QVERIFY2((status == 0) == call.succeeds, (where + ": status " + QByteArray::number(status)).constData());
                QVERIFY2(context.Comms()->GetUseCount() == resting,
                         (where + ": " + QByteArray::number(context.Comms()->GetUseCount()) + " uses").constData());
            }
        }
        // The use that remains has kept the connection up through the failed calls too, so the
        // steady count does not come from a dropped connection.
        QVERIFY(context.Comms()->IsConnected());
    }
};

TMOX_QTEST_CLASS(JavaConnectionUseTest)
#include "JavaConnectionUse_test.moc"

// The viewing operations a host starts through the test adapter, end to end
// on the devserver: each opens its window for the item the host's path
// resolves to, parented on the host's widget; differences pick the
// comparison from the two version names and the quick-comparison bits; the
// silent check reads the metadata line; every exit after a connect gives
// the connection back.
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "integration/options/CZazoActionOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Driver;
using tmoxqtest::On;
using zazotest::Q;
using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

// A context whose difference tools and annotation results window only
// record what they were asked for.
class RecordingContext : public CConnectionContext {
public:
    // The default host name lets most tests build a context with no arguments. Each test makes its
    // own, so recorded launches and connection uses do not carry over from one test to the next.
    explicit RecordingContext(const char* host = "Eclipse") : CConnectionContext(CZQString(host), false) {}
    using CConnectionContext::LaunchDiff;

    // Stands in for the comparison of one server version with the working file. Declaring
    // overloads here would hide the base class's other LaunchDiff forms, which is why the using
    // declaration above brings them back. Returning true tells the caller that the tool started.
    bool LaunchDiff(QWidget* /*parent*/, const CZQString& branch, const CZQString& repoFilePath,
                    const CZQString& version, const CZQString& localPath, int32_t fileType,
                    const CZQString& /*encoding*/) override {
        // Only the file name of the local path is recorded, so the random temporary directory
        // stays out of the expected strings. Version 1 of a.txt on Main gives "local Main
        // Main/src/a.txt v1 a.txt type1"; an empty version leaves a bare "v".
        launches << QString("local %1 %2 v%3 %4 type%5")
                        .arg(Q(branch), Q(repoFilePath), Q(version), QFileInfo(Q(localPath)).fileName())
                        .arg(fileType);
        return true;
    }
    bool LaunchDiff(QWidget* /*parent*/, const CZQString& branch1, const CZQString& branch2, const CZQString& path1,
                    const CZQString& path2, const CZQString& version1, const CZQString& version2, int32_t fileType,
                    const CZQString& /*encoding*/, int32_t toolKind, const CZQString& command) override {
        // The six strings fill %1 to %6 in one call, then each further arg fills the lowest marker
        // left, so the order of the last three calls matters. The brackets make an empty command
        // visible as "[]".
        launches << QString("versions %1 %2 %3 %4 v%5 v%6 type%7 kind%8 [%9]")
                        .arg(Q(branch1), Q(branch2), Q(path1), Q(path2), Q(version1), Q(version2))
                        .arg(fileType)
                        .arg(toolKind)
                        .arg(Q(command));
        return true;
    }
    bool LaunchAnnotateResultsWindow(QWidget* /*parent*/, const CZQString& branch, const CZQString& filePath,
                                     CMOXAnnotationParameters* parameters) override {
        // A null parameters pointer adds " no parameters" to the line. A test that expects the
        // plain "annotate Main Main/src/a.txt" therefore also checks that parameters were handed
        // over.
        launches << QString("annotate %1 %2%3").arg(Q(branch), Q(filePath), parameters ? "" : " no parameters");
        return true;
    }

    // One line for each launch, in call order. Tests compare the whole list, so a second or
    // unexpected launch fails as surely as one that did not happen; a test that runs two
    // operations on one context has to clear it in between.
    QStringList launches;
};

// One file's metadata line as a get leaves it: the file's checksum and
// modification time, and the version.
bool Record(const QString& folder, const QString& name, const char* version) {
    // Checksum and time are taken from the disk at this moment, so the file has to be written
    // before this call and altered only after it. The version is stored as given and is not
    // compared with the server; the caller picks one that suits the bytes.
    const QString path = folder + "/" + name;
    CZQFile file(Z(path));
    if (!file.Open(CZQFile::kOpenReadOnly)) return false;
    const uint32_t crc = file.GetCRC32(false, nullptr, nullptr);
    struct stat st;
    if (::stat(path.toUtf8().constData(), &st) != 0) return false;
    CVRDateTime modified;
    // The time is recorded in whole seconds. Touch and EditKeepingTime also set whole seconds, so
    // a file they leave alone in time compares equal to its metadata line.
    modified.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
    CMOXClientHiddenFile metadata{Z(folder)};
    const CZQString recorded(version);
    return metadata.UpdateServerFileInfo(Z(name), crc, modified, &recorded);
}

bool Write(const QString& path, const QByteArray& bytes) {
    // The QFile is local, so it is flushed and closed on return. Code that opens the path again or
    // calls stat on it right afterwards sees the new bytes and the new modification time. Existing
    // content is dropped, and a short write answers false.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Moves the file's modification time by seconds.
bool Touch(const QString& path, long seconds) {
    struct stat st;
    const QByteArray p = path.toUtf8();
    if (::stat(p.constData(), &st) != 0) return false;
    // The access time is passed back unchanged because utime sets both times at once. A negative
    // number of seconds makes the file older: -30 turns a recorded time T into T - 30.
    struct utimbuf times{st.st_atime, static_cast<time_t>(st.st_mtime + seconds)};
    return ::utime(p.constData(), &times) == 0;
}

// Rewrites the file and puts its modification time back.
bool EditKeepingTime(const QString& path, const QByteArray& bytes) {
    struct stat st;
    const QByteArray p = path.toUtf8();
    // The old time has to be read before Write, which would replace it with the present. Once it
    // is put back, only the contents tell the file from its recorded state, which is how the tests
    // reach the cases where a comparison of times alone sees no change.
    if (::stat(p.constData(), &st) != 0 || !Write(path, bytes)) return false;
    struct utimbuf times{st.st_atime, st.st_mtime};
    return ::utime(p.constData(), &times) == 0;
}

// A context that connected once before: the connection stays open for the
// delayed disconnect, holding one use, which every operation gives back.
void Warm(CConnectionContext& context) {
    // These checks return from this helper only, not from the test that called it. After a failure
    // here the test runs on, although Qt Test already counts it as failed.
    QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
    QCOMPARE(int(context.Disconnect(false)), 0);
    QCOMPARE(context.Comms()->GetUseCount(), 1);
}

// Every use the operation took is given back: the one left is the delayed
// disconnect's.
void Released(CConnectionContext& context) {
    // A count of 2 would mean that an operation kept a use, and 0 that it gave back one too many.
    // The check also holds for a context that was not warmed: the operation connects by itself,
    // and its own disconnect leaves the same delayed use behind.
    QCOMPARE(context.Comms()->GetUseCount(), 1);
    QVERIFY(context.Comms()->HasDisconnectDue());
}

// Rejects the dialog of type T once it shows, after noting what it shows.
template <typename T>
tmoxqtest::Step Close(QStringList& seen, const std::function<QString(T&)>& describe) {
    // The step runs after Close has returned, so describe is copied into it while seen is held by
    // reference and has to outlive the driver. The description is taken before reject, while the
    // dialog is still showing. Callers spell out T, because it cannot be deduced from a lambda.
    return On<T>([&seen, describe](T& dialog) {
        seen << describe(dialog);
        dialog.reject();
    });
}

}  // namespace

// The tests share one server, one temporary directory and the saved login, all set up once in
// initTestCase. a.txt has to stay equal to its recorded version 2 on disk, so tests that alter a
// working file use names of their own, such as edited.txt and quick.txt. Most follow one pattern:
// warm a context, run an operation inside a Driver that answers the windows, then check status,
// outputs, launches and the uses given back.
class CCommandAndControlZazoViewingTest : public QObject {
    Q_OBJECT

private:
    tmoxtest::DevServer m_server;
    // Removed with all its contents when the test object is destroyed, so the tests do not clean
    // up the files they write.
    QTemporaryDir m_dir;
    QString m_work;  // the working directory of Main/src
    zazotest::TestAdapter m_adapter;

private slots:
    void initTestCase() {
        // The server's starting content is what the expected strings below are built from: a.txt
        // has versions 1 and 2, notes.d is a file here although a folder of that name is made on
        // disk, and the pending changelist Tidy-up is the row the changelists window must show.
        // The doubled backslashes pass a backslash and an n as two characters.
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src/sub",
                                 "--line", "repo Main/src/v1.2", "--line", "file Main/src/a.txt text 1 0 one\\n",
                                 "--line", "file Main/src/a.txt text 2 0 two\\n", "--line",
                                 "file Main/src/notes.d text 1 0 notes\\n", "--line",
                                 "file Main/src/sub/b.c text 1 0 int b;\\n", "--line",
                                 "changelist Main - ann pending 0 Tidy-up"}),
                 m_server.error().c_str());
        // Operations connect with this saved login. aFailedConnectHoldsNothing replaces it for a
        // while and has to put it back for the tests that share this server.
        zazotest::SaveLogin(m_server, "ann", "pw");
        m_work = m_dir.path() + "/work";
        // Only the folder is made. sub/b.c is not written to disk, so the history row for it shows
        // that the item is resolved from the path and not from an existing file.
        QVERIFY(QDir().mkpath(m_work + "/sub"));
        QVERIFY(QDir().mkpath(m_work + "/notes.d"));
        QVERIFY(zazotest::MakeWorkingDirectory(m_work, "Main", "Main/src"));
        // A working directory of a repository the server does not have.
        QVERIFY(QDir().mkpath(m_dir.path() + "/other"));
        // The branch exists but the repository does not, so a path in here resolves locally and is
        // refused only once the server is asked. That separates this failure from that of a path
        // with no metadata at all.
        QVERIFY(zazotest::MakeWorkingDirectory(m_dir.path() + "/other", "Main", "Main/missing"));
        // The bytes match version 2 and the line recorded next says 2. The differences tests rely
        // on both: the file counts as unchanged, and an empty first version name is filled in as
        // 2.
        QVERIFY(Write(m_work + "/a.txt", "two\n"));
        QVERIFY(Record(m_work, "a.txt", "2"));
    }

    // Qt Test calls this before every test and every data row. The login settings are global to
    // the process, so without the reset an answer given in one row could change how the next one
    // connects.
    void init() { g_sessionLoginConfig.Reset(); }

    void aNullContextAnswers71() {
        // The outputs start with values that the calls must leave alone. History and Properties
        // clear the flag when they run with a context, so true surviving to the end shows that a
        // null context is turned away before any output is written.
        bool changed = true;
        int code = 5;
        CZazoDifferencesOptions differences{CZQString()};
        CZazoHistoryOptions history{CZQString()};
        CZazoPropertiesOptions properties{CZQString()};
        const CZQString path = Z(m_work + "/a.txt");
        QCOMPARE(int(m_adapter.Annotate(nullptr, nullptr, path)), 71);
        QCOMPARE(int(m_adapter.History(nullptr, nullptr, path, history, &changed, false)), 71);
        QCOMPARE(int(m_adapter.ShowHistory(nullptr, nullptr, &changed, Z("Main"), Z("Main/src"), Z("a.txt"))), 71);
        QCOMPARE(int(m_adapter.Properties(nullptr, nullptr, path, properties, &changed, false)), 71);
        QCOMPARE(int(m_adapter.ShowProperties(nullptr, nullptr, &changed, Z("Main"), Z("Main/src"), Z("a.txt"))), 71);
        QCOMPARE(int(m_adapter.ShowChangelists(nullptr, nullptr, path, &changed, false)), 71);
        QCOMPARE(int(m_adapter.Differences(nullptr, nullptr, path, differences, CZQString(), CZQString(), &code, false)),
                 71);
        QVERIFY(changed);
        QCOMPARE(code, 5);
    }

    // What the history and properties windows show for a host's path, and
    // the connection given back.
    void windowsOpenForTheResolvedItem_data() {
        QTest::addColumn<bool>("history");  // else properties
        QTest::addColumn<QString>("path");  // below the working directory; "." is the directory itself
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("shown");  // the window, branch and item it shows
        QTest::addColumn<QString>("error");  // the start of the host's error line, if any
        QTest::newRow("history, file") << true << "a.txt" << false << "history Main Main/src/a.txt" << "";
        QTest::newRow("history, file in a sub-folder")
            << true << "sub/b.c" << false << "history Main Main/src/sub/b.c" << "";
        QTest::newRow("history, folder") << true << "sub" << true << "history Main Main/src/sub" << "";
        QTest::newRow("history, folder with a dot shows the file")
            << true << "notes.d" << true << "history Main Main/src/notes.d" << "";
        // Its parent is no working directory: the first try fails and says so.
        QTest::newRow("history, the working directory itself")
            << true << "." << true << "history Main Main/src" << "Error on History: ";
        QTest::newRow("properties, file") << false << "a.txt" << false << "file Main Main/src/a.txt" << "";
        QTest::newRow("properties, folder") << false << "sub" << true << "repository Main Main/src/sub" << "";
        QTest::newRow("properties, the working directory itself")
            << false << "." << true << "repository Main Main/src" << "Error on Properties: ";
    }
    void windowsOpenForTheResolvedItem() {
        QFETCH(bool, history);
        QFETCH(QString, path);
        QFETCH(bool, folder);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        RecordingContext context;
        Warm(context);
        TextOutRecorder::Attach(context);
        QWidget host;
        CZazoHistoryOptions historyOptions{CZQString()};
        CZazoPropertiesOptions propertiesOptions{CZQString()};
        // "." stands for the working directory and is replaced by its plain path, so that the
        // host's path has no trailing "/." for the operation to resolve.
        const QString local = path == "." ? m_work : m_work + "/" + path;
        QStringList seen;
        bool changed = true;
        uint8_t status = 255;
        const auto where = [&host](QWidget& dialog) { return dialog.parentWidget() == &host ? "" : " (elsewhere)"; };
        // One step serves all three window types, so a row that opens the wrong one is recorded
        // under the wrong word and fails with a readable difference. An unknown window is answered
        // with false and left alone.
        Driver driver({[&](QWidget* modal) {
            if (auto* h = qobject_cast<CMOXHistoryDlg*>(modal))
                seen << "history " + Q(h->GetCurrentShownBranch()) + " " + Q(h->GetCurrentShownFile()) + where(*h);
            else if (auto* file = qobject_cast<CMOXPropertiesFileDlg*>(modal))
                seen << "file " + file->m_editBranch->text() + " " + file->m_editFile->text() + where(*file);
            else if (auto* repo = qobject_cast<CMOXPropertiesRepoDlg*>(modal))
                seen << "repository " + repo->m_peditBranch->text() + " " + repo->m_peditRepo->text() + where(*repo);
            else
                return false;
            // The texts are read before the reject is handed over. The cast is sound because only
            // the three dialog types matched above reach this line; modal is captured by value
            // since the surrounding step may have returned by the time the call runs.
            tmoxqtest::ActFromTheEventLoop(modal, [modal]() { static_cast<QDialog*>(modal)->reject(); });
            return true;
        }});
        driver.Run([&]() {
            status = history ? m_adapter.History(&context, &host, Z(local), historyOptions, &changed, folder)
                             : m_adapter.Properties(&context, &host, Z(local), propertiesOptions, &changed, folder);
        });
        QCOMPARE(int(status), 0);
        QCOMPARE(seen, QStringList{shown});
        // The flag started as true, so this shows that the operation cleared it and that closing
        // the window with reject did not set it again.
        QVERIFY(!changed);
        Released(context);
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        // The rows for the working directory itself expect exactly one error line and still status
        // 0: the failed first try is reported, yet the window opens. In the other rows a single
        // error line is a failure.
        QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty()) QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
    }

    // A change made in the properties window and sent with OK tells the
    // host that something changed.
    void propertiesAcceptedSetTheChangedFlag() {
        RecordingContext context;
        Warm(context);
        CZazoPropertiesOptions options{CZQString()};
        bool changed = false;
        uint8_t status = 255;
        Driver driver({On<CMOXPropertiesFileDlg>([](CMOXPropertiesFileDlg& dialog) {
            QComboBox* keywords = dialog.m_comboExpandKeywords;
            // Picks the next entry and wraps at the end: with three entries, index 2 becomes (2 +
            // 1) % 3 = 0. The list needs at least two entries, or the choice would stay the same
            // and there would be no change to send.
            const int other = (keywords->currentIndex() + 1) % keywords->count();
            keywords->setCurrentIndex(other);
            // Qt emits activated only when a user makes the choice, not on setCurrentIndex, so it
            // is sent by hand for any handler tied to that signal.
            emit keywords->activated(other);
            dialog.m_buttonOK->click();
        })});
        driver.Run([&]() { status = m_adapter.Properties(&context, nullptr, Z(m_work + "/a.txt"), options, &changed, false); });
        QCOMPARE(int(status), 0);
        // Shows that the window did open and the step ran, so the flag checked next comes from the
        // accepted dialog.
        QVERIFY(driver.Done());
        QVERIFY(changed);
        Released(context);
    }

    void historyOfAMissingFileReportsTheServersAnswer() {
        RecordingContext context;
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoHistoryOptions options{CZQString()};
        bool changed = true;
        // Starts as success, the opposite of what is expected, so a call that never ran cannot
        // pass. Tests that expect success start from 255 for the same reason.
        uint8_t status = 0;
        QStringList seen;
        // No window is expected. The step is there so that a history window opened by mistake is
        // closed and noted in seen, and the test fails instead of waiting on a modal dialog.
        Driver driver({Close<CMOXHistoryDlg>(seen, [](CMOXHistoryDlg&) { return QString("shown"); })});
        driver.Run([&]() {
            status = m_adapter.History(&context, nullptr, Z(m_dir.path() + "/other/a.txt"), options, &changed, false);
        });
        QVERIFY(status != 0);
        QCOMPARE(seen, QStringList());
        QVERIFY(!changed);
        Released(context);
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QVERIFY2(!errors.isEmpty() && errors.first().startsWith("Error on History with file \"a.txt\": "),
                 qPrintable(errors.join('|')));
    }

    void annotateOpensTheDialogThenTheResults() {
        RecordingContext context;
        Warm(context);
        TextOutRecorder::Attach(context);
        QWidget host;
        QStringList seen;
        uint8_t status = 255;
        Driver driver({On<CMOXAnnotateDlg>([&seen, &host](CMOXAnnotateDlg& dialog) {
            seen << dialog.m_editBranch->text() + " " + dialog.m_editFile->text() +
                        (dialog.parentWidget() == &host ? "" : " (elsewhere)");
            // Clicking the button takes the dialog's own way to the results window, which the
            // context only records. The dialog's texts are matched loosely by start and end; the
            // recorded launch pins the full repository path.
            dialog.m_buttonAnnotate->click();
        })});
        driver.Run([&]() { status = m_adapter.Annotate(&context, &host, Z(m_work + "/a.txt")); });
        QCOMPARE(int(status), 0);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().startsWith("Main ") && seen.first().endsWith("a.txt"), qPrintable(seen.first()));
        QCOMPARE(context.launches, QStringList{"annotate Main Main/src/a.txt"});
        Released(context);

        // Cancel opens no results; a path outside any working directory
        // opens nothing and is no failure.
        context.launches.clear();
        Driver cancel({On<CMOXAnnotateDlg>([](CMOXAnnotateDlg& dialog) { dialog.reject(); })});
        cancel.Run([&]() { status = m_adapter.Annotate(&context, &host, Z(m_work + "/a.txt")); });
        QCOMPARE(int(status), 0);
        QVERIFY(cancel.Done());
        QCOMPARE(context.launches, QStringList());
        // Runs without a driver because no window may open. Annotate answers 0 for such a path,
        // whereas Differences answers 80 for a file it cannot resolve.
        QCOMPARE(int(m_adapter.Annotate(&context, &host, Z(m_dir.path() + "/elsewhere/a.txt"))), 0);
        Released(context);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
    }

    // A snapshot's versions are its parent's: the annotation is asked there.
    void annotateOfASnapshotGoesToItsParent() {
        RecordingContext context;
        Warm(context);
        CMOXRequestAddBranch create;
        create.m_newBranch = Z("Snap");
        create.m_parentBranch = Z("Main");
        create.m_repository = Z("Main");
        create.m_branchType = 2;
        // The request goes straight to the comms object with no Connect of its own, so it depends
        // on the connection that Warm left open.
        QCOMPARE(int(context.Comms()->CreateBranch(create, nullptr)), 0);
        const QString snapshot = m_dir.path() + "/snap";
        QVERIFY(QDir().mkpath(snapshot));
        // The working directory names Snap, so "Main" in the dialog and in the launch can only
        // come from looking up the parent. Both are checked, since the dialog could show one
        // branch and ask for another.
        QVERIFY(zazotest::MakeWorkingDirectory(snapshot, "Snap", "Main/src"));
        TextOutRecorder::Attach(context);
        QStringList seen;
        uint8_t status = 255;
        Driver driver({On<CMOXAnnotateDlg>([&seen](CMOXAnnotateDlg& dialog) {
            seen << dialog.m_editBranch->text() + " " + dialog.m_editFile->text();
            dialog.m_buttonAnnotate->click();
        })});
        driver.Run([&]() { status = m_adapter.Annotate(&context, nullptr, Z(snapshot + "/a.txt")); });
        QCOMPARE(int(status), 0);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().startsWith("Main "), qPrintable(seen.first()));
        QCOMPARE(context.launches, QStringList{"annotate Main Main/src/a.txt"});
        Released(context);
    }

    void changelistsOpenForThePathsMainline_data() {
        QTest::addColumn<bool>("warm");
        QTest::newRow("connected before") << true;
        QTest::newRow("a fresh context") << false;
    }
    void changelistsOpenForThePathsMainline() {
        QFETCH(bool, warm);
        RecordingContext context;
        if (warm) Warm(context);
        TextOutRecorder::Attach(context);
        QWidget host;
        QStringList seen;
        // True has to survive here, unlike in the history and properties tests where the same
        // starting value is cleared. changelistsWithoutAMainline checks the other half: false
        // stays false.
        bool changed = true;
        uint8_t status = 255;
        Driver driver({Close<CMOXChangelistsDlg>(seen, [&host](CMOXChangelistsDlg& dialog) {
            QStringList rows;
            if (CMOXChangelistsPane* pane = dialog.GetPane())
                for (QTreeWidgetItemIterator it(pane->GetTreeWidget()); *it; ++it) rows << (*it)->text(0);
            return QString(dialog.parentWidget() == &host ? "on the host: " : "elsewhere: ") + rows.join(",");
        })});
        driver.Run([&]() { status = m_adapter.ShowChangelists(&context, &host, Z(m_work + "/a.txt"), &changed, false); });
        QCOMPARE(int(status), 0);
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().startsWith("on the host: ") && seen.first().contains("Tidy-up"), qPrintable(seen.first()));
        // The flag is the caller's.
        QVERIFY(changed);
        Released(context);
    }

    void changelistsWithoutAMainline() {
        RecordingContext context;
        TextOutRecorder::Attach(context);
        const CZQString outside = Z(m_dir.path() + "/elsewhere/a.txt");
        bool changed = false;
        // Without the project's data (or with none) nothing opens.
        QCOMPARE(int(m_adapter.ShowChangelists(&context, nullptr, outside, &changed, false)), 11);
        // The last argument asks for the project's data, but none has been set yet, so the answer
        // is the same 11. Each of the two calls writes its own error line, hence the pair compared
        // next.
        QCOMPARE(int(m_adapter.ShowChangelists(&context, nullptr, outside, &changed, true)), 11);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 QStringList({"Unable to determine the project's mainline branch association.",
                              "Unable to determine the project's mainline branch association."}));
        // The project's data names the mainline.
        context.SetExtProjectData("Main");
        QStringList seen;
        uint8_t status = 255;
        Driver driver({Close<CMOXChangelistsDlg>(seen, [](CMOXChangelistsDlg&) { return QString("shown"); })});
        // The path still lies outside any working directory, so the mainline can only come from
        // the project data set just before. Nothing but that data differs from the call that
        // answered 11.
        driver.Run([&]() { status = m_adapter.ShowChangelists(&context, nullptr, outside, &changed, true); });
        QCOMPARE(int(status), 0);
        QCOMPARE(seen, QStringList{"shown"});
        QVERIFY(!changed);
    }

    // The comparison differences starts from the two version names: "LOCAL"
    // in the first compares the second with the working file; two versions
    // compare on the server; none compares the working file.
    void differencesPickTheComparison_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("launched");
        QTest::newRow("LOCAL and a version")
            << "LOCAL" << "1" << "local Main Main/src/a.txt v1 a.txt type1";
        // The word is searched for within the name and need not be the whole of it, so a host may
        // decorate its label for the working file.
        QTest::newRow("LOCAL inside the first name") << "(LOCAL copy)" << "1" << "local Main Main/src/a.txt v1 a.txt type1";
        QTest::newRow("two versions")
            << "1" << "2" << "versions Main Main Main/src/a.txt Main/src/a.txt v1 v2 type2 kind1 []";
        QTest::newRow("the first from the metadata line")
            << "" << "1" << "versions Main Main Main/src/a.txt Main/src/a.txt v2 v1 type2 kind1 []";
        // With both names empty no version is passed on, which leaves the bare "v" in the expected
        // line. This row depends on a.txt matching its metadata; an edited file takes the other
        // route, tested below.
        QTest::newRow("an unchanged working file") << "" << "" << "local Main Main/src/a.txt v a.txt type1";
    }
    void differencesPickTheComparison() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, launched);
        RecordingContext context;
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoDifferencesOptions options{CZQString()};
        int code = 99;
        uint8_t status = 255;
        // No steps, because no window is expected: these comparisons end in the context's recorded
        // launch.
        Driver driver({});
        driver.Run([&]() {
            status = m_adapter.Differences(&context, nullptr, Z(m_work + "/a.txt"), options, Z(first), Z(second),
                                           &code, false);
        });
        QCOMPARE(int(status), 0);
        QCOMPARE(code, 0);
        QCOMPARE(context.launches, QStringList{launched});
        Released(context);
    }

    // An edited working file opens the advanced comparison instead, and the
    // edit survives it.
    void differencesOfAnEditedFileOpenTheAdvancedDialog() {
        const QString edited = m_work + "/edited.txt";
        QVERIFY(Write(edited, "two\n"));
        QVERIFY(Record(m_work, "edited.txt", "2"));
        // Write, Record, then the edit: the metadata line describes "two\n" while the disk holds
        // "my edit\n" under the recorded time. The edit therefore has to be noticed by more than
        // the modification time.
        QVERIFY(EditKeepingTime(edited, "my edit\n"));
        RecordingContext context;
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoDifferencesOptions options{CZQString()};
        QStringList seen;
        int code = 99;
        uint8_t status = 255;
        Driver driver({Close<CMOXAdvancedDiffDlg>(seen, [](CMOXAdvancedDiffDlg& dialog) {
            return Q(dialog.BaseVersion()) + " " + QFileInfo(Q(dialog.WorkingFilePath())).fileName();
        })});
        driver.Run([&]() {
            status = m_adapter.Differences(&context, nullptr, Z(edited), options, CZQString(), CZQString(), &code,
                                           false);
        });
        QCOMPARE(int(status), 0);
        QCOMPARE(code, 0);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(context.launches, QStringList());
        Released(context);
        // Read back after the dialog has closed, to make sure that preparing the comparison did
        // not overwrite the user's file with a server version.
        QFile kept(edited);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("my edit\n"));
    }

    // The quick comparisons read the metadata line only: no connection.
    void quickComparisons_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("change");  // none, touched, edited (same time), both
        QTest::addColumn<int>("code");
        // Each row gives the expected code for the four states of the file. 0x10 and 0x20 answer 6
        // only when the contents changed, 0x40 only when the time did. Combined bits answer 6 if
        // either part would: 0x50 on a touched file is 0 from 0x10 and 6 from 0x40, so 6, not a
        // sum.
        const struct {
            int bits;
            int none, touched, edited, both;
        } rows[] = {
            {0x10, 0, 0, 6, 6}, {0x20, 0, 0, 6, 6}, {0x40, 0, 6, 0, 6},
            {0x50, 0, 6, 6, 6}, {0x60, 0, 6, 6, 6}, {0x30, 0, 0, 6, 6},
        };
        for (const auto& row : rows) {
            // Gives each row its own name, such as "0x10 touched", so a failure shows both the
            // bits and the state. Qt Test copies the name, so passing a temporary is fine.
            const QByteArray b = "0x" + QByteArray::number(row.bits, 16);
            QTest::newRow(b + " unchanged") << row.bits << "none" << row.none;
            QTest::newRow(b + " touched") << row.bits << "touched" << row.touched;
            QTest::newRow(b + " edited") << row.bits << "edited" << row.edited;
            QTest::newRow(b + " edited and touched") << row.bits << "both" << row.both;
        }
    }
    void quickComparisons() {
        QFETCH(int, bits);
        QFETCH(QString, change);
        QFETCH(int, code);
        const QString file = m_work + "/quick.txt";
        QVERIFY(Write(file, "two\n"));
        QVERIFY(Record(m_work, "quick.txt", "2"));
        // For "both" the two helpers add up: Touch moves the recorded time T to T + 30, and
        // EditKeepingTime keeps that T + 30 while changing the contents. "six\n" is as long as
        // "two\n", so the size alone does not give the edit away.
        if (change == "touched" || change == "both") QVERIFY(Touch(file, 30));
        if (change == "edited" || change == "both") QVERIFY(EditKeepingTime(file, "six\n"));
        RecordingContext context;
        CZazoDifferencesOptions options{CZQString()};
        options.SetHostOptionBits(bits);
        int got = 99;
        QCOMPARE(int(m_adapter.Differences(&context, nullptr, Z(file), options, CZQString(), CZQString(), &got, false)),
                 0);
        QCOMPARE(got, code);
        // The context was not warmed, so a connection at this point could only have been made by
        // the comparison itself.
        QVERIFY(!context.Comms()->IsConnected());
        QCOMPARE(context.launches, QStringList());
    }

    void silentlyDiffFile_data() {
        QTest::addColumn<QString>("change");  // none, touched, edited, unrecorded
        QTest::addColumn<bool>("time");
        QTest::addColumn<bool>("contents");
        QTest::newRow("unchanged") << "none" << false << false;
        QTest::newRow("touched") << "touched" << true << false;
        QTest::newRow("edited in the same second") << "edited" << false << true;
        // Two ways to have nothing recorded: here the folder has metadata but no line for this
        // file, and in the next row the folder has no metadata at all. Both count as different in
        // time and contents, so an unknown file is not reported as unchanged.
        QTest::newRow("no metadata line") << "unrecorded" << true << true;
        QTest::newRow("no metadata file") << "nofolderfile" << true << true;
    }
    void silentlyDiffFile() {
        QFETCH(QString, change);
        QFETCH(bool, time);
        QFETCH(bool, contents);
        QString folder = m_work;
        if (change == "nofolderfile") {
            folder = m_dir.path() + "/plain";
            QVERIFY(QDir().mkpath(folder));
        }
        // The state is part of the name, so each row works on its own file and finds no metadata
        // line left by another.
        const QString file = folder + "/silent-" + change + ".txt";
        QVERIFY(Write(file, "two\n"));
        if (change != "unrecorded" && change != "nofolderfile") QVERIFY(Record(folder, QFileInfo(file).fileName(), "2"));
        // Moves the time backwards, where quickComparisons moves it forwards: an older file counts
        // as changed too.
        if (change == "touched") QVERIFY(Touch(file, -30));
        if (change == "edited") QVERIFY(EditKeepingTime(file, "tw0\n"));
        // Both outputs start as the opposite of the expected answer, so an output that is not
        // written fails the test.
        bool timeDiffers = !time, contentsDiffer = !contents;
        // A null context is accepted here, unlike in the operations that answer 71, because this
        // check needs only the file and its metadata line.
        QCOMPARE(int(m_adapter.SilentlyDiffFile(nullptr, nullptr, Z(file), &timeDiffers, &contentsDiffer)), 0);
        QCOMPARE(timeDiffers, time);
        QCOMPARE(contentsDiffer, contents);
        // Either output alone.
        bool only = !time;
        QCOMPARE(int(m_adapter.SilentlyDiffFile(nullptr, nullptr, Z(file), &only, nullptr)), 0);
        QCOMPARE(only, time);
        only = !contents;
        QCOMPARE(int(m_adapter.SilentlyDiffFile(nullptr, nullptr, Z(file), nullptr, &only)), 0);
        QCOMPARE(only, contents);
        // With neither output there is nothing to report, and the call still has to answer 0
        // without writing through a null pointer.
        QCOMPARE(int(m_adapter.SilentlyDiffFile(nullptr, nullptr, Z(file), nullptr, nullptr)), 0);
    }

    // A folder compares the working directory and returns -1 (-14 with the
    // ignore bits) whatever the window showed.
    void differencesOfAFolder_data() {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("warm");  // the context connected before
        QTest::addColumn<int>("code");
        QTest::newRow("plain") << 0 << true << -1;
        QTest::newRow("plain, a fresh context") << 0 << false << -1;
        // The status stays 0 in all four rows; only the separate code changes with the bits. The
        // rows also mix warmed and fresh contexts, since the window needs a connection either way.
        QTest::newRow("ignore case") << 0x02 << true << -14;
        QTest::newRow("ignore white space, a fresh context") << 0x04 << false << -14;
    }
    void differencesOfAFolder() {
        QFETCH(int, bits);
        QFETCH(bool, warm);
        QFETCH(int, code);
        RecordingContext context;
        if (warm) Warm(context);
        TextOutRecorder::Attach(context);
        QWidget host;
        CZazoDifferencesOptions options{CZQString()};
        options.SetHostOptionBits(bits);
        QStringList seen;
        int got = 99;
        uint8_t status = 255;
        Driver driver({Close<CMOXWorkingDirDiffDlg>(seen, [&host](CMOXWorkingDirDiffDlg& dialog) {
            return QString(dialog.parentWidget() == &host ? "on the host" : "elsewhere");
        })});
        driver.Run([&]() {
            // The final true marks the path as a folder. That selects the working directory window
            // in place of the comparisons by version name.
            status = m_adapter.Differences(&context, &host, Z(m_work + "/sub"), options, CZQString(), CZQString(),
                                           &got, true);
        });
        QCOMPARE(int(status), 0);
        QCOMPARE(got, code);
        QCOMPARE(seen, QStringList{"on the host"});
        Released(context);
    }

    // A file outside every working directory: 80 and -11, and the line that
    // names it, cut to 1024 bytes.
    void differencesOfAnUnresolvedFile_data() {
        QTest::addColumn<int>("padding");  // bytes of the name beyond the fixed part
        QTest::addColumn<bool>("cut");
        // The two adjacent spaces mark where the path goes, so this is the line's length without
        // it, 69 bytes. If the directory plus "/x/" takes 30 bytes, the limit row pads with 1024 -
        // 69 - 30 = 925 and the line is exactly 1024 bytes long. Lengths are taken in UTF-8 bytes
        // because the limit counts bytes, not characters.
        const int fixed = int(strlen("Unable to determine a repository for  because of missing hidden file."));
        const int base = int(m_dir.path().toUtf8().size() + strlen("/x/"));
        QTest::newRow("short") << 10 << false;
        QTest::newRow("at the limit") << 1024 - fixed - base << false;
        QTest::newRow("one past") << 1025 - fixed - base << true;
    }
    void differencesOfAnUnresolvedFile() {
        QFETCH(int, padding);
        QFETCH(bool, cut);
        RecordingContext context;
        TextOutRecorder::Attach(context);
        CZazoDifferencesOptions options{CZQString()};
        // The path is only a string and nothing is created for it. Each 'n' is one byte in UTF-8,
        // so the padding computed in bytes holds.
        const QString path = m_dir.path() + "/x/" + QString(padding, 'n');
        int code = 99;
        QCOMPARE(int(m_adapter.Differences(&context, nullptr, Z(path), options, CZQString("LOCAL"), CZQString("1"),
                                           &code, false)),
                 80);
        QCOMPARE(code, -11);
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(errors.size(), 2);
        const QByteArray full =
            "Unable to determine a repository for " + path.toUtf8() + " because of missing hidden file.";
        // One byte past the limit loses just the final full stop; at the limit the line is whole.
        QCOMPARE(errors.at(0).toUtf8(), cut ? full.left(1024) : full);
        QVERIFY(errors.at(0).toUtf8().size() <= 1024);
        QCOMPARE(errors.at(1), "Error on Differences with file \"" + path + "\": Hidden file not found");
        QVERIFY(!context.Comms()->IsConnected());
        // A null code pointer is allowed.
        QCOMPARE(int(m_adapter.Differences(&context, nullptr, Z(path), options, CZQString(), CZQString(), nullptr,
                                           false)),
                 80);
    }

    // A connect that fails: differences gives -29; nothing is held after.
    void aFailedConnectHoldsNothing() {
        // Started and then stopped, so that the saved login names an address where a server did
        // exist but no longer answers. The connect then fails by itself, without a wrong password
        // or an unknown user.
        tmoxtest::DevServer gone;
        QVERIFY2(gone.Start({"--user", "ann:pw"}), gone.error().c_str());
        zazotest::SaveLogin(gone, "ann", "pw");
        gone.Stop();
        RecordingContext context;
        TextOutRecorder::Attach(context);
        CZazoDifferencesOptions differences{CZQString()};
        CZazoHistoryOptions history{CZQString()};
        int code = 99;
        bool changed = true;
        uint8_t diffStatus = 0, historyStatus = 0, annotateStatus = 0;
        auto cancelLogin = [] { return On<CZazoLoginDlg>([](CZazoLoginDlg& dialog) { dialog.reject(); }); };
        // Each of the three operations brings up the login window once its connect fails, so three
        // steps are needed, one for each. The context is not warmed, since an open connection
        // would let them skip the connect.
        Driver driver({cancelLogin(), cancelLogin(), cancelLogin()});
        driver.Run([&]() {
            diffStatus = m_adapter.Differences(&context, nullptr, Z(m_work + "/a.txt"), differences, CZQString(),
                                               CZQString(), &code, false);
            historyStatus = m_adapter.History(&context, nullptr, Z(m_work + "/a.txt"), history, &changed, false);
            annotateStatus = m_adapter.Annotate(&context, nullptr, Z(m_work + "/a.txt"));
        });
        // Put back before the first check, because a failing check returns from the test at once
        // and would leave the later tests with the login of the stopped server.
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(diffStatus != 0);
        QCOMPARE(code, -29);
        QVERIFY(historyStatus != 0);
        QVERIFY(annotateStatus != 0);
        QVERIFY(!changed);
        // Zero and not the usual one: no connect succeeded, so there is no delayed disconnect
        // holding a use, and Released would not fit here.
        QCOMPARE(context.Comms()->GetUseCount(), 0);
        QVERIFY(!context.Comms()->IsConnected());
        QCOMPARE(context.launches, QStringList());
    }
};

// The class uses Q_OBJECT inside a source file, so its generated moc code has to be included
// below, after the class is fully defined.
TMOX_QTEST_CLASS(CCommandAndControlZazoViewingTest)
#include "CCommandAndControl_zazoViewing_test.moc"

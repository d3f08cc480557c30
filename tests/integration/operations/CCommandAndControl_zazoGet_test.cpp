// The get operations a host starts through the test adapter, end to end on
// the devserver: files at the tip, one version of one file, a target
// directory, whole repositories, a label get of a file the label lacks, a
// folder the server has no working directory for, a path without a folder
// refused before anything reaches the server, and files whose bundle's
// reply leaves the last one unanswered; every exit after a connect gives
// the connection back.
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEventOptions.h"
#include "support/TestSupport.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A context that connected once before: the connection stays open for the
// delayed disconnect, holding one use, which every operation gives back.
void Warm(CConnectionContext& context) {
    QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
    QCOMPARE(int(context.Disconnect(false)), 0);
    QCOMPARE(context.Comms()->GetUseCount(), 1);
}

void Released(CConnectionContext& context) { QCOMPARE(context.Comms()->GetUseCount(), 1); }

// Writable local files are replaced without a question.
void Replacing(CZazoGetOptions& options) {
    options.GetGetOptions()->m_writableFileOperation = kWritableFileReplace;
    options.ResetInActionOptions();
}

}  // namespace

class CCommandAndControlZazoGetTest : public QObject {
    Q_OBJECT

private:
    tmoxtest::DevServer m_server;
    QTemporaryDir m_dir;
    QString m_work;      // the working directory of Main/src, known to the server
    QString m_unmapped;  // a folder with metadata for Main/src the server does not know
    zazotest::TestAdapter m_adapter;

    void Clean() {
        for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) QFile::remove(m_work + "/" + name);
    }

private slots:
    void initTestCase() {
        m_work = m_dir.path() + "/work";
        m_unmapped = m_dir.path() + "/unmapped";
        const std::string work = m_work.toStdString();
        // The server's mappings are this computer's: only those count.
        const std::string host = QSysInfo::machineHostName().toStdString();
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src/sub",
                                 "--line", "file Main/src/a.txt text 1 0 one\\n", "--line",
                                 "file Main/src/a.txt text 2 0 two\\n", "--line", "file Main/src/b.txt text 1 0 bee\\n",
                                 "--line", "file Main/src/sub/c.txt text 1 0 sea\\n", "--line",
                                 "label L1 Main/src/a.txt 1", "--line", "workdiron " + host + " ann Main Main/src " + work, "--line",
                                 "workdiron " + host + " ann Main Main/src/sub " + work + "/sub"}),
                 m_server.error().c_str());
        zazotest::SaveLogin(m_server, "ann", "pw");
        QVERIFY(QDir().mkpath(m_work + "/sub"));
        QVERIFY(QDir().mkpath(m_unmapped));
        QVERIFY(zazotest::MakeWorkingDirectory(m_work, "Main", "Main/src"));
        QVERIFY(zazotest::MakeWorkingDirectory(m_unmapped, "Main", "Main/src"));
    }

    void init() {
        g_sessionLoginConfig.Reset();
        Clean();
    }

    void aNullContextAnswers71() {
        CZazoGetOptions options{CZQString()};
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt"});
        QCOMPARE(int(m_adapter.GetFiles(nullptr, nullptr, options, paths, CZQString())), 71);
        QCOMPARE(int(m_adapter.GetRepository(nullptr, nullptr, options, paths)), 71);
        QCOMPARE(int(m_adapter.GetHistoricalFile(nullptr, nullptr, Z(m_work + "/a.txt"), CZQString(), options,
                                                 CZQString())),
                 71);
        paths.EmptyListAndDeleteContents();
    }

    // One file: the tip, or the version asked for, through GetFiles's
    // single-path form and the historical get itself.
    void oneFileAtAVersion_data() {
        QTest::addColumn<bool>("throughGetFiles");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("get files, one path") << true << "" << QByteArray("two\n");
        QTest::newRow("historical, the tip") << false << "" << QByteArray("two\n");
        QTest::newRow("historical, version 1") << false << "1" << QByteArray("one\n");
    }
    void oneFileAtAVersion() {
        QFETCH(bool, throughGetFiles);
        QFETCH(QString, version);
        QFETCH(QByteArray, contents);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        tmoxqtest::PromptScript prompts;
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt"});
        const uint8_t status =
            throughGetFiles ? m_adapter.GetFiles(&context, nullptr, options, paths, CZQString())
                            : m_adapter.GetHistoricalFile(&context, nullptr, Z(m_work + "/a.txt"), Z(version), options,
                                                          CZQString());
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 0);
        QCOMPARE(int(prompts.asked.size()), 0);
        QCOMPARE(Read(m_work + "/a.txt"), contents);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);
    }

    // One file with make-writable set and force not: placed writable, and a
    // read-only copy already current is made writable; without it the file
    // ends read-only. Its bytes are the tip's either way.
    void oneFileMadeWritable_data() {
        QTest::addColumn<bool>("makeWritable");
        QTest::addColumn<bool>("currentCopy");
        QTest::newRow("make writable, no local copy") << true << false;
        QTest::newRow("make writable, a current read-only copy") << true << true;
        QTest::newRow("not, no local copy") << false << false;
        QTest::newRow("not, a current read-only copy") << false << true;
    }
    void oneFileMadeWritable() {
        QFETCH(bool, makeWritable);
        QFETCH(bool, currentCopy);
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts;
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt"});
        if (currentCopy) {
            CZazoGetOptions plain{CZQString()};
            Replacing(plain);
            QCOMPARE(int(m_adapter.GetFiles(&context, nullptr, plain, paths, CZQString())), 0);
            QVERIFY(tmoxtest::IsReadOnly((m_work + "/a.txt").toStdString()));
        }
        CZazoGetOptions options{CZQString()};
        options.GetGetOptions()->m_makeWritable = makeWritable;
        options.GetGetOptions()->m_forceFetch = false;
        options.ResetInActionOptions();
        const uint8_t status = m_adapter.GetFiles(&context, nullptr, options, paths, CZQString());
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(status), 0);
        QCOMPARE(int(prompts.asked.size()), 0);
        QCOMPARE(Read(m_work + "/a.txt"), QByteArray("two\n"));
        QCOMPARE(!tmoxtest::IsReadOnly((m_work + "/a.txt").toStdString()), makeWritable);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);
        QFile(m_work + "/a.txt").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A path without a folder would land in the host's current folder: it
    // is refused before the context even connects.
    void aPathWithoutAFolderIsRefusedFirst() {
        CConnectionContext context(CZQString("Eclipse"), false);
        TextOutRecorder::Attach(context);
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        CZQStringList paths;
        zazotest::FillList(paths, {"a.txt"});
        const QString here = QDir::currentPath() + "/a.txt";
        QVERIFY(!QFile::exists(here));
        QCOMPARE(int(m_adapter.GetFiles(&context, nullptr, options, paths, CZQString())), 46);
        paths.EmptyListAndDeleteContents();
        QVERIFY(!context.Comms()->IsConnected());
        QCOMPARE(context.Comms()->GetUseCount(), 0);
        QVERIFY(!QFile::exists(here));
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith("Error on Get with file \"a.txt\": "), qPrintable(errors.first()));
    }

    // A label lacking the file and no version: 6, reported, nothing written.
    void aLabelWithoutTheFileGives6() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        options.GetGetOptions()->m_getBy = CMOXGetEventOptions::kGetByLabel;
        options.GetGetOptions()->m_label = CZQString("L1");
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(m_work + "/b.txt"), CZQString(), options,
                                                 CZQString())),
                 6);
        QVERIFY(!QFile::exists(m_work + "/b.txt"));
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.first().startsWith("Error on Get with file \""), qPrintable(errors.first()));
        Released(context);
        // The labelled file comes at its labelled version.
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(m_work + "/a.txt"), CZQString(), options,
                                                 CZQString())),
                 0);
        QCOMPARE(Read(m_work + "/a.txt"), QByteArray("one\n"));
        Released(context);
    }

    // A folder the server knows no working directory for: No gives 46 and
    // nothing; a path outside every metadata file gives 80.
    void workingDirectoryAnswers_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        QTest::newRow("unmapped, No") << "unmapped" << int(CVRMessageBox::MBNo) << 46 << 1;
        QTest::newRow("no metadata file") << "nowhere" << int(CVRMessageBox::MBNo) << 80 << 0;
    }
    void workingDirectoryAnswers() {
        QFETCH(QString, folder);
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, questions);
        QVERIFY(QDir().mkpath(m_dir.path() + "/nowhere"));
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts({answer});
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        const QString path = m_dir.path() + "/" + folder + "/a.txt";
        // An earlier call's result is not this one's.
        context.SetLastReported(CMOXResult::Of(5, CZQString("an earlier refusal")));
        QCOMPARE(int(m_adapter.GetHistoricalFile(&context, nullptr, Z(path), CZQString(), options, CZQString())),
                 status);
        QCOMPARE(int(prompts.asked.size()), questions);
        if (questions)
            QVERIFY(QString::fromStdString(prompts.asked.front())
                        .startsWith("The selected branch/repository does not have a working directory."));
        QVERIFY(!QFile::exists(path));
        if (status == 80) {
            const QString line =
                "Unable to determine a repository for " + path + " because of missing hidden file.";
            QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList{line});
            QCOMPARE(int(context.GetLastReported().status), 80);
            QCOMPARE(zazotest::Q(context.GetLastReported().text), line);
        }
        Released(context);
    }

    // Several files: each into its working directory, or all into the
    // target directory the host names.
    void severalFiles_data() {
        QTest::addColumn<bool>("toTarget");
        QTest::newRow("working directory") << false;
        QTest::newRow("target directory") << true;
    }
    void severalFiles() {
        QFETCH(bool, toTarget);
        const QString target = m_dir.path() + "/target";
        QDir(target).removeRecursively();
        QVERIFY(QDir().mkpath(target));
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        CZQStringList paths;
        zazotest::FillList(paths, {m_work + "/a.txt", m_work + "/b.txt"});
        QCOMPARE(int(m_adapter.GetFiles(&context, nullptr, options, paths, toTarget ? Z(target) : CZQString())), 0);
        paths.EmptyListAndDeleteContents();
        const QString folder = toTarget ? target : m_work;
        QCOMPARE(Read(folder + "/a.txt"), QByteArray("two\n"));
        QCOMPARE(Read(folder + "/b.txt"), QByteArray("bee\n"));
        if (toTarget) QVERIFY(!QFile::exists(m_work + "/a.txt"));
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);
    }

    // A whole repository, sub-repositories included; none given: 255.
    void wholeRepositories() {
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        tmoxqtest::PromptScript prompts;
        CZazoGetOptions options{CZQString()};
        CZQStringList paths;
        QCOMPARE(int(m_adapter.GetRepository(&context, nullptr, options, paths)), 255);
        zazotest::FillList(paths, {m_work});
        const int status = m_adapter.GetRepository(&context, nullptr, options, paths);
        QCOMPARE(status, 0);
        QCOMPARE(int(prompts.asked.size()), 0);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(Read(m_work + "/a.txt"), QByteArray("two\n"));
        QCOMPARE(Read(m_work + "/b.txt"), QByteArray("bee\n"));
        QCOMPARE(Read(m_work + "/sub/c.txt"), QByteArray("sea\n"));
        Released(context);
    }

    // A whole repository's local copies: an edited one stays as the user
    // left it, writable or not, without a question; a missing one comes; a
    // missing sub-repository folder is asked about and made, its metadata
    // file with it.
    void wholeRepositoryLocalCopies_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("subMissing");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("edited, writable, kept") << true << true << false << QByteArray("mine\n");
        QTest::newRow("edited, read-only, kept") << true << false << false << QByteArray("mine\n");
        QTest::newRow("no copy, sub folder missing") << false << false << true << QByteArray("two\n");
    }
    void wholeRepositoryLocalCopies() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, subMissing);
        QFETCH(QByteArray, after);
        const QString local = m_work + "/a.txt";
        if (edited) {
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine\n");
            file.close();
            QVERIFY(QFile::setPermissions(local, writable ? (QFile::ReadOwner | QFile::WriteOwner) : QFile::ReadOwner));
        }
        if (subMissing) QVERIFY(QDir(m_work + "/sub").removeRecursively());
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts;
        QStringList folders;  // the create-folder questions
        CMOXDesktopTransfer::SetCreateDirHook([&folders](const CZQString& folder) {
            folders << zazotest::Q(folder);
            return CMOXCreateDirAnswer::kCreate;
        });
        CZazoGetOptions options{CZQString()};
        CZQStringList paths;
        zazotest::FillList(paths, {m_work});
        const int status = m_adapter.GetRepository(&context, nullptr, options, paths);
        CMOXDesktopTransfer::SetCreateDirHook({});
        paths.EmptyListAndDeleteContents();
        QFile::setPermissions(local, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(status, 0);
        QCOMPARE(int(prompts.asked.size()), 0);
        QCOMPARE(folders, subMissing ? QStringList{m_work + "/sub"} : QStringList());
        QCOMPARE(Read(local), after);
        QCOMPARE(Read(m_work + "/b.txt"), QByteArray("bee\n"));
        QCOMPARE(Read(m_work + "/sub/c.txt"), QByteArray("sea\n"));
        QVERIFY(CMOXClientHiddenFile(Z(m_work + "/sub")).DoesHiddenFileExist());
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        Released(context);
    }
};

// A get of several files whose reply leaves its bundle's last file
// unanswered, the run neither cancelled nor failed: that file is no file
// got. Its own failure is told to the host and fails the call; a file
// refused before it does not hide it (the first failure is the call's,
// its text told last). The files answered are placed; a refused file ends
// its bundle, so those after it are not got either, each told.
class CCommandAndControlZazoGetUnansweredTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    zazotest::TestAdapter m_adapter;

private slots:
    void init() { g_sessionLoginConfig.Reset(); }

    void theLastFileOfTheBundle_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("left unanswered") << QStringList{"short-bundle"} << 29
                                         << QStringList{"Error on Get: Error copying files"}
                                         << QStringList{"c.txt"};
        QTest::newRow("left unanswered after a refused one")
            << QStringList{"short-bundle", "member-error-at=1558:1"} << 16
            << QStringList{"Error on Get: General error", "Error on Get: Error copying files",
                           "Error on Get: Error copying files", "Fault switch: error reply for member type 1558."}
            << QStringList{"a.txt", "b.txt", "c.txt"};
    }
    void theLastFileOfTheBundle() {
        QFETCH(QStringList, faults);
        QFETCH(int, status);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, missing);
        const QString work = m_dir.path() + "/" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(work));
        const std::string host = QSysInfo::machineHostName().toStdString();
        std::vector<std::string> args{"--user", "ann:pw", "--line", "mainline Main", "--line",
                                      "file Main/src/a.txt text 1 0 ay\\n", "--line",
                                      "file Main/src/b.txt text 1 0 bee\\n", "--line",
                                      "file Main/src/c.txt text 1 0 sea\\n", "--line",
                                      "workdiron " + host + " ann Main Main/src " + work.toStdString()};
        for (const QString& fault : faults) args.insert(args.end(), {"--fault", fault.toStdString()});
        tmoxtest::DevServer server;
        QVERIFY2(server.Start(args), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(work, "Main", "Main/src"));
        CConnectionContext context(CZQString("Eclipse"), false);
        Warm(context);
        TextOutRecorder::Attach(context);
        tmoxqtest::PromptScript prompts;
        CZazoGetOptions options{CZQString()};
        Replacing(options);
        CZQStringList paths;
        zazotest::FillList(paths, {work + "/a.txt", work + "/b.txt", work + "/c.txt"});
        const uint8_t got = m_adapter.GetFiles(&context, nullptr, options, paths, CZQString());
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(got), status);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), errors);
        QCOMPARE(int(prompts.asked.size()), 0);
        const struct {
            const char* name;
            QByteArray bytes;
        } files[] = {{"a.txt", "ay\n"}, {"b.txt", "bee\n"}, {"c.txt", "sea\n"}};
        for (const auto& file : files)
            QCOMPARE(Read(work + "/" + file.name), missing.contains(file.name) ? QByteArray("<missing>") : file.bytes);
        Released(context);
    }
};

TMOX_QTEST_CLASS(CCommandAndControlZazoGetTest)
TMOX_QTEST_CLASS(CCommandAndControlZazoGetUnansweredTest)
#include "CCommandAndControl_zazoGet_test.moc"

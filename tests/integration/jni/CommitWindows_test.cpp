// The windows of a Java host's commit of changes, against tmox-devserver:
// the dialogs are parented to a window titled after the host, except that
// the IntelliJ IDEA 6 and 7 hosts name it after their commit window; the
// add shows its progress only for more than one file. The caller's status
// array holds one entry per file checked in, in file order, and each
// failed file is one output line.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "comms/CMOXFileListQuery.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "integration/core/CConnectionContext.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using tmoxqtest::Driver;
using tmoxqtest::On;

namespace {

// Notes whether the add's progress dialog was ever shown.
struct ProgressWatch : QObject {
    // Set once and never cleared, so a dialog that came and went before the commit returned still
    // counts as shown.
    bool shown = false;
    // Installed on the application object, the filter sees the events of dialogs the test holds no
    // pointer to. The title is read at the moment of the Show event, so a progress dialog with
    // another title is passed over.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* progress = dynamic_cast<CMOXProgressDlg*>(object))
                if (progress->windowTitle() == QLatin1String("Adding files")) shown = true;
        // False lets the event go on to its receiver. Returning true would swallow it and change
        // the dialogs under test.
        return false;
    }
};

}  // namespace

// The tests share one order of steps. The fake server is started first, because the saved login is
// made from it; then the local folder is tied to its repository, and only then is the adapter
// initialised and called. Calls that open dialogs block until those are answered, so the answers
// are set up beforehand in a Driver or a PromptScript. QtTest pairs a slot with its rows by the
// "_data" suffix: renaming one of the two alone leaves QFETCH without data.
class CommitWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The parent title and the progress vary independently. The title follows the host name, where
    // "IntelliJ IDEA 7.0" shows that a minor version still matches; the progress follows the file
    // count, so one file gives false and two give true whatever the host.
    void parentAndProgress_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("parentTitle");
        QTest::addColumn<bool>("progressShown");
        QTest::newRow("IntelliJ IDEA 7, one file") << "IntelliJ IDEA 7.0" << 1 << "Commit Changes" << false;
        QTest::newRow("IntelliJ IDEA 6, two files") << "IntelliJ IDEA 6" << 2 << "Commit Changes" << true;
        QTest::newRow("IntelliJ IDEA 8") << "IntelliJ IDEA 8" << 2 << "IntelliJ IDEA 8" << true;
        // The match is case-sensitive.
        QTest::newRow("intellij idea 7") << "intellij idea 7" << 1 << "intellij idea 7" << false;
    }
    // The parent window exists only while a dialog is open, so the test has the commit end with
    // the changelists dialog and reads the parent's title from inside it. Whether the files were
    // added is asked of the server afterwards, over a connection apart from the adapter's.
    void parentAndProgress() {
        QFETCH(QString, host);
        QFETCH(int, files);
        QFETCH(QString, parentTitle);
        QFETCH(bool, progressShown);
        // Declared first, so it is destroyed last: the adapter and the server objects are gone
        // before the folder is removed.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString folder = work.path() + "/demo";
        QVERIFY(QDir().mkpath(folder));
        tmoxtest::DevServer server;
        // The "workdiron" line tells the server of the working directory: this computer's name,
        // the user, the mainline, the repository and the local folder. MakeWorkingDirectory below
        // sets up the same tie on the local side, so the two must name the same folder and
        // repository.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   folder.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(folder, "Demo", "Demo/src"));
        CZQStringList adds;
        // The names hold a space ("new 1.txt"), so paths with spaces are covered as well. Each
        // QFile is closed at the end of its round, which puts the four bytes on disk before the
        // commit reads them.
        for (int i = 1; i <= files; ++i) {
            const QString path = folder + QStringLiteral("/new %1.txt").arg(i);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("new\n") == 4);
            adds.AddStringToList(zazotest::Z(path));
        }

        CCommandAndControl_jni adapter;
        // The host name given here is what the title of the parent window depends on, so it comes
        // from the row and is not the fixed name used in the other tests.
        QVERIFY(adapter.jniZazoInitialize(host.toUtf8().constData(), 0, 0));
        // The pending changelists are asked for after the commit.
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;1;1;;"), true);
        // Two markers keep two failures apart: this one stays when no changelists dialog came up,
        // while "<no parent>" is set when it came up without a parent. Neither equals a title from
        // the rows, so the comparison fails and prints which it was.
        QString seenParent = QStringLiteral("<none shown>");
        ProgressWatch watch;
        // Installed just before the commit and removed right after it, so that windows shown at
        // other times are not counted.
        qApp->installEventFilter(&watch);
        // The title is copied while the dialog is open, since the parent may be gone once the
        // commit returns. The reject ends the dialog, which the commit is waiting on.
        Driver driver({On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& shown) {
            seenParent = shown.parentWidget() ? shown.parentWidget()->windowTitle() : QStringLiteral("<no parent>");
            shown.reject();
        })});
        const CZQStringList none;
        // Starts at a value that the check for 0 refuses, so a commit that never ran cannot pass
        // as a good one.
        uint8_t status = 255;
        driver.Run([&] {
            status = adapter.jniZazoCommitChanges(nullptr, options, adds, none, "new files", nullptr, nullptr);
        });
        qApp->removeEventFilter(&watch);
        QCOMPARE(int(status), 0);
        QVERIFY(driver.Done());
        QCOMPARE(seenParent, parentTitle);
        QCOMPARE(watch.shown, progressShown);
        // The files are on the server.
        CConnectionContext asker(CZQString("Dreamweaver"), false);
        // A separate context asks the server itself, so the count below rests on what the server
        // stores and not on anything the adapter remembers.
        QCOMPARE(int(asker.Connect(nullptr, false, false)), 0);
        CMOXFileList* raw = nullptr;
        QCOMPARE(int(asker.Comms()->GetFileList(CMOXFileListQuery(CZQString("Demo/src"), CZQString("Demo")), raw)), 0);
        // The listing comes back as a raw pointer that the caller must delete. It is a list of its
        // own and is still read after the disconnect.
        std::unique_ptr<CMOXFileList> listed(raw);
        asker.Disconnect(true);
        QVERIFY(listed);
        int listedFiles = 0;
        // Entries are numbered from 1 to the count inclusive. Only those that are files are
        // counted, so an entry of another kind does not upset the comparison with the number
        // added.
        for (uint32_t i = 1; i <= listed->GetCount(); ++i)
            if (listed->FetchMOXFileListObjAt(i)->IsFile()) ++listedFiles;
        QCOMPARE(listedFiles, files);
    }

    // b.txt is not checked out: skipped (231), a.txt checked in; the host
    // has opened no connection of its own. A file the server does not hold
    // is named and left out, and the commit fails (6) although the other
    // files are checked in.
    void statusPerCheckedInFile_data() {
        // The statuses and the lines need not be equally long. A file the server does not hold has
        // a line and decides the commit's status, but takes no entry in the array. For a.txt with
        // gone/x.txt the commit gives 6, the array is {0}, and the line for the missing file comes
        // first although it was named second: it is reported before the check-in starts.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("commit");
        QTest::addColumn<QList<uint>>("statuses");
        QTest::addColumn<QStringList>("lines");
        const QString gone = "File \"Demo/gone/x.txt\" could not be found in Tavrin: (CmdStatus=6), Record not found; "
                             "the selected item may not exist.";
        // A skipped file does not fail the commit: its 231 stands in the array while the commit
        // still returns 0. The new version is 2 because the server's a.txt starts at version 1.
        QTest::newRow("checked in and skipped")
            << QStringList{"a.txt", "b.txt"} << 0 << QList<uint>{0, 231}
            << QStringList{"New Version=2", "Error on Check In with file \"Demo/src/b.txt\": File skipped."};
        // The array stays empty here, since not one of the named files reached the check-in.
        QTest::newRow("not on the server") << QStringList{"gone/x.txt"} << 6 << QList<uint>() << QStringList{gone};
        QTest::newRow("one checked in, one not on the server")
            << QStringList{"a.txt", "gone/x.txt"} << 6 << QList<uint>{0} << QStringList{gone, "New Version=2"};
        // A file named twice is checked in once; a file not on the server
        // beside it still fails the commit.
        QTest::newRow("the same file twice")
            << QStringList{"a.txt", "a.txt"} << 0 << QList<uint>{0} << QStringList{"New Version=2"};
        QTest::newRow("the same file twice, one not on the server")
            << QStringList{"a.txt", "gone/x.txt", "a.txt"} << 6 << QList<uint>{0}
            << QStringList{gone, "New Version=2"};
    }
    void statusPerCheckedInFile() {
        QFETCH(QStringList, names);
        QFETCH(int, commit);
        QFETCH(QList<uint>, statuses);
        QFETCH(QStringList, lines);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        // Making the subfolder makes the root as well. "gone" is tied to Demo/gone below, a
        // repository the server's lines do not create, so x.txt has a valid local place but no
        // entry on the server.
        QVERIFY(QDir().mkpath(root + "/gone"));
        tmoxtest::DevServer server;
        // Only a.txt has a checkout line. That difference alone makes b.txt the skipped file in
        // the first row.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n", "--line", "file Demo/src/b.txt text 1 0 two\\n",
                               "--line", "checkout ann Demo Demo/src/a.txt exclusive " + root.toStdString(),
                               "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   root.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        QVERIFY(zazotest::MakeWorkingDirectory(root + "/gone", "Demo", "Demo/gone"));
        CZQStringList checkins;
        // A name given twice is written twice with the same content, but it also goes into the
        // list twice. Dropping the second one is left to the commit, which is what those rows
        // test.
        for (const QString& name : names) {
            QFile file(root + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("edited\n") == 7);
            checkins.AddStringToList(zazotest::Z(file.fileName()));
        }
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        // The ninth field is 0 here and 1 in parentAndProgress, where the changelists dialog is
        // expected. No driver runs in this test, so a dialog would find nobody to answer it.
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        CAdvDynamicArray array(4);
        const CZQStringList none;
        const uint8_t status = adapter.jniZazoCommitChanges(nullptr, options, none, checkins, "edits", nullptr, &array);
        QCOMPARE(int(status), commit);
        QList<uint> got;
        // The array counts from 1, so the entry at 1 belongs to the first file that was checked in
        // or skipped.
        for (uint32_t i = 1; i <= array.GetCount(); ++i) got << array.GetUInt32At(i);
        QCOMPARE(got, statuses);
        QStringList said;
        // The lines belong to the adapter and are copied out while it is alive. They too count
        // from 1.
        for (uint32_t i = 1; i <= adapter.GetOutputLines().GetCount(); ++i)
            said << zazotest::Q(*adapter.GetOutputLines().GetStringAt(i));
        // Compares the order along with the texts, so a line written too early or too late fails
        // as a wrong one does.
        QCOMPARE(said, lines);
        // The local edits stay.
        for (const QString& name : names) {
            // Read back from disk, because a check-in could also have replaced or removed the
            // local file.
            QFile file(root + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("edited\n"));
        }
    }

    // The host's answers travel with the commit's check-in. A host that
    // allows no Cancel: the question about a checked-out file missing here
    // offers Skip and Skip All only; Skip All switches the question off, the
    // option set keeps that (its first answer), and the next commit with it
    // asks nothing.
    void commitTakesTheHostsAnswers() {
        // Two commits share one option set. The first names both files and has its one question
        // answered with Skip All; the second names only the missing file and must pass without a
        // question. The answer can travel between them only through the option set, which is
        // therefore not made anew.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        // Both checkouts name this computer and this very folder, so neither file raises the
        // question about the checkout's place. What is left to ask about is b.txt, which is never
        // written to disk.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n", "--line", "file Demo/src/b.txt text 1 0 two\\n",
                               "--line",
                               "checkout ann Demo Demo/src/a.txt exclusive computer=" +
                                   QSysInfo::machineHostName().toStdString() + " " + root.toStdString(),
                               "--line",
                               "checkout ann Demo Demo/src/b.txt exclusive computer=" +
                                   QSysInfo::machineHostName().toStdString() + " " + root.toStdString(),
                               "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   root.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        // Has to be set before the commit, whose question takes its buttons from it.
        options.SetCancelAllowed(false);
        // Checks the starting value, so that the false found after the first commit is known to be
        // that commit's doing.
        QVERIFY(options.GetInActionAnswer(0));
        QFile edited(root + "/a.txt");
        QVERIFY(edited.open(QIODevice::WriteOnly) && edited.write("edited\n") == 7);
        // Closing writes the content out before the commit reads the file, and lets the same QFile
        // be opened again for reading at the end.
        edited.close();
        CZQStringList checkins;
        checkins.AddStringToList(zazotest::Z(root + "/a.txt"));
        checkins.AddStringToList(zazotest::Z(root + "/b.txt"));
        const CZQStringList none;
        {
            // Each script has a block of its own, so it ends before the next begins and its count
            // of questions covers one commit.
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBSkipAll});
            adapter.jniZazoCommitChanges(nullptr, options, none, checkins, "edits", nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 1);
            // Vectors compare by position: Skip has to come before Skip All, and a Cancel at the
            // end would make them unequal.
            QVERIFY(prompts.buttons[0] ==
                    (std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll}));
        }
        QVERIFY(!options.GetInActionAnswer(0));
        CZQStringList missing;
        // Naming b.txt alone leaves just the file that brought up the question before. The script
        // below has no answers because no question may come.
        missing.AddStringToList(zazotest::Z(root + "/b.txt"));
        {
            tmoxqtest::PromptScript prompts;
            adapter.jniZazoCommitChanges(nullptr, options, none, missing, "edits", nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 0);
        }
        // The local edit stays; nothing was made where b.txt was.
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("edited\n"));
        // The skipped file must not be fetched from the server to fill the gap either.
        QVERIFY(!QFile::exists(root + "/b.txt"));
    }

    // The question about a file checked out to another folder or on another
    // computer offers Cancel only when the host allows it; answered No, the
    // file is not checked in and its local edit stays.
    void checkoutPlaceQuestionFollowsTheHostsCancel_data() {
        // The first pair keeps this computer's name and changes only the folder; the second
        // changes the computer too. Each place is tried with Cancel allowed and not allowed, so
        // the buttons are seen to follow the host's setting and not the place.
        QTest::addColumn<bool>("cancelAllowed");
        QTest::addColumn<QString>("place");
        const QString computer = QSysInfo::machineHostName();
        QTest::newRow("another folder, Cancel allowed") << true << "computer=" + computer + " /elsewhere";
        QTest::newRow("another folder, no Cancel") << false << "computer=" + computer + " /elsewhere";
        QTest::newRow("another computer, Cancel allowed") << true << QString("computer=far-away /elsewhere");
        QTest::newRow("another computer, no Cancel") << false << QString("computer=far-away /elsewhere");
    }
    void checkoutPlaceQuestionFollowsTheHostsCancel() {
        QFETCH(bool, cancelAllowed);
        QFETCH(QString, place);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        // The place from the row ends the checkout line. The working directory line still names
        // this computer and the real folder, and the mismatch between the two is what raises the
        // question.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n", "--line",
                               "checkout ann Demo Demo/src/a.txt exclusive " + place.toStdString(), "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   root.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        QFile edited(root + "/a.txt");
        QVERIFY(edited.open(QIODevice::WriteOnly) && edited.write("edited\n") == 7);
        edited.close();
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        options.SetCancelAllowed(cancelAllowed);
        CZQStringList checkins;
        checkins.AddStringToList(zazotest::Z(root + "/a.txt"));
        const CZQStringList none;
        {
            tmoxqtest::PromptScript prompts({CVRMessageBox::MBNo});
            adapter.jniZazoCommitChanges(nullptr, options, none, checkins, "edits", nullptr, nullptr);
            QCOMPARE(int(prompts.asked.size()), 1);
            std::vector<CVRMessageBox::ButtonId> offered = {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                            CVRMessageBox::MBNo, CVRMessageBox::MBNoAll};
            // Cancel is added last because the comparison goes by order: five buttons when the
            // host allows it, the four above when it does not.
            if (cancelAllowed) offered.push_back(CVRMessageBox::MBCancel);
            QVERIFY(prompts.buttons[0] == offered);
        }
        QVERIFY(edited.open(QIODevice::ReadOnly));
        QCOMPARE(edited.readAll(), QByteArray("edited\n"));
        adapter.jniZazoUninitialize();
    }

    // The check-in dialog of the host's commit window lists the server's
    // files; the listing connects when the host has not.
    void advancedCheckinConnectsForItsListing() {
        // The server has no working directory or checkout line, and the test opens no connection
        // before the call. The login saved below is all that the dialog's listing has to connect
        // with.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n"}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(work.path(), "Demo", "Demo/src"));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString(""), true);
        CZQStringList files;
        // The local file is never created: the dialog is given a path in the working directory,
        // and the entry listed for it is the server's.
        files.AddStringToList(zazotest::Z(work.path() + "/a.txt"));
        bool shown = false;
        Driver driver({On<CZazoCheckInDlg>([&](CZazoCheckInDlg& dialog) {
            shown = true;
            dialog.reject();
        })});
        uint8_t status = 255;
        driver.Run([&] { status = adapter.jniZazoShowAdvancedCheckin(nullptr, options, files); });
        QVERIFY(shown);
        // Closing this dialog still gives 0, unlike jniZazoCheckin, which gives 76 when its dialog
        // is rejected: here the dialog only collects options and checks nothing in.
        QCOMPARE(int(status), 0);
    }

    // The host check-in dialog offers the workflow states of what it checks
    // in: it has the server's entries of the files, or of the folder's
    // repository.
    void checkinDialogHasTheServerEntries_data() {
        QTest::addColumn<bool>("folders");
        QTest::newRow("files") << false;
        QTest::newRow("a folder") << true;
    }
    // The dialog's file list and workflow part are read while it is open, and then it is rejected,
    // so nothing is checked in and both rows can expect the same single entry.
    void checkinDialogHasTheServerEntries() {
        QFETCH(bool, folders);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n", "--line",
                               "checkout ann Demo Demo/src/a.txt exclusive " + root.toStdString(), "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                   root.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZQStringList files;
        // The path and the flag passed to jniZazoCheckin have to agree: the folder itself with
        // true, or the file in it with false. Both must lead to the server's entry a.txt.
        files.AddStringToList(zazotest::Z(folders ? root : root + "/a.txt"));
        QStringList entries;
        bool workflowShown = false;
        Driver driver({On<CZazoCheckInDlg>([&](CZazoCheckInDlg& dialog) {
            // isHidden tells whether the widget itself was hidden, whatever its parents' state, so
            // the answer does not depend on how far the dialog has come with showing itself.
            workflowShown = !dialog.m_widgetWorkflow->isHidden();
            // Without a list the entries stay empty and the comparison at the end fails, so a null
            // list is reported there and not followed here.
            if (const CMOXFileList* list = dialog.GetFileList())
                for (uint32_t i = 1; i <= list->GetCount(); ++i)
                    if (list->FetchMOXFileListObjAt(i)->IsFile()) entries << zazotest::Q(list->FetchMOXFileListObjAt(i)->m_name);
            dialog.reject();
        })});
        uint8_t status = 255;
        driver.Run([&] { status = adapter.jniZazoCheckin(nullptr, files, "", true, folders); });
        QVERIFY(driver.Done());
        // 76 is the status for a cancelled call, here caused by the rejected dialog.
        QCOMPARE(int(status), 76);
        QVERIFY(workflowShown);
        QCOMPARE(entries, QStringList{"a.txt"});
    }

    // The issue-tracker links are asked for over the commit's connection,
    // also when the host has opened none, and before anything changes on
    // the server: "Cancel Check In" leaves the new local folder's repository
    // unmade and the file unadded.
    void linksAreAskedOnTheCommitsConnection_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("links chosen") << false;
        QTest::newRow("Cancel Check In") << true;
    }
    // One commit opens two dialogs in turn: the browser, where a defect is picked, and the attach
    // dialog, where the user goes on or cancels. Afterwards the server is asked for the new
    // folder's repository, which shows whether the commit changed anything before the answer was
    // in.
    void linksAreAskedOnTheCommitsConnection() {
        QFETCH(bool, cancel);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        tmoxtest::DevServer server;
        // The server option turns the tracker on, and the item line gives the browser one defect
        // to select.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "serveroption tracker", "--line",
                               "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High"}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(work.path(), "Demo", "Demo/src"));
        // The new folder lies under the one tied to Demo/src and so stands for Demo/src/fresh. The
        // server has no such repository, so the commit must make it before it can add the file.
        QVERIFY(QDir().mkpath(work.path() + "/fresh"));
        const QString added = work.path() + "/fresh/new.txt";
        QFile file(added);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
        file.close();
        CZQStringList adds;
        adds.AddStringToList(zazotest::Z(added));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        // The first field is 1 here and 0 in the other filled option sets of this class; this is
        // the commit that is expected to ask for links.
        CZazoCheckinOptions options(CZQString("1;0;0;0;0;0;0;0;0;1;;"), true);
        QStringList asked;
        // The same step serves both dialogs and finds out by casts which one it has. Returning
        // false leaves a modal widget that is no dialog unhandled.
        const tmoxqtest::Step answer = [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return false;
            asked << modal->metaObject()->className();
            auto* attach = dynamic_cast<CMOXAttachToBrindelDlg*>(dialog);
            auto* browser = dynamic_cast<CMOXBrindelBrowser*>(dialog);
            // The action runs after this step has returned, so the pointers are captured by value;
            // references to the step's locals would dangle by then.
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog, attach, browser, cancel]() {
                // The first defect is made current and also selected, so that accepting the
                // browser has something to hand on. With an empty tree nothing is picked and the
                // browser is accepted all the same.
                if (browser && browser->m_treewidgetDefects->topLevelItemCount() > 0) {
                    QTreeWidgetItem* defect = browser->m_treewidgetDefects->topLevelItem(0);
                    browser->m_treewidgetDefects->setCurrentItem(defect);
                    defect->setSelected(true);
                }
                // The browser is accepted in both rows. Only the attach dialog differs: its own
                // cancel button is clicked in the cancel row, which is not the same as rejecting
                // the dialog.
                if (!attach) dialog->accept();
                else if (cancel) attach->m_buttonCancelOperation->click();
                else dialog->accept();
            });
            return true;
        };
        const CZQStringList none;
        uint8_t status = 255;
        // The step is given twice because each entry answers one dialog.
        Driver({answer, answer}).Run([&] {
            status = adapter.jniZazoCommitChanges(nullptr, options, adds, none, "linked", nullptr, nullptr);
        });
        // Comparing the whole list checks that both dialogs came, that the browser came first, and
        // that no dialog was handled twice.
        QVERIFY2(asked == (QStringList{"CMOXBrindelBrowser", "CMOXAttachToBrindelDlg"}),
                 qPrintable(asked.join(QLatin1Char('|'))));
        QCOMPARE(int(status), cancel ? 76 : 0);
        CConnectionContext asker(CZQString("Dreamweaver"), false);
        QCOMPARE(int(asker.Connect(nullptr, false, false)), 0);
        CMOXFileList* raw = nullptr;
        const uint8_t listed =
            asker.Comms()->GetFileList(CMOXFileListQuery(CZQString("Demo/src/fresh"), CZQString("Demo")), raw);
        std::unique_ptr<CMOXFileList> files(raw);
        asker.Disconnect(true);
        // When the commit was cancelled the repository does not exist and its listing must fail;
        // when it went through the listing gives 0. Both rows are covered by comparing with the
        // opposite of cancel.
        QCOMPARE(listed == 0, !cancel);
        // A failed listing may leave the list null, so it is tested before the lookup. Either a
        // null list or a missing entry counts as the file not being there.
        QCOMPARE(files && files->FindMOXFileListObj(CZQString("Demo/src/fresh"), CZQString("new.txt"), true) != nullptr,
                 !cancel);
        adapter.jniZazoUninitialize();
    }

    // A commit that did not do all it was asked fails, whichever part
    // failed first: an add the user cancelled at its refusal followed by a
    // good check-in, or good adds followed by a refused listing of the
    // files to check in (the server's entries missing, nothing is checked
    // in).
    // The part that went through stays done; no line beyond the refused
    // file's own is written.
    void aPartlyFailedCommitFails_data() {
        // In each row one half fails and the other goes through, so the two flags are opposites. A
        // status taken only from the commit's last part would pass the second row and miss the
        // first, where the good check-in comes after the failed add.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("checkedIn");
        QTest::newRow("add refused and cancelled, check-in through") << "error-type=1556" << false << true;
        // The request refused here is 1557, the listing for two files. In
        // refusedListingFailsTheCommit a single file is checked in, and the listing refused there
        // is 1659.
        QTest::newRow("listing of the files to check in refused, add through") << "error-type=1557" << true << false;
    }
    void aPartlyFailedCommitFails() {
        QFETCH(QString, fault);
        QFETCH(bool, added);
        QFETCH(bool, checkedIn);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        std::vector<std::string> args = {
            "--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
            "file Demo/src/a.txt text 1 0 one\\n", "--line", "file Demo/src/b.txt text 1 0 two\\n", "--line",
            "checkout ann Demo Demo/src/a.txt exclusive " + root.toStdString(), "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + root.toStdString()};
        args.insert(args.end(), {"--fault", fault.toStdString()});
        QVERIFY2(server.Start(args), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        // Only these two files are written. The b.txt named below for the check-in is neither on
        // disk nor checked out.
        for (const char* name : {"/new.txt", "/a.txt"}) {
            QFile file(root + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
        }
        CZQStringList adds, checkins;
        adds.AddStringToList(zazotest::Z(root + "/new.txt"));
        // Two files, so that the check-in lists them on the server.
        checkins.AddStringToList(zazotest::Z(root + "/a.txt"));
        // Because b.txt goes last, the checks below can look at the array's first entry alone,
        // which belongs to a.txt.
        checkins.AddStringToList(zazotest::Z(root + "/b.txt"));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        CAdvDynamicArray array(4);
        // The question about the refused add is answered Cancel.
        tmoxqtest::PromptScript prompts({CVRMessageBox::MBCancel});
        const uint8_t status =
            adapter.jniZazoCommitChanges(nullptr, options, adds, checkins, "partly", nullptr, &array);
        // Only the refused file is told: a refused add is named, nothing
        // else is.
        QStringList said;
        for (uint32_t i = 1; i <= adapter.GetOutputLines().GetCount(); ++i)
            said << zazotest::Q(*adapter.GetOutputLines().GetStringAt(i));
        QVERIFY2(status != 0, qPrintable(QString::number(status) + ": " + said.join('|')));
        // The count is tested first, since an empty array has no entry 1 to read. A first entry of
        // 0 means a.txt was checked in; in the row with the refused listing this must be false.
        QCOMPARE(array.GetCount() > 0 && array.GetUInt32At(1) == 0, checkedIn);
        // A line about a failed add must be present exactly when the add was refused, so the test
        // for no such line is compared with the flag.
        QCOMPARE(said.filter(QStringLiteral("Error on Add")).isEmpty(), added);
        QVERIFY2(said.filter(QStringLiteral("Not ")).isEmpty(), qPrintable(said.join('|')));
    }

    // A commit's add the server refuses as a file that exists asks about
    // it in a box on top, answered Skip: with one file to add no add
    // progress dialog shows at any time (before, during or after the
    // question), with two it does. The refused file stays as it was.
    void aRefusedAddIsAskedOnTop_data() {
        QTest::addColumn<int>("files");
        QTest::newRow("one file") << 1;
        QTest::newRow("two files, the second refused") << 2;
    }
    void aRefusedAddIsAskedOnTop() {
        QFETCH(int, files);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        // With one file the whole add request is refused; with two only one member is. Members
        // count from 0, so "1556:1" strikes the second file, new2.txt. In both rows the refused
        // file is therefore the one numbered by the file count.
        std::vector<std::string> args = {
            "--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + root.toStdString(),
            "--fault", files == 1 ? "error-type=1556" : "member-error-type=1556:1", "--fault", "error-status=57"};
        QVERIFY2(server.Start(args), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        CZQStringList adds, checkins;
        for (int i = 1; i <= files; ++i) {
            QFile file(root + QStringLiteral("/new%1.txt").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
            adds.AddStringToList(zazotest::Z(file.fileName()));
        }
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        CAdvDynamicArray array(4);
        // Has to exist before the commit starts, so that showings before, during and after the
        // question are all counted.
        zazotest::AddProgressShowings showings;
        // Run hands back what the boxes said. Exactly one box may come, and it must name the
        // refused file, new1.txt or new2.txt.
        const QStringList boxes = Driver({tmoxqtest::Answer("&Skip")}).Run([&]() {
            adapter.jniZazoCommitChanges(nullptr, options, adds, checkins, "adds", nullptr, &array);
        });
        QVERIFY2(boxes.size() == 1 && boxes.first().contains(QStringLiteral("new%1.txt").arg(files)),
                 qPrintable(boxes.join(" | ")));
        QCOMPARE(showings.count > 0, files == 2);
        QFile refused(root + QStringLiteral("/new%1.txt").arg(files));
        QVERIFY(refused.open(QIODevice::ReadOnly));
        QCOMPARE(refused.readAll(), QByteArray("mine\n"));
        adapter.jniZazoUninitialize();
    }

    // The server refuses the listing of the files to check in (the only
    // listing the commit sends, 1659): without the server's entries nothing
    // is checked in, and the commit fails with the listing's own status,
    // whichever the server gave, and no changelists are shown. The edits
    // stay.
    void refusedListingFailsTheCommit_data() {
        // Without a status of its own the refusal gives 16; adding "error-status=5" changes it to
        // 5. The second row shows that the commit passes on the server's status and has no fixed
        // one for this failure.
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("wanted");
        QTest::newRow("refused") << QStringList{"error-type=1659"} << 16;
        QTest::newRow("refused, no rights") << QStringList{"error-type=1659", "error-status=5"} << 5;
    }
    void refusedListingFailsTheCommit() {
        QFETCH(QStringList, faults);
        QFETCH(int, wanted);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The request record lies beside the working folder and not in it, so it is no part of
        // what is being checked in.
        const QString root = work.path() + "/demo", record = work.path() + "/requests.txt";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        std::vector<std::string> args = {
            "--user", "ann:pw", "--fault", "record=" + record.toStdString(), "--line", "mainline Demo", "--line",
            "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 one\\n", "--line",
            "checkout ann Demo Demo/src/a.txt exclusive " + root.toStdString(), "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + root.toStdString()};
        for (const QString& fault : faults) args.insert(args.end(), {"--fault", fault.toStdString()});
        QVERIFY2(server.Start(args), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        const QString edited = root + "/a.txt";
        {
            // The block closes the file, which puts the edit on disk before the commit starts.
            QFile file(edited);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
        }
        CZQStringList checkins;
        checkins.AddStringToList(zazotest::Z(edited));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        // The pending changelists would be shown after a good commit.
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;1;1;;"), true);
        CAdvDynamicArray array(4);
        const CZQStringList none;
        uint8_t status = 0;
        QStringList shown;
        // No dialog is expected, so there are no steps. The fallback notes the class of any that
        // comes up and rejects it, which lets the commit return and the test fail with a name to
        // show.
        Driver driver(std::deque<tmoxqtest::Step>{});
        driver.Otherwise([&shown](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return false;
            shown << modal->metaObject()->className();
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog]() { dialog->reject(); });
            return true;
        });
        driver.Run([&] {
            status = adapter.jniZazoCommitChanges(nullptr, options, none, checkins, "refused", nullptr, &array);
        });
        QCOMPARE(int(status), wanted);
        QVERIFY2(!shown.contains("CMOXChangelistsDlg"), qPrintable(shown.join('|')));
        // The file was named for the check-in but never reached it, so it has no status entry.
        QCOMPARE(int(array.GetCount()), 0);
        // The commit's one listing was the refused request; no check-in was sent.
        QList<int> types;
        QFile requests(record);
        QVERIFY(requests.open(QIODevice::ReadOnly));
        // Each recorded line starts with the request's number and a blank, so the part before the
        // first blank is the type. The split leaves an empty piece after the last line end, which
        // is skipped.
        for (const QByteArray& line : requests.readAll().split('\n'))
            if (!line.isEmpty()) types << line.left(line.indexOf(' ')).toInt();
        QCOMPARE(types.count(1659), 1);
        // 1577 is the check-in request. Its absence shows that the commit stopped after the
        // listing and did not merely have its check-in refused.
        QVERIFY(!types.contains(1577));
        QFile file(edited);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine\n"));
        adapter.jniZazoUninitialize();
    }

    // Two files refused by the server, each for a reason of its own (the
    // server's merge fails, and its text names the file): each file's line
    // carries its own reason, not the last one the server gave.
    void eachRefusedFileHasItsOwnReason() {
        // The refusals differ only in the file they name, which is enough to tell them apart: if
        // the commit took the last server text for both lines, the line for a.txt would speak of
        // b.txt.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString root = work.path() + "/demo";
        QVERIFY(QDir().mkpath(root));
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src"};
        for (const char* name : {"a.txt", "b.txt"})
            args.insert(args.end(), {"--line", std::string("file Demo/src/") + name + " text 1 0 one\\n", "--line",
                                     std::string("checkout ann Demo Demo/src/") + name + " exclusive " +
                                         root.toStdString()});
        // The fault makes the server's merge fail for every check-in that needs one, so both files
        // are refused within the same commit.
        args.insert(args.end(), {"--line",
                                 "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " +
                                     root.toStdString(),
                                 "--fault", "auto-merge-fails=" + work.filePath("unmerged").toStdString()});
        QVERIFY2(server.Start(args), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(root, "Demo", "Demo/src"));
        CZQStringList checkins;
        for (const char* name : {"/a.txt", "/b.txt"}) {
            QFile file(root + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
            checkins.AddStringToList(zazotest::Z(file.fileName()));
        }
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;0;1;;"), true);
        CAdvDynamicArray array(4);
        const CZQStringList none;
        // Each file's offer to merge it here is declined.
        tmoxqtest::PromptScript prompts({CVRMessageBox::MBNo, CVRMessageBox::MBNo});
        const uint8_t status =
            adapter.jniZazoCommitChanges(nullptr, options, none, checkins, "refused", nullptr, &array);
        QStringList said;
        for (uint32_t i = 1; i <= adapter.GetOutputLines().GetCount(); ++i)
            said << zazotest::Q(*adapter.GetOutputLines().GetStringAt(i));
        QVERIFY2(status != 0, qPrintable(said.join('|')));
        QList<uint> got;
        for (uint32_t i = 1; i <= array.GetCount(); ++i) got << array.GetUInt32At(i);
        // Both files were tried and both have an entry: the first refusal does not stop the commit
        // from going on to the second file.
        QCOMPARE(got, (QList<uint>{24, 24}));
        QCOMPARE(said, (QStringList{
                           "Error on Check In with file \"Demo/src/a.txt\": The changes to Demo/src/a.txt conflict "
                           "with version 1.",
                           "Error on Check In with file \"Demo/src/b.txt\": The changes to Demo/src/b.txt conflict "
                           "with version 1."}));
    }

    // The server is gone: nothing is added or checked in, the commit fails
    // with the connect's status, and the local files stay as they were.
    void withoutTheServer() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
                               "file Demo/src/a.txt text 1 0 one\\n"}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(zazotest::MakeWorkingDirectory(work.path(), "Demo", "Demo/src"));
        // Stopped only after the login was saved from it, so the commit knows where to connect and
        // fails at the connect itself, not for want of a login.
        server.Stop();
        const QString added = work.path() + "/new.txt", edited = work.path() + "/a.txt";
        for (const QString& path : {added, edited}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
        }
        CZQStringList adds, checkins;
        adds.AddStringToList(zazotest::Z(added));
        checkins.AddStringToList(zazotest::Z(edited));
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CZazoCheckinOptions options(CZQString("0;0;0;0;0;0;0;0;1;1;;"), true);
        CAdvDynamicArray array(4);
        uint8_t status = 0;
        // Whatever the connection asks is closed (its box and login dialog).
        QStringList asked;
        // Serves any dialog and records its class. The list of names is captured by reference and
        // outlives the run, while the dialog pointer is captured by value for the action that runs
        // later.
        const tmoxqtest::Step close = [&asked](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return false;
            asked << modal->metaObject()->className();
            tmoxqtest::ActFromTheEventLoop(dialog, [dialog]() { dialog->reject(); });
            return true;
        };
        // The step is given three times to answer up to three dialogs. How many came is not
        // checked, only that the changelists dialog was not among them.
        Driver({close, close, close}).Run([&] {
            status = adapter.jniZazoCommitChanges(nullptr, options, adds, checkins, "offline", nullptr, &array);
        });
        // The connection's own questions only: no changelists after the failure.
        QVERIFY2(!asked.contains("CMOXChangelistsDlg"), qPrintable(asked.join('|')));
        QVERIFY(status != 0);
        QCOMPARE(int(array.GetCount()), 0);
        QStringList said;
        for (uint32_t i = 1; i <= adapter.GetOutputLines().GetCount(); ++i)
            said << zazotest::Q(*adapter.GetOutputLines().GetStringAt(i));
        // The failed connect is the commit's failure; the commit writes no
        // line of its own about it.
        QVERIFY2(said.filter(QStringLiteral("Not ")).isEmpty(), qPrintable(said.join('|')));
        // Neither the file to add nor the one to check in may be altered by a commit that could
        // not connect.
        for (const QString& path : {added, edited}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine\n"));
        }
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so moc's output has
// to be included below, after the full declaration.
TMOX_QTEST_CLASS(CommitWindowsTest)
#include "CommitWindows_test.moc"

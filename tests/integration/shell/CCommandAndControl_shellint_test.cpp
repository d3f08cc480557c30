// The shell adapter's pure rules (overlay values, action bits, the working
// directory test and its message) and its operations on a context through
// the devserver.
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/shell/CCommandAndControl_shellint.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXDiffMergeSettings.h"
#include "support/qt/GuiffyStandIn.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

using zazotest::TextOutRecorder;
using zazotest::Z;
using Shell = CCommandAndControl_shellint;

// Checks the shell adapter in two layers: its static rules with tables of values, and its
// operations on a context that Connect creates and UnInit takes back. An operation test starts a
// seeded server, saves the login for it and only then connects. Calls that may open modal dialogs
// run inside a Driver, whose steps answer the dialogs while the call is still blocked in them. The
// operations return a status byte: 0 for done, 46 for a refused path, 71 for a null context and 76
// for a cancelled dialog. Status variables start at 255 so that a call that did not run cannot
// pass for success.
class CCommandAndControl_shellintTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot of the same name without "_data" once for each row and prints the
    // row's name with a failure.
    void overlayValues_data() {
        QTest::addColumn<qlonglong>("status");
        QTest::addColumn<qlonglong>("value");
        // -1 has every bit set, so it must be recognised before single bits are tested; otherwise
        // it would read as changed and out of date and give 4.
        QTest::newRow("unknown") << qlonglong(-1) << qlonglong(-1);
        // 0x821 is 0x800 for changed, 0x20 for out of date and 0x1 for controlled. The two
        // conditions together have a value of their own, 4, so neither 2 nor 3 may be returned as
        // soon as one bit is found.
        QTest::newRow("changed and out of date") << qlonglong(0x821) << qlonglong(4);
        QTest::newRow("changed") << qlonglong(0x801) << qlonglong(2);
        QTest::newRow("out of date") << qlonglong(0x21) << qlonglong(3);
        QTest::newRow("current") << qlonglong(0x1) << qlonglong(1);
        // 0x3 adds the check-out bit 0x2 to 0x1, and the value stays 1: a check-out by itself does
        // not alter the overlay.
        QTest::newRow("checked out, current") << qlonglong(0x3) << qlonglong(1);
        QTest::newRow("not controlled") << qlonglong(0) << qlonglong(0);
    }
    void overlayValues() {
        QFETCH(qlonglong, status);
        QFETCH(qlonglong, value);
        // QCOMPARE needs the same type on both sides, and int64_t need not be qlonglong, hence the
        // cast.
        QCOMPARE(qlonglong(Shell::OverlayValue(status)), value);
    }

    // checkoutBits is what the caller wants offered for a controlled file that can still be
    // checked out. The other bits follow from the status alone, and 0x28 is part of the answer in
    // each row whose status has 0x1.
    void actionBits_data() {
        QTest::addColumn<qlonglong>("status");
        QTest::addColumn<qlonglong>("checkoutBits");
        QTest::addColumn<qlonglong>("actions");
        // 0x3A is 0x28 with 0x10 and 0x02 added. The passed 0x4 is left out, since the file is
        // already checked out by this user.
        QTest::newRow("checked out by me") << qlonglong(0x3) << qlonglong(0x4) << qlonglong(0x3A);
        QTest::newRow("checked out by nobody") << qlonglong(0x1) << qlonglong(0x4) << qlonglong(0x2C);
        // 0x6 is 0x4 and 0x2, and both are added to 0x28, giving 0x2E; with 0x4 alone the row
        // above gives 0x2C.
        QTest::newRow("check-in without check-out") << qlonglong(0x1) << qlonglong(0x6) << qlonglong(0x2E);
        // 0x9 is 0x1 with 0x8 for another user's exclusive check-out. The passed bits are dropped
        // and the bare 0x28 remains.
        QTest::newRow("checked out exclusively by another") << qlonglong(0x9) << qlonglong(0x4) << qlonglong(0x28);
        // Without 0x1 the file is unknown to the server, so 0x01 is the one action left and the
        // passed bits play no part.
        QTest::newRow("not controlled") << qlonglong(0) << qlonglong(0x4) << qlonglong(0x01);
        // 0x40 also lacks 0x1, yet it must not be taken for an uncontrolled file: the answer is 0,
        // not 0x01.
        QTest::newRow("deleted") << qlonglong(0x40) << qlonglong(0x4) << qlonglong(0);
    }
    void actionBits() {
        QFETCH(qlonglong, status);
        QFETCH(qlonglong, checkoutBits);
        QFETCH(qlonglong, actions);
        QCOMPARE(qlonglong(Shell::ActionsForStatus(status, checkoutBits)), actions);
    }

    // The working directory is given with its closing slash, and the case rule is a parameter, so
    // the rows give the same results on every file system.
    void insideTheWorkingDirectory_data() {
        QTest::addColumn<QString>("workingDir");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a file") << "/w/app/" << "/w/app/a.c" << false << true;
        // The path is one character shorter than "/w/app/", so a plain test for a common start
        // would miss the folder itself.
        QTest::newRow("the folder itself") << "/w/app/" << "/w/app" << false << true;
        QTest::newRow("the folder with its slash") << "/w/app/" << "/w/app/" << false << true;
        // The closing slash makes the difference here: "/w/apple/a.c" starts with "/w/app" but not
        // with "/w/app/".
        QTest::newRow("a sibling with the same start") << "/w/app/" << "/w/apple/a.c" << false << false;
        QTest::newRow("other case, case-sensitive") << "/w/app/" << "/W/App/a.c" << false << false;
        QTest::newRow("other case, ignoring case") << "/w/app/" << "/W/App/a.c" << true << true;
        // Ignoring case is switched on to show that it loosens the comparison of letters and
        // nothing else.
        QTest::newRow("elsewhere") << "/w/app/" << "/x/a.c" << true << false;
    }
    void insideTheWorkingDirectory() {
        QFETCH(QString, workingDir);
        QFETCH(QString, path);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, inside);
        QCOMPARE(Shell::IsInsideWorkingDirectory(workingDir, path, ignoreCase), inside);
    }

    void theCaseRuleComesFromTheFileSystem() {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/Work"));
        // This machine's file systems tell letter cases apart.
        QVERIFY(!Shell::FileSystemIgnoresCase(dir.path() + "/Work"));
        // The closing slash must not alter the answer, since working directories are passed around
        // with one.
        QVERIFY(!Shell::FileSystemIgnoresCase(dir.path() + "/Work/"));
        // A path that does not exist gives no evidence of ignoring case, so the answer is false
        // and letters are compared exactly.
        QVERIFY(!Shell::FileSystemIgnoresCase(dir.path() + "/missing"));
    }

    void theChangedWorkingDirectoryMessage() {
        // The selected path passed below is "/x/sub/a.c", and the message shows "/x/sub/": the
        // file name after the last slash is dropped. The working directory is shown as passed.
        const QByteArray expected =
            "The working directory file path for the selected file(s) and/or folder(s) has changed.\n\n"
            "Tavrin working directory path:\n\"/w/app/\"\nSelected path:\n\"/x/sub/\"\n\n"
            "Please use the Tavrin MOX GUI client to correct this issue.";
        QCOMPARE(QByteArray(Shell::ChangedWorkingDirectoryText(CZQString("/w/app/"), CZQString("/x/sub/a.c"))
                                .GetSafeStringPtr()),
                 expected);
        // A folder path in folder mode is shown whole; a path whose one
        // slash is its first character too.
        QVERIFY(QByteArray(Shell::ChangedWorkingDirectoryText(CZQString("/w/"), CZQString("/x/sub/")).GetSafeStringPtr())
                    .contains("\"/x/sub/\""));
        // Cutting after the last slash would leave just "/", which says nothing about the
        // selection, so the whole path is kept.
        QVERIFY(QByteArray(Shell::ChangedWorkingDirectoryText(CZQString("/w/"), CZQString("/a.c")).GetSafeStringPtr())
                    .contains("\"/a.c\""));
        // A long path: at most 1023 bytes, cut before a character.
        const std::string longPath = "/" + std::string(600, 'd') + "/" + std::string(300, 'e') + "\xC3\xA4/f";
        const CZQString text = Shell::ChangedWorkingDirectoryText(CZQString::fromUTF8(longPath.c_str()),
                                                                  CZQString::fromUTF8(longPath.c_str()));
        QVERIFY(text.GetLength() <= 1023);
        // Decoding replaces half a character with a substitute, which encodes to other bytes.
        // Getting the same bytes back therefore shows that the cut did not split a character.
        QVERIFY(QString::fromUtf8(text.GetSafeStringPtr()).toUtf8() == QByteArray(text.GetSafeStringPtr()));
    }

    void aNullContextAnswers71() {
        Shell adapter;
        CZQStringList paths;
        paths.AddStringToList(CZQString("/w/a.c"));
        // The outputs start with values that are easy to recognise, so a write by a refused call
        // would show; values is checked for that below.
        int64_t bits = 5, values[1] = {9};
        QCOMPARE(int(adapter.Get(nullptr, paths, false, true, nullptr)), 71);
        QCOMPARE(int(adapter.Checkin(nullptr, paths, false, false, nullptr)), 71);
        QCOMPARE(int(adapter.Add(nullptr, paths, true, nullptr)), 71);
        QCOMPARE(int(adapter.History(nullptr, paths, true, nullptr)), 71);
        QCOMPARE(int(adapter.AvailableActions(nullptr, paths, &bits)), 71);
        QCOMPARE(int(adapter.QueryOverlayStatus(nullptr, paths, values)), 71);
        QCOMPARE(values[0], int64_t(9));
        // Connect takes the address of the caller's context pointer, where the other calls take
        // the context itself. A null address is answered with 71 as well.
        QCOMPARE(int(adapter.Connect(nullptr, "Windows Shell Integration")), 71);
        QVERIFY(!adapter.IsConnected(nullptr));
        paths.EmptyListAndDeleteContents();
    }

    // A file whose folder has no working-directory metadata above it: no
    // add dialog, the file goes to the add as it is (which reports it).
    void anAddOutsideEveryWorkingDirectoryShowsNoDialog() {
        QTemporaryDir dir;
        tmoxtest::DevServer server;
        // The seed has neither a repository nor a working directory, and no metadata is made in
        // the folder, so nothing ties loose.c to the server.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main"}), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QFile file(dir.path() + "/loose.c");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Shell adapter;
        void* context = nullptr;
        QCOMPARE(int(adapter.Connect(&context, "Windows Shell Integration")), 0);
        CZQStringList paths;
        paths.AddStringToList(Z(dir.path() + "/loose.c"));
        // No steps are given, because no dialog is expected.
        tmoxqtest::Driver driver({});
        uint8_t status = 255;
        driver.Run([&]() { status = adapter.Add(context, paths, false, nullptr); });
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // 76 would mean that a dialog had opened and been cancelled. Which other status the add
        // reports is left open here.
        QVERIFY(status != 76);
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(adapter.UnInit(context)), 0);
    }

    // With the Mac flag the refusal's box, centred on the hidden parent,
    // opens on the screen.
    void theRefusalOnTheHiddenParentIsOnTheScreen() {
        // The folder is not made a working directory, so Get is refused with 46 once its dialog
        // has been accepted, and the refusal opens the box being measured.
        QTemporaryDir dir;
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main"}), server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        Shell adapter;
        void* context = nullptr;
        QCOMPARE(int(adapter.Connect(&context, "Mac OS X Finder Integration")), 0);
        CZQStringList paths;
        paths.AddStringToList(Z(dir.path() + "/a.txt"));
        QRect shown;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([](QDialog& d) { d.accept(); }),
                                  tmoxqtest::On<QMessageBox>([&](QMessageBox& box) {
                                      // The frame is read while the box is still open, before
                                      // accept closes it.
                                      shown = box.frameGeometry();
                                      box.accept();
                                  })});
        uint8_t status = 255;
        driver.Run([&]() { status = adapter.Get(context, paths, false, true, nullptr); });
        // Both steps must have been used: the dialog came first and the box followed.
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 46);
        // The whole frame must lie on the primary screen. A rectangle that was never filled in is
        // not contained either, so it would fail here too.
        QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(shown),
                 qPrintable(QString("box at %1,%2").arg(shown.x()).arg(shown.y())));
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(adapter.UnInit(context)), 0);
    }

    // Connect, check-in and history ask for comparisons that stay above the
    // host's windows: a comparison of two versions from the history the
    // shell opens starts Guiffy with "-AlwaysOnTop"; the desktop client's
    // document starts it without.
    void comparisonsTheShellStartsStayOnTop() {
        QTemporaryDir dir;
        const QString work = dir.path() + "/work";
        tmoxtest::DevServer server;
        // a.txt is seeded with two versions of different content, which gives the history two rows
        // to compare. The working directory is entered for this machine's host name.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 0 one\\n", "--line", "file Main/src/a.txt text 2 0 two\\n",
                               "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/src " +
                                   work.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(QDir().mkpath(work));
        QVERIFY(zazotest::MakeWorkingDirectory(work, "Main", "Main/src"));
        // Stands in for the real tool and records the arguments it was started with. It must live
        // until the last comparison has ended, since both documents are pointed at its paths.
        const tmoxqtest::GuiffyStandIn guiffy;
        auto useGuiffy = [&guiffy](CMOXClientDoc& doc) {
            doc.GetUserOptions().SetIntegratedJavaRuntimePath(Z(QString::fromStdString(guiffy.home)));
            doc.GetUserOptions().SetIntegratedGuiffyPath(Z(QString::fromStdString(guiffy.tool)));
            tmoxqtest::UseTool(doc, "*.txt", true, CMOXDiffMergeSettings::kGuiffy, "");
        };
        const std::string argumentsFile = guiffy.home + "/bin/args.txt";
        auto onTop = [&guiffy]() {
            const std::vector<std::string> args = guiffy.Arguments();
            return std::find(args.begin(), args.end(), "-AlwaysOnTop") != args.end();
        };

        Shell adapter;
        void* context = nullptr;
        QCOMPARE(int(adapter.Connect(&context, "Mac OS X Finder Integration")), 0);
        CMOXClientDoc& doc = static_cast<CConnectionContext*>(context)->GetDocument();
        // Connect has already switched the flag on. It is cleared before each operation below to
        // show that check-in and history each set it themselves.
        QVERIFY(doc.GetDiffOnTop());
        useGuiffy(doc);
        // The operations read the user's options again from the settings file.
        QVERIFY(doc.SaveUserOptions());
        CZQStringList paths;
        paths.AddStringToList(Z(work + "/a.txt"));

        doc.SetDiffOnTop(false);
        // Rejecting the dialog is enough: the flag must be set even when the check-in is cancelled
        // and answers 76.
        tmoxqtest::Driver cancel({tmoxqtest::On<CZazoCheckInDlg>([](QDialog& d) { d.reject(); })});
        uint8_t status = 255;
        cancel.Run([&]() { status = adapter.Checkin(context, paths, false, true, nullptr); });
        QVERIFY(cancel.Done());
        QCOMPARE(int(status), 76);
        QVERIFY(doc.GetDiffOnTop());

        doc.SetDiffOnTop(false);
        int rows = 0;
        // Nothing is checked inside the step, because a failing check would merely leave the
        // lambda and the dialog would stay open. The row count is carried out and compared later;
        // if the pane is missing it stays 0 and that comparison fails.
        tmoxqtest::Driver history({tmoxqtest::On<CMOXHistoryDlg>([&rows](QDialog& d) {
            auto* pane = d.findChild<CMOXFileHistoryPane*>();
            if (pane) {
                QAbstractItemModel* model = pane->m_treeviewDetails->model();
                rows = model->rowCount();
                QItemSelectionModel* selection = pane->m_treeviewDetails->selectionModel();
                // Select adds to the selection where ClearAndSelect would replace it, so after the
                // loop both versions are selected for the comparison.
                for (int row = 0; row < rows; ++row)
                    selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                pane->m_buttonDiff->click();
            }
            // Runs whether or not the pane was found, since the History call does not return until
            // its dialog closes.
            d.reject();
        })});
        history.Run([&]() { status = adapter.History(context, paths, true, nullptr); });
        QVERIFY(history.Done());
        QCOMPARE(int(status), 0);
        QVERIFY(doc.GetDiffOnTop());
        QCOMPARE(rows, 2);
        // The comparison runs as a process of its own and may outlast the dialog. Its recorded
        // arguments are read after it has exited; before that they could be incomplete.
        QTRY_VERIFY_WITH_TIMEOUT(doc.GetGuiffyLoader().HasLastProcessExited(), 10000);
        QVERIFY(onTop());
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(adapter.UnInit(context)), 0);

        // The desktop client's document, the same comparison.
        ::unlink(argumentsFile.c_str());
        CMOXClientDoc desktop;
        // A document made without the shell has the flag off from the start.
        QVERIFY(!desktop.GetDiffOnTop());
        useGuiffy(desktop);
        const QString one = dir.path() + "/one.txt", two = dir.path() + "/two.txt";
        for (const QString& name : {one, two}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file holds its own name, so the two differ in content.
            file.write(name.toUtf8());
        }
        const CMOXDiffMergeSettings* row = desktop.GetDiffMergeSettingsForFile(Z(one), kMOXFileTypeText, true);
        CZQRequestFileTransferResponse* none = nullptr;
        QVERIFY(desktop.PerformDiff(nullptr, Z(one), Z(two), row, CZQString(), CZQString(), CZQString(), CZQString(),
                                    none, CMOXDiffMergeSettings::kNotSet, CZQString(), false));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.GetGuiffyLoader().HasLastProcessExited(), 10000);
        // The record of the first comparison was deleted above, so a file here was written by this
        // one. Without this check, a tool that had not started would also seem to lack the
        // argument.
        QVERIFY(QFile::exists(QString::fromStdString(argumentsFile)));
        QVERIFY(!onTop());
    }

    // Follows one file through get, check-out and undo on a single connection. After each step
    // that matters the adapter is asked for its overlay value or actions, so the server's state is
    // checked and not just the returned status.
    void operationsThroughTheDevserver() {
        QTemporaryDir dir;
        const QString work = dir.path() + "/work";
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "file Main/src/a.txt text 1 0 a\\n", "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/src " +
                                   work.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(QDir().mkpath(work));
        QVERIFY(zazotest::MakeWorkingDirectory(work, "Main", "Main/src"));
        Shell adapter;
        void* context = nullptr;
        QCOMPARE(int(adapter.Connect(&context, "Mac OS X Finder Integration")), 0);
        // Collects the text the operations send to the host, so that the end of the test can show
        // there was no error among it.
        TextOutRecorder::Attach(*static_cast<CConnectionContext*>(context));
        CZQStringList paths;
        paths.AddStringToList(Z(work + "/a.txt"));
        // Get through its dialog; a cancelled check-out sends nothing; a
        // second path outside the working directory is refused; a check-out
        // and its undo through their dialogs.
        auto accept = [](QDialog& d) { d.accept(); };
        auto reject = [](QDialog& d) { d.reject(); };
        // The steps stand in the order in which the calls below open their dialogs. The third
        // belongs to the refused undo: its dialog is accepted first and the refusal comes after
        // it.
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>(accept), tmoxqtest::On<CZazoCheckoutFilesDlg>(reject),
                                  tmoxqtest::On<CZazoUndoCheckoutDlg>(accept), tmoxqtest::On<CZazoCheckoutFilesDlg>(accept),
                                  tmoxqtest::On<CZazoUndoCheckoutDlg>(accept)});
        CZQStringList twoPaths;
        twoPaths.AddStringToList(Z(work + "/a.txt"));
        twoPaths.AddStringToList(Z(dir.path() + "/elsewhere/a.txt"));
        uint8_t got = 255, cancelled = 255, refused = 255, checkedOut = 255, undone = 255;
        int64_t actions = 0, values[1] = {9}, whileOut = 0, afterUndo = 0;
        // Run returns the texts of the message boxes that came up during the calls; the refusal's
        // text is checked through them.
        const QStringList messages = driver.Run([&]() {
            got = adapter.Get(context, paths, false, true, nullptr);
            adapter.QueryOverlayStatus(context, paths, values);
            cancelled = adapter.Checkout(context, paths, false, true, nullptr);
            // Asked between the cancelled and the real check-out. 0x2C is the value of a file
            // checked out by nobody, so the cancelled call changed nothing.
            adapter.AvailableActions(context, paths, &actions);
            // The first path is inside the working directory and the second is not; one such path
            // is enough for the whole call to answer 46.
            refused = adapter.Uncheckout(context, twoPaths, false, false, nullptr);
            checkedOut = adapter.Checkout(context, paths, false, true, nullptr);
            adapter.AvailableActions(context, paths, &whileOut);
            undone = adapter.Uncheckout(context, paths, false, false, nullptr);
            adapter.AvailableActions(context, paths, &afterUndo);
        });
        twoPaths.EmptyListAndDeleteContents();
        QVERIFY(driver.Done());
        QCOMPARE(int(got), 0);
        QVERIFY(QFile::exists(work + "/a.txt"));
        // 1 stands for controlled and current, as expected directly after the get.
        QCOMPARE(values[0], int64_t(1));
        QCOMPARE(int(cancelled), 76);
        QCOMPARE(actions, int64_t(0x2C));
        QCOMPARE(int(refused), 46);
        QCOMPARE(int(checkedOut), 0);
        // The value goes from 0x2C to 0x3A while the file is out and returns to 0x2C after the
        // undo, matching the rows of actionBits_data.
        QCOMPARE(whileOut, int64_t(0x3A));
        QCOMPARE(int(undone), 0);
        QCOMPARE(afterUndo, int64_t(0x2C));
        // Exactly one message is expected, and it names the second path's folder. The working
        // directory is passed with a closing slash because the message shows it that way.
        QCOMPARE(messages, QStringList{QString::fromUtf8(
                               Shell::ChangedWorkingDirectoryText(Z(work + "/"), Z(dir.path() + "/elsewhere/a.txt"))
                                   .GetSafeStringPtr())});
        // The refusal was told in a box, so it must not appear a second time as error text for the
        // host.
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        paths.EmptyListAndDeleteContents();
        QCOMPARE(int(adapter.UnInit(context)), 0);
    }

    // The file manager's Add of files in new local folders (one, and one two
    // levels down): their repositories are made on the server, parents
    // first, and the files added there.
    void anAddInNewFoldersMakesTheirRepositories() {
        // Only the top folder is made a working directory. sub and x/y are plain local folders
        // that the server does not know, so the add has to work out their repositories from the
        // folder above.
        QTemporaryDir dir;
        const QString work = dir.path() + "/work";
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src", "--line",
                               "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Main Main/src " +
                                   work.toStdString()}),
                 server.error().c_str());
        zazotest::SaveLogin(server, "ann", "pw");
        QVERIFY(QDir().mkpath(work + "/sub"));
        QVERIFY(QDir().mkpath(work + "/x/y"));
        QVERIFY(zazotest::MakeWorkingDirectory(work, "Main", "Main/src"));
        CZQStringList paths;
        for (const QString& name : {QString("sub/b.txt"), QString("x/y/c.txt")}) {
            QFile file(work + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("new\n");
            paths.AddStringToList(Z(work + "/" + name));
        }
        Shell adapter;
        void* context = nullptr;
        QCOMPARE(int(adapter.Connect(&context, "Mac OS X Finder Integration")), 0);
        TextOutRecorder::Attach(*static_cast<CConnectionContext*>(context));
        // A single step serves both files: one dialog covers the whole selection, though the files
        // lie in different folders.
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([](QDialog& d) { d.accept(); })});
        uint8_t added = 255;
        const QStringList boxes = driver.Run([&]() { added = adapter.Add(context, paths, false, nullptr); });
        paths.EmptyListAndDeleteContents();
        QVERIFY(driver.Done());
        // Joins the texts of unexpected boxes into the failure message, so a failing run tells
        // what the adapter complained about.
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
        QCOMPARE(int(added), 0);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), QStringList());
        // The server is asked directly, since a status of 0 alone would not show where the files
        // went.
        QVERIFY(zazotest::ServerListsName("Main/src", "sub"));
        QVERIFY(zazotest::ServerListsName("Main/src/sub", "b.txt"));
        // Finding c.txt here covers the two-level case: Main/src/x and then Main/src/x/y had to be
        // made before the file could be added.
        QVERIFY(zazotest::ServerListsName("Main/src/x/y", "c.txt"));
        QCOMPARE(int(adapter.UnInit(context)), 0);
    }
};

TMOX_QTEST_CLASS(CCommandAndControl_shellintTest)
#include "CCommandAndControl_shellint_test.moc"

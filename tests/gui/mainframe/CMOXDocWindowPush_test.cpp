// Push to Repository from the main window through the devserver: the
// command on the focused repository tree opens the push dialog, which lists
// each difference with the operation that carries it over; Push checks out
// and checks in the edited file, creates the folder that exists only
// locally with its file, adds the new file and removes the one deleted
// locally; an unticked repository row leaves out everything below it; a
// refused add stops the push before the removals and says so; the user's
// local files are never touched.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXSyncRepositoryDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXMainlineOptions.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

// Time, in seconds, given to the local files when their server version is recorded. Edited files
// are stamped 90 seconds later, 1500000090, so they differ from the record in time as well as in
// content.
constexpr long kRecorded = 1500000000;

// The file's text on the server's Demo branch, "<none>" when it has none.
QByteArray FileOnServer(const tmoxtest::DevServer& server, const char* path) {
    // The fetched copy goes into a folder of its own, so reading the server's text never touches
    // the working directory under test.
    tmoxtest::TempDir folder;
    // A separate connection asks the server directly, so the answer does not depend on anything
    // the window under test has cached.
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                  false);
    const std::string local = folder.path() + "/got.txt";
    // GetFile hands the reply back through this raw pointer and the caller deletes it. It starts
    // as null so that the delete is harmless when no reply was made.
    CMOXRequestGetFileResp* reply = nullptr;
    const uint8_t status = comms.GetFile(CZQString("Demo"), CZQString(path), kEOLUnix, CZQString(local.c_str()),
                                         kFileDateCurrent, reply);
    delete reply;
    comms.ServerDisconnect(true);
    QFile file(QString::fromStdString(local));
    if (status != 0 || !file.open(QIODevice::ReadOnly)) return "<none>";
    return file.readAll();
}

// Whether the server lists the file in the repository (not removed).
bool ServerHas(CMOXDocWindow& window, const char* repository, const char* name) {
    // The list comes back as a raw pointer. It is put into a unique_ptr straight after the call,
    // so the early return inside the loop cannot leak it.
    CMOXFileList* raw = nullptr;
    const uint8_t status =
        window.Comms()->GetFile(repository, "Demo", name, raw, nullptr, CZQString(), false, nullptr, 0);
    std::unique_ptr<CMOXFileList> list(raw);
    // The list counts from 1, so the last valid index is GetCount() itself. A failed request or a
    // null list skips the loop and reads as "not there".
    for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i) {
        // The entry must be a file, carry exactly this name and lack the removed flag. A removed
        // file can thus still be in the list and yet count as gone.
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (entry && !entry->IsRepository() && ToQString(entry->m_name) == QString::fromUtf8(name) &&
            !(entry->m_flags & CMOXFileListObj::kFlagRemoved))
            return true;
    }
    return false;
}

// "name: action" of every row of the dialog's active view, depth first.
void Rows(const QAbstractItemModel& model, const QModelIndex& parent, QStringList& out) {
    // Each row is written before its children. A folder with one new file gives "extra: Create
    // repository" followed by "x.txt: Add file", with nothing in the text to show the depth.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        // Column 0 holds the name and is also the parent under which the children are looked up.
        // Column 1 holds the operation.
        const QModelIndex index = model.index(row, 0, parent);
        out << index.data().toString() + ": " + model.index(row, 1, parent).data().toString();
        Rows(model, index, out);
    }
}

// Depth-first search for the first row whose name in column 0 matches exactly. With equal names in
// two folders the one met first wins, and an invalid index means that no row matched.
QModelIndex Find(const QAbstractItemModel& model, const QModelIndex& parent, const QString& name) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name) return index;
        // The subtree is searched before the next sibling, the same order in which Rows lists the
        // entries.
        const QModelIndex below = Find(model, index, name);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests that need a server start their own on their own temporary
// folder, so no files or server records carry over. Handlers set with MOXOpeners::Install do
// outlive a test body, which is why the tests that install one replace it with an empty one after
// the push.
class CMOXDocWindowPushTest : public QObject {
    Q_OBJECT

private slots:
    // The columns after the first two are the expected outcome. The edited file has no column
    // because its check-in is expected in all three rows.
    void pushFromTheRepositoryTree_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("untick");  // a row to untick before Push
        QTest::addColumn<bool>("added");       // local.txt reached the server
        QTest::addColumn<bool>("folderAdded"); // extra/ with x.txt did
        QTest::addColumn<bool>("removed");    // gone.txt left the server
        QTest::addColumn<QString>("message");  // the start of the one message told, or empty
        QTest::newRow("everything") << QStringList() << QString() << true << true << true << QString();
        // Only the folder is unticked, yet x.txt is expected to stay behind with it, while
        // local.txt, which lies beside the folder, still goes in.
        QTest::newRow("folder unticked") << QStringList() << QString("extra") << true << false << true << QString();
        // With the adds refused, gone.txt must stay on the server as well, because the removals
        // come after the adds. The check-in comes before them and so still takes effect.
        QTest::newRow("adds refused") << QStringList{"--fault", "error-type=1556", "--fault",
                                                     "member-error-type=1556"}
                                      << QString() << false << false << false << QString("Error adding files: ");
    }

    // Sets up one difference of each kind between a local folder and the server, pushes through
    // the dialog, then compares the server and the local files with the expected outcome of the
    // data row.
    void pushFromTheRepositoryTree() {
        QFETCH(QStringList, faults);
        QFETCH(QString, untick);
        QFETCH(bool, added);
        QFETCH(bool, folderAdded);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        // Both files start with the text the server is given for version 1. same.txt is never
        // changed afterwards and serves as the control that must not be listed.
        dir.write("work/same.txt", "same\n");
        dir.write("work/edited.txt", "before\n");
        {
            // Records what the working directory last got from the server, which is what lets a
            // local edit be told from an untouched file. The block ends the object's life before
            // the files are edited and the window starts.
            CMOXClientHiddenFile metadata{CZQString(work.c_str())};
            metadata.CreateHiddenFile("Demo", "Demo/src", "MID-1", 1);
            const CZQString version("1");
            for (const char* name : {"same.txt", "edited.txt"}) {
                const std::string path = work + "/" + name;
                // The time is set before the record is made, so the time and checksum recorded are
                // those of the file on disk.
                tmoxtest::SetFileTime(path, kRecorded);
                CVRDateTime when;
                when.SetDateTimeFromSeconds(kRecorded);
                metadata.UpdateServerFileInfo(name, tmoxtest::FileCRC32(path), when, &version);
            }
        }
        // The edit must come after the record above. Written earlier, the new text would itself be
        // recorded as version 1 and would no longer stand out as a local change.
        dir.write("work/edited.txt", "after, and longer\n");
        // Sets the later time explicitly, since the write alone would leave whatever the clock
        // says.
        tmoxtest::SetFileTime(work + "/edited.txt", kRecorded + 90);
        // Neither this file nor the extra folder is in the server's seed or the local record, so
        // both exist only locally.
        dir.write("work/local.txt", "new\n");
        dir.write("work/extra/x.txt", "x\n");
        // The server also gets gone.txt, which is never written locally and so must be offered for
        // removal. The doubled backslash passes the two characters \n to the server, which stores
        // them as a line end. The workdir line ties the local folder to the repository for this
        // user.
        std::vector<std::string> seed{"--line", "repo Demo/src", "--line", "file Demo/src/same.txt text 1 0 same\\n",
                                      "--line", "file Demo/src/edited.txt text 1 0 before\\n", "--line",
                                      "file Demo/src/gone.txt text 1 0 gone\\n", "--line",
                                      "workdir demo Demo Demo/src " + work};
        // The fault options go after the seed lines on the same command line. In the first two
        // data rows the list is empty and the server refuses nothing.
        for (const QString& fault : faults) seed.push_back(fault.toStdString());
        tmoxtest::DevServer server;
        // QVERIFY2 returns from the test on failure, so nothing below runs without a server. The
        // server's own error text becomes the failure message.
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        // Stored before the window is made, so that the login finds this server with the port it
        // was given.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);

        // Filled by the dialog handler through references and checked after the command returns.
        // They are declared before the answerer so that they outlive it.
        QStringList rows, told;
        bool pushed = false;
        // The handler works the push dialog while the command is still running, so it has to be in
        // place before the trigger. It only collects results: a QVERIFY in here would return from
        // the lambda and not from the test.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
            // Other dialogs are left alone, so that only the push dialog fills the results.
            if (!push) return;
            QTreeView* tree = push->GetActiveView();
            // The rows are read before anything is unticked or pushed, so the list checked below
            // is the same in all three data rows.
            Rows(*tree->model(), QModelIndex(), rows);
            // Cancel stands before Push, as OK and Cancel in the other dialogs.
            if (!(push->m_buttonClose->x() < push->m_buttonSync->x())) rows << QStringLiteral("Push before Cancel");
            // Changing the check state through the model has the effect of a click on the row's
            // tick box, without having to work out where it is on the screen.
            if (!untick.isEmpty())
                tree->model()->setData(Find(*tree->model(), QModelIndex(), untick), Qt::Unchecked,
                                       Qt::CheckStateRole);
            push->m_editComments->setPlainText(QStringLiteral("pushed"));
            // The driver has no handlers, so a message shown during the push is not expected by
            // name. It is returned as text in told, which has to stay empty in a push without
            // faults.
            tmoxqtest::Driver driver({});
            told = driver.Run([&] { push->m_buttonSync->click(); });
            // Read right after the click and before the reject below, which would overwrite the
            // result.
            pushed = push->result() == QDialog::Accepted;
            // A push that failed leaves the dialog open. Without this reject its modal loop would
            // go on and the trigger below would not return.
            if (push->isVisible()) push->reject();
        });
        // Keyboard focus needs an active window, and the command works on the repository tree only
        // while that tree has the focus.
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        // Focus and the command's enabled state follow from events, so both are polled for up to
        // five seconds instead of being checked once.
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QAction* command = window.GetActions().actionPushToRepository;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        // The push dialog is opened, answered by the handler and closed within this call, so the
        // collected results can be checked on the next lines.
        command->trigger();
        // What the dialog listed, then what it said. It is attached to the checks below so that a
        // failure shows the whole run.
        const QString trace = rows.join(" / ") + " || " + told.join(" / ");
        // Also required when the adds are refused: the dialog still closes as accepted after
        // telling its message.
        QVERIFY2(pushed, qPrintable(trace));
        // All five rows are expected in each data row, as unticking and refusal happen only after
        // the list was read.
        for (const char* row : {"edited.txt: Check In", "gone.txt: Remove file", "local.txt: Add file",
                                "extra: Create repository", "x.txt: Add file"})
            QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(trace));
        // The rows are joined into one string, so same.txt is caught whatever operation stands
        // beside it.
        QVERIFY2(!rows.join("/").contains("same.txt"), qPrintable(trace));
        QVERIFY2(!rows.contains(QStringLiteral("Push before Cancel")), qPrintable(trace));
        // A refused push has to tell exactly one message. Two refused files, local.txt and x.txt,
        // must therefore not lead to two messages. Only the start is compared, since the rest is
        // the detail of the error.
        if (message.isEmpty())
            QVERIFY2(told.isEmpty(), qPrintable(trace));
        else
            QVERIFY2(told.size() == 1 && told.first().startsWith(message), qPrintable(trace));

        // Holds in all three data rows, with the refused adds too.
        QCOMPARE(FileOnServer(server, "Demo/src/edited.txt"), QByteArray("after, and longer\n"));
        QCOMPARE(FileOnServer(server, "Demo/src/local.txt"), added ? QByteArray("new\n") : QByteArray("<none>"));
        // With "folder unticked" the file is missing because its folder was left out, and with
        // "adds refused" because the server turned it down.
        QCOMPARE(FileOnServer(server, "Demo/src/extra/x.txt"), folderAdded ? QByteArray("x\n") : QByteArray("<none>"));
        // Asks for the listing instead of the text, so that an entry the server keeps but flags as
        // removed counts as gone.
        QCOMPARE(ServerHas(window, "Demo/src", "gone.txt"), !removed);
        // The local copies stay as the user left them.
        QCOMPARE(tmoxtest::TempDir::read(work + "/edited.txt"), std::string("after, and longer\n"));
        QCOMPARE(tmoxtest::TempDir::read(work + "/local.txt"), std::string("new\n"));
        QCOMPARE(tmoxtest::TempDir::read(work + "/extra/x.txt"), std::string("x\n"));
        // The push must not leave the window with its refresh still held back.
        QVERIFY(window.IsRefreshAllowed());
    }

    // A push that only adds a file (nothing to check in) still saves the fix
    // action chosen with Attach, once, beside the added file.
    void addOnlyPushKeepsTheFixActions() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/local.txt", "new\n");
        // Records the requests the server receives. Its arguments have to be on the server's
        // command line, so it is made before the server starts.
        tmoxtest::RequestRecord record;
        // The tracker item has record ID 201 and number 10, the same two values the fix action
        // below carries.
        std::vector<std::string> seed{"--line", "repo Demo/src", "--line", "workdir demo Demo Demo/src " + work,
                                      "--line", "trackeritem dfct 201 10 0 - - Crash on save|High|Open"};
        for (const std::string& arg : record.ServerArgs()) seed.push_back(arg);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The dialog's Attach button depends on this option. It is set after the login, on the
        // options the client has cached, and before the dialog opens.
        window.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        // Stands in for the attach dialog: it puts one fix into the caller's list and reports
        // acceptance, so that clicking Attach opens no window. The fix is handed over by pointer
        // and not deleted here.
        MOXOpeners::Install<CMOXAttachOpener>([](const CMOXAttachRequest& request) {
            auto* fix = new CMOXFixDefectAction();
            fix->m_itemRecordID = 201;
            fix->m_itemNumber = 10;
            request.fixActions->AddFixDefectActionToList(fix);
            return CMOXAttachOutcome::kAccepted;
        });
        QStringList rows, told;
        bool pushed = false, offered = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
            if (!push) return;
            Rows(*push->GetActiveView()->model(), QModelIndex(), rows);
            // Noted before the click. Without a usable button the click is skipped, and the check
            // on offered fails with the trace.
            offered = push->m_buttonAttach->isVisible() && push->m_buttonAttach->isEnabled();
            // Attach has to come before Push, as the push saves the actions chosen up to then.
            if (offered) push->m_buttonAttach->click();
            push->m_editComments->setPlainText(QStringLiteral("pushed"));
            tmoxqtest::Driver driver({});
            told = driver.Run([&] { push->m_buttonSync->click(); });
            pushed = push->result() == QDialog::Accepted;
            if (push->isVisible()) push->reject();
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QAction* command = window.GetActions().actionPushToRepository;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        command->trigger();
        MOXOpeners::Install<CMOXAttachOpener>({});
        const QString trace = rows.join(" / ") + " || " + told.join(" / ");
        QVERIFY2(offered, qPrintable(trace));
        QVERIFY2(pushed && told.isEmpty(), qPrintable(trace));
        // The missing "Check In" matters: it proves that the fix was saved on the path that only
        // adds files.
        QVERIFY2(rows.contains("local.txt: Add file") && !rows.join("/").contains("Check In"), qPrintable(trace));
        QCOMPARE(FileOnServer(server, "Demo/src/local.txt"), QByteArray("new\n"));
        // Exactly one request of this type: none would mean the fix was lost, two that it was
        // saved twice.
        QCOMPARE(record.Count(CMOXRequestSaveBrindelEventActions::kType), size_t(1));
        // The last recorded request is decoded back into a request object, so the check is on what
        // was really sent.
        CMOXRequestSaveBrindelEventActions saved;
        QVERIFY(record.ReadLast(CMOXRequestSaveBrindelEventActions::kType, saved));
        // The list may be null, so it is tested before it is counted.
        QVERIFY(saved.m_fixActions.Get() && saved.m_fixActions.Get()->GetCount() == 1);
        // The list counts from 1, so this is its only entry.
        QCOMPARE(saved.m_fixActions.Get()->GetFixDefectAction(1)->m_itemRecordID, 201);
    }

    // A push that checks in an edited file and adds a new one, with a fix
    // action chosen with Attach: both files are linked to the item, and the
    // fix is saved once (by the check-in), not again by the add.
    void checkInAndAddPushSavesEachFixOnce() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/edited.txt", "before\n");
        {
            // Records edited.txt at version 1 with its first text, so that the later edit shows up
            // as a change to check in.
            CMOXClientHiddenFile metadata{CZQString(work.c_str())};
            metadata.CreateHiddenFile("Demo", "Demo/src", "MID-1", 1);
            const CZQString version("1");
            const std::string path = work + "/edited.txt";
            tmoxtest::SetFileTime(path, kRecorded);
            CVRDateTime when;
            when.SetDateTimeFromSeconds(kRecorded);
            metadata.UpdateServerFileInfo("edited.txt", tmoxtest::FileCRC32(path), when, &version);
        }
        // Written after the record was made, so that content and time both differ from it.
        dir.write("work/edited.txt", "after, and longer\n");
        tmoxtest::SetFileTime(work + "/edited.txt", kRecorded + 90);
        dir.write("work/local.txt", "new\n");
        tmoxtest::RequestRecord record;
        // Here the server knows edited.txt, which gives the push a check-in next to the add of
        // local.txt.
        std::vector<std::string> seed{"--line", "repo Demo/src", "--line",
                                      "file Demo/src/edited.txt text 1 0 before\\n", "--line",
                                      "workdir demo Demo Demo/src " + work, "--line",
                                      "trackeritem dfct 201 10 0 - - Crash on save|High|Open"};
        for (const std::string& arg : record.ServerArgs()) seed.push_back(arg);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        // As the attach dialog leaves it: the item attached to every file
        // pushed, and its fix entered.
        MOXOpeners::Install<CMOXAttachOpener>([](const CMOXAttachRequest& request) {
            // Attaching the item to files and fixing it are separate actions in separate lists.
            // Both are filled here, as the check-in and the add each have files to link.
            auto* attach = new CMOXAttachAction();
            attach->m_itemRecordID = 201;
            request.attachActions->AddAttachActionToList(attach);
            auto* fix = new CMOXFixDefectAction();
            fix->m_itemRecordID = 201;
            fix->m_itemNumber = 10;
            request.fixActions->AddFixDefectActionToList(fix);
            return CMOXAttachOutcome::kAccepted;
        });
        QStringList rows, told;
        bool pushed = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
            if (!push) return;
            Rows(*push->GetActiveView()->model(), QModelIndex(), rows);
            push->m_buttonAttach->click();
            push->m_editComments->setPlainText(QStringLiteral("pushed"));
            tmoxqtest::Driver driver({});
            told = driver.Run([&] { push->m_buttonSync->click(); });
            pushed = push->result() == QDialog::Accepted;
            if (push->isVisible()) push->reject();
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QAction* command = window.GetActions().actionPushToRepository;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        command->trigger();
        MOXOpeners::Install<CMOXAttachOpener>({});
        const QString trace = rows.join(" / ") + " || " + told.join(" / ");
        QVERIFY2(pushed && told.isEmpty(), qPrintable(trace));
        // Both kinds of operation must be in the push, otherwise the count below would not show
        // whether the second one repeats the fix.
        QVERIFY2(rows.contains("edited.txt: Check In") && rows.contains("local.txt: Add file"), qPrintable(trace));
        QCOMPARE(FileOnServer(server, "Demo/src/edited.txt"), QByteArray("after, and longer\n"));
        QCOMPARE(FileOnServer(server, "Demo/src/local.txt"), QByteArray("new\n"));
        // Every fix of item 201 the server was asked to save, over all saves.
        int fixesSaved = 0;
        // Goes through every recorded save and not just the last. One save with two copies of the
        // fix and two saves with one copy each both give 2 and fail.
        for (const std::string& hex : record.All(CMOXRequestSaveBrindelEventActions::kType)) {
            CMOXRequestSaveBrindelEventActions saved;
            QVERIFY(tmoxtest::RequestRecord::ReadHex(hex, saved));
            // A save without a fix list is allowed and adds nothing to the count.
            for (uint32_t i = 1; saved.m_fixActions.Get() && i <= saved.m_fixActions.Get()->GetCount(); ++i)
                if (saved.m_fixActions.Get()->GetFixDefectAction(i)->m_itemRecordID == 201) ++fixesSaved;
        }
        QCOMPARE(fixesSaved, 1);
    }

    // The push dialog's Attach runs the attach dialog without a button that
    // cancels the push; closing it (Cancel, or the close button) leaves the
    // push dialog open, and its Push still pushes.
    void closingTheAttachDialogLeavesThePushOpen_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close button") << true;
    }
    void closingTheAttachDialogLeavesThePushOpen() {
        // False dismisses the attach dialog with reject(), true with close(). The expected outcome
        // is the same for both.
        QFETCH(bool, closeButton);
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/local.txt", "new\n");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "repo Demo/src", "--line", "workdir demo Demo Demo/src " + work,
                              "--line", "trackeritem dfct 201 10 0 - - Crash on save|High|Open"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        window.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        CMOXAttachToBrindelDlg::RegisterAsAttachOpener();
        QStringList told;
        // cancelPushShown starts as true and the others as false, so the checks cannot pass if the
        // attach dialog never appeared.
        bool attachShown = false, cancelPushShown = true, openAfter = false, pushed = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
            if (!push) return;
            // This driver has handlers for the two dialogs that clicking Attach may bring up, the
            // item browser and the attach dialog itself. It is used for that click only, and the
            // push gets a driver of its own.
            tmoxqtest::Driver attach({tmoxqtest::On<CMOXBrindelBrowser>([](CMOXBrindelBrowser& browser) {
                                          auto* tree = browser.m_treewidgetDefects;
                                          // Every item is selected before accepting, so the
                                          // browser has something to return.
                                          for (int i = 0; i < tree->topLevelItemCount(); ++i)
                                              tree->topLevelItem(i)->setSelected(true);
                                          browser.accept();
                                          // If accepting did not close the browser, it is rejected
                                          // so that the nested dialog cannot stay open and block
                                          // the test.
                                          if (browser.isVisible()) browser.reject();
                                      }),
                                      tmoxqtest::On<CMOXAttachToBrindelDlg>([&](CMOXAttachToBrindelDlg& d) {
                                          attachShown = true;
                                          // Looks at the dialog's own button first, then at every
                                          // visible button labelled "Cancel Push", so that a
                                          // second button with that text would be noticed too.
                                          cancelPushShown = d.m_buttonCancelOperation->isVisible();
                                          for (QPushButton* button : d.findChildren<QPushButton*>())
                                              if (button->isVisible() &&
                                                  button->text() == QStringLiteral("Cancel Push"))
                                                  cancelPushShown = true;
                                          if (closeButton)
                                              d.close();
                                          else
                                              d.reject();
                                      })});
            // An unusable Attach button is reported through told, which makes the check for an
            // empty told fail with a readable reason.
            if (!push->m_buttonAttach->isVisible() || !push->m_buttonAttach->isEnabled())
                told << "<no Attach>";
            // The list is appended to and not assigned, so that messages from attaching and from
            // pushing both reach the final check.
            told << attach.Run([&] { push->m_buttonAttach->click(); });
            // Read between the two clicks: it shows that dismissing the attach dialog did not take
            // the push dialog down with it.
            openAfter = push->isVisible();
            push->m_editComments->setPlainText(QStringLiteral("pushed"));
            tmoxqtest::Driver driver({});
            told << driver.Run([&] { push->m_buttonSync->click(); });
            pushed = push->result() == QDialog::Accepted;
            if (push->isVisible()) push->reject();
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QAction* command = window.GetActions().actionPushToRepository;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        command->trigger();
        MOXOpeners::Install<CMOXAttachOpener>({});
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" / ")));
        QVERIFY(attachShown);
        QVERIFY(!cancelPushShown);
        QVERIFY(openAfter);
        QVERIFY(pushed);
        // The file goes in although nothing was attached, so a dismissed attach dialog does not
        // block the push itself.
        QCOMPARE(FileOnServer(server, "Demo/src/local.txt"), QByteArray("new\n"));
    }

    // The push's changelist combo lists the pending changelists in the
    // order the server gives them. Pushing into "<New changelist>" leaves
    // "<New changelist>" remembered, so the next push offers it again, not
    // the changelist the first push made.
    void pushChangelistComboKeepsTheServersOrderAndTheEntryChosen() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/local.txt", "new\n");
        tmoxtest::DevServer server;
        // The changelists are given as b, then a, so a combo sorted by name would show them the
        // other way round and fail.
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "repo Demo/src", "--line", "workdir demo Demo Demo/src " + work,
                              "--line", "changelist Demo Demo demo pending 1600000000 b", "--line",
                              "changelist Demo Demo demo pending 1600000100 a"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The defaults are a copy, so the changes take effect only once they are set back on the
        // user's options.
        CMOXDialogDefaults defaults = window.GetUserOptions().GetDialogDefaults();
        defaults.SetValue(CMOXDialogDefaults::kChangelistUse, 1);
        defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, 1);
        window.GetUserOptions().SetDialogDefaults(defaults);
        // Starts as "no changelist", so the check further down can tell whether the server really
        // assigned an ID.
        uint32_t made = kMOXNoChangelist;
        int asked = 0;
        // Stands in for the new-changelist dialog, but creates the changelist on the server over
        // the window's own connection. That way the second push finds it in the server's list. It
        // works on local variables by reference, so it has to be removed before they go out of
        // scope.
        MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
            ++asked;
            CMOXNewChangelistResult result;
            result.accepted = window.Comms()->NewChangelist("Demo", "made", made, "Demo") == 0;
            result.id = made;
            return result;
        });
        // One entry for each time the push dialog was shown. Its size also tells the handler which
        // round it is in.
        std::vector<QStringList> offered;
        QStringList current, told;
        bool pushed = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
            if (!push) return;
            QStringList names;
            QComboBox* combo = push->m_comboChangelistName;
            for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
            offered.push_back(names);
            current << push->m_comboChangelistName->currentText();
            // Only the first dialog pushes. The second is there to be read, and is rejected below
            // without sending anything.
            if (offered.size() == 1) {
                // Index 0 is "<New changelist>", as the check on offered[0] confirms. Pushing with
                // it selected is what calls the opener above.
                push->m_comboChangelistName->setCurrentIndex(0);
                push->m_editComments->setPlainText(QStringLiteral("pushed"));
                tmoxqtest::Driver driver({});
                told = driver.Run([&] { push->m_buttonSync->click(); });
                pushed = push->result() == QDialog::Accepted;
            }
            if (push->isVisible()) push->reject();
        });
        QAction* command = window.GetActions().actionPushToRepository;
        for (int round = 0; round < 2; ++round) {
            // The first push has already added local.txt, so a further local file gives the second
            // dialog a difference to list.
            if (round == 1) dir.write("work/second.txt", "second\n");
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            command->trigger();
            // Makes sure that the dialog of this round was really shown before the next round
            // starts, and that offered holds one entry per round.
            QTRY_VERIFY_WITH_TIMEOUT(offered.size() == size_t(round + 1), 5000);
        }
        MOXOpeners::Install<CMOXNewChangelistOpener>({});
        // One question over both rounds: the second dialog merely offers a new changelist and does
        // not make one.
        QVERIFY2(pushed && told.isEmpty() && asked == 1, qPrintable(told.join(" / ")));
        QVERIFY(made != kMOXNoChangelist);
        QCOMPARE(offered[0], (QStringList{"<New changelist>", "b", "a"}));
        // The changelist made by the first push comes last, behind the two seeded ones, whose
        // order is unchanged.
        QCOMPARE(offered[1], (QStringList{"<New changelist>", "b", "a", "made"}));
        // With a remembered changelist this would read "made". The entry the user picked is kept
        // instead.
        QCOMPARE(current[1], QStringLiteral("<New changelist>"));
        // The stored setting agrees with the combo: no ID is remembered, although the first push
        // did make a changelist.
        QCOMPARE(window.GetSettings().rememberLastChangelistID, uint32_t(kMOXNoChangelist));
    }

    // A file the user checked out on another computer is asked about by the
    // push's check-in with the user's default on: Yes checks it in, No
    // leaves it checked out and says nothing more; with the default off it
    // goes unasked. The local copy stays as the user left it.
    void pushAsksAboutAFileCheckedOutOnAnotherComputer() {
        const int yes = CVRMessageBox::MBYes, no = CVRMessageBox::MBNo;
        // Each row gives the warning setting, the answers to feed to the prompts and whether the
        // edit should reach the server. The number of answers is also the number of questions
        // expected, so "warning off" with an empty list demands that nothing is asked.
        const struct {
            const char* name;
            bool warn;  // CheckInFileDefault_WarnForDiffCheckout
            std::deque<int> answers;
            bool checkedIn;
        } rows[] = {
            {"Yes", true, {yes}, true},
            {"No", true, {no}, false},
            {"warning off", false, {}, true},
        };
        // Each row gets a new folder, server and window. Inside the body, a string list also
        // called rows hides this table.
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/work";
            dir.write("work/edited.txt", "before\n");
            {
                // Makes edited.txt known at version 1, so that the edit that follows is offered as
                // a check-in.
                CMOXClientHiddenFile metadata{CZQString(work.c_str())};
                metadata.CreateHiddenFile("Demo", "Demo/src", "MID-1", 1);
                const CZQString version("1");
                const std::string path = work + "/edited.txt";
                tmoxtest::SetFileTime(path, kRecorded);
                CVRDateTime when;
                when.SetDateTimeFromSeconds(kRecorded);
                metadata.UpdateServerFileInfo("edited.txt", tmoxtest::FileCRC32(path), when, &version);
            }
            dir.write("work/edited.txt", "after, and longer\n");
            tmoxtest::SetFileTime(work + "/edited.txt", kRecorded + 90);
            // The checkout belongs to the same user and the same folder. Only computer=desk sets
            // it apart, so the question can come from nothing but the different computer.
            const std::vector<std::string> seed{
                "--line", "repo Demo/src", "--line", "file Demo/src/edited.txt text 1 0 before\\n", "--line",
                "workdir demo Demo Demo/src " + work, "--line",
                "checkout demo Demo Demo/src/edited.txt exclusive computer=desk " + work};
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
            QVERIFY(view);
            // Set before the dialog opens, on a copy that is then written back to the user's
            // options.
            CMOXDialogDefaults defaults = window.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kCheckInWarnForDiffCheckout, row.warn);
            window.GetUserOptions().SetDialogDefaults(defaults);

            // Answers the prompts in order and notes their text and buttons. It must exist before
            // Push is clicked, as the question comes up in the middle of the push.
            tmoxqtest::PromptScript script(row.answers);
            QStringList rows, told;
            bool pushed = false;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
                if (!push) return;
                Rows(*push->GetActiveView()->model(), QModelIndex(), rows);
                push->m_editComments->setPlainText(QStringLiteral("pushed"));
                tmoxqtest::Driver driver({});
                told = driver.Run([&] { push->m_buttonSync->click(); });
                pushed = push->result() == QDialog::Accepted;
                if (push->isVisible()) push->reject();
            });
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QAction* command = window.GetActions().actionPushToRepository;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            command->trigger();
            const QString trace = QString(row.name) + ": " + rows.join(" / ") + " || " + told.join(" / ") +
                                  " || " + QString::number(script.asked.size());
            // Answering No still ends with an accepted dialog and no message: declining a file is
            // not an error.
            QVERIFY2(pushed && told.isEmpty(), qPrintable(trace));
            QVERIFY2(rows.contains(QStringLiteral("edited.txt: Check In")), qPrintable(trace));
            // Catches a missing question as well as an extra one: one for Yes and for No, none
            // with the warning off.
            QVERIFY2(script.asked.size() == row.answers.size(), qPrintable(trace));
            // Without answers there was no question, and asked[0] and buttons[0] would not exist.
            if (!row.answers.empty()) {
                const std::string here = window.Comms()->GetClientDescription().GetSafeStringPtr();
                // The whole text is compared, including the spaces that line up the values. It
                // names the folder twice, once on desk and once on this client, whose name is
                // taken from the connection since it varies by machine.
                const std::string question =
                    "The file was checked out from a different computer.\n\nFile:                          "
                    "Demo/src/edited.txt\nChecked out from:   " + work + " on desk\nChecking in from:     " + work +
                    " on " + here + "\n\nDo you want to continue?";
                QVERIFY2(script.asked[0] == question, script.asked[0].c_str());
                // Order counts in this comparison, so the buttons must be offered in just this
                // sequence.
                const std::vector<CVRMessageBox::ButtonId> offered = {CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                                                                      CVRMessageBox::MBNo, CVRMessageBox::MBNoAll,
                                                                      CVRMessageBox::MBCancel};
                QVERIFY2(script.buttons[0] == offered, row.name);
            }
            // After No the server still has the first text, "before", while the local edit checked
            // below is kept.
            QCOMPARE(FileOnServer(server, "Demo/src/edited.txt"),
                     row.checkedIn ? QByteArray("after, and longer\n") : QByteArray("before\n"));
            QCOMPARE(tmoxtest::TempDir::read(work + "/edited.txt"), std::string("after, and longer\n"));
        }
    }

    // The check-in minimum holds a push's comment only when files the user
    // already has checked out go in; an edited file the push must check out
    // first is not held to it. A refused comment sends nothing and leaves the
    // dialog open.
    void pushHoldsTheCommentToTheCheckInMinimumOnlyForCheckedOutFiles() {
        // The two rows differ only in whether the file is already checked out. The told column
        // also settles the rest: an empty list means that the push must succeed, a message that it
        // must be refused.
        const struct {
            const char* name;
            bool checkedOut;  // the user holds edited.txt checked out here
            QStringList told;
        } rows[] = {
            {"only a file to check out first", false, {}},
            {"one checked-out file", true, {"Comments must be at least 5 characters long."}},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/work";
            dir.write("work/edited.txt", "before\n");
            {
                CMOXClientHiddenFile metadata{CZQString(work.c_str())};
                metadata.CreateHiddenFile("Demo", "Demo/src", "MID-1", 1);
                const CZQString version("1");
                const std::string path = work + "/edited.txt";
                tmoxtest::SetFileTime(path, kRecorded);
                CVRDateTime when;
                when.SetDateTimeFromSeconds(kRecorded);
                metadata.UpdateServerFileInfo("edited.txt", tmoxtest::FileCRC32(path), when, &version);
            }
            dir.write("work/edited.txt", "after, and longer\n");
            tmoxtest::SetFileTime(work + "/edited.txt", kRecorded + 90);
            std::vector<std::string> seed{"--line", "repo Demo/src", "--line",
                                          "file Demo/src/edited.txt text 1 0 before\\n", "--line",
                                          "workdir demo Demo Demo/src " + work};
            // Without a computer= part the checkout counts as made on this computer, so no
            // question about a different one gets in the way.
            if (row.checkedOut) {
                seed.push_back("--line");
                seed.push_back("checkout demo Demo Demo/src/edited.txt exclusive " + work);
            }
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
            QVERIFY(view);
            QStringList rows, told;
            bool pushed = false;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* push = qobject_cast<CMOXSyncRepositoryDlg*>(dialog);
                if (!push) return;
                Rows(*push->GetActiveView()->model(), QModelIndex(), rows);
                // The server's minimums, which the mainline follows.
                const std::shared_ptr<CMOXOptions> options = window.ClientCache()->GetServerOptions(nullptr);
                if (!options) return;
                // Set while the dialog is already open, so the push has to read the minimums when
                // Push is clicked. Add and remove are set to 0, which leaves the check-in minimum
                // as the only one that could refuse the comment.
                options->m_minCommentLengthForCheckin = 5;
                options->m_minCommentLengthForAdd = 0;
                options->m_minCommentLengthForRemove = 0;
                // Two characters against a minimum of five: too short if the rule applies, and
                // accepted if it does not.
                push->m_editComments->setPlainText(QStringLiteral("ab"));
                tmoxqtest::Driver driver({});
                told = driver.Run([&] { push->m_buttonSync->click(); });
                pushed = push->result() == QDialog::Accepted;
                // Needed for the refused row, where the dialog is meant to stay open after the
                // click.
                if (push->isVisible()) push->reject();
            });
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QAction* command = window.GetActions().actionPushToRepository;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            command->trigger();
            const QString trace = QString(row.name) + ": " + rows.join(" / ") + " || " + told.join(" / ");
            // Compares the whole list, so the refusal must be told once and with exactly this
            // text.
            QVERIFY2(told == row.told, qPrintable(trace));
            QVERIFY2(pushed == row.told.isEmpty(), qPrintable(trace));
            // After a refusal the server must still hold the first text, which shows that nothing
            // was sent before the comment was checked.
            QCOMPARE(FileOnServer(server, "Demo/src/edited.txt"),
                     row.told.isEmpty() ? QByteArray("after, and longer\n") : QByteArray("before\n"));
            QCOMPARE(tmoxtest::TempDir::read(work + "/edited.txt"), std::string("after, and longer\n"));
        }
    }

    // The comment rule of a push is the strictest minimum among the kinds of
    // operation that run; equal minimums keep the earlier kind.
    void commentRuleTakesTheStrictestMinimum() {
        // Three minimums, three flags for the kinds that run, and the expected rule: 0 for none, 1
        // for check-in, 2 for add and 6 for remove. Take {3, 4, 4} with all three running: add's 4
        // beats check-in's 3, remove's 4 only equals it, so the rule is 2. In {5, 4, 9} with
        // check-ins alone, the 9 is ignored because no removal runs.
        const struct {
            int checkin, add, remove;
            bool checkIns, adds, removes;
            int rule;
        } rows[] = {
            {0, 0, 0, true, true, true, 0},    // no minimum anywhere
            {3, 0, 0, true, true, true, 1},    // check-in alone asks
            {3, 3, 0, true, true, false, 1},   // equal: the earlier kind
            {3, 4, 0, true, true, false, 2},   // add stricter
            {3, 4, 5, true, true, true, 6},    // remove stricter still
            {3, 4, 4, true, true, true, 2},    // remove equal to add: add
            {5, 4, 9, true, false, false, 1},  // only check-ins run
            {5, 4, 9, false, false, true, 6},  // only removals run
            {-2, 0, 0, true, false, false, 0},  // a negative minimum counts as none
        };
        for (const auto& row : rows) {
            // Needs neither server nor window: the rule follows from the options and the three
            // flags alone.
            CMOXMainlineOptions options;
            options.m_minCommentLengthForCheckin = static_cast<int16_t>(row.checkin);
            options.m_minCommentLengthForAdd = static_cast<int16_t>(row.add);
            options.m_minCommentLengthForRemove = static_cast<int16_t>(row.remove);
            // The rule is converted to int, so a failed comparison prints both numbers.
            QCOMPARE(int(CMOXSyncRepositoryDlg::CommentRule(options, row.checkIns, row.adds, row.removes)),
                     row.rule);
        }
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc file is included below and has to come
// after the class definition.
TMOX_QTEST_CLASS(CMOXDocWindowPushTest)
#include "CMOXDocWindowPush_test.moc"

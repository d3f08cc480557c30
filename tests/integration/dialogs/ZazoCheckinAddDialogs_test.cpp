// The host check-in and add dialogs and the tracker add-in's changelist
// selection, against the development server: the controls each host kind
// sees, the comment limit, the local-file choice and file type given back
// as they came, Cancel leaving the set as it was, the changelist id of the
// hosts that pick the changelist later, the buttons that open the label,
// code review, attach and new-changelist dialogs, and the conflict check of
// an existing changelist's issue links.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoChangelistSelectionDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/ZazoIntegrationPromptBox.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zazotest;

namespace {

// Looks at the widget's own hidden flag. That also works for dialogs that are built but never
// shown, where isVisible would be false for everything.
bool Shown(const QWidget* widget) { return !widget->isHidden(); }

// The set as one string. Taken before and after a cancelled dialog, it shows in a single
// comparison that nothing was copied into the set.
QString Written(const CZazoActionOptions& options) {
    CZQString text;
    options.ToString(text);
    return Q(text);
}

// The host numbers the two control tables run through. 10 and 11 are left out, so the last entry,
// at index 10, is host 12. Both tables are matched to this array by position and loop to 11: a
// host added here needs a row in each and a new limit.
const int kHosts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
// The callers take constData() within the same expression, while the returned array still exists.
QByteArray HostRow(int host) { return QString("host %1").arg(host).toUtf8(); }

// Starts a server that knows the user ann and the mainline Main with the files a.c and b.c. The
// extra lines follow the fixed ones, so they can refer to Main and its files. The login is saved
// only after a successful start, and it replaces the one saved before: a test that starts its own
// server has to save the shared server's login again when it ends.
bool StartServer(tmoxtest::DevServer& server, const QStringList& lines = {}) {
    std::vector<std::string> args = {"--user", "ann:pw",
                                     "--line", "mainline Main MID-1",
                                     "--line", "file Main/a.c text 1 1000 alpha",
                                     "--line", "file Main/b.c text 1 1000 beta"};
    for (const QString& line : lines) {
        args.push_back("--line");
        args.push_back(line.toStdString());
    }
    if (!server.Start(args)) return false;
    SaveLogin(server, "ann", "pw");
    return true;
}

// Up to two fixed paths; a count above 2 still gives two. No test creates them on disk, so they
// suit tests in which the dialog does not need a working directory. Where one is needed,
// MakeWorkingDirectory and a temporary folder are used.
struct Paths : CZQStringList {
    explicit Paths(int count = 2) {
        if (count >= 1) AddStringToList(CZQString("/work/a.c"));
        if (count >= 2) AddStringToList(CZQString("/work/b.c"));
    }
};

// The pending changelists of Main the server holds, by name.
uint32_t ChangelistNamed(CConnectionContext& context, const char* name) {
    // Handed over by reference and filled by the call. The list belongs to this function
    // afterwards, which is why its contents and then the list itself are deleted at the end.
    CMOXChangelistList* list = nullptr;
    context.GetDocument().Comms()->GetChangelistsForDialogCombo(list, CZQString("Main"), CZQString("Main"),
                                                                nullptr);
    // Stays at 0xFFFFFFFF when the name is not found or no list came back; the callers test for
    // that value before they rely on the id.
    uint32_t id = 0xFFFFFFFFu;
    // The list counts from 1, so the loop includes GetCount() itself. It does not stop at a match:
    // of two changelists with the same name, the later one's id is returned.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXChangelist* changelist = list->FetchChangelistAt(i))
            if (changelist->m_name == name) id = changelist->GetDBRecordID();
    if (list) list->EmptyListAndDeleteContents();
    delete list;
    return id;
}

// A context whose comparison of a server file with a local one only records
// the file type and text encoding it was asked for.
class DiffRecordingContext : public CConnectionContext {
public:
    DiffRecordingContext() : CConnectionContext(CZQString("Eclipse"), true) {}
    using CConnectionContext::LaunchDiff;
    // Notes the call and reports success without opening anything. An entry reads like "Main/a.c
    // type2 [ISO-8859-15]". The using declaration above keeps the base class's other LaunchDiff
    // overloads visible, which this override would otherwise hide.
    bool LaunchDiff(QWidget* /*parent*/, const CZQString& /*branch*/, const CZQString& repoFilePath,
                    const CZQString& /*version*/, const CZQString& /*localPath*/, int32_t fileType,
                    const CZQString& encoding) override {
        launches << QString("%1 type%2 [%3]").arg(Q(repoFilePath)).arg(fileType).arg(Q(encoding));
        return true;
    }
    QStringList launches;
};

// A context that records the cursor shown at each connect it is asked for.
class CursorRecordingContext : public CConnectionContext {
public:
    CursorRecordingContext() : CConnectionContext(CZQString("Eclipse"), true) {}
    using CConnectionContext::Connect;
    // Notes the cursor before it passes the call on, so the entry is what the user saw when the
    // connect was asked for; -1 stands for no override cursor. The base class still does the
    // connecting, so a dialog using this context works as usual.
    uint8_t Connect(QWidget* parent, bool prompt, bool force) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursors << (cursor ? int(cursor->shape()) : -1);
        return CConnectionContext::Connect(parent, prompt, force);
    }
    QList<int> cursors;
};

}  // namespace

// Most tests use one server and one logged-in context, and what a test adds to that server stays
// for the tests after it: "Pending One" from the start, later the changelists made through the
// dialogs. Tests that need other server settings start a server of their own, connect a context of
// their own, and then save the shared login again.
class ZazoCheckinAddDialogsTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    // A pointer because the context can be made only after the server runs and the login is saved,
    // which initTestCase does in that order.
    std::unique_ptr<CConnectionContext> m_context;

private slots:
    // The pending changelist and the label Rel-1 are added here because several tests look them up
    // by name. Connect is told not to prompt, so it has to manage with the login StartServer
    // saved; 0 is its success value.
    void initTestCase() {
        QVERIFY2(StartServer(m_server,
                             {"changelist Main Main ann pending 1000 Pending One", "label Rel-1 Main/a.c 1"}),
                 m_server.error().c_str());
        m_context.reset(new CConnectionContext(CZQString("Eclipse"), true));
        QCOMPARE(int(m_context->Connect(nullptr, false, false)), 0);
    }
    // The context disconnects while the server is still running; the server is a member and goes
    // only with the test object.
    void cleanupTestCase() {
        m_context->Disconnect(true);
        m_context.reset();
    }

    void checkinControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("recursiveShown");
        QTest::addColumn<bool>("recursiveEnabled");
        QTest::addColumn<bool>("commentsShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("promptBox");
        QTest::addColumn<bool>("changelistComboShown");
        QTest::addColumn<int>("dialogType");
        // recursive shown, enabled (a folder selection: whatever the host,
        // it may be checked in recursively), comments, cancel, prompt box,
        // changelist combo, dialog type.
        const struct {
            bool cells[6];
            int type;
        } rows[] = {
            {{true, true, true, true, false, true}, 2},    {{false, true, true, true, false, true}, 2},
            {{true, true, false, true, true, false}, 54},  {{true, true, false, false, true, false}, 54},
            {{true, true, true, true, false, true}, 2},    {{true, true, true, true, false, true}, 2},
            {{true, true, true, true, false, true}, 2},    {{true, true, true, true, false, true}, 2},
            {{false, true, false, false, true, true}, 54}, {{true, true, true, true, true, true}, 2},
            {{true, true, true, true, false, true}, 2},
        };
        // Row i belongs to kHosts[i]: the ninth row is host 8, the eleventh host 12. The cells are
        // streamed in the order the columns were added, with the dialog type last.
        for (int i = 0; i < 11; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData())
                << kHosts[i] << rows[i].cells[0] << rows[i].cells[1] << rows[i].cells[2] << rows[i].cells[3]
                << rows[i].cells[4] << rows[i].cells[5] << rows[i].type;
    }
    // Runs the dialog twice for a host: first as a folder selection, where the table holds, then
    // for files only, where Recursive has to be disabled whatever the host. The next to last
    // argument of PromptForOptions makes the difference.
    void checkinControlsByHost() {
        QFETCH(int, host);
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        const Paths paths;
        int result = -1;
        bool seen = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
            // Checked after the run. If the dialog never came up, the checks in this step would be
            // passed over without a failure.
            seen = true;
            QTEST(Shown(d.m_checkRecursive), "recursiveShown");
            QTEST(d.m_checkRecursive->isEnabled(), "recursiveEnabled");
            QTEST(Shown(d.m_editComments), "commentsShown");
            // Compared with the comments column on purpose: the files field is shown and hidden
            // together with the comments.
            QTEST(Shown(d.m_editFiles), "commentsShown");
            QTEST(Shown(d.m_buttonCancel), "cancelShown");
            // The box is created only for some hosts, so its pointer is tested and not its
            // visibility. m_checkOverwrite below is handled the same way and exists for host 8
            // alone.
            QTEST(d.m_checkPromptForIntegration != nullptr, "promptBox");
            QTEST(Shown(d.m_comboChangelistName), "changelistComboShown");
            QTEST(int(d.GetDialogType()), "dialogType");
            QCOMPARE(d.m_checkOverwrite != nullptr, host == 8);
            // The advanced check-in's extra box is laid out with the local
            // file options, not left loose over the dialog.
            if (d.m_checkOverwrite) {
                QVERIFY(d.m_frameHandleLocal->isAncestorOf(d.m_checkOverwrite));
                QVERIFY(VRQtFindLayoutForWidget(d.m_checkOverwrite) != nullptr);
            }
            // Two paths: no Differences.
            QVERIFY(!Shown(d.m_buttonDiff));
            QCOMPARE(d.m_checkApplyCommentsToAll->isEnabled(), host != 6);
            // Ends the dialog with 0, the value expected in result after the run; result starts at
            // -1, so it has to have been written.
            d.done(0);
        })});
        driver.Run([&] {
            CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, host, CZQString("Main"), CZQString("Main"),
                                              paths, result, &options, true, nullptr);
        });
        QVERIFY(seen);
        QCOMPARE(result, 0);
        // Files only: never recursive.
        bool filesRecursive = true;
        tmoxqtest::Driver files({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
            filesRecursive = d.m_checkRecursive->isEnabled();
            d.done(0);
        })});
        files.Run([&] {
            CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, host, CZQString("Main"), CZQString("Main"),
                                              paths, result, &options, false, nullptr);
        });
        QVERIFY(files.Done());
        QVERIFY(!filesRecursive);
    }

    // Differences are offered for one path only, never to the tracker.
    void checkinDiffButton() {
        // Host 1 is the tracker; 0 and 5 stand for the hosts that do offer Differences for a
        // single path.
        for (int host : {0, 1, 5}) {
            const Paths one(1);
            CZazoCheckinOptions options{CMOXDialogDefaults()};
            CZazoCheckInDlg dialog(nullptr, *m_context, host, options, CZQString("Main"), CZQString("Main"),
                                   one, CZQString());
            QCOMPARE(Shown(dialog.m_buttonDiff), host != 1);
            // Binding for host 1 only, where the button must be hidden. For the other hosts the
            // second half is true and nothing is asked of the button.
            QVERIFY(!Shown(dialog.m_buttonIntegrateWithZQ) || host != 1);
        }
    }

    // Differences of one file compare it as text in the text encoding its
    // mainline sets (the mainline's own, else the server's).
    void checkinDiffUsesTheMainlineTextEncoding_data() {
        QTest::addColumn<QString>("encoding");  // the mainline's UTF-8 text encoding, "" for none set
        QTest::newRow("mainline sets one") << "ISO-8859-15";
        QTest::newRow("server default") << "";
    }
    void checkinDiffUsesTheMainlineTextEncoding() {
        QFETCH(QString, encoding);
        // This test has a server of its own because it changes the options of Main. StartServer
        // replaces the saved login, so the guard below puts the shared one back on every way out,
        // a failed check included. It is a unique_ptr used for its deleter: the deleter would not
        // run for a null pointer, so `this` is passed as some non-null value, and nothing is
        // deleted.
        tmoxtest::DevServer server;
        // The later tests log in to the shared server again, whatever happens here.
        const std::unique_ptr<void, std::function<void(void*)>> relogin(
            this, [this](void*) { SaveDevServerLogin(m_server.port(), "ann", "pw"); });
        QVERIFY2(StartServer(server, {"mainlineoptions Main"}), server.error().c_str());
        DiffRecordingContext context;
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // Stores the encoding as the mainline's own override of the Unicode settings. In the other
        // row this is skipped, and the server's setting applies.
        if (!encoding.isEmpty()) {
            CMOXMainlineOptions options;
            options.SetMainlineName(CZQString("Main"));
            options.GetOverridesNonConst().Set(CMOXOptionsOverrides::kUnicode, true);
            options.m_useUTF8ForAllText = true;
            options.m_utf8Encoding = CZQString(encoding.toUtf8().constData());
            QCOMPARE(int(context.ClientCache()->SetBranchProperties(CZQString("Main"), CZQString("Main"), 0, 0,
                                                                    false, &options, true)),
                     0);
        }
        QTemporaryDir folder;
        // Ties the folder to the repository Main of the branch Main. That is how the local path
        // a.c can turn into the repository path Main/a.c in the recorded launch.
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CZQStringList one;
        FillList(one, {folder.path() + "/a.c"});
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        CZazoCheckInDlg dialog(nullptr, context, 0, options, CZQString("Main"), CZQString("Main"), one,
                               CZQString());
        tmoxqtest::Driver driver({});
        // The driver has no steps and the list of boxes must be empty: the comparison has to be
        // reached without a question or an error message.
        QCOMPARE(driver.Run([&] { dialog.m_buttonDiff->click(); }), QStringList());
        QCOMPARE(context.launches, QStringList{"Main/a.c type2 [" + encoding + "]"});
        context.Disconnect(true);
    }

    // Differences of a folder compare its working directory with the
    // server's repository in the branch, whose properties the server gives:
    // the comparison opens also while the context's branch tree does not
    // hold the branch (emptied here, as for a branch made since the tree
    // was read).
    void checkinFolderDiffAsksTheServerForTheBranch() {
        tmoxtest::DevServer server;
        // The same guard as in the encoding test. It is set up before StartServer, which is the
        // call that replaces the saved login.
        const std::unique_ptr<void, std::function<void(void*)>> relogin(
            this, [this](void*) { SaveDevServerLogin(m_server.port(), "ann", "pw"); });
        QVERIFY2(StartServer(server), server.error().c_str());
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        auto& models = context.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        if (CMOXBranchTreeModel* tree = models.GetBranchTreeModel()) {
            // Empties the tree, and the check after it proves that Main is gone from it. If the
            // branch were still cached, the dialog could find it there and the test would say
            // nothing about asking the server. The search result is held in a unique_ptr so that a
            // branch found after all is freed.
            tree->RemoveDeletedMainlinesFromCache(nullptr);
            const CZQString main("Main");
            QVERIFY(!std::unique_ptr<CMOXBranch>(tree->FindMOXBranchByName(main, main)));
        }
        QTemporaryDir folder;
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CZQStringList one;
        FillList(one, {folder.path()});
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        CZazoCheckInDlg dialog(nullptr, context, 0, options, CZQString("Main"), CZQString("Main"), one,
                               CZQString());
        // Set by hand because the constructor is not told whether folders were selected. Without
        // it the path would be treated as a file.
        dialog.m_folderSelection = true;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXWorkingDirDiffDlg>([](CMOXWorkingDirDiffDlg& diff) {
            diff.reject();
        })});
        QCOMPARE(driver.Run([&] { dialog.m_buttonDiff->click(); }), QStringList());
        // All steps taken means that the working directory comparison did open; it was then
        // rejected at once.
        QVERIFY(driver.Done());
        context.Disconnect(true);
    }

    // The files for the attach dialog are looked up on the server under a
    // wait cursor, which goes when they are known.
    void checkinAttachLooksUpFilesUnderAWaitCursor() {
        CursorRecordingContext context;
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // Drops the entry made by the connect just above, so the list holds only what the attach
        // lookup asks for.
        context.cursors.clear();
        QTemporaryDir folder;
        QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
        CZQStringList paths;
        FillList(paths, {folder.path() + "/a.c", folder.path() + "/b.c"});
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        CZazoCheckInDlg dialog(nullptr, context, 0, options, CZQString("Main"), CZQString("Main"), paths,
                               CZQString());
        // Takes whatever modal window opens first and rejects it from the event loop, once it is
        // running, rather than from within this callback. Which dialog it is does not matter; the
        // test is about the time before it.
        tmoxqtest::Driver driver({[&](QWidget* modal) {
            if (auto* shown = qobject_cast<QDialog*>(modal))
                tmoxqtest::ActFromTheEventLoop(shown, [shown] { shown->reject(); });
            return true;
        }});
        driver.Run([&] { dialog.slotZazoAttach(); });
        // Two connects are expected, both under the wait cursor. A -1 in the list would mean that
        // the server was asked before the cursor was set.
        QCOMPARE(context.cursors, (QList<int>{int(Qt::WaitCursor), int(Qt::WaitCursor)}));
        // No override cursor may be left: Qt keeps them on a stack, so one set too often would
        // stay on the whole application.
        QVERIFY(!QGuiApplication::overrideCursor());
        context.Disconnect(true);
    }

    // Differences for a path outside any working directory: the missing
    // hidden file is reported and nothing else happens.
    void checkinDiffWithoutWorkingDirectory() {
        // A fresh temporary folder that MakeWorkingDirectory was not called for, so it lacks the
        // hidden file the repository is read from. The file a.c itself does not exist either; the
        // message still names its path.
        QTemporaryDir folder;
        CZQStringList one;
        FillList(one, {folder.path() + "/a.c"});
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        CZazoCheckInDlg dialog(nullptr, *m_context, 0, options, CZQString("Main"), CZQString("Main"), one,
                               CZQString());
        tmoxqtest::Driver driver({});
        const QStringList boxes = driver.Run([&] { dialog.m_buttonDiff->click(); });
        QCOMPARE(boxes, QStringList{"Unable to determine a repository for " + folder.path() +
                                    "/a.c because of missing hidden file."});
    }

    // Comments shorter than 4097 bytes pass (white space around them not
    // counted); hidden comments are not checked.
    void checkinCommentLimit_data() {
        // The limit is on UTF-8 bytes after trimming. The row with white space has 3 + 4096 + 3 =
        // 4102 characters and passes as 4096. U+00E9 takes two bytes, so 2048 of them make 4096
        // and pass, while 2049 make 4098 and are refused, although both are far below the limit in
        // characters. Host 3 hides the comments, so its 5000 go through.
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4096") << 0 << QString(4096, 'x') << true;
        QTest::newRow("4097") << 0 << QString(4097, 'x') << false;
        QTest::newRow("4096 with white space") << 0 << "  \n" + QString(4096, 'x') + " \t\n" << true;
        QTest::newRow("4096 bytes of two-byte characters") << 0 << QString(2048, QChar(0xE9)) << true;
        QTest::newRow("4098 bytes of two-byte characters") << 0 << QString(2049, QChar(0xE9)) << false;
        QTest::newRow("hidden, 5000") << 3 << QString(5000, 'x') << true;
    }
    void checkinCommentLimit() {
        QFETCH(int, host);
        QFETCH(QString, comment);
        QFETCH(bool, accepted);
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        const Paths paths;
        int result = -1;
        bool stillOpen = false;
        std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
            d.m_editComments->setPlainText(comment);
            // Turned off so that OK does not go on to settle a changelist, which could open
            // another dialog.
            d.m_checkCheckInChangelist->setChecked(false);
            d.m_buttonOK->click();
            stillOpen = d.isVisible();
            // Only a refused dialog is still open and has to be ended here. On one that was
            // accepted, done(0) would replace the result.
            if (stillOpen) d.done(0);
        })};
        tmoxqtest::Driver driver(steps);
        bool copied = false;
        const QStringList boxes = driver.Run([&] {
            copied =
                CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, host, CZQString("Main"),
                                                  CZQString("Main"), paths, result, &options, false, nullptr);
        });
        QCOMPARE(copied, accepted);
        QCOMPARE(stillOpen, !accepted);
        if (accepted) {
            // The comment is kept exactly as typed, with the white space around it in the third
            // row and with the hidden 5000 characters of host 3: trimming serves the count, not
            // the text.
            QCOMPARE(Q(options.GetCheckInOptions()->GetComment()), comment);
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes, QStringList{"Comments must be less than 4097 characters long."});
        }
    }

    // The local-file choice comes back as it went out, through the set's
    // string; Cancel leaves the set as it was.
    void checkinLocalFilesRoundTrip() {
        // For each of the four entries the choice goes through dialog, set, string, set and dialog
        // again. The set read back is then put through a cancelled dialog that changes the choice
        // and the comment.
        const Paths paths;
        for (int item = 0; item < 4; ++item) {
            CZazoCheckinOptions options{CMOXDialogDefaults()};
            int result = -1;
            {
                tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
                    d.m_comboHandleLocalFiles->setCurrentIndex(item);
                    d.m_checkCheckInChangelist->setChecked(false);
                    d.m_buttonOK->click();
                })});
                bool copied = false;
                driver.Run([&] {
                    copied = CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                               CZQString("Main"), paths, result, &options,
                                                               false, nullptr);
                });
                QVERIFY(copied);
                QCOMPARE(result, 1);
            }
            CZQString text;
            QVERIFY(options.ToString(text));
            CZazoCheckinOptions again(text);
            QVERIFY(again.IsValid());
            // Of the four entries only the second, index 1, keeps the files checked out.
            QCOMPARE(again.GetCheckInOptions()->m_keepCheckedOut, item == 1);
            CZazoCheckInDlg reopened(nullptr, *m_context, 0, again, CZQString("Main"), CZQString("Main"),
                                     paths, CZQString());
            QCOMPARE(reopened.m_comboHandleLocalFiles->currentIndex(), item);

            const QString before = Written(again);
            tmoxqtest::Driver cancel({tmoxqtest::On<CZazoCheckInDlg>([](CZazoCheckInDlg& d) {
                // For the last entry, 3, this changes nothing. The comment typed next makes sure
                // that there is a difference to discard in that round as well.
                d.m_comboHandleLocalFiles->setCurrentIndex(3);
                d.m_editComments->setPlainText("changed");
                d.m_buttonCancel->click();
            })});
            // Starts as true, the opposite of what Cancel has to return, so a call that never
            // happened would fail the check.
            bool copied = true;
            cancel.Run([&] {
                copied = CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                           CZQString("Main"), paths, result, &again, false,
                                                           nullptr);
            });
            QVERIFY(!copied);
            QCOMPARE(result, 0);
            QCOMPARE(Written(again), before);
        }
    }

    // Hosts that pick the changelist later get id 0 for a checked box; the
    // others settle the list's choice (none unchecked).
    void checkinChangelistIdByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<uint>("id");
        QTest::newRow("host 2 checked") << 2 << true << 0u;
        QTest::newRow("host 3 checked") << 3 << true << 0u;
        QTest::newRow("host 3 unchecked") << 3 << false << 0xFFFFFFFFu;
        QTest::newRow("host 0 unchecked") << 0 << false << 0xFFFFFFFFu;
    }
    // Host 0 appears only with the box off: with it on, the changelist comes from the list, which
    // checkinChangelistFromList covers.
    void checkinChangelistIdByHost() {
        QFETCH(int, host);
        QFETCH(bool, checked);
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        const Paths paths;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
            d.m_checkCheckInChangelist->setChecked(checked);
            d.m_buttonOK->click();
        })});
        bool copied = false;
        driver.Run([&] {
            copied =
                CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, host, CZQString("Main"),
                                                  CZQString("Main"), paths, result, &options, false, nullptr);
        });
        QVERIFY(copied);
        QTEST(uint(options.GetChangelistID()), "id");
    }

    // An existing changelist: its id; "<New changelist>": the new-changelist
    // dialog makes one on the server.
    void checkinChangelistFromList() {
        // One set serves both runs, so the second dialog opens with the id of "Pending One"
        // already stored and has to replace it.
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        const Paths paths;
        int result = -1;
        const uint32_t pending = ChangelistNamed(*m_context, "Pending One");
        QVERIFY(pending != 0xFFFFFFFFu);
        {
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
                d.m_checkCheckInChangelist->setChecked(true);
                // Found by its text, as the position depends on what the server holds by then;
                // other tests add changelists too.
                d.m_comboChangelistName->setCurrentIndex(d.m_comboChangelistName->findText("Pending One"));
                d.m_buttonOK->click();
            })});
            bool copied = false;
            driver.Run([&] {
                copied = CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                           CZQString("Main"), paths, result, &options, false,
                                                           nullptr);
            });
            QVERIFY(copied);
            QCOMPARE(options.GetChangelistID(), pending);
        }
        bool renameShown = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
                                      d.m_checkCheckInChangelist->setChecked(true);
                                      // Row 0 is the "<New changelist>" row. OK then opens the
                                      // new-changelist dialog from inside the click, and the
                                      // second step names and accepts it before the click returns.
                                      d.m_comboChangelistName->setCurrentIndex(0);
                                      d.m_buttonOK->click();
                                  }),
                                  tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                                      renameShown = true;
                                      d.m_editName->setText("Made In Check-in");
                                      d.m_buttonOk->click();
                                  })});
        bool copied = false;
        driver.Run([&] {
            copied =
                CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                  CZQString("Main"), paths, result, &options, false, nullptr);
        });
        QVERIFY(renameShown);
        QVERIFY(copied);
        // Asked of the server and not read from the dialog, so it proves that the changelist
        // exists there and that the copied id is the server's.
        const uint32_t made = ChangelistNamed(*m_context, "Made In Check-in");
        QVERIFY(made != 0xFFFFFFFFu);
        QCOMPARE(options.GetChangelistID(), made);
    }

    // The tracker's check-in of server locations on two branches: the
    // branch shown as "<Multiple branches>", the changelist section off,
    // the mainline's labels still offered, the comment and the paths shown,
    // no Recursive.
    void trackerCheckinOfTwoBranches() {
        CZazoLocationDataList locations;
        // A reference has three parts separated by "::": branch, repository path, local path. The
        // first names the branch Main and the second Other, which is what makes the list report
        // multiple branches.
        for (const char* reference : {"Main::Main/a.c::/tmp/a.c", "Other::Main/b.c::/tmp/b.c"}) {
            auto* location = new CZazoLocationData_Brindel(CZQString(reference));
            // Splits the reference into its parts, and is called before the location is added: the
            // branch text checked below depends on the parsed branch names.
            location->ParseLocationInfo();
            QVERIFY(locations.AddZazoLocationDataToList(location));
        }
        QCOMPARE(Q(locations.GetBranchNameForDisplay()), QString("<Multiple branches>"));
        CZazoCheckinOptions options{CMOXDialogDefaults()};
        int result = -1;
        bool seen = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
            seen = true;
            QCOMPARE(d.m_editBranch->text(), QString("<Multiple branches>"));
            // The section's box is off; its header still opens and closes.
            QVERIFY(!d.m_frameChangelist->GetContentsBox()->isEnabled());
            QVERIFY(d.m_frameChangelist->isEnabled());
            // The state is remembered and expected to flip, so the test does not depend on whether
            // the section starts open or closed.
            const bool expanded = d.m_frameChangelist->IsExpanded();
            d.m_frameChangelist->setFocus();
            QTest::keyClick(d.m_frameChangelist, Qt::Key_Space);
            QCOMPARE(d.m_frameChangelist->IsExpanded(), !expanded);
            QVERIFY(d.m_comboLabel->findText("Rel-1") >= 0);
            QCOMPARE(d.m_editComments->toPlainText(), QString("from the item"));
            QVERIFY(d.m_editFiles->text().contains("a.c"));
            QVERIFY(!Shown(d.m_checkRecursive));
            QVERIFY(!Shown(d.m_buttonIntegrateWithZQ));
            QVERIFY(!Shown(d.m_widgetWorkflow));
            d.m_checkLabel->setChecked(true);
            // With two branches a label can still be chosen. It is picked here and looked for in
            // the set after accept, so the label reaches the options and not only the list.
            d.m_comboLabel->setCurrentIndex(d.m_comboLabel->findText("Rel-1"));
            d.m_buttonOK->click();
        })});
        bool copied = false;
        driver.Run([&] {
            // The tracker's own way in: it takes the locations and a ready comment in place of a
            // host number, branch, repository and paths.
            copied = CZazoCheckInDlg::ZQPromptForOptions(nullptr, *m_context, locations, nullptr,
                                                         CZQString("from the item"), result, &options);
        });
        QVERIFY(seen);
        QVERIFY(copied);
        QCOMPARE(Q(options.GetCheckInOptions()->m_label), QString("Rel-1"));
        QCOMPARE(Q(options.GetCheckInOptions()->GetComment()), QString("from the item"));
    }

    // A set of another class shows nothing: false, the result untouched.
    void foreignOptionSetShowsNothing() {
        const Paths paths;
        CZazoRemoveOptions remove{CMOXDialogDefaults()};
        CZazoLocationDataList locations;
        // Neither 0 nor 1, the results these dialogs give elsewhere, so any write to it is
        // noticed.
        int result = 7;
        int shown = 0;
        tmoxqtest::Driver driver({});
        driver.Run([&] {
            // Each call returns a bool and the sum has to stay 0, so all four must refuse: a
            // remove set for the check-in, no set at all, a remove set for the tracker's check-in,
            // and a remove set for the add dialog.
            shown +=
                CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                  CZQString("Main"), paths, result, &remove, false, nullptr);
            shown +=
                CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                  CZQString("Main"), paths, result, nullptr, false, nullptr);
            shown += CZazoCheckInDlg::ZQPromptForOptions(nullptr, *m_context, locations, nullptr, CZQString(),
                                                         result, &remove);
            shown += CZazoAddFilesDlg::PromptForOptions(nullptr, &m_context->GetDocument(), 0,
                                                        CZQString("Main"), CZQString("Main"),
                                                        CZQString("Main"), paths, result, &remove);
        });
        QCOMPARE(shown, 0);
        QCOMPARE(result, 7);
    }

    // With the tracker on: the check-in dialog's attach button opens the
    // attach dialog; a pending changelist linked through another tracker
    // connection than the repository's fixed one is refused, the dialog
    // staying open.
    void checkinAttachAndConflictingChangelist() {
        tmoxtest::DevServer tracker;
        // Needs its own server: the tracker is on, Main is fixed to the connection "Main Tracker",
        // and a pending changelist "Linked" is there to receive the conflicting link.
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-1",
                                         "--line", "file Main/a.c text 1 1000 alpha",
                                         "--line", "serveroption tracker",
                                         "--line", "integration Main fixed 1 1 1 Main Tracker",
                                         "--line", "changelist Main Main ann pending 1000 Linked"};
        QVERIFY2(tracker.Start(args), tracker.error().c_str());
        SaveLogin(tracker, "ann", "pw");
        {
            CConnectionContext context(CZQString("Eclipse"), true);
            QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
            // The session's server options, with the tracker on.
            QVERIFY(context.ClientCache()->RefreshServerOptions(nullptr) != nullptr);
            // A precondition for what follows. Without the integration the attach button would not
            // be offered and the links would not be compared.
            QVERIFY(context.IsVUDurIntegrationEnabled());
            const uint32_t linked = ChangelistNamed(context, "Linked");
            QVERIFY(linked != 0xFFFFFFFFu);
            auto* links = new CMOXAttachActionList();
            auto* action = new CMOXAttachAction();
            action->m_itemKind = CMOXAttachAction::kItemKindDefect;
            action->m_itemRecordID = 101;
            action->m_itemNumber = 1;
            action->m_mainline = CZQString("Main");
            // Differs from the "Main Tracker" that the server fixes for Main. This name is what
            // turns the link into a conflict.
            action->m_trackerDatabase.SetConnectionName(CZQString("Other Tracker"));
            links->AddAttachActionToList(action);
            TestAdapter adapter;
            // Puts the link on the server's changelist before the dialog opens, so the dialog
            // meets a changelist that is already linked.
            adapter.ProcessChangelistAttachToDefect(&context, linked, links, new CMOXFixDefectActionList());

            // The files of a working directory of Main, so their repository is known.
            QTemporaryDir folder;
            QVERIFY(MakeWorkingDirectory(folder.path(), "Main", "Main"));
            CZQStringList paths;
            FillList(paths, {folder.path() + "/a.c"});
            CZazoCheckinOptions options{CMOXDialogDefaults()};
            int result = -1;
            bool attachOpened = false, stillOpen = false;
            QStringList opened;
            tmoxqtest::Driver driver(
                {tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
                     QVERIFY(Shown(d.m_buttonIntegrateWithZQ));
                     // The attach dialog runs inside this click and is rejected by the second
                     // step. The changelist is chosen only after that, so the conflict box found
                     // at the end comes from OK and not from attaching.
                     d.m_buttonIntegrateWithZQ->click();
                     d.m_checkCheckInChangelist->setChecked(true);
                     d.m_comboChangelistName->setCurrentIndex(d.m_comboChangelistName->findText("Linked"));
                     d.m_buttonOK->click();
                     stillOpen = d.isVisible();
                     // The refusal leaves the dialog open, so it has to be ended here for the
                     // driver's run to finish.
                     d.done(0);
                 }),
                 [&](QWidget* modal) {
                     // Kept for the failure text only, so that a window of another class can be
                     // named when neither of the two expected ones came.
                     opened << modal->metaObject()->className();
                     // The attach dialog starts in the tracker's browser.
                     const QString name = modal->metaObject()->className();
                     attachOpened = name == "CMOXAttachToBrindelDlg" || name == "CMOXBrindelBrowser";
                     if (auto* dialog = qobject_cast<QDialog*>(modal))
                         tmoxqtest::ActFromTheEventLoop(dialog, [dialog] { dialog->reject(); });
                     return true;
                 }});
            bool copied = true;
            const QStringList boxes = driver.Run([&] {
                copied = CZazoCheckInDlg::PromptForOptions(nullptr, context, 0, CZQString("Main"),
                                                           CZQString("Main"), paths, result, &options, false,
                                                           nullptr);
            });
            QVERIFY2(attachOpened, qPrintable(opened.join("|") + " " + boxes.join("|")));
            QVERIFY(stillOpen);
            QVERIFY(!copied);
            QCOMPARE(boxes,
                     QStringList{
                         "You cannot attach the selected files because the Pelcor ALM integration settings "
                         "conflict with issues that are currently attached to the changelist."});
            // The context is disconnected and goes out of scope before the shared server's login
            // is saved again for the tests that follow.
            context.Disconnect(true);
        }
        SaveLogin(m_server, "ann", "pw");
    }

    void addControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("commentsTab");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("recursiveEnabled");
        QTest::addColumn<bool>("filesShown");
        QTest::addColumn<bool>("changelistComboShown");
        // Hosts 2 and 3 stand apart: no comments tab, no files field, no changelist list. Host 3
        // also has no Cancel. Recursive is disabled in every row, as only files are added. The
        // rows follow kHosts by position.
        const bool rows[][5] = {
            {true, true, false, true, true},    {true, true, false, true, true},
            {false, true, false, false, false}, {false, false, false, false, false},
            {true, true, false, true, true},    {true, true, false, true, true},
            {true, true, false, true, true},    {true, true, false, true, true},
            {true, true, false, true, true},    {true, true, false, true, true},
            {true, true, false, true, true},
        };
        for (int i = 0; i < 11; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData())
                << kHosts[i] << rows[i][0] << rows[i][1] << rows[i][2] << rows[i][3] << rows[i][4];
    }
    void addControlsByHost() {
        QFETCH(int, host);
        CZazoAddOptions options{CMOXDialogDefaults()};
        const Paths paths;
        CZazoAddFilesDlg dialog(nullptr, &m_context->GetDocument(), host, &options, CZQString("Main"),
                                CZQString("Main"), CZQString("Main"), &paths);
        // The comments page is taken out of the tab widget and not just hidden, so its index is
        // asked for; indexOf gives -1 for a page that is not there.
        QTEST(dialog.m_tabwidgetAddOptions->indexOf(dialog.m_tabComments) >= 0, "commentsTab");
        QTEST(Shown(dialog.m_buttonCancel), "cancelShown");
        QTEST(dialog.m_checkRecursive->isEnabled(), "recursiveEnabled");
        QTEST(Shown(dialog.m_editRepo), "filesShown");
        QTEST(Shown(dialog.m_comboChangelistName), "changelistComboShown");
        QVERIFY(!Shown(dialog.m_buttonAttachToDefect));
        QVERIFY(!Shown(dialog.m_stackFileSelectionGroup));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        QCOMPARE(dialog.m_labelRepo->text(), QString("Files:"));
        QVERIFY(dialog.m_checkPromptForIntegration);
        // Without either integration: the tracker's name, disabled.
        QCOMPARE(dialog.m_checkPromptForIntegration->text(), QString("Prompt for Pelcor ALM integration"));
        QVERIFY(!dialog.m_checkPromptForIntegration->isEnabled());
        // These hosts choose the changelist later, so the box carries the whole sentence without a
        // list beside it. Its text is left unchecked for the others.
        if (host == 2 || host == 3)
            QCOMPARE(dialog.m_checkCheckInChangelist->text(), QString("&Add as part of a changelist"));
    }

    // A file type comes back as it was given; the host without Cancel
    // gets changelist id 0 for the checked box.
    void addFileTypeAndChangelist() {
        const Paths paths;
        // The values are the set's own file type numbers, one round with a new set for each. Host
        // 3 is used, so the checked changelist box gives id 0 and OK needs no further dialog.
        for (int type : {9, 1, 6, 3, 11}) {
            CZazoAddOptions options{CMOXDialogDefaults()};
            options.GetAddOptions()->m_fileType = type;
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([&](CZazoAddFilesDlg& d) {
                if (type == 9) QCOMPARE(d.m_comboFileType->currentText(), QString("Text (LF)"));
                // The set's type is chosen, no entry renamed: every type,
                // "Auto Detect" too, is still listed once.
                QStringList listed;
                for (int i = 0; i < d.m_comboFileType->count(); ++i) listed << d.m_comboFileType->itemText(i);
                // Counted before removeDuplicates, which changes the list. That call returns how
                // many entries it removed, so 0 means that no type is listed twice.
                QCOMPARE(listed.count("Auto Detect"), 1);
                QCOMPARE(listed.removeDuplicates(), 0);
                d.m_checkCheckInChangelist->setChecked(true);
                d.m_buttonOK->click();
            })});
            bool copied = false;
            driver.Run([&] {
                copied = CZazoAddFilesDlg::PromptForOptions(nullptr, &m_context->GetDocument(), 3,
                                                            CZQString("Main"), CZQString("Main"),
                                                            CZQString("Main"), paths, result, &options);
            });
            QVERIFY(copied);
            QCOMPARE(result, 1);
            QCOMPARE(options.GetAddOptions()->m_fileType, type);
            QCOMPARE(options.GetChangelistID(), 0u);
        }
    }

    // Cancel: false, result 0, the set as it was.
    void addCancelLeavesSet() {
        const Paths paths;
        CZazoAddOptions options{CMOXDialogDefaults()};
        options.GetAddOptions()->SetComment(CZQString("kept"));
        // Taken after the comment "kept" was stored, so the comparison at the end would notice
        // both a lost and a replaced comment.
        const QString before = Written(options);
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([](CZazoAddFilesDlg& d) {
            d.m_texteditComments->setPlainText("changed");
            d.m_checkRecursive->setChecked(true);
            d.m_buttonCancel->click();
        })});
        bool copied = true;
        driver.Run([&] {
            copied = CZazoAddFilesDlg::PromptForOptions(nullptr, &m_context->GetDocument(), 0,
                                                        CZQString("Main"), CZQString("Main"),
                                                        CZQString("Main"), paths, result, &options);
        });
        QVERIFY(!copied);
        QCOMPARE(result, 0);
        QCOMPARE(Written(options), before);
    }

    // "<New label>" opens the create label dialog; cancelling it keeps the
    // add dialog open with nothing copied. A new code review opens its
    // create dialog likewise.
    void addNewLabelAndReviewButtons() {
        const Paths paths;
        // The same course for two buttons: the first round asks for a new label, the second for a
        // new code review. Each round has its own set and its own second step, for the dialog that
        // is expected to open.
        for (bool review : {false, true}) {
            CZazoAddOptions options{CMOXDialogDefaults()};
            const QString before = Written(options);
            int result = -1;
            bool created = false, stillOpen = false;
            std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CZazoAddFilesDlg>([&](CZazoAddFilesDlg& d) {
                // Switched off so that OK gets to the label or the review without a changelist
                // dialog coming in between.
                d.m_checkCheckInChangelist->setChecked(false);
                if (review) {
                    // The box is enabled by hand, and the row for a new review is added when it is
                    // missing, so the round does not depend on what the server offers. That row is
                    // known by its data, 0xFFFFFFFF, not by its text.
                    d.m_checkAddToCodeReview->setEnabled(true);
                    d.m_checkAddToCodeReview->setChecked(true);
                    if (d.m_comboCodeReview->findData(QVariant(uint(0xFFFFFFFFu))) < 0)
                        d.m_comboCodeReview->addItem("<New code review>", QVariant(uint(0xFFFFFFFFu)));
                    d.m_comboCodeReview->setCurrentIndex(
                        d.m_comboCodeReview->findData(QVariant(uint(0xFFFFFFFFu))));
                } else {
                    d.m_checkLabel->setChecked(true);
                    if (d.m_comboLabel->findText("<New label>") < 0) d.m_comboLabel->addItem("<New label>");
                    d.m_comboLabel->setCurrentIndex(d.m_comboLabel->findText("<New label>"));
                }
                d.m_buttonOK->click();
                // Read after the click has returned, when the inner dialog was already cancelled:
                // the add dialog must have survived that. done(0) then closes it with nothing
                // copied.
                stillOpen = d.isVisible();
                d.done(0);
            })};
            if (review)
                steps.push_back(tmoxqtest::On<CMOXCodeReviewCreateDlg>([&](CMOXCodeReviewCreateDlg& d) {
                    created = true;
                    d.reject();
                }));
            else
                steps.push_back(tmoxqtest::On<CMOXCreateLabelDlg>([&](CMOXCreateLabelDlg& d) {
                    created = true;
                    d.reject();
                }));
            tmoxqtest::Driver driver(steps);
            bool copied = true;
            driver.Run([&] {
                copied = CZazoAddFilesDlg::PromptForOptions(nullptr, &m_context->GetDocument(), 0,
                                                            CZQString("Main"), CZQString("Main"),
                                                            CZQString("Main"), paths, result, &options);
            });
            QVERIFY(created);
            QVERIFY(stillOpen);
            QVERIFY(!copied);
            QCOMPARE(Written(options), before);
        }
    }

    // A new changelist while adding: hosted, the integration found enabled
    // offers the new changelist's issue links even where the repository's
    // attach group did not; the desktop passes on what the group offers.
    // Either way the changelist is made and its id copied out.
    void addNewChangelistHostedAndDesktop() {
        tmoxtest::DevServer tracker;
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.c text 1 1000 alpha", "--line", "serveroption tracker",
                                         // Every attach policy off: the repository offers no links.
                                         "--line", "integration Main override 2 2 2"};
        QVERIFY2(tracker.Start(args), tracker.error().c_str());
        SaveLogin(tracker, "ann", "pw");
        // The flag holds for the whole process, so it is remembered here and put back after the
        // loop; later tests would otherwise run in the mode of the last round, hosted.
        const bool wasHosted = MOXIsHostedLibrary();
        for (bool hosted : {false, true}) {
            // Set before the context and the dialog are made, so that the whole round runs in one
            // mode.
            MOXSetHostedLibrary(hosted);
            CConnectionContext context(CZQString("Eclipse"), true);
            QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
            CZazoAddOptions options{CMOXDialogDefaults()};
            const Paths paths;
            int result = -1;
            // Starts as the opposite of the value expected for the round, so the new-changelist
            // dialog has to come up and be read for the check to pass.
            bool attachEnabled = !hosted;
            const QString name = hosted ? "Hosted Add" : "Desktop Add";
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([&](CZazoAddFilesDlg& d) {
                                          // The box is enabled first in case the dialog has it
                                          // off, then row 0, the new changelist, is chosen.
                                          d.m_checkCheckInChangelist->setEnabled(true);
                                          d.m_checkCheckInChangelist->setChecked(true);
                                          d.m_comboChangelistName->setCurrentIndex(0);
                                          d.m_buttonOK->click();
                                      }),
                                      tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                                          // Hidden and disabled both count as not offered.
                                          attachEnabled =
                                              !d.m_buttonAttach->isHidden() && d.m_buttonAttach->isEnabled();
                                          d.m_editName->setText(name);
                                          d.m_buttonOk->click();
                                      })});
            bool copied = false;
            driver.Run([&] {
                copied = CZazoAddFilesDlg::PromptForOptions(nullptr, &context.GetDocument(), 0,
                                                            CZQString("Main"), CZQString("Main"),
                                                            CZQString("Main"), paths, result, &options);
            });
            QVERIFY(driver.Done());
            QVERIFY(copied);
            QCOMPARE(attachEnabled, hosted);
            const uint32_t made = ChangelistNamed(context, name.toUtf8().constData());
            QVERIFY(made != 0xFFFFFFFFu);
            QCOMPARE(options.GetChangelistID(), made);
            context.Disconnect(true);
        }
        MOXSetHostedLibrary(wasHosted);
        SaveLogin(m_server, "ann", "pw");
    }

    // The changelist selection: pending changelists listed after the new
    // row; a changelist picked gives its id; "<New changelist>" makes one
    // through the new-changelist dialog, whose Cancel keeps this one open.
    void selectionListsAndCreates() {
        CMOXClientDoc& doc = m_context->GetDocument();
        {
            // The first dialog is never shown. The OK click still sets result and id, which is
            // enough for picking an existing changelist and needs no driver.
            CZazoChangelistSelectionDlg dialog(nullptr, &doc, CZQString("Main"), CZQString("Main"));
            QCOMPARE(dialog.m_plistboxChangelists->item(0)->text(), QString("<New changelist>"));
            QVERIFY(!dialog.m_plistboxChangelists->findItems("Pending One", Qt::MatchExactly).isEmpty());
            QCOMPARE(dialog.windowTitle(), QString("Select Changelist"));
            QCOMPARE(dialog.m_plabelChangelists->text(), QString("Changelists:"));
            // The width is held to 400 pixels unless the layout cannot be made that narrow; then
            // it is the minimum size hint.
            QVERIFY(dialog.width() <= 400 || dialog.width() == dialog.minimumSizeHint().width());
            dialog.m_plistboxChangelists->setCurrentItem(
                dialog.m_plistboxChangelists->findItems("Pending One", Qt::MatchExactly).first());
            dialog.m_buttonOK->click();
            QCOMPARE(dialog.result(), 1);
            QCOMPARE(dialog.m_selectedChangelistID, ChangelistNamed(*m_context, "Pending One"));
        }
        CZazoChangelistSelectionDlg dialog(nullptr, &doc, CZQString("Main"), CZQString("Main"));
        int renames = 0;
        bool openAfterCancel = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoChangelistSelectionDlg>([&](CZazoChangelistSelectionDlg& d) {
                 d.m_plistboxChangelists->setCurrentRow(0);
                 d.m_buttonOK->click();
                 // Looked at between the two clicks: the first new-changelist dialog was
                 // cancelled, so this one must be open still and hold no id. The second click goes
                 // through the same row again and this time gets a changelist.
                 openAfterCancel = d.isVisible() && d.m_selectedChangelistID == 0xFFFFFFFFu;
                 d.m_buttonOK->click();
             }),
             tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                 ++renames;
                 d.reject();
             }),
             tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                 ++renames;
                 d.m_editName->setText("From Selection");
                 d.m_buttonOk->click();
             })});
        int code = -1;
        driver.Run([&] { code = dialog.exec(); });
        QCOMPARE(renames, 2);
        QVERIFY(openAfterCancel);
        QCOMPARE(code, 1);
        const uint32_t made = ChangelistNamed(*m_context, "From Selection");
        QVERIFY(made != 0xFFFFFFFFu);
        QCOMPARE(dialog.m_selectedChangelistID, made);
        // Remembered when the user keeps the last changelist.
        QCOMPARE(doc.GetSettings().rememberLastChangelistID, made);
    }

    // The integration prompt box of the add and check-in dialogs by the
    // server's integration state: the plug-in's provider replaces the code
    // when the tracker is off.
    void integrationPromptText_data() {
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<bool>("tracker");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("neither") << false << false << "Prompt for Pelcor ALM integration" << false;
        QTest::newRow("plug-in only") << true << false << "Prompt for Jira integration" << true;
        QTest::newRow("tracker only") << false << true << "Prompt for Pelcor ALM integration" << true;
    }
    void integrationPromptText() {
        QFETCH(bool, plugin);
        QFETCH(bool, tracker);
        // Logged in, the server's options then switched as the row says.
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, m_server));
        // The options are changed through the shared pointer the cache hands out, so the box,
        // which is given only the document, has to be made after the change.
        const std::shared_ptr<CMOXOptions> options = doc.ClientCache()->GetServerOptions(nullptr);
        options->m_activeExternalIssuePluginUUID = plugin ? tmoxqtest::kDevPluginUUID : "";
        options->m_enableVUDurIntegration = tracker;
        // Owns the box made below: Qt deletes children with their parent, so nothing is deleted by
        // hand.
        QWidget parent;
        QCheckBox* box = ZazoMakeIntegrationPromptBox(&parent, &doc, true);
        QTEST(box->text(), "text");
        QTEST(box->isEnabled(), "enabled");
        // The box takes its check mark from the last argument, also in the row where it is
        // disabled.
        QVERIFY(box->isChecked());
    }

    // Remembering the last changelist preselects it next time; without,
    // no changelist row is current. A long name widens the dialog only up
    // to 400 pixels (or the minimum size hint).
    void selectionRemembersAndLimitsWidth() {
        CMOXClientDoc& doc = m_context->GetDocument();
        const uint32_t pending = ChangelistNamed(*m_context, "Pending One");
        // Set directly, so the test does not depend on which changelist an earlier test picked
        // last.
        doc.GetSettings().rememberLastChangelistID = pending;
        // A copy of the shared document's defaults. Both rounds start from it, and it is put back
        // after the loop because the context is used by the tests that follow.
        const CMOXDialogDefaults kept = doc.GetUserOptions().GetDialogDefaults();
        for (bool remember : {true, false}) {
            CMOXDialogDefaults defaults = kept;
            defaults.SetValue(CMOXDialogDefaults::kChangelistRememberLast, remember ? 1 : 0);
            doc.GetUserOptions().SetDialogDefaults(defaults);
            CZazoChangelistSelectionDlg dialog(nullptr, &doc, CZQString("Main"), CZQString("Main"));
            const QListWidgetItem* current = dialog.m_plistboxChangelists->currentItem();
            // Without remembering there may be no current row at all. The null test comes first,
            // so the text is not read in that case and the result is plain false.
            QCOMPARE(current && current->text() == "Pending One", remember);
        }
        doc.GetUserOptions().SetDialogDefaults(kept);
        // The name has 200 characters, enough to ask for more width than allowed. The changelist
        // stays on the shared server afterwards.
        uint32_t longId = 0;
        QCOMPARE(int(doc.Comms()->NewChangelist(CZQString("Main"),
                                                CZQString(QString(200, 'n').toUtf8().constData()), longId,
                                                CZQString("Main"))),
                 0);
        CZazoChangelistSelectionDlg dialog(nullptr, &doc, CZQString("Main"), CZQString("Main"));
        QVERIFY(dialog.width() <= std::max(400, dialog.minimumSizeHint().width()));
    }

    // A server changelist named like the new row is chosen as any other:
    // only the first row asks for a new changelist.
    void selectionTakesAChangelistNamedLikeTheNewRow() {
        CMOXClientDoc& doc = m_context->GetDocument();
        uint32_t named = 0;
        QCOMPARE(int(doc.Comms()->NewChangelist(CZQString("Main"), CZQString("<New changelist>"), named,
                                                CZQString("Main"))),
                 0);
        CZazoChangelistSelectionDlg dialog(nullptr, &doc, CZQString("Main"), CZQString("Main"));
        const QList<QListWidgetItem*> rows =
            dialog.m_plistboxChangelists->findItems("<New changelist>", Qt::MatchExactly);
        QCOMPARE(rows.size(), 2);
        // Two rows now read the same: the dialog's own at 0 and the server's changelist further
        // down. Only position and id tell them apart.
        QCOMPARE(dialog.m_plistboxChangelists->row(rows.first()), 0);
        int renames = 0;
        tmoxqtest::Driver driver({});
        // Any new-changelist dialog that opens is counted and rejected, so a wrong choice shows up
        // as a count of 1 rather than as a dialog left waiting. Other windows are declined.
        driver.Otherwise([&](QWidget* modal) {
            auto* rename = dynamic_cast<CMOXChangelistRenameDlg*>(modal);
            if (!rename) return false;
            ++renames;
            rename->reject();
            return true;
        });
        driver.Run([&] {
            // The later of the two rows is the server's changelist; picking it must give its id
            // without asking for a name.
            dialog.m_plistboxChangelists->setCurrentItem(rows.last());
            dialog.m_buttonOK->click();
        });
        QCOMPARE(renames, 0);
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(dialog.m_selectedChangelistID, named);
    }

    // Cancel asks first: No keeps the dialog open, Yes closes it with 0 and
    // no changelist.
    void selectionCancelAsks() {
        // The two answers are taken in turn: the first Cancel click gets No, and the dialog is
        // looked at before the second click gets Yes. That the code is 0 and the id still
        // 0xFFFFFFFF shows that Yes means going on without a changelist, not with a default one.
        CZazoChangelistSelectionDlg dialog(nullptr, &m_context->GetDocument(), CZQString("Main"),
                                           CZQString("Main"));
        bool openAfterNo = false;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoChangelistSelectionDlg>([&](CZazoChangelistSelectionDlg& d) {
                 d.m_buttonCancel->click();
                 openAfterNo = d.isVisible();
                 d.m_buttonCancel->click();
             }),
             tmoxqtest::Answer("&No"), tmoxqtest::Answer("&Yes")});
        int code = -1;
        const QStringList boxes = driver.Run([&] { code = dialog.exec(); });
        QVERIFY(openAfterNo);
        QCOMPARE(code, 0);
        QCOMPARE(dialog.m_selectedChangelistID, 0xFFFFFFFFu);
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first(),
                 QString("This operation will be completed outside of any changelists. \n\nContinue?"));
    }

    // The issue links entered with a new changelist while adding: hosted,
    // they reach the server at once, tied to the new changelist; the
    // desktop leaves them to its own add. (The new-changelist dialog is
    // stood in for by an opener that makes the changelist and hands back
    // one link; the real one is put back afterwards.)
    void addNewChangelistLinksSentHosted() {
        tmoxtest::DevServer tracker;
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-1",
                                         "--line", "file Main/a.c text 1 1000 alpha",
                                         "--line", "serveroption tracker"};
        QVERIFY2(tracker.Start(args), tracker.error().c_str());
        SaveLogin(tracker, "ann", "pw");
        const bool wasHosted = MOXIsHostedLibrary();
        for (bool hosted : {false, true}) {
            MOXSetHostedLibrary(hosted);
            CConnectionContext context(CZQString("Eclipse"), true);
            QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
            const QString name = hosted ? "Linked Hosted" : "Linked Desktop";
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest& request) {
                CMOXNewChangelistResult made;
                uint32_t id = 0;
                // A failed creation returns the result as it was constructed, without accepted
                // being set, so the add dialog is not told of a changelist that does not exist.
                if (request.doc->Comms()->NewChangelist(
                        request.mainline, CZQString(name.toUtf8().constData()), id, request.branch) != 0)
                    return made;
                made.accepted = true;
                made.id = id;
                made.attachActions.reset(new CMOXAttachActionList());
                // One link to the item with record id 101, the number looked for on the server's
                // changelist at the end.
                auto* action = new CMOXAttachAction();
                action->m_itemKind = CMOXAttachAction::kItemKindDefect;
                action->m_itemRecordID = 101;
                action->m_itemNumber = 1;
                action->m_mainline = CZQString("Main");
                made.attachActions->AddAttachActionToList(action);
                made.fixActions.reset(new CMOXFixDefectActionList());
                return made;
            });
            CZazoAddOptions options{CMOXDialogDefaults()};
            const Paths paths;
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([&](CZazoAddFilesDlg& d) {
                d.m_checkCheckInChangelist->setEnabled(true);
                d.m_checkCheckInChangelist->setChecked(true);
                d.m_comboChangelistName->setCurrentIndex(0);
                d.m_buttonOK->click();
            })});
            bool copied = false;
            const QStringList boxes = driver.Run([&] {
                copied = CZazoAddFilesDlg::PromptForOptions(nullptr, &context.GetDocument(), 0,
                                                            CZQString("Main"), CZQString("Main"),
                                                            CZQString("Main"), paths, result, &options);
            });
            CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener();
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
            QVERIFY(copied);
            const uint32_t made = ChangelistNamed(context, name.toUtf8().constData());
            QVERIFY(made != 0xFFFFFFFFu);
            QCOMPARE(options.GetChangelistID(), made);
            CMOXChangelistList* list = nullptr;
            // Fetches the one changelist by its id from the server, so the links counted are those
            // that arrived there, not those the dialog holds. The list is filled by the call and
            // deleted at the end of the round.
            context.GetDocument().Comms()->GetSingleChangelist(list, CZQString("Main"), true, made, 1);
            const CMOXChangelist* record = list ? list->FetchChangelistAt(1) : nullptr;
            QVERIFY(record);
            // Hosted, the link is already on the server when the dialog has closed; on the desktop
            // the changelist exists but still has none.
            QCOMPARE(record->m_attachActions.GetCount(), hosted ? 1u : 0u);
            if (hosted) QCOMPARE(record->m_attachActions.GetAttachAction(1)->m_itemRecordID, 101u);
            list->EmptyListAndDeleteContents();
            delete list;
            context.Disconnect(true);
        }
        // The mode and the saved login are both put back, as this test changed the two for
        // everything that runs after it.
        MOXSetHostedLibrary(wasHosted);
        SaveLogin(m_server, "ann", "pw");
    }
};

TMOX_QTEST_CLASS(ZazoCheckinAddDialogsTest)
#include "ZazoCheckinAddDialogs_test.moc"

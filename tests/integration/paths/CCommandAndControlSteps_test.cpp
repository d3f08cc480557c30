// The base class's shared steps against tmox-devserver: the comment prompt
// and the mainline's minimum comment lengths, the code review and issue-link
// demands of an add, the get of a prepared file list (the user's local
// files kept or replaced as the get options say) and the description of a
// history event.
#include <fcntl.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "integration/core/CFileActionError.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/paths/CCommandAndControl.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

using namespace zazotest;

namespace {

// The server's minimum comment lengths, set through the server.
bool SetMinimums(CConnectionContext& context, int16_t add, int16_t remove, int16_t rename, int16_t checkin) {
    // A null answer from GetServerOptions ends the setup with false. Otherwise the options are
    // copied and only the four minimums changed, so that all other settings go back to the server
    // as they were and the shared cached object is not edited in place.
    CMOXClientCacheManager* cache = context.ClientCache();
    std::shared_ptr<CMOXOptions> current = cache->GetServerOptions(nullptr);
    if (!current) return false;
    CMOXOptions options(*current);
    options.m_minCommentLengthForAdd = add;
    options.m_minCommentLengthForRemove = remove;
    options.m_minCommentLengthForRename = rename;
    options.m_minCommentLengthForCheckin = checkin;
    if (cache->SetServerOptions(&options) != 0) return false;
    // SetServerOptions has changed the server's side; the refresh makes the client cache load the
    // options again. Callers rely on this order, since they ask for a prompt on the same context
    // right after this returns.
    cache->RefreshServerOptions(nullptr);
    return true;
}

// Requires a code review on add for the repository.
bool RequireReviewOnAdd(CConnectionContext& context, const char* repository) {
    // Marks only the add setting as given and the check-in setting as not given, so the request is
    // about adds alone. The item name "/" goes with the repository's path in m_location.
    CMOXRequestProperty request;
    request.m_location = CZQString(repository);
    request.m_branch = CZQString("Main");
    request.m_itemName = CZQString("/");
    request.m_setCodeReview = 1;
    request.m_codeReviewUsesParent = 0;
    request.m_onCheckinGiven = 0;
    request.m_onAddGiven = 1;
    request.m_codeReview.m_onAddFiles = 3;
    // The reply starts as null and is deleted whatever the status, so a failed call that made no
    // reply is harmless here: deleting null does nothing.
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = context.Comms()->GetOrSetProperties(request, reply);
    delete reply;
    return status == 0;
}

// A file that cannot be opened gives "<missing>" and not an empty string, so a comparison can tell
// a file that is absent from one that is there but empty.
QString ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

// Reads the owner's write bit from the file's mode and does not try to open the file, so the
// answer is about the mode and does not depend on which user runs the tests.
bool IsWritable(const QString& path) { return QFileInfo(path).permissions() & QFile::WriteOwner; }

// The version the folder's metadata line records for the file, and the
// repository its header names ("<none>" without a line).
QString RecordedVersion(const QString& folder, const QString& name) {
    // GetMOXFileInfo also fills in a checksum, which is dropped here: the tests compare the
    // recorded version alone.
    uint64_t crc = 0;
    CZQString version;
    if (!CMOXClientHiddenFile(Z(folder)).GetMOXFileInfo(Z(name), crc, nullptr, &version)) return "<none>";
    return Q(version);
}
QString RecordedRepository(const QString& folder) {
    CZQString branch, repository;
    if (!CMOXClientHiddenFile(Z(folder)).GetMOXBranchAndRepository(branch, repository)) return "<none>";
    return Q(branch) + "::" + Q(repository);
}

// Replaces the whole content, closes the file and then sets the mode. The permissions are given in
// full, so group and others have no access afterwards, whatever the file allowed before. Writing
// also moves the time of last change to now, so a test that needs a certain time must call
// SetModified after this.
bool WriteFile(const QString& path, const QByteArray& bytes, bool writable) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write(bytes);
    file.close();
    QFile::Permissions read = QFile::ReadOwner | QFile::ReadUser;
    return file.setPermissions(writable ? read | QFile::WriteOwner | QFile::WriteUser : read);
}

// Changes the mode only. Bytes and time of last change stay as they are, which WriteFile cannot
// offer.
bool SetWritable(const QString& path, bool writable) {
    QFile::Permissions read = QFile::ReadOwner | QFile::ReadUser;
    return QFile::setPermissions(path, writable ? read | QFile::WriteOwner | QFile::WriteUser : read);
}

// Sets the file's time of last change, to the millisecond (its mode left
// as it is).
bool SetModified(const QString& path, const QDateTime& when) {
    // Splits the milliseconds into whole seconds and a rest in nanoseconds: 7500 ms becomes 7 s
    // and 500000000 ns. Access and change time both get this value. The call goes by path and
    // never opens the file, so it also works on a read-only file of the user's own.
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(ms / 1000);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Types text into the comment box and presses OK.
tmoxqtest::Step Type(const QString& text, QString* title = nullptr, QString* shown = nullptr) {
    // The title and the text are read before the new text is set and OK is clicked, since the
    // click may close the dialog. The pointers are kept in the step and written only when the
    // dialog opens, so the variables behind them must outlive the driver's run. Null means the
    // caller does not want that value.
    return tmoxqtest::On<CGenericFilesCommentsDlg>([text, title, shown](CGenericFilesCommentsDlg& dialog) {
        if (title) *title = dialog.windowTitle();
        if (shown) *shown = dialog.m_peditComments->toPlainText();
        dialog.m_peditComments->setPlainText(text);
        dialog.m_buttonOK->click();
    });
}

// Ends the dialog through reject() without touching its text, so a test can check that the
// caller's comment is left as it was.
tmoxqtest::Step Cancel(QString* title = nullptr) {
    return tmoxqtest::On<CGenericFilesCommentsDlg>([title](CGenericFilesCommentsDlg& dialog) {
        if (title) *title = dialog.windowTitle();
        dialog.reject();
    });
}

}  // namespace

// Each test starts its own server and temporary folder through StartServer or
// StartTwoRepositories, then connects a context of its own. No state passes from one row to the
// next, because cleanup drops both members. getRefusesMismatchedLists alone starts neither, since
// it must be answered without a connection.
class CCommandAndControlStepsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<tmoxtest::DevServer> m_server;
    // Made by whichever start method runs first. Work() and Docs() dereference it, so neither may
    // be called before then.
    std::unique_ptr<QTemporaryDir> m_work;

    QString Work() const { return m_work->path() + "/w"; }
    // StartServer makes the Work() folder but nobody makes this one in advance. A get into
    // Main/doc has to create it, unless the test does so itself, as getListedFilesFailures does.
    QString Docs() const { return m_work->path() + "/docs"; }

    // Three files of Main/src and two of Main/doc, each repository with a
    // working directory of its own, the requests recorded.
    void StartTwoRepositories(const tmoxtest::RequestRecord& record,
                              const std::vector<std::string>& faults = {}) {
        // Must come before the argument list, which already needs Docs() for the second working
        // directory. StartServer finds the folder set and keeps it, so both working directories
        // lie under the same root.
        m_work = std::make_unique<QTemporaryDir>();
        std::vector<std::string> extra{"--line", "file Main/src/c.c text 1 1000 server c\\n",
                                       "--line", "file Main/doc/d.txt text 1 1000 server d\\n",
                                       "--line", "file Main/doc/e.txt text 1 1000 server e\\n",
                                       "--line", "workdir ann Main Main/doc " + Docs().toStdString()};
        for (const std::string& arg : record.ServerArgs()) extra.push_back(arg);
        // Each fault becomes two arguments: "short-bundle" is passed as "--fault" followed by
        // "short-bundle".
        for (const std::string& fault : faults) extra.insert(extra.end(), {"--fault", fault});
        StartServer(extra);
    }

    // The two repositories' listings, appended as a host's list would hold
    // them: each repository entry before its files.
    static std::unique_ptr<CMOXFileList> ListBoth(CConnectionContext& context) {
        // Returns null if either listing fails, so callers check the result first. With the server
        // of StartTwoRepositories the list holds seven entries: Main/src and its three files, then
        // Main/doc and its two. Both callers empty it with EmptyListAndDeleteContents after the
        // get.
        std::unique_ptr<CMOXFileList> all(new CMOXFileList());
        for (const char* repository : {"Main/src", "Main/doc"}) {
            CMOXFileList* raw = nullptr;
            if (context.Comms()->GetFileList(CMOXFileListQuery(CZQString(repository), CZQString("Main")),
                                             raw) != 0)
                return nullptr;
            std::unique_ptr<CMOXFileList> one(raw);
            // Positions in the list start at 1. Taking the first entry and then removing it from
            // the old list keeps the server's order and shrinks the list by one each round, which
            // is what ends the loop.
            while (one->GetCount() > 0) {
                all->AddMOXFileListObjToList(one->FetchMOXFileListObjAt(1), false, false);
                one->RemoveItemsAt(1, 1);
            }
        }
        return all;
    }

    // A server with two files under a working directory of ann's.
    void StartServer(const std::vector<std::string>& extra = {}) {
        // Keeps a folder that StartTwoRepositories has already made. A new one here would leave
        // the Docs() path in its arguments pointing to a folder that is gone.
        if (!m_work) m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(Work()));
        m_server = std::make_unique<tmoxtest::DevServer>();
        // The "\\n" reaches the server as a backslash and an n, and the server turns it into a
        // line end: the tests find "server a\n" in the file.
        std::vector<std::string> args{"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                      "file Main/src/a.c text 1 1000 server a\\n", "--line",
                                      "file Main/src/b.c text 1 1000 server b\\n", "--line",
                                      "workdir ann Main Main/src " + Work().toStdString()};
        // The extra lines go last, so they can build on the mainline and the repository defined
        // before them, as "branch Dev Main" does.
        args.insert(args.end(), extra.begin(), extra.end());
        QVERIFY2(m_server->Start(args), m_server->error().c_str());
        // Needs the running server, so it follows Start. The tests then call Connect with a null
        // first argument and no name or password of their own.
        SaveLogin(*m_server, "ann", "pw");
    }

private slots:
    // Qt Test runs this after every row, failed ones too. The hook goes first because
    // getKeepsTheUsersWork installs one that refers to a local counter, which no longer exists
    // once that test has returned. The server is stopped before the folder it was told about is
    // removed.
    void cleanup() {
        CMOXDesktopPrompt::SetHook({});
        m_server.reset();
        m_work.reset();
    }

    // The action form: the options' own comment measured in bytes against
    // the action's minimum; the prompt until it is long enough, or cancel.
    void commentsOfAnAction_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QStringList>("typed");  // "" cancels
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("title");
        // The numbers in the titles come from the call to SetMinimums in the test: 10 for add, 5
        // for remove, 0 for rename and 7 for check in.
        const QString add = "Comments of length 10 are required for Add";
        // Ten bytes against a minimum of 10 is enough, so no box may open; the empty title stands
        // for that. The next row has nine bytes, is asked once, and passes with the tenth.
        QTest::newRow("add at the minimum") << int(CFileActionError::FileAdd) << "0123456789" << QStringList{} << 0
                                            << "0123456789" << "";
        QTest::newRow("add one short") << int(CFileActionError::FileAdd) << "012345678" << QStringList{"012345678x"}
                                       << 0 << "012345678x" << add;
        QTest::newRow("add empty, asked until ten bytes")
            << int(CFileActionError::FileAdd) << "" << QStringList{"short", "0123456789"} << 0 << "0123456789" << add;
        // Cancelling gives status 76 and leaves "abc" in the options, though it is shorter than
        // the minimum.
        QTest::newRow("add cancelled") << int(CFileActionError::FileAdd) << "abc" << QStringList{""} << 76 << "abc"
                                       << add;
        QTest::newRow("remove") << int(CFileActionError::FileRemove) << "" << QStringList{"12345"} << 0 << "12345"
                                << "Comments of length 5 are required for Remove";
        QTest::newRow("check in") << int(CFileActionError::FileCheckin) << "1234" << QStringList{"1234567"} << 0
                                  << "1234567" << "Comments of length 7 are required for Check In";
        QTest::newRow("get has no minimum") << int(CFileActionError::FileGet) << "" << QStringList{} << 0 << ""
                                            << "";
    }
    void commentsOfAnAction() {
        QFETCH(int, action);
        QFETCH(QString, comment);
        QFETCH(QStringList, typed);
        QFETCH(int, status);
        QFETCH(QString, result);
        QFETCH(QString, title);
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QVERIFY(SetMinimums(context, 10, 5, 0, 7));

        // The get row also receives add options, because only remove and check in are singled out.
        // It still expects no prompt although adds need ten bytes, so the minimum has to follow
        // the action passed in and not the type of the options.
        std::unique_ptr<CZazoActionOptions> options;
        if (action == CFileActionError::FileRemove)
            options = std::make_unique<CZazoRemoveOptions>(CZQString(""));
        else if (action == CFileActionError::FileCheckin)
            options = std::make_unique<CZazoCheckinOptions>(CZQString(""));
        else
            options = std::make_unique<CZazoAddOptions>(CZQString(""));
        QVERIFY(options->GetEventOptions());
        options->GetEventOptions()->SetComment(Z(comment));

        QString seenTitle, firstShown;
        std::deque<tmoxqtest::Step> steps;
        // One step for each typed entry, in order. Only the first step records the title and the
        // text shown, since later boxes already show what was typed before. With no entries the
        // driver has no steps, seenTitle stays empty and matches the empty title of the row.
        for (int i = 0; i < typed.size(); ++i) {
            if (typed[i].isEmpty()) steps.push_back(Cancel(i == 0 ? &seenTitle : nullptr));
            else steps.push_back(Type(typed[i], i == 0 ? &seenTitle : nullptr, i == 0 ? &firstShown : nullptr));
        }
        tmoxqtest::Driver driver(steps);
        CCommandAndControl base;
        // No row expects 255, so a call that never returned an answer cannot pass for a success or
        // a cancel.
        uint8_t answer = 255;
        driver.Run([&] { answer = base.PromptForComments(nullptr, &context, action, *options, CZQString("Main")); });
        QVERIFY(driver.Done());
        QCOMPARE(int(answer), status);
        QCOMPARE(Q(options->GetEventOptions()->GetComment()), result);
        QCOMPARE(seenTitle, title);
        // The first box must open with the comment the options already held. Rows whose first step
        // is a cancel are left out because Cancel records no text.
        if (!typed.isEmpty() && !typed[0].isEmpty()) QCOMPARE(firstShown, comment);
        context.Disconnect(true);
    }

    // The rename form writes the comment back; no minimum, no dialog.
    void commentOfARename() {
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CCommandAndControl base;
        CZQString comment("");
        // On a fresh server even an empty comment is long enough. The call runs outside a driver,
        // so nothing would answer a box if one opened.
        QCOMPARE(int(base.PromptForComments(nullptr, &context, comment, CZQString("Main"))), 0);
        QVERIFY(SetMinimums(context, 0, 0, 4, 0));
        QString title;
        // "ren!" has exactly four characters, the minimum just set, so one box is enough and the
        // text is written back into the caller's string.
        tmoxqtest::Driver driver({Type("ren!", &title)});
        uint8_t answer = 255;
        driver.Run([&] { answer = base.PromptForComments(nullptr, &context, comment, CZQString("Main")); });
        QCOMPARE(int(answer), 0);
        QCOMPARE(Q(comment), QString("ren!"));
        QCOMPARE(title, QString("Comments of length 4 are required for Rename"));
        tmoxqtest::Driver cancelled({Cancel()});
        // Two characters against a minimum of four brings up the box. Its cancel must return 76
        // and leave "ab" in the caller's string.
        CZQString other("ab");
        cancelled.Run([&] { answer = base.PromptForComments(nullptr, &context, other, CZQString("Main")); });
        QCOMPARE(int(answer), 76);
        QCOMPARE(Q(other), QString("ab"));
        context.Disconnect(true);
    }

    // A review required on add: the list dialog once, its choice taken for
    // options naming none (0 or 4294967295); an issue link required sets
    // the prompt flag.
    void addOptionsMadeValid_data() {
        QTest::addColumn<bool>("reviewRequired");
        QTest::addColumn<bool>("linkRequired");
        QTest::addColumn<uint>("reviewBefore");
        QTest::addColumn<bool>("promptBefore");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<uint>("reviewAfter");
        QTest::addColumn<bool>("promptAfter");
        QTest::newRow("none named") << true << false << 4294967295u << false << true << 1u << false;
        QTest::newRow("id 0 is none") << true << false << 0u << false << true << 1u << false;
        // The server holds only review 1. Review 7 stays all the same and no dialog opens, so an
        // id that names a review is taken as it is and not looked up.
        QTest::newRow("a review named stays") << true << false << 7u << false << false << 7u << false;
        QTest::newRow("review not required") << false << false << 4294967295u << false << false << 4294967295u
                                             << false;
        // A required issue link alone opens no dialog. It only turns the prompt flag on and leaves
        // the review id untouched.
        QTest::newRow("link required") << false << true << 4294967295u << false << false << 4294967295u << true;
        QTest::newRow("prompt already set") << false << false << 4294967295u << true << false << 4294967295u << true;
    }
    void addOptionsMadeValid() {
        QFETCH(bool, reviewRequired);
        QFETCH(bool, linkRequired);
        QFETCH(uint, reviewBefore);
        QFETCH(bool, promptBefore);
        QFETCH(bool, dialog);
        QFETCH(uint, reviewAfter);
        QFETCH(bool, promptAfter);
        std::vector<std::string> extra{"--line", "codereview Main 1 First review"};
        if (linkRequired) extra.insert(extra.end(), {"--line", "integration Main/src fixed 3 1 1"});
        StartServer(extra);
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        // Set through the connected context, so it has to come after Connect.
        if (reviewRequired) QVERIFY(RequireReviewOnAdd(context, "Main/src"));

        CZazoAddOptions options{CZQString("")};
        QVERIFY(options.IsValid());
        options.GetAddOptions()->m_codeReviewID = reviewBefore;
        options.SetPromptForIntegration(promptBefore);
        CZQStringList repositories;
        // The same repository twice, so that code which asked once for each repository would open
        // the list twice and push the counter to 2.
        FillList(repositories, {"Main/src", "Main/src"});
        int opened = 0;
        // Counts each opening and picks review 1, the one StartServer was given. That is where the
        // 1 in the reviewAfter column comes from.
        auto choose = tmoxqtest::On<CMOXCodeReviewListDlg>([&opened](CMOXCodeReviewListDlg& d) {
            ++opened;
            d.SetSelectedCodeReviewByID(CZQString("Main"), 1);
            d.accept();
        });
        // A second step would take a second dialog.
        tmoxqtest::Driver driver({choose, choose});
        // No check follows that all steps were used: at most one of the two is expected to run,
        // and in the rows without a dialog none.
        driver.Run([&] {
            CCommandAndControl::MakeAddOptionsValid(nullptr, &context, options, CZQString("Main"), CZQString("Main"),
                                                    repositories);
        });
        // At most once, though both repositories demand a review.
        QCOMPARE(opened, dialog ? 1 : 0);
        QCOMPARE(uint(options.GetAddOptions()->m_codeReviewID), reviewAfter);
        QCOMPARE(options.GetPromptForIntegration(), promptAfter);
        context.Disconnect(true);
    }

    // The issue link settings are asked for the repositories on the branch,
    // the code review settings on the mainline.
    void addOptionsAskLinkSettingsOnTheBranch() {
        tmoxtest::RequestRecord record;
        std::vector<std::string> extra = {"--line", "branch Dev Main"};
        for (const std::string& arg : record.ServerArgs()) extra.push_back(arg);
        StartServer(extra);
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZazoAddOptions options{CZQString("")};
        CZQStringList repositories;
        FillList(repositories, {"Main/src"});
        tmoxqtest::Driver driver({});
        driver.Run([&] {
            // The mainline and the branch have different names here, so the two recorded requests
            // show which of the two each one was sent with. With "Main" for both, a mix-up would
            // go unseen.
            CCommandAndControl::MakeAddOptionsValid(nullptr, &context, options, CZQString("Main"), CZQString("Dev"),
                                                    repositories);
        });
        CMOXRequestGetRepoVUDurIntegrationSettings links;
        QVERIFY(record.ReadLast(CMOXRequestGetRepoVUDurIntegrationSettings::kType, links));
        QCOMPARE(Q(links.m_branch), QString("Dev"));
        CMOXRequestGetCodeReviewRepoSettings reviews;
        QVERIFY(record.ReadLast(CMOXRequestGetCodeReviewRepoSettings::kType, reviews));
        QCOMPARE(Q(reviews.m_mainline), QString("Main"));
        context.Disconnect(true);
    }

    // A server failure leaves the options as they were.
    void addOptionsKeptOnAServerFailure() {
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZazoAddOptions options{CZQString("")};
        CZQStringList repositories;
        // A repository the server does not have, which makes the settings requests fail. The call
        // runs without a driver, so no dialog may open on this path.
        FillList(repositories, {"Main/none"});
        CCommandAndControl::MakeAddOptionsValid(nullptr, &context, options, CZQString("Main"), CZQString("Main"),
                                                repositories);
        QCOMPARE(uint(options.GetAddOptions()->m_codeReviewID), 4294967295u);
        QVERIFY(!options.GetPromptForIntegration());
        context.Disconnect(true);
    }

    // The branch list holds one branch for all entries or one per entry.
    void getRefusesMismatchedLists() {
        CCommandAndControl base;
        // Never connected, so the status 11 has to come from comparing the lists, before anything
        // is asked of a server.
        CConnectionContext context(CZQString("Eclipse"), true);
        CZazoGetOptions options{CZQString("")};
        CMOXFileList files;
        for (const char* name : {"a.c", "b.c", "c.c", "d.c", "e.c"}) {
            auto* entry = new CMOXFileListObj();
            entry->m_repositoryPath = CZQString("Main/src");
            entry->m_name = CZQString(name);
            files.AddMOXFileListObjToList(entry, false, false);
        }
        CMOXCachedClientHiddenFile* cache = nullptr;
        // Two, one short of and one past the five entries.
        for (int count : {2, 4, 6}) {
            // With five entries only one branch or five are accepted. Four and six catch a
            // comparison that is off by one, and two catches one that accepts any list with more
            // than one branch.
            CZQStringList branches;
            for (int i = 0; i < count; ++i) branches.AddStringToList(CZQString("Main"));
            QCOMPARE(int(base.GetFiles(&context, nullptr, nullptr, options, branches, files, CZQString(""), cache,
                                       true)),
                     11);
        }
        // An empty list is refused as well and is not read as a default branch for all entries.
        CZQStringList none;
        QCOMPARE(int(base.GetFiles(&context, nullptr, nullptr, options, none, files, CZQString(""), cache, true)), 11);
    }

    // The local copy of a.c by its state, and what the get options say of
    // writable files: the user's edited copy survives unless they said
    // replace, read-only or writable (no metadata records it: it is the
    // user's); b.c is always fetched; one branch stands for every entry.
    void getKeepsTheUsersWork_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("answer");  // 1 replace, 2 skip, 0 ask (answered Skip)
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("perEntry");  // a branch per entry instead of one for all
        // Skip is an answer about writable files that exist. A missing file has nothing to protect
        // and is fetched even so.
        QTest::newRow("missing") << false << false << false << 2 << "server a\n" << false;
        QTest::newRow("missing, a branch per entry") << false << false << false << 2 << "server a\n" << true;
        QTest::newRow("edited writable, skip") << true << true << true << 2 << "my work\n" << false;
        QTest::newRow("edited writable, asked, skip") << true << true << true << 0 << "my work\n" << false;
        QTest::newRow("edited writable, replace") << true << true << true << 1 << "server a\n" << false;
        QTest::newRow("edited read-only, skip") << true << true << false << 2 << "my work\n" << false;
        // The local bytes already equal the server's, so the content is the same whether the file
        // is skipped or fetched. The row checks that the get still ends with status 0 and no
        // error.
        QTest::newRow("unedited writable, skip") << true << false << true << 2 << "server a\n" << false;
    }
    void getKeepsTheUsersWork() {
        QFETCH(bool, present);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, answer);
        QFETCH(QString, after);
        QFETCH(bool, perEntry);
        StartServer();
        const QString a = Work() + "/a.c";
        if (present) QVERIFY(WriteFile(a, edited ? "my work\n" : "server a\n", writable));
        int asked = 0;
        // Stands in for the desktop prompt: it counts the question and answers Skip, so no box
        // waits for a user. It holds a reference to the local counter, which is why cleanup
        // removes it.
        CMOXDesktopPrompt::SetHook(
            [&asked](const CZQString&, const std::vector<CVRMessageBox::ButtonId>&, const CZQString&) {
                ++asked;
                return int(CVRMessageBox::MBSkip);
            });
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXFileList* raw = nullptr;
        QCOMPARE(int(context.Comms()->GetFileList(CMOXFileListQuery(CZQString("Main/src"), CZQString("Main")), raw)),
                 0);
        std::unique_ptr<CMOXFileList> files(raw);
        QCOMPARE(int(files->GetCount()), 3);  // the repository and its two files

        CZazoGetOptions options{CZQString("")};
        QVERIFY(options.IsValid());
        options.SetWritableFilesAnswer(answer);
        CZQStringList branches;
        // One branch for each of the three entries, the repository's own entry included. Two
        // branches for the two files would be refused as a mismatched list.
        FillList(branches, perEntry ? QStringList{"Main", "Main", "Main"} : QStringList{"Main"});
        CMOXProgressDlg progress(nullptr, CZQString("Getting files"), true);
        // A Qt progress dialog resets itself on reaching its maximum by default, which would clear
        // the value. With both switches off the final value stays and can be compared with the
        // maximum at the end.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        CMOXCachedClientHiddenFile* cache = nullptr;
        CCommandAndControl base;
        const uint8_t status =
            base.GetFiles(&context, nullptr, &progress, options, branches, *files, CZQString(""), cache, true);
        QCOMPARE(int(status), 0);
        QCOMPARE(ReadAll(a), after);
        QCOMPARE(ReadAll(Work() + "/b.c"), QString("server b\n"));
        QCOMPARE(progress.Value(), progress.Maximum());
        // Answer 0 means the options hold no decision, so the hook must have been called at least
        // once. Without this check the row could pass by skipping in silence.
        if (answer == 0) QVERIFY(asked > 0);
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        context.Disconnect(true);
    }

    // A repository entry makes its missing working directory; nothing is got.
    void getMakesARepositorysFolder() {
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXFileList files;
        auto* repository = new CMOXFileListObj();
        // This flag is what sets the entry apart from a file to get. Its folder is given here and
        // differs from the working directory the server holds, so the folder made must come from
        // the entry. Neither "made" nor "below" exists yet, so the whole path has to be created.
        repository->m_flags = CMOXFileListObj::kFlagRepository;
        repository->m_repositoryPath = CZQString("Main/src");
        repository->m_name = CZQString("src");
        const QString folder = m_work->path() + "/made/below";
        repository->SetCheckoutWorkDir(Z(folder));
        files.AddMOXFileListObjToList(repository, false, false);
        CZQStringList branches;
        FillList(branches, {"Main"});
        CZazoGetOptions options{CZQString("")};
        CMOXCachedClientHiddenFile* cache = nullptr;
        CCommandAndControl base;
        QCOMPARE(int(base.GetFiles(&context, nullptr, nullptr, options, branches, files, CZQString(""), cache, true)),
                 0);
        QVERIFY(QFileInfo(folder).isDir());
        // Lists plain files only. Qt leaves out names that begin with a dot unless QDir::Hidden is
        // given, so a metadata file in the new folder would not count as a file got.
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        context.Disconnect(true);
    }

    // A get the server refuses is told to the host with the status.
    void getReportsAFailure() {
        StartServer();
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXFileList files;
        auto* entry = new CMOXFileListObj();
        entry->m_repositoryPath = CZQString("Main/src");
        entry->m_name = CZQString("a.c");
        entry->SetCheckoutWorkDir(Z(Work()));
        files.AddMOXFileListObjToList(entry, false, false);
        CZQStringList branches;
        // One branch is a valid count for one entry, so the list check lets it pass and the
        // refusal comes from the server.
        FillList(branches, {"NoSuchBranch"});
        CZazoGetOptions options{CZQString("")};
        CMOXCachedClientHiddenFile* cache = nullptr;
        CCommandAndControl base;
        const uint8_t status =
            base.GetFiles(&context, nullptr, nullptr, options, branches, files, CZQString(""), cache, true);
        QVERIFY(status != 0);
        const QStringList errors = TextOutRecorder::OfKind(kZazoTextError);
        // Exactly one message: the failure may be neither lost nor told twice.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("Error on Get: "), qPrintable(errors[0]));
        QVERIFY(!QFileInfo::exists(Work() + "/a.c"));
        context.Disconnect(true);
    }

    // Files listed already, of two repositories, go to the server in one
    // bundle without a listing of their own: a forced get of five files,
    // each into its repository's working directory with its own metadata
    // line. a.c, by its state after a first get, is the user's work: an
    // edited or writable copy stays unless they said replace (it then does
    // not travel), an unedited read-only one is replaced. Its time is a
    // column: as the get left it, set back to the second its line records
    // (its bytes then decide), or a later second (a copy of the same bytes
    // then counts as edited, by its time).
    void getListedFilesInOneBundle_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("when");    // 0 as placed, 1 its line's second, 2 a later second
        QTest::addColumn<int>("answer");  // 1 replace, 2 skip
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("writableAfter");
        QTest::addColumn<uint>("travel");  // the gets the one bundle holds
        // With a.c untouched all five files travel. Where the user's copy is kept, a.c is left out
        // before sending and the bundle holds four.
        QTest::newRow("unedited read-only, skip") << false << false << 0 << 2 << "server a\n" << false << 5u;
        // The write bit alone makes the copy the user's, though its bytes equal the server's: it
        // stays, stays writable and does not travel.
        QTest::newRow("unedited writable, skip") << false << true << 0 << 2 << "server a\n" << true << 4u;
        QTest::newRow("edited read-only, skip") << true << false << 0 << 2 << "my work\n" << false << 4u;
        QTest::newRow("edited writable, skip") << true << true << 0 << 2 << "my work\n" << true << 4u;
        QTest::newRow("edited read-only, replace") << true << false << 0 << 1 << "server a\n" << false << 5u;
        QTest::newRow("edited writable, replace") << true << true << 0 << 1 << "server a\n" << false << 5u;
        QTest::newRow("edited in its line's second, read-only, skip")
            << true << false << 1 << 2 << "my work\n"
            << false << 4u;
        QTest::newRow("edited in its line's second, read-only, replace")
            << true << false << 1 << 1 << "server a\n"
            << false << 5u;
        QTest::newRow("same bytes in its line's second, read-only, skip")
            << false << false << 1 << 2 << "server a\n"
            << false << 5u;
        // The time is five and a half seconds past the placed one, so the copy counts as edited
        // without regard to its bytes. The row above has the same bytes within the recorded second
        // and travels.
        QTest::newRow("same bytes a later second, read-only, skip")
            << false << false << 2 << 2 << "server a\n"
            << false << 4u;
        QTest::newRow("same bytes a later second, read-only, replace")
            << false << false << 2 << 1 << "server a\n"
            << false << 5u;
    }
    void getListedFilesInOneBundle() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, when);
        QFETCH(int, answer);
        QFETCH(QString, after);
        QFETCH(bool, writableAfter);
        QFETCH(uint, travel);
        tmoxtest::RequestRecord record;
        StartTwoRepositories(record);
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CZQStringList branches;
        FillList(branches, {"Main"});
        CMOXCachedClientHiddenFile* cache = nullptr;
        CCommandAndControl base;
        {
            std::unique_ptr<CMOXFileList> files = ListBoth(context);
            QVERIFY(files);
            QCOMPARE(int(files->GetCount()), 7);  // two repositories and their five files
            // The first get uses default options in an empty folder. It places the files and
            // writes their metadata lines, against which the second get judges a.c.
            CZazoGetOptions first{CZQString("")};
            QCOMPARE(int(base.GetFiles(&context, nullptr, nullptr, first, branches, *files, CZQString(""),
                                       cache, true)),
                     0);
            files->EmptyListAndDeleteContents();
        }
        const QString a = Work() + "/a.c";
        // Read after the first get and before a.c is written again, since writing would replace
        // this time with the present one.
        const QDateTime placedAt = QFileInfo(a).lastModified();
        QVERIFY(placedAt.isValid());
        if (edited || when != 0) {
            QVERIFY(WriteFile(a, edited ? "my work\n" : "server a\n", writable));
        } else {
            // Its bytes and its time as the get left them.
            QVERIFY(SetWritable(a, writable));
        }
        // Saved as an editor saves, part of the way into the second.
        if (when != 0) QVERIFY(SetModified(a, (when == 1 ? placedAt : placedAt.addSecs(5)).addMSecs(500)));

        std::unique_ptr<CMOXFileList> files = ListBoth(context);
        QVERIFY(files);
        // Counted after ListBoth, whose own two listing requests (1557) are then already included.
        // The later checks compare against these numbers, so they see only what the second get
        // sends.
        const size_t listings = record.Count(1557), bundles = record.Count(1601), gets = record.Count(1558);
        CZazoGetOptions options{CZQString("")};
        options.SetWritableFilesAnswer(answer);
        // All five files are already in place at version 1. The force makes the get ask for them
        // again, so that what does not travel was held back to protect the user's copy.
        options.GetGetOptions()->m_forceFetch = true;
        CMOXProgressDlg progress(nullptr, CZQString("Getting files"), true);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        const uint8_t status = base.GetFiles(&context, nullptr, &progress, options, branches, *files,
                                             CZQString(""), cache, true);
        // Emptied before the first check, because a failed QCOMPARE returns from the test at once
        // and would skip it.
        files->EmptyListAndDeleteContents();
        QCOMPARE(int(status), 0);
        QCOMPARE(record.Count(1557), listings);
        QCOMPARE(record.Count(1601), bundles + 1);
        // The total number of gets grows by the row's count, and the next check finds the same
        // number in the last bundle. Together they show that no file was fetched outside that
        // bundle.
        QCOMPARE(record.Count(1558), gets + travel);
        QCOMPARE(record.BundleSizes(1558).back(), travel);
        QCOMPARE(ReadAll(a), after);
        QCOMPARE(IsWritable(a), writableAfter);
        const struct {
            QString folder, name, bytes;
        } placed[] = {{Work(), "b.c", "server b\n"},
                      {Work(), "c.c", "server c\n"},
                      {Docs(), "d.txt", "server d\n"},
                      {Docs(), "e.txt", "server e\n"}};
        for (const auto& file : placed) {
            QCOMPARE(ReadAll(file.folder + "/" + file.name), file.bytes);
            QCOMPARE(RecordedVersion(file.folder, file.name), QString("1"));
        }
        // a.c keeps its line at version 1 in every row, also where the user's copy stayed and
        // nothing was fetched for it.
        QCOMPARE(RecordedVersion(Work(), "a.c"), QString("1"));
        QCOMPARE(RecordedRepository(Work()), QString("Main::Main/src"));
        QCOMPARE(RecordedRepository(Docs()), QString("Main::Main/doc"));
        // The two folders keep separate metadata: a.c belongs to Main/src and must leave no line
        // in the folder of Main/doc.
        QCOMPARE(RecordedVersion(Docs(), "a.c"), QString("<none>"));
        QCOMPARE(progress.Value(), progress.Maximum());
        QVERIFY(TextOutRecorder::OfKind(kZazoTextError).isEmpty());
        QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
        context.Disconnect(true);
    }

    // A file the server refuses among others is told, its status is the
    // get's whatever became of the others; it ends its bundle, so the files
    // answered before it are placed and those after it are not got, each
    // told; the last
    // file of the bundle left unanswered (neither sent nor refused, the run
    // going on) is no file got: its own failure is told, after a refused
    // one's too, and fails the get; a folder of
    // another repository the user does not switch ends its own files with
    // 76, not told, while the other repository's files are got; Stop on the
    // progress dialog sends nothing more, not even the files queued before.
    void getListedFilesFailures_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("foreignFolder");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<int>("bundles");
        QTest::addColumn<bool>("stop");
        const QString refused = "Fault switch: error reply for member type 1558.";
        // The files travel in the order a.c, b.c, c.c, d.txt, e.txt. The third is c.c, which gives
        // the general error and status 16; d.txt and e.txt come after it and give one copying
        // error each. That makes three messages and three missing files, while a.c and b.c are
        // placed.
        QTest::newRow("the third file refused")
            << QStringList{"member-error-at=1558:3"} << false << 16
            << QStringList{"Error on Get: General error", "Error on Get: Error copying files",
                           "Error on Get: Error copying files"}
            << refused << QStringList{"c.c", "d.txt", "e.txt"} << 1 << false;
        QTest::newRow("the last file left unanswered")
            << QStringList{"short-bundle"} << false << 29 << QStringList{"Error on Get: Error copying files"} << ""
            << QStringList{"e.txt"} << 1 << false;
        // The second fault changes nothing in the result. The refusal of c.c has already ended the
        // bundle, so e.txt is reported once and the status stays 16, not the 29 of the row above.
        QTest::newRow("the third file refused, the last left unanswered")
            << QStringList{"member-error-at=1558:3", "short-bundle"} << false << 16
            << QStringList{"Error on Get: General error", "Error on Get: Error copying files",
                           "Error on Get: Error copying files"}
            << refused << QStringList{"c.c", "d.txt", "e.txt"} << 1 << false;
        QTest::newRow("cancelled at a folder of another repository")
            << QStringList{} << true << 76 << QStringList{} << "" << QStringList{"d.txt", "e.txt"} << 1 << false;
        // The files of Main/src were queued before the question came, yet none is placed and no
        // bundle is sent. In the row above they still go out in one bundle.
        QTest::newRow("stopped at a folder of another repository")
            << QStringList{} << true << 76 << QStringList{} << ""
            << QStringList{"a.c", "b.c", "c.c", "d.txt", "e.txt"} << 0 << true;
    }
    void getListedFilesFailures() {
        QFETCH(QStringList, faults);
        QFETCH(bool, foreignFolder);
        QFETCH(int, status);
        QFETCH(QStringList, errors);
        QFETCH(QString, text);
        QFETCH(QStringList, missing);
        QFETCH(int, bundles);
        QFETCH(bool, stop);
        tmoxtest::RequestRecord record;
        std::vector<std::string> switches;
        for (const QString& fault : faults) switches.push_back(fault.toStdString());
        StartTwoRepositories(record, switches);
        // The folder has to exist before a metadata file can be written into it. In the rows with
        // foreignFolder that file names Main/other, so the folder appears to belong to another
        // repository than the one being got.
        QVERIFY(QDir().mkpath(Docs()));
        if (foreignFolder)
            QVERIFY(CMOXClientHiddenFile(Z(Docs())).CreateHiddenFile("Main", "Main/other", "MID-1", 9));
        CConnectionContext context(CZQString("Eclipse"), true);
        TextOutRecorder::Attach(context);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        std::unique_ptr<CMOXFileList> files = ListBoth(context);
        QVERIFY(files);
        const size_t before = record.Count(1601);
        CZQStringList branches;
        FillList(branches, {"Main"});
        CZazoGetOptions options{CZQString("")};
        CMOXCachedClientHiddenFile* cache = nullptr;
        CCommandAndControl base;
        CMOXResult outcome;
        CMOXProgressDlg progress(nullptr, CZQString("Getting files"), true);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QStringList asked;
        // A window that is not the client's own box is turned down with false. For the box itself
        // the text is kept and No is clicked. In the stop row the progress dialog is cancelled
        // before the click, so the get finds it cancelled as soon as the box returns.
        tmoxqtest::Driver driver({[&asked, &progress, stop](QWidget* modal) {
            if (!tmoxqtest::IsClientBox(modal)) return false;
            asked << tmoxqtest::ClientBoxText(modal);
            if (stop) progress.cancel();
            return tmoxqtest::ClickClientBoxButton(modal, "&No");
        }});
        uint8_t got = 255;
        driver.Run([&] {
            got = base.GetFiles(&context, nullptr, &progress, options, branches, *files, CZQString(""), cache,
                                true, &outcome);
        });
        files->EmptyListAndDeleteContents();
        QCOMPARE(int(got), status);
        // The caller gets the status twice, as the return value and in the result object, and the
        // two must agree in every row.
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(Q(outcome.text), text);
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError), errors);
        // One question for the folder, although two files, d.txt and e.txt, were headed there.
        QCOMPARE(asked.size(), foreignFolder ? 1 : 0);
        QCOMPARE(int(record.Count(1601) - before), bundles);
        // Counted over the whole test, since the record starts out empty. The two requests are
        // those of ListBoth, so the get itself lists nothing, not even after a failure.
        QCOMPARE(int(record.Count(1557)), 2);  // the two listings of the list itself
        for (const char* name : {"a.c", "b.c", "c.c", "d.txt", "e.txt"}) {
            const QString folder = QString(name).endsWith(".c") ? Work() : Docs();
            QCOMPARE(QFileInfo::exists(folder + "/" + name), !missing.contains(name));
        }
        // Answering No must leave the folder's metadata as it was, still naming the other
        // repository.
        if (foreignFolder) QCOMPARE(RecordedRepository(Docs()), QString("Main::Main/other"));
        context.Disconnect(true);
    }

    // The basic description with the renamable codes replaced.
    void eventDescription() {
        // Starts with text in it, so that a null event has to give an empty description and not
        // hand back what the caller's string held.
        CZQString text("stale");
        QCOMPARE(Q(CCommandAndControl::ZAZOGetEventDescription(nullptr, nullptr, text)), QString());
        std::unique_ptr<CMOXEvent> checkin(CMOXEvent::ConstructEventOfType(4));
        QCOMPARE(Q(CCommandAndControl::ZAZOGetEventDescription(nullptr, checkin.get(), text)), QString("Check in"));
        std::unique_ptr<CMOXEvent> attach(CMOXEvent::ConstructEventOfType(9));
        const QString attached = Q(CCommandAndControl::ZAZOGetEventDescription(nullptr, attach.get(), text));
        // No percent sign may be left, which shows that the code in the basic description was
        // replaced. The length check makes sure that something was put in its place and not just
        // an empty string.
        QVERIFY2(attached.startsWith("Attach to ") && !attached.contains('%') &&
                     attached.size() > QString("Attach to ").size(),
                 qPrintable(attached));
    }
};

TMOX_QTEST_CLASS(CCommandAndControlStepsTest)
#include "CCommandAndControlSteps_test.moc"

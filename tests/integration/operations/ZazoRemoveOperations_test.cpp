// Removing a host's files and repositories from the server, end to end
// through tmox-devserver: the local files stay as the user left them
// (edited or not, writable or not), removed or destroyed as the options say;
// a failed file gets its line; the changelists window when asked; the
// arguments checked in their order; the connection given back each time.
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

#include <deque>
#include <functional>
#include <string>

#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "ZazoServerSession.h"
#include "support/RecordedRequests.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using zazotest::FillList;
using zazotest::ServerSession;
using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

// The doubled backslash leaves a literal backslash and n in the string, so each seed stays a
// single line of server setup. The fetched form of a.txt in LocalCopy::Make is the matching "a"
// plus newline.
const char* const kSeedA = "file Main/src/a.txt text 1 0 a\\n";
const char* const kSeedB = "file Main/src/b.txt text 1 0 b\\n";

// The user's local copy: its bytes and whether it may be written.
struct LocalCopy {
    std::string path;
    // What was written at creation, kept as the reference Unchanged() compares the file on disk
    // with.
    std::string bytes;
    bool writable = true;

    // Writes the copy into the session's temporary directory under work/ and remembers bytes and
    // mode, so Unchanged() can later detect either one being touched.
    static LocalCopy Make(ServerSession& s, const std::string& name, bool edited, bool writable) {
        LocalCopy copy;
        copy.bytes = edited ? "edited by the user, not checked in\n" : "a\n";
        copy.path = s.dir.write("work/" + name, copy.bytes);
        copy.writable = writable;
        // The mode is set after the write, since an ordinary user could not open a 0444 file to
        // fill it.
        chmod(copy.path.c_str(), writable ? 0644 : 0444);
        return copy;
    }
    // Both halves must hold: the same bytes, and the same write permission. A copy made with
    // writable false has to be read-only still, so a removal that cleared the flag but kept the
    // text would fail here.
    bool Unchanged() const {
        return tmoxtest::TempDir::read(path) == bytes && tmoxtest::IsReadOnly(path) == !writable;
    }
};

// Whether the server still lists the repository.
bool RepositoryListed(const char* repository) {
    // Asks over a context of its own, connected and disconnected within this function, so the
    // lookup borrows nothing from the session's context under test.
    CConnectionContext asking(CZQString("Eclipse"), true);
    // A failed connection also answers false, so an expected "not listed" is only convincing next
    // to a lookup that succeeds, as removeRepository does with the parent.
    if (asking.Connect(nullptr, false, false) != 0) return false;
    CMOXFileList* list = nullptr;
    const uint8_t status = asking.Comms()->GetRepository(CZQString(repository), CZQString("Main"), list);
    // The list comes back through the reference and belongs to this function: first its entries
    // are freed, then the list itself. It may still be null, which delete accepts.
    if (list) list->EmptyListAndDeleteContents();
    delete list;
    asking.Disconnect(true);
    return status == 0;
}

// The step sets the flag from inside the modal dialog and then rejects it so the blocked call can
// return. The bool is held by pointer and must outlive the driver's run.
tmoxqtest::Step CloseChangelists(bool* shown) {
    return tmoxqtest::On<CMOXChangelistsDlg>([shown](CMOXChangelistsDlg& dialog) {
        *shown = true;
        dialog.reject();
    });
}

}  // namespace

// QtTest runs each private slot as a test, and a slot with a matching _data function once per row.
// Every test builds its own session, so no removal carries over, and those with a session mostly
// end by comparing the use count with its resting value: a call that kept the connection would
// leave it higher.
class ZazoRemoveOperationsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows vary number of files, local edits, local write permission and remove against
    // destroy. Only destroy changes the expected server state; the local expectation is the same
    // in every row.
    void removeFiles_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("one, as fetched, read-only") << QStringList{"a.txt"} << false << false << false;
        QTest::newRow("one, as fetched, writable") << QStringList{"a.txt"} << false << true << false;
        QTest::newRow("one, edited, read-only") << QStringList{"a.txt"} << true << false << false;
        QTest::newRow("one, edited, writable") << QStringList{"a.txt"} << true << true << false;
        QTest::newRow("one destroyed, edited, writable") << QStringList{"a.txt"} << true << true << true;
        QTest::newRow("two, edited, writable") << QStringList{"a.txt", "b.txt"} << true << true << false;
        QTest::newRow("two destroyed, as fetched, read-only")
            << QStringList{"a.txt", "b.txt"} << false << false << true;
    }
    // Uses the overload that takes local paths and no branch; the tests below that pass "Main"
    // twice use the one for server paths.
    void removeFiles() {
        QFETCH(QStringList, names);
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(bool, destroy);
        ServerSession s;
        QVERIFY(s.Start({kSeedA, kSeedB}));
        std::vector<LocalCopy> copies;
        QStringList paths;
        for (const QString& name : names) {
            copies.push_back(LocalCopy::Make(s, name.toStdString(), edited, writable));
            paths << QString::fromStdString(copies.back().path);
        }
        CZQStringList localPaths;
        FillList(localPaths, paths);
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // The flag lives in the nested remove options, so it is set through GetRemoveOptions()
        // rather than on the host's option set itself.
        options.GetRemoveOptions()->m_destroy = destroy;
        QCOMPARE(int(s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"), localPaths)), 0);
        // Kind 3 is where the "Error on Remove" lines arrive in the failing cases, so an empty
        // list means no file was reported.
        QCOMPARE(TextOutRecorder::OfKind(3), QStringList{});
        // The server's word for a file tells the outcomes apart: 0x40 once removed, 0 once
        // destroyed. A file left alone reads 0x1 in the tests below, so a removal that did nothing
        // would fail here too.
        for (const QString& name : names)
            QCOMPARE(s.ServerWord(("Main/src/" + name.toStdString()).c_str()), int64_t(destroy ? 0 : 0x40));
        for (const LocalCopy& copy : copies) QVERIFY2(copy.Unchanged(), copy.path.c_str());
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A file the server does not have: its line names it with the server's
    // reason, and the status and the server's text reach the host.
    void failedFileIsReported() {
        ServerSession s;
        QVERIFY(s.Start({kSeedA}));
        CZQStringList paths;
        FillList(paths, {"Main/other/none.txt"});
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        const uint8_t status = s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"),
                                                        CZQString("Main"), paths);
        QVERIFY(status != 0);
        const QStringList errors = TextOutRecorder::OfKind(3);
        // Two lines for one failure: the first names the file and ends with the reason, the second
        // is the reason alone. The size is checked first because both are indexed below.
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].startsWith("Error on Remove with file \"Main/other/none.txt\": "), qPrintable(errors[0]));
        // The emptiness check matters, since every string ends with the empty string and the
        // comparison would otherwise pass without any reason given.
        QVERIFY2(errors[0].endsWith(errors[1]) && !errors[1].isEmpty(), qPrintable(errors.join('|')));
        // The file that was not named in the call keeps its untouched state.
        QCOMPARE(s.ServerWord("Main/src/a.txt"), int64_t(0x1));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // Two files whose removal the server refuses, each with its own text,
    // and one between them it removes: each refused file's box and line
    // carry its own refusal's text, whether the run went on file by file
    // (Skip) or past all refusals at once (Skip All); the file between
    // them is no failure and is removed, the refused ones stay.
    void eachRefusedRemovalHasItsOwnText_data() {
        // One answer per box expected: two Skips meet two boxes, while a single Skip All must
        // suppress the second box.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("boxes");
        QTest::newRow("Skip, Skip") << QStringList{"&Skip", "&Skip"} << 2;
        QTest::newRow("Skip All") << QStringList{"S&kip All"} << 1;
    }
    void eachRefusedRemovalHasItsOwnText() {
        QFETCH(QStringList, answers);
        QFETCH(int, boxes);
        ServerSession s;
        QVERIFY(s.Start({kSeedA, kSeedB, "file Main/src/c.txt text 1 0 c\\n",
                         "refuse 1571:5 Main/src/a.txt Frozen for review.",
                         "refuse 1571:5 Main/src/c.txt Owned by the release."}));
        CZQStringList paths;
        FillList(paths, {"Main/src/a.txt", "Main/src/b.txt", "Main/src/c.txt"});
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers) steps.push_back(tmoxqtest::Answer(answer));
        tmoxqtest::Driver driver(steps);
        // Preset to a value that is not the expected one, so the later check for 0 proves the call
        // ran and returned.
        uint8_t status = 99;
        const QStringList shown = driver.Run([&] {
            status = s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"), CZQString("Main"),
                                              paths);
        });
        // True only when all prepared answers were used, so a box that failed to appear is caught
        // here.
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 0);
        // Cuts the expected texts to the number of boxes: with boxes 2 both remain, with 1 (Skip
        // All) only the one for a.txt.
        QCOMPARE(shown, (QStringList{"Error removing file \"a.txt\": Frozen for review.",
                                     "Error removing file \"c.txt\": Owned by the release."}
                             .mid(0, boxes)));
        // The recorded lines do not depend on the answer: both refusals are listed even when Skip
        // All kept the second box from showing.
        QCOMPARE(TextOutRecorder::OfKind(kZazoTextError),
                 (QStringList{"Error on Remove with file \"Main/src/a.txt\": Frozen for review.",
                              "Error on Remove with file \"Main/src/c.txt\": Owned by the release."}));
        QCOMPARE(s.ServerWord("Main/src/a.txt"), int64_t(0x1));
        QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0x40));
        QCOMPARE(s.ServerWord("Main/src/c.txt"), int64_t(0x1));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // Files checked out elsewhere: Skip All in the engine's question turns
    // the option set's show-errors off; each file still gets its line and
    // stays on the server.
    void skipAllTurnsErrorsOff() {
        ServerSession s;
        QVERIFY(s.Start({kSeedA, kSeedB, "checkout bob Main Main/src/a.txt shared /bob",
                         "checkout bob Main Main/src/b.txt shared /bob"}));
        CZQStringList paths;
        FillList(paths, {"Main/src/a.txt", "Main/src/b.txt"});
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // Checked before the run, so that the false found afterwards can only come from the Skip
        // All answer.
        QVERIFY(options.GetShowErrors());
        tmoxqtest::Driver driver({tmoxqtest::Answer("S&kip All")});
        uint8_t status = 99;
        const QStringList boxes = driver.Run([&] {
            status = s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"), CZQString("Main"),
                                              paths);
        });
        QVERIFY(driver.Done());
        // Two files are checked out but one box appears, because the answer to the first covers
        // the second.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith("The file \"a.txt\" is currently checked out and cannot be removed."),
                 qPrintable(boxes[0]));
        // Skipped failures do not make the call fail: the status is 0 although neither file was
        // removed.
        QCOMPARE(int(status), 0);
        QVERIFY(!options.GetShowErrors());
        const QStringList errors = TextOutRecorder::OfKind(3);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors[0].startsWith("Error on Remove with file \"Main/src/a.txt\": "), qPrintable(errors[0]));
        QVERIFY2(errors[1].startsWith("Error on Remove with file \"Main/src/b.txt\": "), qPrintable(errors[1]));
        // Checked-out files read 0x5 here, where one that is not checked out reads 0x1; removal
        // would have given 0x40.
        QCOMPARE(s.ServerWord("Main/src/a.txt"), int64_t(0x5));
        QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0x5));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A repository and its files go; the local folder stays as it was.
    void removeRepository() {
        ServerSession s;
        QVERIFY(s.Start({"repo Main/src/sub", "file Main/src/sub/s.txt text 1 0 s\\n"}));
        const std::string local = s.dir.write("work/sub/s.txt", "edited\n");
        QVERIFY(RepositoryListed("Main/src/sub"));
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // The repository still holds s.txt, so the removal is asked to take the contents along.
        options.GetRemoveOptions()->m_forceRecursive = true;
        QCOMPARE(int(s.operations.RemoveRepository(s.context.get(), nullptr, options, CZQString("Main"),
                                                   CZQString("Main"), CZQString("Main/src/sub/"))),
                 0);
        QCOMPARE(TextOutRecorder::OfKind(3), QStringList{});
        QVERIFY(!RepositoryListed("Main/src/sub"));
        // The parent must survive, and finding it also shows that the lookup can connect, so the
        // negative answer above is a real absence.
        QVERIFY(RepositoryListed("Main/src"));
        QCOMPARE(tmoxtest::TempDir::read(local), std::string("edited\n"));
        QCOMPARE(s.UseCount(), s.restingUseCount);

        // One the server lacks: its line without the trailing "/".
        QVERIFY(s.operations.RemoveRepository(s.context.get(), nullptr, options, CZQString("Main"), CZQString("Main"),
                                              CZQString("Main/nowhere/")) != 0);
        // The first removal was shown to leave no such line, so the first entry here belongs to
        // the repository that does not exist.
        const QStringList errors = TextOutRecorder::OfKind(3);
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors[0].startsWith("Error on Remove with file \"Main/nowhere\": "), qPrintable(errors[0]));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // The changelists window after a removal when the options ask for it.
    void pendingChangelistsShownWhenAsked() {
        ServerSession s;
        QVERIFY(s.Start({kSeedA, "repo Main/src/sub"}));
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        options.SetShowPendingChangelists(true);
        CZQStringList paths;
        FillList(paths, {"Main/src/a.txt"});
        bool shown = false;
        tmoxqtest::Driver files({CloseChangelists(&shown)});
        uint8_t status = 99;
        files.Run([&] {
            status = s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"), CZQString("Main"),
                                              paths);
        });
        QCOMPARE(int(status), 0);
        QVERIFY(shown);
        // Cleared between the runs; otherwise the true left by the file removal would satisfy the
        // check for the repository removal.
        shown = false;
        tmoxqtest::Driver repository({CloseChangelists(&shown)});
        repository.Run([&] {
            status = s.operations.RemoveRepository(s.context.get(), nullptr, options, CZQString("Main"),
                                                   CZQString("Main"), CZQString("Main/src/sub"));
        });
        QCOMPARE(int(status), 0);
        QVERIFY(shown);
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A comment the mainline demands, refused: 76, nothing removed, the
    // connection given back.
    void cancelledCommentRemovesNothing() {
        ServerSession s;
        QVERIFY(s.Start({kSeedA, "repo Main/src/sub"}));
        // Comes after Start because it changes a setting on the running server, and before any
        // removal so that each one has to ask for a comment.
        QVERIFY(s.RequireComments(5, 0));
        const LocalCopy copy = LocalCopy::Make(s, "a.txt", true, true);
        CZQStringList local, server;
        FillList(local, {QString::fromStdString(copy.path)});
        FillList(server, {"Main/src/a.txt"});
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // Builds a new step on each call, as every run below has its own driver.
        const auto cancel = [] {
            return tmoxqtest::On<CGenericFilesCommentsDlg>([](CGenericFilesCommentsDlg& dialog) { dialog.reject(); });
        };
        const CZQString main("Main");
        // The three ways in, by local path, by server path and by repository, must all treat a
        // refused comment alike.
        const std::function<uint8_t()> runs[] = {
            [&] { return s.operations.RemoveFiles(s.context.get(), nullptr, options, main, local); },
            [&] { return s.operations.RemoveFiles(s.context.get(), nullptr, options, main, main, server); },
            [&] {
                return s.operations.RemoveRepository(s.context.get(), nullptr, options, main, main,
                                                     CZQString("Main/src/sub"));
            },
        };
        for (const auto& run : runs) {
            tmoxqtest::Driver driver({cancel()});
            // Starts at 0 because the expected answer is 76; a call that never returned a status
            // could not pass.
            uint8_t status = 0;
            driver.Run([&] { status = run(); });
            QVERIFY(driver.Done());
            QCOMPARE(int(status), 76);
            QCOMPARE(s.UseCount(), s.restingUseCount);
        }
        // Checked after all three runs, so none of them may have removed anything, whichever route
        // it took.
        QCOMPARE(s.ServerWord("Main/src/a.txt"), int64_t(0x1));
        QVERIFY(RepositoryListed("Main/src/sub"));
        QVERIFY(copy.Unchanged());
    }

    // A mainline that asks for remove comments: the comment typed is the
    // one each removal sends (a file by its local path, by its server path,
    // a repository), also when the host's option set is of another kind
    // (the run ignores it, and the set is left as it was).
    void theCommentTypedIsSent_data() {
        QTest::addColumn<bool>("ownKind");
        QTest::newRow("the removal's own options") << true;
        QTest::newRow("options of another kind") << false;
    }
    void theCommentTypedIsSent() {
        QFETCH(bool, ownKind);
        // Declared before the session and so destroyed after it; its arguments are handed to Start
        // so that the server's requests get recorded.
        tmoxtest::RequestRecord record;
        ServerSession s;
        QVERIFY(s.Start({kSeedA, kSeedB, "repo Main/src/sub"}, "Eclipse", true, record.ServerArgs()));
        QVERIFY(s.RequireComments(5, 0));
        const LocalCopy copy = LocalCopy::Make(s, "a.txt", true, true);
        // The runs really remove things, so each has its own target: a.txt by local path, b.txt by
        // server path, then the repository. None depends on something an earlier run took away.
        CZQStringList local, server;
        FillList(local, {QString::fromStdString(copy.path)});
        FillList(server, {"Main/src/b.txt"});
        const CZQString main("Main");
        const std::function<uint8_t(CZazoRemoveOptions&)> runs[] = {
            [&](CZazoRemoveOptions& o) { return s.operations.RemoveFiles(s.context.get(), nullptr, o, main, local); },
            [&](CZazoRemoveOptions& o) {
                return s.operations.RemoveFiles(s.context.get(), nullptr, o, main, main, server);
            },
            [&](CZazoRemoveOptions& o) {
                return s.operations.RemoveRepository(s.context.get(), nullptr, o, main, main,
                                                     CZQString("Main/src/sub"));
            },
        };
        int run = 0;
        for (const auto& remove : runs) {
            // Numbered 1, 2 and 3, so a request recorded for an earlier run cannot pass as the
            // current one.
            const QString comment = QString("removal number %1").arg(++run);
            CZazoRemoveOptions options{CMOXDialogDefaults()};
            // Reading "4;" fails and leaves the set invalid, which is how the second row gets
            // options the removal does not accept as its own. The next line confirms the state
            // before the run.
            if (!ownKind) QVERIFY(!options.FromString(CZQString("4;")));
            QCOMPARE(options.IsValid(), ownKind);
            // The text goes in before the OK click, since the click ends the dialog. The comment
            // is captured by value, so the step carries its own copy.
            tmoxqtest::Driver driver({tmoxqtest::On<CGenericFilesCommentsDlg>([comment](CGenericFilesCommentsDlg& d) {
                d.m_peditComments->setPlainText(comment);
                d.m_buttonOK->click();
            })});
            uint8_t status = 255;
            driver.Run([&] { status = remove(options); });
            QVERIFY(driver.Done());
            QCOMPARE(int(status), 0);
            // The set must be as valid or invalid as before: the run may not repair a foreign one.
            QCOMPARE(options.IsValid(), ownKind);
            CMOXRequestDeleteFileOrDirectory sent;
            // Takes the latest recorded delete request, file or repository alike, and reads it
            // back so the comment can be compared as it was sent.
            QVERIFY(record.ReadLast(CMOXRequestDeleteFileOrDirectory::kType, sent));
            QCOMPARE(zazotest::Q(sent.m_event.GetComment()), comment);
        }
        QVERIFY(copy.Unchanged());
    }

    // Several paths the server does not list: nothing to remove, yet the
    // changelists window shows as asked and the answer is 0.
    void nothingListedStillShowsChangelists() {
        ServerSession s;
        QVERIFY(s.Start({kSeedA}));
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        options.SetShowPendingChangelists(true);
        CZQStringList paths;
        // Neither name exists in Main/src. A single unlisted path in failedFileIsReported ends in
        // an error instead, so the number of paths matters here.
        FillList(paths, {"Main/src/none1.txt", "Main/src/none2.txt"});
        bool shown = false;
        tmoxqtest::Driver driver({CloseChangelists(&shown)});
        uint8_t status = 99;
        driver.Run([&] {
            status = s.operations.RemoveFiles(s.context.get(), nullptr, options, CZQString("Main"), CZQString("Main"),
                                              paths);
        });
        QCOMPARE(int(status), 0);
        QVERIFY(shown);
        QCOMPARE(s.ServerWord("Main/src/a.txt"), int64_t(0x1));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // 11 for an empty branch before anything else, then 71 without a
    // context, then 0 for nothing to remove.
    void argumentsInOrder() {
        // No server is started: every answer below must come from the argument checks alone.
        zazotest::TestAdapter operations;
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        CZQStringList none, one;
        FillList(one, {"Main/src/a.txt"});
        const CZQString main("Main"), empty;
        // Context and branch are both unusable here; 11 rather than 71 shows that the branch is
        // tested first.
        QCOMPARE(int(operations.RemoveFiles(nullptr, nullptr, options, main, empty, one)), 11);
        QCOMPARE(int(operations.RemoveFiles(nullptr, nullptr, options, main, main, one)), 71);
        // The list is empty as well, yet the answer is 71: with a branch, the context is tested
        // before the list.
        QCOMPARE(int(operations.RemoveFiles(nullptr, nullptr, options, main, main, none)), 71);
        // Without a branch the order differs: an empty list of local paths answers 0 even with a
        // null context, and only a path to remove brings up 71.
        QCOMPARE(int(operations.RemoveFiles(nullptr, nullptr, options, main, none)), 0);
        QCOMPARE(int(operations.RemoveFiles(nullptr, nullptr, options, main, one)), 71);
        QCOMPARE(int(operations.RemoveRepository(nullptr, nullptr, options, main, empty, main)), 11);
        QCOMPARE(int(operations.RemoveRepository(nullptr, nullptr, options, main, main, main)), 71);
        // Built but not connected by the test, so the 0 below is reached without a connection, and
        // the use count of 0 shows none was held.
        CConnectionContext context(CZQString("Eclipse"), true);
        QCOMPARE(int(operations.RemoveFiles(&context, nullptr, options, main, main, none)), 0);
        QCOMPARE(context.Comms()->GetUseCount(), 0);
    }
};

// The class has Q_OBJECT inside a .cpp, so its generated moc code must be included in this same
// source, after the class definition.
TMOX_QTEST_CLASS(ZazoRemoveOperationsTest)
#include "ZazoRemoveOperations_test.moc"

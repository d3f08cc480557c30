// The desktop check-in of a file whose automatic merge on the server failed
// (24), end to end through the devserver: the local merge (three-way on the
// metadata line's version, two-way without a line) by the tool's result, the
// retry without the server's merge that the server takes or refuses, the
// merge by the listed file type, and the same questions when one file is
// checked in at once (the merge check-in dialog's way).
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDiffMergeSettings.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"
#include "support/qt/DesktopRuns.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using B = CVRMessageBox;
const char* const kMerged = "merged by the tool\n";
const char* const kResolved = "Have all merge conflicts with \"Main/a.txt\" been resolved?";

// Ann's check-out of one file of Main, edited locally, on a server started
// again whose automatic merge fails: with refuseAll every check-in is
// refused with 24, the retry too (a bundle's member, and with refuseAlone a
// check-in sent on its own after the first bundle); else one that asks the
// server not to merge goes in and the fault's file records it. With
// bobHolds, bob has the file checked out (shared) too.
struct FailingMerge {
    explicit FailingMerge(const std::string& name = "a.txt", const std::string& type = "text",
                          bool refuseAll = false, bool refuseAlone = false, bool bobHolds = false)
        : s({"file Main/" + name + " " + type + " 1 1000 one\\n"}), name(name) {
        ok = s.ok && s.CheckOut({CZQString("/")}) == 0;
        if (!ok) return;
        s.server.Stop();
        std::vector<std::string> args = s.record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                 "workdir ann Main Main " + s.work.path(), "--line",
                                 "file Main/" + name + " " + type + " 1 1000 one\\n", "--line",
                                 "checkout ann Main Main/" + name + " shared " + s.work.path()});
        if (bobHolds)
            args.insert(args.end(), {"--user", "bob:pw", "--line",
                                     "checkout bob Main Main/" + name + " shared /elsewhere"});
        if (refuseAll)
            args.insert(args.end(), {"--fault", "member-error-type=1577", "--fault", "error-status=24"});
        if (refuseAlone)
            args.insert(args.end(), {"--fault", "error-type=1577:1"});
        else
            args.insert(args.end(), {"--fault", "auto-merge-fails=" + log.file("unmerged")});
        ok = s.server.Start(args) && tmoxqtest::PointAtDevServer(s.doc, s.server) == 0;
        tmoxqtest::EditFile(s.work, name, "edited\n");
    }
    CMOXClientHiddenFile Metadata() const { return CMOXClientHiddenFile(CZQString::fromUTF8(s.work.path().c_str())); }
    // The line kept, checked out long before the merge (three-way), or
    // dropped (two-way), or the metadata file removed.
    bool Prepare(bool metadata, bool line) {
        CMOXClientHiddenFile hidden = Metadata();
        if (!metadata) return hidden.Remove();
        if (!line) return hidden.RemoveFile(CZQString::fromUTF8(name.c_str()));
        return SetLine(nullptr);
    }
    // Rewrites the line with an earlier time and, when given, a merged-against text.
    bool SetLine(const char* mergedAgainst) {
        CMOXClientHiddenFile hidden = Metadata();
        uint64_t crc = 0;
        CVRDateTime time;
        CZQString version, against;
        uint32_t firstId = 0, secondId = 0;
        const CZQString file = CZQString::fromUTF8(name.c_str());
        if (!hidden.GetMOXFileInfo(file, crc, &time, &version, &against, &firstId, &secondId)) return false;
        if (mergedAgainst) against = mergedAgainst;
        const CVRDateTime earlier(2010, 1, 1, 0, 0, 0);
        return hidden.UpdateServerFileInfo(file, crc, earlier, &version, &against, &firstId, &secondId);
    }
    // The file's line as "version against", "none" without one.
    std::string Line() const {
        uint64_t crc = 0;
        CZQString version, against;
        if (!Metadata().GetMOXFileInfo(CZQString::fromUTF8(name.c_str()), crc, nullptr, &version, &against))
            return "none";
        return tmoxtest::Text(version) + " " + tmoxtest::Text(against);
    }
    // The check-ins the server let through: path, version, merged-against.
    std::vector<std::string> LetThrough() const {
        return tmoxtest::EndedLines(tmoxtest::TempDir::read(log.file("unmerged")));
    }
    // Each check-in the server received: "skip" or "merge", then the
    // merged-against version it named.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const std::string& hex : s.record.All(CMOXRequestCheckinFile::kType)) {
            CMOXRequestCheckinFile request;
            tmoxtest::RequestRecord::ReadHex(hex, request);
            sent.push_back(std::string(request.m_event.m_skipServerAutoMerge ? "skip " : "merge ") +
                           tmoxtest::Text(request.m_event.m_unnamedText1));
        }
        return sent;
    }
    // The bytes of the server's version.
    std::string ServerBytes(const char* version) {
        CMOXRequestGetFileResp* raw = nullptr;
        const std::string path = "Main/" + name;
        const uint8_t status =
            s.doc.Comms()->GetFileToTemp("Main", CZQString(path.c_str()), kEOLUnix, CZQString(version), raw);
        std::unique_ptr<CMOXRequestGetFileResp> got(raw);
        if (status != 0) return "(not fetched)";
        return tmoxtest::TempDir::read(tmoxtest::Text(got->GetLocalFilename()));
    }
    struct Result {
        uint8_t status = 255;
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        QStringList shown;  // the boxes shown besides the questions
    };
    // Checks the file in with the merge tools for "*.txt" (saving or not),
    // answering from the script.
    Result CheckIn(bool saves, bool single = false) {
        tmoxqtest::UseMergeTools(s.doc, two, three, saves);
        return CheckInWithTools(single);
    }
    Result CheckInWithTools(bool single = false) {
        tmoxqtest::CheckinExtras extras;
        extras.singleFile = single;
        tmoxqtest::Driver driver({});
        Result r;
        r.shown = driver.Run([&] {
            r.status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString(name.c_str())},
                                                    s.CheckinOptions(), 0xFFFFFFFFu, r.statuses, r.versions,
                                                    s.errorText, &extras);
        });
        return r;
    }
    tmoxqtest::OperationSession s;
    tmoxqtest::ScriptTool two, three;
    tmoxtest::TempDir log;
    std::string name;
    bool ok = false;
};

std::string AutoMergeQuestion(const char* prefix) {
    return std::string(prefix) +
           "\nThe automatic merge has failed.  Do you want to locally merge \"Main/a.txt\" with the latest "
           "server version?";
}

const char* const kFaultText = "Fault switch: error reply for member type 1577.";
const char* const kConflictText = "The changes to Main/a.txt conflict with version 1.";

}  // namespace

class CMOXCheckInDlgMergeTest : public QObject {
    Q_OBJECT

private slots:
    // A check-in the server's automatic merge refused (24), answered Merge
    // locally, on a server that refuses the retry as well: in a folder with
    // a metadata file the local file is merged (three-way on the line's
    // version, two-way without a line); a merge saved is recorded as made
    // against the version merged with and asks whether the conflicts are
    // resolved. Yes checks the file in once more at once, without the
    // server's merge and naming that version (refused: reported with the
    // file left undone, the run ends with 76); No
    // leaves it with 24; Cancel ends the run with 76. A merge that saves
    // nothing, or a folder without a metadata file, sends nothing more. The
    // user's file survives every row.
    void autoMergeFailedRetryRefused() {
        struct Row {
            const char* name;
            bool metadata;  // the folder keeps its metadata file
            bool line;      // with a line for the file
            bool saves;     // the merge tool saves its result
            std::deque<int> answers;
            size_t asked;
            int result;
            size_t checkins;
            const char* after;  // the local file
            const char* line_;  // its line afterwards
        };
        const Row rows[] = {
            {"three-way, resolved, yes", true, true, true, {B::MBMerge, B::MBYes}, 3, 76, 2, kMerged, "1 1"},
            {"three-way, resolved, no", true, true, true, {B::MBMerge, B::MBNo}, 2, 0, 1, kMerged, "1 1"},
            {"three-way, cancel", true, true, true, {B::MBMerge, B::MBCancel}, 2, 76, 1, kMerged, "1 1"},
            {"two-way, resolved, yes", true, false, true, {B::MBMerge, B::MBYes}, 3, 76, 2, kMerged, "none"},
            {"nothing saved", true, true, false, {B::MBMerge}, 1, 0, 1, "edited\n", "1 "},
            {"no metadata file", false, false, true, {B::MBMerge}, 1, 0, 1, "edited\n", "none"},
            {"skip", true, true, true, {B::MBSkip}, 1, 0, 1, "edited\n", "1 "},
            {"cancel", true, true, true, {B::MBCancel}, 1, 76, 1, "edited\n", "1 "},
        };
        for (const Row& row : rows) {
            FailingMerge m("a.txt", "text", true, true);
            QVERIFY(m.ok);
            QVERIFY(m.Prepare(row.metadata, row.line));
            tmoxqtest::PromptScript script(row.answers);
            const FailingMerge::Result r = m.CheckIn(row.saves);
            QVERIFY2(int(r.status) == row.result, (std::string(row.name) + " " + std::to_string(r.status)).c_str());
            QVERIFY2(r.statuses == std::vector<uint8_t>{24}, row.name);
            QVERIFY2(script.asked.size() == row.asked, row.name);
            QVERIFY2(r.shown.isEmpty(), qPrintable(QString(row.name) + ": " + r.shown.join("|")));
            QCOMPARE(script.asked[0], AutoMergeQuestion(kFaultText));
            QVERIFY2(script.buttons[0] == (std::vector<B::ButtonId>{B::MBMerge, B::MBSkip, B::MBCancel}), row.name);
            if (row.asked >= 2) {
                QCOMPARE(script.asked[1], std::string(kResolved));
                QVERIFY2(script.buttons[1] == (std::vector<B::ButtonId>{B::MBYes, B::MBNo, B::MBCancel}), row.name);
            }
            if (row.asked >= 3)
                QCOMPARE(script.asked[2],
                         std::string("Error checking in files: Fault switch: error reply for request "
                                     "type 1577.\n\nThese files were not checked in:\nMain/a.txt"));
            const std::vector<std::string> sent = m.Sent();
            QVERIFY2(sent.size() == row.checkins, row.name);
            QCOMPARE(sent[0], std::string("merge "));
            // The retry names the version merged with, two-way as three-way.
            if (row.checkins == 2) QCOMPARE(sent[1], std::string("skip 1"));
            const bool ran = row.metadata && row.answers.front() == B::MBMerge;
            QVERIFY2(m.three.Ran(0) == (ran && row.line), row.name);
            QVERIFY2(m.two.Ran(0) == (ran && !row.line), row.name);
            QVERIFY2(tmoxtest::TempDir::read(m.s.work.file("a.txt")) == row.after, row.name);
            QVERIFY2(m.Line() == row.line_, (std::string(row.name) + ": " + m.Line()).c_str());
            QVERIFY(tmoxqtest::ToolsEnded(m.s.doc));
        }
    }

    // The same refusal on a server that takes a check-in asking it not to
    // merge: Merge locally and Yes check the merged file in as version 2,
    // naming version 1 (the one merged with) as merged against, three-way and
    // two-way alike. The server holds what the user merged, the metadata
    // line records version 2 with no merged-against text, and the activity
    // log names the file. A tool that saves nothing leaves the user's edit
    // with 24 and sends nothing more.
    void autoMergeFailedRetryAccepted() {
        struct Row {
            const char* name;
            bool line;
            bool saves;
        };
        const Row rows[] = {
            {"three-way, tool saves", true, true},
            {"two-way, tool saves", false, true},
            {"three-way, tool saves nothing", true, false},
            {"two-way, tool saves nothing", false, false},
        };
        for (const Row& row : rows) {
            FailingMerge m;
            QVERIFY(m.ok);
            QVERIFY(m.Prepare(true, row.line));
            tmoxqtest::PromptScript script({B::MBMerge, B::MBYes});
            const FailingMerge::Result r = m.CheckIn(row.saves);
            QVERIFY2(r.shown.isEmpty(), qPrintable(QString(row.name) + ": " + r.shown.join("|")));
            QVERIFY2(r.status == 0, (std::string(row.name) + " " + std::to_string(r.status)).c_str());
            QCOMPARE(script.asked[0], AutoMergeQuestion(kConflictText));
            QVERIFY2((row.line ? m.three : m.two).Ran(0), row.name);
            const std::string file = tmoxtest::TempDir::read(m.s.work.file("a.txt"));
            if (!row.saves) {
                QVERIFY2(script.asked.size() == 1, row.name);
                QVERIFY2(r.statuses == std::vector<uint8_t>{24}, row.name);
                QVERIFY2(m.Sent() == std::vector<std::string>{"merge "}, row.name);
                QVERIFY2(m.LetThrough().empty(), row.name);
                QCOMPARE(file, std::string("edited\n"));
                QVERIFY2(m.Line() == (row.line ? "1 " : "none"), m.Line().c_str());
                continue;
            }
            QVERIFY2(script.asked.size() == 2, row.name);
            QCOMPARE(script.asked[1], std::string(kResolved));
            QVERIFY2(r.statuses == std::vector<uint8_t>{0}, row.name);
            QCOMPARE(tmoxtest::Text(r.versions[0]), std::string("2"));
            QVERIFY2(m.Sent() == (std::vector<std::string>{"merge ", "skip 1"}), row.name);
            QVERIFY2(m.LetThrough() == std::vector<std::string>{"Main/a.txt\t2\t1"}, row.name);
            QCOMPARE(file, std::string(kMerged));
            QCOMPARE(m.ServerBytes("2"), std::string(kMerged));
            QVERIFY2(m.Line() == "2 ", (std::string(row.name) + ": " + m.Line()).c_str());
            const std::string log = tmoxtest::Text(m.s.doc.GetActivityLog());
            QVERIFY2(log.find("Checked in and retrieved file " + m.s.work.file("a.txt") + " (version 2)") !=
                         std::string::npos,
                     log.c_str());
            QVERIFY(tmoxqtest::ToolsEnded(m.s.doc));
        }
    }

    // The merge takes the listed file's type: a text file that no row names
    // by extension goes to the text files' tool; a binary one, which the
    // user's tools cannot merge, is not handed to any tool: the user is told
    // and the file keeps its edit and 24.
    void autoMergeFailedByFileType() {
        struct Row {
            const char* name;
            const char* file;
            const char* type;
            bool merged;
        };
        const Row rows[] = {
            {"text without an extension row", "a.c", "text", true},
            {"binary", "a.bin", "binary", false},
        };
        for (const Row& row : rows) {
            FailingMerge m(row.file, row.type);
            QVERIFY(m.ok);
            QVERIFY(m.Prepare(true, true));
            m.two.EditArgument(2);
            m.three.EditArgument(2);
            tmoxqtest::UseTool(m.s.doc, "All other text files", false, CMOXDiffMergeSettings::kSelectedApplication,
                               m.two.Template(" %1 %2"), CMOXDiffMergeSettings::kSelectedApplication,
                               m.three.Template(" %1 %2 %3"));
            tmoxqtest::PromptScript script({B::MBMerge, B::MBYes});
            const FailingMerge::Result r = m.CheckInWithTools();
            QVERIFY2(r.status == 0, row.name);
            QVERIFY2(m.three.Ran(0) == row.merged, row.name);
            QVERIFY2(!m.two.Ran(0), row.name);
            const std::string file = tmoxtest::TempDir::read(m.s.work.file(row.file));
            if (row.merged) {
                QVERIFY2(r.shown.isEmpty(), qPrintable(r.shown.join("|")));
                QVERIFY2(r.statuses == std::vector<uint8_t>{0}, row.name);
                QCOMPARE(file, std::string(kMerged));
                QCOMPARE(m.LetThrough(), std::vector<std::string>{"Main/a.c\t2\t1"});
                continue;
            }
            QCOMPARE(r.shown, QStringList{"Merge cannot be performed because you need to select a merge utility."});
            QVERIFY2(script.asked.size() == 1, row.name);
            QVERIFY2(r.statuses == std::vector<uint8_t>{24}, row.name);
            QCOMPARE(file, std::string("edited\n"));
            QVERIFY2(m.Sent() == std::vector<std::string>{"merge "}, row.name);
            QVERIFY2(m.Line() == "1 ", m.Line().c_str());
        }
    }

    // One file checked in at once (the merge check-in's path): the questions
    // about a local merge offer no Cancel. After a failed automatic merge a
    // merge saved asks whether the conflicts are resolved (Yes, No) and Yes
    // sends it again, without the server's merge; No leaves it with 231;
    // Skip, or a merge that saves nothing, leaves it with 0. A line merged
    // against an older version asks to merge again (Merge locally, Skip):
    // the merge saved is asked about and sent the same way. A retry the
    // server refuses is reported and ends with 76. The user's file survives
    // every row.
    void singleFile() {
        const std::vector<B::ButtonId> three = {B::MBMerge, B::MBSkip, B::MBCancel};
        const std::vector<B::ButtonId> again = {B::MBMerge, B::MBSkip};
        const std::vector<B::ButtonId> resolved = {B::MBYes, B::MBNo};
        struct Row {
            const char* name;
            bool line;
            const char* mergedAgainst;  // the line's before the run (null: none)
            bool refuseAll;
            bool saves;
            std::deque<int> answers;
            std::vector<std::vector<B::ButtonId>> buttons;
            int result;
            uint8_t status;
            std::vector<std::string> sent;
            const char* after;
            const char* line_;
        };
        const Row rows[] = {
            {"24, three-way, yes", true, nullptr, false, true, {B::MBMerge, B::MBYes}, {three, resolved}, 0, 0,
             {"merge ", "skip 1"}, kMerged, "2 "},
            {"24, two-way, yes", false, nullptr, false, true, {B::MBMerge, B::MBYes}, {three, resolved}, 0, 0,
             {"merge ", "skip 1"}, kMerged, "2 "},
            {"24, three-way, no", true, nullptr, false, true, {B::MBMerge, B::MBNo}, {three, resolved}, 0, 231,
             {"merge "}, kMerged, "1 1"},
            {"24, nothing saved", true, nullptr, false, false, {B::MBMerge}, {three}, 0, 0, {"merge "}, "edited\n",
             "1 "},
            {"24, skip", true, nullptr, false, true, {B::MBSkip}, {three}, 0, 0, {"merge "}, "edited\n", "1 "},
            {"merged against an older version, merge, yes", true, "0", false, true, {B::MBMerge, B::MBYes},
             {again, resolved}, 0, 0, {"skip 1"}, kMerged, "2 "},
            {"merged against an older version, skip", true, "0", false, true, {B::MBSkip}, {again}, 0, 0, {},
             "edited\n", "1 0"},
            {"merged against the latest, no", true, "1", false, true, {B::MBNo}, {resolved}, 0, 231, {},
             "edited\n", "1 1"},
            {"24, retry refused", true, nullptr, true, true, {B::MBMerge, B::MBYes, B::MBOK},
             {three, resolved, {B::MBOK}}, 76, 24, {"merge ", "skip 1"}, kMerged, "1 1"},
        };
        for (const Row& row : rows) {
            FailingMerge m("a.txt", "text", row.refuseAll);
            QVERIFY(m.ok);
            QVERIFY(m.Prepare(true, row.line));
            if (row.mergedAgainst) QVERIFY(m.SetLine(row.mergedAgainst));
            tmoxqtest::PromptScript script(row.answers);
            const FailingMerge::Result r = m.CheckIn(row.saves, true);
            QVERIFY2(r.shown.isEmpty(), qPrintable(QString(row.name) + ": " + r.shown.join("|")));
            QVERIFY2(int(r.status) == row.result, (std::string(row.name) + " " + std::to_string(r.status)).c_str());
            QVERIFY2(r.statuses == std::vector<uint8_t>{row.status},
                     (std::string(row.name) + " " + std::to_string(r.statuses[0])).c_str());
            QVERIFY2(script.buttons == row.buttons, row.name);
            if (row.buttons.back() == resolved) QCOMPARE(script.asked.back(), std::string(kResolved));
            QVERIFY2(m.Sent() == row.sent, row.name);
            QVERIFY2(tmoxtest::TempDir::read(m.s.work.file("a.txt")) == row.after, row.name);
            QVERIFY2(m.Line() == row.line_, (std::string(row.name) + ": " + m.Line()).c_str());
            if (row.status == 0 && row.sent.size() > 0 && row.sent.back() == "skip 1")
                QCOMPARE(m.ServerBytes("2"), std::string(kMerged));
            QVERIFY(tmoxqtest::ToolsEnded(m.s.doc));
        }
    }

    // One file at once, merged locally after its automatic merge failed,
    // while bob checks in a version of his: before it goes again the
    // server's version is read again, and one newer than the version
    // merged with asks to merge again (Merge locally, Skip). The merge
    // saved against bob's version is asked about and goes in naming it.
    void anotherCheckinBeforeTheRetryAsksToMergeAgain() {
        FailingMerge m("a.txt", "text", false, false, true);
        QVERIFY(m.ok);
        QVERIFY(m.Prepare(true, true));
        // Bob checks in while the first merge is open.
        m.three.Hold();
        bool bobTried = false, bobIn = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (bobTried || !m.three.Started()) return;
            bobTried = true;
            tmoxtest::TempDir bobs;
            CMOXRequestCheckinFile request;
            request.SetLocalFilename(CZQString::fromUTF8(bobs.write("a.txt", "bob's\n").c_str()));
            request.SetFileName("a.txt");
            request.m_event.m_branch = "Main";
            request.m_event.m_repository = "Main";
            request.m_event.m_name = "a.txt";
            request.m_event.m_keepCheckedOut = true;
            request.m_event.m_doNotGet = true;
            request.m_event.m_skipServerAutoMerge = true;
            CMOXComms bob;
            bob.SetReplyWaitSeconds(10);
            CMOXRequestCheckinFileResp* reply = nullptr;
            bobIn = bob.SetConnectionParameters("127.0.0.1", m.s.server.port(), CZQString(), "bob", "pw",
                                                "tests", false, false, false) == 0 &&
                    bob.CheckinFile(request, reply) == 0;
            delete reply;
            m.three.Release();
        });
        poll.start(20);
        const std::vector<B::ButtonId> three = {B::MBMerge, B::MBSkip, B::MBCancel};
        const std::vector<B::ButtonId> again = {B::MBMerge, B::MBSkip};
        const std::vector<B::ButtonId> resolved = {B::MBYes, B::MBNo};
        tmoxqtest::PromptScript script({B::MBMerge, B::MBMerge, B::MBYes});
        const FailingMerge::Result r = m.CheckIn(true, true);
        poll.stop();
        m.three.Release();
        QVERIFY(bobIn);
        QVERIFY2(r.shown.isEmpty(), qPrintable(r.shown.join("|")));
        QCOMPARE(int(r.status), 0);
        QVERIFY(r.statuses == std::vector<uint8_t>{0});
        QVERIFY(script.buttons == (std::vector<std::vector<B::ButtonId>>{three, again, resolved}));
        QCOMPARE(script.asked[1],
                 std::string("The server version of \"Main/a.txt\" has been updated since your "
                             "last local merge.  Would you like to locally merge again?"));
        std::string sent;
        for (const std::string& one : m.Sent()) sent += "[" + one + "]";
        QCOMPARE(sent, std::string("[merge ][skip ][skip 2]"));
        QCOMPARE(m.ServerBytes("3"), std::string(kMerged));
        QCOMPARE(m.Line(), std::string("3 "));
        QVERIFY(tmoxqtest::ToolsEnded(m.s.doc));
    }

    // The merge check-in dialog checks its file in as one file at once: its
    // Yes meets the failed automatic merge, Merge locally and the two-button
    // conflicts question, and the merged file goes in as version 2.
    void mergeCheckinDialog() {
        FailingMerge m;
        QVERIFY(m.ok);
        QVERIFY(m.Prepare(true, true));
        tmoxqtest::UseMergeTools(m.s.doc, m.two, m.three, true);
        tmoxqtest::PromptScript script({B::MBMerge, B::MBYes});
        CMOXFileListObj item;
        item.m_repositoryPath = "Main";
        item.m_name = "a.txt";
        CMOXMergeCheckinDlg dialog(&m.s.doc, "Main", &item, CZQString("merged"), nullptr);
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] { dialog.m_buttonYes->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(script.buttons ==
                (std::vector<std::vector<B::ButtonId>>{{B::MBMerge, B::MBSkip, B::MBCancel}, {B::MBYes, B::MBNo}}));
        QCOMPARE(m.LetThrough(), std::vector<std::string>{"Main/a.txt\t2\t1"});
        QCOMPARE(m.ServerBytes("2"), std::string(kMerged));
        QVERIFY(tmoxqtest::ToolsEnded(m.s.doc));
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgMergeTest)
#include "CMOXCheckInDlgMerge_test.moc"

// The desktop check-in engine end to end through the devserver: the
// missing-file question by progress size and answer, the bundles of 30
// requests and of 6,000,000 bytes, the activity log lines by local-file
// choice, a metadata file that cannot be written (83), the per-file comments
// question, the tracker linking after the check-in, and the questions about
// a file merged locally.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/StringUtils.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/MOXCloakedRepoList.h"
#include "support/qt/DesktopRuns.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Button = CVRMessageBox::ButtonId;

std::vector<CZQString> Items(const std::vector<const char*>& names) {
    std::vector<CZQString> items;
    for (const char* name : names) items.push_back(CZQString(name));
    return items;
}

// What each check-in the devserver received carried, in order, as text.
std::vector<std::string> SentCheckins(
    const tmoxtest::RequestRecord& record,
    const std::function<std::string(const CMOXChangelistCheckInEvent&)>& what) {
    std::vector<std::string> sent;
    for (const std::string& hex : record.All(CMOXRequestCheckinFile::kType)) {
        CMOXRequestCheckinFile request;
        tmoxtest::RequestRecord::ReadHex(hex, request);
        sent.push_back(what(request.m_event));
    }
    return sent;
}

std::vector<std::string> SentComments(const tmoxtest::RequestRecord& record) {
    return SentCheckins(record,
                        [](const CMOXChangelistCheckInEvent& e) { return tmoxtest::Text(e.GetComment()); });
}

// The number of attach actions each check-in carried, after its file name.
std::vector<std::string> SentAttachments(const tmoxtest::RequestRecord& record) {
    return SentCheckins(record, [](const CMOXChangelistCheckInEvent& e) {
        return tmoxtest::Text(e.m_name) + ":" + std::to_string(e.m_attachActions.GetCount());
    });
}

// The steps of a check-in run the devserver saw since `before` requests of
// those types: the check-ins, the commit of the attachments, the fixes, the
// changelist's events and the end of the run of transactions.
const std::vector<uint16_t> kRunSteps = {CMOXRequestCheckinFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
                                         CMOXRequestSaveBrindelEventActions::kType,
                                         CMOXRequestAddEditEventInChangelist::kType, 1634};
std::vector<uint16_t> StepsSince(const tmoxtest::RequestRecord& record, size_t before) {
    const std::vector<uint16_t> all = record.Sequence(kRunSteps);
    return std::vector<uint16_t>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
}

// One tracker item's attachment of Main's file name.
CMOXAttachAction* AttachTo(const char* name) {
    auto* action = new CMOXAttachAction();
    action->m_itemRecordID = 101;
    ConstructTavrinToVIZor5QualifiedFilename(CZQString("Main"), CZQString("Main"), CZQString(name),
                                             action->m_qualifiedFileName);
    return action;
}

}  // namespace

class CMOXCheckInDlgEngineTest : public QObject {
    Q_OBJECT

private slots:
    // A repository checked in as a whole, recursively, leaves the user's
    // cloaked sub-repositories out: their changed check-outs stay.
    void aWholeRepositoryLeavesCloakedRepositoriesOut() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/c.txt text 1 1000 cee\\n",
                   "checkout ann Main Main/a.txt shared {work}",
                   "checkout ann Main Main/sub/c.txt shared {work}/sub"},
                  true);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        ::mkdir(s.work.file("sub").c_str(), 0755);
        tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
        tmoxqtest::EditFile(s.work, "sub/c.txt", "edited c\n");
        s.doc.GetCloakedRepoList().ForceAddRepo(CZQString("Main"), CZQString("Main/sub"), CZQString("ann"));
        CMOXCheckinOptions options = Session::CheckinOptions();
        options.recursive = true;
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        CZQString errorText;
        tmoxqtest::PromptScript script;
        QCOMPARE(int(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("/")}, options, 0xFFFFFFFFu,
                                             statuses, versions, errorText)),
                 0);
        std::string by, version;
        s.ServerState("a.txt", by, version);
        QCOMPARE(by + "@" + version, std::string("@2"));
        s.ServerState("c.txt", by, version, "Main/sub");
        QCOMPARE(by + "@" + version, std::string("ann@1"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("sub/c.txt")), std::string("edited c\n"));
    }

    // Two checked-out files without a local copy after an edited one: each
    // is asked about ("&Skip", "Skip &All", "Cancel" with a progress of 2 or
    // more, else "OK" alone); Skip and OK leave it with 0, Skip All stops
    // the asking, Cancel ends the run with 76 at that file, the bundle that
    // holds the edited file's check-in not sent (the file still checked
    // out, its edit kept).
    void missingFileQuestion() {
        struct Row {
            const char* name;
            int maximum;
            std::deque<int> answers;
            size_t asked;
            std::vector<uint8_t> statuses;
            int result;
        };
        const std::vector<Button> several = {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll,
                                             CVRMessageBox::MBCancel};
        const Row rows[] = {
            {"skip each", 3, {Button::MBSkip, Button::MBSkip}, 2, {0, 0, 0}, 0},
            {"skip all", 3, {Button::MBSkipAll}, 1, {0, 0, 0}, 0},
            {"cancel", 3, {Button::MBCancel}, 1, {231, 76, 231}, 76},
            {"progress of one: OK", 1, {Button::MBOK, Button::MBOK}, 2, {0, 0, 0}, 0},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n",
                       "file Main/c.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            ::unlink(s.work.file("b.txt").c_str());
            ::unlink(s.work.file("c.txt").c_str());
            CMOXProgressDlg progress(nullptr, "Check In", true);
            progress.SetRange(0, row.maximum);
            tmoxqtest::PromptScript script(row.answers);
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status = tmoxqtest::CheckinFiles(
                nullptr, &s.doc, &progress, Items({"a.txt", "b.txt", "c.txt"}), s.CheckinOptions(),
                0xFFFFFFFFu, statuses, versions, s.errorText);
            std::string shown = row.name;
            for (const uint8_t one : statuses) shown += " " + std::to_string(one);
            QVERIFY2(int(status) == row.result, shown.c_str());
            QVERIFY2(statuses == row.statuses, shown.c_str());
            QVERIFY2(script.asked.size() == row.asked, row.name);
            QCOMPARE(script.asked[0],
                     std::string("The following file cannot be checked in: \nMain/b.txt \nIt cannot "
                                 "be found in the working directory."));
            QVERIFY2(
                script.buttons[0] == (row.maximum >= 2 ? several : std::vector<Button>{CVRMessageBox::MBOK}),
                row.name);
            // The edited file went in with the files after it, unless the
            // run was cancelled.
            const bool cancelled = row.result == 76;
            QVERIFY2(tmoxtest::Text(versions[0]) == (cancelled ? "" : "2"), row.name);
            QVERIFY2(s.CheckedOutBy("a.txt") == (cancelled ? "ann" : ""), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // Check-ins go out 30 to a bundle, and a bundle goes at once when its
    // files pass 6,000,000 bytes: 31 edited files make bundles of 30 and 1;
    // a 7,000,000-byte file listed first goes alone, the two after it
    // together. The files of one selection share the bundles, whether it
    // names their folder or each file (the named files of one repository
    // listed once).
    void bundleRules() {
        struct Row {
            const char* name;
            std::vector<std::string> seed;
            std::vector<std::pair<std::string, size_t>> edits;  // name, size
            bool named;  // each file an item of its own, else the folder
            std::vector<uint32_t> bundles;
        };
        std::vector<std::pair<std::string, size_t>> thirtyOne;
        for (int i = 0; i < 31; ++i) thirtyOne.emplace_back("f" + std::to_string(i) + ".txt", 12);
        const std::vector<std::string> threeFiles = {"file Main/a.txt text 1 1000 one\\n",
                                                     "file Main/b.txt text 1 1000 one\\n",
                                                     "file Main/c.txt text 1 1000 one\\n"};
        const std::vector<std::pair<std::string, size_t>> large = {{"a.txt", 7000000}, {"b.txt", 12}, {"c.txt", 12}};
        const Row rows[] = {
            {"31 files", {"gen Main f 31 10"}, thirtyOne, false, {30, 1}},
            {"31 files named", {"gen Main f 31 10"}, thirtyOne, true, {30, 1}},
            {"7,000,000 bytes", threeFiles, large, false, {1, 2}},
            {"7,000,000 bytes, files named", threeFiles, large, true, {1, 2}},
        };
        for (const Row& row : rows) {
            Session s(row.seed);
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            std::vector<CZQString> items;
            for (const auto& edit : row.edits) {
                tmoxqtest::EditFile(s.work, edit.first, std::string(edit.second - 1, 'x') + "\n");
                items.push_back(CZQString(edit.first.c_str()));
            }
            if (!row.named) items = {CZQString("/")};
            const size_t listingsBefore = s.record.Count(CMOXRequestGetFileList::kType);
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            QVERIFY2(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, items, s.CheckinOptions(), 0xFFFFFFFFu,
                                             statuses, versions, s.errorText) == 0,
                     row.name);
            QVERIFY2(s.record.BundleSizes(CMOXRequestCheckinFile::kType) == row.bundles, row.name);
            QVERIFY2(s.record.Count(CMOXRequestGetFileList::kType) - listingsBefore == 1, row.name);
            if (row.named) QVERIFY2(statuses == std::vector<uint8_t>(items.size(), 0), row.name);
            QVERIFY2(script.asked.empty(), row.name);
        }
    }

    // The activity log line of a checked-in file: "Checked in and retrieved
    // file " when the server sent the new version back (the file is got
    // after the check-in), else "Checked in file "; a blank line ends the run.
    void activityLogLines() {
        struct Row {
            const char* name;
            bool get;
            const char* line;
        };
        const Row rows[] = {
            {"get after check in", true, "Checked in and retrieved file "},
            {"leave local copy as is", false, "Checked in file "},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXCheckinOptions options = s.CheckinOptions();
            options.getAfterCheckin = row.get;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            QVERIFY2(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, options,
                                                  0xFFFFFFFFu, statuses, versions, s.errorText) == 0,
                     row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
            const std::string expected = row.line + s.work.file("a.txt") + " (version 2)\n\n";
            QVERIFY2(log.size() >= expected.size() &&
                         log.compare(log.size() - expected.size(), expected.size(), expected) == 0,
                     (std::string(row.name) + ": " + log).c_str());
        }
    }

    // Two edited files checked in together, the local copies not got back
    // ("Leave local copy as is" or "Remove local copy"), each read-only or
    // writable: where the reply keeps the line (the keep-line value) and
    // the folder had a metadata file, each file's line names version 2 with
    // the CRC and time of the bytes sent, so the copy reads as current;
    // otherwise the line goes. A folder without one gets it from its first
    // file's check-in, without a line; the second file finds it there. A
    // copy left as is keeps the user's edit.
    void aLineTheReplyKeepsStaysForACopyNotGotBack() {
        struct Row {
            const char* name;
            bool keepsLine;
            bool remove;
            bool metadataBefore;
            std::pair<bool, bool> lines;  // a.txt's, b.txt's
        };
        const Row rows[] = {
            {"left as is, kept", true, false, true, {true, true}},
            {"left as is, not kept", false, false, true, {false, false}},
            {"removed, kept", true, true, true, {true, true}},
            {"removed, not kept", false, true, true, {false, false}},
            {"left as is, kept, no metadata file before", true, false, false, {false, true}},
        };
        for (const Row& row : rows) {
            std::vector<std::string> faults;
            if (row.keepsLine) faults = {"--fault", "checkin-keeps-line"};
            Session s(
                {"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                 "checkout ann Main Main/a.txt shared {work}", "checkout ann Main Main/b.txt shared {work}"},
                false, faults);
            QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
            const std::string meta = s.work.file(".MyMOXServerInfo");
            if (row.metadataBefore) {
                // The folder as a get leaves it: a line for each file.
                CMOXClientHiddenFile folder(CZQString::fromUTF8(s.work.path().c_str()));
                QVERIFY(folder.CreateHiddenFile(CZQString("Main"), CZQString("Main"), CZQString("MID-1"), 0));
                for (const char* name : {"a.txt", "b.txt"}) {
                    const CZQString version("1");
                    uint32_t first = 1, second = 2;
                    QVERIFY(folder.UpdateServerFileInfo(name, 7, CVRDateTime(), &version,
                                                        &CZQString::kEmptyString, &first, &second));
                }
            }
            const std::pair<const char*, mode_t> files[] = {{"a.txt", 0444}, {"b.txt", 0644}};
            for (const auto& file : files) {
                tmoxqtest::EditFile(s.work, file.first, std::string("edited ") + file.first + "\n");
                ::chmod(s.work.file(file.first).c_str(), file.second);
            }
            CMOXCheckinOptions options = s.CheckinOptions();
            options.getAfterCheckin = false;
            options.removeLocalCopy = row.remove;
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status =
                tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}), options,
                                        0xFFFFFFFFu, statuses, versions, s.errorText);
            QVERIFY2(status == 0, (std::string(row.name) + ": " + tmoxtest::Text(s.errorText)).c_str());
            QVERIFY2(s.record.BundleSizes(CMOXRequestCheckinFile::kType) == std::vector<uint32_t>{2},
                     row.name);
            QVERIFY2(script.asked.empty(), row.name);
            for (const auto& file : files) {
                const bool expected = file.first == files[0].first ? row.lines.first : row.lines.second;
                const std::string name = std::string(row.name) + ": " + file.first;
                const std::string contents = std::string("edited ") + file.first + "\n";
                QVERIFY2(::access(s.work.file(file.first).c_str(), F_OK) == (row.remove ? -1 : 0),
                         name.c_str());
                if (!row.remove)
                    QVERIFY2(tmoxtest::TempDir::read(s.work.file(file.first)) == contents, name.c_str());
                CZQFile sent(CZQString::fromUTF8(s.outside.write("sent", contents).c_str()));
                QVERIFY(sent.Open(CZQFile::kOpenReadOnly));
                const std::string line = std::string(file.first) + ";" +
                                         std::to_string(sent.GetCRC32(false, nullptr, nullptr)) +
                                         ";2;1500000000;";
                const std::string held = tmoxtest::TempDir::read(meta);
                QVERIFY2(::access(meta.c_str(), F_OK) == 0, name.c_str());
                QVERIFY2((held.find("\n" + line) != std::string::npos) == expected,
                         (name + "\n" + held).c_str());
                QVERIFY2(expected || held.find(std::string("\n") + file.first + ";") == std::string::npos,
                         (name + "\n" + held).c_str());
            }
        }
    }

    // The file went in but the working folder's metadata file cannot be
    // written: the file keeps its 0 and new version, and the run gives 83
    // with the failure's text.
    void metadataFileNotWritable() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        const std::string meta = s.work.file(".MyMOXServerInfo");
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        uint8_t status = 0;
        const std::string before = tmoxtest::TempDir::read(meta);
        {
            // Room for the returned file, not for the rewritten metadata file.
            tmoxtest::FileSizeLimit limit(static_cast<rlim_t>(before.size() - 10));
            status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")},
                                                  s.CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                                  s.errorText);
        }
        QVERIFY2(status == 83, (std::to_string(status) + " " + tmoxtest::Text(s.errorText)).c_str());
        QCOMPARE(tmoxtest::TempDir::read(meta), before);
        QCOMPARE(statuses, std::vector<uint8_t>{0});
        QCOMPARE(tmoxtest::Text(versions[0]), std::string("2"));
        QVERIFY(tmoxtest::Text(s.errorText).find("metadata file") != std::string::npos);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("edited\n"));
    }

    // Two files, each a bundle's member, the second refused by the server as
    // not checked out (53) or otherwise (16): its refusal reaches the
    // dialog's handler (one box, the server's text after the prefix), the
    // first file went in, and the run ends partly failed (18) with the refused
    // file's own status; the refused file's edit survives, still checked out.
    void aRefusedMemberReachesTheRefusalHandler() {
        for (const int refusal : {53, 16}) {
            const std::string name = "refused with " + std::to_string(refusal);
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                      {"--fault", "member-error-type=1577:1", "--fault",
                       "error-status=" + std::to_string(refusal)});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}),
                                                           s.CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                                           s.errorText);
            QVERIFY2(status == kCmdStatusSelectionPartlyFailed,
                     (name + ": " + std::to_string(status) + " " + tmoxtest::Text(s.errorText)).c_str());
            QVERIFY2(statuses == (std::vector<uint8_t>{0, uint8_t(refusal)}), name.c_str());
            QVERIFY2(script.asked.size() == 1, name.c_str());
            QVERIFY2(
                script.asked[0] == "Error checking in files: Fault switch: error reply for member type 1577.",
                script.asked[0].c_str());
            QVERIFY2(s.record.BundleSizes(CMOXRequestCheckinFile::kType) == (std::vector<uint32_t>{2}),
                     name.c_str());
            QVERIFY2(tmoxtest::Text(versions[0]) == "2", name.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", name.c_str());
            QVERIFY2(s.CheckedOutBy("b.txt") == "ann", name.c_str());
        }
    }

    // Unchanged files listed before an edited one, their check-outs undone,
    // each undo answered as not checked out (53): the refusal is no failure,
    // not told, and the run goes on to the edited file, checked in, in the
    // same bundle or the next one (1 or 31 unchanged files). The run gives 0
    // with no box; each unchanged file keeps its 53 and its local copy.
    void anUndoOfAFileNotCheckedOutIsNotReported() {
        struct Row {
            const char* name;
            int unchanged;
            std::vector<uint32_t> undoBundles;
        };
        const Row rows[] = {{"one bundle", 1, {1}}, {"two bundles", 31, {30, 1}}};
        for (const Row& row : rows) {
            Session s(
                {"gen Main f " + std::to_string(row.unchanged) + " 10", "file Main/z.txt text 1 1000 one\\n"},
                false, {"--fault", "member-error-type=1578", "--fault", "error-status=53"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "z.txt", "edited z\n");
            std::vector<CZQString> items;
            for (int i = 0; i < row.unchanged; ++i)
                items.push_back(CZQString::fromUTF8(("f" + std::to_string(i) + ".txt").c_str()));
            items.push_back(CZQString("z.txt"));
            const std::string f0 = tmoxtest::TempDir::read(s.work.file("f0.txt"));
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status =
                tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, items, s.CheckinOptions(), 0xFFFFFFFFu,
                                        statuses, versions, s.errorText);
            QVERIFY2(status == 0, (std::string(row.name) + ": " + std::to_string(status) + " " +
                                   tmoxtest::Text(s.errorText))
                                      .c_str());
            QVERIFY2(script.asked.empty(), row.name);
            std::vector<uint8_t> expected(size_t(row.unchanged), 53);
            expected.push_back(0);
            QVERIFY2(statuses == expected, row.name);
            QVERIFY2(s.record.BundleSizes(1578) == row.undoBundles, row.name);
            QVERIFY2(s.record.Count(CMOXRequestCheckinFile::kType) == 1, row.name);
            QVERIFY2(tmoxtest::Text(versions.back()) == "2", row.name);
            QVERIFY2(s.CheckedOutBy("z.txt").empty(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("z.txt")) == "edited z\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("f0.txt")) == f0, row.name);
        }
    }

    // A bundle the server refuses as a whole is the run's failure, whatever
    // its status: 147 and 24 (which a member's refusal the user skipped
    // turns into 0) and 18 give that status with the server's text, not
    // marked as told (no box said so); nothing went in, both files keep 231,
    // their check-outs and their edits.
    void aBundleRefusedWholeIsTheRunsFailure() {
        for (const int refused : {147, 24, 18}) {
            const std::string name = "bundle refused with " + std::to_string(refused);
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                      {"--fault", "error-type=1577", "--fault", "error-status=" + std::to_string(refused)});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            tmoxqtest::CheckinExtras extras;
            const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}),
                                                           s.CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                                           s.errorText, &extras);
            QVERIFY2(status == refused, (name + ": " + std::to_string(status)).c_str());
            QVERIFY2(tmoxtest::Text(s.errorText) == "Fault switch: error reply for request type 1577.",
                     (name + ": " + tmoxtest::Text(s.errorText)).c_str());
            QVERIFY2(!extras.result.listed, name.c_str());
            QVERIFY2(script.asked.empty(), name.c_str());
            QVERIFY2(statuses == (std::vector<uint8_t>{231, 231}), name.c_str());
            QVERIFY2(s.CheckedOutBy("a.txt") == "ann" && s.CheckedOutBy("b.txt") == "ann", name.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited a\n", name.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", name.c_str());
        }
    }

    // A file's refusal the user skipped stays that file's own: a later
    // bundle that fails whole (refused, or the connection gone) is still the
    // run's failure, with the exchange's status and text, and the second file
    // stays checked out with its edit. Each file goes alone (comments asked
    // file by file).
    void aSkippedMemberThenAFailedBundleIsTheRunsFailure() {
        using Dialog = CGenericFilesCommentsDlg;
        struct Row {
            const char* name;
            const char* fault;  // what the second bundle meets
            int status;         // 0: any failure with a text
            const char* text;   // null: any
        };
        const Row rows[] = {
            {"second bundle refused whole", "error-type=1577:1", 147,
             "Fault switch: error reply for request type 1577."},
            {"connection dropped at the second bundle", "drop-type=1577:1", 0, nullptr},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                      {"--fault", "member-error-type=1577", "--fault", row.fault, "--fault", "error-status=147"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            std::deque<tmoxqtest::Step> steps;
            for (const char* comment : {"first", "second"})
                steps.push_back(tmoxqtest::On<Dialog>([comment](Dialog& d) {
                    d.m_peditComments->setPlainText(QString(" ") + comment + "\n");
                    d.m_pcheckboxOption->setChecked(false);
                    d.accept();
                }));
            tmoxqtest::Driver driver(steps);
            tmoxqtest::PromptScript script({CVRMessageBox::MBSkip});
            tmoxqtest::CheckinExtras extras;
            extras.applyCommentsToAll = false;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            uint8_t status = 0;
            driver.Run([&] {
                status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}),
                                                 s.CheckinOptions(), 0xFFFFFFFFu, statuses, versions, s.errorText,
                                                 &extras);
            });
            const std::string said = std::string(row.name) + ": " + std::to_string(status) + " " +
                                     tmoxtest::Text(s.errorText);
            QVERIFY2(driver.Done(), said.c_str());
            QVERIFY2(status != 0, said.c_str());
            if (row.status) QVERIFY2(status == row.status, said.c_str());
            if (row.text) QVERIFY2(tmoxtest::Text(s.errorText) == row.text, said.c_str());
            QVERIFY2(!s.errorText.IsEmpty(), said.c_str());
            QVERIFY2(!script.asked.empty(), said.c_str());
            QVERIFY2(statuses == (std::vector<uint8_t>{147, 231}), said.c_str());
            QVERIFY2(s.CheckedOutBy("b.txt") == "ann", said.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", said.c_str());
        }
    }

    // Each check-in of a bundle carries the user's end-of-line format
    // (Windows 0, Unix 1), and the copy got back after it has those line
    // ends.
    void theUsersLineEndsGoWithEachCheckin() {
        struct Row {
            eEOLFormat format;
            const char* gotBack;
        };
        const Row rows[] = {{kEOLWindows, "line1\r\nline2\r\n"}, {kEOLUnix, "line1\nline2\n"}};
        for (const Row& row : rows) {
            const std::string name = "format " + std::to_string(int(row.format));
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            s.doc.GetUserOptions().SetEOLFormat(row.format);
            tmoxqtest::EditFile(s.work, "a.txt", "line1\nline2\n");
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            CMOXCheckinOptions options = Session::CheckinOptions();
            options.getAfterCheckin = true;
            const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt"}), options,
                                                           0xFFFFFFFFu, statuses, versions, s.errorText);
            QVERIFY2(status == 0, (name + ": " + tmoxtest::Text(s.errorText)).c_str());
            const std::vector<std::string> sent = SentCheckins(
                s.record, [](const CMOXChangelistCheckInEvent& e) { return std::to_string(e.m_eolFormat); });
            QVERIFY2(sent == (std::vector<std::string>{std::to_string(int(row.format))}), name.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == row.gotBack, name.c_str());
        }
    }

    // A folder item gets 0 once the walk came to it, whatever became of its
    // files after (a cancel at a later one of them leaves that one checked
    // out, edit kept); one the walk stopped before stays 231.
    void aFolderItemGetsZero() {
        using Dialog = CGenericFilesCommentsDlg;
        struct Row {
            const char* name;
            bool checkedOut;
            std::vector<CZQString> items;
            std::vector<bool> answers;  // per-file comments: OK (true) or Cancel; none: applied to all
            int result;
            std::vector<uint8_t> statuses;
            std::string bHeldBy;
        };
        const Row rows[] = {
            {"its files went in", true, {CZQString("/")}, {}, 0, {0}, ""},
            {"nothing in it checked out", false, {CZQString("/")}, {}, 0, {0}, ""},
            {"cancelled at its second file", true, {CZQString("/")}, {true, false}, 76, {0}, "ann"},
            {"stopped before it", true, Items({"a.txt", "/"}), {false}, 76, {231, 231}, "ann"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            if (row.checkedOut) {
                QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
                tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
                tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
            }
            std::deque<tmoxqtest::Step> steps;
            for (const bool ok : row.answers)
                steps.push_back(tmoxqtest::On<Dialog>([ok](Dialog& d) { ok ? d.accept() : d.reject(); }));
            tmoxqtest::Driver driver(steps);
            tmoxqtest::CheckinExtras extras;
            extras.applyCommentsToAll = row.answers.empty();
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            uint8_t status = 0;
            const QStringList shown = driver.Run([&] {
                status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, row.items, s.CheckinOptions(),
                                                 0xFFFFFFFFu, statuses, versions, s.errorText, &extras);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(int(status) == row.result, (std::string(row.name) + ": " + std::to_string(status)).c_str());
            QVERIFY2(statuses == row.statuses, row.name);
            if (!row.checkedOut) continue;
            QVERIFY2(s.CheckedOutBy("b.txt") == row.bHeldBy, row.name);
            if (!row.bHeldBy.empty())
                QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", row.name);
        }
    }

    // Comments not applied to all: each file's are asked ("Check In
    // Comments", branch and server path shown, the last answer offered), and
    // each file goes to the server on its own, until the box applies them to
    // the remaining files; Cancel ends the run with 76 and sends nothing more.
    void perFileComments() {
        using Dialog = CGenericFilesCommentsDlg;
        struct Answer {
            const char* comment;  // null: Cancel
            bool applyToRemaining;
        };
        struct Row {
            const char* name;
            std::vector<CZQString> items;
            std::vector<Answer> answers;
            std::vector<std::string> sent;
            std::vector<uint32_t> bundles;
            int result;
        };
        const Row rows[] = {
            {"applied to the remaining at the second",
             Items({"a.txt", "b.txt", "c.txt"}),
             {{"first", false}, {"second", true}},
             {"first", "second", "second"},
             {1, 2},
             0},
            {"a folder: alone, then bundled",
             {CZQString("/")},
             {{"first", false}, {"second", true}},
             {"first", "second", "second"},
             {1, 2},
             0},
            {"cancelled at the second",
             Items({"a.txt", "b.txt", "c.txt"}),
             {{"first", false}, {nullptr, false}},
             {"first"},
             {1},
             76},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n",
                       "file Main/c.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            for (const char* name : {"a.txt", "b.txt", "c.txt"})
                tmoxqtest::EditFile(s.work, name, "edited\n");
            std::vector<std::string> seen;
            std::deque<tmoxqtest::Step> steps;
            for (const Answer& answer : row.answers)
                steps.push_back(tmoxqtest::On<Dialog>([&seen, answer](Dialog& d) {
                    CZQString offered;
                    d.GetCommentsText(offered);
                    seen.push_back(d.windowTitle().toStdString() + "|" +
                                   d.m_peditBranch->text().toStdString() + "|" +
                                   d.m_peditFiles->text().toStdString() + "|" + tmoxtest::Text(offered) +
                                   "|" + d.m_pcheckboxOption->text().toStdString());
                    if (!answer.comment) return d.reject();
                    d.m_peditComments->setPlainText(QString(" ") + answer.comment + "\n");
                    d.m_pcheckboxOption->setChecked(answer.applyToRemaining);
                    d.accept();
                }));
            tmoxqtest::Driver driver(steps);
            tmoxqtest::CheckinExtras extras;
            extras.applyCommentsToAll = false;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            uint8_t status = 0;
            const QStringList shown = driver.Run([&] {
                status = tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, row.items, s.CheckinOptions(),
                                                      0xFFFFFFFFu, statuses, versions, s.errorText, &extras);
            });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(int(status) == row.result, row.name);
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(seen.size() == row.answers.size(), row.name);
            QCOMPARE(
                seen[0],
                std::string("Check In Comments|Main|Main/a.txt|work|&Apply comments to remaining files"));
            QCOMPARE(
                seen[1],
                std::string("Check In Comments|Main|Main/b.txt|first|&Apply comments to remaining files"));
            QVERIFY2(SentComments(s.record) == row.sent, row.name);
            QVERIFY2(s.record.BundleSizes(CMOXRequestCheckinFile::kType) == row.bundles, row.name);
        }
    }

    // A single file is never asked about its comments.
    void oneFileTakesTheComments() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        tmoxqtest::CheckinExtras extras;
        extras.applyCommentsToAll = false;
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        tmoxqtest::Driver driver({});
        const QStringList shown = driver.Run([&] {
            QCOMPARE(int(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt"}),
                                                      s.CheckinOptions(), 0xFFFFFFFFu, statuses, versions,
                                                      s.errorText, &extras)),
                     0);
        });
        QVERIFY(shown.isEmpty());
        QCOMPARE(SentComments(s.record), std::vector<std::string>{"work"});
    }

    // The tracker linking after a direct check-in: each file's request
    // carries the attach actions that name it; when any did, the
    // attachments are committed and then the fix actions saved. A refused
    // commit is shown with "Error linking with " and saves no fixes; the
    // check-in stands. Without actions nothing is linked.
    void trackerLinking() {
        struct Row {
            const char* name;
            bool attach;
            bool commitRefused;
            std::vector<std::string> sent;
            size_t commits;
            size_t fixSaves;
            bool reported;
        };
        const Row rows[] = {
            {"actions of a.txt", true, false, {"a.txt:1", "b.txt:0"}, 1, 1, false},
            {"commit refused", true, true, {"a.txt:1", "b.txt:0"}, 1, 0, true},
            {"no actions", false, false, {"a.txt:0", "b.txt:0"}, 0, 0, false},
        };
        for (const Row& row : rows) {
            std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n",
                                             "file Main/b.txt text 1 1000 one\\n"};
            Session s(seed);
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            if (row.commitRefused) {
                // The same folder and check-outs, on a server that refuses the commit.
                s.server.Stop();
                std::vector<std::string> args = s.record.ServerArgs();
                args.insert(args.end(),
                            {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                             "workdir ann Main Main " + s.work.path(), "--fault",
                             "error-type=" + std::to_string(CMOXRequestAttachMOXFileToDefect::kType)});
                for (const char* name : {"a.txt", "b.txt"})
                    args.insert(args.end(),
                                {"--line", std::string("file Main/") + name + " text 1 1000 one\\n", "--line",
                                 std::string("checkout ann Main Main/") + name + " shared " + s.work.path()});
                QVERIFY(s.server.Start(args));
                QCOMPARE(int(tmoxqtest::PointAtDevServer(s.doc, s.server)), 0);
            }
            for (const char* name : {"a.txt", "b.txt"}) tmoxqtest::EditFile(s.work, name, "edited\n");
            CMOXAttachActionList actions;
            actions.AddAttachActionToList(AttachTo("a.txt"));
            CMOXFixDefectActionList fixes;
            auto* fix = new CMOXFixDefectAction();
            fix->m_itemRecordID = 101;
            fixes.AddFixDefectActionToList(fix);
            CMOXCheckinOptions options = s.CheckinOptions();
            if (row.attach) options.attachActions = &actions;
            tmoxqtest::CheckinExtras extras;
            extras.fixActions = &fixes;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            uint8_t status = 255;
            tmoxqtest::Driver driver({});
            const size_t before = s.record.Sequence(kRunSteps).size();
            const QStringList shown = driver.Run([&] {
                status =
                    tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}), options,
                                                 0xFFFFFFFFu, statuses, versions, s.errorText, &extras);
            });
            QVERIFY2(status == 0, (std::string(row.name) + ": " + tmoxtest::Text(s.errorText)).c_str());
            QVERIFY2(statuses == (std::vector<uint8_t>{0, 0}), row.name);
            QVERIFY2(SentAttachments(s.record) == row.sent, row.name);
            QVERIFY2(s.record.Count(CMOXRequestAttachMOXFileToDefect::kType) == row.commits, row.name);
            QVERIFY2(s.record.Count(CMOXRequestSaveBrindelEventActions::kType) == row.fixSaves, row.name);
            QVERIFY2(shown.size() == (row.reported ? 1 : 0),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            if (row.reported) QVERIFY2(shown[0].startsWith("Error linking with "), qPrintable(shown[0]));
            // In order: the check-ins, the commit, the fixes, the end of the run.
            std::vector<uint16_t> steps(2, CMOXRequestCheckinFile::kType);
            if (row.commits) steps.push_back(CMOXRequestAttachMOXFileToDefect::kType);
            if (row.fixSaves) steps.push_back(CMOXRequestSaveBrindelEventActions::kType);
            steps.push_back(1634);
            QVERIFY2(StepsSince(s.record, before) == steps, row.name);
        }
    }

    // Stop on the progress dialog, clicked once a.txt's check-in is queued:
    // the walk ends before b.txt, and what it queued still goes in. The run
    // keeps the outcome of what it sent (0): a.txt at version 2 and no
    // longer checked out; b.txt left with 231, still checked out, its edit
    // kept. In a changelist, a.txt's event is added to it. After the Stop
    // the progress window is back on screen with its Stop disabled: a box
    // that follows (the server's message with the check-in) comes over it
    // shown, and it stays for its caller to close.
    void aStopSendsWhatWasQueued() {
        struct Row {
            const char* name;
            bool changelist;
            bool message;
        };
        for (const Row& row : {Row{"direct", false, false}, Row{"changelist", true, false},
                               Row{"direct, the server's message", false, true}}) {
            const char* name = row.name;
            const bool changelist = row.changelist;
            if (row.message) ::setenv("TMOX_DEVSERVER_CHECKIN_MESSAGE", "Remember the release notes.", 1);
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
            ::unsetenv("TMOX_DEVSERVER_CHECKIN_MESSAGE");
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            for (const char* file : {"a.txt", "b.txt"}) tmoxqtest::EditFile(s.work, file, "edited\n");
            uint32_t changelistId = 0xFFFFFFFFu;
            if (changelist) QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", changelistId, "Main")), 0);
            CMOXProgressDlg progress(nullptr, "Check In", true);
            progress.SetRange(0, 2);
            QPushButton* stop = nullptr;
            for (QPushButton* button : progress.findChildren<QPushButton*>())
                if (button->text() == "Stop") stop = button;
            QVERIFY2(stop, name);
            QProgressBar* bar = progress.findChild<QProgressBar*>();
            QVERIFY2(bar, name);
            // The bar moves to 1 once a.txt is queued: Stop is clicked at
            // the next events the run lets through (before b.txt).
            QObject::connect(bar, &QProgressBar::valueChanged, stop, [stop](int value) {
                if (value == 1) stop->click();
            }, Qt::QueuedConnection);
            // The boxes that follow, while what was sent is answered: the
            // window they come over shows, its Stop disabled, its bar at 1.
            std::vector<std::string> boxes;
            CMOXDesktopPrompt::SetHook([&](const CZQString&, const std::vector<CVRMessageBox::ButtonId>&,
                                           const CZQString&) {
                boxes.push_back(std::string(progress.isVisible() ? "shown" : "hidden") +
                                (stop->isEnabled() ? ", Stop" : ", no Stop") + ", bar at " +
                                std::to_string(bar->value()));
                return int(CVRMessageBox::MBOK);
            });
            tmoxqtest::CheckinExtras extras;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status =
                tmoxqtest::CheckinFiles(nullptr, &s.doc, &progress, Items({"a.txt", "b.txt"}), s.CheckinOptions(),
                                        changelistId, statuses, versions, s.errorText, &extras);
            CMOXDesktopPrompt::SetHook({});
            QVERIFY2(progress.WasCancelled(), name);
            QVERIFY2(status == 0, (std::string(name) + ": " + std::to_string(status)).c_str());
            QVERIFY2(boxes == std::vector<std::string>(row.message ? 1 : 0, "shown, no Stop, bar at 1"),
                     (std::string(name) + ": " + (boxes.empty() ? std::string("no box") : boxes[0])).c_str());
            // The window stays for its caller to close.
            QVERIFY2(progress.isVisible(), name);
            QVERIFY2(bar->value() == 1, name);
            QVERIFY2(statuses.size() == 2 && statuses[1] == 231, name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited\n", name);
            QVERIFY2(s.CheckedOutBy("b.txt") == "ann", name);
            if (changelist) {
                QVERIFY2(s.record.Count(CMOXRequestCheckinFile::kType) == 0, name);
                QVERIFY2(s.record.Count(CMOXRequestAddEditEventInChangelist::kType) == 1, name);
                CMOXRequestAddEditEventInChangelist added;
                QVERIFY(tmoxtest::RequestRecord::ReadHex(
                    s.record.All(CMOXRequestAddEditEventInChangelist::kType).front(), added));
                QVERIFY2(added.GetEvents() && added.GetEvents()->GetCount() == 1, name);
                continue;
            }
            if (!row.message) QVERIFY2(statuses[0] == 0, name);
            QVERIFY2(SentCheckins(s.record, [](const CMOXChangelistCheckInEvent& e) {
                         return tmoxtest::Text(e.m_name);
                     }) == std::vector<std::string>{"a.txt"}, name);
            QVERIFY2(tmoxtest::Text(versions[0]) == "2", name);
            std::string by, version;
            s.ServerState("a.txt", by, version);
            QVERIFY2(by + "@" + version == "@2", name);
            s.ServerState("b.txt", by, version);
            QVERIFY2(by + "@" + version == "ann@1", name);
        }
    }

    // The attachments a check-in carries are queued by the server for the
    // session that commits them: the run holds its connection until the
    // commit, with delayed disconnect on or off and no connection of the
    // caller's.
    void theAttachmentsAreCommittedInTheCheckinsSession() {
        for (const bool delayed : {true, false}) {
            const char* name = delayed ? "delayed disconnect" : "no delayed disconnect";
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            s.doc.Comms()->SetDelayedDisconnectMode(delayed);
            for (const char* file : {"a.txt", "b.txt"}) tmoxqtest::EditFile(s.work, file, "edited\n");
            CMOXAttachActionList actions;
            actions.AddAttachActionToList(AttachTo("a.txt"));
            CMOXCheckinOptions options = s.CheckinOptions();
            options.attachActions = &actions;
            tmoxqtest::CheckinExtras extras;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            QVERIFY2(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt", "b.txt"}), options,
                                             0xFFFFFFFFu, statuses, versions, s.errorText, &extras) == 0,
                     name);
            QVERIFY2(s.record.Count(CMOXRequestAttachMOXFileToDefect::kType) == 1, name);
            CMOXChangeObjectList* raw = nullptr;
            QVERIFY2(s.doc.Comms()->GetChangeObjectListForZQCoreItem(CZQString("Main"), CZQString(),
                                                                     CMOXAttachAction::kItemKindDefect, 1, raw) == 0,
                     name);
            std::unique_ptr<CMOXChangeObjectList> links(raw);
            QVERIFY2(links && links->GetCount() == 1, name);
            QVERIFY2(tmoxtest::Text(links->FetchChangeObjectAt(1)->m_filePath).find("a.txt") != std::string::npos,
                     name);
            QVERIFY2(links->FetchChangeObjectAt(1)->m_endVersion == 2u, name);
            links->EmptyListAndDeleteContents();
        }
    }

    // A changelist check-in with fix actions saves them to the changelist,
    // then adds its events in one call.
    void changelistFixActions() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
        uint32_t changelist = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", changelist, "Main")), 0);
        CMOXFixDefectActionList fixes;
        auto* fix = new CMOXFixDefectAction();
        fix->m_itemRecordID = 101;
        fixes.AddFixDefectActionToList(fix);
        tmoxqtest::CheckinExtras extras;
        extras.fixActions = &fixes;
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        const size_t before = s.record.Sequence(kRunSteps).size();
        QCOMPARE(
            int(tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt"}), s.CheckinOptions(),
                                             changelist, statuses, versions, s.errorText, &extras)),
            0);
        QCOMPARE(s.record.Count(CMOXRequestSaveBrindelEventActions::kType), size_t(1));
        QCOMPARE(s.record.Count(CMOXRequestAddEditEventInChangelist::kType), size_t(1));
        QCOMPARE(s.record.Count(CMOXRequestCheckinFile::kType), size_t(0));
        // The fixes, then the events; the run of transactions stays open
        // for the changelist.
        QCOMPARE(StepsSince(s.record, before),
                 (std::vector<uint16_t>{CMOXRequestSaveBrindelEventActions::kType,
                                        CMOXRequestAddEditEventInChangelist::kType}));
    }

    // A file whose metadata line says it was merged locally: against the
    // server's version, whether the conflicts are resolved (Yes checks it in
    // without the server's merge, naming the version; No leaves it with
    // 231); against an older version, whether to merge again (Skip: 0,
    // nothing sent; Merge locally: the three-way merge on the line's version,
    // a saved result recorded as merged against the latest, nothing sent);
    // Cancel ends the run with 76. The user's edit survives every answer but
    // a merge the tool saved.
    void locallyMergedFile() {
        using B = CVRMessageBox;
        const std::vector<B::ButtonId> resolved = {B::MBYes, B::MBNo, B::MBCancel};
        const std::vector<B::ButtonId> again = {B::MBMerge, B::MBSkip, B::MBCancel};
        struct Row {
            const char* name;
            const char* mergedAgainst;
            int answer;
            int result;
            uint8_t status;
            bool sent;
            const char* after;         // the local file
            const char* againstAfter;  // the line's merged-against text
        };
        const Row rows[] = {
            {"resolved, yes", "1", B::MBYes, 0, 0, true, "edited\n", ""},
            {"resolved, no", "1", B::MBNo, 0, 231, false, "edited\n", "1"},
            {"resolved, cancel", "1", B::MBCancel, 76, 231, false, "edited\n", "1"},
            {"older, skip", "0", B::MBSkip, 0, 0, false, "edited\n", "0"},
            {"older, cancel", "0", B::MBCancel, 76, 231, false, "edited\n", "0"},
            {"older, merged again", "0", B::MBMerge, 0, 0, false, "merged by the tool\n", "1"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            uint64_t crc = 0;
            CVRDateTime time;
            CZQString version, against;
            uint32_t firstId = 0, secondId = 0;
            QVERIFY(metadata.GetMOXFileInfo("a.txt", crc, &time, &version, &against, &firstId, &secondId));
            const CZQString merged(row.mergedAgainst);
            QVERIFY(
                metadata.UpdateServerFileInfo("a.txt", crc, time, &version, &merged, &firstId, &secondId));
            tmoxqtest::ScriptTool two, three;
            three.EditArgument(2);
            tmoxqtest::UseTool(s.doc, "*.txt", false, CMOXDiffMergeSettings::kSelectedApplication,
                               two.Template(" %1 %2"), CMOXDiffMergeSettings::kSelectedApplication,
                               three.Template(" %1 %2 %3"));
            tmoxqtest::PromptScript script({row.answer});
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            const uint8_t status =
                tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, Items({"a.txt"}), s.CheckinOptions(),
                                             0xFFFFFFFFu, statuses, versions, s.errorText);
            QVERIFY2(int(status) == row.result,
                     (std::string(row.name) + " " + std::to_string(status)).c_str());
            QVERIFY2(statuses == std::vector<uint8_t>{row.status}, row.name);
            QVERIFY2(script.asked.size() == 1, row.name);
            const bool current = std::string(row.mergedAgainst) == "1";
            QCOMPARE(script.asked[0],
                     std::string(current ? "Have all merge conflicts with \"Main/a.txt\" been resolved?"
                                         : "The server version of \"Main/a.txt\" has been updated "
                                           "since your last local merge.  Would you like to locally "
                                           "merge again?"));
            QVERIFY2(script.buttons[0] == (current ? resolved : again), row.name);
            QVERIFY2((s.record.Count(CMOXRequestCheckinFile::kType) == 1) == row.sent, row.name);
            CMOXRequestCheckinFile sent;
            if (row.sent) {
                QVERIFY(s.record.ReadLast(CMOXRequestCheckinFile::kType, sent));
                QVERIFY2(sent.m_event.m_skipServerAutoMerge, row.name);
                QCOMPARE(tmoxtest::Text(sent.m_event.m_unnamedText1), std::string("1"));
            }
            QVERIFY2(three.Ran(0) == (row.answer == B::MBMerge), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == row.after, row.name);
            CZQString now;
            QVERIFY(metadata.GetMOXFileInfo("a.txt", crc, nullptr, nullptr, &now));
            QVERIFY2(tmoxtest::Text(now) == row.againstAfter,
                     (std::string(row.name) + ": " + tmoxtest::Text(now)).c_str());
            QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        }
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgEngineTest)
#include "CMOXCheckInDlgEngine_test.moc"

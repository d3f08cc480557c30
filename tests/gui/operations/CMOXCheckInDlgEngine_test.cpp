// The desktop check-in engine end to end through the devserver: the
// missing-file question by progress size and answer, the bundles of 30
// requests and of 6,000,000 bytes, the activity log lines by local-file
// choice, and a metadata file that cannot be written (83).
#include <unistd.h>

#include <QtTest>
#include <deque>
#include <string>
#include <vector>

#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "support/TestSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Button = CVRMessageBox::ButtonId;

std::vector<CZQString> Items(const std::vector<const char*>& names) {
    std::vector<CZQString> items;
    for (const char* name : names) items.push_back(CZQString(name));
    return items;
}

}  // namespace

class CMOXCheckInDlgEngineTest : public QObject {
    Q_OBJECT

private slots:
    // Two checked-out files without a local copy after an edited one: each
    // is asked about ("&Skip", "Skip &All", "Cancel" with a progress of 2 or
    // more, else "OK" alone); Skip and OK leave it with 0, Skip All stops
    // the asking, Cancel ends the run with 76 at that file.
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
            {"cancel", 3, {Button::MBCancel}, 1, {0, 76, 231}, 76},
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
            const uint8_t status = CMOXCheckInDlg::CheckinFiles(
                nullptr, &s.doc, &progress, Items({"a.txt", "b.txt", "c.txt"}), s.CheckinOptions(),
                0xFFFFFFFFu, statuses, versions, s.errorText);
            QVERIFY2(int(status) == row.result, row.name);
            QVERIFY2(statuses == row.statuses, row.name);
            QVERIFY2(script.asked.size() == row.asked, row.name);
            QCOMPARE(script.asked[0],
                     std::string("The following file cannot be checked in: \nMain/b.txt \nIt cannot "
                                 "be found in the working directory."));
            QVERIFY2(
                script.buttons[0] == (row.maximum >= 2 ? several : std::vector<Button>{CVRMessageBox::MBOK}),
                row.name);
            // The edited file went in before the question.
            QVERIFY2(tmoxtest::Text(versions[0]) == "2", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited\n", row.name);
        }
    }

    // Check-ins go out 30 to a bundle, and a bundle goes at once when its
    // files pass 6,000,000 bytes: 31 edited files make bundles of 30 and 1;
    // a 7,000,000-byte file listed first goes alone, the two after it
    // together.
    void bundleRules() {
        struct Row {
            const char* name;
            std::vector<std::string> seed;
            std::vector<std::pair<std::string, size_t>> edits;  // name, size
            std::vector<uint32_t> bundles;
        };
        std::vector<std::pair<std::string, size_t>> thirtyOne;
        for (int i = 0; i < 31; ++i) thirtyOne.emplace_back("f" + std::to_string(i) + ".txt", 12);
        const Row rows[] = {
            {"31 files", {"gen Main f 31 10"}, thirtyOne, {30, 1}},
            {"7,000,000 bytes",
             {"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n",
              "file Main/c.txt text 1 1000 one\\n"},
             {{"a.txt", 7000000}, {"b.txt", 12}, {"c.txt", 12}},
             {1, 2}},
        };
        for (const Row& row : rows) {
            Session s(row.seed);
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
            for (const auto& edit : row.edits)
                tmoxqtest::EditFile(s.work, edit.first, std::string(edit.second - 1, 'x') + "\n");
            tmoxqtest::PromptScript script;
            std::vector<uint8_t> statuses;
            std::vector<CZQString> versions;
            QVERIFY2(
                CMOXCheckInDlg::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("/")}, s.CheckinOptions(),
                                             0xFFFFFFFFu, statuses, versions, s.errorText) == 0,
                row.name);
            QVERIFY2(s.record.BundleSizes(CMOXRequestCheckinFile::kType) == row.bundles, row.name);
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
            QVERIFY2(CMOXCheckInDlg::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, options,
                                                  0xFFFFFFFFu, statuses, versions, s.errorText) == 0,
                     row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
            const std::string expected = row.line + s.work.file("a.txt") + " (version 2)\n\n";
            QVERIFY2(log.size() >= expected.size() &&
                         log.compare(log.size() - expected.size(), expected.size(), expected) == 0,
                     (std::string(row.name) + ": " + log).c_str());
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
            status = CMOXCheckInDlg::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")},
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
};

TMOX_QTEST_CLASS(CMOXCheckInDlgEngineTest)
#include "CMOXCheckInDlgEngine_test.moc"

// The desktop client's get, check-out and check-in engines: the question for
// a local file by kind and answer, and runs through the devserver (bundle
// sizes, replace decisions by local state, refused check-outs, hostile
// names, check-in statuses and a changelist check-in, Differences and Merge
// of the replace questions), with the questions answered by script.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "support/qt/DesktopRuns.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

using Button = CVRMessageBox::ButtonId;

std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

using Script = tmoxqtest::PromptScript;

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

using Session = tmoxqtest::OperationSession;
using Kind = CMOXDiffMergeSettings::MOXDiffMergeType;

// Makes the got file path the user's: writable or not, with the text and an
// old time when edited.
void MakeLocal(const std::string& path, bool edited, bool writable) {
    ::chmod(path.c_str(), 0644);
    if (edited) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "mine\n";
        const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), old, 0);
    }
    ::chmod(path.c_str(), writable ? 0644 : 0444);
}

// Main's a.txt in two versions, "one" and "two", and a get of version 1.
std::vector<std::string> TwoVersions() {
    return {"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"};
}
CMOXGetOptions VersionOne(const Session& s) {
    CMOXGetOptions options = s.GetOptions();
    options.version = "1";
    options.basis = CMOXGetBasis::kVersion;
    return options;
}

// A session whose a.txt, version 1, was got and then edited (writable).
struct EditedCopy {
    EditedCopy() : s({"file Main/a.txt text 1 1000 one\\n"}), path(s.work.file("a.txt")) {
        CMOXLocalFilePolicies policies;
        ok = s.ok && s.Get(policies, 1, s.GetOptions()) == 0;
        if (ok) MakeLocal(path, true, true);
    }
    Session s;
    std::string path;
    bool ok = false;
};

}  // namespace

class CMOXGetCheckoutCommonDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The question for one local file: the text and buttons by kind, and
    // what each answer does to replace, skip, the policy and the run.
    void promptForOneLocalFile_data() {
        // 0 writable, 1 modified, 2 removed and modified, 3 checked out, 4 a
        // read-only file asked about as writable (its folder's metadata does
        // not record it)
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("text");
        QTest::newRow("writable, replace") << 0 << false << int(CVRMessageBox::MBReplace) << true << 0 << false
                                           << "The following file is writable: \n%1 \nDo you want to replace it "
                                              "with the file from the repository?";
        QTest::newRow("modified, replace all")
            << 1 << false << int(CVRMessageBox::MBReplaceAll) << true << 1 << false
            << "The following file is modified: \n%1 \nDo you want to replace it with the file from the repository?";
        QTest::newRow("modified, skip all") << 1 << false << int(CVRMessageBox::MBSkipAll) << false << 2 << false
                                            << "The following file is modified: \n%1 \nDo you want to replace it "
                                               "with the file from the repository?";
        QTest::newRow("removed, delete all")
            << 2 << false << int(CVRMessageBox::MBDeleteAll) << true << 1 << false
            << "The following file was removed from Tavrin MOX, but is modified in your local directory: \n%1 "
               "\nDo you want to delete it from your local directory?";
        QTest::newRow("checked out, skip") << 3 << true << int(CVRMessageBox::MBSkip) << false << 0 << false
                                           << "The following file is already checked out: \n%1 \nDo you want to "
                                              "replace it with the file from the repository?";
        QTest::newRow("writable, cancel") << 0 << false << int(CVRMessageBox::MBCancel) << false << 0 << true
                                          << "The following file is writable: \n%1 \nDo you want to replace it "
                                             "with the file from the repository?";
        QTest::newRow("writable, closed") << 0 << true << int(CVRMessageBox::MBOK) << false << 0 << true
                                          << "The following file is writable: \n%1 \nDo you want to replace it "
                                             "with the file from the repository?";
        QTest::newRow("read-only, unrecorded, skip")
            << 4 << false << int(CVRMessageBox::MBSkip) << false << 0 << false
            << "The following file is not recorded in its folder's metadata (a file of your own): \n%1 \nDo you "
               "want to replace it with the file from the repository?";
    }
    void promptForOneLocalFile() {
        QFETCH(int, kind);
        QFETCH(bool, single);
        QFETCH(int, answer);
        QFETCH(bool, replace);
        QFETCH(int, policy);
        QFETCH(bool, cancelled);
        QFETCH(QString, text);
        tmoxtest::TempDir dir;
        const std::string path = dir.write("a.txt", "mine\n");
        if (kind == 4) QCOMPARE(::chmod(path.c_str(), 0444), 0);
        Script script({answer});
        WritableFileOperation chosen = kWritableFilePrompt;
        bool skip = false, replaced = false, wasCancelled = false;
        CMOXDesktopTransfer::PromptOnFileOverwrite(nullptr, CZQString::fromUTF8(path.c_str()), chosen, skip,
                                                        replaced, nullptr, kind == 3, kind == 1, kind == 2, single,
                                                        wasCancelled);
        QCOMPARE(replaced, replace);
        QCOMPARE(skip, !replace);
        QCOMPARE(int(chosen), policy);
        QCOMPARE(wasCancelled, cancelled);
        QCOMPARE(script.asked.size(), size_t(1));
        QCOMPARE(QString::fromStdString(script.asked[0]), text.arg(QString::fromStdString(path)));
        const std::vector<Button>& offered = script.buttons[0];
        const bool deleteButtons = kind == 2;
        QCOMPARE(offered.front(), deleteButtons ? CVRMessageBox::MBDelete : CVRMessageBox::MBReplace);
        const Button all = deleteButtons ? CVRMessageBox::MBDeleteAll : CVRMessageBox::MBReplaceAll;
        QCOMPARE(std::count(offered.begin(), offered.end(), all) == 1, !single);
        QCOMPARE(std::count(offered.begin(), offered.end(), CVRMessageBox::MBSkipAll) == 1, !single);
        QCOMPARE(offered.back(), CVRMessageBox::MBCancel);
    }

    // A local path that is a folder is refused with its own text, and the
    // run is cancelled.
    void aFolderInTheWayCancels() {
        tmoxtest::TempDir dir;
        Script script;
        WritableFileOperation policy = kWritableFilePrompt;
        bool skip = false, replace = true, cancelled = false;
        CMOXDesktopTransfer::PromptOnFileOverwrite(nullptr, CZQString::fromUTF8(dir.path().c_str()), policy,
                                                        skip, replace, nullptr, false, true, false, false,
                                                        cancelled);
        QVERIFY(skip && !replace && cancelled);
        QCOMPARE(script.asked.size(), size_t(1));
        QCOMPARE(script.asked[0], "A directory by the name of \"" + dir.path() + "\" already exists.");
    }

    // The target folder of a history-mode get by its state, the user option
    // and the answer.
    void createHistoricalFolder_data() {
        QTest::addColumn<QString>("folder");  // relative to a temporary folder; "" for none
        QTest::addColumn<bool>("always");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("made");
        QTest::newRow("no folder") << "" << false << 0 << 11 << 0 << false;
        QTest::newRow("exists") << "." << false << 0 << 0 << 0 << true;
        QTest::newRow("missing, yes") << "a/b" << false << int(CVRMessageBox::MBYes) << 0 << 1 << true;
        QTest::newRow("missing, no") << "a/b" << false << int(CVRMessageBox::MBNo) << 76 << 1 << false;
        QTest::newRow("missing, closed") << "a/b" << false << int(CVRMessageBox::MBOK) << 76 << 1 << false;
        QTest::newRow("missing, always create") << "a/b" << true << 0 << 0 << 0 << true;
        QTest::newRow("below a file") << "file/b" << true << int(CVRMessageBox::MBOK) << 27 << 1 << false;
    }
    void createHistoricalFolder() {
        QFETCH(QString, folder);
        QFETCH(bool, always);
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, questions);
        QFETCH(bool, made);
        tmoxtest::TempDir dir;
        dir.write("file", "x");
        const std::string path = folder.isEmpty() ? std::string() : dir.path() + "/" + folder.toStdString();
        CMOXClientDoc doc;
        doc.GetUserOptions().SetAlwaysCreateLocalDir(always);
        Script script({answer});
        QCOMPARE(int(CMOXDesktopTransfer::CreateDirHistorical(&doc, nullptr, CZQString::fromUTF8(path.c_str()))),
                 status);
        QCOMPARE(int(script.asked.size()), questions);
        if (questions && status != 27)
            QCOMPARE(script.asked[0],
                     "The following local directory does not exist: \n" + path + " \nDo you want to create it?");
        if (status == 27)
            QCOMPARE(script.asked[0], "Error creating directory:\n" + path +
                                          "\nMake sure that the drive exists and is writable.");
        if (!path.empty()) QCOMPARE(tmoxtest::Exists(path), made);
    }

    // Bundles of at most 31 files, or one that reaches 6,000,001 bytes.
    void bundleLimits_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("bundles");
        QTest::newRow("31 files") << "gen Main f 31 10" << 31 << 1;
        QTest::newRow("32 files") << "gen Main f 32 10" << 32 << 2;
        QTest::newRow("7,000,000 bytes first") << "big Main a.bin 7000000|file Main/b.txt text 1 0 small\\n" << 2
                                               << 2;
    }
    void bundleLimits() {
        QFETCH(QString, seed);
        QFETCH(int, files);
        QFETCH(int, bundles);
        std::vector<std::string> lines;
        for (const QString& line : seed.split('|')) lines.push_back(line.toStdString());
        Session s(lines);
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, files, s.GetOptions())), 0);
        QCOMPARE(int(s.record.Count(CMOXRequestBundledRequests::kType)), bundles);
        QCOMPARE(int(s.record.Count(CMOXRequestGetFile::kType)), files);
        QCOMPARE(int(tmoxtest::Names(s.work.path()).size()), files + 1);  // and the metadata file
        QVERIFY(tmoxtest::Text(s.doc.GetActivityLog()).find("Retrieved file " + s.work.file("b.txt")) !=
                    std::string::npos ||
                files != 2);
    }

    // A file whose download the server refuses is never logged as
    // retrieved; the others of its run are, once placed.
    void aRefusedDownloadIsNotLoggedAsRetrieved() {
        Session s({"file Main/a.txt text 1 1000 one\\n"}, false,
                  {"--fault", "member-error-type=" + std::to_string(CMOXRequestGetFile::kType)});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QVERIFY(int(s.Get(policies, 1, s.GetOptions())) != 0);
        QVERIFY(!QFile::exists(QString::fromStdString(s.work.file("a.txt"))));
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
        QVERIFY2(log.find("Retrieved file ") == std::string::npos, log.c_str());
    }

    // Three files in one bundle, the server refusing the second: the run
    // fails with the refusal's status and text; the first file is written
    // and recorded, and the files from the refused one on are left as they
    // were (none, or version 1 read-only), never logged as retrieved, with
    // nothing left behind in the folder.
    void aRefusedMemberEndsItsBundle() {
        for (const bool copies : {false, true}) {
            const char* name = copies ? "version 1 copies" : "no copies";
            std::vector<std::string> seed;
            for (const char* file : {"a", "b", "c"})
                for (const char* version : {" text 1 1000 one\\n", " text 2 2000 two\\n"})
                    seed.push_back(std::string("file Main/") + file + ".txt" + version);
            Session s(seed, false, {"--fault", "member-error-at=1558:2"});
            QVERIFY(s.ok);
            CMOXLocalFilePolicies policies;
            // Each got alone (no bundle, nothing refused).
            for (const char* file : {"a.txt", "b.txt", "c.txt"})
                if (copies)
                    QCOMPARE(int(tmoxqtest::GetFiles(nullptr, &s.doc, nullptr, {CZQString(file)},
                                                     VersionOne(s), policies, s.errorText)),
                             0);
            Script script;
            const size_t logged = tmoxtest::Text(s.doc.GetActivityLog()).size();
            const size_t bundlesBefore = s.record.Count(CMOXRequestBundledRequests::kType);
            const uint8_t status = s.Get(policies, 3, s.GetOptions());
            // The refused file's own status and text, not "Error copying
            // files": the box reads "Error getting files: " and that text.
            QVERIFY2(status == 16, (std::string(name) + ": " + std::to_string(status)).c_str());
            QVERIFY2(S(s.errorText) == "Fault switch: error reply for member type 1558.", S(s.errorText).c_str());
            QVERIFY2(s.record.Count(CMOXRequestBundledRequests::kType) == bundlesBefore + 1, name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog()).substr(logged);
            QVERIFY2(log.find("Retrieved file " + s.work.file("a.txt")) != std::string::npos, log.c_str());
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "two\n", name);
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            for (const char* file : {"a.txt", "b.txt", "c.txt"}) {
                const std::string what = std::string(name) + ": " + file;
                const bool first = std::string(file) == "a.txt";
                uint64_t crc = 0;
                CZQString version;
                const bool lined = metadata.GetMOXFileInfo(file, crc, nullptr, &version);
                QVERIFY2(lined == (first || copies), what.c_str());
                if (lined) QVERIFY2(S(version) == (first ? "2" : "1"), what.c_str());
                if (first) continue;
                QVERIFY2(log.find(std::string("Retrieved file ") + s.work.file(file)) == std::string::npos,
                         (what + "\n" + log).c_str());
                QVERIFY2(tmoxtest::Exists(s.work.file(file)) == copies, what.c_str());
                if (copies) {
                    QVERIFY2(tmoxtest::TempDir::read(s.work.file(file)) == "one\n", what.c_str());
                    QVERIFY2(Mode(s.work.file(file)) == 0444, what.c_str());
                }
            }
            QVERIFY2(tmoxtest::Names(s.work.path()).size() == (copies ? 4u : 2u), name);
        }
    }

    // Seventy files in three bundles, the server refusing the last file of
    // the first one: the run ends there with the refusal's status and text;
    // the files before it are got, no file after it is (the later bundles
    // are never placed, nor logged as retrieved).
    void aRefusedMemberEndsTheRun() {
        Session s({"gen Main f 70 10"}, false, {"--fault", "member-error-at=1558:31"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        const uint8_t status = s.Get(policies, 70, s.GetOptions());
        QCOMPARE(int(status), 16);
        QVERIFY2(S(s.errorText) == "Fault switch: error reply for member type 1558.", S(s.errorText).c_str());
        std::vector<std::string> names = tmoxtest::Names(s.work.path());
        // The 30 files before the refused one, and the metadata file.
        QCOMPARE(int(names.size()), 31);
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
        size_t retrieved = 0;
        for (size_t at = 0; (at = log.find("Retrieved file ", at)) != std::string::npos; ++at) ++retrieved;
        QCOMPARE(int(retrieved), 30);
    }

    // A local copy that a get would replace, by its state and the policy:
    // asked about where the policy says, the user's work kept unless the
    // answer replaces it, and the rest of the run following an All answer.
    void replaceDecisionsByLocalState_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("policy");  // for writable and modified files alike
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("edited writable, prompt, skip")
            << true << true << 0 << false << int(CVRMessageBox::MBSkip) << 1 << false;
        QTest::newRow("edited writable, prompt, replace")
            << true << true << 0 << false << int(CVRMessageBox::MBReplace) << 1 << true;
        QTest::newRow("edited read-only, prompt, skip")
            << true << false << 0 << false << int(CVRMessageBox::MBSkip) << 1 << false;
        QTest::newRow("edited writable, skip policy") << true << true << 2 << false << 0 << 0 << false;
        QTest::newRow("edited read-only, replace policy") << true << false << 1 << false << 0 << 0 << true;
        QTest::newRow("unedited read-only, prompt") << false << false << 0 << false << 0 << 0 << false;
        QTest::newRow("unedited read-only, force") << false << false << 0 << true << 0 << 0 << true;
    }
    void replaceDecisionsByLocalState() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, policy);
        QFETCH(bool, force);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, replaced);
        Session s(TwoVersions());
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = VersionOne(s);
        QCOMPARE(int(s.Get(policies, 1, options)), 0);
        const std::string path = s.work.file("a.txt");
        const std::string before = edited ? "mine\n" : "one\n";
        if (edited) {
            ::chmod(path.c_str(), 0644);
            s.work.write("a.txt", before);
            const struct timespec later[2] = {{1500000000, 0}, {1500000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), later, 0);
        }
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        if (!edited && !force) {
            // Unedited and current: version 1 again asks nothing.
            Script script;
            QCOMPARE(int(s.Get(policies, 1, options)), 0);
            QCOMPARE(int(script.asked.size()), 0);
            QCOMPARE(tmoxtest::TempDir::read(path), before);
            return;
        }
        policies.writable = policies.modified = static_cast<WritableFileOperation>(policy);
        options.force = force;
        Script script(answer ? std::deque<int>{answer} : std::deque<int>{});
        const uint8_t status = s.Get(policies, 1, options);
        QCOMPARE(int(status), 0);
        QCOMPARE(int(script.asked.size()), questions);
        QCOMPARE(tmoxtest::TempDir::read(path), replaced ? std::string("one\n") : before);
        if (!replaced) QCOMPARE(Mode(path), writable ? 0644 : 0444);
    }

    // A local copy that no metadata line describes, compared by its text
    // with line ends aside: the same text (Windows line ends against the
    // server's Unix ones; with an end-of-line format that adds a final line
    // end, one line end more) is current, kept as it is, made read-only and
    // recorded with its own CRC-32; other text or a binary file is the
    // user's, asked about whatever its mode (answered Skip: kept); a forced
    // get compares nothing and asks about it as the user's (Skip keeps it).
    void aCopyWithOtherLineEndsIsCurrent_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");  // the seed's text
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("eol");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("questions");  // answered Skip
        QTest::addColumn<bool>("kept");
        const QString crlf = "one\r\ntwo\r\n";
        QTest::newRow("CRLF copy, writable") << "text" << "one\\ntwo\\n" << crlf << true << 1 << false << 0 << true;
        QTest::newRow("CRLF copy, read-only") << "text" << "one\\ntwo\\n" << crlf << false << 1 << false << 0 << true;
        QTest::newRow("CRLF copy changed, writable")
            << "text" << "one\\ntwo\\n" << "one\r\nTWO\r\n" << true << 1 << false << 1 << true;
        QTest::newRow("CRLF copy changed, read-only")
            << "text" << "one\\ntwo\\n" << "one\r\nTWO\r\n" << false << 1 << false << 1 << true;
        QTest::newRow("binary with CRLF, read-only")
            << "binary" << "one\\ntwo\\n" << crlf << false << 1 << false << 1 << true;
        QTest::newRow("one line end more, appending format")
            << "text" << "one\\ntwo" << "one\r\ntwo\r\n\r\n" << false << int(kEOLUnixExtra) << false << 0 << true;
        QTest::newRow("one line end more, plain format")
            << "text" << "one\\ntwo" << "one\r\ntwo\r\n\r\n" << false << 1 << false << 1 << true;
        QTest::newRow("CRLF copy, force") << "text" << "one\\ntwo\\n" << crlf << false << 1 << true << 1 << true;
    }
    void aCopyWithOtherLineEndsIsCurrent() {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QString, local);
        QFETCH(bool, writable);
        QFETCH(int, eol);
        QFETCH(bool, force);
        QFETCH(int, questions);
        QFETCH(bool, kept);
        Session s({"file Main/a.txt " + type.toStdString() + " 1 1000 " + stored.toStdString()});
        QVERIFY(s.ok);
        const std::string bytes = local.toStdString();
        const std::string path = s.work.write("a.txt", bytes);
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        s.doc.GetUserOptions().SetEOLFormat(static_cast<eEOLFormat>(eol));
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = s.GetOptions();
        options.force = force;
        Script script({int(CVRMessageBox::MBSkip)});
        QCOMPARE(int(s.Get(policies, 1, options)), 0);
        QCOMPARE(int(script.asked.size()), questions);
        const bool same = kept && !questions;
        QCOMPARE(tmoxtest::TempDir::read(path) == bytes, kept);
        QCOMPARE(tmoxtest::Text(s.doc.GetActivityLog()).find("Retrieved file ") == std::string::npos, kept);
        if (!same) return;
        QCOMPARE(Mode(path) & 0222, 0);
        CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
        uint64_t crc = 0;
        CZQString version;
        QVERIFY(metadata.GetMOXFileInfo("a.txt", crc, nullptr, &version));
        QCOMPARE(S(version), std::string("1"));
        QCOMPARE(crc, uint64_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))));
    }

    // Differences shows the server's version against the local file and
    // asks again; Skip then keeps the user's edit.
    void differencesThenSkip() {
        EditedCopy edited;
        QVERIFY(edited.ok);
        Session& s = edited.s;
        const std::string& path = edited.path;
        CMOXLocalFilePolicies policies;
        tmoxqtest::ScriptTool diff;
        tmoxqtest::UseTool(s.doc, "*.txt", true, Kind::kSelectedApplication, diff.Template(" %1 %2"));
        Script script({int(CVRMessageBox::MBDifferences), int(CVRMessageBox::MBSkip)});
        QCOMPARE(int(s.Get(policies, 1, s.GetOptions())), 0);
        QCOMPARE(script.asked.size(), size_t(2));
        QCOMPARE(script.asked[1], script.asked[0]);
        QCOMPARE(script.asked[0], "The following file is modified: \n" + path +
                                      " \nDo you want to replace it with the file from the repository?");
        QVERIFY((script.buttons[0] == std::vector<Button>{CVRMessageBox::MBReplace, CVRMessageBox::MBSkip,
                                                          CVRMessageBox::MBDifferences, CVRMessageBox::MBMerge,
                                                          CVRMessageBox::MBCancel}));
        QVERIFY(diff.Ran());
        QCOMPARE(diff.Arguments().size(), size_t(2));
        QCOMPARE(diff.FileAt(1), std::string("one\n"));
        QCOMPARE(diff.Arguments()[1], path);
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("mine\n"));
        // The ended tool's copy of the version is released.
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // Merge keeps the local file and merges the version being got into it:
    // three-way on the version its metadata line records, else two-way,
    // whose saved result is then recorded as standing on the version (CRC 0,
    // the time before the merge). A tool that saves nothing leaves the
    // user's file as it was. The local file's state is a column.
    void mergeByLocalState() {
        struct Row {
            const char* name;
            bool recorded;  // got before: the metadata line names version 1
            bool writable;
            bool saves;
            const char* after;
        };
        const Row rows[] = {
            {"recorded, edited, writable, tool saves", true, true, true, "merged by the tool\n"},
            {"recorded, edited, writable, tool saves nothing", true, true, false, "mine\n"},
            {"recorded, edited, read-only, tool saves nothing", true, false, false, "mine\n"},
            {"no line, writable, tool saves", false, true, true, "merged by the tool\n"},
            {"no line, writable, tool saves nothing", false, true, false, "mine\n"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
            QVERIFY2(s.ok, row.name);
            CMOXLocalFilePolicies policies;
            const std::string path = s.work.file("a.txt");
            if (row.recorded) QVERIFY2(s.Get(policies, 2, s.GetOptions()) == 0, row.name);
            else s.work.write("a.txt", "");
            MakeLocal(path, true, row.writable);
            tmoxqtest::ScriptTool two, three;
            if (row.saves) {
                two.EditArgument(2);
                three.EditArgument(2);
            }
            tmoxqtest::UseTool(s.doc, "*.txt", false, Kind::kSelectedApplication, two.Template(" %1 %2"),
                               Kind::kSelectedApplication, three.Template(" %1 %2 %3"));
            Script script({int(CVRMessageBox::MBMerge)});
            QVERIFY2(s.Get(policies, 2, s.GetOptions()) == 0, row.name);
            QVERIFY2(script.asked.size() == 1, row.name);
            QVERIFY2(script.buttons[0].size() == 7 && script.buttons[0][5] == CVRMessageBox::MBMerge, row.name);
            tmoxqtest::ScriptTool& ran = row.recorded ? three : two;
            QVERIFY2(ran.Ran(), row.name);
            QVERIFY2(!(row.recorded ? two : three).Ran(0), row.name);
            QVERIFY2(ran.FileAt(1) == "one\n", row.name);
            QVERIFY2(ran.Arguments()[1] == path, row.name);
            if (row.recorded) QVERIFY2(ran.FileAt(3) == "one\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(path) == row.after, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "bee\n", row.name);
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            uint64_t crc = 1;
            CVRDateTime time;
            CZQString version;
            const bool line = metadata.GetMOXFileInfo("a.txt", crc, &time, &version);
            QVERIFY2(line == (row.recorded || row.saves), row.name);
            if (!line) continue;
            QVERIFY2(version == "1", row.name);
            if (row.recorded) QVERIFY2(crc != 0, row.name);
            else QVERIFY2(crc == 0 && time.GetSecondsSince1970GMT() == 1500000000, row.name);
        }
    }

    // Replace All for the first of two writable files: the second is
    // replaced without a question.
    void replaceAllHoldsForTheRun() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        for (const char* name : {"a.txt", "b.txt"}) ::chmod(s.work.write(name, "mine\n").c_str(), 0644);
        CMOXLocalFilePolicies policies;
        Script script({int(CVRMessageBox::MBReplaceAll)});
        QCOMPARE(int(s.Get(policies, 2, s.GetOptions())), 0);
        QCOMPARE(int(script.asked.size()), 1);
        QCOMPARE(int(policies.writable), int(kWritableFileReplace));
        QCOMPARE(int(policies.modified), int(kWritableFilePrompt));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string("one\n"));
    }

    // A file checked out to the user into its folder follows its own policy,
    // whatever the writable one says; the user's edit survives a skip.
    void aCheckedOutFileFollowsItsOwnPolicy_data() {
        QTest::addColumn<int>("checkedOut");
        QTest::addColumn<int>("writable");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("prompt, skip") << 0 << 1 << int(CVRMessageBox::MBSkip) << 1 << false;
        QTest::newRow("prompt, replace") << 0 << 2 << int(CVRMessageBox::MBReplace) << 1 << true;
        QTest::newRow("skip, writable replace") << 2 << 1 << 0 << 0 << false;
        QTest::newRow("replace, writable skip") << 1 << 2 << 0 << 0 << true;
    }
    void aCheckedOutFileFollowsItsOwnPolicy() {
        QFETCH(int, checkedOut);
        QFETCH(int, writable);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, replaced);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 1, s.GetOptions())), 0);
        CMOXCheckoutOptions checkout;
        checkout.repository = "Main";
        checkout.branch = "Main";
        CMOXCheckoutReports reports;
        QCOMPARE(int(tmoxqtest::CheckoutFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, checkout,
                                                             policies, reports, nullptr, s.errorText)),
                 0);
        const std::string path = s.work.write("a.txt", "mine\n");
        const struct timespec later[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
        policies.checkedOut = static_cast<WritableFileOperation>(checkedOut);
        policies.writable = policies.modified = static_cast<WritableFileOperation>(writable);
        Script script(answer ? std::deque<int>{answer} : std::deque<int>{});
        QCOMPARE(int(s.Get(policies, 1, s.GetOptions())), 0);
        QCOMPARE(int(script.asked.size()), questions);
        if (questions)
            QCOMPARE(script.asked[0], "The following file is already checked out: \n" + path +
                                          " \nDo you want to replace it with the file from the repository?");
        QCOMPARE(tmoxtest::TempDir::read(path), std::string(replaced ? "one\n" : "mine\n"));
    }

    // The local copy of a file removed on the server, by its four states: an
    // edited copy follows the removed-modified policy (asked with the Delete
    // buttons, kept unless the answer or the policy deletes it), whatever the
    // writable and modified policies say; an unedited copy is deleted
    // without a question.
    void aRemovedFilesEditedCopyFollowsItsOwnPolicy_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("removedModified");
        QTest::addColumn<int>("others");  // the writable and modified policies
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("edited writable, prompt, delete") << true << true << 0 << 2 << int(CVRMessageBox::MBDelete) << true;
        QTest::newRow("edited read-only, prompt, skip") << true << false << 0 << 1 << int(CVRMessageBox::MBSkip) << false;
        QTest::newRow("edited writable, skip, others replace") << true << true << 2 << 1 << 0 << false;
        QTest::newRow("edited read-only, skip, others replace") << true << false << 2 << 1 << 0 << false;
        QTest::newRow("edited writable, replace, others skip") << true << true << 1 << 2 << 0 << true;
        QTest::newRow("edited read-only, replace, others prompt") << true << false << 1 << 0 << 0 << true;
        QTest::newRow("unedited writable, skip, others skip") << false << true << 2 << 2 << 0 << true;
        QTest::newRow("unedited read-only, prompt, others prompt") << false << false << 0 << 0 << 0 << true;
    }
    void aRemovedFilesEditedCopyFollowsItsOwnPolicy() {
        QFETCH(bool, edited);
        QFETCH(bool, writable);
        QFETCH(int, removedModified);
        QFETCH(int, others);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/gone.txt text 1 1000 bye\\n"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 2, s.GetOptions())), 0);
        const std::string path = s.work.file("gone.txt");
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("bye\n"));
        QCOMPARE(int(s.doc.Comms()->RemoveFile("Main", "Main", "gone.txt", "gone", false, false)), 0);
        MakeLocal(path, edited, writable);
        const std::string before = tmoxtest::TempDir::read(path);
        policies.removedModified = static_cast<WritableFileOperation>(removedModified);
        policies.writable = policies.modified = policies.checkedOut = static_cast<WritableFileOperation>(others);
        Script script(answer ? std::deque<int>{answer} : std::deque<int>{});
        QCOMPARE(int(s.Get(policies, 2, s.GetOptions())), 0);
        const bool asked = edited && removedModified == 0;
        QCOMPARE(int(script.asked.size()), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(script.asked[0], "The following file was removed from Tavrin MOX, but is modified in your local "
                                      "directory: \n" + path + " \nDo you want to delete it from your local directory?");
            QCOMPARE(script.buttons[0].front(), CVRMessageBox::MBDelete);
        }
        QCOMPARE(tmoxtest::Exists(path), !deleted);
        if (!deleted) {
            QCOMPARE(tmoxtest::TempDir::read(path), before);
            QCOMPARE(Mode(path), writable ? 0644 : 0444);
        }
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("one\n"));
    }

    // A recursive get leaves out the document's cloaked sub-repository.
    void aCloakedRepositoryIsLeftOut() {
        tmoxtest::TempDir sub;
        Session s({"file Main/a.txt text 1 0 one\\n", "file Main/sub/x.txt text 1 0 one\\n",
                   "workdir ann Main Main/sub " + sub.path()});
        QVERIFY(s.ok);
        QCOMPARE(int(s.doc.ServerConnect(false)), 0);
        QVERIFY(s.doc.AddCloakedRepo("Main", "Main/sub"));
        s.doc.Comms()->ServerDisconnect(false);
        CMOXLocalFilePolicies policies;
        CMOXGetOptions options = s.GetOptions();
        options.recursive = true;
        QCOMPARE(int(s.Get(policies, 2, options)), 0);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("one\n"));
        QVERIFY(tmoxtest::Names(sub.path()).empty());
    }

    // Names the server sends that would leave the working folder, name the
    // metadata file or link outside: nothing is written outside, the run
    // fails with a text.
    void hostileNamesWriteNothingOutside_data() {
        QTest::addColumn<QString>("seed");
        QTest::newRow("..") << "rawfile Main ../escape.txt text 1 0 bad\\n";
        QTest::newRow("absolute") << "rawfile Main %1/escape.txt text 1 0 bad\\n";
        QTest::newRow("metadata file") << "rawfile Main .MyMOXServerInfo text 1 0 MOXBranch=Other\\n";
        QTest::newRow("outward link") << "file Main/ln symlink 1 0 %1/escape.txt";
    }
    void hostileNamesWriteNothingOutside() {
        QFETCH(QString, seed);
        for (const bool checkout : {false, true}) {
            tmoxtest::TempDir parent;
            const std::string work = parent.file("work");
            ::mkdir(work.c_str(), 0755);
            Session s({QString(seed).replace("%1", QString::fromStdString(parent.path())).toStdString(),
                       "file Main/good.txt text 1 0 ok\\n",
                       "workdir ann Main Main " + work});
            QVERIFY(s.ok);
            CMOXLocalFilePolicies policies;
            policies.writable = policies.modified = kWritableFileReplace;
            Script script({int(CVRMessageBox::MBSkip), int(CVRMessageBox::MBSkip)});
            // A check-out stops at the refused name; a get goes on with the rest.
            if (checkout) {
                CMOXCheckoutReports reports;
                QVERIFY(tmoxqtest::CheckoutFiles(nullptr, &s.doc, nullptr, {CZQString("/")},
                                                                Session::CheckoutOptions(), policies, reports, nullptr,
                                                                s.errorText) != 0);
            } else {
                QVERIFY(s.Get(policies, 2, s.GetOptions()) != 0);
                QCOMPARE(tmoxtest::TempDir::read(work + "/good.txt"), std::string("ok\n"));
            }
            QVERIFY(!s.errorText.IsEmpty());
            QCOMPARE(tmoxtest::Names(parent.path()), std::vector<std::string>{"work"});
            const std::string meta = tmoxtest::TempDir::read(work + "/.MyMOXServerInfo");
            QVERIFY(meta.find("MOXBranch=Main") != std::string::npos);
        }
    }

    // An exclusive check-out of a file another user has checked out is
    // reported with its own text (93) and fails; the user's copy stays.
    void anExclusiveCheckOutConflict() {
        tmoxtest::TempDir bobs;
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n",
                   "checkout bob Main Main/a.txt shared " + bobs.path()});
        QVERIFY(s.ok);
        CMOXCheckoutOptions options = Session::CheckoutOptions();
        options.exclusive = true;
        CMOXLocalFilePolicies policies;
        CMOXCheckoutReports reports;
        std::vector<uint8_t> statuses;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 2);
        Script script({int(CVRMessageBox::MBSkip)});
        const uint8_t status = tmoxqtest::CheckoutFiles(
            nullptr, &s.doc, &progress, {CZQString("/")}, options, policies, reports, &statuses, s.errorText);
        QVERIFY(status != 0);
        QCOMPARE(statuses, (std::vector<uint8_t>{93, 0}));
        QCOMPARE(int(script.asked.size()), 1);
        QCOMPARE(script.asked[0], "Unable to exclusively check out the following file: \n" + s.work.file("a.txt") +
                                      " \nIt is already checked out by another user.");
        QCOMPARE(script.buttons[0], (std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll,
                                                         CVRMessageBox::MBCancel}));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string("one\n"));
    }

    // A single check-out into a pending changelist adds one check-in event;
    // a changelist that does not exist fails the call, the file staying
    // checked out.
    void aSingleCheckOutIntoAChangelist() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        uint32_t changelist = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", changelist, "Main")), 0);
        CMOXCheckoutOptions options;
        options.branch = "Main";
        options.comment = "mine";
        CMOXLocalFilePolicies policies;
        CZQString version;
        QCOMPARE(int(tmoxqtest::CheckoutOneFile(nullptr, &s.doc, nullptr, "Main/a.txt",
                                                                          options, policies, changelist, &version,
                                                                          s.errorText)),
                 0);
        QCOMPARE(S(version), std::string("1"));
        QCOMPARE(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)), 1);
        QVERIFY(Mode(s.work.file("a.txt")) & 0200);
        QVERIFY(tmoxqtest::CheckoutOneFile(nullptr, &s.doc, nullptr, "Main/b.txt", options,
                                                                     policies, changelist + 100, nullptr,
                                                                     s.errorText) != 0);
        QVERIFY(!s.errorText.IsEmpty());
        QVERIFY(Mode(s.work.file("b.txt")) & 0200);
    }

    // A check-out whose reply would replace the user's edited copy offers
    // Differences and Merge too; Merge checks the file out and merges the
    // checked-out version into the copy, three-way on the version it was
    // got at.
    void aCheckOutMergesTheLocalCopy() {
        EditedCopy edited;
        QVERIFY(edited.ok);
        Session& s = edited.s;
        const std::string& path = edited.path;
        CMOXLocalFilePolicies policies;
        tmoxqtest::ScriptTool two, three;
        three.EditArgument(2);
        tmoxqtest::UseTool(s.doc, "*.txt", false, Kind::kSelectedApplication, two.Template(" %1 %2"),
                           Kind::kSelectedApplication, three.Template(" %1 %2 %3"));
        CMOXCheckoutOptions options;
        options.branch = "Main";
        CZQString version;
        Script script({int(CVRMessageBox::MBMerge)});
        QCOMPARE(int(tmoxqtest::CheckoutOneFile(nullptr, &s.doc, nullptr, "Main/a.txt",
                                                                          options, policies, 0xFFFFFFFFu, &version,
                                                                          s.errorText)),
                 0);
        QCOMPARE(S(version), std::string("1"));
        QCOMPARE(script.asked.size(), size_t(1));
        // One file without a progress dialog: no Cancel.
        QVERIFY((script.buttons[0] == std::vector<Button>{CVRMessageBox::MBReplace, CVRMessageBox::MBSkip,
                                                          CVRMessageBox::MBDifferences, CVRMessageBox::MBMerge}));
        QVERIFY(three.Ran());
        QVERIFY(!two.Ran(0));
        QCOMPARE(three.FileAt(3), std::string("one\n"));
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("merged by the tool\n"));
        QVERIFY(Mode(path) & 0200);
    }

    // The activity log of a check-out in bundles: a file whose contents
    // came is "Retrieved and checked out", a current read-only copy is
    // "Checked out", and a writable copy the user keeps gets no line.
    void checkOutActivityLines() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 3, s.GetOptions())), 0);
        QVERIFY(::unlink(s.work.file("b.txt").c_str()) == 0);
        MakeLocal(s.work.file("c.txt"), true, true);
        CMOXCheckoutOptions options = Session::CheckoutOptions();
        CMOXCheckoutReports reports;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 3);
        Script script({int(CVRMessageBox::MBSkip)});
        const std::string before = tmoxtest::Text(s.doc.GetActivityLog());
        QCOMPARE(int(tmoxqtest::CheckoutFiles(nullptr, &s.doc, &progress, {CZQString("/")}, options,
                                                             policies, reports, nullptr, s.errorText)),
                 0);
        QCOMPARE(int(script.asked.size()), 1);
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog()).substr(before.size());
        QVERIFY2(log.find("Checked out file " + s.work.file("a.txt")) != std::string::npos, log.c_str());
        QVERIFY2(log.find("Retrieved and checked out file " + s.work.file("b.txt")) != std::string::npos,
                 log.c_str());
        QVERIFY2(log.find("c.txt") == std::string::npos, log.c_str());
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("mine\n"));
    }

    // The report of a refused check-out is a warning box with the buttons
    // "&Skip", "Skip &All" and "Cancel"; Skip All silences the rest.
    void refusalBoxButtons() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
        CMOXCheckoutOptions options = Session::CheckoutOptions();
        CMOXLocalFilePolicies policies;
        CMOXCheckoutReports reports;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 2);
        // The box is answered by its caption, under the progress dialog too
        // (its own timer shows it over the box when the run has not shown it).
        QStringList boxes;
        tmoxqtest::Driver answer({});
        answer.AnswerUnderProgress();
        answer.Otherwise([&boxes](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            QStringList captions;
            for (QAbstractButton* b : box->buttons()) captions << b->text();
            captions.sort();
            boxes << captions.join("|");
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Skip &All") b->click();
            return true;
        });
        answer.Run([&] {
            tmoxqtest::CheckoutFiles(nullptr, &s.doc, &progress, {CZQString("/")}, options, policies, reports,
                                     nullptr, s.errorText);
        });
        QCOMPARE(boxes, QStringList{"&Skip|Cancel|Skip &All"});
        QCOMPARE(int(policies.writable), int(kWritableFileSkip));
        QVERIFY(!reports.alreadyCheckedOut);
    }

    // A check-out whose reply brings the bytes the local copy already
    // holds asks nothing: a writable copy (no metadata line records it, or
    // one names an older version) is kept, a read-only copy whose line
    // names an older version (its record calls it modified) is placed.
    // Forced (the dialog's "Force file retrieval", which compares nothing),
    // each is asked about as any writable or modified copy is, and Skip
    // keeps the user's bytes.
    void aCheckOutOntoTheSameBytesAsksNothing_data() {
        QTest::addColumn<bool>("recorded");  // got at version 1 first: the line names version 1
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("question");  // "" for none
        QTest::newRow("no line, writable") << false << true << false << QString();
        QTest::newRow("no line, writable, force") << false << true << true << QString(kMOXWritableFilePrompt);
        QTest::newRow("older line, read-only") << true << false << false << QString();
        QTest::newRow("older line, read-only, force") << true << false << true << QString(kMOXModifiedFilePrompt);
        QTest::newRow("older line, writable") << true << true << false << QString();
        QTest::newRow("older line, writable, force") << true << true << true << QString(kMOXModifiedFilePrompt);
    }
    void aCheckOutOntoTheSameBytesAsksNothing() {
        QFETCH(bool, recorded);
        QFETCH(bool, writable);
        QFETCH(bool, force);
        QFETCH(QString, question);
        Session s(TwoVersions());
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        if (recorded) QCOMPARE(int(s.Get(policies, 1, VersionOne(s))), 0);
        const std::string path = s.work.file("a.txt");
        ::chmod(path.c_str(), 0644);
        s.work.write("a.txt", "two\n");
        ::chmod(path.c_str(), writable ? 0644 : 0444);
        CMOXCheckoutOptions options = Session::CheckoutOptions();
        options.force = force;
        CMOXCheckoutReports reports;
        Script script({int(CVRMessageBox::MBSkip)});
        QCOMPARE(int(tmoxqtest::CheckoutFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt")}, options, policies,
                                              reports, nullptr, s.errorText)),
                 0);
        QCOMPARE(int(script.asked.size()), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty())
            QCOMPARE(QString::fromStdString(script.asked[0]), question.replace("%s", QString::fromStdString(path)));
        QCOMPARE(s.CheckedOutBy("a.txt"), std::string("ann"));
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("two\n"));
        QVERIFY(Mode(path) & 0200);
    }

    // Cancel at the question about a bundle's local copy undoes the
    // check-outs of that bundle's files: the server lists none of them, and
    // every local copy and its metadata line stay as they were, whatever the
    // state of the copy asked about.
    void aCancelledBundleIsUndone_data() {
        QTest::addColumn<bool>("writable");  // the edited copy asked about
        QTest::newRow("edited writable") << true;
        QTest::newRow("edited read-only") << false;
    }
    void aCancelledBundleIsUndone() {
        QFETCH(bool, writable);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                   "file Main/c.txt text 1 1000 sea\\n"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 3, s.GetOptions())), 0);
        MakeLocal(s.work.file("a.txt"), true, writable);
        MakeLocal(s.work.file("b.txt"), true, true);
        const std::string metadata = s.work.file(CMOXClientHiddenFile::kHiddenFileName);
        auto lines = [&] {
            std::vector<std::string> sorted = tmoxtest::EndedLines(tmoxtest::TempDir::read(metadata));
            std::sort(sorted.begin(), sorted.end());
            return sorted;
        };
        const std::vector<std::string> before = lines();
        const int modes[3] = {Mode(s.work.file("a.txt")), Mode(s.work.file("b.txt")), Mode(s.work.file("c.txt"))};
        CMOXCheckoutReports reports;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 3);
        Script script({int(CVRMessageBox::MBCancel)});
        QCOMPARE(int(tmoxqtest::CheckoutFiles(nullptr, &s.doc, &progress, {CZQString("/")},
                                                             Session::CheckoutOptions(), policies, reports, nullptr,
                                                             s.errorText)),
                 76);
        QCOMPARE(int(script.asked.size()), 1);
        QCOMPARE(script.asked[0].substr(0, 30), std::string("The following file is modified"));
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) QCOMPARE(s.CheckedOutBy(name), std::string());
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("a.txt")), std::string("mine\n"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("b.txt")), std::string("mine\n"));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("sea\n"));
        QCOMPARE(Mode(s.work.file("a.txt")), modes[0]);
        QCOMPARE(Mode(s.work.file("b.txt")), modes[1]);
        QCOMPARE(Mode(s.work.file("c.txt")), modes[2]);
        QCOMPARE(lines(), before);
    }

    // A refusal with 214 (the file is in a pending changelist) offers OK when
    // its bundle held that one request, else Skip and Skip All; Cancel over
    // a progress dialog of more than one file.
    void inAPendingChangelistByBundleSize_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<int>>("buttons");
        QTest::newRow("bundle of one") << 1 << QList<int>{CVRMessageBox::MBOK, CVRMessageBox::MBCancel};
        QTest::newRow("bundle of two")
            << 2 << QList<int>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel};
    }
    void inAPendingChangelistByBundleSize() {
        QFETCH(int, files);
        QFETCH(QList<int>, buttons);
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"}, false,
                  {"--fault", "member-error-type=" + std::to_string(CMOXRequestCheckoutFile::kType), "--fault",
                   "error-status=214"});
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        CMOXCheckoutReports reports;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 2);
        // The whole repository goes in one bundle.
        const std::vector<CZQString> items = {CZQString(files == 2 ? "/" : "a.txt")};
        Script script({int(CVRMessageBox::MBOK), int(CVRMessageBox::MBSkip)});
        tmoxqtest::CheckoutFiles(nullptr, &s.doc, &progress, items, Session::CheckoutOptions(),
                                                policies, reports, nullptr, s.errorText);
        QVERIFY(!script.buttons.empty());
        QList<int> offered;
        for (CVRMessageBox::ButtonId b : script.buttons[0]) offered << int(b);
        QCOMPARE(offered, buttons);
    }

    // The single check-out asks about a writable copy with the writable
    // text, and about a read-only edited copy too, with the modified text;
    // Skip keeps the user's work either way.
    void aSingleCheckOutAsksByTheCopysState_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("text");
        QTest::newRow("edited writable") << true << QString(kMOXWritableFilePrompt);
        QTest::newRow("edited read-only") << false << QString(kMOXModifiedFilePrompt);
    }
    void aSingleCheckOutAsksByTheCopysState() {
        QFETCH(bool, writable);
        QFETCH(QString, text);
        Session s(TwoVersions());
        QVERIFY(s.ok);
        CMOXLocalFilePolicies policies;
        QCOMPARE(int(s.Get(policies, 1, VersionOne(s))), 0);
        const std::string path = s.work.file("a.txt");
        MakeLocal(path, true, writable);
        Script script({int(CVRMessageBox::MBSkip)});
        CMOXCheckoutOptions options;
        options.branch = "Main";
        QCOMPARE(int(tmoxqtest::CheckoutOneFile(nullptr, &s.doc, nullptr, "Main/a.txt",
                                                                          options, policies, 0xFFFFFFFFu, nullptr,
                                                                          s.errorText)),
                 0);
        QCOMPARE(int(script.asked.size()), 1);
        QCOMPARE(QString::fromStdString(script.asked[0]), text.replace("%s", QString::fromStdString(path)));
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("mine\n"));
    }

    // Files the user has checked out already (52), answered Skip All: one
    // question, the writable policy is Skip for the rest of the run, and the
    // writable local copies (edited or not) keep the user's work.
    void alreadyCheckedOutWithSkipAll() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n",
                   "file Main/c.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        struct Local {
            const char* name;
            const char* bytes;
        } locals[] = {{"a.txt", "mine a\n"}, {"b.txt", "one\n"}};
        for (const Local& l : locals) ::chmod(s.work.write(l.name, l.bytes).c_str(), 0644);
        CMOXCheckoutOptions options = Session::CheckoutOptions();
        CMOXLocalFilePolicies policies;
        policies.writable = policies.modified = kWritableFileSkip;
        CMOXCheckoutReports reports;
        CZQString errorText;
        // First run checks out a and b; the second meets 52 for both.
        QCOMPARE(int(tmoxqtest::CheckoutFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt"),
                                                             CZQString("b.txt")}, options, policies, reports,
                                                             nullptr, errorText)),
                 0);
        policies.writable = policies.modified = kWritableFilePrompt;
        std::vector<uint8_t> statuses;
        CMOXProgressDlg progress(nullptr, "Check Out", true);
        progress.SetRange(0, 3);
        Script script({int(CVRMessageBox::MBSkipAll)});
        tmoxqtest::CheckoutFiles(nullptr, &s.doc, &progress, {CZQString("/")}, options, policies,
                                                reports, &statuses, errorText);
        QCOMPARE(statuses, (std::vector<uint8_t>{52, 52, 0}));
        QCOMPARE(int(script.asked.size()), 1);
        QCOMPARE(script.asked[0], "You have already checked out the following file: \n" + s.work.file("a.txt") + ".");
        QCOMPARE(int(policies.writable), int(kWritableFileSkip));
        QVERIFY(!reports.alreadyCheckedOut);
        for (const Local& l : locals) QCOMPARE(tmoxtest::TempDir::read(s.work.file(l.name)), std::string(l.bytes));
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("c.txt")), std::string("one\n"));
    }
};

class CMOXCheckInDlgTest : public QObject {
    Q_OBJECT

    static CMOXCheckinOptions Options() { return Session::CheckinOptions(); }
    // Checks out every file of Main into the working directory.
    static void CheckOutAll(Session& s) { QCOMPARE(int(s.CheckOut({CZQString("/")})), 0); }

private slots:
    // Changed, unchanged and missing checked-out files: the changed one gets
    // its new version, the unchanged one has its check-out undone (0), the
    // missing one is asked about and skipped (0); the user's contents stay.
    void statusesOfChangedUnchangedAndMissingFiles() {
        Session s({"file Main/changed.txt text 1 1000 one\\n", "file Main/same.txt text 1 1000 one\\n",
                   "file Main/gone.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        CheckOutAll(s);
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        const std::string changed = s.work.write("changed.txt", "edited\n");
        ::utimensat(AT_FDCWD, changed.c_str(), edited, 0);
        ::unlink(s.work.file("gone.txt").c_str());
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        CMOXProgressDlg progress(nullptr, "Check In", true);
        progress.SetRange(0, 3);
        Script script({int(CVRMessageBox::MBSkip)});
        tmoxqtest::CheckinFiles(nullptr, &s.doc, &progress,
                                     {CZQString("changed.txt"), CZQString("same.txt"), CZQString("gone.txt")},
                                     Options(), 0xFFFFFFFFu, statuses, versions, s.errorText);
        std::string seen;
        for (uint8_t st : statuses) seen += std::to_string(st) + " ";
        for (const std::string& a : script.asked) seen += "| " + a;
        QVERIFY2(statuses == (std::vector<uint8_t>{0, 0, 0}), (seen + S(s.errorText)).c_str());
        QCOMPARE(S(versions[0]), std::string("2"));
        QVERIFY(versions[1].IsEmpty() && versions[2].IsEmpty());
        QCOMPARE(tmoxtest::TempDir::read(changed), std::string("edited\n"));
        QCOMPARE(Mode(changed), 0444);
        QCOMPARE(tmoxtest::TempDir::read(s.work.file("same.txt")), std::string("one\n"));
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog());
        QVERIFY(log.find("Checked in and retrieved file " + changed + " (version 2)") != std::string::npos);
        QVERIFY(log.find("Checked in file " + s.work.file("same.txt") + " (version not updated)") !=
                std::string::npos);
    }

    // A check-in the server refuses, by status and answer: the file keeps the
    // server's status, the run's result follows the question or the report.
    void refusedCheckins_data() {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("asked");
        QTest::newRow("merge failed, skip") << 24 << int(CVRMessageBox::MBSkip) << 0
                                            << "The automatic merge has failed.";
        QTest::newRow("merge failed, cancel") << 24 << int(CVRMessageBox::MBCancel) << 76
                                              << "The automatic merge has failed.";
        QTest::newRow("trigger refused, skip") << 147 << int(CVRMessageBox::MBSkip) << 0
                                               << "The following file cannot be checked in: ";
        QTest::newRow("another refusal") << 16 << int(CVRMessageBox::MBOK) << 18 << "Error checking in files: ";
    }
    void refusedCheckins() {
        QFETCH(int, refusal);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, asked);
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        CheckOutAll(s);
        s.server.Stop();
        tmoxtest::DevServer refusing;
        QVERIFY(refusing.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                "workdir ann Main Main " + s.work.path(), "--line", "file Main/a.txt text 1 1000 one\\n",
                                "--line", "checkout ann Main Main/a.txt shared " + s.work.path(), "--fault",
                                "member-error-type=1577", "--fault", "error-status=" + std::to_string(refusal)}));
        CMOXClientDoc doc;
        QCOMPARE(int(tmoxqtest::PointAtDevServer(doc, refusing)), 0);
        const std::string path = s.work.write("a.txt", "edited\n");
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        Script script({answer});
        const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &doc, nullptr, {CZQString("a.txt")},
                                                            Options(), 0xFFFFFFFFu, statuses, versions, s.errorText);
        std::string seen;
        for (uint8_t st : statuses) seen += std::to_string(st) + " ";
        for (const std::string& a : script.asked) seen += "| " + a;
        QVERIFY2(int(status) == result, (seen + S(s.errorText)).c_str());
        QCOMPARE(statuses, std::vector<uint8_t>{static_cast<uint8_t>(refusal)});
        QCOMPARE(int(script.asked.size()), 1);
        QVERIFY2(script.asked[0].find(asked.toStdString()) != std::string::npos, script.asked[0].c_str());
        QCOMPARE(tmoxtest::TempDir::read(path), std::string("edited\n"));
    }

    // The listing itself refused: the run's failure with the server's text
    // for the caller, no question, nothing checked in.
    void aRefusedListingFailsTheRun() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                              "workdir ann Main Main " + work.path(), "--line", "file Main/a.txt text 1 1000 one\\n",
                              "--fault", "error-type=1557"}));
        CMOXClientDoc doc;
        QCOMPARE(int(tmoxqtest::PointAtDevServer(doc, server)), 0);
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        CZQString errorText;
        Script script;
        const uint8_t status = tmoxqtest::CheckinFiles(nullptr, &doc, nullptr, {CZQString("a.txt")}, Options(),
                                                            0xFFFFFFFFu, statuses, versions, errorText);
        QCOMPARE(int(status), 16);
        QVERIFY(S(errorText).find("Fault switch") != std::string::npos);
        QVERIFY(script.asked.empty());
        QCOMPARE(statuses, std::vector<uint8_t>{231});
    }

    // A check-in into a pending changelist: every file becomes an event, all
    // sent in one call; nothing is checked in.
    void aChangelistCheckinIsOneEventCall() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        CheckOutAll(s);
        for (const char* name : {"a.txt", "b.txt"}) {
            const std::string path = s.work.write(name, "edited\n");
            const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
        }
        Script script;
        uint32_t changelist = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", changelist, "Main")), 0);
        std::vector<uint8_t> statuses;
        std::vector<CZQString> versions;
        const uint8_t status =
            tmoxqtest::CheckinFiles(nullptr, &s.doc, nullptr, {CZQString("a.txt"), CZQString("b.txt")},
                                         Options(), changelist, statuses, versions, s.errorText);
        QCOMPARE(int(status), 0);
        QCOMPARE(statuses, (std::vector<uint8_t>{0, 0}));
        QCOMPARE(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)), 1);
        QCOMPARE(int(s.record.Count(CMOXRequestCheckinFile::kType)), 0);
    }
};

TMOX_QTEST_CLASS(CMOXGetCheckoutCommonDlgTest)
TMOX_QTEST_CLASS(CMOXCheckInDlgTest)
#include "CMOXGetCheckoutCommonDlg_test.moc"

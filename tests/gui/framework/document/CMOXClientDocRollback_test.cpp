// The document's rollback of a changelist's change through the devserver: a
// refusal comes back with its status after one request, no box shown here;
// a rollback through a local merge (the user's tool, then the question)
// sends the merged copy or nothing, and leaves no copy behind.
// The progress estimate of a history read, as a table.
#include <QMessageBox>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRollbackChangePreview.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using Session = tmoxqtest::OperationSession;

// A committed changelist with one check-in of a.txt (by default version 2).
std::vector<std::string> Seed(const std::string& checkedIn = "2") {
    return {"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
            "file Main/a.txt text 3 1000 three\\n", "changelist Main - ann committed 1000 fixes",
            "changelistaction checkin Main/a.txt version=" + checkedIn};
}
const std::vector<std::string> kSeed = Seed();

// The seeded changelist's id: the one whose rollback preview the server
// gives.
uint32_t SeededChangelist(Session& s) {
    for (uint32_t id = 1; id < 1000; ++id) {
        CMOXRollbackChangePreviewList* preview = nullptr;
        const uint8_t status = s.doc.Comms()->GetRollbackChangePreviewList("Main", id, preview);
        delete preview;
        if (status == 0) return id;
    }
    return 0;
}

// The bytes of a version of Main/a.txt on the server; "?" when it has none.
std::string VersionBytes(Session& s, const char* version) {
    CMOXRequestGetFileResp* raw = nullptr;
    const uint8_t status =
        s.doc.Comms()->GetFileToTemp("Main", "Main/a.txt", s.doc.GetEOLFormat(), version, raw);
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    if (status != 0 || !reply) return "?";
    return tmoxtest::TempDir::read(reply->GetLocalFilename().GetSafeStringPtr());
}

// The preview record of the changelist's only event.
std::unique_ptr<CMOXRollbackChangePreview> PreviewItem(Session& s, uint32_t id) {
    CMOXRollbackChangePreviewList* raw = nullptr;
    s.doc.Comms()->GetRollbackChangePreviewList("Main", id, raw);
    std::unique_ptr<CMOXRollbackChangePreviewList> list(raw);
    const CMOXRollbackChangePreview* first = list ? list->FetchPreviewAt(1) : nullptr;
    return std::unique_ptr<CMOXRollbackChangePreview>(first ? first->Clone() : nullptr);
}

}  // namespace

class CMOXClientDocRollbackTest : public QObject {
    Q_OBJECT

private slots:
    // A refusal without a question: no box here (the caller shows the
    // server's text), its status back, one request.
    void refusalReturned() {
        Session s(kSeed);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t id = SeededChangelist(s);
        QVERIFY(id != 0);
        CMOXRollbackChangePreviewList* preview = nullptr;
        uint8_t status = 0;
        tmoxqtest::Driver driver({});
        const QStringList shown =
            driver.Run([&] { status = s.doc.RollbackChanges(nullptr, "Main", id, 9, "undo", preview, true); });
        delete preview;
        QVERIFY(status != 0 && status != 76);
        QCOMPARE(shown, QStringList());
        QCOMPARE(ToQString(s.doc.Comms()->GetLastErrorMessage()), QStringLiteral("No such change in the changelist."));
        QCOMPARE(s.record.Count(CMOXRequestRollbackChange::kType), size_t(1));
    }

    // Version 2 of three rolled back through a local merge of the current
    // version (3): the tool gets theirs (version 1), the copy and the
    // ancestor (version 2). Yes sends the merged copy, which becomes
    // version 4; No, a tool that fails and a file the server does not list
    // send nothing and give 76. A change that made version 1 asks the server
    // for version 0 as theirs: its refusal is told and nothing is merged or
    // sent. The copy is gone on every way out.
    void mergeRollback() {
        enum Tool { kSaves, kFails };
        const struct Row {
            const char* name;
            Tool tool;
            const char* answer;  // to the conflicts question; null: none asked
            const char* itemName;
            uint8_t status;
            QStringList shown;
            const char* latest;  // bytes of version 4, "?" when none
            size_t gets;         // versions asked for, the last one lastGot
            const char* lastGot;
            const char* checkedIn = "2";  // the version the change made
        } rows[] = {
            {"merged, yes",
             kSaves,
             "&Yes, continue rollback",
             "a.txt",
             0,
             {"Have all merge conflicts with \"Main/a.txt\" been resolved?"},
             "merged by the tool\n",
             3,
             "2"},
            {"merged, no",
             kSaves,
             "&No, cancel rollback",
             "a.txt",
             76,
             {"Have all merge conflicts with \"Main/a.txt\" been resolved?"},
             "?",
             3,
             "2"},
            {"tool fails", kFails, nullptr, "a.txt", 76, {}, "?", 3, "2"},
            {"not listed",
             kSaves,
             nullptr,
             "gone.txt",
             76,
             {"Error retrieving file for local merge: General error."},
             "?",
             0,
             ""},
            {"the change made version 1",
             kSaves,
             nullptr,
             "a.txt",
             76,
             {"Error getting file: Version not found: Main/a.txt"},
             "?",
             2,
             "0",
             "1"},
        };
        for (const Row& row : rows) {
            Session s(Seed(row.checkedIn));
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            const tmoxqtest::ScriptTool two, three;
            tmoxqtest::UseMergeTools(s.doc, two, three, row.tool == kSaves);
            if (row.tool == kFails) three.ExitWith(1);
            const uint32_t id = SeededChangelist(s);
            QVERIFY(id != 0);
            std::unique_ptr<CMOXRollbackChangePreview> item = PreviewItem(s, id);
            QVERIFY(item);
            item->m_itemName = row.itemName;
            CMOXRollbackChangePreviewList* preview = nullptr;
            uint8_t status = 0xEE;
            std::deque<tmoxqtest::Step> steps;
            if (row.answer) steps.push_back(tmoxqtest::Answer(QString::fromUtf8(row.answer)));
            tmoxqtest::Driver driver(steps);
            QStringList shown = driver.Run([&] {
                status =
                    s.doc.RollbackChangesWithMerge(nullptr, "Main", id, item.get(), "undo", preview, true);
            });
            std::unique_ptr<CMOXRollbackChangePreviewList> after(preview);
            for (QString& text : shown) text = text.section('\n', 0, 0);
            QVERIFY2(driver.Done(), row.name);
            QCOMPARE(status, row.status);
            QCOMPARE(shown, row.shown);
            QCOMPARE(s.record.Count(CMOXRequestGetFile::kType), row.gets);
            CMOXRequestGetFile got;
            if (row.gets) QVERIFY2(s.record.ReadLast(CMOXRequestGetFile::kType, got), row.name);
            QCOMPARE(std::string(got.m_version.GetSafeStringPtr()), std::string(row.lastGot));
            QCOMPARE(VersionBytes(s, "4"), std::string(row.latest));
            QCOMPARE(s.record.Count(CMOXRequestRollbackChange::kType), size_t(row.status == 0 ? 1 : 0));
            QCOMPARE(bool(after), row.status == 0);
            if (row.gets == 3) {
                QVERIFY2(three.Ran(), row.name);
                const std::vector<std::string> args = three.Arguments();
                QCOMPARE(args.size(), size_t(3));
                QCOMPARE(three.FileAt(1), std::string("one\n"));    // theirs: the version before the change
                QCOMPARE(three.FileAt(2), std::string("three\n"));  // the copy: the current version
                QCOMPARE(three.FileAt(3), std::string("two\n"));    // the ancestor: the change
                QVERIFY2(!tmoxtest::Exists(args[1]), row.name);
            }
            QVERIFY(tmoxqtest::ToolsEnded(s.doc));
        }
        // Without an item: 2 at once.
        Session s(kSeed);
        CMOXRollbackChangePreviewList* preview = nullptr;
        QCOMPARE(int(s.doc.RollbackChangesWithMerge(nullptr, "Main", 1, nullptr, "undo", preview, true)), 2);
    }

    // now - earliest over now - start, truncated; 99 at its limits. The
    // seconds since 1970 are taken in single precision, in steps of 128 s at
    // these dates (the start, 2024-01-01 00:00:00, is on a step): a short
    // read moves in coarse steps.
    void progressEstimate() {
        const CVRDateTime start(2024, 1, 1, 0, 0, 0);
        const CVRDateTime now(2024, 1, 11, 0, 0, 0);
        const auto after = [&](long seconds) {
            CVRDateTime at;
            at.SetDateTimeFromSeconds(static_cast<long>(start.GetSecondsSince1970GMT()) + seconds);
            return at;
        };
        const struct Row {
            const char* name;
            CVRDateTime now, start, earliest;
            int percent;
        } rows[] = {
            {"at now", now, start, now, 0},
            {"halfway", now, start, CVRDateTime(2024, 1, 6, 0, 0, 0), 50},
            {"truncated", now, start, CVRDateTime(2024, 1, 2, 0, 5, 0), 89},
            {"a second past a whole 90: in its step", now, start, CVRDateTime(2024, 1, 2, 0, 0, 1), 90},
            {"at the start", now, start, start, 100},
            {"before the start", now, start, CVRDateTime(2023, 12, 31, 0, 0, 0), 99},
            {"after now", now, start, CVRDateTime(2024, 1, 12, 0, 0, 0), 99},
            {"now is the start", start, start, start, 99},
            {"now in the start's step", after(60), start, start, 99},
            {"100 s, 50 read: now a step on, earliest on the start", after(100), start, after(50), 100},
            {"1000 s, 700 read", after(1000), start, after(300), 75},
        };
        for (const Row& row : rows) {
            const int percent = CMOXClientDoc::EstimateProgressForRepoHistory(row.now, row.start, row.earliest);
            QVERIFY2(percent == row.percent, qPrintable(QString("%1: %2").arg(row.name).arg(percent)));
        }
    }
};

TMOX_QTEST_CLASS(CMOXClientDocRollbackTest)
#include "CMOXClientDocRollback_test.moc"

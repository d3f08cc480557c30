// The document's rollback of a changelist's change through the devserver: a
// refusal comes back with its status after one request, no box shown here.
// The progress estimate of a history read, as a table.
#include <QMessageBox>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRollbackChangePreview.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// A committed changelist with one check-in of a.txt.
const std::vector<std::string> kSeed = {
    "file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n", "file Main/a.txt text 3 1000 three\\n",
    "changelist Main - ann committed 1000 fixes", "changelistaction checkin Main/a.txt version=2"};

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

    // now - earliest over now - start, truncated; 99 at its limits.
    void progressEstimate() {
        const CVRDateTime start(2024, 1, 1, 0, 0, 0);
        const CVRDateTime now(2024, 1, 11, 0, 0, 0);
        const struct Row {
            const char* name;
            CVRDateTime now, start, earliest;
            int percent;
        } rows[] = {
            {"at now", now, start, now, 0},
            {"halfway", now, start, CVRDateTime(2024, 1, 6, 0, 0, 0), 50},
            {"truncated", now, start, CVRDateTime(2024, 1, 2, 0, 0, 1), 89},
            {"at the start", now, start, start, 100},
            {"before the start", now, start, CVRDateTime(2023, 12, 31, 0, 0, 0), 99},
            {"after now", now, start, CVRDateTime(2024, 1, 12, 0, 0, 0), 99},
            {"now is the start", start, start, start, 99},
        };
        for (const Row& row : rows)
            QVERIFY2(CMOXClientDoc::EstimateProgressForRepoHistory(row.now, row.start, row.earliest) == row.percent,
                     row.name);
    }
};

TMOX_QTEST_CLASS(CMOXClientDocRollbackTest)
#include "CMOXClientDocRollback_test.moc"

// The one way a failure reaches the user: which results stay silent, and the
// box of the others (the prefix, then the result's text or the status's own).
#include <QtTest>

#include "comms/CMOXResult.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

class MOXShowFailureTest : public QObject {
    Q_OBJECT

private slots:
    void silentOrShown() {
        struct Row {
            const char* name;
            CMOXResult result;
            const char* shown;  // the box's text; null: none
            unsigned alsoTell = kMOXTellNothingMore;
        };
        CMOXResult listed = CMOXResult::Of(kCmdStatusUnresolvedMergeConflicts, "asked about each file");
        listed.listed = true;
        const Row rows[] = {
            {"success", CMOXResult::Of(kCmdStatusOK), nullptr},
            {"cancelled", CMOXResult::Of(kCmdStatusCancelled, "stopped"), nullptr},
            {"session ended", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), nullptr},
            {"failures listed as they came", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"), nullptr},
            {"answered file by file", listed, nullptr},
            {"the text taken where it failed", CMOXResult::Of(kCmdStatusRecordLocked, "Locked by ann."),
             "Error: Locked by ann."},
            {"no text: the status's own", CMOXResult::Of(kCmdStatusNoSecurityAccess),
             "Error: You do not have proper security access to perform the selected action or server cannot get your "
             "security information due to cache lock or other reason."},
            // A caller that has no log-off or list to tell these tells them.
            {"session ended, told", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), "Error: logged off",
             kMOXTellSessionEnded},
            {"session ended, partial failures told", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), nullptr,
             kMOXTellPartlyFailed},
            {"partly failed, told", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"), "Error: a.txt",
             kMOXTellPartlyFailed},
            {"partly failed, session ends told", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"), nullptr,
             kMOXTellSessionEnded},
            {"listed stays silent whatever is told", listed, nullptr, kMOXTellSessionEnded | kMOXTellPartlyFailed},
            {"cancelled stays silent whatever is told", CMOXResult::Of(kCmdStatusCancelled, "stopped"), nullptr,
             kMOXTellSessionEnded | kMOXTellPartlyFailed},
        };
        for (const Row& row : rows) {
            bool shown = false;
            const QStringList boxes = tmoxqtest::MessagesDuring(
                [&]() { shown = MOXShowFailure(nullptr, CZQString("Error: "), row.result, nullptr, row.alsoTell); });
            QVERIFY2(shown == (row.shown != nullptr), row.name);
            QVERIFY2(MOXFailureIsSilent(row.result, row.alsoTell) == !row.shown, row.name);
            if (!row.shown) {
                QVERIFY2(boxes.isEmpty(), row.name);
                continue;
            }
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0], QString::fromUtf8(row.shown));
        }
    }
};
TMOX_QTEST_CLASS(MOXShowFailureTest)

#include "MOXShowFailure_test.moc"

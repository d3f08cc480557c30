// The one way a failure reaches the user: which results stay silent, and the
// box of the others (the prefix, then the result's text or the status's own),
// one box per server outage, over the window the user is in.
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "comms/CMOXResult.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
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

    // The failures of one outage are told once; a failure of another kind
    // still is, and the next outage is told again.
    void anOutageIsToldOnce() {
        CMOXServerOutage& outage = CMOXServerOutage::Instance();
        outage.End();
        QSignalSpy began(&outage, &CMOXServerOutage::signalOutageBegan);
        QSignalSpy ended(&outage, &CMOXServerOutage::signalOutageEnded);
        const auto boxesOf = [](const CMOXResult& result) {
            return tmoxqtest::MessagesDuring([&] { MOXShowFailure(nullptr, CZQString("Error: "), result); });
        };
        const CMOXResult unreachable = CMOXResult::Of(kCmdStatusServerNotFound, "Unable to connect.");
        const CMOXResult lost = CMOXResult::Of(kCmdStatusCommunicationError, "The connection was lost.");
        QCOMPARE(boxesOf(unreachable), QStringList{"Error: Unable to connect."});
        QVERIFY(outage.IsHeld());
        QCOMPARE(boxesOf(lost), QStringList());
        QCOMPARE(boxesOf(unreachable), QStringList());
        QCOMPARE(boxesOf(CMOXResult::Of(kCmdStatusRecordLocked, "Locked.")), QStringList{"Error: Locked."});
        QCOMPARE(began.count(), 1);
        outage.End();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(boxesOf(lost), QStringList{"Error: The connection was lost."});
        QCOMPARE(began.count(), 2);
        // Begun by a request that showed nothing: the first box is told.
        outage.End();
        outage.Begin(kCmdStatusServerNotFound);
        QCOMPARE(boxesOf(lost), QStringList{"Error: The connection was lost."});
        outage.End();
    }

    // A box asked for over a window not on screen opens over its nearest
    // shown ancestor, else over the window the user is in, not at the
    // screen's corner.
    void aBoxOverAHiddenWindowOpensOverTheActiveOne() {
        QWidget shown;
        shown.resize(400, 300);
        shown.show();
        QApplication::setActiveWindow(&shown);
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QWidget hidden;
        QWidget* parentSeen = nullptr;
        tmoxqtest::Driver answer({});
        answer.Otherwise([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            parentSeen = box->parentWidget();
            box->accept();
            return true;
        });
        answer.Start();
        MOXShowFailure(&hidden, CZQString("Error: "), CMOXResult::Of(kCmdStatusRecordLocked, "Locked."));
        QCOMPARE(parentSeen, &shown);
        MOXShowFailure(&shown, CZQString("Error: "), CMOXResult::Of(kCmdStatusRecordLocked, "Locked."));
        QCOMPARE(parentSeen, &shown);
        // A dialog not shown yet over a shown window: over that window, as
        // the dialog itself would be.
        QDialog notYet(&shown);
        parentSeen = nullptr;
        MOXShowFailure(&notYet, CZQString("Error: "), CMOXResult::Of(kCmdStatusRecordLocked, "Locked."));
        QCOMPARE(parentSeen, &shown);
    }
};
TMOX_QTEST_CLASS(MOXShowFailureTest)

#include "MOXShowFailure_test.moc"

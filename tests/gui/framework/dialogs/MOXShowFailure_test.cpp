// The one way a failure reaches the user: which results stay silent, and the
// box of the others (the prefix, then the result's text or the status's own,
// as the caller asks), one box per server outage, over the window the user is
// in.
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include "comms/CMOXResult.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

class MOXShowFailureTest : public QObject {
    Q_OBJECT

private slots:
    // Which results a box tells, and in which words: the reason taken where
    // it failed (MOXShowFailure) or the status's own text
    // (MOXShowStatusFailure), per status and option.
    void silentOrShown() {
        enum Words { kReason, kStatusText };
        struct Row {
            const char* name;
            CMOXResult result;
            const char* shown;  // the box's text; null: none
            Words words = kReason;
            unsigned options = kMOXTellNothingMore;
        };
        CMOXResult listed = CMOXResult::Of(kCmdStatusUnresolvedMergeConflicts, "asked about each file");
        listed.listed = true;
        const char* const security =
            "Error: You do not have proper security access to perform the selected action or server cannot get your "
            "security information due to cache lock or other reason.";
        const Row rows[] = {
            {"success", CMOXResult::Of(kCmdStatusOK), nullptr},
            {"success, status text", CMOXResult::Of(kCmdStatusOK), nullptr, kStatusText},
            {"cancelled", CMOXResult::Of(kCmdStatusCancelled, "stopped"), nullptr},
            {"cancelled, status text", CMOXResult::Of(kCmdStatusCancelled, "stopped"), nullptr, kStatusText},
            // The server ended the session: told, unless the caller logs off.
            {"session ended", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), "Error: logged off"},
            {"session ended, status text", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), "Error: Not logged in.",
             kStatusText},
            {"session ended, no text", CMOXResult::Of(kCmdStatusNotLoggedIn), "Error: Not logged in."},
            {"session ended, the caller logs off", CMOXResult::Of(kCmdStatusNotLoggedIn, "logged off"), nullptr,
             kReason, kMOXLogOffTellsSessionEnd},
            {"session ended, the caller logs off, status text", CMOXResult::Of(kCmdStatusNotLoggedIn), nullptr,
             kStatusText, kMOXLogOffTellsSessionEnd},
            {"failures listed as they came", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"), nullptr},
            {"partly failed, told", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"), "Error: a.txt", kReason,
             kMOXTellPartlyFailed},
            {"partly failed, told by its status", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"),
             "Error: One or more operations on a selection has failed.", kStatusText, kMOXTellPartlyFailed},
            {"partly failed, a log-off does not tell it", CMOXResult::Of(kCmdStatusSelectionPartlyFailed, "a.txt"),
             nullptr, kReason, kMOXLogOffTellsSessionEnd},
            {"answered file by file", listed, nullptr},
            {"answered file by file, status text", listed, nullptr, kStatusText, kMOXTellPartlyFailed},
            {"the text taken where it failed", CMOXResult::Of(kCmdStatusRecordLocked, "Locked by ann."),
             "Error: Locked by ann."},
            {"the status's own text in its place", CMOXResult::Of(kCmdStatusRecordLocked, "Locked by ann."),
             "Error: Record locked.", kStatusText},
            {"no text: the status's own", CMOXResult::Of(kCmdStatusNoSecurityAccess), security},
            {"no text, status text", CMOXResult::Of(kCmdStatusNoSecurityAccess), security, kStatusText},
            {"a status without a text of its own", CMOXResult::Of(kCmdStatusClientFailure, "no document"),
             "Error: Unknown error: cmdStat=255.", kStatusText},
            {"a status's text that ends in a full stop gets no other", CMOXResult::Of(118, "two of them"),
             "Error: Multiple shadow folders exist for the given branch and repository.", kStatusText},
            {"cancelled stays silent whatever is told", CMOXResult::Of(kCmdStatusCancelled, "stopped"), nullptr,
             kReason, kMOXTellPartlyFailed},
        };
        CMOXServerOutage::Instance().End();
        for (const Row& row : rows) {
            bool shown = false;
            const QStringList boxes = tmoxqtest::MessagesDuring([&]() {
                shown = row.words == kReason
                            ? MOXShowFailure(nullptr, CZQString("Error: "), row.result, nullptr, row.options)
                            : MOXShowStatusFailure(nullptr, CZQString("Error: "), row.result, nullptr, row.options);
            });
            QVERIFY2(shown == (row.shown != nullptr), row.name);
            QVERIFY2(MOXFailureIsSilent(row.result, row.options) == !row.shown, row.name);
            if (!row.shown) {
                QVERIFY2(boxes.isEmpty(), row.name);
                continue;
            }
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0], QString::fromUtf8(row.shown));
            const CZQString text = row.words == kReason ? MOXFailureText(CZQString("Error: "), row.result)
                                                        : MOXStatusFailureText(CZQString("Error: "), row.result);
            QCOMPARE(ToQString(text), QString::fromUtf8(row.shown));
        }
    }

    // An outage is told once in either wording: the first box of 9 or 10
    // shows, the next of the same outage does not, a failure of another
    // kind still does.
    void anOutageIsToldOnceInEitherWording() {
        CMOXServerOutage& outage = CMOXServerOutage::Instance();
        outage.End();
        const CMOXResult unreachable = CMOXResult::Of(kCmdStatusServerNotFound, "Unable to connect.");
        const CMOXResult lost = CMOXResult::Of(kCmdStatusCommunicationError, "The connection was lost.");
        const auto statusBoxes = [](const CMOXResult& result) {
            return tmoxqtest::MessagesDuring([&] { MOXShowStatusFailure(nullptr, CZQString("Error: "), result); });
        };
        QCOMPARE(statusBoxes(unreachable), QStringList{"Error: Server not found."});
        QCOMPARE(statusBoxes(lost), QStringList());
        QCOMPARE(tmoxqtest::MessagesDuring([&] { MOXShowFailure(nullptr, CZQString("Error: "), unreachable); }),
                 QStringList());
        QCOMPARE(statusBoxes(CMOXResult::Of(kCmdStatusNotLoggedIn, "ended")), QStringList{"Error: Not logged in."});
        outage.End();
        QCOMPARE(statusBoxes(lost), QStringList{"Error: Communication error."});
        outage.End();
    }

    // A line tells the failure as its box would, in either wording, and
    // hides for a result that succeeded or was cancelled.
    void aLineTellsAsItsBox() {
        QWidget parent;
        QLabel* line = MOXMakeFailureLine(&parent);
        const CMOXResult refused = CMOXResult::Of(kCmdStatusRecordLocked, "Locked by ann.");
        MOXTellFailureInLine(line, CZQString("Error: "), refused);
        QCOMPARE(line->text(), QStringLiteral("Error: Locked by ann."));
        QVERIFY(!line->isHidden());
        MOXTellStatusFailureInLine(line, CZQString("Error: "), refused);
        QCOMPARE(line->text(), QStringLiteral("Error: Record locked."));
        MOXTellStatusFailureInLine(line, CZQString("Error: "), CMOXResult::Of(kCmdStatusCancelled, "stopped"));
        QVERIFY(line->isHidden());
        QVERIFY(line->text().isEmpty());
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

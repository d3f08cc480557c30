// The openers' registry: an installed opener answers and sees the caller's
// arguments, installing again replaces it and an empty one removes it, kinds
// of one call stay apart, and an opener not installed answers its kind's
// "not done" (never a success) and frees what the call hands over.
#include <QtTest>

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/framework/document/MOXOpeners.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"
#include "support/qt/QtTestMain.h"

namespace {

// Kinds of this test alone, one per sort of answer.
struct FlagKind : MOXOpenerKind<bool(int, int&)> {};
struct SameCallKind : MOXOpenerKind<bool(int, int&)> {};
struct RunKind : MOXOpenerKind<CMOXResult(int)> {};
struct MadeKind : MOXOpenerKind<CZQString*(int)> {};
struct OutcomeKind : MOXOpenerKind<CMOXUnshelveOutcome(int)> {};
struct ShowKind : MOXOpenerKind<void(int, int&)> {};

}  // namespace

class OpenersTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        MOXOpeners::Install<FlagKind>({});
        MOXOpeners::Install<SameCallKind>({});
        MOXOpeners::Install<RunKind>({});
        MOXOpeners::Install<MadeKind>({});
        MOXOpeners::Install<OutcomeKind>({});
        MOXOpeners::Install<ShowKind>({});
    }

    void installedOpenersAnswerUntilRemoved() {
        int seen = 0;
        MOXOpeners::Install<FlagKind>([](int value, int& out) {
            out = value;
            return true;
        });
        QVERIFY(MOXOpeners::Installed<FlagKind>());
        QVERIFY(!MOXOpeners::Installed<SameCallKind>());
        QVERIFY(MOXOpeners::Ask<FlagKind>(7, seen));
        QCOMPARE(seen, 7);
        // A kind of the same call is another opener.
        QVERIFY(!MOXOpeners::Ask<SameCallKind>(8, seen));
        QCOMPARE(seen, 7);
        MOXOpeners::Install<FlagKind>([](int value, int& out) {
            out = -value;
            return false;
        });
        QVERIFY(!MOXOpeners::Ask<FlagKind>(3, seen));
        QCOMPARE(seen, -3);
        MOXOpeners::Install<FlagKind>({});
        QVERIFY(!MOXOpeners::Installed<FlagKind>());
        seen = 0;
        QVERIFY(!MOXOpeners::Ask<FlagKind>(5, seen));
        QCOMPARE(seen, 0);
        MOXOpeners::Install<ShowKind>([](int value, int& out) { out = value; });
        MOXOpeners::Ask<ShowKind>(9, seen);
        QCOMPARE(seen, 9);
    }

    // What each sort of kind answers while nothing is installed.
    void missingOpenersAnswerNotDone() {
        int seen = 4;
        QVERIFY(!MOXOpeners::Ask<FlagKind>(1, seen));
        MOXOpeners::Ask<ShowKind>(1, seen);
        QCOMPARE(seen, 4);
        const CMOXResult run = MOXOpeners::Ask<RunKind>(1);
        QVERIFY(!run.Ok());
        QCOMPARE(int(run.status), int(kCmdStatusClientFailure));
        QVERIFY(!MOXOpeners::Ask<MadeKind>(1));
        const CMOXUnshelveOutcome outcome = MOXOpeners::Ask<OutcomeKind>(1);
        QVERIFY(!outcome.accepted && !outcome.shelfChanged);
        // The product's kinds whose answer says more.
        QVERIFY(!MOXOpeners::Installed<CMOXAttachOpener>());
        QVERIFY(MOXOpeners::Ask<CMOXAttachOpener>(CMOXAttachRequest()) == CMOXAttachOutcome::kRejected);
        QVERIFY(!MOXOpeners::Installed<CMOXUndoCheckoutOpener>());
        QCOMPARE(int(MOXOpeners::Ask<CMOXUndoCheckoutOpener>(CMOXUndoCheckoutRequest())), int(kCmdStatusGeneralError));
    }

    // A call that hands a list over frees it when no opener takes it (the
    // sanitizer build reports a leak otherwise).
    void missingOpenersFreeWhatIsHandedOver() {
        QVERIFY(!MOXOpeners::Installed<CMOXLabelSelector>());
        const CMOXLabelChoice choice =
            MOXOpeners::Ask<CMOXLabelSelector>(nullptr, nullptr, CZQString("Main"), CZQString("Main"),
                                              new CMOXEnhancedLabelList);
        QVERIFY(!choice.accepted && !choice.changed && choice.name.IsEmpty());
        // The test program installs the annotate results maker; its not-done
        // answer is the one asked without it.
        CMOXClientDoc doc;
        QVERIFY(!CMOXAnnotateResultsMaker::NotDone(doc, CZQString("Main"), CZQString("a.c"), new CMOXAnnotationLineList,
                                                   new CMOXAnnotationEventDataList));
    }
};

TMOX_QTEST_CLASS(OpenersTest)
#include "MOXOpeners_test.moc"

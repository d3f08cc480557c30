// The branch history details dialog over a branch's history from the
// devserver, as branch properties' History tab will hand it over: Previous
// and Next through the events, the positions it opens on, and the import
// rows of an export event.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "support/qt/LoggedInWindow.h"
#include "foundation/containers/LArray.h"
#include "gui/operations/CBranchHistoryDetailsDlg.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "records/CMOXEventKinds.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using workdirstest::LoggedInWindow;

namespace {

// Inserts one pointer at a time at the end, so the first event given ends up at list position 1.
// The list holds pointers only; the events must outlive any dialog built on it.
LList* ListOf(const std::vector<CMOXEvent*>& events) {
    auto* list = new LList(sizeof(CMOXEvent*), 0);
    for (CMOXEvent* event : events) list->InsertItemsAt(1, LArray::index_Last, &event);
    return list;
}

// The dialog's shown texts: action, user, comment.
QString Shown(const CBranchHistoryDetailsDlg& d) {
    // The "|" joins and their order must match the strings built in stepsThroughTheServersHistory,
    // which are compared with this text whole.
    return d.meditAction->text() + "|" + d.meditUser->text() + "|" + d.meditComments->toPlainText();
}

}  // namespace

// Positions count from 1. Previous raises the position and Next lowers it, so Next is off at
// position 1 and Previous is off at the last one.
class CBranchHistoryDetailsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void stepsThroughTheServersHistory() {
        // carl is set up as a user here because the owner change below hands the branch to him.
        LoggedInWindow session({"--user", "carl:carl", "--line", "repo Demo/src"});
        QVERIFY2(session.ok(), session.error().c_str());
        QCOMPARE(session.CreateBranch("Dev", "Demo", 0), uint8_t(0));
        // This change and the baseline change below put events in the history; the stepping needs
        // at least two.
        CMOXRequestChangeBranchType owner;
        owner.m_repository = "Demo";
        owner.m_branch = "Dev";
        owner.m_newOwner = "carl";
        owner.m_comment = "to carl";
        QCOMPARE(session.window().Comms()->ChangeBranchType(owner), uint8_t(0));
        CMOXRequestChangeBranchType baseline;
        baseline.m_repository = "Demo";
        baseline.m_branch = "Dev";
        baseline.m_makeBaseline = 1;
        baseline.m_comment = "<b>frozen</b> now";
        QCOMPARE(session.window().Comms()->ChangeBranchType(baseline), uint8_t(0));
        CMOXEventList* raw = nullptr;
        QCOMPARE(session.window().Comms()->GetBranchHistory("Demo", "Dev", raw), uint8_t(0));
        // Takes over the list returned through raw. It is declared before the dialog and so
        // destroyed after it, which keeps the borrowed event pointers valid while the dialog
        // exists.
        std::unique_ptr<CMOXEventList> history(raw);
        QVERIFY(history && history->GetCount() >= 2);
        std::vector<CMOXEvent*> events;
        // FetchMOXEventAt counts from 1 and the vector from 0, so list position i is events[i -
        // 1].
        for (uint32_t i = 1; i <= history->GetCount(); ++i) events.push_back(history->FetchMOXEventAt(i));
        std::vector<QString> expected;
        for (CMOXEvent* event : events) {
            CZQString action;
            const int type = event->GetEventType();
            // Type and owner changes are expected with their detailed description, other events
            // with the basic text for their type.
            if (type == kMOXEventBranchTypeChange || type == kMOXEventBranchOwnerChange)
                event->GetDetailedEventDescription(action);
            else
                action = CMOXEvent::GetBasicDescription(event->GetEventType(), false);
            expected.push_back(ToQString(action) + "|" + ToQString(event->GetUserName()) + "|" +
                               ToQString(event->GetComment()));
        }
        CBranchHistoryDetailsDlg dialog(&session.window(), &session.window(), CZQString("Dev"), ListOf(events), 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("History Details"));
        QCOMPARE(dialog.meditBranch->text(), QStringLiteral("Dev"));
        QCOMPARE(Shown(dialog), expected[0]);
        QVERIFY(!dialog.meditAction->text().isEmpty());
        QVERIFY(dialog.meditComments->isReadOnly());
        QVERIFY(!dialog.mbtnNext->isEnabled());
        QVERIFY(dialog.mbtnPrevious->isEnabled());
        // Previous goes up the list, Next back down.
        for (size_t i = 1; i < events.size(); ++i) {
            // With three events, the first click gives position 2 and expected[1], the second
            // position 3 and expected[2].
            QTest::mouseClick(dialog.mbtnPrevious, Qt::LeftButton);
            QCOMPARE(dialog.GetPosition(), uint32_t(i + 1));
            QCOMPARE(Shown(dialog), expected[i]);
        }
        QVERIFY(!dialog.mbtnPrevious->isEnabled());
        QVERIFY(dialog.mbtnNext->isEnabled());
        QTest::mouseClick(dialog.mbtnNext, Qt::LeftButton);
        // The loop ended at position events.size(), so one Next lands on index size - 2: with
        // three events, position 2 and expected[1]. The count check above keeps this index from
        // wrapping below zero.
        QCOMPARE(Shown(dialog), expected[events.size() - 2]);
        QVERIFY(dialog.mbtnPrevious->isEnabled());
        // The comment shows as plain text.
        bool seen = false;
        // Each expected text has already matched toPlainText(), which would have lost the tags had
        // the comment been read as rich text. This makes sure such a comment was among them.
        for (const QString& text : expected) seen = seen || text.endsWith("|<b>frozen</b> now");
        QVERIFY(seen);
    }

    void positionsAndEmptyLists() {
        // The two events differ in user, so the user field tells which one a dialog shows.
        CMOXEvent first(kMOXEventBranchRemoved, CZQString("demo"), 2, CZQString("one"), nullptr, CZQString(), CZQString());
        CMOXEvent second(kMOXEventBranchRemoved, CZQString("carl"), 3, CZQString("two"), nullptr, CZQString(), CZQString());
        // A start position of 0 is raised to 1, the first event.
        CBranchHistoryDetailsDlg zero(nullptr, nullptr, CZQString("Dev"), ListOf({&first, &second}), 0);
        QCOMPARE(zero.GetPosition(), 1u);
        QCOMPARE(zero.meditUser->text(), QStringLiteral("demo"));
        // Position 9 in a list of two is lowered to 2, the last event.
        CBranchHistoryDetailsDlg past(nullptr, nullptr, CZQString("Dev"), ListOf({&first, &second}), 9);
        QCOMPARE(past.GetPosition(), 2u);
        QCOMPARE(past.meditUser->text(), QStringLiteral("carl"));
        // A single event is both ends of the list, so neither button has anywhere to go.
        CBranchHistoryDetailsDlg one(nullptr, nullptr, CZQString("Dev"), ListOf({&first}), 1);
        QVERIFY(!one.mbtnPrevious->isEnabled());
        QVERIFY(!one.mbtnNext->isEnabled());
        CBranchHistoryDetailsDlg empty(nullptr, nullptr, CZQString("Dev"), ListOf({}), 1);
        CBranchHistoryDetailsDlg none(nullptr, nullptr, CZQString("Dev"), nullptr, 1);
        // A dialog that shows is named and ended by the driver.
        const auto run = [](CBranchHistoryDetailsDlg& dialog) {
            // Starts at a value that is neither Accepted (1) nor Rejected (0), so a 0 afterwards
            // must have come from exec().
            int result = -1;
            tmoxqtest::Driver({}).Run([&] { result = dialog.exec(); });
            return result;
        };
        QCOMPARE(run(empty), 0);
        QCOMPARE(run(none), 0);
    }

    // Only the Branch and Import To labels are right-aligned.
    void labelAlignment() {
        CBranchHistoryDetailsDlg dialog(nullptr, nullptr, CZQString("Dev"), nullptr, 1);
        const QLabel* right[] = {dialog.mlblBranch, dialog.mlblTo};
        const QLabel* left[] = {dialog.mlblAction, dialog.mlblTimestamp, dialog.mlblUser, dialog.mlblFrom,
                                dialog.mlblComments};
        // The whole alignment value is compared, so a label with the right side but another
        // vertical alignment fails too; the message names the label.
        for (const QLabel* label : right)
            QVERIFY2(label->alignment() == (Qt::AlignRight | Qt::AlignVCenter), qPrintable(label->objectName()));
        for (const QLabel* label : left)
            QVERIFY2(label->alignment() == (Qt::AlignLeft | Qt::AlignVCenter), qPrintable(label->objectName()));
    }

    void importRowsOnlyForExports() {
        CMOXEventExportRepositoryToMainline exported;
        exported.SetUserName(CZQString("demo"));
        exported.SetImportFromTo(CZQString("Demo/lib"), CZQString("Other"));
        CMOXEventBranchDestroyed destroyed;
        destroyed.SetDestroyedName(CZQString("Old"));
        CMOXEvent plain(kMOXEventBranchRemoved, CZQString("demo"), 2, CZQString(), nullptr, CZQString(), CZQString());
        // Position 1 is the export, 2 the destroyed branch, 3 the plain event.
        CBranchHistoryDetailsDlg dialog(nullptr, nullptr, CZQString("Dev"), ListOf({&exported, &destroyed, &plain}), 1);
        // Children of a hidden dialog report isVisible() as false, so without this the checks for
        // hidden rows would pass whatever the dialog did.
        dialog.show();
        QVERIFY(dialog.meditFrom->isVisible());
        QVERIFY(dialog.mlblTo->isVisible());
        QCOMPARE(dialog.meditFrom->text(), QStringLiteral("Demo/lib"));
        QCOMPARE(dialog.meditTo->text(), QStringLiteral("Other"));
        dialog.slotPrevious();
        QVERIFY(!dialog.meditFrom->isVisible());
        QVERIFY(!dialog.mlblTo->isVisible());
        // A destroyed branch's name follows the basic description after " - ".
        QCOMPARE(dialog.meditAction->text(),
                 QString::fromUtf8(CMOXEvent::GetBasicDescription(kMOXEventBranchDestroyed, false)) + " - Old");
        dialog.slotPrevious();
        QCOMPARE(dialog.meditAction->text(),
                 QString::fromUtf8(CMOXEvent::GetBasicDescription(kMOXEventBranchRemoved, false)));
        // Two steps from position 3 return to the export, where the import rows must come back
        // after having been hidden.
        dialog.slotNext();
        dialog.slotNext();
        QVERIFY(dialog.meditFrom->isVisible());
    }
};
TMOX_QTEST_CLASS(CBranchHistoryDetailsDlgTest)

#include "CBranchHistoryDetailsDlg_test.moc"

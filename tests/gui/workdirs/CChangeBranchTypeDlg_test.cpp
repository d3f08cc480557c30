// The change branch type dialog against the devserver, as branch
// maintenance will open it: a workspace branch made a baseline (with the
// ancestors question), another given a new owner, the statuses that keep it
// open, and the choices and refusals before any request.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "support/RecordedRequests.h"
#include "support/qt/LoggedInWindow.h"
#include "gui/workdirs/CChangeBranchTypeDlg.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using workdirstest::LoggedInWindow;

namespace {

// A branch's history begins with its making (an added-to-branch event; the
// branches here are made without a comment).
const char* const kMade = "2:";

// Builds the devserver's arguments: a second user, carl, to whom a branch can be given, and one
// repository line, followed by the extra ones in their order. The two fault pairs of refusals, for
// example, make the list eight entries long.
std::vector<std::string> Seed(std::vector<std::string> extra = {}) {
    std::vector<std::string> seed{"--user", "carl:carl", "--line", "repo Demo/src"};
    seed.insert(seed.end(), extra.begin(), extra.end());
    return seed;
}

// The record of the branch of that name as branch maintenance lists it
// (the branch list the client asks for leaves workspace branches out).
std::unique_ptr<CMOXBranch> MaintenanceRecord(LoggedInWindow& session, const char* name) {
    // The call fills raw and gives a status; any status but 0 ends the search with null.
    CMOXBranchList* raw = nullptr;
    if (session.window().Comms()->GetBranchListForRestoreDestroy(raw, nullptr) != 0) return nullptr;
    // The list is deleted when this function returns, so the branch found must leave as a clone
    // and not as a pointer into the list.
    std::unique_ptr<CMOXBranchList> all(raw);
    // Positions run from 1 up to and including GetCount(). A null list ends the loop before its
    // first step.
    for (uint32_t i = 1; all && i <= all->GetCount(); ++i)
        if (const CMOXBranch* branch = all->FetchMOXBranchAt(i); branch && branch->m_name == CZQString(name))
            return std::unique_ptr<CMOXBranch>(branch->Clone());
    // Null means that the list has no such branch, just as it does for a failed request, so
    // callers check the pointer before using it.
    return nullptr;
}

// The workspace branches Dev below Demo and Feat below Dev, made by demo
// (id 2) on the server; the named one's record as branch maintenance hands
// it over.
std::unique_ptr<CMOXBranch> Workspace(LoggedInWindow& session, const char* name) {
    // Dev has to exist before Feat can be made below it. If the first creation fails, the second
    // is not tried.
    if (session.CreateBranch("Dev", "Demo", 0) != 0 || session.CreateBranch("Feat", "Dev", 0) != 0) return nullptr;
    std::unique_ptr<CMOXBranch> branch = MaintenanceRecord(session, name);
    // The tests rely on this starting state: type 0, a workspace branch, owned by demo. Anything
    // else gives null, so a wrong setup is not mistaken for a fault of the dialog.
    if (!branch || branch->m_type != 0 || branch->m_ownerUserID != session.UserID("demo")) return nullptr;
    return branch;
}

// Gives the first item equal to the text without regard to case, or -1. User names are looked up
// this way because the tests do not rely on the case in which the server returns them.
int IndexOf(QComboBox* box, const QString& text) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Chooses the item as the user does (the activated signal follows).
void Choose(QComboBox* box, const QString& text) {
    // A text that is not in the list gives -1, which clears the combo's choice; the checks that
    // follow then fail rather than work on a wrong item.
    const int at = IndexOf(box, text);
    box->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so it
    // is emitted by hand. It comes second so that a slot reading the current item sees the new
    // one.
    emit box->activated(at);
}

}  // namespace

// The tests that run the dialog queue steps in a Driver: an On step works on the open dialog, an
// Answer presses a button of a message box, and Run returns the texts of the boxes. The steps must
// stand in the order in which the windows appear. Results are checked in the caller's branch
// record and in the server's history, where 25 marks a change to baseline and 26 a new owner.
class CChangeBranchTypeDlgTest : public QObject {
    Q_OBJECT

private slots:
    // No Driver runs here, so a dialog that did open would block in exec. The 0 it must return
    // instead is QDialog::Rejected.
    void refusesOtherTypesWithoutAWord() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> made = Workspace(session, "Dev");
        QVERIFY(made);
        for (int16_t type : {int16_t(1), int16_t(2)}) {
            // A clone with only its type changed: the refusal can then come from nothing but the
            // type, and made stays a workspace branch for the next round.
            std::unique_ptr<CMOXBranch> branch(made->Clone());
            branch->m_type = type;
            CChangeBranchTypeDlg dialog(&session.window(), &session.window(), branch.get());
            QCOMPARE(dialog.exec(), 0);
            QVERIFY(!dialog.isVisible());
        }
        // A missing record is turned away in the same way, so the constructor has to cope with
        // null as well.
        CChangeBranchTypeDlg none(&session.window(), &session.window(), nullptr);
        QCOMPARE(none.exec(), 0);
    }

    // A change of type and a change of owner exclude each other: choosing one disables the list of
    // the other. The dialog is never executed here; its constructor has already filled the fields,
    // and Choose reaches the slots through the signal.
    void choicesOneAtATime() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> branch = Workspace(session, "Dev");
        QVERIFY(branch);
        QCOMPARE(branch->m_type, int16_t(0));
        CChangeBranchTypeDlg dialog(&session.window(), &session.window(), branch.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Change Branch Type"));
        QCOMPARE(dialog.m_editRepository->text(), ToQString(branch->m_rootRepositoryPath));
        QCOMPARE(dialog.m_editBranch->text(), QStringLiteral("Dev"));
        QCOMPARE(dialog.m_editCurrentOwner->text().toLower(), QStringLiteral("demo"));
        QCOMPARE(dialog.m_comboOwner->currentText().toLower(), QStringLiteral("demo"));
        QVERIFY(IndexOf(dialog.m_comboOwner, "carl") >= 0);
        QCOMPARE(dialog.m_comboType->count(), 2);
        QVERIFY(dialog.m_editNewName->isReadOnly());
        // The comment is open at the start but closed after going to Baseline and back, so
        // returning to Workspace is not the same as the first state.
        QVERIFY(!dialog.m_editComments->isReadOnly());
        // Baseline: no owner list; name and comment open.
        Choose(dialog.m_comboType, "Baseline");
        QVERIFY(!dialog.m_comboOwner->isEnabled());
        QVERIFY(!dialog.m_editNewName->isReadOnly());
        QVERIFY(!dialog.m_editComments->isReadOnly());
        // Back to Workspace with the same owner: both closed again.
        Choose(dialog.m_comboType, "Workspace");
        QVERIFY(dialog.m_comboOwner->isEnabled());
        QVERIFY(dialog.m_editNewName->isReadOnly());
        QVERIFY(dialog.m_editComments->isReadOnly());
        // Another owner: no type list.
        Choose(dialog.m_comboOwner, "carl");
        QVERIFY(!dialog.m_comboType->isEnabled());
        QVERIFY(!dialog.m_editNewName->isReadOnly());
        QCOMPARE(dialog.GetSelectedUserID(), session.UserID("carl"));
        // Without this, the comparison above would also hold if both names gave the same id and
        // the choice had no effect.
        QVERIFY(session.UserID("carl") != session.UserID("demo"));
    }

    // Qt Test calls the function named like the test plus _data first, then runs the test once per
    // row. The answer is the button's text with its mnemonic sign.
    void baselineWithAncestorsAndAnswers_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("yes makes both baselines") << "&Yes" << true;
        QTest::newRow("no changes nothing") << "&No" << false;
    }
    // Feat lies below Dev and both are workspace branches, so making Feat a baseline raises the
    // question about ancestors. A No leaves type, owner and history as they were.
    void baselineWithAncestorsAndAnswers() {
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> branch = Workspace(session, "Feat");
        QVERIFY(branch);
        // Kept beforehand because a successful change writes to this same record and sets its
        // owner to 0.
        const uint32_t owner = branch->m_ownerUserID;
        int result = -1;
        Driver driver({On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) {
                           Choose(d.m_comboType, "Baseline");
                           d.m_editComments->setPlainText("   made a baseline");
                           d.m_buttonOK->click();
                       }),
                       Answer(answer)});
        const QStringList messages = driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), *branch); });
        QCOMPARE(messages, QStringList{"The selected branch has ancestors that are also workspace branches.\nThese "
                                       "branches will also need to be made baselines.\n\nDo you want to make all "
                                       "related branches baselines?"});
        QCOMPARE(result == QDialog::Accepted, accepted);
        // The function updates the record it was given: type 1 is a baseline, which has no owner,
        // and 0 is still a workspace branch.
        QCOMPARE(branch->m_type, int16_t(accepted ? 1 : 0));
        QCOMPARE(branch->m_ownerUserID, accepted ? 0u : owner);
        // The comment went without its leading blanks.
        QCOMPARE(session.History("Feat"),
                 (accepted ? QStringList{kMade, "25:made a baseline"} : QStringList{kMade}));
    }

    // A workspace branch whose name holds a right-to-left override and a
    // line feed, made a baseline: the name shows escaped in both fields, and
    // the new name left as it shows renames nothing (the server keeps the
    // name's own bytes).
    void aHostileNameLeftAsItShowsIsKept() {
        // The literal is split because a hex escape takes in all hex digits that follow: unsplit,
        // the d and e of dev would become part of \x0A. The three bytes before "il" are U+202E in
        // UTF-8.
        const char kName[] = "ev\xE2\x80\xAEil\x0A" "dev";
        const QString shown = QString::fromUtf8("ev\\u{202E}il\\x0Adev");
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        // Made directly below Demo, so no ancestor is a workspace branch and the run is expected
        // to show no question.
        QCOMPARE(session.CreateBranch(kName, "Demo", 0), uint8_t(0));
        std::unique_ptr<CMOXBranch> record = MaintenanceRecord(session, kName);
        QVERIFY(record);
        CMOXBranch& branch = *record;
        // The texts are copied out while the dialog is open, since it is gone once Run returns.
        QString branchField, newNameField;
        Driver driver({On<CChangeBranchTypeDlg>([&](CChangeBranchTypeDlg& d) {
            branchField = d.m_editBranch->text();
            newNameField = d.m_editNewName->text();
            Choose(d.m_comboType, "Baseline");
            d.m_editComments->setPlainText("made a baseline");
            d.m_buttonOK->click();
        })});
        int result = -1;
        const QStringList messages =
            driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), branch); });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(branchField, shown);
        QCOMPARE(newNameField, shown);
        QCOMPARE(branch.m_type, int16_t(1));
        // Compared byte by byte: had the escaped text been taken as a new name, the record would
        // now hold a backslash and letters in place of the control characters.
        QCOMPARE(QByteArray(branch.m_name.GetSafeStringPtr()), QByteArray(kName));
        // The server's branch of that name became a baseline.
        QCOMPARE(session.History(kName), (QStringList{kMade, "25:made a baseline"}));
    }

    // Only the owner changes: the type stays 0, the untouched name field renames nothing, and no
    // message box appears on the way.
    void newOwner() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> branch = Workspace(session, "Dev");
        int result = -1;
        Driver driver({On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) {
            Choose(d.m_comboOwner, "carl");
            d.m_editComments->setPlainText("over to Carl");
            d.m_buttonOK->click();
        })});
        const QStringList messages =
            driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), *branch); });
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(branch->m_ownerUserID, session.UserID("carl"));
        QCOMPARE(branch->m_type, int16_t(0));
        QCOMPARE(branch->m_name, CZQString("Dev"));
        QCOMPARE(session.History("Dev"), (QStringList{kMade, "26:over to Carl"}));
    }

    // The request names the branch and its owners by record id only: the
    // name fields stay empty, for a baseline as for a new owner.
    void requestCarriesIdsNotNames() {
        // The word serves both as the kind of change and as the item to choose: Baseline in the
        // type list, carl in the owner list.
        for (const char* change : {"Baseline", "carl"}) {
            // The record comes first because the server is started with its arguments. Locals are
            // destroyed in reverse order, so it also outlives the session.
            tmoxtest::RequestRecord record;
            LoggedInWindow session(Seed(record.ServerArgs()));
            QVERIFY2(session.ok(), session.error().c_str());
            std::unique_ptr<CMOXBranch> branch = Workspace(session, "Dev");
            QVERIFY(branch);
            // The request must name the owner from before the change, while the record itself no
            // longer holds that owner after the run.
            const uint32_t owner = branch->m_ownerUserID;
            const bool baseline = QByteArray(change) == "Baseline";
            Driver driver({On<CChangeBranchTypeDlg>([&](CChangeBranchTypeDlg& d) {
                Choose(baseline ? d.m_comboType : d.m_comboOwner, change);
                d.m_editComments->setPlainText("changed");
                d.m_buttonOK->click();
            })});
            int result = -1;
            const QStringList messages =
                driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), *branch); });
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join("|")));
            QCOMPARE(result, int(QDialog::Accepted));
            CMOXRequestChangeBranchType sent;
            QVERIFY(record.ReadLast(CMOXRequestChangeBranchType::kType, sent));
            QCOMPARE(ToQString(sent.m_repository), QStringLiteral("Demo"));
            QCOMPARE(ToQString(sent.m_branch), QString());
            QCOMPARE(sent.m_branchId, branch->GetDBRecordID());
            QCOMPARE(ToQString(sent.m_currentOwner), QString());
            QCOMPARE(sent.m_currentOwnerId, owner);
            QCOMPARE(ToQString(sent.m_newOwner), QString());
            // A baseline has no new owner, which is sent as kNoId and not as 0; the choice of carl
            // sends carl's id with makeBaseline 0.
            QCOMPARE(sent.m_newOwnerId, baseline ? CMOXRequestChangeBranchType::kNoId : session.UserID("carl"));
            QCOMPARE(sent.m_makeBaseline, baseline ? 1 : 0);
            // The server took it: the branch's history holds the change.
            QCOMPARE(session.History("Dev"),
                     (QStringList{kMade, QString(baseline ? "25" : "26") + ":changed"}));
        }
    }

    // OK without a change gives a message and returns to the dialog, so a third step is needed to
    // cancel it. The history then still holds only the branch's making.
    void sameOwnerStaysOpen() {
        LoggedInWindow session(Seed());
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> branch = Workspace(session, "Dev");
        // -1 is neither Rejected (0) nor Accepted (1), so a run that never set the result cannot
        // pass for a cancelled one.
        int result = -1;
        Driver driver({On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) { d.m_buttonOK->click(); }),
                       Answer("OK"),
                       On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) { d.m_buttonCancel->click(); })});
        const QStringList messages =
            driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), *branch); });
        QCOMPARE(messages, QStringList{"You did not make any changes.\nPlease select a new branch type or another "
                                       "owner, or click Cancel to make no changes."});
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(session.History("Dev"), QStringList{kMade});
    }

    // The first three statuses let the user correct the input or try again, so the dialog stays
    // open; 16 stands for the others, which close it.
    void refusals_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("165 illegal name") << 165 << true;
        QTest::newRow("166 not unique") << 166 << true;
        QTest::newRow("106 cache busy") << 106 << true;
        QTest::newRow("16 other") << 16 << false;
    }
    void refusals() {
        QFETCH(int, status);
        QFETCH(bool, staysOpen);
        // The status goes to the server as text, so the first row gives error-status=165. The
        // branches made by Workspace must still succeed, or the check of the record below stops
        // the test.
        LoggedInWindow session(Seed({"--fault", "error-type=1637", "--fault", "error-status=" + std::to_string(status)}));
        QVERIFY2(session.ok(), session.error().c_str());
        std::unique_ptr<CMOXBranch> branch = Workspace(session, "Dev");
        QVERIFY(branch);
        const uint32_t owner = branch->m_ownerUserID;
        int result = -1;
        bool stillShown = false;
        std::deque<tmoxqtest::Step> steps{On<CChangeBranchTypeDlg>([](CChangeBranchTypeDlg& d) {
                                              Choose(d.m_comboOwner, "carl");
                                              d.m_editNewName->setText("Dev 2");
                                              d.m_buttonOK->click();
                                          }),
                                          Answer("OK")};
        // Only a dialog that stays open needs a step to cancel it, or exec would not return. With
        // 16 the dialog has closed itself, the step would find no window, and stillShown keeps its
        // false.
        if (staysOpen)
            steps.push_back(On<CChangeBranchTypeDlg>([&](CChangeBranchTypeDlg& d) {
                stillShown = d.isVisible();
                d.m_buttonCancel->click();
            }));
        Driver driver(steps);
        const QStringList messages =
            driver.Run([&] { result = MOXChangeBranchType(&session.window(), &session.window(), *branch); });
        QCOMPARE(messages.size(), 1);
        // Only the start of the message is fixed here; the rest may differ with the status.
        QVERIFY2(messages.first().startsWith("Error changing branch: "), qPrintable(messages.first()));
        QCOMPARE(stillShown, staysOpen);
        // Rejected in all rows, whether the user cancelled after the message or the dialog closed
        // by itself.
        QCOMPARE(result, int(QDialog::Rejected));
        // The record changes only on success.
        QCOMPARE(branch->m_name, CZQString("Dev"));
        QCOMPARE(branch->m_ownerUserID, owner);
    }
};
// Qt Test finds the tests through the class's meta-object: each private slot is a test, except
// those ending in _data, which supply rows.
TMOX_QTEST_CLASS(CChangeBranchTypeDlgTest)

#include "CChangeBranchTypeDlg_test.moc"

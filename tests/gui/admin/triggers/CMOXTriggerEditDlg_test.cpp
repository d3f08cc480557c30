// The trigger editor and its action dialog: the summary sentences as a
// table, OK's questions and refusals in order (a refusal after a Yes leaves
// the working trigger as it was), Cancel, the personal mode, the action
// buttons that order actions, the timing question and the mainline test of
// repository paths.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>
#include <deque>
#include <memory>
#include <type_traits>

#include "foundation/records/CEmailTemplate.h"
#include "gui/admin/triggers/CMOXAddEditTriggerActionDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXTriggerAction.h"
#include "records/CMOXRule.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXTrigger.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NamedControls.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;

// Button texts are matched with their mnemonic ampersand, so "Yes" without it is a different text.
// The answers columns of acceptSequence_data use these same constants.
const QString kYes = QStringLiteral("&Yes");
const QString kNo = QStringLiteral("&No");

// Returns a new action for AddAction to take; no test here deletes one. The message is what tells
// otherwise equal denies apart: moveButtons makes three with "a", "b" and "c" and reads their
// order back from it.
CMOXTriggerAction* Deny(const char* message = "no") {
    auto* action = new CMOXTriggerDenyAction();
    action->m_message = CZQString(message);
    return action;
}

// The default path is also the text the "three actions" summary row expects, so changing it here
// breaks that row.
CMOXTriggerAction* Script(const char* path = "/bin/true") {
    auto* action = new CMOXTriggerScriptAction();
    action->m_path = CZQString(path);
    return action;
}

// Each name becomes a recipient with an empty second argument, the form that the summary lists
// under [users: ...]. With no names the action has no recipients at all, which the "email" summary
// row relies on.
CMOXTriggerAction* Email(std::initializer_list<const char*> users = {}) {
    auto* action = new CMOXTriggerEmailAction();
    for (const char* user : users) action->AddEmailRecipient(new CMOXMailRecipient(CZQString(user), CZQString(), 1, 1));
    return action;
}

// Builds the caller's trigger for a test. The actions are added in list order, and
// FetchTriggerActionAt counts from 1, so the first one listed is at index 1. m_enabled is left at
// its default, which cancelLeavesCallersTrigger reads as 1.
std::unique_ptr<CMOXTrigger> Trigger(int16_t event, bool after, std::initializer_list<CMOXTriggerAction*> actions,
                                     const char* name = "T") {
    auto trigger = std::make_unique<CMOXTrigger>();
    trigger->m_name = CZQString(name);
    trigger->m_branchID = CMOXTrigger::kAllBranches;
    trigger->m_eventID = event;
    trigger->m_afterEvent = after ? 1 : 0;
    for (CMOXTriggerAction* action : actions) trigger->AddAction(action);
    return trigger;
}

// The box wraps long texts at blanks: compared without white space.
QStringList Squashed(QStringList texts) {
    // Line feeds go as well as blanks: "trigger.\nContinuing" becomes "trigger.Continuing". Both
    // sides of a comparison must pass through here, and a wrong number of blanks in a message goes
    // unnoticed.
    for (QString& text : texts) text.remove(QRegularExpression(QStringLiteral("\\s")));
    return texts;
}

// Runs body with the steps answering the boxes it opens; the texts shown.
QStringList Run(std::deque<tmoxqtest::Step> steps, const std::function<void()>& body) {
    // Every call gets a fresh Driver, so steps do not carry over from one call to the next.
    // Leftover steps do no harm: forcedTimingAskedOnce supplies two answers and expects a single
    // box.
    Driver driver(std::move(steps));
    return driver.Run(body);
}

// The dialog with its held-aside conditions in reach.
class HeldAsideTriggerEditDlg : public CMOXTriggerEditDlg {
public:
    using CMOXTriggerEditDlg::CMOXTriggerEditDlg;
    using CMOXTriggerEditDlg::m_setAsidePreConditions;
};

// Adds a custom field condition row as the list shows one, then clicks it
// to the other state.
void ClickCustomFieldRow(CMOXTriggerEditDlg& dialog, uint32_t id, bool checkedBefore) {
    // Flags, id and first state are set while the item belongs to no list, when a change signals
    // nothing. The id must be in Qt::UserRole, where the rows keep theirs.
    auto* row = new QListWidgetItem(QStringLiteral("field"));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setData(Qt::UserRole, id);
    row->setCheckState(checkedBefore ? Qt::Checked : Qt::Unchecked);
    // The list takes ownership of the row here, so the test must not delete it.
    dialog.m_listPreConditions->addItem(row);
    // Only this change happens inside the list and so emits itemChanged, just as a user's click
    // would. With checkedBefore true the dialog sees one change, from checked to unchecked.
    row->setCheckState(checkedBefore ? Qt::Unchecked : Qt::Checked);
}

}  // namespace

// The dialog takes the caller's pointer, the slot, by reference and edits a working trigger of its
// own. OK points the slot at the working trigger, while Cancel or a refusal leaves it alone. Tests
// with a stored trigger therefore keep it in a unique_ptr called original or trigger and pass a
// separate raw pointer, so they can compare both afterwards.
class CMOXTriggerEditDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so it has run by the time any dialog
    // is built.
    void initTestCase() { MOXLoadAllResources(); }

    void summarySentences_data() {
        // The kind picks what summarySentences adds to its base trigger; the expected text is
        // compared exactly, blanks included.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The repository text ends in a blank of its own, as newTriggerDefaults also sees in row
        // 0. With nothing after it, two blanks stand before the dashes; after a rule such as [*.c]
        // there is only one.
        QTest::newRow("new trigger")
            << "new"
            << "Trigger applies to files in branch [<all branches>] and in repository [<all repositories>]  -- after "
               "an event when the file version is updated -- ";
        QTest::newRow("commit and a file name rule")
            << "commit"
            << "Trigger applies to files in branch [<all branches>] and in repository [<all repositories>] and it is "
               "part of a changelist commit and filename [does] [match] [*.c] -- after an event when the file version "
               "is updated -- ";
        QTest::newRow("move repository, recursive")
            << "repo"
            << "Trigger applies to repository [Demo/src] [recursively] in branch [<all branches>]  -- before an event "
               "on a [Move repository] -- ";
        QTest::newRow("code review, all branches: no branch text, first rule with where")
            << "review"
            << "Trigger applies to code reviews where user performing event [is in list] [alice] -- after an event "
               "on every [code review] event -- ";
        // Every number above 51 counts as every file event, just as 52 does in
        // triggerWhenRowOfAnEvent_data.
        QTest::newRow("event 60 reads every file event")
            << "60" << "Trigger applies to files  -- after an event on every file event -- ";
        // The event text is empty, so the blank before it and the blank after it meet: two blanks
        // between "event" and the dashes.
        QTest::newRow("event 17 without a state rule writes no event")
            << "17" << "Trigger applies to files  -- after an event  -- ";
        // Each action's text ends in a blank. The first two are joined by a comma and the last by
        // "and", which gives the blank before the comma and the two blanks before "-- (Run Once)".
        QTest::newRow("three actions and run once")
            << "three"
            << "Trigger applies to files  -- before an event when the file is created -- Prevent the event with message "
               "\"no\" , Append comment with \"more\" and Run script located at \"/bin/true\"  -- (Run Once)";
        QTest::newRow("e-mail without recipients, state of the default")
            << "email"
            << "Email notification applies to files  -- after an event when the file version is updated -- Send emails "
               "to\" and Set state to \"<Default State>\" with comment \"c\" ";
        QTest::newRow("e-mail recipients in their order of kinds")
            << "recipients"
            << "Trigger applies to files  -- after an event when the file version is updated -- Send emails to "
               "\"[current user]; [authors]; [users: alice, bob]; [additional emails: <x@y>]\" ";
    }

    void summarySentences() {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        auto trigger = Trigger(1, true, {});
        // The base trigger names no branch, so rows such as "60" read "applies to files" with no
        // branch or repository text. Kinds that expect that text set kAllBranches again below.
        trigger->m_branchID = CMOXTrigger::kNoBranch;
        bool notification = false;
        if (kind == "new") {
            trigger->m_branchID = CMOXTrigger::kAllBranches;
        } else if (kind == "commit") {
            trigger->m_branchID = CMOXTrigger::kAllBranches;
            trigger->m_changelistCommit = 1;
            auto* rule = new CMOXTextRule(4);
            rule->m_pattern = CZQString("*.c");
            trigger->AddPreConditionRule(rule);
        } else if (kind == "repo") {
            trigger->m_branchID = CMOXTrigger::kAllBranches;
            trigger->m_eventID = 25;
            trigger->m_afterEvent = 0;
            trigger->m_repositoryPath = CZQString("Demo/src");
            trigger->m_recursive = 1;
        } else if (kind == "review") {
            // All branches is set on purpose although the expected text has no branch part: it
            // shows that a code review trigger leaves the branch out, not that none was set.
            trigger->m_branchID = CMOXTrigger::kAllBranches;
            trigger->m_eventID = 31;
            auto* rule = new CMOXUserRule(0);
            rule->m_category = CMOXRule::kCategoryEventUser;
            rule->m_userNames.AddStringToList("alice");
            trigger->AddPreConditionRule(rule);
        } else if (kind == "60") {
            trigger->m_eventID = 60;
        } else if (kind == "17") {
            trigger->m_eventID = 17;
        } else if (kind == "three") {
            trigger->m_eventID = 2;
            trigger->m_afterEvent = 0;
            trigger->m_runOnce = 1;
            auto* comment = new CMOXTriggerCommentAction();
            comment->m_text = CZQString("more");
            trigger->AddAction(Deny());
            trigger->AddAction(comment);
            trigger->AddAction(Script());
        } else if (kind == "email") {
            // The flag changes the opening words from "Trigger applies" to "Email notification
            // applies"; the trigger itself is built like the others.
            notification = true;
            auto* state = new CMOXTriggerStateAction();
            // Only the comment is set. No state is chosen, so the sentence falls back to "<Default
            // State>".
            state->m_comment = CZQString("c");
            trigger->AddAction(Email());
            trigger->AddAction(state);
        } else if (kind == "recipients") {
            auto* action = new CMOXTriggerEmailAction();
            // The kinds are added mixed so that the grouping shows: bob comes after two other
            // recipients yet is listed with alice, and the one with a filled second argument moves
            // to the end as an additional e-mail.
            action->AddEmailRecipient(new CMOXMailRecipient(CZQString("alice"), CZQString(), 1, 1));
            action->AddEmailRecipient(new CMOXMailRecipient(CZQString("<x@y>"), CZQString("x@y"), 1, 1));
            action->AddEmailRecipient(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, false, 1, 1, 1));
            action->AddEmailRecipient(new CMOXMailRecipient(CZQString("bob"), CZQString(), 1, 1));
            action->AddEmailRecipient(new CMOXMailRecipient(CZQString(), CZQString(), 0, 0, true, 1, 1, 0));
            trigger->AddAction(action);
        }
        // The document is null, so these rows keep to texts the trigger itself holds. A name that
        // has to be looked up by record id is tested in ruleSentences.
        QCOMPARE(CMOXTriggerEditDlg::GetSummaryTextForTrigger(nullptr, trigger.get(), notification), expected);
    }

    // The sentence of one precondition rule by its category and field id in
    // each kind of trigger: the condition's own prefix, an empty prefix
    // where the kind's table has none or the condition is not one of the
    // table's (the sentence then starts with the wording's blank), the
    // group sentences, the unaddressed-comments entry alone, and the empty
    // text only where the kind names no such condition.
    void ruleSentences_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("kind");  // text, user, group, check
        QTest::addColumn<QString>("trigger");  // file, repo, review
        QTest::addColumn<QString>("sentence");
        QTest::newRow("file name") << 0 << 4 << "text" << "file" << "filename [does] [match] [rv]";
        QTest::newRow("file name, move repository") << 0 << 4 << "text" << "repo" << "";
        QTest::newRow("repository name, move repository")
            << 0 << 23 << "text" << "repo" << "repository name [does] [match] [rv]";
        QTest::newRow("repository name, file event") << 0 << 23 << "text" << "file" << "";
        QTest::newRow("an item field of no row") << 0 << 99 << "text" << "file" << " [does] [match] [rv]";
        // A text rule of category 5 in a file event has no prefix, but the sentence is still
        // written, starting with its blank. Compare the author group below, which keeps its prefix
        // in a file event.
        QTest::newRow("review name, file event") << 5 << 2 << "text" << "file" << " [does] [match] [rv]";
        QTest::newRow("review name") << 5 << 2 << "text" << "review" << "code review name [does] [match] [rv]";
        QTest::newRow("a review field of no row") << 5 << 3 << "text" << "review" << " [does] [match] [rv]";
        QTest::newRow("user of any field") << 1 << 7 << "user" << "file"
                                          << "user performing event [is in list] [alice]";
        QTest::newRow("group of any field") << 2 << 5 << "group" << "file"
                                           << "user performing event [is] in security group [Reviewers]";
        QTest::newRow("author group, file event") << 5 << 9 << "group" << "file"
                                                 << "author [is] in security group [Reviewers]";
        QTest::newRow("unaddressed comments") << 6 << 11 << "check" << "review" << "unaddressed code review comments";
        // For this entry a file event gives no sentence at all, not one with an empty prefix.
        QTest::newRow("unaddressed comments, file event") << 6 << 11 << "check" << "file" << "";
        QTest::newRow("another category") << 4 << 1 << "text" << "file" << " [does] [match] [rv]";
    }
    void ruleSentences() {
        QFETCH(int, category);
        QFETCH(int, field);
        QFETCH(QString, kind);
        QFETCH(QString, trigger);
        QFETCH(QString, sentence);
        CMOXClientDoc doc;
        auto* groups = new CMOXSecurityGroupList();
        auto* reviewers = new CMOXSecurityGroup();
        // The id has to equal the group rule's m_value of 3 below: the sentence finds "Reviewers"
        // by looking that number up in the document's cached groups.
        reviewers->SetDBRecordID(3);
        reviewers->m_name = "Reviewers";
        groups->AddMOXSecurityGroupToList(reviewers);
        doc.ClientCache()->SetSecurityGroupListCache(groups, CVRDateTime());
        // The rule is never added to a trigger, so the test has to own it.
        std::unique_ptr<CMOXRule> rule;
        if (kind == "text") {
            auto* text = new CMOXTextRule(static_cast<uint32_t>(field));
            text->m_pattern = CZQString("rv");
            rule.reset(text);
        } else if (kind == "user") {
            auto* user = new CMOXUserRule(static_cast<uint32_t>(field));
            user->m_userNames.AddStringToList("alice");
            rule.reset(user);
        } else if (kind == "group") {
            auto* group = new CMOXIntegerRule(static_cast<uint32_t>(field));
            group->m_value = 3;
            rule.reset(group);
        } else {
            // Reached for "check", the one kind not named in a condition above.
            auto* check = new CMOXCheckBoxRule(static_cast<uint32_t>(field));
            check->m_checked = 1;
            rule.reset(check);
        }
        // Set for all kinds after construction, so that the row's category replaces whatever the
        // constructor chose. The category and the field id together select the prefix.
        rule->m_category = category;
        rule->m_fieldID = static_cast<uint32_t>(field);
        // At most one flag is true: "repo" sets the third argument, "review" the fourth, and
        // "file" leaves both false and so means a file event.
        QCOMPARE(CMOXTriggerEditDlg::GetStringForRule(&doc, rule.get(), trigger == "repo", trigger == "review"),
                 sentence);
    }

    // The custom field name of a rule, as a QString: the cached definition
    // with the rule's field id (a deleted one too), shown escaped; the empty
    // text with no rule, no cache or no such definition.
    void customFieldNameOfARule() {
        // Checked at compile time, because a different string type might convert silently in the
        // comparisons below. The call inside decltype is not evaluated, so its null arguments are
        // never used.
        static_assert(std::is_same<decltype(CMOXTriggerEditDlg::GetCustomFieldNameFromRule(nullptr, nullptr)),
                                   QString>::value,
                      "the custom field name is a QString");
        CMOXClientDoc doc;
        CMOXTextRule rule(1000);
        // No custom field cache has been set yet, so this is the case without a cache.
        QCOMPARE(CMOXTriggerEditDlg::GetCustomFieldNameFromRule(&doc, &rule), QString());
        auto* list = new CMOXCustomFieldList();
        // The literal is split because a hex escape in C++ takes as many digits as follow:
        // unsplit, the first "e" of "exe" would be read as part of the escape.
        auto* ticket = new CMOXCustomTextField("Lab\xE2\x80\xAE" "exe", "TICKET", 1, "", 10);
        ticket->SetDBRecordID(1000);
        list->AddCustomField(ticket);
        auto* gone = new CMOXCustomTextField("Plan", "PLAN", 2, "", 10);
        gone->SetDBRecordID(1001);
        // Marked for deletion but still in the list, so a rule on field 1001 must still find the
        // name "Plan".
        gone->SetMarkedForDeletion(true);
        list->AddCustomField(gone);
        doc.ClientCache()->SetCustomFieldCache(list, tmoxqtest::CacheStamp(100));
        const char* const overridden = "Lab\xE2\x80\xAE" "exe";
        const struct {
            uint32_t field;
            const char* name;
        } rows[] = {{1000, overridden}, {1001, "Plan"}, {1002, ""}};
        for (const auto& row : rows) {
            // One rule serves all rows, since only its field id decides the result. No definition
            // has id 1002, so that row expects the empty text.
            rule.m_fieldID = row.field;
            QCOMPARE(CMOXTriggerEditDlg::GetCustomFieldNameFromRule(&doc, &rule), ToShownQString(CZQString(row.name)));
        }
        // Guards the loop above: if escaping left this name as it is, the first row would pass
        // even when the raw name was returned.
        QVERIFY(ToShownQString(CZQString(overridden)) != QString::fromUtf8(overridden));
        QCOMPARE(CMOXTriggerEditDlg::GetCustomFieldNameFromRule(&doc, nullptr), QString());
    }

    // The precondition rows each kind of trigger shows, and the status rule
    // of a code review file trigger in its Trigger When row.
    void preconditionRowsPerKind_data() {
        QTest::addColumn<int>("event");
        // These are the ids in Qt::UserRole in the order of the list, so a changed order fails as
        // well as a missing or extra row.
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("file event") << 1 << QList<int>{0, 1, 3, 4, 5, 6};
        // Compared with a file event, row 2 (the repository name) replaces row 1 (the file name),
        // and row 4 goes.
        QTest::newRow("move repository") << 25 << QList<int>{0, 2, 3, 5, 6};
        // Row 3, the changelist commit, goes and rows 7 to 15 come in. A code review file trigger
        // shows the same set.
        QTest::newRow("code review") << 31 << QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        QTest::newRow("code review file") << 40 << QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    }

    void preconditionRowsPerKind() {
        QFETCH(int, event);
        QFETCH(QList<int>, rows);
        auto trigger = Trigger(static_cast<int16_t>(event), true, {});
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        QList<int> shown;
        // Rows that do not suit the kind are hidden rather than removed, so count() covers them
        // too and each must be asked. isHidden() works although the dialog is never shown.
        for (int i = 0; i < dialog.m_listPreConditions->count(); ++i)
            if (!dialog.m_listPreConditions->item(i)->isHidden())
                shown << dialog.m_listPreConditions->item(i)->data(Qt::UserRole).toInt();
        QCOMPARE(shown, rows);
    }

    // The trigger-when row checked for an event: 0 and numbers above 51 on
    // "every file event" (row 0), any other number not in the table on its
    // "on a [...]" row (2).
    void triggerWhenRowOfAnEvent_data() {
        QTest::addColumn<int>("event");
        // The code is the row's Qt::UserRole value, not its position in the list and not an event
        // number: event 4 is found on code 2.
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("52") << 52 << 0;
        QTest::newRow("-3") << -3 << 2;
        QTest::newRow("4") << 4 << 2;
    }
    void triggerWhenRowOfAnEvent() {
        QFETCH(int, event);
        QFETCH(int, code);
        auto trigger = Trigger(static_cast<int16_t>(event), true, {});
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        // Stays -1 when no row is checked, which no expected code equals, so a list without a
        // choice fails.
        int chosen = -1;
        // These rows act as radio buttons and keep their state in the delegate's CheckedRole, so
        // checkState() would not tell which is chosen.
        for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
            if (dialog.m_listTriggerWhen->item(i)->data(CVRRadioListDelegate::CheckedRole).toBool())
                chosen = dialog.m_listTriggerWhen->item(i)->data(Qt::UserRole).toInt();
        QCOMPARE(chosen, code);
    }

    // A status rule of a code review or code review file trigger shows the
    // rule's own summary sentence, in the Trigger When row (events 32 and
    // 41) and the summary, and in the status precondition rows (9 and 15).
    void reviewStatusRows_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("precondition");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("file status, approved") << 41 << 6 << false << QList<int>{4}
                                                << "when resulting [code review file] status [is in list] [Approved]";
        QTest::newRow("file status, none")
            << 41 << 6 << false << QList<int>{0, 4}
            << "when resulting [code review file] status [is in list] [<none>, Approved]";
        QTest::newRow("review status")
            << 32 << 5 << false << QList<int>{1, 4}
            << "when resulting [code review] status [is in list] [Work in progress, Approved]";
        // The sentence starts with a blank because it is only the end of the row's text: the row
        // puts its own prefix before it.
        QTest::newRow("review status condition") << 31 << 5 << true << QList<int>{1, 4}
                                                 << " [is in list] [Work in progress, Approved]";
        QTest::newRow("file status condition") << 40 << 6 << true << QList<int>{0, 4}
                                               << " [is in list] [<none>, Approved]";
    }
    void reviewStatusRows() {
        QFETCH(int, event);
        QFETCH(int, category);
        QFETCH(bool, precondition);
        QFETCH(QList<int>, ids);
        QFETCH(QString, sentence);
        auto trigger = Trigger(static_cast<int16_t>(event), true, {});
        // The same field id 4 serves both kinds of status; the category set next tells a code
        // review (5) from a code review file (6).
        auto* rule = new CMOXRecordIDListRule(4);
        rule->m_category = category;
        for (int id : ids) rule->m_ids.AddUInt32(static_cast<uint32_t>(id));
        if (precondition)
            trigger->AddPreConditionRule(rule);
        else
            trigger->AddTriggerWhenRule(rule);
        CMOXTrigger* slot = trigger.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        if (precondition) {
            // Category 5 leads to row 9 and category 6 to row 15; these are ids, so the row is
            // then searched for by Qt::UserRole.
            const int row = category == CMOXRule::kCategoryCodeReview ? 9 : 15;
            QListWidgetItem* item = nullptr;
            for (int i = 0; i < dialog.m_listPreConditions->count(); ++i)
                if (dialog.m_listPreConditions->item(i)->data(Qt::UserRole).toInt() == row)
                    item = dialog.m_listPreConditions->item(i);
            // Stops the test here if the row is missing, since the next lines use the pointer.
            QVERIFY(item);
            QCOMPARE(item->checkState(), Qt::Checked);
            // Only the end is compared, which leaves the row's prefix out of this test.
            QVERIFY2(item->text().endsWith(sentence), qPrintable(item->text()));
            return;
        }
        QString chosen;
        for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
            if (dialog.m_listTriggerWhen->item(i)->data(CVRRadioListDelegate::CheckedRole).toBool())
                chosen = dialog.m_listTriggerWhen->item(i)->text();
        QCOMPARE(chosen, sentence);
        // The row's text is set into the summary unchanged, between the timing words and the
        // dashes, so both places must produce the same sentence.
        QVERIFY2(dialog.m_editSummary->toPlainText().contains("-- after an event " + sentence + " -- "),
                 qPrintable(dialog.m_editSummary->toPlainText()));
    }

    // The form's controls by object name with their texts, and the three
    // tabs in order.
    void formControlsByName() {
        // A null pointer in the slot means a new trigger, so the dialog shows its texts for adding
        // one.
        CMOXTrigger* slot = nullptr;
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        const tmoxqtest::NamedControl rows[] = {
            {"m_labelDescription", "Trigger Name:"},
            {"m_radioPreTrigger", "Perform trigger before event occurs"},
            {"m_radioPostTrigger", "Perform trigger after event occurs"},
            {"m_buttonTop", "&Top"},
            {"m_buttonMoveUp", "Move &Up"},
            {"m_buttonMoveDown", "&Move Down"},
            {"m_buttonBottom", "&Bottom"},
            {"m_buttonAdd", "&Add..."},
            {"m_buttonEdit", "&Edit..."},
            {"m_buttonDelete", "&Delete"},
            {"m_labelErrorMessage", ""},
            {"m_labelSummary", "Summary:"},
            {"m_checkEnabled", "Enabled"},
            {"m_checkDisableAfterRun", "Disable trigger after it runs once"},
            {"m_checkConsolidateEmailNotif", "&Consolidate multiple file events into one email"},
            {"m_buttonEditEmailTemplate", "&Edit Email Template..."},
            {"m_buttonOk", "OK"},
            {"m_buttonCancel", "Cancel"},
        };
        // The faults are joined into one text, so a failing run prints them all together instead
        // of stopping at the first.
        QCOMPARE(tmoxqtest::NamedControlFaults(dialog, rows).join("; "), QString());
        auto* tabs = dialog.findChild<QTabWidget*>("m_tabwidgetTriggers");
        QVERIFY(tabs);
        const char* const pages[][2] = {{"m_tabTriggerWhen", "Trigger When"},
                                        {"m_tabPreConditions", "Preconditions"},
                                        {"m_tabActions", "Actions"}};
        // Checked before the loop because widget(i) returns null for a page that does not exist.
        QCOMPARE(tabs->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), QString(pages[i][0]));
            QCOMPARE(tabs->tabText(i), QString(pages[i][1]));
        }
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(dialog.m_editSummary->whatsThis(), QStringLiteral("Summary text"));
    }

    // Without a remembered layout the editor opens as tall as its size
    // hint and as wide as its hints make it (their mean, widened no more
    // than the height's proportion asks), not at a width of its own.
    void firstShowSize() {
        CMOXTrigger* slot = nullptr;
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        // Both hints are read before the dialog is shown, so they describe the form as laid out
        // for its first opening.
        const QSize hint = dialog.sizeHint(), least = dialog.minimumSizeHint();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The height's share is the height divided by 1.25, plus 1 for the cut-off fraction. A
        // hint of 600 by 900 gives 721, so up to 721 is allowed; with a least width of 400 the
        // lower bound is (600 + 400) / 2 = 500.
        const int widest = qMax(hint.width(), int(hint.height() / 1.25) + 1);
        QVERIFY2(dialog.width() >= (hint.width() + least.width()) / 2 && dialog.width() <= widest,
                 qPrintable(QString("%1 of %2..%3")
                                .arg(dialog.width())
                                .arg((hint.width() + least.width()) / 2)
                                .arg(widest)));
    }

    void newTriggerDefaults() {
        CMOXTrigger* slot = nullptr;
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        // The title follows from the null slot: with a stored trigger it is "Edit Trigger", as in
        // cancelLeavesCallersTrigger.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Trigger"));
        QVERIFY(dialog.m_radioPostTrigger->isChecked());
        QVERIFY(dialog.m_radioPreTrigger->isEnabled() && dialog.m_radioPostTrigger->isEnabled());
        QVERIFY(dialog.m_checkEnabled->isChecked());
        QVERIFY(!dialog.m_checkDisableAfterRun->isChecked());
        // All checked rows are collected, not just one, so a second checked row would fail too.
        QStringList chosen;
        for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
            if (dialog.m_listTriggerWhen->item(i)->data(CVRRadioListDelegate::CheckedRole).toBool())
                chosen << dialog.m_listTriggerWhen->item(i)->text();
        QCOMPARE(chosen, QStringList{"when the file version is updated"});
        QCOMPARE(dialog.m_listPreConditions->item(0)->text(),
                 QStringLiteral("in branch [<all branches>] and in repository [<all repositories>] "));
        // The row shows its all-branches text although it is unticked: the text is what applies by
        // default, not a condition someone chose.
        QCOMPARE(dialog.m_listPreConditions->item(0)->checkState(), Qt::Unchecked);
        // isHidden() tells whether the box itself was hidden; isVisible() would be false for every
        // control here, since the dialog is never shown.
        QVERIFY(dialog.m_checkConsolidateEmailNotif->isHidden());
        QVERIFY(dialog.m_tabwidgetTriggers->indexOf(dialog.m_tabActions) >= 0);
    }

    // OK's questions and errors in their order; each refusal keeps the
    // dialog open, and a refusal after a Yes leaves the working trigger (its
    // actions, its enabled flag, its name) as it was, and the caller's too.
    void acceptSequence_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("accepted");
        // Compared only for accepted rows. After a refusal the count must equal the one taken just
        // before OK, so the 0 in the refused "none" rows decides nothing.
        QTest::addColumn<int>("actionsAfter");
        // Checked for every row: a refusal leaves the trigger enabled, and of the accepted ones
        // only those left without actions are disabled.
        QTest::addColumn<bool>("enabledAfter");
        const QString pre = "You have not selected any preconditions. Are you sure you want to apply this trigger to "
                            "files in all branches?";
        const QString none = "You have not specified any valid actions for this trigger.\nContinuing will save the "
                             "trigger in a disabled state.\n\nDo you want to continue?";
        const QString allBad = "You have not specified any valid actions.\nContinuing will delete all invalid actions "
                               "specified and save the trigger in a disabled state.\n\nDo you want to continue?";
        const QString someBad = "You have specified invalid actions.\nContinuing will delete all invalid actions "
                                "specified and save the trigger.\n\nDo you want to continue?";
        const QString runOnce = "Cannot save trigger: (Run Once) is not supported for triggers used to deny promote "
                                "or rebase events.";
        // The name is checked before anything is asked, so the precondition question does not
        // appear. The name is three blanks, which counts as empty.
        QTest::newRow("blank name") << "blank" << QStringList{}
                                    << QStringList{"Cannot save trigger: Please enter a name for the trigger."} << false
                                    << 0 << true;
        QTest::newRow("no precondition, No") << "none" << QStringList{kNo} << QStringList{pre} << false << 0 << true;
        QTest::newRow("no actions, Yes: saved disabled")
            << "none" << QStringList{kYes, kYes} << QStringList{pre, none} << true << 0 << false;
        // Closing the precondition question is no No: the checks go on.
        QTest::newRow("no precondition, box closed, then No")
            << "none" << QStringList{"<close>", kNo} << QStringList{pre, none} << false << 0 << true;
        QTest::newRow("no actions, No") << "none" << QStringList{kYes, kNo} << QStringList{pre, none} << false << 0
                                        << true;
        // The only action is a deny after the event, which is invalid there; deleting it leaves 0
        // actions, hence the disabled state.
        QTest::newRow("all invalid, Yes: none left, disabled")
            << "allbad" << QStringList{kYes, kYes} << QStringList{pre, allBad} << true << 0 << false;
        // Of the deny, the script and the e-mail only the deny is invalid after the event, so 2
        // actions remain and the trigger stays enabled.
        QTest::newRow("one of three invalid, Yes: two left, enabled")
            << "somebad" << QStringList{kYes, kYes} << QStringList{pre, someBad} << true << 2 << true;
        // The Yes would leave only the deny, yet both actions must still be there after the
        // refusal. The deletion may therefore be carried out only once every later check has
        // passed.
        QTest::newRow("Yes to invalid actions, then run once refused: nothing deleted")
            << "runonce" << QStringList{kYes, kYes} << QStringList{pre, someBad, runOnce} << false << 2 << true;
    }

    void acceptSequence() {
        QFETCH(QString, kind);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, shown);
        QFETCH(bool, accepted);
        QFETCH(int, actionsAfter);
        QFETCH(bool, enabledAfter);
        std::unique_ptr<CMOXTrigger> original;
        if (kind == "blank" || kind == "none")
            original = Trigger(1, true, {}, kind == "blank" ? "   " : "T");
        else if (kind == "allbad")
            original = Trigger(1, true, {Deny()});  // deny runs only before an event
        else if (kind == "somebad")
            original = Trigger(1, true, {Deny(), Script(), Email({"alice"})});
        else
            // Before a rebase e-mail is invalid; run once with a deny is refused.
            original = Trigger(8, false, {Deny(), Email({"alice"})});
        // Set before the dialog is built, because the dialog edits its own working trigger and
        // would not see a later change.
        if (kind == "runonce") original->m_runOnce = 1;
        CMOXTrigger* slot = original.get();
        std::unique_ptr<CMOXTriggerEditDlg> dialog;
        // Opening a trigger with actions invalid after the event asks first.
        Run({Answer(kYes), Answer(kYes)}, [&] { dialog = std::make_unique<CMOXTriggerEditDlg>(nullptr, false, slot, nullptr); });
        // Counted after opening, so that what follows measures OK alone. The last check of this
        // test compares the caller's trigger with the same number.
        const int before = static_cast<int>(dialog->GetWorkingTrigger()->GetActions().GetCount());
        // Gives the result a known start. The dialog is not run with exec(), so only a successful
        // accept() changes it.
        dialog->setResult(QDialog::Rejected);
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers)
            steps.push_back(answer != "<close>" ? Answer(answer) : tmoxqtest::Step([](QWidget* modal) {
                // Rejects the box without pressing a button, which is how closing it counts. The
                // step returns false for a widget that is no dialog and true once it has closed
                // one.
                auto* box = qobject_cast<QDialog*>(modal);
                if (!box) return false;
                box->reject();
                return true;
            }));
        const QStringList texts = Run(std::move(steps), [&] { dialog->accept(); });
        // The list pins the number and order of the boxes as well as their texts.
        QCOMPARE(Squashed(texts), Squashed(shown));
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        const CMOXTrigger* working = dialog->GetWorkingTrigger();
        QCOMPARE(static_cast<int>(working->GetActions().GetCount()), accepted ? actionsAfter : before);
        QCOMPARE(working->m_enabled != 0, enabledAfter);
        if (accepted) {
            // After OK the caller's pointer is the working trigger itself, not a copy of it.
            QCOMPARE(slot, working);
        } else {
            QCOMPARE(slot, original.get());
            QCOMPARE(ToQString(working->m_name), ToQString(original->m_name));
        }
        // The caller's trigger is never touched.
        QCOMPARE(static_cast<int>(original->GetActions().GetCount()), before);
    }

    void cancelLeavesCallersTrigger() {
        auto original = Trigger(2, true, {Script()});
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Trigger"));
        // Three kinds of change are made, to the name, the enabled flag and the actions, and each
        // is checked on the original after Cancel.
        dialog.m_editDescription->setText("changed");
        dialog.m_checkEnabled->setChecked(false);
        // Delete acts on the selected rows, so without this line the click would remove nothing.
        dialog.m_listActions->item(0)->setSelected(true);
        dialog.m_buttonDelete->click();
        // Shows that the deletion did reach the working trigger; otherwise the unchanged original
        // below would prove nothing.
        QCOMPARE(dialog.GetWorkingTrigger()->GetActions().GetCount(), 0u);
        dialog.reject();
        QCOMPARE(slot, original.get());
        QCOMPARE(original->GetActions().GetCount(), 1u);
        QCOMPARE(original->m_enabled, uint8_t(1));
        QCOMPARE(ToQString(original->m_name), QStringLiteral("T"));
    }

    void personalMode() {
        // The second argument chooses the personal mode, and with the null slot it gives the title
        // for adding.
        CMOXTrigger* slot = nullptr;
        CMOXTriggerEditDlg dialog(nullptr, true, slot, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add My Email Notification"));
        // The page is taken out of the tab widget rather than hidden, so its index is -1; in the
        // ordinary mode it is 0 or more.
        QCOMPARE(dialog.m_tabwidgetTriggers->indexOf(dialog.m_tabActions), -1);
        QVERIFY(dialog.m_radioPreTrigger->isHidden() && dialog.m_radioPostTrigger->isHidden());
        QCOMPARE(dialog.m_checkDisableAfterRun->text(), QStringLiteral("Disable email notification after it runs once"));
        // A name is needed here: with a blank one OK would stop at the name and never reach the
        // check for e-mail actions.
        dialog.m_editDescription->setText("mine");
        dialog.setResult(QDialog::Rejected);
        // Without a document there is no user to address: nothing to save.
        const QStringList texts = Run({Answer(kYes)}, [&] { dialog.accept(); });
        // Text 0 is the precondition question, answered with Yes, so the refusal is text 1.
        // value() returns an empty string instead of failing hard when there was no second box.
        QCOMPARE(texts.value(1), QStringLiteral("Cannot save email notification: No email actions have been specified."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(slot, nullptr);
    }

    // The Consolidate box of a notification is its first e-mail action's.
    void personalConsolidate() {
        // The cast holds because Email always makes this type. The pointer is kept so the caller's
        // action can be checked at the end; the trigger takes the action below.
        auto* email = static_cast<CMOXTriggerEmailAction*>(Email({"alice"}));
        // Cleared so that the unchecked box can only come from this action.
        email->m_consolidate = 0;
        auto original = Trigger(1, true, {email}, "Mine");
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(nullptr, true, slot, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit My Email Notifications"));
        QVERIFY(!dialog.m_checkConsolidateEmailNotif->isHidden());
        QVERIFY(!dialog.m_checkConsolidateEmailNotif->isChecked());
        dialog.m_checkConsolidateEmailNotif->setChecked(true);
        // Changing the box is enough to write to the working trigger, without OK. The caller's
        // action, a separate object, keeps its 0.
        const auto* working =
            static_cast<const CMOXTriggerEmailAction*>(dialog.GetWorkingTrigger()->GetActions().FetchTriggerActionAt(1));
        QCOMPARE(working->m_consolidate, uint8_t(1));
        QCOMPARE(email->m_consolidate, uint8_t(0));
    }

    // Read-only: nothing can be changed, and OK still checks and closes.
    void readOnlyMode() {
        auto original = Trigger(1, true, {Email({"alice", "bob"})}, "Shared");
        CMOXTrigger* slot = original.get();
        // The last argument makes the dialog read-only; without it the same trigger would have the
        // title for editing.
        CMOXTriggerEditDlg dialog(nullptr, true, slot, nullptr, true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("View My Email Notifications"));
        QVERIFY(dialog.m_editDescription->isReadOnly());
        QVERIFY(!dialog.m_listPreConditions->isEnabled() && !dialog.m_listTriggerWhen->isEnabled());
        QVERIFY(!dialog.m_checkEnabled->isEnabled() && !dialog.m_checkDisableAfterRun->isEnabled());
        QVERIFY(!dialog.m_checkConsolidateEmailNotif->isEnabled() && !dialog.m_buttonEditEmailTemplate->isEnabled());
        QVERIFY(dialog.m_buttonOk->isEnabled());
        dialog.setResult(QDialog::Rejected);
        // The trigger has no preconditions, so the usual question comes up even here and needs its
        // Yes.
        Run({Answer(kYes)}, [&] { dialog.accept(); });
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK hands over the working trigger in this mode too, so a caller cannot take an unchanged
        // pointer as the sign that nothing was edited.
        QCOMPARE(slot, dialog.GetWorkingTrigger());
    }

    // Leaving a before-event choice for an after-only event over a deny
    // action asks; No goes back to the earlier event, before the event.
    void afterOnlyEventRefused() {
        auto original = Trigger(2, false, {Deny()});
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        // 8 is the row's own code in Qt::UserRole, not an event number, so it has nothing to do
        // with the event 8 that acceptSequence uses.
        QListWidgetItem* nightly = nullptr;
        for (int i = 0; i < dialog.m_listTriggerWhen->count(); ++i)
            if (dialog.m_listTriggerWhen->item(i)->data(Qt::UserRole).toInt() == 8)
                nightly = dialog.m_listTriggerWhen->item(i);
        QVERIFY(nightly);
        // Setting the role on the item stands in for a click on the row. The question opens during
        // this call, which is why it runs inside Run.
        const QStringList texts =
            Run({Answer(kNo)}, [&] { nightly->setData(CVRRadioListDelegate::CheckedRole, true); });
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().startsWith("You have specified actions that can only be performed before an event"));
        // The event and the timing must go back together: restoring only the event would leave
        // event 2 after the event, where the deny is invalid.
        QCOMPARE(dialog.GetWorkingTrigger()->m_eventID, int16_t(2));
        QCOMPARE(dialog.GetWorkingTrigger()->m_afterEvent, uint8_t(0));
        // The button must also be enabled again, since the after-only event allows no choice of
        // timing and event 2 does.
        QVERIFY(dialog.m_radioPreTrigger->isChecked() && dialog.m_radioPreTrigger->isEnabled());
    }

    // A stored trigger whose timing its event does not allow, with nothing
    // earlier to go back to: one question, and No takes the event's timing
    // (the deny turns gray) instead of asking again and again.
    void forcedTimingAskedOnce() {
        // Event 0 is every file event, which runs only after the event, but the trigger is stored
        // as before.
        auto original = Trigger(0, false, {Deny()});
        CMOXTrigger* slot = original.get();
        std::unique_ptr<CMOXTriggerEditDlg> dialog;
        // The question comes up in the constructor. The second answer is a spare: if the dialog
        // asked again, the box would be answered and the count below would be 2 instead of the
        // test hanging.
        const QStringList texts =
            Run({Answer(kNo), Answer(kNo)}, [&] { dialog = std::make_unique<CMOXTriggerEditDlg>(nullptr, false, slot, nullptr); });
        QCOMPARE(texts.size(), 1);
        QCOMPARE(dialog->GetWorkingTrigger()->m_afterEvent, uint8_t(1));
        QVERIFY(dialog->m_radioPostTrigger->isChecked() && !dialog->m_radioPreTrigger->isEnabled());
        // After the No the deny is kept and only shown gray, as an action that is invalid at this
        // timing.
        QCOMPARE(dialog->m_listActions->item(0)->foreground().color(), QColor(Qt::gray));
        // The forced timing is a change to the working trigger only; the stored one keeps its
        // value unless the user presses OK.
        QCOMPARE(original->m_afterEvent, uint8_t(0));
    }

    void moveButtons() {
        auto original = Trigger(2, false, {Deny("a"), Deny("b"), Deny("c")});
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        dialog.show();
        // Reads the actions rather than the list rows, so the test sees the order that would be
        // saved. The index runs from 1 to the count inclusive, and the cast holds because every
        // action here is a deny.
        auto order = [&] {
            QStringList out;
            const CMOXTriggerActionList& actions = dialog.GetWorkingTrigger()->GetActions();
            for (uint32_t i = 1; i <= actions.GetCount(); ++i)
                out << ToQString(static_cast<const CMOXTriggerDenyAction*>(actions.FetchTriggerActionAt(i))->m_message);
            return out.join("");
        };
        QVERIFY(!dialog.m_buttonEdit->isEnabled() && !dialog.m_buttonDelete->isEnabled());
        dialog.m_listActions->item(2)->setSelected(true);
        // The last row can go up but not further down.
        QVERIFY(dialog.m_buttonTop->isEnabled() && !dialog.m_buttonBottom->isEnabled());
        dialog.m_buttonTop->click();
        QCOMPARE(order(), QStringLiteral("cab"));
        // Nothing is selected again between the clicks: the selection follows the moved action, so
        // "c" goes from first to second and then to last.
        dialog.m_buttonMoveDown->click();
        QCOMPARE(order(), QStringLiteral("acb"));
        dialog.m_buttonBottom->click();
        QCOMPARE(order(), QStringLiteral("abc"));
        // This adds "a" to the selection, which still holds "c" from the last move. Edit needs a
        // single row, while Delete takes several, so the click below removes "a" and "c" and
        // leaves "b".
        dialog.m_listActions->item(0)->setSelected(true);
        QVERIFY(!dialog.m_buttonEdit->isEnabled() && dialog.m_buttonDelete->isEnabled());
        QVERIFY(!dialog.m_buttonTop->isEnabled());
        dialog.m_buttonDelete->click();
        QCOMPARE(order(), QStringLiteral("b"));
    }

    // A custom field action whose field is marked deleted is not edited by
    // a double click any more than by Edit: the action dialog offers no
    // deleted field, so it would show another field as the action's and
    // its OK would turn the action into one on that field. A live field's
    // action opens the dialog on a double click.
    void deletedFieldActionNotEdited() {
        CMOXClientDoc doc;
        auto* list = new CMOXCustomFieldList();
        auto* gone = new CMOXCustomTextField("Old", "OLD", 1, "", 10);
        // The ids given to the two definitions are the ones the actions below refer to; the dialog
        // finds a field's definition by that id.
        gone->SetDBRecordID(1000);
        gone->SetMarkedForDeletion(true);
        list->AddCustomField(gone);
        auto* live = new CMOXCustomTextField("Ticket", "TICKET", 2, "", 10);
        live->SetDBRecordID(1001);
        list->AddCustomField(live);
        doc.ClientCache()->SetCustomFieldCache(list, tmoxqtest::CacheStamp(100));
        // Makes an action that sets the given field to the text "v". The value is handed over to
        // the action, and the action to the trigger.
        auto onField = [](uint32_t id) {
            auto* action = new CMOXTriggerCustomFieldAction();
            auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, id);
            value->SetText(CZQString("v"));
            action->SetCustomFieldValue(value);
            return action;
        };
        auto original = Trigger(2, true, {onField(1000), onField(1001)});
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(&doc, false, slot, nullptr);
        dialog.show();
        // The rows need their final positions before visualItemRect is asked, or the clicks could
        // miss them.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.GetWorkingTrigger()->GetActions().GetCount(), uint32_t(2));
        // Row 0 is the action on the deleted field and row 1 the one on the live field; both are
        // listed, so a missing dialog is not due to a missing row.
        QCOMPARE(dialog.m_listActions->count(), 2);
        const struct {
            int row;
            bool opens;
        } rows[] = {{0, false}, {1, true}};
        for (const auto& row : rows) {
            int opened = 0;
            Driver driver({tmoxqtest::On<CMOXAddEditTriggerActionDlg>([&opened](CMOXAddEditTriggerActionDlg& d) {
                ++opened;
                // Cancelled, so that opening the live field's dialog changes no action and both
                // rows end with the same checks.
                d.reject();
            })});
            QListWidget* actions = dialog.m_listActions;
            // The rectangle is in the viewport's coordinates, so the clicks must go to the
            // viewport and not to the list itself.
            const QRect cell = actions->visualItemRect(actions->item(row.row));
            driver.Run([&] {
                QTest::mouseClick(actions->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                QTest::mouseDClick(actions->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            });
            QVERIFY2(opened == (row.opens ? 1 : 0), qPrintable(QString("row %1").arg(row.row)));
            const CMOXTriggerActionList& kept = dialog.GetWorkingTrigger()->GetActions();
            QCOMPARE(kept.GetCount(), uint32_t(2));
            // Checked after each row: the first action must still be on field 1000, which an OK in
            // the action dialog would have changed.
            const auto* first = dynamic_cast<const CMOXTriggerCustomFieldAction*>(kept.FetchTriggerActionAt(1));
            QVERIFY(first && first->PeekCustomFieldValue());
            QCOMPARE(first->PeekCustomFieldValue()->GetFieldID(), uint32_t(1000));
        }
    }

    // The timing question when the after-event button is checked over a
    // deny action: No puts the before-event button back and keeps the event.
    void timingRefusedKeepsEvent() {
        // Event 2 allows both timings, so here only the radio button causes the question; in
        // afterOnlyEventRefused it is the new event.
        auto original = Trigger(2, false, {Deny()});
        CMOXTrigger* slot = original.get();
        CMOXTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        const QStringList texts = Run({Answer(kNo)}, [&] { dialog.m_radioPostTrigger->setChecked(true); });
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().startsWith("You have specified actions that can only be performed before an event"));
        QVERIFY(dialog.m_radioPreTrigger->isChecked());
        QCOMPARE(dialog.GetWorkingTrigger()->m_afterEvent, uint8_t(0));
        QCOMPARE(dialog.GetWorkingTrigger()->m_eventID, int16_t(2));
    }

    // A custom field condition whose field has no cached definition (here:
    // no document) changes in neither direction: unchecked, its rule stays;
    // checked, a held-aside rule stays aside.
    void customFieldConditionWithoutDefinition() {
        auto trigger = Trigger(2, true, {});
        // The rule is added with its default category; the first check below confirms that this is
        // kCategoryItem, the one the dialog looks under.
        trigger->AddPreConditionRule(new CMOXTextRule(1000));
        CMOXTrigger* slot = trigger.get();
        HeldAsideTriggerEditDlg dialog(nullptr, false, slot, nullptr);
        // A reference into the working trigger, so the checks after each click see the current
        // rules.
        CMOXRuleList& rules = dialog.GetWorkingTrigger()->GetPreConditionRules();
        QVERIFY(rules.FindRuleForID(CMOXRule::kCategoryItem, 1000));
        ClickCustomFieldRow(dialog, 1000, true);
        QVERIFY(rules.FindRuleForID(CMOXRule::kCategoryItem, 1000));

        // The list is filled by hand because the dialog would not hold a rule aside here: with no
        // definition for the field, unticking its row changes nothing.
        dialog.m_setAsidePreConditions = std::make_unique<CMOXRuleList>();
        dialog.m_setAsidePreConditions->AddRule(new CMOXTextRule(1001));
        ClickCustomFieldRow(dialog, 1001, false);
        // Both places are checked: a rule that was lost would also be missing from the trigger, so
        // it must still be in the held-aside list.
        QVERIFY(!rules.FindRuleForID(CMOXRule::kCategoryItem, 1001));
        QVERIFY(dialog.m_setAsidePreConditions->FindRuleForID(CMOXRule::kCategoryItem, 1001));
    }

    void isRepoWithinThisMainline_data() {
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("within");
        // Only the first component of the path is compared with the root: "Demo" of "Demo/src"
        // equals "Demo".
        QTest::newRow("same first component") << "Demo/src" << "Demo" << true;
        // Slash and backslash both separate components, and those at the ends are dropped, so both
        // sides reduce to a first component "Demo".
        QTest::newRow("slashes around ignored") << "/Demo\\src" << "\\Demo/" << true;
        QTest::newRow("letter case matters") << "demo/src" << "Demo" << false;
        QTest::newRow("another mainline") << "Other/src" << "Demo" << false;
        QTest::newRow("empty path") << "" << "Demo" << false;
    }

    void isRepoWithinThisMainline() {
        QFETCH(QString, repository);
        QFETCH(QString, root);
        QFETCH(bool, within);
        CMOXBranch branch;
        branch.m_rootRepositoryPath = CZQStringFromQString(root);
        QCOMPARE(CMOXTriggerEditDlg::IsRepoWithinThisMainline(CZQStringFromQString(repository), &branch), within);
        // Without a branch the answer is false for every row, including those that are within the
        // root.
        QVERIFY(!CMOXTriggerEditDlg::IsRepoWithinThisMainline(CZQStringFromQString(repository), nullptr));
    }
};

// Q_OBJECT stands in a source file here, not in a header, so the generated .moc has to be included
// after the class.
TMOX_QTEST_CLASS(CMOXTriggerEditDlgTest)
#include "CMOXTriggerEditDlg_test.moc"

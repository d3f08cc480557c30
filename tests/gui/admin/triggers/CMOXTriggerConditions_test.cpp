// The precondition entries' rule dialogs: which dialog each entry opens,
// its caption and field label, a rule made on OK or the trigger's own rule
// loaded and changed, nothing on Cancel, the entries that need no dialog,
// and custom field conditions (the field's limit; a deleted field not
// edited).
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/triggers/CMOXTriggerConditions.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditEmailTemplateDlg.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "records/CMOXTriggerAction.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// A logged-in main window over a devserver with a live text field (at most
// 12 characters) and a deleted one.
class Session {
public:
    Session() {
        m_started = mainwintest::StartServer(
            m_server, {"--line", "repo Demo/src", "--line", "customfield 1000 1 1 TICKET Ticket max=12", "--line",
                       "customfield 1001 1 2 OLD Old deleted"});
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
    }
    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }

private:
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

// Edits the condition while the step answers the dialog it opens; the
// result of EditPreCondition and the boxes shown.
bool Edit(CMOXDocWindow& window, CMOXTrigger& trigger, uint32_t id, std::deque<tmoxqtest::Step> steps,
          QStringList* shown = nullptr) {
    bool result = false;
    Driver driver(std::move(steps));
    const QStringList boxes =
        driver.Run([&] { result = CMOXTriggerConditions::EditPreCondition(&window, &window, trigger, id); });
    if (shown) *shown = boxes;
    return result;
}

// The text dialog answered with the pattern (OK), or cancelled.
tmoxqtest::Step TextAnswer(const QString& pattern, bool ok, QString* label = nullptr, QString* title = nullptr,
                           int* maxLength = nullptr) {
    return On<CMOXCustomFieldTextMatchDlg>([=](CMOXCustomFieldTextMatchDlg& d) {
        if (label) *label = d.m_labelField->text();
        if (title) *title = d.windowTitle();
        if (maxLength) {
            d.m_editText->clear();
            QTest::keyClicks(d.m_editText, QString(40, QLatin1Char('x')));
            *maxLength = d.m_editText->text().size();
        }
        d.m_editText->setText(pattern);
        if (ok)
            d.accept();
        else
            d.reject();
    });
}

QListWidgetItem* Row(QListWidget* list, uint32_t id) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toUInt() == id) return list->item(i);
    return nullptr;
}

// Ticks or unticks the editor's row while the steps answer what it opens.
QStringList Tick(CMOXTriggerEditDlg& editor, uint32_t id, Qt::CheckState state,
                 std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([&] {
        if (QListWidgetItem* row = Row(editor.m_listPreConditions, id)) row->setCheckState(state);
    });
}

const CMOXTextRule* TextRule(const CMOXTrigger& trigger, int32_t category, uint32_t field) {
    return dynamic_cast<const CMOXTextRule*>(trigger.GetPreConditionRules().FindRuleForID(category, field));
}

}  // namespace

class CMOXTriggerConditionsTest : public QObject {
    Q_OBJECT

private slots:
    // Text conditions per entry: the label, the caption, the pair of the
    // rule made on OK; Cancel makes none; a second OK edits the same rule.
    void textConditions() {
        Session s;
        QVERIFY(s.ok());
        struct Row {
            uint32_t id;
            const char* label;
            int32_t category;
            uint32_t field;
        };
        const Row rows[] = {{1, "Filename", 0, 4}, {2, "Filename", 0, 23}, {7, "Code review name", 5, 2}};
        for (const Row& row : rows) {
            CMOXTrigger trigger;
            QString label, title;
            QVERIFY(Edit(s.window(), trigger, row.id, {TextAnswer("cancelled", false)}));
            QCOMPARE(trigger.GetPreConditionRules().GetCount(), 0u);
            QVERIFY(Edit(s.window(), trigger, row.id, {TextAnswer("*.c", true, &label, &title)}));
            QCOMPARE(label, QString(row.label));
            QCOMPARE(title, QString("Precondition"));
            const CMOXTextRule* made = TextRule(trigger, row.category, row.field);
            QVERIFY2(made, row.label);
            QCOMPARE(ToQString(made->m_pattern), QString("*.c"));
            QString loaded;
            QVERIFY(Edit(s.window(), trigger, row.id,
                         {On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
                             loaded = d.m_editText->text();
                             d.m_editText->setText("*.h");
                             d.accept();
                         })}));
            QCOMPARE(loaded, QString("*.c"));
            QCOMPARE(trigger.GetPreConditionRules().GetCount(), 1u);
            QCOMPARE(ToQString(TextRule(trigger, row.category, row.field)->m_pattern), QString("*.h"));
        }
    }

    // A rule of another kind under a condition's pair (a custom field whose
    // type changed, a trigger stored so) is not loaded, and the rule made
    // takes its place: left beside it, the server would test both while the
    // list shows one. With a dialog (the file name) and without (14).
    void otherKindUnderThePairIsReplaced() {
        Session s;
        QVERIFY(s.ok());
        const struct {
            uint32_t id;
            int32_t category;
            uint32_t field;
            int made;
        } rows[] = {{1, 0, 4, CMOXRule::kRuleText}, {14, 6, 11, CMOXRule::kRuleCheckBox}};
        for (const auto& row : rows) {
            CMOXTrigger trigger;
            auto* odd = new CMOXIntegerRule(row.field);
            odd->m_category = row.category;
            trigger.AddPreConditionRule(odd);
            auto* other = new CMOXIntegerRule(9);
            other->m_category = row.category;
            trigger.AddPreConditionRule(other);
            QString loaded = "unset";
            std::deque<tmoxqtest::Step> steps;
            if (row.id == 1)
                steps.push_back(On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
                    loaded = d.m_editText->text();
                    d.m_editText->setText("x");
                    d.accept();
                }));
            QVERIFY(Edit(s.window(), trigger, row.id, steps));
            if (row.id == 1) QCOMPARE(loaded, QString());
            const CMOXRuleList& rules = trigger.GetPreConditionRules();
            QCOMPARE(rules.GetCount(), 2u);
            const CMOXRule* now = rules.FindRuleForID(row.category, row.field);
            QVERIFY(now);
            QCOMPARE(now->GetRuleType(), row.made);
            QVERIFY(rules.FindRuleForID(row.category, 9));
        }
    }

    // Entries without a dialog, and entries this does not handle.
    void entriesWithoutDialog() {
        Session s;
        QVERIFY(s.ok());
        CMOXTrigger trigger;
        QVERIFY(CMOXTriggerConditions::EditPreCondition(&s.window(), &s.window(), trigger, 3));
        QCOMPARE(int(trigger.m_changelistCommit), 1);
        QVERIFY(CMOXTriggerConditions::EditPreCondition(&s.window(), &s.window(), trigger, 14));
        auto* unaddressed =
            dynamic_cast<CMOXCheckBoxRule*>(trigger.GetPreConditionRules().FindRuleForID(6, 11));
        QVERIFY(unaddressed && unaddressed->m_checked == 1);
        unaddressed->m_checked = 0;
        QVERIFY(CMOXTriggerConditions::EditPreCondition(&s.window(), &s.window(), trigger, 14));
        QCOMPARE(trigger.GetPreConditionRules().GetCount(), 1u);
        QCOMPARE(int(unaddressed->m_checked), 1);
        for (uint32_t id : {16u, 999u, 1002u})
            QVERIFY(!CMOXTriggerConditions::EditPreCondition(&s.window(), &s.window(), trigger, id));
        // Without a document no custom field condition is edited.
        QVERIFY(!CMOXTriggerConditions::EditPreCondition(&s.window(), nullptr, trigger, 1000));
    }

    // A custom field condition: the field's name as label and its length
    // limit; the rule keeps the field's record id. A deleted field's
    // condition opens nothing and its rule stays as it was.
    void customFieldConditions() {
        Session s;
        QVERIFY(s.ok());
        CMOXTrigger trigger;
        QString label;
        int typed = 0;
        QStringList shown;
        QVERIFY(Edit(s.window(), trigger, 1000, {TextAnswer("T-1", true, &label, nullptr, &typed)}, &shown));
        QCOMPARE(shown, QStringList());
        QCOMPARE(label, QString("Ticket"));
        QCOMPARE(typed, 12);
        const CMOXTextRule* rule = TextRule(trigger, 0, 1000);
        QVERIFY(rule);
        QCOMPARE(ToQString(rule->m_pattern), QString("T-1"));

        auto* old = new CMOXTextRule(1001);
        old->m_pattern = "kept";
        trigger.AddPreConditionRule(old);
        int opened = 0;
        QVERIFY(!Edit(s.window(), trigger, 1001,
                      {On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
                          ++opened;
                          d.reject();
                      })}));
        QCOMPARE(opened, 0);
        QCOMPARE(ToQString(TextRule(trigger, 0, 1001)->m_pattern), QString("kept"));
    }

    // In the editor: ticking a row opens its dialog and the row shows the
    // rule's sentence; a cancelled dialog leaves it unticked; the caller's
    // trigger changes only on OK.
    void editorRowsOpenTheirDialogs() {
        Session s;
        QVERIFY(s.ok());
        CMOXTrigger* trigger = nullptr;
        CMOXTriggerEditDlg editor(&s.window(), false, trigger, nullptr);
        QVERIFY(Row(editor.m_listPreConditions, 1));
        QCOMPARE(Tick(editor, 1, Qt::Checked, {TextAnswer("x", false)}), QStringList());
        QCOMPARE(Row(editor.m_listPreConditions, 1)->checkState(), Qt::Unchecked);
        QCOMPARE(Tick(editor, 1, Qt::Checked, {TextAnswer("*.c", true)}), QStringList());
        QListWidgetItem* row = Row(editor.m_listPreConditions, 1);
        QCOMPARE(row->checkState(), Qt::Checked);
        QVERIFY2(row->text().startsWith("filename [does] [match] [*.c]"), qPrintable(row->text()));
        QVERIFY(TextRule(*editor.GetWorkingTrigger(), 0, 4));
        // A double click on the ticked row opens the dialog on its rule.
        QString loaded;
        Driver driver({On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
            loaded = d.m_editText->text();
            d.reject();
        })});
        driver.Run([&] { emit editor.m_listPreConditions->itemDoubleClicked(Row(editor.m_listPreConditions, 1)); });
        QCOMPARE(loaded, QString("*.c"));
        QCOMPARE(Tick(editor, 1, Qt::Unchecked), QStringList());
        QVERIFY(!TextRule(*editor.GetWorkingTrigger(), 0, 4));
    }

    // A condition on a deleted custom field: unticking holds its rule
    // aside, ticking again restores that rule, a double click opens no
    // dialog; Cancel leaves the caller's trigger holding it.
    void deletedFieldHeldAside() {
        Session s;
        QVERIFY(s.ok());
        CMOXTrigger original;
        original.m_name = "old field";
        auto* old = new CMOXTextRule(1001);
        old->m_pattern = "kept";
        original.AddPreConditionRule(old);
        CMOXTrigger* trigger = &original;
        {
            CMOXTriggerEditDlg editor(&s.window(), false, trigger, nullptr);
            QListWidgetItem* row = Row(editor.m_listPreConditions, 1001);
            QVERIFY(row);
            QCOMPARE(row->checkState(), Qt::Checked);
            int opened = 0;
            auto count = On<CMOXCustomFieldTextMatchDlg>([&](CMOXCustomFieldTextMatchDlg& d) {
                ++opened;
                d.reject();
            });
            Driver doubleClick({count});
            doubleClick.Run([&] { emit editor.m_listPreConditions->itemDoubleClicked(row); });
            QCOMPARE(opened, 0);
            Tick(editor, 1001, Qt::Unchecked);
            QVERIFY(!TextRule(*editor.GetWorkingTrigger(), 0, 1001));
            QVERIFY(TextRule(original, 0, 1001));
            Tick(editor, 1001, Qt::Checked, {count});
            QCOMPARE(opened, 0);
            const CMOXTextRule* back = TextRule(*editor.GetWorkingTrigger(), 0, 1001);
            QVERIFY(back);
            QCOMPARE(ToQString(back->m_pattern), QString("kept"));
            // A live field's condition still opens its dialog afterwards.
            Tick(editor, 1000, Qt::Checked, {count});
            QCOMPARE(opened, 1);
            Tick(editor, 1001, Qt::Unchecked);
            editor.reject();
        }
        QCOMPARE(ToQString(TextRule(original, 0, 1001)->m_pattern), QString("kept"));
    }

    // The editor's "Edit Email Template..." opens the template dialog on the
    // first e-mail action.
    void editorOpensTheTemplate() {
        Session s;
        QVERIFY(s.ok());
        CMOXTrigger original;
        original.m_name = "mail";
        original.m_afterEvent = 1;
        original.AddAction(new CMOXTriggerEmailAction());
        CMOXTrigger* trigger = &original;
        CMOXTriggerEditDlg editor(&s.window(), false, trigger, nullptr);
        QVERIFY(editor.m_buttonEditEmailTemplate->isEnabled());
        QString subject;
        Driver driver({On<CMOXTriggerEditEmailTemplateDlg>([&](CMOXTriggerEditEmailTemplateDlg& d) {
            subject = d.m_editSubject->text();
            d.m_editSubject->setText("New subject");
            d.m_buttonOk->click();
        })});
        driver.Run([&] { editor.m_buttonEditEmailTemplate->click(); });
        QCOMPARE(subject, QString("%TMOX_USER% performed a %TMOX_EVENT% on %TMOX_NUMFILES% files"));
        const auto* email = dynamic_cast<const CMOXTriggerEmailAction*>(
            editor.GetWorkingTrigger()->GetActions().FetchTriggerActionAt(1));
        QVERIFY(email);
        QCOMPARE(ToQString(email->m_subject), QString("New subject"));
    }

    // The user and security group entries open the list and choice
    // dialogs with their labels; the event user entry offers the system
    // user.
    void userAndGroupDialogs() {
        Session s;
        QVERIFY(s.ok());
        struct Row {
            uint32_t id;
            const char* label;
        };
        for (const Row& row : {Row{5, "User performing event"}, Row{10, "Author"}, Row{11, "Reviewer"}}) {
            CMOXTrigger trigger;
            QString label;
            QVERIFY(Edit(s.window(), trigger, row.id,
                         {On<CMOXCustomFieldMultiListMatchDlg>([&](CMOXCustomFieldMultiListMatchDlg& d) {
                             label = d.m_labelField->text();
                             d.reject();
                         })}));
            QCOMPARE(label, QString(row.label));
            QCOMPARE(trigger.GetPreConditionRules().GetCount(), 0u);
        }
        for (const Row& row : {Row{6, "User performing event"}, Row{12, "Author"}, Row{13, "Reviewer"}}) {
            CMOXTrigger trigger;
            QString label, secondary;
            QVERIFY(Edit(s.window(), trigger, row.id,
                         {On<CMOXCustomFieldComboMatchDlg>([&](CMOXCustomFieldComboMatchDlg& d) {
                             label = d.m_labelField->text();
                             secondary = d.m_labelSecondary->text();
                             d.accept();
                         })}));
            QCOMPARE(label, QString(row.label));
            QCOMPARE(secondary, QString("in the security group"));
            QCOMPARE(trigger.GetPreConditionRules().GetCount(), 1u);
            QCOMPARE(trigger.GetPreConditionRules().FetchRuleAt(1)->GetRuleType(), int(CMOXRule::kRuleInteger));
        }
    }
};

TMOX_QTEST_CLASS(CMOXTriggerConditionsTest)
#include "CMOXTriggerConditions_test.moc"

// The triggers dialog through the devserver, from the Triggers and My Email
// Notifications commands: the columns, the button rules per selection, the
// action filter, every change sent at once and the list read again (after a
// refusal too), the selection kept by record id, a user precondition
// naming users the server no longer has stored as it was, shared
// notifications only looked at, and the remembered layouts of both modes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/admin/triggers/CMOXTriggersDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestTrigger.h"
#include "records/CMOXRule.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerAction.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CEmailTemplate.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ClientDocSupport.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

CMOXTriggerAction* Deny(const char* message = "no") {
    auto* action = new CMOXTriggerDenyAction();
    action->m_message = CZQString(message);
    return action;
}

CMOXTriggerAction* Script() {
    auto* action = new CMOXTriggerScriptAction();
    action->m_path = CZQString("/bin/true");
    return action;
}

CMOXTriggerAction* Email(std::initializer_list<const char*> users) {
    auto* action = new CMOXTriggerEmailAction();
    for (const char* user : users) action->AddEmailRecipient(new CMOXMailRecipient(CZQString(user), CZQString(), 1, 1));
    return action;
}

std::unique_ptr<CMOXTrigger> Trigger(const char* name, bool enabled, bool after, int16_t event,
                                     std::initializer_list<CMOXTriggerAction*> actions) {
    auto trigger = std::make_unique<CMOXTrigger>();
    trigger->m_name = CZQString(name);
    trigger->m_branchID = CMOXTrigger::kAllBranches;
    trigger->m_enabled = enabled ? 1 : 0;
    trigger->m_afterEvent = after ? 1 : 0;
    trigger->m_eventID = event;
    for (CMOXTriggerAction* action : actions) trigger->AddAction(action);
    return trigger;
}

// A devserver recording its requests (with the extra arguments), and a
// main window logged in to it.
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args = {"--line", "repo Demo/src", "--line", "customfield 1000 1 1 TICKET Ticket",
                                         "--line", "customfield 1001 1 2 PLAN Plan", "--fault", "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }

    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }
    int Requests(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    bool Add(const std::unique_ptr<CMOXTrigger>& trigger, bool personal = false) {
        return m_window->Comms()->AddTrigger(trigger.get(), personal) == 0;
    }
    // The server's records as "name:enabled", in list order.
    QStringList Stored(bool personal = false) {
        CMOXTriggerList* list = nullptr;
        if (personal)
            m_window->Comms()->GetMyEmailNotificationsList(list);
        else
            m_window->Comms()->GetTriggerList(list);
        std::unique_ptr<CMOXTriggerList> owned(list);
        QStringList out;
        for (uint32_t i = 1; owned && i <= owned->GetCount(); ++i)
            out << QString("%1:%2").arg(ToQString(owned->FetchTriggerAt(i)->m_name)).arg(owned->FetchTriggerAt(i)->m_enabled);
        return out;
    }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

QTreeWidgetItem* RowOf(CMOXTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    return nullptr;
}

QStringList Rows(CMOXTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList Selected(CMOXTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) out << list->topLevelItem(i)->text(0);
    return out;
}

void Select(CMOXTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    for (const QString& name : names)
        if (QTreeWidgetItem* row = RowOf(list, name)) row->setSelected(true);
}

QStringList Click(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([button] { button->click(); });
}

// The dialog built directly over the session's main window.
void Direct(Session& s, bool notifications, const std::function<void(CMOXTriggersDlg&)>& act) {
    CMOXTriggersDlg dialog(&s.window(), notifications, &s.window());
    act(dialog);
}

// Opens the dialog from its command; act runs on it, then it is closed.
// Later steps answer what act opens, in turn.
QStringList FromCommand(Session& s, bool notifications, std::function<void(CMOXTriggersDlg&)> act,
                        std::deque<tmoxqtest::Step> later = {}) {
    std::deque<tmoxqtest::Step> steps = {On<CMOXTriggersDlg>([act](CMOXTriggersDlg& d) {
        act(d);
        d.reject();
    })};
    steps.insert(steps.end(), later.begin(), later.end());
    Driver driver(std::move(steps));
    CMOXActions& actions = s.window().GetActions();
    QAction* command = notifications ? actions.actionMyEmailNotif->m_pMenuAction : actions.actionTriggers->m_pMenuAction;
    return driver.Run([command] { command->trigger(); });
}

}  // namespace

class CMOXTriggersDlgTest : public QObject {
    Q_OBJECT

private slots:
    // From Triggers: the columns of each record, their colours, the button
    // states per selection and the summary of a single selection.
    void columnsAndButtons() {
        Session s;
        QVERIFY(s.ok());
        auto mail = Trigger("Mail", true, true, 6, {Email({"demo"}), Script(), Email({"demo"})});
        mail->m_repositoryPath = CZQString("Demo/src");
        mail->m_changelistCommit = 1;
        mail->AddPreConditionRule(new CMOXTextRule(1000));
        mail->AddPreConditionRule(new CMOXTextRule(1001));
        auto* user = new CMOXUserRule(0);
        user->m_category = CMOXRule::kCategoryEventUser;
        mail->AddPreConditionRule(user);
        auto off = Trigger("Off", false, false, 6, {Deny()});
        off->m_runOnce = 1;
        QVERIFY(s.Add(mail) && s.Add(off) && s.Add(Trigger("Bare", false, true, 5, {})));
        bool visited = false;
        const QStringList shown = FromCommand(s, false, [&](CMOXTriggersDlg& d) {
            visited = true;
            QCOMPARE(d.windowTitle(), QString("Triggers"));
            QVERIFY(d.m_checkShowShared->isHidden());
            QCOMPARE(Rows(d.m_treewidgetTriggers),
                     (QStringList{"Bare|No|After event||Attach to issue|",
                                  "Mail|Yes|After event|Branch/Repo; Changelist; Custom field; User|Check in|"
                                  "Email(2); Run executable",
                                  "Off|No (Run Once)|Before event||Check in|Prevent event"}));
            QVERIFY(RowOf(d.m_treewidgetTriggers, "Off")->foreground(0).color() != QColor(Qt::black));
            QCOMPARE(d.m_comboBoxActionFilter->count(), 4);
            struct Row {
                QStringList selection;
                bool edit, remove, duplicate, toggle;
                const char* toggleText;
                bool summary;
            };
            const Row rows[] = {
                {{}, false, false, false, false, "Ena&ble", false},
                {{"Mail"}, true, true, true, true, "Disa&ble", true},
                {{"Off"}, true, true, true, true, "Ena&ble", true},
                {{"Bare"}, true, true, true, false, "Ena&ble", true},
                {{"Mail", "Off"}, false, true, false, false, "Ena&ble", false},
                {{"Off", "Bare"}, false, true, false, false, "Ena&ble", false},
            };
            for (const Row& row : rows) {
                Select(d.m_treewidgetTriggers, row.selection);
                const QString what = row.selection.join(",");
                QVERIFY2(d.m_buttonEdit->isEnabled() == row.edit, qPrintable(what));
                QVERIFY2(d.m_buttonDelete->isEnabled() == row.remove, qPrintable(what));
                QVERIFY2(d.m_buttonDuplicate->isEnabled() == row.duplicate, qPrintable(what));
                QVERIFY2(d.m_buttonDisable->isEnabled() == row.toggle, qPrintable(what));
                QCOMPARE(d.m_buttonDisable->text(), QString(row.toggleText));
                QVERIFY2(d.m_editSummary->toPlainText().isEmpty() != row.summary, qPrintable(what));
                QVERIFY(d.m_buttonAdd->isEnabled());
                // The first selected record and the selected ids, in row
                // order whatever order the rows were selected in.
                QStringList inRowOrder;
                for (int i = 0; i < d.m_treewidgetTriggers->topLevelItemCount(); ++i)
                    if (row.selection.contains(d.m_treewidgetTriggers->topLevelItem(i)->text(0)))
                        inRowOrder << d.m_treewidgetTriggers->topLevelItem(i)->text(0);
                CMOXTrigger* first = d.GetCurrentSelectedTrigger();
                std::unique_ptr<CAdvDynamicArray> ids(d.GetSelectedTriggerIDs());
                if (inRowOrder.isEmpty()) {
                    QVERIFY(!first);
                    QVERIFY(!ids);
                } else {
                    QVERIFY2(first, qPrintable(what));
                    QCOMPARE(ToQString(first->m_name), inRowOrder.front());
                    QVERIFY2(ids, qPrintable(what));
                    QCOMPARE(ids->GetCount(), uint32_t(inRowOrder.size()));
                    for (int i = 0; i < inRowOrder.size(); ++i)
                        QCOMPARE(ids->GetUInt32At(uint32_t(i + 1)),
                                 CMOXTriggersDlg::TriggerOf(RowOf(d.m_treewidgetTriggers, inRowOrder[i]))->GetDBRecordID());
                }
            }
        });
        QVERIFY(visited);
        QCOMPARE(shown, QStringList());
    }

    // Names and texts from the server show as they are in the list, the
    // summary and the editor's name field and lists: a right-to-left
    // override and a line feed escaped, never acting. The editor's OK with
    // the name left as it showed sends the trigger's own bytes.
    void namesFromTheServerShowAsTheyAre() {
        Session s({"--line", "customfield 1002 1 3 HOST Lab\\xE2\\x80\\xAE\\nexe"});
        QVERIFY(s.ok());
        const char rawName[] = "Deny\xE2\x80\xAE\nexe.txt";
        const QString shownName = QStringLiteral("Deny\\u{202E}\\x0Aexe.txt");
        const QString shownField = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        auto seeded = Trigger(rawName, true, true, 18, {Email({"ann\xE2\x80\xAE\nx"})});
        auto* when = new CMOXTextRule(1002);
        when->m_pattern = "w*";
        seeded->AddTriggerWhenRule(when);
        auto* pre = new CMOXTextRule(1002);
        pre->m_pattern = "p\xE2\x80\xAE*";
        seeded->AddPreConditionRule(pre);
        QVERIFY(s.Add(seeded));
        const int changesBefore = s.Requests(CMOXRequestChangeTrigger::kType);
        const auto rowOfField = [](QListWidget* list) -> QString {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toInt() == 1002) return list->item(i)->text();
            return QString();
        };
        QStringList summaryRows, editorRows, told;
        FromCommand(s, false, [&](CMOXTriggersDlg& d) {
            QTreeWidgetItem* row = RowOf(d.m_treewidgetTriggers, shownName);
            QVERIFY(row);
            Select(d.m_treewidgetTriggers, {shownName});
            summaryRows << d.m_editSummary->toPlainText();
            told = Click(d.m_buttonEdit, {On<CMOXTriggerEditDlg>([&](CMOXTriggerEditDlg& e) {
                      editorRows << e.m_editDescription->text() << rowOfField(e.m_listTriggerWhen)
                                 << rowOfField(e.m_listPreConditions) << e.m_editSummary->toPlainText();
                      e.m_buttonOk->click();
                  })});
        });
        QCOMPARE(editorRows.size(), 4);
        QVERIFY2(told.isEmpty(), qPrintable(told.join("|")));
        const struct {
            const char* where;
            QString text;
            QString holds;
        } rows[] = {
            {"list's summary", summaryRows.value(0), QStringLiteral("ann\\u{202E}\\x0Ax")},
            {"name field", editorRows[0], shownName},
            {"trigger when row", editorRows[1], shownField + " [does] [match] [w*]"},
            {"precondition row", editorRows[2], shownField + " [does] [match] [p\\u{202E}*]"},
            {"editor's summary", editorRows[3], shownField + " [does] [match] [p\\u{202E}*]"},
        };
        for (const auto& row : rows) {
            QVERIFY2(row.text.contains(row.holds), qPrintable(QString("%1: %2").arg(row.where, row.text)));
            QVERIFY2(!row.text.contains(QChar(0x202E)) && !row.text.contains('\n'),
                     qPrintable(QString("%1: %2").arg(row.where, row.text)));
        }
        // Left as it showed, the name went back as the trigger's own bytes.
        CMOXTriggerList* list = nullptr;
        s.window().Comms()->GetTriggerList(list);
        std::unique_ptr<CMOXTriggerList> owned(list);
        QVERIFY(owned && owned->GetCount() == 1);
        const CZQString& stored = owned->FetchTriggerAt(1)->m_name;
        QCOMPARE(QByteArray(stored.GetSafeStringPtr(), static_cast<int>(stored.GetLength())), QByteArray(rawName));
        QCOMPARE(s.Requests(CMOXRequestChangeTrigger::kType), changesBefore + 1);
    }

    // A user precondition naming users the server does not have ("Al"
    // written with no id, "gone" with 40) around a listed one (Carl, 3):
    // from Triggers, Edit, a double click on its row, OK there and in the
    // editor. Each kept user shows ticked with its own id, and the trigger
    // is stored with the rule's names and ids as they were.
    void userPreconditionKeepsUnlistedUsers() {
        Session s;
        QVERIFY(s.ok());
        auto watched = Trigger("Watch", true, false, 6, {Deny()});
        auto* users = new CMOXUserRule(0);
        users->m_category = CMOXRule::kCategoryEventUser;
        for (const char* name : {"Al", "Carl", "gone"}) users->m_userNames.AddStringToList(name);
        users->m_userIDs.AddUInt32(3);
        users->m_userIDs.AddUInt32(40);
        watched->AddPreConditionRule(users);
        QVERIFY(s.Add(watched));
        const int changes = s.Requests(CMOXRequestChangeTrigger::kType);
        QStringList ticked, told;
        FromCommand(s, false, [&](CMOXTriggersDlg& d) {
            Select(d.m_treewidgetTriggers, {"Watch"});
            told = Click(d.m_buttonEdit,
                         {On<CMOXTriggerEditDlg>([](CMOXTriggerEditDlg& e) {
                              for (int i = 0; i < e.m_listPreConditions->count(); ++i)
                                  if (e.m_listPreConditions->item(i)->data(Qt::UserRole).toUInt() == 5)
                                      emit e.m_listPreConditions->itemDoubleClicked(e.m_listPreConditions->item(i));
                              e.m_buttonOk->click();
                          }),
                          On<CMOXCustomFieldMultiListMatchDlg>([&](CMOXCustomFieldMultiListMatchDlg& m) {
                              for (int i = 0; i < m.m_listValues->count(); ++i)
                                  if (m.m_listValues->item(i)->checkState() == Qt::Checked)
                                      ticked << QString("%1:%2").arg(m.m_listValues->item(i)->text())
                                                    .arg(m.m_listValues->item(i)->data(Qt::UserRole).toInt());
                              m.m_buttonBox->button(QDialogButtonBox::Ok)->click();
                          })});
        });
        QVERIFY2(told.isEmpty(), qPrintable(told.join("|")));
        QCOMPARE(ticked, (QStringList{"Al:0", "Carl:3", "gone:40"}));
        QCOMPARE(s.Requests(CMOXRequestChangeTrigger::kType), changes + 1);
        CMOXTriggerList* list = nullptr;
        s.window().Comms()->GetTriggerList(list);
        std::unique_ptr<CMOXTriggerList> owned(list);
        QVERIFY(owned && owned->GetCount() == 1);
        const auto* stored = dynamic_cast<const CMOXUserRule*>(
            owned->FetchTriggerAt(1)->GetPreConditionRules().FindRuleForID(CMOXRule::kCategoryEventUser, 0));
        QVERIFY(stored);
        QStringList names;
        for (uint32_t i = 1; i <= stored->m_userNames.GetCount(); ++i) names << ToQString(*stored->m_userNames.GetStringAt(i));
        QCOMPARE(names, (QStringList{"Al", "Carl", "gone"}));
        QList<uint32_t> ids;
        for (uint32_t i = 1; i <= stored->m_userIDs.GetCount(); ++i) ids << stored->m_userIDs.GetUInt32At(i);
        QCOMPARE(ids, (QList<uint32_t>{3, 40}));
    }

    // The action filter lists the kinds present; a chosen kind stays while
    // records have it and falls back to "All actions" once none does.
    void actionFilterFallback() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.Add(Trigger("Mail", true, true, 6, {Email({"demo"})})) &&
                s.Add(Trigger("Deny", true, false, 6, {Deny()})));
        Direct(s, false, [&](CMOXTriggersDlg& d) {
            QStringList entries;
            for (int i = 0; i < d.m_comboBoxActionFilter->count(); ++i) entries << d.m_comboBoxActionFilter->itemText(i);
            QCOMPARE(entries, (QStringList{"All actions", "Email", "Prevent event"}));
            d.m_comboBoxActionFilter->setCurrentText("Email");
            QCOMPARE(Rows(d.m_treewidgetTriggers).size(), 1);
            d.slotRefresh();
            d.updateAvailableActionFilters();
            QCOMPARE(d.m_comboBoxActionFilter->currentText(), QString("Email"));
            Select(d.m_treewidgetTriggers, {"Mail"});
            QCOMPARE(Click(d.m_buttonDelete, {Answer("&Yes")}),
                     QStringList{"Are you sure you want to delete the selected triggers?\nThere is no undo available."});
            QCOMPARE(d.m_comboBoxActionFilter->currentText(), QString("All actions"));
            QCOMPARE(Rows(d.m_treewidgetTriggers).size(), 1);
        });
    }

    // Add through the editor (a filename precondition through its rule
    // dialog, a deny action), edit, disable, enable, duplicate (the source
    // stays selected) and delete (No keeps it); each change reaches the
    // server at once. Add and Edit end by filling the action filter again,
    // which draws the list again and leaves no row selected.
    void changesReachTheServer() {
        Session s;
        QVERIFY(s.ok());
        auto seeded = Trigger("Deny C", true, false, 6, {Deny("C files are refused")});
        auto* pattern = new CMOXTextRule(4);
        pattern->m_pattern = "*.c";
        seeded->AddPreConditionRule(pattern);
        QVERIFY(s.Add(seeded));
        Direct(s, false, [&](CMOXTriggersDlg& d) {
            // Add: a filename precondition through its rule dialog; without
            // an action the editor asks, and the trigger is stored disabled.
            QStringList shown = Click(
                d.m_buttonAdd,
                {On<CMOXTriggerEditDlg>([](CMOXTriggerEditDlg& e) {
                     e.m_editDescription->setText("No H files");
                     e.m_radioPreTrigger->click();
                     for (int i = 0; i < e.m_listPreConditions->count(); ++i)
                         if (e.m_listPreConditions->item(i)->data(Qt::UserRole).toUInt() == 1)
                             e.m_listPreConditions->item(i)->setCheckState(Qt::Checked);
                     e.m_buttonOk->click();
                 }),
                 On<CMOXCustomFieldTextMatchDlg>([](CMOXCustomFieldTextMatchDlg& t) {
                     t.m_editText->setText("*.h");
                     t.accept();
                 }),
                 Answer("&Yes")});
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith("You have not specified any valid actions"), qPrintable(shown[0]));
            QCOMPARE(s.Stored(), (QStringList{"Deny C:1", "No H files:0"}));
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{});
            QVERIFY(d.m_editSummary->toPlainText().isEmpty());
            QVERIFY(!d.m_buttonEdit->isEnabled() && !d.m_buttonDelete->isEnabled() &&
                    !d.m_buttonDuplicate->isEnabled() && !d.m_buttonDisable->isEnabled());
            Select(d.m_treewidgetTriggers, {"No H files"});
            const CMOXTrigger* added = CMOXTriggersDlg::TriggerOf(RowOf(d.m_treewidgetTriggers, "No H files"));
            const auto* rule = added ? dynamic_cast<const CMOXTextRule*>(added->GetPreConditionRules().FindRuleForID(0, 4))
                                     : nullptr;
            QVERIFY(rule && ToQString(rule->m_pattern) == "*.h");
            QVERIFY(d.m_editSummary->toPlainText().contains("filename"));

            // Edit, disable, enable: the record changes on the server; after
            // Edit nothing is selected, after disable and enable the row
            // stays selected.
            Select(d.m_treewidgetTriggers, {"Deny C"});
            Click(d.m_buttonEdit, {On<CMOXTriggerEditDlg>([](CMOXTriggerEditDlg& e) {
                      e.m_editDescription->setText("Deny C sources");
                      e.m_buttonOk->click();
                  })});
            QCOMPARE(s.Stored(), (QStringList{"Deny C sources:1", "No H files:0"}));
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{});
            QVERIFY(d.m_editSummary->toPlainText().isEmpty() && !d.m_buttonDisable->isEnabled());
            Select(d.m_treewidgetTriggers, {"Deny C sources"});
            Click(d.m_buttonDisable);
            QCOMPARE(s.Stored(), (QStringList{"Deny C sources:0", "No H files:0"}));
            QCOMPARE(d.m_buttonDisable->text(), QString("Ena&ble"));
            Click(d.m_buttonDisable);
            QCOMPARE(s.Stored(), (QStringList{"Deny C sources:1", "No H files:0"}));
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{"Deny C sources"});

            // Duplicate: sent unchanged as a new record, which this server
            // refuses while the name is taken; told, the list read again,
            // the source row still selected.
            const uint32_t source = CMOXTriggersDlg::TriggerOf(RowOf(d.m_treewidgetTriggers, "Deny C sources"))->GetDBRecordID();
            const int adds = s.Requests(CMOXRequestChangeTrigger::kType);
            const QStringList refused = Click(d.m_buttonDuplicate);
            QVERIFY2(refused.size() == 1 && refused[0].startsWith("Error duplicating trigger: "),
                     qPrintable(refused.join("|")));
            QCOMPARE(s.Requests(CMOXRequestChangeTrigger::kType), adds + 1);
            QCOMPARE(s.Stored(), (QStringList{"Deny C sources:1", "No H files:0"}));
            const std::vector<uint32_t> selectedIds = [&] {
                std::vector<uint32_t> ids;
                for (QTreeWidgetItem* row : d.m_treewidgetTriggers->selectedItems())
                    ids.push_back(CMOXTriggersDlg::TriggerOf(row)->GetDBRecordID());
                return ids;
            }();
            QCOMPARE(selectedIds, std::vector<uint32_t>{source});

            // Delete: No keeps the records (and, the filter filled again, no
            // row selected), Yes removes the selected ones.
            Select(d.m_treewidgetTriggers, {"No H files"});
            QCOMPARE(Click(d.m_buttonDelete, {Answer("&No")}),
                     QStringList{"Are you sure you want to delete the selected triggers?\nThere is no undo available."});
            QCOMPARE(s.Stored().size(), 2);
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{});
            Select(d.m_treewidgetTriggers, {"No H files"});
            Click(d.m_buttonDelete, {Answer("&Yes")});
            QCOMPARE(s.Stored(), QStringList{"Deny C sources:1"});
            QCOMPARE(d.m_treewidgetTriggers->topLevelItemCount(), 1);
        });
    }

    // A change the server refuses is told with its prefix and the list is
    // read again all the same; a cancelled editor sends nothing.
    void refusedChangeReadsTheListAgain() {
        Session s({"--fault", "error-type=1632:1"});
        QVERIFY(s.ok());
        QVERIFY(s.Add(Trigger("Kept", true, false, 6, {Deny()})));
        Direct(s, false, [&](CMOXTriggersDlg& d) {
            const int lists = s.Requests(CMOXRequestGetTriggerList::kType);
            Select(d.m_treewidgetTriggers, {"Kept"});
            const QStringList shown = Click(d.m_buttonEdit, {On<CMOXTriggerEditDlg>([](CMOXTriggerEditDlg& e) {
                                                  e.m_editDescription->setText("Renamed");
                                                  e.m_buttonOk->click();
                                              }),
                                              Answer("&Yes")});
            // The editor's question on a trigger without preconditions, then
            // the refusal.
            QVERIFY2(shown.size() == 2 && shown[1].startsWith("Error changing trigger: "), qPrintable(shown.join("|")));
            QCOMPARE(s.Requests(CMOXRequestGetTriggerList::kType), lists + 1);
            QCOMPARE(Rows(d.m_treewidgetTriggers).size(), 1);
            QCOMPARE(d.m_treewidgetTriggers->topLevelItem(0)->text(0), QString("Kept"));
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{});
            Select(d.m_treewidgetTriggers, {"Kept"});
            const int changes = s.Requests(CMOXRequestChangeTrigger::kType);
            Click(d.m_buttonEdit, {On<CMOXTriggerEditDlg>([](CMOXTriggerEditDlg& e) { e.reject(); })});
            QCOMPARE(s.Requests(CMOXRequestChangeTrigger::kType), changes);
        });
        QCOMPARE(s.Stored(), QStringList{"Kept:1"});
    }

    // My Email Notifications: the user's own notifications; another user's
    // notification that e-mails this user too (shared) only with the check
    // box, then Shared "Yes", all four buttons off, and a double click opens
    // it read-only with nothing sent.
    void sharedNotificationsOnlyLookedAt() {
        Session s({"--line", "trigger Team 6 after email=demo,Carl owner=Carl"});
        QVERIFY(s.ok());
        QVERIFY(s.Add(Trigger("Mine", true, true, 6, {Email({"demo"})}), true));
        int changes = 0;
        bool readOnly = false;
        const QStringList shown = FromCommand(s, true, [&](CMOXTriggersDlg& d) {
            QCOMPARE(d.windowTitle(), QString("My Email Notifications"));
            QVERIFY(d.m_comboBoxActionFilter->isHidden());
            QCOMPARE(Rows(d.m_treewidgetTriggers), QStringList{"Mine|Yes|No||Check in"});
            d.m_checkShowShared->click();
            QCOMPARE(Rows(d.m_treewidgetTriggers), (QStringList{"Mine|Yes|No||Check in", "Team|Yes|Yes||Check in"}));
            Select(d.m_treewidgetTriggers, {"Team"});
            QVERIFY(!d.m_buttonEdit->isEnabled() && !d.m_buttonDelete->isEnabled() &&
                    !d.m_buttonDuplicate->isEnabled() && !d.m_buttonDisable->isEnabled());
            changes = s.Requests(CMOXRequestChangeTrigger::kType);
            emit d.m_treewidgetTriggers->itemDoubleClicked(RowOf(d.m_treewidgetTriggers, "Team"), 0);
            QVERIFY(readOnly);
            QCOMPARE(s.Requests(CMOXRequestChangeTrigger::kType), changes);
            QCOMPARE(Selected(d.m_treewidgetTriggers), QStringList{});
        },
        {On<CMOXTriggerEditDlg>([&](CMOXTriggerEditDlg& e) {
            readOnly = !e.m_editDescription->isEnabled() || e.m_editDescription->isReadOnly();
            e.m_buttonOk->click();
        }),
         Answer("&Yes")});
        // The editor's own question on a notification without preconditions.
        QCOMPARE(shown.size(), 1);
    }

    // The saved layouts: size and columns for triggers, the check box too for
    // notifications; a text with the other count of segments restores
    // nothing, not even the size.
    void layoutsPerMode() {
        Session s;
        QVERIFY(s.ok());
        for (bool notifications : {false, true}) {
            CMOXTriggersDlg dialog(&s.window(), notifications, &s.window());
            CMOXDialogConfiguration_Parts layout(&dialog);
            const QString text = ToQString(layout.BuildCurrentConfiguration());
            const QStringList pieces = text.split('|', Qt::SkipEmptyParts);
            QCOMPARE(pieces.size(), notifications ? 4 : 3);
            QCOMPARE(pieces[0], QString("0"));
            dialog.resize(610, 420);
            const QSize before = dialog.size();
            const QString other = notifications ? "0|500,400|0,100;|" : "0|500,400|0,100;|1|";
            layout.RestoreConfigurationFromRegistryString(CZQStringFromQString(other));
            QCOMPARE(dialog.size(), before);
            if (notifications) {
                layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("0|520,410|0,100;|1|"));
                QVERIFY(dialog.m_checkShowShared->isChecked());
                QVERIFY(ToQString(layout.BuildCurrentConfiguration()).endsWith("|1|"));
            }
        }
    }

    // The connection object gone while the editor of Add or Edit is open:
    // its OK sends nothing, and the dialog goes on with the list it shows.
    void anEditorClosedWithoutTheConnectionObjectSendsNothing() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--fault", "record=" + record}), server.error().c_str());
        tmoxqtest::DroppingCommsDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        auto kept = Trigger("Kept", true, false, 6, {Deny()});
        QVERIFY(doc.Comms()->AddTrigger(kept.get(), false) == 0);
        // What the editor's OK reads through the document's cache is read
        // first: only the dialog's own requests are looked for.
        QVERIFY(doc.ClientCache()->GetStateList(nullptr));
        doc.Comms()->ServerDisconnect(false);
        const struct {
            const char* name;
            QPushButton* CMOXTriggersDlg::*button;
            QStringList select;
            int asked;  // the editor's questions, each answered Yes
        } rows[] = {
            // Without preconditions and (the new one) without actions.
            {"add", &CMOXTriggersDlg::m_buttonAdd, {}, 2},
            {"edit", &CMOXTriggersDlg::m_buttonEdit, {"Kept"}, 1},
        };
        for (const auto& row : rows) {
            qInfo("%s", row.name);
            CMOXTriggersDlg d(&doc, false, nullptr);
            const QStringList listed = Rows(d.m_treewidgetTriggers);
            QCOMPARE(listed.size(), 1);
            Select(d.m_treewidgetTriggers, row.select);
            std::string sent;
            std::deque<tmoxqtest::Step> steps{On<CMOXTriggerEditDlg>([&](CMOXTriggerEditDlg& e) {
                e.m_editDescription->setText("Renamed");
                e.m_radioPreTrigger->click();
                doc.DropComms();
                sent = tmoxtest::TempDir::read(record);
                e.m_buttonOk->click();
            })};
            for (int i = 0; i < row.asked; ++i) steps.push_back(Answer("&Yes"));
            const QStringList shown = Click(d.*row.button, std::move(steps));
            doc.DropComms(false);
            QVERIFY2(shown.size() == row.asked, qPrintable(shown.join("|")));
            const std::string after = tmoxtest::TempDir::read(record);
            QVERIFY2(after == sent, after.substr(std::min(sent.size(), after.size())).c_str());
            QVERIFY(!doc.KeptComms().IsConnected());
            QCOMPARE(Rows(d.m_treewidgetTriggers), listed);
        }
        CMOXTriggerList* raw = nullptr;
        QCOMPARE(int(doc.Comms()->GetTriggerList(raw)), 0);
        std::unique_ptr<CMOXTriggerList> stored(raw);
        QVERIFY(stored && stored->GetCount() == 1);
        QCOMPARE(ToQString(stored->FetchTriggerAt(1)->m_name), QString("Kept"));
    }
};

TMOX_QTEST_CLASS(CMOXTriggersDlgTest)
#include "CMOXTriggersDlg_test.moc"

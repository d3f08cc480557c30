// The report action filter dialog "Filter By Action": its defaults, the
// choices it refuses (no event could pass), the code review coverage form,
// rules read in and written back, and the users-and-actions row of the
// report editor reached from Reports > Add and Edit, the rule stored on the
// devserver and shown again.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "support/qt/ReportsTest.h"
#include "gui/admin/reporteditor/CMOXEditReportDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/admin/reporteditor/CMOXReportActionFilterDlg.h"
#include "gui/reports/CMOXReportsDlg.h"
#include "gui/reports/CMOXSelectReportTypeDlg.h"
#include "records/CMOXHistoryMatchRule.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "records/CMOXReport.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::Session;
using tmoxqtest::Driver;
using tmoxqtest::On;

QStringList Checked(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

void Check(QListWidget* list, const QStringList& names) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

QString Names(const CZQStringList& names) {
    QStringList out;
    for (uint32_t k = 1; k <= names.GetCount(); ++k) out << ToQString(*names.GetStringAt(k));
    return out.join(",");
}

// The event types the rule's mask ticks, in order.
QList<int> Ticked(const CMOXHistoryMatchRule& rule) {
    QList<int> out;
    for (int type = 1; type <= 41; ++type)
        if (rule.IsEventSelectedInRule(static_cast<MOXEventType>(type))) out << type;
    return out;
}

// OK pressed; the message shown, empty when the dialog accepted.
QString PressOk(CMOXReportActionFilterDlg& dialog) {
    dialog.show();
    Driver driver({});
    const QStringList shown = driver.Run([&] { dialog.m_buttonOk->click(); });
    return shown.value(0);
}

const CMOXHistoryMatchRule* HistoryRule(const CMOXRuleList& rules) {
    return dynamic_cast<const CMOXHistoryMatchRule*>(rules.FindRuleForType(0, CMOXRule::kRuleHistoryMatch));
}

QListWidgetItem* FilterRow(CMOXEditReportDlg& editor, int id) {
    for (int i = 0; i < editor.m_listFilter->count(); ++i)
        if (editor.m_listFilter->item(i)->data(Qt::UserRole).toInt() == id) return editor.m_listFilter->item(i);
    return nullptr;
}

}  // namespace

class CMOXReportActionFilterDlgTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> m_session;

private slots:
    void initTestCase() {
        MOXLoadAllResources();
        // The report editor as the client's start-up registers it.
        CMOXReportsDlg::ReportEditor() = &CMOXEditReportDlg::RunEditor;
        m_session = std::make_unique<Session>();
        QVERIFY2(m_session->ok(), m_session->error().c_str());
    }
    void cleanupTestCase() { m_session.reset(); }

    // A new dialog: every user checked and greyed, exactly the change actions
    // checked and greyed, all dates; OK at once gives the widest restriction.
    void defaults() {
        CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, false);
        QCOMPARE(dialog.windowTitle(), QString("Filter By Action"));
        QCOMPARE(dialog.objectName(), QString("ReportActionFilter"));
        QVERIFY(dialog.m_radioAllUsers->isChecked());
        QVERIFY(dialog.m_radioAllChangeActions->isChecked());
        QVERIFY(!dialog.m_radioAllActions->isHidden());
        QVERIFY(dialog.m_radioAllDates->isChecked());
        QCOMPARE(dialog.m_listActions->count(), 29);
        QCOMPARE(Checked(dialog.m_listActions),
                 (QStringList{"Add", "Check in", "Rebase", "Rebase with merge", "Remove", "Promote from with merge",
                              "Promote from", "Rollback Rebase", "Rollback Promote", "Rollback File",
                              "Duplicate Changes", "Rollback Changes"}));
        QVERIFY(!(dialog.m_listActions->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!dialog.m_buttonSelectAllActions->isEnabled());
        QVERIFY(dialog.m_listUsers->count() >= 3);
        QCOMPARE(Checked(dialog.m_listUsers).size(), dialog.m_listUsers->count());
        QVERIFY(dialog.m_lineEditExample->isHidden());
        QCOMPARE(PressOk(dialog), QString());
        CMOXHistoryMatchRule rule;
        rule.m_allActions = 1;
        rule.AddEventTypeToRule(kMOXEventDeleted);
        dialog.GetDataIntoRule(&rule);
        QVERIFY(rule.IsModified());
        QCOMPARE(int(rule.m_allChangeActions), 1);
        QCOMPARE(int(rule.m_allActions), 0);
        QCOMPARE(Ticked(rule), QList<int>{});
        QCOMPARE(int(rule.m_negated), 0);
        QCOMPARE(int(rule.m_userRule.m_allUsers), 1);
        QCOMPARE(int(rule.m_userRule.m_modifier), 0);
        QCOMPARE(rule.m_userRule.GetDBRecordID(), 0xFFFFFFFFu);
        QCOMPARE(int(rule.m_dateRule.m_mode), 0);
        QCOMPARE(int(rule.m_dateRule.m_modifier), 0);
        QCOMPARE(rule.m_dateRule.GetDBRecordID(), 0xFFFFFFFFu);
        // Selected actions frees the list; All actions checks every item.
        dialog.m_radioSelectedActions->setChecked(true);
        QVERIFY(dialog.m_listActions->item(0)->flags() & Qt::ItemIsEnabled);
        QVERIFY(dialog.m_buttonSelectNoneActions->isEnabled());
        dialog.m_buttonSelectNoneActions->click();
        QCOMPARE(Checked(dialog.m_listActions), QStringList{});
        dialog.m_radioAllActions->setChecked(true);
        QCOMPARE(Checked(dialog.m_listActions).size(), 29);
    }

    // The choices no event could pass are refused, naming the restriction;
    // users are judged before actions.
    void refusals() {
        const QString user = "No events can pass the selected user restriction, \"%1\".\nPlease modify the user "
                             "selection so at least one user is included.";
        const QString action = "No events can pass the selected action restriction, \"%1\".\nPlease modify the "
                               "action selection so at least one event is included.";
        const struct {
            const char* name;
            bool coverage;
            int userMode;  // 0 current, 1 all, 2 selected
            int userIndex;
            QStringList users;  // checked, for selected users ("*" all)
            int actionMode;     // 0 all change actions, 1 all actions, 2 selected
            int actionIndex;
            QStringList actions;  // checked, for selected actions ("*" all)
            QString message;
        } rows[] = {
            {"all users, not in list", false, 1, 1, {}, 1, 1, {}, user.arg("[is not in list] [<all users>]")},
            {"selected users, none", false, 2, 0, {}, 0, 0, {}, user.arg("[is in list] [<none selected>]")},
            {"selected users, not in list, all", false, 2, 1, {"*"}, 0, 0, {},
             user.arg("[is not in list] [<all selected>]")},
            {"selected users, not in list, one left", false, 2, 1, {"Carl"}, 0, 0, {}, ""},
            {"current user, is not", false, 0, 1, {}, 0, 0, {}, ""},
            {"all actions, not in list", false, 1, 0, {}, 1, 1, {}, action.arg("[is not in list] [<all actions>]")},
            {"all actions, in list", false, 1, 0, {}, 1, 0, {}, ""},
            {"all change actions, not in list", false, 1, 0, {}, 0, 1, {}, ""},
            {"coverage: all change actions, not in list", true, 1, 0, {}, 0, 1, {},
             action.arg("[is not in list] [<all change actions>]")},
            {"coverage: all change actions, in list", true, 1, 0, {}, 0, 0, {}, ""},
            {"selected actions, none", false, 1, 0, {}, 2, 0, {}, action.arg("[is in list] [<none selected>]")},
            {"selected actions, not in list, all", false, 1, 0, {}, 2, 1, {"*"},
             action.arg("[is not in list] [<all selected>]")},
            {"selected actions, not in list, one left", false, 1, 0, {}, 2, 1, {"Add"}, ""},
            {"selected actions, one", false, 1, 0, {}, 2, 0, {"Remove"}, ""},
        };
        for (const auto& row : rows) {
            CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, row.coverage);
            QRadioButton* users[] = {dialog.m_radioCurrentUser, dialog.m_radioAllUsers, dialog.m_radioSelectedUsers};
            users[row.userMode]->setChecked(true);
            dialog.m_comboUserIsIsNot->setCurrentIndex(row.userIndex);
            if (row.userMode == 2) {
                if (row.users == QStringList{"*"})
                    dialog.m_buttonSelectAllUsers->click();
                else
                    Check(dialog.m_listUsers, row.users);
            }
            QRadioButton* actions[] = {dialog.m_radioAllChangeActions, dialog.m_radioAllActions,
                                       dialog.m_radioSelectedActions};
            actions[row.actionMode]->setChecked(true);
            dialog.m_comboActionIsIsNot->setCurrentIndex(row.actionIndex);
            if (row.actionMode == 2) {
                if (row.actions == QStringList{"*"})
                    dialog.m_buttonSelectAllActions->click();
                else
                    Check(dialog.m_listActions, row.actions);
            }
            QCOMPARE(PressOk(dialog), row.message);
            QVERIFY2((dialog.result() == QDialog::Accepted) == row.message.isEmpty(), row.name);
        }
    }

    // The coverage form lists only the coverage event types and hides All
    // actions; a rule holding the all-actions flag still checks it and
    // writes the flag back.
    void codeReviewCoverageForm() {
        CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, true);
        QVERIFY(dialog.m_radioAllActions->isHidden());
        QCOMPARE(dialog.m_listActions->count(), 12);
        for (int i = 0; i < dialog.m_listActions->count(); ++i)
            QVERIFY(CMOXHistoryMatchRule::IsCodeReviewCoverageType(
                static_cast<MOXEventType>(dialog.m_listActions->item(i)->data(Qt::UserRole).toInt())));
        CMOXHistoryMatchRule loaded;
        loaded.m_allActions = 1;
        dialog.SetDataFromRule(&loaded);
        QVERIFY(dialog.m_radioAllActions->isChecked());
        QCOMPARE(Checked(dialog.m_listActions).size(), 12);
        CMOXHistoryMatchRule written;
        dialog.GetDataIntoRule(&written);
        QCOMPARE(int(written.m_allActions), 1);
        QCOMPARE(int(written.m_allChangeActions), 0);
    }

    // Current user checks only the login's item and offers "is"/"is not";
    // back to a list mode, "is in list"/"is not in list", the index kept.
    // The relative mode's example follows the count and units at once.
    void currentUserAndExample() {
        CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, false);
        dialog.m_comboUserIsIsNot->setCurrentIndex(1);
        dialog.m_radioCurrentUser->setChecked(true);
        QCOMPARE(Checked(dialog.m_listUsers), QStringList{"demo"});
        QCOMPARE(dialog.m_comboUserIsIsNot->currentText(), QString("is not"));
        QCOMPARE(PressOk(dialog), QString());
        CMOXHistoryMatchRule rule;
        dialog.GetDataIntoRule(&rule);
        QCOMPARE(int(rule.m_userRule.m_currentUser), 1);
        QCOMPARE(int(rule.m_userRule.m_modifier), 1);
        dialog.m_radioSelectedUsers->setChecked(true);
        QCOMPARE(dialog.m_comboUserIsIsNot->currentText(), QString("is not in list"));

        dialog.m_radioInTheLastDates->setChecked(true);
        QCOMPARE(dialog.m_editInTheLast->text(), QString("1"));
        QVERIFY(!dialog.m_lineEditExample->isHidden());
        QVERIFY(!dialog.m_lineEditExample->isEnabled());
        QVERIFY(dialog.m_comboLastNext->isEnabled());
        dialog.m_comboInTheLast->setCurrentIndex(1);  // days
        CVRDateTime start, end;
        start.SetToFirstSecondOfYesterdayLocal();
        end.SetToLastSecondOfTodayLocal();
        CZQString from, through;
        start.GetShortDateTimeLocal(from, false, false);
        end.GetShortDateTimeLocal(through, false, false);
        QCOMPARE(dialog.m_lineEditExample->text(), ToQString(from) + " - " + ToQString(through));
        const QString oneDay = dialog.m_lineEditExample->text();
        dialog.m_editInTheLast->setText("3");
        emit dialog.m_editInTheLast->textEdited("3");
        QVERIFY(dialog.m_lineEditExample->text() != oneDay);
        dialog.m_radioAllDates->setChecked(true);
        QVERIFY(dialog.m_lineEditExample->isHidden());
        // The count takes digits only, at most 10.
        QString text = "12a";
        int position = 0;
        QCOMPARE(dialog.m_editInTheLast->validator()->validate(text, position), QValidator::Invalid);
        text = "1234567890";
        QVERIFY(dialog.m_editInTheLast->validator()->validate(text, position) != QValidator::Invalid);
        text = "12345678901";
        QCOMPARE(dialog.m_editInTheLast->validator()->validate(text, position), QValidator::Invalid);
    }

    // Rules read in and written back: negation, the event mask, users, the
    // date modes and their codes, record ids kept.
    void roundTrip() {
        struct Row {
            const char* name;
            std::function<void(CMOXHistoryMatchRule&)> make;
            std::function<void(CMOXReportActionFilterDlg&)> shown;
            std::function<void(const CMOXHistoryMatchRule&)> check;
        };
        const Row rows[] = {
            {"selected actions and users, negated, unknown names dropped",
             [](CMOXHistoryMatchRule& r) {
                 r.m_allChangeActions = 0;
                 r.AddEventTypeToRule(kMOXEventDeleted);
                 r.AddEventTypeToRule(kMOXEventCheckedIn);
                 r.m_negated = 1;
                 r.m_userRule.m_allUsers = 0;
                 r.m_userRule.m_userNames.AddStringToList(CZQString("Carl"));
                 r.m_userRule.m_userNames.AddStringToList(CZQString("gone"));
                 r.m_userRule.m_modifier = 2;
                 r.m_userRule.SetDBRecordID(41);
             },
             [](CMOXReportActionFilterDlg& d) {
                 QVERIFY(d.m_radioSelectedActions->isChecked());
                 QCOMPARE(Checked(d.m_listActions), (QStringList{"Check in", "Remove"}));
                 QCOMPARE(d.m_comboActionIsIsNot->currentIndex(), 1);
                 QCOMPARE(Checked(d.m_listUsers), QStringList{"Carl"});
             },
             [](const CMOXHistoryMatchRule& r) {
                 QCOMPARE(Ticked(r), (QList<int>{4, 10}));
                 QCOMPARE(int(r.m_negated), 1);
                 QCOMPARE(Names(r.m_userRule.m_userNames), QString("Carl"));
                 QCOMPARE(int(r.m_userRule.m_modifier), 1);
                 QCOMPARE(r.m_userRule.GetDBRecordID(), 41u);
             }},
            {"today shows at index 1",
             [](CMOXHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 2;
                 r.m_dateRule.m_period = 0;
                 r.m_dateRule.SetDBRecordID(7);
             },
             [](CMOXReportActionFilterDlg& d) {
                 QCOMPARE(d.m_comboSpecificDate->currentIndex(), 1);
                 QCOMPARE(d.m_comboSpecificDate->currentText(), QString("today"));
             },
             [](const CMOXHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_mode), 2);
                 QCOMPARE(int(r.m_dateRule.m_period), 0);
                 QCOMPARE(r.m_dateRule.GetDBRecordID(), 7u);
             }},
            {"in the last hour chosen writes period 5",
             [](CMOXHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 2;
                 r.m_dateRule.m_period = 0;
             },
             [](CMOXReportActionFilterDlg& d) { d.m_comboSpecificDate->setCurrentIndex(0); },
             [](const CMOXHistoryMatchRule& r) { QCOMPARE(int(r.m_dateRule.m_period), 5); }},
            {"last 3 weeks",
             [](CMOXHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 3;
                 r.m_dateRule.m_unit = 1;
                 r.m_dateRule.m_count = 3;
             },
             [](CMOXReportActionFilterDlg& d) {
                 QCOMPARE(d.m_comboLastNext->currentText(), QString("last"));
                 QCOMPARE(d.m_editInTheLast->text(), QString("3"));
                 QCOMPARE(d.m_comboInTheLast->currentText(), QString("weeks"));
             },
             [](const CMOXHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_mode), 3);
                 QCOMPARE(int(r.m_dateRule.m_unit), 1);
                 QCOMPARE(r.m_dateRule.m_count, 3);
             }},
            {"next 2 hours",
             [](CMOXHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 3;
                 r.m_dateRule.m_unit = 9;
                 r.m_dateRule.m_count = 2;
             },
             [](CMOXReportActionFilterDlg& d) {
                 QCOMPARE(d.m_comboLastNext->currentText(), QString("next"));
                 QCOMPARE(d.m_editInTheLast->text(), QString("2"));
                 QCOMPARE(d.m_comboInTheLast->currentText(), QString("hours"));
             },
             [](const CMOXHistoryMatchRule& r) { QCOMPARE(int(r.m_dateRule.m_unit), 9); }},
            {"between two dates, is not",
             [](CMOXHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 1;
                 r.m_dateRule.m_comparison = 4;
                 r.m_dateRule.m_modifier = 1;
                 SetFromLocalQDateTime(r.m_dateRule.m_from, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
                 SetFromLocalQDateTime(r.m_dateRule.m_through, QDateTime(QDate(2026, 4, 2), QTime(18, 0)));
             },
             [](CMOXReportActionFilterDlg& d) { QVERIFY(!d.m_dtEnd->isHidden()); },
             [](const CMOXHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_comparison), 4);
                 QCOMPARE(int(r.m_dateRule.m_modifier), 1);
                 QDateTime from, through;
                 GetQDateTimeLocal(r.m_dateRule.m_from, from);
                 GetQDateTimeLocal(r.m_dateRule.m_through, through);
                 QCOMPARE(from, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
                 QCOMPARE(through, QDateTime(QDate(2026, 4, 2), QTime(18, 0)));
             }},
        };
        for (const Row& row : rows) {
            CMOXHistoryMatchRule loaded;
            row.make(loaded);
            CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, false);
            dialog.SetDataFromRule(&loaded);
            row.shown(dialog);
            if (QTest::currentTestFailed()) QFAIL(row.name);
            CMOXHistoryMatchRule written;
            dialog.GetDataIntoRule(&written);
            row.check(written);
            if (QTest::currentTestFailed()) QFAIL(row.name);
        }
        // Null rules change nothing.
        CMOXReportActionFilterDlg dialog(&m_session->window(), nullptr, false);
        dialog.SetDataFromRule(nullptr);
        dialog.GetDataIntoRule(nullptr);
        QVERIFY(dialog.m_radioAllChangeActions->isChecked());
    }

    // From Reports: Add a history report, tick the users-and-actions row
    // (its dialog opens), keep only Remove done by the current user; the
    // report is stored with that rule. Edit shows the rule in the dialog
    // again from a double-click, and a cancel leaves it as it was.
    void fromTheReportsCommand() {
        Session session({"--line", "file Demo/src/main.c text 1 0 int main;\\n"}, "demo", "Demo/src");
        QVERIFY2(session.ok(), session.error().c_str());
        bool rowEnabled = false, filterShown = false;
        bool done = false;
        QStringList shown = session.Run(session.ReportsCommand(),
                    {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                         d.m_buttonAdd->click();
                         d.reject();
                     }),
                     On<CMOXSelectReportTypeDlg>([](CMOXSelectReportTypeDlg& c) {
                         c.m_ReportTypeList->setCurrentItem(
                             c.m_ReportTypeList->findItems("History", Qt::MatchExactly).value(0));
                         c.m_buttonOk->click();
                     }),
                     On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                         // The row's dialog opens once this step is done.
                         tmoxqtest::ActFromTheEventLoop(&e, [&] {
                             e.m_editReportName->setText("Removals");
                             QListWidgetItem* row = FilterRow(e, 1);
                             rowEnabled = row && (row->flags() & Qt::ItemIsEnabled);
                             if (row) row->setCheckState(Qt::Checked);
                             e.m_buttonOk->click();
                         });
                     }),
                     On<CMOXReportActionFilterDlg>([&](CMOXReportActionFilterDlg& f) {
                         filterShown = true;
                         f.m_radioCurrentUser->setChecked(true);
                         f.m_radioSelectedActions->setChecked(true);
                         Check(f.m_listActions, {"Remove"});
                         f.m_radioInTheLastDates->setChecked(true);
                         // TMOX_SCREENSHOT_DIR set: the dialog's picture is kept there.
                         if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR"))
                             f.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/filter-by-action.png");
                         f.m_buttonOk->click();
                     })},
                    &done);
        QVERIFY2(done, qPrintable(shown.join(" / ")));
        QVERIFY(rowEnabled);
        QVERIFY(filterShown);
        QVERIFY2(session.Reports().last().endsWith(":Removals:public:demo"), qPrintable(session.Reports().join(" ")));

        // Stored on the server with the rule.
        CMOXReportList* raw = nullptr;
        session.window().Comms()->GetReportsList(raw);
        std::unique_ptr<CMOXReportList> list(raw);
        QVERIFY(list && list->GetCount() > 0);
        const CMOXReport* stored = list->FetchReportAt(list->GetCount());
        const CMOXHistoryMatchRule* rule = HistoryRule(stored->m_listRules);
        QVERIFY(rule);
        QCOMPARE(Ticked(*rule), QList<int>{10});
        QCOMPARE(int(rule->m_allChangeActions), 0);
        QCOMPARE(int(rule->m_userRule.m_currentUser), 1);
        QCOMPARE(int(rule->m_dateRule.m_mode), 3);
        QCOMPARE(rule->m_dateRule.m_count, 1);
        list->EmptyListAndDeleteContents();

        // Edit: the row is ticked and its dialog shows the stored rule.
        QStringList actions;
        bool current = false;
        done = false;
        session.Run(session.ReportsCommand(),
                    {On<CMOXReportsDlg>([&](CMOXReportsDlg& d) {
                         reportstest::Select(d.m_listReports, {"Removals"});
                         d.m_buttonEdit->click();
                         d.reject();
                     }),
                     On<CMOXEditReportDlg>([&](CMOXEditReportDlg& e) {
                         tmoxqtest::ActFromTheEventLoop(&e, [&] {
                             QListWidgetItem* row = FilterRow(e, 1);
                             if (row && row->checkState() == Qt::Checked)
                                 emit e.m_listFilter->itemDoubleClicked(row);
                             e.m_buttonCancel->click();
                         });
                     }),
                     On<CMOXReportActionFilterDlg>([&](CMOXReportActionFilterDlg& f) {
                         actions = Checked(f.m_listActions);
                         current = f.m_radioCurrentUser->isChecked();
                         f.m_buttonCancel->click();
                     })},
                    &done);
        QVERIFY(done);
        QCOMPARE(actions, QStringList{"Remove"});
        QVERIFY(current);
    }
};

TMOX_QTEST_CLASS(CMOXReportActionFilterDlgTest)
#include "CMOXReportActionFilterDlg_test.moc"

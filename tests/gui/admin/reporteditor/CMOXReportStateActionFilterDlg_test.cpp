// The state action filter dialog on a devserver whose states Approved (2)
// and Released (3) require a signature: its default restriction, the
// choices it refuses (no event could pass), the current user mirrored into
// the list, and rules read in and written back (modifiers, date modes and
// their codes, states and users no longer listed dropped).
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/qt/ReportsTest.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/document/CMOXClientCache.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "records/CMOXUserDetail.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/admin/reporteditor/CMOXReportStateActionFilterDlg.h"
#include "records/CMOXHistoryMatchRule.h"
#include "support/qt/QtTestMain.h"

namespace {

using reportstest::Session;
using tmoxqtest::Driver;

// Reads the check marks in row order, so a comparison with the result fixes the order of the list
// as well as its checks. Greyed items count too, since the check state does not depend on the
// enabled flag.
QStringList Checked(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

// Sets each item one way or the other, so names is the whole selection afterwards and an empty
// list clears all checks. A name that matches no item's text has no effect and gives no error.
void Check(QListWidget* list, const QStringList& names) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// These arrays count from 1, so the loop runs from 1 through GetCount(). An empty array gives an
// empty string, and ids 3 and 99 would give "3,99".
QString Ids(const CAdvDynamicArray& ids) {
    QStringList out;
    for (uint32_t k = 1; k <= ids.GetCount(); ++k) out << QString::number(ids.GetUInt32At(k));
    return out.join(",");
}

// Same 1-based walk as Ids, for lists of names. The pointer from GetStringAt is dereferenced
// unchecked, so k must stay within 1 to GetCount().
QString Names(const CZQStringList& names) {
    QStringList out;
    for (uint32_t k = 1; k <= names.GetCount(); ++k) out << ToQString(*names.GetStringAt(k));
    return out.join(",");
}

// OK pressed; the message shown, empty when the dialog accepted.
QString PressOk(CMOXReportStateActionFilterDlg& dialog) {
    // The dialog belongs to the caller and outlives the click, so result() and the widgets can
    // still be read after this returns.
    dialog.show();
    Driver driver({});
    // value(0) gives an empty string when no box was shown, where an index would be out of range.
    // If several boxes came up, just the first is returned.
    const QStringList shown = driver.Run([&] { dialog.m_buttonOk->click(); });
    return shown.value(0);
}

}  // namespace

// The tests share one logged-in session, made in initTestCase, and each builds its own dialogs on
// that session's window. Qt Test runs the slots in the order they are declared, so a test that
// changes the client cache has to put it back for those after it.
class CMOXReportStateActionFilterDlgTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Declared after m_folder, so that even without the reset in cleanupTestCase the session is
    // destroyed before the folder holding its states file.
    std::unique_ptr<Session> m_session;

private slots:
    void initTestCase() {
        MOXLoadAllResources();
        const QString states = m_folder.filePath("states");
        QFile file(states);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // New has no signature flag, so it must not turn up in the dialog's state list; defaults()
        // expects just the other two names.
        file.write("state 1 - New\nstate 2 signature Approved\nstate 3 signature Released\n");
        // Closing flushes QFile's buffer, so the text is on disk before the server reads it.
        file.close();
        // The variable has to be set before the Session is made, because the devserver picks it up
        // when it starts.
        qputenv("TMOX_DEVSERVER_STATES", states.toUtf8());
        m_session = std::make_unique<Session>();
        QVERIFY2(m_session->ok(), m_session->error().c_str());
    }
    // The states file goes with the class: the devservers of the classes
    // that run after it in the same process start with the default states.
    void cleanupTestCase() {
        m_session.reset();
        qunsetenv("TMOX_DEVSERVER_STATES");
    }

    // The user list is the cache's full form: the server's own entry, the
    // one the plain form leaves out, comes first.
    void usersInTheirFullForm() {
        CMOXClientCacheManager& cache = *m_session->window().ClientCache();
        auto* users = new CMOXUserDetailList();
        // The server's entry is added last but expected first, so the test shows that the order in
        // the dialog does not come from the order of adding. The cast gives both elements the one
        // type that the braced list needs.
        for (uint32_t id : {4u, uint32_t(CMOXClientCache::kLeftOutUserRecordId)}) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(id);
            user->m_userName = CZQString(id == 4u ? "dana" : "MOX Server");
            users->AddMOXUserDetailToList(user);
        }
        cache.SetUserSummaryListCache(users, CVRDateTime::Now());
        QStringList listed;
        {
            // The inner scope destroys the dialog before the cache is refreshed below; the names
            // have been copied out by then.
            CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
            for (int i = 0; i < dialog.m_listUsers->count(); ++i) listed << dialog.m_listUsers->item(i)->text();
        }
        // Refreshes before the compare, because a failing QCOMPARE returns at once and would leave
        // the two made-up users in the shared cache. Later tests need the users "demo" and "Carl".
        cache.RefreshUserSummaryList(nullptr, true);
        QCOMPARE(listed, (QStringList{"MOX Server", "dana"}));
    }

    // A new dialog: every user and state checked and greyed, all dates; OK
    // at once gives the widest restriction.
    void defaults() {
        CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Filter Signature Required States"));
        QVERIFY(dialog.m_radioAllUsers->isChecked());
        QVERIFY(dialog.m_radioAllESigStates->isChecked());
        QVERIFY(dialog.m_radioAllDates->isChecked());
        QCOMPARE(Checked(dialog.m_listStates), (QStringList{"Approved", "Released"}));
        // A lower bound, not an exact count, so the devserver may gain users. The next check then
        // ties the number of checked items to the real count.
        QVERIFY(dialog.m_listUsers->count() >= 3);
        QCOMPARE(Checked(dialog.m_listUsers).size(), dialog.m_listUsers->count());
        QVERIFY(!(dialog.m_listUsers->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!dialog.m_comboStateIsIsNot->isEnabled());
        // isHidden() tells whether the widget itself was hidden, so it works before the dialog is
        // shown. isVisible() would be false here for all its widgets.
        QVERIFY(dialog.m_lineEditExample->isHidden());
        QCOMPARE(PressOk(dialog), QString());
        CMOXStateHistoryMatchRule rule;
        dialog.GetDataIntoRule(&rule);
        QVERIFY(rule.IsModified());
        // "All" is stored as a flag with an empty list: both states are checked on screen, yet no
        // ids are written. Users follow the same rule below. The int() casts give both sides of
        // QCOMPARE the same type.
        QCOMPARE(int(rule.m_stateRule.m_allItems), 1);
        QCOMPARE(rule.m_stateRule.m_ids.GetCount(), 0u);
        QCOMPARE(int(rule.m_userRule.m_allUsers), 1);
        QCOMPARE(rule.m_userRule.m_userNames.GetCount(), 0u);
        QCOMPARE(int(rule.m_userRule.m_modifier), 0);
        QCOMPARE(int(rule.m_dateRule.m_mode), 0);
        QCOMPARE(int(rule.m_dateRule.m_modifier), 0);
    }

    // The choices no event could pass are refused, naming the restriction.
    void refusals() {
        const QString user = "No events can pass the selected user restriction, \"%1\".\nPlease modify the user "
                             "selection so at least one user is included.";
        const QString state = "No events can pass the selected state restriction, \"%1\".\nPlease modify the state "
                              "selection so at least one state is included.";
        // Each row sets up one dialog; an empty message means OK must accept. users counts just
        // with userMode 2, and stateIndex and states just with selectedStates. For example, "is
        // not in list" with Approved and Released both checked leaves no state over and is
        // refused, while "is not in list" with Carl alone checked still lets the other users pass.
        const struct {
            const char* name;
            int userMode;  // 0 current, 1 all, 2 selected
            int userIndex;
            QStringList users;  // checked, for selected users ("*" all)
            bool selectedStates;
            int stateIndex;
            QStringList states;
            QString message;
        } rows[] = {
            {"all users, not in list", 1, 1, {}, false, 0, {}, user.arg("[is not in list] [<all users>]")},
            {"selected users, none", 2, 0, {}, false, 0, {}, user.arg("[is in list] [<none selected>]")},
            {"selected users, not in list, all", 2, 1, {"*"}, false, 0, {}, user.arg("[is not in list] [<all selected>]")},
            {"selected users, not in list, one left", 2, 1, {"Carl"}, false, 0, {}, ""},
            {"current user, is not", 0, 1, {}, false, 0, {}, ""},
            {"selected states, none", 1, 0, {}, true, 0, {}, state.arg("[is in list] [<none selected>]")},
            {"selected states, not in list, all", 1, 0, {}, true, 1, {"Approved", "Released"},
             state.arg("[is not in list] [<all selected>]")},
            {"selected states, one", 1, 0, {}, true, 0, {"Released"}, ""},
        };
        for (const auto& row : rows) {
            CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
            // The order must match the userMode codes in the table, since the code is used as the
            // index.
            QRadioButton* mode[] = {dialog.m_radioCurrentUser, dialog.m_radioAllUsers, dialog.m_radioSelectedUsers};
            mode[row.userMode]->setChecked(true);
            dialog.m_comboUserIsIsNot->setCurrentIndex(row.userIndex);
            if (row.userMode == 2) {
                if (row.users == QStringList{"*"})
                    dialog.m_buttonSelectAllUsers->click();
                else
                    Check(dialog.m_listUsers, row.users);
            }
            if (row.selectedStates) {
                dialog.m_radioSelectedStates->setChecked(true);
                dialog.m_comboStateIsIsNot->setCurrentIndex(row.stateIndex);
                Check(dialog.m_listStates, row.states);
            }
            // A null QString equals an empty one, so rows with the message "" match when no box
            // was shown.
            QCOMPARE(PressOk(dialog), row.message);
            // Acceptance and message must agree both ways: a refusal that still closed the dialog
            // as accepted would fail here.
            QVERIFY2((dialog.result() == QDialog::Accepted) == row.message.isEmpty(), row.name);
        }
    }

    // Current user checks only the login's item and offers "is"/"is not";
    // back to a list mode, "is in list"/"is not in list", the index kept.
    void currentUserMirrored() {
        CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
        // Set before the mode changes, so the texts checked below show that index 1 survives each
        // switch while its wording changes.
        dialog.m_comboUserIsIsNot->setCurrentIndex(1);
        dialog.m_radioCurrentUser->setChecked(true);
        QCOMPARE(Checked(dialog.m_listUsers), QStringList{"demo"});
        QCOMPARE(dialog.m_comboUserIsIsNot->currentText(), QString("is not"));
        QCOMPARE(PressOk(dialog), QString());
        CMOXStateHistoryMatchRule rule;
        dialog.GetDataIntoRule(&rule);
        QCOMPARE(int(rule.m_userRule.m_currentUser), 1);
        QCOMPARE(int(rule.m_userRule.m_modifier), 1);
        // The current user is stored as a flag and not by name, although "demo" is checked in the
        // list.
        QCOMPARE(rule.m_userRule.m_userNames.GetCount(), 0u);
        // OK has closed the dialog, but its widgets still respond. The mirrored check on "demo"
        // stays as the starting selection of the new mode.
        dialog.m_radioSelectedUsers->setChecked(true);
        QCOMPARE(dialog.m_comboUserIsIsNot->currentText(), QString("is not in list"));
        QCOMPARE(Checked(dialog.m_listUsers), QStringList{"demo"});
        // The relative mode never keeps a zero count.
        dialog.m_radioInTheLastDates->setChecked(true);
        QCOMPARE(dialog.m_editInTheLast->text(), QString("1"));
        QVERIFY(!dialog.m_lineEditExample->isHidden());
        // The example depends on the clock, so just the separator between its two ends is checked.
        QVERIFY(dialog.m_lineEditExample->text().contains(" - "));
        // The count takes digits only, at most 10.
        QVERIFY(dialog.m_editInTheLast->validator());
        QString text = "12a";
        int position = 0;
        // Invalid, not Intermediate: a line edit then refuses the letter as it is typed.
        // validate() takes both arguments by reference, hence the two variables.
        QCOMPARE(dialog.m_editInTheLast->validator()->validate(text, position), QValidator::Invalid);
    }

    // Rules read in and written back.
    void roundTrip() {
        // make fills the rule to load and check inspects the one written back. The QCOMPAREs in
        // check return from the lambda alone, so the loop below has to look for a failure itself.
        struct Row {
            const char* name;
            std::function<void(CMOXStateHistoryMatchRule&)> make;
            std::function<void(const CMOXStateHistoryMatchRule&)> check;
        };
        // The date rows differ in the fields they use: mode 2 goes with m_period, mode 3 with
        // m_unit and m_count, and mode 1 with m_comparison and the two dates.
        const Row rows[] = {
            {"selected states and users, unknown ones dropped",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_stateRule.m_allItems = 0;
                 r.m_stateRule.m_ids.AddUInt32(3);
                 // No state 99 exists on this devserver, so ids 3 and 99 go in and 3 alone comes
                 // back. The user "gone" is dropped in the same way.
                 r.m_stateRule.m_ids.AddUInt32(99);
                 r.m_stateRule.m_modifier = 1;
                 r.m_userRule.m_allUsers = 0;
                 r.m_userRule.m_userNames.AddStringToList(CZQString("Carl"));
                 r.m_userRule.m_userNames.AddStringToList(CZQString("gone"));
                 // Goes in as 2 and is expected back as 1, so the dialog does not pass the loaded
                 // modifier through unchanged.
                 r.m_userRule.m_modifier = 2;
                 // The rule written to is a new object, so the dialog has to carry this id from
                 // SetDataFromRule to GetDataIntoRule.
                 r.m_userRule.SetDBRecordID(41);
             },
             [](const CMOXStateHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_stateRule.m_allItems), 0);
                 QCOMPARE(Ids(r.m_stateRule.m_ids), QString("3"));
                 QCOMPARE(int(r.m_stateRule.m_modifier), 1);
                 QCOMPARE(Names(r.m_userRule.m_userNames), QString("Carl"));
                 QCOMPARE(int(r.m_userRule.m_modifier), 1);
                 QCOMPARE(r.m_userRule.GetDBRecordID(), 41u);
             }},
            {"in the last hour",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 2;
                 r.m_dateRule.m_period = 5;
                 r.m_dateRule.SetDBRecordID(7);
             },
             [](const CMOXStateHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_mode), 2);
                 QCOMPARE(int(r.m_dateRule.m_period), 5);
                 QCOMPARE(r.m_dateRule.GetDBRecordID(), 7u);
             }},
            {"yesterday, is not",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 2;
                 r.m_dateRule.m_period = 1;
                 r.m_dateRule.m_modifier = 1;
             },
             [](const CMOXStateHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_period), 1);
                 QCOMPARE(int(r.m_dateRule.m_modifier), 1);
             }},
            {"last 3 hours",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 3;
                 r.m_dateRule.m_unit = 4;
                 r.m_dateRule.m_count = 3;
             },
             [](const CMOXStateHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_mode), 3);
                 QCOMPARE(int(r.m_dateRule.m_unit), 4);
                 QCOMPARE(r.m_dateRule.m_count, 3);
             }},
            {"next 2 hours",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 3;
                 // The unit code holds the direction as well as the unit: hours are 4 in the
                 // "last" row and 9 here, while the count stays positive.
                 r.m_dateRule.m_unit = 9;
                 r.m_dateRule.m_count = 2;
             },
             [](const CMOXStateHistoryMatchRule& r) { QCOMPARE(int(r.m_dateRule.m_unit), 9); }},
            {"next 4 months",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 3;
                 r.m_dateRule.m_unit = 7;
                 r.m_dateRule.m_count = 4;
             },
             [](const CMOXStateHistoryMatchRule& r) { QCOMPARE(int(r.m_dateRule.m_unit), 7); }},
            {"between two dates",
             [](CMOXStateHistoryMatchRule& r) {
                 r.m_dateRule.m_mode = 1;
                 r.m_dateRule.m_comparison = 4;
                 // Set from local time and read back as local time, so the expected values do not
                 // depend on the machine's time zone.
                 SetFromLocalQDateTime(r.m_dateRule.m_from, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
                 SetFromLocalQDateTime(r.m_dateRule.m_through, QDateTime(QDate(2026, 4, 2), QTime(18, 0)));
             },
             [](const CMOXStateHistoryMatchRule& r) {
                 QCOMPARE(int(r.m_dateRule.m_comparison), 4);
                 QDateTime from, through;
                 GetQDateTimeLocal(r.m_dateRule.m_from, from);
                 GetQDateTimeLocal(r.m_dateRule.m_through, through);
                 QCOMPARE(from, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
                 QCOMPARE(through, QDateTime(QDate(2026, 4, 2), QTime(18, 0)));
             }},
        };
        for (const Row& row : rows) {
            CMOXStateHistoryMatchRule loaded;
            row.make(loaded);
            CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
            dialog.SetDataFromRule(&loaded);
            // Starts out fresh, so the loaded values that check finds can have come through the
            // dialog alone. The dialog is neither shown nor accepted: loading and writing back
            // work without OK.
            CMOXStateHistoryMatchRule written;
            dialog.GetDataIntoRule(&written);
            row.check(written);
            // Stops at the first failing row and names it, which the QCOMPARE inside the lambda
            // cannot do.
            if (QTest::currentTestFailed()) QFAIL(row.name);
        }
        // "before" keeps the rule's second date.
        CMOXStateHistoryMatchRule loaded;
        loaded.m_dateRule.m_mode = 1;
        loaded.m_dateRule.m_comparison = 2;
        CMOXReportStateActionFilterDlg dialog(&m_session->window(), nullptr);
        dialog.SetDataFromRule(&loaded);
        QVERIFY(dialog.m_dtEnd->isHidden());
        CMOXStateHistoryMatchRule written;
        // The date is planted in the target rule, not in the loaded one. Finding 2020-01-01
        // afterwards shows that GetDataIntoRule left the field alone and did not write the hidden
        // end date into it.
        SetFromLocalQDateTime(written.m_dateRule.m_through, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        dialog.GetDataIntoRule(&written);
        QDateTime through;
        GetQDateTimeLocal(written.m_dateRule.m_through, through);
        QCOMPARE(through.date(), QDate(2020, 1, 1));
        QCOMPARE(int(written.m_dateRule.m_comparison), 2);
    }
};

// The class has Q_OBJECT in a .cpp file, so the .moc include has to follow its definition; without
// it the meta-object code would be missing at link time.
TMOX_QTEST_CLASS(CMOXReportStateActionFilterDlgTest)
#include "CMOXReportStateActionFilterDlg_test.moc"

// The rule dialogs, each as a table of what it builds from its controls and
// what it shows from a rule: check box, choice, float numbers (between
// swapped, the rounding question, a comma decimal point), the multi-list
// kinds (ids and users the list no longer holds, all, statuses, "is not
// set", the current user's texts), events (all, an unknown type kept,
// regular expressions, "Match case"), tracker item numbers (lists, the
// clamp at its limit and one past, between swapped, no connection),
// external ids, labels and the date rule's between swapped.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/customfields/CMOXEventMatchDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXRule.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
// Passed as the field id to GetDataIntoRule, kKeep leaves the rule's own field id in place, while
// any other number replaces it: checkBox sees field 2 stay with kKeep and become 40 with 40. kItem
// is the category the dialogs must write over whatever the rule held.
constexpr uint32_t kKeep = CMOXCustomFieldMatchDlg::kKeepFieldID;
constexpr auto kItem = CMOXRule::kCategoryItem;

// Presses OK with the boxes answered by the steps; whether the dialog
// closed, and the texts it showed.
template <class D>
bool PressOk(D& dialog, std::deque<tmoxqtest::Step> steps, QStringList* shown = nullptr) {
    // The result is reset first because some tests press OK twice on one dialog. Without this, an
    // earlier accepted OK would still read as Accepted after a later one was refused.
    dialog.setResult(QDialog::Rejected);
    // The message boxes open inside accept(), so the answers have to be queued before it is
    // called. A test that expects no box passes no steps and can check that the returned texts are
    // empty.
    Driver driver(std::move(steps));
    const QStringList texts = driver.Run([&] { dialog.accept(); });
    if (shown) *shown = texts;
    return dialog.result() == QDialog::Accepted;
}

// Gives the rows in list order, so a comparison also pins where a row was inserted.
QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

// Leaves out unticked rows but keeps the list order, which is not necessarily the order of the
// names in the rule.
QStringList Ticked(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) texts << list.item(i)->text();
    return texts;
}

// Ticks each row with exactly this text and does nothing when there is none, so a misspelled text
// shows up only in the comparison that follows.
void Tick(QListWidget& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text) list.item(i)->setCheckState(Qt::Checked);
}

// These arrays count from 1, so the loop runs from 1 up to and including GetCount(). An empty
// array gives an empty list.
QList<uint32_t> Ids(const CAdvDynamicArray& ids) {
    QList<uint32_t> out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out << ids.GetUInt32At(i);
    return out;
}

}  // namespace

// Each private slot is a test, and a slot ending in _data fills the rows its namesake runs
// through. The tests build dialogs without a parent, set the control members directly and compare
// rule members. Only noRememberedLayout shows a dialog, so the others may check isEnabled() but
// could not rely on isVisible().
class CMOXRuleDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test and each data row. Setting the C locale here makes "5.5"
    // parse with a point on any machine and undoes the German locale that floatInCommaLocale
    // leaves as the default.
    void init() { QLocale::setDefault(QLocale::c()); }

    // Every rule dialog opens as its layout asks: shown and hidden, it has
    // no remembered-layout object, so nothing was restored or saved.
    void noRememberedLayout() {
        using Make = std::function<CMOXCustomFieldMatchDlg*()>;
        // The constructors take different arguments, so the table holds functions that build the
        // dialogs. This way one dialog exists at a time, and a failure names its kind through the
        // text column.
        const struct {
            const char* kind;
            Make make;
        } rows[] = {
            {"number", [] { return new CMOXCustomFieldNumberMatchDlg(nullptr, nullptr, "R", nullptr, false, true, true); }},
            {"text", [] { return new CMOXCustomFieldTextMatchDlg(nullptr, nullptr, "R", nullptr, false); }},
            {"check box", [] { return new CMOXCustomFieldBoolMatchDlg(nullptr, nullptr, "R", nullptr, false, true); }},
            {"choice",
             [] { return new CMOXCustomFieldComboMatchDlg(nullptr, nullptr, "R", nullptr, false, false, false); }},
            {"multi-list", [] {
                 return new CMOXCustomFieldMultiListMatchDlg(nullptr, nullptr, "R", nullptr, false, true, true, false);
             }},
            {"review status", [] { return new CMOXCodeReviewStatusMultiListMatchDlg(nullptr, nullptr, "R", nullptr, 2); }},
            {"date", [] {
                 return new CMOXCustomFieldDateTimeMatchDlg(nullptr, nullptr, "R", nullptr, false, true, true);
             }},
            {"event", [] { return new CMOXEventMatchDlg(nullptr, nullptr, "R", nullptr, false); }},
            {"label", [] { return new CMOXFileLabelMatchDlg(nullptr, nullptr, "R", nullptr, false); }},
            {"item number", [] { return new CMOXZQItemNumberMatchDlg(nullptr, nullptr, "R", nullptr, false); }},
            {"external id", [] { return new CMOXExternalIssueIdMatchDlg(nullptr, nullptr, "R", nullptr, false); }},
        };
        for (const auto& row : rows) {
            // The dialogs have no parent that would delete them, so the unique_ptr owns each one
            // and destroys it before the next is made.
            std::unique_ptr<CMOXCustomFieldMatchDlg> dialog(row.make());
            dialog->show();
            dialog->hide();
            // The loop has no data rows to name a failure, so the kind is passed as the message.
            QVERIFY2(!dialog->GetConfiguration(), row.kind);
        }
    }

    // Entry 0 is checked whatever the entries say; the field id is kept or
    // replaced.
    void checkBox() {
        // The last argument chooses who fills the combo box: true brings the standard texts, false
        // leaves it empty for the caller to fill, as the count of 0 below shows.
        CMOXCustomFieldBoolMatchDlg standard(nullptr, nullptr, "Restriction", nullptr, false, true);
        QCOMPARE(standard.m_comboChoice->itemText(0), QStringLiteral("is checked"));
        CMOXCustomFieldBoolMatchDlg own(nullptr, nullptr, "Restriction", nullptr, false, false);
        QCOMPARE(own.m_comboChoice->count(), 0);
        own.AddToSelectionList("is shared", 0);
        own.AddToSelectionList("is not shared", 1);
        // The constructor argument is the field id, 2. The category is set to something other than
        // kItem so that the check below proves it was written.
        CMOXCheckBoxRule rule(2);
        rule.m_category = 3;
        // The first entry must give m_checked 1 and the second 0, the reverse of their indexes.
        // Entries therefore have to be added with the "yes" text first.
        own.m_comboChoice->setCurrentIndex(0);
        own.GetDataIntoRule(rule, kItem, kKeep);
        QCOMPARE(int(rule.m_checked), 1);
        QCOMPARE(rule.m_fieldID, 2u);
        QCOMPARE(rule.m_category, int32_t(kItem));
        // The same rule object is used again, so m_checked has to go from 1 back to 0, and the
        // field id 40 now replaces the 2 that kKeep had left.
        own.m_comboChoice->setCurrentIndex(1);
        own.GetDataIntoRule(rule, kItem, 40);
        QCOMPARE(int(rule.m_checked), 0);
        QCOMPARE(rule.m_fieldID, 40u);
        // The combo box still stands at entry 1 from the step above, so finding it at 0 proves
        // that SetDataFromRule moved it.
        rule.m_checked = 1;
        own.SetDataFromRule(rule);
        QCOMPARE(own.m_comboChoice->currentIndex(), 0);
    }

    void choice() {
        CMOXCustomFieldComboMatchDlg bare(nullptr, nullptr, "Precondition", nullptr, false, true, true);
        // In this form the dialog has neither the "is / is not" box nor its label and both
        // pointers are null, so code that touches them must check first.
        QVERIFY(!bare.m_comboModifier && !bare.m_labelIs);
        bare.AddToSelectionList("Add", 1);
        bare.AddToSelectionList("Check in", 4);
        // No entry carries 99. The selection then rests on the first entry, and the combo box is
        // not left without one.
        bare.SetDataFromTriggerEvent(99);
        QCOMPARE(bare.m_comboValue->currentIndex(), 0);
        // The argument is the number given with the entry, not its index: 4 selects "Check in",
        // which stands at index 1.
        bare.SetDataFromTriggerEvent(4);
        QCOMPARE(bare.GetSelectedListData(), 4);
        CMOXIntegerRule rule(0);
        // The modifier starts as 1, the negative form. A dialog without a modifier box has to
        // write 0 over it, or the rule would keep a negation the user can neither see nor change.
        rule.m_modifier = 1;
        bare.GetDataIntoRule(rule, CMOXRule::kCategoryEventUserGroup, kKeep);
        QCOMPARE(int(rule.m_modifier), 0);
        QCOMPARE(rule.m_value, 4);
        QVERIFY(bare.GetIsPositiveMatch());
        CMOXCustomFieldComboMatchDlg groups(nullptr, nullptr, "Precondition", nullptr, false, false, false);
        groups.SetSecondaryLabelText("in the security group");
        groups.AddToSelectionList("Developers", 7);
        // Here the modifier box exists, so modifier 1 must come through as a negative match, and
        // value 7 must find "Developers" by its number.
        rule.m_modifier = 1;
        rule.m_value = 7;
        groups.SetDataFromRule(rule);
        QVERIFY(!groups.GetIsPositiveMatch());
        QCOMPARE(groups.GetSelectedListData(), 7);
    }

    // Float rules: the smaller bound first, the rounding question, and the
    // locale's decimal comma.
    void floatNumbers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("end");
        // The button pressed in the rounding question; empty means that no question may appear.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("question");
        // The bounds the rule must hold after OK. They are not looked at when the dialog stays
        // open, and the second one only when an end value was entered.
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        QTest::newRow("plain") << "7" << "" << "" << true << "" << 7.0 << 0.0;
        // The bounds are entered as 5.5 to 1.25 and the rule must hold 1.25 first. The swap raises
        // no question.
        QTest::newRow("between swapped") << "5.5" << "1.25" << "" << true << "" << 1.25 << 5.5;
        // The question depends on the text, not on the number: 7.0 and 7 are equal, yet the user
        // is asked because the text would change.
        QTest::newRow("7.0 offered as 7, OK")
            << "7.0" << "" << "OK" << true
            << "The float value needs to be rounded and will be modified from 7.0 to 7." << 7.0 << 0.0;
        // Six decimals are kept, so 2.7182818 is offered as 2.718282. Cancel refuses the change
        // and the dialog stays open.
        QTest::newRow("seven decimals, Cancel")
            << "2.7182818" << "" << "Cancel" << false
            << "The float value needs to be rounded and will be modified from 2.7182818 to 2.718282." << 0.0 << 0.0;
        // The end field goes through the same check as the first one. Only 1.50 is asked about,
        // since 1 already reads as it would be written.
        QTest::newRow("end value rounded") << "1" << "1.50" << "OK" << true
                                           << "The float value needs to be rounded and will be modified from 1.50 "
                                              "to 1.5."
                                           << 1.0 << 1.5;
    }
    void floatNumbers() {
        QFETCH(QString, value);
        QFETCH(QString, end);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(QString, question);
        QFETCH(double, first);
        QFETCH(double, second);
        CMOXCustomFieldNumberMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false, true, true);
        // Index 3 is "between", the choice that uses the end field. Rows without an end value use
        // the first comparator.
        dialog.m_comboComparator->setCurrentIndex(end.isEmpty() ? 0 : 3);
        dialog.m_editValue->setText(value);
        dialog.m_editEndValue->setText(end);
        std::deque<tmoxqtest::Step> steps;
        if (!answer.isEmpty()) steps.push_back(Answer(answer));
        QStringList shown;
        QCOMPARE(PressOk(dialog, steps, &shown), closed);
        QCOMPARE(shown, question.isEmpty() ? QStringList() : QStringList{question});
        // After a refused OK there is no rule to read, so the row ends here.
        if (!closed) return;
        CMOXFloatRule rule(30);
        dialog.GetDataIntoRule(rule, kItem, kKeep);
        QCOMPARE(rule.m_value, first);
        if (!end.isEmpty()) QCOMPARE(rule.m_secondValue, second);
        // The stored comparison is the combo box index plus one: index 0 gives 1 and index 3 gives
        // 4.
        QCOMPARE(int(rule.m_comparison), end.isEmpty() ? 1 : 4);
    }
    void floatInCommaLocale() {
        // The default locale has to be changed before the dialog is built and filled, so that both
        // showing and reading use the comma.
        QLocale::setDefault(QLocale(QLocale::German));
        CMOXCustomFieldNumberMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false, true, true);
        CMOXFloatRule rule(30);
        rule.m_value = 1.5;
        dialog.SetDataFromRule(rule);
        QCOMPARE(dialog.m_editValue->text(), QStringLiteral("1,5"));
        dialog.m_editValue->setText("2,25");
        // No answer is queued: "2,25" already has the form the dialog would write in this locale,
        // so OK has to close it without a rounding question.
        QVERIFY(PressOk(dialog, {}));
        dialog.GetDataIntoRule(rule, kItem, kKeep);
        QCOMPARE(rule.m_value, 2.25);
    }

    void clampOfUnsignedNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("cut");
        // The limit is the largest 32-bit unsigned number, 4294967295, and that number itself is
        // still accepted.
        QTest::newRow("the largest") << "4294967295" << "4294967295" << false;
        // A number over the limit loses digits from its end and is not set to the limit:
        // 4294967296 becomes 429496729.
        QTest::newRow("one past") << "4294967296" << "429496729" << true;
        QTest::newRow("nine digits") << "999999999" << "999999999" << false;
        // The text is cut to ten digits first. 1234567890 is below the limit, so nothing more is
        // taken off.
        QTest::newRow("eleven, first ten below") << "12345678901" << "1234567890" << true;
        // Ten nines are still above the limit, so a further digit goes and nine remain.
        QTest::newRow("eleven, first ten above") << "99999999999" << "999999999" << true;
    }
    void clampOfUnsignedNumbers() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(bool, cut);
        CZQString value = CZQStringFromQString(text);
        // The function changes the string it is given and returns whether it cut anything, so both
        // the result and the string are checked.
        QCOMPARE(CMOXCustomFieldMatchDlg::EnsureStringIsLessThanINVALID(value), cut);
        QCOMPARE(ToQString(value), kept);
    }

    // Ids no longer listed come back as unticked rows; users no longer
    // listed stay ticked, so OK keeps them.
    void multiListRecordIdsAndUsers() {
        // The last three flags choose the kind of list: the first of them means users, the second
        // a list field's values, the third file statuses. With all three false the rows stand for
        // record ids.
        CMOXCustomFieldMultiListMatchDlg states(nullptr, nullptr, "Restriction", nullptr, false, false, false, false);
        states.AddToSelectionList("Draft", 3);
        states.AddToSelectionList("Final", 4);
        CMOXRecordIDListRule rule(11);
        rule.m_ids.AddUInt32(3);
        rule.m_ids.AddUInt32(99);
        // This kind shows a modifier of 2 as "is not in list" and writes it back as 1, so the
        // number does not survive unchanged although the shown meaning does.
        rule.m_modifier = 2;
        states.SetDataFromRule(rule);
        QCOMPARE(Texts(*states.m_listValues), (QStringList{"Draft", "Final", "<id: 99>"}));
        QCOMPARE(Ticked(*states.m_listValues), QStringList{"Draft"});
        QCOMPARE(states.m_comboModifier->currentText(), QStringLiteral("is not in list"));
        states.GetDataIntoRule(rule, kItem, kKeep);
        // Only ticked rows are written. 99 came back as an unticked row, so pressing OK drops it
        // from the rule.
        QCOMPARE(Ids(rule.m_ids), QList<uint32_t>{3});
        QCOMPARE(int(rule.m_modifier), 1);

        CMOXCustomFieldMultiListMatchDlg users(nullptr, nullptr, "Restriction", nullptr, false, true, false, false);
        users.AddToSelectionList("ann", 10);
        users.AddToSelectionList("bob", 11);
        CMOXUserRule named(18);
        named.m_userNames.AddStringToList("bob");
        named.m_userNames.AddStringToList("gone");
        named.m_userIDs.AddUInt32(11);
        named.m_userIDs.AddUInt32(40);
        users.SetDataFromRule(named);
        QCOMPARE(Ticked(*users.m_listValues), (QStringList{"bob", "gone"}));
        // A fresh rule is filled here, so the names and ids can only have come from the dialog's
        // rows and not from what the first rule held.
        CMOXUserRule out(18);
        users.GetDataIntoRule(out, kItem, kKeep);
        QCOMPARE(out.m_userNames.GetCount(), 2u);
        QCOMPARE(ToQString(*out.m_userNames.GetStringAt(2)), QStringLiteral("gone"));
        QCOMPARE(Ids(out.m_userIDs), (QList<uint32_t>{11, 40}));
        // The current user: "is" and "is not" with the index kept; back to
        // the list texts with the same index.
        users.m_comboModifier->setCurrentIndex(1);
        users.m_radioCurrentUser->setChecked(true);
        QCOMPARE(users.m_comboModifier->currentText(), QStringLiteral("is not"));
        users.m_radioSelected->setChecked(true);
        QCOMPARE(users.m_comboModifier->currentText(), QStringLiteral("is not in list"));
        // All users "not in list" lets no event pass where the trigger asks.
        users.m_eventUserRestriction = true;
        users.m_radioAll->setChecked(true);
        QStringList shown;
        QVERIFY(!PressOk(users, {Answer("OK")}, &shown));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("No events can pass the selected user restriction"));
    }

    // A user rule naming users the list (ann 10, bob 11) no longer holds:
    // the rule writes an id only for a user who has one, once, so its ids
    // follow its names with gaps. Each kept row carries the id written for
    // its user, in the rule's place among the listed rows, and an OK that
    // changes nothing gives back the rule's names and ids as they were; a
    // listed user whose place in the rule holds an old id (made again since)
    // keeps that id before its own, and ids past the last name stay too.
    // What OK writes reads back the same.
    void multiListUnlistedUsersKeepTheirIds_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<uint32_t>>("ids");
        // Rows are compared in list order as text:id. An id of 0 means that the row has none.
        QTest::addColumn<QStringList>("rows");  // text:id, ticked ones marked *
        QTest::addColumn<QList<uint32_t>>("written");
        // The next id when "old" is reached is 11, but that belongs to bob, whom the rule also
        // names. So "old" gets no id, bob takes 11 and "gone" takes 40. "old" is inserted in front
        // of bob because the rule names it first.
        QTest::newRow("one without an id before a listed one")
            << QStringList{"old", "bob", "gone"} << QList<uint32_t>{11, 40}
            << QStringList{"ann:10", "*old:0", "*bob:11", "*gone:40"} << QList<uint32_t>{11, 40};
        QTest::newRow("in step") << QStringList{"bob", "gone"} << QList<uint32_t>{11, 40}
                                 << QStringList{"ann:10", "*bob:11", "*gone:40"} << QList<uint32_t>{11, 40};
        // "gone" stands before ann in the rule, so its row goes in front of hers, at the top of
        // the list. Appending it at the end would write the names in another order than the rule
        // had.
        QTest::newRow("first, before the listed ones")
            << QStringList{"gone", "ann"} << QList<uint32_t>{40, 10} << QStringList{"*gone:40", "*ann:10", "bob:11"}
            << QList<uint32_t>{40, 10};
        QTest::newRow("between listed ones") << QStringList{"ann", "gone", "bob"} << QList<uint32_t>{10, 40, 11}
                                             << QStringList{"*ann:10", "*gone:40", "*bob:11"}
                                             << QList<uint32_t>{10, 40, 11};
        // 40 belongs to no listed user, so the first unlisted name takes it and the second is left
        // without one. With no listed name after them, both rows go to the end.
        QTest::newRow("two unlisted, one id") << QStringList{"old", "gone"} << QList<uint32_t>{40}
                                              << QStringList{"ann:10", "bob:11", "*old:40", "*gone:0"}
                                              << QList<uint32_t>{40};
        // 11 is bob's id, but the rule does not name bob, so it goes to "old". Bob's own row stays
        // unticked, which keeps 11 from being written twice.
        QTest::newRow("the id of a listed user the rule does not name")
            << QStringList{"old"} << QList<uint32_t>{11} << QStringList{"ann:10", "bob:11", "*old:11"}
            << QList<uint32_t>{11};
        // Bob uses up the only id. The names after him are kept with 0, and no 0 is written to the
        // rule.
        QTest::newRow("ids run out") << QStringList{"bob", "old", "gone"} << QList<uint32_t>{11}
                                     << QStringList{"ann:10", "*bob:11", "*old:0", "*gone:0"} << QList<uint32_t>{11};
        // 99 stands in bob's place but is not his id. It stays with his row, his own 11 is written
        // after it, and "gone" still gets 40. The shown id of the row is bob's own, so 99 does not
        // appear among the rows.
        QTest::newRow("a listed user's old id, then an unlisted one")
            << QStringList{"bob", "gone"} << QList<uint32_t>{99, 40} << QStringList{"ann:10", "*bob:11", "*gone:40"}
            << QList<uint32_t>{99, 11, 40};
        QTest::newRow("a listed user's old id, no one unlisted")
            << QStringList{"bob"} << QList<uint32_t>{99} << QStringList{"ann:10", "*bob:11"}
            << QList<uint32_t>{99, 11};
        // This is what the row with 99 and 40 writes, now read back. Bob takes both 99 and 11, so
        // 11 is not added a second time and "gone" is not given it by mistake.
        QTest::newRow("a listed user's old id and its own")
            << QStringList{"bob", "gone"} << QList<uint32_t>{99, 11, 40}
            << QStringList{"ann:10", "*bob:11", "*gone:40"} << QList<uint32_t>{99, 11, 40};
        // There is no name left for 77, yet it must still be there after an OK that changes
        // nothing.
        QTest::newRow("ids past the last name") << QStringList{"bob", "gone"} << QList<uint32_t>{11, 40, 77}
                                                << QStringList{"ann:10", "*bob:11", "*gone:40"}
                                                << QList<uint32_t>{11, 40, 77};
    }

    void multiListUnlistedUsersKeepTheirIds() {
        QFETCH(QStringList, names);
        QFETCH(QList<uint32_t>, ids);
        QFETCH(QStringList, rows);
        QFETCH(QList<uint32_t>, written);
        CMOXUserRule rule(18);
        for (const QString& name : names) rule.m_userNames.AddStringToList(CZQStringFromQString(name));
        for (uint32_t id : ids) rule.m_userIDs.AddUInt32(id);
        // The second pass feeds the written ids to a new dialog. It must show the same rows and
        // write the same ids, so that opening and closing a rule again and again does not make its
        // id list grow.
        for (int pass = 0; pass < 2; ++pass) {
            CMOXCustomFieldMultiListMatchDlg users(nullptr, nullptr, "Restriction", nullptr, false, true, false, false);
            users.AddToSelectionList("ann", 10);
            users.AddToSelectionList("bob", 11);
            users.SetDataFromRule(rule);
            QStringList shown;
            for (int i = 0; i < users.m_listValues->count(); ++i) {
                const QListWidgetItem* item = users.m_listValues->item(i);
                // Qt::UserRole holds the id of the row. Reading it next to the tick and the text
                // shows which id each name was matched with, which the written list alone could
                // not tell.
                shown << QString("%1%2:%3")
                             .arg(item->checkState() == Qt::Checked ? "*" : "", item->text())
                             .arg(item->data(Qt::UserRole).toInt());
            }
            QCOMPARE(shown, rows);
            CMOXUserRule out(18);
            users.GetDataIntoRule(out, kItem, kKeep);
            QStringList outNames;
            for (uint32_t i = 1; i <= out.m_userNames.GetCount(); ++i)
                outNames << ToQString(*out.m_userNames.GetStringAt(i));
            QCOMPARE(outNames, names);
            QCOMPARE(Ids(out.m_userIDs), written);
            // Only the ids are replaced for the next pass, since the names were just found
            // unchanged.
            rule.m_userIDs.Clear();
            for (uint32_t id : written) rule.m_userIDs.AddUInt32(id);
        }
    }

    // Unticking a user takes out the ids its row carries, and only those.
    void multiListUntickedUserTakesItsIdsAlong_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<uint32_t>>("ids");
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<QList<uint32_t>>("written");
        const QStringList gaps{"old", "bob", "gone"};
        // "old" carries no id, so unticking it removes its name and leaves both ids. Taking ids
        // out by position would wrongly remove 11, which is bob's.
        QTest::newRow("unlisted, no id") << gaps << QList<uint32_t>{11, 40} << "old" << QList<uint32_t>{11, 40};
        QTest::newRow("unlisted, with an id") << gaps << QList<uint32_t>{11, 40} << "gone" << QList<uint32_t>{11};
        const QStringList stale{"bob", "gone"};
        // The row of "gone" carries only 40. Bob keeps the old 99 and gets his own 11 after it.
        QTest::newRow("unlisted after an old id") << stale << QList<uint32_t>{99, 40} << "gone"
                                                  << QList<uint32_t>{99, 11};
        // Bob's row takes the old 99 away with it, and his own 11 is not written either, so only
        // the id of "gone" is left.
        QTest::newRow("listed with an old id") << stale << QList<uint32_t>{99, 40} << "bob" << QList<uint32_t>{40};
        // Ids after the last name belong to the last row: unticking "gone" takes out 40 and 77
        // together.
        QTest::newRow("the last, with ids past it")
            << stale << QList<uint32_t>{11, 40, 77} << "gone" << QList<uint32_t>{11};
    }

    void multiListUntickedUserTakesItsIdsAlong() {
        QFETCH(QStringList, names);
        QFETCH(QList<uint32_t>, ids);
        QFETCH(QString, unticked);
        QFETCH(QList<uint32_t>, written);
        CMOXUserRule rule(18);
        for (const QString& name : names) rule.m_userNames.AddStringToList(CZQStringFromQString(name));
        for (uint32_t id : ids) rule.m_userIDs.AddUInt32(id);
        CMOXCustomFieldMultiListMatchDlg users(nullptr, nullptr, "Restriction", nullptr, false, true, false, false);
        users.AddToSelectionList("ann", 10);
        users.AddToSelectionList("bob", 11);
        users.SetDataFromRule(rule);
        // Unticking comes after SetDataFromRule, because that call creates the unlisted rows and
        // sets the ticks.
        for (int i = 0; i < users.m_listValues->count(); ++i)
            if (users.m_listValues->item(i)->text() == unticked)
                users.m_listValues->item(i)->setCheckState(Qt::Unchecked);
        CMOXUserRule out(18);
        users.GetDataIntoRule(out, kItem, kKeep);
        QCOMPARE(Ids(out.m_userIDs), written);
    }

    // Names and patterns from the server show escaped (a right-to-left
    // override, a line feed) in the value rows and the pattern fields, and
    // the rule the dialog writes carries their own bytes: a list value or
    // user name by its row, a pattern left as it showed.
    void namesShowAsTheyAreAndRulesKeepTheirBytes() {
        // The bytes E2 80 AE are the UTF-8 form of U+202E. A hex escape runs on through every hex
        // digit after it, so the text following \xAE must not begin with one; here the line feed
        // ends it.
        const CZQString raw("Lab\xE2\x80\xAE\nexe");
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        // Compares the stored bytes with their length, without a conversion to QString in which
        // two different byte strings could come out alike.
        const auto bytes = [](const CZQString& s) { return QByteArray(s.GetSafeStringPtr(), int(s.GetLength())); };
        // The list field's values.
        {
            CMOXCustomFieldMultiListMatchDlg values(nullptr, nullptr, "Restriction", nullptr, false, false, true, false);
            values.AddNameToSelectionList(CZQString("plain"), 0);
            values.AddNameToSelectionList(raw, 0);
            CMOXListFieldRule rule(1000);
            rule.m_items.AddStringToList(raw);
            // The rule holds the raw name while the row shows the escaped one, and the row must
            // still be found and ticked. Comparing the rule's name with the visible text would
            // miss it and add a second row.
            values.SetDataFromRule(rule);
            QCOMPARE(Texts(*values.m_listValues), (QStringList{"plain", shown}));
            QCOMPARE(Ticked(*values.m_listValues), QStringList{shown});
            CMOXListFieldRule out(1000);
            values.GetDataIntoRule(out, kItem, kKeep);
            QCOMPARE(out.m_items.GetCount(), 1u);
            QCOMPARE(bytes(*out.m_items.GetStringAt(1)), bytes(raw));
        }
        // Users: a listed one and one the list no longer holds.
        {
            CMOXCustomFieldMultiListMatchDlg users(nullptr, nullptr, "Restriction", nullptr, false, true, false, false);
            users.AddNameToSelectionList(raw, 10);
            CMOXUserRule named(18);
            named.m_userNames.AddStringToList(raw);
            // This name is not in the list, so its raw bytes have to be taken over from the rule
            // when the row is made. The visible text alone would give the escaped form.
            named.m_userNames.AddStringToList(CZQString("gone\xE2\x80\xAE"));
            named.m_userIDs.AddUInt32(10);
            named.m_userIDs.AddUInt32(40);
            users.SetDataFromRule(named);
            QCOMPARE(Ticked(*users.m_listValues), (QStringList{shown, QStringLiteral("gone\\u{202E}")}));
            CMOXUserRule out(18);
            users.GetDataIntoRule(out, kItem, kKeep);
            QCOMPARE(out.m_userNames.GetCount(), 2u);
            QCOMPARE(bytes(*out.m_userNames.GetStringAt(1)), bytes(raw));
            QCOMPARE(bytes(*out.m_userNames.GetStringAt(2)), QByteArray("gone\xE2\x80\xAE"));
        }
        // The pattern fields: left as they showed, the rule's own bytes; a
        // pattern typed over is taken as typed.
        const struct {
            const char* what;
            // A null string differs from an empty one here, so a row that clears the field could
            // be added later without being mistaken for "left as it showed".
            QString typed;  // null: left as it showed
            QByteArray sent;
        } rows[] = {
            {"left as it showed", QString(), bytes(raw)},
            {"typed over", QStringLiteral("typed"), QByteArray("typed")},
        };
        for (const auto& row : rows) {
            CMOXCustomFieldTextMatchDlg text(nullptr, nullptr, "Restriction", nullptr, false);
            CMOXTextRule textRule(1000);
            textRule.m_pattern = raw;
            text.SetDataFromRule(textRule);
            QVERIFY2(text.m_editText->text() == shown, row.what);
            if (!row.typed.isNull()) text.m_editText->setText(row.typed);
            // The rule written to is a new one, so the raw bytes must come out of the dialog.
            // Writing into textRule would prove nothing, as it already holds them.
            CMOXTextRule textOut(1000);
            text.GetDataIntoRule(textOut, kItem, kKeep);
            QVERIFY2(bytes(textOut.m_pattern) == row.sent, row.what);

            CMOXExternalIssueIdMatchDlg external(nullptr, nullptr, "Restriction", nullptr, false);
            CMOXExternalAttachmentIdRule externalRule;
            externalRule.m_connectionName = raw;
            externalRule.m_pattern = raw;
            external.SetDataFromRule(externalRule);
            QVERIFY2(external.m_comboConnection->currentText() == shown && external.m_editPattern->text() == shown,
                     row.what);
            if (!row.typed.isNull()) {
                // The connection box can be edited, so its text follows the same two cases as the
                // pattern: the raw name when left alone, the typed text otherwise.
                external.m_comboConnection->setEditText(row.typed);
                external.m_editPattern->setText(row.typed);
            }
            CMOXExternalAttachmentIdRule externalOut;
            external.GetDataIntoRule(externalOut, kItem, 24);
            QVERIFY2(bytes(externalOut.m_connectionName) == row.sent && bytes(externalOut.m_pattern) == row.sent,
                     row.what);

            CMOXFileLabelMatchDlg label(nullptr, nullptr, "Restriction", nullptr, false);
            CMOXLabelMatchRule labelRule;
            labelRule.m_labelPattern = raw;
            label.SetDataFromRule(labelRule);
            QVERIFY2(label.m_editPattern->text() == shown, row.what);
            if (!row.typed.isNull()) label.m_editPattern->setText(row.typed);
            CMOXLabelMatchRule labelOut;
            label.GetDataIntoRule(labelOut, kItem, 14);
            QVERIFY2(bytes(labelOut.m_labelPattern) == row.sent, row.what);
        }
    }

    void multiListAllStatusesAndNotSet() {
        CMOXCustomFieldMultiListMatchDlg statuses(nullptr, nullptr, "Restriction", nullptr, false, false, false, true);
        QCOMPARE(statuses.m_radioAll->text(), QStringLiteral("All s&tatuses"));
        statuses.AddLocalFileStatusTypesToSelectionList();
        CMOXLocalFileStatusRule rule(16);
        // The set is a bit mask: 5 is 1 + 4, which ticks "current" and "modified".
        rule.m_statusSet = 5;
        statuses.SetDataFromRule(rule);
        QCOMPARE(Ticked(*statuses.m_listValues), (QStringList{"current", "modified"}));
        Tick(*statuses.m_listValues, "unknown");
        statuses.GetDataIntoRule(rule, kItem, kKeep);
        // "unknown" stands for bit 16, so 5 becomes 21.
        QCOMPARE(rule.m_statusSet, 21u);
        // Choosing "all" ticks the rows themselves. The five bits together give 31, so the rule
        // holds a full mask.
        statuses.m_radioAll->setChecked(true);
        QCOMPARE(Ticked(*statuses.m_listValues).size(), 5);
        statuses.GetDataIntoRule(rule, kItem, kKeep);
        QCOMPARE(rule.m_statusSet, 31u);

        CMOXCustomFieldMultiListMatchDlg list(nullptr, nullptr, "Restriction", nullptr, false, false, true, false);
        // A list field's values are known by their text, so the numbers may all be 0.
        list.AddToSelectionList("red", 0);
        list.AddToSelectionList("blue", 0);
        Tick(*list.m_listValues, "red");
        // Index 2 is "is not set". It disables the choice of values, and the rule must then get no
        // items although "red" is still ticked.
        list.m_comboModifier->setCurrentIndex(2);
        QVERIFY(!list.m_groupChoice->isEnabled());
        CMOXListFieldRule values(50);
        list.GetDataIntoRule(values, kItem, kKeep);
        QCOMPARE(int(values.m_modifier), 2);
        QCOMPARE(values.m_items.GetCount(), 0u);
    }

    // All events writes all 27 types; a type the list does not offer stays;
    // a bad comment expression is refused only while comments are searched.
    void events() {
        CMOXEventMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false);
        QCOMPARE(dialog.m_listEvents->count(), kFilterEventTypeCount);
        QCOMPARE(dialog.m_listEvents->item(3)->text(), QStringLiteral("Attach to issue"));  // the term without a connection
        // "All" also settles the comparator on "is".
        dialog.m_radioAll->setChecked(true);
        QCOMPARE(dialog.m_comboComparator->currentText(), QStringLiteral("is"));
        CMOXEventMatchRule rule;
        dialog.GetDataIntoRule(rule, kItem, 13);
        QCOMPARE(rule.m_eventTypes.GetCount(), 27u);
        QCOMPARE(int(rule.m_allEvents), 1);

        CMOXEventMatchDlg again(nullptr, nullptr, "Restriction", nullptr, false);
        CMOXEventMatchRule odd;
        odd.m_eventTypes.AddUInt32(4);
        // An event type the list does not know comes back as a ticked row, unlike an unknown
        // record id, so OK keeps 99 in the rule.
        odd.m_eventTypes.AddUInt32(99);
        again.SetDataFromRule(odd);
        QCOMPARE(Ticked(*again.m_listEvents), (QStringList{"Check in", "<id: 99>"}));
        again.GetDataIntoRule(odd, kItem, kKeep);
        QCOMPARE(Ids(odd.m_eventTypes), (QList<uint32_t>{4, 99}));
        again.m_comboMatchKind->setCurrentIndex(1);
        // The bracket is never closed, so this is not a valid expression. The first OK still
        // passes because the comment text is not used while "Search comments" is off.
        again.m_editComment->setText("a(b");
        QVERIFY(PressOk(again, {}));
        again.m_checkSearchComments->setChecked(true);
        QStringList shown;
        QVERIFY(!PressOk(again, {Answer("OK")}, &shown));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith("Invalid regular expression: "));
        // Searching comments enables "Match case" whatever the match box says.
        QVERIFY(again.m_checkMatchCase->isEnabled());
    }

    // "Match case" in the event dialog: on with "Search comments", off
    // without; "match regular expression" clears and disables it, "match"
    // enables it. Clicked by the user (s: Search comments, r: match regular
    // expression, m: match), or shown from a rule.
    void eventMatchCase_data() {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("rule");  // -1: none; else search, expression and match case bits 1, 2, 4
        // The bits are put together by addition: 5 is search and match case, 3 is search and an
        // expression.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::newRow("as it opens") << "" << -1 << false << false;
        QTest::newRow("search on") << "s" << -1 << true << false;
        QTest::newRow("search on and off") << "ss" << -1 << false << false;
        // Choosing the expression after the search turns "Match case" off again, although comments
        // are still searched.
        QTest::newRow("expression") << "sr" << -1 << false << false;
        QTest::newRow("expression, then match") << "srm" << -1 << true << false;
        // The last action decides. Turning the search on again enables "Match case" even though
        // the match box still says "match regular expression".
        QTest::newRow("expression, search off and on") << "srss" << -1 << true << false;
        // A disabled box still shows what the rule holds: match case is ticked although it cannot
        // be changed without the search.
        QTest::newRow("rule without search") << "" << 4 << false << true;
        QTest::newRow("rule searching, match case") << "" << 5 << true << true;
        // A rule showing both search and expression ends with the box disabled, while the last row
        // reaches the same two settings by a click and ends with it enabled.
        QTest::newRow("rule searching an expression") << "" << 3 << false << false;
        QTest::newRow("rule with an expression, no search") << "" << 2 << false << false;
        QTest::newRow("rule with an expression, search turned on") << "s" << 2 << true << false;
    }

    void eventMatchCase() {
        QFETCH(QString, clicks);
        QFETCH(int, rule);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        CMOXEventMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false);
        if (rule >= 0) {
            CMOXEventMatchRule shown;
            // Takes the three bits apart: 5 gives search 1, expression 0 and match case 1.
            shown.m_searchComments = rule & 1;
            shown.m_regularExpression = (rule >> 1) & 1;
            shown.m_matchCase = (rule >> 2) & 1;
            dialog.SetDataFromRule(shown);
        }
        for (const QChar c : clicks) {
            if (c == 's') dialog.m_checkSearchComments->click();
            if (c == 'r' || c == 'm') {
                // setCurrentIndex also works on a disabled combo box. This check keeps a row from
                // describing steps a user could not take.
                QVERIFY(dialog.m_comboMatchKind->isEnabled());
                dialog.m_comboMatchKind->setCurrentIndex(c == 'r' ? 1 : 0);
            }
        }
        QCOMPARE(dialog.m_checkMatchCase->isEnabled(), enabled);
        QCOMPARE(dialog.m_checkMatchCase->isChecked(), checked);
        // Holds for each row: the comment field can be edited exactly when comments are searched.
        QCOMPARE(dialog.m_editComment->isEnabled(), dialog.m_checkSearchComments->isChecked());
    }

    void itemNumbers_data() {
        QTest::addColumn<int>("comparator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");
        // The text in the value field after OK, which can differ from what was entered and from
        // what the rule stores.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // The empty item between the commas is skipped in the rule but stays in the field.
        QTest::newRow("list with two commas") << 4 << "12,,40" << "" << true << "" << "12,,40" << "12,40";
        // A list with a comma in front is refused even though a number follows, and the text stays
        // as entered for the user to correct.
        QTest::newRow("list beginning with a comma")
            << 4 << ",5" << "" << false << "List must contain at least one numeric item." << ",5" << "";
        QTest::newRow("empty list") << 4 << "" << "" << false << "List restriction cannot be empty." << "" << "";
        // Each item is cut on its own: 12345678901 loses its last digit and 7 is untouched. The
        // field shows the cut list and no message appears.
        QTest::newRow("eleven digits cut") << 4 << "7,12345678901" << "" << true << "" << "7,1234567890"
                                           << "7,1234567890";
        // The rule gets 10 and 50 in rising order while the field still shows 50: the swap is made
        // for the rule and not in the controls.
        QTest::newRow("between swapped") << 3 << "50" << "10" << true << "" << "50" << "10 50";
        // Without "between" the second number is stored as 0.
        QTest::newRow("equal to") << 0 << "8" << "" << true << "" << "8" << "8 0";
    }
    void itemNumbers() {
        QFETCH(int, comparator);
        QFETCH(QString, value);
        QFETCH(QString, end);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        CMOXZQItemNumberMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false);
        auto* connections = new CMOXZQDatabaseConfigurationList();
        auto* connection = new CMOXZQDatabaseConfiguration();
        connection->SetConnectionName("Main");
        connection->SetDBRecordID(5);
        connections->AddZQDatabaseConfigurationToList(connection);
        // The connections have to be there before the dialog is read: without one, no item number
        // reaches the rule, as itemNumberWithoutConnection shows.
        dialog.SetConnections(connections);
        // The comparator is set before the texts because changing it can clear the value field.
        dialog.m_comboComparator->setCurrentIndex(comparator);
        dialog.m_editValue->setText(value);
        dialog.m_editEndValue->setText(end);
        std::deque<tmoxqtest::Step> steps;
        if (!message.isEmpty()) steps.push_back(Answer("OK"));
        QStringList texts;
        QCOMPARE(PressOk(dialog, steps, &texts), closed);
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(dialog.m_editValue->text(), shown);
        if (!closed) return;
        CMOXZQItemNumberRule rule;
        dialog.GetDataIntoRule(rule, kItem, 17);
        QCOMPARE(ToQString(rule.m_connection.GetConnectionName()), QStringLiteral("Main"));
        // "In list" fills the rule's list of numbers and the other comparators its two number
        // members, so stored is compared with one or the other.
        if (comparator == 4) {
            CZQString list;
            rule.m_numbers.CopyListToCommaSepString(list, false, true);
            QCOMPARE(ToQString(list), stored);
        } else {
            QCOMPARE(QString("%1 %2").arg(rule.m_firstNumber).arg(rule.m_secondNumber), stored);
        }
        // Shown again from the rule.
        CMOXZQItemNumberMatchDlg shownAgain(nullptr, nullptr, "Restriction", nullptr, false);
        auto* again = new CMOXZQDatabaseConfigurationList();
        // The second list gets a clone, so that the two lists do not hold the same connection
        // object.
        again->AddZQDatabaseConfigurationToList(connection->Clone());
        shownAgain.SetConnections(again);
        // The connections are set before the rule, so that the rule's "Main" has an entry to
        // select.
        shownAgain.SetDataFromRule(rule);
        QCOMPARE(shownAgain.m_comboConnection->currentText(), QStringLiteral("Main"));
        QCOMPARE(shownAgain.m_comboComparator->currentIndex(), comparator);
    }
    void itemNumberWithoutConnection() {
        CMOXZQItemNumberMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false);
        // A number is entered but no connection was given. The rule still gets its field id and
        // category, while the number stays at 0 and the 9 is not stored.
        dialog.m_editValue->setText("9");
        CMOXZQItemNumberRule rule;
        rule.m_category = 3;
        dialog.GetDataIntoRule(rule, kItem, 21);
        QCOMPARE(rule.m_fieldID, 21u);
        QCOMPARE(rule.m_category, int32_t(kItem));
        QCOMPARE(rule.m_firstNumber, 0u);
        // Leaving "in list" clears a list the other comparators cannot read.
        dialog.m_comboComparator->setCurrentIndex(4);
        dialog.m_editValue->setText("1,2");
        dialog.m_comboComparator->setCurrentIndex(0);
        QCOMPARE(dialog.m_editValue->text(), QString());
    }

    void externalIdsAndLabels() {
        CMOXExternalIssueIdMatchDlg external(nullptr, nullptr, "Restriction", nullptr, false);
        // The connection need not be one of the listed ones: a typed name goes into the rule as it
        // is.
        external.m_comboConnection->setEditText("Typed by hand");
        external.m_editPattern->setText("JIRA-1.*");
        external.m_comboMatchKind->setCurrentIndex(1);
        QVERIFY(PressOk(external, {}));
        CMOXExternalAttachmentIdRule rule;
        external.GetDataIntoRule(rule, kItem, 24);
        QCOMPARE(ToQString(rule.m_connectionName), QStringLiteral("Typed by hand"));
        QVERIFY(rule.m_regularExpression);
        // An open bracket is no valid expression, and the match box still asks for one, so OK is
        // refused with a message.
        external.m_editPattern->setText("[");
        QVERIFY(!PressOk(external, {Answer("OK")}));

        CMOXFileLabelMatchDlg label(nullptr, nullptr, "Restriction", nullptr, false);
        // The box is ticked first, so the check below shows that choosing an expression clears it
        // as well as disabling it.
        label.m_checkMatchCase->setChecked(true);
        label.m_comboMatchKind->setCurrentIndex(1);
        QVERIFY(!label.m_checkMatchCase->isChecked() && !label.m_checkMatchCase->isEnabled());
        label.m_editPattern->setText("a(b");
        QVERIFY(!PressOk(label, {Answer("OK")}));
        // After a refused OK the same dialog can be corrected and accepted.
        label.m_editPattern->setText("release-.*");
        QVERIFY(PressOk(label, {}));
        CMOXLabelMatchRule labelRule;
        label.GetDataIntoRule(labelRule, kItem, 14);
        QCOMPARE(ToQString(labelRule.m_labelPattern), QStringLiteral("release-.*"));
        QCOMPARE(int(labelRule.m_regularExpression), 1);
    }

    // A "between" whose end is before its start is stored as entered.
    // Without a mainline, the picker selects the first mainline holding a
    // label of exactly that name: "Release" is Beta's, not Alpha's "release".
    void labelPickerMatchesTheExactName_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("mainline");
        // Alpha comes first and has "release", so a comparison that ignored case would stop there
        // and select the wrong mainline.
        QTest::newRow("Release") << "Release" << "Beta";
        QTest::newRow("release") << "release" << "Alpha";
    }
    void labelPickerMatchesTheExactName() {
        QFETCH(QString, label);
        QFETCH(QString, mainline);
        // Declared before the document and the picker, so it is destroyed after both and still
        // runs while they are taken down.
        tmoxtest::DevServer server;
        // The lines give each mainline one file and one label, the two label names differing only
        // in case. The doubled backslash sends \n as two characters, not as a line feed.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Alpha", "--line", "repo Alpha/src", "--line",
                               "file Alpha/src/a.txt text 1 0 a\\n", "--line", "label release Alpha/src/a.txt 1",
                               "--line", "mainline Beta", "--line", "repo Beta/src", "--line",
                               "file Beta/src/b.txt text 1 0 b\\n", "--line", "label Release Beta/src/b.txt 1"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        // The login has to come before the picker is built: both mainlines are already expected in
        // its box right after construction.
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXBrowseExistingLabelsDlg picker(nullptr, &doc);
        QCOMPARE(picker.m_comboMainlines->count(), 2);
        // The bytes made by toUtf8() live until the end of this statement, long enough for the
        // CZQString to be built from the pointer.
        picker.PreSelectLabel(CZQString(), CZQString(label.toUtf8().constData()));
        QCOMPARE(picker.m_comboMainlines->currentText(), mainline);
        QCOMPARE(picker.m_comboLabels->currentText(), label);
        // OK passes the selection on to the two chosen members. They are compared with the exact
        // names, so a change of case on the way would show.
        picker.accept();
        QCOMPARE(ToQString(picker.m_chosenLabel), label);
        QCOMPARE(ToQString(picker.m_chosenMainline), mainline);
    }

    // Unlike the float and item number dialogs, which put the smaller bound first, the date dialog
    // leaves June 2026 as the start and January 2026 as the end.
    void dateBetweenReversedKept() {
        CMOXCustomFieldDateTimeMatchDlg dialog(nullptr, nullptr, "Restriction", nullptr, false, false, true);
        dialog.m_radioDates->setChecked(true);
        dialog.m_comboComparator->setCurrentIndex(CMOXCustomFieldDateTimeMatchDlg::kBetween);
        const QDateTime later(QDate(2026, 6, 1), QTime(10, 0)), earlier(QDate(2026, 1, 1), QTime(9, 0));
        dialog.m_editFrom->setDateTime(later);
        dialog.m_editThrough->setDateTime(earlier);
        CMOXDateTimeRule rule(8);
        dialog.GetDataIntoRule(rule, kItem, kKeep);
        QDateTime from, through;
        // Both conversions must succeed before the values are compared, as a failed one would
        // leave its QDateTime invalid. They give local time, the same as the two dates built
        // above.
        QVERIFY(GetQDateTimeLocal(rule.m_from, from) && GetQDateTimeLocal(rule.m_through, through));
        QCOMPARE(from, later);
        QCOMPARE(through, earlier);
    }
};

TMOX_QTEST_CLASS(CMOXRuleDialogsTest)
#include "CMOXRuleDialogs_test.moc"

// The code review filter dialog ("Advanced Find"): filter sentences as a
// table, a loaded filter's restrictions (loaded twice, rules it cannot show
// kept through Find), checking and unchecking restrictions through the rule
// dialogs, and from the code review list window's "<Advanced find...>" the
// list narrowed to the reviews that pass.
#include "gui/review/CMOXCodeReviewFilterEditDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "support/qt/CodeReviewListSession.h"
#include "support/qt/CodeReviewRecords.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace crtest;
using Dlg = CMOXCodeReviewFilterEditDlg;
using tmoxqtest::Driver;
using tmoxqtest::On;

namespace {

// Builds a rule on field 4, the status field. The ids and the all flag are set apart, so an all
// rule can carry an empty list. Modifier 1 reads as "is not in list" in the summary sentence. The
// rule is returned raw and is meant to go straight into Filter or GroupRule.
CMOXRecordIDListRule* StatusRule(std::initializer_list<uint32_t> statuses, bool all = false, int16_t modifier = 0) {
    auto* rule = new CMOXRecordIDListRule(4);
    rule->m_category = CMOXRule::kCategoryCodeReview;
    for (uint32_t status : statuses) rule->m_ids.AddUInt32(status);
    rule->m_allItems = all ? 1 : 0;
    rule->m_modifier = modifier;
    return rule;
}

// Fills the list of names rather than the list of ids, because these tests check displayed text.
// With no names and current set, the sentence reads "[is] [<current user>]" instead of "[is in
// list] [...]".
CMOXUserRule* UserRule(uint32_t field, std::initializer_list<const char*> names, bool current = false) {
    auto* rule = new CMOXUserRule(field);
    rule->m_category = CMOXRule::kCategoryCodeReview;
    for (const char* name : names) rule->m_userNames.AddStringToList(name);
    rule->m_currentUser = current ? 1 : 0;
    return rule;
}

// Wraps rules in a nested group, the kind of rule the dialog has no row for. Operator and negation
// keep their defaults, since only the presence of the group matters here.
CMOXAdvancedListRule* GroupRule(std::initializer_list<CMOXRule*> rules) {
    auto* group = new CMOXAdvancedListRule();
    group->m_category = CMOXRule::kCategoryCodeReview;
    for (CMOXRule* rule : rules) group->AddRule(rule);
    return group;
}

// Adds the rules in the order given. That order matters to callers: the summary names them in this
// order, and FetchRuleAt counts from 1 along it.
std::unique_ptr<CMOXNamedFilter> Filter(std::initializer_list<CMOXRule*> rules) {
    auto filter = std::make_unique<CMOXNamedFilter>();
    for (CMOXRule* rule : rules) filter->Rules().AddRule(rule);
    return filter;
}

// A restriction number is also a row number, so Dlg::kStatus or Dlg::kAuthor can be passed
// directly. form() checks this pairing through the user role data.
QListWidgetItem* Item(Dlg& dialog, int restriction) { return dialog.m_listwidgetRestrictions->item(restriction); }

// Returns the texts of the checked rows from top to bottom. One comparison therefore covers both
// which restrictions are on and the values written into their brackets.
QStringList Checked(Dlg& dialog) {
    QStringList texts;
    for (int row = 0; row < dialog.m_listwidgetRestrictions->count(); ++row)
        if (Item(dialog, row)->checkState() == Qt::Checked) texts << Item(dialog, row)->text();
    return texts;
}

}  // namespace

// No state is shared through init or cleanup slots: each test builds its own document and dialog.
// The tests that go through the find opener register the dialog themselves, so each can also be
// run alone.
class CMOXCodeReviewFilterEditDlgTest : public QObject {
    Q_OBJECT

private slots:
    void form() {
        OfflineDoc offline;
        Dlg dialog(nullptr, &offline.doc);
        QCOMPARE(dialog.windowTitle(), QString("Advanced Find"));
        QCOMPARE(dialog.m_buttonSearch->text(), QString("Find"));
        // Find stays off until a restriction is in force; a new dialog has none.
        QVERIFY(!dialog.m_buttonSearch->isEnabled());
        QCOMPARE(dialog.m_editSummary->toPlainText(), QString("Filter applies to code reviews"));
        const QStringList texts = {"status [is in list] [status]", "author [is in list] [users]",
                                   "reviewer [is in list] [users]",
                                   "contains files awaiting review by [is in list] [users]"};
        // The count is checked first because a failed QCOMPARE leaves the function, so the loop
        // never asks for a row that does not exist.
        QCOMPARE(dialog.m_listwidgetRestrictions->count(), 4);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(Item(dialog, row)->text(), texts.at(row));
            QCOMPARE(Item(dialog, row)->checkState(), Qt::Unchecked);
            QCOMPARE(Item(dialog, row)->data(Qt::UserRole).toInt(), row);
            QVERIFY(!(Item(dialog, row)->flags() & Qt::ItemIsSelectable));
        }
        // Restrictions 0 to 3 map to fields 4, 5, 6 and 8. The loop also tries one value on either
        // side: -1 is sent to index 4 and 4 reads it directly, so both expect field 0.
        const uint32_t fields[] = {4, 5, 6, 8, 0, 0};
        for (int restriction = -1; restriction < 5; ++restriction)
            QCOMPARE(Dlg::GetFieldIDForRestrictionEnum(restriction), fields[restriction < 0 ? 4 : restriction]);
        // The reverse lookup: field 7 lies between two supported fields but has no row, so the
        // answer is -1. This rule never enters a filter, hence its own unique_ptr.
        std::unique_ptr<CMOXUserRule> seven(UserRule(7, {}));
        QCOMPARE(Dlg::GetRestrictionEnumForRule(seven.get()), -1);
    }

    // Rows carry a number instead of a filter; sentences() builds the filter for it, so ownership
    // stays within one run of the test.
    void sentences_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no rules") << 0 << "Filter applies to code reviews";
        QTest::newRow("status and current reviewer")
            << 1
            << "Filter applies to code reviews where status [is in list] [Awaiting review, Needs attention] and "
               "reviewer [is] [<current user>]";
        // The phrase for field 8 attaches directly to "code reviews", while status, author and
        // reviewer need "where" before them.
        QTest::newRow("awaiting review first: no where")
            << 2 << "Filter applies to code reviews containing files awaiting review by [is in list] [Carl]";
        QTest::newRow("all statuses, not in list") << 3 << "Filter applies to code reviews where status [is not in "
                                                          "list] [<all statuses>]";
        // The group comes first in the filter, yet the author still opens with "where" and no
        // "and": a rule left out does not count as the first one.
        QTest::newRow("group rule left out") << 4 << "Filter applies to code reviews where author [is in list] [ann]";
        QTest::newRow("field 7 adds only the joining word")
            << 5 << "Filter applies to code reviews where author [is in list] [ann] and ";
    }
    void sentences() {
        QFETCH(int, kind);
        std::unique_ptr<CMOXNamedFilter> filter;
        switch (kind) {
        case 0: filter = Filter({}); break;
        case 1: filter = Filter({StatusRule({2, 3}), UserRule(6, {}, true)}); break;
        case 2: filter = Filter({UserRule(8, {"Carl"})}); break;
        case 3: filter = Filter({StatusRule({}, true, 1)}); break;
        case 4: filter = Filter({GroupRule({StatusRule({4})}), UserRule(5, {"ann"})}); break;
        default: filter = Filter({UserRule(5, {"ann"}), UserRule(7, {"x"})}); break;
        }
        // QTEST compares with the "sentence" column of the current row. The first argument is null
        // throughout, so even status names such as "Awaiting review" must come out without it.
        QTEST(Dlg::GetSummaryTextForFilter(nullptr, filter.get()), "sentence");
    }

    // The restrictions of a loaded filter; a second load clears the first;
    // the dialog's copy drops the group rule it cannot show, keeps a rule on
    // another field and leaves the caller's filter as it was.
    void loadedFilterKeepsWhatItCannotShow() {
        OfflineDoc offline;
        Dlg dialog(nullptr, &offline.doc);
        auto first = Filter({StatusRule({1}), UserRule(6, {"Carl"})});
        dialog.SetRestrictionsFromFilter(first.get());
        QCOMPARE(Checked(dialog), QStringList({"status [is in list] [Work in progress]", "reviewer [is in list] [Carl]"}));
        // Shares no restriction with the first filter, so a status or reviewer row still checked
        // after the second load would show up in the next comparison.
        auto second = Filter({GroupRule({StatusRule({4})}), UserRule(5, {"ann"}), UserRule(7, {"x"})});
        dialog.SetRestrictionsFromFilter(second.get());
        QCOMPARE(Checked(dialog), QStringList({"author [is in list] [ann]"}));
        QVERIFY(dialog.m_buttonSearch->isEnabled());
        // Three rules went in and two remain: the group is gone, while the author and the field 7
        // rule stay, although only the author has a row.
        QCOMPARE(dialog.GetFilter()->Rules().GetCount(), 2u);
        // Unchecking the author leaves the rule on another field.
        Item(dialog, Dlg::kAuthor)->setCheckState(Qt::Unchecked);
        QCOMPARE(dialog.GetFilter()->Rules().GetCount(), 1u);
        QCOMPARE(dialog.GetFilter()->Rules().FetchRuleAt(1)->m_fieldID, 7u);
        // The caller's filter still has all three rules after the load and the uncheck, which
        // shows that the dialog edits its own copy.
        QCOMPARE(second->Rules().GetCount(), 3u);
        // Null is accepted and clears every row, which turns Find off again.
        dialog.SetRestrictionsFromFilter(nullptr);
        QVERIFY(Checked(dialog).isEmpty());
        QVERIFY(!dialog.m_buttonSearch->isEnabled());
    }

    // The advanced find opener hands back the copy as shown, without the
    // group rule; the list's filter keeps it.
    void advancedFindDropsAGroupRule() {
        OfflineDoc offline;
        // Must come before Ask, which reaches the dialog only through the opener type.
        Dlg::RegisterAsAdvancedFind();
        auto current = Filter({GroupRule({StatusRule({4})}), UserRule(5, {"ann"})});
        // Clicks Find without touching a row, so any difference between the filter passed in and
        // the one returned comes from the loading itself.
        Driver driver({On<Dlg>([](Dlg& d) { d.m_buttonSearch->click(); })});
        CMOXNamedFilter* found = nullptr;
        driver.Run(
            [&] { found = MOXOpeners::Ask<CMOXCodeReviewFindOpener>(nullptr, &offline.doc, current.get()); });
        // The opener returns a filter that the caller has to delete.
        std::unique_ptr<CMOXNamedFilter> owned(found);
        QVERIFY(owned);
        QCOMPARE(owned->Rules().GetCount(), 1u);
        QCOMPARE(owned->Rules().FetchRuleAt(1)->m_fieldID, 5u);
        QCOMPARE(current->Rules().GetCount(), 2u);
    }

    // Checking a restriction opens its rule dialog: Cancel leaves it off,
    // OK makes the rule; unchecking removes it.
    void checkingAndUnchecking() {
        OfflineDoc offline;
        Dlg dialog(nullptr, &offline.doc);
        Driver cancel({On<CMOXCodeReviewStatusMultiListMatchDlg>([](CMOXCodeReviewStatusMultiListMatchDlg& d) {
            QCOMPARE(d.m_labelField->text(), QString("Status"));
            d.reject();
        })});
        // Setting the check state opens the rule dialog from within this call, so it has to run
        // under the driver, which answers the dialog.
        cancel.Run([&] { Item(dialog, Dlg::kStatus)->setCheckState(Qt::Checked); });
        // The check set above has been taken back by the dialog, and the text shows its
        // placeholder again, so a cancelled row looks like one never touched.
        QCOMPARE(Item(dialog, Dlg::kStatus)->checkState(), Qt::Unchecked);
        QCOMPARE(Item(dialog, Dlg::kStatus)->text(), QString("status [is in list] [status]"));
        QCOMPARE(dialog.GetFilter()->Rules().GetCount(), 0u);
        // User restrictions open the general match dialog, whereas status has a class of its own.
        // The step type must match the dialog that appears.
        Driver pick({On<CMOXCustomFieldMultiListMatchDlg>([](CMOXCustomFieldMultiListMatchDlg& d) {
            QCOMPARE(d.m_labelField->text(), QString("Contains files awaiting review by"));
            d.m_radioCurrentUser->setChecked(true);
            d.accept();
        })});
        pick.Run([&] { Item(dialog, Dlg::kAwaitingReviewBy)->setCheckState(Qt::Checked); });
        QCOMPARE(Checked(dialog).size(), 1);
        QCOMPARE(dialog.m_editSummary->toPlainText(),
                 QString("Filter applies to code reviews containing files awaiting review by [is] [<current user>]"));
        QVERIFY(dialog.m_buttonSearch->isEnabled());
        // A double click on an unchecked row changes nothing.
        emit dialog.m_listwidgetRestrictions->itemDoubleClicked(Item(dialog, Dlg::kAuthor));
        QCOMPARE(dialog.GetFilter()->Rules().GetCount(), 1u);
        // Removing a rule asks nothing, so this runs without a driver.
        Item(dialog, Dlg::kAwaitingReviewBy)->setCheckState(Qt::Unchecked);
        QCOMPARE(dialog.GetFilter()->Rules().GetCount(), 0u);
        QVERIFY(!dialog.m_buttonSearch->isEnabled());
    }

    // From the list window: "<Advanced find...>", the status restriction
    // set to Approved, Find: only the approved review is listed.
    void advancedFindNarrowsTheList() {
        tmoxqtest::ReviewListSession s;
        QVERIFY(s.ok);
        Dlg::RegisterAsAdvancedFind();
        // Two reviews with different statuses are needed: one must survive the filter and one must
        // disappear.
        s.MakeReview("Open", CMOXCodeReview::kWorkInProgress);
        s.MakeReview("Done", CMOXCodeReview::kApproved);
        CMOXCodeReviewListWindow window(nullptr, &s.session.doc, "Main", 6);
        CMOXCodeReviewListPane& pane = *window.GetPane();
        // The starting point: both reviews are listed, so the shorter list at the end can only
        // come from the find.
        QCOMPARE(tmoxqtest::TopRows(*pane.m_treeviewCodeReviews), QStringList({"Done", "Open"}));
        // Filled in by the last step, because the dialog is no longer there to ask once Run
        // returns.
        QString summary;
        // Three steps in the order the dialogs take control: the find dialog opens the status
        // dialog, and when that closes the find dialog is driven again to press Find.
        Driver driver({On<Dlg>([](Dlg& d) {
                           // "All reviews" may hold a status rule already: edit it then.
                           QListWidgetItem* status = Item(d, Dlg::kStatus);
                           if (status->checkState() == Qt::Checked)
                               emit d.m_listwidgetRestrictions->itemDoubleClicked(status);
                           else
                               status->setCheckState(Qt::Checked);
                       }),
                       On<CMOXCodeReviewStatusMultiListMatchDlg>([](CMOXCodeReviewStatusMultiListMatchDlg& d) {
                           d.m_radioSelected->setChecked(true);
                           // Sets every row both ways instead of only checking Approved, since a
                           // rule being edited may arrive with other statuses checked.
                           for (int row = 0; row < d.m_listValues->count(); ++row)
                               d.m_listValues->item(row)->setCheckState(
                                   d.m_listValues->item(row)->data(Qt::UserRole).toInt() == CMOXCodeReview::kApproved
                                       ? Qt::Checked
                                       : Qt::Unchecked);
                           d.accept();
                       }),
                       On<Dlg>([&summary](Dlg& d) {
                           summary = d.m_editSummary->toPlainText();
                           d.m_buttonSearch->click();
                       })});
        // Choosing the combo entry opens the find dialog, so the change of index is what the
        // driver has to wrap.
        const QStringList shown = driver.Run([&] {
            pane.m_comboFilter->setCurrentIndex(pane.m_comboFilter->findText("<Advanced find...>"));
        });
        // The driver must report nothing; whatever it does return is joined into the failure
        // message.
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(summary, QString("Filter applies to code reviews where status [is in list] [Approved]"));
        // The combo has moved from the command entry to an entry standing for the result.
        QCOMPARE(pane.m_comboFilter->currentText(), QString("Find results"));
        QCOMPARE(tmoxqtest::TopRows(*pane.m_treeviewCodeReviews), QStringList({"Done"}));
    }

    // A picture of a loaded filter when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // QSKIP leaves the function here, so an ordinary run reports this test as skipped and
        // writes no file.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        OfflineDoc offline;
        Dlg dialog(nullptr, &offline.doc);
        auto filter = Filter({StatusRule({2, 3}), UserRule(6, {}, true)});
        dialog.SetRestrictionsFromFilter(filter.get());
        // show() returns at once, unlike a modal run, so the dialog can be grabbed without a
        // driver.
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("code-review-advanced-find.png")));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewFilterEditDlgTest)
#include "CMOXCodeReviewFilterEditDlg_test.moc"

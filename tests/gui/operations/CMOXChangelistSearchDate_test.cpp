// The changelist search's committed-date restriction: the date and time rule
// dialog's rule fields (with and without a time of day) and their way back
// into the dialog, the search sentences with a date rule alone and beside a
// name rule, a date rule edited again from its row, and through the
// devserver a committed-date search from the changelists pane with the
// 2000-result notice.
#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/changelists/CMOXChangelistSearchDlg.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXRule.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using DateDlg = CMOXCustomFieldDateTimeMatchDlg;
using SearchDlg = CMOXChangelistSearchDlg;
using tmoxqtest::Driver;
using tmoxqtest::On;

// What a test sets in the date dialog: the mode (0 dates, 1 period, 2 count)
// and the entries of that mode.
struct DateChoice {
    int mode = 0;
    int comparator = 0;
    int period = 0;
    int direction = 0;
    int unit = 0;
    QString count;
};

void Choose(DateDlg& d, const DateChoice& c, const QDateTime& from = QDateTime(), const QDateTime& through = QDateTime()) {
    QRadioButton* mode = c.mode == 0 ? d.m_radioDates : (c.mode == 1 ? d.m_radioPeriod : d.m_radioCount);
    mode->click();
    if (c.mode == 0) {
        d.m_comboComparator->setCurrentIndex(c.comparator);
        if (from.isValid()) d.m_editFrom->setDateTime(from);
        if (through.isValid()) d.m_editThrough->setDateTime(through);
    } else if (c.mode == 1) {
        d.m_comboPeriod->setCurrentIndex(c.period);
    } else {
        d.m_comboDirection->setCurrentIndex(c.direction);
        d.m_comboUnit->setCurrentIndex(c.unit);
        d.m_editCount->setText(c.count);
    }
}

// mode comparison period unit count of a rule.
QString Fields(const CMOXDateTimeRule& rule) {
    return QString("%1 %2 %3 %4 %5")
        .arg(rule.m_mode)
        .arg(rule.m_comparison)
        .arg(rule.m_period)
        .arg(rule.m_unit)
        .arg(rule.m_count);
}

QStringList RowTexts(const SearchDlg& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.m_listwidgetRestrictions->count(); ++i) {
        const QListWidgetItem* item = dialog.m_listwidgetRestrictions->item(i);
        rows << (item->checkState() == Qt::Checked ? "+" : "") + item->text();
    }
    return rows;
}

void Check(SearchDlg& dialog, int row) {
    dialog.m_listwidgetRestrictions->item(row)->setCheckState(Qt::Checked);
}

// The commit date's rule dialog as the search opens it, answered with c.
tmoxqtest::Step DateRule(const DateChoice& c, const QDateTime& from = QDateTime(), QString* label = nullptr,
                         int* modifiers = nullptr) {
    return On<DateDlg>([=](DateDlg& d) {
        if (label) *label = d.m_labelField->text();
        if (modifiers) *modifiers = d.m_comboModifier->count();
        Choose(d, c, from);
        d.accept();
    });
}

tmoxqtest::Step NameRule(const QString& pattern) {
    return On<CMOXCustomFieldTextMatchDlg>([pattern](CMOXCustomFieldTextMatchDlg& d) {
        d.m_editText->setText(pattern);
        d.accept();
    });
}

}  // namespace

class CMOXChangelistSearchDateTest : public QObject {
    Q_OBJECT

private slots:
    // The rule fields each choice writes, the same codes with and without a
    // time of day, and the way back: a second dialog filled from the rule
    // writes the same rule.
    void ruleFields_data() {
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("comparator");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("fields");
        // mode comparison period unit count, from a rule of 0 1 0 0 0
        QTest::newRow("before") << true << 0 << 1 << 0 << 0 << 0 << "" << "1 2 0 0 0";
        QTest::newRow("between") << true << 0 << 3 << 0 << 0 << 0 << "" << "1 4 0 0 0";
        QTest::newRow("in the last hour") << true << 1 << 0 << 0 << 0 << 0 << "" << "2 1 5 0 0";
        QTest::newRow("today, with time") << true << 1 << 0 << 1 << 0 << 0 << "" << "2 1 0 0 0";
        QTest::newRow("today, without time") << false << 1 << 0 << 0 << 0 << 0 << "" << "2 1 0 0 0";
        QTest::newRow("yesterday, without time") << false << 1 << 0 << 4 << 0 << 0 << "" << "2 1 1 0 0";
        QTest::newRow("next year") << true << 1 << 0 << 12 << 0 << 0 << "" << "2 1 12 0 0";
        QTest::newRow("last 3 hours") << true << 2 << 0 << 0 << 0 << 0 << "3" << "3 1 0 4 3";
        QTest::newRow("next 2 hours") << true << 2 << 0 << 0 << 1 << 0 << "2" << "3 1 0 9 2";
        QTest::newRow("last 3 days, without time") << false << 2 << 0 << 0 << 0 << 0 << "3" << "3 1 0 0 3";
        QTest::newRow("next 2 weeks, without time") << false << 2 << 0 << 0 << 1 << 1 << "2" << "3 1 0 6 2";
        QTest::newRow("last 2147483647 years") << true << 2 << 0 << 0 << 0 << 4 << "2147483647" << "3 1 0 3 2147483647";
    }
    void ruleFields() {
        QFETCH(bool, withTime);
        QFETCH(int, mode);
        QFETCH(int, comparator);
        QFETCH(int, period);
        QFETCH(int, direction);
        QFETCH(int, unit);
        QFETCH(QString, count);
        QFETCH(QString, fields);
        DateChoice choice;
        choice.mode = mode;
        choice.comparator = comparator;
        choice.period = period;
        choice.direction = direction;
        choice.unit = unit;
        choice.count = count;
        const QDateTime from(QDate(2021, 3, 4), QTime(10, 20, 30));
        const QDateTime through(QDate(2021, 5, 6), QTime(7, 8, 9));
        DateDlg first(nullptr, nullptr, "Restriction", nullptr, false, false, withTime);
        QCOMPARE(first.m_comboPeriod->itemText(0), withTime ? QString("in the last hour") : QString("today"));
        QCOMPARE(first.m_comboUnit->itemText(0), withTime ? QString("hours") : QString("days"));
        Choose(first, choice, from, through);
        CMOXDateTimeRule rule(7);
        first.GetDataIntoRule(rule, CMOXRule::kCategoryItem, 1);
        QCOMPARE(Fields(rule), fields);
        QCOMPARE(rule.m_fieldID, 1u);
        if (mode == 0) {
            QDateTime stored;
            QVERIFY(GetQDateTimeLocal(rule.m_from, stored));
            QCOMPARE(stored, from);
            if (comparator == 3) {
                QVERIFY(GetQDateTimeLocal(rule.m_through, stored));
                QCOMPARE(stored, through);
            }
        }
        DateDlg second(nullptr, nullptr, "Restriction", nullptr, false, false, withTime);
        second.SetDataFromRule(rule);
        QCOMPARE(second.GetRadioComparator(), mode);
        CMOXDateTimeRule again(7);
        second.GetDataIntoRule(again, CMOXRule::kCategoryItem, CMOXCustomFieldMatchDlg::kKeepFieldID);
        QCOMPARE(Fields(again), fields);
        QCOMPARE(again.m_fieldID, 7u);
        if (mode == 0) QCOMPARE(again.m_from.GetSecondsSince1970GMT(), rule.m_from.GetSecondsSince1970GMT());
    }

    // Hour codes opened in a dialog without time select no entry; OK keeps
    // them. The example follows the period and count modes only.
    void hourCodesWithoutTime() {
        CMOXDateTimeRule hour;
        hour.m_mode = 2;
        hour.m_period = 5;
        DateDlg dialog(nullptr, nullptr, "Restriction", nullptr, false, false, false);
        dialog.SetDataFromRule(hour);
        QCOMPARE(dialog.m_comboPeriod->currentIndex(), -1);
        dialog.GetDataIntoRule(hour, CMOXRule::kCategoryItem, 1);
        QCOMPARE(hour.m_period, int16_t(5));
        QVERIFY(!dialog.m_editExample->isHidden());
        dialog.m_radioDates->click();
        QVERIFY(dialog.m_editExample->isHidden());
        dialog.m_radioCount->click();
        QCOMPARE(dialog.m_editCount->text(), QString("1"));
        QVERIFY(!dialog.m_editExample->text().isEmpty());
        QVERIFY(!dialog.m_editExample->isEnabled());
        // The count's limit: a signed 32-bit number, else 0.
        dialog.m_editCount->setText("2147483647");
        QCOMPARE(dialog.GetInTheLastValue(), 2147483647);
        dialog.m_editCount->setText("2147483648");
        QCOMPARE(dialog.GetInTheLastValue(), 0);
    }

    // Sentences: a date rule alone, and beside a name rule in the order the
    // rules were added; the date row's dialog is the one without "is not
    // set", labelled "Changelist committed".
    void sentences_data() {
        QTest::addColumn<bool>("nameFirst");
        QTest::newRow("date, then name") << false;
        QTest::newRow("name, then date") << true;
    }
    void sentences() {
        QFETCH(bool, nameFirst);
        Session s({});
        QVERIFY(s.ok);
        SearchDlg dialog(&s.doc, nullptr, "Main", false);
        DateChoice lastWeek;
        lastWeek.mode = 1;
        lastWeek.period = 6;
        const QString date = "changelist committed date [is] [last week]";
        const QString name = "changelist name  [does] [match] [fix]";
        QString label;
        int modifiers = 0;
        if (nameFirst) {
            Driver first({NameRule("fix")});
            first.Run([&] { Check(dialog, SearchDlg::kRowName); });
        }
        Driver byDate({DateRule(lastWeek, QDateTime(), &label, &modifiers)});
        byDate.Run([&] { Check(dialog, SearchDlg::kRowCommitted); });
        QCOMPARE(label, QString("Changelist committed"));
        QCOMPARE(modifiers, 2);
        QCOMPARE(RowTexts(dialog)[SearchDlg::kRowCommitted], "+" + date);
        if (!nameFirst) {
            QCOMPARE(dialog.m_editSummary->toPlainText(), date);
            Driver then({NameRule("fix")});
            then.Run([&] { Check(dialog, SearchDlg::kRowName); });
        }
        QCOMPARE(dialog.m_editSummary->toPlainText(), nameFirst ? name + " and " + date : date + " and " + name);
    }

    // A date rule edited again from its row: the dialog shows it, the new
    // choice replaces it, and the list keeps one date rule.
    void editedAgain() {
        Session s({});
        QVERIFY(s.ok);
        SearchDlg dialog(&s.doc, nullptr, "Main", true);
        DateChoice lastWeek;
        lastWeek.mode = 1;
        lastWeek.period = 6;
        Driver make({DateRule(lastWeek)});
        make.Run([&] { Check(dialog, SearchDlg::kRowCommitted); });
        int shownPeriod = -1;
        Driver edit({On<DateDlg>([&](DateDlg& d) {
            shownPeriod = d.m_comboPeriod->currentIndex();
            d.m_comboPeriod->setCurrentIndex(3);
            d.accept();
        })});
        edit.Run([&] {
            emit dialog.m_listwidgetRestrictions->itemDoubleClicked(
                dialog.m_listwidgetRestrictions->item(SearchDlg::kRowCommitted));
        });
        QCOMPARE(shownPeriod, 6);
        std::unique_ptr<CMOXRuleList> rules(dialog.GetSelectedRuleList());
        QCOMPARE(rules->GetCount(), 1u);
        const CMOXRule* rule = rules->FetchRuleAt(1);
        QCOMPARE(rule->GetRuleType(), int32_t(CMOXRule::kRuleDateTime));
        QCOMPARE(rule->m_fieldID, uint32_t(SearchDlg::kFieldCommitted));
        QCOMPARE(static_cast<const CMOXDateTimeRule*>(rule)->m_period, int16_t(3));
        rules->EmptyListAndDeleteContents();
    }

    // A dates rule opened again from its row, whatever its comparator: the
    // comparator is chosen through its box, whose slot gives it the focus,
    // but the mode enabling that follows disables the box for a moment and
    // the focus moves on, so the dialog opens with the focus on OK.
    void editedAgainFocus() {
        Session s({});
        QVERIFY(s.ok);
        for (int comparator = 0; comparator < 4; ++comparator) {
            SearchDlg dialog(&s.doc, nullptr, "Main", true);
            DateChoice dates;
            dates.comparator = comparator;
            Driver make({DateRule(dates)});
            make.Run([&] { Check(dialog, SearchDlg::kRowCommitted); });
            bool onOk = false;
            int shown = -1;
            Driver edit({On<DateDlg>([&](DateDlg& d) {
                shown = d.m_comboComparator->currentIndex();
                onOk = d.focusWidget() && d.focusWidget() == d.m_buttonBox->button(QDialogButtonBox::Ok);
                d.reject();
            })});
            edit.Run([&] {
                emit dialog.m_listwidgetRestrictions->itemDoubleClicked(
                    dialog.m_listwidgetRestrictions->item(SearchDlg::kRowCommitted));
            });
            QCOMPARE(shown, comparator);
            QVERIFY2(onOk, qPrintable(QString::number(comparator)));
        }
    }

    // Through the devserver: the changelists committed before 2010 found by
    // their commit date; past the server's limit the notice is shown once.
    void committedDateSearch_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<int>("told");
        QTest::newRow("all found") << "" << QStringList{"old one", "old two"} << 0;
        QTest::newRow("cut by the server") << "1" << QStringList{"old two"} << 1;
    }
    void committedDateSearch() {
        QFETCH(QString, limit);
        QFETCH(QStringList, found);
        QFETCH(int, told);
        std::vector<std::string> seed = {"changelist Main Main ann committed 1000000000 old one",
                                         "changelist Main Main ann committed 1100000000 old two",
                                         "changelist Main Main ann committed 1600000000 recent"};
        std::vector<std::string> faults;
        if (!limit.isEmpty()) faults = {"--fault", "search-limit=" + limit.toStdString()};
        Session s(seed, false, faults);
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        SearchDlg::RegisterAsChangelistSearchOpener();
        CMOXChangelistsPane pane(&s.doc, "Main", true, nullptr);
        const int all = pane.m_comboFilterChangelistsBy->findText("All Committed");
        pane.m_comboFilterChangelistsBy->setCurrentIndex(all);
        emit pane.m_comboFilterChangelistsBy->activated(all);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 3);
        DateChoice before;
        before.comparator = 1;
        Driver driver({On<SearchDlg>([&](SearchDlg& d) {
            Driver inner({DateRule(before, QDateTime(QDate(2010, 1, 1), QTime(0, 0)))});
            inner.Run([&] { Check(d, SearchDlg::kRowCommitted); });
            d.m_buttonSearch->click();
        })});
        const int search = pane.m_comboFilterChangelistsBy->findText("<Search...>");
        QVERIFY(search >= 0);
        const QStringList shown = driver.Run([&] {
            pane.m_comboFilterChangelistsBy->setCurrentIndex(search);
            emit pane.m_comboFilterChangelistsBy->activated(search);
        });
        MOXOpeners::Install<CMOXChangelistSearchOpener>(nullptr);
        QCOMPARE(shown.size(), told);
        if (told)
            QCOMPARE(shown[0], QString("Search results contain only the 2000 most recent results. Use a committed "
                                       "date restriction to find older changelists."));
        QCOMPARE(pane.m_comboFilterChangelistsBy->currentText(), QString("<Search Results>"));
        QStringList names;
        for (int i = 0; i < pane.GetTreeWidget()->topLevelItemCount(); ++i)
            names << pane.GetTreeWidget()->topLevelItem(i)->text(0);
        names.sort();
        QCOMPARE(names, found);
    }

    // Pictures of the date rule dialog and of the search with a date rule,
    // when TMOX_SCREENSHOT_DIR is set.
    void pictures() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s({});
        QVERIFY(s.ok);
        DateDlg date(nullptr, &s.doc, "Restriction", nullptr, false, false, true);
        date.m_labelField->setText("Changelist committed");
        DateChoice lastDays;
        lastDays.mode = 2;
        lastDays.unit = 1;
        lastDays.count = "30";
        Choose(date, lastDays);
        date.show();
        QVERIFY(QTest::qWaitForWindowExposed(&date));
        QVERIFY(date.grab().save(QDir(folder).filePath("date-rule.png")));
        SearchDlg search(&s.doc, nullptr, "Main", false);
        CMOXRuleList rules;
        auto* rule = new CMOXDateTimeRule(SearchDlg::kFieldCommitted);
        date.GetDataIntoRule(*rule, CMOXRule::kCategoryItem, SearchDlg::kFieldCommitted);
        rules.AddRule(rule);
        search.SetSelectedRuleList(&rules);
        rules.EmptyListAndDeleteContents();
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        QVERIFY(search.grab().save(QDir(folder).filePath("changelist-search-date.png")));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistSearchDateTest)
#include "CMOXChangelistSearchDate_test.moc"

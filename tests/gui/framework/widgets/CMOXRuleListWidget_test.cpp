// The rule list's keys: Return checks an unchecked rule and then opens it,
// Space toggles (a partly checked rule becomes checked), other keys move.
#include <QtTest>

#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "support/qt/QtTestMain.h"

class CMOXRuleListWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // The start and state columns are Qt::CheckState values as integers: 0 unchecked, 1 partly
    // checked, 2 checked. The activations column is how often the signal is expected from a single
    // key press.
    void keys_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("activations");
        QTest::newRow("Return on an unchecked rule") << 0 << int(Qt::Key_Return) << 2 << 0;
        QTest::newRow("Enter on a checked rule") << 2 << int(Qt::Key_Enter) << 2 << 1;
        // Return treats a partly checked rule as already on: the state stays 1 and the rule opens,
        // while Space below turns the same state into 2.
        QTest::newRow("Return on a partly checked rule") << 1 << int(Qt::Key_Return) << 1 << 1;
        QTest::newRow("Space on a checked rule") << 2 << int(Qt::Key_Space) << 0 << 0;
        QTest::newRow("Space on a partly checked rule") << 1 << int(Qt::Key_Space) << 2 << 0;
        QTest::newRow("Space on an unchecked rule") << 0 << int(Qt::Key_Space) << 2 << 0;
    }
    void keys() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, state);
        QFETCH(int, activations);
        CMOXRuleListWidget list;
        auto* item = new QListWidgetItem("Name matches", &list);
        item->setCheckState(Qt::CheckState(start));
        // The second rule gives the selection somewhere to go, so the last check can tell that the
        // key did not move the current item.
        new QListWidgetItem("Changed after", &list);
        list.setCurrentItem(item);
        QList<QListWidgetItem*> activated;
        connect(&list, &CMOXRuleListWidget::signalRuleItemActivated,
                [&activated](QListWidgetItem* it) { activated << it; });
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(int(item->checkState()), state);
        QCOMPARE(activated.count(), activations);
        // The list is empty in the rows that expect no activation, and first() must not be called
        // on an empty list.
        if (activations) QCOMPARE(activated.first(), item);
        QCOMPARE(list.currentItem(), item);
    }

    void returnTwiceChecksThenOpens() {
        CMOXRuleListWidget list;
        auto* item = new QListWidgetItem("Name matches", &list);
        item->setCheckState(Qt::Unchecked);
        auto* second = new QListWidgetItem("Changed after", &list);
        list.setCurrentItem(item);
        int activations = 0;
        connect(&list, &CMOXRuleListWidget::signalRuleItemActivated, [&activations]() { ++activations; });
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(activations, 0);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(activations, 1);
        // A key the list does not handle itself still reaches the normal list navigation.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.currentItem(), second);
        // With no current item both keys must do nothing, so the count stays at 1.
        list.setCurrentItem(nullptr);
        QTest::keyClick(&list, Qt::Key_Return);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(activations, 1);
    }
};

TMOX_QTEST_CLASS(CMOXRuleListWidgetTest)
#include "CMOXRuleListWidget_test.moc"

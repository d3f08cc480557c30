// The list widgets of the history match rules: the event type lists (full
// and code review coverage) and the states that require a signature.
#include <QListWidget>
#include <QtTest>

#include "records/CMOXState.h"
#include "gui/framework/coreqt/HistoryMatchRuleQt.h"
#include "support/qt/QtTestMain.h"

// Checks the functions that fill a list widget with choices for a history match rule. Each fill
// replaces what the widget held, shows a name as the row's text and keeps the record's number
// under Qt::UserRole. Reading a choice back has to use that number, because row positions do not
// match it.
class HistoryMatchRuleQtTest : public QObject {
    Q_OBJECT

private slots:
    void eventListsInTheEditorsOrder() {
        QListWidget widget;
        widget.addItem(QStringLiteral("stale"));
        PopulateListWidgetWithReportableEvents(&widget, nullptr, false);
        QCOMPARE(widget.count(), 29);
        QCOMPARE(widget.item(0)->text(), QStringLiteral("Add"));
        QCOMPARE(widget.item(6)->text(), QStringLiteral("Attach to issue"));
        // Row 6 carries event number 9: the rows follow the editor's order and the numbers have
        // gaps, so a row index can't be used as an event type.
        QCOMPARE(widget.item(6)->data(Qt::UserRole).toInt(), 9);
        QCOMPARE(widget.item(12)->text(), QStringLiteral("Move file"));
        QCOMPARE(widget.item(27)->text(), QStringLiteral("Move repository"));
        QCOMPARE(widget.item(28)->data(Qt::UserRole).toInt(), 39);

        // Refills the same widget, so the 12 code review events must take the place of the 29 rows
        // before them. Texts and numbers are collected in row order and compared as a whole, which
        // also catches a name paired with the wrong number.
        PopulateListWidgetWithReportableEvents(&widget, nullptr, true);
        QStringList texts;
        QList<int> types;
        for (int i = 0; i < widget.count(); ++i) {
            texts << widget.item(i)->text();
            types << widget.item(i)->data(Qt::UserRole).toInt();
        }
        QCOMPARE(texts, QStringList({"Add", "Add from branch", "Check in", "Rebase", "Rebase with merge",
                                     "Promote from with merge", "Promote from", "Rollback Rebase", "Rollback Promote",
                                     "Rollback File", "Duplicate Changes", "Rollback Changes"}));
        QCOMPARE(types, QList<int>({1, 3, 4, 5, 6, 13, 14, 27, 28, 29, 35, 39}));
        // A null widget must be accepted and ignored.
        PopulateListWidgetWithReportableEvents(nullptr, nullptr, true);
    }

    void signatureStates() {
        CMOXStateList states;
        const char* names[] = {"New", "Approved", "Released"};
        // The states get the record numbers 10, 11 and 12, and all but the first require a
        // signature. "New" must therefore be left out, and row 0 carries 11, not 10.
        for (int i = 0; i < 3; ++i) {
            auto* state = new CMOXState();
            state->SetDBRecordID(static_cast<uint32_t>(10 + i));
            state->SetName(CZQString(names[i]));
            state->SetRequiresElectronicSignature(i > 0);
            states.AddState(state);
        }
        QListWidget widget;
        widget.addItem(QStringLiteral("stale"));
        PopulateListWidgetWithESigStates(&widget, &states);
        QCOMPARE(widget.count(), 2);
        QCOMPARE(widget.item(0)->text(), QStringLiteral("Approved"));
        QCOMPARE(widget.item(0)->data(Qt::UserRole).toUInt(), 11u);
        QCOMPARE(widget.item(1)->data(Qt::UserRole).toUInt(), 12u);
        // Without a state list the widget is still cleared, so no choices from an earlier fill
        // remain.
        PopulateListWidgetWithESigStates(&widget, nullptr);
        QCOMPARE(widget.count(), 0);
        PopulateListWidgetWithESigStates(nullptr, &states);
    }
};
TMOX_QTEST_CLASS(HistoryMatchRuleQtTest)

#include "HistoryMatchRuleQt_test.moc"

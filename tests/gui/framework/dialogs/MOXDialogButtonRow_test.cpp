// A dialog's closing row: the buttons' names, the row's order and space, and
// the settled OK/Cancel pair (order, minimum sizes, the dialog's own accept
// and reject).
#include <QtTest>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "support/qt/QtTestMain.h"

namespace {

// A dialog that counts its own accept and reject before closing.
class CountingDialog : public QDialog {
public:
    int accepted = 0, rejected = 0;
    void accept() override {
        ++accepted;
        QDialog::accept();
    }
    void reject() override {
        ++rejected;
        QDialog::reject();
    }
};

// The row's items as text: a button by its text, the space by its width.
QString Items(QHBoxLayout* row) {
    QStringList items;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (auto* button = qobject_cast<QPushButton*>(item->widget()))
            items << button->text();
        else if (QSpacerItem* space = item->spacerItem())
            items << QStringLiteral("<%1>").arg(space->sizeHint().width());
    }
    return items.join(QLatin1Char(' '));
}

// A button's names as given (null: none).
struct Names {
    const char* objectName;
    const char* accessibleName;
    const char* description;
};

// A row: with a leading button or not, its space, and its items (Items).
struct Row {
    bool leading;
    MOXRowSpace space;
    const char* items;
};

}  // namespace

class DialogButtonRowTest : public QObject {
    Q_OBJECT

private slots:
    // Each name given is set, each one left out stays unset.
    void buttonsCarryTheNamesGiven() {
        const Names cases[] = {{"m_buttonOK", "OK push button", "Save the state"},
                               {nullptr, "ok push button", nullptr},
                               {nullptr, nullptr, nullptr}};
        for (const Names& names : cases) {
            QDialog dialog;
            QPushButton* button = MOXRowButton(&dialog, QStringLiteral("OK"), names.objectName,
                                               QString::fromLatin1(names.accessibleName),
                                               QString::fromLatin1(names.description));
            QCOMPARE(button->parent(), static_cast<QObject*>(&dialog));
            QCOMPARE(button->text(), QStringLiteral("OK"));
            QCOMPARE(button->objectName(), QString::fromLatin1(names.objectName));
            QCOMPARE(button->accessibleName(), QString::fromLatin1(names.accessibleName));
            QCOMPARE(button->accessibleDescription(), QString::fromLatin1(names.description));
            QVERIFY(!button->isDefault());
            QVERIFY(button->autoDefault());
            if (names.objectName)
                QCOMPARE(dialog.findChild<QPushButton*>(QString::fromLatin1(names.objectName)), button);
        }
    }

    // The row's order and its space (the designer's spacer or a bare
    // stretch), which takes what the row has over: the trailing buttons sit
    // at the right, the leading ones at the left.
    void rowOrderAndSpace() {
        const Row cases[] = {{false, MOXRowSpace::kSpacer, "<40> OK Cancel"},
                             {false, MOXRowSpace::kStretch, "<0> OK Cancel"},
                             {true, MOXRowSpace::kStretch, "Attach <0> OK Cancel"}};
        for (const Row& c : cases) {
            QDialog dialog;
            QPushButton* ok = MOXRowButton(&dialog, QStringLiteral("OK"));
            QPushButton* cancel = MOXRowButton(&dialog, QStringLiteral("Cancel"));
            QPushButton* attach = MOXRowButton(&dialog, QStringLiteral("Attach"));
            QHBoxLayout* row = c.leading ? MOXButtonRow({ok, cancel}, c.space, {attach}) : MOXButtonRow({ok, cancel}, c.space);
            (new QVBoxLayout(&dialog))->addLayout(row);
            QCOMPARE(Items(row), QString::fromLatin1(c.items));
            dialog.resize(600, 100);
            dialog.layout()->activate();
            QVERIFY(cancel->geometry().right() > 500);
            QVERIFY(ok->geometry().left() > 300);
            if (c.leading) QVERIFY(attach->geometry().left() < 100);
        }
    }

    // Settled, Cancel stands before OK, both have a usable width, OK runs the
    // dialog's own accept and Cancel its own reject.
    void settledPair() {
        for (const bool clickOk : {true, false}) {
            CountingDialog dialog;
            QPushButton* ok = MOXRowButton(&dialog, QStringLiteral("OK"));
            QPushButton* cancel = MOXRowButton(&dialog, QStringLiteral("Cancel"));
            QHBoxLayout* row = MOXButtonRow({ok, cancel});
            (new QVBoxLayout(&dialog))->addLayout(row);
            MOXSettleOkCancel(&dialog, ok, cancel);
            QCOMPARE(Items(row), QStringLiteral("<40> Cancel OK"));
            QVERIFY(ok->minimumWidth() >= 52);
            QVERIFY(cancel->minimumWidth() >= 52);
            dialog.show();
            QTest::mouseClick(clickOk ? ok : cancel, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(clickOk ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(dialog.accepted, clickOk ? 1 : 0);
            QCOMPARE(dialog.rejected, clickOk ? 0 : 1);
            QVERIFY(!dialog.isVisible());
        }
    }
};

TMOX_QTEST_CLASS(DialogButtonRowTest)
#include "MOXDialogButtonRow_test.moc"

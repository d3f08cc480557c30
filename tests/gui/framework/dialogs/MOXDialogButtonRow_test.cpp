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
    // The slot is virtual, so a click wired to QDialog's accept lands here as well. The base call
    // must stay, as it sets the result and hides the dialog, both of which the test reads.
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
        // A space has no widget, and qobject_cast turns that null into null, so the item falls
        // through to the spacer branch. An item that is neither a button nor a space adds nothing
        // to the text.
        if (auto* button = qobject_cast<QPushButton*>(item->widget()))
            items << button->text();
        else if (QSpacerItem* space = item->spacerItem())
            items << QStringLiteral("<%1>").arg(space->sizeHint().width());
    }
    return items.join(QLatin1Char(' '));
}

}  // namespace

class DialogButtonRowTest : public QObject {
    Q_OBJECT

private slots:
    void buttonNames_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("description");
        QTest::newRow("all three") << "m_buttonOK" << "OK push button" << "Save the state";
        QTest::newRow("screen reader texts alone") << "" << "ok push button" << "";
        QTest::newRow("none") << "" << "" << "";
    }
    void buttonNames() {
        QFETCH(QString, objectName);
        QFETCH(QString, accessibleName);
        QFETCH(QString, description);
        QDialog dialog;
        // Kept in a local so that the pointer taken from it stays valid during the call.
        const QByteArray name = objectName.toLatin1();
        // The rows without an object name pass null instead of an empty string, and the button
        // must then report an empty name.
        QPushButton* button = MOXRowButton(&dialog, QStringLiteral("OK"), objectName.isEmpty() ? nullptr : name.constData(),
                                           accessibleName, description);
        QCOMPARE(button->parent(), static_cast<QObject*>(&dialog));
        QCOMPARE(button->text(), QStringLiteral("OK"));
        QCOMPARE(button->objectName(), objectName);
        QCOMPARE(button->accessibleName(), accessibleName);
        QCOMPARE(button->accessibleDescription(), description);
        QVERIFY(!button->isDefault());
        // A QPushButton whose parent is a dialog has autoDefault on from the start, so this holds
        // as long as the helper leaves it alone.
        QVERIFY(button->autoDefault());
        if (!objectName.isEmpty()) QCOMPARE(dialog.findChild<QPushButton*>(objectName), button);
    }

    void rowOrderAndSpace_data() {
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QString>("items");
        // A spacer asks for 40 pixels and a stretch for 0, which is how the expected texts tell
        // the two kinds apart.
        QTest::newRow("spacer") << false << false << "<40> OK Cancel";
        QTest::newRow("stretch") << false << true << "<0> OK Cancel";
        QTest::newRow("a leading button") << true << true << "Attach <0> OK Cancel";
    }
    void rowOrderAndSpace() {
        QFETCH(bool, leading);
        QFETCH(bool, stretch);
        QFETCH(QString, items);
        QDialog dialog;
        QPushButton* ok = MOXRowButton(&dialog, QStringLiteral("OK"));
        QPushButton* cancel = MOXRowButton(&dialog, QStringLiteral("Cancel"));
        // Created for each row but laid out in the leading case alone; otherwise it stays a child
        // of the dialog outside the layout.
        QPushButton* attach = MOXRowButton(&dialog, QStringLiteral("Attach"));
        const MOXRowSpace space = stretch ? MOXRowSpace::kStretch : MOXRowSpace::kSpacer;
        QHBoxLayout* row = leading ? MOXButtonRow({ok, cancel}, space, {attach}) : MOXButtonRow({ok, cancel}, space);
        (new QVBoxLayout(&dialog))->addLayout(row);
        QCOMPARE(Items(row), items);
        // The space takes what the row has over: the buttons sit at the right.
        dialog.resize(600, 100);
        // The dialog is not shown, so the layout is told to place the buttons now; without this
        // the geometry read below could still be the old one.
        dialog.layout()->activate();
        QVERIFY(cancel->geometry().right() > 500);
        // In a row 600 pixels wide, a left edge beyond 300 means that the extra width went to the
        // space and not to the buttons.
        QVERIFY(ok->geometry().left() > 300);
        if (leading) QVERIFY(attach->geometry().left() < 100);
    }

    void settledPair_data() {
        QTest::addColumn<bool>("clickOk");
        QTest::addColumn<int>("result");
        QTest::newRow("OK accepts") << true << int(QDialog::Accepted);
        QTest::newRow("Cancel rejects") << false << int(QDialog::Rejected);
    }
    void settledPair() {
        QFETCH(bool, clickOk);
        QFETCH(int, result);
        CountingDialog dialog;
        QPushButton* ok = MOXRowButton(&dialog, QStringLiteral("OK"));
        QPushButton* cancel = MOXRowButton(&dialog, QStringLiteral("Cancel"));
        QHBoxLayout* row = MOXButtonRow({ok, cancel});
        (new QVBoxLayout(&dialog))->addLayout(row);
        MOXSettleOkCancel(&dialog, ok, cancel);
        // The row was built as OK, Cancel, so this text shows that settling swapped the two and
        // left the 40 pixel space in front.
        QCOMPARE(Items(row), QStringLiteral("<40> Cancel OK"));
        QVERIFY(ok->minimumWidth() >= 52);
        QVERIFY(cancel->minimumWidth() >= 52);
        // The dialog has to be visible first, or the last check would hold without the click
        // having closed anything.
        dialog.show();
        QTest::mouseClick(clickOk ? ok : cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), result);
        // Exact counts catch a button wired twice, which would give 2, as well as a click that
        // reaches both slots.
        QCOMPARE(dialog.accepted, clickOk ? 1 : 0);
        QCOMPARE(dialog.rejected, clickOk ? 0 : 1);
        QVERIFY(!dialog.isVisible());
    }
};

TMOX_QTEST_CLASS(DialogButtonRowTest)
#include "MOXDialogButtonRow_test.moc"

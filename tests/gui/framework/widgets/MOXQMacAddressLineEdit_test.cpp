// The address field: text operations of the host widget, Return, the
// trimmed context menu with its Delete and Select All, and the Control key
// equivalents (any other modifier left to the field).
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "support/qt/QtTestMain.h"

namespace {

// Reduces a menu to a comparable list: hidden actions are left out and each visible separator
// becomes "-". It reads the actions' own flags, so the menu need not be shown, and a trailing
// separator still counts.
QStringList Visible(const QMenu& menu) {
    QStringList titles;
    for (QAction* action : menu.actions())
        if (action->isVisible()) titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

}  // namespace

// Some tests drive the host MOXQMacAddressLineEdit and reach its inner field through TextField();
// the rest build a MOXNSTextField alone, which is enough for the menu and key code.
class MOXQMacAddressLineEditTest : public QObject {
    Q_OBJECT

private slots:
    void textOperations() {
        MOXQMacAddressLineEdit edit;
        QVERIFY(edit.TextField());
        QVERIFY(edit.minimumHeight() >= 28);
        edit.setText(QStringLiteral("tmox://a:1//B"));
        QCOMPARE(edit.text(), QStringLiteral("tmox://a:1//B"));
        edit.TextField()->setCursorPosition(3);
        edit.insert(QStringLiteral("//C"));
        QCOMPARE(edit.text(), QStringLiteral("tmox://a:1//B//C"));
        // A selection made in the inner field is not reported by the host, whose selectedText()
        // stays empty.
        edit.TextField()->setSelection(0, 4);
        QCOMPARE(edit.selectedText(), QString());
        QVERIFY(!edit.isReadOnly());
        // The host returns null here, so a caller has to test the pointer before using the menu.
        QVERIFY(!edit.createStandardContextMenu());
        edit.SetAddressToolbarText(QStringLiteral("x"));
        QCOMPARE(edit.text(), QStringLiteral("x"));
        edit.clear();
        QCOMPARE(edit.text(), QString());
    }

    // The key goes to the inner field while the spy listens on the host, so this covers the relay
    // between them. Checking after each press matters: a doubled relay would already give 2 after
    // the first.
    void returnEmitsOncePerPress() {
        MOXQMacAddressLineEdit edit;
        QSignalSpy spy(&edit, &MOXQMacAddressLineEdit::returnPressed);
        QTest::keyClick(edit.TextField(), Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        QTest::keyClick(edit.TextField(), Qt::Key_Return);
        QCOMPARE(spy.size(), 2);
    }

    void contextMenuIsTrimmed_data() {
        QTest::addColumn<QStringList>("proposed");
        QTest::addColumn<QStringList>("visible");
        // Undo, Redo and the separator after them go. Exactly one Delete and one Select All may
        // remain visible, although the proposed menu brings its own pair.
        QTest::newRow("the field's own menu")
            << QStringList{"&Undo\tCtrl+Z", "&Redo", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Delete",
                           "-", "Select All"}
            << QStringList{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Delete", "-", "Select All", "-"};
        // Look Up is hidden and Copy stays. With no Paste to follow, the four entries go in front
        // of Copy rather than after it.
        QTest::newRow("no Paste: at the top")
            << QStringList{"Look Up", "Copy"} << QStringList{"Delete", "-", "Select All", "-", "Copy"};
        // "Paste and Match Style" stays because it begins like Paste, while Spelling goes. The
        // four entries follow the second Paste title, not the first.
        QTest::newRow("titles compared by their beginning")
            << QStringList{"Paste and Match Style", "Paste", "Spelling"}
            << QStringList{"Paste and Match Style", "Paste", "Delete", "-", "Select All", "-"};
    }
    void contextMenuIsTrimmed() {
        QFETCH(QStringList, proposed);
        QFETCH(QStringList, visible);
        MOXNSTextField field;
        QMenu menu;
        for (const QString& title : proposed) {
            if (title == QStringLiteral("-"))
                menu.addSeparator();
            else
                menu.addAction(title);
        }
        QCOMPARE(Visible(*field.TrimContextMenu(&menu)), visible);
        // Without a Paste entry the four entries open the menu.
        if (!proposed.contains(QStringLiteral("Paste")) && !proposed.contains(QStringLiteral("&Paste\tCtrl+V"))) {
            // Only the "no Paste" row gets here. actions() also lists hidden entries, so index 0
            // proves the entries were inserted at the very front, before the hidden Look Up, and
            // not just first among the visible ones.
            QCOMPARE(menu.actions()[0]->text(), QStringLiteral("Delete"));
            QVERIFY(menu.actions()[1]->isSeparator());
            QCOMPARE(menu.actions()[2]->text(), QStringLiteral("Select All"));
            QVERIFY(menu.actions()[3]->isSeparator());
        }
    }

    void submenusAreHidden() {
        MOXNSTextField field;
        QMenu menu;
        // The title begins with Copy, so matching by title alone would keep it; being a submenu is
        // what hides it.
        QMenu* sub = menu.addMenu(QStringLiteral("Copy Special"));
        field.TrimContextMenu(&menu);
        QVERIFY(!sub->menuAction()->isVisible());
    }

    void deleteEmptiesTheWholeField() {
        MOXNSTextField field;
        field.setText(QStringLiteral("tmox://a:1//B//C"));
        // Selects "ox:". A Delete limited to the selection would leave "tm//a:1//B//C", but the
        // entry must empty the field.
        field.setSelection(2, 3);
        QMenu menu;
        menu.addAction(QStringLiteral("Paste"));
        field.TrimContextMenu(&menu);
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Delete")) action->trigger();
        QCOMPARE(field.text(), QString());
        // The same menu is used again after the text was replaced, so its entries must act on the
        // field's present content. setText() leaves nothing selected, hence the selection checked
        // below comes from Select All.
        field.setText(QStringLiteral("abc"));
        for (QAction* action : menu.actions())
            if (action->text() == QStringLiteral("Select All")) action->trigger();
        QCOMPARE(field.selectedText(), QStringLiteral("abc"));
    }

    void keyEquivalents_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("text");       // after the key
        QTest::addColumn<QString>("clipboard");  // after the key
        // The field holds "address" with "dre" selected; the clipboard "pasted".
        QTest::newRow("copy") << int(Qt::Key_C) << int(Qt::ControlModifier) << true << "address" << "dre";
        // Taking "dre" out of "address" leaves "ad" and "ss".
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << true << "adss" << "dre";
        // The paste replaces the selection: "ad" + "pasted" + "ss".
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << true << "adpastedss" << "pasted";
        // Neither text nor clipboard changes here, so the test body checks the selection
        // separately for this key.
        QTest::newRow("select all") << int(Qt::Key_A) << int(Qt::ControlModifier) << true << "address" << "pasted";
        // The keypad flag must be ignored when the modifiers are compared; an exact match with
        // Control would refuse this event.
        QTest::newRow("keypad control") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::KeypadModifier) << true
                                        << "address" << "dre";
        // For a key not taken, the call must return false and also leave text and clipboard alone.
        QTest::newRow("control shift V") << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                         << "address" << "pasted";
        QTest::newRow("meta V") << int(Qt::Key_V) << int(Qt::MetaModifier) << false << "address" << "pasted";
        QTest::newRow("control other") << int(Qt::Key_B) << int(Qt::ControlModifier) << false << "address"
                                       << "pasted";
    }
    void keyEquivalents() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // The clipboard outlives each row, so it is set anew every time. Otherwise the paste row
        // would find the "dre" left by cut and produce "address" again.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        MOXNSTextField field;
        field.setText(QStringLiteral("address"));
        field.setSelection(2, 3);
        // The event is handed straight to PerformKeyEquivalent() instead of being sent to the
        // field, so the result and the text show that method's work alone, without the ordinary
        // key handling.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field.PerformKeyEquivalent(&event), taken);
        QCOMPARE(field.text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        if (key == Qt::Key_A && taken) QCOMPARE(field.selectedText(), QStringLiteral("address"));
    }
};

TMOX_QTEST_CLASS(MOXQMacAddressLineEditTest)
#include "MOXQMacAddressLineEdit_test.moc"

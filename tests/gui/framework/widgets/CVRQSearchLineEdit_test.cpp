// The search field: one signal after the quiet time, the clear button and
// recent searches (the text left in the field, never its placeholder),
// refused characters, the history popup's keys, the placeholder and Undo on
// it.
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "support/qt/QtTestMain.h"

namespace {

// Drives a real search field in an active window with typed keys, clicks and focus changes, and
// reads the results from a signal spy. A second line edit exists to take the focus away, since
// leaving the field is what stores a recent search and brings the placeholder back. Search runs
// that whole cycle once, and Signals turns the spy's records into a list, so one comparison checks
// both the number and the texts of the signals.
struct Field {
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    CVRQSearchLineEdit* field = new CVRQSearchLineEdit(&window, QStringLiteral("Search Files"));
    // Must stay declared after the field, because members are initialised in declaration order and
    // the spy connects to it.
    QSignalSpy entered{field, &CVRQSearchLineEdit::signalSearchTextEntered};

    Field() {
        field->move(0, 40);
        field->resize(220, field->sizeHint().height());
        field->SetQuietTimeMs(30);
        window.resize(300, 120);
        window.show();
        // Focus is given only in an active window, and the tests depend on focus changes.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Drops anything emitted during setup, so the tests count from zero.
        entered.clear();
    }
    // Types, waits out the quiet time and leaves the field, so the text
    // goes to the recent searches.
    void Search(const QString& text) {
        field->setFocus();
        // With everything selected, the first typed key replaces the old text instead of adding to
        // it.
        field->selectAll();
        QTest::keyClicks(field, text);
        // Looks at the last signal, so one for half-typed text does no harm. A text equal to the
        // previous signal would match at once, without waiting for the new one.
        QTRY_VERIFY(!entered.isEmpty() && entered.last().at(0).toString() == text);
        other->setFocus();
    }
    QStringList Signals() const {
        QStringList texts;
        for (const QList<QVariant>& s : entered) texts << s.at(0).toString();
        return texts;
    }
};

}  // namespace

class CVRQSearchLineEditTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, so the resources are loaded before the first
    // field is built.
    void initTestCase() { MOXLoadAllResources(); }

    void placeholderWhileEmptyAndUnfocused() {
        Field f;
        // The placeholder is the field's real text(), so HasUserText and the grey colour are what
        // tell it from typed text.
        QCOMPARE(f.field->text(), QStringLiteral("Search Files"));
        QCOMPARE(f.field->palette().color(QPalette::Text), QColor(Qt::gray));
        QVERIFY(!f.field->HasUserText());
        f.field->setFocus();
        QTRY_VERIFY(f.field->hasFocus());
        QCOMPARE(f.field->text(), QString());
        QCOMPARE(f.field->palette().color(QPalette::Text), QColor(Qt::black));
        f.other->setFocus();
        QTRY_COMPARE(f.field->text(), QStringLiteral("Search Files"));
        QVERIFY(f.field->minimumSizeHint().width() >
                f.field->fontMetrics().horizontalAdvance(QStringLiteral("Search Files...")));
    }

    void oneSignalAfterTheQuietTime() {
        Field f;
        // Longer than the usual 30 ms, so that three quick keys fall into one quiet time and the
        // check for no signal runs before it ends.
        f.field->SetQuietTimeMs(150);
        f.field->setFocus();
        QTest::keyClicks(f.field, QStringLiteral("abc"));
        QVERIFY(f.entered.isEmpty());
        QVERIFY(f.field->GetClearButton()->isVisibleTo(f.field));
        QTRY_COMPARE(f.entered.count(), 1);
        QCOMPARE(f.entered.first().at(0).toString(), QStringLiteral("abc"));
        // Nothing left to time: no second signal can come.
        for (const QTimer* timer : f.field->findChildren<QTimer*>()) QVERIFY(!timer->isActive());
        QCoreApplication::processEvents();
        QCOMPARE(f.entered.count(), 1);
    }

    void questionMarkAndAsteriskAreRefused() {
        Field f;
        f.field->setFocus();
        QTest::keyClicks(f.field, QStringLiteral("a?b*c"));
        QCOMPARE(f.field->text(), QStringLiteral("abc"));
    }

    void clearButtonSignalsAtOnceAndRemembers() {
        Field f;
        f.Search(QStringLiteral("one"));
        f.field->setFocus();
        f.field->selectAll();
        QTest::keyClicks(f.field, QStringLiteral("two"));
        QTRY_COMPARE(f.Signals().last(), QStringLiteral("two"));
        f.entered.clear();
        QTest::mouseClick(f.field->GetClearButton(), Qt::LeftButton);
        // Compared without waiting, so the signal cannot have gone through the quiet time. The
        // expected list holds one empty string, which differs from an empty list.
        QCOMPARE(f.Signals(), QStringList{QString()});
        QVERIFY(!f.field->GetClearButton()->isVisibleTo(f.field));
        QCOMPARE(f.field->GetRecentSearches(), (QStringList{QStringLiteral("two"), QStringLiteral("one")}));
        f.Search(QStringLiteral("one"));
        // Newest first and without duplicates: searching "one" again moves it from second place to
        // the front.
        QCOMPARE(f.field->GetRecentSearches(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    }

    // Leaving the field remembers its text, also a text the program put
    // there, but not the placeholder a reset left in the focused field.
    void leavingTheFieldRemembersItsText() {
        Field f;
        f.field->setFocus();
        QTRY_VERIFY(f.field->hasFocus());
        f.field->setText(QStringLiteral("abc"));
        // Text set by the program does not count as the user's, yet leaving the field still stores
        // it.
        QVERIFY(!f.field->HasUserText());
        f.other->setFocus();
        QTRY_VERIFY(!f.field->hasFocus());
        QCOMPARE(f.field->GetRecentSearches(), QStringList{QStringLiteral("abc")});
        QCOMPARE(f.field->text(), QStringLiteral("Search Files"));
        // A window clearing its results resets the field while it has focus.
        f.field->setFocus();
        QTRY_VERIFY(f.field->hasFocus());
        f.field->slotResetSearchText();
        QCOMPARE(f.field->text(), QStringLiteral("Search Files"));
        f.other->setFocus();
        QTRY_VERIFY(!f.field->hasFocus());
        QCOMPARE(f.field->GetRecentSearches(), QStringList{QStringLiteral("abc")});
    }

    void tenRecentSearchesAreKept() {
        Field f;
        // Eleven searches are one too many: s1, the oldest, drops out and s11 to s2 remain. The
        // contains() check compares whole strings, so s10 and s11 do not match s1.
        for (int i = 1; i <= 11; ++i) f.Search(QStringLiteral("s%1").arg(i));
        const QStringList recent = f.field->GetRecentSearches();
        QCOMPARE(recent.size(), 10);
        QCOMPARE(recent.first(), QStringLiteral("s11"));
        QVERIFY(!recent.contains(QStringLiteral("s1")));
    }

    void pickingARecentSearchEmitsItAtOnce() {
        Field f;
        f.Search(QStringLiteral("alpha"));
        f.Search(QStringLiteral("beta"));
        f.entered.clear();
        QTest::mouseClick(f.field->GetSearchButton(), Qt::LeftButton);
        QTreeWidget* popup = f.field->GetHistoryPopup();
        QTRY_VERIFY(popup->isVisible());
        QTreeWidgetItem* title = popup->topLevelItem(0);
        QCOMPARE(title->text(0), QStringLiteral("Recent Searches"));
        QCOMPARE(title->childCount(), 2);
        // Enabled but not selectable: the title is a heading, not an entry to pick.
        QCOMPARE(title->flags(), Qt::ItemFlags(Qt::ItemIsEnabled));
        popup->grab().save(QDir(QString::fromLocal8Bit(tmoxqtest::TempHomePath())).filePath(QStringLiteral("popup.png")));
        // Entries run newest first, so child 1 is "alpha". The rectangle is in viewport
        // coordinates, which is why the click goes to the viewport.
        const QRect second = popup->visualItemRect(title->child(1));
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QVERIFY(!popup->isVisible());
        QCOMPARE(f.Signals(), QStringList{QStringLiteral("alpha")});
        QCOMPARE(f.field->text(), QStringLiteral("alpha"));
        QVERIFY(f.field->HasUserText());
    }

    void popupKeys() {
        Field f;
        f.Search(QStringLiteral("alpha"));
        f.Search(QStringLiteral("beta"));
        QTreeWidget* popup = f.field->GetHistoryPopup();
        // Down moves through the entries; Return picks one.
        QTest::mouseClick(f.field->GetSearchButton(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentItem(popup->topLevelItem(0));
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->currentItem()->text(0), QStringLiteral("beta"));
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->currentItem()->text(0), QStringLiteral("alpha"));
        f.entered.clear();
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        // value(0) gives an empty string when nothing was emitted, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(f.Signals().value(0), QStringLiteral("alpha"));
        // Escape closes; a letter closes and types into the field.
        QTest::mouseClick(f.field->GetSearchButton(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(f.field->GetSearchButton(), Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        // Puts the cursor at the end with no selection, so the forwarded x is appended to "alpha";
        // a selection would be replaced by it.
        f.field->end(false);
        QTest::keyClick(popup, Qt::Key_X);
        QVERIFY(!popup->isVisible());
        QCOMPARE(f.field->text(), QStringLiteral("alphax"));
    }

    void undoOnThePlaceholderEmitsAnEmptySearch() {
        Field f;
        QCOMPARE(f.field->text(), QStringLiteral("Search Files"));
        QTest::keySequence(f.field, QKeySequence::Undo);
        QCOMPARE(f.Signals(), QStringList{QString()});
        QCOMPARE(f.field->text(), QString());
        // With user text Undo is the field's own.
        f.field->setFocus();
        QTest::keyClicks(f.field, QStringLiteral("ab"));
        QTest::keySequence(f.field, QKeySequence::Undo);
        // Accepts an undo of one character or of both, as QLineEdit may group typed keys into one
        // step.
        QVERIFY(f.field->text().size() < 2);
    }
};
TMOX_QTEST_CLASS(CVRQSearchLineEditTest)

#include "CVRQSearchLineEdit_test.moc"

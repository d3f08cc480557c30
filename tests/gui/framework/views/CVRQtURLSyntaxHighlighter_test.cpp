// Addresses found in text, the link behaviour over them with and without
// Alt, the context-menu entry, and the rich text edit that opens them
// through the client document.
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXQTextEdit.h"
#include "gui/framework/views/CVRQtURLSyntaxHighlighter.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The highlighted pieces of a one-line text.
QStringList Highlighted(const QString& text) {
    QTextEdit edit;
    auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
    edit.setPlainText(text);
    // Highlights at once, so the formats can be read without running the event loop.
    highlighter->rehighlight();
    QStringList pieces;
    const QTextBlock block = edit.document()->firstBlock();
    // A syntax highlighter stores its formats in the block's layout and leaves the document's own
    // character formats alone, so the layout is the place to read them.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.format.isAnchor()) pieces << text.mid(range.start, range.length);
    return pieces;
}

// Gives a viewport point just inside the character that follows the position. The cursor rectangle
// marks the character's left edge, and three pixels to the right of it avoid the border with the
// previous character. Positions count from the start of the document, and a line break counts as
// one.
QPoint PointOf(QTextEdit& edit, int position) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    const QRect at = edit.cursorRect(cursor);
    return QPoint(at.left() + 3, at.center().y());
}

// A move with no button held, with the local and global positions taken from the same widget so
// that they agree.
QMouseEvent Move(QWidget* widget, const QPoint& pos, Qt::KeyboardModifiers modifiers) {
    return QMouseEvent(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, modifiers);
}

// The button is passed twice: as the one that caused the event and as the one now held, as in a
// real press.
QMouseEvent Press(QWidget* widget, const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    return QMouseEvent(QEvent::MouseButtonPress, pos, widget->mapToGlobal(pos), button, button, modifiers);
}

}  // namespace

// Most tests here call the highlighter's handlers directly and pass the edit along, so the results
// do not depend on how an edit routes its events. The edits are shown first wherever a test needs
// points on the text.
class CVRQtURLSyntaxHighlighterTest : public QObject {
    Q_OBJECT

private slots:
    void addressesFoundInText() {
        struct Row {
            const char* text;
            QStringList found;
        };
        const Row rows[] = {
            {"see HTTP://WWW.EXAMPLE.COM/Path now", {"HTTP://WWW.EXAMPLE.COM/Path"}},
            {"host www.example.com and www2.example.org/x", {"www.example.com", "www2.example.org/x"}},
            {"www example", {}},
            {"get ftp.example.org/file.zip", {"ftp.example.org/file.zip"}},
            {"write to mailto:someone@example.com", {"mailto:someone@example.com"}},
            {"news:/nothing but news:comp.lang.c", {"news:comp.lang.c"}},
            {"It is at https://example.com/a.", {"https://example.com/a"}},
            {"(see http://example.com/a) for more", {"http://example.com/a"}},
            {"(see http://example.com/a)", {"http://example.com/a"}},
            {"read http://example.org/wiki/Foo_(bar) too", {"http://example.org/wiki/Foo_(bar)"}},
            {"open tmox://server/repo/file.c and doors://x", {"tmox://server/repo/file.c", "doors://x"}},
            {"ask Zerodedu://desk/42 or zqstudio://x", {"Zerodedu://desk/42"}},
            // The desk's own scheme is zerodedu; zqstudio is no address.
            {"only zqstudio://x here", {}},
            {"page http://example.com/p#Section-2 end", {"http://example.com/p#Section-2"}},
            {"plain text, no address.", {}},
        };
        for (const Row& row : rows) {
            const QString text = QString::fromUtf8(row.text);
            QCOMPARE(Highlighted(text), row.found);
            // The static check must agree with the highlighter for the same text, including the
            // rows without an address.
            QCOMPARE(CVRQtURLSyntaxHighlighter::constainsURL(text), !row.found.isEmpty());
        }
    }

    // The underline is present in both modes, and KeepTextColour decides just about the colour.
    void highlightIsBlueAndUnderlinedUnlessTheColourIsKept() {
        for (bool keep : {false, true}) {
            QTextEdit edit;
            auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
            // Set before the text and the rehighlight, so that the formats read below were made
            // with it.
            highlighter->KeepTextColour = keep;
            edit.setPlainText(QStringLiteral("at http://example.com"));
            highlighter->rehighlight();
            const auto ranges = edit.document()->firstBlock().layout()->formats();
            QCOMPARE(ranges.size(), 1);
            QCOMPARE(ranges.first().format.underlineStyle(), QTextCharFormat::SingleUnderline);
            // When the colour is kept, the format has no foreground property at all, so the text's
            // own colour shows through.
            QCOMPARE(ranges.first().format.hasProperty(QTextFormat::ForegroundBrush), !keep);
            if (!keep) QCOMPARE(ranges.first().format.foreground().color(), QColor(Qt::blue));
        }
    }

    // Runs in order on one edit: Alt first, while no hand is shown yet, then the hand, then
    // leaving the link, then the presses.
    void hoverShowsTheHandUnlessAltIsHeld() {
        QTextEdit edit;
        auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
        edit.setPlainText(QStringLiteral("go to http://example.com now"));
        edit.resize(400, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // The address covers positions 6 to 23, so 10 is on it and 1 is in the word before it.
        const QPoint onLink = PointOf(edit, 10);
        const QPoint offLink = PointOf(edit, 1);
        QMouseEvent altMove = Move(edit.viewport(), onLink, Qt::AltModifier);
        highlighter->mouseMoveEvent(&edit, &altMove);
        QVERIFY(!highlighter->IsCursorOverridden());
        QMouseEvent move = Move(edit.viewport(), onLink, Qt::NoModifier);
        highlighter->mouseMoveEvent(&edit, &move);
        QVERIFY(highlighter->IsCursorOverridden());
        QCOMPARE(edit.viewport()->cursor().shape(), Qt::PointingHandCursor);
        // The tooltip may appear a little later than the handler returns, so the check is repeated
        // until it does.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Open http://example.com"));
        QMouseEvent away = Move(edit.viewport(), offLink, Qt::NoModifier);
        highlighter->mouseMoveEvent(&edit, &away);
        // Leaving the link has to restore the text cursor, or the hand would stay over plain text.
        QVERIFY(!highlighter->IsCursorOverridden());
        QCOMPARE(edit.viewport()->cursor().shape(), Qt::IBeamCursor);

        // mousePressEvent returns true when it has used the press. Four presses follow and the
        // count at the end is one, so the presses with Alt, with the right button and off the link
        // sent no signal.
        QSignalSpy activated(highlighter, SIGNAL(signalURLActivated(const QString&)));
        QMouseEvent altPress = Press(edit.viewport(), onLink, Qt::LeftButton, Qt::AltModifier);
        QVERIFY(!highlighter->mousePressEvent(&edit, &altPress));
        QMouseEvent rightPress = Press(edit.viewport(), onLink, Qt::RightButton, Qt::NoModifier);
        QVERIFY(!highlighter->mousePressEvent(&edit, &rightPress));
        QMouseEvent offPress = Press(edit.viewport(), offLink, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!highlighter->mousePressEvent(&edit, &offPress));
        QMouseEvent press = Press(edit.viewport(), onLink, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(highlighter->mousePressEvent(&edit, &press));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().at(0).toString(), QStringLiteral("http://example.com"));
    }

    // The look of the link has to change on the key alone, with no mouse move in between.
    void altPressedOverALinkTurnsTheLinkLookOff() {
        QTextEdit edit;
        auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
        edit.setPlainText(QStringLiteral("go to http://example.com now"));
        edit.resize(400, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        const QPoint onLink = PointOf(edit, 10);
        // A key event carries no position, so the real pointer has to stand over the link before
        // the keys are sent.
        QTest::mouseMove(edit.viewport(), onLink);
        QTRY_VERIFY(edit.underMouse());
        // Puts the hand in place first, so that pressing Alt has something to take away.
        QMouseEvent move = Move(edit.viewport(), onLink, Qt::NoModifier);
        highlighter->mouseMoveEvent(&edit, &move);
        QVERIFY(highlighter->IsCursorOverridden());
        // As the platform sends them: the state before the key, which Qt's
        // modifiers() flips for the Alt key itself.
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
        highlighter->keyPressEvent(&edit, &altDown);
        QVERIFY(!highlighter->IsCursorOverridden());
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        highlighter->keyReleaseEvent(&edit, &altUp);
        QVERIFY(highlighter->IsCursorOverridden());
        QCOMPARE(edit.viewport()->cursor().shape(), Qt::PointingHandCursor);
    }

    // The highlighter adds its entry to the menu it is given and does not show the menu, so the
    // test can trigger the action itself.
    void menuEntryOpensTheAddressUnderThePointer() {
        QTextEdit edit;
        auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
        edit.setPlainText(QStringLiteral("first line\n(see www.example.com/x)"));
        edit.resize(400, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QSignalSpy activated(highlighter, SIGNAL(signalURLActivated(const QString&)));
        QMenu menu;
        const QPoint off = PointOf(edit, 2);
        QContextMenuEvent offEvent(QContextMenuEvent::Mouse, off, edit.viewport()->mapToGlobal(off));
        // Off an address it returns false and leaves the menu untouched, without an inactive entry
        // or a separator.
        QVERIFY(!highlighter->contextMenuEvent(&edit, &offEvent, &menu));
        QVERIFY(menu.actions().isEmpty());
        // The first line has ten characters and its line break is position 10, so the address
        // covers 16 to 32 and position 20 is inside it.
        const QPoint on = PointOf(edit, 20);
        QContextMenuEvent onEvent(QContextMenuEvent::Mouse, on, edit.viewport()->mapToGlobal(on));
        QVERIFY(highlighter->contextMenuEvent(&edit, &onEvent, &menu));
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Open Hyperlink..."));
        menu.actions().first()->trigger();
        QCOMPARE(activated.count(), 1);
        // The signal carries the address as written, without the closing bracket and with no
        // scheme put in front.
        QCOMPARE(activated.first().at(0).toString(), QStringLiteral("www.example.com/x"));
    }

    // A selection can carry an address with spaces in it, which the search in plain text would end
    // at the first space.
    void aSelectionThatStartsWithAnAddressIsTheAddress() {
        QTextEdit edit;
        auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
        edit.setPlainText(QStringLiteral("x  http://example.com/a and more  y"));
        edit.resize(500, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTextCursor selection(edit.document());
        // Positions 2 to 33 take in one space on either side of the address, and the result comes
        // back without them.
        selection.setPosition(2);
        selection.setPosition(33, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        QString url;
        // Position 28 is in "more", beyond the address that the text search finds (3 to 22), so
        // the match has to come from the selection.
        QVERIFY(highlighter->cursorOverURL(&edit, PointOf(edit, 28), url));
        QCOMPARE(url, QStringLiteral("http://example.com/a and more"));
        selection.setPosition(0);
        selection.setPosition(10, QTextCursor::KeepAnchor);
        edit.setTextCursor(selection);
        QVERIFY(!highlighter->cursorOverURL(&edit, PointOf(edit, 1), url));
    }

    // A line edit has no text document to highlight, but finding, pressing and hovering still have
    // to work on its text.
    void lineEditsFindAddressesFromTheirFirstCharacter() {
        QLineEdit edit;
        auto* highlighter = new CVRQtURLSyntaxHighlighter(&edit);
        QVERIFY(!highlighter->document());
        edit.setText(QStringLiteral("ab www.example.com cd"));
        edit.resize(400, 30);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // The cursor rectangle of a QLineEdit is protected, so the cursor is moved to the position
        // and its place is asked through the input method query. The call therefore changes the
        // cursor position.
        auto pointAt = [&](int position) {
            edit.setCursorPosition(position);
            return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        };
        struct Row {
            int position;
            bool onAddress;
        };
        // The address covers positions 3 to 17. Its first character counts as on it, and 18, just
        // behind its end, does not.
        const Row rows[] = {{1, false}, {3, true}, {10, true}, {18, false}};
        for (const Row& row : rows) {
            const QPoint pos = pointAt(row.position);
            QString url;
            QCOMPARE(highlighter->cursorOverURL(&edit, pos, url), row.onAddress);
            if (row.onAddress) QCOMPARE(url, QStringLiteral("www.example.com"));
        }
        QSignalSpy activated(highlighter, SIGNAL(signalURLActivated(const QString&)));
        // A line edit has no viewport, so events and cursor shape belong to the edit itself.
        QMouseEvent press = Press(&edit, pointAt(8), Qt::LeftButton, Qt::NoModifier);
        QVERIFY(highlighter->mousePressEvent(&edit, &press));
        QCOMPARE(activated.count(), 1);
        QMouseEvent move = Move(&edit, pointAt(8), Qt::NoModifier);
        highlighter->mouseMoveEvent(&edit, &move);
        QCOMPARE(edit.cursor().shape(), Qt::PointingHandCursor);
    }
};
TMOX_QTEST_CLASS(CVRQtURLSyntaxHighlighterTest)

class CMOXQTextEditTest : public QObject {
    Q_OBJECT

private slots:
    void aClickOnALinkOpensItThroughTheDocument() {
        tmoxqtest::DesktopHandlerStandIn opened;
        CMOXClientDoc document;
        CMOXQTextEdit edit(nullptr, &document, "notes");
        edit.setPlainText(QStringLiteral("see www.example.com/page and HTTPS://EXAMPLE.ORG"));
        edit.resize(500, 100);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Without tracking, the viewport would get no move events while no button is held, and the
        // hand would not appear on hover.
        QVERIFY(edit.viewport()->hasMouseTracking());
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(edit, 8));
        QCOMPARE(opened.Targets(1), QStringList{QStringLiteral("http://www.example.com/page")});
        // The edit did not see the press: its cursor stayed at the start.
        QCOMPARE(edit.textCursor().position(), 0);
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(edit, 35));
        QCOMPARE(opened.Targets(2).size(), 2);
        // Compared in lower case, because the letter case of scheme and host may change on the way
        // and means the same address.
        QCOMPARE(opened.Targets().last().toLower(), QStringLiteral("https://example.org"));
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(edit, 1));
        // Nothing is expected to open, so there is no event to wait for; the pause gives a late
        // launch time to show up.
        QTest::qWait(200);
        QCOMPARE(opened.Targets().size(), 2);
        // This press does reach the edit: the cursor lands on one side or the other of the
        // character clicked.
        QVERIFY(edit.textCursor().position() <= 2);
    }

    // The edit opens addresses through its document, so with none it must report false and start
    // nothing.
    void withoutADocumentNothingOpens() {
        tmoxqtest::DesktopHandlerStandIn opened;
        CMOXQTextEdit edit(nullptr, nullptr);
        QVERIFY(!edit.OpenBrowserToAddress(QStringLiteral("http://example.com")));
        QTest::qWait(200);
        QVERIFY(opened.Starts().isEmpty());
    }

    void aFailedLaunchSaysSo() {
        tmoxqtest::DesktopHandlerStandIn handler;
        handler.Missing();
        CMOXClientDoc document;
        QString title;
        QString text;
        // The message box blocks the call that opens it, so this step runs while the box is up,
        // notes its texts and closes it to let the call return.
        tmoxqtest::Driver driver({tmoxqtest::On<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            box.reject();
        })});
        // Starts as true, so the false checked below must come from the call.
        bool opened = true;
        driver.Run(
            [&] { opened = document.OpenBrowserToAddress(CZQString("nosuchscheme://nowhere"), nullptr); });
        QVERIFY(!opened);
        QCOMPARE(title, QStringLiteral("Unable to Launch Browser"));
        QCOMPARE(text, QStringLiteral("Unable to launch the browser. Please make sure your browser is configured and "
                                      "working properly."));
    }
};
TMOX_QTEST_CLASS(CMOXQTextEditTest)

#include "CVRQtURLSyntaxHighlighter_test.moc"

// CVRQtURLSyntaxHighlighter: finds web addresses and the client's own link
// schemes in free text (case-insensitive) and makes them behave like links:
// in a text edit's document each address is drawn underlined (and blue
// unless the text colour is kept); over an address the pointing hand and
// the tooltip "Open %0" show; a left click or the context-menu entry
// "Open Hyperlink..." raises signalURLActivated with the address. Holding Alt
// suspends all of it. A closing full stop, or a closing bracket the address
// did not open, is not part of the address.
//
// The owner turns mouse tracking on and forwards its mouse moves and presses
// (a press the highlighter used up goes no further), and may forward keys
// and its context menu. The same operations exist for a line edit, which has
// no document and so no highlighting.
#pragma once

#include <QCursor>
#include <QString>
#include <QSyntaxHighlighter>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QTextEdit;

class CVRQtURLSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit CVRQtURLSyntaxHighlighter(QTextEdit* edit);
    explicit CVRQtURLSyntaxHighlighter(QLineEdit* edit);

    virtual void mouseMoveEvent(QTextEdit* edit, QMouseEvent* event);
    virtual bool mousePressEvent(QTextEdit* edit, QMouseEvent* event);
    virtual bool contextMenuEvent(QTextEdit* edit, QContextMenuEvent* event, QMenu* menu);
    virtual void keyPressEvent(QTextEdit* edit, QKeyEvent* event);
    virtual void keyReleaseEvent(QTextEdit* edit, QKeyEvent* event);

    void mouseMoveEvent(QLineEdit* edit, QMouseEvent* event);
    bool mousePressEvent(QLineEdit* edit, QMouseEvent* event);
    bool contextMenuEvent(QLineEdit* edit, QContextMenuEvent* event, QMenu* menu);
    void keyPressEvent(QLineEdit* edit, QKeyEvent* event);
    void keyReleaseEvent(QLineEdit* edit, QKeyEvent* event);

    // Whether pos (the edit's widget coordinates; a text edit's viewport)
    // lies on an address, which url then receives.
    bool cursorOverURL(QTextEdit* edit, const QPoint& pos, QString& url);
    bool cursorOverURL(QLineEdit* edit, const QPoint& pos, QString& url);

    void launchURL(const QString& url);
    static bool constainsURL(const QString& text);
    void showToolTip(const QPoint& globalPos, const QString& url);
    void hideToolTip();
    void overrideCursor(QWidget* widget, const QCursor& cursor);
    void restoreCursor(QWidget* widget);
    bool IsCursorOverridden() const { return m_cursorOverridden; }

    bool KeepTextColour = false;
    bool LinksEnabled = true;

signals:
    void signalURLActivated(const QString& url);

public slots:
    void launchURL();

protected:
    void highlightBlock(const QString& text) override;

private:
    // The shared steps of both edit kinds; cursorWidget carries the hand.
    void HoverAt(QWidget* cursorWidget, bool onUrl, const QString& url, const QPoint& globalPos,
                 Qt::KeyboardModifiers modifiers);
    bool PressAt(QMouseEvent* event, bool onUrl, const QString& url);
    bool OfferMenu(bool onUrl, const QString& url, QMenu* menu);
    void KeyPressedAt(QWidget* cursorWidget, bool onUrl, QKeyEvent* event);
    void KeyReleasedAt(QWidget* cursorWidget, bool onUrl, const QString& url, const QPoint& globalPos,
                       QKeyEvent* event);
    // The address among the matches of text that holds the offset.
    bool FindAddressAt(const QString& text, int offset, bool fromFirstCharacter, QString& url) const;
    // The trimmed selection, when the pattern matches it from its start.
    static bool SelectionIsAddress(const QString& selection, QString& url);

    QString m_menuAddress;
    QCursor m_savedCursor;
    bool m_cursorOverridden = false;
};

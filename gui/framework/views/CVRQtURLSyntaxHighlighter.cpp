#include "gui/framework/views/CVRQtURLSyntaxHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegExp>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>

#include "foundation/richtext/UrlUtils.h"

namespace {

const char* const kClosingBracketPattern = R"(\b.*\)[,.!?'":;]?$)";

QRegExp AddressPattern() { return QRegExp(QLatin1String(UrlUtils::kAddressPattern), Qt::CaseInsensitive); }

// The length of a matched address without a closing bracket it did not open.
int TrimmedLength(const QString& match) {
    int length = match.size();
    QRegExp closing(QLatin1String(kClosingBracketPattern), Qt::CaseInsensitive);
    if (length < 2 || closing.indexIn(match) < 0) return length;
    const bool opens = match.contains(QLatin1Char('('));
    if (match.at(length - 2) == QLatin1Char(')')) return length - (opens ? 1 : 2);
    if (match.at(length - 1) == QLatin1Char(')') && !opens) return length - 1;
    return length;
}

bool AltHeld(Qt::KeyboardModifiers modifiers) { return modifiers & Qt::AltModifier; }

}  // namespace

CVRQtURLSyntaxHighlighter::CVRQtURLSyntaxHighlighter(QTextEdit* edit)
    : QSyntaxHighlighter(static_cast<QObject*>(edit)), m_savedCursor(Qt::IBeamCursor) {
    if (edit) setDocument(edit->document());
}

CVRQtURLSyntaxHighlighter::CVRQtURLSyntaxHighlighter(QLineEdit* edit)
    : QSyntaxHighlighter(static_cast<QObject*>(edit)), m_savedCursor(Qt::IBeamCursor) {}

void CVRQtURLSyntaxHighlighter::highlightBlock(const QString& text) {
    if (!LinksEnabled) return;
    QTextCharFormat format;
    format.setAnchor(true);
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (!KeepTextColour) format.setForeground(QBrush(Qt::blue));
    QRegExp pattern = AddressPattern();
    for (int at = pattern.indexIn(text, 0); at >= 0;) {
        const int length = TrimmedLength(pattern.cap(0));
        setFormat(at, length, format);
        at = pattern.indexIn(text, at + qMax(length, 1));
    }
}

bool CVRQtURLSyntaxHighlighter::FindAddressAt(const QString& text, int offset, bool fromFirstCharacter,
                                              QString& url) const {
    QRegExp pattern = AddressPattern();
    for (int at = pattern.indexIn(text, 0); at >= 0; at = pattern.indexIn(text, at + qMax(pattern.matchedLength(), 1))) {
        const int length = pattern.matchedLength();
        const bool inside = (fromFirstCharacter ? at <= offset : at < offset) && offset < at + length;
        if (inside) {
            url = pattern.cap(0).left(TrimmedLength(pattern.cap(0)));
            return true;
        }
    }
    return false;
}

bool CVRQtURLSyntaxHighlighter::SelectionIsAddress(const QString& selection, QString& url) {
    const QString trimmed = selection.trimmed();
    QRegExp pattern = AddressPattern();
    if (pattern.indexIn(trimmed) != 0 || pattern.matchedLength() == 0) return false;
    url = trimmed;
    url.remove(QChar(QChar::ParagraphSeparator));
    return true;
}

bool CVRQtURLSyntaxHighlighter::cursorOverURL(QTextEdit* edit, const QPoint& pos, QString& url) {
    if (!edit) return false;
    QTextCursor at = edit->cursorForPosition(pos);
    const int p = at.position();
    const QTextCursor current = edit->textCursor();
    const QTextCharFormat format = at.charFormat();
    if (format.isCharFormat() && format.isAnchor()) {
        url = format.anchorHref();
        const QTextBlock block = at.block();
        if (!url.isEmpty() && p < block.position() + block.length() - 1) {
            const QPoint documentPos =
                pos + QPoint(edit->horizontalScrollBar()->value(), edit->verticalScrollBar()->value());
            if (p != block.position() || edit->document()->documentLayout()->hitTest(documentPos, Qt::ExactHit) >= 0)
                return true;
        }
    }
    if (current.hasSelection() && current.selectionStart() <= p && p < current.selectionEnd() &&
        SelectionIsAddress(current.selectedText(), url))
        return true;
    if (!LinksEnabled) return false;
    at.select(QTextCursor::BlockUnderCursor);
    return FindAddressAt(at.selectedText(), p - at.selectionStart(), false, url);
}

bool CVRQtURLSyntaxHighlighter::cursorOverURL(QLineEdit* edit, const QPoint& pos, QString& url) {
    if (!edit) return false;
    const int p = edit->cursorPositionAt(pos);
    if (edit->hasSelectedText() && edit->selectionStart() <= p &&
        p < edit->selectionStart() + edit->selectedText().size() && SelectionIsAddress(edit->selectedText(), url))
        return true;
    return LinksEnabled && FindAddressAt(edit->text(), p, true, url);
}

void CVRQtURLSyntaxHighlighter::HoverAt(QWidget* cursorWidget, bool onUrl, const QString& url,
                                        const QPoint& globalPos, Qt::KeyboardModifiers modifiers) {
    if (onUrl && !AltHeld(modifiers)) {
        showToolTip(globalPos, url);
        overrideCursor(cursorWidget, QCursor(Qt::PointingHandCursor));
    } else {
        restoreCursor(cursorWidget);
        hideToolTip();
    }
}

bool CVRQtURLSyntaxHighlighter::PressAt(QMouseEvent* event, bool onUrl, const QString& url) {
    if (!onUrl || AltHeld(event->modifiers())) return false;
    emit signalURLActivated(url);
    return true;
}

bool CVRQtURLSyntaxHighlighter::OfferMenu(bool onUrl, const QString& url, QMenu* menu) {
    if (!onUrl) return false;
    m_menuAddress = url;
    if (menu) {
        QAction* open = menu->addAction(tr("Open Hyperlink..."));
        connect(open, &QAction::triggered, this, qOverload<>(&CVRQtURLSyntaxHighlighter::launchURL));
    }
    return true;
}

void CVRQtURLSyntaxHighlighter::KeyPressedAt(QWidget* cursorWidget, bool onUrl, QKeyEvent* event) {
    if (onUrl && !AltHeld(event->modifiers())) return;
    restoreCursor(cursorWidget);
    hideToolTip();
}

void CVRQtURLSyntaxHighlighter::KeyReleasedAt(QWidget* cursorWidget, bool onUrl, const QString& url,
                                              const QPoint& globalPos, QKeyEvent* event) {
    if (!onUrl || AltHeld(event->modifiers())) return;
    showToolTip(globalPos, url);
    overrideCursor(cursorWidget, QCursor(Qt::PointingHandCursor));
}

void CVRQtURLSyntaxHighlighter::mouseMoveEvent(QTextEdit* edit, QMouseEvent* event) {
    if (!edit || !event) return;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    HoverAt(edit->viewport(), onUrl, url, event->globalPos(), event->modifiers());
}

bool CVRQtURLSyntaxHighlighter::mousePressEvent(QTextEdit* edit, QMouseEvent* event) {
    if (!edit || !event || event->button() != Qt::LeftButton) return false;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    return PressAt(event, onUrl, url);
}

bool CVRQtURLSyntaxHighlighter::contextMenuEvent(QTextEdit* edit, QContextMenuEvent* event, QMenu* menu) {
    if (!edit || !event) return false;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    return OfferMenu(onUrl, url, menu);
}

void CVRQtURLSyntaxHighlighter::keyPressEvent(QTextEdit* edit, QKeyEvent* event) {
    if (!edit || !event || !edit->underMouse()) return;
    QString url;
    const bool onUrl = cursorOverURL(edit, edit->viewport()->mapFromGlobal(QCursor::pos()), url);
    KeyPressedAt(edit->viewport(), onUrl, event);
}

void CVRQtURLSyntaxHighlighter::keyReleaseEvent(QTextEdit* edit, QKeyEvent* event) {
    if (!edit || !event || !edit->underMouse()) return;
    QString url;
    const QPoint pos = edit->viewport()->mapFromGlobal(QCursor::pos());
    const bool onUrl = cursorOverURL(edit, pos, url);
    KeyReleasedAt(edit->viewport(), onUrl, url, edit->viewport()->mapToGlobal(pos), event);
}

void CVRQtURLSyntaxHighlighter::mouseMoveEvent(QLineEdit* edit, QMouseEvent* event) {
    if (!edit || !event) return;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    HoverAt(edit, onUrl, url, event->globalPos(), event->modifiers());
}

bool CVRQtURLSyntaxHighlighter::mousePressEvent(QLineEdit* edit, QMouseEvent* event) {
    if (!edit || !event || event->button() != Qt::LeftButton) return false;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    return PressAt(event, onUrl, url);
}

bool CVRQtURLSyntaxHighlighter::contextMenuEvent(QLineEdit* edit, QContextMenuEvent* event, QMenu* menu) {
    if (!edit || !event) return false;
    QString url;
    const bool onUrl = cursorOverURL(edit, event->pos(), url);
    return OfferMenu(onUrl, url, menu);
}

void CVRQtURLSyntaxHighlighter::keyPressEvent(QLineEdit* edit, QKeyEvent* event) {
    if (!edit || !event || !edit->underMouse()) return;
    QString url;
    const bool onUrl = cursorOverURL(edit, edit->mapFromGlobal(QCursor::pos()), url);
    KeyPressedAt(edit, onUrl, event);
}

void CVRQtURLSyntaxHighlighter::keyReleaseEvent(QLineEdit* edit, QKeyEvent* event) {
    if (!edit || !event || !edit->underMouse()) return;
    QString url;
    const QPoint pos = edit->mapFromGlobal(QCursor::pos());
    const bool onUrl = cursorOverURL(edit, pos, url);
    KeyReleasedAt(edit, onUrl, url, edit->mapToGlobal(pos), event);
}

void CVRQtURLSyntaxHighlighter::launchURL() {
    if (!m_menuAddress.isEmpty()) emit signalURLActivated(m_menuAddress);
}

void CVRQtURLSyntaxHighlighter::launchURL(const QString& url) { emit signalURLActivated(url); }

bool CVRQtURLSyntaxHighlighter::constainsURL(const QString& text) { return AddressPattern().indexIn(text) >= 0; }

void CVRQtURLSyntaxHighlighter::showToolTip(const QPoint& globalPos, const QString& url) {
    QToolTip::showText(globalPos, tr("Open %0").arg(url));
}

void CVRQtURLSyntaxHighlighter::hideToolTip() { QToolTip::showText(QCursor::pos(), QString()); }

void CVRQtURLSyntaxHighlighter::overrideCursor(QWidget* widget, const QCursor& cursor) {
    if (!widget || m_cursorOverridden) return;
    m_cursorOverridden = true;
    m_savedCursor = widget->cursor();
    widget->setCursor(cursor);
}

void CVRQtURLSyntaxHighlighter::restoreCursor(QWidget* widget) {
    if (!widget || !m_cursorOverridden) return;
    m_cursorOverridden = false;
    widget->setCursor(m_savedCursor);
}

#include "gui/framework/views/CMOXQTextEdit.h"

#include <QRegularExpression>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQtURLSyntaxHighlighter.h"

CMOXQTextEdit::CMOXQTextEdit(QWidget* parent, CMOXClientDoc* clientDoc, const char*)
    : QTextEdit(parent), m_clientDoc(clientDoc), m_highlighter(new CVRQtURLSyntaxHighlighter(this)) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(m_highlighter, &CVRQtURLSyntaxHighlighter::signalURLActivated, this,
            &CMOXQTextEdit::OpenBrowserToAddress);
}

bool CMOXQTextEdit::IsWebLink(const QString& address) {
    static const QRegularExpression scheme(QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(address);
    // "www.example.com:8080" names a host and a port, not a scheme.
    if (!match.hasMatch() || match.captured(1).contains(QLatin1Char('.'))) return !address.trimmed().isEmpty();
    const QString name = match.captured(1).toLower();
    return name == QLatin1String("http") || name == QLatin1String("https");
}

bool CMOXQTextEdit::OpenBrowserToAddress(const QString& address) {
    if (!m_clientDoc) return false;
    if (m_webLinksOnly && !IsWebLink(address)) return false;
    return m_clientDoc->OpenBrowserToAddress(CZQStringFromQString(address), this);
}

void CMOXQTextEdit::mouseMoveEvent(QMouseEvent* event) {
    m_highlighter->mouseMoveEvent(this, event);
    QTextEdit::mouseMoveEvent(event);
}

void CMOXQTextEdit::mousePressEvent(QMouseEvent* event) {
    if (m_highlighter->mousePressEvent(this, event)) return;
    QTextEdit::mousePressEvent(event);
}

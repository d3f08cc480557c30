#include "gui/framework/views/CMOXQTextEdit.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CVRQtURLSyntaxHighlighter.h"

CMOXQTextEdit::CMOXQTextEdit(QWidget* parent, CMOXClientDoc* clientDoc, const char*)
    : QTextEdit(parent), m_clientDoc(clientDoc), m_highlighter(new CVRQtURLSyntaxHighlighter(this)) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(m_highlighter, SIGNAL(signalURLActivated(const QString&)), this,
            SLOT(OpenBrowserToAddress(const QString&)));
}

bool CMOXQTextEdit::OpenBrowserToAddress(const QString& address) {
    if (!m_clientDoc) return false;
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

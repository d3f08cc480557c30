// CMOXQTextEdit: the client's rich text edit that shows links. Its URL
// highlighter finds the addresses in the text; hovering one shows the hand
// and a tooltip, and a left click opens it through the client document (a
// click on a link goes no further). Without a document nothing opens.
#pragma once

#include <QTextEdit>

class CMOXClientDoc;
class CVRQtURLSyntaxHighlighter;

class CMOXQTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // The name is accepted for the callers' sake and not used.
    CMOXQTextEdit(QWidget* parent, CMOXClientDoc* clientDoc, const char* name = nullptr);

    // The document through which clicked links open (none: nothing opens).
    void SetClientDoc(CMOXClientDoc* clientDoc) { m_clientDoc = clientDoc; }
    CMOXClientDoc* GetClientDoc() const { return m_clientDoc; }
    // For text from outside the client (a tracker's data): only web links
    // open (http, https, or an address without a scheme, opened as http).
    void SetOpensWebLinksOnly(bool only) { m_webLinksOnly = only; }
    // Whether the address may open under that rule.
    static bool IsWebLink(const QString& address);

    CVRQtURLSyntaxHighlighter* GetURLHighlighter() const { return m_highlighter; }

public slots:
    bool OpenBrowserToAddress(const QString& address);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CMOXClientDoc* m_clientDoc;
    CVRQtURLSyntaxHighlighter* m_highlighter;
    bool m_webLinksOnly = false;
};

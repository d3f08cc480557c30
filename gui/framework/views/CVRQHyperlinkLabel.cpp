#include "gui/framework/views/CVRQHyperlinkLabel.h"

#include <QEvent>
#include <QMouseEvent>

#include "gui/framework/coreqt/CZQStringQt.h"

CVRQHyperlinkLabel::CVRQHyperlinkLabel(QWidget* parent, const CZQString& text, const CZQString& link)
    : QLabel(parent), m_text(text), m_link(link) {
    setTextFormat(Qt::RichText);
    SetText(CZQString::kEmptyString);
}

void CVRQHyperlinkLabel::SetText(const CZQString& style) { SetText(m_text, m_link, style); }

void CVRQHyperlinkLabel::SetText(const CZQString& text, const CZQString& link, const CZQString& style) {
    CZQString shownText(text);
    shownText.EscForPCDATA();
    // Qt reads a single-quoted attribute up to the next quote and decodes no
    // entity in it: only a quote can end the target early, and it is sent
    // percent-encoded. A percent sign is encoded too, so that the link reads
    // back exactly as it was set.
    CZQString target(link);
    target.ReplaceCharSequence("%", "%25", 0, 0);
    target.ReplaceCharSequence("'", "%27", 0, 0);
    CZQGrowString html;
    html += "<html>";
    if (style.GetLength() != 0) html += style;
    html += "<body><a href='";
    html += target;
    html += "'>";
    html += shownText;
    html += "</a></body></html>";
    setText(ToQString(html));
}

QString CVRQHyperlinkLabel::DecodeActivatedLink(const QString& target) {
    QString link;
    link.reserve(target.size());
    for (int i = 0; i < target.size(); ++i) {
        const QStringRef code = target.midRef(i, 3);
        if (code == QLatin1String("%25") || code == QLatin1String("%27")) {
            link += code == QLatin1String("%25") ? QLatin1Char('%') : QLatin1Char('\'');
            i += 2;
        } else {
            link += target.at(i);
        }
    }
    return link;
}

CVRQHyperlinkTreeViewCell::CVRQHyperlinkTreeViewCell(QWidget* parent, const CZQString& text, const CZQString& link)
    : CVRQHyperlinkLabel(parent, text, link) {
    setContentsMargins(6, 0, 6, 0);
    setContextMenuPolicy(Qt::NoContextMenu);
    if (parent) parent->installEventFilter(this);
}

namespace {

void AppendLinkStyle(CZQGrowString& style, const QColor& colour) {
    style += "<style type='text/css'>a:link{color:rgb(";
    style += colour.red();
    style += ",";
    style += colour.green();
    style += ",";
    style += colour.blue();
    style += ")}</style>";
}

}  // namespace

void CVRQHyperlinkTreeViewCell::BuildSelectedStyles() {
    const QPalette& colours = parentWidget()->palette();
    AppendLinkStyle(m_activeSelectedStyle, colours.color(QPalette::Active, QPalette::HighlightedText));
    AppendLinkStyle(m_inactiveSelectedStyle, colours.color(QPalette::Inactive, QPalette::HighlightedText));
    AppendLinkStyle(m_disabledSelectedStyle, colours.color(QPalette::Disabled, QPalette::HighlightedText));
}

const CZQString& CVRQHyperlinkTreeViewCell::SelectedStyle() const {
    QWidget* parent = parentWidget();
    if (!parent) return m_activeSelectedStyle;
    if (parent->testAttribute(Qt::WA_Disabled)) return m_disabledSelectedStyle;
    return parent->isActiveWindow() ? m_activeSelectedStyle : m_inactiveSelectedStyle;
}

void CVRQHyperlinkTreeViewCell::SetCellSelected(bool selected) {
    if (selected == m_cellSelected) return;
    m_cellSelected = selected;
    if (m_activeSelectedStyle.GetLength() == 0) return;
    if (selected && parentWidget())
        SetText(SelectedStyle());
    else
        SetText(CZQString::kEmptyString);
}

bool CVRQHyperlinkTreeViewCell::eventFilter(QObject*, QEvent* event) {
    if (!event) return false;
    if (event->type() == QEvent::PolishRequest && m_activeSelectedStyle.GetLength() == 0 && parentWidget())
        BuildSelectedStyles();
    if (!m_cellSelected || m_activeSelectedStyle.GetLength() == 0) return false;
    const bool parentDisabled = parentWidget() && parentWidget()->testAttribute(Qt::WA_Disabled);
    switch (event->type()) {
    case QEvent::EnabledChange:
        SetText(SelectedStyle());
        break;
    case QEvent::FocusOut:
        SetText(parentDisabled ? m_disabledSelectedStyle : m_inactiveSelectedStyle);
        break;
    case QEvent::FocusIn:
        SetText(parentDisabled ? m_disabledSelectedStyle : m_activeSelectedStyle);
        break;
    default:
        break;
    }
    return false;
}

void CVRQHyperlinkTreeViewCell::mousePressEvent(QMouseEvent* event) {
    CVRQHyperlinkLabel::mousePressEvent(event);
    if (event) event->ignore();
}

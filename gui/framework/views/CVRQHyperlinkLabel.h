// CVRQHyperlinkLabel: a label showing one link, a display text linked to a
// target, as a small HTML document with an optional style sheet fragment in
// front of the body (the link colour). The text is escaped as HTML and a
// quote (and a percent sign) in the target is percent-encoded, so a name or
// link from the server shows as it is and cannot add markup. A click raises
// QLabel::linkActivated with the target as encoded; DecodeActivatedLink gives
// back the link as it was set.
//
// CVRQHyperlinkTreeViewCell: the label as a cell widget of a tree view (its
// parent). While its row is selected it shows the link in the parent's
// highlighted-text colour of the active, inactive or disabled group, built
// once at the parent's first polish request and followed through the
// parent's focus and enabled changes. Presses travel on to the parent.
#pragma once

#include <QLabel>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

class CVRQHyperlinkLabel : public QLabel {
public:
    CVRQHyperlinkLabel(QWidget* parent, const CZQString& text, const CZQString& link);

    // The stored text and link with the style.
    virtual void SetText(const CZQString& style);
    virtual void SetText(const CZQString& text, const CZQString& link, const CZQString& style);

    const CZQString& GetDisplayText() const { return m_text; }
    const CZQString& GetLink() const { return m_link; }

    // The link as it was set, from the target linkActivated reports.
    static QString DecodeActivatedLink(const QString& target);

private:
    CZQString m_text;
    CZQString m_link;
};

class CVRQHyperlinkTreeViewCell : public CVRQHyperlinkLabel {
public:
    CVRQHyperlinkTreeViewCell(QWidget* parent, const CZQString& text, const CZQString& link);

    void SetCellSelected(bool selected);
    bool IsCellSelected() const { return m_cellSelected; }
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildSelectedStyles();
    // The selected style for the parent's state (active window or not).
    const CZQString& SelectedStyle() const;

    bool m_cellSelected = false;
    CZQGrowString m_activeSelectedStyle;
    CZQGrowString m_inactiveSelectedStyle;
    CZQGrowString m_disabledSelectedStyle;
};

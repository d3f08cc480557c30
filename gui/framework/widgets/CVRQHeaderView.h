// CVRQHeaderView: the horizontal column header of the client's tree views
// and widgets. It paints its own sections and records per column whether
// the label had to be elided, shows a section's tooltip only over an elided
// label, tracks the hovered section, sizes sections from their contents in a
// bold font, counts the second click of a double click as a press, and
// reports context-menu requests as a signal. Subclasses decide through
// virtual hooks which sections carry a sort indicator and how it is drawn.
#pragma once

#include <QHeaderView>
#include <QStyleOptionHeader>
#include <vector>

class QContextMenuEvent;

class CVRQHeaderView : public QHeaderView {
    Q_OBJECT

public:
    // Object name: `name`; else the parent's non-empty name + "_header_view";
    // else "corvane_header_view" (no parent: empty).
    CVRQHeaderView(QWidget* parent, const char* name = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Grows the flags with false entries up to the section when needed.
    void SetLabelWasTruncated(int section, bool truncated) const;
    bool LabelWasTruncated(int section) const;
    int TruncatedFlagCount() const { return static_cast<int>(m_labelTruncated.size()); }
    int GetHoverSection() const { return m_hoverSection; }
    QStyleOptionHeader MyGetStyleOption() const;

    virtual bool IsSortIndicatorSection(int section) const;
    virtual Qt::SortOrder GetSortIndicatorOrder(int section) const;
    virtual bool TestStateSunken(int section) const;
    virtual void ElidedText(int section, QStyleOptionHeader& option) const;
    virtual int GetMinimumSectionSize(int section) const;
    virtual void DrawHeader(const QStyleOptionHeader& option, QPainter& painter, int section) const;
    virtual void AdjustSizeForSortIndicator(QSize& size, int section) const;

signals:
    void signalContextMenuEvent(QContextMenuEvent* event);

public slots:
    void SectionCountChanged(int oldCount, int newCount);
    void ColumnsInserted(const QModelIndex& parent, int inStart, int inEnd);
    void ColumnsRemoved(const QModelIndex& parent, int inStart, int inEnd);

protected:
    bool event(QEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int m_minimumSectionSize = 0;
    int m_hoverSection = -1;
    int m_pressedSection = -1;
    mutable std::vector<bool> m_labelTruncated;
};

// CVRQProgressiveDisclosureControl: the expandable "more options" section
// of the client's dialogs. A header row (an arrow picture showing the state
// and an optional label) sits above a contents box that is shown (expanded)
// or hidden (collapsed). A form places the section's widgets in the
// control's own layout; polishing moves them into the box. The state is the
// box's visibility; no separate flag is kept.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QGroupBox;

class CVRQProgressiveDisclosureControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool expandedByDefault MEMBER m_expandedByDefault)
    Q_PROPERTY(QString labelText READ GetLabelText WRITE SetLabelText)

public:
    CVRQProgressiveDisclosureControl(QWidget* parent, const char* name, QString labelText, QPixmap expandedPixmap,
                                     QPixmap collapsedPixmap, bool expandedByDefault);
    ~CVRQProgressiveDisclosureControl() override;

    QString GetLabelText() const { return m_labelText; }
    void SetLabelText(QString text);
    void InitializeStateIcons(const QPixmap& expanded, const QPixmap& collapsed);
    void SetExpandedPixmap(QPixmap pixmap);
    void SetCollapsedPixmap(QPixmap pixmap);
    void SetExpanded(bool expand);
    void ToggleShown();
    QDialog* FindParentDialog() const;
    // The box's minimum height until it was first expanded, then its height.
    int ExpandedCollapsedHeightDifferential() const;
    QGroupBox* GetContentsBox() const { return m_box; }
    QRect GetArrowRect() const { return m_arrowRect; }
    QRect GetLabelRect() const { return m_labelRect; }
    bool IsExpanded() const;

    QSize sizeHint() const override;

    bool m_expandedByDefault = true;

signals:
    void aboutToExpand();
    void aboutToCollapse();
    void expanded();
    void collapsed();

public slots:
    // Through connections these act on the contents box only, so the header
    // stays usable.
    void setEnabled(bool b);
    void setDisabled(bool b);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void UpdateControlLayout();
    void PolishControl();
    void PolishBoxLayout(QBoxLayout* layout);
    void PolishGridLayout(QGridLayout* layout);
    int TextFlags() const;
    QFont LabelFont() const;

    QGroupBox* m_box;
    bool m_boxPlaced = false;
    int m_shortcutId = 0;
    QString m_labelText;
    QRect m_arrowRect;
    QRect m_labelRect;
    QPixmap m_expandedPixmap;
    QPixmap m_collapsedPixmap;
    bool m_everExpanded = false;
    bool m_polished = false;
};

// The painted strips that frame a diagram.
//
// CVRQGraphicsControlTitle: a 48-pixel title bar: a left corner image, a
//   tiled background and a large white caption.
// CVRQGraphicsControlBanner: a 30-pixel strip with a tiled background, open
//   at the bottom, holding a text label.
// CVRQGraphicsControlInfoBanner: a banner that also carries the zoom slider
//   between "-" and "+", and shows the text of the node last clicked.
// CVRQGraphicsBannerWidget: a banner stacked above any content widget.
//
// The images are the resources ":/images/header_leftcorner.png",
// ":/images/header_right.png" and ":/images/subheader.png".
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

class CVRQGraphicsNode;
class QLabel;
class QSlider;

class CVRQGraphicsControlTitle : public QWidget {
    Q_OBJECT

public:
    explicit CVRQGraphicsControlTitle(QWidget* parent = nullptr);
    CVRQGraphicsControlTitle(const QString& caption, const QFont& font, const QImage& left, const QImage& tile,
                             QWidget* parent = nullptr);
    ~CVRQGraphicsControlTitle() override;

    const QString& GetCaption() const { return m_caption; }
    const QFont& GetCaptionFont() const { return m_captionFont; }
    const QImage& GetLeftImage() const { return m_leftImage; }
    const QImage& GetTileImage() const { return m_tileImage; }
    // Repaints with the new caption or images.
    void SetCaption(const QString& caption);
    void SetImages(const QImage& left, const QImage& tile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QFont m_captionFont;
    QImage m_leftImage;
    QImage m_tileImage;
};

class CVRQGraphicsControlBanner : public QWidget {
    Q_OBJECT

public:
    explicit CVRQGraphicsControlBanner(QWidget* parent = nullptr);
    ~CVRQGraphicsControlBanner() override;

    QLabel* GetLabel() const { return m_label; }
    const QImage& GetTileImage() const { return m_tileImage; }
    void SetTileImage(const QImage& tile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    QImage m_tileImage;
};

class CVRQGraphicsControlInfoBanner : public CVRQGraphicsControlBanner {
    Q_OBJECT

public:
    explicit CVRQGraphicsControlInfoBanner(QWidget* parent = nullptr);
    ~CVRQGraphicsControlInfoBanner() override;

    QSlider* GetZoomSlider() const { return m_zoomSlider; }
    QLabel* GetPlusLabel() const { return m_plusLabel; }
    QLabel* GetMinusLabel() const { return m_minusLabel; }

public slots:
    virtual void slotUpdateTitleTextBasedOnNodeSelection(const CVRQGraphicsNode* node, const QPoint& point);

private:
    QLabel* m_plusLabel;
    QLabel* m_minusLabel;
    QSlider* m_zoomSlider;
};

class CVRQGraphicsBannerWidget : public QWidget {
    Q_OBJECT

public:
    CVRQGraphicsBannerWidget(QWidget* content, QWidget* parent = nullptr);
    ~CVRQGraphicsBannerWidget() override;

    CVRQGraphicsControlBanner* GetBanner() const { return m_banner; }
    QWidget* GetContent() const { return m_content; }

private:
    CVRQGraphicsControlBanner* m_banner;
    QWidget* m_content;
};

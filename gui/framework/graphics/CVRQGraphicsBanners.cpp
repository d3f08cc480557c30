/*
 * Paints the strips around a diagram and arranges the widgets they hold. The images are loaded or
 * passed in at construction and kept as members, so painting only draws them. Both paint handlers
 * repeat one tile across the width and then put the caption or the border on top. The info banner
 * replaces its base's layout to make room for the zoom slider, which it only holds: the control
 * that uses the banner connects it.
 */
#include "gui/framework/graphics/CVRQGraphicsBanners.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "gui/framework/graphics/CVRQGraphicsItems.h"

// The images live in the static library; they must be registered by hand.
static void InitBannerResources() {
    // The static's initializer runs once, at the first image asked for, so BannerImage can call
    // this before each load at no cost.
    static const bool done = [] {
        Q_INIT_RESOURCE(graphicsimages);
        return true;
    }();
    (void)done;
}

static QImage BannerImage(const char* name) {
    InitBannerResources();
    return QImage(QString::fromLatin1(name));
}

// Draws the tile at every x from `from` to the width - 1, one pixel apart.
static void PaintTiles(QPainter& painter, const QImage& tile, int from, int width) {
    // A null image, as from a resource that did not load, paints nothing. With from 40 and width
    // 100 the loop draws 60 times, a wider tile being overlapped by the next one.
    if (tile.isNull()) return;
    for (int x = from; x < width; ++x) painter.drawImage(x, 0, tile);
}

CVRQGraphicsControlTitle::CVRQGraphicsControlTitle(QWidget* parent)
    : QWidget(parent),
      m_caption(QStringLiteral("Graphic Revision History")),
      m_captionFont(QStringLiteral("Arial"), 18, 75),
      m_leftImage(BannerImage(":/images/header_leftcorner.png")),
      m_tileImage(BannerImage(":/images/header_right.png")) {
    // Equal bounds fix the height. The other constructor sets none and leaves the height to its
    // caller.
    setMinimumHeight(48);
    setMaximumHeight(48);
}

CVRQGraphicsControlTitle::CVRQGraphicsControlTitle(const QString& caption, const QFont& font, const QImage& left,
                                                   const QImage& tile, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_captionFont(font), m_leftImage(left), m_tileImage(tile) {}

CVRQGraphicsControlTitle::~CVRQGraphicsControlTitle() = default;

void CVRQGraphicsControlTitle::SetCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void CVRQGraphicsControlTitle::SetImages(const QImage& left, const QImage& tile) {
    m_leftImage = left;
    m_tileImage = tile;
    update();
}

// The inner block ends the painter before the base handler runs, since a widget can have only one
// active painter at a time.
void CVRQGraphicsControlTitle::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_leftImage);
        // A null left image has width 0, so the tiles then start at the left edge.
        PaintTiles(painter, m_tileImage, m_leftImage.width(), width());
        painter.setFont(m_captionFont);
        painter.setPen(Qt::white);
        // The caption centred in the strip's height (its baseline placed by
        // the font's own ascent and descent), so that no part of it is cut.
        const QFontMetrics metrics(m_captionFont);
        // With height 48, ascent 20 and descent 5 the baseline is (48 + 20 - 5) / 2 = 31: the text
        // spans 11 to 36, leaving 11 pixels above and 12 below.
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(10, baseline, m_caption);
    }
    QWidget::paintEvent(event);
}

void CVRQGraphicsControlBanner::SetTileImage(const QImage& tile) {
    m_tileImage = tile;
    update();
}

CVRQGraphicsControlBanner::CVRQGraphicsControlBanner(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_tileImage(BannerImage(":/images/subheader.png")) {
    setFixedHeight(30);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_label);
}

CVRQGraphicsControlBanner::~CVRQGraphicsControlBanner() = default;

void CVRQGraphicsControlBanner::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        PaintTiles(painter, m_tileImage, 0, width());
        painter.setPen(QColor(0xc0, 0xc0, 0xc2));
        const int w = width() - 1;
        const int h = height() - 1;
        painter.drawLine(0, h, 0, 0);
        painter.drawLine(0, 0, w, 0);
        painter.drawLine(w, 0, w, h);
    }
    QWidget::paintEvent(event);
}

CVRQGraphicsControlInfoBanner::CVRQGraphicsControlInfoBanner(QWidget* parent)
    : CVRQGraphicsControlBanner(parent),
      m_plusLabel(new QLabel(QStringLiteral("+"), this)),
      m_minusLabel(new QLabel(QStringLiteral("-"), this)),
      m_zoomSlider(new QSlider(Qt::Horizontal, this)) {
    m_plusLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_minusLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zoomSlider->setValue(50);
    m_zoomSlider->setTickInterval(10);
    m_zoomSlider->setTickPosition(QSlider::TicksBothSides);
    m_zoomSlider->setMinimumWidth(150);
    m_zoomSlider->setMinimumHeight(15);
    m_zoomSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    GetLabel()->setText(QString());
    // The base constructor has already set a layout, and Qt refuses a second one on the same
    // widget. Deleting a layout leaves its widgets alive, so the label can go into the new row.
    delete layout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(GetLabel());
    row->addWidget(m_minusLabel);
    row->addWidget(m_zoomSlider);
    row->addWidget(m_plusLabel);
}

CVRQGraphicsControlInfoBanner::~CVRQGraphicsControlInfoBanner() = default;

void CVRQGraphicsControlInfoBanner::slotUpdateTitleTextBasedOnNodeSelection(const CVRQGraphicsNode* node,
                                                                            const QPoint&) {
    // A null node leaves the previous text standing.
    if (node) GetLabel()->setText(node->GetText());
}

CVRQGraphicsBannerWidget::CVRQGraphicsBannerWidget(QWidget* content, QWidget* parent)
    : QWidget(parent), m_banner(new CVRQGraphicsControlBanner(this)), m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_banner);
    if (m_content) layout->addWidget(m_content);
}

CVRQGraphicsBannerWidget::~CVRQGraphicsBannerWidget() = default;

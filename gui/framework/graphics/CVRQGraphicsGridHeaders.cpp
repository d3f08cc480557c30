/*
 * Draws the date strip, the row labels and the corner piece around a grid diagram, and stacks the
 * last two in one column. A layout swaps the view's scene for a fresh one; the two strips then
 * fill theirs from the grid model's data, with the same offsets and steps the model uses for its
 * nodes, so both sides must change together. The main view is found through the model's list of
 * views and supplies the scene rectangle and the stripe colours; without it those steps are
 * skipped. Border lines are painted on the viewport after the scene, so they stay put while it
 * scrolls.
 */
#include "gui/framework/graphics/CVRQGraphicsGridHeaders.h"

#include <QDate>
#include <QGraphicsTextItem>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gui/framework/graphics/CVRQGraphicsGridModel.h"

namespace {

// Replaces the view's scene by a new, empty one that the view owns.
QGraphicsScene* FreshScene(QGraphicsView* view) {
    // The old scene is deleted with all its items, whoever created it, so no pointer to a label
    // may be kept across a layout. The view is switched over first and so never shows a scene that
    // is being destroyed; a null old scene is fine.
    QGraphicsScene* old = view->scene();
    auto* scene = new QGraphicsScene(view);
    view->setScene(scene);
    delete old;
    return scene;
}

void DeleteOwnScene(QGraphicsView* view) {
    QGraphicsScene* old = view->scene();
    view->setScene(nullptr);
    delete old;
}

void AddPlaceholder(QGraphicsScene* scene) {
    QGraphicsTextItem* placeholder = scene->addText(QString(), QFont());
    placeholder->setPos(0, 0);
    placeholder->setVisible(false);
}

void StripSettings(QGraphicsView* view) {
    view->setFrameShape(QFrame::NoFrame);
    // A scene smaller than the view would be centred by default, which would shift the labels away
    // from their columns and rows.
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A hidden scroll bar still has a range and a value, so the strip can be scrolled from code.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The borders belong to the viewport, not the scene. Repainting it whole keeps a scroll from
    // shifting old border pixels along with the contents.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

// Lines on the viewport: (colour, from, to) with w and h the view's width
// and height less one.
struct Border {
    QRgb colour;
    int x1, y1, x2, y2;  // 1 stands for w or h, 0 for 0
};

// Must run inside a paint event and after the base class has painted, or the scene would cover the
// lines. The end points are factors of 0 or 1: in a view of 200 by 20, {0, 1, 1, 1} gives the line
// from (0, 19) to (199, 19), the bottom edge.
void PaintBorders(QGraphicsView* view, std::initializer_list<Border> borders) {
    QPainter painter(view->viewport());
    const int w = view->width() - 1;
    const int h = view->height() - 1;
    for (const Border& b : borders) {
        painter.setPen(QColor(b.colour));
        painter.drawLine(b.x1 * w, b.y1 * h, b.x2 * w, b.y2 * h);
    }
}

// These values carry no alpha; QColor built from a QRgb ignores it and is opaque.
const QRgb kLight = 0xe0e3e9;
const QRgb kDark = 0xc0c0c2;

// The main view's scene rectangle, grown by its scroll bar on one axis.
QRectF MainSceneRect(CVRQGraphicsGridModel* model, Qt::Orientation bar) {
    auto* main = CVRQFirstViewOf<CVRQGraphicsView>(model);
    if (!main) return QRectF();
    QRectF rect = main->sceneRect();
    // A strip without a scroll bar shows more of its scene than the main view does, and would
    // reach its end too early. With a scene 1000 wide, a bar of 16 and a main viewport of 400, the
    // main view scrolls to 600; a strip of 416 gets there only if its scene is 1016 wide.
    if (bar == Qt::Vertical && main->verticalScrollBar() && main->verticalScrollBar()->isVisible())
        rect.setWidth(rect.width() + main->verticalScrollBar()->width());
    if (bar == Qt::Horizontal && main->horizontalScrollBar() && main->horizontalScrollBar()->isVisible())
        rect.setHeight(rect.height() + main->horizontalScrollBar()->height());
    return rect;
}

}  // namespace

// --- either strip --------------------------------------------------------------

CVRQGraphicsGridStripView::CVRQGraphicsGridStripView(CVRQGraphicsGridModel* model, Qt::Orientation grownBy,
                                                     QWidget* parent)
    : CVRQGraphicsView(parent), m_model(model), m_grownBy(grownBy) {}

CVRQGraphicsGridStripView::~CVRQGraphicsGridStripView() { DeleteOwnScene(this); }

// The value is ignored: the call only brings the scene rectangle, and with it the scroll range, up
// to date. A null rectangle means that no main view is attached, and the present one is kept.
void CVRQGraphicsGridStripView::setValue(int) {
    const QRectF rect = MainSceneRect(m_model, m_grownBy);
    if (!rect.isNull()) setSceneRect(rect);
}

// An ignored wheel event goes on to the parent widget instead of scrolling the strip out of line.
void CVRQGraphicsGridStripView::wheelEvent(QWheelEvent* event) { event->ignore(); }

// --- column strip ------------------------------------------------------------

CVRQGraphicsGridColumnView::CVRQGraphicsGridColumnView(QWidget* parent)
    : CVRQGraphicsGridStripView(nullptr, Qt::Vertical, parent) {}

CVRQGraphicsGridColumnView::CVRQGraphicsGridColumnView(CVRQGraphicsGridModel* model, QWidget* parent)
    : CVRQGraphicsGridStripView(model, Qt::Vertical, parent) {
    setMaximumHeight(20);
    StripSettings(this);
    DoLayout();
}

void CVRQGraphicsGridColumnView::DoLayout() {
    if (m_model) {
        QGraphicsScene* scene = FreshScene(this);
        CVRQGraphicsGridData* data = m_model->GetGridData();
        if (data) {
            AddPlaceholder(scene);
            if (data->GetColumnInfos()) {
                // The same left offset that the model's ColumnX adds.
                double x = 10;
                for (const QPair<QVariant, int>& info : *data->GetColumnInfos()) {
                    const QDate d = info.first.toDate();
                    QGraphicsTextItem* item = scene->addText(QString());
                    item->setHtml(QStringLiteral("<font face='Arial' color='#525252' size='3'>") +
                                  QLocale::system().monthName(d.month(), QLocale::ShortFormat) +
                                  QStringLiteral(" ") + QString::number(d.day()) + QStringLiteral(", ") +
                                  QString::number(d.year()) + QStringLiteral("</font>"));
                    item->setPos(x, 0);
                    // The span says how many grid columns the date covers. With spacing 20, width
                    // 50 and a span of 3, the next date starts 210 further on, at 220.
                    x += info.second * (m_model->GetColumnSpacing() + m_model->GetColumnWidth());
                }
            }
        }
    }
    // An invalid rectangle maps to an empty polygon, whose bounding rectangle lies at the origin,
    // so this scrolls the strip back to its start.
    ensureVisible(mapToScene(QRect()).boundingRect(), 50, 50);
    verticalScrollBar()->setValue(0);
    update();
}

void CVRQGraphicsGridColumnView::paintEvent(QPaintEvent* event) {
    CVRQGraphicsView::paintEvent(event);
    PaintBorders(this, {{kLight, 0, 0, 1, 0}, {kLight, 0, 1, 1, 1}, {kDark, 1, 0, 1, 1}});
}

// --- row labels ----------------------------------------------------------------

CVRQGraphicsGridRowMainView::CVRQGraphicsGridRowMainView(QWidget* parent)
    : CVRQGraphicsGridRowMainView(static_cast<CVRQGraphicsGridModel*>(nullptr), parent) {}

CVRQGraphicsGridRowMainView::CVRQGraphicsGridRowMainView(CVRQGraphicsGridModel* model, QWidget* parent)
    : CVRQGraphicsGridStripView(model, Qt::Horizontal, parent) {
    DoLayout();
}

void CVRQGraphicsGridRowMainView::DoLayout() {
    StripSettings(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    if (m_model) {
        QGraphicsScene* scene = FreshScene(this);
        CVRQGraphicsGridData* data = m_model->GetGridData();
        if (data) AddPlaceholder(scene);
        if (data && data->GetRowInfos()) {
            // The model's layout starts its first row at 25 too and steps by the same row height:
            // with a height of 40 the labels stand at 25, 65 and 105.
            double y = 25;
            for (const QVariant& info : *data->GetRowInfos()) {
                QGraphicsTextItem* item = scene->addText(QString());
                // A label (a branch name) is text, never markup.
                item->setHtml(QStringLiteral("<font face='Arial' color='#828282' size='3'><bold>") +
                              info.toString().toHtmlEscaped() +
                              QStringLiteral("</bold></font>"));
                item->setPos(0, y);
                y += m_model->GetRowHeight();
            }
        }
        // Taking the model's rectangle gives the labels the vertical range of the nodes. The
        // model's layout enlarges that rectangle, so it should run before this one.
        QRectF rect = m_model->sceneRect();
        rect.setWidth(200);
        setSceneRect(rect);
    }
    setMinimumWidth(200);
    setMaximumWidth(200);
    horizontalScrollBar()->setValue(0);
    update();
}

void CVRQGraphicsGridRowMainView::paintEvent(QPaintEvent* event) {
    CVRQGraphicsView::paintEvent(event);
    PaintBorders(this, {{kLight, 1, 0, 1, 1}, {kDark, 0, 1, 1, 1}, {kDark, 0, 1, 0, 0}});
}

void CVRQGraphicsGridRowMainView::drawBackground(QPainter* painter, const QRectF& rect) {
    CVRQGraphicsView::drawBackground(painter, rect);
    if (!m_model) return;
    // The stripes are worked out from the whole visible area, not from the exposed rectangle
    // passed in. Scrolled to 100 with 300 visible, bottom is 399.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    auto* grid = CVRQFirstViewOf<CVRQGraphicsGridView>(m_model);
    if (!grid) return;
    const int top = qRound(visible.top());
    const int width = qMax(static_cast<int>(sceneRect().width()), qRound(visible.width()));
    const int bottom = top + qRound(visible.height()) - 1;
    painter->save();
    // Without an outline, neighbouring stripes meet with no line between them. The painter's state
    // is saved around this because the view goes on painting with it.
    painter->setPen(Qt::transparent);
    CVRQPaintRowStripes(painter, 0, width, m_model->GetRowHeight(), bottom, grid->GetFirstStripeColor(),
                        grid->GetSecondStripeColor());
    painter->restore();
}

// --- corner piece and the row column ---------------------------------------------

CVRQGraphicsGridRowHeaderView::CVRQGraphicsGridRowHeaderView(QWidget* parent) : CVRQGraphicsView(parent) {
    DoLayout();
}

// This view does not derive from the strip class, so it has to delete its scene itself.
CVRQGraphicsGridRowHeaderView::~CVRQGraphicsGridRowHeaderView() { DeleteOwnScene(this); }

void CVRQGraphicsGridRowHeaderView::DoLayout() {
    StripSettings(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Equal to the column strip's maximum height, so that labels and main view can start at the
    // same level.
    setFixedHeight(20);
    setFixedWidth(200);
    FreshScene(this)->addText(QString(), QFont())->setPos(0, 0);
}

void CVRQGraphicsGridRowHeaderView::paintEvent(QPaintEvent* event) {
    CVRQGraphicsView::paintEvent(event);
    PaintBorders(this, {{kLight, 1, 0, 1, 1}, {kLight, 0, 0, 1, 0}, {kLight, 0, 1, 1, 1}, {kDark, 0, 0, 0, 1}});
}

void CVRQGraphicsGridRowHeaderView::drawBackground(QPainter* painter, const QRectF& rect) {
    CVRQGraphicsView::drawBackground(painter, rect);
}

CVRQGraphicsGridRowView::CVRQGraphicsGridRowView(CVRQGraphicsGridRowHeaderView* header,
                                                 CVRQGraphicsGridRowMainView* rows, QWidget* parent)
    : QWidget(parent), m_header(header), m_rows(rows) {
    // The column becomes as wide as the widest label plus 10, replacing the 200 set by the views'
    // own layouts: a label 134.6 wide gives 144. The labels must therefore be laid out before they
    // are passed in; with no scene to measure the width is 10.
    int width = 0;
    if (m_rows && m_rows->scene())
        for (QGraphicsItem* item : m_rows->scene()->items())
            width = qMax(width, static_cast<int>(item->boundingRect().width()));
    width += 10;
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order puts the corner piece on top. Either view may be null; the others become children
    // and are deleted with this widget.
    for (QWidget* view : {static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_rows)}) {
        if (!view) continue;
        view->setParent(this);
        view->setMinimumWidth(width);
        view->setMaximumWidth(width);
        layout->addWidget(view);
    }
    // The corner piece keeps its height and the labels take up the rest.
    if (m_header) m_header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_rows) m_rows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

CVRQGraphicsGridRowView::~CVRQGraphicsGridRowView() = default;

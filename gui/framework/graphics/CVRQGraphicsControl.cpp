/*
 * Joins a diagram's main view with its title, banner, column and row strips, navigator and details
 * into one widget, and keeps them in step. DoLayout makes the parts that were not supplied,
 * connects them and places them; SetModel later swaps the scene under all of them. Scrolling flows
 * from the main view's scroll bars to the strips, and zooming flows from the banner's slider
 * through slotScaleMainView to every view. m_zoomStep links the two halves of the zoom:
 * SetupZoomSlider derives it from the scene and viewport sizes, and the slider's slot and the
 * resize filter use it.
 */
#include "gui/framework/graphics/CVRQGraphicsControl.h"

#include <QEvent>
#include <QResizeEvent>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsGridHeaders.h"
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsNavigator.h"
#include "gui/framework/graphics/CVRQGraphicsView.h"

CVRQGraphicsControl::CVRQGraphicsControl(CVRQGraphicsView* mainView, QWidget* parent)
    : QWidget(parent), m_mainView(mainView), m_scene(new CVRQGraphicsGridModel(nullptr)) {
    // Remembering which scene was made here lets the destructor tell it from a scene the caller
    // passed in.
    m_ownEmptyScene = m_scene;
}

// Null parts are allowed: DoLayout makes the title, banner, strips and navigator when they are
// missing. The main view and the details are not made, and the code works around their absence.
CVRQGraphicsControl::CVRQGraphicsControl(CVRQGraphicsView* mainView, QGraphicsScene* scene,
                                         CVRQGraphicsControlTitle* title, CVRQGraphicsControlInfoBanner* banner,
                                         CVRQGraphicsView* columnView, QWidget* rowView, QWidget* navigatorWidget,
                                         QWidget* detailWidget, QWidget* parent)
    : QWidget(parent),
      m_title(title),
      m_banner(banner),
      m_mainView(mainView),
      m_columnView(columnView),
      m_rowView(rowView),
      m_navigatorWidget(navigatorWidget),
      m_detailWidget(detailWidget),
      m_scene(scene) {}

CVRQGraphicsControl::~CVRQGraphicsControl() {
    // The empty scene made at construction holds nothing of the caller's.
    // A scene detaches itself from the views that show it.
    if (m_ownEmptyScene && m_scene == m_ownEmptyScene) delete m_ownEmptyScene;
}

CVRQGraphicsGridRowView* CVRQGraphicsControl::GridRowView() const {
    auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(m_rowView);
    // Both inner views are checked here, so callers may use either one without a test of their
    // own.
    return rows && rows->GetHeaderView() && rows->GetMainView() ? rows : nullptr;
}

CVRQGraphicsNavigatorView* CVRQGraphicsControl::NavigatorView() const {
    // The navigator may come in either of two wrappers: the banner widget that InitNavView makes,
    // or a supplied navigator widget. A banner widget around some other content gives null.
    if (auto* widget = qobject_cast<CVRQGraphicsBannerWidget*>(m_navigatorWidget))
        return qobject_cast<CVRQGraphicsNavigatorView*>(widget->GetContent());
    if (auto* widget = qobject_cast<CVRQGraphicsNavigatorWidget*>(m_navigatorWidget))
        return widget->GetNavigatorView();
    return nullptr;
}

CVRQGraphicsGridView* CVRQGraphicsControl::GetGridView() const {
    return qobject_cast<CVRQGraphicsGridView*>(m_mainView);
}

void CVRQGraphicsControl::slotNavSplitterMouseReleased() {
    CVRQGraphicsNavigatorView* navigator = NavigatorView();
    if (!navigator) return;
    CVRQGraphicsGridView* grid = GetGridView();
    // The grid is null when the main view is of another kind; the navigator is then laid out
    // alone.
    if (grid) grid->HideLegend();
    navigator->DoLayout();
    if (grid) grid->ShowLegend();
}

// The order matters. The banner must exist before InitMainView connects node clicks to it and
// before SetupZoomSlider looks for its slider; the main view needs its scene before the zoom is
// computed from the scene rectangle; and FinalizeLayout places whatever the earlier steps made.
void CVRQGraphicsControl::DoLayout() {
    InitTitleAndBanner();
    InitMainView();
    InitColumnView();
    InitRowView();
    InitNavView();
    SetupZoomSlider();
    FinalizeLayout();
}

void CVRQGraphicsControl::InitTitleAndBanner() {
    if (!m_title) m_title = new CVRQGraphicsControlTitle(this);
    if (!m_banner) m_banner = new CVRQGraphicsControlInfoBanner(this);
}

void CVRQGraphicsControl::InitMainView() {
    if (!m_mainView || !m_scene) return;
    m_mainView->setScene(m_scene);
    // UniqueConnection keeps a repeated DoLayout from connecting the click twice.
    if (m_banner)
        connect(m_mainView, &CVRQGraphicsView::signalNodeSingleClicked, m_banner,
                &CVRQGraphicsControlInfoBanner::slotUpdateTitleTextBasedOnNodeSelection, Qt::UniqueConnection);
    // The filter is how eventFilter learns of the main view's resizes.
    m_mainView->installEventFilter(this);
}

void CVRQGraphicsControl::InitColumnView() {
    // The cast gives null for a scene that is not a grid model, and the strip is then made without
    // a model.
    if (!m_columnView)
        m_columnView = new CVRQGraphicsGridColumnView(qobject_cast<CVRQGraphicsGridModel*>(m_scene), this);
    if (!m_mainView || !m_mainView->horizontalScrollBar() || !m_columnView->horizontalScrollBar()) return;
    // The strip refits its scene rectangle first, so that its scroll bar can reach the value.
    connect(m_mainView->horizontalScrollBar(), SIGNAL(valueChanged(int)), m_columnView, SLOT(setValue(int)));
    // Qt calls slots in the order they were connected, so this connection must stay after the one
    // above.
    connect(m_mainView->horizontalScrollBar(), SIGNAL(valueChanged(int)), m_columnView->horizontalScrollBar(),
            SLOT(setValue(int)));
}

void CVRQGraphicsControl::InitRowView() {
    CVRQGraphicsGridRowMainView* labels = nullptr;
    if (m_rowView) {
        auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(m_rowView);
        // A supplied row view of another kind, or one without its label view, stays in the layout
        // but does not follow the main view's scrolling.
        if (!rows || !rows->GetMainView()) return;
        labels = rows->GetMainView();
    } else {
        auto* corner = new CVRQGraphicsGridRowHeaderView(this);
        labels = new CVRQGraphicsGridRowMainView(qobject_cast<CVRQGraphicsGridModel*>(m_scene), this);
        m_rowView = new CVRQGraphicsGridRowView(corner, labels, this);
    }
    if (!m_mainView || !m_mainView->verticalScrollBar() || !labels->verticalScrollBar()) return;
    // As with the columns, the label view takes the value before its scroll bar does.
    connect(m_mainView->verticalScrollBar(), SIGNAL(valueChanged(int)), labels, SLOT(setValue(int)));
    connect(m_mainView->verticalScrollBar(), SIGNAL(valueChanged(int)), labels->verticalScrollBar(),
            SLOT(setValue(int)));
}

void CVRQGraphicsControl::InitNavView() {
    if (!m_navigatorWidget) {
        auto* navigator = new CVRQGraphicsNavigatorView(m_mainView, this);
        auto* widget = new CVRQGraphicsBannerWidget(navigator, this);
        widget->GetBanner()->GetLabel()->setText(QStringLiteral("Navigator"));
        m_navigatorWidget = widget;
    }
    m_navigatorWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CVRQGraphicsControl::SetupZoomSlider() {
    QSlider* slider = m_banner ? m_banner->GetZoomSlider() : nullptr;
    if (!slider || !m_mainView) return;
    // setRange can clamp the slider's value and emit valueChanged, which would rescale the views
    // with the old m_zoomStep. Disconnecting first prevents that, and also keeps repeated calls
    // from piling up connections.
    disconnect(slider, &QSlider::valueChanged, this, &CVRQGraphicsControl::slotScaleMainView);
    const QRectF scene = m_mainView->sceneRect();
    const QSize port = m_mainView->viewport()->size();
    // The fit is the scale at which the whole scene shows. A scene of 2000 x 1000 in a viewport of
    // 1100 x 800 gives fx 0.55 and fy 0.8, so fit is 0.55. A side that fits already counts as 1.0,
    // which also avoids dividing by an empty scene's zero size.
    const double fx = scene.width() > port.width() ? port.width() / scene.width() : 1.0;
    const double fy = scene.height() > port.height() ? port.height() / scene.height() : 1.0;
    const double fit = qMin(fx, fy);
    if (fit < 1) {
        slider->setRange(0, 9);
        slider->setTickInterval(1);
        slider->setEnabled(true);
    } else {
        slider->setEnabled(false);
    }
    // The ten slider positions span fit to 1 in nine steps: a fit of 0.55 gives a step of 0.05.
    // When everything fits, the step is 0 and the slider is disabled. The views keep their current
    // transform until the slider next changes.
    m_zoomStep = (1 - fit) / 9;
    connect(slider, &QSlider::valueChanged, this, &CVRQGraphicsControl::slotScaleMainView);
}

// Wraps one part in a layout of its own margins. A null part gives an empty box, so a missing
// details widget needs no special case.
static QVBoxLayout* Box(QWidget* part, int left = 0, int top = 0) {
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    box->setContentsMargins(left, top, 0, 0);
    if (part) box->addWidget(part);
    return box;
}

void CVRQGraphicsControl::FinalizeLayout() {
    if (m_mainView) m_mainView->setFrameShape(QFrame::NoFrame);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addLayout(Box(m_columnView));
    right->addLayout(Box(m_mainView));
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(Box(m_rowView));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addLayout(Box(m_navigatorWidget, 0, 2));
    bottom->addLayout(Box(m_detailWidget, 4, 2));
    // A widget holds one layout at a time, so the old one goes before the new one is set. The
    // parts themselves survive, as a layout does not own its widgets.
    delete layout();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(15, 15, 15, 10);
    outer->setSpacing(0);
    outer->addLayout(Box(m_title));
    outer->addLayout(Box(m_banner));
    outer->addLayout(grid);
    outer->addLayout(bottom);
}

// The scene passed in must not be the current one, because ClearModel deletes that first. The new
// scene is in turn deleted by the next SetModel or ClearModel, but not by the destructor.
void CVRQGraphicsControl::SetModel(QGraphicsScene* scene) {
    ClearModel();
    m_scene = scene;
    // Before DoLayout has made a navigator the scene is only stored here, and InitMainView gives
    // it to the main view later.
    if (m_mainView && m_navigatorWidget) {
        m_mainView->setScene(m_scene);
        if (CVRQGraphicsNavigatorView* navigator = NavigatorView()) navigator->DoLayout();
    }
    auto* model = qobject_cast<CVRQGraphicsGridModel*>(m_scene);
    if (auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(m_rowView)) {
        if (rows->GetMainView()) {
            rows->GetMainView()->SetGridModel(model);
            rows->GetMainView()->DoLayout();
        }
        if (rows->GetHeaderView()) rows->GetHeaderView()->DoLayout();
    }
    if (auto* columns = qobject_cast<CVRQGraphicsGridColumnView*>(m_columnView)) {
        columns->SetGridModel(model);
        columns->DoLayout();
    } else if (m_columnView) {
        m_columnView->DoLayout();
    }
    // The new scene may have another size, so the fit and the step are derived again once the
    // views show it.
    SetupZoomSlider();
}

void CVRQGraphicsControl::ClearModel() {
    if (m_mainView && m_scene) {
        // The view lets go of the scene before it is deleted. Another scene that the view was
        // given elsewhere is left in place.
        if (m_mainView->scene() == m_scene) m_mainView->setScene(nullptr);
        delete m_scene;
        // Without this, a later scene allocated at the same address would pass for the empty one,
        // and the destructor would delete it.
        if (m_scene == m_ownEmptyScene) m_ownEmptyScene = nullptr;
        m_scene = nullptr;
    }
    if (auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(m_rowView))
        if (rows->GetMainView()) rows->GetMainView()->SetGridModel(nullptr);
    if (auto* columns = qobject_cast<CVRQGraphicsGridColumnView*>(m_columnView)) columns->SetGridModel(nullptr);
}

// QWidget::show is not virtual, so the scroll reset happens only when show is called on this
// class, not when the widget appears through setVisible or with its parent.
void CVRQGraphicsControl::show() {
    QWidget::show();
    if (m_mainView && m_mainView->horizontalScrollBar() && m_mainView->verticalScrollBar()) {
        m_mainView->horizontalScrollBar()->setValue(0);
        m_mainView->verticalScrollBar()->setValue(0);
    }
}

void CVRQGraphicsControl::slotPrintPreview() {
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog dialog(&printer, this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // The dialog asks for the pages again whenever its preview has to be redrawn, so the slot may
    // run several times during exec.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &CVRQGraphicsControl::slotPrintPreviewRequested);
    dialog.exec();
    disconnect(&dialog, &QPrintPreviewDialog::paintRequested, this, &CVRQGraphicsControl::slotPrintPreviewRequested);
}

void CVRQGraphicsControl::slotScaleMainView(int value) {
    QSlider* slider = m_banner ? m_banner->GetZoomSlider() : nullptr;
    if (!slider) return;
    // With a step of 0.05 and a maximum of 9, value 9 gives scale 1, value 6 gives 1 - 3 * 0.05 =
    // 0.85 and value 0 gives 0.55, the whole scene. The cap keeps the zoom from enlarging.
    const double scale = qMin(1.0, 1 - (slider->maximum() - value) * m_zoomStep);
    const QTransform matrix = QTransform::fromScale(scale, scale);
    if (m_mainView) m_mainView->setTransform(matrix);
    if (m_columnView) m_columnView->setTransform(matrix);
    if (CVRQGraphicsGridRowView* rows = GridRowView()) {
        rows->GetHeaderView()->setTransform(matrix);
        rows->GetMainView()->setTransform(matrix);
        if (m_mainView) {
            // The main view was scaled first, so a scroll value it sent on the way may have met
            // strips still at the old scale and been clamped to their old range. The values are
            // copied again now that all have the same scale. Each strip stays at 0 across its own
            // scrolling direction.
            rows->GetMainView()->verticalScrollBar()->setValue(m_mainView->verticalScrollBar()->value());
            rows->GetMainView()->horizontalScrollBar()->setValue(0);
            if (m_columnView) {
                m_columnView->verticalScrollBar()->setValue(0);
                m_columnView->horizontalScrollBar()->setValue(m_mainView->horizontalScrollBar()->value());
            }
        }
    }
    if (qobject_cast<CVRQGraphicsBannerWidget*>(m_navigatorWidget))
        if (CVRQGraphicsNavigatorView* navigator = NavigatorView()) navigator->slotAdjustNavigationRectangle();
}

bool CVRQGraphicsControl::eventFilter(QObject* object, QEvent* event) {
    QSlider* slider = m_banner ? m_banner->GetZoomSlider() : nullptr;
    if (m_mainView && object == m_mainView && event->type() == QEvent::Resize && m_mainView->viewport() &&
        slider) {
        const QTransform matrix = m_mainView->transform();
        const double m11 = matrix.m11();
        const double m22 = matrix.m22();
        // The filter sees the resize before the viewport follows it.
        auto* resize = static_cast<QResizeEvent*>(event);
        // The viewport is taken to grow by as much as the view: a 1000-pixel viewport in a view
        // going from 1020 to 1120 counts as 1100.
        const QSize port = m_mainView->viewport()->size() + (resize->size() - resize->oldSize());
        const QRectF scene = m_mainView->sceneRect();
        const double sw = scene.width();
        const double sh = scene.height();
        // True when the scaled scene leaves room to spare in both directions, so the zoom may be
        // raised.
        if (port.width() > m11 * sw && port.height() > m22 * sh) {
            if (qMax(m11, m22) < 1 && m_zoomStep > 0 && sw > 0 && sh > 0) {
                // Whole steps that fit, the tighter direction deciding. A scene of 2000 x 1000 at
                // scale 0.55 with step 0.05 in a port of 1350 x 800 has room for 250 / 100 = 2
                // steps across and 250 / 50 = 5 down, so the slider moves by 2 and the scene
                // becomes 1300 wide. Setting the slider does the scaling, through
                // slotScaleMainView.
                const int steps = qMin(int((port.width() - m11 * sw) / (sw * m_zoomStep)),
                                       int((port.height() - m22 * sh) / (sh * m_zoomStep)));
                slider->setValue(slider->value() + steps);
            } else {
                // Nothing is left to zoom: the scene is at full size with room around it, or it is
                // empty, or the step is 0.
                slider->setEnabled(false);
            }
        } else {
            slider->setEnabled(true);
            // This has the last word on whether the slider stays enabled.
            SetupZoomSlider();
        }
    }
    // The base filter returns false, so the main view still handles its own resize.
    return QWidget::eventFilter(object, event);
}

void CVRQGraphicsControl::slotPrintPreviewRequested(QPrinter* printer) {
    CVRQGraphicsGridRowView* rows = GridRowView();
    if (!printer || !rows || !m_mainView || !m_columnView || !rows->GetMainView()->viewport()) return;
    CVRQGraphicsView* corner = rows->GetHeaderView();
    CVRQGraphicsView* labels = rows->GetMainView();
    auto* grid = qobject_cast<CVRQGraphicsGridView*>(m_mainView);
    // The legend and the selection marks are kept off the page. Both are put back at the end, the
    // legend only if it was visible before.
    const bool legendShown = grid && grid->GetLegend() && grid->GetLegend()->isVisible();
    if (legendShown) grid->HideLegend();
    QList<QGraphicsItem*> selected;
    if (m_mainView->scene()) {
        selected = m_mainView->scene()->selectedItems();
        m_mainView->scene()->clearSelection();
    }

    QRectF c = corner->sceneRect();
    // The corner takes at least its size on screen, because its width and height set where the
    // other three parts begin.
    c.setWidth(qMax(c.width(), double(corner->width())));
    c.setHeight(qMax(c.height(), double(corner->height())));
    const QRectF r = labels->sceneRect();
    const QRectF k = m_columnView->sceneRect();
    const QRectF m = m_mainView->sceneRect();
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double px = page.left(), py = page.top(), pw = page.width(), ph = page.height();
    const double across = int(c.width()) + int(m.width());
    const double down = int(c.height()) + int(r.height());
    // One scale serves all four parts so that their edges meet, and it never exceeds 1. With pw
    // 800, px 20 and across 1520 the width allows 760 / 1520 = 0.5; with ph 1000, py 20 and down
    // 1200 the height allows 960 / 1200 = 0.8; so s is 0.5.
    double s = 1.0;
    if (across > 0) s = qMin(s, (pw - 2 * px) / across);
    if (down > 0) s = qMin(s, (ph - 2 * py) / down);
    auto scaled = [s](const QRectF& source, double x, double y) {
        return QRectF(x, y, source.width() * s, source.height() * s);
    };
    {
        QPainter painter(printer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setClipping(true);
        painter.drawLine(QPointF(0, 0), QPointF(pw, 0));
        painter.drawLine(QPointF(0, ph), QPointF(pw, ph));
        // The parts form a two by two grid: corner, labels below it, columns to its right, and the
        // diagram in the remaining quarter. A corner of 120 x 40 at scale 0.5, with px and py 20,
        // puts the diagram's origin at (80, 40).
        if (corner->scene()) corner->scene()->render(&painter, scaled(c, px, py), c, Qt::KeepAspectRatio);
        if (labels->scene())
            labels->scene()->render(&painter, scaled(r, px, py + c.height() * s), r, Qt::KeepAspectRatio);
        if (m_columnView->scene())
            m_columnView->scene()->render(&painter, scaled(k, px + c.width() * s, py), k, Qt::KeepAspectRatio);
        if (m_mainView->scene())
            m_mainView->scene()->render(&painter, scaled(m, px + c.width() * s, py + c.height() * s), m,
                                        Qt::KeepAspectRatio);
    }
    for (QGraphicsItem* item : selected) item->setSelected(true);
    if (legendShown) grid->ShowLegend();
}

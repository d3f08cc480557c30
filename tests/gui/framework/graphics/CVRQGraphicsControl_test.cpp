// The navigator (picture scale, frame following and clamping) and the
// composite control (zoom, headers in step, resizing, printing).
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QMetaMethod>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>
#include <memory>

#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsControl.h"
#include "gui/framework/graphics/CVRQGraphicsGridHeaders.h"
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "gui/framework/graphics/CVRQGraphicsNavigator.h"
#include "support/qt/QtTestMain.h"

namespace {

// A version-history-like diagram: `rows` branches of `columns` yellow
// nodes each, neighbours joined by edges; the grid data owns nothing, the
// scene deletes the items. The data must outlive the model.
struct History {
    CVRQGraphicsGridData data;
    // Stored row by row, so row r, column c is nodes[r * columns + c]: in a 3 x 4 history nodes[5]
    // is row 1, column 1, with the text "1.1". The pointers are borrowed and dangle once the scene
    // has gone.
    QList<CVRQGraphicsRectNode*> nodes;
    QList<CVRQGraphicsEdge*> edges;

    History(int rows, int columns) {
        data.SetOwnsNodes(false);
        for (int c = 0; c < columns; ++c) data.AddColumnInfoItem(QDate(2026, 12, 1).addDays(c), 1);
        for (int r = 0; r < rows; ++r) {
            data.AddRowInfoItem(QStringLiteral("branch %1").arg(r));
            QList<QPair<CVRQGraphicsNode*, int> > row;
            for (int c = 0; c < columns; ++c) {
                auto* node = new CVRQGraphicsRectNode;
                node->SetWidth(70);
                node->SetHeight(30);
                node->SetRounded(true);
                node->SetFilled(true);
                node->setBrush(QColor(Qt::yellow));
                node->SetSelectedBrush(QColor(Qt::red));
                node->SetText(QStringLiteral("%1.%2").arg(r).arg(c));
                // The first node of a row gets no edge: nodes.last() would be the end of the
                // previous row or, in row 0, an element of an empty list. From the second on it is
                // the left neighbour, as the new node is appended only below.
                if (c > 0) {
                    auto* edge = new CVRQGraphicsEdge(nodes.last(), node);
                    edge->setPen(QPen(Qt::darkGray, 2));
                    nodes.last()->AddEdge(edge);
                    edges.append(edge);
                }
                nodes.append(node);
                row.append(qMakePair<CVRQGraphicsNode*, int>(node, c));
            }
            data.AddRowDataItem(row);
        }
    }
    // The caller takes over the model, already laid out so that node positions can be used at
    // once. Its scene deletes the nodes, so a history serves for one model only.
    CVRQGraphicsGridModel* NewModel() {
        auto* model = new CVRQGraphicsGridModel(&data);
        model->DoLayout();
        return model;
    }
};

// Counts pixels of an image near a colour.
int CountNear(const QImage& image, const QColor& colour, int tolerance = 40) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p(image.pixel(x, y));
            if (qAbs(p.red() - colour.red()) + qAbs(p.green() - colour.green()) + qAbs(p.blue() - colour.blue()) <
                tolerance)
                ++count;
        }
    return count;
}

// A control with a grid main view, laid out and shown 900 x 700, and the
// history's scene handed over; the scene goes with ClearModel at the end.
struct ShownControl {
    // Declared first and so destroyed last, since the model reads its data. The main view in turn
    // has to stand before the control, whose initialiser takes it.
    History history;
    CVRQGraphicsGridView* main = new CVRQGraphicsGridView;
    CVRQGraphicsControl control{main};

    // Without scroll bars the viewport keeps its size whatever the zoom, which the tests with
    // exact scales need.
    ShownControl(int rows, int columns, bool scrollBars = true) : history(rows, columns) {
        if (!scrollBars) {
            main->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            main->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        control.DoLayout();
        control.resize(900, 700);
        control.show();
        // Waiting for exposure gives the viewport its real size, from which ShowTwiceAsWide
        // computes the scene.
        QVERIFY(QTest::qWaitForWindowExposed(&control));
    }
    // Runs before any member is destroyed, while the history's data is still there for the model.
    ~ShownControl() { control.ClearModel(); }
    // Shows the diagram in a scene rectangle twice as wide as the viewport
    // and as high as it; returns that size.
    QSizeF ShowTwiceAsWide() {
        const QSize port = main->viewport()->size();
        CVRQGraphicsGridModel* model = history.NewModel();
        // Set before the control gets the model, because the zoom range follows from it: a width
        // of twice the viewport makes the fitting scale 0.5, and the height needs no reduction.
        model->setSceneRect(0, 0, 2 * port.width(), port.height());
        control.SetModel(model);
        return model->sceneRect().size();
    }
    QSlider* Slider() const { return control.GetInfoBanner()->GetZoomSlider(); }
};

}  // namespace

class CVRQGraphicsControlTest : public QObject {
    Q_OBJECT

private slots:
    // Keeps text formatted with the default locale from varying with the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The control's own slots, in their order: the four of every graphics
    // control, then the navigator splitter's.
    void slotsInTheirOrder() {
        const QMetaObject& meta = CVRQGraphicsControl::staticMetaObject;
        QStringList names;
        // Starting at methodOffset() leaves out inherited methods, and the type test drops
        // signals. As the whole list is compared, adding, renaming or reordering a slot fails the
        // test.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).methodType() == QMetaMethod::Slot) names << QString::fromLatin1(meta.method(i).name());
        QCOMPARE(names, (QStringList{"slotPrintPreview", "show", "slotScaleMainView", "slotPrintPreviewRequested",
                                     "slotNavSplitterMouseReleased"}));
    }

    void navigatorPictureScale_data() {
        QTest::addColumn<QSizeF>("scene");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("xScale");
        QTest::addColumn<double>("yScale");
        // The picture's longer side is held to 4000 pixels and smaller scenes are not enlarged:
        // 10000 x 2000 takes the factor 0.4 and becomes 4000 x 800.
        QTest::newRow("3000 x 1000") << QSizeF(3000, 1000) << QSize(3000, 1000) << 1.0 << 1.0;
        QTest::newRow("8000 x 1000") << QSizeF(8000, 1000) << QSize(4000, 500) << 0.5 << 0.5;
        QTest::newRow("10000 x 2000") << QSizeF(10000, 2000) << QSize(4000, 800) << 0.4 << 0.4;
        QTest::newRow("at the limit") << QSizeF(4000, 4000) << QSize(4000, 4000) << 1.0 << 1.0;
        // Sizes are cut to whole pixels and each axis then gets its own scale: 100 * 4000 / 4001
        // is 99.98, cut to 99, so the vertical scale is 99 / 100 and no longer equals the
        // horizontal one.
        QTest::newRow("just past the limit") << QSizeF(4001, 100) << QSize(4000, 99) << 4000 / 4001.0 << 0.99;
    }
    void navigatorPictureScale() {
        QFETCH(QSizeF, scene);
        QFETCH(QSize, picture);
        QFETCH(double, xScale);
        QFETCH(double, yScale);
        QGraphicsScene main(QRectF(QPointF(0, 0), scene));
        main.addRect(100, 100, 50, 50, QPen(Qt::black), QBrush(Qt::blue));
        CVRQGraphicsGridView view(&main);
        CVRQGraphicsNavigatorView navigator(&view);
        QVERIFY(navigator.GetPicture() && navigator.GetFrame());
        QCOMPARE(navigator.GetPicture()->pixmap().size(), picture);
        QCOMPARE(navigator.GetXScale(), xScale);
        QCOMPARE(navigator.GetYScale(), yScale);
        // The navigator's scene is measured in picture pixels from 0,0, so positions in the main
        // scene have to be scaled before they are compared with it.
        QCOMPARE(navigator.sceneRect(), QRectF(QPointF(0, 0), QSizeF(picture)));
        QCOMPARE(navigator.GetFrame()->zValue(), 5.0);
    }

    void navigatorWithoutPicture() {
        QGraphicsScene empty;  // no items: an invalid scene rectangle
        CVRQGraphicsGridView view(&empty);
        CVRQGraphicsNavigatorView navigator(&view);
        QVERIFY(!navigator.GetPicture());
        QVERIFY(!navigator.GetFrame());
        navigator.slotAdjustNavigationRectangle();
        // With the empty scene above, this makes three ways of having no picture: a scene without
        // a rectangle, a view without a scene, and no view at all. Adjusting the frame must do
        // nothing, not even in the last case.
        CVRQGraphicsGridView sceneless;
        CVRQGraphicsNavigatorView blind(&sceneless);
        QVERIFY(!blind.GetPicture());
        CVRQGraphicsNavigatorView nothing(nullptr);
        nothing.slotAdjustNavigationRectangle();
    }

    void navigatorKeepsTheSelection() {
        History history(2, 3);
        // Owned here, as no control takes it. Views declared after it are destroyed first, and the
        // history last.
        std::unique_ptr<CVRQGraphicsGridModel> model(history.NewModel());
        CVRQGraphicsGridView view(model.get());
        // Selected before the navigator is built, because its constructor takes the picture. The
        // selected brush is red, so a selection that got into the picture would show up in the
        // count.
        history.nodes[1]->setSelected(true);
        CVRQGraphicsNavigatorView navigator(&view);
        QVERIFY(history.nodes[1]->isSelected());
        // The picture shows no selection: no red.
        QCOMPARE(CountNear(navigator.GetPicture()->pixmap().toImage(), Qt::red), 0);
        QVERIFY(CountNear(navigator.GetPicture()->pixmap().toImage(), Qt::yellow) > 0);
    }

    // The frame stands where the picture shows the visible part, also for a
    // scene whose rectangle does not start at 0,0.
    void frameFollowsAndClamps_data() {
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("scene at 0,0") << QPointF(0, 0);
        QTest::newRow("scene at -500,-200") << QPointF(-500, -200);
    }
    void frameFollowsAndClamps() {
        QFETCH(QPointF, origin);
        QGraphicsScene main(QRectF(origin, QSizeF(8000, 1000)));
        CVRQGraphicsGridView view(&main);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CVRQGraphicsNavigatorView navigator(&view);
        navigator.resize(400, 200);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QGraphicsRectItem* frame = navigator.GetFrame();
        const QSize port = view.viewport()->size();
        // The minimum is not 0 for every scene: scroll bar values follow scene coordinates, so
        // with the origin at -500 the scrolling starts there. Counting from the minimum makes both
        // rows move by the same 1000.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum() + 1000);
        QCOMPARE(view.mapToScene(QPoint(0, 0)), origin + QPointF(1000, 0));
        // 8000 x 1000 gives a picture at scale 0.5, so 1000 scrolled units put the frame at 500,
        // independent of the scene's origin.
        QCOMPARE(frame->pos(), QPointF(500, 0));
        QCOMPARE(frame->rect().size(), QSizeF(port.width() * 0.5, port.height() * 0.5));
        // Zoomed out to show everything: the frame is the whole picture.
        view.setTransform(QTransform::fromScale(0.04, 0.04));
        // At 0.04 the scene is 320 x 40 on screen, smaller than the view, so the visible part
        // reaches beyond it; the frame must be cut to the picture's 4000 x 500. The slot is called
        // directly so that the check does not depend on a scroll signal.
        navigator.slotAdjustNavigationRectangle();
        QCOMPARE(frame->rect().size(), QSizeF(4000, 500));
        view.resetTransform();
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
        navigator.slotAdjustNavigationRectangle();
        QCOMPARE(frame->pos(), QPointF(0, 0));
        // Drag the frame far past the picture's right edge.
        const QPoint start = navigator.mapFromScene(frame->sceneBoundingRect().center());
        QTest::mousePress(navigator.viewport(), Qt::LeftButton, Qt::NoModifier, start);
        // Built by hand because a drag needs the left button in the held buttons, while the event
        // itself names no changed button. The 3000 pixels lead far out of the 400 wide navigator.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(3000, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(navigator.viewport(), &move);
        QCOMPARE(frame->mapRectToScene(frame->rect()).right(), navigator.GetPicture()->sceneBoundingRect().right());
        // The drag works both ways: the frame stops at the picture's edge and the main view stands
        // at the end of its scroll range.
        QCOMPARE(view.horizontalScrollBar()->value(), view.horizontalScrollBar()->maximum());
        QTest::mouseRelease(navigator.viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(3000, 0));
        // Override cursors form a stack for the whole application, so one left over from the drag
        // would show in other windows and disturb later tests.
        QVERIFY(!QApplication::overrideCursor());
    }

    void navigatorHandCursor() {
        QGraphicsScene main(QRectF(0, 0, 3000, 1000));
        CVRQGraphicsGridView view(&main);
        CVRQGraphicsNavigatorView navigator(&view);
        QEvent enter(QEvent::Enter);
        QEvent leave(QEvent::Leave);
        // Sent directly, so the result does not depend on where the real pointer is.
        QApplication::sendEvent(&navigator, &enter);
        QApplication::sendEvent(&navigator, &enter);  // a second enter pushes nothing more
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
        QApplication::sendEvent(&navigator, &leave);
        QVERIFY(!QApplication::overrideCursor());
        QApplication::sendEvent(&navigator, &leave);  // nor does a second leave pop another's cursor
        QVERIFY(!QApplication::overrideCursor());
    }

    void showScrollsToTheTopLeft() {
        // Thirty nodes of 70 x 30 come to at least 2100 x 900, more than the 900 x 700 control, so
        // both scroll bars can reach 200.
        ShownControl shown(30, 30);
        shown.control.SetModel(shown.history.NewModel());
        shown.main->horizontalScrollBar()->setValue(200);
        shown.main->verticalScrollBar()->setValue(200);
        // The strips follow from the first scroll on.
        QCOMPARE(shown.control.GetColumnView()->horizontalScrollBar()->value(), 200);
        auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(shown.control.GetRowView());
        QCOMPARE(rows->GetMainView()->verticalScrollBar()->value(), 200);
        // The control is visible already; it is its own show slot that scrolls back, and this
        // second call has a model to act on.
        shown.control.show();
        QCOMPARE(shown.main->horizontalScrollBar()->value(), 0);
        QCOMPARE(shown.main->verticalScrollBar()->value(), 0);
    }

    void zoomSteps_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("scale");
        QTest::newRow("0 fits") << 0 << 0.5;
        // Each step adds 1/18 to the fitting scale of 0.5: 6 steps give 0.5 + 6/18 = 5/6, and 9
        // give 1.0.
        QTest::newRow("6") << 6 << 5.0 / 6.0;
        QTest::newRow("9 full size") << 9 << 1.0;
    }
    void zoomSteps() {
        QFETCH(int, value);
        QFETCH(double, scale);
        ShownControl shown(3, 4, false);
        shown.ShowTwiceAsWide();
        QSlider* slider = shown.Slider();
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->maximum(), 9);
        // The way from the fitting scale to full size, divided among the nine steps: (1 - 0.5) /
        // 9.
        QCOMPARE(shown.control.GetZoomStep(), 1.0 / 18);
        // A slider reports only changes of its value, so setting the one it already holds would
        // leave the scale untested.
        slider->setValue(value == 9 ? 8 : 9);  // make the next set a change
        slider->setValue(value);
        CVRQGraphicsGridView* main = shown.main;
        CVRQGraphicsControl& control = shown.control;
        QCOMPARE(main->transform().m11(), scale);
        QCOMPARE(control.GetColumnView()->transform().m11(), scale);
        // The strips share only one axis with the main view, so the row strip is checked by its
        // vertical scale and the column strip by its horizontal one.
        auto* rows = qobject_cast<CVRQGraphicsGridRowView*>(control.GetRowView());
        QCOMPARE(rows->GetMainView()->transform().m22(), scale);
        QCOMPARE(rows->GetHeaderView()->transform().m11(), scale);
        // Dates and labels stay over their nodes on screen.
        const QPointF at = shown.history.nodes[5]->pos();
        const QPoint node = main->mapFromScene(at);
        // Only x is compared for the dates and only y for the labels below, the direction in which
        // each strip has to keep step.
        QCOMPARE(control.GetColumnView()->mapFromScene(QPointF(at.x(), 0)).x(), node.x());
        QCOMPARE(rows->GetMainView()->mapFromScene(QPointF(0, at.y())).y(), node.y());
    }

    void fittingSceneDisablesTheSlider() {
        ShownControl shown(2, 2);
        // Two rows of two nodes fit at full size, so there is nothing to zoom: the step is 0 and
        // the scale stays 1.
        shown.control.SetModel(shown.history.NewModel());
        QVERIFY(!shown.Slider()->isEnabled());
        QCOMPARE(shown.control.GetZoomStep(), 0.0);
        QCOMPARE(shown.main->transform().m11(), 1.0);
        // A resize while everything fits leaves it disabled.
        shown.control.resize(1000, 750);
        QCoreApplication::processEvents();
        QVERIFY(!shown.Slider()->isEnabled());
    }

    void enlargingWhileZoomedOutRaisesTheSlider() {
        ShownControl shown(3, 4, false);
        const QSize port = shown.main->viewport()->size();
        const QSizeF scene = shown.ShowTwiceAsWide();
        QSlider* slider = shown.Slider();
        CVRQGraphicsGridView* main = shown.main;
        // Moving to 1 first makes the 0 a real change, whichever value the slider had.
        slider->setValue(1);
        slider->setValue(0);
        QCOMPARE(main->transform().m11(), 0.5);
        // One resize, two and a half steps wider: the slider rises by two.
        main->resize(main->width() + qRound(2.5 * port.width() / 9), main->height());
        // The scene is two viewports wide, so one step of 1/18 widens it on screen by a ninth of
        // the viewport. Two and a half ninths more room hold two whole steps; a third would make
        // the scene overflow.
        QCOMPARE(slider->value(), 2);
        QCOMPARE(main->transform().m11(), 0.5 + 2.0 / 18);
        QVERIFY(main->transform().m11() * scene.width() <= main->viewport()->width());
        // The scene is under 1800 wide and 700 high, so it now fits at full size and the slider
        // goes to its end.
        shown.control.resize(4000, 2000);
        QCoreApplication::processEvents();
        QCOMPARE(slider->value(), 9);
    }

    void setModelWithoutNavigatorLeavesTheMainView() {
        History history(1, 1);
        auto* main = new CVRQGraphicsGridView;
        CVRQGraphicsControl control(main, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        CVRQGraphicsGridModel* model = history.NewModel();
        control.SetModel(model);
        // Without a navigator the control keeps the model for GetScene() but does not hand it to
        // the main view.
        QVERIFY(main->scene() != model);
        QCOMPARE(control.GetScene(), model);
        control.SetModel(nullptr);  // deletes the model
        delete main;
    }

    void clickShowsTheNodeText() {
        ShownControl shown(1, 2);
        shown.control.SetModel(shown.history.NewModel());
        // Scene and viewport coordinates differ by scrolling and centring, so the node's centre is
        // mapped first. nodes[1] is row 0, column 1, hence the text "0.1".
        QTest::mouseClick(shown.main->viewport(), Qt::LeftButton, Qt::NoModifier,
                          shown.main->mapFromScene(shown.history.nodes[1]->sceneBoundingRect().center()));
        QCOMPARE(shown.control.GetInfoBanner()->GetLabel()->text(), QStringLiteral("0.1"));
    }

    void printPreviewPaintsAndCloses() {
        ShownControl shown(2, 3);
        shown.control.SetModel(shown.history.NewModel());
        QWidget* previewParent = nullptr;  // the dialog is gone once the slot returns
        QTimer closer;
        // The slot returns only when the dialog closes, so the timer has to act from within the
        // dialog's event loop. It keeps firing, and a tick that finds no visible dialog is simply
        // followed by the next.
        connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(top))
                    if (dialog->isVisible()) {
                        previewParent = dialog->parentWidget();
                        dialog->reject();
                    }
        });
        closer.start(100);
        shown.control.slotPrintPreview();
        // Also shows that the dialog did appear, as the pointer would otherwise still be null.
        QCOMPARE(previewParent, &shown.control);
    }

    // Prints to a PDF, turns the page into a picture and looks for the
    // parts; keeps the picture and a grab of the control in test-output.
    void printsTheFourParts() {
        ShownControl shown(3, 5);
        History& history = shown.history;
        CVRQGraphicsGridView* main = shown.main;
        CVRQGraphicsControl& control = shown.control;
        main->SetStripes(true);
        main->SetFirstStripeColor(Qt::white);
        main->SetSecondStripeColor(QColor(0xf4, 0xf4, 0xf6));
        control.resize(900, 600);
        control.SetModel(history.NewModel());
        // Magenta occurs nowhere else in the diagram, so counting it finds the legend alone.
        QImage legend(60, 24, QImage::Format_ARGB32);
        legend.fill(Qt::magenta);
        main->SetLegend(legend);
        history.nodes[2]->setSelected(true);
        QCoreApplication::processEvents();  // the layout takes the strips' new widths
        const int labelsRight = control.GetRowView()->geometry().right();
        QVERIFY2(labelsRight >= 15 + 200 - 1, qPrintable(QString::number(labelsRight)));
        // right() is the last column inside the labels, so the main view starts one further, with
        // no gap or overlap.
        QCOMPARE(main->mapTo(&control, QPoint(0, 0)).x(), labelsRight + 1);

        const QString grabPath = tmoxqtest::TestOutputPath(QStringLiteral("diagram-control.png"));
        QVERIFY(control.grab().save(grabPath));
        const QImage screen = main->viewport()->grab().toImage();
        // Red and magenta must be on screen first; only then does their absence from the page
        // below say something about printing.
        QVERIFY(CountNear(screen, Qt::red) > 0);
        QVERIFY(CountNear(screen, Qt::magenta, 10) > 0);

        const QString pdf = tmoxqtest::TestOutputPath(QStringLiteral("diagram-print.pdf"));
        // Removed so that a file from an earlier run cannot satisfy the size check; the page
        // picture below is treated likewise.
        QFile::remove(pdf);
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Called with a printer of the test's own, so the page is painted without a preview
        // dialog.
        control.slotPrintPreviewRequested(&printer);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The screen keeps the selection and the legend.
        QVERIFY(history.nodes[2]->isSelected());
        QVERIFY(main->GetLegend()->isVisible());

        const QString prefix = tmoxqtest::TestOutputPath(QStringLiteral("diagram-print"));
        QFile::remove(prefix + QStringLiteral("-1.png"));
        // Needs the pdftoppm tool on the path: a program that cannot be started gives a negative
        // result and fails the comparison. It adds "-1.png" to the prefix for the first page.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                    QStringLiteral("1"), pdf, prefix}),
                 0);
        const QImage page(prefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        QVERIFY2(CountNear(page, Qt::yellow) > 500, "the nodes are printed");
        QCOMPARE(CountNear(page, Qt::red), 0);
        QCOMPARE(CountNear(page, Qt::magenta, 10), 0);
        // Dates (#525252) print above the nodes and labels (#828282) to their left.
        const QRect nodes = [&] {
            // Grows from an empty rectangle by each yellow pixel, a copy of one pixel turning the
            // count into a yes or no. It stays empty if no node was printed, which the check after
            // it catches before the strips are cut.
            QRect box;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (CountNear(page.copy(x, y, 1, 1), Qt::yellow) == 1) box |= QRect(x, y, 1, 1);
            return box;
        }();
        QVERIFY(!nodes.isEmpty());
        // The height nodes.top() ends the strip one row above the first yellow pixel; the left
        // strip stops before the first yellow column in the same way.
        const QImage above = page.copy(nodes.left(), 0, nodes.width(), nodes.top());
        const QImage left = page.copy(0, nodes.top(), nodes.left(), nodes.height());
        // The wider tolerance admits the softened edges of small text, yet keeps the two greys
        // apart: 52 and 82 in hex differ by 48 per channel, 144 in all.
        QVERIFY2(CountNear(above, QColor(0x52, 0x52, 0x52), 60) > 10, "dates above the nodes");
        QVERIFY2(CountNear(left, QColor(0x82, 0x82, 0x82), 60) > 10, "labels left of the nodes");
    }
};
TMOX_QTEST_CLASS(CVRQGraphicsControlTest)

#include "CVRQGraphicsControl_test.moc"

// Header strips: where dates and labels stand, the strips' settings, and
// keeping in step with the main view; the title and banners.
#include <QGraphicsTextItem>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

#include "gui/framework/graphics/CVRQGraphicsBanners.h"
#include "gui/framework/graphics/CVRQGraphicsGridHeaders.h"
#include "gui/framework/graphics/CVRQGraphicsGridModel.h"
#include "support/qt/QtTestMain.h"

namespace {

// The visible text items of a strip's scene, left to right, top to bottom.
QList<QGraphicsTextItem*> Texts(QGraphicsView* view) {
    QList<QGraphicsTextItem*> texts;
    // A view that was never given a scene yields an empty list, so callers can compare its size
    // without checking first.
    if (!view->scene()) return texts;
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder))
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
            if (text->isVisible() && !text->toPlainText().isEmpty()) texts.append(text);
    // Sorting on the (y, x) pair makes the order independent of how the scene stacks its items.
    // Dates share y 0 and so come out left to right, while row labels share x 0 and come out top
    // to bottom, which lets the tests match them to expected positions by index.
    std::sort(texts.begin(), texts.end(), [](QGraphicsTextItem* a, QGraphicsTextItem* b) {
        return qMakePair(a->pos().y(), a->pos().x()) < qMakePair(b->pos().y(), b->pos().x());
    });
    return texts;
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test it is named after. Most tests build data, then a model on it, then the views on the model,
// as locals in that order, so that the views are destroyed before what they point to.
class CVRQGraphicsGridHeadersTest : public QObject {
    Q_OBJECT

private slots:
    // The expected "Dec 16, 2026" depends on the locale. Setting the default before the first test
    // keeps the date check independent of the machine's regional settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A slot is the column width plus 35, and a date stands where its column's first slot begins,
    // starting from x 10. At width 70 a slot is 105, so spans 1, 2, 1 give 10, 10 + 105 = 115 and
    // 115 + 210 = 325. At width 80 a slot is 115, so a first span of 2 puts the next date at 10 +
    // 230 = 240.
    void columnDates_data() {
        QTest::addColumn<QList<int> >("spans");
        QTest::addColumn<double>("columnWidth");
        QTest::addColumn<QList<double> >("xs");
        QTest::newRow("spans 1, 2, 1") << QList<int>{1, 2, 1} << 70.0 << QList<double>{10, 115, 325};
        QTest::newRow("wider slots") << QList<int>{2, 1} << 80.0 << QList<double>{10, 240};
        QTest::newRow("no columns") << QList<int>{} << 70.0 << QList<double>{};
    }
    void columnDates() {
        QFETCH(QList<int>, spans);
        QFETCH(double, columnWidth);
        QFETCH(QList<double>, xs);
        CVRQGraphicsGridData data;
        for (int i = 0; i < spans.size(); ++i) data.AddColumnInfoItem(QDate(2026, 12, 16 + i), spans[i]);
        CVRQGraphicsGridModel model(&data);
        model.SetColumnWidth(columnWidth);
        // The strip is built after the width is set and gets no DoLayout call here, so the
        // constructor alone has to lay it out from the model's current settings.
        CVRQGraphicsGridColumnView strip(&model);
        QCOMPARE(strip.maximumHeight(), 20);
        QCOMPARE(strip.frameShape(), QFrame::NoFrame);
        QCOMPARE(strip.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        const QList<QGraphicsTextItem*> texts = Texts(&strip);
        // A failed QCOMPARE returns from the test, so the loop below can index both lists by the
        // same i.
        QCOMPARE(texts.size(), xs.size());
        for (int i = 0; i < xs.size(); ++i) QCOMPARE(texts[i]->pos(), QPointF(xs[i], 0));
        // The "no columns" row has no first date to look at.
        if (!texts.isEmpty()) {
            QCOMPARE(texts[0]->toPlainText(), QStringLiteral("Dec 16, 2026"));
            QVERIFY(texts[0]->toHtml().contains(QStringLiteral("#525252")));
        }
    }

    void columnStripWithoutModelShowsNothing() {
        CVRQGraphicsGridColumnView strip;
        strip.DoLayout();
        // Both outcomes are accepted: no scene at all, or a scene with nothing in it.
        QVERIFY(!strip.scene() || strip.scene()->items().isEmpty());
        CVRQGraphicsGridData data;
        data.AddColumnInfoItem(QDate(2026, 1, 2), 1);
        CVRQGraphicsGridModel model(&data);
        strip.SetGridModel(&model);
        strip.DoLayout();
        QCOMPARE(Texts(&strip).size(), 1);
        // Clearing the model keeps the old scene until the next layout.
        strip.SetGridModel(nullptr);
        strip.DoLayout();
        QCOMPARE(Texts(&strip).size(), 1);
    }

    // The row labels made with a parent only: no model yet, laid out as
    // row labels (their fixed width), the model set later by the control.
    void rowLabelsWithoutModel() {
        // The parent is declared first so that the labels are destroyed first and detach from it.
        // In the other order the parent would try to delete a child that lives on the stack.
        QWidget parent;
        CVRQGraphicsGridRowMainView labels(&parent);
        QCOMPARE(labels.parentWidget(), &parent);
        QVERIFY(!labels.GetGridModel());
        QCOMPARE(labels.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QVERIFY(!labels.scene() || labels.scene()->items().isEmpty());
        CVRQGraphicsGridData data;
        data.AddRowInfoItem(QStringLiteral("Dev"));
        CVRQGraphicsGridModel model(&data);
        labels.SetGridModel(&model);
        labels.DoLayout();
        QCOMPARE(Texts(&labels).size(), 1);
        QCOMPARE(labels.width(), 200);
    }

    // A label stands at x 0 and y = 25 + row * height: rows of 70 give 25, 95, 165, and rows of
    // 100 give 25, 125.
    void rowLabels_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<QList<double> >("ys");
        QTest::addColumn<QString>("stem");
        QTest::newRow("three rows") << 3 << 70.0 << QList<double>{25, 95, 165} << "branch";
        QTest::newRow("taller rows") << 2 << 100.0 << QList<double>{25, 125} << "branch";
        QTest::newRow("none") << 0 << 70.0 << QList<double>{} << "branch";
        // A branch name is shown as it stands, never read as markup.
        QTest::newRow("markup in a name") << 2 << 70.0 << QList<double>{25, 95} << "R&D <b>x</b> &lt;";
    }
    void rowLabels() {
        QFETCH(int, rows);
        QFETCH(double, rowHeight);
        QFETCH(QList<double>, ys);
        QFETCH(QString, stem);
        CVRQGraphicsGridData data;
        // The second arg() scans the text the first one produced, so a stem must not itself
        // contain a marker such as %1.
        for (int i = 0; i < rows; ++i) data.AddRowInfoItem(QStringLiteral("%1 %2").arg(stem).arg(i));
        CVRQGraphicsGridModel model(&data);
        model.SetRowHeight(rowHeight);
        // The labels take the top and height of their scene rectangle from the model, so the model
        // is laid out before they are built.
        model.DoLayout();
        CVRQGraphicsGridRowMainView labels(&model);
        const QList<QGraphicsTextItem*> texts = Texts(&labels);
        QCOMPARE(texts.size(), ys.size());
        for (int i = 0; i < ys.size(); ++i) {
            QCOMPARE(texts[i]->pos(), QPointF(0, ys[i]));
            // For the markup row this holds only if the tags and the literal "&lt;" come back
            // character for character. Text read as HTML would lose the tags and turn the entity
            // into "<".
            QCOMPARE(texts[i]->toPlainText(), QStringLiteral("%1 %2").arg(stem).arg(i));
        }
        QCOMPARE(labels.width(), 200);
        QCOMPARE(labels.sceneRect(), QRectF(model.sceneRect().topLeft(), QSizeF(200, model.sceneRect().height())));
        CVRQGraphicsGridRowMainView empty;
        QCOMPARE(empty.maximumWidth(), 200);
        QVERIFY(!empty.scene());
    }

    void rowStripesMatchTheMainView() {
        CVRQGraphicsGridData data;
        for (int i = 0; i < 3; ++i) data.AddRowInfoItem(i);
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        CVRQGraphicsGridView main(&model);
        // The colours are set on the main view alone. The labels are given nothing but the shared
        // model, yet have to paint the same stripes.
        main.SetFirstStripeColor(Qt::yellow);
        main.SetSecondStripeColor(Qt::cyan);
        CVRQGraphicsGridRowMainView labels(&model);
        labels.resize(200, 240);
        const QImage shot = labels.viewport()->grab().toImage();
        // The samples are taken at x 150, well to the right of the one-digit labels, so they hit
        // background. y 2 lies above the first stripe; 40, 100 and 160 fall in rows 0, 1 and 2,
        // and the third row is back to the first colour.
        QCOMPARE(QColor(shot.pixel(150, 2)), QColor(Qt::white));
        QCOMPARE(QColor(shot.pixel(150, 40)), QColor(Qt::yellow));
        QCOMPARE(QColor(shot.pixel(150, 100)), QColor(Qt::cyan));
        QCOMPARE(QColor(shot.pixel(150, 160)), QColor(Qt::yellow));
    }

    void stripsIgnoreTheWheel() {
        CVRQGraphicsGridData data;
        // Thirty rows and thirty columns make the content far larger than the strips below, about
        // 30 * 105 = 3150 wide against 300. There is room to scroll, so a value of 0 proves that
        // the wheel was ignored.
        for (int i = 0; i < 30; ++i) {
            data.AddRowInfoItem(i);
            data.AddColumnInfoItem(QDate(2026, 1, 1).addDays(i), 1);
        }
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        CVRQGraphicsGridColumnView columns(&model);
        CVRQGraphicsGridRowMainView rows(&model);
        columns.resize(300, 20);
        rows.resize(200, 200);
        for (QGraphicsView* strip : {static_cast<QGraphicsView*>(&columns), static_cast<QGraphicsView*>(&rows)}) {
            strip->show();
            // The negative delta would scroll right and down, away from 0. A positive one would
            // leave the bars at 0 even in a view that obeyed the wheel.
            QWheelEvent wheel(QPointF(10, 10), strip->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(-120, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // A scroll area receives its wheel events through the viewport, so the event is sent
            // there and not to the view itself.
            QApplication::sendEvent(strip->viewport(), &wheel);
            QCOMPARE(strip->horizontalScrollBar()->value(), 0);
            QCOMPARE(strip->verticalScrollBar()->value(), 0);
        }
    }

    void stripsFollowTheMainViewsScrollBars() {
        CVRQGraphicsGridData data;
        for (int i = 0; i < 20; ++i) {
            data.AddRowInfoItem(i);
            data.AddColumnInfoItem(QDate(2026, 1, 1).addDays(i), 1);
        }
        // The fixed 2000 by 1500 rectangle exceeds the 400 by 300 window both ways, so both scroll
        // bars appear.
        CVRQGraphicsGridModel model(&data, QRectF(0, 0, 2000, 1500));
        model.DoLayout();
        CVRQGraphicsGridView main(&model);
        main.resize(400, 300);
        main.show();
        // The visibility and size of the scroll bars are settled only once the window is really
        // shown, and the comparisons below use both.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        CVRQGraphicsGridColumnView columns(&model);
        CVRQGraphicsGridRowMainView rows(&model);
        QVERIFY(main.verticalScrollBar()->isVisible() && main.horizontalScrollBar()->isVisible());
        // Position 0 is not what matters here: the call is made for its effect on the strip's
        // scene rectangle, checked below.
        columns.setValue(0);
        rows.setValue(0);
        // The main viewport is narrower than the strip by the width of its vertical bar. With
        // scene width S, view width W and bar width b, the main view scrolls over S - (W - b), and
        // the strip needs a scene of S + b to cover the same range. The row labels need the same
        // allowance in height for the horizontal bar.
        QCOMPARE(columns.sceneRect().width(), main.sceneRect().width() + main.verticalScrollBar()->width());
        QCOMPARE(columns.sceneRect().height(), main.sceneRect().height());
        QCOMPARE(rows.sceneRect().height(), main.sceneRect().height() + main.horizontalScrollBar()->height());
    }

    void rowViewStacksCornerOverLabels() {
        CVRQGraphicsGridData data;
        data.AddRowInfoItem(QStringLiteral("main"));
        CVRQGraphicsGridModel model(&data);
        model.DoLayout();
        // Both views are created with new because the column becomes their parent and deletes them
        // when it is destroyed.
        auto* corner = new CVRQGraphicsGridRowHeaderView;
        auto* labels = new CVRQGraphicsGridRowMainView(&model);
        CVRQGraphicsGridRowView column(corner, labels);
        QCOMPARE(corner->parentWidget(), &column);
        QCOMPARE(labels->parentWidget(), &column);
        QCOMPARE(corner->height(), 20);
        int widest = 0;
        for (QGraphicsItem* item : labels->scene()->items())
            widest = qMax(widest, int(item->boundingRect().width()));
        // The column fits its widest label plus 10. The same number limits the labels from above
        // and the corner from below, so the two stacked parts agree on one width.
        QCOMPARE(labels->maximumWidth(), widest + 10);
        QCOMPARE(corner->minimumWidth(), widest + 10);
    }

    void titleAndBannerImages() {
        CVRQGraphicsControlTitle title;
        QCOMPARE(title.GetCaption(), QStringLiteral("Graphic Revision History"));
        QCOMPARE(title.height(), 48);
        QVERIFY(!title.GetLeftImage().isNull());
        QVERIFY(!title.GetTileImage().isNull());
        // Narrower than its left image: only that image and the caption.
        title.resize(title.GetLeftImage().width() / 2, 48);
        const QImage narrow = title.grab().toImage();
        QCOMPARE(narrow.pixel(2, 2), title.GetLeftImage().pixel(2, 2));
        title.resize(400, 48);
        const QImage wide = title.grab().toImage();
        // The sample keeps the same y in both images, so the tile must be painted unscaled from
        // the top of the title, and x 390 must lie past the left image.
        QCOMPARE(wide.pixel(390, 46), title.GetTileImage().pixel(0, 46));
        // A large caption lies whole inside the strip: white in its middle
        // rows, none in its first or last.
        CVRQGraphicsControlTitle large(QStringLiteral("Graphical Version History - b.txt"),
                                       QFont(QStringLiteral("Arial"), 18, 75), title.GetLeftImage(),
                                       title.GetTileImage());
        large.resize(600, 48);
        const QImage painted = large.grab().toImage();
        // Looks for one pixel of pure white in a row. Blended edge pixels of a glyph do not count,
        // so the caption must be large enough to have solid strokes.
        const auto whiteIn = [&](int y) {
            for (int x = 10; x < painted.width(); ++x)
                if (QColor(painted.pixel(x, y)) == QColor(Qt::white)) return true;
            return false;
        };
        bool middle = false;
        for (int y = 10; y < 38; ++y) middle = middle || whiteIn(y);
        QVERIFY(middle);
        QVERIFY(!whiteIn(0));
        QVERIFY(!whiteIn(painted.height() - 1));
        CVRQGraphicsControlBanner banner;
        QCOMPARE(banner.height(), 30);
        QVERIFY(!banner.GetTileImage().isNull());
        banner.resize(100, 30);
        const QImage strip = banner.grab().toImage();
        QCOMPARE(QColor(strip.pixel(0, 10)), QColor(0xc0, 0xc0, 0xc2));   // left side
        // Building a QColor from a pixel drops its alpha, so only the colours are compared. The
        // bottom row shows the tile itself, which means no border line is drawn there.
        QCOMPARE(QColor(strip.pixel(50, 29)), QColor(banner.GetTileImage().pixel(0, 29)));  // open bottom
    }

    // A node with empty text and no node at all are different cases: the first clears the label,
    // the second leaves the old text standing. In the last row the text column is never used,
    // since no node is passed.
    void infoBannerShowsTheClickedNode_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("hasNode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("node text") << "" << true << "Version 4" << "Version 4";
        QTest::newRow("empty text clears") << "Version 4" << true << "" << "";
        QTest::newRow("no node keeps") << "Version 4" << false << "" << "Version 4";
    }
    void infoBannerShowsTheClickedNode() {
        QFETCH(QString, before);
        QFETCH(bool, hasNode);
        QFETCH(QString, text);
        QFETCH(QString, after);
        CVRQGraphicsControlInfoBanner banner;
        QSlider* slider = banner.GetZoomSlider();
        QCOMPARE(slider->value(), 50);
        QCOMPARE(slider->maximum(), 99);
        QVERIFY(slider->isEnabled());
        QCOMPARE(banner.GetPlusLabel()->text(), QStringLiteral("+"));
        QCOMPARE(banner.GetMinusLabel()->text(), QStringLiteral("-"));
        banner.GetLabel()->setText(before);
        CVRQGraphicsRectNode node;
        node.SetText(text);
        // The slot is called directly, with no view or signal connection involved. The node
        // belongs to no scene, so its text is all that the banner can take from it.
        banner.slotUpdateTitleTextBasedOnNodeSelection(hasNode ? &node : nullptr, QPoint());
        QCOMPARE(banner.GetLabel()->text(), after);
    }

    void bannerWidgetStacksBannerOverContent() {
        auto* content = new QLabel(QStringLiteral("content"));
        CVRQGraphicsBannerWidget widget(content);
        widget.resize(200, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Positions are relative to the parent widget and are set by its layout, hence the wait
        // above. The content starts at 30, exactly the banner's height.
        QCOMPARE(widget.GetBanner()->geometry().top(), 0);
        QCOMPARE(content->geometry().top(), 30);
    }
};
TMOX_QTEST_CLASS(CVRQGraphicsGridHeadersTest)

#include "CVRQGraphicsGridHeaders_test.moc"

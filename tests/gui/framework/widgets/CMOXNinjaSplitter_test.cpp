// The splitter with invisible handles: its handles take the orientation it
// was given and draw nothing where a plain splitter's handle is painted.
#include "gui/framework/widgets/CMOXNinjaSplitter.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

#include "support/qt/QtTestMain.h"

namespace {

// Whether every pixel of the widget's picture is one colour.
bool PaintsOneColour(QWidget* widget) {
    // The picture is rendered by grab(), so it holds what the widget and its style sheet paint.
    // The corner pixel is the reference for the rest.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

template <typename Splitter>
void AddTwoPanes(Splitter& splitter) {
    splitter.addWidget(new QLabel("first"));
    splitter.addWidget(new QLabel("second"));
    splitter.setHandleWidth(5);
    splitter.resize(200, 200);
    splitter.show();
    // On failure QVERIFY returns from this helper, not from the test that called it.
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
}

}  // namespace

class CMOXNinjaSplitterTest : public QObject {
    Q_OBJECT

private slots:
    void handlesFollowTheOrientation() {
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            CMOXNinjaSplitter splitter;
            splitter.setOrientation(orientation);
            AddTwoPanes(splitter);
            // Handle 1 lies between the two panes; QSplitter keeps handle 0 hidden. The cast gives
            // null if the splitter made a handle of another type.
            auto* handle = qobject_cast<CMOXNinjaSplitterHandle*>(splitter.handle(1));
            QVERIFY(handle);
            QCOMPARE(handle->orientation(), orientation);
            QCOMPARE(splitter.orientation(), orientation);
        }
        // The orientation can also come through the constructor, which is a separate path from
        // setOrientation above.
        CMOXNinjaSplitter vertical(Qt::Vertical);
        AddTwoPanes(vertical);
        QCOMPARE(vertical.handle(1)->orientation(), Qt::Vertical);
    }

    void handlePaintsNothing() {
        // The plain splitter is the control: it proves that this style sheet does paint a handle
        // red, so a missing red below means something.
        QSplitter plain(Qt::Vertical);
        plain.setStyleSheet("QSplitter::handle { background: red; }");
        AddTwoPanes(plain);
        QCOMPARE(plain.handle(1)->grab().toImage().pixel(0, 0), qRgb(255, 0, 0));
        CMOXNinjaSplitter ninja(Qt::Vertical);
        ninja.setStyleSheet("QSplitter::handle { background: red; }");
        AddTwoPanes(ninja);
        const QImage image = ninja.handle(1)->grab().toImage();
        QVERIFY(PaintsOneColour(ninja.handle(1)));
        // A solid red handle would also be one colour, so red is ruled out separately.
        QVERIFY(image.pixel(0, 0) != qRgb(255, 0, 0));
        QVERIFY(ninja.handle(1)->isVisible());
    }
};

TMOX_QTEST_CLASS(CMOXNinjaSplitterTest)
#include "CMOXNinjaSplitter_test.moc"

// The busy spinner: its size and tick from the defaults, the fading trail,
// start and stop on a pane, and a picture of it.
#include <QtTest>

#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "support/qt/QtTestMain.h"

// No test waits for the timer: the tick is read as an interval, the colours come from a static
// function, and the turning is driven by calling rotate() directly.
class SpinnerTest : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        WaitingSpinnerWidget spinner;
        QCOMPARE(spinner.size(), QSize(54, 54));
        // Fits 1000 ms shared by twelve ticks a turn: 83.3, with the fraction dropped. At two
        // turns a second, below, it is 1000 / 24 = 41.6, which gives 41.
        QCOMPARE(spinner.timerInterval(), 83);
        QVERIFY(spinner.isHidden());
        // Roundness is a percentage: the setter pulls values outside 0 to 100 to the nearer end
        // and does not refuse them.
        spinner.setRoundness(150);
        QCOMPARE(spinner.roundness(), 100.0);
        spinner.setRoundness(-5);
        QCOMPARE(spinner.roundness(), 0.0);
        spinner.setLineLength(10);
        QCOMPARE(spinner.size(), QSize(36, 36));
        spinner.setRevolutionsPerSecond(2);
        QCOMPARE(spinner.timerInterval(), 41);
    }

    void trailColours_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("alpha");
        // Opacity falls from 1.0 to the floor of 0.15 in nine equal steps of about 0.094, so
        // distance 8 still has about 0.244 and distance 9 is at the floor.
        const double step = (1.0 - 0.15) / 9;
        QTest::newRow("leading line") << 0 << 1.0;
        QTest::newRow("one behind") << 1 << 1.0 - step;
        QTest::newRow("last fading") << 8 << 1.0 - 8 * step;
        QTest::newRow("past the fade") << 9 << 0.15;
    }
    void trailColours() {
        QFETCH(int, distance);
        QFETCH(double, alpha);
        const QColor colour = WaitingSpinnerWidget::currentLineColor(distance, 12, 70, 15, QColor(66, 99, 160, 255));
        // Alpha is stored rounded, so it is compared with a tolerance of 0.01, well below the
        // 0.094 between neighbouring lines.
        QVERIFY2(qAbs(colour.alphaF() - alpha) < 0.01, qPrintable(QString::number(colour.alphaF())));
        QCOMPARE(colour.rgb() & 0xFFFFFF, QColor(66, 99, 160).rgb() & 0xFFFFFF);
    }

    void startAndStopOnAPane() {
        QWidget pane;
        pane.resize(200, 100);
        pane.show();
        // The pane is the parent and deletes the spinner with itself, so the test does not.
        auto* spinner = new WaitingSpinnerWidget(&pane);
        spinner->start();
        QVERIFY(spinner->isSpinning() && spinner->isVisible());
        QVERIFY(!pane.isEnabled());
        // The centre of the 200 by 100 pane less half of the spinner's 54 pixels: (73, 23).
        QCOMPARE(spinner->pos(), QPoint(100 - 27, 50 - 27));
        spinner->rotate();
        spinner->rotate();
        spinner->start();  // already running: the counter stays
        QCOMPARE(spinner->currentCounter(), 2);
        // A new number of lines starts the count again from 0.
        spinner->setNumberOfLines(8);
        QCOMPARE(spinner->currentCounter(), 0);
        QVERIFY(spinner->grab().toImage().save(tmoxqtest::TestOutputPath(QStringLiteral("spinner.png"))));
        spinner->stop();
        QVERIFY(!spinner->isVisible() && pane.isEnabled());
        // Stopping a spinner that is already stopped must leave the pane enabled.
        spinner->stop();
        QVERIFY(pane.isEnabled());
    }
};
TMOX_QTEST_CLASS(SpinnerTest)

#include "WaitingSpinnerWidget_test.moc"

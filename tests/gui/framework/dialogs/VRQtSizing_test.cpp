// Widget sizing and placement: button size floors, text widths, swapped OK
// and Cancel, one width for a row of buttons, pop-up panes inside a client
// area, windows brought back onto a screen, spacing by a factor.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>

#include "gui/framework/dialogs/VRQtLayoutUtils.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "support/qt/QtTestMain.h"

namespace {

// A button whose size hint the test chooses.
class HintButton : public QPushButton {
public:
    explicit HintButton(QSize hint) : m_hint(hint) {}
    // With the hint fixed, the expected sizes do not depend on the font or style of the machine.
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

}  // namespace

// No widget here is shown: the tests read minimum sizes, layout positions and geometry, which Qt
// keeps for hidden widgets too. Expected values that depend on the style, font or screen are asked
// for at run time, so that the tests hold on any desktop.
class WidgetSizingTest : public QObject {
    Q_OBJECT

private slots:
    void buttonFloors_data() {
        QTest::addColumn<QSize>("hint");
        QTest::addColumn<int>("formMinimumWidth");
        QTest::addColumn<QSize>("minimum");
        // The floor is 52 by 30, and each direction is raised on its own.
        QTest::newRow("small hint") << QSize(40, 20) << 0 << QSize(52, 30);
        // The width becomes the largest of the hint, the floor and the minimum the form had set:
        // 80 here, but 52 in the next row, where the form's 30 is below the floor.
        QTest::newRow("form width kept") << QSize(40, 20) << 80 << QSize(80, 30);
        QTest::newRow("form width below the floor") << QSize(40, 20) << 30 << QSize(52, 30);
        QTest::newRow("width at the floor") << QSize(52, 30) << 0 << QSize(52, 30);
        QTest::newRow("width past the floor") << QSize(53, 31) << 0 << QSize(53, 31);
        // A hint without width means there is nothing to measure, so even the height stays at 0
        // and is not raised to 30.
        QTest::newRow("no hint: unchanged") << QSize(0, 20) << 0 << QSize(0, 0);
    }
    void buttonFloors() {
        QFETCH(QSize, hint);
        QFETCH(int, formMinimumWidth);
        QFETCH(QSize, minimum);
        HintButton button(hint);
        button.resize(60, 25);
        // Has to be set before the call, which takes the form's minimum as one of its inputs.
        button.setMinimumWidth(formMinimumWidth);
        SetQtMacSizeFix(&button);
        QCOMPARE(button.minimumSize(), minimum);
        // A maximum below the new minimum would give the button limits that contradict each other.
        QVERIFY(button.maximumWidth() >= button.minimumWidth() && button.maximumHeight() >= button.minimumHeight());
    }

    // A check box or radio button takes its indicator's size, with a text
    // or without; a push button keeps its own.
    void indicatorSizedButtons_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("check box") << "check" << "";
        QTest::newRow("labelled check box") << "check" << "Recursive";
        QTest::newRow("radio button") << "radio" << "";
        QTest::newRow("labelled radio button") << "radio" << "Summary";
        QTest::newRow("push button") << "push" << "";
    }
    void indicatorSizedButtons() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QWidget parent;
        // The branches of a conditional need a common type, so the first two are cast to the base
        // class; the push button then converts by itself. The parent deletes whichever was made.
        QAbstractButton* button = kind == "check"   ? static_cast<QAbstractButton*>(new QCheckBox(text, &parent))
                                  : kind == "radio" ? static_cast<QAbstractButton*>(new QRadioButton(text, &parent))
                                                    : new QPushButton(text, &parent);
        const QSize before = button->minimumSize();
        QtFixNoTextCheckBoxSize(button);
        QStyle* style = button->style();
        if (kind == "push") {
            QCOMPARE(button->minimumSize(), before);
            // QWIDGETSIZE_MAX is Qt's default and means that no maximum was set.
            QCOMPARE(button->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            return;
        }
        const QSize indicator =
            kind == "check" ? QSize(style->pixelMetric(QStyle::PM_IndicatorWidth),
                                    style->pixelMetric(QStyle::PM_IndicatorHeight))
                            : QSize(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
                                    style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
        // If the style gave no indicator size, the minimum check below could pass on a button that
        // was never changed.
        QVERIFY(!indicator.isEmpty());
        QCOMPARE(button->minimumSize(), indicator);
        // Minimum and maximum are equal, so the button has a fixed size, even where it has a
        // label.
        QCOMPARE(button->maximumSize(), indicator);
    }

    void textWidths() {
        QComboBox empty;
        QStyleOptionComboBox option;
        option.initFrom(&empty);
        const int arrow = empty.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &empty).width();
        // An empty combo box still needs room for its arrow, whose width comes from the current
        // style.
        QVERIFY(GetQtWidthSizeHint(&empty, true) >= 1 + arrow);
        QLabel label(QStringLiteral("Branch"));
        QCOMPARE(GetQtWidthSizeHint(&label, false), label.sizeHint().width());
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("a much longer entry of the list")});
        // Counting the list's entries makes the hint wider, unless the combo box's own size hint
        // already has room for the longest entry. Which of the two holds depends on the style.
        QVERIFY(GetQtWidthSizeHint(&combo, true) > GetQtWidthSizeHint(&combo, false) ||
                combo.sizeHint().width() >= GetQtWidthSizeHint(&combo, true));
        combo.resize(10, combo.height());
        SetQtMinimumWidthToSizeHint(&combo, true);
        // The minimum never goes beyond the screen cap, so a very long entry cannot force a window
        // wider than the screen.
        QCOMPARE(combo.minimumWidth(), qMin(GetQtWidthSizeHint(&combo, true), QtScreenWidthCap()));
        const int available = QGuiApplication::primaryScreen()->availableGeometry().width();
        // A screen 1920 wide gives a cap of 1910, and one of 501 gives 491; anything narrower
        // stays at 490.
        QCOMPARE(QtScreenWidthCap(), available < 501 ? 490 : available - 10);
    }

    void okAndCancelSwapPlaces() {
        QWidget dialog;
        auto* row = new QHBoxLayout(&dialog);
        // The stretch takes index 0, so the buttons start at 1 and 2 and the swap must leave it in
        // place.
        row->addStretch();
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
        row->addWidget(ok);
        row->addWidget(cancel);
        SwapQtOkCancelButtonsOnMac(ok, cancel);
        QCOMPARE(row->indexOf(cancel), 1);
        QCOMPARE(row->indexOf(ok), 2);

        QWidget gridHost;
        auto* grid = new QGridLayout(&gridHost);
        auto* a = new QPushButton(&gridHost);
        auto* b = new QPushButton(&gridHost);
        grid->addWidget(a, 0, 0);
        grid->addWidget(b, 0, 1);
        SwapQtWidgetLocations(a, b);
        // A grid is left alone: the first button keeps the index it had before the call.
        QCOMPARE(grid->indexOf(a), 0);
    }

    void rowsOfButtonsShareOneWidth() {
        QWidget dialog;
        auto* row = new QHBoxLayout(&dialog);
        auto* narrow = new QPushButton(QStringLiteral("OK"), &dialog);
        auto* wide = new QPushButton(QStringLiteral("Apply to every file"), &dialog);
        row->addWidget(narrow);
        row->addWidget(wide);
        // One button is enough as argument, since the others are found through it. Both end with
        // the wider one's hint as their minimum.
        QtEnsureAllSiblingsSameWidth(narrow);
        QCOMPARE(narrow->minimumWidth(), wide->sizeHint().width());
        QCOMPARE(wide->minimumWidth(), wide->sizeHint().width());
    }

    void popupPanes_data() {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QPoint>("topLeft");
        // The pane is 100 by 50, the gap 5 and the client area 300 by 200. Here x is 10 + 5 = 15,
        // and the top is level with the anchor.
        QTest::newRow("right and below") << QPoint(10, 10) << true << QPoint(15, 10);
        // Below the anchor 199 + 50 would pass 200, so the pane's last row is put on the anchor's:
        // rows 150 to 199.
        QTest::newRow("right and above") << QPoint(10, 199) << true << QPoint(15, 150);
        // On the right there is no room, so the last column is 299 - 5 = 294 and the first 195.
        QTest::newRow("left and below") << QPoint(299, 10) << true << QPoint(195, 10);
        QTest::newRow("left and above") << QPoint(299, 199) << true << QPoint(195, 150);
        // The test replaces this anchor by (150, 60) and uses a gap of 120 in an area 120 high.
        // The right side would need 150 + 120 + 100 = 370 columns and the left would start below
        // 0, so the pane stays where it was.
        QTest::newRow("nowhere") << QPoint(150, 100) << false << QPoint(1000, 1000);
    }
    void popupPanes() {
        QFETCH(QPoint, anchor);
        QFETCH(bool, placed);
        QFETCH(QPoint, topLeft);
        QWidget pane;
        // The pane starts far outside the client area, so a pane that was not moved cannot be
        // mistaken for one that was.
        pane.setGeometry(1000, 1000, 100, 50);
        const QRect client(0, 0, 300, placed ? 200 : 120);
        const QPoint usedAnchor = placed ? anchor : QPoint(150, 60);
        QCOMPARE(QtPositionPopupPaneInClientArea(&pane, usedAnchor, placed ? 5 : 120, client), placed);
        QCOMPARE(pane.geometry().topLeft(), topLeft);
    }

    void lostWindowsAreCentred() {
        QWidget window;
        window.setGeometry(-5000, 200, 200, 100);
        QtEnsureWidgetVisibleOnDesktop(&window);
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        // The 100 and 50 are half the window's own width and height.
        QCOMPARE(window.pos(), QPoint(a.width() / 2 - 100, a.height() / 2 - 50));
        const QRect area(0, 0, 150, 80);
        window.setGeometry(0, 0, 400, 300);
        QtEnsureWidgetVisibleOnDesktop(&window, &area);
        // A window larger than the given area is shrunk to one pixel less than it in each
        // direction: 150 by 80 gives 149 by 79.
        QCOMPARE(window.size(), QSize(149, 79));
    }

    void spacingAndAncestors() {
        QMainWindow main;
        auto* central = new QWidget(&main);
        main.setCentralWidget(central);
        auto* row = new QHBoxLayout(central);
        auto* label = new QLabel(central);
        row->addWidget(label);
        row->setSpacing(10);
        VRQt_AdjustContainingQLayoutForWidgetByFactor(label, 1.55);
        // 10 * 1.55 is 15.5, and the fraction is cut off, not rounded up to 16.
        QCOMPARE(row->spacing(), 15);
        VRQt_AdjustQLayoutSpacingByFactor(row, -1.0);
        // A negative factor changes nothing, so the spacing cannot become negative.
        QCOMPARE(row->spacing(), 15);
        // The main window is found two parents up, through the central widget. A widget without a
        // parent gives null.
        QCOMPARE(VRQt_GetAncestorQMainWindowForControl(label), &main);
        QLabel alone;
        QVERIFY(!VRQt_GetAncestorQMainWindowForControl(&alone));
    }
};
TMOX_QTEST_CLASS(WidgetSizingTest)

#include "VRQtSizing_test.moc"

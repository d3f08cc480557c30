// The tab widget: hidden tabs keep their page and settings, locked tabs do
// not tear off, tear-off moves the page into a window, chosen tabs stay
// without a close button; the splitter handle's grip picture.
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "support/qt/QtTestMain.h"

namespace {

// Four tabs with label pages. The page pointers are kept separately because the cases must still
// name a page after its tab was hidden, removed or torn off.
struct Tabs {
    CVRQTabWidget tabs;
    QList<QWidget*> pages;
    Tabs() {
        for (int i = 0; i < 4; ++i) {
            pages << new QLabel(QStringLiteral("page %1").arg(i));
            tabs.addTab(pages.last(), QStringLiteral("Tab %1").arg(i));
        }
    }
    // Lists only the tabs now showing, since count() and tabText() leave hidden ones out;
    // LogicalTabCount() includes them.
    QStringList Titles() const {
        QStringList t;
        for (int i = 0; i < tabs.count(); ++i) t << tabs.tabText(i);
        return t;
    }
};

// Records the page and drop point it is offered and answers with m_accept, so a case can play both
// a taker and a refuser of torn-off pages.
class Handler : public CVRQTearOffHandler {
public:
    bool PerformTearOff(QWidget* page, const QPoint& dropPoint) override {
        m_page = page;
        m_drop = dropPoint;
        return m_accept;
    }
    QWidget* m_page = nullptr;
    QPoint m_drop;
    bool m_accept = true;
};

}  // namespace

class CVRQTabWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MOXLoadAllResources();
    }

    void hiddenTabsComeBackWhole() {
        Tabs t;
        // QTabWidget gives its built-in bar this name, so the replacement bar has to carry it for
        // lookups and style sheets that go by it.
        QCOMPARE(t.tabs.tabBar()->objectName(), QStringLiteral("qt_tabwidget_tabbar"));
        QPixmap icon(8, 8);
        icon.fill(Qt::blue);
        t.tabs.setTabIcon(2, QIcon(icon));
        t.tabs.setTabToolTip(2, QStringLiteral("third"));
        t.tabs.setTabHasData(2, true);
        t.tabs.setCurrentIndex(2);
        // setTabVisible counts hidden tabs too, unlike widget() or tabText(). With tab 1 hidden,
        // page 2 sits at visible position 1, but the next line still calls it 2.
        t.tabs.setTabVisible(1, false);
        t.tabs.setTabVisible(2, false);
        QCOMPARE(t.tabs.currentIndex(), 0);  // the current tab was hidden
        QCOMPARE(t.Titles(), (QStringList{"Tab 0", "Tab 3"}));
        QVERIFY(!t.tabs.tabVisible(2));
        QCOMPARE(t.tabs.logicalIndexOf(t.pages[2]), 2);
        // Hiding a tab that is already hidden must not take away a second one, so the count stays
        // at 2.
        t.tabs.setTabVisible(2, false);  // unchanged
        QCOMPARE(t.tabs.count(), 2);
        // The tab returns between Tab 0 and Tab 3, at visible position 1 because tab 1 is still
        // hidden. The text, tool tip, data flag and icon have to be put back, since removing a tab
        // from a QTabWidget discards them.
        t.tabs.setTabVisible(2, true);
        QCOMPARE(t.Titles(), (QStringList{"Tab 0", "Tab 2", "Tab 3"}));
        QCOMPARE(t.tabs.tabToolTip(1), QStringLiteral("third"));
        QVERIFY(t.tabs.tabHasData(1));
        QVERIFY(!t.tabs.tabIcon(1).isNull());
        QCOMPARE(t.tabs.widget(1), t.pages[2]);
        t.tabs.setTabVisible(1, true);
        QCOMPARE(t.Titles(), (QStringList{"Tab 0", "Tab 1", "Tab 2", "Tab 3"}));
        QCOMPARE(t.tabs.LogicalTabCount(), 4);
        // An index past the last tab reads as not visible.
        QVERIFY(!t.tabs.tabVisible(9));
    }

    void tearOffNeedsAnUnlockedTabAndTheSwitch() {
        Tabs t;
        // Tear-off is off until it is switched on, even for an unlocked tab.
        QVERIFY(!t.tabs.CanTearOffTab(1));
        t.tabs.SetEnableTabTearOff(true);
        QVERIFY(t.tabs.property("enableTabTearOff").toBool());
        QVERIFY(t.tabs.CanTearOffTab(1));
        t.tabs.LockTab(1, true);
        QVERIFY(t.tabs.TabLocked(1));
        QVERIFY(!t.tabs.CanTearOffTab(1));
        QVERIFY(!t.tabs.CanTearOffTab(7));
        Handler handler;
        t.tabs.m_tearOffHandler = &handler;
        QList<const QWidget*> tornOff;
        connect(&t.tabs, &CVRQTabWidget::signalTabTornOff, [&](const QWidget* page) { tornOff << page; });
        // Emitting the bar's signal directly replaces the mouse drag.
        emit t.tabs.tabBar()->signalTearOffInitiated(1, QPoint(5, 5));  // locked
        QVERIFY(handler.m_page == nullptr);
        // A handler that refuses has still been offered the page, but the tab stays in place and
        // no torn-off signal is sent.
        handler.m_accept = false;
        emit t.tabs.tabBar()->signalTearOffInitiated(2, QPoint(5, 5));
        QCOMPARE(handler.m_page, t.pages[2]);
        QCOMPARE(tornOff.count(), 0);
        QCOMPARE(t.tabs.LogicalTabCount(), 4);
        handler.m_accept = true;
        // Once the handler accepts, the page leaves the tab list, so the logical count drops from
        // 4 to 3, and the drop point arrives unchanged.
        emit t.tabs.tabBar()->signalTearOffInitiated(2, QPoint(40, 50));
        QCOMPARE(tornOff, QList<const QWidget*>{t.pages[2]});
        QCOMPARE(t.tabs.LogicalTabCount(), 3);
        QCOMPARE(handler.m_drop, QPoint(40, 50));
    }

    void ownTearOffMovesThePageIntoAWindow() {
        Tabs t;
        t.tabs.show();
        t.tabs.SetEnableTabTearOff(true);
        QList<QMainWindow*> windows;
        connect(&t.tabs, &CVRQTabWidget::signalNewMainWindow, [&](QMainWindow* w) { windows << w; });
        // With no handler set, the widget makes the window itself. The page becomes its central
        // widget and the tab's text its title, and the window is announced through
        // signalNewMainWindow.
        t.tabs.slotTearOffTab(3, QPoint(100, 120));
        QCOMPARE(windows.size(), 1);
        QMainWindow* window = windows.first();
        QCOMPARE(window->windowTitle(), QStringLiteral("Tab 3"));
        QCOMPARE(window->centralWidget(), t.pages[3]);
        QCOMPARE(t.tabs.count(), 3);
        QCOMPARE(t.tabs.LogicalTabCount(), 3);
        QVERIFY(window->isVisible());
        t.tabs.SetEnableTabTearOff(false);
        QVERIFY(!t.tabs.CanTearOffTab(0));
    }

    void chosenTabsStayWithoutACloseButton() {
        Tabs t;
        t.tabs.setTabsClosable(true);
        // Comes after setTabsClosable(true), which gives all tabs a button; these calls then take
        // it from tabs 0 and 1.
        t.tabs.SetTabClosable(0, false);
        t.tabs.SetTabClosable(1, false);
        CVRQTabBar* bar = t.tabs.tabBar();
        // The style decides which side of a tab holds the close button, so the side is asked for
        // instead of assumed.
        const auto side =
            static_cast<QTabBar::ButtonPosition>(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
        QVERIFY(bar->tabButton(0, side) == nullptr);
        QVERIFY(bar->tabButton(1, side) == nullptr);
        QVERIFY(bar->tabButton(2, side) != nullptr);
        t.tabs.SetTabClosable(1, true);
        auto* button = qobject_cast<CVRQTabCloseButton*>(bar->tabButton(1, side));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("Close Tab"));
        QSignalSpy close(bar, &QTabBar::tabCloseRequested);
        // The button was made for tab 1, which now moves to position 0. It has to look up its tab
        // when clicked: a stored index would report 1.
        t.tabs.removeTab(0);  // the button now belongs to tab 0
        button->click();
        QCOMPARE(close.count(), 1);
        QCOMPARE(close.first().at(0).toInt(), 0);
        // An index without a tab must simply have no effect.
        t.tabs.SetTabClosable(9, true);
    }

    // A page its owner deletes once its tab is taken away (a closed file
    // tab), or while it is still a tab, leaves the tab list: the sizes and
    // the logical indexes read only pages that are there.
    void aDeletedPageLeavesTheList() {
        Tabs t;
        t.tabs.removeTab(3);
        delete t.pages[3];
        QCOMPARE(t.tabs.LogicalTabCount(), 3);
        // This page is deleted while its tab still exists, so the tab has to go with it. Pages 0
        // and 2 remain, and the logical index of page 2 falls from 2 to 1.
        delete t.pages[1];
        QCOMPARE(t.tabs.LogicalTabCount(), 2);
        QCOMPARE(t.Titles(), (QStringList{"Tab 0", "Tab 2"}));
        QCOMPARE(t.tabs.logicalIndexOf(t.pages[2]), 1);
        QVERIFY(t.tabs.minimumSizeHint().isValid());
    }

    void markersAndMinimumSize() {
        Tabs t;
        t.tabs.setTabHasData(1, true);
        CVRQTabBar* bar = t.tabs.tabBar();
        // The picture depends on whether the tab is current and on the side the tabs are on, not
        // on the data flag: tab 0 has no data but gets the active picture because it is current.
        QCOMPARE(bar->DataIndicatorPixmap(0), g_ppixmapVRTabDataActiveTop);
        QCOMPARE(bar->DataIndicatorPixmap(1), g_ppixmapVRTabDataInactiveTop);
        t.tabs.setTabPosition(QTabWidget::West);
        QCOMPARE(bar->DataIndicatorPixmap(1), g_ppixmapVRTabDataInactiveLeft);
        t.tabs.setTabPosition(QTabWidget::North);
        // Page 2 is not the current page, yet its 300 pixels count, so switching tabs never needs
        // more height than the minimum allows.
        t.pages[2]->setMinimumHeight(300);
        QVERIFY(t.tabs.minimumSizeHint().height() >= 300 + bar->minimumSizeHint().height());
        t.tabs.resize(400, 400);
        t.tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabs));
        const QImage image = bar->grab().toImage();
        const QPoint at = bar->GetDataIndicatorDrawLocation(1, *g_ppixmapVRTabDataInactiveTop);
        const QImage marker = g_ppixmapVRTabDataInactiveTop->toImage();
        // Samples the middle of the marker's bottom row in the painted bar and compares it with
        // the same pixel of the picture. Going through QColor drops the alpha, so only the colours
        // have to agree.
        const QPoint middle(at.x() + marker.width() / 2, at.y() + marker.height() - 1);
        QCOMPARE(QColor(image.pixel(middle)).rgb(), QColor(marker.pixel(marker.width() / 2, marker.height() - 1)).rgb());
    }

    void splitterGripTurnsWithTheSplitter() {
        CVRQSplitter splitter(Qt::Horizontal);
        splitter.addWidget(new QLabel(QStringLiteral("left")));
        splitter.addWidget(new QLabel(QStringLiteral("right")));
        auto* handle = qobject_cast<CVRQSplitterHandle*>(splitter.handle(1));
        QVERIFY(handle);
        // Taken before the custom grip is switched on, to show that the ordinary handle has a
        // width too.
        const int plain = handle->sizeHint().width();
        handle->setProperty("drawCustomIndicator", true);
        handle->setProperty("padding", 3);
        // The handle is as thick as the picture is high, plus the padding on both sides: 2 x 3 =
        // 6.
        QCOMPARE(handle->sizeHint().width(), g_ppixmapSplitterHorizontal->height() + 6);
        QVERIFY(plain > 0);
        // The handle of a horizontal splitter stands upright, so the picture is turned a quarter.
        // Its width is then the old height, and the size hint stays the same.
        handle->EnsureCorrectIndicatorOrientation();
        QCOMPARE(handle->GetIndicator().size(), g_ppixmapSplitterHorizontal->size().transposed());
        QCOMPARE(handle->sizeHint().width(), handle->GetIndicator().width() + 6);
        CVRQSplitter vertical(Qt::Vertical);
        vertical.addWidget(new QLabel(QStringLiteral("top")));
        vertical.addWidget(new QLabel(QStringLiteral("bottom")));
        auto* flat = qobject_cast<CVRQSplitterHandle*>(vertical.handle(1));
        flat->m_drawCustomIndicator = true;
        // In a vertical splitter the thickness is the handle's height and the picture needs no
        // turning. The padding was not set here, and its default adds 2 in all.
        QCOMPARE(flat->sizeHint().height(), g_ppixmapSplitterHorizontal->height() + 2);
    }
};
TMOX_QTEST_CLASS(CVRQTabWidgetTest)

#include "CVRQTabWidget_test.moc"

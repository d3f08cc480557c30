// The date field: checked or unset values, enabling and its signal, the
// edit's keypad digits and wheel, and the popup calendar's month grid,
// keys, mouse, month menu and placement.
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CVRQCalendarCtrl.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/QtTestMain.h"

namespace {

// Drives the date field and its popup calendar with real key, mouse and wheel events and compares
// the resulting dates, signals and geometry. The tests build a fresh window with one picker in it,
// show it where focus or the popup is needed, and open the popup through the picker's own button
// handler. Dates chosen in the popup are then read back from the picker, which shows whether they
// were handed over. The month arithmetic is checked without a window, through tables of static
// calls.
struct Picker {
    QWidget window;
    CVRQCalendarCtrl* picker;
    Picker() {
        picker = new CVRQCalendarCtrl(&window);
        picker->setGeometry(10, 10, 260, 36);
        window.resize(300, 120);
    }
    // Returns void because QVERIFY leaves the function with a plain return when it fails.
    void Show() {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    CVRQPopupCalendar& Popup() { return picker->popup(); }
    // Opens the popup on a date.
    void Open(const QDate& date) {
        picker->SetDate(date);
        picker->ButtonClicked();
        QVERIFY(Popup().isVisible());
        QCOMPARE(Popup().selectedDate(), date);
    }
    // Cells count row by row, seven to a week: cell 41 is column 6, row 5, the last one of the
    // grid. The point is in the popup's own coordinates, as the mouse events need it.
    QPoint CellCentre(int cell) { return Popup().ComputeBoundingBoxforDayAt(cell % 7, cell / 7).center(); }
};

}  // namespace

class CVRQCalendarCtrlTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test, so the resources are loaded before a picker
    // exists.
    void initTestCase() { MOXLoadAllResources(); }

    void uncheckedMeansUnset() {
        Picker p;
        QSignalSpy state(p.picker, &CVRQCalendarCtrl::stateChanged);
        QVERIFY(p.picker->isChecked());
        QVERIFY(p.picker->GetDate().isValid());
        p.picker->setChecked(false);
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.last().at(0).toBool(), false);
        QVERIFY(!p.picker->GetDate().isValid());
        QVERIFY(!p.picker->GetDateTime().isValid());
        // Starts as a real date, so that finding it unset afterwards proves that GetDate cleared
        // it instead of leaving it alone.
        CVRDate date(2020, 5, 5);
        QVERIFY(!p.picker->GetDate(date));
        QVERIFY(!date.IsDateTimeSet());
        CVRDateTime stamp;
        stamp.SetWithCurrentDateTime();
        p.picker->GetDateTime(stamp);
        QVERIFY(!stamp.IsDateTimeSet());
        QVERIFY(!p.picker->edit().isEnabled());
        QVERIFY(!p.picker->button().isEnabled());

        // An invalid date on an unchecked picker changes nothing.
        p.picker->SetDate(QDate());
        // Both overloads, for QDate and for CVRDate, have to stay silent, so the count remains at
        // the 1 from setChecked.
        p.picker->SetDate(CVRDate());
        QCOMPARE(state.count(), 1);
        // A valid one checks it.
        p.picker->SetDate(CVRDate(2024, 2, 29));
        QCOMPARE(state.count(), 2);
        QCOMPARE(state.last().at(0).toBool(), true);
        QCOMPARE(p.picker->GetDate(), QDate(2024, 2, 29));
        QVERIFY(p.picker->GetDate(date));
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(date.GetYearLocal(), short(2024));
        QVERIFY(p.picker->edit().isEnabled());
        // An invalid date on a checked picker unchecks it.
        p.picker->SetDate(QDate());
        QCOMPARE(state.count(), 3);
        QVERIFY(!p.picker->isChecked());
        // A disabled check box keeps the edit disabled.
        p.picker->checkBox().setEnabled(false);
        p.picker->SetDate(QDate(2025, 1, 1));
        QCOMPARE(state.last().at(0).toBool(), false);
        QVERIFY(!p.picker->edit().isEnabled());

        // A picker that is not checkable has no visible box to switch the edit back on with, so
        // the edit has to end up enabled even though setChecked(false) came just before.
        Picker q;
        q.picker->setCheckable(false);
        q.picker->setChecked(false);
        q.picker->setCheckable(false);
        QVERIFY(q.picker->checkBox().isHidden());
        QVERIFY(q.picker->edit().isEnabled());
    }

    void timeAndEditKeys() {
        Picker p;
        p.Show();
        const QString dateOnly = CVRQCalendarCtrl::defaultDateFormat;
        QCOMPARE(p.picker->edit().displayFormat(), dateOnly);
        // An old time is put in first, so that the check below can tell that setIncludeTime(true)
        // moved it to the current time.
        p.picker->edit().setTime(QTime(3, 4));
        p.picker->setIncludeTime(true);
        QCOMPARE(p.picker->edit().displayFormat(), dateOnly + " " + CVRQCalendarCtrl::defaultTimeFormat);
        QVERIFY(qAbs(p.picker->edit().time().secsTo(QTime::currentTime())) < 120);
        p.picker->setIncludeTime(false);

        // Keypad digits type like main-row digits.
        CVRQDateTimeEdit& edit = p.picker->edit();
        edit.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit.setDate(QDate(2020, 1, 1));
        edit.setFocus();
        QTRY_VERIFY(edit.hasFocus());
        // Selecting the year section makes the typed digits replace 2020 from its first digit.
        edit.setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(&edit, QStringLiteral("1999"), Qt::KeypadModifier);
        QCOMPARE(edit.date().year(), 1999);
        QCOMPARE(edit.minimumDate(), QDate(1753, 1, 1));

        // Without the focus the wheel reaches the parent and leaves the date.
        p.window.setFocus();
        QTRY_VERIFY(!edit.hasFocus());
        const QDate before = edit.date();
        // An angle delta of 120 is one ordinary wheel notch upwards, enough to step a date edit
        // that takes the event.
        QWheelEvent wheel(QPointF(5, 5), QPointF(edit.mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&edit, &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(edit.date(), before);
    }

    // Weeks start on Sunday: the first grid row of each month.
    void monthGridTable() {
        struct Row {
            QDate month;
            // The Sunday on or before the first of the month. It can lie in the previous year and
            // before the edit's minimum date, as 31 December 1752 does in the last row.
            QDate start;
            int cellOfFirst;
        };
        const Row rows[] = {
            {QDate(2026, 2, 10), QDate(2026, 2, 1), 0},     // starts on a Sunday
            {QDate(2026, 8, 31), QDate(2026, 7, 26), 6},    // starts on a Saturday
            {QDate(2025, 9, 1), QDate(2025, 8, 31), 1},     // Monday
            {QDate(2024, 2, 29), QDate(2024, 1, 28), 4},    // Thursday, leap year
            {QDate(1753, 1, 1), QDate(1752, 12, 31), 1},
        };
        for (const Row& row : rows) {
            // GridStart accepts any day of the month: 31 August 2026 gives 26 July, and six days
            // later, in cell 6, comes 1 August.
            const QDate start = CVRQPopupCalendar::GridStart(row.month);
            QCOMPARE(start, row.start);
            QCOMPARE(start.dayOfWeek(), int(Qt::Sunday));
            QCOMPARE(int(start.daysTo(QDate(row.month.year(), row.month.month(), 1))), row.cellOfFirst);
        }
        struct Change {
            QDate from;
            int year, month;
            QDate to;
        };
        // The day is kept where the new month has it and cut to the month's last day otherwise: 31
        // January becomes 28 February, while 15 May becomes 15 December.
        const Change changes[] = {
            {QDate(2026, 1, 31), 2026, 2, QDate(2026, 2, 28)},
            {QDate(2024, 3, 31), 2024, 2, QDate(2024, 2, 29)},
            {QDate(2026, 5, 31), 2026, 6, QDate(2026, 6, 30)},
            {QDate(2026, 5, 15), 2026, 12, QDate(2026, 12, 15)},
        };
        for (const Change& c : changes) QCOMPARE(CVRQPopupCalendar::ChangeMonth(c.from, c.year, c.month), c.to);
    }

    void keysMoveTheDay() {
        Picker p;
        p.Show();
        p.Open(QDate(2026, 1, 31));
        CVRQPopupCalendar& popup = p.Popup();
        // The selection rectangle may have no size yet right after opening, so it is polled before
        // keys are sent.
        QTRY_VERIFY(popup.selectionRect().width() > 0);
        struct Row {
            int key;
            QDate to;
        };
        // The rows build on each other, so their order matters: each key starts from the date of
        // the row before. Page Down cuts 31 January to 28 February, and Page Up then gives 28
        // January, because the original 31 is not remembered. The last Right crosses into
        // February, which puts the selection in the first column for the checks below.
        const Row rows[] = {
            {Qt::Key_PageDown, QDate(2026, 2, 28)}, {Qt::Key_PageUp, QDate(2026, 1, 28)},
            {Qt::Key_Home, QDate(2026, 1, 1)},      {Qt::Key_End, QDate(2026, 1, 31)},
            {Qt::Key_Left, QDate(2026, 1, 30)},     {Qt::Key_Up, QDate(2026, 1, 23)},
            {Qt::Key_Down, QDate(2026, 1, 30)},     {Qt::Key_Right, QDate(2026, 1, 31)},
            {Qt::Key_Right, QDate(2026, 2, 1)},
        };
        for (const Row& row : rows) {
            QTest::keyClick(&popup, Qt::Key(row.key));
            QCOMPARE(popup.selectedDate(), row.to);
        }
        // Repaint areas around the last selected cell: a first-column cell
        // moving left repaints its row and the one above across the popup.
        popup.repaint();
        const QRect cell = popup.selectionRect();
        QVERIFY(cell.left() <= 3);  // 1 February 2026 is a Sunday
        const QRect left = popup.GetPaintRect(Qt::Key_Left);
        QCOMPARE(left.left(), 0);
        QCOMPARE(left.right(), popup.width() - 1);
        QVERIFY(left.top() < cell.top() - cell.height());
        const QRect right = popup.GetPaintRect(Qt::Key_Right);
        QCOMPARE(right.left(), cell.left() - 1);
        // The area covers the cell and its right neighbour with a margin of one pixel. For a cell
        // from 2 to 31, 30 pixels wide, the neighbour ends at 61 and the area at 2 * 31 - 2 + 2 =
        // 62.
        QCOMPARE(right.right(), 2 * cell.right() - cell.left() + 2);
        // Home can jump over several rows, so the whole popup is repainted.
        QCOMPARE(popup.GetPaintRect(Qt::Key_Home), popup.rect());

        QTest::keyClick(&popup, Qt::Key_Return);
        QVERIFY(!popup.isVisible());
        QCOMPARE(p.picker->GetDate(), QDate(2026, 2, 1));
        // Escape closes without handing a date over.
        p.picker->ButtonClicked();
        // Moves the popup to 2 February, so that Escape has a changed date to drop.
        QTest::keyClick(&popup, Qt::Key_Right);
        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(!popup.isVisible());
        QCOMPARE(p.picker->GetDate(), QDate(2026, 2, 1));
    }

    void mouseAndMonthMenu() {
        Picker p;
        p.Show();
        p.Open(QDate(2026, 8, 31));
        CVRQPopupCalendar& popup = p.Popup();
        // The grid of August 2026 starts on 26 July; cell 41 is 5 September.
        QTest::mousePress(&popup, Qt::LeftButton, Qt::NoModifier, p.CellCentre(41));
        QCOMPARE(popup.selectedDate(), QDate(2026, 9, 5));
        // While the button is held, the date from before the press keeps the grid in place. If the
        // grid followed the selection to September, it would start on 30 August, and cell 40 would
        // mean 9 October instead of 4 September.
        QCOMPARE(popup.mouseMoveDate(), QDate(2026, 8, 31));  // August stays shown
        // In a move event no button is the cause, so the held left button is given in the button
        // state instead.
        QMouseEvent drag(QEvent::MouseMove, p.CellCentre(40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&popup, &drag);
        QCOMPARE(popup.selectedDate(), QDate(2026, 9, 4));
        QTest::mouseRelease(&popup, Qt::LeftButton, Qt::NoModifier, p.CellCentre(40));
        QVERIFY(!popup.isVisible());
        QVERIFY(!popup.mouseMoveDate().isValid());
        QCOMPARE(p.picker->GetDate(), QDate(2026, 9, 4));

        // The month menu keeps the day inside the chosen month.
        p.Open(QDate(2024, 3, 31));
        // Has to be set up before the press: the date is checked straight after it, so the menu
        // must be answered while the press is being handled.
        tmoxqtest::OnPopupMenu(&popup, [](QMenu* menu) {
            QVERIFY(menu);
            // Actions count from 0, so index 1 is February, and 31 March 2024 becomes 29 February.
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint title(popup.width() / 2, 3);
        QTest::mousePress(&popup, Qt::LeftButton, Qt::NoModifier, title);
        QCOMPARE(popup.selectedDate(), QDate(2024, 2, 29));
        QVERIFY(popup.isVisible());

        popup.OnForwardClick();
        QCOMPARE(popup.selectedDate(), QDate(2024, 3, 29));
        // Stepping keeps the day reached so far: 29 March goes back to 29 February and then to 29
        // January, not to the 31 of the start.
        popup.OnPreviousClick();
        popup.OnPreviousClick();
        QCOMPARE(popup.selectedDate(), QDate(2024, 1, 29));
        const QImage picture = popup.grab().toImage();
        QVERIFY(picture.save(tmoxqtest::TestOutputPath(QStringLiteral("calendar-popup.png"))));
        // The selected day's cell is drawn in the highlight colour.
        const QRect selected = popup.selectionRect();
        // Samples one pixel in from the lower left corner, away from the day number in the cell.
        QCOMPARE(picture.pixelColor(selected.left() + 1, selected.bottom() - 1), popup.palette().color(QPalette::Highlight));
        QTest::keyClick(&popup, Qt::Key_Escape);
    }

    void popupPlacement() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        struct Row {
            const char* name;
            int windowY;
            bool above;
        };
        const Row rows[] = {{"top", screen.top() + 20, false}, {"bottom", screen.bottom() - 60, true}};
        for (const Row& row : rows) {
            Picker p;
            // Without a frame, the window's geometry is exactly what is set below, with no title
            // bar to shift the field.
            p.window.setWindowFlags(Qt::FramelessWindowHint);
            // The picker sits 10 pixels down and is 36 high. In the "bottom" row its lower edge is
            // therefore about 14 pixels above the end of the screen, too little for the popup,
            // which has to open upwards.
            p.window.setGeometry(screen.left() + 20, row.windowY, 300, 56);
            p.Show();
            p.Open(QDate(2026, 6, 15));
            const QRect popup = p.Popup().geometry();
            const QPoint pickerTop = p.picker->mapToGlobal(QPoint(0, 0));
            QCOMPARE(popup.left(), pickerTop.x() + 15);
            if (row.above) {
                QVERIFY2(popup.bottom() < pickerTop.y(), row.name);
            } else {
                QVERIFY2(popup.top() == pickerTop.y() + p.picker->height(), row.name);
            }
            // Measured against the available area, which leaves out space reserved by the desktop,
            // such as a task bar.
            QVERIFY2(screen.contains(popup), row.name);
            QTest::keyClick(&p.Popup(), Qt::Key_Escape);
        }
    }
};
TMOX_QTEST_CLASS(CVRQCalendarCtrlTest)

#include "CVRQCalendarCtrl_test.moc"

// The dialogs' date field.
//
// CVRQDateTimeEdit: a date-time edit from 1753-01-01 on; keypad digits type
// like the main-row digits, and the wheel changes the value only while the
// edit has the focus (scrolling a form leaves dates alone).
//
// CVRQCalendarCtrl: an optional check box (unchecked means no date: an
// invalid QDate, an unset CVRDate), the edit, and a "..." button that opens
// CVRQPopupCalendar. The edit and the button are enabled exactly when the
// box is checked and enabled; each change of that emits stateChanged.
//
// CVRQPopupCalendar: a hand-drawn month in a popup window. Weeks start on
// Sunday; the grid has 6 rows of 7 days. It opens below the picker, above
// when it would leave the bottom of the screen; a month change keeps the
// day inside the month (the 31st becomes the 28th or 29th of February).
// Keys move the selected day; a cell release or Space/Return hands the day
// to the picker.
#pragma once

#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QFrame>
#include <QPushButton>

#include <functional>

#include "gui/framework/widgets/CVRQClickableLabel.h"

class CVRDate;
class CVRDateTime;
class CVRQCalendarCtrl;

class CVRQDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit CVRQDateTimeEdit(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CVRQPopupCalendar : public QFrame {
    Q_OBJECT

public:
    explicit CVRQPopupCalendar(CVRQCalendarCtrl* parent);

    QSize sizeHint() const override;
    CVRQCalendarCtrl* parentDateWidget() const { return m_picker; }
    void ResetMouseMoveDate() { m_mouseMoveDate = QDate(); }
    QDate selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDate& date) { m_selectedDate = date; }
    QDate mouseMoveDate() const { return m_mouseMoveDate; }
    // The Sunday on or before the first day of the date's month.
    static QDate GridStart(const QDate& date);
    // The date with the month moved, the day kept inside the new month.
    static QDate ChangeMonth(const QDate& date, int year, int month);
    void ComputeCalendarDimensions();
    QRect ComputeBoundingBoxforDayAt(int column, int row) const;
    // The day of the cell under the point (grid of the shown month), or an
    // invalid date.
    QDate calculateDateFromMouseEvent(const QPointF& position) const;
    // The area a key's move repaints around the last selected cell.
    QRect GetPaintRect(int key) const;
    QRect selectionRect() const { return QRect(QPoint(m_selLeft, m_selTop), QPoint(m_selRight, m_selBottom)); }
    CVRQClickableLabel& forwardArrow() { return m_forwardArrow; }
    CVRQClickableLabel& backArrow() { return m_backArrow; }

public slots:
    void OnForwardClick();
    void OnPreviousClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QDate shownMonth() const;
    QRect titleHitRect() const;
    void openMonthMenu(const QPoint& globalPos);

    CVRQCalendarCtrl* m_picker;
    CVRQClickableLabel m_forwardArrow;
    CVRQClickableLabel m_backArrow;
    QFont m_calendarFont;
    QDate m_selectedDate;
    QDate m_mouseMoveDate;
    int m_selLeft = 0, m_selTop = 0, m_selRight = 0, m_selBottom = 0;
    int m_innerWidth = 0, m_innerHeight = 0, m_rowHeight = 0, m_columnWidth = 0, m_gridTop = 0;
};

class CVRQCalendarCtrl : public QFrame {
    Q_OBJECT

public:
    explicit CVRQCalendarCtrl(QWidget* parent = nullptr);

    static void setupDefaultFormats();
    static QString defaultDateFormat;
    static QString defaultTimeFormat;
    static bool initializeDefaults;

    void setChecked(bool checked);
    bool isChecked() const { return m_checkBox.isChecked(); }
    void setCheckable(bool checkable);
    void setIncludeTime(bool includeTime);
    void setReadOnly(bool readOnly);
    virtual void setAccessibleName(const QString& name);
    virtual void setAccessibleDescription(const QString& description);

    QDate GetDate() const;
    bool GetDate(CVRDate& date) const;
    QDateTime GetDateTime() const;
    bool GetDateTime(CVRDateTime& dateTime) const;
    void SetDate(const QDate& date);
    void SetDate(const CVRDate& date);
    void SetDateTime(const QDateTime& dateTime);
    void SetDateTime(const CVRDateTime& dateTime);

    QCheckBox& checkBox() { return m_checkBox; }
    CVRQDateTimeEdit& edit() { return m_edit; }
    QPushButton& button() { return m_button; }
    CVRQPopupCalendar& popup() { return m_popup; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

signals:
    void stateChanged(bool active);
    void dateChanged(const QDate& date);
    void timeChanged(const QTime& time);

public slots:
    void CheckClicked();
    void ButtonClicked();
    void InternalDateChanged(const QDate& date);
    void InternalTimeChanged(const QTime& time);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void applyEnabling();
    // An invalid value unchecks the box; a valid one is put in and checks it.
    void putValue(bool valid, const std::function<void()>& put);

    QCheckBox m_checkBox;
    CVRQDateTimeEdit m_edit;
    QPushButton m_button;
    CVRQPopupCalendar m_popup;
    bool m_includeTime = false;
    bool m_focusPassGuard = false;
    bool m_checkable = true;
};

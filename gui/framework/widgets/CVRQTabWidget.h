// CVRQTabWidget: the client's tab widget. Over Qt's it adds tear-off
// (dragging a tab out and dropping it where nothing accepts the drop moves
// the page into a window of its own; locked tabs stay), tabs hidden and
// shown again with their page, title, tooltip, icon and has-data mark, a
// marker picture on tabs whose page holds data, per-tab close buttons and a
// minimum size that respects every page. Tab records are kept in logical
// order, hidden tabs included; Qt's indexes count visible tabs only.
//
// CVRQSplitter's handles can draw the icon set's grip picture.
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>

class QMainWindow;

class CVRQTearOffHandler {
public:
    virtual ~CVRQTearOffHandler() = default;
    // True when the page was taken out of the tab widget.
    virtual bool PerformTearOff(QWidget* page, const QPoint& dropPoint) = 0;
};

class CVRQTabWidget;

class CVRQTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit CVRQTabBar(QWidget* parent = nullptr);

    CVRQTabWidget* tabWidget() const;
    void SetTabClosable(int index, bool closable);
    // Where a tab's has-data marker is drawn.
    QPoint GetDataIndicatorDrawLocation(int index, const QPixmap& picture) const;
    // The marker picture of a tab for the bar's shape (null: none).
    const QPixmap* DataIndicatorPixmap(int index) const;

signals:
    void signalTearOffInitiated(int index, const QPoint& dropPoint);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void tabInserted(int index) override;

private:
    QPoint m_pressPosition;
    int m_pressedTab = -1;
};

class CVRQTabCloseButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CVRQTabCloseButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

class CVRQTabWidget : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(bool enableTabTearOff READ GetEnableTabTearOff WRITE SetEnableTabTearOff)

public:
    explicit CVRQTabWidget(QWidget* parent = nullptr);
    ~CVRQTabWidget() override;

    bool GetEnableTabTearOff() const { return m_tearOffEnabled; }
    void SetEnableTabTearOff(bool enable);
    CVRQTabBar* tabBar() const;

    void setTabVisible(int logicalIndex, bool visible);
    bool tabVisible(int logicalIndex) const;
    int logicalIndexOf(QWidget* page) const;
    int LogicalTabCount() const { return m_tabs.size(); }
    void LockTab(int logicalIndex, bool locked);
    bool TabLocked(int logicalIndex) const;
    bool CanTearOffTab(int index) const;
    bool tabHasData(int index) const;
    void setTabHasData(int index, bool hasData);
    void SetTabToolTipForTabPage(QWidget* page, const QString& tooltip);
    void SetTabClosable(int index, bool closable);
    virtual bool PerformTearOff(QWidget* page, const QPoint& dropPoint);

    QSize minimumSizeHint() const override;

    CVRQTearOffHandler* m_tearOffHandler = nullptr;

signals:
    void signalTabTornOff(const QWidget* pWidget);
    void signalNewMainWindow(QMainWindow* pWindow);

public slots:
    void slotTearOffTab(int index, const QPoint& dropPoint);

protected:
    void tabInserted(int index) override;

private:
    struct TabInfo {
        bool visible = true;
        QWidget* page = nullptr;
        QString title;
        QString tooltip;
        QIcon icon;
        bool hasData = false;
        bool locked = false;
        QMetaObject::Connection pageGone;  // the page's destroyed(), while listed
    };
    QSize MyMakeMinimumSizeHint() const;
    // Takes the entry off the list, and its watch of the page.
    void DropTab(int logicalIndex);

    QList<TabInfo*> m_tabs;
    bool m_tearOffEnabled = false;
};

class CVRQSplitterHandle : public QSplitterHandle {
    Q_OBJECT
    Q_PROPERTY(int padding MEMBER m_padding)
    Q_PROPERTY(bool drawCustomIndicator MEMBER m_drawCustomIndicator)

public:
    CVRQSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

    void EnsureCorrectIndicatorOrientation();
    QSize sizeHint() const override;
    const QPixmap& GetIndicator() const { return m_indicator; }

    int m_padding = 1;
    bool m_drawCustomIndicator = false;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_indicator;
    int m_indicatorOrientation = Qt::Vertical;
};

class CVRQSplitter : public QSplitter {
    Q_OBJECT

public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override;
};

// CMOXDockWidget: the main window's Information window (its Activity Log and
// Pending Changelists tabs). Docked, it lives in a CMOXDockWidgetContainer
// that is docked into one side of the main window or floats; in top-level
// mode it is a window of its own. Its placement is one geometry string,
// "x,y,width,height,area" (area 1 left, 2 right, 4 top, 8 bottom, -1 while
// floating or in top-level mode). The main window may cap its width or height
// so that a maximized document window keeps its minimum size.
#pragma once

#include <QDockWidget>
#include <QMainWindow>

#include "foundation/text/CZQString.h"

class CMOXDocWindow;

// The dock container; it reports its close.
class CMOXDockWidgetContainer : public QDockWidget {
    Q_OBJECT

public:
    CMOXDockWidgetContainer(const QString& title, QWidget* parent, Qt::WindowFlags flags);

signals:
    void signalWasClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

class CMOXDockWidget : public QMainWindow {
    Q_OBJECT

public:
    // The central widget (may be null) becomes this window's child; a
    // non-empty geometry string places the window.
    CMOXDockWidget(const QString& title, CMOXDocWindow* mainWindow, QWidget* centralWidget,
                   const CZQString& geometry);
    ~CMOXDockWidget() override;

    void SetWindowGeometryFromString(const CZQString& geometry);
    CZQString GetWindowGeometryString() const;

    void BuildDockWidgetContainer();
    void SetDockedUIMode();
    void SetTopLevelUIMode();
    void show();
    void hide();

    // The main window's area of the container in docked mode; 0 otherwise.
    int GetCurrentDockArea() const;
    QSize MinimumSizeHint() const;
    void SetMaximumWidth(int width, bool resize);
    void SetMaximumHeight(int height, bool resize);

    bool IsFloating() const { return m_floating; }
    int GetDockArea() const { return m_dockArea; }
    CMOXDockWidgetContainer* GetContainer() const { return m_container; }

    static bool IsValidDockArea(int area) { return area == 1 || area == 2 || area == 4 || area == 8; }

public slots:
    void slotTopLevelChanged(bool floating);
    void slotDockLocationChanged(Qt::DockWidgetArea area);

signals:
    void signalWasClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool MainWindowShowsATab() const;
    void ConnectContainer(bool on);

    int m_offsetX = 0;
    int m_offsetY = 40;
    bool m_floating = false;
    bool m_geometrySaved = false;  // a saved geometry was applied
    CMOXDocWindow* m_mainWindow;
    int m_dockArea = 8;
    CMOXDockWidgetContainer* m_container = nullptr;
};

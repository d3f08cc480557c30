// The base of the client's document windows: a main window that knows its
// client document and window type, restores its remembered layout when shown
// and saves it when closed. Docked, it lives in an MDI sub-window, which then
// carries its size and position.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <cstddef>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"

class CMOXClientDoc;
class MOXMainWindowHost;
class CMOXDialogConfiguration;
struct CMOXLayoutPart;

class CVRMDIWindow : public QMainWindow {
    Q_OBJECT

public:
    enum ShowState { kShowNormal = 0, kShowMaximized = 1, kShowMinimized = 2, kShowSavedRect = 3, kShowFullScreen = 4 };

    CVRMDIWindow(QWidget* parent, CMOXClientDoc* doc, MOXDialogType type);
    // Made by the main window (its document is the main window's): the main
    // window is also told, after the event loop's turn, that the window is
    // deleted from its sub-window (signalQMainWindowDeleted), so that it
    // puts its own tool bar's delegate back.
    CVRMDIWindow(QWidget* parent, MOXMainWindowHost* mainWindow, MOXDialogType type);
    CVRMDIWindow(QWidget* parent, std::nullptr_t, MOXDialogType type)
        : CVRMDIWindow(parent, static_cast<CMOXClientDoc*>(nullptr), type) {}
    ~CVRMDIWindow() override;

    CMOXClientDoc* GetClientDoc() const { return m_doc; }
    MOXDialogType GetDialogType() const { return m_windowType; }
    // 0 clears the type; from 0 any type is taken; from 212 only 213.
    void SetWindowType(MOXDialogType type);
    // The widget that carries the window's geometry: its MDI sub-window when
    // docked in one, else the window itself.
    QWidget* GetGeometryWidget();
    CMOXDialogConfiguration* GetConfiguration() const { return m_configuration; }
    // The parts of the window's saved layout (CMOXDialogConfiguration_Parts,
    // unless a maker of another layout class is registered for its type);
    // none here: a window that declares none keeps no layout.
    virtual void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts);
    bool WasClosed() const { return m_closed; }
    // Whether, opened for the first time in an area smaller than itself, the
    // window may shrink to its least size to fit it (a window whose content
    // scrolls, or whose lists take what height there is); any other keeps its
    // own size there, so that its splitters come back as saved.
    bool MayShrinkToArea() const { return m_mayShrinkToArea; }

    // How show shows the window made by the main window (ShowState), with
    // the rectangle of the maximized and saved-rectangle states; set by its
    // creator before show, for that first showing only. A window without a
    // main window is shown plainly.
    void SetShowState(int state, const QRect& savedRect) {
        m_showState = state;
        m_savedRect = savedRect;
    }

    // The widget that takes the focus when the window first shows (its
    // list, its first field). Docked, a focus given while the window is
    // still hidden makes its sub-window the area's active one before it is
    // in place: the area then takes the maximized state from the window the
    // user sees and gives it to one that is not shown yet.
    void SetFirstFocus(QWidget* widget) { m_firstFocus = widget; }

    virtual void RefreshView() {}
    // The help alias of the window type; empty for types without one.
    virtual void GetF1HelpAlias(CZQString& alias);
    virtual void setWindowIcon(const QIcon& icon);

    // Moves and, when needed, shrinks the window into the area its document
    // gives it.
    void EnsureWindowVisible();
    void BuildDialogConfigurationIfNeeded();
    // Save As in one of the allowed export formats (MOXOutputFormat flags),
    // with overwrite confirmation; true when a path was chosen.
    bool OnSaveAs(CZQString& outputPath, int allowedFormats, int* chosenFormat = nullptr);

signals:
    void message(const QString& text, int timeout);
    void signalWasClosed();
    void signalQMainWindowDeleted();

public slots:
    virtual void show();
    virtual void showMaximized();
    virtual void showFullScreen();
    virtual void slotEditSelectAll() {}
    virtual void slotEditUnselectAll() {}
    virtual void setWindowTitle(const QString& title);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void SetMayShrinkToArea(bool may) { m_mayShrinkToArea = may; }
    // Makes the pane the window's content inside a frameless scroll area, so
    // that the window fits an area shorter or narrower than the pane's least
    // size (its lists keep what height there is; the rest scrolls).
    void SetScrollingCentralWidget(QWidget* pane);

private:
    void RestoreLayout();

    CMOXDialogConfiguration* m_configuration = nullptr;
    MOXDialogType m_windowType;
    int m_showState = kShowNormal;
    QRect m_savedRect;
    bool m_closed = false;
    bool m_mayShrinkToArea = false;
    QPointer<QWidget> m_firstFocus;
    CMOXClientDoc* m_doc;
};

// CMOXWebPageWindow: what the news and What's New windows share: a document
// window around a web view, its frame and icon, its saved size and position
// ("0|W,H|X,Y|"), the first placement when no layout was saved (the top-left
// corner of the window area when docked), and the keys: F5 loads the page
// again, Ctrl+C and Ctrl+Insert copy the selection.
#pragma once

#include <QSize>

#include "gui/framework/document/CVRMDIWindow.h"

class MOXMainWindowHost;
class CVRQtWebView;
class QVBoxLayout;

class CMOXWebPageWindow : public CVRMDIWindow {
    Q_OBJECT

public:
    CVRQtWebView* GetWebView() const { return m_webView; }
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // Loads or fetches the page again.
    virtual void Refresh() = 0;

public slots:
    void show() override;

protected:
    CMOXWebPageWindow(QWidget* parent, MOXMainWindowHost* mainWindow, MOXDialogType type, const QSize& firstSize);
    // The borderless frame, the program icon, the title and the web view;
    // the layout takes what a window adds below the view.
    QVBoxLayout* BuildFrame(const QString& title);
    // Called once shown at its first size as a window of its own (no saved
    // layout, not docked).
    virtual void PlaceAtFirstShow() {}
    void keyPressEvent(QKeyEvent* event) override;

    MOXMainWindowHost* m_mainWindow;
    CVRQtWebView* m_webView = nullptr;

private:
    QSize m_firstSize;
};

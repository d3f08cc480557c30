// CMOXWhatsNewDlg: the What's New window, a document window showing the page
// installed beside the client (whatsnew.htm) in a web view. F5 loads the page
// again; Ctrl+C and Ctrl+Insert copy the selection.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CVRMDIWindow.h"

class CMOXDocWindow;
class CVRQtWebView;

class CMOXWhatsNewDlg : public CVRMDIWindow {
    Q_OBJECT

public:
    CMOXWhatsNewDlg(QWidget* parent, CMOXDocWindow* mainWindow, const CZQString& pagePath);

    // Loads the page file into the view.
    void Refresh();
    CVRQtWebView* GetWebView() const { return m_webView; }
    const CZQString& GetPagePath() const { return m_pagePath; }
    // Size and position: "0|W,H|X,Y|".
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

public slots:
    void show() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitializeCtrls();

    CMOXDocWindow* m_mainWindow;
    CVRQtWebView* m_webView = nullptr;
    CZQString m_pagePath;
};

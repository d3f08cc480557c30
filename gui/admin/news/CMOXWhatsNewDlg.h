// CMOXWhatsNewDlg: the What's New window, showing the page installed beside
// the client (whatsnew.htm).
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/admin/news/CMOXWebPageWindow.h"

class CMOXWhatsNewDlg : public CMOXWebPageWindow {
    Q_OBJECT

public:
    CMOXWhatsNewDlg(QWidget* parent, MOXMainWindowHost* mainWindow, const CZQString& pagePath);

    // Loads the page file into the view.
    void Refresh() override;
    const CZQString& GetPagePath() const { return m_pagePath; }

protected:
    // At the top-left corner of its screen's available area.
    void PlaceAtFirstShow() override;

private:
    CZQString m_pagePath;
};

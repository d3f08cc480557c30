// CMOXNewsAndInfoDlg: the news and information window, a document window
// showing the page the server hands out in a web view whose web links (http
// and https, nothing else) open outside the client and which loads nothing
// from outside the page, with the check box that decides whether the news shows
// at start-up ("ShowNewsOnLogin"). F5 fetches the page again.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/admin/news/CMOXWebPageWindow.h"

class QCheckBox;

class CMOXNewsAndInfoDlg : public CMOXWebPageWindow {
    Q_OBJECT

public:
    CMOXNewsAndInfoDlg(QWidget* parent, MOXMainWindowHost* mainWindow, bool onLogin);

    void SetHtml(const CZQString& html);
    // Fetches the page again; a failure warns and keeps the page shown.
    void Refresh() override;
    QCheckBox* GetShowOnLaunchBox() const { return m_showOnLaunch; }

public slots:
    void slotactionAlwaysShowToggled(bool checked);

private:
    void InitializeCtrls();

    QCheckBox* m_showOnLaunch = nullptr;
    bool m_onLogin;
};

// The version of a news page: the value of its "corvaneVersion" meta tag,
// "2011" when it has none.
CZQString MOXNewsPageVersion(const CZQString& html);

/*
 * Shows a page of news in a web view, with a check box that stores whether to show it at login.
 * The constructor loads no page: SetHtml displays given text, and Refresh fetches it from the
 * server first. MOXNewsPageVersion stands apart and reads a version out of the page's text.
 */
#include "gui/admin/news/CMOXNewsAndInfoDlg.h"

#include <QCheckBox>
#include <QUrl>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/framework/document/MOXMainWindowHost.h"

namespace {

const char kShowNewsOnLogin[] = "ShowNewsOnLogin";

}  // namespace

// Takes the text between the first equals sign after the tag's name and the next "/>", turns
// quotes into blanks and strips them: content="2024"/> gives 2024. A missing tag, a missing end or
// a blank value gives 2011.
CZQString MOXNewsPageVersion(const CZQString& html) {
    const std::string page(html.GetSafeStringPtr());
    static const char kKey[] = "<meta name=\"corvaneVersion\"";
    const size_t tag = page.find(kKey);
    if (tag == std::string::npos) return CZQString("2011");
    const size_t after = tag + sizeof kKey - 1;
    const size_t sign = page.find('=', after);
    const size_t valueStart = sign == std::string::npos ? after : sign + 1;
    const size_t end = page.find("/>", valueStart);
    if (end == std::string::npos || end == valueStart) return CZQString("2011");
    // The whole value up to "/>": quoted or not, with or without a blank.
    std::string value = page.substr(valueStart, end - valueStart);
    for (char& c : value)
        if (c == '"') c = ' ';
    CZQString version(value.c_str());
    version.StripWhiteSpace();
    return version.IsEmpty() ? CZQString("2011") : version;
}

CMOXNewsAndInfoDlg::CMOXNewsAndInfoDlg(QWidget* parent, MOXMainWindowHost* mainWindow, bool onLogin)
    : CMOXWebPageWindow(parent, mainWindow, kMOXDialogType_NewsAndInfoDlg, QSize(874, 428)), m_onLogin(onLogin) {
    InitializeCtrls();
}

void CMOXNewsAndInfoDlg::InitializeCtrls() {
    QVBoxLayout* layout = BuildFrame(QStringLiteral("News and Information"));
    setMinimumSize(437, 214);
    // The page is the server's: it reaches nothing beyond its own text, and
    // only its web links are followed (a file: or share address is not).
    m_webView->LoadNothingExternal();
    m_webView->OpenWebLinksOnly();
    m_showOnLaunch = new QCheckBox(QStringLiteral("Show on launch when updates are available"), centralWidget());
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    // The box is unchecked only if the stored value is exactly false; a missing setting counts as
    // on.
    m_showOnLaunch->setChecked(!(settings.GetProperty(kShowNewsOnLogin, value, 0) && value == "false"));
    // clicked comes from the user and not from setChecked, so filling the box does not write the
    // setting back.
    connect(m_showOnLaunch, &QCheckBox::clicked, this, &CMOXNewsAndInfoDlg::slotactionAlwaysShowToggled);
    layout->addWidget(m_showOnLaunch);
}

void CMOXNewsAndInfoDlg::SetHtml(const CZQString& html) { m_webView->setHtml(ToQString(html), QUrl()); }

// On failure the page already shown stays, and a warning appears.
void CMOXNewsAndInfoDlg::Refresh() {
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    CZQString html;
    if (comms && comms->GetNewsAndInfo(html) == CMOXCommsStatus::kOK) {
        SetHtml(html);
        return;
    }
    VRMessageBox("Error retrieving news and information from the server.", this, QMessageBox::Warning);
}

void CMOXNewsAndInfoDlg::slotactionAlwaysShowToggled(bool checked) {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    settings.SetProperty(kShowNewsOnLogin, checked ? "true" : "false", 0);
}

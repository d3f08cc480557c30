#include "gui/admin/news/CMOXNewsAndInfoDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/views/CVRQtWebView.h"
#include "gui/mainframe/CMOXDocWindow.h"

namespace {

const char kShowNewsOnLogin[] = "ShowNewsOnLogin";
constexpr int kFirstWidth = 874;
constexpr int kFirstHeight = 428;

}  // namespace

CZQString MOXNewsPageVersion(const CZQString& html) {
    const std::string page(html.GetSafeStringPtr());
    const size_t tag = page.find("<meta name=\"corvaneVersion\"");
    const size_t equals = tag == std::string::npos ? tag : page.find('=', tag + 27);
    const size_t end = equals == std::string::npos ? equals : page.find("/>", equals);
    if (end == std::string::npos || end < equals + 2) return CZQString("2011");
    std::string value = page.substr(equals + 1, end - 1 - (equals + 1));
    for (char& c : value)
        if (c == '"') c = ' ';
    CZQString version(value.c_str());
    version.StripWhiteSpace();
    return version;
}

CMOXNewsAndInfoDlg::CMOXNewsAndInfoDlg(QWidget* parent, CMOXDocWindow* mainWindow, bool onLogin)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_NewsAndInfoDlg), m_mainWindow(mainWindow), m_onLogin(onLogin) {
    InitializeCtrls();
}

void CMOXNewsAndInfoDlg::InitializeCtrls() {
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    setCentralWidget(frame);
    setContentsMargins(6, 6, 6, 6);
    MOXSetMainProgramIcon(this);
    setWindowTitle(QStringLiteral("News and Information"));
    setMinimumSize(437, 214);
    auto* layout = new QVBoxLayout(frame);
    m_webView = new CVRQtWebView(frame, false, true, false);
    m_webView->DocWindow = m_mainWindow;
    layout->addWidget(m_webView);
    m_showOnLaunch = new QCheckBox(QStringLiteral("Show on launch when updates are available"), frame);
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    m_showOnLaunch->setChecked(!(settings.GetProperty(kShowNewsOnLogin, value, 0) && value == "false"));
    connect(m_showOnLaunch, &QCheckBox::clicked, this, &CMOXNewsAndInfoDlg::slotactionAlwaysShowToggled);
    layout->addWidget(m_showOnLaunch);
}

void CMOXNewsAndInfoDlg::SetHtml(const CZQString& html) { m_webView->setHtml(ToQString(html), QUrl()); }

void CMOXNewsAndInfoDlg::Refresh() {
    CMOXComms* comms = m_mainWindow ? m_mainWindow->Comms() : nullptr;
    CZQString html;
    if (comms && comms->GetNewsAndInfo(html) == CMOXCommsStatus::kOK) {
        SetHtml(html);
        return;
    }
    VRMessageBox("Error retrieving news and information from the server.", this, QMessageBox::Warning);
}

void CMOXNewsAndInfoDlg::show() {
    CVRMDIWindow::show();
    BuildDialogConfigurationIfNeeded();
    if (GetConfiguration() && GetConfiguration()->FindConfigurationForDialog(GetClientDoc())) return;
    if (m_mainWindow && m_mainWindow->IsDockedUIMode()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setGeometry(0, 0, kFirstWidth, kFirstHeight);
        return;
    }
    resize(kFirstWidth, kFirstHeight);
}

void CMOXNewsAndInfoDlg::slotactionAlwaysShowToggled(bool checked) {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    settings.SetProperty(kShowNewsOnLogin, checked ? "true" : "false", 0);
}

void CMOXNewsAndInfoDlg::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_C)) {
        m_webView->CopySelectionToClipboard();
        return;
    }
    if (event->key() == Qt::Key_F5) Refresh();
    CVRMDIWindow::keyPressEvent(event);
}

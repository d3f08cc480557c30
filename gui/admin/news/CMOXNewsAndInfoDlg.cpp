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
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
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
    static const char kKey[] = "<meta name=\"corvaneVersion\"";
    // A tag that opens the page is no version tag.
    const size_t tag = page.find(kKey);
    if (tag == std::string::npos || tag == 0) return CZQString("2011");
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

CMOXNewsAndInfoDlg::CMOXNewsAndInfoDlg(QWidget* parent, CMOXDocWindow* mainWindow, bool onLogin)
    : CVRMDIWindow(parent, mainWindow, kMOXDialogType_NewsAndInfoDlg), m_mainWindow(mainWindow), m_onLogin(onLogin) {
    CMOXDialogConfigurationManager::RegisterWindowMaker(kMOXDialogType_NewsAndInfoDlg,
                                                        &CMOXDialogConfiguration_Parts::MakeForWindow);
    InitializeCtrls();
}

void CMOXNewsAndInfoDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Position()};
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
    // The page is the server's: it reaches nothing beyond its own text, and
    // only its web links are followed (a file: or share address is not).
    m_webView->LoadNothingExternal();
    m_webView->OpenWebLinksOnly();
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

#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXBackgroundTransfer.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <QDir>
#include <QLocale>

#include "comms/VRExternalAuth.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "protocol/CZQRequestFileTransfer.h"

CMOXClientDoc::CMOXClientDoc(bool noLoad)
    : m_cacheManager(new CMOXClientCacheManager(this)), m_brindelIntegration(this, noLoad) {
    InitializeHostName();
    m_browsePaths.LoadPathsFromRegistry(true);
    // The base versions run here, not a main window's overrides.
    CMOXClientDoc::GetSavedOptions(nullptr);
    CMOXClientDoc::SetSavedOptions(nullptr);
    // The log grows by whole lines of text at a time.
    m_activityLog.SetSlack(kActivityLogGrowthStep);
    CMOXClientDoc::Init();
    // The connection tells when the server is out of reach and when it
    // answers again, so that an outage's failures are told once and the next
    // outage is told again, in every program that makes documents.
    CMOXServerOutage::Instance().Watch(m_cacheManager->GetComms());
    // The connection logs on with the application's external
    // authentication library and tells the server the system locale; the
    // asynchronous connections take the library from it.
    CMOXComms& comms = m_cacheManager->GetComms();
    comms.SetExternalAuthLibrary(moxApp ? moxApp->GetExternalAuthPlugin() : nullptr);
    const QLocale locale = QLocale::system();
    comms.SetLocaleCodes(static_cast<int32_t>(locale.country()), static_cast<int32_t>(locale.language()));
    m_cacheManager->GetAsyncCommsManager().UpdateAsyncCommsConnectionInfo();
}

void CMOXClientDoc::Init() {
    GetSavedConnectionConfig(&m_settings.saveLogonSettings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, false);
    m_keptTransfers.clear();
    m_externalToolUses = 0;
}

void CMOXClientDoc::LoadUserOptions() { CMOXClientDoc::GetSavedOptions(nullptr); }

const CMOXDialogDefaults& CMOXClientDoc::GetDialogDefaults(bool reread) {
    if (reread) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        CZQString unsound;
        if (CMOXUserOptions::CheckSettingsFile(settings.GetFilePath(), unsound)) {
            CMOXDialogDefaults fresh;
            fresh.ReadFromRegistry(settings);
            m_userOptions.SetDialogDefaults(fresh);
        }
    }
    return m_userOptions.GetDialogDefaults();
}

CMOXContextMenuItems* CMOXClientDoc::GetContextMenuDefaults(bool reread) {
    CMOXContextMenuItems* items = m_userOptions.GetContextMenuItems();
    if (items && reread) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        CZQString unsound;
        if (CMOXUserOptions::CheckSettingsFile(settings.GetFilePath(), unsound)) items->Read(settings);
    }
    return items;
}

bool CMOXClientDoc::SaveUserOptions() {
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    return m_userOptions.WriteToRegistry(settings, false);
}

CMOXClientDoc::~CMOXClientDoc() {
    while (m_externalToolUses > 0) KillExternalProcess();
    m_browsePaths.SavePathsToRegistry(false);
}

CMOXComms* CMOXClientDoc::Comms() { return &m_cacheManager->GetComms(); }

CMOXClientCacheManager* CMOXClientDoc::ClientCache() { return m_cacheManager.get(); }

// None where the service runs nothing in the background (a client hosted in
// another program): callers take their requests' synchronous paths.
CMOXAsyncCommsManager* CMOXClientDoc::AsyncCommsManager() {
    CMOXAsyncCommsManager& service = m_cacheManager->GetAsyncCommsManager();
    return service.GetSettings().background ? &service : nullptr;
}

uint8_t CMOXClientDoc::ServerConnect(bool force) {
    // The connection is a background transfer's for now: what asked may try
    // again later.
    if (!CMOXBackgroundTransfer::MayUseConnection()) return kCmdStatusCancelled;
    bool applied = false;
    const uint8_t status = m_cacheManager->ServerConnect(force, m_userOptions, applied);
    if (applied) ApplyUserOptions();
    return status;
}

void CMOXClientDoc::ClearMemberVariablesOnLogout() {
    m_cacheManager->LogoutAndClearCache();
    m_brindelIntegration.GetSessionManager().ForceDisconnect();
}

eEOLFormat CMOXClientDoc::GetEOLFormatWithoutAppendOption() const {
    const eEOLFormat format = GetEOLFormat();
    switch (format) {
        case kEOLWindowsExtra: return kEOLWindows;
        case kEOLUnixExtra: return kEOLUnix;
        case kEOLMacExtra: return kEOLMac;
        default: return format;
    }
}

void CMOXClientDoc::AddActivityLogLine(const CZQString& line) {
    m_activityLog.Append(line);
    m_activityLog.Append("\n");
    m_lastLogLineBlank = false;
}

void CMOXClientDoc::AddActivityLogLine(const char* line) { AddActivityLogLine(CZQString(line ? line : "")); }

void CMOXClientDoc::AddActivityLogBlankLine() {
    if (!m_lastLogLineBlank) m_activityLog.Append("\n");
    m_lastLogLineBlank = true;
}

void CMOXClientDoc::ClearActivityLog() {
    m_activityLog = CZQGrowString();
    m_lastLogLineBlank = true;
}

void CMOXClientDoc::KeepExternalToolTransfers(CZQRequestFileTransferResponse* first,
                                              CZQRequestFileTransferResponse* second) {
    ++m_externalToolUses;
    for (CZQRequestFileTransferResponse* transfer : {first, second})
        if (transfer) m_keptTransfers.emplace_back(transfer);
}

void CMOXClientDoc::KillExternalProcess() {
    if (m_externalToolUses-- > 1) return;
    m_externalToolUses = 0;
    for (auto& transfer : m_keptTransfers) {
        if (!transfer->GetLocalFilename().IsEmpty()) zq_chmod_readwrite(transfer->GetLocalFilename());
        transfer.reset();
    }
    m_keptTransfers.clear();
}

void CMOXClientDoc::InitializeHostName() {
    char name[256] = {};
    m_hostName = ::gethostname(name, 255) == 0 ? CZQString::fromUTF8(name) : CZQString();
}

bool CMOXClientDoc::isExAuthAvailable() {
    if (!m_exAuthAvailable) m_exAuthAvailable = moxApp && moxApp->GetExternalAuthPlugin();
    return m_exAuthAvailable;
}

const CZQString& CMOXClientDoc::externalAuthLabel() {
    if (m_exAuthLabel.IsEmpty() && isExAuthAvailable() && moxApp && moxApp->GetExternalAuthPlugin())
        m_exAuthLabel = moxApp->GetExternalAuthPlugin()->AuthenticationLabel();
    return m_exAuthLabel;
}

void CMOXClientDoc::GetApplicationDirectory(CZQString& folder) {
    folder = "";
    if (moxApp) CMOXApplication::GetApplicationDirectory(folder);
    else if (QCoreApplication::instance())
        Assign(folder, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

void CMOXClientDoc::GetAppDirForDoc(CZQString& folder) {
    if (moxApp) CMOXApplication::GetApplicationDirectory(folder);
}

void CMOXClientDoc::GetAvailableGeometryForWindow(CVRMDIWindow* window, QRect& area) const {
    if (!window) return;
    // The frame's centre pixel rounds up (QRect::center rounds down).
    const QRect frame = window->frameGeometry();
    const QPoint centre(frame.left() + (frame.right() + 1 - frame.left()) / 2,
                        frame.top() + (frame.bottom() + 1 - frame.top()) / 2);
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
}

const char* const g_cpszConnectFailed_Connect =
    "A connection to the Tavrin MOX Server could not be established.\nPlease verify that the Tavrin MOX Server at "
    "address %s and port %d is running.";

CZQString MOXConnectFailedText(const CZQString& address, long port) {
    std::vector<char> text(std::strlen(g_cpszConnectFailed_Connect) + address.GetLength() + 32);
    std::snprintf(text.data(), text.size(), g_cpszConnectFailed_Connect, address.GetSafeStringPtr(),
                  static_cast<int>(port));
    return CZQString(text.data());
}

void MOXTellConnectFailed(QWidget* parent, const CMOXComms& comms, uint8_t status, QMessageBox::Icon icon,
                          QPixmap* windowIcon) {
    if (!CMOXServerOutage::Instance().ShouldTell(status)) return;
    VRMessageBox(MOXConnectFailedText(comms.GetServerAddress(), comms.GetServerPort()), parent, icon,
                 windowIcon);
}

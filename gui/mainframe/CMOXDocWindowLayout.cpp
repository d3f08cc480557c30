// The main window's own layout values (the application keys of the client
// settings) and its minimum size while a document window is maximized.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <memory>

#include "foundation/files/CZQRegistry.h"
#include "records/CMOXUserOptions.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"

namespace {

constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 395;

void ReadBool(const CZQRegistry& settings, const char* key, bool& value) {
    CZQString text;
    if (settings.GetProperty(key, text, 0)) value = text == "true";
}

void ReadInt(const CZQRegistry& settings, const char* key, int& value) {
    CZQString text;
    if (settings.GetProperty(key, text, 0)) value = static_cast<int>(text.AtoL());
}

bool WriteBool(CZQRegistry& settings, const char* key, bool value) {
    return settings.SetProperty(key, value ? "true" : "false", 0);
}

bool WriteInt(CZQRegistry& settings, const char* key, int value) {
    return settings.SetProperty(key, std::to_string(value).c_str(), 0);
}

}  // namespace

bool CMOXDocWindow::GetSavedOptions(bool applicationGeometryOnly) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = static_cast<int>(area.width() * 0.75);
    const int height = static_cast<int>(area.height() * 0.75);
    m_appX = (area.width() - width) / 2;
    m_appY = (area.height() - height) / 2;
    m_appWidth = width;
    m_appHeight = height;
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    ReadInt(settings, "AppWindowX", m_appX);
    ReadInt(settings, "AppWindowY", m_appY);
    ReadInt(settings, "AppWindowWidth", m_appWidth);
    ReadInt(settings, "AppWindowHeight", m_appHeight);
    ReadBool(settings, "AppWindowMaximized", m_appMaximized);
    // The rest is the window as it is now, not as the file last had it
    // (a status bar hidden since start-up stays hidden).
    if (applicationGeometryOnly) return true;
    ReadBool(settings, "AppDisplayFullScreen", m_appFullScreen);
    ReadBool(settings, "ShowMacToolbar", m_showToolbar);
    ReadBool(settings, "ShowStatusbar", m_showStatusbar);
    ReadBool(settings, "ShowActivityLog", m_showActivityLog);
    ReadBool(settings, "ShowPendingChangelists", m_showPendingChangelists);
    CZQString geometry;
    if (settings.GetProperty("InformationWindowGeometry", geometry, 0) && !geometry.IsEmpty())
        m_informationGeometry = geometry;
    ReadInt(settings, "ShowingInformationTab", m_informationTab);
    m_dockedUIMode = false;
    ReadBool(settings, "IsDockedUIMode", m_dockedUIMode);
    return true;
}

bool CMOXDocWindow::GetSavedOptions(CZQRegistry* store) {
    CMOXClientDoc::GetSavedOptions(store);
    return GetSavedOptions(false);
}

bool CMOXDocWindow::SetSavedOptions(CZQRegistry* store) {
    // Quitting for the client's installer: the settings stay as the
    // installer finds them.
    if (m_clientUpgradeStarted && IsQuitRequested()) return true;
    // The open windows' state first: the document's keys carry some of it.
    SaveDefaultWindowSettingsToMemberVars();
    // Every key goes into the store's cache, and the file is written once;
    // a key that cannot be stored stops none of the others.
    std::unique_ptr<CZQRegistry> own;
    if (!store) {
        own.reset(new CZQRegistry(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr));
        own->Init();
        store = own.get();
    }
    CZQRegistry& settings = *store;
    CZQString unsound;
    if (!CMOXUserOptions::CheckSettingsFile(settings.GetFilePath(), unsound)) {
        // Written again, the file would lose what the client cannot read in
        // it: it is left as it is, and the document keeps the reason.
        CMOXClientDoc::SetSavedOptions(&settings);
        return false;
    }
    const bool cacheOnly = settings.GetOnlyWriteSettingsToCache();
    settings.SetOnlyWriteSettingsToCache(true);
    bool ok = CMOXClientDoc::SetSavedOptions(&settings);
    ok = SaveServerWindows(settings) && ok;
    if (m_informationWindow) m_informationGeometry = m_informationWindow->GetWindowGeometryString();
    const int tab = m_informationTabs && m_informationTabs->count() > 0 ? m_informationTabs->currentIndex() : -1;
    // Docked, the window as it is: its place, its size unless it is
    // maximized (the size it comes back to), and whether it is. The menus'
    // window of the top-level mode keeps the docked window's values.
    if (m_dockedUIMode) {
        m_appX = x();
        m_appY = y();
        m_appMaximized = isMaximized();
        if (!m_appMaximized) {
            m_appWidth = width();
            m_appHeight = height();
        }
    }
    ok = WriteInt(settings, "AppWindowX", m_appX) && ok;
    ok = WriteInt(settings, "AppWindowY", m_appY) && ok;
    ok = WriteInt(settings, "AppWindowWidth", m_appWidth) && ok;
    ok = WriteInt(settings, "AppWindowHeight", m_appHeight) && ok;
    ok = WriteBool(settings, "AppWindowMaximized", m_appMaximized) && ok;
    ok = WriteBool(settings, "ShowMacToolbar", m_showToolbar) && ok;
    ok = WriteBool(settings, "ShowStatusbar", m_showStatusbar) && ok;
    ok = WriteBool(settings, "ShowActivityLog", m_showActivityLog) && ok;
    ok = WriteBool(settings, "ShowPendingChangelists", m_showPendingChangelists) && ok;
    ok = settings.SetProperty("InformationWindowGeometry", m_informationGeometry.GetSafeStringPtr(), 0) && ok;
    ok = WriteInt(settings, "ShowingInformationTab", tab) && ok;
    ok = WriteBool(settings, "IsDockedUIMode", m_dockedUIMode) && ok;
    settings.SetOnlyWriteSettingsToCache(cacheOnly);
    // A store handed in is written by its owner.
    if (own) ok = settings.SaveProperties() && ok;
    return ok;
}

void CMOXDocWindow::SaveColumnSettingsFromChangelistsPane() {
    if (!m_changelistsPane || !m_changelistsPane->GetTreeWidget()) return;
    CMOXDialogConfigurationManager& layouts = GetDialogConfigurationManager();
    CZQString layout = layouts.GetSavedConfiguration(kMOXDialogType_ChangelistsPane);
    CMOXDialogConfiguration_ChangelistsDlg::BuildCurrentConfigurationUsingCMOXTreeWidget(
        m_changelistsPane->GetTreeWidget(), layout);
    layouts.SetSavedConfiguration(kMOXDialogType_ChangelistsPane, layout);
}

void CMOXDocWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The menu window of the top-level mode keeps the docked size as it was.
    if (!m_dockedUIMode) return;
    m_appMaximized = isMaximized();
    if (m_appMaximized) return;
    m_appWidth = width();
    m_appHeight = height();
}

void CMOXDocWindow::AdjustMinimumSizesForMaximizedWindow(bool resizeIfSmaller) {
    if (!m_dockedUIMode || !m_mdiArea || m_inAdjustMinimumSizes) return;
    m_inAdjustMinimumSizes = true;
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (!active || !active->isMaximized() || !active->isVisible()) {
        setMinimumSize(kMinimumWidth, kMinimumHeight);
        m_inAdjustMinimumSizes = false;
        return;
    }
    const QSize windowMinimum = active->minimumSize().expandedTo(active->minimumSizeHint());
    int minWidth = 0, minHeight = 0;
    int dockArea = 0;
    const bool withDock = m_informationWindow && m_informationWindow->isVisible() &&
                          !m_informationWindow->IsFloating();
    if (withDock) {
        const QSize dock = m_informationWindow->MinimumSizeHint();
        dockArea = m_informationWindow->GetCurrentDockArea();
        if (dockArea == Qt::LeftDockWidgetArea || dockArea == Qt::RightDockWidgetArea) {
            minWidth = dock.width() + windowMinimum.width();
            minHeight = dock.height();
        } else if (dockArea == Qt::TopDockWidgetArea || dockArea == Qt::BottomDockWidgetArea) {
            minWidth = dock.width();
            minHeight = dock.height() + windowMinimum.height();
        }
    }
    const QSize wanted(std::max({minWidth, 0, kMinimumWidth}), std::max({minHeight, 0, kMinimumHeight}));
    if (minimumSize() != wanted) {
        setMinimumSize(wanted);
        if (resizeIfSmaller && (width() < wanted.width() || height() < wanted.height()))
            resize(size().expandedTo(wanted));
    }
    if (dockArea == Qt::LeftDockWidgetArea || dockArea == Qt::RightDockWidgetArea)
        m_informationWindow->SetMaximumWidth(width() - windowMinimum.width(), resizeIfSmaller);
    else if (dockArea == Qt::TopDockWidgetArea || dockArea == Qt::BottomDockWidgetArea)
        m_informationWindow->SetMaximumHeight(height() - windowMinimum.height(), resizeIfSmaller);
    m_inAdjustMinimumSizes = false;
}

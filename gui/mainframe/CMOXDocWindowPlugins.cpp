// The main window's GUI plug-ins: the description files found at start-up
// and added later, and the questions asked across all of them.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CMOXGuiPlugin.h"
#include "records/CMOXContextMenuItems.h"
#include "records/CMOXToolTipShowOptions.h"

namespace {

// The override starts empty, and empty means there is none, so GetDefaultPluginPath works the
// folder out itself. As a function-local static it is built on first use, so setting it early does
// not depend on the order in which other statics are set up.
CZQString& TestPluginFolder() {
    static CZQString folder;
    return folder;
}

QString NativePath(const QFileInfo& info) { return QDir::toNativeSeparators(info.absoluteFilePath()); }

}  // namespace

void CMOXDocWindow::SetDefaultPluginPathForTests(const CZQString& folder) { TestPluginFolder() = folder; }

CZQString CMOXDocWindow::GetDefaultPluginPath() const {
    if (!TestPluginFolder().IsEmpty()) return TestPluginFolder();
    // The application's folder (outside its bundle, or the hosting
    // library's own), then "plugins".
    CZQString folder;
    CMOXApplication::GetApplicationDirectory(folder);
    return CZQStringFromQString(QDir(ToQString(folder)).filePath(QStringLiteral("plugins")));
}

// The default folder is read before the user's folders, so a file reachable through both is loaded
// from the default one and skipped later.
void CMOXDocWindow::InitializeAllPlugins() {
    InitializePluginsForDirectoryPath(GetDefaultPluginPath());
    const CMOXPluginDirectoryList& folders = GetUserOptions().GetPluginDirectories();
    // The list counts from 1, so the loop includes GetCount() itself; with no folders it does not
    // run.
    for (uint32_t i = 1; i <= folders.GetCount(); ++i)
        if (const CMOXPluginDirectory* folder = folders.FetchPluginDirAtNonConst(i))
            InitializePluginsForDirectoryPath(folder->m_path);
    // Run once after all the folders, because InitializePluginsForDirectoryPath only appends
    // plug-ins and leaves their state alone.
    UpdateEnablingAndVisibilityForPlugins();
    // The user's right-click layouts, read once the commands they name are
    // loaded: this record keeps them, and the options read later take over
    // its window and plug-in commands.
    GetUserOptions().SetContextMenuItems(new CMOXContextMenuItems(this));
}

void CMOXDocWindow::InitializePluginsForDirectoryPath(const CZQString& folder) {
    if (folder.IsEmpty()) return;
    const QDir dir(ToQString(folder));
    if (!dir.exists()) return;
    // The same file reached through two folders (or one folder listed
    // twice) is loaded once.
    QStringList loaded;
    // Canonical paths have links resolved. When a folder is listed twice, the second pass finds
    // each file's path here and appends nothing.
    for (const CMOXGuiPlugin* plugin : m_guiPlugins)
        loaded << QFileInfo(ToQString(plugin->GetPath())).canonicalFilePath();
    // Subfolders are not searched. Unsorted leaves the order to the file system, and that order
    // decides which plug-in the Find methods below ask first.
    const QFileInfoList entries =
        dir.entryInfoList(QStringList{QStringLiteral("*.xml")}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!entry.exists() || !entry.isFile()) continue;
        const QString canonical = entry.canonicalFilePath();
        if (loaded.contains(canonical)) continue;
        // Noted at once, so two links to one file inside the same folder also load it only once.
        loaded << canonical;
        m_guiPlugins.append(new CMOXGuiPlugin(this, CZQStringFromQString(NativePath(entry))));
    }
}

void CMOXDocWindow::LoadNewPlugin(const CZQString& path) {
    const QFileInfo info(ToQString(path));
    if (!info.exists() || !info.isFile()) return;
    const QString native = NativePath(info);
    // Letter case is ignored: with x.xml loaded, adding X.XML from the same folder does nothing.
    for (const CMOXGuiPlugin* plugin : m_guiPlugins)
        if (ToQString(plugin->GetPath()).compare(native, Qt::CaseInsensitive) == 0) return;
    m_guiPlugins.append(new CMOXGuiPlugin(this, path));
    // At start-up InitializeAllPlugins does this for the whole set; a plug-in added later needs
    // its own pass, and then the open source views rebuild their menus to take in its commands.
    UpdateEnablingAndVisibilityForPlugins();
    RebuildCustomContextMenus();
}

bool CMOXDocWindow::ValidateContextMenuPluginActions(CMOXPluginAction* action) {
    // A null action, or one allowed in no context menu, has nothing to check and counts as valid.
    if (!action || !action->IsAllowedInAnyContext()) return true;
    bool valid = true;
    // The loop does not stop at the first refusal: each plug-in gets to run its own check, and one
    // refusal makes the result false.
    for (CMOXGuiPlugin* plugin : m_guiPlugins)
        if (!plugin->ValidateContextMenuPluginActions(action)) valid = false;
    return valid;
}

// Plug-ins are asked in load order and the first match wins, so of two commands with the same text
// the later one is not reached. Null means no plug-in has it.
CMOXPluginAction* CMOXDocWindow::FindBranchContextMenuPluginAction(const CZQString& text) const {
    for (const CMOXGuiPlugin* plugin : m_guiPlugins)
        if (CMOXPluginAction* found = plugin->FindBranchContextMenuPluginAction(text)) return found;
    return nullptr;
}

CMOXPluginAction* CMOXDocWindow::FindRepositoryContextMenuPluginAction(const CZQString& text) const {
    for (const CMOXGuiPlugin* plugin : m_guiPlugins)
        if (CMOXPluginAction* found = plugin->FindRepositoryContextMenuPluginAction(text)) return found;
    return nullptr;
}

CMOXPluginAction* CMOXDocWindow::FindFileContextMenuPluginAction(const CZQString& text) const {
    for (const CMOXGuiPlugin* plugin : m_guiPlugins)
        if (CMOXPluginAction* found = plugin->FindFileContextMenuPluginAction(text)) return found;
    return nullptr;
}

void CMOXDocWindow::UpdateEnablingAndVisibilityForPlugins() {
    if (m_guiPlugins.isEmpty()) return;
    // One snapshot serves the whole loop, so the plug-ins all judge by the same state. The test
    // above spares building it when there are none.
    CMOXPluginEnvironment snapshot(this, true);
    for (CMOXGuiPlugin* plugin : m_guiPlugins) plugin->UpdateEnablingAndVisibility(snapshot);
}

void CMOXDocWindow::RebuildCustomContextMenus() {
    if (!m_mdiArea) return;
    for (QWidget* window : GetWindowList())
        if (auto* view = qobject_cast<CMOXSourceView*>(window)) view->RebuildCustomContextMenus();
}

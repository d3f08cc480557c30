#include "gui/framework/document/CMOXBrowsePathMgr.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/coreqt/CZQStringQt.h"

namespace {

const char* const kKeys[] = {
    "BrowsePath_SaveFileListAsSaveAs",      "BrowsePath_GetFileBrowse",
    "BrowsePath_RepoDiffSaveAs",            "BrowsePath_AnnotateResultsSaveAs",
    "BrowsePath_AddFilesDlg",               "BrowsePath_SetWorkingDirectoryBrowse",
    "BrowsePath_BranchMaintSaveAs",         "BrowsePath_ChangelistSaveAs",
    "BrowsePath_ReportSaveAs",              "BrowsePath_ServerLogSaveAs",
    "BrowsePath_DifferencesSelectedFileBrowse", "BrowsePath_PromoteRebasePreviewSaveAs",
    "BrowsePath_TrackChangesSaveAs",        "BrowsePath_AddToShelfDlg",
    "",                                     "BrowsePath_FindInFilesSaveAs",
    "BrowsePath_SaveSupportFile",
};

bool FolderExists(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

}  // namespace

QString CMOXBrowsePathMgr::GetRegKeyNameForBrowser(int kind) {
    if (kind < 1 || kind > static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]))) return QString();
    return QString::fromLatin1(kKeys[kind - 1]);
}

bool CMOXBrowsePathMgr::LoadPathsFromRegistry(bool saveFirst) {
    if (m_changed && saveFirst && !m_paths.empty()) SavePathsToRegistry(false);
    m_paths.clear();
    CZQRegistry settings(CZQRegistryInd::kBrowsePaths, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    for (int kind = 1; kind <= kSaveSupportFile; ++kind) {
        const QString key = GetRegKeyNameForBrowser(kind);
        CZQString value;
        if (key.isEmpty() || !settings.GetProperty(key.toLatin1().constData(), value, 0)) value = "";
        m_paths.push_back(ToQString(value));
    }
    m_changed = false;
    m_loaded = true;
    return true;
}

bool CMOXBrowsePathMgr::SavePathsToRegistry(bool force) {
    if (!m_changed && !force) return true;
    CZQRegistry settings(CZQRegistryInd::kBrowsePaths, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    settings.SetOnlyWriteSettingsToCache(true);
    bool stored = true;
    for (int kind = 1; kind <= static_cast<int>(m_paths.size()); ++kind) {
        const QString key = GetRegKeyNameForBrowser(kind);
        if (key.isEmpty()) continue;
        stored = settings.SetProperty(key.toLatin1().constData(), m_paths[kind - 1].toUtf8().constData(), 0) &&
                 stored;
    }
    settings.SetOnlyWriteSettingsToCache(false);
    const bool written = settings.SaveProperties();
    m_changed = false;
    m_loaded = true;
    return stored && written;
}

QString CMOXBrowsePathMgr::GetPathForBrowse(int kind) const { return ValidKind(kind) ? m_paths[kind - 1] : QString(); }

bool CMOXBrowsePathMgr::SetPathForBrowse(int kind, const QString& path) {
    if (!ValidKind(kind)) return false;
    m_paths[kind - 1] = path;
    return true;
}

QString CMOXBrowsePathMgr::GetDefaultOpenDir(int kind, const QString& proposed) const {
    const QString folder = StandardizeDirPath(proposed);
    if (FolderExists(folder)) return folder;
    return GetStoredDefaultOpenDir(kind);
}

QString CMOXBrowsePathMgr::GetStoredDefaultOpenDir(int kind) const {
    const QString remembered = GetPathForBrowse(kind);
    if (FolderExists(remembered)) return remembered;
    return StandardizeDirPath(QDir::homePath());
}

QString CMOXBrowsePathMgr::getOpenFileName(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                                           const QString& filter, QString* selectedFilter,
                                           QFileDialog::Options options) {
    const QString start = GetDefaultOpenDir(kind, proposed);
    const QString chosen = QFileDialog::getOpenFileName(parent, caption, start, filter, selectedFilter, options);
    if (!chosen.isEmpty()) SaveDirSelectionIfNeeded(kind, start, CutOffFileName(chosen));
    return chosen;
}

QStringList CMOXBrowsePathMgr::getOpenFileNames(int kind, QWidget* parent, const QString& caption,
                                                const QString& proposed, const QString& filter,
                                                QString* selectedFilter, QFileDialog::Options options) {
    const QString start = GetDefaultOpenDir(kind, proposed);
    const QStringList chosen = QFileDialog::getOpenFileNames(parent, caption, start, filter, selectedFilter, options);
    if (!chosen.isEmpty()) SaveDirSelectionIfNeeded(kind, start, CutOffFileName(chosen.first()));
    return chosen;
}

QString CMOXBrowsePathMgr::getSaveFileName(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                                           const QString& filter, QString* selectedFilter,
                                           QFileDialog::Options options, const QString& proposedFileName) {
    const QString start = GetDefaultOpenDir(kind, proposed);
    const QString chosen = QFileDialog::getSaveFileName(parent, caption, SaveDialogStartPath(start, proposedFileName),
                                                        filter, selectedFilter, options);
    if (!chosen.isEmpty()) SaveDirSelectionIfNeeded(kind, start, CutOffFileName(chosen));
    return chosen;
}

QString CMOXBrowsePathMgr::getExistingDirectory(int kind, QWidget* parent, const QString& caption,
                                                const QString& proposed, QFileDialog::Options options) {
    const QString start = GetDefaultOpenDir(kind, proposed);
    const QString chosen = QFileDialog::getExistingDirectory(parent, caption, start, options);
    if (!chosen.isEmpty()) SaveDirSelectionIfNeeded(kind, start, chosen);
    return chosen;
}

bool CMOXBrowsePathMgr::SaveDirSelectionIfNeeded(int kind, const QString& start, const QString& chosen) {
    const QString from = StandardizeDirPath(start);
    const QString to = StandardizeDirPath(chosen);
    if (to.isEmpty() || to == from || !SetPathForBrowse(kind, to)) return false;
    m_changed = true;
    return true;
}

QString CMOXBrowsePathMgr::SaveDialogStartPath(const QString& start, const QString& proposedFileName) {
    if (proposedFileName.isEmpty()) return start;
    QString path = start;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + proposedFileName;
}

QString CMOXBrowsePathMgr::CutOffFileName(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    const int slash = native.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? native : native.left(slash);
}

QString CMOXBrowsePathMgr::StandardizeDirPath(const QString& path) {
    QString folder = QDir::toNativeSeparators(path);
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

// CMOXBrowsePathMgr: the folder each kind of file dialog last chose. The file
// dialogs open through it, start in the caller's folder when that exists,
// else in the remembered one, else in the home folder, and remember a chosen
// folder that differs from where they started. The folders live in their
// own settings file (".corvane/vrmoxbrowsepaths.conf"), one "BrowsePath_"
// key per kind; kind 15 has no key. Folders are kept standardised: native
// separators and no trailing "/" (so "/" itself is empty and never used).
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

class CMOXBrowsePathMgr {
public:
    enum eBrowser : int {
        kSaveFileListAsSaveAs = 1, kGetFileBrowse, kRepoDiffSaveAs, kAnnotateResultsSaveAs, kAddFilesDlg,
        kSetWorkingDirectoryBrowse, kBranchMaintSaveAs, kChangelistSaveAs, kReportSaveAs, kServerLogSaveAs,
        kDifferencesSelectedFileBrowse, kPromoteRebasePreviewSaveAs, kTrackChangesSaveAs, kAddToShelfDlg,
        kUnusedBrowser, kFindInFilesSaveAs, kSaveSupportFile
    };

    CMOXBrowsePathMgr() = default;

    // Reads every kind's folder (saving pending changes first when asked).
    bool LoadPathsFromRegistry(bool saveFirst);
    // Writes the folders when one changed (or force); other keys of the file
    // stay. False when a key could not be stored.
    bool SavePathsToRegistry(bool force);
    // Empty for kind 15 and kinds outside 1 to 17.
    static QString GetRegKeyNameForBrowser(int kind);

    QString GetPathForBrowse(int kind) const;
    bool SetPathForBrowse(int kind, const QString& path);
    // The proposed folder when it exists, else GetStoredDefaultOpenDir.
    QString GetDefaultOpenDir(int kind, const QString& proposed) const;
    // The remembered folder when it exists, else the home folder.
    QString GetStoredDefaultOpenDir(int kind) const;

    QString getOpenFileName(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                            const QString& filter, QString* selectedFilter = nullptr,
                            QFileDialog::Options options = QFileDialog::Options());
    QStringList getOpenFileNames(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                                 const QString& filter, QString* selectedFilter = nullptr,
                                 QFileDialog::Options options = QFileDialog::Options());
    QString getSaveFileName(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                            const QString& filter, QString* selectedFilter = nullptr,
                            QFileDialog::Options options = QFileDialog::Options(),
                            const QString& proposedFileName = QString());
    QString getExistingDirectory(int kind, QWidget* parent, const QString& caption, const QString& proposed,
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    // Remembers the chosen folder when it is not empty and differs (case
    // counts) from the start folder; true when it did.
    bool SaveDirSelectionIfNeeded(int kind, const QString& start, const QString& chosen);
    // Where a save dialog opens: the start folder joined with the proposed name.
    static QString SaveDialogStartPath(const QString& start, const QString& proposedFileName);
    // The part before the last "/" (the whole path when it has none).
    static QString CutOffFileName(const QString& path);
    static QString StandardizeDirPath(const QString& path);

    bool IsChanged() const { return m_changed; }
    bool IsLoaded() const { return m_loaded; }

private:
    bool ValidKind(int kind) const { return kind >= 1 && kind <= static_cast<int>(m_paths.size()); }

    std::vector<QString> m_paths;  // kind n at n - 1
    bool m_changed = false;
    bool m_loaded = false;
};

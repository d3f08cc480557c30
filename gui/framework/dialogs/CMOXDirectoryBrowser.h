// CMOXDirectoryBrowser: the dialogs' picker of local files and folders. It
// shows one folder at a time as a wrapping list or a details table (the two
// views share one selection), with a "Look in" combo box, an up button and a
// view button above and a file-name box and a files-of-type combo box
// below; the name and the type filter the files by pattern (folders always
// show). The view menu switches the view and toggles show all files,
// symbolic links and hidden files. Symbolic links are listed as entries and
// never resolved: a link to a folder opens its target only on a double
// click, and the file collection never walks into one.
//
// The owning dialog sets four view modes (Show All Files on and off, for
// files outside and inside working directories) that the proxy applies.
// The selection becomes file-list entries through GetSelectedFiles (names
// relative to the shown folder) and GetSelectedShelvableFiles (changed files
// of working directories, names relative to their working folder).
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "foundation/text/CZQString.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CMOXDirectoryModel.h"

class CAdvDynamicArray;
class CMOXCachedClientHiddenFile;
class CMOXClientDoc;
class CMOXComboBox;
class CMOXDirectoryComboBox;
class CMOXFileList;
class CMOXFileListObj;
class CMOXMainlineOptions;
class CMOXTreeView;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class Ui_DirectoryBrowser {
public:
    QGridLayout* dirbrowserlayoutmain;
    QHBoxLayout* dirbrowserlayout_2;
    QLabel* m_labelLookIn;
    CMOXDirectoryComboBox* m_comboFolderSelect;
    QPushButton* m_buttonUpFolder;
    QPushButton* m_buttonViewSelect;
    QStackedWidget* m_stackFileView;
    QWidget* m_pageListView;
    QVBoxLayout* dirbrowserlayout_3;
    QListView* m_listviewDirContents;
    QWidget* m_pageTreeView;
    QVBoxLayout* dirbrowserlayout_4;
    CMOXTreeView* m_treeviewDirContents;
    QLabel* m_labelFileName;
    QLineEdit* m_editFileName;
    QLabel* m_labelFilesOfType;
    CMOXComboBox* m_comboFilesOfType;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

namespace Ui {
class DirectoryBrowser : public Ui_DirectoryBrowser {};
}  // namespace Ui

class CMOXDirectoryBrowser : public QWidget, public Ui::DirectoryBrowser {
    Q_OBJECT

public:
    explicit CMOXDirectoryBrowser(QWidget* parent = nullptr);
    ~CMOXDirectoryBrowser() override;

    // Connects the controls, reads the toggles and file types from the
    // document (may be null) and shows the start folder (UTF-8).
    void Init(CMOXClientDoc* doc, const CZQString& startFolder);
    void SetShowAllOptions(DirectoryBrowserViewMode outsideWithShowAll, DirectoryBrowserViewMode outsideWithout,
                           DirectoryBrowserViewMode controlledWithShowAll, DirectoryBrowserViewMode controlledWithout,
                           const CZQString& repository, const CZQString& branch, const CAdvDynamicArray* acceptedCodes,
                           const CMOXMainlineOptions* options);
    void SetDirectory(const QString& path);
    // The shown folder, native separators.
    CZQString CurrentDirectory() const;
    void FixTabOrder(QWidget* before, QWidget* after);
    // The details view's columns, then page, show all, links, hidden, each
    // followed by "|".
    void AppendConfiguration(CZQString& text) const;
    void RestoreConfiguration(const CZQString& details, const CZQString& page, const CZQString& showAll,
                              const CZQString& symbolicLinks, const CZQString& hidden);

    // ---- the selection as file-list entries (CMOXDirectoryBrowserFiles.cpp) ----
    void GetSelectedFiles(bool recursive, bool descendWithoutMetadata, bool addFolderEntries,
                          const CMOXMainlineOptions* options, CMOXFileList& list);
    void GetSelectedShelvableFiles(bool recursive, bool descendWithoutMetadata, const CMOXMainlineOptions* options,
                                   CZQString& branch, CMOXFileList& list);
    void GetFilesWithinDirectory(const QFileInfo& folder, const CZQString& repository, const CZQString& baseFolder,
                                 bool recursive, bool descendWithoutMetadata, bool ignoreWorkingDirectories,
                                 bool onlyChanged, bool topLevel, bool addFolderEntries,
                                 const CMOXMainlineOptions* options, CMOXFileList& list);
    // One entry for a local file or folder, owned by the caller; null for the
    // metadata file, "vssver", and an unchanged file when only changed ones count.
    CMOXFileListObj* BuildMOXFileListObjFromQFileInfo(const QFileInfo& entry, const CZQString& repository,
                                                      const CZQString& baseFolder,
                                                      CMOXCachedClientHiddenFile* metadata, bool onlyChanged);

    CMOXDirectoryModel* GetDirectoryModel() { return &m_directoryModel; }
    CMOXDirectorySortFilterModel* GetProxyModel() { return &m_proxy; }
    CMOXActions* GetActions() { return &m_actions; }
    CMOXPopupMenu* GetViewMenu() { return &m_viewMenu; }
    // The selected rows' entries, in display order.
    QList<QFileInfo> SelectedEntries() const;
    // The model's filter flags for the toggles.
    QDir::Filters FilterFlags() const;

signals:
    void signalHasValidSelection(bool valid);
    void signalHasDirectoryItemSelected(bool selected);
    void signalFileDoubleClicked(QFileInfo info);
    void signalViewingWorkingDir(QString branch, QString repository);

protected slots:
    void slotFolderComboChanged();
    void slotListItemDoubleClicked(const QModelIndex& index);
    void slotSelectionChanged();
    void slotUpFolder();
    void slotViewSelect();
    void slotactionViewList();
    void slotactionViewDetails();
    void slotactionShowAllFiles();
    void slotResetFilterOptions();
    void slotResetNameFilterOptions();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitializeCtrls(const CZQString& startFolder);
    void ApplyViewModes();
    void ShowPage(int page, bool focus);
    static bool IsChecked(const QAction* action) { return action && action->isChecked(); }
    bool HasWorkingDirs() const;
    bool IsValidWorkingDirectory(const CZQString& folder) const;

    CMOXClientDoc* m_pDoc = nullptr;
    CMOXDirectoryModel m_directoryModel;
    CMOXDirectorySortFilterModel m_proxy;
    // The window's command group: this window owns the table and its commands.
    CMOXActions m_actions;
    CMOXPopupMenu m_viewMenu;
    DirectoryBrowserViewMode m_outsideWithShowAll = DirectoryBrowserShowNormal;
    DirectoryBrowserViewMode m_outsideWithout = DirectoryBrowserShowNormal;
    DirectoryBrowserViewMode m_controlledWithShowAll = DirectoryBrowserShowNormal;
    DirectoryBrowserViewMode m_controlledWithout = DirectoryBrowserShowNormal;
};

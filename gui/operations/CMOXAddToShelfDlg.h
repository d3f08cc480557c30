// CMOXAddToShelfDlg: local files put into an existing shelf. A shelf holds
// files of one branch, so the dialog first reads the mainline, branch and
// working directory from the shelf's files. Specific-files mode lists the
// paths the caller hands over (files dropped onto a shelf): a file joins
// when its folder's metadata names the shelf's branch and mainline and the
// file is modified or new there, or, without metadata, when a working
// directory of this computer maps its folder; a folder adds its own files,
// and its sub-folders' once Recursive is checked. Browse mode (no paths)
// shows a folder browser started in a working directory of the branch (or
// mainline) listing modified and new files; without one exec reports it.
//
// At OK every file must lie in the mainline and the branch must not have
// changed; the list then goes to CMOXShelveFilesDlg::AddFilesToShelf. The
// caller reads WasShelved() after exec and refreshes the shelf when set.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "records/CMOXFileListObj.h"

class CMOXCachedClientHiddenFile;
class CMOXDirectoryBrowser;
class CMOXProgressiveDisclosureControl;
class CMOXShelf;
class CMOXTreeWidget;
class CMOXWorkingDirList;
class CZQStringList;
class QCheckBox;
class QComboBox;
class QFileInfo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CMOXAddToShelfDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Neither the shelf nor the paths are owned; absent or empty paths mean
    // browse mode.
    CMOXAddToShelfDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CMOXShelf& shelf,
                      const CZQStringList* specificPaths);
    ~CMOXAddToShelfDlg() override;
    // The size, the local files section and the folder browser, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Set once a file reached the shelf or the upload was cancelled.
    bool WasShelved() const { return m_shelved; }
    const CZQString& GetMainline() const { return m_mainline; }
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetWorkingDirectory() const { return m_workingDirectory; }
    CZQString GetF1HelpAlias() override;

    QGroupBox* m_groupFileSelection = nullptr;
    QStackedWidget* m_stackFiles = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepository = nullptr;
    QLineEdit* m_editRepository = nullptr;
    CMOXDirectoryBrowser* m_paneDirectoryBrowser = nullptr;
    CMOXTreeWidget* m_treewidgetSpecificFiles = nullptr;
    CMOXProgressiveDisclosureControl* m_frameHandleLocal = nullptr;
    QLabel* m_labelHandleLocalFiles = nullptr;
    QComboBox* m_comboHandleLocalFiles = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotRecursiveChanged();
    void slotViewingWorkingDir(const QString& branch, const QString& repository);
    void slotHandleLocalFilesOptionChanged(int index);

private:
    struct Source;  // where a specific file belongs

    void BuildForm();
    void InitializeCtrls();
    void FindShelfPlace();
    void FindStartFolder(CMOXWorkingDirList& folders);
    void InitializeBrowser();
    bool IsSpecificMode() const;
    void PopulateSpecificFileList();
    void PopulateSpecificFile(const QFileInfo& info, const CZQString& path,
                              std::unique_ptr<CMOXCachedClientHiddenFile>& metadata);
    void PopulateSpecificFileListInDir(const QString& folder, bool recursing);
    // False (and the flag set) when the place is not the dialog's.
    bool Matches(const CZQString& branch, const CZQString& repository);
    bool InMainline(const CZQString& repository) const;
    void AddRow(const QString& shown, const CZQString& serverLocation, const QFileInfo& info,
                const Source& source, bool recursive);
    void BuildFinalFileList();
    void BuildFinalFileListSpecific();
    std::shared_ptr<CMOXWorkingDirList> LocalFolders() const;
    CZQString ThisComputer() const;
    CZQString BranchName(uint32_t branchId, const CZQString& mainline) const;

    bool m_shelved = false;
    const CMOXShelf& m_shelf;
    bool m_populated = false;
    bool m_populatedRecursively = false;
    const CZQStringList* m_specificPaths = nullptr;
    uint8_t m_differentMainline = 0;
    uint8_t m_differentBranch = 0;
    uint8_t m_noBranchWorkingDirectory = 0;
    uint8_t m_noMainlineWorkingDirectory = 0;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_workingDirectory;
    CMOXFileList m_finalList;
    uint32_t m_branchId = 0xFFFFFFFFu;
    bool m_browsing = false;  // the browser was set up
};

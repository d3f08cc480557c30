// CMOXAdvancedDiffDlg: compares (or merges) one file with a second side chosen
// in the dialog: the working copy, any local file, the file in a related
// branch, a historic version or an unrelated file on the server. The sides
// go to the document's compare and merge launches, which fetch the versions
// and run the user's tool.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBrowsePathMgr;
class CMOXFileListObj;
class CMOXTreeWidget;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMOXAdvancedDiffDlg : public CMOXDialog {
    Q_OBJECT

public:
    // filePath: the repository path, "/", the file name. An empty version
    // means none given; lookUpVersion asks the server for the current one.
    CMOXAdvancedDiffDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                        const CZQString& version, bool lookUpVersion, const CZQString& workingDir, bool merge,
                        int32_t fileType, const CZQString& encoding, QWidget* parent, bool checkedOutByMe = false,
                        const CZQString& sourceBranch = CZQString(), const CZQString& sourcePath = CZQString(),
                        const CZQString& sourceVersion = CZQString());
    ~CMOXAdvancedDiffDlg() override;
    // The size and the branched files' columns, as the saved layout holds them (version 1; version 0 held the
    // size only).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The first side becomes a choice of the two versions, the checked-out
    // one preselected.
    void enableLocalVersionDiff(const CZQString& currentVersion, const CZQString& checkedOutVersion);
    // The comparison at once, without showing the dialog.
    void DoQuickDiff();
    // Opens the dialog modally for the file dialogs' Differences and Merge.
    static void RegisterAsAdvancedDiffOpener();
    // The directory part's first component.
    static CZQString getBaseMainlineName(const CZQString& repoPath);

    const CZQString& WorkingFilePath() const { return m_workingFilePath; }
    const CZQString& BaseVersion() const { return m_baseVersion; }

    bool m_bChangesMade = false;

    QGroupBox* m_groupFirstFile = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_editFile = nullptr;
    QLabel* m_labelVersionText = nullptr;
    QLineEdit* m_editVersion = nullptr;
    QLabel* m_labelVersionRadio = nullptr;
    QRadioButton* m_radioVersionCurrent = nullptr;
    QRadioButton* m_radioVersionCheckedOut = nullptr;
    QGroupBox* m_groupSecondFile = nullptr;
    QFrame* m_frameStandard = nullptr;
    QFrame* m_frameCopyInWorkDir = nullptr;
    QRadioButton* m_radioCopyInWorkingDir = nullptr;
    QFrame* m_frameSelectedFile = nullptr;
    QRadioButton* m_radioSelectedFile = nullptr;
    QLineEdit* m_editSelectedFile = nullptr;
    QPushButton* m_buttonBrowse = nullptr;
    QFrame* m_frameAdvancedButton = nullptr;
    QPushButton* m_buttonAdvanced = nullptr;
    QFrame* m_frameAdvanced = nullptr;
    QRadioButton* m_radioBranchedFile = nullptr;
    CMOXTreeWidget* m_listBranchedFile = nullptr;
    QRadioButton* m_radioHistoricVersion = nullptr;
    QComboBox* m_comboHistoricVersion = nullptr;
    QRadioButton* m_radioUnrelatedFile = nullptr;
    QLineEdit* m_editUnrelatedFilePath = nullptr;
    QPushButton* m_buttonBrowseUnrelated = nullptr;
    QFrame* m_frameSpecificFile = nullptr;
    QLabel* m_labelSpecificBranch = nullptr;
    QLineEdit* m_editSpecificBranch = nullptr;
    QLabel* m_labelSpecificFile = nullptr;
    QLineEdit* m_editSpecificFile = nullptr;
    QLabel* m_labelSpecificVersion = nullptr;
    QLineEdit* m_editSpecificVersion = nullptr;
    QCheckBox* m_checkAutoMergeFirst = nullptr;
    QPushButton* m_buttonDiff = nullptr;
    QPushButton* m_buttonMerge = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotAdvanced();
    void slotSelectionChanged();
    void slotBranchedFileSelectionChanged();
    void slotEnableSortingOnColumnHeaderClicked(int column);
    void slotBrowseSelectedFile();
    void slotBrowseUnrelatedFile();
    void slotDiff();
    void slotMerge();
    void slotExternalProcessComplete();

protected:
    virtual void InitializeCtrls();

private:
    void BuildForm();
    void SplitFilePath(bool trim, CZQString& directory, CZQString& name) const;
    // The server's record of the first file; null when not found.
    std::unique_ptr<CMOXFileListObj> FetchFileRecord();
    // The server's current version of the first file; false when not found.
    bool LookUpCurrentVersion(CZQString& version);
    void EnableButtons(bool enable);
    bool CompareWithLocal(const CZQString& branch, const CZQString& path, const CZQString& version,
                          const CZQString& localPath);
    bool CompareVersions(const CZQString& branch, const CZQString& path, const CZQString& version);
    QWidget* ToolParent();
    // Into the working file; true when the tool ran.
    bool MergeTwoWay(const CZQString& branch, const CZQString& version, const CZQString& path);
    bool MergeThreeWay(const CZQString& ancestorBranch, const CZQString& ancestorVersion,
                       const CZQString& ancestorPath, const CZQString& branch, const CZQString& version,
                       const CZQString& path);
    // Three-way with the server's common ancestor when it names one.
    bool MergeFrom(const CZQString& branch, const CZQString& version, const CZQString& path);
    // False abandons the merge; record: the file's, when fetched.
    bool PrepareMergeTarget(std::unique_ptr<CMOXFileListObj>& record, bool& checkedOutHere);
    // The undo-check-out offer for an unchanged file, else the check-in prompt.
    void FinishMerge(const CMOXFileListObj* record);

    CZQString m_branch;
    CZQString m_filePath;
    CZQString m_version;
    bool m_lookUpVersion;
    CZQString m_workingDir;
    bool m_merge;
    int32_t m_fileType;
    CZQString m_encoding;
    bool m_checkedOutByMe;
    CZQString m_sourceBranch;
    CZQString m_sourcePath;
    CZQString m_sourceVersion;
    CZQString m_workingFilePath;
    CZQString m_baseVersion;
    CZQString m_currentVersionText;
    CZQString m_checkedOutVersionText;
    CMOXBrowsePathMgr* m_browsePaths = nullptr;
    bool m_quick = false;
    QButtonGroup* m_secondSide = nullptr;
};

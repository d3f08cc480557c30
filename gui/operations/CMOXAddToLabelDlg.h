// CMOXAddToLabelDlg: puts a label on file versions, in three modes: the
// selection of a source view (files, or one repository), one version of one
// file (history), and the file versions of changelists. The run sends one
// label request per repository of the selection, on one connection. What
// it cannot do in an outage already told (no box then) it says in its own
// line (the labels that could not be read) or in the activity log (OK's
// connect refused, as a failed labelling is).
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXEnhancedLabelList;
class CMOXFileList;
class CMOXProgressTarget;
class CZQDropdownData;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class CMOXAddToLabelDlg : public CMOXDialog {
    Q_OBJECT

public:
    // Selection mode.
    CMOXAddToLabelDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline, QWidget* parent,
                      bool filesMode);
    // History mode: filePath is repository path, "/", file name.
    CMOXAddToLabelDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                      const CZQString& version, QWidget* parent);
    // Changelist mode: the versions parallel to the file record ids (both
    // stay the caller's).
    CMOXAddToLabelDlg(CMOXClientDoc* doc, const std::vector<int32_t>& fileIds, const std::vector<int32_t>& versions,
                      const CZQStringList& names, const CZQString& branch, const CZQString& mainline,
                      QWidget* parent);
    ~CMOXAddToLabelDlg() override;

    // Both take ownership and drop what was given before.
    void SetFilesToLabel(CMOXFileList* files);
    void SetLabelList(CMOXEnhancedLabelList* labels);

    // True when the last request succeeded (79 counts as success). With
    // "Version in working directory" each file's version recorded in its
    // working directory is labelled when the local copy is that version
    // unchanged (or an older one unchanged); other files are skipped with a
    // warning, as are cloaked repositories of a recursive selection. A
    // selected repository is labelled through its files.
    virtual bool LabelFiles(CMOXProgressTarget& progress, CMOXFileList* files);
    // The files (not the repositories) of a repository on the dialog's
    // branch into out, sorted, each once.
    void GetFileListForRepo(const CZQString& repository, bool recursive, CMOXFileList& out);
    virtual void InitializeCtrls();
    void UpdateLabelDropDown();
    uint32_t AddHiddenLabelToCombo(const CZQString& name);
    bool CreateNewLabel(uint32_t& id, CZQString& name);

    const CZQDropdownData* GetLabelEntries() const { return m_entries; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFileRepo = nullptr;
    QLineEdit* m_editFileRepo = nullptr;
    QLabel* m_labelLabel = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonBrowseLabels = nullptr;
    // Under the label: why the labels could not be read (hidden otherwise).
    QLabel* m_labelFailure = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QGroupBox* m_groupFileVersion = nullptr;
    QRadioButton* m_radioCurrentVersion = nullptr;
    QRadioButton* m_radioWorkingDirVersion = nullptr;
    QGroupBox* m_groupOptions = nullptr;
    QCheckBox* m_checkRemoveLabelFromPrevious = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotBrowseLabels();

protected:
    CZQString GetF1HelpAlias() override;

private:
    void BuildForm();
    // The label list fetched again for the mainline and branch; false when
    // the fetch failed (the list is left as it was). The line under the
    // label says why the list could not be read, until a fetch succeeds.
    bool FetchLabelList(CMOXResult* failure = nullptr);
    // The entries rebuilt, "<New label>" first, and the combo filled.
    void FillCombo();
    // One label request for the names in the repository; with versions
    // (one per name) those versions are labelled, else the current ones.
    uint8_t SendBatch(CMOXProgressTarget& progress, const CZQString& repository, const CZQStringList& names,
                      const CZQString& comment, const CZQString& labelName, uint32_t labelId,
                      const std::vector<int32_t>* versions = nullptr);

    CZQString m_branch;
    CZQString m_mainline;
    CMOXEnhancedLabelList* m_labels = nullptr;
    CZQDropdownData* m_entries = nullptr;
    bool m_hiddenLabelShown = false;
    CMOXFileList* m_files = nullptr;
    bool m_filesMode = true;
    bool m_updateLabel = true;
    bool m_fixedTarget = false;
    CZQString m_filePath;
    CZQString m_version;
    bool m_changelistMode = false;
    std::vector<int32_t> m_fileIds;
    std::vector<int32_t> m_versions;
    CZQStringList m_names;
};

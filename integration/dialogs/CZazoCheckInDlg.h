// CZazoCheckInDlg: the check-in dialog a host shows before files are checked
// in. The desktop's check-in form (CMOXCheckinForm), preset from the host's
// CZazoCheckinOptions and adapted to the host kind, with the host's own
// Differences, Recursive, code review selection and attach; accepted, the choices (comment, label, local
// file handling, changelist, state, code review, issue links) are written
// back into the set. It checks nothing in itself: the host's check-in runs
// afterwards with the set.
//
//   accept: comment under 4097 bytes (when shown) -> "<New label>" and a new
//     code review made -> skipping the server's auto-merge confirmed ->
//     changelist settled (a new one may be made; hosts that pick it later
//     get id 0) -> accepted.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CMOXCheckinForm.h"

class CConnectionContext;
class CMOXFileList;
class CZazoActionOptions;
class CZazoCheckinOptions;
class CZazoLocationDataList;

extern const char* const kZazoCommentsTooLongText;  // "Comments must be less than %d characters long."
extern const char* const kZazoMultipleBranches;     // "<Multiple branches>"

class CZazoCheckInDlg : public CMOXCheckinForm {
    Q_OBJECT

public:
    // Comments of this many bytes or more are refused.
    static constexpr int kCommentLimit = 4097;

    CZazoCheckInDlg(QWidget* parent, CConnectionContext& context, int32_t host, CZazoCheckinOptions& options,
                    const CZQString& mainline, const CZQString& branch, const CZQStringList& localPaths,
                    const CZQString& filesText);
    ~CZazoCheckInDlg() override;

    // False at once, nothing shown, without options or with a set of another
    // class; else result is the dialog's (1 accepted) and true when the
    // choices were copied out.
    static bool PromptForOptions(QWidget* parent, CConnectionContext& context, int32_t host,
                                 const CZQString& mainline, const CZQString& branch,
                                 const CZQStringList& localPaths, int& result, CZazoActionOptions* options,
                                 bool folderSelection, CMOXFileList* files);
    // The issue tracker's check-in of server locations.
    static bool ZQPromptForOptions(QWidget* parent, CConnectionContext& context,
                                   const CZazoLocationDataList& locations, CMOXFileList* files,
                                   const CZQString& comment, int& result, CZazoActionOptions* options);

    void accept() override;
    // False for a set of another class, or when a "<New label>" is not made.
    virtual bool CopyTo(CZazoActionOptions* options);

    // The labels of the mainline (of every branch for "<Multiple branches>").
    void PopulateLabelCombo(bool includeHidden);
    // The states for the files, the set's target state selected.
    void PerformRefreshOfStateComboBox();
    void HideWorkflowGroup();
    void HideLabelGroup();

    int32_t GetHost() const { return m_host; }
    QCheckBox* m_checkPromptForIntegration = nullptr;
    QCheckBox* m_checkOverwrite = nullptr;
    bool m_folderSelection = false;

public slots:
    void slotZazoDoDiff();
    void slotZazoRecursiveToggle();
    void slotZazoSelectCodeReview();
    void slotZazoAttach();

protected:
    void ChangeStateToggled() override;

private:
    void InitializeCtrls();
    void SelectLocalFilesItem();
    void AddIntegrationPromptBox();
    // The server objects of the local paths, for the attach dialog.
    void BuildIntegrationDialog();

    int32_t m_host;
    CConnectionContext* m_context;
    CZazoCheckinOptions* m_options;
    const CZQStringList* m_localPaths;
    CZQString m_filesText;
    CZQString m_mainlineName;
    CZQString m_branchName;
    // The repositories checked in to, for the changelist's issue-tracker check.
    CZQStringList m_repositories;
    std::unique_ptr<CMOXFileList> m_integrationFiles;
    bool m_integrationFilesBuilt = false;
    // The states were read once for the files: the state box only enables
    // their combo box.
    bool m_statesReadOnce = false;
};

// CMOXCodeReviewAddItemDlg: adds file versions to a code review, an existing
// one chosen from the mainline's unapproved reviews or a new one created
// first from the details typed. Four forms: a repository (its files fetched
// at OK, optionally recursively), a file list, one file with some of its
// versions (and the authors offered for a new review), and labelled files.
// After Accepted callers read GetTargetReviewID.
//
// AddFilesToCodeReview sends the adds of a file list: one file alone, more
// in bundles of 31 under a progress window with Cancel; HandleBundledResponse
// reports one bundle's per-file failures (a duplicate asks Skip, Skip All
// or Cancel).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comms/MOXCodeReviewBundles.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXBranch;
class CMOXCodeReview;
class CMOXCodeReviewDetailsPane;
class CMOXCodeReviewList;
class CMOXComboBox;
class CMOXEnhancedLabelFileList;
class CMOXFileList;
class CMOXFileListObj;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXCodeReviewAddItemDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kNoReview = 0xFFFFFFFFu;
    // Requests per bundle.
    static constexpr uint32_t kBundleSize = 31;
    // The size and the files' and history's columns, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Repository form: the repository's files, fetched at OK.
    CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch, const CMOXFileListObj* repository);
    // Label form: the labelled versions of a mainline.
    CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, CMOXEnhancedLabelFileList* labelFiles,
                             const CZQString& mainline);
    // File-list form: a copy of the files is kept.
    CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch, const CMOXFileList* files,
                             bool noVersions);
    // Single-file form: versions of one file, with the authors of a new review.
    CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch, const CMOXFileListObj* file,
                             const CAdvDynamicArray& versions, const CAdvDynamicArray& authors);
    ~CMOXCodeReviewAddItemDlg() override;

    uint32_t GetTargetReviewID() const { return m_targetReviewID; }
    // The single-file form's versions and the authors of a new review.
    const CAdvDynamicArray& GetVersions() const { return m_versions; }
    const CAdvDynamicArray& GetAuthors() const { return m_authors; }
    const CZQString& GetMainlineName() const { return m_mainline; }
    // Makes current the entry of that review; nothing when none has it.
    void SetSelectedCodeReview(uint32_t reviewID);
    void PopulateCodeReviewComboBox(uint32_t selectID);
    // Whether a file list is held afterwards (the repository form fetches it).
    bool BuildFinalFileList();

    static void AddFilesToCodeReview(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                     uint32_t reviewID, uint32_t branchID, const CMOXFileList* files,
                                     bool noVersions);
    static uint8_t HandleBundledResponse(QWidget* parent, const CMOXResult& sent,
                                         const std::vector<MOXCodeReviewFileVersions>& files,
                                         const std::vector<std::optional<CMOXResult>>& answers, bool& ask);

    // F1's help topic.
    CZQString GetF1HelpAlias() override { return CZQString("AddToCodeReview"); }

    // Makes this dialog the code review list pane's adder of dropped files
    // (a lone repository in its repository form), preset to the review.
    static void RegisterAsDropAdder();

    // Tolerate a file the chosen review holds already.
    bool m_bAllowExistingFile = false;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QLabel* m_labelCodeReview = nullptr;
    CMOXComboBox* m_comboCodeReview = nullptr;
    QPushButton* m_buttonSelectCodeReview = nullptr;
    QGroupBox* m_groupDetails = nullptr;
    CMOXCodeReviewDetailsPane* m_paneDetails = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotCodeReviewChanged();
    void slotSelectCodeReview();

protected:
    bool event(QEvent* event) override;

private:
    CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch);
    void BuildForm();
    void Initialize();
    // The review of the current entry, or null.
    const CMOXCodeReview* CurrentReview() const;
    // The current entry's review into the target, else a new review from
    // the pane; false when that was refused or failed.
    bool ChooseOrCreateTarget();
    bool AcceptSingleFile();
    void AcceptFileList();
    bool AcceptLabelFiles();
    void ShowAddError(uint8_t status);

    uint32_t m_targetReviewID = kNoReview;
    CZQString m_mainline;
    const CMOXBranch* m_branch = nullptr;
    const CMOXFileListObj* m_repository = nullptr;
    std::unique_ptr<CMOXFileList> m_files;
    const CMOXFileListObj* m_singleFile = nullptr;
    CMOXEnhancedLabelFileList* m_labelled = nullptr;
    CAdvDynamicArray m_versions{4};
    CAdvDynamicArray m_authors{4};
    std::unique_ptr<CMOXCodeReviewList> m_reviews;
    bool m_noVersions = false;
    bool m_rememberLast = false;
};

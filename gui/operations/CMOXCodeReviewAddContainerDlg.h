// CMOXCodeReviewAddContainerDlg: "Add Files to Code Review" from a
// container: a source type (changelist, label, or an issue-tracker item
// kind), one container of that type (listed, or picked in its chooser with
// Select...), and the file versions checked in the list. Every checked row
// becomes one add request; all go in one bundle, and each file's failure is
// told in turn ("I&gnore All" stops them). A version already in the review
// (57) is no failure. The list pane reloads once the dialog is accepted.
//
// Layout "CodeReviewAddContainerDlg": "0|W,H|" the source type, then the
// file list's columns.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "comms/MOXCodeReviewBundles.h"
#include "foundation/text/CZQString.h"
#include "gui/browse/CMOXFileVersionSelectionController.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/review/CMOXContainerList.h"

class CMOXCodeReview;
class CMOXComboBox;
class CMOXTreeView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXCodeReviewAddContainerDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kNoReview = 0xFFFFFFFFu;

    CMOXCodeReviewAddContainerDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                  const CMOXCodeReview* review);
    ~CMOXCodeReviewAddContainerDlg() override;

    void SetSourceType(int type);
    int GetSourceType() const;
    void UpdateSourceList();
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    CMOXContainerListController& GetContainerController() { return m_containers; }
    CMOXFileVersionSelectionController& GetFileController() { return m_files; }
    // Tells each failed member of the bundle (57 is none) until the user
    // chooses "I&gnore All".
    static void DisplayErrorsForRequestBundle(QWidget* parent,
                                              const std::vector<MOXCodeReviewFileVersions>& files,
                                              const std::vector<std::optional<CMOXResult>>& answers);
    // Makes this dialog the code review list's Add Files.
    static void RegisterAsContainerAdder();

    QLabel* m_labelCodeReview = nullptr;
    QLineEdit* m_editCodeReview = nullptr;
    CMOXComboBox* m_comboSourceType = nullptr;
    QComboBox* m_comboSource = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    CMOXTreeView* m_treeFiles = nullptr;
    QPushButton* m_buttonAddFiles = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotSourceTypeChanged();
    void slotSourceChanged();
    void slotRowActivated(const QModelIndex& index);
    void slotSelect();
    void slotUpdateButtonEnabling();

private:
    void BuildForm();
    void InitializeCtrls();
    void PopulateSourceTypeCombo();
    // The source row of the kind whose role equals value, selected; false
    // when there is none.
    bool SelectSourceRow(int role, const QVariant& value);

    CZQString m_mainline;
    uint32_t m_reviewID = kNoReview;
    CMOXContainerListController m_containers;
    CMOXFileVersionSelectionController m_files;
};

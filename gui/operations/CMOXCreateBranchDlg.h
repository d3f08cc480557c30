// CMOXCreateBranchDlg: creates a child branch of an existing branch: its
// name and comments, its type (the types the user may create below the
// parent), the versions it is based on (latest, a timestamp, a label, the
// latest in a workflow state), whether removed files come along, how its
// custom fields are filled, and optionally a branch template (a listed one,
// one chosen from the branches that use templates, or one built in the
// template editor) that limits the repositories it carries. OK checks the
// input, sends one add-branch request under a progress dialog and closes as
// accepted only when the server made the branch; GetResultName then names
// it. A refusal keeps the dialog open with what the user entered.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXBranchTemplate.h"

class CMOXEnhancedLabelList;
class CMOXProgressiveDisclosureControl;
class CVRLineEditValidator;
class CZQDropdownData;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

class Ui_CreateBranch {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelParentBranch = nullptr;
    QLineEdit* m_editParentBranch = nullptr;
    QLabel* m_labelRepo = nullptr;
    QLineEdit* m_editRepo = nullptr;
    QLabel* label = nullptr;
    QComboBox* m_comboTemplate = nullptr;
    QPushButton* m_buttonTemplateSelect = nullptr;
    QPushButton* m_buttonTemplateModify = nullptr;
    QLabel* m_labelNewBranch = nullptr;
    QLineEdit* m_editNewBranch = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_editComments = nullptr;
    QLabel* m_labelBranchType = nullptr;
    QComboBox* m_comboBranchType = nullptr;
    CMOXProgressiveDisclosureControl* m_frameCreateBasedOn = nullptr;
    QComboBox* m_comboCreateBasedOnType = nullptr;
    QStackedWidget* m_stackCreateBasedOnType = nullptr;
    QWidget* m_pageLatestVersion = nullptr;
    QWidget* m_pageByTimestamp = nullptr;
    QWidget* m_pageByLabel = nullptr;
    QWidget* m_pageByState = nullptr;
    QDateTimeEdit* m_dtTimestamp = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonSelectLabel = nullptr;
    QComboBox* m_comboState = nullptr;
    QStackedWidget* m_stackIncludeRemoved = nullptr;
    QWidget* m_pageEmpty = nullptr;
    QWidget* m_pageIncludeRemoved = nullptr;
    QCheckBox* m_checkIncludeRemoved = nullptr;
    CMOXProgressiveDisclosureControl* m_frameCustomFieldOptions = nullptr;
    QRadioButton* m_radioSetDefault = nullptr;
    QRadioButton* m_radioCopyAll = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXCreateBranchDlg : public CMOXDialog, public Ui_CreateBranch {
    Q_OBJECT

public:
    // The branch type of the parent (0 workspace, 1 baseline, 2 snapshot).
    using BranchType = int16_t;
    enum Basis { kBasisLatest = 0, kBasisTimestamp = 1, kBasisLabel = 2, kBasisState = 3 };
    // The template box's values: no template, the dialog's own.
    static constexpr int kTemplateNone = -1;
    static constexpr int kTemplateOwn = 0;

    static const char* const kNoName;
    static const char* const kNoLabel;
    static const char* const kNoLabels;
    static const char* const kFutureTimestamp;
    static const char* const kBadCharacters;
    static const char* const kNoType;

    CMOXCreateBranchDlg(CMOXClientDoc* doc, const CZQString& parentBranch, BranchType parentType,
                        const CZQString& repositoryPath, QWidget* parent);
    ~CMOXCreateBranchDlg() override;

    // The size and the two sections' states.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The new branch's name as sent, after exec returned 1.
    const CZQString& GetResultName() const { return m_resultName; }
    const CZQString& GetRepositoryPath() const { return m_repositoryPath; }
    const CMOXBranchTemplate& GetOwnTemplate() const { return m_ownTemplate; }

public slots:
    void accept() override;

protected slots:
    void slotBranchTypeChanged(const QString& type);
    void slotCreateBasedOnTypeChanged(int index);
    void slotSelectLabel();
    void slotSelectedTemplateChanged(int index);
    void slotSelectTemplate();
    void slotModifyTemplate();

private:
    void InitializeCtrls();
    void FillBranchTypes();
    void FillStates();
    bool PopulateTemplateCombo();
    bool PopulateLabelCombo(bool includeHidden);
    bool modifyBranchTemplate();
    void UpdateRepositoryPathBasedOnTemplate(const CMOXBranchTemplate& branchTemplate);
    int SelectedTemplateValue() const;
    CZQString Mainline() const;

    CZQString m_resultName;
    CZQString m_parentBranch;
    BranchType m_parentType;
    CZQString m_repositoryPath;
    std::unique_ptr<CMOXEnhancedLabelList> m_labels;
    std::unique_ptr<CZQDropdownData> m_labelEntries;
    CMOXBranchTemplate m_ownTemplate;
    std::unique_ptr<CMOXBranchTemplateList> m_templates;
    CVRLineEditValidator* m_validator = nullptr;
};

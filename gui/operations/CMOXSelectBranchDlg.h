// The two branch pickers.
//
// CMOXSelectBranchDlg, "Select Branch": one branch among those that hold
// files attached to one issue-tracker item, each with its number of files;
// OK (enabled with a selected row) chooses the current row's branch.
// Registered at start as the operation dialogs' branch picker.
//
// CMOXSelectBranchTemplateDlg, "Select Branch Template": the template of one
// of the branches that use templates, its included repositories in full and
// its excluded ones relative to the included ones' common base ("." and the
// rest of the path); Select needs a current row. The create branch dialog
// opens it.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CAdvDynamicArray;
class CMOXBranchTemplate;
class CMOXBranchTemplateList;
class CMOXTreeWidget;
class CZQStringList;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct CMOXBranchPickRequest;

class Ui_SelectBranchForDefect {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelNumber = nullptr;
    QLineEdit* m_editNumber = nullptr;
    QLabel* m_labelSummary = nullptr;
    QLineEdit* m_editSummary = nullptr;
    QLabel* m_labelFileCount = nullptr;
    QLineEdit* m_editFileCount = nullptr;
    CMOXTreeWidget* m_treeBranches = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonOK = nullptr;
};

class CMOXSelectBranchDlg : public CMOXDialog, public Ui_SelectBranchForDefect {
    Q_OBJECT

public:
    // The lists stay the caller's; only their common length is listed.
    CMOXSelectBranchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQStringList& branches,
                        const CAdvDynamicArray& counts);
    ~CMOXSelectBranchDlg() override;

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    void SetDefectInfo(const CZQString& number, const CZQString& summary);
    const CZQString& GetSelectedBranch() const { return m_selectedBranch; }

    // The opener of the operation dialogs' branch picker.
    static bool PickBranch(const CMOXBranchPickRequest& request, CZQString& chosen);
    static void RegisterAsBranchPicker();

    int exec() override;

public slots:
    void accept() override;
    void slotUpdateButtonEnables();

protected:
    virtual void InitializeCtrls(const CZQStringList& branches, const CAdvDynamicArray& counts);

private:
    CZQString m_selectedBranch;
};

class Ui_CMOXSelectBranchTemplateDlg {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxParent = nullptr;
    QLabel* m_labelParentBranch = nullptr;
    QLineEdit* m_editParentBranch = nullptr;
    QLabel* m_labelTemplates = nullptr;
    CMOXTreeWidget* m_treeTemplates = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXSelectBranchTemplateDlg : public CMOXDialog, public Ui_CMOXSelectBranchTemplateDlg {
    Q_OBJECT

public:
    static const char* const kNoTemplateSelected;  // "No branch template selected."

    // templates may be null and stays the caller's.
    CMOXSelectBranchTemplateDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& parentBranch,
                                const CMOXBranchTemplateList* templates);
    ~CMOXSelectBranchTemplateDlg() override;

    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    // The current row's template; nothing without a row or a list.
    void getBranchTemplate(CMOXBranchTemplate& out) const;
    // A column's text: the included paths whole, or the excluded ones after
    // the included paths' common base; a line break before the part that
    // brings a line's length to 81 or more.
    static CZQString populateTreeItemText(const CMOXBranchTemplate& branchTemplate, bool excluded);

public slots:
    void accept() override;

protected:
    virtual void InitializeCtrls();

private:
    CZQString m_parentBranch;
    const CMOXBranchTemplateList* m_templates;
};

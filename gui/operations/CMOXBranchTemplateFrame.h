// CMOXBranchTemplateFrame: whether a branch uses a repository template and
// which repositories the template includes and excludes, with Modify to
// choose between no template and one edited in the template editor frame.
// Its hosts (the branch template dialog and the Template tab of the branch
// properties) fill it with setupFrame, and on OK ask
// validateAndPromptForChanges, then submitTemplateChanges when that reported
// a change, then showFinalPrompts when the submission succeeded. The server
// learns nothing before submitTemplateChanges.
//
// CMOXBranchTemplateDlg, "Branch Template": the frame with OK and Cancel,
// opened by the branch maintenance dialog's Edit Template; OK closes only
// when nothing changed or the change was stored.
#pragma once

#include <QWidget>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXBranchTemplate.h"

class CMOXClientDoc;
class CMOXEditBranchTemplateFrame;
class CMOXTreeWidget;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class Ui_CMOXBranchTemplateFrame {
public:
    void setupUi(QWidget* frame);
    void retranslateUi(QWidget* frame);

    QGridLayout* gridLayout = nullptr;
    QGroupBox* m_pGroupUseTemplates = nullptr;
    QRadioButton* m_radioNoTemplate = nullptr;
    QRadioButton* m_radioUseTemplate = nullptr;
    QPushButton* m_buttonModify = nullptr;
    QStackedWidget* m_stackTemplates = nullptr;
    QWidget* m_stackpageViewTemplate = nullptr;
    CMOXTreeWidget* m_treeTemplateItems = nullptr;
    QWidget* m_stackpageModifyTemplate = nullptr;
    QGridLayout* m_layoutModifyTemplate = nullptr;
    CMOXEditBranchTemplateFrame* m_editBranchTemplateFrame = nullptr;
};

class CMOXBranchTemplateFrame : public QWidget, public Ui_CMOXBranchTemplateFrame {
    Q_OBJECT

public:
    explicit CMOXBranchTemplateFrame(QWidget* parent = nullptr);
    ~CMOXBranchTemplateFrame() override;

    // mainline: the mainline's name, or a repository path that starts with it.
    void setupFrame(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline);
    // True when the host may go on; changed tells whether there is something
    // to submit.
    bool validateAndPromptForChanges(bool& changed);
    // 0 on success or with nothing to do; a failure has been shown.
    uint8_t submitTemplateChanges();
    // The offer to rebase repositories the template now includes.
    bool showFinalPrompts();
    void populateTemplatedItemList(const CMOXBranchTemplate* branchTemplate);

    bool IsModifiable() const { return m_mayModify; }
    const CMOXBranchTemplate* GetCurrentTemplate() const { return m_currentTemplate.get(); }

public slots:
    void slotRadioSelectionChanged();
    void slotModifyTemplate();

private:
    void InitializeData();
    CZQString MainlineName() const;
    uint32_t ArchiveIdOf(const CZQString& path) const;
    // The template with only the repository path included.
    std::unique_ptr<CMOXBranchTemplate> RootOnly(const CZQString& path) const;

    CMOXClientDoc* m_doc = nullptr;
    CZQString m_branch;
    CZQString m_mainline;
    std::unique_ptr<CMOXBranchTemplate> m_currentTemplate;
    CMOXBranchTemplate m_editedTemplate;
    bool m_mayModify = false;
    bool m_modifyStarted = false;
};

class Ui_CMOXBranchTemplateDlg {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    CMOXBranchTemplateFrame* m_branchTemplateFrame = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXBranchTemplateDlg : public CMOXDialog, public Ui_CMOXBranchTemplateDlg {
    Q_OBJECT

public:
    CMOXBranchTemplateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline);
    ~CMOXBranchTemplateDlg() override;
    CZQString GetF1HelpAlias() override { return CZQString("BranchTemplateBranchMaintenance"); }

public slots:
    void accept() override;

private:
    void InitializeCtrls(const CZQString& branch, const CZQString& mainline);
};

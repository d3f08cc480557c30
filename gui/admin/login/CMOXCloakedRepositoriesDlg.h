// CMOXCloakedRepositoriesDlg: the current user's cloaked repositories (branch
// and repository path), searchable, with Uncloak for the selected rows.
// Uncloaking only takes the entries out of the document's list; the caller
// reads WasUncloaked after the dialog closed and saves the list.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXClientDoc;
class CVRQSearchLineEdit;
class CVRQSimpleTreeView;
class CZQStringList;
class QPushButton;

class CMOXCloakedRepositoriesDlg : public CMOXDialog {
    Q_OBJECT

public:
    // mainlines (not owned, may be null): only entries whose repository path
    // lies in one of these mainlines are listed, once per matching name.
    CMOXCloakedRepositoriesDlg(CMOXClientDoc* doc, const CZQStringList* mainlines, QWidget* parent);
    ~CMOXCloakedRepositoriesDlg() override;
    // The size and the list's columns and sort, as the saved layout holds them.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void InitializeCtrls();
    void RefreshCloakedList();
    bool WasUncloaked() const { return m_uncloaked; }

    CVRQSearchLineEdit* m_editFind = nullptr;
    CVRQSimpleTreeView* m_listCloakedRepositories = nullptr;
    QPushButton* m_buttonUncloak = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotUpdateButtonEnables();
    void slotDoUncloak();

private:
    const CZQStringList* m_mainlines;
    bool m_uncloaked = false;
};

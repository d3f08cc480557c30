// CMOXRetrieveUserDlg: lists the users of the global user directory that the
// server does not hold yet (the names given are hidden, one global user each;
// "system" never shows; inactive users only while asked for), and asks the
// server to take over the selected ones. Accepted only once the server has
// done so; a refusal keeps the rows and the selection.
//
// Layout: "0|W,H|" then the list's columns.
#pragma once

#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CVRUser;
class CVRUserList;
class QCheckBox;
class QLabel;
class QPushButton;

class CMOXRetrieveUserDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXRetrieveUserDlg(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& existing);
    ~CMOXRetrieveUserDlg() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    QLabel* m_plabelDescription = nullptr;
    CMOXTreeWidget* m_plistviewUsers = nullptr;
    QCheckBox* m_pcheckInactiveOnly = nullptr;
    QPushButton* m_pbuttonAdd = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;
    void slotShowInactiveUsers(bool show);
    void slotUpdateButtonEnables();

private:
    void BuildForm();
    void InitializeCtrls(const CZQStringList& existing);
    void AddUserToListView(const CVRUser* user);

    std::unique_ptr<CVRUserList> m_users;
};

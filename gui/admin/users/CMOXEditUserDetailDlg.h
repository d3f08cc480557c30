// CMOXEditUserDetailDlg: views, adds or edits one user at a time, stepping
// through the copies of users it was given (it owns them). Info (phones,
// e-mail with the line telling why the user cannot receive mail, password),
// Groups (moved between two lists; the moves wait in m_GroupsAdded and
// m_GroupsRemoved until the save), Address and Notes (with the former user
// names). A directory (LDAP) user's contact fields, password and address are
// read-only. OK and, in edit mode, Previous and Next save through
// SaveRecord: only the changed parts of the user go in one set-user-info
// request (or a change-password request when only one's own password
// changed), then one group request per group joined or left. A refused group
// request is told and the save goes on: the user's part is saved, and the
// users window shows the membership the server holds. The password is
// never logged or shown: a stored user's field holds "********", which
// counts as unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXSecurityGroupList;
class CMOXUserDetail;
class CMOXUserDetailList;
class CVRLineEditValidator;
class CVRTextEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;

class CMOXEditUserDetailDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum eViewMode : int32_t { kViewModeView = 0, kViewModeAdd = 1, kViewModeEdit = 2 };

    // The list (owned from here on; null to add) and the record id of the
    // user shown first (the first one when no record has it).
    CMOXEditUserDetailDlg(QWidget* parent, CMOXClientDoc* doc, eViewMode mode, CMOXUserDetailList* users,
                          uint32_t recordId);
    ~CMOXEditUserDetailDlg() override;
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    static QString GetCaption(int mode);
    int exec() override;
    // False: the dialog stays on the record (a check failed, the rename was
    // declined, the connection failed or the server refused the user).
    bool SaveRecord();
    // Why the shown user cannot receive e-mail; empty when it can or
    // without a record.
    CZQString GenerateEmailWarningText() const;

    const CMOXUserDetail* GetUser() const { return m_pUser; }
    const CZQStringList& GetGroupsRemoved() const { return m_GroupsRemoved; }

    QLineEdit* m_peditFirstName = nullptr;
    QLineEdit* m_peditInitials = nullptr;
    QLineEdit* m_peditLastName = nullptr;
    QLineEdit* m_peditUsername = nullptr;
    QTabWidget* m_ptabctrl = nullptr;
    QComboBox* m_pcomboPhoneType1 = nullptr;
    QLineEdit* m_plineeditPhoneNum1 = nullptr;
    QComboBox* m_pcomboPhoneType2 = nullptr;
    QLineEdit* m_plineeditPhoneNum2 = nullptr;
    QComboBox* m_pcomboEmailType = nullptr;
    QLineEdit* m_plineeditEmailAddress = nullptr;
    QLabel* m_plabelEmailWarning = nullptr;
    QGroupBox* m_groupPassword = nullptr;
    QLineEdit* m_peditPassword = nullptr;
    QLineEdit* m_peditConfirmPassword = nullptr;
    QListWidget* m_plistboxGroups = nullptr;
    QListWidget* m_plistboxMemberGroups = nullptr;
    QPushButton* m_pbuttonAddGroup = nullptr;
    QPushButton* m_pbuttonRemoveGroup = nullptr;
    QLineEdit* m_plineeditCompany = nullptr;
    CVRTextEdit* m_pricheditCompanyAddr = nullptr;
    CVRTextEdit* m_pricheditNotes = nullptr;
    QLabel* m_plabelOldNames = nullptr;
    QPlainTextEdit* m_ptextOldNames = nullptr;
    QPushButton* buttonPrevious = nullptr;
    QPushButton* buttonNext = nullptr;
    QLabel* m_plabelActive = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;
    void slotAddGroup();
    void slotRemoveGroup();
    void slotDoubleClickedGroups(QListWidgetItem* item);
    void slotDoubleClickedMemberGroups(QListWidgetItem* item);
    void slotUpdateEmailWarningText();
    void slotNextClicked();
    void slotPreviousClicked();

private:
    void BuildForm();
    void PopulateFields();
    void PopulateInfoPage();
    void PopulateGroupsPage();
    void PopulateAddressPage();
    void PopulateEmailPhonePage();
    void InitializeNotesPage();
    void SetSecurity();
    void SetStatusLabel();
    void UpdatePreviousNextButtons();
    void MoveSelected(QListWidget* from, QListWidget* to, CZQStringList& into, CZQStringList& outOf);
    void MoveOne(QListWidgetItem* item, QListWidget* from, QListWidget* to, CZQStringList& into,
                 CZQStringList& outOf);
    void Step(bool next);
    bool IsLDAPUser() const;
    bool IsOwnRecord() const;
    bool CanUserDo(uint32_t command) const;
    void ReadOnly(QWidget* control, bool readOnly);
    // The user's position in the list, 1-based; 0 when absent.
    uint32_t PositionOf(const CMOXUserDetail* user) const;

    CMOXUserDetail* m_pUser = nullptr;
    CMOXUserDetailList* m_pUserList = nullptr;
    CMOXSecurityGroupList* m_pSecurityGroupList = nullptr;
    eViewMode m_eViewMode;
    CZQStringList m_GroupsAdded;
    CZQStringList m_GroupsRemoved;
    CVRLineEditValidator* m_Validator = nullptr;
};

// CMOXCustomFieldMultiListMatchDlg: the rule dialog of a set of values (file
// types, states, local file statuses, users, security groups, a list custom
// field's values): a modifier (is in list, is not in list, and "is not set"
// when offered), all values or the ticked ones (or, for users, the current
// user), and the list of check-box rows. It writes list field, user,
// record-id list, local file status and group id rules. Values a rule names
// that the list no longer holds are added as rows: a record id as an
// unticked "<id: N>", a user name ticked with the id the rule gave it, so
// that OK keeps both.
//
// CMOXCodeReviewStatusMultiListMatchDlg: the same over code review statuses,
// code review file statuses, or both with a box to switch.
#pragma once

#include <QList>
#include <functional>
#include <QMap>
#include <QStringList>

#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"

class CMOXGroupIdRule;
class CMOXListFieldRule;
class CMOXLocalFileStatusRule;
class CMOXRecordIDListRule;
class CMOXUserRule;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class CMOXCustomFieldMultiListMatchDlg : public CMOXCustomFieldMatchDlg {
    Q_OBJECT

public:
    CMOXCustomFieldMultiListMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title, const QPixmap* icon,
                                     bool firstFlag, bool usersMode, bool offerNotSet, bool statusesWording);
    ~CMOXCustomFieldMultiListMatchDlg() override;

    void AddToSelectionList(const QString& text, int data, bool grayed = false);
    // A row of a name from the server (a user, a list value, a group, a
    // state): it shows the shown form and keeps the name's own bytes, which
    // the rule takes and is matched by (ValueOf).
    void AddNameToSelectionList(const CZQString& name, int data, bool grayed = false);
    // The row's name: its own bytes, or the text of a row of the client's
    // own words.
    static CZQString ValueOf(const QListWidgetItem& item);
    void AddUserListToSelectionList(bool withSpecialUser);
    void AddCustomFieldListItemsToSelectionList(uint32_t fieldId);
    void AddLocalFileStatusTypesToSelectionList();
    void AddFileTypesToSelectionList();
    void AddSecurityGroupNamesToSelectionList();
    void SetCheckboxTextToShowGrayedItems(const QString& text, bool checked);
    virtual void ShowSecondaryTypeSelection(const QStringList& entries, const QString& label);
    int GetSecondarySelectionIndex() const;
    void RemoveInactiveUsers();
    QList<int> GetSelectedListData() const;
    void EnableSelectionList(bool enable);

    void SetDataFromRule(const CMOXListFieldRule& rule);
    void GetDataIntoRule(CMOXListFieldRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    void SetDataFromRule(const CMOXUserRule& rule);
    void GetDataIntoRule(CMOXUserRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    void SetDataFromRule(const CMOXRecordIDListRule& rule);
    void GetDataIntoRule(CMOXRecordIDListRule& rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;
    void SetDataFromRule(const CMOXLocalFileStatusRule& rule);
    void GetDataIntoRule(CMOXLocalFileStatusRule& rule, CMOXRule::RuleTypeCategory category,
                         uint32_t fieldId) const;
    void SetDataFromRule(const CMOXGroupIdRule* rule);
    void GetDataIntoRule(CMOXGroupIdRule* rule, CMOXRule::RuleTypeCategory category, uint32_t fieldId) const;

    // The trigger's "User performing event": all users "not in list" lets
    // no event pass, which OK refuses.
    bool m_eventUserRestriction = false;

    QComboBox* m_comboSecondaryType = nullptr;
    QLabel* m_labelSecondary = nullptr;
    QComboBox* m_comboModifier = nullptr;
    QGroupBox* m_groupChoice = nullptr;
    QRadioButton* m_radioCurrentUser = nullptr;
    QRadioButton* m_radioAll = nullptr;
    QRadioButton* m_radioSelected = nullptr;
    QListWidget* m_listValues = nullptr;
    QPushButton* m_buttonSelectAll = nullptr;
    QPushButton* m_buttonSelectNone = nullptr;
    QCheckBox* m_checkShowGrayed = nullptr;

public slots:
    void accept() override;
    void slotSelectAll();
    void slotSelectNone();
    void slotCurrentUserToggled(bool on);
    void slotAllItemsToggled(bool on);
    void slotSelectedItemsToggled(bool on);
    void slotComboIsIsNotChanged(int index);
    void slotMirrorSelectionToList();
    void slotShowGrayedItemsToggled();

protected:
    CZQString GetF1HelpAlias() override { return CZQString("RestrictionList"); }
    void SetRadioTexts(const char* all, const char* selected);
    // The modifier box refilled with the plain or the in-list texts, its
    // index kept.
    void RefillModifier(bool inList);
    void SetModifierFromRule(int16_t modifier, bool notSetKept);
    void TickOnly(const std::function<bool(const QListWidgetItem&)>& ticked);
    // The first row of that name, or -1.
    int RowNamed(const CZQString& name) const;
    // The row of the first name listed after that position, or the end.
    int RowOfLaterName(const CZQStringList& names, uint32_t after) const;
    void KeepUnlistedUsers(const CMOXUserRule& rule);
    // The ids OK writes for a ticked user row: those the rule wrote for it
    // when they are more than its own id, else its id.
    static QList<uint32_t> RuleIdsOf(const QListWidgetItem& item);
    static void CarryRuleIds(QListWidgetItem& item, const QList<uint32_t>& ids);
    static constexpr int kRuleIdsRole = Qt::UserRole + 1;

    bool m_usersMode;
    bool m_offerNotSet;
    QMap<int, bool> m_activeUsers;
};

class CMOXCodeReviewStatusMultiListMatchDlg : public CMOXCustomFieldMultiListMatchDlg {
    Q_OBJECT

public:
    // statusKind 0: code review statuses, 1: code review file statuses, 2:
    // both, with the box to switch.
    CMOXCodeReviewStatusMultiListMatchDlg(QWidget* parent, CMOXClientDoc* doc, const QString& title,
                                          const QPixmap* icon, short statusKind);

    void SetCodeReviewStatusTypesToSelectionList();
    void SetCodeReviewFileStatusTypesToSelectionList();
    void ShowSecondaryTypeSelection(const QStringList& entries, const QString& label) override;

public slots:
    void slotTypeChanged();

private:
    short m_statusKind;
};

// CMOXTriggerEditDlg: adds or edits a server trigger, or one of the user's
// own e-mail notifications (personal mode). Every control edits a private
// working copy (a clone of the caller's trigger, or a new one); OK checks it
// and hands its address back through the caller's pointer, and the caller
// sends it before the dialog goes. Cancel discards the copy.
//
// Tabs: Trigger When (the event, before or after it, and the rule narrowing
// it), Preconditions (branch and repository, rules on built-in fields and on
// custom fields) and Actions (the ordered actions, each edited in
// CMOXAddEditTriggerActionDlg). The summary box always describes the
// working copy.
//
// The sources: CMOXTriggerEditDlg.cpp (form, actions, saving),
// CMOXTriggerEditDlgLists.cpp (the Trigger When and Preconditions lists),
// CMOXTriggerEditDlgSummary.cpp (the sentences) and
// CMOXTriggerEditDlgConditions.cpp (the reactions to clicks in the two lists,
// the rule phrases and the e-mail template dialog's seam).
#pragma once

#include <memory>

#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBranch;
class CMOXRule;
class CMOXRuleList;
class CMOXRuleListWidget;
class CMOXTrigger;
class CMOXTriggerAction;
class CMOXTriggerEmailAction;
class CVRRadioListDelegate;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class CMOXTriggerEditDlg : public CMOXDialog {
    Q_OBJECT

public:
    // trigger null asks for a new trigger; on OK it receives the working
    // copy's address (still the dialog's). readOnly: look, change nothing.
    CMOXTriggerEditDlg(CMOXClientDoc* doc, bool personal, CMOXTrigger*& trigger, QWidget* parent,
                       bool readOnly = false);
    ~CMOXTriggerEditDlg() override;

    // ---- sentences (CMOXTriggerEditDlgSummary.cpp) ----
    static QString GetSummaryTextForTrigger(CMOXClientDoc* doc, const CMOXTrigger* trigger, bool notification);
    static QString GetSummaryTextForAction(CMOXClientDoc* doc, const CMOXTriggerAction* action, bool repoEvent);
    static QString GetStringForUserInGroupRule(CMOXClientDoc* doc, const CMOXRule* rule);
    // The phrase of one precondition rule, or empty when the kind of trigger
    // does not show it (CMOXTriggerEditDlgConditions.cpp).
    static QString GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule, bool repoEvent, bool codeReview);
    // The shown form of the rule's custom field name, for its sentences.
    static QString GetCustomFieldNameFromRule(CMOXClientDoc* doc, const CMOXRule* rule);
    // A record-id list rule's sentence with the names of the states or
    // statuses it lists, as a row of one line shows it (its values and the
    // names from the server escaped).
    static CZQString GetSummaryTextWithNames(CMOXClientDoc* doc, const CMOXRule* rule, const CZQString& prefix);

    // Whether the repository path lies in the branch's mainline (the first
    // path components, trimmed of slashes, compared with case).
    static bool IsRepoWithinThisMainline(const CZQString& repository, const CMOXBranch* branch);
    // Whether any row has its radio state set; false for no list.
    static bool ListContainsCheckedItem(QListWidget* list);

    // The e-mail template dialog on an action's templates; false when it
    // was not confirmed (or there is none). Available tells whether this
    // client has that dialog (CMOXTriggerEditDlgConditions.cpp).
    static bool EmailTemplateDialogAvailable();
    static bool RunEmailTemplateDialog(CMOXClientDoc* doc, QWidget* parent, CMOXTriggerEmailAction* action,
                                       bool personal, bool codeReview);

    const CMOXTrigger* GetWorkingTrigger() const { return m_trigger.get(); }
    CMOXTrigger* GetWorkingTrigger() { return m_trigger.get(); }

    // ---- form ----
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QTabWidget* m_tabwidgetTriggers = nullptr;
    QWidget* m_tabTriggerWhen = nullptr;
    QWidget* m_tabPreConditions = nullptr;
    QWidget* m_tabActions = nullptr;
    QRadioButton* m_radioPreTrigger = nullptr;
    QRadioButton* m_radioPostTrigger = nullptr;
    QListWidget* m_listTriggerWhen = nullptr;
    CMOXRuleListWidget* m_listPreConditions = nullptr;
    QListWidget* m_listActions = nullptr;
    QPushButton* m_buttonTop = nullptr;
    QPushButton* m_buttonMoveUp = nullptr;
    QPushButton* m_buttonMoveDown = nullptr;
    QPushButton* m_buttonBottom = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonEdit = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QLabel* m_labelErrorMessage = nullptr;
    QLabel* m_labelSummary = nullptr;
    QTextEdit* m_editSummary = nullptr;
    QCheckBox* m_checkEnabled = nullptr;
    QCheckBox* m_checkDisableAfterRun = nullptr;
    QCheckBox* m_checkConsolidateEmailNotif = nullptr;
    QPushButton* m_buttonEditEmailTemplate = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotUpdateButtonEnables();
    void slotAddTriggerAction();
    void slotEditTriggerAction();
    void slotDeleteTriggerAction();
    void slotMoveTriggerActionTop();
    void slotMoveTriggerActionUp();
    void slotMoveTriggerActionDown();
    void slotMoveTriggerActionBottom();
    void slotEnableTriggerToggled(bool on);
    void slotDisableAfterRunOnceToggled(bool on);
    void slotConsolidateToggled(bool on);
    void slotEditEmailTemplate();
    void slotPostTriggerRadioToggled(bool on);
    // The reactions to the two lists (CMOXTriggerEditDlgConditions.cpp).
    void slotPreConditionChanged(QListWidgetItem* item);
    void slotTriggerWhenChanged(QListWidgetItem* item);
    void slotMouseButtonDblClickOnListTriggerWhen();

protected:
    virtual void InitializeCtrls();
    void GetTriggerToDlg();
    void SetDlgReadOnly();
    void RedrawTriggerActions();
    void RefreshSummary();
    void ShowDeletedFieldsWarning();

    // ---- the two lists (CMOXTriggerEditDlgLists.cpp) ----
    void RebuildPreConditions();
    void RebuildTriggerWhen();
    void SetTriggerWhenEventFromItem(QListWidgetItem* item);
    bool SetPrePostEventSetting();
    bool SetEventCanOnlyBePreTrigger();
    bool SetEventCanOnlyBePostTrigger();
    void SetEventCanBeBothPreAndPost();
    static bool isListWidgetItemChecked(const QListWidgetItem* item);
    // Takes the set-aside rule out of the trigger-when rules, then empties
    // them.
    void ClearTriggerWhenRules();
    // Removes and deletes every action that is neither a script nor an
    // e-mail action.
    void RemoveActionsOtherThanScriptAndEmail();
    bool HasActionsOtherThanScriptAndEmail() const;
    // The Yes/No question of the lists and of OK ("Trigger"); true for Yes.
    // True to go on: on Yes only, or, with onlyNoStops, on any answer but
    // No (closing the box included).
    bool AskYesNo(const char* text, bool onlyNoStops = false);
    QListWidgetItem* TriggerWhenItemWithCode(int code) const;

    bool m_personal;
    bool m_readOnly;
    bool m_newTrigger = false;
    CMOXTrigger*& m_result;
    std::unique_ptr<CMOXTrigger> m_trigger;
    QButtonGroup* m_timingGroup = nullptr;
    CVRRadioListDelegate* m_radioDelegate = nullptr;
    int m_currentTriggerWhenRow = -1;
    // Set while the timing an event requires is taken without asking.
    bool m_skipTimingQuestions = false;
    std::unique_ptr<CMOXRuleList> m_setAsidePreConditions;
    std::unique_ptr<CMOXRule> m_setAsideTriggerWhen;

private:
    void BuildForm();
    void MoveSelectedAction(int where);
    bool IsDeletedCustomFieldAction(const CMOXTriggerAction* action) const;
    void OpenActionDialog(CMOXTriggerAction** action);
};

// What a trigger does when it fires, in the order of its action list: deny
// the event with a message (1), set or extend the event's comment (2), run a
// script (3), send e-mail (4), set a custom field (5), set a file's workflow
// state (6). Denying and commenting only work before the event, e-mail,
// custom fields and states only after it, scripts both ways except before a
// promote or rebase.
//
// Every action writes its i32 type code, then its own members; the list
// writes an i32 count (-1 for no list), then per action the type code once
// more followed by the action. The sequence number orders insertions and is
// never sent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXDateTimeMediator.h"

class CMOXCustomFieldList;
class CZQReqBuffer;
class CMOXMailRecipient;
class CMOXMailRecipientList;
class CZQMailRecipient;
class CZQMailRecipientList;
class CMOXTrigger;

class CMOXTriggerAction {
public:
    enum TriggerActionType : int32_t {
        kNone = 0,
        kDeny = 1,
        kComment = 2,
        kScript = 3,
        kEmail = 4,
        kCustomField = 5,
        kState = 6,
    };

    explicit CMOXTriggerAction(int32_t type = kNone) : m_type(type) {}
    virtual ~CMOXTriggerAction();
    // The type code, then the kind's members; false when cut short.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    int32_t GetType() const { return m_type; }
    int32_t GetSequence() const { return m_sequence; }
    void SetSequence(int32_t sequence) { m_sequence = sequence; }
    // True for a null trigger; else whether the kind may run at the trigger's
    // time (before or after) for its event.
    bool IsActionValidForTrigger(const CMOXTrigger* trigger) const;

protected:
    int32_t m_type;
    int32_t m_sequence = 0;
};

class CMOXTriggerDenyAction : public CMOXTriggerAction {
public:
    CMOXTriggerDenyAction() : CMOXTriggerAction(kDeny) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    CZQString m_message;
};

class CMOXTriggerCommentAction : public CMOXTriggerAction {
public:
    CMOXTriggerCommentAction() : CMOXTriggerAction(kComment) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    // 1: the text replaces the event's comment; 0: it is appended.
    uint8_t m_set = 0;
    CZQString m_text;
};

class CMOXTriggerScriptAction : public CMOXTriggerAction {
public:
    CMOXTriggerScriptAction() : CMOXTriggerAction(kScript) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    CZQString m_path;
};

// Recipients (optional list), u8 consolidate, u8 one e-mail for all, u8
// HTML, i32 template state (-2: the built-in templates; -1: the three stored
// here), subject, body and file-list templates, a u32 carried unchanged.
class CMOXTriggerEmailAction : public CMOXTriggerAction {
public:
    static constexpr int32_t kDefaultTemplates = -2;
    static constexpr int32_t kOwnTemplates = -1;

    CMOXTriggerEmailAction();
    ~CMOXTriggerEmailAction() override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    uint32_t GetEmailRecipientCount() const;
    CMOXMailRecipient* GetEmailRecipientAt(uint32_t index) const;
    bool EmailRecipientsContainsUser(const CZQString& name) const;
    // Removes the first recipient whose id is id; false for 0 and 0xFFFFFFFF.
    bool RemoveEmailRecipient(uint32_t id);
    // Takes the list (null: no list).
    void SetEmailRecipientList(CMOXMailRecipientList* list);
    // Replaces the recipients by copies of the list's (as AddEmailRecipient
    // copies one), then empties and deletes the list: it is consumed.
    void SetEmailRecipientList(CZQMailRecipientList* list);
    // Takes ownership; null adds nothing but makes an empty list.
    void AddEmailRecipient(CMOXMailRecipient* recipient);
    // Copies name, address and delivery options; the argument stays the caller's.
    void AddEmailRecipient(const CZQMailRecipient* recipient);
    // Gives the recipient one more than the largest recipient id (1 for none).
    void AddEmailRecipientAndSetRecordID(CMOXMailRecipient* recipient);
    const CMOXMailRecipientList* GetEmailRecipientList() const { return m_recipients.get(); }

    // The stored template, or while the built-in ones are in force the
    // default for the kind of event.
    CZQString GetEmailSubjectTemplate(bool fileCodes, bool codeReview) const;
    CZQString GetEmailBodyTemplate(bool fileCodes, bool codeReview) const;
    CZQString GetEmailBodyFileListTemplate(bool codeReview) const;
    // The first change while the built-in templates are in force stores the
    // defaults of the other two first.
    void SetEmailSubjectTemplate(const CZQString& text, bool codeReview);
    void SetEmailBodyTemplate(const CZQString& text, bool codeReview);
    void SetEmailBodyFileListTemplate(const CZQString& text, bool codeReview);

    uint8_t m_consolidate = 1;
    uint8_t m_oneForAll = 0;
    uint8_t m_html = 0;
    int32_t m_templateState = kDefaultTemplates;
    CZQString m_subject;
    CZQString m_body;
    CZQString m_fileList;
    uint32_t m_lastMember = 0xFFFFFFFFu;

private:
    std::unique_ptr<CMOXMailRecipientList> m_recipients;
};

// A date setting, then an optional value (u8 presence, the value).
class CMOXTriggerCustomFieldAction : public CMOXTriggerAction {
public:
    CMOXTriggerCustomFieldAction() : CMOXTriggerAction(kCustomField) {}
    ~CMOXTriggerCustomFieldAction() override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    // Takes ownership (null allowed).
    void SetCustomFieldValue(CMOXCustomFieldValue* value) { m_value.reset(value); }
    // The value, still the action's; a date-time value is first recomputed
    // from the date setting.
    CMOXCustomFieldValue* GetCustomFieldValue();
    const CMOXCustomFieldValue* PeekCustomFieldValue() const { return m_value.get(); }

    CMOXDateTimeMediator m_dateSetting;

private:
    std::unique_ptr<CMOXCustomFieldValue> m_value;
};

// u32 state id (0xFFFFFFFF: the workflow's default state), comment.
class CMOXTriggerStateAction : public CMOXTriggerAction {
public:
    CMOXTriggerStateAction() : CMOXTriggerAction(kState) {}
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

    uint32_t m_stateID = 0xFFFFFFFFu;
    CZQString m_comment;
};

// Owning list of actions in the order they run, 1-based.
class CMOXTriggerActionList {
public:
    CMOXTriggerActionList() = default;
    CMOXTriggerActionList(const CMOXTriggerActionList&) = delete;
    CMOXTriggerActionList& operator=(const CMOXTriggerActionList&) = delete;
    ~CMOXTriggerActionList();

    // A new action of the code (1 to 6), or null.
    static CMOXTriggerAction* AllocateObjectFromType(int32_t type);
    // Appends the actions read. False for the count -1, a count that cannot
    // fit in the bytes that remain, a type code outside 1 to 6 or an action
    // cut short; the actions read before stay.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXTriggerActionList* list, CZQReqBuffer& buffer);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_actions.size()); }
    bool AddTriggerAction(CMOXTriggerAction* action);
    // Before the first action with a greater sequence number.
    bool AddTriggerActionInSequence(CMOXTriggerAction* action);
    const CMOXTriggerAction* FetchTriggerActionAt(uint32_t index) const;
    CMOXTriggerAction* FetchTriggerActionAtNonConst(uint32_t index);
    void RemoveAndDeleteAction(CMOXTriggerAction*& action);
    // Takes the action at the 1-based position out of the list (the caller
    // owns it); null for a position the list has not.
    CMOXTriggerAction* TakeTriggerActionAt(uint32_t index);
    // Puts the action in at the 1-based position (past the end: last); false
    // for null.
    bool InsertTriggerActionAt(uint32_t index, CMOXTriggerAction* action);
    void EmptyListAndDeleteContents();
    // Moves every action to the end of target, leaving this list empty.
    void MoveAllTo(CMOXTriggerActionList& target);

    // Whether a custom field action's value names a field the definitions
    // mark deleted; false without definitions or actions.
    bool GetDoesActionListContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const;
    bool DoesListContainActionsInvalidForPreTriggers() const;
    bool DoesListContainActionsInvalidForRebasePromotePreTriggers() const;
    bool DoesListContainActionsInvalidForPostTriggers() const;

private:
    bool Contains(std::initializer_list<int32_t> types) const;
    std::vector<CMOXTriggerAction*> m_actions;
};

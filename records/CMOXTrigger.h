// Triggers: server-side rules that react to one kind of event, narrowed by
// preconditions and trigger-when conditions, running before or after the
// event, with an ordered list of actions. A user's personal e-mail
// notifications are triggers too. The server runs triggers; the client edits,
// lists and describes them.
//
// A trigger on the wire, behind the record base: name, u32 branch id
// (0xFFFFFFFF no branch precondition, 0xFFFFFFFE all branches), repository
// path, u8 recursive, u8 after event, i16 event id, u8 enabled, u8 run once,
// u8 changelist commit, the precondition rules, the trigger-when rules, the
// actions. The list travels as a record list: u32 count, then each trigger.
#pragma once

#include <cstdint>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXRule.h"
#include "records/CMOXTriggerAction.h"

class CMOXCustomFieldList;

// The trigger-when phrases, in index order.
constexpr int kTriggerWhenCount = 10;
extern const char* const gTriggerWhenToString[kTriggerWhenCount];

// The e-mail field codes: id, environment name, code (the name between two
// "%"), description (the code, " - ", its text). Ids equal positions up to
// 13 only.
struct MOXTriggerFieldCode {
    int16_t id;
    const char* envName;
    const char* code;
    const char* description;
};
constexpr int kTriggerFieldCodeCount = 44;
extern const MOXTriggerFieldCode gTriggerFieldCodeToStringList[kTriggerFieldCodeCount];

class CMOXTrigger : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
    static constexpr uint32_t kAllBranches = 0xFFFFFFFEu;
    // Smallest trigger on the wire: record base, name, branch, repository,
    // six flag bytes and the event, three list counts.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 4 + 1 + 1 + 2 + 1 + 1 + 1 + 4 + 4 + 4;

    CMOXTrigger();
    ~CMOXTrigger() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the trigger is cut short or a list in it cannot be read.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void CopyFrom(const CMOXTrigger& other);
    CMOXTrigger* Clone() const;

    // The display name of an event, or null for an id no row has.
    static const char* GetEventNameGUIForEventEnum(int16_t event);
    const char* GetEventNameGUI() const { return GetEventNameGUIForEventEnum(m_eventID); }
    // The id of the first event whose display name equals the text ignoring
    // case; 0 ("(all)") when none does.
    static int16_t GetEventEnumForGUIEventName(const CZQString& name);
    int16_t SetEventByGUIName(const CZQString& name);
    // The internal name of an event ("CheckIn"), or null.
    static const char* GetEventInternalNameForEventEnum(int16_t event);

    // The field code's code, environment name or description into out
    // (left as it was for an id no row has), which is returned.
    static CZQString& GetFieldCodeForEnum(int16_t id, CZQString& out);
    static CZQString& GetFieldCodeEnvNameForEnum(int16_t id, CZQString& out);
    static CZQString& GetFieldCodeDescriptionForEnum(int16_t id, CZQString& out);
    // Whether the code may stand in an e-mail's body, or in its per-file
    // list, for a code review event (or a file event); false for an id no
    // row has.
    static bool GetCanFieldCodeBeUsedInBodyForEnum(int16_t id, bool codeReview);
    static bool GetCanFieldCodeBeUsedInFileListForEnum(int16_t id, bool codeReview);

    static bool IsFileEventType(int16_t event);
    static bool IsVersionUpdatedEventType(int16_t event);
    static bool IsNewFileEventType(int16_t event);
    static bool IsCodeReviewEventType(int16_t event);
    static bool IsCodeReviewFileEventType(int16_t event);
    static bool DoesEventChangeReviewStatus(int16_t event);
    static bool DoesEventChangeReviewFileStatus(int16_t event);
    bool GetIsRepoEventTrigger() const { return m_eventID == 25; }
    bool GetIsCodeReviewTrigger() const { return m_eventID >= 31 && m_eventID <= 39; }
    bool GetIsCodeReviewFileTrigger() const { return m_eventID >= 40 && m_eventID <= 50; }

    // Move the given list's elements to the end of the trigger's list; the
    // emptied list stays the caller's. Null does nothing.
    void SetPreConditionRules(CMOXRuleList* rules);
    void SetTriggerWhenRules(CMOXRuleList* rules);
    void SetActionList(CMOXTriggerActionList* actions);
    void AddPreConditionRule(CMOXRule* rule);
    void AddTriggerWhenRule(CMOXRule* rule);
    void AddAction(CMOXTriggerAction* action);
    void AddActionInSequence(CMOXTriggerAction* action);
    void EmptyAllListsAndDeleteContents();

    uint32_t GetEmailRecipientCount() const;
    bool HasEmailAction() const;
    bool HasDenyAction() const;
    bool GetIsRunScript() const;
    uint32_t GetValidActionCount() const;
    // The first comment action replaces the comment (set flag 1) or is
    // appended to it (0).
    void PerformCommentChange(CZQString& comment) const;
    void RemoveAndDeleteInvalidActions();
    void RemoveAndDeleteInvalidPreconditions();
    void RemoveAndDeleteInvalidEmailActions();

    // Whether a precondition, a trigger-when rule or a custom field action
    // names a custom field the definitions mark deleted; false without
    // definitions. The last asks the three in that order.
    bool GetDoTriggerPreConditionsContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const;
    bool GetDoesTriggerWhenContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const;
    bool GetDoTriggerActionsContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const;
    bool GetDoesTriggerContainDeletedCustomFields(const CMOXCustomFieldList* definitions) const;

    const CMOXRuleList& GetPreConditionRules() const { return m_preconditions; }
    const CMOXRuleList& GetTriggerWhenRules() const { return m_triggerWhen; }
    CMOXRuleList& GetPreConditionRules() { return m_preconditions; }
    CMOXRuleList& GetTriggerWhenRules() { return m_triggerWhen; }
    const CMOXTriggerActionList& GetActions() const { return m_actions; }
    CMOXTriggerActionList& GetActions() { return m_actions; }

    CZQString m_name;
    uint32_t m_branchID = kNoBranch;
    CZQString m_repositoryPath;
    uint8_t m_recursive = 0;
    uint8_t m_afterEvent = 1;
    int16_t m_eventID = 1;
    uint8_t m_enabled = 1;
    uint8_t m_runOnce = 0;
    uint8_t m_changelistCommit = 0;

private:
    CMOXRuleList m_preconditions;
    CMOXRuleList m_triggerWhen;
    CMOXTriggerActionList m_actions;
};

// Owning list of triggers keyed by record id.
class CMOXTriggerList : public CItemWithDBRecordIdList {
public:
    CMOXTriggerList();
    ~CMOXTriggerList() override;

    CItemWithDBRecordId* CreateNewItem() override { return new CMOXTrigger(); }
    // Storage grows ten triggers at a time.
    uint16_t GetGrowSize() const override { return 10; }
    // Replaces the contents; false, with the list left empty, when the count
    // cannot fit in the bytes that remain or a trigger cannot be read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    bool AddTrigger(CMOXTrigger* trigger);
    // One more than the largest id (1 for an empty list), then added.
    bool AddTriggerAndSetRecordID(CMOXTrigger* trigger);
    CMOXTrigger* FetchTriggerAt(uint32_t index) const { return dynamic_cast<CMOXTrigger*>(GetRecordAt(index)); }
    CMOXTrigger* FetchTriggerAtNonConst(uint32_t index) const { return FetchTriggerAt(index); }
    CMOXTrigger* FindTriggerWithID(uint32_t id) const;
    void CopyFrom(const CMOXTriggerList& other);
    CMOXTriggerList* Clone() const;
    // Before-event triggers; after-event ones with an e-mail action; the
    // other after-event ones.
    void GetVariousTriggerNumbers(uint32_t& before, uint32_t& afterWithEmail, uint32_t& afterOther) const;
};

// Whether an enabled trigger exists for an event, before or after it; bit n
// of a mask stands for event n, and the umbrella events answer for the events
// they cover.
class CMOXTriggerQuickCheck {
public:
    virtual ~CMOXTriggerQuickCheck();
    void ClearChecks() { m_before = m_after = 0; }
    void UpdateCheckWithNewTriggerList(const CMOXTriggerList& list);
    bool TriggerExistsForEvent(bool after, int16_t event) const;

private:
    uint64_t m_before = 0;
    uint64_t m_after = 0;
};

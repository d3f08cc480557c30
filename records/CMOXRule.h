// Rules: typed restrictions on one field of an item (a file name matches a
// pattern, a user has it checked out, a label matches...). Named filters,
// reports and searches keep them in an owning rule list and send that list
// to the server, which evaluates every kind except the local file status.
//
// Wire form of one rule: i32 type code, the record base (u32 record id, bool
// modified, bool deleted), u32 field id, i32 category, then the kind's own
// members. ReadMembersFromReqBuffer starts behind the type code, which the
// reader of the list has consumed to choose the class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CMOXCustomFieldList;
class CMOXEvent;
class CMOXFieldDisplayNameList;
class CMOXFileListObj;
class CMOXSecurityGroupList;
class CMOXStateList;

// What a client document knows that the sentences of rules name: the
// tracker's names for its terms, the custom field definitions, the workflow
// states, the security groups and the branches. A default value stands for
// no document.
struct CMOXRuleNames {
    bool document = false;
    const CMOXFieldDisplayNameList* terms = nullptr;  // null: the built-in names
    const CMOXCustomFieldList* customFields = nullptr;
    const CMOXStateList* states = nullptr;
    const CMOXSecurityGroupList* groups = nullptr;
    // The name of the branch with that record id in the mainline the
    // repository path begins with; false when there is no such branch (or no
    // branch tree to look in).
    std::function<bool(uint32_t branchID, const CZQString& repository, CZQString& name)> branchName;

    // The tracker's term codes in the text replaced by these names.
    void ReplaceTerms(CZQString& text) const;
};

class CMOXRule : public CItemWithDBRecordId {
public:
    enum RuleType : int32_t {
        kRuleNone = 0,
        kRuleText = 1,
        kRuleInteger = 2,
        kRuleFloat = 3,
        kRuleListField = 4,
        kRuleUser = 5,
        kRuleDateTime = 6,
        kRuleCheckBox = 7,
        kRuleBranchRepo = 8,
        kRuleHistoryMatch = 9,
        kRuleEventMatch = 10,
        kRuleLabelMatch = 11,
        kRuleItemNumber = 12,
        kRuleLocalFileStatus = 13,
        kRuleRecordIDList = 14,
        kRuleExternalAttachmentId = 15,
        kRuleGroupId = 16,
        kRuleAdvancedList = 17,
        kRuleStateHistoryMatch = 18,
    };
    enum RuleTypeCategory : int32_t {
        kCategoryItem = 0,
        kCategoryEventUser = 1,
        kCategoryEventUserGroup = 2,
        kCategoryCodeReview = 5,
        kCategoryCodeReviewFile = 6,
    };
    // File fields of category 0 used by the command line.
    static constexpr uint32_t kFieldFileName = 4;
    static constexpr uint32_t kFieldEventType = 13;
    static constexpr uint32_t kFieldLabel = 14;
    static constexpr uint32_t kFieldCheckedOutBy = 18;
    // Field ids from here on name custom field definitions.
    static constexpr uint32_t kFirstCustomFieldID = 1000;

    explicit CMOXRule(uint32_t fieldID = 0);
    CMOXRule(int32_t type, uint32_t fieldID, int32_t category);
    ~CMOXRule() override;

    // The field id (not the record id).
    uint32_t GetRecordID() const override { return m_fieldID; }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Stores the kind's relative evaluation cost and returns it.
    virtual int32_t CalculateRelativeSpeedWeighting() = 0;
    virtual bool DoesRuleNeedFileHistoryEventList() const { return false; }
    // Client-side check of one file; the server evaluates these kinds.
    virtual bool DoesFilePassRule(const CMOXFileListObj& /*file*/) const { return true; }

    // The readable sentence: the field text followed by the rule's
    // bracketed operators and values. Kinds that need the client document
    // for names give their plain form here.
    virtual CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const;
    // The sentence with the names a client document gives; the kinds that
    // name nothing give the plain sentence.
    virtual CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const;

    int32_t GetRuleType() const { return m_type; }
    // A deep copy through the wire form; the caller owns it.
    CMOXRule* Clone() const;
    // Whether the two rules restrict the same way (same kind and settings;
    // field id and category are not compared).
    bool CompareRules(const CMOXRule* other) const;
    // The sentence shown for a custom field without a rule: the name and a
    // phrase for its type (1 to 7); "<<custom field error>>" for another
    // type; empty without a definition.
    static CZQString GetDefaultSummaryStringForCustomField(const class CMOXCustomField* definition);

    uint32_t m_fieldID = 0;
    int32_t m_category = kCategoryItem;
    int32_t m_weight = 0;  // in memory only

protected:
    // The kind's own settings equal those of a rule of the same kind.
    virtual bool SameSettings(const CMOXRule& other) const = 0;

    int32_t m_type = kRuleNone;
};

class CMOXTextRule : public CMOXRule {
public:
    explicit CMOXTextRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }

    CZQString m_pattern;
    uint8_t m_does = 1;
    uint8_t m_regularExpression = 0;
    uint8_t m_matchCase = 0;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Modifier: 0 is, 1 is not, 2 is not set. Comparison: 1 equal, 2 less than,
// 3 greater than, 4 between (inclusive).
class CMOXIntegerRule : public CMOXRule {
public:
    explicit CMOXIntegerRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 1; }
    bool DoesDataPassThisRule(int32_t value) const;

    int32_t m_value = 0;
    int32_t m_secondValue = 0;
    int16_t m_modifier = 0;
    int16_t m_comparison = 1;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXFloatRule : public CMOXRule {
public:
    explicit CMOXFloatRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 1; }
    bool DoesDataPassThisRule(double value) const;

    double m_value = 0;
    double m_secondValue = 0;
    int16_t m_modifier = 0;
    int16_t m_comparison = 1;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Modifier: 0 is in list, 1 is not in list, 2 is not set.
class CMOXListFieldRule : public CMOXRule {
public:
    explicit CMOXListFieldRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    bool DoesDataPassThisRule(const CZQString& value) const;

    CZQStringList m_items;
    int16_t m_modifier = 0;
    uint8_t m_allItems = 0;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXUserRule : public CMOXRule {
public:
    explicit CMOXUserRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    bool DoesDataPassThisRule(const CZQString& userName) const;
    // Makes this rule a copy of the other through the wire form.
    void CopyFrom(const CMOXUserRule& other);

    // Sorted ascending (in place) whenever the rule's sentence is made.
    mutable CZQStringList m_userNames;
    CAdvDynamicArray m_userIDs{4};
    int16_t m_modifier = 0;
    uint8_t m_currentUser = 0;
    uint8_t m_allUsers = 0;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Mode: 0 all dates, 1 absolute (from, through), 2 named period, 3 the last
// or next count units. Modifier: 0 is, 1 is not, 2 is not set. Comparison
// (absolute mode): 1 on the day that starts at from, 2 before, 3 after, 4
// between (inclusive). Period (mode 2): 0 today, 1 yesterday, 2 this week, 3
// this month, 4 this year, 5 the last hour, 6 last week, 7 last month, 8 last
// year, 9 tomorrow, 10 next week, 11 next month, 12 next year. Unit (mode 3):
// 0-3 the last count days, weeks, months, years up to the end of today, 4 the
// last count hours up to now; 5-8 from the start of today the next count
// days..years, 9 the next count hours from now. Ranges are local time, read
// against the clock at evaluation; an unset date-time is earlier than any.
class CMOXDateTimeRule : public CMOXRule {
public:
    explicit CMOXDateTimeRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }

    bool DoesDataPassThisRule(const CVRDateTime& value) const;
    bool DoesDataPassFromThrough(const CVRDateTime& value) const;
    bool DoesDataPassTodayYesterday(const CVRDateTime& value) const;
    bool DoesDataPassInTheLast(const CVRDateTime& value) const;
    // Makes this rule a copy of the other through the wire form.
    void CopyFrom(const CMOXDateTimeRule& other);
    // The local window a named period (mode 2) or a count of units (mode 3)
    // selects, as the predicates above use it.
    static void GetPeriodRange(int16_t period, CVRDateTime& start, CVRDateTime& end);
    static void GetUnitRange(int16_t unit, int32_t count, CVRDateTime& start, CVRDateTime& end);
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // On a date/time custom field the definition's include-time setting
    // decides whether times are shown.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    CVRDateTime m_from;
    CVRDateTime m_through;
    int16_t m_modifier = 0;
    int16_t m_comparison = 1;
    int16_t m_period = 0;
    int16_t m_unit = 0;
    int32_t m_count = 0;
    int16_t m_mode = 0;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXCheckBoxRule : public CMOXRule {
public:
    explicit CMOXCheckBoxRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    bool DoesDataPassThisRule(bool value) const { return (value != 0) == (m_checked != 0); }

    uint8_t m_checked = 0;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXEventMatchRule : public CMOXRule {
public:
    CMOXEventMatchRule();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    bool DoesRuleNeedFileHistoryEventList() const override { return true; }
    // The server judges events; asked on the client, none passes.
    bool DoesEventPassRule(const CMOXEvent* /*event*/) const { return false; }
    // The event types as the sentence names them: "<all events>", the
    // types' action names joined by ", " in the order held, or "<no events>".
    CZQString GetEventNameString() const;

    uint8_t m_inList = 1;
    uint8_t m_allEvents = 0;
    CAdvDynamicArray m_eventTypes{4};
    uint8_t m_searchComments = 0;
    uint8_t m_commentDoes = 1;
    uint8_t m_regularExpression = 0;
    uint8_t m_matchCase = 0;
    CZQString m_commentPattern;
    // The event names keep the tracker's term codes ("Attach to %DFLS_L%").
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // The term codes replaced in all but the comment pattern.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXLabelMatchRule : public CMOXRule {
public:
    CMOXLabelMatchRule();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    // The server judges events; asked on the client, none passes.
    bool DoesEventPassRule(const CMOXEvent* /*event*/) const { return false; }

    uint8_t m_does = 1;
    uint8_t m_regularExpression = 0;
    uint8_t m_matchCase = 0;
    CZQString m_labelPattern;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Status bits: 1 current, 2 missing, 4 modified, 8 old, 16 unknown. The
// client evaluates this kind itself.
class CMOXLocalFileStatusRule : public CMOXRule {
public:
    explicit CMOXLocalFileStatusRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    // The names of the statuses in the set, in the order current, modified,
    // old, missing, unknown, joined by ", "; empty for none.
    CZQString GetLocalStatusNameForData() const;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

    uint32_t m_statusSet = 16;
    bool m_isInList = true;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXRecordIDListRule : public CMOXRule {
public:
    explicit CMOXRecordIDListRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    bool DoesDataPassThisRule(uint32_t id) const;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // The workflow states by name ("<id: 7>" for an id no state has), the
    // file types joined by ", ".
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    CAdvDynamicArray m_ids{4};
    int16_t m_modifier = 0;
    uint8_t m_allItems = 0;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Orders the items of an array of rule pointers by the weights that
// CalculateRelativeSpeedWeighting stored, cheapest first: -1, 0 or 1, and 0
// when either pointer is null. One shared instance lives for the whole
// process; sCMOXRuleListComparator starts out pointing at it.
class CMOXRuleListComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    // The comparator sCMOXRuleListComparator points at (one is made when it
    // is null).
    static CMOXRuleListComparator* GetComparator();

    static CMOXRuleListComparator* sCMOXRuleListComparator;
};

extern CMOXRuleListComparator sSharedCMOXRuleListComparator;

// Owning list of rules, 1-based. On the wire: i32 count (-1 for no list), then
// each rule in the form above.
class CMOXRuleList {
public:
    CMOXRuleList();
    ~CMOXRuleList();
    CMOXRuleList(const CMOXRuleList&) = delete;
    CMOXRuleList& operator=(const CMOXRuleList&) = delete;

    // A new rule of the code with field id 0, or null for a code outside
    // 1..18.
    static CMOXRule* AllocateObjectFromType(int32_t type);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_rules.size()); }
    // Takes ownership; false (and the rule deleted) for null.
    bool AddRule(CMOXRule* rule);
    const CMOXRule* FetchRuleAt(uint32_t position) const;
    CMOXRule* FetchRuleAtNonConst(uint32_t position);
    CMOXRule* FindRuleForID(int32_t category, uint32_t fieldID) const;
    CMOXRule* FindRuleForType(int32_t category, int32_t type) const;
    CMOXRule* FindUniqueRule(int32_t category, int32_t type, uint32_t fieldID) const;
    // Deletes the rule held at that pointer and nulls it; false for null or
    // a rule the list does not hold.
    bool RemoveAndDeleteRule(CMOXRule*& rule);
    void EmptyListAndDeleteContents();

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Writes a missing list as the count -1.
    static bool WriteToReqBuffer(const CMOXRuleList* list, CZQReqBuffer& buffer);
    // Replaces the contents. False for the count -1 and at a type code that
    // cannot be made (the rules read so far stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    CMOXRuleList* Clone() const;
    void CopyFrom(const CMOXRuleList& other);

    // Same number of rules, and every rule matches the first rule of the
    // other list with its category and field id.
    bool CompareRuleLists(const CMOXRuleList* other) const;
    // Whether a rule restricts a custom field whose definition is marked for
    // deletion; a definition missing altogether does not count. False
    // without definitions.
    bool GetDoesRuleListContainDeletedCustomFields(const CMOXCustomFieldList* customFields) const;
    // Gives this list's own user rules that stand for the current user the
    // user's name and id, weighs every rule of this list and orders it
    // cheapest first with a comparator of its own and the arrays' Shell sort
    // (below 18 rules equal weights keep their order; from 18 on they may
    // change places). Only the list's own entries are visited: the user
    // conditions inside history rules and the sub-rules of groups are left
    // as they are.
    void PreCalculateData(const CZQString& userName, uint32_t userID);
    // A user condition that stands for the current user names exactly this
    // user and id afterwards; any other is left as it is.
    static void FillCurrentUser(CMOXUserRule& user, const CZQString& userName, uint32_t userID);

private:

    std::vector<std::unique_ptr<CMOXRule>> m_rules;
};

// A group of sub-rules joined by AND, OR or exclusive OR (exactly one),
// optionally negated; it owns its sub-rules, in the order they were added.
// Wire form after the rule header: the negation flag (one byte), the
// operator (32 bits), then the sub-rules as a rule list. Groups nest; a
// group read from the wire may hold groups at most kMaxNesting deep.
class CMOXAdvancedListRule : public CMOXRule {
public:
    enum Operator : int32_t { kAnd = 0, kOr = 1, kExclusiveOr = 2 };
    static constexpr int kMaxNesting = 32;

    explicit CMOXAdvancedListRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False for a group nested deeper than kMaxNesting.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    bool DoesFilePassRule(const CMOXFileListObj& file) const override;
    CZQString GetSummaryText(const CZQString&, bool) const override { return CZQString(); }

    // Takes ownership when added. Refused (the caller keeps it): null, and a
    // group whose record id is this group's or that of a group inside it.
    bool AddRule(CMOXRule* rule);
    bool IsOrContainsAdvancedListRuleWithID(uint32_t recordID) const;
    // The combinations without the negation: AND true when none fails, OR
    // true when one passes, exclusive OR true when exactly one passes.
    bool DoesFilePassRules_AND(const CMOXFileListObj& file) const;
    bool DoesFilePassRules_OR(const CMOXFileListObj& file) const;
    bool DoesFilePassRules_XOR(const CMOXFileListObj& file) const;
    // The same sub-rules in the same order.
    bool CompareSubRules(const CMOXAdvancedListRule* other) const;
    const CMOXRuleList& SubRules() const { return m_subRules; }
    // The sub-rule at a 1-based position, to change in place; null out of range.
    CMOXRule* FetchSubRuleAt(uint32_t position) { return m_subRules.FetchRuleAtNonConst(position); }

    bool m_negated = false;
    int32_t m_operator = kAnd;

protected:
    bool SameSettings(const CMOXRule& other) const override;

private:
    friend class CMOXRuleList;
    CMOXRuleList m_subRules;
};

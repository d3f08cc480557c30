// Rules on what happened to a file rather than what it is. The history match
// rule (type 9) selects history events by action, user and date; the state
// history rule (type 18) selects changes into workflow states, by user and
// date. Both answer true to the per-file question: their work is per event.
//
// Wire form after the rule header. History match: u16 mask length N (0: no
// mask), N mask bytes (event type 1 first), u8 all actions, u8 all change
// actions, i16 negation, then the user rule and the date-time rule, each
// with its own type code. State history: the record-ID list rule of the
// states, the user rule and the date-time rule, each with its type code.
// Reading skips each embedded rule's code; the embedded kinds stay.
#pragma once

#include <cstdint>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/CMOXRule.h"

class CZQBuffer;
class LArray;

class CMOXHistoryMatchRule : public CMOXRule {
public:
    // A mask made here covers the event types 1..41.
    static constexpr uint16_t kMaskLength = 41;

    // One row of the event type list that the editors show.
    struct EventListItem {
        MOXEventType type;
        const char* text;   // may hold a renamable field code
        bool fullListOnly;  // left out of the code review coverage list
    };
    static const EventListItem kEventList[29];

    CMOXHistoryMatchRule();
    ~CMOXHistoryMatchRule() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    // False only for the plain "all change actions by any user" rule.
    bool DoesRuleNeedFileHistoryEventList() const override;
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // The action names with the document's names for the tracker's terms.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    // Ticks a type, making a 41-byte mask first when there is none; types
    // outside the mask are ignored.
    void AddEventTypeToRule(MOXEventType type);
    void RemoveEventTypeFromRule(MOXEventType type);
    // Unticks every type; the mask keeps its length.
    void ClearEventTypesFromRule();
    // Clears, then ticks each 32-bit type of the list (null only clears).
    void SetEventTypesToRuleFromList(const LArray* types);
    // Whether the mask ticks the type (flags and negation play no part).
    bool IsEventSelectedInRule(MOXEventType type) const;
    // The buffer gets a copy of the mask (stays empty without one).
    void GetEventMaskToByteArray(CZQBuffer& out) const;
    // An empty buffer removes the mask; otherwise a 41-byte mask from the
    // first 41 bytes (nonzero stored as 1, the rest 0).
    void SetEventMaskFromByteArray(const CZQBuffer& bytes);
    uint16_t GetEventMaskLength() const { return static_cast<uint16_t>(m_mask.size()); }

    // All actions, else all change actions, else the mask; then negation.
    bool IsEventTypeIncludedInRule(MOXEventType type) const;
    // As above, restricted to the code review coverage set.
    bool IsEventTypeIncludedInRuleForCodeReviewCoverageReport(MOXEventType type) const;
    // Type (or a label event ticked through type 8), user, then date.
    bool DoesEventPassRule(const CMOXEvent* event) const;
    // Deletes the events that fail (and empty positions); the rest keep order.
    void RemoveEventsNotPassingRule(CMOXEventList& events) const;
    // Whether the flags and mask let any type through (users and dates aside).
    bool CanAnyEventPassRule() const;

    static bool IsEventReportable(MOXEventType type);
    static bool IsChangeAction(MOXEventType type);
    static bool IsCodeReviewCoverageType(MOXEventType type);

    uint8_t m_allActions = 0;
    uint8_t m_allChangeActions = 0;
    int16_t m_negated = 0;
    CMOXUserRule m_userRule{0};
    CMOXDateTimeRule m_dateRule{0};

protected:
    bool SameSettings(const CMOXRule& other) const override;

private:
    // Whether the type is within the mask and ticked.
    bool Ticked(int type) const;

    std::vector<uint8_t> m_mask;  // empty: no mask
};

class CMOXStateHistoryMatchRule : public CMOXRule {
public:
    // The workflow state field of the embedded state condition.
    static constexpr uint32_t kFieldWorkflowState = 11;

    CMOXStateHistoryMatchRule();
    ~CMOXStateHistoryMatchRule() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    bool DoesRuleNeedFileHistoryEventList() const override { return true; }
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // The states by name.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    // Add (1) and Change state (31) only.
    static bool IsEventTypeIncludedInRule(MOXEventType type);
    static bool IsEventReportable(MOXEventType type) { return CMOXHistoryMatchRule::IsEventReportable(type); }
    // An add, or a change into a state the state condition accepts; then
    // user and date.
    bool DoesEventPassRule(const CMOXEvent* event) const;
    void RemoveEventsNotPassingRule(CMOXEventList& events) const;

    // All items: any state that requires a signature.
    CMOXRecordIDListRule m_stateRule{kFieldWorkflowState};
    CMOXUserRule m_userRule{0};
    CMOXDateTimeRule m_dateRule{0};

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

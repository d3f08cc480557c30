// Rules on what a file is linked to, and on security groups: the tracker item
// number rule (type 12), the external attachment ID rule (type 15) and the
// security group ID rule (type 16). The server evaluates them; on the client
// every file passes.
//
// Wire forms after the rule header. Item number: u32 first number, u32
// second number, u8 "is", i16 comparison, the tracker connection record, the
// number list (an array of 32-bit items). External attachment ID: the
// connection name, the ID pattern, bool "does", bool regular expression.
// Group ID: the group record IDs (an array of 32-bit items), i16 modifier, u8
// all items.
#pragma once

#include <cstdint>

#include "records/CMOXRule.h"
#include "records/CMOXZQDatabaseConfiguration.h"

class CMOXFieldDisplayNameList;
class CMOXSecurityGroupList;

// Comparison: 1 equal to, 2 less than, 3 greater than, 4 between (both
// bounds included), 5 in list. Numbers compare as unsigned 32-bit values.
class CMOXZQItemNumberRule : public CMOXRule {
public:
    enum Comparison : int16_t { kEqual = 1, kLess = 2, kGreater = 3, kBetween = 4, kInList = 5 };

    CMOXZQItemNumberRule();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    bool DoesRuleNeedFileHistoryEventList() const override { return true; }
    // A comparison outside 1..5 passes nothing.
    bool DoesDataPassThisRule(uint32_t number) const;
    // The number list in ascending order, joined by "," (equal numbers keep
    // their order); empty for an empty list.
    void GetDataListSorted(CZQString& out) const;
    // The field name, the comparison with its numbers, then the connection:
    // Number [is] [between] [5] and [10] from [conn : project].
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // The same with the tracker's renamable terms in the field name replaced
    // by the connection's names (the built-in terms without a list).
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXFieldDisplayNameList* terms) const;
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    uint32_t m_firstNumber = 0;
    uint32_t m_secondNumber = 0;
    uint8_t m_is = 1;
    int16_t m_comparison = kEqual;
    CMOXZQDatabaseConfiguration m_connection;
    CAdvDynamicArray m_numbers{4};

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

class CMOXExternalAttachmentIdRule : public CMOXRule {
public:
    CMOXExternalAttachmentIdRule();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 10; }
    bool DoesRuleNeedFileHistoryEventList() const override { return true; }
    // external attachment id [does] [match] [BUG-*] from [Jira].
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;

    CZQString m_connectionName;
    CZQString m_pattern;
    bool m_does = true;
    bool m_regularExpression = false;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

// Modifier: 0 is in list, nonzero is not in list.
class CMOXGroupIdRule : public CMOXRule {
public:
    // The security group field of security group reports.
    static constexpr uint32_t kFieldSecurityGroupName = 25;

    explicit CMOXGroupIdRule(uint32_t fieldID = 0);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    bool DoesDataPassThisRule(uint32_t groupID) const;
    // The record IDs as numbers: name [is in list] [3, 9].
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // On the security group field, the groups' names from the list ("<id: 9>"
    // for an ID it lacks, "<empty list>" for no IDs); the numbers otherwise
    // and without a list.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXSecurityGroupList* groups) const;
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;

    CAdvDynamicArray m_ids{4};
    int16_t m_modifier = 0;
    uint8_t m_allItems = 0;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

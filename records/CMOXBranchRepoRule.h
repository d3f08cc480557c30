// The branch and repository rule (type code 8): where the restricted items
// live, in which branch (0xFFFFFFFE: all branches), which repository (empty:
// all) and whether the repositories below it count too. Report definitions
// and label searches carry it in their rule lists.
#pragma once

#include <cstdint>

#include "records/CMOXRule.h"
#include "foundation/text/CZQString.h"

class CMOXRuleList;

class CMOXBranchRepoRule : public CMOXRule {
public:
    static constexpr uint32_t kAllBranches = 0xFFFFFFFEu;

    CMOXBranchRepoRule();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    int32_t CalculateRelativeSpeedWeighting() override { return m_weight = 5; }
    // "in branch [...] and repository [...]" (no branch names without a
    // document: "<Unknown Branch>").
    CZQString GetSummaryText(const CZQString& fieldText, bool withTime) const override;
    // With a document the branch's name, or "<Invalid Branch>" when the
    // document's branch tree lacks it.
    CZQString GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool withTime) const override;
    // The same sentence with branchText standing for a branch record id
    // (the name a caller with the branch list found, or its own marker).
    CZQString GetSummaryTextForBranch(const CZQString& branchText) const;

    // A rule list read from the wire like CMOXRuleList::ReadFromReqBuffer,
    // that also makes rules of this kind. False for the count -1, a count
    // beyond the bytes that remain, or a type code that cannot be made.
    static bool ReadRuleList(CMOXRuleList& list, CZQReqBuffer& buffer);

    uint8_t m_currentSelected = 0;
    uint32_t m_branchID = 0xFFFFFFFFu;
    CZQString m_repository;
    uint8_t m_recursive = 0;

protected:
    bool SameSettings(const CMOXRule& other) const override;
};

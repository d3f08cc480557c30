/*
 * Writes, reads, describes and compares the rule that limits a search to a branch and a
 * repository. Writing and reading run the base class first and then the same four members in the
 * same order, so the two must change together. The summary overloads settle the branch text and
 * leave the sentence to GetSummaryTextForBranch. ReadRuleList rebuilds a whole list, making rules
 * of this kind itself and leaving other type codes to CMOXRuleList.
 */
#include "records/CMOXBranchRepoRule.h"

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

namespace {
// Type code, record base (u32, u8, u8), field id, category: the least a rule
// takes on the wire.
constexpr uint32_t kMinRuleBytes = 4 + 6 + 4 + 4;
}  // namespace

CMOXBranchRepoRule::CMOXBranchRepoRule() : CMOXRule(kRuleBranchRepo, 0, kCategoryItem) {}

bool CMOXBranchRepoRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_currentSelected);
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += m_repository;
    buffer += static_cast<unsigned char>(m_recursive);
    return true;
}

bool CMOXBranchRepoRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    unsigned char current = 0, recursive = 0;
    unsigned int branch = 0xFFFFFFFFu;
    // The call stands before "&& ok" so that later fields are still read after an earlier one
    // fails.
    ok = buffer.GetDetail(&current) && ok;
    ok = buffer.GetDetail(&branch) && ok;
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(&recursive) && ok;
    m_currentSelected = current;
    m_branchID = branch;
    m_recursive = recursive;
    return ok;
}

CZQString CMOXBranchRepoRule::GetSummaryText(const CZQString& /*fieldText*/, bool /*withTime*/) const {
    return GetSummaryTextForBranch(CZQString("<Unknown Branch>"));
}

CZQString CMOXBranchRepoRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names,
                                             bool withTime) const {
    if (!names.document) return GetSummaryText(fieldText, withTime);
    CZQString branch;
    // For the current selection and for all branches the lookup is skipped. The marker set here
    // then stays unseen, because GetSummaryTextForBranch tests those two cases before it uses the
    // text.
    if (m_currentSelected || m_branchID == kAllBranches || !names.branchName ||
        !names.branchName(m_branchID, m_repository, branch))
        branch = "<Invalid Branch>";
    return GetSummaryTextForBranch(branch);
}

// With branch id 0xFFFFFFFE, no repository and the recursive flag set, this gives "in branch [<all
// branches>] and repository [<all repositories>] [recursively]".
CZQString CMOXBranchRepoRule::GetSummaryTextForBranch(const CZQString& branchText) const {
    CZQString text("in branch [");
    if (m_currentSelected)
        text.Append("<current selected>");
    else if (m_branchID == kAllBranches)
        text.Append("<all branches>");
    else
        text.Append(branchText);
    text.Append("] and repository [");
    if (m_currentSelected) {
        text.Append("<current selected>]");
    } else if (!m_repository.IsEmpty()) {
        text.Append(m_repository);
        text.Append("]");
    } else {
        text.Append("<all repositories>]");
    }
    if (m_recursive) text.Append(" [recursively]");
    return text;
}

bool CMOXBranchRepoRule::SameSettings(const CMOXRule& other) const {
    // A rule of another kind makes the cast null and so compares as different.
    const auto* o = dynamic_cast<const CMOXBranchRepoRule*>(&other);
    // The flags count by being set or not, whatever non-zero value they hold.
    return o && (o->m_currentSelected != 0) == (m_currentSelected != 0) && o->m_branchID == m_branchID &&
           o->m_repository.Compare(m_repository, false) == 0 && (o->m_recursive != 0) == (m_recursive != 0);
}

// The list is emptied first. After a failure it holds the rules read up to that point.
bool CMOXBranchRepoRule::ReadRuleList(CMOXRuleList& list, CZQReqBuffer& buffer) {
    list.EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The product is taken in 64 bits so a large count cannot wrap. A count of 10 needs at least
    // 180 remaining bytes.
    if (static_cast<uint64_t>(count) * kMinRuleBytes > buffer.GetRemaining()) return false;
    for (int i = 0; i < count; ++i) {
        int type = 0;
        if (!buffer.GetDetail(&type)) return false;
        // The type code is consumed here, so the rule's own read starts at its members. The
        // unique_ptr frees a rule whose read fails.
        std::unique_ptr<CMOXRule> rule(type == kRuleBranchRepo ? new CMOXBranchRepoRule()
                                                               : CMOXRuleList::AllocateObjectFromType(type));
        if (!rule || !rule->ReadMembersFromReqBuffer(buffer)) return false;
        list.AddRule(rule.release());
    }
    return true;
}

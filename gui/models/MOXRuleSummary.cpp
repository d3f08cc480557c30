/*
 * Fills a CMOXRuleNames for one rule from the client document and its cache, then leaves the
 * wording to the rule's own GetSummaryText.
 */
#include "gui/models/MOXRuleSummary.h"

#include <memory>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRule.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"

CZQString MOXRuleSummaryText(const CMOXRule* rule, const CZQString& fieldText, CMOXClientDoc* doc, bool withTime) {
    if (!rule) return CZQString();
    if (!doc) return rule->GetSummaryText(fieldText, withTime);
    CMOXRuleNames names;
    names.document = true;
    names.terms = doc->GetFieldDisplayNameList();
    CMOXClientCacheManager* cache = doc->ClientCache();
    // These shared pointers keep the lists alive until the return, because names is given only
    // their raw pointers; a list that is not loaded stays null there.
    std::shared_ptr<CMOXCustomFieldList> fields;
    std::shared_ptr<CMOXStateList> states;
    std::shared_ptr<CMOXSecurityGroupList> groups;
    const int32_t type = rule->GetRuleType();
    if (cache) {
        if (type == CMOXRule::kRuleDateTime) fields = cache->GetCustomFieldDefinitions(nullptr);
        if ((type == CMOXRule::kRuleRecordIDList && rule->m_fieldID == 11) ||
            type == CMOXRule::kRuleStateHistoryMatch)
            states = cache->GetStateList(nullptr);
        // A group rule on another field does not load the group list, so names.groups stays null
        // for it.
        if (type == CMOXRule::kRuleGroupId && rule->m_fieldID == CMOXGroupIdRule::kFieldSecurityGroupName)
            groups = cache->GetSecurityGroupSummaryList(nullptr);
        // The branch tree is searched only if GetSummaryText calls this lambda, not while names is
        // being filled.
        if (type == CMOXRule::kRuleBranchRepo)
            names.branchName = [cache](uint32_t id, const CZQString& repository, CZQString& name) {
                const CMOXBranchTreeModel* tree = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
                // The unique_ptr owns the branch found and frees it on either return. Without a
                // tree or a match the lambda returns false and leaves name untouched.
                const std::unique_ptr<CMOXBranch> branch(tree ? tree->FindMOXBranchByID(id, repository) : nullptr);
                if (!branch) return false;
                name = branch->m_name;
                return true;
            };
    }
    names.customFields = fields.get();
    names.states = states.get();
    names.groups = groups.get();
    return rule->GetSummaryText(fieldText, names, withTime);
}

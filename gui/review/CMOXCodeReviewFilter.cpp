// The local evaluation of code review filters on the shared model: which
// review passes a named filter and its rules, and what each item kind
// answers to a proxy's NeedToShowItem. The shared mainline serves views with
// different filters and holds reviews fetched for other views, so the rules
// the server applied are applied again here.
#include "gui/review/CMOXCodeReviewFilter.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/CoreRecordsQt.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"

namespace {

// These arrays count from 1, so the loops here run from 1 up to and including GetCount(). An empty
// list contains nothing.
bool Contains(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

// True as soon as the lists share one id: {4, 9} against {2, 9} matches at 9. If either list is
// empty the answer is false.
bool AnyIn(const CAdvDynamicArray& wanted, const CAdvDynamicArray& ids) {
    for (uint32_t i = 1; i <= wanted.GetCount(); ++i)
        if (Contains(ids, wanted.GetUInt32At(i))) return true;
    return false;
}

bool StatusMatches(const CMOXRecordIDListRule& rule, int32_t status) {
    return rule.m_allItems || Contains(rule.m_ids, static_cast<uint32_t>(status));
}

// A null rule doesn't apply either, so callers can pass on the result of FetchRuleAt untested.
bool Applies(const CMOXRule* rule) { return rule && rule->m_category == CMOXRule::kCategoryCodeReview; }

// The user's entry on the file passes a reviewer rule: an entry, not
// complete under "is" (complete under "is not").
bool ReviewerEntryPasses(const CMOXCodeReviewFile& file, uint32_t userID, int16_t modifier) {
    const CMOXCodeReviewFileReviewer* entry = file.m_reviewers.FetchCodeReviewFileReviewerByID(userID);
    // A user without an entry fails under both modifiers, so "is not" is not the plain opposite of
    // "is" here.
    if (!entry) return false;
    return modifier == 1 ? entry->m_reviewComplete != 0 : entry->m_reviewComplete == 0;
}

}  // namespace

// The rules are joined by "and": the first that fails rejects the file, and an empty list passes
// it. A rule that is neither a user rule nor an id list is passed over, whereas DoesPassRule fails
// a review on a rule type it doesn't know.
bool DoesCodeReviewFilePassFileFilter(const CMOXCodeReviewFile& file, const CMOXNamedFilter& filter,
                                      uint32_t userID) {
    const CMOXRuleList& rules = filter.Rules();
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const CMOXRule* rule = rules.FetchRuleAt(i);
        if (const auto* users = dynamic_cast<const CMOXUserRule*>(rule)) {
            if (users->m_allUsers) {
                if (users->m_modifier == 1) return false;
                continue;
            }
            if (users->m_fieldID != kCodeReviewFieldReviewer) continue;
            if (users->m_currentUser) {
                if (!ReviewerEntryPasses(file, userID, users->m_modifier)) return false;
                continue;
            }
            // Each listed user must pass, unlike the review rules, where one match is enough.
            // Under "is" with users 3 and 7, a file that 7 has completed is rejected even if 3 is
            // still to review it.
            for (uint32_t k = 1; k <= users->m_userIDs.GetCount(); ++k)
                if (!ReviewerEntryPasses(file, users->m_userIDs.GetUInt32At(k), users->m_modifier)) return false;
        } else if (const auto* ids = dynamic_cast<const CMOXRecordIDListRule*>(rule)) {
            const bool match = StatusMatches(*ids, file.m_status);
            if (ids->m_modifier == 1 ? match : !match) return false;
        }
    }
    return true;
}

// ---- reviews ----

bool CMOXCodeReviewModelItem::DoesPassFilter(const CMOXNamedFilter* filter, uint32_t userID,
                                             const CVRWildcardExp* search) const {
    // An item without a review has nothing to test and stays visible.
    if (!m_review) return true;
    if (filter) {
        const CMOXRuleList& rules = filter->Rules();
        for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
            const CMOXRule* rule = rules.FetchRuleAt(i);
            // Rules of other categories are skipped before the call, because DoesPassRule answers
            // false for them and would hide the review.
            if (Applies(rule) && !DoesPassRule(rule, userID)) return false;
        }
    }
    if (!search) return true;
    // The search runs over the texts as shown, such as the status wording instead of its number,
    // and one matching text is enough. It comes after the rules, so a match can't bring back a
    // review the filter rejected.
    const CZQString texts[] = {
        m_review->m_name,
        m_review->m_notes,
        CZQString(m_review->GetDBRecordID()),
        CZQStringFromQString(m_authors),
        CZQStringFromQString(m_reviewers),
        CZQStringFromQString(m_dueDate),
        CZQStringFromQString(GetCodeReviewStatusTextQVariant(m_review->m_status).toString()),
    };
    for (const CZQString& text : texts)
        if (search->IsMatch(text)) return true;
    return false;
}

bool CMOXCodeReviewModelItem::DoesPassRule(const CMOXRule* rule, uint32_t userID) const {
    // Matters for rules inside a group, which arrive without the test made in DoesPassFilter:
    // there a rule of another category counts as failed, not as skipped.
    if (!Applies(rule)) return false;
    switch (rule->GetRuleType()) {
        case CMOXRule::kRuleUser: return DoesPassUserRule(rule, userID);
        case CMOXRule::kRuleAdvancedList: return DoesPassAdvancedListRule(rule, userID);
        case CMOXRule::kRuleRecordIDList: return DoesPassRecordIDListRule(rule);
        default: return false;
    }
}

bool CMOXCodeReviewModelItem::DoesPassRecordIDListRule(const CMOXRule* rule) const {
    const auto* ids = dynamic_cast<const CMOXRecordIDListRule*>(rule);
    if (!ids) return false;
    const bool match = ids->m_allItems || (m_review && Contains(ids->m_ids, static_cast<uint32_t>(m_review->m_status)));
    // Modifier 1 turns the result round: with ids {1, 3} and status 3 the match is true, so "is"
    // passes the review and "is not" rejects it.
    return ids->m_modifier == 1 ? !match : match;
}

bool CMOXCodeReviewModelItem::DoesPassUserRule(const CMOXRule* rule, uint32_t userID) const {
    const auto* users = dynamic_cast<const CMOXUserRule*>(rule);
    if (!users || !m_review) return false;
    bool match = false;
    switch (users->m_fieldID) {
        case kCodeReviewFieldAuthor:
        case kCodeReviewFieldReviewer: {
            const CAdvDynamicArray& listed =
                users->m_fieldID == kCodeReviewFieldAuthor ? m_review->m_authors : m_review->m_reviewers;
            // For all users the question is whether anybody is listed at all, so modifier 1 then
            // finds the reviews with an empty list.
            if (users->m_allUsers) match = listed.GetCount() > 0;
            else if (users->m_currentUser) match = Contains(listed, userID);
            else match = AnyIn(users->m_userIDs, listed);
            break;
        }
        case kCodeReviewFieldFilesAwaitingReviewBy:
            // Looks through the review's child rows and stops at the first file that matches. A
            // review without file rows gives no match, which modifier 1 turns into a pass.
            for (int row = 0; !match && row < ChildCount(); ++row) {
                const auto* item = dynamic_cast<const CMOXCodeReviewFileModelItem*>(ChildItem(row));
                const CMOXCodeReviewFile* file = item ? item->GetCodeReviewFile() : nullptr;
                if (!file) continue;
                if (users->m_allUsers) {
                    match = !file->AreAllReviewsComplete();
                } else if (users->m_currentUser) {
                    match = file->m_reviewers.IsUserCurrentlyAssignedReviewer(userID);
                } else {
                    for (uint32_t k = 1; !match && k <= users->m_userIDs.GetCount(); ++k)
                        match = file->m_reviewers.IsUserCurrentlyAssignedReviewer(users->m_userIDs.GetUInt32At(k));
                }
            }
            break;
        // Returns directly, so that modifier 1 can't turn an unknown field into a pass.
        default: return false;
    }
    // "Is not set" (2) evaluates as "is".
    return users->m_modifier == 1 ? !match : match;
}

bool CMOXCodeReviewModelItem::DoesPassAdvancedListRule(const CMOXRule* rule, uint32_t userID) const {
    const auto* group = dynamic_cast<const CMOXAdvancedListRule*>(rule);
    if (!group) return false;
    const CMOXRuleList& rules = group->SubRules();
    bool passes = true;
    // An empty group counts as passed whatever its operator; without this test an empty "or" would
    // fail. Negated, an empty group fails.
    if (rules.GetCount() > 0) {
        if (group->m_operator == CMOXAdvancedListRule::kAnd) {
            // Goes through DoesPassRule, so a sub-rule may itself be a group, to any depth. The
            // loop ends at the first failure.
            for (uint32_t i = 1; passes && i <= rules.GetCount(); ++i) passes = DoesPassRule(rules.FetchRuleAt(i), userID);
        } else if (group->m_operator == CMOXAdvancedListRule::kOr) {
            passes = false;
            // Starts from false and ends at the first pass. With results false, true the group
            // passes at the second rule, and if it is negated the review is rejected.
            for (uint32_t i = 1; !passes && i <= rules.GetCount(); ++i) passes = DoesPassRule(rules.FetchRuleAt(i), userID);
        } else {
            // Review filters never make exclusive-or groups.
            return false;
        }
    }
    return group->m_negated ? !passes : passes;
}

// ---- what each kind shows ----

bool CMOXCodeReviewModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* list = qobject_cast<const CMOXCodeReviewListSortFilterProxyModel*>(proxy);
    if (!list) return true;
    // Filter and search may both be null; DoesPassFilter then lets the review through.
    return DoesPassFilter(list->m_namedFilter, list->m_userID, list->m_searchExpression.get());
}

bool CMOXCodeReviewFileModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* files = qobject_cast<const CMOXCodeReviewFileListSortFilterProxyModel*>(proxy);
    // Shows the row when there is nothing to test it with: another kind of proxy, no file filter
    // or no file record.
    if (!files || !files->m_fileFilter || !m_file) return true;
    return DoesCodeReviewFilePassFileFilter(*m_file, *files->m_fileFilter, files->m_userID);
}

bool CMOXCodeReviewCommentModelItem::NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) {
    const auto* comments = qobject_cast<const CMOXCodeReviewCommentSortFilterProxyModel*>(proxy);
    // Unlike reviews and files, a comment is hidden from any other kind of proxy.
    if (!comments) return false;
    // A row without a comment record counts as addressed, so it appears only while addressed
    // comments are shown.
    return comments->m_showAddressed || (m_comment && !m_comment->m_addressed);
}

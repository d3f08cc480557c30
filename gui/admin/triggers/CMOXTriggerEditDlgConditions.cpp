// The trigger editor's reactions to clicks in its two lists, the phrase of
// one precondition rule, and the seam to the e-mail template dialog.
//
// Unticking a precondition row removes its rule here (a rule of a deleted
// custom field is held aside and given back when the row is ticked again);
// ticking a row, or double-clicking or activating a ticked one, opens the
// row's rule dialog (CMOXTriggerConditions).
#include <QListWidget>

#include "gui/admin/triggers/CMOXTriggerConditions.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditEmailTemplateDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerPreconditions.h"

namespace {

std::shared_ptr<CMOXCustomFieldList> Definitions(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
}

// The kind of trigger for the table choice: 0 file, 1 repository, 2 code
// review or code review file.
int TableKind(const CMOXTrigger& trigger) {
    if (trigger.GetIsRepoEventTrigger()) return 1;
    return trigger.GetIsCodeReviewTrigger() || trigger.GetIsCodeReviewFileTrigger() ? 2 : 0;
}

}  // namespace

QString CMOXTriggerEditDlg::GetCustomFieldNameFromRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    if (!rule) return QString();
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(rule->m_fieldID) : nullptr;
    return field ? ToShownQString(field->GetName()) : QString();
}

// The sentence by the rule's category and field id: the rule's wording after
// the prefix the chosen table gives its condition (an empty prefix where the
// table has none, or where the condition is not one of the table's), the
// group sentences, or the unaddressed-comments entry alone. Move repository
// triggers name no file conditions, file triggers no repository name.
QString CMOXTriggerEditDlg::GetStringForRule(CMOXClientDoc* doc, const CMOXRule* rule, bool repoEvent,
                                             bool codeReview) {
    if (!rule) return QString();
    const char* const* prefixes = repoEvent ? gPreCondReplaceStringRepo
                                            : codeReview ? gPreCondReplaceStringCodeReview : gPreCondReplaceStringFile;
    const auto entry = [prefixes](int row) { return CZQString(prefixes[row] ? prefixes[row] : ""); };
    const auto after = [&](const CZQString& prefix) {
        return ToQString(GetSummaryTextWithNames(doc, rule, prefix));
    };
    const auto afterEntry = [&](int row) { return after(entry(row)); };
    const uint32_t field = rule->m_fieldID;
    switch (rule->m_category) {
        case CMOXRule::kCategoryItem:
            if (field == 4) return repoEvent ? QString() : afterEntry(kPreCondFileName);
            if (field == 11) return repoEvent ? QString() : afterEntry(kPreCondFileState);
            if (field == 23) return repoEvent ? afterEntry(kPreCondRepositoryName) : QString();
            if (field >= CMOXRule::kFirstCustomFieldID)
                return repoEvent ? QString() : after(CZQStringFromQString(GetCustomFieldNameFromRule(doc, rule)));
            return after(CZQString());
        case CMOXRule::kCategoryEventUser:
            return afterEntry(kPreCondEventUser);
        case CMOXRule::kCategoryEventUserGroup:
            return GetStringForUserInGroupRule(doc, rule);
        case CMOXRule::kCategoryCodeReview:
            switch (field) {
                case 2: return afterEntry(kPreCondReviewName);
                case 4: return afterEntry(kPreCondReviewStatus);
                case 5: return afterEntry(kPreCondReviewAuthor);
                case 6: return afterEntry(kPreCondReviewer);
                case 7: return afterEntry(kPreCondReviewDueDate);
                case 9:
                case 10: return GetStringForUserInGroupRule(doc, rule);
                default: return after(CZQString());
            }
        case CMOXRule::kCategoryCodeReviewFile:
            if (field == 4) return afterEntry(kPreCondReviewFileStatus);
            if (field == 11) return ToQString(entry(kPreCondUnaddressedComments));
            return after(CZQString());
        default:
            return after(CZQString());
    }
}

bool CMOXTriggerEditDlg::EmailTemplateDialogAvailable() { return true; }

bool CMOXTriggerEditDlg::RunEmailTemplateDialog(CMOXClientDoc* doc, QWidget* parent, CMOXTriggerEmailAction* action,
                                                bool personal, bool codeReview) {
    if (!action) return false;
    CMOXTriggerEditEmailTemplateDlg dialog(doc, parent, action, personal, codeReview);
    return dialog.exec() == QDialog::Accepted;
}

void CMOXTriggerEditDlg::slotTriggerWhenChanged(QListWidgetItem* item) {
    if (!item || !isListWidgetItemChecked(item) || !m_trigger) return;
    const int kindBefore = TableKind(*m_trigger);
    const CMOXRuleList& rules = m_trigger->GetTriggerWhenRules();
    const CMOXRule* first = rules.GetCount() ? rules.FetchRuleAt(1) : nullptr;
    if (first && first->m_fieldID >= CMOXRule::kFirstCustomFieldID) {
        const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(GetClientDoc());
        const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(first->m_fieldID) : nullptr;
        if (field && field->IsMarkedForDeletion()) m_setAsideTriggerWhen.reset(first->Clone());
    }
    SetTriggerWhenEventFromItem(item);
    if (TableKind(*m_trigger) != kindBefore) RebuildPreConditions();
    RebuildTriggerWhen();
}

void CMOXTriggerEditDlg::slotMouseButtonDblClickOnListTriggerWhen() {
    for (int i = 0; i < m_listTriggerWhen->count(); ++i)
        if (isListWidgetItemChecked(m_listTriggerWhen->item(i))) {
            slotTriggerWhenChanged(m_listTriggerWhen->item(i));
            return;
        }
}

void CMOXTriggerEditDlg::slotPreConditionChanged(QListWidgetItem* item) {
    if (!item || !m_trigger) return;
    // A partly checked row is no answer: nothing changes. A trigger only
    // looked at is not edited: the row shows its rule again.
    if (item->checkState() == Qt::PartiallyChecked) return;
    if (m_readOnly) return RebuildPreConditions();
    const uint32_t code = item->data(Qt::UserRole).toUInt();
    const bool ticked = item->checkState() == Qt::Checked;
    CMOXRuleList& rules = m_trigger->GetPreConditionRules();
    if (code < static_cast<uint32_t>(kPreCondRowCount)) {
        const MOXPreCondRule& spec = gPreCondRuleForRow[code];
        if (ticked) {
            CMOXTriggerConditions::EditPreCondition(this, GetClientDoc(), *m_trigger, code);
        } else if (code == kPreCondBranchRepository) {
            m_trigger->m_branchID = CMOXTrigger::kAllBranches;
            m_trigger->m_repositoryPath = CZQString();
            m_trigger->m_recursive = 0;
        } else if (code == kPreCondChangelistCommit) {
            m_trigger->m_changelistCommit = 0;
        } else {
            CMOXRule* rule = rules.FindRuleForID(spec.category, spec.fieldID);
            rules.RemoveAndDeleteRule(rule);
        }
    } else if (code >= CMOXRule::kFirstCustomFieldID) {
        const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(GetClientDoc());
        const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(code) : nullptr;
        // Without the field's definition (gone since the list was built)
        // the condition is neither taken out nor brought back.
        if (!field) return RebuildPreConditions();
        CMOXRule* rule = rules.FindRuleForID(CMOXRule::kCategoryItem, code);
        if (!ticked && rule) {
            if (field->IsMarkedForDeletion()) {
                if (!m_setAsidePreConditions) m_setAsidePreConditions = std::make_unique<CMOXRuleList>();
                m_setAsidePreConditions->AddRule(rule->Clone());
            }
            rules.RemoveAndDeleteRule(rule);
        } else if (ticked && !rule && m_setAsidePreConditions) {
            CMOXRule* aside = m_setAsidePreConditions->FindRuleForID(CMOXRule::kCategoryItem, code);
            if (aside) {
                m_trigger->AddPreConditionRule(aside->Clone());
                m_setAsidePreConditions->RemoveAndDeleteRule(aside);
            } else {
                CMOXTriggerConditions::EditPreCondition(this, GetClientDoc(), *m_trigger, code);
            }
        } else if (ticked) {
            CMOXTriggerConditions::EditPreCondition(this, GetClientDoc(), *m_trigger, code);
        }
    }
    RebuildPreConditions();
}

/*
 * Runs the editing of one precondition on a CMOXTrigger that the caller owns. EditPreCondition
 * sends an id either to the built-in rows or to the custom fields, and both find the trigger's
 * present rule, open a matching dialog and pass the two to RunRuleDialog. That helper loads the
 * rule, waits for OK, then writes into the same rule or makes a new one, which
 * ReplaceRuleOfAnotherKind adds. The branch and repository choice takes its own path and is stored
 * in members of the trigger, not in a rule. Nothing is kept between calls, and a cancelled dialog
 * returns before the trigger is written to.
 */
#include "gui/admin/triggers/CMOXTriggerConditions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRule.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerPreconditions.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TriggerEdit", text); }

// Custom field rules are looked up and written under this one category, so the field id alone
// tells them apart.
constexpr int32_t kItem = CMOXRule::kCategoryItem;

// Null without a document or cache; EditCustomField then finds no field and returns false.
std::shared_ptr<CMOXCustomFieldList> Definitions(CMOXClientDoc* doc, QWidget* parent) {
    if (!doc || !doc->ClientCache()) return nullptr;
    return doc->ClientCache()->GetCustomFieldDefinitions(parent);
}

// Strips every leading and trailing slash of either kind and leaves inner ones: "/main/src/"
// becomes "main/src", and "//" becomes empty.
QString TrimSlashes(QString text) {
    while (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\'))) text.remove(0, 1);
    while (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) text.chop(1);
    return text;
}

// The trigger's rule for the pair when it is of the expected kind.
template <typename Rule>
Rule* ExistingRule(CMOXTrigger& trigger, int32_t category, uint32_t field, int32_t type) {
    // A rule of another type counts as no rule here, so the dialog opens without its data and OK
    // goes through ReplaceRuleOfAnotherKind.
    CMOXRule* rule = trigger.GetPreConditionRules().FindRuleForID(category, field);
    if (!rule || rule->GetRuleType() != type) return nullptr;
    return dynamic_cast<Rule*>(rule);
}

// Appends the rule made for a condition, in place of a rule of another kind
// under the same pair (a custom field whose type changed since, or a trigger
// stored so): left beside it, the server would test both conditions while
// the list shows only the first.
void ReplaceRuleOfAnotherKind(CMOXTrigger& trigger, CMOXRule* made) {
    CMOXRuleList& rules = trigger.GetPreConditionRules();
    // The pair is read from the new rule, so its category and field must be set before this call.
    // The search starts afresh after each removal because the list has changed, and it ends when
    // the pair is free or held by a rule of the same type.
    while (CMOXRule* stale = rules.FindRuleForID(made->m_category, made->m_fieldID)) {
        if (stale->GetRuleType() == made->GetRuleType()) break;
        rules.RemoveAndDeleteRule(stale);
    }
    // The trigger takes the new rule over; nothing here deletes it.
    trigger.AddPreConditionRule(made);
}

// Runs the dialog on the rule (loaded first when there is one); on OK the
// dialog writes into it, or into a new rule appended to the trigger.
template <typename Rule, typename Dialog>
void RunRuleDialog(Dialog& dialog, CMOXTrigger& trigger, Rule* existing, int32_t category, uint32_t field,
                   uint32_t newRuleField = 0, const std::function<void()>& afterLoad = {}) {
    // The rule goes in first, so afterLoad works on a dialog that already holds the stored choice.
    if (existing) dialog.SetDataFromRule(*existing);
    if (afterLoad) afterLoad();
    if (dialog.exec() != QDialog::Accepted) return;
    const auto header = static_cast<CMOXRule::RuleTypeCategory>(category);
    // Editing in place keeps the rule's position in the trigger's list and adds no second rule for
    // the pair.
    if (existing) {
        dialog.GetDataIntoRule(*existing, header, field);
        return;
    }
    // The field id arrives by one of two ways. Built-in rows construct with 0 and let the dialog
    // write the field; a custom field such as 1000 is constructed with 1000 and the dialog is
    // given kKeepFieldID instead.
    auto* made = new Rule(newRuleField);
    dialog.GetDataIntoRule(*made, header, field);
    ReplaceRuleOfAnotherKind(trigger, made);
}

template <typename Dialog>
void Label(Dialog& dialog, const char* text) {
    if (dialog.m_labelField) dialog.m_labelField->setText(Tr(text));
}

}  // namespace

bool CMOXTriggerConditions::EditPreCondition(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger,
                                             uint32_t id) {
    // This bound also guards the lookup in gPreCondRuleForRow, which EditBuiltIn indexes without a
    // check of its own.
    if (id < static_cast<uint32_t>(kPreCondRowCount)) return EditBuiltIn(parent, doc, trigger, static_cast<int>(id));
    if (id >= CMOXRule::kFirstCustomFieldID) return EditCustomField(parent, doc, trigger, id);
    return false;
}

// The result says whether the row is known, not whether anything changed: a cancelled dialog still
// gives true.
bool CMOXTriggerConditions::EditBuiltIn(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger, int id) {
    const QString caption = Tr("Precondition");
    const QPixmap* icon = g_ppixmapTriggers;
    // Category and field together identify the row's rule; the cases below differ in the rule type
    // and the dialog they pair with it.
    const int32_t category = gPreCondRuleForRow[id].category;
    const uint32_t field = gPreCondRuleForRow[id].fieldID;
    switch (id) {
        case 0:
            PickBranchAndRepository(parent, doc, trigger);
            return true;
        // These three rows share a text rule and dialog. Rows 1 and 2 even share the label, so
        // only the pair from the table keeps their rules apart.
        case 1:
        case 2:
        case 7: {
            CMOXCustomFieldTextMatchDlg dialog(parent, doc, caption, icon, false);
            Label(dialog, id == 7 ? "Code review name" : "Filename");
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXTextRule>(trigger, category, field, CMOXRule::kRuleText), category,
                          field);
            return true;
        }
        // The flag is a member of the trigger, so there is no rule to find or make. It is only set
        // here, never cleared.
        case 3:
            trigger.m_changelistCommit = 1;
            return true;
        case 4: {
            CMOXCustomFieldMultiListMatchDlg dialog(parent, doc, caption, icon, false, false, false, false);
            Label(dialog, "File state");
            bool anyDeleted = false;
            if (doc && doc->ClientCache()) {
                // The shared pointer keeps the list alive while its states are read. A null list
                // leaves the dialog without names, but it still opens.
                const std::shared_ptr<CMOXStateList> states = doc->ClientCache()->GetStateList(parent);
                // Positions in record lists count from 1, so the last one equals GetCount().
                for (uint32_t i = 1; states && i <= states->GetCount(); ++i) {
                    const CMOXState* s = states->FetchStateAt(i);
                    if (!s) continue;
                    // Deleted states are added too, marked as such, and the record id is what
                    // stands for the state in the dialog.
                    dialog.AddNameToSelectionList(s->GetName(), static_cast<int>(s->GetDBRecordID()),
                                                  s->IsMarkedForDeletion());
                    anyDeleted = anyDeleted || s->IsMarkedForDeletion();
                }
            }
            // The check box text is set only when at least one deleted state was added.
            if (anyDeleted) dialog.SetCheckboxTextToShowGrayedItems(Tr("&Show deleted states"), false);
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXRecordIDListRule>(trigger, category, field, CMOXRule::kRuleRecordIDList),
                          category, field);
            return true;
        }
        case 5:
        case 10:
        case 11: {
            CMOXCustomFieldMultiListMatchDlg dialog(parent, doc, caption, icon, false, true, false, false);
            Label(dialog, id == 5 ? "User performing event" : id == 10 ? "Author" : "Reviewer");
            // Row 5 differs from the author and reviewer rows in this flag and in the argument for
            // the user list.
            dialog.m_eventUserRestriction = id == 5;
            dialog.AddUserListToSelectionList(id == 5);
            // The inactive users are removed through afterLoad, once the rule has been loaded and
            // before the dialog shows. The lambda may hold the dialog by reference because
            // RunRuleDialog calls it before returning.
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXUserRule>(trigger, category, field, CMOXRule::kRuleUser), category, field,
                          0, [&dialog] { dialog.RemoveInactiveUsers(); });
            return true;
        }
        case 6:
        case 12:
        case 13: {
            CMOXCustomFieldComboMatchDlg dialog(parent, doc, caption, icon, false, false, false);
            Label(dialog, id == 6 ? "User performing event" : id == 12 ? "Author" : "Reviewer");
            dialog.SetSecondaryLabelText(Tr("in the security group"));
            dialog.AddGroupListToSelectionList();
            // The group is stored in an integer rule, unlike the user rows above, which use a user
            // rule.
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXIntegerRule>(trigger, category, field, CMOXRule::kRuleInteger), category,
                          field);
            return true;
        }
        case 8: {
            CMOXCustomFieldDateTimeMatchDlg dialog(parent, doc, caption, icon, false, false, false);
            Label(dialog, "Code review due date");
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXDateTimeRule>(trigger, category, field, CMOXRule::kRuleDateTime),
                          category, field);
            return true;
        }
        case 9:
        case 15: {
            // Rows 9 and 15 share the dialog class and the rule type; the last argument, 0 or 1,
            // tells them apart.
            CMOXCodeReviewStatusMultiListMatchDlg dialog(parent, doc, caption, icon, id == 9 ? 0 : 1);
            Label(dialog, "Status");
            RunRuleDialog(dialog, trigger,
                          ExistingRule<CMOXRecordIDListRule>(trigger, category, field, CMOXRule::kRuleRecordIDList),
                          category, field);
            return true;
        }
        case 14: {
            // Without a dialog the rule is ticked directly; a second call finds it and leaves a
            // single rule.
            if (auto* rule = ExistingRule<CMOXCheckBoxRule>(trigger, category, field, CMOXRule::kRuleCheckBox)) {
                rule->m_checked = 1;
                return true;
            }
            auto* made = new CMOXCheckBoxRule(field);
            // No dialog writes the category here, so it is set by hand; ReplaceRuleOfAnotherKind
            // needs it to find the pair.
            made->m_category = category;
            made->m_checked = 1;
            ReplaceRuleOfAnotherKind(trigger, made);
            return true;
        }
        default:
            return false;
    }
}

bool CMOXTriggerConditions::EditCustomField(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger,
                                            uint32_t fieldId) {
    // The list is held for the whole call because field points into it, and it must outlast the
    // dialog's run.
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc, parent);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(fieldId) : nullptr;
    if (!field || field->IsMarkedForDeletion()) return false;
    // Found without regard to its type, which is matched against the field's type further down.
    CMOXRule* rule = trigger.GetPreConditionRules().FindRuleForID(kItem, fieldId);

    const QString caption = Tr("Precondition");
    const QPixmap* icon = g_ppixmapTriggers;
    const QString name = ToShownQString(field->GetName());
    auto label = [&name](CMOXCustomFieldMatchDlg& dialog) {
        if (dialog.m_labelField) dialog.m_labelField->setText(name);
    };
    // Gives the rule only when it fits the field's present type. If a text field became an integer
    // field, its text rule yields null, the number dialog opens without it, and OK puts an integer
    // rule in its place; Cancel leaves the text rule.
    auto existing = [rule](int32_t type) { return rule && rule->GetRuleType() == type ? rule : nullptr; };
    switch (field->GetType()) {
        case kMOXCustomFieldTypeText: {
            CMOXCustomFieldTextMatchDlg dialog(parent, doc, caption, icon, false);
            label(dialog);
            // The limit comes from the definition and is skipped when the object is not a text
            // field.
            if (const auto* text = dynamic_cast<const CMOXCustomTextField*>(field))
                dialog.SetCustomFieldLengthLimit(text->m_maxLength);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXTextRule*>(existing(CMOXRule::kRuleText)), kItem,
                          CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeInteger: {
            CMOXCustomFieldNumberMatchDlg dialog(parent, doc, caption, icon, false, false, true);
            label(dialog);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXIntegerRule*>(existing(CMOXRule::kRuleInteger)), kItem,
                          CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeFloat: {
            // Same dialog class as for integers; the sixth argument is true here, and the rule is
            // a float rule.
            CMOXCustomFieldNumberMatchDlg dialog(parent, doc, caption, icon, false, true, true);
            label(dialog);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXFloatRule*>(existing(CMOXRule::kRuleFloat)), kItem,
                          CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeList: {
            CMOXCustomFieldMultiListMatchDlg dialog(parent, doc, caption, icon, false, false, true, false);
            label(dialog);
            dialog.AddCustomFieldListItemsToSelectionList(fieldId);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXListFieldRule*>(existing(CMOXRule::kRuleListField)),
                          kItem, CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeMOXUser: {
            CMOXCustomFieldMultiListMatchDlg dialog(parent, doc, caption, icon, false, true, true, false);
            label(dialog);
            dialog.AddUserListToSelectionList(false);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXUserRule*>(existing(CMOXRule::kRuleUser)), kItem,
                          CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeDateTime: {
            const auto* date = dynamic_cast<const CMOXCustomDateTimeField*>(field);
            // The last argument follows the definition, so a field that holds only a date passes
            // false, as does a failed cast.
            CMOXCustomFieldDateTimeMatchDlg dialog(parent, doc, caption, icon, false, true,
                                                   date && date->IncludesTime());
            label(dialog);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXDateTimeRule*>(existing(CMOXRule::kRuleDateTime)),
                          kItem, CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        case kMOXCustomFieldTypeCheckBox: {
            CMOXCustomFieldBoolMatchDlg dialog(parent, doc, caption, icon, false, true);
            label(dialog);
            RunRuleDialog(dialog, trigger, dynamic_cast<CMOXCheckBoxRule*>(existing(CMOXRule::kRuleCheckBox)),
                          kItem, CMOXCustomFieldMatchDlg::kKeepFieldID, fieldId);
            return true;
        }
        default:
            return false;
    }
}

// Opens the picker at the trigger's present choice, then checks the answer completely before the
// first write, so branch, path and recursion change together or not at all.
void CMOXTriggerConditions::PickBranchAndRepository(QWidget* parent, CMOXClientDoc* doc, CMOXTrigger& trigger) {
    CMOXBranchRepoBrowser picker(parent, doc, true, true, false, CZQString(), false);
    QCheckBox* all = picker.GetIncludeAllCheckBox();
    QCheckBox* recursive = picker.GetRecursiveCheckBox();
    if (trigger.m_branchID != CMOXTrigger::kNoBranch) {
        // All branches has no branch record to look up, so the branch name to start from is taken
        // from the root of the repository path. With an empty root, nothing is preselected and the
        // box is left as it is.
        if (trigger.m_branchID == CMOXTrigger::kAllBranches) {
            CZQString root;
            GetRootFromRepoPath(trigger.m_repositoryPath, root);
            const QString name = TrimSlashes(ToQString(root));
            if (!name.isEmpty()) {
                picker.SetCurrentBranch(CZQStringFromQString(name), CZQString());
                if (all) all->setChecked(true);
            }
        } else if (doc && doc->ClientCache()) {
            if (const CMOXBranchTreeModel* tree =
                    doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()) {
                // The lookup hands over a branch object that is owned here and freed at the end of
                // the block.
                std::unique_ptr<CMOXBranch> branch(
                    tree->FindMOXBranchByID(trigger.m_branchID, trigger.m_repositoryPath));
                if (branch) picker.SetCurrentBranch(branch->m_name, branch->GetMainlineName());
            }
        }
        picker.SetCurrentRepository(trigger.m_repositoryPath);
        if (recursive) recursive->setChecked(trigger.m_recursive != 0);
    }
    if (picker.exec() != QDialog::Accepted) return;
    const CZQString path = picker.GetLastSelectedRepoProjectPath();
    // An OK without both a path and a branch name is treated like Cancel.
    if (path.IsEmpty() || picker.GetLastSelectedBranchName().IsEmpty()) return;
    const uint32_t branchID = picker.GetLastSelectedBranchID();
    const bool allBranches = all && all->isChecked();
    // A missing branch id is acceptable only with all branches ticked, since the id is then not
    // used.
    if (branchID == CMOXTrigger::kNoBranch && !allBranches) return;
    trigger.m_branchID = allBranches ? CMOXTrigger::kAllBranches : branchID;
    // Stored without outer slashes: a picked "/main/src/" is saved as "main/src".
    trigger.m_repositoryPath = CZQStringFromQString(TrimSlashes(ToQString(path)));
    trigger.m_recursive = recursive && recursive->isChecked() ? 1 : 0;
}

/*
 * Opens the match dialog that suits one restriction row, picked by built-in kind or by custom
 * field type, and turns OK into a written rule. Each dialog branch builds its editor on the stack
 * and prepares what is particular to it, such as list entries, a floor or a unit. Control then
 * passes to Run, which fills the editor, executes it and writes the result; the group branch does
 * those steps itself. The entries must be added before Run, because Run sets the shown rule's data
 * first. A cancelled dialog changes neither the target nor made.
 */
#include "gui/admin/customfields/MOXRuleMatchDialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <type_traits>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/customfields/CMOXEventMatchDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXRuleTracker.h"
#include "records/CMOXState.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RuleMatch", text); }

// A new rule of kind R for the field: by its field constructor, or for the
// kinds without one by setting the field id.
template <class R>
R* NewRule(uint32_t field) {
    // The branch is chosen at compile time, so a kind without an m_fieldID member still compiles
    // when it takes the first way. The test also holds for a constructor whose one argument merely
    // converts from uint32_t, so a new rule class must take the field id there.
    if constexpr (std::is_constructible_v<R, uint32_t>) {
        return new R(field);
    } else {
        auto* rule = new R();
        rule->m_fieldID = field;
        return rule;
    }
}

// Fills the dialog from the rule shown (when of kind R), runs it and on OK
// writes into the target, or into a new rule of the kind (made).
template <class R, class D>
bool Run(D& editor, const MOXRuleMatchAsk& ask, std::unique_ptr<CMOXRule>& made) {
    editor.m_labelField->setText(ask.label);
    // The cast gives null for a null rule as well as for one of another class, and the editor then
    // opens with its defaults. It tells rules apart by class and not by field: a version and a
    // size rule are both CMOXIntegerRule, so the caller must pass the rule of this row's field.
    if (const R* typed = dynamic_cast<const R*>(ask.shown)) editor.SetDataFromRule(*typed);
    if (editor.exec() != QDialog::Accepted) return false;
    R* written = dynamic_cast<R*>(ask.target);
    // With a CMOXTextRule as target and R as CMOXIntegerRule, the cast is null: made receives a
    // new integer rule and the text rule stays as it was. When the target fits, made is left
    // untouched, so the caller can tell the two outcomes apart by it.
    if (!written) made.reset(written = NewRule<R>(ask.field));
    editor.GetDataIntoRule(*written, ask.category, ask.writtenField);
    return true;
}

using ListDlg = CMOXCustomFieldMultiListMatchDlg;

// The workflow states, a deleted one greyed behind a box that shows it.
void AddStates(ListDlg& editor, const MOXRuleMatchAsk& ask) {
    // A missing document, cache or state list leaves the selection list without states, and the
    // dialog still opens.
    CMOXClientCacheManager* cache = ask.doc ? ask.doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXStateList> states = cache ? cache->GetStateList(ask.parent) : nullptr;
    if (!states) return;
    bool deleted = false;
    // The state list counts from 1, so the last index is GetCount() itself; a null entry is
    // skipped.
    for (uint32_t i = 1; i <= states->GetCount(); ++i)
        if (const CMOXState* state = states->FetchStateAt(i)) {
            editor.AddNameToSelectionList(state->GetName(), static_cast<int>(state->GetDBRecordID()),
                                          state->IsMarkedForDeletion());
            deleted = deleted || state->IsMarkedForDeletion();
        }
    // The box is set up after the loop, once it is known that at least one state is marked as
    // deleted.
    if (deleted) editor.SetCheckboxTextToShowGrayedItems(Tr("&Show deleted states"), false);
}

}  // namespace

bool MOXRunRuleMatchDialog(MOXRuleMatchKind kind, const MOXRuleMatchAsk& ask, std::unique_ptr<CMOXRule>& made) {
    QWidget* parent = ask.parent;
    CMOXClientDoc* doc = ask.doc;
    switch (kind) {
        case MOXRuleMatchKind::kNone:
            return false;
        case MOXRuleMatchKind::kText: {
            CMOXCustomFieldTextMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            return Run<CMOXTextRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kVersion:
        case MOXRuleMatchKind::kSize: {
            CMOXCustomFieldNumberMatchDlg editor(parent, doc, ask.title, ask.icon, false, false);
            // Both kinds edit an integer rule and differ in one detail: a version gets a floor of
            // 1, so 0 is not accepted, while a size gets its unit shown.
            if (kind == MOXRuleMatchKind::kVersion)
                editor.m_intValidator->SetFloor(1);
            else
                editor.SetDataDescriptorLabel(Tr("bytes"));
            return Run<CMOXIntegerRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kDate: {
            // The last argument is the one that a custom date field sets from IncludesTime(), so
            // the built-in dates are matched with a time.
            CMOXCustomFieldDateTimeMatchDlg editor(parent, doc, ask.title, ask.icon, false, false, true);
            return Run<CMOXDateTimeRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kFileType:
        case MOXRuleMatchKind::kState: {
            ListDlg editor(parent, doc, ask.title, ask.icon, false, false, false, false);
            // File types and states both end in a record id list rule; what the ids refer to
            // depends on the entries added here.
            if (kind == MOXRuleMatchKind::kFileType)
                editor.AddFileTypesToSelectionList();
            else
                AddStates(editor, ask);
            return Run<CMOXRecordIDListRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kShared: {
            CMOXCustomFieldBoolMatchDlg editor(parent, doc, ask.title, ask.icon, false, false);
            // The numbers are the values behind the two entries, 1 for shared and 0 for not
            // shared, and the choice is kept in a check box rule.
            editor.AddToSelectionList(Tr("is shared"), 1);
            editor.AddToSelectionList(Tr("is not shared"), 0);
            return Run<CMOXCheckBoxRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kUser: {
            ListDlg editor(parent, doc, ask.title, ask.icon, false, true, false, false);
            editor.AddUserListToSelectionList(false);
            return Run<CMOXUserRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kStatus: {
            ListDlg editor(parent, doc, ask.title, ask.icon, false, false, false, true);
            editor.AddLocalFileStatusTypesToSelectionList();
            return Run<CMOXLocalFileStatusRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kEvent: {
            CMOXEventMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            return Run<CMOXEventMatchRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kLabel: {
            CMOXFileLabelMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            return Run<CMOXLabelMatchRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kItemNumber: {
            CMOXZQItemNumberMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            return Run<CMOXZQItemNumberRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kExternalId: {
            CMOXExternalIssueIdMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            return Run<CMOXExternalAttachmentIdRule>(editor, ask, made);
        }
        case MOXRuleMatchKind::kGroup: {
            // The groups' dialog reads and writes through pointers.
            ListDlg editor(parent, doc, ask.title, ask.icon, false, false, false, false);
            // These steps mirror Run and need to stay in line with it. One difference is that
            // SetDataFromRule is called even when the shown rule is of another class, and then
            // receives null.
            editor.m_labelField->setText(ask.label);
            editor.AddSecurityGroupNamesToSelectionList();
            editor.SetDataFromRule(dynamic_cast<const CMOXGroupIdRule*>(ask.shown));
            if (editor.exec() != QDialog::Accepted) return false;
            auto* written = dynamic_cast<CMOXGroupIdRule*>(ask.target);
            if (!written) made.reset(written = new CMOXGroupIdRule(ask.field));
            editor.GetDataIntoRule(written, ask.category, ask.writtenField);
            return true;
        }
    }
    // Reached by a kind value that no case handles; the caller sees the same result as for a
    // cancelled dialog.
    return false;
}

bool MOXRunCustomFieldRuleDialog(const CMOXCustomField& field, bool offerNotSet, const MOXRuleMatchAsk& ask,
                                 std::unique_ptr<CMOXRule>& made) {
    QWidget* parent = ask.parent;
    CMOXClientDoc* doc = ask.doc;
    switch (field.GetType()) {
        case kMOXCustomFieldTypeText: {
            CMOXCustomFieldTextMatchDlg editor(parent, doc, ask.title, ask.icon, false);
            // The limit comes from the field's definition, and without a text field object the
            // editor keeps its own limit.
            if (const auto* text = dynamic_cast<const CMOXCustomTextField*>(&field))
                editor.SetCustomFieldLengthLimit(text->m_maxLength);
            return Run<CMOXTextRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeInteger: {
            CMOXCustomFieldNumberMatchDlg editor(parent, doc, ask.title, ask.icon, false, offerNotSet);
            return Run<CMOXIntegerRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeDateTime: {
            const auto* date = dynamic_cast<const CMOXCustomDateTimeField*>(&field);
            // A definition that is not a date field object yields null, and the dialog then opens
            // without a time.
            CMOXCustomFieldDateTimeMatchDlg editor(parent, doc, ask.title, ask.icon, false, true,
                                                   date && date->IncludesTime());
            return Run<CMOXDateTimeRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeFloat: {
            CMOXCustomFieldNumberMatchDlg editor(parent, doc, ask.title, ask.icon, false, true, offerNotSet);
            return Run<CMOXFloatRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeList: {
            ListDlg editor(parent, doc, ask.title, ask.icon, false, false, offerNotSet, false);
            // The items are looked up by ask.field, so the ask must carry the id of this same
            // custom field.
            editor.AddCustomFieldListItemsToSelectionList(ask.field);
            return Run<CMOXListFieldRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeMOXUser: {
            ListDlg editor(parent, doc, ask.title, ask.icon, false, true, offerNotSet, false);
            editor.AddUserListToSelectionList(false);
            return Run<CMOXUserRule>(editor, ask, made);
        }
        case kMOXCustomFieldTypeCheckBox: {
            // Unlike the built-in shared match, no entries are added here, and the last argument
            // is true instead of false.
            CMOXCustomFieldBoolMatchDlg editor(parent, doc, ask.title, ask.icon, false, true);
            return Run<CMOXCheckBoxRule>(editor, ask, made);
        }
        default:
            return false;
    }
}

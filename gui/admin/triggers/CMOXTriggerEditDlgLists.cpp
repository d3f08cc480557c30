// The Trigger When and Preconditions tabs of the trigger editor: the event
// with its timing and narrowing rule, and the precondition rows.
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/admin/customfields/CMOXCustomFieldDateTimeMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMatchDlg.h"
#include "gui/admin/customfields/CMOXCustomFieldMultiListMatchDlg.h"
#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"
#include "gui/framework/widgets/CVRRadioListDelegate.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerPreconditions.h"
#include "records/CMOXWorkingDirList.h"

namespace {

// All text translated through this helper uses the "TriggerEdit" context, so a string finds its
// translation only if it is catalogued under that name.
QString Tr(const char* text) { return QCoreApplication::translate("TriggerEdit", text); }

// Holds whether a trigger-when row is the chosen one; the state lives in this item data role, not
// in Qt's own check state as in the preconditions list.
constexpr int kCheckedRole = CVRRadioListDelegate::CheckedRole;
// The category and field pair marks a rule as the resulting-state rule: a trigger-when rule counts
// as one only when it has category 4, field 11 and the record ID list type.
constexpr int32_t kStateCategory = 4;
constexpr uint32_t kStateField = 11;
// Field ID tested and written for the resulting review status rule; the same ID serves the code
// review and the code review file category.
constexpr uint32_t kReviewStatusField = 4;

// The timing an event allows: 1 after only, -1 before only, 0 both.
int EventTiming(int16_t event) {
    // For example, 16 gives -1, 35 gives 1 through the first range below, and 3 matches nothing
    // and gives 0, which leaves both radio buttons enabled.
    if (event == 16) return -1;
    switch (event) {
        case 0: case 4: case 5: case 9: case 11: case 14: case 15: case 17: case 18: case 19: case 20: case 21:
        case 22: case 23: case 26:
            return 1;
        default:
            break;
    }
    // Codes from 31 up are tested as ranges instead of cases; a new event code needs an entry here
    // if it may run with one timing only, since the fallback allows both.
    if ((event >= 31 && event <= 40) || (event >= 42 && event <= 51)) return 1;
    return 0;
}

// The trigger's kind for the precondition tables: repository, code review,
// file.
int TriggerKind(const CMOXTrigger& trigger) {
    if (trigger.GetIsRepoEventTrigger()) return 1;
    if (trigger.GetIsCodeReviewTrigger() || trigger.GetIsCodeReviewFileTrigger()) return 2;
    return 0;
}

// Returns the display name of an event, or an empty string when the lookup yields null. The names
// of events 5, 21 and 22 also go through the renamable field replacement, which is why the
// document is needed.
CZQString EventName(int16_t event, CMOXClientDoc* doc) {
    const char* name = CMOXTrigger::GetEventNameGUIForEventEnum(event);
    CZQString text(name ? name : "");
    if (event == 5 || event == 21 || event == 22) QtReplaceRenamableFieldCodesInCZQString(text, doc);
    return text;
}

// Yields null when there is no document or no client cache, so callers test the pointer before
// looping. Holding the shared pointer keeps the list alive while fields taken from it are in use.
std::shared_ptr<CMOXCustomFieldList> Definitions(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
}

// Rule lists count from 1, so the first rule is at index 1; an empty list gives null. The editor
// reads and edits just this first trigger-when rule.
const CMOXRule* FirstTriggerWhenRule(const CMOXTrigger& trigger) {
    return trigger.GetTriggerWhenRules().GetCount() ? trigger.GetTriggerWhenRules().FetchRuleAt(1) : nullptr;
}

}  // namespace

// A null item counts as unchecked, so the result of a failed lookup can be passed in directly.
bool CMOXTriggerEditDlg::isListWidgetItemChecked(const QListWidgetItem* item) {
    return item && item->data(kCheckedRole).toBool();
}

// Searches by stored code, not by row number. Fixed rows carry their small code and custom field
// rows carry their field ID in the same role. Returns null when no row has the code.
QListWidgetItem* CMOXTriggerEditDlg::TriggerWhenItemWithCode(int code) const {
    for (int i = 0; i < m_listTriggerWhen->count(); ++i)
        if (m_listTriggerWhen->item(i)->data(Qt::UserRole).toInt() == code) return m_listTriggerWhen->item(i);
    return nullptr;
}

// Deletes the rule objects as well as emptying the list, so a rule pointer fetched earlier must
// not be used after this call.
void CMOXTriggerEditDlg::ClearTriggerWhenRules() {
    // The set-aside rule is a copy of its own, so emptying the list keeps it.
    m_trigger->GetTriggerWhenRules().EmptyListAndDeleteContents();
}

// Tells whether RemoveActionsOtherThanScriptAndEmail would delete anything, which lets the caller
// ask the user first.
bool CMOXTriggerEditDlg::HasActionsOtherThanScriptAndEmail() const {
    const CMOXTriggerActionList& actions = m_trigger->GetActions();
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const int32_t type = actions.FetchTriggerActionAt(i)->GetType();
        if (type != CMOXTriggerAction::kScript && type != CMOXTriggerAction::kEmail) return true;
    }
    return false;
}

void CMOXTriggerEditDlg::RemoveActionsOtherThanScriptAndEmail() {
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    // Walks from the last action to the first, so that deleting one does not shift those still to
    // be visited. The list counts from 1, so the unsigned index stops at 0 without wrapping, and
    // an empty list skips the loop.
    for (uint32_t i = actions.GetCount(); i >= 1; --i) {
        CMOXTriggerAction* action = actions.FetchTriggerActionAtNonConst(i);
        if (action->GetType() != CMOXTriggerAction::kScript && action->GetType() != CMOXTriggerAction::kEmail)
            actions.RemoveAndDeleteAction(action);
    }
}

// ------------------------------------------------------------ trigger when

void CMOXTriggerEditDlg::RebuildTriggerWhen() {
    CMOXClientDoc* doc = GetClientDoc();
    // Keeps the list from emitting its own signals while rows are cleared, added and checked.
    const QSignalBlocker blocker(m_listTriggerWhen);
    // A refused timing change puts the previous choice back, which may change
    // the event: judge again until the timing stands. A refusal that leaves
    // the event as it was (nothing earlier to go back to, or its rule dialog
    // cancelled) would only ask the same again: the event's timing is then
    // taken without asking, its invalid actions turn gray and OK asks before
    // deleting them.
    int16_t refused = -1;
    // Says whether the code in refused is meaningful yet, so that the first pass always asks when
    // there is something to ask.
    bool refusedOnce = false;
    // Example: event 39 allows after only. If the user refuses and the previous row was code 3,
    // the event becomes 1, whose timing is 0, and the next pass ends the loop. Had the event
    // stayed 39, the next pass would skip the question and stand. The bound of 64 ends the loop if
    // events keep changing; personal triggers skip it.
    for (int guard = 0; guard < 64 && !m_personal; ++guard) {
        const int16_t event = m_trigger->m_eventID;
        const int timing = EventTiming(event);
        if (timing == 0) {
            SetEventCanBeBothPreAndPost();
            break;
        }
        // The flag is raised for this one call and lowered straight after, so a later click on the
        // timing radio buttons asks again.
        m_skipTimingQuestions = refusedOnce && refused == event;
        const bool stands = timing == 1 ? SetEventCanOnlyBePostTrigger() : SetEventCanOnlyBePreTrigger();
        m_skipTimingQuestions = false;
        if (stands) break;
        refused = event;
        refusedOnce = true;
    }
    // Closes the persistent editors while their items still exist; clear() then deletes the items.
    for (int i = 0; i < m_listTriggerWhen->count(); ++i) m_listTriggerWhen->closePersistentEditor(m_listTriggerWhen->item(i));
    m_listTriggerWhen->clear();
    // The fixed rows come first, so for them the row number equals the code. Custom field rows
    // follow and can be found by field ID only.
    for (int code = 0; code < kTriggerWhenCount; ++code) {
        auto* item = new QListWidgetItem(Tr(gTriggerWhenToString[code]), m_listTriggerWhen);
        item->setData(Qt::UserRole, code);
        item->setData(kCheckedRole, false);
        // The rows are not selectable: the choice is shown by the checked role and drawn by the
        // radio button that the persistent editor provides.
        item->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
        m_listTriggerWhen->openPersistentEditor(item);
    }
    // Read again here because the timing loop above may have put back an earlier event.
    const int16_t event = m_trigger->m_eventID;
    const CMOXRule* first = FirstTriggerWhenRule(*m_trigger);
    QListWidgetItem* chosen = nullptr;
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc);
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        if (!field) continue;
        const uint32_t id = field->GetDBRecordID();
        // The row belongs to the trigger's current rule: event 18 is the custom field event, the
        // first rule must name this field, and either category 3 or 0 is accepted for it.
        const bool mine = event == 18 && first && (first->m_category == 3 || first->m_category == 0) &&
                          first->m_fieldID == id;
        // A set-aside rule supplies the text for its field's row without checking it; the live
        // rule wins when both name the same field.
        const bool aside = !mine && m_setAsideTriggerWhen && m_setAsideTriggerWhen->m_fieldID == id;
        // A field marked for deletion is listed only while a live or set-aside rule still refers
        // to it, so it cannot be picked for a new rule.
        if (field->IsMarkedForDeletion() && !mine && !aside) continue;
        QString text;
        if (mine)
            text = ToShownQText(first->GetSummaryText(ZQShownName(field->GetName()), true), false);
        else if (aside)
            text = ToShownQText(m_setAsideTriggerWhen->GetSummaryText(ZQShownName(field->GetName()), true), false);
        else
            text = ToShownQText(CMOXRule::GetDefaultSummaryStringForCustomField(field), false);
        auto* item = new QListWidgetItem(text, m_listTriggerWhen);
        item->setData(Qt::UserRole, static_cast<int>(id));
        item->setData(kCheckedRole, mine);
        item->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
        // The red foreground is also the mark by which the last loop of this method finds the
        // radio buttons to recolour.
        if (field->IsMarkedForDeletion()) {
            item->setForeground(Qt::red);
            ShowDeletedFieldsWarning();
        }
        m_listTriggerWhen->openPersistentEditor(item);
        if (mine) {
            chosen = item;
            // Remembers the row to return to if a later timing change is refused.
            m_currentTriggerWhenRow = m_listTriggerWhen->row(item);
        }
    }
    // Reopening the editor makes the row's widget anew from the changed text; the same close,
    // change, open order is used below for the checked role.
    auto retext = [this](QListWidgetItem* item, const QString& text) {
        m_listTriggerWhen->closePersistentEditor(item);
        item->setText(text);
        m_listTriggerWhen->openPersistentEditor(item);
    };
    // Event 18 was matched to its field row in the loop above; the other events map to one of the
    // fixed codes, some with a text that names the event or its rule.
    if (event != 18) {
        int code = 2;
        QString text;
        // Codes above 51 are shown like event 0, on the row for every file event.
        if (event == 0 || event > 51) {
            code = 0;
        } else if (event == 1) {
            code = 3;
        } else if (event == 2) {
            // Here text stays empty, so the row keeps the default wording it was created with; the
            // same goes for other branches that set only the code.
            code = 4;
        } else if (event == 14 || event == 19 || event == 20) {
            code = 9;
            text = Tr("when [%1]").arg(ToQString(EventName(event, doc)));
        } else if (event == 15) {
            code = 5;
        } else if (event == 17) {
            code = 6;
            // The rule is summarised only when category, field and type all match; otherwise the
            // row is still chosen but keeps its default text.
            if (first && first->m_category == kStateCategory && first->m_fieldID == kStateField &&
                first->GetRuleType() == CMOXRule::kRuleRecordIDList)
                text = ToQString(GetSummaryTextWithNames(doc, first, CZQString("when resulting file state")));
        } else if (event == 31 || event == 40) {
            code = 1;
            text = Tr("on every [%1] event").arg(event == 31 ? Tr("code review") : Tr("code review file"));
        } else if (event == 32 || event == 41) {
            code = 7;
            // Event 32 pairs with the code review category and 41 with the file category, the same
            // pairing that the dialog for code 7 writes.
            const int32_t category = event == 32 ? CMOXRule::kCategoryCodeReview : CMOXRule::kCategoryCodeReviewFile;
            if (first && first->m_category == category && first->m_fieldID == kReviewStatusField &&
                first->GetRuleType() == CMOXRule::kRuleRecordIDList)
                text = ToShownQText(first->GetSummaryText(CZQString("when resulting [%1] status"), true), false)
                           .replace(QStringLiteral("%1"), event == 32 ? Tr("code review") : Tr("code review file"));
        } else if (event == 39) {
            code = 8;
        } else {
            // The catch-all row for events without a row of their own; its text carries the event
            // name, so the user can tell which one is set.
            code = 2;
            text = Tr("on a [%1]").arg(ToQString(EventName(event, doc)));
        }
        // The lookup can give null, so both the text change and the remembered row depend on it.
        chosen = TriggerWhenItemWithCode(code);
        if (chosen && !text.isEmpty()) retext(chosen, text);
        if (chosen) m_currentTriggerWhenRow = m_listTriggerWhen->row(chosen);
    }
    // With event 18 and no field row matching the rule, nothing is chosen and no row is checked.
    if (chosen) {
        m_listTriggerWhen->closePersistentEditor(chosen);
        chosen->setData(kCheckedRole, true);
        m_listTriggerWhen->openPersistentEditor(chosen);
    }
    // The radio buttons draw the rows: those of deleted custom fields red.
    for (int i = 0; i < m_listTriggerWhen->count(); ++i) {
        QListWidgetItem* item = m_listTriggerWhen->item(i);
        auto* radio = qobject_cast<QRadioButton*>(m_listTriggerWhen->itemWidget(item));
        // Skips rows whose editor is not a radio button, as well as rows without the red mark.
        if (!radio || item->foreground().color() != QColor(Qt::red)) continue;
        QPalette palette = radio->palette();
        // Sets all three text roles, so the label turns red whichever of them the style uses to
        // draw it. The palette is a copy, so other rows keep their colours.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, Qt::red);
        radio->setPalette(palette);
    }
    RefreshSummary();
}

// Forces the after timing and returns whether it stands. False means the user refused and the
// previous choice was reapplied, so the caller must read the event again.
bool CMOXTriggerEditDlg::SetEventCanOnlyBePostTrigger() {
    // With the signals blocked, setChecked below cannot start the timing check through the
    // button's signal; the direct call at the end runs it once and gives its answer.
    const QSignalBlocker blocker(m_radioPostTrigger);
    m_trigger->m_afterEvent = 1;
    m_radioPreTrigger->setEnabled(false);
    m_radioPostTrigger->setEnabled(true);
    m_radioPostTrigger->setChecked(true);
    return SetPrePostEventSetting();
}

// Mirror of the after-only case. SetPrePostEventSetting reads only the after button, so this
// relies on the two buttons being exclusive: checking one must uncheck the other.
bool CMOXTriggerEditDlg::SetEventCanOnlyBePreTrigger() {
    const QSignalBlocker blocker(m_radioPostTrigger);
    m_trigger->m_afterEvent = 0;
    m_radioPreTrigger->setEnabled(true);
    m_radioPreTrigger->setChecked(true);
    m_radioPostTrigger->setEnabled(false);
    return SetPrePostEventSetting();
}

// Enables both buttons but leaves the checked one and m_afterEvent as they are, and checks no
// actions.
void CMOXTriggerEditDlg::SetEventCanBeBothPreAndPost() {
    m_radioPreTrigger->setEnabled(true);
    m_radioPostTrigger->setEnabled(true);
}

// Ignores the toggled value, since the shared check reads the button itself. The result is dropped
// too: on refusal the buttons and the timing have already been put back.
void CMOXTriggerEditDlg::slotPostTriggerRadioToggled(bool) { SetPrePostEventSetting(); }

// Applies the timing shown by the radio buttons and asks first when the trigger holds actions that
// are invalid for it. Returns false only when the user says no; nothing is deleted here.
bool CMOXTriggerEditDlg::SetPrePostEventSetting() {
    // Personal triggers are always set to run after the event, with no question and no redraw of
    // the actions.
    if (m_personal) {
        m_trigger->m_afterEvent = 1;
        return true;
    }
    CMOXTriggerActionList& actions = m_trigger->GetActions();
    // Reapplies the row chosen before. This can open that row's own dialog, and cancelling it
    // leaves the event unchanged. The range check covers the case where no earlier row is known.
    auto applyPrevious = [this]() {
        if (m_currentTriggerWhenRow >= 0 && m_currentTriggerWhenRow < m_listTriggerWhen->count())
            SetTriggerWhenEventFromItem(m_listTriggerWhen->item(m_currentTriggerWhenRow));
    };
    if (m_radioPostTrigger->isChecked()) {
        if (!m_skipTimingQuestions && actions.DoesListContainActionsInvalidForPostTriggers() &&
            !AskYesNo("You have specified actions that can only be performed before an event occurs.\nSetting the "
                      "trigger to perform after an event occurs will disable the invalid actions and require them to "
                      "be deleted before saving.\n\nDo you wish to continue?")) {
            // The old timing goes back before the old event is reapplied, because
            // SetTriggerWhenEventFromItem reads m_afterEvent: event 16 is offered only while it is
            // 0, and events 7 and 8 are checked for invalid actions only then.
            m_trigger->m_afterEvent = 0;
            applyPrevious();
            // Blocks the after button's signal so that putting the buttons back does not ask the
            // same question again.
            const QSignalBlocker blocker(m_radioPostTrigger);
            m_radioPreTrigger->setChecked(true);
            return false;
        }
        m_trigger->m_afterEvent = 1;
    } else {
        const int16_t event = m_trigger->m_eventID;
        // Events 7 and 8 rule out further actions when run before the event, so they need a second
        // test and a question worded for the selected event.
        const bool promoteRebase = event == 7 || event == 8;
        if (!m_skipTimingQuestions &&
            (actions.DoesListContainActionsInvalidForPreTriggers() ||
             (promoteRebase && actions.DoesListContainActionsInvalidForRebasePromotePreTriggers()))) {
            const char* question =
                promoteRebase
                    ? "You have specified actions that can only be performed after the selected event occurs.\n"
                      "Setting the trigger to perform before this event occurs will disable the invalid actions and "
                      "require them to be deleted before saving.\n\nDo you wish to continue?"
                    : "You have specified actions that can only be performed after an event occurs.\nSetting the "
                      "trigger to perform before an event occurs will disable the invalid actions and require them "
                      "to be deleted before saving.\n\nDo you wish to continue?";
            if (!AskYesNo(question)) {
                // As in the other branch, the timing is restored before the event is reapplied,
                // here to after.
                m_trigger->m_afterEvent = 1;
                applyPrevious();
                const QSignalBlocker blocker(m_radioPostTrigger);
                m_radioPostTrigger->setChecked(true);
                return false;
            }
        }
        m_trigger->m_afterEvent = 0;
    }
    // Validity depends on the timing, so the actions are drawn again once it is accepted. This
    // also runs when the question was skipped, which is how invalid actions get marked.
    RedrawTriggerActions();
    return true;
}

// Turns a chosen row into an event and, where needed, a rule. The row's code is either a fixed
// code handled in the switch or a custom field ID. Cancelling a dialog or answering no returns
// before the trigger is changed. The list is not rebuilt here, so its texts and checks still show
// the old state afterwards.
void CMOXTriggerEditDlg::SetTriggerWhenEventFromItem(QListWidgetItem* item) {
    if (!item || !m_trigger) return;
    CMOXClientDoc* doc = GetClientDoc();
    const int code = item->data(Qt::UserRole).toInt();
    const QString title = Tr("Trigger When");
    CMOXRuleList& whenRules = m_trigger->GetTriggerWhenRules();
    // This pointer is valid only until ClearTriggerWhenRules runs; the branches below use it to
    // fill their dialogs or to edit the rule in place.
    CMOXRule* first = whenRules.GetCount() ? whenRules.FetchRuleAtNonConst(1) : nullptr;
    // For events that take no rule: dropping the old rules keeps a state, status or field
    // condition from staying with an event it does not belong to.
    auto setEvent = [this](int16_t event) {
        ClearTriggerWhenRules();
        m_trigger->m_eventID = event;
    };
    switch (code) {
        case 0:
            if (AskYesNo("Selecting this option will cause the trigger to fire for every change made to files that "
                         "match the specified preconditions.\nAre you sure you want to perform the trigger on every "
                         "file event?"))
                setEvent(0);
            return;
        case 1: {
            // The combo entries carry the event codes themselves, so the selected data becomes the
            // event directly: 31 for code review or 40 for code review file.
            CMOXCustomFieldComboMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true, true);
            dialog.m_labelField->setText(Tr("Every"));
            dialog.SetTertiaryLabelText(Tr("event"));
            dialog.AddToSelectionList(Tr("code review"), 31);
            dialog.AddToSelectionList(Tr("code review file"), 40);
            dialog.SetDataFromTriggerEvent(m_trigger->m_eventID);
            if (dialog.exec() != QDialog::Accepted) return;
            setEvent(static_cast<int16_t>(dialog.GetSelectedListData()));
            return;
        }
        case 2: {
            CMOXCustomFieldComboMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true, false);
            dialog.m_labelField->setText(Tr("Event"));
            // Codes left out have rows of their own: 0, 1, 2, 15 and 39 are fixed choices, 14, 19
            // and 20 concern labels, 17 states, 31 and 40 every review event, 32 and 41 review
            // status, and 18 custom fields. An event added here also needs a timing in EventTiming
            // if it allows only one.
            static const int16_t kEvents[] = {3,  4,  5,  21, 22, 26, 6,  16, 23, 24, 25, 7,  8,  9,  10, 11, 30, 27,
                                              28, 29, 12, 13, 51, 33, 34, 35, 36, 37, 38, 42, 43, 44, 45, 46, 47, 48,
                                              49, 50};
            for (int16_t event : kEvents) {
                // Event 26 is offered only while an external issue plugin is active.
                if (event == 26 && !(doc && doc->IsExternalIssuePluginActive())) continue;
                // Event 16 can run only before the event, so it is left out while the trigger is
                // set to run after.
                if (event == 16 && m_trigger->m_afterEvent) continue;
                dialog.AddToSelectionList(ToQString(EventName(event, doc)), event);
            }
            dialog.SetDataFromTriggerEvent(m_trigger->m_eventID);
            dialog.setMinimumHeight(dialog.sizeHint().height());
            if (dialog.exec() != QDialog::Accepted) return;
            const int16_t event = static_cast<int16_t>(dialog.GetSelectedListData());
            // A repository event allows only script and email actions. The others are removed
            // after a yes; a no leaves both the actions and the event as they were.
            if (event == 25 && HasActionsOtherThanScriptAndEmail()) {
                if (!AskYesNo("There are conflicting actions in this trigger. State and custom field actions cannot "
                              "be performed when a trigger is run on a repository event.\nClick Yes to remove "
                              "invalid actions. Click No to revert to the previous settings."))
                    return;
                RemoveActionsOtherThanScriptAndEmail();
                RedrawTriggerActions();
            }
            // Asked here because events 7 and 8 allow both timings: RebuildTriggerWhen does not
            // run the timing check for them, so a trigger already set to before would otherwise
            // get no question.
            if ((event == 7 || event == 8) && !m_trigger->m_afterEvent &&
                m_trigger->GetActions().DoesListContainActionsInvalidForRebasePromotePreTriggers() &&
                !AskYesNo("You have specified actions that can only be performed after the selected event occurs.\n"
                          "Setting the trigger to perform before this event occurs will disable the invalid actions "
                          "and require them to be deleted before saving.\n\nDo you wish to continue?"))
                return;
            setEvent(event);
            // The set of invalid actions can depend on the event as well as the timing, as with 7
            // and 8, so the actions are redrawn after the event is set.
            RedrawTriggerActions();
            return;
        }
        case 3: setEvent(1); return;
        case 4: setEvent(2); return;
        case 8: setEvent(39); return;
        case 5:
            // A committed changelist has the same limit as event 25: only script and email actions
            // may stay, and answering no keeps the previous event.
            if (HasActionsOtherThanScriptAndEmail()) {
                if (!AskYesNo("There are conflicting actions in this trigger. State and custom field actions cannot "
                              "be performed when a changelist is committed.\nClick Yes to remove invalid actions. "
                              "Click No to revert to the previous settings."))
                    return;
                RemoveActionsOtherThanScriptAndEmail();
            }
            setEvent(15);
            return;
        case 6: {
            CMOXCustomFieldMultiListMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, false, false, false);
            dialog.m_labelField->setText(Tr("Resulting state"));
            const std::shared_ptr<CMOXStateList> states =
                doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(this) : nullptr;
            bool anyDeleted = false;
            for (uint32_t i = 1; states && i <= states->GetCount(); ++i) {
                const CMOXState* state = states->FetchStateAt(i);
                if (!state) continue;
                // Deleted states are added with a flag rather than skipped, so a rule that still
                // names one can be shown. The checkbox to reveal them appears only if there is at
                // least one.
                dialog.AddNameToSelectionList(state->GetName(), static_cast<int>(state->GetDBRecordID()),
                                          state->IsMarkedForDeletion());
                anyDeleted = anyDeleted || state->IsMarkedForDeletion();
            }
            if (anyDeleted) dialog.SetCheckboxTextToShowGrayedItems(Tr("&Show deleted states"), false);
            // The type test is what makes the static_cast valid; a rule of another kind is ignored
            // and the dialog opens without data.
            auto* existing = first && first->m_category == kStateCategory && first->m_fieldID == kStateField &&
                                     first->GetRuleType() == CMOXRule::kRuleRecordIDList
                                 ? static_cast<CMOXRecordIDListRule*>(first)
                                 : nullptr;
            if (existing) dialog.SetDataFromRule(*existing);
            if (dialog.exec() != QDialog::Accepted) return;
            // Set only after the dialog is accepted. An existing rule is then edited in place,
            // while a new one replaces the whole list.
            m_trigger->m_eventID = 17;
            if (existing) {
                dialog.GetDataIntoRule(*existing, static_cast<CMOXRule::RuleTypeCategory>(kStateCategory), kStateField);
            } else {
                auto* rule = new CMOXRecordIDListRule(kStateField);
                dialog.GetDataIntoRule(*rule, static_cast<CMOXRule::RuleTypeCategory>(kStateCategory), kStateField);
                // Clearing comes before adding, so the new rule ends up as the first and only one;
                // the list then owns it.
                ClearTriggerWhenRules();
                m_trigger->AddTriggerWhenRule(rule);
            }
            return;
        }
        case 7: {
            CMOXCodeReviewStatusMultiListMatchDlg dialog(this, doc, title, g_ppixmapTriggers, 2);
            dialog.m_labelField->setText(Tr("Resulting"));
            // Accepts a rule of either review category, so switching between review and review
            // file keeps the rule object and passes it the new category.
            auto* existing = first &&
                                     (first->m_category == CMOXRule::kCategoryCodeReview ||
                                      first->m_category == CMOXRule::kCategoryCodeReviewFile) &&
                                     first->m_fieldID == kReviewStatusField &&
                                     first->GetRuleType() == CMOXRule::kRuleRecordIDList
                                 ? static_cast<CMOXRecordIDListRule*>(first)
                                 : nullptr;
            if (existing) dialog.SetDataFromRule(*existing);
            if (dialog.exec() != QDialog::Accepted) return;
            // The second selection decides both event and category: index 1 gives event 41 with
            // the file category, anything else 32 with the code review category. The two must
            // agree, or RebuildTriggerWhen would not summarise the rule.
            const bool file = dialog.GetSecondarySelectionIndex() == 1;
            const auto category = file ? CMOXRule::kCategoryCodeReviewFile : CMOXRule::kCategoryCodeReview;
            m_trigger->m_eventID = file ? 41 : 32;
            if (existing) {
                dialog.GetDataIntoRule(*existing, category, kReviewStatusField);
            } else {
                auto* rule = new CMOXRecordIDListRule(kReviewStatusField);
                dialog.GetDataIntoRule(*rule, category, kReviewStatusField);
                ClearTriggerWhenRules();
                m_trigger->AddTriggerWhenRule(rule);
            }
            return;
        }
        case 9: {
            CMOXCustomFieldComboMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true, true);
            dialog.m_labelField->setText(Tr("File"));
            dialog.SetTertiaryLabelText(Tr("label"));
            dialog.AddToSelectionList(Tr("is added to"), 14);
            dialog.AddToSelectionList(Tr("is removed from"), 19);
            dialog.AddToSelectionList(Tr("version is updated in"), 20);
            // Preselects from the current event, which matches one of the three entries when a
            // label event is already set.
            dialog.SetDataFromTriggerEvent(m_trigger->m_eventID);
            if (dialog.exec() != QDialog::Accepted) return;
            setEvent(static_cast<int16_t>(dialog.GetSelectedListData()));
            return;
        }
        default:
            break;
    }
    // From here on the code is a custom field ID; smaller values that no case handled are ignored.
    if (code < static_cast<int>(CMOXRule::kFirstCustomFieldID)) return;
    const std::shared_ptr<CMOXCustomFieldList> fields = Definitions(doc);
    const CMOXCustomField* field = fields ? fields->FindCustomFieldWithFieldID(static_cast<uint32_t>(code)) : nullptr;
    if (!field) return;
    const uint32_t id = field->GetDBRecordID();
    // A field marked for deletion can be chosen only through its set-aside rule, which goes back
    // unchanged and without a dialog. release() hands ownership to the trigger and leaves the
    // member null, so the rule is never owned twice.
    if (m_setAsideTriggerWhen && field->IsMarkedForDeletion() && m_setAsideTriggerWhen->m_fieldID == id) {
        ClearTriggerWhenRules();
        m_trigger->AddTriggerWhenRule(m_setAsideTriggerWhen.release());
        m_trigger->m_eventID = 18;
        return;
    }
    if (field->IsMarkedForDeletion()) return;
    const int32_t type = field->GetType();
    // The type comparison matters most: each case below casts this rule to the class that belongs
    // to the field's type. With no match the dialog opens without data and a new rule is made.
    CMOXRule* existing =
        first && (first->m_category == 3 || first->m_category == 0) && first->m_fieldID == id &&
                first->GetRuleType() == type
            ? first
            : nullptr;
    const auto category = static_cast<CMOXRule::RuleTypeCategory>(kTriggerWhenCustomFieldCategory);
    const QString name = ToShownQString(field->GetName());
    // Owns a newly created rule until the trigger takes it, while target points at whichever rule
    // is being filled. If made stays null, the existing rule was edited in place.
    std::unique_ptr<CMOXRule> made;
    CMOXRule* target = existing;
    switch (type) {
        case kMOXCustomFieldTypeText: {
            CMOXCustomFieldTextMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false);
            dialog.m_labelField->setText(name);
            // The length limit is set only if the definition really is a text field object.
            if (const auto* text = dynamic_cast<const CMOXCustomTextField*>(field))
                dialog.SetCustomFieldLengthLimit(text->m_maxLength);
            if (existing) dialog.SetDataFromRule(static_cast<CMOXTextRule&>(*existing));
            if (dialog.exec() != QDialog::Accepted) return;
            if (!target) made.reset(target = new CMOXTextRule(id));
            dialog.GetDataIntoRule(static_cast<CMOXTextRule&>(*target), category, CMOXCustomFieldMatchDlg::kKeepFieldID);
            break;
        }
        case kMOXCustomFieldTypeInteger:
        case kMOXCustomFieldTypeFloat: {
            const bool isFloat = type == kMOXCustomFieldTypeFloat;
            CMOXCustomFieldNumberMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, isFloat, true);
            dialog.m_labelField->setText(name);
            // Integer and float share one dialog, but their rules are different classes, so
            // loading and saving both branch on the type.
            if (existing && isFloat) dialog.SetDataFromRule(static_cast<CMOXFloatRule&>(*existing));
            if (existing && !isFloat) dialog.SetDataFromRule(static_cast<CMOXIntegerRule&>(*existing));
            if (dialog.exec() != QDialog::Accepted) return;
            if (isFloat) {
                if (!target) made.reset(target = new CMOXFloatRule(id));
                dialog.GetDataIntoRule(static_cast<CMOXFloatRule&>(*target), category,
                                       CMOXCustomFieldMatchDlg::kKeepFieldID);
            } else {
                if (!target) made.reset(target = new CMOXIntegerRule(id));
                dialog.GetDataIntoRule(static_cast<CMOXIntegerRule&>(*target), category,
                                       CMOXCustomFieldMatchDlg::kKeepFieldID);
            }
            break;
        }
        case kMOXCustomFieldTypeList: {
            CMOXCustomFieldMultiListMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, false, true, false);
            dialog.m_labelField->setText(name);
            dialog.AddCustomFieldListItemsToSelectionList(id);
            if (existing) dialog.SetDataFromRule(static_cast<CMOXListFieldRule&>(*existing));
            if (dialog.exec() != QDialog::Accepted) return;
            if (!target) made.reset(target = new CMOXListFieldRule(id));
            dialog.GetDataIntoRule(static_cast<CMOXListFieldRule&>(*target), category,
                                   CMOXCustomFieldMatchDlg::kKeepFieldID);
            break;
        }
        case kMOXCustomFieldTypeMOXUser: {
            CMOXCustomFieldMultiListMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true, true, false);
            dialog.m_labelField->setText(name);
            dialog.AddUserListToSelectionList(false);
            if (existing) dialog.SetDataFromRule(static_cast<CMOXUserRule&>(*existing));
            // Runs after the rule's data is loaded, so the rule is applied to the full user list
            // before inactive users are taken out.
            dialog.RemoveInactiveUsers();
            if (dialog.exec() != QDialog::Accepted) return;
            if (!target) made.reset(target = new CMOXUserRule(id));
            dialog.GetDataIntoRule(static_cast<CMOXUserRule&>(*target), category, CMOXCustomFieldMatchDlg::kKeepFieldID);
            break;
        }
        case kMOXCustomFieldTypeDateTime: {
            const auto* date = dynamic_cast<const CMOXCustomDateTimeField*>(field);
            CMOXCustomFieldDateTimeMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true,
                                                   date && date->m_includeTime);
            dialog.m_labelField->setText(name);
            if (existing) dialog.SetDataFromRule(static_cast<CMOXDateTimeRule&>(*existing));
            if (dialog.exec() != QDialog::Accepted) return;
            if (!target) made.reset(target = new CMOXDateTimeRule(id));
            dialog.GetDataIntoRule(static_cast<CMOXDateTimeRule&>(*target), category,
                                   CMOXCustomFieldMatchDlg::kKeepFieldID);
            break;
        }
        case kMOXCustomFieldTypeCheckBox: {
            CMOXCustomFieldBoolMatchDlg dialog(this, doc, title, g_ppixmapTriggers, false, true);
            dialog.m_labelField->setText(name);
            if (existing) dialog.SetDataFromRule(static_cast<CMOXCheckBoxRule&>(*existing));
            if (dialog.exec() != QDialog::Accepted) return;
            if (!target) made.reset(target = new CMOXCheckBoxRule(id));
            dialog.GetDataIntoRule(static_cast<CMOXCheckBoxRule&>(*target), category,
                                   CMOXCustomFieldMatchDlg::kKeepFieldID);
            break;
        }
        // An unknown field type changes nothing: the event and its rules stay as they are.
        default:
            return;
    }
    // Reached only after an accepted dialog, so cancelling keeps the old event.
    m_trigger->m_eventID = 18;
    // A new rule replaces the old ones, with its field ID set first because RebuildTriggerWhen
    // uses that ID to find the row. An edited rule is already in the list, and clearing here would
    // delete it.
    if (made) {
        made->m_fieldID = id;
        ClearTriggerWhenRules();
        m_trigger->AddTriggerWhenRule(made.release());
    }
}

// ----------------------------------------------------------- preconditions

void CMOXTriggerEditDlg::RebuildPreConditions() {
    CMOXClientDoc* doc = GetClientDoc();
    // Setting texts and check states would otherwise emit itemChanged for each row, as if the user
    // had edited it.
    const QSignalBlocker blocker(m_listPreConditions);
    m_listPreConditions->clear();
    const CMOXTrigger& trigger = *m_trigger;
    // Both tables are chosen by the trigger and indexed by row number, so they must keep the same
    // row order as gPreCondRuleForRow.
    const char* const* texts = MOXPreConditionRowTexts(trigger);
    const char* const* prefixes = MOXPreConditionSummaryPrefixes(trigger);
    const bool repo = trigger.GetIsRepoEventTrigger();
    const bool review = TriggerKind(trigger) == 2;
    std::vector<QListWidgetItem*> rows;
    for (int row = 0; row < kPreCondRowCount; ++row) {
        auto* item = new QListWidgetItem(Tr(texts[row]), m_listPreConditions);
        item->setData(Qt::UserRole, row);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        // An empty text means that the row does not apply to this trigger. It is hidden rather
        // than left out, so that rows[row] still matches the row number.
        if (!texts[row] || !*texts[row]) item->setHidden(true);
        rows.push_back(item);
    }
    // Row 0 comes from the trigger's branch, path and recursion fields rather than from a rule, so
    // it is filled apart from the loop below.
    if (trigger.m_branchID != CMOXTrigger::kNoBranch) {
        QString branch, repository;
        if (trigger.m_branchID == CMOXTrigger::kAllBranches) {
            branch = Tr("<all branches>");
            repository = trigger.m_repositoryPath.IsEmpty() ? Tr("<all repositories>")
                                                            : ToShownQString(trigger.m_repositoryPath);
        } else {
            // Stays as the text when the branch tree is not available or does not contain the ID,
            // for example after the branch is gone.
            branch = Tr("<Invalid Branch>");
            const CMOXBranchTreeModel* tree =
                doc && doc->ClientCache()
                    ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                    : nullptr;
            if (tree) {
                CZQString mainline;
                GetMainlineBranchFromFullRepoPath(trigger.m_repositoryPath, mainline);
                // The lookup result is owned here and freed at the end of the block, so the name
                // is copied into the text first.
                std::unique_ptr<CMOXBranch> found(tree->FindMOXBranchByID(trigger.m_branchID, mainline));
                if (found) branch = ToShownQString(found->m_name);
            }
            repository = ToShownQString(trigger.m_repositoryPath);
        }
        // All three values go into one arg() call, so a branch name that itself contains "%2" is
        // not taken for a placeholder.
        rows[0]->setText(Tr(prefixes[0])
                             .arg(branch, repository, trigger.m_recursive ? Tr(" [recursively]") : QString()));
        // The check follows the repository path: with an empty path the row is unchecked even
        // though a branch ID is set.
        rows[0]->setCheckState(trigger.m_repositoryPath.IsEmpty() ? Qt::Unchecked : Qt::Checked);
    }
    const CMOXRuleList& rules = trigger.GetPreConditionRules();
    // Starts at 1 because row 0 was filled above.
    for (int row = 1; row < kPreCondRowCount; ++row) {
        // This row is backed by a flag on the trigger, so there is no rule to look up and its text
        // stays fixed.
        if (row == kPreCondChangelistCommit) {
            if (trigger.m_changelistCommit) rows[row]->setCheckState(Qt::Checked);
            continue;
        }
        const MOXPreCondRule& spec = gPreCondRuleForRow[row];
        const CMOXRule* rule = rules.FindRuleForID(spec.category, spec.fieldID);
        // A rule with the right category and field but another type is passed over: the row stays
        // unchecked with its default text.
        if (!rule || rule->GetRuleType() != spec.ruleType) continue;
        rows[row]->setCheckState(Qt::Checked);
        // Checked or not is all this row says, so its text is not replaced by a summary.
        if (row == kPreCondUnaddressedComments) continue;
        QString text;
        // The three group rows build their text from the rule through the document, without a
        // prefix; the file state row uses names looked up there as well, and the rest use the
        // plain rule summary.
        if (row == kPreCondEventUserGroup || row == kPreCondAuthorGroup || row == kPreCondReviewerGroup)
            text = GetStringForUserInGroupRule(doc, rule);
        else if (row == kPreCondFileState)
            text = ToQString(GetSummaryTextWithNames(doc, rule, CZQString(prefixes[row])));
        else
            text = ToShownQText(rule->GetSummaryText(CZQString(prefixes[row]), true), false);
        rows[row]->setText(text);
    }
    // Repository event triggers get no custom field rows; the null list makes the loop end at
    // once.
    const std::shared_ptr<CMOXCustomFieldList> fields = repo ? nullptr : Definitions(doc);
    for (uint32_t i = 1; fields && i <= fields->GetCount(); ++i) {
        const CMOXCustomField* field = fields->FetchCustomFieldAt(i);
        if (!field) continue;
        const uint32_t id = field->GetDBRecordID();
        const CMOXRule* rule = rules.FindRuleForID(CMOXRule::kCategoryItem, id);
        // Looked up only when no live rule exists, so a set-aside rule cannot hide the one in use.
        const CMOXRule* aside =
            !rule && m_setAsidePreConditions ? m_setAsidePreConditions->FindRuleForID(CMOXRule::kCategoryItem, id)
                                             : nullptr;
        // A deleted field without any rule is left out, so it cannot be chosen anew.
        if (!rule && !aside && field->IsMarkedForDeletion()) continue;
        const CMOXRule* shown = rule ? rule : aside;
        const QString text = shown ? ToQString(GetSummaryTextWithNames(doc, shown, ZQShownName(field->GetName())))
                                   : ToShownQText(CMOXRule::GetDefaultSummaryStringForCustomField(field), false);
        auto* item = new QListWidgetItem(text, m_listPreConditions);
        item->setData(Qt::UserRole, static_cast<int>(id));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // A set-aside rule shows its summary but leaves the box unchecked, since only a rule in
        // the trigger counts as active.
        item->setCheckState(rule ? Qt::Checked : Qt::Unchecked);
        if (field->IsMarkedForDeletion()) {
            item->setForeground(Qt::red);
            ShowDeletedFieldsWarning();
        }
    }
    (void)review;
    // Called last, when the rows show the trigger's current state.
    RefreshSummary();
}

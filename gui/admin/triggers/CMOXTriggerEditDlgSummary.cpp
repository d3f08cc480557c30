// The sentences that describe a trigger and its actions: what it applies
// to, when it runs, what it does and whether it runs once. They read the
// cache as it stands and never ask the server.
#include <QStringList>

#include "gui/admin/triggers/CMOXTriggerEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXState.h"
#include "records/CMOXTrigger.h"
#include "records/CMOXTriggerPreconditions.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/records/CEmailTemplate.h"

namespace {

// Maps a status id from a rule to its fixed English name. Ids 2 to 4 are shared by both kinds,
// while 0 is named for review files alone and 1 for whole reviews alone, so id 1 with file set
// gives nullptr. That nullptr makes GetSummaryTextWithNames show the bare id.
const char* ReviewStatusName(uint32_t id, bool file) {
    switch (id) {
        case 0: return file ? "<No Status>" : nullptr;
        case 1: return file ? nullptr : "Work in Progress";
        case 2: return "Awaiting Review";
        case 3: return "Needs Attention";
        case 4: return "Approved";
        default: return nullptr;
    }
}

// Gives an empty pointer when there is no document or no cache, so callers test the result before
// a lookup. They also keep it in a local variable, which holds the list alive while they use the
// field pointers they got from it.
std::shared_ptr<CMOXCustomFieldList> Definitions(CMOXClientDoc* doc) {
    return doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
}

// The space after the closing quote is part of the contract: GetSummaryTextForTrigger puts "and "
// straight behind an action's text without adding a space of its own.
QString Quoted(const QString& opening, const QString& value) {
    return opening + QLatin1Char('"') + value + QStringLiteral("\" ");
}

}  // namespace

// Rules that hold lists of ids for a file state or a review status are written out here with the
// names behind the ids. Every other rule is handed to its own GetSummaryText. A null rule gives an
// empty string.
CZQString CMOXTriggerEditDlg::GetSummaryTextWithNames(CMOXClientDoc* doc, const CMOXRule* rule,
                                                      const CZQString& prefix) {
    if (!rule) return CZQString();
    // A rule that is not a list of record ids gives a null pointer here and takes the fallback
    // below, so the field id alone is not enough to get names.
    const auto* list = dynamic_cast<const CMOXRecordIDListRule*>(rule);
    const bool review = rule->m_category == CMOXRule::kCategoryCodeReview ||
                        rule->m_category == CMOXRule::kCategoryCodeReviewFile;
    // Field ids are read together with the category: 11 counts as the file state outside the two
    // review categories, and 4 as the status inside them. The two flags can therefore not both be
    // true.
    const bool state = !review && rule->m_fieldID == 11;
    const bool status = review && rule->m_fieldID == 4;
    // A list that stands for all items has no use for single names, so it goes to the rule's own
    // text as well.
    if (!list || list->m_allItems || (!state && !status)) return ZQShownText(rule->GetSummaryText(prefix, true), false);
    QStringList names;
    std::shared_ptr<CMOXStateList> states;
    // The state list is fetched for state rules alone. Without a cache it stays null and the loop
    // below shows ids in place of names.
    if (state && doc && doc->ClientCache()) states = doc->ClientCache()->GetStateList(nullptr);
    // The id list counts from 1, so the loop runs up to and including GetCount.
    for (uint32_t i = 1; i <= list->m_ids.GetCount(); ++i) {
        const uint32_t id = list->m_ids.GetUInt32At(i);
        const char* known = nullptr;
        QString name;
        if (state) {
            const CMOXState* found = states ? states->FindStateWithStateID(id) : nullptr;
            if (found) name = ToShownQString(found->GetName());
        } else if ((known = ReviewStatusName(id, rule->m_category == CMOXRule::kCategoryCodeReviewFile))) {
            name = QString::fromLatin1(known);
        }
        // An id without a name stays visible as a number, so a deleted or unknown entry is not
        // lost from the sentence. With ids 3 and 9, where only 3 is found and is called Open, the
        // names become "Open, <id: 9>".
        names << (name.isEmpty() ? QStringLiteral("<id: %1>").arg(id) : name);
    }
    // Modifier 0 means the value must be in the list, and other values are shown as the negation.
    // With the prefix "when resulting file state" and one state Open the result is "when resulting
    // file state [is in list] [Open]".
    QString text = ToQString(prefix) +
                   (list->m_modifier == 0 ? QStringLiteral(" [is in list] [") : QStringLiteral(" [is not in list] ["));
    text += names.isEmpty() ? QStringLiteral("<empty list>") : names.join(QStringLiteral(", "));
    return ZQShownText(CZQStringFromQString(text + QLatin1Char(']')), false);
}

// Builds one sentence from left to right: subject, branch and repository, changelist commit,
// precondition rules, moment, event, actions and the run-once mark. For event 2 with m_afterEvent
// set and one deny action with the message No, the tail reads: -- after an event when the file is
// created -- Prevent the event with message "No". A null trigger gives an empty string.
QString CMOXTriggerEditDlg::GetSummaryTextForTrigger(CMOXClientDoc* doc, const CMOXTrigger* trigger,
                                                     bool notification) {
    if (!trigger) return QString();
    const int16_t event = trigger->m_eventID;
    const bool review = trigger->GetIsCodeReviewTrigger();
    const bool reviewFile = trigger->GetIsCodeReviewFileTrigger();
    const bool repo = trigger->GetIsRepoEventTrigger();
    QString text = notification ? QStringLiteral("Email notification applies to ") : QStringLiteral("Trigger applies to ");
    // A repository event gets no noun here, as it applies to neither files nor reviews; its
    // sentence goes straight on to the branch phrase.
    if (review)
        text += QStringLiteral("code reviews ");
    else if (reviewFile)
        text += QStringLiteral("code review files ");
    else if (!repo)
        text += QStringLiteral("files ");
    // Branch and repository.
    if (trigger->m_branchID != CMOXTrigger::kNoBranch) {
        // The format takes branch, repository path and recursion mark in that order. They are
        // filled in with one arg call on three strings, which replaces all markers in a single
        // pass, so a "%2" inside a branch name is not mistaken for a marker.
        const QString format = QString::fromLatin1(MOXPreConditionSummaryPrefixes(*trigger)[0]);
        const QString recursive = trigger->m_recursive ? QStringLiteral(" [recursively]") : QString();
        if (trigger->m_branchID == CMOXTrigger::kAllBranches) {
            // For reviews and review files, all branches is no restriction worth a phrase, so
            // nothing is added.
            if (!review && !reviewFile)
                text += format.arg(QStringLiteral("<all branches>"),
                                   trigger->m_repositoryPath.IsEmpty() ? QStringLiteral("<all repositories>")
                                                                       : ToShownQString(trigger->m_repositoryPath),
                                   recursive);
        } else {
            if (review) text += QStringLiteral("containing file ");
            if (doc) {
                // This text stays when the cache or the tree is not there, or when the id is no
                // longer found, so the sentence still shows that the trigger is bound to one
                // branch.
                QString branch = QStringLiteral("<Invalid Branch>");
                const CMOXBranchTreeModel* tree =
                    doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()
                                       : nullptr;
                if (tree) {
                    CZQString mainline;
                    // The branch is looked up by its id within a mainline, and the trigger stores
                    // just the full repository path, so the mainline has to be taken from that
                    // path first.
                    GetMainlineBranchFromFullRepoPath(trigger->m_repositoryPath, mainline);
                    // The result of the lookup is owned here and freed at the end of the block,
                    // which is why the name is copied into branch.
                    std::unique_ptr<CMOXBranch> found(tree->FindMOXBranchByID(trigger->m_branchID, mainline));
                    if (found) branch = ToShownQString(found->m_name);
                }
                text += format.arg(branch, ToShownQString(trigger->m_repositoryPath), recursive);
            }
        }
    }
    const bool commit = trigger->m_changelistCommit != 0;
    if (commit) text += QStringLiteral("and it is part of a changelist commit");
    // Precondition rules.
    bool later = commit;
    const CMOXRuleList& rules = trigger->GetPreConditionRules();
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const CMOXRule* rule = rules.FetchRuleAt(i);
        if (!rule) continue;
        const QString phrase = GetStringForRule(doc, rule, repo, review || reviewFile);
        // A rule without a phrase is skipped before the joining word is written and before later
        // is set, so it leaves no stray "and" behind.
        if (phrase.isEmpty()) continue;
        const int32_t category = rule->m_category;
        // Decides between "containing" and "where". In a review trigger, a rule about something
        // other than the event user, the user's group or the review itself describes a file in the
        // review. For a review file trigger the second half applies, and there only field 11 of
        // the review file category counts as contained.
        const bool containedFile =
            (review && category != CMOXRule::kCategoryEventUser && category != CMOXRule::kCategoryEventUserGroup &&
             category != CMOXRule::kCategoryCodeReview) ||
            ((review || reviewFile) && category == CMOXRule::kCategoryCodeReviewFile && rule->m_fieldID == 11);
        if (containedFile)
            text += later ? QStringLiteral(" and containing ") : QStringLiteral("containing ");
        else if (review || reviewFile)
            text += later ? QStringLiteral(" and ") : QStringLiteral("where ");
        else
            text += later ? QStringLiteral(" and ") : QStringLiteral("and ");
        // For a review trigger with an event user rule P and then a file rule Q, the loop writes
        // "where P and containing Q".
        text += phrase;
        later = true;
    }
    text += trigger->m_afterEvent ? QStringLiteral(" -- after an event ") : QStringLiteral(" -- before an event ");
    // The event.
    const CMOXRule* first =
        trigger->GetTriggerWhenRules().GetCount() ? trigger->GetTriggerWhenRules().FetchRuleAt(1) : nullptr;
    const char* name = CMOXTrigger::GetEventNameGUIForEventEnum(event);
    const QString display = name ? QString::fromUtf8(name) : QString();
    // Ids from 1 to 51 name a single event. Zero, negative and larger ids are all described as
    // every file event, and this test comes first so that the branches below see valid ids only.
    if (event <= 0 || event > 51) {
        text += QStringLiteral("on every file event");
    } else if (event == 1) {
        text += QStringLiteral("when the file version is updated");
    } else if (event == 2) {
        text += QStringLiteral("when the file is created");
    } else if (event == 5 || event == 21 || event == 22) {
        CZQString phrase = CZQStringFromQString(QStringLiteral("on a [%1]").arg(display));
        QtReplaceRenamableFieldCodesInCZQString(phrase, doc);
        text += ToQString(phrase);
    } else if (event == 14 || event == 19 || event == 20) {
        text += QStringLiteral("when [%1]").arg(display);
    } else if (event == 15) {
        text += QStringLiteral("when a changelist is committed");
    } else if (event == 17) {
        // The rule is used only if its category and field fit the event. With another rule, or
        // none, this part of the sentence stays empty. The same holds for the custom field and
        // review status events below.
        if (first && (first->m_category == 0 || first->m_category == 4) && first->m_fieldID == 11)
            text += ToQString(GetSummaryTextWithNames(doc, first, CZQString("when resulting file state")));
    } else if (event == 18) {
        // Custom fields share the number range of the built-in fields and start at
        // kFirstCustomFieldID, so the comparison tells the two apart. The name of the field then
        // serves as the prefix of the rule's text.
        if (first && (first->m_category == 0 || first->m_category == 3) &&
            first->m_fieldID >= CMOXRule::kFirstCustomFieldID)
            text += ToShownQText(first->GetSummaryText(CZQStringFromQString(GetCustomFieldNameFromRule(doc, first)), true), false);
    } else if (event == 31 || event == 40) {
        text += QStringLiteral("on every [%1] event")
                    .arg(event == 31 ? QStringLiteral("code review") : QStringLiteral("code review file"));
    } else if (event == 32 || event == 41) {
        const int32_t category = event == 32 ? CMOXRule::kCategoryCodeReview : CMOXRule::kCategoryCodeReviewFile;
        // The rule type is checked besides category and field, since the text is meant for a list
        // of statuses.
        if (first && first->m_category == category && first->m_fieldID == 4 &&
            first->GetRuleType() == CMOXRule::kRuleRecordIDList)
            text += ToShownQText(first->GetSummaryText(CZQString("when resulting [%1] status"), true), false)
                        .replace(QStringLiteral("%1"),
                                 event == 32 ? QStringLiteral("code review") : QStringLiteral("code review file"));
    } else if (event == 39) {
        text += QStringLiteral("when code review is awaiting review (nightly)");
    } else {
        text += QStringLiteral("on a [%1]").arg(display);
    }
    // The actions.
    text += QStringLiteral(" -- ");
    const CMOXTriggerActionList& actions = trigger->GetActions();
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        // With three actions the second gets ", " and the third "and "; with two, the second gets
        // "and ". The first gets nothing, as the dashes already stand before it.
        if (i > 1) text += i == actions.GetCount() ? QStringLiteral("and ") : QStringLiteral(", ");
        // The repository flag is passed on because the email action leaves out some recipient
        // groups for such events.
        text += GetSummaryTextForAction(doc, actions.FetchTriggerActionAt(i), repo);
    }
    if (trigger->m_runOnce) text += QStringLiteral(" -- (Run Once)");
    return text;
}

// Describes one action. GetType alone decides which class the action is cast to, and static_cast
// does not check it, so a new kind needs a case that pairs its type code with the right class. A
// null action or a type without a case gives an empty string.
QString CMOXTriggerEditDlg::GetSummaryTextForAction(CMOXClientDoc* doc, const CMOXTriggerAction* action,
                                                    bool repoEvent) {
    if (!action) return QString();
    switch (action->GetType()) {
        case CMOXTriggerAction::kDeny:
            return Quoted(QStringLiteral("Prevent the event with message "),
                          ToShownQText(static_cast<const CMOXTriggerDenyAction*>(action)->m_message, false));
        case CMOXTriggerAction::kComment: {
            const auto* comment = static_cast<const CMOXTriggerCommentAction*>(action);
            // Only the value 1 replaces the comment; other values are described as appending.
            return Quoted(comment->m_set == 1 ? QStringLiteral("Set comment to ")
                                              : QStringLiteral("Append comment with "),
                          ToShownQText(comment->m_text, false));
        }
        case CMOXTriggerAction::kScript:
            return Quoted(QStringLiteral("Run script located at "),
                          ToShownQText(static_cast<const CMOXTriggerScriptAction*>(action)->m_path, false));
        case CMOXTriggerAction::kEmail: {
            const auto* email = static_cast<const CMOXTriggerEmailAction*>(action);
            QString text = QStringLiteral("Send emails to \"");
            const CMOXMailRecipientList* list = email->GetEmailRecipientList();
            // The recipients are first sorted into groups and written out afterwards, so the
            // groups keep a fixed order whatever the order of the list.
            QStringList users, addresses, fields, events;
            bool current = false, authors = false, all = false, incomplete = false;
            const std::shared_ptr<CMOXCustomFieldList> definitions = Definitions(doc);
            for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
                const CMOXMailRecipient* r = list->GetRecipientAt(i);
                if (!r) continue;
                // An entry with an address counts as an additional email, and one with just a name
                // as a user. The tests that follow are separate, so one entry can add to several
                // groups.
                if (!r->m_address.IsEmpty())
                    addresses << ToShownQString(r->m_name);
                else if (!r->m_name.IsEmpty())
                    users << ToShownQString(r->m_name);
                if (r->m_extraID != 0) {
                    const CMOXCustomField* field =
                        definitions ? definitions->FindCustomFieldWithFieldID(r->m_extraID) : nullptr;
                    // A field that is no longer defined is left out of the text without a notice.
                    if (field) fields << ToShownQString(field->GetName());
                }
                if (r->m_extraValue != 0) {
                    const char* basic = CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(r->m_extraValue), true);
                    if (basic && *basic) {
                        CZQString described(basic);
                        if (doc) doc->ReplaceRenamableFieldCodesInCZQString(described);
                        events << ToQString(described);
                    }
                }
                // These flags only ever turn on. Ten entries with code 1 still give a single
                // "[authors]" in the text.
                current = current || r->m_extraFlag;
                authors = authors || r->m_extraCode == 1;
                all = all || r->m_extraCode == 2;
                incomplete = incomplete || r->m_extraCode == 3;
            }
            if (current) text += QStringLiteral("[current user]; ");
            if (authors) text += QStringLiteral("[authors]; ");
            if (all) text += QStringLiteral("[all reviewers]; ");
            if (incomplete) text += QStringLiteral("[reviewers with incomplete file reviews]; ");
            if (!users.isEmpty()) text += QStringLiteral("[users: ") + users.join(QStringLiteral(", ")) + "]; ";
            if (!addresses.isEmpty())
                text += QStringLiteral("[additional emails: ") + addresses.join(QStringLiteral(", ")) + "]; ";
            // Custom fields and the last user to perform an event are left out for repository
            // events, even when the list holds such entries.
            if (!repoEvent) {
                if (!fields.isEmpty())
                    text += QStringLiteral("[user defined by custom fields: ") + fields.join(QStringLiteral(", ")) +
                            "]; ";
                if (!events.isEmpty())
                    text += QStringLiteral("[last user to perform event: ") + events.join(QStringLiteral(", ")) +
                            "]; ";
            }
            text.chop(2);
            return text + QStringLiteral("\" ");
        }
        case CMOXTriggerAction::kCustomField: {
            auto* field = const_cast<CMOXTriggerCustomFieldAction*>(
                static_cast<const CMOXTriggerCustomFieldAction*>(action));
            QString text = QStringLiteral("Set custom field \"");
            const CMOXCustomFieldValue* value = field->GetCustomFieldValue();
            const std::shared_ptr<CMOXCustomFieldList> definitions = Definitions(doc);
            if (!value || !definitions) return text;
            const CMOXCustomField* definition = definitions->FindCustomFieldWithFieldID(value->GetFieldID());
            if (!definition) return text;
            text += ToShownQString(definition->GetName()) + QStringLiteral("\" to \"");
            // For text, list, user and number fields, a value without a datum leaves the quotes
            // empty, so the action reads as setting the field to "".
            const bool has = value->HasDatum();
            switch (definition->GetType()) {
                case kMOXCustomFieldTypeText:
                case kMOXCustomFieldTypeList:
                case kMOXCustomFieldTypeMOXUser:
                    if (has) text += ToShownQText(value->GetText(), false);
                    break;
                case kMOXCustomFieldTypeInteger:
                    // QString::number ignores the locale, so 12000 is shown without a thousands
                    // separator, while the floating point case below follows the system's
                    // settings.
                    if (has) text += QString::number(value->GetInteger());
                    break;
                case kMOXCustomFieldTypeFloat:
                    if (has) {
                        CZQString number;
                        number.AppendDoubleWithSystemLocale(value->GetDouble());
                        text += ToQString(number);
                    }
                    break;
                case kMOXCustomFieldTypeDateTime: {
                    // The definition says whether the time belongs to the value; if the cast
                    // fails, the date is shown without it.
                    const auto* date = dynamic_cast<const CMOXCustomDateTimeField*>(definition);
                    // The text comes from the action's own date setting and not from the stored
                    // value, so has plays no part here.
                    text += ToQString(field->m_dateSetting.GenerateValueDisplayString(date && date->m_includeTime, 1));
                    break;
                }
                case kMOXCustomFieldTypeCheckBox:
                    text += value->IsChecked() ? QStringLiteral("Checked") : QStringLiteral("Not Checked");
                    break;
                default:
                    break;
            }
            return text + QStringLiteral("\" ");
        }
        case CMOXTriggerAction::kState: {
            const auto* state = static_cast<const CMOXTriggerStateAction*>(action);
            QString name = QStringLiteral("<Default State>");
            bool signature = false;
            // This id stands for the default state and must not be looked up in the list.
            if (state->m_stateID != 0xFFFFFFFFu) {
                // Stays in place when the state list cannot be had or does not hold the id.
                name = QStringLiteral("<Invalid State>");
                const std::shared_ptr<CMOXStateList> states =
                    doc && doc->ClientCache() ? doc->ClientCache()->GetStateList(nullptr) : nullptr;
                if (const CMOXState* found = states ? states->FindStateWithStateID(state->m_stateID) : nullptr) {
                    // Name and signature flag are copied out here because the state list is
                    // released at the end of this block.
                    name = ToShownQString(found->GetName());
                    signature = found->GetRequiresElectronicSignature();
                }
            }
            QString text = QStringLiteral("Set state to \"") + name + QStringLiteral("\" with comment \"") +
                           ToShownQText(state->m_comment, false) + QStringLiteral("\" ");
            // An action that sets a state which requires an electronic signature is marked as
            // invalid in the text, so the user sees it in the summary.
            if (signature)
                text += QStringLiteral(" **Warning - invalid action. State requires electronic signature** ");
            return text;
        }
        default:
            return QString();
    }
}

// Describes a rule that tests whether a user is in a security group, with the group id held as the
// rule's integer value. It returns an empty string for another kind of rule, and also for a null
// rule, since the cast of a null pointer gives null and the check comes before rule is read.
QString CMOXTriggerEditDlg::GetStringForUserInGroupRule(CMOXClientDoc* doc, const CMOXRule* rule) {
    const auto* integer = dynamic_cast<const CMOXIntegerRule*>(rule);
    if (!doc || !integer || !doc->ClientCache()) return QString();
    const std::shared_ptr<CMOXSecurityGroupList> groups = doc->ClientCache()->GetSecurityGroupSummaryList(nullptr);
    if (!groups) return QString();
    QString format = QStringLiteral("user performing event [%1] in security group [%2]");
    // Within the review category, field 9 speaks of the author and 10 of the reviewer. Other rules
    // keep the wording about the user performing the event.
    if (rule->m_category == CMOXRule::kCategoryCodeReview && rule->m_fieldID == 9)
        format = QStringLiteral("author [%1] in security group [%2]");
    else if (rule->m_category == CMOXRule::kCategoryCodeReview && rule->m_fieldID == 10)
        format = QStringLiteral("reviewer [%1] in security group [%2]");
    CZQString name;
    groups->GetGroupNameBasedonID(static_cast<uint32_t>(integer->m_value), name);
    return format.arg(integer->m_modifier == 0 ? QStringLiteral("is") : QStringLiteral("is not"), ToShownQString(name));
}

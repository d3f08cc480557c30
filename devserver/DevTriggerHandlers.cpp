// Triggers and personal e-mail notifications (1631 to 1633), and running the
// server's triggers on file events (DevTriggers.h). The server's triggers
// are one list; each user's notifications another, their record ids unique
// over all users. A user's list also holds, read-only, the other users'
// notifications that e-mail that user.
//
// Seed directive: trigger NAME EVENT before|after [disabled] [runonce]
// [deny=TEXT] [comment=TEXT] [script=PATH] [email=USER,USER...]
// [repository=PATH] [owner=USER]: a server trigger on the event id, or with
// owner a notification of that user; texts take the text escapes.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevTriggers.h"
#include "devserver/DevWorkflowState.h"
#include "protocol/CMOXRequestTrigger.h"
#include "foundation/records/CEmailTemplate.h"
#include "records/CMOXTrigger.h"
#include "records/MOXCmdStatus.h"

// Declared ahead because DEV_REGISTER_HANDLERS below names the function before its body.
void RegisterTriggerHandlers(DevServer& server);

namespace {

// The one mutex covers both kinds of list and the triggers in them. A pointer or reference taken
// from a list is good only while the lock is held, since another request may delete the trigger
// afterwards.
struct Triggers {
    std::mutex lock;
    CMOXTriggerList server;
    std::map<std::string, std::unique_ptr<CMOXTriggerList>> personal;  // folded user -> notifications
};

// Created on first use and never destroyed, so the seed directive and late requests find it
// whatever the order of static initialization and shutdown.
Triggers& TheTriggers() {
    static Triggers* triggers = new Triggers();
    return *triggers;
}

// Under the lock.
CMOXTriggerList& ListFor(Triggers& t, bool personal, const std::string& user) {
    if (!personal) return t.server;
    // A user's list is created on first access, even if only to be read, so callers never have to
    // deal with a missing one. The reference survives later additions to the map because the list
    // is a separate heap object.
    std::unique_ptr<CMOXTriggerList>& list = t.personal[DevRepository::Fold(user)];
    if (!list) list.reset(new CMOXTriggerList());
    return *list;
}

// Under the lock: one more than the largest notification id of any user.
uint32_t NextPersonalId(Triggers& t) {
    // With ids 3 and 7 spread over two users the result is 8; without any notification it is 1.
    // Keep the lock until the new trigger is in its list, or two triggers could get the same id.
    uint32_t next = 1;
    for (const auto& entry : t.personal)
        for (uint32_t i = 1; entry.second && i <= entry.second->GetCount(); ++i)
            if (const CMOXTrigger* n = entry.second->FetchTriggerAt(i)) next = std::max(next, n->GetDBRecordID() + 1);
    return next;
}

// True if an e-mail action of the trigger names the user as a recipient, with both names folded
// before they are compared.
bool EmailsUser(const CMOXTrigger& trigger, const std::string& user) {
    const CMOXTriggerActionList& actions = trigger.GetActions();
    // Positions in these lists run from 1 to GetCount() inclusive, here and in the loops below.
    for (uint32_t a = 1; a <= actions.GetCount(); ++a) {
        const auto* email = dynamic_cast<const CMOXTriggerEmailAction*>(actions.FetchTriggerActionAt(a));
        // The cast gives null for other kinds of action, and testing email first in the condition
        // skips them before the count is read.
        for (uint32_t r = 1; email && r <= email->GetEmailRecipientCount(); ++r) {
            const CMOXMailRecipient* recipient = email->GetEmailRecipientAt(r);
            if (recipient && DevRepository::Fold(DevText(recipient->m_name)) == DevRepository::Fold(user)) return true;
        }
    }
    return false;
}

void HandleTriggerList(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGetTriggerList*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed trigger request.");
    CMOXRequestGetTriggerListResp response;
    {
        Triggers& t = TheTriggers();
        std::lock_guard<std::mutex> guard(t.lock);
        // The reply gets its own clone, so it can be sent after the lock is released and the
        // additions below do not end up in the user's stored list.
        response.m_triggers.reset(ListFor(t, ask->m_personal != 0, c.m_user).Clone());
        if (ask->m_personal) {
            const std::string me = DevRepository::Fold(c.m_user);
            for (const auto& entry : t.personal) {
                // The user's own notifications are already in the cloned list; without this test,
                // one that e-mails its owner would appear twice.
                if (entry.first == me || !entry.second) continue;
                for (uint32_t i = 1; i <= entry.second->GetCount(); ++i) {
                    const CMOXTrigger* other = entry.second->FetchTriggerAt(i);
                    // The clone keeps the other user's notification out of reach of changes: the
                    // change and process handlers search only the list of the asking user, so its
                    // id is answered there with "Trigger not found."
                    if (other && EmailsUser(*other, c.m_user)) response.m_triggers->AddTrigger(other->Clone());
                }
            }
        }
    }
    c.Reply(request, response);
}

bool ApplyTrigger(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string name, when;
    int event = 0;
    if (!(in >> name >> event >> when) || (when != "before" && when != "after"))
        return error = "trigger needs NAME EVENT before|after [options]", false;
    if (!CMOXTrigger::GetEventNameGUIForEventEnum(static_cast<int16_t>(event)))
        return error = "trigger: unknown event " + std::to_string(event), false;
    // Held by a unique_ptr until the line is fully parsed, so the return on an unknown option
    // frees the half-built trigger together with its actions.
    auto trigger = std::make_unique<CMOXTrigger>();
    trigger->m_name = DevStr(DevUnescape(name));
    trigger->m_eventID = static_cast<int16_t>(event);
    trigger->m_afterEvent = when == "after" ? 1 : 0;
    trigger->m_branchID = CMOXTrigger::kAllBranches;
    std::string owner;
    for (std::string word; in >> word;) {
        const size_t eq = word.find('=');
        // For email=ann,bob the key is "email" and the value "ann,bob". Without an equals sign the
        // key is the whole word, which is why the branches below also test eq: a bare "deny" is
        // refused as unknown, while "deny=" gives an empty message.
        const std::string key = word.substr(0, eq);
        // Unescaping comes after the split at white space, so an escaped blank in a text does not
        // end the word.
        const std::string value = eq == std::string::npos ? std::string() : DevUnescape(word.substr(eq + 1));
        if (word == "disabled") {
            trigger->m_enabled = 0;
        } else if (word == "runonce") {
            trigger->m_runOnce = 1;
        } else if (key == "deny" && eq != std::string::npos) {
            auto* deny = new CMOXTriggerDenyAction();
            deny->m_message = DevStr(value);
            trigger->AddAction(deny);
        } else if (key == "comment" && eq != std::string::npos) {
            auto* comment = new CMOXTriggerCommentAction();
            comment->m_text = DevStr(value);
            trigger->AddAction(comment);
        } else if (key == "script" && eq != std::string::npos) {
            auto* script = new CMOXTriggerScriptAction();
            script->m_path = DevStr(value);
            trigger->AddAction(script);
        } else if (key == "email" && eq != std::string::npos) {
            auto* email = new CMOXTriggerEmailAction();
            // The value is split at commas and empty parts are dropped, so "ann,,bob" gives two
            // recipients.
            std::istringstream users(value);
            for (std::string user; std::getline(users, user, ',');)
                if (!user.empty()) email->AddEmailRecipient(new CMOXMailRecipient(DevStr(user), CZQString(), 1, 1));
            trigger->AddAction(email);
        } else if (key == "repository" && !value.empty()) {
            trigger->m_repositoryPath = DevStr(value);
        } else if (key == "owner" && !value.empty()) {
            owner = value;
        } else {
            return error = "trigger: unknown option " + word, false;
        }
    }
    // The lock is taken only when the trigger is complete, so a refused line changes no list.
    Triggers& t = TheTriggers();
    std::lock_guard<std::mutex> guard(t.lock);
    if (owner.empty()) {
        t.server.AddTriggerAndSetRecordID(trigger.release());
    } else {
        // Server triggers are numbered by their own list, but notification ids count over all
        // users, so the id is worked out here and set before the trigger is added.
        trigger->SetDBRecordID(NextPersonalId(t));
        ListFor(t, true, owner).AddTrigger(trigger.release());
    }
    return true;
}

const bool gTriggerDirective = DevRepository::AddDirective("trigger", ApplyTrigger);

// A new trigger gets the next id; a changed one replaces the trigger of its
// id. Names are required and unique in their list.
void HandleChangeTrigger(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeTrigger*>(&request);
    if (!ask || !ask->GetTrigger())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed trigger request.");
    const CMOXTrigger& in = *ask->GetTrigger();
    // Name and event depend on the request alone and are checked before the lock is taken.
    const std::string name = DevText(in.m_name);
    if (name.empty()) return (void)c.ReplyError(request, kCmdStatusGeneralError, "A trigger needs a name.");
    if (!CMOXTrigger::GetEventNameGUIForEventEnum(in.m_eventID))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Unknown trigger event.");
    Triggers& t = TheTriggers();
    // Held from the lookup to the store, so no other request can take the name or remove the
    // trigger in between.
    std::lock_guard<std::mutex> guard(t.lock);
    CMOXTriggerList& list = ListFor(t, ask->m_personal != 0, c.m_user);
    // Null for a new trigger, whose own id is ignored. For a change it is the list's object, which
    // is edited in place below.
    CMOXTrigger* stored = ask->m_isNew ? nullptr : list.FindTriggerWithID(in.GetDBRecordID());
    if (!ask->m_isNew && !stored)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Trigger not found.");
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXTrigger* other = list.FetchTriggerAt(i);
        // The trigger being changed is left out by its address, so it may keep its name. For a new
        // one stored is null and the name is compared with the whole list.
        if (other && other != stored && DevRepository::Fold(DevText(other->m_name)) == DevRepository::Fold(name))
            return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                      "A trigger named " + name + " exists.");
    }
    if (ask->m_isNew) {
        // The request keeps its own trigger; the list receives this copy.
        CMOXTrigger* copy = in.Clone();
        copy->SetModified(false);
        if (ask->m_personal) {
            copy->SetDBRecordID(NextPersonalId(t));
            list.AddTrigger(copy);
        } else {
            list.AddTriggerAndSetRecordID(copy);
        }
    } else {
        // The id is saved and set again after CopyFrom(), so the stored trigger keeps its identity
        // whatever the copy brings along.
        const uint32_t id = stored->GetDBRecordID();
        stored->CopyFrom(in);
        stored->SetDBRecordID(id);
        stored->SetModified(false);
    }
    DevReplyOk(c, request);
}

// Exactly one of delete, enable and disable; every id must name a trigger.
void HandleProcessTriggers(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestProcessTriggers*>(&request);
    // The three flags are summed: delete together with enable gives 2 and no flag gives 0, and
    // both are refused.
    if (!ask || !ask->GetTriggerIDs() || ask->GetTriggerIDs()->GetCount() == 0 ||
        ask->m_delete + ask->m_enable + ask->m_disable != 1)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed trigger request.");
    const CAdvDynamicArray& ids = *ask->GetTriggerIDs();
    Triggers& t = TheTriggers();
    std::lock_guard<std::mutex> guard(t.lock);
    CMOXTriggerList& list = ListFor(t, ask->m_personal != 0, c.m_user);
    // Checks the ids in a pass of its own before anything changes. If 4 exists and 9 does not, the
    // request fails and 4 stays untouched.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (!list.FindTriggerWithID(ids.GetUInt32At(i)))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Trigger not found.");
    // The second pass runs under the same lock as the check, so when enabling or disabling, the
    // lookup can be used without a null test.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        if (ask->m_delete)
            list.RemoveAndDelete(ids.GetUInt32At(i));
        else
            list.FindTriggerWithID(ids.GetUInt32At(i))->m_enabled = ask->m_enable ? 1 : 0;
    }
    DevReplyOk(c, request);
}

// The wanted values 0, 1 and 2 stand for groups of events, decided by the predicates of
// CMOXTrigger; any other value matches only the same event id.
bool EventMatches(int16_t wanted, int16_t event) {
    switch (wanted) {
        case 0:
            return CMOXTrigger::IsFileEventType(event);
        case 1:
            return CMOXTrigger::IsVersionUpdatedEventType(event);
        case 2:
            return CMOXTrigger::IsNewFileEventType(event);
        default:
            return wanted == event;
    }
}

bool Applies(const CMOXTrigger& t, bool after, int16_t event, const std::string& path) {
    // The cheap tests come first: enabled, the right side of the event, and the event itself.
    if (!t.m_enabled || (t.m_afterEvent != 0) != after || !EventMatches(t.m_eventID, event)) return false;
    std::string repo = DevText(t.m_repositoryPath);
    // A trigger without a repository path applies to every path.
    if (repo.empty()) return true;
    const std::string folded = DevRepository::Fold(path), where = DevRepository::Fold(repo);
    // The file name is cut off, because the trigger names a folder. A path without a slash has an
    // empty parent and so matches no named repository.
    const size_t slash = folded.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : folded.substr(0, slash);
    // The slash is part of the comparison so that only real subfolders count: for "main", a
    // recursive trigger takes "main/src/a.txt" but not "mainline/a.txt". The repository path must
    // not end in a slash itself, or neither test matches.
    return parent == where || (t.m_recursive && parent.compare(0, where.size() + 1, where + "/") == 0);
}

}  // namespace

bool DevTriggersBefore(int16_t event, const std::string&, const std::string& path, std::string& comment,
                       std::string& refusal) {
    Triggers& t = TheTriggers();
    std::lock_guard<std::mutex> guard(t.lock);
    // Goes through the server's triggers in list order and passes the comment from one to the
    // next, so a later trigger sees what an earlier one made of it. Users' notifications are not
    // consulted.
    for (uint32_t i = 1; i <= t.server.GetCount(); ++i) {
        const CMOXTrigger* trigger = t.server.FetchTriggerAt(i);
        if (!trigger || !Applies(*trigger, false, event, path)) continue;
        // A trigger's deny actions are looked for before its comment changes, whatever their order
        // in the trigger. The first one found ends the run; on false, the comment may already
        // carry changes from earlier triggers.
        for (uint32_t a = 1; a <= trigger->GetActions().GetCount(); ++a)
            if (auto* deny = dynamic_cast<const CMOXTriggerDenyAction*>(trigger->GetActions().FetchTriggerActionAt(a))) {
                refusal = DevText(deny->m_message);
                return false;
            }
        CZQString changed = DevStr(comment);
        trigger->PerformCommentChange(changed);
        comment = DevText(changed);
    }
    return true;
}

void DevTriggersAfter(int16_t event, const std::string& branch, const std::string& path) {
    // State ids are collected under the lock and applied after it is released. A std::mutex must
    // not be locked twice by one thread, so a call from DevSetFileState back into the triggers
    // would otherwise hang.
    std::vector<uint32_t> states;
    {
        Triggers& t = TheTriggers();
        std::lock_guard<std::mutex> guard(t.lock);
        for (uint32_t i = 1; i <= t.server.GetCount(); ++i) {
            const CMOXTrigger* trigger = t.server.FetchTriggerAt(i);
            if (!trigger || !Applies(*trigger, true, event, path)) continue;
            for (uint32_t a = 1; a <= trigger->GetActions().GetCount(); ++a)
                if (auto* state = dynamic_cast<const CMOXTriggerStateAction*>(trigger->GetActions().FetchTriggerActionAt(a)))
                    states.push_back(state->m_stateID);
        }
    }
    // States are set in the order of the triggers and, within one, of its actions.
    for (uint32_t id : states) DevSetFileState(branch, path, id);
}

DEV_REGISTER_HANDLERS(RegisterTriggerHandlers);

// Each request type must be paired with the handler that casts to that same class; with a wrong
// pairing the dynamic_cast gives null and the request is answered as malformed.
void RegisterTriggerHandlers(DevServer& server) {
    server.Register(CMOXRequestGetTriggerList::kType, true, HandleTriggerList);
    server.Register(CMOXRequestChangeTrigger::kType, true, HandleChangeTrigger);
    server.Register(CMOXRequestProcessTriggers::kType, true, HandleProcessTriggers);
}

// Workflow states and templates (1695 and their administration: 1694,
// 1696 to 1700, 1727), moving files to a state (1702) and electronic
// signatures (1840). The states are New, In Review and Done unless the file
// named by TMOX_DEVSERVER_STATES gives them, one directive a line:
//
//   state ID FLAGS NAME      a state; FLAGS "-" or a comma list of
//                            "signature" (moving a file there needs an
//                            electronic signature), "autoreset" (a new
//                            version returns the file to the default state)
//                            and "deleted"
//   description ID TEXT      the state's description
//   log PATH                 every accepted set-state request is appended to
//                            PATH as one line of its fields
//
// NAME and TEXT take the escapes \n \r \t \\ \xHH.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevHistory.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevMainlineOptions.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "devserver/DevWorkflowState.h"
#include "foundation/records/CEmailTemplate.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/MOXCmdStatus.h"

namespace {

// Field order matters: the built-in list in Data() fills the first five fields by position and
// leaves autoReset at its default, so a field inserted among them would shift those values.
struct State {
    uint32_t id = 0;
    std::string name, description;
    bool signature = false;
    // Deletion is only a mark. The entry stays in the vector, so its id still resolves through
    // FindState and files already in the state keep it.
    bool deleted = false;
    bool autoReset = false;
};

// The shared state behind the handlers and the public functions, to be touched only under gLock.
// Changes made by requests live in memory; nothing here writes them back to the states file.
struct StateData {
    std::vector<State> states;
    std::string log;
    // Signatures this server handed out, by their first id.
    std::set<uint32_t> issued;
    uint32_t nextSignature = 1000;
    // The state of each file: folded branch and path -> state id.
    std::map<std::string, uint32_t> fileStates;
    // The workflow templates: "Default" (id 1) takes every live state, lets a
    // file move between any two of them and starts in state 1.
    std::unique_ptr<CMOXWorkflowList> workflows;
};

// Rebuilds the template list from scratch, so it runs once, after all states are loaded. States
// created later by request are not added to the template built here.
void MakeDefaultWorkflow(StateData& data) {
    data.workflows.reset(new CMOXWorkflowList());
    CMOXStateList states;
    for (const State& s : data.states) {
        auto* state = new CMOXState(s.id, DevStr(s.name));
        state->SetMarkedForDeletion(s.deleted);
        states.AddState(state);
    }
    auto* flow = new CMOXWorkflow(&states);
    flow->SetName(DevStr("Default"));
    // The loops visit ordered pairs, so both directions of a move are set: states 1, 2 and 3 give
    // six transitions. A state's transition to itself is left unset.
    for (const State& a : data.states)
        for (const State& b : data.states)
            if (a.id != b.id) flow->GetTransitions().SetGridKnotValue(a.id, b.id, true);
    // The list takes over the template through the raw pointer and gives it its record id. As the
    // first one added it is the template that the next line makes the default.
    data.workflows->AddWorkflowAndSetRecordID(flow);
    data.workflows->SetDefaultWorkflowID(1);
}

// Not recursive. Helpers that take a StateData& expect the caller to hold it, while the public Dev
// functions lock it themselves, so code running under the lock must not call those.
std::mutex gLock;
// Never freed once made, so a reference from Data() stays good for the life of the process, though
// it may be used only while gLock is held.
StateData* gData = nullptr;

// Loaded once, under gLock.
StateData& Data() {
    if (gData) return *gData;
    gData = new StateData();
    const char* file = std::getenv("TMOX_DEVSERVER_STATES");
    // A variable that is set but empty counts as not set.
    if (!file || !*file) {
        gData->states = {{1, "New", "", false, false}, {2, "In Review", "", false, false}, {3, "Done", "", false, false}};
        MakeDefaultWorkflow(*gData);
        return *gData;
    }
    // The file replaces the built-in states instead of adding to them. If it cannot be opened, the
    // loop reads no lines and the list of states stays empty.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of a file with Windows line ends, which would otherwise become
        // part of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        // Takes what is left of the line, so it must be called after the leading words have been
        // read. Exactly one separating space is dropped and further ones are kept; escapes are
        // resolved last. After "state 4 -", the rest " On\x20Hold" becomes "On Hold".
        auto rest = [&words]() {
            std::string r;
            std::getline(words, r);
            if (!r.empty() && r[0] == ' ') r.erase(0, 1);
            return DevUnescape(r);
        };
        if (cmd == "state") {
            State s;
            std::string flags;
            // The flags word has to be present even when there are none, hence the "-"; without it
            // the first word of the name would be read as flags.
            words >> s.id >> flags;
            // The flags are found as substrings, so their order and separator do not matter, and
            // "-" matches none of them.
            s.signature = flags.find("signature") != std::string::npos;
            s.deleted = flags.find("deleted") != std::string::npos;
            s.autoReset = flags.find("autoreset") != std::string::npos;
            s.name = rest();
            gData->states.push_back(s);
        } else if (cmd == "description") {
            uint32_t id = 0;
            words >> id;
            const std::string text = rest();
            // Only states read so far are searched, so a description has to come after its state
            // line; one for an id not yet known is dropped.
            for (State& s : gData->states)
                if (s.id == id) s.description = text;
        } else if (cmd == "log") {
            gData->log = rest();
        }
    }
    // Must follow the loop, since the template takes its states and transitions from the finished
    // list.
    MakeDefaultWorkflow(*gData);
    return *gData;
}

// The key under which a file's state is stored. The newline ends the branch part, so an empty path
// gives a prefix shared by the files of exactly that branch: "main\n" begins "main\nrepo/a.txt"
// but not "main2\nrepo/a.txt". DevFileStates depends on this layout.
std::string FileKey(const std::string& branch, const std::string& path) {
    return DevRepository::Fold(branch) + "\n" + DevRepository::Fold(path);
}

// Finds deleted states too, so callers that need a live one test the mark themselves. The pointer
// leads into the vector: it is good only under gLock and until a state is added.
const State* FindState(const StateData& data, uint32_t id) {
    for (const State& s : data.states)
        if (s.id == id) return &s;
    return nullptr;
}

// A file may move to a live state; one that needs a signature takes only a
// signature this server handed out.
bool CheckTarget(const StateData& data, uint32_t id, const CElectronicSignature* signature, uint8_t& status,
                 std::string& error) {
    // An unknown id and a deleted state get the same answer, and get it before signatures are
    // considered. status and error are written only on failure, so callers set their own starting
    // values.
    const State* target = FindState(data, id);
    if (!target || target->deleted) {
        status = kCmdStatusInvalidRepository;
        error = "Invalid destination state.";
        return false;
    }
    // The null test has to come before the id is read. A signature sent for a state that does not
    // need one is ignored.
    if (target->signature && (!signature || !data.issued.count(signature->m_id1))) {
        status = kCmdStatusInvalidSignature;
        error = "This state requires a valid electronic signature.";
        return false;
    }
    return true;
}

// Worked out anew on each call, so a change of the default template takes effect at once. The
// lookup uses a reserved id that the handlers below refuse from clients. State 1 is the fallback
// if no template is found.
uint32_t DefaultState(const StateData& data) {
    const CMOXWorkflow* flow = data.workflows->FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID);
    return flow ? flow->GetDefaultStateID() : 1;
}

// Compares folded names and counts deleted states, so the name of a deleted state stays taken. The
// state whose id is except is passed over, which lets a state be saved under its present name.
bool NameTaken(const StateData& data, const std::string& name, uint32_t except) {
    for (const State& s : data.states)
        if (s.id != except && DevRepository::Fold(s.name) == DevRepository::Fold(name)) return true;
    return false;
}

// A new state gets the next id; a changed one keeps its id and deleted mark.
// Names are required and unique.
void HandleChangeState(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeState*>(&request);
    if (!ask || !ask->GetState())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed state request.");
    const CMOXState& in = *ask->GetState();
    const std::string name = DevText(in.GetName());
    if (name.empty()) return (void)c.ReplyError(request, kCmdStatusGeneralError, "A state needs a name.");
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    State* target = nullptr;
    if (ask->m_isNew) {
        // One above the highest id in use: 1, 2 and 3 give 4, and an empty list gives 1. Deleted
        // states are still in the list, so their ids are not handed out again.
        uint32_t next = 1;
        for (const State& s : data.states) next = std::max(next, s.id + 1);
        if (NameTaken(data, name, 0))
            return (void)c.ReplyError(request, kCmdStatusDuplicateName, "A state named " + name + " exists.");
        // Added only after the name check, so a refused request leaves no blank state behind. The
        // pointer is taken after push_back because growing the vector can move its elements.
        data.states.push_back(State());
        target = &data.states.back();
        target->id = next;
    } else {
        for (State& s : data.states)
            if (s.id == in.GetStateID()) target = &s;
        if (!target) return (void)c.ReplyError(request, kCmdStatusGeneralError, "State not found.");
        if (NameTaken(data, name, target->id))
            return (void)c.ReplyError(request, kCmdStatusDuplicateName, "A state named " + name + " exists.");
    }
    // Both branches meet here with a valid target. The deleted mark is not taken from the request;
    // HandleStateDeleted is the way to change it.
    target->name = name;
    target->description = DevText(in.GetDescription());
    target->signature = in.GetRequiresElectronicSignature();
    target->autoReset = in.GetAutoReset() != 0;
    DevReplyOk(c, request);
}

// Every state a template references must exist, as its default state must.
bool CheckTemplate(const StateData& data, const CMOXWorkflow& flow, std::string& error) {
    if (DevText(flow.GetName()).empty()) {
        error = "A workflow needs a name.";
        return false;
    }
    // The default state is looked up among the server's states, not among those the template
    // lists, and a state marked deleted still counts as existing.
    if (!FindState(data, flow.GetDefaultStateID())) {
        error = "The default state of the workflow does not exist.";
        return false;
    }
    // Positions in the state list run from 1 to GetCount() inclusive, not from 0.
    for (uint32_t i = 1; i <= flow.GetStates().GetCount(); ++i)
        if (!FindState(data, flow.GetStates().FetchWorkflowStateAt(i)->GetStateID())) {
            error = "The workflow refers to a state that does not exist.";
            return false;
        }
    return true;
}

void HandleChangeWorkflow(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeWorkflow*>(&request);
    if (!ask || !ask->GetWorkflow())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed workflow request.");
    const CMOXWorkflow& in = *ask->GetWorkflow();
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    std::string error;
    if (!CheckTemplate(data, in, error)) return (void)c.ReplyError(request, kCmdStatusGeneralError, error);
    // Looked up before the two cases part, since a new template must find the name free and a
    // changed one may find only itself under it.
    CMOXWorkflow* named = data.workflows->FindWorkflowWithName(in.GetName());
    if (ask->m_isNew) {
        if (named)
            return (void)c.ReplyError(request, kCmdStatusDuplicateName,
                                      "A workflow named " + DevText(in.GetName()) + " exists.");
        // The request keeps its own workflow, so the list gets a clone. The unique_ptr frees the
        // clone if adding fails and lets go only after the list has accepted it; releasing earlier
        // would leak it, and not releasing would delete it twice.
        std::unique_ptr<CMOXWorkflow> copy(in.Clone());
        copy->SetMarkedForDeletion(false);
        copy->SetModified(false);
        if (!data.workflows->AddWorkflowAndSetRecordID(copy.get()))
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "The workflow could not be added.");
        copy.release();
    } else {
        CMOXWorkflow* stored = data.workflows->FindWorkflowWithID(in.GetDBRecordID());
        // The reserved default id is refused, so a client has to name the template it changes by
        // its own record id.
        if (!stored || in.GetDBRecordID() == CMOXWorkflowList::kDefaultWorkflowID)
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "Workflow not found.");
        // Finding the stored template itself under the name is no conflict; that is the case of a
        // change that keeps the name.
        if (named && named != stored)
            return (void)c.ReplyError(request, kCmdStatusDuplicateName,
                                      "A workflow named " + DevText(in.GetName()) + " exists.");
        // The stored object is overwritten in place, so it remains the same entry in the list.
        stored->CopyFrom(in);
        stored->SetModified(false);
    }
    DevReplyOk(c, request);
}

void HandleDefaultWorkflow(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestChangeDefaultWorkflow*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed workflow request.");
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    const CMOXWorkflow* flow = data.workflows->FindWorkflowWithID(ask->m_workflowID);
    // The reserved id stands for the default itself and so cannot be chosen as the new default; a
    // template's own record id is needed.
    if (!flow || ask->m_workflowID == CMOXWorkflowList::kDefaultWorkflowID)
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Workflow not found.");
    // Files without a recorded state follow this at once, because DevFileState asks for the
    // default on each call. Files with a recorded state stay where they are.
    data.workflows->SetDefaultWorkflowID(ask->m_workflowID);
    DevReplyOk(c, request);
}

// State 1 and the default state of a template stay; a deleted state is
// restored by the same request with delete 0.
void HandleStateDeleted(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetStateDeleted*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed state request.");
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    State* target = nullptr;
    for (State& s : data.states)
        if (s.id == ask->m_stateID) target = &s;
    if (!target) return (void)c.ReplyError(request, kCmdStatusGeneralError, "State not found.");
    // These limits apply only to deleting; restoring passes. State 1 is kept apart from any
    // template because DefaultState falls back to it.
    if (ask->m_delete && (target->id == 1 || data.workflows->DoesAnyWorkflowHaveDefaultStateOf(target->id)))
        return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                  "The default state of a workflow cannot be deleted.");
    // Recorded file states are not touched: files in a deleted state stay there, but CheckTarget
    // lets no more files move in.
    target->deleted = ask->m_delete != 0;
    DevReplyOk(c, request);
}

void HandleRemoveWorkflow(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestRemoveWorkflow*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed workflow request.");
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    // Tested before the removal, because DefaultState needs the default template to find the state
    // of files that have none recorded.
    if (ask->m_workflowID == data.workflows->GetDefaultWorkflowID())
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "The default workflow cannot be removed.");
    if (!data.workflows->RemoveAndDelete(ask->m_workflowID))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Workflow not found.");
    DevReplyOk(c, request);
}

// A small fixed picture (64 by 32 pixels: two boxes and an arrow) that
// stands for a drawn diagram when a ".png" file is asked for.
const unsigned char kDiagramPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x2d, 0xff, 0xe9,
    0xd3, 0x00, 0x00, 0x00, 0x51, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xed, 0xd8, 0xb1, 0x09, 0x00,
    0x20, 0x0c, 0x04, 0x40, 0xc7, 0x71, 0x12, 0x67, 0x72, 0x44, 0xb7, 0xd2, 0x0d, 0x04, 0x0b, 0x23,
    0xea, 0x3d, 0xa9, 0x03, 0x07, 0x29, 0x9e, 0xa4, 0x7c, 0x79, 0xd2, 0x23, 0x80, 0x7e, 0x61, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xa2, 0x00, 0xa5, 0xb6, 0xa5, 0x89, 0xd9, 0x06, 0x00, 0x00, 0xb0, 0x0d,
    0x30, 0xef, 0x8f, 0x00, 0x4e, 0x08, 0x00, 0xe0, 0x3b, 0x80, 0x36, 0x0a, 0x00, 0x00, 0x00, 0xf0,
    0x3a, 0xc0, 0x77, 0xfa, 0x58, 0x06, 0x78, 0xac, 0xe4, 0xec, 0x67, 0xac, 0x5d, 0x2d, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82
};

// The diagram is the template's DOT text, sent as a file whose name ends in
// the ending that TMOX_DEVSERVER_DIAGRAM_ENDING gives (".gv" without it);
// for ".png" it is the fixed picture above, so a viewer has an image to show.
void HandleGraphWorkflow(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestGraphWorkflow*>(&request);
    if (!ask || !ask->GetWorkflow())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed workflow request.");
    // Declared outside the block so that gLock is held only while the text is made, not while the
    // temporary file is written and the reply sent.
    CZQString dot;
    {
        std::lock_guard<std::mutex> lock(gLock);
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        for (const State& s : Data().states) {
            auto* state = new CMOXState(s.id, DevStr(s.name));
            state->SetRequiresElectronicSignature(s.signature);
            state->SetAutoReset(s.autoReset ? 1 : 0);
            states->AddState(state);
        }
        // Draws the workflow carried by the request, not a stored template, so one that was never
        // saved can be shown. The server's own states supply the names and flags.
        ask->GetWorkflow()->GetDOTSyntax(dot, *states);
    }
    const char* ending = std::getenv("TMOX_DEVSERVER_DIAGRAM_ENDING");
    // Only an unset variable gives ".gv"; one set to nothing gives an empty ending.
    const std::string suffix = ending ? ending : ".gv";
    // The picture holds zero bytes, so its length is passed explicitly; built from the pointer
    // alone, the string would end at the first of them.
    const std::string body = suffix == ".png" ? std::string(reinterpret_cast<const char*>(kDiagramPng),
                                                            sizeof kDiagramPng)
                                              : DevText(dot);
    CMOXRequestGraphWorkflowResp response;
    if (!DevRepository::AttachContents(response, body))
        return (void)c.ReplyError(request, kCmdStatusGeneralError, "Cannot write a temporary file.");
    response.SetFileName(DevStr("workflow"));
    response.m_fileNameEnding = DevStr(suffix);
    response.ValidateRequestDetails();
    c.Reply(request, response);
}

// The resolution of a mainline's conflicts is taken as it comes; the
// mainline has none from then on.
void HandleResolvedConflicts(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow*>(&request);
    if (!ask || !ask->IsComplete())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed conflict resolution.");
    // Only the mainline's name is used from the request. gLock is not taken, since no state or
    // template changes here.
    DevResolveMainlineConflicts(DevText(ask->m_mainline));
    DevReplyOk(c, request);
}

// Must not hold gLock itself, as the calls for the states and the templates each take it. Both
// return copies, which the response then owns.
void HandleWorkflow(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetWorkflowResp response;
    response.m_states = DevWorkflowStates();
    response.m_workflows = DevWorkflowTemplates();
    response.m_timestamps.reset(DevCacheTimestamps());
    c.Reply(request, response);
}

// The line of the request log: fields separated by "|".
std::string LogLine(const CMOXRequestSetState& ask, const std::string& user, bool signed_) {
    // The fields are written as the request sent them, so a branch left out stays empty here even
    // though the move uses the mainline. Example: "setstate|main|repo/a.txt|3|2|ok|0|unsigned"
    // moves version 3 to state 2 with the comment "ok", not recursively.
    return "setstate|" + DevText(ask.m_branch) + "|" + DevText(ask.m_itemPath) + "|" + DevText(ask.m_version) +
           "|" + std::to_string(ask.m_stateID) + "|" + DevText(ask.m_comment) + "|" +
           std::to_string(ask.m_recursive) + "|" + (signed_ ? "signed by " + user : std::string("unsigned"));
}

// Sent alone or as a member of a bundle (the client sends one per file).
std::unique_ptr<CZQRequestResponse> SetStateReply(DevConnection& c, CZQRequest& request) {
    // Returns the reply instead of sending it, so that the same function serves a single request
    // through DevReplyAlone and a member of a bundle.
    auto* ask = dynamic_cast<CMOXRequestSetState*>(&request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed set-state request.");
    DevRepository& model = DevRepository::Instance();
    const std::string path = DevText(ask->m_itemPath);
    const std::string version = DevText(ask->m_version);
    DevFile file;
    DevFileVersion found;
    const bool isFile = model.FindVersion(path, version, file, found);
    // A path that is no file can still be a repository, but only if no version was given, since a
    // version makes sense only for a file. With neither a file nor a repository the request fails.
    if (!isFile && (!version.empty() || model.Repos(path, false).empty()))
        return DevErrorFor(request, kCmdStatusMissingParameter, "File not found: " + path);

    // Held from the check of the target to the log line, so the state cannot be deleted between
    // its check and the moves, and log lines of parallel requests do not mix.
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    uint8_t status = kCmdStatusOK;
    std::string error;
    // Comes before any move, so a refused request changes no file, not even part of a repository.
    if (!CheckTarget(data, ask->m_stateID, ask->GetSignature(), status, error))
        return DevErrorFor(request, status, error);
    std::string branch = DevText(ask->m_branch);
    if (branch.empty()) branch = model.MainlineOf(path);
    // Cannot be null after CheckTarget has passed, and stays good because the lock is held and no
    // state is added below.
    const State* target = FindState(data, ask->m_stateID);
    // Each file moved goes into the history with the request's user and comment.
    auto move = [&](const std::string& repo, const std::string& name) {
        // Overwrites an earlier state of the file on this branch. The key uses the branch worked
        // out above, not the possibly empty one in the request.
        data.fileStates[FileKey(branch, repo + "/" + name)] = ask->m_stateID;
        DevItemEvent e;
        e.mainline = model.MainlineOf(repo);
        e.branch = branch;
        e.repo = repo;
        e.name = name;
        e.type = kMOXEventStateChanged;
        e.user = c.m_user;
        e.comment = DevText(ask->m_comment);
        e.other = target ? target->name : std::string();
        e.stateId = ask->m_stateID;
        DevRecordItemEvent(e);
    };
    if (isFile) {
        // The last slash parts repository and file name: "repo/sub/a.txt" gives "repo/sub" and
        // "a.txt". The move joins them again for the key, while the history event needs them
        // apart.
        const size_t slash = path.rfind('/');
        move(path.substr(0, slash), path.substr(slash + 1));
    } else {
        // A repository: its files, and with recursion those below it.
        for (const DevRepo* repo : model.Repos(path, ask->m_recursive != 0))
            for (const DevFile& held : repo->files) move(repo->path, held.name);
    }
    // One line for each accepted request, however many files it moved. The file is opened for
    // appending each time, so earlier lines are kept.
    if (!data.log.empty()) {
        std::ofstream out(data.log, std::ios::app);
        out << LogLine(*ask, c.m_user, ask->GetSignature() != nullptr) << "\n";
    }
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse(request.GetRequestType()));
    response->PrepareFor(request);
    return response;
}

// A signature is good when its user is the logged-in one and the password
// is that user's.
void HandleValidateSignature(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestValidateSignature*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed signature request.");
    std::string stored, password;
    const std::string user = DevText(ask->m_userName);
    // Fills in the user's name as stored, which is then compared with the session's user, so a
    // user known to the server but not logged in on this connection is refused.
    const bool known = c.Server().Model().FindUser(user, &stored, &password);
    CMOXRequestValidateSignatureResp response;
    // known is tested first because the other two values mean something only if the user was
    // found. An empty reason fails like a wrong password, with the same answer.
    if (!known || stored != c.m_user || password != DevText(ask->m_password) || ask->m_reason.IsEmpty()) {
        response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response.m_failedAttempts = ask->m_failedAttempts + 1;
        // The mainline's allowed retries used up: the session ends.
        const int16_t retries = DevMainlineOptionsFor(DevText(ask->m_mainline))->GetESignatureMaxRetries();
        // Zero or less means no limit; testing that first also keeps a negative number from
        // turning into a huge one in the cast. With 3 retries allowed, a request that reports 2
        // failed attempts makes 3 and ends the session, while one that reports 1 does not.
        if (retries > 0 && response.m_failedAttempts >= static_cast<uint32_t>(retries)) {
            response.m_loggedOff = 1;
            response.SetCommandStatus(kCmdStatusNotLoggedIn);
            response.SetErrorText(DevStr("Too many invalid electronic signatures: you have been logged off."));
            // The reply goes out before the session is ended, so the client is told why while its
            // session still exists.
            c.Reply(request, response);
            c.Server().Model().EndSession(c.m_session);
            return;
        }
        response.SetCommandStatus(kCmdStatusInvalidSignature);
        response.SetErrorText(DevStr("The electronic signature is not valid."));
        return (void)c.Reply(request, response);
    }
    auto* signature = new CElectronicSignature();
    signature->m_signingTime = CVRDateTime::Now();
    signature->m_text = ask->m_reason;
    {
        std::lock_guard<std::mutex> lock(gLock);
        StateData& data = Data();
        // Taken under the lock, so two requests cannot get the same id: the first gets 1000, the
        // next 1001. Recording it in issued is what lets CheckTarget accept the signature later.
        signature->m_id1 = data.nextSignature++;
        data.issued.insert(signature->m_id1);
    }
    // The response takes over the raw pointer from here.
    response.SetSignature(signature);
    c.Reply(request, response);
}

void RegisterStateHandlers(DevServer& server) {
    server.Register(CMOXRequestGetWorkflow::kType, true, HandleWorkflow);
    // Set-state is registered twice, alone and as a bundle member, with the same function building
    // the reply; the other requests here are only answered alone.
    server.Register(CMOXRequestSetState::kType, true, DevReplyAlone<SetStateReply>);
    server.RegisterBundleMember(CMOXRequestSetState::kType, SetStateReply);
    server.Register(CMOXRequestValidateSignature::kType, true, HandleValidateSignature);
    server.Register(CMOXRequestChangeState::kType, true, HandleChangeState);
    server.Register(CMOXRequestChangeWorkflow::kType, true, HandleChangeWorkflow);
    server.Register(CMOXRequestChangeDefaultWorkflow::kType, true, HandleDefaultWorkflow);
    server.Register(CMOXRequestSetStateDeleted::kType, true, HandleStateDeleted);
    server.Register(CMOXRequestRemoveWorkflow::kType, true, HandleRemoveWorkflow);
    server.Register(CMOXRequestGraphWorkflow::kType, true, HandleGraphWorkflow);
    server.Register(CMOXRequestAddDeleteConflictingCustomFieldStateWorkflow::kType, true, HandleResolvedConflicts);
}

}  // namespace

// Builds a new list that the caller owns and may use without the lock. Deleted states are included
// with their mark, so that old ids can still be shown by name.
std::unique_ptr<CMOXStateList> DevWorkflowStates() {
    std::unique_ptr<CMOXStateList> states(new CMOXStateList());
    std::lock_guard<std::mutex> lock(gLock);
    for (const State& s : Data().states) {
        auto* state = new CMOXState(s.id, DevStr(s.name));
        state->SetDescription(DevStr(s.description));
        state->SetMarkedForDeletion(s.deleted);
        state->SetRequiresElectronicSignature(s.signature);
        state->SetAutoReset(s.autoReset ? 1 : 0);
        states->AddState(state);
    }
    return states;
}

DEV_REGISTER_HANDLERS(RegisterStateHandlers);

namespace {

// "state PATH ID": the file PATH is in the state ID on its mainline.
bool ApplyFileState(const std::string& rest, std::string& error) {
    std::istringstream words(rest);
    std::string path, extra;
    uint32_t id = 0;
    // The path is read as one word, so it cannot contain spaces, and anything after the id is
    // refused. The comma expression sets the error and returns false.
    if (!(words >> path >> id) || (words >> extra)) return error = "state needs PATH ID", false;
    const std::string mainline = DevRepository::Instance().MainlineOf(path);
    if (mainline.empty() || path.find('/') == std::string::npos) return error = "state: no mainline for " + path, false;
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    const State* state = FindState(data, id);
    // A deleted state is refused, as in CheckTarget, but no signature is asked for, since a
    // directive carries none.
    if (!state || state->deleted) return error = "state: no live state " + std::to_string(id), false;
    // Sets the state directly: unlike a set-state request, this records no history event and
    // writes no log line.
    data.fileStates[FileKey(mainline, path)] = id;
    return true;
}

// The constant exists for its initializer, which registers the directive during static
// initialization.
const bool gFileStateDirective = DevRepository::AddDirective("state", ApplyFileState);

}  // namespace

// Returns a deep copy made under the lock, so later changes to the templates do not reach the
// caller's list.
std::unique_ptr<CMOXWorkflowList> DevWorkflowTemplates() {
    std::lock_guard<std::mutex> lock(gLock);
    return std::unique_ptr<CMOXWorkflowList>(Data().workflows->Clone());
}

// A file with no entry is in the default state, and so is a path the server has never seen: this
// does not check that the file exists.
uint32_t DevFileState(const std::string& branch, const std::string& path) {
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    auto it = data.fileStates.find(FileKey(branch, path));
    return it != data.fileStates.end() ? it->second : DefaultState(data);
}

// Takes a snapshot of one branch under a single lock, so that many files can be looked up without
// locking for each. Later changes are not seen by it.
DevFileStates::DevFileStates(const std::string& branch) {
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    m_default = DefaultState(data);
    // The map is sorted, so the keys of one branch lie together: lower_bound finds the first and
    // the loop stops at the first key without the prefix. The prefix is cut off, leaving
    // "repo/a.txt" as the key that Of looks for.
    const std::string prefix = FileKey(branch, std::string());
    for (auto it = data.fileStates.lower_bound(prefix);
         it != data.fileStates.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        m_states.emplace(it->first.substr(prefix.size()), it->second);
}

uint32_t DevFileStates::Of(const std::string& path) const {
    if (m_states.empty()) return m_default;
    // The buffer is a member so that its memory is reused from call to call. It changes even
    // though the method is const, so one object must not be used by two threads at once.
    m_key.assign(path);
    for (char& c : m_key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    const auto it = m_states.find(m_key);
    return it != m_states.end() ? it->second : m_default;
}

uint32_t DevDefaultFileState() {
    std::lock_guard<std::mutex> lock(gLock);
    return DefaultState(Data());
}

// The lock is released on return, so the answer describes that moment only; a later
// DevSetFileState does not repeat the check.
bool DevCheckFileState(uint32_t stateID, const CElectronicSignature* signature, uint8_t& status, std::string& error) {
    std::lock_guard<std::mutex> lock(gLock);
    return CheckTarget(Data(), stateID, signature, status, error);
}

void DevSetFileState(const std::string& branch, const std::string& path, uint32_t stateID) {
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    // DevNoState stores the default of this moment as a fixed entry. The file then stays in that
    // state when the default changes later, unlike a file with no entry.
    data.fileStates[FileKey(branch, path)] = stateID == DevNoState ? DefaultState(data) : stateID;
}

void DevNewFileVersion(const std::string& branch, const std::string& path) {
    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    auto it = data.fileStates.find(FileKey(branch, path));
    // Without an entry the file already counts as being in the default state, so there is nothing
    // to reset.
    if (it == data.fileStates.end()) return;
    const State* state = FindState(data, it->second);
    // If In Review carries the autoreset flag and the default is New, a file in review goes back
    // to New; in a state without the flag it stays put.
    if (state && state->autoReset) it->second = DefaultState(data);
}

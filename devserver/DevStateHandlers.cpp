// Workflow states (1695), moving files to a state (1702) and electronic
// signatures (1840). The states are New, In Review and Done unless the file
// named by TMOX_DEVSERVER_STATES gives them, one directive a line:
//
//   state ID FLAGS NAME      a state; FLAGS "-" or a comma list of
//                            "signature" (moving a file there needs an
//                            electronic signature) and "deleted"
//   description ID TEXT      the state's description
//   log PATH                 every accepted set-state request is appended to
//                            PATH as one line of its fields
//
// NAME and TEXT take the escapes \n \r \t \\ \xHH.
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

#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "devserver/DevLookupHandlers.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/records/CEmailTemplate.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

struct State {
    uint32_t id = 0;
    std::string name, description;
    bool signature = false;
    bool deleted = false;
};

struct StateData {
    std::vector<State> states;
    std::string log;
    // Signatures this server handed out, by their first id.
    std::set<uint32_t> issued;
    uint32_t nextSignature = 1000;
    // The state of each file version a client set: branch, path, version.
    std::map<std::string, uint32_t> fileStates;
    // The workflow templates: "Default" (id 1) takes every live state, lets a
    // file move between any two of them and starts in state 1.
    std::unique_ptr<CMOXWorkflowList> workflows;
};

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
    for (const State& a : data.states)
        for (const State& b : data.states)
            if (a.id != b.id) flow->GetTransitions().SetGridKnotValue(a.id, b.id, true);
    data.workflows->AddWorkflowAndSetRecordID(flow);
    data.workflows->SetDefaultWorkflowID(1);
}

std::mutex gLock;
StateData* gData = nullptr;

// Loaded once, under gLock.
StateData& Data() {
    if (gData) return *gData;
    gData = new StateData();
    const char* file = std::getenv("TMOX_DEVSERVER_STATES");
    if (!file || !*file) {
        gData->states = {{1, "New", "", false, false}, {2, "In Review", "", false, false}, {3, "Done", "", false, false}};
        MakeDefaultWorkflow(*gData);
        return *gData;
    }
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        auto rest = [&words]() {
            std::string r;
            std::getline(words, r);
            if (!r.empty() && r[0] == ' ') r.erase(0, 1);
            return DevUnescape(r);
        };
        if (cmd == "state") {
            State s;
            std::string flags;
            words >> s.id >> flags;
            s.signature = flags.find("signature") != std::string::npos;
            s.deleted = flags.find("deleted") != std::string::npos;
            s.name = rest();
            gData->states.push_back(s);
        } else if (cmd == "description") {
            uint32_t id = 0;
            words >> id;
            const std::string text = rest();
            for (State& s : gData->states)
                if (s.id == id) s.description = text;
        } else if (cmd == "log") {
            gData->log = rest();
        }
    }
    MakeDefaultWorkflow(*gData);
    return *gData;
}

void HandleWorkflow(DevConnection& c, CZQRequest& request) {
    CMOXRequestGetWorkflowResp response;
    response.m_states = DevWorkflowStates();
    response.m_workflows = DevWorkflowTemplates();
    c.Reply(request, response);
}

// The line of the request log: fields separated by "|".
std::string LogLine(const CMOXRequestSetState& ask, const std::string& user, bool signed_) {
    return "setstate|" + DevText(ask.m_branch) + "|" + DevText(ask.m_itemPath) + "|" + DevText(ask.m_version) +
           "|" + std::to_string(ask.m_stateID) + "|" + DevText(ask.m_comment) + "|" +
           std::to_string(ask.m_recursive) + "|" + (signed_ ? "signed by " + user : std::string("unsigned"));
}

void HandleSetState(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestSetState*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed set-state request.");
    DevRepository& model = DevRepository::Instance();
    const std::string path = DevText(ask->m_itemPath);
    const std::string version = DevText(ask->m_version);
    DevFile file;
    DevFileVersion found;
    const bool isFile = model.FindVersion(path, version, file, found);
    if (!isFile && (!version.empty() || model.Repos(path, false).empty()))
        return (void)c.ReplyError(request, 2, "File not found: " + path);

    std::lock_guard<std::mutex> lock(gLock);
    StateData& data = Data();
    const State* target = nullptr;
    for (const State& s : data.states)
        if (s.id == ask->m_stateID && !s.deleted) target = &s;
    if (!target) return (void)c.ReplyError(request, 1, "Invalid destination state.");
    const CElectronicSignature* signature = ask->GetSignature();
    if (target->signature && (!signature || !data.issued.count(signature->m_id1)))
        return (void)c.ReplyError(request, 185, "This state requires a valid electronic signature.");
    const std::string key = DevText(ask->m_branch) + "\n" + path + "\n" + version;
    data.fileStates[key] = target->id;
    if (!data.log.empty()) {
        std::ofstream out(data.log, std::ios::app);
        out << LogLine(*ask, c.m_user, signature != nullptr) << "\n";
    }
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// A signature is good when its user is the logged-in one and the password
// is that user's.
void HandleValidateSignature(DevConnection& c, CZQRequest& request) {
    auto* ask = dynamic_cast<CMOXRequestValidateSignature*>(&request);
    if (!ask) return (void)c.ReplyError(request, 11, "Malformed signature request.");
    std::string stored, password;
    const std::string user = DevText(ask->m_userName);
    const bool known = c.Server().Model().FindUser(user, &stored, &password);
    CMOXRequestValidateSignatureResp response;
    if (!known || stored != c.m_user || password != DevText(ask->m_password) || ask->m_reason.IsEmpty()) {
        response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response.SetCommandStatus(185);
        response.SetErrorText(DevStr("The electronic signature is not valid."));
        response.m_failedAttempts = ask->m_failedAttempts + 1;
        return (void)c.Reply(request, response);
    }
    auto* signature = new CElectronicSignature();
    signature->m_signingTime = CVRDateTime::Now();
    signature->m_text = ask->m_reason;
    {
        std::lock_guard<std::mutex> lock(gLock);
        StateData& data = Data();
        signature->m_id1 = data.nextSignature++;
        data.issued.insert(signature->m_id1);
    }
    response.SetSignature(signature);
    c.Reply(request, response);
}

void RegisterStateHandlers(DevServer& server) {
    server.Register(CMOXRequestGetWorkflow::kType, true, HandleWorkflow);
    server.Register(CMOXRequestSetState::kType, true, HandleSetState);
    server.Register(CMOXRequestValidateSignature::kType, true, HandleValidateSignature);
}

}  // namespace

std::unique_ptr<CMOXStateList> DevWorkflowStates() {
    std::unique_ptr<CMOXStateList> states(new CMOXStateList());
    std::lock_guard<std::mutex> lock(gLock);
    for (const State& s : Data().states) {
        auto* state = new CMOXState(s.id, DevStr(s.name));
        state->SetDescription(DevStr(s.description));
        state->SetMarkedForDeletion(s.deleted);
        state->SetRequiresElectronicSignature(s.signature);
        states->AddState(state);
    }
    return states;
}

DEV_REGISTER_HANDLERS(RegisterStateHandlers);

std::unique_ptr<CMOXWorkflowList> DevWorkflowTemplates() {
    std::lock_guard<std::mutex> lock(gLock);
    return std::unique_ptr<CMOXWorkflowList>(Data().workflows->Clone());
}

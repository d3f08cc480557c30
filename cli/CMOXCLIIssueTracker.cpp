#include "cli/CMOXCLIIssueTracker.h"

#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXTrackerValues.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CZQDropdownData.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDefectColumns.h"
#include "records/CRepositoryObj.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;

const char* const kHelpEntry = "-h:   Display online help for this command.\n";
const char* const kConnectionName = "Pelcor ALM connection";
const char* const kCannotFindProject = "setzqdb error: cannot find the Pelcor ALM Project.\n";

// text padded with blanks to width bytes (nothing added to a longer text).
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
std::string Padded(const CZQString& text, size_t width) { return Padded(std::string(text.GetSafeStringPtr()), width); }

bool IsHelp(const CZQString& arg) { return arg == "-h" || arg == "-H"; }
bool IsOption(const CZQString& arg) { return arg.GetSafeStringPtr()[0] == '-'; }

const char* const kListingHeading = "Connection Name            Address         Port  Pelcor ALM Project  Project Id\n";

}  // namespace

// ---------------------------------------------------------------- fetchzqdb

const char* const CMOXCLIFetchzqdb::kUsage =
    "tmox fetchzqdb PelcorALMServerAddress:PortNum [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: fzq\n";

const std::string& CMOXCLIFetchzqdb::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display a list of all projects on a Pelcor ALM server.",
                  "PelcorALMServerAddress:PortNum: Address and port of the Pelcor ALM server.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIFetchzqdb::CMOXCLIFetchzqdb() { RetrieveClientOptions(); }

bool CMOXCLIFetchzqdb::Parse(const CZQStringList& list) {
    BeginParse("fetchzqdb");
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    const CZQString& first = *list.GetStringAt(3);
    uint32_t from = 3;
    if (!IsHelp(first)) {
        if (IsOption(first)) {
            m_message.Append("The first input parameter must be a Pelcor ALM server address and port.\n");
            return FailParse(kUsage, false);
        }
        CZQString unusedKey;
        if (!PU::ParseConnectEnd(first, m_trackerAddress, m_trackerPort, unusedKey, m_message))
            return FailParse(kUsage, false);
        from = 4;
    }
    switch (RunOptionTable(list, from, {}, {}, Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, false);
        case kLoopDone: break;
    }
    return true;
}

bool CMOXCLIFetchzqdb::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQDropdownData> projects, keys;
    const CMOXResult fetched =
        MOXGetTrackerProjects(channel, m_trackerAddress, static_cast<int32_t>(m_trackerPort), projects, keys);
    EmptyBuffers();
    if (!fetched.Ok()) {
        m_message.Append(fetched.TextOrDefault());
        return false;
    }
    std::string out;
    for (uint32_t i = 1; projects && i <= projects->GetCount(); ++i) {
        uint32_t id = 0;
        CZQString name;
        if (!projects->GetEntryAt(i, &id, name)) continue;
        // The id's column is five bytes wide; a longer id keeps one blank
        // before the name, so that id and name never read as one number.
        const std::string shown = std::to_string(id);
        out += (shown.size() < 5 ? Padded(shown, 5) : shown + " ") + name.GetSafeStringPtr() + "\n";
    }
    m_helpOut.Append(out.c_str());
    return true;
}

// ---------------------------------------------------------------- lszqdb

const char* const CMOXCLILszqdb::kUsage =
    "tmox lszqdb [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lzq\n";

const std::string& CMOXCLILszqdb::Help() {
    static const std::string help = BuildHelp(
        kUsage,
        "Display a list of the Pelcor ALM project connections configured in\n"
        "Tavrin MOX and external issue connections specified by the active\n"
        "external issue plug-in.",
        kHelpEntry);
    return help;
}

CMOXCLILszqdb::CMOXCLILszqdb() { RetrieveClientOptions(); }

bool CMOXCLILszqdb::Parse(const CZQStringList& list) {
    BeginParse("lszqdb");
    if (list.GetCount() < 3) return true;
    switch (RunOptionTable(list, 3, {}, {}, Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, false);
        case kLoopDone: break;
    }
    return true;
}

// A failed connection listing still lets the external connections be
// listed; the first error then goes to standard error.
bool CMOXCLILszqdb::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::vector<std::unique_ptr<CMOXZQDatabaseConfiguration>> held;
    bool whole = true;
    CMOXResult listed = MOXGetTrackerConnections(channel, held, &whole);
    if (listed.Ok() && !whole) listed = CMOXResult::WrongReply();
    EmptyBuffers();
    bool result = true;
    std::string out;
    if (listed.Ok()) {
        CMOXZQDatabaseConfigurationList connections;
        for (const auto& one : held)
            connections.AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(*one));
        connections.SortByOrderNumber();
        out += kListingHeading;
        for (uint32_t i = 1; i <= connections.GetCount(); ++i) {
            const CMOXZQDatabaseConfiguration* c = connections.GetZQDatabaseConfiguration(i);
            out += Padded(c->GetConnectionName(), 25) + "  " + Padded(c->GetZQServerIP(), 16) + " " +
                   Padded(std::to_string(c->GetZQServerPort()), 6) + "  " + Padded(c->GetZQDatabaseName(), 20) +
                   "  " + std::to_string(c->GetZQDatabaseID()) + "\n";
        }
    } else {
        m_message.Append(listed.TextOrDefault());
        result = false;
    }
    std::unique_ptr<CMOXExternalIssueConnectionList> external;
    const CMOXResult externalListed = MOXGetExternalIssueConnections(channel, external);
    if (externalListed.Ok()) {
        const CMOXExternalIssueConnectionList* list = external.get();
        // A list, even an empty one, comes under the heading.
        if (list && out.empty()) out += kListingHeading;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            out += Padded(list->FetchIssueConnectionAt(i)->m_connectionName, 25) + "  " +
                   "  **External Integration Connection**\n";
        }
    } else {
        m_message.Append(externalListed.TextOrDefault());
        result = false;
    }
    m_helpOut.Append(out.c_str());
    return result;
}

// ---------------------------------------------------------------- rmzqdb

const char* const CMOXCLIRmzqdb::kUsage =
    "tmox rmzqdb PelcorALMConnectName [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    "  [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rzq\n";

const std::string& CMOXCLIRmzqdb::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Delete a Pelcor ALM project connection from Tavrin MOX.",
                  "PelcorALMConnectName: Name of the Pelcor ALM project connection to delete.\n"
                  "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIRmzqdb::CMOXCLIRmzqdb() { RetrieveClientOptions(); }

namespace {
// The one connection name of rmzqdb, lsissue and lsissuefilter, wherever it
// stands among the options; a second name is one too many.
CMOXCLIAdminCommand::WordHandler ConnectionNameWord(CZQString& name, CMOXCLIMessageBuffer& message) {
    return [&name, &message](const CZQString& word) {
        if (!name.IsEmpty()) {
            message.Append(CMOXCLIAdminCommand::kTooManyArguments);
            return false;
        }
        return PU::ParseString(word, kConnectionName, name, message);
    };
}
}  // namespace

bool CMOXCLIRmzqdb::Parse(const CZQStringList& list) {
    BeginParse("rmzqdb");
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    if (IsOption(*list.GetStringAt(3)) && !IsHelp(*list.GetStringAt(3))) {
        m_message.Append("The first input parameter must be Pelcor ALM connection.\n");
        return FailParse(kUsage, false);
    }
    switch (RunOptionTable(list, 3, {}, ConnectionNameWord(m_connectionName, m_message), Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, false);
        case kLoopDone: break;
    }
    return true;
}

bool CMOXCLIRmzqdb::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    return CheckResult(
        MOXRemoveTrackerConnection(channel, m_connectionName, "rmzqdb error: cannot create request for server.\n"));
}

// ---------------------------------------------------------------- setzqdb

const char* const CMOXCLISetzqdb::kUsage =
    "tmox setzqdb PelcorALMConnectName PelcorALMServerAddress:PortNum PelcorALMProjectId [-h] [-i]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: szq\n";

const std::string& CMOXCLISetzqdb::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Add or edit a connection to a Pelcor ALM project.",
                  "PelcorALMConnectName: Name of the Pelcor ALM project connection.\n"
                  "PelcorALMServerAddress:PortNum: Address and port of the Pelcor ALM server.\n"
                  "PelcorALMProjectId: Id of the project on the Pelcor ALM server (see fetchzqdb).\n"
                  "-h:   Display online help for this command.\n"
                  "-i:   Add the new Pelcor ALM project connection to Tavrin MOX.\n");
    return help;
}

CMOXCLISetzqdb::CMOXCLISetzqdb() { RetrieveClientOptions(); }

bool CMOXCLISetzqdb::Parse(const CZQStringList& list) {
    BeginParse("setzqdb");
    static const char* const kPositionTexts[] = {
        "The first input parameter must be a Pelcor ALM connection.\n",
        "The second input parameter must be a Pelcor ALM server address and port.\n",
        "The third input parameter must be a Pelcor ALM server Internal database Id.\n"};
    for (uint32_t position = 0; position < 3; ++position) {
        if (list.GetCount() < 3 + position) {
            m_message.Append(kAtLeast3Parameters);
            return FailParse(kUsage, false);
        }
        const CZQString& arg = *list.GetStringAt(3 + position);
        if (IsHelp(arg)) {
            SetHelp(Help().c_str());
            return false;
        }
        if (IsOption(arg)) {
            m_message.Append(kPositionTexts[position]);
            return FailParse(kUsage, false);
        }
    }
    CZQString unusedKey;
    long projectID = 0;
    if (!PU::ParseString(*list.GetStringAt(3), kConnectionName, m_connectionName, m_message) ||
        !PU::ParseConnectEnd(*list.GetStringAt(4), m_trackerAddress, m_trackerPort, unusedKey, m_message) ||
        !PU::ParseLongNumber(*list.GetStringAt(5), "Pelcor ALM Project Id", projectID, m_message))
        return FailParse(kUsage, false);
    m_projectID = static_cast<uint64_t>(projectID);
    switch (RunOptionTable(list, 6, {OptYesNo('i', "initializing new connection", m_newConnection)}, {}, Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, false);
        case kLoopDone: break;
    }
    return true;
}

// Flow: ask the tracker server for its projects, find the project id (its
// name, and its key when listed), then add a new connection (-i) or change
// the one of that name, which keeps its name, order and other fields.
bool CMOXCLISetzqdb::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    std::unique_ptr<CZQDropdownData> projects, keys;
    const CMOXResult fetched =
        MOXGetTrackerProjects(channel, m_trackerAddress, static_cast<int32_t>(m_trackerPort), projects, keys);
    if (!fetched.Ok()) {
        m_message.Append(fetched.TextOrDefault());
        m_message.Append(kCannotFindProject);
        return false;
    }
    CZQString projectName;
    bool found = false;
    for (uint32_t i = 1; projects && i <= projects->GetCount() && !found; ++i) {
        uint32_t id = 0;
        CZQString name;
        if (projects->GetEntryAt(i, &id, name) && static_cast<uint64_t>(id) == m_projectID) {
            projectName = name;
            found = true;
        }
    }
    if (!found) {
        m_message.Append(kCannotFindProject);
        return false;
    }
    CZQString projectKey;
    for (uint32_t i = 1; keys && i <= keys->GetCount(); ++i) {
        uint32_t id = 0;
        CZQString key;
        if (keys->GetEntryAt(i, &id, key) && static_cast<uint64_t>(id) == m_projectID) {
            projectKey = key;
            break;
        }
    }
    auto record = std::make_unique<CMOXZQDatabaseConfiguration>();
    if (!m_newConnection) {
        if (!RetrieveZQDatabaseConfiguration(m_connectionName, record.get())) return false;
    } else {
        record->SetConnectionName(m_connectionName);
    }
    record->SetZQServerIP(m_trackerAddress);
    record->SetZQServerPort(static_cast<int>(m_trackerPort));
    record->SetZQDatabaseName(projectName);
    record->SetZQDatabaseID(static_cast<uint32_t>(m_projectID));
    record->SetZQProjectUUID(projectKey);
    return CheckResult(MOXSaveTrackerConnection(channel, *record, m_newConnection,
                                                m_newConnection ? "setzqdb error: cannot add a new connection.\n"
                                                                : "setzqdb error: cannot edit an existing connection.\n"));
}

// ---------------------------------------------------------------- listings

bool CMOXCLITrackerListing::ParseListing(const CZQStringList& list, const char* command, const char* usage,
                                         const std::string& help, std::vector<CMOXCLIOption> options) {
    BeginParse(command);
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(usage, false);
    }
    if (IsOption(*list.GetStringAt(3)) && !IsHelp(*list.GetStringAt(3))) {
        m_message.Append("The first input parameter must be Pelcor ALM connection.\n");
        return FailParse(usage, false);
    }
    options.push_back(OptCall('l', [this](const CZQString& value) {
        return PU::ParseUser(value, m_trackerUser, &m_trackerPassword, m_useSSO, m_useExAuth, m_exAuthDir, m_message);
    }));
    switch (RunOptionTable(list, 3, options, ConnectionNameWord(m_connectionName, m_message), help)) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(usage, false);
        case kLoopDone: break;
    }
    return true;
}

bool CMOXCLITrackerListing::PrepareListing(CMOXZQDatabaseConfiguration& connection) {
    if (m_trackerUser.IsEmpty() && !RetrieveZQLoginInfo(m_trackerUser, m_trackerPassword)) return false;
    return RetrieveZQDatabaseConfiguration(m_connectionName, &connection);
}

const char* const CMOXCLILsissue::kUsage =
    "tmox lsissue PelcorALMConfigurationName [-fFilterID] [-h]\n"
    " [-lPelcorALMUsername:PelcorALMPassword] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: li\n";

const std::string& CMOXCLILsissue::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display a list of Pelcor ALM issues assigned to a user.",
                  "PelcorALMConfigurationName: Name of the Pelcor ALM project connection.\n"
                  "-f:   Id of the filter to apply (see lsissuefilter). The default, 0, lists\n"
                  "      the issues assigned to the Pelcor ALM user.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Pelcor ALM user name and password.\n") +
        "Example:\n      tmox lsissue ProjectA     Display the issues in Project A.\n";
    return help;
}

CMOXCLILsissue::CMOXCLILsissue() { RetrieveClientOptions(); }

bool CMOXCLILsissue::Parse(const CZQStringList& list) {
    return ParseListing(list, "lsissue", kUsage, Help(), {OptCall('f', [this](const CZQString& value) {
                            return PU::ParseShortNumber(value, "Filter ID", m_filterID, m_message);
                        })});
}

bool CMOXCLILsissue::ProcessCommand() {
    CMOXZQDatabaseConfiguration connection;
    if (!PrepareListing(connection)) return false;
    CMOXCLITransferChannel channel;
    CMOXTrackerIssues issues;
    const CMOXResult listed =
        MOXGetTrackerIssues(channel, connection, m_trackerUser, m_trackerPassword,
                            static_cast<uint32_t>(static_cast<int32_t>(m_filterID)), issues);
    if (!listed.Ok()) {
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    const CZQStringList* names = issues.fieldNames.get();
    const CMOXZQDefectRenamableFields* terms = issues.terms.get();
    const std::string summaryName =
        terms && !terms->m_summaryLabel.IsEmpty() ? terms->m_summaryLabel.GetSafeStringPtr() : "Summary";
    const std::string descriptionName =
        terms && !terms->m_descriptionLabel.IsEmpty() ? terms->m_descriptionLabel.GetSafeStringPtr() : "Description";
    CZQString out;
    for (uint32_t i = 1; issues.items && i <= issues.items->GetCount(); ++i) {
        const CMOXExpandedZQCoreItemRecord* issue = issues.items->GetZQItemRecord(i);
        std::string text;
        for (uint32_t j = 1; names && j <= names->GetCount(); ++j)
            text += std::string(" ") + names->GetStringAt(j)->GetSafeStringPtr() + ":  " +
                    issue->GetFieldValueAtIndex(j).GetSafeStringPtr() + "\n";
        if (issue->m_summaryFieldIndex == 0)
            text += " " + summaryName + ":  " + issue->m_summary.GetSafeStringPtr() + "\n";
        text += " " + descriptionName + ":  " + issue->m_description.GetSafeStringPtr() + "\n";
        text += " %DFUS_L% locked for edit by another user:  ";
        out.Append(text.c_str());
        ReplaceRenamableFieldCodesInCZQString(out);
        out.Append(issue->m_locked ? "yes\n" : "no\n");
        out.Append("\n");
    }
    m_helpOut.Append(out.GetSafeStringPtr());
    return true;
}

const char* const CMOXCLILsissuefilter::kUsage =
    "tmox lsissuefilter PelcorALMConfigurationName [-h] \n"
    " [-lPelcorALMUsername:PelcorALMPassword] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lif\n";

const std::string& CMOXCLILsissuefilter::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Display a list of filters in a Pelcor ALM project.",
                  "PelcorALMConfigurationName: Name of the Pelcor ALM project connection.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Pelcor ALM user name and password.\n") +
        "Example:\n      tmox lsissuefilter ProjectA     Display the filters in Project A.\n";
    return help;
}

CMOXCLILsissuefilter::CMOXCLILsissuefilter() { RetrieveClientOptions(); }

bool CMOXCLILsissuefilter::Parse(const CZQStringList& list) {
    return ParseListing(list, "lsissuefilter", kUsage, Help(), {});
}

bool CMOXCLILsissuefilter::ProcessCommand() {
    CMOXZQDatabaseConfiguration connection;
    if (!PrepareListing(connection)) return false;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXZQDefectFilterList> filters;
    const CMOXResult listed =
        MOXGetTrackerFilters(channel, connection, m_trackerUser, m_trackerPassword, filters);
    if (!listed.Ok()) {
        m_message.Append(listed.TextOrDefault());
        return false;
    }
    std::string out = "Filter ID   Filter Name\n-1          <Not Filtered>\n0           <Currently Assigned to me>\n";
    for (uint32_t i = 1; filters && i <= filters->GetCount(); ++i) {
        const CMOXZQDefectFilter* filter = filters->GetFilter(i);
        out += std::to_string(filter->m_recordID) + "           " + filter->m_name.GetSafeStringPtr() + "\n";
    }
    m_helpOut.Append(out.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// attaching the files of a check-in or an add

const CMOXCLITrackerAttachTexts CMOXCLITrackerAttach::kAddTexts = {
    "add: ",
    "add error: ",
    "add message: ",
    "Added files",
    {"disabled to attach to %DFLP_L% on add.\n", "disabled to attach to %RQLS_L% on add.\n",
     "disabled to attach to %TCLS_L% on add.\n"},
    {"required to attach to %DFLP_L% on add.\n", "required to attach to %RQLS_L% on add.\n",
     "required to attach to %TCLS_L% on add.\n"},
    true,
    false,
};

const CMOXCLITrackerAttachTexts CMOXCLITrackerAttach::kCheckinTexts = {
    "check in error: ",
    "check in error: ",
    "check in message: ",
    "Checked in files",
    {"disabled attach to %DFLP_L% on checkin.\n", "disabled to attach to %RQLP_L% on checkin.\n",
     "disabled to attach to %TCLP_L% on checkin.\n"},
    {"required to attach to %DFLP_L% on checkin.\n", "required to attach to %RQLP_L% on checkin.\n",
     "required to attach to %TCLP_L% on checkin.\n"},
    false,
    true,
};

namespace {

// The item kinds in the order they are fetched, with their term codes.
struct AttachKind {
    uint32_t kind;
    const char* singular;
    const char* list;
};
const AttachKind kAttachKinds[3] = {
    {kZQItemKindDefect, "%DFUS_L%", "%DFLS_L%"},
    {kZQItemKindRequirement, "%RQUS_L%", "%RQLS_L%"},
    {kZQItemKindTestCase, "%TCUS_L%", "%TCLS_L%"},
};

std::string Str(const CZQString& text) { return std::string(text.GetSafeStringPtr(), text.GetLength()); }

}  // namespace

CMOXCLITrackerAttach::CMOXCLITrackerAttach(CMOXCLICommand& command, const CMOXCLITrackerAttachTexts& texts,
                                           const LArray& defects, const LArray& requirements,
                                           const LArray& testCases, const CZQString& connection,
                                           const CZQString& user, const CZQString& password,
                                           const bool& skipResults)
    : m_command(command),
      m_texts(texts),
      m_numbers{&defects, &requirements, &testCases},
      m_connection(connection),
      m_user(user),
      m_password(password),
      m_skipResults(skipResults) {}

CMOXCLITrackerAttach::~CMOXCLITrackerAttach() = default;

bool CMOXCLITrackerAttach::AnyNumbers() const {
    return m_numbers[0]->GetCount() + m_numbers[1]->GetCount() + m_numbers[2]->GetCount() > 0;
}

CZQString CMOXCLITrackerAttach::ConnectionName() const {
    if (!m_connection.IsEmpty() || !m_settings) return m_connection;
    return m_settings->m_defaultConnectionName;
}

void CMOXCLITrackerAttach::Say(const std::string& text) {
    CZQString out;
    ZQSetBytes(out, text.data(), text.size());
    m_command.ReplaceRenamableFieldCodesInCZQString(out);
    m_command.MessageBuffer().Append(out.GetSafeStringPtr());
}

bool CMOXCLITrackerAttach::RetrieveSettings(const CZQString& repository, const CZQString& branch) {
    m_settings.reset(new CMOXZQProRepositoryIntegration());
    m_settingsRepository = repository;
    if (m_command.RetrieveVUDurRepositoryIntegrationSettings(repository, branch, *m_settings,
                                                             m_texts.settingsByParentWithSlash))
        return true;
    m_settings.reset();
    m_settingsRepository.Empty(0);
    if (m_command.MessageBuffer().GetLength() == 0) Say(std::string(m_texts.errorPrefix) + "Cannot get the Pelcor ALM settings.\n");
    return false;
}

bool CMOXCLITrackerAttach::AreOptionsConsistentWithSettings() {
    if (!m_settings) return false;
    const CMOXZQProRepositoryIntegration& settings = *m_settings;
    std::string violation;
    if (!settings.m_canOverrideDefaultConnection && !m_connection.IsEmpty() &&
        m_connection.Compare(settings.m_defaultConnectionName, true) != 0) {
        violation = "cannot override the default Pelcor ALM connection.\n";
    } else {
        const uint32_t modes[3] = {settings.m_defectMode, settings.m_requirementMode, settings.m_testCaseMode};
        for (int k = 0; k < 3 && violation.empty(); ++k) {
            const bool given = m_numbers[k]->GetCount() > 0;
            if (modes[k] == CMOXZQProRepositoryIntegration::kDisabled && given) violation = m_texts.disabled[k];
            if (modes[k] == CMOXZQProRepositoryIntegration::kRequired && !given) violation = m_texts.required[k];
        }
    }
    if (violation.empty()) return true;
    Say(m_texts.errorPrefix + violation);
    return false;
}

bool CMOXCLITrackerAttach::CheckRepository(const CZQString& repository, const CZQString& branch) {
    if (m_settings && repository == m_settingsRepository) return true;
    return RetrieveSettings(repository, branch) && AreOptionsConsistentWithSettings();
}

bool CMOXCLITrackerAttach::PrepareItems(const CZQString& shownRepository) {
    const CZQString connection = ConnectionName();
    if (connection.IsEmpty()) {
        Say(std::string(m_texts.connectionPrefix) + "unknown Pelcor ALM connection name.\n");
        return false;
    }
    if (m_record && m_templates && connection.Compare(m_lastConnectionName, true) == 0) return true;
    m_record.reset(new CMOXZQDatabaseConfiguration());
    m_templates.reset(new CMOXAttachActionList());
    if (!m_command.RetrieveZQDatabaseConfiguration(connection, m_record.get())) {
        Say(std::string(m_texts.connectionPrefix) + "Cannot get Pelcor ALM connection for repository " +
            Str(shownRepository) + ".\n");
        m_record.reset();
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (m_numbers[k]->GetCount() == 0) continue;
        CMOXExpandedZQCoreItemRecordList items;
        if (!m_command.RetrieveZQCoreItemList(*m_record, m_user, m_password, kAttachKinds[k].kind, *m_numbers[k],
                                              items, CMOXCLICommand::kItemFetchFailurePrefix)) {
            m_record.reset();
            return false;
        }
        std::string text;
        const bool readable = CheckZQItemStatus(k, items, text);
        Say(text);
        if (!readable) {
            m_record.reset();
            return false;
        }
        CreateAttachActionList(k, items);
    }
    m_lastConnectionName = connection;
    return true;
}

bool CMOXCLITrackerAttach::CheckZQItemStatus(int k, const CMOXExpandedZQCoreItemRecordList& items,
                                             std::string& text) const {
    const AttachKind& kind = kAttachKinds[k];
    bool ok = true;
    for (uint32_t i = 1; i <= m_numbers[k]->GetCount(); ++i) {
        uint32_t number = 0;
        if (!m_numbers[k]->FetchItemAt(i, &number)) {
            if (!m_texts.reportUnreadableNumbers) continue;
            text += std::string(m_texts.errorPrefix) + "Cannot get " + kind.list + " number to attach files to.\n";
            ok = false;
            continue;
        }
        const CMOXExpandedZQCoreItemRecord* item = items.GetZQItemRecordByNumber(kind.kind, static_cast<int32_t>(number));
        if (m_skipResults || (item && !item->m_locked)) continue;
        text += std::string(m_texts.messagePrefix) + kind.singular + " # " + std::to_string(number) +
                (item ? " is locked by other user.\n" : " does not exist or you do not have access.\n") +
                "                  " + m_texts.done + " but did not attach to " + kind.list + ".\n";
    }
    return ok;
}

void CMOXCLITrackerAttach::CreateAttachActionList(int k, const CMOXExpandedZQCoreItemRecordList& items) {
    const AttachKind& kind = kAttachKinds[k];
    for (uint32_t i = 1; i <= m_numbers[k]->GetCount(); ++i) {
        uint32_t number = 0;
        if (!m_numbers[k]->FetchItemAt(i, &number)) continue;
        const CMOXExpandedZQCoreItemRecord* item = items.GetZQItemRecordByNumber(kind.kind, static_cast<int32_t>(number));
        if (!item || item->m_locked) continue;
        auto* attach = new CMOXAttachAction();
        attach->m_trackerDatabase = *m_record;
        attach->m_itemKind = kind.kind;
        attach->m_itemRecordID = item->m_recordId;
        attach->m_itemNumber = item->m_itemNumber;
        attach->m_trackerUserName = m_user;
        attach->m_trackerPassword = m_password;
        const std::string comment = std::string(kind.singular) + " Summary: " + Str(item->GetSummary()) + ";\n" +
                                    kind.singular + " Description: " + Str(item->m_description);
        ZQSetBytes(attach->m_comment, comment.data(), comment.size());
        m_command.ReplaceRenamableFieldCodesInCZQString(attach->m_comment);
        m_templates->AddAttachActionToList(attach);
    }
}

bool CMOXCLITrackerAttach::CopyActionsTo(CMOXAttachActionList& out, const CZQString& branch,
                                         const CZQString& repository, const CZQString& name) const {
    return m_templates && CMOXTransferEngine::CopyAttachActions(*m_templates, branch, repository, name, out);
}

void CMOXCLIMakeExternalAttachments(const CZQStringList& ids, const CZQString& connection,
                                    CMOXExternalIssueAttachmentList& out) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        auto* attachment = new CMOXExternalIssueAttachment();
        attachment->m_connectionName = connection;
        attachment->m_issueID = *ids.GetStringAt(i);
        out.AddIssueAttachmentToList(attachment);
    }
}

bool CMOXCLIProcessExternalAttachments(CMOXCLICommand& command, const CZQString& user,
                                       const CZQString& password, uint32_t changelist,
                                       const CZQString& mainline,
                                       const CMOXExternalIssueAttachmentList& attachments, bool toMessage) {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXExternalIssueFailedAttachmentList> refused;
    const CMOXResult processed =
        MOXProcessExternalAttachments(channel, user, password, changelist, mainline, attachments, refused);
    CZQString out;
    if (!processed.Ok()) {
        // The exchange's status becomes the command's; its text goes where
        // the caller shows it.
        command.FailResult(CMOXResult::Of(processed.status));
        out = processed.TextOrDefault();
        out.Append("\n");
    }
    const CMOXExternalIssueFailedAttachmentList* failed = refused.get();
    for (uint32_t i = 1; failed && i <= failed->GetCount(); ++i) {
        const CMOXExternalIssueFailedAttachment* f = failed->FetchFailedAttachmentAt(i);
        out.Append("Failed to attach \"");
        out.Append(f->m_issueID);
        out.Append("\" on connection \"");
        out.Append(f->m_connectionName);
        out.Append("\". ");
        out.Append(f->m_errorText);
        out.Append("\n");
    }
    if (out.IsEmpty()) return true;
    if (toMessage)
        command.MessageBuffer().Append(out);
    else
        command.HelpOutBuffer().Append(out);
    return false;
}

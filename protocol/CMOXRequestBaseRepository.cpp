#include "protocol/CMOXRequestBaseRepository.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CZQRequestFactory.h"

TMOX_REGISTER_REQUEST(CMOXRequestAddBaseRepository, CMOXRequestAddBaseRepository::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestAddBaseRepositoryResp, CMOXRequestAddBaseRepository::kType);
TMOX_REGISTER_REQUEST(CMOXRequestDestroyMainline, CMOXRequestDestroyMainline::kType);
TMOX_REGISTER_REQUEST(CMOXRequestConvertMainline, CMOXRequestConvertMainline::kType);
TMOX_REGISTER_REQUEST(CMOXRequestRemoveBaseRepository, CMOXRequestRemoveBaseRepository::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetAvailTavrinDbsForRDBMS, CMOXRequestGetAvailTavrinDbsForRDBMS::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetAvailTavrinDbsForRDBMSResp, CMOXRequestGetAvailTavrinDbsForRDBMS::kType);
TMOX_REGISTER_REQUEST(CMOXRequestGetRDBMSConnectionList, CMOXRequestGetRDBMSConnectionList::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetRDBMSConnectionListResp, CMOXRequestGetRDBMSConnectionList::kType);
TMOX_REGISTER_REQUEST(CMOXRequestExportRepositoryToMainline, CMOXRequestExportRepositoryToMainline::kType);

// ---------------------------------------------------------------- 1547

CMOXRequestAddBaseRepository::CMOXRequestAddBaseRepository() : CZQRequest(kType) {}

int CMOXRequestAddBaseRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_directory;
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_caseSensitive);
    buffer += static_cast<unsigned int>(m_connectionId);
    buffer += m_connectionName;
    buffer += static_cast<unsigned char>(m_existingInRDBMS);
    return 0;
}

int CMOXRequestAddBaseRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned char caseSensitive = 0, existing = 1;
    unsigned int connection = kNoConnection;
    bool ok = buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(m_directory);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && buffer.GetDetail(&caseSensitive);
    ok = ok && buffer.GetDetail(&connection);
    ok = ok && buffer.GetDetail(m_connectionName);
    ok = ok && buffer.GetDetail(&existing);
    m_caseSensitive = caseSensitive;
    m_connectionId = connection;
    m_existingInRDBMS = existing;
    m_complete = ok;
    return 0;
}

CMOXRequestAddBaseRepositoryResp::CMOXRequestAddBaseRepositoryResp()
    : CZQRequestResponse(CMOXRequestAddBaseRepository::kType) {}

CMOXRequestAddBaseRepositoryResp::~CMOXRequestAddBaseRepositoryResp() = default;

bool CMOXRequestAddBaseRepositoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_customFields.reset();
    m_states.reset();
    m_workflows.reset();
    m_mainline.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestAddBaseRepositoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_customFields ? 1 : 0);
    if (m_customFields) m_customFields->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_states ? 1 : 0);
    if (m_states) m_states->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_workflows ? 1 : 0);
    if (m_workflows) m_workflows->WriteToReqBuffer(buffer);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestAddBaseRepositoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_customFields.reset();
    m_states.reset();
    m_workflows.reset();
    m_mainline.Empty(0);
    m_complete = false;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return 0;
    if (present) {
        std::unique_ptr<CMOXCustomFieldList> fields(new CMOXCustomFieldList());
        if (!fields->ReadFromReqBuffer(buffer)) return 0;
        m_customFields = std::move(fields);
    }
    if (!buffer.GetDetail(&present)) return 0;
    if (present) {
        std::unique_ptr<CMOXStateList> states(new CMOXStateList());
        if (!states->ReadFromReqBuffer(buffer)) return 0;
        m_states = std::move(states);
    }
    if (!buffer.GetDetail(&present)) return 0;
    if (present) {
        std::unique_ptr<CMOXWorkflowList> workflows(new CMOXWorkflowList());
        if (!workflows->ReadFromReqBuffer(buffer)) return 0;
        m_workflows = std::move(workflows);
    }
    m_complete = buffer.GetDetail(m_mainline);
    return 0;
}

// ---------------------------------------------------------------- 1548

CMOXRequestRemoveBaseRepository::CMOXRequestRemoveBaseRepository() : CZQRequest(kType) {}

bool CMOXRequestRemoveBaseRepository::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_comment.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_comment;
    return 0;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(m_comment);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1755

CMOXRequestDestroyMainline::CMOXRequestDestroyMainline() : CZQRequest(kType) {}

bool CMOXRequestDestroyMainline::ClearRequestDetails() {
    m_connectionId = kNoConnection;
    return true;
}

int CMOXRequestDestroyMainline::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_connectionId);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestDestroyMainline::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int id = kNoConnection;
    bool ok = buffer.GetDetail(&id);
    ok = ok && buffer.GetDetail(m_mainline);
    m_connectionId = id;
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1747

CMOXRequestConvertMainline::CMOXRequestConvertMainline() : CZQRequest(kType) {}

bool CMOXRequestConvertMainline::ClearRequestDetails() {
    m_connectionId = kNoConnection;
    m_checkOnly = 1;
    return true;
}

int CMOXRequestConvertMainline::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_connectionId);
    buffer += static_cast<unsigned char>(m_checkOnly);
    return 0;
}

int CMOXRequestConvertMainline::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int id = kNoConnection;
    unsigned char checkOnly = 1;
    bool ok = buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(&id);
    ok = ok && buffer.GetDetail(&checkOnly);
    m_connectionId = id;
    m_checkOnly = checkOnly;
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1743

CMOXRequestGetAvailTavrinDbsForRDBMS::CMOXRequestGetAvailTavrinDbsForRDBMS() : CZQRequest(kType) {}

bool CMOXRequestGetAvailTavrinDbsForRDBMS::ClearRequestDetails() {
    m_connection.Empty(0);
    return true;
}

int CMOXRequestGetAvailTavrinDbsForRDBMS::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connection;
    return 0;
}

int CMOXRequestGetAvailTavrinDbsForRDBMS::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_connection);
    return 0;
}

CMOXRequestGetAvailTavrinDbsForRDBMSResp::CMOXRequestGetAvailTavrinDbsForRDBMSResp()
    : CZQRequestResponse(CMOXRequestGetAvailTavrinDbsForRDBMS::kType) {}

bool CMOXRequestGetAvailTavrinDbsForRDBMSResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_available.EmptyListAndDeleteContents();
    m_inUse.EmptyListAndDeleteContents();
    m_serverDatabase.Empty(0);
    m_text.Empty(0);
    m_complete = true;
    return true;
}

int CMOXRequestGetAvailTavrinDbsForRDBMSResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_available.WriteToReqBuffer(buffer);
    m_inUse.WriteToReqBuffer(buffer);
    buffer += m_serverDatabase;
    buffer += m_text;
    return 0;
}

int CMOXRequestGetAvailTavrinDbsForRDBMSResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_available.EmptyListAndDeleteContents();
    m_inUse.EmptyListAndDeleteContents();
    m_available.ReadFromReqBuffer(buffer);
    m_inUse.ReadFromReqBuffer(buffer);
    bool ok = buffer.GetDetail(m_serverDatabase);
    ok = ok && buffer.GetDetail(m_text);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1738

namespace {

// The smallest wire form of one connection record: three fixed base fields,
// three 32-bit numbers, seven texts (a 32-bit length each) and the two
// counts of an empty dropdown list.
constexpr uint32_t kMinConnectionBytes = 4 + 1 + 1 + 4 + 4 + 4 + 7 * 4 + 4 + 4;

bool SkipDropdown(CZQReqBuffer& buffer) {
    unsigned int count = 0, selected = 0;
    if (!buffer.GetDetail(&count) || !buffer.GetDetail(&selected)) return false;
    if (count > buffer.GetRemaining() / 8) return false;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int data = 0;
        CZQString text;
        if (!buffer.GetDetail(&data) || !buffer.GetDetail(text)) return false;
    }
    return true;
}

}  // namespace

CMOXRequestGetRDBMSConnectionList::CMOXRequestGetRDBMSConnectionList() : CZQRequestNoFields(kType) {}

CZQString CMOXRequestGetRDBMSConnectionListResp::Connection::GetConnectionSourceString(bool withUser) const {
    if (type < 0 || type > 3) return CZQString();
    CZQString text = name;
    if (withUser && type == 1) {
        text.Append("::");
        text.Append(user);
    }
    return text;
}

CMOXRequestGetRDBMSConnectionListResp::CMOXRequestGetRDBMSConnectionListResp()
    : CZQRequestResponse(CMOXRequestGetRDBMSConnectionList::kType) {}

bool CMOXRequestGetRDBMSConnectionListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_connections.clear();
    m_dataSourceNames.EmptyListAndDeleteContents();
    m_complete = true;
    return true;
}

int CMOXRequestGetRDBMSConnectionListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<int>(m_connections.size());
    for (const Connection& c : m_connections) {
        buffer += static_cast<unsigned int>(c.recordId);
        buffer += static_cast<unsigned char>(0);
        buffer += static_cast<unsigned char>(0);
        buffer += static_cast<int>(c.type);
        buffer += c.host;
        buffer += c.port;
        buffer += c.name;
        buffer += c.user;
        buffer += CZQString();  // password: never sent from here
        buffer += static_cast<int>(999);
        buffer += static_cast<int>(1);
        buffer += c.port;
        buffer += CZQString();
        buffer += static_cast<unsigned int>(0);
        buffer += static_cast<unsigned int>(0);
    }
    m_dataSourceNames.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetRDBMSConnectionListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_connections.clear();
    m_dataSourceNames.EmptyListAndDeleteContents();
    m_complete = false;
    int count = 0;
    if (!buffer.GetDetail(&count)) return 0;
    if (count < 0) count = 0;  // -1: no list
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinConnectionBytes) return 0;
    for (int i = 0; i < count; ++i) {
        Connection c;
        unsigned int id = 0;
        unsigned char modified = 0, deleted = 0;
        int type = 0, maximum = 0, minimum = 0;
        CZQString password, extra;
        bool ok = buffer.GetDetail(&id) && buffer.GetDetail(&modified) && buffer.GetDetail(&deleted);
        ok = ok && buffer.GetDetail(&type) && buffer.GetDetail(c.host) && buffer.GetDetail(c.port);
        ok = ok && buffer.GetDetail(c.name) && buffer.GetDetail(c.user) && buffer.GetDetail(password);
        ok = ok && buffer.GetDetail(&maximum) && buffer.GetDetail(&minimum) && buffer.GetDetail(c.port);
        ok = ok && buffer.GetDetail(extra) && SkipDropdown(buffer);
        if (!ok) return 0;
        c.recordId = id;
        c.type = type;
        m_connections.push_back(c);
    }
    m_dataSourceNames.ReadFromReqBuffer(buffer);
    m_complete = true;
    return 0;
}

// ---------------------------------------------------------------- 1819

CMOXRequestExportRepositoryToMainline::CMOXRequestExportRepositoryToMainline() : CZQRequest(kType) {}

bool CMOXRequestExportRepositoryToMainline::ClearRequestDetails() {
    m_destination.Empty(0);
    m_destinationRepository.Empty(0);
    m_sourceBranch.Empty(0);
    m_sourceRepository.Empty(0);
    m_comment.Empty(0);
    m_connectionId = kExistingBranch;
    m_complete = true;
    return true;
}

int CMOXRequestExportRepositoryToMainline::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_destination;
    buffer += m_destinationRepository;
    buffer += m_sourceBranch;
    buffer += m_sourceRepository;
    buffer += m_comment;
    buffer += static_cast<unsigned int>(m_connectionId);
    return 0;
}

int CMOXRequestExportRepositoryToMainline::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int connection = kExistingBranch;
    bool ok = buffer.GetDetail(m_destination);
    ok = ok && buffer.GetDetail(m_destinationRepository);
    ok = ok && buffer.GetDetail(m_sourceBranch);
    ok = ok && buffer.GetDetail(m_sourceRepository);
    ok = ok && buffer.GetDetail(m_comment);
    ok = ok && buffer.GetDetail(&connection);
    m_connectionId = connection;
    m_complete = ok;
    return 0;
}

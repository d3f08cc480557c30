/*
 * Turns the mainline and RDBMS requests, and their replies, into buffer contents and back. Each
 * class with fields pairs GetRequestDetailsIntoBuffer with GetRequestDetailsFromBuffer, and the
 * two must handle the same fields in the same order and width, because these methods write no
 * field names or tags. A reply is built with the kType of its request and lets CZQRequestResponse
 * handle its own part before adding fields. The readers return 0 even when the buffer runs short;
 * where a class has m_complete, that is the only sign of it, so callers ask IsComplete before they
 * use the fields.
 */
#include "protocol/CMOXRequestBaseRepository.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"

// ---------------------------------------------------------------- 1547

CMOXRequestAddBaseRepository::CMOXRequestAddBaseRepository() : CZQRequest(kType) {}

// No field is conditional here: a request without a connection still sends kNoConnection
// (0xFFFFFFFF) and whatever m_connectionName holds, so that the last byte stays where the reader
// expects it.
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
    // These start at the same values as the member initialisers, because all three are copied to
    // the members even after a failed read. If the buffer ends inside the comment, the request
    // ends up with case-sensitive 0, connection 0xFFFFFFFF and existing 1, and m_complete is
    // false.
    unsigned char caseSensitive = 0, existing = 1;
    unsigned int connection = kNoConnection;
    // The && chain stops at the first failed read, so no later field is taken from a wrong
    // position. Strings that are not reached keep what the object held before.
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

// Defined here and not in the header, which only forward-declares the three list classes:
// unique_ptr needs the complete type to delete its object.
CMOXRequestAddBaseRepositoryResp::~CMOXRequestAddBaseRepositoryResp() = default;

// Deletes the lists this reply still owns. A list already fetched with TakeCustomFields,
// TakeStates or TakeWorkflows belongs to the caller and is not touched.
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
    // Each list is preceded by a presence byte, so a null pointer and an empty list stay distinct.
    // A reply with only states is written as 0, then 1 and the states, then 0, then the mainline
    // name.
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
    // Everything is emptied first, so that an early return below cannot leave lists from an
    // earlier reply beside new ones.
    m_customFields.reset();
    m_states.reset();
    m_workflows.reset();
    m_mainline.Empty(0);
    // Set to false up front so that each early return reports an incomplete reply without further
    // code. Only the last read of this method can turn it to true.
    m_complete = false;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return 0;
    if (present) {
        // The list is read into a local and moved to the member only once it is whole; on failure
        // the local frees it. If the states fail to read, for example, m_customFields keeps its
        // finished list while m_states and m_workflows stay null and m_mainline stays empty.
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
    // The name closes the reply, so reaching it and reading it means that every part before it was
    // read as well.
    m_complete = buffer.GetDetail(m_mainline);
    return 0;
}

// ---------------------------------------------------------------- 1548

CMOXRequestRemoveBaseRepository::CMOXRequestRemoveBaseRepository() : CZQRequest(kType) {}

bool CMOXRequestRemoveBaseRepository::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
    m_complete = true;
    return true;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_comment;
    return 0;
}

int CMOXRequestRemoveBaseRepository::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // When the mainline cannot be read the comment is not tried, and m_comment keeps its earlier
    // text, since ClearRequestDetails does not empty it either.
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
    // The connection id comes before the name here, while CMOXRequestConvertMainline sends the
    // name first. The two layouts are not interchangeable.
    buffer += static_cast<unsigned int>(m_connectionId);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestDestroyMainline::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Preset because the id is stored whether or not the read worked; a failed id also skips the
    // name.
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
    // The cautious value: a cleared request only checks the destination. A sender has to set 0
    // explicitly to start the conversion.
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
    // Starts at 1 so that a cut request does not turn into a start order. If the buffer ends
    // inside the connection id, this byte is not read, m_checkOnly becomes 1 and m_complete false.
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
    // Both lists are plain members and are written even when empty, so there are no presence bytes
    // as in the 1547 reply.
    m_available.WriteToReqBuffer(buffer);
    m_inUse.WriteToReqBuffer(buffer);
    buffer += m_serverDatabase;
    buffer += m_text;
    return 0;
}

int CMOXRequestGetAvailTavrinDbsForRDBMSResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Emptied before reading so that no name from an earlier reply can remain in either list.
    m_available.EmptyListAndDeleteContents();
    m_inUse.EmptyListAndDeleteContents();
    m_available.ReadFromReqBuffer(buffer);
    m_inUse.ReadFromReqBuffer(buffer);
    // m_complete comes from the two texts that close the reply, which are read after both lists.
    bool ok = buffer.GetDetail(m_serverDatabase);
    ok = ok && buffer.GetDetail(m_text);
    m_complete = ok;
    return 0;
}

// ---------------------------------------------------------------- 1738

CMOXRequestGetRDBMSConnectionList::CMOXRequestGetRDBMSConnectionList() : CZQRequestNoFields(kType) {}

CMOXRequestGetRDBMSConnectionListResp::CMOXRequestGetRDBMSConnectionListResp()
    : CZQRequestResponse(CMOXRequestGetRDBMSConnectionList::kType) {}

bool CMOXRequestGetRDBMSConnectionListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_connections.EmptyListAndDeleteContents();
    m_dataSourceNames.EmptyListAndDeleteContents();
    m_complete = true;
    return true;
}

int CMOXRequestGetRDBMSConnectionListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    m_connections.WriteToReqBuffer(buffer);
    m_dataSourceNames.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetRDBMSConnectionListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Emptied here because the read below is conditional: when the connections fail, it is
    // skipped, and the old names would otherwise survive next to the new result.
    m_dataSourceNames.EmptyListAndDeleteContents();
    m_complete = m_connections.ReadFromReqBuffer(buffer);
    // The names begin where the connection list ends, so they can only be found after that list
    // was read in full.
    if (m_complete) m_dataSourceNames.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- 1819

CMOXRequestExportRepositoryToMainline::CMOXRequestExportRepositoryToMainline() : CZQRequest(kType) {}

bool CMOXRequestExportRepositoryToMainline::ClearRequestDetails() {
    // Changes nothing: the constructor set the defaults.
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
    // The preset equals a meaningful value: 0xFFFFFFFF asks for an export into an existing branch.
    // A request cut inside the comment therefore carries that id too, and only m_complete, then
    // false, tells it from a real one.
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

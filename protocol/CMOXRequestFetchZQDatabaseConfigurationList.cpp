/*
 * Sends and reads the server's list of tracker connections as a count followed by the members of
 * each one. The reader checks the count against the bytes left, then builds the list record by
 * record; a failure replaces the partial list by an empty one and clears m_complete.
 */
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"

#include "foundation/wire/CZQReqBuffer.h"

namespace {
// Smallest connection on the wire: the record base (u32 id, two flags), five
// empty strings and three 32-bit numbers.
constexpr uint32_t kMinConnectionBytes = 4 + 1 + 1 + 5 * 4 + 3 * 4;
}  // namespace

CMOXRequestFetchZQDatabaseConfigurationListResp::CMOXRequestFetchZQDatabaseConfigurationListResp()
    : CZQRequestResponse(CMOXRequestFetchZQDatabaseConfigurationList::kType) {
    NewConfigurationList();
}

CMOXRequestFetchZQDatabaseConfigurationListResp::~CMOXRequestFetchZQDatabaseConfigurationListResp() = default;

// The response keeps ownership; the returned pointer dies with the next call, which also happens
// on clearing and reading.
CMOXZQDatabaseConfigurationList* CMOXRequestFetchZQDatabaseConfigurationListResp::NewConfigurationList() {
    m_connections = std::make_unique<CMOXZQDatabaseConfigurationList>();
    return m_connections.get();
}

bool CMOXRequestFetchZQDatabaseConfigurationListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    NewConfigurationList();
    m_complete = true;
    return true;
}

int CMOXRequestFetchZQDatabaseConfigurationListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    const uint32_t count = m_connections ? m_connections->GetCount() : 0;
    buffer += static_cast<int>(count);
    // Positions in the list start at 1.
    for (uint32_t i = 1; i <= count; ++i) m_connections->GetZQDatabaseConfiguration(i)->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestFetchZQDatabaseConfigurationListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    CMOXZQDatabaseConfigurationList* list = NewConfigurationList();
    m_complete = true;
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return 0;
    // A negative count leaves an empty list that still counts as complete.
    if (count < 0) return 0;  // no list
    // The minimum is 38 bytes, so 100 remaining bytes allow a count of 2 and refuse 3 before
    // anything is allocated.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinConnectionBytes) {
        m_complete = false;
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CMOXZQDatabaseConfiguration> connection(new CMOXZQDatabaseConfiguration());
        // Checked again per record, since earlier strings may have used more than the minimum.
        if (buffer.GetRemaining() < kMinConnectionBytes || !connection->ReadMembersFromReqBuffer(buffer)) {
            // This destroys what list points to, so the method must return without touching it.
            NewConfigurationList();
            m_complete = false;
            return 0;
        }
        list->AddZQDatabaseConfigurationToList(connection.release());
    }
    return 0;
}

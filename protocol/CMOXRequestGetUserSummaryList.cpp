/*
 * Carries the request for user summaries, made of a user name and a set of ids, and the reply with
 * the users and the server's timestamps. The reply's read checks the announced number of users
 * against the bytes left before it allocates, and sets the complete flag only at its end. A
 * separate flag keeps an empty user list apart from no list at all.
 */
#include "protocol/CMOXRequestGetUserSummaryList.h"

#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

// Smallest user on the wire (every string empty, every list empty).
constexpr uint32_t kMinUserBytes = 120;

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestGetUserSummaryList::CMOXRequestGetUserSummaryList() : CZQRequest(kType) {}

bool CMOXRequestGetUserSummaryList::ClearRequestDetails() {
    m_userName.Empty(0);
    m_userIds = CAdvDynamicArray(4);
    return true;
}

int CMOXRequestGetUserSummaryList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_userName;
    m_userIds.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserSummaryList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_userName);
    // Starts from a fresh array, so that no ids of an earlier request remain.
    m_userIds = CAdvDynamicArray(4);
    m_userIds.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetUserSummaryListResp::CMOXRequestGetUserSummaryListResp()
    : CZQRequestResponse(CMOXRequestGetUserSummaryList::kType) {}

bool CMOXRequestGetUserSummaryListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_hasUsers = false;
    m_users.clear();
    m_serverTimestamps.reset();
    m_complete = true;
    return true;
}

int CMOXRequestGetUserSummaryListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The flag decides, not the size: a present but empty list goes out as the byte 1 and a count
    // of 0.
    buffer += static_cast<unsigned char>(m_hasUsers ? 1 : 0);
    if (m_hasUsers) {
        buffer += static_cast<int>(m_users.size());
        for (const CMOXUserSummaryEntry& user : m_users) user.Write(buffer);
    }
    buffer += static_cast<unsigned char>(m_serverTimestamps ? 1 : 0);
    if (m_serverTimestamps) m_serverTimestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetUserSummaryListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_hasUsers = false;
    m_users.clear();
    m_serverTimestamps.reset();
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        int count = 0;
        if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return 0;
        if (count > 0) {
            // Refuses a count that the rest of the buffer cannot hold, before memory is allocated
            // for it. With 1200 bytes left, 1200 / 120 allows 10 users, so a count of 11 ends the
            // read. Dividing avoids the overflow that count times 120 could cause.
            if (static_cast<uint32_t>(count) > buffer.GetRemaining() / kMinUserBytes) return 0;
            m_users.resize(static_cast<size_t>(count));
            for (CMOXUserSummaryEntry& user : m_users) {
                if (!user.Read(buffer)) {
                    // One user that fails to read discards them all, and m_hasUsers is still false
                    // at this point.
                    m_users.clear();
                    return 0;
                }
            }
        }
        // A count of 0 gives a list that is present but empty; a negative count leaves the reply
        // without users.
        m_hasUsers = count >= 0;
    }
    // A reply that ends here keeps its users but stays marked as incomplete.
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto timestamps = std::make_shared<CVRDateTimeList>();
        if (buffer.GetRemaining() < 4 || !timestamps->ReadFromReqBuffer(buffer)) return 0;
        m_serverTimestamps = std::move(timestamps);
    }
    m_complete = true;
    return 0;
}

/*
 * Turns the fields of the database administration messages into bytes and back. Each class writes
 * its members in GetRequestDetailsIntoBuffer and takes them out in the same order in
 * GetRequestDetailsFromBuffer; this code puts no field names or tags between them, so the two
 * methods must change together. The response classes let CZQRequestResponse handle its own part
 * first, in both directions. Unpacking returns 0 whatever happened; the lock response alone keeps
 * a record of a short read, in m_complete.
 */
#include "protocol/CMOXRequestDatabaseAdmin.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestAnalyzeDb::CMOXRequestAnalyzeDb() : CZQRequest(kType) {}

bool CMOXRequestAnalyzeDb::ClearRequestDetails() {
    m_repair = 0;
    m_connectionName.Empty(0);
    m_options.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestAnalyzeDb::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The cast selects the one-byte form of +=, which has to match the ZQReadU8 call on the
    // reading side.
    buffer += static_cast<unsigned char>(m_repair);
    buffer += m_connectionName;
    m_options.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAnalyzeDb::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Clearing first keeps the name and options of an earlier use from surviving into a message
    // that supplies less.
    ClearRequestDetails();
    m_repair = ZQReadU8(buffer);
    buffer.GetDetail(m_connectionName);
    m_options.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAnalyzeDbResp::CMOXRequestAnalyzeDbResp() : CZQRequestResponse(CMOXRequestAnalyzeDb::kType) {}

bool CMOXRequestAnalyzeDbResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_output.Empty(0);
    m_position = 0;
    m_value = 0;
    return true;
}

int CMOXRequestAnalyzeDbResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_output;
    buffer += static_cast<unsigned int>(m_position);
    buffer += static_cast<int>(m_value);
    return 0;
}

int CMOXRequestAnalyzeDbResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Only the text is emptied, since both numbers are assigned unconditionally below.
    // ClearRequestDetails would not do here: it also runs the base class's clear, after the base
    // part has just been read.
    m_output.Empty(0);
    buffer.GetDetail(m_output);
    m_position = ZQReadU32(buffer, 0);
    // The value is written as a signed int but read as unsigned bits and cast back, so -1 travels
    // as 0xFFFFFFFF and becomes -1 again.
    m_value = static_cast<int32_t>(ZQReadU32(buffer, 0));
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAnalyzeDbStatus::CMOXRequestAnalyzeDbStatus() : CZQRequest(kType) {}

bool CMOXRequestAnalyzeDbStatus::ClearRequestDetails() {
    m_position = 0;
    m_cancel = 0;
    m_queryOnly = 0;
    return true;
}

int CMOXRequestAnalyzeDbStatus::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_position);
    buffer += static_cast<unsigned char>(m_cancel);
    buffer += static_cast<unsigned char>(m_queryOnly);
    return 0;
}

int CMOXRequestAnalyzeDbStatus::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // No clearing is needed beforehand, because all three members are overwritten.
    m_position = ZQReadU32(buffer, 0);
    m_cancel = ZQReadU8(buffer);
    m_queryOnly = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAnalyzeDbStatusResp::CMOXRequestAnalyzeDbStatusResp()
    : CZQRequestResponse(CMOXRequestAnalyzeDbStatus::kType) {}

bool CMOXRequestAnalyzeDbStatusResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_output.Empty(0);
    m_position = 0;
    m_state = 0;
    m_connectionName.Empty(0);
    m_options.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestAnalyzeDbStatusResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_output;
    buffer += static_cast<unsigned int>(m_position);
    buffer += static_cast<int>(m_state);
    buffer += m_connectionName;
    m_options.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAnalyzeDbStatusResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The own texts and the list are emptied one by one, because ClearRequestDetails would also
    // clear the base part that was read on the line above.
    m_output.Empty(0);
    m_connectionName.Empty(0);
    m_options.EmptyListAndDeleteContents();
    buffer.GetDetail(m_output);
    m_position = ZQReadU32(buffer, 0);
    m_state = static_cast<int32_t>(ZQReadU32(buffer, 0));
    buffer.GetDetail(m_connectionName);
    m_options.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestLockDatabase::CMOXRequestLockDatabase() : CZQRequest(kType) {}

bool CMOXRequestLockDatabase::ClearRequestDetails() {
    m_databaseName.Empty(0);
    m_text.Empty(0);
    m_allDatabases = 0;
    // A cleared request only reads the lock state; locking or unlocking has to be chosen
    // explicitly.
    m_action = kActionShow;
    return true;
}

int CMOXRequestLockDatabase::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_databaseName;
    buffer += m_text;
    buffer += static_cast<unsigned char>(m_allDatabases);
    buffer += static_cast<short>(m_action);
    return 0;
}

int CMOXRequestLockDatabase::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_databaseName);
    buffer.GetDetail(m_text);
    m_allDatabases = ZQReadU8(buffer);
    // Preset to the harmless read action, so a GetDetail that leaves the variable untouched cannot
    // turn into a lock or unlock.
    short action = kActionShow;
    buffer.GetDetail(&action);
    m_action = action;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestLockDatabaseResp::CMOXRequestLockDatabaseResp() : CZQRequestResponse(CMOXRequestLockDatabase::kType) {}

bool CMOXRequestLockDatabaseResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverLock.Empty(0);
    m_serverNote.Empty(0);
    m_text.Empty(0);
    m_databases.EmptyListAndDeleteContents();
    m_locks.EmptyListAndDeleteContents();
    // A response that was never read counts as complete; only a read can set this to false.
    m_complete = true;
    return true;
}

// m_complete is not sent, since it describes how the local read went.
int CMOXRequestLockDatabaseResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_serverLock;
    buffer += m_serverNote;
    buffer += m_text;
    m_databases.WriteToReqBuffer(buffer);
    m_locks.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestLockDatabaseResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_serverLock.Empty(0);
    m_serverNote.Empty(0);
    m_text.Empty(0);
    m_locks.EmptyListAndDeleteContents();
    // The chain stops at the first part that fails, so nothing later is read from a wrong
    // position. If m_text fails, for example, neither list is touched by a read and m_complete
    // becomes false. The count of the lock list is checked against the buffer before that list is
    // read.
    m_complete = buffer.GetDetail(m_serverLock) && buffer.GetDetail(m_serverNote) && buffer.GetDetail(m_text) &&
                 m_databases.ReadFromReqBuffer(buffer) && ZQPeekCountFits(buffer, 4) &&
                 m_locks.ReadFromReqBuffer(buffer);
    // The lock texts belong to the databases by position, so both lists are dropped together
    // rather than left with different lengths. The three texts keep whatever was read.
    if (!m_complete) {
        m_databases.EmptyListAndDeleteContents();
        m_locks.EmptyListAndDeleteContents();
    }
    // A cut reply also returns 0; callers have to ask IsComplete.
    return 0;
}

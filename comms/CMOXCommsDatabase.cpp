// Database connection, indexing server and bookmark operations of the
// communications object: each one exchange of the common pattern, the
// available-databases read excepted, which takes its lists on status 94 too.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXPathUtils.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBookmarks.h"
#include "protocol/CMOXRequestIndexingServer.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "records/CMOXAuditLogEvent.h"
#include "records/MOXCmdStatus.h"

namespace {

// The server's answer that a connection's databases have an older format.

uint8_t Done(CZQRequestResponse&) { return CMOXCommsStatus::kOK; }

// Replaces to's strings with copies of from's.
void CopyStrings(const CZQStringList& from, CZQStringList& to) {
    // Emptied first, so an empty source leaves an empty target and not the old strings. The two
    // lists must be different objects, or the source would be lost here.
    to.EmptyListAndDeleteContents();
    CZQString text;
    // Positions start at 1 and the loop ends at the first one without a string: with two strings,
    // 1 and 2 are copied and the ask for 3 stops it.
    for (uint32_t i = 1; from.GetStringCopyAt(text, i); ++i) to.AddStringToList(text);
}

}  // namespace

// Asks about several connections in one exchange: three connections make one bundle of three
// requests. For an empty list it returns OK without asking the server and leaves reply as given,
// so OK alone does not promise a reply.
uint8_t CMOXComms::GetTavrinDbsForRDBMSConnectionList(const CZQDbRDBMSConnectionList& connections,
                                                      CMOXRequestBundledRequestsResp*& reply) {
    if (connections.GetCount() == 0) return CMOXCommsStatus::kOK;
    CMOXRequestBundledRequests bundle;
    bundle.SetBundleFlag(false);
    // Connections are numbered from 1, so the last position is the count itself.
    for (uint32_t i = 1; i <= connections.GetCount(); ++i) {
        auto* ask = new CMOXRequestGetAvailTavrinDbsForRDBMS();
        connections.FetchDbRDBMSConnectionAt(i)->GetConnectionSourceString(ask->m_connection, true);
        // The request is handed to the bundle by pointer and is not deleted here.
        bundle.AddRequest(ask);
    }
    return ProcessBundledRequestWithResponse(&bundle, reply);
}

// Spells out the steps of the exchange instead of using RunOperation, because status 94 has to
// reach the code that copies the lists. The four outputs are written together, and only from a
// whole reply of the right kind.
uint8_t CMOXComms::GetTavrinDbsForRDBMSConnection(const CZQString& source, CZQStringList& inUse,
                                                  CZQStringList& available, CZQString& serverDatabase,
                                                  CZQString& text) {
    CMOXRequestGetAvailTavrinDbsForRDBMS request;
    request.m_connection = source;
    CZQRequestResponse* raw = nullptr;
    uint8_t status = ExchangeUsing(request, CMOXProgressUse(), raw);
    // Owns the reply on every path; raw stays usable beside it for the cast and for JudgeReply.
    std::unique_ptr<CZQRequestResponse> owned(raw);
    // With any other status the outputs stay as the caller gave them.
    if (status == CMOXCommsStatus::kOK || status == kCmdStatusOldDatabaseFormat) {
        // Status 94 still delivers the databases, but only in a whole reply.
        auto* reply = dynamic_cast<CMOXRequestGetAvailTavrinDbsForRDBMSResp*>(raw);
        // The cast gives null both for no reply and for one of another kind. JudgeReply turns
        // either into the status returned, which then replaces an OK or a 94.
        if (!reply) {
            status = JudgeReply(request, raw);
        } else if (!reply->IsComplete()) {
            m_lastError = "The server's list of mainline databases was cut short.";
            status = CMOXCommsStatus::kNoPayload;
        } else {
            // The status is not changed here, so a 94 goes back to the caller along with filled
            // lists; a caller that treats each status but OK as a failure would throw them away.
            CopyStrings(reply->m_inUse, inUse);
            CopyStrings(reply->m_available, available);
            serverDatabase = reply->m_serverDatabase;
            text = reply->m_text;
        }
    }
    // Each path above runs down to this line. An early return added before it would leave out the
    // disconnect.
    ServerDisconnect(false);
    return status;
}

// Fills the caller's connections and, when names is not null, the data source names as well.
uint8_t CMOXComms::GetRDBMSConnectionList(CZQDbRDBMSConnectionList& connections, CZQStringList* names) {
    CMOXRequestGetRDBMSConnectionList request;
    return RunOperation<CMOXRequestGetRDBMSConnectionListResp>(
        request, [&](CMOXRequestGetRDBMSConnectionListResp& reply) {
            // Tested before either output is touched, so a list cut short does not replace what
            // the caller holds.
            if (!reply.IsComplete()) {
                m_lastError = "The server's list of RDBMS connections was cut short.";
                return CMOXCommsStatus::kNoPayload;
            }
            connections = reply.m_connections;
            if (names) CopyStrings(reply.m_dataSourceNames, *names);
            return CMOXCommsStatus::kOK;
        });
}

// Sends the same request as GetTavrinDbsForRDBMSConnection but keeps only the available databases.
// It has no branch for status 94, so a caller that needs the lists of an older format must use the
// other method.
uint8_t CMOXComms::GetAvailableMainlinesForRDBMSConnection(const CZQString& source, CZQStringList& available) {
    CMOXRequestGetAvailTavrinDbsForRDBMS request;
    request.m_connection = source;
    return RunOperation<CMOXRequestGetAvailTavrinDbsForRDBMSResp>(
        request, [&](CMOXRequestGetAvailTavrinDbsForRDBMSResp& reply) {
            CopyStrings(reply.m_available, available);
            return CMOXCommsStatus::kOK;
        });
}

// The counterpart for the databases in use; the reply's other lists and texts are dropped.
uint8_t CMOXComms::GetInUseMainlinesForRDBMSConnection(const CZQString& source, CZQStringList& inUse) {
    CMOXRequestGetAvailTavrinDbsForRDBMS request;
    request.m_connection = source;
    return RunOperation<CMOXRequestGetAvailTavrinDbsForRDBMSResp>(
        request, [&](CMOXRequestGetAvailTavrinDbsForRDBMSResp& reply) {
            CopyStrings(reply.m_inUse, inUse);
            return CMOXCommsStatus::kOK;
        });
}

// Adding and editing share one request, and the record ID tells them apart: kNewRecordID for a new
// record, the connection's own ID for an edit.
void CMOXComms::PrepareAddEditRDBMSConnection(CMOXRequestAddEditRDBMSConnection& request,
                                              const CZQDbRDBMSConnection& connection, bool asNew) {
    request.m_connection.CopyFrom(connection);
    // Set after the copy, so nothing copied can replace it. Only the request's record changes; the
    // caller's connection is const and keeps its ID.
    if (asNew) request.m_connection.SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
}

// The caller gets just the status: Done reads nothing from the reply, and the connection passed in
// is not updated.
uint8_t CMOXComms::AddRDBMSConnection(const CZQDbRDBMSConnection& connection) {
    CMOXRequestAddEditRDBMSConnection request;
    PrepareAddEditRDBMSConnection(request, connection, true);
    return RunOperation<CZQRequestResponse>(request, Done);
}

// The connection must carry the ID of the record to change, since it is sent as it stands.
uint8_t CMOXComms::UpdateRDBMSConnection(const CZQDbRDBMSConnection& connection) {
    CMOXRequestAddEditRDBMSConnection request;
    PrepareAddEditRDBMSConnection(request, connection, false);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::DeleteRDBMSConnection(uint32_t recordId) {
    CMOXRequestDeleteRDBMSConnection request;
    request.m_recordId = recordId;
    return RunOperation<CZQRequestResponse>(request, Done);
}

// An OK status says that the test was carried out and answered, not that the connection works;
// that is told by result and text. Both stay as given on failure.
uint8_t CMOXComms::TestRDBMSConnection(const CZQDbRDBMSConnection* connection, uint32_t& result, CZQString& text) {
    // Caught before the request is built, because CopyFrom takes a reference and the pointer is
    // dereferenced for it.
    if (!connection) {
        m_lastError = "No RDBMS connection was given to test.";
        return CMOXCommsStatus::kNoPayload;
    }
    CMOXRequestTestRDBMSConnection request;
    request.m_connection.CopyFrom(*connection);
    return RunOperation<CMOXRequestTestRDBMSConnectionResp>(
        request, [&](CMOXRequestTestRDBMSConnectionResp& reply) {
            result = reply.m_result;
            text = reply.m_resultsText;
            return CMOXCommsStatus::kOK;
        });
}

// Hands the reply over as a raw pointer that the caller must free, as
// MOXStartServerDatabaseConversion does by wrapping it at once. The reply can report a failed
// validation under an OK status, so the caller has to look into it.
uint8_t CMOXComms::ChangeConvertServerDB(const CZQDbRDBMSConnection& connection, bool convert, bool validateOnly,
                                         bool createTables, CMOXRequestChangeConvertServerDBResp*& reply) {
    CMOXRequestChangeConvertServerDB request;
    request.m_connection.CopyFrom(connection);
    request.m_convert = convert ? 1 : 0;
    request.m_validateOnly = validateOnly ? 1 : 0;
    request.m_createTables = createTables ? 1 : 0;
    return ExchangeForReply(request, CMOXProgressUse(), reply);
}

// The outputs are written in the handler alone, so when the exchange fails they keep the caller's
// values.
uint8_t CMOXComms::GetIndexingServerInfo(bool& running, uint32_t& memoryUsageMB, uint32_t& indexSizeMB,
                                         CZQString& version) {
    CMOXRequestGetIndexingServerInfo request;
    return RunOperation<CMOXRequestGetIndexingServerInfoResp>(
        request, [&](CMOXRequestGetIndexingServerInfoResp& reply) {
            running = reply.m_running != 0;
            memoryUsageMB = reply.m_memoryUsageMB;
            indexSizeMB = reply.m_indexSizeMB;
            version = reply.m_version;
            return CMOXCommsStatus::kOK;
        });
}

// The log comes as a file: the reply names the local copy, which is read into memory in one piece
// and then converted from UTF-8.
uint8_t CMOXComms::GetIndexingServerLog(CZQString& text) {
    CMOXRequestGetIndexingServerLog request;
    return RunOperation<CMOXRequestGetIndexingServerLogResp>(
        request, [&](CMOXRequestGetIndexingServerLogResp& reply) {
            // Binary mode keeps line ends untranslated, so the bytes and their count are those of
            // the file.
            std::ifstream in(MOXPathUtils::Std(reply.GetLocalFilename()), std::ios::binary);
            // A file that cannot be opened counts as no log sent, and text is left alone. An empty
            // file does open and gives an empty text.
            if (!in) {
                m_lastError = "The server sent no indexing server log.";
                return CMOXCommsStatus::kNoPayload;
            }
            // The parentheses around the first iterator are needed: without them the line would
            // declare a function named log instead of a string.
            const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The whole file: a NUL byte in it does not end the text.
            text.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(log.data()),
                                       static_cast<unsigned int>(log.size()));
            return CMOXCommsStatus::kOK;
        });
}

// Starts or stops the indexing server with one request, according to start.
uint8_t CMOXComms::IndexingServerControl(bool start, bool& succeeded) {
    succeeded = false;
    CMOXRequestIndexingServerControl request;
    request.m_start = start ? 1 : 0;
    return RunOperation<CMOXRequestIndexingServerControlResp>(request, [&](CMOXRequestIndexingServerControlResp&) {
        // Reached only when the exchange delivers a reply of the expected kind. Nothing in the
        // reply is read, so its arrival is what counts as success; otherwise the false set at the
        // top remains.
        succeeded = true;
        return CMOXCommsStatus::kOK;
    });
}

// On success the caller owns the list and must delete it.
uint8_t CMOXComms::GetBookmarks(CMOXBookmarkList*& bookmarks) {
    CMOXRequestGetBookmarks request;
    return RunOperation<CMOXRequestGetBookmarksResp>(request, [&](CMOXRequestGetBookmarksResp& reply) {
        // Release takes the list out of the reply, which would otherwise delete it with itself.
        // The pointer is overwritten, not freed, so it should not hold a list still needing
        // deletion; it becomes null when the reply has none.
        bookmarks = reply.m_bookmarks.release();
        return CMOXCommsStatus::kOK;
    });
}

// The mode goes to the server as given, with no check of its range here.
uint8_t CMOXComms::SaveBookmarks(const CMOXBookmarkList* bookmarks, uint8_t mode) {
    CMOXRequestSetBookmarks request;
    request.m_mode = mode;
    // The caller's list is passed by pointer and not cloned here, so it has to stay valid until
    // the call returns.
    request.AttachBookmarks(bookmarks);
    return RunOperation<CZQRequestResponse>(request, Done);
}

uint8_t CMOXComms::AddEditBookmark(const CMOXBookmark& bookmark) {
    CMOXRequestAddEditBookmark request;
    // The request owns its bookmark and deletes it, so it gets a clone; the caller's object stays
    // with the caller.
    request.m_bookmark.reset(bookmark.Clone());
    return RunOperation<CZQRequestResponse>(request, Done);
}

// Sends both the ID and the text to the server; neither is checked here, so an ID of 0 or an empty
// text goes out as it is.
uint8_t CMOXComms::RemoveBookmark(const CZQString& text, uint32_t bookmarkId) {
    CMOXRequestDeleteBookmark request;
    request.m_bookmarkId = bookmarkId;
    request.m_text = text;
    return RunOperation<CZQRequestResponse>(request, Done);
}

/*
 * Carries the bookmark messages: fetching the list, storing it, adding or editing one bookmark and
 * deleting one. Four small helpers put the presence byte in front of a list or a single bookmark
 * and take it off again, so the messages share one layout for optional data. The readers replace
 * what the message held before, and they return 0 whether or not the data was whole.
 */
#include "protocol/CMOXRequestGetBookmarks.h"

#include "records/CMOXAuditLogEvent.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

void WriteList(CZQReqBuffer& buffer, const CMOXBookmarkList* list) {
    buffer += static_cast<unsigned char>(list ? 1 : 0);
    if (list) list->WriteToReqBuffer(buffer);
}

// Null means either that the sender had no list or that the list did not read in full; the caller
// cannot tell which. An empty list that was sent comes back as an object, not as null.
std::unique_ptr<CMOXBookmarkList> ReadList(CZQReqBuffer& buffer) {
    std::unique_ptr<CMOXBookmarkList> list;
    if (!ZQReadU8(buffer)) return list;
    list.reset(new CMOXBookmarkList());
    if (!list->ReadFromReqBuffer(buffer)) list.reset();
    return list;
}

void WriteOne(CZQReqBuffer& buffer, const CMOXBookmark* bookmark) {
    buffer += static_cast<unsigned char>(bookmark ? 1 : 0);
    if (bookmark) bookmark->WriteMembersToReqBuffer(buffer);
}

// Works like ReadList for a single bookmark: a partly read one is freed and reported as null.
std::unique_ptr<CMOXBookmark> ReadOne(CZQReqBuffer& buffer) {
    std::unique_ptr<CMOXBookmark> bookmark;
    if (!ZQReadU8(buffer)) return bookmark;
    bookmark.reset(new CMOXBookmark());
    if (!bookmark->ReadMembersFromReqBuffer(buffer)) bookmark.reset();
    return bookmark;
}

}  // namespace

CMOXRequestGetBookmarksResp::CMOXRequestGetBookmarksResp() : CZQRequestResponse(CMOXRequestGetBookmarks::kType) {}
// Must be defined where the list type is complete, because the smart pointer's deletion is
// compiled here.
CMOXRequestGetBookmarksResp::~CMOXRequestGetBookmarksResp() = default;

bool CMOXRequestGetBookmarksResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_bookmarks.reset();
    return true;
}

int CMOXRequestGetBookmarksResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteList(buffer, m_bookmarks.get());
    return 0;
}

int CMOXRequestGetBookmarksResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The assignment frees any earlier list, even when the new result is null.
    m_bookmarks = ReadList(buffer);
    return 0;
}

CMOXRequestSetBookmarks::CMOXRequestSetBookmarks() : CZQRequest(kType) {}
CMOXRequestSetBookmarks::~CMOXRequestSetBookmarks() = default;

bool CMOXRequestSetBookmarks::ClearRequestDetails() {
    m_mode = 1;
    // Only the pointer is forgotten, as the attached list belongs to the sender. A list read from
    // a buffer is freed on the next line.
    m_attached = nullptr;
    m_read.reset();
    return true;
}

int CMOXRequestSetBookmarks::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_mode);
    // An attached list wins over one read from a buffer. With neither, a single zero byte follows
    // the mode.
    WriteList(buffer, GetBookmarks());
    return 0;
}

int CMOXRequestSetBookmarks::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_mode = ZQReadU8(buffer);
    // Without this, GetBookmarks() would go on returning the attached list and hide the one read
    // next.
    m_attached = nullptr;
    m_read = ReadList(buffer);
    return 0;
}

CMOXRequestAddEditBookmark::CMOXRequestAddEditBookmark() : CZQRequest(kType) {}
CMOXRequestAddEditBookmark::~CMOXRequestAddEditBookmark() = default;

bool CMOXRequestAddEditBookmark::ClearRequestDetails() {
    m_bookmark.reset();
    return true;
}

int CMOXRequestAddEditBookmark::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    WriteOne(buffer, m_bookmark.get());
    return 0;
}

int CMOXRequestAddEditBookmark::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_bookmark = ReadOne(buffer);
    return 0;
}

CMOXRequestAddEditBookmarkResp::CMOXRequestAddEditBookmarkResp()
    : CZQRequestResponse(CMOXRequestAddEditBookmark::kType) {}
CMOXRequestAddEditBookmarkResp::~CMOXRequestAddEditBookmarkResp() = default;

bool CMOXRequestAddEditBookmarkResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_bookmark.reset();
    return true;
}

int CMOXRequestAddEditBookmarkResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The common reply fields go first, and the reader below takes them off first. This is the one
    // difference from the request's layout.
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WriteOne(buffer, m_bookmark.get());
    return 0;
}

int CMOXRequestAddEditBookmarkResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_bookmark = ReadOne(buffer);
    return 0;
}

CMOXRequestDeleteBookmark::CMOXRequestDeleteBookmark() : CZQRequest(kType) {}

bool CMOXRequestDeleteBookmark::ClearRequestDetails() {
    // The same value as the member's initialiser, so a cleared request equals a new one. Zero is
    // not used as the unset id.
    m_bookmarkId = 0xFFFFFFFFu;
    m_text.Empty(0);
    return true;
}

int CMOXRequestDeleteBookmark::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_bookmarkId);
    buffer += m_text;
    return 0;
}

int CMOXRequestDeleteBookmark::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Preset to the unset id, so the member never receives an indeterminate value if the read
    // stores nothing.
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_bookmarkId = id;
    buffer.GetDetail(m_text);
    return 0;
}

// The user's bookmarks on the server: list, store, add or change, delete.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXBookmark;
class CMOXBookmarkList;

// Type 1834: no fields.
class CMOXRequestGetBookmarks : public CZQRequest {
public:
    static constexpr uint16_t kType = 1834;

    CMOXRequestGetBookmarks() : CZQRequest(kType) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Type 1834: u8 presence, bookmark list.
class CMOXRequestGetBookmarksResp : public CZQRequestResponse {
public:
    CMOXRequestGetBookmarksResp();
    ~CMOXRequestGetBookmarksResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBookmarkList> m_bookmarks;
};

// Type 1835: u8 mode (1 moving local bookmarks, 0 saving the edited list),
// u8 presence, bookmark list. The sender's list is attached, not owned.
class CMOXRequestSetBookmarks : public CZQRequest {
public:
    static constexpr uint16_t kType = 1835;

    CMOXRequestSetBookmarks();
    ~CMOXRequestSetBookmarks() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    void AttachBookmarks(const CMOXBookmarkList* list) { m_attached = list; }
    // The list to write: the attached one, else one read from a buffer.
    const CMOXBookmarkList* GetBookmarks() const { return m_attached ? m_attached : m_read.get(); }

    uint8_t m_mode = 1;

private:
    const CMOXBookmarkList* m_attached = nullptr;
    std::unique_ptr<CMOXBookmarkList> m_read;
};

// Type 1836 (request and response): u8 presence, one bookmark's members.
class CMOXRequestAddEditBookmark : public CZQRequest {
public:
    static constexpr uint16_t kType = 1836;

    CMOXRequestAddEditBookmark();
    ~CMOXRequestAddEditBookmark() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBookmark> m_bookmark;
};

class CMOXRequestAddEditBookmarkResp : public CZQRequestResponse {
public:
    CMOXRequestAddEditBookmarkResp();
    ~CMOXRequestAddEditBookmarkResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXBookmark> m_bookmark;
};

// Type 1837: u32 bookmark id, text. Plain reply.
class CMOXRequestDeleteBookmark : public CZQRequest {
public:
    static constexpr uint16_t kType = 1837;

    CMOXRequestDeleteBookmark();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_bookmarkId = 0xFFFFFFFFu;
    CZQString m_text;
};

// Thumbnail images of file versions.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "records/CVRThumbnailList.h"

// Type 1677: branch, the full repository paths of the files, their versions
// (the same index names one file version).
class CMOXRequestGetThumbnails : public CZQRequest {
public:
    static constexpr uint16_t kType = 1677;

    CMOXRequestGetThumbnails();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Appends one path and version; false (and neither kept) when one of
    // them cannot be appended.
    bool AddRequestInfo(const CZQString& path, const CZQString& version);
    // 1-based; false out of range.
    bool GetRequestInfoAt(uint32_t index, CZQString& path, CZQString& version) const;
    uint32_t GetCount() const { return m_paths.GetCount(); }

    CZQString m_branch;
    CZQStringList m_paths;
    CZQStringList m_versions;
};

// Type 1677: text, file paths, versions, u8 presence and the thumbnails (one
// per path and version). Each thumbnail's image is bounded before it is
// kept: a larger one fails the read (IsComplete false, GetReadError says
// why) and nothing of it is kept.
class CMOXRequestGetThumbnailsResp : public CZQRequestResponse {
public:
    CMOXRequestGetThumbnailsResp();
    ~CMOXRequestGetThumbnailsResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Appends a path, a version and a thumbnail (taken over; null keeps an
    // empty one) so that the three lists stay the same length; false (and
    // nothing kept, the thumbnail deleted) when that fails.
    bool AddRequestInfo(const CZQString& path, const CZQString& version, CVRThumbnail* thumbnail);
    // 1-based; false out of range. The thumbnail stays the response's.
    bool GetRequestInfoAt(uint32_t index, CZQString& path, CZQString& version, const CVRThumbnail*& thumbnail) const;
    uint32_t GetCount() const { return m_paths.GetCount(); }

    void SetMaxImageBytes(uint32_t bytes) { m_maxImageBytes = bytes; }
    uint32_t GetMaxImageBytes() const { return m_maxImageBytes; }
    // False when the reply was cut or a thumbnail's image passed the bound.
    bool IsComplete() const { return m_complete; }
    const CZQString& GetReadError() const { return m_readError; }

    CZQString m_text;
    CZQStringList m_paths;
    CZQStringList m_versions;
    std::unique_ptr<CVRThumbnailList> m_thumbnails;

private:
    uint32_t m_maxImageBytes = CVRThumbnail::kDefaultMaxDataBytes;
    bool m_complete = true;
    CZQString m_readError;
};

// Copy check-in: a file version from another place becomes a new check-in.
// Also the integrations' status query for many files at once.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXChangelist.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CZQRequest.h"

class CMOXFileListObj;

// Type 1684: the copy event.
class CMOXRequestCopyFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1684;

    CMOXRequestCopyFile();
    // Mainline (branch), repository and name of the destination, the four
    // texts naming the source version, the comment and the first flag.
    CMOXRequestCopyFile(const CZQString& branch, const CZQString& repository, const CZQString& name,
                        const CZQString& text1, const CZQString& text2, const CZQString& text3,
                        const CZQString& text4, const CZQString& comment, bool flag);
    // The event back to the empty event.
    bool ClearRequestDetails() override {
        m_event.CopyFrom(CMOXChangelistCopyFileEvent());
        return true;
    }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CMOXChangelistCopyFileEvent m_event;
};

// Type 1684: u8 presence, the resulting file item.
class CMOXRequestCopyFileResp : public CZQRequestResponse {
public:
    CMOXRequestCopyFileResp();
    ~CMOXRequestCopyFileResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXFileListObj> m_file;
};

// Type 1590: positions, server paths, second texts, recorded texts.
class CMOXRequestGetZAZOQueryInfoData : public CZQRequest {
public:
    static constexpr uint16_t kType = 1590;

    CMOXRequestGetZAZOQueryInfoData();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CAdvDynamicArray m_positions{4};
    CZQStringList m_serverPaths;
    CZQStringList m_secondTexts;
    CZQStringList m_recordedTexts;
};

// Type 1590: failure marks, positions, status bits (4-byte items each).
class CMOXRequestGetZAZOQueryInfoDataResp : public CZQRequestResponse {
public:
    CMOXRequestGetZAZOQueryInfoDataResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CAdvDynamicArray m_failures{4};
    CAdvDynamicArray m_positions{4};
    CAdvDynamicArray m_statusBits{4};
};

// Shadow folder messages: listing (1612), adding (1613), removing (1614) and
// refreshing or changing (1618) the folders on the server machine that the
// server keeps filled with a repository's current files. Only the listing
// has a response class; the others are answered with a plain response.
#pragma once

#include <cstdint>

#include "records/CShadowFolderStub.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1612: string repository, string branch; both empty ask for every
// shadow folder.
class CMOXRequestGetShadowFolderStubList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1612;

    CMOXRequestGetShadowFolderStubList();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_repository;
    CZQString m_branch;
};

// Type 1612: u8 presence, then the list. The response owns a list it read;
// Take() hands it to the caller.
class CMOXRequestGetShadowFolderStubListResp : public CZQRequestResponse {
public:
    CMOXRequestGetShadowFolderStubListResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQOptionalRecord<CShadowFolderStubList> m_list;
};

// Type 1613: string shadow path, string repository, string branch, u32
// timestamp kind, u32 end-of-line format, u8 recursive, u8 no end-of-line
// format given.
class CMOXRequestAddShadowFolder : public CZQRequest {
public:
    static constexpr uint16_t kType = 1613;

    CMOXRequestAddShadowFolder();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_shadowPath;
    CZQString m_repository;
    CZQString m_branch;
    uint32_t m_fileDate = kFileDateCurrent;
    uint32_t m_eolFormat = kEOLWindows;
    uint8_t m_recursive = 0;
    uint8_t m_noEOLFormatGiven = 0;
};

// Type 1614: u8 remove all of the repository and branch, string shadow path,
// string repository, string branch (used when the path is empty).
class CMOXRequestRemoveShadowFolder : public CZQRequest {
public:
    static constexpr uint16_t kType = 1614;

    CMOXRequestRemoveShadowFolder();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_removeAllOfRepositoryAndBranch = 0;
    CZQString m_shadowPath;
    CZQString m_repository;
    CZQString m_branch;
};

// Type 1618: string shadow path, string repository, string branch, u8 refresh
// now, then three changed-flag and value pairs: u8 + u32 timestamp kind, u8 +
// u32 end-of-line format, u8 + u8 recursive.
class CMOXRequestUpdateShadowFolder : public CZQRequest {
public:
    static constexpr uint16_t kType = 1618;

    CMOXRequestUpdateShadowFolder();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_shadowPath;
    CZQString m_repository;
    CZQString m_branch;
    uint8_t m_refreshNow = 0;
    uint8_t m_fileDateChanged = 0;
    uint32_t m_fileDate = kFileDateCurrent;
    uint8_t m_eolFormatChanged = 0;
    uint32_t m_eolFormat = kEOLWindows;
    uint8_t m_recursiveChanged = 0;
    uint8_t m_recursive = 0;
};

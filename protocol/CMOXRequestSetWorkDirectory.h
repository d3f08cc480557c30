// Working-directory mappings on the server, and the ids of mainlines and
// branch repositories that the metadata files keep.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1574: local directory, branch, repository, u8 recursive, text, u32
// conflict resolution (0 first attempt, 1 remove the existing, 2 keep it).
class CMOXRequestSetWorkDirectory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1574;

    CMOXRequestSetWorkDirectory();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_localDirectory;
    CZQString m_branch;
    CZQString m_repository;
    uint8_t m_recursive = 0;
    CZQString m_text;
    uint32_t m_conflictResolution = 0;
};

// Type 1574: mainline identifier, u32 branch repository id.
class CMOXRequestSetWorkDirectoryResp : public CZQRequestResponse {
public:
    CMOXRequestSetWorkDirectoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainlineId;
    uint32_t m_branchRepoId = 0xFFFFFFFFu;
};

// Type 1636: machine name, repository, third text, u32 mapping id. Plain reply.
class CMOXRequestRemoveWorkingDirectory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1636;

    CMOXRequestRemoveWorkingDirectory();
    CMOXRequestRemoveWorkingDirectory(const CZQString& repository, const CZQString& third, const CZQString& machine);
    CMOXRequestRemoveWorkingDirectory(const CZQString& repository, uint32_t id, const CZQString& machine);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_machine;
    CZQString m_repository;
    CZQString m_third;
    uint32_t m_mappingId = 0xFFFFFFFFu;
};

// Type 1767: first text, mainline.
class CMOXRequestGetIDFromPath : public CZQRequest {
public:
    static constexpr uint16_t kType = 1767;

    CMOXRequestGetIDFromPath();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_text;
    CZQString m_mainline;
};

// Type 1767: mainline identifier, u32 id.
class CMOXRequestGetIDFromPathResp : public CZQRequestResponse {
public:
    CMOXRequestGetIDFromPathResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainlineId;
    uint32_t m_id = 0xFFFFFFFFu;
};

// Type 1768: mainline identifier, u32 branch repository id.
class CMOXRequestGetPathFromID : public CZQRequest {
public:
    static constexpr uint16_t kType = 1768;

    CMOXRequestGetPathFromID();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainlineId;
    uint32_t m_branchRepoId = 0xFFFFFFFFu;
};

// Type 1768: branch, repository.
class CMOXRequestGetPathFromIDResp : public CZQRequestResponse {
public:
    CMOXRequestGetPathFromIDResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_repository;
};

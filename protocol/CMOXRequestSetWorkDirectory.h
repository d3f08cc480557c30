// Working-directory mappings on the server, and the ids of mainlines and
// branch repositories that the metadata files keep.
#pragma once

#include <cstdint>
#include <memory>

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

class CMOXWorkingDirList;
class CMOXBranchList;

// Type 1635: machine name, u8 all machines (1 with an empty name).
class CMOXRequestGetWorkingDirectories : public CZQRequest {
public:
    static constexpr uint16_t kType = 1635;

    CMOXRequestGetWorkingDirectories();
    CMOXRequestGetWorkingDirectories(const CZQString& machine, bool allMachines);
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_machine;
    uint8_t m_allMachines = 1;
};

// Type 1635: u8 presence, mappings, u8 presence, branches. Owns both.
class CMOXRequestGetWorkingDirectoriesResp : public CZQRequestResponse {
public:
    CMOXRequestGetWorkingDirectoriesResp();
    ~CMOXRequestGetWorkingDirectoriesResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    std::unique_ptr<CMOXWorkingDirList> m_mappings;
    std::unique_ptr<CMOXBranchList> m_branches;
};

// Type 1591: user, three texts.
class CMOXRequestDoesWorkingDirMapToChildOfRepository : public CZQRequest {
public:
    static constexpr uint16_t kType = 1591;

    CMOXRequestDoesWorkingDirMapToChildOfRepository();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_user;
    CZQString m_first;
    CZQString m_second;
    CZQString m_third;
};

// Type 1591: u8 maps to child, result text.
class CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp : public CZQRequestResponse {
public:
    CMOXRequestDoesWorkingDirMapToChildOfRepositoryResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_mapsToChild = 0;
    CZQString m_resultText;
};

// Editing and committing pending changelists: removing or moving file
// actions, deleting a changelist, and the commit queue that opens before the
// changelist's files are uploaded and closes with the per-action results.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CMOXCommitChangelistResultList;

// Type 1653: mainline, u32 source changelist id, u32 destination changelist
// id (0xFFFFFFFF removes the actions), repository paths, file names (entry i
// of both lists names one action). Plain reply.
class CMOXRequestMoveRemoveEventsInChangelist : public CZQRequest {
public:
    static constexpr uint16_t kType = 1653;

    CMOXRequestMoveRemoveEventsInChangelist();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
    uint32_t m_targetChangelistId = 0xFFFFFFFFu;
    CZQStringList m_repositoryPaths;
    CZQStringList m_fileNames;
};

// Type 1654: u32 changelist id, mainline (the id comes first here). Plain
// reply.
class CMOXRequestRemoveChangelist : public CZQRequest {
public:
    static constexpr uint16_t kType = 1654;

    CMOXRequestRemoveChangelist();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_changelistId = 0xFFFFFFFFu;
    CZQString m_mainline;
};

// Type 1655: mainline, u32 changelist id. Plain reply.
class CMOXRequestStartChangelistCommitQueue : public CZQRequest {
public:
    static constexpr uint16_t kType = 1655;

    CMOXRequestStartChangelistCommitQueue();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_mainline;
    uint32_t m_changelistId = 0xFFFFFFFFu;
};

// Type 1656: no fields of its own.
class CMOXRequestEndChangelistCommitQueue : public CZQRequest {
public:
    static constexpr uint16_t kType = 1656;

    CMOXRequestEndChangelistCommitQueue();
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

// Type 1656: u8 presence and the commit results (one per changelist action,
// in order), u8 issue-tracker attach status, attach error text.
class CMOXRequestEndChangelistCommitQueueResp : public CZQRequestResponse {
public:
    CMOXRequestEndChangelistCommitQueueResp();
    ~CMOXRequestEndChangelistCommitQueueResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Null when the reply carries no results; owned.
    CMOXCommitChangelistResultList* GetResults() const { return m_results.get(); }
    void SetResults(CMOXCommitChangelistResultList* results);
    // Hands the results over to the caller.
    CMOXCommitChangelistResultList* ReleaseResults() { return m_results.release(); }

    uint8_t m_attachStatus = 0;
    CZQString m_attachError;

private:
    std::unique_ptr<CMOXCommitChangelistResultList> m_results;
};

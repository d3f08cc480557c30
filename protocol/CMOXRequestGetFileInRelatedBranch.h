// Which version of a file in a related branch (for a snapshot branch, its
// parent) corresponds to a version in the given branch (1742).
#pragma once

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXFileListObj.h"

// Type 1742: branch, file path, version, related branch; valid only when all
// four are given.
class CMOXRequestGetFileInRelatedBranch : public CZQRequest {
public:
    static constexpr uint16_t kType = 1742;
    CMOXRequestGetFileInRelatedBranch();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_branch;
    CZQString m_filePath;
    CZQString m_version;
    CZQString m_relatedBranch;
};

// Type 1742: the version in the related branch (decimal text), u8 presence
// and the file item there, the related branch's name as found. The item read
// is owned until taken.
class CMOXRequestGetFileInRelatedBranchResp : public CZQRequestResponse {
public:
    CMOXRequestGetFileInRelatedBranchResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_relatedVersion;
    CZQOptionalRecord<CMOXFileListObj> m_file;
    CZQString m_relatedBranchName;
};

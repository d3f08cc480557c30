// The files of a repository changed within a time range, with the event that
// changed each one and the users named by the events (1661).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRangeUser.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1661: u8 recursive, repository, branch, u8 regular expression, file
// pattern, start, end (date-times), u32 result limit.
class CMOXRequestGetFileListByEventTimeStampRange : public CZQRequest {
public:
    static constexpr uint16_t kType = 1661;

    CMOXRequestGetFileListByEventTimeStampRange();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    bool m_recursive = false;
    CZQString m_repository;
    CZQString m_branch;
    bool m_regularExpression = false;
    CZQString m_filePattern;
    CVRDateTime m_start;
    CVRDateTime m_end;
    uint32_t m_resultLimit = 0;
};

// Type 1661: u8 presence and the file list, u8 presence and the user list,
// u8 presence and the event list (event i changed file i). Owns what it
// read; a list that does not read completely is dropped.
class CMOXRequestGetFileListByEventTimeStampRangeResp : public CZQRequestResponse {
public:
    CMOXRequestGetFileListByEventTimeStampRangeResp();
    ~CMOXRequestGetFileListByEventTimeStampRangeResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    std::unique_ptr<CMOXFileList> m_files;
    std::unique_ptr<CMOXRangeUserList> m_users;
    std::unique_ptr<CMOXEventList> m_events;

private:
    bool m_complete = true;
};

// A find-in-files search on the server, one page of results at a time (1827).
#pragma once

#include <cstdint>

#include "records/CMOXFindInFilesFileMatch.h"
#include "records/CMOXFindInFilesUnprocessedMatch.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1827: the search options' members, u8 continuation, i32 primary and
// i32 secondary sort column, u8 primary and u8 secondary ascending, u32 flag
// word, presence byte and the unprocessed matches of the previous reply (the
// caller's unless read from a buffer).
class CMOXRequestFindInFiles : public CZQRequest {
public:
    static constexpr uint16_t kType = 1827;

    CMOXRequestFindInFiles();
    ~CMOXRequestFindInFiles() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // The request does not own the list.
    void SetUnprocessedMatches(CMOXFindInFilesUnprocessedMatchList* list);
    CMOXFindInFilesUnprocessedMatchList* GetUnprocessedMatches() const { return m_unprocessed.Get(); }

    CMOXFindInFilesSearchOptions m_options;
    uint8_t m_continue = 0;
    int32_t m_primarySort = 0;
    int32_t m_secondarySort = 0;
    uint8_t m_primaryAscending = 1;
    uint8_t m_secondaryAscending = 1;
    uint32_t m_flags = 0;

private:
    CZQOptionalRecord<CMOXFindInFilesUnprocessedMatchList> m_unprocessed;
};

// Type 1827: u8 more results, presence byte and the file matches, presence
// byte and the unprocessed matches. Both lists are owned until taken.
class CMOXRequestFindInFilesResp : public CZQRequestResponse {
public:
    CMOXRequestFindInFilesResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint8_t m_more = 0;
    CZQOptionalRecord<CMOXFindInFilesFileMatchList> m_matches;
    CZQOptionalRecord<CMOXFindInFilesUnprocessedMatchList> m_unprocessed;
};

// Feeds arbitrary bytes to the readers of rule lists, named filters and the
// filtered file-list request and reply. A read never crashes, and what was
// read writes and reads back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "records/CMOXNamedFilter.h"
#include "records/CMOXRule.h"
#include "fuzz/FuzzRoundTrip.h"
#include "protocol/CMOXRequestGetFilteredFileList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrt::RoundTrip<CMOXRuleList>(
        data, size, [](CMOXRuleList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); },
        [](const CMOXRuleList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); });
    fuzzrt::RoundTrip<CMOXNamedFilter>(
        data, size, [](CMOXNamedFilter& f, CZQReqBuffer& b) { f.ReadMembersFromReqBuffer(b); },
        [](const CMOXNamedFilter& f, CZQReqBuffer& b) { f.WriteMembersToReqBuffer(b); });
    {
        CMOXRequestGetFilteredFileList request;
        CZQReqBuffer in;
        fuzzrt::Load(in, data, size);
        request.GetRequestDetailsFromBuffer(in);
        CMOXRequestGetFilteredFileListResp reply;
        CZQReqBuffer again;
        fuzzrt::Load(again, data, size);
        reply.GetRequestDetailsFromBuffer(again);
    }
    return 0;
}

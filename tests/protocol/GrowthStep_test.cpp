// Messages that can grow large (logon replies with their lists, bundles,
// listings, long texts) grow the buffer they are written into in 4096-byte
// steps instead of the buffer's default 1024.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetFileListByEventTimeStampRange.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CZQRequestAutoClientUpgradeCheck.h"
#include "protocol/CZQRequestGen.h"

namespace {

// Turns a message type into a function that builds one, so the table below can hold unlike types
// in one array and get each back as a CZQRequest. T needs a default constructor, and T* must
// convert to CZQRequest*.
template <class T>
std::function<std::unique_ptr<CZQRequest>()> Make() {
    return [] { return std::unique_ptr<CZQRequest>(new T()); };
}

}  // namespace

TEST(GrowthStep, LargeMessagesGrowTheirBufferIn4096ByteSteps) {
    // A row pairs the name shown on failure with the builder of one message. The loop treats all
    // rows alike, so a further message needs just its row.
    struct Row {
        const char* what;
        std::function<std::unique_ptr<CZQRequest>()> make;
    } rows[] = {
        {"one-step logon response", Make<CMOXRequestLogonResp>()},
        {"complete logon response", Make<CMOXRequestCompleteLogonResp>()},
        {"bundle", Make<CMOXRequestBundledRequests>()},
        {"bundle response", Make<CMOXRequestBundledRequestsResp>()},
        {"single sign-on target response", Make<CZQRequestGetTargetForSSOResp>()},
        {"upgrade check response", Make<CZQRequestAutoClientUpgradeCheckResp>()},
        {"installer response", Make<CZQRequestACUGetInstallerResp>()},
        {"repository tree response", Make<CMOXRequestGetRepositoryTreeResp>()},
        {"file list response", Make<CMOXRequestGetFileListResp>()},
        {"file list by event time response", Make<CMOXRequestGetFileListByEventTimeStampRangeResp>()},
        {"property response", Make<CMOXRequestPropertyResp>()},
        {"label comparison response", Make<CMOXRequestDiffLabelResp>()},
        {"branch list request", Make<CMOXRequestGetBranchList>()},
        {"branch comparison response", Make<CMOXRequestGetBranchDiffResp>()},
        {"promote branch response", Make<CMOXRequestPromoteBranchResp>()},
        {"promote file response", Make<CMOXRequestPromoteFileResp>()},
        {"rebase branch response", Make<CMOXRequestRebaseBranchResp>()},
        {"rebase file response", Make<CMOXRequestRebaseFileResp>()},
        {"report HTML response", Make<CZQRequestDynamicReportHTMLResp>()},
        {"import results response", Make<CZQRequestImportXMLResultsResp>()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets a new message and a new buffer, so a block size raised by one row can't
        // carry over to the next. The message is default-constructed: the larger step is expected
        // without any payload having been set.
        std::unique_ptr<CZQRequest> message = r.make();
        CZQReqBuffer buffer;
        // Pins the starting point: without it, a buffer that began at 4096 would let the last
        // check pass though the message had changed nothing. ASSERT ends the whole test here, so
        // later rows don't run.
        ASSERT_EQ(buffer.GetBlockSize(), CZQReqBuffer::kDefaultBlock);
        message->GetRequestDetailsIntoBuffer(buffer);
        EXPECT_EQ(buffer.GetBlockSize(), 4096u);
    }
}

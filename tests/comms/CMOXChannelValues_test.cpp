// The values functions on a transfer channel: how an exchange ends as a
// result, and how a property reply's removed-item comments are read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXItemValues.h"
#include "comms/MOXChannelExchange.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/MOX_Constants.h"

namespace {

// A channel that answers every exchange as it is told: a failure with a
// status and text, or success with the reply the maker builds (none: no
// reply at all).
class CannedChannel : public CMOXTransferChannel {
public:
    bool ok = true;
    uint8_t status = kCmdStatusOK;
    std::string text;
    std::function<CZQRequestResponse*()> make;
    int exchanges = 0;

    bool Exchange(CZQRequest&, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& outStatus,
                  CZQString& errorText, bool) override {
        ++exchanges;
        outStatus = status;
        errorText = CZQString(text.c_str());
        reply.reset(ok && make ? make() : nullptr);
        return ok;
    }
    uint32_t SessionId() const override { return 7; }
    CZQSocket* Socket() override { return nullptr; }
};

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

std::string DefaultText(uint8_t status) {
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    return Text(text);
}

}  // namespace

TEST(ChannelExchange, EachEndingBecomesItsResult) {
    struct Row {
        const char* what;
        bool ok;
        uint8_t status;
        const char* text;
        bool historyReply;  // else a property reply, of another class
        bool noReply;
        uint8_t wantStatus;
        std::string wantText;
        bool wantWrong;
        bool wantTaken;
    } rows[] = {
        {"the reply asked for", true, kCmdStatusOK, "", true, false, kCmdStatusOK, "", false, true},
        {"the server's refusal keeps its status and text", false, kCmdStatusRecordNotFound, "File not found.", true,
         false, kCmdStatusRecordNotFound, "File not found.", false, false},
        // A request that did not go out lost the connection.
        {"no status from the road", false, kCmdStatusOK, "Gone.", true, false, kCmdStatusCommunicationError,
         "Gone.", false, false},
        {"a reply of another class", true, kCmdStatusOK, "", false, false, kCmdStatusGeneralError,
         DefaultText(kCmdStatusGeneralError), true, false},
        {"no reply at all", true, kCmdStatusOK, "", true, true, kCmdStatusGeneralError,
         DefaultText(kCmdStatusGeneralError), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CannedChannel channel;
        channel.ok = row.ok;
        channel.status = row.status;
        channel.text = row.text;
        if (!row.noReply) {
            if (row.historyReply)
                channel.make = [] { return new CMOXRequestHistoryResp(); };
            else
                channel.make = [] { return new CMOXRequestPropertyResp(); };
        }
        CMOXRequestHistory request;
        bool taken = false;
        const CMOXResult result =
            MOXExchangeOn<CMOXRequestHistoryResp>(channel, request, [&](CMOXRequestHistoryResp&) { taken = true; });
        EXPECT_EQ(row.wantStatus, result.status);
        EXPECT_EQ(row.wantText, Text(result.text));
        EXPECT_EQ(row.wantWrong, result.wrongReply);
        EXPECT_EQ(row.wantTaken, taken);
        EXPECT_EQ(1, channel.exchanges);
    }
}

// A removed item's comment is keyed by the item's position in the record's
// list: the comments land at their items, and a key outside the list (0,
// or one past its end) names none.
TEST(ChannelItemProperties, RemovedCommentsLandAtTheirItems) {
    struct Row {
        const char* what;
        std::vector<std::pair<uint32_t, const char*>> fileComments;
        std::vector<std::string> want;
    } rows[] = {
        {"in order", {{1, "a"}, {2, "b"}}, {"a", "b"}},
        {"the second and the last of three files", {{3, "last"}, {2, "second"}}, {"", "second", "last"}},
        {"a key at the list's end and one past it", {{3, "end"}, {4, "past"}}, {"", "", "end"}},
        {"key 0 and a huge key", {{0, "zero"}, {0xFFFFFFFFu, "huge"}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CannedChannel channel;
        channel.make = [&row] {
            auto* reply = new CMOXRequestPropertyResp();
            auto* repository = new CRepositoryObjStub();
            for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
                auto* file = new CRepositoryFile();
                file->m_name = name;
                repository->GetFiles().AddRepositoryFileToList(file, true);
            }
            reply->SetRepository(repository);
            for (const auto& comment : row.fileComments)
                reply->m_removedFileComments.AddEntry(comment.first, CZQString(comment.second));
            return reply;
        };
        CMOXItemProperties properties;
        const CMOXResult result = MOXGetItemProperties(channel, CZQString("Main"), CZQString("Main"),
                                                       CZQString("/"), properties);
        ASSERT_TRUE(result.Ok());
        std::vector<std::string> got;
        for (const CZQString& text : properties.removedFileComments) got.push_back(Text(text));
        EXPECT_EQ(row.want, got);
        EXPECT_TRUE(properties.removedRepositoryComments.empty());
    }
}

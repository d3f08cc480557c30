// The group summary, group save and copy, old security form and user picture
// messages: literal bytes, the factory's types, and cut replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/CMOXRequestNewSecurity.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestUser.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXSecurity.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::IdArray;
using tmoxtest::ReadAll;
using tmoxtest::ReplyHead;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U32;
using tmoxtest::U8;
using tmoxtest::Written;

}  // namespace

TEST(SecurityAdminMessageBytes, RequestsWriteTheirFieldsInOrder) {
    CMOXRequestGetSecGroupSummaryList summary;
    summary.m_groupName = "Devs";
    EXPECT_EQ(Written(summary), Str("Devs") + IdArray({}));
    EXPECT_EQ(summary.GetRequestType(), 1729);

    CMOXRequestDuplicateSecGroupInfo copy;
    EXPECT_EQ(Written(copy), U32(0xFFFFFFFFu));
    copy.m_groupId = 12;
    EXPECT_EQ(Written(copy), U32(12));

    CMOXRequestSaveSecurityGroupDetail save;
    EXPECT_EQ(Written(save), U8(0));
    CMOXSecurityGroupDetail detail;
    detail.m_name = "Devs";
    save.LendDetail(&detail);
    const std::string saved = Written(save);
    ASSERT_GT(saved.size(), 1u);
    EXPECT_EQ(saved[0], 1);
    CMOXRequestSaveSecurityGroupDetail read;
    ASSERT_TRUE(ReadAll(saved, read));
    ASSERT_TRUE(read.IsComplete() && read.GetDetail());
    EXPECT_EQ(Text(read.GetDetail()->m_name), "Devs");
    EXPECT_FALSE(ReadAll(saved.substr(0, saved.size() - 1), read) && read.IsComplete());
    EXPECT_EQ(read.GetDetail(), nullptr);

    CMOXRequestGetUserPhotos photos;
    photos.m_userNames.AddStringToList(CZQString("ann"));
    photos.m_userNames.AddStringToList(CZQString("bob"));
    EXPECT_EQ(Written(photos), U32(2) + Str("ann") + Str("bob"));
    photos.ClearRequestDetails();
    EXPECT_EQ(Written(photos), U32(0));
}

TEST(SecurityAdminMessageBytes, RepliesReadTheirFieldsAndCutRepliesHandNothingOver) {
    const std::string security = ReplyHead() + U8(1) + IdArray({5, 9});
    CMOXRequestFetchSecurityObjectResp fetched;
    ASSERT_TRUE(ReadAll(security, fetched));
    ASSERT_TRUE(fetched.IsComplete() && fetched.m_security);
    EXPECT_TRUE(fetched.m_security->CanUserDo(9));
    EXPECT_FALSE(fetched.m_security->CanUserDo(6));
    EXPECT_EQ(Written(fetched), security);
    ReadAll(security.substr(0, security.size() - 2), fetched);
    EXPECT_FALSE(fetched.IsComplete());
    EXPECT_EQ(fetched.m_security, nullptr);

    const std::string pictures = ReplyHead() + U8(1) + U32(2) + U32(1) + Str("png") + U32(0);
    CMOXRequestGetUserPhotosResp photos;
    ASSERT_TRUE(ReadAll(pictures, photos));
    ASSERT_TRUE(photos.IsComplete() && photos.m_photos);
    EXPECT_EQ(photos.m_photos->GetCount(), 2u);
    EXPECT_EQ(Written(photos), pictures);
    ReadAll(ReplyHead() + U8(1) + U32(5), photos);
    EXPECT_EQ(photos.m_photos, nullptr);
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(0), photos));
    EXPECT_TRUE(photos.IsComplete());
    EXPECT_EQ(photos.m_photos, nullptr);

    // The summary reply has the fields of the group list reply.
    CMOXRequestGetSecGroupSummaryListResp groups;
    ASSERT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(0) + U8(0), groups));
    ASSERT_TRUE(groups.IsComplete() && groups.m_groups);
    EXPECT_EQ(groups.m_groups->GetCount(), 0u);
}

TEST(SecurityAdminMessageBytes, FactoryBuildsEachTypeItsClass) {
    struct Row {
        CZQRequestFactory::Direction direction;
        uint16_t type;
        const char* check;
    } rows[] = {
        {CZQRequestFactory::kRequest, 1729, "summary"},  {CZQRequestFactory::kResponse, 1729, "summary reply"},
        {CZQRequestFactory::kRequest, 1605, "save"},     {CZQRequestFactory::kRequest, 1794, "copy"},
        {CZQRequestFactory::kRequest, 1545, "fetch"},    {CZQRequestFactory::kResponse, 1545, "fetch reply"},
        {CZQRequestFactory::kRequest, 1838, "photos"},   {CZQRequestFactory::kResponse, 1838, "photos reply"},
    };
    for (const Row& r : rows) {
        CZQRequestCreator make = CZQRequestFactory::Find(r.direction, r.type);
        ASSERT_NE(make, nullptr) << r.check;
        std::unique_ptr<CZQRequest> made(make());
        EXPECT_EQ(made->GetRequestType(), r.type) << r.check;
    }
    std::unique_ptr<CZQRequest> reply(CZQRequestFactory::Find(CZQRequestFactory::kResponse, 1729)());
    EXPECT_NE(dynamic_cast<CMOXRequestGetSecGroupSummaryListResp*>(reply.get()), nullptr);
}

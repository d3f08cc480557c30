#include "protocol/CMOXRequestAddFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestShelf.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

template <class T>
void RoundTrip(CZQRequest& out, T& in) {
    CZQReqBuffer* b = nullptr;
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    in.ConvertBufferToRequest(*owned);
}

using tmoxtest::Text;

}  // namespace

// A cleared add, check-in or copy request writes what a new one writes: its
// event back to the empty event, as every other field to its default.
TEST(UploadMessages, ClearingEmptiesTheEvent) {
    CMOXRequestAddFile add;
    add.m_event.m_name = "a.c";
    add.m_event.m_repository = "Main";
    add.m_attachToIssues = 1;
    add.ClearRequest();
    EXPECT_EQ(tmoxtest::Written(CMOXRequestAddFile()), tmoxtest::Written(add));

    CMOXRequestCheckinFile checkin;
    checkin.m_event.m_name = "b.c";
    checkin.m_event.m_branch = "Dev";
    checkin.m_linkedByCaller = 1;
    checkin.ClearRequest();
    EXPECT_EQ(tmoxtest::Written(CMOXRequestCheckinFile()), tmoxtest::Written(checkin));

    CMOXRequestCopyFile copy("Main", "Main/src", "c.c", "1", "", "", "", "why", true);
    copy.ClearRequest();
    EXPECT_EQ(tmoxtest::Written(CMOXRequestCopyFile()), tmoxtest::Written(copy));
}

TEST(UploadMessages, FieldsRoundTrip) {
    CMOXRequestAddFile add, addBack;
    add.m_event.m_name = "a.c";
    add.m_event.m_repository = "Main";
    add.m_attachToIssues = 1;
    add.m_issueTrackerCookie = 0;
    RoundTrip(add, addBack);
    EXPECT_EQ("a.c", Text(addBack.m_event.m_name));
    EXPECT_EQ(1, addBack.m_attachToIssues);
    EXPECT_EQ(0u, addBack.m_issueTrackerCookie);
    EXPECT_EQ(nullptr, addBack.GetSignature());

    CMOXRequestCheckinFile ci, ciBack;
    EXPECT_EQ(0xFFFFFFFFu, ci.m_issueTrackerCookie);
    ci.m_linkedByCaller = 1;
    ci.m_event.m_name = "b.c";
    RoundTrip(ci, ciBack);
    EXPECT_EQ(1, ciBack.m_linkedByCaller);
    EXPECT_EQ("b.c", Text(ciBack.m_event.m_name));

    CMOXRequestAddFileResp resp, respBack;
    resp.m_fileReturned = 1;
    resp.m_branchRepoId = 7;
    resp.m_fileText = "t";
    RoundTrip(resp, respBack);
    EXPECT_EQ(1, respBack.m_fileReturned);
    EXPECT_EQ(7u, respBack.m_branchRepoId);
    EXPECT_EQ("t", Text(respBack.m_fileText));

    CMOXRequestCheckinFileResp cr, crBack;
    cr.m_value = 3;
    cr.m_secondFileId = 9;
    RoundTrip(cr, crBack);
    EXPECT_EQ(3, crBack.m_value);
    EXPECT_EQ(9u, crBack.m_secondFileId);
}

TEST(UploadMessages, ASymbolicLinkUploadsItsTargetTextAndKeepsItsPath) {
    tmoxtest::TempDir dir;
    const std::string link = dir.file("link");
    ASSERT_EQ(0, ::symlink("some/target.txt", link.c_str()));
    CMOXRequestAddFile add;
    add.SetLocalFilename(CZQString::fromUTF8(link.c_str()));
    ASSERT_TRUE(add.ValidateRequestDetails());
    EXPECT_EQ(link, Text(add.GetLocalFilename()));
    EXPECT_EQ(kMOXFileTypeSymlink, add.m_event.m_fileType);
    EXPECT_EQ(15, add.GetFileSize());
    ASSERT_NE(nullptr, add.GetLocalFile());
    EXPECT_EQ("some/target.txt", tmoxtest::TempDir::read(Text(add.GetLocalFile()->GetFileName())));

    tmoxtest::TempDir other;
    const std::string plain = other.write("plain.txt", "hello");
    CMOXRequestCheckinFile ci;
    ci.SetLocalFilename(CZQString::fromUTF8(plain.c_str()));
    ASSERT_TRUE(ci.ValidateRequestDetails());
    EXPECT_EQ(5, ci.GetFileSize());
}

// The copy holding a link's target text is the message's own: validating
// again replaces it, and neither copy outlives the message, for each of the
// three uploads that send links.
TEST(UploadMessages, ALinksTargetCopyIsRemovedWithTheMessage) {
    tmoxtest::TempDir dir;
    const std::string link = dir.file("link");
    ASSERT_EQ(0, ::symlink("some/target.txt", link.c_str()));
    auto copies = [&](CZQRequestFileTransfer& upload) {
        upload.SetLocalFilename(CZQString::fromUTF8(link.c_str()));
        std::vector<std::string> names;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(upload.ValidateRequestDetails());
            EXPECT_EQ(link, Text(upload.GetLocalFilename()));
            names.push_back(upload.GetLocalFile() ? Text(upload.GetLocalFile()->GetFileName()) : std::string());
        }
        return names;
    };
    std::vector<std::string> names;
    {
        CMOXRequestAddFile add;
        names = copies(add);
        EXPECT_FALSE(tmoxtest::Exists(names[0]));
        EXPECT_EQ("some/target.txt", tmoxtest::TempDir::read(names[1]));
    }
    EXPECT_FALSE(tmoxtest::Exists(names[1]));
    {
        CMOXRequestCheckinFile checkin;
        names = copies(checkin);
    }
    EXPECT_FALSE(tmoxtest::Exists(names[0]) || tmoxtest::Exists(names[1]));
    {
        CMOXRequestShelveFile shelve;
        names = copies(shelve);
    }
    EXPECT_FALSE(tmoxtest::Exists(names[0]) || tmoxtest::Exists(names[1]));
    // Handed over, the copy is the caller's to remove.
    CMOXRequestAddFile add;
    add.SetLocalFilename(CZQString::fromUTF8(link.c_str()));
    ASSERT_TRUE(add.ValidateRequestDetails());
    std::unique_ptr<CZQFile> taken(add.ReleaseLocalFile());
    ASSERT_NE(nullptr, taken);
    add.ClearRequestDetails();
    EXPECT_TRUE(tmoxtest::Exists(Text(taken->GetFileName())));
    taken->Remove();
}

#include "foundation/records/CFileAttachment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Exists;

// The delete-local-file flag removes only a file inside the attachments folder.
TEST(CFileAttachment, DeleteLocalFileStaysInsideTheAttachmentsFolder) {
    tmoxtest::TempDir dir;
    std::string folder = dir.path() + "/attachments";
    std::string inside = dir.write("attachments/report.png", "x");
    std::string outside = dir.write("elsewhere.txt", "keep");
    std::string escape = folder + "/../elsewhere.txt";
    std::string sibling = dir.write("attachments-other/x.txt", "keep");
    struct Case {
        std::string fullName;
        bool removed;
        std::string check;
    };
    ASSERT_EQ(::symlink(dir.path().c_str(), (folder + "/up").c_str()), 0);
    const Case cases[] = {
        {folder + "/up/elsewhere.txt", false, outside},  // linked subfolder leads out
        {inside, true, inside},
        {outside, false, outside},
        {escape, false, outside},
        {sibling, false, sibling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        {
            CFileAttachment a;
            a.SetFullFileName(CZQString(c.fullName.c_str()));
            a.SetDeleteLocalFile(true, CZQString(folder.c_str()));
        }
        EXPECT_EQ(!Exists(c.check), c.removed);
    }
    // Without a folder the flag does nothing.
    std::string kept = dir.write("attachments/kept.png", "x");
    {
        CFileAttachment a;
        a.SetFullFileName(CZQString(kept.c_str()));
        a.SetDeleteLocalFile(true, CZQString());
        EXPECT_FALSE(a.GetDeleteLocalFile());
    }
    EXPECT_TRUE(Exists(kept));
}

TEST(CFileAttachment, TypesAndThumbnailNames) {
    struct Case {
        const char* name;
        short field;
        bool inlineOK;
        const char* image;  // with check type, small
        bool generated;
    };
    const Case cases[] = {
        {"REPORT.JPG", 0, true, "zqptn_A1", true},
        {"REPORT.JPG", 3, false, "zqptn_A1", true},
        {"notes.Txt", 0, false, "tnoffice.gif", false},
        {"archive.z", 0, false, "tnzip.gif", false},
        {"run.sh", 0, false, "tnexecutable.gif", false},
        {"job.hvxscript", 0, false, "tnhvxbatch.gif", false},
        {"data.bin", 0, false, "tnnotsupported_cropped.gif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileAttachment a;
        a.m_fileName = c.name;
        a.m_fieldID = c.field;
        a.m_archiveName = "A1";
        EXPECT_EQ(a.IsInlineSupported(), c.inlineOK);
        CZQString out;
        EXPECT_EQ(a.GetArchiveThumbnailName(out, true, false, false), c.generated);
        EXPECT_EQ(out, c.image);
    }
    CZQString out;
    CFileAttachment a;
    EXPECT_FALSE(a.GetArchiveThumbnailName(out, false, true, false));
    EXPECT_EQ(out, "tnnotsupported.gif");
    EXPECT_TRUE(CFileAttachment::IsFilenameThumbnail(CZQString("zqptn_x")));
    EXPECT_FALSE(CFileAttachment::IsFilenameThumbnail(CZQString("ZQPTN_x")));
}

// An owned thumbnail is deleted when replaced and with its attachment, once;
// one that is only pointed at never is; a clone has none.
std::vector<int*> g_deleted;
void DeleteImage(void* image) {
    g_deleted.push_back(static_cast<int*>(image));
    delete static_cast<int*>(image);
}

TEST(CFileAttachment, ThumbnailOwnership) {
    g_deleted.clear();
    int* first = new int(1);
    int* second = new int(2);
    int kept = 3;
    {
        CFileAttachment a;
        EXPECT_EQ(a.GetThumbnail(), nullptr);
        a.SetThumbnail(first, DeleteImage);
        a.SetThumbnail(first, DeleteImage);  // the same image again: kept
        EXPECT_TRUE(g_deleted.empty());
        a.SetThumbnail(second, DeleteImage);
        EXPECT_EQ(g_deleted, std::vector<int*>{first});
        EXPECT_EQ(a.GetThumbnail(), second);
        std::unique_ptr<CFileAttachment> clone(a.Clone());
        EXPECT_EQ(clone->GetThumbnail(), nullptr);
    }
    EXPECT_EQ(g_deleted, (std::vector<int*>{first, second}));
    {
        CFileAttachment b;
        b.SetThumbnail(&kept, nullptr);
        EXPECT_EQ(b.GetThumbnail(), &kept);
        b.SetThumbnail(nullptr, DeleteImage);
        EXPECT_EQ(b.GetThumbnail(), nullptr);
        b.SetThumbnail(&kept, nullptr);
    }
    EXPECT_EQ(g_deleted.size(), 2u);
    EXPECT_EQ(kept, 3);
}

TEST(CFileAttachment, FileSizeText) {
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {{99999, "99999 bytes"}, {100000, "97KB"}, {1048575, "1023KB"}, {10000000, "9MB"}};
    for (const auto& c : cases) {
        CFileAttachment a;
        a.m_fileSize = c.size;
        CZQString out;
        a.GetFileSizeStr(out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(CFileAttachment, CompactFormLeavesOutViewInline) {
    CFileAttachment a;
    a.m_viewInline = true;
    CZQReqBuffer full, compact;
    a.WriteMembersToReqBuffer(full);
    a.WriteMembersToReqBuffer(compact, true);
    EXPECT_EQ(full.GetLength(), compact.GetLength() + 1);
    CFileAttachment back;
    full.SetCursor(CZQReqBuffer::kHeaderSize);
    back.m_localSourcePath = "x";
    back.ReadMembersFromReqBuffer(full);
    EXPECT_TRUE(back.m_viewInline);
    EXPECT_TRUE(back.m_localSourcePath.IsEmpty());
}

TEST(CFileAttachmentList, ValidateDeleteAndIds) {
    tmoxtest::TempDir dir;
    std::string present = dir.write("p.txt", "x");
    CFileAttachmentList list;
    auto add = [&](uint32_t id, const std::string& full, const char* archive) {
        auto* a = new CFileAttachment();
        a->SetDBRecordID(id);
        a->SetFileNameAndFullPath(CZQString(full.c_str()));
        a->m_archiveName = archive;
        list.AddAttachment(a);
        return a;
    };
    add(5, dir.path() + "/gone.txt", "");      // missing
    add(6, dir.path() + "/gone2.txt", "AR");   // stored: ignored
    add(0xFFFFFFFFu, present, "");             // present
    add(0xFFFFFFF0u, dir.path() + "/new.txt", "");  // missing
    CAdvDynamicArray missing(4);
    EXPECT_FALSE(list.ValidateAttachments(missing, -1));
    ASSERT_EQ(missing.GetCount(), 2u);
    EXPECT_EQ(missing.GetUInt32At(1), 1u);
    EXPECT_EQ(missing.GetUInt32At(2), 4u);
    EXPECT_EQ(list.GetNextInvalidRecordID(), 0xFFFFFFEFu);

    // Stored attachments are marked, new ones removed into the removed list.
    CFileAttachmentList removed(false);
    CAdvDynamicArray positions(4);
    positions.AddUInt32(4);
    positions.AddUInt32(1);
    positions.AddUInt32(0);
    list.DBDeleteAttachments(positions, &removed);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_TRUE(list.GetFileAttachmentAtIndex(1)->IsMarkedForDeletion());
    ASSERT_EQ(removed.GetCount(), 1u);
    delete removed.GetFileAttachmentAtIndex(1);
    EXPECT_EQ(list.GetNonDeletedAttachmentCount(), 2u);

    CZQStringList names;
    list.DeleteAttachmentsWithoutArchiveNames(names);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(names.GetCount(), 2u);
    EXPECT_EQ(list.GetFileAttachmentByArchiveName(CZQString("ar")), list.GetFileAttachmentAtIndex(1));
    EXPECT_EQ(list.GetFileAttachmentByFullFileName(CZQString("GONE2.TXT")), list.GetFileAttachmentAtIndex(1));

    CFileAttachmentList one;
    one.AddAttachment(new CFileAttachment());
    EXPECT_EQ(one.GetNextInvalidRecordID(), 0xFFFFFFFEu);
}

TEST(CFileAttachmentList, ReadingAppendsToHeldAttachments) {
    CFileAttachmentList list;
    list.AddAttachment(new CFileAttachment());
    CZQReqBuffer b;
    list.WriteMembersToReqBuffer(b);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    list.ReadMembersFromReqBuffer(b);
    EXPECT_EQ(list.GetCount(), 2u);
}

}  // namespace

#include "records/CFileExtensionToFileTypeList.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// "ext=type;" per item in list order.
std::string Dump(const CFileExtensionToFileTypeList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CFileExtensionToFileTypeItem* item = list.GetFileExtensionToFileTypeItemAt(i);
        out += S(item->m_extension) + "=" + std::to_string(item->m_fileType) + ";";
    }
    return out;
}

}  // namespace

TEST(CFileExtensionToFileTypeList, FileTypeForFile) {
    CFileExtensionToFileTypeList map;
    EXPECT_EQ(map.GetFileTypeForFile("a.jpg"), 1);  // empty map
    map.AddItem(new CFileExtensionToFileTypeItem("jpg", 3));
    map.AddItem(new CFileExtensionToFileTypeItem("gz", 3));
    map.AddItem(new CFileExtensionToFileTypeItem("c", 2));
    struct Row {
        const char* name;
        int32_t type;
    } rows[] = {
        {"photo.JPG", 3}, {"src/main.c", 2}, {"a.tar.gz", 3}, {"readme", 1}, {"archive.", 1}, {".profile", 1},
        {".c", 1},        {"dir.d/file", 1}, {"dir.c\\x", 1}, {"", 1},       {"x.cc", 1},     {"a.b.c", 2},
    };
    for (const Row& r : rows) EXPECT_EQ(map.GetFileTypeForFile(r.name), r.type) << r.name;
    EXPECT_EQ(map.GetFileTypeForFile(static_cast<const char*>(nullptr)), 1);
}

TEST(CFileExtensionToFileTypeList, SettingExtensionsOfAType) {
    CFileExtensionToFileTypeList map;
    map.AddItem(new CFileExtensionToFileTypeItem("h", 3));
    map.AddItem(new CFileExtensionToFileTypeItem("cpp", 2));
    map.AddItem(new CFileExtensionToFileTypeItem("png", 3));
    EXPECT_TRUE(map.SetFileExtensionsForFileType(2, CZQString("*.c;*.H")));
    // c added, h moved from Binary to Text, cpp removed; sorted ignoring case.
    EXPECT_EQ(Dump(map), "c=2;h=2;png=3;");
    CZQString out;
    map.GetFileExtensionsForFileType(2, out);
    EXPECT_EQ(S(out), "*.c;*.h");
    map.GetFileExtensionsForFileType(9, out);
    EXPECT_EQ(S(out), "");

    EXPECT_FALSE(map.SetFileExtensionsForFileType(2, CZQString("c;h")));  // invalid: nothing changes
    EXPECT_EQ(Dump(map), "c=2;h=2;png=3;");
    EXPECT_TRUE(map.SetFileExtensionsForFileType(2, CZQString("")));  // empties the type
    EXPECT_EQ(Dump(map), "png=3;");

    CZQStringList list;
    list.AddStringToList("Zip");
    list.AddStringToList("");
    list.AddStringToList("ZIP");
    map.SetFileExtensionsForFileType(4, list);
    EXPECT_EQ(Dump(map), "=4;png=3;Zip=4;");
    EXPECT_EQ(map.GetFileExtensionToFileTypeItemForExtension("zip")->m_fileType, 4);
    EXPECT_EQ(map.GetFileExtensionToFileTypeItemForExtension("tif"), nullptr);
    EXPECT_EQ(S(map.GetFileExtensionToFileTypeItemForType(3)->m_extension), "png");
    EXPECT_EQ(map.GetFileExtensionToFileTypeItemForType(7), nullptr);
    EXPECT_EQ(map.GetFileExtensionToFileTypeItemAt(4), nullptr);
}

TEST(CFileExtensionToFileTypeList, WireCloneAndBadInput) {
    CFileExtensionToFileTypeList map;
    map.SetFileExtensionsForFileType(2, CZQString("*.c;*.h"));
    map.SetFileExtensionsForFileType(6, CZQString("*.utf16"));
    CFileExtensionToFileTypeList target;
    target.AddItem(new CFileExtensionToFileTypeItem("old", 3));
    map.Clone(target);
    EXPECT_EQ(Dump(target), Dump(map));

    CZQReqBuffer full;
    map.WriteToReqBuffer(full);
    const std::string bytes = Details(full);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        b.ResetCursor();
        CFileExtensionToFileTypeList list;
        EXPECT_FALSE(list.ReadFromReqBuffer(b)) << cut;
        EXPECT_LT(list.GetCount(), 3u) << cut;
    }
    CZQReqBuffer hostile;
    hostile += static_cast<unsigned int>(0xFFFFFFFFu);
    hostile.AddDetail("\x00\x00\x00\x00\x02\x00\x00\x00", 8);
    hostile.ResetCursor();
    CFileExtensionToFileTypeList list;
    EXPECT_FALSE(list.ReadFromReqBuffer(hostile));
    EXPECT_EQ(list.GetCount(), 1u);

    CFileExtensionToFileTypeItem a("C", 2), b("c", 2), c("C", 3), d("C", 2);
    EXPECT_FALSE(a.IsEqualTo(b));
    EXPECT_FALSE(a.IsEqualTo(c));
    EXPECT_TRUE(a.IsEqualTo(d));
    EXPECT_EQ(CFileExtensionToFileTypeItem().m_fileType, 1);
}

#include "records/CMOXChangeObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The versions a change covers, as the tracking views walk them.
std::vector<uint32_t> Covered(const CMOXChangeObject& c) {
    std::vector<uint32_t> out;
    uint32_t first = c.m_startVersion == c.m_endVersion ? c.m_startVersion : c.m_startVersion + 1;
    for (uint32_t v = first; v <= c.m_endVersion; ++v)
        if (!c.IsVersionToIgnoreWhenTrackingChanges(v)) out.push_back(v);
    return out;
}

}  // namespace

TEST(CMOXChangeObject, VersionsToIgnoreAndCoverage) {
    CMOXChangeObject c("ML", "Dev", 12, "ML/src/a.c", 4, 6, kMOXFileTypeText, nullptr);
    EXPECT_EQ(Covered(c), (std::vector<uint32_t>{5, 6}));
    EXPECT_FALSE(c.IsAnyVersionToIgnoreWhenTrackingChanges());
    c.SetVersionToIgnoreWhenTrackingChanges(6);
    c.SetVersionToIgnoreWhenTrackingChanges(6);
    EXPECT_EQ(c.GetVersionsToIgnore()->GetCount(), 1u);
    EXPECT_EQ(Covered(c), (std::vector<uint32_t>{5}));
    c.UnSetVersionToIgnoreWhenTrackingChanges(6);
    EXPECT_FALSE(c.IsAnyVersionToIgnoreWhenTrackingChanges());
    CMOXChangeObject one("ML", "", 1, "ML/b", 3, 3, kMOXFileTypeBinary, nullptr);
    EXPECT_EQ(Covered(one), (std::vector<uint32_t>{3}));
}

TEST(CMOXChangeObject, WireFormAndCopies) {
    CMOXChangeObject c("ML", "Dev", 12, "ML/src/a.c", 4, 6, kMOXFileTypeUTF8Text, nullptr);
    CZQReqBuffer b;
    c.WriteToReqBuffer(b);
    std::string bytes = Details(b);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\x00\x05\x00", 3));

    c.SetVersionToIgnoreWhenTrackingChanges(5);
    CMOXChangeObjectList list;
    list.AddChangeObject(c.Clone());
    list.AddChangeObject(new CMOXChangeObject());
    std::unique_ptr<CMOXChangeObjectList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 2u);
    const CMOXChangeObject* back = copy->FetchChangeObjectByBranchfileId(12);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(S(back->m_filePath), "ML/src/a.c");
    EXPECT_TRUE(back->IsVersionToIgnoreWhenTrackingChanges(5));
    EXPECT_EQ(back->m_fileType, kMOXFileTypeUTF8Text);
    EXPECT_EQ(copy->FetchChangeObjectAt(2)->GetVersionsToIgnore(), nullptr);
    EXPECT_EQ(copy->FetchChangeObjectAt(3), nullptr);

    CMOXChangeObject target;
    target.SetVersionToIgnoreWhenTrackingChanges(1);
    target.CopyFrom(*copy->FetchChangeObjectAt(2));
    EXPECT_FALSE(target.IsAnyVersionToIgnoreWhenTrackingChanges());

    tmoxtest::ExpectHostileCountsRefused(list, [](CZQReqBuffer& b) { b += 0u; });
    CZQReqBuffer absent;
    CMOXChangeObjectList::WriteToReqBuffer(nullptr, absent);
    absent.ResetCursor();
    EXPECT_FALSE(list.ReadFromReqBuffer(absent));
}

/*
 * Exercises the list of renamed field terms from three sides: replacing field codes in a text,
 * looking names up by id or position, and the wire form with its refusals. Replacement takes the
 * name from the given list and falls back to the default term when the list is null or lacks the
 * id. The list stays sorted by unsigned id, so positions, wire bytes and copies follow that order,
 * and the default term table is expected in the same order.
 */
#include "records/CMOXFieldDisplayNameList.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

}  // namespace

TEST(CMOXFieldDisplayNameList, ReplacingFieldCodes) {
    CMOXFieldDisplayNameList renamed;
    renamed.AddDisplayName(new CMOXFieldDisplayName(26002, "defect"));
    renamed.AddDisplayName(new CMOXFieldDisplayName(26038, "Cases %TCLP_L%"));
    CMOXFieldDisplayNameList emptied;
    // An entry with an empty name still counts as a rename: the code is replaced by nothing, not
    // by the default "issue".
    emptied.AddDisplayName(new CMOXFieldDisplayName(26002, ""));
    CMOXFieldDisplayNameList none;

    struct Row {
        const char* text;
        const CMOXFieldDisplayNameList* list;
        const char* result;
    } rows[] = {
        {"Attach to %DFLS_L%", &none, "Attach to issue"},
        {"Attach to %DFLS_L%", nullptr, "Attach to issue"},
        {"Attach to %DFLS_L%", &renamed, "Attach to defect"},
        {"Attach to %DFLS_L%", &emptied, "Attach to "},
        {"100% done", &renamed, "100% done"},
        {"%DFLS_L%%DFLS_L%", &renamed, "defectdefect"},
        {"%dfls_l%", nullptr, "%dfls_l%"},
        {"%RQUP_L% and %TCUS_L%", nullptr, "Requirements and Test Case"},
        // A replacement holding a later code is replaced again in its turn.
        {"%TCUP_L%", &renamed, "Cases test cases"},
        {"", &renamed, ""},
    };
    for (const Row& r : rows) {
        CZQString text(r.text);
        // A code must match in exact case, so "%dfls_l%" stays as it is, and so does the lone
        // percent sign in "100% done".
        CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, r.list);
        EXPECT_EQ(S(text), r.result) << r.text;
    }
}

TEST(CMOXFieldDisplayNameList, SortedLookupWireAndCopies) {
    CMOXFieldDisplayNameList list;
    list.AddDisplayName(new CMOXFieldDisplayName(26063, "Requirement"));
    // Taken as a signed number this id would be -16 and sort first; it must come last.
    list.AddDisplayName(new CMOXFieldDisplayName(0xFFFFFFF0u, "high"));
    list.AddDisplayName(new CMOXFieldDisplayName(26001, "Bug"));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetDisplayNameAt(1)->m_id, 26001u);
    EXPECT_EQ(list.GetDisplayNameAt(3)->m_id, 0xFFFFFFF0u);  // unsigned order
    EXPECT_EQ(S(list.GetDisplayNameByID(26063)->m_displayName), "Requirement");
    EXPECT_EQ(list.GetDisplayNameByID(26002), nullptr);
    EXPECT_STREQ(list.GetDisplayNameAt(1)->GetFieldCode(), "%DFUS_L%");
    EXPECT_EQ(list.GetDisplayNameAt(3)->GetFieldCode(), nullptr);
    EXPECT_STREQ(CMOXFieldDisplayName::GetFieldCodeByID(26066), "%RQLP_L%");

    CZQReqBuffer full;
    list.WriteToReqBuffer(full);
    const std::string bytes = Details(full);
    // Count 3, then the lowest id 26001 (0x6591, low byte first), then the name's length 3 and its
    // three letters: 4 + 4 + 4 + 3 = 15 bytes.
    EXPECT_EQ(bytes.substr(0, 15), std::string("\x03\x00\x00\x00\x91\x65\x00\x00\x03\x00\x00\x00"
                                               "Bug",
                                               15));

    CMOXFieldDisplayNameList copy;
    // This entry must be gone after the copy, or the bytes written would differ.
    copy.AddDisplayName(new CMOXFieldDisplayName(5, "gone"));
    copy.CopyFrom(list);
    CZQReqBuffer again;
    copy.WriteToReqBuffer(again);
    EXPECT_EQ(Details(again), bytes);

    CMOXFieldDisplayName one;
    one.CopyFrom(*list.GetDisplayNameAt(2));
    EXPECT_EQ(one.m_id, 26063u);
    EXPECT_EQ(S(one.m_displayName), "Requirement");

    // Each proper prefix of the wire form must fail, including the empty one, which lacks even the
    // count.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        b.ResetCursor();
        CMOXFieldDisplayNameList read;
        EXPECT_FALSE(read.ReadFromReqBuffer(b)) << cut;
    }
    CZQReqBuffer hostile;
    // A count of 0x40000000 with no entry after it must be refused and leave the list empty.
    hostile += static_cast<unsigned int>(0x40000000u);
    hostile.ResetCursor();
    CMOXFieldDisplayNameList read;
    EXPECT_FALSE(read.ReadFromReqBuffer(hostile));
    EXPECT_EQ(read.GetCount(), 0u);
}

TEST(CMOXFieldDisplayNameList, DefaultTermTable) {
    const MOXRenamableTerm* terms = GetMOXRenamableTerms();
    CMOXFieldDisplayNameList defaults;
    defaults.AddDefaultNames();
    ASSERT_EQ(defaults.GetCount(), kMOXRenamableTermCount);
    for (uint32_t i = 0; i < kMOXRenamableTermCount; ++i) {
        // Positions count from one and the table from zero, hence i + 1.
        EXPECT_EQ(defaults.GetDisplayNameAt(i + 1)->m_id, terms[i].id);
        EXPECT_EQ(S(defaults.GetDisplayNameAt(i + 1)->m_displayName), terms[i].defaultName);
        EXPECT_EQ(FindMOXRenamableTerm(terms[i].id), &terms[i]);
    }
    EXPECT_EQ(FindMOXRenamableTerm(26005), nullptr);
}

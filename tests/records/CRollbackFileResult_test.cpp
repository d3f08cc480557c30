/*
 * Checks rollback results one at a time, as bytes, as clones and copies and as built from a
 * repository file, and then in lists that are read, searched and sorted. Result makes the records
 * and Names turns a list's order into a string, so a whole order is checked in one comparison.
 * Expected bytes for the file part come from a plain file item's own writer, which leaves just the
 * fields a rollback result puts in front to be spelled out. A list holds what it accepts, while a
 * refused record stays with the test.
 */
#include "records/CRollbackFileResult.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Hands back a heap record that a list or a unique_ptr has to take over. The status is a plain
// int32_t cast to the enum, so a test can pass numbers outside the table, such as 77.
CRollbackFileResult* Result(const char* path, const char* name, int32_t status, bool repository = false) {
    auto* r = new CRollbackFileResult();
    r->m_repositoryPath = path;
    r->m_name = name;
    r->m_status = static_cast<eRollbackResult>(status);
    if (repository) r->m_flags |= CMOXFileListObj::kFlagRepository;
    return r;
}

// Positions run from 1 through GetCount(), so a list holding b and then a gives "b,a".
std::string Names(const CRollbackFileResultList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        if (!out.empty()) out += ",";
        out += Text(list.FetchRollbackFileResultAt(i)->m_name);
    }
    return out;
}

}  // namespace

TEST(CRollbackFileResult, WireFormStartsWithStatusTimeAndVersion) {
    CRollbackFileResult empty;
    CZQReqBuffer b;
    empty.WriteMembersToReqBuffer(b);
    const std::string details = tmoxtest::Details(b);
    // The default file item's own bytes serve as the tail, so just the 4 + 9 + 4 = 17 bytes in
    // front of it are written by hand.
    CMOXFileListObj file;
    CZQReqBuffer f;
    file.WriteMembersToReqBuffer(f);
    // u32 status 0, date-time (set byte 0 and eight bytes), version length 0,
    // then the empty file item.
    EXPECT_EQ(std::string(4, '\0') + std::string(9, '\0') + std::string(4, '\0') + tmoxtest::Details(f), details);

    // A status outside the table is kept as it arrives.
    CRollbackFileResult odd, back;
    odd.m_status = static_cast<eRollbackResult>(77);
    odd.m_version = "3";
    odd.m_name = "a.c";
    CZQReqBuffer w;
    odd.WriteMembersToReqBuffer(w);
    // 77 is 0x4D and the low byte goes first. The explicit length 4 is needed because the literal
    // holds zero bytes, where a plain C string would end.
    EXPECT_EQ(std::string("\x4D\x00\x00\x00", 4), tmoxtest::Details(w).substr(0, 4));
    w.ResetCursor();
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(w));
    EXPECT_EQ(77, back.m_status);
    EXPECT_EQ("3", Text(back.m_version));
    EXPECT_EQ("a.c", Text(back.m_name));
}

TEST(CRollbackFileResult, CloneIsIndependentAndComplete) {
    std::unique_ptr<CRollbackFileResult> r(Result("Main/src", "a.c", kRollbackManualMerge));
    r->m_version = "3";
    r->m_timestamp.SetBaseDateTimeFromDouble(3.0e9);
    std::unique_ptr<CRollbackFileResult> copy(r->Clone());
    // The source is destroyed before the checks, so the copy must hold its own strings and time
    // rather than point into it.
    r.reset();
    EXPECT_EQ(kRollbackManualMerge, copy->m_status);
    EXPECT_EQ("3", Text(copy->m_version));
    EXPECT_TRUE(copy->m_timestamp.IsDateTimeSet());
    EXPECT_EQ("Main/src", Text(copy->m_repositoryPath));
}

// CopyFrom through a file item's reference: a rollback result brings its
// status (one outside the table too), version and time with the file's
// fields; a plain file item only its own fields.
TEST(CRollbackFileResult, CopyFromAFileItemReference) {
    std::unique_ptr<CRollbackFileResult> r(Result("Main/src", "a.c", 77));
    r->m_version = "3";
    r->m_timestamp.SetBaseDateTimeFromDouble(3.0e9);
    // The static type is now the base, so status, version and time can arrive only if CopyFrom
    // looks at what the object really is.
    const CMOXFileListObj& asItem = *r;
    CRollbackFileResult copy;
    copy.CopyFrom(asItem);
    r.reset();
    EXPECT_EQ(77, copy.m_status);
    EXPECT_EQ("3", Text(copy.m_version));
    EXPECT_TRUE(copy.m_timestamp.IsDateTimeSet());
    EXPECT_EQ("a.c", Text(copy.m_name));

    // Copying onto a result that is already filled shows what a plain item leaves alone: name and
    // path change to b.c and Main/lib, while status 77 stays.
    CMOXFileListObj plain;
    plain.m_repositoryPath = "Main/lib";
    plain.m_name = "b.c";
    copy.CopyFrom(plain);
    EXPECT_EQ("b.c", Text(copy.m_name));
    EXPECT_EQ("Main/lib", Text(copy.m_repositoryPath));
    EXPECT_EQ(77, copy.m_status);
}

// Built from a repository file: the file row the file list makes of it,
// with the status, and the given version's time and number.
TEST(CRollbackFileResult, FromARepositoryFile) {
    CRepositoryFile file;
    file.m_name = "main.c";
    file.m_fileType = 5;
    file.m_size = 2048;
    // Version 9 and the 2021 check-in differ from the 7 and 2022 of the version below, so a result
    // that took the file's own values would fail the checks.
    file.m_currentVersion = "9";
    file.m_lastCheckin.SetDateTime(2021, 2, 2, 2, 2, 2);
    auto* note = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1001);
    note->SetText(CZQString("note"));
    file.AddCustomFieldValue(note);
    CMOXVersionInfo version;
    version.m_localVersion = 7;
    version.m_date.SetDateTime(2022, 3, 4, 5, 6, 7);
    const CMOXFileListObj row(&file, CZQString("Main/src"), CZQString("ann"), true);
    CZQReqBuffer expected;
    row.WriteMembersToReqBuffer(expected);
    const CMOXVersionInfo* const givens[] = {&version, nullptr};
    for (const CMOXVersionInfo* given : givens) {
        SCOPED_TRACE(given ? "with a version" : "without a version");
        const CRollbackFileResult r(&file, CZQString("Main/src"), CZQString("ann"), given, kRollbackRestore);
        EXPECT_EQ(kRollbackRestore, r.m_status);
        // The number 7 in m_localVersion becomes the text "7". Without a version the text is empty
        // and the time unset; neither falls back to the file's 9 or its check-in.
        EXPECT_EQ(given ? "7" : "", Text(r.m_version));
        EXPECT_EQ(given != nullptr, r.m_timestamp.IsDateTimeSet());
        if (given) {
            EXPECT_EQ(kCompareEqual, r.m_timestamp.CompareValues(version.m_date, true));
        }
        EXPECT_EQ("main.c", Text(r.m_name));
        EXPECT_EQ("Main/src", Text(r.m_repositoryPath));
        ASSERT_NE(nullptr, r.GetCustomFieldValues());
        EXPECT_EQ(1u, r.GetCustomFieldValues()->GetCount());
        CZQReqBuffer base;
        // The qualified call runs the base writer even where the method is overridden. Status,
        // time and version stay out, so the bytes can be compared with those of the plain row.
        r.CMOXFileListObj::WriteMembersToReqBuffer(base);
        EXPECT_EQ(tmoxtest::Details(expected), tmoxtest::Details(base));
    }
}

TEST(CRollbackFileResultList, EmptyListIsItsCountAndReadsAppend) {
    CRollbackFileResultList list;
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    EXPECT_EQ(std::string(4, '\0'), tmoxtest::Details(b));

    CRollbackFileResultList two;
    // With both flags false the records go in as they come, b before a, so the read below can show
    // that it doesn't sort by name.
    two.AddMOXFileListObjToList(Result("Main", "b", 5), false, false);
    two.AddMOXFileListObjToList(Result("Main", "a", 4), false, false);
    CZQReqBuffer w;
    two.WriteToReqBuffer(w);
    w.ResetCursor();
    CRollbackFileResultList back;
    back.AddMOXFileListObjToList(Result("Main", "held", 2), false, false);
    ASSERT_TRUE(back.ReadFromReqBuffer(w));
    // Wire order becomes list order, behind what the list held.
    EXPECT_EQ("held,b,a", Names(back));
    EXPECT_EQ(0u, w.GetRemaining());

    // A count larger than the records that follow fails, keeping what read.
    CZQReqBuffer cut;
    // No record follows this count, so what was read before the failure is nothing and the list
    // stays empty.
    cut += static_cast<unsigned int>(1000000);
    cut.ResetCursor();
    CRollbackFileResultList none;
    EXPECT_FALSE(none.ReadFromReqBuffer(cut));
    EXPECT_EQ(0u, none.GetCount());
}

TEST(CRollbackFileResultList, FindIgnoresCaseAndRepositories) {
    CRollbackFileResultList list;
    // This repository has the path and name searched for, case aside, yet the first search gives
    // null. Status 5 then shows that the file was found and not the repository, which has 4.
    list.AddMOXFileListObjToList(Result("main/SRC", "A.C", 4, true), false, false);
    EXPECT_EQ(nullptr, list.FindRollbackFileResult("Main/src", "a.c"));
    list.AddMOXFileListObjToList(Result("main/SRC", "A.C", 5), false, false);
    CRollbackFileResult* found = list.FindRollbackFileResult("Main/src", "a.c");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(5, found->m_status);
    // A duplicate is refused and stays the caller's.
    std::unique_ptr<CRollbackFileResult> dup(Result("MAIN/src", "a.c", 7));
    // The true third flag asks for the duplicate check, and MAIN/src with a.c matches main/SRC
    // with A.C. Passing dup.get() keeps the unique_ptr as owner, so the refused record is still
    // deleted.
    EXPECT_FALSE(list.AddMOXFileListObjToList(dup.get(), false, true));
    EXPECT_FALSE(list.AddMOXFileListObjToList(nullptr, false, false));
    EXPECT_EQ(2u, list.GetCount());
}

TEST(CRollbackFileResultList, SortOrder) {
    struct Row {
        const char* what;
        // As primary key, 0 is status and 2 is name. With 2, r comes before sub although its
        // status 9 is above sub's 2.
        int16_t direction, primary, secondary;
        const char* order;
    } rows[] = {
        // Path first, repositories first within a path, then status, then name.
        {"default", 1, 0, -1, "sub,r,y,x,z"},
        // Direction 2 keeps the path order and reverses the rest.
        {"descending", 2, 0, -1, "x,y,r,sub,z"},
        {"by name", 1, 2, -1, "r,sub,x,y,z"},
        {"status then nothing", 1, 0, 3, "sub,r,y,x,z"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRollbackFileResultList list;
        // The keys must be set before the adds, because a true second flag places each record by
        // them as it goes in.
        list.m_direction = row.direction;
        list.m_primaryKey = row.primary;
        list.m_secondaryKey = row.secondary;
        // z has the lowest status, 1, but ends each expected order because its path Main/b follows
        // Main/a. In the default row the repositories sub (2) and r (9) lead, then the files y (4)
        // and x (5).
        list.AddMOXFileListObjToList(Result("Main/b", "z", 1), true, false);
        list.AddMOXFileListObjToList(Result("Main/a", "x", 5), true, false);
        list.AddMOXFileListObjToList(Result("Main/a", "y", 4), true, false);
        list.AddMOXFileListObjToList(Result("Main/a", "r", 9, true), true, false);
        list.AddMOXFileListObjToList(Result("Main/a", "sub", 2, true), true, false);
        EXPECT_EQ(row.order, Names(list));
    }
}

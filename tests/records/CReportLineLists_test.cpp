// The report line lists the server returns and the factory that reads them:
// each list's body against literal bytes, counts at the bytes that remain
// and one past, lists cut short, and the factory with every type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CHistoryReportLineList.h"
#include "records/CListReportLineList.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEvent.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CReportLineList.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CWorkflowReportLineList.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using namespace tmoxtest;

// The body carries no type, so the caller names it. ResetCursor puts reading back at the first
// byte after the bytes were added. The factory returns an owning raw pointer, or null when it
// refuses; left is taken straight after, so it tells how much the factory consumed in either case.
std::unique_ptr<CReportLineList> Made(int32_t type, const std::string& bytes, uint32_t* left = nullptr) {
    CZQReqBuffer buffer;
    buffer.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    buffer.ResetCursor();
    std::unique_ptr<CReportLineList> list(CReportLineList::CreateReportLineListObj(type, buffer));
    if (left) *left = buffer.GetRemaining();
    return list;
}

// Gives the body alone, in the form Made accepts, so a test can compare what it read with what is
// written back.
template <class List>
std::string Body(const List& list) {
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    return Details(buffer);
}

// A list body and whether the factory makes a list of it.
struct BodyRow {
    const char* what;
    std::string bytes;
    bool made;
};

// Only looks at whether a list was made. Bytes left over in an accepted row are not reported;
// tests that care pass left to Made.
void ExpectMade(int32_t type, const std::vector<BodyRow>& rows) {
    for (const BodyRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.made, Made(type, row.bytes) != nullptr);
    }
}

constexpr double kDaySeconds = 86400.0;
// The seconds of 2026-12-19 00:00 UTC.
const double kDay = CVRDateTime(2026, 12, 19).GetDateTimeAsDouble();

// The date-time at seconds.
CVRDateTime At(double seconds) {
    // The argument counts seconds on the same scale as kDay, so At(kDay + kDaySeconds) is midnight
    // of 2026-12-20.
    CVRDateTime date;
    date.SetBaseDateTimeFromDouble(seconds);
    return date;
}

// A set date-time is a flag byte and eight bytes of seconds, 9 in all. The count array follows
// with its item size and item count, so a line with no counts is 17 bytes.
std::string WorkflowLine(double when, std::initializer_list<uint32_t> counts) {
    return Date(true, when) + IdArray(counts);
}

// History lines made from the records they describe: a branch by its name,
// a repository by its name and its path from the mainline, a file by its
// name, its path and its one-byte file type read as signed; the list body
// against its bytes.
TEST(HistoryReportLineList, LinesFromRecordsMatchTheirBytes) {
    CMOXBranch branch;
    branch.m_name = "Dev";
    CRepositoryObjStub main;
    main.m_name = "Main";
    auto* sub = new CRepositoryObjStub();
    sub->m_name = "sub";
    // The path of a line comes from these links: sub inside main gives "Main/sub", and the file
    // below adds its own name to it.
    ASSERT_TRUE(main.AddSubRepositoryObj(sub, true));
    const struct {
        uint8_t stored;
        int16_t line;
    } types[] = {{2, 2}, {127, 127}, {128, -128}, {255, -1}};
    // A stored byte above 127 turns negative in the line: 128 becomes 128 - 256 = -128 and 255
    // becomes -1.
    for (const auto& t : types) {
        auto* file = new CRepositoryFile();
        file->m_name = "c.txt";
        file->m_fileType = t.stored;
        ASSERT_TRUE(sub->AddRepositoryFile(file, true));
        EXPECT_EQ(t.line, CHistoryReportLine(*file).m_fileType) << int(t.stored);
        // Taking the file out again lets the next round add another under the same name. The
        // pointer is not used after this.
        EXPECT_TRUE(sub->RemoveRepositoryFile(file->m_name));
    }
    auto* file = new CRepositoryFile();
    file->m_name = "c.txt";
    file->m_fileType = 2;
    ASSERT_TRUE(sub->AddRepositoryFile(file, true));

    CHistoryReportLineList lines;
    lines.AddBranchTypeLine(branch);
    lines.AddRepoTypeLine(*sub);
    lines.AddFileTypeLine(*file);
    // The same two kinds of line made from a name and a path given as text, with no record behind
    // them.
    lines.AddRepoTypeLine("top", "Top");
    lines.AddFileTypeLine("d.txt", "Top/d.txt", 5);
    lines.AddReportLine(CHistoryReportLine::kBranch);
    // The two are "sub", made from a record, and "top", made from text; branch and file lines do
    // not count.
    EXPECT_EQ(2u, lines.GetItemTypeCount(CHistoryReportLine::kRepository));
    // The file type takes two bytes in a line although the record keeps it in one, hence the cast
    // to uint16_t.
    auto line = [](int32_t type, const char* name, const char* path, int16_t fileType) {
        return U32(static_cast<uint32_t>(type)) + Str(name) + Str(path) + U32(0) + U16(static_cast<uint16_t>(fileType));
    };
    EXPECT_EQ(U32(6) + line(1, "Dev", "", 0) + line(2, "sub", "Main/sub", 0) + line(3, "c.txt", "Main/sub/c.txt", 2) +
                  line(2, "top", "Top", 0) + line(3, "d.txt", "Top/d.txt", 5) + line(1, "", "", 0),
              Body(lines));
    // A file outside any repository has no path.
    CRepositoryFile loose;
    loose.m_name = "e.txt";
    const CHistoryReportLine alone(loose);
    EXPECT_EQ(3, alone.m_itemType);
    EXPECT_EQ("e.txt", Text(alone.m_name));
    EXPECT_EQ("", Text(alone.m_path));
    // No lines: the four bytes of the count.
    CHistoryReportLineList none;
    EXPECT_EQ(U32(0), Body(none));
    ASSERT_NE(nullptr, Made(CReportLineList::kHistory, U32(0)));
}

// Taking over the events that destroy nothing: a destroyed branch, file or
// repository stays behind, and so does an empty position.
TEST(HistoryReportLineList, DestroyEventsStayBehind) {
    // The rows show that types 22, 23 and 24 stay and the others used are taken. Both lists keep
    // their order: from {22, 1, 24, 23} the line gets 1 and the source keeps 22, 24, 23.
    const struct {
        const char* what;
        std::vector<int16_t> types;  // 0: an empty position
        std::vector<int16_t> taken, left;
    } rows[] = {
        {"a destroyed file between", {4, 23, 7}, {4, 7}, {23}},
        {"each destroy kind", {22, 1, 24, 23}, {1}, {22, 24, 23}},
        {"an empty position", {0, 4}, {4}, {0}},
        {"nothing to take", {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CMOXEventList from;
        for (int16_t type : row.types) {
            if (type == 0) {
                void* none = nullptr;
                // Inserts one null pointer at the end. The address of the pointer is passed
                // because the function takes an array of items.
                from.InsertItemsAt(1, LArray::index_Last, &none);
            } else {
                ASSERT_TRUE(from.AddMOXEventToList(CMOXEvent::ConstructEventOfType(type), false));
            }
        }
        CHistoryReportLine line(CHistoryReportLine::kFile);
        // An event the line held already stays first.
        line.m_events.AddMOXEventToList(CMOXEvent::ConstructEventOfType(2), false);
        line.StealNonDestroyedEventsFromList(from);
        std::vector<int16_t> taken, left;
        // Starts at 2 because position 1 is the event the line already held, which is checked by
        // itself below.
        for (uint32_t i = 2; i <= line.m_events.GetCount(); ++i)
            taken.push_back(static_cast<int16_t>(line.m_events.FetchMOXEventAt(i)->GetEventType()));
        for (uint32_t i = 1; i <= from.GetCount(); ++i) {
            const CMOXEvent* e = from.FetchMOXEventAt(i);
            // An empty position is recorded as 0, the same mark the rows use for it.
            left.push_back(e ? static_cast<int16_t>(e->GetEventType()) : 0);
        }
        EXPECT_EQ(2, line.m_events.FetchMOXEventAt(1)->GetEventType());
        EXPECT_EQ(row.taken, taken);
        EXPECT_EQ(row.left, left);
    }
}

TEST(WorkflowReportLineList, BodyMatchesItsBytesAndReadsBack) {
    // State names come first with their count, then the lines with theirs. The lines have two and
    // three counts while there are two states, so a line's length is not tied to the number of
    // names.
    const std::string bytes = U32(2) + Str("Open") + Str("<No State>") + U32(2) + WorkflowLine(kDay, {3, 0}) +
                              WorkflowLine(kDay + kDaySeconds, {1, 2, 9});
    // Starts at 1 so that the 0 expected below can only come from the buffer having been read to
    // its end.
    uint32_t left = 1;
    std::unique_ptr<CReportLineList> made = Made(CReportLineList::kWorkflow, bytes, &left);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0u, left);
    // The cast to the concrete class gives null if the factory chose another class for this type.
    auto* list = dynamic_cast<CWorkflowReportLineList*>(made.get());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(CReportLineList::kWorkflow, list->GetReportLineListType());
    EXPECT_EQ(2u, list->m_stateNames.GetCount());
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ(3u, list->GetWorkflowReportLineAt(2)->GetCountCount());
    EXPECT_EQ(9u, list->GetWorkflowReportLineAt(2)->GetCountAt(3));
    // Positions run from 1 to the count; 0 and 3 lie just outside and give null.
    EXPECT_EQ(nullptr, list->GetWorkflowReportLineAt(0));
    EXPECT_EQ(nullptr, list->GetWorkflowReportLineAt(3));
    EXPECT_EQ(bytes, Body(*list));
    // No lines: only the state names.
    std::unique_ptr<CReportLineList> empty = Made(CReportLineList::kWorkflow, U32(1) + Str("Open") + U32(0));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(1u, static_cast<CWorkflowReportLineList*>(empty.get())->m_stateNames.GetCount());
    EXPECT_EQ(0u, static_cast<CWorkflowReportLineList*>(empty.get())->GetCount());
}

TEST(WorkflowReportLineList, CountsBeyondTheBytesThatRemainAreRefused) {
    // The smallest line is 17 bytes: a date-time and an empty count array.
    const std::string line = WorkflowLine(kDay, {});
    // Two smallest lines are 34 bytes, so a count of 3, needing 51, is refused. Two names without
    // a line count after them are refused for the missing count, not for the names. Count arrays
    // must hold 4-byte items: an array of 2-byte items is turned down even though its bytes are
    // all there.
    ExpectMade(CReportLineList::kWorkflow, {
        {"lines at the limit", U32(0) + U32(2) + line + line, true},
        {"one line past", U32(0) + U32(3) + line + line, false},
        {"names at the limit", U32(2) + Str("") + Str(""), false /* no line count follows */},
        {"names at the limit, then lines", U32(1) + U32(0) + U32(0), true},
        {"one name past", U32(3) + Str("") + Str(""), false},
        {"a huge line count", U32(0) + U32(0xFFFFFFFFu) + line, false},
        {"counts past their bytes", U32(0) + U32(1) + Date(true, kDay) + U32(4) + U32(2) + U32(7), false},
        {"counts of 2-byte items", U32(0) + U32(1) + Date(true, kDay) + U32(2) + U32(1) + U16(7), false},
        {"a date cut short", U32(0) + U32(1) + U8(1) + U32(0), false},
    });
}

TEST(WorkflowReportLineList, FindsTheLineOfADayAndOrdersLinesByDay) {
    for (uint32_t lines : {3u, 9u, 10u, 25u}) {
        SCOPED_TRACE(lines);
        CWorkflowReportLineList list;
        for (uint32_t i = 0; i < lines; ++i) {
            list.AddLine(new CWorkflowReportByDateLine(At(kDay + i * kDaySeconds)));
        }
        for (uint32_t i = 0; i < lines; ++i) {
            // The added 43,217 seconds make the time 12:00:17, so the lookup has to go by day and
            // ignore the time. It must return the very line that was added, not an equal one.
            EXPECT_EQ(list.GetWorkflowReportLineAt(i + 1), list.GetDateLineForDate(At(kDay + i * kDaySeconds + 43217)))
                << i;
        }
        // The day after the last line and the day before the first have no line, whatever the
        // length of the list.
        EXPECT_EQ(nullptr, list.GetDateLineForDate(At(kDay + lines * kDaySeconds)));
        EXPECT_EQ(nullptr, list.GetDateLineForDate(At(kDay - kDaySeconds)));
    }
    // a is 00:01 and b 23:00 of the same day, so they compare equal; c is midnight of the next
    // day. A line with no date comes before a dated one, and so does a null pointer; two nulls are
    // equal.
    CWorkflowReportByDateLine a(At(kDay + 60)), b(At(kDay + 23 * 3600)), c(At(kDay + kDaySeconds)), unset;
    EXPECT_EQ(0, CWorkflowReportLineList::Compare(&a, &b));
    EXPECT_EQ(-1, CWorkflowReportLineList::Compare(&a, &c));
    EXPECT_EQ(1, CWorkflowReportLineList::Compare(&c, &a));
    EXPECT_EQ(-1, CWorkflowReportLineList::Compare(&unset, &a));
    EXPECT_EQ(1, CWorkflowReportLineList::Compare(&a, nullptr));
    EXPECT_EQ(-1, CWorkflowReportLineList::Compare(nullptr, &a));
    EXPECT_EQ(0, CWorkflowReportLineList::Compare(nullptr, nullptr));
}

TEST(WorkflowReportLineList, CountsGrowWithZerosWhenIncremented) {
    CWorkflowReportByDateLine line;
    // Positions start at 1. Counting at position 3 of an empty line first fills positions 1 and 2
    // with zeros, giving 0, 0, 1.
    line.IncrementCountAt(3);
    ASSERT_EQ(3u, line.GetCountCount());
    EXPECT_EQ(0u, line.GetCountAt(1));
    EXPECT_EQ(0u, line.GetCountAt(2));
    EXPECT_EQ(1u, line.GetCountAt(3));
    line.IncrementCountAt(3);
    line.IncrementCountAt(1);
    EXPECT_EQ(2u, line.GetCountAt(3));
    EXPECT_EQ(1u, line.GetCountAt(1));
    line.ReplaceEmptyWithZero(5);
    EXPECT_EQ(5u, line.GetCountCount());
    // Asking for fewer positions than the line has leaves it at five; it grows but does not
    // shrink.
    line.ReplaceEmptyWithZero(2);
    EXPECT_EQ(5u, line.GetCountCount());
}

// One security line: id, access array, section, second text, group.
std::string SecurityLine(uint32_t id, const std::string& access, const char* section, const char* second,
                         const char* group) {
    // The access array arrives as finished bytes, item size and count included, so that each
    // caller can choose the width of its items.
    return U32(id) + access + Str(section) + Str(second) + Str(group);
}

TEST(SecurityReportLineList, BodyMatchesItsBytesAndAccessReadsSigned) {
    // Four items of one byte. They are read as signed, so 0xFF is -1 and 0xFE is -2.
    const std::string oneByte = U32(1) + U32(4) + U8(1) + U8(2) + U8(0xFF) + U8(0xFE);
    // The second line stores its access in a 4-byte item, where 0xFFFFFFFE is again -2. Comparing
    // the body at the end shows that each line keeps the item width it was read with.
    const std::string bytes = U32(2) + Str("Devs") + Str("QA") + U32(2) +
                              SecurityLine(13, oneByte, "Server", "", "") +
                              SecurityLine(0, U32(4) + U32(1) + U32(0xFFFFFFFEu), "ann", "Ann", "Devs");
    uint32_t left = 1;
    std::unique_ptr<CReportLineList> made = Made(CReportLineList::kSecurityGroup, bytes, &left);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0u, left);
    auto* list = dynamic_cast<CSecurityReportCommandAccessLineList*>(made.get());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(2u, list->m_columnTitles.GetCount());
    ASSERT_EQ(2u, list->GetCount());
    const CSecurityReportCommandAccessLine* command = list->GetCommandAccessLineAt(1);
    EXPECT_FALSE(command->IsUserLine());
    ASSERT_EQ(4u, command->GetAccessCount());
    EXPECT_EQ(1, command->GetAccessAt(1));
    EXPECT_EQ(-1, command->GetAccessAt(3));
    EXPECT_EQ(-2, command->GetAccessAt(4));
    // The line has four values; asking for a fifth gives 0.
    EXPECT_EQ(0, command->GetAccessAt(5));
    const CSecurityReportCommandAccessLine* user = list->GetCommandAccessLineAt(2);
    EXPECT_TRUE(user->IsUserLine());
    EXPECT_EQ(-2, user->GetAccessAt(1));
    EXPECT_EQ("Devs", Text(user->m_groupName));
    EXPECT_EQ(nullptr, list->GetCommandAccessLineAt(3));
    EXPECT_EQ(bytes, Body(*list));
    // A new line's values are 1-byte items; setting keeps the low byte.
    CSecurityReportCommandAccessLine line;
    line.AddAccess(1);
    // 0x1FE does not fit in a byte. The low byte, 0xFE, is kept and reads back as -2.
    line.SetAccessAt(1, 0x1FE);
    // Positions 0 and 2 are outside a line with one value. Setting them does nothing: the count
    // stays 1 and the value is still -2.
    line.SetAccessAt(0, 1);
    line.SetAccessAt(2, 1);
    EXPECT_EQ(1u, line.GetAccessCount());
    EXPECT_EQ(-2, line.GetAccessAt(1));
    CZQReqBuffer written;
    line.WriteToReqBuffer(written);
    EXPECT_EQ(SecurityLine(0, U32(1) + U32(1) + U8(0xFE), "", "", ""), Details(written));
}

TEST(SecurityReportLineList, CountsBeyondTheBytesThatRemainAreRefused) {
    // The smallest line is 24 bytes: an id, an empty array and three empty strings.
    const std::string line = SecurityLine(1, U32(1) + U32(0), "", "", "");
    // The 24 bytes are four for the id, eight for the array's item size and count, and twelve for
    // three string lengths. Two lines fill 48 bytes, so a count of 3 is refused. Three titles need
    // at least 12 bytes and only 8 follow. The array claiming 30 items has one byte, and the group
    // name claiming 9 characters has none.
    ExpectMade(CReportLineList::kSecurityGroup, {
        {"lines at the limit", U32(0) + U32(2) + line + line, true},
        {"one line past", U32(0) + U32(3) + line + line, false},
        {"titles at the limit", U32(1) + Str("") + U32(0), true},
        {"one title past", U32(3) + Str("") + U32(0), false},
        {"access values past their bytes", U32(0) + U32(1) + U32(1) + U32(1) + U32(30) + U8(1), false},
        {"a group name cut short", U32(0) + U32(1) + U32(1) + U32(1) + U32(0) + Str("") + Str("") + U32(9), false},
    });
}

// The caller receives a raw pointer. The tests either keep it in a unique_ptr or hand it to a
// report line and from then on delete only the line.
CMOXFileListObj* Item(const char* repo, const char* name, bool repository = false, int16_t type = 2) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repo;
    item->m_name = name;
    item->m_fileType = type;
    if (repository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

std::string ItemBytes(const CMOXFileListObj& item) {
    // The item writes its own bytes, so the report tests check where an item stands in a line, not
    // how the item itself is laid out.
    CZQReqBuffer buffer;
    item.WriteMembersToReqBuffer(buffer);
    return Details(buffer);
}

TEST(CodeReviewCoverageReportLineList, BodyMatchesItsBytesAndCountsAreBounded) {
    std::unique_ptr<CMOXFileListObj> item(Item("Main/src", "a.c"));
    // Four strings and then the item. The last string holds several reviews in one text, divided
    // by a newline, and must come back undivided.
    const std::string line = Str("Main") + Str("1-2") + Str("3") + Str("CR 1\nCR 2") + ItemBytes(*item);
    const std::string bytes = U32(1) + line;
    std::unique_ptr<CReportLineList> made = Made(CReportLineList::kCodeReviewCoverage, bytes);
    ASSERT_NE(nullptr, made);
    auto* list = static_cast<CCodeReviewCoverageReportLineList*>(made.get());
    ASSERT_EQ(1u, list->GetCount());
    EXPECT_EQ("CR 1\nCR 2", Text(list->GetCodeReviewCoverageReportLineAt(1)->m_codeReviews));
    EXPECT_EQ("a.c", Text(list->GetCodeReviewCoverageReportLineAt(1)->m_item->m_name));
    EXPECT_EQ(bytes, Body(*list));
    // The smallest line is four empty strings and the smallest item.
    const std::string least = Str("") + Str("") + Str("") + Str("") + ItemBytes(CMOXFileListObj());
    // The 16 bytes are the lengths of four empty strings. If a default item stopped being the
    // smallest one, this would fail before the limit rows could mislead.
    ASSERT_EQ(16 + CMOXFileListObj::kMinWireSize, least.size());
    ExpectMade(CReportLineList::kCodeReviewCoverage, {
        {"lines at the limit", U32(2) + least + least, true},
        {"one line past", U32(3) + least + least, false},
        {"an item cut short", U32(1) + least.substr(0, least.size() - 1), false},
    });
}

TEST(CodeReviewCoverageReportLineList, OrderRepositoriesFirstThenTheColumns) {
    using List = CCodeReviewCoverageReportLineList;
    // The list exists only to carry the sorting. Both lines are deleted after the comparison, so
    // each pair of lines can be compared once.
    const auto compare = [](MOXFileReportOrder::Sorting sorting, CCodeReviewCoverageReportLine* a,
                            CCodeReviewCoverageReportLine* b) {
        List list(sorting, nullptr, nullptr);
        const CompareResult r = list.Compare(a, b);
        delete a;
        delete b;
        return static_cast<int>(r);
    };
    const auto line = [](CMOXFileListObj* item) { return new CCodeReviewCoverageReportLine("Main", item); };
    // Being a repository outweighs the name: "z" as a repository precedes the file "a", and a
    // descending sort turns that round. Where the chosen column ties, the file type and then the
    // extension decide: "a.h" follows "b.c" because h comes after c. The name is not consulted
    // after that, so "a.c" and "b.c" are equal unless a secondary column sorts by name.
    struct Row {
        const char* what;
        MOXFileReportOrder::Sorting sorting;
        CMOXFileListObj* a;
        CMOXFileListObj* b;
        int expected;
    } rows[] = {
        {"repository before file", {List::kFilename, true}, Item("M", "z", true), Item("M", "a"), -1},
        {"descending: files before repositories", {List::kFilename, false}, Item("M", "z", true), Item("M", "a"), 1},
        {"by name ignoring case", {List::kFilename, true}, Item("M", "B.c"), Item("M", "a.c"), 1},
        {"UTF-8 before UTF-16", {List::kType, true}, Item("M", "a", false, 6), Item("M", "b", false, 5), 1},
        {"equal types by extension", {List::kRepository, true}, Item("M", "a.h"), Item("M", "b.c"), 1},
        {"equal types and extensions", {List::kType, true}, Item("M", "a.c"), Item("M", "b.c"), 0},
        {"secondary tie on the type column", {List::kRepository, true, List::kType, true}, Item("M", "a.c"), Item("M", "b.c"), 0},
        {"secondary descending", {List::kRepository, true, List::kFilename, false}, Item("M", "a"), Item("M", "b"), 1},
        {"custom field: only the tie-break", {1005, false}, Item("M", "a.h"), Item("M", "b.c"), 1},
        {"no item", {List::kFilename, true}, nullptr, Item("M", "a"), 0},
    };
    // Column 1005 sorts descending, yet "a.h" still follows "b.c" as in the ascending row, so the
    // direction does not reverse the tie-break. A line without an item compares equal to any line
    // it is set against here.
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.expected, compare(row.sorting, line(row.a), line(row.b)));
    }
    // Sorting keeps the order of equal lines.
    List list({List::kFilename, true}, nullptr, nullptr);
    // "A" and "a" are equal when case is ignored, and "A" was added first, so a stable sort yields
    // "Aabc"; an unstable one could yield "aAbc".
    for (const char* name : {"b", "A", "c", "a"}) list.AddLine(line(Item("M", name)));
    list.Sort();
    std::string order;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) order += Text(list.GetCodeReviewCoverageReportLineAt(i)->m_item->m_name);
    EXPECT_EQ("Aabc", order);
}

TEST(AuditLogReportLineList, BodyMatchesItsBytesAndTheEventByteIsChecked) {
    std::unique_ptr<CMOXFileListObj> item(Item("Main/src", "a.c"));
    CMOXAuditLogEvent event;
    event.m_signedUserName = "ann";
    event.m_action = 2;
    CZQReqBuffer eventBuffer;
    event.WriteToReqBuffer(eventBuffer);
    // The byte after the item tells whether an event follows: 1 with the event's bytes behind it,
    // or 0 with nothing. Both forms are in the list, so the second line also shows that reading
    // the first stopped at the right place.
    const std::string withEvent = Str("Main") + Str("Valid") + ItemBytes(*item) + U8(1) + Details(eventBuffer);
    const std::string without = Str("Main") + Str("") + ItemBytes(*item) + U8(0);
    const std::string bytes = U32(2) + withEvent + without;
    std::unique_ptr<CReportLineList> made = Made(CReportLineList::kAuditLog, bytes);
    ASSERT_NE(nullptr, made);
    auto* list = static_cast<CMOXAuditLogReportLineList*>(made.get());
    ASSERT_EQ(2u, list->GetCount());
    ASSERT_NE(nullptr, list->GetAuditLogReportLineAt(1)->m_event);
    EXPECT_EQ("ann", Text(list->GetAuditLogReportLineAt(1)->m_event->m_signedUserName));
    EXPECT_EQ(nullptr, list->GetAuditLogReportLineAt(2)->m_event);
    EXPECT_EQ(bytes, Body(*list));
    const std::string least = Str("") + Str("") + ItemBytes(CMOXFileListObj()) + U8(0);
    // The 9 bytes are two string lengths and the presence byte.
    ASSERT_EQ(9 + CMOXFileListObj::kMinWireSize, least.size());
    // A presence byte of 2 is refused, not taken as a yes. The last row ends inside the event, one
    // byte before its end, and the whole list is refused for it.
    ExpectMade(CReportLineList::kAuditLog, {
        {"lines at the limit", U32(2) + least + least, true},
        {"one line past", U32(3) + least + least, false},
        {"a presence byte of 2", U32(1) + least.substr(0, least.size() - 1) + U8(2), false},
        {"an event cut short", U32(1) + withEvent.substr(0, withEvent.size() - 1), false},
    });
}

TEST(AuditLogReportLineList, LinesWithoutAnEventComeFirstOnEventColumns) {
    using List = CMOXAuditLogReportLineList;
    const auto line = [](const char* name, bool event, const char* user) {
        // The user name is used only when an event is made. The line is handed both the item and
        // the event, and the test releases neither itself.
        auto* e = event ? new CMOXAuditLogEvent() : nullptr;
        if (e) e->m_signedUserName = user;
        return std::unique_ptr<CMOXAuditLogReportLine>(new CMOXAuditLogReportLine("Main", Item("M", name), e));
    };
    const auto none = line("a", false, ""), ann = line("b", true, "ann"), bob = line("c", true, "Bob");
    // These three columns read from the event, so a line without one needs a place of its own:
    // before the lines that have one, and equal to another line without.
    for (uint32_t column : {uint32_t(List::kAction), uint32_t(List::kSignedUsername), uint32_t(List::kSignedFullName)}) {
        SCOPED_TRACE(column);
        List list({column, true}, nullptr, nullptr);
        EXPECT_EQ(kCompareLess, list.CompareItemsBy(column, *none, *ann));
        EXPECT_EQ(kCompareGreater, list.CompareItemsBy(column, *bob, *none));
        EXPECT_EQ(kCompareEqual, list.CompareItemsBy(column, *none, *none));
    }
    // "ann" precedes "Bob" only if case is ignored; by character code the capital B would come
    // first.
    List byUser({List::kSignedUsername, true}, nullptr, nullptr);
    EXPECT_EQ(kCompareLess, byUser.Compare(ann.get(), bob.get()));
    // A custom field column leaves the order to the branch tie-break.
    List byField({1000, true}, nullptr, nullptr);
    EXPECT_EQ(kCompareEqual, byField.Compare(ann.get(), bob.get()));
    // Both lines were made with the branch "Main", so sorting by branch leaves them equal, and so
    // does the tie-break used above.
    List byBranch({List::kBranch, true}, nullptr, nullptr);
    EXPECT_EQ(kCompareEqual, byBranch.Compare(ann.get(), bob.get()));
}

TEST(ReportLineListFactory, EveryTypeHasItsClassAndOthersMakeNoList) {
    struct Row {
        int32_t type;
        std::string body;
        bool made;
    } rows[] = {
        {CReportLineList::kHistory, U32(0), true},
        {CReportLineList::kTrend, U32(1) + U16(1) + U16(0) + U16(0) + U32(0), true},
        {CReportLineList::kWorkflow, U32(0) + U32(0), true},
        {CReportLineList::kList, U32(0), true},
        {CReportLineList::kSecurityGroup, U32(0) + U32(0), true},
        {CReportLineList::kCodeReviewCoverage, U32(0), true},
        {CReportLineList::kAuditLog, U32(0), true},
        {CReportLineList::kNone, U32(0) + U32(0), false},
        {8, U32(0) + U32(0), false},
        {-1, U32(0) + U32(0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // A start of 99 matches no row's size, so the checks below cannot pass on a value that was
        // never set.
        uint32_t left = 99;
        std::unique_ptr<CReportLineList> list = Made(row.type, row.body, &left);
        EXPECT_EQ(row.made, list != nullptr);
        if (list) {
            EXPECT_EQ(row.type, list->GetReportLineListType());
            EXPECT_EQ(0u, left);
        } else {
            // Nothing is read for a type without a class.
            EXPECT_EQ(row.body.size(), left);
        }
        // Cut short by one byte, no list is made.
        EXPECT_EQ(nullptr, Made(row.type, row.body.substr(0, row.body.size() - 1)));
    }
}

// The writers of the file and history lists give the buffer the growth
// step of large lists before their lines; an empty list is its 4-byte count.
TEST(ReportLineListWriters, GiveTheBufferTheirGrowthStep) {
    for (const int32_t type : {CReportLineList::kHistory, CReportLineList::kList, CReportLineList::kCodeReviewCoverage,
                               CReportLineList::kAuditLog}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CReportLineList> list = Made(type, U32(0));
        ASSERT_NE(nullptr, list);
        CZQReqBuffer buffer;
        // A new buffer must start with another block size; otherwise the check after the write
        // would pass even if the writer set nothing.
        ASSERT_NE(CReportLineList::kWriteBlock, buffer.GetBlockSize());
        list->WriteToReqBuffer(buffer);
        // The step is set even though there are no lines, so a writer may not skip it for an empty
        // list.
        EXPECT_EQ(CReportLineList::kWriteBlock, buffer.GetBlockSize());
        EXPECT_EQ(U32(0), Details(buffer));
    }
}

}  // namespace

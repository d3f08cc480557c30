// The report line lists the server returns and the factory that reads them:
// each list's body against literal bytes, counts at the bytes that remain
// and one past, lists cut short, and the factory with every type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CHistoryReportLineList.h"
#include "records/CListReportLineList.h"
#include "records/CReportLineList.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CWorkflowReportLineList.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using namespace tmoxtest;

std::unique_ptr<CReportLineList> Made(int32_t type, const std::string& bytes, uint32_t* left = nullptr) {
    CZQReqBuffer buffer;
    buffer.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    buffer.ResetCursor();
    std::unique_ptr<CReportLineList> list(CReportLineList::CreateReportLineListObj(type, buffer));
    if (left) *left = buffer.GetRemaining();
    return list;
}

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
    CVRDateTime date;
    date.SetBaseDateTimeFromDouble(seconds);
    return date;
}

std::string WorkflowLine(double when, std::initializer_list<uint32_t> counts) {
    return Date(true, when) + IdArray(counts);
}

TEST(WorkflowReportLineList, BodyMatchesItsBytesAndReadsBack) {
    const std::string bytes = U32(2) + Str("Open") + Str("<No State>") + U32(2) + WorkflowLine(kDay, {3, 0}) +
                              WorkflowLine(kDay + kDaySeconds, {1, 2, 9});
    uint32_t left = 1;
    std::unique_ptr<CReportLineList> made = Made(CReportLineList::kWorkflow, bytes, &left);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0u, left);
    auto* list = dynamic_cast<CWorkflowReportLineList*>(made.get());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(CReportLineList::kWorkflow, list->GetReportLineListType());
    EXPECT_EQ(2u, list->m_stateNames.GetCount());
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ(3u, list->GetWorkflowReportLineAt(2)->GetCountCount());
    EXPECT_EQ(9u, list->GetWorkflowReportLineAt(2)->GetCountAt(3));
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
            EXPECT_EQ(list.GetWorkflowReportLineAt(i + 1), list.GetDateLineForDate(At(kDay + i * kDaySeconds + 43217)))
                << i;
        }
        EXPECT_EQ(nullptr, list.GetDateLineForDate(At(kDay + lines * kDaySeconds)));
        EXPECT_EQ(nullptr, list.GetDateLineForDate(At(kDay - kDaySeconds)));
    }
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
    line.ReplaceEmptyWithZero(2);
    EXPECT_EQ(5u, line.GetCountCount());
}

// One security line: id, access array, section, second text, group.
std::string SecurityLine(uint32_t id, const std::string& access, const char* section, const char* second,
                         const char* group) {
    return U32(id) + access + Str(section) + Str(second) + Str(group);
}

TEST(SecurityReportLineList, BodyMatchesItsBytesAndAccessReadsSigned) {
    const std::string oneByte = U32(1) + U32(4) + U8(1) + U8(2) + U8(0xFF) + U8(0xFE);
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
    line.SetAccessAt(1, 0x1FE);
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
    ExpectMade(CReportLineList::kSecurityGroup, {
        {"lines at the limit", U32(0) + U32(2) + line + line, true},
        {"one line past", U32(0) + U32(3) + line + line, false},
        {"titles at the limit", U32(1) + Str("") + U32(0), true},
        {"one title past", U32(3) + Str("") + U32(0), false},
        {"access values past their bytes", U32(0) + U32(1) + U32(1) + U32(1) + U32(30) + U8(1), false},
        {"a group name cut short", U32(0) + U32(1) + U32(1) + U32(1) + U32(0) + Str("") + Str("") + U32(9), false},
    });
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
        {CReportLineList::kNone, U32(0) + U32(0), false},
        {8, U32(0) + U32(0), false},
        {-1, U32(0) + U32(0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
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

}  // namespace

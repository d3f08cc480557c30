#include "records/CMOXAnnotationParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/CMOXEvent.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Events of a file: (type, version, seconds since 1970).
struct EventRow {
    int16_t type;
    const char* version;
    long seconds;
};

std::unique_ptr<CMOXEventList> Events(const std::vector<EventRow>& rows) {
    std::unique_ptr<CMOXEventList> list(new CMOXEventList());
    for (const EventRow& r : rows) {
        CMOXEvent* e = CMOXEvent::ConstructEventOfType(r.type);
        e->SetVersion(CZQString(r.version));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(r.seconds);
        e->SetTimestamp(when);
        list->AddMOXEventToList(e, false);
    }
    return list;
}

std::unique_ptr<CMOXEventList> FiveVersions() {
    return Events({{1, "1", 100}, {4, "2", 200}, {8, "2", 250}, {4, "3", 300}, {4, "4", 400}, {4, "5", 500}});
}

}  // namespace

TEST(CMOXAnnotationParameters, WireFormOfEachKindRoundTrips) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(86400);
    const tmoxtest::RoundTripRow rows[] = {
        {"empty",
         [](CZQReqBuffer& b) { CMOXAnnotationParameters(1).WriteMembersToReqBuffer(b); },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXAnnotationParameters p(0);
             EXPECT_TRUE(p.ReadMembersFromReqBuffer(in));
             p.WriteMembersToReqBuffer(out);
         }},
        {"version and label",
         [](CZQReqBuffer& b) {
             CMOXAnnotationParameters(0, new CMOXAnnotationParameterData_HistoricVersion(6),
                                      new CMOXAnnotationParameterData_Label(CZQString("REL")))
                 .WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXAnnotationParameters p;
             EXPECT_TRUE(p.ReadMembersFromReqBuffer(in));
             EXPECT_EQ(0, p.GetMode());
             EXPECT_EQ("REL", Text(p.GetLabelForStartingData()));
             EXPECT_EQ("", Text(p.GetLabelForAnnotatedData()));
             p.WriteMembersToReqBuffer(out);
         }},
        {"timestamp and state",
         [when](CZQReqBuffer& b) {
             CMOXAnnotationParameters(1, new CMOXAnnotationParameterData_Timestamp(&when),
                                      new CMOXAnnotationParameterData_State(7))
                 .WriteMembersToReqBuffer(b);
         },
         [](CZQReqBuffer& in, CZQReqBuffer& out) {
             CMOXAnnotationParameters p;
             EXPECT_TRUE(p.ReadMembersFromReqBuffer(in));
             std::unique_ptr<CMOXAnnotationParameters> copy(p.Clone());
             copy->WriteMembersToReqBuffer(out);
         }},
    };
    tmoxtest::ExpectRoundTrips(rows);

    CZQReqBuffer empty;
    CMOXAnnotationParameters(1).WriteMembersToReqBuffer(empty);
    EXPECT_EQ(std::string("\x01\x00\x00", 3), tmoxtest::Details(empty));
    // Version 6: presence, i16 kind 1, i32 kind 1, u32 6.
    CZQReqBuffer six;
    CMOXAnnotationParameters(1, new CMOXAnnotationParameterData_HistoricVersion(6)).WriteMembersToReqBuffer(six);
    EXPECT_EQ(std::string("\x01\x01\x01\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00", 13), tmoxtest::Details(six));
}

TEST(CMOXAnnotationParameters, UnknownKindOrShortBufferIsRefused) {
    struct Row {
        const char* name;
        std::string details;
    } rows[] = {
        {"kind 9", std::string("\x01\x01\x09\x00\x09\x00\x00\x00", 8)},
        {"cut value", std::string("\x01\x01\x01\x00\x01\x00\x00\x00\x06", 9)},
        {"no starting byte", std::string("\x01\x00", 2)},
    };
    for (const Row& row : rows) {
        CZQReqBuffer b;
        for (char c : row.details) b += static_cast<unsigned char>(c);
        b.ResetCursor();
        CMOXAnnotationParameters p(1, new CMOXAnnotationParameterData_HistoricVersion(3));
        EXPECT_FALSE(p.ReadMembersFromReqBuffer(b)) << row.name;
        EXPECT_EQ(nullptr, p.GetAnnotatedData()) << row.name;
    }
}

TEST(CMOXAnnotationParameters, FilteringResolvesAndChecksTheRange) {
    CVRDateTime at300;
    at300.SetDateTimeFromSeconds(300);
    struct Row {
        const char* name;
        uint8_t mode;
        CMOXAnnotationParameterData* annotated;
        CMOXAnnotationParameterData* starting;
        int32_t result;
        uint32_t since, upTo;
        const char* error;
    } rows[] = {
        {"nothing given", 1, nullptr, nullptr, 0, 0, 5, ""},
        {"reversed, swapped", 1, new CMOXAnnotationParameterData_HistoricVersion(2),
         new CMOXAnnotationParameterData_HistoricVersion(4), 0, 2, 4, ""},
        {"reversed, refused", 0, new CMOXAnnotationParameterData_HistoricVersion(2),
         new CMOXAnnotationParameterData_HistoricVersion(4), -1, 4, 2, "is greater than the version to annotate."},
        {"annotate version 1", 1, new CMOXAnnotationParameterData_HistoricVersion(1), nullptr, -1, 0, 1,
         "is the same as the show changes since version. Please select a range."},
        {"beyond the newest", 1, new CMOXAnnotationParameterData_HistoricVersion(7), nullptr, -1, 0, 7,
         "the selected version does not exist."},
        {"label", 1, new CMOXAnnotationParameterData_Label(CZQString("X")), nullptr, -1, 0, 0,
         "The label was not found on this file."},
        {"timestamp of a check-in", 1, new CMOXAnnotationParameterData_Timestamp(&at300), nullptr, 0, 0, 3, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto events = FiveVersions();
        CMOXAnnotationParameters p(row.mode, row.annotated, row.starting);
        uint32_t since = 0, upTo = 0;
        CZQString error;
        EXPECT_EQ(row.result, p.FilterMOXEventListByParameters(events.get(), nullptr, since, upTo, error));
        EXPECT_NE(std::string::npos, Text(error).find(row.error)) << Text(error);
        if (row.result == 0 || std::string(row.error).find("does not exist") != std::string::npos) {
            EXPECT_EQ(row.since, since);
            EXPECT_EQ(row.upTo, upTo);
        }
        if (row.result == 0) {
            // Only the versions of the range that made a version stay.
            for (uint32_t i = 1; i <= events->GetCount(); ++i) {
                const CMOXEvent* e = events->FetchMOXEventAt(i);
                EXPECT_NE(8, e->GetEventType());
                EXPECT_LE(static_cast<uint32_t>(e->GetVersion().AtoI()), row.upTo);
            }
        }
    }
    // A file with one version cannot be annotated.
    auto one = Events({{1, "1", 100}});
    CMOXAnnotationParameters p;
    uint32_t since = 0, upTo = 0;
    CZQString error;
    EXPECT_EQ(-1, p.FilterMOXEventListByParameters(one.get(), nullptr, since, upTo, error));
    EXPECT_EQ("The annotation cannot be performed because the file has only one version.", Text(error));
    // An end given on entry is used as it is.
    auto five = FiveVersions();
    CMOXAnnotationParameters given(1, new CMOXAnnotationParameterData_HistoricVersion(5));
    since = 0;
    upTo = 3;
    EXPECT_EQ(0, given.FilterMOXEventListByParameters(five.get(), nullptr, since, upTo, error));
    EXPECT_EQ(3u, upTo);
}

#include "records/CMOXAnnotationParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXVersionInfo.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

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

// A rollback of changes at version, carrying an event of the inner type
// (0: none).
CMOXEvent* Rollback(int16_t inner, const char* version) {
    auto* rollback = static_cast<CMOXEventRollbackChanges*>(CMOXEvent::ConstructEventOfType(39));
    rollback->SetVersion(CZQString(version));
    if (inner) {
        std::unique_ptr<CMOXEvent> carried(CMOXEvent::ConstructEventOfType(inner));
        carried->SetVersion(CZQString(version));
        rollback->SetResolutionEvent(carried.get());
    }
    return rollback;
}

std::vector<std::string> Versions(const CMOXEventList& events) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= events.GetCount(); ++i)
        out.push_back(std::to_string(events.FetchMOXEventAt(i)->GetEventType()) + "@" +
                      Text(events.FetchMOXEventAt(i)->GetVersion()));
    return out;
}

CVRDateTime At(long seconds) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(seconds);
    return when;
}

}  // namespace

TEST(CMOXAnnotationParameters, WireFormOfEachKindRoundTrips) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(86400);
    const tmoxtest::RoundTripRow rows[] = {
        {"empty", [](CZQReqBuffer& b) { CMOXAnnotationParameters(1).WriteMembersToReqBuffer(b); },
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
    CMOXAnnotationParameters(1, new CMOXAnnotationParameterData_HistoricVersion(6))
        .WriteMembersToReqBuffer(six);
    EXPECT_EQ(std::string("\x01\x01\x01\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00", 13),
              tmoxtest::Details(six));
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
         new CMOXAnnotationParameterData_HistoricVersion(4), -1, 4, 2,
         "is greater than the version to annotate."},
        {"annotate version 1", 1, new CMOXAnnotationParameterData_HistoricVersion(1), nullptr, -1, 0, 1,
         "is the same as the show changes since version. Please select a range."},
        {"beyond the newest", 1, new CMOXAnnotationParameterData_HistoricVersion(7), nullptr, -1, 0, 7,
         "the selected version does not exist."},
        {"version 0xFFFFFFFF", 1, new CMOXAnnotationParameterData_HistoricVersion(0xFFFFFFFFu), nullptr, -1, 0,
         0x7FFFFFFFu, "the selected version does not exist."},
        {"label", 1, new CMOXAnnotationParameterData_Label(CZQString("X")), nullptr, -1, 0, 0,
         "The label was not found on this file."},
        {"timestamp of a check-in", 1, new CMOXAnnotationParameterData_Timestamp(&at300), nullptr, 0, 0, 3,
         ""},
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
    // An end of 0xFFFFFFFF given on entry is a version that does not exist.
    for (const bool atSince : {false, true}) {
        SCOPED_TRACE(atSince ? "since" : "annotated");
        auto events = FiveVersions();
        since = atSince ? 0xFFFFFFFFu : 0;
        upTo = atSince ? 0 : 0xFFFFFFFFu;
        error = CZQString();
        CMOXAnnotationParameters ends(1);
        EXPECT_EQ(-1, ends.FilterMOXEventListByParameters(events.get(), nullptr, since, upTo, error));
        EXPECT_NE(std::string::npos, Text(error).find("the selected version does not exist.")) << Text(error);
    }
}

TEST(CMOXAnnotationParameters, OneEndResolvesToAVersion) {
    const std::string resolve = "CMOXAnnotationParameters::ParameterDataToVersionNumber - ";
    const CVRDateTime at50 = At(50), at250 = At(250), at300 = At(300), at350 = At(350);
    // Version 4 is the latest in state 3, version 2 in state 1.
    CMOXVersionInfoList versions;
    for (uint32_t v = 1; v <= 5; ++v) {
        auto* info = new CMOXVersionInfo();
        info->m_localVersion = v;
        info->m_internalVersion = CZQString::fromInt(static_cast<int>(v));
        info->m_stateID = v == 4 ? 3 : (v == 2 ? 1 : 2);
        versions.AddMOXVersionInfoToList(info);
    }
    enum List { kNone, kEmpty, kFive, kZeros };
    struct Row {
        const char* name;
        List events;
        CMOXAnnotationParameterData* data;
        int32_t result;
        std::string error;
    } rows[] = {
        {"no event list", kNone, new CMOXAnnotationParameterData_HistoricVersion(2), -2,
         resolve + "An error occurred accessing the history event list."},
        {"empty event list", kEmpty, new CMOXAnnotationParameterData_HistoricVersion(2), -2,
         resolve + "The event list is empty"},
        {"no data", kFive, nullptr, -3, ""},
        {"latest", kFive, new CMOXAnnotationParameterData(), 5, ""},
        {"latest of version 0 only", kZeros, new CMOXAnnotationParameterData(), -2,
         resolve + "Failed to determine latest version"},
        {"version, unchecked", kFive, new CMOXAnnotationParameterData_HistoricVersion(9), 9, ""},
        // A version past the signed range stays the highest number, never a
        // status or a negative version.
        {"version at the signed limit", kFive, new CMOXAnnotationParameterData_HistoricVersion(0x7FFFFFFFu),
         0x7FFFFFFF, ""},
        {"version one past the signed limit", kFive,
         new CMOXAnnotationParameterData_HistoricVersion(0x80000000u), 0x7FFFFFFF, ""},
        {"version 0xFFFFFFFF", kFive, new CMOXAnnotationParameterData_HistoricVersion(0xFFFFFFFFu), 0x7FFFFFFF,
         ""},
        {"unset time", kFive, new CMOXAnnotationParameterData_Timestamp(nullptr), -2,
         resolve + "No date/time was specified in the request."},
        {"time of a check-in", kFive, new CMOXAnnotationParameterData_Timestamp(&at300), 3, ""},
        {"time between check-ins", kFive, new CMOXAnnotationParameterData_Timestamp(&at350), 3, ""},
        {"time of a label only", kFive, new CMOXAnnotationParameterData_Timestamp(&at250), 2, ""},
        {"time before every event", kFive, new CMOXAnnotationParameterData_Timestamp(&at50), 0, ""},
        {"label", kFive, new CMOXAnnotationParameterData_Label(CZQString("REL")), -1,
         "The label was not found on this file."},
        {"state with versions", kFive, new CMOXAnnotationParameterData_State(3), 4, ""},
        {"state without versions", kFive, new CMOXAnnotationParameterData_State(9), -1,
         "No versions are in the selected state."},
        {"unknown kind", kFive, new CMOXAnnotationParameterData(7), -2,
         resolve + "An unsupported criterion type was used in specifying the starting version."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CMOXAnnotationParameterData> data(row.data);
        std::unique_ptr<CMOXEventList> events;
        if (row.events == kEmpty) events.reset(new CMOXEventList());
        if (row.events == kFive) events = FiveVersions();
        if (row.events == kZeros) events = Events({{1, "0", 100}, {4, "0", 200}});
        CZQString error;
        EXPECT_EQ(row.result, CMOXAnnotationParameters::ParameterDataToVersionNumber(events.get(), &versions,
                                                                                     data.get(), error));
        EXPECT_EQ(row.error, Text(error));
    }
}

TEST(CMOXAnnotationParameters, EndsAndEventsAfterFiltering) {
    const CVRDateTime at50 = At(50);
    const std::vector<std::string> all = {"1@1", "4@2", "4@3", "4@4", "4@5"};
    struct Row {
        const char* name;
        uint8_t mode;
        CMOXAnnotationParameterData* annotated;
        CMOXAnnotationParameterData* starting;
        uint32_t sinceIn, upToIn;
        int32_t result;
        uint32_t since, upTo;
        const char* error;
        std::vector<std::string> left;  // empty: the list is untouched
    } rows[] = {
        {"equal ends",
         1,
         new CMOXAnnotationParameterData_HistoricVersion(3),
         new CMOXAnnotationParameterData_HistoricVersion(3),
         0,
         0,
         -1,
         3,
         3,
         "The annotation cannot be performed because the version to annotate is the same as the show changes "
         "since version. Please select a range.",
         {}},
        {"reversed in mode 0, ends written back",
         0,
         new CMOXAnnotationParameterData_HistoricVersion(2),
         new CMOXAnnotationParameterData_HistoricVersion(4),
         0,
         0,
         -1,
         4,
         2,
         "The annotation cannot be performed because the show changes since version is greater than the "
         "version "
         "to annotate.",
         {}},
        {"since given on entry beats a label",
         1,
         nullptr,
         new CMOXAnnotationParameterData_Label(CZQString("X")),
         2,
         0,
         0,
         2,
         5,
         "",
         {"4@2", "4@3", "4@4", "4@5"}},
        {"annotated given on entry beats version 7",
         1,
         new CMOXAnnotationParameterData_HistoricVersion(7),
         nullptr,
         0,
         4,
         0,
         0,
         4,
         "",
         {"1@1", "4@2", "4@3", "4@4"}},
        {"since before every event", 1, nullptr, new CMOXAnnotationParameterData_Timestamp(&at50), 0, 0, 0, 0,
         5, "", all},
        {"largest signed version",
         1,
         new CMOXAnnotationParameterData_HistoricVersion(0x7FFFFFFF),
         nullptr,
         0,
         0,
         -1,
         0,
         0x7FFFFFFF,
         "The annotation cannot be performed because the selected version does not exist.",
         {}},
        {"version past the signed range",
         1,
         new CMOXAnnotationParameterData_HistoricVersion(0xFFFFFFFF),
         nullptr,
         0,
         0,
         -1,
         0,
         0x7FFFFFFF,
         "The annotation cannot be performed because the selected version does not exist.",
         {}},
        {"since past the signed range on entry",
         1,
         nullptr,
         nullptr,
         0xFFFFFFFE,
         0,
         -1,
         0x7FFFFFFF,
         5,
         "The annotation cannot be performed because the selected version does not exist.",
         {}},
        {"label refused before the ends are written",
         1,
         nullptr,
         new CMOXAnnotationParameterData_Label(CZQString("X")),
         0,
         4,
         -1,
         0,
         4,
         "The label was not found on this file.",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto events = FiveVersions();
        const std::vector<std::string> before = Versions(*events);
        CMOXAnnotationParameters p(row.mode, row.annotated, row.starting);
        uint32_t since = row.sinceIn, upTo = row.upToIn;
        CZQString error;
        EXPECT_EQ(row.result, p.FilterMOXEventListByParameters(events.get(), nullptr, since, upTo, error));
        EXPECT_EQ(row.error, Text(error));
        EXPECT_EQ(row.since, since);
        EXPECT_EQ(row.upTo, upTo);
        EXPECT_EQ(row.left.empty() ? before : row.left, Versions(*events));
    }

    // No list or an empty one fails before either end is touched.
    for (bool empty : {false, true}) {
        std::unique_ptr<CMOXEventList> events(empty ? new CMOXEventList() : nullptr);
        CMOXAnnotationParameters p(1, new CMOXAnnotationParameterData_HistoricVersion(4));
        uint32_t since = 9, upTo = 0;
        CZQString error;
        EXPECT_EQ(-2, p.FilterMOXEventListByParameters(events.get(), nullptr, since, upTo, error));
        EXPECT_EQ(
            "CMOXAnnotationParameters::FilterMOXEventListByParameters - The history event list is empty.",
            Text(error));
        EXPECT_EQ(9u, since);
        EXPECT_EQ(0u, upTo);
    }
}

TEST(CMOXAnnotationParameters, RollbackOfChangesCountsByItsInnerEvent) {
    struct Row {
        int16_t inner;
        bool counts;
    } rows[] = {{4, true}, {29, true}, {8, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.inner);
        std::unique_ptr<CMOXEvent> rollback(Rollback(row.inner, "3"));
        EXPECT_EQ(row.counts, CMOXAnnotationParameters::IsEventAVersionIncEvent(rollback.get()));

        auto events = Events({{1, "1", 100}, {4, "2", 200}});
        events->AddMOXEventToList(Rollback(row.inner, "3"), false);
        CMOXEvent* checkin = CMOXEvent::ConstructEventOfType(4);
        checkin->SetVersion(CZQString("4"));
        events->AddMOXEventToList(checkin, false);
        CMOXAnnotationParameters p;
        uint32_t since = 0, upTo = 0;
        CZQString error;
        EXPECT_EQ(0, p.FilterMOXEventListByParameters(events.get(), nullptr, since, upTo, error))
            << Text(error);
        const std::vector<std::string> kept = row.counts
                                                  ? std::vector<std::string>{"1@1", "4@2", "39@3", "4@4"}
                                                  : std::vector<std::string>{"1@1", "4@2", "4@4"};
        EXPECT_EQ(kept, Versions(*events));
    }
    EXPECT_FALSE(CMOXAnnotationParameters::IsEventAVersionIncEvent(nullptr));
}

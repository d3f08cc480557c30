#include "records/CMOXAnnotationLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/CMOXEvent.h"
#include "foundation/files/CZQFile.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

using tmoxtest::TempDir;

namespace {

struct Attributed {
    std::string text;
    uint32_t version;
    int32_t type;
};

std::string Join(const std::vector<Attributed>& lines) {
    std::string s;
    for (const Attributed& l : lines) s += l.text + "\n";
    return s;
}

class CMOXAnnotationBuilder : public ::testing::Test {
protected:
    uint8_t Apply(CMOXAnnotationBuilderLineList& b, const std::string& script, int32_t version, CZQString& error) {
        CZQFile file(CZQString(dir.write("s" + std::to_string(++n), script).c_str()));
        return b.BuildAnnotationFromEdScript(file, version, error);
    }
    bool Init(CMOXAnnotationBuilderLineList& b, const std::string& text, int32_t version, CZQString& error) {
        CZQFile file(CZQString(dir.write("v" + std::to_string(++n), text).c_str()));
        return b.InitAnnotation(file, version, error);
    }
    TempDir dir;
    int n = 0;
};

}  // namespace

// Thirty versions: each one modifies, appends or inserts a line (some change
// nothing); the builder walks back through the reverse ed scripts.
TEST_F(CMOXAnnotationBuilder, FileWithManyVersions) {
    std::vector<Attributed> lines;
    for (int i = 1; i <= 10; ++i) lines.push_back({"base " + std::to_string(i), 1, 0});
    lines[4].text = ".";  // a line that diff writes as ".." plus an "s" command
    std::vector<std::string> reverse(31);
    const int kVersions = 30;
    for (int k = 2; k <= kVersions; ++k) {
        switch (k % 4) {
            case 0: {  // modify a line
                size_t j = (k * 7) % lines.size();
                std::string old = lines[j].text;
                std::string no = std::to_string(j + 1);
                reverse[k] = no + "c\n" + (old == "." ? std::string("..") : old) + "\n.\n";
                if (old == ".") reverse[k] += no + "s/^\\.\\././\n";
                lines[j] = {"v" + std::to_string(k) + " changed", uint32_t(k), 2};
                break;
            }
            case 1:  // append at the end
                lines.push_back({"added in v" + std::to_string(k), uint32_t(k), 1});
                reverse[k] = std::to_string(lines.size()) + "d\n";
                break;
            case 2:  // insert two lines at the top
                lines.insert(lines.begin(), {{"top a v" + std::to_string(k), uint32_t(k), 1},
                                             {"top b v" + std::to_string(k), uint32_t(k), 1}});
                reverse[k] = "1,2d\n";
                break;
            default:  // unchanged: an empty script
                reverse[k] = "";
                break;
        }
    }
    // Line 5 of version 1 (".") must have been modified by version 4.
    CMOXAnnotationBuilderLineList builder;
    CZQString error;
    ASSERT_TRUE(Init(builder, Join(lines), kVersions, error)) << error.GetSafeStringPtr();
    EXPECT_EQ(builder.GetUnattributedCount(), lines.size());
    for (int k = kVersions; k >= 2; --k) {
        uint8_t r = Apply(builder, reverse[k], k, error);
        ASSERT_EQ(r, CMOXAnnotationBuilderLineList::kApplied) << k << " " << error.GetSafeStringPtr();
        EXPECT_EQ(builder.GetCurrentVersion(), k - 1);
    }
    CZQString progress = builder.GetProgressPercentString(1, kVersions);
    EXPECT_STREQ(progress.GetSafeStringPtr(), "100% Gathering annotation data...");
    ASSERT_TRUE(builder.FillInVersionOneChanges(error)) << error.GetSafeStringPtr();
    EXPECT_TRUE(builder.GetIsAnnotationDone());
    EXPECT_EQ(builder.GetUnattributedCount(), 0u);

    const CMOXAnnotationLineList* result = builder.GetResultList();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetCount(), lines.size());
    for (uint32_t i = 1; i <= lines.size(); ++i) {
        const CMOXAnnotationLine* l = result->FetchAnnotationLineAt(i);
        EXPECT_EQ(std::string(l->m_content.GetSafeStringPtr()), lines[i - 1].text) << i;
        EXPECT_EQ(l->m_version, lines[i - 1].version) << i << " " << lines[i - 1].text;
        EXPECT_EQ(l->m_changeType, lines[i - 1].type) << i << " " << lines[i - 1].text;
    }
    // The result survives the wire and a copy.
    CZQReqBuffer buffer;
    ASSERT_TRUE(result->WriteToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXAnnotationLineList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    CMOXAnnotationLineList copy;
    copy = back;
    ASSERT_EQ(copy.GetCount(), lines.size());
    EXPECT_EQ(copy.FetchAnnotationLineAt(lines.size())->m_version, lines.back().version);
}

TEST_F(CMOXAnnotationBuilder, ChangeCommandShapes) {
    CMOXAnnotationBuilderLineList b;
    CZQString error;
    ASSERT_TRUE(Init(b, "1\n2\n3\n4\n5\n6\n7\n8\n", 3, error));
    // Lines 5-7 become two lines: 5 and 6 modified, 7 added.
    ASSERT_EQ(Apply(b, "5,7c\nfive\nsix\n.\n", 3, error), 1) << error.GetSafeStringPtr();
    // Line 1 alone becomes three lines: line 1 modified, two unlinked lines follow.
    ASSERT_EQ(Apply(b, "1c\none\nx\ny\n.\n0a\nzero\n.\n", 2, error), 1) << error.GetSafeStringPtr();
    ASSERT_TRUE(b.FillInVersionOneChanges(error));
    const CMOXAnnotationLineList* r = b.GetResultList();
    struct Row {
        uint32_t version;
        int32_t type;
    } expect[] = {{2, 2}, {1, 0}, {1, 0}, {1, 0}, {3, 2}, {3, 2}, {3, 1}, {1, 0}};
    for (uint32_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(r->FetchAnnotationLineAt(i)->m_version, expect[i - 1].version) << i;
        EXPECT_EQ(r->FetchAnnotationLineAt(i)->m_changeType, expect[i - 1].type) << i;
    }
    EXPECT_STREQ(b.FetchAnnotationLineAt(1)->m_content.GetSafeStringPtr(), "zero");
    EXPECT_EQ(b.FetchAnnotationLineAt(1)->m_link, 0u);
}

TEST_F(CMOXAnnotationBuilder, StatesErrorsAndEdges) {
    CMOXAnnotationBuilderLineList b;
    CZQString error;
    EXPECT_EQ(Apply(b, "1d\n", 3, error), CMOXAnnotationBuilderLineList::kNotInitialised);
    ASSERT_TRUE(Init(b, "a\r\nb\r\n..\r\n", 5, error));
    EXPECT_STREQ(b.GetResultList()->FetchAnnotationLineAt(1)->m_content.GetSafeStringPtr(), "a");
    CZQString again;
    EXPECT_FALSE(Init(b, "x\n", 5, again));
    EXPECT_NE(std::string(again.GetSafeStringPtr()).find("annotation builder already initialized"), std::string::npos);

    EXPECT_EQ(Apply(b, "1d\n", 4, error), CMOXAnnotationBuilderLineList::kWrongVersion);
    EXPECT_EQ(Apply(b, "x", 5, error), CMOXAnnotationBuilderLineList::kError);
    EXPECT_NE(std::string(error.GetSafeStringPtr()).find("The ed script is only 1 byte"), std::string::npos);
    EXPECT_EQ(b.GetCurrentVersion(), 5);
    EXPECT_EQ(Apply(b, "", 5, error), CMOXAnnotationBuilderLineList::kApplied);
    EXPECT_EQ(b.GetCurrentVersion(), 4);

    struct Row {
        const char* script;
        const char* message;
    } rows[] = {
        {"3s/x/y/\n", "An error occurred in parsing an 's' command. "},
        {"x1d\n", "A number was expected."},
        {"1,d\n", "A number was expected after the comma."},
        {"1\n", "One of the following was expected"},
        {"1q\n", "Command was: q"},
        {"1c\nno end\n", "End of file reached unexpectedly"},
        {"2,1d\n", "Starting line is greater than ending line."},
        {"9d\n", "Could not find the line to remove."},
        // There is no line 0 to remove, however the range ends.
        {"0d\n", "HandleEdDeleteCommand - An error occurred while building the annotation. The error was: Failed during "
                 "the file deconstruction process. Could not find the line to remove."},
        {"0,2d\n", "Could not find the line to remove."},
        {"99999999999d\n", "Failed to read in line number."},
    };
    for (const Row& r : rows) {
        int32_t v = b.GetCurrentVersion();
        EXPECT_EQ(Apply(b, r.script, v, error), CMOXAnnotationBuilderLineList::kError) << r.script;
        EXPECT_NE(std::string(error.GetSafeStringPtr()).find(r.message), std::string::npos)
            << r.script << ": " << error.GetSafeStringPtr();
        EXPECT_EQ(b.GetCurrentVersion(), v - 1);  // the script was opened
        b.ForceAVersionSkip();
        b.ResetThisObject();
        ASSERT_TRUE(Init(b, "a\nb\n..\n", 100, error));
    }
    // "s" on "..": ".", while "..." stays.
    ASSERT_EQ(Apply(b, "3s/^\\.\\././\n", 100, error), 1);
    EXPECT_STREQ(b.FetchAnnotationLineAt(3)->m_content.GetSafeStringPtr(), ".");

    CMOXAnnotationBuilderLineList empty;
    ASSERT_TRUE(Init(empty, "", 2, error));
    EXPECT_EQ(Apply(empty, "0a\nnew\n.\n", 2, error), CMOXAnnotationBuilderLineList::kComplete);
    EXPECT_EQ(Apply(empty, "0a\nnew\n.\n", 1, error), CMOXAnnotationBuilderLineList::kComplete);
}

// CR LF lines whose CR is the last byte of a 255-byte read: the version's
// lines and the ed script's text lines are read whole, with no blank line.
TEST_F(CMOXAnnotationBuilder, CrLfLinesAcrossReadChunks) {
    CMOXAnnotationBuilderLineList b;
    CZQString error;
    const std::string longLine(254, 'x');
    ASSERT_TRUE(Init(b, longLine + "\r\nb\r\n", 2, error)) << error.GetSafeStringPtr();
    ASSERT_EQ(b.GetResultList()->GetCount(), 2u);
    EXPECT_EQ(b.GetResultList()->FetchAnnotationLineAt(1)->m_content.GetSafeStringPtr(), longLine);
    const std::string text(250, 'y');  // "2c\r\n" and the text fill the first read
    ASSERT_EQ(Apply(b, "2c\r\n" + text + "\r\n.\r\n", 2, error), CMOXAnnotationBuilderLineList::kApplied)
        << error.GetSafeStringPtr();
    EXPECT_EQ(b.FetchAnnotationLineAt(2)->m_content.GetSafeStringPtr(), text);
}

TEST(CMOXAnnotationBuilderLineList, Progress) {
    CMOXAnnotationBuilderLineList b;
    EXPECT_STREQ(b.GetProgressPercentString(1, 11).GetSafeStringPtr(), "1% Gathering annotation data...");
    TempDir dir;
    CZQFile file(CZQString(dir.write("f", "x\n").c_str()));
    CZQString error;
    ASSERT_TRUE(b.InitAnnotation(file, 11, error));
    EXPECT_STREQ(b.GetProgressPercentString(1, 11).GetSafeStringPtr(), "1% Gathering annotation data...");
    for (int i = 0; i < 5; ++i) b.ForceAVersionSkip();
    EXPECT_STREQ(b.GetProgressPercentString(1, 11).GetSafeStringPtr(), "50% Gathering annotation data...");
    EXPECT_FALSE(b.GetHas100PercentProgressReturned());
    EXPECT_STREQ(b.GetProgressPercentString(7, 7).GetSafeStringPtr(), "100% Gathering annotation data...");
    EXPECT_TRUE(b.GetHas100PercentProgressReturned());
}

TEST(CMOXAnnotationLineList, ApplyEdScript) {
    TempDir dir;
    CMOXAnnotationLineList list;
    for (int i = 1; i <= 6; ++i)
        list.AddAnnotationLineToList(new CMOXAnnotationLine(CZQString(std::to_string(i).c_str()), 7, 2));
    std::string script = "6d\n4,5c\nfour\n.\n2c\ntwo\nextra\n.\n0a\nzero\n..\n.\n2s/^\\.\\././\n";
    CZQString error;
    ASSERT_TRUE(list.ApplyEdScript(CZQString(dir.write("s", script).c_str()), error)) << error.GetSafeStringPtr();
    const char* expect[] = {"zero", ".", "1", "two", "extra", "3", "four"};
    ASSERT_EQ(list.GetCount(), 7u);
    for (uint32_t i = 1; i <= 7; ++i) EXPECT_STREQ(list.FetchAnnotationLineAt(i)->m_content.GetSafeStringPtr(), expect[i - 1]);
    EXPECT_EQ(list.FetchAnnotationLineAt(3)->m_version, 7u);  // untouched keeps its attribution
    EXPECT_EQ(list.FetchAnnotationLineAt(4)->m_version, 0u);
    EXPECT_EQ(list.FetchAnnotationLineAt(4)->m_changeType, 2);

    EXPECT_FALSE(list.ApplyEdScript(CZQString(dir.write("bad", "9d\n").c_str()), error));
    EXPECT_STREQ(error.GetSafeStringPtr(), "An error occurred when attempting to delete a line from the annotation line list");
    EXPECT_FALSE(list.ApplyEdScript(CZQString(dir.write("bad2", "0d\n").c_str()), error));
    EXPECT_STREQ(error.GetSafeStringPtr(), "An ed script command failed validation before attempting execution.");
    EXPECT_FALSE(list.ApplyEdScript(CZQString(dir.file("missing").c_str()), error));
    EXPECT_TRUE(list.ApplyEdScript(CZQString(dir.write("empty", "").c_str()), error));
}

TEST(CMOXAnnotationEventDataList, RoundTripUnknownTypeAndHostile) {
    CMOXAnnotationEventDataList list;
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(5);
    event->SetComment(CZQString("why"));
    event->SetDBRecordID(77);
    list.AddAnnotationEventDataToList(new CMOXAnnotationEventData(event, true));
    list.AddAnnotationEventDataToList(new CMOXAnnotationEventData());
    CMOXAnnotationEventDataList copy;
    copy = list;
    ASSERT_EQ(copy.GetCount(), 2u);
    ASSERT_NE(copy.FetchAnnotationEventDataAt(1)->GetMOXEvent(), nullptr);
    EXPECT_NE(copy.FetchAnnotationEventDataAt(1)->GetMOXEvent(), event);
    EXPECT_TRUE(copy.FetchAnnotationEventDataAt(1)->GetMOXEvent()->GetComment() == "why");
    EXPECT_EQ(copy.FetchAnnotationEventDataAt(1)->GetMOXEvent()->GetDBRecordID(), 77u);
    EXPECT_EQ(copy.FetchAnnotationEventDataAt(2)->GetMOXEvent(), nullptr);

    CZQReqBuffer unknown;
    unknown += 2;
    unknown += static_cast<unsigned char>(1);
    unknown += static_cast<short>(99);  // no class: nothing more is read
    unknown += static_cast<unsigned char>(0);
    unknown.ResetCursor();
    CMOXAnnotationEventDataList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(unknown));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.FetchAnnotationEventDataAt(1)->GetMOXEvent(), nullptr);

    const auto follow = [](CZQReqBuffer& b) { b += 0u; };
    CMOXAnnotationLineList lines;
    tmoxtest::ExpectHostileCountsRefused(lines, follow);
    // The four bytes that follow hold four absent events: five is one past them.
    CMOXAnnotationEventDataList events;
    tmoxtest::ExpectHostileCountsRefused(events, follow, {5});
    CZQReqBuffer atLimit;
    atLimit += 4;
    follow(atLimit);
    atLimit.ResetCursor();
    EXPECT_TRUE(events.ReadFromReqBuffer(atLimit));
    EXPECT_EQ(events.GetCount(), 4u);
}

#include "records/CMOXHyperlink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestSupport.h"

using namespace tmoxtest;

namespace {

const uint32_t kNone = 0xFFFFFFFF;

struct Fields {
    int kind = -1;
    std::string user, host, port, branch, path, version;
    uint32_t recordID = kNone, fileID = kNone;
    bool detail = false;
};

bool ParseFields(const std::string& link, Fields& out) {
    CMOXHyperlinkData_Base* raw = nullptr;
    if (!CMOXHyperlink::Parse(CZQString(link.c_str()), raw)) return raw == nullptr && false;
    std::unique_ptr<CMOXHyperlinkData_Base> record(raw);
    out.kind = record->m_kind;
    CZQString user, host, port, branch;
    record->PopulateMembers(user, host, port, branch);
    out.user = Text(user);
    out.host = Text(host);
    out.port = Text(port);
    out.branch = Text(branch);
    if (auto* location = dynamic_cast<CMOXHyperlinkData_SourceView*>(raw)) {
        CZQString path, version;
        location->PopulateMembers(user, host, port, branch, path, version);
        out.path = Text(path);
        out.version = Text(version);
    } else if (auto* review = dynamic_cast<CMOXHyperlinkData_CodeReview*>(raw)) {
        unsigned id = 0, file = 0;
        bool detail = false;
        review->PopulateMembers(user, host, port, branch, id, file, detail);
        out.recordID = id;
        out.fileID = file;
        out.detail = detail;
    } else if (auto* shelf = dynamic_cast<CMOXHyperlinkData_Shelf*>(raw)) {
        unsigned id = 0;
        shelf->PopulateMembers(user, host, port, branch, id);
        out.recordID = id;
    }
    return true;
}

std::string Built(const CMOXHyperlinkData_Base& record, bool expected) {
    CZQString link("unchanged");
    EXPECT_EQ(CMOXHyperlink::Build(link, record), expected);
    return Text(link);
}

CZQString Z(const std::string& s) { return CZQString(CZQString::ctUTF8, s.data(), static_cast<unsigned>(s.size())); }

}  // namespace

TEST(CMOXHyperlink, ParsesTheFormsOfTheScheme) {
    struct Row {
        const char* link;
        bool ok;
        Fields want;
    };
    const Row rows[] = {
        {"tmox://myserver:4900//Dev//Main/web/index.html?ver=3", true,
         {0, "", "myserver", "4900", "Dev", "Main/web/index.html", "3"}},
        {"tmox://user1:@myserver:4900//Main//Main/web", true, {0, "user1", "myserver", "4900", "Main", "Main/web", ""}},
        // Text between the user name's colon and the "@" reaches no field.
        {"tmox://user1:secret@myserver:4900//Main//Main/web", true,
         {0, "user1", "myserver", "4900", "Main", "Main/web", ""}},
        {"tmox://user1@myserver//Dev//Main/web", false, {}},
        {"tmox://user1@myserver:4900//Dev//Main/web", true, {0, "user1", "myserver", "4900", "Dev", "Main/web", ""}},
        {"tmox://myserver//Dev//Main/web", true, {0, "", "myserver", "4900", "Dev", "Main/web", ""}},
        {"tmox://Dev//Main/web", true, {0, "", "", "", "Dev", "Main/web", ""}},
        {"tmox://myserver:4900//Main/web", true, {0, "", "myserver", "4900", "Main", "Main/web", ""}},
        {"tmox://[fe80::1]:4900//Main//Main/web", true, {0, "", "fe80::1", "4900", "Main", "Main/web", ""}},
        {"tmox://[fe80::1%25en0]:4900//Main//Main/web", true, {0, "", "fe80::1%en0", "4900", "Main", "Main/web", ""}},
        {"tmox://myserver:4900//Dev//Main/web?VER=4", true, {0, "", "myserver", "4900", "Dev", "Main/web", "4"}},
        // Links written with every blank and non-ASCII byte encoded still open.
        {"tmox://myserver:4900//Rel%201.0//Main/r%C3%A9sum%C3%A9.txt", true,
         {0, "", "myserver", "4900", "Rel 1.0", "Main/résumé.txt", ""}},
        {"tmox://myserver:4900//Dev//Main/web?rev=4", true, {0, "", "myserver", "4900", "Dev", "Main/web", ""}},
        {"tmox:////Dev//Main/web", true, {0, "", "", "", "Dev", "Main/web", ""}},
        {"tmox://myserver/codereview?mainline=Main&recordID=12", true,
         {0, "", "", "", "myserver", "codereview", ""}},
        {"tmox://myserver:4900/codereview?mainline=Main&recordID=12", true,
         {1, "", "myserver", "4900", "Main", "", "", 12, kNone, false}},
        {"tmox://myserver:4900/codereview?mainline=Main&recordID=12&mode=detail", true,
         {1, "", "myserver", "4900", "Main", "", "", 12, kNone, true}},
        {"tmox://myserver:4900/CodeReview?mainline=Main&recordID=12&branchFileID=40&mode=detail", true,
         {1, "", "myserver", "4900", "Main", "", "", 12, 40, true}},
        {"tmox://myserver:4900/codereview?recordID=12&mainline=Main", false, {}},
        {"tmox:///codereview?mainline=Main&recordID=7", true, {1, "", "", "", "Main", "", "", 7, kNone, false}},
        {"tmox://myserver:4900/shelf?mainline=Main&recordID=5", true,
         {2, "", "myserver", "4900", "Main", "", "", 5}},
        {"tmox://myserver:4900/shelf?mainline=Main&recordID=5&x=1", false, {}},
        {"tmox://myserver:4900/other?mainline=Main&recordID=5", false, {}},
        {"tmox://", false, {}},
        {"tmox:", false, {}},
        {"TMOX://myserver:4900//Dev//Main/web", false, {}},
        {"http://myserver:4900//Dev//Main/web", false, {}},
        {"tmox://myserver", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        Fields got;
        ASSERT_EQ(ParseFields(row.link, got), row.ok);
        if (!row.ok) continue;
        EXPECT_EQ(got.kind, row.want.kind);
        EXPECT_EQ(got.user, row.want.user);
        EXPECT_EQ(got.host, row.want.host);
        EXPECT_EQ(got.port, row.want.port);
        EXPECT_EQ(got.branch, row.want.branch);
        EXPECT_EQ(got.path, row.want.path);
        EXPECT_EQ(got.version, row.want.version);
        EXPECT_EQ(got.recordID, row.want.recordID);
        EXPECT_EQ(got.fileID, row.want.fileID);
        EXPECT_EQ(got.detail, row.want.detail);
    }
}

TEST(CMOXHyperlink, AFailedParseLeavesThePointer) {
    CMOXHyperlinkData_Base sentinel{CZQString(), CZQString(), CZQString(), CZQString()};
    CMOXHyperlinkData_Base* record = &sentinel;
    EXPECT_FALSE(CMOXHyperlink::Parse(CZQString("tmox://myserver:4900/shelf?mainline=Main"), record));
    EXPECT_EQ(record, &sentinel);
}

TEST(CMOXHyperlink, BuildsTheFormsOfTheScheme) {
    struct Row {
        std::unique_ptr<CMOXHyperlinkData_Base> record;
        bool ok;
        const char* link;
    };
    Row rows[] = {
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "myserver", "4900", "Dev", "Main/web/index.html", "3"),
         true, "tmox://myserver:4900//Dev//Main/web/index.html?ver=3"},
        {std::make_unique<CMOXHyperlinkData_SourceView>("user1", "myserver", "4900", "Main", "Main/web", ""), true,
         "tmox://user1:@myserver:4900//Main//Main/web"},
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "fe80::1%en0", "4900", "Main", "Main/web", ""), true,
         "tmox://[fe80::1%25en0]:4900//Main//Main/web"},
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "", "", "Dev", "Main/web", ""), true,
         "tmox:////Dev//Main/web"},
        // Blanks, other punctuation and letters as they are; only what would
        // split the link or be decoded is encoded.
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "myserver", "4900", "Rel 1.0", "Main/résumé.txt", ""),
         true, "tmox://myserver:4900//Rel 1.0//Main/résumé.txt"},
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "myserver", "4900", "a\"*+<>b", "Main/%?&=@#.txt", ""),
         true, "tmox://myserver:4900//a\"*+<>b//Main/%25%3F%26%3D%40%23.txt"},
        // The Go To Location prefill: connection only.
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "myserver", "4900", "", "", ""), false,
         "tmox://myserver:4900//"},
        {std::make_unique<CMOXHyperlinkData_SourceView>("", "myserver", "", "Dev", "Main/web", ""), true,
         "tmox://myserver:Dev//Main/web"},
        {std::make_unique<CMOXHyperlinkData_CodeReview>("", "myserver", "4900", "Main", 12, 40, true), true,
         "tmox://myserver:4900/codereview?mainline=Main&recordID=12&branchFileID=40&mode=detail"},
        {std::make_unique<CMOXHyperlinkData_CodeReview>("", "myserver", "4900", "Main", 12, kNone, true), true,
         "tmox://myserver:4900/codereview?mainline=Main&recordID=12&mode=detail"},
        {std::make_unique<CMOXHyperlinkData_CodeReview>("", "", "", "Main", 7), true,
         "tmox:///codereview?mainline=Main&recordID=7"},
        {std::make_unique<CMOXHyperlinkData_CodeReview>("", "myserver", "4900", "Main"), false, ""},
        {std::make_unique<CMOXHyperlinkData_Shelf>("", "myserver", "4900", "Main", 5), true,
         "tmox://myserver:4900/shelf?mainline=Main&recordID=5"},
        {std::make_unique<CMOXHyperlinkData_Shelf>("", "myserver", "4900", "Main"), false,
         "tmox://myserver:4900/shelf?mainline=Main"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(Built(*row.record, row.ok), row.link);
    }
    CMOXHyperlinkData_SourceView other("", "myserver", "4900", "Dev", "Main/web", "");
    other.m_kind = 3;
    EXPECT_EQ(Built(other, false), "unchanged");
}

// Every field the parser decodes comes back as built, "%" and the
// characters of the form included; a link never carries a password.
TEST(CMOXHyperlink, RoundTripsEncodedFields) {
    struct Row {
        std::string user, host, port, branch, path, version;
    };
    const Row rows[] = {
        {"", "myserver", "4900", "Dev", "Main/web", ""},
        {"user1", "myserver", "4900", "Dev", "Main/web", "12"},
        {"", "fe80::1", "4900", "Main", "Main/web/", ""},
        {"", "fe80::1%en0", "4900", "Main", "Main/web", ""},
        {"", "2001:db8::2", "4900", "Rel 1.0", "Main/a b", "3"},
        {"an:na@x", "host", "4900", "100%25", "Main/50%off", ""},
        {"j/k", "myserver", "4900", "a&b=c?d@e", "Main/w?x#y&z", "4"},
        {"", "myserver", "4900", "Dév", "Main/résumé.txt", ""},
        {"", "myserver", "4900", "Rel 1.0", "Main/résumé.txt", ""},
        {"", "myserver", "4900", "a\"*+<>b", "Main/x y+z*\"<>", "5"},
        {"", "", "", "Dev", "Main/%41", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.branch + " " + row.path);
        CMOXHyperlinkData_SourceView record(Z(row.user), Z(row.host), Z(row.port), Z(row.branch), Z(row.path),
                                            Z(row.version));
        CZQString link;
        ASSERT_TRUE(CMOXHyperlink::Build(link, record));
        Fields got;
        ASSERT_TRUE(ParseFields(Text(link), got)) << Text(link);
        EXPECT_EQ(got.kind, 0);
        EXPECT_EQ(got.user, row.user);
        EXPECT_EQ(got.host, row.host);
        EXPECT_EQ(got.port, row.port);
        EXPECT_EQ(got.branch, row.branch);
        EXPECT_EQ(got.path, row.path);
        EXPECT_EQ(got.version, row.version);
    }
    const std::string mainlines[] = {"Main", "50%", "a&b", "x/y", "m=n", "Rel 1.0", "Dév", "a+b*c", " Main ", "\tx"};
    for (const std::string& mainline : mainlines) {
        SCOPED_TRACE(mainline);
        CZQString link;
        ASSERT_TRUE(CMOXHyperlink::Build(link, CMOXHyperlinkData_CodeReview("u", "[::1]x", "4900", Z(mainline), 9, 3)));
        Fields got;
        ASSERT_TRUE(ParseFields(Text(link), got)) << Text(link);
        EXPECT_EQ(got.kind, 1);
        EXPECT_EQ(got.branch, mainline);
        EXPECT_EQ(got.recordID, 9u);
        EXPECT_EQ(got.fileID, 3u);
        ASSERT_TRUE(CMOXHyperlink::Build(link, CMOXHyperlinkData_Shelf("", "myserver", "4900", Z(mainline), 5)));
        ASSERT_TRUE(ParseFields(Text(link), got)) << Text(link);
        EXPECT_EQ(got.kind, 2);
        EXPECT_EQ(got.branch, mainline);
        EXPECT_EQ(got.recordID, 5u);
    }
}

// The query guards at their limits: the piece counts, the "none" record ID
// and the 32-bit reading of numbers.
TEST(CMOXHyperlink, QueryGuardsAtTheirLimits) {
    struct Row {
        const char* query;
        bool review, shelf;
        uint32_t recordID;
    };
    const Row rows[] = {
        {"mainline=Main", false, false, kNone},
        {"mainline=Main&recordID=1", true, true, 1},
        {"mainline=Main&&recordID=1", true, true, 1},
        {"mainline=Main&recordID=1&mode=detail", true, false, 1},
        {"mainline=Main&recordID=1&branchFileID=2&mode=detail&x=1", true, false, 1},
        {"mainline=Main&recordID=-1", false, false, kNone},
        {"mainline=Main&recordID=4294967294", true, true, 4294967294u},
        {"mainline=Main&recordID=4294967295", false, false, kNone},
        {"mainline=Main&recordID=4294967296", true, true, 0},
        // A number past 64 bits holds at the largest value, whose low 32 bits read as none.
        {"mainline=Main&recordID=99999999999999999999999999", false, false, kNone},
        {"mainline=Main&recordID=abc", true, true, 0},
        {"mainline=Main&recordID= 42x", true, true, 42},
        {"mainline=&recordID=1", false, false, 1},
        {"Mainline=Main&recordID=1", false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        CZQString mainline;
        unsigned id = kNone, file = kNone;
        bool detail = false;
        EXPECT_EQ(CMOXHyperlink::Parse_CodeReviewPortion(CZQString(row.query), mainline, id, file, detail),
                  row.review);
        if (row.review) {
            EXPECT_EQ(id, row.recordID);
        }
        mainline = "";
        id = kNone;
        EXPECT_EQ(CMOXHyperlink::Parse_ShelfPortion(CZQString(row.query), mainline, id), row.shelf);
        if (row.shelf) {
            EXPECT_EQ(id, row.recordID);
        }
    }
    // The fourth piece decides detail alone, trimmed of blanks.
    CZQString mainline;
    unsigned id = kNone, file = kNone;
    bool detail = true;
    ASSERT_TRUE(CMOXHyperlink::Parse_CodeReviewPortion(CZQString("mainline=M&recordID=1&branchFileID=4& mode=detail "),
                                                       mainline, id, file, detail));
    EXPECT_TRUE(detail);
    EXPECT_EQ(file, 4u);
    ASSERT_TRUE(CMOXHyperlink::Parse_CodeReviewPortion(CZQString("mainline=M&recordID=1&branchFileID=4&mode=x"),
                                                       mainline, id, file, detail));
    EXPECT_FALSE(detail);
}

TEST(CMOXHyperlink, URLPairs) {
    struct Row {
        const char* piece;
        const char* key;
        const char* value;
    };
    const Row rows[] = {{" mainline=Main ", "mainline", "Main"}, {"mainline=", "", ""}, {"a=b=c", "", ""},
                        {"=b", "", ""},                          {"a==b", "a", "b"},   {"plain", "", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.piece);
        NamedPair pair = CMOXHyperlink::GetURLPair(CZQString(row.piece));
        EXPECT_EQ(Text(pair.GetKey()), row.key);
        EXPECT_EQ(Text(pair.GetValue()), row.value);
    }
}

TEST(CMOXHyperlink, PartialReaders) {
    CZQString user("kept");
    EXPECT_TRUE(CMOXHyperlink::ParseUsernameInfo(CZQString("tmox://ann:xyz@host:1//B//P"), user));
    EXPECT_EQ(Text(user), "ann");
    EXPECT_TRUE(CMOXHyperlink::ParseUsernameInfo(CZQString("tmox://bob@host:1//B//P"), user));
    EXPECT_EQ(Text(user), "bob");
    EXPECT_FALSE(CMOXHyperlink::ParseUsernameInfo(CZQString("tmox://host:1//B//P@x"), user));

    CZQString host, port;
    EXPECT_TRUE(CMOXHyperlink::ParseConnectionInfo(CZQString("tmox://myserver//Dev//Main"), host, port));
    EXPECT_EQ(Text(host) + ":" + Text(port), "myserver:4900");
    EXPECT_FALSE(CMOXHyperlink::ParseConnectionInfo(CZQString("tmox://Dev//Main"), host, port));

    CZQString branch("b"), path("p");
    EXPECT_TRUE(CMOXHyperlink::ParseFileInfo(CZQString("tmox://h:1//Dev//Main/x"), branch, path));
    EXPECT_EQ(Text(branch) + "|" + Text(path), "Dev|Main/x");
    branch = "b";
    EXPECT_TRUE(CMOXHyperlink::ParseFileInfo(CZQString("tmox://h:1/shelf?mainline=M&recordID=2"), branch, path));
    EXPECT_EQ(Text(branch), "b");

    CZQString mainline, query("q:");
    EXPECT_TRUE(CMOXHyperlink::ParseCodeReviewInfo(
        CZQString("tmox://h:1/codereview?mainline=Main&recordID=12&branchFileID=40&mode=detail"), mainline, query));
    EXPECT_EQ(Text(mainline), "Main");
    EXPECT_EQ(Text(query), "q:mainline=Main&recordID=12&branchFileID=40&mode=detail");
    query = "";
    EXPECT_TRUE(CMOXHyperlink::ParseShelfInfo(CZQString("tmox://h:1/shelf?mainline=Main&recordID=5"), mainline, query));
    EXPECT_EQ(Text(query), "mainline=Main&recordID=5");
    EXPECT_FALSE(CMOXHyperlink::ParseShelfInfo(CZQString("tmox:"), mainline, query));
}

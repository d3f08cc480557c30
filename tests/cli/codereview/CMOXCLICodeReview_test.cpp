// tmox addcodereview and lscodereview, and check-in and add joining a code
// review, end to end against the development server.
#include "cli/CMOXCLICodeReview.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXCodeReview.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

using tmoxtest::Has;

// Two clients share one server here: tmox runs as a separate process through Run, while m_comms
// connects from the test itself to read or change what tmox left behind. Both log on as ann. No
// state passes between them except through the server and the files in m_work.
class CodeReviewRun : public ::testing::Test {
protected:
    // The server has to be listening before m_comms can be given its port. The workdir line maps
    // Main to m_work for ann, which lets the tests name a.txt without a path. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line",
                                    "workdir ann Main Main " + m_work.path()}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "pw", "tests",
                                                     false, false, false));
    }
    // The command goes in front and the address and logon go at the end, so the caller's own first
    // argument stays the first one after the command; tests of the argument order depend on that.
    // args is a copy, so a table row passed in is not changed.
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // Both file times are set to one fixed value after the write, because writing would stamp the
    // current time. The result of an edit then does not depend on when the test runs, and two
    // edits in one test differ in content but not in time.
    void Edit(const char* file, const std::string& text) {
        m_work.write(file, text);
        struct utimbuf times = {1500000000, 1500000000};
        ::utime(m_work.file(file).c_str(), &times);
    }
    // GetCodeReview hands back two heap objects that the caller must free: the file list is
    // dropped here and the review goes to the caller. EXPECT is used because ASSERT needs a
    // function returning void, so after a failed fetch the code runs on and the pointer may be
    // null.
    std::unique_ptr<CMOXCodeReview> Review(uint32_t id) {
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        EXPECT_EQ(0, m_comms.GetCodeReview("Main", id, review, files)) << Text(m_comms.GetLastErrorMessage());
        delete files;
        return std::unique_ptr<CMOXCodeReview>(review);
    }

    // Members are destroyed in reverse order: m_comms goes first, while the cache it was given a
    // pointer to and the server it is connected to still exist. Keep m_comms last and m_home first
    // when adding members.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

// Adds nothing to the fixture; it gives the tests of the two commands a suite name of their own,
// which a test filter can select.
class CodeReviewCommands : public CodeReviewRun {};

}  // namespace

// The steps build on each other and on ids handed out by a fresh server: the first check-in makes
// review 1, and the add, the comment, the approval and the refusals all refer to it. Moving a step
// changes what later ones see.
TEST_F(CodeReviewRun, ReviewFromACheckInListedGrownCommentedAndApproved) {
    // A check-in with -v+ creates the review (notes: the comment) and puts its version in.
    auto r = Run("checkout", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    Edit("a.txt", "one\ntwo\n");
    // The comment text is what follows -cc, so the notes become "fix the crash"; -c- in the other
    // runs gives none. -v+ makes a new review, while -v with a number names an existing one.
    r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-ccfix the crash", "-v+"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in to Main:\n  " + m_work.file("a.txt") + " (version 2)\n", r.out);

    r = Run("lscodereview", {"-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Columns are as wide as their longest content or heading: 9 for the id, 4 for the empty name,
    // 13 for the notes. After the "1" come 8 blanks of padding, a separator, 4 blanks for the name
    // and another separator, which makes 14.
    const std::string listed = "Review ID Name Notes        \n"
                               "--------- ---- -------------\n"
                               "1" + std::string(14, ' ') + "fix the crash\n"
                               // the run cycle ends the printed buffer with a line feed
                               "\n";
    EXPECT_EQ(listed, r.out);

    // An add joins the same review; a reviewer is assigned and the file commented.
    m_work.write("new.txt", "fresh\n");
    r = Run("add", {m_work.file("new.txt"), "-pMain", "-bMain", "-c-", "-v1"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    CAdvDynamicArray reviewers;
    // User id 3 is Carl on the development server, as the Reviewers line further down shows.
    reviewers.AddUInt32(3);
    // Starting the review moves it to "Awaiting review". The default-constructed date is what the
    // details print as "<not set>".
    ASSERT_EQ(0, m_comms.StartCodeReview("Main", 1, CVRDateTime(), reviewers, "look"));
    CMOXCodeReview* review = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    ASSERT_EQ(0, m_comms.GetCodeReview("Main", 1, review, files));
    // The owners free both objects at the end of the test, also when an assertion returns early.
    // The raw pointers stay valid until then, and review is used again for the approval.
    std::unique_ptr<CMOXCodeReview> ownedReview(review);
    std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
    ASSERT_TRUE(files && files->GetCount() == 2);
    CMOXCodeReviewComment comment;
    comment.m_text = "needs a test";
    comment.m_version = 2;
    // These lists count from 1, so this is the first of the two files. The comment hangs on the
    // record id of the file's entry in the review, not on a file name.
    ASSERT_EQ(0, m_comms.AddEditCodeReviewComment("Main", files->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID(),
                                                  comment));

    r = Run("lcr", {"1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The Authors line is empty because a review made by a check-in gets no author, unlike one
    // made by addcodereview, which falls back to the logged-on user.
    EXPECT_TRUE(Has(r.out, "Review ID: 1\nName:      \nAuthors:   \nReviewers: Carl\nStatus:    Awaiting review\n"
                           "Due Date:  <not set>\n\n\n"))
        << r.out;
    // The path column is 51 wide: "Main/a.txt" has 10 characters, so 41 blanks and a separator
    // make 42. The versions column is 10 wide, so "2" is followed by 9 blanks and a separator.
    // With the 16 of the status a row is 79 wide.
    EXPECT_TRUE(Has(r.out, "Main/a.txt" + std::string(42, ' ') + "2" + std::string(10, ' ') + "Work in progress\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "Main/new.txt" + std::string(40, ' ') + "1" + std::string(10, ' ') + "Work in progress\n"))
        << r.out;

    // Approved: gone from the default list, shown with -v; a check-in may not join it.
    review->m_status = CMOXCodeReview::kApproved;
    ASSERT_EQ(0, m_comms.EditCodeReview("Main", *review));
    r = Run("lscodereview", {"-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // With nothing to list, the headings are left out too.
    EXPECT_EQ("", r.out);
    r = Run("lscodereview", {"-pMain", "-v"});
    EXPECT_TRUE(Has(r.out, "\n1" + std::string(14, ' ') + "fix the crash\n")) << r.out;
    r = Run("checkout", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
    Edit("a.txt", "one\ntwo\nthree\n");
    r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-c-", "-v1"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Error validating code review: Review is already approved.")) << r.err;
    r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-c-", "-v9"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Error validating code review: Code review not found.")) << r.err;
    // Fetched anew from the server, this shows that the refused check-ins did not reopen the
    // review.
    EXPECT_EQ(CMOXCodeReview::kApproved, Review(1)->m_status);
}

// Actions of a changelist join their review when the changelist is committed.
TEST_F(CodeReviewRun, ChangelistActionsJoinTheReviewAtCommit) {
    // The first review on a fresh server gets id 1, which the -v1 options and the files lambda
    // below count on.
    auto r = Run("addcodereview", {"cl review", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("checkout", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    Edit("a.txt", "one\ntwo\n");
    r = Run("checkin", {"a.txt", "-pMain", "-bMain", "-c-", "-xWork", "-v1", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    m_work.write("new.txt", "fresh\n");
    r = Run("add", {m_work.file("new.txt"), "-pMain", "-bMain", "-c-", "-xWork", "-v1"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // Fetches the review again at each call, so the same lambda shows the state before and after
    // the commit. It returns the names in list order, each followed by a blank. A failed fetch
    // also gives an empty text, but the EXPECT inside reports it.
    auto files = [&] {
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetCodeReview("Main", 1, review, list)) << Text(m_comms.GetLastErrorMessage());
        delete review;
        std::string names;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            names += Text(list->FetchCodeReviewFileAtNonConst(i)->m_fileName) + " ";
        delete list;
        return names;
    };
    // With -x both actions wait in the changelist, and the review named by -v1 does not hold their
    // files yet.
    EXPECT_EQ("", files());
    r = Run("ccl", {"1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("a.txt new.txt ", files());
}

TEST_F(CodeReviewCommands, AddCodeReviewNamesUsersAndChecksLimits) {
    auto r = Run("addcodereview", {"Release review", "-pMain", "-aCarl:dana:CARL", "-rDana", "-nfirst pass"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    std::unique_ptr<CMOXCodeReview> review = Review(1);
    ASSERT_TRUE(review);
    EXPECT_EQ("Release review", Text(review->m_name));
    EXPECT_EQ("first pass", Text(review->m_notes));
    // Names are separated by colons and matched without regard to case, and repeats are dropped:
    // Carl:dana:CARL gives two authors, 3 and 4, in the order first named.
    ASSERT_EQ(2u, review->m_authors.GetCount());
    EXPECT_EQ(3u, review->m_authors.GetUInt32At(1));
    EXPECT_EQ(4u, review->m_authors.GetUInt32At(2));
    EXPECT_EQ(4u, review->m_reviewers.GetUInt32At(1));

    // Without -a the logged-on user is the author.
    r = Run("acr", {"mine", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(2u, Review(2)->m_authors.GetUInt32At(1));
    r = Run("lscodereview", {"-pMain", "-aann"});
    // Widths follow the rows actually listed: with the other review filtered out, the name column
    // is 4 wide for "mine". After it come a separator and 5 blanks under the Notes heading, 6 in
    // all.
    EXPECT_TRUE(Has(r.out, "\n2" + std::string(9, ' ') + "mine      \n")) << r.out;
    EXPECT_FALSE(Has(r.out, "Release review")) << r.out;
    r = Run("lscodereview", {"-pMain", "-anobody"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Username not found: nobody")) << r.err;

    // Each limit is tried on both sides: 255 and 256 characters for the name, 1024 and 1025 for
    // the notes, not counting the -n itself. Unknown users are collected and reported together, so
    // ghost and phantom appear in one message while Carl, who exists, is left out. err is looked
    // for as a part of standard error.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } rows[] = {
        {{std::string(255, 'n'), "-pMain"}, 0, ""},
        {{std::string(256, 'n'), "-pMain"}, 1, "The maximum length for a code review name is 255 characters."},
        {{"n", "-pMain", "-n" + std::string(1024, 'x')}, 0, ""},
        {{"n", "-pMain", "-n" + std::string(1025, 'x')}, 1, "The maximum length for code review notes is 1024 characters."},
        {{"n", "-pMain", "-aghost:Carl:phantom"}, 1, "Invalid username specified: ghost, phantom"},
        {{"n"}, 1, "You must specify a mainline for the code review."},
        {{"n", "-pMain", "-a"}, 1, "Usernames expected."},
        {{"n", "-pMain", "-r-"}, 1, "Syntax error parsing -r option."},
        {{"n", "m", "-pMain"}, 1, "Too many review names."},
        {{"-pMain", "n"}, 1, "The first input parameter must be a code review name."},
        {{"n", "-pMain", "-q"}, 1, "The entered -q option is not supported."},
        {{"n", "-pNoSuch"}, 1, "Mainline not found: NoSuch"},
    };
    for (const Row& row : rows) {
        r = Run("addcodereview", row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.err << r.err;
        EXPECT_TRUE(Has(r.err, row.err)) << r.err;
    }
    // Run would append -z and -y, which count as parameters and would get past this check, so the
    // program is started directly with nothing but the command.
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"addcodereview"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "At least 2 input parameters expected for this command.")) << r.err;
    r = Run("acr", {"-h"});
    EXPECT_TRUE(Has(r.out, "Description: Create a new code review.")) << r.out;
}

TEST_F(CodeReviewCommands, LsCodeReviewRefusals) {
    // No review exists while these rows run, yet the first three fail with texts about their
    // arguments: those checks come before the lookup. It is the last row, with well-formed
    // arguments, that gets as far as "not found".
    struct Row {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"12", "-v", "-pMain"}, "-a and -v options are not valid when ReviewID is specifed."},
        {{"12", "13", "-pMain"}, "Only one ReviewID allowed."},
        {{"1x", "-pMain"}, "Invalid characters in ReviewID."},
        {{"-aann"}, "You must specify a mainline."},
        {{"99", "-pMain"}, "Code review not found."},
    };
    for (const Row& row : rows) {
        auto r = Run("lscodereview", row.args);
        EXPECT_EQ(1, r.exitCode) << row.err;
        EXPECT_TRUE(Has(r.err, row.err)) << r.err;
    }
    // An empty author with a review id is accepted.
    EXPECT_EQ(0, Run("addcodereview", {"r", "-pMain"}).exitCode);
    // The same bare -a is refused by addcodereview with "Usernames expected."
    auto r = Run("lscodereview", {"1", "-a", "-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Authors:   ann\n")) << r.out;
}

// A review asked for by its id that the reply does not carry: the command
// fails with a text, as for a review the server does not know.
TEST(LsCodeReviewWithoutTheReview, FailsWithItsText) {
    tmoxtest::TempHome home;
    tmoxtest::DevServer server;
    // The fault is tied to the request type that fetches one review, so the addcodereview below
    // still works on the same server.
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--fault",
                              "bare-type=" + std::to_string(CMOXRequestGetCodeReview::kType)}))
        << server.error();
    // Review 1 really exists after this, so the failure that follows comes from the reply and not
    // from an unknown id.
    EXPECT_EQ(0, tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                      {"addcodereview", "r", "-pMain", "-z127.0.0.1:" + std::to_string(server.port()),
                                       "-yann:pw"})
                     .exitCode);
    const auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                        {"lscodereview", "1", "-pMain",
                                         "-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("General error\n", r.err);
}

// What the code review commands send, byte for byte: a review made, the
// users looked up, reviews listed (all, an author's approved ones) and one
// shown, and a check-in's review made and then checked.
TEST(CodeReviewRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-7", "--line",
                                           "file Main/a.txt text 1 1000 one\\n", "--line",
                                           "workdir ann Main Main " + work.path()});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The order of the runs matters: the first creates review 1, which "lscodereview 1" and the
    // check-in with -v1 need, and each check-in needs the checkout before it. The recorded
    // requests below are compared in the order they were sent.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addcodereview", "Release review", "-pMain", "-aann", "-rann", "-nfirst pass"},
             {"lscodereview", "-pMain"},
             {"lscodereview", "-pMain", "-aann", "-v"},
             {"lscodereview", "1", "-pMain"},
             {"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"},
             {"checkin", "a.txt", "-pMain", "-bMain", "-ccfix", "-v+"},
             {"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"},
             {"checkin", "a.txt", "-pMain", "-bMain", "-c-", "-v1"},
         })
        EXPECT_EQ(0, server.Tmox(run).exitCode) << run[0];
    // Whole lists are compared, so an extra, missing or reordered request fails as well as a
    // changed byte. Here one entry comes from addcodereview and one from the check-in with -v+.
    // Adjacent literals join into one request and the comma ends it, so losing a comma would merge
    // two.
    const std::vector<std::string> sentAddEditCodeReview = {
        "040000004d61696e01ffffffff00000e00000052656c65617365207265766965770a0000006669727374207061737301"
        "0000000000000000000000000400000001000000020000000400000001000000020000000000000000",
        "040000004d61696e01ffffffff0000000000000300000066697801000000000000000000000000040000000000000004"
        "000000000000000000000000",
    };
    EXPECT_EQ(sentAddEditCodeReview, record.All(CMOXRequestAddEditCodeReview::kType));
    const std::vector<std::string> sentGetCodeReview = {
        "040000004d61696e010000000001",
        "040000004d61696e010000000100",
    };
    EXPECT_EQ(sentGetCodeReview, record.All(CMOXRequestGetCodeReview::kType));
    // Two entries for the two listings without an id; "lscodereview 1" fetches its review with the
    // request type checked above.
    const std::vector<std::string> sentGetCodeReviewList = {
        "040000004d61696e010200000005000000ffffffff00000500000005000000000000000400000000000000000000010e"
        "000000ffffffff00000400000005000000040000000100000004000000010000",
        "040000004d61696e010200000005000000ffffffff000005000000050000000100000003000000616e6e040000000000"
        "0000000000000e000000ffffffff00000400000005000000040000000100000004000000000000",
    };
    EXPECT_EQ(sentGetCodeReviewList, record.All(CMOXRequestGetCodeReviewList::kType));
    const std::vector<std::string> sentGetUserList = {
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserList, record.All(CMOXRequestGetUserList::kType));
    // The number of lookups is part of the check: the eight runs together send three of these and
    // one request for the full user list.
    const std::vector<std::string> sentGetUserSummaryList = {
        "000000000400000000000000",
        "000000000400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserSummaryList, record.All(CMOXRequestGetUserSummaryList::kType));
}

TEST(LsCodeReviewFormat, LongColumnsFitIn79AndUnknownUsersShowTheirIds) {
    CMOXCodeReviewList reviews;
    auto* review = new CMOXCodeReview();
    review->SetDBRecordID(7);
    review->m_name = std::string(50, 'n').c_str();
    // The notes end in a two-byte UTF-8 character, 62 bytes for 61 characters, and are too long
    // for the line. The id, the name and two separators take 9 + 1 + 50 + 1 = 61 columns, which
    // leaves 18 of 79: 15 characters and the three dots.
    review->m_notes = (std::string(60, 'x') + "\xC3\xA9").c_str();
    reviews.AddCodeReview(review);
    CZQString out;
    CMOXCLILsCodeReview::FormatReviewList(reviews, out);
    const std::string text = Text(out);
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.size(), 79u) << text;
    EXPECT_TRUE(Has(text, "\n7" + std::string(9, ' ') + std::string(50, 'n') + " " + std::string(15, 'x') + "...\n"))
        << text;

    review->m_authors.AddUInt32(9);
    review->m_authors.AddUInt32(2);
    review->m_authors.AddUInt32(3);
    // User 9 gets no entry and is therefore shown as <9>. The names do not come out in the order
    // added (9, 2, 3); the result agrees with the byte order of the texts, "<" before "C" before
    // "a".
    std::vector<CMOXUserSummaryEntry> users(2);
    users[0].m_recordId = 2;
    users[0].m_userName = "ann";
    users[1].m_recordId = 3;
    users[1].m_userName = "Carl";
    CMOXCodeReviewFileList files;
    auto* file = new CMOXCodeReviewFile();
    // With "/file.c" the path has 62 characters, too many for the 51 of its column. The middle is
    // cut out: the first 25 and the last 23 stay around three dots, so the file name remains
    // readable.
    file->m_repository = ("Main/" + std::string(50, 'd')).c_str();
    file->m_fileName = "file.c";
    files.AddCodeReviewFile(file);
    CZQString details;
    CMOXCLILsCodeReview::FormatReviewDetails(*review, &files, users, details);
    EXPECT_TRUE(Has(Text(details), "Authors:   <9>, Carl, and ann\n")) << Text(details);
    EXPECT_TRUE(Has(Text(details), "\nMain/" + std::string(20, 'd') + "..." + std::string(16, 'd') + "/file.c "))
        << Text(details);
}

namespace {

// A line of the review's file table is cut at 128 bytes, its line feed
// included: a row of 128 bytes is whole, one of 129 keeps its first 128 and
// runs on into what follows. (Versions and status are written whole, so
// only a long versions text makes such a row.)
TEST(LsCodeReviewFormat, AFileRowIsCutAt128Bytes) {
    CMOXCodeReview review;
    review.SetDBRecordID(3);
    // A row is 52 bytes of path and separator, the versions text, a separator, 16 of status and a
    // line feed: 70 plus the versions. Twenty versions with 19 one-byte separators take 58 bytes
    // when one has a single digit, giving 128, and 59 when all have two, giving 129.
    const struct {
        std::vector<uint32_t> versions;
        size_t rowBytes;
    } rows[] = {
        {{1, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46}, 128},
        {{10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48}, 129},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rowBytes);
        CMOXCodeReviewFileList files;
        // The second file is there to show what follows the cut: its short row must begin right
        // after the last byte kept of the first.
        for (const char* name : {"a.txt", "b.txt"}) {
            auto* file = new CMOXCodeReviewFile();
            file->m_repository = "Main";
            file->m_fileName = name;
            if (std::string(name) == "a.txt")
                for (uint32_t v : row.versions) file->m_versions.AddUInt32(v);
            else
                file->m_versions.AddUInt32(2);
            files.AddCodeReviewFile(file);
        }
        CZQString versions, status;
        files.FetchCodeReviewFileAtNonConst(1)->GetFileVersionsText(versions);
        CMOXCodeReview::GetCodeReviewStatusText(files.FetchCodeReviewFileAtNonConst(1)->m_status, status);
        // Rebuilds the uncut row from the same text functions the classes offer. std::min keeps
        // the unsigned subtraction from wrapping round if a status were longer than 16.
        const std::string full = "Main/a.txt" + std::string(41, ' ') + " " + Text(versions) + " " + Text(status) +
                                 std::string(16 - std::min<size_t>(16, Text(status).size()), ' ') + "\n";
        // Makes sure the row really sits on the boundary; if a text changed its length, the check
        // below would no longer test the cut at 128.
        ASSERT_EQ(row.rowBytes, full.size());
        CZQString details;
        CMOXCLILsCodeReview::FormatReviewDetails(review, &files, {}, details);
        const std::string next = "Main/b.txt" + std::string(41, ' ') + " 2";
        // For 128 bytes, substr keeps the whole row with its line feed, and b.txt starts on a new
        // line. For 129 the byte lost is the line feed itself, so b.txt follows on the same line.
        EXPECT_TRUE(Has(Text(details), "\n" + full.substr(0, 128) + next)) << Text(details);
    }
}

}  // namespace

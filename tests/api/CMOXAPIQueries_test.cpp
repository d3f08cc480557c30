// The query calls of the C interface against the devserver: a file's
// properties in each record form, its check-outs and share, a repository's
// counts, and the checks before each, every result released.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIQueryCommands.h"
#include "comms/CMOXItemValues.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "support/RecordedRequests.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

// Constructing a std::string from a null pointer is undefined, so null becomes "(null)". That also
// keeps a null member apart from an empty one: an expected "(null)" below means the member must be
// null.
std::string Str(const char* text) { return text ? text : "(null)"; }

// googletest runs SetUp before each test in this fixture, so the rows below are passed again every
// time, and a test that shares a file or deletes a repository does not build on another test's
// changes.
class InterfaceQueries : public tmoxtest::InterfaceSession {
protected:
    // Expected values in the tests come straight from these rows. Two rows for a.txt make its
    // current version 2. c.c is added and then removed, so it counts as a file of Demo/src but is
    // left out of listings. ann's check-out and the label Rel each touch one file, so each search
    // has one hit. A new row here can change counts and listings in several tests.
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n", "file Demo/a.txt text 2 0 two\\n",
                      "file Demo/src/b.c text 1 0 b\\n", "file Demo/src/c.c text 1 0 c\\n",
                      "remove Demo/src/c.c", "repo Demo/src/sub", "repo Demo/lib",
                      "checkout ann Demo Demo/a.txt exclusive /tmp/work", "label Rel Demo/src/b.c 1"});
    }
};

TEST_F(InterfaceQueries, FilePropertiesInEachForm) {
    // An empty context branch falls back to the mainline.
    At("Demo", "");
    // The caller chooses the record form through recordSize. The largest form fills state; in the
    // two smaller ones state must stay null, which the zeroed record makes visible.
    for (int size : {112, 96, 88}) {
        SCOPED_TRACE(size);
        TMOXFile file = {};
        // This has to be set before the call, because it is an input as well as an output: the
        // call reads the form from it and must leave the same size behind.
        file.recordSize = size;
        ASSERT_EQ(0, tmox_file_properties(&m_context, "Demo", "a.txt", &file)) << LastError(1);
        EXPECT_EQ(size, file.recordSize);
        EXPECT_EQ("Demo", Str(file.branch));
        EXPECT_EQ("Demo", Str(file.repository));
        EXPECT_EQ("a.txt", Str(file.name));
        EXPECT_EQ(2, file.version);
        EXPECT_EQ(TMOX_FILETYPE_TEXT, file.fileType);
        EXPECT_EQ(0, file.bIsShared);
        EXPECT_EQ(size == 112 ? "New" : "(null)", Str(file.state));
        // Release comes after the last string comparison, since it clears the record's pointers,
        // as the next check on name shows.
        tmox_free_file_props(&file);
        EXPECT_EQ(nullptr, file.name);
    }
}

TEST_F(InterfaceQueries, CheckoutsAndShare) {
    At("Demo", "Demo");
    struct Case {
        const char* file;
        int count;
    } cases[] = {{"a.txt", 1}, {"src/b.c", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = c.file;
        // The table holds short paths while the calls take repository and name separately.
        // "src/b.c" becomes "Demo/src" and "b.c", and "a.txt" stays in "Demo". The split is
        // written out for these two rows, so a file in another directory needs its own case.
        const bool nested = name.find('/') != std::string::npos;
        const char* repository = nested ? "Demo/src" : "Demo";
        const char* file = nested ? "b.c" : c.file;
        CheckoutInfo** infos = nullptr;
        // Starting at -1 shows that the call wrote the count, even when the answer is zero.
        int count = -1;
        ASSERT_EQ(0, tmox_file_checkout_info(&m_context, repository, file, &infos, &count)) << LastError(1);
        EXPECT_EQ(c.count, count);
        // No check-outs is a success with a null array, not an error. The release call further
        // down is then made with null and 0.
        if (c.count == 0) {
            EXPECT_EQ(nullptr, infos);
        }
        // EXPECT_EQ does not stop the test, so the actual count is tested as well; otherwise a
        // wrong answer would lead to reading infos[0] through a null or short array.
        if (c.count == 1 && count == 1) {
            EXPECT_EQ(56, infos[0]->recordSize);
            EXPECT_EQ("ann", Str(infos[0]->username));
            EXPECT_EQ("/tmp/work", Str(infos[0]->location));
            EXPECT_EQ(1, infos[0]->bExclusive);
        }
        tmox_free_checkoutinfo_list(infos, count);

        // An unshared file gives a record of zeros over whatever it held.
        ShareInfo share;
        // The garbage fill makes the zero check meaningful: a field the call left alone would
        // still hold 0x5a and fail the memcmp. It also shows that this call, unlike
        // tmox_file_properties, needs no recordSize from the caller.
        std::memset(&share, 0x5a, sizeof share);
        ASSERT_EQ(0, tmox_file_share_info(&m_context, repository, file, &share)) << LastError(1);
        const ShareInfo zero = {};
        EXPECT_EQ(0, std::memcmp(&zero, &share, sizeof share));
        tmox_free_share_info(&share);
    }
}

// A file shared into another repository: both name the share's files, the
// shared file (the base) first, and the listings and properties flag them.
TEST_F(InterfaceQueries, ShareOfASharedFile) {
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_share_file(&m_context, "Demo/src", "b.c", "Demo", "")) << LastError(1);
    // The base has no base of its own, so its baseShare is null; the other side names the base by
    // its full path.
    struct Case {
        const char* repository;
        int isBase;
        const char* base;
    } cases[] = {{"Demo/src", 1, "(null)"}, {"Demo", 0, "Demo/src/b.c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repository);
        ShareInfo share;
        std::memset(&share, 0x5a, sizeof share);
        ASSERT_EQ(0, tmox_file_share_info(&m_context, c.repository, "b.c", &share)) << LastError(1);
        EXPECT_EQ(32, share.recordSize);
        EXPECT_EQ(c.isBase, share.bIsBase);
        EXPECT_EQ(c.base, Str(share.baseShare));
        std::vector<std::string> paths;
        // The paths are copied out before the release, because the record's array is reset by it.
        // The comparison that follows is sensitive to order, so it also checks that the base comes
        // first from either side.
        for (int i = 0; i < share.numOfSharedFiles; ++i) paths.push_back(Str(share.sharedFiles[i]));
        EXPECT_EQ((std::vector<std::string>{"Demo/src/b.c", "Demo/b.c"}), paths);
        tmox_free_share_info(&share);
        // The release must reset both the array and its count, so that nothing can walk the old
        // entries through the record afterwards.
        EXPECT_EQ(nullptr, share.sharedFiles);
        EXPECT_EQ(0, share.numOfSharedFiles);

        TMOXFile file = {};
        // Even the smallest record form carries the shared flag.
        file.recordSize = 88;
        ASSERT_EQ(0, tmox_file_properties(&m_context, c.repository, "b.c", &file)) << LastError(1);
        EXPECT_EQ(1, file.bIsShared);
        tmox_free_file_props(&file);
        TMOXFile** files = nullptr;
        int count = 0;
        ASSERT_EQ(0, tmox_list_files_in_repo(&m_context, c.repository, &files, &count)) << LastError(1);
        // Compares two conditions rather than two values: a row must be flagged exactly when it is
        // b.c. In Demo, a.txt gives false == false and b.c gives true == true, so a missing flag
        // and a stray one both fail.
        for (int i = 0; i < count; ++i) EXPECT_EQ(Str(files[i]->name) == "b.c", files[i]->bIsShared == 1) << i;
        tmox_free_file_propslist(files, count);
    }
    // Broken, the share is gone from both.
    ASSERT_EQ(0, tmox_break_share(&m_context, "Demo", "b.c", "")) << LastError(1);
    for (const char* repository : {"Demo", "Demo/src"}) {
        SCOPED_TRACE(repository);
        ShareInfo share;
        // The record goes in uninitialised, which is allowed because the call overwrites it in
        // either case. A recordSize of 0 means not shared, against 32 for a shared file.
        ASSERT_EQ(0, tmox_file_share_info(&m_context, repository, "b.c", &share)) << LastError(1);
        EXPECT_EQ(0, share.recordSize);
        EXPECT_EQ(0, share.numOfSharedFiles);
    }
}

TEST_F(InterfaceQueries, RepositoryCounts) {
    At("Demo", "Demo");
    TMOXRepo repo = {};
    // As with file records, the size goes in before the call.
    repo.recordSize = 48;
    ASSERT_EQ(0, tmox_repo_properties(&m_context, "Demo/src", &repo)) << LastError(1);
    EXPECT_EQ("Demo", Str(repo.branch));
    EXPECT_EQ("Demo/src", Str(repo.repository));
    EXPECT_EQ(nullptr, repo.comment);
    // The total includes removed files: b.c and the removed c.c make 2, of which 1 is removed.
    // Live files are therefore the difference of the two counts, here 1.
    EXPECT_EQ(2, repo.totalFiles);
    EXPECT_EQ(1, repo.removedFiles);
    // Just Demo/src/sub lies below Demo/src; Demo/lib is a sibling and does not count.
    EXPECT_EQ(1, repo.totalSubrepositories);
    EXPECT_EQ(0, repo.removedSubrepositories);
    tmox_free_repo_props(&repo);
}

TEST_F(InterfaceQueries, ChecksAndFailures) {
    enum Call { kCheckouts, kProperties, kShare, kRepo };
    // Each row breaks one argument, or two to pin down which check runs first. With both check-out
    // result pointers null, the message is the one about the count, so the count is checked before
    // the array. With neither branch nor repository, tmox_file_properties complains about the
    // repository, since it accepts a context without a branch.
    struct Case {
        Call call;
        const char *branch, *repository, *file;
        bool out, count;  // result pointers given
        // Argument errors found before any request give -100; a refusal by the server gives its
        // own positive status, 1 in the last row.
        int code;
        const char* detail;
    } cases[] = {
        {kCheckouts, "Demo", "", "a.txt", true, true, -100, "Repository name not defined."},
        {kCheckouts, "Demo", "Demo", "", true, true, -100, "File name not defined."},
        {kCheckouts, "", "Demo", "a.txt", true, true, -100, "Branch in context not defined."},
        {kCheckouts, "Demo", "Demo", "a.txt", false, true, -100, "Check out info parameter not defined."},
        {kCheckouts, "Demo", "Demo", "a.txt", false, false, -100,
         "Number of check out infos parameter not defined."},
        {kProperties, "", "", "a.txt", true, true, -100, "Repository name not defined."},
        {kProperties, "", "Demo", "a.txt", false, true, -100, "File properties parameter not defined."},
        {kShare, "", "Demo", "a.txt", true, true, -100, "Branch in context not defined."},
        {kShare, "Demo", "Demo", "a.txt", false, true, -100, "Invalid parameter."},
        {kRepo, "", "Demo", nullptr, true, true, -100, "Branch in context not defined."},
        {kRepo, "Demo", "Demo", nullptr, false, true, -100, "File properties parameter not defined."},
        // The server's refusal: its status and text.
        {kProperties, "", "Demo", "missing.txt", true, true, 1,
         "Unable to find mainline Demo with branch Demo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        CheckoutInfo** infos = nullptr;
        int count = 0;
        TMOXFile file = {};
        // Filled in for every row so that the record itself is valid and the argument under test
        // is the only thing wrong.
        file.recordSize = 112;
        ShareInfo share = {};
        TMOXRepo repo = {};
        repo.recordSize = 48;
        int code = 0;
        switch (c.call) {
            case kCheckouts:
                code = tmox_file_checkout_info(&m_context, c.repository, c.file, c.out ? &infos : nullptr,
                                               c.count ? &count : nullptr);
                break;
            case kProperties:
                code = tmox_file_properties(&m_context, c.repository, c.file, c.out ? &file : nullptr);
                break;
            case kShare:
                code = tmox_file_share_info(&m_context, c.repository, c.file, c.out ? &share : nullptr);
                break;
            case kRepo:
                code = tmox_repo_properties(&m_context, c.repository, c.out ? &repo : nullptr);
                break;
        }
        EXPECT_EQ(c.code, code);
        // The detail is looked for as a part of the message, because the full text may wrap it in
        // a status text and brackets, as the lost connection test at the end shows in full.
        EXPECT_NE(std::string::npos, LastError(code).find(c.detail)) << LastError(code);
        // A failed call must leave the results untouched, so a caller has nothing to release.
        EXPECT_EQ(nullptr, infos);
        EXPECT_EQ(nullptr, file.name);
        // Runs for every row, including those where the record was never passed to a call, so
        // releasing a record that holds nothing has to work.
        tmox_free_file_props(&file);
    }
    // Both the context and the result pointer are null here. The code is -101 and not -100, so the
    // context is checked before the result pointer.
    EXPECT_EQ(-101, tmox_file_properties(nullptr, "Demo", "a.txt", nullptr));
}

// The names of a file list, "repository/name" each, released.
std::vector<std::string> Names(TMOXFile** files, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        // The caller gives no size to a listing, so the call picks the form itself, and it must be
        // the largest one.
        EXPECT_EQ(112, files[i]->recordSize);
        out.push_back(Str(files[i]->repository) + "/" + Str(files[i]->name));
    }
    // The strings are copied by now. The array must not be used after this, so a caller of Names
    // hands its list over and keeps the returned strings alone.
    tmox_free_file_propslist(files, count);
    return out;
}

TEST_F(InterfaceQueries, ListingsAndSearches) {
    At("Demo", "Demo");
    using Names_t = std::vector<std::string>;
    struct Case {
        const char* name;
        // The listing and the searches share this signature, which lets one loop drive them all;
        // the argument is a repository, a pattern, a user or a label depending on the call.
        int (*call)(TMOXContext*, const char*, TMOXFile***, int*);
        const char* argument;
        Names_t files;
    } cases[] = {
        {"list Demo", tmox_list_files_in_repo, "Demo", {"Demo/a.txt"}},
        {"list Demo/src (a removed file left out)", tmox_list_files_in_repo, "Demo/src", {"Demo/src/b.c"}},
        {"by name", tmox_search_files_by_name, "b.c", {"Demo/src/b.c"}},
        {"by regex", tmox_search_files_by_regex, "^[ab]\\.", {"Demo/a.txt", "Demo/src/b.c"}},
        {"by check-out user", tmox_search_files_by_checkout_user, "ann", {"Demo/a.txt"}},
        {"by label", tmox_search_files_by_label, "Rel", {"Demo/src/b.c"}},
    };
    // The regex row shows that a pattern is matched against the file's name and not its path:
    // "^[ab]\." finds b.c although its path begins with "Demo/src/". The expected lists are
    // compared in order, so the order of the results is checked too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMOXFile** files = nullptr;
        int count = -1;
        ASSERT_EQ(0, c.call(&m_context, c.argument, &files, &count)) << LastError(1);
        EXPECT_EQ(c.files, Names(files, count));
    }

    // The repository's own subrepositories, not those below them, not
    // itself (whatever the case of its name) and not a removed one.
    struct SubCase {
        const char* repository;
        Names_t repos;
        // The deletion lasts for the rest of the test. The row that uses it must stay after the
        // first one, which still expects Demo/lib in the listing.
        const char* removeFirst;  // a repository removed before the listing
    } subcases[] = {
        {"Demo", {"Demo/lib", "Demo/src"}, nullptr},
        {"/Demo/src/", {"Demo/src/sub"}, nullptr},
        {"demo/SRC", {"Demo/src/sub"}, nullptr},
        {"/Demo/src/sub/", {}, nullptr},
        {"Demo/src/sub", {}, nullptr},
        {"Demo", {"Demo/src"}, "Demo/lib"},
    };
    for (const SubCase& c : subcases) {
        SCOPED_TRACE(c.repository);
        if (c.removeFirst) {
            ASSERT_EQ(0, tmox_delete_repo(&m_context, c.removeFirst, "", 0, 1, 0)) << LastError(1);
        }
        TMOXRepo** repos = nullptr;
        int count = -1;
        ASSERT_EQ(0, tmox_list_subrepos(&m_context, c.repository, &repos, &count)) << LastError(1);
        Names_t names;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(48, repos[i]->recordSize);
            // A listing does not count files: it reports -1, which is distinct from a true zero,
            // while tmox_repo_properties gives 2 for Demo/src.
            EXPECT_EQ(-1, repos[i]->totalFiles);
            names.push_back(Str(repos[i]->repository));
        }
        tmox_free_repo_propslist(repos, count);
        EXPECT_EQ(c.repos, names);
    }
    TMOXRepo** repos = nullptr;
    int count = 0;
    const int code = tmox_list_subrepos(&m_context, "Nowhere", &repos, &count);
    // A repository that does not exist passes the argument checks and is refused with a positive
    // status, not with -100. Below, the message must speak of the repository and not of the
    // mainline.
    EXPECT_GT(code, 0);
    EXPECT_NE(std::string::npos, LastError(code).find("Unable to find repository")) << LastError(code);
    EXPECT_EQ(std::string::npos, LastError(code).find("mainline")) << LastError(code);

    char** mainlines = nullptr;
    ASSERT_EQ(0, tmox_get_mainlines(&m_context, &mainlines, &count)) << LastError(1);
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ(1, count);
    EXPECT_EQ("Demo", Str(mainlines[0]));
    tmox_free_stringlist(mainlines, count);
}

// The listing command's every-selection form, which no exported call uses:
// each selection lands where the command line's options put it, and a
// search made with it finds what the options would.
TEST_F(InterfaceQueries, ListingCommandTakesEverySearchSelection) {
    At("Demo", "Demo");
    CMOXAPILs::Search all;
    // The texts and numbers all differ, so a value that lands in the wrong member of the command
    // shows up as a mismatch below.
    all.checkoutUser = "ann";
    all.customFieldGiven = true;
    all.customFieldId = 7;
    all.customFieldValue = "high";
    all.eventText = "fix";
    all.eventType = 3;
    all.matchCaseFileName = true;
    all.matchCaseEvent = true;
    all.matchCaseLabel = true;
    all.regexFileName = true;
    all.regexEvent = true;
    all.regexLabel = true;
    all.label = "Rel";
    all.statusLetters = "CM";
    all.filterName = "mine";
    {
        CMOXAPILs command;
        command.SetArgs(&m_context, "b.c", "Demo", "Demo/src", true, all);
        EXPECT_EQ("b.c", Str(command.m_item.GetSafeStringPtr()));
        EXPECT_EQ("Demo", Str(command.m_branch.GetSafeStringPtr()));
        EXPECT_EQ("Demo/src", Str(command.m_repository.GetSafeStringPtr()));
        EXPECT_TRUE(command.m_recursive);
        EXPECT_EQ("ann", Str(command.m_checkoutUser.GetSafeStringPtr()));
        EXPECT_EQ(7u, command.m_customFieldId);
        EXPECT_EQ("high", Str(command.m_customFieldValue.GetSafeStringPtr()));
        EXPECT_EQ("fix", Str(command.m_commentText.GetSafeStringPtr()));
        EXPECT_EQ(3, command.m_eventType);
        EXPECT_TRUE(command.m_caseSensitiveFileName && command.m_caseSensitiveComment && command.m_caseSensitiveLabel);
        EXPECT_TRUE(command.m_regexFileName && command.m_regexComment && command.m_regexLabel);
        EXPECT_EQ("Rel", Str(command.m_labelText.GetSafeStringPtr()));
        EXPECT_EQ("CM", Str(command.m_statusLetters.GetSafeStringPtr()));
        EXPECT_EQ("mine", Str(command.m_filterName.GetSafeStringPtr()));
        // A custom field value that is not given selects nothing.
        CMOXAPILs::Search noField = all;
        // Clearing the flag alone must be enough: the id 7 and the value "high" are still in this
        // copy and have to be ignored.
        noField.customFieldGiven = false;
        // The same command object is filled a second time on purpose. Its members still hold 7,
        // "high" and a recursive setting from the first call, so SetArgs must reset what the new
        // selection leaves out, not just set what it names.
        command.SetArgs(&m_context, "b.c", "Demo", "Demo", false, noField);
        EXPECT_EQ(0u, command.m_customFieldId);
        EXPECT_EQ("", Str(command.m_customFieldValue.GetSafeStringPtr()));
        EXPECT_FALSE(command.m_recursive);
    }
    using Names_t = std::vector<std::string>;
    struct Row {
        const char* name;
        // Either the name pattern or "/" when the selection sits wholly in the search, as for a
        // label or a check-out user.
        const char* item;
        CMOXAPILs::Search search;
        Names_t files;
    };
    // Builds a search that has its default values except for what the given function changes, so
    // each row shows just the selection it is about.
    auto with = [](auto set) {
        CMOXAPILs::Search s;
        set(s);
        return s;
    };
    const Row rows[] = {
        {"by label", "/", with([](CMOXAPILs::Search& s) { s.label = "Rel"; }), {"Demo/src/b.c"}},
        {"by check-out user", "/", with([](CMOXAPILs::Search& s) { s.checkoutUser = "ann"; }), {"Demo/a.txt"}},
        {"by regex", "^[ab]\\.", with([](CMOXAPILs::Search& s) { s.regexFileName = true; }),
         {"Demo/a.txt", "Demo/src/b.c"}},
    };
    // Declared outside the loop because each command is given its address, which must stay valid
    // while the command runs.
    TMOXContext context = CommandContext();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXAPILs command;
        command.SetArgs(&context, row.item, "Demo", "Demo", true, row.search);
        ASSERT_EQ(0, MOXAPICall::Run(command)) << LastError(1);
        Names_t names;
        const CMOXFileList* list = command.Files();
        // The list is numbered from 1 up to and including GetCount(), unlike the arrays of the C
        // interface. A null list is treated as empty, so the comparison below fails cleanly
        // instead of crashing.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
            // These are the command's raw entries, where repositories and removed files can appear
            // beside live files. They are dropped here so that the result can be compared with
            // plain file paths.
            if (!entry || entry->IsRepository() || (entry->m_flags & CMOXFileListObj::kFlagRemoved)) continue;
            std::string path = entry->m_repositoryPath.GetSafeStringPtr();
            // Adds a separator just when the path lacks one: "Demo" and "Demo/" both give
            // "Demo/a.txt".
            if (!path.empty() && path.back() != '/') path += "/";
            names.push_back(path + entry->m_name.GetSafeStringPtr());
        }
        EXPECT_EQ(row.files, names);
    }
}

TEST_F(InterfaceQueries, ListingAndSearchChecks) {
    struct Case {
        const char* name;
        int code;
        const char* detail;
        // The rows use lambdas without captures, which convert to this plain function pointer.
        // Each one passes on what it is given and replaces the argument under test with an empty
        // or null one.
        int (*call)(TMOXContext*, TMOXFile***, int*);
        // Rows that leave this out get a valid context. With false the call gets a null one, which
        // shows the order of the checks: a missing user or label is reported as -100 before the
        // context is looked at, and a valid label with no context gives -101.
        bool withContext = true;
    } cases[] = {
        {"list: no repository", -100, "Repository name not defined.",
         [](TMOXContext* x, TMOXFile*** f, int* n) { return tmox_list_files_in_repo(x, "", f, n); }},
        {"list: no count", -100, "Number of file properties parameter not defined.",
         [](TMOXContext* x, TMOXFile*** f, int*) { return tmox_list_files_in_repo(x, "Demo", f, nullptr); }},
        {"list: no array", -100, "File properties list not defined.",
         [](TMOXContext* x, TMOXFile***, int* n) { return tmox_list_files_in_repo(x, "Demo", nullptr, n); }},
        {"search: no pattern", -100, "File name not defined.",
         [](TMOXContext* x, TMOXFile*** f, int* n) { return tmox_search_files_by_name(x, "", f, n); }},
        {"search: empty user before the context", -100, "Username parameter not defined.",
         [](TMOXContext* x, TMOXFile*** f, int* n) {
             return tmox_search_files_by_checkout_user(x, "", f, n);
         },
         false},
        {"search: empty label before the context", -100, "Label parameter not defined.",
         [](TMOXContext* x, TMOXFile*** f, int* n) { return tmox_search_files_by_label(x, nullptr, f, n); },
         false},
        {"search: no context", -101, "",
         [](TMOXContext* x, TMOXFile*** f, int* n) { return tmox_search_files_by_label(x, "Rel", f, n); },
         false},
    };
    At("Demo", "Demo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMOXFile** files = nullptr;
        int count = 0;
        const int code = c.call(c.withContext ? &m_context : nullptr, &files, &count);
        EXPECT_EQ(c.code, code);
        EXPECT_NE(std::string::npos, LastError(code).find(c.detail)) << LastError(code);
        EXPECT_EQ(nullptr, files);
    }
    struct SubCase {
        bool out, count;
        const char* detail;
    } subcases[] = {{true, false, "Number of subrepository properties parameter not defined."},
                    {false, true, "Subrepository properties list not defined."}};
    // Drops one result pointer at a time. Each has its own message, so a caller can tell which one
    // was missing.
    for (const SubCase& c : subcases) {
        TMOXRepo** repos = nullptr;
        int count = 0;
        EXPECT_EQ(-100, tmox_list_subrepos(&m_context, "Demo", c.out ? &repos : nullptr,
                                           c.count ? &count : nullptr));
        EXPECT_NE(std::string::npos, LastError(-100).find(c.detail)) << LastError(-100);
    }
    int count = 0;
    char** names = nullptr;
    EXPECT_EQ(-100, tmox_get_mainlines(&m_context, &names, nullptr));
    // Compared as a whole and not searched for: this message carries no prefix and no brackets.
    EXPECT_EQ("Invalid parameter.", LastError(-100));
    EXPECT_EQ(-100, tmox_get_mainlines(&m_context, nullptr, &count));
}

// A listing asks for the workflow states and the custom field definitions
// once each, whether or not its files carry custom field values.
class InterfaceListingLookups : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override { StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n"}, m_record.ServerArgs()); }
    // A member rather than a local of SetUp, because the server is started with its arguments and
    // the test reads the counts from it later.
    tmoxtest::RequestRecord m_record;
};

TEST_F(InterfaceListingLookups, AListingAsksForTheStatesAndTheCustomFieldDefinitions) {
    At("Demo", "Demo");
    // Starting the session may already have sent such requests, so the counts are taken before the
    // call and the checks below look at the difference. Exactly one more of each is expected: both
    // a skipped lookup and one repeated per file would fail.
    const size_t states = m_record.Count(CMOXRequestGetWorkflow::kType);
    const size_t definitions = m_record.Count(CMOXRequestGetCustomFieldDefinitions::kType);
    TMOXFile** files = nullptr;
    int count = -1;
    ASSERT_EQ(0, tmox_list_files_in_repo(&m_context, "Demo", &files, &count)) << LastError(1);
    EXPECT_EQ(1, count);
    tmox_free_file_propslist(files, count);
    EXPECT_EQ(states + 1, m_record.Count(CMOXRequestGetWorkflow::kType));
    EXPECT_EQ(definitions + 1, m_record.Count(CMOXRequestGetCustomFieldDefinitions::kType));
}

// A file with a custom field value while the server refuses the custom
// field definitions (every fetch after the setter's own): its properties
// and the listing still give the file, without custom fields.
class InterfaceWithoutDefinitions : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n", "customfield 1 1 1 NOTES Notes"},
                     {"--fault", "error-type=1687:1"});
    }
};

TEST_F(InterfaceWithoutDefinitions, TheFileComesWithoutCustomFields) {
    At("Demo", "Demo");
    // This has to come first. It uses up the one fetch of the definitions that the server still
    // answers, and it gives the file the value that the later calls then cannot name.
    ASSERT_EQ(0, tmox_set_customfield_text(&m_context, "Demo", "a.txt", "Notes", "hello")) << LastError(1);
    TMOXFile file = {};
    file.recordSize = 112;
    EXPECT_EQ(0, tmox_file_properties(&m_context, "Demo", "a.txt", &file)) << LastError(1);
    EXPECT_EQ("a.txt", Str(file.name));
    EXPECT_EQ("Demo", Str(file.repository));
    EXPECT_EQ("New", Str(file.state));
    // Setting a custom field does not create a new version of the file.
    EXPECT_EQ(1, file.version);
    // The value is on the server, but without a definition it cannot be shown. The calls drop it
    // and still succeed instead of failing the whole record.
    EXPECT_EQ(0, file.numOfCustomFields);
    tmox_free_file_props(&file);

    // The listing's file rows carry the value too.
    TMOXFile** files = nullptr;
    int count = -1;
    const int code = tmox_list_files_in_repo(&m_context, "Demo", &files, &count);
    EXPECT_EQ(0, code) << LastError(code);
    EXPECT_EQ(1, count);
    // Both checks above let the test go on after a failure, so the first row is read only when
    // there is exactly one.
    if (code == 0 && count == 1) {
        EXPECT_EQ("a.txt", Str(files[0]->name));
        EXPECT_EQ(0, files[0]->numOfCustomFields);
    }
    tmox_free_file_propslist(files, count);
}

// The history command notes whether the reply said more history follows
// (its flag byte), with or without events in the reply.
TEST(InterfaceHistoryReply, NotesWhetherTheReplySaidMoreFollows) {
    const struct Row {
        const char* what;
        uint8_t flag;
        bool events;
        bool more;
    } rows[] = {{"more, with events", 1, true, true},
                {"more, without events", 1, false, true},
                {"no more", 0, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMOXAPIHistory history;
        CMOXFileHistory reply;
        reply.m_flag = row.flag;
        // The list has nothing added to it, and still counts as events: what matters below is
        // whether the reply carries a list, not how long it is.
        if (row.events) reply.m_events.reset(new CMOXEventList());
        CZQStringList visited;
        history.ProcessHistoryResponse(&reply, visited);
        EXPECT_EQ(row.more, history.HasMore());
        EXPECT_EQ(row.events, history.Events() != nullptr);
    }
    // With no reply at all the command must cope with the null pointer and report that nothing
    // follows.
    CMOXAPIHistory none;
    CZQStringList visited;
    none.ProcessHistoryResponse(nullptr, visited);
    EXPECT_FALSE(none.HasMore());
}

// A file with four versions, a state change at version 2 and a custom field
// change at version 3.
class InterfaceHistory : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        // The two extra events are placed 100 seconds after the check-ins of versions 2 and 3, at
        // 1650000100 against 1650000000 for the first. They therefore sort directly behind their
        // version's check-in in the expected lists.
        const std::string events = m_temp.write("history.txt",
                                                "event Demo Demo/h.txt 31 2 ann 1650000100 Done - moved\n"
                                                "event Demo Demo/h.txt 30 3 ann 1700000100 - - field\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", events.c_str(), 1);
        // The variable must be in the environment before the session starts and is removed right
        // after, so that it does not carry over to sessions of later tests.
        StartSession({"mainline Demo", "file Demo/h.txt text 1 1600000000 1\\n",
                      "file Demo/h.txt text 2 1650000000 2\\n", "file Demo/h.txt text 3 1700000000 3\\n",
                      "file Demo/h.txt text 4 1750000000 4\\n"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        At("Demo", "Demo");
    }
    // Holds the history file named in the environment variable, so it lives as long as the fixture
    // and not just through SetUp.
    tmoxtest::TempDir m_temp;
};

TEST_F(InterfaceHistory, SelectionsAndRanges) {
    enum Form { kWhole, kDates, kVersions };
    struct Case {
        const char* name;
        Form form;
        int states, fields;
        TMOXFileAction action;
        // A value of -1 leaves that end open. By dates, 1640000000 to 1710000000 takes in version
        // 2 at 1650000000 and version 3 at 1700000000, but not version 1 at 1600000000 or version
        // 4 at 1750000000. From 1710000000 with an open end, version 4 alone remains.
        int64_t from, to;                 // times or versions
        // Version 1 appears as type 1 and later check-ins as type 4, which is why the row for
        // check-ins only starts at version 2. Types 31 and 30 are the state and field changes,
        // each returned only when its own switch is on.
        std::vector<std::string> events;  // "type@version", in the returned order
    } cases[] = {
        {"no state or field changes", kWhole, 0, 0, TMOX_ACTION_ANY, -1, -1, {"1@1", "4@2", "4@3", "4@4"}},
        {"both", kWhole, 1, 1, TMOX_ACTION_ANY, -1, -1, {"1@1", "4@2", "31@2", "4@3", "30@3", "4@4"}},
        {"check-ins only", kWhole, 1, 1, TMOX_ACTION_CHECKIN, -1, -1, {"4@2", "4@3", "4@4"}},
        {"states only", kWhole, 1, 0, TMOX_ACTION_ANY, -1, -1, {"1@1", "4@2", "31@2", "4@3", "4@4"}},
        {"scratch to current", kVersions, 0, 0, TMOX_ACTION_ANY, -1, -1, {"1@1", "4@2", "4@3", "4@4"}},
        {"versions 2 to 3", kVersions, 1, 1, TMOX_ACTION_ANY, 2, 3, {"4@2", "31@2", "4@3", "30@3"}},
        {"from version 3", kVersions, 0, 0, TMOX_ACTION_ANY, 3, -1, {"4@3", "4@4"}},
        {"dates around versions 2 and 3",
         kDates,
         0,
         0,
         TMOX_ACTION_ANY,
         1640000000,
         1710000000,
         {"4@2", "4@3"}},
        {"from a date on", kDates, 0, 0, TMOX_ACTION_ANY, 1710000000, -1, {"4@4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileHistoryItem** items = nullptr;
        int count = -1;
        int code = 0;
        switch (c.form) {
            case kWhole:
                code = tmox_file_history(&m_context, "Demo", "h.txt", c.states, c.fields, c.action, &items,
                                         &count);
                break;
            case kDates:
                code = tmox_file_history_by_daterange(&m_context, "Demo", "h.txt", c.states, c.fields,
                                                      c.action, c.from, c.to, &items, &count);
                break;
            case kVersions:
                // Times and versions share the same two columns, which are 64 bits wide for the
                // times; the versions in the table fit an int.
                code = tmox_file_history_by_version(&m_context, "Demo", "h.txt", c.states, c.fields, c.action,
                                                    static_cast<int>(c.from), static_cast<int>(c.to), &items,
                                                    &count);
                break;
        }
        ASSERT_EQ(0, code) << LastError(code);
        std::vector<std::string> events;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(56, items[i]->recordSize);
            events.push_back(std::to_string(items[i]->action) + "@" + std::to_string(items[i]->version));
        }
        tmox_free_history_itemlist(items, count);
        EXPECT_EQ(c.events, events);
    }
    struct Check {
        const char *branch, *repository, *file, *detail;
    } checks[] = {{"Demo", "", "h.txt", "Repository name not defined."},
                  {"Demo", "Demo", "", "File name not defined."},
                  {"", "Demo", "h.txt", "Branch in context not defined."}};
    for (const Check& c : checks) {
        At("Demo", c.branch);
        FileHistoryItem** items = nullptr;
        int count = 0;
        EXPECT_EQ(-100,
                  tmox_file_history(&m_context, c.repository, c.file, 1, 1, TMOX_ACTION_ANY, &items, &count));
        EXPECT_NE(std::string::npos, LastError(-100).find(c.detail)) << LastError(-100);
        EXPECT_EQ(nullptr, items);
    }
    // The last row above left the context without a branch. It is set again so that the null
    // result pointers are the only thing wrong in the two calls that follow.
    At("Demo", "Demo");
    FileHistoryItem** items = nullptr;
    int count = 0;
    EXPECT_EQ(-100, tmox_file_history(&m_context, "Demo", "h.txt", 1, 1, TMOX_ACTION_ANY, &items, nullptr));
    EXPECT_EQ("Invalid parameter.", LastError(-100));
    EXPECT_EQ(-100, tmox_file_history_by_version(&m_context, "Demo", "h.txt", 1, 1, TMOX_ACTION_ANY, 1, 2,
                                                 nullptr, &count));
    EXPECT_EQ("Invalid parameter.", LastError(-100));
}

// After the connection was lost, a later call's failed exchange still gives
// the call its command's prefix and its status's own text as the detail, as
// the command line writes it: each call's detail is its own.
class InterfaceLostConnection : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n"}, {"--fault", "drop-type=1557:0"});
    }
};

TEST_F(InterfaceLostConnection, ALaterFailedExchangeStillGivesItsPrefixAndItsStatussText) {
    At("Demo", "Demo");
    // The exchange that lost it gives its own text; a later one the status's
    // default text as it is.
    const char* const details[] = {"ls error: Communication error.", "ls error: Communication error"};
    for (const char* detail : details) {
        SCOPED_TRACE(detail);
        TMOXFile** files = nullptr;
        int count = 0;
        // The status stays 10 on both calls, so a caller can recognise the lost connection by the
        // code and need not read the text.
        EXPECT_EQ(10, tmox_list_files_in_repo(&m_context, "Demo", &files, &count));
        EXPECT_EQ(nullptr, files);
        // The whole message is checked here: the status's text, then the detail in brackets with
        // the prefix "ls error: " of the listing command, as in "Communication error : [ls error:
        // Communication error.]" for the first call. The second must not repeat the first one's
        // detail.
        EXPECT_EQ(std::string("Communication error : [") + detail + "]", LastError(10));
    }
}

}  // namespace

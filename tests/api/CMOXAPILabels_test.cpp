// The label and changelist calls of the C interface against the devserver:
// labels created global or on the context's branch, hidden or not, listed
// through each filter, renamed and deleted, files and repositories labelled
// and unlabelled, the changelist listings, and the checks before each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPICommands.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

// GoogleTest builds a new fixture object for each TEST_F, so SetUp starts a session from the same
// seed data every time. The expected lists in the tests are exact, so a file or branch added to
// that seed can change their results.
class InterfaceLabels : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        // Two files in two repositories are what the label tests rely on: a.txt directly in Demo
        // and b.c one level down in Demo/src. Labelling Demo/src must then give one file, and
        // labelling Demo must give both.
        StartSession({"mainline Demo", "branch Dev Demo", "file Demo/a.txt text 1 0 a\\n",
                      "file Demo/a.txt text 2 0 b\\n", "file Demo/src/b.c text 1 0 c\\n"});
    }
    // "name:branch:hidden:global" of the listed labels, released.
    std::vector<std::string> Labels(int includeHidden, const char* owner, int onlyGlobal) {
        // Both outputs start empty and are filled by the call. They are passed to the release call
        // below only after a success.
        TMOXLabel** labels = nullptr;
        int count = 0;
        const int code = tmox_get_labels(&m_context, includeHidden, owner, onlyGlobal, &labels, &count);
        // A failure comes back as a one-element list, so the caller's comparison fails and prints
        // the code's error text. An ASSERT macro cannot be used here, because it needs a function
        // that returns void.
        if (code != 0) return {"failed: " + LastError(code)};
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            const TMOXLabel& l = *labels[i];
            // Pins the size each label record states about itself. A change to the record's layout
            // that alters this size shows up here.
            EXPECT_EQ(56, l.recordSize);
            // The strings are copied out of the record, so the result stays valid after the list
            // is released. A null branch name becomes an empty field, since building a std::string
            // from a null pointer is undefined.
            out.push_back(std::string(l.name) + ":" + (l.branchName ? l.branchName : "") + ":" +
                          std::to_string(l.bIsHidden) + ":" + std::to_string(l.bIsGlobal));
        }
        // The release needs the count as well as the pointer, and must come after the last read of
        // the records.
        tmox_free_labellist(labels, count);
        return out;
    }
};

TEST_F(InterfaceLabels, CreateListRenameDelete) {
    // The context's branch decides where a label that is not global goes, so OnDev and Secret are
    // listed with Dev as their branch.
    At("Demo", "Dev");
    // The last two arguments are global, then hidden. 1, 0 gives a label listed as ":0:1", and the
    // 0, 1 used for Secret gives ":1:0", because the listing prints hidden first.
    ASSERT_EQ(0, tmox_create_label(&m_context, "Everywhere", "for all", 1, 0)) << LastError(1);
    ASSERT_EQ(0, tmox_create_label(&m_context, "OnDev", "", 0, 0)) << LastError(1);
    ASSERT_EQ(0, tmox_create_label(&m_context, "Secret", "", 0, 1)) << LastError(1);
    using Names = std::vector<std::string>;
    // One row per filter setting. With hidden 0 Secret drops out, with hidden 1 all three labels
    // appear, and with global 1 only Everywhere is left even though hidden labels are asked for.
    struct Case {
        int hidden;
        const char* owner;
        int global;
        Names labels;
    } cases[] = {
        {0, "", 0, {"Everywhere:Global for mainline Demo:0:1", "OnDev:Dev:0:0"}},
        {1, "", 0, {"Everywhere:Global for mainline Demo:0:1", "OnDev:Dev:0:0", "Secret:Dev:1:0"}},
        {1, "", 1, {"Everywhere:Global for mainline Demo:0:1"}},
        {1, "ann", 0, {"Everywhere:Global for mainline Demo:0:1", "OnDev:Dev:0:0", "Secret:Dev:1:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hidden) + c.owner + std::to_string(c.global));
        // Comparing vectors checks the order too, so a listing with the right labels in another
        // order fails.
        EXPECT_EQ(c.labels, Labels(c.hidden, c.owner, c.global));
    }
    // Rename and delete come after the filter rows, because those rows expect the original three
    // names.
    ASSERT_EQ(0, tmox_rename_label(&m_context, "OnDev", "Renamed")) << LastError(1);
    ASSERT_EQ(0, tmox_delete_label(&m_context, "Secret")) << LastError(1);
    // Hidden labels are included here, so Secret's absence proves the delete and not the filter.
    // The null owner must work like the empty one in the rows above.
    EXPECT_EQ((Names{"Everywhere:Global for mainline Demo:0:1", "Renamed:Dev:0:0"}), Labels(1, nullptr, 0));
    // The server's refusal: its status and text.
    const int code = tmox_delete_label(&m_context, "Secret");
    // Refusals from the server are positive codes, while the interface's own checks give negative
    // ones such as -100. The test pins the sign and not the exact status.
    EXPECT_GT(code, 0);
    EXPECT_NE("", LastError(code));
}

// "repository/name" of the files carrying the label on the context's branch.
std::vector<std::string> Labelled(TMOXContext* context, const char* label) {
    // Works like Labels in the fixture: ask, turn a failure into a one-element list, copy the
    // strings, release. As a free function it gets the context passed in.
    TMOXFile** files = nullptr;
    int count = 0;
    const int code = tmox_search_files_by_label(context, label, &files, &count);
    if (code != 0) return {"failed: " + LastError(code)};
    std::vector<std::string> out;
    // A file's repository is its full path, so b.c is built from "Demo/src" and "b.c" as
    // "Demo/src/b.c". Files of the same name in different repositories stay distinct.
    for (int i = 0; i < count; ++i) out.push_back(std::string(files[i]->repository) + "/" + files[i]->name);
    tmox_free_file_propslist(files, count);
    return out;
}

TEST_F(InterfaceLabels, LabelAndUnlabelFilesAndRepositories) {
    // The branch here is the mainline itself, which carries the mainline's name.
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_create_label(&m_context, "Rel", "", 1, 0)) << LastError(1);
    using Names = std::vector<std::string>;
    ASSERT_EQ(0, tmox_add_file_to_label(&m_context, "Demo", "a.txt", "Rel", "first", 1)) << LastError(1);
    // The exact list also shows that b.c was not labelled along with a.txt.
    EXPECT_EQ(Names{"Demo/a.txt"}, Labelled(&m_context, "Rel"));
    ASSERT_EQ(0, tmox_remove_file_from_label(&m_context, "Demo", "a.txt", "Rel", "")) << LastError(1);
    EXPECT_EQ(Names{}, Labelled(&m_context, "Rel"));
    // "Demo/src" is the item src of the repository "Demo/".
    ASSERT_EQ(0, tmox_add_repo_to_label(&m_context, "Demo/src", "Rel", "", 1)) << LastError(1);
    EXPECT_EQ(Names{"Demo/src/b.c"}, Labelled(&m_context, "Rel"));
    // The C++ literal holds one backslash. Removing by "Demo\src" must undo what was added by
    // "Demo/src", so both separators have to lead to the same repository.
    ASSERT_EQ(0, tmox_remove_repo_from_label(&m_context, "Demo\\src", "Rel", "", 1)) << LastError(1);
    EXPECT_EQ(Names{}, Labelled(&m_context, "Rel"));
    // A path without "/" is the repository itself.
    ASSERT_EQ(0, tmox_add_repo_to_label(&m_context, "Demo", "Rel", "", 1)) << LastError(1);
    // Labelling the top repository also reaches the file in Demo/src below it.
    EXPECT_EQ((Names{"Demo/a.txt", "Demo/src/b.c"}), Labelled(&m_context, "Rel"));

    // A null file selects the repository calls and any other value, the empty string included,
    // selects the file calls. The last row passes a null label, which must be reported like an
    // empty one.
    struct Case {
        const char *repository, *file, *label, *detail;
    } cases[] = {
        {"", "a.txt", "Rel", "Repository name not defined."},
        {"Demo", "", "Rel", "File name not defined."},
        {"Demo", "a.txt", "", "Label parameter not defined."},
        {"", nullptr, "Rel", "Repository name not defined."},
        {"Demo", nullptr, nullptr, "Label parameter not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // The fixed text of code -100 is followed by the detail in brackets, for example "Invalid
        // parameter. : [File name not defined.]".
        const std::string expected = std::string("Invalid parameter. : [") + c.detail + "]";
        if (c.file) {
            EXPECT_EQ(-100, tmox_add_file_to_label(&m_context, c.repository, c.file, c.label, "", 1));
            EXPECT_EQ(expected, LastError(-100));
            // Adding and removing must refuse the same bad argument with the same code and text.
            EXPECT_EQ(-100, tmox_remove_file_from_label(&m_context, c.repository, c.file, c.label, ""));
        } else {
            EXPECT_EQ(-100, tmox_add_repo_to_label(&m_context, c.repository, c.label, "", 0));
            EXPECT_EQ(expected, LastError(-100));
            EXPECT_EQ(-100, tmox_remove_repo_from_label(&m_context, c.repository, c.label, "", 0));
        }
        EXPECT_EQ(expected, LastError(-100));
    }
    // The other arguments are the ones that worked at the start of the test, so the empty branch
    // is what gets the call refused.
    At("Demo", "");
    EXPECT_EQ(-100, tmox_add_file_to_label(&m_context, "Demo", "a.txt", "Rel", "", 1));
    EXPECT_EQ("Invalid parameter. : [Branch in context not defined.]", LastError(-100));
}

TEST_F(InterfaceLabels, Checks) {
    // Each call is a lambda without captures, which converts to a plain function pointer. That is
    // why the context arrives as a parameter and m_context is not used inside. The first row
    // leaves both mainline and label empty and expects the label message, so the label is checked
    // before the mainline.
    struct Case {
        const char* mainline;
        const char* detail;
        int (*call)(TMOXContext*);
    } cases[] = {
        {"", "Label parameter not defined.",
         [](TMOXContext* x) { return tmox_create_label(x, "", "", 0, 0); }},
        {"", "Mainline in context not defined.",
         [](TMOXContext* x) { return tmox_create_label(x, "L", "", 0, 0); }},
        {"Demo", "Old name parameter not defined.",
         [](TMOXContext* x) { return tmox_rename_label(x, "", "N"); }},
        {"Demo", "New name parameter not defined.",
         [](TMOXContext* x) { return tmox_rename_label(x, "L", ""); }},
        {"", "Mainline in context not defined.",
         [](TMOXContext* x) { return tmox_rename_label(x, "L", "N"); }},
        {"Demo", "Label parameter not defined.",
         [](TMOXContext* x) { return tmox_delete_label(x, nullptr); }},
        {"", "Mainline in context not defined.", [](TMOXContext* x) { return tmox_delete_label(x, "L"); }},
        {"", "Mainline parameter not defined.",
         [](TMOXContext* x) {
             TMOXLabel** labels = nullptr;
             int count = 0;
             return tmox_get_labels(x, 0, "", 0, &labels, &count);
         }},
        {"Demo", "Label list not defined.",
         [](TMOXContext* x) {
             // A valid count with a null list, and the reverse in the next row, show that each
             // output pointer is checked on its own.
             int count = 0;
             return tmox_get_labels(x, 0, "", 0, nullptr, &count);
         }},
        {"Demo", "Number of labels parameter not defined.",
         [](TMOXContext* x) {
             TMOXLabel** labels = nullptr;
             return tmox_get_labels(x, 0, "", 0, &labels, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        // The mainline differs between rows, so the context is set again before each call. The
        // branch is always given and cannot be the cause of a refusal.
        At(c.mainline, "Dev");
        EXPECT_EQ(-100, c.call(&m_context));
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
    }
    // A null context has a code of its own, -101, apart from the -100 for bad parameters.
    EXPECT_EQ(-101, tmox_delete_label(nullptr, "L"));
}

// "name by user" of the changelists a listing gives, released.
template <class Call>
std::vector<std::string> Changelists(Call call) {
    // The listing is a template parameter, so callers can pass lambdas that capture the context, a
    // page or a user and share the copying and releasing below.
    Changelist** list = nullptr;
    int count = -1;
    const int code = call(&list, &count);
    if (code != 0) return {"failed: " + LastError(code)};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        // Pins the size a changelist record states about itself, as the label helper does for its
        // records.
        EXPECT_EQ(72, list[i]->recordSize);
        // Name and user may be null and are then written as empty text.
        out.push_back(std::string(list[i]->name ? list[i]->name : "") + " by " +
                      (list[i]->user ? list[i]->user : ""));
    }
    tmox_free_changelist_list(list, count);
    return out;
}

TEST_F(InterfaceLabels, ChangelistListings) {
    At("Demo", "Demo");
    // The id of the first changelist is used for the rename and the commit further down. The
    // second one is never committed.
    unsigned int first = 0, second = 0;
    ASSERT_EQ(0, tmox_create_changelist(&m_context, "one", &first)) << LastError(1);
    ASSERT_EQ(0, tmox_create_changelist(&m_context, "two", &second)) << LastError(1);
    using Names = std::vector<std::string>;
    TMOXContext* x = &m_context;
    EXPECT_EQ((Names{"one by ann", "two by ann"}),
              Changelists([&](Changelist*** l, int* n) { return tmox_get_pending_changelists(x, l, n); }));
    EXPECT_EQ((Names{"one by ann", "two by ann"}), Changelists([&](Changelist*** l, int* n) {
                  return tmox_get_pending_changelists_for_user(x, "ann", l, n);
              }));
    // A user without changelists is a success with an empty list. A failure would give a "failed:
    // " element and not match.
    EXPECT_EQ(Names{}, Changelists([&](Changelist*** l, int* n) {
                  return tmox_get_pending_changelists_for_user(x, "carl", l, n);
              }));
    // Pages 0 and 1 are both the first page, which holds the committed one;
    // page 2 is past it.
    ASSERT_EQ(0, tmox_rename_file(x, "Demo", "a.txt", "renamed.txt", "", first)) << LastError(1);
    // The rename above gives the changelist a change to commit. Both pending listings are checked
    // before this point, because the commit takes "one" out of the pending state.
    ASSERT_EQ(0, tmox_commit_changelist(x, first)) << LastError(1);
    const Names page0 =
        Changelists([&](Changelist*** l, int* n) { return tmox_get_committed_changelists(x, 0, l, n); });
    // "two" is still pending and must not be listed as committed.
    EXPECT_EQ(Names{"one by ann"}, page0);
    EXPECT_EQ(Names{}, Changelists([&](Changelist*** l, int* n) {
                  return tmox_get_committed_changelists(x, 2, l, n);
              }));
    EXPECT_EQ(page0, Changelists([&](Changelist*** l, int* n) {
                  return tmox_get_committed_changelists(x, 1, l, n);
              }));
    EXPECT_EQ(page0, Changelists([&](Changelist*** l, int* n) {
                  return tmox_get_committed_changelists_for_user(x, "ann", 1, l, n);
              }));

    Changelist** list = nullptr;
    int count = 0;
    // The two flags say whether the list and count pointers are passed or replaced by null. The
    // first row has an empty user and no list, and expects the user message, so the user is
    // checked first.
    struct Case {
        const char *mainline, *user;
        bool list, count;
        const char* detail;
    } cases[] = {
        {"Demo", "", false, true, "Username parameter not defined."},
        {"Demo", "ann", false, true, "Changelist list not defined."},
        {"Demo", "ann", true, false, "Number of changelists properties parameter not defined."},
        {"", "ann", true, true, "Mainline parameter not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At(c.mainline, "Demo");
        // Reset for each row, so the null check after the call speaks for this row alone.
        list = nullptr;
        EXPECT_EQ(-100, tmox_get_pending_changelists_for_user(&m_context, c.user, c.list ? &list : nullptr,
                                                              c.count ? &count : nullptr));
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
        EXPECT_EQ(nullptr, list);
    }
}

// A commit through the interface finds its changelist by the id alone:
// the fetch names no user, also when the command knows the logged-on user
// (a single-sign-on logon names it), so it finds what the session made.
class InterfaceCommit : public tmoxtest::InterfaceSession {
protected:
    // The working directory's path goes into the server's setup. The member work is constructed
    // before SetUp runs, so the path exists by then.
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 a\\n", "file Demo/a.txt text 2 0 b\\n",
                      "workdir ann Demo Demo " + work.path()});
    }
    tmoxtest::TempDir work;
};

TEST_F(InterfaceCommit, FindsTheChangelistByItsIdWhateverUserTheCommandKnows) {
    At("Demo", "Demo");
    // An empty name stands for a command that knows no user, and carl is someone other than ann,
    // who owns the session's changelists. Neither may keep the commit from finding the changelist.
    const char* users[] = {"", "carl"};
    // The seed data ends at version 2 of a.txt. Each pass commits one more, so the fetched version
    // must be 3 and then 4.
    unsigned int version = 2;
    for (const char* user : users) {
        SCOPED_TRACE(std::string("[") + user + "]");
        unsigned int id = 0;
        ASSERT_EQ(0, tmox_create_changelist(&m_context, "signed on", &id)) << LastError(1);
        ASSERT_EQ(0, tmox_checkout(&m_context, "Demo", "a.txt", work.path().c_str(), "", nullptr, 0)) << LastError(1);
        // The text contains the user's name, so the second pass checks in different bytes from the
        // first.
        work.write("a.txt", std::string("changed for ") + user + "\n");
        CheckinOptions options = {};
        options.recordSize = static_cast<int>(sizeof options);
        // Passing the id puts the check-in into the changelist, which the command below then
        // commits.
        ASSERT_EQ(0, tmox_checkin(&m_context, "Demo", work.file("a.txt").c_str(), "in", &options, id)) << LastError(1);
        TMOXContext context = CommandContext();
        CMOXAPICommitChangelist commit;
        commit.SetArgs(&context, "Demo", id);
        // The name has to be set before Run for the command to know a user at all.
        commit.SetTMOXUserName(user);
        EXPECT_EQ(0, MOXAPICall::Run(commit)) << tmoxtest::Text(commit.GetMessage());
        ++version;
        // The result is fetched through the session into a new directory, apart from the working
        // file that was just checked in.
        tmoxtest::TempDir got;
        unsigned int fetched = 0;
        ASSERT_EQ(0, tmox_get_file(&m_context, "Demo", "a.txt", got.path().c_str(), TMOX_TIMESTAMP_CURRENT, &fetched, 0))
            << LastError(1);
        EXPECT_EQ(version, fetched);
    }
}

}  // namespace

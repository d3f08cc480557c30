// The branch and add calls of the C interface against the devserver: the root
// repository of the context's branch, branch creation with its checks, and
// the branch lists under each kind of context branch, every result given
// back through its release function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/CMOXAPIBranchCommands.h"
#include "api/tmoxapi.h"
#include "InterfaceSession.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

// Starts every test of the fixture from the same server content. A test may rely on the names set
// up here and on what it creates itself, and names a branch to a call by moving the context to it
// with At.
class InterfaceBranches : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        // The lists expected below hold only branches made through the calls. With Demo as context
        // branch neither Dev nor Other is expected, and Dev is expected to list nothing, although
        // a childbranch line names it.
        StartSession({"mainline Demo", "branch Dev Demo", "branch Other Demo", "childbranch Sub Dev"});
    }
};

// Without a filter only the mainline branch (record id 0) is kept: a branch
// record without an id is no second mainline.
TEST(InterfaceLsbranchFilter, WithoutAFilterOnlyTheMainlineBranchIsKept) {
    tmoxtest::TempHome home;
    // No session is started here: the records are handed to the command directly, so the filter is
    // tested without a request to the server.
    CMOXAPILsbranch command;
    command.SetArgs(nullptr, CZQString("Demo"), false, CMOXAPILsbranch::kNoFilter);
    // Demo has id 0, Child an ordinary id and Unsaved the largest 32-bit value, which reads as -1
    // when taken as signed. A test for "id not above 0" on a signed value would keep both Demo and
    // Unsaved; the expected size of 1 rules that out.
    struct Row {
        const char* name;
        uint32_t id;
    } rows[] = {{"Demo", 0}, {"Unsaved", 0xFFFFFFFFu}, {"Child", 7}};
    for (const Row& row : rows) {
        CMOXBranch branch;
        branch.m_name = row.name;
        branch.SetDBRecordID(row.id);
        // The branch is destroyed at the end of each pass while the results are read after the
        // loop, so the test depends on a kept entry that does not point at this local.
        command.AddBranchToResults(&branch, nullptr, nullptr);
    }
    // An ASSERT, because the next check indexes element 0 and must not run on an empty list.
    ASSERT_EQ(1u, command.Branches().size());
    EXPECT_EQ(0u, command.Branches()[0]->GetDBRecordID());
}

// An empty, a null and an explicit mainline branch all have to give the mainline's root, Demo. The
// last two rows fail one check each and differ in which argument is missing.
TEST_F(InterfaceBranches, RootRepositoryAndItsChecks) {
    struct Case {
        const char *mainline, *branch;
        bool out;
        int code;
        const char* root;   // expected text (null: untouched)
        const char* error;  // last-error text
    } cases[] = {
        {"Demo", "", true, 0, "Demo", ""},
        {"Demo", nullptr, true, 0, "Demo", ""},
        {"Demo", "Demo", true, 0, "Demo", ""},
        {"", "Dev", true, -100, nullptr, "Invalid parameter. : [Mainline in context not defined.]"},
        {"Demo", "", false, -100, nullptr, "Invalid parameter. : [Root repository pointer cannot be NULL.]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mainline) + "/" + (c.branch ? c.branch : "(null)"));
        At(c.mainline, c.branch);
        // Set to null for each row, so that a refused call which leaves it alone shows as "(null)"
        // below, and the release further down then receives null.
        char* root = nullptr;
        EXPECT_EQ(c.code, tmox_list_root_repo(&m_context, c.out ? &root : nullptr));
        EXPECT_EQ(c.error, LastError(c.code));
        // Both sides are turned into text first: building a std::string from a null pointer is
        // undefined, and a mismatch prints readable values.
        EXPECT_EQ(c.root ? c.root : "(null)", std::string(root ? root : "(null)"));
        tmox_free_string(root);
    }
    // A branch of the mainline has a root repository of its own.
    At("Demo", "Dev");
    // Only the presence of a root is checked for Dev, not its text, since the name is not fixed by
    // this test.
    char* root = nullptr;
    ASSERT_EQ(0, tmox_list_root_repo(&m_context, &root)) << LastError(0);
    EXPECT_NE(nullptr, root);
    tmox_free_string(root);
}

// Creates one branch by each of three ways, then lists with a null context branch and with the
// mainline as branch. The first gives the mainline itself, the second its children.
TEST_F(InterfaceBranches, CreateThenList) {
    At("Demo", nullptr);
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Base", "a baseline", TMOX_BRANCH_BASELINE, 0))
        << LastError(1);
    // The workspace is the one entry expected with an owner, ann; the two baselines must come back
    // with a null owner.
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Mine", "", TMOX_BRANCH_WORKSPACE, 1))
        << LastError(1);
    ASSERT_EQ(0, tmox_create_branch_from_timestamp(&m_context, "Demo", "Then", 1700000000, 1, "",
                                                   TMOX_BRANCH_BASELINE, 0))
        << LastError(1);

    // A null owner here demands a null pointer in the record, while an empty comment demands an
    // empty string: a null comment would read as "(null)" and fail.
    struct Expected {
        const char* name;
        int mainline, type;
        const char *owner, *comment;
    };
    // Base, Mine and Then are in order of creation and of the alphabet alike, so the comparison by
    // position passes for either order.
    struct Case {
        const char* branch;  // null: no branch pointer
        std::vector<Expected> branches;
    } cases[] = {
        {nullptr, {{"Demo", 1, 3, nullptr, ""}}},
        {"Demo",
         {{"Base", 0, 1, nullptr, "a baseline"}, {"Mine", 0, 0, "ann", ""}, {"Then", 0, 1, nullptr, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch ? c.branch : "(null)");
        At("Demo", c.branch);
        TMOXBranch** branches = nullptr;
        // Starts at -1, which no expected size equals, so a call that succeeds without setting the
        // count is noticed.
        int count = -1;
        ASSERT_EQ(0, tmox_get_branches(&m_context, 0, &branches, &count)) << LastError(1);
        EXPECT_EQ(static_cast<int>(c.branches.size()), count);
        // The size check above does not stop the test, so the loop is bounded by both lengths.
        // With 4 branches returned and 3 expected it compares 3 and reads past neither array.
        for (int i = 0; i < count && i < static_cast<int>(c.branches.size()); ++i) {
            const TMOXBranch& b = *branches[i];
            const Expected& e = c.branches[i];
            // Compared with a plain number, not with sizeof, so a change of the reported size
            // fails here even when the header changes with it.
            EXPECT_EQ(64, b.recordSize);
            EXPECT_EQ(e.name, std::string(b.name));
            EXPECT_EQ(e.mainline, b.bIsMainline);
            EXPECT_EQ(e.type, b.branchType);
            EXPECT_EQ(1, b.bActive);
            EXPECT_EQ(0, b.bIsRemoved);
            EXPECT_EQ(e.owner ? e.owner : "(null)", std::string(b.owner ? b.owner : "(null)"));
            EXPECT_EQ(e.comment, std::string(b.comment ? b.comment : "(null)"));
        }
        // Released with the count the call returned, not the expected one, so the whole array is
        // given back even when the sizes differ.
        tmox_free_branchlist(branches, count);
    }
}

// A branch without children gives no list: the count is 0 and the caller's
// array pointer keeps what it held (a caller that frees only what it was
// given has nothing to free); a branch with a child gets a list.
TEST_F(InterfaceBranches, NoBranchKeptLeavesTheArrayAsItWas) {
    // The context branch is the parent of a new branch: Top is made while Demo is current and Leaf
    // while Top is, which gives the chain Demo, Top, Leaf.
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Top", "", TMOX_BRANCH_BASELINE, 0)) << LastError(1);
    At("Demo", "Top");
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Leaf", "", TMOX_BRANCH_BASELINE, 0)) << LastError(1);
    // The address of a local slot serves as a value no call can return by itself. Null would not
    // do: it could not tell "left alone" from "set to null".
    TMOXBranch* sentinelSlot = nullptr;
    TMOXBranch** const sentinel = &sentinelSlot;
    struct Case {
        const char* branch;
        std::vector<std::string> names;  // empty: no list
    } cases[] = {
        {"Dev", {}},
        {"Leaf", {}},
        {"Top", {"Leaf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        At("Demo", c.branch);
        TMOXBranch** branches = sentinel;
        int count = -1;
        ASSERT_EQ(0, tmox_get_branches(&m_context, 0, &branches, &count)) << LastError(1);
        EXPECT_EQ(static_cast<int>(c.names.size()), count);
        // The row ends here without a release, because the pointer still holds the address of a
        // local, which must not reach tmox_free_branchlist.
        if (c.names.empty()) {
            EXPECT_EQ(sentinel, branches);
            continue;
        }
        // An ASSERT, since the loop below would otherwise read names through the local slot.
        ASSERT_NE(sentinel, branches);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(branches[i]->name);
        EXPECT_EQ(c.names, names);
        tmox_free_branchlist(branches, count);
    }
}

// Names of the branches listed below the mainline.
std::vector<std::string> MainlineChildren(TMOXContext* context) {
    TMOXBranch** branches = nullptr;
    int count = 0;
    std::vector<std::string> names;
    // A failed call gives one made-up name, so it cannot be mistaken for an empty list, which is a
    // valid result of the removal test.
    if (tmox_get_branches(context, 0, &branches, &count) != 0) return {"(failed)"};
    for (int i = 0; i < count; ++i) names.push_back(branches[i]->name);
    // With no children the pointer is still null and the count 0, and the release is called with
    // just these.
    tmox_free_branchlist(branches, count);
    return names;
}

// Neither call takes the name of the branch: both act on the context's branch. So the context goes
// to Gone for each change and back to Demo for each list.
TEST_F(InterfaceBranches, RemoveAndRestore) {
    At("Demo", nullptr);
    ASSERT_EQ(0, tmox_create_branch(&m_context, "Demo", "Gone", "", TMOX_BRANCH_BASELINE, 0)) << LastError(1);
    At("Demo", "Gone");
    ASSERT_EQ(0, tmox_remove_branch(&m_context, "not needed", 0, nullptr)) << LastError(1);
    At("Demo", "Demo");
    // The removed branch must be missing from the list, and the same call has to show it again
    // after the restore.
    EXPECT_EQ(std::vector<std::string>{}, MainlineChildren(&m_context));
    At("Demo", "Gone");
    ASSERT_EQ(0, tmox_restore_branch(&m_context, "needed after all", "")) << LastError(1);
    At("Demo", "Demo");
    EXPECT_EQ(std::vector<std::string>{"Gone"}, MainlineChildren(&m_context));

    // With the mainline missing the two calls word their refusal differently: removal reports the
    // repository name, restoring the mainline in the context. A missing branch gives both the same
    // text.
    struct Case {
        const char *mainline, *branch;
        bool restore;
        const char* detail;
    } cases[] = {
        {"Demo", "", false, "Branch in context not defined."},
        {"", "Gone", false, "Repository name not defined."},
        {"Demo", "", true, "Branch in context not defined."},
        {"", "Gone", true, "Mainline in context not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At(c.mainline, c.branch);
        const int code = c.restore ? tmox_restore_branch(&m_context, "", nullptr)
                                   : tmox_remove_branch(&m_context, "", 1, nullptr);
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(code));
    }
}

// The code tells a null context (-101) from a refused parameter (-100). A null list pointer leaves
// the code's text alone, without a part in brackets.
TEST_F(InterfaceBranches, ParameterChecks) {
    At("Demo", "");
    int count = 0;
    TMOXBranch** branches = nullptr;
    EXPECT_EQ(-100, tmox_get_branches(&m_context, 0, nullptr, &count));
    EXPECT_EQ("Invalid parameter.", LastError(-100));
    EXPECT_EQ(-101, tmox_get_branches(nullptr, 0, &branches, &count));
    At("", "Dev");
    EXPECT_EQ(-100, tmox_get_branches(&m_context, 0, &branches, &count));
    EXPECT_EQ("Invalid parameter. : [Mainline in context not defined.]", LastError(-100));

    // An empty label is not the same as null here: "" picks the creation from a label and makes
    // its label check fail, null picks the plain creation.
    struct Case {
        const char *branch, *repository, *newName, *label;  // label null: the plain creation
        const char* detail;
    } cases[] = {
        {"Demo", "", "B", nullptr, "Repository name not defined."},
        {"", "Demo", "B", nullptr, "Branch in context not defined."},
        {"Demo", "Demo", "", nullptr, "New branch name not defined."},
        {"Demo", "", "", nullptr, "New branch name not defined."},
        {"Demo", "", "B", "", "Repository name not defined."},
        {"Demo", "Demo", "B", "", "Label parameter not defined."},
    };
    // The row with both repository and new name empty expects the text on the new name: the checks
    // run on after a failure and the last one to fail leaves its text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        const int code =
            c.label ? tmox_create_branch_from_label(&m_context, c.repository, c.newName, c.label, 0, "",
                                                    TMOX_BRANCH_BASELINE, 0)
                    : tmox_create_branch(&m_context, c.repository, c.newName, "", TMOX_BRANCH_BASELINE, 0);
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(code));
    }
}

// The adds run in the same session shape.
class InterfaceAdd : public InterfaceBranches {};

// A single file, a binary file and a folder tree go in, and the text ones are fetched into other
// folders and compared by content.
TEST_F(InterfaceAdd, FilesAndFolders) {
    tmoxtest::TempDir local, fetched;
    const std::string file = local.write("new.txt", "fresh\n");
    local.write("tree/one.txt", "1\n");
    local.write("tree/sub/two.txt", "2\n");
    At("Demo", "");
    ASSERT_EQ(0, tmox_add_file(&m_context, "Demo", file.c_str(), "first", nullptr, 0)) << LastError(1);
    // The add took the mainline; a get takes the context's branch alone.
    At("Demo", "Demo");
    // Starts at 0, so the expected 1 proves that the get wrote the version of the newly added
    // file.
    unsigned int version = 0;
    ASSERT_EQ(0, tmox_get_file(&m_context, "Demo", "new.txt", fetched.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                               &version, 0))
        << LastError(1);
    EXPECT_EQ(1u, version);
    EXPECT_EQ("fresh\n", tmoxtest::TempDir::read(fetched.file("new.txt")));

    AddOptions options = {32, nullptr, nullptr, TMOX_FILETYPE_BINARY};
    // The length 3 is given because the data begins with a zero byte: without it the string would
    // end there and the file would be empty.
    const std::string binary = local.write("data.bin", std::string("\0\1\2", 3));
    EXPECT_EQ(0, tmox_add_file(&m_context, "Demo", binary.c_str(), "", &options, 0)) << LastError(1);

    At("Demo", "Demo");
    EXPECT_EQ(0, tmox_add_directory(&m_context, "Demo", (local.path() + "/tree").c_str(), "", 1, 0))
        << LastError(1);
    // Recursively: the file of the subfolder is there.
    tmoxtest::TempDir fetchedTree;
    // The folder's own name stays part of the path, so tree/sub/two.txt is found in Demo/tree/sub.
    // This get passes null for the version, which the caller may leave out.
    ASSERT_EQ(0, tmox_get_file(&m_context, "Demo/tree/sub", "two.txt", fetchedTree.path().c_str(),
                               TMOX_TIMESTAMP_CURRENT, nullptr, 0))
        << LastError(1);
    EXPECT_EQ("2\n", tmoxtest::TempDir::read(fetchedTree.file("two.txt")));

    // The missing branch is tried for the folder add alone, because the file add accepts an empty
    // branch, as its first use above shows.
    struct Case {
        const char *branch, *repository, *item;
        bool directory;
        const char* detail;
    } cases[] = {
        {"Demo", "", "x", false, "Repository name not defined."},
        {"Demo", "Demo", "", false, "File name not defined."},
        {"", "Demo", "x", true, "Branch in context not defined."},
        {"Demo", "Demo", "", true, "File name not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        const int code = c.directory ? tmox_add_directory(&m_context, c.repository, c.item, "", 0, 0)
                                     : tmox_add_file(&m_context, c.repository, c.item, "", nullptr, 0);
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(code));
    }
}

}  // namespace

// The parameter checks of every exported call of the C interface, as one
// table: each call's checks in their order, in groups (a later group runs
// only when every check before it passed). For each check, the checks of
// its group up to it fail at once: the text left is that check's, so every
// check is there and each one runs after those before it; with the whole
// group and every later group failing, the group's last text is left. Every
// exported call with parameters has its row (read from the header).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "api/tmoxapi.h"

namespace {

using tmoxtest::LastError;
using Fail = std::function<bool(int)>;

// One exported call: its expected texts and the way to make chosen checks fail. The place of a
// text in the groups is its number, so moving a text means renumbering the indexes used in the
// row's call.
struct Row {
    const char* name;
    // The texts in order, by group; null stands for the code's text alone.
    std::vector<std::vector<const char*>> groups;
    // Calls with the checks that fail(i) names made to fail (by their
    // place in the groups, counted across them), the others passing.
    std::function<int(TMOXContext&, const Fail&)> call;
};

// The context's mainline and branch ("" an empty text).
void Place(TMOXContext& c, const char* mainline, const char* branch) {
    // The context's fields are plain char pointers, hence the casts. They borrow the literals:
    // nothing may write through them or free them.
    c.mainline = const_cast<char*>(mainline);
    c.branch = const_cast<char*>(branch);
}

// The context for a call whose branch falls back to the mainline: failing
// the branch leaves both empty.
void Fallback(TMOXContext& c, const Fail& f, int branch) { Place(c, f(branch) ? "" : "Demo", f(branch) ? "" : "Demo"); }
// The mainline stays filled, so an empty branch is the only thing wrong. This suits calls that do
// not take the mainline in its place.
void Branch(TMOXContext& c, const Fail& f, int branch) { Place(c, "Demo", f(branch) ? "" : "Demo"); }
// The branch of a call that first looks its root repository up: failing
// the repository names a branch the server lacks.
void RootLookup(TMOXContext& c, const Fail& f, int repository, int branch) {
    // The branch is asked first because both checks share one field. Repository alone failing
    // gives "Nope"; both failing gives "", which fails the lookup as well and leaves the branch's
    // text as the last one.
    Place(c, "Demo", f(branch) ? "" : f(repository) ? "Nope" : "Demo");
}

// A failing text is passed empty, not null, so the rows built on this cover the empty case.
const char* Text(const Fail& f, int i, const char* given = "x") { return f(i) ? "" : given; }
// A split repository path: its parent and its name part failing as asked.
const char* Path(const Fail& f, int parent, int name) {
    // Both parts must be tested first: with the next line ahead, a double failure would give
    // "/sub", whose name part passes. "/" has neither a parent nor a name.
    if (f(parent) && f(name)) return "/";
    if (f(parent)) return "/sub";
    if (f(name)) return "Demo/";
    return "Demo/sub";
}

const char* const kRepository = "Repository name not defined.";
// Also expected for folder calls such as tmox_delete_repo, where the name part of the repository
// path counts as the file name.
const char* const kFile = "File name not defined.";
const char* const kBranch = "Branch in context not defined.";
const char* const kLocal = "Local file path not defined.";
const char* const kLabel = "Label parameter not defined.";
// A missing mainline has two texts, one speaking of the context and one of a parameter. Which one
// a call leaves depends on the call, so a new row has to pick the right constant.
const char* const kMainlineCtx = "Mainline in context not defined.";
const char* const kMainline = "Mainline parameter not defined.";
const char* const kNewName = "New name parameter not defined.";
const char* const kDestination = "Destination repository parameter not defined.";
// A non-empty path for the runs in which the local path has to pass its check; the folder is not
// expected to exist.
const char* const kNowhere = "/nonexistent/tmoxapi-table";

// Targets for calls that fill a record of the caller. Only their addresses matter: the test does
// not read them afterwards.
TMOXFile g_file;
TMOXRepo g_repo;
TMOXBranch g_branch;
ShareInfo g_share;
template <class T>
T** Out(const Fail& f, int i) {
    // Static, because its address is returned and has to stay valid during the call. There is one
    // slot for each type T, shared by all rows that use the type, and nothing here reads or frees
    // it.
    static T* slot = nullptr;
    return f(i) ? nullptr : &slot;
}
template <class T>
T*** List(const Fail& f, int i) {
    // The same with one more level, for calls that return an array of pointers: List<TMOXFile>
    // gives a TMOXFile***.
    static T** slot = nullptr;
    return f(i) ? nullptr : &slot;
}
int* Count(const Fail& f, int i) {
    // One counter serves every row, whatever the list's type; it is just a valid address for the
    // check to accept.
    static int count = 0;
    return f(i) ? nullptr : &count;
}

// The numbers given to f follow the order of the checks, not of the arguments, and run on from
// group to group: with groups of 3 and 1 texts the last check is number 3. The lambdas capture
// nothing and get everything through their two parameters.
std::vector<Row> Rows() {
    return {
        // ---- adds, branches, changelists ----
        {"tmox_list_root_repo", {{kMainlineCtx, kBranch, "Root repository pointer cannot be NULL."}},
         [](TMOXContext& c, const Fail& f) {
             // Mainline and branch are separate checks here, so each field fails for itself and
             // neither hides the other.
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_list_root_repo(&c, Out<char>(f, 2));
         }},
        {"tmox_add_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // An empty branch alone would pass, since this call then takes the mainline. Both
             // have to be empty for the branch check to fail.
             Fallback(c, f, 2);
             return tmox_add_file(&c, Text(f, 0, "Demo"), Text(f, 1, kNowhere), "", nullptr, 0);
         }},
        {"tmox_add_directory", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // Unlike the file add, this call does not take the mainline for a missing branch, so
             // emptying the branch is enough.
             Branch(c, f, 2);
             return tmox_add_directory(&c, Text(f, 0, "Demo"), Text(f, 1, kNowhere), "", 0, 0);
         }},
        {"tmox_get_branches", {{nullptr}},
         [](TMOXContext& c, const Fail& f) { return tmox_get_branches(&c, 0, List<TMOXBranch>(f, 0), nullptr); }},
        {"tmox_create_branch", {{kRepository, kBranch, "New branch name not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // The branch is check 1 and the new name check 2, although the name is an argument
             // and the branch comes from the context. With all three failing the name's text is
             // left.
             Branch(c, f, 1);
             return tmox_create_branch(&c, Text(f, 0, "Demo"), Text(f, 2, "New"), "", 0, 0);
         }},
        {"tmox_create_branch_from_timestamp", {{kRepository, kBranch, "New branch name not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             return tmox_create_branch_from_timestamp(&c, Text(f, 0, "Demo"), Text(f, 2, "New"), 0, 0, "", 0, 0);
         }},
        {"tmox_create_branch_from_label", {{kRepository, kBranch, "New branch name not defined."}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The label is number 3, in a group of its own. With checks 0 to 3 all failing, the
             // text is still that of the new name, because the label is looked at only after the
             // first group passed.
             return tmox_create_branch_from_label(&c, Text(f, 0, "Demo"), Text(f, 2, "New"), Text(f, 3, "L"), 0, "", 0,
                                                  0);
         }},
        // The root repository is looked up first: only a lookup the server
        // refuses leaves it empty, and its refusal is the result.
        {"tmox_rename_branch", {{kBranch, "New branch name not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 0);
             return tmox_rename_branch(&c, Text(f, 1, "New"), "");
         }},
        {"tmox_remove_branch", {{kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // A refused lookup falls back to the mainline.
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : f(0) ? "Nope" : "Demo");
             // The repository is not an argument but is worked out from the context, so check 0
             // fails only when both sources do: mainline "" and branch "Nope". With check 1
             // failing too, both fields are empty.
             return tmox_remove_branch(&c, "", 0, "");
         }},
        {"tmox_restore_branch", {{kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 0);
             return tmox_restore_branch(&c, "", "");
         }},
        {"tmox_create_changelist",
         {{kMainline, "Changelist name parameter not defined.", "Changelist ID out parameter cannot be NULL."}},
         [](TMOXContext& c, const Fail& f) {
             static unsigned int id = 0;
             // The branch stays filled in every run: this call is expected to complain about the
             // mainline only.
             Place(c, f(0) ? "" : "Demo", "Demo");
             return tmox_create_changelist(&c, Text(f, 1, "cl"), f(2) ? nullptr : &id);
         }},
        {"tmox_commit_changelist", {{kMainline, "Changelist ID not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", "Demo");
             // 0 is the value that counts as no changelist; any other number gets past this check,
             // whether or not such a changelist exists.
             return tmox_commit_changelist(&c, f(1) ? 0u : 123456u);
         }},
        // ---- file operations ----
        {"tmox_checkin", {{kRepository, kFile, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // No "/": no file name; "/name": no folder.
             const char* path = f(1) ? (f(3) ? "" : "nofolder") : (f(3) ? "/a.txt" : "/nonexistent/a.txt");
             // One path carries two checks, number 1 for the file name and number 3 for the
             // folder. Failing 0 and 1 gives "nofolder"; failing 3 alone gives "/a.txt", where the
             // name is good and the folder empty; failing both gives "".
             return tmox_checkin(&c, Text(f, 0, "Demo"), path, "", nullptr, 0);
         }},
        {"tmox_checkout", {{kRepository, kFile, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // Here file name and local path are separate arguments, so each can fail without
             // touching the other.
             return tmox_checkout(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, kNowhere), "", nullptr, 0);
         }},
        {"tmox_undo_checkout", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_undo_checkout(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), nullptr);
         }},
        {"tmox_get_file", {{kRepository, kFile, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_get_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, kNowhere),
                                  TMOX_TIMESTAMP_CURRENT, nullptr, 0);
         }},
        {"tmox_get_file_by_label", {{kRepository, kFile, kBranch}, {kLocal}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // Three groups: the local path is check 3 and the label check 4. When both fail, the
             // text of the local path is left, as the label is not reached.
             return tmox_get_file_by_label(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, kNowhere),
                                           TMOX_TIMESTAMP_CURRENT, Text(f, 4, "L"), nullptr, 0);
         }},
        {"tmox_get_file_by_timestamp", {{kRepository, kFile, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_get_file_by_timestamp(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, kNowhere), 0,
                                               TMOX_TIMESTAMP_CURRENT, nullptr, 0);
         }},
        {"tmox_get_repo", {{kRepository, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             // Calls on a whole repository have no file name check, so the numbers move down by
             // one against the file calls: the branch is 1 and the local path 2.
             Branch(c, f, 1);
             return tmox_get_repo(&c, Text(f, 0, "Demo"), Text(f, 2, kNowhere), 0, TMOX_TIMESTAMP_CURRENT, 0);
         }},
        {"tmox_get_repo_by_label", {{kRepository, kBranch}, {kLocal}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The label is check 3 and comes after the local path, the same order as for a single
             // file.
             return tmox_get_repo_by_label(&c, Text(f, 0, "Demo"), Text(f, 2, kNowhere), TMOX_TIMESTAMP_CURRENT,
                                           Text(f, 3, "L"), 0, 0);
         }},
        {"tmox_get_repo_by_timestamp", {{kRepository, kBranch}, {kLocal}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             return tmox_get_repo_by_timestamp(&c, Text(f, 0, "Demo"), Text(f, 2, kNowhere), 0, 0,
                                               TMOX_TIMESTAMP_CURRENT, 0, 0);
         }},
        {"tmox_restore_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_restore_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "");
         }},
        {"tmox_rename_file", {{kRepository, kBranch, "Old name parameter not defined.", kNewName}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // All four checks form one group, so with every text empty the message is about the
             // new name, the last of them.
             return tmox_rename_file(&c, Text(f, 0, "Demo"), Text(f, 2, "a.txt"), Text(f, 3, "b.txt"), "", 0);
         }},
        {"tmox_move_file", {{kDestination, "Source repository parameter not defined.", kBranch, kFile}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // The destination is checked first though it is passed after the source: number 0
             // belongs to the third text argument and number 1 to the first.
             return tmox_move_file(&c, Text(f, 1, "Demo"), Text(f, 3, "a.txt"), Text(f, 0, "Demo/to"), "", 0);
         }},
        {"tmox_move_repo",
         {{kDestination, kBranch, "Failed to get repository name from repository parameter.",
           "Repository parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The name part is check 2 and the parent check 3, the reverse of the order in the
             // path. Failing 0 to 2 gives "Demo/"; adding 3 gives "/", and the parent's text is
             // left.
             return tmox_move_repo(&c, Path(f, 3, 2), Text(f, 0, "Demo/to"), "");
         }},
        {"tmox_delete_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // Deleting a file takes the mainline when the branch is empty, as adding one does, so
             // both fields have to be emptied.
             Fallback(c, f, 2);
             return tmox_delete_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "", 0, 0);
         }},
        {"tmox_rollback_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_rollback_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "", 1);
         }},
        // ---- queries ----
        {"tmox_file_checkout_info",
         {{kRepository, kFile, kBranch},
          {"Check out info parameter not defined.", "Number of check out infos parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // The list is checked before the count here, in the order of the arguments. The
             // listing calls further down do it the other way round.
             return tmox_file_checkout_info(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), List<CheckoutInfo>(f, 3),
                                            Count(f, 4));
         }},
        {"tmox_file_properties", {{kRepository, kFile, kBranch}, {"File properties parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // A file's properties can be asked for with an empty branch too, so the failure again
             // needs an empty mainline.
             Fallback(c, f, 2);
             return tmox_file_properties(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), f(3) ? nullptr : &g_file);
         }},
        {"tmox_file_share_info", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_file_share_info(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), &g_share);
         }},
        {"tmox_repo_properties", {{kRepository, kBranch}, {"File properties parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The expected text speaks of file properties although the record is a repository's;
             // the row goes by what the call reports.
             return tmox_repo_properties(&c, Text(f, 0, "Demo"), f(2) ? nullptr : &g_repo);
         }},
        {"tmox_list_files_in_repo",
         {{kRepository, kBranch},
          {"Number of file properties parameter not defined.", "File properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The count is check 2 and the list check 3, against the order of the arguments. With
             // both null the text about the list is left.
             return tmox_list_files_in_repo(&c, Text(f, 0, "Demo"), List<TMOXFile>(f, 3), Count(f, 2));
         }},
        {"tmox_list_subrepos",
         {{kRepository, kBranch},
          {"Number of subrepository properties parameter not defined.",
           "Subrepository properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // Its slashes are taken off first: "/" is no repository.
             return tmox_list_subrepos(&c, f(0) ? "/" : "Demo", List<TMOXRepo>(f, 3), Count(f, 2));
         }},
        {"tmox_get_mainlines", {{nullptr}},
         [](TMOXContext& c, const Fail& f) { return tmox_get_mainlines(&c, List<char>(f, 0), nullptr); }},
        {"tmox_file_history", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // The list and the count are null in every run and still the text is that of the
             // check made to fail, so they bring no message of their own ahead of it or after it
             // within that group.
             return tmox_file_history(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), 0, 0, TMOX_ACTION_ANY, nullptr,
                                      nullptr);
         }},
        {"tmox_file_history_by_daterange", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_file_history_by_daterange(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), 0, 0, TMOX_ACTION_ANY,
                                                   -1, -1, nullptr, nullptr);
         }},
        {"tmox_file_history_by_version", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_file_history_by_version(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), 0, 0, TMOX_ACTION_ANY,
                                                 -1, -1, nullptr, nullptr);
         }},
        {"tmox_search_files_by_name",
         {{kRepository, kFile, kBranch},
          {"Number of file properties parameter not defined.", "File properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // This call has no repository argument: the root of the context's branch is used, so
             // its check fails through a branch the server does not know. Failing 0 gives "Nope",
             // failing 0, 1 and 2 gives an empty branch.
             RootLookup(c, f, 0, 2);
             // The search pattern stands where other calls take a file name and gets the same text
             // when empty.
             return tmox_search_files_by_name(&c, Text(f, 1, "a*"), List<TMOXFile>(f, 4), Count(f, 3));
         }},
        {"tmox_search_files_by_regex",
         {{kRepository, kFile, kBranch},
          {"Number of file properties parameter not defined.", "File properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             RootLookup(c, f, 0, 2);
             return tmox_search_files_by_regex(&c, Text(f, 1, "a.*"), List<TMOXFile>(f, 4), Count(f, 3));
         }},
        // The user and the label are checked first (before the context
        // too); the search item is "/", never empty.
        {"tmox_search_files_by_checkout_user",
         {{"Username parameter not defined."},
          {kRepository, kBranch},
          {"Number of file properties parameter not defined.", "File properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // The user name takes number 0, so the lookup's two checks are 1 and 2. In the runs
             // for the second group the user name is good again, which lets the call get as far as
             // the lookup.
             RootLookup(c, f, 1, 2);
             return tmox_search_files_by_checkout_user(&c, Text(f, 0, "ann"), List<TMOXFile>(f, 4), Count(f, 3));
         }},
        {"tmox_search_files_by_label",
         {{kLabel},
          {kRepository, kBranch},
          {"Number of file properties parameter not defined.", "File properties list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // The same shape as the search by user, with the label as the check that comes first.
             RootLookup(c, f, 1, 2);
             return tmox_search_files_by_label(&c, Text(f, 0, "L"), List<TMOXFile>(f, 4), Count(f, 3));
         }},
        // ---- labels and changelists ----
        {"tmox_get_labels", {{"Number of labels parameter not defined.", "Label list not defined.", kMainline}},
         [](TMOXContext& c, const Fail& f) {
             // The output pointers are looked at before the mainline here, so with everything
             // failing the message is about the mainline, not about the list.
             Place(c, f(2) ? "" : "Demo", "Demo");
             return tmox_get_labels(&c, 0, "", 0, List<TMOXLabel>(f, 1), Count(f, 0));
         }},
        {"tmox_create_label", {{kMainlineCtx, kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", "Demo");
             return tmox_create_label(&c, Text(f, 1, "L"), "", 0, 0);
         }},
        {"tmox_rename_label", {{kMainlineCtx, "Old name parameter not defined.", kNewName}},
         [](TMOXContext& c, const Fail& f) {
             // Three single failures in one group; the old name is check 1 and the new name check
             // 2, as in the order of the arguments.
             Place(c, f(0) ? "" : "Demo", "Demo");
             return tmox_rename_label(&c, Text(f, 1, "L"), Text(f, 2, "M"));
         }},
        {"tmox_delete_label", {{kMainlineCtx, kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", "Demo");
             return tmox_delete_label(&c, Text(f, 1, "L"));
         }},
        {"tmox_add_file_to_label", {{kRepository, kFile, kBranch}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             // The label is looked at only after repository, file and branch have passed, unlike
             // in the search by label, where it comes first.
             Branch(c, f, 2);
             return tmox_add_file_to_label(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "L"), "", 1);
         }},
        {"tmox_add_repo_to_label", {{kRepository, kBranch}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // Without a file name check the label is number 2, not 3.
             return tmox_add_repo_to_label(&c, Text(f, 0, "Demo"), Text(f, 2, "L"), "", 0);
         }},
        {"tmox_remove_file_from_label", {{kRepository, kFile, kBranch}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_remove_file_from_label(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "L"), "");
         }},
        {"tmox_remove_repo_from_label", {{kRepository, kBranch}, {kLabel}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             return tmox_remove_repo_from_label(&c, Text(f, 0, "Demo"), Text(f, 2, "L"), "", 0);
         }},
        {"tmox_get_committed_changelists",
         {{"Number of changelists properties parameter not defined.", "Changelist list not defined.", kMainline}},
         [](TMOXContext& c, const Fail& f) {
             // As with the labels, count and list come before the mainline, and all three share
             // one group.
             Place(c, f(2) ? "" : "Demo", "Demo");
             return tmox_get_committed_changelists(&c, 1, List<Changelist>(f, 1), Count(f, 0));
         }},
        {"tmox_get_committed_changelists_for_user",
         {{"Number of changelists properties parameter not defined.", "Changelist list not defined.", kMainline,
           "Username parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(2) ? "" : "Demo", "Demo");
             // The user name is the second argument but the last check, number 3, and belongs to
             // the same group as the others. The search by checkout user treats it the other way:
             // first and alone.
             return tmox_get_committed_changelists_for_user(&c, Text(f, 3, "ann"), 1, List<Changelist>(f, 1),
                                                            Count(f, 0));
         }},
        {"tmox_get_pending_changelists",
         {{"Number of changelists properties parameter not defined.", "Changelist list not defined.", kMainline}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(2) ? "" : "Demo", "Demo");
             return tmox_get_pending_changelists(&c, List<Changelist>(f, 1), Count(f, 0));
         }},
        {"tmox_get_pending_changelists_for_user",
         {{"Number of changelists properties parameter not defined.", "Changelist list not defined.", kMainline,
           "Username parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(2) ? "" : "Demo", "Demo");
             // The pending lists take no number before the output pointers, yet the checks and
             // their order match those of the committed lists.
             return tmox_get_pending_changelists_for_user(&c, Text(f, 3, "ann"), List<Changelist>(f, 1),
                                                          Count(f, 0));
         }},
        // ---- promote and rebase ----
        {"tmox_promote_branch", {{kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // The one check is the branch. Leaving the mainline filled shows that it is not taken
             // in place of the missing branch.
             Branch(c, f, 0);
             return tmox_promote_branch(&c, "", "", 0, 0);
         }},
        {"tmox_promote_repository", {{kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The empty texts after the repository are passed in every run; the expected messages
             // do not mention them.
             return tmox_promote_repository(&c, Text(f, 0, "Demo"), "", "", 1, 0, 0);
         }},
        {"tmox_promote_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_promote_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "", "", 0, 0);
         }},
        {"tmox_rebase_branch", {{kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             // Like the searches, a rebase works out the repository from the branch, so check 0
             // needs an unknown branch and check 1 an empty one.
             RootLookup(c, f, 0, 1);
             return tmox_rebase_branch(&c, "", "", 0, 0);
         }},
        {"tmox_rebase_branch_from_timestamp", {{kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             RootLookup(c, f, 0, 1);
             return tmox_rebase_branch_from_timestamp(&c, 0, "", "", 0, 0);
         }},
        {"tmox_rebase_branch_from_label", {{kLabel}, {kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             RootLookup(c, f, 1, 2);
             // The label is checked alone before the lookup, which moves the lookup's checks to 1
             // and 2. With all three failing the label's text is left, since the second group is
             // not reached.
             return tmox_rebase_branch_from_label(&c, Text(f, 0, "L"), "", "", 0, 0);
         }},
        {"tmox_rebase_branch_from_snapshot", {{"Snapshot branch parameter not defined."}, {kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             RootLookup(c, f, 1, 2);
             // The snapshot plays the part the label has in the row before: number 0, in a group
             // of its own.
             return tmox_rebase_branch_from_snapshot(&c, Text(f, 0, "Snap"), "", "", 0, 0);
         }},
        {"tmox_rebase_file", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_rebase_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "", 0, 0, "");
         }},
        {"tmox_rebase_file_from_timestamp", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_rebase_file_from_timestamp(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), 0, "", 0, 0, "");
         }},
        {"tmox_rebase_file_from_label", {{kLabel}, {kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 3);
             // The label is the third text argument but check 0, so repository and file are 1 and
             // 2 and the branch is 3. Numbering by argument position would make the wrong value
             // fail.
             return tmox_rebase_file_from_label(&c, Text(f, 1, "Demo"), Text(f, 2, "a.txt"), Text(f, 0, "L"), "", 0,
                                                0, "");
         }},
        {"tmox_rebase_file_from_snapshot",
         {{"Snapshot branch parameter not defined."}, {kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 3);
             // Numbered as for the label: the snapshot first, then repository, file and branch.
             return tmox_rebase_file_from_snapshot(&c, Text(f, 1, "Demo"), Text(f, 2, "a.txt"), Text(f, 0, "Snap"), "",
                                                   0, 0, "");
         }},
        // ---- repositories, shares, users ----
        {"tmox_create_repo", {{"New repository name not defined.", kBranch, "Parent repository name not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The new name is checked first and the parent last, the reverse of the order in
             // which they are passed. With all three failing the message is about the parent.
             return tmox_create_repo(&c, Text(f, 2, "Demo"), Text(f, 0, "New"), "", 0);
         }},
        {"tmox_restore_repo", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // Parent and name come from one path: failing 0 alone gives "/sub", failing 0 and 1
             // gives "/". The empty name part is reported as a missing file name.
             return tmox_restore_repo(&c, Path(f, 0, 1), "", 0);
         }},
        {"tmox_rename_repo", {{kRepository, kBranch, "Old name parameter not defined.", kNewName}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             // The branch is checked between the two parts of the path. Failing 0 and 1 leaves the
             // path at "/sub" with an empty branch; only with check 2 failing does it become "/".
             return tmox_rename_repo(&c, Path(f, 0, 2), Text(f, 3, "New"), "", 0);
         }},
        {"tmox_delete_repo", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_delete_repo(&c, Path(f, 0, 1), "", 0, 0, 0);
         }},
        {"tmox_break_share", {{kRepository, kFile, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             return tmox_break_share(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "");
         }},
        {"tmox_break_share_by_repo", {{kRepository, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             return tmox_break_share_by_repo(&c, Text(f, 0, "Demo"), "", 0);
         }},
        {"tmox_share_file", {{kRepository, kFile, kBranch}, {kDestination}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 2);
             // The destination is a group of its own here, looked at after the source has passed,
             // whereas tmox_move_file checks it first.
             return tmox_share_file(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "Demo/to"), "");
         }},
        {"tmox_share_repository", {{kRepository, kBranch}, {kDestination}},
         [](TMOXContext& c, const Fail& f) {
             Branch(c, f, 1);
             return tmox_share_repository(&c, Text(f, 0, "Demo/src"), Text(f, 2, "Demo/to"), "", 0);
         }},
        {"tmox_add_user",
         {{"Username parameter not defined."},
          {"Password parameter not defined.", "First name parameter not defined.", "Last name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // The context is not touched here, so the one prepared by the loop is used as it
             // stands. The user name is a group by itself; with it empty, the texts for password
             // and names do not appear.
             return tmox_add_user(&c, Text(f, 0, "zed"), Text(f, 1, "pw"), Text(f, 2, "Zed"), Text(f, 3, "Zee"), "", "",
                                  TMOX_EMAIL_INTERNET, "", "", "", "");
         }},
        {"tmox_retrieve_user", {{"Username parameter not defined."}},
         [](TMOXContext& c, const Fail& f) { return tmox_retrieve_user(&c, Text(f, 0, "zed")); }},
        // ---- branch attributes, states, custom fields ----
        {"tmox_branch_properties", {{kMainlineCtx, kBranch, "Branch properties pointer cannot be NULL."}},
         [](TMOXContext& c, const Fail& f) {
             // The mainline is a check of its own for the calls on branch attributes, which is why
             // Place is used here and not one of the helpers that tie or fix the mainline.
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_branch_properties(&c, f(2) ? nullptr : &g_branch);
         }},
        {"tmox_set_branch_active", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             // The value set is the same in each run and is not checked; only the two fields of
             // the context decide the outcome.
             return tmox_set_branch_active(&c, 1);
         }},
        {"tmox_set_branch_cacheondemand", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_set_branch_cacheondemand(&c, 1);
         }},
        {"tmox_set_branch_frozen", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_set_branch_frozen(&c, 1);
         }},
        {"tmox_set_branch_hidden", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_set_branch_hidden(&c, 1);
         }},
        {"tmox_set_branch_comment", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_set_branch_comment(&c, "note");
         }},
        {"tmox_change_branch_type", {{"Invalid branch type specified for operation.", kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(1) ? "" : "Demo", f(2) ? "" : "Demo");
             // The branch type is check 0, before the context's fields. A workspace is the refused
             // value and a baseline the accepted one; the owner of a workspace has a call of its
             // own, tested next.
             return tmox_change_branch_type(&c, f(0) ? TMOX_BRANCH_WORKSPACE : TMOX_BRANCH_BASELINE, "", "", "");
         }},
        {"tmox_change_workspace_owner", {{kMainlineCtx, kBranch}},
         [](TMOXContext& c, const Fail& f) {
             Place(c, f(0) ? "" : "Demo", f(1) ? "" : "Demo");
             return tmox_change_workspace_owner(&c, "", "", "", "");
         }},
        {"tmox_get_states", {{"Number of states parameter not defined.", "State list not defined."}},
         [](TMOXContext& c, const Fail& f) { return tmox_get_states(&c, List<TMOXState>(f, 1), Count(f, 0)); }},
        {"tmox_get_customfields", {{"Number of custom fields parameter not defined.", "Custom Field list not defined."}},
         [](TMOXContext& c, const Fail& f) {
             // Only output pointers are checked, so the context stays as the loop prepared it. The
             // count is number 0 although it is the last argument.
             return tmox_get_customfields(&c, List<TMOXCustomField>(f, 1), Count(f, 0));
         }},
        {"tmox_set_state", {{kRepository, kFile, kBranch}, {"State parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             // The state name is looked at after repository, file and branch; the empty comment
             // before it is passed in each run and brings no message.
             return tmox_set_state(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), "", Text(f, 3, "Ready"));
         }},
        {"tmox_set_customfield_text", {{kRepository, kFile, kBranch}, {"Custom Field name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             // The value is fixed and not checked, so the five calls for custom fields differ only
             // in the type of their last argument and share the same four checks.
             return tmox_set_customfield_text(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "F"), "v");
         }},
        {"tmox_set_customfield_int", {{kRepository, kFile, kBranch}, {"Custom Field name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             return tmox_set_customfield_int(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "F"), 1);
         }},
        {"tmox_set_customfield_float", {{kRepository, kFile, kBranch}, {"Custom Field name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             // The number passed is a fraction, so the argument is a real floating-point value and
             // not a converted integer.
             return tmox_set_customfield_float(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "F"), 1.5);
         }},
        {"tmox_set_customfield_datetime",
         {{kRepository, kFile, kBranch}, {"Custom Field name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             return tmox_set_customfield_datetime(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "F"), 0);
         }},
        {"tmox_set_customfield_bool", {{kRepository, kFile, kBranch}, {"Custom Field name parameter not defined."}},
         [](TMOXContext& c, const Fail& f) {
             Fallback(c, f, 2);
             return tmox_set_customfield_bool(&c, Text(f, 0, "Demo"), Text(f, 1, "a.txt"), Text(f, 3, "F"), 1);
         }},
    };
}

// The exported calls that take no parameter to check: connecting, the
// detail and the releases.
bool WithoutChecks(const std::string& name) {
    // Names listed here need no row in the table. The 10 is the length of "tmox_free_", so every
    // release function is matched by its prefix. A new call belongs here only if it checks no
    // parameter; otherwise it needs a row.
    return name == "tmox_connect" || name == "tmox_connect_rsa" || name == "tmox_connect_ext" ||
           name == "tmox_disconnect" || name == "tmox_get_last_error" || name.compare(0, 10, "tmox_free_") == 0;
}

// Adds nothing to the session: each test starts it with the content it needs.
class InterfaceChecks : public tmoxtest::InterfaceSession {};

}  // namespace

// Runs each row first with growing sets of failing checks, then compares the table with the
// header, so that an exported call cannot be left out unnoticed.
TEST_F(InterfaceChecks, EveryExportedCallChecksItsParametersInOrder) {
    // Demo has to exist, because the rows that look up a root repository let it pass with this
    // branch and fail with "Nope", which is not set up here.
    StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one"});
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        // The number of each group's first check. Groups of 3, 1 and 1 texts give the starts 0, 3
        // and 4 and a total of 5.
        std::vector<int> starts;
        int total = 0;
        for (const auto& group : row.groups) {
            starts.push_back(total);
            total += static_cast<int>(group.size());
        }
        const auto run = [&](const std::set<int>& failing) {
            // Each run works on a copy, so the empty or unknown names of one run do not carry over
            // into the next. Only the structure is copied, not the texts it points to.
            TMOXContext context = m_context;
            // A good context to begin with, needed by the rows that do not place one themselves,
            // such as those for users and states.
            Place(context, "Demo", "Demo");
            // The set is captured by reference, which is fine as the function is used only during
            // this call. Checks not in the set count as passing.
            const int code = row.call(context, [&failing](int i) { return failing.count(i) > 0; });
            // A cookie the call stored in the copy would be lost with it, so it is taken over for
            // the following runs and the rest of the session.
            m_context.cookie = context.cookie;
            return code;
        };
        // A null text stands for the bare message of the code; otherwise the text is expected in
        // brackets after it.
        const auto expect = [&](int code, const char* text, const std::string& what) {
            // EXPECT lets the remaining checks and rows run on, and the row's name with the
            // description tells which one failed.
            EXPECT_EQ(-100, code) << row.name << ": " << what;
            EXPECT_EQ(text ? std::string("Invalid parameter. : [") + text + "]" : std::string("Invalid parameter."),
                      LastError(-100))
                << row.name << ": " << what;
        };
        for (size_t g = 0; g < row.groups.size(); ++g) {
            const std::vector<const char*>& group = row.groups[g];
            // Empty again for each group, so all checks of the earlier groups pass and the call
            // gets as far as this one.
            std::set<int> failing;
            for (size_t k = 0; k < group.size(); ++k) {
                // Failures add up. For a group starting at 3 the sets are {3}, then {3, 4}, and
                // the text must be that of the check added last. A missing check would leave the
                // text of the one before it.
                failing.insert(starts[g] + static_cast<int>(k));
                expect(run(failing), group[k], "group " + std::to_string(g) + " up to check " + std::to_string(k));
            }
            // Every later group failing too: they are not reached.
            for (int i = starts[g]; i < total; ++i) failing.insert(i);
            // The last text of this group is still expected; a later group's text would mean that
            // the call went on after a failure. Taking back() needs groups that are not empty. For
            // the last group this repeats the run before it.
            expect(run(failing), group.back(), "group " + std::to_string(g) + " and every later one");
        }
    }

    // Every exported call with parameters to check has its row.
    // The exported calls are read from the interface's header in the
    // checkout, which CTest names; run by hand, the variable must be set.
    const char* source = std::getenv("TMOX_SOURCE_DIR");
    // Both null and empty end the test here, before a string is built from the pointer.
    ASSERT_TRUE(source && *source) << "TMOX_SOURCE_DIR is not set: it names the checkout whose api/tmoxapi.h "
                                      "lists the exported calls (CTest sets it; set it to run this program by hand)";
    const std::string path = std::string(source) + "/api/tmoxapi.h";
    std::ifstream header(path);
    // Without this stop an unreadable header would look like one that exports nothing.
    ASSERT_TRUE(header.good()) << path << " cannot be read (TMOX_SOURCE_DIR=" << source
                               << " should name the checkout)";
    std::stringstream text;
    text << header.rdbuf();
    // A named string, because the regex iterators below point into it and must not outlive it.
    const std::string all = text.str();
    // Names are looked up by exact spelling, so a typing error in a row shows up as an exported
    // call without one.
    std::set<std::string> tabled;
    for (const Row& row : rows) tabled.insert(row.name);
    // Reads the marker, a return type made of letters, underscores, blanks and stars, then
    // captures the name before the opening bracket. "TMOX_API int tmox_checkin(" gives
    // "tmox_checkin". A return type with a digit in it would not match, and the call would go
    // unnoticed.
    const std::regex exported(R"(TMOX_API\s+[A-Za-z_ *]+?\b(tmox_[a-z_0-9]+)\s*\()");
    size_t seen = 0;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), exported); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // Counted before the exempt names are skipped, so it covers every declaration the pattern
        // found.
        ++seen;
        if (WithoutChecks(name)) continue;
        EXPECT_TRUE(tabled.count(name)) << name << " has no row";
    }
    // Keeps the loop above from passing on nothing: a pattern that no longer matches would give 0
    // calls and no missing rows. The count has to be larger than the table because the exempt
    // calls are declared too.
    EXPECT_GT(seen, rows.size());
}

// The searches check the user and the label before the context: a null
// context still gets their text (the rebases' label and snapshot checks
// come after the context's, in the table).
TEST_F(InterfaceChecks, ChecksBeforeTheContext) {
    StartSession({"mainline Demo"});
    // The calls are stored as plain function pointers, which works because the lambdas capture
    // nothing. One passes an empty text and the other null, so both forms of a missing value are
    // covered.
    const struct {
        const char* name;
        int (*call)();
        const char* text;
    } rows[] = {
        {"search by checkout user", [] { return tmox_search_files_by_checkout_user(nullptr, "", nullptr, nullptr); },
         "Username parameter not defined."},
        {"search by label", [] { return tmox_search_files_by_label(nullptr, nullptr, nullptr, nullptr); },
         "Label parameter not defined."},
    };
    for (const auto& row : rows) {
        // A null context alone is refused with another code, -101 in the branch list's test, so
        // -100 shows that the text was looked at first.
        EXPECT_EQ(-100, row.call()) << row.name;
        EXPECT_EQ(std::string("Invalid parameter. : [") + row.text + "]", LastError(-100)) << row.name;
    }
}

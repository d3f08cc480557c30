/* The C interface's parameter checks and status texts, compiled as C and run
 * against the devserver ($TMOX_DEVSERVER): every exported call runs its
 * checks in its own order and reports the text of the last failing one (a
 * second group only when the first passed); the fixed texts of the codes;
 * and labels made global, renamed and deleted from a branch's context.
 * Failures are told on standard error. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tmoxapi.h"

/* Runs three groups of checks against one server process that main starts and stops: the text of
   code 1, a table of calls with bad parameters, and labels seen from two branches. StartServer
   comes first, because it sets the port that each connect uses, and each group opens and closes
   its own session. A failed check prints a line and raises the shared count without stopping, so
   one run reports as many mismatches as it meets, and main turns the count into the exit status. */
static int g_failures = 0;

/* The do and while (0) make the macro a single statement that takes its semicolon like a call. The
   condition is evaluated exactly once, which matters because many checks make the interface call
   inside it, and #cond prints it as written. */
#define CHECK(cond)                                                                    \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++g_failures;                                                              \
        }                                                                              \
    } while (0)

/* The last-error text of code equals expected (null: no text). */
static void CheckLastError(int line, const char* what, int code, const char* expected) {
    /* The text has to be given back with tmox_free_string, and only after the message below has
       used it. A null text goes the same way. */
    char* text = tmox_get_last_error(code);
    /* Two nulls count as equal, and strcmp is reached only when both texts are there, since it
       must not be given a null. */
    int same = (text == NULL && expected == NULL) ||
               (text != NULL && expected != NULL && strcmp(text, expected) == 0);
    if (!same) {
        /* The line is the caller's, so the message points to the check that failed and not into
           this function. */
        fprintf(stderr, "%s:%d: %s: last error of %d: got \"%s\", expected \"%s\"\n", __FILE__, line, what, code,
                text ? text : "(null)", expected ? expected : "(null)");
        ++g_failures;
    }
    tmox_free_string(text);
}
/* A macro so that __LINE__ is taken where the check stands. The table loop calls the function
   directly instead, to pass the name of its row. */
#define CHECK_LAST_ERROR(code, expected) CheckLastError(__LINE__, "", (code), (expected))

/* ---- the devserver ---- */

static pid_t g_server = -1;
/* The write end of the pipe the server watches (--parent-fd): only this
 * process holds it, so the server ends with this process however it ends. */
static int g_lifeline = -1;
/* Holds 0 until StartServer has read the number from the server's first line. */
static int g_port = 0;

/* May run again or without a server: descriptor and process id go back to -1, and a second call
   finds nothing to do. StartServer uses it too, when the server came up without a port line. */
static void StopServer(void) {
    if (g_lifeline >= 0) close(g_lifeline);
    g_lifeline = -1;
    /* A value of 0 or below must not reach kill, where 0 means the caller's whole process group
       and -1 every process it may signal. */
    if (g_server <= 0) return;
    kill(g_server, SIGTERM);
    /* Waits until the server has really ended and collects its status, so no zombie is left. Only
       an interrupted wait is repeated; any other error ends the loop. */
    while (waitpid(g_server, NULL, 0) < 0 && errno == EINTR) {
    }
    g_server = -1;
}

/* Returns 1 with g_port, g_server and g_lifeline set, or 0 with the pipe ends it opened closed
   again. Two pipes run in opposite directions: life tells the server that this process is gone,
   out brings back the port line. */
static int StartServer(void) {
    const char* program = getenv("TMOX_DEVSERVER");
    /* Sixteen characters hold any 32-bit descriptor number, at most 11 characters with its sign,
       and the terminator. */
    char lifeFd[16], line[64];
    size_t used = 0;
    int life[2], out[2];
    if (!program || !*program) {
        fprintf(stderr, "TMOX_DEVSERVER is not set\n");
        return 0;
    }
    /* The server inherits the read end of the lifeline; the write end is
     * closed on exec. */
    if (pipe2(life, O_CLOEXEC) != 0) return 0;
    /* Only life[0] loses its close-on-exec flag. If the server kept life[1] as well, it would
       itself hold the pipe open and never see the end of it. When fcntl fails, the second pipe is
       not created, so closing the two life ends is enough for either failure. */
    if (fcntl(life[0], F_SETFD, 0) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        close(life[0]);
        close(life[1]);
        return 0;
    }
    /* A descriptor keeps its number across fork and exec, so the text made here is right for the
       server too. */
    snprintf(lifeFd, sizeof lifeFd, "%d", life[0]);
    {
        /* The port is not fixed here but read back from the server's output. The user ann:pw is
           the one the tests connect as, Demo and Dev are the branches their contexts name, and the
           closing NULL is required by execv. */
        const char* args[] = {program, "--parent-fd", lifeFd, "--port", "0", "--user", "ann:pw",
                              "--line", "mainline Demo",
                              "--line", "file Demo/a.txt text 1 0 one\\n",
                              "--line", "branch Dev Demo",
                              "--line", "branch Other Demo",
                              NULL};
        g_server = fork();
        if (g_server == 0) {
            /* The copy that dup2 makes does not inherit close-on-exec, so standard output survives
               the exec while out[1] itself is closed by it. */
            dup2(out[1], STDOUT_FILENO);
            execv(program, (char* const*)args);
            /* Reached only when execv failed. _exit skips the exit handlers and the stdio buffers
               copied from the parent; the parent then finds the pipe closed without a port line. */
            _exit(127);
        }
    }
    /* The parent has to drop its own write end, or the read loop below would wait forever for a
       server that died early. Both closes also serve the case of a failed fork, which leaves two
       more ends for the branch below. */
    close(out[1]);
    close(life[0]);
    if (g_server < 0) {
        close(out[0]);
        close(life[1]);
        return 0;
    }
    /* From here on StopServer is responsible for closing this end. */
    g_lifeline = life[1];
    /* The server's first line names its port; a server that ends first
     * closes the pipe. */
    while (used + 1 < sizeof line) {
        /* Reads single bytes so as to stop right at the line's end. The result is tested before
           line[used], which holds nothing new when the read failed or met the end. The loop's
           bound leaves room for the terminator, so at most 63 characters are kept. */
        ssize_t n = read(out[0], line + used, 1);
        if (n <= 0 || line[used] == '\n') break;
        ++used;
    }
    line[used] = '\0';
    close(out[0]);
    /* A line such as "port 40123" yields one converted value and sets g_port to 40123. Anything
       else, including a line cut off before the number, counts as a failed start, and the server
       is stopped again. */
    if (sscanf(line, "port %d", &g_port) != 1) {
        fprintf(stderr, "no port line from the devserver: \"%s\"\n", line);
        StopServer();
        return 0;
    }
    return 1;
}

/* The context borrows both texts, so they must outlive it; the callers pass literals. The casts
   only drop const, because the fields are plain char pointers. A cookie of -1 stands for no
   session, the same value a disconnect leaves behind. */
static TMOXContext NewContext(const char* mainline, const char* branch) {
    TMOXContext context;
    memset(&context, 0, sizeof context);
    context.size = (int)sizeof context;
    context.cookie = -1;
    context.mainline = (char*)mainline;
    context.branch = (char*)branch;
    return context;
}

/* A local folder for calls that must never reach a transfer. */
static const char* const kNowhere = "/nonexistent/tmoxapi-checks";

/* ---- the status texts ---- */

/* Code 1, the status of a command that failed before any status was
 * recorded: without a session and after a disconnect alike. */
static void TestCodeOneText(void) {
    TMOXContext context = NewContext("Demo", "Demo");
    int code;
    /* Asked before any call has run, so the text must belong to the code itself and not to a
       recorded failure. */
    CHECK_LAST_ERROR(1, "Invalid database.");
    /* The cookie is still -1 here, so the call has no session to work with. The folder does not
       exist either, but the check expects the missing session to show first, as code 1. */
    code = tmox_get_file(&context, "Demo", "a.txt", kNowhere, TMOX_TIMESTAMP_CURRENT, NULL, 0);
    CHECK(code == 1);
    CHECK_LAST_ERROR(code, "Invalid database.");
    CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &context) == 0);
    tmox_disconnect(&context);
    /* The disconnect resets the caller's cookie, which puts the context back into the state it had
       before the connect. The same call must then fail in the same way. */
    CHECK(context.cookie == -1);
    code = tmox_get_file(&context, "Demo", "a.txt", kNowhere, TMOX_TIMESTAMP_CURRENT, NULL, 0);
    CHECK(code == 1);
    CHECK_LAST_ERROR(code, "Invalid database.");
    /* Another status keeps its own default text. */
    CHECK_LAST_ERROR(10, "Communication error");
}

/* ---- the parameter checks ---- */

static ShareInfo g_share;

/* Wraps a call with its fixed arguments in a function of one signature, so that the table can hold
   it as a pointer. The expression refers to the context by the parameter's name c. An expression
   with a comma of its own outside a call's parentheses needs an extra pair around it, as the two
   searches that ignore c have, or the preprocessor would see a third argument. */
#define CALL(name, expr) \
    static int name(TMOXContext* c) { return (expr); }

/* Labels and changelists. */
CALL(LabelsBothNull, tmox_get_labels(c, 0, "", 0, NULL, NULL))
CALL(CreateLabelEmpty, tmox_create_label(c, "", "", 1, 0))
CALL(RenameLabelEmpty, tmox_rename_label(c, NULL, ""))
CALL(DeleteLabelNull, tmox_delete_label(c, NULL))
CALL(FileToLabelAllEmpty, tmox_add_file_to_label(c, "", "", NULL, "", 1))
CALL(FileToLabelNoLabel, tmox_add_file_to_label(c, "Demo", "a.txt", "", "", 1))
CALL(RepoToLabelAllEmpty, tmox_add_repo_to_label(c, "", NULL, "", 0))
CALL(FileFromLabelAllEmpty, tmox_remove_file_from_label(c, "", "", NULL, ""))
CALL(RepoFromLabelNoLabel, tmox_remove_repo_from_label(c, "Demo", NULL, "", 0))
CALL(CommittedBothNull, tmox_get_committed_changelists(c, 1, NULL, NULL))
CALL(PendingForNobody, tmox_get_pending_changelists_for_user(c, "", NULL, NULL))
CALL(CommittedForNobody, tmox_get_committed_changelists_for_user(c, NULL, 0, NULL, NULL))
/* File operations. */
CALL(CheckinNoSlash, tmox_checkin(c, "", "name", "", NULL, 0))
CALL(CheckinAtRoot, tmox_checkin(c, "Demo", "/a.txt", "", NULL, 0))
CALL(CheckoutAllEmpty, tmox_checkout(c, "", "", "", "", NULL, 0))
CALL(CheckoutNoFolder, tmox_checkout(c, "Demo", "a.txt", NULL, "", NULL, 0))
CALL(UndoCheckout, tmox_undo_checkout(c, "Demo", "a.txt", NULL))
CALL(GetFile, tmox_get_file(c, "Demo", "a.txt", kNowhere, TMOX_TIMESTAMP_CURRENT, NULL, 0))
CALL(GetFileNoFolder, tmox_get_file(c, "Demo", "a.txt", "", TMOX_TIMESTAMP_CURRENT, NULL, 0))
CALL(GetByLabelAllEmpty, tmox_get_file_by_label(c, "", "", "", TMOX_TIMESTAMP_CURRENT, "", NULL, 0))
CALL(GetByLabelNoLabel, tmox_get_file_by_label(c, "Demo", "a.txt", kNowhere, TMOX_TIMESTAMP_CURRENT, NULL, NULL, 0))
CALL(GetByTimeNoFolder, tmox_get_file_by_timestamp(c, "Demo", "a.txt", NULL, 0, TMOX_TIMESTAMP_CURRENT, NULL, 0))
CALL(GetRepoAllEmpty, tmox_get_repo(c, "", "", 0, TMOX_TIMESTAMP_CURRENT, 0))
CALL(GetRepoByLabelNoLabel, tmox_get_repo_by_label(c, "Demo", kNowhere, TMOX_TIMESTAMP_CURRENT, "", 0, 0))
CALL(GetRepoByTimeNoFolder, tmox_get_repo_by_timestamp(c, "Demo", "", 0, 0, TMOX_TIMESTAMP_CURRENT, 0, 0))
CALL(RestoreFileAllEmpty, tmox_restore_file(c, "", "", ""))
CALL(RenameFileAllEmpty, tmox_rename_file(c, "", "", "", "", 0))
CALL(MoveFileAllEmpty, tmox_move_file(c, "", "", "", "", 0))
CALL(MoveRepoAllEmpty, tmox_move_repo(c, "", "", ""))
CALL(MoveRepoNoName, tmox_move_repo(c, "Demo/", "Demo/to", ""))
CALL(DeleteFileAllEmpty, tmox_delete_file(c, "", "", "", 0, 0))
CALL(RollbackAllEmpty, tmox_rollback_file(c, "", "", "", 1))
/* Queries. */
CALL(CheckoutInfoAllEmpty, tmox_file_checkout_info(c, "", "", NULL, NULL))
CALL(CheckoutInfoNoOut, tmox_file_checkout_info(c, "Demo", "a.txt", NULL, NULL))
CALL(FilePropertiesNoRecord, tmox_file_properties(c, "Demo", "a.txt", NULL))
CALL(ShareInfoAllEmpty, tmox_file_share_info(c, "", "", &g_share))
CALL(RepoPropertiesAllEmpty, tmox_repo_properties(c, "", NULL))
CALL(ListFilesAllEmpty, tmox_list_files_in_repo(c, "", NULL, NULL))
CALL(ListFilesNoOut, tmox_list_files_in_repo(c, "Demo", NULL, NULL))
CALL(SubreposAllEmpty, tmox_list_subrepos(c, "/", NULL, NULL))
CALL(SubreposNoOut, tmox_list_subrepos(c, "Demo", NULL, NULL))
CALL(MainlinesNoOut, tmox_get_mainlines(c, NULL, NULL))
CALL(HistoryAllEmpty, tmox_file_history(c, "", "", 0, 0, TMOX_ACTION_ANY, NULL, NULL))
CALL(HistoryByDateNoFile, tmox_file_history_by_daterange(c, "Demo", "", 0, 0, TMOX_ACTION_ANY, -1, -1, NULL,
                                                         NULL))
CALL(SearchNoPattern, tmox_search_files_by_name(c, "", NULL, NULL))
CALL(SearchNoOut, tmox_search_files_by_regex(c, "a.*", NULL, NULL))
CALL(SearchByNobody, ((void)c, tmox_search_files_by_checkout_user(NULL, "", NULL, NULL)))
CALL(SearchByNoLabel, ((void)c, tmox_search_files_by_label(NULL, NULL, NULL, NULL)))
/* Promote and rebase. */
CALL(PromoteFileAllEmpty, tmox_promote_file(c, "", "", "", "", 0, 0))
CALL(PromoteRepoNoRepo, tmox_promote_repository(c, "", "", "", 1, 0, 0))
CALL(RebaseFromNoLabel, tmox_rebase_branch_from_label(c, NULL, "", "", 0, 0))
CALL(RebaseFileAllEmpty, tmox_rebase_file(c, "", "", "", 0, 0, ""))
CALL(RebaseFileFromNoSnapshot, tmox_rebase_file_from_snapshot(c, "", "", NULL, "", 0, 0, ""))
/* Repositories, shares, users. */
CALL(CreateRepoAllEmpty, tmox_create_repo(c, "", "", "", 0))
CALL(RestoreRepoNoSlash, tmox_restore_repo(c, "Demo", "", 0))
CALL(RenameRepoAllEmpty, tmox_rename_repo(c, "", "", "", 0))
CALL(DeleteRepoNoSlash, tmox_delete_repo(c, "Demo", "", 0, 0, 0))
CALL(BreakShareAllEmpty, tmox_break_share(c, "", "", ""))
CALL(BreakShareByRepoAllEmpty, tmox_break_share_by_repo(c, "", "", 0))
CALL(ShareFileAllEmpty, tmox_share_file(c, "", "", "", ""))
CALL(ShareFileNoDestination, tmox_share_file(c, "Demo", "a.txt", NULL, ""))
CALL(ShareRepoNoDestination, tmox_share_repository(c, "Demo", "", "", 0))
CALL(AddUserAllEmpty, tmox_add_user(c, "", "", "", "", "", "", TMOX_EMAIL_INTERNET, "", "", "", ""))
CALL(AddUserNamed, tmox_add_user(c, "zed", "", "", "", "", "", TMOX_EMAIL_INTERNET, "", "", "", ""))
CALL(RetrieveNobody, tmox_retrieve_user(c, NULL))
/* Branch attributes, states and custom fields. */
CALL(BranchPropertiesNoRecord, tmox_branch_properties(c, NULL))
CALL(SetFrozen, tmox_set_branch_frozen(c, 1))
CALL(SetComment, tmox_set_branch_comment(c, "note"))
CALL(ChangeToWorkspace, tmox_change_branch_type(c, TMOX_BRANCH_WORKSPACE, "", "", ""))
CALL(ChangeOwner, tmox_change_workspace_owner(c, "", "", "", ""))
CALL(StatesBothNull, tmox_get_states(c, NULL, NULL))
CALL(FieldsBothNull, tmox_get_customfields(c, NULL, NULL))
CALL(SetStateAllEmpty, tmox_set_state(c, "", "", "", ""))
CALL(SetStateNoState, tmox_set_state(c, "Demo", "a.txt", "", NULL))
CALL(SetFieldAllEmpty, tmox_set_customfield_int(c, "", "", "", 1))
CALL(SetFieldNoField, tmox_set_customfield_text(c, "Demo", "a.txt", NULL, "x"))
/* Branches, changelists and adds. */
CALL(RootRepoNoOut, tmox_list_root_repo(c, NULL))
CALL(BranchesNoOut, tmox_get_branches(c, 1, NULL, NULL))
CALL(CreateBranchAllEmpty, tmox_create_branch(c, "", "", "", 0, 0))
CALL(BranchFromLabelAllEmpty, tmox_create_branch_from_label(c, "", "", "", 0, "", 0, 0))
CALL(BranchFromLabelNoLabel, tmox_create_branch_from_label(c, "Demo", "New", NULL, 0, "", 0, 0))
CALL(RenameBranchNoName, tmox_rename_branch(c, "", ""))
CALL(RestoreBranch, tmox_restore_branch(c, "", ""))
CALL(CreateChangelistAllEmpty, tmox_create_changelist(c, "", NULL))
CALL(CommitChangelistNoId, tmox_commit_changelist(c, 0xFFFFFFFFu))
CALL(AddFileAllEmpty, tmox_add_file(c, "", "", "", NULL, 0))
CALL(AddDirectory, tmox_add_directory(c, "Demo", kNowhere, "", 0, 0))

/* Each row: the context's mainline and branch, the call and the detail
 * that -100 leaves (the text of the last failing check). */
static void TestParameterChecks(void) {
    /* With several parameters missing, a row must name the check that its call runs last, not the
       first that fails. Where a call has a second group of checks, one row fails the first group
       and another, marked with "then", passes it so that the second is reached. Sharing a file
       with a null destination, for instance, names the destination only because the branch,
       repository and file are given. */
    static const struct {
        /* Names the row in failure messages, which is the only way to tell there which row failed. */
        const char* what;
        const char* mainline;
        /* Some rows pass NULL, to run the call on a context without any branch pointer. */
        const char* branch;
        int (*call)(TMOXContext*);
        /* Only the part between the brackets. LabelsBothNull in the context of Demo is expected to
           leave "Invalid parameter. : [Label list not defined.]". */
        const char* detail;
    } kRows[] = {
        {"get labels: both out pointers null", "Demo", "Demo", LabelsBothNull, "Label list not defined."},
        {"get labels: and no mainline", "", "Demo", LabelsBothNull, "Mainline parameter not defined."},
        {"create label", "", "Demo", CreateLabelEmpty, "Label parameter not defined."},
        {"rename label", "", "Demo", RenameLabelEmpty, "New name parameter not defined."},
        {"delete label", "", "Demo", DeleteLabelNull, "Label parameter not defined."},
        {"label a file: the label waits for the others", "Demo", "", FileToLabelAllEmpty,
         "Branch in context not defined."},
        {"label a file: then the label", "Demo", "Demo", FileToLabelNoLabel, "Label parameter not defined."},
        {"label a repository", "Demo", "", RepoToLabelAllEmpty, "Branch in context not defined."},
        {"unlabel a file", "Demo", "", FileFromLabelAllEmpty, "Branch in context not defined."},
        {"unlabel a repository", "Demo", "Demo", RepoFromLabelNoLabel, "Label parameter not defined."},
        {"committed changelists", "", "Demo", CommittedBothNull, "Mainline parameter not defined."},
        {"pending changelists of a user", "", "Demo", PendingForNobody, "Username parameter not defined."},
        {"committed changelists of a user", "Demo", "Demo", CommittedForNobody, "Username parameter not defined."},
        {"check in a path without a slash", "Demo", "", CheckinNoSlash, "Branch in context not defined."},
        {"check in at the root", "Demo", "Demo", CheckinAtRoot, "Local file path not defined."},
        {"check out", "Demo", "", CheckoutAllEmpty, "Branch in context not defined."},
        {"check out without a folder", "Demo", "Demo", CheckoutNoFolder, "Local file path not defined."},
        {"undo check-out: no branch is no mainline", "Demo", "", UndoCheckout, "Branch in context not defined."},
        {"get: no branch is no mainline", "Demo", "", GetFile, "Branch in context not defined."},
        {"get without a folder", "Demo", "Demo", GetFileNoFolder, "Local file path not defined."},
        {"get by label", "Demo", "", GetByLabelAllEmpty, "Branch in context not defined."},
        {"get by label without one", "Demo", "Demo", GetByLabelNoLabel, "Label parameter not defined."},
        {"get by time", "Demo", "Demo", GetByTimeNoFolder, "Local file path not defined."},
        {"get a repository", "Demo", "Demo", GetRepoAllEmpty, "Repository name not defined."},
        {"get a repository by label", "Demo", "Demo", GetRepoByLabelNoLabel, "Label parameter not defined."},
        {"get a repository by time", "Demo", "Demo", GetRepoByTimeNoFolder, "Local file path not defined."},
        {"restore a file", "Demo", "", RestoreFileAllEmpty, "Branch in context not defined."},
        {"rename a file", "Demo", "", RenameFileAllEmpty, "New name parameter not defined."},
        {"move a file", "Demo", "", MoveFileAllEmpty, "File name not defined."},
        {"move a repository", "Demo", "", MoveRepoAllEmpty, "Repository parameter not defined."},
        {"move a repository without a name", "Demo", "Demo", MoveRepoNoName,
         "Failed to get repository name from repository parameter."},
        {"remove a file: no branch is the mainline", "Demo", "", DeleteFileAllEmpty, "File name not defined."},
        {"roll back", "Demo", "", RollbackAllEmpty, "Branch in context not defined."},
        {"check-out info", "Demo", "", CheckoutInfoAllEmpty, "Branch in context not defined."},
        {"check-out info without out pointers", "Demo", "Demo", CheckoutInfoNoOut,
         "Number of check out infos parameter not defined."},
        {"file properties: no branch is the mainline", "Demo", "", FilePropertiesNoRecord,
         "File properties parameter not defined."},
        {"share info", "Demo", "", ShareInfoAllEmpty, "Branch in context not defined."},
        {"repository properties", "Demo", "", RepoPropertiesAllEmpty, "Branch in context not defined."},
        {"list files: the out pointers wait for the others", "Demo", "", ListFilesAllEmpty,
         "Branch in context not defined."},
        {"list files: then the out pointers", "Demo", "Demo", ListFilesNoOut, "File properties list not defined."},
        {"subrepositories", "Demo", "", SubreposAllEmpty, "Branch in context not defined."},
        {"subrepositories without out pointers", "Demo", "Demo", SubreposNoOut,
         "Subrepository properties list not defined."},
        {"history", "Demo", "", HistoryAllEmpty, "Branch in context not defined."},
        {"history by dates", "Demo", "Demo", HistoryByDateNoFile, "File name not defined."},
        {"search: the out pointers wait for the pattern", "Demo", "Demo", SearchNoPattern, "File name not defined."},
        {"search: then the out pointers", "Demo", "Demo", SearchNoOut, "File properties list not defined."},
        {"promote a file", "Demo", "", PromoteFileAllEmpty, "Branch in context not defined."},
        {"promote a repository", "Demo", "Dev", PromoteRepoNoRepo, "Repository name not defined."},
        {"rebase from a label", "Demo", "Dev", RebaseFromNoLabel, "Label parameter not defined."},
        {"rebase a file", "Demo", "", RebaseFileAllEmpty, "Branch in context not defined."},
        {"rebase a file from a snapshot", "Demo", "", RebaseFileFromNoSnapshot,
         "Snapshot branch parameter not defined."},
        {"create a repository", "Demo", "", CreateRepoAllEmpty, "Parent repository name not defined."},
        {"restore a repository", "Demo", "Demo", RestoreRepoNoSlash, "File name not defined."},
        {"rename a repository", "Demo", "", RenameRepoAllEmpty, "New name parameter not defined."},
        {"remove a repository", "Demo", "Demo", DeleteRepoNoSlash, "File name not defined."},
        {"break a share", "Demo", "", BreakShareAllEmpty, "Branch in context not defined."},
        {"break a repository's shares", "Demo", "", BreakShareByRepoAllEmpty, "Branch in context not defined."},
        {"share: the destination waits for the others", "Demo", "", ShareFileAllEmpty,
         "Branch in context not defined."},
        {"share: then the destination", "Demo", "Demo", ShareFileNoDestination,
         "Destination repository parameter not defined."},
        {"share a repository", "Demo", "Demo", ShareRepoNoDestination,
         "Destination repository parameter not defined."},
        {"add a user without a name", "Demo", "Demo", AddUserAllEmpty, "Username parameter not defined."},
        {"add a named user", "Demo", "Demo", AddUserNamed, "Last name parameter not defined."},
        {"retrieve a user", "Demo", "Demo", RetrieveNobody, "Username parameter not defined."},
        {"branch properties", "", "", BranchPropertiesNoRecord, "Branch properties pointer cannot be NULL."},
        {"freeze", "", "", SetFrozen, "Branch in context not defined."},
        {"branch comment", "", "Dev", SetComment, "Mainline in context not defined."},
        {"change to a workspace", "Demo", "Dev", ChangeToWorkspace, "Invalid branch type specified for operation."},
        {"change to a workspace without a mainline", "", "", ChangeToWorkspace, "Branch in context not defined."},
        {"change the owner", "", "Dev", ChangeOwner, "Mainline in context not defined."},
        {"states", "Demo", "Demo", StatesBothNull, "State list not defined."},
        {"custom fields", "Demo", "Demo", FieldsBothNull, "Custom Field list not defined."},
        {"set a state", "", "", SetStateAllEmpty, "Branch in context not defined."},
        {"set a state without one", "Demo", "", SetStateNoState, "State parameter not defined."},
        {"set a custom field", "", "", SetFieldAllEmpty, "Branch in context not defined."},
        {"set a custom field without one", "Demo", "", SetFieldNoField, "Custom Field name parameter not defined."},
        {"root repository", "", "", RootRepoNoOut, "Root repository pointer cannot be NULL."},
        {"create a branch", "", NULL, CreateBranchAllEmpty, "New branch name not defined."},
        {"branch from a label: the label waits for the others", "", NULL, BranchFromLabelAllEmpty,
         "New branch name not defined."},
        {"branch from a label: then the label", "Demo", "Demo", BranchFromLabelNoLabel,
         "Label parameter not defined."},
        {"rename a branch", "", "", RenameBranchNoName, "Branch in context not defined."},
        {"restore a branch", "", "", RestoreBranch, "Branch in context not defined."},
        {"create a changelist", "", "Demo", CreateChangelistAllEmpty, "Changelist ID out parameter cannot be NULL."},
        {"commit a changelist", "", "Demo", CommitChangelistNoId, "Changelist ID not defined."},
        {"add a file", "", "", AddFileAllEmpty, "Branch in context not defined."},
        {"add a folder: no branch is no mainline", "Demo", "", AddDirectory, "Branch in context not defined."},
    };
    size_t i;
    TMOXContext context = NewContext("Demo", "Demo");
    char expected[512];
    /* The session comes first, because without one a call may end with another code, as
       tmox_get_file does with 1 in TestCodeOneText. All rows share this one session. */
    CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &context) == 0);
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        int code;
        /* Only the place in the context changes from row to row; the cookie stays, so no row needs
           a new logon. The casts drop const from the table's literals. */
        context.mainline = (char*)kRows[i].mainline;
        context.branch = (char*)kRows[i].branch;
        code = kRows[i].call(&context);
        /* A wrong code is counted, and the row still goes on to its text, which is asked for -100
           in either case. One bad row can therefore count twice. */
        if (code != -100) {
            fprintf(stderr, "%s: code %d, expected -100\n", kRows[i].what, code);
            ++g_failures;
        }
        snprintf(expected, sizeof expected, "Invalid parameter. : [%s]", kRows[i].detail);
        /* The line number is the same for each row, so the row's name is passed along with it. */
        CheckLastError(__LINE__, kRows[i].what, -100, expected);
    }
    /* Calls without a detail of their own leave the code's text alone. */
    context.mainline = (char*)"Demo";
    context.branch = (char*)"Demo";
    /* The context is complete again, so the null out pointers are the only thing wrong. The rows
       above left details on this same code, and the text here must carry none of them. */
    CHECK(MainlinesNoOut(&context) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter.");
    CHECK(BranchesNoOut(&context) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter.");
    /* The two searches that check their text before the context. */
    CHECK(SearchByNobody(&context) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Username parameter not defined.]");
    CHECK(SearchByNoLabel(&context) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Label parameter not defined.]");
    tmox_disconnect(&context);
}

/* ---- labels ---- */

/* The labels of the mainline by name, "name:global" each, joined by blanks. */
static void LabelNames(TMOXContext* context, char* out, size_t size) {
    /* Both start out empty, so if the call fails without setting them, the loop does nothing and
       the free gets a null list with a count of 0. */
    TMOXLabel** labels = NULL;
    int count = 0, i, code;
    /* The loop finds the end of the text with strlen, so the buffer must hold a terminated string
       before the first round. */
    out[0] = '\0';
    code = tmox_get_labels(context, 1, "", 0, &labels, &count);
    CHECK(code == 0);
    for (i = 0; i < count; ++i) {
        /* Each label is written where the text so far ends, with a blank in front except for the
           first. With Mine and Wide, the first round starts at 0 and writes "Mine:0", the second
           starts at 6 and adds " Wide:1". snprintf terminates within the room it is given, so used
           stays below size and the remaining room never drops to 0; names that do not fit are cut
           off. */
        size_t used = strlen(out);
        snprintf(out + used, size - used, "%s%s:%d", used ? " " : "", labels[i]->name, labels[i]->bIsGlobal);
    }
    /* The names have been copied by now, so the whole list can go back to the interface with its
       count. */
    tmox_free_labellist(labels, count);
}

/* A label made global from a branch's context is renamed and deleted from
 * that context; one scoped to another branch is not found from it. */
static void TestGlobalLabels(void) {
    /* Starts in the context of Dev, not of the mainline, because the point is what a branch can do
       with a global label. The steps depend on each other: Wide becomes Wider and then Widest,
       Mine becomes Ours, and both are deleted at the end. */
    TMOXContext context = NewContext("Demo", "Dev");
    char names[1024];
    int code;
    CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &context) == 0);
    /* The fourth argument decides the scope: 1 makes the label global, 0 ties it to the branch of
       the context. */
    CHECK(tmox_create_label(&context, "Wide", "every branch", 1, 0) == 0);
    CHECK(tmox_create_label(&context, "Mine", "Dev only", 0, 0) == 0);
    LabelNames(&context, names, sizeof names);
    /* Wide was created first but is expected second, because the list comes in the order of the
       names. */
    CHECK(strcmp(names, "Mine:0 Wide:1") == 0);

    code = tmox_rename_label(&context, "Wide", "Wider");
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    code = tmox_rename_label(&context, "Mine", "Ours");
    CHECK(code == 0);
    LabelNames(&context, names, sizeof names);
    /* A rename must change the name alone: the label of Dev keeps its 0 and the global one its 1. */
    CHECK(strcmp(names, "Ours:0 Wider:1") == 0);

    /* From the mainline's context the global label is seen, Dev's is not. */
    context.branch = (char*)"Demo";
    code = tmox_delete_label(&context, "Ours");
    /* The label does exist, since the same delete succeeds from Dev further down. What is tested
       is that the search for the name stops at the scope of the context's branch. */
    CHECK(code == 16);
    CHECK_LAST_ERROR(code, "General error : [Label Ours not found.]");
    /* Made from Dev and renamed from the mainline: for a global label it does not matter which of
       the two contexts is in use. */
    code = tmox_rename_label(&context, "Wider", "Widest");
    CHECK(code == 0);

    /* Ours can be found from here again, and Widest, renamed from the mainline, must be found
       under its new name. */
    context.branch = (char*)"Dev";
    CHECK(tmox_delete_label(&context, "Widest") == 0);
    CHECK(tmox_delete_label(&context, "Ours") == 0);
    LabelNames(&context, names, sizeof names);
    CHECK(strcmp(names, "") == 0);
    tmox_disconnect(&context);
}

/* The order of the tests matters at the start: TestCodeOneText asks for the text of code 1 before
   any session or failure exists. */
int main(void) {
    if (!StartServer()) return 1;
    /* The server is already running with its own copy of standard input. In this process the
       lowest free number is now 0, so the next descriptor opened gets it, and the interface has to
       work with 0 as a valid descriptor. */
    close(STDIN_FILENO);
    TestCodeOneText();
    TestParameterChecks();
    TestGlobalLabels();
    StopServer();
    /* Printed after a clean run too, so the output shows that the end was reached. */
    fprintf(stderr, "%d failed checks\n", g_failures);
    /* The count itself must not become the exit status, of which only the low eight bits reach the
       parent: 256 failures would read as 0, a success. */
    return g_failures == 0 ? 0 : 1;
}

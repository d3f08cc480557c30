/* The C interface of libtmoxapi, compiled as C (so the header must be
 * C-clean) and run against the devserver ($TMOX_DEVSERVER). Standard input
 * is closed and standard output and standard error go to files that must
 * stay empty: the library neither reads the one nor writes the others.
 * Failures are told on the original standard error. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tmoxapi.h"

static int g_failures = 0;
/* Where the test tells its findings: standard error as it was at the start. */
static FILE* g_diag;

#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            fprintf(g_diag, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++g_failures;                                                        \
        }                                                                        \
    } while (0)

/* The last-error text of code equals expected (null: no text). */
static void CheckLastError(int line, int code, const char* expected) {
    char* text = tmox_get_last_error(code);
    int same = (text == NULL && expected == NULL) ||
               (text != NULL && expected != NULL && strcmp(text, expected) == 0);
    if (!same) {
        fprintf(g_diag, "%s:%d: last error of %d: got \"%s\", expected \"%s\"\n", __FILE__, line, code,
                text ? text : "(null)", expected ? expected : "(null)");
        ++g_failures;
    }
    tmox_free_string(text);
}
#define CHECK_LAST_ERROR(code, expected) CheckLastError(__LINE__, (code), (expected))

/* ---- the devserver ---- */

static pid_t g_server = -1;
/* The write end of the pipe the server watches (--parent-fd): only this
 * process holds it, so the server ends with this process however it ends,
 * and a crash leaves no server holding the test's output. */
static int g_lifeline = -1;
/* Every request the server read, one line each: its type, a space, its details. */
static char g_recordPath[4200];
static int g_port = 0;

static void StopServer(void);

static int StartServer(const char* work) {
    const char* program = getenv("TMOX_DEVSERVER");
    if (!program || !*program) {
        fprintf(g_diag, "TMOX_DEVSERVER is not set\n");
        return 0;
    }
    char workdir[4300], checkout[4300], elsewhere[4300], states[4300], record[4300];
    FILE* f;
    snprintf(workdir, sizeof workdir, "workdir ann Demo Demo %s", work);
    snprintf(checkout, sizeof checkout, "checkout bob Demo Demo/other.txt exclusive %s", work);
    snprintf(elsewhere, sizeof elsewhere, "checkout ann Demo Demo/far.txt exclusive %s/elsewhere", work);
    /* The states: "Signed" needs an electronic signature. */
    snprintf(states, sizeof states, "%s/states", work);
    f = fopen(states, "w");
    if (!f) return 0;
    fputs("state 1 - New\nstate 2 - In Review\nstate 3 - Done\nstate 4 signature Signed\n", f);
    fclose(f);
    setenv("TMOX_DEVSERVER_STATES", states, 1);
    snprintf(record, sizeof record, "record=%s", g_recordPath);
    /* The server inherits the read end of the lifeline; the write end is
     * closed on exec, so no other program this test starts keeps it open. */
    int life[2];
    char lifeFd[16];
    if (pipe2(life, O_CLOEXEC) != 0) return 0;
    if (fcntl(life[0], F_SETFD, 0) != 0) {
        close(life[0]);
        close(life[1]);
        return 0;
    }
    snprintf(lifeFd, sizeof lifeFd, "%d", life[0]);
    const char* args[] = {program, "--parent-fd", lifeFd, "--port", "0", "--user", "ann:pw", "--user", "bob:pw",
                          "--line", "mainline Demo",
                          "--line", "file Demo/a.txt text 1 0 one\\n",
                          "--line", "file Demo/b.txt text 1 0 bee\\n",
                          "--line", "file Demo/other.txt text 1 0 other\\n",
                          "--line", "file Demo/far.txt text 1 0 far\\n",
                          "--line", "file Demo/sea.txt text 1 0 sea\\n",
                          "--line", "branch Dev Demo",
                          "--line", "customfield 1 1 2 NOTES Notes",
                          "--line", "customfield 2 2 1 EST Estimate",
                          "--line", "customfield 3 7 0 OLD Old deleted",
                          "--line", "branchfile Dev Demo/devonly.txt from dev\\n",
                          "--line", "branchfile Dev Demo/other.txt other in dev\\n",
                          "--line", workdir,
                          "--line", checkout,
                          "--line", elsewhere,
                          "--fault", record,
                          NULL};
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(life[0]);
        close(life[1]);
        return 0;
    }
    g_server = fork();
    if (g_server == 0) {
        dup2(out[1], STDOUT_FILENO);
        execv(program, (char* const*)args);
        _exit(127);
    }
    close(out[1]);
    close(life[0]);
    if (g_server < 0) {
        close(out[0]);
        close(life[1]);
        return 0;
    }
    g_lifeline = life[1];
    char line[64];
    size_t used = 0;
    while (used + 1 < sizeof line) {
        ssize_t n = read(out[0], line + used, 1);
        if (n <= 0) break;
        if (line[used] == '\n') break;
        ++used;
    }
    line[used] = '\0';
    close(out[0]);
    if (sscanf(line, "port %d", &g_port) != 1) {
        fprintf(g_diag, "no port line from the devserver: \"%s\"\n", line);
        StopServer();
        return 0;
    }
    return 1;
}

static void StopServer(void) {
    if (g_lifeline >= 0) close(g_lifeline);
    g_lifeline = -1;
    if (g_server <= 0) return;
    kill(g_server, SIGTERM);
    while (waitpid(g_server, NULL, 0) < 0 && errno == EINTR) {
    }
    g_server = -1;
}

/* ---- helpers ---- */

static TMOXContext NewContext(const char* branch) {
    TMOXContext context;
    memset(&context, 0, sizeof context);
    context.size = (int)sizeof context;
    context.cookie = -1;
    context.mainline = (char*)"Demo";
    context.branch = (char*)branch;
    return context;
}

static int ReadFile(const char* path, char* buffer, size_t size) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    size_t n = fread(buffer, 1, size - 1, f);
    buffer[n] = '\0';
    fclose(f);
    return 1;
}

static int WriteFile(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

static int IsWritable(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

/* How many bytes of requests the server has recorded. */
static long RecordSize(void) {
    struct stat info;
    return stat(g_recordPath, &info) == 0 ? (long)info.st_size : 0;
}

/* Whether the server read a request of the type after the first `from`
 * bytes of the record. */
static int RecordedTypeSince(long from, int type) {
    char line[65536];
    int found = 0;
    FILE* f = fopen(g_recordPath, "r");
    if (!f) return 0;
    if (fseek(f, from, SEEK_SET) != 0) {
        fclose(f);
        return 0;
    }
    while (!found && fgets(line, sizeof line, f)) found = atoi(line) == type && strchr(line, ' ') != NULL;
    fclose(f);
    return found;
}

static int RecordedType(int type) { return RecordedTypeSince(0, type); }

/* The details (hex) of the first request of the type the server read after
 * the first `from` bytes of the record; empty when none. */
static void RecordedDetailsSince(long from, int type, char* out, size_t size) {
    static char line[65536];
    FILE* f = fopen(g_recordPath, "r");
    out[0] = 0;
    if (!f) return;
    if (fseek(f, from, SEEK_SET) == 0) {
        while (fgets(line, sizeof line, f)) {
            char* space = strchr(line, ' ');
            if (atoi(line) != type || !space) continue;
            snprintf(out, size, "%s", space + 1);
            out[strcspn(out, "\r\n")] = 0;
            break;
        }
    }
    fclose(f);
}

struct Collected {
    char text[8192];
    size_t used;
};

static void Collect(const char* text, void* data) {
    struct Collected* c = (struct Collected*)data;
    size_t n = strlen(text);
    if (c->used + n + 1 > sizeof c->text) n = sizeof c->text - c->used - 1;
    memcpy(c->text + c->used, text, n);
    c->used += n;
    c->text[c->used] = '\0';
}

static int RemoveEntry(const char* path, const struct stat* info, int flag, struct FTW* ftw) {
    (void)info;
    (void)flag;
    (void)ftw;
    return remove(path);
}

/* ---- the cases ---- */

/* The detail of code holds the text. */
static void CheckDetailHolds(int line, int code, const char* text) {
    char* detail = tmox_get_last_error(code);
    if (!detail || !strstr(detail, text)) {
        fprintf(g_diag, "%s:%d: last error of %d: got \"%s\", expected it to hold \"%s\"\n", __FILE__, line, code,
                detail ? detail : "(null)", text);
        ++g_failures;
    }
    tmox_free_string(detail);
}
#define CHECK_DETAIL_HOLDS(code, text) CheckDetailHolds(__LINE__, (code), (text))

/* Check-out and check-in with a local folder that is not the working
 * directory: the file goes there and comes from there, and only there. */
static void TestLocalFolder(TMOXContext* context, const char* work, const char* metadataPath, const char* metadata) {
    char outside[4300], notFolder[4300], missing[4300], path[4400], text[4096], recorded[4096], expected[4800];
    unsigned int version = 0;
    int code;
    long from;
    size_t i;
    CheckinOptions options;
    struct stat info;
    snprintf(outside, sizeof outside, "%s/outside", work);
    snprintf(notFolder, sizeof notFolder, "%s/plain-file", work);
    snprintf(missing, sizeof missing, "%s/missing", work);
    CHECK(WriteFile(notFolder, "not a folder\n"));

    /* A file where the folder should be: nothing is checked out. */
    code = tmox_checkout(context, "Demo", "sea.txt", notFolder, "", NULL, 0);
    CHECK(code == 1);
    snprintf(expected, sizeof expected, "check out error: Cannot create directory %s.", notFolder);
    CHECK_DETAIL_HOLDS(code, expected);
    CHECK(ReadFile(notFolder, text, sizeof text) && strcmp(text, "not a folder\n") == 0);

    /* A folder that does not exist yet is made; the file lands there and
     * nowhere else, and the new folder gets no metadata file. */
    code = tmox_checkout(context, "Demo", "sea.txt", outside, "", NULL, 0);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    snprintf(path, sizeof path, "%s/sea.txt", outside);
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "sea\n") == 0);
    CHECK(IsWritable(path));
    snprintf(path, sizeof path, "%s/sea.txt", work);
    CHECK(lstat(path, &info) != 0 && errno == ENOENT);
    snprintf(path, sizeof path, "%s/.MyMOXServerInfo", outside);
    CHECK(lstat(path, &info) != 0 && errno == ENOENT);

    /* Check-in from a folder that does not exist or is a file: the
     * command's failure, nothing sent. */
    memset(&options, 0, sizeof options);
    options.recordSize = (int)sizeof options;
    {
        const char* folders[] = {missing, notFolder};
        for (i = 0; i < sizeof folders / sizeof folders[0]; ++i) {
            snprintf(path, sizeof path, "%s/sea.txt", folders[i]);
            code = tmox_checkin(context, "Demo", path, "from nowhere", &options, 0);
            CHECK(code == 1);
            snprintf(expected, sizeof expected, "check-in error: Local directory %s does not exist.", folders[i]);
            CHECK_DETAIL_HOLDS(code, expected);
        }
    }

    /* Check-in from the folder sends its file: the server's latest version
     * holds those contents. */
    snprintf(path, sizeof path, "%s/sea.txt", outside);
    CHECK(WriteFile(path, "sea from outside\n"));
    code = tmox_checkin(context, "Demo", path, "from outside", &options, 0);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    snprintf(path, sizeof path, "%s/sea-latest", work);
    mkdir(path, 0700);
    CHECK(tmox_get_file(context, "Demo", "sea.txt", path, TMOX_TIMESTAMP_CURRENT, &version, 0) == 0);
    CHECK(version == 2);
    snprintf(path, sizeof path, "%s/sea-latest/sea.txt", work);
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "sea from outside\n") == 0);
    snprintf(path, sizeof path, "%s/sea.txt", work);
    CHECK(lstat(path, &info) != 0 && errno == ENOENT);

    CHECK(ReadFile(metadataPath, text, sizeof text) && strcmp(text, metadata) == 0);

    /* An unchanged file is checked in like any other, though the working
     * directory's metadata file records it as current: its check-in request
     * goes, no undo of its check-out, and the check-out ends. */
    CHECK(tmox_get_file(context, "Demo", "sea.txt", work, TMOX_TIMESTAMP_CURRENT, NULL, 0) == 0);
    CHECK(ReadFile(metadataPath, recorded, sizeof recorded) && strstr(recorded, "sea.txt") != NULL);
    CHECK(tmox_checkout(context, "Demo", "sea.txt", work, "", NULL, 0) == 0);
    from = RecordSize();
    snprintf(path, sizeof path, "%s/sea.txt", work);
    code = tmox_checkin(context, "Demo", path, "unchanged", &options, 0);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    CHECK(RecordedTypeSince(from, 1577));
    CHECK(!RecordedTypeSince(from, 1578));
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "sea from outside\n") == 0);
    CHECK(tmox_checkout(context, "Demo", "sea.txt", work, "", NULL, 0) == 0);
    CHECK(tmox_undo_checkout(context, "Demo", "sea.txt", NULL) == 0);
    CHECK(ReadFile(metadataPath, text, sizeof text) && strcmp(text, recorded) == 0);
}

/* The codes' own texts, the detail rule and calls without a context. */
static void TestStatusTexts(void) {
    static const struct {
        int code;
        const char* text;
    } kRows[] = {
        {-100, "Invalid parameter."},
        {-101, "Context not intialized."},
        {-102, "Promote error."},
        {-103, "Rebase error."},
        {-104, "Cookie value in context does not match session cookie for login."},
        {-105, "API was unable to malloc memory for result."},
        {-106, "Socket error."},
        {-107, "Connecting failed because previous session was still connected."},
        {-108, "Custom Field type mismatch."},
        {0, NULL},
    };
    size_t i;
    TMOXContext context = NewContext("Demo");
    /* A disconnect without a context leaves no detail behind. */
    tmox_disconnect(NULL);
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) CHECK_LAST_ERROR(kRows[i].code, kRows[i].text);
    /* A call without a context leaves exactly the code's text. */
    CHECK(tmox_get_file(NULL, "Demo", "a.txt", "/tmp", TMOX_TIMESTAMP_CURRENT, NULL, 0) == -101);
    CHECK_LAST_ERROR(-101, "Context not intialized.");
    CHECK(tmox_connect("localhost", 1, "ann", "pw", NULL) == -101);
    CHECK_LAST_ERROR(-101, "Context not intialized.");
    /* Code 0 with a detail gives only the bracketed detail. */
    CHECK(tmox_commit_changelist(&context, 0) == -100);
    CHECK_LAST_ERROR(0, " : [Changelist ID not defined.]");
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Changelist ID not defined.]");
    /* The id's limits: 0xFFFFFFFF fails; 1 and 0xFFFFFFFE pass the check (and
     * fail for want of a session). */
    CHECK(tmox_commit_changelist(&context, 0xFFFFFFFFu) == -100);
    CHECK(tmox_commit_changelist(&context, 1) == 1);
    CHECK(tmox_commit_changelist(&context, 0xFFFFFFFEu) == 1);
    /* Two missing parameters name only the last check. */
    context.mainline = NULL;
    CHECK(tmox_commit_changelist(&context, 0) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Changelist ID not defined.]");
    CHECK(tmox_commit_changelist(&context, 5) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Mainline parameter not defined.]");
}

/* Any other negative code is a command status by its low 8 bits. */
static void TestNegativeCodeText(void) {
    char* low = tmox_get_last_error(-99);
    char* byte = tmox_get_last_error(157);
    CHECK(low != NULL && byte != NULL && strcmp(low, byte) == 0);
    tmox_free_string(low);
    tmox_free_string(byte);
}

/* The connect's parameter checks at their limits and just past them. */
static void TestConnectChecks(void) {
    static const struct {
        const char* host;
        int port;
        const char* user;
        int code;
        const char* detail;
    } kRows[] = {
        {"127.0.0.1", 0, "ann", -100, "Invalid parameter. : [Invalid port.]"},
        {"127.0.0.1", 65536, "ann", -100, "Invalid parameter. : [Invalid port.]"},
        {"", 1, "ann", -100, "Invalid parameter. : [Invalid hostname.]"},
        {NULL, 1, "ann", -100, "Invalid parameter. : [Invalid hostname.]"},
        {"127.0.0.1", 1, "", -100, "Invalid parameter. : [Invalid username.]"},
        /* "+" asks for single sign-on: no user name needed (nobody listens). */
        {"127.0.0.1", 1, "+", 10, "Communication error"},
        /* Two failing checks: the last one's text remains. */
        {"", 0, "", -100, "Invalid parameter. : [Invalid port.]"},
    };
    size_t i;
    TMOXConnectOptions options;
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        TMOXContext context = NewContext("Demo");
        int code = tmox_connect(kRows[i].host, kRows[i].port, kRows[i].user, "pw", &context);
        if (code != kRows[i].code) {
            fprintf(g_diag, "connect row %u: code %d\n", (unsigned)i, code);
            ++g_failures;
        }
        CHECK_LAST_ERROR(code, kRows[i].detail);
        CHECK(context.cookie == -1);
    }
    {
        TMOXContext context = NewContext("Demo");
        CHECK(tmox_connect_ext(NULL, &context) == -100);
        CHECK_LAST_ERROR(0, NULL);
        memset(&options, 0, sizeof options);
        options.host = (char*)"127.0.0.1";
        options.port = g_port;
        options.username = (char*)"ann";
        options.password = (char*)"pw";
        options.RSAKey = (char*)"/nonexistent/key/file";
        CHECK(tmox_connect_ext(&options, &context) == -100);
        CHECK(context.cookie == -1);
    }
}

/* Nobody listening: status 10 and its default text, no session. */
static void TestConnectRefused(void) {
    TMOXContext context = NewContext("Demo");
    int code;
    /* Port 1 on the loopback address has no server in the test machine. */
    code = tmox_connect("127.0.0.1", 1, "ann", "pw", &context);
    CHECK(code == 10);
    CHECK(context.cookie == -1);
    CHECK_LAST_ERROR(0, NULL);
}

static void TestWrongPassword(void) {
    TMOXContext context = NewContext("Demo");
    int code = tmox_connect("127.0.0.1", g_port, "ann", "wrong", &context);
    CHECK(code > 0 && code < 256);
    CHECK(context.cookie == -1);
}

struct ThreadArgs {
    TMOXContext* context;
    char folder[4200];
    int code;
    char text[64];
};

static void* GetInThread(void* data) {
    struct ThreadArgs* args = (struct ThreadArgs*)data;
    char path[4300];
    unsigned int version = 0;
    mkdir(args->folder, 0700);
    args->code = tmox_get_file(args->context, "Demo", "b.txt", args->folder, TMOX_TIMESTAMP_CURRENT, &version, 0);
    snprintf(path, sizeof path, "%s/b.txt", args->folder);
    if (!ReadFile(path, args->text, sizeof args->text)) args->text[0] = '\0';
    return NULL;
}

/* The operations of a session, end to end. */
/* Promote and rebase on Dev, which added devonly.txt and changed
 * other.txt, checked out to bob in Demo: each call's code and detail. */
static void TestPromoteRebase(const TMOXContext* context) {
    enum Call { kPromoteBranch, kPromoteRepo, kPromoteFile, kRebaseBranch, kRebaseAsOf, kRebaseLabel,
                kRebaseSnapshot, kRebaseFile, kRebaseFileAsOf, kRebaseFileLabel, kRebaseFileSnapshot };
    static const struct {
        enum Call call;
        const char *file, *source;
        int code;
        const char* detail; /* the whole last-error text (null: none) */
    } kRows[] = {
        {kRebaseLabel, NULL, "", -100, "Invalid parameter. : [Label parameter not defined.]"},
        {kRebaseSnapshot, NULL, NULL, -100, "Invalid parameter. : [Snapshot branch parameter not defined.]"},
        {kRebaseFileLabel, "a.txt", NULL, -100, "Invalid parameter. : [Label parameter not defined.]"},
        {kRebaseFileSnapshot, "a.txt", "", -100, "Invalid parameter. : [Snapshot branch parameter not defined.]"},
        {kPromoteFile, "", NULL, -100, "Invalid parameter. : [File name not defined.]"},
        {kRebaseFile, NULL, NULL, -100, "Invalid parameter. : [File name not defined.]"},
        {kPromoteFile, "other.txt", NULL, -102,
         "Promote error. : [Demo/other.txt: Could not promote   File checked out\n]"},
        {kPromoteBranch, NULL, NULL, -102,
         "Promote error. : [Demo/devonly.txt: Promoted   New file\n"
         "Demo/other.txt: Could not promote   File checked out\n]"},
        {kPromoteRepo, NULL, NULL, -102,
         "Promote error. : [Demo/other.txt: Could not promote   File checked out\n]"},
        {kPromoteFile, "devonly.txt", NULL, 0, NULL},
        {kRebaseBranch, NULL, NULL, 0, NULL},
        {kRebaseAsOf, NULL, NULL, 0, NULL},
        {kRebaseLabel, NULL, "Rel", 0, NULL},
        {kRebaseSnapshot, NULL, "Snap", 0, NULL},
        {kRebaseFile, "devonly.txt", NULL, 0, NULL},
        {kRebaseFileAsOf, "devonly.txt", NULL, 0, NULL},
        {kRebaseFileLabel, "devonly.txt", "Rel", 0, NULL},
        {kRebaseFileSnapshot, "devonly.txt", "Snap", 0, NULL},
    };
    const time_t at = 1700000000;
    TMOXContext dev = *context;
    size_t i;
    int code = 0;
    dev.branch = (char*)"Dev";
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const char* file = kRows[i].file;
        const char* source = kRows[i].source;
        switch (kRows[i].call) {
            case kPromoteBranch: code = tmox_promote_branch(&dev, "", "up", 0, 0); break;
            case kPromoteRepo: code = tmox_promote_repository(&dev, "Demo", "", "up", 1, 0, 0); break;
            case kPromoteFile: code = tmox_promote_file(&dev, "Demo", file, "", "up", 0, 0); break;
            case kRebaseBranch: code = tmox_rebase_branch(&dev, "down", "", 0, 0); break;
            case kRebaseAsOf: code = tmox_rebase_branch_from_timestamp(&dev, at, "down", "", 0, 0); break;
            case kRebaseLabel: code = tmox_rebase_branch_from_label(&dev, source, "down", "", 0, 0); break;
            case kRebaseSnapshot: code = tmox_rebase_branch_from_snapshot(&dev, source, "down", "", 0, 0); break;
            case kRebaseFile: code = tmox_rebase_file(&dev, "Demo", file, "down", 0, 0, ""); break;
            case kRebaseFileAsOf:
                code = tmox_rebase_file_from_timestamp(&dev, "Demo", file, at, "down", 0, 0, "");
                break;
            case kRebaseFileLabel:
                code = tmox_rebase_file_from_label(&dev, "Demo", file, source, "down", 0, 0, "");
                break;
            case kRebaseFileSnapshot:
                code = tmox_rebase_file_from_snapshot(&dev, "Demo", file, source, "down", 0, 0, "");
                break;
        }
        if (code != kRows[i].code) fprintf(g_diag, "promote and rebase row %u: code %d\n", (unsigned)i, code);
        CHECK(code == kRows[i].code);
        CHECK_LAST_ERROR(code, kRows[i].detail);
    }
}

/* "name type owner active cache frozen hidden [comment]" of the branch. */
static void DescribeBranch(const TMOXBranch* b, char* out, size_t size) {
    snprintf(out, size, "%s %d %s %d%d%d%d [%s]", b->name, b->branchType, b->owner ? b->owner : "(null)",
             b->bActive, b->bCacheOnDemand, b->bFrozen, b->bHidden, b->comment);
}

/* Branch attributes, the state and custom field lists and the custom field
 * setters on the branch Dev; the lists and records are given back. */
static void TestAttributes(const TMOXContext* context) {
    enum Call { kProps, kFrozen, kComment, kType, kOwner, kStates, kFields, kText, kInt, kFloat, kDate, kBool };
    static const struct {
        enum Call call;
        const char* text; /* the field name, owner or comment */
        int value;
        int code;
        const char* detail; /* the whole last-error text (null: none) */
        const char* result; /* the branch or the names listed */
    } kRows[] = {
        {kProps, NULL, 0, 0, NULL, "Dev 1 (null) 1000 []"},
        {kFrozen, NULL, 1, 0, NULL, NULL},
        {kComment, "for the release", 0, 0, NULL, NULL},
        {kProps, NULL, 0, 0, NULL, "Dev 1 (null) 1010 [for the release]"},
        {kFrozen, NULL, 0, 0, NULL, NULL},
        {kType, NULL, TMOX_BRANCH_SNAPSHOT, -100, "Invalid parameter. : [Invalid branch type specified for operation.]",
         NULL},
        {kOwner, "nobody", 0, 3, "Unknown user : [changebranchtype error: Unknown user.]", NULL},
        {kStates, NULL, 0, 0, NULL, "New In Review Done Signed "},
        {kFields, NULL, 0, 0, NULL, "Estimate Notes "},
        {kText, "Notes", 0, 0, NULL, NULL},
        {kInt, "Estimate", 5, 0, NULL, NULL},
        {kFloat, "Estimate", 0, -108, "Custom Field type mismatch.", NULL},
        {kDate, "Notes", 0, -108, "Custom Field type mismatch.", NULL},
        /* A deleted field is found by name; the server refuses the value. */
        {kBool, "Old", 1, 16, "General error : [setcustomfield error: Custom field not found.]", NULL},
        {kBool, "Nope", 1, -100, "Invalid parameter. : [Could not find a custom field with the specified name.]",
         NULL},
        {kText, "", 0, -100, "Invalid parameter. : [Custom Field name parameter not defined.]", NULL},
    };
    TMOXContext dev = *context;
    size_t i;
    int n, code = 0;
    dev.branch = (char*)"Dev";
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const char* text = kRows[i].text;
        char got[512] = "";
        TMOXBranch branch;
        TMOXState** states = NULL;
        TMOXCustomField** fields = NULL;
        int count = 0;
        switch (kRows[i].call) {
            case kProps:
                code = tmox_branch_properties(&dev, &branch);
                if (code == 0) DescribeBranch(&branch, got, sizeof got);
                if (code == 0) tmox_free_branch(&branch);
                break;
            case kFrozen: code = tmox_set_branch_frozen(&dev, kRows[i].value); break;
            case kComment: code = tmox_set_branch_comment(&dev, text); break;
            case kType: code = tmox_change_branch_type(&dev, (TMOXBranchType)kRows[i].value, "", "", ""); break;
            case kOwner: code = tmox_change_workspace_owner(&dev, "ann", text, "", ""); break;
            case kStates:
                code = tmox_get_states(&dev, &states, &count);
                for (n = 0; code == 0 && n < count; ++n) {
                    strncat(got, states[n]->name, sizeof got - strlen(got) - 2);
                    strcat(got, " ");
                }
                tmox_free_statelist(states, count);
                break;
            case kFields:
                code = tmox_get_customfields(&dev, &fields, &count);
                for (n = 0; code == 0 && n < count; ++n) {
                    strncat(got, fields[n]->fieldName, sizeof got - strlen(got) - 2);
                    strcat(got, " ");
                }
                tmox_free_customfieldlist(fields, count);
                break;
            case kText: code = tmox_set_customfield_text(&dev, "Demo", "a.txt", text, "hello"); break;
            case kInt: code = tmox_set_customfield_int(&dev, "Demo", "a.txt", text, kRows[i].value); break;
            case kFloat: code = tmox_set_customfield_float(&dev, "Demo", "a.txt", text, 1.5); break;
            case kDate: code = tmox_set_customfield_datetime(&dev, "Demo", "a.txt", text, 1700000000); break;
            case kBool: code = tmox_set_customfield_bool(&dev, "Demo", "a.txt", text, kRows[i].value); break;
        }
        if (code != kRows[i].code) fprintf(g_diag, "attribute row %u: code %d\n", (unsigned)i, code);
        CHECK(code == kRows[i].code);
        CHECK_LAST_ERROR(code, kRows[i].detail);
        if (kRows[i].result && strcmp(got, kRows[i].result) != 0)
            fprintf(g_diag, "attribute row %u: got \"%s\"\n", (unsigned)i, got);
        CHECK(!kRows[i].result || strcmp(got, kRows[i].result) == 0);
    }
}

/* Repositories made, renamed, removed and restored below Demo, seen in its
 * subrepository list, and users added and taken over from the global
 * directory. */
static void TestReposUsers(const TMOXContext* context) {
    enum Call { kCreate, kRename, kDelete, kRestore, kSubs, kAddUser, kRetrieve };
    static const struct {
        enum Call call;
        const char* a; /* the repository path, or the user name */
        const char* b; /* the new name, or the password */
        int code;
        const char* detail; /* the whole last-error text (null: none); of a server's refusal, a part */
        const char* result; /* the subrepositories listed */
    } kRows[] = {
        {kCreate, "Demo", "docs", 0, NULL, NULL},
        {kCreate, "Demo", "docs", 59, "Demo/docs", NULL},
        {kSubs, "Demo", NULL, 0, NULL, "Demo/docs "},
        {kRename, "Demo/docs", "Demo/guide", 0, NULL, NULL},
        {kDelete, "Demo/guide", NULL, 0, NULL, NULL},
        {kSubs, "Demo", NULL, 0, NULL, ""},
        {kRestore, "Demo/guide", NULL, 0, NULL, NULL},
        {kSubs, "Demo", NULL, 0, NULL, "Demo/guide "},
        {kDelete, "Demo", NULL, -100, "Invalid parameter. : [File name not defined.]", NULL},
        {kRestore, "/guide", NULL, -100, "Invalid parameter. : [Repository name not defined.]", NULL},
        {kCreate, "", "", -100, "Invalid parameter. : [Parent repository name not defined.]", NULL},
        {kAddUser, "cy", "pw", 0, NULL, NULL},
        {kAddUser, "cy", "pw", 86, "User cy already exists.", NULL},
        {kAddUser, "", "", -100, "Invalid parameter. : [Username parameter not defined.]", NULL},
        {kAddUser, "dee", "", -100, "Invalid parameter. : [Password parameter not defined.]", NULL},
        {kRetrieve, "Hal", NULL, 0, NULL, NULL},
        {kRetrieve, "Hal", NULL, 86, "Duplicate user!", NULL},
        {kRetrieve, NULL, NULL, -100, "Invalid parameter. : [Username parameter not defined.]", NULL},
    };
    TMOXContext own = *context;
    size_t i;
    int n, code = 0;
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        char got[512] = "";
        TMOXRepo** repos = NULL;
        int count = 0;
        switch (kRows[i].call) {
            case kCreate: code = tmox_create_repo(&own, kRows[i].a, kRows[i].b, "", 0); break;
            case kRename: code = tmox_rename_repo(&own, kRows[i].a, kRows[i].b, "", 0); break;
            case kDelete: code = tmox_delete_repo(&own, kRows[i].a, "", 0, 1, 0); break;
            case kRestore: code = tmox_restore_repo(&own, kRows[i].a, "", 1); break;
            case kSubs:
                code = tmox_list_subrepos(&own, kRows[i].a, &repos, &count);
                for (n = 0; code == 0 && n < count; ++n) {
                    strncat(got, repos[n]->repository, sizeof got - strlen(got) - 2);
                    strcat(got, " ");
                }
                tmox_free_repo_propslist(repos, count);
                break;
            case kAddUser:
                code = tmox_add_user(&own, kRows[i].a, kRows[i].b, "First", "Last", NULL, NULL, TMOX_EMAIL_INTERNET,
                                     NULL, NULL, NULL, NULL);
                break;
            case kRetrieve: code = tmox_retrieve_user(&own, kRows[i].a); break;
        }
        if (code != kRows[i].code) fprintf(g_diag, "repository and user row %u: code %d\n", (unsigned)i, code);
        CHECK(code == kRows[i].code);
        if (code > 0)
            CHECK_DETAIL_HOLDS(code, kRows[i].detail);
        else
            CHECK_LAST_ERROR(code, kRows[i].detail);
        if (kRows[i].result && strcmp(got, kRows[i].result) != 0)
            fprintf(g_diag, "repository and user row %u: got \"%s\"\n", (unsigned)i, got);
        CHECK(!kRows[i].result || strcmp(got, kRows[i].result) == 0);
    }
}

/* The owner named for the workspace branch ws1 (empty when the call fails). */
static void WorkspaceOwner(TMOXContext* context, char* out, size_t size) {
    TMOXBranch branch;
    TMOXContext ws = *context;
    ws.branch = (char*)"ws1";
    memset(&branch, 0, sizeof branch);
    out[0] = '\0';
    if (tmox_branch_properties(&ws, &branch) != 0) return;
    snprintf(out, size, "%s", branch.owner ? branch.owner : "(null)");
    tmox_free_branch(&branch);
}

/* A connect that fails, whatever stops it, leaves the live session's user:
 * the workspace branch made in ann's session is still ann's. */
static void TestFailedConnectKeepsTheUser(TMOXContext* context) {
    enum How { kPlain, kKeyFile };
    static const struct {
        enum How how;
        const char* host;
        int port; /* -1: the server's */
        const char* user;
        int code;
    } kRows[] = {
        {kPlain, "127.0.0.1", 0, "bob", -100},
        {kPlain, "127.0.0.1", 65536, "bob", -100},
        {kPlain, "", -1, "bob", -100},
        {kPlain, "127.0.0.1", 0, "+", -100},
        {kKeyFile, "127.0.0.1", -1, "bob", -100},
        {kPlain, "127.0.0.1", -1, "bob", -107},
        {kPlain, "127.0.0.1", -1, "+", -107},
    };
    char owner[256];
    size_t i;
    CHECK(tmox_create_branch(context, "Demo", "ws1", "mine", TMOX_BRANCH_WORKSPACE, 0) == 0);
    WorkspaceOwner(context, owner, sizeof owner);
    CHECK(strcmp(owner, "ann") == 0);
    for (i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        TMOXContext other = NewContext("Demo");
        const int port = kRows[i].port == -1 ? g_port : kRows[i].port;
        int code;
        if (kRows[i].how == kKeyFile) {
            TMOXConnectOptions options;
            memset(&options, 0, sizeof options);
            options.host = (char*)kRows[i].host;
            options.port = port;
            options.username = (char*)kRows[i].user;
            options.password = (char*)"pw";
            options.RSAKey = (char*)"/nonexistent/key/file";
            code = tmox_connect_ext(&options, &other);
        } else {
            code = tmox_connect(kRows[i].host, port, kRows[i].user, "pw", &other);
        }
        if (code != kRows[i].code) fprintf(g_diag, "failed connect row %u: code %d\n", (unsigned)i, code);
        CHECK(code == kRows[i].code);
        WorkspaceOwner(context, owner, sizeof owner);
        if (strcmp(owner, "ann") != 0) fprintf(g_diag, "failed connect row %u: owner \"%s\"\n", (unsigned)i, owner);
        CHECK(strcmp(owner, "ann") == 0);
    }
}

static void TestSession(const char* work) {
    TMOXContext context = NewContext("Demo");
    TMOXContext stale;
    struct Collected output;
    char path[4300], text[4096], folder[4200], metadataPath[4300], metadata[4096];
    unsigned int version = 0;
    unsigned int changelist = 0;
    int code, i;
    CheckoutOptions checkoutOptions;
    CheckinOptions checkinOptions;
    UndoCheckoutOptions undoOptions;

    /* Connect: the cookie is set and the callback fields cleared. */
    context.outputCallback = Collect;
    context.outputCallbackData = &output;
    CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &context) == 0);
    CHECK(context.cookie != -1);
    CHECK(context.outputCallback == NULL && context.outputCallbackData == NULL);
    CHECK_LAST_ERROR(0, NULL);

    /* A second connect leaves the first session as it is. */
    {
        TMOXContext second = NewContext("Demo");
        CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &second) == -107);
        CHECK(second.cookie == -1);
        CHECK_LAST_ERROR(-107, "Connecting failed because previous session was still connected.");
    }

    /* A stale cookie: -104, the context untouched. */
    stale = context;
    stale.cookie = context.cookie + 1;
    CHECK(tmox_get_file(&stale, "Demo", "a.txt", work, TMOX_TIMESTAMP_CURRENT, NULL, 0) == -104);
    CHECK(stale.cookie == context.cookie + 1);
    CHECK_LAST_ERROR(-104, "Cookie value in context does not match session cookie for login.");
    /* ... and does not end the session. */
    tmox_disconnect(&stale);
    CHECK(stale.cookie == context.cookie + 1);

    /* Parameter checks of the file calls. */
    CHECK(tmox_get_file(&context, "Demo", "a.txt", "", TMOX_TIMESTAMP_CURRENT, NULL, 0) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Local file path not defined.]");
    CHECK(tmox_get_file(&context, "", "", "", TMOX_TIMESTAMP_CURRENT, NULL, 0) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [File name not defined.]");
    CHECK(tmox_checkin(&context, "Demo", "a.txt", "c", NULL, 0) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [File name not defined.]");
    CHECK(tmox_checkin(&context, "Demo", "/a.txt", "c", NULL, 0) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Local file path not defined.]");
    CHECK(tmox_create_changelist(&context, "cl", NULL) == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [Changelist ID out parameter cannot be NULL.]");

    /* Get: the file arrives, its version comes back, the output reaches the
     * callback. */
    memset(&output, 0, sizeof output);
    context.outputCallback = Collect;
    context.outputCallbackData = &output;
    code = tmox_get_file(&context, "Demo", "a.txt", work, TMOX_TIMESTAMP_CURRENT, &version, 0);
    CHECK(code == 0);
    snprintf(path, sizeof path, "%s/a.txt", work);
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "one\n") == 0);
    CHECK(version == 1);
    CHECK(strstr(output.text, "a.txt") != NULL);
    /* A file the server does not have. */
    code = tmox_get_file(&context, "Demo", "missing.txt", work, TMOX_TIMESTAMP_CURRENT, NULL, 0);
    CHECK(code != 0);
    {
        char* detail = tmox_get_last_error(code);
        CHECK(detail != NULL && strstr(detail, "missing.txt") != NULL);
        tmox_free_string(detail);
    }

    /* The library's check-outs, check-ins and undos leave the folder's
     * metadata file byte for byte as the get left it. */
    snprintf(metadataPath, sizeof metadataPath, "%s/.MyMOXServerInfo", work);
    CHECK(ReadFile(metadataPath, metadata, sizeof metadata) && metadata[0] != '\0');

    /* Check out, change, check in: the server has version 2. */
    memset(&checkoutOptions, 0, sizeof checkoutOptions);
    checkoutOptions.recordSize = (int)sizeof checkoutOptions;
    CHECK(tmox_checkout(&context, "Demo", "a.txt", work, "for the test", &checkoutOptions, 0) == 0);
    CHECK(IsWritable(path));
    /* Checked out already: the call fails (the command line only makes the
     * file writable). */
    CHECK(tmox_checkout(&context, "Demo", "a.txt", work, "", &checkoutOptions, 0) == 52);
    CHECK(WriteFile(path, "two\n"));
    memset(&checkinOptions, 0, sizeof checkinOptions);
    checkinOptions.recordSize = (int)sizeof checkinOptions;
    snprintf(text, sizeof text, "%s/a.txt", work);
    memset(&output, 0, sizeof output);
    code = tmox_checkin(&context, "Demo", text, "changed", &checkinOptions, 0);
    CHECK(code == 0);
    CHECK(strstr(output.text, "(version 2)") != NULL);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    snprintf(folder, sizeof folder, "%s/again", work);
    mkdir(folder, 0700);
    version = 0;
    CHECK(tmox_get_file(&context, "Demo", "a.txt", folder, TMOX_TIMESTAMP_CURRENT, &version, 0) == 0);
    CHECK(version == 2);
    snprintf(path, sizeof path, "%s/a.txt", folder);
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "two\n") == 0);
    /* An older version on request. */
    version = 1;
    CHECK(tmox_get_file(&context, "Demo", "a.txt", folder, TMOX_TIMESTAMP_CURRENT, &version, 1) == 0);
    CHECK(ReadFile(path, text, sizeof text) && strcmp(text, "one\n") == 0);
    CHECK(version == 1);

    /* Check out and undo: the local file is the server's again. */
    snprintf(path, sizeof path, "%s/b.txt", work);
    CHECK(tmox_checkout(&context, "Demo", "b.txt", work, "", NULL, 0) == 0);
    CHECK(WriteFile(path, "edited\n"));
    memset(&undoOptions, 0, sizeof undoOptions);
    undoOptions.recordSize = (int)sizeof undoOptions;
    code = tmox_undo_checkout(&context, "Demo", "b.txt", &undoOptions);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    /* Checking out a file another user holds exclusively fails the call. */
    code = tmox_checkout(&context, "Demo", "other.txt", work, "", NULL, 0);
    CHECK(code > 0 && code < 256);

    CHECK(ReadFile(metadataPath, text, sizeof text) && strcmp(text, metadata) == 0);

    /* A file checked out to another folder is checked in from this one
     * without a question. */
    snprintf(path, sizeof path, "%s/far.txt", work);
    CHECK(WriteFile(path, "nearer\n"));
    memset(&output, 0, sizeof output);
    code = tmox_checkin(&context, "Demo", path, "from here", &checkinOptions, 0);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    CHECK(strstr(output.text, "far.txt (version 2)") != NULL);

    TestLocalFolder(&context, work, metadataPath, metadata);

    /* Workflow states by name. */
    CHECK(tmox_set_state(&context, "Demo", "b.txt", "reviewing", "") == -100);
    CHECK_LAST_ERROR(-100, "Invalid parameter. : [State parameter not defined.]");
    code = tmox_set_state(&context, "Demo", "b.txt", "reviewing", "In Review");
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    CHECK(tmox_set_state(&context, "Demo", "b.txt", "", "Nope") == 6);
    {
        char* detail = tmox_get_last_error(6);
        CHECK(detail != NULL && strstr(detail, "[Could not find state with name Nope]") != NULL);
        tmox_free_string(detail);
    }

    /* A state that needs a signature: nobody is asked and no signature is
     * validated; the server refuses the change. */
    code = tmox_set_state(&context, "Demo", "b.txt", "", "Signed");
    CHECK(code != 0);
    {
        char* detail = tmox_get_last_error(code);
        CHECK(detail != NULL && strstr(detail, "requires a valid electronic signature") != NULL);
        tmox_free_string(detail);
    }
    CHECK(RecordedType(1702) && !RecordedType(1840));
    /* The check-in options' state is read only from the 32-byte form; a
     * check-in into "Signed" asks nobody either. */
    {
        CheckinOptions stateOptions = checkinOptions;
        snprintf(path, sizeof path, "%s/b.txt", work);
        stateOptions.state = (char*)"Signed";
        stateOptions.recordSize = 24;
        CHECK(tmox_checkout(&context, "Demo", "b.txt", work, "", NULL, 0) == 0);
        CHECK(WriteFile(path, "bee 2\n"));
        CHECK(tmox_checkin(&context, "Demo", path, "older options", &stateOptions, 0) == 0);
        stateOptions.recordSize = 32;
        CHECK(tmox_checkout(&context, "Demo", "b.txt", work, "", NULL, 0) == 0);
        CHECK(WriteFile(path, "bee 3\n"));
        code = tmox_checkin(&context, "Demo", path, "into Signed", &stateOptions, 0);
        CHECK(code != 0);
        CHECK(!RecordedType(1840));
        CHECK(tmox_undo_checkout(&context, "Demo", "b.txt", NULL) == 0);
    }

    /* Changelists: a new one takes a check-in, its commit sends it. */
    CHECK(tmox_create_changelist(&context, "api changes", &changelist) == 0);
    CHECK(changelist != 0 && changelist != 0xFFFFFFFFu);
    snprintf(path, sizeof path, "%s/a.txt", work);
    CHECK(tmox_checkout(&context, "Demo", "a.txt", work, "", NULL, 0) == 0);
    CHECK(WriteFile(path, "three\n"));
    code = tmox_checkin(&context, "Demo", path, "in a changelist", &checkinOptions, changelist);
    CHECK(code == 0);
    if (code != 0) CHECK_LAST_ERROR(code, "");
    /* The file is in the pending changelist: its undo is refused with the
     * interface's hint. */
    code = tmox_undo_checkout(&context, "Demo", "a.txt", &undoOptions);
    CHECK(code == 214);
    {
        char* detail = tmox_get_last_error(code);
        CHECK(detail != NULL &&
              strstr(detail, "The Demo/a.txt file is already in a pending changelist. Set the "
                             "RemoveFromChangelistIfNeeded option to true to force removal from a pending "
                             "changelist.") != NULL);
        tmox_free_string(detail);
    }
    {
        /* The commit's changelist fetch names no user: pending changelists
         * of Demo, the user empty, then the id. */
        char details[4096];
        char expected[128];
        const long from = RecordSize();
        code = tmox_commit_changelist(&context, changelist);
        CHECK(code == 0);
        if (code != 0) CHECK_LAST_ERROR(code, "");
        RecordedDetailsSince(from, 1652, details, sizeof details);
        snprintf(expected, sizeof expected, "0001" "04000000" "44656d6f" "00000000" "%02x%02x%02x%02x",
                 changelist & 0xFF, (changelist >> 8) & 0xFF, (changelist >> 16) & 0xFF, (changelist >> 24) & 0xFF);
        CHECK(strncmp(details, expected, strlen(expected)) == 0);
    }
    version = 0;
    CHECK(tmox_get_file(&context, "Demo", "a.txt", folder, TMOX_TIMESTAMP_CURRENT, &version, 0) == 0);
    CHECK(version == 3);

    TestPromoteRebase(&context);
    TestAttributes(&context);
    TestReposUsers(&context);

    /* Renaming a branch; the old name is gone. */
    {
        TMOXContext dev = context;
        dev.branch = (char*)"Dev";
        CHECK(tmox_rename_branch(&dev, "", "c") == -100);
        CHECK_LAST_ERROR(-100, "Invalid parameter. : [New branch name not defined.]");
        code = tmox_rename_branch(&dev, "Dev2", "renamed");
        CHECK(code == 0);
        if (code != 0) CHECK_LAST_ERROR(code, "");
        code = tmox_rename_branch(&dev, "Dev3", "again");
        CHECK(code != 0);
    }

    /* Eight threads at once: each call runs whole. */
    {
        pthread_t threads[8];
        struct ThreadArgs args[8];
        for (i = 0; i < 8; ++i) {
            args[i].context = &context;
            snprintf(args[i].folder, sizeof args[i].folder, "%s/thread%d", work, i);
            pthread_create(&threads[i], NULL, GetInThread, &args[i]);
        }
        for (i = 0; i < 8; ++i) {
            pthread_join(threads[i], NULL);
            CHECK(args[i].code == 0);
            CHECK(strcmp(args[i].text, "bee 2\n") == 0);
        }
    }

    TestFailedConnectKeepsTheUser(&context);

    /* Disconnect: the cookie is -1; a call afterwards passes the cookie check
     * and fails for want of a session, without a detail. */
    tmox_disconnect(&context);
    CHECK(context.cookie == -1);
    code = tmox_get_file(&context, "Demo", "a.txt", work, TMOX_TIMESTAMP_CURRENT, NULL, 0);
    CHECK(code == 1);
    CHECK(tmox_set_state(&context, "Demo", "b.txt", "", "Done") == 1);
    {
        char* only = tmox_get_last_error(1);
        char* plain;
        CHECK(only != NULL && strchr(only, '[') == NULL);
        plain = tmox_get_last_error(0);
        CHECK(plain == NULL);
        tmox_free_string(only);
        tmox_free_string(plain);
    }
    /* A new session after the old one ended. */
    CHECK(tmox_connect("127.0.0.1", g_port, "ann", "pw", &context) == 0);
    tmox_disconnect(&context);
}

/* Points fd at a new file path (which must stay empty). */
static void RedirectToFile(int fd, const char* path) {
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, fd);
    close(file);
}

static int IsEmptyFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && info.st_size == 0;
}

int main(void) {
    char work[] = "/tmp/tmoxapi-test-XXXXXX";
    char outPath[4200], errPath[4200];
    int savedOut, savedErr;
    g_diag = stderr;
    if (!mkdtemp(work)) return 1;
    snprintf(g_recordPath, sizeof g_recordPath, "%s/requests", work);
    if (!StartServer(work)) return 1;
    /* Standard input closed; standard output and error to files. */
    close(STDIN_FILENO);
    snprintf(outPath, sizeof outPath, "%s/stdout", work);
    snprintf(errPath, sizeof errPath, "%s/stderr", work);
    fflush(stdout);
    fflush(stderr);
    savedOut = dup(STDOUT_FILENO);
    savedErr = dup(STDERR_FILENO);
    g_diag = fdopen(dup(savedErr), "w");
    setvbuf(g_diag, NULL, _IONBF, 0);
    RedirectToFile(STDOUT_FILENO, outPath);
    RedirectToFile(STDERR_FILENO, errPath);

    TestStatusTexts();
    TestNegativeCodeText();
    TestConnectChecks();
    TestConnectRefused();
    TestWrongPassword();
    TestSession(work);

    fflush(stdout);
    fflush(stderr);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    CHECK(IsEmptyFile(outPath));
    CHECK(IsEmptyFile(errPath));
    StopServer();
    if (g_failures == 0) nftw(work, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    fprintf(g_diag, "%d failed checks\n", g_failures);
    fclose(g_diag);
    return g_failures == 0 ? 0 : 1;
}

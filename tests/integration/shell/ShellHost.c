/* A file browser's shell extension as a plain C host without Qt: loads
 * TavrinMOXSCCI by its path and drives it through the TSI_ functions against
 * a devserver it starts, with the dialog driver answering the dialogs from
 * shell.script (in order) once the library has made its application.
 *
 *   integration_shell_host LIBRARY DRIVER TOOL DEVSERVER SCRIPT
 *
 * TOOL is integration_driver_host (it saves the login and makes the
 * working-directory metadata). Exits 1 on the first wrong answer. */
#define _DEFAULT_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "integration/entry/TavrinMOXSCCIHelpers.h"
#include "integration/entry/TavrinMOXShell.h"
#include "integration/support/DialogDriver.h"

static int failures = 0;

#define CHECK(cond)                                                                \
    do {                                                                           \
        if (!(cond)) {                                                             \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond);     \
            ++failures;                                                            \
        }                                                                          \
    } while (0)
#define CHECK_EQ(value, expected)                                                               \
    do {                                                                                        \
        long long v_ = (long long)(value), e_ = (long long)(expected);                          \
        if (v_ != e_) {                                                                         \
            fprintf(stderr, "%s:%d: %s is %lld, not %lld\n", __FILE__, __LINE__, #value, v_, e_); \
            ++failures;                                                                         \
        }                                                                                       \
    } while (0)

typedef int64_t (*ConnectFn)(void**, const char*);
typedef int64_t (*ContextFn)(void*);
typedef int64_t (*MacPathsFn)(void*, int64_t, const char**);
typedef int64_t (*MacFolderFn)(void*, int64_t, const char**, int);
typedef int64_t (*MacValuesFn)(void*, int64_t, const char**, int64_t*);
typedef int64_t (*WinPathsFn)(void*, int64_t, const TSI_UTF16**);
typedef int64_t (*WinFolderFn)(void*, int64_t, const TSI_UTF16**, int);
typedef int64_t (*Win2FolderFn)(void*, void*, int64_t, const TSI_UTF16**, int);
typedef int64_t (*WinHistoryFn)(void*, void*, int64_t, const TSI_UTF16**);
typedef int64_t (*WinValuesFn)(void*, int64_t, const TSI_UTF16**, int64_t*);
typedef bool (*WithContextFn)(void*, const char*, char*);

static void* library;

static void* Find(const char* name) {
    void* f = dlsym(library, name);
    if (!f) {
        fprintf(stderr, "no entry point %s\n", name);
        exit(1);
    }
    return f;
}

static pid_t server = -1;

/* Starts the devserver with the seed lines; its port, or 0. */
static int StartServer(const char* program, const char* work) {
    int out[2];
    if (pipe(out) != 0) return 0;
    char workdiron[900], host[256] = "";
    gethostname(host, sizeof host - 1);
    snprintf(workdiron, sizeof workdiron, "workdiron %s ann Main Main/src %s", host, work);
    server = fork();
    if (server == 0) {
        dup2(out[1], 1);
        close(out[0]);
        execl(program, program, "--port", "0", "--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src",
              "--line", "file Main/src/a.c text 1 1000 a", "--line", "file Main/src/b.c text 1 1000 b", "--line",
              "file Main/src/\xC3\xA9.c text 1 1000 e", "--line", "checkout bob Main Main/src/b.c shared /tmp/bob",
              "--line", workdiron, (char*)NULL);
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[128];
    int port = 0;
    while (lines && fgets(line, sizeof line, lines))
        if (sscanf(line, "port %d", &port) == 1) break;
    return port;
}

static void StopServer(void) {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, NULL, 0);
    }
}

/* The host's home folder (a name mkdtemp made: letters and digits), removed
 * with all in it when the host ends. */
static char removedAtExit[64];

static void RemoveHome(void) {
    char command[128];
    if (!removedAtExit[0]) return;
    snprintf(command, sizeof command, "rm -rf '%s'", removedAtExit);
    if (system(command) != 0) fprintf(stderr, "cannot remove %s\n", removedAtExit);
}

static void WriteFile(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (f) {
        fputs(text, f);
        fclose(f);
    }
}

/* A UTF-8 text of ASCII and two-byte characters as UTF-16. */
static void ToUTF16(const char* text, TSI_UTF16* out) {
    const unsigned char* s = (const unsigned char*)text;
    while (*s) {
        if (*s < 0x80) *out++ = *s++;
        else {
            *out++ = (TSI_UTF16)(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        }
    }
    *out = 0;
}

/* The message boxes the driver recorded, in order, as one text. */
static char* ReadMessages(const char* path) {
    static char text[16384];
    text[0] = '\0';
    FILE* f = fopen(path, "rb");
    if (!f) return text;
    size_t n = fread(text, 1, sizeof text - 1, f);
    text[n] = '\0';
    fclose(f);
    return text;
}

int main(int argc, char** argv) {
    if (argc < 6) {
        fprintf(stderr, "usage: %s LIBRARY DRIVER TOOL DEVSERVER SCRIPT\n", argv[0]);
        return 2;
    }
    /* The host changes its folder: the programs by their full paths. */
    static char full[5][4096];
    for (int i = 1; i <= 5; ++i)
        if (realpath(argv[i], full[i - 1])) argv[i] = full[i - 1];
    char home[] = "/tmp/tsi-host-XXXXXX";
    if (!mkdtemp(home)) return 1;
    snprintf(removedAtExit, sizeof removedAtExit, "%s", home);
    atexit(RemoveHome);
    setenv("HOME", home, 1);
    char work[300], other[300], upper[300], messages[300], command[2000];
    snprintf(work, sizeof work, "%s/app", home);
    snprintf(other, sizeof other, "%s/elsewhere", home);
    snprintf(upper, sizeof upper, "%s/App", home);
    snprintf(messages, sizeof messages, "%s/messages.txt", home);
    mkdir(work, 0700);
    mkdir(other, 0700);
    setenv("TMOX_DIALOG_SCRIPT", argv[5], 1);
    setenv("TMOX_DIALOG_MESSAGES", messages, 1);

    const int port = StartServer(argv[4], work);
    if (!port) {
        fprintf(stderr, "the devserver did not start\n");
        return 1;
    }
    atexit(StopServer);
    snprintf(command, sizeof command, "'%s' save-login %d ann pw && '%s' make-workdir '%s' Main Main/src MID-1",
             argv[3], port, argv[3], work);
    if (system(command) != 0) {
        fprintf(stderr, "cannot prepare the login and working directory\n");
        return 1;
    }

    /* Tracing on; the trace file lands in the current folder. */
    char settings[400];
    snprintf(settings, sizeof settings, "%s/.corvane/vrmoxclient.conf", home);
    FILE* conf = fopen(settings, "ab");
    if (!conf) return 1;
    fputs("SCC Trace:1\n", conf);
    fclose(conf);
    if (chdir(home) != 0) return 1;

    char a[400], b[400], e[400], eDecomposed[400], fresh[400], outside[400], otherCase[400];
    snprintf(a, sizeof a, "%s/a.c", work);
    snprintf(b, sizeof b, "%s/b.c", work);
    snprintf(e, sizeof e, "%s/\xC3\xA9.c", work);
    snprintf(eDecomposed, sizeof eDecomposed, "%s/e\xCC\x81.c", work);
    snprintf(fresh, sizeof fresh, "%s/new.c", work);
    snprintf(outside, sizeof outside, "%s/b.c", other);
    snprintf(otherCase, sizeof otherCase, "%s/a.c", upper);
    /* The selected files exist, as the server has them, read-only. */
    WriteFile(a, "a");
    WriteFile(b, "b");
    WriteFile(e, "e");
    chmod(a, 0444);
    chmod(b, 0444);
    chmod(e, 0444);
    WriteFile(fresh, "new file\n");
    WriteFile(outside, "b\n");

    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    ConnectFn connect = (ConnectFn)Find("TSI_Connect");
    ContextFn disconnect = (ContextFn)Find("TSI_Disconnect");
    ContextFn uninit = (ContextFn)Find("TSI_UnInit");
    MacPathsFn addMac = (MacPathsFn)Find("TSI_Add_Mac");
    MacFolderFn checkinMac = (MacFolderFn)Find("TSI_Checkin_Mac");
    MacFolderFn checkoutMac = (MacFolderFn)Find("TSI_Checkout_Mac");
    MacFolderFn undoMac = (MacFolderFn)Find("TSI_UndoCheckout_Mac");
    MacFolderFn getMac = (MacFolderFn)Find("TSI_Get_Mac");
    MacPathsFn historyMac = (MacPathsFn)Find("TSI_History_Mac");
    MacPathsFn actionsMac = (MacPathsFn)Find("TSI_AvailableActions_Mac");
    MacValuesFn overlayMac = (MacValuesFn)Find("TSI_QueryOverlayStatus_Mac");
    WinPathsFn actionsWin = (WinPathsFn)Find("TSI_AvailableActions_Win");
    WinValuesFn overlayWin = (WinValuesFn)Find("TSI_QueryOverlayStatus_Win");
    WinFolderFn checkoutWin = (WinFolderFn)Find("TSI_Checkout_Win");
    Win2FolderFn getWin2 = (Win2FolderFn)Find("TSI_Get_Win2");
    Win2FolderFn undoWin2 = (Win2FolderFn)Find("TSI_UndoCheckout_Win2");
    WinHistoryFn historyWin = (WinHistoryFn)Find("TSI_History_Win");
    WithContextFn checkoutUser = (WithContextFn)Find("GetFileCheckoutUsername");
    WithContextFn workingDir = (WithContextFn)Find("GetWorkingDir1");

    /* Before any connect there is no adapter: 71 (0 action bits). */
    const char* one[] = {a};
    CHECK_EQ(disconnect(NULL), 71);
    CHECK_EQ(getMac(NULL, 1, one, 0), 71);
    CHECK_EQ(actionsMac(NULL, 1, one), 0);
    /* A null address makes the adapter and no context. */
    CHECK_EQ(connect(NULL, "Mac OS X Finder Integration"), 71);
    CHECK_EQ(actionsMac(NULL, 1, one), 0);
    CHECK_EQ(overlayMac(NULL, 1, one, NULL), 71);

    /* Connect twice: the same context, connected again. */
    void* context = NULL;
    CHECK_EQ(connect(&context, "Mac OS X Finder Integration"), 0);
    CHECK(context != NULL);
    void* first = context;
    CHECK_EQ(connect(&context, "Mac OS X Finder Integration"), 0);
    CHECK(context == first);

    /* The adapter holds the library's application now: the driver starts. */
    void* driver = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!driver) {
        fprintf(stderr, "cannot load %s: %s\n", argv[2], dlerror());
        return 1;
    }
    tmox_dialog_driver_start_fn startDriver = (tmox_dialog_driver_start_fn)dlsym(driver, "tmox_dialog_driver_start");
    tmox_dialog_driver_steps_left_fn stepsLeft =
        (tmox_dialog_driver_steps_left_fn)dlsym(driver, "tmox_dialog_driver_steps_left");
    CHECK(startDriver && startDriver() == 0);

    /* Overlays and actions: a.c current, b.c checked out by bob, new.c not
     * under version control; the decomposed name reaches the adapter
     * composed and is found. */
    const char* four[] = {a, b, fresh, eDecomposed};
    int64_t values[4] = {9, 9, 9, 9};
    CHECK_EQ(overlayMac(context, 4, four, values), 0);
    CHECK_EQ(values[0], 1);
    CHECK_EQ(values[1], 1);
    CHECK_EQ(values[2], 0);
    CHECK_EQ(values[3], 1);
    CHECK_EQ(actionsMac(context, 1, one), 0x2C);
    const char* freshOnly[] = {fresh};
    CHECK_EQ(actionsMac(context, 1, freshOnly), 0x01);
    CHECK_EQ(actionsMac(context, 2, (const char*[]){a, fresh}), 0x2D);

    /* The same through UTF-16 names. */
    TSI_UTF16 wa[400], we[400];
    ToUTF16(a, wa);
    ToUTF16(e, we);
    const TSI_UTF16* wide[] = {wa, we};
    int64_t wideValues[2] = {9, 9};
    CHECK_EQ(overlayWin(context, 2, wide, wideValues), 0);
    CHECK_EQ(wideValues[0], 1);
    CHECK_EQ(wideValues[1], 1);
    CHECK_EQ(actionsWin(context, 1, wide), 0x2C);

    /* The context functions on the context TSI_Connect made. */
    char user[TMOX_SCCI_HELPER_BUFFER_BYTES];
    CHECK(checkoutUser(context, b, user) && strcmp(user, "bob") == 0);
    CHECK(!checkoutUser(context, a, user));
    char dir[TMOX_SCCI_HELPER_BUFFER_BYTES];
    CHECK(workingDir(context, "Main::Main/src", dir) && strcmp(dir, work) == 0);

    /* A cancelled dialog (step 1): 76 and nothing checked out. */
    CHECK_EQ(checkoutMac(context, 1, one, 0), 76);
    CHECK_EQ(actionsMac(context, 1, one), 0x2C);

    /* A second path outside the working directory (step 2) and one that
     * differs only in case (step 3): refused with the message, 46, before
     * anything is sent. */
    CHECK_EQ(checkoutMac(context, 2, (const char*[]){a, outside}, 0), 46);
    CHECK_EQ(undoMac(context, 2, (const char*[]){a, otherCase}, 0), 46);
    CHECK_EQ(actionsMac(context, 1, one), 0x2C);

    /* The folder pass then the file pass: get of the folder and a file
     * (step 4); the same through UTF-16 names (step 5). */
    chmod(e, 0644);
    unlink(e);
    chmod(b, 0644);
    unlink(b);
    CHECK_EQ(getMac(context, 2, (const char*[]){work, b}, 1), 0);
    /* The folder pass fetched the folder's file, the file pass the file. */
    struct stat st;
    CHECK(stat(e, &st) == 0);
    CHECK(stat(b, &st) == 0);
    CHECK_EQ(getWin2((void*)0x1, context, 2, wide, 0), 0);

    /* Check-out through its dialog (step 6): checked out by this user; its
     * undo by UTF-16 names (step 7). */
    CHECK_EQ(checkoutMac(context, 1, one, 0), 0);
    CHECK_EQ(actionsMac(context, 1, one), 0x3A);
    CHECK(checkoutUser(context, a, user) && strcmp(user, "ann") == 0);
    CHECK_EQ(undoWin2((void*)0x1, context, 1, wide, 0), 0);
    CHECK_EQ(actionsMac(context, 1, one), 0x2C);

    /* Check-out by a UTF-16 name (step 8), the file edited, a cancelled
     * check-in (step 9: 76, still checked out), then the check-in (step 10). */
    CHECK_EQ(checkoutWin(context, 1, wide, 0), 0);
    CHECK_EQ(actionsMac(context, 1, one), 0x3A);
    chmod(a, 0644);
    WriteFile(a, "a changed\n");
    CHECK_EQ(checkinMac(context, 1, one, 0), 76);
    CHECK_EQ(actionsMac(context, 1, one), 0x3A);
    CHECK_EQ(checkinMac(context, 1, one, 0), 0);
    CHECK_EQ(actionsMac(context, 1, one), 0x2C);
    CHECK(!checkoutUser(context, a, user));

    /* Add through its dialog (step 11), then the new file is under version
     * control. */
    CHECK_EQ(addMac(context, 1, freshOnly), 0);
    CHECK_EQ(overlayMac(context, 1, freshOnly, values), 0);
    CHECK_EQ(values[0], 1);

    /* History of the first path (steps 12 and 13 close the windows). */
    CHECK_EQ(historyMac(context, 2, (const char*[]){a, b}), 0);
    CHECK_EQ(historyWin(NULL, context, 1, wide), 0);

    CHECK(stepsLeft && stepsLeft() == 0);
    CHECK_EQ(disconnect(context), 0);
    CHECK_EQ(uninit(context), 0);

    /* What the message boxes said, in order. */
    char expected[8192];
    snprintf(expected, sizeof expected,
             "The working directory file path for the selected file(s) and/or folder(s) has changed.\\n\\n"
             "Tavrin working directory path:\\n\"%s/\"\\nSelected path:\\n\"%s/\"\\n\\n"
             "Please use the Tavrin MOX GUI client to correct this issue.\n"
             "The working directory file path for the selected file(s) and/or folder(s) has changed.\\n\\n"
             "Tavrin working directory path:\\n\"%s/\"\\nSelected path:\\n\"%s/\"\\n\\n"
             "Please use the Tavrin MOX GUI client to correct this issue.\n",
             work, other, work, upper);
    const char* said = ReadMessages(messages);
    if (strcmp(said, expected) != 0) {
        fprintf(stderr, "messages differ:\n--- said\n%s--- expected\n%s", said, expected);
        ++failures;
    }
    /* The trace: each call under its name (one name for the UTF-16 forms),
     * no begin line for the connect, which has no context before it. */
    char trace[400];
    snprintf(trace, sizeof trace, "%s/VRscc_tr.log", home);
    const char* traced = ReadMessages(trace);
    CHECK(strstr(traced, "Call to TSI_History_Windows, from application Mac OS X Finder Integration.") != NULL);
    CHECK(strstr(traced, "Call to TSI_Checkin_Mac, from application Mac OS X Finder Integration.") != NULL);
    CHECK(strstr(traced, "Call to TSI_QueryOverlayStatus_Windows, from") != NULL);
    CHECK(strstr(traced, "Call to TSI_Get_Windows, from") != NULL);
    CHECK(strstr(traced, "TSI_Connect") != NULL);
    CHECK(strstr(traced, "Call to TSI_Connect") == NULL);
    CHECK(strstr(traced, "Call to TSI_UnInit, from") != NULL);

    /* The host unloads the library (and the driver) as it ends. */
    dlclose(driver);
    if (dlclose(library) != 0) {
        fprintf(stderr, "cannot unload %s: %s\n", argv[1], dlerror());
        ++failures;
    }
    printf("%s\n", failures ? "FAILED" : "all shell checks passed");
    return failures ? 1 : 0;
}

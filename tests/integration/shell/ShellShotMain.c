/* tmox-shell-shot: a shell extension as a plain C host, for scripts/screenshot
 * (TMOX_SCREENSHOT_HOST=tmox-shell-shot): it loads TavrinMOXSCCI from the
 * build (integration/ beside this program's folder, or --library PATH),
 * connects as the shell does from the saved login, makes $HOME/work a
 * working directory of Demo and asks TSI_Get_Mac to get $HOME/work/main.c,
 * which shows the host get dialog until the script ends the program.
 * With --refuse a second path outside the working directory is selected too:
 * the dialog driver (libtmoxdialogdriver.so beside this program, answering
 * from $TMOX_DIALOG_SCRIPT) accepts the get dialog and the refusal's message
 * box stays. */
#include <dlfcn.h>
#include <libgen.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

typedef int64_t (*ConnectFn)(void**, const char*);
typedef int64_t (*GetFn)(void*, int64_t, const char**, int);

int main(int argc, char** argv) {
    char self[1024], library[1200], tool[1200], work[1024], file[1100], command[4000];
    snprintf(self, sizeof self, "%s", argv[0]);
    const char* dir = dirname(self);
    snprintf(library, sizeof library, "%s/../integration/libTavrinMOXSCCI.so", dir);
    snprintf(tool, sizeof tool, "%s/integration_driver_host", dir);
    int refuse = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--library") == 0 && i + 1 < argc) snprintf(library, sizeof library, "%s", argv[++i]);
        else if (strcmp(argv[i], "--refuse") == 0) refuse = 1;
    }
    const char* home = getenv("HOME");
    if (!home) return 2;
    snprintf(work, sizeof work, "%s/work", home);
    snprintf(file, sizeof file, "%s/main.c", work);
    mkdir(work, 0700);
    snprintf(command, sizeof command, "'%s' make-workdir '%s' Demo Demo/src ''", tool, work);
    if (system(command) != 0) {
        fprintf(stderr, "tmox-shell-shot: cannot make the working directory\n");
        return 2;
    }
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fprintf(stderr, "tmox-shell-shot: %s\n", dlerror());
        return 2;
    }
    ConnectFn connect = (ConnectFn)dlsym(handle, "TSI_Connect");
    GetFn get = (GetFn)dlsym(handle, "TSI_Get_Mac");
    if (!connect || !get) return 2;
    void* context = NULL;
    printf("tmox-shell-shot: connect %lld\n", (long long)connect(&context, "Mac OS X Finder Integration"));
    fflush(stdout);
    char outside[1100], driverPath[1200];
    snprintf(outside, sizeof outside, "%s/elsewhere/notes.txt", home);
    const char* paths[] = {file, outside};
    if (refuse) {
        snprintf(driverPath, sizeof driverPath, "%s/libtmoxdialogdriver.so", dir);
        void* driver = dlopen(driverPath, RTLD_NOW | RTLD_LOCAL);
        int (*start)(void) = driver ? (int (*)(void))dlsym(driver, "tmox_dialog_driver_start") : NULL;
        if (!start || start() != 0) {
            fprintf(stderr, "tmox-shell-shot: the dialog driver did not start\n");
            return 2;
        }
    }
    printf("tmox-shell-shot: get %lld\n", (long long)get(context, refuse ? 2 : 1, paths, 0));
    return 0;
}

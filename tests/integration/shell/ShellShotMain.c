/* tmox-shell-shot: a shell extension as a plain C host, for scripts/screenshot
 * (TMOX_SCREENSHOT_HOST=tmox-shell-shot): it loads TavrinMOXSCCI from the
 * build (integration/ beside this program's folder, or --library PATH),
 * connects as the shell does from the saved login, makes $HOME/work a
 * working directory of Demo and asks TSI_Get_Mac to get $HOME/work/main.c,
 * which shows the host get dialog until the script ends the program. */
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
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--library") == 0) snprintf(library, sizeof library, "%s", argv[++i]);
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
    const char* paths[] = {file};
    printf("tmox-shell-shot: get %lld\n", (long long)get(context, 1, paths, 0));
    return 0;
}

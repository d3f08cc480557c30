/* A plain C host: loads the integration library by its path, looks up each
 * entry point named on the command line, and unloads it again, without any
 * Qt application of its own. Exits 1 when the library does not load or an
 * entry point is missing. */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s LIBRARY [ENTRY-POINT...]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    int missing = 0;
    for (int i = 2; i < argc; ++i)
        if (!dlsym(library, argv[i])) {
            fprintf(stderr, "no entry point %s\n", argv[i]);
            ++missing;
        }
    if (dlclose(library) != 0) {
        fprintf(stderr, "cannot unload %s: %s\n", argv[1], dlerror());
        return 1;
    }
    printf("loaded and unloaded %s\n", argv[1]);
    return missing == 0 ? 0 : 1;
}

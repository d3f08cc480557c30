/* A plain C host without Qt: loads TavrinMOXSCCI by its path and calls the
 * exported helpers that need no connection context, with buffers of 1024
 * bytes and a 2,000-byte input. Exits 1 on the first wrong answer. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "integration/entry/TavrinMOXSCCIHelpers.h"

/* dlsym gives an untyped pointer and the cast is not checked, so these types must match the
   exported functions exactly. The constructing helpers take their output buffer last, the
   splitting ones take theirs first. */
typedef bool (*ConstructPair)(const char*, const char*, char*);
typedef bool (*DestructPair)(char*, char*, const char*);
typedef bool (*ConstructServer)(const char*, int64_t, char*);
typedef bool (*DestructServer)(char*, int64_t*, const char*);
typedef bool (*DestructOne)(char*, const char*);
typedef bool (*WithContext)(void*, const char*, char*);

/* A failed check is counted and the run goes on, so one run reports all failed checks. The exit
   code is settled at the end. */
static int failures = 0;

#define CHECK(cond)                                                   \
    do {                                                              \
        if (!(cond)) {                                                \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                               \
        }                                                             \
    } while (0)

/* A missing name is counted, not fatal at once, so all missing entry points are listed before main
   gives up. */
static void* Find(void* library, const char* name) {
    void* f = dlsym(library, name);
    if (!f) {
        fprintf(stderr, "no entry point %s\n", name);
        ++failures;
    }
    return f;
}

/* A buffer of the documented size with a guard after it. */
struct Guarded {
    char bytes[TMOX_SCCI_HELPER_BUFFER_BYTES];
    /* Both members are char arrays, so no padding lies between them and the first byte written too
       far lands in guard[0]. */
    char guard[64];
};

/* The fill holds no NUL, so a terminator found later was written by the helper. */
static void Prepare(struct Guarded* g) { memset(g, '#', sizeof *g); }

static int GuardIntact(const struct Guarded* g) {
    for (size_t i = 0; i < sizeof g->guard; ++i)
        if (g->guard[i] != '#') return 0;
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW resolves the library's functions at load, so an unresolved one fails here and not
       in the middle of the checks. */
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    ConstructPair constructBranch = (ConstructPair)Find(library, "ConstructBranchRepositoryFormattedString");
    DestructPair destructBranch = (DestructPair)Find(library, "DestructBranchRepositoryFormattedString");
    ConstructServer constructServer = (ConstructServer)Find(library, "ConstructServerAddressFormattedString");
    DestructServer destructServer = (DestructServer)Find(library, "DestructServerAddressFormattedString");
    ConstructPair constructUser = (ConstructPair)Find(library, "ConstructUsernamePasswordFormattedString");
    DestructPair destructUser = (DestructPair)Find(library, "DestructUsernamePasswordFormattedString");
    DestructOne destructDeprecated = (DestructOne)Find(library, "DestructDeprecatedUsernameFormattedString");
    WithContext checkoutUser = (WithContext)Find(library, "GetFileCheckoutUsername");
    WithContext workingDir = (WithContext)Find(library, "GetWorkingDir1");
    /* This must come before the first call, since a missing entry point is a null pointer here. */
    if (failures) return 1;

    struct Guarded out, a, b;
    Prepare(&out);
    CHECK(constructBranch("Dev", "Main/src", out.bytes) && strcmp(out.bytes, "Dev:Main/src") == 0);
    /* A null output is refused here, while the server address helper below accepts one and answers
       true. */
    CHECK(!constructBranch("Dev", "Main", NULL));
    Prepare(&a);
    Prepare(&b);
    /* The split is at the first colon, so the later one stays in the second part: Dev and
       Main/x:y. */
    CHECK(destructBranch(a.bytes, b.bytes, "Dev:Main/x:y") && strcmp(a.bytes, "Dev") == 0 &&
          strcmp(b.bytes, "Main/x:y") == 0);
    /* A failed split leaves the buffers as they were. */
    strcpy(a.bytes, "kept");
    CHECK(!destructBranch(a.bytes, b.bytes, "no colon") && strcmp(a.bytes, "kept") == 0);
    CHECK(!destructBranch(a.bytes, b.bytes, ""));

    CHECK(constructServer("host", -5, out.bytes) && strcmp(out.bytes, "host:-5") == 0);
    CHECK(constructServer("host", 1, NULL));
    int64_t port = 0;
    CHECK(destructServer(a.bytes, &port, "host:4900") && strcmp(a.bytes, "host") == 0 && port == 4900);
    /* Unlike the branch split, a failed split here empties the host buffer. */
    CHECK(!destructServer(a.bytes, &port, "host") && a.bytes[0] == '\0');

    CHECK(constructUser("ann", "pw", out.bytes) && strcmp(out.bytes, "<user>ann</user><pwd>pw</pwd>") == 0);
    /* The buffers get some text first, so that their being emptied by the failed call can be seen. */
    strcpy(a.bytes, "x");
    strcpy(b.bytes, "y");
    /* The user part is complete, yet without a password part the call fails and neither buffer
       keeps anything. */
    CHECK(!destructUser(a.bytes, b.bytes, "<user>ann</user>") && a.bytes[0] == '\0' && b.bytes[0] == '\0');
    /* The input is the string built by constructUser above, so out must not be reused in between. */
    CHECK(destructUser(a.bytes, b.bytes, out.bytes) && strcmp(a.bytes, "ann") == 0 && strcmp(b.bytes, "pw") == 0);
    CHECK(destructDeprecated(a.bytes, "<user>bob</user>") && strcmp(a.bytes, "bob") == 0);
    CHECK(!destructDeprecated(a.bytes, "<user></user>") && a.bytes[0] == '\0');

    /* A 2,000-byte input: every output stops at 1023 bytes and its NUL, on a
     * character boundary (a two-byte character straddling the bound is left
     * out), and nothing is written past the 1024 bytes. */
    char big[2001];
    /* The 1022 letters put the first two-byte character at offsets 1022 and 1023. Only its first
       byte would fit within 1023, so the output must end at 1022. */
    memset(big, 'a', 1022);
    for (int i = 1022; i < 2000; i += 2) {
        big[i] = (char)0xC3;
        big[i + 1] = (char)0xA4;
    }
    big[2000] = '\0';
    Prepare(&out);
    CHECK(constructBranch(big, "r", out.bytes) && strlen(out.bytes) == 1022 && GuardIntact(&out));
    Prepare(&out);
    /* The six bytes of the opening tag shift the text against the bound, so only the upper limit
       is asked for here. */
    CHECK(constructUser(big, big, out.bytes) && strlen(out.bytes) <= 1023 && GuardIntact(&out));
    /* The longest text built here is 6 + 2000 + 7 bytes and its NUL, 2014 in all, so snprintf cuts
       nothing. */
    char combined[2100];
    snprintf(combined, sizeof combined, "%s:repo", big);
    Prepare(&a);
    Prepare(&b);
    /* The second part still arrives although the first is cut, so the colon is sought in the whole
       input and not in the shortened copy. */
    CHECK(destructBranch(a.bytes, b.bytes, combined) && strlen(a.bytes) == 1022 && strcmp(b.bytes, "repo") == 0 &&
          GuardIntact(&a) && GuardIntact(&b));
    snprintf(combined, sizeof combined, "<user>%s</user>", big);
    Prepare(&a);
    CHECK(destructDeprecated(a.bytes, combined) && strlen(a.bytes) == 1022 && GuardIntact(&a));

    /* Without a context the context functions answer false. */
    CHECK(!checkoutUser(NULL, "/w/a.c", out.bytes));
    CHECK(!workingDir(NULL, "/w", out.bytes));

    /* The function pointers must not be called after this. A failed unload makes the run fail even
       if the checks passed. */
    if (dlclose(library) != 0) {
        fprintf(stderr, "cannot unload %s: %s\n", argv[1], dlerror());
        return 1;
    }
    printf("%s\n", failures ? "FAILED" : "all helper checks passed");
    return failures ? 1 : 0;
}

/* A stand-in external authentication library for the command-line tests.
   TMOX_TEST_XAUTH_CREDENTIALS: the credential text it hands back (none when
   unset); TMOX_TEST_XAUTH_VERSION: the interface version (1 when unset). */
#include <stdlib.h>
#include <string.h>

static char* Copy(const char* text) {
    if (!text) return NULL;
    size_t n = strlen(text) + 1;
    char* out = (char*)malloc(n);
    if (out) memcpy(out, text, n);
    return out;
}

int Version(void) {
    const char* v = getenv("TMOX_TEST_XAUTH_VERSION");
    return v ? atoi(v) : 1;
}

void Identify(char** label) {
    if (label) *label = Copy("Test authentication");
}

void GetCredentials(char** credentials) {
    if (credentials) *credentials = Copy(getenv("TMOX_TEST_XAUTH_CREDENTIALS"));
}

void FreeString(char* text) { free(text); }

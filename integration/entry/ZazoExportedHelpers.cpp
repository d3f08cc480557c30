// The exported helper functions: each catches everything and answers false
// then; none shows a dialog or a message.
#include "integration/entry/TavrinMOXSCCIHelpers.h"

#include "integration/core/CConnectionContext.h"
#include "integration/paths/ZazoFormattedStrings.h"
#include "integration/paths/ZazoHostLookups.h"
#include "integration/paths/ZazoHostText.h"

// The visibility attribute keeps a function exported even if the library is built with hidden
// symbols as the default.
#define TMOX_SCCI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <class F>
bool Guarded(F f) {
    // A C caller cannot handle a C++ exception, so none may leave the library. An output written
    // before the throw keeps its new text although the answer is false.
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// The cast checks nothing: the pointer must be the very CConnectionContext pointer that was handed
// out as void*.
CConnectionContext* Context(void* context) { return static_cast<CConnectionContext*>(context); }

}  // namespace

TMOX_SCCI_EXPORT bool GetFileCheckoutUsernameInBunch(void* context, const char** paths, int64_t count, char** names) {
    return Guarded([&] { return ZazoGetFileCheckoutUsernameInBunch(Context(context), paths, count, names); });
}

TMOX_SCCI_EXPORT bool GetFileCheckoutUsername(void* context, const char* path, char* name) {
    return Guarded([&] { return ZazoGetFileCheckoutUsername(Context(context), path, name); });
}

TMOX_SCCI_EXPORT bool GetWorkingDir1(void* context, const char* path, char* workingDir) {
    return Guarded([&] { return ZazoGetWorkingDir1(Context(context), path, workingDir); });
}

TMOX_SCCI_EXPORT bool GetWorkingDir2(void* context, const char* branch, const char* repository, char* workingDir) {
    return Guarded([&] { return ZazoGetWorkingDir2(Context(context), branch, repository, workingDir); });
}

TMOX_SCCI_EXPORT bool ConstructBranchRepositoryFormattedString(const char* branch, const char* repository, char* out) {
    return Guarded([&] {
        if (!out) return false;
        // One flag is shared by both reads: a single input in the local encoding is enough to have
        // the output written in it.
        bool local = false;
        const CZQString b = ZazoReadHostText(branch, local), r = ZazoReadHostText(repository, local);
        CZQString text;
        ConstructBranchRepositoryFormattedString_Internal(b, r, text);
        ZazoWriteHostText(text, out, local);
        return true;
    });
}

TMOX_SCCI_EXPORT bool DestructBranchRepositoryFormattedString(char* branch, char* repository, const char* text) {
    return Guarded([&] {
        // Missing buffers and an empty text are refused before anything is written.
        if (!branch || !repository || !text || !*text) return false;
        bool local = false;
        CZQString b, r;
        // Works on local strings, so a text that does not split leaves both of the caller's
        // buffers untouched.
        if (!DestructBranchRepositoryFormattedString_Internal(b, r, ZazoReadHostText(text, local))) return false;
        ZazoWriteHostText(b, branch, local);
        ZazoWriteHostText(r, repository, local);
        return true;
    });
}

TMOX_SCCI_EXPORT bool ConstructServerAddressFormattedString(const char* address, int64_t port, char* out) {
    return Guarded([&] {
        bool local = false;
        CZQString text;
        // The address is read as an argument of this call, so local is settled before the output
        // is written.
        ConstructServerAddressFormattedString_Internal(ZazoReadHostText(address, local), port, text);
        ZazoWriteHostText(text, out, local);
        return true;
    });
}

TMOX_SCCI_EXPORT bool DestructServerAddressFormattedString(char* address, int64_t* port, const char* text) {
    return Guarded([&] {
        if (!address || !port || !text || !*text) return false;
        bool local = false;
        CZQString a;
        int64_t p = 0;
        const bool split = DestructServerAddressFormattedString_Internal(a, p, ZazoReadHostText(text, local));
        // A failed split still writes the address, as an empty text, while port keeps the caller's
        // value.
        ZazoWriteHostText(split ? a : CZQString(""), address, local);
        if (split) *port = p;
        return split;
    });
}

TMOX_SCCI_EXPORT bool ConstructUsernamePasswordFormattedString(const char* user, const char* password, char* out) {
    return Guarded([&] {
        bool local = false;
        // Both inputs are converted to strings of their own before the output is written.
        const CZQString u = ZazoReadHostText(user, local), p = ZazoReadHostText(password, local);
        CZQString text;
        ConstructUsernamePasswordFormattedString_Internal(u, p, text);
        ZazoWriteHostText(text, out, local);
        return true;
    });
}

TMOX_SCCI_EXPORT bool DestructUsernamePasswordFormattedString(char* user, char* password, const char* text) {
    return Guarded([&] {
        if (!user || !password || !text || !*text) return false;
        bool local = false;
        CZQString u, p;
        // split only decides the answer. Both buffers are written either way, with whatever the
        // two strings hold after the attempt, so a caller has to look at the answer before using
        // them.
        const bool split = DestructUsernamePasswordFormattedString_Internal(u, p, ZazoReadHostText(text, local));
        ZazoWriteHostText(u, user, local);
        ZazoWriteHostText(p, password, local);
        return split;
    });
}

TMOX_SCCI_EXPORT bool DestructDeprecatedUsernameFormattedString(char* user, const char* text) {
    // The raw pointers go straight on; this frame adds only the exception guard.
    return Guarded([&] { return ZazoDestructDeprecatedUsername(user, text); });
}

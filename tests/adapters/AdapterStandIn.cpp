// A stand-in for the integration library that the adapter tests install in
// the application data folder: it exports the shell and web-editor names the
// adapters look up, appends one line per call to $TMOX_STANDIN_LOG and
// answers from the environment:
//   TMOX_STANDIN_<function name>   the return value (default 0 for TSI_, 1 for SCS_/VR_)
//   TMOX_STANDIN_RESULTS           comma-separated 32-bit results / folder flags
//   TMOX_STANDIN_CHECKOUT_NAME     the name SCS_GetCheckoutName writes
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// C linkage keeps the names unmangled, so a lookup by plain name finds them. The visibility
// attribute exports them even from a build that hides symbols by default.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Record(const std::string& line) {
    const char* log = std::getenv("TMOX_STANDIN_LOG");
    if (!log || !*log) return;
    if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// An unset or empty variable gives the default. Text is read as decimal, so "32" gives 32 but
// "0x20" gives 0, which is why the tests pass their bit masks in decimal.
int64_t Answer(const char* name, int64_t otherwise) {
    const std::string key = std::string("TMOX_STANDIN_") + name;
    const char* value = std::getenv(key.c_str());
    return value && *value ? std::strtoll(value, nullptr, 10) : otherwise;
}

// Takes one number per slot and steps over the comma after it: "0,5,1" fills three slots with 0, 5
// and 1, and a fourth would get 0 because the text is used up. A null array is left alone.
void FillResults(int32_t* results, int32_t count) {
    const char* text = std::getenv("TMOX_STANDIN_RESULTS");
    for (int32_t i = 0; results && i < count; ++i) {
        results[i] = 0;
        if (text && *text) {
            char* end = nullptr;
            results[i] = static_cast<int32_t>(std::strtol(text, &end, 10));
            text = (*end == ',') ? end + 1 : end;
        }
    }
}

// Puts a space before each path, so the result can follow a function name directly and is empty
// for a count of zero. Paths are not quoted; one that contains spaces can be recognized only by
// comparing the whole line.
std::string Paths(int64_t count, const char** paths) {
    std::string out;
    for (int64_t i = 0; i < count; ++i) out += std::string(" ") + paths[i];
    return out;
}

// Its address is the context that the connect functions hand out. The value itself is not used.
int g_context = 0;

}  // namespace

STANDIN_EXPORT int64_t TSI_Connect(void** context, const char* hostName) {
    Record(std::string("TSI_Connect ") + hostName);
    // Set whatever the answer below is, so a test can combine any return value with a valid
    // context.
    if (context) *context = &g_context;
    return Answer("TSI_Connect", 0);
}
STANDIN_EXPORT int64_t TSI_Disconnect(void* context) {
    // Records whether the caller gave back the very pointer it got from connecting, so the log
    // also proves that the context was carried through.
    Record(std::string("TSI_Disconnect") + (context == &g_context ? " ctx" : " none"));
    return 0;
}
STANDIN_EXPORT int64_t TSI_UnInit(void* context) {
    Record(std::string("TSI_UnInit") + (context == &g_context ? " ctx" : " none"));
    return 0;
}
// The name is turned into text for both the log line and the environment variable, so the exported
// symbol, its log entry and its answer setting cannot drift apart.
#define STANDIN_TSI_PATHS(NAME, DEFAULT)                                           \
    STANDIN_EXPORT int64_t NAME(void* context, int64_t count, const char** paths) { \
        Record(#NAME + Paths(count, paths));                                        \
        (void)context;                                                              \
        return Answer(#NAME, DEFAULT);                                              \
    }
// The folder flag is logged ahead of the paths, as in "TSI_Get_Mac folder=1 /x/sub".
#define STANDIN_TSI_FOLDER(NAME)                                                               \
    STANDIN_EXPORT int64_t NAME(void* context, int64_t count, const char** paths, int folder) { \
        Record(std::string(#NAME) + " folder=" + std::to_string(folder) + Paths(count, paths)); \
        (void)context;                                                                          \
        return Answer(#NAME, 0);                                                                \
    }
STANDIN_TSI_PATHS(TSI_Add_Mac, 0)
STANDIN_TSI_PATHS(TSI_History_Mac, 0)
STANDIN_TSI_PATHS(TSI_AvailableActions_Mac, 0)
STANDIN_TSI_FOLDER(TSI_Checkin_Mac)
STANDIN_TSI_FOLDER(TSI_Checkout_Mac)
STANDIN_TSI_FOLDER(TSI_Get_Mac)
STANDIN_TSI_FOLDER(TSI_UndoCheckout_Mac)

// Web editor names: every one records its name and its count or flag.
#define STANDIN_SCS(NAME, PARAMS, NOTE)              \
    STANDIN_EXPORT int32_t NAME PARAMS {             \
        Record(std::string(#NAME) + NOTE);           \
        return static_cast<int32_t>(Answer(#NAME, 1)); \
    }
using Ctx = void*;
using Slots = const char*;
STANDIN_EXPORT int32_t SCS_GetAgentInfo(char* name, char*, char*, const char*) {
    Record("SCS_GetAgentInfo");
    if (name) std::strcpy(name, "Tavrin MOX");
    return static_cast<int32_t>(Answer("SCS_GetAgentInfo", 1));
}
STANDIN_EXPORT int32_t SCS_Connect(Ctx* c, const char* site) {
    Record(std::string("SCS_Connect ") + (site ? site : ""));
    // Uses the same address as the other connect function, again regardless of the answer.
    if (c) *c = &g_context;
    return static_cast<int32_t>(Answer("SCS_Connect", 1));
}
// The last macro argument is an expression evaluated inside the generated function, so it can use
// the parameters; they are named just where it does.
STANDIN_SCS(SCS_Disconnect, (Ctx), "")
STANDIN_SCS(SCS_GetRootFolderLength, (Ctx), "")
STANDIN_SCS(SCS_GetFolderListLength, (Ctx, const char*), "")
STANDIN_SCS(SCS_GetErrorMessageLength, (Ctx), "")
STANDIN_SCS(SCS_GetNumNewFeatures, (void), "")
STANDIN_SCS(SCS_Get, (Ctx, Slots, Slots, int32_t n), " " + std::to_string(n))
STANDIN_SCS(SCS_canCheckout, (Ctx, Slots, Slots, int32_t n), " " + std::to_string(n))
STANDIN_SCS(SCS_IsConnected, (Ctx), "")
STANDIN_SCS(SCS_canConnect, (void), "")
STANDIN_SCS(SCS_canGet, (Ctx, Slots, Slots, int32_t), "")
STANDIN_SCS(SCS_canNewFolder, (Ctx, const char*), "")
STANDIN_SCS(SCS_canDelete, (Ctx, Slots, int32_t), "")
STANDIN_SCS(SCS_canRename, (Ctx, const char*), "")
STANDIN_SCS(SCS_SiteDeleted, (const char*), "")
STANDIN_SCS(SCS_Put, (Ctx, Slots, Slots, int32_t n, int32_t w), " " + std::to_string(n) + " writable=" + std::to_string(w))
STANDIN_SCS(VR_History, (Ctx, Slots, Slots, int32_t n), " " + std::to_string(n))
STANDIN_SCS(VR_canHistory, (Ctx, Slots, Slots, int32_t n), " " + std::to_string(n))

STANDIN_EXPORT int32_t SCS_Checkin(Ctx, Slots, Slots, int32_t* results, int32_t n, int32_t w) {
    Record("SCS_Checkin " + std::to_string(n) + " writable=" + std::to_string(w));
    // The results do not depend on the return value, so a test can pair a failing answer with any
    // result numbers.
    FillResults(results, n);
    return static_cast<int32_t>(Answer("SCS_Checkin", 1));
}
#define STANDIN_RESULTS(NAME)                                                  \
    STANDIN_EXPORT int32_t NAME(Ctx, Slots, Slots, int32_t* results, int32_t n) { \
        Record(std::string(#NAME) + " " + std::to_string(n));                  \
        FillResults(results, n);                                               \
        return static_cast<int32_t>(Answer(#NAME, 1));                         \
    }
STANDIN_RESULTS(SCS_Checkout)
STANDIN_RESULTS(SCS_UndoCheckout)
STANDIN_EXPORT int32_t SCS_GetFolderList(Ctx, const char*, void*, int32_t* flags, int32_t n) {
    Record("SCS_GetFolderList " + std::to_string(n));
    // The record buffer is an unnamed parameter and is not written; the flags come from the same
    // variable as the results of the checkout functions.
    FillResults(flags, n);
    return static_cast<int32_t>(Answer("SCS_GetFolderList", 1));
}
STANDIN_EXPORT int32_t SCS_GetCheckoutName(Ctx, char* name, char* email) {
    Record("SCS_GetCheckoutName");
    const char* own = std::getenv("TMOX_STANDIN_CHECKOUT_NAME");
    if (name) std::strcpy(name, own ? own : "");
    // A fixed, non-empty text: a caller that finds the field empty did not get its answer from
    // here.
    if (email) std::strcpy(email, "someone@example.invalid");
    return static_cast<int32_t>(Answer("SCS_GetCheckoutName", 1));
}

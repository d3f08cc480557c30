// The issue tracker's add-in entry points: each converts the host's
// arguments, calls the tracker adapter, copies the results back, writes its
// trace line and maps the adapter's status to the provider's return codes.
// None lets an exception out.
#include <cstring>
#include <memory>
#include <type_traits>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CZazoTracer.h"
#include "integration/entry/TavrinMOXSCCITracker.h"
#include "integration/shell/CCommandAndControl_shellint.h"
#include "integration/status/ZazoReturnCodes.h"
#include "integration/tracker/CCommandAndControl_vudur.h"
#include "integration/tracker/ZazoTrackerListText.h"
#include "integration/webeditor/CCommandAndControl_mdw.h"

// Every exported function carries this, so its name is unmangled and visible to a host that looks
// it up at run time.
#define TMOX_SCCI_EXPORT extern "C" __attribute__((visibility("default")))

// The Java hosts' adapter, where this library has it (weak: resolved only
// when the Java natives are linked in). One process serves one family.
extern void* g_pcommandcontroljnimacosx __attribute__((weak, visibility("hidden")));

// The host's text output is called with the context's own type.
static_assert(std::is_same_v<ZQTextOutFunction, CConnectionContext::TextOutFunction>);

namespace {

// Returned to the host as it stands, without passing through ConvertToSCCRTNCodes.
constexpr int64_t kNoAdapter = 71;
// Stands in for an adapter status after a caught exception, so that failures take the same mapping
// as ordinary statuses.
constexpr uint8_t kException = 255;
// Passed by the entry points whose signature has no item type, when they forward to their longer
// form.
constexpr uint32_t kDefaultItemType = 0x64666374u;
// Used when the host gives no type name; ZQCheckInWithPrompt also uses it for an empty one.
const char* const kDefaultTypeName = "Defect";
const char* const kDefaultTrackerName = "Brin Del";

// The address test must come before the value test: an unresolved weak symbol has a null address,
// and reading the variable then would crash. Where it is resolved, the second test asks whether
// that adapter has been made.
bool OtherFamilyActive() {
    return (&g_pcommandcontroljnimacosx && g_pcommandcontroljnimacosx) || g_pcommandcontrolmdw ||
           g_pcommandcontrolshellint;
}

// A result text that does not fit a buffer without a length.
struct ResultTooLong {};

CConnectionContext* Context(void* context) { return static_cast<CConnectionContext*>(context); }

// Null and "" both become an empty text, so the adapter cannot tell them apart. Where the
// difference matters, the pointer has to be tested first, as TextOr does.
CZQString Text(const char* text) { return text ? CZQString::fromUTF8(text) : CZQString(); }

// An in/out buffer's current content: up to its NUL, never past its length.
CZQString BufferText(const char* buffer, int64_t length) {
    if (!buffer || length <= 0) return CZQString();
    // The search is bounded by the length because the host's buffer need not be terminated. With
    // length 8, "ab" followed by a NUL gives 2 bytes, while eight bytes without a NUL give all 8.
    const void* nul = std::memchr(buffer, '\0', static_cast<size_t>(length));
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buffer) : static_cast<size_t>(length);
    return CZQString::fromUTF8(buffer, static_cast<unsigned int>(n));
}

// Only a null pointer takes the fallback; an empty text from the host stays empty.
CZQString TextOr(const char* text, const char* fallback) { return Text(text ? text : fallback); }

// Callers write *Files(...) as an argument: the temporary owner lives until that full call ends,
// so the reference is good during the operation and not after it.
std::unique_ptr<CZQStringList> Files(const char** files, int64_t count) {
    auto list = std::make_unique<CZQStringList>();
    // A null array gives an empty list, and a null entry is added as an empty text.
    for (int64_t i = 0; files && i < count; ++i) list->AddStringToList(Text(files[i]));
    return list;
}

// The host's list callbacks answer a bool, the context's lists call a
// function answering a long: each host callback is reached through one of
// these, of the context's type, with the host's function and data as its
// data (a call through another function type would be undefined).
struct HostList {
    // Instances sit on the stack of the entry point, so the adapter may use the pointer only while
    // that call is running.
    ZQListFunction function;
    void* data;
};
long CallHostList(void* host, bool include, long status, const char* path) {
    const auto* list = static_cast<const HostList*>(host);
    // Turns the bool into exactly 1 or 0. The host's function is called without a null test, which
    // is why ZQPopulateList hands over this wrapper only when there is a callback.
    return list->function(list->data, include, status, path) ? 1 : 0;
}
struct HostChangelist {
    ZQChangelistFunction function;
    void* data;
};
// Follows the same pattern for a callback of two texts, and depends in the same way on
// ZQPopulateChangelist to filter out a null function.
long CallHostChangelist(void* host, const char* first, const char* second) {
    const auto* list = static_cast<const HostChangelist*>(host);
    return list->function(list->data, first, second) ? 1 : 0;
}

// The text's bytes, at most limit of them, never ending inside a character.
size_t CutLength(const CZQString& text, size_t limit) {
    // Here bytes[n] is the first byte left out. If it is a UTF-8 continuation byte, the cut would
    // split a character, so n moves back to that character's lead byte. Take "a" plus U+00E9,
    // bytes 61 C3 A9, with limit 2: bytes[2] is A9, so n becomes 1; bytes[1] is C3, a lead byte,
    // so the result is 1 and only "a" is kept.
    const char* bytes = text.GetSafeStringPtr();
    size_t n = text.GetLength();
    if (n <= limit) return n;
    n = limit;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    return n;
}

// An in/out buffer with its length: the text cut to the length less one.
void CopyBack(const CZQString& text, char* buffer, int64_t length) {
    // The test for a positive length also keeps length - 1 from going negative and turning into a
    // huge size_t.
    if (!buffer || length <= 0) return;
    // With length 8, a ten-byte ASCII text is cut to 7 bytes plus the terminator. With length 1
    // nothing but the terminator is written. The host gets no sign that a text was cut.
    const size_t n = CutLength(text, static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.GetSafeStringPtr(), n);
    buffer[n] = '\0';
}

// A buffer without a length: the whole text, or ResultTooLong.
void CopyWhole(const CZQString& text, char* buffer) {
    if (!buffer) return;
    // The terminator counts, so a text of exactly TMOX_ZQ_RESULT_BUFFER_BYTES - 1 bytes still
    // fits. The host must supply at least that many bytes, because the function has no length to
    // check against. The test precedes the copy, so a text that is too long leaves the buffer
    // untouched.
    if (text.GetLength() + 1 > TMOX_ZQ_RESULT_BUFFER_BYTES) throw ResultTooLong();
    std::memcpy(buffer, text.GetSafeStringPtr(), text.GetLength());
    buffer[text.GetLength()] = '\0';
}

void Trace(CConnectionContext* context, const char* method, uint8_t status, bool success) {
    // Tracing is skipped without a context or tracer, which lets Run call this for a null context.
    if (!context || !context->GetTracer()) return;
    const CZQString& caller = context->GetCallerApp();
    context->GetTracer()->WriteMethodCallTrace(method, caller.GetSafeStringPtr(), status, success, 0);
}

// The default test for Run. It affects the trace line alone, not the code returned.
bool Succeeded(uint8_t status) { return status == 0; }

// The common frame: 71 without the adapter, the traced and mapped status,
// -15 after an exception.
template <class F>
int64_t Run(void* context, const char* method, F call, bool (*succeeded)(uint8_t) = Succeeded) {
    // Returned before anything is converted or traced, so a host that calls before ZQInitialize
    // leaves no trace line.
    if (!g_pcommandcontrolzqpro) return kNoAdapter;
    try {
        const uint8_t status = call(*g_pcommandcontrolzqpro);
        // The trace carries the adapter's raw status and the host gets the mapped one, so the two
        // numbers can differ for the same call.
        Trace(Context(context), method, status, succeeded(status));
        return ConvertToSCCRTNCodes(status);
    } catch (...) {
        // Reached for failures in argument conversion, the adapter, copying back or tracing. No
        // trace line is added here.
        return ConvertToSCCRTNCodes(kException);
    }
}

// A host text handed on as it is and read only inside the frame.
struct HostText {
    // The conversion to CZQString happens when OnFiles calls the adapter, inside Run's try.
    // Passing a CZQString from the entry point would move the conversion outside it, where an
    // exception would escape to the host.
    const char* text;
    operator CZQString() const { return Text(text); }
};

// The frame of an adapter operation on the host's file list; the other
// arguments follow the list.
template <class... Parameters, class... Arguments>
int64_t OnFiles(void* context, const char* method,
                uint8_t (CCommandAndControl_vudur::*operation)(CConnectionContext*, QWidget*, const CZQStringList&,
                                                               Parameters...),
                const char** files, int64_t count, Arguments... arguments) {
    // The list is built inside the lambda so that its failures are caught as well. The parent
    // window is always null, and the remaining arguments must match the operation's parameters
    // after the list, in order.
    return Run(context, method, [&](CCommandAndControl_vudur& a) {
        return (a.*operation)(Context(context), nullptr, *Files(files, count), arguments...);
    });
}

}  // namespace

// Creates the tracker adapter on first use, and the other entry points that need the adapter
// answer 71 until it has run. The provider name and path label are in/out buffers, while the
// capabilities are pure output.
TMOX_SCCI_EXPORT int64_t ZQInitialize(void** context, void*, const char* callerName, char* providerName,
                                      int64_t providerNameLength, int64_t* capabilities, char* auxPathLabel,
                                      int64_t auxPathLabelLength, int64_t* checkoutCommentLength,
                                      int64_t* commentLength) {
    // Checked before the adapter is made, so a process already serving a shell, Java or web editor
    // host is refused with 71 and gets no tracker adapter.
    if (OtherFamilyActive()) return kNoAdapter;
    try {
        // One adapter serves all contexts. It is kept even if Initialize below fails, and the next
        // call uses it again.
        if (!g_pcommandcontrolzqpro) g_pcommandcontrolzqpro = new CCommandAndControl_vudur;
        CZQString provider = BufferText(providerName, providerNameLength);
        CZQString label = BufferText(auxPathLabel, auxPathLabelLength);
        uint64_t words = 0;
        // The capability bits go through an unsigned local because the host's variable is signed.
        // When the host passes no variable, the adapter is told so by a null pointer.
        const uint8_t status = g_pcommandcontrolzqpro->Initialize(
            reinterpret_cast<void**>(context), nullptr, Text(callerName), provider, capabilities ? &words : nullptr,
            label, checkoutCommentLength, commentLength);
        if (capabilities && status == 0) *capabilities = static_cast<int64_t>(words);
        // On failure the host's two buffers and its capabilities keep their earlier content.
        if (status == 0) {
            CopyBack(provider, providerName, providerNameLength);
            CopyBack(label, auxPathLabel, auxPathLabelLength);
        }
        // The trace has to wait until after Initialize, since the context that holds the tracer
        // comes out of that call.
        if (context && *context) Trace(Context(*context), "I", status, status == 0);
        return ConvertToSCCRTNCodes(status);
    } catch (...) {
        return ConvertToSCCRTNCodes(kException);
    }
}

// Does not use Run: the trace must be written ahead of the operation, and success is reported as 0
// with no status from the adapter.
TMOX_SCCI_EXPORT int64_t ZQUninitialize(void* context) {
    if (!g_pcommandcontrolzqpro) return kNoAdapter;
    try {
        CConnectionContext* c = Context(context);
        // Traced first because the line needs the context's tracer and caller name, which should
        // not be touched once the context has been uninitialized.
        if (c) Trace(c, "U", 0, true);
        // A null context is passed on as well. The adapter object stays in place, so a later
        // ZQInitialize does not build a new one.
        g_pcommandcontrolzqpro->Uninitialize(c);
        return 0;
    } catch (...) {
        return ConvertToSCCRTNCodes(kException);
    }
}

TMOX_SCCI_EXPORT int64_t ZQOpenProject(void* context, void*, char* user, int64_t userLength, char* projectName,
                                       int64_t projectNameLength, const char* localProjectPath, char* auxProjectPath,
                                       int64_t auxProjectPathLength, const char* comment, ZQTextOutFunction textOut,
                                       int64_t options) {
    return Run(context, "OP", [&](CCommandAndControl_vudur& a) {
        // The locals start with the buffers' present content, so whatever the adapter leaves
        // unchanged is written back as it was, cut to the buffer if need be.
        CZQString u = BufferText(user, userLength), p = BufferText(projectName, projectNameLength);
        CZQString aux = BufferText(auxProjectPath, auxProjectPathLength);
        const uint8_t status =
            a.OpenProject(Context(context), nullptr, u, p, Text(localProjectPath), aux, Text(comment),
                          textOut, options);
        // Written back whatever the status is, unlike ZQInitialize. If the adapter throws, these
        // lines are not reached and the buffers stay as they were.
        CopyBack(u, user, userLength);
        CopyBack(p, projectName, projectNameLength);
        CopyBack(aux, auxProjectPath, auxProjectPathLength);
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQCloseProject(void* context) {
    // Only the trace and the mapping are added here; the context is not cleared for the host.
    return Run(context, "CP", [&](CCommandAndControl_vudur& a) { return a.CloseProject(Context(context)); });
}

TMOX_SCCI_EXPORT int64_t ZQGetProjPath(void* context, void*, char* user, int64_t userLength, char* projectName,
                                       int64_t projectNameLength, char* localPath, int64_t localPathLength,
                                       char* auxProjectPath, int64_t auxProjectPathLength, bool allowChangePath,
                                       bool* newProject) {
    return Run(context, "GPP", [&](CCommandAndControl_vudur& a) {
        // All four buffers are read before the call and written after it, each with its own
        // length. The newProject pointer skips this and goes to the adapter directly.
        CZQString u = BufferText(user, userLength), p = BufferText(projectName, projectNameLength);
        CZQString l = BufferText(localPath, localPathLength), aux = BufferText(auxProjectPath, auxProjectPathLength);
        const uint8_t status = a.GetProjPath(Context(context), nullptr, u, p, l, aux, allowChangePath, newProject);
        CopyBack(u, user, userLength);
        CopyBack(p, projectName, projectNameLength);
        CopyBack(l, localPath, localPathLength);
        CopyBack(aux, auxProjectPath, auxProjectPathLength);
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQGet(void* context, void*, const char** files, int64_t count, int64_t options,
                               const char* optionsText) {
    // The options text is wrapped in HostText, not converted here, so that a failing conversion
    // stays inside the frame.
    return OnFiles(context, "G", &CCommandAndControl_vudur::Get, files, count, options, HostText{optionsText});
}

TMOX_SCCI_EXPORT int64_t ZQGetWithPrompt(void* context, void*, const char** files, int64_t count,
                                         bool* showOnlyOnShift, char* result, int64_t resultLength) {
    // Uses Run and not OnFiles, because the result text has to be copied into the host's buffer
    // after the operation. It shares its trace name with ZQGet.
    return Run(context, "G", [&](CCommandAndControl_vudur& a) {
        CZQString text = BufferText(result, resultLength);
        const uint8_t status = a.GetWithPrompt(Context(context), nullptr, *Files(files, count), showOnlyOnShift, text);
        if (result) CopyBack(text, result, resultLength);
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQCheckout(void* context, void*, const char** files, int64_t count, const char* comment,
                                    int64_t options, const char* optionsText) {
    // After the list the adapter expects comment, options, options text; both texts are of one
    // type, so a swap would go unnoticed by the compiler.
    return OnFiles(context, "CO", &CCommandAndControl_vudur::Checkout, files, count, HostText{comment}, options,
                   HostText{optionsText});
}

TMOX_SCCI_EXPORT int64_t ZQCheckOutWithPrompt(void* context, void*, const char** files, int64_t count,
                                              bool* showOnlyOnShift) {
    // The flag pointer goes to the adapter untouched, and the trace name is the same as for
    // ZQCheckout.
    return OnFiles(context, "CO", &CCommandAndControl_vudur::CheckOutWithPrompt, files, count, showOnlyOnShift);
}

TMOX_SCCI_EXPORT int64_t ZQUncheckout(void* context, void*, const char** files, int64_t count, int64_t options,
                                      const char* optionsText) {
    // Has no comment argument, unlike checkout and checkin.
    return OnFiles(context, "UC", &CCommandAndControl_vudur::Uncheckout, files, count, options,
                   HostText{optionsText});
}

TMOX_SCCI_EXPORT int64_t ZQUndoCheckOutWithPrompt(void* context, void*, const char** files, int64_t count,
                                                  bool* showOnlyOnShift) {
    // Traced under the name of ZQUncheckout, so the prompt form cannot be told apart by the trace
    // name.
    return OnFiles(context, "UC", &CCommandAndControl_vudur::UndoCheckOutWithPrompt, files, count,
                   showOnlyOnShift);
}

TMOX_SCCI_EXPORT int64_t ZQCheckin(void* context, void*, const char** files, int64_t count, const char* comment,
                                   int64_t options, const char* optionsText) {
    return OnFiles(context, "CI", &CCommandAndControl_vudur::Checkin, files, count, HostText{comment}, options,
                   HostText{optionsText});
}

// Takes one file and no list, hence Run directly. The extra predicate changes the trace line only:
// status 6 still goes through the mapping and reaches the host as its mapped code.
TMOX_SCCI_EXPORT int64_t ZQDiff(void* context, void*, const char* file, int64_t options, const char* optionsText) {
    // Status 6 is traced as a success too.
    return Run(
        context, "D",
        [&](CCommandAndControl_vudur& a) {
            return a.Diff(Context(context), nullptr, Text(file), options, Text(optionsText));
        },
        [](uint8_t status) { return status == 0 || status == 6; });
}

TMOX_SCCI_EXPORT int64_t ZQHistory(void* context, void*, const char** files, int64_t count, int64_t options,
                                   const char* optionsText) {
    // Lives in the entry point, outside the frame, because it is read after the frame has
    // returned. A result of 0 with changed set becomes 5, 0 without it stays 0, and a failure
    // keeps its own code even if changed was set.
    bool changed = false;
    const int64_t result =
        OnFiles(context, "H", &CCommandAndControl_vudur::History, files, count, options, HostText{optionsText},
                &changed);
    // Only status 0 maps to 0.
    return result == 0 && changed ? 5 : result;
}

TMOX_SCCI_EXPORT int64_t ZQQueryInfo(void* context, const char** files, int64_t count, int64_t* statuses) {
    // The statuses array belongs to the host and is passed on without a check or a reset.
    return OnFiles(context, "QI", &CCommandAndControl_vudur::QueryInfo, files, count, statuses);
}

TMOX_SCCI_EXPORT int64_t ZQPopulateList(void* context, int32_t command, const char** files, int64_t count,
                                        ZQListFunction callback, void* callerData, int64_t* statuses,
                                        int64_t options) {
    // Must outlive the operation, since the adapter receives its address as the callback data.
    HostList host{callback, callerData};
    return Run(context, "PL", [&](CCommandAndControl_vudur& a) {
        // A missing host callback is passed on as a null function, so the wrapper is not entered
        // with nothing to call.
        return a.PopulateList(Context(context), command, *Files(files, count), callback ? &CallHostList : nullptr,
                              &host, statuses, options);
    });
}

// Stands outside Run because the adapter answers a long that goes back to the host unmapped; Run
// would narrow it to a uint8_t and convert it.
TMOX_SCCI_EXPORT int64_t ZQGetCommandOptions(void* context, void*, int32_t command, char** optionsText) {
    if (!g_pcommandcontrolzqpro) return kNoAdapter;
    try {
        const long result = g_pcommandcontrolzqpro->GetCommandOptions(Context(context), nullptr, command, optionsText);
        // The trace records 0 and success whatever the result was, since the result is not an
        // adapter status.
        Trace(Context(context), "GCO", 0, true);
        return result;
    } catch (...) {
        return ConvertToSCCRTNCodes(kException);
    }
}

// The full form of check-in with a linked item; ZQCheckinAndLinkWithDefect fills in the type and
// tracker and ends up here.
TMOX_SCCI_EXPORT int64_t ZQCheckinAndLinkWithDefect2(void* context, void*, const char** files, int64_t count,
                                                     uint64_t firstItemId, uint64_t secondItemId,
                                                     const char* trackerAddress, uint64_t trackerPort,
                                                     const char* projectName, const char* summary,
                                                     const char* description, const char* comment, int64_t options,
                                                     const char* optionsText, uint32_t itemType,
                                                     const char* itemTypeName, const char* trackerName) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // The adapter takes the comment and options ahead of the item ids, whereas the host's
        // order has them last. The two ids are both uint64_t, so a mix-up would compile; keep
        // first before second.
        return a.CheckinAndLinkWithDefect(Context(context), nullptr, *Files(files, count), Text(comment), options,
                                          Text(optionsText), firstItemId, secondItemId, Text(trackerAddress),
                                          trackerPort, Text(projectName), Text(summary), Text(description), itemType,
                                          TextOr(itemTypeName, kDefaultTypeName),
                                          TextOr(trackerName, kDefaultTrackerName));
    });
}

TMOX_SCCI_EXPORT int64_t ZQCheckinAndLinkWithDefect(void* context, void* window, const char** files, int64_t count,
                                                    uint64_t firstItemId, uint64_t secondItemId,
                                                    const char* trackerAddress, uint64_t trackerPort,
                                                    const char* projectName, const char* summary,
                                                    const char* description, const char* comment, int64_t options,
                                                    const char* optionsText) {
    // Needs no try or adapter check of its own, because it only passes plain values and the longer
    // form does both.
    return ZQCheckinAndLinkWithDefect2(context, window, files, count, firstItemId, secondItemId, trackerAddress,
                                       trackerPort, projectName, summary, description, comment, options, optionsText,
                                       kDefaultItemType, kDefaultTypeName, kDefaultTrackerName);
}

TMOX_SCCI_EXPORT int64_t ZQCheckInWithPrompt(void* context, void*, const char** files, char** results, int64_t count,
                                             uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                                             uint64_t trackerPort, const char* projectName, const char* summary,
                                             const char* description, uint32_t itemType, const char* itemTypeName,
                                             const char* trackerName, const char* initialComment) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // Here an empty name takes the default as well, while TextOr would keep it empty.
        const CZQString typeName = itemTypeName && *itemTypeName ? Text(itemTypeName) : Text(kDefaultTypeName);
        const CZQString tracker = trackerName && *trackerName ? Text(trackerName) : Text("Brindel");
        CZQStringList list;
        const uint8_t status = a.CheckInWithPrompt(
            Context(context), nullptr, *Files(files, count), firstItemId, secondItemId, Text(trackerAddress),
            trackerPort, Text(projectName), Text(summary), Text(description), itemType, typeName, tracker,
            Text(initialComment), list);
        const int64_t n = list.GetCount();
        // Results are copied only after success and only when they fit the host's array of count
        // entries. With count 3, two texts fill results[0] and results[1] and leave results[2]
        // alone; four texts copy nothing.
        if (status == 0 && results && n >= 1 && n <= count) {
            for (int64_t i = 0; i < n; ++i) {
                // The list counts from 1 and the host's array from 0: i = 0 reads string 1 into
                // results[0].
                const CZQString* text = list.GetStringAt(static_cast<uint32_t>(i + 1));
                // An empty text leaves the host's slot as it was and does not clear it. Every
                // non-null slot must have room for TMOX_ZQ_RESULT_BUFFER_BYTES.
                if (text && !text->IsEmpty()) CopyWhole(*text, results[i]);
            }
        }
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQAttachChangelist(void* context, void*, char* ids, char* names, char* branches,
                                            uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                                            uint64_t trackerPort, const char* projectName, const char* summary,
                                            const char* description, bool* allCommitted, uint32_t itemType,
                                            const char* itemTypeName, const char* trackerName) {
    // Cleared ahead of the frame so that the flag reads false if the call fails early or throws.
    // Without an adapter it is left alone, as the call then does nothing but answer 71.
    if (allCommitted && g_pcommandcontrolzqpro) *allCommitted = false;
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        CZQStringList idList, nameList, branchList;
        const uint8_t status = a.AttachChangelist(
            Context(context), nullptr, idList, nameList, branchList, firstItemId, secondItemId, Text(trackerAddress),
            trackerPort, Text(projectName), Text(summary), Text(description), allCommitted, itemType,
            TextOr(itemTypeName, kDefaultTypeName), TextOr(trackerName, kDefaultTrackerName));
        // The id list decides, not the status: with no ids the three buffers keep their content,
        // and with ids they are written even after a nonzero status.
        if (idList.GetCount() > 0) {
            const CZQString idText = ZazoListText(idList), nameText = ZazoListText(nameList),
                            branchText = ZazoListText(branchList);
            // All three fit before any is written.
            for (const CZQString* t : {&idText, &nameText, &branchText})
                if (t->GetLength() + 1 > TMOX_ZQ_RESULT_BUFFER_BYTES) throw ResultTooLong();
            // After the loop above, the length test in CopyWhole can no longer throw, so the host
            // does not end up with ids but no matching names or branches. A null buffer is
            // skipped.
            CopyWhole(idText, ids);
            CopyWhole(nameText, names);
            CopyWhole(branchText, branches);
        }
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQPopulateChangelist(void* context, const char* mainline, int64_t changelistId,
                                              ZQChangelistFunction callback, void* callerData, int64_t options) {
    // Kept on this stack frame for the length of the call, as in ZQPopulateList.
    HostChangelist host{callback, callerData};
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // The host's id has 64 bits and the adapter's 32, so ids are expected in the range 0 to
        // 4294967295; the same holds for the changelist functions that follow.
        return a.PopulateChangelist(Context(context), Text(mainline), static_cast<uint32_t>(changelistId),
                                    callback ? &CallHostChangelist : nullptr, &host, options);
    });
}

TMOX_SCCI_EXPORT int64_t ZQIsChangelistCommitted(void* context, void*, const char* mainline, int64_t changelistId,
                                                 bool* committed) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // The adapter writes the answer directly through the host's pointer. The returned code
        // tells only how the query went, not whether the changelist is committed.
        return a.IsChangelistCommitted(Context(context), nullptr, Text(mainline),
                                       static_cast<uint32_t>(changelistId), committed);
    });
}

TMOX_SCCI_EXPORT int64_t ZQCommitChangelist(void* context, void*, const char* mainline, int64_t changelistId) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // Shares the trace name of the check-in calls, as do the other changelist functions, so
        // the name alone does not identify the operation.
        return a.CommitChangelist(Context(context), nullptr, Text(mainline), static_cast<uint32_t>(changelistId));
    });
}

TMOX_SCCI_EXPORT int64_t ZQViewChangelist(void* context, void*, const char* mainline, int64_t changelistId) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // The adapter wants a place for this flag, but it is dropped here; unlike ZQHistory, the
        // host gets the mapped status alone.
        bool changed = false;
        return a.ViewChangelist(Context(context), nullptr, Text(mainline), static_cast<uint32_t>(changelistId),
                                &changed);
    });
}

TMOX_SCCI_EXPORT int64_t ZQQueryChangelist(void* context, void*, char* branch, const char* mainline,
                                           int64_t changelistId) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // Pure output: the host's branch buffer is not read, so its earlier content does not reach
        // the adapter.
        CZQString text;
        const uint8_t status =
            a.QueryChangelist(Context(context), nullptr, text, Text(mainline), static_cast<uint32_t>(changelistId));
        // Copied whatever the status, so an empty text turns the buffer into an empty string. A
        // text too long for it changes the result to the exception code.
        CopyWhole(text, branch);
        return status;
    });
}

TMOX_SCCI_EXPORT int64_t ZQDetachChangelist2(void* context, void*, const char* first, const char* second,
                                             uint32_t itemType, uint8_t* itemBytes, uint64_t firstItemId,
                                             uint64_t secondItemId, const char* trackerAddress,
                                             uint64_t trackerPort, const char* projectName) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        CZQStringList firstList, secondList;
        // The host passes two texts, and the adapter wants two lists. Both are filled in one step,
        // before the adapter is called, and a failure here ends in the frame's exception path.
        ZazoReadListTexts(Text(first), Text(second), firstList, secondList);
        return a.DetachChangelist(Context(context), nullptr, firstList, secondList, itemType, itemBytes,
                                  firstItemId, secondItemId, Text(trackerAddress), trackerPort,
                                  Text(projectName));
    });
}

TMOX_SCCI_EXPORT int64_t ZQDetachChangelist(void* context, void* window, const char* first, const char* second,
                                            uint64_t firstItemId, uint64_t secondItemId, const char* trackerAddress,
                                            uint64_t trackerPort, const char* projectName) {
    // Null stands for the item bytes that this shorter form has no parameter for, next to the
    // default item type.
    return ZQDetachChangelist2(context, window, first, second, kDefaultItemType, nullptr, firstItemId, secondItemId,
                               trackerAddress, trackerPort, projectName);
}

TMOX_SCCI_EXPORT int64_t ZQGetChangelist(void* context, void*, const char* mainline, int64_t changelistId) {
    return Run(context, "CI", [&](CCommandAndControl_vudur& a) {
        // Hands over the mainline and id only; the host gets back nothing but the mapped status.
        return a.GetChangelist(Context(context), nullptr, Text(mainline), static_cast<uint32_t>(changelistId));
    });
}

namespace {

// Serves both flags, with sso choosing which one. It works on the context and not on the adapter,
// so it neither answers 71 nor writes a trace line.
int64_t SetFlag(void* context, bool on, bool sso) {
    try {
        CConnectionContext* c = Context(context);
        // A null context counts as success and changes nothing, not even the saved configuration.
        if (!c) return 0;
        CMOXComms* comms = c->GetDocument().Comms();
        // The connection object may be absent; the saved configuration below is updated in either
        // case.
        if (comms) sso ? comms->SetUseSSO(on) : comms->SetUseExAuth(on);
        // Exactly one of the two flag pointers is set and the other arguments are null. For sso
        // the second argument points to on, otherwise the third does. The pointer refers to this
        // function's parameter, so it is valid only during the call.
        CMOXClientDoc::SetSavedConnectionConfig(nullptr, sso ? &on : nullptr, sso ? nullptr : &on, nullptr, nullptr,
                                                nullptr, nullptr, nullptr);
        return 0;
    } catch (...) {
        return ConvertToSCCRTNCodes(kException);
    }
}

int64_t GetFlag(void* context, bool* on, bool sso) {
    try {
        CConnectionContext* c = Context(context);
        // With a null argument the answer is 0 and the host's variable is not written.
        if (!c || !on) return 0;
        // GetConnectionParameters hands out all its values together, so the ones not needed here
        // still require a place.
        CZQString address, key, user, password, description;
        int64_t port = 0;
        // Both flags start as false, so without a connection object the context's own flag decides
        // alone.
        bool useSSO = false, useExAuth = false, compress = false;
        CMOXComms* comms = c->GetDocument().Comms();
        if (comms)
            comms->GetConnectionParameters(address, port, key, user, password, description, useSSO, useExAuth,
                                           compress);
        // Either source is enough: a false flag on the connection and a true one on the context
        // give true. The context is asked only when the connection's flag is false.
        const bool set = sso ? useSSO : useExAuth;
        *on = set || (sso ? c->GetIsSSO() : c->GetIsExAuth());
        return 0;
    } catch (...) {
        return ConvertToSCCRTNCodes(kException);
    }
}

}  // namespace

// In these four wrappers the last argument selects the flag: true for SSO, false for ExAuth. Their
// context must be a real one or null, since it is cast without a check.
TMOX_SCCI_EXPORT int64_t ZQSetSSO(void* context, bool on) { return SetFlag(context, on, true); }
TMOX_SCCI_EXPORT int64_t ZQGetSSO(void* context, bool* on) { return GetFlag(context, on, true); }
TMOX_SCCI_EXPORT int64_t ZQSetExAuth(void* context, bool on) { return SetFlag(context, on, false); }
TMOX_SCCI_EXPORT int64_t ZQGetExAuth(void* context, bool* on) { return GetFlag(context, on, false); }
// A plain constant that needs neither adapter nor context, so it can be called before
// ZQInitialize.
TMOX_SCCI_EXPORT int32_t ZQGetVersion(void) { return 12; }

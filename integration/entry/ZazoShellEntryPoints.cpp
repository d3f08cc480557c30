// The shell extension's entry points: each converts the path array, calls
// the one shell adapter, writes its trace lines and turns any exception into
// -15 (0 for the available actions).
#include "integration/entry/TavrinMOXShell.h"

#include <QString>
#include <exception>

#include "integration/core/ZazoTrace.h"
#include "integration/shell/CCommandAndControl_shellint.h"

// C linkage keeps the exported names unmangled, so a host can look them up by plain name, and it
// also rules out overloads, which is why the forms of one operation differ by suffix. The
// visibility attribute exports the symbol even when the library is built with hidden symbols by
// default.
#define TMOX_SCCI_EXPORT extern "C" __attribute__((visibility("default")))

// Shared by all contexts and visible outside this unit: the tracker's entry points test it to
// learn whether the shell family is in use. It stays null until the first TSI_Connect succeeds in
// making the adapter, and no function here deletes it.
CCommandAndControl_shellint* g_pcommandcontrolshellint = nullptr;

namespace {

// Negative on purpose of range: Frame holds adapter statuses in a uint8_t, 0 to 255, so -15 can
// only mean that an exception was caught. Actions relies on this.
constexpr int64_t kInternalFailure = -15;
// Must stay within 0 to 255, because Frame passes it through a uint8_t before returning it.
constexpr int64_t kNoAdapter = 71;

// UTF-8 paths, each brought to NFC (a null entry is an empty path).
void UTF8ToStringList(const char** paths, int64_t count, CZQStringList& list) {
    // A null array gives an empty list whatever the count says, and a zero or negative count does
    // the same.
    for (int64_t i = 0; paths && i < count; ++i) {
        // NFC joins decomposed characters, as macOS file names may contain: "e" followed by U+0301
        // becomes the single U+00E9. Without this step the same visible name could compare unequal
        // to a composed one.
        const QString path = QString::fromUtf8(paths[i] ? paths[i] : "").normalized(QString::NormalizationForm_C);
        // The temporary byte array lives until the end of this statement, so the pointer from
        // constData is valid for the whole conversion but must not be stored.
        list.AddStringToList(CZQString::fromUTF8(path.toUtf8().constData()));
    }
}

// UTF-16 paths, converted unchanged.
void UCS2ToStringList(const TSI_UTF16** paths, int64_t count, CZQStringList& list) {
    // Same rule as for UTF-8: a null array or a count below 1 yields an empty list.
    for (int64_t i = 0; paths && i < count; ++i) {
        CZQString path;
        // A null entry is skipped here but still added below as an empty path, so it is not
        // silently dropped from the sequence.
        if (paths[i]) path.AppendUCS2(reinterpret_cast<const unsigned short*>(paths[i]));
        list.AddStringToList(path);
    }
}

// The common frame: begin line, conversion, operation, result line.
template <class Paths, class Convert, class Op>
int64_t Frame(const char* method, void* context, int64_t count, Paths paths, Convert convert, Op op) {
    // The list is built inside the try, so a failure while converting paths or allocating also
    // ends as -15 and does not cross the C boundary into the host.
    try {
        CZQStringList list;
        // Written before the conversion, so a call that fails while reading its paths still leaves
        // a begin line, followed by the exception line.
        WriteTrace_MethodBegin(context, method);
        convert(paths, count, list);
        // The operations dereference the global pointer without a test of their own, and this
        // check is what makes that valid. Without an adapter the call is still traced, with status
        // 71 and not as a success.
        const uint8_t status = g_pcommandcontrolshellint ? op(list) : kNoAdapter;
        WriteTrace_MethodResult(context, method, status, status == 0, 0);
        return status;
    } catch (...) {
        WriteTrace_MethodException(context, method);
        return kInternalFailure;
    }
}

using FolderOperation = uint8_t (CCommandAndControl_shellint::*)(void*, const CZQStringList&, bool, bool, void*);
using PlainOperation = uint8_t (CCommandAndControl_shellint::*)(void*, const CZQStringList&, bool, void*);

// The frame of an operation with a folder flag (only its low byte counts).
template <class Paths, class Convert>
int64_t WithFolder(const char* method, void* parent, void* context, int64_t count, Paths paths, Convert convert,
                   bool mac, FolderOperation op, int folder) {
    // The adapter is non-null whenever this runs, because Frame tests it first. Of the folder
    // flag, 0x101 counts as true and 0x100 as false, since the upper bytes are masked off. Note
    // that the parent window goes last to the adapter although it comes early in the parameters
    // here.
    return Frame(method, context, count, paths, convert, [&](const CZQStringList& list) {
        return (g_pcommandcontrolshellint->*op)(context, list, (folder & 0xFF) != 0, mac, parent);
    });
}

// The frame of an operation without one.
template <class Paths, class Convert>
int64_t Plain(const char* method, void* parent, void* context, int64_t count, Paths paths, Convert convert, bool mac,
              PlainOperation op) {
    // The argument order follows PlainOperation, so the path encoding flag sits directly after the
    // list with no folder flag between them.
    return Frame(method, context, count, paths, convert, [&](const CZQStringList& list) {
        return (g_pcommandcontrolshellint->*op)(context, list, mac, parent);
    });
}

// Returns the action bits in place of a status, so the status from Frame serves only to detect an
// exception.
template <class Paths, class Convert>
int64_t Actions(const char* method, void* context, int64_t count, Paths paths, Convert convert) {
    // Starting from 0 matters when there is no adapter: Frame then returns 71 without running the
    // lambda, and the caller gets 0.
    int64_t bits = 0;
    const int64_t status = Frame(method, context, count, paths, convert, [&](const CZQStringList& list) {
        return g_pcommandcontrolshellint->AvailableActions(context, list, &bits);
    });
    // Bits that were partly set before an exception are discarded. After any other status,
    // including a failing one, the caller gets what the adapter left in bits.
    return status == kInternalFailure ? 0 : bits;
}

// The host's values array goes straight to the adapter. It is neither checked nor cleared here, so
// after 71 it still holds what the host put there.
template <class Paths, class Convert>
int64_t Overlay(const char* method, void* context, int64_t count, Paths paths, Convert convert, int64_t* values) {
    return Frame(method, context, count, paths, convert, [&](const CZQStringList& list) {
        return g_pcommandcontrolshellint->QueryOverlayStatus(context, list, values);
    });
}

}  // namespace

// Has to come first, because it is the one function here that creates the adapter; before it the
// path operations answer 71.
TMOX_SCCI_EXPORT int64_t TSI_Connect(void** context, const char* hostName) {
    try {
        // If the constructor throws, the pointer stays null and the next call tries again. Later
        // calls reuse the same object.
        if (!g_pcommandcontrolshellint) g_pcommandcontrolshellint = new CCommandAndControl_shellint();
        const uint8_t status = g_pcommandcontrolshellint->Connect(context, hostName);
        // The handle is read after Connect, so the line is tied to whatever the adapter stored
        // there. With a null context the call still reaches the adapter but leaves no trace.
        if (context) WriteTrace_MethodResult(*context, "TSI_Connect", status, status == 0, 0);
        return status;
    } catch (...) {
        if (context) WriteTrace_MethodException(*context, "TSI_Connect");
        return kInternalFailure;
    }
}

// Writes a begin line but no result line, and does not create an adapter when there is none.
TMOX_SCCI_EXPORT int64_t TSI_Disconnect(void* context) {
    try {
        WriteTrace_MethodBegin(context, "TSI_Disconnect");
        return g_pcommandcontrolshellint ? g_pcommandcontrolshellint->Disconnect(context) : kNoAdapter;
    } catch (...) {
        return kInternalFailure;
    }
}

TMOX_SCCI_EXPORT int64_t TSI_UnInit(void* context) {
    try {
        WriteTrace_MethodBegin(context, "TSI_UnInit");
        // The adapter object itself remains after this call, so a later TSI_Connect does not
        // construct a second one.
        return g_pcommandcontrolshellint ? g_pcommandcontrolshellint->UnInit(context) : kNoAdapter;
    } catch (...) {
        return kInternalFailure;
    }
}

// Without a window parameter the adapter gets a null parent. The trace name is shared with
// TSI_Add_Win2, so the two look alike in a trace.
TMOX_SCCI_EXPORT int64_t TSI_Add_Win(void* context, int64_t count, const TSI_UTF16** paths) {
    return Plain("TSI_Add_Windows", nullptr, context, count, paths, UCS2ToStringList, false,
                 &CCommandAndControl_shellint::Add);
}
// The parent window comes before the context here; both are void pointers, so swapping them would
// compile without a warning.
TMOX_SCCI_EXPORT int64_t TSI_Add_Win2(void* parent, void* context, int64_t count, const TSI_UTF16** paths) {
    return Plain("TSI_Add_Windows", parent, context, count, paths, UCS2ToStringList, false,
                 &CCommandAndControl_shellint::Add);
}
// The flag true marks the paths as the UTF-8 form and travels with UTF8ToStringList; the two must
// be changed together.
TMOX_SCCI_EXPORT int64_t TSI_Add_Mac(void* context, int64_t count, const char** paths) {
    return Plain("TSI_Add_Mac", nullptr, context, count, paths, UTF8ToStringList, true,
                 &CCommandAndControl_shellint::Add);
}

// The three forms of each operation with a folder flag: _Win, _Win2 (with
// the parent window) and _Mac; the two Windows forms share a trace name.
#define TMOX_TSI_FOLDER_OPERATION(NAME, OPERATION)                                                                 \
    TMOX_SCCI_EXPORT int64_t TSI_##NAME##_Win(void* context, int64_t count, const TSI_UTF16** paths, int folder) { \
        return WithFolder("TSI_" #NAME "_Windows", nullptr, context, count, paths, UCS2ToStringList, false,        \
                          &CCommandAndControl_shellint::OPERATION, folder);                                         \
    }                                                                                                              \
    TMOX_SCCI_EXPORT int64_t TSI_##NAME##_Win2(void* parent, void* context, int64_t count,                         \
                                               const TSI_UTF16** paths, int folder) {                              \
        return WithFolder("TSI_" #NAME "_Windows", parent, context, count, paths, UCS2ToStringList, false,         \
                          &CCommandAndControl_shellint::OPERATION, folder);                                         \
    }                                                                                                              \
    TMOX_SCCI_EXPORT int64_t TSI_##NAME##_Mac(void* context, int64_t count, const char** paths, int folder) {      \
        return WithFolder("TSI_" #NAME "_Mac", nullptr, context, count, paths, UTF8ToStringList, true,             \
                          &CCommandAndControl_shellint::OPERATION, folder);                                         \
    }

// The first argument builds the exported and traced names, the second picks the adapter method.
// They differ for UndoCheckout: TSI_UndoCheckout_Win is traced as TSI_UndoCheckout_Windows and
// calls Uncheckout.
TMOX_TSI_FOLDER_OPERATION(Checkin, Checkin)
TMOX_TSI_FOLDER_OPERATION(Checkout, Checkout)
TMOX_TSI_FOLDER_OPERATION(UndoCheckout, Uncheckout)
TMOX_TSI_FOLDER_OPERATION(Get, Get)

TMOX_SCCI_EXPORT int64_t TSI_History_Win(void* parent, void* context, int64_t count, const TSI_UTF16** paths) {
    // History takes the parent window in its single Windows form, so there is no _Win2 variant as
    // there is for Add.
    return Plain("TSI_History_Windows", parent, context, count, paths, UCS2ToStringList, false,
                 &CCommandAndControl_shellint::History);
}
TMOX_SCCI_EXPORT int64_t TSI_History_Mac(void* context, int64_t count, const char** paths) {
    return Plain("TSI_History_Mac", nullptr, context, count, paths, UTF8ToStringList, true,
                 &CCommandAndControl_shellint::History);
}

// The result is a bit set, not a status: 0 stands alike for no actions, no adapter and a caught
// exception.
TMOX_SCCI_EXPORT int64_t TSI_AvailableActions_Win(void* context, int64_t count, const TSI_UTF16** paths) {
    return Actions("TSI_AvailableActions_Windows", context, count, paths, UCS2ToStringList);
}
TMOX_SCCI_EXPORT int64_t TSI_AvailableActions_Mac(void* context, int64_t count, const char** paths) {
    return Actions("TSI_AvailableActions_Mac", context, count, paths, UTF8ToStringList);
}

// Returns a status, unlike the available actions; the answers themselves go through values.
TMOX_SCCI_EXPORT int64_t TSI_QueryOverlayStatus_Win(void* context, int64_t count, const TSI_UTF16** paths,
                                                    int64_t* values) {
    return Overlay("TSI_QueryOverlayStatus_Windows", context, count, paths, UCS2ToStringList, values);
}
TMOX_SCCI_EXPORT int64_t TSI_QueryOverlayStatus_Mac(void* context, int64_t count, const char** paths,
                                                    int64_t* values) {
    return Overlay("TSI_QueryOverlayStatus_Mac", context, count, paths, UTF8ToStringList, values);
}

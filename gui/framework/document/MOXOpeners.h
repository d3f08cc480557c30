// MOXOpeners: the one registry of the openers through which a lower floor of
// the desktop client opens what an upper floor builds (a dialog's button
// opening another floor's dialog, a pane's operation dialogs, the document's
// Edit File runs and windows).
//
// Each opener is a kind: a type named after what it opens, declaring its
// call,
//     struct CMOXHistoryOpener : MOXOpenerKind<bool(const CMOXHistoryRequest&)> {};
// the folder that builds the dialog installs it at start,
//     MOXOpeners::Install<CMOXHistoryOpener>([](const CMOXHistoryRequest& r) { ... });
// and the lower floor asks for it,
//     MOXOpeners::Ask<CMOXHistoryOpener>(request);
// Installing again replaces the opener; installing an empty one removes it.
//
// An opener not installed is never called: the ask answers the kind's "not
// done" (MOXOpenerKind::NotDone): nothing shown, nothing chosen, nothing
// accepted, no new object, and for a run's result a client failure, never a
// success. A kind whose answer says more, or whose call hands over what an
// argument points to, declares its own NotDone on the call's arguments (it
// answers, and frees what was handed over).
#pragma once

#include <functional>
#include <utility>

#include "comms/CMOXResult.h"
#include "records/MOXCmdStatus.h"

// The not-done answer of a result type: the empty value (false, null, an
// outcome of nothing accepted), a client failure for a run's result.
template <typename Result>
inline Result MOXOpenerNotDone() {
    return Result();
}
template <>
inline void MOXOpenerNotDone<void>() {}
template <>
inline CMOXResult MOXOpenerNotDone<CMOXResult>() {
    return CMOXResult::Of(kCmdStatusClientFailure);
}

template <typename Signature>
struct MOXOpenerKind;

template <typename R, typename... Args>
struct MOXOpenerKind<R(Args...)> {
    using Result = R;
    using Function = std::function<R(Args...)>;
    template <typename... Given>
    static R NotDone(Given&&...) {
        return MOXOpenerNotDone<R>();
    }
};

class MOXOpeners {
public:
    template <typename Kind>
    static void Install(typename Kind::Function opener) {
        Slot<Kind>() = std::move(opener);
    }
    template <typename Kind>
    static bool Installed() {
        return static_cast<bool>(Slot<Kind>());
    }
    // The opener's answer, or the kind's not-done answer without one.
    template <typename Kind, typename... Args>
    static typename Kind::Result Ask(Args&&... args) {
        const typename Kind::Function& opener = Slot<Kind>();
        if (!opener) return Kind::NotDone(std::forward<Args>(args)...);
        return opener(std::forward<Args>(args)...);
    }

private:
    template <typename Kind>
    static typename Kind::Function& Slot() {
        static typename Kind::Function opener;
        return opener;
    }
};

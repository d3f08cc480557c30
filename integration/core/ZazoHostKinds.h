// What the integration library derives from the name a host program gives
// when it creates a connection context: the host class its dialogs adapt to
// (ConnectedApp, GetAsApp), the client kind the logon request carries, the
// trace file, and the host-specific switches of the context. "Contains" is
// an ASCII case-insensitive search unless a rule says case-sensitive;
// "equals" compares the whole name exactly. The first matching row wins.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class QWidget;

enum ConnectedApp : int32_t {
    eConnectedAppOther = 0,
    eConnectedAppBrindel = 1,
    eConnectedAppHalvex = 2,
    eConnectedAppMSSCCI = 3,
    eConnectedAppJBuilder = 4,
    eConnectedAppEclipse = 5,
    eConnectedAppDreamweaver = 6,
    eConnectedAppCodeWarrior = 7,
};

// Further host classes the host bindings hand to the integration dialogs;
// GetAsApp never gives them.
constexpr int32_t kConnectedAppJavaAdvancedCheckin = 8;
constexpr int32_t kConnectedAppFileBrowserShell = 9;
constexpr int32_t kConnectedAppJavaCmisCheckin = 12;

namespace ZazoHostName {
bool Contains(const CZQString& name, const char* part);           // ASCII case-insensitive
bool ContainsExact(const CZQString& name, const char* part);      // case-sensitive
bool Equals(const CZQString& name, const char* whole);            // exact
// "Microsoft Visual C++", "VsScc" or "VssProvider".
bool IsMicrosoftHost(const CZQString& name);
// "Xcode" (and so "Xcode4"), case-sensitive.
bool IsXcodeHost(const CZQString& name);
}  // namespace ZazoHostName

// The host class of a host name.
ConnectedApp ConnectedAppForHostName(const CZQString& name);
// The host class of a connection context (a CConnectionContext*); 0 for none.
ConnectedApp GetAsApp(void* context);

// The client kind of the logon request for a host name (15 for any other).
uint16_t ZazoClientKindForHost(const CZQString& name);
// The trace file of a host name; null keeps the tracer's default.
const char* ZazoTraceFileForHost(const CZQString& name);
// Whether the host's integrated diff and merge tool runs as a process of its own.
bool ZazoRunsDiffToolSeparately(const CZQString& name);

// Centres the dialog over the first window up its parent chain; nothing
// when the chain has no window widget. The two numbers are not used.
void CenterQtDialog(QWidget* dialog, int unusedX, int unusedY);

/*
 * Classifies a host by the name it gives: its application kind, its client kind number, its trace
 * file and whether its diff tool runs separately. Each function tests the name against its own
 * list through the ZazoHostName helpers, so a new host has to be considered in each of them. In
 * the lists that return a value the first match wins. CenterQtDialog stands apart and only places
 * a dialog over its parent window.
 */
#include "integration/core/ZazoHostKinds.h"

#include <QWidget>
#include <cstring>
#include <string>

#include "integration/core/CConnectionContext.h"

namespace {

// Only ASCII letters change, whatever the locale; the bytes of other characters pass through
// untouched.
std::string Lower(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

namespace ZazoHostName {

// Ignores ASCII case, unlike ContainsExact and Equals. An empty or null part matches every name.
bool Contains(const CZQString& name, const char* part) {
    return Lower(name.GetSafeStringPtr()).find(Lower(part)) != std::string::npos;
}

bool ContainsExact(const CZQString& name, const char* part) {
    return std::strstr(name.GetSafeStringPtr(), part) != nullptr;
}

bool Equals(const CZQString& name, const char* whole) { return std::strcmp(name.GetSafeStringPtr(), whole) == 0; }

// The whole name must match, case included: "VsScc" is accepted, "vsscc" or "VsScc 2" is not.
bool IsMicrosoftHost(const CZQString& name) {
    return Equals(name, "Microsoft Visual C++") || Equals(name, "VsScc") || Equals(name, "VssProvider");
}

bool IsXcodeHost(const CZQString& name) { return ContainsExact(name, "Xcode"); }

}  // namespace ZazoHostName

using namespace ZazoHostName;

// The order decides for names that fit several tests: one with both "HVX" and "eclipse" gives
// eConnectedAppHalvex.
ConnectedApp ConnectedAppForHostName(const CZQString& name) {
    if (ContainsExact(name, "Corvane BrindelPro")) return eConnectedAppBrindel;
    if (Contains(name, "HVX")) return eConnectedAppHalvex;
    if (IsMicrosoftHost(name)) return eConnectedAppMSSCCI;
    if (Contains(name, "4.0 [en]")) return eConnectedAppDreamweaver;
    if (Contains(name, "jbuilder")) return eConnectedAppJBuilder;
    if (Contains(name, "eclipse") || Contains(name, "WebSphere")) return eConnectedAppEclipse;
    if (ContainsExact(name, "MCW")) return eConnectedAppCodeWarrior;
    return eConnectedAppOther;
}

ConnectedApp GetAsApp(void* context) {
    if (!context) return eConnectedAppOther;
    // The cast is unchecked, so the pointer must have been made from a CConnectionContext.
    return ConnectedAppForHostName(static_cast<CConnectionContext*>(context)->GetCallerApp());
}

uint16_t ZazoClientKindForHost(const CZQString& name) {
    if (IsMicrosoftHost(name)) return 37;
    if (ContainsExact(name, "Corvane BrindelPro")) return 39;
    if (Contains(name, "HVX")) return 40;
    if (Equals(name, "Mac OS X Finder Integration") || Equals(name, "Windows Shell Integration")) return 41;
    if (Contains(name, "4.0 [en]")) return 42;
    if (Contains(name, "eclipse") || Contains(name, "WebSphere")) return 43;
    // Tested ahead of IsCallerIDEA_static, so a name with "WebStorm" gets 60 even if that test
    // would accept it too.
    if (Contains(name, "WebStorm")) return 60;
    if (CConnectionContext::IsCallerIDEA_static(name)) return 44;
    if (Contains(name, "Netbeans")) return 45;
    if (Contains(name, "TSCCProvider")) return 46;
    if (IsXcodeHost(name)) return 47;
    if (Equals(name, "KDev")) return 58;
    if (Contains(name, "Oracle JDeveloper")) return 59;
    return 15;
}

// The order differs from the lists above: a name with both "4.0 [en]" and "HVX" takes the first
// file here, but counts as HVX there. A null result means no file of its own, and
// CZazoTracer::SetTraceFile then keeps the name it has.
const char* ZazoTraceFileForHost(const CZQString& name) {
    if (Contains(name, "4.0 [en]")) return "VRdwapi_tr.log";
    if (ContainsExact(name, "Corvane BrindelPro")) return "VRzqpro_tr.log";
    if (Contains(name, "HVX")) return "VRhvx_tr.log";
    if (IsMicrosoftHost(name)) return "VRmsscci_tr.log";
    if (Contains(name, "jbuilder")) return "VRjbuilder_tr.log";
    if (Contains(name, "eclipse") || Contains(name, "WebSphere")) return "VReclipse_tr.log";
    if (CConnectionContext::IsCallerIDEA_static(name)) return "VRidea_tr.log";
    if (ContainsExact(name, "MCW")) return "VRcw_tr.log";
    if (Contains(name, "Netbeans")) return "VRnetbeans_tr.log";
    if (IsXcodeHost(name)) return "VRxcode_tr.log";
    return nullptr;
}

bool ZazoRunsDiffToolSeparately(const CZQString& name) {
    return Contains(name, "jbuilder") || Contains(name, "eclipse") || Contains(name, "WebSphere") ||
           Contains(name, "Netbeans") || Contains(name, "Oracle JDeveloper") ||
           CConnectionContext::IsCallerIDEA_static(name) || IsXcodeHost(name) || IsMicrosoftHost(name);
}

void CenterQtDialog(QWidget* dialog, int, int) {
    if (!dialog) return;
    // The search starts at the parent because the dialog is normally a window itself. It takes the
    // nearest ancestor that is a window; with none, or with a parent that is not a widget, the
    // dialog stays where it is.
    QObject* up = dialog->parent();
    QWidget* window = nullptr;
    while (up) {
        auto* widget = qobject_cast<QWidget*>(up);
        if (!widget) return;
        if (widget->isWindow()) {
            window = widget;
            break;
        }
        up = widget->parent();
    }
    if (!window) return;
    const QRect outer = window->geometry();
    const QRect inner = dialog->geometry();
    // QRect's right() is left + width - 1 on both sides, so the differences
    // are those of the widths.
    const int x = outer.left() + ((outer.right() - outer.left()) - (inner.right() - inner.left())) / 2;
    // For a window at left 100, 800 wide, and a dialog 300 wide, x is 100 + (799 - 299) / 2 = 350.
    // A dialog larger than its window gets a negative offset and overhangs on both sides.
    const int y = outer.top() + ((outer.bottom() - outer.top()) - (inner.bottom() - inner.top())) / 2;
    dialog->move(x, y);
}

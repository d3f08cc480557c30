// The parent widget of the integration's dialogs during one operation of a
// host adapter (the Java IDEs, Dreamweaver): chosen by the host's window
// title, kept in a capsule, handed to the integration core as the parent of
// every dialog of that operation, and deleted by the adapter when the
// operation ends (also when it ends by an exception).
#pragma once

class CZQString;
class QWidget;

struct QWidgetCapsule {
    // Not owned: the adapter that filled the capsule deletes it.
    QWidget* widget = nullptr;

    void Init() { widget = nullptr; }
};

namespace tmoxjni {

// True when the host of this window title parents its dialogs on the proxy
// widget: the title occurs inside "Netbeans" or inside "IntelliJ IDEA" (so
// the short names and an empty title match, a longer name does not), or it
// contains "Oracle JDeveloper", "Webstorm", "PyCharm", "PhpStorm",
// "RubyMine", "AppCode" or "Eclipse"; letter case ignored.
bool HostUsesCocoaProxy(const CZQString& title);

// Fills an empty capsule with a new parent widget for the host of the title
// (ZazoCocoaProxyWidget, or a plain top-level QWidget), titled as the host's
// window, and tells whether the capsule then holds one. A null title creates nothing; a capsule that
// already holds a widget keeps it (the adapter owns that one). The Qt
// application's thread only.
bool GetWindowWidget(QWidgetCapsule& capsule, const CZQString* title);

}  // namespace tmoxjni

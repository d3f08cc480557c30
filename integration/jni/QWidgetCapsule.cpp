/*
 * Chooses the kind of parent widget from the host's window title and creates it at most once per
 * capsule; the title is tested only while the capsule is still empty.
 */
#include "integration/jni/QWidgetCapsule.h"

#include <QString>
#include <QWidget>

#include "foundation/text/CZQString.h"
#include "integration/core/ZazoMessageBox.h"

namespace tmoxjni {

bool HostUsesCocoaProxy(const CZQString& title) {
    const QString text = QString::fromUtf8(title.GetSafeStringPtr(), static_cast<int>(title.GetLength()));
    // The two loops search in opposite directions: "idea" lies inside "IntelliJ IDEA" and matches
    // here, while "Work - Eclipse" fails here and matches in the second loop.
    for (const char* within : {"Netbeans", "IntelliJ IDEA"}) {
        if (QString::fromLatin1(within).contains(text, Qt::CaseInsensitive)) return true;
    }
    for (const char* name : {"Oracle JDeveloper", "Webstorm", "PyCharm", "PhpStorm", "RubyMine", "AppCode", "Eclipse"}) {
        if (text.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool GetWindowWidget(QWidgetCapsule& capsule, const CZQString* title) {
    if (!title || capsule.widget) return capsule.widget != nullptr;
    // The capsule is filled before the title is set, so an exception from setWindowTitle still
    // leaves a widget there and the answer is true.
    try {
        if (HostUsesCocoaProxy(*title)) capsule.widget = new ZazoCocoaProxyWidget(nullptr);
        else capsule.widget = new QWidget(nullptr);
        // It stands for the host's window of that title.
        capsule.widget->setWindowTitle(
            QString::fromUtf8(title->GetSafeStringPtr(), static_cast<int>(title->GetLength())));
    } catch (...) {
        // No widget: the adapter goes on with a null parent.
    }
    return capsule.widget != nullptr;
}

}  // namespace tmoxjni

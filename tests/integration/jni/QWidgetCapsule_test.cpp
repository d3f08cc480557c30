// The parent widget of the integration's dialogs chosen by the host's
// window title: the proxy widget for the Java IDEs the title names, a plain
// top-level widget for every other host.
#include <QtTest>

#include "foundation/text/CZQString.h"
#include "integration/core/ZazoMessageBox.h"
#include "integration/jni/QWidgetCapsule.h"
#include "support/qt/QtTestMain.h"

using namespace tmoxjni;

class QWidgetCapsuleTest : public QObject {
    Q_OBJECT

private slots:
    void theTitleChoosesTheParent() {
        struct Row {
            const char* title;
            bool proxy;
        };
        const Row rows[] = {
            {"Netbeans", true},
            {"netbeans", true},
            {"IDEA", true},
            {"IntelliJ IDEA", true},
            {"intellij idea", true},
            {"Oracle JDeveloper", true},
            {"Oracle JDeveloper 12c", true},
            {"PhpStorm", true},
            {"PHPSTORM 2024.1", true},
            {"WebStorm", true},
            {"PyCharm Community", true},
            {"RubyMine", true},
            {"AppCode", true},
            {"Eclipse", true},
            {"eclipse SDK", true},
            // Searched the other way round: a longer name is not inside them.
            {"Netbeans 8.2", false},
            {"IntelliJ IDEA Ultimate", false},
            {"Adobe Dreamweaver", false},
            {"Macromedia Flash", false},
            // The empty text occurs inside "Netbeans".
            {"", true},
        };
        for (const Row& row : rows) {
            const CZQString title = CZQString::fromUTF8(row.title);
            QVERIFY2(HostUsesCocoaProxy(title) == row.proxy, row.title);
            QWidgetCapsule capsule;
            capsule.Init();
            QVERIFY2(GetWindowWidget(capsule, &title), row.title);
            QVERIFY(capsule.widget);
            QVERIFY2((qobject_cast<ZazoCocoaProxyWidget*>(capsule.widget) != nullptr) == row.proxy, row.title);
            QVERIFY(!capsule.widget->parentWidget());
            QVERIFY(capsule.widget->isWindow());
            delete capsule.widget;
            capsule.widget = nullptr;
        }
    }

    void aNullTitleOrAFullCapsule() {
        QWidgetCapsule capsule;
        capsule.Init();
        QVERIFY(!GetWindowWidget(capsule, nullptr));
        QVERIFY(!capsule.widget);

        QWidget held;
        capsule.widget = &held;
        QVERIFY(GetWindowWidget(capsule, nullptr));
        const CZQString eclipse("Eclipse");
        QVERIFY(GetWindowWidget(capsule, &eclipse));
        QCOMPARE(capsule.widget, &held);
        capsule.Init();
        QVERIFY(!capsule.widget);
    }
};

TMOX_QTEST_CLASS(QWidgetCapsuleTest)
#include "QWidgetCapsule_test.moc"

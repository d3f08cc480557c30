// The Java hosts whose calls the bridge moves to the main thread.
#include <QtTest>

#include "foundation/text/CZQString.h"
#include "integration/jni/SwingHosts.h"
#include "support/qt/QtTestMain.h"

// Checks IsSwingHostName against a table of host names, each paired with the expected answer.
class SwingHostsTest : public QObject {
    Q_OBJECT

private slots:
    void swingHostsByName() {
        struct Row {
            const char* name;
            bool swing;
        };
        // Case and trailing text do not matter: "NETBEANS IDE 8.2" counts as "Netbeans" does.
        // "WebSphere Studio" shows that sharing "Web" with "WebStorm" is not enough, and an empty
        // name is no Swing host.
        const Row rows[] = {
            {"Netbeans", true},           {"NETBEANS IDE 8.2", true}, {"IntelliJ IDEA", true},
            {"idea", true},               {"PhpStorm", true},         {"pycharm 2023", true},
            {"WebStorm", true},           {"RubyMine", true},         {"AppCode", true},
            {"Oracle JDeveloper", true},  {"oracle jdeveloper 12c", true},
            {"Eclipse", false},           {"WebSphere Studio", false}, {"Adobe Dreamweaver", false},
            {"", false},
        };
        // The first mismatch ends the slot, with the row's name as the message.
        for (const Row& row : rows)
            QVERIFY2(tmoxjni::IsSwingHostName(CZQString::fromUTF8(row.name)) == row.swing, row.name);
    }
};

TMOX_QTEST_CLASS(SwingHostsTest)
#include "SwingHosts_test.moc"

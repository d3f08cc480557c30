// The Java adapter's text output: its context hands every line over in the
// local 8-bit encoding, and the lines the natives return to Java hold the
// same characters, whatever that encoding is.
#include <QtTest>

#include <clocale>
#include <optional>
#include <string>

#include "integration/core/CConnectionContext.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/support/Latin1Locale.h"
#include "support/qt/QtTestMain.h"

class JavaTextOutTest : public QObject {
    Q_OBJECT
private slots:
    void linesKeepTheirCharacters_data() {
        QTest::addColumn<bool>("latin1");
        QTest::newRow("Latin-1") << true;
        QTest::newRow("UTF-8") << false;
    }
    void linesKeepTheirCharacters() {
        QFETCH(bool, latin1);
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        const std::string before = std::setlocale(LC_CTYPE, nullptr);
        {
            std::optional<zazotest::Latin1Locale> latin1Locale;
            if (latin1) latin1Locale.emplace();
            if (latin1) QVERIFY(latin1Locale->Made());
            else QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
            adapter.GetContext()->WriteToTextOut(CZQString("\xC3\xA9t\xC3\xA9.txt"), kZazoTextError);
        }
        std::setlocale(LC_CTYPE, before.c_str());
        const CZQStringList& lines = adapter.GetOutputLines();
        QCOMPARE(int(lines.GetCount()), 1);
        QCOMPARE(QByteArray(lines.GetStringAt(1)->GetSafeStringPtr()), QByteArray("\xC3\xA9t\xC3\xA9.txt"));
        adapter.jniZazoUninitialize();
    }
};

TMOX_QTEST_CLASS(JavaTextOutTest)
#include "JavaTextOut_test.moc"

// The Java adapter's error message for a host: the host's format filled
// with the context's last server error text, else the status's standard
// text; status 0, and an error message the context already holds (without
// force), leave the context as it is.
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "records/MOXCmdStatus.h"
#include "support/qt/QtTestMain.h"

class BuildErrorMessageTest : public QObject {
    Q_OBJECT
private slots:
    void messagesFromTheServersTextOrTheStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("server");  // the context's last server error text
        QTest::addColumn<QString>("held");    // the context's error message before
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("message");
        const QString notFound =
            QStringLiteral("Get failed: Record not found; the selected item may not exist.");
        QTest::newRow("the server's text") << int(kCmdStatusRecordNotFound) << "It is locked."
                                           << "" << false << "Get failed: It is locked.";
        QTest::newRow("the status's text") << int(kCmdStatusRecordNotFound) << ""
                                           << "" << false << notFound;
        QTest::newRow("status 0 changes nothing") << int(kCmdStatusOK) << "It is locked."
                                                  << "" << false << "";
        QTest::newRow("a held message stays") << int(kCmdStatusRecordNotFound) << ""
                                              << "earlier" << false << "earlier";
        QTest::newRow("force replaces it") << int(kCmdStatusRecordNotFound) << ""
                                           << "earlier" << true << notFound;
    }
    void messagesFromTheServersTextOrTheStatus() {
        QFETCH(int, status);
        QFETCH(QString, server);
        QFETCH(QString, held);
        QFETCH(bool, force);
        QFETCH(QString, message);
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CConnectionContext& context = *adapter.GetContext();
        context.GetDocument().Comms()->SetLastErrorMessage(CZQStringFromQString(server));
        context.SetLastErrorMessage(held.toUtf8().constData());
        QVERIFY(adapter.BuildErrorMessage(CZQString("Get failed: %s"), static_cast<uint8_t>(status), force));
        QCOMPARE(ToQString(context.GetLastErrorMessage()), message);
    }

    // The host's format is filled as a printf with the one error text
    // would fill it: its first "%s" takes the text and "%%" gives "%"; any
    // directive without an argument of its own stays as typed.
    void theFormatTakesOneText_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("message");
        QTest::newRow("%s") << "%s" << "It is locked.";
        QTest::newRow("100%% %s") << "100%% %s" << "100% It is locked.";
        QTest::newRow("%s %s") << "%s %s" << "It is locked. %s";
        QTest::newRow("%d %s") << "%d %s" << "%d It is locked.";
        QTest::newRow("no directive") << "Get failed." << "Get failed.";
        QTest::newRow("a last lone %") << "%s 5%" << "It is locked. 5%";
    }
    void theFormatTakesOneText() {
        QFETCH(QString, format);
        QFETCH(QString, message);
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CConnectionContext& context = *adapter.GetContext();
        context.GetDocument().Comms()->SetLastErrorMessage(CZQString("It is locked."));
        QVERIFY(adapter.BuildErrorMessage(CZQStringFromQString(format), kCmdStatusRecordNotFound, true));
        QCOMPARE(ToQString(context.GetLastErrorMessage()), message);
    }

    void withoutContextOnlyStatusZeroSucceeds() {
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.BuildErrorMessage(CZQString("%s"), kCmdStatusOK, false));
        QVERIFY(!adapter.BuildErrorMessage(CZQString("%s"), kCmdStatusRecordNotFound, true));
    }
};

TMOX_QTEST_CLASS(BuildErrorMessageTest)
#include "BuildErrorMessage_test.moc"

// An annotation whose progress window the user cancels as it shows: the
// exchange ends without an answer, the host hears 76 (cancelled, not a
// server failure) and gets no annotation, and the window is gone when the
// call returns.
#include <QtTest>

#include <QApplication>
#include <QWidget>

#include <memory>

#include "integration/jni/CCommandAndControl_jni.h"
#include "records/CMOXAnnotationLine.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

namespace {

// Cancels every progress window the moment it is shown.
class CancelOnShow : public QObject {
public:
    int cancelled = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("QProgressDialog")) {
            QMetaObject::invokeMethod(watched, "cancel");
            ++cancelled;
        }
        return false;
    }
};

}  // namespace

class AnnotateCancelTest : public QObject {
    Q_OBJECT
private slots:
    void cancelledProgress() {
        javahost::JavaRun run;
        QVERIFY(run.Start());
        CCommandAndControl_jni adapter;
        QVERIFY(adapter.jniZazoInitialize("IntelliJ IDEA", 0, 0));
        CancelOnShow canceller;
        qApp->installEventFilter(&canceller);
        CMOXAnnotationLineList* rawLines = reinterpret_cast<CMOXAnnotationLineList*>(1);
        CMOXAnnotationEventDataList* rawEvents = reinterpret_cast<CMOXAnnotationEventDataList*>(1);
        CZQString local("x");
        const QByteArray path = (run.Folder() + "/a.txt").toUtf8();
        const uint8_t status = adapter.jniZazoAnnotate(nullptr, path.constData(), rawLines, rawEvents, local);
        qApp->removeEventFilter(&canceller);
        std::unique_ptr<CMOXAnnotationLineList> lines(rawLines);
        std::unique_ptr<CMOXAnnotationEventDataList> events(rawEvents);
        QCOMPARE(canceller.cancelled, 1);
        QCOMPARE(int(status), 76);
        QVERIFY(!lines && !events);
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->inherits("QProgressDialog"), "a progress window left behind");
    }
};

TMOX_QTEST_CLASS(AnnotateCancelTest)
#include "AnnotateCancel_test.moc"

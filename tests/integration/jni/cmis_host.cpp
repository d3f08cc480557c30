// A host of the Eclipse family, which keeps no Qt application of its own
// between calls, asking for the document management check-in options: the adapter
// starts Qt for the call, the dialog shows and is accepted with a comment
// typed into it. Prints what came back; exits 1 when nothing did.
#include <QApplication>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "foundation/containers/CZQStringList.h"
#include "integration/jni/CCommandAndControl_jni.h"
#include "integration/jni/CMOXMainThreadBridge.h"
#include "tests/integration/jni/JvmForTests.h"

TMOX_JVM_SANITIZER_DEFAULTS

namespace {

// In every application the adapter makes: the check-in dialog, once shown,
// gets the comment and is accepted.
void AnswerTheDialog() {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || qstrcmp(modal->metaObject()->className(), "CZazoCheckInDlg") != 0) return;
        for (QTextEdit* edit : modal->findChildren<QTextEdit*>())
            edit->setPlainText(QStringLiteral("from the host"));
        QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
    });
    timer->start(50);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AnswerTheDialog)

// With "ended" the host ends the bridge first, as it does at its end: then
// no Qt application is left between calls.
int main(int argc, char** argv) {
    // The host is a Java program: its machine runs in the process.
    tmoxjnitest::Env();
    CCommandAndControl_jni adapter;
    if (!adapter.jniZazoInitialize("Eclipse", 0, 0)) return 1;
    CZQStringList paths;
    paths.AddStringToList(CZQString("Demo/src/a.txt"));
    uint32_t changelist = 7;
    CZQString tracker, defects, testCases, others, comment;
    // Called as the host's natives call the adapter: through the bridge,
    // or, once the host has ended it, on the caller's thread.
    tmoxjni::CMOXMainThreadBridge& bridge = tmoxjni::CMOXMainThreadBridge::Instance();
    if (argc > 1 && std::strcmp(argv[1], "ended") == 0) bridge.Shutdown();
    std::printf("application between calls: %s\n", QCoreApplication::instance() ? "yes" : "no");
    const bool accepted = bridge.Perform([&] {
        return adapter.jniCmisGetCheckInOptions(CZQString("Demo"), paths, changelist, tracker, defects, testCases,
                                                others, comment);
    });
    // The host's end.
    bridge.Shutdown();
    std::printf("accepted: %s\ncomment: %s\n", accepted ? "yes" : "no", comment.GetSafeStringPtr());
    std::fflush(stdout);
    return accepted ? 0 : 1;
}

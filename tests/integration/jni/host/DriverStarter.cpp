// Loaded by the stand-in Java host before the integration library, in
// place of the dialog closer: once the hosted Qt application exists (on the
// library's own thread), the dialog driver starts there and answers the
// modal dialogs from $TMOX_DIALOG_SCRIPT. The host asks it, through a
// native method of its own, how many steps were not used.
#include <jni.h>

#include <QCoreApplication>

#include <cstdio>

#include "tests/integration/support/DialogDriver.h"

namespace {

void Start() {
    const int started = tmox_dialog_driver_start();
    if (started != 0) std::fprintf(stderr, "dialog driver: start answered %d\n", started);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)

extern "C" JNIEXPORT jint JNICALL Java_TMOXJavaCommitHost_driverStepsLeft(JNIEnv*, jclass) {
    return tmox_dialog_driver_steps_left();
}

// The main-thread bridge of the Java hosts' calls, in a process whose Qt
// application runs on its main thread (the bridge thread here): a call
// from another thread runs there while the caller waits, a call made there
// runs at once, concurrent callers each get their own result, and a
// listener reaches the bridge thread through a global reference. The
// bridge's own thread (a host without Qt) is tested through
// tmox-bridge-host. Also the carrier of a moved call's arguments.
#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "integration/jni/CMOXBridgeCarrier.h"
#include "integration/jni/CMOXMainThreadBridge.h"
#include "integration/jni/JNIHelpers.h"
#include "support/RunProgram.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JvmForTests.h"

using namespace tmoxjni;

namespace {

CZQString Text(const std::string& utf8) {
    CZQString s;
    s.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<unsigned>(utf8.size()));
    return s;
}

std::string Whole(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The host's output without the Java VM's own signal-handler report. With
// the JNI checks on, the VM's watcher looks at its handlers now and then and
// may print such a report as the process exits, on the same output: from
// "Warning: SIG... modified!" to "Consider using jsig library." (or to the
// end when the exit cuts it short). Every other line stays, so a JNI
// warning still fails the comparison.
std::string WithoutTheVmsSignalReport(const std::string& out) {
    std::string kept;
    bool inReport = false;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        const std::string line = out.substr(start, end - start);
        start = end;
        if (!inReport && line.rfind("Warning: SIG", 0) == 0 && line.find(" modified!") != std::string::npos) {
            inReport = true;
            continue;
        }
        if (inReport) {
            if (line.rfind("Consider using jsig library.", 0) == 0) inReport = false;
            continue;
        }
        kept += line;
    }
    return kept;
}

}  // namespace

class MainThreadBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void aCallFromAnotherThreadRunsOnTheBridgeThread() {
        CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
        QVERIFY(!bridge.OwnsApplication());
        QVERIFY(bridge.IsBridgeThread());
        std::atomic<bool> done{false};
        QThread* ranOn = nullptr;
        bool callerWasBridge = true;
        int result = 0;
        std::thread caller([&] {
            callerWasBridge = bridge.IsBridgeThread();
            result = bridge.Perform([&] {
                ranOn = QThread::currentThread();
                return 71;
            });
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        caller.join();
        QVERIFY(!callerWasBridge);
        QCOMPARE(ranOn, qApp->thread());
        QCOMPARE(result, 71);
    }

    // On the bridge thread (also inside a moved step) a call runs at once,
    // without the event loop.
    void aCallOnTheBridgeThreadRunsAtOnce() {
        CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
        int steps = 0;
        QCOMPARE(bridge.Perform([&] { return ++steps; }), 1);
        QCOMPARE(steps, 1);
        std::atomic<bool> done{false};
        int nested = 0;
        std::thread caller([&] {
            nested = bridge.Perform([&] { return bridge.Perform([&] { return ++steps; }) * 10; });
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        caller.join();
        QCOMPARE(nested, 20);
    }

    // Two threads at once, many calls each: every call gets its own result.
    void concurrentCallersEachGetTheirOwnResult() {
        CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
        const int kCalls = 300;
        std::atomic<int> finished{0};
        std::vector<int> wrong(2, 0);
        std::vector<std::thread> callers;
        for (int t = 0; t < 2; ++t) {
            callers.emplace_back([&, t] {
                for (int i = 0; i < kCalls; ++i) {
                    const int mine = t * 100000 + i;
                    CMOXBridgeCarrier carrier;
                    carrier.AddInt32(mine);
                    const int got = bridge.Perform([&] {
                        std::int32_t in = -1;
                        carrier.Int32At(1, in);
                        carrier.AddText(CZQString::fromInt(in));
                        return in;
                    });
                    CZQString echoed;
                    if (got != mine || !carrier.TextAt(2, echoed) || echoed != CZQString::fromInt(mine)) ++wrong[t];
                }
                ++finished;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.load(), 2, 60000);
        for (auto& c : callers) c.join();
        QCOMPARE(wrong, std::vector<int>({0, 0}));
    }

    void aStepsExceptionReachesItsCaller() {
        CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
        std::atomic<bool> done{false};
        QString caught;
        std::thread caller([&] {
            try {
                bridge.Perform([]() -> int { throw std::runtime_error("step failed"); });
            } catch (const std::runtime_error& e) {
                caught = e.what();
            }
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        caller.join();
        QCOMPARE(caught, QString("step failed"));
    }

    // A Java thread's listener called from the bridge thread: a global
    // reference and the bridge thread's own environment.
    void aListenerIsCalledOnTheBridgeThread() {
        JNIEnv* mainEnv = tmoxjnitest::Env();
        QVERIFY(mainEnv);
        CMOXMainThreadBridge& bridge = CMOXMainThreadBridge::Instance();
        std::atomic<bool> done{false};
        bool distinctEnvironment = false;
        bool called = false;
        std::u16string texts;
        std::thread caller([&] {
            JNIEnv* env = tmoxjnitest::Env();
            jobject listener = jni_AllocateObject(env, "com/corvane/tavrinmox/testing/RecordingListener");
            {
                CMOXBridgedListener moved(env, listener);
                called = bridge.Perform([&] {
                    JNIEnv* here = moved.Environment();
                    distinctEnvironment = here && here != env;
                    jclass cls = here->GetObjectClass(moved.Listener());
                    jmethodID id = here->GetMethodID(cls, "zazoCallback", "(Ljava/lang/String;Z)V");
                    jstring line = jni_NewJString(here, Text("Getting \xE6\x97\xA5.txt"));
                    here->CallVoidMethod(moved.Listener(), id, line, JNI_FALSE);
                    const bool ok = !jni_CheckException(here, "zazoCallback");
                    here->DeleteLocalRef(line);
                    here->DeleteLocalRef(cls);
                    return ok;
                });
            }
            jclass cls = env->GetObjectClass(listener);
            auto joined = static_cast<jstring>(
                env->CallObjectMethod(listener, env->GetMethodID(cls, "joined", "()Ljava/lang/String;")));
    if (env->ExceptionCheck()) env->ExceptionDescribe();
            texts = tmoxjnitest::Units(env, joined);
            env->DeleteLocalRef(joined);
            env->DeleteLocalRef(cls);
            env->DeleteLocalRef(listener);
            tmoxjnitest::Detach();
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        caller.join();
        QVERIFY(called);
        QVERIFY(distinctEnvironment);
        QVERIFY(texts == u"Getting \u65E5.txt");
    }

    // The bridge's own thread and application, in a host without Qt.
    void aHostWithoutQtGetsTheBridgesOwnThread() {
        const tmoxtest::ProgramResult run = tmoxtest::RunProgram(TMOX_BRIDGE_HOST, {});
        QCOMPARE(QString::fromStdString(WithoutTheVmsSignalReport(run.out)),
                 QString("own application: yes\n"
                         "moved call ran on the application's thread: yes\n"
                         "nested call ran at once: yes\n"
                         "results kept apart: yes\n"
                         "listener called there: Getting \xE6\x97\xA5.txt\n"
                         "after shutdown the caller's thread: yes\n"));
        QCOMPARE(run.exitCode, 0);
    }

    // The comparison above leaves out only the VM's signal report, as the
    // VM prints it (taken from a run that had it), whole or cut short.
    void theVmsSignalReportIsLeftOut_data() {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("kept");
        const QString mine = "own application: yes\nafter shutdown the caller's thread: yes\n";
        const QString report =
            "Warning: SIGSEGV handler modified!\n"
            "Signal Handlers:\n"
            "   SIGSEGV: javaSignalHandler in libjvm.so, mask=11100100010111111101111111111110, "
            "flags=SA_RESTART|SA_SIGINFO, unblocked\n"
            "   *** Handler was modified!\n"
            "Consider using jsig library.\n";
        QTest::newRow("none") << mine << mine;
        QTest::newRow("whole, at the end") << mine + report << mine;
        QTest::newRow("whole, between lines") << "a: yes\n" + report + "b: yes\n"
                                              << "a: yes\nb: yes\n";
        QTest::newRow("cut short") << mine + "Warning: SIGPIPE handler modified!\nSignal Hand" << mine;
        QTest::newRow("a JNI warning stays")
            << mine +
                   "WARNING in native method: JNI call made without checking "
                   "exceptions\n"
            << mine +
                   "WARNING in native method: JNI call made without checking "
                   "exceptions\n";
    }
    void theVmsSignalReportIsLeftOut() {
        QFETCH(QString, out);
        QFETCH(QString, kept);
        QCOMPARE(QString::fromStdString(WithoutTheVmsSignalReport(out.toStdString())), kept);
    }

    // The carrier: entries in order, texts whole, read back by position and
    // kind, copied back only after status 0 at the expected size.
    void theCarrierKeepsItsEntries() {
        CZQStringList files;
        files.AddStringToList(Text("/w/caf\xC3\xA9.c"));
        files.AddStringToList(Text("/w/\xE6\x97\xA5\xE6\x9C\xAC.txt"));
        files.AddStringToList(Text("/w/\xF0\x9F\x93\x81/a"));
        JNIEnvWrapper holder;
        CMOXBridgeCarrier carrier;
        carrier.AddTextList(files);
        carrier.AddText(Text(std::string("com\0ment", 8)));
        carrier.AddText(static_cast<const CZQString*>(nullptr));
        carrier.AddBool(true);
        carrier.AddInt32(-7);
        carrier.AddInt64(5000000000LL);
        carrier.AddBytes("\x00\x80\xFF", 3);
        carrier.AddHolder(&holder);
        QCOMPARE(carrier.Count(), size_t(8));

        CZQStringList back;
        QVERIFY(carrier.TextListAt(1, back));
        QCOMPARE(back.GetCount(), 3u);
        for (uint32_t i = 1; i <= 3; ++i) QCOMPARE(Whole(*back.GetStringAt(i)), Whole(*files.GetStringAt(i)));
        CZQString text;
        QVERIFY(carrier.TextAt(2, text));
        QCOMPARE(Whole(text), std::string("com\0ment", 8));
        QVERIFY(carrier.TextAt(3, text));
        QVERIFY(text.IsEmpty());
        bool flag = false;
        QVERIFY(carrier.BoolAt(4, flag) && flag);
        std::int32_t small = 0;
        QVERIFY(carrier.Int32At(5, small) && small == -7);
        std::int64_t large = 0;
        QVERIFY(carrier.Int64At(6, large) && large == 5000000000LL);
        std::string bytes;
        QVERIFY(carrier.BytesAt(7, bytes) && bytes == std::string("\x00\x80\xFF", 3));
        QCOMPARE(carrier.HolderAt(8), &holder);

        // Another kind, or a position outside the carrier: nothing read.
        small = 99;
        QVERIFY(!carrier.Int32At(6, small));
        QVERIFY(!carrier.Int32At(0, small));
        QVERIFY(!carrier.Int32At(9, small));
        QCOMPARE(small, 99);
        QVERIFY(!carrier.HolderAt(7));

        QVERIFY(carrier.MayCopyBack(0, 8));
        QVERIFY(!carrier.MayCopyBack(0, 7));
        QVERIFY(!carrier.MayCopyBack(0, 9));
        QVERIFY(!carrier.MayCopyBack(71, 8));
    }
};

TMOX_QTEST_CLASS(MainThreadBridgeTest)
#include "MainThreadBridge_test.moc"

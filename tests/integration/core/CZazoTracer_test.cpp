// The tracer and the trace functions: each line byte for byte in a
// temporary working folder (the trace file has no folder of its own), the
// "SCC Trace" values that turn tracing on, the file per host, the byte limits
// of the begin and exception lines, an unwritable folder; and the switches
// and web editor site settings of the client settings file.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "integration/core/CZazoTracer.h"
#include "integration/core/ZazoTrace.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Runs in a fresh temporary folder as the working folder, then goes back.
class InTemporaryFolder {
public:
    // The old folder is stored by the initialiser, before the body switches to the new one; the
    // other way round there would be nothing to go back to.
    InTemporaryFolder() : m_before(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // The destructor body runs before the members are destroyed, so the process has left the
    // folder by the time QTemporaryDir removes it.
    ~InTemporaryFolder() { QDir::setCurrent(m_before); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // QDir sorts by name unless told otherwise, so expected lists must be in that order, not in
    // the order the files were made.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
    QString m_before;
};

// A file that can't be opened reads as empty, so a missing trace file shows up as zero lines in
// the checks.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a trace file with their timestamp prefixes checked and cut off.
QList<QByteArray> Bodies(const QByteArray& text) {
    // The prefix is 23 characters: 10 for the date, a space, 8 for the time, then a space, a dash
    // and two spaces.
    static const QRegularExpression prefix(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d -  "));
    QList<QByteArray> out;
    for (const QByteArray& line : text.split('\n')) {
        // Splitting text that ends in a line feed leaves an empty last piece, which is no trace
        // line.
        if (line.isEmpty()) continue;
        const auto match = prefix.match(QString::fromUtf8(line));
        // Returns the offending line as the only element, so the caller's comparison fails and can
        // show what was wrong.
        if (!match.hasMatch()) return {"bad prefix: " + line};
        // The prefix is plain ASCII, so its length in characters is also its length in bytes. The
        // line feed that the split took away is put back, and line sizes therefore count it.
        out << line.mid(match.capturedLength()) + "\n";
    }
    return out;
}

// Replaces the client settings with this one entry; null leaves them without the setting, which
// differs from an entry with a value. Tracers and contexts must be made after this call to pick
// the value up.
void TraceSetting(const char* value) {
    QVERIFY(tmoxqtest::WriteClientSettings(value ? std::string("SCC Trace:") + value + "\n" : std::string()));
}

}  // namespace

class CZazoTracerTest : public QObject {
    Q_OBJECT

private slots:
    void settingValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("level");
        // A null QString stands for no entry at all; settingValues turns it into the null pointer
        // TraceSetting expects.
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("five") << "5" << 5;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("text") << "yes" << 0;
        // The whole value must be a number: "1x" gives 0, not the 1 it starts with.
        QTest::newRow("number and text") << "1x" << 0;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // A value too large for an int turns tracing off; it is neither clamped to 2147483647 nor
        // wrapped to a negative level.
        QTest::newRow("one past the largest") << "2147483648" << 0;
    }
    void settingValues() {
        QFETCH(QString, value);
        QFETCH(int, level);
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid for the call.
        TraceSetting(value.isNull() ? nullptr : value.toUtf8().constData());
        CZazoTracer tracer;
        QCOMPARE(tracer.GetTraceLevel(), level);
        QCOMPARE(tracer.IsTracingOn(), level != 0);
        // No file name is kept while tracing is off.
        QCOMPARE(QString(tracer.GetTraceFile().GetSafeStringPtr()), level ? QString("VRscc_tr.log") : QString());
        // With tracing off the new name is dropped as well, so the getter still returns an empty
        // string.
        tracer.SetTraceFile("other.log");
        QCOMPARE(QString(tracer.GetTraceFile().GetSafeStringPtr()), level ? QString("other.log") : QString());
        CZazoTracer copy(tracer);
        QCOMPARE(copy.GetTraceLevel(), level);
    }

    void everyLineByteForByte() {
        TraceSetting("1");
        InTemporaryFolder folder;
        CZazoTracer tracer;
        tracer.WriteTrace("plain text\n");
        // The flag alone picks the wording, "Successfully processed" or "Unable to process". The
        // status and application error are just printed, negative numbers included.
        tracer.WriteMethodCallTrace("SCCGet", "Eclipse", 0, true, 0);
        tracer.WriteMethodCallTrace("SCCCheckin", "Eclipse", 255, false, -7);
        tracer.WriteTraceToAccompanyError("No such file", 45);
        // This overload takes the format itself: the method fills the first %s and the host the
        // second.
        tracer.WriteMethodCallTrace("A", "B", "%s and %s.\n");
        WriteTrace_MethodBegin(&tracer, "SCCOpenProject", "Xcode");
        WriteTrace_MethodResult(&tracer, "SCCOpenProject", "Xcode", 3, false, 2147483647L);
        WriteTrace_MethodException(&tracer, "SCCOpenProject");
        // WriteToFile adds no timestamp. The raw line is written last so that it can be cut off
        // the end before Bodies checks the prefixes of the rest.
        QVERIFY(tracer.WriteToFile("raw, no stamp\n"));
        const QByteArray text = Read(folder.Path("VRscc_tr.log"));
        QVERIFY(text.endsWith("raw, no stamp\n"));
        const QList<QByteArray> lines = Bodies(text.left(text.size() - int(strlen("raw, no stamp\n"))));
        const QList<QByteArray> expected = {
            "plain text\n",
            "Successfully processed call to SCCGet (CmdStatus=0, AppError=0), from application Eclipse.\n",
            "Unable to process call to SCCCheckin (CmdStatus=255, AppError=-7), from application Eclipse.\n",
            "Reported Error: No such file; CmdStatus=45.\n",
            "A and B.\n",
            "Call to SCCOpenProject, from application Xcode.\n",
            "Unable to process call to SCCOpenProject (CmdStatus=3, AppError=2147483647), from application Xcode.\n",
            "Call to SCCOpenProject threw an exception.\n",
        };
        // The counts are compared first because the loop indexes both lists by the expected count.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(lines[i], expected[i]);
        // The timestamp is the local date in the short date form and the time.
        const QString stamp = QString::fromUtf8(CZazoTracer::GetCurrentDateTimeForPrepend().GetSafeStringPtr());
        QCOMPARE(stamp.left(10), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        QVERIFY(stamp.endsWith(QStringLiteral(" -  ")));
        QCOMPARE(stamp.size(), 23);
    }

    void nothingWrittenWhileTracingIsOff() {
        TraceSetting("0");
        InTemporaryFolder folder;
        CZazoTracer tracer;
        tracer.WriteTrace("x\n");
        tracer.WriteMethodCallTrace("m", "h", 0, true, 0);
        tracer.WriteTraceToAccompanyError("e", 1);
        QVERIFY(!tracer.WriteToFile("y"));
        WriteTrace_MethodBegin(&tracer, "m", "h");
        WriteTrace_MethodException(&tracer, "m");
        CConnectionContext context(CZQString("Eclipse"), false);
        WriteTrace_MethodBegin(&context, "m");
        uint8_t status = 3;
        context.WriteToTextOut(CZQString("error"), kZazoTextError, &status);
        // Looks for files, not for text: with tracing off the trace file must not even be created,
        // whether the call came through the tracer, the trace functions or a context's error
        // output.
        QCOMPARE(folder.Files(), QStringList());
    }

    // The begin line holds at most 511 bytes, the exception line 255; a cut
    // falls on a character boundary and keeps the line feed.
    void limitsOfTheBeginAndExceptionLines_data() {
        // The limit is the buffer size with its terminating zero, so 512 allows 511 bytes. The
        // test also uses it to choose between the two functions.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("nameBytes");
        QTest::addColumn<int>("lineBytes");
        // The fixed part takes 30 bytes with the one-letter host, which leaves 481 for the method
        // name; the exception line has 29 fixed bytes and leaves 226.
        const int begin = int(strlen("Call to , from application H.\n"));
        const int exception = int(strlen("Call to  threw an exception.\n"));
        QTest::newRow("begin at the limit") << 512 << 511 - begin << 511;
        // A 482-byte name would make 512 bytes. The line feed is kept, so the byte that goes is
        // the full stop before it.
        QTest::newRow("begin one past") << 512 << 512 - begin << 511;
        QTest::newRow("exception at the limit") << 256 << 255 - exception << 255;
        QTest::newRow("exception one past") << 256 << 256 - exception << 255;
    }
    void limitsOfTheBeginAndExceptionLines() {
        QFETCH(int, limit);
        QFETCH(int, nameBytes);
        QFETCH(int, lineBytes);
        TraceSetting("1");
        InTemporaryFolder folder;
        CConnectionContext context(CZQString("H"), false);
        const QByteArray name(nameBytes, 'm');
        if (limit == 512)
            WriteTrace_MethodBegin(&context, name.constData());
        else
            WriteTrace_MethodException(&context, name.constData());
        const QList<QByteArray> lines = Bodies(Read(folder.Path("VRscc_tr.log")));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].size(), lineBytes);
        QVERIFY(lines[0].endsWith('\n'));
    }

    // With a limit of 512 the text may fill 510 bytes before the line feed. "Call to " and 501
    // letters take 509, and the two-byte character would need bytes 510 and 511. It is dropped
    // whole, so the line is 509 bytes and the line feed.
    void aCutNeverSplitsACharacter() {
        // 509 bytes of text, then a two-byte character across byte 510.
        const QByteArray method = QByteArray(511 - int(strlen("Call to ")) - 2, 'a') + "\xC3\xA9" + "tail";
        const CZQString line = ZazoFormatTraceLine("Call to %s, from application %s.\n", method.constData(), "H", 512);
        const QByteArray bytes(line.GetSafeStringPtr());
        QCOMPARE(bytes.size(), 509 + 1);
        QVERIFY(bytes.endsWith("a\n"));
        // A split character would decode to a replacement character and encode to other bytes, so
        // only valid UTF-8 survives the round trip.
        QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes);
    }

    // Each host writes two lines, and both must land in the one file chosen from the host's name.
    void theContextChoosesTheFileOfItsHost() {
        TraceSetting("1");
        InTemporaryFolder folder;
        for (const char* host : {"Microsoft Visual C++", "Dreamweaver 4.0 [en]", "Mac OS X Finder Integration"}) {
            CConnectionContext context{CZQString(host), false};
            WriteTrace_MethodBegin(&context, "SCCInitialize");
            WriteTrace_MethodResult(&context, "SCCInitialize", 0, true, 0);
        }
        QCOMPARE(folder.Files(), QStringList({"VRdwapi_tr.log", "VRmsscci_tr.log", "VRscc_tr.log"}));
        const QList<QByteArray> lines = Bodies(Read(folder.Path("VRmsscci_tr.log")));
        QCOMPARE(lines, QList<QByteArray>({"Call to SCCInitialize, from application Microsoft Visual C++.\n",
                                           "Successfully processed call to SCCInitialize (CmdStatus=0, AppError=0), "
                                           "from application Microsoft Visual C++.\n"}));
        // No context: nothing, no failure.
        WriteTrace_MethodBegin(static_cast<void*>(nullptr), "x");
        // The void pointer form has no host argument, as the context knows its host; the tracer
        // form gets the host as an extra argument. Both must accept null.
        WriteTrace_MethodResult(static_cast<void*>(nullptr), "x", 0, true, 0);
        WriteTrace_MethodException(static_cast<void*>(nullptr), "x");
        WriteTrace_MethodResult(static_cast<const CZazoTracer*>(nullptr), "x", "h", 0, true, 0);
        // Removing the setting stops tracing for contexts made afterwards.
        TraceSetting(nullptr);
        // The contexts in the loop above were made while the setting was there; this one reads the
        // settings after it was removed.
        CConnectionContext later(CZQString("Microsoft Visual C++"), false);
        QVERIFY(!later.GetTracer()->IsTracingOn());
    }

    void anUnwritableFolderDropsTheLine() {
        // Permission bits don't hold root back, so the write would succeed and the test would
        // prove nothing.
        if (::geteuid() == 0) QSKIP("root writes into any folder");
        TraceSetting("1");
        InTemporaryFolder folder;
        // The working folder is the temporary one. Mode 0500 lets it be listed and entered, but no
        // file can be created in it.
        QVERIFY(::chmod(".", 0500) == 0);
        CZazoTracer tracer;
        tracer.WriteTrace("lost\n");
        QVERIFY(!tracer.WriteToFile("lost"));
        // Write permission comes back before the folder object goes out of scope and cleans up.
        QVERIFY(::chmod(".", 0700) == 0);
        QCOMPARE(folder.Files(), QStringList());
    }

    // Only "1" and lower-case "true" switch silent operation on; the comparison minds case, and
    // any other value here counts as off.
    void silentOperationValues_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("silent");
        QTest::newRow("missing") << "" << false;
        QTest::newRow("1") << "SCC SilentOp:1\n" << true;
        QTest::newRow("true") << "SCC SilentOp:true\n" << true;
        QTest::newRow("TRUE") << "SCC SilentOp:TRUE\n" << false;
        QTest::newRow("yes") << "SCC SilentOp:yes\n" << false;
        QTest::newRow("0") << "SCC SilentOp:0\n" << false;
    }
    void silentOperationValues() {
        QFETCH(QString, line);
        QFETCH(bool, silent);
        QVERIFY(tmoxqtest::WriteClientSettings(line.toStdString() + "SCC Trace:7\n"));
        // Starts as the opposite of the expected value, so the call has to store a result even
        // when the setting is missing.
        bool read = !silent;
        CZQString trace;
        ReadRegistrySettings(&read, &trace);
        QCOMPARE(read, silent);
        QCOMPARE(QString(trace.GetSafeStringPtr()), QString("7"));
        // Either output may be null when the caller doesn't want it.
        ReadRegistrySettings(nullptr, nullptr);
    }

    // A site's settings are one entry whose key is "SCCDWSite_" and the site name. The steps build
    // on each other, so their order matters.
    void webEditorSites() {
        QVERIFY(tmoxqtest::WriteClientSettings("SCCDWSite_Kept:kept text\n"));
        CZQString text;
        QVERIFY(!ReadZazoDWRegistrySettings("Web", text));
        QVERIFY(WriteZazoDWRegistrySettings("Web", "server=main;port=4900"));
        QVERIFY(ReadZazoDWRegistrySettings("Web", text));
        QCOMPARE(QString(text.GetSafeStringPtr()), QString("server=main;port=4900"));
        // A site without settings: nothing made, still true.
        QVERIFY(RenameZazoDWRegistrySettings("Missing", "New"));
        QVERIFY(!ReadZazoDWRegistrySettings("New", text));
        // Onto a site that has settings: overwritten, the old key gone.
        QVERIFY(RenameZazoDWRegistrySettings("Web", "Kept"));
        QVERIFY(!ReadZazoDWRegistrySettings("Web", text));
        QVERIFY(ReadZazoDWRegistrySettings("Kept", text));
        QCOMPARE(QString(text.GetSafeStringPtr()), QString("server=main;port=4900"));
        // A name the settings file cannot hold as a key: refused, the old
        // site keeps its settings.
        QVERIFY(!WriteZazoDWRegistrySettings("a:b", "x"));
        // Rename returns true although nothing was moved, as it did for the missing site. Its
        // result can't be used to tell whether the new name now has settings.
        QVERIFY(RenameZazoDWRegistrySettings("Kept", "a:b"));
        QVERIFY(ReadZazoDWRegistrySettings("Kept", text));
        QVERIFY(RemoveZazoDWRegistrySettings("Kept"));
        QVERIFY(!ReadZazoDWRegistrySettings("Kept", text));
        // Removing a site that is already gone also counts as success.
        QVERIFY(RemoveZazoDWRegistrySettings("Kept"));
    }
};

TMOX_QTEST_CLASS(CZazoTracerTest)
#include "CZazoTracer_test.moc"

// The per-file error line: status, file and action to the line, and the line
// reaching the host's text output as an error.
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "integration/paths/CFileActionError.h"
#include "support/qt/QtTestMain.h"

namespace {

// Passes GetLength() along with the pointer, so the conversion takes its size from the string
// object and does not stop at the first zero byte.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// Kept at file scope because Record is handed over as a plain function pointer and has no other
// place to put its lines. lines() clears it before each row's check through a context.
QStringList gLines;
// Joins kind and text into one string such as "3:Error on Remove: ...", so a single comparison
// checks both.
long Record(const char* text, long kind) {
    gLines << QString::number(kind) + ":" + QString::fromUtf8(text);
    return 0;
}

}  // namespace


class CFileActionErrorTest : public QObject {
    Q_OBJECT

private slots:
    // An empty "line" means that nothing may be sent. When "serverText" is empty, the expected
    // line ends in the text for the status instead.
    void lines_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("line");
        QTest::newRow("status 0 sends nothing") << 0 << "a.c" << int(CFileActionError::FileAdd) << "refused" << "";
        QTest::newRow("whole check-in with server text")
            << 39 << "" << int(CFileActionError::FileCheckin) << "Locked." << "Error on Check In: Locked.";
        QTest::newRow("one file's get, status text")
            << 6 << "/w/a.c" << int(CFileActionError::FileGet) << ""
            << "Error on Get with file \"/w/a.c\": Record not found; the selected item may not exist.";
        QTest::newRow("unlisted status") << 25 << "" << int(CFileActionError::FileRemove) << ""
                                         << "Error on Remove: Misc error: cmdStat=25";
        QTest::newRow("action 12 sends nothing") << 1 << "a.c" << 12 << "x" << "";
        QTest::newRow("negative action") << 1 << "a.c" << -1 << "x" << "";
        // The name must be inserted as data. If the finished line were used as a format string
        // again, its %s and %n would be interpreted.
        QTest::newRow("a %s in the name stays text")
            << 1 << "100%s%n.c" << int(CFileActionError::FileAnnotate) << "" << "Error on Annotate with file \"100%s%n.c\": Invalid repository";
        // Each action's words, with and without a name.
        const char* words[] = {"Add", "Remove", "Rename", "Get", "Check In", "Check Out", "Undo Check Out",
                               "History", "Properties", "Differences", "View", "Annotate"};
        // The index is both the action's number and the position in words, so the two orders must
        // agree. Status 80 ends in "r" where the server sent text, and in "Hidden file not found"
        // where it sent none.
        for (int a = 0; a < 12; ++a) {
            QTest::addRow("action %d named", a) << 80 << "f" << a << "r"
                                                << QString("Error on %1 with file \"f\": r").arg(words[a]);
            QTest::addRow("action %d whole", a) << 80 << "" << a << "" << QString("Error on %1: Hidden file not found").arg(words[a]);
        }
    }
    void lines() {
        QFETCH(int, status);
        QFETCH(QString, file);
        QFETCH(int, action);
        QFETCH(QString, serverText);
        QFETCH(QString, line);
        const QByteArray f = file.toUtf8(), t = serverText.toUtf8();
        // The cast lets -1 and 12 through, values outside the twelve actions that the loop above
        // covers.
        const auto act = static_cast<CFileActionError::Action>(action);
        QCOMPARE(Q(CFileActionError::BuildErrorLine(CZQString(t.constData()), CZQString(f.constData()), act,
                                                     uint8_t(status))),
                 line);
        // Through a context: one error line to the host, or none.
        gLines.clear();
        CConnectionContext context(CZQString("Eclipse"), true);
        context.SetTextOutFunction(&Record);
        CFileActionError::ReportError(&context, CZQString(t.constData()), CZQString(f.constData()), act,
                                      uint8_t(status));
        QCOMPARE(gLines, line.isEmpty() ? QStringList() : QStringList{"3:" + line});
        // Without a context there is nowhere to send the line, so this only checks that the call
        // returns.
        CFileActionError::ReportError(nullptr, CZQString(t.constData()), CZQString(f.constData()), act,
                                      uint8_t(status));
    }

    void theMessageTexts() {
        // These constants are the unfilled patterns: the named form keeps its %s, and both end in
        // ": " so that the reason can follow directly.
        QCOMPARE(QString(g_cpszAction_FileUncheckoutError), QString("Error on Undo Check Out with file \"%s\": "));
        QCOMPARE(QString(g_cpszAction_FileViewErrorNoName), QString("Error on View: "));
    }
};

TMOX_QTEST_CLASS(CFileActionErrorTest)
#include "CFileActionError_test.moc"

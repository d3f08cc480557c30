// The per-file error lines an integration operation sends its host.
#include <QtTest>

#include <vector>

#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "support/qt/QtTestMain.h"

namespace {

// Reads the bytes as UTF-8 with the string's own length, so a non-ASCII file name compares by its
// characters.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// What the host's text output received.
std::vector<QString> gLines;
// Runs parallel to gLines: entry i of both comes from the same call, so the two must be cleared
// together.
std::vector<long> gKinds;
// The context takes a plain function pointer, which can't carry an object along. The text and kind
// therefore go to file-scope vectors, and these keep their entries from one table row to the next
// until cleared.
long HostTextOut(const char* text, long kind) {
    gLines.push_back(QString::fromUtf8(text));
    gKinds.push_back(kind);
    return 0;
}

// A context whose host output is HostTextOut; it notes whether a status for
// the trace came along.
class RecordingContext : public CConnectionContext {
public:
    RecordingContext() : CConnectionContext(CZQString("Eclipse"), true) { SetTextOutFunction(&HostTextOut); }
    // Notes the status before handing on to the base class, so withStatus gains an entry for a
    // call even if the base class sends nothing to the host. An empty withStatus thus proves that
    // no output was attempted.
    long WriteToTextOut(const CZQString& text, long kind, const uint8_t* status) override {
        withStatus.push_back(status != nullptr);
        return CConnectionContext::WriteToTextOut(text, kind, status);
    }
    std::vector<bool> withStatus;
};

}  // namespace

// Checks the wording through ErrorLine alone, then the sending through ReportError and a recording
// context.
class CFileActionErrorTest : public QObject {
    Q_OBJECT

private slots:
    void linesForEachAction() {
        struct Row {
            CFileActionError::Action action;
            const char* word;
        } rows[] = {
            {CFileActionError::FileAdd, "Add"},
            {CFileActionError::FileRemove, "Remove"},
            {CFileActionError::FileRename, "Rename"},
            {CFileActionError::FileGet, "Get"},
            {CFileActionError::FileCheckin, "Check In"},
            {CFileActionError::FileCheckout, "Check Out"},
            {CFileActionError::FileUncheckout, "Undo Check Out"},
            {CFileActionError::FileHistory, "History"},
            {CFileActionError::FileProperties, "Properties"},
            {CFileActionError::FileDifferences, "Differences"},
            {CFileActionError::FileView, "View"},
            {CFileActionError::FileAnnotate, "Annotate"},
        };
        // Every action is tried with and without a file name; an empty name drops the whole ' with
        // file "..."' part, quotes included. Status 5 never shows in the line, since a non-empty
        // error text is used in its place.
        for (const Row& r : rows) {
            const QString word(r.word);
            QCOMPARE(Q(CFileActionError::ErrorLine(CZQString("boom"), CZQString("/w/a.c"), r.action, 5)),
                     "Error on " + word + " with file \"/w/a.c\": boom");
            QCOMPARE(Q(CFileActionError::ErrorLine(CZQString("boom"), CZQString(""), r.action, 5)),
                     "Error on " + word + ": boom");
        }
        // Pins the last action's value. The row with action 12 in reportingToTheHost relies on 12
        // being the first number past the range.
        QCOMPARE(int(CFileActionError::FileAnnotate), 11);
    }

    void reportingToTheHost() {
        RecordingContext context;
        struct Row {
            const char* errorText;
            const char* fileName;
            // Held as an int so that the table can also carry -1 and 12, which name no action; the
            // cast comes only at the call.
            int action;
            uint8_t status;
            const char* sent;  // null: nothing
        } rows[] = {
            {"server says no", "", CFileActionError::FileCheckin, 3, "Error on Check In: server says no"},
            {"", "Demo/src/main.c", CFileActionError::FileGet, 6,
             "Error on Get with file \"Demo/src/main.c\": Record not found; the selected item may not exist."},
            {"", "", CFileActionError::FileAdd, 1, "Error on Add: Invalid repository"},
            {"", "x", CFileActionError::FileRemove, 80, "Error on Remove with file \"x\": Hidden file not found"},
            {"", "", CFileActionError::FileRename, 25, "Error on Rename: Misc error: cmdStat=25"},
            // A name holding "%s" and non-ASCII letters is put in as it is.
            {"e", "/w/%s \xC3\xBC.c", CFileActionError::FileAnnotate, 2,
             "Error on Annotate with file \"/w/%s \xC3\xBC.c\": e"},
            {"server says no", "a.c", CFileActionError::FileCheckin, 0, nullptr},
            {"server says no", "a.c", 12, 3, nullptr},
            {"server says no", "a.c", -1, 3, nullptr},
        };
        for (const Row& r : rows) {
            // All three records are emptied per row, or the size check and the index 0 below would
            // look at an earlier row's line.
            gLines.clear();
            gKinds.clear();
            context.withStatus.clear();
            CFileActionError::ReportError(&context, CZQString(r.errorText), CZQString(r.fileName),
                                          static_cast<CFileActionError::Action>(r.action), r.status);
            // Nothing may be sent for status 0, even with an error text, nor for an action outside
            // 0 to 11.
            if (!r.sent) {
                QVERIFY2(gLines.empty() && context.withStatus.empty(), r.errorText);
                continue;
            }
            QCOMPARE(int(gLines.size()), 1);
            QCOMPARE(gLines[0], QString::fromUtf8(r.sent));
            QCOMPARE(gKinds[0], long(kZazoTextError));
            // The error goes out with a null status pointer, so the output call gets no status to
            // trace.
            QVERIFY(!context.withStatus[0]);
        }
        // Without a context nothing happens.
        CFileActionError::ReportError(nullptr, CZQString("x"), CZQString("y"), CFileActionError::FileGet, 3);
    }

    void longNamesWhole() {
        // The 5000 bytes must come through uncut. The empty error text makes the line end in the
        // text for status 1.
        const QByteArray name(5000, 'n');
        const CZQString line =
            CFileActionError::ErrorLine(CZQString(""), CZQString(name.constData()), CFileActionError::FileGet, 1);
        QCOMPARE(Q(line), "Error on Get with file \"" + QString(name) + "\": Invalid repository");
    }
};

TMOX_QTEST_CLASS(CFileActionErrorTest)
#include "CFileActionError_test.moc"

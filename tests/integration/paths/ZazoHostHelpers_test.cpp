// What the exported helper functions do, through the core: the combined
// texts, the encoding rule and the 1024-byte bound of every output, and
// check-out users and working directories asked of tmox-devserver.
#include <clocale>
#include <cstring>
#include <string>

#include <QTemporaryDir>
#include <QtTest>

#include "foundation/text/CZQString.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/paths/ZazoFormattedStrings.h"
#include "integration/paths/ZazoHostLookups.h"
#include "integration/paths/ZazoHostText.h"
#include "integration/status/ZazoReturnCodes.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Runs the host helpers at two levels. The text and code conversions are called directly with
// fixed inputs, while the check-out and working directory lookups go through a CConnectionContext
// to a devserver that the slot starts itself. For those, SaveSettings has to run between the
// server's start and the first lookup, because the context is built without an address, port or
// login. Results come back either in a CZQString, which Q turns into a QString for comparing, or
// in a raw char array, for which Buffer stands in as the host's memory.
QString Q(const CZQString& s) { return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength())); }

// Address and port are saved in one call and the login in a second. The setter takes its values by
// address, so each one needs a named variable, and arguments a call has no value for are null. A
// failed check here returns from this function alone; the calling slot runs on with the failure
// recorded.
void SaveSettings(const tmoxtest::DevServer& server, const char* user, const char* password) {
    const std::string port = std::to_string(server.port());
    QVERIFY(tmoxqtest::WriteClientSettings("TotalConnection:1\nConnectionName1:dev\nConnectionAddress1:127.0.0.1\n"
                                           "ConnectionPublicKey1:\nConnectionPort1:" + port +
                                           "\nConnectionOrder1:1\nConnectionSSO1:0\n"));
    const CZQString address("127.0.0.1"), key;
    const long serverPort = server.port();
    QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, nullptr, &address, &serverPort,
                                                    &key));
    const bool save = true;
    const CZQString name(user), secret(password);
    QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &name, &secret, nullptr, nullptr, nullptr));
}

// A buffer larger than the bound, filled with a marker so writes past the
// bound show.
struct Buffer {
    // The fill holds no NUL, so Written and a QString made from bytes may be used only after a
    // helper has put its terminator there.
    Buffer() { std::memset(bytes, '#', sizeof bytes); }
    char bytes[kZazoHostBufferBytes + 64];
    size_t Written() const { return std::strlen(bytes); }
    // Looks at the 64 guard bytes behind the bound. A test text should not contain '#', since such
    // a byte written past the bound would look untouched.
    bool NothingPastTheBound() const {
        for (size_t i = kZazoHostBufferBytes; i < sizeof bytes; ++i)
            if (bytes[i] != '#') return false;
        return true;
    }
};

}  // namespace

// Each slot builds its own buffers, and a slot that asks a server starts one, saves its port and
// disconnects at the end, so none relies on an earlier one. The class sits in a .cpp file with
// Q_OBJECT, which is why the generated .moc is included at the bottom.
class ZazoHostHelpersTest : public QObject {
    Q_OBJECT

private slots:
    // Several statuses share one host code: 2, 9, 11 and 46 all give -23, so the status cannot be
    // regained from the code. 80 and 255 give the same -15 as 7. Status 76 is the one row with a
    // positive code.
    void returnCodes() {
        const struct {
            int status;
            long code;
        } rows[] = {{0, 0},    {1, -2},   {45, -2},  {2, -23},  {9, -23},  {11, -23}, {46, -23}, {3, -21},
                    {4, -29},  {10, -29}, {17, -29}, {5, -26},  {6, -11},  {15, -14}, {39, -9},  {53, -4},
                    {61, -3},  {71, -1},  {76, 2},   {7, -15},  {80, -15}, {255, -15}};
        for (const auto& r : rows) QCOMPARE(ConvertToSCCRTNCodes(uint8_t(r.status)), r.code);
    }

    void combinedTexts() {
        CZQString text, a, b;
        QVERIFY(ConstructBranchRepositoryFormattedString_Internal(CZQString("Dev"), CZQString("Main/src"), text));
        QCOMPARE(Q(text), QString("Dev:Main/src"));
        // The repository may hold a colon: the split is at the first one.
        QVERIFY(DestructBranchRepositoryFormattedString_Internal(a, b, CZQString("Dev:Main/x:y")));
        QCOMPARE(Q(a) + "|" + Q(b), QString("Dev|Main/x:y"));
        // a and b still hold "Dev" and "Main/x:y" from the split above, so finding them empty
        // shows that a refused text clears both outputs.
        QVERIFY(!DestructBranchRepositoryFormattedString_Internal(a, b, CZQString("no colon")));
        QVERIFY(a.IsEmpty() && b.IsEmpty());
        QVERIFY(!DestructBranchRepositoryFormattedString_Internal(a, b, CZQString("")));

        // The port is written as the signed number it is, with no range check: -5 gives "host:-5".
        QVERIFY(ConstructServerAddressFormattedString_Internal(CZQString("host"), -5, text));
        QCOMPARE(Q(text), QString("host:-5"));
        // The text before the colon may be empty, but the colon must be there: ":1" is accepted
        // and "host" is not. A port one step outside the int64_t range is refused, not clamped to
        // the limit. Refused rows expect an empty address and port 0.
        const struct {
            const char* text;
            bool ok;
            const char* address;
            int64_t port;
        } servers[] = {{"host:4900", true, "host", 4900},
                       {":1", true, "", 1},
                       {"h:-9223372036854775808", true, "h", INT64_MIN},
                       {"h:9223372036854775807", true, "h", INT64_MAX},
                       {"h:9223372036854775808", false, "", 0},
                       {"h:-9223372036854775809", false, "", 0},
                       // The port is read as the C library reads a number:
                       // blanks first, the digits up to anything else.
                       {"host:4900 ", true, "host", 4900},
                       {"host:4900\n", true, "host", 4900},
                       {"h: +12", true, "h", 12},
                       {"h:", true, "h", 0},
                       {"h:49x", true, "h", 49},
                       {"host", false, "", 0},
                       {"", false, "", 0}};
        for (const auto& s : servers) {
            // Both outputs start with values that no row expects, so a call that left one of them
            // alone would fail the comparison, on refused texts too.
            int64_t port = 77;
            a = "junk";
            QCOMPARE(DestructServerAddressFormattedString_Internal(a, port, CZQString(s.text)), s.ok);
            QCOMPARE(Q(a), QString(s.address));
            QCOMPARE(port, s.port);
        }

        // The password's '<' is not escaped when the text is built, so reading it back must look
        // for the whole closing tag; stopping at the first '<' would give "p" in place of "p<w".
        QVERIFY(ConstructUsernamePasswordFormattedString_Internal(CZQString("ann"), CZQString("p<w"), text));
        QCOMPARE(Q(text), QString("<user>ann</user><pwd>p<w</pwd>"));
        QVERIFY(DestructUsernamePasswordFormattedString_Internal(a, b, text));
        QCOMPARE(Q(a) + "|" + Q(b), QString("ann|p<w"));
        // Preset so that the check for empty outputs after the refusal means something.
        a = "x";
        b = "y";
        // A user part without a password part is refused here, while the deprecated form below
        // consists of the user part alone.
        QVERIFY(!DestructUsernamePasswordFormattedString_Internal(a, b, CZQString("<user>ann</user>")));
        QVERIFY(a.IsEmpty() && b.IsEmpty());
        QVERIFY(DestructDeprecatedUsernameFormattedString_Internal(a, CZQString("<user>bob</user>")));
        QCOMPARE(Q(a), QString("bob"));
        // An empty name counts as a failure although both tags are there, and it clears the "bob"
        // left from the call before.
        QVERIFY(!DestructDeprecatedUsernameFormattedString_Internal(a, CZQString("<user></user>")));
        QVERIFY(a.IsEmpty());
    }

    // Every output is at most 1024 bytes with its NUL, cut before a
    // character that would not fit whole.
    void outputsAreBounded() {
        // 1023 bytes are left for text beside the NUL. After 1021 letters one two-byte character
        // still fits, giving 1023; after 1022 it would need 1024, so the output stops at 1022.
        // With no letters, 511 characters make 1022 bytes and the last free byte stays unused.
        const struct {
            size_t asciiBefore;  // bytes before a two-byte character, which then repeats
            size_t expected;
        } rows[] = {{1023, 1023}, {1022, 1022}, {1021, 1023}, {0, 1022}};
        for (const auto& r : rows) {
            std::string text(r.asciiBefore, 'a');
            while (text.size() < 2000) text += "\xC3\xA4";
            Buffer out;
            ZazoWriteHostText(CZQString(text.c_str()), out.bytes, false);
            QCOMPARE(out.Written(), r.expected);
            QVERIFY(out.NothingPastTheBound());
            QVERIFY(CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(out.bytes),
                                                 unsigned(out.Written())));
        }
        // 1023 bytes and the NUL fill the bound exactly, so nothing is cut; one byte more, below,
        // loses just its last letter.
        Buffer exact;
        ZazoWriteHostText(CZQString(std::string(1023, 'b').c_str()), exact.bytes, false);
        QCOMPARE(exact.Written(), size_t(1023));
        Buffer over;
        ZazoWriteHostText(CZQString(std::string(1024, 'b').c_str()), over.bytes, false);
        QCOMPARE(over.Written(), size_t(1023));
        QVERIFY(over.NothingPastTheBound());
    }

    // Input that is not UTF-8 is read in the local encoding and the answer
    // written in it.
    void localEncodingInAndOut() {
        bool local = false;
        const CZQString utf8 = ZazoReadHostText("\xC3\xA4.c", local);
        QVERIFY(!local);
        QCOMPARE(Q(utf8), QString::fromUtf8("\xC3\xA4.c"));
        // The byte E4 followed by '.' is not valid UTF-8, which is what sets the flag. The caller
        // passes that flag on to ZazoWriteHostText so the answer matches the input.
        const CZQString latin = ZazoReadHostText("\xE4.c", local);
        QVERIFY(local);
        Buffer out;
        // The expected bytes are made by the same round trip through CZQString, so the comparison
        // does not depend on which locale the test runs in.
        ZazoWriteHostText(latin, out.bytes, true);
        // Written back in the encoding it came in.
        QCOMPARE(QByteArray(out.bytes), QByteArray(CZQString::fromLocal8Bit("\xE4.c").GetLocal8BitPtr()));
    }

    // Check-out users and working directories through a connection context.
    void askedOfTheServer() {
        QTemporaryDir folder;
        const QByteArray work = folder.path().toUtf8();
        tmoxtest::DevServer server;
        // 1021 letters and one two-byte character make 1023 bytes; the second such character would
        // bring it to 1025 and has to be dropped whole.
        const std::string longUser = std::string(1021, 'u') + "\xC3\xA4\xC3\xA4";  // 1025 bytes
        QVERIFY2(server.Start({"--user", "ann:pw", "--user", "bob:pw", "--user", longUser + ":pw", "--line",
                               "mainline Main MID-1", "--line", "file Main/src/a.c text 1 1000 a", "--line",
                               "file Main/src/b.c text 1 1000 b", "--line", "file Main/src/c.c text 1 1000 c",
                               "--line", "checkout bob Main Main/src/a.c exclusive /tmp/bob", "--line",
                               "checkout " + longUser + " Main Main/src/c.c shared /tmp/l", "--line",
                               "workdir ann Main Main/src " + work.toStdString()}),
                 server.error().c_str());
        SaveSettings(server, "ann", "pw");
        // The folder's metadata names the same mainline, repository and MID-1 as the seed lines,
        // so the local folder and the server's entry agree.
        CMOXClientHiddenFile metadata{CZQString(work.constData())};
        QVERIFY(metadata.CreateHiddenFile(CZQString("Main"), CZQString("Main/src"), CZQString("MID-1"), 0));
        CConnectionContext context(CZQString("Eclipse"), true);

        // These strings must outlive the calls below, because paths holds pointers into them.
        const std::string a = work.toStdString() + "/a.c", b = work.toStdString() + "/b.c";
        // Local paths and a "mainline::repository path" may be mixed in one bundle; the answer for
        // each path goes to the buffer at the same index.
        const char* paths[] = {a.c_str(), b.c_str(), "Main::Main/src/c.c"};
        Buffer n1, n2, n3;
        char* names[] = {n1.bytes, n2.bytes, n3.bytes};
        // The bundle answers true although b.c is checked out by nobody; that shows as an empty
        // name. The single-file call further down answers false for the same file.
        QVERIFY(ZazoGetFileCheckoutUsernameInBunch(&context, paths, 3, names));
        QCOMPARE(QString(n1.bytes), QString("bob"));
        QCOMPARE(QString(n2.bytes), QString());
        // A 1025-byte user name: cut at 1024 before the last character.
        QCOMPARE(n3.Written(), size_t(1023));
        QVERIFY(n3.NothingPastTheBound());
        QVERIFY(!ZazoGetFileCheckoutUsernameInBunch(nullptr, paths, 3, names));

        Buffer one;
        QVERIFY(ZazoGetFileCheckoutUsername(&context, a.c_str(), one.bytes));
        QCOMPARE(QString(one.bytes), QString("bob"));
        // The buffer still holds "bob" from the call before, so the empty text shows that a false
        // answer clears it.
        QVERIFY(!ZazoGetFileCheckoutUsername(&context, b.c_str(), one.bytes));
        QCOMPARE(QString(one.bytes), QString());

        Buffer dir;
        // The repository is given with a trailing slash, and the directory comes back as the
        // server was seeded with it, without one.
        QVERIFY(ZazoGetWorkingDir2(&context, "Main", "Main/src/", dir.bytes));
        QCOMPARE(QString(dir.bytes), folder.path());
        Buffer dir1;
        QVERIFY(ZazoGetWorkingDir1(&context, "Main::Main/src/", dir1.bytes));
        QCOMPARE(QString(dir1.bytes), folder.path());
        // The seed lines give no working directory for this repository, so the answer is false.
        QVERIFY(!ZazoGetWorkingDir2(&context, "Main", "Main/none", dir.bytes));
        // A plain local path comes back as it was, without the server.
        Buffer plain;
        QVERIFY(ZazoGetWorkingDir1(&context, "/home/ann/work/", plain.bytes));
        QCOMPARE(QString(plain.bytes), QString("/home/ann/work/"));
        context.Disconnect(true);
    }

    // A bundle whose exchange fails (the connection closes before the
    // answer): false, every name empty.
    void aFailedBundleAnswersFalse() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--fault", "drop-type=1557:0", "--line", "mainline Main MID-1",
                               "--line", "file Main/a.c text 1 1000 a", "--line",
                               "checkout ann Main Main/a.c exclusive /tmp/ann"}),
                 server.error().c_str());
        SaveSettings(server, "ann", "pw");
        CConnectionContext context(CZQString("Eclipse"), true);
        const char* paths[] = {"Main::Main/a.c", "Main::Main/b.c"};
        Buffer n1, n2;
        // Each name then starts with a visible character, so an empty text afterwards proves that
        // the failed call wrote to both buffers.
        n1.bytes[0] = n2.bytes[0] = 'x';
        char* names[] = {n1.bytes, n2.bytes};
        // a.c is checked out by ann, so an exchange that got through would have put "ann" in the
        // first buffer.
        QVERIFY(!ZazoGetFileCheckoutUsernameInBunch(&context, paths, 2, names));
        QCOMPARE(QString(n1.bytes), QString());
        QCOMPARE(QString(n2.bytes), QString());
        context.Disconnect(true);
    }
};

TMOX_QTEST_CLASS(ZazoHostHelpersTest)
#include "ZazoHostHelpers_test.moc"

// XcodeVersionProbe run as the installer runs it, "-versionFilePath FILE":
// standard output compared byte for byte, the exit status always 0.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// A version file as Xcode has it: a dictionary holding body.
std::string Plist(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

std::string Version(const std::string& value) {
    return "\t<key>BuildVersion</key>\n\t<string>3</string>\n"
           "\t<key>CFBundleShortVersionString</key>\n\t" + value + "\n"
           "\t<key>ProductName</key>\n\t<string>IDEFrameworks</string>\n";
}

tmoxtest::ProgramResult Probe(const std::vector<std::string>& args) {
    return tmoxtest::RunProgram(TMOX_XCODE_VERSION_PROBE, args);
}

void ExpectOutput(const tmoxtest::ProgramResult& r, const std::string& out, const std::string& what) {
    EXPECT_EQ(r.exitCode, 0) << what;
    EXPECT_EQ(r.out, out) << what;
    EXPECT_EQ(r.err, "") << what;
}

struct FileRow {
    const char* name;
    std::string bytes;
    std::string out;
};

TEST(XcodeVersionProbe, PrintsTheShortVersionStringOfEachFile) {
    const std::vector<FileRow> rows = {
        {"the key present", Plist(Version("<string>15.2</string>")), "15.2\n"},
        {"the key absent", Plist("\t<key>CFBundleVersion</key>\n\t<string>22504</string>\n"), ""},
        {"an empty dictionary", Plist(""), ""},
        {"an integer as its value", Plist(Version("<integer>15</integer>")), ""},
        {"a real as its value", Plist(Version("<real>15.2</real>")), ""},
        {"a Boolean as its value", Plist(Version("<true/>")), ""},
        {"a dictionary as its value",
         Plist(Version("<dict><key>CFBundleShortVersionString</key><string>15.2</string></dict>")), ""},
        {"an array as its value", Plist(Version("<array><string>15.2</string></array>")), ""},
        {"a top-level array",
         std::string(kHeader) + "<plist version=\"1.0\"><array><dict>" + Version("<string>15.2</string>") +
             "</dict></array></plist>\n",
         ""},
        {"a top-level string", std::string(kHeader) + "<plist version=\"1.0\"><string>15.2</string></plist>", ""},
        {"not a property list", "CFBundleShortVersionString = \"15.2\";\n", ""},
        {"an XML document of another kind",
         "<?xml version=\"1.0\"?><html><dict><key>CFBundleShortVersionString</key><string>15.2</string>"
         "</dict></html>",
         ""},
        {"an empty file", "", ""},
        {"cut short", Plist(Version("<string>15.2</string>")).substr(0, 200), ""},
        {"a mismatched end tag", Plist(Version("<string>15.2</str>")), ""},
        {"an unknown element", Plist(Version("<string>15.2</string><version/>")), ""},
        {"a key without a value", Plist(Version("<string>15.2</string>") + "<key>Dangling</key>"), ""},
        {"a malformed number elsewhere", Plist(Version("<string>15.2</string>") +
                                               "<key>N</key><integer>twelve</integer>"),
         ""},
        {"text after the document", Plist(Version("<string>15.2</string>")) + "trailing", ""},
        {"non-ASCII letters in the value",
         Plist(Version("<string>Versi\xC3\xB3n 15 \xE3\x83\x99\xE3\x83\xBC\xE3\x82\xBF \xF0\x9F\x9A\x80</string>")),
         "Versi\xC3\xB3n 15 \xE3\x83\x99\xE3\x83\xBC\xE3\x82\xBF \xF0\x9F\x9A\x80\n"},
        {"predefined entities and character references, decoded",
         Plist(Version("<string>15.2 &amp; &lt;beta&gt; &quot;&apos; caf&#233; &#x1F680;</string>")),
         "15.2 & <beta> \"' caf\xC3\xA9 \xF0\x9F\x9A\x80\n"},
        {"a character section and a comment in the value",
         Plist(Version("<string><![CDATA[15 <beta> &amp;]]><!-- build --> 2</string>")), "15 <beta> &amp; 2\n"},
        {"an empty string", Plist(Version("<string/>")), "\n"},
        {"a repeated key (the last holds)",
         Plist(Version("<string>14.0</string>") + "<key>CFBundleShortVersionString</key><string>15.2</string>"),
         "15.2\n"},
        {"a byte-order mark and CR LF line ends",
         "\xEF\xBB\xBF" + Plist(Version("<string>15.2</string>")), "15.2\n"},
        {"a value keeping a line end as a line feed",
         Plist(Version("<string>15.2\r\nbeta</string>")), "15.2\nbeta\n"},
        {"no XML declaration and no document type",
         "<plist><dict><key>CFBundleShortVersionString</key><string>15.2</string></dict></plist>", "15.2\n"},
        {"a document that declares an entity and uses it",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY v \"15.2\">\n]>\n"
         "<plist><dict><key>CFBundleShortVersionString</key><string>&v;</string></dict></plist>\n",
         ""},
        {"a document that declares an entity without using it",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY v \"x\">\n]>\n"
         "<plist><dict><key>CFBundleShortVersionString</key><string>15.2</string></dict></plist>\n",
         ""},
        {"an entity nobody declared", Plist(Version("<string>&version;</string>")), ""},
        {"a reference to NUL", Plist(Version("<string>15&#0;2</string>")), ""},
        {"a reference past the last character", Plist(Version("<string>&#x110000;</string>")), ""},
        {"a bare ampersand", Plist(Version("<string>15 & 2</string>")), ""},
        {"a value that is not UTF-8", Plist(Version("<string>Versi\xF3n</string>")), ""},
        {"an overlong UTF-8 form", Plist(Version("<string>15\xC0\xAE" "2</string>")), ""},
        {"a control character", Plist(Version("<string>15\x01" "2</string>")), ""},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>CFBundleShortVersionString</key>"
         "<string>15.2</string></dict></plist>",
         ""},
    };
    for (const FileRow& row : rows) {
        tmoxtest::TempDir dir;
        std::string bytes = row.bytes;
        if (std::string(row.name).find("CR LF") != std::string::npos) {
            std::string crlf;
            for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            bytes = crlf;
        }
        const std::string path = dir.write("version.plist", bytes);
        ExpectOutput(Probe({"-versionFilePath", path}), row.out, row.name);
    }
}

TEST(XcodeVersionProbe, ReadsTheVersionFileNamedOnTheCommandLine) {
    tmoxtest::TempDir dir;
    const std::string file = dir.write("version.plist", Plist(Version("<string>15.2</string>")));
    const std::string blanks = dir.write("Xcode 15 beta/Contents/version info.plist",
                                         Plist(Version("<string>15.3</string>")));
    const std::string other = dir.write("other.plist", Plist(Version("<string>14.1</string>")));
    ASSERT_EQ(::mkdir(dir.file("folder.plist").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.plist").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Row> rows = {
        {"no argument at all", {}, ""},
        {"the key without a path", {"-versionFilePath"}, ""},
        {"an empty path", {"-versionFilePath", ""}, ""},
        {"a missing file", {"-versionFilePath", dir.file("missing.plist")}, ""},
        {"a folder", {"-versionFilePath", dir.file("folder.plist")}, ""},
        {"a pipe nobody writes to", {"-versionFilePath", dir.file("pipe.plist")}, ""},
        {"a path with blanks", {"-versionFilePath", blanks}, "15.3\n"},
        {"another key's value", {"-versionFile", file}, ""},
        {"the key in another case", {"-versionfilepath", file}, ""},
        {"other defaults around it", {"-AppleLanguages", "(en)", "-versionFilePath", file, "-NSDebug", "YES"}, "15.2\n"},
        {"the key twice (the last holds)", {"-versionFilePath", file, "-versionFilePath", other}, "14.1\n"},
        {"the path without its key", {file}, ""},
    };
    for (const Row& row : rows) ExpectOutput(Probe(row.args), row.out, row.name);
}

// The document type is only named: a DTD on disk that would declare the
// entity the value uses is never read, so the value stays unreadable; one
// that is only named costs nothing.
TEST(XcodeVersionProbe, NeverReadsTheNamedDtd) {
    tmoxtest::TempDir dir;
    const std::string dtd = dir.write("plist.dtd", "<!ENTITY v \"15.2\">\n");
    const std::string head = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"file://" + dtd + "\">\n";
    const std::string uses = dir.write(
        "uses.plist", head + "<plist><dict><key>CFBundleShortVersionString</key><string>&v;</string></dict></plist>");
    const std::string plain = dir.write(
        "plain.plist", head + "<plist><dict><key>CFBundleShortVersionString</key><string>15.2</string></dict></plist>");
    ExpectOutput(Probe({"-versionFilePath", uses}), "", "the DTD's entity used");
    ExpectOutput(Probe({"-versionFilePath", plain}), "15.2\n", "the DTD only named");
}

// The limits of what is read: the file's size and how deeply containers nest.
TEST(XcodeVersionProbe, LimitsAtTheirEdgeAndOnePast) {
    const std::size_t kMaxBytes = 1024 * 1024;
    const std::string doc = Plist(Version("<string>15.2</string>"));
    const std::string padded = doc + std::string(kMaxBytes - doc.size(), '\n');
    ASSERT_EQ(padded.size(), kMaxBytes);

    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 1; i < depth; ++i) {
            open += "<array>";
            close += "</array>";
        }
        return Plist(Version("<string>15.2</string>") + "<key>Deep</key>" + open + close);
    };
    struct Row {
        const char* name;
        std::string bytes;
        std::string out;
    };
    const std::vector<Row> rows = {
        {"a file of 1 MiB", padded, "15.2\n"},
        {"a file one byte longer", padded + "\n", ""},
        {"containers nested 256 deep", nested(256), "15.2\n"},
        {"containers nested 257 deep", nested(257), ""},
    };
    for (const Row& row : rows) {
        tmoxtest::TempDir dir;
        ExpectOutput(Probe({"-versionFilePath", dir.write("version.plist", row.bytes)}), row.out, row.name);
    }
}

}  // namespace

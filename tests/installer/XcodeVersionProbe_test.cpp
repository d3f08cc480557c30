// XcodeVersionProbe run as the installer runs it, "-versionFilePath FILE":
// standard output compared byte for byte, the exit status always 0.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Writes property lists into temporary folders, runs the probe on them and expects either the text
// of the dictionary's CFBundleShortVersionString with a line feed after it, or no output at all.
// XML files are spelled out as text through Plist and Version. Binary ones are assembled as
// numbered objects in BinaryPlist, whose Bytes lays out header, objects, offset table and trailer.
// BinaryVersion and BinaryVersionWith fix the numbers of the first objects, and the rows that
// patch references, counts or offsets depend on that numbering. A refusal shows only as empty
// output, so a row that expects none has to be wrong in just the way its name says, or it passes
// for another reason.
const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// A version file as Xcode has it: a dictionary holding body.
std::string Plist(const std::string& body) {
    // The body goes in unescaped and unchecked, which lets rows pass broken markup. Its line ends
    // are plain line feeds; the loop over the rows turns them into CR LF where a row needs that.
    return std::string(kHeader) + "<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// The value is a whole element, tags included, so a row can change its type as well as its text.
// The neighbours before and after it have string values of their own, and printing either of those
// would fail the comparison.
std::string Version(const std::string& value) {
    return "\t<key>BuildVersion</key>\n\t<string>3</string>\n"
           "\t<key>CFBundleShortVersionString</key>\n\t" + value + "\n"
           "\t<key>ProductName</key>\n\t<string>IDEFrameworks</string>\n";
}

// The arguments are passed just as given and -versionFilePath is not added, because some rows test
// what happens without it or with it twice.
tmoxtest::ProgramResult Probe(const std::vector<std::string>& args) {
    return tmoxtest::RunProgram(TMOX_XCODE_VERSION_PROBE, args);
}

// Holds for refusals too: a file that can't be read still means status 0 and nothing on standard
// error. The checks are EXPECT, not ASSERT, so one failing row doesn't stop the rows after it, and
// the row's name in the message tells which one failed.
void ExpectOutput(const tmoxtest::ProgramResult& r, const std::string& out, const std::string& what) {
    EXPECT_EQ(r.exitCode, 0) << what;
    EXPECT_EQ(r.out, out) << what;
    EXPECT_EQ(r.err, "") << what;
}

// The name is more than a label: the loop below searches it for "CR LF" to decide how the bytes
// are written.
struct FileRow {
    const char* name;
    std::string bytes;
    std::string out;
};

// Covers the XML form: which values count as a version, how text is decoded, and which documents
// are refused as a whole. Several refused rows hold a good version string and a fault elsewhere,
// so printing the value as soon as it is found would fail them.
TEST(XcodeVersionProbe, PrintsTheShortVersionStringOfEachFile) {
    // An empty string as the value still prints its line feed, which sets it apart from a missing
    // key, where nothing is printed. The escapes split as "\x01" "2" keep the digit out of the
    // hexadecimal escape, which would otherwise take it in.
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
        // A new folder for each row, so no row can read the file that an earlier one wrote.
        tmoxtest::TempDir dir;
        std::string bytes = row.bytes;
        // Renaming that row without keeping "CR LF" in its name would leave its line feeds as they
        // are, and the row would still pass while testing less.
        if (std::string(row.name).find("CR LF") != std::string::npos) {
            std::string crlf;
            // Each line feed becomes two bytes, so "a\nb" turns into "a\r\nb", and other bytes,
            // the byte-order mark among them, are copied as they stand.
            for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            bytes = crlf;
        }
        const std::string path = dir.write("version.plist", bytes);
        ExpectOutput(Probe({"-versionFilePath", path}), row.out, row.name);
    }
}

// Covers the command line instead of the content: the files that can be read are well formed, so
// an empty result comes from the arguments or from the kind of thing the path names.
TEST(XcodeVersionProbe, ReadsTheVersionFileNamedOnTheCommandLine) {
    tmoxtest::TempDir dir;
    const std::string file = dir.write("version.plist", Plist(Version("<string>15.2</string>")));
    // The three readable files hold different versions, 15.2, 15.3 and 14.1, so the output alone
    // tells which of them was read.
    const std::string blanks = dir.write("Xcode 15 beta/Contents/version info.plist",
                                         Plist(Version("<string>15.3</string>")));
    const std::string other = dir.write("other.plist", Plist(Version("<string>14.1</string>")));
    // An assertion, because without the folder its row would test a missing file and pass all the
    // same.
    ASSERT_EQ(::mkdir(dir.file("folder.plist").c_str(), 0700), 0);
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. The row therefore also shows that the probe comes back instead of hanging.
    ASSERT_EQ(::mkfifo(dir.file("pipe.plist").c_str(), 0600), 0);
    // Holds the complete argument list, unlike FileRow, whose loop supplies the key and the path
    // itself.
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
    // The entity's text is a plausible version on purpose: if the DTD were read, the first
    // document would print 15.2 instead of nothing.
    const std::string dtd = dir.write("plist.dtd", "<!ENTITY v \"15.2\">\n");
    // Both documents start with this same head, so the only difference between them is whether the
    // value uses the entity.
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
    // The padding is line feeds after the end tag, which XML allows there, while other text in
    // that place is refused. The document has to be shorter than the limit, or the unsigned
    // subtraction would wrap round to a huge length.
    const std::string padded = doc + std::string(kMaxBytes - doc.size(), '\n');
    ASSERT_EQ(padded.size(), kMaxBytes);

    // The outer dictionary counts as the first level, so the loop starts at 1 and adds depth - 1
    // arrays: nested(256) is the dictionary and 255 arrays, the innermost of them empty.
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

// ---- the binary form ------------------------------------------------------

// Big-endian bytes of value, width bytes wide.
std::string BigEndian(std::uint64_t value, int width) {
    std::string out(static_cast<std::size_t>(width), '\0');
    // Fills from the last byte backwards. Bytes of the value that don't fit the width are dropped,
    // and a width over 8 gives leading zeros, which the rows with 9-byte fields use: 0x1234
    // becomes 12 34 at width 2 and 00 12 34 at width 3.
    for (int i = width - 1; i >= 0; --i, value >>= 8) out[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    return out;
}

// A marker with its count: in the low nibble below 15, else 0xF and an
// integer object of the least width that holds it.
std::string Marker(int kind, std::uint64_t count) {
    // A low nibble of 15 announces the long form, so a count of exactly 15 can't be written here:
    // 4 characters of kind 5 give 54, while 15 of them give 5F 10 0F.
    if (count < 15) return std::string(1, static_cast<char>(kind << 4 | static_cast<int>(count)));
    // The exponent of the integer's width, not the width itself: 0, 1, 2 and 3 mean 1, 2, 4 and 8
    // bytes. A count of 300 gives 1, so the bytes after the marker are 11 01 2C.
    const int size = count <= 0xFF ? 0 : count <= 0xFFFF ? 1 : count <= 0xFFFFFFFFu ? 2 : 3;
    return std::string(1, static_cast<char>(kind << 4 | 0xF)) + static_cast<char>(0x10 | size) +
           BigEndian(count, 1 << size);
}

// The text isn't checked for being ASCII, and the row with a byte past ASCII relies on that. The
// count is in bytes.
std::string Ascii(const std::string& text) { return Marker(5, text.size()) + text; }

// The count is in 16-bit units, neither bytes nor characters: "abc" is counted as 3 and takes 6
// bytes, and a character outside the basic plane counts as 2. Lone surrogates go through
// unchanged.
std::string Utf16(const std::u16string& text) {
    std::string out = Marker(6, text.size());
    for (const char16_t unit : text) out += BigEndian(unit, 2);
    return out;
}

// A complete object in one byte, which makes it the cheapest filler where a row needs more
// objects.
const std::string kTrue = "\x09";

// A binary property list put together object by object (numbered from 0 as
// added): leaves as their bytes, containers as the numbers they refer to,
// written with the least reference and offset widths unless a row says
// otherwise; a row may also set the trailer's fields and objects' offsets.
struct BinaryPlist {
    // With kind 0 only the leaf is written and the references are ignored; with any other kind it
    // is the other way round.
    struct Object {
        std::string leaf;
        int kind = 0;  // 0xA array, 0xC set, 0xD dictionary; 0 a leaf
        std::vector<std::uint64_t> refs;  // a dictionary's keys, then its values
        // Left empty, the number of references is written. A dictionary has to set it, having two
        // references for each member, and a row may set it too high to make a reader run on into
        // what follows.
        std::optional<std::uint64_t> count;  // a container's count as written
    };
    std::vector<Object> objects;
    std::uint64_t top = 0;
    // Zero lets Bytes choose. A width set here changes both the layout and the trailer, so the
    // file stays consistent.
    int refWidth = 0, offsetWidth = 0;
    std::string magic = "bplist00";
    // These change only what the trailer says, while the objects and the table stay where they
    // were. That is how a row makes the trailer disagree with the file.
    std::optional<std::uint64_t> countField, topField, tableField;
    std::optional<int> offsetWidthField, refWidthField;
    // Object number to the offset written for it in the table. The object itself doesn't move.
    std::map<std::size_t, std::uint64_t> offsetAt;
    std::string afterTable;  // bytes between the table and the trailer

    // Returns the number of the new object, which is what containers refer to. The bytes have to
    // include the marker.
    std::uint64_t Leaf(const std::string& bytes) {
        objects.push_back({bytes, 0, {}, {}});
        return objects.size() - 1;
    }
    // References aren't checked, so they may name an object added later, the container itself, or
    // one that never exists.
    std::uint64_t Container(int kind, std::vector<std::uint64_t> refs) {
        objects.push_back({std::string(), kind, std::move(refs), {}});
        return objects.size() - 1;
    }
    // Splits the pairs into the order the format wants, keys first and then values: {1, 2} and {3,
    // 4} become the references 1 3 2 4 with a count of 2.
    std::uint64_t Dictionary(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& members) {
        std::vector<std::uint64_t> refs;
        for (const auto& m : members) refs.push_back(m.first);
        for (const auto& m : members) refs.push_back(m.second);
        const std::uint64_t n = Container(0xD, refs);
        objects[n].count = members.size();
        return n;
    }

    // Changes nothing in the object, so a test can call it once to measure the file, set a field
    // from the result and call it again.
    std::string Bytes() const {
        // With up to 256 objects the highest number is 255 and fits one byte. Two bytes reach
        // 65,536 objects; numbers beyond that would be cut.
        const int refs = refWidth ? refWidth : objects.size() <= 256 ? 1 : 2;
        std::string out = magic;
        std::vector<std::uint64_t> offsets;
        for (const Object& o : objects) {
            // Offsets count from the start of the file, so with the usual 8-byte header object 0
            // is at 8.
            offsets.push_back(out.size());
            if (!o.kind) {
                out += o.leaf;
                continue;
            }
            out += Marker(o.kind, o.count ? *o.count : o.refs.size());
            for (const std::uint64_t r : o.refs) out += BigEndian(r, refs);
        }
        const std::uint64_t table = out.size();
        // Objects lie before the table, so a width that holds the table's own offset holds theirs
        // as well. An offset set by a row has to fit it too.
        const int width = offsetWidth ? offsetWidth : table <= 0xFF ? 1 : table <= 0xFFFF ? 2 : 4;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const auto set = offsetAt.find(i);
            out += BigEndian(set != offsetAt.end() ? set->second : offsets[i], width);
        }
        out += afterTable;
        // The trailer is 32 bytes: these 6, two width bytes and three 8-byte numbers. Tests that
        // work back from the end of the file to the table subtract that 32.
        out += std::string(6, '\0');
        out += static_cast<char>(offsetWidthField ? *offsetWidthField : width);
        out += static_cast<char>(refWidthField ? *refWidthField : refs);
        out += BigEndian(countField ? *countField : objects.size(), 8);
        out += BigEndian(topField ? *topField : top, 8);
        out += BigEndian(tableField ? *tableField : table, 8);
        return out;
    }
};

// A version file: the dictionary (object 0) of the short version string
// (the object value) and, where given, more members.
BinaryPlist BinaryVersion(const std::string& value,
                          const std::vector<std::pair<std::string, std::string>>& more = {}) {
    BinaryPlist p;
    // Takes number 0, which is also the default top object. Without it the first key would be
    // object 0 and the numbers used throughout the tests would shift.
    p.Leaf("");  // the dictionary, made last
    std::vector<std::pair<std::uint64_t, std::uint64_t>> members;
    // Inside braces the calls run from left to right, so the key is object 1 and the value object
    // 2. As ordinary function arguments their order would not be fixed. Further members follow as
    // 3 and 4, 5 and 6, and so on.
    members.push_back({p.Leaf(Ascii("CFBundleShortVersionString")), p.Leaf(value)});
    for (const auto& m : more) members.push_back({p.Leaf(Ascii(m.first)), p.Leaf(m.second)});
    const std::uint64_t made = p.Dictionary(members);
    // Moves the finished dictionary to its place at number 0 and drops the last entry. Its
    // references stay right because keys and values were numbered before it and don't move.
    p.objects[0] = p.objects[made];
    p.objects.pop_back();
    return p;
}

// The version file with a member "More" of its own: the object the function
// makes in p (objects 0 to 3 are the dictionary, its two keys and "15.2").
template <class Make>
BinaryPlist BinaryVersionWith(Make make) {
    BinaryPlist p = BinaryVersion(Ascii("15.2"));
    const std::uint64_t key = p.Leaf(Ascii("More"));
    // When the function starts, the next free number is 4. It may add several objects and returns
    // the one that is to be the member's value, not necessarily the last.
    const std::uint64_t more = make(p);
    // The references of both keys come first, then those of both values, pairing 1 with 2 and the
    // new key with what the function made. The count is then 2 members, not 4 references.
    p.objects[0].refs = {1, key, 2, more};
    p.objects[0].count = 2;
    return p;
}

// Covers the content of the binary form: which strings are decoded, which other kinds may stand
// beside the version, and which objects make the file unreadable even though its offsets are in
// order.
TEST(XcodeVersionProbe, ReadsTheBinaryForm) {
    const std::string kVersion = Ascii("15.2");
    // Bytes with a NUL among them are given with their length, since a string made from a plain
    // literal would end at the first NUL.
    auto withOtherKinds = BinaryVersion(
        kVersion, {{"Data", std::string("\x42", 1) + std::string("\x00\x01", 2)},
                   {"Date", "\x33" + BigEndian(0x41C9C5BE00000000ull, 8)},
                   {"Real", "\x23" + BigEndian(0x3FF8000000000000ull, 8)},
                   {"Float", "\x22" + BigEndian(0x3FC00000u, 4)},
                   {"Small", "\x10\x07"},
                   {"Wide", "\x14" + BigEndian(0, 8) + BigEndian(0xFFFFFFFFFFFFFFFFull, 8)},
                   {"Negative", "\x13" + BigEndian(0xFFFFFFFFFFFFFFFFull, 8)},
                   {"UID", "\x80\x05"},
                   {"No", "\x08"},
                   {"Empty", Ascii("")}});
    auto shared = BinaryVersion(kVersion);
    shared.objects[0].refs = {1, 1, 2, 2};  // the key and the value referred to twice
    shared.objects[0].count = 2;
    auto topArray = BinaryVersion(kVersion);
    // The objects so far are 0 to 2, so the array gets number 3, and making that the top object
    // puts the version dictionary inside an array.
    topArray.Container(0xA, {0});
    topArray.top = 3;
    // Another member's key (object 3) an integer.
    auto keyNoString = BinaryVersion(kVersion, {{"Other", kTrue}});
    keyNoString.objects[3].leaf = "\x10\x07";
    auto withSet = BinaryVersionWith([](BinaryPlist& p) { return p.Container(0xC, {p.Leaf(kTrue)}); });
    struct Row {
        const char* name;
        std::string bytes;
        std::string out;
    };
    auto version = [](const std::string& value) { return BinaryVersion(value).Bytes(); };
    // Fifteen characters is the first length that needs a count after the marker, and 300 the
    // first tried here whose count takes two bytes. In the row with the lone high surrogate, the
    // two bytes added at the end lie outside the counted string; a decoder that read on would find
    // a valid pair there.
    const std::vector<Row> rows = {
        {"the key present", version(kVersion), "15.2\n"},
        {"a value in UTF-16", version(Utf16(u"Versi\u00F3n 15 \U0001F680")), "Versi\xC3\xB3n 15 \xF0\x9F\x9A\x80\n"},
        {"a value of 15 characters (its count after the marker)", version(Ascii("15.2 beta 15C50")),
         "15.2 beta 15C50\n"},
        {"a value of 300 characters", version(Ascii(std::string(300, '5'))), std::string(300, '5') + "\n"},
        {"values of every other kind beside it", withOtherKinds.Bytes(), "15.2\n"},
        {"a set beside it", withSet.Bytes(), "15.2\n"},
        {"a key and a value shared", shared.Bytes(), "15.2\n"},
        {"an integer as its value", version("\x10\x0F"), ""},
        {"a top-level array", topArray.Bytes(), ""},
        {"a key that is no string", keyNoString.Bytes(), ""},
        {"another version of the form", [&] { auto p = BinaryVersion(kVersion); p.magic = "bplist01"; return p.Bytes(); }(), ""},
        // Its pair would be the byte after the string.
        {"a lone high surrogate", version(Utf16(std::u16string(u"15") + char16_t(0xD83D)) + "\xDE\x80"), ""},
        {"a high surrogate before a letter", version(Utf16(std::u16string(u"15") + char16_t(0xD83D) + u"x")), ""},
        {"a lone low surrogate", version(Utf16(std::u16string(u"15") + char16_t(0xDE80))), ""},
        {"a byte past ASCII in an ASCII string", version(Ascii("15\xC3\xA9")), ""},
        {"an unknown marker", version("\x70"), ""},
        {"a null object", version(std::string(1, '\0')), ""},
        {"the trailer alone", std::string("bplist00") + std::string(33, '\0'), ""},
    };
    for (const Row& row : rows) {
        tmoxtest::TempDir dir;
        ExpectOutput(Probe({"-versionFilePath", dir.write("version.plist", row.bytes)}), row.out, row.name);
    }
}

// Every offset, count, width and reference of the binary form at its limit
// and one past it; cycles; how deep containers nest; how many values and
// bytes of text shared objects may expand to.
TEST(XcodeVersionProbe, BinaryLimitsAtTheirEdgeAndOnePast) {
    const std::string kVersion = Ascii("15.2");
    using Change = std::function<void(BinaryPlist&)>;
    // Starts from a new three-object file for each change: the dictionary is 0, its key 1 and the
    // version 2.
    auto changed = [&](Change change) {
        BinaryPlist p = BinaryVersion(kVersion);
        change(p);
        return p.Bytes();
    };
    // The last object before the table: a member "Last" of kind bytes.
    auto last = [&](const std::string& bytes, Change change = nullptr) {
        // The bytes become object 4, directly before the table, so reading even one byte too many
        // means reading table entries.
        BinaryPlist p = BinaryVersionWith([&](BinaryPlist& q) { return q.Leaf(bytes); });
        if (change) change(p);
        return p.Bytes();
    };
    auto lastOffset = [&](std::int64_t shift) {
        BinaryPlist p = BinaryVersionWith([](BinaryPlist& q) { return q.Leaf(kTrue); });
        const std::string bytes = p.Bytes();
        // Works only while offsets take one byte each, as they do in this small file: 90 bytes
        // less 32 for the trailer and 5 for the entries puts the table at 53.
        const std::uint64_t table = bytes.size() - 32 - p.objects.size();
        // A shift of 0 gives the object's real offset, 52, and a shift of 1 gives 53, the table's
        // first byte. That byte is 8, object 0's offset, and would read as a valid Boolean, so
        // only a check against the table's start can refuse it.
        p.offsetAt[p.objects.size() - 1] = static_cast<std::uint64_t>(static_cast<std::int64_t>(table) - 1 + shift);
        return p.Bytes();
    };
    auto nested = [&](int arrays) {
        return BinaryVersionWith([arrays](BinaryPlist& p) {
                   // Built from the inside out, starting with an empty array, so each array refers
                   // to one with a lower number. The dictionary adds a level: 255 arrays are 256
                   // deep.
                   std::uint64_t inner = p.Container(0xA, {});
                   for (int i = 1; i < arrays; ++i) inner = p.Container(0xA, {inner});
                   return inner;
               }).Bytes();
    };
    // 5 values of the dictionary's own, then 1024 arrays of 1022 Booleans
    // each and extra Booleans: extra = 1019 makes 1024 * 1024 values.
    auto values = [&](std::uint64_t extra) {
        return BinaryVersionWith([extra](BinaryPlist& p) {
                   const std::uint64_t yes = p.Leaf(kTrue);
                   // One array of 1022 references to the same Boolean, itself referred to 1024
                   // times. The file stays a few kilobytes while a reader that expands it gets
                   // 1024 * 1023 values, plus 5 and the extra ones. Those 5 are the dictionary,
                   // its two keys, the version and the outer array.
                   const std::uint64_t inner = p.Container(0xA, std::vector<std::uint64_t>(1022, yes));
                   std::vector<std::uint64_t> refs(1024, inner);
                   refs.insert(refs.end(), extra, yes);
                   return p.Container(0xA, refs);
               }).Bytes();
    };
    // 34 bytes of the dictionary's own ("CFBundleShortVersionString", "15.2",
    // "More"), 1023 times a shared text of 16 KiB and one text of its own:
    // 16,350 bytes of it make 16 MiB.
    auto text = [&](std::size_t own) {
        return BinaryVersionWith([own](BinaryPlist& p) {
                   // Written once and referred to 1023 times, so the limit is reached by
                   // expanding, not by the size of the file: 1023 * 16,384 + 34 + 16,350 =
                   // 16,777,216 bytes.
                   const std::uint64_t big = p.Leaf(Ascii(std::string(16384, 'x')));
                   std::vector<std::uint64_t> refs(1023, big);
                   refs.push_back(p.Leaf(Ascii(std::string(own, 'y'))));
                   return p.Container(0xA, refs);
               }).Bytes();
    };
    struct Row {
        const char* name;
        std::string bytes;
        std::string out;
    };
    const std::vector<Row> rows = {
        {"offsets 8 bytes wide", changed([](BinaryPlist& p) { p.offsetWidth = 8; }), "15.2\n"},
        {"offsets 9 bytes wide", changed([](BinaryPlist& p) { p.offsetWidth = 9; }), ""},
        {"offsets 0 bytes wide", changed([](BinaryPlist& p) { p.offsetWidthField = 0; }), ""},
        {"references 8 bytes wide", changed([](BinaryPlist& p) { p.refWidth = 8; }), "15.2\n"},
        {"references 9 bytes wide", changed([](BinaryPlist& p) { p.refWidth = 9; }), ""},
        {"references 0 bytes wide", changed([](BinaryPlist& p) { p.refWidthField = 0; }), ""},
        {"one object more than the table holds", changed([](BinaryPlist& p) { p.countField = p.objects.size() + 1; }), ""},
        {"2^63 objects", changed([](BinaryPlist& p) { p.countField = 1ull << 63; }), ""},
        {"no object", changed([](BinaryPlist& p) { p.countField = 0; }), ""},
        {"the top object the last one", [&] {
             BinaryPlist p = BinaryVersion(kVersion);
             p.objects.push_back(p.objects[0]);
             // Object 0 becomes a Boolean, so a reader that took the first object as the top one
             // would print nothing. Setting its kind to 0 makes Bytes ignore the references it
             // still has.
             p.objects[0].leaf = kTrue;
             p.objects[0].kind = 0;
             p.top = p.objects.size() - 1;
             return p.Bytes();
         }(), "15.2\n"},
        {"the top object one past the last", changed([](BinaryPlist& p) { p.topField = p.objects.size(); }), ""},
        {"the table where the first object is", changed([](BinaryPlist& p) { p.tableField = 8; }), ""},
        {"the table inside the trailer", [&] {
             // Its entries would run past the file's end.
             BinaryPlist p = BinaryVersion(kVersion);
             for (int i = 0; i < 40; ++i) p.Leaf(kTrue);
             // The size doesn't depend on the trailer's values, so it can be measured before this
             // field is set. Taking off 31 puts the table one byte into the 32-byte trailer.
             p.tableField = p.Bytes().size() - 31;
             // The top object is the last of 43, so its entry is the first one looked up and
             // already lies beyond the end of the file.
             p.topField = p.objects.size() - 1;
             return p.Bytes();
         }(), ""},
        {"an object on the table's last byte before it", lastOffset(0), "15.2\n"},
        {"an object where the table begins", lastOffset(1), ""},
        {"an object inside the header", changed([](BinaryPlist& p) { p.offsetAt[2] = 7; }), ""},
        {"a text that ends where the table begins", last(Ascii("abc")), "15.2\n"},
        {"a text one byte longer", last(Marker(5, 4) + "abc"), ""},
        {"UTF-16 that ends where the table begins", last(Utf16(u"abc")), "15.2\n"},
        {"UTF-16 one unit longer", last(Marker(6, 4) + Utf16(u"abc").substr(1)), ""},
        {"data that ends where the table begins", last(std::string("\x43") + "abc"), "15.2\n"},
        {"data one byte longer", last(std::string("\x44") + "abc"), ""},
        {"a count 8 bytes wide", last(std::string("\x5F\x13") + BigEndian(3, 8) + "abc"), "15.2\n"},
        {"a count 16 bytes wide", last(std::string("\x5F\x14") + BigEndian(0, 8) + BigEndian(3, 8) + "abc"), ""},
        {"a count that is no integer", last(std::string("\x5F\x53") + "abc"), ""},
        {"a count cut by the table", last(std::string("\x5F\x11\x00")), ""},
        {"an integer 8 bytes long", last("\x13" + BigEndian(7, 8)), "15.2\n"},
        {"an integer 8 bytes long cut by the table", last("\x13" + BigEndian(7, 7)), ""},
        {"an integer 16 bytes long", last("\x14" + BigEndian(0, 8) + BigEndian(7, 8)), "15.2\n"},
        {"an integer 16 bytes long past 64 bits", last("\x14" + BigEndian(1, 8) + BigEndian(7, 8)), ""},
        {"an integer 32 bytes long", last("\x15" + std::string(32, '\0')), ""},
        {"a real 8 bytes long cut by the table", last("\x23" + BigEndian(0, 7)), ""},
        {"a real 16 bytes long", last("\x24" + std::string(16, '\0')), ""},
        {"a date cut by the table", last("\x33" + BigEndian(0, 7)), ""},
        {"a reference number 8 bytes long", last("\x87" + BigEndian(7, 8)), "15.2\n"},
        {"a reference number 8 bytes long cut by the table", last("\x87" + BigEndian(7, 7)), ""},
        {"a reference number 9 bytes long", last("\x88" + BigEndian(7, 9)), ""},
        {"a reference to the last object", [&] {
             // The size is taken before the array is added: it is 4, which becomes the array's own
             // number, so the reference is to 5, the Boolean added next.
             BinaryPlist p = BinaryVersionWith([](BinaryPlist& q) { return q.Container(0xA, {q.objects.size() + 1}); });
             p.Leaf(kTrue);
             return p.Bytes();
         }(), "15.2\n"},
        {"a reference one past the last object", [&] {
             // Past the table, an offset of a readable object.
             BinaryPlist p = BinaryVersionWith([](BinaryPlist& q) { return q.Container(0xA, {q.objects.size() + 1}); });
             const std::string bytes = p.Bytes();
             // The table has entries 0 to 4 and the array refers to 5. The byte copied here sits
             // where entry 5 would be and points to a proper string, so only comparing the
             // reference with the number of objects refuses the file.
             p.afterTable = bytes.substr(bytes.size() - 32 - p.objects.size() + 2, 1);  // object 2's, "15.2"
             return p.Bytes();
         }(), ""},
        {"an array whose references end where the table begins",
         BinaryVersionWith([](BinaryPlist& q) { return q.Container(0xA, {1, 2}); }).Bytes(), "15.2\n"},
        {"an array one reference longer", [&] {
             // The table's first byte would name one of the Booleans.
             BinaryPlist p = BinaryVersionWith([](BinaryPlist& q) {
                 // These are objects 4 to 13. The table begins with 8, the offset of object 0, so
                 // a third reference read from there would name a Boolean and look valid.
                 for (int i = 0; i < 10; ++i) q.Leaf(kTrue);
                 return q.Container(0xA, {1, 2});
             });
             // Only the written count grows; the array still has two references in the file.
             p.objects.back().count = 3;
             return p.Bytes();
         }(), ""},
        {"a dictionary whose values end where the table begins",
         BinaryVersionWith([](BinaryPlist& q) { return q.Dictionary({{1, 2}}); }).Bytes(), "15.2\n"},
        {"a dictionary one member longer", [&] {
             // The table's first two bytes would name two of the Booleans.
             BinaryPlist p = BinaryVersionWith([](BinaryPlist& q) {
                 // Ten is the least that works: the table begins with 8 and 13, the offsets of
                 // objects 0 and 1, and the Booleans are objects 4 to 13. With nine, 13 would be
                 // the dictionary itself, and the file would be refused as a cycle instead.
                 for (int i = 0; i < 10; ++i) q.Leaf(kTrue);
                 return q.Dictionary({{1, 2}});
             });
             // Two members need four references and only two are written, so both values would
             // have to come from the table.
             p.objects.back().count = 2;
             return p.Bytes();
         }(), ""},
        {"an array that holds itself",
         BinaryVersionWith([](BinaryPlist& q) { return q.Container(0xA, {q.objects.size()}); }).Bytes(), ""},
        {"an array that holds the dictionary it is in",
         BinaryVersionWith([](BinaryPlist& q) { return q.Container(0xA, {0}); }).Bytes(), ""},
        {"a dictionary that is its own key",
         BinaryVersionWith([](BinaryPlist& q) { return q.Dictionary({{q.objects.size(), 2}}); }).Bytes(), ""},
        {"containers nested 256 deep", nested(255), "15.2\n"},
        {"containers nested 257 deep", nested(256), ""},
        {"1024 * 1024 values", values(1019), "15.2\n"},
        {"one value more", values(1020), ""},
        {"16 MiB of text", text(16350), "15.2\n"},
        {"one byte of text more", text(16351), ""},
    };
    for (const Row& row : rows) {
        tmoxtest::TempDir dir;
        // A larger file would be refused for its size alone, and a row expecting no output would
        // then pass without reaching the limit it is about.
        ASSERT_LE(row.bytes.size(), std::size_t(1024 * 1024)) << row.name;
        ExpectOutput(Probe({"-versionFilePath", dir.write("version.plist", row.bytes)}), row.out, row.name);
    }
}

}  // namespace

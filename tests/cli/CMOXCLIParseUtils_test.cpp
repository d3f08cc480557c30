// The option grammar: argument values and what each parser makes of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXDateTimeMediator.h"
#include "records/CMOXSecurity.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "support/TestSupport.h"

using P = CMOXCLIParseUtils;

namespace {

// A parser under test: fills a printable summary of its outputs.
using Parser = std::function<bool(const CZQString& value, std::string& result, CZQString& error)>;

// One table entry, filled by position, so a new field has to go at the end or every table below
// must change. The result is compared when ok is true; the error is compared either way, and an
// empty error means the parser must leave the error string as it found it.
struct Row {
    const char* what;
    Parser parse;
    // Borrowed pointer. Entries built from c_str(), such as pValue, missing and longName further
    // down, need their std::string to stay alive until RunRows returns, which is why those are
    // named locals and not temporaries.
    const char* value;
    bool ok;
    std::string result;  // summary of the outputs on success
    std::string error;   // the error string afterwards (starts "x: ")
};

// Copies the text into a std::string, so EXPECT_EQ compares contents rather than pointers, and a
// temporary can be passed because the copy is made before it dies.
std::string S(const CZQString& s) { return s.GetSafeStringPtr(); }

// Joins the list with "|", so two entries a and b print as "a|b" and an empty list prints as "".
// The order is kept, which makes the order of storing part of what the tables check.
std::string List(const CZQStringList& l) {
    std::string r;
    // Positions start at 1, and the loop has no count: it stops at the first null from
    // GetStringAt, which marks the end of the list.
    for (uint32_t i = 1; const CZQString* s = l.GetStringAt(i); ++i) r += (i > 1 ? "|" : "") + S(*s);
    return r;
}

// Prints the stored integers in order, separated by commas. The bound is inclusive because
// positions start at 1. The security tests also pass a CAdvDynamicArray here.
std::string Ints(const LArray& a) {
    std::string r;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) {
        // Starts at 0 so that a fetch that stores nothing prints a definite 0 instead of reading
        // an indeterminate value.
        int32_t v = 0;
        a.FetchItemAt(i, &v);
        r += (i > 1 ? "," : "") + std::to_string(v);
    }
    return r;
}

// Runs a table through its parsers. The checks are EXPECT, not ASSERT, so one failing row doesn't
// hide the rows after it, and the error and value strings are built anew for each row so nothing
// carries over.
void RunRows(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        // Failures from the whole table point at the same few lines here; the trace adds the
        // option and its value, which is what identifies the row.
        SCOPED_TRACE(std::string(r.what) + " <" + r.value + ">");
        // The seed text tells appending from replacing. A parser that appends "Username expected."
        // leaves "x: Username expected."; one that assigns the error loses the "x: " and fails the
        // last check. Parsers that replace the text therefore can't be checked through this
        // function on a failing value.
        CZQString error("x: ");
        std::string result;
        CZQString value;
        // The setter takes unsigned bytes while the tables hold plain char literals. The cast
        // changes the pointer type and leaves the bytes alone.
        value.SetFromUTF8(reinterpret_cast<const unsigned char*>(r.value));
        EXPECT_EQ(r.parse(value, result, error), r.ok);
        // After a refusal the outputs are not compared, since a wrapper may still have put its
        // starting values into the summary. That is why failing rows simply give "" as the result.
        if (r.ok) {
            EXPECT_EQ(result, r.result);
        }
        EXPECT_EQ(S(error), "x: " + r.error);
    }
}

// The outputs start with values that show whether the parser wrote them. For "+anything:else" the
// names must stay "unchanged" and exAuth must be cleared; for "ann" both flags must be cleared and
// the password emptied, giving "ann/". Starting the flags at false would hide a parser that forgot
// to reset them.
const Parser kUserPassword = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString user("unchanged"), password("unchanged"), folder;
    bool sso = true, exAuth = true;
    bool ok = P::ParseUser(v, user, &password, sso, exAuth, folder, e);
    out = S(user) + "/" + S(password) + (sso ? " sso" : "") + (exAuth ? " exauth[" + S(folder) + "]" : "");
    return ok;
};
// Passing null for the password selects the form that takes a username alone, with its own error
// texts. A colon is then refused, as "a:b" shows, where the other form would split it. The two
// flags are just required arguments here and are not read afterwards.
const Parser kUserOnly = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString user, folder;
    bool sso, exAuth;
    bool ok = P::ParseUser(v, user, nullptr, sso, exAuth, folder, e);
    out = S(user);
    return ok;
};
// The key starts as "old" because a host and port typed directly must clear it. If the old key
// survived, " key" would be added to the summary and "host:1" would no longer give "host 1".
const Parser kConnect = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString address, key("old");
    uint32_t port = 0;
    bool ok = P::ParseConnectEnd(v, address, port, key, e);
    out = S(address) + " " + std::to_string(port) + (key.IsEmpty() ? "" : " key");
    return ok;
};
// With a second output the value may hold two names split at the colon. The second is optional:
// "Main" succeeds and leaves it empty, printed as "Main|".
const Parser kBranchPair = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString a, b;
    bool ok = P::ParseBranch(v, a, &b, e);
    out = S(a) + "|" + S(b);
    return ok;
};
// The null second output selects the form for a single branch name, whose error texts differ from
// those of the pair.
const Parser kBranch = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString a;
    bool ok = P::ParseBranch(v, a, nullptr, e);
    out = S(a);
    return ok;
};
// Unlike the branch pair, a range needs both ends: "3:7" is split, while "3" alone is refused with
// its own message.
const Parser kVersionPair = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString a, b;
    bool ok = P::ParseVersionRange(v, a, b, e);
    out = S(a) + "|" + S(b);
    return ok;
};
// The first character picks the source: c or C for text that follows directly, p for a file to
// read, and a lone "-" for an empty comment. The comment starts as "old" so the "-" row proves
// that the parser clears it.
const Parser kComment = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString c("old");
    bool ok = P::ParseComment(v, c, e);
    out = S(c);
    return ok;
};
// The label passed here becomes part of the messages, so the expected texts begin with or contain
// "Repository". The path is normalised: "\src\lib" becomes "src/lib" and "//src" loses its leading
// slashes, but a lone "/" is kept.
const Parser kRepository = [](const CZQString& v, std::string& out, CZQString& e) {
    CZQString r;
    bool ok = P::ParseRepository(v, "Repository", r, e, true);
    out = S(r);
    return ok;
};
// The -1 start is a marker: none of the successful rows expects it, so a parser that returned true
// without storing a number would be caught. The largest accepted value, 9223372036854775807,
// requires a 64-bit long.
const Parser kLong = [](const CZQString& v, std::string& out, CZQString& e) {
    long n = -1;
    bool ok = P::ParseLongNumber(v, "state id", n, e);
    out = std::to_string(n);
    return ok;
};
// Works on 16 bits, and values outside -32768 to 32767 must be refused rather than wrapped: cut to
// 16 bits, 65535 would turn into -1 and 32768 into -32768. Text after the digits is tolerated, so
// "12abc" gives 12.
const Parser kShort = [](const CZQString& v, std::string& out, CZQString& e) {
    int16_t n = -1;
    bool ok = P::ParseShortNumber(v, "filter", n, e);
    out = std::to_string(n);
    return ok;
};
// The extra true forbids negative numbers: -1 is refused here, though the form without it accepts
// values down to -32768. The upper limit stays 32767.
const Parser kShortNonNegative = [](const CZQString& v, std::string& out, CZQString& e) {
    int16_t n = -1;
    bool ok = P::ParseShortNumber(v, "filter", n, e, true);
    out = std::to_string(n);
    return ok;
};
// Splits at the colon into a numeric id and its text. The text may be missing, so "1001" succeeds
// and prints "1001=", while the id 999 is refused whatever follows it.
const Parser kCustomField = [](const CZQString& v, std::string& out, CZQString& e) {
    int32_t id = 0;
    CZQString t;
    bool ok = P::ParseCustomFieldValue(v, id, t, e);
    out = std::to_string(id) + "=" + S(t);
    return ok;
};

// Covers both forms of the user option. Quotes may enclose the name alone or the whole value: "ann
// lee":pw keeps the blank in the name, and "ann:pw" in quotes is unwrapped first and then split. A
// colon inside a quoted name is an error, as is a second colon.
TEST(OptionGrammar, UserAndPassword) {
    // A leading "=" takes the rest as a folder: trailing blanks are cut, but quotes round the path
    // stay part of it. Either name or password may be empty, though not both, so ":secret" passes
    // and ":" fails.
    const Row rows[] = {
        {"-y", kUserPassword, "+anything:else", true, "unchanged/unchanged sso", ""},
        {"-y", kUserPassword, "=", true, "unchanged/unchanged exauth[]", ""},
        {"-y", kUserPassword, "=/opt/auth  ", true, "unchanged/unchanged exauth[/opt/auth]", ""},
        {"-y", kUserPassword, "=\"/opt/a b\"", true, "unchanged/unchanged exauth[\"/opt/a b\"]", ""},
        {"-y", kUserPassword, "ann", true, "ann/", ""},
        {"-y", kUserPassword, "ann:secret", true, "ann/secret", ""},
        {"-y", kUserPassword, ":secret", true, "/secret", ""},
        {"-y", kUserPassword, "\"ann lee\":pw", true, "ann lee/pw", ""},
        {"-y", kUserPassword, "\"ann:pw\"", true, "ann/pw", ""},
        {"-y", kUserPassword, ":", false, "", "Both username and password cannot be empty.\n"},
        {"-y", kUserPassword, "", false, "", "Incorrect input format of username/password.\n"},
        {"-y", kUserPassword, "a:b:c", false, "", "colon character not allowed in username or password.\n"},
        {"-y", kUserPassword, "\"an:n\":pw", false, "", "Incorrect quotation of username/password input.\n"},
        {"-y", kUserPassword, "\"ann", false, "", "Incorrect input format of username/password.\n"},
        {"-i", kUserOnly, "ann", true, "ann", ""},
        {"-i", kUserOnly, "", false, "", "Username expected.\n"},
        {"-i", kUserOnly, "\"ann", false, "", "Incorrect quotation for username.\n"},
        {"-i", kUserOnly, "a:b", false, "", "colon character not allowed in username.\n"},
    };
    // The count comes from the array itself, so adding a row needs no other change. This works
    // because rows is a real array here; inside RunRows it is just a pointer.
    RunRows(rows, sizeof rows / sizeof rows[0]);
}

// The port is decimal even with a leading zero, so "080" is 80. An empty port or 0 is reported as
// missing, while 65536 or "49a" is a format error. An IPv6 address has colons of its own, so
// without brackets "::1:4900" can't be split with certainty and is refused.
TEST(OptionGrammar, ServerAddresses) {
    const Row rows[] = {
        {"-z", kConnect, "mox.example.com:4900", true, "mox.example.com 4900", ""},
        {"-z", kConnect, "10.0.0.1:080", true, "10.0.0.1 80", ""},
        {"-z", kConnect, "[::1]:4900", true, "::1 4900", ""},
        {"-z", kConnect, "[fe80::1%eth0]:12", true, "fe80::1%eth0 12", ""},
        {"-z", kConnect, "::1:4900", false, "", "You must enclose an IPv6 host address within square brackets."},
        {"-z", kConnect, "host:0", false, "", "Port number of server expected.\n"},
        {"-z", kConnect, "host:", false, "", "Port number of server expected.\n"},
        {"-z", kConnect, "host:49a", false, "", "Incorrect input format of host address/port.\n"},
        {"-z", kConnect, "host:1", true, "host 1", ""},
        {"-z", kConnect, "host:65535", true, "host 65535", ""},
        {"-z", kConnect, "host:65536", false, "", "Incorrect input format of host address/port.\n"},
        {"-z", kConnect, "host:70000", false, "", "Incorrect input format of host address/port.\n"},
        {"-z", kConnect, ":4900", false, "", "Incorrect input format of host address/port.\n"},
        {"-z", kConnect, "[::1:4900]", false, "", "Incorrect input format of host address/port.\n"},
        {"-z", kConnect, "nosuchfile", false, "", ""},  // the error is replaced, see below
    };
    // Leaves out the last row, whose error is assigned rather than appended; the check on the "x:
    // " seed in RunRows would fail for it. It is checked separately below.
    RunRows(rows, sizeof rows / sizeof rows[0] - 1);

    CZQString address, key, error("x: ");
    uint32_t port = 0;
    // A value without a colon is taken as the path of a settings file. The path is relative, so
    // this holds as long as the working directory has no file named nosuchfile. The full text must
    // match, which shows the seed is gone.
    EXPECT_FALSE(P::ParseConnectEnd(CZQString("nosuchfile"), address, port, key, error));
    EXPECT_EQ(S(error), "Specified server settings file not found [nosuchfile].");
}

// Reads the same connection data from XML files. An empty port element means the default 4900, but
// leaving the element out is a parse error. The address, port and key are compared after failures
// too, so these cases also fix what a refused file leaves behind.
TEST(OptionGrammar, ServerSettingsFiles) {
    tmoxtest::TempDir dir;
    // Differs from Row in that the outputs are checked even when ok is false. In the case without
    // a port element, for example, the address "h" and the key "K" must have been stored although
    // the call fails.
    struct Case {
        const char* content;
        bool ok;
        const char* address;
        uint32_t port;
        const char* key;
        // The complete error text, without the "x: " seed, because these failures replace the
        // string. On success this field is not used.
        const char* error;
    } cases[] = {
        {"<?xml version=\"1.0\"?><tmoxserver><address>h.example</address><port>5000</port>"
         "<publicKey>KEY</publicKey></tmoxserver>",
         true, "h.example", 5000, "KEY", ""},
        {"<tmoxserver><address>h</address><port></port><publicKey></publicKey></tmoxserver>", true, "h", 4900, "", ""},
        {"<tmoxserver><address>h</address><publicKey>K</publicKey></tmoxserver>", false, "h", 0, "K",
         "Error parsing server settings file."},
        {"<zqserver><address>h</address></zqserver>", false, "", 0, "",
         "Specified server settings file is for a Pelcor ALM server."},
        {"</tmoxserver><tmoxserver>", false, "", 0, "", "Error parsing server settings file."},
        // The port is read as a C conversion reads it; one outside 1-65535
        // is refused: 65536 + 4900 must not reach 4900.
        {"<tmoxserver><address>h</address><port>65535</port><publicKey></publicKey></tmoxserver>", true, "h",
         65535, "", ""},
        {"<tmoxserver><address>h</address><port> 4901 </port><publicKey></publicKey></tmoxserver>", true, "h",
         4901, "", ""},
        {"<tmoxserver><address>h</address><port>4902x</port><publicKey></publicKey></tmoxserver>", true, "h",
         4902, "", ""},
        {"<tmoxserver><address>h</address><port>65536</port><publicKey></publicKey></tmoxserver>", false, "h",
         0, "", "Incorrect input format of host address/port."},
        {"<tmoxserver><address>h</address><port>70436</port><publicKey></publicKey></tmoxserver>", false, "h",
         0, "", "Incorrect input format of host address/port."},
        {"<tmoxserver><address>h</address><port>99999999999</port><publicKey></publicKey></tmoxserver>",
         false, "h", 0, "", "Incorrect input format of host address/port."},
        {"<tmoxserver><address>h</address><port>0</port><publicKey></publicKey></tmoxserver>", false, "h", 0,
         "", "Port number of server expected."},
        {"<tmoxserver><address>h</address><port>abc</port><publicKey></publicKey></tmoxserver>", false, "h",
         0, "", "Port number of server expected."},
    };
    // Gives the cases separate file names, s0.xml, s1.xml and so on, so that no case can read what
    // an earlier one wrote.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::string path = dir.write("s" + std::to_string(n++) + ".xml", c.content);
        // Fresh outputs for each case. The port starts at 0, and the failing cases expect 0, so a
        // port out of range must be refused without being stored.
        CZQString address, key, error("x: ");
        uint32_t port = 0;
        EXPECT_EQ(P::ParseConnectEnd(CZQString(path.c_str()), address, port, key, error), c.ok);
        EXPECT_EQ(S(address), c.address);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(S(key), c.key);
        // On success the seed has to survive untouched; on failure the message must stand alone,
        // with nothing before it.
        EXPECT_EQ(S(error), c.ok ? "x: " : c.error);
    }
}

// A template that already excludes "src/old"; the summary is the name and the
// excluded paths.
const Parser kTemplate = [](const CZQString& v, std::string& out, CZQString& e) {
    // Built anew on each call, so the rows can't influence one another through names or paths
    // added earlier.
    CMOXBranchTemplate t;
    t.m_name = "Old";
    // The existing entry shows two things: a rename leaves the exclusions alone, and adding a path
    // that is already there doesn't store it twice. For "r\src\new:src/old:/doc" the summary lists
    // src/old once, first, followed by src/new and /doc.
    t.AddExcludedPath(CZQString("src/old"), 7);
    bool ok = P::ParseTemplateInformation(v, &t, e);
    out = S(t.m_name);
    for (uint32_t i = 1; i <= t.m_excluded.GetCount(); ++i) {
        CZQString path;
        uint32_t id = 0;
        t.m_excluded.GetEntryAt(i, &id, path);
        out += " -" + S(path);
    }
    return ok;
};
// Uses a value that would be valid with a template, so the failure can come from nothing but the
// null pointer, which has to be reported and not followed. No summary is written because the row
// expects a refusal.
const Parser kNoTemplate = [](const CZQString& v, std::string&, CZQString& e) {
    return P::ParseTemplateInformation(v, nullptr, e);
};

// Runs the parsers for comments, branches, versions, repositories, numbers, custom fields and
// templates through one table. Expected messages are compared to the last character, with the
// final newline where the parser writes one, so rewording a message in the parser breaks its rows
// here.
TEST(OptionGrammar, CommentsBranchesVersionsRepositories) {
    tmoxtest::TempDir dir;
    // Blanks on both sides and two newlines at the end; the row that reads this file expects "from
    // a file", so text from a file must be trimmed before use.
    std::string commentFile = dir.write("c.txt", "  from a file \n\n");
    std::string pValue = "p" + commentFile;
    std::string missing = "p" + dir.file("none.txt");
    // One character over the limit of 255, the shortest name that must be refused.
    const std::string longName(256, 'r');
    // Limits are tested from both sides: 32767 passes and 32768 fails, and the same goes for the
    // largest long and the next number up. Zero is accepted as "0" but not as "00" by the long
    // parser.
    const Row rows[] = {
        {"-c", kComment, "-", true, "", ""},
        {"-c", kComment, "", false, "", "Comment expected following the option.\n"},
        {"-c", kComment, "cfixed the bug", true, "fixed the bug", ""},
        {"-c", kComment, "C\"quoted text\"", true, "quoted text", ""},
        {"-c", kComment, "c", false, "", "Comment is missing.\n"},
        {"-c", kComment, "x", false, "", "Incorrect comment format.\n"},
        {"-c", kComment, "c\"open", false, "", "Incorrect comment format.\n"},
        {"-c", kComment, pValue.c_str(), true, "from a file", ""},
        {"-c", kComment, "p", false, "", "Comment file path is missing.\n"},
        {"-c", kComment, missing.c_str(), false, "",
         "File " + dir.file("none.txt") + " does not exist. Check the file path.\n"},
        {"-b", kBranch, "Main", true, "Main", ""},
        {"-b", kBranch, "'Main 2'", true, "Main 2", ""},
        {"-b", kBranch, "", false, "", "Branch name expected.\n"},
        {"-b", kBranch, "Main\"", false, "", "Incorrect quotation for branch.\n"},
        {"-b pair", kBranchPair, "Main:Dev", true, "Main|Dev", ""},
        {"-b pair", kBranchPair, " Main : Dev ", true, "Main|Dev", ""},
        {"-b pair", kBranchPair, "Main", true, "Main|", ""},
        {"-b pair", kBranchPair, "\"\"", false, "", "Incorrect input format of branch option.\n"},
        {"-v range", kVersionPair, "3:7", true, "3|7", ""},
        {"-v range", kVersionPair, "3", false, "", "Only 1 version number specified.\n"},
        {"-p", kRepository, "\\src\\lib", true, "src/lib", ""},
        {"-p", kRepository, "//src", true, "src", ""},
        {"-p", kRepository, "/", true, "/", ""},
        {"-p", kRepository, "", false, "", "Repository expected.\n"},
        {"-p", kRepository, "a\"b", false, "", "You probably used a special character \\\" on option Repository.\n"},
        {"-p", kRepository, longName.c_str(), false, "",
         "Repository name length cannot be larger than 255."},
        {"-s", kLong, "0", true, "0", ""},
        {"-s", kLong, "42", true, "42", ""},
        {"-s", kLong, "00", false, "", "state id expects a valid number.\n"},
        {"-s", kLong, "-3", false, "", "state id expects a valid number.\n"},
        {"-s", kLong, "abc", false, "", "state id expects a valid number.\n"},
        {"-s", kLong, "9223372036854775807", true, "9223372036854775807", ""},
        {"-s", kLong, "9223372036854775808", false, "", "state id expects a valid number.\n"},
        {"-f", kShort, "32767", true, "32767", ""},
        {"-f", kShort, "32768", false, "", "filter expects a valid number.\n"},
        {"-f", kShort, "65535", false, "", "filter expects a valid number.\n"},
        {"-f", kShort, "-32768", true, "-32768", ""},
        {"-f", kShort, "-32769", false, "", "filter expects a valid number.\n"},
        {"-f", kShort, "12abc", true, "12", ""},
        {"-f", kShort, "0", true, "0", ""},
        {"-f", kShort, "x", false, "", "filter expects a valid number.\n"},
        {"-f", kShortNonNegative, "-1", false, "", "filter expects a valid number.\n"},
        {"-f", kShortNonNegative, "32767", true, "32767", ""},
        {"-f", kShortNonNegative, "32768", false, "", "filter expects a valid number.\n"},
        {"custom field", kCustomField, "1001:some text", true, "1001=some text", ""},
        {"custom field", kCustomField, "1001", true, "1001=", ""},
        {"custom field", kCustomField, "999:x", false, "", "Invalid custom field id.\n"},
        {"template", kTemplate, "bRelease", true, "Release -src/old", ""},
        {"template", kTemplate, "b'Release 2'", true, "Release 2 -src/old", ""},
        {"template", kTemplate, "b", false, "", "Branch name expected.\n"},
        // The list is normalised as one value: only its first path loses its "/".
        {"template", kTemplate, "r\\src\\new:src/old:/doc", true, "Old -src/old -src/new -/doc", ""},
        {"template", kTemplate, "r:", false, "", "Invalid repository list specified."},
        {"template", kTemplate, "r", false, "", "excluded repositories expected.\n"},
        {"template", kTemplate, "xRelease", false, "",
         "Invalid format for branch template or excluded repository option."},
        {"template", kTemplate, "", false, "", "Invalid format for branch template or excluded repository option."},
        {"template", kNoTemplate, "bRelease", false, "", "Invalid branch template."},
    };
    RunRows(rows, sizeof rows / sizeof rows[0]);
}

// The keyword parsers yield enumerators, which the wrappers print as numbers. The rows therefore
// fix the numeric values, and renumbering an enum breaks them even if the keywords still work.
TEST(OptionGrammar, KeywordsFlagsAndLists) {
    // Keywords are matched without regard to case: "MODIFY" and "checkin" are both accepted.
    const Parser fileDate = [](const CZQString& v, std::string& out, CZQString& e) {
        FileDate d = kFileDateCurrent;
        bool ok = P::ParseFileDate(v, d, e);
        out = std::to_string(d);
        return ok;
    };
    const Parser writable = [](const CZQString& v, std::string& out, CZQString& e) {
        WritableFileOperation w = kWritableFilePrompt;
        bool ok = P::ParseWritablFileOperation(v, w, e);
        out = std::to_string(w);
        return ok;
    };
    // An empty value is a valid choice for this option and gives 0; it is not reported as missing.
    const Parser eol = [](const CZQString& v, std::string& out, CZQString& e) {
        eEOLFormat f = kEOLMac;
        bool ok = P::ParseEOLFormatType(v, f, e);
        out = std::to_string(f);
        return ok;
    };
    // A plain switch: being present with an empty value turns it on, and text after it is an
    // error, because there is nothing it could mean.
    const Parser quiet = [](const CZQString& v, std::string& out, CZQString& e) {
        bool f = false;
        bool ok = P::ParseBoolOption(v, "quiet mode", f, e);
        out = f ? "on" : "off";
        return ok;
    };
    // Here case matters: "e" asks for the exclusive lock as well, while "E" is refused. Don't fold
    // case in this parser by analogy with the match-case letters.
    const Parser keep = [](const CZQString& v, std::string& out, CZQString& e) {
        bool k = false, x = false;
        bool ok = P::ParseKeepLock(v, k, x, e);
        out = std::string(k ? "keep" : "") + (x ? "+excl" : "");
        return ok;
    };
    // Reads the value letter by letter in either case, and a letter may appear once: "fel" sets
    // the three flags, "FF" is refused, and so is an unknown letter as in "Fx". At least one
    // letter is needed.
    const Parser matchCase = [](const CZQString& v, std::string& out, CZQString& e) {
        bool f = false, c = false, l = false;
        bool ok = P::ParseMatchCaseOption(v, "match case", f, c, l, e);
        out = std::string(f ? "F" : "") + (c ? "E" : "") + (l ? "L" : "");
        return ok;
    };
    // A name can stand for several codes. "checkin,allchanges" yields 4 first and then the ten
    // codes that allchanges adds, in the order of expansion, and 4 appears once in the result.
    const Parser events = [](const CZQString& v, std::string& out, CZQString& e) {
        LArray types(4);
        bool ok = P::ParseEventListFromCommaSeparatedString(v, types, e);
        out = Ints(types);
        return ok;
    };
    // Each name carries its own sign, which decides the list it goes to: +ann:-bob:+"c d" puts ann
    // and c d in the first and bob in the second. Quotes protect the blank and are not stored.
    const Parser addDel = [](const CZQString& v, std::string& out, CZQString& e) {
        CZQStringList add, del;
        bool ok = P::ParseAddDelUser(v, add, del, e);
        out = List(add) + "/" + List(del);
        return ok;
    };
    // Empty pieces are dropped, so "c::d" gives two paths, but a value with nothing left, such as
    // ":", is an error. Since just the first path loses its leading slash, "/Main/a:/Main/b" gives
    // "Main/a" and "/Main/b", and code comparing these paths has to allow for both spellings.
    const Parser repoList = [](const CZQString& v, std::string& out, CZQString& e) {
        CZQStringList l;
        bool ok = P::ParseRepositoryList(v, "excluded repositories", l, e, true);
        out = List(l);
        return ok;
    };
    // Stricter than the repository list about empty pieces: the trailing colon in "12:" counts as
    // a missing number and fails the whole value.
    const Parser itemNums = [](const CZQString& v, std::string& out, CZQString& e) {
        LArray n(4);
        bool ok = P::ParseZQItemNum(v, n, e);
        out = Ints(n);
        return ok;
    };
    const Row rows[] = {
        {"-t", fileDate, "MODIFY", true, "1", ""},
        {"-t", fileDate, "checkin", true, "2", ""},
        {"-t", fileDate, "later", false, "", "Incorrect value to set local file date.\n"},
        {"-w", writable, "skip", true, "2", ""},
        {"-w", writable, "ask", false, "", "Incorrect value to set writable file operation.\n"},
        {"eol", eol, "", true, "0", ""},
        {"eol", eol, "-", true, "1", ""},
        {"eol", eol, "macappend", true, "5", ""},
        {"-q", quiet, "", true, "on", ""},
        {"-q", quiet, "x", false, "", "No value expected following option quiet mode.\n"},
        {"-k", keep, "", true, "keep", ""},
        {"-k", keep, "e", true, "keep+excl", ""},
        {"-k", keep, "E", false, "", "Incorrect option format of keep-lock.\n"},
        {"match", matchCase, "fel", true, "FEL", ""},
        {"match", matchCase, "L", true, "L", ""},
        {"match", matchCase, "FF", false, "", "Invalid value for match case.\n"},
        {"match", matchCase, "Fx", false, "", "Invalid value for match case.\n"},
        {"match", matchCase, "", false, "", "Value expected on following option match case.\n"},
        {"events", events, "checkin,allchanges", true, "4,1,10,6,7,13,14,5,27,28,29", ""},
        {"events", events, "label,bogus", false, "", "Unrecognized action \"bogus\"!\n."},
        // Each piece as typed: a blank after the comma is part of the name.
        {"events", events, "checkin, label", false, "", "Unrecognized action \" label\"!\n."},
        {"users", addDel, "+ann:-bob:+\"c d\"", true, "ann|c d/bob", ""},
        {"users", addDel, "ann", false, "", "+/- missed before a user name.\n"},
        {"users", addDel, "+", false, "", "Expect username to be added or deleted.\n"},
        {"repos", repoList, "\\a:/b/c::d", true, "a|/b/c|d", ""},
        {"repos", repoList, "/Main/a:/Main/b", true, "Main/a|/Main/b", ""},
        {"repos", repoList, "\\Main\\a:\\Main\\b", true, "Main/a|/Main/b", ""},
        {"repos", repoList, ":", false, "", "Invalid repository list specified."},
        {"items", itemNums, "12:7", true, "12,7", ""},
        {"items", itemNums, "12:", false, "", "Attachment item numbers expected.\n"},
    };
    RunRows(rows, sizeof rows / sizeof rows[0]);
}

// Covers ranges, single times, purge schedules and defaults for date fields. A full timestamp is
// written yyyymmddhh:mm:ss with no gap between day and hour, so "2020010112:00:00" is noon on 1
// January 2020.
TEST(OptionGrammar, DatesAndTimes) {
    // Reports which ends were set, not their values. Either end may be left out, and "-" alone
    // succeeds with both unset, so callers must check IsDateTimeSet before using an end.
    const Parser range = [](const CZQString& v, std::string& out, CZQString& e) {
        CVRDateTime from, to;
        bool ok = P::ParseDateTimeRange(v, from, to, e);
        out = std::string(from.IsDateTimeSet() ? "from" : "") + (to.IsDateTimeSet() ? "to" : "");
        return ok;
    };
    // The hour runs to 23 and normally has two digits: "7:00:00" fails, while a blank or a sign
    // can fill the first place. A zero hour has to be written "00"; " 0:00:00" is refused.
    const Parser timeOnly = [](const CZQString& v, std::string& out, CZQString& e) {
        CVRDateTime t;
        bool ok = P::ParseTimeOnly(v, t, e);
        out = t.IsDateTimeSet() ? "set" : "";
        return ok;
    };
    // Expects the typed days back when printed in GMT. If the parser read them as local midnight
    // in a zone two hours ahead, 20200101 would be 22:00 GMT on the day before and print as
    // 20191231.
    const Parser dateRange = [](const CZQString& v, std::string& out, CZQString& e) {
        CVRDateTime from, to;
        bool ok = P::ParseDateRange(v, from, to, e);
        CZQString a, b;
        out = S(from.GetDate8CharFormatGMT(a)) + "-" + S(to.GetDate8CharFormatGMT(b));
        return ok;
    };
    // Prints date type, time type, relative option, relative amount and minute offset. "Hours:3"
    // is turned into minutes, 3 * 60 = 180, while "weeks:2" keeps its amount of 2 and marks it
    // with relative option 1. A fixed timestamp leaves the five numbers at 0; the moment itself is
    // not part of the summary.
    const Parser cfDefault = [](const CZQString& v, std::string& out, CZQString& e) {
        CMOXDateTimeMediator m;
        bool ok = P::ParseDateTimeCustomFieldDefault(v, m, e);
        out = std::to_string(m.GetDateType()) + "," + std::to_string(m.GetTimeType()) + "," +
              std::to_string(m.GetRelativeOption()) + "," + std::to_string(m.GetRelativeAmount()) + "," +
              std::to_string(m.GetMinuteOffset());
        return ok;
    };
    const char* rangeError = "Incorrect input format of date time range (-dyyyymmddhh:mm:ss-yyyymmddhh:mm:ss).\n";
    const char* timeError = "Incorrect input format of time (-thh:mm:ss).\n";
    // The typed day is not the stored one: 0 stays 0, 1 becomes 7 and 2 becomes 1, so "1:05:30"
    // prints as "1,7,05:30". Days above 7 are refused. A lone "-" selects mode 2, which needs
    // neither day nor time.
    const Parser purge = [](const CZQString& v, std::string& out, CZQString& e) {
        int16_t mode = -1, day = -1;
        CVRDateTime t;
        const bool ok = P::ParsePurgeServerOption(v, mode, day, t, e);
        out = std::to_string(mode);
        // Day and time belong to mode 1. For "-" the summary stops after the mode, so the rows
        // make no promise about what the other outputs hold.
        if (mode == 1) {
            // A valid time takes five characters and the terminator; snprintf would cut a longer
            // one short rather than write past the buffer.
            char clock[16];
            snprintf(clock, sizeof clock, "%02d:%02d", t.GetHourInMilitaryFormatGMT(), t.GetMinuteGMT());
            out += "," + std::to_string(day) + "," + clock;
        }
        if (!ok) out.clear();
        return ok;
    };
    const char* purgeError = "Invalid format for purge scheduling.\n";
    // Near misses make up much of this table. "1:05:3O" ends in the letter O, not a zero, and must
    // fail, although a number conversion that stops at the first non-digit would read it as 3.
    // Likewise "07:3a:00" must not pass as three minutes.
    const Row rows[] = {
        {"-d", range, "2020010112:00:00-2020020112:00:00", true, "fromto", ""},
        {"-d", range, "-2020020112:00:00", true, "to", ""},
        {"-d", range, "2020010112:00:00-", true, "from", ""},
        {"-d", range, "-", true, "", ""},
        {"-d", range, "2020010112:00-", false, "", rangeError},
        {"-d", range, "20200101xx:00:00-", false, "", rangeError},
        {"-t", timeOnly, "23:59:59", true, "set", ""},
        {"-t", timeOnly, "00:00:00", true, "set", ""},
        {"-t", timeOnly, "24:00:00", false, "", timeError},
        {"-t", timeOnly, "7:00:00", false, "", timeError},
        {"-t", timeOnly, "ab:cd:ef", false, "", timeError},
        // Leading blanks and a sign, as the C conversions read them; a part
        // whose digits do not end it is a typo, refused.
        {"-t", timeOnly, " 7:00:00", true, "set", ""},
        {"-t", timeOnly, "+7:00:00", true, "set", ""},
        {"-t", timeOnly, " 0:00:00", false, "", timeError},
        {"-t", timeOnly, "07:3a:00", false, "", timeError},
        {"purge", purge, "1:05:30", true, "1,7,05:30", ""},
        {"purge", purge, " 2:+5:30", true, "1,1,05:30", ""},
        {"purge", purge, "0:23:59", true, "1,0,23:59", ""},
        {"purge", purge, "-", true, "2", ""},
        {"purge", purge, "8:00:00", false, "", purgeError},
        {"purge", purge, "1:24:00", false, "", purgeError},
        {"purge", purge, "1:-5:00", false, "", purgeError},
        {"purge", purge, "1:05:3O", false, "", purgeError},
        {"purge", purge, "1::30", false, "", purgeError},
        {"-d date", dateRange, "20200101:20201231", true, "20200101-20201231", ""},
        {"cf default", cfDefault, "current", true, "2,2,0,0,0", ""},
        {"cf default", cfDefault, "Hours:3", true, "2,1,0,0,180", ""},
        {"cf default", cfDefault, "weeks:2", true, "1,2,1,2,0", ""},
        {"cf default", cfDefault, "2021030412:30:00", true, "0,0,0,0,0", ""},
        {"cf default", cfDefault, "tomorrow", false, "", "Incorrect input format of timestamp (-vyyyymmddhh:mm:ss).\n"},
        {"-d date", dateRange, "2020010120201231", false, "",
         "Incorrect input format of date range (-dyyyymmdd:yyyymmdd).\n"},
    };
    RunRows(rows, sizeof rows / sizeof rows[0]);
}

// Tests the two quote helpers that differ most in how they fail: RemoveOutQuote hands back the
// text it was given, and StripDoubleQuotePair hands back nothing.
TEST(OptionGrammar, QuotingPrimitives) {
    // The output is checked for failures too: an unpaired quote, as in "a with no closing one,
    // returns false with the text unchanged. Blanks are trimmed outside and inside the quotes, so
    // ' x ' gives x, and an empty result still counts as success.
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        {"a", true, "a"},     {" ", true, ""},           {"\"a b\"", true, "a b"}, {"' x '", true, "x"},
        {"\"a", false, "\"a"}, {"a\"", false, "a\""},    {" plain ", true, "plain"}, {"\"\"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CZQString out;
        EXPECT_EQ(P::RemoveOutQuote(CZQString(c.in), out), c.ok);
        EXPECT_EQ(S(out), c.out);
    }
    CZQString out;
    // This helper removes paired double quotes anywhere in the text, not just an outer pair, and
    // keeps the blank between the two words.
    EXPECT_TRUE(P::StripDoubleQuotePair(CZQString("\"a\" \"b\""), out));
    EXPECT_EQ(S(out), "a b");
    // The output still holds "a b" from the call above, so the empty result checked next proves
    // that a failure clears it.
    EXPECT_FALSE(P::StripDoubleQuotePair(CZQString("\"a"), out));
    EXPECT_EQ(S(out), "");
}

// Covers parsers that assign their message instead of appending it, which the table runner can't
// check. One error string is used throughout: the second message must match exactly with no trace
// of the first.
TEST(OptionGrammar, ReplacingErrorTexts) {
    CZQString out, error("prefix: ");
    EXPECT_FALSE(P::ParseDiffUtility(CZQString("diff %1%2"), out, error));
    EXPECT_EQ(S(error), "There should be space between %1 and %2 in the diff utility string.\n");
    EXPECT_FALSE(P::ParseDiffUtility(CZQString("diff %2 %1"), out, error));
    EXPECT_EQ(S(error), "%1 should appear before %2 in the diff utility string.\n");
    // Puts the seed back, so that the check after the next call can show that a successful parse
    // doesn't touch the error.
    error = "prefix: ";
    EXPECT_TRUE(P::ParseDiffUtility(CZQString("'my diff' %1 %2"), out, error));
    // Single quotes round the program name come out as double quotes; the placeholders and the
    // spacing are kept.
    EXPECT_EQ(S(out), "\"my diff\" %1 %2");
    EXPECT_EQ(S(error), "prefix: ");
    // Left without a value on purpose of the test below: the parse is expected to fail, and the
    // format is not read afterwards.
    eReportFormat format;
    EXPECT_FALSE(P::ParseReportFormatOption(CZQString("pdf"), format, error));
    EXPECT_EQ(S(error), "Incorrect report format option \"pdf\".");
}

// The two arrays run in parallel, one slot per action: checkin uses slot 0 and CodeReviewComments
// slot 13. The set flag says whether a length was given at all, so a slot has to be tested with it
// before its length means anything.
TEST(OptionGrammar, MinimumCommentLengths) {
    CMOXMinCommentLengths l;
    CZQString error("x");
    EXPECT_TRUE(P::ParseMinCommentOption(CZQString("checkin:10,CodeReviewComments:3"), l, error));
    EXPECT_TRUE(l.set[0]);
    EXPECT_EQ(l.length[0], 10);
    EXPECT_TRUE(l.set[13]);
    EXPECT_EQ(l.length[13], 3);
    // An action that the option doesn't name must stay unset.
    EXPECT_FALSE(l.set[1]);
    // A name without ":" and a length is a format error, whether or not the name is known. In the
    // next value "Add" is accepted and "Delete" is not, and the message names the piece at fault.
    EXPECT_FALSE(P::ParseMinCommentOption(CZQString("Checkin"), l, error));
    EXPECT_EQ(S(error), "Incorrect format for minimum comment option.");
    EXPECT_FALSE(P::ParseMinCommentOption(CZQString("Add:1,Delete:2"), l, error));
    EXPECT_EQ(S(error), "Invalid actionname for minimum comment option: Delete");
}

// Prints uppercase digits with no prefix or padding, so 0 gives "0". A 32-bit value needs at most
// eight digits and the terminator, well within the buffer.
std::string Hex(uint32_t v) {
    char t[16];
    std::snprintf(t, sizeof t, "%X", v);
    return t;
}

// Tests commands given by name in three notations: group commands stored as ids, file permissions
// stored as bits, and bare category names. Names are matched without regard to case, and in
// several rows both a short form and a full title are accepted, such as "retrieve" and "Retrieve
// User" for id 13.
TEST(OptionGrammar, SecurityCommandsPermissionsAndCategories) {
    // An item is a group, a sign and a command, with colons between items. "all" expands to the
    // ids of its group, so "users-all" removes 13, 14, 15, 16 and 20. Naming the same command
    // twice stores it once.
    const Parser groupCmds = [](const CZQString& v, std::string& out, CZQString& e) {
        CAdvDynamicArray add, del;
        bool ok = P::ParseAddDelCmd(v, add, del, e);
        out = Ints(add) + "/" + Ints(del);
        return ok;
    };
    // Permissions are combined as bits: +get is 8 and +move is 4000 in hexadecimal, so together
    // they print as 4008. The two sets are independent: "-all+get" gives 8 to add and 7FFF to
    // remove, with get in both, so whoever applies them decides which wins.
    const Parser fileCmds = [](const CZQString& v, std::string& out, CZQString& e) {
        CPermissions add(0), del(0);
        bool ok = P::PopulateAddDelFilesCmd(v, add, &del, e);
        out = Hex(add.GetBits()) + "/" + Hex(del.GetBits());
        return ok;
    };
    // Without a set for removals the option can just grant, and a minus sign is an error even
    // after a valid "+get". Granting get and history gives 8 + 80 = 88 in hexadecimal.
    const Parser fileGrants = [](const CZQString& v, std::string& out, CZQString& e) {
        CPermissions add(0);
        bool ok = P::PopulateAddDelFilesCmd(v, add, nullptr, e);
        out = Hex(add.GetBits());
        return ok;
    };
    // Stores the official category names, not the typed ones: "files" becomes "Files (Default)".
    // An empty piece is an error here, even at the end, as in "admin:".
    const Parser categories = [](const CZQString& v, std::string& out, CZQString& e) {
        CZQStringList l;
        bool ok = P::ParseCmdGroup(v, l, e);
        out = List(l);
        return ok;
    };
    const char* const kMissedFileSign =
        "+/- missed for commands to be added/deleted on repository security option.\n";
    // Quotes may enclose the whole value or a single name, but an apostrophe inside a command is
    // plain text: "Edit Other Users' Comments" is accepted without a partner for it. The file
    // commands differ in refusing quotes round the whole value, because the sign has to come
    // first.
    const Row rows[] = {
        {"-s", groupCmds, "users+retrieve", true, "13/", ""},
        {"-s", groupCmds, "users-all", true, "/13,14,15,16,20", ""},
        {"-s", groupCmds, "\"users+retrieve:branch-Promote Branch\"", true, "13/38", ""},
        {"-s", groupCmds, "'Security Groups'+Add:files-GET", true, "21/27", ""},
        {"-s", groupCmds, "users+retrieve:users+Retrieve User", true, "13/", ""},
        {"-s", groupCmds, "branch-Rollback Promote/Rebase", true, "/80", ""},
        {"-s", groupCmds, "files+CheckIn/Out:admin+Edit Other Users' Comments", true, "28,89/", ""},
        {"-s", groupCmds, "admin+ManageBranchIndexes", true, "97/", ""},
        {"-s", groupCmds, "", false, "", "Expect security group commands to be added or deleted.\n"},
        {"-s", groupCmds, "\"\"", false, "", "Expect security group commands to be added or deleted.\n"},
        {"-s", groupCmds, "usersretrieve", false, "", "+/- missed in a group command to be added/deleted.\n"},
        {"-s", groupCmds, "users+retrieve:", false, "", "+/- missed in a group command to be added/deleted.\n"},
        {"-s", groupCmds, "+retrieve", false, "", "Expect group name.\n"},
        {"-s", groupCmds, "\"users+retrieve", false, "", "Incorrect quotation for a group name.\n"},
        {"-s", groupCmds, "users+\"retrieve", false, "", "Incorrect quotation for a command.\n"},
        {"-s", groupCmds, "users+", false, "", "Expect a command.\n"},
        {"-s", groupCmds, "users+fly", false, "", "Incorrect spelling in category/command to be added or deleted.\n"},
        {"-s", groupCmds, "labels+all", false, "", "Incorrect spelling in category/command to be added or deleted.\n"},
        {"-s", groupCmds, "general+AddRemoveLabelFiles", false, "",
         "Incorrect spelling in category/command to be added or deleted.\n"},

        {"-f", fileCmds, "+get-checkin", true, "8/10", ""},
        {"-f", fileCmds, "+all", true, "7FFF/0", ""},
        {"-f", fileCmds, "-all+get", true, "8/7FFF", ""},
        {"-f", fileCmds, "+\"Get\"+Move-ChangeFileState", true, "4008/2000", ""},
        {"-f", fileCmds, "", false, "", kMissedFileSign},
        {"-f", fileCmds, "+", false, "", kMissedFileSign},
        {"-f", fileCmds, "get", false, "", kMissedFileSign},
        {"-f", fileCmds, "\"+get\"", false, "", kMissedFileSign},
        {"-f", fileCmds, "+get+", false, "", "Expect a command on repository security option.\n"},
        {"-f", fileCmds, "++get", false, "", "Expect a command on repository security option.\n"},
        {"-f", fileCmds, "+\"get", false, "", "Incorrect quotation for a command on repository security option.\n"},
        {"-f", fileCmds, "+ChangeState", false, "", "Incorrect spelling in command to be added or deleted.\n"},
        {"-f", fileCmds, "+get-Check In File", false, "", "Incorrect spelling in command to be added or deleted.\n"},
        {"-f grant", fileGrants, "+get+history", true, "88", ""},
        {"-f grant", fileGrants, "+get-checkin", false, "",
         "Unexpected minus sign for commands to be added on repository security option.\n"},
        {"-f grant", fileGrants, "-get", false, "",
         "Unexpected minus sign for commands to be added on repository security option.\n"},

        {"lsgroup -s", categories, "admin:users", true, "Admin|Users", ""},
        {"lsgroup -s", categories, "\"security groups\":files", true, "Security Groups|Files (Default)", ""},
        {"lsgroup -s", categories, " branch : General ", true, "Branch|General", ""},
        {"lsgroup -s", categories, "\"admin", false, "", "Quotation not paired in the command category option.\n"},
        {"lsgroup -s", categories, "admin::users", false, "", "Expect command category in the option.\n"},
        {"lsgroup -s", categories, "admin:", false, "", "Expect command category in the option.\n"},
        {"lsgroup -s", categories, "admin:labels", false, "",
         "Invalid command category name.\n"
         "Expecting: [General | Admin | Users | Security Groups | Files (Default) | Branch]\n"},
    };
    RunRows(rows, sizeof rows / sizeof rows[0]);

    // Several options add to the same sets.
    CAdvDynamicArray add, del;
    CZQString e;
    // ASSERT stops the test here if the parse fails; the expectations at the end would otherwise
    // report on sets that were half filled.
    ASSERT_TRUE(P::ParseAddDelCmd(CZQString("users+view"), add, del, e));
    ASSERT_TRUE(P::ParseAddDelCmd(CZQString("users+all:branch-promote"), add, del, e));
    // The first call stored 14 for view. The second expands "all" to 13, 14, 15, 16 and 20 and
    // skips the 14 already present, so it keeps its place at the front.
    EXPECT_EQ(Ints(add), "14,13,15,16,20");
    EXPECT_EQ(Ints(del), "38");
}

// Patterns are typed as "*.c" and stored without the star, as ".c". Blanks round a pattern are
// trimmed, and empty pieces are skipped, so a trailing comma does no harm.
TEST(OptionGrammar, FileExtensionLists) {
    const Parser extensions = [](const CZQString& v, std::string& out, CZQString& e) {
        CZQStringList l;
        bool ok = P::ParseFileExtensionList(v, "excluded extensions", l, e);
        out = List(l);
        return ok;
    };
    // The hint that ends several of the messages. It is a std::string so that the literals in the
    // rows can be joined to it with +.
    const std::string kUseComma = "\nUse ',' as separator if there are multiple file extensions.\n";
    // A value that is empty from the start is "expected", while one that has pieces but yields no
    // extension, such as ",," or "*", gets the other message, "No extensions specified."
    const Row rows[] = {
        {"-e", extensions, "*.c,*.h", true, ".c|.h", ""},
        {"-e", extensions, " *.c , *.txt", true, ".c|.txt", ""},
        {"-e", extensions, "*.c,,*.h,", true, ".c|.h", ""},
        {"-e", extensions, "\"*.obj,*.o\"", true, ".obj|.o", ""},
        {"-e", extensions, "", false, "", "excluded extensions expected.\n"},
        {"-e", extensions, "\"*.c", false, "", "Incorrect quotation for excluded extensions.\n"},
        {"-e", extensions, "c", false, "", "File extension should start with a '*'" + kUseComma},
        {"-e", extensions, "*c", false, "", "First character after '*' must be a '.'" + kUseComma},
        {"-e", extensions, "*.tar.gz", false, "", "File extensions cannot have multiple '.'." + kUseComma},
        {"-e", extensions, "*.c;*.h", false, "",
         "Cannot contain one or more of the following characters: \\/?\"<>|:;" + kUseComma},
        {"-e", extensions, "*", false, "", "No extensions specified."},
        {"-e", extensions, ",,", false, "", "No extensions specified."},
    };
    RunRows(rows, sizeof rows / sizeof rows[0]);
}

// The functions fill the string passed in last and return text that can be read at once, so one
// string serves the whole test.
TEST(OptionGrammar, PromoteRebaseTexts) {
    CZQString t;
    EXPECT_EQ(S(P::GetTextForPromoteRebaseAction(kBranchActionPromote, true, t)), "Will promote");
    // 9 and, further down, 31 are cast in to reach the fallback for values that have no text. The
    // two functions spell it differently: "unknown" for an action and "Unknown" for a reason.
    EXPECT_EQ(S(P::GetTextForPromoteRebaseAction(static_cast<enumBranchActions>(9), false, t)), "unknown");
    EXPECT_EQ(S(P::GetTextForPromoteRebaseActionReason(kBranchActionUserRequiredShare, kBranchReasonShareBroken,
                                                       CZQString(), false, true, false, t)),
              "Parent share broken");
    // For a trigger's refusal, the message passed in is added after the fixed text.
    EXPECT_EQ(S(P::GetTextForPromoteRebaseActionReason(kBranchActionNone, kBranchReasonTriggerDenied,
                                                       CZQString("no way"), false, true, true, t)),
              "Denied by trigger: no way");
    EXPECT_EQ(S(P::GetTextForPromoteRebaseActionReason(kBranchActionNone, static_cast<enumBranchReasons>(31),
                                                       CZQString(), false, true, true, t)),
              "Unknown");
}

}  // namespace

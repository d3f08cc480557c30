/*
 * Tests the rules for excluding files by extension and by name. The CMOXOptions validators accept
 * a text or explain what is wrong with it, a splitter cuts extension texts into tokens, and
 * CMOXFileExclusionManager stores accepted texts as lists and matches file names against them. A
 * text the validators refuse leaves the stored list as it was, while a name text that would match
 * everything empties the name list. The manager's wire form carries the two texts, and reading
 * applies the same rules again.
 */
#include "records/CMOXFileExclusionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/CMOXOptions.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

std::vector<std::string> Items(const CZQStringList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out.push_back(S(*list.GetStringAt(i)));
    return out;
}

// The hint ends the extension validator's messages and repeats the separators that were passed in,
// here blank, colon, semicolon and comma.
const char* const kHintExt = "\nUse ' :;,' as separator if there are multiple file extensions.";

}  // namespace

TEST(CMOXOptionsValidators, ExtensionTexts) {
    struct Row {
        const char* text;
        const char* separators;
        const char* error;  // null: valid
    } rows[] = {
        {"", " :;,", nullptr},
        {"*.c;*.h", " :;,", nullptr},
        {"*.c *.h", " :;,", nullptr},
        {"*.c, *.h:*.cpp", " :;,", nullptr},
        {"*.*", " :;,", nullptr},
        {"*.c;", " :;,", nullptr},
        {"*", " :;,", nullptr},
        {"  *.c", ";", nullptr},  // blanks that are no separator are skipped between entries
        {"c", " :;,", "File extension should start with a '*'"},
        {"*c", " :;,", "First character after '*' must be a '.'"},
        {"*.", " :;,", "First character after '.' is either missing or contains either a ':' or '*'."},
        {"*.;*.c", " :;,", "First character after '.' is either missing or contains either a ':' or '*'."},
        {"*.c.d", " :;,", "File extensions cannot have multiple '.'."},
        {"*.c*", " :;,", "File extension cannot have '*'."},
        {"*.c *.h", ";", "File extension cannot have '*'."},
        {"*.", ",", nullptr},
        {"*.,*.c", ",", nullptr},
        {"*.c/x", " :;,", "Cannot contain one or more of the following characters: \\/?\"<>|"},
        {"*.c;*.h", ",", "Cannot contain one or more of the following characters: \\/?\"<>|:;"},
        {"*.c:*.h", ";", "Cannot contain one or more of the following characters: \\/?\"<>|:,"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // The preset text shows whether the validator writes here: for a valid text it must leave
        // "previous" alone.
        CZQString error("previous");
        // The separators also decide what is forbidden: of ':', ';' and ',' those that are not
        // separators join the fixed set. With "," the message therefore lists ":;" at its end, and
        // with ";" it lists ":,".
        bool valid = CMOXOptions::IsFileExtensionsStringValid(r.text, &error, r.separators);
        EXPECT_EQ(valid, r.error == nullptr) << r.separators;
        if (r.error != nullptr)
            EXPECT_EQ(S(error), std::string(r.error) + "\nUse '" + r.separators +
                                    "' as separator if there are multiple file extensions.");
        else
            EXPECT_EQ(S(error), "previous");
        // Without an error text only the result changes.
        EXPECT_EQ(CMOXOptions::IsFileExtensionsStringValid(r.text, nullptr, r.separators), valid);
    }
    CZQString error;
    EXPECT_FALSE(CMOXOptions::IsFileExtensionsStringValid("x", &error, " :;,"));
    EXPECT_EQ(S(error), std::string("File extension should start with a '*'") + kHintExt);
}

TEST(CMOXOptionsValidators, NameTextsAndCharacterCheck) {
    struct Row {
        const char* text;
        const char* separators;
        bool valid;
        const char* forbidden;
    } rows[] = {
        {"bin;obj", " :;,", true, nullptr},
        {"Test*.txt;.DS_Store", " :;,", true, nullptr},
        {"", ";", true, nullptr},
        {"a|b", " :;,", false, "\\/?\"<>|"},
        {"a?b", " :;,", false, "\\/?\"<>|"},
        {"a,b", ";", false, "\\/?\"<>|:,"},
        {"a:b", "", false, "\\/?\"<>|:;,"},
        {"a\\b", ":;,", false, "\\/?\"<>|"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CZQString error;
        EXPECT_EQ(CMOXOptions::IsFileNameExclusionsStringValid(r.text, &error, r.separators), r.valid);
        CZQString charError;
        // True here means that no forbidden character was found, the opposite of what the name
        // suggests. A '*' is allowed, as in "Test*.txt".
        EXPECT_EQ(CMOXOptions::CheckForInvalidFileCharacters(r.text, &charError, r.separators), r.valid);
        if (r.valid) continue;
        std::string message =
            std::string("Cannot contain one or more of the following characters: ") + r.forbidden;
        EXPECT_EQ(S(charError), message);
        // The name validator's message is the character check's text plus a hint that speaks of
        // file names.
        EXPECT_EQ(S(error),
                  message + "\nUse '" + r.separators + "' as separator if there are multiple file names.");
    }
}

// The splitter does not validate. It cuts at '*', '.', blanks and the separators and drops empty
// pieces, so "*.tar.gz", which has one '.' too many for the validator, gives "tar" and "gz", and
// "**..;;" gives nothing. Repeated tokens are kept.
TEST(CMOXOptionsValidators, SplittingExtensionTexts) {
    struct Row {
        const char* text;
        std::vector<std::string> tokens;
    } rows[] = {
        {"*.c;*.h", {"c", "h"}},
        {"*.tar.gz", {"tar", "gz"}},
        {"*.c\n*.h\n", {"c", "h\n"}},  // only the first token is cut at line breaks
        {"\t*.c, *.cpp :*.h", {"c", "cpp", "h"}},
        {"", {}},
        {"**..;;", {}},
        {"*.c;*.c", {"c", "c"}},
    };
    for (const Row& r : rows) {
        CZQStringList list;
        // The list must be cleared before the tokens go in, or "stale" would lead each result.
        list.AddStringToList("stale");
        ConvertFileExtensionStringToFileExtensionList(r.text, list);
        EXPECT_EQ(Items(list), r.tokens) << r.text;
    }
}

// Accepted texts come back tidied: blanks after a separator and empty entries are gone, so
// "*.o;;*.a;" returns as "*.o;*.a". An empty text is accepted and clears the list.
TEST(CMOXFileExclusionManager, ExtensionTexts) {
    struct Row {
        const char* text;
        bool accepted;
        const char* stored;  // the text given back afterwards
    } rows[] = {
        {"*.obj; *.ncb", true, "*.obj;*.ncb"},
        {"*.c,*.h", true, "*.c,*.h"},  // only ";" ends an entry
        {"*.o;;*.a;", true, "*.o;*.a"},
        {"", true, ""},
        {"obj", false, "*.keep"},
        {"*.a/b", false, "*.keep"},
    };
    for (const Row& r : rows) {
        CMOXFileExclusionManager m;
        // An extension stored beforehand shows that a refused text changes nothing.
        ASSERT_TRUE(m.SetExcludedFileExtensions("*.keep"));
        EXPECT_EQ(m.SetExcludedFileExtensions(r.text), r.accepted) << r.text;
        CZQString out;
        m.GetExcludedFileExtensions(out);
        EXPECT_EQ(S(out), r.stored) << r.text;
    }

    // Valid but longer than 255 characters (counted as characters, not bytes).
    std::string longText = "*.x";
    while (longText.size() < 256) longText += ";*.y";
    longText.resize(256);
    // Three characters plus 64 times four make 259; cutting to 256 leaves a ';' at the end, which
    // becomes 'z', so the last entry reads "*.yz". The text is valid in form but one character
    // over the limit.
    if (longText.back() == '.' || longText.back() == '*' || longText.back() == ';') longText.back() = 'z';
    ASSERT_TRUE(CMOXOptions::IsFileExtensionsStringValid(longText.c_str(), nullptr, " :;,"));
    CMOXFileExclusionManager m;
    EXPECT_FALSE(m.SetExcludedFileExtensions(longText.c_str()));
    std::string wide = "*.";
    for (int i = 0; i < 120; ++i) wide += "\xC3\xA9";  // 122 characters, 242 bytes
    EXPECT_TRUE(m.SetExcludedFileExtensions(wide.c_str()));
    wide += std::string(140, 'e');  // 262 characters
    EXPECT_FALSE(m.SetExcludedFileExtensions(wide.c_str()));
}

TEST(CMOXFileExclusionManager, NameTexts) {
    CMOXFileExclusionManager m;
    EXPECT_TRUE(m.SetExcludedFileAndDirNames("_notes; Test*.txt ;.DS_Store"));
    CZQString out;
    m.GetExcludedFileAndDirNames(out);
    EXPECT_EQ(S(out), "_notes;Test*.txt;.DS_Store");
    EXPECT_FALSE(m.SetExcludedFileAndDirNames("a|b"));  // invalid: kept
    EXPECT_EQ(m.GetNameCount(), 3u);
    // These are well formed, but one entry matches every name. The call answers false as for an
    // invalid text, yet it also empties the list, so "keep" has to be stored again in each round.
    for (const char* everything : {"bin;*", "*.*;bin", " * "}) {
        ASSERT_TRUE(m.SetExcludedFileAndDirNames("keep"));
        EXPECT_FALSE(m.SetExcludedFileAndDirNames(everything)) << everything;
        EXPECT_EQ(m.GetNameCount(), 0u) << everything;
    }
}

TEST(CMOXFileExclusionManager, ExclusionTests) {
    CMOXFileExclusionManager m;
    ASSERT_TRUE(m.SetExcludedFileExtensions("*.obj"));
    ASSERT_TRUE(m.SetExcludedFileAndDirNames("_notes;Test*.txt;.DS_Store"));
    // Extension matching takes what follows the last dot and ignores case: "a.b.obj" matches,
    // while ".obj" does not, as its dot comes first, nor "dir.obj/file", as a slash follows the
    // dot. Name patterns cover the whole name, so "notes" misses "_notes", and '*' may stand for
    // nothing, so "TEST.TXT" matches "Test*.txt".
    struct Row {
        const char* name;
        bool byExtension, byName;
    } rows[] = {
        {"archive.OBJ", true, false}, {"x.oa", false, false},
        {".obj", false, false},       {"dir.obj/file", false, false},
        {"dir\\x.c", false, false},   {"a.b.obj", true, false},
        {"obj", false, false},        {"test1.txt", false, true},
        {"TEST.TXT", false, true},    {".DS_Store", false, true},
        {"_NOTES", false, true},      {"notes", false, false},
        {"", false, false},           {"a.", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(m.ShouldExcludeBasedOnExtension(r.name), r.byExtension) << r.name;
        EXPECT_EQ(m.ShouldExcludeBasedOnName(r.name), r.byName) << r.name;
        // Directories are judged by name alone; a file is excluded when either rule matches.
        EXPECT_EQ(m.ShouldDirectoryBeExcludedOnAdd(r.name), r.byName) << r.name;
        EXPECT_EQ(m.ShouldFileBeExcludedOnAdd(r.name), r.byExtension || r.byName) << r.name;
    }
    CMOXFileExclusionManager empty;
    EXPECT_FALSE(empty.ShouldFileBeExcludedOnAdd("a.obj"));
    // "*.*" stores the pattern "*": every name with an extension, even an empty one.
    ASSERT_TRUE(empty.SetExcludedFileExtensions("*.*"));
    EXPECT_TRUE(empty.ShouldExcludeBasedOnExtension("a.b"));
    EXPECT_TRUE(empty.ShouldExcludeBasedOnExtension("a."));
    EXPECT_FALSE(empty.ShouldExcludeBasedOnExtension("ab"));
}

TEST(CMOXFileExclusionManager, WireKeepsListsOnRefusedTexts) {
    CMOXFileExclusionManager source;
    ASSERT_TRUE(source.SetExcludedFileExtensions("*.obj;*.ncb"));
    ASSERT_TRUE(source.SetExcludedFileAndDirNames("bin;obj"));
    CZQReqBuffer b;
    source.WriteMembersToReqBuffer(b);
    CMOXFileExclusionManager copy;
    b.ResetCursor();
    EXPECT_TRUE(copy.ReadMembersFromReqBuffer(b));
    CZQString out;
    copy.GetExcludedFileExtensions(out);
    EXPECT_EQ(S(out), "*.obj;*.ncb");
    copy.GetExcludedFileAndDirNames(out);
    EXPECT_EQ(S(out), "bin;obj");

    CZQReqBuffer bad;
    bad += CZQString("obj");    // refused extension text
    bad += CZQString("bin;*");  // refused name text: empties the names
    bad.ResetCursor();
    // Refused texts do not count as a read failure. The result is true, so a caller cannot learn
    // from it that the extensions stayed as they were or that the names are gone.
    EXPECT_TRUE(copy.ReadMembersFromReqBuffer(bad));
    copy.GetExcludedFileExtensions(out);
    EXPECT_EQ(S(out), "*.obj;*.ncb");
    EXPECT_EQ(copy.GetNameCount(), 0u);
}

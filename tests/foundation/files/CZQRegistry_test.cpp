#include "foundation/files/CZQRegistry.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/LArray.h"
#include "support/OrdinaryUser.h"
#include "support/TestSupport.h"

using tmoxtest::FileSizeLimit;
using tmoxtest::TempDir;
using tmoxtest::TempHome;

namespace {

std::string Get(const CZQRegistry& r, const char* key, int index = 0) {
    CZQString v;
    if (!r.GetProperty(key, v, index)) return "<absent>";
    return v.GetSafeStringPtr();
}

unsigned Mode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

TEST(CZQRegistry, ParsesLinesLeniently) {
    TempDir t;
    std::string path = t.write("s.conf",
                               "  key one : value: with colon  \r\n"
                               "ke\ry:x\n"
                               "\n"
                               ":ignored\n"
                               "dup:1\n"
                               "dup:2\n"
                               "bare\n"
                               "last:no newline");
    CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationByClientID, path.c_str());
    ASSERT_TRUE(r.Init());
    EXPECT_EQ(r.GetLocation(), CZQRegistryInd::kLocationSystem);
    EXPECT_EQ(Get(r, "key one"), "value: with colon");
    EXPECT_EQ(Get(r, "key"), "x");
    EXPECT_EQ(Get(r, "dup"), "2");
    EXPECT_EQ(Get(r, "bare"), "");
    EXPECT_EQ(Get(r, "last"), "no newline");
    EXPECT_EQ(r.GetCache().GetCount(), 5u);
    CZQString v;
    EXPECT_FALSE(r.GetProperty("missing", v, CZQString("def"), 0));
    EXPECT_STREQ(v.GetSafeStringPtr(), "def");
}

TEST(CZQRegistry, SavesWholeFileInDescendingKeyOrder) {
    TempDir t;
    std::string path = t.file("s.conf");
    CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    EXPECT_FALSE(r.Init());
    EXPECT_TRUE(r.SetProperty("b", "2", 0));
    EXPECT_TRUE(r.SetProperty("a", "1", 0));
    EXPECT_TRUE(r.SetProperty("c", "3", 0));
    EXPECT_TRUE(r.SetProperty("Connection", "x", 2));
    EXPECT_EQ(TempDir::read(path), "c:3\nb:2\na:1\nConnection.2:x\n");
    EXPECT_EQ(Get(r, "Connection", 2), "x");
    EXPECT_EQ(Get(r, "Connection.2"), "x");
    EXPECT_FALSE(r.IsDirty());

    EXPECT_TRUE(r.DeleteProperty("b", false));
    EXPECT_EQ(TempDir::read(path), "c:3\na:1\nConnection.2:x\n");
    EXPECT_FALSE(r.DeleteProperty("b", false));
    EXPECT_STREQ(r.GetErrorText().GetSafeStringPtr(), "Unable to delete property with key b.\n");

    EXPECT_FALSE(r.SetProperty("", "v", 0));
    EXPECT_STREQ(r.GetErrorText().GetSafeStringPtr(), "Unable to set property with key .\n");

    CZQRegistry again(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(Get(again, "a"), "1");
    EXPECT_EQ(Get(again, "c"), "3");
}

TEST(CZQRegistry, HostileKeysAndValuesCannotInjectKeys) {
    TempDir t;
    std::string path = t.file("s.conf");
    CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    EXPECT_FALSE(r.Init());
    ASSERT_TRUE(r.SetProperty("safe", "ok", 0));
    struct Row {
        const char* key;
        const char* value;
    } rows[] = {
        {"Password:evil", "x"},
        {"name", "v\nPassword:evil"},
        {"name", "v\rPassword:evil"},
        {"line\nPassword", "evil"},
        {"cr\rkey", "v"},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(r.SetProperty(row.key, row.value, 0)) << row.key;
        EXPECT_FALSE(r.GetErrorText().IsEmpty());
    }
    EXPECT_EQ(TempDir::read(path), "safe:ok\n");
    EXPECT_EQ(Get(r, "name"), "<absent>");

    // Values that are merely unusual round-trip unchanged.
    // Bytes that are not UTF-8 are stored as they are, never converted.
    const char* values[] = {"a:b:c", "with = and ; and #", "caf\xc3\xa9", "%DFLS_L%", "\\n literally",
                            "Jos\xE9", "\xFF" "first", "last\x80", "cut\xC3", "\x92" "1252"};
    for (const char* v : values) {
        ASSERT_TRUE(r.SetProperty("k", v, 0)) << v;
        CZQRegistry back(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(back.Init());
        EXPECT_EQ(Get(back, "k"), v);
        EXPECT_EQ(Get(back, "Password"), "<absent>");
        EXPECT_EQ(back.GetCache().GetCount(), 2u);
    }

    // The same rule holds in only-cache mode.
    r.SetOnlyWriteSettingsToCache(true);
    EXPECT_FALSE(r.SetProperty("x", "1\n2", 0));
}

TEST(CZQRegistry, FailedSaveKeepsTheOldFileAndTheCachedValue) {
    TempDir t;
    std::string path = t.file("s.conf");
    CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    EXPECT_FALSE(r.Init());
    ASSERT_TRUE(r.SetProperty("key", "old", 0));
    ASSERT_TRUE(r.SetProperty("other", "o", 0));
    const std::string before = TempDir::read(path);

    std::string big(5000, 'n');
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(r.SetProperty("key", big.c_str(), 0));
        EXPECT_FALSE(r.SetProperty("brandnew", big.c_str(), 0));
    }
    EXPECT_FALSE(r.GetErrorText().IsEmpty());
    EXPECT_EQ(TempDir::read(path), before);
    EXPECT_EQ(Get(r, "key"), "old");
    EXPECT_EQ(Get(r, "brandnew"), "<absent>");
    EXPECT_EQ(Get(r, "other"), "o");

    if (::geteuid() != 0) {
        ::chmod(path.c_str(), 0400);
        ::chmod(t.path().c_str(), 0500);
        EXPECT_FALSE(r.SetProperty("key", "new", 0));
        ::chmod(t.path().c_str(), 0700);
        EXPECT_EQ(TempDir::read(path), before);
        EXPECT_EQ(Get(r, "key"), "old");
    }

    // A save into a missing folder reports the path.
    CZQRegistry nowhere(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem,
                        t.file("no/such/dir/s.conf").c_str());
    EXPECT_FALSE(nowhere.Init());
    EXPECT_FALSE(nowhere.SetProperty("a", "b", 0));
    std::string err = nowhere.GetErrorText().GetSafeStringPtr();
    EXPECT_EQ(err.rfind("Configuration file error [" + t.file("no/such/dir/s.conf") + "]: ", 0), 0u) << err;
}

// A save writes the settings file's contents, so the file stays the one it
// was: a second name for it (a hard link) sees the new settings, and an
// extended attribute on it (an access list is one) stays; its mode is the
// store's (a user's settings stay private), and a save that does not fit
// leaves the file, its other name and its attribute as they were.
TEST(CZQRegistry, ASaveKeepsTheFileItsOtherNamesAndItsAttributes) {
    const struct Row {
        const char* state;
        bool secondName, attribute;
    } rows[] = {
        {"plain", false, false},
        {"with a second name", true, false},
        {"with an attribute", false, true},
        {"with both", true, true},
    };
    const std::string note = "kept";
    for (const Row& row : rows) {
        for (const auto location : {CZQRegistryInd::kLocationSystem, CZQRegistryInd::kLocationUser}) {
            for (const bool fits : {true, false}) {
                const bool user = location == CZQRegistryInd::kLocationUser;
                SCOPED_TRACE(std::string(row.state) + (user ? ", user's" : ", system's") + (fits ? "" : ", too big"));
                TempDir t;
                const std::string path = t.write("dot/s.conf", "key:old\n");
                ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
                const std::string other = t.file("other.conf");
                if (row.secondName) {
                    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
                }
                if (row.attribute && ::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0)
                    GTEST_SKIP() << "the file system refuses user attributes";
                struct stat before, after;
                ASSERT_EQ(::stat(path.c_str(), &before), 0);
                CZQRegistry r(CZQRegistryInd::kDialogLayouts, location, path.c_str());
                ASSERT_TRUE(r.Init());
                const std::string value = fits ? std::string("new") : std::string(5000, 'n');
                {
                    FileSizeLimit limit(fits ? 1 << 20 : 64);
                    EXPECT_EQ(r.SetProperty("key", value.c_str(), 0), fits) << r.GetErrorText().GetSafeStringPtr();
                }
                const std::string expected = fits ? "key:new\n" : "key:old\n";
                EXPECT_EQ(TempDir::read(path), expected);
                if (row.secondName) {
                    EXPECT_EQ(TempDir::read(other), expected) << "the other name";
                }
                ASSERT_EQ(::stat(path.c_str(), &after), 0);
                if (row.secondName || row.attribute) {
                    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
                }
                EXPECT_EQ(after.st_nlink, before.st_nlink);
                EXPECT_EQ(after.st_mode & 07777, fits && user ? 0600u : 0644u);
                if (row.attribute) {
                    char got[16] = {};
                    const ssize_t n = ::getxattr(path.c_str(), "user.note", got, sizeof got);
                    EXPECT_EQ(n >= 0 ? std::string(got, static_cast<size_t>(n)) : std::string("(none)"), note);
                }
                EXPECT_EQ(tmoxtest::Names(t.file("dot")), std::vector<std::string>{"s.conf"}) << "no temporary is left";
            }
        }
    }
}

TEST(CZQRegistry, OnlyCacheModeWritesOnceOnDestruction) {
    TempDir t;
    std::string path = t.write("s.conf", "keep:1\n");
    {
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(r.Init());
        r.SetOnlyWriteSettingsToCache(true);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(r.SetProperty("k", std::to_string(i).c_str(), i));
        EXPECT_EQ(TempDir::read(path), "keep:1\n");
        EXPECT_TRUE(r.IsDirty());
    }
    CZQRegistry back(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    ASSERT_TRUE(back.Init());
    EXPECT_EQ(Get(back, "k"), "0");
    EXPECT_EQ(Get(back, "k", 9), "9");
    EXPECT_EQ(Get(back, "keep"), "1");

    // A deferred delete without a later save is not stored.
    {
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(r.Init());
        EXPECT_TRUE(r.DeleteProperty("keep", true));
    }
    EXPECT_NE(TempDir::read(path).find("keep:1\n"), std::string::npos);
}

TEST(CZQRegistry, UserFilesLiveInTheCorvaneFolderAndArePrivate) {
    TempHome home;
    CZQRegistry r(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    EXPECT_FALSE(r.Init()) << "a freshly created file is empty";
    std::string file = home.path() + "/.corvane/vrmoxclient.conf";
    EXPECT_STREQ(r.GetFilePath().GetSafeStringPtr(), file.c_str());
    EXPECT_EQ(Mode(home.path() + "/.corvane"), 0700u);
    EXPECT_EQ(Mode(file), 0600u);
    ASSERT_TRUE(r.SetProperty("Password", "scrambled", 0));
    EXPECT_EQ(Mode(file), 0600u);

    // Ids without creation fail on a missing file and create it on the first save.
    CZQRegistry dialogs(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationByClientID, nullptr);
    EXPECT_FALSE(dialogs.Init());
    std::string err = dialogs.GetErrorText().GetSafeStringPtr();
    EXPECT_EQ(err, "Could not read configuration file: " + home.path() + "/.corvane/vrmoxdialogs.conf\n");
    ASSERT_TRUE(dialogs.SetProperty("w", "1", 0));
    EXPECT_EQ(TempDir::read(home.path() + "/.corvane/vrmoxdialogs.conf"), "w:1\n");

    CZQRegistry system(CZQRegistryInd::kSystemSettings, CZQRegistryInd::kLocationUser, nullptr);
    system.InitRegState();
    EXPECT_STREQ(system.GetFilePath().GetSafeStringPtr(), "/etc/vrmox.conf");
    EXPECT_EQ(system.GetLocation(), CZQRegistryInd::kLocationSystem);

    CZQRegistry project(CZQRegistryInd::kProjectFile, CZQRegistryInd::kLocationByClientID, "p1");
    project.InitRegState();
    project.InitRegState();
    EXPECT_EQ(std::string(project.GetFilePath().GetSafeStringPtr()), home.path() + "/.corvane/projects/p1");
}

TEST(CZQRegistry, OldHomeFileIsCopiedIntoTheCorvaneFolder) {
    TempHome home;
    std::string old = home.path() + "/vrmoxclient.conf";
    {
        FILE* f = std::fopen(old.c_str(), "w");
        std::fputs("Server:host\n", f);
        std::fclose(f);
    }
    CZQRegistry r(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    ASSERT_TRUE(r.Init());
    EXPECT_EQ(Get(r, "Server"), "host");
    EXPECT_EQ(TempDir::read(home.path() + "/.corvane/vrmoxclient.conf"), "Server:host\n");
    EXPECT_EQ(TempDir::read(old), "Server:host\n");
}

TEST(CZQRegistry, UnsetHomeFallsBackToThePasswordDatabase) {
    TempHome home;
    ::unsetenv("HOME");
    CZQString folder;
    ASSERT_TRUE(CZQRegistry::GetHomeFolder(folder));
    EXPECT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.GetSafeStringPtr()[0], '/');
    CZQRegistry r(CZQRegistryInd::kBookmarks, CZQRegistryInd::kLocationByClientID, nullptr);
    r.InitRegState();
    std::string expected = std::string(folder.GetSafeStringPtr()) + "/.corvane/vrmoxbookmarks.conf";
    EXPECT_STREQ(r.GetFilePath().GetSafeStringPtr(), expected.c_str());
}

TEST(CZQRegistry, EmptyFileAndOverridesAndCopy) {
    TempDir t;
    std::string empty = t.write("empty.conf", "");
    CZQRegistry e(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, empty.c_str());
    EXPECT_FALSE(e.Init());
    EXPECT_EQ(std::string(e.GetErrorText().GetSafeStringPtr()), empty + " could not be read or is blank.\n");
    EXPECT_EQ(Get(e, "anything"), "<absent>");

    std::string path = t.write("cgi.conf", "FormsPath.12:/a\nHTMLPath.12:/b\nHTMLPath.7:/c\nOther:1\n");
    CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
    LList numbers(4, 0);
    ASSERT_TRUE(r.Init(&numbers));
    ASSERT_EQ(numbers.GetCount(), 3u);
    int32_t v = 0;
    numbers.FetchItemAt(1, &v);
    EXPECT_EQ(v, 12);

    EXPECT_TRUE(r.DeleteCGIOverride(12));
    EXPECT_EQ(TempDir::read(path), "Other:1\nHTMLPath.7:/c\n");
    EXPECT_FALSE(r.DeleteCGIOverride(12));
    EXPECT_STREQ(r.GetErrorText().GetSafeStringPtr(), "Unable to delete property with key FormsPath.12");

    CZQRegistry target(CZQRegistryInd::kBookmarks, CZQRegistryInd::kLocationUser, nullptr);
    target.UpdatePropertyInCache(CZQString("gone"), CZQString("x"));
    r.CopyForUnitTests(target);
    EXPECT_EQ(Get(target, "Other"), "1");
    EXPECT_EQ(Get(target, "gone"), "<absent>");
    EXPECT_EQ(r.GetCache().GetCount(), 0u);
    EXPECT_STREQ(target.GetFilePath().GetSafeStringPtr(), path.c_str());
}

TEST(CZQRegistry, ASettingsFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempHome home;
    const std::string file = home.path() + "/.corvane/vrmoxclient.conf";
    ASSERT_EQ(0, ::mkdir((home.path() + "/.corvane").c_str(), 0700));
    ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
    CZQRegistry r(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    EXPECT_FALSE(r.Init());
    EXPECT_EQ(std::string(r.GetErrorText().GetSafeStringPtr()), "Could not read configuration file: " + file + "\n");
}

// UTF-16 little-endian bytes of ASCII text.
std::string Utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
}

// A save writes UTF-8 (behind the UTF-8 mark the file had) and keeps every
// pair: a key the client sets is added, every other key and value is written
// back as the user's file held it (its text, where it was UTF-16 or UTF-32).
TEST(CZQRegistry, ASaveWritesUTF8AndKeepsEveryPairTheClientDidNotSet) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string le = "\xFF\xFE", be = "\xFE\xFF";
    struct Row {
        const char* what;
        std::string file;
        const char* key;       // read back
        std::string value;     // as the client gets it (UTF-8 where the file was UTF-16 or UTF-32)
        std::string afterSet;  // the file after SetProperty("a", "1")
    } rows[] = {
        {"UTF-8 with a mark", bom + "first:1\nsecond:\xC3\xA9\n", "first", "1",
         bom + "second:\xC3\xA9\nfirst:1\na:1\n"},
        {"Latin-1 without a mark", "name:Jos\xE9\npath:/tmp/caf\xE9\n", "name", "Jos\xE9",
         "path:/tmp/caf\xE9\nname:Jos\xE9\na:1\n"},
        {"a mark and bytes that are not UTF-8", bom + "k:\xFF\xFE\x80\n", "k", "\xFF\xFE\x80",
         bom + "k:\xFF\xFE\x80\na:1\n"},
        {"UTF-16 little-endian", le + Utf16le("k:") + std::string("\xE9\x00", 2) + Utf16le("\r\n"), "k",
         "\xC3\xA9", "k:\xC3\xA9\na:1\n"},
        // U+1F600 (a surrogate pair), then a lone high surrogate.
        {"UTF-16 big-endian, a pair and a lone surrogate",
         be + std::string("\0k\0:\xD8\x3D\xDE\x00\xD8\x01\0\n", 12), "k", "\xF0\x9F\x98\x80\xED\xA0\x81",
         "k:\xF0\x9F\x98\x80\xED\xA0\x81\na:1\n"},
        // Blanks before bytes that read as a mark: the key, stripped, begins
        // with them, so the file goes out behind a UTF-8 mark (found by fuzzing).
        {"a key that begins with the bytes of a mark", "  \xFE\xFFk:v\nz:w\n", "z", "w",
         bom + "\xFE\xFFk:v\nz:w\na:1\n"},
        {"UTF-32 little-endian", std::string("\xFF\xFE\0\0k\0\0\0:\0\0\0\xE9\0\0\0", 16), "k", "\xC3\xA9",
         "k:\xC3\xA9\na:1\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir t;
        const std::string path = t.write("s.conf", row.file);
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(r.Init());
        EXPECT_EQ(Get(r, row.key), row.value);
        ASSERT_TRUE(r.SetProperty("a", "1", 0));
        EXPECT_EQ(TempDir::read(path), row.afterSet);
        CZQRegistry again(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(again.Init());
        EXPECT_EQ(Get(again, row.key), row.value);
        EXPECT_EQ(Get(again, "a"), "1");
    }
}

// A file whose bytes are not what its mark says is not written over: the
// save fails and the user's file stays as it was.
TEST(CZQRegistry, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string rows[] = {std::string("\xFF\xFEk\0:\0v", 7),                  // UTF-16 of an odd length
                                std::string("\0\0\xFE\xFF\0\x11\0\0", 8)};          // UTF-32 past U+10FFFF
    for (const std::string& bytes : rows) {
        TempDir t;
        const std::string path = t.write("s.conf", bytes);
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        EXPECT_FALSE(r.Init());
        EXPECT_FALSE(r.SetProperty("a", "1", 0));
        EXPECT_EQ(std::string(r.GetErrorText().GetSafeStringPtr()),
                  "Configuration file error [" + path + "]: the file could not be read, so it is left as it is");
        EXPECT_EQ(TempDir::read(path), bytes);
        EXPECT_EQ(Get(r, "a"), "<absent>");
    }
}

// A settings file that is there but cannot be opened (not the user's to
// read, a FIFO, a folder) is never saved over; a missing one is made and a
// readable one keeps every pair. Run as an ordinary user, for whom a 0200
// file cannot be read.
TEST(CZQRegistry, ASaveNeverReplacesASettingsFileThatCouldNotBeOpened) {
    enum State { kMissing, kReadable, kWriteOnly, kFifo, kFolder };
    const std::string old = "KeepA:1\nKeepB:2\n";
    const struct {
        State state;
        const char* name;
        bool saved;
        const char* after;  // the file's bytes after the save (regular files)
    } rows[] = {
        {kMissing, "missing", true, "New:x\n"},
        {kReadable, "readable", true, "New:x\nKeepB:2\nKeepA:1\n"},
        {kWriteOnly, "mode 0200", false, "KeepA:1\nKeepB:2\n"},
        {kFifo, "FIFO", false, nullptr},
        {kFolder, "folder", false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir t;
        const std::string path = t.file("s.conf");
        if (row.state == kReadable || row.state == kWriteOnly) t.write("s.conf", old);
        if (row.state == kWriteOnly) {
            ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
        }
        if (row.state == kFifo) {
            ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
        }
        if (row.state == kFolder) {
            ASSERT_EQ(0, ::mkdir(path.c_str(), 0700));
        }
        bool saved = false;
        {
            tmoxtest::OrdinaryUser user;
            ASSERT_TRUE(user.Begin({t.path()}));
            CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
            EXPECT_EQ(r.Init() != 0, row.state == kReadable);
            saved = r.SetProperty("New", "x", 0);
            if (!row.saved) {
                EXPECT_EQ(std::string(r.GetErrorText().GetSafeStringPtr()),
                          "Configuration file error [" + path + "]: the file could not be read, so it is left as it is");
            }
        }
        EXPECT_EQ(saved, row.saved);
        struct stat st;
        ASSERT_EQ(0, ::lstat(path.c_str(), &st));
        if (row.state == kFifo) {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        if (row.state == kFolder) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        if (row.state == kWriteOnly) {
            EXPECT_EQ(st.st_mode & 0777, 0200u);
            ::chmod(path.c_str(), 0600);  // to be read here by any user
        }
        if (row.after) {
            EXPECT_EQ(TempDir::read(path), row.after);
        }
    }
}

// A UTF-16 mark before UTF-8 text (no NUL byte in it, as UTF-16 keys would
// hold), of an odd length or an even one, is a stray mark: the file is read as
// the text it holds and written back as UTF-8 without the mark, every pair kept.
TEST(CZQRegistry, AStrayUTF16MarkBeforeUTF8TextIsReadAsTheTextAndDropped) {
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF"})
    for (const std::string& text : {std::string("ServerName:x\n"), std::string("ServerName:xy\n")}) {
        SCOPED_TRACE(std::to_string(text.size()) + " bytes after the mark " + (mark[0] == '\xFF' ? "FF FE" : "FE FF"));
        TempDir t;
        const std::string path = t.write("s.conf", mark + text);
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(r.Init());
        EXPECT_EQ(Get(r, "ServerName"), text.substr(11, text.size() - 12));
        ASSERT_TRUE(r.SetProperty("a", "1", 0)) << r.GetErrorText().GetSafeStringPtr();
        EXPECT_EQ(TempDir::read(path), "a:1\n" + text);  // in descending key order
    }
}

// A line of the bound is read; one byte more, and the file is not read at
// all (nor read further: its memory stays that of a line), and nothing is
// saved over it, the reason told. Each row: the long line's length, its end.
TEST(CZQRegistry, ALineLongerThanTheBoundLeavesTheFileUnreadAndAsItIs) {
    const struct Row {
        size_t length;
        const char* end;
        bool read;
    } rows[] = {{CZQRegistryInd::kMaxLineBytes, "\n", true},
                {CZQRegistryInd::kMaxLineBytes, "\r\n", true},
                {CZQRegistryInd::kMaxLineBytes + 1, "\n", false},
                {CZQRegistryInd::kMaxLineBytes + 1, "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.length) + (*row.end ? " bytes and a line end" : " bytes, the last line"));
        TempDir t;
        const std::string line = "Long:" + std::string(row.length - 5, 'y');
        const std::string bytes = "Short:1\n" + line + row.end;
        const std::string path = t.write("s.conf", bytes);
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        EXPECT_EQ(row.read, r.Init());
        EXPECT_EQ(row.read ? "1" : "<absent>", Get(r, "Short"));
        if (row.read) {
            EXPECT_EQ(row.length - 5, Get(r, "Long").size());
            continue;
        }
        EXPECT_EQ("Configuration file error [" + path + "]: a line is longer than 1048576 bytes, so the file is not read\n",
                  std::string(r.GetErrorText().GetSafeStringPtr()));
        EXPECT_FALSE(r.SetProperty("a", "1", 0));
        EXPECT_EQ("Configuration file error [" + path +
                      "]: the file could not be read (a line is longer than 1048576 bytes), so it is left as it is",
                  std::string(r.GetErrorText().GetSafeStringPtr()));
        EXPECT_EQ(bytes, TempDir::read(path));
    }
}

// A settings file that is a link to a file not made yet is written through
// (its target made, the link kept), as a link to a file that is there; a
// chain of links too. A target whose folder is missing is refused, the link
// left as it is.
TEST(CZQRegistry, ASettingsLinkWhoseTargetIsMissingIsWrittenThrough) {
    const struct Row {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, target text
        const char* made;                                      // the file made, none: refused
    } rows[] = {
        {"a relative target", {{"s.conf", "dot/t.conf"}}, "dot/t.conf"},
        {"an absolute target", {{"s.conf", "@/dot/t.conf"}}, "dot/t.conf"},
        {"a chain of two", {{"s.conf", "dot/one"}, {"dot/one", "t.conf"}}, "dot/t.conf"},
        {"a target in a missing folder", {{"s.conf", "gone/t.conf"}}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir t;
        ASSERT_EQ(0, ::mkdir(t.file("dot").c_str(), 0755));
        for (const auto& link : row.links) {
            std::string target = link.second;
            if (target[0] == '@') target = t.path() + target.substr(1);
            ASSERT_EQ(0, ::symlink(target.c_str(), t.file(link.first).c_str()));
        }
        const std::string path = t.file("s.conf");
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        EXPECT_FALSE(r.Init());
        EXPECT_EQ(row.made != nullptr, r.SetProperty("a", "1", 0)) << r.GetErrorText().GetSafeStringPtr();
        struct stat st;
        ASSERT_EQ(0, ::lstat(path.c_str(), &st));
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
        if (row.made) {
            EXPECT_EQ("a:1\n", TempDir::read(t.file(row.made)));
        } else {
            EXPECT_EQ((std::vector<std::string>{"dot", "s.conf"}), tmoxtest::Names(t.path()));
            EXPECT_TRUE(tmoxtest::Names(t.file("dot")).empty());
        }
    }
}

// The client's settings folder is made on the first save; where it cannot
// be (the home folder missing, a file, not the user's to write), the save
// says which folder and why.
TEST(CZQRegistry, ASettingsFolderThatCannotBeMadeIsNamedWithItsCause) {
    const struct Row {
        const char* what;
        std::function<void(const std::string& home)> make;
        const char* cause;
        bool asRoot;  // root writes into any folder
    } rows[] = {
        {"the home folder missing", [](const std::string&) {}, "No such file or directory", true},
        {"the home folder a file",
         [](const std::string& home) {
             FILE* f = std::fopen(home.c_str(), "w");
             if (f) std::fclose(f);
         },
         "Not a directory", true},
        {"the home folder read-only", [](const std::string& home) { ::mkdir(home.c_str(), 0555); },
         "Permission denied", false},
    };
    for (const Row& row : rows) {
        if (!row.asRoot && ::geteuid() == 0) continue;
        SCOPED_TRACE(row.what);
        TempHome base;
        const std::string home = base.path() + "/home";
        row.make(home);
        ::setenv("HOME", home.c_str(), 1);
        CZQRegistry r(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        r.Init();
        EXPECT_FALSE(r.SetProperty("Username", "ann", 0));
        EXPECT_EQ("Configuration file error [" + home + "/.corvane/vrmoxclient.conf]: its folder " + home +
                      "/.corvane could not be made (" + row.cause + ")",
                  std::string(r.GetErrorText().GetSafeStringPtr()));
        ::chmod(home.c_str(), 0755);
    }
}

// A file read as UTF-16 or UTF-32 is written back as UTF-8, so a value whose
// bytes are not UTF-8 text is stored as it is and reads back the same, and a
// later save stays UTF-8.
TEST(CZQRegistry, AWideFileIsWrittenBackAsUTF8) {
    const std::string utf16 = "\xFF\xFE" + Utf16le("k:v\n");
    const std::string utf32 = std::string("\xFF\xFE\0\0k\0\0\0:\0\0\0v\0\0\0\n\0\0\0", 20);
    for (const std::string& file : {utf16, utf32}) {
        SCOPED_TRACE(file.size());
        TempDir t;
        const std::string path = t.write("s.conf", file);
        CZQRegistry r(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(r.Init());
        ASSERT_TRUE(r.SetProperty("new", "x", 0));
        EXPECT_EQ(TempDir::read(path), "new:x\nk:v\n");
        EXPECT_TRUE(r.SetProperty("k", "caf\xE9", 0));
        EXPECT_EQ(TempDir::read(path), "new:x\nk:caf\xE9\n");
        CZQRegistry again(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, path.c_str());
        ASSERT_TRUE(again.Init());
        EXPECT_EQ(Get(again, "k"), "caf\xE9");
        EXPECT_EQ(Get(again, "new"), "x");
    }
}

}  // namespace

#include "foundation/datetime/CVRLocaleDiscovery.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "support/TestSupport.h"

namespace {

// Keeps the process-wide date settings of each test to itself.
class LocaleDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_short = CVRBaseDateTime::GetLinuxShortDateFormatStr();
        m_long = CVRBaseDateTime::GetLinuxLongDateFormatStr();
        m_24 = CVRBaseDateTime::GetLinuxTime24HourFormat();
    }
    void TearDown() override {
        CVRBaseDateTime::SetLinuxShortDateFormatStr(m_short.c_str());
        CVRBaseDateTime::SetLinuxLongDateFormatStr(m_long.c_str());
        CVRBaseDateTime::SetLinuxTime24HourFormat(m_24);
    }
    // An executable stand-in for the locale program.
    std::string Program(const std::string& body) {
        std::string path = m_dir.write("locale", "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    static std::string LibraryFormat() {
        setlocale(LC_TIME, "");
        return nl_langinfo(D_FMT);
    }

    tmoxtest::TempDir m_dir;
    std::string m_short, m_long;
    bool m_24 = false;
};

}  // namespace

TEST_F(LocaleDiscoveryTest, FormatFromTheProgram) {
    struct Row {
        const char* printed;
        const char* shortFormat;
        const char* longFormat;
        bool h24;
        int day, month, year;
    } rows[] = {
        {"%d.%m.%Y", "%d.%m.%Y", "%d.%m.%Y", false, 0, 1, 2},
        {"%Y-%m-%d  \n\n", "%Y-%m-%d", "%Y-%m-%d", false, 2, 1, 0},
        // With time fields the short format does not settle the order (-1: not checked).
        {"%d/%m/%Y %H:%M:%S", "%d/%m/%Y %H:%M:%S", "%d/%m/%Y", true, -1, -1, -1},
        {"%m/%d/%y %k:%M", "%m/%d/%y %k:%M", "%m/%d/%y", true, -1, -1, -1},
    };
    for (const auto& r : rows) {
        // The program is asked for d_fmt and nothing else.
        std::string prog = Program(std::string("[ \"$#\" = 1 ] && [ \"$1\" = d_fmt ] || exit 1\nprintf '%s' '") +
                                   r.printed + "'");
        ASSERT_TRUE(LocaleDiscovery::DiscoverDateFormat(prog.c_str(), 5)) << r.printed;
        EXPECT_STREQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), r.shortFormat);
        EXPECT_STREQ(CVRBaseDateTime::GetLinuxLongDateFormatStr(), r.longFormat);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxTime24HourFormat(), r.h24);
        if (r.day < 0) continue;
        EXPECT_EQ(CVRBaseDateTime::GetLinuxDayLocation(), r.day);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxMonthLocation(), r.month);
        EXPECT_EQ(CVRBaseDateTime::GetLinuxYearLocation(), r.year);
    }
}

TEST_F(LocaleDiscoveryTest, LongFormatDropsTimeParts) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"%a %d %b %Y %r %Z", "%a %d %b %Y"},
        {"%d %b %Y   %I:%M %p", "%d %b %Y"},
        {"%A, %B %e, %Y %T %z", "%A, %B %e, %Y"},
        {"%d. %m. %Y %l:%M:%S %P", "%d. %m. %Y"},
        {"%R", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(LocaleDiscovery::LongFormatFromShort(r.in), r.out) << r.in;
}

TEST_F(LocaleDiscoveryTest, WithoutAnAnswerTheLibraryFormatServes) {
    std::string expected = LibraryFormat();
    ASSERT_FALSE(expected.empty());
    struct Row {
        const char* what;
        std::string program;
    } rows[] = {
        {"missing", m_dir.file("no-such-program")},
        {"silent", Program("exit 0")},
        {"failing", Program("echo 'locale: Cannot set LC_ALL' >&2; exit 1")},
        {"hanging", Program("exec sleep 30")},
    };
    for (const auto& r : rows) {
        CVRBaseDateTime::SetLinuxShortDateFormatStr("%d.%m.%Y");
        EXPECT_TRUE(LocaleDiscovery::DiscoverDateFormat(r.program.c_str(), 1)) << r.what;
        EXPECT_EQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), expected) << r.what;
    }
    int st = 0;
    EXPECT_TRUE(waitpid(-1, &st, WNOHANG) < 0 && errno == ECHILD);
}

TEST_F(LocaleDiscoveryTest, EmptyFormatChangesNothing) {
    CVRBaseDateTime::SetLinuxShortDateFormatStr("%d.%m.%Y");
    EXPECT_FALSE(LocaleDiscovery::ApplyDateFormat(" \n"));
    EXPECT_STREQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), "%d.%m.%Y");
}

TEST_F(LocaleDiscoveryTest, TheSystemLocaleProgram) {
    if (access("/usr/bin/locale", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/locale";
    ASSERT_TRUE(CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale());
    EXPECT_EQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), LibraryFormat());
}

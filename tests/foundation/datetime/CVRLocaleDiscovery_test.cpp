/*
 * Checks how a strftime-style date format becomes the process-wide date settings held as static
 * state by CVRBaseDateTime. The format comes from a literal handed to LocaleDiscovery, from the
 * locale named in the environment, or from the C library's current locale. In each case the test
 * reads the result back through the CVRBaseDateTime getters. Since that state outlives a test, the
 * fixture saves it beforehand and puts it back afterwards.
 */
#include "foundation/datetime/CVRLocaleDiscovery.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/datetime/CVRBaseDateTime.h"
#include "support/TestSupport.h"

namespace {

// Keeps the process-wide date settings of each test to itself.
class LocaleDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into std::string, so the saved text does not depend on the storage behind the
        // returned pointer once a test calls the setters.
        m_short = CVRBaseDateTime::GetLinuxShortDateFormatStr();
        m_long = CVRBaseDateTime::GetLinuxLongDateFormatStr();
        m_24 = CVRBaseDateTime::GetLinuxTime24HourFormat();
    }
    // Runs after a failed ASSERT too, so a test that stops halfway still hands on the settings it
    // found.
    void TearDown() override {
        CVRBaseDateTime::SetLinuxShortDateFormatStr(m_short.c_str());
        CVRBaseDateTime::SetLinuxLongDateFormatStr(m_long.c_str());
        CVRBaseDateTime::SetLinuxTime24HourFormat(m_24);
    }
    static std::string LibraryFormat() {
        // The empty name selects the locale from the environment. The result of nl_langinfo may be
        // overwritten by later locale calls, hence the copy in the return value.
        setlocale(LC_TIME, "");
        return nl_langinfo(D_FMT);
    }

    std::string m_short, m_long;
    bool m_24 = false;
};

}  // namespace

TEST_F(LocaleDiscoveryTest, FormatsApplied) {
    // day, month and year are zero-based places in the format: "%Y-%m-%d" gives day 2, month 1,
    // year 0. Blanks and line ends after the format are cut before it is stored.
    struct Row {
        const char* given;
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
        ASSERT_TRUE(LocaleDiscovery::ApplyDateFormat(r.given)) << r.given;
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
    // A time field goes together with the blanks before it, while punctuation between date fields
    // stays. A format of time fields alone, such as "%R", leaves an empty string.
    for (const auto& r : rows) EXPECT_EQ(LocaleDiscovery::LongFormatFromShort(r.in), r.out) << r.in;
}

// The format is asked in-process: the same answer the locale program gives
// for the environment's locale, and no child process is started.
TEST_F(LocaleDiscoveryTest, TheEnvironmentsLocaleInProcess) {
    const char* old = getenv("LC_ALL");
    // A copy, because setenv below may invalidate the text getenv returned. Afterwards the old
    // pointer serves just to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    struct Row {
        const char* lcAll;
        const char* expected;  // null: what the locale program prints
    } rows[] = {
        {"C", "%m/%d/%y"},
        {"POSIX", "%m/%d/%y"},
        {"C.UTF-8", nullptr},
    };
    for (const auto& r : rows) {
        setenv("LC_ALL", r.lcAll, 1);
        std::string expected = r.expected ? r.expected : std::string();
        if (!r.expected) {
            if (access("/usr/bin/locale", X_OK) != 0) continue;
            // The child inherits the LC_ALL set above. pclose collects it, which the check for
            // leftover children after the loop relies on.
            FILE* p = popen("/usr/bin/locale d_fmt 2>/dev/null", "r");
            ASSERT_NE(p, nullptr);
            char line[256] = {0};
            if (fgets(line, sizeof line, p)) expected = line;
            pclose(p);
            while (!expected.empty() && (expected.back() == '\n' || expected.back() == ' ')) expected.pop_back();
        }
        EXPECT_EQ(LocaleDiscovery::LocaleDateFormat(), expected) << r.lcAll;
        // Plants a format that no row expects, so a match below must come from DiscoverDateFormat.
        CVRBaseDateTime::SetLinuxShortDateFormatStr("%Y.%d.%m");
        ASSERT_TRUE(LocaleDiscovery::DiscoverDateFormat()) << r.lcAll;
        EXPECT_EQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), expected) << r.lcAll;
    }
    int st = 0;
    EXPECT_TRUE(waitpid(-1, &st, WNOHANG) < 0 && errno == ECHILD);
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    setlocale(LC_TIME, "");
}

TEST_F(LocaleDiscoveryTest, EmptyFormatChangesNothing) {
    CVRBaseDateTime::SetLinuxShortDateFormatStr("%d.%m.%Y");
    // Blanks and line ends are trimmed to nothing, which counts as failure and leaves the earlier
    // setting in place.
    EXPECT_FALSE(LocaleDiscovery::ApplyDateFormat(" \n"));
    EXPECT_STREQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), "%d.%m.%Y");
}

TEST_F(LocaleDiscoveryTest, TheProcessLocale) {
    ASSERT_TRUE(CVRBaseDateTime::SetLinuxDateFormatStrsFromCurrentLocale());
    // The expected text is asked from the C library at run time, as it depends on the environment
    // the tests run in.
    EXPECT_EQ(CVRBaseDateTime::GetLinuxShortDateFormatStr(), LibraryFormat());
}

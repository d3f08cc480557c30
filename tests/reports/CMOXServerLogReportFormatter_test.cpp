/*
 * Runs the server log formatter over small lists of log entries and compares the bytes it writes,
 * as an HTML page or as tab-separated text. Entries are built with one fixed date, and the
 * expected date text comes from the same date routine, so the two agree in whatever time zone the
 * tests run. Most tests go through one helper that runs the formatter on a borrowed list, takes
 * over the file it opened, and returns its contents or a marked error text. The rest cover line
 * ends, level names, file replacement and failure, and who deletes the list.
 */
#include "reports/CMOXServerLogReportFormatter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CZQLogMessage.h"
#include "support/TestSupport.h"

namespace {

CZQLogMessage* Entry(int16_t level, int32_t number, const char* message, const char* database, const char* user) {
    auto* entry = new CZQLogMessage();
    // Must be the same date and time as in When(), whose result the expected texts are built from.
    entry->m_logDate.SetDateTime(2026, 3, 4, 5, 6, 7);
    entry->m_level = level;
    entry->m_errorNumber = number;
    entry->m_message = message;
    entry->m_database = database;
    entry->m_user = user;
    return entry;
}

std::string When() {
    CZQLogMessage probe;
    probe.m_logDate.SetDateTime(2026, 3, 4, 5, 6, 7);
    CZQString out;
    // The text is in local time, so it is computed here and not spelled out in the expected
    // strings.
    probe.m_logDate.GetShortDateTimeLocal(out, true, false);
    return out.GetSafeStringPtr();
}

// Two entries whose texts hold markup, ampersands, tabs and line breaks,
// and one of an unknown level.
std::unique_ptr<CZQLogMessageList> Entries() {
    auto list = std::make_unique<CZQLogMessageList>();
    list->AddLogMessageToList(Entry(2, -17, "a <b> & \"c\" 'd'\r\nnext\tcol", "db<1>", "ann & bob"));
    // The blanks in front and the line end behind test trimming: the text form drops both, the
    // HTML form keeps them.
    list->AddLogMessageToList(Entry(9, 4, "  lone\rcr\n", "d\tb", "u"));
    return list;
}

// Writes the list in the format to path (empty: a temporary file); the
// file's bytes, or the error text after "!".
std::string Written(const CZQLogMessageList* list, bool html, eEOLFormat eol, const std::string& path,
                std::string* written = nullptr) {
    CZQFile* file = nullptr;
    // The first flag is false: the list stays the caller's, so a test can write the same list
    // several times.
    CMOXServerLogReportFormatter formatter(list, false, html, file, eol, CZQString(path.c_str()));
    if (!formatter.FormatReport()) {
        // After a failure the slot must still be null; there is no file object for the caller to
        // free.
        EXPECT_EQ(nullptr, file);
        // A report starts with "T" or "<", so a leading "!" cannot be mistaken for one.
        return std::string("!") + formatter.GetErrorText().GetSafeStringPtr();
    }
    // After a success the file object belongs to the caller. The file itself stays on disk, so a
    // test that asks for a temporary file has to unlink it.
    std::unique_ptr<CZQFile> owned(file);
    const std::string name = owned->GetFileName().GetSafeStringPtr();
    if (written) *written = name;
    return tmoxtest::TempDir::read(name);
}

}  // namespace

TEST(ServerLogReportFormatter, HtmlPageEscapesEveryField) {
    tmoxtest::TempDir dir;
    std::unique_ptr<CZQLogMessageList> list = Entries();
    const std::string when = When();
    const std::string expected =
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
        "Tavrin MOX Server Log Report</TITLE></HEAD>\n"
        "<BODY><H1><CENTER>Tavrin MOX Server Log Report</CENTER></H1>\n"
        "<TABLE><TR><TH ALIGN=\"LEFT\">Date</TH><TH ALIGN=\"LEFT\">Level</TH><TH ALIGN=\"LEFT\" NOWRAP>Error #</TH>"
        "<TH ALIGN=\"LEFT\">Message</TH><TH ALIGN=\"LEFT\">Database</TH><TH ALIGN=\"LEFT\">User</TH></TR>\n"
        "<TR><TD NOWRAP>" + when + "</TD><TD NOWRAP>Error</TD><TD ALIGN=\"RIGHT\">-17</TD><TD>a &lt;b&gt; &amp; "
        "&quot;c&quot; &#39;d&#39;\r\nnext\tcol</TD><TD NOWRAP>db&lt;1&gt;</TD><TD>ann &amp; bob</TD></TR>\n"
        "<TR><TD NOWRAP>" + when + "</TD><TD NOWRAP>&ltUnknown&gt</TD><TD ALIGN=\"RIGHT\">4</TD><TD>  lone\rcr\n"
        "</TD><TD NOWRAP>d\tb</TD><TD>u</TD></TR>\n"
        "</TABLE></BODY></HTML>\n";
    // The Mac line end is asked for, yet the expected page ends its lines with "\n": the HTML form
    // does not follow the setting.
    EXPECT_EQ(expected, Written(list.get(), true, kEOLMac, dir.file("log.html")));
}

TEST(ServerLogReportFormatter, TextLinesKeepOneEntryALine) {
    tmoxtest::TempDir dir;
    std::unique_ptr<CZQLogMessageList> list = Entries();
    const std::string when = When();
    // Here the line ends do follow the setting. Inside the first message the CR LF pair and the
    // tab each become one blank, giving "'d' next col", so the entry stays on one line and in its
    // column.
    const std::string expected = "Tavrin MOX Server Log Report\r\n"
                                 "Date\tLevel\tError #\tMessage\tDatabase\tUser\r\n" +
                                 when + "\tError\t-17\ta <b> & \"c\" 'd' next col\tdb<1>\tann & bob\r\n" + when +
                                 "\t&ltUnknown&gt\t4\tlone\rcr\td\tb\tu\r\n";
    EXPECT_EQ(expected, Written(list.get(), false, kEOLWindows, dir.file("log.txt")));
}

TEST(ServerLogReportFormatter, EmptyListsAndLevelNames) {
    tmoxtest::TempDir dir;
    CZQLogMessageList empty;
    EXPECT_EQ("Tavrin MOX Server Log Report\nDate\tLevel\tError #\tMessage\tDatabase\tUser\n",
              Written(&empty, false, kEOLUnix, dir.file("a")));
    const std::string page = Written(&empty, true, kEOLUnixExtra, dir.file("b"));
    // The four line ends close the head, the heading, the column titles and the page; an empty
    // list adds no row between the last two.
    EXPECT_EQ(4, std::count(page.begin(), page.end(), '\n'));
    EXPECT_NE(std::string::npos, page.find("</TR>\n</TABLE></BODY></HTML>\n"));
    // Names exist for 1 to 5; the values just outside that range and a negative one get the
    // unknown name.
    const struct {
        int16_t level;
        const char* name;
    } levels[] = {{0, "&ltUnknown&gt"},    {1, "Severe Error"}, {2, "Error"},           {3, "Warning"},
                  {4, "Unusual Activity"}, {5, "Information"},  {6, "&ltUnknown&gt"}, {-1, "&ltUnknown&gt"}};
    for (const auto& row : levels) {
        EXPECT_STREQ(row.name, CMOXServerLogReportFormatter::GetLogLevelDescription(row.level).GetSafeStringPtr())
            << row.level;
        // Each format writes the name as it stands.
        CZQLogMessageList one;
        one.AddLogMessageToList(Entry(row.level, 1, "m", "d", "u"));
        const std::string text = Written(&one, false, kEOLUnix, dir.file("level.txt"));
        // The tab before the name and the error number 1 after it tie the name to the level
        // column.
        EXPECT_NE(std::string::npos, text.find(std::string("\t") + row.name + "\t1\t")) << text;
        const std::string html = Written(&one, true, kEOLUnix, dir.file("level.html"));
        EXPECT_NE(std::string::npos, html.find(std::string("<TD NOWRAP>") + row.name + "</TD>")) << html;
    }
}

// The file at the path is replaced; a temporary file is the owner's alone;
// a write that fails (the disk full) leaves no file and says so; a file
// that cannot be removed is kept and named.
TEST(ServerLogReportFormatter, FilesReplacedMadeAndFailed) {
    tmoxtest::TempDir dir;
    std::unique_ptr<CZQLogMessageList> list = Entries();
    const std::string path = dir.write("old.txt", "the user's old text that is longer than the report");
    // Position 0 means the report starts at the first byte, so a report appended to the old text
    // would fail.
    EXPECT_EQ(0u, Written(list.get(), false, kEOLUnix, path).find("Tavrin MOX Server Log Report\n"));

    std::string temp;
    EXPECT_NE('!', Written(list.get(), true, kEOLUnix, "", &temp)[0]);
    struct stat st;
    // Stops the test here if the file is missing, since the mode below would be read from an
    // unfilled structure.
    ASSERT_EQ(0, ::stat(temp.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    ::unlink(temp.c_str());

    {
        // The page is longer than 200 bytes, so the write breaks off partway. The limit has a
        // block of its own to end before the later writes.
        tmoxtest::FileSizeLimit limit(200);
        EXPECT_EQ("!Failed to write file.", Written(list.get(), true, kEOLUnix, dir.file("full.html")));
    }
    EXPECT_FALSE(tmoxtest::Exists(dir.file("full.html")));

    const std::string locked = dir.file("locked");
    ASSERT_EQ(0, ::mkdir(locked.c_str(), 0755));
    const std::string kept = dir.write("locked/log.txt", "mine");
    // Removing a file needs write permission on its directory, not on the file, so the directory
    // is made read-only, after the file is in it. The mode is put back at the end so that the
    // directory can be cleared.
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0555));
    // Root may remove the file whatever the directory's mode is, so the check would not hold
    // there.
    if (::geteuid() != 0) {
        EXPECT_EQ("!Could not remove file " + kept + ".", Written(list.get(), false, kEOLUnix, kept));
        EXPECT_EQ("mine", tmoxtest::TempDir::read(kept));
    }
    ::chmod(locked.c_str(), 0755);
}

TEST(ServerLogReportFormatter, DeletesTheListOnlyWhenTold) {
    auto* list = new CZQLogMessageList();
    list->AddLogMessageToList(Entry(5, 1, "m", "d", "u"));
    // Neither formatter below is run, so this stays null; the list is dealt with when each
    // formatter goes out of scope.
    CZQFile* file = nullptr;
    // Under ASan a list left behind is a leak, a list deleted twice a fault.
    { CMOXServerLogReportFormatter owner(list, true, false, file, kEOLUnix, CZQString()); }
    std::unique_ptr<CZQLogMessageList> kept = Entries();
    { CMOXServerLogReportFormatter borrower(kept.get(), false, false, file, kEOLUnix, CZQString()); }
    // Reads the list after the borrowing formatter is gone; both entries must still be there.
    EXPECT_EQ(2u, kept->GetCount());
}

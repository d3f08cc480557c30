// Difference blocks of the summary history reports: which file events get
// one, the limit across a whole report, the fixed text when nothing fetches
// the differences, and the blocks in the text and HTML forms of both
// summary formatters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXReport.h"
#include "reports/CMOXHistoryDifferences.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter_Ver4.h"
#include "reports/MOXReportOutput.h"
#include "comms/CMOXComms.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::TempDir;
using tmoxtest::Text;

// The trailing newline matches the "\n" handed to TextBlock and the kEOLTypeLF given to the
// formatters. With a different line ending, the block comparisons below would fail.
const std::string kSeparator = std::string(80, '-') + "\n";
// Text form of a block for which no differences could be had. The HTML form carries the same
// sentence without the dashed lines, so the HTML checks spell it out themselves.
const std::string kFixedBlock = kSeparator + "Cannot generate the differences from previous version.\n" + kSeparator;

// Returns a bare pointer that the caller must own, either through a unique_ptr or by adding the
// event to a report line's list. Versions are passed as strings, as the event stores them through
// SetVersion.
CMOXEvent* Event(int16_t type, const char* version) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(type);
    event->SetUserName("ann");
    event->SetVersion(version);
    return event;
}

// Counts matches that do not overlap, because the search resumes behind the end of the last match.
// Two blocks written back to back therefore count as 2. The part must not be empty: an empty
// string is found at the same position again and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(HistoryDifferences, BlocksOnlyForChangedTextFileVersions) {
    // Builds a rollback at version 4 whose resolution event is a version 3 event of the given
    // type. What was undone decides whether a block is due: the same rollback counts with a
    // check-in inside and does not with a label inside.
    auto rollbackOf = [](int16_t type) {
        auto* rollback = static_cast<CMOXEventRollbackChanges*>(Event(kMOXEventRollbackChanges, "4"));
        // The undone event is destroyed when the lambda returns, while the rollback is still used
        // in the loop further down. The rollback must therefore not depend on this object staying
        // alive.
        std::unique_ptr<CMOXEvent> undone(Event(type, "3"));
        rollback->SetResolutionEvent(undone.get());
        return rollback;
    };
    // Apart from the plain check-in, the rows vary the item, file type, event type or version.
    // "version 10" guards against taking a version that merely starts with 1 for the first one,
    // and "repository line" shows that a text file type alone is not enough.
    struct Row {
        const char* name;
        CHistoryReportLine::eItemType item;
        int16_t fileType;
        // Bare pointer, created while the table is filled; the loop takes it over row by row.
        CMOXEvent* event;
        bool due;
    } rows[] = {
        {"check-in of a text file", CHistoryReportLine::kFile, 2, Event(kMOXEventCheckedIn, "2"), true},
        {"first version", CHistoryReportLine::kFile, 2, Event(kMOXEventCheckedIn, "1"), false},
        {"version 10", CHistoryReportLine::kFile, 11, Event(kMOXEventPromotedToBranch, "10"), true},
        {"UTF-16 text", CHistoryReportLine::kFile, 6, Event(kMOXEventCheckedIn, "2"), false},
        {"binary file", CHistoryReportLine::kFile, 1, Event(kMOXEventCheckedIn, "2"), false},
        {"label", CHistoryReportLine::kFile, 2, Event(kMOXEventLabeled, "2"), false},
        {"duplicate changes", CHistoryReportLine::kFile, 5, Event(kMOXEventDuplicateChanges, "2"), true},
        {"rollback of a check-in", CHistoryReportLine::kFile, 2, rollbackOf(kMOXEventCheckedIn), true},
        {"rollback of a label", CHistoryReportLine::kFile, 2, rollbackOf(kMOXEventLabeled), false},
        {"repository line", CHistoryReportLine::kRepository, 2, Event(kMOXEventCheckedIn, "2"), false},
    };
    // The options keep their defaults. Four rows are due and share one CMOXHistoryDifferences, so
    // the default limit has to let at least four blocks through.
    structDiffReportOptions options;
    // No fetch function is given, so a block that is due falls back to the fixed text.
    CMOXHistoryDifferences differences(&options);
    // Null options switch the differences off: IsDue must be false even for the rows that would
    // otherwise qualify.
    CMOXHistoryDifferences none(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes ownership at the top of the pass, so the event is freed at its end whatever the
        // expectations report.
        std::unique_ptr<CMOXEvent> owned(row.event);
        CHistoryReportLine line(row.item, "a.c", "Main/a.c", row.fileType);
        EXPECT_EQ(row.due, differences.IsDue(line, *row.event));
        // TextBlock makes the same decision as IsDue by itself and gives an empty string for an
        // event that is not due, so a caller can append the result unconditionally.
        EXPECT_EQ(row.due ? kFixedBlock : "", Text(differences.TextBlock(line, *row.event, 1, "Main", "\n")));
        EXPECT_FALSE(none.IsDue(line, *row.event));
    }
}

TEST(HistoryDifferences, LimitCountsAcrossTheReport) {
    struct Row {
        bool limited;
        // Used only when limited is set. A limited maximum of 0 means no blocks at all, not an
        // unlimited report; 7 yields 6 because there are just six candidates.
        uint64_t maximum;
        uint64_t blocks;
    } rows[] = {{true, 0, 0}, {true, 1, 1}, {true, 5, 5}, {true, 6, 6}, {true, 7, 6}, {false, 0, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maximum);
        // A new options and differences pair per row restarts the count at zero; the count belongs
        // to the CMOXHistoryDifferences object.
        structDiffReportOptions options;
        options.limitDifferences = row.limited;
        options.maxDifferences = row.maximum;
        CMOXHistoryDifferences differences(&options);
        std::unique_ptr<CMOXEvent> event(Event(kMOXEventCheckedIn, "2"));
        std::string text;
        // Three files with two check-ins make six candidates, all passed through the same object.
        // With a maximum of 5 the files get 2, 2 and 1 blocks, which shows that the limit is not
        // restarted per file.
        for (int file = 0; file < 3; ++file) {
            CHistoryReportLine line(CHistoryReportLine::kFile, "a.c", "Main/a.c", 2);
            for (int e = 0; e < 2; ++e) text += Text(differences.TextBlock(line, *event, 1, "Main", "\n"));
        }
        // The count covers blocks that were handed out, not requests that the limit refused: with
        // a maximum of 1 it stays at 1 after six calls.
        EXPECT_EQ(row.blocks, differences.GetCount());
        EXPECT_EQ(row.blocks, Occurrences(text, kFixedBlock));
    }
}

TEST(HistoryDifferences, FetchedTextAndTheHTMLRow) {
    structDiffReportOptions options;
    std::string asked;
    // The fake fetch records its arguments and returns text with angle brackets, so one object can
    // show both the request made and the escaping in HTML.
    CMOXHistoryDifferences fetched(&options, [&asked](const CZQString& path, const CZQString& branch,
                                                       const CZQString& oldVersion, const CZQString& newVersion,
                                                       const structDiffReportOptions&, CZQString& text) {
        asked = Text(path) + " " + Text(branch) + " " + Text(oldVersion) + ".." + Text(newVersion);
        text = "@@ <x> @@\n";
        return true;
    });
    CMOXHistoryDifferences failing(&options, [](const CZQString&, const CZQString&, const CZQString&,
                                                const CZQString&, const structDiffReportOptions&,
                                                CZQString&) { return false; });
    CHistoryReportLine line(CHistoryReportLine::kFile, "a.c", "Main/a.c", 2);
    std::unique_ptr<CMOXEvent> event(Event(kMOXEventCheckedIn, "12"));
    // The fetched text already ends in a newline, and no second one is put before the closing
    // separator.
    EXPECT_EQ(kSeparator + "@@ <x> @@\n" + kSeparator, Text(fetched.TextBlock(line, *event, 1, "Dev", "\n")));
    // The old version is worked out from the event: version 12 asks for 11..12. The branch is the
    // one passed in, "Dev", and is not derived from the path, which starts with Main.
    EXPECT_EQ("Main/a.c Dev 11..12", asked);
    EXPECT_EQ("<tr><td>&nbsp;</td><td COLSPAN=\"5\"><PRE>@@ &lt;x&gt; @@\n</PRE></td></tr>\n",
              Text(fetched.HTMLRow(line, *event, 1, "Dev", 5, "\n")));
    // A column span of -1 comes out as 0, where the 5 above is written unchanged.
    EXPECT_EQ("<tr><td>&nbsp;</td><td COLSPAN=\"0\"><PRE>Cannot generate the differences from previous "
              "version.</PRE></td></tr>\n",
              Text(failing.HTMLRow(line, *event, 1, "Dev", -1, "\n")));
    // A fetch that returns false gives the same block as having no fetch function.
    EXPECT_EQ(kFixedBlock, Text(failing.TextBlock(line, *event, 1, "Dev", "\n")));
}

// Both summary formatters put a block under each qualifying file event, in
// text after its event line and in HTML as a row after its data row.
class SummaryDifferenceBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fill("Main/src/a.c");
        // Three columns are selected. The newer formatter's HTML check expects COLSPAN 2 for them,
        // since the empty first cell of the difference row takes up the remaining column.
        for (uint32_t column : {2u, 3u, 5u}) m_report.m_arrayFields.AddUInt32(column);
    }

    // A branch, a repository and a text file with an add and two check-ins.
    void Fill(const std::string& filePath) {
        // Clearing first lets a test call this again with another path after SetUp has already
        // filled the list.
        m_lines.EmptyListAndDeleteContents();
        m_lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
        m_lines.AddReportLine(CHistoryReportLine::kRepository, "src", "Main/src");
        CHistoryReportLine* file =
            m_lines.AddReportLine(CHistoryReportLine::kFile, "a.c", CZQString(filePath.c_str()), 2);
        // Of the three events, the add at version 1 gets no block, so a report without a limit
        // holds exactly two, for versions 2 and 3.
        file->m_events.AddMOXEventToList(Event(kMOXEventAddedToRepository, "1"), false);
        file->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "2"), false);
        file->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "3"), false);
    }

    // Writes to the same output path on every call and returns what is there afterwards. The tests
    // count blocks over several calls in a row, which works because a new report replaces the
    // previous one.
    std::string Older(bool html, const structDiffReportOptions* options) {
        CZQFile* file = nullptr;
        CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&m_lines, file, kEOLTypeLF, CVRDateTime(), CEventFilter(),
                                                              m_dir.file("out").c_str(), options);
        EXPECT_TRUE(formatter.FormatReport(html)) << Text(formatter.GetErrorText());
        // The test owns the file object and deletes it before reading the output back. If the
        // report failed and the pointer is still null, the delete does nothing.
        delete file;
        return TempDir::read(m_dir.file("out"));
    }

    // Takes its difference settings from m_report, not from an options argument, so changes to
    // m_report carry over to later calls within a test. The tests use format 0 for text and 2 for
    // HTML.
    std::string Newer(int32_t format) {
        m_report.m_eReportFormat = format;
        CZQFile* file = nullptr;
        CMOXSummaryStyleHistoryReportFormatter formatter(&m_lines, "", file, kEOLTypeLF, CVRDateTime(), &m_report,
                                                         nullptr, m_dir.file("out").c_str(), nullptr);
        EXPECT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
        delete file;
        return TempDir::read(m_dir.file("out"));
    }

    TempDir m_dir;
    CHistoryReportLineList m_lines;
    CMOXHistoryReport m_report;
};

TEST_F(SummaryDifferenceBlocksTest, OlderFormatterWritesOneBlockPerQualifyingEvent) {
    structDiffReportOptions options;
    options.limitDifferences = true;
    options.maxDifferences = 1;
    const std::string text = Older(false, &options);
    // With a maximum of 1 the block goes to the first qualifying event, version 2. The expected
    // string runs on to the version 3 line and the blank line after it, proving that nothing was
    // inserted there.
    EXPECT_TRUE(tmoxtest::Has(text, "2 ann  Check in \n" + kFixedBlock + "3 ann  Check in \n\n")) << text;
    options.limitDifferences = false;
    EXPECT_EQ(2u, Occurrences(Older(false, &options), kFixedBlock));
    EXPECT_EQ(0u, Occurrences(Older(false, nullptr), kSeparator));
    const std::string html = Older(true, &options);
    // The expected string starts with the end of the preceding row, so it matches only where the
    // difference row directly follows another row.
    EXPECT_EQ(2u, Occurrences(html, "</td></tr>\n<tr><td>&nbsp;</td><td COLSPAN=\"5\"><PRE>Cannot generate the "
                                    "differences from previous version.</PRE></td></tr>\n"))
        << html;
}

TEST_F(SummaryDifferenceBlocksTest, NewerFormatterFollowsTheDefinition) {
    EXPECT_EQ(0u, Occurrences(Newer(0), kSeparator));
    m_report.m_bIncludeDifferences = true;
    // Only the maximum is set here. One block instead of two therefore also shows that the limit
    // is on by default in the report definition.
    m_report.m_nDiffMaxDifferences = 1;
    EXPECT_EQ(1u, Occurrences(Newer(0), kFixedBlock));
    // The maximum is still 1, but it is ignored once the limit is off.
    m_report.m_bDiffLimitDifferences = false;
    EXPECT_EQ(2u, Occurrences(Newer(0), kFixedBlock));
    const std::string html = Newer(2);
    EXPECT_EQ(2u, Occurrences(html, "<tr><td>&nbsp;</td><td COLSPAN=\"2\"><PRE>Cannot generate the differences "
                                    "from previous version.</PRE></td></tr>\n"))
        << html;
}

// A progress display that keeps what it was shown and is cancelled once it
// has run cancelAt times (never with 0).
class RecordingProgress : public tmoxtest::QuietProgress {
public:
    explicit RecordingProgress(int cancelAt) : m_cancelAt(cancelAt) {}
    void SetLabelText(const CZQString& text) override { m_shown.push_back(Text(text)); }
    void SetRange(int minimum, int maximum) override {
        m_shown.push_back("range " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    void SetValue(int value) override { m_shown.push_back("value " + std::to_string(value)); }
    void ProcessEvents() override { ++m_runs; }
    // Cancellation depends on the ProcessEvents calls, so a formatter has to run them to notice
    // it. The comparison with >= keeps the display cancelled once the mark is reached.
    bool WasCancelled() const override { return m_cancelAt > 0 && m_runs >= m_cancelAt; }

    // Labels, ranges and values share one list, so a comparison checks their order as well as
    // their content.
    std::vector<std::string> m_shown;

private:
    int m_cancelAt;
    int m_runs = 0;
};

TEST_F(SummaryDifferenceBlocksTest, ProgressShowsEachLineAndBlockAndCancelLeavesNoFile) {
    Fill(std::string(70, 'p') + "/a.c");
    m_report.m_bIncludeDifferences = true;
    m_report.m_bDiffLimitDifferences = false;
    structDiffReportOptions options;
    // The full path has 74 characters, 70 letters and "/a.c". The shortened form keeps the last 65
    // behind a five-character " ... ", 70 in total. The newer formatter's HTML row expects the
    // whole path instead.
    const std::string shortened = " ... " + std::string(61, 'p') + "/a.c";
    const std::string whole = std::string(70, 'p') + "/a.c";
    struct Row {
        const char* name;
        bool older;
        bool html;
        // Compared only for runs that are not cancelled. Version 1 has no label here because no
        // block is generated for it.
        std::vector<std::string> shown;
    } rows[] = {
        {"older, text", true, false,
         {"Formatting data...", "range 0..3", "value 1", "range 0..3", "value 2", "range 0..3", "value 3",
          "Generating differences for: " + shortened + " - (2 of 3)",
          "Generating differences for: " + shortened + " - (3 of 3)"}},
        {"newer, HTML", false, true,
         {"Formatting report data...", "range 0..3", "value 1", "range 0..3", "value 2", "range 0..3", "value 3",
          "Generating differences for: " + whole + " - (2 of 3)",
          "Generating differences for: " + whole + " - (3 of 3)"}},
        {"newer, text", false, false,
         {"Formatting data...", "range 0..3", "value 1", "range 0..3", "value 2", "range 0..3", "value 3",
          "Generating differences for: " + shortened + " - (2 of 3)",
          "Generating differences for: " + shortened + " - (3 of 3)"}},
    };
    for (const Row& row : rows) {
        // Cancel never, at the second line, or at the first difference block.
        for (int cancelAt : {0, 1, 3}) {
            for (bool oldFile : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + " cancel at " + std::to_string(cancelAt) +
                             (oldFile ? ", old file" : ""));
                const std::string out = m_dir.file("out");
                // Puts an earlier report in place, so that a cancelled run is also checked for
                // removing a file it did not start with.
                if (oldFile) m_dir.write("out", "an old report\n");
                RecordingProgress progress(cancelAt);
                CZQFile* file = nullptr;
                bool written;
                // The result and the error text are copied out here because the formatter goes out
                // of scope before they are checked.
                std::string error;
                if (row.older) {
                    CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&m_lines, file, kEOLTypeLF, CVRDateTime(),
                                                                          CEventFilter(), out.c_str(), &options, {},
                                                                          &progress);
                    written = formatter.FormatReport(row.html);
                    error = Text(formatter.GetErrorText());
                } else {
                    m_report.m_eReportFormat = row.html ? 2 : 0;
                    CMOXSummaryStyleHistoryReportFormatter formatter(&m_lines, "", file, kEOLTypeLF, CVRDateTime(),
                                                                     &m_report, nullptr, out.c_str(), nullptr, {},
                                                                     &progress);
                    written = formatter.FormatReport();
                    error = Text(formatter.GetErrorText());
                }
                delete file;
                EXPECT_TRUE(progress.m_cancellable);
                if (cancelAt == 0) {
                    EXPECT_TRUE(written) << error;
                    EXPECT_EQ(row.shown, progress.m_shown);
                    // Searches for the sentence without its separators, so the same check fits the
                    // text and the HTML rows.
                    EXPECT_EQ(2u, Occurrences(TempDir::read(out), "Cannot generate the differences"));
                    continue;
                }
                EXPECT_FALSE(written);
                // Deleting does not reset a pointer, so this really checks that the formatter left
                // no file object with the caller.
                EXPECT_EQ(nullptr, file);
                EXPECT_EQ("The reporting process was cancelled.", error);
                struct stat st;
                EXPECT_NE(0, ::lstat(out.c_str(), &st)) << "a cancelled report leaves no file";
            }
        }
    }
}

// The report output dispatch hands the front end's fetch and progress
// display to the summary formatter: the blocks hold what the fetch gives,
// and Cancel stops the report without a file.
TEST_F(SummaryDifferenceBlocksTest, TheDispatcherHandsOnTheFetchAndTheProgressDisplay) {
    Fill("Main/src/a.c");
    m_report.m_bIncludeDifferences = true;
    m_report.m_bDiffLimitDifferences = false;
    m_report.m_eReportFormat = 0;
    MOXReportOutputSources sources;
    // Echoes its arguments as the differences, which lets the report text itself show what was
    // asked: version 2 gives 1..2 and version 3 gives 2..3.
    sources.differences = [](const CZQString& path, const CZQString& branch, const CZQString& oldVersion,
                             const CZQString& newVersion, const structDiffReportOptions&, CZQString& text) {
        text = CZQString((Text(path) + "@" + Text(branch) + " " + Text(oldVersion) + ".." + Text(newVersion) + "\n")
                             .c_str());
        return true;
    };
    const std::string out = m_dir.file("out");
    CZQFile* file = nullptr;
    CZQString error;
    ASSERT_TRUE(MOXGenerateFormattedReportOutput(sources, &m_report, &m_lines, "", error, file, out.c_str()))
        << Text(error);
    delete file;
    const std::string text = TempDir::read(out);
    EXPECT_EQ(1u, Occurrences(text, kSeparator + "Main/src/a.c@Main 1..2\n" + kSeparator)) << text;
    EXPECT_EQ(1u, Occurrences(text, kSeparator + "Main/src/a.c@Main 2..3\n" + kSeparator)) << text;

    RecordingProgress cancelled(2);
    sources.progress = &cancelled;
    // The object was deleted above and the pointer still holds its old address, so it must be
    // cleared before being passed on again.
    file = nullptr;
    EXPECT_FALSE(MOXGenerateFormattedReportOutput(sources, &m_report, &m_lines, "", error, file, out.c_str()));
    EXPECT_EQ(nullptr, file);
    EXPECT_EQ("The reporting process was cancelled.", Text(error));
    EXPECT_EQ("Formatting data...", cancelled.m_shown.front());
    struct stat st;
    // The first, successful run left its report at this path; the cancelled run must have removed
    // it.
    EXPECT_NE(0, ::lstat(out.c_str(), &st)) << "a cancelled report leaves no file";
}

// The blocks through the communications object: the server's differences
// of each changed version, the failure line where it has none.
TEST(HistoryDifferencesThroughTheServer, TheServersDifferencesOrTheFailureLine) {
    tmoxtest::DevServer server;
    // The server knows three versions of a.txt: "one", then "one" and "two", then "one" and
    // "three". Versions 2 and 3 thus each bring in a word that can be searched for.
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "file Main/a.txt text 1 1000 one\\n",
                              "--line", "file Main/a.txt text 2 2000 one\\ntwo\\n", "--line",
                              "file Main/a.txt text 3 3000 one\\nthree\\n"}))
        << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "pw"));
    CHistoryReportLineList lines;
    lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
    CHistoryReportLine* a = lines.AddReportLine(CHistoryReportLine::kFile, "a.txt", "Main/a.txt", 2);
    for (const char* version : {"2", "3"}) a->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, version), false);
    // The server was given no such file, so fetching its differences fails while the report itself
    // still succeeds.
    CHistoryReportLine* gone = lines.AddReportLine(CHistoryReportLine::kFile, "no.txt", "Main/no.txt", 2);
    gone->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "2"), false);
    structDiffReportOptions options;
    TempDir dir;
    CZQFile* file = nullptr;
    CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&lines, file, kEOLTypeLF, CVRDateTime(), CEventFilter(),
                                                          dir.file("out").c_str(), &options,
                                                          CMOXHistoryDifferences::FetchThrough(comms, 1));
    ASSERT_TRUE(formatter.FormatReport(false)) << Text(formatter.GetErrorText());
    delete file;
    const std::string text = TempDir::read(dir.file("out"));
    // The event of no.txt has the same "2 ann" line, but find returns the first match, and a.txt
    // was added first.
    const size_t second = text.find("2 ann  Check in \n" + kSeparator), third = text.find("3 ann  Check in \n" + kSeparator);
    // These must stop the test on failure, because substr would throw when started at npos.
    ASSERT_NE(std::string::npos, second) << text;
    ASSERT_NE(std::string::npos, third) << text;
    // Looks only between the two event lines, so a "two" in the version 3 block cannot satisfy the
    // check.
    EXPECT_NE(std::string::npos, text.substr(second, third - second).find("two")) << text;
    EXPECT_NE(std::string::npos, text.find("three", third)) << text;
    // The single fixed block belongs to no.txt; both a.txt versions got real differences.
    EXPECT_EQ(1u, Occurrences(text, kFixedBlock)) << text;
    CZQString difference, error;
    // Asks directly for the missing file: the call returns false and fills in an error, whereas
    // the report shows the fixed sentence.
    EXPECT_FALSE(GenerateDiffInfo("1", "Main", "2", "Main", "Main/no.txt", options, difference, error, comms, 1));
    EXPECT_FALSE(error.IsEmpty());
}

}  // namespace

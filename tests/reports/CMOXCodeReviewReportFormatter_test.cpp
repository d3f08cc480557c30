/*
 * Runs the code review report formatter against a fake client and compares complete reports, HTML
 * and text, summary and detail, byte for byte. Small builders make reviews, files and comments
 * with fixed ids, and the fake source answers the formatter's callbacks from maps keyed by those
 * ids while counting what it is asked. Report drives one run: it formats, reads the file back,
 * removes it and folds a cancel or an error into the returned string. Dates and error texts in the
 * expectations come from the same library calls the report depends on, so they hold under other
 * locales. The status strings and the commented chunks are also tested directly through the
 * formatter's static functions.
 */
#include "reports/CMOXCodeReviewReportFormatter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CMOXCodeReview.h"
#include "records/MOX_Constants.h"
#include "support/TestSupport.h"

namespace {

// Copies the characters into a std::string, so it can be used on a temporary CZQString, whose
// buffer is gone after the statement.
std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }

// A client with users 1 "zoe" and 2 "<ann> & 'b'", the branch "main", the
// files it is given per review and the version files written into a
// temporary folder; it counts fetches and can cancel after a number of
// progress calls.
class FakeSource : public CMOXCodeReviewReportSource {
public:
    // A review without an entry in files passes null to the builder and gets the bare status, as
    // review 10 does with "Awaiting review".
    CZQString ReviewStatus(const CMOXCodeReview& review) override {
        auto found = files.find(review.GetDBRecordID());
        return CMOXCodeReviewReportFormatter::BuildReviewStatus(
            review.m_status, found == files.end() ? nullptr : found->second.get());
    }
    // Reads as two nested choices: authors picks the list, and an empty list gives an empty
    // string. The names agree with UserName for ids 1 and 2, the ids that Review puts into every
    // record.
    CZQString UserNames(const CMOXCodeReview& review, bool authors) override {
        return authors                         ? review.m_authors.GetCount() ? "zoe" : ""
               : review.m_reviewers.GetCount() ? "<ann> & 'b'"
                                               : "";
    }
    // For an unknown id name is left untouched and only the result tells. Author 9 in
    // DetailReviews takes this way and is reported as "<unknown user>".
    bool UserName(uint32_t id, CZQString& name) override {
        if (id == 1)
            name = "zoe";
        else if (id == 2)
            name = "<ann> & 'b'";
        else
            return false;
        return true;
    }
    // Hands out a clone because the map's unique_ptr keeps the original, which ReviewStatus still
    // reads.
    CMOXCodeReviewFileList* FetchFiles(const CMOXCodeReview& review) override {
        auto found = files.find(review.GetDBRecordID());
        return found == files.end() ? nullptr : found->second->Clone();
    }
    CZQString BranchText(const CMOXCodeReviewFile&) override { return "main"; }
    // The type the branch has for the file (text unless given), counted.
    int32_t FileType(const CMOXCodeReviewFile& file) override {
        ++typeAsks[file.GetDBRecordID()];
        auto found = types.find(file.GetDBRecordID());
        return found == types.end() ? kMOXFileTypeText : found->second;
    }
    bool CanFetchVersions() override { return true; }
    // The result is a status code: 0 comes with a path in localPath, other codes leave it
    // untouched. The detail reports show 5 as "<restricted>" and 16 as an error text. The count
    // goes up before the failures return, so failed fetches are counted too.
    uint8_t FetchVersion(const CMOXCodeReviewFile&, uint32_t version, CZQString& localPath) override {
        ++fetches[version];
        if (version == 5) return 5;
        if (version == 6) return 16;
        localPath = dir.write("v" + std::to_string(version), versionText).c_str();
        return 0;
    }
    void EndFile() override { ++endedFiles; }
    // The count is raised before the comparison: with cancelAfter at 1 the first call returns true
    // and the second asks for the cancel.
    bool Progress(uint32_t, uint32_t) override { return ++progressCalls <= cancelAfter; }
    bool StillWanted() override { return true; }

    tmoxtest::TempDir dir;
    // files is keyed by review id, fetches by version number, and types and typeAsks by file id. A
    // version number is counted across files, so a fetch of version 3 for a second file would show
    // in the same entry.
    std::map<uint32_t, std::unique_ptr<CMOXCodeReviewFileList>> files;
    std::map<uint32_t, int> fetches;
    std::map<uint32_t, int32_t> types;
    std::map<uint32_t, int> typeAsks;
    std::string versionText = "abcdefghijkl\nline 2\nline 3\nline 4\n";
    int endedFiles = 0;
    uint32_t progressCalls = 0;
    uint32_t cancelAfter = 1000;
};

// The status numbers used here read in the report as 1 "Work in progress", 2 "Awaiting review", 3
// "Needs attention" and 4 "Approved". m_hasFiles is not set here; a fixture that adds files for a
// review sets it as well.
CMOXCodeReview* Review(uint32_t id, const char* name, const char* notes, int32_t status) {
    auto* review = new CMOXCodeReview();
    review->SetDBRecordID(id);
    review->m_name = name;
    review->m_notes = notes;
    review->m_status = status;
    review->m_authors.AddUInt32(1);
    review->m_reviewers.AddUInt32(2);
    return review;
}

// The record's reserved number holds a text type's number: the report must
// not take it for the file's type.
CMOXCodeReviewFile* File(uint32_t id, const char* name, int32_t status) {
    auto* file = new CMOXCodeReviewFile();
    file->SetDBRecordID(id);
    // The branch number does not reach the expected text, as the source's BranchText answers
    // "main" for any file. The path shown is repository, slash and name, such as "main/src/a.c".
    file->m_branch = 7;
    file->m_repository = "main/src";
    file->m_fileName = name;
    file->m_status = status;
    file->m_reserved = kMOXFileTypeText;
    file->m_versions.AddUInt32(3);
    return file;
}

CMOXCodeReviewComment* Comment(uint32_t id, uint32_t author, const char* text, bool addressed,
                               uint32_t version, uint32_t line, uint32_t column, uint32_t endLine,
                               uint32_t endColumn) {
    auto* comment = new CMOXCodeReviewComment();
    comment->SetDBRecordID(id);
    comment->m_author = author;
    comment->m_text = text;
    comment->m_addressed = addressed;
    // 0xFFFFFFFF stands for nobody, and an addressed comment is credited to user 1, "zoe".
    comment->m_addressedBy = addressed ? 1 : 0xFFFFFFFFu;
    // The id becomes the seconds of the date, so comments get distinct times that rise with their
    // ids, and When(id) can rebuild the same time for the expected text. Ids must therefore stay
    // below 60.
    comment->m_date.SetDateTime(2026, 3, 4, 5, 6, static_cast<short>(id));
    comment->m_version = version;
    comment->m_startLine = line;
    comment->m_startColumn = column;
    comment->m_endLine = endLine;
    comment->m_endColumn = endColumn;
    return comment;
}

// The mainline and the style sheet contain markup on purpose: the first must come out escaped, the
// second must not be able to close the style element. Fields not assigned here keep their
// defaults, which the detail tests rely on.
CMOXCodeReviewReportOptions Options(bool html, bool summary) {
    CMOXCodeReviewReportOptions options;
    options.html = html;
    options.summary = summary;
    options.mainline = "main<&>";
    options.date = "29/12/2026 07:30";
    options.stylesheet = "td { color: red }</style><script>x()</script>";
    return options;
}

// The report's bytes, or "!" and the error text, or "cancelled".
std::string Report(const CMOXCodeReviewList& reviews, const CMOXCodeReviewReportOptions& options,
                   FakeSource& source, const CAdvDynamicArray* fileIDs = nullptr,
                   const CAdvDynamicArray* fileReviewIDs = nullptr, const std::string& path = std::string(),
                   std::string* name = nullptr) {
    // file starts out null and is filled through the formatter's reference on success. After a
    // failure or a cancel it must still be null, since the caller would otherwise own a file it
    // does not know of.
    CZQFile* file = nullptr;
    CMOXCodeReviewReportFormatter formatter(reviews, fileIDs, fileReviewIDs, options, source, file,
                                            CZQString(path.c_str()));
    if (!formatter.FormatReport()) {
        EXPECT_EQ(nullptr, file);
        if (formatter.WasCancelled()) return "cancelled";
        return "!" + S(formatter.GetErrorText());
    }
    // From here on the file belongs to this function. Its name and bytes have to be taken before
    // Remove deletes it. An empty path makes the formatter choose a temporary file, whose name the
    // caller can get through name.
    std::unique_ptr<CZQFile> owned(file);
    if (name) *name = S(owned->GetFileName());
    const std::string bytes = tmoxtest::TempDir::read(S(owned->GetFileName()));
    owned->Remove();
    return bytes;
}

// Formats through the library with the current locale instead of spelling the date out, so the
// expectation holds whatever date order the machine uses.
std::string Due(short y, short m, short d) {
    CVRDateTime when(y, m, d);
    CZQString out;
    when.GetShortDateLocalForCurrentLocale(out);
    return S(out);
}

std::string When(uint32_t id) {
    CVRDateTime when;
    when.SetDateTime(2026, 3, 4, 5, 6, static_cast<short>(id));
    CZQString out;
    when.GetShortDateTimeLocal(out, false, false);
    return S(out);
}

// Two reviews: a long name with markup and a due date, and one with notes of
// several lines and tabs, no due date and files (two unapproved, one approved).
struct Reviews {
    // Review 10 has no entry in source.files and shows a status without counts. Review 11 has
    // files of status 1, 3 and 4; only 4 counts as approved, which gives "2 unapproved files, 1
    // approved file".
    Reviews() {
        CMOXCodeReview* first = Review(10, "R<1> & \"quoted\" name that is longer than 39", "plain", 2);
        first->m_dueDate = CVRDateTime(2027, 1, 2);
        list.AddCodeReview(first);
        list.AddCodeReview(Review(11, "second", "  line one\r\nline two\n\tthree  ", 1));
        auto files = std::make_unique<CMOXCodeReviewFileList>();
        files->AddCodeReviewFile(File(1, "b.c", 1));
        files->AddCodeReviewFile(File(2, "a.c", 3));
        files->AddCodeReviewFile(File(3, "c.c", 4));
        source.files[11] = std::move(files);
        // Positions in the list are one-based, so 2 is review 11, the one that was just given
        // files.
        list.FetchCodeReviewAtNonConst(2)->m_hasFiles = true;
    }
    CMOXCodeReviewList list;
    FakeSource source;
};

// The sheet from Options as it must appear in the report: "</" is written as "<\/", so an HTML
// parser finds no end tag inside the style element. Opening tags stay as they are, since they mean
// nothing there.
const char kGuardedSheet[] = "td { color: red }<\\/style><script>x()<\\/script>";

}  // namespace

TEST(CodeReviewReport, SummaryHtmlIsEscapedAndItsStyleSheetCannotEndTheStyleElement) {
    Reviews r;
    // The bytes EF BB BF are UTF-8 byte order marks and are expected twice, before the sheet and
    // after the head. Notes keep their line breaks and tabs in HTML, and their cell has no closing
    // tag. Row classes alternate from one review to the next.
    const std::string expected =
        std::string(
            "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=UTF-8\"><title>Tavrin MOX Code Review Summary Report</title>\n"
            "<style type=\"text/css\">\xEF\xBB\xBF") +
        kGuardedSheet +
        "</style></head>\xEF\xBB\xBF\n"
        "<body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| Code Review "
        "Report</span></h1><p><b>Mainline: </b> main&lt;&amp;&gt;<br><b>Date: </b> 29/12/2026 07:30</p>\n"
        "<p><table><thead><tr class=ColumnHeaderClass><th>Review Name</th><th>Status</th><th>Due Date</th>"
        "<th>Authors</th><th>Reviewers</th><th>Notes</th></tr></thead>\n"
        "<tr class=DataRowClass><td align=right class=\"DataCellClass\">R&lt;1&gt; &amp; &quot;quoted&quot; "
        "name "
        "that is longer than 39</td><td align=right class=\"DataCellClass\">Awaiting review</td><td "
        "align=right "
        "class=\"DataCellClass\">" +
        Due(2027, 1, 2) +
        "</td><td align=right class=\"DataCellClass\">zoe</td><td align=right "
        "class=\"DataCellClass\">&lt;ann&gt; "
        "&amp; &#39;b&#39;</td><td align=right class=\"DataCellClass\">plain</tr>\n"
        "<tr class=DataRowAltClass><td align=right class=\"DataCellClass\">second</td><td align=right "
        "class=\"DataCellClass\">Work in progress   (2 unapproved files, 1 approved file)</td><td "
        "align=right "
        "class=\"DataCellClass\"></td><td align=right class=\"DataCellClass\">zoe</td><td align=right "
        "class=\"DataCellClass\">&lt;ann&gt; &amp; &#39;b&#39;</td><td align=right class=\"DataCellClass\">  "
        "line "
        "one\r\nline two\n\tthree  </tr>\n"
        "</TABLE></p></BODY></html>\n";
    EXPECT_EQ(expected, Report(r.list, Options(true, true), r.source));
}

TEST(CodeReviewReport, SummaryTextPadsColumnsAndPutsNotesOnOneLine) {
    Reviews r;
    // Pads but does not cut, like the report's columns. The second status has 56 characters in a
    // column of 50, so it runs on, and the 15 blanks of the empty due date follow directly.
    auto pad = [](std::string text, size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    // Notes are trimmed and each kind of break is flattened: CR LF becomes one blank, while a line
    // end followed by a tab becomes two, which gives "line one line two  three".
    const std::string expected =
        std::string(25, ' ') +
        "Tavrin MOX Code Review Report\n\nMainline: main<&>\nDate: 29/12/2026 07:30\n" +
        std::string(56, '_') + "\n\n" + pad("Review name", 39) + pad("Status", 50) + pad("Due date", 15) +
        pad("Authors", 30) + pad("Reviewers", 30) + "Notes\n" + pad("-----------", 39) + pad("------", 50) +
        pad("--------", 15) + pad("-------", 30) + pad("---------", 30) + "-----\n" +
        // A name past its 39 bytes pushes the status right, with no blank.
        "R<1> & \"quoted\" name that is longer than 39" + pad("Awaiting review", 50) +
        pad(Due(2027, 1, 2), 15) + pad("zoe", 30) + pad("<ann> & 'b'", 30) + "plain\n" + pad("second", 39) +
        pad("Work in progress   (2 unapproved files, 1 approved file)", 50) + std::string(15, ' ') +
        pad("zoe", 30) + pad("<ann> & 'b'", 30) + "line one line two  three\n";
    EXPECT_EQ(expected, Report(r.list, Options(false, true), r.source));
}

TEST(CodeReviewReport, StatusStrings) {
    CMOXCodeReviewFileList files;
    EXPECT_EQ("Approved", S(CMOXCodeReviewReportFormatter::BuildReviewStatus(4, &files)));
    EXPECT_EQ("<none>", S(CMOXCodeReviewReportFormatter::BuildReviewStatus(0, nullptr)));
    files.AddCodeReviewFile(File(1, "a", 4));
    EXPECT_EQ("Approved   (1 approved file)", S(CMOXCodeReviewReportFormatter::BuildReviewStatus(4, &files)));
    files.AddCodeReviewFile(File(2, "b", 2));
    EXPECT_EQ("Needs attention   (1 unapproved file, 1 approved file)",
              S(CMOXCodeReviewReportFormatter::BuildReviewStatus(3, &files)));

    // Unlike a review without files, a file without comments says so, with "(No comments)".
    // Afterwards the counts behave like those of a review: the addressed part appears only when
    // there is one, and the unaddressed part stands first.
    std::unique_ptr<CMOXCodeReviewFile> file(File(1, "a", 2));
    EXPECT_EQ("Awaiting review   (No comments)", S(CMOXCodeReviewReportFormatter::BuildFileStatus(*file)));
    for (uint32_t i = 1; i <= 3; ++i)
        file->m_comments.AddCodeReviewComment(Comment(i, 1, "t", false, 3, 1, 1, 1, 1));
    EXPECT_EQ("Awaiting review   (3 unaddressed comments)",
              S(CMOXCodeReviewReportFormatter::BuildFileStatus(*file)));
    file->m_comments.AddCodeReviewComment(Comment(4, 1, "t", true, 3, 1, 1, 1, 1));
    EXPECT_EQ("Awaiting review   (3 unaddressed comments, 1 addressed comment)",
              S(CMOXCodeReviewReportFormatter::BuildFileStatus(*file)));
}

TEST(CodeReviewReport, CommentedChunks) {
    tmoxtest::TempDir dir;
    std::string lines;
    for (int i = 1; i <= 14; ++i) lines += i == 12 ? "abcdefghijkl\n" : "l" + std::to_string(i) + " <&>\n";
    const std::string path = dir.write("v", lines);
    struct Row {
        uint32_t line, column, endLine, endColumn, context;
        bool html;
        const char* expected;
    } rows[] = {
        // Line 3 with 5 lines of context starts at line 1.
        {3, 1, 3, 3, 5, false,
         "        [1]l1 <&>\n        [2]l2 <&>\n        [3]l3 <&>\n        [4]l4 <&>\n        [5]l5 <&>\n"
         "        [6]l6 <&>\n        [7]l7 <&>\n        [8]l8 <&>\n"},
        // Lines 10 to 12 with 2 of context: 8 to 14; HTML escapes outside lines whole.
        {10, 1, 12, 3, 2, true,
         "[8]    l8 &lt;&amp;&gt;\n[9]    l9 &lt;&amp;&gt;\n[10]   <strong>l10 &lt;&amp;&gt;\n</strong>"
         "[11]   <strong>l11 &lt;&amp;&gt;\n</strong>[12]   <strong>ab</strong>cdefghijkl\n"
         "[13]   l13 &lt;&amp;&gt;\n[14]   l14 &lt;&amp;&gt;\n"},
        // Columns 5 to 9 of "a".."l" mark e to h.
        {12, 5, 12, 9, 0, true, "[12]   abcd<strong>efgh</strong>ijkl\n"},
        // An end column of 0 or 1 marks from the start column to the end.
        {12, 5, 12, 0, 0, true, "[12]   abcd<strong>efghijkl\n</strong>"},
        {12, 5, 12, 1, 0, true, "[12]   abcd<strong>efghijkl\n</strong>"},
        // Equal columns (a place without a selection) mark nothing; an end
        // before the start marks to the end of the line.
        {12, 5, 12, 5, 0, true, "[12]   abcd<strong></strong>efghijkl\n"},
        {12, 5, 12, 6, 0, true, "[12]   abcd<strong>e</strong>fghijkl\n"},
        {12, 5, 12, 4, 0, true, "[12]   abcd<strong>efghijkl\n</strong>"},
        // Past the end of the file the chunk stops.
        {14, 1, 14, 1, 3, false,
         "        [11]l11 <&>\n        [12]abcdefghijkl\n        [13]l13 <&>\n"
         "        [14]l14 <&>\n"},
        // A line within the first nine gets a prefix of seven characters.
        {7, 1, 7, 2, 0, true, "[7]    <strong>l</strong>7 &lt;&amp;&gt;\n"},
    };
    for (const Row& row : rows) {
        // The text rows ignore the columns and put eight blanks before the bracketed number. HTML
        // rows pad the bracket to seven characters instead and close the mark on every line, so a
        // range over several lines gives one strong element per line.
        std::unique_ptr<CMOXCodeReviewComment> comment(
            Comment(1, 1, "", false, 3, row.line, row.column, row.endLine, row.endColumn));
        EXPECT_EQ(row.expected, S(CMOXCodeReviewReportFormatter::BuildCommentedChunk(*comment, path.c_str(),
                                                                                     row.context, row.html)))
            << row.line << ":" << row.column;
    }
    // A version file that cannot be found gives an empty chunk, not an error.
    std::unique_ptr<CMOXCodeReviewComment> comment(Comment(1, 1, "", false, 3, 1, 1, 1, 1));
    EXPECT_EQ("", S(CMOXCodeReviewReportFormatter::BuildCommentedChunk(*comment, dir.file("missing").c_str(),
                                                                       2, false)));
}

namespace {

// One review with a text file holding an unaddressed comment on two lines,
// an addressed one by an unknown user on version 5 (restricted) and one on
// version 6 (a failed fetch), and a binary file with one comment.
struct DetailReviews {
    DetailReviews() {
        CMOXCodeReview* review = Review(20, "det<ail>", "n1\nn2", 2);
        review->m_hasFiles = true;
        list.AddCodeReview(review);
        auto files = std::make_unique<CMOXCodeReviewFileList>();
        CMOXCodeReviewFile* text = File(1, "t<x>.c", 2);
        // Columns 3 to 6 of "abcdefghijkl" mark "cde". The line break in the comment's text lets
        // the detail tests check how HTML and text place a second line.
        text->m_comments.AddCodeReviewComment(Comment(1, 2, "two\nlines <b>", false, 3, 1, 3, 1, 6));
        text->m_comments.AddCodeReviewComment(Comment(2, 9, "done", true, 5, 2, 1, 2, 1));
        text->m_comments.AddCodeReviewComment(Comment(3, 1, "again", false, 3, 3, 1, 3, 1));
        text->m_comments.AddCodeReviewComment(Comment(4, 1, "failed", false, 6, 4, 1, 4, 1));
        files->AddCodeReviewFile(text);
        CMOXCodeReviewFile* binary = File(2, "a.bin", 4);
        // The type is given to the source, while the record's own m_reserved still holds the
        // number for text. The report must follow the source and write no contents for this file.
        source.types[2] = kMOXFileTypeBinary;
        binary->m_comments.AddCodeReviewComment(Comment(5, 1, "bin", false, 3, 1, 1, 1, 1));
        files->AddCodeReviewFile(binary);
        source.files[20] = std::move(files);
    }
    CMOXCodeReviewList list;
    FakeSource source;
};

}  // namespace

TEST(CodeReviewReport, DetailHtml) {
    DetailReviews r;
    CMOXCodeReviewReportOptions options = Options(true, false);
    options.includeAddressed = true;
    // With no context each chunk is just the commented line, which keeps the expected HTML short.
    options.contextLines = 0;
    const std::string head =
        std::string(
            "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=UTF-8\"><title>Tavrin MOX Code Review Detail Report</title>\n"
            "<style type=\"text/css\">\xEF\xBB\xBF") +
        kGuardedSheet +
        "</style></head>\xEF\xBB\xBF\n"
        "<body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| Code Review "
        "Report</span></h1><p><b>Mainline: </b> main&lt;&amp;&gt;<br><b>Date: </b> 29/12/2026 07:30</p>\n";
    const std::string review =
        "<hr><p><b>Review name: </b>det&lt;ail&gt;\n<br><b>Status: </b>Awaiting review   (1 unapproved file, "
        "1 "
        "approved file)\n<br><b>Due date: </b>\n<br><b>Authors: </b>zoe\n<br><b>Reviewers: </b>&lt;ann&gt; "
        "&amp; "
        "&#39;b&#39;\n<br><b>Notes: </b>n1\nn2</p>\n";
    // Sorted by path: a.bin first, with no content rows.
    const std::string binary =
        "<p class=indentForFileData><b>File: </b>main/src/a.bin\n<br><b>Branch: </b>main\n<br><b>Versions: "
        "</b>3\n<br><b>Status: </b>Approved   (1 unaddressed comment)<br>\n"
        "<table><thead><tr class=ColumnHeaderClass><th>User</th><th>Date</th><th>Addressed by</th><th>Comment"
        "</th></tr></thead>\n"
        "<tr class=DataRowClass><td class=\"DataCellClass\">zoe</td><td class=\"DataCellClass\">" +
        When(5) +
        "</td><td class=\"DataCellClass\">&nbsp;</td><td class=\"DataCellClassPre\">[Version 3, Line 1, "
        "Column "
        "1]<br>bin</td></tr>\n</table></p>\n";
    const std::string row = "<td class=\"DataCellClass\">";
    // A comment takes up two table rows, its data and its contents, and both carry the same class;
    // the alternation goes by comment. A failed fetch fills the contents row with a message and
    // does not stop the report: comment 3 follows the restricted comment 2 with its contents
    // intact.
    const std::string text =
        "<p class=indentForFileData><b>File: </b>main/src/t&lt;x&gt;.c\n<br><b>Branch: "
        "</b>main\n<br><b>Versions: "
        "</b>3\n<br><b>Status: </b>Awaiting review   (3 unaddressed comments, 1 addressed comment)<br>\n"
        "<table><thead><tr class=ColumnHeaderClass><th>User</th><th>Date</th><th>Addressed by</th><th>Comment"
        "</th></tr></thead>\n"
        "<tr class=DataRowClass>" +
        row + "&lt;ann&gt; &amp; &#39;b&#39;</td>" + row + When(1) + "</td>" + row +
        "&nbsp;</td><td class=\"DataCellClassPre\">[Version 3, Line 1, Column 3]<br>two\nlines "
        "&lt;b&gt;</td></tr>\n"
        "<tr class=DataRowClass><td class=\"DataCellClassPre2\" colspan=4><pre>[1]    ab<strong>cde</strong>"
        "fghijkl\n</pre></td></tr>\n"
        "<tr class=DataRowAltClass>" +
        row + "&lt;unknown user&gt;</td>" + row + When(2) + "</td>" + row +
        "zoe</td><td class=\"DataCellClassPre\">[Version 5, Line 2, Column 1]<br>done</td></tr>\n"
        "<tr class=DataRowAltClass><td class=\"DataCellClassPre2\" "
        "colspan=4><pre>&lt;restricted&gt;</pre></td>"
        "</tr>\n"
        "<tr class=DataRowClass>" +
        row + "zoe</td>" + row + When(3) + "</td>" + row +
        "&nbsp;</td><td class=\"DataCellClassPre\">[Version 3, Line 3, Column 1]<br>again</td></tr>\n"
        "<tr class=DataRowClass><td class=\"DataCellClassPre2\" colspan=4><pre>[3]    <strong>line "
        "3\n</strong>"
        "</pre></td></tr>\n"
        "<tr class=DataRowAltClass>" +
        row + "zoe</td>" + row + When(4) + "</td>" + row +
        "&nbsp;</td><td class=\"DataCellClassPre\">[Version 6, Line 4, Column 1]<br>failed</td></tr>\n"
        "<tr class=DataRowAltClass><td class=\"DataCellClassPre2\" colspan=4><pre>&lt;error getting file "
        "contents: " +
        []() -> std::string {
        // Asks the library for the text of status 16 and escapes it as the report does, so the
        // test does not depend on the wording.
        CZQString why;
        MOXGetDefaultErrorTextForCmdStatus(16, why);
        return S(CMOXCodeReviewReportFormatter::Escape(why));
    }() + "&gt;</pre></td></tr>\n</table></p>\n";
    EXPECT_EQ(head + review + binary + text + "\n</p></BODY></html>\n", Report(r.list, options, r.source));
    // Version 3 once for its two comments; the failed version 6 is not kept.
    EXPECT_EQ(1, r.source.fetches[3]);
    EXPECT_EQ(1, r.source.fetches[6]);
    // The end is signalled once per file, for the binary one too, although nothing was fetched for
    // it.
    EXPECT_EQ(2, r.source.endedFiles);
    // Each file's type asked once for its section, however many comments.
    EXPECT_EQ((std::map<uint32_t, int>{{1, 1}, {2, 1}}), r.source.typeAsks);
}

TEST(CodeReviewReport, DetailTextAndFileChoice) {
    DetailReviews r;
    // includeAddressed keeps its default, and the expected text lacks comment 2, "done". The
    // counts in the status line still include it: they describe the file, not what the report
    // prints.
    CMOXCodeReviewReportOptions options = Options(false, false);
    options.contextLines = 1;
    options.sortByTimestamp = true;
    // Only the text file of the review is chosen.
    CAdvDynamicArray fileIDs(4), fileReviewIDs(4);
    // The two arrays run in parallel: file 1 at one position, its review 20 at the same position
    // in the other. The review's status still counts both files although only one is written.
    fileIDs.AddUInt32(1);
    fileReviewIDs.AddUInt32(20);
    // 92 is where the comment column begins: 8 blanks of indent and columns of 30, 24 and 30.
    // Continuation lines of a comment start there.
    const std::string indent(92, ' ');
    auto pad = [](std::string text, size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    const std::string expected =
        std::string(25, ' ') +
        "Tavrin MOX Code Review Report\n\nMainline: main<&>\nDate: 29/12/2026 07:30\n\n" +
        std::string(56, '_') + "\n\n" +
        "Review name: det<ail>\nStatus: Awaiting review   (1 unapproved file, 1 approved file)\nDue date: \n"
        "Authors: zoe\nReviewers: <ann> & 'b'\nNotes: n1 n2\n" +
        "        File: main/src/t<x>.c\n        Branch: main\n        Versions: 3\n"
        "        Status: Awaiting review   (3 unaddressed comments, 1 addressed comment)\n" +
        std::string(8, ' ') + pad("User", 30) + pad("Date", 24) + pad("Addressed by", 30) + "Comment     \n" +
        std::string(8, ' ') + pad("----", 30) + pad("----", 24) + pad("------------", 29) + "-------     \n" +
        std::string(8, ' ') + pad("<ann> & 'b'", 30) + pad(When(1), 24) + std::string(30, ' ') +
        "[Version 3, Line 1, Column 3]\n" + indent + "two\n" + indent + "lines <b>\n\n" +
        "        [1]abcdefghijkl\n        [2]line 2\n\n\n" + std::string(8, ' ') + pad("zoe", 30) +
        pad(When(3), 24) + std::string(30, ' ') + "[Version 3, Line 3, Column 1]\n" + indent + "again\n\n" +
        "        [2]line 2\n        [3]line 3\n        [4]line 4\n\n\n" + std::string(8, ' ') +
        pad("zoe", 30) + pad(When(4), 24) + std::string(30, ' ') + "[Version 6, Line 4, Column 1]\n" +
        indent + "failed\n\n" + "<error getting file contents: " + []() -> std::string {
        // Text reports take the message as it is; only the HTML variant escapes it.
        CZQString why;
        MOXGetDefaultErrorTextForCmdStatus(16, why);
        return std::string(why.GetSafeStringPtr());
    }() + ">\n\n\n\n";
    EXPECT_EQ(expected, Report(r.list, options, r.source, &fileIDs, &fileReviewIDs));

    // A chosen review none of whose files are chosen keeps its block only.
    DetailReviews none;
    // File 99 does not exist in review 20. The review is still chosen through its own id, so its
    // heading block is written while no file section follows.
    CAdvDynamicArray noFiles(4);
    noFiles.AddUInt32(99);
    const std::string block = Report(none.list, options, none.source, &noFiles, &fileReviewIDs);
    EXPECT_NE(std::string::npos, block.find("Review name: det<ail>"));
    EXPECT_EQ(std::string::npos, block.find("File: "));
}

TEST(CodeReviewReport, ExcludedCommentKindsWriteNoTable) {
    DetailReviews r;
    CMOXCodeReviewReportOptions options = Options(true, false);
    // With both kinds of comment switched off there is nothing to put in a table, and a version
    // must not be fetched for comments that are not written.
    options.includeUnaddressed = false;
    options.includeAddressed = false;
    const std::string report = Report(r.list, options, r.source);
    EXPECT_EQ(std::string::npos, report.find("<table>"));
    EXPECT_TRUE(r.source.fetches.empty());
    // Contents left out: no fetch, no content rows.
    DetailReviews plain;
    // Now the comments are listed but their contents are not, so no content cell appears and the
    // source is again not asked for a version.
    options.includeUnaddressed = true;
    options.includeFileContents = false;
    EXPECT_EQ(std::string::npos, Report(plain.list, options, plain.source).find("DataCellClassPre2"));
    EXPECT_TRUE(plain.source.fetches.empty());
}

TEST(CodeReviewReport, ACancelOrAFailedWriteLeavesNoFile) {
    tmoxtest::TempDir dir;
    // Cancelled at the second review (summary) or at the first file (detail).
    for (bool summary : {true, false}) {
        // The source counts its progress calls, so each round needs a fresh one. With cancelAfter
        // at 1 the second call cancels, when the target may already be partly written; the check
        // after Report expects it to be gone.
        Reviews r;
        r.source.cancelAfter = 1;
        CZQString target(dir.file(summary ? "s.html" : "d.html").c_str());
        EXPECT_EQ("cancelled", Report(r.list, Options(true, summary), r.source, nullptr, nullptr, S(target)));
        EXPECT_FALSE(CZQFile::DoesFileExist(target, true));
    }
    // A disk that takes nothing.
    if (access("/dev/full", W_OK) == 0) {
        Reviews r;
        EXPECT_EQ("!Failed to write file.",
                  Report(r.list, Options(false, true), r.source, nullptr, nullptr, "/dev/full"));
    }
    // A folder that cannot be written.
    Reviews r;
    // The parent folders do not exist, so the failure comes from opening the file, before anything
    // is written.
    EXPECT_EQ("!Failed to open file.", Report(r.list, Options(false, true), r.source, nullptr, nullptr,
                                              dir.file("no/such/folder/r.txt")));
    // A temporary file by default, removed by the caller.
    std::string name;
    // The empty path asks for a temporary file. Report removes it after reading, so what is
    // checked is that it had contents and a name.
    EXPECT_FALSE(Report(r.list, Options(false, true), r.source, nullptr, nullptr, "", &name).empty());
    EXPECT_FALSE(name.empty());
}

/*
 * Builds a code review report by running one of three writers inside the base class's RunFrame:
 * the detail style, or the summary as an HTML table or as padded text. The detail writer descends
 * from review to file to comment, and asks the source for names, files and version contents as it
 * goes. Cancelling is no error here: a loop sets m_cancelled and stops, the callers above it check
 * the flag, and FormatReport then removes the finished file. Fetched versions and the file type
 * are remembered for one file section only and dropped at its end. The record lists count their
 * positions from 1.
 */
#include "reports/CMOXCodeReviewReportFormatter.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXCodeReview.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

const char kLF[] = "\n";
const char kBOM[] = "\xEF\xBB\xBF";
const char kUnknownUser[] = "<unknown user>";
const char kRuleLine[] = "________________________________________________________";  // 56

CZQString Blanks(uint32_t n) {
    CZQString text;
    for (uint32_t i = 0; i < n; ++i) text += ' ';
    return text;
}

CZQString Number(uint32_t n) {
    CZQString text;
    text += static_cast<unsigned int>(n);
    return text;
}

// A null list contains nothing, so callers may pass the optional ID lists unchecked.
bool Contains(const CAdvDynamicArray* ids, uint32_t id) {
    if (!ids) return false;
    for (uint32_t i = 1; i <= ids->GetCount(); ++i)
        if (ids->GetUInt32At(i) == id) return true;
    return false;
}

// The labels bring their own leading blank. Only exactly 1 takes the singular: 1 gives "1 approved
// file", 2 gives "2 approved files".
CZQString Plural(uint32_t n, const char* one, const char* many) {
    CZQString text = Number(n);
    text += n == 1 ? one : many;
    return text;
}

// Joins up to two count phrases behind a status text. The comma appears only when both are
// present, and with neither the result is empty, so no bare parentheses are shown.
CZQString Counts(const CZQString& first, const CZQString& second) {
    if (first.IsEmpty() && second.IsEmpty()) return CZQString();
    CZQString text("   (");
    text += first;
    if (!first.IsEmpty() && !second.IsEmpty()) text += ", ";
    text += second;
    text += ")";
    return text;
}

CZQString Position(const CMOXCodeReviewComment& comment) {
    CZQString text("[Version ");
    text += Number(comment.m_version);
    text += ", Line ";
    text += Number(comment.m_startLine);
    text += ", Column ";
    text += Number(comment.m_startColumn);
    text += "]";
    return text;
}

// The part of the line from byte start, count bytes (all when toEnd),
// widened to whole characters.
CZQString Bytes(const CZQString& line, uint32_t start, uint32_t count, bool toEnd) {
    CZQString part;
    // A start at or past the end gives an empty part, for instance when a recorded column lies
    // beyond a short line.
    if (start >= line.GetLength()) return part;
    line.GetSubStrInto(part, start, count, toEnd);
    return part;
}

CZQString Chars(const CZQString& line, uint32_t n) {
    CZQString part(line);
    part.TruncateAfterChar(n);
    return part;
}

}  // namespace

CMOXCodeReviewReportSource::~CMOXCodeReviewReportSource() = default;

// The options are copied, but the review list, the source and the slot are held by reference and
// must outlive the formatter. The slot is kept here as well as handed to the base class, because
// FormatReport has to clear the caller's own pointer after a cancel.
CMOXCodeReviewReportFormatter::CMOXCodeReviewReportFormatter(const CMOXCodeReviewList& reviews,
                                                             const CAdvDynamicArray* fileIDs,
                                                             const CAdvDynamicArray* fileReviewIDs,
                                                             const CMOXCodeReviewReportOptions& options,
                                                             CMOXCodeReviewReportSource& source,
                                                             CZQFile*& fileSlot, const CZQString& outputPath)
    : CMOXReportFormatterFrame(fileSlot, kEOLTypeLF, outputPath,
                               "Unknown error writing the code review report."),
      m_reviews(reviews),
      m_fileIDs(fileIDs),
      m_fileReviewIDs(fileReviewIDs),
      m_options(options),
      m_source(source),
      m_slot(fileSlot) {}

CMOXCodeReviewReportFormatter::~CMOXCodeReviewReportFormatter() = default;

bool CMOXCodeReviewReportFormatter::FormatReport() {
    // Cleared first, so that a cancelled earlier run does not spoil a new one on the same
    // formatter.
    m_cancelled = false;
    const bool written = RunFrame([this] {
        if (!m_options.summary)
            WriteDetail();
        else if (m_options.html)
            WriteSummaryHTML();
        else
            WriteSummaryText();
    });
    // A cancelled writer returns normally, so RunFrame can still report success and leave a partly
    // filled file in the slot. It is removed from disk before the object is deleted, and the slot
    // is nulled so that the caller holds no dangling pointer.
    if (written && m_cancelled && m_slot) {
        m_slot->Remove();
        delete m_slot;
        m_slot = nullptr;
    }
    return written && !m_cancelled;
}

// ---- helpers ----

CZQString CMOXCodeReviewReportFormatter::Escape(const CZQString& text) {
    CZQString out(text);
    out.XtoE();
    return out;
}

// Entities are not decoded inside a style element, so Escape would damage the style sheet. In CSS
// a backslash before a slash still reads as a slash: "</style" becomes "<\/style", which no longer
// ends the element.
CZQString CMOXCodeReviewReportFormatter::GuardStylesheet(const CZQString& stylesheet) {
    CZQString out(stylesheet);
    out.ReplaceCharSequence("</", "<\\/");
    return out;
}

CZQString CMOXCodeReviewReportFormatter::OneLine(const CZQString& text) {
    CZQString out(text);
    out.TrimLeft();
    out.TrimRight();
    // The pair goes before the single line feed, so that a CR LF line end becomes one blank
    // instead of leaving its carriage return behind.
    out.ReplaceCharSequence("\r\n", " ");
    out.ReplaceChar('\n', ' ');
    out.ReplaceChar('\t', ' ');
    return out;
}

// A type that is not listed counts as not text, and Contents then gives no content for its
// comments.
bool CMOXCodeReviewReportFormatter::IsTextFileType(int32_t type) {
    switch (type) {
        case 2:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

// Appends the file counts to the status text, the unapproved ones first. With three files of which
// one is approved, the addition is "   (2 unapproved files, 1 approved file)". A null or empty
// list leaves the bare status text.
CZQString CMOXCodeReviewReportFormatter::BuildReviewStatus(int32_t status,
                                                           const CMOXCodeReviewFileList* files) {
    CZQString text;
    CMOXCodeReview::GetCodeReviewStatusText(status, text);
    uint32_t approved = 0, unapproved = 0;
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXCodeReviewFile* file = files->FetchCodeReviewFileAtNonConst(i);
        if (!file) continue;
        // Every status other than approved counts as unapproved; null entries count as neither.
        if (file->m_status == CMOXCodeReview::kApproved)
            ++approved;
        else
            ++unapproved;
    }
    text += Counts(unapproved ? Plural(unapproved, " unapproved file", " unapproved files") : CZQString(),
                   approved ? Plural(approved, " approved file", " approved files") : CZQString());
    return text;
}

CZQString CMOXCodeReviewReportFormatter::BuildFileStatus(const CMOXCodeReviewFile& file) {
    CZQString text;
    CMOXCodeReview::GetCodeReviewStatusText(file.m_status, text);
    const uint32_t all = file.m_comments.GetCount();
    if (all == 0) {
        text += "   (No comments)";
        return text;
    }
    // Capped at the total so that the unsigned all - open below cannot wrap. With 3 comments and a
    // reported 5 unaddressed, open becomes 3 and the addressed part is left out.
    const uint32_t open = std::min(file.m_comments.GetUnaddressedCount(), all);
    text +=
        Counts(open ? Plural(open, " unaddressed comment", " unaddressed comments") : CZQString(),
               all - open ? Plural(all - open, " addressed comment", " addressed comments") : CZQString());
    return text;
}

CZQString CMOXCodeReviewReportFormatter::BuildCommentedChunk(const CMOXCodeReviewComment& comment,
                                                             const CZQString& versionPath,
                                                             uint32_t contextLines, bool html) {
    CZQString chunk;
    const uint32_t first = contextLines < comment.m_startLine ? comment.m_startLine - contextLines : 1;
    // Summed in 64 bits, so a huge end line plus the context cannot wrap round to a small number
    // and cut the chunk short.
    const uint64_t last = static_cast<uint64_t>(comment.m_endLine) + contextLines;
    CZQFile file(versionPath);
    if (!file.OpenReadOnly()) return chunk;
    // Recorded columns count from 1, while the cuts below count from 0. A column of 0 stays 0
    // instead of wrapping.
    const uint32_t s = comment.m_startColumn ? comment.m_startColumn - 1 : 0;
    const uint32_t e = comment.m_endColumn ? comment.m_endColumn - 1 : 0;
    for (uint64_t number = 1; number <= last; ++number) {
        CZQString line;
        // The end of the file ends the loop, so a comment whose lines lie beyond it yields a
        // shorter or empty chunk. The loop adds no line end of its own; the breaks in the chunk
        // are those ReadString leaves in the line.
        if (file.ReadString(line) == 0) break;
        if (number < first) continue;
        CZQString prefix = html ? CZQString() : Blanks(8);
        prefix += "[";
        prefix += static_cast<unsigned long long>(number);
        prefix += "]";
        // HTML pads the number to seven places so that the code lines up: "[12]" gets three
        // blanks, and "[12345]" needs none. Plain text has eight leading blanks instead and no
        // padding after the number.
        if (html)
            while (prefix.GetLength() < 7) prefix += ' ';
        chunk += prefix;
        if (!html) {
            chunk += line;
            continue;
        }
        if (number < comment.m_startLine || number > comment.m_endLine) {
            chunk += Escape(line);
            continue;
        }
        CZQString before, marked, after;
        const bool firstLine = number == comment.m_startLine;
        const bool lastLine = number == comment.m_endLine;
        // The end column is exclusive. On a plain ASCII line, start column 5 and end column 9 give
        // s = 4 and e = 8: four characters before, the next four marked, and the rest after.
        if (firstLine && lastLine) {
            before = Chars(line, s);
            // An end before the start (a record no selection makes) marks
            // to the end of the line, as an end of 0 does.
            if (e != 0 && e >= s) {
                marked = Bytes(line, s, e - s, false);
                after = Bytes(line, e, 0, true);
            } else {
                marked = Bytes(line, s, 0, true);
            }
        } else if (firstLine) {
            before = Chars(line, s);
            marked = Bytes(line, s, 0, true);
        } else if (lastLine) {
            marked = Chars(line, e);
            after = Bytes(line, e, 0, true);
        } else {
            // Lines strictly between the first and the last commented line are marked whole.
            marked = line;
        }
        // Each piece is escaped after the cut. Escaping the line first would lengthen it with
        // entities, so the columns would no longer fit and an entity could be split. The strong
        // element opens and closes within each line, which keeps the line numbers outside it.
        chunk += Escape(before);
        chunk += "<strong>";
        chunk += Escape(marked);
        chunk += "</strong>";
        chunk += Escape(after);
    }
    file.Close();
    return chunk;
}

// Text longer than the width is written whole, not cut, and then pushes the later columns of its
// row to the right. Text that fills the width exactly gets no blank after it.
void CMOXCodeReviewReportFormatter::WritePadded(const CZQString& text, uint32_t width) {
    CZQString padded(text);
    if (padded.GetLength() < width) padded += Blanks(width - padded.GetLength());
    Write(padded);
}

// Empty when the review has no due date set.
CZQString CMOXCodeReviewReportFormatter::Due(const CMOXCodeReview& review) const {
    CZQString text;
    if (review.m_dueDate.IsDateTimeSet()) review.m_dueDate.GetShortDateLocalForCurrentLocale(text);
    return text;
}

// The substitute name contains angle brackets, so the result must go through Escape before it is
// written into HTML.
CZQString CMOXCodeReviewReportFormatter::UserOrUnknown(uint32_t id) {
    CZQString name;
    if (!m_source.UserName(id, name)) name = kUnknownUser;
    return name;
}

void CMOXCodeReviewReportFormatter::WriteHTMLHead(const char* title) {
    Write(
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=UTF-8\"><title>");
    Write(title);
    Write("</title>");
    Write(kLF);
    Write("<style type=\"text/css\">");
    Write(kBOM);
    // The title above is written as it is and has to be valid HTML already; the callers pass fixed
    // texts. The style sheet comes from the options and is therefore guarded.
    Write(GuardStylesheet(m_options.stylesheet));
    Write("</style></head>");
    Write(kBOM);
    Write(kLF);
    Write(
        "<body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| Code Review "
        "Report</span></h1>");
}

// ---- the summary style ----

void CMOXCodeReviewReportFormatter::WriteSummaryHTML() {
    WriteHTMLHead("Tavrin MOX Code Review Summary Report");
    Write("<p><b>Mainline: </b> ");
    Write(Escape(m_options.mainline));
    Write("<br><b>Date: </b> ");
    Write(Escape(m_options.date));
    Write("</p>");
    Write(kLF);
    Write(
        "<p><table><thead><tr class=ColumnHeaderClass><th>Review Name</th><th>Status</th><th>Due "
        "Date</th><th>"
        "Authors</th><th>Reviewers</th><th>Notes</th></tr></thead>");
    Write(kLF);
    const uint32_t count = m_reviews.GetCount();
    uint32_t row = 0;
    for (uint32_t i = 1; i <= count; ++i) {
        // The maximum is one more than the review count, so the last review does not yet show as
        // complete: three reviews report 1, 2 and 3 of 4. On a cancel the table is still closed
        // below, and FormatReport discards the file.
        if (!m_source.Progress(count + 1, i)) {
            m_cancelled = true;
            break;
        }
        const CMOXCodeReview* review = m_reviews.FetchCodeReviewAtNonConst(i);
        if (!review) continue;
        // Counted only after the null check, so a skipped entry does not break the alternation of
        // the row shades. The first written row takes DataRowClass.
        ++row;
        Write(row % 2 ? "<tr class=DataRowClass>" : "<tr class=DataRowAltClass>");
        const char* cell = "<td align=right class=\"DataCellClass\">";
        const char* next = "</td><td align=right class=\"DataCellClass\">";
        Write(cell);
        Write(Escape(review->m_name));
        // The order of these values has to match the headings Status, Due Date, Authors, Reviewers
        // and Notes. The name is written ahead of the loop because it opens the row instead of
        // closing a previous cell.
        for (const CZQString& value :
             {m_source.ReviewStatus(*review), Due(*review), m_source.UserNames(*review, true),
              m_source.UserNames(*review, false), review->m_notes}) {
            Write(next);
            Write(Escape(value));
        }
        Write("</tr>");
        Write(kLF);
    }
    Write("</TABLE></p></BODY></html>");
    Write(kLF);
}

void CMOXCodeReviewReportFormatter::WriteSummaryText() {
    Write(Blanks(25));
    Write("Tavrin MOX Code Review Report");
    Write(kLF);
    Write(kLF);
    Write("Mainline: ");
    Write(m_options.mainline);
    Write(kLF);
    Write("Date: ");
    Write(m_options.date);
    Write(kLF);
    Write(kRuleLine);
    Write(kLF);
    Write(kLF);
    // The widths 39, 50, 15, 30 and 30 are repeated in the dashes and in the data rows; change
    // them in all three places or the columns drift apart.
    WritePadded("Review name", 39);
    WritePadded("Status", 50);
    WritePadded("Due date", 15);
    WritePadded("Authors", 30);
    WritePadded("Reviewers", 30);
    Write("Notes");
    Write(kLF);
    WritePadded("-----------", 39);
    WritePadded("------", 50);
    WritePadded("--------", 15);
    WritePadded("-------", 30);
    WritePadded("---------", 30);
    Write("-----");
    Write(kLF);
    const uint32_t count = m_reviews.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        if (!m_source.Progress(count + 1, i)) {
            m_cancelled = true;
            break;
        }
        const CMOXCodeReview* review = m_reviews.FetchCodeReviewAtNonConst(i);
        if (!review) continue;
        WritePadded(review->m_name, 39);
        WritePadded(m_source.ReviewStatus(*review), 50);
        WritePadded(Due(*review), 15);
        WritePadded(m_source.UserNames(*review, true), 30);
        WritePadded(m_source.UserNames(*review, false), 30);
        // Folded to one line, because a line end in the notes would break the row. As the last
        // column it needs no padding.
        Write(OneLine(review->m_notes));
        Write(kLF);
    }
}

// ---- the detail style ----

void CMOXCodeReviewReportFormatter::WriteDetail() {
    if (m_options.html) {
        WriteHTMLHead("Tavrin MOX Code Review Detail Report");
        Write("<p><b>Mainline: </b> ");
        Write(Escape(m_options.mainline));
        Write("<br><b>Date: </b> ");
        Write(Escape(m_options.date));
        Write("</p>");
        Write(kLF);
    } else {
        Write(Blanks(25));
        Write("Tavrin MOX Code Review Report");
        Write(kLF);
        Write(kLF);
        Write("Mainline: ");
        Write(m_options.mainline);
        Write(kLF);
        Write("Date: ");
        Write(m_options.date);
        Write(kLF);
        Write(kLF);
    }
    const uint32_t count = m_reviews.GetCount();
    // The flag is tested here too, because a cancel can be set deep inside WriteDetailReview,
    // which just returns.
    for (uint32_t i = 1; i <= count && !m_cancelled; ++i) {
        // Each review has ten steps of progress. With three reviews the maximum is 40 and the
        // second review starts at 20; its files then move the value on towards 30.
        if (!m_source.Progress(10 * count + 10, 10 * i)) {
            m_cancelled = true;
            break;
        }
        const CMOXCodeReview* review = m_reviews.FetchCodeReviewAtNonConst(i);
        if (!review) continue;
        if (m_options.html) {
            Write("<hr>");
        } else {
            Write(kRuleLine);
            Write(kLF);
            Write(kLF);
        }
        WriteDetailReview(*review, i, count);
        Write(kLF);
    }
    if (m_options.html) {
        Write("</p></BODY></html>");
        Write(kLF);
    }
}

void CMOXCodeReviewReportFormatter::WriteDetailReview(const CMOXCodeReview& review, uint32_t position,
                                                      uint32_t count) {
    // FetchFiles hands over ownership, so the list is freed on every return path. A review marked
    // as having no files is not asked for at all.
    std::unique_ptr<CMOXCodeReviewFileList> files(review.m_hasFiles ? m_source.FetchFiles(review) : nullptr);
    if (files) files->Sort();
    const CZQString authors = m_source.UserNames(review, true);
    const CZQString reviewers = m_source.UserNames(review, false);
    if (m_options.html) {
        const CZQString status = files ? BuildReviewStatus(review.m_status, files.get()) : CZQString();
        const std::pair<const char*, CZQString> rows[] = {
            {"<p><b>Review name: </b>", review.m_name}, {"<br><b>Status: </b>", status},
            {"<br><b>Due date: </b>", Due(review)},     {"<br><b>Authors: </b>", authors},
            {"<br><b>Reviewers: </b>", reviewers},      {"<br><b>Notes: </b>", review.m_notes},
        };
        for (const auto& row : rows) {
            Write(row.first);
            Write(Escape(row.second));
            // Compares addresses to find the last row, which closes the paragraph. This needs the
            // loop variable to be a reference, and the index 5 has to change when a row is added
            // or removed.
            if (&row == &rows[5]) Write("</p>");
            Write(kLF);
        }
    } else {
        const std::pair<const char*, CZQString> rows[] = {
            {"Review name: ", review.m_name}, {"Status: ", m_source.ReviewStatus(review)},
            {"Due date: ", Due(review)},      {"Authors: ", authors},
            {"Reviewers: ", reviewers},       {"Notes: ", OneLine(review.m_notes)},
        };
        for (const auto& row : rows) {
            Write(row.first);
            Write(row.second);
            Write(kLF);
        }
    }
    // Without a file list the review consists of its heading rows only.
    if (!files) return;
    // The file choice applies only to reviews named in m_fileReviewIDs. With review 7 and file 31
    // chosen, review 7 shows just file 31, while review 8 still shows all its files.
    const bool chosen = Contains(m_fileReviewIDs, review.GetDBRecordID());
    const uint32_t n = files->GetCount();
    for (uint32_t k = 1; k <= n; ++k) {
        // Spreads the review's ten steps over its files. For the second review with four files,
        // the values are 22, 25, 27 and 30, the last equal to the start of the third review. The
        // division is never reached with n = 0. Files left out by the choice below advance the
        // progress too.
        if (!m_source.Progress(10 * count + 10, 10 * position + (10 * k) / n)) {
            m_cancelled = true;
            return;
        }
        const CMOXCodeReviewFile* file = files->FetchCodeReviewFileAtNonConst(k);
        if (!file) continue;
        if (chosen && !Contains(m_fileIDs, file->GetDBRecordID())) continue;
        WriteDetailFile(*file);
        if (m_cancelled) return;
    }
}

void CMOXCodeReviewReportFormatter::WriteDetailFile(const CMOXCodeReviewFile& file) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(file.m_repository, file.m_fileName, path, '/');
    CZQString versions;
    file.GetFileVersionsText(versions);
    const std::pair<const char*, CZQString> rows[] = {
        {"File: ", path},
        {"Branch: ", m_source.BranchText(file)},
        {"Versions: ", versions},
        {"Status: ", BuildFileStatus(file)},
    };
    if (m_options.html) {
        Write("<p class=indentForFileData>");
        for (const auto& row : rows) {
            // Rows after the first begin with a break, and the last, index 3, also ends with one
            // to set it off from the comment table.
            if (&row != &rows[0]) Write("<br>");
            Write("<b>");
            Write(row.first);
            Write("</b>");
            Write(Escape(row.second));
            if (&row == &rows[3]) Write("<br>");
            Write(kLF);
        }
    } else {
        for (const auto& row : rows) {
            Write(Blanks(8));
            Write(row.first);
            Write(row.second);
            Write(kLF);
        }
    }
    std::vector<const CMOXCodeReviewComment*> comments;
    // A separate list is sorted, so the file's own comments keep their order. The vector above
    // holds only pointers taken from this list, which must stay in scope until the comments are
    // written.
    CMOXCodeReviewCommentListShared sorted(file.m_comments);
    sorted.SetSortKey(m_options.sortByTimestamp ? 2 : 1);
    sorted.Sort();
    for (uint32_t i = 1; i <= sorted.GetCount(); ++i) {
        const CMOXCodeReviewComment* comment = sorted.FetchCodeReviewCommentAt(i);
        if (!comment) continue;
        // Each comment is tested against the option for its own state. With both options off
        // nothing is collected, and no table heading is written either.
        if (comment->m_addressed ? m_options.includeAddressed : m_options.includeUnaddressed)
            comments.push_back(comment);
    }
    if (!comments.empty()) {
        if (m_options.html)
            WriteCommentsHTML(file, comments.data(), static_cast<uint32_t>(comments.size()));
        else
            WriteCommentsText(file, comments.data(), static_cast<uint32_t>(comments.size()));
    }
    if (m_options.html) {
        Write("</p>");
        Write(kLF);
    } else {
        Write(kLF);
    }
    // The map is keyed by version number alone, so without this reset version 3 of the next file
    // would show this file's text. The paths also have to be forgotten once EndFile lets the
    // source drop the local files. A cancelled comment table still passes through here.
    m_versionPaths.clear();
    m_fileType.reset();
    m_source.EndFile();
}

// Gives text ready for the chosen format: in HTML it is already escaped, so the caller must write
// it as it is. A failed fetch also returns true, with a message in place of the lines, so the
// reader sees why they are absent.
bool CMOXCodeReviewReportFormatter::Contents(const CMOXCodeReviewFile& file,
                                             const CMOXCodeReviewComment& comment, CZQString& text) {
    if (!m_options.includeFileContents) return false;
    // Asked after the option check and then remembered, so the source is queried at most once in a
    // file section, and not at all when contents are switched off.
    if (!m_fileType) m_fileType = m_source.FileType(file);
    if (!IsTextFileType(*m_fileType) || !m_source.CanFetchVersions()) return false;
    CZQString local;
    // Starts as OK so that a version found in the map goes straight on to building the chunk.
    uint8_t status = kCmdStatusOK;
    auto known = m_versionPaths.find(comment.m_version);
    if (known != m_versionPaths.end()) {
        local = known->second;
    } else {
        // Each version once a file section; a failure is asked again.
        status = m_source.FetchVersion(file, comment.m_version, local);
        if (status == kCmdStatusOK) m_versionPaths[comment.m_version] = local;
    }
    if (status == kCmdStatusOK) {
        // The chunk is built anew for each comment, since two comments on the same version can
        // mark different ranges; only the fetched file is reused.
        text = BuildCommentedChunk(comment, local, m_options.contextLines, m_options.html);
        return true;
    }
    if (status == 5) {
        text = m_options.html ? "&lt;restricted&gt;" : "<restricted>";
        return true;
    }
    CZQString why;
    MOXGetDefaultErrorTextForCmdStatus(status, why);
    text = m_options.html ? "&lt;error getting file contents: " : "<error getting file contents: ";
    text += m_options.html ? Escape(why) : why;
    text += m_options.html ? "&gt;" : ">";
    return true;
}

void CMOXCodeReviewReportFormatter::WriteCommentsHTML(const CMOXCodeReviewFile& file,
                                                      const CMOXCodeReviewComment* const* comments,
                                                      uint32_t n) {
    Write(
        "<table><thead><tr class=ColumnHeaderClass><th>User</th><th>Date</th><th>Addressed by</th><th>Comment"
        "</th></tr></thead>");
    Write(kLF);
    for (uint32_t i = 0; i < n; ++i) {
        // Asked before Contents, so that a cancel spares the fetch for the next comment. The table
        // is still closed, and WriteDetailReview stops once this file's section has ended.
        if (!m_source.StillWanted()) {
            m_cancelled = true;
            break;
        }
        const CMOXCodeReviewComment& comment = *comments[i];
        CZQString content;
        const bool hasContent = Contents(file, comment, content);
        // Chosen once per comment and used for both its row and its content row, so the two share
        // a shade. The first comment, i = 0, takes DataRowClass.
        const char* rowClass = i % 2 == 0 ? "<tr class=DataRowClass>" : "<tr class=DataRowAltClass>";
        Write(rowClass);
        Write("<td class=\"DataCellClass\">");
        Write(Escape(UserOrUnknown(comment.m_author)));
        Write("</td><td class=\"DataCellClass\">");
        CZQString when;
        comment.m_date.GetShortDateTimeLocal(when, false, false);
        Write(Escape(when));
        Write("</td><td class=\"DataCellClass\">");
        CZQString by;
        // A comment nobody is known to have addressed gets a non-breaking space, so the cell is
        // not empty. An unknown author is instead named as such.
        if (m_source.UserName(comment.m_addressedBy, by) && !by.IsEmpty())
            Write(Escape(by));
        else
            Write("&nbsp;");
        Write("</td><td class=\"DataCellClassPre\">");
        // Needs no escaping, as it consists of fixed text and numbers.
        Write(Position(comment));
        Write("<br>");
        Write(Escape(comment.m_text));
        Write("</td></tr>");
        Write(kLF);
        if (hasContent) {
            Write(rowClass);
            Write("<td class=\"DataCellClassPre2\" colspan=4><pre>");
            // Contents has already escaped this and added the strong tags; escaping it again would
            // show them as text.
            Write(content);
            Write("</pre></td></tr>");
            Write(kLF);
        }
    }
    Write("</table>");
}

void CMOXCodeReviewReportFormatter::WriteCommentsText(const CMOXCodeReviewFile& file,
                                                      const CMOXCodeReviewComment* const* comments,
                                                      uint32_t n) {
    Write(Blanks(8));
    WritePadded("User", 30);
    WritePadded("Date", 24);
    WritePadded("Addressed by", 30);
    Write("Comment");
    Write(Blanks(5));
    Write(kLF);
    Write(Blanks(8));
    WritePadded("----", 30);
    WritePadded("----", 24);
    WritePadded("------------", 29);
    Write("-------");
    Write(Blanks(5));
    Write(kLF);
    // The sum of the left margin and the three columns before the comment: 8 + 30 + 24 + 30 = 92.
    // It has to change along with those widths.
    const CZQString indent = Blanks(92);
    for (uint32_t i = 0; i < n; ++i) {
        const CMOXCodeReviewComment& comment = *comments[i];
        CZQString content;
        const bool hasContent = Contents(file, comment, content);
        Write(Blanks(8));
        WritePadded(UserOrUnknown(comment.m_author), 30);
        CZQString when;
        comment.m_date.GetShortDateTimeLocal(when, false, false);
        WritePadded(when, 24);
        CZQString by;
        // An unknown user leaves the column blank, whatever the failed lookup may have put into
        // the name.
        if (!m_source.UserName(comment.m_addressedBy, by)) by = CZQString();
        WritePadded(by, 30);
        Write(Position(comment));
        Write(kLF);
        CZQString text(comment.m_text);
        CZQString lineBreak(kLF);
        lineBreak += indent;
        // Every line of the comment is indented, not just the first: "a", a line feed and "b"
        // become two lines that both start after 92 blanks, below the position text.
        text.ReplaceCharSequence(kLF, lineBreak.GetSafeStringPtr());
        Write(indent);
        Write(text);
        Write(kLF);
        Write(kLF);
        if (hasContent) {
            Write(content);
            Write(kLF);
            Write(kLF);
        }
    }
}

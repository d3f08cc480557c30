// Writes the code review report: the summary style (one row a review) or
// the detail style (a block a review, a section a file, the chosen comments
// with the commented lines of their version), as HTML or as blank-padded
// plain text, into a new temporary file. What the report needs from the
// client (user names, the reviews' files, branch names, file versions,
// progress) comes through a source. Every value of the HTML page is
// escaped, the style sheet cannot close its style element, and a report
// that could not be written whole or was cancelled leaves no file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "reports/CMOXReportFormatterFrame.h"

class CZQFile;
class CMOXCodeReview;
class CMOXCodeReviewComment;
class CMOXCodeReviewFile;
class CMOXCodeReviewFileList;
class CMOXCodeReviewList;

struct CMOXCodeReviewReportOptions {
    bool html = true;
    bool summary = true;
    bool includeAddressed = false;
    bool includeUnaddressed = true;
    bool sortByTimestamp = false;
    bool includeFileContents = true;
    uint32_t contextLines = 2;
    CZQString stylesheet;
    CZQString mainline;
    // The report date as it is shown.
    CZQString date;
};

class CMOXCodeReviewReportSource {
public:
    virtual ~CMOXCodeReviewReportSource();
    // The review's status with its file counts (BuildReviewStatus over the
    // files the client holds, or fetched).
    virtual CZQString ReviewStatus(const CMOXCodeReview& review) = 0;
    // The sorted names of the review's authors or reviewers, ", " between.
    virtual CZQString UserNames(const CMOXCodeReview& review, bool authors) = 0;
    // False when the user is not known.
    virtual bool UserName(uint32_t userID, CZQString& name) = 0;
    // The review's files as the server has them now (the caller owns the
    // list); null when the review has none or they could not be read.
    virtual CMOXCodeReviewFileList* FetchFiles(const CMOXCodeReview& review) = 0;
    // The name of the file's branch, "<restricted>" when unknown.
    virtual CZQString BranchText(const CMOXCodeReviewFile& file) = 0;
    // The file's type (enumMOXFileType) on the review's branch; asked once a
    // file section, and only when its contents are wanted.
    virtual int32_t FileType(const CMOXCodeReviewFile& file) = 0;
    // False when no version can be fetched at all (nothing is written).
    virtual bool CanFetchVersions() = 0;
    // The version's contents in a local file (kept until EndFile; asked
    // once a version and file section); a command status otherwise.
    virtual uint8_t FetchVersion(const CMOXCodeReviewFile& file, uint32_t version, CZQString& localPath) = 0;
    // The file's section is written: its fetched versions may go.
    virtual void EndFile() = 0;
    // Called before each review (and each file of the detail style); false
    // when the user cancelled.
    virtual bool Progress(uint32_t maximum, uint32_t value) = 0;
    // Called before each comment row of an HTML table; false when cancelled.
    virtual bool StillWanted() = 0;
};

class CMOXCodeReviewReportFormatter : public CMOXReportFormatterFrame {
public:
    // The lists stay the caller's; fileIDs and fileReviewIDs may be null
    // (see the detail style's file choice). An empty output path writes a
    // new temporary file.
    CMOXCodeReviewReportFormatter(const CMOXCodeReviewList& reviews, const CAdvDynamicArray* fileIDs,
                                  const CAdvDynamicArray* fileReviewIDs,
                                  const CMOXCodeReviewReportOptions& options,
                                  CMOXCodeReviewReportSource& source, CZQFile*& fileSlot,
                                  const CZQString& outputPath = CZQString());
    ~CMOXCodeReviewReportFormatter() override;

    // True when the report was written whole; false when it failed (the
    // reason in GetErrorText()) or was cancelled (WasCancelled(), no
    // error text): no file is left then and the slot is null.
    bool FormatReport();
    bool WasCancelled() const { return m_cancelled; }

    // The review status text, then "   (" unapproved and approved file
    // counts ")" when there are files.
    static CZQString BuildReviewStatus(int32_t status, const CMOXCodeReviewFileList* files);
    // The file's own status text, then its comment counts or "   (No comments)".
    static CZQString BuildFileStatus(const CMOXCodeReviewFile& file);
    // The numbered lines of the version file around the comment (the
    // context on both sides); in HTML the commented range is strong and
    // everything escaped. Empty when the file cannot be opened.
    static CZQString BuildCommentedChunk(const CMOXCodeReviewComment& comment, const CZQString& versionPath,
                                         uint32_t contextLines, bool html);
    // Ampersand, angle brackets and both quotes as entities.
    static CZQString Escape(const CZQString& text);
    // The style sheet with every "</" written "<\/", so that it cannot end
    // the style element it sits in.
    static CZQString GuardStylesheet(const CZQString& stylesheet);
    // Trimmed, line ends and tabs as blanks: one line of plain text.
    static CZQString OneLine(const CZQString& text);
    // File types whose versions are text (their contents are shown).
    static bool IsTextFileType(int32_t type);

private:
    void WriteSummaryHTML();
    void WriteSummaryText();
    void WriteDetail();
    void WriteDetailReview(const CMOXCodeReview& review, uint32_t position, uint32_t count);
    void WriteDetailFile(const CMOXCodeReviewFile& file);
    void WriteCommentsHTML(const CMOXCodeReviewFile& file, const CMOXCodeReviewComment* const* comments,
                           uint32_t n);
    void WriteCommentsText(const CMOXCodeReviewFile& file, const CMOXCodeReviewComment* const* comments,
                           uint32_t n);
    // The content row's text for the comment; false when none is written.
    bool Contents(const CMOXCodeReviewFile& file, const CMOXCodeReviewComment& comment, CZQString& text);
    void WriteHTMLHead(const char* title);
    void WritePadded(const CZQString& text, uint32_t width);
    CZQString Value(const CZQString& text) const { return m_options.html ? Escape(text) : text; }
    CZQString Due(const CMOXCodeReview& review) const;
    CZQString UserOrUnknown(uint32_t id);

    const CMOXCodeReviewList& m_reviews;
    const CAdvDynamicArray* m_fileIDs;
    const CAdvDynamicArray* m_fileReviewIDs;
    CMOXCodeReviewReportOptions m_options;
    CMOXCodeReviewReportSource& m_source;
    CZQFile*& m_slot;
    bool m_cancelled = false;
    // The current file section's fetched versions: version -> local file.
    std::map<uint32_t, CZQString> m_versionPaths;
    // The current file section's type, once asked.
    std::optional<int32_t> m_fileType;
};

// tmox addcodereview (alias acr) creates a code review in a mainline with a
// name, notes, authors and reviewers given by user name; tmox lscodereview
// (alias lcr) lists a mainline's unapproved (or, with -v, approved) reviews,
// optionally of one author, or shows one review with its files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCLIMessageBuffer;
class CMOXCodeReview;
class CMOXCodeReviewList;
class CMOXCodeReviewFileList;
struct CMOXUserSummaryEntry;

// The code review a check-in or an add joins: 0xFFFFFFFF none; 0 creates one
// with the notes (reviewID becomes its id); any other id must name a review
// that is not approved. A failure sets the command status and appends "Error
// adding new code review: " or "Error validating code review: " and the
// reason to the message.
bool CLIPrepareCodeReview(const CZQString& mainline, const CZQString& notes, uint32_t& reviewID,
                          CMOXCLIMessageBuffer& message, uint8_t& commandStatus);

class CMOXCLIAddCodeReview : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static constexpr uint32_t kMaxNameBytes = 255;
    static constexpr uint32_t kMaxNotesBytes = 1024;

    CMOXCLIAddCodeReview();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& ReviewName() const { return m_reviewName; }
    const CZQStringList& Authors() const { return m_authors; }
    const CZQStringList& Reviewers() const { return m_reviewers; }

private:
    CZQString m_reviewName;
    CZQString m_notes;
    CZQString m_mainline;
    CZQStringList m_authors;
    CZQStringList m_reviewers;
};

class CMOXCLILsCodeReview : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLILsCodeReview();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The review list fitted into 79 columns (Review ID, Name, Notes).
    static void FormatReviewList(const CMOXCodeReviewList& reviews, CZQString& out);
    // One review's details and the table of its files.
    static void FormatReviewDetails(const CMOXCodeReview& review, const CMOXCodeReviewFileList* files,
                                    const std::vector<CMOXUserSummaryEntry>& users, CZQString& out);

private:
    bool ShowReview(const std::vector<CMOXUserSummaryEntry>& users);
    bool ListReviews(const std::vector<CMOXUserSummaryEntry>& users);

    CZQString m_reviewID;
    CZQString m_mainline;
    CZQString m_author;
    bool m_approved = false;
};

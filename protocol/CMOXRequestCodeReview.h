// Code review messages: listing, fetching, creating, editing, starting and
// deleting reviews, adding and removing review files, marking files reviewed,
// adding, moving and deleting comments, a review's history, a file's
// comments, linking a changelist, the repositories' review settings and the
// content differences of a review file. Every request starts with the
// mainline. Optional records travel behind a presence byte; a record the
// message read is owned by it, one a sender set stays the sender's unless
// adopted. Messages without a reply class of their own get a plain reply.
#pragma once

#include <cstdint>

#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewEvent.h"
#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXRule.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequestGen.h"

// Type 1799: mainline, u8 presence and the filter rules.
class CMOXRequestGetCodeReviewList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1799;
    CMOXRequestGetCodeReviewList();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    CZQOptionalRecord<CMOXRuleList> m_filter;
};

// Type 1799: u8 presence and the review list.
class CMOXRequestGetCodeReviewListResp : public CZQRequestResponse {
public:
    CMOXRequestGetCodeReviewListResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXCodeReviewList> m_reviews;
};

// Type 1797: mainline, u32 review id, u8 first option, u8 with files.
class CMOXRequestGetCodeReview : public CZQRequest {
public:
    static constexpr uint16_t kType = 1797;
    CMOXRequestGetCodeReview();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint8_t m_firstOption = 0;
    uint8_t m_withFiles = 1;
};

// Type 1797: u8 presence and the review's members, u8 presence and the files.
class CMOXRequestGetCodeReviewResp : public CZQRequestResponse {
public:
    CMOXRequestGetCodeReviewResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXCodeReview> m_review;
    CZQOptionalRecord<CMOXCodeReviewFileList> m_files;
};

// Type 1798: mainline, u32 review id.
class CMOXRequestGetCodeReviewHistory : public CZQRequest {
public:
    static constexpr uint16_t kType = 1798;
    CMOXRequestGetCodeReviewHistory();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
};

// Type 1798: u8 presence and the event list.
class CMOXRequestGetCodeReviewHistoryResp : public CZQRequestResponse {
public:
    CMOXRequestGetCodeReviewHistoryResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXCodeReviewEventList> m_events;
};

// Type 1800: mainline, u8 presence and the review's members; a new record id
// creates a review.
class CMOXRequestAddEditCodeReview : public CZQRequest {
public:
    static constexpr uint16_t kType = 1800;
    CMOXRequestAddEditCodeReview();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    CZQOptionalRecord<CMOXCodeReview> m_review;
};

// Type 1800: u32 review id, text.
class CMOXRequestAddEditCodeReviewResp : public CZQRequestResponse {
public:
    CMOXRequestAddEditCodeReviewResp();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_reviewID = 0xFFFFFFFFu;
    CZQString m_text;
};

// Type 1801: mainline, u32 review id.
class CMOXRequestDeleteCodeReview : public CZQRequest {
public:
    static constexpr uint16_t kType = 1801;
    CMOXRequestDeleteCodeReview();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
};

// Type 1805: mainline, u32 review id, date-time due, notes, reviewer ids.
class CMOXRequestStartCodeReview : public CZQRequest {
public:
    static constexpr uint16_t kType = 1805;
    CMOXRequestStartCodeReview();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    CVRDateTime m_dueDate;
    CZQString m_notes;
    CAdvDynamicArray m_reviewers{4};
};

// Type 1802: mainline, u32 review id, u32 branch id, u32 branch file id,
// repository, file name, versions.
class CMOXRequestAddCodeReviewFileVersions : public CZQRequest {
public:
    static constexpr uint16_t kType = 1802;
    CMOXRequestAddCodeReviewFileVersions();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint32_t m_branchID = 0xFFFFFFFFu;
    uint32_t m_branchFileID = 0xFFFFFFFFu;
    CZQString m_repository;
    CZQString m_fileName;
    CAdvDynamicArray m_versions{4};
};

// Type 1803: mainline, u32 review id, u32 review file id.
class CMOXRequestDeleteCodeReviewFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1803;
    CMOXRequestDeleteCodeReviewFile();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
};

// Type 1806: mainline, u32 review id, u32 reviewer id, reserved text, u8
// complete (1 mark, 0 clear), review file ids.
class CMOXRequestMarkFileReviewComplete : public CZQRequest {
public:
    static constexpr uint16_t kType = 1806;
    CMOXRequestMarkFileReviewComplete();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint32_t m_reviewerID = 0xFFFFFFFFu;
    CZQString m_reservedText;
    uint8_t m_complete = 1;
    CAdvDynamicArray m_reviewFileIDs{4};
};

// Type 1804: mainline, u32 review file id, u8 presence and the comment's
// members; a new record id adds a comment.
class CMOXRequestAddEditCodeReviewComment : public CZQRequest {
public:
    static constexpr uint16_t kType = 1804;
    CMOXRequestAddEditCodeReviewComment();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
    CZQOptionalRecord<CMOXCodeReviewComment> m_comment;
};

// Type 1816: mainline, u32 review file id, u32 comment id, u32 version, u32
// start line, start column, end line, end column.
class CMOXRequestMoveCodeReviewComment : public CZQRequest {
public:
    static constexpr uint16_t kType = 1816;
    CMOXRequestMoveCodeReviewComment();
    TMOX_GEN_MESSAGE_OPS;
    // The comment's id, version and position.
    void SetFromComment(const CMOXCodeReviewComment& comment);

    CZQString m_mainline;
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
    uint32_t m_commentID = 0xFFFFFFFFu;
    uint32_t m_version = 0;
    uint32_t m_startLine = 0;
    uint32_t m_startColumn = 0;
    uint32_t m_endLine = 0;
    uint32_t m_endColumn = 0;
};

// Type 1817: mainline, u32 review file id, u32 comment id.
class CMOXRequestDeleteCodeReviewComment : public CZQRequest {
public:
    static constexpr uint16_t kType = 1817;
    CMOXRequestDeleteCodeReviewComment();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
    uint32_t m_commentID = 0xFFFFFFFFu;
};

// Type 1808: mainline, repository, file name, u8 flag.
class CMOXRequestGetCodeReviewCommentList : public CZQRequest {
public:
    static constexpr uint16_t kType = 1808;
    CMOXRequestGetCodeReviewCommentList();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    CZQString m_repository;
    CZQString m_fileName;
    uint8_t m_flag = 1;
};

// Type 1808: u8 presence and the comment list.
class CMOXRequestGetCodeReviewCommentListResp : public CZQRequestResponse {
public:
    CMOXRequestGetCodeReviewCommentListResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXCodeReviewCommentList> m_comments;
};

// Type 1810: mainline, u32 review id, u32 changelist id.
class CMOXRequestSetCodeReviewForChangelist : public CZQRequest {
public:
    static constexpr uint16_t kType = 1810;
    CMOXRequestSetCodeReviewForChangelist();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewID = 0xFFFFFFFFu;
    uint32_t m_changelistID = 0xFFFFFFFFu;
};

// Type 1807: mainline, repository paths.
class CMOXRequestGetCodeReviewRepoSettings : public CZQRequest {
public:
    static constexpr uint16_t kType = 1807;
    CMOXRequestGetCodeReviewRepoSettings();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    CZQStringList m_repositories;
};

// Type 1807: text list, u8 presence and the settings list.
class CMOXRequestGetCodeReviewRepoSettingsResp : public CZQRequestResponse {
public:
    CMOXRequestGetCodeReviewRepoSettingsResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQStringList m_texts;
    CZQOptionalRecord<CMOXCodeReviewRepoSettingsList> m_settings;
};

// Type 1811: mainline, u32 review file id, first and second version, i32
// algorithm, u8 ignore case, u8 ignore all white space, u8 ignore white-space
// amount.
class CMOXRequestGetContentDiffForCodeReviewFile : public CZQRequest {
public:
    static constexpr uint16_t kType = 1811;
    CMOXRequestGetContentDiffForCodeReviewFile();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_mainline;
    uint32_t m_reviewFileID = 0xFFFFFFFFu;
    CZQString m_firstVersion;
    CZQString m_secondVersion;
    int32_t m_algorithm = 0;
    uint8_t m_ignoreCase = 0;
    uint8_t m_ignoreAllWhiteSpace = 0;
    uint8_t m_ignoreWhiteSpaceAmount = 0;
};

// Type 1811: u8 presence and the content-difference list.
class CMOXRequestGetContentDiffForCodeReviewFileResp : public CZQRequestResponse {
public:
    CMOXRequestGetContentDiffForCodeReviewFileResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXContentDifferenceList> m_differences;
};

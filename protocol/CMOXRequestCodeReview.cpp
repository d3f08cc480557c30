/*
 * Transports code review data: lists, single reviews, history, comments, repository settings and
 * content differences, with the requests that change them. A request is cleared by its
 * constructor, filled through its members, written in a fixed order and read back in that order
 * after another clear. Responses put the base response's fields in front of their own when writing
 * and reading. Optional records and lists go through shared helpers, and a reader returns 1 when
 * one of these fails, otherwise 0. After a 1, fields read earlier are already filled in, so the
 * object should not be taken as complete.
 */
#include "protocol/CMOXRequestCodeReview.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

namespace {

// The casts in this helper and the next pick the buffer's operator for that exact type, which
// keeps the field widths independent of how the callers' arguments would be promoted.
void PutU32(CZQReqBuffer& buffer, uint32_t v) { buffer += static_cast<unsigned int>(v); }
void PutU8(CZQReqBuffer& buffer, uint8_t v) { buffer += static_cast<unsigned char>(v); }

// A record written as its members behind a presence byte.
template <class T>
void WriteMembers(CZQReqBuffer& buffer, const CZQOptionalRecord<T>& record) {
    // Without a record the output is the single byte 0. With one it is 1 followed by the members,
    // so the reader knows whether to create an object.
    PutU8(buffer, record.Get() ? 1 : 0);
    if (record.Get()) record.Get()->WriteMembersToReqBuffer(buffer);
}

// Counterpart of WriteMembers: the first lambda creates the record and the second fills it from
// its members. False means the payload could not be read, which the callers turn into a return
// value of 1.
template <class T>
bool ReadMembers(CZQReqBuffer& buffer, CZQOptionalRecord<T>& record) {
    return MOXOptionalPayload::Read(
        buffer, record, [] { return new T(); }, [](T& r, CZQReqBuffer& b) { return r.ReadMembersFromReqBuffer(b); });
}

}  // namespace

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewList::CMOXRequestGetCodeReviewList() : CZQRequest(kType) { ClearRequestDetails(); }

// The constructor calls this method too. During construction a virtual call resolves to this
// class, so an override in a derived class would not run at that point.
bool CMOXRequestGetCodeReviewList::ClearRequestDetails() {
    m_mainline = "";
    m_filter.Reset();
    return true;
}

int CMOXRequestGetCodeReviewList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    // A filter that was never set is legal; the helper handles the null pointer that Get then
    // returns.
    SerializeUtils::WriteIfExists(m_filter.Get(), buffer);
    return 0;
}

int CMOXRequestGetCodeReviewList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Clearing first drops a filter from an earlier message, so it can't be mistaken for part of
    // this one if the read below fails.
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    if (!MOXOptionalPayload::ReadList(buffer, m_filter)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewListResp::CMOXRequestGetCodeReviewListResp() : CZQRequestResponse(CMOXRequestGetCodeReviewList::kType) {}

// The base part must be cleared as well, or the outcome of an earlier exchange would remain beside
// an empty review list.
bool CMOXRequestGetCodeReviewListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_reviews.Reset();
    return true;
}

int CMOXRequestGetCodeReviewListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_reviews.Get(), buffer);
    return 0;
}

// Unlike the request readers, the response readers do not clear first. A clear placed after the
// base read would also reset the base part, because ClearRequestDetails calls the base version.
int CMOXRequestGetCodeReviewListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_reviews)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReview::CMOXRequestGetCodeReview() : CZQRequest(kType) { ClearRequestDetails(); }

// A cleared request names no review but has m_withFiles switched on; a sender that does not want
// that must set it to 0 itself.
bool CMOXRequestGetCodeReview::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_firstOption = 0;
    m_withFiles = 1;
    return true;
}

int CMOXRequestGetCodeReview::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    PutU8(buffer, m_firstOption);
    PutU8(buffer, m_withFiles);
    return 0;
}

// Both option bytes are overwritten with what the buffer yields, so the 1 that the clear puts in
// m_withFiles does not act as a default for incoming messages.
int CMOXRequestGetCodeReview::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_firstOption = ZQReadU8(buffer);
    m_withFiles = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewResp::CMOXRequestGetCodeReviewResp() : CZQRequestResponse(CMOXRequestGetCodeReview::kType) {}

bool CMOXRequestGetCodeReviewResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_review.Reset();
    m_files.Reset();
    return true;
}

int CMOXRequestGetCodeReviewResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The review goes out through the member form and the files through the list form. The reader
    // has to use the matching helper for each, in this order.
    WriteMembers(buffer, m_review);
    SerializeUtils::WriteIfExists(m_files.Get(), buffer);
    return 0;
}

int CMOXRequestGetCodeReviewResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The file list starts where the review ends, so a review that does not read ends the method
    // before m_files is touched.
    if (!ReadMembers(buffer, m_review)) return 1;
    if (!MOXOptionalPayload::ReadList(buffer, m_files)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewHistory::CMOXRequestGetCodeReviewHistory() : CZQRequest(kType) { ClearRequestDetails(); }

// History is asked for by mainline and review id; 0xFFFFFFFF means that no review has been chosen
// yet.
bool CMOXRequestGetCodeReviewHistory::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestGetCodeReviewHistory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    return 0;
}

// Clears, then reads the string and the id in the order they were written. An id of 7 takes this
// path: PutU32 appends it behind the mainline and ZQReadU32 returns 7 here.
int CMOXRequestGetCodeReviewHistory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewHistoryResp::CMOXRequestGetCodeReviewHistoryResp() : CZQRequestResponse(CMOXRequestGetCodeReviewHistory::kType) {}

// Resetting m_events brings back the state without a list, which is not the same as a list with no
// entries: the writer passes a null pointer on for the former.
bool CMOXRequestGetCodeReviewHistoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_events.Reset();
    return true;
}

int CMOXRequestGetCodeReviewHistoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_events.Get(), buffer);
    return 0;
}

// A 1 returned from here concerns the event list, as the result of the base read is not looked at.
int CMOXRequestGetCodeReviewHistoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_events)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddEditCodeReview::CMOXRequestAddEditCodeReview() : CZQRequest(kType) { ClearRequestDetails(); }

// The review is reset to absent, not to a blank record, so a cleared request is written with
// presence byte 0.
bool CMOXRequestAddEditCodeReview::ClearRequestDetails() {
    m_mainline = "";
    m_review.Reset();
    return true;
}

// The writer does not tell adding from editing; whatever separates the two has to be in the
// review's own members.
int CMOXRequestAddEditCodeReview::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    WriteMembers(buffer, m_review);
    return 0;
}

int CMOXRequestAddEditCodeReview::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    // An absent review is not a failure by itself: the presence byte decides whether members are
    // read, and the receiver must check that m_review holds a record before using it.
    if (!ReadMembers(buffer, m_review)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddEditCodeReviewResp::CMOXRequestAddEditCodeReviewResp() : CZQRequestResponse(CMOXRequestAddEditCodeReview::kType) {}

// The id goes back to 0xFFFFFFFF, so a reused reply does not show the review id of the previous
// answer.
bool CMOXRequestAddEditCodeReviewResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_reviewID = 0xFFFFFFFFu;
    m_text = "";
    return true;
}

int CMOXRequestAddEditCodeReviewResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    PutU32(buffer, m_reviewID);
    buffer += m_text;
    return 0;
}

// Holds no optional payload, so there is no failing branch: a missing id is covered by the
// fallback, and the method returns 0.
int CMOXRequestAddEditCodeReviewResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_text);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteCodeReview::CMOXRequestDeleteCodeReview() : CZQRequest(kType) { ClearRequestDetails(); }

// Has to leave the id at a value that names no review, since a stale one would direct the next
// deletion at the wrong record.
bool CMOXRequestDeleteCodeReview::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDeleteCodeReview::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    return 0;
}

// Same two-field layout as the history request; what sets the messages apart is the request type,
// not the content.
int CMOXRequestDeleteCodeReview::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestStartCodeReview::CMOXRequestStartCodeReview() : CZQRequest(kType) { ClearRequestDetails(); }

// Besides the strings and the id, the due date must be explicitly unset and the reviewers removed,
// otherwise a reused request would start a review with the former date and people.
bool CMOXRequestStartCodeReview::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_dueDate.UnsetDateTime();
    m_notes = "";
    m_reviewers.RemoveItemsAt(m_reviewers.GetCount(), 1);
    return true;
}

int CMOXRequestStartCodeReview::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    // The date is written with the stream operator and read with GetDetail. The check-out reply
    // uses the date's own WriteToReqBuffer and ReadFromReqBuffer instead; don't mix a method of
    // one pair with one of the other.
    buffer += m_dueDate;
    buffer += m_notes;
    m_reviewers.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestStartCodeReview::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_dueDate);
    buffer.GetDetail(m_notes);
    // The reviewer array is the last field, and the result of reading it is not passed on, so a
    // return of 0 does not prove that it arrived whole.
    m_reviewers.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddCodeReviewFileVersions::CMOXRequestAddCodeReviewFileVersions() : CZQRequest(kType) { ClearRequestDetails(); }

// Three separate ids are reset here: the review, the branch and the file in that branch. The
// versions belong to the one file named by these fields, so they have to go too.
bool CMOXRequestAddCodeReviewFileVersions::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_branchID = 0xFFFFFFFFu;
    m_branchFileID = 0xFFFFFFFFu;
    m_repository = "";
    m_fileName = "";
    m_versions.RemoveItemsAt(m_versions.GetCount(), 1);
    return true;
}

int CMOXRequestAddCodeReviewFileVersions::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    // Three values of equal width follow one another. With review 7, branch 3 and branch file 42,
    // a reader that swapped the first two would take 3 for the review and 7 for the branch without
    // noticing.
    PutU32(buffer, m_reviewID);
    PutU32(buffer, m_branchID);
    PutU32(buffer, m_branchFileID);
    buffer += m_repository;
    buffer += m_fileName;
    m_versions.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestAddCodeReviewFileVersions::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_branchID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_branchFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_fileName);
    // The versions come after both strings. Inserting a field ahead of them on one side alone
    // would make the array start in the wrong place.
    m_versions.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteCodeReviewFile::CMOXRequestDeleteCodeReviewFile() : CZQRequest(kType) { ClearRequestDetails(); }

// m_reviewFileID identifies the file's entry in the review and is kept apart from the review's own
// id; both are needed to fill in this request.
bool CMOXRequestDeleteCodeReviewFile::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_reviewFileID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDeleteCodeReviewFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    PutU32(buffer, m_reviewFileID);
    return 0;
}

// Review id first, entry id second: both have the same width and fallback, so a swap would not
// show up as a read error.
int CMOXRequestDeleteCodeReviewFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_reviewFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestMarkFileReviewComplete::CMOXRequestMarkFileReviewComplete() : CZQRequest(kType) { ClearRequestDetails(); }

// The completion flag starts at 1, so a new request marks files as complete unless the sender sets
// it to 0. The file id array starts empty and has to be filled.
bool CMOXRequestMarkFileReviewComplete::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_reviewerID = 0xFFFFFFFFu;
    m_reservedText = "";
    m_complete = 1;
    m_reviewFileIDs.RemoveItemsAt(m_reviewFileIDs.GetCount(), 1);
    return true;
}

int CMOXRequestMarkFileReviewComplete::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewID);
    PutU32(buffer, m_reviewerID);
    // This text takes its place in the message even when it is empty. Leaving it out would make
    // the reader take the completion byte for the start of the string.
    buffer += m_reservedText;
    PutU8(buffer, m_complete);
    m_reviewFileIDs.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestMarkFileReviewComplete::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_reviewerID = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_reservedText);
    // The byte is stored as it comes; the 1 set by the clear above is replaced.
    m_complete = ZQReadU8(buffer);
    m_reviewFileIDs.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestAddEditCodeReviewComment::CMOXRequestAddEditCodeReviewComment() : CZQRequest(kType) { ClearRequestDetails(); }

// The comment hangs on a file of the review, so the request holds that file's id and no review id.
// Resetting the record releases the comment from its last use.
bool CMOXRequestAddEditCodeReviewComment::ClearRequestDetails() {
    m_mainline = "";
    m_reviewFileID = 0xFFFFFFFFu;
    m_comment.Reset();
    return true;
}

int CMOXRequestAddEditCodeReviewComment::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewFileID);
    // A missing comment still produces the presence byte, which keeps the message readable.
    WriteMembers(buffer, m_comment);
    return 0;
}

int CMOXRequestAddEditCodeReviewComment::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    // Returning 1 here leaves the mainline and file id already set from the new message, so
    // callers must go by the return value and not by those fields.
    if (!ReadMembers(buffer, m_comment)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestMoveCodeReviewComment::CMOXRequestMoveCodeReviewComment() : CZQRequest(kType) { ClearRequestDetails(); }

// The ids are cleared to 0xFFFFFFFF, but version and positions to 0; the reader uses the same
// values as its fallbacks.
bool CMOXRequestMoveCodeReviewComment::ClearRequestDetails() {
    m_mainline = "";
    m_reviewFileID = 0xFFFFFFFFu;
    m_commentID = 0xFFFFFFFFu;
    m_version = 0;
    m_startLine = 0;
    m_startColumn = 0;
    m_endLine = 0;
    m_endColumn = 0;
    return true;
}

int CMOXRequestMoveCodeReviewComment::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewFileID);
    PutU32(buffer, m_commentID);
    // Five plain 32-bit values follow the ids: version, start line, start column, end line, end
    // column. Line comes before column at both ends, and the reader relies on it.
    PutU32(buffer, m_version);
    PutU32(buffer, m_startLine);
    PutU32(buffer, m_startColumn);
    PutU32(buffer, m_endLine);
    PutU32(buffer, m_endColumn);
    return 0;
}

int CMOXRequestMoveCodeReviewComment::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_commentID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_version = ZQReadU32(buffer, 0);
    m_startLine = ZQReadU32(buffer, 0);
    m_startColumn = ZQReadU32(buffer, 0);
    m_endLine = ZQReadU32(buffer, 0);
    m_endColumn = ZQReadU32(buffer, 0);
    return 0;
}

void CMOXRequestMoveCodeReviewComment::SetFromComment(const CMOXCodeReviewComment& comment) {
    m_commentID = comment.GetDBRecordID();
    m_version = comment.m_version;
    m_startLine = comment.m_startLine;
    m_startColumn = comment.m_startColumn;
    m_endLine = comment.m_endLine;
    m_endColumn = comment.m_endColumn;
}

// ---------------------------------------------------------------------------

CMOXRequestDeleteCodeReviewComment::CMOXRequestDeleteCodeReviewComment() : CZQRequest(kType) { ClearRequestDetails(); }

// Without valid ids in both fields the request points at no comment; the sender sets the file's id
// as well as the comment's.
bool CMOXRequestDeleteCodeReviewComment::ClearRequestDetails() {
    m_mainline = "";
    m_reviewFileID = 0xFFFFFFFFu;
    m_commentID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestDeleteCodeReviewComment::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewFileID);
    PutU32(buffer, m_commentID);
    return 0;
}

// Reads the same leading fields as the move request, file id before comment id, but nothing
// follows them.
int CMOXRequestDeleteCodeReviewComment::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_commentID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewCommentList::CMOXRequestGetCodeReviewCommentList() : CZQRequest(kType) { ClearRequestDetails(); }

// This request finds its file by repository and name instead of by id. m_flag starts at 1, so a
// sender that wants it off must say so.
bool CMOXRequestGetCodeReviewCommentList::ClearRequestDetails() {
    m_mainline = "";
    m_repository = "";
    m_fileName = "";
    m_flag = 1;
    return true;
}

int CMOXRequestGetCodeReviewCommentList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += m_repository;
    buffer += m_fileName;
    PutU8(buffer, m_flag);
    return 0;
}

int CMOXRequestGetCodeReviewCommentList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    buffer.GetDetail(m_repository);
    buffer.GetDetail(m_fileName);
    // Whatever byte arrives replaces the initial 1, zero included.
    m_flag = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewCommentListResp::CMOXRequestGetCodeReviewCommentListResp() : CZQRequestResponse(CMOXRequestGetCodeReviewCommentList::kType) {}

// The comment list is released along with the base state, so a pointer obtained earlier from
// m_comments.Get() must not be used after this call if the record owned the list.
bool CMOXRequestGetCodeReviewCommentListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_comments.Reset();
    return true;
}

int CMOXRequestGetCodeReviewCommentListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_comments.Get(), buffer);
    return 0;
}

// Base fields first, then the optional list. An absent list and an empty one can both come with a
// return of 0, so check the pointer before going through the comments.
int CMOXRequestGetCodeReviewCommentListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_comments)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestSetCodeReviewForChangelist::CMOXRequestSetCodeReviewForChangelist() : CZQRequest(kType) { ClearRequestDetails(); }

// Both sides of the link are reset, so neither an old review nor an old changelist can slip into
// the next request.
bool CMOXRequestSetCodeReviewForChangelist::ClearRequestDetails() {
    m_mainline = "";
    m_reviewID = 0xFFFFFFFFu;
    m_changelistID = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestSetCodeReviewForChangelist::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    // Review before changelist: linking review 5 to changelist 90 sends 5, then 90, and reversed
    // reading would link 90 to 5.
    PutU32(buffer, m_reviewID);
    PutU32(buffer, m_changelistID);
    return 0;
}

int CMOXRequestSetCodeReviewForChangelist::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewID = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_changelistID = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewRepoSettings::CMOXRequestGetCodeReviewRepoSettings() : CZQRequest(kType) { ClearRequestDetails(); }

// The repository names are held in a list of owned strings, so clearing deletes the strings
// together with their entries.
bool CMOXRequestGetCodeReviewRepoSettings::ClearRequestDetails() {
    m_mainline = "";
    m_repositories.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestGetCodeReviewRepoSettings::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    m_repositories.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetCodeReviewRepoSettings::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    // The list was emptied at the top of the method, so names from an earlier request do not
    // remain among those read now.
    m_repositories.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetCodeReviewRepoSettingsResp::CMOXRequestGetCodeReviewRepoSettingsResp() : CZQRequestResponse(CMOXRequestGetCodeReviewRepoSettings::kType) {}

// Texts and settings are cleared together, because a reply is filled with both and remnants of one
// would not fit the other.
bool CMOXRequestGetCodeReviewRepoSettingsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_texts.EmptyListAndDeleteContents();
    m_settings.Reset();
    return true;
}

int CMOXRequestGetCodeReviewRepoSettingsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The text list is written unconditionally, even when empty, while the settings go through the
    // helper for optional lists.
    m_texts.WriteToReqBuffer(buffer);
    SerializeUtils::WriteIfExists(m_settings.Get(), buffer);
    return 0;
}

int CMOXRequestGetCodeReviewRepoSettingsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_texts.ReadFromReqBuffer(buffer);
    // When the settings fail to read, m_texts already holds the new entries, so a caller that gets
    // 1 should discard the reply as a whole.
    if (!MOXOptionalPayload::ReadList(buffer, m_settings)) return 1;
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetContentDiffForCodeReviewFile::CMOXRequestGetContentDiffForCodeReviewFile() : CZQRequest(kType) { ClearRequestDetails(); }

// The versions to compare are strings, unlike the numeric version in the move request. The
// algorithm starts at 0 and the three ignore options are off.
bool CMOXRequestGetContentDiffForCodeReviewFile::ClearRequestDetails() {
    m_mainline = "";
    m_reviewFileID = 0xFFFFFFFFu;
    m_firstVersion = "";
    m_secondVersion = "";
    m_algorithm = 0;
    m_ignoreCase = 0;
    m_ignoreAllWhiteSpace = 0;
    m_ignoreWhiteSpaceAmount = 0;
    return true;
}

int CMOXRequestGetContentDiffForCodeReviewFile::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    PutU32(buffer, m_reviewFileID);
    buffer += m_firstVersion;
    buffer += m_secondVersion;
    // The algorithm is sent as a signed int, not through PutU32, to match the int pointer that the
    // reader gives to GetDetail.
    buffer += static_cast<int>(m_algorithm);
    PutU8(buffer, m_ignoreCase);
    PutU8(buffer, m_ignoreAllWhiteSpace);
    PutU8(buffer, m_ignoreWhiteSpaceAmount);
    return 0;
}

int CMOXRequestGetContentDiffForCodeReviewFile::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ClearRequestDetails();
    buffer.GetDetail(m_mainline);
    m_reviewFileID = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_firstVersion);
    buffer.GetDetail(m_secondVersion);
    {
        // A scoped local receives the signed number because GetDetail stores through an int
        // pointer. It starts at 0, the cleared value of m_algorithm, in case nothing is stored.
        int v = 0;
        buffer.GetDetail(&v);
        m_algorithm = v;
    }
    // Three flag bytes in a row: case, all white space, amount of white space. Turning on the
    // second alone sends 0, 1, 0, so a changed order would silently select another option.
    m_ignoreCase = ZQReadU8(buffer);
    m_ignoreAllWhiteSpace = ZQReadU8(buffer);
    m_ignoreWhiteSpaceAmount = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetContentDiffForCodeReviewFileResp::CMOXRequestGetContentDiffForCodeReviewFileResp() : CZQRequestResponse(CMOXRequestGetContentDiffForCodeReviewFile::kType) {}

// Drops the differences of the previous comparison, so they can't be shown for another pair of
// versions.
bool CMOXRequestGetContentDiffForCodeReviewFileResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_differences.Reset();
    return true;
}

int CMOXRequestGetContentDiffForCodeReviewFileResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_differences.Get(), buffer);
    return 0;
}

int CMOXRequestGetContentDiffForCodeReviewFileResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The differences are the one field of this reply after the base part, so a 1 from here means
    // that there is no usable comparison result.
    if (!MOXOptionalPayload::ReadList(buffer, m_differences)) return 1;
    return 0;
}

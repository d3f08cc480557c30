// Code review records for the list model tests, and a document whose cache
// knows the users ann (2, the current user), Carl (3) and Dana (4) without a
// server.
#pragma once

#include <QModelIndex>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRule.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ClientDocSupport.h"

namespace crtest {

// Builds code review records in memory from the bottom up: comments go into a file, files and
// reviews into their lists, with user ids turned into arrays on the way. Except for the mainline,
// which comes back in a unique_ptr, the builders return raw pointers to new objects and keep no
// hold on them. The offline document fills its cache with users, the current user and rights, so
// the ids used in the records can match cached users.
constexpr uint32_t kAnn = 2;
constexpr uint32_t kCarl = 3;
constexpr uint32_t kDana = 4;
// An id that OfflineDoc gives to no user, for records that name someone the cache does not know.
constexpr uint32_t kNobody = 99;

inline CAdvDynamicArray Ids(std::initializer_list<uint32_t> ids) {
    CAdvDynamicArray array(4);
    for (uint32_t id : ids) array.AddUInt32(id);
    return array;
}

// hasFiles only sets the flag. The files themselves are built apart, with File and Files.
inline CMOXCodeReview* Review(uint32_t id, const char* name, int32_t status,
                              std::initializer_list<uint32_t> authors = {},
                              std::initializer_list<uint32_t> reviewers = {}, const char* notes = "",
                              bool hasFiles = false) {
    auto* review = new CMOXCodeReview();
    review->SetDBRecordID(id);
    review->m_name = name;
    review->m_notes = notes;
    review->m_status = status;
    review->m_authors = Ids(authors);
    review->m_reviewers = Ids(reviewers);
    review->m_hasFiles = hasFiles;
    return review;
}

// addressed and addressedBy are set independently: passing true for the first alone leaves
// addressedBy at 0xFFFFFFFF.
inline CMOXCodeReviewComment* Comment(uint32_t id, uint32_t author, bool addressed = false, uint32_t startLine = 0,
                                      uint32_t startColumn = 0, uint32_t addressedBy = 0xFFFFFFFFu) {
    auto* comment = new CMOXCodeReviewComment();
    comment->SetDBRecordID(id);
    comment->m_author = author;
    comment->m_addressed = addressed;
    comment->m_addressedBy = addressedBy;
    comment->m_version = 3;
    comment->m_startLine = startLine;
    comment->m_startColumn = startColumn;
    // The date follows the id, so id 5 gives 1700000005 seconds and a higher id gives a later
    // comment.
    comment->m_date.SetBaseDateTimeFromDouble(1700000000 + id);
    comment->m_text = "look here";
    return comment;
}

// reviewers: (user, complete).
inline CMOXCodeReviewFile* File(uint32_t id, const char* repository, const char* name, int32_t status,
                                std::initializer_list<std::pair<uint32_t, bool>> reviewers = {},
                                std::initializer_list<CMOXCodeReviewComment*> comments = {},
                                std::initializer_list<uint32_t> versions = {1}) {
    auto* file = new CMOXCodeReviewFile();
    file->SetDBRecordID(id);
    file->m_branch = 0;
    // Kept apart from the record id, so that mixing up the two shows: record 7 has branch file
    // 1007.
    file->m_branchFile = 1000 + id;
    file->m_repository = repository;
    file->m_fileName = name;
    file->m_status = status;
    for (uint32_t v : versions) file->m_versions.AddUInt32(v);
    // A pair {3, true} becomes a reviewer entry with user 3 and m_reviewComplete 1.
    for (const auto& r : reviewers) {
        auto* reviewer = new CMOXCodeReviewFileReviewer();
        reviewer->m_user = r.first;
        reviewer->m_reviewComplete = r.second ? 1 : 0;
        file->m_reviewers.AddCodeReviewFileReviewer(reviewer);
    }
    for (CMOXCodeReviewComment* c : comments) file->m_comments.AddCodeReviewComment(c);
    return file;
}

inline CMOXCodeReviewList* Reviews(std::initializer_list<CMOXCodeReview*> reviews) {
    auto* list = new CMOXCodeReviewList();
    for (CMOXCodeReview* r : reviews) list->AddCodeReview(r);
    return list;
}

inline CMOXCodeReviewFileList* Files(std::initializer_list<CMOXCodeReviewFile*> files) {
    auto* list = new CMOXCodeReviewFileList();
    for (CMOXCodeReviewFile* f : files) list->AddCodeReviewFile(f);
    return list;
}

// The name also serves as the root repository path, and record id 0 matches the m_branch that File
// sets.
inline std::unique_ptr<CMOXBranch> Mainline(const char* name, uint32_t flags = 0) {
    std::unique_ptr<CMOXBranch> branch(new CMOXBranch());
    branch->SetDBRecordID(0);
    branch->m_name = name;
    branch->m_rootRepositoryPath = name;
    branch->m_flags = flags;
    return branch;
}

// A document that knows the users and the current user (ann) without a
// server; rights: the commands given.
struct OfflineDoc {
    explicit OfflineDoc(std::initializer_list<uint32_t> rights = {}) {
        auto* users = new CMOXUserDetailList();
        const std::pair<uint32_t, const char*> rows[] = {{kAnn, "ann"}, {kCarl, "Carl"}, {kDana, "Dana"}};
        for (const auto& row : rows) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(row.first);
            user->m_userName = row.second;
            users->AddMOXUserDetailToList(user);
        }
        CMOXClientCacheManager& cache = *doc.ClientCache();
        cache.SetUserSummaryListCache(users, tmoxqtest::CacheStamp(100));
        // A second object for ann, separate from her row in the user list, because each cache call
        // is handed its own pointer.
        auto* me = new CMOXUserDetail();
        me->SetDBRecordID(kAnn);
        me->m_userName = "ann";
        cache.SetCurrentUserSummaryCache(me, tmoxqtest::CacheStamp(100));
        auto* security = new CMOXNewSecurity();
        // With no rights given, an empty id array is merged into the new security record.
        security->MergeEnabledCmdsWithOR(Ids(rights));
        cache.SetSecurityCache(security, tmoxqtest::CacheStamp(100));
    }
    // The pointer comes from doc, so use it only while this OfflineDoc lives.
    CMOXClientCacheManager* Cache() { return doc.ClientCache(); }

    CMOXClientDoc doc;
};

// Any cell of the row will do as index, since sibling moves to the wanted column under the same
// parent. An invalid index gives an empty string.
inline QString Text(const QModelIndex& index, int column, int role = Qt::DisplayRole) {
    return index.sibling(index.row(), column).data(role).toString();
}

}  // namespace crtest

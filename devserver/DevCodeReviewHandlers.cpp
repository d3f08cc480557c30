// Handlers for code reviews (1797 to 1817): reviews with their authors and
// reviewers, files with versions, per-file reviewer marks and comments, a
// history of events and the changelists linked to a review, kept per mainline
// in memory. User ids follow the user lists: the asking user is 2, "Carl" 3,
// "Dana" 4. A list request passes the reviews that pass every rule of its
// filter: status lists, user rules on authors (field 5), reviewers (6) and
// the reviewers still to complete a file (8) (a rule on every user does not
// restrict), AND or OR groups, negated or not, and the rules of the reviews
// of one file (its branch file, field 14, and version, field 10). Adding and
// deleting files also run inside bundles; a version already in the review
// answers 57.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/DevCodeReviews.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXGenerateEdScript.h"
#include "records/MOXCmdStatus.h"

// Serves code review requests from a single in-process store guarded by one mutex. The usual path
// casts the request to its type, takes the lock, looks the review or file up by folded mainline
// and id, changes it, records an event and replies. OnReview and OnReviewFile hold that common
// path, and the handlers pass them a lambda with the rest. Other parts of the server reach the
// same store through the three DevCodeReview functions, and seed directives fill it through
// AddDirective. Pointers and references into the store hold only while the lock is held and the
// vectors do not change.
void RegisterCodeReviewHandlers(DevServer& server);

namespace {

constexpr uint8_t kNotFound = kCmdStatusRecordNotFound;
// Nonzero on purpose of use: AddVersions returns it where 0 means done, and AddFileReply turns any
// nonzero value into an error reply.
constexpr uint8_t kAlreadyInReview = 57;
// The rule fields of the reviews of one file: its branch file and version.
constexpr uint32_t kFieldBranchFiles = 14;
constexpr uint32_t kFieldVersion = 10;

// Repositories, file names, user names and mainlines are compared through this, so both sides of a
// comparison must be folded. Review::mainline is stored folded already, which is why only the
// other side is folded there.
std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// One file under review. Its id comes from a counter shared by all reviews, so the id alone picks
// one file. Within a review, AddVersions keeps the folded repository and name unique. 0xFFFFFFFF
// in branch or branchFile means no id was given.
struct ReviewFile {
    uint32_t id = 0;
    uint32_t branch = 0xFFFFFFFFu, branchFile = 0xFFFFFFFFu;
    std::string repository, name;
    // Kept in the order they were added, without duplicates, and not sorted. Code that needs the
    // highest version has to search for it, as HandleMark does.
    std::vector<uint32_t> versions;
    std::vector<CMOXCodeReviewFileReviewer> reviewers;
    int32_t status = 0;
    // Copying a ReviewFile copies the pointers, not the comments, so both copies would share them.
    // Comments that leave the store for a reply are cloned first.
    std::vector<std::shared_ptr<CMOXCodeReviewComment>> comments;
};

// A history entry. The file's id, repository and name are copied in, not referenced, so the entry
// stays complete after the file has been taken out of the review. fileID 0xFFFFFFFF marks an event
// about the review as a whole.
struct Event {
    uint32_t id = 0;
    int32_t kind = 0;
    int64_t when = 0;
    std::string user, notes;
    uint32_t fileID = 0xFFFFFFFFu;
    std::string repository, name;
};

// The record holds what clients see of the review, while files, events and changelists live beside
// it. Two values must agree: id equals the record's database id, and record.m_hasFiles tells
// whether files is empty.
struct Review {
    uint32_t id = 0;
    std::string mainline;  // folded
    CMOXCodeReview record;
    std::vector<ReviewFile> files;
    std::vector<Event> events;
    std::vector<uint32_t> changelists;
};

// The lock guards the reviews and the counters alike. The counters only move up, so deleting a
// review or file does not free its id for another. Review ids run across all mainlines: if the
// first review is in one mainline and the second in another, they get ids 1 and 2.
struct ReviewStore {
    std::mutex lock;
    std::vector<Review> reviews;
    uint32_t nextReview = 1, nextFile = 1, nextComment = 1, nextEvent = 1;
};

ReviewStore& Store() {
    // A function-local static is built on the first call, safely even when threads race, so static
    // initializers in other files may call this too. The store is never deleted, which keeps it
    // usable while other statics are destroyed at exit.
    static ReviewStore* store = new ReviewStore();
    return *store;
}

// The asking user is tested first, so when Carl himself asks, \"carl\" gives 2 and not 3. The same
// person can therefore have different ids depending on who asks. An unknown name gives 0xFFFFFFFF.
uint32_t UserId(const std::string& name, const std::string& asking) {
    if (Fold(name) == Fold(asking)) return 2;
    if (Fold(name) == "carl") return 3;
    if (Fold(name) == "dana") return 4;
    return 0xFFFFFFFFu;
}

// The array counts from 1, so the loop runs from 1 to GetCount() inclusive; an empty array gives
// an empty vector.
std::vector<uint32_t> Values(const CAdvDynamicArray& a) {
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= a.GetCount(); ++i) out.push_back(a.GetUInt32At(i));
    return out;
}

// Under the lock.
Review* Find(ReviewStore& store, const std::string& mainline, uint32_t id) {
    // The id and the mainline must both match, so an id from another mainline is reported as not
    // found. The returned pointer goes stale once the lock is released or store.reviews grows or
    // shrinks.
    for (Review& r : store.reviews)
        if (r.id == id && r.mainline == Fold(mainline)) return &r;
    return nullptr;
}

// The review and file of a review file id in the mainline.
ReviewFile* FindFile(ReviewStore& store, const std::string& mainline, uint32_t fileID, Review** owner = nullptr) {
    // Reviews of other mainlines are skipped before their files are looked at, so a valid file id
    // asked for under the wrong mainline gives null. owner is written only on success; on failure
    // the caller's pointer keeps its value.
    for (Review& r : store.reviews) {
        if (r.mainline != Fold(mainline)) continue;
        for (ReviewFile& f : r.files)
            if (f.id == fileID) {
                if (owner) *owner = &r;
                return &f;
            }
    }
    return nullptr;
}

// Appends an event stamped with the current time and the next event id. The caller must hold the
// lock, because the counter and the review change here. When a file or comment is about to be
// erased, call this first, since it reads from the file passed in.
void Record(ReviewStore& store, Review& r, int32_t kind, const std::string& user, const std::string& notes,
            const ReviewFile* file = nullptr) {
    Event e;
    e.id = store.nextEvent++;
    e.kind = kind;
    e.when = static_cast<int64_t>(std::time(nullptr));
    e.user = user;
    e.notes = notes;
    if (file) {
        e.fileID = file->id;
        e.repository = file->repository;
        e.name = file->name;
    }
    r.events.push_back(e);
}

// Builds a separate record for a reply. Reviewers and comments are cloned, so the reply shares no
// objects with the store. The caller gets a raw new pointer and must hand it on to an owner, as
// HandleGet does with its file list.
CMOXCodeReviewFile* FileRecord(const ReviewFile& f) {
    auto* file = new CMOXCodeReviewFile();
    file->SetDBRecordID(f.id);
    file->m_branch = f.branch;
    file->m_branchFile = f.branchFile;
    file->m_repository = DevStr(f.repository);
    file->m_fileName = DevStr(f.name);
    // The server keeps 0 there: a file's type is its record's on the branch.
    file->m_reserved = 0;
    for (uint32_t v : f.versions) file->m_versions.AddUInt32(v);
    for (const CMOXCodeReviewFileReviewer& r : f.reviewers) file->m_reviewers.AddCodeReviewFileReviewer(r.Clone());
    file->m_status = f.status;
    for (const auto& c : f.comments) file->m_comments.AddCodeReviewComment(c->Clone());
    return file;
}

// The review's status follows its files: every reviewer done with every file
// and no open comment approves it.
void SetFileReviewers(Review& r, ReviewFile& f) {
    // Only adds what is missing: a reviewer already listed keeps the completion mark and last
    // completed version. With reviewers 2 and 3 on the review and 2 on the file, just 3 is
    // appended. It must run after the review's reviewers change and after a file is added, or
    // HandleMark would refuse the new reviewer.
    for (uint32_t user : Values(r.record.m_reviewers)) {
        bool listed = false;
        // Sets listed if any entry matches; the loop does not stop early.
        for (const CMOXCodeReviewFileReviewer& x : f.reviewers) listed = listed || x.m_user == user;
        if (listed) continue;
        CMOXCodeReviewFileReviewer reviewer;
        reviewer.m_user = user;
        f.reviewers.push_back(reviewer);
    }
}

template <class T>
T* Ask(CZQRequest& request) {
    return dynamic_cast<T*>(&request);
}

bool CheckMainline(DevConnection& c, CZQRequest& request, const CZQString& mainline) {
    // The name passes only if MainlineOf maps it to itself, so a name that maps to a different
    // mainline is refused. On failure the error reply has already been sent, and the caller must
    // simply return.
    const std::string name = DevText(mainline);
    if (!name.empty() && Fold(DevRepository::Instance().MainlineOf(name)) == Fold(name)) return true;
    c.ReplyError(request, kCmdStatusInvalidRepository, "Mainline not found: " + DevText(mainline));
    return false;
}

// Runs fn(ask, store, review) under the lock for a request naming a review of
// its mainline; a malformed request or an unknown review gets its error.
template <class Ask, class Fn>
void OnReview(DevConnection& c, CZQRequest& request, Fn fn) {
    auto* ask = dynamic_cast<Ask*>(&request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed code review request.");
    ReviewStore& store = Store();
    // The lock stays held until fn returns, and that includes sending the reply. The mutex is not
    // recursive, so fn must not call anything that locks the store again, such as
    // DevCodeReviewExists; that would block for good.
    std::lock_guard<std::mutex> guard(store.lock);
    Review* r = Find(store, DevText(ask->m_mainline), ask->m_reviewID);
    if (!r) return (void)c.ReplyError(request, kNotFound, "Code review not found.");
    fn(*ask, store, *r);
}

// The same for a request naming a review file.
template <class Ask, class Fn>
void OnReviewFile(DevConnection& c, CZQRequest& request, Fn fn) {
    auto* ask = dynamic_cast<Ask*>(&request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed comment request.");
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // FindFile fills in r whenever it returns a file, so r can be dereferenced once f has passed
    // the check.
    Review* r = nullptr;
    ReviewFile* f = FindFile(store, DevText(ask->m_mainline), ask->m_reviewFileID, &r);
    if (!f) return (void)c.ReplyError(request, kNotFound, "Review file not found.");
    fn(*ask, store, *r, *f);
}

// Declared ahead because RulePasses and GroupPasses call each other: a group may hold further
// groups to any depth.
bool RulePasses(const Review& r, const CMOXRule* rule, const std::string& asking);

// False when either list is empty, so a rule naming no users matches no review unless it is
// negated.
bool AnyOf(const std::vector<uint32_t>& wanted, const std::vector<uint32_t>& ids) {
    for (uint32_t id : ids)
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end()) return true;
    return false;
}

// Authors (field 5), reviewers (6), or the reviewers of files still
// awaiting their review (8); other fields do not restrict.
bool UserRulePasses(const Review& r, const CMOXUserRule& users, const std::string& asking) {
    // Every user: no restriction (the command line lists all reviews so).
    if (users.m_allUsers) return true;
    // The wanted ids are gathered from three sources that add up: explicit ids, the asking user
    // and names. A rule with id 3 and the name \"dana\" asks for 3 or 4, and one match is enough.
    std::vector<uint32_t> wanted = Values(users.m_userIDs);
    // The built-in filters name the user who asks.
    if (users.m_currentUser) wanted.push_back(UserId(asking, asking));
    for (uint32_t k = 1; k <= users.m_userNames.GetCount(); ++k)
        wanted.push_back(UserId(DevText(*users.m_userNames.GetStringAt(k)), asking));
    // A user appears here once for each file they have not completed, which does no harm because
    // only membership counts.
    std::vector<uint32_t> listed;
    if (users.m_fieldID == 5) listed = Values(r.record.m_authors);
    else if (users.m_fieldID == 6) listed = Values(r.record.m_reviewers);
    else if (users.m_fieldID == 8) {
        for (const ReviewFile& f : r.files)
            for (const CMOXCodeReviewFileReviewer& x : f.reviewers)
                if (!x.m_reviewComplete) listed.push_back(x.m_user);
    } else {
        return true;
    }
    // Modifier 1 turns the rule round. With wanted {2} and authors {2, 3}, AnyOf is true: the
    // review passes with modifier 0 and fails with modifier 1.
    return AnyOf(wanted, listed) == (users.m_modifier != 1);
}

bool GroupPasses(const Review& r, const CMOXAdvancedListRule& group, const std::string& asking) {
    const CMOXRuleList& rules = group.SubRules();
    // The starting value is the neutral one for the operator: true for AND, false for OR. An OR
    // group without rules would then fail everything, so it starts as true instead, and an empty
    // group passes unless it is negated.
    bool passes = group.m_operator != CMOXAdvancedListRule::kOr || rules.GetCount() == 0;
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        // Each rule is evaluated, even when the result is already settled. For OR with results
        // false, true, false, passes goes false, true, true; for AND it goes false and stays so.
        const bool one = RulePasses(r, rules.FetchRuleAt(i), asking);
        passes = group.m_operator == CMOXAdvancedListRule::kOr ? passes || one : passes && one;
    }
    // Inequality of two flags acts as the negation: true with m_negated set gives false, and
    // without it the value is unchanged.
    return passes != group.m_negated;
}

bool RulePasses(const Review& r, const CMOXRule* rule, const std::string& asking) {
    // The rule's dynamic type picks the test. A type that is not handled here falls through to the
    // final true and does not restrict the list; so does a null rule, as every cast of it gives
    // null.
    if (const auto* users = dynamic_cast<const CMOXUserRule*>(rule)) return UserRulePasses(r, *users, asking);
    if (const auto* group = dynamic_cast<const CMOXAdvancedListRule*>(rule)) return GroupPasses(r, *group, asking);
    if (const auto* ids = dynamic_cast<const CMOXRecordIDListRule*>(rule)) {
        const std::vector<uint32_t> v = Values(ids->m_ids);
        // A rule for all items counts as a match before the values are looked at. Modifier 1
        // inverts the outcome at the end, so all items with modifier 1 passes nothing, and the
        // list {2} with modifier 1 drops the reviews in status 2.
        bool in = ids->m_allItems != 0;
        // A list of branch files (the reviews of one file); else of statuses.
        if (rule->m_fieldID == kFieldBranchFiles)
            for (const ReviewFile& f : r.files) in = in || std::find(v.begin(), v.end(), f.branchFile) != v.end();
        else
            in = in || std::find(v.begin(), v.end(), static_cast<uint32_t>(r.record.m_status)) != v.end();
        return in == (ids->m_modifier != 1);
    }
    // A version (of the reviews of one file): a file of the review holds it.
    const auto* version = dynamic_cast<const CMOXIntegerRule*>(rule);
    if (version && rule->m_fieldID == kFieldVersion) {
        // Checks the version against each file of the review, whichever file that is. The branch
        // file rule is evaluated separately, so the two rules together do not require that the
        // same file satisfies both.
        for (const ReviewFile& f : r.files)
            if (std::find(f.versions.begin(), f.versions.end(), static_cast<uint32_t>(version->m_value)) !=
                f.versions.end())
                return true;
        return false;
    }
    return true;
}

// Every rule of the filter (groups of AND and OR, negated or not).
bool PassesFilter(const Review& r, const CMOXRuleList* rules, const std::string& asking) {
    // No rule list at all, like an empty one, lets each review through. The top level is always an
    // AND: the first failing rule ends the search.
    if (!rules) return true;
    for (uint32_t i = 1; i <= rules->GetCount(); ++i)
        if (!RulePasses(r, rules->FetchRuleAt(i), asking)) return false;
    return true;
}

// ---------------------------------------------------------------------------

void HandleList(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestGetCodeReviewList>(request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed code review list request.");
    if (!CheckMainline(c, request, ask->m_mainline)) return;
    CMOXRequestGetCodeReviewListResp response;
    // The list is attached before any review is looked at, so a mainline without matching reviews
    // is answered with an empty list and not with an error.
    auto* list = response.m_reviews.Adopt(new CMOXCodeReviewList());
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (const Review& r : store.reviews)
        if (r.mainline == Fold(DevText(ask->m_mainline)) && PassesFilter(r, ask->m_filter.Get(), c.m_user))
            list->AddCodeReview(r.record.Clone());
    c.Reply(request, response);
}

void HandleGet(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestGetCodeReview>(c, request, [&](CMOXRequestGetCodeReview& ask, ReviewStore&, Review& r) {
        CMOXRequestGetCodeReviewResp response;
        // The reply gets a clone because the stored record can change as soon as the lock is
        // released.
        response.m_review.Adopt(r.record.Clone());
        if (ask.m_withFiles) {
            auto* files = response.m_files.Adopt(new CMOXCodeReviewFileList());
            for (const ReviewFile& f : r.files) files->AddCodeReviewFile(FileRecord(f));
        }
        c.Reply(request, response);
    });
}

void HandleHistory(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestGetCodeReviewHistory>(c, request, [&](auto&, ReviewStore&, Review& r) {
        CMOXRequestGetCodeReviewHistoryResp response;
        auto* events = response.m_events.Adopt(new CMOXCodeReviewEventList());
        for (const Event& e : r.events) {
            // An event about a file needs the derived type, as only that one carries the file id.
            // The fields set below are common to both types, so the base pointer is enough for the
            // rest.
            CMOXCodeReviewEvent* event =
                e.fileID == 0xFFFFFFFFu ? new CMOXCodeReviewEvent() : new CMOXCodeReviewFileEvent(e.fileID);
            event->SetDBRecordID(e.id);
            event->m_kind = e.kind;
            event->m_timestamp = DevTimeOf(e.when);
            event->m_user = DevStr(e.user);
            event->m_notes = DevStr(e.notes);
            // Events store no due date. Each one reports the review's present due date, so
            // changing it alters what older events show.
            event->m_dueDate = r.record.m_dueDate;
            event->SetRepositoryPath(DevStr(e.repository));
            event->SetFileName(DevStr(e.name));
            events->AddCodeReviewEvent(event);
        }
        c.Reply(request, response);
    });
}

// Maps the new status of an edited review to the kind of event to record. Only approval and
// needs-attention have their own kinds; a change to another status is recorded as an ordinary
// modification.
int32_t StatusEvent(int32_t status) {
    switch (status) {
    case CMOXCodeReview::kApproved: return CMOXCodeReviewEvent::kCompleteApproved;
    case CMOXCodeReview::kNeedsAttention: return CMOXCodeReviewEvent::kCompleteNeedsAttention;
    default: return CMOXCodeReviewEvent::kModifyReview;
    }
}

void HandleAddEdit(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestAddEditCodeReview>(request);
    if (!ask || !ask->m_review.Get())
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed code review request.");
    if (!CheckMainline(c, request, ask->m_mainline)) return;
    const CMOXCodeReview& in = *ask->m_review.Get();
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Review* r = nullptr;
    // A record without a database id yet means create, otherwise edit. Both branches leave r set
    // for the reply, so a client that creates a review learns its id from the same response.
    if (in.IsNewDBRecordID()) {
        Review fresh;
        fresh.id = store.nextReview++;
        fresh.mainline = Fold(DevText(ask->m_mainline));
        store.reviews.push_back(std::move(fresh));
        // The pointer is taken after push_back, since growing the vector may move the reviews. For
        // the same reason, pointers to other reviews obtained earlier would no longer be usable.
        r = &store.reviews.back();
        r->record.CopyFrom(in);
        // Must follow CopyFrom, because the incoming record has no id of its own and the stored
        // one needs the id just assigned. The same order lets m_hasFiles start as false whatever
        // the client sent.
        r->record.SetDBRecordID(r->id);
        r->record.m_hasFiles = false;
        Record(store, *r, CMOXCodeReviewEvent::kCreateReview, c.m_user, DevText(in.m_name));
    } else {
        r = Find(store, DevText(ask->m_mainline), in.GetDBRecordID());
        if (!r) return (void)c.ReplyError(request, kNotFound, "Code review not found.");
        // Both values are read before CopyFrom overwrites the record. The old status decides the
        // kind of event, and hasFiles is put back because it follows the stored files and not the
        // client's record.
        const int32_t oldStatus = r->record.m_status;
        const bool hasFiles = r->record.m_hasFiles;
        r->record.CopyFrom(in);
        r->record.m_hasFiles = hasFiles;
        // The copied record may name new reviewers; they have to be added to the files as well
        // before they can mark one complete.
        for (ReviewFile& f : r->files) SetFileReviewers(*r, f);
        Record(store, *r, oldStatus != in.m_status ? StatusEvent(in.m_status) : CMOXCodeReviewEvent::kModifyReview,
               c.m_user, DevText(in.m_notes));
    }
    CMOXRequestAddEditCodeReviewResp response;
    response.m_reviewID = r->id;
    c.Reply(request, response);
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestDeleteCodeReview>(c, request, [&](auto&, ReviewStore& store, Review& r) {
        // The index comes from pointer arithmetic, which works because r refers to an element
        // inside the store's vector. After the erase, r no longer denotes this review, so nothing
        // below may use it.
        store.reviews.erase(store.reviews.begin() + (&r - store.reviews.data()));
        DevReplyOk(c, request);
    });
}

void HandleStart(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestStartCodeReview>(
        c, request, [&](CMOXRequestStartCodeReview& ask, ReviewStore& store, Review& r) {
            // Checked before anything is written, so a refused start leaves the review as it was.
            // The cast to void makes this return agree with the lambda's other paths, whose return
            // type is deduced.
            if (ask.m_reviewers.GetCount() == 0)
                return (void)c.ReplyError(request, kCmdStatusGeneralError, "A review needs a reviewer.");
            r.record.m_reviewers = ask.m_reviewers;
            r.record.m_dueDate = ask.m_dueDate;
            r.record.m_status = CMOXCodeReview::kAwaitingReview;
            for (ReviewFile& f : r.files) SetFileReviewers(r, f);
            Record(store, r, CMOXCodeReviewEvent::kStarted, c.m_user, DevText(ask.m_notes));
            DevReplyOk(c, request);
        });
}

// Under the lock: the file of the review (made when new) takes the
// versions; 57 when it holds them all already.
uint8_t AddVersions(ReviewStore& store, Review& r, uint32_t branch, uint32_t branchFile, const std::string& repo,
                    const std::string& name, const std::vector<uint32_t>& versions, const std::string& user) {
    // An existing file is recognised by folded repository and name, not by branch file id. For a
    // file already present, the branch and branchFile passed in are therefore ignored, and the
    // first ones stay.
    ReviewFile* file = nullptr;
    for (ReviewFile& f : r.files)
        if (Fold(f.repository) == Fold(repo) && Fold(f.name) == Fold(name)) file = &f;
    const bool isNew = file == nullptr;
    if (isNew) {
        ReviewFile f;
        f.id = store.nextFile++;
        f.branch = branch;
        f.branchFile = branchFile;
        f.repository = repo;
        f.name = name;
        f.status = CMOXCodeReview::kWorkInProgress;
        r.files.push_back(std::move(f));
        // Taken after push_back, as the vector may have moved its elements. The reviewers are
        // filled in on the stored file, not on the local one, which has been moved from.
        file = &r.files.back();
        SetFileReviewers(r, *file);
    }
    bool added = false;
    // Duplicates are dropped, both against the stored versions and within the list itself. With
    // {3, 4} stored, adding {4, 5, 5} stores only 5 and succeeds; adding {3, 4} changes nothing
    // and gives 57.
    for (uint32_t v : versions)
        if (std::find(file->versions.begin(), file->versions.end(), v) == file->versions.end()) {
            file->versions.push_back(v);
            added = true;
        }
    // A new file is accepted even with an empty version list, while an empty list for a known file
    // counts as already in the review. Returning here skips the event, so a request without effect
    // leaves no trace in the history.
    if (!isNew && !added) return kAlreadyInReview;
    r.record.m_hasFiles = true;
    Record(store, r, isNew ? CMOXCodeReviewEvent::kAddFile : CMOXCodeReviewEvent::kModifyFile, user,
           repo + "/" + name, file);
    return 0;
}

// Returns the response and does not send it, so one function serves both the single request and
// the bundle, where the replies are gathered by the caller.
std::unique_ptr<CZQRequestResponse> AddFileReply(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestAddCodeReviewFileVersions>(request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed code review file request.");
    const std::string repo = DevText(ask->m_repository), name = DevText(ask->m_fileName);
    DevFile file;
    DevFileVersion latest;
    // The repository is asked before the store lock is taken, so that lookup does not hold up
    // other review requests. It also means an unknown file is reported ahead of an unknown review.
    if (!DevRepository::Instance().FindVersion(repo + "/" + name, std::string(), file, latest))
        return DevErrorFor(request, kNotFound, "File not found: " + repo + "/" + name);
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Review* r = Find(store, DevText(ask->m_mainline), ask->m_reviewID);
    if (!r) return DevErrorFor(request, kNotFound, "Code review not found.");
    std::vector<uint32_t> versions = Values(ask->m_versions);
    // A request that lists no versions takes the one FindVersion returned. Versions are text in
    // the repository and numbers here: \"12\" becomes 12, and text that does not start with a
    // number becomes 0.
    if (versions.empty()) versions.push_back(static_cast<uint32_t>(std::strtoul(latest.version.c_str(), nullptr, 10)));
    if (const uint8_t status =
            AddVersions(store, *r, ask->m_branchID, ask->m_branchFileID, repo, name, versions, c.m_user))
        return DevErrorFor(request, status);
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse(request.GetRequestType()));
    response->PrepareFor(request);
    return response;
}

std::unique_ptr<CZQRequestResponse> DeleteFileReply(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestDeleteCodeReviewFile>(request);
    if (!ask) return DevErrorFor(request, kCmdStatusInvalidParameter, "Malformed code review request.");
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Review* r = Find(store, DevText(ask->m_mainline), ask->m_reviewID);
    if (!r) return DevErrorFor(request, kNotFound, "Code review not found.");
    auto it = std::find_if(r->files.begin(), r->files.end(),
                           [&](const ReviewFile& f) { return f.id == ask->m_reviewFileID; });
    if (it == r->files.end()) return DevErrorFor(request, kNotFound, "Review file not found.");
    // Recorded before the erase, because the event copies the id, repository and name out of the
    // file, and the iterator is invalid afterwards.
    Record(store, *r, CMOXCodeReviewEvent::kRemoveFile, c.m_user, it->repository + "/" + it->name, &*it);
    r->files.erase(it);
    r->record.m_hasFiles = !r->files.empty();
    std::unique_ptr<CZQRequestResponse> response(new CZQRequestResponse(request.GetRequestType()));
    response->PrepareFor(request);
    return response;
}

void HandleMark(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestMarkFileReviewComplete>(c, request, [&](auto& ask, ReviewStore& store, Review& r) {
        // 0xFFFFFFFF stands for no reviewer given and falls back to 2, the id UserId gives the
        // asking user.
        const uint32_t reviewer = ask.m_reviewerID != 0xFFFFFFFFu ? ask.m_reviewerID : 2;
        for (uint32_t id : Values(ask.m_reviewFileIDs)) {
            auto it = std::find_if(r.files.begin(), r.files.end(), [&](const ReviewFile& f) { return f.id == id; });
            if (it == r.files.end()) return (void)c.ReplyError(request, kNotFound, "Review file not found.");
            auto entry = std::find_if(it->reviewers.begin(), it->reviewers.end(),
                                      [&](const CMOXCodeReviewFileReviewer& x) { return x.m_user == reviewer; });
            if (entry == it->reviewers.end())
                return (void)c.ReplyError(request, kCmdStatusGeneralError,
                                          "The user is not a reviewer of the file.");
            entry->m_reviewComplete = ask.m_complete;
            // Completing stores the highest version the file holds, so versions {3, 7, 5} give 7.
            // Resuming clears the mark but leaves the last completed version, which still tells
            // how far the reviewer got.
            if (ask.m_complete && !it->versions.empty())
                entry->m_lastCompletedVersion = *std::max_element(it->versions.begin(), it->versions.end());
            Record(store, r, ask.m_complete ? CMOXCodeReviewEvent::kCompleteFile : CMOXCodeReviewEvent::kResumeFile,
                   c.m_user, it->repository + "/" + it->name, &*it);
        }
        DevReplyOk(c, request);
    });
}

void HandleAddEditComment(DevConnection& c, CZQRequest& request) {
    OnReviewFile<CMOXRequestAddEditCodeReviewComment>(c, request, [&](auto& ask, ReviewStore& store, Review& r,
                                                                      ReviewFile& f) {
        const CMOXCodeReviewComment* in = ask.m_comment.Get();
        if (!in || in->m_text.IsEmpty())
            return (void)c.ReplyError(request, kCmdStatusGeneralError, "A comment needs a text.");
        if (in->IsNewDBRecordID()) {
            // The store keeps a clone, as the original belongs to the request. The id is always
            // assigned here, while the author and date are filled in only if the client left them
            // unset.
            auto comment = std::shared_ptr<CMOXCodeReviewComment>(in->Clone());
            comment->SetDBRecordID(store.nextComment++);
            if (comment->m_author == 0xFFFFFFFFu) comment->m_author = UserId(c.m_user, c.m_user);
            if (!comment->m_date.IsDateTimeSet()) comment->m_date = DevTimeOf(static_cast<int64_t>(std::time(nullptr)));
            f.comments.push_back(comment);
            Record(store, r, CMOXCodeReviewEvent::kAddComment, c.m_user, DevText(in->m_text), &f);
            return DevReplyOk(c, request);
        }
        // The search covers only the file named in the request, so a comment id that belongs to
        // another file is reported as not found. An edit therefore cannot reach or move a comment
        // across files.
        auto it = std::find_if(f.comments.begin(), f.comments.end(),
                               [&](const auto& x) { return x->GetDBRecordID() == in->GetDBRecordID(); });
        if (it == f.comments.end()) return (void)c.ReplyError(request, kNotFound, "Comment not found.");
        (*it)->CopyFrom(*in);
        Record(store, r, CMOXCodeReviewEvent::kModifyComment, c.m_user, DevText(in->m_text), &f);
        DevReplyOk(c, request);
    });
}

void HandleMoveComment(DevConnection& c, CZQRequest& request) {
    OnReviewFile<CMOXRequestMoveCodeReviewComment>(c, request, [&](auto& ask, ReviewStore& store, Review& r,
                                                                   ReviewFile& f) {
        for (auto& x : f.comments) {
            if (x->GetDBRecordID() != ask.m_commentID) continue;
            // Only the position changes: version and range are taken as sent, without checking
            // that the file holds that version. Text and author stay as they are.
            x->m_version = ask.m_version;
            x->m_startLine = ask.m_startLine;
            x->m_startColumn = ask.m_startColumn;
            x->m_endLine = ask.m_endLine;
            x->m_endColumn = ask.m_endColumn;
            Record(store, r, CMOXCodeReviewEvent::kMoveComment, c.m_user, DevText(x->m_text), &f);
            return DevReplyOk(c, request);
        }
        c.ReplyError(request, kNotFound, "Comment not found.");
    });
}

void HandleDeleteComment(DevConnection& c, CZQRequest& request) {
    OnReviewFile<CMOXRequestDeleteCodeReviewComment>(c, request, [&](auto& ask, ReviewStore& store, Review& r,
                                                                     ReviewFile& f) {
        auto it = std::find_if(f.comments.begin(), f.comments.end(),
                               [&](const auto& x) { return x->GetDBRecordID() == ask.m_commentID; });
        if (it == f.comments.end()) return (void)c.ReplyError(request, kNotFound, "Comment not found.");
        // The event needs the comment's text, so it is recorded while the comment still exists.
        Record(store, r, CMOXCodeReviewEvent::kDeleteComment, c.m_user, DevText((*it)->m_text), &f);
        f.comments.erase(it);
        DevReplyOk(c, request);
    });
}

void HandleFileComments(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestGetCodeReviewCommentList>(request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed comment request.");
    CMOXRequestGetCodeReviewCommentListResp response;
    auto* list = response.m_comments.Adopt(new CMOXCodeReviewCommentList());
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // Collects across all reviews of the mainline, so a file in two reviews yields the comments of
    // both, in review order. An unknown mainline or file is answered with an empty list, not an
    // error.
    for (const Review& r : store.reviews) {
        if (r.mainline != Fold(DevText(ask->m_mainline))) continue;
        for (const ReviewFile& f : r.files)
            if (Fold(f.repository) == Fold(DevText(ask->m_repository)) && Fold(f.name) == Fold(DevText(ask->m_fileName)))
                for (const auto& x : f.comments) list->AddCodeReviewComment(x->Clone());
    }
    c.Reply(request, response);
}

void HandleSetForChangelist(DevConnection& c, CZQRequest& request) {
    OnReview<CMOXRequestSetCodeReviewForChangelist>(c, request, [&](auto& ask, ReviewStore&, Review& r) {
        // Linking the same changelist twice succeeds and stores it once, so clients may repeat the
        // request.
        if (std::find(r.changelists.begin(), r.changelists.end(), ask.m_changelistID) == r.changelists.end())
            r.changelists.push_back(ask.m_changelistID);
        DevReplyOk(c, request);
    });
}

void HandleRepoSettings(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestGetCodeReviewRepoSettings>(request);
    if (!ask)
        return (void)c.ReplyError(request, kCmdStatusInvalidParameter,
                                  "Malformed code review settings request.");
    CMOXRequestGetCodeReviewRepoSettingsResp response;
    auto* settings = response.m_settings.Adopt(new CMOXCodeReviewRepoSettingsList());
    // One answer per requested repository, in the order asked, since the answers carry no
    // repository name set here. The first unknown repository fails the whole request, and no
    // partial list is sent.
    for (uint32_t i = 1; i <= ask->m_repositories.GetCount(); ++i) {
        const std::string repo = DevText(*ask->m_repositories.GetStringAt(i));
        if (DevRepository::Instance().Repos(repo, false).empty())
            return (void)c.ReplyError(request, kCmdStatusInvalidRepository, "Repository not found: " + repo);
        const DevReviewSettings followed = DevRepository::Instance().ReviewSettings(repo);
        auto* answer = new CMOXCodeReviewRepoSettings();
        answer->m_onCheckin = followed.onCheckin;
        answer->m_onAddFiles = followed.onAdd;
        settings->AddCodeReviewRepoSettings(answer);
    }
    c.Reply(request, response);
}

// The bytes of a version written to a temporary file; empty path on failure.
std::string VersionFile(const std::string& path, const std::string& version, const std::string& folder) {
    DevFile file;
    DevFileVersion stored;
    if (!DevRepository::Instance().FindVersion(path, version, file, stored)) return std::string();
    CZQString name;
    if (!CZQFile::GetTempFilename(name, DevStr(folder))) return std::string();
    // The stream is local, so the file is flushed and closed by the time the caller receives the
    // path and reads it.
    std::ofstream out(DevText(name), std::ios::binary | std::ios::trunc);
    out << *stored.bytes;
    return out ? DevText(name) : std::string();
}

void HandleContentDifferences(DevConnection& c, CZQRequest& request) {
    auto* ask = Ask<CMOXRequestGetContentDiffForCodeReviewFile>(request);
    if (!ask) return (void)c.ReplyError(request, kCmdStatusInvalidParameter, "Malformed difference request.");
    // Only the path is needed from the store. It is copied inside the block so that the lock is
    // released before files are written and compared, and f must not be used after the block
    // because its review may be gone by then.
    std::string path;
    {
        ReviewStore& store = Store();
        std::lock_guard<std::mutex> guard(store.lock);
        const ReviewFile* f = FindFile(store, DevText(ask->m_mainline), ask->m_reviewFileID);
        if (!f) return (void)c.ReplyError(request, kNotFound, "Review file not found.");
        path = f->repository + "/" + f->name;
    }
    CZQString folder;
    CZQFile::GetTempDirectoryPath(folder);
    const std::string first = VersionFile(path, DevText(ask->m_firstVersion), DevText(folder));
    const std::string second = VersionFile(path, DevText(ask->m_secondVersion), DevText(folder));
    auto difference = std::make_unique<CMOXContentDifference>(
        CMOXContentDifference::kScope, static_cast<uint32_t>(std::strtoul(DevText(ask->m_firstVersion).c_str(), nullptr, 10)),
        static_cast<uint32_t>(std::strtoul(DevText(ask->m_secondVersion).c_str(), nullptr, 10)));
    structEdScriptGenOptions options;
    options.m_algorithm = ask->m_algorithm;
    options.m_ignoreCase = ask->m_ignoreCase != 0;
    options.m_ignoreAllWhiteSpace = ask->m_ignoreAllWhiteSpace != 0;
    options.m_ignoreWhiteSpaceAmount = ask->m_ignoreWhiteSpaceAmount != 0;
    // Comparison runs only if both versions could be written. The result is kept in ok, not acted
    // on at once, so that both temporary files are removed on success and failure alike.
    const bool ok = !first.empty() && !second.empty() &&
                    difference->BuildFromFiles(DevStr(first), DevStr(second), folder, options);
    if (!first.empty()) std::remove(first.c_str());
    if (!second.empty()) std::remove(second.c_str());
    if (!ok) return (void)c.ReplyError(request, kNotFound, "The versions cannot be compared.");
    CMOXRequestGetContentDiffForCodeReviewFileResp response;
    auto* list = response.m_differences.Adopt(new CMOXContentDifferenceList());
    // release() hands the raw pointer to the list; on the error paths above, the unique_ptr still
    // owns the difference and frees it.
    list->AddContentDifference(difference.release());
    c.Reply(request, response);
}

}  // namespace

// The answer is a snapshot: the lock is released on return, so the review may be deleted before
// the caller acts on it. DevCodeReviewAddVersion looks it up again for that reason of its own.
bool DevCodeReviewExists(const std::string& mainline, uint32_t reviewID) {
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    return Find(store, mainline, reviewID) != nullptr;
}

bool DevCodeReviewAddVersion(const std::string& mainline, uint32_t reviewID, const std::string& repository,
                             const std::string& name, uint32_t fileID, const std::string& version,
                             const std::string& user) {
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Review* r = Find(store, mainline, reviewID);
    if (!r) return false;
    const std::vector<uint32_t> versions = {static_cast<uint32_t>(std::strtoul(version.c_str(), nullptr, 10))};
    // The status is ignored, so a version already in the review still gives true; false means only
    // that the review was not found. fileID is stored as the branch file id, and the branch is
    // left as none.
    AddVersions(store, *r, 0xFFFFFFFFu, fileID, repository, name, versions, user);
    return true;
}

std::vector<DevFileReview> DevCodeReviewsOfFile(const std::string& mainline, const std::string& repository,
                                                const std::string& name) {
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    std::vector<DevFileReview> found;
    for (const Review& r : store.reviews) {
        if (r.mainline != Fold(mainline)) continue;
        // A review contributes at most one entry, because AddVersions keeps each file once per
        // review. The names and versions are copies, so the result stays valid after the lock is
        // released.
        for (const ReviewFile& f : r.files)
            if (Fold(f.repository) == Fold(repository) && Fold(f.name) == Fold(name))
                found.push_back({DevText(r.record.m_name), f.versions});
    }
    return found;
}

namespace {

// codereview MAINLINE STATUS NAME: a review of the mainline made by the
// asking user (id 2), in that status, named by the rest of the line; with
// STATUS 2 the asking user also reviews it. Ids follow seed order from 1.
bool ApplyCodeReviewSeed(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    std::string mainline, name;
    int32_t status = 0;
    // std::ws skips the blanks before the name, which may itself contain spaces: \"Main 2 Fix
    // login\" gives mainline Main, status 2 and name Fix login. The comma expression sets the
    // error text and then returns false.
    if (!(in >> mainline >> status) || !std::getline(in >> std::ws, name) || name.empty())
        return error = "codereview needs MAINLINE STATUS NAME", false;
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    Review r;
    r.id = store.nextReview++;
    r.mainline = Fold(mainline);
    r.record.SetDBRecordID(r.id);
    r.record.m_name = name.c_str();
    r.record.m_status = status;
    r.record.m_authors.AddUInt32(2);
    if (status == CMOXCodeReview::kAwaitingReview) r.record.m_reviewers.AddUInt32(2);
    // Recording on the local review is fine, as its events move into the store with it on the next
    // line.
    Record(store, r, CMOXCodeReviewEvent::kCreateReview, "demo", name);
    store.reviews.push_back(std::move(r));
    return true;
}

// codereviewfile REVIEW BRANCHFILE REPOSITORY NAME VERSION...: versions of a
// file put into the review seeded with that id (of any mainline).
bool ApplyCodeReviewFileSeed(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    uint32_t reviewID = 0, branchFile = 0;
    std::string repository, name;
    std::vector<uint32_t> versions;
    if (!(in >> reviewID >> branchFile >> repository >> name))
        return error = "codereviewfile needs REVIEW BRANCHFILE REPOSITORY NAME VERSION...", false;
    // Reads numbers until the first word that is not one, so \"3 4 x 5\" gives 3 and 4. No
    // versions at all is accepted too.
    for (uint32_t v; in >> v;) versions.push_back(v);
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (Review& r : store.reviews)
        if (r.id == reviewID) return AddVersions(store, r, 0, branchFile, repository, name, versions, "demo"), true;
    return error = "codereviewfile: no review " + std::to_string(reviewID), false;
}

// codereviewcomment REVIEW REPOSITORY NAME VERSION STARTLINE ENDLINE open|addressed TEXT:
// a comment of the seeding user (id 2) on lines STARTLINE to ENDLINE (0 0:
// the whole file) of that version of the seeded review's file, addressed by
// that user or not; TEXT takes the text escapes.
bool ApplyCodeReviewCommentSeed(const std::string& rest, std::string& error) {
    std::istringstream in(rest);
    uint32_t reviewID = 0, version = 0, startLine = 0, endLine = 0;
    std::string repository, name, state, text;
    // The line checks allow 0 0 or a range with start not after end. So 3 3 and 3 8 pass; 8 3 and
    // 3 0 fail as reversed, and 0 5 fails because only one of the two is zero.
    if (!(in >> reviewID >> repository >> name >> version >> startLine >> endLine >> state) ||
        (state != "open" && state != "addressed") || !std::getline(in >> std::ws, text) || text.empty() ||
        endLine < startLine || (startLine == 0) != (endLine == 0))
        return error = "codereviewcomment needs REVIEW REPOSITORY NAME VERSION STARTLINE ENDLINE open|addressed TEXT",
               false;
    ReviewStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    for (Review& r : store.reviews) {
        if (r.id != reviewID) continue;
        for (ReviewFile& f : r.files) {
            if (Fold(f.repository) != Fold(repository) || Fold(f.name) != Fold(name)) continue;
            // The version must already be in the file, so a codereviewfile directive for it has to
            // be applied before the comment's directive.
            if (std::find(f.versions.begin(), f.versions.end(), version) == f.versions.end())
                return error = "codereviewcomment: version " + std::to_string(version) + " is not in the review", false;
            auto comment = std::make_shared<CMOXCodeReviewComment>();
            comment->SetDBRecordID(store.nextComment++);
            comment->m_author = 2;
            comment->m_addressed = state == "addressed";
            comment->m_addressedBy = comment->m_addressed ? 2 : 0xFFFFFFFFu;
            comment->m_date = DevTimeOf(static_cast<int64_t>(std::time(nullptr)));
            comment->m_text = DevUnescape(text).c_str();
            comment->m_version = version;
            comment->m_startLine = startLine;
            comment->m_endLine = endLine;
            // The seed has no columns: a comment on lines gets column 1 at both ends, and one on
            // the whole file gets 0, matching its zero lines.
            comment->m_startColumn = startLine ? 1 : 0;
            comment->m_endColumn = startLine ? 1 : 0;
            comment->m_branch = f.branch;
            f.comments.push_back(comment);
            return true;
        }
        return error = "codereviewcomment: no file " + repository + "/" + name + " in review " +
                       std::to_string(reviewID),
               false;
    }
    return error = "codereviewcomment: no review " + std::to_string(reviewID), false;
}

// These constants exist for their initializers, which register the directives during static
// initialization; the order of the three does not depend on one another.
const bool gCodeReviewDirective = DevRepository::AddDirective("codereview", ApplyCodeReviewSeed);
const bool gCodeReviewCommentDirective = DevRepository::AddDirective("codereviewcomment", ApplyCodeReviewCommentSeed);
const bool gCodeReviewFileDirective = DevRepository::AddDirective("codereviewfile", ApplyCodeReviewFileSeed);

}  // namespace

DEV_REGISTER_HANDLERS(RegisterCodeReviewHandlers);

void RegisterCodeReviewHandlers(DevServer& server) {
    server.Register(CMOXRequestGetCodeReviewList::kType, true, HandleList);
    server.Register(CMOXRequestGetCodeReview::kType, true, HandleGet);
    server.Register(CMOXRequestGetCodeReviewHistory::kType, true, HandleHistory);
    server.Register(CMOXRequestAddEditCodeReview::kType, true, HandleAddEdit);
    server.Register(CMOXRequestDeleteCodeReview::kType, true, HandleDelete);
    server.Register(CMOXRequestStartCodeReview::kType, true, HandleStart);
    // Adding and deleting a file are each registered twice with the same function: wrapped by
    // DevReplyAlone for a request on its own, and bare as a bundle member. A change to the request
    // type must be made in both places.
    server.Register(CMOXRequestAddCodeReviewFileVersions::kType, true, DevReplyAlone<AddFileReply>);
    server.RegisterBundleMember(CMOXRequestAddCodeReviewFileVersions::kType, AddFileReply);
    server.Register(CMOXRequestDeleteCodeReviewFile::kType, true, DevReplyAlone<DeleteFileReply>);
    server.RegisterBundleMember(CMOXRequestDeleteCodeReviewFile::kType, DeleteFileReply);
    server.Register(CMOXRequestMarkFileReviewComplete::kType, true, HandleMark);
    server.Register(CMOXRequestAddEditCodeReviewComment::kType, true, HandleAddEditComment);
    server.Register(CMOXRequestMoveCodeReviewComment::kType, true, HandleMoveComment);
    server.Register(CMOXRequestDeleteCodeReviewComment::kType, true, HandleDeleteComment);
    server.Register(CMOXRequestGetCodeReviewCommentList::kType, true, HandleFileComments);
    server.Register(CMOXRequestSetCodeReviewForChangelist::kType, true, HandleSetForChangelist);
    server.Register(CMOXRequestGetCodeReviewRepoSettings::kType, true, HandleRepoSettings);
    server.Register(CMOXRequestGetContentDiffForCodeReviewFile::kType, true, HandleContentDifferences);
}

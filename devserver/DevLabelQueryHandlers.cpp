// Handlers that read the label model (DevLabels.h): a label's history (1752),
// its files (1753) and the comparison of two labels (1751), both paged, the
// label list in the legacy form (1587), and the legacy labels: list (1756),
// delete (1757), the branches where one has files (1758, a reply without
// base fields) and the upgrade into current labels (1759).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXLabel.h"
#include "records/CMOXLabelDiffItem.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "protocol/CMOXRequestLabelQuery.h"

// Answers client requests about labels from the state that DevLockLabels hands out under a lock. A
// handler resolves the asked mainline before taking that lock, looks up its labels while holding
// it, fills a response object, and releases the lock before sending the normal reply. Pointers and
// iterators into the state are therefore good only between locking and unlocking. Most handlers
// only read; deleting and upgrading legacy labels change the state, and both check the whole
// request before their first change. The paged replies share one helper that works out the next
// position, and the registration function at the end ties each request type to its handler.
void RegisterLabelQueryHandlers(DevServer& server);

namespace {

constexpr uint8_t kInvalidRepository = 1;
// Used for requests that name an unknown label or branch, and for an upgrade request without
// labels or branches; an unresolved mainline is reported with the code above instead.
constexpr uint8_t kFailed = 16;
constexpr uint8_t kMoreFollow = 202;
// Items per page of the paged replies.
constexpr uint32_t kPageSize = 50;

// Names are compared in folded form throughout, so both sides of a comparison or a map key have to
// pass through here. Folding one side only would make equal names miss each other.
std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

// Turns the path a client sent into the mainline name the repository knows. On false the error
// reply has already been sent, so the caller must just return; a second reply would answer the
// same request twice. On true the name is never empty, which HandleLabelList relies on.
bool MainlineFor(DevConnection& c, CZQRequest& request, const std::string& path, std::string& mainline) {
    mainline = DevRepository::Instance().MainlineOf(path);
    if (!mainline.empty()) return true;
    c.ReplyError(request, kInvalidRepository, "Mainline " + path + " not found.");
    return false;
}

// Both id and mainline must match, so a label's id asked for under another mainline counts as not
// found. The pointer leads into s.labels: it is good only while the lock is held and no label is
// added or removed.
const DevLabel* FindLabel(DevLabelState& s, uint32_t id, const std::string& mainline) {
    for (const DevLabel& l : s.labels)
        if (l.id == id && Fold(l.mainline) == Fold(mainline)) return &l;
    return nullptr;
}

// Takes the first repository holding the file; the branch and version of the labelled entry play
// no part. A file that is no longer found yields 0xFFFFFFFF rather than an error, so labels can
// still list it.
uint32_t ArchiveIdOf(const DevLabelled& f) {
    for (const DevRepo* repo : DevRepository::Instance().Repos(f.repository, false))
        if (const DevFile* file = repo->Find(f.name)) return file->archiveId;
    return 0xFFFFFFFFu;
}

// Same lookup as ArchiveIdOf, but a file that is not found gives type 0.
int32_t TypeOf(const DevLabelled& f) {
    for (const DevRepo* repo : DevRepository::Instance().Repos(f.repository, false))
        if (const DevFile* file = repo->Find(f.name)) return file->type;
    return 0;
}

// Sets status 202 and the next position when items remain after this page;
// with the label-pages-stuck switch every page says more follow from the
// position it was asked for.
template <class Reply>
void Page(DevConnection& c, Reply& reply, uint32_t position, size_t total) {
    // The end is capped at the total. With 120 items, position 50 gives 100 and status 202, and
    // position 100 gives 120 without it. A position of 200 also gives 120 and no status, matching
    // the empty page the caller's loop built.
    const uint32_t end = static_cast<uint32_t>(std::min<size_t>(total, position + kPageSize));
    reply.m_nextPosition = end;
    reply.m_total = static_cast<uint32_t>(total);
    if (end < total) reply.SetCommandStatus(kMoreFollow);
    // Runs after the normal calculation so that it overrides it, even on the last page.
    if (c.Server().Faults().labelPagesStuck) {
        reply.m_nextPosition = position;
        reply.SetCommandStatus(kMoreFollow);
    }
}

// ------------------------------------------------------------------ history

void HandleHistory(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetLabelHistory&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    // The guard is still held on this early return; its destructor releases the lock after the
    // error reply.
    if (!FindLabel(s, ask.m_labelId, mainline)) return (void)c.ReplyError(request, kFailed, "Label not found.");
    CMOXRequestGetLabelHistoryResp response;
    auto* list = response.m_events.Adopt(new CMOXEnhancedLabelEventList());
    for (const DevLabelEvent& e : s.history[ask.m_labelId]) {
        auto* event = new CMOXEnhancedLabelEvent(ask.m_labelId, e.id, 0xFFFFFFFFu, 0xFFFFFFFFu, e.type, 0xFFFFFFFFu,
                                                 DevTimeOf(e.when), DevStr(e.comment));
        event->m_user = DevStr(e.user);
        event->m_numberOfFiles = e.files;
        list->AddMOXLabelEventToList(event, false);
    }
    // The lock is given up before replying, so other label requests need not wait for the send.
    guard.unlock();
    c.Reply(request, response);
}

// ------------------------------------------------------------ files, diff

// A label's files in key order (branch, path, version).
std::vector<DevLabelled> FilesOf(DevLabelState& s, uint32_t id) {
    std::vector<DevLabelled> out;
    for (const auto& entry : s.files[id]) out.push_back(entry.second);
    return out;
}

void HandleFiles(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetLabelFiles&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    if (!FindLabel(s, ask.m_labelId, mainline)) return (void)c.ReplyError(request, kFailed, "Label not found.");
    const std::vector<DevLabelled> files = FilesOf(s, ask.m_labelId);
    // From here on only the copied list is used. The repository lookups in ArchiveIdOf thus run
    // without the label lock.
    guard.unlock();
    CMOXRequestGetLabelFilesResp response;
    auto* list = response.m_files.Adopt(new CMOXEnhancedLabelFileList());
    // The position is widened to size_t before the page size is added, so on 64-bit builds a large
    // position cannot wrap to a small bound. A position past the end adds nothing.
    for (size_t i = ask.m_position; i < files.size() && i < size_t(ask.m_position) + kPageSize; ++i) {
        const DevLabelled& f = files[i];
        // The version is kept as text but sent as a number. strtol reads the leading digits, so
        // "12" becomes 12, "1.4" becomes 1, and text without leading digits becomes 0.
        auto* file = new CMOXEnhancedLabelFile(ask.m_labelId, 0xFFFFFFFFu, ArchiveIdOf(f),
                                               static_cast<int32_t>(std::strtol(f.version.c_str(), nullptr, 10)));
        file->m_fileName = DevStr(f.name);
        file->m_repository = DevStr(f.repository);
        file->m_branch = DevStr(f.branch);
        list->AddMOXLabelFileToList(file, false);
    }
    Page(c, response, ask.m_position, files.size());
    c.Reply(request, response);
}

// Merges the files of both labels into one map and then sends a page of it. The map is rebuilt for
// every page; its sorted keys keep positions steady between requests as long as the labels do not
// change in between.
void HandleDiff(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestDiffLabel&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    if (!FindLabel(s, ask.m_firstLabelId, mainline) || !FindLabel(s, ask.m_secondLabelId, mainline))
        return (void)c.ReplyError(request, kFailed, "Label not found.");
    // branch|path -> the file and its version in each label.
    struct Pair {
        DevLabelled file;
        std::string first, second;
    };
    std::map<std::string, Pair> byFile;
    for (const DevLabelled& f : FilesOf(s, ask.m_firstLabelId)) {
        // The version is left out of the key, so the same file at version 3 in one label and 5 in
        // the other meets in a single Pair. If one label holds several versions of a file in a
        // branch, the last one visited is kept.
        Pair& p = byFile[Fold(f.branch) + "|" + Fold(f.repository + "/" + f.name)];
        p.file = f;
        p.first = f.version;
    }
    for (const DevLabelled& f : FilesOf(s, ask.m_secondLabelId)) {
        Pair& p = byFile[Fold(f.branch) + "|" + Fold(f.repository + "/" + f.name)];
        // For a file in both labels this replaces the entry from the first label, so names are
        // sent as the second label spells them.
        p.file = f;
        p.second = f.version;
    }
    guard.unlock();
    // Pointers to map values stay good because byFile is not changed after this point.
    std::vector<const Pair*> all;
    for (const auto& entry : byFile) all.push_back(&entry.second);
    CMOXRequestDiffLabelResp response;
    auto* list = response.m_differences.Adopt(new CMOXLabelDiffItemList());
    for (size_t i = ask.m_position; i < all.size() && i < size_t(ask.m_position) + kPageSize; ++i) {
        const Pair& p = *all[i];
        auto* item = new CMOXLabelDiffItem();
        // An empty version means the label lacks the file. Versions "3" and "3" give kIdentical,
        // "3" and "5" give kVersion, and "3" with an empty one gives kMissing. The empty test must
        // come first, or a file in one label only would be reported as kVersion.
        item->m_kind = p.first.empty() || p.second.empty() ? CMOXLabelDiffItem::kMissing
                       : p.first == p.second               ? CMOXLabelDiffItem::kIdentical
                                                           : CMOXLabelDiffItem::kVersion;
        item->m_branch = DevStr(p.file.branch);
        item->m_filePath = DevStr(p.file.repository + "/" + p.file.name);
        item->m_firstVersion = DevStr(p.first);
        item->m_secondVersion = DevStr(p.second);
        item->m_branchFileID = ArchiveIdOf(p.file);
        item->m_fileType = static_cast<int16_t>(TypeOf(p.file));
        list->AddCMLabelDiffItemToList(item, false);
    }
    Page(c, response, ask.m_position, all.size());
    c.Reply(request, response);
}

// ------------------------------------------------------- legacy-form lists

CMOXLabel* LegacyForm(const DevLabel& l, size_t files) {
    auto* label = new CMOXLabel();
    label->SetDBRecordID(l.id);
    label->m_name = DevStr(l.name);
    label->m_firstAppliedBy = DevStr(l.owner);
    // A creation time of 0 counts as unset and leaves m_created as the constructor made it.
    if (l.created) label->m_created = DevTimeOf(l.created);
    label->m_fileCount = static_cast<int32_t>(files);
    return label;
}

// Builds a new list that the caller must hand on to an owner. The file count is the number of
// stored entries, so one file labelled in two branches counts as two.
CMOXLabelList* LabelsOf(DevLabelState& s, const std::string& mainline) {
    auto* list = new CMOXLabelList();
    for (const DevLabel& l : s.labels) {
        if (Fold(l.mainline) != Fold(mainline)) continue;
        std::unique_ptr<CMOXLabel> label(LegacyForm(l, s.files[l.id].size()));
        // The label is released only when the list accepts it; otherwise the unique_ptr deletes
        // it, so a refused label does not leak.
        if (list->AddMOXLabelToList(label.get(), true)) label.release();
    }
    return list;
}

void HandleLabelList(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetLabelList&>(request);
    const std::string asked = DevText(ask.m_mainline);
    std::string mainline;
    // An empty mainline in the request is not an error: it asks for the labels of all mainlines.
    if (!asked.empty() && !MainlineFor(c, request, asked, mainline)) return;
    const std::vector<std::string> mainlines = DevRepository::Instance().Mainlines();
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    CMOXRequestGetLabelListResp response;
    if (!mainline.empty()) {
        response.m_labels.Adopt(LabelsOf(s, mainline));
    } else {
        auto* names = response.m_mainlines.Adopt(new CZQStringList());
        auto* lists = response.m_labelLists.Adopt(new CMOXLabelListList());
        // Names and lists are filled in step, so entry i of one belongs to entry i of the other. A
        // mainline without labels still adds an empty list, which keeps the two aligned.
        for (const std::string& m : mainlines) {
            names->AddStringToList(DevStr(m));
            lists->AddMOXLabelListToList(LabelsOf(s, m));
        }
    }
    guard.unlock();
    c.Reply(request, response);
}

// ----------------------------------------------------------- legacy labels

DevLegacyLabel* FindLegacy(DevLabelState& s, uint32_t id, const std::string& mainline) {
    for (DevLegacyLabel& l : s.legacy)
        if (l.id == id && Fold(l.mainline) == Fold(mainline)) return &l;
    return nullptr;
}

}  // namespace

// Stands outside the unnamed namespace so that other source files can link to it. It takes the
// label lock itself, so it must not be called by code that already holds it. The name is compared
// as given, without being resolved through MainlineOf first.
bool DevLegacyLabelsPending(const std::string& mainline) {
    std::unique_lock<std::mutex> guard;
    const DevLabelState& s = DevLockLabels(guard);
    for (const DevLegacyLabel& l : s.legacy)
        if (Fold(l.mainline) == Fold(mainline) && !l.upgraded) return true;
    return false;
}

namespace {

void HandleLegacyList(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetOldLabelList&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    CMOXRequestGetOldLabelListResp response;
    auto* list = response.m_labels.Adopt(new CMOXLabelList());
    for (const DevLegacyLabel& l : s.legacy) {
        if (Fold(l.mainline) != Fold(mainline)) continue;
        auto label = std::make_unique<CMOXLabel>();
        label->SetDBRecordID(l.id);
        label->m_name = DevStr(l.name);
        label->m_firstAppliedBy = DevStr(l.firstAppliedBy);
        label->m_fileCount = static_cast<int32_t>(l.files.size());
        // Upgraded labels stay in the list and are only marked; they go away when a delete request
        // names them.
        label->m_upgraded = l.upgraded;
        if (list->AddMOXLabelToList(label.get(), true)) label.release();
    }
    guard.unlock();
    c.Reply(request, response);
}

void HandleLegacyDelete(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestDeleteOldLabelList&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    // All ids are checked before anything is erased, so one unknown id leaves every label in
    // place. An id given twice passes both times and is erased once, and an empty list succeeds
    // without deleting anything.
    for (int32_t id : ask.m_labelIds)
        if (!FindLegacy(s, static_cast<uint32_t>(id), mainline))
            return (void)c.ReplyError(request, kFailed, "Legacy label not found.");
    s.legacy.erase(std::remove_if(s.legacy.begin(), s.legacy.end(),
                                  [&](const DevLegacyLabel& l) {
                                      return std::find(ask.m_labelIds.begin(), ask.m_labelIds.end(),
                                                       static_cast<int32_t>(l.id)) != ask.m_labelIds.end();
                                  }),
                   s.legacy.end());
    guard.unlock();
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

// A legacy label's files all live in its mainline: one branch (id 0) with
// their count. An unknown label gets two empty lists (this reply has no
// status to carry a failure).
void HandleLegacyBranches(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetOldLabelBranchList&>(request);
    // Calls MainlineOf directly because MainlineFor would send an error reply. An unknown mainline
    // ends in the same two empty lists as an unknown label.
    const std::string mainline = DevRepository::Instance().MainlineOf(DevText(ask.m_mainline));
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    CMOXRequestGetOldLabelBranchListResp response;
    if (const DevLegacyLabel* l = mainline.empty() ? nullptr : FindLegacy(s, ask.m_labelId, mainline)) {
        // A label without files also yields empty lists, not a branch with count 0. The two lists
        // are pushed together so that their indexes match.
        if (!l->files.empty()) {
            response.m_branchIds.push_back(0);
            response.m_fileCounts.push_back(static_cast<int32_t>(l->files.size()));
        }
    }
    guard.unlock();
    c.Reply(request, response);
}

// Each legacy label becomes a global label of the same name (joined with a
// current label of that name), applied to its files in every chosen branch.
void HandleLegacyUpgrade(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestUpgradeOldLabelList&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    if (ask.m_labelIds.empty() || ask.m_branchIds.empty())
        return (void)c.ReplyError(request, kFailed, "No legacy labels or branches were given.");
    std::unique_lock<std::mutex> guard;
    DevLabelState& s = DevLockLabels(guard);
    // Branches and labels are all resolved before the first change below. A bad id therefore ends
    // the request with nothing upgraded, and no error return follows once changes begin.
    std::vector<std::string> branches;
    for (int32_t id : ask.m_branchIds) {
        const std::string branch = DevLabelBranchOfId(s, mainline, static_cast<uint32_t>(id));
        if (branch.empty()) return (void)c.ReplyError(request, kFailed, "Branch not found.");
        branches.push_back(branch);
    }
    // These pointers into s.legacy stay good through the loop below, which adds to s.labels but
    // neither adds to nor removes from s.legacy.
    std::vector<DevLegacyLabel*> legacy;
    for (int32_t id : ask.m_labelIds) {
        DevLegacyLabel* l = FindLegacy(s, static_cast<uint32_t>(id), mainline);
        if (!l) return (void)c.ReplyError(request, kFailed, "Legacy label not found.");
        legacy.push_back(l);
    }
    for (DevLegacyLabel* old : legacy) {
        // The search is repeated for each legacy label, so two of them with the same folded name
        // end up in one label: the second finds what the first created.
        auto it = std::find_if(s.labels.begin(), s.labels.end(), [&](const DevLabel& l) {
            return Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(old->name);
        });
        if (it == s.labels.end()) {
            DevLabel label;
            label.id = s.nextId++;
            label.mainline = mainline;
            label.name = old->name;
            label.description = DevText(ask.m_description);
            label.owner = c.m_user;
            label.created = CVRDateTime::GetCurrentTimeSeconds();
            s.labels.push_back(label);
            // push_back may move the vector's elements and invalidates the end iterator, so the
            // iterator is set again before it is used below.
            it = s.labels.end() - 1;
            DevRecordLabelEvent(s, label.id, CMOXEnhancedLabelEvent::kEventCreate, c.m_user, label.description, 0);
        }
        auto& held = s.files[it->id];
        for (const std::string& branch : branches)
            for (const DevLabelled& f : old->files)
                held[DevLabelFileKey(branch, f.repository + "/" + f.name, f.version)] =
                    DevLabelled{branch, f.repository, f.name, f.version};
        // The count is files times branches: 3 files in 2 branches are logged as 6, even if the
        // label held some of them before.
        DevRecordLabelEvent(s, it->id, CMOXEnhancedLabelEvent::kEventApplied, c.m_user, "Upgraded legacy label",
                            static_cast<uint32_t>(old->files.size() * branches.size()));
        // Takes the label out of what DevLegacyLabelsPending looks for. The label itself stays and
        // can be upgraded again, for instance into further branches.
        old->upgraded = true;
    }
    guard.unlock();
    CZQRequestResponse response(request.GetRequestType());
    c.Reply(request, response);
}

}  // namespace

DEV_REGISTER_HANDLERS(RegisterLabelQueryHandlers);

// Each handler casts the request to its own class with static_cast, which checks nothing at run
// time. The type constant and the handler on a line must therefore belong together; a mismatch
// would read the request as the wrong class.
void RegisterLabelQueryHandlers(DevServer& server) {
    server.Register(CMOXRequestGetLabelHistory::kType, true, HandleHistory);
    server.Register(CMOXRequestGetLabelFiles::kType, true, HandleFiles);
    server.Register(CMOXRequestDiffLabel::kType, true, HandleDiff);
    server.Register(CMOXRequestGetLabelList::kType, true, HandleLabelList);
    server.Register(CMOXRequestGetOldLabelList::kType, true, HandleLegacyList);
    server.Register(CMOXRequestDeleteOldLabelList::kType, true, HandleLegacyDelete);
    server.Register(CMOXRequestGetOldLabelBranchList::kType, true, HandleLegacyBranches);
    server.Register(CMOXRequestUpgradeOldLabelList::kType, true, HandleLegacyUpgrade);
}

// Handlers for labels: apply and remove (1573), create and change (1748),
// delete (1749), search with rules (1750), list (1754) and the labeled files
// report (1640). The label definitions and the file versions each label
// holds live here, behind one lock; the labels of the seed ("label"
// directives) are taken in as global labels of their mainline on first use.
#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "devserver/DevBranchLifecycleHandlers.h"
#include "devserver/DevHistory.h"
#include "devserver/DevLabels.h"
#include "devserver/DevRepository.h"
#include "devserver/DevServer.h"
#include "devserver/DevText.h"
#include "foundation/text/ZQRegex.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestLabeledFilesReport.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXRule.h"
#include "records/MOXCmdStatus.h"

void RegisterLabelHandlers(DevServer& server);

namespace {

std::string Fold(const std::string& s) { return DevRepository::Fold(s); }

constexpr uint8_t kInvalidRepository = 1;
constexpr uint8_t kNotFound = kCmdStatusRecordNotFound;
constexpr uint8_t kFailed = 16;
constexpr uint8_t kInvalidBranch = 45;

using LabelState = DevLabelState;

LabelState& State() {
    static LabelState* state = new LabelState();
    return *state;
}

std::string FileKey(const std::string& branch, const std::string& fullPath, const std::string& version) {
    return DevLabelFileKey(branch, fullPath, version);
}

// The seed's legacy label of that name in the mainline, made on first use.
DevLegacyLabel& SeedLegacy(LabelState& s, const std::string& mainline, const std::string& name) {
    auto it = std::find_if(s.legacy.begin(), s.legacy.end(), [&](const DevLegacyLabel& l) {
        return Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(name);
    });
    if (it != s.legacy.end()) return *it;
    DevLegacyLabel label;
    label.id = s.nextId++;
    label.mainline = mainline;
    label.name = name;
    label.firstAppliedBy = "admin";
    label.created = DevStartSeconds();
    s.legacy.push_back(label);
    return s.legacy.back();
}

// The labels of the seed: global labels of the mainline, owned by nobody,
// applied in the mainline, made when the server started. Called with the
// lock held.
void TakeSeedLabels(LabelState& s) {
    if (s.seeded) return;
    s.seeded = true;
    DevRepository& model = DevRepository::Instance();
    // A seed without labels leaves every file's label maps empty.
    if (!model.HasSeedLabels()) return;
    for (const std::string& mainline : model.Mainlines()) {
        for (const DevRepo* repo : model.Repos(mainline, true)) {
            for (const DevFile& file : repo->files) {
                for (const auto& applied : file.labels) {
                    auto it = std::find_if(s.labels.begin(), s.labels.end(), [&](const DevLabel& l) {
                        return Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(applied.first);
                    });
                    if (it == s.labels.end()) {
                        DevLabel label;
                        label.id = s.nextId++;
                        label.mainline = mainline;
                        label.name = applied.first;
                        label.created = DevStartSeconds();
                        s.labels.push_back(label);
                        it = s.labels.end() - 1;
                    }
                    const std::string full = repo->path + "/" + file.name;
                    s.files[it->id][FileKey(mainline, full, applied.second)] =
                        DevLabelled{mainline, repo->path, file.name, applied.second};
                }
                for (const auto& applied : file.legacyLabels)
                    SeedLegacy(s, mainline, applied.first)
                        .files.push_back(DevLabelled{mainline, repo->path, file.name, applied.second});
            }
            for (const std::string& name : repo->emptyLegacyLabels) SeedLegacy(s, mainline, name);
        }
    }
}

LabelState& Locked(std::unique_lock<std::mutex>& guard) {
    LabelState& s = State();
    guard = std::unique_lock<std::mutex>(s.lock);
    TakeSeedLabels(s);
    return s;
}

uint32_t BranchIdOf(LabelState& s, const DevLabel& label) {
    if (label.branch.empty()) return CMOXEnhancedLabel::kGlobalBranchID;
    return DevLabelBranchId(s, label.mainline, label.branch);
}

CMOXEnhancedLabel* NewRecord(LabelState& s, const DevLabel& label) {
    auto* record = new CMOXEnhancedLabel(label.id, 0, BranchIdOf(s, label), label.hidden, DevStr(label.name),
                                         DevStr(label.description), 0xFFFFFFFFu, DevTimeOf(label.created), 0);
    record->m_mainline = DevStr(label.mainline);
    record->m_branch = DevStr(label.branch.empty() ? "Global for mainline " + label.mainline : label.branch);
    record->m_owner = DevStr(label.owner);
    return record;
}

// The mainline a repository path or mainline name starts with; the reply is
// sent (status 1) when there is none.
bool MainlineFor(DevConnection& c, CZQRequest& request, const std::string& path, std::string& mainline) {
    mainline = DevRepository::Instance().MainlineOf(path);
    if (!mainline.empty()) return true;
    c.ReplyError(request, kInvalidRepository, "Mainline " + path + " not found.");
    return false;
}

bool BranchOk(DevConnection& c, CZQRequest& request, const std::string& branch, const std::string& mainline) {
    if (branch.empty() || DevRepository::Instance().IsBranchOf(branch, mainline)) return true;
    c.ReplyError(request, kInvalidBranch, "Branch not found.");
    return false;
}

DevLabel* FindById(LabelState& s, uint32_t id) {
    for (DevLabel& l : s.labels)
        if (l.id == id) return &l;
    return nullptr;
}

// A label of the mainline by name (ignoring case) and scope (empty: global).
DevLabel* FindByScope(LabelState& s, const std::string& mainline, const std::string& name,
                      const std::string& branch) {
    for (DevLabel& l : s.labels)
        if (Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(name) &&
            Fold(l.branch) == Fold(branch))
            return &l;
    return nullptr;
}

// A label of the mainline by name as a branch sees it: the one scoped to
// the branch, else a global one; without a branch only a global one. Names
// are unique in a mainline, so this is the label itself or none.
DevLabel* FindVisible(LabelState& s, const std::string& mainline, const std::string& name,
                      const std::string& branch) {
    if (DevLabel* l = FindByScope(s, mainline, name, branch)) return l;
    return branch.empty() ? nullptr : FindByScope(s, mainline, name, std::string());
}

// A label of the mainline by name whatever its scope; one scoped to branch
// first, then a global one, then any.
DevLabel* FindForBranch(LabelState& s, const std::string& mainline, const std::string& name,
                        const std::string& branch) {
    if (DevLabel* l = FindByScope(s, mainline, name, branch)) return l;
    if (DevLabel* l = FindByScope(s, mainline, name, std::string())) return l;
    for (DevLabel& l : s.labels)
        if (Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(name)) return &l;
    return nullptr;
}

bool NameTaken(LabelState& s, const std::string& mainline, const std::string& name, uint32_t except) {
    for (const DevLabel& l : s.labels)
        if (l.id != except && Fold(l.mainline) == Fold(mainline) && Fold(l.name) == Fold(name)) return true;
    return false;
}

// A file history event of a labelled version: label applied or taken off,
// with the user and comment of the request.
DevItemEvent LabelEvent(const DevLabel& label, const DevLabelled& f, int16_t type, const std::string& user,
                        const std::string& comment) {
    DevItemEvent e;
    e.mainline = label.mainline;
    e.branch = Fold(f.branch) == Fold(label.mainline) ? std::string() : f.branch;
    e.repo = f.repository;
    e.name = f.name;
    e.type = type;
    e.version = f.version;
    e.user = user;
    e.comment = comment;
    e.other = label.name;
    return e;
}

void RecordAll(std::vector<DevItemEvent>& events) {
    for (DevItemEvent& e : events) DevRecordItemEvent(std::move(e));
}

// ------------------------------------------------------------------- list

// The mainline's labels that the branch sees (every label without a branch).
CMOXEnhancedLabelList* LabelsFor(LabelState& s, const std::string& mainline, const std::string& branch) {
    auto* list = new CMOXEnhancedLabelList();
    for (const DevLabel& l : s.labels) {
        if (Fold(l.mainline) != Fold(mainline)) continue;
        if (!branch.empty() && !l.branch.empty() && Fold(l.branch) != Fold(branch)) continue;
        list->AddMOXLabelToList(NewRecord(s, l), true);
    }
    return list;
}

// No mainline: every mainline's labels. The flag says legacy labels of the
// mainline wait to be upgraded.
void HandleList(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestGetEnhancedLabelList&>(request);
    std::string mainline;
    const std::string asked = DevText(ask.m_mainline), branch = DevText(ask.m_branch);
    if (!asked.empty() && !MainlineFor(c, request, asked, mainline)) return;
    if (!mainline.empty() && !BranchOk(c, request, branch, mainline)) return;
    const std::vector<std::string> mainlines = DevRepository::Instance().Mainlines();
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    CMOXRequestGetEnhancedLabelListResp response;
    if (!mainline.empty()) {
        response.m_labels.Adopt(LabelsFor(s, mainline, branch));
        for (const DevLegacyLabel& l : s.legacy)
            if (Fold(l.mainline) == Fold(mainline) && !l.upgraded) response.m_legacyLabelsPending = 1;
    } else {
        auto* names = response.m_mainlines.Adopt(new CZQStringList());
        auto* lists = response.m_labelLists.Adopt(new CMOXEnhancedLabelListList());
        for (const std::string& m : mainlines) {
            names->AddStringToList(DevStr(m));
            lists->AddMOXLabelListToList(LabelsFor(s, m, std::string()));
        }
    }
    guard.unlock();
    c.Reply(request, response);
}

// ----------------------------------------------------------- update, delete

void HandleUpdate(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestUpdateLabel&>(request);
    std::string mainline;
    const std::string branch = DevText(ask.m_branch), name = DevText(ask.m_name);
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    if (!BranchOk(c, request, branch, mainline)) return;
    if (name.empty()) return (void)c.ReplyError(request, kFailed, "The label must have a name.");
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    CMOXRequestUpdateLabelResp response;
    if (ask.m_create) {
        if (NameTaken(s, mainline, name, 0))
            return (void)c.ReplyError(request, kFailed, "A label named " + name + " already exists.");
        DevLabel label;
        label.id = s.nextId++;
        label.mainline = mainline;
        label.name = name;
        label.description = DevText(ask.m_description);
        label.branch = branch;
        label.hidden = ask.m_hidden != 0;
        label.owner = c.m_user;
        label.created = CVRDateTime::GetCurrentTimeSeconds();
        s.labels.push_back(label);
        DevRecordLabelEvent(s, label.id, CMOXEnhancedLabelEvent::kEventCreate, c.m_user, label.description, 0);
        response.m_labelId = label.id;
    } else if (ask.m_labelId != kMOXNoLabelID) {
        DevLabel* label = FindById(s, ask.m_labelId);
        if (!label || Fold(label->mainline) != Fold(mainline))
            return (void)c.ReplyError(request, kFailed, "Label not found.");
        if (ask.m_nameChanged && NameTaken(s, mainline, name, label->id))
            return (void)c.ReplyError(request, kFailed, "A label named " + name + " already exists.");
        if (Fold(label->name) != Fold(name) || label->name != name)
            DevRecordLabelEvent(s, label->id, CMOXEnhancedLabelEvent::kEventRenamed, c.m_user, label->name, 0);
        if (label->hidden != (ask.m_hidden != 0))
            DevRecordLabelEvent(s, label->id,
                                ask.m_hidden ? CMOXEnhancedLabelEvent::kEventHidden
                                             : CMOXEnhancedLabelEvent::kEventUnhidden,
                                c.m_user, std::string(), 0);
        label->name = name;
        label->description = DevText(ask.m_description);
        label->branch = branch;
        label->hidden = ask.m_hidden != 0;
        response.m_labelId = label->id;
    } else {
        // Named by its current name as the branch sees it: only a rename.
        const std::string current = ask.m_currentName.IsEmpty() ? name : DevText(ask.m_currentName);
        DevLabel* label = FindVisible(s, mainline, current, branch);
        if (!label) return (void)c.ReplyError(request, kFailed, "Label " + current + " not found.");
        if (ask.m_nameChanged) {
            if (NameTaken(s, mainline, name, label->id))
                return (void)c.ReplyError(request, kFailed, "A label named " + name + " already exists.");
            DevRecordLabelEvent(s, label->id, CMOXEnhancedLabelEvent::kEventRenamed, c.m_user, label->name, 0);
            label->name = name;
        }
        response.m_labelId = label->id;
    }
    guard.unlock();
    c.Reply(request, response);
}

void HandleDelete(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestDeleteLabel&>(request);
    std::string mainline;
    const std::string branch = DevText(ask.m_branch), name = DevText(ask.m_name);
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    if (!BranchOk(c, request, branch, mainline)) return;
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    DevLabel* label =
        ask.m_labelId != kMOXNoLabelID ? FindById(s, ask.m_labelId) : FindVisible(s, mainline, name, branch);
    if (!label || Fold(label->mainline) != Fold(mainline))
        return (void)c.ReplyError(request, kFailed, "Label " + name + " not found.");
    const uint32_t id = label->id;
    std::vector<DevItemEvent> events;
    for (const auto& held : s.files[id])
        events.push_back(LabelEvent(*label, held.second, kMOXEventUnLabeled, c.m_user, "Label deleted"));
    s.files.erase(id);
    s.history.erase(id);
    s.labels.erase(
        std::remove_if(s.labels.begin(), s.labels.end(), [id](const DevLabel& l) { return l.id == id; }),
        s.labels.end());
    guard.unlock();
    RecordAll(events);
    DevReplyOk(c, request);
}

// ---------------------------------------------------------- apply, remove

struct Target {
    const DevRepo* repo;
    const DevFile* file;
};

bool HasWildcard(const std::string& s) { return s.find_first_of("*?[") != std::string::npos; }

// The files that an item names within repository: "/" the repository (and
// with recursive those below it), a repository below it, or file names
// (wildcards allowed; with recursive also in the repositories below).
bool Resolve(const std::string& repository, const std::string& item, bool recursive,
             std::vector<Target>& out) {
    DevRepository& model = DevRepository::Instance();
    std::vector<const DevRepo*> repos;
    std::string pattern;
    if (item == "/" || item.empty()) {
        repos = model.Repos(repository, recursive);
    } else if (!model.Repos(repository + "/" + item, false).empty()) {
        repos = model.Repos(repository + "/" + item, recursive);
    } else {
        std::string dir = repository, name = item;
        const size_t slash = item.rfind('/');
        if (slash != std::string::npos) {
            dir = repository + "/" + item.substr(0, slash);
            name = item.substr(slash + 1);
        }
        repos = model.Repos(dir, recursive && HasWildcard(name));
        pattern = name;
    }
    bool any = false;
    for (const DevRepo* repo : repos) {
        for (const DevFile& file : repo->files) {
            if (file.removed) continue;
            if (!pattern.empty() && fnmatch(Fold(pattern).c_str(), Fold(file.name).c_str(), 0) != 0) continue;
            out.push_back(Target{repo, &file});
            any = true;
        }
    }
    return any || (pattern.empty() && !repos.empty());
}

// A target with the version it gets.
struct PickedVersion {
    Target target;
    std::string version;
};

// The file versions that the two id lists name (archive id and version, in
// pairs) among the mainline's files; false after an error reply.
bool PickById(DevConnection& c, CZQRequest& request, const CMOXRequestLabelFileOrDirectory& ask,
              const std::string& mainline, std::vector<PickedVersion>& picked) {
    if (ask.m_fileIds.size() != ask.m_versions.size())
        return c.ReplyError(request, kFailed, "Each file id needs its version."), false;
    const std::vector<const DevRepo*> repos = DevRepository::Instance().Repos(mainline, true);
    for (size_t i = 0; i < ask.m_fileIds.size(); ++i) {
        const uint32_t id = static_cast<uint32_t>(ask.m_fileIds[i]);
        const std::string version = std::to_string(ask.m_versions[i]);
        bool found = false;
        for (const DevRepo* repo : repos)
            for (const DevFile& file : repo->files) {
                if (found || file.archiveId != id) continue;
                for (const DevFileVersion& v : file.versions) found = found || v.version == version;
                if (found) picked.push_back({Target{repo, &file}, version});
            }
        if (!found)
            return c.ReplyError(request, kNotFound, "Version " + version + " of file " + std::to_string(id) +
                                                        " not found."),
                   false;
    }
    return true;
}

// The file versions that the named items select: with a versions list of
// one version per name, each name's own; else the given version (a single
// file only), the one current at the timestamp, or the latest.
bool PickByName(DevConnection& c, CZQRequest& request, const CMOXRequestLabelFileOrDirectory& ask,
                const std::string& repository, std::vector<PickedVersion>& picked) {
    std::vector<Target> targets;
    const bool perName = !ask.m_versions.empty() && ask.m_versions.size() == ask.m_items.GetCount();
    std::vector<std::string> versionOf;  // by target, with a versions list
    for (uint32_t i = 1; i <= ask.m_items.GetCount(); ++i) {
        const CZQString* item = ask.m_items.GetStringAt(i);
        if (!item) continue;
        if (!Resolve(repository, DevText(*item), ask.m_recursive != 0, targets))
            return c.ReplyError(request, kNotFound, "File not found: " + DevText(*item)), false;
        if (perName) versionOf.resize(targets.size(), std::to_string(ask.m_versions[i - 1]));
    }
    if (perName) {
        for (size_t k = 0; k < targets.size(); ++k) {
            const Target& t = targets[k];
            bool found = false;
            for (const DevFileVersion& v : t.file->versions) found = found || v.version == versionOf[k];
            if (!found)
                return c.ReplyError(request, kNotFound,
                                    "Version " + versionOf[k] + " of " + t.file->name + " not found."),
                       false;
            picked.push_back({t, versionOf[k]});
        }
        return true;
    }
    const std::string version = DevText(ask.m_version);
    DevSelect select;
    if (ask.m_timestamp.IsDateTimeSet()) select.timestamp = ask.m_timestamp.GetSecondsSince1970GMT();
    for (const Target& t : targets) {
        if (!version.empty() && targets.size() == 1) {
            bool found = false;
            for (const DevFileVersion& v : t.file->versions) found = found || v.version == version;
            if (!found)
                return c.ReplyError(request, kNotFound, "Version " + version + " of " + t.file->name + " not found."),
                       false;
            picked.push_back({t, version});
            continue;
        }
        if (const DevFileVersion* v = DevRepository::Pick(*t.file, select)) picked.push_back({t, v->version});
    }
    return true;
}

// A new global label of the mainline, its creation in its history (lock held).
DevLabel* MadeLabel(LabelState& s, const std::string& mainline, const std::string& name, const std::string& user) {
    DevLabel created;
    created.id = s.nextId++;
    created.mainline = mainline;
    created.name = name;
    created.owner = user;
    created.created = CVRDateTime::GetCurrentTimeSeconds();
    s.labels.push_back(created);
    DevRecordLabelEvent(s, created.id, CMOXEnhancedLabelEvent::kEventCreate, user, std::string(), 0);
    return &s.labels.back();
}

// Puts the label on the version (apply) or takes it off; removeAll first
// takes it off every version of the file in the branch. The file history
// events go to events (lock held).
void LabelVersion(LabelState& s, const DevLabel& label, const DevLabelled& version, bool apply, bool removeAll,
                  const std::string& user, const std::string& comment, std::vector<DevItemEvent>& events) {
    auto& held = s.files[label.id];
    const std::string full = version.repository + "/" + version.name;
    const std::string prefix = Fold(version.branch) + "|" + Fold(full) + "|";
    if (removeAll) {
        for (auto it = held.lower_bound(prefix); it != held.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
            if (!apply || it->second.version != version.version)
                events.push_back(LabelEvent(label, it->second, kMOXEventUnLabeled, user, comment));
            it = held.erase(it);
        }
    }
    if (!apply) return;
    held[FileKey(version.branch, full, version.version)] = version;
    events.push_back(LabelEvent(label, version, kMOXEventLabeled, user, comment));
}

void HandleApply(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestLabelFileOrDirectory&>(request);
    std::string repository = DevText(ask.m_repository);
    const std::string branch = DevText(ask.m_branch), name = DevText(ask.m_label);
    // A repository path may end with "/" (its item follows it).
    while (repository.size() > 1 && repository.back() == '/') repository.pop_back();
    std::string mainline = DevRepository::Instance().MainlineOf(repository);
    if (mainline.empty() || DevRepository::Instance().Repos(repository, false).empty())
        return (void)c.ReplyError(request, kInvalidRepository, "Repository " + repository + " not found.");
    if (!BranchOk(c, request, branch, mainline)) return;
    const bool byId = ask.m_labelId != kMOXNoLabelID;
    if (name.empty() && !byId) return (void)c.ReplyError(request, kFailed, "No label was given.");
    const bool byFileId = !ask.m_fileIds.empty();
    if (ask.m_items.GetCount() == 0 && !byFileId)
        return (void)c.ReplyError(request, kFailed, "No files were given.");
    std::vector<PickedVersion> picked;
    if (byFileId ? !PickById(c, request, ask, mainline, picked) : !PickByName(c, request, ask, repository, picked))
        return;

    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    DevLabel* label = byId ? FindById(s, ask.m_labelId) : FindForBranch(s, mainline, name, branch);
    if (label && Fold(label->mainline) != Fold(mainline)) label = nullptr;
    if (!label && (byId || !ask.m_apply)) return (void)c.ReplyError(request, kFailed, "Label " + name + " not found.");
    if (!label) label = MadeLabel(s, mainline, name, c.m_user);
    const std::string branchUsed = branch.empty() ? mainline : branch;
    const std::string comment = DevText(ask.m_comment);
    const bool removeAll = !ask.m_apply || ask.m_removeFromPreviousVersions;
    std::vector<DevItemEvent> events;
    for (const PickedVersion& p : picked)
        LabelVersion(s, *label, DevLabelled{branchUsed, p.target.repo->path, p.target.file->name, p.version},
                     ask.m_apply != 0, removeAll, c.m_user, comment, events);
    DevRecordLabelEvent(s, label->id,
                        ask.m_apply ? CMOXEnhancedLabelEvent::kEventApplied : CMOXEnhancedLabelEvent::kEventRemoved,
                        c.m_user, comment, static_cast<uint32_t>(picked.size()));
    guard.unlock();
    RecordAll(events);
    DevReplyOk(c, request);
}

// ------------------------------------------------------------------ search

bool PassesText(const CMOXTextRule& rule, const std::string& name) {
    bool match;
    const std::string pattern = DevText(rule.m_pattern);
    if (rule.m_regularExpression) {
        try {
            // Too long to compile safely: matches nothing, as a bad expression.
            if (pattern.size() > kDevMaxRegexLength) throw std::regex_error(std::regex_constants::error_complexity);
            auto flags = std::regex::ECMAScript;
            if (!rule.m_matchCase) flags |= std::regex::icase;
            match = std::regex_search(name, std::regex(pattern, flags));
        } catch (const std::regex_error&) {
            match = false;
        }
    } else if (rule.m_matchCase) {
        match = fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
    } else {
        match = fnmatch(Fold(pattern).c_str(), Fold(name).c_str(), 0) == 0;
    }
    return rule.m_does ? match : !match;
}

bool InRepository(const CMOXBranchRepoRule& rule, const DevLabelled& f) {
    if (rule.m_currentSelected || rule.m_repository.IsEmpty()) return true;
    const std::string repo = Fold(DevText(rule.m_repository)), held = Fold(f.repository);
    if (held == repo) return true;
    return rule.m_recursive && held.compare(0, repo.size() + 1, repo + "/") == 0;
}

// One labelled version passes every rule. The branch of a branch and
// repository rule is a record id of the branch service; it is not compared.
bool PassesRules(const CMOXRuleList& rules, const DevLabelled& f) {
    for (uint32_t i = 1; i <= rules.GetCount(); ++i) {
        const CMOXRule* rule = rules.FetchRuleAt(i);
        if (const auto* text = dynamic_cast<const CMOXTextRule*>(rule)) {
            if (!PassesText(*text, f.name)) return false;
        } else if (const auto* number = dynamic_cast<const CMOXIntegerRule*>(rule)) {
            const long v = std::strtol(f.version.c_str(), nullptr, 10);
            if (!number->DoesDataPassThisRule(static_cast<int32_t>(v))) return false;
        } else if (const auto* where = dynamic_cast<const CMOXBranchRepoRule*>(rule)) {
            if (!InRepository(*where, f)) return false;
        }
    }
    return true;
}

void HandleSearch(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestSearchLabel&>(request);
    std::string mainline;
    if (!MainlineFor(c, request, DevText(ask.m_mainline), mainline)) return;
    const CMOXRuleList* rules = ask.m_rules.Get();
    if (!rules) return (void)c.ReplyError(request, kFailed, "No search rules were given.");
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    CMOXRequestSearchLabelResp response;
    auto* list = response.m_labels.Adopt(new CMOXEnhancedLabelList());
    for (const DevLabel& l : s.labels) {
        if (Fold(l.mainline) != Fold(mainline)) continue;
        auto it = s.files.find(l.id);
        if (it == s.files.end()) continue;
        bool found = false;
        for (const auto& entry : it->second) found = found || PassesRules(*rules, entry.second);
        if (found) list->AddMOXLabelToList(NewRecord(s, l), true);
    }
    guard.unlock();
    c.Reply(request, response);
}

// ------------------------------------------------------------------ report

void HandleReport(DevConnection& c, CZQRequest& request) {
    auto& ask = static_cast<CMOXRequestLabeledFilesReport&>(request);
    const std::string repository = DevText(ask.m_repository), branch = DevText(ask.m_branch),
                      name = DevText(ask.m_label);
    DevRepository& model = DevRepository::Instance();
    const std::string mainline = model.MainlineOf(repository);
    const std::vector<const DevRepo*> repos = model.Repos(repository, ask.m_recursive != 0);
    if (mainline.empty() || repos.empty())
        return (void)c.ReplyError(request, kInvalidRepository, "Repository " + repository + " not found.");
    if (!BranchOk(c, request, branch, mainline)) return;
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    const DevLabel* label = FindForBranch(s, mainline, name, branch);
    if (!label) return (void)c.ReplyError(request, kFailed, "Label " + name + " not found.");
    const std::string branchUsed = branch.empty() ? mainline : branch;
    // The versions the label holds in the branch, per folded repository.
    std::map<std::string, std::vector<const DevLabelled*>> byRepo;
    auto held = s.files.find(label->id);
    if (held != s.files.end())
        for (const auto& entry : held->second)
            if (Fold(entry.second.branch) == Fold(branchUsed))
                byRepo[Fold(entry.second.repository)].push_back(&entry.second);

    CMOXRequestLabeledFilesReportResp response;
    CLabelReportRepoItem* root = response.m_tree.Adopt(new CLabelReportRepoItem());
    // Repositories come in path order, so a parent is placed before its children.
    std::map<std::string, CLabelReportRepoItem*> placed;
    for (const DevRepo* repo : repos) {
        const std::string key = Fold(repo->path);
        CLabelReportRepoItem* item = root;
        if (repo != repos.front()) {
            CLabelReportRepoItem* parent = root;
            const size_t slash = key.rfind('/');
            auto p = placed.find(slash == std::string::npos ? std::string() : key.substr(0, slash));
            if (p != placed.end()) parent = p->second;
            item = parent->CreateRepoItem();
        }
        item->m_repository = DevStr(repo->path);
        placed[key] = item;
        for (const DevLabelled* f : byRepo[key]) {
            CLabelReportFileItem* file = item->CreateFileItem();
            file->m_name = DevStr(f->name);
            file->m_version = DevStr(f->version);
        }
    }
    guard.unlock();
    c.Reply(request, response);
}

}  // namespace

DevLabelState& DevLockLabels(std::unique_lock<std::mutex>& guard) { return Locked(guard); }

std::string DevLabelFileKey(const std::string& branch, const std::string& fullPath, const std::string& version) {
    return Fold(branch) + "|" + Fold(fullPath) + "|" + version;
}

uint32_t DevLabelBranchId(DevLabelState& state, const std::string& mainline, const std::string& branch) {
    if (branch.empty() || Fold(branch) == Fold(mainline)) return 0;
    // The branch's one id, as every list names it.
    const uint32_t id = DevBranchRecordId(mainline, branch);
    state.branchIds[Fold(branch)] = id;
    return id;
}

std::string DevLabelBranchOfId(DevLabelState& state, const std::string& mainline, uint32_t id) {
    if (id == 0) return mainline;
    for (const auto& known : state.branchIds)
        if (known.second == id) return known.first;
    return Fold(DevBranchOfRecordId(mainline, id));
}

void DevRecordLabelEvent(DevLabelState& state, uint32_t labelId, int16_t type, const std::string& user,
                         const std::string& comment, uint32_t files) {
    DevLabelEvent e;
    e.id = state.nextEventId++;
    e.type = type;
    e.user = user;
    e.comment = comment;
    e.when = CVRDateTime::GetCurrentTimeSeconds();
    e.files = files;
    state.history[labelId].push_back(e);
}

std::vector<std::pair<std::string, std::string>> DevLabelsOnFile(const std::string& branch,
                                                                 const std::string& fullPath) {
    const std::string mainline = DevRepository::Instance().MainlineOf(fullPath);
    const std::string own = Fold(branch.empty() ? mainline : branch) + "|" + Fold(fullPath) + "|";
    const std::string base = Fold(mainline) + "|" + Fold(fullPath) + "|";
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    std::vector<std::pair<std::string, std::string>> out;
    for (const DevLabel& l : s.labels) {
        auto held = s.files.find(l.id);
        if (held == s.files.end()) continue;
        auto it = held->second.lower_bound(own);
        if (it == held->second.end() || it->first.compare(0, own.size(), own) != 0)
            it = held->second.lower_bound(base);
        if (it == held->second.end() ||
            (it->first.compare(0, base.size(), base) != 0 && it->first.compare(0, own.size(), own) != 0))
            continue;
        out.emplace_back(l.name, it->second.version);
    }
    return out;
}

void DevLabelCheckedInVersion(const std::string& branch, const std::string& repository, const std::string& name,
                              const std::string& version, const std::string& label, bool replace,
                              const std::string& user, const std::string& comment) {
    const std::string mainline = DevRepository::Instance().MainlineOf(repository);
    const std::string branchUsed = branch.empty() ? mainline : branch;
    std::vector<DevItemEvent> events;
    {
        std::unique_lock<std::mutex> guard;
        LabelState& s = Locked(guard);
        DevLabel* found = FindForBranch(s, mainline, label, branchUsed);
        if (!found) found = MadeLabel(s, mainline, label, user);
        LabelVersion(s, *found, DevLabelled{branchUsed, repository, name, version}, true, replace, user, comment,
                     events);
        DevRecordLabelEvent(s, found->id, CMOXEnhancedLabelEvent::kEventApplied, user, comment);
    }
    RecordAll(events);
}

bool DevLabelIdKnown(const std::string& mainline, uint32_t id) {
    if (id == kMOXNoLabelID) return true;
    std::unique_lock<std::mutex> guard;
    LabelState& s = Locked(guard);
    const DevLabel* label = FindById(s, id);
    return label && Fold(label->mainline) == Fold(mainline);
}

void DevLabelMovedVersions(const std::string& mainline, uint32_t id, const std::string& name,
                           const std::vector<DevLabelled>& versions, const std::string& user,
                           const std::string& comment) {
    if (versions.empty() || (id == kMOXNoLabelID && name.empty())) return;
    std::vector<DevItemEvent> events;
    {
        std::unique_lock<std::mutex> guard;
        LabelState& s = Locked(guard);
        DevLabel* label = id != kMOXNoLabelID ? FindById(s, id) : FindForBranch(s, mainline, name, versions[0].branch);
        if (label && Fold(label->mainline) != Fold(mainline)) return;
        if (!label && id != kMOXNoLabelID) return;
        if (!label) label = MadeLabel(s, mainline, name, user);
        for (const DevLabelled& version : versions)
            LabelVersion(s, *label, version, true, true, user, comment, events);
        DevRecordLabelEvent(s, label->id, CMOXEnhancedLabelEvent::kEventApplied, user, comment,
                            static_cast<uint32_t>(versions.size()));
    }
    RecordAll(events);
}

std::string DevLabelledVersion(const std::string& branch, const std::string& fullPath, const std::string& label) {
    for (const auto& on : DevLabelsOnFile(branch, fullPath))
        if (Fold(on.first) == Fold(label)) return on.second;
    return std::string();
}

DEV_REGISTER_HANDLERS(RegisterLabelHandlers);

void RegisterLabelHandlers(DevServer& server) {
    server.Register(CMOXRequestLabelFileOrDirectory::kType, true, HandleApply);
    server.Register(CMOXRequestUpdateLabel::kType, true, HandleUpdate);
    server.Register(CMOXRequestDeleteLabel::kType, true, HandleDelete);
    server.Register(CMOXRequestSearchLabel::kType, true, HandleSearch);
    server.Register(CMOXRequestGetEnhancedLabelList::kType, true, HandleList);
    server.Register(CMOXRequestLabeledFilesReport::kType, true, HandleReport);
}

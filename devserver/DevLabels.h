// The development server's one label model: label definitions, the file
// versions each label holds per branch, their history, and the legacy labels
// of the seed. Every query that names or shows labels (file lists, get by
// label, listing rules, history, annotation, the label messages) reads it, so
// a label made, moved, renamed or removed by a client is seen by all of them.
// The seed's "label" and "legacylabel" directives are taken in on first use.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct DevLabel {
    uint32_t id = 0;
    std::string mainline;  // as the mainline's root repository is spelled
    std::string name;
    std::string description;
    std::string branch;  // empty: global to the mainline
    bool hidden = false;
    std::string owner;
    int64_t created = 0;
};

// A labelled file version: the branch it was labelled in (the mainline's
// name for the mainline) and the file's repository and name, as given.
struct DevLabelled {
    std::string branch;
    std::string repository;
    std::string name;
    std::string version;
};

// One entry of a label's history.
struct DevLabelEvent {
    uint32_t id = 0;
    int16_t type = 0;  // CMOXEnhancedLabelEvent::enumEventType
    std::string user, comment;
    int64_t when = 0;
    uint32_t files = 1;
};

// A legacy label: a name on file versions of the mainline, until it is
// upgraded (then kept, marked) or deleted.
struct DevLegacyLabel {
    uint32_t id = 0;
    std::string mainline, name, firstAppliedBy;
    int64_t created = 0;
    bool upgraded = false;
    std::vector<DevLabelled> files;
};

struct DevLabelState {
    std::mutex lock;
    bool seeded = false;
    uint32_t nextId = 1;
    uint32_t nextEventId = 1;
    std::vector<DevLabel> labels;
    // label id -> DevLabelFileKey -> the labelled version
    std::map<uint32_t, std::map<std::string, DevLabelled>> files;
    std::map<uint32_t, std::vector<DevLabelEvent>> history;
    std::map<std::string, uint32_t> branchIds;  // folded branch -> its id (not mainlines)
    std::vector<DevLegacyLabel> legacy;
};

// Locks the model, taking the seed's labels in on first use. Callers must
// not hold the repository's lock.
DevLabelState& DevLockLabels(std::unique_lock<std::mutex>& guard);
// Key of a labelled version: folded branch|folded full path|version.
std::string DevLabelFileKey(const std::string& branch, const std::string& fullPath, const std::string& version);
// The record id of a branch of the mainline: 0 for the mainline itself.
uint32_t DevLabelBranchId(DevLabelState& state, const std::string& mainline, const std::string& branch);
// The branch a record id handed out above stands for (the mainline for 0,
// other branches folded); empty when unknown.
std::string DevLabelBranchOfId(DevLabelState& state, const std::string& mainline, uint32_t id);
// Records an event in a label's history (lock held).
void DevRecordLabelEvent(DevLabelState& state, uint32_t labelId, int16_t type, const std::string& user,
                         const std::string& comment, uint32_t files = 1);

// The labels on a file as a branch sees them (empty branch: the mainline; a
// branch sees the mainline's labels of files it has not labelled itself):
// label name and version, in label order.
std::vector<std::pair<std::string, std::string>> DevLabelsOnFile(const std::string& branch,
                                                                 const std::string& fullPath);
// The version a label puts on a file in a branch; empty when none.
std::string DevLabelledVersion(const std::string& branch, const std::string& fullPath, const std::string& label);
// A version made by a check-in gets the label of its mainline that the branch
// sees by that name (a global label made when there is none); replace takes
// it off the file's other versions in the branch first.
void DevLabelCheckedInVersion(const std::string& branch, const std::string& repository, const std::string& name,
                              const std::string& version, const std::string& label, bool replace,
                              const std::string& user, const std::string& comment);
// The label a promote names for its new versions, by record id: false when
// the id (not kMOXNoLabelID) is no label of the mainline.
bool DevLabelIdKnown(const std::string& mainline, uint32_t id);
// Puts the label, by record id or else by name (the one the versions' branch
// sees by that name; a global label of the mainline made when there is
// none), on each version; the label leaves the file's other versions in that
// branch. Records the file history events and one labelling event. Nothing
// without versions, or without an id and a name.
// Whether the mainline holds legacy labels not upgraded yet.
bool DevLegacyLabelsPending(const std::string& mainline);
void DevLabelMovedVersions(const std::string& mainline, uint32_t id, const std::string& name,
                           const std::vector<DevLabelled>& versions, const std::string& user,
                           const std::string& comment);

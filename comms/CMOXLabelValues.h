// What the command line asks of labels through a transfer channel: a label
// applied to or removed from files and repositories, and the report of a
// label's files. Each returns the result with the failure's text as the
// exchange gave it.
#pragma once

#include <cstdint>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CLabelReportRepoItem;
class CMOXEnhancedLabelList;
class CMOXRuleList;
class CMOXTransferChannel;

// The label applied to (or, apply false, removed from) the named items of
// one repository: a version of a single file, the versions current at a
// time (unset: the current ones), recursively, taken from earlier versions.
struct CMOXLabelling {
    CMOXLabelling();

    CZQString branch;
    CZQString repository;
    CZQStringList names;
    CZQString version;
    CZQString label;
    CZQString comment;
    bool recursive = false;
    bool removeFromPreviousVersions = false;
    bool apply = true;
    CVRDateTime timestamp;
};

CMOXResult MOXLabelItems(CMOXTransferChannel& channel, const CMOXLabelling& labelling);
// The tree of the repository's files a label names (recursive: its
// sub-repositories' too); tree stays null when the reply carried none.
CMOXResult MOXGetLabeledFilesReport(CMOXTransferChannel& channel, const CZQString& repository,
                                    const CZQString& branch, const CZQString& label, bool recursive,
                                    std::unique_ptr<CLabelReportRepoItem>& tree);

// A label made or changed: its name (a rename: from currentName when that
// is given), description, mainline, the branch it is scoped to (empty:
// global) and whether it is hidden.
struct CMOXLabelDefinition {
    CZQString name;
    CZQString currentName;
    CZQString description;
    CZQString mainline;
    CZQString scopeBranch;
    bool hidden = false;
    uint32_t labelId = 0xFFFFFFFFu;
    bool create = false;
    bool renamed = false;
};
CMOXResult MOXSaveLabel(CMOXTransferChannel& channel, const CMOXLabelDefinition& label);
// The label of that name (scoped to branch, or global) removed.
CMOXResult MOXRemoveLabel(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& name,
                          const CZQString& branch);
// The labels of the mainline (of the branch only, when one is given);
// labels stays null when the reply carried none.
CMOXResult MOXGetLabels(CMOXTransferChannel& channel, const CZQString& mainline, const CZQString& branch,
                        std::unique_ptr<CMOXEnhancedLabelList>& labels);
// The labels of the mainline the rules select.
CMOXResult MOXSearchLabels(CMOXTransferChannel& channel, const CZQString& mainline, CMOXRuleList& rules,
                           std::unique_ptr<CMOXEnhancedLabelList>& labels);

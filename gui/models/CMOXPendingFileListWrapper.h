// CMOXPendingFileListWrapper: one file list to show (a repository of a
// branch, alone or with its sub-repositories, under a named filter or none)
// for one view controller. A controller keeps one for its file view; the
// model manager queues copies while it rebuilds and fetches them again in
// one combined exchange, each entry then holding the status of its fetch.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "records/MOXCmdStatus.h"

class CMOXCommonBranchRepoFileViewController;
class CMOXNamedFilter;

class CMOXPendingFileListWrapper {
public:
    // Clones the filter (may be null); the controller is not owned.
    CMOXPendingFileListWrapper(const CMOXNamedFilter* filter, CMOXCommonBranchRepoFileViewController* controller,
                               const CZQString& branch, const CZQString& repository, bool recursive, bool duplicate);
    virtual ~CMOXPendingFileListWrapper();
    CMOXPendingFileListWrapper(const CMOXPendingFileListWrapper&) = delete;
    CMOXPendingFileListWrapper& operator=(const CMOXPendingFileListWrapper&) = delete;

    void SetFilter(const CMOXNamedFilter* filter);
    const CMOXNamedFilter* GetFilter() const { return m_filter.get(); }
    // Both without a filter, or filters of one record id and the same rules.
    bool DoesFilterMatch(const CMOXNamedFilter* filter) const;
    bool DoesContainServerSideFilter() const;
    // The own status is not 0, or the earlier equal entry's fetch failed.
    bool NeedToDisplayError() const;

    bool m_duplicate;
    bool m_recursive;
    CZQString m_branch;
    CZQString m_repository;
    CMOXCommonBranchRepoFileViewController* m_controller;
    CmdStatus m_status = kCmdStatusOK;
    // Not owned; set for a duplicate.
    const CMOXPendingFileListWrapper* m_earlier = nullptr;

private:
    std::unique_ptr<CMOXNamedFilter> m_filter;
};

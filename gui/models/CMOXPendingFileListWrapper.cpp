/*
 * Holds one file list request with its own clone of the filter, so filter questions are answered
 * from that copy, while the branch, repository and fetch status stay in public members.
 */
#include "gui/models/CMOXPendingFileListWrapper.h"

#include "gui/models/CMOXFileListContainerModelItem.h"
#include "records/CMOXNamedFilter.h"

CMOXPendingFileListWrapper::CMOXPendingFileListWrapper(const CMOXNamedFilter* filter,
                                                       CMOXCommonBranchRepoFileViewController* controller,
                                                       const CZQString& branch, const CZQString& repository,
                                                       bool recursive, bool duplicate)
    : m_duplicate(duplicate), m_recursive(recursive), m_branch(branch), m_repository(repository),
      m_controller(controller) {
    SetFilter(filter);
}

CMOXPendingFileListWrapper::~CMOXPendingFileListWrapper() = default;

void CMOXPendingFileListWrapper::SetFilter(const CMOXNamedFilter* filter) {
    m_filter.reset(filter ? filter->Clone() : nullptr);
}

bool CMOXPendingFileListWrapper::DoesFilterMatch(const CMOXNamedFilter* filter) const {
    return CMOXFileListContainerModelItem::DoFiltersMatch(m_filter.get(), filter);
}

bool CMOXPendingFileListWrapper::DoesContainServerSideFilter() const {
    return m_filter && m_filter->IsFilterUsingServerSideFiltering();
}

// Follows m_earlier to the end of the chain, so a duplicate with status 0 still reports the
// failure of the entry it repeats. Linked entries must therefore outlive this one, and the links
// must not form a loop.
bool CMOXPendingFileListWrapper::NeedToDisplayError() const {
    for (const CMOXPendingFileListWrapper* entry = this; entry; entry = entry->m_earlier)
        if (entry->m_status != 0) return true;
    return false;
}

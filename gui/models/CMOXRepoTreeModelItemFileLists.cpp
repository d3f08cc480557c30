// The file list containers a repository node holds: its flat unfiltered
// list and one container for each named filter and recursion fetched.
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"

// A container with a filter or the recursive flag goes into m_filteredFileLists, and one with
// neither becomes the flat list. Since a match is taken out before the new one is added, a lookup
// by filter and recursion can stop at its first hit. The node owns the container afterwards. With
// keepReplaced the caller owns the returned one and must delete it; null then means that nothing
// was replaced.
CMOXFileListContainerModelItem* CMOXRepoTreeModelItem::SetFileList(CMOXFileListContainerModelItem* container,
                                                                   bool keepReplaced) {
    if (!container) return nullptr;
    CMOXFileListContainerModelItem* replaced = nullptr;
    if (container->GetNamedFilter() || container->IsRecursive()) {
        for (int i = m_filteredFileLists.size() - 1; i >= 0; --i) {
            CMOXFileListContainerModelItem* held = m_filteredFileLists[i];
            if (held && held->IsRecursive() == container->IsRecursive() &&
                held->DoesFilterMatchContainer(container->GetNamedFilter())) {
                replaced = m_filteredFileLists.takeAt(i);
                break;
            }
        }
        m_filteredFileLists.append(container);
    } else {
        replaced = m_currentFileList;
        m_currentFileList = container;
    }
    // Setting a container that the node already holds must not delete it. A filtered one was taken
    // out and appended again above, so it is still listed once.
    if (replaced == container) return nullptr;
    // Recursive lists above borrow the replaced list's rows.
    if (replaced && !replaced->IsRecursive()) ReplaceRecursiveFileListReferences(replaced, container);
    if (keepReplaced) return replaced;
    delete replaced;
    return nullptr;
}

// A false result does not mean that the container survives: any pointer but null is dead after
// this call.
bool CMOXRepoTreeModelItem::RemoveExistingFileList(CMOXFileListContainerModelItem* container) {
    if (!container) return false;
    bool held = false;
    if (container == m_currentFileList) {
        m_currentFileList = nullptr;
        held = true;
    } else {
        held = m_filteredFileLists.removeAll(container) > 0;
    }
    // This has to come before the delete, because the walk reads the container's filter and the
    // recursive lists may still borrow its rows.
    if (!container->IsRecursive()) ReplaceRecursiveFileListReferences(container, nullptr);
    delete container;
    return held;
}

// For a given filter, its recursive and non-recursive containers are both invalidated. The flat
// list is invalidated whatever the filter is.
void CMOXRepoTreeModelItem::InvalidateFileLists(bool recursive, const CMOXNamedFilter* filter) {
    if (filter) {
        for (CMOXFileListContainerModelItem* held : m_filteredFileLists)
            if (held && held->DoesFilterMatchContainer(filter)) held->InvalidateListTime();
    }
    if (m_currentFileList) m_currentFileList->InvalidateListTime();
    if (recursive)
        for (CMOXRepoTreeModelItem* child : m_children)
            if (child) child->InvalidateFileLists(true, filter);
}

void CMOXRepoTreeModelItem::deleteFileLists() {
    bool currentDeleted = false;
    while (!m_filteredFileLists.isEmpty()) {
        // Taking the container out first keeps the reference walk below from meeting it. Recursive
        // containers still in the list are updated as usual and deleted in their own turn.
        CMOXFileListContainerModelItem* held = m_filteredFileLists.takeLast();
        if (held == m_currentFileList) currentDeleted = true;
        if (held && !held->IsRecursive()) ReplaceRecursiveFileListReferences(held, nullptr);
        delete held;
    }
    // The flag prevents a second delete if the flat list was also among the filtered ones. By now
    // this node has no recursive containers left, so the walk only changes those of its ancestors.
    if (!currentDeleted && m_currentFileList) {
        ReplaceRecursiveFileListReferences(m_currentFileList, nullptr);
        delete m_currentFileList;
    }
    m_currentFileList = nullptr;
}

// The copies are made from the flat list, so a node without one gets no copy, but its children are
// still visited. Either value of keepReplaced ends with the old copy deleted: with true
// SetFileList hands it back and the delete here frees it, with false SetFileList has freed it and
// the delete gets null.
void CMOXRepoTreeModelItem::RecursiveCloneFileListsForFilter(const CMOXNamedFilter* filter, bool recursive,
                                                             bool keepReplaced) {
    // The views let go of their lists while they are rebuilt: a replaced
    // copy is not kept.
    if (m_currentFileList)
        delete SetFileList(new CMOXFileListContainerModelItem(*m_currentFileList, filter), keepReplaced);
    if (recursive)
        for (CMOXRepoTreeModelItem* child : m_children)
            if (child) child->RecursiveCloneFileListsForFilter(filter, true, keepReplaced);
}

CMOXFileListContainerModelItem* CMOXRepoTreeModelItem::GetExistingFileListContainerModelItemForFilter(
    const CMOXNamedFilter* filter, bool recursive) const {
    // The flat list is not kept in m_filteredFileLists, so this combination is answered
    // separately. A null filter with recursive set goes through the search below.
    if (!filter && !recursive) return m_currentFileList;
    for (CMOXFileListContainerModelItem* held : m_filteredFileLists)
        if (held && held->IsRecursive() == recursive && held->DoesFilterMatchContainer(filter)) return held;
    return nullptr;
}

CMOXFileListContainerModelItem* CMOXRepoTreeModelItem::GetExistingFileListContainerModelItemFromParent(
    const CMOXNamedFilter* filter, bool recursive) const {
    for (const CMOXRepoTreeModelItem* node = this; node; node = node->GetParent())
        if (CMOXFileListContainerModelItem* found =
                node->GetExistingFileListContainerModelItemForFilter(filter, recursive))
            return found;
    return nullptr;
}

// The walk begins at this node, so its own recursive lists count as well as those of its
// ancestors.
bool CMOXRepoTreeModelItem::DoesRecursiveClientSideFilterExistInParent() const {
    for (const CMOXRepoTreeModelItem* node = this; node; node = node->GetParent())
        for (const CMOXFileListContainerModelItem* held : node->m_filteredFileLists)
            if (held && held->IsRecursive() && held->GetNamedFilter() &&
                held->GetNamedFilter()->IsFilterUsingClientSideFiltering())
                return true;
    return false;
}

// The oldList must still be alive here, since its filter selects the container to change in each
// node. A null newList is passed when the old list goes away without a successor.
void CMOXRepoTreeModelItem::ReplaceRecursiveFileListReferences(const CMOXFileListContainerModelItem* oldList,
                                                               const CMOXFileListContainerModelItem* newList) {
    if (!oldList) return;
    for (CMOXRepoTreeModelItem* node = this; node; node = node->GetParent()) {
        for (int i = node->m_filteredFileLists.size() - 1; i >= 0; --i) {
            CMOXFileListContainerModelItem* held = node->m_filteredFileLists[i];
            if (held && held->IsRecursive() && held->DoesFilterMatchContainer(oldList->GetNamedFilter())) {
                held->ReplaceRecursiveFileListReferences(oldList, newList);
                // SetFileList keeps one recursive container for a filter in each node, so the
                // search moves on to the parent after the first match.
                break;
            }
        }
    }
}

// The time is stamped on flat lists only; the filtered containers of the visited nodes are left as
// they are.
void CMOXRepoTreeModelItem::SetLastRefreshLocalFileStatus(const CVRDateTime& time, bool recursive) {
    if (m_currentFileList) m_currentFileList->SetLastLocalStatusBuild(time);
    if (recursive)
        for (CMOXRepoTreeModelItem* child : m_children)
            if (child) child->SetLastRefreshLocalFileStatus(time, true);
}

// The old record is deleted at once, so pointers obtained earlier from GetRepository become
// invalid. Do not pass the record the node already holds, because reset would delete it and keep
// the pointer.
void CMOXRepoTreeModelItem::ReplaceRepository(CMOXFileListObj* repository) {
    m_repository.reset(repository);
}

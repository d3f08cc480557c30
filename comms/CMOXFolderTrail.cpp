/*
 * Treats the trail as a stack where each name begins the next, so lengths never shrink towards the
 * end.
 */
#include "comms/CMOXFolderTrail.h"

bool CMOXFolderTrail::Has(std::string_view folder) const {
    // The longest names are at the end, where a walk looks most often.
    for (size_t i = m_count; i-- > 0;) {
        const std::string& held = m_folders[i];
        // Everything before a shorter name is no longer than it, so the search can stop.
        if (held.size() < folder.size()) return false;
        if (held == folder) return true;
    }
    return false;
}

void CMOXFolderTrail::Add(std::string_view folder) {
    while (m_count != 0) {
        const std::string& last = m_folders[m_count - 1];
        // Compares characters, not path parts: after "a", "a-1" keeps "a" while "b" pops it.
        if (last.size() <= folder.size() && folder.compare(0, last.size(), last) == 0) break;
        --m_count;
    }
    if (m_count != 0 && m_folders[m_count - 1] == folder) return;
    if (m_count >= kMaxFolders) return;
    if (m_count == m_folders.size()) m_folders.emplace_back(folder);
    else m_folders[m_count].assign(folder.data(), folder.size());
    ++m_count;
}

#include "comms/CMOXFolderTrail.h"

bool CMOXFolderTrail::Has(const std::string& folder) const {
    // The longest names are at the end, where a walk looks most often.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        if (it->size() < folder.size()) return false;
        if (*it == folder) return true;
    }
    return false;
}

void CMOXFolderTrail::Add(const std::string& folder) {
    while (!m_folders.empty() &&
           (m_folders.back().size() > folder.size() || folder.compare(0, m_folders.back().size(), m_folders.back()) != 0))
        m_folders.pop_back();
    if (!m_folders.empty() && m_folders.back() == folder) return;
    if (m_folders.size() < kMaxFolders) m_folders.push_back(folder);
}

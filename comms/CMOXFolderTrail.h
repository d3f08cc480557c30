// CMOXFolderTrail: the folders a walk in listing order is in now. A listing
// names a folder right before the folders below it, so the folders still
// needed are those whose names begin the name of the one the walk is in;
// each other one has been left for good and is forgotten. What the trail
// holds is never more than the depth of one path (and kMaxFolders), however
// many folders the walk passes.
//
// Forgetting is always safe: a folder the walk comes back to is not found,
// and whatever the trail saved for it is done again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CMOXFolderTrail {
public:
    // Beyond this many, a folder is not kept (a chain of names each
    // beginning the next, as "a", "a-1", "a-1-2", ...).
    static constexpr size_t kMaxFolders = 256;

    // Whether folder was added since the walk last left it.
    bool Has(std::string_view folder) const;
    // The walk is in folder now: every folder whose name does not begin
    // folder's is forgotten.
    void Add(std::string_view folder);
    void Clear() { m_count = 0; }
    size_t Size() const { return m_count; }

private:
    // The first m_count, each one's name beginning the next one's; the
    // strings past them keep their storage for the next folders.
    std::vector<std::string> m_folders;
    size_t m_count = 0;
};

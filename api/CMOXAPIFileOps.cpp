// The interface's file operations (see CMOXAPIFileOps.h).
#include "api/CMOXAPIFileOps.h"

namespace {

// The id that rename and move store for no changelist. A caller may also pass it directly, as it
// goes through unchanged.
constexpr uint32_t kNoChangelist = 0xFFFFFFFFu;

}  // namespace

void CMOXAPIRm::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                        const CZQString& repository, const CZQString& comment, bool force, bool destroy,
                        uint32_t changelistId) {
    m_context = context;
    m_item = item;
    m_branch = branch;
    m_repository = repository;
    m_comment = comment;
    m_force = force;
    m_destroy = destroy;
    m_changelistId = changelistId;
    // Set for every removal, whatever force and destroy say, because the interface has no console
    // for a confirmation.
    m_quiet = true;
}

void CMOXAPIRestore::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                             const CZQString& repository, const CZQString& comment, bool recursive) {
    m_context = context;
    m_item = item;
    m_branch = branch;
    m_repository = repository;
    m_comment = comment;
    m_recursive = recursive;
}

void CMOXAPIRename::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                            const CZQString& currentName, const CZQString& newName, const CZQString& comment,
                            uint32_t changelistId) {
    m_context = context;
    m_branch = branch;
    m_repository = repository;
    m_currentName = currentName;
    m_newName = newName;
    m_comment = comment;
    // Callers write 0 for none, while the command expects the marker: 0 becomes 0xFFFFFFFF and 42
    // stays 42.
    m_changelistId = changelistId == 0 ? kNoChangelist : changelistId;
}

void CMOXAPIMove::SetArgs(TMOXContext* context, const CZQString& item, bool moveRepository,
                          const CZQString& branch, const CZQString& sourceRepository,
                          const CZQString& destinationRepository, const CZQString& comment,
                          uint32_t changelistId) {
    m_context = context;
    m_item = item;
    // Tells the command whether item is a subrepository or a file; the item text itself is passed
    // on the same way in both cases.
    m_moveOptionFlag = moveRepository;
    m_branch = branch;
    m_sourceRepository = sourceRepository;
    m_destinationRepository = destinationRepository;
    m_comment = comment;
    m_changelistId = changelistId == 0 ? kNoChangelist : changelistId;
}

// The comment comes before the repository here, unlike in the neighbouring SetArgs. All these
// arguments are strings, so the compiler does not notice a swapped pair. The version is passed on
// as text, without a check that it is a number.
void CMOXAPIRollback::SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch,
                              const CZQString& comment, const CZQString& repository, const CZQString& version) {
    m_context = context;
    m_file = file;
    m_branch = branch;
    m_comment = comment;
    m_repository = repository;
    m_version = version;
}

void CMOXAPIShareFile::SetArgs(TMOXContext* context, const CZQStringList& items, const CZQString& branch,
                               const CZQString& sourceRepository, const CZQString& destinationRepository,
                               const CZQString& comment, bool recursive) {
    m_context = context;
    // The items are added to the command's own list, so the caller's list is not needed after this
    // call. An empty list adds nothing, which is how the whole source repository is chosen.
    m_files.AddStringListToList(items);
    m_branch = branch;
    m_sourceRepository = sourceRepository;
    m_destinationRepository = destinationRepository;
    m_comment = comment;
    m_recursive = recursive;
}

void CMOXAPIBreakShare::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                                const CZQString& repository, const CZQString& comment, bool recursive) {
    m_context = context;
    // "/" is not a file name but stands for the repository itself, so the file list stays empty.
    // Any other item is added as it is.
    if (!(item == "/")) m_files.AddStringToList(item);
    m_branch = branch;
    m_repository = repository;
    m_comment = comment;
    m_recursive = recursive;
}

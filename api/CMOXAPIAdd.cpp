// The interface's add (see CMOXAPIAdd.h).
#include "api/CMOXAPIAdd.h"

void CMOXAPIAdd::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                         const CZQString& comment, const CZQString& repository, uint32_t changelistId,
                         int32_t fileType, const CZQString& label, bool recursive,
                         const CZQString& stateName) {
    m_context = context;
    m_items.AddStringToList(item);
    m_branch = branch;
    m_comment = comment;
    m_commentGiven = true;
    m_repository = repository;
    m_changelistId = changelistId;
    m_fileType = static_cast<enumMOXFileType>(fileType);
    m_label = label;
    m_recursive = recursive;
    m_stateName = stateName;
    m_skipResults = false;
    m_skipPrompts = true;
    m_getAfterAdd = false;
}

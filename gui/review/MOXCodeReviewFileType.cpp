/*
 * Finds a review file's type by trying the cheapest source first: the branch is looked up in the
 * cached branch tree, then its file record in the cached file lists, and only if that is not held
 * is the server asked.
 */
#include "gui/review/MOXCodeReviewFileType.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"
#include "records/MOX_Constants.h"

int32_t MOXCodeReviewFileType(CMOXClientDoc* doc, const CMOXCodeReviewFile& file) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Without the cache the branch cannot be looked up, so the server is not asked either.
    if (!cache) return kMOXFileTypeText;
    CMOXBranchRepoFileModelManager& models = cache->Part<CMOXBranchRepoFileModelManager>();
    CMOXBranchTreeModel* branches = models.GetBranchTreeModel();
    CZQString mainline;
    // Branches are looked up within a mainline, whose name is the root of the repository path.
    GetRootFromRepoPath(file.m_repository, mainline);
    // The model hands back a copy.
    const std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByID(file.m_branch, mainline)
                                                      : nullptr);
    if (!branch) return kMOXFileTypeText;
    // 0xFFFFFFFF stands for no branch file ID; such a file goes straight to the server request,
    // which uses the path and name.
    if (file.m_branchFile != 0xFFFFFFFFu) {
        const CZQString mainlineID = branches->FindMainlineUUIDByName(branch->GetMainlineName());
        const CMOXFileListObj* held = models.GetFileListObjFromDataStore_Raw(
            ToQString(mainlineID), branch->GetDBRecordID(), file.m_branchFile);
        if (held) return held->m_fileType;
    }
    CMOXComms* comms = doc->Comms();
    if (!comms) return kMOXFileTypeText;
    CMOXItemProperties properties;
    if (!MOXGetItemProperties(*comms, file.m_repository, branch->m_name, file.m_fileName, properties).Ok() ||
        !properties.file)
        return kMOXFileTypeText;
    return properties.file->m_fileType;
}

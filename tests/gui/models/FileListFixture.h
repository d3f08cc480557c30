// A branch with a small repository tree and file records, for the file list
// tests: Main (topmost) > Main/src > Main/src/lib, each repository a node
// of the model manager's one branch.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "BranchTreeFixture.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "records/CMOXFileListObj.h"

namespace tmoxtest {

struct FileRow {
    uint32_t id;
    const char* name;
    const char* version;
    int16_t type;
};

inline CMOXFileListObj* MakeRepository(const char* path, const char* name, uint32_t id, uint32_t flags,
                                       const char* workingDir = "") {
    auto* repository = new CMOXFileListObj;
    repository->m_flags = CMOXFileListObj::kFlagRepository | flags;
    repository->m_repositoryPath = path;
    repository->m_name = name;
    repository->m_recordID = id;
    repository->m_checkoutLocation = workingDir;
    return repository;
}

inline CMOXFileListObj* MakeFileRecord(const char* repositoryPath, const FileRow& row) {
    auto* file = new CMOXFileListObj;
    file->m_recordID = row.id;
    file->m_name = row.name;
    file->m_version = row.version;
    file->m_fileType = row.type;
    file->m_repositoryPath = repositoryPath;
    return file;
}

// A server file list of the rows in the repository, with one repository
// record among them (which containers pass over).
inline CMOXFileList* MakeFileList(const char* repositoryPath, std::initializer_list<FileRow> rows,
                                  bool caseSensitive = false) {
    auto* list = new CMOXFileList(caseSensitive);
    list->AddMOXFileListObjToList(MakeRepository(repositoryPath, "sub", 900, 0), false, false);
    for (const FileRow& row : rows) list->AddMOXFileListObjToList(MakeFileRecord(repositoryPath, row), false, false);
    return list;
}

class FileListBranch {
public:
    // workingDir is Main/src's working directory (empty: none).
    explicit FileListBranch(CMOXClientDoc* document, const char* workingDir = "")
        : m_manager(document) {
        FillBranchTree(*m_manager.GetBranchTreeModel(), {MakeBranchList("{M}", {{0, kNoParent, "Main", "Main", 1, 0}})},
                       CVRDateTime());
        const QModelIndex index = m_manager.GetBranchTreeModel()->FindIndexForBranch("Main", "Main");
        m_branchItem = static_cast<CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
        m_top.reset(new CMOXRepoTreeTopmostModelItem(
            MakeRepository("Main", "Main", 1, CMOXFileListObj::kFlagTopLevel | CMOXFileListObj::kFlagHasSubRepositories),
            m_branchItem, &m_manager));
        m_src = new CMOXRepoTreeModelItem(
            m_top.get(), MakeRepository("Main/src", "src", 2, CMOXFileListObj::kFlagHasSubRepositories, workingDir),
            &m_manager);
        m_top->appendChild(m_src);
        m_lib = new CMOXRepoTreeModelItem(m_src, MakeRepository("Main/src/lib", "lib", 3, 0, workingDir), &m_manager);
        m_src->appendChild(m_lib);
    }

    CMOXBranchRepoFileModelManager m_manager;
    CMOXBranchTreeModelItem* m_branchItem = nullptr;
    std::unique_ptr<CMOXRepoTreeTopmostModelItem> m_top;
    CMOXRepoTreeModelItem* m_src = nullptr;
    CMOXRepoTreeModelItem* m_lib = nullptr;
};

// A file of a test list.
struct File {
    const char* name;
    const char* version;
    int16_t type;
    int64_t size;
};

// The files as a current list set on node, archive ids equal to file ids.
inline CMOXFileListContainerModelItem* ListOn(FileListBranch& branch, CMOXRepoTreeModelItem* node,
                                              const char* path, const std::vector<File>& files,
                                              const CMOXNamedFilter* filter = nullptr) {
    CMOXFileList* list = MakeFileList(path, {});
    // File ids unique across lists: the data store keys records by them.
    static uint32_t id = 10;
    for (const File& file : files) {
        CMOXFileListObj* record = tmoxtest::MakeFileRecord(path, {id++, file.name, file.version, file.type});
        record->m_size = file.size;
        record->m_archiveID = record->m_recordID;
        list->AddMOXFileListObjToList(record, false, false);
    }
    auto* container =
        new CMOXFileListContainerModelItem(node, list, filter, &branch.m_manager, CVRDateTime::Now(), false);
    node->SetFileList(container, false);
    return container;
}

}  // namespace tmoxtest

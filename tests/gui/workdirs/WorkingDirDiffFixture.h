// A working folder and the server rows of its repository, shared by the
// tests of the comparison model and dialog.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"

namespace tmoxqtest {

constexpr long kDiffRecorded = 1500000000;

inline CMOXFileListObj* Repo(const char* path, uint32_t id, uint32_t parent, const std::string& folder) {
    auto* row = new CMOXFileListObj();
    row->m_flags = CMOXFileListObj::kFlagRepository;
    row->m_repositoryPath = path;
    const std::string p(path);
    row->m_name = p.substr(p.rfind('/') + 1).c_str();
    row->m_recordID = id;
    row->m_parentID = parent;
    if (!folder.empty()) row->SetCheckoutWorkDir(CZQString(folder.c_str()));
    return row;
}

inline CMOXFileListObj* File(const char* repository, const char* name, uint32_t id, uint32_t parent,
                             const char* version) {
    auto* row = new CMOXFileListObj();
    row->m_repositoryPath = repository;
    row->m_name = name;
    row->m_recordID = id;
    row->m_parentID = parent;
    row->m_version = version;
    return row;
}

// A working folder of "Main/src" (id 1) with a server repository "sub" (id 3):
//   same.txt     recorded, untouched             identical
//   edited.txt   recorded, edited                different contents
//   touched.txt  recorded, only its time moved   different timestamps
//   newer.txt    recorded at 1, server has 2     different versions
//   gone.txt     on the server only              missing locally
//   local.txt    here only                       missing on server
//   q"a,b&<c>.txt here only (report escaping)
//   .MYMOXSERVERINFO  a stray copy of the metadata name in capitals
//   outside      a link to a folder outside       one entry, not followed
//   extra/       a local folder with x.txt        missing repository
//   sub/s.txt    recorded in sub, identical
struct Fixture {
    tmoxtest::TempDir outside;
    tmoxtest::TempDir dir;
    std::string root = dir.path() + "/work";

    Fixture() {
        outside.write("secret.txt", "not ours\n");
        Record(root, "same.txt", "same\n", "1");
        Record(root, "edited.txt", "before\n", "1");
        Record(root, "touched.txt", "touched\n", "1");
        Record(root, "newer.txt", "old\n", "1");
        Record(root + "/sub", "s.txt", "s\n", "1");
        dir.write("work/edited.txt", "after, longer\n");
        tmoxtest::SetFileTime(root + "/edited.txt", kDiffRecorded + 60);
        tmoxtest::SetFileTime(root + "/touched.txt", kDiffRecorded + 60);
        dir.write("work/local.txt", "new\n");
        dir.write("work/q\"a,b&<c>.txt", "odd\n");
        dir.write("work/.MYMOXSERVERINFO", "not metadata\n");
        dir.write("work/extra/x.txt", "x\n");
        ::symlink(outside.path().c_str(), (root + "/outside").c_str());
    }

    static void Record(const std::string& folder, const char* name, const char* text, const char* version) {
        const std::string path = folder + "/" + name;
        ::mkdir(folder.c_str(), 0755);
        FILE* f = ::fopen(path.c_str(), "w");
        ::fputs(text, f);
        ::fclose(f);
        tmoxtest::SetFileTime(path, kDiffRecorded);
        CMOXClientHiddenFile metadata{CZQString(folder.c_str())};
        if (!metadata.DoesHiddenFileExist()) metadata.CreateHiddenFile("Main", "Main/src", "uuid", 1);
        CVRDateTime when;
        when.SetDateTimeFromSeconds(kDiffRecorded);
        const CZQString v(version);
        metadata.UpdateServerFileInfo(name, tmoxtest::FileCRC32(path), when, &v);
    }

    // The server's rows, depth first.
    CMOXFileList* ServerList() const {
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(Repo("Main/src", 1, 0, root), false, false);
        list->AddMOXFileListObjToList(File("Main/src", "same.txt", 10, 1, "1"), false, false);
        list->AddMOXFileListObjToList(File("Main/src", "edited.txt", 11, 1, "1"), false, false);
        list->AddMOXFileListObjToList(File("Main/src", "touched.txt", 12, 1, "1"), false, false);
        list->AddMOXFileListObjToList(File("Main/src", "newer.txt", 13, 1, "2"), false, false);
        list->AddMOXFileListObjToList(File("Main/src", "gone.txt", 14, 1, "1"), false, false);
        list->AddMOXFileListObjToList(Repo("Main/src/sub", 3, 1, root + "/sub"), false, false);
        list->AddMOXFileListObjToList(File("Main/src/sub", "s.txt", 20, 3, "1"), false, false);
        return list;
    }
};

}  // namespace tmoxqtest

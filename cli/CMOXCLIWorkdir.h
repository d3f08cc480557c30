// The working-directory commands of tmox: workdir sets the local folder of a
// repository in a branch on the server and writes the folder's metadata file
// (optionally getting the files), rmworkdir removes a mapping, showworkdirs
// lists the user's mappings, and workdirinfo shows what the metadata files of
// local folders record (without the server).
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXWorkingDirList;
class CMOXBranchList;

class CMOXCLIWorkdir : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIWorkdir();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    CZQString m_localDirectory;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    bool m_override = false;
    bool m_getFiles = false;
    bool m_quiet = false;
};

class CMOXCLIRmWorkDir : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    static constexpr uint32_t kNoBranchId = 0xFFFFFFFFu;

    CMOXCLIRmWorkDir();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    // Completes branch and repository from the current folder's metadata
    // file where the options leave them open; false with the reason.
    bool PerformExtensiveChecks();

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_computer;
    int32_t m_useBranchId = 0;  // 0 the name, 1 the id
    uint32_t m_branchId = kNoBranchId;
    bool m_branchGiven = false;
    bool m_branchIdGiven = false;
    bool m_useThisComputer = true;
    bool m_metadataFound = false;
    CZQString m_metadataBranch;
    CZQString m_metadataRepository;
};

class CMOXCLIShowWorkDirs : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    enum ComputerMode : int32_t { kAllComputers = 0, kThisComputer = 1, kNamedComputer = 2 };

    CMOXCLIShowWorkDirs();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // The listing of the records (sorted in place) for a mode and computer
    // name; PrintWorkingDirectories writes it to standard output.
    static void FormatWorkingDirectories(CMOXWorkingDirList* records, const CMOXBranchList* branches, int32_t mode,
                                         const CZQString& computer, CZQString& out);
    void PrintWorkingDirectories(CMOXWorkingDirList* records, const CMOXBranchList* branches) const;

protected:
    int32_t m_computerMode = kThisComputer;
    CZQString m_computer;
};

class CMOXCLIWorkdirinfo : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIWorkdirinfo();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool IsCommandServerRelated() const override { return false; }
    // No logon: the connection settings are ignored.
    void SetTMOXUserName(const CZQString&) override {}
    void SetTMOXPassWord(const CZQString&) override {}
    void SetTMOXServerAddr(const CZQString&) override {}
    void SetTMOXServerPort(uint32_t) override {}

protected:
    CZQString m_directory;
    bool m_recursive = false;
};

// This computer's name from the operating system (empty when it cannot be
// read); the client settings' override does not apply.
CZQString GetOperatingSystemComputerName();

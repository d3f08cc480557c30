// What the difference and merge dialog offers for a file (1597: its branched
// copies and historic versions) and the common ancestor of two file versions
// for a three-way merge (1600).
#pragma once

#include <cstdint>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"

// Type 1597: repository, branch, file name, u8 want branched files, u8 want
// historic versions.
class CMOXRequestDiffDetails : public CZQRequest {
public:
    static constexpr uint16_t kType = 1597;
    CMOXRequestDiffDetails();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_repository;
    CZQString m_branch;
    CZQString m_fileName;
    uint8_t m_wantBranchedFiles = 1;
    uint8_t m_wantHistoricVersions = 1;
};

// Type 1597: current version, working directory, then four string lists:
// the branches, versions and paths of the branched copies (parallel, 1-based)
// and the historic versions.
class CMOXRequestDiffDetailsResp : public CZQRequestResponse {
public:
    CMOXRequestDiffDetailsResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_currentVersion;
    CZQString m_workingDirectory;
    CZQStringList m_branchedBranches;
    CZQStringList m_branchedVersions;
    CZQStringList m_branchedPaths;
    CZQStringList m_historicVersions;
};

// Type 1600: first file, first branch, first version, second file, second
// branch, second version (the first is merged into, the second from).
class CMOXRequestGetCommonAncestor : public CZQRequest {
public:
    static constexpr uint16_t kType = 1600;
    CMOXRequestGetCommonAncestor();
    // Empties all six texts.
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_firstFile;
    CZQString m_firstBranch;
    CZQString m_firstVersion;
    CZQString m_secondFile;
    CZQString m_secondBranch;
    CZQString m_secondVersion;
};

// Type 1600: ancestor file, ancestor branch, ancestor version, then the
// version texts the server found for the first and the second file.
class CMOXRequestGetCommonAncestorResp : public CZQRequestResponse {
public:
    CMOXRequestGetCommonAncestorResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQString m_ancestorFile;
    CZQString m_ancestorBranch;
    CZQString m_ancestorVersion;
    CZQString m_firstVersionFound;
    CZQString m_secondVersionFound;
};

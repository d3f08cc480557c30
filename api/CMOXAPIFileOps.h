// The interface's file operations: remove, restore, rename, move, roll
// back, share and break share take their items and settings as typed
// arguments; remove asks no confirmation.
#pragma once

#include <cstdint>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIRename.h"
#include "cli/CMOXCLIRm.h"
#include "cli/CMOXCLIRollback.h"
#include "cli/CMOXCLIShareFile.h"

class CMOXAPIRm : public CMOXAPICommand<CMOXCLIRm> {
public:
    // changelistId 0: none.
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, bool force, bool destroy, uint32_t changelistId);
};

class CMOXAPIRestore : public CMOXAPICommand<CMOXCLIRestore> {
public:
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, bool recursive);
};

class CMOXAPIRename : public CMOXAPICommand<CMOXCLIRename> {
public:
    // changelistId 0: none.
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                 const CZQString& currentName, const CZQString& newName, const CZQString& comment,
                 uint32_t changelistId);
};

class CMOXAPIMove : public CMOXAPICommand<CMOXCLIMove> {
public:
    // moveRepository: item names a subrepository of sourceRepository.
    // changelistId 0 or 0xFFFFFFFF: none.
    void SetArgs(TMOXContext* context, const CZQString& item, bool moveRepository, const CZQString& branch,
                 const CZQString& sourceRepository, const CZQString& destinationRepository,
                 const CZQString& comment, uint32_t changelistId);
};

class CMOXAPIRollback : public CMOXAPICommand<CMOXCLIRollback> {
public:
    void SetArgs(TMOXContext* context, const CZQString& file, const CZQString& branch, const CZQString& comment,
                 const CZQString& repository, const CZQString& version);
};

class CMOXAPIShareFile : public CMOXAPICommand<CMOXCLIShareFile> {
public:
    // items empty: the whole source repository.
    void SetArgs(TMOXContext* context, const CZQStringList& items, const CZQString& branch,
                 const CZQString& sourceRepository, const CZQString& destinationRepository,
                 const CZQString& comment, bool recursive);
};

class CMOXAPIBreakShare : public CMOXAPICommand<CMOXCLIBreakShare> {
public:
    // item "/": the repository's files.
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, bool recursive);
};

// The command factory: every command name and alias of tmox, matched whole
// and without regard to case, and the class each one creates.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"

class CZQString;
class CZQStringList;

// One entry of the name table: its names (long name first, then aliases,
// null-terminated), the class it creates, and its creator (null while the
// class is not part of this build).
struct CMOXCLICommandEntry {
    const char* names[17];
    const char* className;
    CMOXCLICommand* (*create)();
};

// The table in matching order, and its number of entries.
const CMOXCLICommandEntry* GetCLICommandTable(uint32_t& count);
// The entry that has the name (ignoring case), null when none.
const CMOXCLICommandEntry* FindCLICommandEntry(const CZQString& name);

// A new command object for the typed name, owned by the caller; null when no
// name matches. A name whose class is not in this build gets a command that
// only reports so.
CMOXCLICommand* CreateCommand(const CZQString& name);

// A build that offers fewer commands sets the names it accepts: CreateCommand
// then answers null for every other typed name. Null accepts every name.
using CMOXCLICommandNameFilter = bool (*)(const CZQString& name);
void SetCLICommandNameFilter(CMOXCLICommandNameFilter filter);

// Every command class of the command library is in the name table with its
// creator. A class from outside the library can add the creator of a table
// entry that has none (false when the table has no entry of that class name
// or the entry has a creator already):
//   TMOX_REGISTER_CLI_COMMAND(CMOXCLIExtra);
using CMOXCLICommandCreator = CMOXCLICommand* (*)();
bool RegisterCLICommand(const char* className, CMOXCLICommandCreator create);
// The creator of a table entry: the table's own or a registered one; null
// while the class is not in this build.
CMOXCLICommandCreator FindCLICommandCreator(const CMOXCLICommandEntry& entry);

#define TMOX_CLI_REGISTRAR_CAT2(a, b) a##b
#define TMOX_CLI_REGISTRAR_CAT(a, b) TMOX_CLI_REGISTRAR_CAT2(a, b)
#define TMOX_REGISTER_CLI_COMMAND(Class)                                                         \
    static const bool TMOX_CLI_REGISTRAR_CAT(gRegisterCLICommand, __LINE__) = RegisterCLICommand( \
        #Class, []() -> CMOXCLICommand* { return new Class(); })

// Answers the retired command names.
class CMOXCLICmdNoLongerValid : public CMOXCLICommand {
public:
    CMOXCLICmdNoLongerValid();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    static const char* NoticeText();
};

// Stands for a command whose class this build does not have yet: parsing it
// fails with "Error: NAME is not available in this build.".
class CMOXCLINotAvailable : public CMOXCLICommand {
public:
    explicit CMOXCLINotAvailable(const CZQString& name);
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

private:
    void SetNotice();
    CZQString m_name;
};

// The command-line tests' way to a parsed command: the command of that name
// from the factory, parsed from "tmox NAME ARGS...".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"

namespace tmoxtest {

// The command, or null (ok false) when no command of that name is of type T;
// ok tells whether it parsed.
template <class T = CMOXCLICommand>
std::unique_ptr<T> Parsed(const char* name, const std::vector<std::string>& args, bool& ok) {
    ok = false;
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(name)));
    T* typed = dynamic_cast<T*>(command.get());
    if (!typed) return nullptr;
    command.release();
    std::unique_ptr<T> owned(typed);
    CZQStringList list;
    list.AddStringToList(CZQString("tmox"));
    list.AddStringToList(CZQString(name));
    for (const std::string& arg : args) list.AddStringToList(CZQString(arg.c_str()));
    ok = owned->Parse(list);
    return owned;
}

}  // namespace tmoxtest

// resetmainlinesecurity: resets the security of a mainline's base
// repository, after a confirmation on the console.
#pragma once

#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CMOXCLIResetBaseRepoSecurity : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIResetBaseRepoSecurity();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_mainline;
};

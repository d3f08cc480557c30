#include "cli/CMOXCLIResetBaseRepoSecurity.h"

#include "cli/CMOXCLIParseUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXFileOperationValues.h"

const char* const CMOXCLIResetBaseRepoSecurity::kUsage =
    "tmox resetmainlinesecurity Mainline [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const std::string& CMOXCLIResetBaseRepoSecurity::Help() {
    static const std::string help = BuildHelp(kUsage, "Reset security for a mainline branch.",
                                              "Mainline: Mainline branch name.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIResetBaseRepoSecurity::CMOXCLIResetBaseRepoSecurity() { RetrieveClientOptions(); }

bool CMOXCLIResetBaseRepoSecurity::Parse(const CZQStringList& list) {
    BeginParse("resetmainlinesecurity");
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    if (first->GetSafeStringPtr()[0] == '-') {
        if (OptionLetter(*first) == 'h') {
            SetHelp(Help().c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a mainline \nbranch name.\n");
        return FailParse(kUsage, false);
    }
    if (!CMOXCLIParseUtils::ParseRepository(*first, "Mainline", m_mainline, m_message))
        return FailParse(kUsage, false);
    m_mainline.StripWhiteSpace();
    if (!ParseOptionTable(list, 4, {}, nullptr, Help(), kUsage)) return false;
    EmptyBuffers();
    const std::string question = std::string("This will reset security for the \"") + m_mainline.GetSafeStringPtr() +
                                 "\" mainline.\nAre you sure you want to continue? [Y/N]";
    return CMOXCLIParseUtils::PromptForConfirmation(question.c_str());
}

bool CMOXCLIResetBaseRepoSecurity::ProcessCommand() {
    CMOXCLITransferChannel channel;
    return CheckResult(MOXResetMainlineSecurity(channel, m_mainline));
}

// The cloak commands: "tmox cloak" (ck) hides a repository of a branch from
// the user's recursive gets, check-ins, check-outs and undo check-outs,
// "tmox uncloak" (uck) shows it again and "tmox lscloak" (lck) lists the
// user's cloaks. Cloaks are kept in the client settings; the server is asked
// only whether the repository exists and which mainlines exist.
#pragma once

#include "cli/CMOXCLICommand.h"
#include "foundation/text/CZQString.h"

class CZQStringList;

// What the three commands share: their option parsing, the branch and
// repository of the command (typed or from the current directory's metadata
// file), the server's spelling of them and the user's cloak store.
class CMOXCLICloakCommand : public CMOXCLICommand {
public:
    const CZQString& GetBranch() const { return m_branch; }
    const CZQString& GetRepository() const { return m_repository; }

protected:
    // Options -b and -p (when withItem), -y, -z and -h; other arguments are
    // ignored.
    bool ParseCloakOptions(const CZQStringList& list, const char* name, const char* usage,
                           const char* description, bool withItem);
    // Fills an empty branch or repository from the current directory; false
    // with the message when either stays empty.
    bool ResolveBranchAndRepository();
    // Asks the server for the repository; on success takes its spelling of
    // the repository path and the branch, else gives the exchange's status.
    bool AskServerForRepository(uint8_t& status);
    // The user the cloaks belong to: the command's logon user.
    CZQString CloakUser() const;

    CZQString m_branch;
    CZQString m_repository;
};

class CMOXCLICloak : public CMOXCLICloakCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLICloak();
    ~CMOXCLICloak() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIUncloak : public CMOXCLICloakCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIUncloak();
    ~CMOXCLIUncloak() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLILsCloak : public CMOXCLICloakCommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLILsCloak();
    ~CMOXCLILsCloak() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

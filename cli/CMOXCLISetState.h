// CMOXCLISetState: "tmox setstate" (ss) moves a file, or every file that a
// wildcard pattern names, to a workflow state; a state that demands an
// electronic signature is signed on the console first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CElectronicSignature;

class CMOXCLISetState : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLISetState();
    ~CMOXCLISetState() override;
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& GetItem() const { return m_item; }
    uint32_t GetStateID() const { return m_stateId; }
    bool IsRecursive() const { return m_recursive; }
    const CZQString& GetVersion() const { return m_version; }
    const CZQString& GetComment() const { return m_comment; }

protected:
    // Sends one set-state request; false keeps its status and error text.
    bool SendSetState(const CZQString& branch, const CZQString& path, const CElectronicSignature* signature);

    CZQString m_item;
    bool m_itemGiven = false;
    uint32_t m_stateId = 0;
    bool m_stateIdGiven = false;
    CZQString m_branch;
    bool m_branchGiven = false;
    CZQString m_repository;
    bool m_repositoryGiven = false;
    bool m_recursive = false;
    CZQString m_version;
    bool m_versionGiven = false;
    CZQString m_comment;
    bool m_commentGiven = false;
};

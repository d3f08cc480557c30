#include "cli/CMOXCLISetState.h"

#include "cli/CMOXCLIParseUtils.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CEmailTemplate.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"

namespace {

using PU = CMOXCLIParseUtils;

const char* const kMissingBoth = "Cannot set state: You must enter a valid file or repository name and StateID.";

bool HasWildcard(const CZQString& name) {
    const char* s = name.GetSafeStringPtr();
    for (; *s; ++s)
        if (*s == '*' || *s == '?') return true;
    return false;
}

}  // namespace

const char* const CMOXCLISetState::kUsage =
    "tmox setstate Item StateID [-bBranch] [-pRepository] [-r] [-h] [-vVersion]\n"
    " [-ccComment|-cpCommentPath|-c-] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ss\n";

const std::string& CMOXCLISetState::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Set the workflow state on files.",
                  "Item: File or repository to set the state on. Wildcards may be used; in\n"
                  "      Unix shells enclose a name with wildcards in quotes.\n"
                  "StateID: ID of the workflow state (see lsstate).\n"
                  "-b:   Branch name.\n"
                  "-c:   Comment: -cc followed by the comment, -cp followed by the path of a\n"
                  "      file that holds it, or -c- for none.\n"
                  "-h:   Display online help for this command.\n"
                  "-p:   Repository path.\n"
                  "-r:   Recursive: also set the state on the files of sub-repositories.\n"
                  "-v:   Version to set the state on.\n");
    return help;
}

CMOXCLISetState::CMOXCLISetState() { RetrieveClientOptions(); }

CMOXCLISetState::~CMOXCLISetState() = default;

bool CMOXCLISetState::Parse(const CZQStringList& list) {
    BeginParse("setstate");
    if (list.GetCount() < 3) {
        m_message.Append(kMissingBoth);
        return FailParse(kUsage, false);
    }
    const WordHandler word = [this](const CZQString& w) {
        if (!m_itemGiven) {
            m_item = w;
            m_itemGiven = true;
        } else if (!m_stateIdGiven) {
            m_stateId = static_cast<uint32_t>(w.AtoI());
            m_stateIdGiven = true;
        }
        return true;
    };
    return ParseOptionTable(
        list, 3,
        {
            OptCall('b',
                    [this](const CZQString& value) {
                        return m_branchGiven = PU::ParseString(value, "branch name", m_branch, m_message);
                    }),
            OptCall('p',
                    [this](const CZQString& value) {
                        return m_repositoryGiven = PU::ParseString(value, "repo path", m_repository, m_message);
                    }),
            OptYesNo('r', "recursive", m_recursive),
            OptCall('v',
                    [this](const CZQString& value) {
                        return m_versionGiven = PU::ParseVersion(value, m_version, nullptr, m_message);
                    }),
            OptCall('c',
                    [this](const CZQString& value) {
                        return m_commentGiven = PU::ParseComment(value, m_comment, m_message);
                    }),
        },
        word, Help(), kUsage);
}

bool CMOXCLISetState::SendSetState(const CZQString& branch, const CZQString& path,
                                   const CElectronicSignature* signature) {
    CMOXCLITransferChannel channel;
    const CMOXResult result = MOXSetState(channel, branch, path, m_versionGiven ? m_version : CZQString(), m_stateId,
                                          m_commentGiven ? m_comment : CZQString(), m_recursive, signature);
    EmptyBuffers();
    if (result.Ok()) return true;
    m_lastCommandStatus = result.status;
    m_message.Append(result.TextOrDefault());
    return false;
}

bool CMOXCLISetState::ProcessCommand() {
    if (!m_itemGiven || !m_stateIdGiven) {
        m_message.Append(!m_itemGiven ? "Cannot set state: You must enter a valid file or repository name."
                                      : "Cannot set state: You must enter a valid  StateID.");
        m_lastCommandStatus = kCmdStatusInvalidParameter;
        return false;
    }
    if (!(m_branchGiven && m_repositoryGiven) && !IsCurrentDirWorkingDirFor(m_branch, m_repository)) return false;
    CZQString repository, name;
    if (!DistributeServerFileAndRepoNames(m_repository, m_item, repository, name)) {
        m_message.Append("setstate error: Cannot find repository information.");
        return false;
    }
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, m_item, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repository, branch);

    // The files a pattern names; repository entries are skipped.
    CZQStringList paths;
    if (HasWildcard(name)) {
        CMOXCLITransferChannel channel;
        CMOXFileListing listing;
        const CMOXResult listed = MOXListMatchingItems(channel, repository, name, branch, m_recursive, listing);
        if (!listed.Ok()) {
            AddCommunicationMessage(listed.status, listed.TextOrDefault(), repository, branch, CZQString());
            return false;
        }
        const CMOXFileList* list = listing.files.get();
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
            if (!entry || !entry->IsFile()) continue;
            CZQString path(entry->m_repositoryPath);
            path.Append("/");
            path.Append(entry->m_name);
            paths.AddStringToList(path);
        }
    } else {
        CZQString path(repository);
        if (!name.IsEmpty()) {
            path.Append("/");
            path.Append(name);
        }
        paths.AddStringToList(path);
    }

    // Without the states no signature is asked for; the server refuses a
    // change that needs one. The programming interface asks for none.
    if (!IsInterfaceBuild()) RetrieveStates();
    // A state that needs a signature is signed for before the files are
    // sent, also when a pattern matched none.
    std::unique_ptr<CElectronicSignature> signature;
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    if (!SignForState(mainline, m_stateId, signature)) return false;
    for (uint32_t i = 1; i <= paths.GetCount(); ++i)
        if (!SendSetState(branch, *paths.GetStringAt(i), signature.get())) return false;
    return true;
}

/*
 * Shows one branch with its parent and children, as text built from a branch listing asked of the
 * server. The constructor reads the branch and mainline that the working directory's hidden file
 * names, Parse fills m_branch and m_mainline from the options or from those defaults, and
 * ProcessCommand settles both, fetches the listing and passes it to DisplayBranchTree. The find
 * methods return pointers into that listing and own nothing, so the listing must outlive their
 * results. The tree goes to m_helpOut, while the option checks report in m_message.
 */
#include "cli/CMOXCLIBranchTree.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/ZQShownName.h"

namespace {

// Keeps the first component of a repository path: "MainA/src/ui" gives "MainA". Without a slash,
// find returns npos and substr keeps the whole text, so a bare mainline name and an empty text
// come back unchanged.
CZQString CutAtSlash(const CZQString& repository) {
    const std::string text(repository.GetSafeStringPtr(), repository.GetLength());
    return CZQString::fromUTF8(text.substr(0, text.find('/')).c_str());
}

CZQString MainlineOf(const CZQString& repository) {
    CZQString mainline;
    GetMainlineBranchFromFullRepoPath(repository, mainline);
    return mainline;
}

// " (workspace : NAME)" or " (workspace : User ID[N])" and the removed form.
void AppendOwner(CZQString& line, const char* kind, const CMOXBranch& branch,
                 const std::vector<CMOXUserSummaryEntry>& users) {
    line.Append(" (");
    line.Append(kind);
    line.Append(" : ");
    for (const CMOXUserSummaryEntry& u : users)
        if (u.m_recordId == branch.m_ownerUserID) {
            line.Append(ZQShownName(u.m_userName));
            line.Append(")");
            return;
        }
    // The format carries the closing parenthesis itself, unlike the name case above, which appends
    // it. The longest result, with an 11-character negative number, is 21 characters, so 48 bytes
    // hold it.
    char text[48];
    std::snprintf(text, sizeof text, "User ID[%d])", static_cast<int>(branch.m_ownerUserID));
    line.Append(text);
}

}  // namespace

const char* const CMOXCLIBranchTree::kUsage =
    "tmox branchtree [-bBranch] [-a] [-h] [-pMainlineBranch]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: bt\n";
const char* const CMOXCLIBranchTree::kPurpose =
    "View the branch name, type, and parent and child branches for a single branch.";
const char* const CMOXCLIBranchTree::kEntries =
    "-a:   Display all branch properties.\n"
    "-b:   Branch name.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-h:   Display online help for this command.\n"
    "-p:   Mainline branch that contains the branch.\n";

CMOXCLIBranchTree::CMOXCLIBranchTree() {
    RetrieveClientOptions();
    CMOXClientHiddenFile hidden;
    m_workDirKnown = hidden.DoesHiddenFileExist();
    // If the read fails both texts are cleared, so a half-filled pair can't be used; the later
    // checks then treat the file as one that names no mainline or branch.
    if (m_workDirKnown && !hidden.GetMOXBranchAndRepository(m_workDirBranch, m_workDirMainline)) {
        m_workDirBranch = CZQString();
        m_workDirMainline = CZQString();
    }
    m_workDirMainline = CutAtSlash(m_workDirMainline);
}

bool CMOXCLIBranchTree::Parse(const CZQStringList& list) {
    // With fewer than three entries there is nothing to parse. m_branch and m_mainline stay empty
    // and PerformExtensiveChecks is skipped, which leaves ProcessCommand to settle both.
    if (list.GetCount() < 3) return true;
    BeginParse("branchtree");
    std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    help +=
        "Example:\n      tmox branchtree -bProjectA -pMainlineA -a    Display the branch name, type, parent and "
        "child branches, and their attributes for the ProjectA branch.\n";
    const LoopResult result = RunOptionTable(list, 3,
                                             {
                                                 OptFlag('a', m_allProperties),
                                                 OptBranch('b', m_branch),
                                                 OptRepository('p', "Mainline", m_mainline),
                                             },
                                             WordHandler(), help);
    if (result == kLoopHelp) return false;
    // The short circuit runs the checks only after a full parse, so defaults are not filled in
    // from half-read options.
    if (result == kLoopFailed || !PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

// Sorts the options into four cases: -b with -p is taken as given, -b alone borrows the mainline
// of the working directory, neither option borrows both names, and -p alone is refused. For
// example, -bFix in a directory mapped to "MainA/src" gives branch "Fix" and mainline "MainA".
bool CMOXCLIBranchTree::PerformExtensiveChecks() {
    if (!m_mainline.IsEmpty()) {
        if (!m_branch.IsEmpty()) return true;
        m_message.Append("when specifying a mainline you must also specify a branch.\n");
        return false;
    }
    if (!m_branch.IsEmpty()) {
        if (!m_workDirKnown) {
            m_message.Append("the hidden file was not found, please specify a mainline.\n");
            return false;
        }
        if (m_workDirMainline.IsEmpty()) {
            m_message.Append("the hidden file did not contain a mainline, please specify a mainline.\n");
            return false;
        }
        m_mainline = m_workDirMainline;
        return true;
    }
    if (!m_workDirKnown) {
        m_message.Append("the hidden file was not found, please specify a mainline and branch.\n");
        return false;
    }
    // The branch is tested before the mainline so that one message can ask for both when both are
    // absent.
    if (m_workDirBranch.IsEmpty()) {
        m_message.Append(m_workDirMainline.IsEmpty()
                             ? "the hidden file did not contain a mainline or branch name, please specify a "
                               "mainline and branch.\n"
                             : "the hidden file did not contain a branch name, please specify a branch.\n");
        return false;
    }
    if (m_workDirMainline.IsEmpty()) {
        m_message.Append("the hidden file did not contain a mainline, please specify a mainline.\n");
        return false;
    }
    m_branch = m_workDirBranch;
    m_mainline = m_workDirMainline;
    return true;
}

void CMOXCLIBranchTree::AddNoRepositoryMessage() { m_message.Append("branchtree error: Cannot find mainline branch information.\n"); }

bool CMOXCLIBranchTree::ProcessCommand() {
    if ((m_mainline.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_mainline))
        return false;
    CZQString mainline = m_mainline;
    if (mainline.IsEmpty()) {
        CZQString workBranch, workRepository;
        CMOXClientHiddenFile hidden;
        if (!hidden.GetMOXBranchAndRepository(workBranch, workRepository)) {
            AddNoRepositoryMessage();
            return false;
        }
        mainline = MainlineOf(workRepository);
    }
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, CZQString(), branch, nullptr);
    // An empty branch stands for the mainline itself, whose branch carries the same name.
    if (branch.IsEmpty()) branch = mainline;
    // The settled names go back into the members because FindBranchToDisplay and DisplayBranchTree
    // read them from there.
    m_mainline = mainline;
    m_branch = branch;

    CMOXBranchListQuery query;
    query.repository = mainline;
    query.branch = branch;
    // Removed branches are asked for too, so a deleted branch, parent or child can be listed;
    // GetBranchDisplayInfo has "deleted" labels for them.
    query.includeRemoved = true;
    query.includeWorkspaces = true;
    CMOXCLITransferChannel channel;
    CMOXBranchListing listing;
    CMOXResult listed = MOXGetBranchListing(channel, query, listing);
    // An exchange can succeed and yet bring a partial listing or none. Turning that into a failure
    // here keeps a cut-off tree from being shown and lets the code below use listing.branches
    // without a test.
    if (listed.Ok() && !(listing.complete && listing.branches)) listed = CMOXResult::WrongReply();
    EmptyBuffers();
    if (!listed.Ok()) {
        if (listed.status != kCmdStatusInvalidRepository) return FailResult(listed, "branchtree error: ");
        m_lastCommandStatus = listed.status;
        const bool path = std::string(mainline.GetSafeStringPtr()).find('/') != std::string::npos;
        m_message.Append("Unable to find");
        m_message.Append(path ? " repository " : " mainline ");
        m_message.Append(ZQShownName(mainline));
        m_message.Append(path ? " in the branch " : " with branch ");
        m_message.Append(ZQShownName(branch));
        m_message.Append(".");
        return false;
    }
    std::vector<CMOXUserSummaryEntry> users;
    // Owner names take a second exchange, made only for -a; without it a null list is passed on
    // and workspaces are shown with no owner.
    if (m_allProperties) {
        CMOXUserSummaries summaries;
        const CMOXResult found = MOXGetUserSummaries(channel, CZQString(), summaries);
        if (!found.Ok()) return FailResult(found, "branchtree error: ");
        if (!summaries.complete) return true;
        users = std::move(summaries.users);
    }
    DisplayBranchTree(listing.branches.get(), m_allProperties ? &users : nullptr);
    return true;
}

const CMOXBranch* CMOXCLIBranchTree::FindBranchToDisplay(const CMOXBranchList* branches) const {
    const CZQString wanted = MainlineOf(m_mainline);
    for (uint32_t i = 1; branches && i <= branches->GetCount(); ++i) {
        const CMOXBranch* b = branches->FetchMOXBranchAt(i);
        if (!b || b->m_name.Compare(m_branch) != 0) continue;
        // A record with an empty root path is taken for a mainline, so its own name serves as its
        // mainline. With "MainA" wanted, a branch rooted at "MainA/src" matches and one rooted at
        // "MainB" yields null.
        const CZQString mainline = b->m_rootRepositoryPath.IsEmpty() ? b->m_name : MainlineOf(b->m_rootRepositoryPath);
        return mainline.Compare(wanted) == 0 ? b : nullptr;
    }
    return nullptr;
}

const CMOXBranch* CMOXCLIBranchTree::FindParentBranchForBranch(const CMOXBranch* branch,
                                                               const CMOXBranchList* branches) {
    for (uint32_t i = 1; branch && branches && i <= branches->GetCount(); ++i) {
        const CMOXBranch* b = branches->FetchMOXBranchAt(i);
        // The parent is matched on record ID, so a mainline with ID 0 is the parent of a branch
        // whose parent ID is 0. That can include the mainline itself, which DisplayBranchTree
        // filters out.
        if (b && b->GetDBRecordID() == branch->m_parentBranchID) return b;
    }
    return nullptr;
}

std::vector<const CMOXBranch*> CMOXCLIBranchTree::FindChildBranchesForBranch(const CMOXBranch* branch,
                                                                            const CMOXBranchList* branches) {
    std::vector<const CMOXBranch*> children;
    for (uint32_t i = 1; branch && branches && i <= branches->GetCount(); ++i) {
        const CMOXBranch* b = branches->FetchMOXBranchAt(i);
        // The pointer test keeps a branch that carries its own ID as parent ID from being listed
        // as its own child.
        if (b && b != branch && b->m_parentBranchID == branch->GetDBRecordID()) children.push_back(b);
    }
    return children;
}

CZQString CMOXCLIBranchTree::GetBranchDisplayInfo(const CMOXBranch* branch,
                                                  const std::vector<CMOXUserSummaryEntry>* users) const {
    CZQString line = ZQShownName(branch->m_name);
    line.Append(" <");
    line.Append(ZQShownName(branch->m_rootRepositoryPath));
    line.Append(">");
    const bool removed = branch->IsMarkedForDeletion();
    const int16_t type = branch->m_type;
    // The first true test gives the label, so the order ranks them: state flags, then the mainline
    // by its record ID of 0, then deleted branches, then the plain types. An inactive snapshot
    // reads "(inactive)", not "(snapshot)", and a mainline is not labelled by its type. Type 0 is
    // a workspace, and its owner is added only when a user list was passed.
    if (branch->m_flags & CMOXBranch::kFlagInactive)
        line.Append(" (inactive)");
    else if (branch->m_flags & CMOXBranch::kFlagOldDatabaseFormat)
        line.Append(" (old database)");
    else if (branch->m_flags & CMOXBranch::kFlagCacheLoadError)
        line.Append(" (error loading)");
    else if (branch->GetDBRecordID() == 0)
        line.Append(" (mainline)");
    else if (removed && type == 2)
        line.Append(" (deleted snapshot)");
    else if (removed && type == 1)
        line.Append(" (deleted baseline)");
    else if (removed && type != 0)
        line.Append(" (deleted unknown branch type)");
    else if (removed && users)
        AppendOwner(line, "deleted workspace", *branch, *users);
    else if (removed)
        line.Append(" (deleted workspace)");
    else if (type == 2)
        line.Append(" (snapshot)");
    else if (type == 1)
        line.Append(" (baseline)");
    else if (type != 0)
        line.Append(" (unknown branch type)");
    else if (users)
        AppendOwner(line, "workspace", *branch, *users);
    else
        line.Append(" (workspace)");
    // Each flag is tested on its own here, so a state that the single label above could not show
    // still appears.
    if (m_allProperties) {
        const uint32_t flags = branch->m_flags;
        line.Append((flags & CMOXBranch::kFlagInactive) ? "(active:no)" : "(active:yes)");
        line.Append((flags & CMOXBranch::kFlagCachedOnDemand) ? "(caching:on demand)" : "(caching:always)");
        line.Append((flags & CMOXBranch::kFlagFrozen) ? "(frozen:yes)" : "(frozen:no)");
        line.Append((flags & CMOXBranch::kFlagHidden) ? "(hidden:yes)" : "(hidden:no)");
    }
    line.Append("\n");
    return line;
}

void CMOXCLIBranchTree::DisplayBranchTree(const CMOXBranchList* branches,
                                          const std::vector<CMOXUserSummaryEntry>* users) {
    const CMOXBranch* branch = FindBranchToDisplay(branches);
    if (!branch) {
        m_helpOut.Append("branchtree error: ");
        m_helpOut.Append(ZQShownName(m_mainline));
        m_helpOut.Append(" - Invalid mainline.");
        return;
    }
    m_helpOut.Append("\n");
    m_helpOut.Append(GetBranchDisplayInfo(branch, users));
    m_helpOut.Append("[Parent]: ");
    const CMOXBranch* parent = FindParentBranchForBranch(branch, branches);
    // GetBranchDisplayInfo ends its own line; without a parent the bare line feed closes
    // "[Parent]: ".
    m_helpOut.Append(parent && parent != branch ? GetBranchDisplayInfo(parent, users) : CZQString("\n"));
    m_helpOut.Append("[Children]:\n");
    for (const CMOXBranch* child : FindChildBranchesForBranch(branch, branches)) {
        m_helpOut.Append("  ");
        m_helpOut.Append(GetBranchDisplayInfo(child, users));
    }
}

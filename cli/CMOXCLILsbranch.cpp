/*
 * Asks the server for the branches of one mainline and prints a line for each one that may be
 * shown, with its kind and, on request, its path and attributes. ProcessCommand settles the
 * repository and the branch, fetches the listing and, when workspaces are wanted, the user list as
 * well. ListBranches then starts each line and calls AddBranchToResults to finish it. Both
 * requests are over before the first line is written, so a failed one leaves no partial listing.
 */
#include "cli/CMOXCLILsbranch.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXListingValues.h"
#include "records/CMOXBranch.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/ZQShownName.h"

namespace {

// Scans from position 1 and passes over empty slots. Null means that the branch is not in the
// listing, which ListBranches takes as the end of a path.
const CMOXBranch* FindById(const CMOXBranchList& list, uint32_t id) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXBranch* b = list.FetchMOXBranchAt(i);
        if (b && b->GetDBRecordID() == id) return b;
    }
    return nullptr;
}

}  // namespace

const char* const CMOXCLILsbranch::kUsage =
    "tmox lsbranch [-fFile] [-pRepository] [-bBranch] [-d] [-w] [-a] [-o] [-h]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: lb\n";
const char* const CMOXCLILsbranch::kPurpose = "List the branches of a mainline with their names and types.";
const char* const CMOXCLILsbranch::kEntries =
    "-f:   File. Only the branches that contain this file are listed.\n"
    "-p:   Full repository path. The default is the repository of the current\n"
    "      working directory.\n"
    "-b:   Branch containing the repository path.\n"
    "-d:   Include removed branches.\n"
    "-w:   Include workspace branches.\n"
    "-a:   Display all branches and their properties.\n"
    "-o:   Display branch structure with branch path information.\n"
    "-h:   Display online help for this command.\n";

CMOXCLILsbranch::CMOXCLILsbranch() { RetrieveClientOptions(); }

CMOXCLILsbranch::~CMOXCLILsbranch() = default;

bool CMOXCLILsbranch::Parse(const CZQStringList& list) {
    // With nothing behind the command name the defaults stand, and ProcessCommand takes the
    // repository from the working directory.
    if (list.GetCount() < 3) return true;
    BeginParse("lsbranch");
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    return ParseOptionTable(list, 3,
                            {
                                OptFlag('a', m_all),
                                OptBranch('b', m_branch),
                                OptFlag('d', m_includeRemoved),
                                OptText('f', "File", m_file),
                                OptFlag('o', m_withPaths),
                                OptRepository('p', "Repository", m_repository),
                                OptFlag('w', m_includeWorkspaces),
                            },
                            WordHandler(), help, kUsage);
}

bool CMOXCLILsbranch::ProcessCommand() {
    CZQString repository = m_repository;
    if (repository.IsEmpty()) {
        CZQString workBranch;
        bool noCurrentDir = false;
        if (!CMOXCLIBranchWorkDir::Read(workBranch, repository, &noCurrentDir)) {
            m_message.Append(noCurrentDir ? "lsbranch error: Cannot get the current directory.\n"
                                          : "lsbranch error: No repository specified in the working directory or "
                                            "on -p option.\n");
            // The usage text is added only when no file was named with -f; the failure branch of
            // the listing request makes the same test.
            if (m_file.IsEmpty()) AppendSyntaxBlock(kUsage);
            return false;
        }
    }
    CZQString branch = m_branch;
    // Comes after the repository is settled, because the default branch is derived from it.
    if (branch.IsEmpty()) branch = CMOXCLIBranchWorkDir::MainlineOf(repository);

    CMOXBranchListQuery query;
    query.fileName = m_file;
    query.repository = repository;
    query.branch = branch;
    // -a stands for -d and -w too, so the query itself asks for removed and workspace branches.
    query.includeRemoved = m_includeRemoved || m_all;
    query.includeWorkspaces = m_includeWorkspaces || m_all;
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    CMOXBranchListing listing;
    CMOXResult listed = MOXGetBranchListing(channel, query, listing);
    // A reply that reports no error but is cut short or has no list is turned into an error;
    // printed as it is, it would pass for the whole mainline.
    if (listed.Ok() && !(listing.complete && listing.branches)) listed = CMOXResult::WrongReply();
    if (!listed.Ok()) {
        const uint8_t status = listed.status;
        m_message.Append("lsbranch error: ");
        if (status == kCmdStatusInvalidRepository) {
            m_message.Append(ZQShownName(repository));
            m_message.Append(" - ");
        }
        FailResult(listed);
        if (status != kCmdStatusOldDatabaseFormat && m_file.IsEmpty()) {
            m_message.Append("\n");
            AppendSyntaxBlock(kUsage);
        }
        return false;
    }
    std::vector<CMOXUserSummaryEntry> users;
    // Owner names appear only on workspace lines, so the user list is fetched just for -w or -a;
    // otherwise ListBranches gets null and looks no owner up.
    const bool withOwners = m_includeWorkspaces || m_all;
    if (withOwners) {
        CMOXUserSummaries summaries;
        CMOXResult found = MOXGetUserSummaries(channel, CZQString(), summaries);
        if (found.Ok() && !summaries.complete) found = CMOXResult::WrongReply();
        if (!found.Ok()) return FailResult(found, "lsbranch error: ");
        users = std::move(summaries.users);
    }
    ListBranches(*listing.branches, withOwners ? &users : nullptr);
    return true;
}

void CMOXCLILsbranch::ListBranches(const CMOXBranchList& list, const std::vector<CMOXUserSummaryEntry>* users) {
    const uint32_t count = list.GetCount();
    for (uint32_t i = 1; i <= count; ++i) {
        const CMOXBranch* b = list.FetchMOXBranchAt(i);
        // Restricted branches are dropped even with -a, hidden ones only without it.
        if (!b || (b->m_flags & CMOXBranch::kFlagRestricted)) continue;
        if ((b->m_flags & CMOXBranch::kFlagHidden) && !m_all) continue;
        CZQString line = ZQShownName(b->m_name);
        if (m_withPaths) {
            // Ancestors in front; a parent chain that loops ends after as
            // many steps as the list has branches.
            const CMOXBranch* at = b;
            // The walk also ends at a branch that is its own parent, or when the parent is not in
            // the listing. Fix under Dev under Main becomes "Main/Dev/Fix". If just A and B exist
            // and name each other as parent, count is 2 and the line for A stops at "A/B/A".
            // Restricted or hidden ancestors still show in a path, as FindById tests no flags.
            for (uint32_t steps = 0; steps < count && at->m_parentBranchID != at->GetDBRecordID(); ++steps) {
                const CMOXBranch* parent = FindById(list, at->m_parentBranchID);
                if (!parent) break;
                CZQString prefixed = ZQShownName(parent->m_name);
                prefixed.Append("/");
                prefixed.Append(line);
                line = prefixed;
                at = parent;
            }
            line.Append(" <");
            line.Append(ZQShownName(b->m_rootRepositoryPath));
            line.Append(">");
        }
        m_helpOut.Append(line);
        const CMOXUserSummaryEntry* owner = nullptr;
        if (users) {
            // owner stays null when no user has the ID; AddBranchToResults then prints the number
            // instead of a name.
            for (const CMOXUserSummaryEntry& u : *users)
                if (u.m_recordId == b->m_ownerUserID) {
                    owner = &u;
                    break;
                }
        }
        // Called between the name and the line feed, because it appends to the same output line.
        AddBranchToResults(b, owner, users);
        m_helpOut.Append("\n");
    }
}

// The first matching branch of the chain wins, so one kind is shown and the order matters: the
// state flags hide the type, and an inactive baseline reads " (inactive)" with no word of its
// being a baseline or removed.
void CMOXCLILsbranch::AddBranchToResults(const CMOXBranch* b, const CMOXUserSummaryEntry* owner,
                                         const std::vector<CMOXUserSummaryEntry>* /*users*/) {
    if (!b) return;
    CZQString& out = m_helpOut;
    const bool removed = b->IsMarkedForDeletion();
    if (b->m_flags & CMOXBranch::kFlagInactive) {
        out.Append(" (inactive)");
    } else if (b->m_flags & CMOXBranch::kFlagOldDatabaseFormat) {
        out.Append(" (old database)");
    } else if (b->m_flags & CMOXBranch::kFlagCacheLoadError) {
        out.Append(" (error loading)");
    } else if (b->IsMainline()) {
        out.Append(" (mainline)");
    } else if (b->m_type == 0) {
        const char* kind = removed ? "deleted workspace" : "workspace";
        char text[160];
        // There are three forms. Without -w and -a it is " (workspace)"; with a known owner just
        // the opening is written here and the name follows below; with an unknown owner of ID 12
        // it is " (workspace : User ID[12])".
        if (!(m_includeWorkspaces || m_all))
            std::snprintf(text, sizeof text, " (%s)", kind);
        else if (owner)
            std::snprintf(text, sizeof text, " (%s : ", kind);
        else
            std::snprintf(text, sizeof text, " (%s : User ID[%d])", kind, static_cast<int>(b->m_ownerUserID));
        out.Append(text);
        // Closes the bracket left open above, so both conditions must stay the same. The name goes
        // straight to out, which keeps its length independent of the 160 characters of text.
        if ((m_includeWorkspaces || m_all) && owner) {
            out.Append(ZQShownName(owner->m_userName));
            out.Append(")");
        }
    } else if (b->m_type == 2) {
        out.Append(removed ? " (deleted snapshot)" : " (snapshot)");
    } else if (b->m_type == 1) {
        out.Append(removed ? " (deleted baseline)" : " (baseline)");
    } else {
        out.Append(removed ? " (deleted unknown branch type)" : " (unknown branch type)");
    }
    // The attributes follow the kind without a blank, for example "
    // (mainline)(active:yes)(caching:always)(frozen:no)(hidden:no)".
    if (m_all) {
        out.Append((b->m_flags & CMOXBranch::kFlagInactive) ? "(active:no)" : "(active:yes)");
        out.Append((b->m_flags & CMOXBranch::kFlagCachedOnDemand) ? "(caching:on demand)" : "(caching:always)");
        out.Append((b->m_flags & CMOXBranch::kFlagFrozen) ? "(frozen:yes)" : "(frozen:no)");
        out.Append((b->m_flags & CMOXBranch::kFlagHidden) ? "(hidden:yes)" : "(hidden:no)");
    }
}

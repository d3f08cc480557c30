/*
 * Applies a label to files or repositories, removes one, or reports the files that carry one. Each
 * command is parsed first, which fills its members, and then processed, which turns those members
 * into server requests. Applying and removing share one parser and one request loop; they differ
 * in an apply flag, the prompts and the extra options and fields that applying adds. The report
 * has its own parser, takes a missing branch or repository from the hidden file of the working
 * directory, and formats the server's answer into a file that is kept or copied to the console.
 */
#include "cli/CMOXCLILabel.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXComms.h"
#include "records/CLabelReportItem.h"
#include "records/CMOXClientHiddenFile.h"
#include "reports/CMOXLabeledFilesReportFormatter.h"
#include "records/CMOXWorkingDirList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXLabelValues.h"
#include "records/CLabelReportItem.h"

namespace {

using PU = CMOXCLIParseUtils;

// Shared by the -s and -v handlers, so the refusal reads the same whichever option came first.
const char* const kOnlyOneOfSV = "only one of the -s or -v options may be specified.";

}  // namespace

// ========================================================= parsing, shared

uint32_t CMOXCLILabelFamilyCommand::ArgumentCount(const CZQStringList& list) {
    // The first two entries are not arguments, and list positions count from 1, so the first
    // argument is entry 3. Five entries give 3 arguments. The test comes before the subtraction
    // because the count is unsigned: one entry would otherwise wrap to a huge number.
    return list.GetCount() > 2 ? list.GetCount() - 2 : 0;
}

// A null argument counts as having no dash; an empty one does too, since its first character is
// the terminator.
bool CMOXCLILabelFamilyCommand::StartsWithDash(const CZQString* arg) {
    return arg && arg->GetSafeStringPtr()[0] == '-';
}

// Only the first two characters are compared, so "-h", "-H" and "-help" all match. Null is read as
// an empty string, and the && keeps s[1] from being read when s[0] is the terminator.
bool CMOXCLILabelFamilyCommand::IsHelp(const CZQString* arg) {
    const char* s = arg ? arg->GetSafeStringPtr() : "";
    return s[0] == '-' && (s[1] == 'h' || s[1] == 'H');
}

CMOXCLIAdminCommand::OptionResult CMOXCLILabelFamilyCommand::Result(bool ok) {
    return ok ? kOptionParsed : kOptionFailed;
}

// Checks what must hold before the option loop starts: there is a first argument and it is not an
// option. False ends the parse, with either an error and the usage or the help text set; rewrap is
// just passed on to FailParse.
bool CMOXCLILabelFamilyCommand::CheckFirstArgument(const CZQStringList& list, const char* countText,
                                                   const char* dashText, const char* usage,
                                                   const std::string& help, bool rewrap) {
    if (ArgumentCount(list) < 1) {
        m_message.Append(countText);
        return FailParse(usage, rewrap);
    }
    const CZQString* first = list.GetStringAt(3);
    // Must come before the dash test below, because "-h" starts with a dash as well and would be
    // refused as a bad first parameter.
    if (IsHelp(first)) {
        SetHelp(help.c_str());
        return false;
    }
    if (StartsWithDash(first)) {
        m_message.Append(dashText);
        return FailParse(usage, rewrap);
    }
    return true;
}

// Turns the loop's outcome into Parse's answer. Help and failure both stop the command, but only
// failure goes through FailParse, so a request for help is not reported as an error.
bool CMOXCLILabelFamilyCommand::EndOptionLoop(LoopResult result, const char* usage, bool rewrap) {
    switch (result) {
        case kLoopHelp:
            return false;
        case kLoopFailed:
            return FailParse(usage, rewrap);
        case kLoopDone:
            break;
    }
    return true;
}

// ========================================================= label, unlabel

CMOXCLILabelCommand::CMOXCLILabelCommand(bool apply) : m_apply(apply) {}

// True when the comment has at least minimum characters. A zero or negative minimum accepts every
// comment, the empty one included; with a minimum of 10, a comment of 9 characters is refused with
// the message and one of 10 passes.
bool CMOXCLILabelCommand::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (m_comment.GetLength() >= static_cast<uint32_t>(minimum < 0 ? 0 : minimum)) return true;
    char text[128];
    std::snprintf(text, sizeof text, "      You must specify a comment of character length %d or more",
                  minimum);
    m_message.Append(text);
    return false;
}

// The whole parse for both commands: first argument, then options and items in one loop, then
// prompts for what was not given. The caller supplies the usage, help, prompts and any options of
// its own.
bool CMOXCLILabelCommand::ParseLabelCommand(const CZQStringList& list, const char* usage,
                                            const std::string& help, const std::vector<CMOXCLIOption>& extra,
                                            const char* labelPrompt, const char* commentPrompt) {
    BeginParse("label");
    if (!CheckFirstArgument(list, kAtLeast1Parameter,
                            "The first input parameter must be a file or repository name.\n", usage, help, false))
        return false;
    // Captured by reference in the -l handler below, so it has to live until the option loop has
    // run. It records that -l was parsed, which an empty m_label alone could not tell.
    bool labelGiven = false;
    std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptCall('c',
                [this](const CZQString& value) {
                    // The single = is an assignment, reached only when the comment parsed. An
                    // option that leaves the comment empty therefore still counts as given, and
                    // the prompt is skipped.
                    return PU::ParseComment(value, m_comment, m_message) && (m_commentGiven = true);
                }),
        OptCall('l',
                [this, &labelGiven](const CZQString& value) {
                    return PU::ParseString(value, "label", m_label, m_message) && (labelGiven = true);
                }),
        OptRepository('p', "repository", m_repository),
        OptYesNo('r', "recursive", m_recursive),
    };
    // The command's own options join the shared ones in a single table, so both kinds may be mixed
    // in any order on the command line.
    options.insert(options.end(), extra.begin(), extra.end());
    // Handles the arguments that are not options. Each becomes an item to label, in command line
    // order; one that does not parse fails the whole command.
    auto word = [this](const CZQString& w) {
        CZQString item;
        if (!PU::ParseRepository(w, "file/repository", item, m_message)) return false;
        m_items.AddStringToList(item);
        return true;
    };
    // Starts at entry 3 again: CheckFirstArgument only looked at the first item, and it still has
    // to be stored in m_items.
    if (!EndOptionLoop(RunOptionTable(list, 3, options, word, help), usage, false)) return false;
    // Prompting waits until the loop has succeeded, so a mistake in a late option is reported
    // before the user is asked to type anything.
    if (!labelGiven && !PU::PromptForInput(labelPrompt, m_label, m_message, false)) return false;
    if (!m_commentGiven && !PU::PromptForInput(commentPrompt, m_comment, m_message, true)) return false;
    return true;
}

// Sends one labelling request per repository. Relies on a successful parse: m_items must hold at
// least one item, since the first is dereferenced when the branch has to be looked up.
bool CMOXCLILabelCommand::ProcessCommand() {
    CZQString current;
    if (!zq_getcwd(current)) {
        m_message.Append("label error: Cannot get the current directory.\n");
        return false;
    }
    // With both -p and -b the working directory is not consulted. If either is missing, the
    // current directory must pass as a working directory for whatever was given, or the command
    // stops here.
    const bool bothGiven = !m_repository.IsEmpty() && !m_branch.IsEmpty();
    if (!bothGiven && !IsCurrentDirWorkingDirFor(m_branch, m_repository)) return false;

    // One request per repository the items are in; an item that names a
    // repository itself ("/") goes as "/" in that repository.
    std::vector<ItemGroup> groups;
    // The test for no groups also protects groups.front() in the branch fallback below.
    if (!GroupItemsByRepository(m_repository, m_items, groups, false) || groups.empty()) {
        m_message.Append("label error: Cannot get the repository name.\n");
        return false;
    }
    CZQString branch = m_branch, repository, name;
    // Without -b, the branch comes from resolving the first item, and failing that from the
    // mainline of the first group's repository. That one branch is then used for every group, so
    // all items of a run are labelled on the same branch.
    if (branch.IsEmpty() && !ResolveServerItem(m_repository, CZQString(), *m_items.GetStringAt(1), repository, name,
                                               branch))
        GetMainlineBranchFromFullRepoPath(groups.front().repository, branch);
    // A repository refused does not keep the later ones from their turn:
    // every refusal is told with its repository, and the run fails, so what
    // was left undone is named (a connection lost ends the run there).
    bool all = true;
    for (const ItemGroup& group : groups) {
        CZQStringList names;
        // The repository itself is sent under the name "/", ahead of the group's files: a group
        // marked whole with a.c and b.c sends "/", "a.c", "b.c".
        if (group.whole) names.AddStringToList(CZQString("/"));
        for (const CZQString& each : group.names) names.AddStringToList(each);
        CMOXLabelling labelling;
        labelling.branch = branch;
        labelling.repository = group.repository;
        labelling.names.AddStringListToList(names);
        labelling.label = m_label;
        labelling.comment = m_comment;
        labelling.recursive = m_recursive;
        labelling.apply = m_apply;
        // Called after the shared fields are set, so the concrete command can add its own, such as
        // the version or timestamp for label.
        FillLabelling(labelling);
        names.EmptyListAndDeleteContents();

        CMOXCLITransferChannel channel;
        const CMOXResult result = MOXLabelItems(channel, labelling);
        if (result.Ok()) continue;
        // The message is added before the connection is checked, so the repository at which the
        // connection was lost is named as well.
        AddCommunicationMessage(result.status, result.text, labelling.repository, labelling.branch, CZQString());
        all = false;
        if (theCLIapp.ConnectionLost()) break;
    }
    return all;
}

// =================================================================== label

const char* const CMOXCLILabel::kUsage =
    "tmox label Item1 [Item2 ...] -bBranch [-ccComment|-cpCommentPath|-c-] [-h] \n"
    " -lLabel [-o] [-pRepository] [-r] [-sTimeStamp|-vVersion] \n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const std::string& CMOXCLILabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Label files or a repository to mark a specific version.",
                  "Item:  Files or repositories to label. Enter / to label the repository\n"
                  "       itself. Wildcards may be used in file names.\n"
                  "-b:   Branch of the files. If not specified, the branch of the current\n"
                  "      working directory is used.\n"
                  "-c:   Comment. Enter -cc followed by the comment text, -cp followed by the\n"
                  "      path of a file that contains the comment, or -c- for no comment.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Label to apply. A label that does not exist is created.\n"
                  "-o:   Remove the label from previous versions.\n"
                  "-p:   Full path to the repository, including parent repositories.\n"
                  "-r:   Recursively label all files and subrepositories, or all files that\n"
                  "      match a wildcard name.\n"
                  "-s:   Label the version that was current at this local time\n"
                  "      (yyyymmddhh:mm:ss).\n"
                  "-v:   Label this version of a single file. With several files the current\n"
                  "      versions are labeled.\n");
    return help;
}

CMOXCLILabel::CMOXCLILabel() : CMOXCLILabelCommand(true) {
    // FillLabelling copies the timestamp whether or not -s was given, so it has to start out as
    // unset rather than as some real time.
    m_timestamp.UnsetDateTime();
    RetrieveClientOptions();
}

bool CMOXCLILabel::Parse(const CZQStringList& list) {
    // -s and -v exclude each other; either may be given again.
    const std::vector<CMOXCLIOption> extra = {
        OptCall('o',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption(value, "overwrite", m_removeFromPreviousVersions, m_message);
                }),
        OptCall('s',
                [this](const CZQString& value) {
                    // m_versionChoice becomes 1 after a good -v and 2 after a good -s. With -v3
                    // followed by -s, the choice is already 1 and -s is refused; a second -s finds
                    // 2 and simply replaces the first time.
                    if (m_versionChoice == 1) {
                        m_message.Append(kOnlyOneOfSV);
                        return false;
                    }
                    if (!PU::ParseTimeStamp(value, m_timestamp, m_message)) return false;
                    // Set only once the timestamp has parsed, so the choice never stands for a
                    // value that was refused.
                    m_versionChoice = 2;
                    return true;
                }),
        OptCall('v',
                [this](const CZQString& value) {
                    if (m_versionChoice == 2) {
                        m_message.Append(kOnlyOneOfSV);
                        return false;
                    }
                    if (!PU::ParseVersion(value, m_version, nullptr, m_message)) return false;
                    m_versionChoice = 1;
                    return true;
                }),
    };
    return ParseLabelCommand(list, kUsage, Help(), extra, "Label: ", "Comment for the labeling: ");
}

// Adds what only label has. The parser lets through -s or -v but not both, so at most one of
// version and timestamp comes from the command line.
void CMOXCLILabel::FillLabelling(CMOXLabelling& labelling) const {
    labelling.version = m_version;
    labelling.removeFromPreviousVersions = m_removeFromPreviousVersions;
    labelling.timestamp = m_timestamp;
}

// ================================================================= unlabel

const char* const CMOXCLIUnLabel::kUsage =
    "tmox unlabel Item1 [Item2 ...] -bBranch [-ccComment|-cpCommentPath|-c-]\n"
    " [-h] [-lLabel] -pRepository [-r] " TMOX_CLI_USER_OPTION_PARAMETER "\n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\nShortcut command: unl\n";

const std::string& CMOXCLIUnLabel::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Remove label from files or a repository.",
                  "Item:  Files or repositories to remove the label from. Enter / for the\n"
                  "       repository itself. Wildcards may be used in file names.\n"
                  "-b:   Branch of the files. If not specified, the branch of the current\n"
                  "      working directory is used.\n"
                  "-c:   Comment. Enter -cc followed by the comment text, -cp followed by the\n"
                  "      path of a file that contains the comment, or -c- for no comment.\n"
                  "-h:   Display online help for this command.\n"
                  "-l:   Label to remove.\n"
                  "-p:   Full path to the repository, including parent repositories.\n"
                  "-r:   Recursively remove the label from all files and subrepositories, or\n"
                  "      from all files that match a wildcard name.\n");
    return help;
}

CMOXCLIUnLabel::CMOXCLIUnLabel() : CMOXCLILabelCommand(false) { RetrieveClientOptions(); }

bool CMOXCLIUnLabel::Parse(const CZQStringList& list) {
    // The empty list means no extra options: -o, -s and -v have no entry in the table for this
    // command.
    return ParseLabelCommand(list, kUsage, Help(), {},
                             "Label to remove: ", "Comment for removing the labeling: ");
}

// ====================================================== labeledfilesreport

const char* const CMOXCLILabeledFilesReport::kUsage =
    "tmox labeledfilesreport Label [-pRepositoryPath [-bBranch]] [-i] [-h] [-r]\n"
    "  [-oReportFile] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: lfr\n";

const std::string& CMOXCLILabeledFilesReport::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Generate a report of labeled files and versions.",
                  "Label:  The label whose files and versions are reported.\n"
                  "-p:   Repository path. If not specified, the repository of the current\n"
                  "      working directory is used.\n"
                  "-b:   Branch. If -b is specified, -p must be specified.\n"
                  "-i:   Include all repositories (the default). Enter -i- to exclude\n"
                  "      repositories that do not contain labeled files.\n"
                  "-h:   Display online help for this command.\n"
                  "-r:   Recursively search all subrepositories.\n"
                  "-o:   File to send output to.\n");
    return help;
}

// Reads the hidden file up front so that the checks after parsing can fill in a missing branch or
// repository.
CMOXCLILabeledFilesReport::CMOXCLILabeledFilesReport() {
    CMOXClientHiddenFile metadata;
    m_hiddenFileExists = metadata.DoesHiddenFileExist();
    // If the file exists but cannot be read, both names are cleared while m_hiddenFileExists stays
    // true. The later checks then say the file did not contain the names, not that it was not
    // found.
    if (m_hiddenFileExists && !metadata.GetMOXBranchAndRepository(m_hiddenBranch, m_hiddenRepository)) {
        m_hiddenBranch = CZQString();
        m_hiddenRepository = CZQString();
    }
    RetrieveClientOptions();
}

bool CMOXCLILabeledFilesReport::Fail() { return FailParse(kUsage, true); }

bool CMOXCLILabeledFilesReport::Parse(const CZQStringList& list) {
    BeginParse("labeledfilesreport");
    // With no arguments at all this block is skipped, and PerformExtensiveChecks refuses the
    // command for its missing label.
    if (ArgumentCount(list) > 0) {
        const CZQString* first = list.GetStringAt(3);
        if (IsHelp(first)) {
            SetHelp(Help().c_str());
            return false;
        }
        uint32_t start = 3;
        // A first argument with a dash is left for the option loop, so -h is still answered when
        // it follows another option. If the loop finishes normally, the label is still empty and
        // the final checks refuse it. Otherwise the label is entry 3 and options start at entry 4.
        if (!StartsWithDash(first)) {
            if (!PU::ParseString(*first, "Label", m_label, m_message)) return Fail();
            start = 4;
        }
        const std::vector<CMOXCLIOption> options = {
            OptBranch('b', m_branch),
            OptCall('i',
                    [this](const CZQString& value) {
                        return PU::ParseBoolOption2(value, "Include all repositories", m_includeAllRepositories,
                                                    m_message);
                    }),
            OptOutputFile('o', m_outputPath),
            OptRepository('p', "RepositoryPath", m_repository),
            OptCall('r',
                    [this](const CZQString& value) {
                        return PU::ParseBoolOption2(value, "Recursive", m_recursive, m_message);
                    }),
        };
        if (!EndOptionLoop(RunOptionTable(list, start, options, ExpectedOptionWord(), Help()), kUsage, true))
            return false;
    }
    // Must follow the option loop, since -p and -b may come in either order and only the final
    // pair can be judged.
    if (!PerformExtensiveChecks()) return Fail();
    return true;
}

// Checks the label, branch and repository together and fills the gaps from the hidden file; the
// first rule broken gives the message. With -p alone, the repository is kept and only the branch
// is taken from the file. With -b alone, the command is refused. With neither, both are taken, but
// only if the file holds both.
bool CMOXCLILabeledFilesReport::PerformExtensiveChecks() {
    const char* text = nullptr;
    if (m_label.IsEmpty()) {
        text = "Label is a required argument.\n";
    } else if (!m_repository.IsEmpty()) {
        if (m_branch.IsEmpty()) {
            if (!m_hiddenFileExists)
                text = "the hidden file was not found, please specify a branch.\n";
            else if (m_hiddenBranch.IsEmpty())
                text = "the hidden file did not contain a branch name, please specify a branch.\n";
            else
                m_branch = m_hiddenBranch;
        }
    } else if (!m_branch.IsEmpty()) {
        text = "when specifying a branch you must also specify a repository path.\n";
    } else if (!m_hiddenFileExists) {
        text = "the hidden file was not found, please specify a file or repository path and branch.\n";
    } else if (m_hiddenBranch.IsEmpty() && m_hiddenRepository.IsEmpty()) {
        text =
            "the hidden file did not contain a repository path or branch name, please specify a file or "
            "repository path and branch.\n";
    } else if (m_hiddenRepository.IsEmpty()) {
        text =
            "the hidden file did not contain a repository path, please specify a file or repository path.\n";
    } else if (m_hiddenBranch.IsEmpty()) {
        text = "the hidden file did not contain a branch name, please specify a branch.\n";
    } else {
        m_branch = m_hiddenBranch;
        m_repository = m_hiddenRepository;
    }
    if (!text) return true;
    m_message.Append(text);
    return false;
}

// Expects the label, branch and repository that PerformExtensiveChecks settled. Fetches the report
// as a tree, lets the formatter write it to a file, then prints that file if no output path was
// given.
bool CMOXCLILabeledFilesReport::ProcessCommand() {
    BeginParse("labeledfilesreport");
    CMOXCLITransferChannel channel;
    std::unique_ptr<CLabelReportRepoItem> report;
    const CMOXResult result = MOXGetLabeledFilesReport(channel, m_repository, m_branch, m_label, m_recursive, report);
    if (!result.Ok()) {
        AddCommunicationMessage(result.status, result.text, m_repository, m_branch, CZQString());
        return false;
    }
    // Borrowed pointer: report keeps ownership and is declared before the formatter, so the tree
    // outlives the formatter that reads it. A request can succeed and still bring no tree, hence
    // the separate test.
    const CLabelReportRepoItem* tree = report.get();
    if (!tree) {
        m_message.Append("Server failed to return report.");
        return false;
    }
    CVRDateTime now;
    now.SetWithCurrentDateTime();
    CZQFile* file = nullptr;
    // The include flag is passed inverted, because the formatter takes what to leave out: -i-
    // makes m_includeAllRepositories false and this argument true.
    CMOXLabeledFilesReportFormatter formatter(tree, now, m_branch, m_label, m_recursive,
                                              !m_includeAllRepositories, file, kEOLTypeLF, m_outputPath);
    if (!formatter.FormatReport()) {
        m_message.Append(formatter.GetErrorText());
        return false;
    }
    // Takes ownership of the file object, which is then deleted on return. It may be null, so it
    // is tested before use below.
    std::unique_ptr<CZQFile> written(file);
    m_helpOut = CZQGrowString();
    // Without -o the file is only a stepping stone: it is copied to the console and then deleted.
    // With -o it stays on disk and nothing is printed here.
    if (m_outputPath.IsEmpty() && written) {
        if (written->OpenReadOnly()) {
            CZQString line;
            while (written->ReadString(line) > 0) VRWriteConsoleSafe(vrcout, line);
            vrcout.flush();
            written->Close();
        }
        // Placed outside the open test, so the temporary file is removed even if it could not be
        // opened for reading. When it was opened, it has been closed by now.
        written->Remove();
    }
    return true;
}

/*
 * Merges a server version into a local working file by running an integrated or external merge
 * tool. Parse fills the option fields; ProcessCommand then resolves target and source, fetches the
 * source version and, where there is one, the common ancestor into temporary files, and has the
 * tool write to a new file beside the working file. The tool's result is read back, its temporary
 * paths are turned into readable version labels, and only then does it take the working file's
 * place. Failures before that last step therefore leave the choice of the old working file intact.
 * The fetched files must outlive the tool run, so ProcessCommand holds both until it returns.
 */
#include "cli/CMOXCLIMerge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXAncestorValues.h"
#include "comms/CMOXItemValues.h"
#include "comms/CVRGuiffy.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/files/CVRProcess.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"

// Handed to posix_spawnp, so the merge tool runs with this process's own environment, PATH
// included.
extern char** environ;

// The order is diff3's own: the modified file, the common ancestor, then the newer file. Because
// the template holds %3, BuildMergeArguments refuses it when there is no ancestor.
const char* const CMOXCLIMerge::kDefaultMergeUtility = "diff3 -m %3 %1 %2";

const char* const CMOXCLIMerge::kUsage =
    "tmox merge File [-bTargetBranch] [-h] [-pTargetRepository] [-uMergeUtility]\n"
    " [-vVersion] [-i|-i-] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    " [-rSourceRepository] [-sSourceBranch] [-fSourceFile]\n";

// The back quotes in the -u example stand for double quotes and are swapped by MergeHelp, so this
// text cannot show a real back quote.
const char* const CMOXCLIMerge::kDescription =
    "\n"
    "Description:\n"
    "View differences between server files and working directory files\n"
    "then merge changes into one file.\n"
    "\n"
    "File: Working directory file to merge changes into.\n"
    "-b:   Branch of the working directory file. If not specified,\n"
    "      the default working directory branch is used.\n"
    "-f:   File to merge from. If not specified, the working directory\n"
    "      file's name is used.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Use the integrated Guiffy diff/merge utility.\n"
    "      Enter -i- to use the merge utility specified in -u.\n"
    "-p:   Full path to the repository of the working directory file. If not\n"
    "      specified, the default working directory repository is used.\n"
    "-r:   Repository to merge from. If not specified, the target repository\n"
    "      is used.\n"
    "-s:   Branch to merge from. If not specified, the target branch is used.\n"
    "-u:   Full path to the merge utility. Enter %1 for the common version file,\n"
    "      %2 for the newer version file, %3 for the modified working directory\n"
    "      file, and any other utility options. If a merge utility is not\n"
    "      specified, the default utility set by the setclient command is used.\n"
    "      Example:\n"
    "       tmox merge file.c -u`/usr/bin/diff3 -m %3 %1 %2`\n"
    "-v:   Version to merge from. If not specified, the newest version is used.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n"
    "Examples:\n"
    "      tmox merge file.c                  Merge the newest version of file.c\n"
    "                                          into the working directory file.\n"
    "      tmox merge file.c -v12             Merge version 12 of file.c into the\n"
    "                                          working directory file.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

// One server version fetched into a temporary file that goes with it.
struct Fetched {
    // Null means the fetch failed; only then do status and errorText carry the reason.
    std::unique_ptr<CMOXFetchedFile> file;
    uint8_t status = 0;
    CZQString errorText;
};

// Fetches through a quiet channel and hands the outcome back, leaving it to the caller to report
// an error. The file moves into the result only on success; otherwise it is destroyed on return.
Fetched FetchVersion(const CZQString& path, const CZQString& branch, const CZQString& version) {
    CMOXFileVersionAsk ask;
    ask.filePath = path;
    ask.branch = branch;
    ask.version = version;
    Fetched f;
    CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
    auto file = std::make_unique<CMOXFetchedFile>();
    const CMOXResult fetched = MOXFetchFileVersion(quiet, ask, *file);
    if (fetched.Ok()) {
        f.file = std::move(file);
        return f;
    }
    f.status = fetched.status;
    f.errorText = fetched.text;
    return f;
}

// Every occurrence of what in text replaced by with; whether there was one.
bool ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty search text is found at every position, so the loop below would never end.
    if (what.empty()) return false;
    bool found = false;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        found = true;
    }
    return found;
}

// Reads the file into out, replacing what was there. O_NOFOLLOW makes the open fail when the last
// part of the path is a symbolic link, so a link in the result's place counts as no result.
bool ReadWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // Zero is the end of the file and a negative count a read error; after an error out may hold
    // the part read so far.
    return n == 0;
}

// Replaces the whole content of an open file; the descriptor stays open and belongs to the caller.
bool WriteWhole(int fd, const std::string& text) {
    // Truncating does not move the file offset, and a tool that wrote through a duplicate of fd
    // has moved the offset they share. Without the seek, 500 bytes of tool output would leave 500
    // zero bytes ahead of the new text.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
    size_t done = 0;
    // write may take only part of the text, so done counts what has gone out and the next call
    // starts there. An interrupted call is repeated; a count of zero is a failure, which keeps the
    // loop from spinning.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new empty file beside path, named path + "_merged" and six random
// characters; -1 when none can be made.
int MakeOutputFile(const std::string& working, std::string& name) {
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer with its own
    // terminator. For /w/a.c the name could become /w/a.c_mergedk3Pq9Z. Being in the same folder
    // lets the later rename replace the working file in one step.
    std::vector<char> pattern(working.begin(), working.end());
    const std::string suffix = "_mergedXXXXXX";
    pattern.insert(pattern.end(), suffix.begin(), suffix.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) name = pattern.data();
    return fd;
}

}  // namespace

// A lone "-" is an option without a letter here, not a word.
CMOXCLIMerge::CMOXCLIMerge() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIMerge::~CMOXCLIMerge() = default;

namespace {

// The help text, its back quotes as double quotes.
std::string MergeHelp() {
    std::string help = std::string("\nSyntax:\n") + CMOXCLIMerge::kUsage + CMOXCLIMerge::kDescription;
    for (char& c : help)
        if (c == '`') c = '"';
    return help;
}

}  // namespace

void CMOXCLIMerge::SetHelpText() { SetHelp(MergeHelp().c_str()); }

bool CMOXCLIMerge::Parse(const CZQStringList& list) {
    if (!BeginFileFirstParse(list, "merge", kUsage, [this] { SetHelpText(); })) return false;
    using PU = CMOXCLIParseUtils;
    // The handlers write straight into the member fields while ParseOptionTable runs. Both -u and
    // -i may be given: ProcessCommand looks at m_useIntegratedDiffMerge first, so the utility from
    // -u is used only when that flag is off.
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_targetBranch),
        OptRepository('p', "TargetRepository", m_targetRepository, true),
        OptBranch('s', m_sourceBranch),
        OptRepository('r', "SourceRepository", m_sourceRepository, true),
        OptText('f', "SourceFile", m_sourceFile),
        OptOwnText('v', [this](const CZQString& value,
                               CZQString& error) { return PU::ParseVersion(value, m_version, nullptr, error); }),
        OptOwnText('u', [this](const CZQString& value,
                               CZQString& error) { return PU::ParseMergeUtility(value, m_mergeUtility, error); }),
        OptOwnText('i',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseBoolOption2(value, "Use integrated diff/merge", m_useIntegratedDiffMerge,
                                                   error);
                   }),
    };
    const WordHandler file = OneItemWord("Too many files.\n", [this](const CZQString& word, CZQString& error) {
        return PU::ParseRepository(word, "file", m_file, error, true);
    });
    return ParseOptionTable(list, 3, options, file, MergeHelp(), kUsage);
}

// The -u option wins, then the client's stored MergeUtility setting, then the built-in default. A
// stored but empty setting counts as none.
void CMOXCLIMerge::GetMergeUtility(CZQString& out) const {
    if (!m_mergeUtility.IsEmpty()) {
        out = m_mergeUtility;
        return;
    }
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    out = settings.GetProperty("MergeUtility", value, 0) && !value.IsEmpty() ? value : CZQString(kDefaultMergeUtility);
}

// The meaning of the placeholders depends on whether the template holds %3. With it, %1 is the
// ancestor, %2 the server version and %3 the working file; without it, %1 is the server version
// and %2 the working file, so "diff %1 %2" compares these two. The result is appended to
// arguments. False means a needed ancestor is missing or the list is still empty.
bool CMOXCLIMerge::BuildMergeArguments(const CZQString& utility, const CZQString& ancestor, const CZQString& server,
                                       const CZQString& working, CZQStringList& arguments) {
    const std::string text = Std(utility);
    const bool threeFiles = text.find("%3") != std::string::npos;
    if (threeFiles && ancestor.IsEmpty()) return false;
    const std::string p1 = Std(threeFiles ? ancestor : server), p2 = Std(threeFiles ? server : working),
                      p3 = Std(working);
    CZQStringList parts;
    // The template is split before the paths are filled in, so a path with spaces stays one
    // argument.
    CVRProcess::SplitCommandLine(utility, parts);
    for (uint32_t i = 1; i <= parts.GetCount(); ++i) {
        // One pass over the template's own text: a path holding "%2" is not
        // filled again.
        const std::string part = Std(*parts.GetStringAt(i));
        std::string filled;
        for (size_t at = 0; at < part.size(); ++at) {
            const char next = at + 1 < part.size() ? part[at + 1] : '\0';
            // Any other percent sign is kept as it stands, and there is no escape for it: "100%"
            // stays the same, while "%%1" becomes a percent sign followed by the first path.
            if (part[at] == '%' && (next == '1' || next == '2' || (next == '3' && threeFiles))) {
                filled += next == '1' ? p1 : next == '2' ? p2 : p3;
                // Steps over the digit; the loop's own increment steps over the percent sign.
                ++at;
            } else {
                filled += part[at];
            }
        }
        arguments.AddStringToList(Z(filled));
    }
    return arguments.GetCount() > 0;
}

// Runs the program with its standard output going to fd and waits for it. Returns its exit status,
// -1 when it could not be run or waited for, and -2 when it did not exit normally, such as when a
// signal ended it. No shell is involved unless the template names one, so a ">" or "|" in it
// reaches the program as a plain argument.
int CMOXCLIMerge::RunIntoFile(const CZQStringList& arguments, int fd) {
    std::vector<std::string> args;
    for (uint32_t i = 1; i <= arguments.GetCount(); ++i) args.push_back(Std(*arguments.GetStringAt(i)));
    if (args.empty()) return -1;
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // must not change until the program has been started.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplication happens in the child only; this process keeps its own standard output.
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    pid_t pid = -1;
    // Searches PATH when the program name has no slash. The error number is the return value
    // itself, not errno.
    const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    // A signal may interrupt the wait while the child still runs, so only other errors give up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (!WIFEXITED(status)) return -2;
    // The shell's convention for a program that could not be run.
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

bool CMOXCLIMerge::ProcessCommand() {
    // 1-3: where the working file is and what is merged into it.
    if ((m_targetRepository.IsEmpty() || m_targetBranch.IsEmpty()) &&
        !IsCurrentDirWorkingDirFor(m_targetBranch, m_targetRepository))
        return false;
    CZQString repo, name;
    if (!DistributeServerFileAndRepoNames(m_targetRepository, m_file, repo, name)) {
        m_message = "merge error: Cannot find repository information.\n";
        return false;
    }
    // The branch comes from the option or the file argument, and failing both from the mainline of
    // the repository path.
    CZQString branch;
    DistributeServerFileAndBranchNames(m_targetBranch, m_file, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repo, branch);
    // The source defaults come from the resolved target values, not the raw options, so they must
    // follow the steps above. With only -sDev given, the repository and file stay the same and
    // just the branch differs.
    const CZQString sourceBranch = m_sourceBranch.IsEmpty() ? branch : m_sourceBranch;
    const CZQString sourceRepo = m_sourceRepository.IsEmpty() ? repo : m_sourceRepository;
    const CZQString sourceFile = m_sourceFile.IsEmpty() ? name : m_sourceFile;
    const CZQString sourcePath = Z(Std(sourceRepo) + "/" + Std(sourceFile));
    const CZQString targetPath = Z(Std(repo) + "/" + Std(name));

    // 4: the source version.
    Fetched source = FetchVersion(sourcePath, sourceBranch, m_version);
    if (!source.file) {
        m_message = Z("error getting file: " + Std(sourcePath) + "\n");
        m_lastCommandStatus = source.status;
        AddCommunicationMessage(source.status, source.errorText, sourceRepo, sourceBranch, CZQString());
        return false;
    }

    // 5, 6: the working file.
    const bool ownFile = Std(sourceBranch) == Std(branch) && Std(sourceRepo) == Std(repo) &&
                         Std(sourceFile) == Std(name);
    CZQString workDir;
    // When source and target are the same server file, the fetch has already brought the working
    // directory along; otherwise the server is asked about the target.
    if (ownFile) {
        workDir = source.file->workingDirectory;
    } else {
        CMOXCLITransferChannel channel;
        CMOXItemProperties properties;
        const CMOXResult found = MOXGetItemProperties(channel, repo, branch, name, properties);
        if (found.Ok())
            workDir = properties.workingDirectory;
        else
            AddCommunicationMessage(found.status, found.text, repo, branch, CZQString());
    }
    if (workDir.IsEmpty()) {
        m_message.Append("merge error: no working directory defined.\n");
        return false;
    }
    const std::string working = Std(CMOXCLIPathUtils::TrimSlashes(workDir)) + "/" + Std(name);
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes here, while a dangling link
    // is reported as not existing.
    if (::stat(working.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(working.c_str(), R_OK) != 0) {
        m_message = Z("merge error: local file " + Std(name) + " does not exist.\n");
        return false;
    }
    // One write bit for anybody is enough: mode 0444 is refused, 0464 passes.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        m_message = Z("merge error: local file " + Std(name) + " is read-only.\n");
        return false;
    }

    // 7: the version the local copy is based on.
    CMOXClientHiddenFile metadata(CMOXCLIPathUtils::TrimSlashes(workDir));
    uint64_t checksum = 0;
    CVRDateTime modified;
    CZQString baseVersion, localMerge;
    uint32_t archiveId = 0, secondId = 0;
    // The checksum, time and ids read here are kept and handed back unchanged when the merge is
    // recorded at the end.
    if (!metadata.GetMOXFileInfo(name, checksum, &modified, &baseVersion, &localMerge, &archiveId, &secondId) ||
        baseVersion.IsEmpty()) {
        m_message = "merge error: unknown base version of the local file.\n";
        return false;
    }

    // 8: the common ancestor.
    CZQString ancestorPath, ancestorBranch, ancestorVersion;
    // For the target's own server file, the version the local copy started from is the common
    // ancestor: a copy based on version 10 merged with -v12 uses version 10. Across branches or
    // files the server is asked, and a failed query is no error here; it just leaves the paths
    // empty for a merge without an ancestor.
    if (ownFile) {
        ancestorPath = sourcePath;
        ancestorBranch = branch;
        ancestorVersion = baseVersion;
    } else {
        CMOXComms::AncestorQuery query;
        query.firstFile = targetPath;
        query.firstBranch = branch;
        query.firstVersion = baseVersion;
        query.secondFile = sourcePath;
        query.secondBranch = sourceBranch;
        query.secondVersion = m_version;
        CMOXCLITransferChannel channel;
        CMOXComms::CommonAncestor found;
        if (MOXGetCommonAncestor(channel, query, found).Ok()) {
            ancestorPath = found.file;
            ancestorBranch = found.branch;
            ancestorVersion = found.version;
        }
    }
    Fetched ancestor;
    // No known ancestor leaves ancestor.file null and goes on, but an ancestor that is known and
    // cannot be fetched ends the command.
    if (!ancestorPath.IsEmpty()) {
        ancestor = FetchVersion(ancestorPath, ancestorBranch, ancestorVersion);
        if (!ancestor.file) {
            m_lastCommandStatus = ancestor.status;
            AddCommunicationMessage(ancestor.status, ancestor.errorText, repo, ancestorBranch, CZQString());
            return false;
        }
    }
    // These paths go to the tool and are later searched for in its output, so both uses need the
    // very same text.
    const CZQString serverCopy = source.file->Path();
    const CZQString ancestorCopy = ancestor.file ? ancestor.file->Path() : CZQString();

    // 9, 10: the merge into a new file beside the working file.
    std::string output;
    // From here on fd is open and the new file exists, so each way out has to close the one and
    // deal with the other.
    const int fd = MakeOutputFile(working, output);
    if (fd < 0) {
        m_message = Z("merge error: cannot create a file beside " + working + ".\n");
        return false;
    }
    bool finished = false;
    bool integrated = false;
    bool needsAncestor = false;
    // Whether the tool ended as a finished merge does: then its result is
    // taken even when it is empty (both sides emptied the file).
    bool endedWell = false;
    if (m_useIntegratedDiffMerge) {
        CZQString encoding;
        if (const CMOXOptions* options = GetServerOptions())
            options->GetEncodingForFileType(static_cast<int16_t>(source.file->fileType), encoding);
        CVRGuiffy guiffy;
        guiffy.SetMaxHeapSize(GetGuiffyMaxSize());
        guiffy.SetJavaRuntimePath(GetJavaRuntimePath());
        guiffy.SetGuiffyPath(GetGuiffyPath());
        guiffy.SetAdditionalJVMCommandLine(GetGuiffyAdditionalCmdLine());
        guiffy.SetRunGuiffyAsSeparateProcess(true);
        // A tool that could not be started is still launched; what it
        // writes counts only when it finished.
        integrated = guiffy.StartGUIGuiffy();
        if (!integrated) vrcerr << "Unable to start Guiffy:\n" << guiffy.GetErrorText() << vr_endl;
        // With an ancestor this is a three-way merge, without one the two-way form.
        finished = ancestor.file ? guiffy.LaunchCLIMergeAndWait(Z(working), serverCopy, Z(output),
                                                                ancestorCopy, encoding)
                                 : guiffy.LaunchCLIMergeAndWait(Z(working), serverCopy, Z(output), encoding);
        if (!finished) vrcerr << "Unable to launch Guiffy merge:\n" << guiffy.GetErrorText() << vr_endl;
        // A run that finished with another exit status still counts below, but only if it wrote
        // something.
        endedWell = finished && guiffy.LastExitStatus() == 0;
    } else {
        CZQString utility;
        GetMergeUtility(utility);
        CZQStringList arguments;
        // Matches the case BuildMergeArguments refuses and serves only to pick the failure message
        // below.
        needsAncestor = ancestorCopy.IsEmpty() && Std(utility).find("%3") != std::string::npos;
        if (BuildMergeArguments(utility, ancestorCopy, serverCopy, Z(working), arguments)) {
            const int status = RunIntoFile(arguments, fd);
            // Only a tool that could not be run is reported here; other failures get the general
            // message below.
            if (status == -1) vrcerr << "merge operation failed!" << vr_endl;
            // 0: merged; 1: merged with the conflicts marked (diff3's convention).
            finished = endedWell = status == kCmdStatusOK || status == kCmdStatusInvalidRepository;
        }
    }

    // 11: the result, only from a tool that finished: an empty result from
    // one that ended well, anything else only when it wrote something;
    // otherwise the working file stays as it was.
    std::string merged;
    if (finished && (!ReadWhole(output, merged) || (merged.empty() && !endedWell))) finished = false;
    if (!finished) {
        ::close(fd);
        ::unlink(output.c_str());
        if (needsAncestor)
            m_message = "merge utility expects 3 files, but no common ancestor was found.\n"
                        "Specify a 2-way merge utility or use the -i option.";
        else
            m_message = Z("merge error: the merge tool did not finish or wrote nothing; " + Std(name) +
                          " is unchanged.\n");
        return false;
    }
    // Merge tools label conflict blocks with the file names they were given, so finding a
    // temporary path in the result is taken as a sign of a conflict. The path is replaced by a
    // label such as "Merge file version: file.c 12".
    bool conflicts = false;
    if (ancestor.file)
        conflicts |= ReplaceAll(
            merged, Std(ancestorCopy),
            "Common file version: " + Std(ancestor.file->fileName) + " " + Std(ancestor.file->versionText));
    // The |= always evaluates its right side, so the server labels are replaced even when an
    // ancestor label was already found; a short-circuiting || would skip them.
    conflicts |=
        ReplaceAll(merged, Std(serverCopy),
                   "Merge file version: " + Std(source.file->fileName) + " " + Std(source.file->versionText));
    if (conflicts && !integrated)
        m_helpOut.Append("There were conflicts during the merge, you must edit the file\nto fix the conflicts.\n");
    // A symbolic link's version is its target: the working path becomes a
    // link to the merged text, which may not lead out of the working folder.
    const bool link = source.file->fileType == kMOXFileTypeSymlink;
    // mkstemp creates the file for its owner alone, so the working file's permission bits are
    // copied and owner write is added: 0464 becomes 0664. For a link the file only carries the
    // target text, so its mode does not matter.
    bool written = WriteWhole(fd, merged) && (link || ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR) == 0);
    ::close(fd);
    if (written && link) {
        const CZQString folder = CMOXCLIPathUtils::TrimSlashes(workDir);
        CZQFile placed(Z(output));
        written = placed.MoveMOXTempFileToLocalFile(Z(working), true, &folder);
        // The merged text is the link's target now.
        if (written) ::unlink(output.c_str());
    } else if (written) {
        written = ::rename(output.c_str(), working.c_str()) == 0;
    }
    // Unlike the failure path above, the new file is not removed here, because the message names
    // it for the user.
    if (!written) {
        m_message = Z("merge error: cannot replace " + working + "; the merged text is in " + output + ".\n");
        return false;
    }
    // Only a merge from the file's own server branch is recorded. The base version is passed on
    // unchanged, and the fetched version goes where GetMOXFileInfo returned localMerge: with base
    // 10 and -v12, the two are 10 and 12.
    if (ownFile)
        metadata.UpdateServerFileInfo(name, checksum, modified, &baseVersion, &source.file->versionText,
                                      &archiveId, &secondId);
    return true;
}

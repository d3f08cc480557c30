#include "cli/CMOXCLIDiff.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXListingValues.h"
#include "comms/CVRGuiffy.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CVRProcess.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/ZQShownName.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"

const char* const CMOXCLIDiff::kDefaultDiffUtility = "diff %1 %2";

const char* const CMOXCLIDiff::kUsage =
    "tmox diff File [-bBranch1[:Branch2]] [-h] [-pRepository] [-i|-i-] \n"
    " [-uDiffUtility] [-c] [-vVersion1[:Version2]] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIDiff::kDescription =
    "\n"
    "Description:\n"
    "Display differences between the file in the working directory and\n"
    "a file version or between two file versions.\n"
    "\n"
    "File: File to compare.\n"
    "-b:   Branch that contains the files. If not specified,\n"
    "      the default working directory branch is used. You can compare\n"
    "      a file in the working directory with a file in a branch,\n"
    "      files in the same branch, or files between two branches.\n"
    "-c:   Display differences between the file in the working directory and\n"
    "      the checked out version.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Use the integrated Guiffy diff/merge utility.\n"
    "      Enter -i- to use the diff/merge utility specified in -u.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-u:   Full path to the diff utility. Enter %1 for the first file, %2 for the\n"
    "      second file, and any other utility options. If a diff utility is not \n"
    "      specified, the default utility set by setclient command is used.\n"
    "      Examples:\n"
    "       tmox diff file.c -u`'usr/bin/diff' %1 %2`\n"
    "       tmox diff file.c u`'C:\\Program Files\\WinDiff.exe' %1 %2`\n"
    "-v:   Version to compare differences for.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION "\n";

const char* const CMOXCLIDiff::kExamples =
    "Examples:\n"
    "      tmox diff file.txt -v2                   Compare file.txt in the working\n"
    "                                                directory with version 2.\n"
    "      tmox diff file.txt -v2:5                 Compare versions 2 and 5 of\n"
    "                                                file.txt.\n"
    "      tmox diff file.txt -c                    Compare file.txt in the working\n"
    "                                                directory with the checked out\n"
    "                                                version.\n"
    "      tmox diff file.txt -bProject             Compare file.txt in the working\n"
    "                                                directory with the newest\n"
    "                                                version in the Project branch.\n"
    "      tmox diff file.txt -bProject:Sub         Compare file.txt in the Project\n"
    "                                                branch with the newest version\n"
    "                                                in the Sub branch.\n"
    "      tmox diff file.txt -bProject -v2         Compare file.txt in the working\n"
    "                                                directory with version 2 in\n"
    "                                                the Project branch.\n"
    "      tmox diff file.txt -bProject -v2:5       Compare versions 2 and 5 of\n"
    "                                                file.txt in the Project branch.\n"
    "      tmox diff file.txt -bProject:Sub -v2     Compare version 2 of file.txt\n"
    "                                                in the Project branch with\n"
    "                                                version 2 in the Sub branch.\n"
    "      tmox diff file.txt -bProject:Sub -v2:5   Compare version 2 of file.txt\n"
    "                                                in the Project branch with\n"
    "                                                version 5 in the Sub branch.\n"
    "      tmox diff file.txt                       Compare file.txt in the working\n"
    "                                                directory with the newest\n"
    "                                                version.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

bool IsReadableFile(const CZQString& path) {
    struct stat st;
    const std::string p = Std(path);
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), R_OK) == 0;
}

bool IsTextType(int type) {
    return type == 2 || type == 5 || type == 8 || type == 9 || type == 10 || type == 11;
}

// The program a bare name stands for on the search path; the name itself
// when nothing is found or it holds a slash.
std::string ResolveProgram(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return name;
}

// One fetch of a server version; the reply owns the temporary copy.
struct Fetch {
    CZQString branch;
    CZQString version;
    std::unique_ptr<CMOXFetchedFile> file;
};

}  // namespace

// A lone "-" is an option without a letter here, not a word.
CMOXCLIDiff::CMOXCLIDiff() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIDiff::~CMOXCLIDiff() = default;

std::string CMOXCLIDiff::HelpText() {
    std::string help = std::string("\nSyntax:\n") + kUsage + kDescription + kExamples;
    for (char& c : help)
        if (c == '`') c = '"';
    return help;
}

void CMOXCLIDiff::SetHelpText() { SetHelp(HelpText().c_str()); }

bool CMOXCLIDiff::Parse(const CZQStringList& list) {
    m_compareCheckedOut = false;
    if (!BeginFileFirstParse(list, "diff", kUsage, [this] { SetHelpText(); })) return false;
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseBranch(value, m_branch1, &m_branch2, m_message);
                }),
        // Any text after the letter is ignored.
        OptFlag('c', m_compareCheckedOut),
        OptCall('i',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseBoolOption2(value, "Use integrated diff/merge",
                                                               m_useIntegratedDiffMerge, m_message);
                }),
        OptRepository('p', "Repository", m_repository),
        OptCall('u',
                [this](const CZQString& value) {
                    CZQString error;
                    if (CMOXCLIParseUtils::ParseDiffUtility(value, m_diffUtility, error)) return true;
                    // The diff-utility parser's text replaces the whole message.
                    m_message.Empty(0);
                    m_message.Append(error);
                    return false;
                }),
        OptCall('v',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseVersion(value, m_version1, &m_version2, m_message);
                }),
    };
    return ParseOptionTable(list, 3, options,
                            OneItemWord("Too many files.\n",
                                        [this](const CZQString& word, CZQString& error) {
                                            return CMOXCLIParseUtils::ParseRepository(word, "File", m_file, error,
                                                                                      true);
                                        }),
                            HelpText(), kUsage);
}

void CMOXCLIDiff::GetDiffUtility(CZQString& out) const {
    if (!m_diffUtility.IsEmpty()) {
        out = m_diffUtility;
        return;
    }
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    if (settings.GetProperty("DiffUtility", value, 0) && !value.IsEmpty())
        out = value;
    else
        out = kDefaultDiffUtility;
}

bool CMOXCLIDiff::FindCheckedOutVersion(const CZQString& branch, const CZQString& repository,
                                        const CZQString& name) {
    CMOXFileListQuery query(repository, branch);
    query.fileName = name;
    query.checkedOutOnly = true;
    query.checkedOutTo = LoggedOnUserName();
    query.thirdFlag = false;
    CMOXCLITransferChannel channel;
    CMOXFileListing listing;
    const CMOXResult listed = MOXGetFileListingIfAny(channel, query, listing);
    if (!listed.Ok()) {
        m_lastCommandStatus = listed.status;
        m_message.Append("Check againt local version error... Response or transmition failed");
        return false;
    }
    const CMOXFileList* files = listing.files.get();
    bool anyFile = false;
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
        if (!item || item->IsRepository()) continue;
        anyFile = true;
        // The file name of the argument (which may carry a folder part).
        if (item->m_name.Compare(name, true) == 0 && IsTextType(item->m_fileType)) {
            m_version1 = item->m_checkedOutVersion;
            return true;
        }
    }
    if (!anyFile) m_message.Append("The file you are attempting to diff is currently not checked out!");
    return false;
}

void CMOXCLIDiff::AddNoRepositoryMessage() { m_message.Append("diff error: Cannot find repository information.\n"); }

bool CMOXCLIDiff::ProcessCommand() {
    if ((m_repository.IsEmpty() || m_branch1.IsEmpty()) &&
        !IsCurrentDirWorkingDirFor(m_branch1, m_repository))
        return false;
    CZQString utility;
    GetDiffUtility(utility);

    CZQString repoPath, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, m_file, repoPath, fileName)) {
        AddNoRepositoryMessage();
        return false;
    }
    CZQString branch = m_branch1;
    if (branch.IsEmpty()) DistributeServerFileAndBranchNames(m_branch1, m_file, branch, nullptr);
    if (branch.IsEmpty()) GetMainlineBranchFromFullRepoPath(repoPath, branch);

    // A second branch or version without a first one is ignored.
    const CZQString branch2 = m_branch1.IsEmpty() ? CZQString() : m_branch2;
    const CZQString version2 = m_version1.IsEmpty() ? CZQString() : m_version2;

    // ---- the working file ----
    CZQString localPath;
    bool workingFileExists = false;
    if (!branch.IsEmpty() && branch2.IsEmpty() && !(!m_version1.IsEmpty() && !version2.IsEmpty())) {
        CMOXCLITransferChannel channel;
        CMOXItemProperties properties;
        const CMOXResult found = MOXGetItemProperties(channel, repoPath, branch, "/", properties);
        if (!found.Ok()) {
            m_lastCommandStatus = found.status;
            m_message.Append("That repository doesn't exist.");
            return false;
        }
        if (!properties.workingDirectory.IsEmpty()) {
            localPath = CMOXCLIPathUtils::TrimSlashes(properties.workingDirectory);
            localPath += "/";
            localPath += fileName;
            workingFileExists = IsReadableFile(localPath);
        }
    }

    CZQString serverPath = repoPath;
    serverPath += "/";
    serverPath += fileName;

    if (workingFileExists && m_compareCheckedOut && m_version1.IsEmpty() && version2.IsEmpty() &&
        !FindCheckedOutVersion(branch, repoPath, fileName))
        return false;

    // ---- the comparison and its heading ----
    const bool haveV1 = !m_version1.IsEmpty();
    const bool haveV2 = haveV1 && !version2.IsEmpty();
    const bool twoBranches = !branch2.IsEmpty();
    const bool withWorkingFile = !haveV2 && !twoBranches;
    std::string line1, line2;
    // The heading's names as the console shows them.
    auto shown = [](const CZQString& name) { return ZQShownName(Std(name)); };
    const std::string S = shown(serverPath), B = shown(branch), B2 = shown(branch2), V1 = shown(m_version1),
                      V2 = shown(version2), L = shown(localPath);
    Fetch first, second;
    first.branch = branch;
    first.version = m_version1;
    if (withWorkingFile) {
        line1 = "Client -- " + L;
        line2 = "   vs.   Server -- " + S + " of branch " + B + (haveV1 ? ", version " + V1 : ", current version");
    } else if (!haveV1) {
        line1 = "Server -- " + S + " of current version, branch " + B;
        line2 = "   vs.   Server -- branch " + B2;
        second.branch = branch2;
    } else if (!haveV2) {
        line1 = "Server -- " + S + " of version " + V1 + ", branch " + B;
        line2 = "   vs.   Server -- branch " + B2;
        second.branch = branch2;
        second.version = m_version1;
    } else if (!twoBranches) {
        line1 = "Server -- " + S + " of branch " + B + ", version " + V1;
        line2 = "   vs.   Server -- version " + V2;
        second.branch = branch;
        second.version = version2;
    } else {
        line1 = "Server -- " + S + " of branch " + B + ", version " + V1;
        line2 = "   vs.   Server -- branch " + B2 + ", version " + V2;
        second.branch = branch2;
        second.version = version2;
    }
    if (withWorkingFile && !workingFileExists) {
        m_message.Append("diff error: local copy of ");
        m_message.Append(ZQShownName(m_file));
        m_message.Append(" does not exist.\n");
        return false;
    }
    VRWriteConsoleSafe(vrcout, Z(line1 + "\n" + line2 + "\n"));
    vrcout.flush();

    // ---- the server copies ----
    CZQString encoding;
    const CMOXOptions* options = m_useIntegratedDiffMerge ? GetServerOptions() : nullptr;
    auto fetch = [&](Fetch& f) {
        CMOXFileVersionAsk ask;
        ask.filePath = serverPath;
        ask.branch = f.branch;
        ask.version = f.version;
        ask.eolFormat = static_cast<uint8_t>(m_eolFormat);
        CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
        auto file = std::make_unique<CMOXFetchedFile>();
        // A reply without the contents is invalid.
        const CMOXResult got = MOXFetchFileVersion(quiet, ask, *file);
        if (!got.Ok()) {
            AddCommunicationMessage(got.status, got.text, repoPath, f.branch, CZQString());
            return false;
        }
        f.file = std::move(file);
        return true;
    };
    if (!fetch(first)) return false;
    if (!withWorkingFile && !fetch(second)) return false;
    if (options) options->GetEncodingForFileType(static_cast<int16_t>(first.file->fileType), encoding);

    const CZQString file1 = withWorkingFile ? localPath : first.file->Path();
    const CZQString file2 = withWorkingFile ? first.file->Path() : second.file->Path();
    if (m_useIntegratedDiffMerge)
        LaunchIntegratedDiff(*this, file1, file2, encoding);
    else
        LaunchDiffUtility(utility, file1, file2);
    return true;
}

bool CMOXCLIDiff::BuildUtilityArguments(const CZQString& utility, const CZQString& file1, const CZQString& file2,
                                        CZQStringList& arguments) {
    CZQStringList parts;
    CVRProcess::SplitCommandLine(utility, parts);
    for (uint32_t i = 1; i <= parts.GetCount(); ++i) {
        // One pass over the template's own text, so a path that holds "%2"
        // is not filled again.
        const std::string part = Std(*parts.GetStringAt(i));
        std::string filled;
        for (size_t at = 0; at < part.size(); ++at) {
            if (part[at] == '%' && at + 1 < part.size() && (part[at + 1] == '1' || part[at + 1] == '2')) {
                filled += Std(part[at + 1] == '1' ? file1 : file2);
                ++at;
            } else {
                filled += part[at];
            }
        }
        if (i == 1) filled = ResolveProgram(filled);
        arguments.AddStringToList(Z(filled));
    }
    return arguments.GetCount() > 0;
}

void CMOXCLIDiff::LaunchDiffUtility(const CZQString& utility, const CZQString& file1, const CZQString& file2) {
    CZQStringList arguments;
    const bool built = BuildUtilityArguments(utility, file1, file2, arguments);
    vrcout << vr_endl;
    if (!built || CVRProcess::system(arguments, 0) == -1) vrcerr << "diff operation failed!" << vr_endl;
}

void CMOXCLIDiff::LaunchIntegratedDiff(const CMOXCLICommand& settings, const CZQString& file1,
                                       const CZQString& file2, const CZQString& encoding) {
    CZQString output;
    if (!CZQFile::GetTempFilename(output, CZQString())) {
        vrcerr << "Unable to create temp file: diff operation failed!" << vr_endl;
        return;
    }
    CVRGuiffy guiffy;
    guiffy.SetMaxHeapSize(settings.GetGuiffyMaxSize());
    guiffy.SetJavaRuntimePath(settings.GetJavaRuntimePath());
    guiffy.SetGuiffyPath(settings.GetGuiffyPath());
    guiffy.SetAdditionalJVMCommandLine(settings.GetGuiffyAdditionalCmdLine());
    guiffy.SetRunGuiffyAsSeparateProcess(true);
    if (!guiffy.StartGUIGuiffy()) {
        vrcerr << vr_endl << "Unable to start Guiffy:\n" << guiffy.GetErrorText() << vr_endl;
        ::unlink(Std(output).c_str());
        return;
    }
    if (!guiffy.LaunchCLIDiffAndWait(file1, file2, output, encoding)) {
        vrcerr << vr_endl << "Unable to launch Guiffy diff:\n" << guiffy.GetErrorText() << vr_endl;
        ::unlink(Std(output).c_str());
        return;
    }
    CZQString text;
    if (text.LoadFromFile(output, nullptr, nullptr)) {
        vrcout << vr_endl;
        VRWriteConsoleSafe(vrcout, text);
        vrcout << vr_endl;
    } else {
        vrcerr << vr_endl << "Unable to open diff output!" << vr_endl;
    }
    ::unlink(Std(output).c_str());
}

#include "cli/CMOXCLIShelf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/CMOXCLIWorkdir.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXListingValues.h"
#include "comms/CMOXLocalCopy.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXLookupValues.h"
#include "comms/CMOXShelfTransfer.h"
#include "comms/CMOXShelfValues.h"
#include "comms/CMOXShelving.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/CMOXWorkingFolderValues.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/ZQShownName.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXShelf.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXItemPath.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;
using CMOXCLIPathUtils::Exists;
using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::TrimSlashes;
using CMOXCLIPathUtils::Z;

const char* const kShelfBody =
    "\nDescription:\nAdd modified or new files from a local working directory to a shelf.\n\n"
    "Item: Files to add to the shelf. Enter / to use the repository in -p\n"
    "or the default working directory repository. Use quotes in Unix if Item\n"
    "includes wildcard characters.\n"
    "-b:   Branch that contains the files.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-f:   Force overwrite of existing files in shelf.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Add new files when item is a repository or the filename includes\n"
    "      wildcard characters.\n"
    "-l:   How to replace working directory files:\n"
    "       latest: Replace working directory files with the latest version.\n"
    "       original: Replace working directory files with the original version.\n"
    "       leave: Do not replace working directory files.\n"
    "-n:   Shelf name. If owner only has one shelf, this does not need to be\n"
    "      specified. Must be specified if user has multiple shelves or no shelves.\n"
    "      Entering a shelf name that does not exist will create a new shelf with\n"
    "      the name specified.\n"
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-r:   Recursively add modified files if Item is a repository or the filename\n"
    "      includes wildcard characters. Use -i to also add new files.\n"
    "-w:   Make the working directory files writable after checking them in.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

const char* const kUnshelfBody =
    "\nDescription: Get and optionally remove files from a shelf.\n\n"
    "Item: Files to unshelve. If not specified, all files will be unshelved.\n"
    "-b:   Retrieves the files to the specified branch's working directory.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-d:   Local directory to get the files to.\n"
    "-e:   Deletes the shelf after unshelving files. Requires the -r option, and\n"
    "      shelf must be empty after unshelving files to be deleted.\n"
    "-h:   Display online help for this command.\n"
    "-n:   Shelf name. If owner only has one shelf, this does not need to be\n"
    "      specified. Must be specified if user has multiple shelves.\n"
    "-o:   Shelf owner name. If not specified, owner defaults to username for login.\n"
    "-p:   Mainline branch name. If files are specified, this is not required. If no\n"
    "      files have been specified, mainline name is required.\n"
    "-r:   Removes files from the shelf after retrieving them.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

std::string HelpText(const char* usage, const char* body) {
    return std::string("\nSyntax:\n") + usage + body + kCLIServerOptionLines + "\n" + kCLIUnicodeOptionLines + "\n";
}

bool IsDash(const CZQString& arg) { return arg.GetLength() > 0 && arg.GetSafeStringPtr()[0] == '-'; }

// The word handler of shelf and unshelf: each word is a file or path item.
CMOXCLICommand::WordHandler PathItems(CMOXCLIMessageBuffer& message, CZQStringList& items) {
    return [&message, &items](const CZQString& word) {
        CZQString item;
        if (!PU::ParseString(word, "file/path", item, message)) return false;
        items.AddStringToList(item);
        return true;
    };
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TrimSeparators(std::string s) {
    while (!s.empty() && (s.front() == '/' || s.front() == '\\')) s.erase(0, 1);
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

bool IsRegularFile(const CZQString& path) {
    struct stat st;
    return ::stat(Std(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One line from standard input without its line end; false at the end.
bool ReadAnswerLine(std::string& line) {
    line.clear();
    char c;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += c;
        if (line.size() > 4096) return true;
    }
}

std::string LowerTrimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    std::string out = s.substr(a, b - a);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The type a shelved file is sent as: auto-detect looks at the local file,
// and a Mac binary takes the type the server options give its name.
int32_t ResolveFileType(int32_t type, const CZQString& localPath, const CZQString& name, const CMOXOptions* options) {
    if (type != kMOXFileTypeAutoDetect) return type;
    const int32_t detected = CheckMacFileType(localPath);
    if (detected == kMOXFileTypeMacBinary && options) {
        const int32_t mapped = options->GetFileTypeForFile(name);
        if (mapped > 1) return mapped;
    }
    return detected;
}

// The folder the mappings of this machine give the shelved file's repository
// on the branch named (else on the file's own branch).
// The computer's mappings and the branches they name, as the server listed
// them.
struct Mappings {
    std::unique_ptr<CMOXWorkingDirList> folders;
    std::unique_ptr<CMOXBranchList> branches;
};

bool MappedFolder(const Mappings* mappings, const CZQString& machine, const CZQString& branch,
                  const CMOXShelfFile& file, CZQString& folder) {
    folder = CZQString();
    if (!mappings || !mappings->folders) return false;
    CZQString mainline;
    GetRootFromRepoPath(file.m_repositoryPath, mainline);
    // A branch named but not listed has no mapping on this computer.
    uint32_t branchId = branch.IsEmpty() ? file.m_branchID : 0xFFFFFFFFu;
    for (uint32_t i = 1; !branch.IsEmpty() && mappings->branches && i <= mappings->branches->GetCount();
         ++i) {
        const CMOXBranch* candidate = mappings->branches->FetchMOXBranchAt(i);
        if (candidate && candidate->m_name.Compare(branch, true) == 0 &&
            candidate->GetMainlineName().Compare(mainline, true) == 0)
            branchId = candidate->GetDBRecordID();
    }
    if (branchId == 0xFFFFFFFFu) return false;
    bool below = false, recursive = false;
    return mappings->folders->GetWorkingDirectory(file.GetFullRepoPath(), false, branchId, machine, folder,
                                                  below, recursive) &&
           !folder.IsEmpty();
}

}  // namespace

// ================================================================= shelf

const char* const CMOXCLIShelf::kUsage =
    "tmox shelf Item1 [Item2...] [-nShelfName] [-bBranch] [-f]\n"
    " [-pRepository] [-r] [-i] [-llatest|-loriginal|-lleave] [-w] [-h]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

CMOXCLIShelf::CMOXCLIShelf() { RetrieveClientOptions(); }

CMOXCLIShelf::~CMOXCLIShelf() = default;

bool CMOXCLIShelf::Parse(const CZQStringList& list) {
    BeginParse("shelf");
    if (list.GetCount() < 3) {
        m_message.Append("At least 1 input parameter expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const CZQString& first = *list.GetStringAt(3);
    if (IsDash(first)) {
        if (OptionLetter(first) == 'h') {
            SetHelp(HelpText(kUsage, kShelfBody).c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a file or directory.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptYesNo('f', "overwrite", m_overwrite),
        OptYesNo('i', "include new files", m_includeNew),
        OptOwnText('l',
                   [this](const CZQString& value, CZQString& error) {
                       return PU::ParseFileOperation(value, m_localHandling, error);
                   }),
        OptText('n', "shelf name", m_shelfName, true),
        OptRepository('p', "Repository", m_repository),
        OptYesNo('r', "recursive", m_recursive),
        OptYesNo('w', "file writable", m_makeWritable),
    };
    return ParseOptionTable(list, 3, options, PathItems(m_message, m_items), HelpText(kUsage, kShelfBody), kUsage);
}

bool CMOXCLIShelf::ProcessCommand() {
    // 1. Without a repository or branch the current directory must be the
    // working directory that supplies them.
    if ((m_repository.IsEmpty() || m_branch.IsEmpty()) && !IsCurrentDirWorkingDirFor(m_branch, m_repository)) {
        if (m_message.IsEmpty()) m_message.Append("shelf error: Cannot find mainline branch information.\n");
        return false;
    }
    // 2. The branch in use and the repository. Items stay relative to -p,
    // else to the current directory's repository.
    m_itemBase = m_repository;
    m_itemsLocal = m_repository.IsEmpty();
    if (m_itemBase.IsEmpty()) {
        CZQString name;
        DistributeServerFileAndRepoNames(CZQString(), CZQString("x"), m_itemBase, name);
    }
    if (m_items.GetCount() > 0) {
        CZQString repository, pattern;
        if (!DistributeServerFileAndRepoNames(m_repository, *m_items.GetStringAt(1), repository, pattern) ||
            repository.IsEmpty()) {
            m_message.Append("shelf error: Cannot find repository information.\n");
            return false;
        }
        if (!DistributeServerFileAndBranchNames(m_branch, *m_items.GetStringAt(1), m_usedBranch, nullptr) ||
            m_usedBranch.IsEmpty())
            GetMainlineBranchFromFullRepoPath(repository, m_usedBranch);
        if (m_repository.IsEmpty()) m_repository = repository;
    }
    // 3. The shelf.
    CZQString mainline;
    GetRootFromRepoPath(m_repository, mainline);
    {
        CMOXShelfQuery query;
        query.mainline = mainline;
        query.branch = m_usedBranch;
        CMOXCLITransferChannel channel;
        std::unique_ptr<CMOXShelfList> shelves;
        const CMOXResult listed = MOXGetShelves(channel, query, shelves);
        // A reply of another class is a list without shelves.
        if (!listed.Ok() && !listed.wrongReply) {
            // A lost connection is told first (no later exchange tells it).
            if (listed.status == kCmdStatusCommunicationError)
                AddCommunicationMessage(listed.status, listed.text, m_repository, m_usedBranch, CZQString());
            m_lastCommandStatus = listed.status;
            m_message.StartLine();
            m_message.Append("shelf error: Unable to retrieve shelf list.\n");
            return false;
        }
        m_shelfId = 0xFFFFFFFFu;
        if (shelves) {
            if (!m_shelfName.IsEmpty()) {
                if (const CMOXShelf* shelf = shelves->FetchMOXShelfByName(m_shelfName)) {
                    m_shelfId = shelf->GetDBRecordID();
                } else {
                    // Made now; it stays addressed by its name.
                    CMOXShelf created;
                    created.m_name = m_shelfName;
                    const CMOXResult made = MOXSaveShelf(channel, mainline, created);
                    if (!made.Ok()) {
                        if (made.status == kCmdStatusCommunicationError)
                            AddCommunicationMessage(made.status, made.text, m_repository, m_usedBranch,
                                                    CZQString());
                        m_lastCommandStatus = made.status;
                        m_message.StartLine();
                        m_message.Append("shelf error: Unable to create new shelf.\n");
                        return false;
                    }
                }
            } else if (shelves->GetCount() == 1) {
                m_shelfId = shelves->FetchMOXShelfAt(1)->GetDBRecordID();
            } else {
                m_message.Append("shelf error: You must specify a shelf name to shelve files.\n");
                return false;
            }
        }
    }
    // 4. Server options and the server's working directory of the repository.
    RetrieveServerOptions();
    {
        CZQString errorText;
        uint8_t status = 0;
        const CZQString before(m_message);
        if (!GetWorkDirFromServer(m_branch.IsEmpty() ? m_usedBranch : m_branch,
                                  m_itemBase.IsEmpty() ? m_repository : m_itemBase, m_serverWorkDir, errorText,
                                  status))
            m_serverWorkDir.Empty(0);
        m_message = before;
        // The working directory is only looked up; a lost connection is not:
        // it is told here, where it was met (every later exchange fails
        // without a word), and the run ends.
        if (status == kCmdStatusCommunicationError) {
            AddCommunicationMessage(status, errorText, m_repository, m_usedBranch, CZQString());
            return false;
        }
    }
    // 5. The shelving run, then the items.
    CMOXShelvingOptions run;
    run.shelfId = m_shelfId;
    // Every request names the shelf as typed, beside its id.
    run.shelfName = m_shelfName;
    run.nameWithId = true;
    run.branch = m_usedBranch;
    run.eolFormat = static_cast<int32_t>(m_eolFormat);
    run.getOriginal = m_localHandling == kFileOverwriteOriginal;
    run.getLatest = m_localHandling == kFileOverwriteLatest;
    run.makeWritable = m_makeWritable;
    run.replaceExisting = m_overwrite;
    // "ya" overwrites from then on; a bundle's replacements follow its reply.
    run.yesToAllReplacesLater = true;
    run.replacementsAfterTheirBundle = true;
    CMOXShelvingContext context;
    context.notify = [this](const CMOXShelvingEvent& event) { Report(event); };
    context.ask = [this](const CZQString& path) { return AskReplaceConflict(path); };
    // The shelve bundles show the server's progress texts.
    CMOXCLITransferChannel channel(CMOXCLIMessages::kShown, false, true);
    m_shelving = std::make_unique<CMOXShelving>(channel, run, context);
    bool ok = true;
    for (uint32_t i = 1; ok && i <= m_items.GetCount(); ++i) ok = ProcessItem(*m_items.GetStringAt(i));
    // 6. The new files collected.
    for (uint32_t i = 1; ok && i <= m_newPaths.GetCount(); ++i) {
        const CZQString& path = *m_newPaths.GetStringAt(i);
        const bool link = zq_issymlink(path);
        // A file that cannot be read is queued all the same: the shelving
        // refuses it before sending and the run names it with the others.
        if (!IsRegularFile(path) && !link) continue;
        const std::string full = Std(path);
        std::string base = Std(*m_newBaseDirs.GetStringAt(i));
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        if (full.size() <= base.size() + 1 || full.compare(0, base.size(), base) != 0 || full[base.size()] != '/')
            continue;
        const std::string relative = TrimSeparators(full.substr(base.size() + 1));
        const std::string name = TrimSeparators(NameOf(relative));
        const std::string folder = TrimSeparators(DirOf(relative));
        if (name.empty() || IsHiddenFile(Z(name))) continue;
        CMOXShelvingFile file;
        file.relativePath = Z(folder);
        file.repositoryPath = *m_newRepositories.GetStringAt(i);
        file.fileName = Z(name);
        // A symbolic link is shelved as its target text.
        file.fileType = link ? kMOXFileTypeSymlink
                             : ResolveFileType(kMOXFileTypeAutoDetect, path, Z(name), GetServerOptions());
        file.localFile = path;
        ok = QueueFile(file);
    }
    // 7. The last bundle and the end of the run.
    m_shelving->Flush();
    m_shelving->Finish();
    // A run that put nothing on the shelf because each file was refused by
    // the server or could not be read did nothing it was asked: it names the
    // files and fails.
    const bool nothingShelved = !m_shelving->ShelfChanged() && !m_refused.empty();
    m_shelving.reset();
    // The files not shelved, when others went in, are named too:
    // the run did not do all it was asked.
    if (!m_refused.empty()) {
        m_lastCommandStatus = m_refusedStatus;
        m_message.Append(RefusedHeading(nothingShelved));
        for (const auto& [path, reason] : m_refused) {
            m_message.Append("  ");
            m_message.Append(ZQShownName(path));
            m_message.Append(" - ");
            m_message.Append(reason.GetSafeStringPtr());
            m_message.Append("\n");
        }
        ok = false;
    }
    // Shelved, but the version asked for is not in the local file's place.
    for (const auto& [path, reason] : m_notPutBack) {
        m_message.Append("shelf error: ");
        m_message.Append(ZQShownName(path));
        m_message.Append(": ");
        m_message.Append(reason.GetSafeStringPtr());
        m_message.Append("\n");
        ok = false;
    }
    // A run that took no file did nothing it was asked: it says why.
    if (ok && !m_exchangeFailed && m_queued == 0) {
        m_message.Append(m_folderRefused || m_notAFile ? "shelf error: Nothing was shelved.\n"
                         : m_includeNew  ? "shelf error: Nothing was shelved: no file named is modified or new.\n"
                                         : "shelf error: Nothing was shelved: no file named is modified.\n");
        ok = false;
    }
    MOXEndMultipleTransactions(channel);
    return ok && !m_exchangeFailed && !m_folderRefused && !m_notAFile;
}

const char* CMOXCLIShelf::RefusedHeading(bool nothingShelved) const {
    if (m_notSent == 0)
        return nothingShelved ? "shelf error: The server refused every file; nothing was shelved:\n"
                              : "shelf error: The server refused these files; they were not shelved:\n";
    if (m_notSent == m_refused.size())
        return nothingShelved ? "shelf error: These files could not be read; nothing was shelved:\n"
                              : "shelf error: These files could not be read; they were not shelved:\n";
    return nothingShelved ? "shelf error: These files could not be read or the server refused them; nothing was "
                            "shelved:\n"
                          : "shelf error: These files could not be read or the server refused them; they were not "
                            "shelved:\n";
}

bool CMOXCLIShelf::QueueFile(const CMOXShelvingFile& file) {
    m_shelving->Queue(file);
    ++m_queued;
    return true;
}

bool CMOXCLIShelf::ProcessItem(const CZQString& item) {
    MOXResolvedItem resolved;
    if (!MOXResolveItem(m_itemsLocal ? CZQString() : m_itemBase, item, resolved) || resolved.repository.IsEmpty()) {
        m_message.Append("shelf error: Cannot find repository information.\n");
        return false;
    }
    const CZQString repository = resolved.repository, pattern = resolved.name;
    if (m_usedBranch.IsEmpty()) {
        if (!DistributeServerFileAndBranchNames(m_branch, item, m_usedBranch, nullptr) || m_usedBranch.IsEmpty())
            GetMainlineBranchFromFullRepoPath(repository, m_usedBranch);
    }
    CMOXFileListQuery query(repository, m_usedBranch, m_recursive);
    query.fileName = pattern;
    query.thirdFlag = false;
    CMOXCLITransferChannel channel;
    CMOXFileListing listing;
    const CMOXResult listed = MOXGetFileListingIfAny(channel, query, listing);
    const std::string itemText = Std(item);
    const bool namesOneFile = !pattern.IsEmpty() && !HasWildcard(Std(pattern));
    // A local path the server does not know: shelved as new files when the
    // server knows the working directory. An item that names no local file
    // either matched nothing: collected says so.
    bool collected = false;
    auto collectUnknown = [&]() {
        if (m_serverWorkDir.IsEmpty()) return true;
        const uint32_t before = m_newPaths.GetCount();
        // A local item is looked for in its own folder.
        const bool ok = m_itemsLocal && !resolved.localFolder.IsEmpty()
                            ? GetLocalFiles(resolved.localFolder, repository, pattern, m_newPaths, m_newBaseDirs,
                                            m_newRepositories)
                            : GetLocalFiles(m_serverWorkDir, m_itemBase, item, m_newPaths, m_newBaseDirs,
                                            m_newRepositories);
        if (!ok) return false;
        collected = m_newPaths.GetCount() > before;
        return true;
    };
    if (!listed.Ok()) {
        if ((listed.status == kCmdStatusRecordNotFound || listed.status == kCmdStatusInvalidRepository) &&
            (!collectUnknown() || collected))
            return collected;
        AddCommunicationMessage(listed.status, listed.text, repository, m_usedBranch, CZQString());
        return false;
    }
    CMOXFileList* list = listing.files.get();
    if (!list) return true;
    list->CleanListOfDuplicateShares(true);
    CZQString directory, repoPath;
    bool haveDirectory = false, foundFile = false, folderRefused = false;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (!entry) continue;
        if (entry->IsRepository()) {
            if (i != 1 && !m_recursive) continue;
            directory = entry->GetCheckoutWorkDir() ? TrimSlashes(*entry->GetCheckoutWorkDir()) : CZQString();
            repoPath = entry->m_repositoryPath;
            haveDirectory = !directory.IsEmpty();
            if (!haveDirectory) {
                CZQString text;
                MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNoWorkingDirectory, text);
                m_message.Append("shelf error: ");
                m_message.Append(text);
                m_message.Append(" [");
                m_message.Append(ZQShownName(repoPath));
                m_message.Append("]\n");
                return false;
            }
            // A folder whose files cannot be compared (or, placing the
            // shelved versions back, recorded) is passed over, named.
            const std::string trouble = MOXWorkingFolderTrouble(
                directory, m_localHandling == kFileOverwriteOriginal || m_localHandling == kFileOverwriteLatest);
            if (!trouble.empty()) {
                m_message.Append(("shelf error: " + trouble + ". Its files are not shelved.\n").c_str());
                m_folderRefused = folderRefused = true;
                haveDirectory = false;
                continue;
            }
            if (m_includeNew) {
                // An item naming the repository takes every new file of each
                // folder the walk reaches; a wildcard takes only the files it
                // matches there, as the server listed only those (a tracked
                // file it did not list must not pass for a new one); a plain
                // file name takes none.
                const bool namesEntry =
                    itemText == "/" || pattern.IsEmpty() || item.Compare(repoPath, false) == 0;
                bool collected = true;
                if (namesEntry)
                    collected = GetLocalFiles(directory, repoPath, CZQString(), m_newPaths, m_newBaseDirs,
                                              m_newRepositories);
                else if (HasWildcard(Std(pattern)))
                    collected = GetLocalFiles(directory, repoPath, pattern, m_newPaths, m_newBaseDirs,
                                              m_newRepositories);
                if (!collected) return false;
            }
            continue;
        }
        if (!haveDirectory) continue;
        foundFile = true;
        CZQString localPath;
        // The file itself may be a link (its target text is what is
        // shelved); no folder on the way to it may.
        if (!ZQIsSafeRelativeName(entry->m_name, false) ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(directory, entry->m_name, localPath, true))
            continue;
        for (uint32_t k = m_newPaths.GetCount(); k >= 1; --k) {
            if (m_newPaths.GetStringAt(k)->Compare(localPath, false) == 0) {
                m_newPaths.DeleteStringAt(k);
                m_newBaseDirs.DeleteStringAt(k);
                m_newRepositories.DeleteStringAt(k);
            }
        }
        // A FIFO (a socket, a device) where the file belongs is never read:
        // it is named, and the run fails.
        struct stat seen;
        if (::lstat(Std(localPath).c_str(), &seen) == 0 && MOXCopyKindOf(seen.st_mode) == CMOXCopyKind::kOther) {
            m_message.Append(("shelf error: " + ZQShownName(Std(localPath)) + " is " +
                              MOXWhatStandsThere(seen.st_mode) + ", not a file: it is not shelved.\n")
                                 .c_str());
            m_notAFile = true;
            continue;
        }
        if (!CanShelveLocalFile(directory, entry, localPath)) continue;
        CMOXShelvingFile file;
        file.repositoryPath = entry->m_repositoryPath;
        file.fileName = entry->m_name;
        file.fileType = ResolveFileType(entry->m_fileType, localPath, entry->m_name, GetServerOptions());
        CMOXCachedClientHiddenFile* cache = m_localFiles.Cache();
        if (cache) {
            uint64_t crc = 0;
            CZQString version;
            if (cache->GetMOXFileInfo(entry->m_name, crc, nullptr, &version)) file.version = version;
        }
        file.localFile = localPath;
        if (!QueueFile(file)) return false;
    }
    // A single file name the server lists nothing for is a local file it
    // does not know.
    if (namesOneFile && !foundFile && !folderRefused) {
        if (!collectUnknown()) return false;
        if (!collected) {
            ReportItemWithoutFiles(repository, pattern, nullptr);
            return false;
        }
    }
    return true;
}

bool CMOXCLIShelf::GetLocalFiles(const CZQString& directory, const CZQString& repository, const CZQString& item,
                                 CZQStringList& paths, CZQStringList& baseDirs, CZQStringList& repositories) {
    std::string start = Std(directory);
    if (!item.IsEmpty()) {
        std::string rest = Std(item);
        if (rest == "/") rest.clear();
        while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
        if (!rest.empty()) start += "/" + rest;
        else start += "/";
    }
    CZQString full;
    bool isItem = true;
    if (!GetFullPathFromAnyPathInput(Z(start), full, &isItem)) {
        m_message.Append("shelf error: Cannot get the full path of the input file/directory.\n");
        return false;
    }
    std::string listPath = Std(full);
    if (!listPath.empty() && (listPath.back() == '/' || listPath.back() == '\\')) listPath += "*";
    std::string pattern;
    if (HasWildcard(listPath)) {
        pattern = NameOf(listPath);
        listPath = DirOf(listPath);
    }
    // Names in the item must stay inside the working directory.
    if (!item.IsEmpty()) {
        std::string rel = Std(item);
        while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
        if (!rel.empty() && !ZQIsSafeRelativeName(Z(rel), true)) {
            m_message.Append("shelf error: Cannot get the full path of the input file/directory.\n");
            return false;
        }
    }
    CZQStringList listed;
    const CMOXOptions* options = GetServerOptions();
    bool listedOk = false;
    struct stat st;
    if (::stat(listPath.c_str(), &st) != 0) {
        listedOk = true;  // nothing there: nothing to collect
    } else if (S_ISREG(st.st_mode)) {
        listed.AddStringToList(Z(listPath));
        listedOk = true;
    } else if (options) {
        listedOk = GetFileAndDirectoryListFromPathCLI(Z(listPath), listed, *options, false, false);
    } else {
        listedOk = GetFileAndDirectoryListFromPath(Z(listPath), listed, false, false);
    }
    if (!listedOk) {
        m_message.Append("shelf error: Cannot get the full list recursively.\n");
        return false;
    }
    if (!pattern.empty()) FilterFilesWithWildCards(listed, Z(pattern));
    CZQString repo = repository;
    if (repo.IsEmpty()) {
        CZQString name;
        if (!DistributeClientFileAndRepoNames(repository, Z(listPath + "/x"), repo, name) || repo.IsEmpty()) {
            m_message.Append("shelf error: Cannot find repository information.\n");
            return false;
        }
    }
    for (uint32_t i = 1; i <= listed.GetCount(); ++i) {
        const CZQString& path = *listed.GetStringAt(i);
        bool known = false;
        for (uint32_t k = 1; !known && k <= paths.GetCount(); ++k) known = paths.GetStringAt(k)->Compare(path, false) == 0;
        if (known) continue;
        paths.AddStringToList(path);
        baseDirs.AddStringToList(TrimSlashes(directory));
        repositories.AddStringToList(repo);
    }
    return true;
}

bool CMOXCLIShelf::CanShelveLocalFile(const CZQString& directory, const CMOXFileListObj* entry, CZQString& localPath) {
    if (!entry || entry->IsRepository()) return false;
    if (!m_localFiles.Cache() || !m_localFiles.Cache()->IsForWorkingDir(directory)) m_localFiles.SwitchCache(directory);
    if (!CMOXLocalFiles::JoinInsideWithoutLinks(directory, entry->m_name, localPath, true)) return false;
    CZQString localVersion;
    const int32_t result =
        m_localFiles.GetFileDifferences(kComparisonByTimeAndCRC, localPath, entry->m_version, localVersion);
    return result == 2 || result == kLocalModifiedByTime || result == kLocalModifiedByCRC || result == 7 ||
           result == kLocalOldAndModified;
}

CMOXTransferAnswer CMOXCLIShelf::AskReplaceConflict(const CZQString& path) {
    for (;;) {
        FlushOutput();
        vrcout << "The following file is already in the shelf:\n";
        VRWriteConsoleSafe(vrcout, ZQShownName(path));
        vrcout << "\nDo you want to replace it with the file from the local working directory?\n"
                  "(Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))";
        vrcout.flush();
        std::string line;
        const bool more = ReadAnswerLine(line);
        const std::string answer = LowerTrimmed(line);
        if (answer == "ya") return CMOXTransferAnswer::kYesToAll;
        if (answer == "y") return CMOXTransferAnswer::kYes;
        if (answer == "na") return CMOXTransferAnswer::kNoToAll;
        if (answer == "n") return CMOXTransferAnswer::kNo;
        // Cancel, and the end of the input, leave this and every later file
        // in the shelf as it is; the run goes on.
        if (answer == "c" || !more) return CMOXTransferAnswer::kNoToAll;
        vrcerr << "*** incorrect input ***\n";
        vrcerr.flush();
    }
}

void CMOXCLIShelf::Report(const CMOXShelvingEvent& event) {
    switch (event.kind) {
        case CMOXShelvingEvent::kNotReplaced:
            // A file already in the shelf left there at the user's word.
        case CMOXShelvingEvent::kReplacing:
            // Its replacing copy is told by its own reply.
            break;
        case CMOXShelvingEvent::kExchangeFailed:
            // No answer came for the files of this bundle: say so, and name them.
            m_lastCommandStatus = event.status;
            m_message.StartLine();
            m_message.Append("shelf error: ");
            m_message.Append(event.text);
            m_message.Append("\n");
            if (!event.unanswered.empty()) {
                m_message.Append(
                    "shelf error: No answer came for these files, so whether they are in the shelf is not known; "
                    "their local files were not changed:\n");
                for (const CZQString& path : event.unanswered) {
                    m_message.Append("  ");
                    m_message.Append(ZQShownName(path));
                    m_message.Append("\n");
                }
            }
            m_exchangeFailed = true;
            break;
        case CMOXShelvingEvent::kShelved: {
            // A returned version changed the folder's metadata file.
            if (m_localHandling != kFileOverwriteOriginal && m_localHandling != kFileOverwriteLatest) break;
            const CZQString directory = Z(DirOf(Std(event.localFile)));
            if (m_localFiles.Cache() && m_localFiles.Cache()->IsForWorkingDir(directory)) m_localFiles.DropCache();
            break;
        }
        case CMOXShelvingEvent::kRefused: {
            if (event.shelved) {
                m_notPutBack.emplace_back(event.path, event.text);
                break;
            }
            // Named at the end of the run (ProcessCommand).
            CZQString reason(event.text);
            if (reason.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(event.status, reason);
            m_refused.emplace_back(event.path, reason);
            m_refusedStatus = event.status;
            if (event.notSent) ++m_notSent;
            break;
        }
    }
}

// ================================================================= unshelf

const char* const CMOXCLIUnshelf::kUsage =
    "tmox unshelf [Item1 [Item2...]] [-pMainlineName] [-nShelfName] [-oOwner] [-h]\n"
    " [-bBranch] [-d] [-r] [-e] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

CMOXCLIUnshelf::CMOXCLIUnshelf() { RetrieveClientOptions(); }
CMOXCLIUnshelf::~CMOXCLIUnshelf() = default;

bool CMOXCLIUnshelf::Parse(const CZQStringList& list) {
    BeginParse("unshelf");
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptBranch('b', m_branch),
        OptText('d', "directory", m_directory, true),
        OptYesNo('e', "delete empty shelf", m_deleteEmptyShelf),
        OptText('n', "shelf name", m_shelfName, true),
        OptText('o', "owner", m_owner, true),
        OptRepository('p', "mainline", m_mainline),
        OptYesNo('r', "remove from shelf", m_removeFromShelf),
    };
    return ParseOptionTable(list, 3, options, PathItems(m_message, m_items), HelpText(kUsage, kUnshelfBody), kUsage);
}

bool CMOXCLIUnshelf::ProcessCommand() {
    CMOXUnshelveOptions options;
    // An item is a shelved file's full path, or a local path that the
    // metadata file of its folder turns into one: both forms are matched.
    std::vector<std::pair<CZQString, CZQString>> forms;  // per item: as given, as a local path
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) {
        std::string given = Std(*m_items.GetStringAt(i));
        for (char& c : given) if (c == '\\') c = '/';
        const std::string full = TrimSeparators(given);
        CZQString repository, name, local;
        if (DistributeClientFileAndRepoNames(CZQString(), *m_items.GetStringAt(i), repository, name) &&
            !repository.IsEmpty() && !name.IsEmpty())
            local = Z(TrimSeparators(Std(repository)) + "/" + Std(name));
        forms.emplace_back(Z(full), local);
        options.items.push_back(Z(full));
        if (!local.IsEmpty()) options.items.push_back(local);
    }
    options.mainline = m_mainline;
    if (options.mainline.IsEmpty() && !forms.empty())
        GetRootFromRepoPath(forms[0].second.IsEmpty() ? forms[0].first : forms[0].second, options.mainline);
    options.branch = m_branch;
    options.branchGiven = !m_branch.IsEmpty();
    if (options.branch.IsEmpty() && m_items.GetCount() > 0) {
        DistributeServerFileAndBranchNames(m_branch, *m_items.GetStringAt(1), options.branch, nullptr);
        if (options.branch.IsEmpty()) options.branch = options.mainline;
    }
    options.shelfName = m_shelfName;
    options.owner = m_owner;
    options.directory = m_directory;
    options.removeFromShelf = m_removeFromShelf;
    options.deleteEmptyShelf = m_deleteEmptyShelf;
    options.eolFormat = static_cast<uint8_t>(m_eolFormat);
    options.comparisonMethod = ComparisonMethodSetting();
    RetrieveServerOptions();
    // Into the working directories: only the folder this computer maps for
    // the file's repository on the target branch (the branch given, else the
    // file's own).
    const CZQString machine = GetOperatingSystemComputerName();
    if (m_directory.IsEmpty()) {
        auto mappings = std::make_shared<Mappings>();
        CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
        const CMOXResult mapped = MOXGetWorkingFolders(quiet, machine, mappings->folders, mappings->branches);
        if (!mapped.Ok()) mappings.reset();
        // The mappings only help; a lost connection is told here, where it
        // was met (the exchanges after it fail without a word).
        if (mapped.status == kCmdStatusCommunicationError)
            AddCommunicationMessage(mapped.status, mapped.text, CZQString(), CZQString(), CZQString("unshelf error: "));
        // The server lists this computer's mappings (those of every computer
        // without a name).
        for (uint32_t i = 1; mappings && mappings->folders && i <= mappings->folders->GetCount(); ++i)
            mappings->folders->FetchMOXWorkingDirListObjAt(i)->m_machineName = machine;
        options.mappedFolder = [mappings, machine, branch = options.branch](const CMOXShelfFile& file,
                                                                             CZQString& folder) {
            return MappedFolder(mappings.get(), machine, branch, file, folder);
        };
    }

    CMOXTransferContext context;
    context.notify = [this](const CMOXTransferEvent& event) { Report(event); };
    context.ask = [this](CMOXTransferAsk question, const CZQString& path) {
        FlushOutput();
        if (question == CMOXTransferAsk::kReplaceModified)
            return PU::IsModifiedFileToBeReplaced(path, kWritableFilePrompt);
        return PU::IsWritableFileToBeReplaced(path, kWritableFilePrompt);
    };
    CMOXCLITransferChannel channel;
    CMOXShelfTransfer transfer(channel, context);
    if (!transfer.Unshelve(options)) return false;
    // An item that names no file of the shelf is an error.
    bool ok = true;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (transfer.ItemMatched(forms[i].first) ||
            (!forms[i].second.IsEmpty() && transfer.ItemMatched(forms[i].second)))
            continue;
        m_message.Append("unshelf error: File not found in the shelf: ");
        m_message.Append(ZQShownName(*m_items.GetStringAt(static_cast<uint32_t>(i + 1))));
        m_message.Append(".\n");
        ok = false;
    }
    return ok;
}

void CMOXCLIUnshelf::Report(const CMOXTransferEvent& event) {
    switch (event.kind) {
        case CMOXTransferEvent::kError:
            // After an exchange's text (a lookup's lost connection) too.
            m_message.StartLine();
            m_message.Append("unshelf error: ");
            m_message.Append(event.text);
            m_message.Append("\n");
            break;
        case CMOXTransferEvent::kServerError:
            m_lastCommandStatus = event.status;
            if (event.text.IsEmpty()) break;  // a refusal the next error names
            m_message.StartLine();
            m_message.Append("unshelf error: ");
            m_message.Append(event.text);
            m_message.Append("\n");
            break;
        default:  // a local file kept at the user's word (kFile) is not shown
            break;
    }
}

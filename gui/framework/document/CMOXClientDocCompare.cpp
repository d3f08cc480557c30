// Comparing files with the user's diff tools: the server and shelf sides
// fetched into temporary files, titles and switches for the tools, the
// dispatch by tool kind, the byte comparison, and the Guiffy wait shared
// with merges.
//
//   LaunchDiff: fetch each server or shelved side -> type and encoding ->
//   the row -> titles (Guiffy, image compare, selected application) ->
//   switches (selected application) -> PerformDiff -> delete what no tool took.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QThread>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/MOXFileVersionToTemp.h"
#include "comms/MOXTemporaryFileOwner.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXShelf.h"
#include "records/MOX_Constants.h"

namespace {

const char* const kFetchError = "Error getting file: ";
const char* const kNoDiffTool = "The diff cannot be performed because a diff utility has not been selected.";
const char* const kGuiffyConfiguration =
    "Unable to use Guiffy because the configuration options are incorrect.\nPlease verify the settings in User "
    "Options.";
const char* const kNotLocal = "The file does not exist in the local directory.";
const char* const kIdentical = "The selected files are identical.";
const char* const kBinaryDifferent = "The selected binary files are different.";
const char* const kDiffLaunchFailed = "An error occurred while attempting to launch the associated 2-way diff utility.";
const char* const kAraxisMissing =
    "Error launching Araxis Merge: Make sure that Araxis Merge is properly installed and configured, or select a "
    "different utility for the selected file type.";
const char* const kWordNotSupported = "Error: Microsoft Word Diff not supported on this platform.";
const char* const kNoImageCompare = "The integrated image comparison is not available.";
const char* const kNoTextCompare = "The integrated text comparison is not available.";
// Pause between two looks at the loader in RunGuiffy. Events are processed once a round, so at 200
// ms the waiting dialog gets to repaint about five times a second while Guiffy loads.
constexpr int kGuiffyPollMs = 200;

// One runner for the whole process, shared by every document and built on the first call. It
// starts out empty, so RunAraxis has to test it before calling it. The reference lets
// SetAraxisRunner replace it in place.
CMOXClientDoc::AraxisRunner& Araxis() {
    static CMOXClientDoc::AraxisRunner runner;
    return runner;
}


// For a file path P on a shelf named fix this gives "P, Shelf fix", the counterpart of
// VersionTitle for a shelved side.
CZQString ShelfTitle(const CMOXShelf& shelf, const CMOXShelfFile& file) {
    CZQString title = file.GetFullFilePath();
    title += ", Shelf ";
    title += shelf.m_name;
    return title;
}

// These are the kinds whose branch in PerformDiff passes titles on; the others get empty ones. A
// new kind that shows titles has to be listed here as well as handled there.
bool WantsTitles(int32_t kind) {
    return kind == CMOXDiffMergeSettings::kGuiffy || kind == CMOXDiffMergeSettings::kIntegratedImageCompare ||
           kind == CMOXDiffMergeSettings::kIntegratedText || kind == CMOXDiffMergeSettings::kSelectedApplication;
}

// The row's configured two-way kind, or 1.
int32_t RowKind(const CMOXDiffMergeSettings* row) {
    // Used just to decide on titles and switches; PerformDiff works out the kind again for itself.
    // Its swap of Guiffy for the integrated text window does no harm to that decision, as both
    // kinds want titles. A null row gives kNotSet here and is refused there.
    return row && row->HasTypeConfigured() ? row->m_twoWayType : CMOXDiffMergeSettings::kNotSet;
}

// "/TitleLeft" and "/TitleRight" with their quoted titles, for a selected
// application.
CZQString TitleSwitches(int32_t kind, const CZQString& left, const CZQString& right) {
    CZQString switches;
    if (kind != CMOXDiffMergeSettings::kSelectedApplication) return switches;
    // The pairs hold pointers to the titles, so no string is copied. Titles A and B give
    // /TitleLeft "A" /TitleRight "B". With an empty left title the result is /TitleRight "B"
    // alone, without a leading space, because the space is added only after a first switch.
    for (const auto& side : {std::make_pair("/TitleLeft \"", &left), std::make_pair("/TitleRight \"", &right)}) {
        if (side.second->IsEmpty()) continue;
        if (!switches.IsEmpty()) switches += " ";
        switches += side.first;
        switches += *side.second;
        switches += "\"";
    }
    return switches;
}

// One fetched side of a comparison: its temporary file held by a transfer
// that the tools may keep, the version and the file's type.
struct FetchedSide {
    // Owned here until LaunchDiff releases it for the tools, so an early return on a later failure
    // still destroys the transfer. Null after a fetch means that no file came with it.
    std::unique_ptr<CZQRequestFileTransferResponse> transfer;
    CZQString version;
    int32_t fileType = kMOXFileTypeUnknown;
    bool replied = false;  // a version the branch lacks (56) came with its reply
};

// orMissing: a version the branch lacks comes back as its 56 with the
// reply's type, and the reply's file when it sent one.
CMOXResult FetchSide(CMOXComms& comms, const CZQString& branch, const CZQString& path, eEOLFormat eol,
                     const CZQString& version, FetchedSide& side, bool orMissing = false) {
    MOXFetchedVersion got;
    const CMOXResult result = orMissing ? MOXFetchFileVersionOrMissing(comms, branch, path, eol, version, got)
                                        : MOXFetchFileVersion(comms, branch, path, eol, version, got);
    // The failed status is still returned below; the caller has to look at replied to tell this
    // case from a real failure. When the reply brought no file, transfer stays null, which is the
    // cue for LaunchDiff to make an empty one.
    if (orMissing && result.status == kCmdStatusInvalidFileVersion && got.replied) {
        side.replied = true;
        side.fileType = got.fileType;
        if (!got.path.IsEmpty()) {
            side.transfer = MOXTemporaryFileOwner(got.path);
            side.version = got.version;
        }
    }
    // Without orMissing, a failed fetch leaves the side as it was.
    if (!result.Ok()) return result;
    side.transfer = MOXTemporaryFileOwner(got.path);
    side.version = got.version;
    side.fileType = got.fileType;
    return result;
}

CMOXResult FetchShelved(CMOXComms& comms, eEOLFormat eol, const CMOXShelf& shelf, const CMOXShelfFile& file,
                        FetchedSide& side) {
    // The request names the mainline, which is the root of the file's repository path, and the
    // shelf's record ID. Only the transfer is filled in: version stays empty and fileType unknown,
    // so callers take the type from the shelf file.
    CZQString mainline;
    GetRootFromRepoPath(file.m_repositoryPath, mainline);
    MOXFetchedVersion got;
    const CMOXResult result = MOXFetchShelvedFile(comms, mainline, shelf.GetDBRecordID(), eol, file, got);
    if (result.Ok()) side.transfer = MOXTemporaryFileOwner(got.path);
    return result;
}

// An empty temporary file named as a fetched version would be, held as a
// fetched side (its type kept); false when none could be made.
bool EmptyVersion(const CZQString& branch, const CZQString& version, const CZQString& path, FetchedSide& side) {
    CZQFile temp;
    if (!temp.CreateTempFile(nullptr)) return false;
    const CZQString made = temp.GetFileName();
    temp.Close();
    // MakeStringSafeForFilename changes its argument, so it works on copies. With a temporary file
    // /tmp/x, branch main, version 3 and a path ending in a.c, the new name is
    // /tmp/x.Branch_main.Version_3.a.c; the original name comes last and so keeps its extension.
    CZQString branchPart = branch, versionPart = version, name;
    CZQFile::MakeStringSafeForFilename(branchPart);
    CZQFile::MakeStringSafeForFilename(versionPart);
    GetFilenameFromFullRepoPath(path, name);
    CZQFile::MakeStringSafeForFilename(name);
    CZQString named = made;
    named += ".Branch_";
    named += branchPart;
    named += ".Version_";
    named += versionPart;
    named += ".";
    named += name;
    // RENAME_NOREPLACE makes the rename fail when the target exists, instead of overwriting a file
    // that belongs to something else. A failed rename is not an error for the caller: the empty
    // file is then used under its first name.
    const bool renamed = ::renameat2(AT_FDCWD, made.GetSafeStringPtr(), AT_FDCWD, named.GetSafeStringPtr(),
                                     RENAME_NOREPLACE) == 0;
    side.transfer = MOXTemporaryFileOwner(renamed ? named : made);
    // The empty version tells LaunchDiff to put the requested version in the title.
    side.version = CZQString();
    return true;
}

// One side of the byte comparison: the file, or a link's target text.
struct ByteSide {
    // Null while missing is false means that the file exists but could not be opened, which
    // GetBinaryFileDiff reports as 0 and not as 6.
    std::unique_ptr<std::istream> stream;
    bool missing = false;
};

ByteSide OpenSide(const CZQString& path) {
    ByteSide side;
    const char* name = path.GetSafeStringPtr();
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. Two links are therefore compared
    // by where they point, and a link whose target is gone still counts as present.
    if (::lstat(name, &st) == 0 && S_ISLNK(st.st_mode)) {
        // readlink cuts off a target that does not fit, and some file systems report a link size
        // of 0, so 4096 bytes are added to the reported size. It also writes no terminating zero,
        // which is why the string is cut to the returned length below.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 4096, '\0');
        const ssize_t n = ::readlink(name, &target[0], target.size());
        if (n > 0) {
            target.resize(static_cast<size_t>(n));
            side.stream.reset(new std::istringstream(target));
            return side;
        }
    }
    // Reached for ordinary files and for links whose target could not be read. Whatever makes stat
    // fail counts as missing, not just an absent file; a directory that may not be searched gives
    // the same result.
    if (::stat(name, &st) != 0) {
        side.missing = true;
        return side;
    }
    auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (file->is_open()) side.stream = std::move(file);
    return side;
}

}  // namespace

// Replaces the runner for all documents at once. Setting an empty function makes RunAraxis show
// its message that Araxis is missing.
void CMOXClientDoc::SetAraxisRunner(AraxisRunner runner) { Araxis() = std::move(runner); }

void CMOXClientDoc::EncodingForRepoPath(const CZQString& repoPath, int32_t fileType, CZQString& encoding) {
    CZQString root;
    GetRootFromRepoPath(repoPath, root);
    std::shared_ptr<CMOXMainlineOptions> options = ClientCache()->GetMainlineOptions(root, true, nullptr);
    // Without options for the mainline the encoding is left alone, so whatever the caller put in
    // it beforehand stays in force.
    if (options) options->GetEncodingForFileType(static_cast<int16_t>(fileType), encoding);
}

const CMOXDiffMergeSettings* CMOXClientDoc::GetDiffMergeSettingsForFile(const CZQString& fileName, int32_t fileType,
                                                                        bool isDiff) const {
    // A symbolic link is treated as text for a diff, in line with OpenSide, which compares link
    // targets as text. For a merge the link gets no such exception and MOXIsTextFileType alone
    // decides.
    const bool text = MOXIsTextFileType(fileType) || (isDiff && fileType == kMOXFileTypeSymlink);
    return m_userOptions.GetDiffMergeSettings().GetDiffMergeForFile(fileName, isDiff, text,
                                                                    IsFileAGraphicFile(fileName, true));
}

bool CMOXClientDoc::LaunchDiff(QWidget* parent, const CZQString& branch, const CZQString& repoFilePath,
                               const CZQString& version, const CZQString& localPath, int32_t fileType,
                               const CZQString& encoding) {
    if (!Comms()) return false;
    FetchedSide held;
    const CMOXResult fetched = FetchSide(*Comms(), branch, repoFilePath, GetEOLFormat(), version, held);
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    CZQString textEncoding = encoding;
    // A type given by the caller is taken together with the caller's encoding. Only an open type
    // is filled from the fetched version, and then the encoding is looked up again for that type.
    if (fileType == kMOXFileTypeUnknown || fileType == kMOXFileTypeAutoDetect) {
        fileType = held.fileType;
        EncodingForRepoPath(repoFilePath, fileType, textEncoding);
    }
    const CMOXDiffMergeSettings* row = GetDiffMergeSettingsForFile(repoFilePath, fileType, true);
    const int32_t kind = RowKind(row);
    // Only the server side has a title here. The local file's title stays empty, so a selected
    // application gets /TitleLeft and no /TitleRight.
    const CZQString left = WantsTitles(kind) ? VersionTitle(repoFilePath, branch, version) : CZQString();
    // PerformDiff takes the pointer by reference so that a tool can take over the transfer and
    // clear it. What is left afterwards is deleted here; delete on a null pointer does nothing.
    // Between release and delete no unique_ptr guards the transfer, so an early return must not be
    // added there.
    CZQRequestFileTransferResponse* first = held.transfer.release();
    const bool result = PerformDiff(parent, first->GetLocalFilename(), localPath, row, textEncoding, left,
                                    CZQString(), TitleSwitches(kind, left, CZQString()), first,
                                    CMOXDiffMergeSettings::kNotSet, CZQString(), false);
    delete first;
    return result;
}

bool CMOXClientDoc::LaunchDiff(QWidget* parent, const CZQString& branch1, const CZQString& branch2,
                               const CZQString& path1, const CZQString& path2, const CZQString& version1,
                               const CZQString& version2, int32_t fileType, const CZQString& encoding,
                               int32_t toolKind, const CZQString& command) {
    if (!Comms()) return false;
    FetchedSide one, two;
    // Only the first side may be missing. The second is fetched without orMissing, so a version
    // that the second branch lacks ends the comparison with an error.
    CMOXResult fetched = FetchSide(*Comms(), branch1, path1, GetEOLFormat(), version1, one, true);
    // A version the first branch lacks, answered with its reply, is compared
    // as the reply's file or else as an empty file; without a reply it fails.
    bool firstMissing = false;
    if (fetched.status == kCmdStatusInvalidFileVersion && one.replied &&
        (one.transfer || EmptyVersion(branch1, version1, path1, one))) {
        // Clears the missing-version status, as the check that follows would otherwise report it
        // as a fetch error.
        fetched = CMOXResult();
        firstMissing = true;
    }
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    fetched = FetchSide(*Comms(), branch2, path2, GetEOLFormat(), version2, two);
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    CZQString textEncoding = encoding;
    if (fileType == kMOXFileTypeUnknown || fileType == kMOXFileTypeAutoDetect) {
        // A missing first version whose reply names no type takes the
        // second version's type (and its encoding).
        const bool fromSecond = firstMissing && (one.fileType == kMOXFileTypeUnknown ||
                                                 one.fileType == kMOXFileTypeAutoDetect);
        fileType = fromSecond ? two.fileType : one.fileType;
        EncodingForRepoPath(fromSecond ? path2 : path1, fileType, textEncoding);
    }
    // The row is needed even when the caller names a tool: PerformDiff is called without force and
    // refuses a null or unconfigured row before it looks at toolKind.
    const CMOXDiffMergeSettings* row = GetDiffMergeSettingsForFile(path1, fileType, true);
    const int32_t kind = toolKind != CMOXDiffMergeSettings::kNotSet ? toolKind : RowKind(row);
    CZQString left, right;
    if (WantsTitles(kind)) {
        // An empty file made by EmptyVersion carries no version, so the title falls back to the
        // one asked for. Otherwise the version that the fetch returned is shown, as on the right
        // side.
        left = VersionTitle(path1, branch1, one.version.IsEmpty() ? version1 : one.version);
        right = VersionTitle(path2, branch2, two.version);
    }
    CZQRequestFileTransferResponse* first = one.transfer.release();
    CZQRequestFileTransferResponse* second = two.transfer.release();
    const bool result = PerformDiff(parent, first->GetLocalFilename(), second->GetLocalFilename(), row,
                                    textEncoding, left, right, TitleSwitches(kind, left, right), first, second,
                                    toolKind, command, false);
    delete first;
    delete second;
    return result;
}

bool CMOXClientDoc::LaunchDiff(QWidget* parent, const CZQString& localPath, const CMOXShelf& shelf,
                               const CMOXShelfFile& shelfFile) {
    if (!Comms()) return false;
    FetchedSide shelved;
    const CMOXResult fetched = FetchShelved(*Comms(), GetEOLFormat(), shelf, shelfFile, shelved);
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    CZQString textEncoding;
    EncodingForRepoPath(shelfFile.GetFullRepoPath(), shelfFile.m_fileType, textEncoding);
    // The row is chosen by the name of the fetched temporary file, while the encoding above comes
    // from the repository path.
    const CMOXDiffMergeSettings* row =
        GetDiffMergeSettingsForFile(shelved.transfer->GetLocalFilename(), shelfFile.m_fileType, true);
    const int32_t kind = RowKind(row);
    const CZQString right = WantsTitles(kind) ? ShelfTitle(shelf, shelfFile) : CZQString();
    CZQRequestFileTransferResponse* first = shelved.transfer.release();
    // The local file has no transfer, but the parameter is a non-const reference and needs a
    // variable to bind to. The shelved file is the second side here, so its transfer goes in the
    // second place.
    CZQRequestFileTransferResponse* none = nullptr;
    const bool result =
        PerformDiff(parent, localPath, first->GetLocalFilename(), row, textEncoding, CZQString(), right,
                    TitleSwitches(kind, CZQString(), right), none, first, CMOXDiffMergeSettings::kNotSet,
                    CZQString(), false);
    delete first;
    return result;
}

bool CMOXClientDoc::LaunchDiff(QWidget* parent, const CZQString& branch, const CZQString& repoFilePath,
                               const CZQString& version, const CMOXShelf& shelf, const CMOXShelfFile& shelfFile) {
    if (!Comms()) return false;
    FetchedSide server, shelved;
    CMOXResult fetched = FetchSide(*Comms(), branch, repoFilePath, GetEOLFormat(), version, server);
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    // If this second fetch fails, the server side is still held by its unique_ptr and is destroyed
    // on return.
    fetched = FetchShelved(*Comms(), GetEOLFormat(), shelf, shelfFile, shelved);
    if (!fetched.Ok()) return ShowFetchError(fetched, QApplication::activeWindow());
    int32_t fileType = shelfFile.m_fileType;
    // The shelf's own type wins, and the server version's type fills in only when the shelf names
    // none. A shelved file of unknown type against a text version is thus compared as text.
    if (fileType == kMOXFileTypeUnknown || fileType == kMOXFileTypeAutoDetect) fileType = server.fileType;
    CZQString textEncoding;
    EncodingForRepoPath(repoFilePath, fileType, textEncoding);
    const CMOXDiffMergeSettings* row = GetDiffMergeSettingsForFile(repoFilePath, fileType, true);
    const int32_t kind = RowKind(row);
    CZQString left, right;
    if (WantsTitles(kind)) {
        left = VersionTitle(repoFilePath, branch, server.version);
        right = ShelfTitle(shelf, shelfFile);
    }
    CZQRequestFileTransferResponse* first = server.transfer.release();
    CZQRequestFileTransferResponse* second = shelved.transfer.release();
    const bool result = PerformDiff(parent, first->GetLocalFilename(), second->GetLocalFilename(), row,
                                    textEncoding, left, right, TitleSwitches(kind, left, right), first, second,
                                    CMOXDiffMergeSettings::kNotSet, CZQString(), false);
    delete first;
    delete second;
    return result;
}

bool CMOXClientDoc::PerformDiff(QWidget* parent, const CZQString& file1, const CZQString& file2,
                                const CMOXDiffMergeSettings* row, const CZQString& encoding,
                                const CZQString& title1, const CZQString& title2, const CZQString& switches,
                                CZQRequestFileTransferResponse*& response1, int32_t toolKind,
                                const CZQString& command, bool force) {
    // Stands for a second side that has no transfer, such as a local file.
    CZQRequestFileTransferResponse* none = nullptr;
    return PerformDiff(parent, file1, file2, row, encoding, title1, title2, switches, response1, none, toolKind,
                       command, force);
}

bool CMOXClientDoc::PerformDiff(QWidget* parent, const CZQString& file1, const CZQString& file2,
                                const CMOXDiffMergeSettings* row, const CZQString& encoding,
                                const CZQString& title1, const CZQString& title2, const CZQString& switches,
                                CZQRequestFileTransferResponse*& response1,
                                CZQRequestFileTransferResponse*& response2, int32_t toolKind,
                                const CZQString& command, bool force) {
    // Messages and tool windows then belong to the window in front, even when the caller passed
    // another parent.
    if (QWidget* active = QApplication::activeWindow()) parent = active;
    // force lets a row through that has no type configured, but never a null row, since the row is
    // read below.
    if (!row || (!row->HasTypeConfigured() && !force)) {
        ToolMessage(kNoDiffTool, parent);
        return false;
    }
    int32_t kind = toolKind != CMOXDiffMergeSettings::kNotSet ? toolKind : row->m_twoWayType;
    // Guiffy named by the caller is Guiffy; the row's Guiffy may be stood in for.
    if (toolKind == CMOXDiffMergeSettings::kNotSet && kind == CMOXDiffMergeSettings::kGuiffy &&
        OwnWindowStandsInForGuiffy(false))
        kind = CMOXDiffMergeSettings::kIntegratedText;
    // Checked before the files are compared, so an incomplete Guiffy setup is reported even for
    // identical files.
    if (kind == CMOXDiffMergeSettings::kGuiffy && !IsGuiffyConfigured(parent)) return false;
    // Results 6 and 1 end here with a message, whatever the tool: a missing file returns true,
    // identical files return false. The results 0 (could not be compared) and 2 (different) go on
    // to the tool.
    switch (GetBinaryFileDiff(file1, file2)) {
    case 6:
        ToolMessage(kNotLocal, parent, g_ppixmapDifferences);
        return true;
    case 1:
        ToolMessage(kIdentical, parent, g_ppixmapDifferences);
        return false;
    default:
        break;
    }
    switch (kind) {
    case CMOXDiffMergeSettings::kBinaryComparison:
        ToolMessage(kBinaryDifferent, parent, g_ppixmapDifferences);
        return true;
    case CMOXDiffMergeSettings::kGuiffy:
        // The lambda captures by reference, including the two transfer pointers, so that the
        // loader can change the caller's pointers. This relies on RunGuiffy calling it before it
        // returns and not storing it.
        return RunGuiffy(parent, false, [&](CQtGuiffyLoaderThread& loader) {
            return loader.LaunchGUIDiffWithoutWait(file1, file2, title1, title2, encoding, response1, response2,
                                                   m_diffOnTop);
        });
    case CMOXDiffMergeSettings::kIntegratedImageCompare:
        if (!m_graphicDiffOpener) {
            ToolMessage(kNoImageCompare, parent, g_ppixmapDifferences);
            return false;
        }
        // The opener gets file names and no transfers, so LaunchDiff deletes both transfers as
        // soon as this returns. The text opener below works under the same rule.
        m_graphicDiffOpener(*this, parent, file1, file2, title1, title2);
        return true;
    case CMOXDiffMergeSettings::kIntegratedText:
        if (!m_textDiffOpener) {
            ToolMessage(kNoTextCompare, parent, g_ppixmapDifferences);
            return false;
        }
        m_textDiffOpener(*this, parent, file1, file2, title1, title2);
        return true;
    case CMOXDiffMergeSettings::kSelectedApplication:
        // A command from the caller takes precedence over the application in the row. Both
        // transfers are passed along, as the application may still need the files after this call.
        if (LaunchExternalAppWithFileResp(command.IsEmpty() ? row->m_twoWayApp : command, file1, file2, CZQString(),
                                          switches, title1, title2, CZQString(), response1, response2))
            return true;
        ToolMessage(kDiffLaunchFailed, parent);
        return false;
    case CMOXDiffMergeSettings::kMicrosoftWord:
        LaunchMSWordDiff(file1, file2, parent);
        return false;
    case CMOXDiffMergeSettings::kAraxisMerge:
        return AraxisTwoWayCompare(file1, file2, parent);
    default:
        return false;
    }
}

// Returns 0 when the files cannot be compared (an empty path, or a file that does not open), 1
// when identical, 2 when different and 6 when either is missing. PerformDiff switches on these
// numbers.
int32_t CMOXClientDoc::GetBinaryFileDiff(const CZQString& path1, const CZQString& path2) {
    if (path1.IsEmpty() || path2.IsEmpty()) return 0;
    ByteSide one = OpenSide(path1), two = OpenSide(path2);
    if (one.missing || two.missing) return 6;
    if (!one.stream || !two.stream) return 0;
    char a[1024], b[1024];
    for (;;) {
        one.stream->read(a, sizeof a);
        two.stream->read(b, sizeof b);
        const std::streamsize got = one.stream->gcount();
        // The lengths are compared first, so memcmp sees only bytes that both reads delivered.
        // Files of 1024 and 1500 bytes with the same start pass the first round and differ in the
        // second, at 0 against 476 bytes.
        if (got != two.stream->gcount() || std::memcmp(a, b, static_cast<size_t>(got)) != 0) return 2;
        // A short read means that both streams have ended. Two equal files of 1500 bytes finish in
        // round two with 476 bytes; at exactly 2048 bytes a third round reads 0 bytes, compares
        // nothing and returns 1. Two empty files are identical as well.
        if (got < static_cast<std::streamsize>(sizeof a)) return 1;
    }
}

bool CMOXClientDoc::AraxisTwoWayCompare(const CZQString& path1, const CZQString& path2, QWidget* parent) {
    CZQStringList paths;
    paths.AddStringToList(path1);
    paths.AddStringToList(path2);
    return RunAraxis(paths, parent);
}

bool CMOXClientDoc::RunAraxis(const CZQStringList& paths, QWidget* parent) {
    // The empty test comes first because calling an empty std::function throws. No runner and a
    // runner that reports failure lead to the same message.
    if (!Araxis() || !Araxis()(paths)) {
        ToolMessage(kAraxisMissing, parent, g_ppixmapMerge);
        return false;
    }
    return true;
}

bool CMOXClientDoc::RunScriptedAraxis(const CZQStringList& paths) {
    if (!isAraxisInstalledOSX()) return false;
    // Indexes into the list start at 1 here. The pointers lead into the strings held by paths, so
    // the list has to stay unchanged until the comparison call returns.
    const auto at = [&paths](uint32_t i) { return paths.GetStringAt(i)->GetSafeStringPtr(); };
    // The script runs on a thread of its own while this one waits; its
    // result is not the document's concern once it ran.
    AraxisMacWrapper wrapper;
    if (paths.GetCount() == 2) {
        wrapper.TwoWayCompare(at(1), at(2));
    } else if (paths.GetCount() == 3) {
        wrapper.ThreeWayCompare(at(1), at(2), at(3));
    }
    return true;
}

bool CMOXClientDoc::LaunchMSWordDiff(const CZQString&, const CZQString&, QWidget* parent) {
    ToolMessage(kWordNotSupported, parent);
    return false;
}

CZQString CMOXClientDoc::VersionTitle(const CZQString& path, const CZQString& branch, const CZQString& version) {
    // Path P, branch main and version 3 give "P, Branch main, Version 3". An empty version drops
    // the last part along with its comma.
    CZQString title = path;
    title += ", Branch ";
    title += branch;
    if (!version.IsEmpty()) {
        title += ", Version ";
        title += version;
    }
    return title;
}

void CMOXClientDoc::ToolMessage(const char* text, QWidget* parent, QPixmap* windowIcon) {
    VRMessageBox(CZQString(text), parent, QMessageBox::NoIcon, windowIcon);
}

// The result is always false, so that callers can show the error and leave in one return
// statement.
bool CMOXClientDoc::ShowFetchError(const CMOXResult& result, QWidget* parent) {
    MOXShowFailure(parent, CZQString(kFetchError), result);
    return false;
}

bool CMOXClientDoc::IsGuiffyConfigured(QWidget* parent) const {
    // Both the runtime and the Guiffy folder must be set. The message is shown here, so the caller
    // just returns.
    if (!m_userOptions.GetIntegratedJavaRuntimePath().IsEmpty() && !m_userOptions.GetIntegratedGuiffyPath().IsEmpty())
        return true;
    ToolMessage(kGuiffyConfiguration, parent);
    return false;
}

bool CMOXClientDoc::OwnWindowStandsInForGuiffy(bool merge) const {
    // Without an opener for this kind of window there is nothing to put in Guiffy's place; Guiffy
    // stays selected and IsGuiffyConfigured then reports what is not set.
    if (!(merge ? bool(m_textMergeOpener) : bool(m_textDiffOpener))) return false;
    // Without Guiffy's folder there is nothing to run. A Java runtime alone
    // does not set Guiffy up: the client fills one in from its own search
    // on every computer that has Java.
    return m_userOptions.GetIntegratedGuiffyPath().IsEmpty();
}

int CMOXClientDoc::StartupGuiffyThreadIfEnabled() {
    // Returns 1 only when this call began the loading, and 0 when the loader had left kNotStarted
    // before or the start failed. The settings are handed over before loading begins, so options
    // changed later do not reach a started loader through this method.
    if (m_guiffyLoader.GetGuiffyStatus() != CQtGuiffyLoaderThread::kNotStarted) return 0;
    m_guiffyLoader.SetRunGuiffyAsSeparateProcess(m_runGuiffyAsSeparateProcess);
    m_guiffyLoader.SetJREPath(m_userOptions.GetIntegratedJavaRuntimePath());
    m_guiffyLoader.SetGuiffyPath(m_userOptions.GetIntegratedGuiffyPath());
    m_guiffyLoader.SetMaxHeapSize(m_userOptions.GetClientGuiffyHeapSize());
    m_guiffyLoader.SetAdditionalJVMCommandLine(m_settings.guiffyAdditionalCmdLine);
    m_guiffyLoader.SetGuiffyLanguage(m_userOptions.GetGuiffyLanguage());
    m_guiffyLoader.SetResetToolbars(m_userOptions.GetResetGuiffyToolbars());
    return m_guiffyLoader.StartGUIGuiffyLoading() ? 1 : 0;
}

bool CMOXClientDoc::RunGuiffy(QWidget* parent, bool merge,
                              const std::function<bool(CQtGuiffyLoaderThread&)>& launch) {
    QPixmap* icon = merge ? g_ppixmapMerge : g_ppixmapDifferences;
    CMOXProgressDlg progress(parent, CZQString("Waiting..."), false);
    progress.show();
    progress.SetRange(0, 1);
    progress.SetLabelText(CZQString("Waiting for Guiffy to load..."));
    QApplication::processEvents();
    if (m_guiffyLoader.GetGuiffyStatus() == CQtGuiffyLoaderThread::kNotStarted) StartupGuiffyThreadIfEnabled();
    // Loading goes on elsewhere while this loop polls. Processing events keeps the windows alive
    // but also lets other user actions run in the middle of this call.
    while (m_guiffyLoader.GetGuiffyStatus() == CQtGuiffyLoaderThread::kLoading) {
        QApplication::processEvents();
        QThread::msleep(kGuiffyPollMs);
    }
    bool result = false;
    const int status = m_guiffyLoader.GetGuiffyStatus();
    // A busy Guiffy is accepted too, so a comparison can be launched while an earlier one is open.
    if (status == CQtGuiffyLoaderThread::kReady || status == CQtGuiffyLoaderThread::kBusy) {
        progress.SetLabelText(CZQString(merge ? "Waiting for Guiffy Merge to complete..."
                                              : "Waiting for Guiffy Differences to complete..."));
        // Lives until the end of this block, so the wait cursor covers both the launch and the
        // message about a failed one.
        CVRChangeCursor wait(Qt::WaitCursor);
        QApplication::processEvents();
        result = launch(m_guiffyLoader);
        if (!result) {
            CZQString text("There was an error launching Guiffy:\n");
            text += m_guiffyLoader.GetErrorText();
            VRMessageBox(text, &progress, QMessageBox::NoIcon, icon);
        }
    } else if (status == CQtGuiffyLoaderThread::kError) {
        CZQString text("There was an error loading Guiffy:\n");
        text += m_guiffyLoader.GetErrorText();
        VRMessageBox(text, &progress, QMessageBox::NoIcon, icon);
    }
    progress.SetValue(progress.Maximum());
    progress.close();
    return result;
}

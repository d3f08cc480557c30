#include "comms/CMOXTransferEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include "comms/CMOXLookAhead.h"
#include "comms/MOXPathUtils.h"
#include "foundation/containers/ZQByteTotal.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQReplacedFiles.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/files/ZQTempJournal.h"
#include "foundation/files/ZQUnnamedFiles.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "platform/LocalFault.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

using MOXPathUtils::Exists;
using MOXPathUtils::FitsAsName;
using MOXPathUtils::FitsAsPath;
using MOXPathUtils::Printable;
using MOXPathUtils::Std;
using MOXPathUtils::TrimSlashes;
using MOXPathUtils::TrimSlashesInPlace;
using MOXPathUtils::Z;

namespace {

// Lets `to` read `from`'s bytes up to its first NUL, as a copy would hold
// them, for as long as `from` stays as it is.
void Lend(CZQString& to, const CZQString& from) {
    const char* const bytes = from.GetSafeStringPtr();
    to.BorrowTerminatedBytes(bytes, static_cast<uint32_t>(::strnlen(bytes, from.GetLength())));
}

// The line ends a get with a format of its own checks a local copy against:
// a Text or UTF-8 Text file's are the run's format; with one of the Append
// formats, a CR/LF type's are Windows and an LF type's Unix ends, each with
// its extra line end. Other files, and those types otherwise, are not checked.
bool EOLFormatToCheck(int type, eEOLFormat asked, eEOLFormat& check) {
    if (type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text) {
        check = asked;
        return true;
    }
    if (asked != kEOLWindowsExtra && asked != kEOLUnixExtra && asked != kEOLMacExtra) return false;
    if (type == kMOXFileTypeTextCRLF || type == kMOXFileTypeUTF8TextCRLF) {
        check = kEOLWindowsExtra;
        return true;
    }
    if (type == kMOXFileTypeTextLF || type == kMOXFileTypeUTF8TextLF) {
        check = kEOLUnixExtra;
        return true;
    }
    return false;
}

// Whether a local text file holds the received text, line ends aside: the
// text CRC-32s agree, or, with an end-of-line format that adds a final line
// end, the local one is the received one with one line end more.
bool SameText(const CZQString& received, const CZQString& local, int32_t type, eEOLFormat eol) {
    if (!MOXIsTextFileType(type) || type == kMOXFileTypeUTF16Text) return false;
    CZQFile receivedFile(received), localFile(local);
    // The local file is read only as a regular file, never waited for.
    if (!localFile.Open(CZQFile::kOpenReadOnly | CZQFile::kOpenRegularOnly)) return false;
    unsigned int theirs = receivedFile.GetTextCRC32(nullptr);
    const unsigned int mine = localFile.GetTextCRC32(nullptr);
    if (mine == 0 || mine == 0xFFFFFFFFu || theirs == 0xFFFFFFFFu) return false;
    if (theirs == mine) return true;
    if (eol != kEOLWindowsExtra && eol != kEOLUnixExtra && eol != kEOLMacExtra) return false;
    CZQFile::textcrcContext context = CZQFile::tcNormal;
    CZQFile::baseTextCRC32("\n", 1, context, theirs);
    return theirs == mine;
}

// Errors of a rename that can clear by themselves (the target held open).
bool MayClear(int error) { return error == EBUSY || error == ETXTBSY || error == EAGAIN || error == EINTR; }

// Copies the bytes of the file at path to fd, to its end; false with the
// cause in error at the first read or write that fails (a full disk).
bool CopyContents(const CZQString& path, int fd, int& error) {
    const int in = ::open(Std(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = errno;
        return false;
    }
    char buf[65536];
    bool good = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno;
            good = n == 0;
            break;
        }
        if (!zq_writeall(fd, buf, static_cast<size_t>(n))) {
            error = errno ? errno : EIO;
            good = false;
            break;
        }
    }
    ::close(in);
    return good;
}

// An open descriptor of a folder (-1 when it cannot be opened or is a link),
// closed when replaced or dropped; or one the look ahead opened, whose folder
// is held while in use.
struct FolderDescriptor {
    int fd = -1;
    int error = 0;  // why the last Open failed
    std::shared_ptr<CMOXLookAhead::Folder> looked;
    FolderDescriptor() = default;
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    ~FolderDescriptor() { Close(); }
    void Open(const CZQString& folder) {
        Close();
        fd = ::open(Std(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        error = fd < 0 ? errno : 0;
    }
    void Hold(std::shared_ptr<CMOXLookAhead::Folder> folder) {
        Close();
        looked = std::move(folder);
        fd = looked->fd;
    }
    void Close() {
        if (looked) looked.reset();
        else if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The most folders whose descriptors are kept for their placing: a few, as
// a bundle's received files hold descriptors of their own until placed, and
// a process with threads whose descriptor table grows waits for every
// processor. A folder of a bundle past them is opened when it is placed;
// a bundle's first folder, where its files arrive, is kept past them.
constexpr size_t kPlaceFolders = 6;

// A descriptor owned by its keeper (closed with the last copy).
std::shared_ptr<void> OwnedDescriptor(int fd) {
    return std::shared_ptr<void>(new int(fd), [](void* p) {
        ::close(*static_cast<int*>(p));
        delete static_cast<int*>(p);
    });
}

// Keeps the walk's descriptor of target for the placing of its files (the
// look-ahead's folder held, or a copy of the walk's own descriptor).
void KeepForPlacing(std::unordered_map<std::string, std::pair<std::shared_ptr<void>, int>>& kept,
                    const CZQString& target, const FolderDescriptor& folder, bool bundleFirst) {
    if (folder.fd < 0 || (kept.size() >= kPlaceFolders && !bundleFirst)) return;
    auto it = kept.try_emplace(Std(target));
    if (!it.second) return;
    if (folder.looked) {
        it.first->second = {folder.looked, folder.fd};
        return;
    }
    const int copy = ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        kept.erase(it.first);
        return;
    }
    it.first->second = {OwnedDescriptor(copy), copy};
}

// The most reports the walk holds while a bundle travels.
constexpr size_t kHeldReports = 1024;
// The most it holds while the bundle being filled goes on past folders of
// copies to be compared: more, as handling that bundle waits for its reply.
constexpr size_t kHeldReportsSpanning = 2048;

// Gives a file (no link) whose lstat is st the owner's write bit or takes
// every write bit away, as CZQFile::SetFileReadWrite and SetFileReadOnly do,
// without a change when its mode already is so; true when it changed it.
bool SetWritable(const CZQString& path, const struct stat& st, bool writable) {
    const mode_t mode = st.st_mode & 07777;
    const mode_t wanted = writable ? (mode | 0200) : (mode & ~static_cast<mode_t>(0222));
    return wanted != mode && ::chmod(Std(path).c_str(), wanted) == 0;
}

// Whether a check-out of the row's file was made on the computer named (one
// recorded without a computer counts as its) into folder: compared ignoring
// case where folder has no "/" or names a drive (":"), else exactly; a "/"
// or "\" at the end of either does not count.
bool CheckedOutInto(const CMOXFileListObj& row, const CZQString& computer, const CZQString& folder) {
    if (!row.m_checkoutComputer.IsEmpty() && row.m_checkoutComputer.Compare(computer, true) != 0) return false;
    if (row.m_checkoutLocation.IsEmpty() || folder.IsEmpty()) return false;
    CZQString recorded = row.m_checkoutLocation;
    CZQString local = folder;
    recorded.TrimRightAscii("/\\");
    local.TrimRightAscii("/\\");
    const bool ignoreCase = local.Find(CZQString("/")) < 0 || local.Find(CZQString(":")) >= 0;
    return recorded.Compare(local, ignoreCase) == 0;
}

}  // namespace

CMOXTransferChannel::~CMOXTransferChannel() = default;

bool CMOXTransferChannel::SendRequest(CZQRequest&, uint8_t& status, CZQString& errorText, bool) {
    status = kCmdStatusOK;
    errorText = CZQString();
    return true;
}

bool CMOXTransferChannel::ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply,
                                       uint8_t& status, CZQString& errorText, bool bundle) {
    return Exchange(request, reply, status, errorText, bundle);
}

CMOXTransferEngine::CMOXTransferEngine(CMOXTransferChannel& channel, CMOXTransferContext context)
    : m_channel(channel), m_context(std::move(context)) {}

CMOXTransferEngine::~CMOXTransferEngine() = default;

void CMOXTransferEngine::Notify(const CMOXTransferEvent& event) const {
    // Judged once, as it is reported (not again when a held report goes out).
    if (!m_rowStates.empty() && !m_releasingHeld &&
        (event.kind == CMOXTransferEvent::kError || event.kind == CMOXTransferEvent::kServerError))
        NoteRowFailure(event);
    // While a bundle travels, what the walk reports waits until that bundle
    // is handled: the front end hears everything in the order of the work
    // done one bundle after the other.
    if (Holding()) {
        if (m_context.notify) {
            HeldEvent& held = HoldNext();
            if (&event == &m_fileEvent && held.fileLine) {
                // A file's line over an earlier one: its other members are
                // as new in both.
                held.event.kind = event.kind;
                held.event.outcome = event.outcome;
                held.event.path = event.path;
                held.event.version = event.version;
                held.event.text = event.text;
                held.event.unlisted = event.unlisted;
            } else {
                held.event = event;
                held.fileLine = &event == &m_fileEvent;
            }
            held.announce = false;
        }
        return;
    }
    if (m_context.notify) m_context.notify(event);
}

CMOXTransferEngine::HeldEvent& CMOXTransferEngine::HoldNext() const {
    if (m_heldCount == m_held.size()) m_held.emplace_back();
    HeldEvent& held = m_held[m_heldCount++];
    held.folder = m_folderStarts.size();
    held.deletes = false;
    return held;
}

void CMOXTransferEngine::CountDone(int64_t size) {
    if (Holding()) {
        m_heldDoneBytes = ZQAddByteCount(m_heldDoneBytes, size);
        ++m_heldDoneFiles;
        // A walk past many files whose bundle is still out (an update of a
        // few files among many current ones) holds no more than this many
        // reports: the bundle in flight is done first.
        if (m_heldCount >= (Spanning() ? kHeldReportsSpanning : kHeldReports)) DrainBundle();
        return;
    }
    m_doneBytes = ZQAddByteCount(m_doneBytes, size);
    ++m_doneFiles;
}

void CMOXTransferEngine::Error(const std::string& text, const CZQString& path) const {
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kError;
    event.text = Z(text);
    event.path = path;
    Notify(std::move(event));
}

void CMOXTransferEngine::ServerError(uint8_t status, const CZQString& text, const CZQString& path,
                                     const CZQString& branch, uint32_t members, const CZQString& file) const {
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kServerError;
    event.members = members;
    event.file = file;
    event.status = status;
    event.text = text;
    event.path = path;
    event.branch = branch;
    Notify(std::move(event));
}

void CMOXTransferEngine::FileLine(CMOXTransferEvent::Outcome outcome, const CZQString& path,
                                  const CZQString& version, const CZQString& text, bool unlisted) const {
    // The report borrows the texts for the call (a copy of a borrowed text
    // is an own one): no copy is made for the many receivers that keep none.
    CMOXTransferEvent& event = m_fileEvent;
    event.kind = CMOXTransferEvent::kFile;
    event.outcome = outcome;
    Lend(event.path, path);
    Lend(event.version, version);
    // Most lines have no text: an empty one stays as it is.
    if (!text.IsEmpty() || !event.text.IsEmpty()) Lend(event.text, text);
    event.unlisted = unlisted;
    Notify(event);
}

CMOXLocalCopyPolicy CMOXTransferEngine::CopyPolicy(bool workingFolder) const {
    CMOXLocalCopyPolicy policy;
    policy.force = m_options.force;
    policy.forceReplacesLocalCopies = m_options.forceReplacesLocalCopies;
    policy.overwrite = m_options.writable;
    policy.recordsTellOwnFiles = workingFolder;
    policy.sameTextIsCurrent = m_options.sameTextIsCurrent;
    policy.keepChangedUnlisted = m_options.keepChangedUnlisted;
    return policy;
}

bool CMOXTransferEngine::Ask(CMOXTransferAsk question, const CZQString& path) {
    // After a cancel nothing more is asked, and the local copy stays.
    if (m_cancelled || !m_context.ask) return false;
    // The question comes after the earlier bundles are done; a run that
    // stopped there asks nothing more.
    if ((m_inFlight || Spanning()) && !DrainBundleAndGoOn()) return false;
    // And after the rewrites behind them: the front end may look.
    SettleWritesBehind();
    return m_context.ask(question, path);
}

bool CMOXTransferEngine::AskAbout(CMOXTransferQuestion& question) {
    DrainBundle();
    const bool modified = question.kind == CMOXTransferAsk::kReplaceModified;
    if (!m_context.askAbout) {
        if (question.checkedOut && m_context.askCheckedOut) {
            if (m_cancelled) return false;
            SettleWritesBehind();
            return m_context.askCheckedOut(question.localPath, modified);
        }
        return Ask(question.kind, question.localPath);
    }
    if (m_cancelled) return false;
    SettleWritesBehind();
    return m_context.askAbout(question);
}

void CMOXTransferEngine::StartGet(const CMOXGetOptions& options) {
    m_options = options;
    // A version named is the version got, and the one the metadata then
    // records and local copies are judged by, whatever basis the caller
    // left at its default (the latest).
    if (m_options.basis == CMOXGetBasis::kLatest && !m_options.version.IsEmpty())
        m_options.basis = CMOXGetBasis::kVersion;
    m_newFileMode = CZQFile::NewFileMode();
    // A local copy read and found as its line says is marked so, so that a
    // copied working folder is read once, not on every get; not in a run
    // that may replace current copies (forced, or by their line ends).
    m_local.MarkCheckedFiles(!m_options.force && !m_options.eolGiven);
    m_parking.reset(new ZQTempJournal::Parking());
}

bool CMOXTransferEngine::Get(const std::vector<CZQString>& items, const CMOXGetOptions& options) {
    StartGet(options);
    if (!m_options.localDirectory.IsEmpty() && !m_options.repository.IsEmpty() && !m_options.branch.IsEmpty()) {
        CMOXClientHiddenFile target(m_options.localDirectory);
        m_newTarget = !target.DoesHiddenFileExist();
    }
    bool ok = true;
    // An item that failed (each failure said) leaves the next ones to be
    // got, unless the caller stops at it; a run that must stop (cancelled,
    // the connection lost, nothing written) stops there.
    for (size_t i = 0; i < items.size() && (i == 0 || !Stopping()) && (ok || !m_options.stopAtFailedItem);
         ++i) {
        if (!GetItem(items[i])) ok = false;
        // An item that ended early leaves its last bundle to be handled.
        if (!DrainBundle()) ok = false;
        m_bundleFailed = false;
    }
    return EndGet(ok);
}

bool CMOXTransferEngine::EndGet(bool ok) {
    // Files made ahead for contents that did not come go (they have no names).
    ZQUnnamedFiles::Discard();
    // An item's walk that stopped early reports what it passed over here.
    if (m_passedUnreported) NotifyProgress();
    if (!SettleWritesBehind()) ok = false;
    if (!FlushMetadata()) ok = false;
    m_parking.reset();
    if (!FlushNewMetadata()) ok = false;
    if (m_cancelled) ok = false;
    m_local.MarkCheckedFiles(false);
    return ok && !m_itemNotFound;
}

bool CMOXTransferEngine::IsInsideTargetRoot(const CZQString& folder, int openedFd) {
    if (folder == m_targetRoot) return true;
    const std::string_view root(m_targetRoot.GetSafeStringPtr(), m_targetRoot.GetLength()),
        path(folder.GetSafeStringPtr(), folder.GetLength());
    if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    if (root != m_insideRoot) {
        m_insideRoot = root;
        m_insideFolders.Clear();
    }
    if (m_insideFolders.Has(path)) return true;
    // A listing names a folder's parent before it: checking each folder's
    // every component again would cost the square of the depth in lookups,
    // each one walking the whole path. Only folders opened as folders are
    // remembered (see RememberInside), so a name that a link took meanwhile
    // is looked at again.
    CZQString checked;
    const size_t slash = path.rfind('/');
    const bool parentKnown = slash > root.size() && m_insideFolders.Has(path.substr(0, slash));
    // Open as a folder without following its name: the name alone is left.
    const std::string_view name = path.substr(slash + 1);
    if (parentKnown && openedFd >= 0) return ZQIsSafeRelativeName(name.data(), name.size(), true);
    const bool inside =
        parentKnown ? CMOXLocalFiles::JoinInsideWithoutLinks(Z(std::string(path.substr(0, slash))),
                                                             Z(std::string(name)), checked, false)
                    : CMOXLocalFiles::JoinInsideWithoutLinks(m_targetRoot, Z(std::string(path.substr(root.size() + 1))),
                                                             checked, false);
    return inside;
}

void CMOXTransferEngine::RememberInside(const CZQString& folder, int fd) {
    if (fd >= 0 && std::string_view(m_targetRoot.GetSafeStringPtr(), m_targetRoot.GetLength()) == m_insideRoot)
        m_insideFolders.Add(std::string_view(folder.GetSafeStringPtr(), folder.GetLength()));
}

bool CMOXTransferEngine::MapIntoLocalDirectory(const CZQString& repositoryPath, const CZQString& serverRepo,
                                               CZQString& folder) {
    if (!MapFullRepositoryIntoClientFullDirectory(repositoryPath, serverRepo, m_options.localDirectory, folder)) {
        Error("Cannot map into client directory from repository" + Printable(Std(repositoryPath)) + ".");
        return false;
    }
    folder = TrimSlashes(folder);
    m_targetRoot = TrimSlashes(m_options.localDirectory);
    return true;
}

void CMOXTransferEngine::LocalChanged() {
    if (m_lookAhead) m_lookAhead->Changed();
}

void CMOXTransferEngine::LocalChanged(const CZQString& folder) {
    if (m_lookAhead) m_lookAhead->Changed(Std(folder));
}

bool CMOXTransferEngine::Stopping() {
    if (!m_cancelled && m_context.cancelled && m_context.cancelled()) m_cancelled = true;
    return m_cancelled || m_cannotWrite || m_exchangeFailed || m_refusalEnded;
}

bool CMOXTransferEngine::WalkStopped() {
    if (!m_undoRun && !m_walkStopped && m_checkin.stopped && m_checkin.stopped()) m_walkStopped = true;
    return m_walkStopped;
}

bool CMOXTransferEngine::FollowServerRename(const CZQString& localPath, bool exists, uint32_t archiveId,
                                            const CZQString& serverPath) {
    // The local copies it renames or removes may be the earlier bundles'
    // targets; a run that stopped there follows nothing more.
    if ((m_inFlight || Spanning()) && !DrainBundleAndGoOn()) return false;
    // So may the folders whose rewrites run behind: their lines are read
    // and written here.
    if (!SettleWritesBehind()) return false;
    auto failed = [&](const CMOXLocalRename& what) {
        if (!m_context.askLocal) return true;
        CMOXLocalQuestion question;
        question.kind = what.result == CMOXLocalRename::kNotRenamed ? CMOXLocalQuestion::kRenameFailed
                                                                    : CMOXLocalQuestion::kCleanupFailed;
        question.path = what.oldPath;
        question.newPath = localPath;
        question.serverPath = serverPath;
        question.errorText = what.errorText;
        if (m_context.askLocal(question) != kCmdStatusCancelled) return true;
        m_cancelled = true;
        return false;
    };
    bool deleteMode = exists, wasWritable = false;
    std::string lines;
    CMOXLocalRename done;
    const bool found = m_local.HandleRenameDeleteLocalFile(localPath, deleteMode, wasWritable, archiveId,
                                                           m_options.comparisonMethod, m_options.quiet, lines, &done,
                                                           failed);
    if (!lines.empty()) {
        AnnounceRepository(MOXPathUtils::FolderOf(serverPath));
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kText;
        event.text = Z(lines);
        Notify(std::move(event));
    }
    static const CMOXTransferEvent::Outcome kOutcomes[] = {
        CMOXTransferEvent::kSkipped,  CMOXTransferEvent::kRenamed,        CMOXTransferEvent::kNotRenamed,
        CMOXTransferEvent::kDeleted,  CMOXTransferEvent::kUnableToDelete, CMOXTransferEvent::kNotDeleted};
    if (done.result != CMOXLocalRename::kNothing) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kLocalRename;
        event.outcome = kOutcomes[done.result];
        event.path = localPath;
        event.text = done.oldPath;
        Notify(std::move(event));
    }
    return found;
}

uint8_t CMOXTransferEngine::SwitchFolder(CMOXCachedClientHiddenFile& cache, const CZQString& folder,
                                         const CZQString& branch, const CZQString& repository,
                                         const CZQString& mainlineId, uint32_t branchRepoId) {
    if (cache.IsForBranchAndRepoUpdateIfNeeded(branch, repository, mainlineId, branchRepoId)) return kCmdStatusOK;
    // A question answered may have changed anything.
    struct Changed {
        CMOXTransferEngine& engine;
        ~Changed() { engine.LocalChanged(); }
    } changed{*this};
    if (!m_context.askLocal) {
        // Another repository's folder (not another branch's of this one) is
        // never switched unasked: its lines are that repository's record of
        // its files.
        CZQString heldBranch, heldRepository;
        if (cache.GetMOXBranchAndRepository(heldBranch, heldRepository) && !heldRepository.IsEmpty() &&
            heldRepository.Compare(repository, true) != 0) {
            RefuseAnotherRepositorysFolder(folder, heldRepository, repository);
            m_refusedAnothersFolder = true;
            return kCmdStatusClientFailure;
        }
        return cache.SetWorkingDirectorySwitch(branch, repository, mainlineId, branchRepoId)
                   ? static_cast<uint8_t>(kCmdStatusOK)
                   : static_cast<uint8_t>(kCmdStatusClientFailure);
    }
    DrainBundle();
    SettleWritesBehind();
    CMOXLocalQuestion question;
    question.kind = CMOXLocalQuestion::kSwitchFolder;
    question.path = folder;
    question.metadata = &cache;
    question.branch = branch;
    question.repository = repository;
    question.mainlineId = mainlineId;
    question.branchRepoId = branchRepoId;
    const uint8_t status = m_context.askLocal(question);
    if (status == kCmdStatusCancelled) {
        m_cancelled = true;
        m_switchDeclined = true;
    }
    return status;
}

CMOXHiddenFileBatch* CMOXTransferEngine::Metadata(const CZQString& folder) {
    if (folder.IsEmpty() || !m_options.metadataFiles) return nullptr;
    if (m_metadata && m_metadata->GetWorkingDir() == folder) return m_metadata.get();
    if (m_metadata) m_metadata->LastFlushNext();
    // A batch whose folder could not be reached as a folder is not written.
    if (m_metadata && m_metadata.get() == m_unreachable) MetadataFolderUnreachable();
    // The journal the last folder's flush empties moves here, to be this
    // folder's (one whose metadata file is still to be made needs none),
    // through the descriptor its batch takes (opened now when none was kept).
    const bool makesFile = m_newMetadata.count(Std(folder)) != 0;
    int nextFd = makesFile ? -1 : KeptDescriptorOf(folder);
    if (!makesFile && nextFd < 0) {
        nextFd = ::open(Std(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (nextFd >= 0) m_placeFolders[Std(folder)] = {OwnedDescriptor(nextFd), nextFd};
    }
    // A folder whose last rewrite still runs behind (by its name or another)
    // is read once that is done.
    if (m_behind.Holds(Std(folder), nextFd)) SettleWritesBehind();
    if (m_parking && m_metadata) {
        // In a get the last folder's rewrite runs behind while this one's
        // files are placed (its journal keeps what the run meant to write
        // there until the rewrite settles it); the journal it empties waits
        // there for the next folder that needs one. A failure is told at
        // the next folder, or when the get waits for them. Under the fault
        // switch each is waited for, so that what it counts comes in one
        // order.
        ReportWritesBehind();
        m_behind.Hand(std::move(m_metadata));
        if (tmoxfault::Armed()) SettleWritesBehind();
    } else {
        const ZQTempJournal::Passing passing(nextFd >= 0 ? Std(folder) : std::string(), nextFd);
        FlushMetadata();
    }
    auto made = m_newMetadata.find(Std(folder));
    if (made != m_newMetadata.end()) {
        m_metadata = std::move(made->second);
        m_newMetadata.erase(made);
        m_newMetadataFolders.erase(Std(folder));
        UseKeptDescriptor(*m_metadata, folder);
        m_unreachable = m_metadata->FolderDescriptor() < 0 ? m_metadata.get() : nullptr;
        return m_metadata.get();
    }
    m_metadata.reset(new CMOXHiddenFileBatch(folder));
    UseKeptDescriptor(*m_metadata, folder);
    // Written through that descriptor alone: a folder that cannot be opened
    // as one (a link put in its place, or nothing) is not written by its
    // path.
    m_unreachable = m_metadata->FolderDescriptor() < 0 ? m_metadata.get() : nullptr;
    // Each rewrite goes to a temporary file renamed over the old one, so a
    // process that dies at any point leaves the old or the new file whole.
    // Rewrites are not fsynced: a sync per folder costs more than the files
    // themselves on a disk, and the placed files are not synced either. After
    // a power loss, file systems that commit a rename over an existing file
    // only with its data (ext4, btrfs) keep the old or the new file; the
    // worst case elsewhere is a file with fewer lines, whose files the next
    // run compares with the server's bytes or fetches again.
    m_metadata->SetSyncOnWrite(false);
    m_metadata->SetNewFileMode(m_newFileMode);
    // The folder's metadata file as its cache read it serves while unchanged.
    m_metadata->StartFrom(m_local);
    return m_metadata.get();
}

void CMOXTransferEngine::UseKeptDescriptor(CMOXHiddenFileBatch& batch, const CZQString& folder) {
    auto kept = m_placeFolders.find(Std(folder));
    if (kept != m_placeFolders.end()) {
        batch.UseFolderDescriptor(std::move(kept->second.first), kept->second.second);
        m_placeFolders.erase(kept);
        return;
    }
    // Never through a link as its last component (a folder that became one
    // is written by path, as the walk's check left it).
    const int fd = ::open(Std(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) batch.UseFolderDescriptor(OwnedDescriptor(fd), fd);
}

int CMOXTransferEngine::KeptDescriptorOf(const CZQString& folder) const {
    auto kept = m_placeFolders.find(Std(folder));
    if (kept != m_placeFolders.end()) return kept->second.second;
    return m_metadata && m_metadata->GetWorkingDir() == folder ? m_metadata->FolderDescriptor() : -1;
}

bool CMOXTransferEngine::MetadataFailed(const std::string& folder, int error) {
    // A file of the journal's name that is not one leaves this folder alone
    // as it is (said once, by the journal); the other folders go on.
    if (error == ZQTempJournal::kNotAJournal) {
        m_journalInTheWay = true;
        return false;
    }
    // A folder that cannot be written (a full disk, a quota) is named with its cause.
    if (!FolderCannotBeWritten(error)) return MetadataNotWritten();
    return MetadataNotWritten(" in " + Printable(folder) + " (" + CauseOf(error) + ")");
}

bool CMOXTransferEngine::MetadataFolderMoved(const std::string& folder) {
    // That folder alone: the other folders go on.
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kError;
    event.status = kCmdStatusCannotEditHiddenFile;
    event.text = Z("Cannot update the metadata file of the working directory in " + Printable(folder) +
                   " (the folder was moved, or replaced by a symbolic link, while the run went on).");
    Notify(std::move(event));
    return false;
}

bool CMOXTransferEngine::MetadataFolderUnreachable() {
    const std::string folder = Std(m_metadata->GetWorkingDir());
    const bool anything = m_metadata->Pending() > 0 || m_metadata->MakesFile();
    m_metadata.reset();
    m_unreachable = nullptr;
    return !anything || MetadataFolderMoved(folder);
}

bool CMOXTransferEngine::FlushMetadata() {
    errno = 0;
    if (m_metadata && m_metadata.get() == m_unreachable) return MetadataFolderUnreachable();
    if (!m_metadata || m_metadata->Flush()) return true;
    return MetadataFailed(Std(m_metadata->GetWorkingDir()), errno);
}

bool CMOXTransferEngine::SettleWritesBehind() {
    bool ok = true;
    for (const CMOXMetadataWriteBehind::Failure& failure : m_behind.Wait())
        ok = MetadataFailed(failure.folder, failure.error) && ok;
    return ok;
}

void CMOXTransferEngine::ReportWritesBehind() {
    for (const CMOXMetadataWriteBehind::Failure& failure : m_behind.TakeFailures())
        MetadataFailed(failure.folder, failure.error);
}

bool CMOXTransferEngine::CreateMetadataWithLines(const CZQString& folder, const CZQString& branch,
                                                 const CZQString& repository, const CZQString& mainlineId,
                                                 uint32_t branchRepoId, int folderFd) {
    std::unique_ptr<CMOXHiddenFileBatch> meta(new CMOXHiddenFileBatch(folder));
    // Not fsynced, as the rewrites (see Metadata): after a power loss the
    // file may be missing, and the next get of the folder makes it again.
    meta->SetSyncOnWrite(false);
    if (!meta->CreateOnFlush(branch, repository, mainlineId, branchRepoId, m_newFileMode)) return false;
    if (m_metadata && m_metadata->GetWorkingDir() == folder) {
        FlushMetadata();
        m_metadata.reset();
    }
    m_newMetadata[Std(folder)] = std::move(meta);
    // The folder as it was made, for a file made at the end of the run.
    struct stat made;
    if (folderFd >= 0 && ::fstat(folderFd, &made) == 0)
        m_newMetadataFolders[Std(folder)] = {made.st_dev, made.st_ino, m_targetRoot};
    else
        m_newMetadataFolders.erase(Std(folder));
    return true;
}

bool CMOXTransferEngine::FlushNewMetadata() {
    // The folders left here had no file placed. Once a local write failed
    // (said then) they are left without one, as the next get makes it;
    // otherwise a failure is said once, and ends the writing.
    bool ok = true;
    while (!m_newMetadata.empty() && !m_cannotWrite) {
        const std::string folder = m_newMetadata.begin()->first;
        std::unique_ptr<CMOXHiddenFileBatch> meta = std::move(m_newMetadata.begin()->second);
        m_newMetadata.erase(m_newMetadata.begin());
        // Made through a descriptor of the folder as it was made, never by
        // its path: a folder moved away or replaced by a link since gets
        // nothing.
        const auto made = m_newMetadataFolders.find(folder);
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || made == m_newMetadataFolders.end() ||
            !FolderAsWalked(made->second.root, meta->GetWorkingDir(), made->second.dev, made->second.ino,
                            fd)) {
            if (fd >= 0) ::close(fd);
            ok = MetadataFolderMoved(folder);
            continue;
        }
        meta->UseFolderDescriptor(OwnedDescriptor(fd), fd);
        errno = 0;
        if (meta->Flush()) continue;
        const int error = errno;
        if (error == ZQTempJournal::kNotAJournal) {
            ok = false;
            continue;
        }
        ok = FolderCannotBeWritten(error) ? MetadataNotWritten(" in " + Printable(Std(meta->GetWorkingDir())) + " (" +
                                                               CauseOf(error) + ")")
                                          : MetadataNotWritten();
    }
    m_newMetadata.clear();
    m_newMetadataFolders.clear();
    return ok;
}

bool CMOXTransferEngine::MetadataNotWritten(const std::string& where) {
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kError;
    event.status = kCmdStatusCannotEditHiddenFile;
    event.text = Z("Cannot update the metadata file of the working directory" + (where.empty() ? "." : where + "."));
    Notify(std::move(event));
    m_cannotWrite = true;
    return false;
}

bool CMOXTransferEngine::ResolveItem(const CZQString& item, CZQString& serverRepo, CZQString& fileName) {
    if (!DistributeServerFileAndRepoNames(m_options.repository, item, serverRepo, fileName) || serverRepo.IsEmpty()) {
        Error("Cannot find repository information.");
        return false;
    }
    serverRepo = TrimSlashes(serverRepo);
    if (m_workingBranch.IsEmpty()) {
        m_workingBranch = m_options.branch;
        if (m_workingBranch.IsEmpty()) {
            CZQString cwd, repo;
            if (zq_getcwd(cwd)) CMOXClientHiddenFile(cwd).GetMOXBranchAndRepository(m_workingBranch, repo);
        }
        if (m_workingBranch.IsEmpty()) GetMainlineBranchFromFullRepoPath(serverRepo, m_workingBranch);
    }
    return true;
}

void CMOXTransferEngine::FillListRequest(CMOXRequestGetFileList& ask, const CZQString& serverRepo,
                                         const CZQString& fileName) const {
    ask.m_recursive = m_options.recursive ? 1 : 0;
    ask.m_secondFlag = 1;
    ask.m_thirdFlag = 0;
    ask.m_repository = serverRepo;
    ask.m_fileName = fileName;
    ask.m_branch = m_workingBranch;
}

bool CMOXTransferEngine::ReportNotFound(const CMOXFileList& list, const CZQString& serverRepo,
                                        const CZQString& fileName) {
    if (fileName.IsEmpty()) return false;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXFileListObj* row = list.FetchMOXFileListObjAt(i);
        if (row && !row->IsRepository()) return false;
    }
    return ReportNotFound(serverRepo, fileName);
}

bool CMOXTransferEngine::ReportNotFound(const CMOXPackedFileList& list, const CZQString& serverRepo,
                                        const CZQString& fileName) {
    if (fileName.IsEmpty()) return false;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (!list.IsRepositoryAt(i)) return false;
    return ReportNotFound(serverRepo, fileName);
}

bool CMOXTransferEngine::ReportNotFound(const CZQString& serverRepo, const CZQString& fileName) {
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kNotFound;
    event.path = serverRepo;
    event.text = fileName;
    Notify(std::move(event));
    m_itemNotFound = true;
    return true;
}

// What the walk of one item's listing keeps from row to row.
struct CMOXTransferEngine::ItemWalk {
    ItemWalk(const ItemListing& listing, CMOXLookAhead& ahead) : listing(listing), ahead(ahead) {}
    const ItemListing& listing;
    CMOXLookAhead& ahead;
    // The row the walk is at, and for a folder row the folder as the look
    // worked it out (null: the walk works it out itself).
    CMOXLookAhead::Row* look = nullptr;
    CMOXLookAhead::Folder* resolved = nullptr;
    // The current folder as read ahead, while nothing changed it since.
    std::shared_ptr<CMOXLookAhead::Folder> looked;
    bool LookedFresh() const { return looked && ahead.Fresh(*looked, looked->changes); }

    bool failed = false;
    bool haveTarget = false, inWorkDir = false, removedRepo = false, haveRoot = false;
    bool fileLooked = false;  // the file row was looked at (its folder was entered)
    CZQString target;
    std::string targetName;  // target's bytes
    std::string refusedRepo;
    FolderDescriptor targetFd;
    // A file entry's local path, joined in the folder's buffer (the
    // folder's part put in once), and the version its metadata line records.
    CMOXLocalFiles::FolderJoin join;
    CZQString localPath;
    CZQString localVersion;
};

// A file entry left without queueing its download (current, skipped,
// refused) is done with when its turn ends; a queued one when placed.
// Files passed over are reported together: when the walk enters another
// folder, once a bundle's count of them is due, before a bundle goes out
// and at the end (an event per file cost a tenth of a no-op's own work).
struct CMOXTransferEngine::PassedOver {
    CMOXTransferEngine& engine;
    int64_t size = -1;  // -1: no file entry, or queued
    ~PassedOver() {
        if (size < 0) return;
        engine.CountDone(size);
        if (++engine.m_passedUnreported >= engine.m_options.bundleMaxMembers) engine.NotifyProgress();
    }
};

bool CMOXTransferEngine::GetItem(const CZQString& item) {
    // The walk settles what killed runs left in each folder it comes to
    // (their temporaries once it knows the folder's listed names): its
    // reads of metadata files leave that to it.
    const CMOXClientHiddenFile::LeaveKilledRuns leave;
    ItemListing listing;
    bool listed = false;
    if (!ListItem(item, listing, listed)) return listed;
    if (!AskFoldersFirst(listing)) return false;
    return WalkListing(listing);
}

bool CMOXTransferEngine::WalkListing(ItemListing& listing) {
    // The rows and the folders coming next are read ahead on threads of
    // their own (CMOXLookAhead), each folder row's local folder named as
    // the walk names it, with its metadata file where the walk reads it (a
    // working folder of the item).
    CMOXLookAhead ahead(*listing.list, LookResolver(listing), m_options.historicNames);
    struct Looking {
        CMOXLookAhead*& at;
        ~Looking() { at = nullptr; }
    } looking{m_lookAhead};
    m_lookAhead = &ahead;

    ItemWalk walk(listing, ahead);
    for (uint32_t i = 1; i <= listing.list->GetCount() && !Stopping(); ++i) {
        CMOXLookAhead::Row& look = ahead.Take(i);
        if (!look.fetched) continue;
        PassedOver passed{*this};
        walk.look = &look;
        WalkStep step;
        if (look.row.IsRepository()) {
            step = EnterFolder(walk, i);
        } else {
            passed.size = look.row.m_size;
            bool queued = false;
            // A given row's reports that name no file are its own.
            const uint32_t row = i <= listing.rows.size() ? listing.rows[i - 1] : 0;
            m_walkRow = row;
            walk.fileLooked = false;
            step = GetListedFile(walk, queued);
            m_walkRow = 0;
            if (queued) passed.size = -1;
            // Left as it is, current or removed: done with.
            if (row && walk.fileLooked && !queued) RowDone(row);
        }
        if (step == WalkStep::kAbandon) {
            // Given rows whose folder the user would not switch: the run
            // goes on with the next rows, so the walk lets go of its folder.
            if (listing.given && m_switchDeclined) FinishGivenRows(walk);
            return false;
        }
        if (step == WalkStep::kEndWalk) break;
    }
    return listing.given ? FinishGivenRows(walk) : FinishItem(walk);
}

bool CMOXTransferEngine::ListItem(const CZQString& item, ItemListing& listing, bool& result) {
    const CMOXGetOptions& o = m_options;
    result = false;
    CZQString& serverRepo = listing.serverRepo;
    CZQString& fileName = listing.fileName;
    if (!ResolveItem(item, serverRepo, fileName)) return false;
    CZQString fullPath = serverRepo;
    if (!fileName.IsEmpty()) {
        fullPath += "/";
        fullPath += fileName;
    }
    listing.fullPath = TrimSlashes(fullPath);

    const bool byLabelOrTime = o.basis == CMOXGetBasis::kLabel || o.basis == CMOXGetBasis::kTimestamp;
    listing.latest = o.basis == CMOXGetBasis::kLatest || o.basis == CMOXGetBasis::kVersion;
    listing.removalMode = byLabelOrTime ? !o.includeRemoved : o.basis != CMOXGetBasis::kState;
    listing.keepRemovedRepos = o.includeRemoved && byLabelOrTime;

    CMOXRequestGetFileList ask;
    FillListRequest(ask, serverRepo, fileName);
    if (o.basis == CMOXGetBasis::kTimestamp) ask.m_timestamp = o.timestamp;
    if (o.basis == CMOXGetBasis::kLabel) ask.m_label = o.label;
    if (o.basis == CMOXGetBasis::kState) ask.m_stateId = static_cast<uint32_t>(o.stateId);
    if (listing.latest) ask.m_tenthFlag = 1;
    ask.m_eighthFlag = (m_newTarget && !listing.keepRemovedRepos) ? 0 : 1;  // include removed entries
    ask.m_number = 27;

    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.Exchange(ask, listing.reply, status, errorText, false);
    listing.answer = dynamic_cast<CMOXRequestGetFileListResp*>(listing.reply.get());
    if (!sent || !listing.answer) {
        ServerError(status, errorText, serverRepo, m_workingBranch);
        return false;
    }
    // The listing stays in its wire form: each row is read when its turn
    // comes, into the one row below.
    CMOXPackedFileList* list = listing.list = listing.answer->GetPackedFileList();
    if (!list) {
        ServerError(kCmdStatusGeneralError, errorText, serverRepo, m_workingBranch);
        return false;
    }
    // Another item may still be found; the run fails at its end.
    if (ReportNotFound(*list, serverRepo, fileName)) {
        result = true;
        return false;
    }
    listing.mainlineId = &listing.answer->m_resultText;
    if (o.basis == CMOXGetBasis::kVersion && list->GetCount() > 2) {
        Error("-v option cannot be used for multiple files.");
        return false;
    }
    if (o.cloaks) CMOXLocalFiles::FilterCloakedItemsOutOfList(*o.cloaks, o.userName, m_workingBranch, serverRepo, *list);

    uint32_t listedFiles = 0;
    int64_t listedBytes = 0;
    list->CountFiles(listedFiles, listedBytes);
    m_listedFiles += listedFiles;
    m_listedBytes = ZQAddByteCount(m_listedBytes, listedBytes);
    NotifyProgress();

    // The look's folder is the walk's own unless a NUL in these names made
    // its copies of them shorter.
    listing.lookExact = Std(o.localDirectory).find('\0') == std::string::npos &&
                        Std(serverRepo).find('\0') == std::string::npos;
    return true;
}

bool CMOXTransferEngine::AskFoldersFirst(ItemListing& listing) {
    // The front end's folder questions come before anything of the listing
    // travels.
    if (m_context.askCreateFolder && m_context.askFoldersFirst &&
        !AskListedFolders(*listing.list, listing.serverRepo, listing.keepRemovedRepos,
                          listing.folderAnswers)) {
        // What earlier items queued is still placed.
        if (m_bundle) SendBundle();
        DrainBundle();
        m_cancelled = true;
        return false;
    }
    return true;
}

std::function<bool(const CMOXFileListObj&, std::string&, bool&)> CMOXTransferEngine::LookResolver(
    const ItemListing& listing) const {
    const std::string lookDirectory = Std(m_options.localDirectory), lookRepository = Std(listing.serverRepo);
    return [mapFrom = Z(lookRepository), mapInto = Z(lookDirectory), byDirectory = !lookDirectory.empty(),
            keepRemovedRepos = listing.keepRemovedRepos, mapped = CZQString(), workDir = std::string()](
               const CMOXFileListObj& row, std::string& folder, bool& metadata) mutable {
        // Worked out in kept buffers, as the walk does (FolderTarget).
        workDir.clear();
        if (const CZQString* recorded = row.GetCheckoutWorkDir()) {
            workDir.assign(recorded->GetSafeStringPtr(), recorded->GetLength());
            TrimSlashesInPlace(workDir);
        }
        if (byDirectory) {
            if (!MapFullRepositoryIntoClientFullDirectory(row.m_repositoryPath, mapFrom, mapInto, mapped))
                return false;
            folder.assign(mapped.GetSafeStringPtr(), mapped.GetLength());
        } else {
            if (workDir.empty()) return false;
            folder.assign(workDir);
        }
        TrimSlashesInPlace(folder);
        metadata = !workDir.empty() && workDir == folder &&
                   (!(row.m_flags & CMOXFileListObj::kFlagRemoved) || keepRemovedRepos);
        return FitsAsPath(folder);
    };
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::EnterFolder(ItemWalk& walk, uint32_t i) {
    const ItemListing& listing = walk.listing;
    CMOXLookAhead::Row& look = *walk.look;
    const CMOXFileListObj* const row = &look.row;
    if (m_passedUnreported) NotifyProgress();
    if (i == 1 && listing.latest && !listing.given &&
        listing.fullPath.Compare(row->m_repositoryPath, !listing.list->IsCaseSensitive()) == 0)
        m_wholeRepository = true;
    if (m_bundle && !LeaveFolder()) walk.failed = true;
    walk.haveTarget = false;
    LeaveKilledRunsFolder(walk.targetFd.fd);
    walk.targetFd.Close();
    walk.ahead.Retire(std::move(walk.looked));
    // The folder as the look worked it out, which is what the lines of
    // FolderTarget would give (the look passes over a folder it cannot name).
    walk.resolved = listing.lookExact ? look.folder.get() : nullptr;
    // A folder that cannot be placed is refused once, with the folders
    // below it; every other entry goes on.
    const std::string_view repoPath(row->m_repositoryPath.GetSafeStringPtr(),
                                    row->m_repositoryPath.GetLength());
    const std::string& refusedRepo = walk.refusedRepo;
    if (!refusedRepo.empty() && repoPath.size() > refusedRepo.size() &&
        repoPath.compare(0, refusedRepo.size(), refusedRepo) == 0 && repoPath[refusedRepo.size()] == '/')
        return WalkStep::kNextRow;
    // A folder the user chose to skip, with those below it.
    if (!listing.folderAnswers.empty()) {
        const auto asked = listing.folderAnswers.find(std::string(repoPath));
        if (asked != listing.folderAnswers.end() && asked->second == CMOXFolderAnswer::kSkip) {
            walk.refusedRepo = repoPath;
            return WalkStep::kNextRow;
        }
    }
    // A repository whose files the user may not get: passed over alone.
    if (m_context.mayGetRepository && !m_context.mayGetRepository(row->m_repositoryPath))
        return WalkStep::kNextRow;
    CZQString workDir;
    bool madeHere = false;
    WalkStep step = FolderTarget(walk, *row, workDir);
    if (step == WalkStep::kGoOn) step = OpenFolder(walk);
    if (step == WalkStep::kGoOn) step = MakeMissingFolder(walk, *row, i, madeHere);
    if (step != WalkStep::kGoOn) return step;
    RememberInside(walk.target, walk.targetFd.fd);
    walk.haveTarget = true;
    walk.join.Start(walk.target, walk.targetFd.fd);
    walk.inWorkDir = walk.resolved ? walk.resolved->workingFolder
                                   : !walk.removedRepo && !workDir.IsEmpty() && walk.target == workDir;
    if (!walk.inWorkDir) return WalkStep::kNextRow;
    return ReadFolderMetadata(walk, *row, i, madeHere);
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::RefuseFolder(ItemWalk& walk, const CMOXFileListObj& row,
                                                              const std::string& text, bool withBelow) {
    // The folder the walk leaves is done with first: the run fails, which
    // would leave its files the server no longer has for the next run.
    FinishLeftFolder(walk.target);
    m_local.DropCache();
    walk.inWorkDir = false;
    walk.haveTarget = false;
    Error(text);
    walk.failed = true;
    if (withBelow) walk.refusedRepo.assign(row.m_repositoryPath.GetSafeStringPtr(), row.m_repositoryPath.GetLength());
    return WalkStep::kNextRow;
}

void CMOXTransferEngine::FinishLeftFolder(const CZQString& entered) {
    if (m_local.Cache() && !m_local.Cache()->IsForWorkingDir(entered) && m_wholeRepository &&
        m_local.UnseenCount() && DeleteLocalFiles())
        LocalChanged();
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::FolderTarget(ItemWalk& walk, const CMOXFileListObj& row,
                                                              CZQString& workDir) {
    const CMOXGetOptions& o = m_options;
    const CMOXLookAhead::Folder* const resolved = walk.resolved;
    CZQString& target = walk.target;
    if (!resolved || (!walk.haveRoot && o.localDirectory.IsEmpty()))
        workDir = row.GetCheckoutWorkDir() ? TrimSlashes(*row.GetCheckoutWorkDir()) : CZQString();
    if (!o.localDirectory.IsEmpty()) {
        if (resolved) {
            if (!walk.haveRoot) m_targetRoot = TrimSlashes(o.localDirectory);
        } else if (!MapIntoLocalDirectory(row.m_repositoryPath, walk.listing.serverRepo, target)) {
            walk.failed = true;
            walk.refusedRepo.assign(row.m_repositoryPath.GetSafeStringPtr(),
                                    row.m_repositoryPath.GetLength());
            return WalkStep::kNextRow;
        }
    } else {
        if (!resolved && workDir.IsEmpty()) {
            if (o.recursive) {
                CZQString text;
                MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNoWorkingDirectory, text);
                Error(Std(text) + " [" + Std(row.m_repositoryPath) + "]");
                walk.failed = true;
            }
            return WalkStep::kEndWalk;
        }
        if (!resolved) target = workDir;
        // The item's first folder is its root, wherever the server
        // records the folders of its sub-repositories.
        if (!walk.haveRoot) m_targetRoot = workDir;
    }
    walk.haveRoot = true;
    if (resolved) {
        target.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(resolved->target.data()),
                                     static_cast<unsigned int>(resolved->target.size()));
        walk.targetName.assign(resolved->target);
    } else {
        target = TrimSlashes(target);
        walk.targetName.assign(target.GetSafeStringPtr(), target.GetLength());
        if (!FitsAsPath(walk.targetName))
            return RefuseFolder(walk, row,
                                "Refused a folder name from the server that cannot be placed here: " +
                                    Printable(Std(row.m_repositoryPath)));
    }
    return WalkStep::kGoOn;
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::OpenFolder(ItemWalk& walk) {
    const CZQString& target = walk.target;
    const CMOXLookAhead::Row& look = *walk.look;
    const CMOXLookAhead::Folder* const resolved = walk.resolved;
    // Opened first (never through a link as its last component): a
    // folder open below a folder known to be inside needs no other look.
    // The folder as read ahead, unless the walk may have changed it since.
    if (look.folder && look.folder->fd >= 0 && (resolved || look.folder->target == walk.targetName) &&
        walk.ahead.Fresh(*look.folder, look.folder->changes)) {
        walk.looked = look.folder;
        walk.targetFd.Hold(walk.looked);
    } else {
        walk.targetFd.Open(target);
        // Read by the walk itself: a folder reached again (under the same or
        // another name) once its rewrite behind is done.
        if (walk.targetFd.fd < 0 ? m_behind.Busy() : m_behind.Holds(Std(target), walk.targetFd.fd))
            SettleWritesBehind();
    }
    if (!IsInsideTargetRoot(target, walk.targetFd.fd)) {
        walk.targetFd.Close();
        walk.looked.reset();
        return RefuseFolder(
            walk, look.row,
            "Refused to write into a folder outside the working directory or through a symbolic "
            "link: " +
                Printable(Std(target)));
    }
    if (CZQSocket* socket = m_channel.Socket()) socket->SetTempFilePrefix(target);
    // What a killed run left half done here is finished before anything
    // is compared; its temporaries go when the walk leaves the folder,
    // never one of a name listed here (nothing else is judged by its
    // name).
    if (!m_tempChecked.Has(walk.targetName)) {
        m_tempChecked.Add(walk.targetName);
        if (!(walk.LookedFresh() && !walk.looked->journal)) {
            if (m_behind.Holds(Std(target))) SettleWritesBehind();
            if (CMOXClientHiddenFile::SettleKilledRuns(target, walk.targetFd.fd, {}, true, true))
                LocalChanged(target);
            m_killedRunsIn = target;
            m_listedThere.Clear();
        }
    }
    walk.removedRepo = (look.row.m_flags & CMOXFileListObj::kFlagRemoved) && !walk.listing.keepRemovedRepos;
    return WalkStep::kGoOn;
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::MakeMissingFolder(ItemWalk& walk, const CMOXFileListObj& row,
                                                                   uint32_t i, bool& madeHere) {
    const CZQString& target = walk.target;
    if (walk.removedRepo || walk.targetFd.fd >= 0) return WalkStep::kGoOn;
    // A file of the folder's name (the user's) stops this folder alone, and
    // those below it; it is never replaced.
    struct stat st = {};
    if (::lstat(Std(target).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return RefuseFolder(walk, row,
                            "Cannot create directory " + Printable(Std(target)) +
                                ": a file of that name is in the way. Move or rename it, then get again.");
    // A folder that is there but cannot be opened (closed to this user)
    // stops itself alone, and those below it, its files left as they are.
    if (S_ISDIR(st.st_mode) && walk.targetFd.error != 0 && walk.targetFd.error != ENOENT)
        return RefuseFolder(walk, row,
                            "Cannot read directory " + Printable(Std(target)) + ": " +
                                std::strerror(walk.targetFd.error) + ". Its files are left as they are.");
    // An opened folder exists and is readable.
    if (zq_access(target, 'r')) return WalkStep::kGoOn;
    // Asked now, unless it was before the walk (a folder that was there
    // then and is gone now is made again).
    const bool ask =
        m_context.askCreateFolder && !m_context.askFoldersFirst && (i == 1 || m_options.recursive);
    // The files queued so far are placed, and their lines written, before
    // the question: both go by path, and while the user answers, a folder
    // the walk checked may become a link to somewhere else.
    if (ask) {
        if (m_bundle && !SendBundle()) walk.failed = true;
        if (!DrainBundle()) walk.failed = true;
        if (!SettleWritesBehind()) walk.failed = true;
        if (!FlushMetadata()) walk.failed = true;
    }
    const CMOXFolderAnswer answer =
        ask ? m_context.askCreateFolder(target, row.m_repositoryPath) : CMOXFolderAnswer::kCreate;
    if (ask) LocalChanged();
    if (answer == CMOXFolderAnswer::kCancel) {
        // The files queued so far are placed.
        if (m_bundle && !SendBundle()) walk.failed = true;
        if (!DrainBundle()) walk.failed = true;
        m_cancelled = true;
        return WalkStep::kEndWalk;
    }
    if (answer == CMOXFolderAnswer::kSkip) {
        walk.refusedRepo.assign(row.m_repositoryPath.GetSafeStringPtr(), row.m_repositoryPath.GetLength());
        return WalkStep::kNextRow;
    }
    // A folder above it may have become a link since the walk opened it
    // (the inside check trusts the folders it opened): every component
    // below the root is looked at again before anything is made there.
    const std::string_view root(m_targetRoot.GetSafeStringPtr(), m_targetRoot.GetLength()),
        path(target.GetSafeStringPtr(), target.GetLength());
    CZQString joined;
    if (!(target == m_targetRoot) &&
        (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/' ||
         !CMOXLocalFiles::JoinInsideWithoutLinks(m_targetRoot, Z(std::string(path.substr(root.size() + 1))), joined,
                                                 false)))
        return RefuseFolder(walk, row,
                            "Refused to write into a folder outside the working directory or through a symbolic "
                            "link: " +
                                Printable(Std(target)));
    // The front end may have made it while it asked.
    if (zq_mkdir(target, true)) {
        madeHere = true;
    } else if (errno != EEXIST) {
        Error("Cannot create directory " + Std(target) + ".");
        return WalkStep::kAbandon;
    }
    LocalChanged();
    walk.targetFd.Open(target);
    walk.looked.reset();
    return WalkStep::kGoOn;
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::ReadFolderMetadata(ItemWalk& walk,
                                                                    const CMOXFileListObj& listed, uint32_t i,
                                                                    bool madeHere) {
    const CMOXFileListObj* const row = &listed;
    const CZQString& mainlineId = *walk.listing.mainlineId;
    const CZQString& target = walk.target;
    const std::shared_ptr<CMOXLookAhead::Folder>& looked = walk.looked;
    const FolderDescriptor& targetFd = walk.targetFd;
    CMOXLookAhead& ahead = walk.ahead;
    // Made where it is used (not where the look saw the file).
    std::optional<CMOXClientHiddenFile> meta;
    auto metaFile = [&]() -> CMOXClientHiddenFile& {
        if (!meta) {
            meta.emplace(target);
            // A new folder's metadata file is written through a
            // temporary file and a rename, not fsynced (as its
            // rewrites, see Metadata): after a power loss it may
            // be missing or empty, and the next get of the
            // folder writes its branch and repository again.
            meta->SetSyncOnWrite(false);
        }
        return *meta;
    };
    // What keeps the metadata file from being read or written (a folder of
    // its name, a file this user may not read, one that names no branch or
    // repository) stops this folder alone, and those below it: its files
    // are left as they are, and the walk goes on. An empty file (a write
    // cut short) holds no records, and takes a new header.
    // The folder before this one is done with when another folder's
    // metadata takes its place.
    auto finishPrevious = [&]() { FinishLeftFolder(target); };
    // The folders below have metadata files of their own: each is judged
    // by its own.
    auto refuse = [&](const std::string& why) {
        return RefuseFolder(walk, *row,
                            "Cannot use directory " + Printable(Std(target)) + ": " + why +
                                ". Its files are left as they are: move that file away, then get again.",
                            false);
    };
    // Looked up, and read, through the folder's descriptor; in a
    // folder made now, written with its first lines.
    auto create = [&]() {
        const bool created = madeHere
                                 ? CreateMetadataWithLines(target, m_workingBranch, row->m_repositoryPath,
                                                           mainlineId, row->m_recordID, targetFd.fd)
                                 : metaFile().CreateHiddenFile(m_workingBranch, row->m_repositoryPath,
                                                               mainlineId, row->m_recordID);
        const int error = errno;
        LocalChanged(target);
        if (!created) {
            // This folder stops alone; the walk goes on. The cause on a
            // line of its own, after the line every front end knows.
            RefuseFolder(walk, *row,
                         "Cannot create hidden file in directory " + Std(target) + ".\n" +
                             std::strerror(error) + ": its files are left as they are.",
                         false);
            return;
        }
        finishPrevious();
        m_local.SwitchCache(target, targetFd.fd);
    };
    if (madeHere) {
        create();
    } else if (!(walk.LookedFresh() ? looked->metadataFile : metaFile().DoesHiddenFileExistIn(targetFd.fd))) {
        // Nothing there but for a stat's cost; something that is no file is named.
        const CMOXClientHiddenFile::Examined examined = CMOXClientHiddenFile::Examine(target, targetFd.fd);
        if (examined.kind == CMOXClientHiddenFile::Examined::kTrouble) return refuse(examined.why);
        create();
    } else if (i == 1 || m_options.recursive) {
        finishPrevious();
        if (!m_local.Cache() || !m_local.Cache()->IsForWorkingDir(target)) {
            // As read ahead, unless something changed it since
            // (the one it replaces is let go on the look's threads).
            std::unique_ptr<CMOXCachedClientHiddenFile> read = looked ? ahead.TakeMetadata(*looked) : nullptr;
            CMOXCachedClientHiddenFile* cache = nullptr;
            if (read) {
                ahead.Retire(m_local.AdoptCache(std::move(read)));
                cache = m_local.Cache();
            } else {
                cache = m_local.SwitchCache(target, targetFd.fd);
            }
            // A file read as naming no branch or repository: empty, unreadable
            // or damaged.
            if (cache->IsBranchAndRepoNotSet()) {
                const CMOXClientHiddenFile::Examined examined = CMOXClientHiddenFile::Examine(target, targetFd.fd);
                if (examined.kind == CMOXClientHiddenFile::Examined::kTrouble) return refuse(examined.why);
                if (examined.kind != CMOXClientHiddenFile::Examined::kHeader) {
                    m_local.DropCache();
                    create();
                    return WalkStep::kNextRow;
                }
                cache = m_local.SwitchCache(target, targetFd.fd);
            }
            // A folder whose metadata file is another repository's (not
            // another branch's of this one, which a switch of branch takes).
            CZQString heldBranch, heldRepository;
            const bool another = !cache->IsForBranchAndRepoUpdateIfNeeded(
                                     m_workingBranch, row->m_repositoryPath, mainlineId, row->m_recordID) &&
                                 cache->GetMOXBranchAndRepository(heldBranch, heldRepository) &&
                                 heldRepository.Compare(row->m_repositoryPath, true) != 0;
            if (another && !m_context.askLocal) {
                // Nobody to ask: it stays that repository's, as it is.
                RefuseAnotherRepositorysFolder(target, heldRepository, row->m_repositoryPath);
                m_local.DropCache();
                walk.inWorkDir = false;
                walk.haveTarget = false;
                walk.failed = true;
                return WalkStep::kNextRow;
            }
            // Only a No stops the get; a switch that fails leaves the header as it was.
            if (SwitchFolder(*cache, target, row->m_repositoryPath, mainlineId, row->m_recordID) ==
                kCmdStatusCancelled)
                return WalkStep::kAbandon;
            if (another && m_local.Cache() &&
                m_local.Cache()->IsForBranchAndRepo(m_workingBranch, row->m_repositoryPath))
                LeaveAnotherRepositorysFiles(target, targetFd.fd, heldBranch, heldRepository,
                                             row->m_repositoryPath);
        }
    }
    return WalkStep::kNextRow;
}

CMOXTransferEngine::WalkStep CMOXTransferEngine::GetListedFile(ItemWalk& walk, bool& queued) {
    CMOXLookAhead::Row& look = *walk.look;
    const CMOXGetOptions& o = m_options;
    const CMOXPackedFileList* const list = walk.listing.list;
    const bool removalMode = walk.listing.removalMode;
    CMOXFileListObj* const row = &look.row;
    // The walk's state, by the names the steps give it.
    const CZQString& target = walk.target;
    bool& failed = walk.failed;
    const bool inWorkDir = walk.inWorkDir;
    CMOXLocalFiles::FolderJoin& join = walk.join;
    CZQString& localPath = walk.localPath;
    CZQString& localVersion = walk.localVersion;
    const std::shared_ptr<CMOXLookAhead::Folder>& looked = walk.looked;
    CMOXLookAhead& ahead = walk.ahead;
    if (!walk.haveTarget) return WalkStep::kNextRow;
    walk.fileLooked = true;
    CMOXCachedClientHiddenFile* cache = inWorkDir ? m_local.Cache() : nullptr;
    const CZQString& localName =
        o.historicNames && row->GetHistoricName() ? *row->GetHistoricName() : row->m_name;
    if (!m_killedRunsIn.IsEmpty()) m_listedThere.Insert(Std(localName));
    // The one lstat of the file: every decision below reads it.
    struct stat st;
    // One component: no "/", and a safe name (the look reads the status
    // of such names only, so a name it read is not checked again). The
    // folder's path fits, and so does the name: the joined path fits
    // when its length does.
    if (!FitsAsName(localName.GetLength()) ||
        !join.Join(localName, look.statted, localPath, st,
                   looked && look.statted && ahead.FreshStatus(*looked, localName, look.changes) ? &look.st
                                                                                                 : nullptr) ||
        localPath.GetLength() >= PATH_MAX) {
        Error("Refused unsafe file name from the server: " + Printable(Std(localName)));
        failed = true;
        return WalkStep::kNextRow;
    }
    if (m_walkRow) m_rowOfPath[Std(localPath)] = m_walkRow;
    const bool removalEntry = (row->m_flags & CMOXFileListObj::kFlagRemoved) && removalMode;
    bool exists = st.st_mode != 0;
    bool hasLine = false;
    // The file's line in the folder's metadata file, looked up once (a
    // followed rename rereads the file: then again).
    uint32_t record = inWorkDir ? m_local.RecordOf(localName) : 0;
    if (!(removalEntry && (!exists || !inWorkDir))) {
        if (!o.reportWhenPlaced) AnnounceRepository(row->m_repositoryPath);
        // A local rename may have brought the file (only where the
        // metadata file names its archive id under another name).
        if (cache && m_local.RecordsUnderAnotherName(row->m_archiveID, localName, record)) {
            CZQString serverPath = row->m_repositoryPath;
            serverPath += "/";
            serverPath += row->m_name;
            const bool followed = FollowServerRename(localPath, exists, row->m_archiveID, serverPath);
            LocalChanged();
            if (followed && ::lstat(Std(localPath).c_str(), &st) != 0) std::memset(&st, 0, sizeof st);
            record = m_local.RecordOf(localName);
        }
        if (m_cancelled) {
            failed = true;
            return WalkStep::kEndWalk;
        }
        hasLine = true;
    }
    exists = st.st_mode != 0;
    const bool link = S_ISLNK(st.st_mode);
    auto endLine = [&](CMOXTransferEvent::Outcome outcome, const CZQString& why = CZQString::kEmptyString) {
        if (hasLine) {
            AnnounceRepository(row->m_repositoryPath);
            FileLine(outcome, localPath, row->m_version, why);
        }
        hasLine = false;
    };
    // What the one lstat saw: a folder or a FIFO in the way is refused
    // before anything would read it.
    CMOXLocalCopyState copy = MOXLocalCopyOf(st, false);
    copy.removedOnServer = removalEntry;
    if (MOXDecideLocalCopy(copy, CopyPolicy(inWorkDir)).kind == CMOXLocalCopyAction::kRefuse) {
        if (S_ISDIR(st.st_mode)) {
            endLine(CMOXTransferEvent::kFetched);
            Error("Could not rename local file: " + Std(localPath) + " (" + std::strerror(EISDIR) + ")");
        } else {
            endLine(CMOXTransferEvent::kSkipped);
            Error("Skipped " + Printable(Std(localPath)) + ": " + MOXWhatStandsThere(st.st_mode) +
                      " stands where the file goes; it is left as it is.",
                  localPath);
        }
        failed = true;
        return WalkStep::kNextRow;
    }
    if (o.basis != CMOXGetBasis::kVersion && list->GetCount() <= 2) {
        CMOXTransferEvent event;
        event.kind = CMOXTransferEvent::kVersion;
        event.version = row->m_version;
        Notify(std::move(event));
    }
    if (m_wholeRepository && cache) m_local.MarkSeenAt(record);

    const CZQString& wanted = o.basis == CMOXGetBasis::kVersion ? o.version : row->m_version;
    int32_t localStatus = kLocalUnknown;
    // The version the line records: the line's own (borrowed, not copied),
    // or none.
    const CZQString* recordedVersion = &CZQString::kEmptyString;
    CZQString recordedView;
    if (inWorkDir) {
        const bool singleOther =
            o.basis == CMOXGetBasis::kVersion && list->GetCount() <= 2 && !(o.version == row->m_version);
        const uint32_t* const id2 = singleOther ? nullptr : &row->m_versionRecordID;
        if (m_local.Cache()) {
            localStatus = m_local.CompareWithRecord(record, o.comparisonMethod, localPath, wanted,
                                                    recordedView, &row->m_archiveID, id2, st);
            recordedVersion = &recordedView;
        } else {
            // No metadata read yet: the comparison reads the folder's.
            if (!localVersion.IsEmpty()) localVersion.Empty(0);
            localStatus = m_local.GetFileDifferences(o.comparisonMethod, localPath, wanted, localVersion,
                                                     &row->m_archiveID, id2, &st);
            recordedVersion = &localVersion;
        }
    }
    // In a working folder only a copy its metadata records can be the
    // client's own; any other local file or link in the way is the user's,
    // whatever its mode. (A folder that is no working folder, such as a get
    // into a folder of the user's choosing, records nothing: there a
    // read-only copy counts as one a get placed.)
    copy.recorded = inWorkDir && m_local.Cache() && (record || m_local.RecordOf(localName));
    eEOLFormat eolToCheck = o.eolFormat;
    if (o.eolGiven && (localStatus == kLocalUnknown || localStatus == kLocalCurrent) && exists &&
        EOLFormatToCheck(row->m_fileType, o.eolFormat, eolToCheck) &&
        !CMOXLocalFiles::DoesEOLFormatMatch(localPath, eolToCheck))
        localStatus = kLocalEOLDiffers;
    copy.status = localStatus;
    const bool checkedOutToUser = (row->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
                                  row->m_checkedOutBy.Compare(o.userName, true) == 0;
    const bool checkedOutHere = inWorkDir && checkedOutToUser;
    copy.checkedOutHere = checkedOutHere;
    const CMOXLocalCopyAction action = MOXDecideLocalCopy(copy, CopyPolicy(inWorkDir));

    if (removalEntry) {
        if (action.kind == CMOXLocalCopyAction::kLeave) return WalkStep::kNextRow;
        if (action.kind == CMOXLocalCopyAction::kRemove ||
            (action.kind == CMOXLocalCopyAction::kAsk && Ask(CMOXTransferAsk::kDeleteModified, localPath))) {
            if (!link) CZQFile::SetFileReadWrite(localPath);
            if (::unlink(Std(localPath).c_str()) == 0)
                endLine(CMOXTransferEvent::kDeleted);
            else
                endLine(CMOXTransferEvent::kUnableToDelete, Z(std::strerror(errno)));
        } else {
            endLine(CMOXTransferEvent::kNotDeleted);
        }
        // A question about a modified copy may have been answered.
        if (action.kind == CMOXLocalCopyAction::kRemove)
            LocalChanged(target);
        else
            LocalChanged();
        return WalkStep::kNextRow;
    }
    if (action.kind == CMOXLocalCopyAction::kRecordOnly) {
        // Current: its line is mended where it is out of date.
        endLine(CMOXTransferEvent::kCurrent);
        // The desktop leaves the state of a copy checked out here alone.
        const bool leaveState =
            o.keepCheckedOutState && checkedOutToUser && CheckedOutInto(*row, o.checkoutComputer, target);
        const bool writable = o.editable || (!o.keepCheckedOutState && checkedOutHere);
        if (!link && !leaveState && SetWritable(localPath, st, writable)) LocalChanged(target);
        if (link && inWorkDir) m_local.RenewComparedLinkLine();
        if (m_wholeRepository && cache)
            m_local.UpdateInvalidEntriesAt(record, localPath, wanted, row->m_archiveID,
                                           row->m_versionRecordID);
        return WalkStep::kNextRow;
    }
    if (action.kind == CMOXLocalCopyAction::kKeep) {
        endLine(CMOXTransferEvent::kSkipped);
        return WalkStep::kNextRow;
    }
    // Placed unasked, or the file travels to be compared with the local
    // copy first (one that holds its bytes is only recorded) or to be asked
    // about; what follows a comparison that finds other bytes is decided
    // now, with what the walk saw.
    Pending pending;
    pending.compare = action.kind == CMOXLocalCopyAction::kCompareFirst;
    pending.byText = pending.compare && action.byText;
    if (pending.compare) {
        CMOXLocalCopyState differs = copy;
        differs.received = CMOXReceivedBytes::kDifferent;
        pending.after = MOXDecideLocalCopy(differs, CopyPolicy(inWorkDir));
    } else {
        pending.after = action;
    }
    pending.verify = pending.after.kind != CMOXLocalCopyAction::kPlace;
    pending.keptIfChanged = action.keptIfChanged;
    // With reportWhenPlaced a file is reported as got once it is in
    // place (PlaceReceivedFile); a compared one once it is compared.
    if (o.reportWhenPlaced || pending.verify || pending.byText) {
        pending.reported = hasLine;
        pending.repository = row->m_repositoryPath;
        hasLine = false;
    }
    endLine(CMOXTransferEvent::kFetched);

    pending.writable =
        o.editable || (o.keepCheckedOutState ? exists && checkedOutToUser : checkedOutHere);
    QueueGet(walk, *row, st, pending, checkedOutHere, *recordedVersion);
    queued = true;
    return WalkStep::kNextRow;
}

void CMOXTransferEngine::QueueGet(ItemWalk& walk, const CMOXFileListObj& listed, const struct stat& st,
                                  Pending& pending, bool checkedOutHere, const CZQString& recordedVersion) {
    const CMOXGetOptions& o = m_options;
    const CMOXFileListObj* const row = &listed;
    const bool latest = walk.listing.latest;
    const bool exists = st.st_mode != 0;
    const CZQString& target = walk.target;
    const bool inWorkDir = walk.inWorkDir;
    if (!m_bundle) {
        m_bundle.reset(new CMOXRequestBundledRequests());
        m_bundleBytes = 0;
    }
    auto* get = new CMOXRequestGetFile();
    get->m_eolFormat = static_cast<uint8_t>(o.eolFormat);
    CZQSocket* socket = m_channel.Socket();
    const bool proxyFailed = socket && !socket->GetProxyErrorText().IsEmpty();
    get->m_proxyAllowed = (o.useProxy && !proxyFailed) ? 1 : 0;
    get->m_proxyServerName = o.proxyName;
    get->m_branch = m_workingBranch;
    get->m_filePath = row->m_repositoryPath;
    get->m_filePath += "/";
    get->m_filePath += row->m_name;
    get->m_version = latest ? o.version : row->m_version;
    get->SetSessionId(m_channel.SessionId());
    get->SetRequestId(CZQRequest::GenerateRequestId());
    get->ValidateRequest();
    m_bundle->AddRequest(get);
    pending.localPath = walk.localPath;
    // The placed file keeps the mode of the file it replaces, less the
    // write bits (a new file: 0666 less the umask), with the owner's
    // write bit when it is to be editable. Its owner can always read it, so
    // a copy it could not read (0200, 0000) does not come back unreadable.
    pending.mode = ((S_ISREG(st.st_mode) ? (st.st_mode & 07777) : static_cast<mode_t>(m_newFileMode)) | S_IRUSR) &
                   ~static_cast<mode_t>(0222);
    if (pending.writable) pending.mode |= 0200;
    pending.replaces = exists;
    pending.version = o.basis == CMOXGetBasis::kVersion ? o.version : row->m_version;
    pending.shownVersion = row->m_version;
    pending.checkedOutHere = checkedOutHere;
    pending.folder = target;
    // The folder as the walk has it open (one look per folder).
    if (!(m_queuedFolder == target) || m_queuedFolderFd != walk.targetFd.fd) {
        struct stat folder;
        const bool known = walk.targetFd.fd >= 0
                               ? ::fstat(walk.targetFd.fd, &folder) == 0
                               : ::lstat(Std(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
        m_queuedFolder = target;
        m_queuedFolderFd = walk.targetFd.fd;
        m_queuedFolderDev = known ? folder.st_dev : 0;
        m_queuedFolderIno = known ? folder.st_ino : 0;
    }
    pending.folderDev = m_queuedFolderDev;
    pending.folderIno = m_queuedFolderIno;
    pending.metadataDir = inWorkDir ? target : CZQString();
    pending.root = m_targetRoot;
    pending.row = m_walkRow;
    if (m_walkRow && m_rowStates[m_walkRow - 1] == RowState::kUnreached)
        m_rowStates[m_walkRow - 1] = RowState::kQueued;
    pending.recordedVersion = recordedVersion;
    pending.listedSize = row->m_size;
    // A local copy the run may keep is kept if it changes before it is
    // replaced (the user may be editing it): what it looked like now.
    if (pending.keptIfChanged) {
        pending.looked.dev = st.st_dev;
        pending.looked.ino = st.st_ino;
        pending.looked.mode = st.st_mode;
        pending.looked.size = st.st_size;
        pending.looked.modified = st.st_mtim;
        pending.looked.changed = st.st_ctim;
    }
    m_pending.push_back(pending);
    m_bundleMetadataDir = pending.metadataDir;
    // Its rewrite after placing starts from the metadata as read here.
    if (inWorkDir && m_options.metadataFiles) {
        m_local.KeepReadBytesFor(target);
        // Once per folder the walk is in (its files come one after
        // another), and for the first file of a bundle.
        const bool bundleFirst = m_pending.size() == 1;
        if (bundleFirst || !(m_lastKeptFolder == target)) {
            KeepForPlacing(m_placeFolders, target, walk.targetFd, bundleFirst);
            m_lastKeptFolder = target;
        }
    }
    m_bundleBytes += row->m_size;
    if (m_bundleBytes > kBundleMaxBytes || m_bundle->GetRequestCount() > o.bundleMaxMembers) {
        // The folders left go first; this folder's files may stay.
        if (!(Spanning() ? SendLeftFolders() : SendBundle())) walk.failed = true;
    }
}

bool CMOXTransferEngine::SendAndDrainBundle() {
    bool ok = true;
    if (m_bundle && !Stopping() && !SendBundle()) ok = false;
    if (!DrainBundle()) ok = false;
    return ok;
}

bool CMOXTransferEngine::ForgetBundles() {
    const bool ok = !m_bundleFailed;
    m_bundleFailed = false;
    m_bundle.reset();
    m_pending.clear();
    m_placeFolders.clear();
    m_lastKeptFolder.Empty(0);
    m_queuedFolder.Empty(0);
    m_queuedFolderFd = -1;
    NotifyProgress();
    return ok;
}

bool CMOXTransferEngine::FinishItem(ItemWalk& walk) {
    bool failed = walk.failed;
    if (!SendAndDrainBundle()) failed = true;
    LeaveKilledRunsFolder(walk.targetFd.fd);
    if (!ForgetBundles()) failed = true;
    if (Stopping()) failed = true;
    if (m_wholeRepository && !failed && m_local.Cache() && m_local.UnseenCount()) DeleteLocalFiles();
    return !failed;
}

bool CMOXTransferEngine::GetListed(const std::vector<CMOXListedFile>& files, const CMOXGetOptions& options,
                                   std::vector<CMOXListedOutcome>& outcomes) {
    StartGet(options);
    m_rowStates.assign(files.size(), RowState::kUnreached);
    m_rowOutcomes.assign(files.size(), CMOXListedOutcome());
    m_rowOfPath.clear();
    m_runFailure = CMOXListedOutcome();
    m_runFailed = false;
    // The rows of a repository of a branch going into a folder are walked
    // together, in the order their first rows come.
    std::vector<std::vector<size_t>> groups;
    std::map<std::tuple<std::string, std::string, std::string, bool>, size_t> groupOf;
    for (size_t k = 0; k < files.size(); ++k) {
        const CMOXListedFile& file = files[k];
        if (!file.row || file.row->IsRepository()) {
            RowFailed(static_cast<uint32_t>(k + 1), kCmdStatusInvalidParameter, CZQString());
            continue;
        }
        const auto key = std::make_tuple(Std(file.branch), Std(TrimSlashes(file.row->m_repositoryPath)),
                                         Std(TrimSlashes(file.folder)), file.workingFolder);
        const auto found = groupOf.try_emplace(key, groups.size());
        if (found.second) groups.emplace_back();
        groups[found.first->second].push_back(k);
    }
    bool ok = true;
    // The folders of the bundle being filled, and whose they are (branch and
    // repository): a folder that another group's files go to as well is
    // settled, its files placed and recorded, before it becomes the other's.
    std::map<std::string, std::pair<std::string, std::string>> bundleFolders;
    for (const std::vector<size_t>& group : groups) {
        if (Stopping()) break;
        const CMOXListedFile& first = files[group.front()];
        const std::string folder = Std(TrimSlashes(first.folder));
        const std::pair<std::string, std::string> owner(Std(first.branch),
                                                        Std(TrimSlashes(first.row->m_repositoryPath)));
        const auto held = bundleFolders.find(folder);
        if (held != bundleFolders.end() && held->second != owner) {
            if (m_bundle && !SendBundle()) ok = false;
            if (!DrainBundle()) ok = false;
            if (!SettleWritesBehind()) ok = false;
            if (!FlushMetadata()) ok = false;
            if (!FlushNewMetadata()) ok = false;
            // Its metadata is read again, as the other's.
            m_local.DropCache();
            bundleFolders.clear();
            if (Stopping()) break;
        }
        bundleFolders[folder] = owner;
        m_switchDeclined = false;
        if (!GetGivenRows(files, group)) ok = false;
        if (m_switchDeclined && !(m_context.cancelled && m_context.cancelled())) {
            // A folder the user would not switch ends this group's rows
            // with 76; the other groups still go.
            for (size_t k : group)
                if (m_rowStates[k] != RowState::kDone) RowFailed(static_cast<uint32_t>(k + 1), kCmdStatusCancelled,
                                                                 CZQString());
            m_cancelled = false;
        }
        m_switchDeclined = false;
    }
    // The one bundle goes out now; after a cancel, nothing more does.
    if (!SendAndDrainBundle()) ok = false;
    if (!ForgetBundles()) ok = false;
    ok = EndGet(ok);
    // A row that came to no end of its own was stopped by the cancel, or
    // by what failed the run.
    outcomes.assign(files.size(), CMOXListedOutcome());
    for (size_t k = 0; k < files.size(); ++k) {
        if (m_rowStates[k] == RowState::kDone) continue;
        if (m_rowStates[k] == RowState::kFailed)
            outcomes[k] = m_rowOutcomes[k];
        else if (m_cancelled)
            outcomes[k].status = kCmdStatusCancelled;
        else if (m_runFailed)
            outcomes[k] = m_runFailure;
        else
            outcomes[k].status = kCmdStatusErrorCopyingFiles;
        ok = false;
    }
    m_rowStates.clear();
    m_rowOutcomes.clear();
    m_rowOfPath.clear();
    return ok;
}

bool CMOXTransferEngine::GetGivenRows(const std::vector<CMOXListedFile>& files,
                                      const std::vector<size_t>& group) {
    const CMOXListedFile& first = files[group.front()];
    const CZQString repository = TrimSlashes(first.row->m_repositoryPath);
    const CZQString folder = TrimSlashes(first.folder);
    if (folder.IsEmpty()) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(kCmdStatusNoWorkingDirectory, text);
        const std::string said = Std(text) + " [" + Printable(Std(repository)) + "]";
        for (size_t k : group) RowFailed(static_cast<uint32_t>(k + 1), kCmdStatusNoWorkingDirectory, Z(said));
        Error(said);
        return false;
    }
    // The rows as a listing of their repository, whose folder is theirs
    // (its working directory, or the folder it is mapped into), followed by
    // the files.
    m_workingBranch = first.branch;
    m_options.repository = repository;
    m_options.localDirectory = first.workingFolder ? CZQString() : folder;
    ItemListing listing;
    listing.given = true;
    listing.serverRepo = repository;
    listing.fullPath = repository;
    listing.mainlineId = &first.mainlineId;
    const CMOXGetOptions& o = m_options;
    const bool byLabelOrTime = o.basis == CMOXGetBasis::kLabel || o.basis == CMOXGetBasis::kTimestamp;
    listing.latest = o.basis == CMOXGetBasis::kLatest || o.basis == CMOXGetBasis::kVersion;
    listing.removalMode = byLabelOrTime ? !o.includeRemoved : o.basis != CMOXGetBasis::kState;
    listing.keepRemovedRepos = o.includeRemoved && byLabelOrTime;
    {
        CMOXFileList rows;
        auto* top = new CMOXFileListObj();
        top->m_flags = CMOXFileListObj::kFlagRepository;
        top->m_repositoryPath = repository;
        const int slash = repository.ReverseFind('/');
        top->m_name = slash < 0
                          ? repository
                          : repository.Mid(slash + 1, static_cast<int>(repository.GetLength()) - slash - 1);
        top->m_recordID = first.branchRepoId;
        if (first.workingFolder) top->SetCheckoutWorkDir(folder);
        rows.AddMOXFileListObjToList(top, false, false);
        listing.rows.push_back(0);
        for (size_t k : group) {
            rows.AddMOXFileListObjToList(files[k].row->Clone(), false, false);
            listing.rows.push_back(static_cast<uint32_t>(k + 1));
        }
        listing.packed.reset(new CMOXPackedFileList());
        listing.packed->Pack(rows);
        rows.EmptyListAndDeleteContents();
    }
    listing.list = listing.packed.get();
    uint32_t listedFiles = 0;
    int64_t listedBytes = 0;
    listing.list->CountFiles(listedFiles, listedBytes);
    m_listedFiles += listedFiles;
    m_listedBytes = ZQAddByteCount(m_listedBytes, listedBytes);
    NotifyProgress();
    listing.lookExact = Std(o.localDirectory).find('\0') == std::string::npos &&
                        Std(repository).find('\0') == std::string::npos;
    if (!AskFoldersFirst(listing)) return false;
    return WalkListing(listing);
}

bool CMOXTransferEngine::FinishGivenRows(ItemWalk& walk) {
    // The bundle goes on into the next rows; only the walk's own hold on
    // its last folder ends here.
    LeaveKilledRunsFolder(walk.targetFd.fd);
    m_queuedFolder.Empty(0);
    m_queuedFolderFd = -1;
    m_lastKeptFolder.Empty(0);
    if (m_passedUnreported) NotifyProgress();
    return !walk.failed && !Stopping();
}

void CMOXTransferEngine::RowDone(uint32_t row) {
    if (row && row <= m_rowStates.size() && m_rowStates[row - 1] != RowState::kFailed)
        m_rowStates[row - 1] = RowState::kDone;
}

void CMOXTransferEngine::RowFailed(uint32_t row, uint8_t status, const CZQString& text) const {
    if (!row || row > m_rowStates.size() || m_rowStates[row - 1] == RowState::kFailed) return;
    m_rowStates[row - 1] = RowState::kFailed;
    m_rowOutcomes[row - 1].status = status;
    m_rowOutcomes[row - 1].text = text;
}

void CMOXTransferEngine::NoteRowFailure(const CMOXTransferEvent& event) const {
    const bool server = event.kind == CMOXTransferEvent::kServerError;
    const CZQString& about = server ? event.file : event.path;
    uint32_t row = 0;
    if (!about.IsEmpty()) {
        const auto found = m_rowOfPath.find(Std(about));
        if (found != m_rowOfPath.end()) row = found->second;
    } else {
        row = m_walkRow;
    }
    uint8_t status = event.status;
    if (status == kCmdStatusOK || (!server && status != kCmdStatusCannotEditHiddenFile))
        status = kCmdStatusErrorCopyingFiles;
    CZQString text = event.text;
    text.TrimRightAscii("\r\n");
    if (row) {
        RowFailed(row, status, text);
    } else if (!m_runFailed) {
        m_runFailed = true;
        m_runFailure.status = status;
        m_runFailure.text = text;
    }
}

void CMOXTransferEngine::SayLeftInPlace(const CZQString& path, const CZQString& owner,
                                        const CZQString& repository) {
    AnnounceRepository(repository);
    CMOXTransferEvent kept;
    kept.kind = CMOXTransferEvent::kText;
    kept.path = path;
    kept.text = Z("  " + Printable(Std(path)) + " left in place: it belongs to " + Printable(Std(owner)) +
                  ", whose working directory this folder is as well\n");
    Notify(std::move(kept));
}

void CMOXTransferEngine::RefuseAnotherRepositorysFolder(const CZQString& folder, const CZQString& owner,
                                                        const CZQString& repository) {
    Error(Printable(Std(folder)) + " is the working directory of " + Printable(Std(owner)) +
          ", whose files its metadata file records: the files of " + Printable(Std(repository)) +
          " are not placed there. Give " + Printable(Std(repository)) +
          " a working directory of its own, or remove one of the two mappings.");
}

void CMOXTransferEngine::LeaveAnotherRepositorysFiles(const CZQString& folder, int folderFd,
                                                      const CZQString& branch, const CZQString& owner,
                                                      const CZQString& repository) {
    // Their lines are that repository's claims, not this one's: none of its
    // files is taken for one this repository no longer has. Each is left as
    // it is, said so, and its line goes (the metadata file now speaks for
    // this repository alone, as the switch asked).
    CMOXHiddenFileBatch* writer = m_options.metadataFiles ? Metadata(folder) : nullptr;
    const std::vector<CZQString> names = m_local.UnseenNames();
    if (names.empty()) return;
    CZQString claimed = owner;
    if (!(branch == m_workingBranch)) {
        claimed += " of branch ";
        claimed += branch;
    }
    for (const CZQString& name : names) {
        CZQString path;
        if (ZQIsSafeRelativeName(name, false) && CMOXLocalFiles::JoinInsideWithoutLinks(folder, name, path, true) &&
            Exists(path))
            SayLeftInPlace(path, claimed, repository);
        if (writer) writer->Drop(name);
    }
    if (writer) {
        FlushMetadata();
        m_local.SwitchCache(folder, folderFd);
    }
    LocalChanged(folder);
}

void CMOXTransferEngine::LeaveKilledRunsFolder(int folderFd) {
    if (m_killedRunsIn.IsEmpty()) return;
    const CZQString folder = m_killedRunsIn;
    m_killedRunsIn.Empty(0);
    // Its metadata file is written under the lock of the walk's descriptor,
    // which a rewrite behind may hold through the same one.
    SettleWritesBehind();
    if (CMOXClientHiddenFile::SettleKilledRuns(
            folder, folderFd, [this](const std::string& name) { return m_listedThere.Contains(name); }))
        LocalChanged(folder);
    m_listedThere.Clear();
}

bool CMOXTransferEngine::AskListedFolders(const CMOXPackedFileList& list, const CZQString& serverRepo,
                                          bool keepRemovedRepos, std::map<std::string, CMOXFolderAnswer>& answers) {
    const CMOXGetOptions& o = m_options;
    CMOXFileListObj row;
    std::vector<std::string> skipped;
    auto below = [&skipped](const std::string& path) {
        for (const std::string& s : skipped)
            if (path.size() > s.size() && path.compare(0, s.size(), s) == 0 && path[s.size()] == '/') return true;
        return false;
    };
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        if (!list.IsRepositoryAt(i)) continue;
        if (i != 1 && !o.recursive) continue;
        if (!list.FetchAt(i, row)) continue;
        const std::string repoPath = Std(row.m_repositoryPath);
        if (below(repoPath)) {
            answers[repoPath] = CMOXFolderAnswer::kSkip;
            continue;
        }
        if ((row.m_flags & CMOXFileListObj::kFlagRemoved) && !keepRemovedRepos) continue;
        // A repository passed over needs no folder.
        if (m_context.mayGetRepository && !m_context.mayGetRepository(row.m_repositoryPath)) continue;
        CZQString target;
        if (!o.localDirectory.IsEmpty()) {
            // One that cannot be mapped is refused by the walk.
            if (!MapFullRepositoryIntoClientFullDirectory(row.m_repositoryPath, serverRepo, o.localDirectory, target))
                continue;
        } else {
            if (!row.GetCheckoutWorkDir() || row.GetCheckoutWorkDir()->IsEmpty()) break;
            target = *row.GetCheckoutWorkDir();
        }
        target = TrimSlashes(target);
        if (target.IsEmpty() || !FitsAsPath(Std(target)) || zq_access(target, 'r')) continue;
        const CMOXFolderAnswer answer = m_context.askCreateFolder(target, row.m_repositoryPath);
        if (answer == CMOXFolderAnswer::kCancel) return false;
        answers[repoPath] = answer;
        if (answer == CMOXFolderAnswer::kSkip) skipped.push_back(repoPath);
    }
    return true;
}

bool CMOXTransferEngine::BundleEndsAtFolder() const {
    return m_wholeRepository && m_local.Cache() && m_local.UnseenCount();
}

bool CMOXTransferEngine::DeletionAsksNothing() const {
    // What the rule does with an edited copy of a file that left the server.
    CMOXLocalCopyState edited;
    edited.kind = CMOXCopyKind::kFile;
    edited.recorded = true;
    edited.unlisted = true;
    edited.status = kLocalModifiedByTime;
    return m_cancelled || !m_context.ask ||
           MOXDecideLocalCopy(edited, CopyPolicy(true)).kind != CMOXLocalCopyAction::kAsk;
}

bool CMOXTransferEngine::LeaveFolder() {
    if (!m_bundle) return true;
    const bool unlisted = BundleEndsAtFolder();
    if (unlisted && !DeletionAsksNothing()) return SendBundle();
    // Files queued since the last folder that had copies to compare, or
    // files that left the server, join the next folder's (the deletion is
    // held when the walk switches folders, see DeleteLocalFiles).
    bool compared = unlisted;
    for (size_t k = Spanning() ? m_folderStarts.back() : 0; k < m_pending.size() && !compared; ++k)
        compared = m_pending[k].verify;
    if (!compared) return true;
    if (!Spanning()) {
        // The bundle in flight and the walk's reports held for it go first:
        // from here on the walk's reports wait for the one being filled.
        if (m_inFlight && !DrainBundle()) return false;
        if (Stopping()) return false;
    }
    m_folderStarts.push_back(m_pending.size());
    m_folderDone.emplace_back(m_heldDoneBytes, m_heldDoneFiles);
    return true;
}

bool CMOXTransferEngine::StillAsLooked(const Pending& p) {
    struct stat st;
    if (::lstat(Std(p.localPath).c_str(), &st) != 0) return false;
    const Pending::Looked& l = p.looked;
    return st.st_dev == l.dev && st.st_ino == l.ino && st.st_mode == l.mode && st.st_size == l.size &&
           st.st_mtim.tv_sec == l.modified.tv_sec && st.st_mtim.tv_nsec == l.modified.tv_nsec &&
           st.st_ctim.tv_sec == l.changed.tv_sec && st.st_ctim.tv_nsec == l.changed.tv_nsec;
}

void CMOXTransferEngine::KeptAsChanged(const Pending& p) {
    // Its heading is out already unless its line waited for this.
    if (p.reported) AnnounceRepository(p.repository);
    FileLine(CMOXTransferEvent::kSkipped, p.localPath, p.shownVersion);
    // And why, as for any file the run was to bring and did not.
    struct stat st;
    const char* why = "it was changed while the get ran; the local copy is kept as it is";
    if (::lstat(Std(p.folder).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        why = "its folder was replaced by a symbolic link while the get ran";
    else if (::lstat(Std(p.localPath).c_str(), &st) != 0)
        why = "it was moved or removed while the get ran";
    Error("Skipped " + Printable(Std(p.localPath)) + ": " + why + ".", p.localPath);
}

bool CMOXTransferEngine::SendLeftFolders() {
    if (!Spanning()) return true;
    const size_t keep = m_folderStarts.back();
    m_folderStarts.pop_back();
    m_folderDone.pop_back();
    if (keep >= m_pending.size()) return SendBundle();
    // The walk's folder's requests move to a bundle of their own.
    std::unique_ptr<CMOXRequestBundledRequests> rest(new CMOXRequestBundledRequests());
    while (m_bundle->GetRequestCount() > keep) {
        std::unique_ptr<CZQRequest> member = m_bundle->TakeRequestAt(static_cast<uint32_t>(keep) + 1);
        if (dynamic_cast<const CMOXRequestGetFile*>(member.get())) rest->AddRequest(member.release());
    }
    std::vector<Pending> restPending(std::make_move_iterator(m_pending.begin() + static_cast<std::ptrdiff_t>(keep)),
                                     std::make_move_iterator(m_pending.end()));
    m_pending.resize(keep);
    int64_t restBytes = 0;
    for (const Pending& p : restPending) restBytes += p.listedSize;
    // The walk's reports of this folder so far wait for the folders before
    // it, as they would when their bundle went out as the walk entered it.
    const bool ok = SendBundle();
    m_bundle = std::move(rest);
    m_pending = std::move(restPending);
    m_bundleBytes = restBytes;
    return ok;
}

namespace {

// The bytes a bundle's frame takes, roughly: what its get-file requests carry.
size_t FrameBytes(const CMOXRequestBundledRequests& bundle) {
    size_t bytes = 0;
    for (uint32_t k = 1; k <= bundle.GetRequestCount(); ++k) {
        const auto* get = dynamic_cast<const CMOXRequestGetFile*>(bundle.GetRequestAt(k));
        bytes += 96;
        if (get)
            bytes += static_cast<size_t>(get->m_filePath.GetLength()) + get->m_branch.GetLength() +
                     get->m_version.GetLength() + get->m_proxyServerName.GetLength();
    }
    return bytes;
}

// A bundle that goes out while the server may still be writing the reply
// before it must fit in the socket buffers of both ends, which take at
// least this much: the server reads it only once that reply is out.
constexpr size_t kAheadFrameBytes = 32768;

// Whether a received file takes its name over what stood at its path
// (replaces) through a staging name: its contents came without a name.
bool RenamedOver(bool replaces, const CMOXRequestGetFileResp& reply) {
    return replaces && reply.m_fileType != kMOXFileTypeSymlink && CZQFile::IsUnnamedPath(reply.GetLocalFilename());
}

}  // namespace

bool CMOXTransferEngine::SendBundle() {
    if (!m_bundle) return true;
    if (m_passedUnreported) NotifyProgress();
    std::unique_ptr<SentBundle> next(new SentBundle());
    next->bundle = std::move(m_bundle);
    next->pending.swap(m_pending);
    next->folderStarts.swap(m_folderStarts);
    next->folderDone.swap(m_folderDone);
    bool asks = false;
    for (const Pending& p : next->pending)
        if (p.verify || p.byText) asks = true;
    bool ok = true;
    // The questions of a bundle's replies may fetch from the server (a front
    // end's differences): nothing travels then.
    if (m_inFlight && (asks || FrameBytes(*next->bundle) > kAheadFrameBytes) && !DrainBundle()) ok = false;
    // What stopped there would stop the next bundle too: it is not sent.
    // The walk's reports held for one that went on past folders go out as
    // they are.
    if (m_cancelled || m_cannotWrite || m_exchangeFailed || m_refusalEnded) {
        if (!m_inFlight && m_heldCount) {
            StartHandling();
            ReleaseHeld(SIZE_MAX, next->folderDone);
        }
        return false;
    }
    // The reply of the bundle in flight may be arriving: it stays.
    if (m_inFlight) next->bundle->AddRequestFlags(CZQReqBuffer::kFlagNoInputFlush);
    next->sent = m_channel.SendRequest(*next->bundle, next->status, next->errorText, true);
    // Its files' contents arrive without names beside its first one's
    // (ReceiveBundle): they are made ahead while the bundle before it is
    // handled.
    if (next->sent && !next->pending.empty()) {
        const Pending& first = next->pending.front();
        const int fd = KeptDescriptorOf(first.folder);
        if (fd >= 0) ZQUnnamedFiles::Prepare(fd, static_cast<int>(first.mode), next->pending.size());
    }
    // The bundle before it is handled while it travels.
    if (m_inFlight && !DrainBundle()) ok = false;
    m_inFlight = std::move(next);
    if ((asks || !m_inFlight->sent) && !DrainBundle()) ok = false;
    return ok && !Stopping();
}

bool CMOXTransferEngine::DrainBundle() {
    if (m_handlingBundle) return true;
    // The files of the folders the walk left are handled now.
    if (!m_inFlight) return !Spanning() || SendLeftFolders();
    std::unique_ptr<SentBundle> sent(std::move(m_inFlight));
    // What it reports is its files', not the row the walk is at.
    const uint32_t walkRow = m_walkRow;
    m_walkRow = 0;
    StartHandling();
    CZQSocket* socket = m_channel.Socket();
    const CZQString walkPrefix = socket ? socket->GetTempFilePrefix() : CZQString();
    const CZQString walkMetadataDir = m_bundleMetadataDir;
    m_handlingBundle = true;
    m_pending.swap(sent->pending);
    const bool ok = ReceiveBundle(*sent);
    // Its files are placed: a walk's look ahead reads their folders again
    // (and everything, when a question was asked: its answer may have done
    // anything). Of a folder's entries, only the placed names are read again
    // when every file was placed; a bundle that failed may have left
    // anything there.
    if (m_lookAhead) {
        bool asked = false;
        const CZQString* last = nullptr;
        std::vector<std::string> names;
        bool named = ok;
        const auto placedIn = [&](const CZQString& folder) {
            if (named)
                m_lookAhead->Placed(Std(folder), names);
            else
                LocalChanged(folder);
            names.clear();
            named = ok;
        };
        for (const Pending& p : sent->pending) {
            if (p.verify || p.byText) asked = true;
            if (last && !(*last == p.folder)) placedIn(*last);
            last = &p.folder;
            // Its name in the folder, when its path is the folder's and one more component.
            const size_t in = p.folder.GetLength();
            const char* path = p.localPath.GetSafeStringPtr();
            if (p.localPath.GetLength() > in + 1 && std::memcmp(path, p.folder.GetSafeStringPtr(), in) == 0 &&
                path[in] == '/' && !std::memchr(path + in + 1, '/', p.localPath.GetLength() - in - 1))
                names.emplace_back(path + in + 1, p.localPath.GetLength() - in - 1);
            else
                named = false;
            if (!p.metadataDir.IsEmpty() && !(p.metadataDir == p.folder)) LocalChanged(p.metadataDir);
        }
        if (last) placedIn(*last);
        // Its contents arrived beside its first file, in a folder of its
        // own: the folder the walk is in changed only when it is one of
        // them (a look at each of its files again costs the walk a status
        // call per file after every bundle).
        if (asked) LocalChanged();
    }
    m_pending.swap(sent->pending);
    m_handlingBundle = false;
    m_bundleMetadataDir = walkMetadataDir;
    // The walk's temporary files (a front end's differences) go where it was.
    socket = m_channel.Socket();
    if (socket && !walkPrefix.IsEmpty()) socket->SetTempFilePrefix(walkPrefix);
    // What the walk did meanwhile goes out now, as if it came after the
    // bundle.
    ReleaseHeld(SIZE_MAX, sent->folderDone);
    m_replyShort = false;
    m_walkRow = walkRow;
    if (!ok) m_bundleFailed = true;
    return ok;
}

void CMOXTransferEngine::StartHandling() {
    m_handlingBase = HandlingBase();
    m_handlingBase.bytesPlaced = m_bytesPlaced;
    m_handlingBase.filesPlaced = m_filesPlaced;
    m_handlingBase.doneBytes = m_doneBytes;
    m_handlingBase.doneFiles = m_doneFiles;
}

void CMOXTransferEngine::ReleaseHeld(size_t folder, const std::vector<std::pair<int64_t, uint64_t>>& folderDone) {
    // Reports going out may be judged under other headings: the next held
    // file gets one of its own.
    m_heldHeadingFolder = SIZE_MAX;
    HandlingBase& base = m_handlingBase;
    // The files the walk was done with up to the end of that folder count as
    // done from here on.
    int64_t doneBytesTo = m_heldDoneBytes;
    uint64_t doneFilesTo = m_heldDoneFiles;
    if (folder < folderDone.size()) {
        doneBytesTo = folderDone[folder].first;
        doneFilesTo = folderDone[folder].second;
    }
    // What the bundle did itself up to now: its placings, its files done.
    const int64_t placedBytes = m_bytesPlaced - base.bytesPlaced;
    const uint64_t placedFiles = m_filesPlaced - base.filesPlaced;
    const int64_t doneBytes = m_doneBytes - base.doneBytes - base.movedBytes;
    const uint64_t doneFiles = m_doneFiles - base.doneFiles - base.movedFiles;
    if (doneBytesTo > base.movedBytes) m_doneBytes = ZQAddByteCount(m_doneBytes, doneBytesTo - base.movedBytes);
    if (doneFilesTo > base.movedFiles) m_doneFiles += doneFilesTo - base.movedFiles;
    base.movedBytes = std::max(base.movedBytes, doneBytesTo);
    base.movedFiles = std::max(base.movedFiles, doneFilesTo);
    if (folder == SIZE_MAX) {
        m_heldDoneBytes = 0;
        m_heldDoneFiles = 0;
    }
    // Its headings are judged afresh, its progress counts the bundle's work.
    // (Nothing is held while a bundle is handled: the reports go out as they
    // are; those sent stay until the last ones are.)
    for (; m_heldSent < m_heldCount && m_held[m_heldSent].folder <= folder; ++m_heldSent) {
        HeldEvent& h = m_held[m_heldSent];
        if (h.deletes) {
            DeleteHeld(h);
            continue;
        }
        if (h.announce) {
            AnnounceRepository(h.event.path);
            continue;
        }
        if (h.event.kind == CMOXTransferEvent::kProgress) {
            h.event.bytes += placedBytes;
            h.event.files += placedFiles;
            h.event.doneBytes = ZQAddByteCount(h.event.doneBytes, doneBytes);
            h.event.doneFiles += doneFiles;
        }
        m_releasingHeld = true;
        Notify(h.event);
        m_releasingHeld = false;
    }
    if (folder == SIZE_MAX) {
        m_heldCount = 0;
        m_heldSent = 0;
    }
}

bool CMOXTransferEngine::DrainBundleAndGoOn() {
    DrainBundle();
    return !m_cancelled && !m_cannotWrite && !m_exchangeFailed && !m_refusalEnded;
}

bool CMOXTransferEngine::ReceiveBundle(SentBundle& sentBundle) {
    // After a failure or a cancel a bundle still travelling is only read, so
    // that the connection stays in step; nothing of it is told or placed.
    const bool discard = m_cancelled || m_cannotWrite || m_exchangeFailed || m_refusalEnded;
    if (!sentBundle.sent) {
        // A bundle sent while the reply before it was owed may be the one that
        // found the connection gone; that reply then failed without a word,
        // and this text is the only one there is.
        const bool untold = m_failureUntold && !m_cancelled && !m_cannotWrite && !sentBundle.errorText.IsEmpty();
        if (!discard || untold) ServerError(sentBundle.status, sentBundle.errorText, CZQString(), CZQString());
        m_failureUntold = false;
        m_exchangeFailed = true;
        return false;
    }
    CMOXRequestBundledRequests* bundle = sentBundle.bundle.get();
    // A bundle may hold the files of several folders: its contents arrive
    // beside the first one's, which exists.
    CZQSocket* socket = m_channel.Socket();
    // Its contents arrive without a name where the file system allows;
    // whatever else is asked meanwhile (a front end's differences) gets named files,
    // created with the first file's mode (PlaceReceivedFile sets another).
    if (socket && !m_pending.empty())
        socket->SetTempFileFolder(m_pending.front().folder, true, static_cast<int>(m_pending.front().mode),
                                  KeptDescriptorOf(m_pending.front().folder));
    std::unique_ptr<CZQRequestResponse> reply;
    CZQString errorText;
    uint8_t status = kCmdStatusOK;
    const bool sent = m_channel.ReceiveReply(*bundle, reply, status, errorText, true);
    socket = m_channel.Socket();
    if (socket && !m_pending.empty()) socket->SetTempFilePrefix(m_pending.front().folder);
    if (discard) return true;
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    bool ok = true;
    std::vector<std::pair<size_t, CMOXRequestGetFileResp*>> accepted;
    bool writeFailed = false, stopAfterBundle = false, refusalEnds = false;
    if (!sent || !answer) {
        // The connection is gone or answers nonsense: later bundles would
        // only fail the same way.
        ServerError(status, errorText, CZQString(), CZQString());
        m_failureUntold = errorText.IsEmpty();
        m_exchangeFailed = true;
        ok = false;
    } else {
        std::vector<bool> answered(bundle->GetRequestCount(), false);
        // A bundle that went on past the folders the walk left is handled
        // folder by folder: the files queued before a folder are placed, and
        // the walk's reports held up to there go out, before that folder's
        // members are.
        size_t folder = 0;
        // A folder's files that left the server go only once its members
        // all came whole (see DeleteHeld).
        m_replyShort = status != kCmdStatusOK;
        size_t checked = 0;  // members looked at for m_replyShort
        auto reach = [&](size_t index) {
            while (folder < sentBundle.folderStarts.size() && index >= sentBundle.folderStarts[folder]) {
                if (!accepted.empty() && !PlaceAll(accepted)) ok = false;
                accepted.clear();
                for (; checked < sentBundle.folderStarts[folder] && checked < answered.size(); ++checked)
                    if (!answered[checked]) m_replyShort = true;
                ReleaseHeld(++folder, sentBundle.folderDone);
            }
        };
        for (uint32_t n = 1;; ++n) {
            CZQRequestResponse* member = answer->GetResponseAt(n);
            if (!member) break;
            // A reply counts only with the type and id of a request in flight.
            uint32_t i = 0;
            for (uint32_t k = 1; k <= bundle->GetRequestCount() && !i; ++k) {
                const CZQRequest* sent = bundle->GetRequestAt(k);
                if (sent && !answered[k - 1] && sent->GetRequestId() == member->GetRequestId() &&
                    sent->GetRequestType() == member->GetRequestType())
                    i = k;
            }
            if (!i) {
                Error("Refused a reply that answers no request in flight (type " +
                      std::to_string(member->GetRequestType()) + ", id " + std::to_string(member->GetRequestId()) +
                      ").");
                ok = false;
                continue;
            }
            answered[i - 1] = true;
            reach(i - 1);
            auto* request = dynamic_cast<CMOXRequestGetFile*>(bundle->GetRequestAt(i));
            auto* written = dynamic_cast<CMOXRequestGetFileResp*>(member);
            if (written && written->GetLocalWriteError()) {
                // This side could not write the contents (a full disk, a
                // read-only folder): said once, with the file it was for.
                // The files received whole before it are still placed.
                const int error = written->GetLocalWriteError();
                if (!m_cannotWrite && !writeFailed) {
                    const CZQString path = i - 1 < m_pending.size() ? m_pending[i - 1].localPath : CZQString();
                    Error("Could not write local file: " + Printable(Std(path)) + " (" + CauseOf(error) + ")",
                          path);
                }
                writeFailed = true;
                if (FolderCannotBeWritten(error)) stopAfterBundle = true;
                ok = false;
                continue;
            }
            if (member->HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
                CZQString text = member->GetErrorTextRef();
                if (text.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(member->GetCommandStatus(), text);
                text += "\n";
                CZQString dir, branch;
                if (request) {
                    const int slash = request->m_filePath.ReverseFind('/');
                    dir = slash < 0 ? CZQString() : request->m_filePath.Left(slash);
                    branch = request->m_branch;
                }
                ServerError(member->GetCommandStatus(), text, dir, branch, 0,
                            i - 1 < m_pending.size() ? m_pending[i - 1].localPath : CZQString());
                ok = false;
                if (m_options.stopBundleAtRefusal) {
                    // The refused file's own status is the run's, and the
                    // run ends with this bundle: no later one is sent or
                    // placed.
                    m_lastRefusal = member->GetCommandStatus();
                    refusalEnds = true;
                    break;
                }
                continue;
            }
            auto* got = dynamic_cast<CMOXRequestGetFileResp*>(member);
            if (!got || got->GetLocalFilename().IsEmpty()) {
                CZQSocket* socket = m_channel.Socket();
                CZQString text = socket ? socket->GetProxyErrorText() : CZQString();
                if (text.IsEmpty()) text = "Error retrieving file from proxy server.";
                text += "\n";
                ServerError(member->GetCommandStatus(), text, CZQString(), CZQString(), 0,
                            i - 1 < m_pending.size() ? m_pending[i - 1].localPath : CZQString());
                ok = false;
                continue;
            }
            if (i - 1 >= m_pending.size()) continue;
            if (Stopping()) break;
            Pending& p = m_pending[i - 1];
            m_bundleMetadataDir = p.metadataDir;
            // A copy changed since the walk looked is kept as it now is,
            // neither compared nor asked about.
            if ((p.verify || p.byText) && p.keptIfChanged && !StillAsLooked(p)) {
                KeptAsChanged(p);
                ok = false;
                continue;
            }
            // The comparison the rule asked for: a copy that holds the
            // received bytes is recorded as it stands.
            if (p.compare) {
                if (IsLocalCopyTheReceivedOne(i - 1, *got)) {
                    RowDone(p.row);
                    continue;
                }
                if (m_cannotWrite) {
                    ok = false;
                    break;
                }
            }
            if (!p.verify && p.reported && !m_options.reportWhenPlaced)
                FileLine(CMOXTransferEvent::kFetched, p.localPath, p.shownVersion);
            if (p.verify) {
                CMOXTransferQuestion question;
                question.kind = p.after.question == CMOXCopyQuestion::kModified ? CMOXTransferAsk::kReplaceModified
                                                                                 : CMOXTransferAsk::kReplaceWritable;
                question.checkedOut = p.checkedOutHere;
                question.localPath = p.localPath;
                if (request) {
                    question.branch = request->m_branch;
                    question.serverPath = request->m_filePath;
                }
                question.version = ReceivedVersion(p, *got);
                question.recordedVersion = p.recordedVersion;
                question.metadata = !p.metadataDir.IsEmpty();
                question.fileType = got->m_fileType;
                question.firstId = got->m_firstFileId;
                question.secondId = got->m_secondFileId;
                // The question comes under its folder's heading.
                if (m_options.reportWhenPlaced) AnnounceRepository(p.repository);
                // Kept by the overwrite option, or as the answer says.
                const bool replace = p.after.kind == CMOXLocalCopyAction::kAsk && AskAbout(question);
                // A merged copy stands on the version it was merged with.
                if (!replace && question.recordMerged && question.metadata &&
                    !QueueLine(p.localPath, 0, question.mergedTime, ReceivedVersion(p, *got),
                               question.firstId, question.secondId)) {
                    ok = false;
                    break;
                }
                // A kept local copy is never shown as fetched.
                if (p.reported && (!replace || !m_options.reportWhenPlaced)) {
                    AnnounceRepository(p.repository);
                    FileLine(replace ? CMOXTransferEvent::kFetched : CMOXTransferEvent::kSkipped, p.localPath,
                             p.shownVersion);
                }
                if (!replace) {
                    RowDone(p.row);
                    continue;
                }
            }
            accepted.emplace_back(i - 1, got);
        }
        if (!accepted.empty() && !PlaceAll(accepted)) ok = false;
        for (size_t k = 0; k < answered.size(); ++k)
            if (!answered[k]) m_replyShort = true;
        if (stopAfterBundle) m_cannotWrite = true;
        if (refusalEnds) m_refusalEnded = true;
        // The reply was cut off where no member could say so: its whole
        // members are placed, and the loss is told once, here.
        if (status != kCmdStatusOK) {
            ServerError(status, errorText, CZQString(), CZQString());
            m_exchangeFailed = true;
            ok = false;
        }
    }
    return ok;
}

bool CMOXTransferEngine::PlaceAll(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted) {
    bool ok = true;
    m_writeOutsFrom = 0;
    for (size_t from = 0, to = 0; from < accepted.size() && !Stopping(); from = to) {
        const CZQString& dir = m_pending[accepted[from].first].metadataDir;
        for (to = from + 1; to < accepted.size() && m_pending[accepted[to].first].metadataDir == dir; ++to) {
        }
        m_bundleMetadataDir = dir;
        if (!PlaceFolder(accepted, from, to)) ok = false;
    }
    return ok;
}

bool CMOXTransferEngine::FolderAsWalked(const CZQString& rootFolder, const CZQString& folder, dev_t dev,
                                        ino_t ino, int fd) const {
    if (dev == 0 && ino == 0) return false;
    struct stat at = {};
    if (folder == rootFolder) {
        if (::lstat(Std(folder).c_str(), &at) != 0) return false;
    } else {
        const std::string_view root(rootFolder.GetSafeStringPtr(), rootFolder.GetLength()),
            path(folder.GetSafeStringPtr(), folder.GetLength());
        CZQString joined;
        if (root.empty() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
            path[root.size()] != '/' ||
            !CMOXLocalFiles::JoinInsideWithoutLinks(rootFolder, Z(std::string(path.substr(root.size() + 1))),
                                                    joined, false, &at))
            return false;
    }
    if (!S_ISDIR(at.st_mode) || at.st_dev != dev || at.st_ino != ino) return false;
    struct stat opened;
    return fd < 0 || (::fstat(fd, &opened) == 0 && opened.st_dev == dev && opened.st_ino == ino);
}

void CMOXTransferEngine::SkipFileOfMovedFolder(const Pending& p) {
    // Its heading is out already unless its line waited for this.
    if (p.reported) AnnounceRepository(p.repository);
    FileLine(CMOXTransferEvent::kSkipped, p.localPath, p.shownVersion);
    struct stat st;
    const bool link = ::lstat(Std(p.folder).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    Error("Skipped " + Printable(Std(p.localPath)) + ": its folder was " +
              (link ? "replaced by a symbolic link" : "moved or replaced") + " while the get ran.",
          p.localPath);
}

void CMOXTransferEngine::LeaveMovedFolder(const CZQString& folder) {
    // This run's lines in the folder's journal go through the descriptor
    // of the folder as it was (by its path they would be looked for
    // wherever that leads now), as at a batch's end. Lines of files placed
    // there before go with the batch that has them, through its descriptor.
    const int fd = KeptDescriptorOf(folder);
    if (fd >= 0 && ZQTempJournal::IsWorkingIn(Std(folder))) {
        const ZQTempJournal::Folder scope(Std(folder), fd);
    }
    m_newMetadata.erase(Std(folder));
    m_newMetadataFolders.erase(Std(folder));
    m_placeFolders.erase(Std(folder));
}

bool CMOXTransferEngine::PlaceFolder(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted,
                                     size_t from, size_t to) {
    // Files whose folder no longer stands where the walk found it (moved
    // away, or replaced by a link or another folder, while the bundle
    // travelled) are not placed, and nothing is written there for them:
    // neither through the link nor into the folder moved away. One look
    // per folder.
    std::vector<bool> moved(to - from, false);
    bool anyMoved = false;
    {
        const CZQString* last = nullptr;
        bool lastMoved = false;
        for (size_t j = from; j < to; ++j) {
            const Pending& p = m_pending[accepted[j].first];
            if (!last || !(*last == p.folder)) {
                last = &p.folder;
                lastMoved =
                    !FolderAsWalked(p.root, p.folder, p.folderDev, p.folderIno, KeptDescriptorOf(p.folder));
                if (lastMoved) LeaveMovedFolder(p.folder);
            }
            if (!lastMoved) continue;
            moved[j - from] = anyMoved = true;
            SkipFileOfMovedFolder(p);
        }
    }
    // A working folder's files are all of that folder.
    if (anyMoved && !m_bundleMetadataDir.IsEmpty()) return false;
    CMOXHiddenFileBatch* meta = Metadata(m_bundleMetadataDir);
    // Or it cannot be opened as a folder now.
    if (meta && meta == m_unreachable) {
        for (size_t j = from; j < to; ++j) SkipFileOfMovedFolder(m_pending[accepted[j].first]);
        LeaveMovedFolder(m_bundleMetadataDir);
        MetadataFolderUnreachable();
        return false;
    }
    // A crash while placing may leave a file beside its old line, but never
    // one the local check takes for current with that line. The old line
    // stays while the file is placed only when no line of it records the
    // whole second the placed file keeps (set on its bytes before they take
    // their name): the local check then sees the file changed since its line
    // (by its CRC-32, or by its time alone), and the next get compares it
    // with the server's bytes and records it, or asks about it as about any
    // changed file. Before the first file that fails this (or whose time is
    // not known before it is placed: a link, a time from the server), the
    // old lines of the folder's files still to be placed give way, in one
    // rewrite, to lines that name no version, so that a crash leaves those
    // as the client's own copies that no check takes for any version
    // (a file with no line at all would be the user's); the old lines wait
    // in the folder's journal meanwhile, and the next command there puts
    // each back where its file was not placed. A folder
    // updated in a later second than its last get is then not rewritten
    // before placing.
    std::vector<bool> dropped(accepted.size(), false);
    bool linesGone = !meta, flushFailed = false;
    size_t k = from;
    const std::function<bool(bool, int64_t)> beforePlacing = [&](bool timeKnown, int64_t seconds) {
        if (linesGone) return true;
        const CZQString& path = m_pending[accepted[k].first].localPath;
        if (!meta->HasLine(path) || (timeKnown && !meta->MayRecordTime(path, seconds))) return true;
        linesGone = true;
        // The lines given way go into the folder's journal first: a run
        // killed before the lines of this bundle are written leaves them
        // for the next command there, which puts each back where its file
        // was not placed (it still holds the bytes its old line names).
        std::vector<std::string> before;
        for (size_t j = k; j < to; ++j) {
            const CZQString& other = m_pending[accepted[j].first].localPath;
            if (!meta->HasLine(other)) continue;
            meta->Unsettle(other);
            dropped[j] = true;
            if (const std::string* lines = meta->DroppedLines(other)) {
                for (size_t at = 0; at < lines->size();) {
                    const size_t end = lines->find('\n', at);
                    std::string line = lines->substr(at, end == std::string::npos ? std::string::npos : end - at);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (!line.empty() && line.find('\r') == std::string::npos) before.push_back(std::move(line));
                    if (end == std::string::npos) break;
                    at = end + 1;
                }
            }
        }
        const CZQString& folder = meta->GetWorkingDir();
        if (!before.empty() &&
            !ZQTempJournal::Intend(folder.IsEmpty() ? std::string(".") : Std(folder), '<', before))
            before.clear();
        flushFailed = !FlushMetadata();
        // Settled with the flush that writes this bundle's lines.
        if (!before.empty()) meta->SettleWithNextFlush(std::move(before), '<');
        return !flushFailed;
    };
    // The staging names of the files that replace others, and the metadata
    // file's temporary, go into the folder's journal in one write.
    for (size_t j = from; j < to; ++j) {
        const Pending& p = m_pending[accepted[j].first];
        const CMOXRequestGetFileResp& reply = *accepted[j].second;
        if (!moved[j - from] && RenamedOver(p.replaces, reply)) ZQTempJournal::Spare(Std(p.localPath));
    }
    if (meta) ZQTempJournal::Spare(Std(meta->GetHiddenFilename()));
    StartWriteOuts(accepted, from);
    // And before any file is placed, the lines the files are to have once
    // placed (their time aside) go there, with those names: a run killed
    // between a placing and the rewrite of the folder's lines leaves them
    // for the next command there, which writes each whose file holds the
    // bytes it names. The flush that writes the lines settles them. A
    // folder whose metadata file is still to be made has no line to mend
    // (nor a journal: its files and its metadata file come without names).
    std::vector<std::string> intents;  // by file, from `from` on; empty: none written
    if (meta && !meta->MakesFile()) {
        intents.reserve(to - from);
        for (size_t j = from; j < to; ++j) {
            const Pending& p = m_pending[accepted[j].first];
            const CMOXRequestGetFileResp& reply = *accepted[j].second;
            const char* const path = p.localPath.GetSafeStringPtr();
            const size_t length = p.localPath.GetLength();
            const char* const slash = static_cast<const char*>(::memrchr(path, '/', length));
            const char* const start = slash ? slash + 1 : path;
            const std::string_view name(start, size_t(path + length - start));
            const CZQString& received = ReceivedVersion(p, reply);
            const std::string_view version(received.GetSafeStringPtr(), received.GetLength());
            intents.push_back(MOXIntendedFileLine(name, reply.GetFileCRC(), version, reply.m_firstFileId,
                                                  reply.m_secondFileId));
        }
        const CZQString& dir = meta->GetWorkingDir();
        if (!ZQTempJournal::Intend(dir.IsEmpty() ? std::string(".") : Std(dir), '=', intents)) intents.clear();
    }
    bool ok = true;
    std::vector<bool> placedHere(to - from, false);
    m_journalInTheWay = false;
    for (; k < to && !Stopping() && !flushFailed; ++k) {
        if (moved[k - from]) {
            ok = false;
            continue;
        }
        bool placed = false;
        StartWriteOuts(accepted, k);
        if (!PlaceReceivedFile(accepted[k].first, *accepted[k].second, placed, beforePlacing)) ok = false;
        if (placed) {
            dropped[k] = false;
            placedHere[k - from] = true;
        }
    }
    // A file of the journal's name in the way of the rewrite before placing
    // leaves the folder's files from the one that needed it as they are.
    if (flushFailed && m_journalInTheWay)
        for (size_t j = k - 1; j < to; ++j) {
            const Pending& p = m_pending[accepted[j].first];
            if (!p.reported) continue;
            AnnounceRepository(p.repository);
            FileLine(CMOXTransferEvent::kSkipped, p.localPath, p.shownVersion);
        }
    // What a file left unplaced was to be is not (its old line is true);
    // a placed one's is once its line is written.
    if (!intents.empty()) {
        std::vector<std::string> unplaced, placed;
        for (size_t j = 0; j < intents.size(); ++j)
            (placedHere[j] ? placed : unplaced).push_back(std::move(intents[j]));
        const CZQString& dir = meta->GetWorkingDir();
        ZQTempJournal::Settle(dir.IsEmpty() ? std::string(".") : Std(dir), '=', unplaced);
        meta->SettleWithNextFlush(std::move(placed));
    }
    // Files left in place keep their lines.
    if (meta)
        for (size_t j = from; j < to; ++j)
            if (dropped[j]) meta->Restore(m_pending[accepted[j].first].localPath);
    // The new lines are written when the folder is done, and before that
    // whenever they have grown by a quarter of the file and by a bundle's
    // worth, so that the rewrites of a large folder cost a constant factor
    // of its size, and a folder that two bundles share is written once; in
    // a folder of tens of thousands of files, already by a sixteenth once
    // kPendingLinesEnough wait (what waits is held three times over: the
    // lines, the journal's record of them and what they settle).
    const size_t pending = meta ? meta->Pending() : 0;
    if (pending >= kBundleMaxMembers &&
        (pending * 4 >= meta->Recorded() || (pending >= kPendingLinesEnough && pending * 16 >= meta->Recorded())) &&
        !FlushMetadata())
        ok = false;
    return ok;
}

void CMOXTransferEngine::StartWriteOuts(const std::vector<std::pair<size_t, CMOXRequestGetFileResp*>>& accepted,
                                        size_t next) {
    // Started in fours, one thread woken for each four.
    if (m_writeOutsFrom > next + kWriteOutsAhead / 2) return;
    // From next on at most: fds holds the files of no more than
    // kWriteOutsAhead places, whatever the calls before left.
    if (m_writeOutsFrom < next) m_writeOutsFrom = next;
    int fds[kWriteOutsAhead];
    size_t count = 0;
    for (; m_writeOutsFrom < next + kWriteOutsAhead && m_writeOutsFrom < accepted.size(); ++m_writeOutsFrom) {
        const CMOXRequestGetFileResp& reply = *accepted[m_writeOutsFrom].second;
        if (!RenamedOver(m_pending[accepted[m_writeOutsFrom].first].replaces, reply)) continue;
        // Its unnamed file is complete and still open.
        const CZQFile* file = reply.GetLocalFile();
        if (file && file->IsUnnamed() && file->GetFileName() == reply.GetLocalFilename())
            fds[count++] = file->UnnamedDescriptor();
    }
    ZQReplacedFiles::StartWriteOuts(fds, count);
}

bool CMOXTransferEngine::IsLocalCopyTheReceivedOne(size_t index, CMOXRequestGetFileResp& reply) {
    const Pending& p = m_pending[index];
    // One look at the local copy: no link, and its mode and time.
    struct stat st;
    if (reply.m_fileType == kMOXFileTypeSymlink || ::lstat(Std(p.localPath).c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    const bool sameBytes = MOXHoldsReceivedBytes(reply.GetLocalFilename(), p.localPath) == CMOXReceivedBytes::kSame;
    if (!sameBytes &&
        !(p.byText && SameText(reply.GetLocalFilename(), p.localPath, reply.m_fileType, m_options.eolFormat)))
        return false;
    SetWritable(p.localPath, st, p.writable);
    if (sameBytes && !Record(p, reply, static_cast<int64_t>(st.st_mtime))) return false;
    if (!sameBytes) {
        // Its line names the local bytes, which differ from the received ones.
        CZQFile local(p.localPath);
        if (!local.Open(CZQFile::kOpenReadOnly | CZQFile::kOpenRegularOnly)) return false;
        CVRDateTime when;
        when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
        if (!QueueLine(p.localPath, local.GetCRC32(false, nullptr, nullptr), when, ReceivedVersion(p, reply),
                       reply.m_firstFileId, reply.m_secondFileId))
            return false;
    }
    if (p.reported) {
        AnnounceRepository(p.repository);
        FileLine(CMOXTransferEvent::kCurrent, p.localPath, p.shownVersion);
    }
    return true;
}

bool CMOXTransferEngine::Record(const Pending& p, const CMOXRequestGetFileResp& reply, int64_t modified) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(modified));
    return QueueLine(p.localPath, reply.GetFileCRC(), when, ReceivedVersion(p, reply), reply.m_firstFileId,
                     reply.m_secondFileId);
}

const CZQString& CMOXTransferEngine::ReceivedVersion(const Pending& p, const CMOXRequestGetFileResp& reply) {
    // The version the server sent, which a listing read before another
    // command's check-in may name as older (the latest is asked for);
    // the listed one when the reply names none.
    return reply.m_fileText.IsEmpty() ? p.version : reply.m_fileText;
}

bool CMOXTransferEngine::QueueLine(const CZQString& localPath, uint64_t crc, const CVRDateTime& modified,
                                   const CZQString& version, uint32_t firstId, uint32_t secondId) {
    CMOXHiddenFileBatch* meta = Metadata(m_bundleMetadataDir);
    if (!meta || meta->Queue(localPath, crc, modified, version, firstId, secondId)) return true;
    return MetadataNotWritten();
}

bool CMOXTransferEngine::FolderCannotBeWritten(int error) {
    return error == EROFS || error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT ||
           error == EFBIG || error == EIO || error == ZQTempJournal::kNotAJournal;
}

std::string CMOXTransferEngine::CauseOf(int error) {
    if (error == ZQTempJournal::kNotAJournal)
        return std::string("the folder's ") + ZQTempJournal::kJournalName +
               " is not this client's record of its temporary files";
    return std::strerror(error);
}

bool CMOXTransferEngine::PlaceFile(const CZQString& temp, const CZQString& localPathZ, bool link,
                                   const CZQString& root, CZQString& errorText, int& error, int mode,
                                   bool modeSet, bool replaces) {
    const std::string localPath = Std(localPathZ);
    bool placed = false;
    bool copyFailed = false;  // the copy to another file system could not be written
    error = 0;
    if (link) {
        // The contents are the link's target; it may not lead out of the folder.
        std::ifstream in(Std(temp), std::ios::binary);
        std::string target((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why = "its target is longer than 4096 bytes";
        if (target.size() > 4096 || !CMOXLocalFiles::IsLinkTargetInside(root, localPathZ, target, &why)) {
            errorText = Z("Refused a symbolic link that points outside the working directory: " + localPath + " (" +
                          why + ")");
            return false;
        }
        placed = ZQTempJournal::ReplaceWithLink(target, localPath);
        error = placed ? 0 : errno;
    } else {
        // The rename replaces a read-only file as well; the old file's mode
        // stays as it was until then, so a crash cannot leave an old copy
        // looking writable.
        const bool unnamed = CZQFile::IsUnnamedPath(temp);
        // The placed file keeps the replaced one's owner and group where the
        // process may give them; a new owner clears set-id bits, so the mode
        // is set again then.
        const bool owned = CZQFile::TakeReplacedOwner(temp, localPathZ);
        if (modeSet && !owned) {
        } else if (mode < 0) {
            CZQFile::SetPlacedFileMode(temp, localPathZ);
        } else {
            ::chmod(Std(temp).c_str(), static_cast<mode_t>(mode));
        }
        for (int attempt = 0; attempt < 4 && !placed; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (unnamed) {
                placed = ZQTempJournal::PlaceUnnamed(Std(temp), localPath, replaces);
            } else {
                const int injected = tmoxfault::Injected(tmoxfault::kPlace, localPath.c_str());
                // The file replaced is freed off this thread.
                const int replaced = injected ? -1 : ZQReplacedFiles::Hold(AT_FDCWD, localPath.c_str());
                placed = !injected && ::rename(Std(temp).c_str(), localPath.c_str()) == 0;
                const int e = errno;
                ZQReplacedFiles::LetGo(replaced);
                errno = injected ? injected : e;
                if (placed) ZQTempJournal::Forget(Std(temp));
            }
            error = placed ? 0 : errno;
            if (!placed && error == EXDEV) {
                // Another file system: copy into a replacement in the folder.
                CZQString tempPath, finalPath;
                const int fd = CZQFile::OpenReplacement(localPathZ, tempPath, finalPath,
                                                         mode < 0 ? CZQFile::PlacedFileMode(localPathZ) : mode, false,
                                                         true);
                if (fd >= 0) {
                    const bool good = CopyContents(temp, fd, error);
                    copyFailed = !good;
                    placed = good && CZQFile::CommitReplacement(fd, tempPath, finalPath);
                    if (!good) CZQFile::AbandonReplacement(fd, tempPath);
                    if (good && !placed) error = errno;
                    if (placed && !unnamed && ::unlink(Std(temp).c_str()) == 0) ZQTempJournal::Forget(Std(temp));
                } else {
                    error = errno;
                }
            }
            if (!placed && !MayClear(error)) break;
        }
    }
    if (!placed)
        errorText = Z(std::string(copyFailed ? "Could not write local file: " : "Could not rename local file: ") +
                      localPath + " (" + CauseOf(error) + ")");
    return placed;
}

bool CMOXTransferEngine::PlaceReceivedFile(size_t index, CMOXRequestGetFileResp& reply, bool& placed,
                                           const std::function<bool(bool, int64_t)>& beforePlacing) {
    const Pending& p = m_pending[index];
    const CZQString temp = reply.GetLocalFilename();
    const bool link = reply.m_fileType == kMOXFileTypeSymlink;
    // Size and time of the received bytes: the rename keeps both. With the
    // time of arrival the bytes take a time of whole seconds before they take
    // their name, so that a later look at the unchanged file need not read it
    // (MOXLooksAsPlaced); the file system's coarse clock gives the second,
    // which then never lies after the file's status-change time.
    // An unnamed file is set through its own descriptor.
    const CZQFile* file = link ? nullptr : reply.GetLocalFile();
    const int fd = file && file->IsUnnamed() && file->GetFileName() == temp ? file->UnnamedDescriptor() : -1;
    struct stat received;
    std::memset(&received, 0, sizeof received);
    struct timespec now;
    if (!link && m_options.fileDate == kFileDateCurrent && ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec, 0}};
        if ((fd >= 0 ? ::futimens(fd, times) : ::utimensat(AT_FDCWD, Std(temp).c_str(), times, 0)) == 0) {
            received.st_mtime = now.tv_sec;
            received.st_size = static_cast<off_t>(reply.GetFileSize());
        }
    }
    if (!link && received.st_mtime == 0 &&
        (fd >= 0 ? ::fstat(fd, &received) : ::stat(Std(temp).c_str(), &received)) != 0)
        std::memset(&received, 0, sizeof received);
    // A file created with its mode keeps it, unless the umask took some of
    // its bits (those it has beyond a new file's are not known to survive).
    bool modeSet = false;
    if (fd >= 0) {
        const int wanted = static_cast<int>(p.mode);
        modeSet = file->UnnamedMode() == wanted && (wanted & ~m_newFileMode & 07777) == 0;
        if (!modeSet) modeSet = ::fchmod(fd, static_cast<mode_t>(wanted)) == 0;
    }
    // A local copy the user changed since the walk looked (while the bundle
    // travelled, or a question was asked) stays as it is.
    if (p.keptIfChanged && !StillAsLooked(p)) {
        KeptAsChanged(p);
        return false;
    }
    // The time the placed file keeps: the received bytes', unless a link's
    // or one the server gives it after.
    if (!beforePlacing(!link && m_options.fileDate == kFileDateCurrent && received.st_mtime != 0,
                       static_cast<int64_t>(received.st_mtime)))
        return false;
    CZQString errorText;
    int error = 0;
    if (!PlaceFile(temp, p.localPath, link, p.root, errorText, error, link ? -1 : static_cast<int>(p.mode),
                   modeSet, p.replaces)) {
        if (error == ZQTempJournal::kNotAJournal) {
            // A file of the journal's name that is not one (said once, with
            // what to do) keeps this folder's files waiting; the other
            // folders go on.
            if (p.reported) {
                AnnounceRepository(p.repository);
                FileLine(CMOXTransferEvent::kSkipped, p.localPath, p.shownVersion);
            }
            return false;
        }
        Error(Std(errorText), p.localPath);
        if (FolderCannotBeWritten(error)) m_cannotWrite = true;
        return false;
    }
    placed = true;
    if (p.reported && m_options.reportWhenPlaced) {
        AnnounceRepository(p.repository);
        FileLine(CMOXTransferEvent::kFetched, p.localPath, p.shownVersion);
    }
    int64_t modified = static_cast<int64_t>(received.st_mtime);
    bool timeChanged = link;
    if (!link) {
        reply.ClearLocalFilename();
        if (m_options.fileDate == kFileDateModified) zq_stat_setmodifiedtime(p.localPath, reply.m_modified);
        if (m_options.fileDate == kFileDateCheckIn) zq_stat_setmodifiedtime(p.localPath, reply.m_checkedIn);
        timeChanged = m_options.fileDate == kFileDateModified || m_options.fileDate == kFileDateCheckIn;
    }
    if (timeChanged) {
        struct stat now;
        modified = ::lstat(Std(p.localPath).c_str(), &now) == 0 ? static_cast<int64_t>(now.st_mtime) : 0;
    }
    if (!Record(p, reply, modified)) return false;
    m_bytesPlaced += static_cast<int64_t>(received.st_size);
    ++m_filesPlaced;
    m_doneBytes = ZQAddByteCount(m_doneBytes, p.listedSize);
    ++m_doneFiles;
    RowDone(p.row);
    NotifyProgress(p.localPath);
    return true;
}

void CMOXTransferEngine::NotifyProgress(const CZQString& placed) {
    // The walk counts the files it passes over from when its last bundle
    // went out; a placing's report leaves that count alone.
    if (!m_handlingBundle) m_passedUnreported = 0;
    CMOXTransferEvent event;
    event.kind = CMOXTransferEvent::kProgress;
    event.path = placed;
    event.bytes = m_bytesPlaced;
    event.files = m_filesPlaced;
    event.listedBytes = m_listedBytes;
    event.listedFiles = m_listedFiles;
    // Held, the walk's files count too; the bundle's placings are added when
    // the report goes out.
    event.doneBytes = ZQAddByteCount(m_doneBytes, Holding() ? m_heldDoneBytes : 0);
    event.doneFiles = m_doneFiles + (Holding() ? m_heldDoneFiles : 0);
    Notify(std::move(event));
}

bool CMOXTransferEngine::DeleteLocalFiles() {
    CMOXCachedClientHiddenFile* cache = m_local.Cache();
    if (!cache) return true;
    // While bundles go on past the folder, the deletion waits among the
    // walk's reports until its files are placed (LeaveFolder has ended the
    // folder in the bundle being filled), and no round trip is waited for.
    if (Holding() && DeletionAsksNothing()) {
        HeldEvent& held = HoldNext();
        held.deletes = true;
        held.announce = false;
        held.dir = cache->GetWorkingDir();
        held.unlisted = m_local.UnseenNames();
        m_local.DropCache();
        return false;
    }
    // Its questions and reports come after the earlier bundles are done.
    DrainBundle();
    cache = m_local.Cache();
    if (!cache) return true;
    const CZQString dir = cache->GetWorkingDir();
    DeleteUnlisted(m_local, dir, m_local.UnseenNames());
    m_local.SwitchCache(dir);
    return true;
}

void CMOXTransferEngine::DeleteHeld(const HeldEvent& held) {
    // A run that stopped, or a reply that came short before their folder's
    // end, leaves them, and their lines, for the next run.
    if (Stopping() || m_replyShort) return;
    m_leftFiles.SwitchCache(held.dir);
    DeleteUnlisted(m_leftFiles, held.dir, held.unlisted);
    m_leftFiles.DropCache();
    LocalChanged(held.dir);
}

void CMOXTransferEngine::DeleteUnlisted(CMOXLocalFiles& files, const CZQString& dir,
                                        const std::vector<CZQString>& names) {
    CMOXHiddenFileBatch* writer = Metadata(dir);
    for (const CZQString& name : names) {
        // A cancel (at a question about one of them) leaves the rest listed.
        if (Stopping()) break;
        CZQString path;
        if (!CMOXLocalFiles::JoinInsideWithoutLinks(dir, name, path, true) || !ZQIsSafeRelativeName(name, false))
            continue;
        // Compared with its line alone; a folder or a FIFO there is left.
        struct stat seen;
        CMOXLocalCopyState copy = MOXLookAtLocalCopy(path, true, &seen);
        copy.unlisted = true;
        if (copy.Comparable()) {
            CZQString localVersion;
            copy.status = files.GetFileDifferences(m_options.comparisonMethod, path, CZQString(), localVersion,
                                                   nullptr, nullptr, &seen);
        }
        const CMOXLocalCopyAction action = MOXDecideLocalCopy(copy, CopyPolicy(true));
        if (action.kind != CMOXLocalCopyAction::kLeave) {
            const bool remove =
                action.kind == CMOXLocalCopyAction::kRemove ||
                (action.kind == CMOXLocalCopyAction::kAsk && Ask(CMOXTransferAsk::kDeleteModified, path));
            if (!remove) FileLine(CMOXTransferEvent::kNotDeleted, path, CZQString(), CZQString(), true);
            if (remove) {
                if (!zq_issymlink(path)) CZQFile::SetFileReadWrite(path);
                if (::unlink(Std(path).c_str()) == 0)
                    FileLine(CMOXTransferEvent::kDeleted, path, CZQString(), CZQString(), true);
                else
                    FileLine(CMOXTransferEvent::kUnableToDelete, path, CZQString(), Z(std::strerror(errno)), true);
            }
        }
        if (writer) writer->Drop(name);
    }
    FlushMetadata();
}

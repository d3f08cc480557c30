/*
 * Describes a local file on the wire and manages the file objects and temporary files behind it.
 * CZQFileTransferInfo holds this state for both the request and the response. Before sending,
 * ValidateRequestDetails settles the file object, the size and the file-follows flag;
 * AttemptToCompressFileForTransfer can then make a compressed copy, and it needs the size to be
 * set by then. ReleaseFiles, run by clearing and by the destructor, drops the objects and removes
 * from disk what the message made itself or was told is temporary.
 */
#include "protocol/CZQRequestFileTransfer.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQTempJournal.h"
#include "protocol/CVRCompressor.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Files of 512 bytes or less go out as they are. The upper bound keeps the size within 32 bits for
// the cast in AttemptToCompressFileForTransfer.
const int64_t kMinCompressSize = 513;
const int64_t kMaxCompressSize = 0x7FFFFFFE;

// Size of a file's packed native form. This platform keeps no resource forks
// in the file itself, so packing finds nothing and the socket sends the plain
// file: its plain length is what goes on the wire.
int64_t PackedNativeFileSize(const CZQString& path) {
    CZQFile file(path);
    return file.GetLength64();
}

// A folder at the path opens for reading but holds no contents to send: it is
// refused as a file that cannot be read, with the system's reason.
bool RefusedAsFolder(const CZQString& path, CZQFile& file) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder is refused too. A path that stat cannot
    // examine is not refused here.
    if (path.IsEmpty() || file.IsMemFile() || ::stat(path.GetSafeStringPtr(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // errno is set first, so that the feErrno error recorded next can stand for the folder reason.
    errno = EISDIR;
    file.SetError(CZQFile::feErrno);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CZQFileTransferInfo

CZQFileTransferInfo::CZQFileTransferInfo() = default;

// The derived parts are already gone at this point, so ReleaseFiles must not call CopyInMemory or
// the pure ClearFileFollowsFlag.
CZQFileTransferInfo::~CZQFileTransferInfo() { ReleaseFiles(); }

// Remembers the path as it is at the time of marking, for ReleaseFiles to compare with later. An
// empty path cannot be marked.
void CZQFileTransferInfo::SetLocalFileIsTemporary(bool on) {
    m_localFileIsTemporary = on && !m_localPath.IsEmpty();
    if (m_localFileIsTemporary)
        m_temporaryPath = m_localPath;
    else
        ForgetTemporaryPath();
}

void CZQFileTransferInfo::ForgetTemporaryPath() {
    // A path never set holds no storage: emptying it would allocate some.
    if (m_temporaryPath.GetData()) m_temporaryPath.Empty(0);
}

void CZQFileTransferInfo::ReleaseFiles() {
    // Removal needs both the mark and an unchanged path: marked at /tmp/a and then pointed at
    // /tmp/b, neither file is removed here.
    if (m_localFileIsTemporary && !m_localPath.IsEmpty() && m_localPath.Compare(m_temporaryPath, false) == 0) {
        if (m_localFile && m_localFile->GetFileName().Compare(m_localPath, false) == 0) {
            m_localFile->Remove();
        } else {
            if (zq_remove(m_localPath))
                ZQTempJournal::Forget(std::string(m_localPath.GetSafeStringPtr(), m_localPath.GetLength()));
        }
    }
    m_localFileIsTemporary = false;
    ForgetTemporaryPath();
    DropLocalFile();
    if (m_compressedCopy) {
        m_compressedCopy->Remove();
        delete m_compressedCopy;
        m_compressedCopy = nullptr;
    }
}

void CZQFileTransferInfo::ClearTransferFields() {
    // Clearing forgets the files without removing the received one.
    SetLocalFileIsTemporary(false);
    ReleaseFiles();
    m_size = 0;
    m_offset = 0;
    m_fileCRC = 0;
    m_resourceFork = false;
    m_compressed = false;
    m_compressionTried = false;
}

void CZQFileTransferInfo::DropLocalFile() {
    // The copy is removed from disk while its object still exists, since the object is what knows
    // the file.
    if (m_localFileIsCopy && m_localFile) m_localFile->Remove();
    if (m_ownsLocalFile) delete m_localFile;
    m_localFile = nullptr;
    m_ownsLocalFile = false;
    m_localFileIsCopy = false;
}

void CZQFileTransferInfo::SetLocalFile(CZQFile* file, bool owns) {
    // Passing the object already held keeps it alive and just updates its ownership and marks.
    if (file != m_localFile) DropLocalFile();
    m_localFile = file;
    m_ownsLocalFile = file != nullptr && owns;
    m_localFileIsCopy = false;
    SetLocalFileIsTemporary(false);
}

void CZQFileTransferInfo::SetLocalFileCopy(CZQFile* file) {
    SetLocalFile(file, true);
    // Set after SetLocalFile, which clears this mark.
    m_localFileIsCopy = file != nullptr;
}

CZQFile* CZQFileTransferInfo::ReleaseLocalFile() {
    CZQFile* file = m_localFile;
    m_localFile = nullptr;
    m_ownsLocalFile = false;
    m_localFileIsCopy = false;
    // Without this, ReleaseFiles could later remove from disk the file that the caller has taken
    // over. The local path itself stays.
    SetLocalFileIsTemporary(false);
    return file;
}

void CZQFileTransferInfo::EnsureLocalFile() {
    if (m_localFile) {
        // An object already held wins over the path: a SetLocalFilename made after SetLocalFile is
        // overwritten here.
        m_localPath = m_localFile->GetFileName();
    } else {
        m_localFile = new CZQFile(m_localPath);
        m_ownsLocalFile = true;
    }
}

CZQString CZQFileTransferInfo::UnreadableLocalFileText() const {
    CZQString text(kUnreadableLocalFile);
    text.Append(m_localPath);
    text.Append(": ");
    const CZQString reason = m_localFile ? m_localFile->GetErrorText() : CZQString();
    text.Append(reason.IsEmpty() ? CZQString("it cannot be opened") : reason);
    return text;
}

bool CZQFileTransferInfo::LocalFileCannotBeRead() const {
    if (m_localPath.IsEmpty() || !m_localFile || m_localFile->IsOpen() || m_localFile->IsMemFile()) return false;
    if (RefusedAsFolder(m_localPath, *m_localFile)) return true;
    struct stat st;
    // A path that cannot be examined counts as absent, not as unreadable, so the request may still
    // go out without contents.
    if (::stat(m_localPath.GetSafeStringPtr(), &st) != 0) return false;
    // Opening is the real test. A failed try leaves its reason in the object, where
    // UnreadableLocalFileText picks it up; a successful one is closed again at once.
    if (m_localFile->OpenReadOnly()) {
        m_localFile->Close();
        return false;
    }
    return true;
}

void CZQFileTransferInfo::ClearLocalFilename() {
    m_localPath.Empty(0);
    // Otherwise EnsureLocalFile would copy the object's old name back into the path.
    if (m_localFile) m_localFile->Initialize(CZQString());
}

bool CZQFileTransferInfo::AttemptToCompressFileForTransfer(CVRCompressor* compressor) {
    // A second run would overwrite m_compressedCopy and lose the first copy, and m_size would
    // already count packed bytes.
    if (m_compressionTried) return m_compressed;
    m_compressionTried = true;
    m_compressed = false;
    if (m_resourceFork || m_offset != 0 || m_size < kMinCompressSize || m_size > kMaxCompressSize || !m_localFile)
        return false;

    std::unique_ptr<CVRCompressor> own;
    if (!compressor) {
        own.reset(new CVRCompressor());
        compressor = own.get();
    }
    if (!CVRCompressor::IsFileCandidateForCompression(*m_localFile, compressor->GetMode())) return false;

    std::unique_ptr<CZQFile> copy;
    if (CopyInMemory()) {
        copy.reset(new CZQMemFile());
    } else {
        copy.reset(new CZQFile());
        if (!copy->CreateTempFile(CZQString())) return false;
    }
    const uint32_t size = static_cast<uint32_t>(m_size);
    const uint32_t previousLimit = compressor->GetMaxCompressedSize();
    // Asks for a saving of about a quarter: a size of 1000 allows 750. The compressor may belong
    // to the caller, so its own limit is put back whatever the result.
    compressor->SetMaxCompressedSize(size - size / 4);
    const int err = compressor->CompressFile(*m_localFile, *copy);
    compressor->SetMaxCompressedSize(previousLimit);
    // Widened before the addition, so a 32-bit count cannot wrap. For a size of 1000, 994 bytes
    // out make 1000, which is no gain and is refused.
    const uint64_t packed = uint64_t(compressor->GetTotalBytesOut()) + 6;
    if (err != 0 || packed >= uint64_t(size)) {
        copy->Remove();
        return false;
    }
    m_compressedCopy = copy.release();
    // From here on the size is that of the copy, not of the local file, so the details must be
    // written to the buffer after the attempt.
    m_size = static_cast<int64_t>(packed);
    m_compressed = true;
    return true;
}

// ---------------------------------------------------------------------------
// CZQRequestFileTransfer

CZQRequestFileTransfer::CZQRequestFileTransfer(uint16_t type) : CZQRequest(type) {
    m_flags |= CZQReqBuffer::kFlagFileFollows;
    CZQRequestFileTransfer::ClearRequestDetails();
}

CZQRequestFileTransfer::~CZQRequestFileTransfer() = default;

void CZQRequestFileTransfer::ClearFileFollowsFlag() { m_flags &= ~CZQReqBuffer::kFlagFileFollows; }

bool CZQRequestFileTransfer::ClearRequestDetails() {
    ClearTransferFields();
    return true;
}

// False for a folder, or for a file that is there but cannot be opened. A missing file is no
// error: the message goes out with size 0 and without the file-follows flag.
bool CZQRequestFileTransfer::ValidateRequestDetails() {
    EnsureLocalFile();
    if (!m_localFile->IsOpen() && RefusedAsFolder(m_localPath, *m_localFile)) return false;
    if (m_resourceFork && !m_localPath.IsEmpty()) m_size = PackedNativeFileSize(m_localPath);
    if (!m_localPath.IsEmpty() && m_localFile->Exists()) {
        // The length is filled in just when both values are 0: a 1000-byte file then gives 1000. A
        // size or offset set earlier stays as it is.
        if (m_size == 0 && m_offset == 0) m_size = m_localFile->GetLength64();
        return true;
    }
    // Sent without contents, a file that is there would go in as empty.
    if (LocalFileCannotBeRead()) return false;
    m_size = 0;
    ClearFileFollowsFlag();
    return true;
}

int CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fileName;
    buffer += m_localPath;
    buffer += static_cast<long long>(m_size);
    buffer += static_cast<long long>(m_offset);
    buffer += m_resourceFork;
    buffer += m_compressed;
    return 0;
}

int CZQRequestFileTransfer::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_fileName);
    buffer.GetDetail(m_localPath);
    long long v = 0;
    buffer.GetDetail(&v);
    m_size = v;
    // Zeroed again so that a read which stores nothing gives offset 0 and not the size.
    v = 0;
    buffer.GetDetail(&v);
    m_offset = v;
    buffer.GetDetail(&m_resourceFork);
    buffer.GetDetail(&m_compressed);
    return 0;
}

// ---------------------------------------------------------------------------
// CZQRequestFileTransferResponse

// The response and transfer fields start in their cleared state.
CZQRequestFileTransferResponse::CZQRequestFileTransferResponse(uint16_t type) : CZQRequestResponse(type) {
    m_flags |= CZQReqBuffer::kFlagFileFollows;
}

CZQRequestFileTransferResponse::~CZQRequestFileTransferResponse() = default;

void CZQRequestFileTransferResponse::ClearFileFollowsFlag() { m_flags &= ~CZQReqBuffer::kFlagFileFollows; }

// The compressed copy follows the contents: a reply whose file lives in memory is also compressed
// into memory, without a temporary file on disk.
bool CZQRequestFileTransferResponse::CopyInMemory() const { return m_localFile && m_localFile->IsMemFile(); }

bool CZQRequestFileTransferResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    ClearTransferFields();
    return true;
}

// Unlike in the request, a file that cannot be opened does not fail here; a folder is the one case
// that gives false. LocalFileCannotBeRead is public for callers that need the stricter test.
bool CZQRequestFileTransferResponse::ValidateRequestDetails() {
    EnsureLocalFile();
    if (!m_localFile->IsOpen() && RefusedAsFolder(m_localPath, *m_localFile)) return false;
    if (m_size == 0 && m_offset == 0 && !m_localPath.IsEmpty()) {
        m_size = m_localFile->GetLength64();
        return true;
    }
    if (!m_localPath.IsEmpty() && m_localFile->Exists()) return true;
    m_size = 0;
    ClearFileFollowsFlag();
    return true;
}

int CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_fileName;
    buffer += CZQString();  // the sender's local path is never sent
    // Writer and reader must take the same branch: two u32 take 8 bytes and two i64 take 16, so a
    // mismatch would shift the two flags that follow.
    if (UsesShortSizes()) {
        buffer += static_cast<unsigned int>(m_size);
        buffer += static_cast<unsigned int>(m_offset);
    } else {
        buffer += static_cast<long long>(m_size);
        buffer += static_cast<long long>(m_offset);
    }
    buffer += m_resourceFork;
    buffer += m_compressed;
    return 0;
}

int CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_fileName);
    // The receiving side names its own files: a local path from the wire is
    // read past and dropped, never used as a path.
    CZQString ignored;
    buffer.GetDetail(ignored);
    // The choice rests on m_requestType, which must hold the received type before the details are
    // read.
    if (UsesShortSizes()) {
        unsigned int v = 0;
        buffer.GetDetail(&v);
        m_size = v;
        v = 0;
        buffer.GetDetail(&v);
        m_offset = v;
    } else {
        long long v = 0;
        buffer.GetDetail(&v);
        m_size = v;
        v = 0;
        buffer.GetDetail(&v);
        m_offset = v;
    }
    buffer.GetDetail(&m_resourceFork);
    buffer.GetDetail(&m_compressed);
    return 0;
}

// ---------------------------------------------------------------------------
// CZQRequestFileTransferWithMIMEResponse

CZQRequestFileTransferWithMIMEResponse::CZQRequestFileTransferWithMIMEResponse()
    : CZQRequestFileTransferResponse(0) {
    m_flags |= CZQReqBuffer::kFlagFileFollows;
}

bool CZQRequestFileTransferWithMIMEResponse::ValidateRequestDetails() {
    return CZQRequestFileTransferResponse::ValidateRequestDetails();
}

int CZQRequestFileTransferWithMIMEResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // The base goes first and the MIME strings last, so a reader that knows just the file-transfer
    // response finds its fields in the usual places.
    CZQRequestFileTransferResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mimeType;
    buffer += m_mimeInfo;
    return 0;
}

int CZQRequestFileTransferWithMIMEResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransferResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_mimeType);
    buffer.GetDetail(m_mimeInfo);
    return 0;
}

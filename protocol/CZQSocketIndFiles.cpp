// File contents after a frame: streaming in 8 KiB chunks with a CRC-32 word,
// progress reports, cancel blocks, filler, temporary files.
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "protocol/CVRCompressor.h"
#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/CZQSocketInd.h"

namespace {

// A zero byte, the 30 characters, a zero byte.
const char kAbortBlock[32] = "\0Corvane file transfer aborted.";
const uint32_t kAbortBlockSize = 32;
const uint32_t kMemoryDownloadLimit = 0x3FFF;
const uint32_t kReceiveReportEvery = 16;

// A chunk buffer of exactly n bytes (the cipher resizes what it works on).
void EnsureChunk(CZQBuffer& chunk, uint32_t n) {
    if (chunk.GetAllocatedLength() != n) chunk.ReAlloc(n);
}

void PutU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

// ---------------------------------------------------------------------------
// helpers

void CZQSocketInd::SetBufferToAbortFileTransfer(CZQBuffer& buffer) {
    const uint32_t n = buffer.GetAllocatedLength();
    for (uint32_t at = 0; at + kAbortBlockSize <= n; at += kAbortBlockSize)
        std::memcpy(buffer.GetData() + at, kAbortBlock, kAbortBlockSize);
}

bool CZQSocketInd::CheckBytesForAbortFileTransfer(const unsigned char* bytes, uint32_t length) {
    if (!bytes || length < kAbortBlockSize) return false;
    for (uint32_t at = 0; at + kAbortBlockSize <= length; at += kAbortBlockSize)
        if (std::memcmp(bytes + at, kAbortBlock, kAbortBlockSize) != 0) return false;
    return true;
}

bool CZQSocketInd::CheckBufferForAbortFileTransfer(const CZQBuffer& buffer) {
    return CheckBytesForAbortFileTransfer(buffer.GetData(), buffer.GetAllocatedLength());
}

const char* CZQSocketInd::FindStartOfTruncatedFilenameForProgressReport(const char* name) {
    if (!name) return nullptr;
    const char* last = nullptr;
    const char* secondLast = nullptr;
    for (const char* p = name; *p; ++p) {
        if (*p == '/' || *p == '\\') {
            secondLast = last;
            last = p;
        }
    }
    if (!secondLast || secondLast == name) return nullptr;
    return secondLast;
}

void CZQSocketInd::BuildFileTransferProgressMessage(CZQString& out, int64_t done, int64_t total,
                                                    const CZQString& displayName) {
    const char* name = displayName.GetSafeStringPtr();
    const char* tail = FindStartOfTruncatedFilenameForProgressReport(name);
    const long doneKB = static_cast<long>(done / 1024);
    const long totalKB = static_cast<long>(total / 1024);
    if (tail) {
        out.SafeFormat("%ld of %ld KB  ...%s", doneKB, totalKB, tail);
    } else {
        out.SafeFormat("%ld of %ld KB  %s", doneKB, totalKB, name);
    }
}

void CZQSocketInd::ReportProgress(ZQSocketCallback callback, const CZQString& message, int64_t done, int64_t total,
                                  uint8_t* statusOut) {
    if (!callback) return;
    CZQRequestStatusResponse record;
    record.SetErrorText(message);
    record.SetFirstCount(done);
    record.SetSecondCount(total);
    callback(&record);
    if (statusOut) *statusOut = record.GetCommandStatus();
}

CZQFile* CZQSocketInd::CreateTempFile(bool open) {
    std::unique_ptr<CZQFile> file(new CZQFile());
    auto create = [&](const CZQString& folder) {
        if (folder.IsEmpty()) return open ? file->CreateOpenTempFile(folder) : file->CreateTempFile(folder);
        // In a user's folder: without a name where possible, else recorded.
        if (m_unnamedTemps && file->CreateUnnamedTempFile(folder, m_unnamedMode, m_tempFolderFd)) return true;
        return file->CreateJournaledTempFile(folder);
    };
    if (create(m_tempPrefix)) return file.release();
    const bool hadPrefix = !m_tempPrefix.IsEmpty();
    m_tempPrefix.Empty(0);
    m_tempFolderFd = -1;
    if (hadPrefix && create(CZQString())) return file.release();
    CZQString prefix("Unable to create temporary file: ");
    if (!file->GetFileName().IsEmpty()) {
        prefix += file->GetFileName();
        prefix += " - ";
    }
    SetError(socketErrFileTransfer, prefix.GetSafeStringPtr());
    return nullptr;
}

void CZQSocketInd::SendResyncString(int64_t count) {
    // Sent in band: the peer counts these bytes as file contents. With the
    // out-of-band flag a TCP peer would lose one byte of every send and fall
    // out of step.
    std::vector<char> filler(kFileChunk, '?');
    while (count > 0 && !IsErrorLatched()) {
        const uint32_t n = count < kFileChunk ? static_cast<uint32_t>(count) : kFileChunk;
        if (Send(filler.data(), n, 0) != static_cast<int>(n)) break;
        count -= kFileChunk;
    }
}

bool CZQSocketInd::SendFileCRC(uint32_t crc) {
    unsigned char word[4];
    PutU32(word, crc);
    return Send(word, 4, 0) == 4;
}

// ---------------------------------------------------------------------------
// sending contents

int64_t CZQSocketInd::SendFromFile(CZQFile& file, int64_t offset, int64_t size, uint32_t* crc,
                                   ZQSocketCallback callback, const CZQString& displayName) {
    if (!file.OpenReadOnly()) return 0;
    if (offset != 0 && !file.SeekTo64(offset)) {
        file.Close();
        if (crc) *crc = 1;
        return 0;
    }
    unsigned int c = 0;
    int64_t remaining = size;
    int64_t count = 0;
    uint32_t sinceReport = 0;
    bool reported = false;
    // The file is read a block of whole chunks at a time and each block goes
    // out in one send; every chunk is still CRC-ed, encrypted (restarting the
    // key stream) and reported on its own.
    const uint32_t blockLength = size < int64_t(kWriteBlock) ? static_cast<uint32_t>(size > 0 ? size : 1) : kWriteBlock;
    CZQBuffer block;
    EnsureChunk(block, blockLength);
    bool stop = false;
    while (remaining > 0 && !stop && !IsErrorLatched()) {
        const uint32_t take = remaining < blockLength ? static_cast<uint32_t>(remaining) : blockLength;
        const unsigned got = file.Read(block.GetData(), take);
        // A short read ends the contents at the last whole chunk read, and
        // the CRC word is then 1 (set below, once those chunks are sent).
        const uint32_t usable = got >= take ? take : got - got % kFileChunk;
        const bool shortRead = got < take;
        if (shortRead) stop = true;
        uint32_t at = 0;
        while (at < usable) {
            unsigned char* chunk = block.GetData() + at;
            const uint32_t want = usable - at < kFileChunk ? usable - at : kFileChunk;
            CZQFile::baseCRC32(reinterpret_cast<const char*>(chunk), static_cast<int>(want), c);
            if ((m_flags & kFlagEncrypted) && (!m_cipher || !m_cipher->EncryptBytes(chunk, want))) {
                SetError(socketErrFileTransfer, "Encryption failed. ");
                stop = true;
                break;
            }
            count += want;
            remaining -= want;
            ++sinceReport;
            const bool last = remaining == 0;
            uint8_t status = 0;
            if (callback && (reported || !last) && (last || sinceReport >= m_progressInterval)) {
                CZQString message;
                BuildFileTransferProgressMessage(message, count, size, displayName);
                ReportProgress(callback, message, count, size, &status);
                reported = true;
                sinceReport = 0;
            }
            at += want;
            if (want == kFileChunk && status == 76) {
                for (uint32_t k = 0; k + kAbortBlockSize <= want; k += kAbortBlockSize)
                    std::memcpy(chunk + k, kAbortBlock, kAbortBlockSize);
                count = size;
                stop = true;
                break;
            }
        }
        if (at > 0) Send(block.GetData(), at, 0);
        if (shortRead) c = 1;
    }
    file.Close();
    if (crc) *crc = c;
    return count;
}

int64_t CZQSocketInd::SendFromMacFile(CZQFile& file, uint32_t offset, uint32_t size, uint32_t* crc,
                                      ZQSocketCallback callback, const CZQString& displayName) {
    CZQMemFile* raw = nullptr;
    std::unique_ptr<CZQMemFile> packed;
    if (ConvertNativeMacToBuffer(file.GetFileName(), raw)) packed.reset(raw);
    // The peer counts on size bytes: a packed form of another length (or none)
    // falls back to the plain contents, as when packing fails.
    if (!packed || packed->GetLength64() != int64_t(size) || offset != 0)
        return SendFromFile(file, offset, size, crc, callback, displayName);
    const unsigned char* bytes = packed->GetContents();
    unsigned int c = 0;
    int64_t count = 0;
    bool reported = false;
    CZQBuffer chunk;
    uint32_t done = 0;
    while (done < size && !IsErrorLatched()) {
        const uint32_t want = size - done < kFileChunk ? size - done : kFileChunk;
        EnsureChunk(chunk, want);
        std::memcpy(chunk.GetData(), bytes + done, want);
        CZQFile::baseCRC32(reinterpret_cast<const char*>(chunk.GetData()), static_cast<int>(want), c);
        if ((m_flags & kFlagEncrypted) && (!m_cipher || !m_cipher->EncryptBuffer(chunk, want, false))) {
            SetError(socketErrFileTransfer, "Encryption failed. ");
            break;
        }
        done += want;
        count += want;
        const bool last = done == size;
        uint8_t status = 0;
        if (callback && (reported || !last)) {
            CZQString message;
            BuildFileTransferProgressMessage(message, count, size, displayName);
            ReportProgress(callback, message, 0, 0, &status);
            reported = true;
        }
        if (want == kFileChunk && status == 76) {
            SetBufferToAbortFileTransfer(chunk);
            count = size;
            Send(chunk.GetData(), want, 0);
            break;
        }
        Send(chunk.GetData(), want, 0);
    }
    if (crc) *crc = c;
    return count;
}

bool CZQSocketInd::SendFileContents(CZQRequest& request, ZQSocketCallback callback) {
    CZQFileTransferInfo* info = nullptr;
    if (request.IsResponse()) {
        auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(&request);
        if (!response) {
            SetError(socketErrFileTransfer, "Not a file transfer response. ");
            return false;
        }
        info = response;
    } else {
        auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(&request);
        if (!transfer) {
            SetError(socketErrFileTransfer, "Not a file transfer request. ");
            return false;
        }
        info = transfer;
        if (callback) ReportProgress(callback, info->GetFileName(), 0, 0, nullptr);
    }
    CZQFile* file = info->GetLocalFile();
    CZQFile* packed = info->GetCompressedCopy();
    if (packed && (packed->IsMemFile() || packed->Exists())) file = packed;
    const int64_t size = info->GetFileSize() < 0 ? 0 : info->GetFileSize();
    uint32_t crc = 0;
    int64_t sent = 0;
    if (file) file->SetError(CZQFile::feClearError);
    if (file) {
        if (!request.IsResponse() && info->IsResourceForkFile() && file != packed) {
            sent = SendFromMacFile(*file, static_cast<uint32_t>(info->GetFileOffset()), static_cast<uint32_t>(size),
                                   &crc, callback, info->GetFileName());
        } else {
            sent = SendFromFile(*file, info->GetFileOffset(), size, &crc, callback, info->GetFileName());
        }
    }
    // A file that could not be opened or read fails the transfer with the
    // system's reason, an empty one included: its contents are not known.
    const bool unread = file && file != packed && !file->GetErrorText().IsEmpty();
    if (sent < size || unread) {
        // The peer counts on exactly size bytes; the CRC word 1 makes it
        // reject what it got.
        crc = 1;
        if (m_errorCode != socketErrSystem || !IsErrorLatched()) {
            SendResyncString(size - sent);
            // The file is not named here: its file object keeps the
            // system's reason for the sender, which knows the file.
            SetError(socketErrFileTransfer, "Error reading from file. ");
        }
    }
    SendFileCRC(crc);
    return !IsErrorLatched();
}

// ---------------------------------------------------------------------------
// receiving contents

int64_t CZQSocketInd::ReceiveToFile(CZQFile& file, int64_t size, uint32_t* crc, uint32_t timeoutSeconds,
                                    ZQSocketCallback callback, const CZQString& displayName) {
    // A fresh temporary file comes open; reopening it with O_TRUNC would make
    // the file system write it out at close.
    const bool opened = file.IsOpen() || file.Open(0x1010);
    unsigned int c = 0;
    int64_t remaining = size;
    int64_t count = 0;
    uint32_t sinceReport = 0;
    bool reported = false;
    // Chunks arrive straight into a block of whole chunks, are decrypted and
    // CRC-ed where they lie, and the block is written when full.
    const uint32_t blockLength = size < int64_t(kWriteBlock) ? static_cast<uint32_t>(size > 0 ? size : 1) : kWriteBlock;
    CZQBuffer block;
    EnsureChunk(block, blockLength);
    uint32_t filled = 0;
    bool writing = opened;
    auto writeBlock = [&]() {
        if (filled == 0) return;
        const unsigned written = file.Write(block.GetData(), filled);
        count += written;
        // After a failed write the rest is still read, so that the stream
        // stays in step.
        if (written != filled) {
            m_writeError = errno ? errno : EIO;
            file.Close();
            writing = false;
        }
        filled = 0;
    };
    while (remaining > 0 && !IsErrorLatched()) {
        const uint32_t want = remaining < kFileChunk ? static_cast<uint32_t>(remaining) : kFileChunk;
        unsigned char* chunk = block.GetData() + filled;
        int n = Receive(chunk, want, 0, timeoutSeconds);
        if (n != static_cast<int>(want)) {
            count = 0;
            filled = 0;
            break;
        }
        remaining -= want;
        if (CheckBytesForAbortFileTransfer(chunk, want)) {
            SetError(socketErrAborted);
            break;
        }
        if (!opened) continue;
        if ((m_flags & kFlagEncrypted) && (!m_cipher || !m_cipher->DecryptBytes(chunk, want))) {
            SetError(socketErrFileTransfer, "Decryption failed. ");
            break;
        }
        CZQFile::baseCRC32(reinterpret_cast<const char*>(chunk), static_cast<int>(want), c);
        if (!writing) continue;
        filled += want;
        if (filled + kFileChunk > blockLength || remaining == 0) writeBlock();
        ++sinceReport;
        if (callback && sinceReport >= kReceiveReportEvery && (reported || remaining > 0)) {
            CZQString message;
            const int64_t done = count + static_cast<int64_t>(filled);
            BuildFileTransferProgressMessage(message, done, size, displayName);
            ReportProgress(callback, message, 0, 0, nullptr);
            reported = true;
            sinceReport = 0;
        }
    }
    if (writing) writeBlock();
    file.Close();
    if (count != size && opened) file.Remove();
    if (crc) *crc = c;
    return count;
}

int64_t CZQSocketInd::ReceiveToMacFile(CZQFile& file, uint32_t size, uint32_t* crc, uint32_t timeoutSeconds,
                                       ZQSocketCallback callback, const CZQString& displayName) {
    CZQMemFile packed;
    packed.Open(CZQFile::kOpenWrite);
    if (!packed.GrowTo(size + 10u < size ? size : size + 10u)) return 0;
    unsigned int c = 0;
    uint32_t got = 0;
    bool reported = false;
    CZQBuffer chunk;
    while (got < size && !IsErrorLatched()) {
        const uint32_t want = size - got < kFileChunk ? size - got : kFileChunk;
        EnsureChunk(chunk, want);
        int n = Receive(chunk.GetData(), want, 0, timeoutSeconds);
        if (n != static_cast<int>(want)) break;
        if (CheckBytesForAbortFileTransfer(chunk.GetData(), want)) {
            SetError(socketErrAborted);
            break;
        }
        if ((m_flags & kFlagEncrypted) && (!m_cipher || !m_cipher->DecryptBuffer(chunk, want, false))) {
            SetError(socketErrFileTransfer, "Decryption failed. ");
            break;
        }
        CZQFile::baseCRC32(reinterpret_cast<const char*>(chunk.GetData()), static_cast<int>(want), c);
        packed.Write(chunk.GetData(), want);
        got += want;
        if (callback && (reported || got < size)) {
            CZQString message;
            BuildFileTransferProgressMessage(message, got, size, displayName);
            ReportProgress(callback, message, 0, 0, nullptr);
            reported = true;
        }
    }
    packed.Close();
    if (crc) *crc = c;
    if (got == size && ConvertBufferToNativeMac(packed, file.GetFileName())) return got;
    // Not a packed form (or cut short): the bytes are kept as a plain file.
    if (!file.CreateFromMemFile(packed, nullptr)) return 0;
    return got;
}

bool CZQSocketInd::ReceiveFileContents(CZQRequest& object, uint32_t timeoutSeconds, ZQSocketCallback callback) {
    auto* info = dynamic_cast<CZQFileTransferInfo*>(&object);
    if (!info) {
        SetError(socketErrFileTransfer,
                 object.IsResponse() ? "Not a file transfer response. " : "Not a file transfer request. ");
        return false;
    }
    const int64_t size = info->GetFileSize();
    if (size < 0 || size > m_maxFileSize) {
        SetError(socketErrFileTransfer, "File size out of range. ");
        return false;
    }
    const bool isResponse = object.IsResponse();
    auto* response = isResponse ? dynamic_cast<CZQRequestResponse*>(&object) : nullptr;
    std::unique_ptr<CZQFile> destination;
    if (isResponse) {
        info->SetFileOffset(0);
        if (callback) ReportProgress(callback, info->GetFileName(), 0, 0, nullptr);
        if (info->IsCompressed() && size <= kMemoryDownloadLimit) {
            destination.reset(new CZQMemFile());
        } else {
            destination.reset(CreateTempFile(true));
        }
    } else {
        destination.reset(CreateTempFile(true));
    }
    if (!destination) return false;
    const bool inMemory = destination->IsMemFile();
    const CZQString path = destination->GetFileName();
    m_writeError = 0;

    // Every receive of the contents waits its own 120 seconds, whatever the
    // caller's wait; the CRC word after them takes the caller's.
    const uint32_t contentTimeout = kContentTimeout;
    uint32_t computed = 0;
    int64_t got = 0;
    if (isResponse && info->IsResourceForkFile() && !inMemory && size <= 0xFFFFFFFFll) {
        // Written whole by name, which the owner must be able to open for writing.
        if (destination->IsUnnamed()) destination->SetUnnamedMode(0600);
        destination->Close();
        got = ReceiveToMacFile(*destination, static_cast<uint32_t>(size), &computed, contentTimeout, callback,
                               info->GetFileName());
    } else {
        got = ReceiveToFile(*destination, size, &computed, contentTimeout, callback, info->GetFileName());
    }

    bool cancelled = false;
    if (isResponse && m_errorCode == socketErrAborted && IsErrorLatched()) {
        // The sender cancelled: the connection stays usable.
        response->SetCommandStatus(76);
        response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        computed = 0;
        ClearErrorLatch();
        cancelled = true;
    } else if (got != size && !IsErrorLatched() && m_writeError && response && !inMemory) {
        // This side could not write the contents, which were read to the
        // end: the reply fails alone, once its CRC word is read too.
        const int error = m_writeError;
        destination->Remove();
        unsigned char tail[4];
        if (Receive(tail, 4, 0, timeoutSeconds) != 4) {
            SetError(socketErrFileTransfer);
            return false;
        }
        response->SetCommandStatus(29);
        response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        response->SetErrorText(CZQString(std::strerror(error)));
        info->SetLocalWriteError(error);
        // The CRC-32 of what came stays known where it is the contents' own
        // (a transfer not compressed, whose CRC word agrees): a caller that
        // only compares a local file with the version needs no more.
        const uint32_t word = uint32_t(tail[0]) | (uint32_t(tail[1]) << 8) | (uint32_t(tail[2]) << 16) |
                              (uint32_t(tail[3]) << 24);
        info->SetFileCRC(!info->IsCompressed() && (word == computed || word == 0) ? computed : 0);
        return true;
    } else if (got != size && !IsErrorLatched()) {
        CZQString prefix;
        if (!destination->GetErrorText().IsEmpty()) {
            prefix = destination->GetErrorText();
            prefix += ": ";
            prefix += path;
            prefix += " - ";
        }
        if (!inMemory) destination->Remove();
        SetError(socketErrFileTransfer, prefix.GetSafeStringPtr());
        return false;
    } else if (got != size) {
        if (!inMemory) destination->Remove();
        return false;
    }

    // The CRC word follows the contents, never encrypted.
    unsigned char word[4];
    int n = Receive(word, 4, 0, timeoutSeconds);
    if (n != 4) {
        if (!inMemory) destination->Remove();
        SetError(socketErrFileTransfer);
        return false;
    }
    const uint32_t received = uint32_t(word[0]) | (uint32_t(word[1]) << 8) | (uint32_t(word[2]) << 16) |
                              (uint32_t(word[3]) << 24);
    info->SetFileCRC(received);
    // A computed 0 stands for no CRC, except for contents of no bytes, whose
    // CRC it is: a word other than 0 after them is a mismatch too.
    const bool computedKnown = computed != 0 || size == 0;
    if (!cancelled && received != computed && received != 0 && computedKnown) {
        if (!inMemory && destination->GetCRC32Using8kBuffer() == received) {
            info->SetFileCRC(computed);
        } else {
            // A corrupted file is never handed on.
            if (!inMemory) destination->Remove();
            SetError(socketErrFileTransfer);
            return false;
        }
    }
    if (cancelled) {
        if (!inMemory) destination->Remove();
        return true;
    }

    if (info->IsCompressed()) {
        std::unique_ptr<CZQFile> plain(CreateTempFile());
        CVRDecompressor* inflater = GetSocketDecompressor();
        if (plain && inflater->DecompressFile(*destination, *plain) == 0) {
            info->SetFileCRC(inflater->GetOutputCRC());
            info->SetFileSize(inflater->GetOutputSize());
            destination->Remove();
            destination.reset(plain.release());
        } else if (response) {
            // Contents that do not inflate to their declared size, or have
            // no file to inflate into, fail this reply alone: nothing is
            // handed on, the connection stays usable. A file that could not
            // be made is told in its own words.
            const CZQString reason = plain ? CZQString("The file's contents could not be decompressed.") : GetErrorText();
            if (plain) plain->Remove();
            if (!inMemory) destination->Remove();
            ClearErrorLatch();
            response->SetCommandStatus(16);
            response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            response->SetErrorText(reason);
            info->SetFileCRC(0);
            return true;
        } else if (plain) {
            plain->Remove();
        } else {
            ClearErrorLatch();
        }
    }
    const CZQString finalPath = destination->GetFileName();
    const bool temporary = !destination->IsMemFile();
    info->SetLocalFile(destination.release(), true);
    info->SetLocalFilename(finalPath);
    info->SetLocalFileIsTemporary(temporary);
    return true;
}

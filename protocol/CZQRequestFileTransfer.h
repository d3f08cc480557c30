// Messages followed on the socket by the raw contents of a local file (header
// flag 0x10).
//
// Wire order of the own fields (after the session id, or after the response
// fields): file name, local path, i64 size, i64 offset, bool resource fork,
// bool compressed. A response always sends an empty local path and never
// takes one from the wire; for type 490 its size and offset travel as u32.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CZQFile;
class CVRCompressor;

// The file-transfer fields shared by the request and the response.
class CZQFileTransferInfo {
public:
    CZQFileTransferInfo();
    CZQFileTransferInfo(const CZQFileTransferInfo&) = delete;
    CZQFileTransferInfo& operator=(const CZQFileTransferInfo&) = delete;
    virtual ~CZQFileTransferInfo();

    // Tries once per message to replace the contents by a compressed copy;
    // returns the compressed flag. A null compressor means a fresh zlib one.
    bool AttemptToCompressFileForTransfer(CVRCompressor* compressor);
    // Empties the local path and re-targets the local file object (if any) at
    // an empty path, so that nothing is removed for it later.
    void ClearLocalFilename();

    const CZQString& GetFileName() const { return m_fileName; }
    void SetFileName(const CZQString& name) { m_fileName = name; }
    const CZQString& GetLocalFilename() const { return m_localPath; }
    void SetLocalFilename(const CZQString& path) { m_localPath = path; }
    int64_t GetFileSize() const { return m_size; }
    void SetFileSize(int64_t size) { m_size = size; }
    int64_t GetFileOffset() const { return m_offset; }
    void SetFileOffset(int64_t offset) { m_offset = offset; }
    uint32_t GetFileCRC() const { return m_fileCRC; }
    void SetFileCRC(uint32_t crc) { m_fileCRC = crc; }
    bool IsResourceForkFile() const { return m_resourceFork; }
    void SetResourceForkFile(bool on) { m_resourceFork = on; }
    bool IsCompressed() const { return m_compressed; }
    void SetCompressed(bool on) { m_compressed = on; }
    bool WasCompressionTried() const { return m_compressionTried; }

    // The open file object for the local path; owned when owns is true.
    CZQFile* GetLocalFile() const { return m_localFile; }
    bool GetOwnsLocalFile() const { return m_ownsLocalFile; }
    // Replaces the local file object (deleting an owned one first).
    void SetLocalFile(CZQFile* file, bool owns);
    // Takes a file this message made to send in place of the local path (a
    // symbolic link's target text): owned, and removed from disk when it is
    // replaced or the message lets its files go.
    void SetLocalFileCopy(CZQFile* file);
    // Hands the local file object over to the caller, who then owns it when
    // this message did (a copy included: the caller removes it).
    CZQFile* ReleaseLocalFile();
    // The temporary compressed copy, when one was made.
    CZQFile* GetCompressedCopy() const { return m_compressedCopy; }

    // Marks the file now at the local path as one that the receiving side
    // created for this message: it is removed from disk with the message,
    // unless ClearLocalFilename was called first or the local path changed.
    void SetLocalFileIsTemporary(bool on);
    bool GetLocalFileIsTemporary() const { return m_localFileIsTemporary; }
    // The errno of a write of the received contents that failed on this
    // side (a full disk, a read-only folder); 0 when none did. Such a
    // reply fails alone: its contents were read to the end, so the
    // connection stays in step. Its CRC-32 is then that of the contents as
    // they came where the transfer was not compressed and its CRC word
    // agrees, else 0.
    int GetLocalWriteError() const { return m_localWriteError; }
    void SetLocalWriteError(int error) { m_localWriteError = error; }
    // "Could not read the local file <path>: <reason>", the reason the
    // local file object's error text: what the user is told when the
    // contents cannot be read for sending. The text begins with
    // kUnreadableLocalFile.
    static constexpr char kUnreadableLocalFile[] = "Could not read the local file ";
    CZQString UnreadableLocalFileText() const;
    // True when the local file is there but cannot be opened for reading, or
    // is a folder, the system's reason then in the local file's error text:
    // such a file must not go out as one without contents.
    bool LocalFileCannotBeRead() const;

protected:
    // Deletes an owned local file object, removes and deletes the compressed
    // copy; resets size, offset, CRC, both flags and the compression attempt.
    void ClearTransferFields();
    // Creates a file object for the local path when there is none; else copies
    // its path into the local path.
    void EnsureLocalFile();
    void ReleaseFiles();
    // Deletes an owned local file object, removing a copy from disk first.
    void DropLocalFile();
    void ForgetTemporaryPath();
    // Whether a temporary copy should be a memory file.
    virtual bool CopyInMemory() const { return false; }
    virtual void ClearFileFollowsFlag() = 0;

    CZQString m_fileName;
    CZQString m_localPath;
    int64_t m_size = 0;
    int64_t m_offset = 0;
    uint32_t m_fileCRC = 0;
    bool m_resourceFork = false;
    bool m_compressed = false;
    CZQFile* m_localFile = nullptr;
    bool m_ownsLocalFile = false;
    bool m_localFileIsCopy = false;
    CZQFile* m_compressedCopy = nullptr;
    bool m_compressionTried = false;
    bool m_localFileIsTemporary = false;
    CZQString m_temporaryPath;
    int m_localWriteError = 0;
};

class CZQRequestFileTransfer : public CZQRequest, public CZQFileTransferInfo {
public:
    explicit CZQRequestFileTransfer(uint16_t type = 0);
    ~CZQRequestFileTransfer() override;

    bool ClearRequestDetails() override;
    // Completes the size from the local file, or clears 0x10 and the size
    // when there is no file to send. Always true.
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

protected:
    void ClearFileFollowsFlag() override;
};

class CZQRequestFileTransferResponse : public CZQRequestResponse, public CZQFileTransferInfo {
public:
    explicit CZQRequestFileTransferResponse(uint16_t type = 0);
    ~CZQRequestFileTransferResponse() override;

    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

protected:
    bool CopyInMemory() const override;
    void ClearFileFollowsFlag() override;
    bool UsesShortSizes() const { return m_requestType == 490; }
};

class CZQRequestFileTransferWithMIMEResponse : public CZQRequestFileTransferResponse {
public:
    CZQRequestFileTransferWithMIMEResponse();

    bool ValidateRequestDetails() override;
    // The file-transfer response fields, then the two MIME strings.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    const CZQString& GetMIMEType() const { return m_mimeType; }
    void SetMIMEType(const CZQString& text) { m_mimeType = text; }
    const CZQString& GetMIMEInfo() const { return m_mimeInfo; }
    void SetMIMEInfo(const CZQString& text) { m_mimeInfo = text; }

protected:
    CZQString m_mimeType;
    CZQString m_mimeInfo;
};

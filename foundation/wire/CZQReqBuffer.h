// The byte form of every message and record exchanged with the server: an
// 11-byte header (version, request id, request type, flags) followed by details
// appended in a fixed order and read back in the same order through one cursor.
// All multi-byte values are little-endian; details have no alignment gaps.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQBuffer.h"

class CZQString;
class CZQFile;
class CVRBaseDateTime;
class CZQDropdownData;
class CZQDropdownDataExtended;
class CZQListboxData;

class CZQReqBuffer : public CZQBuffer {
public:
    static constexpr uint32_t kHeaderSize = 11;
    static constexpr uint8_t kRequestVersion = 0x67;
    static constexpr uint32_t kDefaultSize = 512;
    static constexpr uint32_t kDefaultBlock = 1024;
    static constexpr uint32_t kMaxSize = 0x7FFFFFFE;

    // Header flag bits.
    static constexpr uint32_t kFlagResponse = 0x1;
    static constexpr uint32_t kFlagValidated = 0x2;
    static constexpr uint32_t kFlagIntermediateStatus = 0x4;
    static constexpr uint32_t kFlagClientSupportsAES = 0x8;
    static constexpr uint32_t kFlagFileFollows = 0x10;
    static constexpr uint32_t kFlagBundleFollows = 0x20;
    static constexpr uint32_t kFlagCompress = 0x40;
    static constexpr uint32_t kFlagIgnoreLegacyPublicKey = 0x200;
    static constexpr uint32_t kFlagUTF8 = 0x400;
    static constexpr uint32_t kFlagNoStoredServerKey = 0x1000;
    static constexpr uint32_t kFlagNoInputFlush = 0x10000;
    static constexpr uint32_t kFlagFailure = 0x80000000u;

    // Storage 512 bytes, growth block 1024, lenient, empty (header only).
    CZQReqBuffer();
    // Storage of initialSize when 12 <= initialSize <= 0x7FFFFFFE (else 512);
    // growth block when 1024 < block <= 0x7FFFFFFE (else 1024).
    CZQReqBuffer(unsigned int initialSize, unsigned int block);
    // A default buffer with the three header fields written.
    CZQReqBuffer(uint32_t requestId, uint16_t requestType, uint32_t flags);
    CZQReqBuffer(const CZQReqBuffer&) = delete;
    CZQReqBuffer& operator=(const CZQReqBuffer&) = delete;
    ~CZQReqBuffer() override;

    // --- storage (virtual, in this order) ---
    // Keeps at least 11 bytes, zero-fills the storage, writes the default header
    // (0x67, id 0, type 0, flags 0x400); cursor and used length 11.
    void ClearBuffer() override;
    // The used length, header included (not the allocated size).
    uint32_t GetLength() const override;
    // Appends another buffer's detail bytes raw (no length).
    virtual void AddDetailFromBuffer(const CZQReqBuffer& other);
    // u32 byte length of the string's UTF-8 bytes, then those bytes.
    virtual void AddDetail(const CZQString& text);
    // u32 length, then the bytes unchanged.
    virtual void AddRawStringDetail(const char* text, unsigned int length);
    // Used length minus the header.
    virtual uint32_t GetDetailLength() const;
    // The bytes only, no length.
    virtual void AddDetail(const void* bytes, unsigned int length);
    // u32 length, then the bytes.
    virtual void AddDetailWithLen(const void* bytes, unsigned int length);

    // Grows (keeping contents) to allocated + block * ((target - allocated) / block + 1)
    // unless the storage is already larger than target. Throws std::bad_alloc
    // when the size would pass 4 GiB or memory runs out.
    bool GrowByBlock(uint32_t target, uint32_t block);

    // --- cursor, mode, lengths ---
    uint32_t GetCursor() const { return m_cursor; }
    // Callers that read back a buffer they just wrote set the cursor to 11.
    void SetCursor(uint32_t position) { m_cursor = position; }
    void ResetCursor() { m_cursor = kHeaderSize; }
    // Bytes between the cursor and the used length (0 when the cursor is past it).
    uint32_t GetRemaining() const;
    // Strict mode: a read past the used length throws int 0; a string of a buffer
    // without the UTF-8 flag is taken as Latin-1 instead of local 8-bit.
    bool IsStrict() const { return m_strict; }
    void SetStrict(bool strict) { m_strict = strict; }
    uint32_t GetBlockSize() const { return m_block; }
    // The growth block for later writes, by the constructor's rule.
    void SetBlockSize(uint32_t block) { m_block = block > kDefaultBlock && block <= kMaxSize ? block : kDefaultBlock; }

    // Overwrite the 4 bytes at an absolute position (header included) with a u32;
    // false and no change when there is no storage or they pass the used length.
    bool SetUIntAt(uint32_t position, uint32_t value);
    bool SetULongAt(uint32_t position, uint32_t value);

    // --- header ---
    void SetHeaderRequestVersion(char version);
    void SetHeaderRequestId(uint32_t id);
    void SetHeaderRequestType(uint16_t type);
    void SetHeaderRequestFlags(uint32_t flags);
    void SetUTF8Encoded(bool on);
    void SetClientSupportsAES(bool on);
    char GetHeaderRequestVersion() const;  // 0x30 when shorter than the header
    uint32_t GetHeaderRequestId() const;
    uint16_t GetHeaderRequestType() const;
    uint32_t GetHeaderRequestFlags() const;
    bool IsUTF8Encoded() const;
    bool DoesClientSupportAES() const;
    bool IsResponse() const;

    // --- writing; each appends at the cursor and returns the buffer ---
    CZQReqBuffer& operator+=(char v);
    CZQReqBuffer& operator+=(unsigned char v);
    CZQReqBuffer& operator+=(bool v);
    CZQReqBuffer& operator+=(short v);
    CZQReqBuffer& operator+=(unsigned short v);
    CZQReqBuffer& operator+=(int v);
    CZQReqBuffer& operator+=(unsigned int v);
    CZQReqBuffer& operator+=(long v);           // 8 bytes
    CZQReqBuffer& operator+=(unsigned long v);  // 8 bytes
    CZQReqBuffer& operator+=(long long v);
    CZQReqBuffer& operator+=(double v);
    CZQReqBuffer& WriteEnumAsInt(const int& v);
    // String detail: UTF-8 with flag 0x400, else the local 8-bit form.
    CZQReqBuffer& operator+=(const CZQString& text);
    // Null writes an empty string.
    CZQReqBuffer& operator+=(const char* text);
    // As operator+=, writing a copy with every CR LF turned into LF when asked.
    CZQReqBuffer& AddString(const CZQString& text, bool convertLineEnds);
    // The item writes itself (defined with each item type).
    CZQReqBuffer& operator+=(const CVRBaseDateTime& value);
    CZQReqBuffer& operator+=(const CZQDropdownData& value);
    CZQReqBuffer& operator+=(const CZQDropdownDataExtended& value);
    CZQReqBuffer& operator+=(const CZQListboxData& value);

    // --- reading; each reads at the cursor and moves it past what was read ---
    // A read that needs more bytes than remain sets the output to 0 (false, empty,
    // zero-filled) and leaves the cursor; in strict mode it then throws int 0.
    // Each returns true when the value was read. Unsigned forms reinterpret the
    // signed detail of the same width.
    bool GetDetail(char* v);
    bool GetDetail(unsigned char* v);
    bool GetDetail(bool* v);
    bool GetDetail(short* v);
    bool GetDetail(unsigned short* v);
    bool GetDetail(int* v);
    bool GetDetail(unsigned int* v);
    bool GetDetail(long* v);           // 8 bytes
    bool GetDetail(unsigned long* v);  // 8 bytes
    bool GetDetail(long long* v);
    bool GetDetail(unsigned long long* v);
    bool GetDetail(double* v);
    bool GetDetail(void* bytes, unsigned int length);
    int GetDetailEnumAsInt();
    // u32 length and that many bytes. A missing length leaves the cursor; a
    // length beyond the remaining bytes moves the cursor past the length field.
    // Both give an empty string (strict: throw).
    bool GetDetail(CZQString& text);
    // The item reads itself (defined with each item type).
    bool GetDetail(CVRBaseDateTime& value);
    bool GetDetail(CZQDropdownData& value);
    bool GetDetail(CZQDropdownDataExtended& value);
    bool GetDetail(CZQListboxData& value);
    // New item read from the buffer, owned by the caller; null when its read
    // fails; nothing for a null argument. True when an item was stored.
    bool GetDetail(CZQDropdownData** value);
    bool GetDetail(CZQDropdownDataExtended** value);
    bool GetDetail(CZQListboxData** value);

    // --- loading ---
    // Copies a received block (at least 11 bytes); cursor 11, used length its
    // size. Returns the size when the version byte is 0x67, else 0.
    uint32_t LoadBufferFromBuffer(const CZQBuffer& source);
    // As above; with a good version the used length is the source's.
    uint32_t LoadBufferFromBuffer(const CZQReqBuffer& source);
    // As LoadBufferFromBuffer (a plain CZQBuffer), taking the source's block
    // over instead of copying it (the source is left empty); a source under
    // 11 bytes is left as it is and gives 0.
    uint32_t AdoptBuffer(CZQBuffer& source);
    // Set by the transport on a received frame that it drops once its
    // message is read: the message may take the frame's storage (TakeStorage)
    // instead of copying what it keeps of it.
    void SetStorageMayBeTaken(bool may) { m_storageMayBeTaken = may; }
    bool StorageMayBeTaken() const { return m_storageMayBeTaken; }
    // Takes other's storage with its used length and strictness (no copy);
    // cursor 11. Other is left without storage: nothing to read, and taken
    // from no more.
    void TakeStorage(CZQReqBuffer& other);
    // Reads up to length bytes (at least 11) from the file's position.
    uint32_t LoadBufferFromFile(CZQFile& file, uint32_t length);
    // Keeps the header and reads up to length detail bytes from the file.
    uint32_t LoadDetailFromFile(CZQFile& file, uint32_t length);

    // Number of bytes up to the used length whose lowest bit is 1.
    uint32_t GetChecksum() const;

protected:
    // Grows for a write of n bytes at the cursor (64-bit safe).
    void PrepareWrite(uint64_t n);
    // Reports an underrun: throws int 0 in strict mode.
    void Underrun() const;
    // Reads n bytes at the cursor into out; false (and no move) on underrun.
    bool ReadRaw(void* out, uint32_t n);
    // Reads a little-endian word at the cursor; false (and no move) on underrun.
    template <typename U>
    bool ReadWord(U* out);
    // Storage bytes that are meaningful: min(used length, allocated size).
    uint32_t ValidEnd() const { return m_used < m_length ? m_used : m_length; }

    bool m_strict = false;
    bool m_storageMayBeTaken = false;
    uint32_t m_cursor = kHeaderSize;
    uint32_t m_used = kHeaderSize;
    uint32_t m_block = kDefaultBlock;
};

// Appends the scrambled text of a password as a string detail.
void EncryptAndAddPasswordStringToRequestBuffer(CZQReqBuffer& buffer, const CZQString& password);
// Reads a string detail and restores the password from it.
void GetAndDecryptPasswordStringFromRequestBuffer(CZQReqBuffer& buffer, CZQString& password);
// Appends zero bytes while the detail length is at most minimum.
void PadRequestBufferToMinLengthOf(CZQReqBuffer& buffer, uint32_t minimum);

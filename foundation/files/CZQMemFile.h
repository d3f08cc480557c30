// CZQMemFile: a file held wholly in memory behind the CZQFile interface.
// CZQSubFile: a read-only window onto part of a disk file.
#pragma once

#include <cstdint>

#include "foundation/files/CZQFile.h"

class CZQMemFile : public CZQFile {
public:
    static const uint32_t kGrowthStep = 512;

    CZQMemFile();
    // Loads the file at path; the name stays "MemoryFile".
    explicit CZQMemFile(const CZQString& path);
    ~CZQMemFile() override;

    void Initialize(const CZQString& name) override;
    bool Close() override;
    // 0x10 without 0x02 empties the file; 0x02 positions at the end.
    bool Open(int flags) override;
    bool Open(CZQString& name, int flags) override;
    bool OpenReadWrite() override;
    bool OpenReadWrite(const CZQString& name) override;
    bool OpenReadWriteCreate() override;
    bool Exists() override;
    bool Remove() override;
    bool SeekToBegin() override;
    bool Rename(const CZQString& newPath, bool overwrite) override;
    uint32_t GetLength() override;
    int64_t GetLength64() override;
    bool CreateTempFile(const CZQString& folder) override;
    bool CreateTempFile(const CZQString* folder) override;
    bool IsReadOnly() override;
    bool SetReadOnly() override;
    bool SetReadWrite() override;
    bool IsMemFile() override;
    bool IsSubFile() override;
    fileBOM GetFileBOM() override;
    bool SeekTo(unsigned int offset) override;
    bool SeekToEnd(int offset) override;
    bool SeekTo64(long long offset) override;
    bool SeekToEnd64(long long offset) override;
    bool CreateFromMemFile(CZQMemFile& source, unsigned int* crcOut) override;
    bool CreateFromFile(CZQFile& source, unsigned int* crcOut) override;
    unsigned int Read(void* buffer, unsigned int n) override;
    unsigned int Read(CZQBuffer& buffer, unsigned int n) override;
    unsigned int Write(const void* buffer, unsigned int n) override;
    unsigned int Write(const CZQBuffer& buffer, unsigned int n) override;
    unsigned int GetCRC32(bool useMacForm, CZQBuffer* work, unsigned int* textCrcOut) override;
    unsigned int GetTextCRC32(CZQBuffer* work) override;
    unsigned int ReadString(CZQString& line) override;
    unsigned int GetPosition() override;
    long long GetPosition64() override;

    // Copies bytes up to n, the end, or an LF (copied); no terminating NUL.
    unsigned int ReadLn(char* buffer, unsigned int n);
    // Grows the buffer to at least n bytes, keeping the contents.
    bool GrowTo(unsigned int n);
    void StealContentsFrom(CZQMemFile& other);

    // The bytes allocated beyond a write that outgrows the buffer.
    uint32_t GetGrowthStep() const { return m_growth; }
    void SetGrowthStep(uint32_t step) { m_growth = step; }

    const uint8_t* GetContents() const { return m_buffer.GetData(); }
    uint32_t GetAllocatedSize() const { return m_buffer.GetAllocatedLength(); }

private:
    CZQBuffer m_buffer;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
    uint32_t m_growth = kGrowthStep;
};

class CZQSubFile : public CZQFile {
public:
    // The window [start, start + length) of the file at path.
    CZQSubFile(const CZQString& path, int32_t start, uint32_t length);
    ~CZQSubFile() override;

    // Only 0x04 (read-only) is accepted.
    bool Open(int flags) override;
    bool Open(CZQString& name, int flags) override;
    bool OpenReadWrite() override;
    bool OpenReadWrite(const CZQString& name) override;
    bool OpenReadWriteCreate() override;
    bool Exists() override;
    bool Remove() override;
    bool SeekToBegin() override;
    bool Rename(const CZQString& newPath, bool overwrite) override;
    uint32_t GetLength() override;
    int64_t GetLength64() override;
    bool CreateTempFile(const CZQString& folder) override;
    bool CreateTempFile(const CZQString* folder) override;
    bool IsReadOnly() override;
    bool SetReadOnly() override;
    bool SetReadWrite() override;
    bool IsMemFile() override;
    bool IsSubFile() override;
    bool SeekTo(unsigned int offset) override;
    bool SeekToEnd(int offset) override;
    bool SeekTo64(long long offset) override;
    bool SeekToEnd64(long long offset) override;
    bool CreateFromMemFile(CZQMemFile& source, unsigned int* crcOut) override;
    bool CreateFromFile(CZQFile& source, unsigned int* crcOut) override;
    // Reads stay inside the window; a failing read gives 0 with the error text set.
    unsigned int Read(void* buffer, unsigned int n) override;
    unsigned int Write(const void* buffer, unsigned int n) override;
    unsigned int Write(const CZQBuffer& buffer, unsigned int n) override;
    unsigned int WriteString(const char* text, unsigned int width) override;
    unsigned int WriteString(const CZQString& text, unsigned int width) override;
    unsigned int GetPosition() override;
    long long GetPosition64() override;

    using CZQFile::Read;

private:
    bool SeekAbsolute(long long fileOffset);

    int32_t m_start;
    uint32_t m_length;
};

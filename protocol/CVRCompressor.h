// Compression of request bodies (zlib) and of file contents before a transfer
// (zlib or the 12-bit LZW format "LZW12").
//
// Compressed forms, integers little-endian:
//   "KZLIB\0", u32 uncompressed length, zlib stream (with header and trailer)
//   "LZW12\0", 12-bit codes packed two per three bytes, most significant first
// LZW12 codes: 0-255 literals, 256 end of data, 257 clear, 258-4095 strings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CZQBuffer;
class CZQFile;
class CZQString;

enum compressorMode {
    compressorModeLZW12 = 0,
    compressorModeZLIB = 1,
};

enum compressorErrors {
    compressorNoErr = 0,
    compressorGeneralErr = 1,
    compressorFileWriteErr = 2,
    compressorFileReadErr = 3,
    compressorMemoryErr = 4,
    compressorMaxCompressedSizeExceeded = 5,
};

enum decompressorErrors {
    decompressorNoErr = 0,
    decompressorGeneralErr = 1,
    decompressorFileWriteErr = 2,
    decompressorFileReadErr = 3,
    decompressorMemoryErr = 4,
};

// 6-byte tags that open every compressed buffer or file.
extern const char kCompressTagZLIB[6];   // "KZLIB\0"
extern const char kCompressTagLZW12[6];  // "LZW12\0"

class CVRCompressor {
public:
    CVRCompressor();
    ~CVRCompressor();
    CVRCompressor(const CVRCompressor&) = delete;
    CVRCompressor& operator=(const CVRCompressor&) = delete;

    // zlib form when the mode is zlib; any other mode gives 1. The output
    // buffer is replaced by the compressed form (its block is exactly that long).
    int CompressBuffer(const CZQBuffer& input, CZQBuffer& output);
    // Mode LZW12 or zlib, otherwise 1. The output is closed, reopened for
    // writing and closed at the end; the input is opened read-only and closed.
    int CompressFile(CZQFile& input, CZQFile& output);

    static bool IsBufferCandidateForCompression(const CZQBuffer& buffer);
    // False for files under 512 bytes and for formats that are already
    // compressed (JPEG and GIF are candidates in zlib mode only).
    static bool IsFileCandidateForCompression(CZQFile& file, compressorMode mode);
    // Both look at the first 10 bytes of a file.
    static bool IsID3v2Header(const unsigned char* bytes);
    static bool IsMP3Header(const unsigned char* bytes);

    void SetError(int code);
    // The text of the last error, null when there is none.
    const CZQString* GetErrorText() const { return m_errorText.get(); }

    void SetMode(compressorMode mode) { m_mode = mode; }
    compressorMode GetMode() const { return m_mode; }
    void SetCompressionLevel(int level) { m_level = level; }
    int GetCompressionLevel() const { return m_level; }
    // 0 means no limit.
    void SetMaxCompressedSize(uint32_t max) { m_maxCompressedSize = max; }
    uint32_t GetMaxCompressedSize() const { return m_maxCompressedSize; }

    uint32_t GetTotalBytesIn() const { return m_totalIn; }
    // Bytes of compressed data produced, without the 6-byte tag.
    uint32_t GetTotalBytesOut() const { return m_totalOut; }
    uint32_t GetBestWindowRatio() const { return m_bestRatio; }
    uint32_t GetLastWindowRatio() const { return m_lastRatio; }

protected:
    int CompressBufferZLIB(const CZQBuffer& input, CZQBuffer& output);
    int CompressFileZLIB(CZQFile& input, CZQFile& output);
    int CompressFileLZW12(CZQFile& input, CZQFile& output);

    // Steps of the file algorithms, writing to m_out.
    int LZWOutInit();
    int ZLIBOutInit(uint32_t inputLength);
    int LZWOut(uint16_t code);
    int LZWOutFlush();
    int WriteOut(const void* bytes, uint32_t count);
    // One byte of LZW12 output: counted, buffered, checked against the maximum.
    int EmitByte(uint8_t byte);

private:
    struct Dictionary;
    struct DeflateStream;
    // The slot for (prefix, ch) in the LZW12 dictionary: its own or an empty one.
    static unsigned LZWFind(const Dictionary& dict, uint16_t prefix, uint8_t ch);

    compressorMode m_mode = compressorModeZLIB;
    int m_level = 9;
    uint32_t m_totalIn = 0;
    uint32_t m_totalOut = 0;
    uint32_t m_windowIn = 0;
    uint32_t m_windowOut = 0;
    uint32_t m_bestRatio = 100;
    uint32_t m_lastRatio = 100;
    bool m_oddCode = false;
    uint8_t m_pendingByte = 0;
    uint32_t m_maxCompressedSize = 0;
    std::unique_ptr<CZQString> m_errorText;
    uint32_t m_inputLength = 0;
    CZQFile* m_out = nullptr;
    std::vector<uint8_t> m_outBlock;
    std::unique_ptr<DeflateStream> m_bufferStream;
};

class CVRDecompressor {
public:
    // Generous default limits on what a peer may make us allocate or write.
    static const uint32_t kDefaultMaxMemorySize = 512u * 1024u * 1024u;
    static const uint32_t kDefaultMaxFileSize = 0xFFFFFFFFu;

    CVRDecompressor();
    ~CVRDecompressor();
    CVRDecompressor(const CVRDecompressor&) = delete;
    CVRDecompressor& operator=(const CVRDecompressor&) = delete;

    // The input must be at least 7 bytes and start with the zlib tag, else 1.
    // The declared length must fit the memory limit and the inflated data must
    // be exactly that long. The output block is exactly the inflated length.
    int DecompressBuffer(const CZQBuffer& input, CZQBuffer& output);
    // Opens either file when not open (input read-only, output for writing)
    // and closes what it opened. "KZLIB" and "LZW12" forms; anything else is 1.
    int DecompressFile(CZQFile& input, CZQFile& output);

    static bool IsBufferCompressed(const CZQBuffer& buffer);
    static bool IsFileCompressed(CZQFile& file);

    void SetError(int code);
    const CZQString* GetErrorText() const { return m_errorText.get(); }

    // Limit on a decompressed buffer or memory file (bytes held in memory).
    void SetMaxMemorySize(uint32_t max) { m_maxMemorySize = max; }
    uint32_t GetMaxMemorySize() const { return m_maxMemorySize; }
    // Limit on a decompressed file written to disk.
    void SetMaxFileSize(uint32_t max) { m_maxFileSize = max; }
    uint32_t GetMaxFileSize() const { return m_maxFileSize; }

    // Results of the last decompression.
    uint32_t GetOutputSize() const { return m_outputSize; }
    uint32_t GetOutputCRC() const { return m_outputCRC; }

protected:
    int DecompressBufferZLIB(const CZQBuffer& input, CZQBuffer& output);
    int DecompressFileZLIB(CZQFile& input, CZQFile& output);
    int DecompressFileLZW12(CZQFile& input, CZQFile& output);

    // 12-bit code reader over m_in, refilled in 32 KiB buckets.
    void LZWInInit();
    // The next code, or -1 when the input ran out (or could not be read).
    int LZWIn();
    bool fillBucket();
    // Reads up to count bytes from the bucket and the input; the count read.
    uint32_t LZWLoadBuffer(void* dest, uint32_t count);
    int WriteOut(const void* bytes, uint32_t count);
    // Output bytes: CRC, size and the output limit, buffered in 32 KiB blocks.
    int EmitBytes(const uint8_t* bytes, uint32_t count, uint32_t limit);

private:
    struct InflateStream;
    uint32_t OutputLimit(CZQFile& output) const;

    std::unique_ptr<uint8_t[]> m_bucket;
    uint32_t m_bucketFill = 0;
    uint32_t m_bucketPos = 0;
    bool m_oddCode = false;
    uint8_t m_pendingNibble = 0;
    uint32_t m_outputSize = 0;
    uint32_t m_outputCRC = 0;
    uint32_t m_maxMemorySize = kDefaultMaxMemorySize;
    uint32_t m_maxFileSize = kDefaultMaxFileSize;
    std::unique_ptr<CZQString> m_errorText;
    CZQFile* m_in = nullptr;
    CZQFile* m_out = nullptr;
    std::vector<uint8_t> m_outBlock;
    std::unique_ptr<InflateStream> m_bufferStream;
};

// Inflates arbitrary bytes as a compressed body and as a compressed file.
#include <cstddef>
#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQMemFile.h"
#include "protocol/CVRCompressor.h"

// Runs one input of at most 1 MiB through a single decompressor, first buffer to buffer, then file
// to file, and ignores the results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    CVRDecompressor dec;
    // Both limits are 64 times the largest input, bounding what a small input may expand to.
    dec.SetMaxMemorySize(64u * 1024u * 1024u);
    dec.SetMaxFileSize(64u * 1024u * 1024u);

    CZQBuffer in, out;
    if (size) in.AppendToBuffer(data, static_cast<uint32_t>(size));
    dec.DecompressBuffer(in, out);

    CZQMemFile packed, unpacked;
    packed.Open(CZQFile::kOpenWrite);
    if (size) packed.Write(data, static_cast<unsigned int>(size));
    packed.Close();
    dec.DecompressFile(packed, unpacked);
    return 0;
}

/*
 * Reads a whole open device into one null-terminated heap buffer and gives it away only after the
 * complete read has succeeded.
 */
#include "integration/jni/FileSourceBytes.h"

#include <QIODevice>

#include <memory>
#include <new>

namespace tmoxjni {

FileSourceRead ReadFileSource(QIODevice& device, char*& buffer, int& length) {
    buffer = nullptr;
    length = 0;
    const qint64 size = device.size();
    if (size < 0) return FileSourceRead::Failed;
    if (size > kMaxFileSourceLength) return FileSourceRead::TooLarge;
    // A size of 5 allocates 6 bytes; a size of 0 still allocates one, for the terminator.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (!bytes) return FileSourceRead::Failed;
    bytes[size] = 0;
    if (device.read(bytes.get(), size) != size) return FileSourceRead::Failed;
    length = static_cast<int>(size);
    buffer = bytes.release();
    return FileSourceRead::Read;
}

}  // namespace tmoxjni

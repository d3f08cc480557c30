// The bytes of one fetched version as a Java host takes them: a length that
// counts in a 32-bit int, and a buffer one byte longer whose last byte is 0.
#pragma once

#include <QtGlobal>

class QIODevice;

namespace tmoxjni {

// The longest source a host can take: its buffer of length + 1 bytes still
// counts in an int.
constexpr qint64 kMaxFileSourceLength = 0x7FFFFFFE;

enum class FileSourceRead { Read, TooLarge, Failed };

// Reads the whole of an open device into a new buffer (the caller's, array
// delete) of its size + 1 bytes. A size past the limit is refused before
// anything is allocated; then, and when the read comes up short, nothing is
// handed over (buffer null, length 0).
FileSourceRead ReadFileSource(QIODevice& device, char*& buffer, int& length);

}  // namespace tmoxjni

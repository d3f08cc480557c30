// The standard reflected CRC-32 (polynomial 0xEDB88320, pre- and
// post-inverted, the same value as zlib's crc32), fast on long runs.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues crc (0 to start) over n bytes and returns the new value. Runs of
// 64 bytes or more fold 64 bytes a step with the processor's carry-less
// multiply when it has one (checked once at run time); the rest goes through
// the sliced tables.
uint32_t ZQCrc32Update(uint32_t crc, const void* bytes, size_t n);

// Sixteen bytes a step through sliced tables, whatever the processor: the
// portable form, and the tail of the folded one.
uint32_t ZQCrc32UpdatePortable(uint32_t crc, const void* bytes, size_t n);

// True when ZQCrc32Update folds with the carry-less multiply on this machine.
bool ZQCrc32HasCarrylessMultiply();

// The round trip the record fuzz targets check: read the input, write what was
// read, read that into a fresh object and require it to write the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"

namespace fuzzrt {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

inline std::string Detail(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                       b.GetLength() - CZQReqBuffer::kHeaderSize);
}

// Puts bytes in b as received details, with the cursor at the first.
inline void Load(CZQReqBuffer& b, const uint8_t* data, size_t size) {
    b.AddDetail(data, static_cast<unsigned int>(size));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
}

template <class T, class R, class W>
void RoundTrip(const uint8_t* data, size_t size, R read, W write) {
    std::string first;
    {
        T object;
        CZQReqBuffer in;
        Load(in, data, size);
        read(object, in);
        CZQReqBuffer out;
        write(object, out);
        first = Detail(out);
    }
    T again;
    CZQReqBuffer in;
    Load(in, reinterpret_cast<const uint8_t*>(first.data()), first.size());
    read(again, in);
    CZQReqBuffer out;
    write(again, out);
    Check(Detail(out) == first);
}

}  // namespace fuzzrt

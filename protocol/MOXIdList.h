// Id lists that a message writes itself: an i32 count, then each entry as an
// i32. An empty list travels as a count of 0 and reads back empty.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace MOXIdList {

inline void Write(const std::vector<int32_t>& list, CZQReqBuffer& buffer) {
    buffer += static_cast<int>(list.size());
    for (int32_t v : list) buffer += static_cast<int>(v);
}

// A count of 0 or below leaves the list empty; a count that passes the bytes
// that remain reads nothing and gives false.
inline bool Read(std::vector<int32_t>& list, CZQReqBuffer& buffer) {
    list.clear();
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count <= 0) return true;
    if (static_cast<uint64_t>(count) * 4 > buffer.GetRemaining()) return false;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int v = 0;
        if (!buffer.GetDetail(&v)) return false;
        list.push_back(v);
    }
    return true;
}

}  // namespace MOXIdList

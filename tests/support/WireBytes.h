// Literal wire bytes for message tests: each value as the request buffer
// writes it (little-endian, strings with a u32 length, date-times as a set
// flag and the seconds as a double), and a message's written details or read
// of given bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace tmoxtest {

// The session id of a message nobody has given one.
constexpr uint32_t kNoSession = 0xFFFFFFFFu;

inline std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
inline std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
inline std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string I64(int64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
inline std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
// An id array: its element size (4), its count, then the ids.
inline std::string IdArray(std::initializer_list<uint32_t> ids) {
    std::string s = U32(4) + U32(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids) s += U32(id);
    return s;
}
inline std::string Date(bool set, double seconds) {
    std::string d(8, '\0');
    std::memcpy(&d[0], &seconds, 8);
    return U8(set ? 1 : 0) + d;
}
// Response head: status, session id, error text.
inline std::string ReplyHead(uint8_t status = 0, uint32_t session = 0, const std::string& error = "") {
    return U8(status) + U32(session) + Str(error);
}

template <class T>
std::string Written(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return Details(b);
}

// A record's list form (WriteToReqBuffer) as bytes.
template <class T>
std::string WrittenRecord(const T& record) {
    CZQReqBuffer b;
    record.WriteToReqBuffer(b);
    return Details(b);
}

// The bytes as a buffer's details, the cursor at the first.
inline void LoadDetails(CZQReqBuffer& b, const std::string& bytes) {
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
}

// Reads the bytes into message; true when every byte was taken.
template <class T>
bool ReadAll(const std::string& bytes, T& message) {
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
    message.GetRequestDetailsFromBuffer(b);
    return b.GetRemaining() == 0;
}

}  // namespace tmoxtest

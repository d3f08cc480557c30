// Reading a record or list that travels behind a presence byte: the message
// keeps (and owns) it only when it read completely, so a cut reply never
// hands a partial payload to its caller.
#pragma once

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestGen.h"

namespace MOXOptionalPayload {

// Presence byte, then make() read by read(record, buffer). False when the
// payload was announced but did not read completely; out is then empty.
template <class T, class Make, class Reader>
bool Read(CZQReqBuffer& buffer, CZQOptionalRecord<T>& out, Make make, Reader read) {
    out.Reset();
    if (!ZQGenWire::ReadPresence(buffer)) return true;
    std::unique_ptr<T> record(make());
    if (!read(*record, buffer)) return false;
    out.Adopt(record.release());
    return true;
}

// A list that starts with its 32-bit count and reads itself with ReadFromReqBuffer.
template <class T>
bool ReadList(CZQReqBuffer& buffer, CZQOptionalRecord<T>& out) {
    return Read(
        buffer, out, [] { return new T(); },
        [](T& list, CZQReqBuffer& b) { return b.GetRemaining() >= 4 && list.ReadFromReqBuffer(b); });
}

}  // namespace MOXOptionalPayload

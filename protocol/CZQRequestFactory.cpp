/*
 * Turns a received buffer into the message object that fits its header. Creator functions sit in
 * one map keyed by direction and type, filled from the catalogue on first use and guarded by a
 * mutex. Construct picks a creator, or a generic class when there is none, and lets the object
 * read itself from the buffer. Five fixed response types bypass the map while their bit in an
 * atomic mask is clear.
 */
#include "protocol/CZQRequestFactory.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestCatalogue.h"
#include "protocol/CZQRequestStatusResponse.h"

namespace {

struct Registry {
    std::mutex lock;
    // The direction is part of the key, so one type number can have a request creator and a
    // response creator side by side.
    std::map<std::pair<int, uint16_t>, CZQRequestCreator> creators;
};

// The fixed plain-response types, and which of them a build has turned
// back into ordinary unknown types (one bit each, in table order).
const uint16_t kPlainResponseTypes[] = {92, 118, 492, 1736, 1739};
// A set bit switches its row off: 492 is row 2, so mask 4 makes it an ordinary type. Zero leaves
// the whole table plain.
std::atomic<uint32_t> gPlainResponsesOff{0};

// Starts with the whole catalogue, whichever objects of the library a
// program links; registrations (tests, restricted builds) change it later.
Registry* NewRegistry() {
    Registry* registry = new Registry();
    for (size_t i = 0; i < kRequestCatalogueSize; ++i) {
        const CZQRequestCatalogueEntry& row = kRequestCatalogue[i];
        registry->creators.emplace(std::make_pair(static_cast<int>(row.direction), row.type), row.create);
    }
    return registry;
}

Registry& TheRegistry() {
    static Registry* registry = NewRegistry();  // outlives every static registrar
    return *registry;
}

}  // namespace

bool CZQRequestFactory::IsPlainResponseType(uint16_t type) {
    const uint32_t off = gPlainResponsesOff.load();
    for (uint32_t i = 0; i < sizeof kPlainResponseTypes / sizeof kPlainResponseTypes[0]; ++i)
        if (kPlainResponseTypes[i] == type) return (off & (1u << i)) == 0;
    return false;
}

// One bit changes, atomically, so calls for different types do not undo each other. True means the
// type is in the table, even when it already had the wanted state.
bool CZQRequestFactory::SetPlainResponseType(uint16_t type, bool plain) {
    for (uint32_t i = 0; i < sizeof kPlainResponseTypes / sizeof kPlainResponseTypes[0]; ++i) {
        if (kPlainResponseTypes[i] != type) continue;
        if (plain)
            gPlainResponsesOff.fetch_and(~(1u << i));
        else
            gPlainResponsesOff.fetch_or(1u << i);
        return true;
    }
    return false;
}

bool CZQRequestFactory::Register(Direction direction, uint16_t type, CZQRequestCreator creator) {
    if (!creator) return false;
    // Requests skip this test, and it follows the current mask: a response creator for 492 gets
    // past it after SetPlainResponseType(492, false).
    if (direction == kResponse && IsPlainResponseType(type)) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.creators.emplace(std::make_pair(static_cast<int>(direction), type), creator).second;
}

bool CZQRequestFactory::Unregister(Direction direction, uint16_t type) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.creators.erase(std::make_pair(static_cast<int>(direction), type)) != 0;
}

// The pointer is copied out under the lock, so the creator itself runs unlocked and may call the
// factory.
CZQRequestCreator CZQRequestFactory::Find(Direction direction, uint16_t type) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.creators.find(std::make_pair(static_cast<int>(direction), type));
    return it == r.creators.end() ? nullptr : it->second;
}

CZQRequest* CZQRequestFactory::Construct(CZQReqBuffer& buffer) {
    const uint32_t flags = buffer.GetHeaderRequestFlags();
    const uint16_t type = buffer.GetHeaderRequestType();
    // Holds the object until the return, so an exception while it reads the buffer does not leak
    // it.
    std::unique_ptr<CZQRequest> object;

    if (flags & CZQReqBuffer::kFlagResponse) {
        // A type that is plain at the moment ignores its map entry and the status flag alike: 92
        // with kFlagIntermediateStatus still becomes a CZQRequestResponse.
        CZQRequestCreator create = IsPlainResponseType(type) ? nullptr : Find(kResponse, type);
        if (create) {
            object.reset(create());
        } else if ((flags & CZQReqBuffer::kFlagIntermediateStatus) && !IsPlainResponseType(type)) {
            object.reset(new CZQRequestStatusResponse());
        } else {
            object.reset(new CZQRequestResponse());
        }
    } else {
        CZQRequestCreator create = Find(kRequest, type);
        if (!create) {
            // Unknown request: only the session id is read; the header is not copied.
            std::unique_ptr<CZQRequestUndefined> undefined(new CZQRequestUndefined());
            buffer.SetCursor(CZQReqBuffer::kHeaderSize);
            unsigned int session = 0;
            buffer.GetDetail(&session);
            undefined->SetSessionId(session);
            return undefined.release();
        }
        object.reset(create());
    }
    if (!object) return nullptr;
    // The header wins over what the constructor stored.
    object->ConvertBufferToRequest(buffer);
    return object.release();
}

CZQRequest* CZQRequest::ConstructRequestFromBuffer(CZQReqBuffer& buffer) { return CZQRequestFactory::Construct(buffer); }

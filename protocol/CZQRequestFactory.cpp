#include "protocol/CZQRequestFactory.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestStatusResponse.h"

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::pair<int, uint16_t>, CZQRequestCreator> creators;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();  // outlives every static registrar
    return *registry;
}

}  // namespace

bool CZQRequestFactory::IsPlainResponseType(uint16_t type) {
    switch (type) {
        case 92: case 118: case 492: case 1736: case 1739: return true;
        default: return false;
    }
}

bool CZQRequestFactory::Register(Direction direction, uint16_t type, CZQRequestCreator creator) {
    if (!creator) return false;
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

CZQRequestCreator CZQRequestFactory::Find(Direction direction, uint16_t type) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.creators.find(std::make_pair(static_cast<int>(direction), type));
    return it == r.creators.end() ? nullptr : it->second;
}

CZQRequest* CZQRequestFactory::Construct(CZQReqBuffer& buffer) {
    const uint32_t flags = buffer.GetHeaderRequestFlags();
    const uint16_t type = buffer.GetHeaderRequestType();
    std::unique_ptr<CZQRequest> object;

    if (flags & CZQReqBuffer::kFlagResponse) {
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

// Builds the message object of a received buffer from its header type and
// response bit. Message classes register themselves, one registrar per class
// and direction, so that a new message file needs no edit here:
//
//   TMOX_REGISTER_REQUEST(CMOXRequestGetFile, 1558);
//   TMOX_REGISTER_RESPONSE(CMOXRequestGetFileResp, 1558);
//
// A registrar only runs when its object file is part of the program; a class
// that the program never names is therefore built only when the library is
// linked whole.
#pragma once

#include <cstdint>

class CZQRequest;
class CZQReqBuffer;

typedef CZQRequest* (*CZQRequestCreator)();

class CZQRequestFactory {
public:
    enum Direction { kRequest = 0, kResponse = 1 };

    // Records the creator of a type; false (and no change) when the type
    // already has one or is one of the factory's fixed plain-response types.
    static bool Register(Direction direction, uint16_t type, CZQRequestCreator creator);
    // Forgets a registration (for tests and unloading); false when there was none.
    static bool Unregister(Direction direction, uint16_t type);
    // The creator of a type, null when none.
    static CZQRequestCreator Find(Direction direction, uint16_t type);
    // Response types that always build a plain response, also with flag 0x4.
    static bool IsPlainResponseType(uint16_t type);
    // Makes one of those types plain again or (plain false) an unknown type
    // like any other, built by the fallbacks; false for a type that is not
    // one of them.
    static bool SetPlainResponseType(uint16_t type, bool plain);

    // The same as CZQRequest::ConstructRequestFromBuffer.
    static CZQRequest* Construct(CZQReqBuffer& buffer);
};

template <class T>
class CZQRequestRegistrar {
public:
    CZQRequestRegistrar(CZQRequestFactory::Direction direction, uint16_t type) {
        CZQRequestFactory::Register(direction, type, &Create);
    }

private:
    static CZQRequest* Create() { return new T(); }
};

#define TMOX_REQUEST_REGISTRAR_CAT2(a, b) a##b
#define TMOX_REQUEST_REGISTRAR_CAT(a, b) TMOX_REQUEST_REGISTRAR_CAT2(a, b)
#define TMOX_REGISTER_REQUEST(Class, type)                                                        \
    static const CZQRequestRegistrar<Class> TMOX_REQUEST_REGISTRAR_CAT(gRegisterRequest, __LINE__)( \
        CZQRequestFactory::kRequest, (type))
#define TMOX_REGISTER_RESPONSE(Class, type)                                                        \
    static const CZQRequestRegistrar<Class> TMOX_REQUEST_REGISTRAR_CAT(gRegisterResponse, __LINE__)( \
        CZQRequestFactory::kResponse, (type))

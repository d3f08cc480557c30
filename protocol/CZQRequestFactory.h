// Builds the message object of a received buffer from its header type and
// response bit. The system's message classes are the rows of one catalogue
// (CZQRequestCatalogue.cpp), which the factory names, so that every program
// linking it builds every message; a new message class is a row there.
// Classes outside the catalogue (a test's probe) register themselves:
//
//   TMOX_REGISTER_REQUEST(CProbeRequest, 60001);
//
// Such a registrar only runs when its object file is part of the program.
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

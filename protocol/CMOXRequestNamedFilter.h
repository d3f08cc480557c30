// One named filter fetched, added or changed, and named filters deleted.
#pragma once

#include <cstdint>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXNamedFilter.h"

// Type 1715: u32 filter record id, text.
class CMOXRequestGetNamedFilter : public CZQRequest {
public:
    static constexpr uint16_t kType = 1715;

    CMOXRequestGetNamedFilter();
    TMOX_GEN_MESSAGE_OPS;

    uint32_t m_filterId = 0xFFFFFFFFu;
    CZQString m_text;
};

// Type 1715: u8 presence and the named filter (owned when read).
class CMOXRequestGetNamedFilterResp : public CZQRequestResponse {
public:
    CMOXRequestGetNamedFilterResp();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXNamedFilter> m_filter;
};

// Type 1716: u8 presence and the filter; the sender's filter stays the
// sender's (Set), one read from a buffer is owned. Plain reply.
class CMOXRequestAddEditNamedFilter : public CZQRequest {
public:
    static constexpr uint16_t kType = 1716;

    CMOXRequestAddEditNamedFilter();
    TMOX_GEN_MESSAGE_OPS;

    CZQOptionalRecord<CMOXNamedFilter> m_filter;
};

// Type 1717: the record ids of the filters to delete, as an array of
// 4-byte items (item size, count, ids).
// Plain reply.
class CMOXRequestDeleteNamedFilter : public CZQRequest {
public:
    static constexpr uint16_t kType = 1717;

    CMOXRequestDeleteNamedFilter();
    TMOX_GEN_MESSAGE_OPS;

    CAdvDynamicArray m_filterIds{4};
};

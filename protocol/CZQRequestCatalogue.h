// The message classes the request factory knows from the start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/CZQRequestFactory.h"

struct CZQRequestCatalogueEntry {
    CZQRequestFactory::Direction direction;
    uint16_t type;
    CZQRequestCreator create;
};

extern const CZQRequestCatalogueEntry kRequestCatalogue[];
extern const size_t kRequestCatalogueSize;

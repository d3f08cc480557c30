#include "cli/CMOXCLIReplyFactory.h"

#include "protocol/CZQRequestFactory.h"

namespace {
struct RemovedType {
    uint16_t type;
    bool request;
    bool response;
};
// Only the request half of 492 goes: its reply stays the shared factory's
// fixed plain response.
const RemovedType kRemoved[] = {
    {196, true, true},   {404, false, true},  {489, true, true},   {490, true, true},   {492, true, false},
    {493, true, true},   {494, true, true},   {1573, true, false}, {1648, true, true},  {1649, true, true},
    {1657, true, false}, {1713, true, false}, {1727, true, true},  {1748, true, false}, {1749, true, false},
    {1750, true, false}, {1751, true, true},  {1752, true, true},  {1753, true, true},  {1754, true, false},
    {1756, true, false}, {1757, true, false}, {1758, true, false}, {1759, true, false}, {1762, true, true},
    {1763, true, true},  {1772, true, true},  {1785, true, false}, {1792, true, true},  {1793, true, false},
    {1809, true, true},  {1814, true, true},  {1815, true, true},  {1839, true, true},  {1841, true, true},
};
}  // namespace

void MOXCLIRestrictReplyFactory() {
    for (const RemovedType& r : kRemoved) {
        if (r.request) CZQRequestFactory::Unregister(CZQRequestFactory::kRequest, r.type);
        if (r.response) MOXCLIForgetResponseType(r.type);
    }
}

void MOXCLIForgetResponseType(uint16_t type) {
    CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, type);
    CZQRequestFactory::SetPlainResponseType(type, false);
}

bool MOXCLIIsRemovedReplyType(bool response, uint16_t type) {
    for (const RemovedType& r : kRemoved)
        if (r.type == type) return response ? r.response : r.request;
    return false;
}

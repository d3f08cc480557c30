#include "integration/core/ZazoRequestFactory.h"

#include <cstddef>

#include "protocol/CZQRequestFactory.h"

namespace {

// Types whose request the integration does not construct.
const uint16_t kRemovedRequests[] = {
    196,  489,  490,  492,  493,  494,  1602, 1708, 1709, 1710, 1711, 1713, 1714, 1715, 1716, 1717, 1724,
    1725, 1726, 1727, 1736, 1737, 1738, 1739, 1740, 1743, 1744, 1745, 1746, 1747, 1749, 1751, 1752, 1753,
    1756, 1757, 1758, 1759, 1761, 1762, 1763, 1764, 1767, 1768, 1769, 1770, 1772, 1785, 1786, 1787, 1788,
    1789, 1790, 1791, 1809, 1812, 1813, 1818, 1819, 1824, 1825, 1826, 1827, 1834, 1835, 1836, 1837, 1838,
    1839, 1841,
};

// Types whose response the integration does not construct. 492, 1736 and
// 1739 are among them too: the full factory answers them with a plain
// response of its own, here they take the fallback (a status response with
// header flag 0x4).
const uint16_t kRemovedResponses[] = {
    196,  489,  490,  492,  493,  494,  1602, 1708, 1711, 1714, 1715, 1724, 1727, 1736, 1737, 1738,
    1739, 1740, 1743, 1744, 1745, 1751, 1756, 1758, 1761, 1762, 1763, 1764, 1767, 1768, 1769, 1770,
    1772, 1786, 1789, 1790, 1809, 1812, 1813, 1818, 1824, 1825, 1826, 1827, 1834, 1836, 1838, 1839,
    1841,
};

template <size_t N>
bool Holds(const uint16_t (&types)[N], uint16_t type) {
    for (uint16_t t : types)
        if (t == type) return true;
    return false;
}

}  // namespace

void MOXZazoRestrictRequestFactory() {
    for (uint16_t type : kRemovedRequests) CZQRequestFactory::Unregister(CZQRequestFactory::kRequest, type);
    for (uint16_t type : kRemovedResponses) {
        CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, type);
        CZQRequestFactory::SetPlainResponseType(type, false);
    }
}

bool MOXZazoIsRemovedRequestType(bool response, uint16_t type) {
    return response ? Holds(kRemovedResponses, type) : Holds(kRemovedRequests, type);
}

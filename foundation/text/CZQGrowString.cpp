/*
 * Changes how a CZQString enlarges its buffer: a growth requested through the virtual GrowTo takes
 * m_slack bytes more, while the text handling stays with the base class.
 */
#include "foundation/text/CZQGrowString.h"

#include <cstring>
#include <utility>

namespace {
// Bytes of a string up to its first NUL.
uint32_t TextLength(const CZQString& s) {
    const char* p = s.GetSafeStringPtr();
    const void* nul = std::memchr(p, 0, s.GetLength());
    return nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - p) : s.GetLength();
}
}  // namespace

CZQGrowString::CZQGrowString() = default;

CZQGrowString::CZQGrowString(const CZQString& other) {
    const uint32_t n = TextLength(other);
    if (n) SetBytes(other.GetSafeStringPtr(), n);
}

CZQGrowString::CZQGrowString(const CZQGrowString& other) : CZQString(other), m_slack(other.m_slack) {}

CZQGrowString::CZQGrowString(CZQGrowString&& other) noexcept
    : CZQString(std::move(other)), m_slack(other.m_slack) {}

CZQGrowString::CZQGrowString(CZQString::ConstructorType type, const char* text, unsigned int count)
    : CZQString(type, text, count) {}

CZQGrowString::~CZQGrowString() = default;

CZQGrowString& CZQGrowString::operator=(const CZQGrowString& other) {
    if (&other != this) SetBytes(other.GetSafeStringPtr(), TextLength(other));
    return *this;
}

bool CZQGrowString::GrowTo(uint32_t n, bool keepContents) {
    // A borrowed buffer becomes an own one (or is let go) first.
    if (IsBorrowed()) CZQString::GrowTo(0, keepContents);
    if (m_length < n) {
        // Summed in 64 bits; if the slack would pass the 32-bit limit, the exact n is used. With
        // the default slack a request for 100 reserves 612.
        const uint64_t want = uint64_t(n) + m_slack;
        CZQString::GrowTo(want > UINT32_MAX ? n : static_cast<uint32_t>(want), keepContents);
    }
    return true;
}

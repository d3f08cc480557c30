// A string whose buffer grows 512 bytes beyond what each operation asks for,
// so that texts built by many appends reallocate rarely.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQGrowString : public CZQString {
public:
    static constexpr uint32_t kDefaultSlack = 512;

    CZQGrowString();
    // An own copy of the bytes up to the first NUL, with the slack reserved.
    CZQGrowString(const CZQString& other);
    CZQGrowString(const CZQGrowString& other);
    CZQGrowString(CZQGrowString&& other) noexcept;
    CZQGrowString(CZQString::ConstructorType type, const char* text, unsigned int count);
    ~CZQGrowString() override;

    // Copies the other's text (never borrowing); the own slack stays.
    CZQGrowString& operator=(const CZQGrowString& other);
    using CZQString::operator=;

    // When the capacity is below n, grows it to n + slack.
    bool GrowTo(uint32_t n, bool keepContents) override;

    uint32_t GetSlack() const { return m_slack; }
    // The bytes every later growth adds (a string holding long texts, such
    // as the desktop's activity log, takes a larger step).
    void SetSlack(uint32_t slack) { m_slack = slack; }

private:
    uint32_t m_slack = kDefaultSlack;
};

// The password policy of a server or project: minimum length and character
// classes, name rules and reuse of former passwords. Passwords are checked
// in memory only; neither they nor former passwords are ever logged.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class COldPasswordList;

class CZQPasswordOptions {
public:
    enum Result : int {
        kPassed = 0,
        kTooShort = 1,
        kTooFewLower = 2,
        kTooFewNumeric = 3,
        kTooFewNonAlphaNumeric = 4,
        kIsUserName = 5,
        kContainsName = 6,
        kUsedBefore = 7,
        kUsedWithinPeriod = 8,
        kTooFewUpper = 9,
    };

    CZQPasswordOptions() = default;
    // Copies through a request buffer.
    CZQPasswordOptions(const CZQPasswordOptions& other);
    CZQPasswordOptions& operator=(const CZQPasswordOptions& other);
    virtual ~CZQPasswordOptions();
    // i32 ×5 | bool not-user-name | bool no-names | i16 reserved | i16 reuse rule | i16 reuse period.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    void Clone(CZQPasswordOptions& target) const;
    void Init();
    // The code of the first failed rule, or 0.
    int Validate(const CZQString& password, const CZQString& loginName, const CZQString& firstName,
                 const CZQString& lastName, const COldPasswordList* formerPasswords, bool checkHistory) const;
    // Replaces message with the text for the code (empty for 0 and unknown codes).
    void GetErrorStr(int code, CZQString& message) const;

    // Byte counts of the UTF-8 form, classified as in the C locale.
    static int GetNumOfLowerChars(const CZQString& text);
    static int GetNumOfUpperChars(const CZQString& text);
    static int GetNumOfNumericChars(const CZQString& text);
    static int GetNumOfNonAlphaNumericChars(const CZQString& text);
    static bool IsUsername(const CZQString& password, const CZQString& loginName);
    // An empty name never matches.
    static bool ContainsUserFirstLastName(const CZQString& password, const CZQString& loginName,
                                          const CZQString& firstName, const CZQString& lastName);

    int32_t m_minLength = 0;
    int32_t m_minLower = 0;
    int32_t m_minUpper = 0;
    int32_t m_minNumeric = 0;
    int32_t m_minNonAlphaNumeric = 0;
    bool m_notUserName = false;
    bool m_noNames = false;
    int16_t m_reserved = 0;
    int16_t m_reuseRule = 0;
    int16_t m_reusePeriod = 0;
};

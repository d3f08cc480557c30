#include "foundation/records/CZQPasswordOptions.h"

#include <initializer_list>

#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

template <class Pred>
int CountBytes(const CZQString& text, Pred pred) {
    const char* p = text.GetSafeStringPtr();
    int n = 0;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (pred(static_cast<unsigned char>(p[i]))) ++n;
    return n;
}

bool IsLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

CZQPasswordOptions::CZQPasswordOptions(const CZQPasswordOptions& other) {
    other.Clone(*this);
}

CZQPasswordOptions& CZQPasswordOptions::operator=(const CZQPasswordOptions& other) {
    if (this != &other) other.Clone(*this);
    return *this;
}

CZQPasswordOptions::~CZQPasswordOptions() = default;

bool CZQPasswordOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_minLength);
    buffer += static_cast<int>(m_minLower);
    buffer += static_cast<int>(m_minUpper);
    buffer += static_cast<int>(m_minNumeric);
    buffer += static_cast<int>(m_minNonAlphaNumeric);
    buffer += m_notUserName;
    buffer += m_noNames;
    buffer += static_cast<short>(m_reserved);
    buffer += static_cast<short>(m_reuseRule);
    buffer += static_cast<short>(m_reusePeriod);
    return true;
}

bool CZQPasswordOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    for (int32_t* v : {&m_minLength, &m_minLower, &m_minUpper, &m_minNumeric, &m_minNonAlphaNumeric}) {
        int x = 0;
        buffer.GetDetail(&x);
        *v = x;
    }
    buffer.GetDetail(&m_notUserName);
    buffer.GetDetail(&m_noNames);
    for (int16_t* v : {&m_reserved, &m_reuseRule, &m_reusePeriod}) {
        short x = 0;
        buffer.GetDetail(&x);
        *v = x;
    }
    return true;
}

void CZQPasswordOptions::Clone(CZQPasswordOptions& target) const {
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadMembersFromReqBuffer(buffer);
}

void CZQPasswordOptions::Init() {
    m_minLength = m_minLower = m_minUpper = m_minNumeric = m_minNonAlphaNumeric = 0;
    m_notUserName = m_noNames = false;
    m_reserved = m_reuseRule = m_reusePeriod = 0;
}

int CZQPasswordOptions::GetNumOfLowerChars(const CZQString& text) {
    return CountBytes(text, IsLower);
}

int CZQPasswordOptions::GetNumOfUpperChars(const CZQString& text) {
    return CountBytes(text, IsUpper);
}

int CZQPasswordOptions::GetNumOfNumericChars(const CZQString& text) {
    return CountBytes(text, IsDigit);
}

int CZQPasswordOptions::GetNumOfNonAlphaNumericChars(const CZQString& text) {
    return CountBytes(text, [](unsigned char c) { return !IsLower(c) && !IsUpper(c) && !IsDigit(c); });
}

bool CZQPasswordOptions::IsUsername(const CZQString& password, const CZQString& loginName) {
    return password.Compare(loginName, true) == 0;
}

bool CZQPasswordOptions::ContainsUserFirstLastName(const CZQString& password, const CZQString& loginName,
                                                   const CZQString& firstName, const CZQString& lastName) {
    for (const CZQString* name : {&loginName, &firstName, &lastName})
        if (!name->IsEmpty() && password.Find(*name, 0, true) >= 0) return true;
    return false;
}

int CZQPasswordOptions::Validate(const CZQString& password, const CZQString& loginName, const CZQString& firstName,
                                 const CZQString& lastName, const COldPasswordList* formerPasswords,
                                 bool checkHistory) const {
    if (m_minLength > 0 && static_cast<int64_t>(password.GetLength()) < m_minLength) return kTooShort;
    if (m_minLower > 0 && GetNumOfLowerChars(password) < m_minLower) return kTooFewLower;
    if (m_minUpper > 0 && GetNumOfUpperChars(password) < m_minUpper) return kTooFewUpper;
    if (m_minNumeric > 0 && GetNumOfNumericChars(password) < m_minNumeric) return kTooFewNumeric;
    if (m_minNonAlphaNumeric > 0 && GetNumOfNonAlphaNumericChars(password) < m_minNonAlphaNumeric)
        return kTooFewNonAlphaNumeric;
    if (m_notUserName && IsUsername(password, loginName)) return kIsUserName;
    if (m_noNames && ContainsUserFirstLastName(password, loginName, firstName, lastName)) return kContainsName;
    if (checkHistory && (m_reuseRule == 1 || m_reuseRule == 2) && formerPasswords != nullptr) {
        int days = 0;
        if (formerPasswords->PasswordPreviouslyUsed(password, days)) {
            if (m_reuseRule == 1) return kUsedBefore;
            if (m_reusePeriod > 0 && days < m_reusePeriod) return kUsedWithinPeriod;
        }
    }
    return kPassed;
}

void CZQPasswordOptions::GetErrorStr(int code, CZQString& message) const {
    message = "";
    switch (code) {
        case kTooShort:
            message = "Passwords entered in this project must be at least ";
            message += static_cast<int>(m_minLength);
            message += " characters long.";
            break;
        case kTooFewLower:
            message = "Passwords entered in this project must contain at least ";
            message += static_cast<int>(m_minLower);
            message += " lower case letter characters (eg. a - z).";
            break;
        case kTooFewNumeric:
            message = "Passwords entered in this project must contain at least ";
            message += static_cast<int>(m_minNumeric);
            message += " numeric characters. (eg. 0 - 9).";
            break;
        case kTooFewNonAlphaNumeric:
            message = "Passwords entered in this project must contain at least ";
            message += static_cast<int>(m_minNonAlphaNumeric);
            message += " non-alphanumeric characters (eg. !, @, #, $, etc...).";
            break;
        case kIsUserName:
            message = "The password entered in this project cannot be the same as the username.";
            break;
        case kContainsName:
            message = "The password entered in this project cannot contain the username, first name, or last name.";
            break;
        case kUsedBefore:
            message = "The password has been used previously by this user and cannot be reused.";
            break;
        case kUsedWithinPeriod:
            message = "The password has been used previously by this user and cannot be reused for ";
            message += static_cast<int>(m_reusePeriod);
            message += " days.";
            break;
        case kTooFewUpper:
            message = "Passwords entered in this project must contain at least ";
            message += static_cast<int>(m_minUpper);
            message += " upper case letter characters (eg. A - Z).";
            break;
        default:
            break;
    }
}

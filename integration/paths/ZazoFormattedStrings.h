// The combined texts in which hosts and the issue-tracker adapter pass a
// branch with its repository ("branch:repository"), a server address with
// its port ("address:port") and a user name with its password
// ("<user>name</user><pwd>password</pwd>").
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

extern const char* const g_cpszZazoUserTagOpen;    // "<user>"
extern const char* const g_cpszZazoUserTagClose;   // "</user>"
extern const char* const g_cpszZazoPwdTagOpen;     // "<pwd>"
extern const char* const g_cpszZazoPwdTagClose;    // "</pwd>"

bool ConstructBranchRepositoryFormattedString_Internal(const CZQString& branch, const CZQString& repository,
                                                       CZQString& out);
// Split at the first ":"; false (outputs emptied) for an empty text or
// one without ":".
bool DestructBranchRepositoryFormattedString_Internal(CZQString& branch, CZQString& repository,
                                                      const CZQString& text);
bool ConstructServerAddressFormattedString_Internal(const CZQString& address, int64_t port, CZQString& out);
// Split at the first ":", the rest a signed decimal number; false (outputs
// emptied) for an empty text, no ":" or a port that is no number.
bool DestructServerAddressFormattedString_Internal(CZQString& address, int64_t& port, const CZQString& text);
bool ConstructUsernamePasswordFormattedString_Internal(const CZQString& user, const CZQString& password,
                                                       CZQString& out);
// The text between the first "<user>" and the next "</user>", and between
// the first "<pwd>" and the next "</pwd>"; false (outputs emptied) when a
// tag is missing.
bool DestructUsernamePasswordFormattedString_Internal(CZQString& user, CZQString& password, const CZQString& text);
// The user tags alone; false (emptied) when they are missing or enclose nothing.
bool DestructDeprecatedUsernameFormattedString_Internal(CZQString& user, const CZQString& text);

// The hook through which a running application substitutes its own codes
// into texts, and the name of the one legacy database type.
#pragma once

#include "foundation/text/CZQString.h"

class CApplicationSpecifics;
// The registered instance, or null.
extern CApplicationSpecifics* g_spApplicationSpecifics;

class CApplicationSpecifics {
public:
    // Registers this instance process-wide (replacing an earlier one).
    CApplicationSpecifics();
    CApplicationSpecifics(const CApplicationSpecifics&) = delete;
    CApplicationSpecifics& operator=(const CApplicationSpecifics&) = delete;
    // Clears the registration.
    virtual ~CApplicationSpecifics();

    // Replaces the application's codes inside the text.
    virtual void ReplaceAppSpecificCodes(CZQString& text) const = 0;

    CZQString m_startupLogName{"Startup.log"};
    CZQString m_numberedStartupLogPattern{"Startup.%d.log"};
    CZQString m_text3;
    CZQString m_text4;
    CZQString m_text5;
    long m_number1 = 0;
    long m_number2 = 0;
};

// Lets the registered application replace its codes; returns the text.
CZQString& ReplaceAppSpecificCodesInCZQString(CZQString& text);

namespace CCodeBaseUtils {
// True only for type 1.
bool IsCodeBaseDatabaseType(short type);
// "**Tavrin Server Unsupported**" for type 1, "Unknown" otherwise.
void GetDatabaseTypeName(short type, CZQString& out);
}  // namespace CCodeBaseUtils

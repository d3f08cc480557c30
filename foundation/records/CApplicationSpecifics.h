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
    // Whether field definition lists take a definition of this composite
    // field id (owner in the high 16 bits, field id in the low); all by
    // default.
    virtual bool AcceptsCompositeFieldID(uint32_t /*composite*/) const { return true; }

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
// False when a registered application refuses the composite field id.
bool IsCompositeFieldIDAcceptedByApplication(uint32_t composite);

namespace CCodeBaseUtils {
// True only for type 1.
bool IsCodeBaseDatabaseType(short type);
// "**Tavrin Server Unsupported**" for type 1, "Unknown" otherwise.
void GetDatabaseTypeName(short type, CZQString& out);
}  // namespace CCodeBaseUtils

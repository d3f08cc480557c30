/*
 * Keeps the one registered application hook and gives neutral answers when there is none: texts
 * stay as they are and field ids are accepted.
 */
#include "foundation/records/CApplicationSpecifics.h"

CApplicationSpecifics* g_spApplicationSpecifics = nullptr;

CApplicationSpecifics::CApplicationSpecifics() { g_spApplicationSpecifics = this; }

CApplicationSpecifics::~CApplicationSpecifics() {
    // A newer instance may have registered since, and destroying this one must leave that
    // registration in place.
    if (g_spApplicationSpecifics == this) g_spApplicationSpecifics = nullptr;
}

CZQString& ReplaceAppSpecificCodesInCZQString(CZQString& text) {
    if (g_spApplicationSpecifics != nullptr) g_spApplicationSpecifics->ReplaceAppSpecificCodes(text);
    return text;
}

bool IsCompositeFieldIDAcceptedByApplication(uint32_t composite) {
    return g_spApplicationSpecifics == nullptr || g_spApplicationSpecifics->AcceptsCompositeFieldID(composite);
}

namespace CCodeBaseUtils {

bool IsCodeBaseDatabaseType(short type) { return type == 1; }

void GetDatabaseTypeName(short type, CZQString& out) {
    if (type == 1) {
        out = "**Tavrin Server Unsupported**";
        ReplaceAppSpecificCodesInCZQString(out);
    } else {
        out = "Unknown";
    }
}

}  // namespace CCodeBaseUtils

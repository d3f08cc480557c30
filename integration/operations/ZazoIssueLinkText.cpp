#include "integration/operations/ZazoIssueLinkText.h"

#include "integration/core/ZazoHostKinds.h"

namespace {

void AppendLine(CZQString& text, const char* name, const CZQString& value) {
    text += name;
    text += value;
    text += ";\n";
}

void AppendTypeLines(CZQString& text, uint32_t itemType, const CZQString& typeName,
                     const CZQString& callerName) {
    AppendLine(text, "Type: ", CZQString::fromUInt(itemType));
    AppendLine(text, "Type Name: ", typeName);
    AppendLine(text, "Caller Name: ", callerName);
}

}  // namespace

CZQString ZazoItemDetailsText(const CZQString& summary, const CZQString& description, uint32_t itemType,
                              const CZQString& typeName, const CZQString& callerName) {
    CZQString text;
    AppendLine(text, "Defect Summary: ", summary);
    AppendLine(text, "Defect Description: ", description);
    AppendTypeLines(text, itemType, typeName, callerName);
    return text;
}

CZQString ZazoChangelistItemDetailsText(uint32_t itemType, const CZQString& typeName,
                                        const CZQString& callerName, const CZQString& hostDetails) {
    if (ZazoHostName::ContainsExact(callerName, "Brindel")) return hostDetails;
    CZQString text;
    AppendTypeLines(text, itemType, typeName, callerName);
    return text;
}

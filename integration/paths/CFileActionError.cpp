#include "integration/paths/CFileActionError.h"

#include <string>

#include "integration/core/CConnectionContext.h"
#include "records/MOX_Constants.h"

const char* const g_cpszAction_FileAddError = "Error on Add with file \"%s\": ";
const char* const g_cpszAction_FileAddErrorNoName = "Error on Add: ";
const char* const g_cpszAction_FileRemoveError = "Error on Remove with file \"%s\": ";
const char* const g_cpszAction_FileRemoveErrorNoName = "Error on Remove: ";
const char* const g_cpszAction_FileRenameError = "Error on Rename with file \"%s\": ";
const char* const g_cpszAction_FileRenameErrorNoName = "Error on Rename: ";
const char* const g_cpszAction_FileGetError = "Error on Get with file \"%s\": ";
const char* const g_cpszAction_FileGetErrorNoName = "Error on Get: ";
const char* const g_cpszAction_FileCheckinError = "Error on Check In with file \"%s\": ";
const char* const g_cpszAction_FileCheckinErrorNoName = "Error on Check In: ";
const char* const g_cpszAction_FileCheckoutError = "Error on Check Out with file \"%s\": ";
const char* const g_cpszAction_FileCheckoutErrorNoName = "Error on Check Out: ";
const char* const g_cpszAction_FileUncheckoutError = "Error on Undo Check Out with file \"%s\": ";
const char* const g_cpszAction_FileUncheckoutErrorNoName = "Error on Undo Check Out: ";
const char* const g_cpszAction_FileHistoryError = "Error on History with file \"%s\": ";
const char* const g_cpszAction_FileHistoryErrorNoName = "Error on History: ";
const char* const g_cpszAction_FilePropertiesError = "Error on Properties with file \"%s\": ";
const char* const g_cpszAction_FilePropertiesErrorNoName = "Error on Properties: ";
const char* const g_cpszAction_FileDifferencesError = "Error on Differences with file \"%s\": ";
const char* const g_cpszAction_FileDifferencesErrorNoName = "Error on Differences: ";
const char* const g_cpszAction_FileViewError = "Error on View with file \"%s\": ";
const char* const g_cpszAction_FileViewErrorNoName = "Error on View: ";
const char* const g_cpszAction_FileAnnotateError = "Error on Annotate with file \"%s\": ";
const char* const g_cpszAction_FileAnnotateErrorNoName = "Error on Annotate: ";

namespace {

struct ActionTexts {
    const char* const* withName;
    const char* const* noName;
};

const ActionTexts kTexts[] = {
    {&g_cpszAction_FileAddError, &g_cpszAction_FileAddErrorNoName},
    {&g_cpszAction_FileRemoveError, &g_cpszAction_FileRemoveErrorNoName},
    {&g_cpszAction_FileRenameError, &g_cpszAction_FileRenameErrorNoName},
    {&g_cpszAction_FileGetError, &g_cpszAction_FileGetErrorNoName},
    {&g_cpszAction_FileCheckinError, &g_cpszAction_FileCheckinErrorNoName},
    {&g_cpszAction_FileCheckoutError, &g_cpszAction_FileCheckoutErrorNoName},
    {&g_cpszAction_FileUncheckoutError, &g_cpszAction_FileUncheckoutErrorNoName},
    {&g_cpszAction_FileHistoryError, &g_cpszAction_FileHistoryErrorNoName},
    {&g_cpszAction_FilePropertiesError, &g_cpszAction_FilePropertiesErrorNoName},
    {&g_cpszAction_FileDifferencesError, &g_cpszAction_FileDifferencesErrorNoName},
    {&g_cpszAction_FileViewError, &g_cpszAction_FileViewErrorNoName},
    {&g_cpszAction_FileAnnotateError, &g_cpszAction_FileAnnotateErrorNoName},
};

// The "with file" text with its one "%s" replaced by the name's bytes. The
// name is put in whole (never read as a format of its own).
std::string WithName(const char* format, const CZQString& name) {
    const std::string f(format);
    const size_t at = f.find("%s");
    return f.substr(0, at) + std::string(name.GetSafeStringPtr(), name.GetLength()) + f.substr(at + 2);
}

}  // namespace

CZQString CFileActionError::BuildErrorLine(const CZQString& errorText, const CZQString& fileName, Action action,
                                           uint8_t status) {
    if (status == 0) return CZQString("");
    const int index = static_cast<int>(action);
    if (index < 0 || index >= static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]))) return CZQString("");
    std::string line = fileName.IsEmpty() ? std::string(*kTexts[index].noName)
                                          : WithName(*kTexts[index].withName, fileName);
    if (!errorText.IsEmpty()) {
        line.append(errorText.GetSafeStringPtr(), errorText.GetLength());
    } else {
        CZQString fallback;
        MOXGetDefaultErrorTextForCmdStatus(status, fallback);
        line.append(fallback.GetSafeStringPtr(), fallback.GetLength());
    }
    return CZQString::fromUTF8(line.c_str(), static_cast<unsigned int>(line.size()));
}

void CFileActionError::ReportError(CConnectionContext* context, const CZQString& errorText,
                                   const CZQString& fileName, Action action, uint8_t status) {
    if (!context || status == 0) return;
    const CZQString line = BuildErrorLine(errorText, fileName, action, status);
    if (line.IsEmpty()) return;
    context->WriteToTextOut(line, kZazoTextError);
}

// The line a host receives when an integration operation fails for one file
// or as a whole: the operation, the file where known, then the reason.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CConnectionContext;

// The texts of the lines, with and without a file name ("%s").
extern const char* const g_cpszAction_FileAddError;
extern const char* const g_cpszAction_FileAddErrorNoName;
extern const char* const g_cpszAction_FileRemoveError;
extern const char* const g_cpszAction_FileRemoveErrorNoName;
extern const char* const g_cpszAction_FileRenameError;
extern const char* const g_cpszAction_FileRenameErrorNoName;
extern const char* const g_cpszAction_FileGetError;
extern const char* const g_cpszAction_FileGetErrorNoName;
extern const char* const g_cpszAction_FileCheckinError;
extern const char* const g_cpszAction_FileCheckinErrorNoName;
extern const char* const g_cpszAction_FileCheckoutError;
extern const char* const g_cpszAction_FileCheckoutErrorNoName;
extern const char* const g_cpszAction_FileUncheckoutError;
extern const char* const g_cpszAction_FileUncheckoutErrorNoName;
extern const char* const g_cpszAction_FileHistoryError;
extern const char* const g_cpszAction_FileHistoryErrorNoName;
extern const char* const g_cpszAction_FilePropertiesError;
extern const char* const g_cpszAction_FilePropertiesErrorNoName;
extern const char* const g_cpszAction_FileDifferencesError;
extern const char* const g_cpszAction_FileDifferencesErrorNoName;
extern const char* const g_cpszAction_FileViewError;
extern const char* const g_cpszAction_FileViewErrorNoName;
extern const char* const g_cpszAction_FileAnnotateError;
extern const char* const g_cpszAction_FileAnnotateErrorNoName;

class CFileActionError {
public:
    // The operations named in error lines and comment prompts.
    enum Action : int {
        FileAdd = 0,
        FileRemove,
        FileRename,
        FileGet,
        FileCheckin,
        FileCheckout,
        FileUncheckout,
        FileHistory,
        FileProperties,
        FileDifferences,
        FileView,
        FileAnnotate,
    };

    // The line of a failure (empty for an action outside the list):
    // "Error on <operation> with file "<name>": " or "Error on <operation>: ",
    // then the error text, or the status's default text without one.
    static CZQString ErrorLine(const CZQString& errorText, const CZQString& fileName, Action action,
                               uint8_t cmdStatus);
    // Sends that line to the host as an error; nothing for a null context, a
    // status of 0 or an action outside the list.
    static void ReportError(CConnectionContext* context, const CZQString& errorText, const CZQString& fileName,
                            Action action, uint8_t cmdStatus);
};

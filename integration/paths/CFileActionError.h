// The one line a host receives when an integration operation fails for one
// file or as a whole: the operation, the file where one is known, then the
// server's reason (or the status's default text).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CConnectionContext;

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
    enum Action {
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

    // The line for a failure; empty for status 0 or an unknown action.
    static CZQString BuildErrorLine(const CZQString& errorText, const CZQString& fileName, Action action,
                                    uint8_t status);
    // Sends the line to the host as an error (kind 3); nothing without a
    // context, for status 0 or an unknown action.
    static void ReportError(CConnectionContext* context, const CZQString& errorText, const CZQString& fileName,
                            Action action, uint8_t status);
};

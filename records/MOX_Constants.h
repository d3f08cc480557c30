// Shared vocabulary of the version-control client: default texts of command
// statuses, the end-of-line, file-date and file-type enumerations with their
// names, branch-type names (the values are BranchType, MOXOptionEnums.h), fixed
// option texts, and the client settings key names.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

enum eEOLFormat : int32_t {
    kEOLWindows = 0,
    kEOLUnix = 1,
    kEOLMac = 2,
    kEOLWindowsExtra = 3,
    kEOLUnixExtra = 4,
    kEOLMacExtra = 5
};

enum FileDate : int32_t {
    kFileDateCurrent = 0,
    kFileDateModified = 1,
    kFileDateCheckIn = 2
};

enum enumMOXFileType : int32_t {
    kMOXFileTypeUnknown = 0,
    kMOXFileTypeAutoDetect = 1,
    kMOXFileTypeText = 2,
    kMOXFileTypeBinary = 3,
    kMOXFileTypeMacBinary = 4,
    kMOXFileTypeUTF8Text = 5,
    kMOXFileTypeUTF16Text = 6,
    kMOXFileTypeSymlink = 7,
    kMOXFileTypeTextCRLF = 8,
    kMOXFileTypeTextLF = 9,
    kMOXFileTypeUTF8TextCRLF = 10,
    kMOXFileTypeUTF8TextLF = 11
};

// The text types: 2, 5, 6 and 8 to 11.
inline bool MOXIsTextFileType(int32_t type) {
    return type == kMOXFileTypeText || type == kMOXFileTypeUTF8Text || type == kMOXFileTypeUTF16Text ||
           (type >= kMOXFileTypeTextCRLF && type <= kMOXFileTypeUTF8TextLF);
}

// Sets text to the default message of a command status; unknown codes give a
// text naming the number.
void MOXGetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text);
// The default message as the client tells it for a failure that came
// without a text of its own: ending in a full stop (or "!" or "?").
void MOXGetShownErrorTextForCmdStatus(uint8_t status, CZQString& text);

const CZQString& GetEOLFormatString(eEOLFormat format);
const CZQString& GetFileDateString(FileDate date);
const CZQString& GetBranchTypeNameFromType(int16_t type);
// Descriptions of 0 to 11; otherwise "Auto Detect" with the fallback, else "Unknown".
const CZQString& GetDescriptionForFileType(enumMOXFileType type, bool autoDetectFallback);
// Exact, case-sensitive match; no match gives 1 with the fallback, else 0.
enumMOXFileType GetFileTypeFromDescriptionString(const CZQString& description, bool autoDetectFallback);
// name + "." + n, the name cut to (m - suffix length) characters when longer.
void GetDuplicatedNameValue(const CZQString& name, CZQString& out, int16_t n, int16_t m);

// ---- named texts ----
extern const CZQString g_zqstringUnknown;
extern const CZQString g_zqstringEndOfLine;
extern const CZQString g_zqstringCheckinDefault_GetFileAfterCheckIn;
extern const CZQString g_zqstringCheckinDefault_KeepCheckedOut;
extern const CZQString g_zqstringCheckinDefault_LeaveLocalCopy;
extern const CZQString g_zqstringCheckinDefault_RemoveLocalCopy;
extern const CZQString g_zqstringGetOriginalFileOverwrite;
extern const CZQString g_zqstringGetTipFileOverwrite;
extern const CZQString g_zqstringLeaveFileOverwrite;
extern const CZQString g_zqstringPromptWritableFileOperation;
extern const CZQString g_zqstringReplaceWritableFileOperation;
extern const CZQString g_zqstringSkipWritableFileOperation;
extern const CZQString g_zqstringZQItemAttachmentEnabled;
extern const CZQString g_zqstringZQItemAttachmentDisabled;
extern const CZQString g_zqstringZQItemAttachmentRequired;
extern const CZQString g_zqstringDefaultKeywordOption;
extern const CZQString g_zqstringOnKeywordOption;
extern const CZQString g_zqstringOffKeywordOption;
extern const CZQString g_zqstringChangelistNewName;
extern const CZQString g_zqstringCvsReadersGroup;
extern const CZQString g_zqstringCvsWritersGroup;
extern const CZQString g_zqstringSystemUsername;
extern const CZQString g_zqstringServerDbSubdirectory;
extern const CZQString g_zqstringProxyServerDbSubdirectory;
extern const CZQString g_zqstringVRDbSubdirectory;

// Further branch type texts of the branch views (not returned by the lookup).
extern const CZQString g_zqstringBranchTypeMainline;
extern const CZQString g_zqstringBranchTypeMainlineInactive;
extern const CZQString g_zqstringBranchTypeMainlineOldFormat;
extern const CZQString g_zqstringBranchTypeMainlineErrorLoading;
extern const CZQString g_zqstringBranchTypeMainlineNonRDBMS;
extern const CZQString g_zqstringBranchTypeMainlineOldNonRDBMS;

// ---- settings values and key names ----
extern const CZQString g_zqstringTransactionCompressionOn;
extern const CZQString g_zqstringTransactionCompressionOff;
extern const CZQString g_zqstringWindowsTextFormatTrue;
extern const CZQString g_zqstringWindowsTextFormatFalse;
// A boolean settings value: true only for exactly "true".
bool MOXSettingsValueIsTrue(const CZQString& value);

extern const CZQString g_zqstringEnv_ServerAddress;  // "ServerAddress"
extern const CZQString g_zqstringEnv_ServerPort;  // "ServerPort"
extern const CZQString g_zqstringEnv_ServerPublicKey;  // "ServerPublicKey"
extern const CZQString g_zqstringEnv_MOXUsername;  // "Username"
extern const CZQString g_zqstringEnv_MOXPassword;  // "Password"
// The scrambler parameter and padded length of the "Password" client setting,
// shared by every reader and writer of it (command line and desktop client).
constexpr int32_t kSettingsPasswordKey = 1931;
constexpr uint32_t kSettingsPasswordMinLength = 128;
extern const CZQString g_zqstringEnv_MOXUseSSO;  // "UseSSO"
extern const CZQString g_zqstringEnv_MOXUseExAuth;  // "UseExAuth"
extern const CZQString g_zqstringEnv_MOXExAuthDir;  // "ExAuthDir"
extern const CZQString g_zqstringEnv_Compression;  // "Compression"
extern const CZQString g_zqstringEnv_WindowsTextFormat;  // "WindowsTextFormat"
extern const CZQString g_zqstringEnv_EOLFormat;  // "EOLFormat"
extern const CZQString g_zqstringEnv_DoubleClickFileView;  // "DoubleClickFileView"
extern const CZQString g_zqstringEnv_DragAndDropSourceView;  // "DragAndDropSourceView"
extern const CZQString g_zqstringEnv_ProxyUserOption;  // "ProxyUserOption"
extern const CZQString g_zqstringEnv_ProxySpecificName;  // "ProxySpecificName"
extern const CZQString g_zqstringEnv_ProxyCompressFiles;  // "ProxyCompressFiles"
extern const CZQString g_zqstringEnv_DiffUtility;  // "DiffUtility"
extern const CZQString g_zqstringEnv_MergeUtility;  // "MergeUtility"
extern const CZQString g_zqstringEnv_OverrideComputerName;  // "OverrideHostname"
extern const CZQString g_zqstringEnv_FileComparisonMethod;  // "FileComparisonMethod"
extern const CZQString g_zqstringEnv_ChangelistDefault_ActionsUseChangelists;  // "ChangelistDefault_Use"
extern const CZQString g_zqstringEnv_ChangelistDefault_ViewPending;  // "ChangelistDefault_ViewPending"
extern const CZQString g_zqstringEnv_ChangelistDefault_RememberLast;  // "ChangelistDefault_RememberLast"
extern const CZQString g_zqstringEnv_DifferencesDefault_DisplayAdvanced;  // "DifferencesDefault_DisplayAdvanced"
extern const CZQString g_zqstringEnv_CodeReviewDefault_RememberLast;  // "CodeReviewDefault_RememberLast"
extern const CZQString g_zqstringEnv_GetFileDefault_Recursive;  // "GetFileDefault_Recursive"
extern const CZQString g_zqstringEnv_GetFileDefault_MakeWritable;  // "GetFileDefault_MakeWritable"
extern const CZQString g_zqstringEnv_GetFileDefault_ForceFetch;  // "GetFileDefault_ForceFetch"
extern const CZQString g_zqstringEnv_GetFileDefault_AutoMergeFirst;  // "GetFileDefault_AutoMergeFirst"
extern const CZQString g_zqstringEnv_GetFileDefault_DisplayAsAdvanced;  // "GetFileDefault_DisplayAsAdvanced"
extern const CZQString g_zqstringEnv_GetFileDefault_ReplaceWritable;  // "GetFileDefault_ReplaceWritable"
extern const CZQString g_zqstringEnv_GetFileDefault_FileTimestamp;  // "GetFileDefault_FileTimestamp"
extern const CZQString g_zqstringEnv_CheckInFileDefault_Recursive;  // "CheckInFileDefault_Recursive"
extern const CZQString g_zqstringEnv_CheckInFileDefault_ApplyToAll;  // "CheckInFileDefault_ApplyToAll"
extern const CZQString g_zqstringEnv_CheckInFileDefault_CodeReview;  // "CheckInFileDefault_CodeReview"
extern const CZQString g_zqstringEnv_CheckInFileDefault_DisplayAsAdvanced;  // "CheckInFileDefault_DisplayAsAdvanced"
extern const CZQString g_zqstringEnv_CheckInFileDefault_SkipAutoMerge;  // "CheckInFileDefault_SkipAutoMerge"
extern const CZQString g_zqstringEnv_CheckInFileDefault_AllowNull;  // "CheckInFileDefault_AllowNull"
extern const CZQString g_zqstringEnv_CheckInFileDefault_MakeWritable;  // "CheckInFileDefault_MakeWritable"
extern const CZQString g_zqstringEnv_CheckInFileDefault_PromptFromZazoForLink;  // "CheckInFileDefault_PromptFromZazoForLink"
extern const CZQString g_zqstringEnv_CheckInFileDefault_WarnForDiffCheckout;  // "CheckInFileDefault_WarnForDiffCheckout"
extern const CZQString g_zqstringEnv_CheckInFileDefault_HandleLocal;  // "CheckInFileDefault_HandleLocal"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_Recursive;  // "CheckOutFileDefault_Recursive"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_Exclusive;  // "CheckOutFileDefault_Exclusive"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_ForceFetch;  // "CheckOutFileDefault_ForceFetch"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_DisplayAsAdvanced;  // "CheckOutFileDefault_DisplayAsAdvanced"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_ReplaceWritable;  // "CheckOutFileDefault_ReplaceWritable"
extern const CZQString g_zqstringEnv_CheckOutFileDefault_FileTimestamp;  // "CheckOutFileDefault_FileTimestamp"
extern const CZQString g_zqstringEnv_UndoCheckOutFileDefault_Recursive;  // "UndoCheckOutFileDefault_Recursive"
extern const CZQString g_zqstringEnv_UndoCheckOutFileDefault_MakeWritable;  // "UndoCheckOutFileDefault_MakeWritable"
extern const CZQString g_zqstringEnv_UndoCheckOutFileDefault_LocalFileOpt;  // "UndoCheckOutFileDefault_LocalFileOpt"
extern const CZQString g_zqstringEnv_AddFilesDefault_Recursive;  // "AddFilesDefault_Recursive"
extern const CZQString g_zqstringEnv_AddFilesDefault_GetAfterAdd;  // "AddFilesDefault_GetAfterAdd"
extern const CZQString g_zqstringEnv_AddFilesDefault_MakeWritable;  // "AddFilesDefault_MakeWritable"
extern const CZQString g_zqstringEnv_AddFilesDefault_CheckoutAfterAdd;  // "AddFilesDefault_CheckoutAfterAdd"
extern const CZQString g_zqstringEnv_AddFilesDefault_ExclusiveCheckout;  // "AddFilesDefault_ExclusiveCheckout"
extern const CZQString g_zqstringEnv_AddFilesDefault_DisplayAdvanced;  // "AddFilesDefault_DisplayAdvanced"
extern const CZQString g_zqstringEnv_AddFilesDefault_Overwrite;  // "AddFilesDefault_Overwrite"
extern const CZQString g_zqstringEnv_AddFilesDefault_CodeReview;  // "AddFilesDefault_CodeReview"
extern const CZQString g_zqstringEnv_AddFilesDefault_ShowAllFiles;  // "AddFilesDefault_ShowAllFiles"
extern const CZQString g_zqstringEnv_AddFilesDefault_ShowSymLinks;  // "AddFilesDefault_ShowSymLinks"
extern const CZQString g_zqstringEnv_AddFilesDefault_ShowHiddenFiles;  // "AddFilesDefault_ShowHiddenFiles"
extern const CZQString g_zqstringEnv_ShelveFileDefault_Recursive;  // "ShelveFileDefault_Recursive"
extern const CZQString g_zqstringEnv_ShelveFileDefault_MakeWritable;  // "ShelveFileDefault_MakeWritable"
extern const CZQString g_zqstringEnv_ShelveFileDefault_ViewShelvesAfter;  // "ShelveFileDefault_ViewShelvesAfter"
extern const CZQString g_zqstringEnv_ShelveFileDefault_LocalFileOpt;  // "ShelveFileDefault_LocalFileOpt"
extern const CZQString g_zqstringEnv_CLIUseIntegratedDiffMerge;  // "CLIUseIntegratedDiffMerge"
extern const CZQString g_zqstringEnv_JavaRuntimePath;  // "JavaRuntimePath"
extern const CZQString g_zqstringEnv_GuiffyPath;  // "GuiffyPath"
extern const CZQString g_zqstringEnv_GuiffyMaxSizeCLI;  // "GuiffyCLIMaxSize"
extern const CZQString g_zqstringEnv_GuiffyAdditionalCmdLine;  // "GuiffyAdditionalCmdLine"
extern const CZQString g_zqstringEnv_GuiffyAsSeparateProcess;  // "RunGuiffyAsSeparateProcess"
extern const CZQString g_zqstringEnv_SupportUnicodeOutput;  // "SupportUnicodeOutput"
extern const CZQString g_zqstringEnv_OfficeAddInEnabled;  // "OfficeAddInEnabled"
extern const CZQString g_zqstringEnv_ExplorerIntegrationEnabled;  // "Explorer Integration Enabled"
extern const CZQString g_zqstringEnv_ContextMenuDefaultItems_Branch;  // "ContextMenuDefaultItems_Branch"
extern const CZQString g_zqstringEnv_ContextMenuDefaultItems_Repository;  // "ContextMenuDefaultItems_Repository"
extern const CZQString g_zqstringEnv_ContextMenuDefaultItems_File;  // "ContextMenuDefaultItems_File"
extern const CZQString g_zqstringEnv_NamedFilters_ListOrder;  // "NamedFilters_ListOrder"
extern const CZQString g_zqstringEnv_CustomToolbarSettings;  // "CustomToolbarSettings"
extern const CZQString g_zqstringEnv_FileManagerCommand;  // "FileManagerCommand"
extern const CZQString g_zqstringEnvReceivedDefaultUserOptions;  // "ReceivedDefaultUserOptions"

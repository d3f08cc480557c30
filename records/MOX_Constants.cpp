#include "records/MOX_Constants.h"

#include "foundation/text/StringUtils.h"

#include <cstdio>
#include <cstring>

// ---- named texts ----
const CZQString g_zqstringUnknown("Unknown");
const CZQString g_zqstringEndOfLine("\n");
const CZQString g_zqstringCheckinDefault_GetFileAfterCheckIn("Get file after check in");
const CZQString g_zqstringCheckinDefault_KeepCheckedOut("Keep checked out");
const CZQString g_zqstringCheckinDefault_LeaveLocalCopy("Leave local copy as is");
const CZQString g_zqstringCheckinDefault_RemoveLocalCopy("Remove local copy");
const CZQString g_zqstringGetOriginalFileOverwrite("Get original version");
const CZQString g_zqstringGetTipFileOverwrite("Get latest version");
const CZQString g_zqstringLeaveFileOverwrite("Leave local file");
const CZQString g_zqstringPromptWritableFileOperation("Prompt");
const CZQString g_zqstringReplaceWritableFileOperation("Replace");
const CZQString g_zqstringSkipWritableFileOperation("Skip");
const CZQString g_zqstringZQItemAttachmentEnabled("Enabled");
const CZQString g_zqstringZQItemAttachmentDisabled("Disabled");
const CZQString g_zqstringZQItemAttachmentRequired("Required");
const CZQString g_zqstringDefaultKeywordOption("Server Default");
const CZQString g_zqstringOnKeywordOption("On");
const CZQString g_zqstringOffKeywordOption("Off");
const CZQString g_zqstringChangelistNewName("<New changelist>");
const CZQString g_zqstringCvsReadersGroup("Read Users");
const CZQString g_zqstringCvsWritersGroup("Write Users");
const CZQString g_zqstringSystemUsername("System ");
const CZQString g_zqstringServerDbSubdirectory("MOXServDb/");
const CZQString g_zqstringProxyServerDbSubdirectory("MOXProxyCache/");
const CZQString g_zqstringVRDbSubdirectory("MOXRepos/");

const CZQString g_zqstringBranchTypeMainline("Mainline");
const CZQString g_zqstringBranchTypeMainlineInactive("Mainline, inactive");
const CZQString g_zqstringBranchTypeMainlineOldFormat("Mainline, old format");
const CZQString g_zqstringBranchTypeMainlineErrorLoading("Mainline, error loading");
const CZQString g_zqstringBranchTypeMainlineNonRDBMS("Mainline, non-RDBMS format");
const CZQString g_zqstringBranchTypeMainlineOldNonRDBMS("Mainline, old non-RDBMS format");

const CZQString g_zqstringTransactionCompressionOn("on");
const CZQString g_zqstringTransactionCompressionOff("off");
const CZQString g_zqstringWindowsTextFormatTrue("true");
const CZQString g_zqstringWindowsTextFormatFalse("false");

const CZQString g_zqstringEnv_ServerAddress("ServerAddress");
const CZQString g_zqstringEnv_ServerPort("ServerPort");
const CZQString g_zqstringEnv_ServerPublicKey("ServerPublicKey");
const CZQString g_zqstringEnv_MOXUsername("Username");
const CZQString g_zqstringEnv_MOXPassword("Password");
const CZQString g_zqstringEnv_MOXUseSSO("UseSSO");
const CZQString g_zqstringEnv_MOXUseExAuth("UseExAuth");
const CZQString g_zqstringEnv_MOXExAuthDir("ExAuthDir");
const CZQString g_zqstringEnv_Compression("Compression");
const CZQString g_zqstringEnv_WindowsTextFormat("WindowsTextFormat");
const CZQString g_zqstringEnv_EOLFormat("EOLFormat");
const CZQString g_zqstringEnv_DoubleClickFileView("DoubleClickFileView");
const CZQString g_zqstringEnv_DragAndDropSourceView("DragAndDropSourceView");
const CZQString g_zqstringEnv_ProxyUserOption("ProxyUserOption");
const CZQString g_zqstringEnv_ProxySpecificName("ProxySpecificName");
const CZQString g_zqstringEnv_ProxyCompressFiles("ProxyCompressFiles");
const CZQString g_zqstringEnv_DiffUtility("DiffUtility");
const CZQString g_zqstringEnv_MergeUtility("MergeUtility");
const CZQString g_zqstringEnv_OverrideComputerName("OverrideHostname");
const CZQString g_zqstringEnv_FileComparisonMethod("FileComparisonMethod");
const CZQString g_zqstringEnv_ChangelistDefault_ActionsUseChangelists("ChangelistDefault_Use");
const CZQString g_zqstringEnv_ChangelistDefault_ViewPending("ChangelistDefault_ViewPending");
const CZQString g_zqstringEnv_ChangelistDefault_RememberLast("ChangelistDefault_RememberLast");
const CZQString g_zqstringEnv_DifferencesDefault_DisplayAdvanced("DifferencesDefault_DisplayAdvanced");
const CZQString g_zqstringEnv_CodeReviewDefault_RememberLast("CodeReviewDefault_RememberLast");
const CZQString g_zqstringEnv_GetFileDefault_Recursive("GetFileDefault_Recursive");
const CZQString g_zqstringEnv_GetFileDefault_MakeWritable("GetFileDefault_MakeWritable");
const CZQString g_zqstringEnv_GetFileDefault_ForceFetch("GetFileDefault_ForceFetch");
const CZQString g_zqstringEnv_GetFileDefault_AutoMergeFirst("GetFileDefault_AutoMergeFirst");
const CZQString g_zqstringEnv_GetFileDefault_DisplayAsAdvanced("GetFileDefault_DisplayAsAdvanced");
const CZQString g_zqstringEnv_GetFileDefault_ReplaceWritable("GetFileDefault_ReplaceWritable");
const CZQString g_zqstringEnv_GetFileDefault_FileTimestamp("GetFileDefault_FileTimestamp");
const CZQString g_zqstringEnv_CheckInFileDefault_Recursive("CheckInFileDefault_Recursive");
const CZQString g_zqstringEnv_CheckInFileDefault_ApplyToAll("CheckInFileDefault_ApplyToAll");
const CZQString g_zqstringEnv_CheckInFileDefault_CodeReview("CheckInFileDefault_CodeReview");
const CZQString g_zqstringEnv_CheckInFileDefault_DisplayAsAdvanced("CheckInFileDefault_DisplayAsAdvanced");
const CZQString g_zqstringEnv_CheckInFileDefault_SkipAutoMerge("CheckInFileDefault_SkipAutoMerge");
const CZQString g_zqstringEnv_CheckInFileDefault_AllowNull("CheckInFileDefault_AllowNull");
const CZQString g_zqstringEnv_CheckInFileDefault_MakeWritable("CheckInFileDefault_MakeWritable");
const CZQString g_zqstringEnv_CheckInFileDefault_PromptFromZazoForLink("CheckInFileDefault_PromptFromZazoForLink");
const CZQString g_zqstringEnv_CheckInFileDefault_WarnForDiffCheckout("CheckInFileDefault_WarnForDiffCheckout");
const CZQString g_zqstringEnv_CheckInFileDefault_HandleLocal("CheckInFileDefault_HandleLocal");
const CZQString g_zqstringEnv_CheckOutFileDefault_Recursive("CheckOutFileDefault_Recursive");
const CZQString g_zqstringEnv_CheckOutFileDefault_Exclusive("CheckOutFileDefault_Exclusive");
const CZQString g_zqstringEnv_CheckOutFileDefault_ForceFetch("CheckOutFileDefault_ForceFetch");
const CZQString g_zqstringEnv_CheckOutFileDefault_DisplayAsAdvanced("CheckOutFileDefault_DisplayAsAdvanced");
const CZQString g_zqstringEnv_CheckOutFileDefault_ReplaceWritable("CheckOutFileDefault_ReplaceWritable");
const CZQString g_zqstringEnv_CheckOutFileDefault_FileTimestamp("CheckOutFileDefault_FileTimestamp");
const CZQString g_zqstringEnv_UndoCheckOutFileDefault_Recursive("UndoCheckOutFileDefault_Recursive");
const CZQString g_zqstringEnv_UndoCheckOutFileDefault_MakeWritable("UndoCheckOutFileDefault_MakeWritable");
const CZQString g_zqstringEnv_UndoCheckOutFileDefault_LocalFileOpt("UndoCheckOutFileDefault_LocalFileOpt");
const CZQString g_zqstringEnv_AddFilesDefault_Recursive("AddFilesDefault_Recursive");
const CZQString g_zqstringEnv_AddFilesDefault_GetAfterAdd("AddFilesDefault_GetAfterAdd");
const CZQString g_zqstringEnv_AddFilesDefault_MakeWritable("AddFilesDefault_MakeWritable");
const CZQString g_zqstringEnv_AddFilesDefault_CheckoutAfterAdd("AddFilesDefault_CheckoutAfterAdd");
const CZQString g_zqstringEnv_AddFilesDefault_ExclusiveCheckout("AddFilesDefault_ExclusiveCheckout");
const CZQString g_zqstringEnv_AddFilesDefault_DisplayAdvanced("AddFilesDefault_DisplayAdvanced");
const CZQString g_zqstringEnv_AddFilesDefault_Overwrite("AddFilesDefault_Overwrite");
const CZQString g_zqstringEnv_AddFilesDefault_CodeReview("AddFilesDefault_CodeReview");
const CZQString g_zqstringEnv_AddFilesDefault_ShowAllFiles("AddFilesDefault_ShowAllFiles");
const CZQString g_zqstringEnv_AddFilesDefault_ShowSymLinks("AddFilesDefault_ShowSymLinks");
const CZQString g_zqstringEnv_AddFilesDefault_ShowHiddenFiles("AddFilesDefault_ShowHiddenFiles");
const CZQString g_zqstringEnv_ShelveFileDefault_Recursive("ShelveFileDefault_Recursive");
const CZQString g_zqstringEnv_ShelveFileDefault_MakeWritable("ShelveFileDefault_MakeWritable");
const CZQString g_zqstringEnv_ShelveFileDefault_ViewShelvesAfter("ShelveFileDefault_ViewShelvesAfter");
const CZQString g_zqstringEnv_ShelveFileDefault_LocalFileOpt("ShelveFileDefault_LocalFileOpt");
const CZQString g_zqstringEnv_CLIUseIntegratedDiffMerge("CLIUseIntegratedDiffMerge");
const CZQString g_zqstringEnv_JavaRuntimePath("JavaRuntimePath");
const CZQString g_zqstringEnv_GuiffyPath("GuiffyPath");
const CZQString g_zqstringEnv_GuiffyMaxSizeCLI("GuiffyCLIMaxSize");
const CZQString g_zqstringEnv_GuiffyAdditionalCmdLine("GuiffyAdditionalCmdLine");
const CZQString g_zqstringEnv_GuiffyAsSeparateProcess("RunGuiffyAsSeparateProcess");
const CZQString g_zqstringEnv_SupportUnicodeOutput("SupportUnicodeOutput");
const CZQString g_zqstringEnv_OfficeAddInEnabled("OfficeAddInEnabled");
const CZQString g_zqstringEnv_ExplorerIntegrationEnabled("Explorer Integration Enabled");
const CZQString g_zqstringEnv_ContextMenuDefaultItems_Branch("ContextMenuDefaultItems_Branch");
const CZQString g_zqstringEnv_ContextMenuDefaultItems_Repository("ContextMenuDefaultItems_Repository");
const CZQString g_zqstringEnv_ContextMenuDefaultItems_File("ContextMenuDefaultItems_File");
const CZQString g_zqstringEnv_NamedFilters_ListOrder("NamedFilters_ListOrder");
const CZQString g_zqstringEnv_CustomToolbarSettings("CustomToolbarSettings");
const CZQString g_zqstringEnv_FileManagerCommand("FileManagerCommand");
const CZQString g_zqstringEnvReceivedDefaultUserOptions("ReceivedDefaultUserOptions");

bool MOXSettingsValueIsTrue(const CZQString& value) { return value == g_zqstringWindowsTextFormatTrue; }

// ---- enumerations ----
namespace {

const CZQString kEOLNames[] = {
    CZQString("Windows (CR/LF)"), CZQString("Unix (LF)"), CZQString("Mac (CR)"),
    CZQString("Windows (CR/LF), Append extra EOL"), CZQString("Unix (LF), Append extra EOL"),
    CZQString("Mac (CR), Append extra EOL")};

const CZQString kFileDateNames[] = {CZQString("Current"), CZQString("Modified"), CZQString("Check In")};

const CZQString kBranchTypeNames[] = {CZQString("Workspace"), CZQString("Baseline"), CZQString("Snapshot")};

const CZQString kFileTypeNames[] = {
    CZQString("Unknown"),     CZQString("Auto Detect"), CZQString("Text"),
    CZQString("Binary"),      CZQString("Mac Binary"),  CZQString("UTF-8 Text"),
    CZQString("UTF-16 Text"), CZQString("Symlink"),     CZQString("Text (CR/LF)"),
    CZQString("Text (LF)"),   CZQString("UTF-8 Text (CR/LF)"), CZQString("UTF-8 Text (LF)")};

// The order in which descriptions are matched.
const enumMOXFileType kFileTypeMatchOrder[] = {
    kMOXFileTypeAutoDetect, kMOXFileTypeText,         kMOXFileTypeTextCRLF,     kMOXFileTypeTextLF,
    kMOXFileTypeBinary,     kMOXFileTypeMacBinary,    kMOXFileTypeUTF8Text,     kMOXFileTypeUTF8TextCRLF,
    kMOXFileTypeUTF8TextLF, kMOXFileTypeUTF16Text,    kMOXFileTypeSymlink,      kMOXFileTypeUnknown};

struct StatusText {
    uint8_t code;
    const char* text;
};

const StatusText kStatusTexts[] = {
    {0, "OK"},
    {1, "Invalid repository"},
    {2, "Missing parameter"},
    {3, "Unknown user"},
    {4, "Invalid password"},
    {5, "You do not have proper security access to perform the selected action or server cannot get your security information due to cache lock or other reason"},
    {6, "Record not found; the selected item may not exist."},
    {7, "Record not found; the selected item may not exist."},
    {8, "User already logged in"},
    {9, "Server not found"},
    {10, "Communication error"},
    {11, "Invalid parameter"},
    {12, "Database error"},
    {14, "Missing web page"},
    {15, "Unsupported Command"},
    {16, "General error"},
    {17, "Not logged in"},
    {18, "One or more operations on a selection has failed"},
    {22, "Record locked"},
    {23, "Data validation error"},
    {24, "Unresolved conflicts during merge"},
    {27, "Error creating directory"},
    {29, "Error copying files"},
    {36, "Add failed"},
    {37, "Remove failed"},
    {38, "Check Out failed"},
    {39, "Check In failed"},
    {40, "Undo Check Out failed"},
    {41, "No attached actions"},
    {42, "History failed"},
    {43, "No ZQ server session"},
    {45, "Invalid branch"},
    {46, "No working directory specified."},
    {52, "You already have the file checked out"},
    {53, "File is not checked out"},
    {54, "File is exclusively locked"},
    {55, "Invalid ancestor branch specified"},
    {56, "Invalid file version specified"},
    {57, "File already exists"},
    {58, "Branch already exists"},
    {59, "Repository already exists"},
    {60, "A removed file of the same name already exists"},
    {61, "A removed repository of the same name already exists"},
    {62, "A removed branch of the same name already exists"},
    {63, "Mainline repository cache not initialized. Check server log for errors."},
    {64, "Only text files can be merged"},
    {65, "Repository not removed"},
    {66, "File not removed"},
    {67, "Action not allowed on snapshot branch"},
    {69, "A repository that contains files and/or child repositories cannot be removed. Please remove all files and child repositories before attempting to remove the repository. To force the removal, select the \"Force recursive remove\" option."},
    {70, "The file is currently checked out and cannot be removed.\nPlease check in the file or undo the check out before attempting to remove the file again."},
    {71, "Mainline repository is inactive or is loading."},
    {73, "The given directory has already been used on the server. You must give a unique directory name for each mainline branch."},
    {76, "Operation cancelled."},
    {78, "Label not found"},
    {79, "One or more files had pre-existing label"},
    {80, "Hidden file not found"},
    {81, "Invalid name"},
    {82, "Duplicate name"},
    {83, "Cannot edit MOX hidden file"},
    {84, "Not allowed to remove mainline branch"},
    {85, "The branch cannot be removed because it has child branches.\nYou must first remove all child branches."},
    {86, "Duplicate name"},
    {87, "Not allowed to remove root repository of a branch.\nYou must remove the branch"},
    {88, "Not allowed to remove root repository of the mainline branch.\nYou must remove the mainline branch"},
    {91, "Working directory not specified, so check out could not be performed"},
    {92, "Not allowed to check out file, so check out was not performed "},
    {93, "File is checked out by another user"},
    {94, "Old database format. The mainline branch must be upgraded to the current format before use."},
    {95, "Directory does not contain a valid mainline repository database."},
    {96, "Database in directory does not require upgrading."},
    {97, "Invalid destination path.  Destination is a child of source.\nCould lead to infinite recursive sharing loop."},
    {98, "Sharing failed because one or more of the selected files conflicts with a deleted file or deleted repository name in the target repository."},
    {99, "Database is in current format and does not require upgrading."},
    {106, "The server cache is busy. Please try again later."},
    {108, "The selected user is inactive."},
    {109, "When the mainline branch was added some security group overrides were removed because they no longer exist.\n\nPlease review security for this base repository."},
    {110, "Warning, some shares were not broken because they are inacessible due to security."},
    {112, "Warning, the security group was saved successfully, however, when attempting to add users to the group an error occurred.\n\nEdit the security group again and attempt to add users."},
    {113, "The specified server directory does not exist."},
    {114, "The specified directory is actually a file."},
    {115, "The specified directory is not writeable."},
    {116, "the specified directory must be empty."},
    {117, "The specified branch is either inactive, of an old format, or had an error when loading."},
    {118, "Multiple shadow folders exist for the given branch and repository."},
    {119, "Rollback to current version, nothing to rollback."},
    {120, "Invalid revision for rollback."},
    {121, "Unable to rollback to a deleted version."},
    {122, "Unable to rollback while file is exclusively checked out."},
    {123, "Action not allowed on frozen branch"},
    {124, "The shadow path is already in use by another shadow folder."},
    {126, "Shadow folders cannot be created on snapshot branches."},
    {130, "The shadow folder directory does not exist."},
    {131, "The specified shadow folder does not exist."},
    {133, "Invalid security group name"},
    {136, "Action not allowed on a branch that is either inactive, old, or had an error loading."},
    {137, "Not allowed to rename mainline branch."},
    {138, "The rename operation on shared files is not allowed to be part of a changelist. Remove this rename operation from the changelist and execute the rename separately."},
    {141, "Sharing failed because one or more of the selected files conflicts with an existing file or share in a branch of the target repository."},
    {142, "Action not allowed on mainline branch."},
    {143, "Restore not allowed on non-deleted branch."},
    {144, "Unable to restore branch because the branch specified has a parent which is deleted."},
    {145, "The branch specified has already been deleted."},
    {146, "Not allowed to rename file while the file is checked out."},
    {147, "A script associated with a trigger could not be found or did not successfully finish."},
    {148, "Your password has expired.  You will need to enter a new password."},
    {149, "You cannot rename a repository when a file is checked out from the repository or one of its child repositories."},
    {150, "Not allowed to rename the root path of a branch."},
    {151, "A file with the same name already exists in this repository."},
    {152, "A repository with the same name already exists in this repository."},
    {153, "A file with the same name already exists in this repository in a different branch."},
    {154, "A repository with the same name already exists in this repository in a different branch."},
    {155, "Rename not allowed because a branch had problems loading."},
    {156, "An error occurred while attempting to load a non-cached branch."},
    {159, "A Workspace branch of the same name already exists"},
    {160, "The branch cannot be destroyed because it has child branches.\nYou must first destroy all child branches."},
    {161, "Server memory allocation failure."},
    {162, "An invalid user id was specified for the branch's new owner."},
    {163, "An invalid user id was specified for the branch's previous owner."},
    {164, "A workspace branch is required for this operation."},
    {166, "The selected branch's name is not unique. Please specify a different branch name."},
    {167, "An ancestor of the selected branch has a name conflict with another branch."},
    {168, "A descendant of the selected branch has a name conflict with another branch."},
    {169, "The current and new branch owners cannot be the same."},
    {170, "The branch specified has one or more ancestor branches that are also workspace branches."},
    {172, "No events can pass the specified event filter."},
    {173, "The start date time must be less than or equal to the end date time."},
    {185, "The signature is not valid. Re-enter the signature components."},
    {188, "Could not create temporary file."},
    {189, "File's version info list is corrupted."},
    {190, "Unable to rollback changes made to binary file because the version to rollback is not the most recent version."},
    {191, "The date time this file was rebased doesn't match the most recent rebase."},
    {192, "The date time this file was promoted doesn't match the most recent promote from this branch."},
    {193, "Changes to the version specified have already been rolled out."},
    {194, "File is already checked out for a rollback rebase or promote action."},
    {195, "Another user already has the file checked out for rolling back a promote or rebase."},
    {196, "Server is busy. Try again later."},
    {200, "One or more files were not found."},
    {201, "The RDBMS connection is still in use by a mainline. All mainlines stored in the RDBMS must be removed before you can delete the connection."},
    {202, "Too many items in result. Please restrict your query."},
    {207, "Users cannot login to this server until it is restarted."},
    {208, "Users cannot login to this server while the server database is being converted."},
    {210, "Name conflicts with existing renamed repository."},
    {214, "The selected item is already in a pending changelist."},
    {215, "RDBMS communications failure."},
    {216, "No available RDBMS connections."},
    {217, "RDBMS connection pool busy."},
    {224, "The specified branch is deleted."},
    {225, "The specified repository is deleted."},
    {226, "The specified branch was not found."},
    {227, "The specified repository was not found."},
    {228, "An invalid date-time range was specified."},
    {231, "File skipped."},
    {234, "You cannot make any changes because the database is currently locked. Please try again later."},
    {235, "Custom fields in this mainline differ from the server's definition."},
    {236, "Workflow/States in this mainline differ from the server's definition."},
    {237, "There is no workflow set for this repository."},
    {243, "System is reserved for trigger actions."},
    {165, "Branch name contains illegal characters \"\\/:*?\"<>|\"."},
};

}  // namespace

const CZQString& GetEOLFormatString(eEOLFormat format) {
    uint32_t v = static_cast<uint32_t>(format);
    return v <= 5 ? kEOLNames[v] : g_zqstringUnknown;
}

const CZQString& GetFileDateString(FileDate date) {
    uint32_t v = static_cast<uint32_t>(date);
    return v <= 2 ? kFileDateNames[v] : g_zqstringUnknown;
}

const CZQString& GetBranchTypeNameFromType(int16_t type) {
    uint16_t v = static_cast<uint16_t>(type);
    return v <= 2 ? kBranchTypeNames[v] : g_zqstringUnknown;
}

const CZQString& GetDescriptionForFileType(enumMOXFileType type, bool autoDetectFallback) {
    uint32_t v = static_cast<uint32_t>(type);
    if (v <= 11) return kFileTypeNames[v];
    return autoDetectFallback ? kFileTypeNames[kMOXFileTypeAutoDetect] : g_zqstringUnknown;
}

enumMOXFileType GetFileTypeFromDescriptionString(const CZQString& description, bool autoDetectFallback) {
    for (enumMOXFileType t : kFileTypeMatchOrder) {
        if (description == kFileTypeNames[t]) return t;
    }
    return autoDetectFallback ? kMOXFileTypeAutoDetect : kMOXFileTypeUnknown;
}

void MOXGetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text) {
    for (const StatusText& s : kStatusTexts) {
        if (s.code == status) {
            text = s.text;
            return;
        }
    }
    bool misc = status == 25 || status == 26 || status == 28 || (status >= 30 && status <= 35) || status == 44;
    char buf[251];
    std::snprintf(buf, sizeof buf, misc ? "Misc error: cmdStat=%d" : "Unknown error: cmdStat=%d", status);
    text = buf;
}

void MOXGetShownErrorTextForCmdStatus(uint8_t status, CZQString& text) {
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    const uint32_t n = text.GetLength();
    const char last = n > 0 ? text.GetSafeStringPtr()[n - 1] : '\0';
    if (last != '.' && last != '!' && last != '?') text += ".";
}

// As StringUtils::GetDuplicatedNameValue, except that a limit shorter than
// the suffix keeps the name whole.
void GetDuplicatedNameValue(const CZQString& name, CZQString& out, int16_t n, int16_t m) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%d", n);
    int room = static_cast<int>(m) - static_cast<int>(std::strlen(suffix));
    if (room >= 0) {
        StringUtils::GetDuplicatedNameValue(name, out, n, m);
        return;
    }
    out = name;
    out.Append(suffix);
}

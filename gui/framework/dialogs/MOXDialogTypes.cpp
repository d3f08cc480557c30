/*
 * Maps a dialog type number to two facts: the text its layout is filed under in the settings, and
 * which kind of layout is kept for it. Both public lookups pass the number through InRange and
 * then read the same constant table at type - 1. Type 5, for example, reads element 4 and yields
 * "FileHistoryDlg" with kSizeOnly. A number outside the bounds never reaches the table and gets a
 * fixed fallback instead. Nothing here changes at run time, so the lookups need no set-up and can
 * be called in any order.
 */
#include "gui/framework/dialogs/MOXDialogTypes.h"

namespace {

// A row does not store its type number, so its position is the only link between the two.
// Inserting or deleting a row in the middle would shift the later types onto the wrong keys and
// kinds, which is why numbers 149 and 221 keep placeholder rows. A new type goes at the end
// together with a higher kMOXDialogTypeLast: more rows than that constant does not compile, and
// fewer leave zero-filled rows with a null key.
struct DialogTypeRow {
    // Points at a string literal, so the pointer handed out stays valid for the whole run and must
    // not be freed. Since this text is the settings format, rewording a key cuts the dialog off
    // from a layout saved under the old text, even if the dialog itself is only renamed.
    const char* key;
    // Chosen row by row and not derivable from the key. "NewsAndInfoDlg" (68) is a kWindow despite
    // its ending, and "BranchDiff" (15) is kSizeOnly while "BranchDiffResults" (16) is kOwnClass.
    MOXDialogLayoutKind kind;
};

// These four aliases only keep the table rows short. kNone covers two cases: the unassigned
// numbers, and panes that do have a key, namely 6, 8 and 218. Reading kNone therefore does not
// prove that a number is unassigned.
constexpr MOXDialogLayoutKind kNone = MOXDialogLayoutKind::kNone;
// "FileHistoryDlg" (5) carries this kind while "FileHistoryPane" (6) carries kNone. The dialog and
// the pane form of one name are separate types, each with a key and a layout rule of its own.
constexpr MOXDialogLayoutKind kSizeOnly = MOXDialogLayoutKind::kSizeOnly;
// Neighbouring rows can differ, as "CreateLabel" (50) is kSizeOnly and "EditLabel" (51) is
// kOwnClass. Moving a row from one kind to the other leaves its key as it was, so a layout already
// saved under that key would then be met by callers that are told the new kind.
constexpr MOXDialogLayoutKind kOwnClass = MOXDialogLayoutKind::kOwnClass;
// Found on scattered rows such as 46, 64 and 65 and on the unbroken run 205 to 214. Test the kind
// and not a range of numbers, because 215 right after that run is kOwnClass again.
constexpr MOXDialogLayoutKind kWindow = MOXDialogLayoutKind::kWindow;

// Indexed by type - 1. The keys are the settings file's format.
const DialogTypeRow kDialogTypes[kMOXDialogTypeLast] = {
    {"Get", kOwnClass},  // 1
    {"CheckIn", kOwnClass},  // 2
    {"CheckOut", kOwnClass},  // 3
    {"AddFiles", kOwnClass},  // 4
    {"FileHistoryDlg", kSizeOnly},  // 5
    {"FileHistoryPane", kNone},  // 6
    {"RepoHistoryDlg", kSizeOnly},  // 7
    {"RepoHistoryPane", kNone},  // 8
    {"BranchMaintenance", kOwnClass},  // 9
    {"AttachToBrindel", kOwnClass},  // 10
    {"ViewServerLog", kOwnClass},  // 11
    {"FileProperties", kOwnClass},  // 12
    {"RepoProperties", kOwnClass},  // 13
    {"BranchProperties", kOwnClass},  // 14
    {"BranchDiff", kSizeOnly},  // 15
    {"BranchDiffResults", kOwnClass},  // 16
    {"BulkCustomFieldDlg", kSizeOnly},  // 17
    {"ChangeState", kSizeOnly},  // 18
    {"DiffSimple", kOwnClass},  // 19
    {"DiffAdvanced", kOwnClass},  // 20
    {"MergeSimple", kOwnClass},  // 21
    {"MergeAdvanced", kOwnClass},  // 22
    {"FiltersDlg", kOwnClass},  // 23
    {"ChangelistsDlg", kOwnClass},  // 24
    {"ReportsDlg", kOwnClass},  // 25
    {"TriggersDlg", kOwnClass},  // 26
    {"EmailNotifDlg", kOwnClass},  // 27
    {"CustomFieldsDlg", kOwnClass},  // 28
    {"WorkflowDlg", kOwnClass},  // 29
    {"BranchRepoBrowser", kOwnClass},  // 30
    {"BranchRepoFileBrowser", kOwnClass},  // 31
    {"PromoteResultsDlg", kOwnClass},  // 32
    {"RebaseResultsDlg", kOwnClass},  // 33
    {"RollbackPromoteResultsDlg", kOwnClass},  // 34
    {"RollbackRebaseResultsDlg", kOwnClass},  // 35
    {"CreateRepository", kOwnClass},  // 36
    {"RenameBranch", kOwnClass},  // 37
    {"RenameRepo", kOwnClass},  // 38
    {"RenameFile", kOwnClass},  // 39
    {"RemoveFiles", kOwnClass},  // 40
    {"RemoveRepos", kOwnClass},  // 41
    {"RemoveFilesAndRepos", kOwnClass},  // 42
    {"CreateBranch", kOwnClass},  // 43
    {"RebaseBranch", kOwnClass},  // 44
    {"Annotate", kSizeOnly},  // 45
    {"AnnotateResults", kWindow},  // 46
    {"Labels", kOwnClass},  // 47
    {"SelectLabel", kOwnClass},  // 48
    {"AddToLabel", kSizeOnly},  // 49
    {"CreateLabel", kSizeOnly},  // 50
    {"EditLabel", kOwnClass},  // 51
    {"LabelDiff", kOwnClass},  // 52
    {"WorkingDirDiff", kOwnClass},  // 53
    {"CheckInZAZO", kOwnClass},  // 54
    {"CheckOutZAZO", kOwnClass},  // 55
    {"RemoveZAZO", kOwnClass},  // 56
    {"BrindelBrowser", kOwnClass},  // 57
    {"PromoteBranch", kOwnClass},  // 58
    {"DuplicateChanges", kOwnClass},  // 59
    {"TrackChanges", kOwnClass},  // 60
    {"MoveFiles", kOwnClass},  // 61
    {"MoveRepo", kOwnClass},  // 62
    {"DuplicateChangesResultsDlg", kOwnClass},  // 63
    {"GraphicalHistoryWindow", kWindow},  // 64
    {"GraphicalBranchTreeWindow", kWindow},  // 65
    {"ExternalIssueViewDetails", kOwnClass},  // 66
    {"ExternalIssueFixDlg", kOwnClass},  // 67
    {"NewsAndInfoDlg", kWindow},  // 68
    {"WhatsNewDlg", kWindow},  // 69
    {"ShelveFilesDlg", kOwnClass},  // 70
    {"CreateShelf", kOwnClass},  // 71
    {"EditShelf", kOwnClass},  // 72
    {"UnshelveFiles", kOwnClass},  // 73
    {"AddToShelf", kOwnClass},  // 74
    {"ShelfDiff", kOwnClass},  // 75
    {"EditWorkingDirectoriesDlg", kOwnClass},  // 76
    {"CloakedRepositoriesDlg", kOwnClass},  // 77
    {"UserOptionsDlg", kOwnClass},  // 78
    {"ServerOptionsDlg", kOwnClass},  // 79
    {"ProxyServerMaintenanceDlg", kOwnClass},  // 80
    {"RDBMSAnalyzerDlg", kOwnClass},  // 81
    {"VoidCheckOutDlg", kOwnClass},  // 82
    {"MailQueueDlg", kOwnClass},  // 83
    {"ShadowFoldersDlg", kOwnClass},  // 84
    {"SetWorkingDirectoryDlg", kSizeOnly},  // 85
    {"SaveFileListDlg", kSizeOnly},  // 86
    {"PrintFileListDlg", kSizeOnly},  // 87
    {"SetupServerDlg", kSizeOnly},  // 88
    {"EditServerDlg", kSizeOnly},  // 89
    {"AvailableServersDlg", kOwnClass},  // 90
    {"GoToLocationDlg", kSizeOnly},  // 91
    {"FilterEditDlg", kSizeOnly},  // 92
    {"EditUserDetailDlg", kSizeOnly},  // 93
    {"ViewUserDetailDlg", kSizeOnly},  // 94
    {"RetrieveUserDlg", kOwnClass},  // 95
    {"EditSecurityGroupDlg", kOwnClass},  // 96
    {"ViewSecurityGroupDlg", kOwnClass},  // 97
    {"UndoCheckOutDlg", kSizeOnly},  // 98
    {"CreateShareDlg", kOwnClass},  // 99
    {"BreakShareDlg", kSizeOnly},  // 100
    {"RollbackPromoteDlg", kSizeOnly},  // 101
    {"RollbackRebaseDlg", kSizeOnly},  // 102
    {"FilesCommentsDlg", kSizeOnly},  // 103
    {"RemoveBranchDlg", kSizeOnly},  // 104
    {"AddBookmarkDlg", kSizeOnly},  // 105
    {"ManageBookmarksDlg", kOwnClass},  // 106
    {"CreateBaseRepositoryDlg", kOwnClass},  // 107
    {"AddExistingBaseRepoDlg", kOwnClass},  // 108
    {"UpgradeRDBMSDlg", kOwnClass},  // 109
    {"MainlineDestinationDlg", kOwnClass},  // 110
    {"ResolveCustomFieldsWorkflowDlg", kOwnClass},  // 111
    {"LegacyLabelDlg", kOwnClass},  // 112
    {"LegacyLabelUpgradeDlg", kOwnClass},  // 113
    {"RemoveBaseRepoDlg", kSizeOnly},  // 114
    {"DestroyMainlineDlg", kOwnClass},  // 115
    {"BreakShareAllBranchesDlg", kSizeOnly},  // 116
    {"AddEditCustomFieldDlg", kSizeOnly},  // 117
    {"AddEditTriggerActionDlg", kSizeOnly},  // 118
    {"AddEditProxyServerDlg", kSizeOnly},  // 119
    {"VUDurUserSettingsDlg", kSizeOnly},  // 120
    {"ZQDatabaseConfigureDlg", kSizeOnly},  // 121
    {"ZQDatabaseConfigureAddEditDlg", kSizeOnly},  // 122
    {"ExtIssueUserSettingsDlg", kSizeOnly},  // 123
    {"ChangelistRenameDlg", kSizeOnly},  // 124
    {"ChangelistNameDlg", kSizeOnly},  // 125
    {"TriggerEditDlg", kSizeOnly},  // 126
    {"ChangelistDetailsDlg", kOwnClass},  // 127
    {"ChangelistMoveActionsDlg", kSizeOnly},  // 128
    {"SelectReportTypeDlg", kSizeOnly},  // 129
    {"EditReportDlg", kSizeOnly},  // 130
    {"ReportActionFilterDlg", kSizeOnly},  // 131
    {"FixEventDlg", kSizeOnly},  // 132
    {"GenericListSelectDlg", kSizeOnly},  // 133
    {"ChangelistSearchDlg", kSizeOnly},  // 134
    {"LabelSearchDlg", kSizeOnly},  // 135
    {"CreateDirectoryDlg", kSizeOnly},  // 136
    {"DifferenceReportDlg", kSizeOnly},  // 137
    {"GraphicOptionPromptDlg", kSizeOnly},  // 138
    {"HistoryDetailsDlg", kSizeOnly},  // 139
    {"MergeCheckInDlg", kSizeOnly},  // 140
    {"HelpSettingsDlg", kSizeOnly},  // 141
    {"SuperuserLogonDlg", kSizeOnly},  // 142
    {"UserOptionsDiffMergeDlg", kSizeOnly},  // 143
    {"UserOptionsFilterExtensionsDlg", kSizeOnly},  // 144
    {"UserOptionsViewEditDlg", kSizeOnly},  // 145
    {"AddEditRDBMSConnectionDlg", kSizeOnly},  // 146
    {"AddEditShadowFolderDlg", kSizeOnly},  // 147
    {"AddEditWorkingDirectoryDlg", kSizeOnly},  // 148
    {"", kNone},  // 149: not assigned
    {"AddStateToWorkflowDlg", kOwnClass},  // 150
    {"EditWorkflowDlg", kOwnClass},  // 151
    {"BranchHistoryDetailsDlg", kSizeOnly},  // 152
    {"ChangePasswordDlg", kSizeOnly},  // 153
    {"ConvertServerDbProgressDlg", kSizeOnly},  // 154
    {"CopyCheckInDlg", kSizeOnly},  // 155
    {"EditStateDlg", kSizeOnly},  // 156
    {"EditZQFieldLabelDlg", kSizeOnly},  // 157
    {"GenerateLabeledFilesReportDlg", kSizeOnly},  // 158
    {"MapFileExtensionsToFileTypeDlg", kSizeOnly},  // 159
    {"SelectBranchDlg", kOwnClass},  // 160
    {"SelectExternalReportOutputTypeDlg", kOwnClass},  // 161
    {"SelectExternalReportsDlg", kOwnClass},  // 162
    {"SelectFileManagerDlg", kSizeOnly},  // 163
    {"ServerLogPrintOptionsDlg", kSizeOnly},  // 164
    {"ServerLogSaveOptionsDlg", kSizeOnly},  // 165
    {"TestRDBMSConnectionResultsDlg", kSizeOnly},  // 166
    {"TriggerEditEmailTemplateDlg", kSizeOnly},  // 167
    {"DeleteLogByDateDlg", kSizeOnly},  // 168
    {"AnnotateGoToLineDlg", kSizeOnly},  // 169
    {"CustomFieldNumberMatchDlg", kSizeOnly},  // 170
    {"CustomFieldTextMatchDlg", kSizeOnly},  // 171
    {"CustomFieldBoolMatchDlg", kSizeOnly},  // 172
    {"CustomFieldComboMatchDlg", kSizeOnly},  // 173
    {"CustomFieldMultiListMatchDlg", kSizeOnly},  // 174
    {"CustomFieldDateTimeMatchDlg", kSizeOnly},  // 175
    {"CustomFieldEventMatchDlg", kSizeOnly},  // 176
    {"CustomFieldFileLabelMatchDlg", kSizeOnly},  // 177
    {"CustomFieldZQItemNumberMatchDlg", kSizeOnly},  // 178
    {"CustomFieldExternalIssueIdMatchDlg", kSizeOnly},  // 179
    {"BrowseExistingLabelsDlg", kSizeOnly},  // 180
    {"DatabaseDeleteConfirmationDlg", kSizeOnly},  // 181
    {"RepositoryBrowserDlg", kSizeOnly},  // 182
    {"ZazoChangelistSelectionDlg", kSizeOnly},  // 183
    {"ZazoSelectChangelistDlg", kSizeOnly},  // 184
    {"BranchBrowserDlg", kSizeOnly},  // 185
    {"GraphicDiffDlg", kSizeOnly},  // 186
    {"RollbackDlg", kSizeOnly},  // 187
    {"ViewGraphicDlg", kSizeOnly},  // 188
    {"ChangeBranchTypeDlg", kSizeOnly},  // 189
    {"DefaultUserOptionsDlg", kOwnClass},  // 190
    {"AttachLabelDlg", kOwnClass},  // 191
    {"PushToRepositoryDlg", kOwnClass},  // 192
    {"MainlineProperties", kOwnClass},  // 193
    {"InternalTextFileDlg", kSizeOnly},  // 194
    {"InternalTextFileView", kWindow},  // 195
    {"SourceView", kWindow},  // 196
    {"CodeReviewFilterEditDlg", kSizeOnly},  // 197
    {"CodeReviewCreateDlg", kSizeOnly},  // 198
    {"CodeReviewStartDlg", kSizeOnly},  // 199
    {"CodeReviewAddItemDlg", kOwnClass},  // 200
    {"CodeReviewSelectDlg", kOwnClass},  // 201
    {"CodeReviewFileDlg", kOwnClass},  // 202
    {"CodeReviewsForFileDlg", kOwnClass},  // 203
    {"CodeReviewCommentDlg", kSizeOnly},  // 204
    {"CodeReviewWindow", kWindow},  // 205
    {"AnalyzeRiskWindow", kWindow},  // 206
    {"UserListWindow", kWindow},  // 207
    {"SecurityGroupListWindow", kWindow},  // 208
    {"ShelfListWindow", kWindow},  // 209
    {"CodeReviewListWindow", kWindow},  // 210
    {"ViewCodeReviewsWindow", kWindow},  // 211
    {"CodeReviewFileWindow", kWindow},  // 212
    {"ViewUnaddressedComments", kWindow},  // 213
    {"PreviewView", kWindow},  // 214
    {"RollbackChanges", kOwnClass},  // 215
    {"CodeReviewAddContainerDlg", kOwnClass},  // 216
    {"ExportRepositoryToMainline", kOwnClass},  // 217
    {"ChangelistsPane", kNone},  // 218
    {"EditBranchTemplateDlg", kOwnClass},  // 219
    {"SelectBranchTemplateDlg", kOwnClass},  // 220
    {"", kNone},  // 221: not assigned
    {"BranchTemplateDlg", kOwnClass},  // 222
    {"FileListingPrompt", kSizeOnly},  // 223
    {"ViewIndexingServerLogDlg", kSizeOnly},  // 224
    {"FindInFilesWindow", kWindow},  // 225
    {"CodeReviewReportDlg", kOwnClass},  // 226
};

// Both ends are inclusive, since types count from 1 while the array counts from 0. With
// kMOXDialogTypeLast elements the highest index used is kMOXDialogTypeLast - 1. The parameter is
// signed, so negative numbers fail the first comparison. kMOXDialogTypeFirst has to stay at 1 or
// more, because type 0 would index element -1.
bool InRange(int32_t type) { return type >= kMOXDialogTypeFirst && type <= kMOXDialogTypeLast; }

}  // namespace

// The range test has to come before the subscript, and the conditional operator evaluates only the
// branch it picks, so a bad number reads no memory. Such a number gets a literal and not a null
// pointer.
const char* MOXDialogTypeKey(int32_t type) { return InRange(type) ? kDialogTypes[type - 1].key : ""; }

// Follows the same path as MOXDialogTypeKey, so for one number the key and the kind come from the
// same row. The answer kNone is shared by out-of-range numbers and by real rows such as 6,
// "FileHistoryPane"; a caller that must tell them apart needs more than the kind.
MOXDialogLayoutKind MOXDialogTypeLayoutKind(int32_t type) {
    // Type 64 reads element 63, "GraphicalHistoryWindow", and gives kWindow.
    return InRange(type) ? kDialogTypes[type - 1].kind : MOXDialogLayoutKind::kNone;
}

// Enumerations of user choices that commands pass to the version-control
// records and requests: local file handling, keyword expansion, branch custom
// fields, issue-tracker attachment, report formats and promote/rebase results.
#pragma once

#include <cstdint>

enum WritableFileOperation : int32_t {
    kWritableFilePrompt = 0,
    kWritableFileReplace = 1,
    kWritableFileSkip = 2
};

enum FileOverwriteOperation : int32_t {
    kFileOverwriteOriginal = 0,
    kFileOverwriteLatest = 1,
    kFileOverwriteLeave = 2
};

enum FileKeywordOption : int32_t {
    kFileKeywordDefault = 0,
    kFileKeywordOff = 1,
    kFileKeywordOn = 2
};

enum BranchCFOption : int32_t {
    kBranchCFDefault = 0,
    kBranchCFCopyParent = 1
};

enum BranchType : int32_t {
    kBranchWorkspace = 0,
    kBranchBaseline = 1,
    kBranchSnapshot = 2
};

enum ZQItemAttachment : int32_t {
    kZQItemAttachmentEnable = 1,
    kZQItemAttachmentDisable = 2,
    kZQItemAttachmentRequire = 3
};

enum eReportFormat : int32_t {
    kReportFormatSpaces = 0,
    kReportFormatTabs = 1,
    kReportFormatHTML = 2
};

enum eProxyUserOption : int32_t {
    kProxyUseDefault = 0,
    kProxyUseNamed = 1,
    kProxyUseNone = 2
};

// What a promote, rebase or duplicate-changes did (or will do) to one item.
enum enumBranchActions : int32_t {
    kBranchActionPromote = 0,
    kBranchActionRebase = 1,
    kBranchActionNone = 2,
    kBranchActionUserRequired = 3,
    kBranchActionCannotPromote = 4,
    kBranchActionCannotRebase = 5,
    kBranchActionUserRequiredShare = 6,
    kBranchActionDuplicate = 7,
    kBranchActionCannotDuplicate = 8
};

// Why: values 0 to 39 (the odd values below 12 and 19, 21, 31 have no text).
enum enumBranchReasons : int32_t {
    kBranchReasonModified = 0,
    kBranchReasonModifiedRenamed = 2,
    kBranchReasonMergeRequired = 4,
    kBranchReasonMergeRequiredRenamed = 6,
    kBranchReasonAutoMergeConflict = 8,
    kBranchReasonAutoMergeConflictRenamed = 10,
    kBranchReasonNew = 12,
    kBranchReasonNewTargetRemoved = 13,
    kBranchReasonNotRemoved = 14,
    kBranchReasonNotRemovedRenamed = 15,
    kBranchReasonRemoved = 16,
    kBranchReasonCheckedOut = 17,
    kBranchReasonBinaryDifferent = 18,
    kBranchReasonBinaryDifferentRenamed = 20,
    kBranchReasonInvalidAncestor = 22,
    kBranchReasonMissingSharedBase = 23,
    kBranchReasonRemovedConflict = 24,
    kBranchReasonSecurity = 25,
    kBranchReasonNoCommonAncestor = 26,
    kBranchReasonRenamed = 27,
    kBranchReasonError = 28,
    kBranchReasonShareBroken = 29,
    kBranchReasonNameConflict = 30,
    kBranchReasonDestinationMissing = 32,
    kBranchReasonAlreadyApplied = 33,
    kBranchReasonIdentical = 34,
    kBranchReasonMoved = 35,
    kBranchReasonMovedRenamed = 36,
    kBranchReasonDestinationDoesNotExist = 37,
    kBranchReasonCheckedOutInRepository = 38,
    kBranchReasonTriggerDenied = 39
};

// Enumerations of user choices that commands pass to the version-control
// records and requests: local file handling, keyword expansion, branch custom
// fields, issue-tracker attachment, report formats and promote/rebase results.
#pragma once

#include <cstdint>

// A zero-initialized option is the prompt, neither replace nor skip. The fixed underlying type,
// here as in the enums below, can hold any 32-bit number, so a value cast from an integer may
// match no enumerator and a switch needs a path for that.
enum WritableFileOperation : int32_t {
    kWritableFilePrompt = 0,
    kWritableFileReplace = 1,
    kWritableFileSkip = 2
};

// Zero is a definite choice here, not a prompt or a default: an option left at zero selects
// kFileOverwriteOriginal.
enum FileOverwriteOperation : int32_t {
    kFileOverwriteOriginal = 0,
    kFileOverwriteLatest = 1,
    kFileOverwriteLeave = 2
};

// Three states, not a boolean: kFileKeywordOff is 1, so a plain nonzero test would take "off" for
// "on". Compare with the names.
enum FileKeywordOption : int32_t {
    kFileKeywordDefault = 0,
    kFileKeywordOff = 1,
    kFileKeywordOn = 2
};

// Zero leaves the choice at the default; copying from the parent has to be asked for with 1.
enum BranchCFOption : int32_t {
    kBranchCFDefault = 0,
    kBranchCFCopyParent = 1
};

// Zero is a real type, the workspace, so a zeroed field can't be told from one set to
// kBranchWorkspace on purpose.
enum BranchType : int32_t {
    kBranchWorkspace = 0,
    kBranchBaseline = 1,
    kBranchSnapshot = 2
};

// Starts at 1, so a zeroed field matches none of the three values. Disable is nonzero too, which
// rules out testing this as a flag.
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

// "None" is 2 while zero means the default, so clearing the field does not select kProxyUseNone.
enum eProxyUserOption : int32_t {
    kProxyUseDefault = 0,
    kProxyUseNamed = 1,
    kProxyUseNone = 2
};

// What a promote, rebase or duplicate-changes did (or will do) to one item,
// as the server sends it; any other value is unknown. (The k names are the
// command line's shorter ones for the same values.)
enum enumBranchActions : uint32_t {
    // The numbers come from the server, so they must keep their values; a new action needs a
    // number of its own.
    eBranchActionPromote = 0,
    eBranchActionRebase = 1,
    eBranchActionNone = 2,
    eBranchActionUserActionRequired = 3,  // resolved by a local merge
    eBranchActionCouldNotPromote = 4,
    eBranchActionCouldNotRebase = 5,
    eBranchActionUserActionOnFile = 6,  // resolved per file
    eBranchActionDuplicate = 7,
    eBranchActionCouldNotDuplicate = 8,

    // These names equal the ones above, so a switch that lists both names of one value as cases
    // does not compile.
    kBranchActionPromote = eBranchActionPromote,
    kBranchActionRebase = eBranchActionRebase,
    kBranchActionNone = eBranchActionNone,
    kBranchActionUserRequired = eBranchActionUserActionRequired,
    kBranchActionCannotPromote = eBranchActionCouldNotPromote,
    kBranchActionCannotRebase = eBranchActionCouldNotRebase,
    kBranchActionUserRequiredShare = eBranchActionUserActionOnFile,
    kBranchActionDuplicate = eBranchActionDuplicate,
    kBranchActionCannotDuplicate = eBranchActionCouldNotDuplicate
};

// Why, 0 to 39; any other value is unknown. 0 to 11 and 18 to 21 come in
// fours: plain, moved, renamed, moved and renamed.
enum enumBranchReasons : uint32_t {
    // Within a group of four, the value less the group's first gives the variant: 6 - 4 = 2,
    // renamed.
    eBranchReasonModifiedFile = 0,
    eBranchReasonModifiedFileMoved = 1,
    eBranchReasonModifiedFileRenamed = 2,
    eBranchReasonModifiedFileMovedAndRenamed = 3,
    eBranchReasonModifiedNeedsMerge = 4,
    eBranchReasonModifiedNeedsMergeMoved = 5,
    eBranchReasonModifiedNeedsMergeRenamed = 6,
    eBranchReasonModifiedNeedsMergeMovedAndRenamed = 7,
    eBranchReasonMergeConflict = 8,
    eBranchReasonMergeConflictMoved = 9,
    eBranchReasonMergeConflictRenamed = 10,
    eBranchReasonMergeConflictMovedAndRenamed = 11,
    // The fours pause here: 12 to 17 stand alone, apart from the pair 14 and 15.
    eBranchReasonNew = 12,
    eBranchReasonNewBecauseTargetRemoved = 13,
    eBranchReasonNotRemoved = 14,
    eBranchReasonNotRemovedRenamed = 15,
    eBranchReasonRemoved = 16,
    eBranchReasonFileCheckedOut = 17,
    // This group starts at 18, which is no multiple of 4, so the variant of 20 is 20 - 18 = 2
    // (renamed), not 20 % 4 = 0.
    eBranchReasonBinaryDifferences = 18,
    eBranchReasonBinaryDifferencesMoved = 19,
    eBranchReasonBinaryDifferencesRenamed = 20,
    eBranchReasonBinaryDifferencesMovedAndRenamed = 21,
    eBranchReasonInvalidAncestor = 22,
    eBranchReasonMissingSharedBase = 23,
    eBranchReasonRemovedFileConflict = 24,
    eBranchReasonSecurityDoesNotAllow = 25,
    eBranchReasonCommonAncestorNotFound = 26,
    eBranchReasonRenamed = 27,
    eBranchReasonError = 28,
    eBranchReasonShareBroken = 29,
    eBranchReasonDestNameConflict = 30,
    eBranchReasonDidNotRenameRepoWithCheckedOutFile = 31,
    eBranchReasonTargetIsRemoved = 32,
    eBranchReasonChangesAlreadyThere = 33,
    eBranchReasonFilesIdentical = 34,
    eBranchReasonMoved = 35,
    eBranchReasonMovedAndRenamed = 36,
    eBranchReasonDestRepoMissing = 37,
    eBranchReasonDidNotMoveRepoWithCheckedOutFile = 38,
    eBranchReasonDeniedByTrigger = 39,

    // Not every reason has a k name: the moved variants of the fours (1, 3, 5, 7, 9, 11, 19, 21)
    // and value 31 have only their eBranchReason names.
    kBranchReasonModified = eBranchReasonModifiedFile,
    kBranchReasonModifiedRenamed = eBranchReasonModifiedFileRenamed,
    kBranchReasonMergeRequired = eBranchReasonModifiedNeedsMerge,
    kBranchReasonMergeRequiredRenamed = eBranchReasonModifiedNeedsMergeRenamed,
    kBranchReasonAutoMergeConflict = eBranchReasonMergeConflict,
    kBranchReasonAutoMergeConflictRenamed = eBranchReasonMergeConflictRenamed,
    kBranchReasonNew = eBranchReasonNew,
    kBranchReasonNewTargetRemoved = eBranchReasonNewBecauseTargetRemoved,
    kBranchReasonNotRemoved = eBranchReasonNotRemoved,
    kBranchReasonNotRemovedRenamed = eBranchReasonNotRemovedRenamed,
    kBranchReasonRemoved = eBranchReasonRemoved,
    kBranchReasonCheckedOut = eBranchReasonFileCheckedOut,
    kBranchReasonBinaryDifferent = eBranchReasonBinaryDifferences,
    kBranchReasonBinaryDifferentRenamed = eBranchReasonBinaryDifferencesRenamed,
    kBranchReasonInvalidAncestor = eBranchReasonInvalidAncestor,
    kBranchReasonMissingSharedBase = eBranchReasonMissingSharedBase,
    kBranchReasonRemovedConflict = eBranchReasonRemovedFileConflict,
    kBranchReasonSecurity = eBranchReasonSecurityDoesNotAllow,
    kBranchReasonNoCommonAncestor = eBranchReasonCommonAncestorNotFound,
    kBranchReasonRenamed = eBranchReasonRenamed,
    kBranchReasonError = eBranchReasonError,
    kBranchReasonShareBroken = eBranchReasonShareBroken,
    kBranchReasonNameConflict = eBranchReasonDestNameConflict,
    // Value 32, a removed target; kBranchReasonDestinationDoesNotExist below is 37, a missing
    // repository. The two are easily mixed up.
    kBranchReasonDestinationMissing = eBranchReasonTargetIsRemoved,
    kBranchReasonAlreadyApplied = eBranchReasonChangesAlreadyThere,
    kBranchReasonIdentical = eBranchReasonFilesIdentical,
    kBranchReasonMoved = eBranchReasonMoved,
    kBranchReasonMovedRenamed = eBranchReasonMovedAndRenamed,
    kBranchReasonDestinationDoesNotExist = eBranchReasonDestRepoMissing,
    // Value 38, about a repository that was not moved; kBranchReasonCheckedOut is 17, the file
    // itself.
    kBranchReasonCheckedOutInRepository = eBranchReasonDidNotMoveRepoWithCheckedOutFile,
    kBranchReasonTriggerDenied = eBranchReasonDeniedByTrigger
};

// The initial choices of the file-operation dialogs (changelists, differences,
// code reviews, get, check in, check out, undo check out, add and shelve),
// carried inside the user option records.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQRegistry;
class CZQReqBuffer;

class CMOXDialogDefaults {
public:
    // The choices, numbered in declaration (and wire) order. Field 22 is the
    // check-in local-copy text; 11, 12, 27, 28, 31 and 46 are small numbers;
    // every other field is a flag.
    enum Field : int {
        kChangelistUse = 1,
        kChangelistViewPending,
        kChangelistRememberLast,
        kDifferencesDisplayAdvanced,
        kCodeReviewRememberLast,
        kGetRecursive,
        kGetMakeWritable,
        kGetForceFetch,
        kGetAutoMergeFirst,
        kGetDisplayAsAdvanced,
        kGetReplaceWritable,  // WritableFileOperation
        kGetFileTimestamp,    // FileDate
        kCheckInRecursive,
        kCheckInApplyToAll,
        kCheckInCodeReview,
        kCheckInDisplayAsAdvanced,
        kCheckInSkipAutoMerge,
        kCheckInAllowNull,
        kCheckInMakeWritable,
        kCheckInPromptForLink,
        kCheckInWarnForDiffCheckout,
        kCheckInHandleLocal,  // text
        kCheckOutRecursive,
        kCheckOutExclusive,
        kCheckOutForceFetch,
        kCheckOutDisplayAsAdvanced,
        kCheckOutReplaceWritable,  // WritableFileOperation
        kCheckOutFileTimestamp,    // FileDate
        kUndoCheckOutRecursive,
        kUndoCheckOutMakeWritable,
        kUndoCheckOutLocalFileOpt,  // local-file choice
        kAddRecursive,
        kAddGetAfterAdd,
        kAddMakeWritable,
        kAddCheckoutAfterAdd,
        kAddExclusiveCheckout,
        kAddDisplayAdvanced,
        kAddOverwrite,
        kAddCodeReview,
        kAddShowAllFiles,
        kAddShowSymLinks,
        kAddShowHiddenFiles,
        kShelveRecursive,
        kShelveMakeWritable,
        kShelveViewShelvesAfter,
        kShelveLocalFileOpt,  // local-file choice
        kFieldCount = kShelveLocalFileOpt
    };

    CMOXDialogDefaults();
    CMOXDialogDefaults(const CMOXDialogDefaults&) = default;
    CMOXDialogDefaults& operator=(const CMOXDialogDefaults&) = default;
    virtual ~CMOXDialogDefaults();

    void PopulateDefaultValues();

    // Flags as bools, numbers as i16 and the local-copy text as a string, in
    // field order.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    // The defaults, then each keyed field present: flags true only for
    // "true", choices by their texts ("Prompt", "Current", "Get original
    // version", ...; an unknown text keeps the default); always true.
    bool ReadFromRegistry(const CZQRegistry& registry);
    // Every keyed field (the skip-auto-merge flag has no key); true when
    // every key was set.
    bool WriteToRegistry(CZQRegistry& registry) const;
    // The settings key of a field; null for field 17 and out of range.
    static const char* KeyOfField(int field);

    static bool IsNumberField(int field);
    // A flag or number field (0 for the text field or out of range).
    int32_t GetValue(int field) const;
    void SetValue(int field, int32_t value);
    bool GetFlag(int field) const { return GetValue(field) != 0; }
    const CZQString& GetCheckInHandleLocal() const { return m_handleLocal; }
    void SetCheckInHandleLocal(const CZQString& text) { m_handleLocal = text; }

    bool operator==(const CMOXDialogDefaults& other) const;

private:
    int32_t m_values[kFieldCount + 1];
    CZQString m_handleLocal;
};

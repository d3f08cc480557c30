// Per-mainline options: a full options record of the mainline's own values,
// one override flag per overridable option, the mainline's name and a link
// to the global record. Every getter gives the effective value: the
// mainline's own where it overrides the option (or when no global record is
// linked), else the global one.
#pragma once

#include <cstdint>

#include "records/CMOXOptions.h"
#include "foundation/containers/LArray.h"

class CZQReqBuffer;

// Which options a mainline overrides: true uses the mainline's own value,
// false inherits the global one. Wire form: the flags as u8, in Flag order.
class CMOXOptionsOverrides {
public:
    enum Flag : int {
        kExpandKeywords = 0,
        kAllowMultiUserCheckout,
        kAllowCheckinWithoutCheckout,
        kAllowStateChangeOnCheckin,
        kReserved5,  // consulted by no getter; kept and sent back
        kMinCommentLengthForStateChange,
        kUnicode,     // UTF-8 flags, encoding names, encoding for a file type
        kThumbnails,  // enabled, width, height
        kChangelistUseOption,
        kRetainHistoricalChangelists,
        kFileExtensionMap,
        kExcludedFileExtensions,
        kExcludedFileAndDirNames,
        kMaxFileSize,  // maximum and delta maximum
        kMinCommentLengthForCheckin,
        kMinCommentLengthForAdd,
        kMinCommentLengthForRename,
        kMinCommentLengthForMove,
        kMinCommentLengthForShare,
        kMinCommentLengthForRemove,
        kMinCommentLengthForRestore,
        kMinCommentLengthForPromoteRebase,
        kMinCommentLengthForDuplicateChanges,
        kMinCommentLengthForLabel,
        kMinCommentLengthForBranchActions,
        kMinCommentLengthForCodeReviewNotes,
        kMinCommentLengthForCodeReviewComments,
        kESignatureUsernameRequired,
        kESignatureMeaningRequired,
        kESignatureMaxRetries,
        kESignatureCertAndTestimony,
        kFlagCount
    };

    CMOXOptionsOverrides() = default;

    void Clear();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void Clone(CMOXOptionsOverrides& target) const;
    // The written forms are equal.
    bool IsEqualTo(const CMOXOptionsOverrides& other) const;

    bool Get(Flag flag) const { return flag >= 0 && flag < kFlagCount && m_flags[flag]; }
    void Set(Flag flag, bool value) {
        if (flag >= 0 && flag < kFlagCount) m_flags[flag] = value;
    }

    bool m_flags[kFlagCount] = {};
};

class CMOXMainlineOptions : public CMOXOptions {
public:
    // Built without the flag-dependent defaults; no global record linked.
    CMOXMainlineOptions();
    CMOXMainlineOptions(const CMOXMainlineOptions&) = delete;
    CMOXMainlineOptions& operator=(const CMOXMainlineOptions&) = delete;
    ~CMOXMainlineOptions() override;

    // ---- effective values ----
    int16_t GetLogLevelToServerDb() const override;
    int16_t GetLogLevelToNtLog() const override;
    int16_t GetLogLevelEmailNotification() const override;
    const CZQString& GetLogEmailNotificationAddress() const override;
    bool GetEnableSMTP() const override;
    const CZQString& GetSMTPHost() const override;
    const CZQString& GetSMTPUsername() const override;
    const CZQString& GetSMTPPassword() const override;
    uint16_t GetSMTPPort() const override;
    bool GetPauseSMTP() const override;
    bool GetOneMsgPerSMTPConnection() const override;
    const CZQString& GetLogReturnEmailAddress() const override;
    bool GetWriteAllInfoToStartupLog() const override;
    bool GetWarnIfNotStartedAsNTService() const override;
    const CZQString& GetSuperuserPasswd() const override;
    int16_t GetCacheRefreshRate() const override;
    int16_t GetReturnAddressOption() const override;
    const CZQString& GetReturnEmailName() const override;
    const CZQString& GetReturnEmailAddress() const override;
    bool GetExpandKeywords() const override;
    bool GetAllowMultiUserCheckout() const override;
    bool GetAllowCheckinWithoutCheckout() const override;
    bool GetEnableVUDurIntegration() const override;
    bool GetEncryptCommunications() const override;
    bool GetRSAKeyExchange() const override;
    const CZQString& GetServerPublicKey() const override;
    bool GetCompressArchiveFiles() const override;
    // GetMinimumCommentLength is inherited: always the mainline's own value.
    bool GetEnableThumbnails() const override;
    int16_t GetThumbnailX() const override;
    int16_t GetThumbnailY() const override;
    int16_t GetThumbnailCompressionLevel() const override;
    bool GetUseGuiffyForAutomerge() const override;
    int16_t GetJVMHeapSizeMB() const override;
    bool GetGuiffyIgnoreCase() const override;
    bool GetGuiffyIgnoreWhitespace() const override;
    bool GetGuiffyIgnoreBlankLines() const override;
    uint32_t GetGuiffyTabSize() const override;
    uint32_t GetGuiffyIgnoreColumn1Start() const override;
    uint32_t GetGuiffyIgnoreColumn1Stop() const override;
    uint32_t GetGuiffyIgnoreColumn2Start() const override;
    uint32_t GetGuiffyIgnoreColumn2Stop() const override;
    const CZQString& GetGuiffyIgnoreRegEx() const override;
    bool GetAddAllTextAsUTF8() const override;
    bool GetUseUTF8ForAllText() const override;
    const CZQString& GetUTF8_Encoding() const override;
    const CZQString& GetUTF16_Encoding() const override;
    int16_t GetChangelistUseOption() const override;
    bool GetRetainHistoricalChangelists() const override;
    bool GetEncodingForFileType(int16_t fileType, CZQString& out) const override;
    void GetExcludedFileExtensions(CZQString& out) const override;
    void GetExcludedFileAndDirNames(CZQString& out) const override;
    bool ShouldFileBeExcludedOnAdd(const CZQString& name) const override;
    bool ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const override;
    int32_t GetFileTypeForFile(const char* fileName) const override;
    int32_t GetFileTypeForFile(const CZQString& fileName) const override;
    void GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const override;
    const CFileExtensionToFileTypeList& GetFileExtensionToFileTypeList() const override;
    CFileExtensionToFileTypeList& GetFileExtensionToFileTypeListNonConst() override;
    bool GetSendMailOnFailedLogon() const override;
    const CVRDateTime& GetUpdateLastCheck() const override;
    // GetLastUpdateCheckDateTime is inherited (it gives the effective time
    // through GetUpdateLastCheck).
    const CZQString& GetUpdateCurrentVersion() const override;
    const CZQString& GetUpdateAvailableVersion() const override;
    const CZQString& GetUpdateAvailableBetaVersion() const override;
    const CZQString& GetUpdateReleaseNotes() const override;
    const CZQString& GetUpdateErrorMessage() const override;
    uint8_t GetUpdatesAreCritical() const override;
    bool GetAutoUpdateCheckEnabled() const override;
    int16_t GetAutoUpdateCheckInterval() const override;
    bool GetAutoUpdateProductNotifyEnabled() const override;
    int16_t GetAutoUpdateProductNotifyOption() const override;
    bool GetAutoUpdateBetaNotifyOption() const override;
    const CZQString& GetAutoUpdateSendToAddress() const override;
    const CZQString& GetAutoUpdateReturnAddress() const override;
    const CZQString& GetHyperlinkHostname() const override;
    bool GetAllowStateChangeOnCheckin() const override;
    int16_t GetMinCommentLengthForStateChange() const override;
    int16_t GetMinDynamicCacheCount() const override;
    int16_t GetMaxDynamicCacheCount() const override;
    int16_t GetDynamicCacheInactivityLimit() const override;
    int16_t GetAlwaysCacheInactivityLimit() const override;
    int16_t GetStylesheetScanInterval() const override;
    const CMOXFieldDisplayNameList& GetDisplayNameList() const override;
    void GetDisplayNameValueByRecordID(uint32_t id, CZQString& out) const override;
    bool GetEnableAutomaticUpgrade() const override;
    int32_t GetSendEmailSslType() const override;
    const CZQString& GetActiveExternalIssuePluginUUID() const override;
    int16_t GetPurgeOption() const override;
    int16_t GetPurgeDayOfWeek() const override;
    const CVRDateTime& GetPurgeTimeOfDay() const override;
    uint32_t GetMaxFileSizeMB() const override;
    uint64_t GetMaxFileSize() const override;
    uint32_t GetDeltaMaxFileSizeMB() const override;
    uint64_t GetDeltaMaxFileSize() const override;
    int16_t GetMinCommentLengthForCheckin() const override;
    int16_t GetMinCommentLengthForAdd() const override;
    int16_t GetMinCommentLengthForRename() const override;
    int16_t GetMinCommentLengthForMove() const override;
    int16_t GetMinCommentLengthForShare() const override;
    int16_t GetMinCommentLengthForRemove() const override;
    int16_t GetMinCommentLengthForRestore() const override;
    int16_t GetMinCommentLengthForPromoteRebase() const override;
    int16_t GetMinCommentLengthForDuplicateChanges() const override;
    int16_t GetMinCommentLengthForLabel() const override;
    int16_t GetMinCommentLengthForBranchActions() const override;
    int16_t GetMinCommentLengthForCodeReviewNotes() const override;
    int16_t GetMinCommentLengthForCodeReviewComments() const override;
    bool GetESignatureUsernameRequired() const override;
    bool GetESignatureMeaningRequired() const override;
    int16_t GetESignatureMaxRetries() const override;
    const CZQString& GetESignatureCertAndTestimony() const override;

    // Copies list into this record's own extension map.
    virtual void SetFileExtensionToFileTypeList(const CFileExtensionToFileTypeList& list);

    // ---- wire form, copies ----
    // These hide the base record's forms: a mainline record is written and
    // read through its own type. The own values, the overrides, the name, the second text, then u8 1 and
    // the global record when withGlobal is set and the record owns its
    // linked global record, else u8 0.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const { return WriteMembersToReqBuffer(buffer, true); }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool withGlobal) const;
    bool WriteMembersToReqBufferNoServerOptions(CZQReqBuffer& buffer) const {
        return WriteMembersToReqBuffer(buffer, false);
    }
    // Drops an owned global record; a global record that follows is read
    // into a new record that this one owns. False when the form was short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void Clone(CMOXMainlineOptions& target) const { Clone(target, true); }
    void Clone(CMOXMainlineOptions& target, bool withGlobal) const;
    void CloneNoServerOptions(CMOXMainlineOptions& target) const { Clone(target, false); }
    // This record's own extension map into the target's own map, or a list.
    void CloneExtensionToTypeListNoServerOptions(CMOXMainlineOptions& target) const;
    void CloneExtensionToTypeListNoServerOptions(CFileExtensionToFileTypeList& target) const;

    // ---- the global record ----
    // Drops the current global record if owned, then links global.
    void SetGlobalServerOptions(CMOXOptions* global, bool owns);
    // The owned global record, handed to the caller (link cleared); null and
    // no change when the record does not own its global record.
    CMOXOptions* StealGlobalServerOptions();
    const CMOXOptions* GetGlobalServerOptions() const { return m_global; }
    bool OwnsGlobalServerOptions() const { return m_ownsGlobal; }

    // Whether anything a mainline can override differs (names, links and
    // non-overridable options are not compared).
    bool IsEqualTo(const CMOXMainlineOptions& other) const;

    const CMOXOptionsOverrides& GetOverrides() const { return m_overrides; }
    CMOXOptionsOverrides& GetOverridesNonConst() { return m_overrides; }
    const CZQString& GetMainlineName() const { return m_mainlineName; }
    void SetMainlineName(const CZQString& name) { m_mainlineName = name; }
    const CZQString& GetMainlineText2() const { return m_mainlineText2; }
    void SetMainlineText2(const CZQString& text) { m_mainlineText2 = text; }

    CMOXOptionsOverrides m_overrides;
    CZQString m_mainlineName;
    // Not interpreted: kept and sent back unchanged.
    CZQString m_mainlineText2;

private:
    CMOXOptions* m_global = nullptr;
    bool m_ownsGlobal = false;

    // The record that answers an option governed by flag.
    const CMOXOptions& Governed(CMOXOptionsOverrides::Flag flag) const;
    void DropGlobal();
};

// The records of all mainlines, in insertion order; owns them. Wire form:
// i32 count, then each record with its global record; -1 alone for none.
class CMOXMainlineOptionsList : public LList {
public:
    CMOXMainlineOptionsList() = default;
    CMOXMainlineOptionsList(const CMOXMainlineOptionsList&) = delete;
    CMOXMainlineOptionsList& operator=(const CMOXMainlineOptionsList&) = delete;
    ~CMOXMainlineOptionsList() override;

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the records read. False for the count -1 (list unchanged) and
    // for a short form (the records read completely are kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends; the list takes ownership (also on failure, when it deletes it).
    bool AddOptionsToList(CMOXMainlineOptions* options);
    // 1-based; null out of range.
    const CMOXMainlineOptions* FetchOptionsAt(uint32_t index) const;
    CMOXMainlineOptions* FetchOptionsAtNonConst(uint32_t index);
    // Links every record to global, shared (owned global records are dropped).
    void SetServerOptionsPtrs(CMOXOptions* global);
    // The first record whose name (byName) or second text equals text,
    // ignoring case; null when none.
    CMOXMainlineOptions* FindOptions(const CZQString& text, bool byName) const;
    void EmptyListAndDeleteContents();
};

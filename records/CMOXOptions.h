// The client's copy of the server's global options: logging, mail, connection
// security, comment rules, thumbnails, the server-side merge tool, Unicode
// handling, changelist policy, add exclusions, the extension-to-type map,
// update checks, purging, the branch cache, file size limits, electronic
// signatures and the display names of the renamable issue-tracker terms.
//
// The dialogs assign the public fields directly; there are no setters. The
// getters are virtual so that a per-mainline record (CMOXMainlineOptions)
// answers with its effective values. The wire form is the fields in
// declaration order (see WriteMembersToReqBuffer).
#pragma once

#include <cstdint>

#include "records/CFileExtensionToFileTypeList.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileExclusionManager.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;

// Default administrator password of the server's own account; a build setting.
#ifndef TMOX_DEFAULT_ADMIN_PASSWORD
#define TMOX_DEFAULT_ADMIN_PASSWORD "admin"
#endif

class CMOXOptions {
public:
    static constexpr uint64_t kBytesPerMB = 1048576;

    // With defaults.
    CMOXOptions();
    // true: without the notification account name, reserved field 35 and the
    // display names; false: as the argument-less constructor.
    explicit CMOXOptions(bool withoutDefaults);
    // Built with defaults, then every wire field copied from other.
    CMOXOptions(const CMOXOptions& other);
    CMOXOptions& operator=(const CMOXOptions&) = delete;
    virtual ~CMOXOptions();

    // ---- effective values (overridden per mainline) ----
    virtual int16_t GetLogLevelToServerDb() const { return m_logLevelToServerDb; }
    virtual int16_t GetLogLevelToNtLog() const { return m_logLevelToNtLog; }
    virtual int16_t GetLogLevelEmailNotification() const { return m_logLevelEmailNotification; }
    virtual const CZQString& GetLogEmailNotificationAddress() const { return m_logEmailNotificationAddress; }
    virtual bool GetEnableSMTP() const { return m_enableSMTP; }
    virtual const CZQString& GetSMTPHost() const { return m_smtpHost; }
    virtual const CZQString& GetSMTPUsername() const { return m_smtpUsername; }
    virtual const CZQString& GetSMTPPassword() const { return m_smtpPassword; }
    virtual uint16_t GetSMTPPort() const { return m_smtpPort; }
    virtual bool GetPauseSMTP() const { return m_pauseSMTP; }
    virtual bool GetOneMsgPerSMTPConnection() const { return m_oneMsgPerSMTPConnection; }
    virtual const CZQString& GetLogReturnEmailAddress() const { return m_logReturnEmailAddress; }
    virtual bool GetWriteAllInfoToStartupLog() const { return m_writeAllInfoToStartupLog; }
    virtual bool GetWarnIfNotStartedAsNTService() const { return m_warnIfNotStartedAsNTService; }
    virtual const CZQString& GetSuperuserPasswd() const { return m_superuserPasswd; }
    virtual int16_t GetCacheRefreshRate() const { return m_cacheRefreshRate; }
    virtual int16_t GetReturnAddressOption() const { return m_returnAddressOption; }
    virtual const CZQString& GetReturnEmailName() const { return m_returnEmailName; }
    virtual const CZQString& GetReturnEmailAddress() const { return m_returnEmailAddress; }
    virtual bool GetExpandKeywords() const { return m_expandKeywords; }
    virtual bool GetAllowMultiUserCheckout() const { return m_allowMultiUserCheckout; }
    virtual bool GetAllowCheckinWithoutCheckout() const { return m_allowCheckinWithoutCheckout; }
    virtual bool GetEnableVUDurIntegration() const { return m_enableVUDurIntegration; }
    virtual bool GetEncryptCommunications() const { return m_encryptCommunications; }
    virtual bool GetRSAKeyExchange() const { return m_rsaKeyExchange; }
    virtual const CZQString& GetServerPublicKey() const { return m_serverPublicKey; }
    virtual bool GetCompressArchiveFiles() const { return m_compressArchiveFiles; }
    virtual int16_t GetMinimumCommentLength() const { return m_minimumCommentLength; }
    virtual bool GetEnableThumbnails() const { return m_enableThumbnails; }
    virtual int16_t GetThumbnailX() const { return m_thumbnailX; }
    virtual int16_t GetThumbnailY() const { return m_thumbnailY; }
    virtual int16_t GetThumbnailCompressionLevel() const { return m_thumbnailCompressionLevel; }
    virtual bool GetUseGuiffyForAutomerge() const { return m_useGuiffyForAutomerge; }
    virtual int16_t GetJVMHeapSizeMB() const { return m_jvmHeapSizeMB; }
    virtual bool GetGuiffyIgnoreCase() const { return m_guiffyIgnoreCase; }
    virtual bool GetGuiffyIgnoreWhitespace() const { return m_guiffyIgnoreWhitespace; }
    virtual bool GetGuiffyIgnoreBlankLines() const { return m_guiffyIgnoreBlankLines; }
    virtual uint32_t GetGuiffyTabSize() const { return m_guiffyTabSize; }
    virtual uint32_t GetGuiffyIgnoreColumn1Start() const { return m_guiffyIgnoreColumn1Start; }
    virtual uint32_t GetGuiffyIgnoreColumn1Stop() const { return m_guiffyIgnoreColumn1Stop; }
    virtual uint32_t GetGuiffyIgnoreColumn2Start() const { return m_guiffyIgnoreColumn2Start; }
    virtual uint32_t GetGuiffyIgnoreColumn2Stop() const { return m_guiffyIgnoreColumn2Stop; }
    virtual const CZQString& GetGuiffyIgnoreRegEx() const { return m_guiffyIgnoreRegEx; }
    virtual bool GetAddAllTextAsUTF8() const { return m_addAllTextAsUTF8; }
    virtual bool GetUseUTF8ForAllText() const { return m_useUTF8ForAllText; }
    virtual const CZQString& GetUTF8_Encoding() const { return m_utf8Encoding; }
    virtual const CZQString& GetUTF16_Encoding() const { return m_utf16Encoding; }
    virtual int16_t GetChangelistUseOption() const { return m_changelistUseOption; }
    virtual bool GetRetainHistoricalChangelists() const { return m_retainHistoricalChangelists; }
    // Whether an encoding applies to the file type; the name goes to out
    // (empty for the plain text types unless UTF-8 is used for all text).
    virtual bool GetEncodingForFileType(int16_t fileType, CZQString& out) const;
    virtual void GetExcludedFileExtensions(CZQString& out) const;
    virtual void GetExcludedFileAndDirNames(CZQString& out) const;
    // Bare file or folder names, not paths.
    virtual bool ShouldFileBeExcludedOnAdd(const CZQString& name) const;
    virtual bool ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const;
    virtual int32_t GetFileTypeForFile(const char* fileName) const;
    virtual int32_t GetFileTypeForFile(const CZQString& fileName) const;
    virtual void GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const;
    virtual const CFileExtensionToFileTypeList& GetFileExtensionToFileTypeList() const {
        return m_extensionMap;
    }
    virtual CFileExtensionToFileTypeList& GetFileExtensionToFileTypeListNonConst() { return m_extensionMap; }
    virtual bool GetSendMailOnFailedLogon() const { return m_sendMailOnFailedLogon; }
    virtual const CVRDateTime& GetUpdateLastCheck() const { return m_updateLastCheck; }
    virtual const CVRDateTime& GetLastUpdateCheckDateTime() const { return GetUpdateLastCheck(); }
    virtual const CZQString& GetUpdateCurrentVersion() const { return m_updateCurrentVersion; }
    virtual const CZQString& GetUpdateAvailableVersion() const { return m_updateAvailableVersion; }
    virtual const CZQString& GetUpdateAvailableBetaVersion() const { return m_updateAvailableBetaVersion; }
    virtual const CZQString& GetUpdateReleaseNotes() const { return m_updateReleaseNotes; }
    virtual const CZQString& GetUpdateErrorMessage() const { return m_updateErrorMessage; }
    virtual uint8_t GetUpdatesAreCritical() const { return m_updatesAreCritical; }
    virtual bool GetAutoUpdateCheckEnabled() const { return m_autoUpdateCheckEnabled; }
    virtual int16_t GetAutoUpdateCheckInterval() const { return m_autoUpdateCheckInterval; }
    virtual bool GetAutoUpdateProductNotifyEnabled() const { return m_autoUpdateProductNotifyEnabled; }
    virtual int16_t GetAutoUpdateProductNotifyOption() const { return m_autoUpdateProductNotifyOption; }
    virtual bool GetAutoUpdateBetaNotifyOption() const { return m_autoUpdateBetaNotifyOption; }
    virtual const CZQString& GetAutoUpdateSendToAddress() const { return m_autoUpdateSendToAddress; }
    virtual const CZQString& GetAutoUpdateReturnAddress() const { return m_autoUpdateReturnAddress; }
    virtual const CZQString& GetHyperlinkHostname() const { return m_hyperlinkHostname; }
    virtual bool GetAllowStateChangeOnCheckin() const { return m_allowStateChangeOnCheckin; }
    virtual int16_t GetMinCommentLengthForStateChange() const { return m_minCommentLengthForStateChange; }
    virtual int16_t GetMinDynamicCacheCount() const { return m_minDynamicCacheCount; }
    virtual int16_t GetMaxDynamicCacheCount() const { return m_maxDynamicCacheCount; }
    virtual int16_t GetDynamicCacheInactivityLimit() const { return m_dynamicCacheInactivityLimit; }
    virtual int16_t GetAlwaysCacheInactivityLimit() const { return m_alwaysCacheInactivityLimit; }
    virtual int16_t GetStylesheetScanInterval() const { return m_stylesheetScanInterval; }
    virtual const CMOXFieldDisplayNameList& GetDisplayNameList() const { return m_displayNameList; }
    // The list's name for the term, even when empty; else the term's default
    // name; empty for an id outside the term table.
    virtual void GetDisplayNameValueByRecordID(uint32_t id, CZQString& out) const;
    virtual bool GetEnableAutomaticUpgrade() const { return m_enableAutomaticUpgrade; }
    virtual int32_t GetSendEmailSslType() const { return m_sendEmailSslType; }
    virtual const CZQString& GetActiveExternalIssuePluginUUID() const {
        return m_activeExternalIssuePluginUUID;
    }
    virtual int16_t GetPurgeOption() const { return m_purgeOption; }
    virtual int16_t GetPurgeDayOfWeek() const { return m_purgeDayOfWeek; }
    virtual const CVRDateTime& GetPurgeTimeOfDay() const { return m_purgeTimeOfDay; }
    virtual uint32_t GetMaxFileSizeMB() const { return m_maxFileSizeMB; }
    // Bytes; always through GetMaxFileSizeMB.
    virtual uint64_t GetMaxFileSize() const { return GetMaxFileSizeMB() * kBytesPerMB; }
    virtual uint32_t GetDeltaMaxFileSizeMB() const { return m_deltaMaxFileSizeMB; }
    virtual uint64_t GetDeltaMaxFileSize() const { return GetDeltaMaxFileSizeMB() * kBytesPerMB; }
    virtual int16_t GetMinCommentLengthForCheckin() const { return m_minCommentLengthForCheckin; }
    virtual int16_t GetMinCommentLengthForAdd() const { return m_minCommentLengthForAdd; }
    virtual int16_t GetMinCommentLengthForRename() const { return m_minCommentLengthForRename; }
    virtual int16_t GetMinCommentLengthForMove() const { return m_minCommentLengthForMove; }
    virtual int16_t GetMinCommentLengthForShare() const { return m_minCommentLengthForShare; }
    virtual int16_t GetMinCommentLengthForRemove() const { return m_minCommentLengthForRemove; }
    virtual int16_t GetMinCommentLengthForRestore() const { return m_minCommentLengthForRestore; }
    virtual int16_t GetMinCommentLengthForPromoteRebase() const { return m_minCommentLengthForPromoteRebase; }
    virtual int16_t GetMinCommentLengthForDuplicateChanges() const {
        return m_minCommentLengthForDuplicateChanges;
    }
    virtual int16_t GetMinCommentLengthForLabel() const { return m_minCommentLengthForLabel; }
    virtual int16_t GetMinCommentLengthForBranchActions() const { return m_minCommentLengthForBranchActions; }
    virtual int16_t GetMinCommentLengthForCodeReviewNotes() const {
        return m_minCommentLengthForCodeReviewNotes;
    }
    virtual int16_t GetMinCommentLengthForCodeReviewComments() const {
        return m_minCommentLengthForCodeReviewComments;
    }
    virtual bool GetESignatureUsernameRequired() const { return m_eSignatureUsernameRequired; }
    virtual bool GetESignatureMeaningRequired() const { return m_eSignatureMeaningRequired; }
    virtual int16_t GetESignatureMaxRetries() const { return m_eSignatureMaxRetries; }
    virtual const CZQString& GetESignatureCertAndTestimony() const { return m_eSignatureCertAndTestimony; }

    // ---- wire form, copies ----
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces every field. False when the form was short (a strict buffer
    // throws instead); the record then holds what was read before the end.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Copies this record's wire fields into target.
    void Clone(CMOXOptions& target) const;

    // Types 2, 5, 6, 8, 9, 10 and 11.
    bool CanAutoMergeFileType(int16_t fileType) const;
    // Sets one term's display name, adding the entry when missing.
    void SetDisplayNameValue(uint32_t id, const CZQString& name);

    // The exclusion lists (their setters validate).
    CMOXFileExclusionManager& GetFileExclusionManager() { return m_exclusionManager; }
    const CMOXFileExclusionManager& GetFileExclusionManager() const { return m_exclusionManager; }
    CMOXFieldDisplayNameList& GetDisplayNameListNonConst() { return m_displayNameList; }

    // ---- validators of extension and name list texts ----
    // A list of "*.ext" entries separated by any character of separators.
    // On failure the reason goes to error when given.
    static bool IsFileExtensionsStringValid(const CZQString& text, CZQString* error, CZQString separators);
    // A list of file and folder names separated by any character of separators.
    static bool IsFileNameExclusionsStringValid(const CZQString& text, CZQString* error,
                                                CZQString separators);
    // False when text holds a character that may not appear in a name list
    // (the separators excepted).
    static bool CheckForInvalidFileCharacters(const CZQString& text, CZQString* error, CZQString separators);

    // ---- fields, in wire order ----
    int16_t m_logLevelToServerDb = 0;
    int16_t m_logLevelToNtLog = 0;
    int16_t m_logLevelEmailNotification = 0;
    CZQString m_logEmailNotificationAddress;
    bool m_enableSMTP = false;
    bool m_oneMsgPerSMTPConnection = false;
    CZQString m_smtpHost;
    CZQString m_smtpUsername;
    CZQString m_smtpPassword;
    bool m_pauseSMTP = false;
    CZQString m_logReturnEmailAddress;
    bool m_writeAllInfoToStartupLog = false;
    bool m_warnIfNotStartedAsNTService = true;
    bool m_expandKeywords = false;
    bool m_allowMultiUserCheckout = true;
    CZQString m_reserved16;
    bool m_enableVUDurIntegration = false;
    bool m_encryptCommunications = true;
    bool m_rsaKeyExchange = false;
    CZQString m_serverPublicKey;
    bool m_compressArchiveFiles = false;
    int16_t m_minimumCommentLength = 0;
    bool m_useGuiffyForAutomerge = false;
    int16_t m_jvmHeapSizeMB = 128;
    bool m_guiffyIgnoreCase = false;
    bool m_guiffyIgnoreWhitespace = false;
    bool m_guiffyIgnoreBlankLines = false;
    uint32_t m_guiffyTabSize = 8;
    uint32_t m_guiffyIgnoreColumn1Start = 0;
    uint32_t m_guiffyIgnoreColumn1Stop = 0;
    uint32_t m_guiffyIgnoreColumn2Start = 0;
    uint32_t m_guiffyIgnoreColumn2Stop = 0;
    CZQString m_guiffyIgnoreRegEx;
    CZQString m_superuserPasswd;
    CZQString m_reserved35;
    uint16_t m_reserved36 = 0;
    CZQString m_reserved37;
    int16_t m_cacheRefreshRate = 1;
    int16_t m_returnAddressOption = 0;
    CZQString m_returnEmailName;
    CZQString m_returnEmailAddress;
    bool m_addAllTextAsUTF8 = false;
    bool m_useUTF8ForAllText = false;
    CZQString m_utf8Encoding;
    CZQString m_utf16Encoding;
    int16_t m_changelistUseOption = 0;
    bool m_retainHistoricalChangelists = true;
    CMOXFileExclusionManager m_exclusionManager;
    CFileExtensionToFileTypeList m_extensionMap;
    bool m_enableThumbnails = true;
    int16_t m_thumbnailX = 128;
    int16_t m_thumbnailY = 128;
    int16_t m_thumbnailCompressionLevel = 70;
    bool m_sendMailOnFailedLogon = false;
    CVRDateTime m_updateLastCheck;
    CZQString m_updateCurrentVersion;
    CZQString m_updateAvailableVersion;
    CZQString m_updateAvailableBetaVersion;
    CZQString m_updateReleaseNotes;
    CZQString m_updateErrorMessage;
    uint8_t m_updatesAreCritical = 0;  // the server's byte: 1 when an update is critical
    bool m_autoUpdateCheckEnabled = true;
    int16_t m_autoUpdateCheckInterval = 1;
    bool m_autoUpdateProductNotifyEnabled = false;
    int16_t m_autoUpdateProductNotifyOption = 2;
    bool m_autoUpdateBetaNotifyOption = false;
    CZQString m_autoUpdateSendToAddress;
    CZQString m_autoUpdateReturnAddress;
    CZQString m_hyperlinkHostname;
    bool m_allowStateChangeOnCheckin = true;
    int16_t m_minCommentLengthForStateChange = 0;
    bool m_allowCheckinWithoutCheckout = false;
    int16_t m_minDynamicCacheCount = 10;
    int16_t m_maxDynamicCacheCount = 100;
    int16_t m_dynamicCacheInactivityLimit = 60;
    int16_t m_alwaysCacheInactivityLimit = 120;
    int16_t m_stylesheetScanInterval = 5;
    CMOXFieldDisplayNameList m_displayNameList;
    bool m_enableAutomaticUpgrade = true;
    uint16_t m_smtpPort = 25;
    int32_t m_sendEmailSslType = -1;
    CZQString m_activeExternalIssuePluginUUID;
    int16_t m_purgeOption = 0;
    int16_t m_purgeDayOfWeek = 6;
    CVRDateTime m_purgeTimeOfDay;
    uint32_t m_maxFileSizeMB = 2000;
    uint32_t m_deltaMaxFileSizeMB = 100;
    int16_t m_minCommentLengthForCheckin = 0;
    int16_t m_minCommentLengthForAdd = 0;
    int16_t m_minCommentLengthForRename = 0;
    int16_t m_minCommentLengthForMove = 0;
    int16_t m_minCommentLengthForShare = 0;
    int16_t m_minCommentLengthForRemove = 0;
    int16_t m_minCommentLengthForRestore = 0;
    int16_t m_minCommentLengthForPromoteRebase = 0;
    int16_t m_minCommentLengthForDuplicateChanges = 0;
    int16_t m_minCommentLengthForLabel = 0;
    int16_t m_minCommentLengthForBranchActions = 0;
    int16_t m_minCommentLengthForCodeReviewNotes = 0;
    int16_t m_minCommentLengthForCodeReviewComments = 0;
    bool m_eSignatureUsernameRequired = false;
    bool m_eSignatureMeaningRequired = false;
    int16_t m_eSignatureMaxRetries = 3;
    CZQString m_eSignatureCertAndTestimony;
};

// Splits an extension text ("*.c;*.h", "*.tar.gz") into bare extensions
// ("c", "h"; "tar", "gz"), replacing what the list held.
void ConvertFileExtensionStringToFileExtensionList(const CZQString& text, CZQStringList& list);

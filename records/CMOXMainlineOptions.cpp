/*
 * Answers option queries for one mainline by choosing, setting by setting, between the mainline's
 * own stored values and an attached global options record. Without a global record the own values
 * answer. With one, the global record answers unless the setting has an override flag and that
 * flag is set. The global record may be owned or merely shared, which decides who deletes it and
 * whether it travels on the wire. Cloning runs through the same wire form, and the list at the end
 * owns a set of such records and can attach one shared global record to all of them.
 */
#include "records/CMOXMainlineOptions.h"

#include <memory>

#include "records/MOXWireLists.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

using Flag = CMOXOptionsOverrides::Flag;

void CMOXOptionsOverrides::Clear() {
    for (bool& flag : m_flags) flag = false;
}

// One byte per flag in index order, with no count ahead of them. Writer and reader must therefore
// agree on the number and order of the flags, or the fields that follow would be read from the
// wrong place.
bool CMOXOptionsOverrides::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    for (bool flag : m_flags) buffer += static_cast<unsigned char>(flag ? 1 : 0);
    return true;
}

// Any non-zero byte sets the flag, so a 7 reads as set and would be written back as 1. The byte
// starts at 0 for each flag, so a read that stores nothing leaves that flag clear.
bool CMOXOptionsOverrides::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = true;
    for (bool& flag : m_flags) {
        unsigned char byte = 0;
        ok = buffer.GetDetail(&byte) && ok;
        flag = byte != 0;
    }
    return ok;
}

// Copies by writing to a buffer and reading it back, so the copy covers what the wire form covers.
// The cursor must return to the start before the target reads.
void CMOXOptionsOverrides::Clone(CMOXOptionsOverrides& target) const {
    if (&target == this) return;
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    target.ReadMembersFromReqBuffer(buffer);
}

bool CMOXOptionsOverrides::IsEqualTo(const CMOXOptionsOverrides& other) const {
    for (int i = 0; i < kFlagCount; ++i)
        if (m_flags[i] != other.m_flags[i]) return false;
    return true;
}

// ---------------------------------------------------------------------------

CMOXMainlineOptions::CMOXMainlineOptions() : CMOXOptions(true) {}

CMOXMainlineOptions::~CMOXMainlineOptions() { DropGlobal(); }

// Deletes the global record when this object owns it and merely forgets a shared one. Both members
// are reset, so a second call does nothing, and from then on the getters answer with the own
// values.
void CMOXMainlineOptions::DropGlobal() {
    if (m_ownsGlobal) delete m_global;
    m_global = nullptr;
    m_ownsGlobal = false;
}

// Picks the record that answers for a flag, rather than a single value. The exclusion checks use
// it because they need that record's exclusion manager.
const CMOXOptions& CMOXMainlineOptions::Governed(Flag flag) const {
    return (m_global == nullptr || m_overrides.Get(flag)) ? static_cast<const CMOXOptions&>(*this)
                                                          : *m_global;
}

// The own value is read without the virtual call (which would come back
// here); the global record answers through its own getter.
#define MOX_GOVERNED(flag, getter)                                                              \
    (m_global == nullptr || m_overrides.Get(CMOXOptionsOverrides::flag) ? CMOXOptions::getter() \
                                                                        : m_global->getter())
// For settings that have no override flag. While a global record is attached it always answers,
// and the mainline's own stored value shows through only when there is none.
#define MOX_UNGOVERNED(getter) (m_global == nullptr ? CMOXOptions::getter() : m_global->getter())

int16_t CMOXMainlineOptions::GetLogLevelToServerDb() const { return MOX_UNGOVERNED(GetLogLevelToServerDb); }
int16_t CMOXMainlineOptions::GetLogLevelToNtLog() const { return MOX_UNGOVERNED(GetLogLevelToNtLog); }
int16_t CMOXMainlineOptions::GetLogLevelEmailNotification() const {
    return MOX_UNGOVERNED(GetLogLevelEmailNotification);
}
// Getters that return a reference hand out something that belongs to whichever record answered. Do
// not keep it across SetGlobalServerOptions or a read from a buffer, since both can delete an
// owned global record.
const CZQString& CMOXMainlineOptions::GetLogEmailNotificationAddress() const {
    return MOX_UNGOVERNED(GetLogEmailNotificationAddress);
}
bool CMOXMainlineOptions::GetEnableSMTP() const { return MOX_UNGOVERNED(GetEnableSMTP); }
const CZQString& CMOXMainlineOptions::GetSMTPHost() const { return MOX_UNGOVERNED(GetSMTPHost); }
const CZQString& CMOXMainlineOptions::GetSMTPUsername() const { return MOX_UNGOVERNED(GetSMTPUsername); }
const CZQString& CMOXMainlineOptions::GetSMTPPassword() const { return MOX_UNGOVERNED(GetSMTPPassword); }
uint16_t CMOXMainlineOptions::GetSMTPPort() const { return MOX_UNGOVERNED(GetSMTPPort); }
bool CMOXMainlineOptions::GetPauseSMTP() const { return MOX_UNGOVERNED(GetPauseSMTP); }
bool CMOXMainlineOptions::GetOneMsgPerSMTPConnection() const {
    return MOX_UNGOVERNED(GetOneMsgPerSMTPConnection);
}
const CZQString& CMOXMainlineOptions::GetLogReturnEmailAddress() const {
    return MOX_UNGOVERNED(GetLogReturnEmailAddress);
}
bool CMOXMainlineOptions::GetWriteAllInfoToStartupLog() const {
    return MOX_UNGOVERNED(GetWriteAllInfoToStartupLog);
}
bool CMOXMainlineOptions::GetWarnIfNotStartedAsNTService() const {
    return MOX_UNGOVERNED(GetWarnIfNotStartedAsNTService);
}
const CZQString& CMOXMainlineOptions::GetSuperuserPasswd() const {
    return MOX_UNGOVERNED(GetSuperuserPasswd);
}
int16_t CMOXMainlineOptions::GetCacheRefreshRate() const { return MOX_UNGOVERNED(GetCacheRefreshRate); }
int16_t CMOXMainlineOptions::GetReturnAddressOption() const { return MOX_UNGOVERNED(GetReturnAddressOption); }
const CZQString& CMOXMainlineOptions::GetReturnEmailName() const {
    return MOX_UNGOVERNED(GetReturnEmailName);
}
const CZQString& CMOXMainlineOptions::GetReturnEmailAddress() const {
    return MOX_UNGOVERNED(GetReturnEmailAddress);
}
// Example with own value false and global value true: with the flag clear the answer is true, with
// the flag set it is false, and without a global record it is false whatever the flag says.
bool CMOXMainlineOptions::GetExpandKeywords() const {
    return MOX_GOVERNED(kExpandKeywords, GetExpandKeywords);
}
bool CMOXMainlineOptions::GetAllowMultiUserCheckout() const {
    return MOX_GOVERNED(kAllowMultiUserCheckout, GetAllowMultiUserCheckout);
}
bool CMOXMainlineOptions::GetAllowCheckinWithoutCheckout() const {
    return MOX_GOVERNED(kAllowCheckinWithoutCheckout, GetAllowCheckinWithoutCheckout);
}
bool CMOXMainlineOptions::GetEnableVUDurIntegration() const {
    return MOX_UNGOVERNED(GetEnableVUDurIntegration);
}
bool CMOXMainlineOptions::GetEncryptCommunications() const {
    return MOX_UNGOVERNED(GetEncryptCommunications);
}
bool CMOXMainlineOptions::GetRSAKeyExchange() const { return MOX_UNGOVERNED(GetRSAKeyExchange); }
const CZQString& CMOXMainlineOptions::GetServerPublicKey() const {
    return MOX_UNGOVERNED(GetServerPublicKey);
}
bool CMOXMainlineOptions::GetCompressArchiveFiles() const { return MOX_UNGOVERNED(GetCompressArchiveFiles); }
// One flag governs the switch and both dimensions, so the three come from the same record and
// cannot be mixed.
bool CMOXMainlineOptions::GetEnableThumbnails() const {
    return MOX_GOVERNED(kThumbnails, GetEnableThumbnails);
}
int16_t CMOXMainlineOptions::GetThumbnailX() const { return MOX_GOVERNED(kThumbnails, GetThumbnailX); }
int16_t CMOXMainlineOptions::GetThumbnailY() const { return MOX_GOVERNED(kThumbnails, GetThumbnailY); }
// Unlike the other thumbnail settings this one has no flag: a mainline that overrides thumbnails
// still gets the compression level of the global record.
int16_t CMOXMainlineOptions::GetThumbnailCompressionLevel() const {
    return MOX_UNGOVERNED(GetThumbnailCompressionLevel);
}
bool CMOXMainlineOptions::GetUseGuiffyForAutomerge() const {
    return MOX_UNGOVERNED(GetUseGuiffyForAutomerge);
}
int16_t CMOXMainlineOptions::GetJVMHeapSizeMB() const { return MOX_UNGOVERNED(GetJVMHeapSizeMB); }
bool CMOXMainlineOptions::GetGuiffyIgnoreCase() const { return MOX_UNGOVERNED(GetGuiffyIgnoreCase); }
bool CMOXMainlineOptions::GetGuiffyIgnoreWhitespace() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreWhitespace);
}
bool CMOXMainlineOptions::GetGuiffyIgnoreBlankLines() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreBlankLines);
}
uint32_t CMOXMainlineOptions::GetGuiffyTabSize() const { return MOX_UNGOVERNED(GetGuiffyTabSize); }
uint32_t CMOXMainlineOptions::GetGuiffyIgnoreColumn1Start() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreColumn1Start);
}
uint32_t CMOXMainlineOptions::GetGuiffyIgnoreColumn1Stop() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreColumn1Stop);
}
uint32_t CMOXMainlineOptions::GetGuiffyIgnoreColumn2Start() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreColumn2Start);
}
uint32_t CMOXMainlineOptions::GetGuiffyIgnoreColumn2Stop() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreColumn2Stop);
}
const CZQString& CMOXMainlineOptions::GetGuiffyIgnoreRegEx() const {
    return MOX_UNGOVERNED(GetGuiffyIgnoreRegEx);
}
// The two UTF-8 switches and the two encoding names share one flag. A mainline that overrides one
// of them overrides all four, so its own values for the rest must be filled in as well.
bool CMOXMainlineOptions::GetAddAllTextAsUTF8() const { return MOX_GOVERNED(kUnicode, GetAddAllTextAsUTF8); }
bool CMOXMainlineOptions::GetUseUTF8ForAllText() const {
    return MOX_GOVERNED(kUnicode, GetUseUTF8ForAllText);
}
const CZQString& CMOXMainlineOptions::GetUTF8_Encoding() const {
    return MOX_GOVERNED(kUnicode, GetUTF8_Encoding);
}
const CZQString& CMOXMainlineOptions::GetUTF16_Encoding() const {
    return MOX_GOVERNED(kUnicode, GetUTF16_Encoding);
}
int16_t CMOXMainlineOptions::GetChangelistUseOption() const {
    return MOX_GOVERNED(kChangelistUseOption, GetChangelistUseOption);
}
bool CMOXMainlineOptions::GetRetainHistoricalChangelists() const {
    return MOX_GOVERNED(kRetainHistoricalChangelists, GetRetainHistoricalChangelists);
}

bool CMOXMainlineOptions::GetEncodingForFileType(int16_t fileType, CZQString& out) const {
    // The base rule reads the Unicode getters, which flag 7 governs as well.
    if (m_global == nullptr || m_overrides.Get(CMOXOptionsOverrides::kUnicode))
        return CMOXOptions::GetEncodingForFileType(fileType, out);
    return m_global->GetEncodingForFileType(fileType, out);
}

// The same rule as in the flagged getters, written out because the macros build calls without
// arguments. The explicit CMOXOptions:: call is needed here too, as a plain call would come back
// to this override and never end.
void CMOXMainlineOptions::GetExcludedFileExtensions(CZQString& out) const {
    if (m_global == nullptr || m_overrides.Get(CMOXOptionsOverrides::kExcludedFileExtensions))
        CMOXOptions::GetExcludedFileExtensions(out);
    else
        m_global->GetExcludedFileExtensions(out);
}

void CMOXMainlineOptions::GetExcludedFileAndDirNames(CZQString& out) const {
    if (m_global == nullptr || m_overrides.Get(CMOXOptionsOverrides::kExcludedFileAndDirNames))
        CMOXOptions::GetExcludedFileAndDirNames(out);
    else
        m_global->GetExcludedFileAndDirNames(out);
}

// Extensions and names have separate flags, so the two checks may consult different records. With
// only the extension flag set and a global record attached, the extension is tested against the
// mainline's own list and the name against the global one. A match in either excludes the file.
bool CMOXMainlineOptions::ShouldFileBeExcludedOnAdd(const CZQString& name) const {
    if (Governed(CMOXOptionsOverrides::kExcludedFileExtensions)
            .GetFileExclusionManager()
            .ShouldExcludeBasedOnExtension(name))
        return true;
    return Governed(CMOXOptionsOverrides::kExcludedFileAndDirNames)
        .GetFileExclusionManager()
        .ShouldExcludeBasedOnName(name);
}

// Directories are checked under the names flag alone; the extension flag has no influence.
bool CMOXMainlineOptions::ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const {
    return Governed(CMOXOptionsOverrides::kExcludedFileAndDirNames)
        .GetFileExclusionManager()
        .ShouldDirectoryBeExcludedOnAdd(name);
}

// The lookup goes through the virtual list getter, which applies the file extension flag. The
// three lookups here therefore use the same map that GetFileExtensionToFileTypeList returns.
int32_t CMOXMainlineOptions::GetFileTypeForFile(const char* fileName) const {
    return GetFileExtensionToFileTypeList().GetFileTypeForFile(fileName);
}

int32_t CMOXMainlineOptions::GetFileTypeForFile(const CZQString& fileName) const {
    return GetFileExtensionToFileTypeList().GetFileTypeForFile(fileName);
}

void CMOXMainlineOptions::GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const {
    GetFileExtensionToFileTypeList().GetFileExtensionsForFileType(fileType, out);
}

const CFileExtensionToFileTypeList& CMOXMainlineOptions::GetFileExtensionToFileTypeList() const {
    return MOX_GOVERNED(kFileExtensionMap, GetFileExtensionToFileTypeList);
}

// The list returned may be the global record's. With a global record attached and the flag clear,
// an edit through this reference changes that record, and every mainline sharing it sees the
// change. SetFileExtensionToFileTypeList writes to the mainline's own map in either case.
CFileExtensionToFileTypeList& CMOXMainlineOptions::GetFileExtensionToFileTypeListNonConst() {
    return MOX_GOVERNED(kFileExtensionMap, GetFileExtensionToFileTypeListNonConst);
}

bool CMOXMainlineOptions::GetSendMailOnFailedLogon() const {
    return MOX_UNGOVERNED(GetSendMailOnFailedLogon);
}
const CVRDateTime& CMOXMainlineOptions::GetUpdateLastCheck() const {
    return MOX_UNGOVERNED(GetUpdateLastCheck);
}
const CZQString& CMOXMainlineOptions::GetUpdateCurrentVersion() const {
    return MOX_UNGOVERNED(GetUpdateCurrentVersion);
}
const CZQString& CMOXMainlineOptions::GetUpdateAvailableVersion() const {
    return MOX_UNGOVERNED(GetUpdateAvailableVersion);
}
const CZQString& CMOXMainlineOptions::GetUpdateAvailableBetaVersion() const {
    return MOX_UNGOVERNED(GetUpdateAvailableBetaVersion);
}
const CZQString& CMOXMainlineOptions::GetUpdateReleaseNotes() const {
    return MOX_UNGOVERNED(GetUpdateReleaseNotes);
}
const CZQString& CMOXMainlineOptions::GetUpdateErrorMessage() const {
    return MOX_UNGOVERNED(GetUpdateErrorMessage);
}
uint8_t CMOXMainlineOptions::GetUpdatesAreCritical() const { return MOX_UNGOVERNED(GetUpdatesAreCritical); }
bool CMOXMainlineOptions::GetAutoUpdateCheckEnabled() const {
    return MOX_UNGOVERNED(GetAutoUpdateCheckEnabled);
}
int16_t CMOXMainlineOptions::GetAutoUpdateCheckInterval() const {
    return MOX_UNGOVERNED(GetAutoUpdateCheckInterval);
}
bool CMOXMainlineOptions::GetAutoUpdateProductNotifyEnabled() const {
    return MOX_UNGOVERNED(GetAutoUpdateProductNotifyEnabled);
}
int16_t CMOXMainlineOptions::GetAutoUpdateProductNotifyOption() const {
    return MOX_UNGOVERNED(GetAutoUpdateProductNotifyOption);
}
bool CMOXMainlineOptions::GetAutoUpdateBetaNotifyOption() const {
    return MOX_UNGOVERNED(GetAutoUpdateBetaNotifyOption);
}
const CZQString& CMOXMainlineOptions::GetAutoUpdateSendToAddress() const {
    return MOX_UNGOVERNED(GetAutoUpdateSendToAddress);
}
const CZQString& CMOXMainlineOptions::GetAutoUpdateReturnAddress() const {
    return MOX_UNGOVERNED(GetAutoUpdateReturnAddress);
}
const CZQString& CMOXMainlineOptions::GetHyperlinkHostname() const {
    return MOX_UNGOVERNED(GetHyperlinkHostname);
}
// Permission and minimum comment length for a state change have separate flags, so a mainline can
// take the permission from its own values and the length from the global record.
bool CMOXMainlineOptions::GetAllowStateChangeOnCheckin() const {
    return MOX_GOVERNED(kAllowStateChangeOnCheckin, GetAllowStateChangeOnCheckin);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForStateChange() const {
    return MOX_GOVERNED(kMinCommentLengthForStateChange, GetMinCommentLengthForStateChange);
}
int16_t CMOXMainlineOptions::GetMinDynamicCacheCount() const {
    return MOX_UNGOVERNED(GetMinDynamicCacheCount);
}
int16_t CMOXMainlineOptions::GetMaxDynamicCacheCount() const {
    return MOX_UNGOVERNED(GetMaxDynamicCacheCount);
}
int16_t CMOXMainlineOptions::GetDynamicCacheInactivityLimit() const {
    return MOX_UNGOVERNED(GetDynamicCacheInactivityLimit);
}
int16_t CMOXMainlineOptions::GetAlwaysCacheInactivityLimit() const {
    return MOX_UNGOVERNED(GetAlwaysCacheInactivityLimit);
}
int16_t CMOXMainlineOptions::GetStylesheetScanInterval() const {
    return MOX_UNGOVERNED(GetStylesheetScanInterval);
}
const CMOXFieldDisplayNameList& CMOXMainlineOptions::GetDisplayNameList() const {
    return MOX_UNGOVERNED(GetDisplayNameList);
}
// No flag applies, so an attached global record supplies the display name.
void CMOXMainlineOptions::GetDisplayNameValueByRecordID(uint32_t id, CZQString& out) const {
    if (m_global == nullptr)
        CMOXOptions::GetDisplayNameValueByRecordID(id, out);
    else
        m_global->GetDisplayNameValueByRecordID(id, out);
}
bool CMOXMainlineOptions::GetEnableAutomaticUpgrade() const {
    return MOX_UNGOVERNED(GetEnableAutomaticUpgrade);
}
int32_t CMOXMainlineOptions::GetSendEmailSslType() const { return MOX_UNGOVERNED(GetSendEmailSslType); }
const CZQString& CMOXMainlineOptions::GetActiveExternalIssuePluginUUID() const {
    return MOX_UNGOVERNED(GetActiveExternalIssuePluginUUID);
}
// Option, weekday and time of the purge have no flag. All three come from the global record when
// one is attached, so the schedule is not pieced together from two records.
int16_t CMOXMainlineOptions::GetPurgeOption() const { return MOX_UNGOVERNED(GetPurgeOption); }
int16_t CMOXMainlineOptions::GetPurgeDayOfWeek() const { return MOX_UNGOVERNED(GetPurgeDayOfWeek); }
const CVRDateTime& CMOXMainlineOptions::GetPurgeTimeOfDay() const {
    return MOX_UNGOVERNED(GetPurgeTimeOfDay);
}
// This limit and the delta limit share one flag, so overriding either means the mainline's own
// value is used for both.
uint32_t CMOXMainlineOptions::GetMaxFileSizeMB() const {
    return MOX_GOVERNED(kMaxFileSize, GetMaxFileSizeMB);
}
// Built on the virtual megabyte getter, so the override rule is applied there and need not be
// repeated. The same holds for GetDeltaMaxFileSize.
uint64_t CMOXMainlineOptions::GetMaxFileSize() const { return GetMaxFileSizeMB() * kBytesPerMB; }
uint32_t CMOXMainlineOptions::GetDeltaMaxFileSizeMB() const {
    return MOX_GOVERNED(kMaxFileSize, GetDeltaMaxFileSizeMB);
}
uint64_t CMOXMainlineOptions::GetDeltaMaxFileSize() const { return GetDeltaMaxFileSizeMB() * kBytesPerMB; }
// From here on each action's minimum length has a flag of its own. If a mainline overrides
// check-in with 10 while the global record says 0 for check-in and 5 for add, check-in asks for 10
// and add still for 5.
int16_t CMOXMainlineOptions::GetMinCommentLengthForCheckin() const {
    return MOX_GOVERNED(kMinCommentLengthForCheckin, GetMinCommentLengthForCheckin);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForAdd() const {
    return MOX_GOVERNED(kMinCommentLengthForAdd, GetMinCommentLengthForAdd);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForRename() const {
    return MOX_GOVERNED(kMinCommentLengthForRename, GetMinCommentLengthForRename);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForMove() const {
    return MOX_GOVERNED(kMinCommentLengthForMove, GetMinCommentLengthForMove);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForShare() const {
    return MOX_GOVERNED(kMinCommentLengthForShare, GetMinCommentLengthForShare);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForRemove() const {
    return MOX_GOVERNED(kMinCommentLengthForRemove, GetMinCommentLengthForRemove);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForRestore() const {
    return MOX_GOVERNED(kMinCommentLengthForRestore, GetMinCommentLengthForRestore);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForPromoteRebase() const {
    return MOX_GOVERNED(kMinCommentLengthForPromoteRebase, GetMinCommentLengthForPromoteRebase);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForDuplicateChanges() const {
    return MOX_GOVERNED(kMinCommentLengthForDuplicateChanges, GetMinCommentLengthForDuplicateChanges);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForLabel() const {
    return MOX_GOVERNED(kMinCommentLengthForLabel, GetMinCommentLengthForLabel);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForBranchActions() const {
    return MOX_GOVERNED(kMinCommentLengthForBranchActions, GetMinCommentLengthForBranchActions);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForCodeReviewNotes() const {
    return MOX_GOVERNED(kMinCommentLengthForCodeReviewNotes, GetMinCommentLengthForCodeReviewNotes);
}
int16_t CMOXMainlineOptions::GetMinCommentLengthForCodeReviewComments() const {
    return MOX_GOVERNED(kMinCommentLengthForCodeReviewComments, GetMinCommentLengthForCodeReviewComments);
}
// The four signature settings are governed separately, so a mainline can, for example, override
// the retry limit and keep the global testimony text.
bool CMOXMainlineOptions::GetESignatureUsernameRequired() const {
    return MOX_GOVERNED(kESignatureUsernameRequired, GetESignatureUsernameRequired);
}
bool CMOXMainlineOptions::GetESignatureMeaningRequired() const {
    return MOX_GOVERNED(kESignatureMeaningRequired, GetESignatureMeaningRequired);
}
int16_t CMOXMainlineOptions::GetESignatureMaxRetries() const {
    return MOX_GOVERNED(kESignatureMaxRetries, GetESignatureMaxRetries);
}
const CZQString& CMOXMainlineOptions::GetESignatureCertAndTestimony() const {
    return MOX_GOVERNED(kESignatureCertAndTestimony, GetESignatureCertAndTestimony);
}

#undef MOX_GOVERNED
#undef MOX_UNGOVERNED

// Stores into the mainline's own map and leaves the override flag alone. While a global record is
// attached and that flag is clear, the getters keep answering with the global map.
void CMOXMainlineOptions::SetFileExtensionToFileTypeList(const CFileExtensionToFileTypeList& list) {
    list.Clone(m_extensionMap);
}

// Copies the own map directly, without asking which record governs it, so a global map is never
// copied by mistake. The overload below does the same for a bare list.
void CMOXMainlineOptions::CloneExtensionToTypeListNoServerOptions(CMOXMainlineOptions& target) const {
    m_extensionMap.Clone(target.m_extensionMap);
}

void CMOXMainlineOptions::CloneExtensionToTypeListNoServerOptions(
    CFileExtensionToFileTypeList& target) const {
    m_extensionMap.Clone(target);
}

// ---------------------------------------------------------------------------

bool CMOXMainlineOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool withGlobal) const {
    // The order is own options, flags, the two mainline texts, then a byte that says whether a
    // global record follows. ReadMembersFromReqBuffer depends on it.
    CMOXOptions::WriteMembersToReqBuffer(buffer);
    m_overrides.WriteMembersToReqBuffer(buffer);
    buffer += m_mainlineName;
    buffer += m_mainlineText2;
    // A shared global record belongs to someone else and is never sent.
    const bool follows = withGlobal && m_global != nullptr && m_ownsGlobal;
    buffer += static_cast<unsigned char>(follows ? 1 : 0);
    // The qualified call writes the plain options form even if the global record is of a derived
    // class. The reader creates a plain CMOXOptions, so additional fields would put it out of
    // step.
    if (follows) m_global->CMOXOptions::WriteMembersToReqBuffer(buffer);
    return true;
}

// Each read runs even after an earlier one failed, because it stands before "&& ok". The result
// tells whether all succeeded; fields already stored are not rolled back.
bool CMOXMainlineOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXOptions::ReadMembersFromReqBuffer(buffer);
    ok = m_overrides.ReadMembersFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_mainlineName) && ok;
    ok = buffer.GetDetail(m_mainlineText2) && ok;
    unsigned char follows = 0;
    ok = buffer.GetDetail(&follows) && ok;
    // Whatever global record was attached before is dropped here, a shared one included. If the
    // buffer brings none, the record answers with its own values until SetGlobalServerOptions is
    // called again.
    DropGlobal();
    if (follows != 0) {
        // The unique_ptr holds the new record until reading is done, so an exception would not
        // leak it. It is attached as owned even when the read reported failure.
        auto global = std::make_unique<CMOXOptions>();
        ok = global->ReadMembersFromReqBuffer(buffer) && ok;
        m_global = global.release();
        m_ownsGlobal = true;
    }
    return ok;
}

// Only an owned global record is copied, and only on request; the target then owns a separate
// copy. A shared one is not carried over, so the target ends up with none, and any it had before
// is dropped.
void CMOXMainlineOptions::Clone(CMOXMainlineOptions& target, bool withGlobal) const {
    if (&target == this) return;
    CZQReqBuffer buffer(8192, 8192);
    WriteMembersToReqBuffer(buffer, withGlobal);
    buffer.ResetCursor();
    target.ReadMembersFromReqBuffer(buffer);
}

void CMOXMainlineOptions::SetGlobalServerOptions(CMOXOptions* global, bool owns) {
    // A record cannot answer through itself.
    if (global == this) return;
    // The old record is dropped only when the pointer changes. Dropping it for the same pointer
    // could delete the very record that is stored on the next line.
    if (global != m_global) DropGlobal();
    m_global = global;
    // Null never counts as owned, so passing null simply detaches the global record.
    m_ownsGlobal = global != nullptr && owns;
}

// Hands an owned global record to the caller, who must delete it. A shared one stays attached and
// null is returned, since it is not this object's to give away. After a successful call the
// mainline answers with its own values.
CMOXOptions* CMOXMainlineOptions::StealGlobalServerOptions() {
    if (!m_ownsGlobal) return nullptr;
    CMOXOptions* global = m_global;
    m_global = nullptr;
    m_ownsGlobal = false;
    return global;
}

// Compares the override flags and the stored own values, not what the getters would answer. The
// attached global record and the two mainline texts play no part, so two differently named
// mainlines can be equal.
bool CMOXMainlineOptions::IsEqualTo(const CMOXMainlineOptions& other) const {
    if (!m_overrides.IsEqualTo(other.m_overrides)) return false;
    const CMOXMainlineOptions& o = other;
    const bool valuesEqual =
        m_expandKeywords == o.m_expandKeywords && m_allowMultiUserCheckout == o.m_allowMultiUserCheckout &&
        m_allowCheckinWithoutCheckout == o.m_allowCheckinWithoutCheckout &&
        m_minimumCommentLength == o.m_minimumCommentLength &&
        m_allowStateChangeOnCheckin == o.m_allowStateChangeOnCheckin &&
        m_minCommentLengthForStateChange == o.m_minCommentLengthForStateChange &&
        m_minCommentLengthForCheckin == o.m_minCommentLengthForCheckin &&
        m_minCommentLengthForAdd == o.m_minCommentLengthForAdd &&
        m_minCommentLengthForRename == o.m_minCommentLengthForRename &&
        m_minCommentLengthForMove == o.m_minCommentLengthForMove &&
        m_minCommentLengthForShare == o.m_minCommentLengthForShare &&
        m_minCommentLengthForRemove == o.m_minCommentLengthForRemove &&
        m_minCommentLengthForRestore == o.m_minCommentLengthForRestore &&
        m_minCommentLengthForPromoteRebase == o.m_minCommentLengthForPromoteRebase &&
        m_minCommentLengthForDuplicateChanges == o.m_minCommentLengthForDuplicateChanges &&
        m_minCommentLengthForLabel == o.m_minCommentLengthForLabel &&
        m_minCommentLengthForBranchActions == o.m_minCommentLengthForBranchActions &&
        m_minCommentLengthForCodeReviewNotes == o.m_minCommentLengthForCodeReviewNotes &&
        m_minCommentLengthForCodeReviewComments == o.m_minCommentLengthForCodeReviewComments &&
        m_addAllTextAsUTF8 == o.m_addAllTextAsUTF8 && m_useUTF8ForAllText == o.m_useUTF8ForAllText &&
        m_utf8Encoding == o.m_utf8Encoding && m_utf16Encoding == o.m_utf16Encoding &&
        m_enableThumbnails == o.m_enableThumbnails && m_thumbnailX == o.m_thumbnailX &&
        m_thumbnailY == o.m_thumbnailY && m_maxFileSizeMB == o.m_maxFileSizeMB &&
        m_deltaMaxFileSizeMB == o.m_deltaMaxFileSizeMB && m_changelistUseOption == o.m_changelistUseOption &&
        m_retainHistoricalChangelists == o.m_retainHistoricalChangelists &&
        m_eSignatureUsernameRequired == o.m_eSignatureUsernameRequired &&
        m_eSignatureMeaningRequired == o.m_eSignatureMeaningRequired &&
        m_eSignatureMaxRetries == o.m_eSignatureMaxRetries &&
        m_eSignatureCertAndTestimony == o.m_eSignatureCertAndTestimony;
    if (!valuesEqual) return false;

    // The exclusion lists are compared as the texts their managers produce, extensions first and
    // then file and directory names.
    CZQString mine, theirs;
    m_exclusionManager.GetExcludedFileExtensions(mine);
    o.m_exclusionManager.GetExcludedFileExtensions(theirs);
    if (mine != theirs) return false;
    m_exclusionManager.GetExcludedFileAndDirNames(mine);
    o.m_exclusionManager.GetExcludedFileAndDirNames(theirs);
    if (mine != theirs) return false;

    const CFileExtensionToFileTypeList& a = m_extensionMap;
    const CFileExtensionToFileTypeList& b = o.m_extensionMap;
    // Maps of different size are unequal at once. Without this test a map holding A would match
    // one holding A and B, because the search below runs in one direction.
    if (a.GetCount() != b.GetCount()) return false;
    // Looks for each entry anywhere in the other map, so order does not matter: A, B equals B, A.
    for (uint32_t i = 1; i <= a.GetCount(); ++i) {
        const CFileExtensionToFileTypeItem* item = a.GetFileExtensionToFileTypeItemAt(i);
        bool found = false;
        for (uint32_t k = 1; k <= b.GetCount() && !found; ++k)
            found = item->IsEqualTo(*b.GetFileExtensionToFileTypeItemAt(k));
        if (!found) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The smallest wire form a mainline record can have (all texts and lists empty).
uint32_t MinMainlineBytes() {
    // Measured once, on first use, and kept for later calls. The size comes from the writer
    // itself, so it follows when fields are added to the wire form.
    static const uint32_t size = [] {
        CComputeDetailSizeReqBuffer measure;
        // A fresh record has no global record and the write is told to leave one out, so just the
        // byte saying that none follows is counted.
        CMOXMainlineOptions empty;
        // Cleared so that no text in this field can add to the measured size. Too large a minimum
        // would make the reader's bound refuse records that do fit.
        empty.m_superuserPasswd = CZQString();
        empty.WriteMembersToReqBuffer(measure, false);
        return measure.GetDetailLength();
    }();
    return size;
}

}  // namespace

CMOXMainlineOptionsList::~CMOXMainlineOptionsList() { EmptyListAndDeleteContents(); }

// Walks from the last position down to 1; the unsigned index ends the loop on reaching 0. Clear
// then discards the pointers, which no longer point to live records.
void CMOXMainlineOptionsList::EmptyListAndDeleteContents() {
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchOptionsAtNonConst(i);
    Clear();
}

// An owned global record travels inside its mainline record, a shared one does not. A receiver
// that wants the shared one back has to attach it with SetServerOptionsPtrs.
bool CMOXMainlineOptionsList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchOptionsAt(i)->WriteMembersToReqBuffer(buffer, true);
    return true;
}

// Records are appended to what the list already holds. A negative count is refused before anything
// is added.
bool CMOXMainlineOptionsList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The bound may be lower than the announced count. With 5 announced and 2 allowed, 2 records
    // are read and kept, and the final comparison returns false.
    uint32_t fit = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), MinMainlineBytes());
    EnsureSpaceForAdditionalItems(fit);
    for (uint32_t i = 0; i < fit; ++i) {
        auto options = std::make_unique<CMOXMainlineOptions>();
        // The record that failed is freed on return; those added before it stay in the list.
        if (!options->ReadMembersFromReqBuffer(buffer)) return false;
        AddOptionsToList(options.release());
    }
    return fit == static_cast<uint32_t>(count);
}

// The list owns the record from here on and deletes it when emptied. Null is refused, so the loops
// in this class can use each entry without testing it.
bool CMOXMainlineOptionsList::AddOptionsToList(CMOXMainlineOptions* options) {
    if (options == nullptr) return false;
    ZQAppendPtr(*this, options);
    return true;
}

const CMOXMainlineOptions* CMOXMainlineOptionsList::FetchOptionsAt(uint32_t index) const {
    return ZQPtrAt<CMOXMainlineOptions>(*this, index);
}

CMOXMainlineOptions* CMOXMainlineOptionsList::FetchOptionsAtNonConst(uint32_t index) {
    return ZQPtrAt<CMOXMainlineOptions>(*this, index);
}

// Attaches the same global record to each mainline as shared, so the caller must keep it alive as
// long as they use it. A mainline that owned a different global record deletes that one first.
// Null detaches them all.
void CMOXMainlineOptionsList::SetServerOptionsPtrs(CMOXOptions* global) {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        FetchOptionsAtNonConst(i)->SetGlobalServerOptions(global, false);
}

// Searches by mainline name or by the second text and returns the first match in list order, so a
// later duplicate is never found. The list still owns the result.
CMOXMainlineOptions* CMOXMainlineOptionsList::FindOptions(const CZQString& text, bool byName) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXMainlineOptions* options = ZQPtrAt<CMOXMainlineOptions>(*this, i);
        const CZQString& candidate = byName ? options->m_mainlineName : options->m_mainlineText2;
        if (candidate.Compare(text, true) == 0) return options;
    }
    return nullptr;
}

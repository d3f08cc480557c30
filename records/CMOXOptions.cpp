/*
 * Turns the options record into its wire form and back, field after field in one fixed order, and
 * answers questions from the options held: encodings, merging, exclusions, file types and display
 * names. Copying runs through the same write and read pair, so a field left out of either is lost
 * in copies as well as on the wire. Reading carries on past a failed field and reports one
 * combined result at the end. The validators and the extension splitter at the bottom work only on
 * the text they are given.
 */
#include "records/CMOXOptions.h"

#include <cstring>

#include "records/MOXWireLists.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reserved fields: this client sends back what it read, or these.
const char* const kReserved35Default = "MOX";
// Set by both constructors, unlike the two string defaults, which the variant without defaults
// leaves out.
constexpr uint16_t kReserved36Default = 1;
const char* const kDefaultNotificationAccountName = "Tavrin MOX";

// Field readers that keep the record's running result.
class FieldReader {
public:
    // Keeps a reference, not a copy. The nested lists read straight from the same buffer between
    // two Read calls, so the order of calls is the order of bytes.
    explicit FieldReader(CZQReqBuffer& buffer) : m_buffer(buffer) {}

    void Read(bool& value) {
        unsigned char byte = 0;
        // GetDetail stands left of && so that it runs even after an earlier failure. The other way
        // round, the first failure would skip the later reads.
        m_ok = m_buffer.GetDetail(&byte) && m_ok;
        // Any byte other than 0 counts as true, whereas writing produces just 0 or 1.
        value = byte != 0;
    }
    void Read(uint8_t& value) {
        unsigned char byte = 0;
        m_ok = m_buffer.GetDetail(&byte) && m_ok;
        value = byte;
    }
    void Read(int16_t& value) {
        // A local of the buffer's own type picks the matching GetDetail overload, and so the width
        // read. It starts at 0, which is the value stored if a failed read writes nothing.
        short v = 0;
        m_ok = m_buffer.GetDetail(&v) && m_ok;
        value = v;
    }
    void Read(uint16_t& value) {
        unsigned short v = 0;
        m_ok = m_buffer.GetDetail(&v) && m_ok;
        value = v;
    }
    void Read(int32_t& value) {
        int v = 0;
        m_ok = m_buffer.GetDetail(&v) && m_ok;
        value = v;
    }
    void Read(uint32_t& value) {
        unsigned int v = 0;
        m_ok = m_buffer.GetDetail(&v) && m_ok;
        value = v;
    }
    void Read(CZQString& value) { m_ok = m_buffer.GetDetail(value) && m_ok; }
    // A value out of the valid range reads as unset; only a short form fails.
    void Read(CVRDateTime& value) {
        uint32_t before = m_buffer.GetCursor();
        value.ReadFromReqBuffer(m_buffer);
        // Success is judged by how far the cursor moved: exactly one date's wire size. The date's
        // own validity therefore does not affect the record's result.
        m_ok = m_buffer.GetCursor() == before + CVRBaseDateTime::kWireSize && m_ok;
    }
    // Takes a success flag: true leaves the result as it was, false makes it fail for good. It
    // folds in the results of nested objects that read themselves.
    void Fail(bool ok) { m_ok = ok && m_ok; }
    bool Ok() const { return m_ok; }

private:
    CZQReqBuffer& m_buffer;
    bool m_ok = true;
};

// The casts in these helpers select the buffer's += overload, which fixes the width on the wire.
// Each must pair with the FieldReader overload that the member's type selects when reading.
void WriteBool(CZQReqBuffer& buffer, bool value) { buffer += static_cast<unsigned char>(value ? 1 : 0); }
void WriteI16(CZQReqBuffer& buffer, int16_t value) { buffer += static_cast<short>(value); }
void WriteU32(CZQReqBuffer& buffer, uint32_t value) { buffer += static_cast<unsigned int>(value); }

bool ContainsByte(const CZQString& text, char c) {
    // Goes by length, so a zero byte does not end the search. Comparing bytes is enough for the
    // ASCII characters searched here, as they do not occur inside a multi-byte UTF-8 character.
    const char* bytes = text.GetSafeStringPtr();
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if (bytes[i] == c) return true;
    return false;
}

// Message of a failed extension check, followed by the separator hint.
bool FailExtensions(CZQString* error, const char* message, const CZQString& separators) {
    // A null error means the caller wants only the verdict. A null message keeps the text already
    // in error and just adds the hint. The result is false in each case, so callers can return
    // this call directly.
    if (error == nullptr) return false;
    if (message != nullptr) *error = message;
    error->Append("\nUse '");
    error->Append(separators);
    error->Append("' as separator if there are multiple file extensions.");
    return false;
}

}  // namespace

CMOXOptions::CMOXOptions() : CMOXOptions(false) {}

// The flag skips the display names, the mail account name and one reserved field. The password and
// the other reserved field are set either way.
CMOXOptions::CMOXOptions(bool withoutDefaults) {
    m_superuserPasswd = TMOX_DEFAULT_ADMIN_PASSWORD;
    m_reserved36 = kReserved36Default;
    if (withoutDefaults) return;
    m_reserved35 = kReserved35Default;
    m_returnEmailName = kDefaultNotificationAccountName;
    m_displayNameList.AddDefaultNames();
}

// Builds an object with defaults first and then reads the other's wire form over it, so a member
// that is not part of the wire form would keep its default here.
CMOXOptions::CMOXOptions(const CMOXOptions& other) : CMOXOptions(false) { other.Clone(*this); }

CMOXOptions::~CMOXOptions() = default;

// Copies into the target rather than returning a new object, by writing this record to a buffer
// and reading it back. A new option is copied once both methods below handle it.
void CMOXOptions::Clone(CMOXOptions& target) const {
    if (&target == this) return;
    CZQReqBuffer buffer(4096, 4096);
    // The qualified calls run this class's versions even for a derived object, so the writing and
    // the reading side agree on the same set of fields.
    CMOXOptions::WriteMembersToReqBuffer(buffer);
    // One buffer serves both directions, so the cursor has to go back before the read.
    buffer.ResetCursor();
    target.CMOXOptions::ReadMembersFromReqBuffer(buffer);
}

// The fields carry no tags, so position alone identifies them. One that is added, dropped, moved
// or changed in width shifts everything after it. Change this method and ReadMembersFromReqBuffer
// together, and remember that the other end of the connection must know the same order.
bool CMOXOptions::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteI16(buffer, m_logLevelToServerDb);
    WriteI16(buffer, m_logLevelToNtLog);
    WriteI16(buffer, m_logLevelEmailNotification);
    buffer += m_logEmailNotificationAddress;
    WriteBool(buffer, m_enableSMTP);
    WriteBool(buffer, m_oneMsgPerSMTPConnection);
    buffer += m_smtpHost;
    buffer += m_smtpUsername;
    buffer += m_smtpPassword;
    WriteBool(buffer, m_pauseSMTP);
    buffer += m_logReturnEmailAddress;
    WriteBool(buffer, m_writeAllInfoToStartupLog);
    WriteBool(buffer, m_warnIfNotStartedAsNTService);
    WriteBool(buffer, m_expandKeywords);
    WriteBool(buffer, m_allowMultiUserCheckout);
    buffer += m_reserved16;
    WriteBool(buffer, m_enableVUDurIntegration);
    WriteBool(buffer, m_encryptCommunications);
    WriteBool(buffer, m_rsaKeyExchange);
    buffer += m_serverPublicKey;
    WriteBool(buffer, m_compressArchiveFiles);
    WriteI16(buffer, m_minimumCommentLength);
    WriteBool(buffer, m_useGuiffyForAutomerge);
    WriteI16(buffer, m_jvmHeapSizeMB);
    WriteBool(buffer, m_guiffyIgnoreCase);
    WriteBool(buffer, m_guiffyIgnoreWhitespace);
    WriteBool(buffer, m_guiffyIgnoreBlankLines);
    WriteU32(buffer, m_guiffyTabSize);
    WriteU32(buffer, m_guiffyIgnoreColumn1Start);
    WriteU32(buffer, m_guiffyIgnoreColumn1Stop);
    WriteU32(buffer, m_guiffyIgnoreColumn2Start);
    WriteU32(buffer, m_guiffyIgnoreColumn2Stop);
    buffer += m_guiffyIgnoreRegEx;
    buffer += m_superuserPasswd;
    buffer += m_reserved35;
    buffer += static_cast<unsigned short>(m_reserved36);
    buffer += m_reserved37;
    WriteI16(buffer, m_cacheRefreshRate);
    WriteI16(buffer, m_returnAddressOption);
    buffer += m_returnEmailName;
    buffer += m_returnEmailAddress;
    WriteBool(buffer, m_addAllTextAsUTF8);
    WriteBool(buffer, m_useUTF8ForAllText);
    buffer += m_utf8Encoding;
    buffer += m_utf16Encoding;
    WriteI16(buffer, m_changelistUseOption);
    WriteBool(buffer, m_retainHistoricalChangelists);
    // Nested objects write their own form in the middle of the record, and the reader must call
    // them at this same point.
    m_exclusionManager.WriteMembersToReqBuffer(buffer);
    m_extensionMap.WriteToReqBuffer(buffer);
    WriteBool(buffer, m_enableThumbnails);
    WriteI16(buffer, m_thumbnailX);
    WriteI16(buffer, m_thumbnailY);
    WriteI16(buffer, m_thumbnailCompressionLevel);
    WriteBool(buffer, m_sendMailOnFailedLogon);
    m_updateLastCheck.WriteToReqBuffer(buffer);
    buffer += m_updateCurrentVersion;
    buffer += m_updateAvailableVersion;
    buffer += m_updateAvailableBetaVersion;
    buffer += m_updateReleaseNotes;
    buffer += m_updateErrorMessage;
    buffer += static_cast<unsigned char>(m_updatesAreCritical);
    WriteBool(buffer, m_autoUpdateCheckEnabled);
    WriteI16(buffer, m_autoUpdateCheckInterval);
    WriteBool(buffer, m_autoUpdateProductNotifyEnabled);
    WriteI16(buffer, m_autoUpdateProductNotifyOption);
    // One byte, unlike the notify option just above it, which is an i16.
    WriteBool(buffer, m_autoUpdateBetaNotifyOption);
    buffer += m_autoUpdateSendToAddress;
    buffer += m_autoUpdateReturnAddress;
    buffer += m_hyperlinkHostname;
    WriteBool(buffer, m_allowStateChangeOnCheckin);
    WriteI16(buffer, m_minCommentLengthForStateChange);
    WriteBool(buffer, m_allowCheckinWithoutCheckout);
    WriteI16(buffer, m_minDynamicCacheCount);
    WriteI16(buffer, m_maxDynamicCacheCount);
    WriteI16(buffer, m_dynamicCacheInactivityLimit);
    WriteI16(buffer, m_alwaysCacheInactivityLimit);
    WriteI16(buffer, m_stylesheetScanInterval);
    m_displayNameList.WriteToReqBuffer(buffer);
    WriteBool(buffer, m_enableAutomaticUpgrade);
    // Unsigned, because ports go up to 65535: 40000 sent through WriteI16 would turn into -25536.
    buffer += static_cast<unsigned short>(m_smtpPort);
    buffer += static_cast<int>(m_sendEmailSslType);
    buffer += m_activeExternalIssuePluginUUID;
    WriteI16(buffer, m_purgeOption);
    WriteI16(buffer, m_purgeDayOfWeek);
    m_purgeTimeOfDay.WriteToReqBuffer(buffer);
    WriteU32(buffer, m_maxFileSizeMB);
    WriteU32(buffer, m_deltaMaxFileSizeMB);
    WriteI16(buffer, m_minCommentLengthForCheckin);
    WriteI16(buffer, m_minCommentLengthForAdd);
    WriteI16(buffer, m_minCommentLengthForRename);
    WriteI16(buffer, m_minCommentLengthForMove);
    WriteI16(buffer, m_minCommentLengthForShare);
    WriteI16(buffer, m_minCommentLengthForRemove);
    WriteI16(buffer, m_minCommentLengthForRestore);
    WriteI16(buffer, m_minCommentLengthForPromoteRebase);
    WriteI16(buffer, m_minCommentLengthForDuplicateChanges);
    WriteI16(buffer, m_minCommentLengthForLabel);
    WriteI16(buffer, m_minCommentLengthForBranchActions);
    WriteI16(buffer, m_minCommentLengthForCodeReviewNotes);
    WriteI16(buffer, m_minCommentLengthForCodeReviewComments);
    WriteBool(buffer, m_eSignatureUsernameRequired);
    WriteBool(buffer, m_eSignatureMeaningRequired);
    WriteI16(buffer, m_eSignatureMaxRetries);
    buffer += m_eSignatureCertAndTestimony;
    return true;
}

// Does not stop at the first failure and does not restore old values, so after false the object
// may hold a mix of new, zeroed and earlier fields. The order mirrors WriteMembersToReqBuffer line
// by line.
bool CMOXOptions::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    FieldReader r(buffer);
    r.Read(m_logLevelToServerDb);
    r.Read(m_logLevelToNtLog);
    r.Read(m_logLevelEmailNotification);
    r.Read(m_logEmailNotificationAddress);
    r.Read(m_enableSMTP);
    r.Read(m_oneMsgPerSMTPConnection);
    r.Read(m_smtpHost);
    r.Read(m_smtpUsername);
    r.Read(m_smtpPassword);
    r.Read(m_pauseSMTP);
    r.Read(m_logReturnEmailAddress);
    r.Read(m_writeAllInfoToStartupLog);
    r.Read(m_warnIfNotStartedAsNTService);
    r.Read(m_expandKeywords);
    r.Read(m_allowMultiUserCheckout);
    r.Read(m_reserved16);
    r.Read(m_enableVUDurIntegration);
    r.Read(m_encryptCommunications);
    r.Read(m_rsaKeyExchange);
    r.Read(m_serverPublicKey);
    r.Read(m_compressArchiveFiles);
    r.Read(m_minimumCommentLength);
    r.Read(m_useGuiffyForAutomerge);
    r.Read(m_jvmHeapSizeMB);
    r.Read(m_guiffyIgnoreCase);
    r.Read(m_guiffyIgnoreWhitespace);
    r.Read(m_guiffyIgnoreBlankLines);
    r.Read(m_guiffyTabSize);
    r.Read(m_guiffyIgnoreColumn1Start);
    r.Read(m_guiffyIgnoreColumn1Stop);
    r.Read(m_guiffyIgnoreColumn2Start);
    r.Read(m_guiffyIgnoreColumn2Stop);
    r.Read(m_guiffyIgnoreRegEx);
    r.Read(m_superuserPasswd);
    r.Read(m_reserved35);
    r.Read(m_reserved36);
    r.Read(m_reserved37);
    r.Read(m_cacheRefreshRate);
    r.Read(m_returnAddressOption);
    r.Read(m_returnEmailName);
    r.Read(m_returnEmailAddress);
    r.Read(m_addAllTextAsUTF8);
    r.Read(m_useUTF8ForAllText);
    r.Read(m_utf8Encoding);
    r.Read(m_utf16Encoding);
    r.Read(m_changelistUseOption);
    r.Read(m_retainHistoricalChangelists);
    // The nested read is an argument, so it is carried out before Fail looks at the result, even
    // if an earlier field has failed.
    r.Fail(m_exclusionManager.ReadMembersFromReqBuffer(buffer));
    r.Fail(m_extensionMap.ReadFromReqBuffer(buffer));
    r.Read(m_enableThumbnails);
    r.Read(m_thumbnailX);
    r.Read(m_thumbnailY);
    r.Read(m_thumbnailCompressionLevel);
    r.Read(m_sendMailOnFailedLogon);
    r.Read(m_updateLastCheck);
    r.Read(m_updateCurrentVersion);
    r.Read(m_updateAvailableVersion);
    r.Read(m_updateAvailableBetaVersion);
    r.Read(m_updateReleaseNotes);
    r.Read(m_updateErrorMessage);
    r.Read(m_updatesAreCritical);
    r.Read(m_autoUpdateCheckEnabled);
    r.Read(m_autoUpdateCheckInterval);
    r.Read(m_autoUpdateProductNotifyEnabled);
    r.Read(m_autoUpdateProductNotifyOption);
    r.Read(m_autoUpdateBetaNotifyOption);
    r.Read(m_autoUpdateSendToAddress);
    r.Read(m_autoUpdateReturnAddress);
    r.Read(m_hyperlinkHostname);
    r.Read(m_allowStateChangeOnCheckin);
    r.Read(m_minCommentLengthForStateChange);
    r.Read(m_allowCheckinWithoutCheckout);
    r.Read(m_minDynamicCacheCount);
    r.Read(m_maxDynamicCacheCount);
    r.Read(m_dynamicCacheInactivityLimit);
    r.Read(m_alwaysCacheInactivityLimit);
    r.Read(m_stylesheetScanInterval);
    r.Fail(m_displayNameList.ReadFromReqBuffer(buffer));
    r.Read(m_enableAutomaticUpgrade);
    r.Read(m_smtpPort);
    r.Read(m_sendEmailSslType);
    r.Read(m_activeExternalIssuePluginUUID);
    r.Read(m_purgeOption);
    r.Read(m_purgeDayOfWeek);
    r.Read(m_purgeTimeOfDay);
    r.Read(m_maxFileSizeMB);
    r.Read(m_deltaMaxFileSizeMB);
    r.Read(m_minCommentLengthForCheckin);
    r.Read(m_minCommentLengthForAdd);
    r.Read(m_minCommentLengthForRename);
    r.Read(m_minCommentLengthForMove);
    r.Read(m_minCommentLengthForShare);
    r.Read(m_minCommentLengthForRemove);
    r.Read(m_minCommentLengthForRestore);
    r.Read(m_minCommentLengthForPromoteRebase);
    r.Read(m_minCommentLengthForDuplicateChanges);
    r.Read(m_minCommentLengthForLabel);
    r.Read(m_minCommentLengthForBranchActions);
    r.Read(m_minCommentLengthForCodeReviewNotes);
    r.Read(m_minCommentLengthForCodeReviewComments);
    r.Read(m_eSignatureUsernameRequired);
    r.Read(m_eSignatureMeaningRequired);
    r.Read(m_eSignatureMaxRetries);
    r.Read(m_eSignatureCertAndTestimony);
    return r.Ok();
}

// ---------------------------------------------------------------------------

bool CMOXOptions::GetEncodingForFileType(int16_t fileType, CZQString& out) const {
    // True with an empty encoding and false are different answers: the first is a text type with
    // no encoding to apply, the second a type that is not handled here, for which out stays
    // untouched.
    switch (fileType) {
        case 2:  // Text
        case 8:  // Text CR/LF
        case 9:  // Text LF
            // Plain text types take the UTF-8 encoding only when the option for all text is on;
            // the UTF-8 types below take it regardless.
            if (!GetUseUTF8ForAllText()) {
                out = CZQString();
                return true;
            }
            out = GetUTF8_Encoding();
            return true;
        case 5:   // UTF-8 Text
        case 10:  // UTF-8 Text CR/LF
        case 11:  // UTF-8 Text LF
            out = GetUTF8_Encoding();
            return true;
        case 6:  // UTF-16 Text
            out = GetUTF16_Encoding();
            // An empty string is what plain text gets when the UTF-8 option is off, so a UTF-16
            // type without a configured encoding returns a visible marker instead.
            if (out.IsEmpty()) out = "UndefinedUTF-16";
            return true;
        default:
            return false;
    }
}

bool CMOXOptions::CanAutoMergeFileType(int16_t fileType) const {
    // The same seven types for which GetEncodingForFileType returns true. A new text type has to
    // be added to both switches.
    switch (fileType) {
        case 2:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
            return true;
        default:
            return false;
    }
}

// This and the next queries pass straight through to the exclusion manager and the extension map,
// which are read and written as part of this record, so their answers change with each read.
void CMOXOptions::GetExcludedFileExtensions(CZQString& out) const {
    m_exclusionManager.GetExcludedFileExtensions(out);
}

void CMOXOptions::GetExcludedFileAndDirNames(CZQString& out) const {
    m_exclusionManager.GetExcludedFileAndDirNames(out);
}

bool CMOXOptions::ShouldFileBeExcludedOnAdd(const CZQString& name) const {
    return m_exclusionManager.ShouldFileBeExcludedOnAdd(name);
}

bool CMOXOptions::ShouldDirectoryBeExcludedOnAdd(const CZQString& name) const {
    return m_exclusionManager.ShouldDirectoryBeExcludedOnAdd(name);
}

int32_t CMOXOptions::GetFileTypeForFile(const char* fileName) const {
    return m_extensionMap.GetFileTypeForFile(fileName);
}

int32_t CMOXOptions::GetFileTypeForFile(const CZQString& fileName) const {
    return m_extensionMap.GetFileTypeForFile(fileName);
}

void CMOXOptions::GetFileExtensionsForFileType(int32_t fileType, CZQString& out) const {
    m_extensionMap.GetFileExtensionsForFileType(fileType, out);
}

void CMOXOptions::GetDisplayNameValueByRecordID(uint32_t id, CZQString& out) const {
    // Cleared first, so an id found neither in the list nor among the built-in terms gives an
    // empty name.
    out = CZQString();
    // An entry in the list wins even if its name is empty; the default name is used only when
    // there is no entry at all.
    if (const CMOXFieldDisplayName* entry = GetDisplayNameList().GetDisplayNameByID(id)) {
        out = entry->m_displayName;
        return;
    }
    if (const MOXRenamableTerm* term = FindMOXRenamableTerm(id)) out = term->defaultName;
}

void CMOXOptions::SetDisplayNameValue(uint32_t id, const CZQString& name) {
    CMOXFieldDisplayName* entry = m_displayNameList.GetDisplayNameByID(id);
    // A missing entry is added with an empty name and then named by the same assignment as an
    // existing one. The pointer is used after the add, so this relies on the list keeping that
    // very object.
    if (entry == nullptr) {
        entry = new CMOXFieldDisplayName(id, CZQString());
        m_displayNameList.AddDisplayName(entry);
    }
    entry->m_displayName = name;
}

// ---------------------------------------------------------------------------
// Validators

bool CMOXOptions::CheckForInvalidFileCharacters(const CZQString& text, CZQString* error,
                                                CZQString separators) {
    // The star is left out because patterns such as "*.cpp" need it. Of ':', ';' and ',' those
    // that do not serve as separators are added: with "," as separator "a:b" is refused, with ":;"
    // it passes but "a,b" does not.
    CZQString forbidden("\\/?\"<>|");
    for (char c : {':', ';', ','})
        if (!ContainsByte(separators, c)) forbidden.Append(c);
    const char* bytes = forbidden.GetSafeStringPtr();
    for (uint32_t i = 0; i < forbidden.GetLength(); ++i) {
        if (!ContainsByte(text, bytes[i])) continue;
        if (error != nullptr) {
            *error = "Cannot contain one or more of the following characters: ";
            // Names the whole forbidden set, not the character that was found, so the message also
            // reflects the current separators.
            error->Append(forbidden);
        }
        return false;
    }
    return true;
}

bool CMOXOptions::IsFileExtensionsStringValid(const CZQString& text, CZQString* error, CZQString separators) {
    // An empty list of extensions is valid and leaves error untouched.
    if (text.IsEmpty()) return true;
    // The check has already put its message into error, so null is passed to keep it and add only
    // the hint.
    if (!CheckForInvalidFileCharacters(text, error, separators))
        return FailExtensions(error, nullptr, separators);
    const char* s = text.GetSafeStringPtr();
    const uint32_t length = text.GetLength();
    const bool commaOnly = separators == ",";
    auto isSeparator = [&](char c) { return ContainsByte(separators, c); };
    uint32_t i = 0;
    // Each round handles one pattern. For "*.cpp;*.h" with ";" the first round starts at 0 and
    // ends on the separator at 5, the second starts at 6 and ends at 9, the length, and the next
    // returns true.
    for (;;) {
        while (i < length && isSeparator(s[i])) ++i;
        // Reaching the end between patterns is the normal way out, so leading, doubled and
        // trailing separators are all accepted.
        if (i >= length) return true;
        // Blanks are skipped only in front of a pattern. After the dot a blank that is not a
        // separator counts as part of the extension.
        if (s[i] == ' ') {
            ++i;
            continue;
        }
        if (s[i] != '*') return FailExtensions(error, "File extension should start with a '*'", separators);
        // A lone star is accepted as the last thing in the text, and this test also keeps the next
        // line from reading past the end. "*;*.c" is refused, since ';' follows the star.
        if (i + 1 == length) return true;
        if (s[i + 1] != '.')
            return FailExtensions(error, "First character after '*' must be a '.'", separators);
        // A pattern with nothing after the dot passes only if the separators are exactly ",":
        // "*.,*.h" is valid there, while "*.;*.h" with ";" is not. The length test must come
        // before the byte is read.
        if (i + 2 == length || isSeparator(s[i + 2])) {
            if (!commaOnly)
                return FailExtensions(
                    error, "First character after '.' is either missing or contains either a ':' or '*'.",
                    separators);
            // Lands on the separator or the end, which the top of the loop then handles.
            i += 2;
            continue;
        }
        // The first character of the extension may be anything.
        uint32_t j = i + 3;
        // Starts one past the first character, so "*.*" passes, while "*.tar.gz" fails at its
        // second dot.
        for (; j < length && !isSeparator(s[j]); ++j) {
            if (s[j] == '.')
                return FailExtensions(error, "File extensions cannot have multiple '.'.", separators);
            if (s[j] == '*') return FailExtensions(error, "File extension cannot have '*'.", separators);
        }
        i = j;
    }
}

bool CMOXOptions::IsFileNameExclusionsStringValid(const CZQString& text, CZQString* error,
                                                  CZQString separators) {
    // Names need no particular shape, so only the forbidden characters count: "*.tmp" and an empty
    // text both pass. On failure the hint is added behind the message already in error.
    if (CheckForInvalidFileCharacters(text, error, separators)) return true;
    if (error != nullptr) {
        error->Append("\nUse '");
        error->Append(separators);
        error->Append("' as separator if there are multiple file names.");
    }
    return false;
}

void ConvertFileExtensionStringToFileExtensionList(const CZQString& text, CZQStringList& list) {
    // The result replaces what the list held, even when the text turns out to contain no token.
    if (list.GetCount() != 0) list.EmptyListAndDeleteContents();
    // Only the first token is also cut at tabs and line breaks.
    static const char* const kFirstDelimiters = " ,:;.*\t\r\n";
    static const char* const kLaterDelimiters = " ,:;.*";
    const char* s = text.GetSafeStringPtr();
    const uint32_t length = text.GetLength();
    const char* delimiters = kFirstDelimiters;
    // strchr also finds the terminating zero, so without the first test a zero byte in the text
    // would count as a delimiter. The set is captured by reference, which lets the change at the
    // end of the loop take effect.
    auto isDelimiter = [&](char c) { return c != '\0' && std::strchr(delimiters, c) != nullptr; };
    uint32_t i = 0;
    while (i < length) {
        while (i < length && isDelimiter(s[i])) ++i;
        // Only delimiters were left, so trailing ones produce no empty token.
        if (i >= length) break;
        uint32_t start = i;
        while (i < length && !isDelimiter(s[i])) ++i;
        CZQString token;
        // The token is a slice of the text without its own terminator, so its length is passed.
        // Star and dot are delimiters: "*.cpp;*.h" gives "cpp" and "h", and "*.tar.gz" gives "tar"
        // and "gz".
        token.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s + start), i - start);
        list.AddStringToList(token);
        // The delimiter that ended the token is consumed with it.
        if (i < length) ++i;
        // Example: for a, tab, b, tab, c the first token is "a", and the rest stays together as
        // one token with the tab inside.
        delimiters = kLaterDelimiters;
    }
}

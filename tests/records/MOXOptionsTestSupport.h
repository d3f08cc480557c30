// Shared by the server options tests: an independent decoder of the options
// record's wire form (one text per field, by field number) and a filler that
// gives every field a value different from its default.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "records/CMOXOptions.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace moxopts {

inline std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Wire type of each field, 1-based: h i16, w u16, i i32, u u32, b u8,
// s string, d date-time, M extension map (fields 50 to 52), N display names.
constexpr const char kFieldTypes[] =
    "hhhsbbsssb"
    "sbbbbsbbbs"
    "bhbhbbbuuu"
    "uussswshhs"
    "sbbsshbssM"
    "--bhhhbdss"
    "sssbbhbhbs"
    "ssbhbhhhhh"
    "Nbwishhduu"
    "hhhhhhhhhh"
    "hhhbbhs";
constexpr int kFieldCount = 107;
static_assert(sizeof(kFieldTypes) == kFieldCount + 1, "one type per field");

// Field texts indexed 1..107 (index 0 unused); ok false when the form was short.
struct Decoded {
    std::vector<std::string> fields = std::vector<std::string>(kFieldCount + 1);
    bool ok = true;
};

// Decodes fields 1 up to (not including) stopBefore.
inline Decoded DecodeOptions(CZQReqBuffer& b, int stopBefore = kFieldCount + 1) {
    Decoded d;
    auto str = [&]() {
        CZQString s;
        d.ok = b.GetDetail(s) && d.ok;
        return S(s);
    };
    auto u32 = [&]() {
        unsigned int v = 0;
        d.ok = b.GetDetail(&v) && d.ok;
        return v;
    };
    for (int f = 1; f <= kFieldCount && f < stopBefore; ++f) {
        std::string& out = d.fields[f];
        switch (kFieldTypes[f - 1]) {
            case 'h': {
                short v = 0;
                d.ok = b.GetDetail(&v) && d.ok;
                out = std::to_string(v);
                break;
            }
            case 'w': {
                unsigned short v = 0;
                d.ok = b.GetDetail(&v) && d.ok;
                out = std::to_string(v);
                break;
            }
            case 'i': {
                int v = 0;
                d.ok = b.GetDetail(&v) && d.ok;
                out = std::to_string(v);
                break;
            }
            case 'u':
                out = std::to_string(u32());
                break;
            case 'b': {
                unsigned char v = 0;
                d.ok = b.GetDetail(&v) && d.ok;
                out = std::to_string(v);
                break;
            }
            case 's':
                out = str();
                break;
            case 'd': {
                unsigned char set = 0;
                double seconds = 0;
                d.ok = b.GetDetail(&set) && d.ok;
                d.ok = b.GetDetail(&seconds) && d.ok;
                char text[64];
                std::snprintf(text, sizeof text, "%u:%.1f", set, seconds);
                out = text;
                break;
            }
            case 'M': {
                uint32_t n = u32();
                out = "[";
                for (uint32_t i = 0; i < n && d.ok; ++i) {
                    std::string ext = str();
                    int type = 0;
                    d.ok = b.GetDetail(&type) && d.ok;
                    out += ext + "=" + std::to_string(type) + ";";
                }
                out += "]";
                break;
            }
            case 'N': {
                uint32_t n = u32();
                out = "[";
                for (uint32_t i = 0; i < n && d.ok; ++i) {
                    uint32_t id = u32();
                    out += std::to_string(id) + "=" + str() + ";";
                }
                out += "]";
                break;
            }
            default:
                break;  // fields 51 and 52 travel inside the map
        }
    }
    return d;
}

inline Decoded DecodeWritten(const CMOXOptions& o) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    Decoded d = DecodeOptions(b);
    d.ok = d.ok && b.GetRemaining() == 0;
    return d;
}

// Byte offset (after the header) at which a field of o's written form starts.
inline size_t FieldOffset(const CMOXOptions& o, int field) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    DecodeOptions(b, field);
    return b.GetCursor() - CZQReqBuffer::kHeaderSize;
}

// Every field away from its default, every value distinct within its type.
inline void FillNonDefault(CMOXOptions& o) {
    o.m_logLevelToServerDb = 1;
    o.m_logLevelToNtLog = 2;
    o.m_logLevelEmailNotification = 3;
    o.m_logEmailNotificationAddress = "log@example.com";
    o.m_enableSMTP = true;
    o.m_oneMsgPerSMTPConnection = true;
    o.m_smtpHost = "smtp.example.com";
    o.m_smtpUsername = "mailer";
    o.m_smtpPassword = "s3cret";
    o.m_pauseSMTP = true;
    o.m_logReturnEmailAddress = "return@example.com";
    o.m_writeAllInfoToStartupLog = true;
    o.m_warnIfNotStartedAsNTService = false;
    o.m_expandKeywords = true;
    o.m_allowMultiUserCheckout = false;
    o.m_reserved16 = "r16";
    o.m_enableVUDurIntegration = true;
    o.m_encryptCommunications = false;
    o.m_rsaKeyExchange = true;
    o.m_serverPublicKey = "PUBLICKEY";
    o.m_compressArchiveFiles = true;
    o.m_minimumCommentLength = 4;
    o.m_useGuiffyForAutomerge = true;
    o.m_jvmHeapSizeMB = 512;
    o.m_guiffyIgnoreCase = true;
    o.m_guiffyIgnoreWhitespace = true;
    o.m_guiffyIgnoreBlankLines = true;
    o.m_guiffyTabSize = 4;
    o.m_guiffyIgnoreColumn1Start = 11;
    o.m_guiffyIgnoreColumn1Stop = 12;
    o.m_guiffyIgnoreColumn2Start = 13;
    o.m_guiffyIgnoreColumn2Stop = 14;
    o.m_guiffyIgnoreRegEx = "^#.*$";
    o.m_superuserPasswd = "Adm1nPass";
    o.m_reserved35 = "r35";
    o.m_reserved36 = 0xBEEF;
    o.m_reserved37 = "r37";
    o.m_cacheRefreshRate = 5;
    o.m_returnAddressOption = 2;
    o.m_returnEmailName = "Build Bot";
    o.m_returnEmailAddress = "bot@example.com";
    o.m_addAllTextAsUTF8 = true;
    o.m_useUTF8ForAllText = true;
    o.m_utf8Encoding = "UTF-8";
    o.m_utf16Encoding = "UTF-16LE";
    o.m_changelistUseOption = 1;
    o.m_retainHistoricalChangelists = false;
    o.m_exclusionManager.SetExcludedFileExtensions("*.obj;*.ncb");
    o.m_exclusionManager.SetExcludedFileAndDirNames("_notes;.DS_Store");
    o.m_extensionMap.SetFileExtensionsForFileType(2, "*.c;*.h");
    o.m_extensionMap.SetFileExtensionsForFileType(3, "*.png");
    o.m_enableThumbnails = false;
    o.m_thumbnailX = 64;
    o.m_thumbnailY = 96;
    o.m_thumbnailCompressionLevel = 50;
    o.m_sendMailOnFailedLogon = true;
    o.m_updateLastCheck = CVRDateTime(2026, 3, 4, 5, 6, 7);
    o.m_updateCurrentVersion = "8.1.0";
    o.m_updateAvailableVersion = "8.2.0";
    o.m_updateAvailableBetaVersion = "9.0b1";
    o.m_updateReleaseNotes = "Notes \xC3\xA9t\xC3\xA9";
    o.m_updateErrorMessage = "no route";
    o.m_updatesAreCritical = 2;  // a byte, not a flag
    o.m_autoUpdateCheckEnabled = false;
    o.m_autoUpdateCheckInterval = 52;
    o.m_autoUpdateProductNotifyEnabled = true;
    o.m_autoUpdateProductNotifyOption = 3;
    o.m_autoUpdateBetaNotifyOption = true;
    o.m_autoUpdateSendToAddress = "updates@example.com";
    o.m_autoUpdateReturnAddress = "noreply@example.com";
    o.m_hyperlinkHostname = "mox.example.com";
    o.m_allowStateChangeOnCheckin = false;
    o.m_minCommentLengthForStateChange = 6;
    o.m_allowCheckinWithoutCheckout = true;
    o.m_minDynamicCacheCount = 7;
    o.m_maxDynamicCacheCount = 70;
    o.m_dynamicCacheInactivityLimit = 30;
    o.m_alwaysCacheInactivityLimit = 0;
    o.m_stylesheetScanInterval = 60;
    o.m_displayNameList.EmptyListAndDeleteContents();
    o.SetDisplayNameValue(26002, "defect");
    o.SetDisplayNameValue(26001, "Defect");
    o.m_enableAutomaticUpgrade = false;
    o.m_smtpPort = 587;
    o.m_sendEmailSslType = 6;
    o.m_activeExternalIssuePluginUUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    o.m_purgeOption = 1;
    o.m_purgeDayOfWeek = 0;
    o.m_purgeTimeOfDay = CVRDateTime(2001, 1, 1, 23, 30, 0);
    o.m_maxFileSizeMB = 99999;
    o.m_deltaMaxFileSizeMB = 2000;
    o.m_minCommentLengthForCheckin = 101;
    o.m_minCommentLengthForAdd = 102;
    o.m_minCommentLengthForRename = 103;
    o.m_minCommentLengthForMove = 104;
    o.m_minCommentLengthForShare = 105;
    o.m_minCommentLengthForRemove = 106;
    o.m_minCommentLengthForRestore = 107;
    o.m_minCommentLengthForPromoteRebase = 108;
    o.m_minCommentLengthForDuplicateChanges = 109;
    o.m_minCommentLengthForLabel = 110;
    o.m_minCommentLengthForBranchActions = 111;
    o.m_minCommentLengthForCodeReviewNotes = 112;
    o.m_minCommentLengthForCodeReviewComments = 4096;
    o.m_eSignatureUsernameRequired = true;
    o.m_eSignatureMeaningRequired = true;
    o.m_eSignatureMaxRetries = 0;
    o.m_eSignatureCertAndTestimony = "I certify this change.";
}

}  // namespace moxopts

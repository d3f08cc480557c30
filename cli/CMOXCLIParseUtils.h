// CMOXCLIParseUtils: the option-value parsers shared by every command (each
// appends its error text to the caller's error string and returns false on
// bad input), the console prompts, and the texts of promote/rebase results.
#pragma once

#include <string>

#include <cstdint>

#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"
#include "foundation/text/CZQString.h"

class CZQStringList;
class CZQFile;
class LArray;
class CVRDateTime;
class CMOXDateTimeMediator;
class CMOXBranchTemplate;
class CAdvDynamicArray;
class CPermissions;

// Minimum comment lengths per action, in the order of the option's keywords:
// Checkin, Add, Rename, Move, Share, Remove, Restore, PromoteRebase,
// DuplicateChanges, Label, StateChange, BranchActions, CodeReviewNotes,
// CodeReviewComments.
struct CMOXMinCommentLengths {
    static constexpr int kCount = 14;
    bool set[kCount] = {};
    int16_t length[kCount] = {};
};

class CMOXCLIParseUtils {
public:
    CMOXCLIParseUtils() = default;
    virtual ~CMOXCLIParseUtils();

    // ---- quoting ----
    static bool RemoveOutQuote(const CZQString& in, CZQString& out);
    static bool StripDoubleQuotePair(const CZQString& in, CZQString& out);

    // ---- plain values ----
    static bool ParseString(const CZQString& value, const char* name, CZQString& out, CZQString& error,
                            bool allowEmpty = false);
    static bool ParseRepository(const CZQString& value, const char* name, CZQString& out, CZQString& error,
                                bool normalize = true);
    static bool ParseDir(const CZQString& value, const char* name, CZQString& out, CZQString& error);
    // A file or repository argument of the file commands: back-slashes become
    // slashes, then it is checked as a repository path and appended to items.
    static bool ParseFileOrRepositoryItem(const CZQString& arg, CZQStringList& items, CZQString& error);
    static bool ParseRepositoryList(const CZQString& value, const char* name, CZQStringList& list,
                                    CZQString& error, bool normalize = true);
    static bool ParseLongNumber(const CZQString& value, const char* name, long& out, CZQString& error);
    static bool ParseShortNumber(const CZQString& value, const char* name, int16_t& out, CZQString& error,
                                 bool nonNegative = false);
    static bool ParseDouble(const CZQString& value, const char* name, double& out, CZQString& error);
    static bool ParseDiffUtility(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseMergeUtility(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseOverrideComputerName(const CZQString& value, bool& on, CZQString& name, CZQString& error);
    static bool ParseProxyServerUsage(const CZQString& value, eProxyUserOption& usage, CZQString& proxy,
                                      CZQString& error);
    // "*.ext" entries separated by ","; each entry, without its leading blanks
    // and "*" and its trailing white space, is appended to list.
    static bool ParseFileExtensionList(const CZQString& value, const char* name, CZQStringList& list,
                                       CZQString& error);

    // ---- unquote and require ----
    static bool ParseEventExpression(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseLabelExpression(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseFileContent(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseOutputFile(const CZQString& value, CZQFile& file, CZQString& error);
    static bool ParseJavaRuntimePath(const CZQString& value, CZQString& out, CZQString& error);
    static bool ParseGuiffyPath(const CZQString& value, CZQString& out, CZQString& error);

    // ---- pairs first:second ----
    static bool ParseBranch(const CZQString& value, CZQString& branch, CZQString* second, CZQString& error);
    static bool ParseVersion(const CZQString& value, CZQString& version, CZQString* second, CZQString& error);
    static bool ParseVersionRange(const CZQString& value, CZQString& from, CZQString& to, CZQString& error);
    static bool ParseCompanyInfo(const CZQString& value, CZQString& name, CZQString& address, CZQString& error);
    static bool ParseCustomFieldValue(const CZQString& value, int32_t& fieldId, CZQString& text,
                                      CZQString& error);
    static bool ParseRDBMSUser(const CZQString& value, CZQString& user, CZQString& password, CZQString& error);
    static bool ParseBranchRepositoryList(const CZQString& value, CZQStringList& branches,
                                          CZQStringList& repositories, CZQString& error);
    static bool ParseUser(const CZQString& value, CZQString& user, CZQString* password, bool& singleSignOn,
                          bool& externalAuth, CZQString& externalAuthFolder, CZQString& error);
    static bool ParseConnectEnd(const CZQString& value, CZQString& address, uint32_t& port,
                                CZQString& publicKey, CZQString& error);
    static bool ParseConnectionInfoFromPath(const CZQString& path, CZQString& address, uint32_t& port,
                                            CZQString& publicKey, CZQString& error);
    static bool ParseComment(const CZQString& value, CZQString& comment, CZQString& error);

    // ---- keywords ----
    static bool ParseFileDate(const CZQString& value, FileDate& out, CZQString& error);
    static bool ParseFileKeywordOption(const CZQString& value, FileKeywordOption& out, CZQString& error);
    static bool ParseFileType(const CZQString& value, enumMOXFileType& out, CZQString& error);
    static bool ParseFileOperation(const CZQString& value, FileOverwriteOperation& out, CZQString& error);
    static bool ParseWritablFileOperation(const CZQString& value, WritableFileOperation& out, CZQString& error);
    static bool ParseBranchCFOption(const CZQString& value, BranchCFOption& out, CZQString& error);
    static bool ParseBranchType(const CZQString& value, BranchType& out, CZQString& error);
    static bool ParseZQItemAttach(const CZQString& value, ZQItemAttachment& out, CZQString& error);
    static bool ParseOutputDiffFormat(const CZQString& value, const char* name, bool& unified, CZQString& error);
    static bool ParseReportFormatOption(const CZQString& value, eReportFormat& out, CZQString& error);
    static bool ParseEOLFormatType(const CZQString& value, eEOLFormat& out, CZQString& error);
    static bool ParseProxyAutoPreCacheFrequency(const CZQString& value, int16_t& out, CZQString& error);
    static bool ParseRDBMSConnectionType(const CZQString& value, int16_t& out, CZQString& error);
    static bool ParseBranchSelfSecurity(const CZQString& value, int32_t& out, CZQString& error);
    static bool ParseEventType(const CZQString& value, int32_t& out, CZQString& error);
    static bool ReverseParseEventType(int32_t type, CZQString& out);
    // types: an LArray of 32-bit items.
    static bool ParseEventListFromCommaSeparatedString(const CZQString& value, LArray& types, CZQString& error);

    // ---- flags ----
    static bool ParseBoolOption(const CZQString& value, const char* name, bool& flag, CZQString& error);
    static bool ParseBoolOption2(const CZQString& value, const char* name, bool& flag, CZQString& error);
    static bool ParseBoolOption3(const CZQString& value, const char* name, bool& flag, CZQString& error);
    static bool ParseMultiBoolOption(const CZQString& value, const char* name, bool& first, bool& second,
                                     CZQString& error);
    static bool ParseKeepLock(const CZQString& value, bool& keep, bool& exclusive, CZQString& error);
    static bool ParseMaxDiffNum(const CZQString& value, const char* name, bool& show, bool& limited,
                                long& maximum, CZQString& error);
    static bool ParseMatchCaseOption(const CZQString& value, const char* name, bool& f, bool& e, bool& l,
                                     CZQString& error);

    // ---- dates and times ----
    static bool ParseDateRange(const CZQString& value, CVRDateTime& from, CVRDateTime& to, CZQString& error);
    static bool ParseDateTimeRange(const CZQString& value, CVRDateTime& from, CVRDateTime& to, CZQString& error);
    static bool ParseTimeStamp(const CZQString& value, CVRDateTime& time, CZQString& error);
    static bool ParseTimeOnly(const CZQString& value, CVRDateTime& time, CZQString& error);
    static bool ParseDateTimeCustomFieldValue(bool withTime, const CZQString& value, CVRDateTime& time,
                                              CZQString& error);
    static bool ParsePurgeServerOption(const CZQString& value, int16_t& mode, int16_t& day, CVRDateTime& time,
                                       CZQString& error);
    // The default of a date/time custom field: "Current", Hours:n, Days:n,
    // Weeks:n, Months:n, Years:n or a yyyymmddhh:mm:ss local time.
    static bool ParseDateTimeCustomFieldDefault(const CZQString& value, CMOXDateTimeMediator& rule,
                                                CZQString& error);
    static bool ParseVersionByParameter(const CZQString& value, const char* name, CZQString& version,
                                        CZQString& label, CZQString& stateId, CVRDateTime& timestamp,
                                        CZQString& error);

    // ---- lists ----
    // numbers: an LArray of 32-bit items.
    static bool ParseZQItemNum(const CZQString& value, LArray& numbers, CZQString& error);
    static bool ParseExternalIssueIdList(const CZQString& value, CZQStringList& ids, CZQString& error);
    static bool ParseUserList(const CZQString& value, CZQStringList& users, bool& clear, CZQString& error);
    static bool ParseAddDelUser(const CZQString& value, CZQStringList& add, CZQStringList& remove,
                                CZQString& error);
    // Category+command or category-command items separated by ":"; each adds
    // the command ids it names to add or remove (no id twice).
    static bool ParseAddDelCmd(const CZQString& value, CAdvDynamicArray& add, CAdvDynamicArray& remove,
                               CZQString& error);
    // "+Command" and "-Command" items one after the other ("+get-checkin"):
    // the permission bits go to add or remove. Without a remove set a "-" is
    // refused.
    static bool PopulateAddDelFilesCmd(const CZQString& value, CPermissions& add, CPermissions* remove,
                                       CZQString& error);
    // Security command categories separated by ":"; each canonical name is
    // appended to categories.
    static bool ParseCmdGroup(const CZQString& value, CZQStringList& categories, CZQString& error);

    // ---- issue tracker, code review and other settings ----
    static bool ParseAttachBrindel(const CZQString& value, ZQItemAttachment& defect, ZQItemAttachment& testCase,
                                   ZQItemAttachment& requirement, CZQString& error);
    static bool ParseCodeReviewOptions(const CZQString& value, int32_t& checkin, int32_t& add, CZQString& error);
    static bool ParseEmail(const CZQString& value, int16_t& type, CZQString& address, CZQString& error);
    static bool ParsePhone(const CZQString& value, int16_t& type, CZQString& number, CZQString& error);
    static bool Parse2Phones(const CZQString& value, int16_t& type1, CZQString& number1, int16_t& type2,
                             CZQString& number2, CZQString& error);
    static bool ParseRDBMSLocation(const CZQString& value, CZQString& host, uint32_t& port, CZQString& error);
    static bool ParseRDBMSMinMax(const CZQString& value, int32_t& minimum, int32_t& maximum, CZQString& error);
    static bool ParseLargeFilesServerOption(const CZQString& value, uint32_t& maximum, uint32_t& deltaMaximum,
                                            CZQString& error);
    static bool ParseThumbnailServerOption(const CZQString& value, bool& on, int32_t& width, int32_t& height,
                                           CZQString& error);
    static bool ParseChanglistServerOption(const CZQString& value, bool& usageSet, int16_t& usage,
                                           bool& historySet, bool& keepHistory, CZQString& error);
    static bool ParseContainerAndValue(const CZQString& value, const char* name, int16_t& kind, uint32_t& id,
                                       CZQString& text, CZQString& project, CZQString& error);
    static bool ParseVersionForLabel(const CZQString& value, uint32_t& from, uint32_t& to, bool& plus,
                                     bool& minus, CZQString& error);
    static bool ParseMinCommentOption(const CZQString& value, CMOXMinCommentLengths& lengths, CZQString& error);
    // "b" + template name, or "r" + repositories to add to the template's
    // excluded paths (those not excluded yet).
    static bool ParseTemplateInformation(const CZQString& value, CMOXBranchTemplate* branchTemplate,
                                         CZQString& error);
    static bool IsNumericStringArg(const char* text);

    // ---- console prompts ----
    // Answers are read from this descriptor (standard input unless a test
    // points it elsewhere), from a pipe or a file as from a terminal; a
    // prompt whose answer did not come with a line end shown by a terminal
    // ends its line itself. -1 means no console at all (the programming
    // interface): nothing is read and every question is answered no.
    static void SetConsoleInput(int fd);
    // True once a prompt found the end of the console input.
    static bool ConsoleInputEnded();
    // True once a question (yes/no, or one asked with AskConsoleLine) found
    // the end of the input instead of an answer: that was said once on
    // standard error, every later question is answered no without being
    // asked, and the run ends with exit code 1.
    static bool AnswerMissing();
    // Writes question to standard output and reads one answer line, without
    // its line end; false when the input ended before any byte of it.
    static bool AskConsoleLine(const CZQString& question, std::string& line);
    static bool PromptForInput(const char* prompt, CZQString& answer, CZQString& error, bool allowEmpty);
    static bool PromptForPasswd(const char* prompt, CZQString& answer);
    static bool RepeatPasswdInput(const char* prompt, const char* confirmPrompt, const char* mismatch,
                                  CZQString& password, CZQString& error);
    static bool PromptForElectronicSignature(const CZQString& header, const CZQString& meaning, bool askUser,
                                             CZQString& user, CZQString& password, CZQString& reason,
                                             CZQString& error);
    static bool PromptForConfirmation(const char* question);
    static bool IsWritableFileToBeReplaced(const CZQString& path, WritableFileOperation operation);
    static bool IsModifiedFileToBeReplaced(const CZQString& path, WritableFileOperation operation);
    static bool IsRemovedModifiedFileToBeReplaced(const CZQString& path, WritableFileOperation operation);

    // ---- promote/rebase result texts ----
    static CZQString& GetTextForPromoteRebaseAction(enumBranchActions action, bool preview, CZQString& text);
    static CZQString& GetTextForPromoteRebaseActionReason(enumBranchActions action, enumBranchReasons reason,
                                                          const CZQString& extra, bool preview, bool isFile,
                                                          bool isPromote, CZQString& text);
};

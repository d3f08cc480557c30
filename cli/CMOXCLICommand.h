// CMOXCLICommand: the abstract base of every command of the command-line
// client. It holds the connection settings of the run (read from the client
// settings at construction, overridden by -y and -z), the message buffer
// (errors, standard error) and the help-out buffer (results and help,
// standard output), and the last command status.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/CMOXCLIMessageBuffer.h"
#include "comms/CMOXLocalFiles.h"
#include "comms/CMOXResult.h"
#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"
#include "records/MOXCloakedRepoList.h"
#include "records/MOXCmdStatus.h"
#include "records/MOXOptionEnums.h"
#include "records/MOX_Constants.h"

class CZQStringList;
class CMOXFileList;
class CAdvDynamicArray;
class CMOXChangeObjectList;
class CMOXCustomFieldList;
class CMOXStateList;
class CElectronicSignature;
class CMOXOptions;
class CMOXMainlineOptions;
class CMOXBranchList;
class CMOXZQDatabaseConfiguration;
class CMOXZQProRepositoryIntegration;
class CMOXCloakedRepo;
class CMOXExpandedZQCoreItemRecordList;
class CMOXExternalIssueItem;
class LArray;
class CMOXChangelistEvent;

// Item kinds of the issue tracker (32-bit tags).
constexpr uint32_t kZQItemKindDefect = 0x64666374;       // 'dfct'
constexpr uint32_t kZQItemKindTestCase = 0x74737463;     // 'tstc'
constexpr uint32_t kZQItemKindRequirement = 0x72716d74;  // 'rqmt'
// The state id of "no state", and its name.
constexpr uint32_t kCLINoStateID = 0xFFFFFFFFu;
extern const char* const kCLINoStateName;  // "<No State>"

// Scrambler parameter of the "Password" client setting (reader and writer).
constexpr int32_t kCLISettingsPasswordKey = kSettingsPasswordKey;

// The shared help entries as literals, so that a command's fixed help text
// joins them where it is written (each without its last line feed).
#define TMOX_CLI_HELP_SERVER_OPTION                                                    \
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"   \
    "      to use RSA key exchange, enter the full path to a file that contains the\n" \
    "      server connection information instead."
#define TMOX_CLI_HELP_UNICODE_OPTION                                                 \
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n" \
    "      a file. If output is enabled for all commands, enter +u- to\n"            \
    "      disable for this command."
// The -c entry of the commands that take a comment or a comment file (the
// examples that follow it differ).
#define TMOX_CLI_HELP_COMMENT_OPTION                                                  \
    "-c:   Comment or comment text path. Enter -c- if you do not want to enter\n"     \
    "      a comment. For CommentPath, enter the full path of a local text file,\n"   \
    "      partial path if the file is in a subdirectory of the current directory,\n" \
    "      or the file name if the file is in the current directory."

// The user option's syntax and its help entry (the latter without its last
// line feed), written into each command's fixed texts where they stand.
#define TMOX_CLI_USER_OPTION_PARAMETER "[-y[Username:Password|+|=]]"
#define TMOX_CLI_USER_OPTION_HELP                                              \
    "-y:   Tavrin MOX username and password. Use + to use single sign-on.\n" \
    "      Use = to specify directory for external authentication plugin."

// Shared help lines of every command.
extern const char* const kCLIUserOptionHelpText;
extern const char* const kCLIUserOptionParameterText;
extern const char* const kCLIHelpOptionLine;     // "-h:   Display online help for this command."
extern const char* const kCLIServerOptionLines;  // "-z:   ..."
extern const char* const kCLIUnicodeOptionLines; // "+u:   ..."
extern const char* const kCLIUsageLineEnd;       // "[-y[Username:Password|+|=]] [-zMOXServerAddr:PortNum|-zPath] [+u]"

// One option of a command's table: its letter (lower case; an argument's
// letter matches it in either case) and the parser of its value (the bytes
// after the letter), which appends its own text to the message buffer when it
// refuses. Options naming the same exclusive text exclude each other: a second
// one given (the same one again too) fails with that text. The command base
// builds the entries (OptFlag and its siblings).
struct CMOXCLIOption {
    char letter = 0;
    std::function<bool(const CZQString& value)> parse;
    const char* exclusive = nullptr;
};

class CMOXCLICommand {
public:
    // ---- what the option loop works with (RunOptionTable) ----
    enum OptionResult { kOptionParsed, kOptionFailed, kOptionUnknown };
    enum LoopResult { kLoopDone, kLoopHelp, kLoopFailed };
    // A letter the table does not have: letter in lower case, the value
    // behind it, the whole argument.
    using OptionHandler =
        std::function<OptionResult(char letter, const CZQString& value, const CZQString& arg)>;
    // A word that does not begin with "-"; false with its text appended.
    using WordHandler = std::function<bool(const CZQString& word)>;

    CMOXCLICommand();
    virtual ~CMOXCLICommand();
    CMOXCLICommand(const CMOXCLICommand&) = delete;
    CMOXCLICommand& operator=(const CMOXCLICommand&) = delete;

    // list is 1-based: 1 the program, 2 the command name, 3 on the arguments.
    virtual bool Parse(const CZQStringList& list) = 0;
    virtual bool ProcessCommand() = 0;
    virtual bool IsCommandServerRelated() const { return true; }
    virtual void SetTMOXUserName(const CZQString& name) { m_userName = name; }
    virtual void SetTMOXPassWord(const CZQString& password) { m_password = password; }
    virtual void SetTMOXServerAddr(const CZQString& address) { m_serverAddress = address; }
    virtual void SetTMOXServerPort(uint32_t port) { m_serverPort = port; }
    virtual void SetServerPublicKey(const CZQString& key) { m_serverPublicKey = key; }
    virtual void SetClientDescription(const CZQString& text) { m_clientDescription = text; }
    virtual bool VerifyCommentMeetsRequiredLength(int16_t /*minimum*/) { return true; }
    virtual bool IsVersion() { return false; }
    // True when the run ended because the user interrupted it (Ctrl-C): the
    // program then exits with 130, as a program the interrupt ends does.
    virtual bool WasInterrupted() const { return false; }
    // Writes and empties both buffers (help-out to standard output unless the
    // output goes to a batch file, messages to standard error).
    virtual void FlushOutput();
    // Records a failed server exchange in the message buffer.
    virtual void AddCommunicationMessage(uint8_t status, const CZQString& errorText, const CZQString& path,
                                         const CZQString& branch, const CZQString& prefix);
    // Records that a repository has no working directory: prefix, the text
    // of status 46 and the repository in brackets.
    void AddNoWorkingDirectoryMessage(const char* prefix, const CZQString& repository);
    // Writes the promote/rebase result table into the help-out buffer: one row
    // per item of files, with its action and reason (one 32-bit value each).
    virtual void FormatPromoteRebaseResult(const CMOXFileList* files, const CMOXFileList* otherFiles,
                                           const CAdvDynamicArray* actions, const CAdvDynamicArray* reasons,
                                           bool isPromote, bool preview, CMOXChangeObjectList* changes);

    // Records a failed call of comms/: its status becomes the command
    // status, and prefix (when given) and its text are appended to the
    // message buffer. Returns false.
    bool FailResult(const CMOXResult& result, const char* prefix = nullptr);

    // Reads the client settings into the fields; every command class calls it
    // last in its constructor. In the programming interface it reads no
    // settings and only sets the computer name the interface logs on with.
    void RetrieveClientOptions();
    // The programming interface's commands: every command made afterwards
    // reads no client settings and logs on as computer (not empty).
    static void SetInterfaceComputerName(const CZQString& computer);
    // True in the programming interface: its builds of the commands ask no
    // electronic signature and leave working folders' metadata files as they
    // are.
    static bool IsInterfaceBuild();

    // The buffers after the user-option substitution (which changes them).
    const CZQString& GetMessage();
    const CZQString& GetHelpOutMessage();
    CMOXCLIMessageBuffer& MessageBuffer() { return m_message; }
    CZQGrowString& HelpOutBuffer() { return m_helpOut; }
    // Whether FlushOutput wrote messages out while the command ran (a
    // transfer writes each where it happens): the buffer the run cycle finds
    // at the end is then the rest of them.
    bool MessagesWritten() const { return m_messagesWritten; }
    void EmptyBuffers();

    // Appends text to out wrapped for an 80-column console.
    static void FormatOutput(const CZQString& text, CZQString& out);

    // One row of the promote/rebase result table (header: PromoteRebaseHeader).
    static const char* PromoteRebaseHeader();
    static void AppendPromoteRebaseResultRow(CZQString& out, const CZQString& path, enumBranchActions action,
                                             enumBranchReasons reason, const CZQString& extra, bool preview,
                                             bool isFile, bool isPromote);

    // Connection settings of the run.
    const CZQString& GetMachineName() const { return m_machineName; }
    const CZQString& GetClientDescription() const { return m_clientDescription; }
    const CZQString& GetUserName() const { return m_userName; }
    const CZQString& GetPassword() const { return m_password; }
    const CZQString& GetServerAddress() const { return m_serverAddress; }
    const CZQString& GetServerPublicKey() const { return m_serverPublicKey; }
    uint32_t GetServerPort() const { return m_serverPort; }
    bool GetCompression() const { return m_compression; }
    bool GetUseSSO() const { return m_useSSO; }
    bool GetUseExAuth() const { return m_useExAuth; }
    const CZQString& GetExAuthDir() const { return m_exAuthDir; }
    // Client setting MOXAllowInsecureDowngrade: legacy connect, password logon
    // without SRP and unencrypted sessions are refused unless it is set.
    bool GetAllowInsecureDowngrade() const { return m_allowInsecureDowngrade; }
    // Seconds to wait for each reply (120).
    uint32_t GetReplyTimeout() const { return m_replyTimeout; }
    eEOLFormat GetEOLFormat() const { return m_eolFormat; }
    bool GetUseIntegratedDiffMerge() const { return m_useIntegratedDiffMerge; }
    const CZQString& GetJavaRuntimePath() const { return m_javaRuntimePath; }
    const CZQString& GetGuiffyPath() const { return m_guiffyPath; }
    int16_t GetGuiffyMaxSize() const { return m_guiffyMaxSize; }
    const CZQString& GetGuiffyAdditionalCmdLine() const { return m_guiffyAdditionalCmdLine; }
    uint8_t GetLastCommandStatus() const { return m_lastCommandStatus; }
    const CMOXCloakedRepoList& GetCloakedRepos() const { return m_cloakedRepos; }
    void SetOutputToBatchFile(bool on) { m_outputToBatchFile = on; }
    bool IsOutputToBatchFile() const { return m_outputToBatchFile; }

    // ---- working directories, cloaks and local file state ----
    // True when the server's working directory of the user for the branch
    // and repository (either may be empty: the current directory's metadata
    // file supplies them) is the current directory (ignoring case). Follows
    // a rename of the branch or repository on the server through the ids the
    // metadata file keeps.
    bool IsCurrentDirWorkingDirFor(const CZQString& branch, const CZQString& repository);
    // What IsCurrentDirWorkingDirFor appends when neither the command nor the
    // current directory's metadata file names a repository (outside a working
    // directory, or in a folder that has no metadata file yet). A command
    // with a text of its own for a repository it cannot tell gives it here.
    virtual void AddNoRepositoryMessage();
    // What it appends when the current directory cannot be read (it was
    // removed): the command's text for that where it has one, else the one
    // for a repository it cannot tell.
    virtual void AddNoCurrentDirectoryMessage() { AddNoRepositoryMessage(); }
    // The user's working directory for branch and repository as the server
    // records it (empty when none). True when the server answered.
    bool GetWorkDirFromServer(const CZQString& branch, const CZQString& repository, CZQString& workDir,
                              CZQString& errorText, uint8_t& status);
    // The current paths of a branch repository id; true only when the server
    // gave both.
    bool GetBranchRepoPathFromIDFromServer(const CZQString& mainlineId, uint32_t branchRepoId, CZQString& branch,
                                           CZQString& repository);
    // Cloaks of the command's user.
    void BuildCloakedRepoListForRepo(const CZQString& branch, const CZQString& repository, CZQStringList& list) const;
    bool IsRepoCloaked(const CZQString& branch, const CZQString& repository, bool* itself = nullptr,
                       const CMOXCloakedRepo** record = nullptr) const;
    bool IsAnyRepoCloaked(const CZQString& branch) const;
    bool AddCloakedRepo(const CZQString& branch, const CZQString& repository);
    bool RemoveCloakedRepo(const CZQString& branch, const CZQString& repository);
    // Writes the cloaks to the client settings; false when they could not be
    // written (or another program changed them since they were read).
    bool SaveCloakedReposToRegistry();
    // Removes the cloaked repositories of the list (nothing when the
    // repository itself is cloaked); always true.
    bool FilterCloakedItemsOutOfList(const CZQString& branch, const CZQString& repository, CMOXFileList*& list,
                                     bool deleteRemoved);
    // ---- the items of the file commands, all resolved by MOXResolveItem
    // (records/MOXItemPath.h): relative to the current folder ("../name",
    // "sub/name", "sub"), or to the -p repository ----
    // The item's repository and the name in it (empty: the repository
    // itself), and the branch: branchArg, else the one of the item's
    // folder, else (with mainlineWhenNone) the repository's mainline; without
    // it the branch may come back empty. False when no repository is found.
    static bool ResolveServerItem(const CZQString& repositoryArg, const CZQString& branchArg, const CZQString& item,
                                  CZQString& repository, CZQString& name, CZQString& branch,
                                  bool mainlineWhenNone = true);
    // The item's full server path: its repository joined with its name, or
    // the repository's own path. False when no repository is found.
    static bool ResolveServerItemPath(const CZQString& repositoryArg, const CZQString& item, CZQString& path);
    // The form of the requests that name items in one repository: a
    // repository is its own name in its parent, the mainline's root "/" in
    // itself; a file stays as it is.
    static void RepositoryAsItem(CZQString& repository, CZQString& name);
    // The items grouped by repository in the order first met: in request
    // form (RepositoryAsItem), or, without repositoryAsItem, a repository
    // as a whole group of its own (whole set, the names it may hold besides
    // left to the whole). False when an item has no repository.
    struct ItemGroup {
        CZQString repository;
        std::vector<CZQString> names;
        bool whole = false;
    };
    static bool GroupItemsByRepository(const CZQString& repositoryArg, const CZQStringList& items,
                                       std::vector<ItemGroup>& groups, bool repositoryAsItem = true);
    // Keeps the files whose names match pattern and the directories that
    // still hold one.
    static void FilterFilesWithWildCards(CZQStringList& paths, const CZQString& pattern);
    // A file lists itself; a directory lists its entries (not those the
    // server options exclude), itself first when listDirectories is set.
    static bool GetFileAndDirectoryListFromPathCLI(const CZQString& path, CZQStringList& list,
                                                   const CMOXOptions& options, bool recursive, bool listDirectories);
    // Local file state against the cached metadata file (see CMOXLocalFiles).
    int32_t GetFileDifferences(int32_t method, const CZQString& localPath, const CZQString& serverVersion,
                               CZQString& localVersion, const uint32_t* id1 = nullptr, const uint32_t* id2 = nullptr);
    static bool DoesEOLFormatMatch(const CZQString& path, eEOLFormat format);
    // known, when given, is the file's lstat (st_mode 0: no file).
    void GetLocalFileStatusStr(int32_t method, const CZQString& directory, const CZQString& fileName,
                               const CZQString& serverVersion, CZQString& status, bool showLocalVersion,
                               const struct stat* known = nullptr);
    void HandleUpdateHiddenFileInvalidFileEntries(const CZQString& localPath, const CZQString& version, uint32_t id1,
                                                  uint32_t id2);
    // The local copy of a file renamed, moved or removed on the server; the
    // lines go to line unless quiet.
    void HandleRenameDeleteLocalFile(const CZQString& newPath, bool& deleteMode, bool& wasWritable, uint32_t archiveId,
                                     int32_t method, bool quiet, CZQGrowString& line);
    // The cached metadata file of the folder being compared (switch it with
    // LocalFiles().SwitchCache when the folder changes).
    CMOXLocalFiles& LocalFiles() { return m_localFiles; }

    // ---- server lookups (fetched once per run and cached) ----
    // Null when the fetch failed. A fetch that loses the connection says so
    // in the message buffer: its caller may go on without what it fetched,
    // and no later exchange tells the loss again.
    CMOXOptions* GetServerOptions();
    bool RetrieveServerOptions();
    // Fetched again when the cached options belong to another mainline.
    CMOXMainlineOptions* GetMainlineOptions(const CZQString& mainline);
    bool RetrieveMainlineOptions(const CZQString& mainline);
    // Sorted by order number, ascending.
    bool RetrieveCustomFieldDefinitions();
    bool RetrieveStates();
    // A lookup's failure: its status kept, a lost connection told; false.
    bool LookupFailed(const CMOXResult& result);
    const CMOXCustomFieldList* GetCustomFieldDefinitions() const { return m_customFields.get(); }
    const CMOXStateList* GetStates() const { return m_states.get(); }
    // "<No State>" for kCLINoStateID or an unknown id; nothing is written
    // when the states were never fetched (except for kCLINoStateID).
    void GetStateName(uint32_t stateId, CZQString& name) const;
    // Electronic signatures: asks on the console for the signature of a
    // change in the mainline (the mainline options give the testimony text
    // and whether a user name is asked) and has the server validate it,
    // asking again while the server answers 185. False, with the error text
    // (the status's default text when the server gave none) appended to the
    // message text and the status kept, when it is cancelled or refused.
    bool ObtainElectronicSignature(const CZQString& mainline, std::unique_ptr<CElectronicSignature>& signature);
    // Signs for a move to a state of the fetched states when that state
    // requires an electronic signature; true without asking otherwise.
    bool SignForState(const CZQString& mainline, uint32_t stateId, std::unique_ptr<CElectronicSignature>& signature);
    // The workflow step of add and check-in: fetches the states, replaces
    // the id by the state a non-empty name names and signs for it when it
    // requires a signature. False, with the status (and the message), when
    // the states cannot be had, the name is unknown or nothing is signed.
    bool PrepareWorkflowState(const CZQString& mainline, const CZQString& stateName, uint32_t& stateId,
                              std::unique_ptr<CElectronicSignature>& signature);
    // The user this run is logged on as: the command's user (a password
    // logon), else the name single sign-on or external authentication gave.
    const CZQString& LoggedOnUserName() const;
    // The client setting "FileComparisonMethod" (0 when unset).
    static int32_t ComparisonMethodSetting();
    // The record id of a branch (4294967295 when the reply names none).
    bool GetBranchIDFromServer(const CZQString& branch, const CZQString& mainline, uint32_t& id,
                               CZQString& errorText, uint8_t& status);
    // Every branch of every mainline.
    bool GetListAllBranches(CMOXBranchList& list);
    // "User NAME does not exist.\n" for each unknown name.
    bool AreUsersExisting(const CZQStringList& names);
    // Issue-tracker lookups.
    bool RetrieveZQDatabaseConfiguration(const CZQString& connectionName, CMOXZQDatabaseConfiguration* record);
    bool RetrieveZQDatabaseConfigurationName(const CZQString& repository, const CZQString& branch,
                                             CZQString& connectionName);
    // With parentWithSlash the look-up names the parent up to and including
    // its last "/" (a root: its own path and "/"), as a check-in asks.
    bool RetrieveVUDurRepositoryIntegrationSettings(const CZQString& repository, const CZQString& branch,
                                                    CMOXZQProRepositoryIntegration& settings,
                                                    bool parentWithSlash = false);
    // The records of the items of one kind with the given numbers (32-bit
    // items); when the server finds none of them, every item of the kind.
    // The records are moved to the end of out. A failed exchange writes
    // failurePrefix (when given) and then the error text.
    static const char* const kItemFetchFailurePrefix;  // "Error retrieving Pelcor ALM item information: "
    bool RetrieveZQCoreItemList(const CMOXZQDatabaseConfiguration& connection, const CZQString& user,
                                const CZQString& password, uint32_t itemKind, const LArray& numbers,
                                CMOXExpandedZQCoreItemRecordList& out, const char* failurePrefix = nullptr);
    // Attaches the promoted or rebased files (content changed or new) to the
    // given tracker items. In preview (the check before the operation) every
    // problem stops it (false) and nothing is sent; in the real run problems
    // are reported and skipped. After the real run the files are attached to
    // the external issues too; their failures are lines of the message.
    bool PerformAttachesForPromoteRebaseResults(CMOXFileList& results, const CMOXFileList& files,
                                                const CAdvDynamicArray& actions, const CAdvDynamicArray& reasons,
                                                bool promote, bool preview, const CZQString& branch,
                                                const LArray& defects, const LArray& testCases,
                                                const LArray& requirements, const CZQStringList& externalIds,
                                                const CZQString& connectionName, const CZQString& user,
                                                const CZQString& password);
    bool RetrieveZQLoginInfo(CZQString& user, CZQString& password, CZQString* externalUser = nullptr,
                             CZQString* externalPassword = nullptr);
    // The issue of an external issue connection, owned by the caller: true
    // when the exchange succeeded, the item null when the issue is unknown.
    bool RetrieveExternalIssueItem(const CZQString& connection, const CZQString& issueID, const CZQString& user,
                                   const CZQString& password, CMOXExternalIssueItem*& item);
    // %DFUS_L%, %TCUS_L% and %RQUS_L% (and the other term codes) become the
    // server's display names, or the default names without server options.
    void ReplaceRenamableFieldCodesInCZQString(CZQString& text);

protected:
    // ---- the option table ----
    // Table entries. Flag: -x sets target (a value after the letter is not
    // looked at). Text: ParseString under name. YesNo: ParseBoolOption under
    // name (-x, -x- or -x+). Branch: ParseBranch. Repository: ParseRepository
    // under name. Call: any parser.
    CMOXCLIOption OptFlag(char letter, bool& target, const char* exclusive = nullptr);
    // NotTaken: the command does not take letter (0: a lone "-" when
    // m_loneDashIsOption is set), even -y or -z; the loop answers it as a
    // letter nobody takes (other, else not supported).
    static CMOXCLIOption OptNotTaken(char letter);
    CMOXCLIOption OptText(char letter, const char* name, CZQString& target, bool allowEmpty = false,
                          const char* exclusive = nullptr);
    CMOXCLIOption OptYesNo(char letter, const char* name, bool& target, const char* exclusive = nullptr);
    CMOXCLIOption OptBranch(char letter, CZQString& target, const char* exclusive = nullptr);
    CMOXCLIOption OptRepository(char letter, const char* name, CZQString& target, bool normalize = true,
                                const char* exclusive = nullptr);
    // OutputFile: ParseOutputFile; target takes the file's path, and given
    // (when not null) is set.
    CMOXCLIOption OptOutputFile(char letter, CZQString& target, bool* given = nullptr);
    template <class Parser>
    static CMOXCLIOption OptCall(char letter, Parser parse, const char* exclusive = nullptr) {
        static_assert(std::is_same<decltype(parse(std::declval<const CZQString&>())), bool>::value,
                      "an option's parser answers true or false");
        return {letter, std::move(parse), exclusive};
    }
    // Number: a whole number under name (ParseLongNumber), cast to target's
    // type.
    template <class Number>
    CMOXCLIOption OptNumber(char letter, const char* name, Number& target, const char* exclusive = nullptr) {
        return OptOwnText(
            letter,
            [name, &target](const CZQString& value, CZQString& error) {
                long number = 0;
                if (!ParseNumberValue(value, name, number, error)) return false;
                target = static_cast<Number>(number);
                return true;
            },
            exclusive);
    }
    // A parser that writes its text into a buffer of its own (one may
    // replace what the buffer holds), appended to the message when it
    // refuses: parse(value, error).
    template <class Parser>
    CMOXCLIOption OptOwnText(char letter, Parser parse, const char* exclusive = nullptr) {
        return OptCall(
            letter,
            [this, parse](const CZQString& value) {
                CZQString error;
                const bool ok = parse(value, error);
                if (!ok) m_message.Append(error);
                return ok;
            },
            exclusive);
    }
    // The entries of a set of options that several commands share
    // (CMOXCLIFileOptions, CMOXCLITrackerOptions): each of its letters parsed
    // by its Parse. shared is kept by reference until the loop has run.
    template <class Shared>
    void AddSharedOptions(std::vector<CMOXCLIOption>& options, const Shared& shared) {
        for (const char* letter = Shared::kLetters; *letter; ++letter)
            options.push_back(OptOwnText(*letter, [&shared, c = *letter](const CZQString& value, CZQString& error) {
                bool ok = true;
                shared.Parse(c, value, ok, error);
                return ok;
            }));
    }
    // OptNumber's parser.
    static bool ParseNumberValue(const CZQString& value, const char* name, long& number, CZQString& error);
    // The one option loop. Takes list's arguments from first on, left to
    // right: "-h" puts help into the help-out buffer (kLoopHelp, whatever came
    // before); a lone "-" is a word unless m_loneDashIsOption, and then an
    // option without a letter, not supported unless the table names it; a
    // letter of the table parses its value; "-y" and "-z" (unless the table
    // has them) set the logon and the server; letters the table marks not
    // taken, and other letters, go to other, and a letter nobody takes gets
    // "The entered -x option is not supported.\n"; words go to word (without
    // one: "Too many arguments.\n"). Stops at the first failure.
    LoopResult RunOptionTable(const CZQStringList& list, uint32_t first,
                              const std::vector<CMOXCLIOption>& options, const WordHandler& word,
                              const std::string& help, const OptionHandler& other = OptionHandler());
    // RunOptionTable ended as Parse ends: true when every argument was
    // taken; false after help; false after a failure, with the syntax block
    // appended (the message first wrapped for the console when rewrap is
    // set).
    bool ParseOptionTable(const CZQStringList& list, uint32_t first,
                          const std::vector<CMOXCLIOption>& options, const WordHandler& word,
                          const std::string& help, const char* usage, bool rewrap = false);
    // The word handler of a command that takes one item: parse(word, error)
    // takes the first word (its text, when it refuses, appended to the
    // message); a word after it fails with tooMany.
    WordHandler OneItemWord(const char* tooMany,
                            std::function<bool(const CZQString& word, CZQString& error)> parse);
    // The place in list (1-based) of an argument the loop handed to a word
    // handler; 0 when it is none of list's.
    static uint32_t ArgumentIndex(const CZQStringList& list, const CZQString& argument);
    // The word handler of the file commands: each word is a file or
    // repository item (ParseFileOrRepositoryItem) added to items.
    WordHandler FileOrRepositoryItems(CZQStringList& items);
    // The help of the commands whose description follows their usage lines:
    // "\nSyntax:\n", usage, description.
    static std::string UsageHelp(const char* usage, const char* description);
    // The texts some commands give instead: "The -x option is not
    // recognized.\n" for a letter nobody takes, "Expected option but found
    // \"WORD\".\n" for a word.
    OptionHandler NotRecognizedOption();
    WordHandler ExpectedOptionWord();

    // ---- parse helpers shared by the command classes ----
    // Starts the message buffer with the command's prefix ("name error: ").
    void BeginParse(const char* commandName);
    // The opening of the commands whose first argument is a file: the prefix,
    // "At least 1 input parameter expected for this command.\n" without
    // arguments, and for a first argument beginning with "-" the help (-h,
    // through showHelp) or "The first input parameter must be a file name.\n".
    // Failures carry the syntax block. True when parsing goes on.
    bool BeginFileFirstParse(const CZQStringList& list, const char* commandName, const char* usage,
                             const std::function<void()>& showHelp);
    // The option letter of an argument in lower case, 0 for a positional one.
    static char OptionLetter(const CZQString& arg);
    // The value of an option: the bytes after its letter.
    static CZQString OptionValue(const CZQString& arg);
    // "The entered -x option is not supported.\n"
    void AppendUnsupportedOption(const CZQString& arg);
    // Appends "\nSyntax:\n" and the usage lines; with rewrap the whole
    // message buffer is first wrapped for the console.
    void AppendSyntaxBlock(const char* usageLines, bool rewrap = false);
    // Puts the command's full help into the help-out buffer (Parse then
    // returns false).
    void SetHelp(const char* help);
    // -y and -z: the logon user and the server of the run.
    bool ParseUserOption(const CZQString& value);
    bool ParseServerOption(const CZQString& value);
    // Asks "Comment for " + words + ": " (an empty answer is allowed).
    bool PromptForComment(const char* words, CZQString& comment);
    // Writes question to the console's standard output (control characters
    // made safe) and reads one answer line from the console input, blanks
    // removed and lower-cased; false at the end of input.
    bool AskConsoleLine(const CZQString& question, std::string& answer);
    // "*** incorrect input ***" and a line end on standard error.
    static void TellIncorrectInput();
    // After the third bad answer to such a question.
    static void TellTooManyFailures();
    // The id of the caller's pending changelist `name` on mainline/branch
    // (names compare without case). When none is found it asks whether to
    // create it (unless skipPrompt) and creates it. A server failure sets the
    // command status, appends "Error getting changelist list: " or "Error
    // adding new changelist: " and the error text (passed through show when
    // given) to the message, and returns false; so does a "no" answer.
    bool FindOrCreatePendingChangelist(const CZQString& name, const CZQString& mainline, const CZQString& branch,
                                       bool skipPrompt, uint32_t& changelistId,
                                       std::string (*show)(const CZQString&) = nullptr);
    // ---- file operations (rm, rename, move): one prepared action into a
    // pending changelist. A failure sets the command status and appends
    // "Error adding event to changelist: " and the error text. ----
    bool AddEventToChangelist(const CMOXChangelistEvent& event, uint32_t changelistId, const CZQString& mainline);
    // An item naming a file (fileName not empty) that the server's list
    // answers with no file: appends "File not found: " repository "/" name
    // ".\n" to the message, marks the run failed (m_itemNotFound) and
    // returns true.
    bool ReportItemWithoutFiles(const CZQString& repository, const CZQString& fileName, const CMOXFileList* list);

    bool m_itemNotFound = false;
    // The option table's loop answers a lone "-" as an option without a
    // letter instead of handing it to the word handler.
    bool m_loneDashIsOption = false;
    CZQString m_machineName;
    CZQString m_clientDescription;
    CZQString m_userName;
    CZQString m_password;
    CZQString m_serverAddress;
    CZQString m_serverPublicKey;
    uint32_t m_serverPort = 0;
    CMOXCLIMessageBuffer m_message;
    bool m_messagesWritten = false;
    CZQGrowString m_helpOut;
    bool m_outputToBatchFile = false;
    bool m_compression = false;
    eEOLFormat m_eolFormat = kEOLUnix;
    bool m_useIntegratedDiffMerge = false;
    CZQString m_javaRuntimePath;
    CZQString m_guiffyPath;
    int16_t m_guiffyMaxSize = 128;
    CZQString m_guiffyAdditionalCmdLine;
    bool m_updateVersionIfNoChanges = false;
    bool m_deleteLocalFileOnCheckin = false;
    bool m_supportUnicodeOutput = false;
    bool m_useSSO = false;
    bool m_useExAuth = false;
    CZQString m_exAuthDir;
    bool m_allowInsecureDowngrade = false;
    uint32_t m_replyTimeout = 120;
    CMOXCloakedRepoList m_cloakedRepos;
    // Server data fetched on demand (owned; null until fetched).
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
    std::unique_ptr<CMOXStateList> m_states;
    std::unique_ptr<CMOXOptions> m_serverOptions;
    // The options of one mainline (the record names it).
    std::unique_ptr<CMOXMainlineOptions> m_mainlineOptions;
    uint8_t m_lastCommandStatus = 1;
    // The cached metadata file (owned by the holder, null until first use).
    CMOXLocalFiles m_localFiles;

private:
    // The issue-tracker link settings of a repository (one property request).
    bool FetchRepositoryIntegration(const CZQString& repository, const CZQString& branch,
                                    CMOXZQProRepositoryIntegration& settings, bool parentWithSlash = false);
};

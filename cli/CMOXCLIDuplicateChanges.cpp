/*
 * Turns a dc command line into a set of change objects and asks the server to copy them from one
 * branch to another, or only to preview that. Parse fills the members and ProcessCommand works
 * from them. With -f the set is a single change built here after a file lookup; otherwise the
 * server supplies it by container type and id, a label name first being turned into its id. Both
 * ways leave the set in m_changes, which Duplicate sends. Answered empties m_message and m_helpOut
 * after each exchange except the label lookup, so text meant to stay must be added after it.
 */
#include "cli/CMOXCLIDuplicateChanges.h"

#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "comms/CMOXLabelValues.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CRepositoryFile.h"

// Shown alone after a syntax error and ahead of the description in the help text. The option macro
// is joined to its neighbours at compile time, so it has to expand to a string literal.
const char* const CMOXCLIDuplicateChanges::kUsage =
    "tmox duplicatechanges BranchFrom BranchTo -pRepository\n"
    "[ [-fFilenameWithPath [-v[VersionFrom:]VersionTo]] |\n"
    "[-sChangelistID:number | -sIssue:ProjectName:IssueID | -sLabel:label] ]\n"
    "[-ccComment|-cpCommentPath|-c-] [-h][-lLabelApply] [-v] [-r] \n"
    TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: dc\n";

namespace {

const char* const kDescription =
    "\nDescription:\nDuplicate changes made to file(s) from one branch to another. \n\n"
    "BranchFrom: Branch that holds the changes.\n"
    "BranchTo: Branch that receives the changes.\n"
    "-p:   Mainline, or full path to the repository including parent repositories.\n"
    "-f:   File whose changes are duplicated, with its full repository path.\n"
    "-v:   Version range of the -f file: [VersionFrom:]VersionTo.\n"
    "-s:   The set of changes: ChangelistID:number (a committed changelist),\n"
    "      Issue:ProjectName:IssueID (the files attached to an issue of a\n"
    "      Pelcor ALM connection) or Label:label (the file changes with a label).\n"
    "-c:   Comment: -ccComment, -cpCommentPath (a file holding the comment) or\n"
    "      -c- for none. Without -c the comment is asked for.\n"
    "-h:   Display online help for this command.\n"
    "-l:   Label (accepted, not used).\n"
    "-m:   Label to apply to the file versions in the destination branch.\n"
    "-r:   Preview the result of duplicating changes.\n"
    TMOX_CLI_USER_OPTION_HELP "\n";

// Ends a run in two ways: FetchChangeList prints it and returns false, Duplicate prints it and
// returns true.
const char* const kNoResults = "duplicate message: no results found.\n";

}  // namespace

// A lone "-" is an option without a letter here, not a word.
CMOXCLIDuplicateChanges::CMOXCLIDuplicateChanges() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

// Defined here because the header only forward-declares CMOXChangeObjectList, and the unique_ptr
// member needs the complete type to delete it.
CMOXCLIDuplicateChanges::~CMOXCLIDuplicateChanges() = default;

// On failure the message is replaced, not extended. A minimum of zero or less accepts even an
// empty comment.
bool CMOXCLIDuplicateChanges::VerifyCommentMeetsRequiredLength(int16_t minimum) {
    if (static_cast<int32_t>(m_comment.GetLength()) >= minimum) return true;
    m_message = "      You must specify a comment of character length ";
    m_message.Append(std::to_string(minimum).c_str());
    m_message.Append(" or more");
    return false;
}

bool CMOXCLIDuplicateChanges::Parse(const CZQStringList& list) {
    // Errors found while parsing are appended to this prefix. It lasts only until the first call
    // of Answered.
    m_message = "duplicate changes error: ";
    const uint32_t count = list.GetCount();
    if (count < 3) {
        m_message.Append("At least 2 input parameters expected for this command.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription + kCLIServerOptionLines + "\n";
    // Entries count from 1, and the check above guarantees that entry 3 exists. It has to be the
    // source branch, so an option in this place ends the parse, with -h alone being answered by
    // the help text.
    const CZQString& first = *list.GetStringAt(3);
    if (first.GetLength() > 0 && first.GetSafeStringPtr()[0] == '-') {
        if (OptionLetter(first) == 'h') {
            SetHelp(help.c_str());
            return false;
        }
        m_message.Append("The first input parameter must be a branch name.\n");
        AppendSyntaxBlock(kUsage);
        return false;
    }
    // The three flags record that an option was seen, which the values can't tell: -c- gives no
    // comment text and still counts as a given comment.
    bool commentGiven = false;
    bool selectionGiven = false;
    bool rangeGiven = false;
    const char* const oneSelection = "Not allowed to specify more than one of -f and -s options.\n";
    const std::vector<CMOXCLIOption> options = {
        OptCall('c',
                [this, &commentGiven](const CZQString& value) {
                    commentGiven = true;
                    return CMOXCLIParseUtils::ParseComment(value, m_comment, m_message);
                }),
        OptCall('f',
                [this, &selectionGiven](const CZQString& value) {
                    selectionGiven = true;
                    return CMOXCLIParseUtils::ParseString(value, "file name with path\n", m_filePath, m_message);
                },
                oneSelection),
        OptCall('s',
                [this, &selectionGiven](const CZQString& value) {
                    selectionGiven = true;
                    return CMOXCLIParseUtils::ParseContainerAndValue(value, "file selection\n", m_containerType,
                                                                     m_containerId, m_containerValue,
                                                                     m_issueProject, m_message);
                },
                oneSelection),
        OptText('l', "label\n", m_label),
        OptCall('m',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseLabelExpression(value, m_labelToApply, m_message);
                }),
        OptRepository('p', "mainline name\n", m_repository),
        OptYesNo('r', "preview", m_preview),
        OptCall('v',
                [this, &rangeGiven](const CZQString& value) {
                    rangeGiven = true;
                    return CMOXCLIParseUtils::ParseVersionRange(value, m_versionFrom, m_versionTo, m_message);
                }),
    };
    // Words are taken as typed; a third one is ignored.
    auto word = [this](const CZQString& arg) {
        // The first non-empty word becomes the source branch and the next one the destination. A
        // missing destination is not noticed here; ProcessCommand reports it.
        if (m_branchFrom.IsEmpty())
            m_branchFrom = arg;
        else if (m_branchTo.IsEmpty())
            m_branchTo = arg;
        return true;
    };
    if (!ParseOptionTable(list, 3, options, word, help, kUsage)) return false;
    if (!selectionGiven) {
        m_message.Append("You must specify one of the -f or -s options.\n");
        return false;
    }
    // A version range describes one file, so it has no meaning for a changelist, issue or label.
    // The test waits until all options are read because -v may come before -f.
    if (rangeGiven && m_filePath.IsEmpty()) {
        m_message.Append("the -v option can only be used with the -f option\n");
        return false;
    }
    // A preview never asks for a comment. Otherwise the prompt appears only without -c, and a
    // prompt that returns false ends the parse.
    if (!commentGiven && !m_preview && !PromptForComment("duplicate changes", m_comment)) return false;
    return true;
}

// The path is put in front only for an invalid repository, giving "path - text"; other errors
// carry the text alone. Text is appended, so the caller decides what is already in m_message.
void CMOXCLIDuplicateChanges::AddFailure(uint8_t status, const CZQString& errorText, const CZQString& path) {
    m_lastCommandStatus = status;
    if (status == kCmdStatusInvalidRepository) {
        m_message.Append(path);
        m_message.Append(" - ");
    }
    m_message.Append(errorText);
}

bool CMOXCLIDuplicateChanges::Answered(const CMOXResult& result, const CZQString& path) {
    // Both buffers are emptied before the result is judged, so a failure recorded below starts on
    // a clean message without the prefix set by Parse.
    m_message.Empty(0);
    m_helpOut.Empty(0);
    if (!result.Ok()) {
        AddFailure(result.status, result.text, path);
        return false;
    }
    m_lastCommandStatus = kCmdStatusOK;
    return true;
}

bool CMOXCLIDuplicateChanges::BuildFileChange() {
    // The file is looked up in its own repository: the path splits at its
    // last "/".
    const std::string path(m_filePath.GetSafeStringPtr(), m_filePath.GetLength());
    // For "Main/src/a.cpp" the repository is "Main/src" and the name "a.cpp". Without a slash the
    // repository is empty and the whole path is the name.
    const size_t slash = path.rfind('/');
    const CZQString repository = CZQString::fromUTF8(slash == std::string::npos ? "" : path.substr(0, slash).c_str());
    const CZQString name = CZQString::fromUTF8(slash == std::string::npos ? path.c_str() : path.substr(slash + 1).c_str());
    CMOXCLITransferChannel channel;
    CMOXItemProperties properties;
    uint32_t recordId = CMOXChangeObject::kNoID;
    // A successful exchange can still bring no file. That case is turned into a record-not-found
    // status here, since Answered has just set the status to OK.
    if (Answered(MOXGetItemProperties(channel, repository, m_branchFrom, name, properties), repository)) {
        if (properties.file) {
            recordId = properties.file->GetDBRecordID();
        } else {
            m_message = "Unknown file";
            m_lastCommandStatus = kCmdStatusRecordNotFound;
        }
    }
    // A bound that was not given goes out as 0.
    const uint32_t from = m_versionFrom.IsEmpty() ? 0 : m_versionFrom.AtoUI();
    const uint32_t to = m_versionTo.IsEmpty() ? 0 : m_versionTo.AtoUI();
    m_changes.reset(new CMOXChangeObjectList());
    // The change carries the -p repository and the full -f path, not the repository split off
    // above, which serves only the lookup. It is built even after a failed lookup, then with
    // kNoID; the status returned below keeps it from being sent.
    m_changes->AddChangeObject(new CMOXChangeObject(m_repository, m_branchFrom, recordId, m_filePath, from, to,
                                                    kMOXFileTypeUnknown, nullptr));
    return m_lastCommandStatus == kCmdStatusOK;
}

// Searches the labels of the source branch for the name in m_containerValue and stores the record
// id of the first match in m_containerId, which FetchChangeList then sends. Without a match the id
// stays as it was.
bool CMOXCLIDuplicateChanges::FindLabelId() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXEnhancedLabelList> listed;
    const CMOXResult result = MOXGetLabels(channel, m_repository, m_branchFrom, listed);
    if (!result.Ok()) {
        // Any failed exchange is reported with the label-not-found status, whatever status the
        // server gave; only the text comes from the result. This path bypasses Answered, so the
        // text follows what m_message already holds.
        m_lastCommandStatus = kCmdStatusLabelNotFound;
        m_message.Append(result.text);
        return false;
    }
    if (const CMOXEnhancedLabelList* labels = listed.get()) {
        for (uint32_t i = 1; i <= labels->GetCount(); ++i) {
            const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i);
            if (label && label->m_name.Compare(m_containerValue, true) == 0) {
                m_containerId = label->GetDBRecordID();
                m_lastCommandStatus = kCmdStatusOK;
                return true;
            }
        }
    }
    m_message = "Label not found.";
    m_lastCommandStatus = kCmdStatusLabelNotFound;
    return false;
}

bool CMOXCLIDuplicateChanges::FetchChangeList() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXChangeObjectList> changes;
    if (!Answered(MOXGetDuplicateChangesList(channel, m_repository, m_branchFrom, m_issueProject,
                                             m_containerType, m_containerId, changes),
                  m_repository))
        return false;
    // An empty set stops the command although the status is still OK. The notice goes to m_helpOut
    // and must come after Answered, which would wipe it.
    if (!changes || changes->GetCount() == 0) {
        m_helpOut.Append(kNoResults);
        return false;
    }
    // Fetched into a local first, so m_changes is replaced only by a set with at least one entry.
    m_changes = std::move(changes);
    return true;
}

bool CMOXCLIDuplicateChanges::Duplicate() {
    CMOXDuplicateChanges run;
    // A borrowed pointer: m_changes keeps ownership and must not be replaced while run is in use.
    run.changes = m_changes.get();
    run.mainline = m_repository;
    run.sourceBranch = m_branchFrom;
    run.targetBranch = m_branchTo;
    run.comment = m_comment;
    run.labelToApplyName = m_labelToApply;
    run.preview = m_preview;
    CMOXCLITransferChannel channel;
    CMOXBranchChangeResults results;
    if (!Answered(MOXDuplicateChanges(channel, run, results), m_repository)) return false;
    // The exchange itself worked, so no resulting files counts as success with a notice.
    if (!results.resultingFiles || results.resultingFiles->GetCount() == 0) {
        m_helpOut.Append(kNoResults);
        return true;
    }
    // Takes the place of an action or reason array that the reply lacks, so the formatter is not
    // handed null for either.
    const CAdvDynamicArray noCodes(4);
    // The reply's change objects belong to its rows; ours stand in without them.
    CMOXChangeObjectList* changes = results.changes ? results.changes.get() : m_changes.get();
    FormatPromoteRebaseResult(results.resultingFiles.get(), nullptr,
                              results.actions ? results.actions.get() : &noCodes,
                              results.reasons ? results.reasons.get() : &noCodes, false, m_preview, changes);
    return true;
}

bool CMOXCLIDuplicateChanges::ProcessCommand() {
    // Clears a status left by an earlier run, which the check before Duplicate would otherwise
    // take for a failure of this one.
    m_lastCommandStatus = kCmdStatusOK;
    if (!m_filePath.IsEmpty()) {
        if (!BuildFileChange()) return false;
    } else {
        // Type 2 is a label, known so far only by name. Its id must be found before
        // FetchChangeList, which sends the id and not the name.
        if (m_containerType == 2 && !FindLabelId()) return false;
        if (!FetchChangeList()) return false;
    }
    if (!m_changes || m_lastCommandStatus != kCmdStatusOK) return false;
    // Checked only after the set was obtained. By then Answered has emptied m_message, so this
    // sentence stands without the prefix from Parse.
    if (m_branchTo.IsEmpty()) {
        m_message.Append("You must specify a destination branch.\n");
        return false;
    }
    return Duplicate();
}

/*
 * Fills the inherited command objects from typed arguments, so that their runs need neither a
 * command line nor a console. SetArgs stores the context and the settings, the run does the
 * exchange, and its output and messages pass through the two shared helpers at the top. Items are
 * added to lists that SetArgs does not clear, so it is to be called once per object. Commands
 * whose reply matters to the caller keep the result in the object, where it must be read before
 * the object is destroyed.
 */
#include "api/CMOXAPICommands.h"

#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXChangelistValues.h"
#include "comms/MOXBranchChanges.h"
#include "records/CMOXBranch.h"
#include "records/CMOXState.h"
#include "records/MOX_Constants.h"

namespace MOXAPICommandOutput {

// The buffer is emptied before the callback runs, so another flush does not deliver the same text
// twice. Without a context or a callback the text is dropped. The pointer handed over belongs to
// the local copy, so a callback that needs the text later must copy it.
void Flush(CMOXCLICommand& command, const TMOXContext* context) {
    CZQGrowString& out = command.HelpOutBuffer();
    const CZQString copy(out);
    out = CZQString();
    if (!copy.IsEmpty() && context && context->outputCallback)
        context->outputCallback(copy.GetSafeStringPtr(), context->outputCallbackData);
}

bool AppendFailure(CMOXCLIMessageBuffer& message, uint8_t status, const CZQString& errorText,
                   const CZQString& path, const CZQString& branch, const CZQString& prefix) {
    // This case comes before the test of errorText, so its wording is used even when the exchange
    // brought a text of its own. A path with either slash is taken as a repository below a
    // mainline: "main/lib" on "dev" reads "Unable to find repository main/lib in the branch dev.",
    // while "main" reads "Unable to find mainline main with branch dev."
    if (status == kCmdStatusInvalidRepository) {
        unsigned int pos = 0;
        const bool inside = path.InStr("\\", &pos) || path.InStr("/", &pos);
        message.Append(prefix);
        message.Append(inside ? "Unable to find repository " : "Unable to find mainline ");
        message.Append(path);
        message.Append(inside ? " in the branch " : " with branch ");
        message.Append(branch);
        message.Append(".");
        return true;
    }
    // Returning false leaves both the text and the recording of the status to the base class;
    // after true, the caller records the status itself.
    if (status == kCmdStatusOK || status == kCmdStatusInvalidBranch || !errorText.IsEmpty()) return false;
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    message.Append(prefix);
    message.Append(text);
    return true;
}

}  // namespace MOXAPICommandOutput

void CMOXAPIGet::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                         const CZQString& repository, bool recursive, FileDate fileDate, const CZQString& label,
                         const CZQString& localDirectory, bool makeWritable, bool includeRemoved,
                         const CZQString& version, CMOXGetBasis basis) {
    m_context = context;
    m_items.AddStringToList(item);
    m_get.branch = branch;
    m_get.repository = repository;
    m_get.recursive = recursive;
    m_get.fileDate = fileDate;
    // An empty label leaves the setting as it was constructed.
    if (!label.IsEmpty()) m_get.label = label;
    m_get.localDirectory = localDirectory;
    m_get.editable = makeWritable;
    m_get.includeRemoved = includeRemoved;
    m_get.version = version;
    m_get.basis = basis;
    // A writable local copy is kept: nobody is there to be asked.
    m_get.writable = kWritableFileSkip;
}

void CMOXAPICheckout::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                              const CZQString& file, const CZQString& localDirectory, const CZQString& comment,
                              bool exclusive, FileDate fileDate, uint32_t version, uint32_t changelistId) {
    m_context = context;
    m_branch = branch;
    m_repository = repository;
    m_items.AddStringToList(file);
    m_localDirectory = localDirectory;
    m_comment = comment;
    // The comment counts as given even when it is empty, since no one can be asked for one.
    m_commentGiven = true;
    m_exclusive = exclusive;
    m_fileDate = fileDate;
    // The version setting is text: 7 becomes "7", and 0 leaves it unset.
    if (version != 0) m_version = CZQString(std::to_string(version).c_str());
    m_changelistId = changelistId;
    // An edited or writable local copy is kept (the questions are answered no).
    m_skipPrompts = false;
}

void CMOXAPICheckin::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                             const CZQString& file, const CZQString& localDirectory, const CZQString& comment,
                             bool force, bool keepCheckedOut, bool updateVersionIfUnchanged, const CZQString& label,
                             uint32_t changelistId, const CZQString& stateName) {
    m_context = context;
    m_branch = branch;
    m_repository = repository;
    m_items.AddStringToList(file);
    m_localDirectory = localDirectory;
    m_comment = comment;
    m_commentGiven = true;
    m_force = force;
    m_keepCheckedOut = keepCheckedOut;
    // Keeping the file checked out also asks for a writable local copy; otherwise that setting
    // keeps its initial value.
    if (keepCheckedOut) m_makeWritable = true;
    m_updateVersionIfNoChanges = updateVersionIfUnchanged;
    m_label = label;
    m_changelistId = changelistId;
    m_stateName = stateName;
    m_skipPrompts = true;
    m_skipResults = false;
}

void CMOXAPIUncheckout::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                                const CZQString& repository, bool removeFromChangelistIfNeeded) {
    m_context = context;
    m_items.AddStringToList(item);
    m_branch = branch;
    m_repository = repository;
    m_forceRemoveFromChangelist = removeFromChangelistIfNeeded;
    // The other-folder question is answered yes; the local file gets the
    // version that was checked out.
    m_skipPrompts = true;
}

// Unlike the other SetArgs here, this one talks to the server and can fail. On false the command
// must not be run; its status and message are already there for MOXAPICall::Fail to report.
bool CMOXAPISetState::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                              const CZQString& item, const CZQString& stateName, const CZQString& comment) {
    m_context = context;
    m_branch = branch;
    m_branchGiven = true;
    m_repository = repository;
    m_repositoryGiven = true;
    m_item = item;
    m_itemGiven = true;
    // An empty comment is left as not given, unlike in checkout and checkin.
    if (!comment.IsEmpty()) {
        m_comment = comment;
        m_commentGiven = true;
    }
    // The states must be fetched before the lookup, because the command works with a state's id
    // while the caller supplies its name.
    if (!RetrieveStates()) return false;
    const CMOXState* state = GetStates()->FindStateWithStateName(stateName);
    if (!state) {
        m_lastCommandStatus = kCmdStatusRecordNotFound;
        m_message.Append("Could not find state with name ");
        m_message.Append(stateName);
        return false;
    }
    m_stateId = state->GetStateID();
    m_stateIdGiven = true;
    return true;
}

void CMOXAPIRenameBranch::SetArgs(TMOXContext* context, const CZQString& baseRepository,
                                  const CZQString& currentName, const CZQString& newName, const CZQString& comment) {
    m_context = context;
    m_baseRepository = baseRepository;
    m_currentName = currentName;
    m_newName = newName;
    m_comment = comment;
}

bool CMOXAPIRenameBranch::ProcessCommand() {
    m_renamingMainline = false;
    CMOXCLITransferChannel channel;
    const CMOXResult result = MOXRenameBranch(channel, m_baseRepository, m_currentName, m_newName, m_comment, false);
    if (result.Ok()) return true;
    // The base repository and the current name fill the path and branch of the message, so a
    // missing mainline is reported with the names the caller passed. This call also records the
    // status that the failed run returns.
    AddCommunicationMessage(result.status, result.text, m_baseRepository, m_currentName, CZQString());
    return false;
}

void CMOXAPICommitChangelist::SetArgs(TMOXContext* context, const CZQString& mainline, uint32_t changelistId) {
    m_context = context;
    m_mainlineArg = mainline;
    m_mainlineGiven = true;
    m_changelistId = changelistId;
    m_idGiven = true;
}

void CMOXAPIAddChangelist::SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& name) {
    m_context = context;
    m_mainline = mainline;
    m_name = name;
}

bool CMOXAPIAddChangelist::ProcessCommand() {
    CMOXCLITransferChannel quiet(CMOXCLIMessages::kQuiet);
    // The id starts at the value meaning none, so a successful reply that leaves it unchanged can
    // be told from one that supplied an id.
    uint32_t id = 0xFFFFFFFFu;
    const CMOXResult result = MOXNewChangelist(quiet, m_mainline, m_name, CZQString(), id);
    if (result.Ok() && id != 0xFFFFFFFFu) {
        m_changelistId = id;
        return true;
    }
    // A reply that names no changelist is not the answer asked for.
    m_lastCommandStatus = result.Ok() ? static_cast<uint8_t>(kCmdStatusGeneralError) : result.status;
    m_message.Append("Error adding new changelist: ");
    if (!result.text.IsEmpty()) {
        m_message.Append(result.text);
    } else {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(m_lastCommandStatus, text);
        m_message.Append(text);
    }
    return false;
}

// Defined here, where CMOXBranch is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete the record.
CMOXAPIBranchProperty::CMOXAPIBranchProperty() = default;
CMOXAPIBranchProperty::~CMOXAPIBranchProperty() = default;

void CMOXAPIBranchProperty::SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch) {
    m_context = context;
    m_mainline = mainline;
    m_branch = branch;
}

void CMOXAPIBranchProperty::ProcessResult(CMOXBranchProperties* properties) {
    // The record is moved out of the reply, so it outlives the properties object and that object
    // no longer holds it. A null reply leaves m_kept as it was, which is null on a fresh object.
    if (properties) m_kept = std::move(properties->branch);
}

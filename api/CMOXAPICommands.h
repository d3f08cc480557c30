// The interface's command subclasses: each CMOXAPI command derives from the
// command line's command of the same name, takes typed arguments through
// SetArgs instead of a command line, fixes what would make it ask at a
// console, and sends its output to the caller's context instead of the
// console. An object serves one call: built on the stack, SetArgs, run once
// through CMOXAPIApp::ProcessCommand, its results read, destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "api/tmoxapi.h"
#include "cli/CMOXCLIBranchProperty.h"
#include "cli/CMOXCLIChangelist.h"
#include "cli/CMOXCLICheckin.h"
#include "cli/CMOXCLICheckout.h"
#include "cli/CMOXCLIGet.h"
#include "cli/CMOXCLIMkbranch.h"
#include "cli/CMOXCLISetState.h"
#include "cli/CMOXCLIUncheckout.h"

class CMOXBranch;

// The interface's output and failure texts, shared by every subclass.
namespace MOXAPICommandOutput {
// Hands the output text to the context's callback and empties it. The
// message text stays: it becomes the call's detail.
void Flush(CMOXCLICommand& command, const TMOXContext* context);
// The interface's forms of a failed exchange's text: a missing repository
// ends with "." and no line end, and a status without a text gets its
// default text as it is. False when the command line's form applies.
bool AppendFailure(CMOXCLIMessageBuffer& message, uint8_t status, const CZQString& errorText,
                   const CZQString& path, const CZQString& branch, const CZQString& prefix);
}  // namespace MOXAPICommandOutput

template <class Base>
class CMOXAPICommand : public Base {
public:
    void FlushOutput() override { MOXAPICommandOutput::Flush(*this, m_context); }
    void AddCommunicationMessage(uint8_t status, const CZQString& errorText, const CZQString& path,
                                 const CZQString& branch, const CZQString& prefix) override {
        if (!MOXAPICommandOutput::AppendFailure(this->MessageBuffer(), status, errorText, path, branch, prefix)) {
            Base::AddCommunicationMessage(status, errorText, path, branch, prefix);
            return;
        }
        this->m_lastCommandStatus = status;
    }
    // The status byte the command leaves behind (1 until one is recorded).
    uint8_t Status() const { return this->GetLastCommandStatus(); }

protected:
    TMOXContext* m_context = nullptr;
};

class CMOXAPIGet : public CMOXAPICommand<CMOXCLIGet> {
public:
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 bool recursive, FileDate fileDate, const CZQString& label, const CZQString& localDirectory,
                 bool makeWritable, bool includeRemoved, const CZQString& version, CMOXGetBasis basis);
    void SetReturnedVersion(const CZQString& version) override { m_returnedVersion = version; }
    // The moment of a get by timestamp.
    void SetTimestamp(const CVRDateTime& at) { m_get.timestamp = at; }
    const CZQString& ReturnedVersion() const { return m_returnedVersion; }

private:
    CZQString m_returnedVersion;
};

class CMOXAPICheckout : public CMOXAPICommand<CMOXCLICheckout> {
public:
    // version 0: the latest.
    // The file goes into localDirectory (created when missing).
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository, const CZQString& file,
                 const CZQString& localDirectory, const CZQString& comment, bool exclusive, FileDate fileDate,
                 uint32_t version, uint32_t changelistId);
};

class CMOXAPICheckin : public CMOXAPICommand<CMOXCLICheckin> {
public:
    // The file is taken from localDirectory, which must exist.
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository, const CZQString& file,
                 const CZQString& localDirectory, const CZQString& comment, bool force, bool keepCheckedOut,
                 bool updateVersionIfUnchanged, const CZQString& label, uint32_t changelistId,
                 const CZQString& stateName);

protected:
    // No question about a file checked out to another folder: it is checked
    // in as after the answer Yes.
    char AskCheckoutDirectory(const CZQString&, const CZQString&, const CZQString&) override { return 'y'; }
};

class CMOXAPIUncheckout : public CMOXAPICommand<CMOXCLIUncheckout> {
public:
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch, const CZQString& repository,
                 bool removeFromChangelistIfNeeded);
};

class CMOXAPISetState : public CMOXAPICommand<CMOXCLISetState> {
public:
    // Fetches the workflow states and looks stateName up (the caller holds
    // the application mutex, so the fetch and the run are one hold). False,
    // with the status and the message, when the states cannot be fetched or
    // none has that name.
    bool SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository, const CZQString& item,
                 const CZQString& stateName, const CZQString& comment);
};

class CMOXAPIRenameBranch : public CMOXAPICommand<CMOXCLIRenameBranch> {
public:
    void SetArgs(TMOXContext* context, const CZQString& baseRepository, const CZQString& currentName,
                 const CZQString& newName, const CZQString& comment);
    // The rename without the mainline check and its question: the request
    // goes at once, its mainline flag false.
    bool ProcessCommand() override;
};

class CMOXAPICommitChangelist : public CMOXAPICommand<CMOXCLICommitChangelist> {
public:
    void SetArgs(TMOXContext* context, const CZQString& mainline, uint32_t changelistId);
};

// Creates a pending changelist; derives from the command base and has its
// own run.
class CMOXAPIAddChangelist : public CMOXAPICommand<CMOXCLICommand> {
public:
    CMOXAPIAddChangelist() { RetrieveClientOptions(); }
    void SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& name);
    bool Parse(const CZQStringList&) override { return false; }
    bool ProcessCommand() override;
    // 0xFFFFFFFF until the server gave one.
    uint32_t ChangelistId() const { return m_changelistId; }

private:
    CZQString m_mainline;
    CZQString m_name;
    uint32_t m_changelistId = 0xFFFFFFFFu;
};

class CMOXAPIBranchProperty : public CMOXAPICommand<CMOXCLIBranchProperty> {
public:
    CMOXAPIBranchProperty();
    ~CMOXAPIBranchProperty() override;
    void SetArgs(TMOXContext* context, const CZQString& mainline, const CZQString& branch);
    // Keeps the branch record of the reply instead of printing it.
    void ProcessResult(CMOXBranchProperties* properties) override;
    // Null when no record came back.
    const CMOXBranch* Branch() const { return m_kept.get(); }

private:
    std::unique_ptr<CMOXBranch> m_kept;
};

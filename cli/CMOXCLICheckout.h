// CMOXCLICheckout: "tmox checkout" checks files out on the server and puts
// the server versions into the recorded working directories as writable
// files: it parses its options, makes one call into the transfer engine
// (CMOXTransferEngine::Checkout) and prints what the engine reports.
#pragma once

#include <cstdint>

#include "cli/CMOXCLICommand.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"

struct CMOXTransferEvent;

class CMOXCLICheckout : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLICheckout();
    ~CMOXCLICheckout() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Parsed settings (read by tests and callers without a command line).
    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    const CZQString& Comment() const { return m_comment; }
    const CZQString& Version() const { return m_version; }
    const CZQString& ChangelistName() const { return m_changelistName; }
    bool Recursive() const { return m_recursive; }
    bool Exclusive() const { return m_exclusive; }
    bool Force() const { return m_force; }
    bool SkipResults() const { return m_skipResults; }
    bool SkipPrompts() const { return m_skipPrompts; }
    FileDate GetFileDate() const { return m_fileDate; }
    WritableFileOperation GetWritableOperation() const { return m_writableOperation; }

protected:
    // Prints one report of the engine.
    void Report(const CMOXTransferEvent& event);

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    FileDate m_fileDate = kFileDateCurrent;
    CZQString m_comment;
    bool m_commentGiven = false;
    bool m_exclusive = false;
    CZQString m_version;
    bool m_skipResults = false;
    bool m_skipPrompts = false;
    WritableFileOperation m_writableOperation = kWritableFilePrompt;
    bool m_force = false;
    CZQString m_changelistName;
    uint32_t m_changelistId = 0;  // set by callers without a command line; 0 = none
    // Set by callers without a command line: the folder the files go to;
    // empty: the working directories the server records.
    CZQString m_localDirectory;

    // Finds or creates the -x changelist; false with a message (none when the
    // user declined to create it).
    bool ResolveChangelist();
    // Adds a check-in action for a checked-out file to the run's changelist.
    bool AddToChangelist(const CZQString& filePath, const CZQString& branch, const CZQString& localPath);

    // ---- one run ----
    uint32_t m_runChangelist = 0xFFFFFFFFu;  // none
    CZQString m_changelistMainline;
};

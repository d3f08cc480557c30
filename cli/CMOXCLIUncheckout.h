// CMOXCLIUncheckout: "tmox uncheckout" cancels the caller's own check-outs and
// puts the working files back (the latest version, the version checked out,
// or left as they are) in one run of the transfer engine, printing its events. CMOXCLIVoidcheckout: "tmox voidcheckout" cancels the
// check-outs of another user on the server only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "comms/CMOXTransferEngine.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"


class CMOXCLIUncheckout : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    CMOXCLIUncheckout();
    ~CMOXCLIUncheckout() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    bool Recursive() const { return m_recursive; }
    FileOverwriteOperation LocalFileHandling() const { return m_localFileHandling; }
    bool Quiet() const { return m_quiet; }
    bool MakeWritable() const { return m_makeWritable; }
    bool ForceRemoveFromChangelist() const { return m_forceRemoveFromChangelist; }

protected:
    // The answer to the check-out directory question: 'y', 'Y' (yes to all),
    // 'n', 'N' (no to all) or 'c'.
    char AskAboutCheckoutDirectory(const CZQString& serverPath, const CZQString& checkoutDir,
                                   const CZQString& workDir);
    void Report(const CMOXTransferEvent& event);

    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
    FileOverwriteOperation m_localFileHandling = kFileOverwriteLatest;
    bool m_quiet = false;
    bool m_skipPrompts = false;
    // An item none of whose files were checked out: the run fails.
    bool m_nothingCheckedOut = false;
    bool m_makeWritable = false;
    bool m_forceRemoveFromChangelist = false;

};

class CMOXCLIVoidcheckout : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    // Lists longer than this go in bundles of kBundleSize.
    static constexpr uint32_t kBundleThreshold = 10;
    static constexpr uint32_t kBundleSize = 30;

    CMOXCLIVoidcheckout();
    ~CMOXCLIVoidcheckout() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    const CZQString& UserName() const { return m_voidUser; }
    const CZQStringList& Items() const { return m_items; }
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
    bool Recursive() const { return m_recursive; }

protected:
    // Ends the check-outs of the files (alone or in a bundle) and empties
    // the list; false when any failed.
    bool SendVoids(const CZQString& branch, std::vector<CZQString>& files, bool bundled);

    CZQString m_voidUser;
    CZQStringList m_items;
    CZQString m_branch;
    CZQString m_repository;
    bool m_recursive = false;
};

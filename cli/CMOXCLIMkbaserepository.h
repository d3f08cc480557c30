// The mainline commands (the server calls mainlines base repositories):
// lsmainline lists them, mkmainline creates one, rmmainline removes one and
// addexistingmainline makes a removed or existing mainline active again, and
// exportrepository exports a repository into a new mainline or an existing
// branch.
#pragma once

#include <cstdint>

#include "cli/CMOXCLIMkbranch.h"
#include "foundation/text/CZQString.h"

class CMOXCLILsbaserepository : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLILsbaserepository();
    ~CMOXCLILsbaserepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // One listed mainline: its name and a line feed into the output text.
    virtual void AddMainlineToResults(const CZQString& name);

    bool m_includeInactive = false;
};

class CMOXCLIMkbaserepository : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIMkbaserepository();
    ~CMOXCLIMkbaserepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    CZQString m_mainline;
    uint32_t m_connectionId = 0;
    CZQString m_comment;
    bool m_caseSensitive = false;
};

class CMOXCLIRmbaserepository : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIRmbaserepository();
    ~CMOXCLIRmbaserepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool VerifyCommentMeetsRequiredLength(int16_t minimum) override;

    CZQString m_mainline;
    CZQString m_comment;
};

class CMOXCLIAddBaseRepository : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIAddBaseRepository();
    ~CMOXCLIAddBaseRepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_connectionName;
    CZQString m_mainline;
    CZQString m_directory;

private:
    // Lists the mainlines that the connection holds; false with the message
    // text set when that fails.
    bool DisplayValidMainlineNames();
    // Lists the data sources of the server's RDBMS connections; earlier
    // error texts (of a failed mainline listing) go before a failure's text.
    bool DisplayValidConnectionNames(const CZQString& earlierErrors);
    // Sends the add request; failures become the message text.
    bool SendAdd(const CZQString& mainline, const CZQString& directory, const CZQString& connection,
                 uint8_t existingInRDBMS);
};

class CMOXCLIExportRepository : public CMOXCLIBranchAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;
    static constexpr uint32_t kNoConnection = 0xFFFFFFFFu;

    CMOXCLIExportRepository();
    ~CMOXCLIExportRepository() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_destination;
    CZQString m_destinationRepository;
    CZQString m_sourceBranch;
    CZQString m_sourceRepository;
    // 0xFFFFFFFF: not given (with -d: an export into an existing branch).
    uint32_t m_connectionId = kNoConnection;
    CZQString m_comment;
};

// The issue-tracker connection commands: fetchzqdb lists the projects of a
// tracker server, lszqdb the server's tracker connections and the external
// issue connections, rmzqdb removes a connection, setzqdb adds (-i) or
// edits one, lsissue lists a connection's issues (those assigned to the
// tracker user, or a filter's) and lsissuefilter its filters. Tracker
// passwords are sent scrambled and never printed.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXZQDatabaseConfiguration.h"

class CMOXCLIFetchzqdb : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLIFetchzqdb();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_trackerAddress;
    uint32_t m_trackerPort = 0;
};

class CMOXCLILszqdb : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLILszqdb();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIRmzqdb : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLIRmzqdb();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_connectionName;
};

class CMOXCLISetzqdb : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLISetzqdb();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    CZQString m_connectionName;
    CZQString m_trackerAddress;
    uint32_t m_trackerPort = 0;
    uint64_t m_projectID = 0;
    bool m_newConnection = false;
};

// lsissue and lsissuefilter: a connection name, and -l for the tracker login
// (the logged-on user's stored tracker login otherwise).
class CMOXCLITrackerListing : public CMOXCLIAdminCommand {
protected:
    // Parses the shared arguments; extra handles the command's own options.
    bool ParseListing(const CZQStringList& list, const char* command, const char* usage, const std::string& help,
                      const OptionHandler& extra);
    // The tracker login and the connection record; false with the message set.
    bool PrepareListing(CMOXZQDatabaseConfiguration& connection);

public:
    CZQString m_connectionName;
    CZQString m_trackerUser;
    CZQString m_trackerPassword;
};

class CMOXCLILsissue : public CMOXCLITrackerListing {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLILsissue();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    int16_t m_filterID = 0;
};

class CMOXCLILsissuefilter : public CMOXCLITrackerListing {
public:
    static const char* const kUsage;
    static const std::string& Help();
    CMOXCLILsissuefilter();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

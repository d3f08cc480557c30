// The issue-tracker connection commands: fetchzqdb lists the projects of a
// tracker server, lszqdb the server's tracker connections and the external
// issue connections, rmzqdb removes a connection, setzqdb adds (-i) or
// edits one, lsissue lists a connection's issues (those assigned to the
// tracker user, or a filter's) and lsissuefilter its filters. Tracker
// passwords are sent scrambled and never printed.
#pragma once

#include <cstdint>
#include <memory>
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
    // Parses the shared arguments; options are the command's own.
    bool ParseListing(const CZQStringList& list, const char* command, const char* usage, const std::string& help,
                      std::vector<CMOXCLIOption> options);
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

// ---------------------------------------------------------------------------
// Attaching the files of a check-in or an add to tracker items: the
// repository's integration settings and their check against the options,
// the connection, the named items of each kind and one template attach
// action per usable item. The texts differ per command; the steps do not.
class CMOXCLICommand;
class CMOXAttachActionList;
class CMOXExpandedZQCoreItemRecordList;
class CMOXExternalIssueAttachmentList;
class CMOXZQProRepositoryIntegration;
class LArray;

struct CMOXCLITrackerAttachTexts {
    const char* connectionPrefix;  // before the unknown and missing connection texts
    const char* errorPrefix;       // before the settings violations
    const char* messagePrefix;     // before the locked and missing item texts
    const char* done;              // "Added files" or "Checked in files"
    const char* disabled[3];       // per kind (defect, requirement, test case)
    const char* required[3];
    bool reportUnreadableNumbers;  // "Cannot get ... number to attach files to."
    bool settingsByParentWithSlash;  // the settings look-up names the parent with its last "/"
};

class CMOXCLITrackerAttach {
public:
    static const CMOXCLITrackerAttachTexts kAddTexts;
    static const CMOXCLITrackerAttachTexts kCheckinTexts;

    CMOXCLITrackerAttach(CMOXCLICommand& command, const CMOXCLITrackerAttachTexts& texts, const LArray& defects,
                         const LArray& requirements, const LArray& testCases, const CZQString& connection,
                         const CZQString& user, const CZQString& password, const bool& skipResults);
    ~CMOXCLITrackerAttach();

    bool AnyNumbers() const;
    // The -s connection, else the held settings' default.
    CZQString ConnectionName() const;
    // Replaces the held settings by the repository's; false (settings
    // dropped) when they cannot be read.
    bool RetrieveSettings(const CZQString& repository, const CZQString& branch);
    // The held settings against the options; false with the message.
    bool AreOptionsConsistentWithSettings();
    // Both for a repository other than the one whose settings are held.
    bool CheckRepository(const CZQString& repository, const CZQString& branch);
    // The connection, its items and the template actions, once per
    // connection; shownRepository names the repository in the message when
    // the connection cannot be had.
    bool PrepareItems(const CZQString& shownRepository);
    // Copies of the template actions keyed by branch::repository/name.
    // False when there are none.
    bool CopyActionsTo(CMOXAttachActionList& out, const CZQString& branch, const CZQString& repository,
                       const CZQString& name) const;
    const CMOXAttachActionList* Templates() const { return m_templates.get(); }

private:
    bool CheckZQItemStatus(int kind, const CMOXExpandedZQCoreItemRecordList& items, std::string& text) const;
    void CreateAttachActionList(int kind, const CMOXExpandedZQCoreItemRecordList& items);
    void Say(const std::string& text);

    CMOXCLICommand& m_command;
    const CMOXCLITrackerAttachTexts& m_texts;
    const LArray* m_numbers[3];
    const CZQString& m_connection;
    const CZQString& m_user;
    const CZQString& m_password;
    const bool& m_skipResults;
    std::unique_ptr<CMOXZQProRepositoryIntegration> m_settings;
    CZQString m_settingsRepository;
    std::unique_ptr<CMOXZQDatabaseConfiguration> m_record;
    CZQString m_lastConnectionName;
    std::unique_ptr<CMOXAttachActionList> m_templates;
};

// The external issue attachments of a run: one per -e id on the -s
// connection; each added or checked-in file joins every one, and the
// server is handed them at the end. Failures are lines of the help-out
// buffer (the message buffer with toMessage); a failed request also gives
// the command its status. The answer is true when every attachment was
// made: the caller decides whether a refused one fails its run.
void CMOXCLIMakeExternalAttachments(const CZQStringList& ids, const CZQString& connection,
                                    CMOXExternalIssueAttachmentList& out);
bool CMOXCLIProcessExternalAttachments(CMOXCLICommand& command, const CZQString& user,
                                       const CZQString& password, uint32_t changelist,
                                       const CZQString& mainline,
                                       const CMOXExternalIssueAttachmentList& attachments,
                                       bool toMessage = false);

// The server option commands: serveroption shows the server's global options
// and changes any of them; servercacheoption, serveremailoption,
// serverlogoption, servercomplianceoption, serverunicodeoption and
// serverupdatecheckoption each change one group; servercheckforupdate makes
// the server look for product updates. Every change is a read-modify-write of
// the server's options record (only the given fields change), and every run
// ends with the full listing read afresh from the server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "cli/CMOXCLIParseUtils.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXOptions;

// The read-modify-write round trip shared by the option-changing commands.
class CMOXCLIServerOptionCommand : public CMOXCLIAdminCommand {
protected:
    // No option given: the listing only. Otherwise reads the server's
    // record, lets ApplyGivenOptions change the given fields, stores the
    // whole record and lists the options read afresh.
    bool ChangeServerOptionsAndShow();
    // Copies the given values into the record; false (text in the message)
    // when a value cannot be stored.
    virtual bool ApplyGivenOptions(CMOXOptions& options) = 0;
    // Parse steps shared by the family: nothing after the command name
    // lists; otherwise the prefix, the option loop ("Unknown argument: "
    // for a word), and on failure the syntax block, wrapped when rewrap is
    // set. On success the message text is emptied.
    bool ParseServerOptionCommand(const CZQStringList& list, const char* prefix, const char* usage,
                                  const std::string& help, bool rewrap, std::vector<CMOXCLIOption> options);
    // value outside low..high: appends the name and " expects a value >= low
    // and <= high" and fails.
    bool CheckRange(int16_t value, int low, int high, const char* name);

    bool m_anyGiven = false;
};

class CMOXCLIServeroption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;  // the syntax text after "\nSyntax:\n"
    static const char* const kPurpose;
    static const char* const kEntries;
    // The file types whose extension lists -d sets, as listed.
    static const int32_t kMappedFileTypes[9];

    CMOXCLIServeroption();
    ~CMOXCLIServeroption() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Reads the server's options and appends the listing to output; on a
    // failed read the message becomes the error text. The outcome of the
    // options read.
    static bool GetAndShowServerOptions(CZQString& output, CZQString& message, bool releaseNotes);
    // The listing of one record, every section but the RDBMS connections.
    static void AppendServerOptionsListing(const CMOXOptions& options, bool releaseNotes, CZQString& output);
    // The RDBMS connection section: its heading and the connection table of
    // the server's list (only the table's heading lines when it cannot be read).
    static void AppendRDBMSConnectionSection(CZQString& output);

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    bool ParseOption(char letter, const CZQString& value);
    bool ParseMappedExtensions(const CZQString& value);
    bool ParseExclusionList(const CZQString& value, bool extensions);
    bool ParseAdminPassword(const CZQString& value);

    // The name -w carries in its messages.
    const char* m_stateChangeOptionName = "state change on checkin";
    CMOXGivenValue<bool> m_expandKeywords;
    CMOXGivenValue<bool> m_multiUserCheckout;
    CMOXGivenValue<bool> m_checkinWithoutCheckout;
    CMOXGivenValue<bool> m_stateChangeOnCheckin;
    CMOXGivenValue<bool> m_encryptCommunications;
    CMOXGivenValue<bool> m_compressFiles;
    CMOXMinCommentLengths m_minComments;
    CMOXGivenValue<bool> m_useGuiffy;
    CMOXGivenValue<int16_t> m_guiffyMemory{128};
    CMOXGivenValue<CZQString> m_adminPassword;
    CMOXGivenValue<int16_t> m_stylesheetInterval;
    bool m_changelistUseGiven = false;
    int16_t m_changelistUse = 0;
    bool m_retainHistoryGiven = false;
    bool m_retainHistory = false;
    CMOXGivenValue<CZQString> m_excludedExtensions;
    CMOXGivenValue<CZQString> m_excludedNames;
    CMOXGivenValue<CZQString> m_mappedExtensions[9];
    bool m_thumbnailsGiven = false;
    bool m_thumbnails = false;
    int32_t m_thumbnailWidth = 128;
    int32_t m_thumbnailHeight = 128;
    bool m_fileSizesGiven = false;
    uint32_t m_maxFileSizeMB = 2000;
    uint32_t m_deltaMaxFileSizeMB = 15;
    bool m_purgeGiven = false;
    int16_t m_purgeOption = 0;
    int16_t m_purgeDay = 6;
    CVRDateTime m_purgeTime;
};

class CMOXCLIServercacheoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServercacheoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    CMOXGivenValue<int16_t> m_minBranches;
    CMOXGivenValue<int16_t> m_maxBranches;
    CMOXGivenValue<int16_t> m_inactiveMinutes;
    CMOXGivenValue<int16_t> m_forceCacheDays;
};

class CMOXCLIServeremailoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServeremailoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // "\"<not set>\", \"Negotiate\", ... and \"TLS 1.2\"".
    static std::string ProtocolList();

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    bool ParseHost(const CZQString& value);
    bool ParseProtocol(const CZQString& value);

    CMOXGivenValue<bool> m_enableSMTP;
    CMOXGivenValue<bool> m_pauseSMTP;
    CMOXGivenValue<bool> m_oneMessagePerConnection;
    CMOXGivenValue<CZQString> m_host;
    CMOXGivenValue<uint16_t> m_port{25};
    bool m_portGiven = false;  // by the host or a protocol, earlier in the run
    CMOXGivenValue<CZQString> m_userName;
    CMOXGivenValue<CZQString> m_password;
    CMOXGivenValue<int32_t> m_protocol{-1};
    CMOXGivenValue<int16_t> m_returnAddressOption;
    CMOXGivenValue<CZQString> m_accountName;
    CMOXGivenValue<CZQString> m_accountAddress;
    CMOXGivenValue<CZQString> m_linkHost;
};

class CMOXCLIServerlogoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServerlogoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    CMOXGivenValue<int16_t> m_levelToDatabase;
    CMOXGivenValue<int16_t> m_levelToNtLog;
    CMOXGivenValue<int16_t> m_levelToEmail;
    CMOXGivenValue<CZQString> m_address;
    CMOXGivenValue<CZQString> m_returnAddress;
    CMOXGivenValue<bool> m_startupLog;
    CMOXGivenValue<bool> m_warnNotService;
    CMOXGivenValue<bool> m_mailOnFailedLogin;
};

class CMOXCLIServercomplianceoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServercomplianceoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    CMOXGivenValue<bool> m_requireUserName;
    CMOXGivenValue<bool> m_requireMeaning;
    CMOXGivenValue<int16_t> m_retryLimit;
    CMOXGivenValue<CZQString> m_certificationText;
};

class CMOXCLIServerunicodeoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServerunicodeoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    CMOXGivenValue<bool> m_detectUTF8;
    CMOXGivenValue<bool> m_mergeAsUTF8;
    CMOXGivenValue<CZQString> m_utf8Encoding;
    CMOXGivenValue<CZQString> m_utf16Encoding;
};

class CMOXCLIServerupdatecheckoption : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServerupdatecheckoption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions& options) override;
    CMOXGivenValue<bool> m_autoCheck;
    CMOXGivenValue<int16_t> m_weeks;
    CMOXGivenValue<bool> m_productMail;
    CMOXGivenValue<int16_t> m_notifyLevel;
    CMOXGivenValue<bool> m_betaMail;
    CMOXGivenValue<CZQString> m_address;
    CMOXGivenValue<CZQString> m_returnAddress;
};

class CMOXCLIServercheckforupdate : public CMOXCLIServerOptionCommand {
public:
    static const char* const kUsage;
    CMOXCLIServercheckforupdate();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool ApplyGivenOptions(CMOXOptions&) override { return true; }
    bool m_checkNow = false;
    bool m_releaseNotes = false;
};

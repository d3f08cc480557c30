// The proxy server commands: addproxy adds a caching proxy server to the
// server's list, editproxy changes the given settings of one, lsproxy lists
// them or shows one in detail, rmproxy deletes one. A proxy is found by its
// exact name. Proxy passwords are never shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXProxyServerItem;
class CMOXProxyServerItemList;

// What addproxy and editproxy share: the values of the setting options and
// their parsing.
class CMOXCLIProxyCommand : public CMOXCLIAdminCommand {
public:
    // The record of list whose name is name, byte for byte; null if none.
    static CMOXProxyServerItem* FindProxyByName(const CMOXProxyServerItemList& list, const CZQString& name);
    // The detail lines of one proxy, and the table of all.
    static void ShowSingleProxyServerItem(const CMOXProxyServerItem& item, CZQString& out);
    static void ShowProxyServerItemList(const CMOXProxyServerItemList& list, CZQString& out);
    // Asks the server for the proxy named name (all of them when it is
    // empty); list stays null when the server named none.
    static CMOXResult FetchProxyServerItemList(const CZQString& name,
                                               std::unique_ptr<CMOXProxyServerItemList>& list);

    static const char* const kNotFound;  // "The specified proxy server not found."

protected:
    CMOXCLIProxyCommand();
    // The option table entries both commands know (i, m, s, a, c, t, n, r,
    // o, u); editing selects the editproxy forms of -n, -r, -o.
    std::vector<CMOXCLIOption> SettingOptions(bool editing);
    // A number option that must be finite.
    bool ParseFiniteDouble(const CZQString& value, const char* name, double& out);
    // Asks for the password twice without echo; a blank one is refused
    // (unless allowBlank) and asked again a few times.
    bool AskPassword(bool allowBlank);
    // Sends the change request; a failure's text is wrapped for the console.
    bool SendChange(CMOXProxyServerItem& item, bool isNew);

    CZQString m_proxyName;
    CMOXGivenValue<CZQString> m_address;
    CMOXGivenValue<uint16_t> m_port{4901};
    CMOXGivenValue<CZQString> m_password;
    CMOXGivenValue<double> m_refreshInterval{0.5};
    CMOXGivenValue<double> m_maxCacheDiskSpace{500};
    CMOXGivenValue<double> m_ageLimit{30};
    bool m_preCacheGiven = false;
    bool m_autoPreCache = true;
    int16_t m_preCacheFrequency = 0;
    bool m_preCacheTimeGiven = false;
    CVRDateTime m_preCacheTime;
    CMOXGivenValue<bool> m_encryptClients{false};
    CMOXGivenValue<bool> m_compressMaster{false};
    CMOXGivenValue<bool> m_encryptMaster{true};
    CMOXGivenValue<double> m_minFileSize{10};
    bool m_usersGiven = false;
    CZQStringList m_addUsers;
    CZQStringList m_deleteUsers;
};

class CMOXCLIAddProxy : public CMOXCLIProxyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIAddProxy();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLIEditProxy : public CMOXCLIProxyCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIEditProxy();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
};

class CMOXCLILsProxy : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLILsProxy();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    CZQString m_proxyName;
};

class CMOXCLIRmProxy : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmProxy();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    CZQString m_proxyName;
};

#include "cli/CMOXCLIProxy.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXServerAdminValues.h"
#include "records/CMOXProxyServerItem.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;

const char* const kPasswordPrompt = "Enter proxy server password: ";
const char* const kConfirmPrompt = "Confirm proxy server password: ";
const char* const kMismatch = "Proxy server password does not match the confirmation.  Please try again.";
const char* const kEveryDayNeedsTime = "-t option must be specified since proxy server pre-cache files everyday.\n";
// Blank passwords typed in a row before addproxy gives up.
const int kBlankPasswordAttempts = 3;

using CMOXCLIPathUtils::Std;

std::string Padded(const std::string& value, size_t width) {
    std::string out = value;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string Number(double v) {
    CZQString text;
    text = v;
    return Std(text);
}

void Put(CZQString& out, const std::string& text) {
    if (!text.empty()) out.AppendRawBytes(text.data(), static_cast<int>(text.size()));
}

bool StartsWithDash(const CZQString* arg) { return arg && arg->GetSafeStringPtr()[0] == '-'; }
bool IsHelp(const CZQString* arg) {
    const char* s = arg ? arg->GetSafeStringPtr() : "";
    return s[0] == '-' && (s[1] == 'h' || s[1] == 'H');
}

const char* const kCommonEntriesAtoC =
    "-a: Maximum hours to keep files in the cache.\n"
    "-c: Automatically pre-cache recently requested files. Valid frequency\n"
    "    values are EveryDay or EveryRefresh. If EveryDay is specified, -t must\n"
    "    also be specified. Enter -c- if you do not want to pre-cache files.\n";
const char* const kUnicodeEntryOneBlank =
    "+u: Display output in Unicode (Windows only). The output cannot be sent to\n"
    "    a file. If output is enabled for all commands, enter +u- to disable for\n"
    "    this command.\n";

}  // namespace

// ================================================================= shared

const char* const CMOXCLIProxyCommand::kNotFound = "The specified proxy server not found.";

CMOXCLIProxyCommand::CMOXCLIProxyCommand() { m_preCacheTime.UnsetDateTime(); }

CMOXProxyServerItem* CMOXCLIProxyCommand::FindProxyByName(const CMOXProxyServerItemList& list,
                                                          const CZQString& name) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        CMOXProxyServerItem* item = list.FetchProxyServerItemAt(i);
        if (item && item->m_proxyName == name) return item;
    }
    return nullptr;
}

void CMOXCLIProxyCommand::ShowProxyServerItemList(const CMOXProxyServerItemList& list, CZQString& out) {
    Put(out, Padded("Proxy server name", 35) + " " + Padded("Address", 35) + " " + Padded("Port", 6) + "\n");
    out.Append("----------------------------------- ----------------------------------- ------\n");
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CMOXProxyServerItem* item = list.FetchProxyServerItemAt(i);
        if (!item) continue;
        Put(out, Padded(Std(item->m_proxyName), 35) + " " + Padded(Std(item->m_address), 35) + " " +
                     Padded(std::to_string(item->m_port), 6) + "\n");
    }
}

void CMOXCLIProxyCommand::ShowSingleProxyServerItem(const CMOXProxyServerItem& item, CZQString& out) {
    std::string text;
    text += "Proxy server name:\t" + Std(item.m_proxyName) + "\n";
    text += "Proxy server address:\t" + Std(item.m_address) + "\n";
    text += "Proxy server port:\t" + std::to_string(item.m_port) + "\n";
    std::string connected = "not connected";
    if (item.m_connectionState != CMOXProxyServerItem::kNotConnected) {
        CZQString when;
        item.m_lastConnected.GetShortDateTimeLocal(when);
        connected = Std(when);
        if (item.m_connectionState == CMOXProxyServerItem::kConnectionLost) connected += " (lost connection)";
    }
    text += "Last connected:\t\t" + connected + "\n";
    text += "Files cached:\t\t" + std::to_string(item.m_cachedFiles) + "\n";
    text += "Disk space used:\t" + Number(item.m_diskSpaceUsed) + " KB\n";
    text += "Minimum file size for cache:\t" + Number(item.m_minFileSizeForCache) + " KB\n";
    text += "Refresh interval:\t\t" + Number(item.m_refreshInterval) + " hours\n";
    text += "Maximum cache disk space:\t" +
            (item.m_maxCacheDiskSpace > 0 ? Number(item.m_maxCacheDiskSpace) + " MByte" : std::string("no limit")) +
            "\n";
    text += "Age limit:\t\t\t" +
            (item.m_ageLimit > 0 ? Number(item.m_ageLimit) + " days" : std::string("no limit")) + "\n";
    std::string preCache = "no";
    if (item.m_autoPreCache) {
        if (item.m_preCacheFrequency != 1) {
            preCache = "every refresh";
        } else {
            CZQString at;
            item.m_preCacheTime.GetShortTimeGMT(at);
            preCache = "everyday at " + Std(at) + " local proxy time";
        }
    }
    text += "Auto pre-cache recently requested files: " + preCache + "\n";
    auto yesNo = [](uint8_t on) { return std::string(on ? "yes" : "no"); };
    text += "Encrypt transactions between proxy and master server:\t" + yesNo(item.m_encryptMaster) + "\n";
    text += "Encrypt transactions between proxy and clients:\t\t" + yesNo(item.m_encryptClients) + "\n";
    text += "Compress transactions between proxy and master server:\t" + yesNo(item.m_compressMaster) + "\n";
    for (uint32_t i = 1; i <= item.m_defaultUsers.GetCount(); ++i) {
        const CZQString* user = item.m_defaultUsers.GetStringAt(i);
        if (!user) continue;
        text += (i == 1 ? "Default proxy server users:\t" : "                           \t") + Std(*user) + "\n";
    }
    Put(out, text);
}

bool CMOXCLIProxyCommand::ParseFiniteDouble(const CZQString& value, const char* name, double& out) {
    double v = 0;
    if (!PU::ParseDouble(value, name, v, m_message)) return false;
    // A value the record cannot hold as a number is refused here rather than
    // sent on.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        m_message.Append(name);
        m_message.Append(" expects a valid number.\n");
        return false;
    }
    out = v;
    return true;
}

std::vector<CMOXCLIOption> CMOXCLIProxyCommand::SettingOptions(bool editing) {
    auto number = [this](char letter, const char* name, CMOXGivenValue<double>& member) {
        return OptCall(letter, [this, name, &member](const CZQString& value) {
            double v = 0;
            if (!ParseFiniteDouble(value, name, v)) return false;
            member.Set(v);
            return true;
        });
    };
    auto flag = [this, editing](char letter, const char* name, CMOXGivenValue<bool>& member) {
        return OptCall(letter, [this, editing, name, &member](const CZQString& value) {
            bool on = false;
            const bool ok = editing ? PU::ParseBoolOption2(value, name, on, m_message)
                                    : PU::ParseBoolOption(value, name, on, m_message);
            if (!ok) return false;
            member.Set(on);
            return true;
        });
    };
    return {
        number('i', "Refresh internal", m_refreshInterval),
        number('m', "Minimum file size for cache", m_minFileSize),
        number('s', "Maximum cache disk space", m_maxCacheDiskSpace),
        number('a', "Age limit", m_ageLimit),
        OptCall('c',
                [this](const CZQString& value) {
                    if (value == "-") {
                        m_autoPreCache = false;
                    } else {
                        int16_t frequency = 0;
                        if (!PU::ParseProxyAutoPreCacheFrequency(value, frequency, m_message)) return false;
                        m_autoPreCache = true;
                        m_preCacheFrequency = frequency;
                    }
                    m_preCacheGiven = true;
                    return true;
                }),
        OptCall('t',
                [this](const CZQString& value) {
                    return m_preCacheTimeGiven = PU::ParseTimeOnly(value, m_preCacheTime, m_message);
                }),
        flag('n', "Encrypt transactions between master server and proxy", m_encryptMaster),
        flag('r', "Encrypt transactions between proxy and clients", m_encryptClients),
        flag('o', "Compress transactions between proxy and master server", m_compressMaster),
        OptCall('u',
                [this](const CZQString& value) {
                    m_usersGiven = true;
                    return PU::ParseAddDelUser(value, m_addUsers, m_deleteUsers, m_message);
                }),
    };
}

bool CMOXCLIProxyCommand::AskPassword(bool allowBlank) {
    for (int attempt = 0; attempt < kBlankPasswordAttempts; ++attempt) {
        CZQString typed;
        if (!PU::RepeatPasswdInput(kPasswordPrompt, kConfirmPrompt, kMismatch, typed, m_message)) return false;
        if (allowBlank || !typed.IsEmpty()) {
            m_password.Set(typed);
            return true;
        }
        vrcerr << "Proxy server password cannot be blank." << vr_endl;
    }
    // Blank answers only (also what an ended input gives): stop asking.
    m_message.Append("Too many failures - try later.\n");
    return false;
}

bool CMOXCLIProxyCommand::SendChange(CMOXProxyServerItem& item, bool isNew) {
    CMOXCLITransferChannel channel;
    const CMOXResult saved = MOXSaveProxy(channel, item, isNew);
    if (saved.Ok()) return true;
    m_lastCommandStatus = saved.status;
    FormatOutput(saved.TextOrDefault(), m_message);
    return false;
}

// ================================================================ addproxy

const char* const CMOXCLIAddProxy::kUsage =
    "tmox addproxy ProxyName ProxyAddr:ProxyPort [-pProxyPasswd] \n"
    " [-iRefreshInterval] [-mMinFileSize] [-sMaxSpace] [-aAgeLimit] \n"
    " [-cFrequency [-tTime]]|[-c-] [-n] [-r] [-o] [-h] \n"
    " [-u+Username1[:+Username2...]] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ap\n";

const std::string& CMOXCLIAddProxy::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Add a new proxy server.",
                  (std::string("ProxyName:  New proxy server name.\n"
                               "ProxyAddr:  Proxy server address.\n"
                               "ProxyPort:  Proxy server port.\n") +
                   kCommonEntriesAtoC +
                   "-h: Display online help for this command.\n"
                   "-i: Proxy server refresh interval in hours.\n"
                   "-m: Minimum cache file size in KB.\n"
                   "-n: Encrypt transactions between the master server and proxy. Enter -n- to\n"
                   "    disable.\n"
                   "-o: Compress transactions between the proxy and master server.\n"
                   "-p: Proxy server password. Prompts to enter proxy password for security\n"
                   "    purposes.\n"
                   "-r: Encrypt transactions between the proxy and clients.\n"
                   "-s: Maximum cache disk space in MB.\n"
                   "-t: Time to refresh cached files. Required if -cEveryDay is specified.\n"
                   "    Format: hh:mm:ss\n"
                   "-u: Default proxy server users. Enter + before each username.\n"
                   "     Example: tmox addproxy LocalProxy proxy.example.com:4901 -u+ann:+bob\n")
                      .c_str(),
                  false) +
        kUnicodeEntryOneBlank;
    return help;
}

CMOXCLIAddProxy::CMOXCLIAddProxy() { RetrieveClientOptions(); }

bool CMOXCLIAddProxy::Parse(const CZQStringList& list) {
    BeginParse("addproxy");
    const CZQString* first = list.GetStringAt(3);
    const CZQString* second = list.GetStringAt(4);
    if (IsHelp(first) || IsHelp(second)) {
        SetHelp(Help().c_str());
        return false;
    }
    if (!first || !second) {
        m_message.Append(kAtLeast2Parameter);
        return FailParse(kUsage, false);
    }
    if (StartsWithDash(first)) {
        m_message.Append("The first input parameter must be proxy server name.\n");
        return FailParse(kUsage, false);
    }
    if (StartsWithDash(second)) {
        m_message.Append("The second input parameter must be proxy server address and port.\n");
        return FailParse(kUsage, false);
    }
    if (!PU::ParseString(*first, "Proxy server name", m_proxyName, m_message)) return FailParse(kUsage, false);
    CZQString address, unusedKey;
    uint32_t port = 0;
    if (!PU::ParseConnectEnd(*second, address, port, unusedKey, m_message)) return FailParse(kUsage, false);
    // The record keeps the port in 16 bits: a larger number would name
    // another port.
    if (port == 0 || port > 65535) {
        m_message.Append("Incorrect input format of host address/port.\n");
        return FailParse(kUsage, false);
    }
    m_address.Set(address);
    m_port.Set(static_cast<uint16_t>(port));
    std::vector<CMOXCLIOption> options = SettingOptions(false);
    options.push_back(OptCall('p', [this](const CZQString& value) {
        CZQString password;
        if (!PU::ParseString(value, "password", password, m_message)) return false;
        m_password.Set(password);
        return true;
    }));
    if (!ParseOptionTable(list, 5, options, nullptr, Help(), kUsage)) return false;
    if (!m_password.given && !AskPassword(false)) return FailParse(kUsage, false);
    if (m_autoPreCache && m_preCacheFrequency == 1 && !m_preCacheTimeGiven) {
        m_message.Append(kEveryDayNeedsTime);
        return FailParse(kUsage, false);
    }
    return true;
}

bool CMOXCLIAddProxy::ProcessCommand() {
    CMOXProxyServerItem item;
    item.m_proxyName = m_proxyName;
    item.m_address = m_address.value;
    item.m_port = m_port.value;
    item.m_password = m_password.value;
    item.m_refreshInterval = static_cast<float>(m_refreshInterval.value);
    item.m_maxCacheDiskSpace = m_maxCacheDiskSpace.value;
    item.m_ageLimit = static_cast<float>(m_ageLimit.value);
    item.m_autoPreCache = m_autoPreCache ? 1 : 0;
    item.m_preCacheFrequency = static_cast<uint16_t>(m_preCacheFrequency);
    item.m_preCacheTime = m_preCacheTime;
    item.m_encryptClients = m_encryptClients.value ? 1 : 0;
    item.m_compressMaster = m_compressMaster.value ? 1 : 0;
    item.m_encryptMaster = m_encryptMaster.value ? 1 : 0;
    item.m_minFileSizeForCache = m_minFileSize.value;
    item.m_defaultUsers.EmptyListAndDeleteContents();
    item.m_defaultUsers.AddStringListToList(m_addUsers);
    return SendChange(item, true);
}

// =============================================================== editproxy

const char* const CMOXCLIEditProxy::kUsage =
    "tmox editproxy ProxyName [-p[ProxyPasswd]] [-dProxyAddr] [-lProxyPort] \n"
    " [-iRefreshInterval] [-mMinFileSize] [-sMaxSpace] [-aAgeLimit] \n"
    " [-cFrequency [-tTime]]|[-c-] [-n|-n-] [-r|-r-] [-o|-o-] [-h] \n"
    " [-u+/-Username1[:+/-Username2...]] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: ep\n";

const std::string& CMOXCLIEditProxy::Help() {
    static const std::string help =
        BuildHelp(kUsage, "Edit proxy server settings.",
                  (std::string("ProxyName:  Proxy server name.\n") + kCommonEntriesAtoC +
                   "-d: Proxy server address.\n"
                   "-h: Display online help for this command.\n"
                   "-i: Proxy server refresh interval in hours.\n"
                   "-l: Proxy server port.\n"
                   "-m: Minimum cache file size in KB.\n"
                   "-n: Encrypt transactions between the master server and proxy. Enter -n- to\n"
                   "    disable.\n"
                   "-o: Compress transactions between the proxy and master server.\n"
                   "-p: Proxy server password. Prompts to enter proxy password for security\n"
                   "    purposes.\n"
                   "-r: Encrypt transactions between the proxy and clients. Enter -r- to disable.\n"
                   "-s: Maximum cache disk space in MB.\n"
                   "-t: Time to refresh cached files. Required if -cEveryDay is specified.\n"
                   "    Format: hh:mm:ss\n"
                   "-u: Users to add to or delete from the default proxy server list Enter + before\n"
                   "    the username to add or enter - to delete.\n"
                   "     Example: tmox editproxy LocalProxy -u+ann:-bob\n")
                      .c_str(),
                  false) +
        kUnicodeEntryOneBlank;
    return help;
}

CMOXCLIEditProxy::CMOXCLIEditProxy() { RetrieveClientOptions(); }

bool CMOXCLIEditProxy::Parse(const CZQStringList& list) {
    BeginParse("editproxy");
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    if (IsHelp(first)) {
        SetHelp(Help().c_str());
        return false;
    }
    if (StartsWithDash(first)) {
        m_message.Append("The first input parameter must be proxy server name.\n");
        return FailParse(kUsage, false);
    }
    if (!PU::ParseString(*first, "Proxy server name", m_proxyName, m_message)) return FailParse(kUsage, false);
    std::vector<CMOXCLIOption> options = SettingOptions(true);
    options.push_back(OptCall('p', [this](const CZQString& value) {
        if (value.IsEmpty()) return AskPassword(true);
        CZQString password;
        if (!PU::ParseString(value, "password", password, m_message)) return false;
        m_password.Set(password);
        return true;
    }));
    options.push_back(OptCall('d', [this](const CZQString& value) {
        CZQString address;
        if (!PU::ParseString(value, "Proxy server address", address, m_message)) return false;
        m_address.Set(address);
        return true;
    }));
    options.push_back(OptCall('l', [this](const CZQString& value) {
        // A port is unsigned: 1 to 65535.
        long port = 0;
        if (!PU::ParseLongNumber(value, "Proxy server port", port, m_message)) return false;
        if (port < 1 || port > 65535) {
            m_message.Append("Proxy server port expects a valid number.\n");
            return false;
        }
        m_port.Set(static_cast<uint16_t>(port));
        return true;
    }));
    if (!ParseOptionTable(list, 4, options, nullptr, Help(), kUsage)) return false;
    if (m_preCacheGiven && m_autoPreCache && m_preCacheFrequency == 1 && !m_preCacheTimeGiven) {
        m_message.Append(kEveryDayNeedsTime);
        return FailParse(kUsage, false);
    }
    return true;
}

CMOXResult CMOXCLIProxyCommand::FetchProxyServerItemList(const CZQString& name,
                                                         std::unique_ptr<CMOXProxyServerItemList>& list) {
    CMOXCLITransferChannel channel;
    return MOXGetProxies(channel, name, list);
}

bool CMOXCLIEditProxy::ProcessCommand() {
    std::unique_ptr<CMOXProxyServerItemList> list;
    const CMOXResult fetched = FetchProxyServerItemList(m_proxyName, list);
    EmptyBuffers();
    if (!CheckResult(fetched)) return false;
    const CMOXProxyServerItem* found = list ? FindProxyByName(*list, m_proxyName) : nullptr;
    if (!found) {
        m_message.Append(kNotFound);
        return false;
    }
    std::unique_ptr<CMOXProxyServerItem> copy(found->Clone());
    if (!copy) {
        m_message.Append(kNotFound);
        return false;
    }
    if (m_address.given) copy->m_address = m_address.value;
    if (m_port.given) copy->m_port = m_port.value;
    if (m_password.given) copy->m_password = m_password.value;
    if (m_refreshInterval.given) copy->m_refreshInterval = static_cast<float>(m_refreshInterval.value);
    if (m_maxCacheDiskSpace.given) copy->m_maxCacheDiskSpace = m_maxCacheDiskSpace.value;
    if (m_ageLimit.given) copy->m_ageLimit = static_cast<float>(m_ageLimit.value);
    if (m_preCacheGiven) {
        copy->m_autoPreCache = m_autoPreCache ? 1 : 0;
        copy->m_preCacheFrequency = static_cast<uint16_t>(m_preCacheFrequency);
        copy->m_preCacheTime = m_preCacheTime;
    }
    if (m_encryptClients.given) copy->m_encryptClients = m_encryptClients.value ? 1 : 0;
    if (m_compressMaster.given) copy->m_compressMaster = m_compressMaster.value ? 1 : 0;
    if (m_encryptMaster.given) copy->m_encryptMaster = m_encryptMaster.value ? 1 : 0;
    if (m_minFileSize.given) copy->m_minFileSizeForCache = m_minFileSize.value;
    if (m_usersGiven) {
        for (uint32_t i = 1; i <= m_addUsers.GetCount(); ++i) {
            const CZQString* user = m_addUsers.GetStringAt(i);
            if (user && !copy->m_defaultUsers.IsStringInList(*user, false)) copy->m_defaultUsers.AddStringToList(*user);
        }
        for (uint32_t i = 1; i <= m_deleteUsers.GetCount(); ++i) {
            const CZQString* user = m_deleteUsers.GetStringAt(i);
            if (!user) continue;
            uint32_t at = 0;
            while (copy->m_defaultUsers.IsStringInList(*user, false, &at) && at > 0)
                copy->m_defaultUsers.DeleteStringAt(at);
        }
    }
    return SendChange(*copy, false);
}

// ================================================================= lsproxy

const char* const CMOXCLILsProxy::kUsage =
    "tmox lsproxy [ProxyName] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lp\n";

const std::string& CMOXCLILsProxy::Help() {
    static const std::string help = BuildHelp(kUsage, "Display proxy server information.",
                                              "ProxyName:  Proxy server name.\n"
                                              "-h:   Display online help for this command.\n") +
                                    "Examples:\n"
                                    "      tmox lsproxy               List all proxy server names\n"
                                    "      tmox lsproxy LocalProxy    Display detailed information about the\n"
                                    "                                 LocalProxy proxy server\n";
    return help;
}

CMOXCLILsProxy::CMOXCLILsProxy() { RetrieveClientOptions(); }

bool CMOXCLILsProxy::Parse(const CZQStringList& list) {
    BeginParse("lsproxy");
    bool named = false;
    const WordHandler word = [this, &named](const CZQString& w) {
        if (named) {
            m_message.Append(kTooManyArguments);
            return false;
        }
        named = true;
        return PU::ParseString(w, "proxy server name", m_proxyName, m_message, true);
    };
    return ParseOptionTable(list, 3, {}, word, Help(), kUsage);
}

bool CMOXCLILsProxy::ProcessCommand() {
    std::unique_ptr<CMOXProxyServerItemList> fetched;
    const CMOXResult result = CMOXCLIProxyCommand::FetchProxyServerItemList(m_proxyName, fetched);
    EmptyBuffers();
    if (!CheckResult(result)) return false;
    CMOXProxyServerItemList empty;
    const CMOXProxyServerItemList& list = fetched ? *fetched : empty;
    if (m_proxyName.IsEmpty()) {
        CMOXCLIProxyCommand::ShowProxyServerItemList(list, m_helpOut);
        return true;
    }
    const CMOXProxyServerItem* found = CMOXCLIProxyCommand::FindProxyByName(list, m_proxyName);
    if (!found) {
        m_message.Append(CMOXCLIProxyCommand::kNotFound);
        return false;
    }
    CMOXCLIProxyCommand::ShowSingleProxyServerItem(*found, m_helpOut);
    return true;
}

// ================================================================= rmproxy

const char* const CMOXCLIRmProxy::kUsage =
    "tmox rmproxy ProxyName [-h] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rp\n";

const std::string& CMOXCLIRmProxy::Help() {
    static const std::string help = BuildHelp(kUsage, "Delete a proxy server.",
                                              "ProxyName: Proxy server name.\n"
                                              "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIRmProxy::CMOXCLIRmProxy() { RetrieveClientOptions(); }

bool CMOXCLIRmProxy::Parse(const CZQStringList& list) {
    BeginParse("rmproxy");
    const CZQString* first = list.GetStringAt(3);
    if (!first) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    if (IsHelp(first)) {
        SetHelp(Help().c_str());
        return false;
    }
    if (StartsWithDash(first)) {
        m_message.Append("The first input parameter must be a proxy server name.\n");
        return FailParse(kUsage, false);
    }
    bool named = false;
    const WordHandler word = [this, &named](const CZQString& w) {
        if (named) {
            m_message.Append("Too many proxy server names.\n");
            return false;
        }
        named = true;
        return PU::ParseString(w, "Proxy server name", m_proxyName, m_message);
    };
    return ParseOptionTable(list, 3, {}, word, Help(), kUsage);
}

bool CMOXCLIRmProxy::ProcessCommand() {
    std::unique_ptr<CMOXProxyServerItemList> list;
    const CMOXResult fetched = CMOXCLIProxyCommand::FetchProxyServerItemList(m_proxyName, list);
    EmptyBuffers();
    if (!CheckResult(fetched)) return false;
    const CMOXProxyServerItem* found = list ? CMOXCLIProxyCommand::FindProxyByName(*list, m_proxyName) : nullptr;
    if (!found) {
        m_message.Append(CMOXCLIProxyCommand::kNotFound);
        return false;
    }
    CMOXCLITransferChannel channel;
    return CheckResult(MOXRemoveProxy(channel, found->GetDBRecordID()));
}

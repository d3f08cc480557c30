// The client document's settings: its own keys beside the user options, the
// per-server history layouts and the saved connection. Writers check the
// settings file first: a malformed or unreadable file is left as it is.
#include <QCoreApplication>
#include "gui/framework/document/MOXHostedLibrary.h"

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXComms.h"
#include "foundation/text/ZQShownName.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/PasswordScrambler.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXPluginFolderCheck.h"
#include "records/MOX_Constants.h"

namespace {

using Settings = CMOXClientDoc::Settings;

constexpr long kDefaultServerPort = 4900;
constexpr uint32_t kSafeServerNameBytes = 25;
const char kServerKeyPrefix[] = "Serv-";
const char kFileHistoryKey[] = "-DefaultHistoryColumnSettings";
const char kRepoHistoryKey[] = "-DefaultRepoHistoryColumnSettings";
const char kFilterOrderKey[] = "-NamedFilters_ListOrder";

const char* Bool(bool on) { return on ? "true" : "false"; }

// A document key: its member and the value a missing key gives.
template <class T>
struct Key {
    const char* name;
    T Settings::*member;
    T fallback;
};
using BoolKey = Key<bool>;
using TextKey = Key<CZQString>;
using NumberKey = Key<int32_t>;
using IdKey = Key<uint32_t>;

// The keys GetSavedOptions reads, each group in reading order.
const BoolKey kBoolKeys[] = {
    {"AllowBinaryDiff", &Settings::allowBinaryDiff, false},
    {"UseInternalGraphicDiff", &Settings::useInternalGraphicDiff, true},
    {"ShowCustomFieldColumnsInHistory", &Settings::showCustomFieldColumnsInHistory, true},
    {"ShowWorkflowColumnsInHistory", &Settings::showWorkflowColumnsInHistory, true},
    {"ShowLabelColumnsInHistory", &Settings::showLabelColumnsInHistory, false},
    {"XcodePromptForZQIntegration", &Settings::xcodePromptForIssueTracker, false},
    {"XcodePromptForCodeReview", &Settings::xcodePromptForCodeReview, false},
    {"DefaultShowAddressedComments", &Settings::defaultShowAddressedComments, false},
};
const TextKey kTextKeys[] = {
    {"GuiffyAdditionalCmdLine", &Settings::guiffyAdditionalCmdLine, CZQString()},
    {"DefaultUserInHistory", &Settings::defaultUserInHistory, CZQString()},
    {"BRFBrowserViewSettings", &Settings::browserViewSettings, CZQString()},
    {"DiffProgram", &Settings::diffProgram, CZQString(CMOXGenerateEdScript::kDefaultDiffProgram)},
};
const NumberKey kNumberKeys[] = {
    {"DefaultEventInHistory", &Settings::defaultEventInHistory, -1},
    {"DefaultViewModeDifferencesText", &Settings::defaultViewModeDifferencesText, 0},
    {"DefaultViewModeDifferencesImage", &Settings::defaultViewModeDifferencesImage, 0},
};
const IdKey kIdKeys[] = {
    {"RememberLastCodeReviewID", &Settings::rememberLastCodeReviewID, 0xFFFFFFFFu},
    {"RememberLastChangelistID", &Settings::rememberLastChangelistID, 0xFFFFFFFFu},
};
const char kApplicationDirectoryPathKey[] = "ApplicationDirectoryPath";
const char kXcodeIgnoredFilesKey[] = "XcodeIgnoredFiles";

// The client settings file, opened, or the given store.
class SettingsStore {
public:
    explicit SettingsStore(CZQRegistry* given)
        : m_own(given ? nullptr
                      : new CZQRegistry(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID,
                                        nullptr)),
          m_store(given ? given : m_own.get()) {
        if (m_own) m_own->Init();
    }
    CZQRegistry& operator*() const { return *m_store; }
    CZQRegistry* operator->() const { return m_store; }
    bool Owned() const { return m_own != nullptr; }
    // The file can be read back whole (the store's path; a missing file is fine).
    bool Sound(CZQString& error) const { return CMOXUserOptions::CheckSettingsFile(m_store->GetFilePath(), error); }

private:
    std::unique_ptr<CZQRegistry> m_own;
    CZQRegistry* m_store;
};

// Collects the results of a run of writes.
class Writer {
public:
    explicit Writer(CZQRegistry& store) : m_store(store) {}
    void Put(const char* name, const CZQString& value) {
        m_ok = m_store.SetProperty(name, value.GetSafeStringPtr(), 0) && m_ok;
    }
    void Put(const char* name, bool value) { Put(name, CZQString(Bool(value))); }
    void Put(const char* name, long value) { Put(name, CZQString::fromInt64(value)); }
    void Result(bool ok) { m_ok = ok && m_ok; }
    bool Ok() const { return m_ok; }

private:
    CZQRegistry& m_store;
    bool m_ok = true;
};

// Writes into the cache only while the writes of one operation run, and
// saves once at the end when the store is its own.
class DeferredSave {
public:
    explicit DeferredSave(const SettingsStore& store)
        : m_store(store), m_was((*store).GetOnlyWriteSettingsToCache()) {
        if (m_store.Owned()) m_store->SetOnlyWriteSettingsToCache(true);
    }
    bool Finish() {
        if (!m_store.Owned()) return true;
        m_store->SetOnlyWriteSettingsToCache(m_was);
        return m_store->SaveProperties();
    }

private:
    const SettingsStore& m_store;
    bool m_was;
};

bool ReadBool(const CZQRegistry& store, const char* name, bool fallback) {
    CZQString value;
    return store.GetProperty(name, value, 0) ? MOXSettingsValueIsTrue(value) : fallback;
}

CZQString Quoted(const CZQString& text) {
    CZQString out("\"");
    out.Append(text);
    out.Append("\"");
    return out;
}

// The text inside one pair of enclosing double quotes (the form it is
// written in), else the text itself.
CZQString Unquoted(const CZQString& text) {
    const uint32_t n = text.GetLength();
    if (n < 2 || text[0] != '"' || text[n - 1] != '"') return text;
    CZQString out;
    ZQSetBytes(out, text.GetSafeStringPtr() + 1, n - 2);
    return out;
}

// The executable's path with its last three components removed: the
// application bundle for a program in its Contents/MacOS folder.
CZQString BundlePathOf(const CZQString& executable) {
    CZQString path = executable;
    for (int i = 0; i < 3; ++i) {
        CZQString folder;
        GetDirectoryFromFullFilePathname(path, folder, '/');
        folder.TrimRightAscii("/");
        path = folder;
    }
    return path;
}

// Bytes in a UTF-8 character from its lead byte; 0 for a byte that leads none.
uint32_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

CZQString ServerKey(const CZQString& safeName, const char* suffix) {
    CZQString key(kServerKeyPrefix);
    key.Append(safeName);
    key.Append(suffix);
    return key;
}

}  // namespace

bool CMOXClientDoc::GetSavedOptions(CZQRegistry* given) {
    SettingsStore store(given);
    if (!store.Sound(m_userOptionsError)) {
        m_userOptions.PopulateDefaultValues();
        ApplyUserOptions();
        ReplaceInvalidGuiffyPaths();
        return true;
    }
    m_userOptions.ReadFromRegistry(*store);
    ApplyUserOptions();
    ReplaceInvalidGuiffyPaths();
    CZQString value;
    for (const TextKey& key : kTextKeys)
        m_settings.*key.member = store->GetProperty(key.name, value, 0) ? value : key.fallback;
    for (const BoolKey& key : kBoolKeys) m_settings.*key.member = ReadBool(*store, key.name, key.fallback);
    for (const NumberKey& key : kNumberKeys)
        m_settings.*key.member = store->GetProperty(key.name, value, 0) ? value.AtoI() : key.fallback;
    for (const IdKey& key : kIdKeys)
        m_settings.*key.member = store->GetProperty(key.name, value, 0) ? value.AtoUI() : key.fallback;
    m_settings.applicationDirectoryPath =
        store->GetProperty(kApplicationDirectoryPathKey, value, 0) ? Unquoted(value) : CZQString();
    if (m_cloakedRepos.RefreshCache(*store))
        if (CMOXBranchStructure* tree = m_cacheManager->BranchStructure()) tree->RefreshCloakingForAllBranches();
    if (store->GetProperty(kXcodeIgnoredFilesKey, value, 0) && !value.IsEmpty())
        BuildXcodeIgnoredFileListFromRegistryString(&value);
    m_settings.araxisMergeAvailable = true;
    const CZQString systemPath = CMOXApplication::GetSystemSettingsPath();
    CZQRegistry system(CZQRegistryInd::kSystemSettings, CZQRegistryInd::kLocationSystem,
                       systemPath.GetSafeStringPtr());
    system.Init();
    if (system.GetProperty("ApplicationDirectory", value, 0)) m_settings.applicationDirectory = value;
    return true;
}

bool CMOXClientDoc::SetSavedOptions(CZQRegistry* given) {
    SettingsStore store(given);
    if (!store.Sound(m_userOptionsError)) return false;
    DeferredSave save(store);
    m_userOptions.WriteToRegistry(*store, false);
    Writer out(*store);
    out.Put("AllowBinaryDiff", m_settings.allowBinaryDiff);
    out.Put("UseInternalGraphicDiff", m_settings.useInternalGraphicDiff);
    out.Put("GuiffyAdditionalCmdLine", m_settings.guiffyAdditionalCmdLine);
    out.Result(m_cloakedRepos.WriteToRegistry(*store));
    out.Put("BRFBrowserViewSettings", m_settings.browserViewSettings);
    // The hosted library's program is the host's: the desktop client's path stays.
    if (!MOXIsHostedLibrary()) {
        if (QCoreApplication::instance() && !QCoreApplication::arguments().isEmpty())
            m_settings.applicationDirectoryPath =
                BundlePathOf(CZQStringFromQString(QCoreApplication::arguments().first()));
        out.Put(kApplicationDirectoryPathKey, Quoted(m_settings.applicationDirectoryPath));
    }
    out.Put("XcodePromptForZQIntegration", m_settings.xcodePromptForIssueTracker);
    out.Put("XcodePromptForCodeReview", m_settings.xcodePromptForCodeReview);
    CZQString ignored;
    m_settings.xcodeIgnoredFiles.MakeStringFromElements(ignored, ";");
    out.Put(kXcodeIgnoredFilesKey, ignored);
    out.Put("DefaultShowAddressedComments", m_settings.defaultShowAddressedComments);
    out.Put("DefaultViewModeDifferencesText", static_cast<long>(m_settings.defaultViewModeDifferencesText));
    out.Put("DefaultViewModeDifferencesImage", static_cast<long>(m_settings.defaultViewModeDifferencesImage));
    out.Put("RememberLastCodeReviewID", static_cast<long>(m_settings.rememberLastCodeReviewID));
    out.Put("RememberLastChangelistID", static_cast<long>(m_settings.rememberLastChangelistID));
    out.Result(SetSavedOptionsForHistoryDlg(&*store));
    out.Result(save.Finish());
    return out.Ok();
}

bool CMOXClientDoc::SetSavedOptionsForHistoryDlg(CZQRegistry* given) {
    SettingsStore store(given);
    CZQString error;
    if (!store.Sound(error)) return false;
    DeferredSave save(store);
    Writer out(*store);
    out.Put("ShowCustomFieldColumnsInHistory", m_settings.showCustomFieldColumnsInHistory);
    out.Put("ShowWorkflowColumnsInHistory", m_settings.showWorkflowColumnsInHistory);
    out.Put("ShowLabelColumnsInHistory", m_settings.showLabelColumnsInHistory);
    out.Put("DefaultUserInHistory", m_settings.defaultUserInHistory);
    out.Put("DefaultEventInHistory", static_cast<long>(m_settings.defaultEventInHistory));
    CZQString server;
    if (GetSafeServerNameForReg(server)) {
        if (!m_settings.fileHistoryColumnSettings.IsEmpty())
            out.Put(ServerKey(server, kFileHistoryKey).GetSafeStringPtr(), m_settings.fileHistoryColumnSettings);
        if (!m_settings.repoHistoryColumnSettings.IsEmpty())
            out.Put(ServerKey(server, kRepoHistoryKey).GetSafeStringPtr(), m_settings.repoHistoryColumnSettings);
    }
    out.Result(save.Finish());
    return out.Ok();
}

bool CMOXClientDoc::GetSavedOptionsForConnectedServer(CZQRegistry* given) {
    CZQString server;
    if (!GetSafeServerNameForReg(server)) return true;
    SettingsStore store(given);
    CZQString error;
    if (!store.Sound(error)) return true;
    CZQString value;
    if (store->GetProperty(ServerKey(server, kFileHistoryKey).GetSafeStringPtr(), value, 0))
        m_settings.fileHistoryColumnSettings = value;
    if (store->GetProperty(ServerKey(server, kRepoHistoryKey).GetSafeStringPtr(), value, 0))
        m_settings.repoHistoryColumnSettings = value;
    return true;
}

void CMOXClientDoc::SetDefaultHistoryColumnSettings(const CZQString& settings) {
    m_settings.fileHistoryColumnSettings = settings;
}

bool CMOXClientDoc::ReadFilterOrder(CZQString& value, CZQRegistry* given) {
    CZQString server;
    if (!GetSafeServerNameForReg(server)) return false;
    SettingsStore store(given);
    return store->GetProperty(ServerKey(server, kFilterOrderKey).GetSafeStringPtr(), value, 0);
}

bool CMOXClientDoc::WriteFilterOrder(const CZQString& value, CZQRegistry* given) {
    CZQString server;
    if (!GetSafeServerNameForReg(server)) return false;
    SettingsStore store(given);
    CZQString error;
    if (!store.Sound(error)) return false;
    DeferredSave save(store);
    Writer out(*store);
    out.Put(ServerKey(server, kFilterOrderKey).GetSafeStringPtr(), value);
    out.Result(save.Finish());
    return out.Ok();
}

bool CMOXClientDoc::MakeSafeServerNameForReg(const CZQString& connectionName, CZQString& name) {
    name = "";
    std::string kept;
    const auto* bytes = reinterpret_cast<const unsigned char*>(connectionName.GetSafeStringPtr());
    const uint32_t length = connectionName.GetLength();
    for (uint32_t i = 0; i < length && i < kSafeServerNameBytes;) {
        if (IsAsciiLetterOrDigit(bytes[i])) {
            kept.push_back(static_cast<char>(bytes[i++]));
            continue;
        }
        uint32_t size = Utf8Length(bytes[i]);
        for (uint32_t k = 1; k < size; ++k)
            if (i + k >= length || (bytes[i + k] & 0xC0) != 0x80) size = 0;
        // A broken character is dropped with the continuation bytes after it.
        if (size == 0) {
            for (++i; i < length && (bytes[i] & 0xC0) == 0x80;) ++i;
            continue;
        }
        kept.append(reinterpret_cast<const char*>(bytes + i), size);
        i += size;
    }
    ZQSetBytes(name, kept.data(), kept.size());
    return !name.IsEmpty();
}

bool CMOXClientDoc::GetSafeServerNameForReg(CZQString& name) {
    name = "";
    CMOXComms* comms = Comms();
    if (!comms || m_connectionInfoList.GetCount() == 0) return false;
    const int64_t port = comms->GetServerPort();
    if (port < 0 || port > 0xFFFF) return false;
    const CVRConnectionInfo* saved = m_connectionInfoList.Find(comms->GetServerAddress(), static_cast<uint16_t>(port));
    return saved && MakeSafeServerNameForReg(saved->m_name, name);
}

void CMOXClientDoc::SayRefusedPluginFolders() {
    for (const CZQString& folder : MOXRefusedServerPluginFolders()) {
        const std::string key(folder.GetSafeStringPtr(), folder.GetLength());
        if (!m_toldRefusedPluginFolders.insert(key).second) continue;
        CZQString line("Plug-in folder not taken: ");
        line += ZQShownName(folder);
        line += ", which the server's default options name, is outside the client's own plug-in folder ";
        line += ZQShownName(MOXClientPluginFolder());
        line += " (only folders inside it are taken from the server).";
        AddActivityLogLine(line);
    }
}

void CMOXClientDoc::ApplyUserOptions() {
    SayRefusedPluginFolders();
    CMOXComms* comms = Comms();
    if (!comms) return;
    const CZQString& override = m_userOptions.GetOverrideHostname();
    const CZQString& machine = override.IsEmpty() ? m_hostName : override;
    if (comms->GetClientDescription().Compare(machine, true) != 0) comms->SetClientDescription(machine);
    comms->SetProxyUserOption(m_userOptions.GetProxyServerUserOption());
    if (m_userOptions.GetProxyServerUserOption() == kProxyUseNamed)
        comms->SetSpecificProxyName(m_userOptions.GetSpecificProxyName());
    comms->SetCompressProxyFileTransfers(m_userOptions.GetCompressProxyFileTransfers());
    comms->SetCompressTransactions(m_userOptions.GetCompressTransactions());
    if (CMOXAsyncCommsManager* async = AsyncCommsManager()) async->UpdateAsyncCommsConnectionInfo();
}

void CMOXClientDoc::SetDragAndDropSourceOption(eDragAndDropSourceOption option) {
    m_userOptions.SetDragAndDropSourceViewOption(option);
    SettingsStore store(nullptr);
    CZQString error;
    if (store.Sound(error))
        store->SetProperty(g_zqstringEnv_DragAndDropSourceView.GetSafeStringPtr(),
                           CZQString::fromInt64(option).GetSafeStringPtr(), 0);
}

void CMOXClientDoc::BuildXcodeIgnoredFileListFromRegistryString(const CZQString* text) {
    if (!text) return;
    m_settings.xcodeIgnoredFiles.EmptyListAndDeleteContents();
    m_settings.xcodeIgnoredFiles.FillListFromDelimetedString(*text, ";");
}

bool CMOXClientDoc::GetSavedConnectionConfig(bool* saveLogon, bool* useSSO, bool* useExAuth, CZQString* userName,
                                             CZQString* password, CZQString* serverAddress, long* port,
                                             CZQString* serverPublicKey, bool serverOnly, bool* useSessionLogin) {
    SettingsStore store(nullptr);
    CZQString error;
    const bool sound = store.Sound(error);
    CZQString value;
    auto text = [&](const char* name, CZQString* out) {
        if (out) *out = sound && store->GetProperty(name, value, 0) ? value : CZQString();
    };
    auto flag = [&](const char* name, bool* out) {
        if (out) *out = sound && ReadBool(*store, name, false);
    };
    if (!serverOnly) {
        flag("SaveLogonSettings", saveLogon);
        flag("UseSSO", useSSO);
        flag("UseExAuth", useExAuth);
        text("Username", userName);
        if (password) {
            CZQString scrambled;
            text("Password", &scrambled);
            *password = "";
            if (!scrambled.IsEmpty()) DecryptString(scrambled.GetSafeStringPtr(), *password, kSettingsPasswordKey);
        }
        flag("UseSessionLogin", useSessionLogin);
    }
    text("ServerAddress", serverAddress);
    if (port) *port = sound && store->GetProperty("ServerPort", value, 0) ? value.AtoI() : kDefaultServerPort;
    text("ServerPublicKey", serverPublicKey);
    return true;
}

bool CMOXClientDoc::SetSavedConnectionConfig(const bool* saveLogon, const bool* useSSO, const bool* useExAuth,
                                             const CZQString* userName, const CZQString* password,
                                             const CZQString* serverAddress, const long* port,
                                             const CZQString* serverPublicKey, const bool* useSessionLogin) {
    SettingsStore store(nullptr);
    CZQString error;
    if (!store.Sound(error)) return false;
    DeferredSave save(store);
    Writer out(*store);
    const bool saving = saveLogon ? *saveLogon : ReadBool(*store, "SaveLogonSettings", true);
    if (saveLogon) out.Put("SaveLogonSettings", *saveLogon);
    if (useSSO) out.Put("UseSSO", *useSSO);
    if (useExAuth) out.Put("UseExAuth", *useExAuth);
    if (userName) out.Put("Username", saving ? *userName : CZQString());
    if (password) {
        CZQString scrambled;
        EncryptString(saving ? password->GetSafeStringPtr() : "", scrambled, kSettingsPasswordMinLength,
                      kSettingsPasswordKey);
        out.Put("Password", scrambled);
    }
    if (serverAddress) out.Put("ServerAddress", *serverAddress);
    if (port) out.Put("ServerPort", *port);
    if (serverPublicKey) out.Put("ServerPublicKey", *serverPublicKey);
    if (useSessionLogin) out.Put("UseSessionLogin", *useSessionLogin);
    out.Result(save.Finish());
    return out.Ok();
}

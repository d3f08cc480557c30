#include "cli/CMOXCLISetClient.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cli/CMOXCLIParseUtils.h"
#include "records/MOX_Constants.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "foundation/text/PasswordScrambler.h"
#include "protocol/CVRPublicKeyCrypt.h"

const char* const CMOXCLISetclient::kUsage =
    "tmox setclient [-dDiffUtility] [-h] [-mMergeUtility] [-w|-w-] [-p[Proxyname|-]]\n"
    " [-c|-c-] [-i|-i-] [-gPath] [-jPath] [-o[ComputerName|-]] [-u|-u-] [-r|-r-]\n"
    " [-aRAM] [-s|-s-] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath]\n"
    " [+u]\n"
    "\n"
    "Shortcut command: sc\n";

const char* const CMOXCLISetclient::kDescription1 =
    "\n"
    "Description:\n"
    "Set and display user options. To only display user options, enter this command\n"
    "without specifying any options.\n"
    "\n"
    "-a:   Maximum megabytes (MB) of memory Guiffy can use.\n"
    "      Example:\n"
    "       tmox setclient -a128\n"
    "-c:   Compress data during file transfers. Enter -c- to disable.\n"
    "-d:   Full path to the diff utility. Enter %1 for the first file,\n"
    "      %2 for the second file, and any other utility options.\n"
    "      If a merge utility is not specified, the default merge utility is used.\n"
    "      Examples:\n"
    "       tmox setclient -d`/usr/bin/diff %1 %2`\n"
    "       tmox setclient -d`'C:\\Program Files\\WinDiff.exe' %1 %2`\n"
    "-g:   Full path to the Guiffy diff/merge utility.\n"
    "      Example:\n"
    "       tmox setclient -g`C:\\Program Files\\Corvane\\Tavrin MOX\\Guiffy`\n"
    "-h:   Display online help for this command.\n"
    "-i:   Use the integrated Guiffy diff/merge utility.\n"
    "      Enter -i- to use the diff/merge utilities specified in -d and -m.\n"
    "-j:   Java runtime path to use with the Guiffy diff/merge utility.\n"
    "      Example:\n"
    "       tmox setclient -j`C:\\Program Files\\Java\\j2re1.4.1_01`\n";

const char* const CMOXCLISetclient::kDescription2 =
    "-m:   Full path to the merge utility. Enter %1 for the common version file,\n"
    "      %2 for the first file, %3 for the second file, and any other utility\n"
    "      options. If a merge utility is not specified, the default merge utility\n"
    "      is used.\n"
    "      Examples:\n"
    "       tmox setclient -m`/usr/bin/diff3 -m %3 %1 %2`\n"
    "       tmox setclient -m`'C:\\Program Files\\diff3.exe' -m %3 %1 %2`\n"
    "-o:   Override local computer name and use the specified value instead of the\n"
    "      operating system value. Enter -o- to disable this option and use the\n"
    "      operating system value.\n"
    "      Example:\n"
    "       tmox setclient -o`WorkComputer`\n"
    "-p:   Use the proxy defined by the administrator. Enter -p- if you do not\n"
    "      want to use a proxy. Enter -pProxyname to use a specified proxy.\n"
    "-s:   Compress file transfers from the proxy server. Enter -s- to disable\n"
    "      compression.\n"
    "-r:   Remove working directory files after checking them in.\n"
    "      Enter -r- to disable.\n"
    "-u:   Update the version number during check in even if there are no changes.\n"
    "      Enter -u- to disable.\n"
    "-w:   Text file end-of-line format: Windows, Unix, Mac, WindowsAppend,\n"
    "      UnixAppend, or MacAppend. The append options add an extra end-of-line\n"
    "      value when getting a file (if needed).\n"
    "-x:   Display output in Unicode for all commands (Windows only). The output\n"
    "      cannot be redirected to a file. Enter -x- to disable.\n"
    "-y:   Always login with this Tavrin MOX username and password. Use + to\n"
    "      use single sign-on. Use = to specify dir for external authentication\n"
    "      plugin. Examples:\n"
    "       -yUsername:Password\n"
    "       -y=\"C:/Program Files/Tavrin MOX/client_authentication\"\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

namespace {

const char* const kNotSet = "<not set>";
const char* const kEOLLabel = "End of line format =           ";
const char* const kProxyLabel = "Use proxy server:              ";

const char* TrueFalse(bool on) { return on ? "true" : "false"; }

std::string Decimal(long value) { return std::to_string(value); }

}  // namespace

CMOXCLISetclient::CMOXCLISetclient() { RetrieveClientOptions(); }

CMOXCLISetclient::~CMOXCLISetclient() = default;

bool CMOXCLISetclient::Parse(const CZQStringList& list) {
    if (list.GetCount() < 3) return true;
    BeginParse("setclient");
    using PU = CMOXCLIParseUtils;
    // Each parser writes a text of its own, which a refusal appends; the
    // option counts as given either way.
    auto setting = [this](char letter, bool& given, std::function<bool(const CZQString&, CZQString&)> parse) {
        return OptOwnText(letter, [&given, parse](const CZQString& value, CZQString& error) {
            given = true;
            return parse(value, error);
        });
    };
    auto yesNo = [this, setting](char letter, const char* name, bool& target, bool& given) {
        return setting(letter, given, [name, &target](const CZQString& value, CZQString& error) {
            return PU::ParseBoolOption2(value, name, target, error);
        });
    };
    const std::vector<CMOXCLIOption> options = {
        setting('a', m_givenA,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseShortNumber(value, "Guiffy RAM", m_guiffyMaxSize, error);
                }),
        yesNo('c', "Compression enabled", m_compression, m_givenC),
        setting('d', m_givenD,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseDiffUtility(value, m_diffUtility, error);
                }),
        setting('g', m_givenG,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseGuiffyPath(value, m_guiffyPath, error);
                }),
        yesNo('i', "Use integrated diff/merge", m_useIntegratedDiffMerge, m_givenI),
        setting('j', m_givenJ,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseJavaRuntimePath(value, m_javaRuntimePath, error);
                }),
        setting('m', m_givenM,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseMergeUtility(value, m_mergeUtility, error);
                }),
        // -o counts as given only when it parses.
        OptOwnText('o',
                   [this](const CZQString& value, CZQString& error) {
                    if (!PU::ParseOverrideComputerName(value, m_overrideOn, m_overrideName, error)) return false;
                    m_givenO = true;
                    if (!m_overrideOn) m_overrideName = CZQString();
                    return true;
                }),
        setting('p', m_givenP,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseProxyServerUsage(value, m_proxyUsage, m_proxyName, error);
                }),
        yesNo('r', "Delete local file on Check In", m_deleteLocalFileOnCheckin, m_givenR),
        yesNo('s', "Compress file transfer from proxy server", m_proxyCompress, m_givenS),
        yesNo('u', "Update version if no changes", m_updateVersionIfNoChanges, m_givenU),
        setting('w', m_givenW,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseEOLFormatType(value, m_eolFormat, error);
                }),
        yesNo('x', "Support Unicode output", m_supportUnicodeOutput, m_givenX),
        // A bare -y stores the logon settings read from the file again.
        OptCall('y',
                [this](const CZQString& value) {
                    const bool ok = value.IsEmpty() || ParseUserOption(value);
                    m_givenY = true;
                    return ok;
                }),
        // The parser may replace the error text, so it gets its own.
        setting('z', m_givenZ,
                [this](const CZQString& value, CZQString& error) {
                    return PU::ParseConnectEnd(value, m_serverAddress, m_serverPort, m_serverPublicKey, error);
                }),
    };
    const WordHandler word = [this](const CZQString& w) {
        m_message.Append("Unknown argument: ");
        m_message.Append(w);
        m_message.Append(".\n");
        return false;
    };
    CZQString help("\nSyntax:\n");
    help.Append(kUsage);
    help.Append(kDescription1);
    help.Append(kDescription2);
    help.ReplaceChar('`', '"');
    return ParseOptionTable(list, 3, options, word, help.GetSafeStringPtr(), kUsage);
}

bool CMOXCLISetclient::Write(CZQRegistry& store, const char* key, const char* value, const char* errorText) {
    if (store.SetProperty(key, value ? value : "", 0)) return true;
    if (errorText) m_message.Append(errorText);
    return false;
}

bool CMOXCLISetclient::ProcessCommand() {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    EmptyBuffers();
    bool result = true;
    auto put = [&](const char* key, const std::string& value, const char* errorText) {
        const bool done = Write(store, key, value.c_str(), errorText);
        if (!done) result = false;
        return done;
    };
    auto text = [](const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); };

    if (m_givenD) put("DiffUtility", text(m_diffUtility), "setclient error: Cannot set the diff utility.\n");
    if (m_givenM)
        put("MergeUtility", text(m_mergeUtility), "setclient error: Cannot set the merge utility.\n");
    if (m_givenO)
        put("OverrideHostname", text(m_overrideName),
            "setclient error: Cannot set the override computer name.\n");
    if (m_givenW)
        put("EOLFormat", Decimal(static_cast<long>(m_eolFormat)),
            "setclient error: Cannot set the text file end of line format option.\n");
    if (m_givenY) {
        bool all =
            put("Username", text(m_userName), "setclient error: Cannot set the username for server.\n");
        CZQString scrambled;
        EncryptString(m_password.GetSafeStringPtr(), scrambled, 128, kCLISettingsPasswordKey);
        all =
            put("Password", text(scrambled), "setclient error: Cannot set the password for server.\n") && all;
        all =
            put("UseSSO", TrueFalse(m_useSSO), "setclient error: Cannot set the single sign-on option.\n") &&
            all;
        all = put("UseExAuth", TrueFalse(m_useExAuth),
                  "setclient error: Cannot set the external authentication option.\n") &&
              all;
        all = put("ExAuthDir", text(m_exAuthDir),
                  "setclient error: Cannot set the external authentication plugin directory.\n") &&
              all;
        if (all) {
            const bool save = !m_userName.IsEmpty() || !m_password.IsEmpty() || m_useSSO || m_useExAuth;
            put("SaveLogonSettings", TrueFalse(save), nullptr);
        }
    }
    if (m_givenZ) {
        put("ServerAddress", text(m_serverAddress), "setclient error: Cannot set the server address.\n");
        put("ServerPort", Decimal(static_cast<long>(static_cast<int32_t>(m_serverPort))),
            "setclient error: Cannot set the server port.\n");
        put("ServerPublicKey", text(m_serverPublicKey),
            "setclient error: Cannot set the server public key.\n");
    }
    if (m_givenC)
        put("Compression", m_compression ? "on" : "off",
            "setclient error: Cannot set the compression option.\n");
    if (m_givenI)
        put("CLIUseIntegratedDiffMerge", TrueFalse(m_useIntegratedDiffMerge),
            "setclient error: Cannot set the integrated diff/merge option.\n");
    if (m_givenJ)
        put("JavaRuntimePath", text(m_javaRuntimePath),
            "setclient error: Cannot set the Java Runtime Path option.\n");
    if (m_givenG)
        put("GuiffyPath", text(m_guiffyPath), "setclient error: Cannot set the Guiffy Path option.\n");
    if (m_givenA)
        put("GuiffyCLIMaxSize", Decimal(m_guiffyMaxSize),
            "setclient error: Cannot set the Guiffy RAM option.\n");
    if (m_givenU)
        put("CheckInFileDefault_AllowNull", TrueFalse(m_updateVersionIfNoChanges),
            "setclient error: Cannot set the Update version if no changes option.\n");
    if (m_givenR)
        put("CheckInFileDefault_HandleLocal",
            m_deleteLocalFileOnCheckin ? "Remove local copy" : "Get file after check in",
            "setclient error: Cannot set the Delete local file on Check In option.\n");
    if (m_givenP) {
        put("ProxyUserOption", Decimal(static_cast<long>(m_proxyUsage)),
            "setclient error: Cannot set the proxy server usage option.\n");
        if (m_proxyUsage == kProxyUseNamed)
            put("ProxySpecificName", text(m_proxyName),
                "setclient error: Cannot set the proxy server name.\n");
    }
    if (m_givenS)
        put("ProxyCompressFiles", TrueFalse(m_proxyCompress),
            "setclient error: Cannot set the compression of file transfered from proxy server.\n");

    CZQString listing;
    BuildListing(store, listing);
    m_helpOut = listing;
    return result;
}

void CMOXCLISetclient::DisplayProperty(const CZQRegistry& store, const char* key, const char* label,
                                       CZQString& out, const char* defaultText) {
    CZQString value;
    const bool present = store.GetProperty(key, value, 0) && !value.IsEmpty();
    if (present && std::strcmp(key, "ServerPublicKey") == 0) {
        CVRRSAKeyExchanger exchanger(true);
        CZQString fingerprint;
        // A key that does not load is not shown at all.
        if (exchanger.SetPublicKeyFromString(value)) exchanger.GetPublicKeyFingerPrint(fingerprint);
        value = fingerprint.IsEmpty() ? CZQString("<invalid key>") : fingerprint;
    }
    if (!present) value = defaultText ? defaultText : kNotSet;
    out.Append(label);
    if (std::strcmp(value.GetSafeStringPtr(), "true") == 0)
        out.Append("Yes");
    else if (std::strcmp(value.GetSafeStringPtr(), "false") == 0)
        out.Append("No");
    else
        out.Append(value);
    out.Append("\n");
}

void CMOXCLISetclient::DisplayEndOfLineProperty(const CZQRegistry& store, CZQString& out) {
    CZQString value;
    CZQString shown(kNotSet);
    if (store.GetProperty("EOLFormat", value, 0)) {
        shown = GetEOLFormatString(static_cast<eEOLFormat>(std::atoi(value.GetSafeStringPtr())));
    } else if (store.GetProperty("WindowsTextFormat", value, 0)) {
        shown = GetEOLFormatString(value.Compare("true", true) == 0 ? kEOLWindows : kEOLUnix);
    }
    out.Append(kEOLLabel);
    out.Append(shown);
    out.Append("\n");
}

void CMOXCLISetclient::BuildListing(const CZQRegistry& store, CZQString& out) {
    DisplayProperty(store, "CLIUseIntegratedDiffMerge", "Use integrated diff/merge?     ", out, "No");
    CZQString integrated;
    if (store.GetProperty("CLIUseIntegratedDiffMerge", integrated, 0) &&
        std::strcmp(integrated.GetSafeStringPtr(), "true") == 0) {
        DisplayProperty(store, "JavaRuntimePath", "Java runtime path =            ", out);
        DisplayProperty(store, "GuiffyPath", "Guiffy path =                  ", out);
        DisplayProperty(store, "GuiffyCLIMaxSize", "Allow Guiffy to use RAM up to =", out);
    } else {
        DisplayProperty(store, "DiffUtility", "Diff utility =                 ", out);
        DisplayProperty(store, "MergeUtility", "Merge utility =                ", out);
    }
    DisplayEndOfLineProperty(store, out);
    DisplayProperty(store, "ServerAddress", "Server address =               ", out);
    DisplayProperty(store, "ServerPort", "Server port =                  ", out);
    DisplayProperty(store, "ServerPublicKey", "Public key fingerprint =       ", out);
    DisplayProperty(store, "Username", "Logon username =               ", out);
    DisplayProperty(store, "Compression", "Compression =                  ", out);
    DisplayProperty(store, "CheckInFileDefault_AllowNull", "Update unchanged on Check In?  ", out, "No");
    DisplayProperty(store, "CheckInFileDefault_HandleLocal", "Handle local file on Check In? ", out, "No");
    DisplayProperty(store, "UseSSO", "Support Single Sign-On?        ", out);
    DisplayProperty(store, "UseExAuth", "Support External Authentication?        ", out);
    DisplayProperty(store, "ExAuthDir", "External authentication plugin directory        ", out);
    CZQString proxy;
    const long usage =
        store.GetProperty("ProxyUserOption", proxy, 0) ? std::atol(proxy.GetSafeStringPtr()) : 0;
    if (usage == kProxyUseDefault)
        out.Append("Use proxy server:              defined by administrator\n");
    else if (usage == kProxyUseNamed)
        DisplayProperty(store, "ProxySpecificName", kProxyLabel, out);
    else
        out.Append("Use proxy server?              No\n");
    DisplayProperty(store, "ProxyCompressFiles", "Compress file transfers from proxy server?   ", out, "No");
    DisplayProperty(store, "OverrideHostname", "Override local computer name:  ", out);
}

#include "cli/CMOXCLIVersion.h"

#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXLookupValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQPathHelpers.h"

// ---------------------------------------------------------------- version

const char* const CMOXCLIVersion::kUsage =
    "tmox version [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n";

const char* const CMOXCLIVersion::kDescription =
    "\n"
    "Description:\n"
    "Display the Tavrin MOX server and command line interface version numbers.\n"
    "\n"
    "-h:   Display online help for this command.\n"
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

CMOXCLIVersion::CMOXCLIVersion() { RetrieveClientOptions(); }

CMOXCLIVersion::~CMOXCLIVersion() = default;

namespace {

// The help of version and appleconv: the syntax block and the description.
std::string VersionHelp(const char* usage, const char* description) {
    return std::string("\nSyntax:\n") + usage + description;
}

}  // namespace

bool CMOXCLIVersion::Parse(const CZQStringList& list) {
    if (list.GetCount() < 3) return true;
    BeginParse("version");
    const WordHandler word = [this](const CZQString& w) {
        m_message.Append("Unknown argument: ");
        m_message.Append(w);
        m_message.Append(".\n");
        return false;
    };
    // The parser may replace the error text, so -z gets its own.
    const CMOXCLIOption server = OptCall('z', [this](const CZQString& value) {
        CZQString error;
        const bool ok =
            CMOXCLIParseUtils::ParseConnectEnd(value, m_serverAddress, m_serverPort, m_serverPublicKey, error);
        m_message.Append(error);
        return ok;
    });
    return ParseOptionTable(list, 3, {server}, word, VersionHelp(kUsage, kDescription), kUsage);
}

bool CMOXCLIVersion::ProcessCommand() {
    // Two blanks before each version here; the application's own line when
    // the connection fails has one.
    m_helpOut = "Command-line client version:  ";
    m_helpOut.Append(CMOXCLIApp::GetClientVersionText());
    m_helpOut.Append("\n");
    CMOXCLITransferChannel channel;
    CZQString about;
    const CMOXResult asked = MOXGetServerAboutText(channel, about);
    if (asked.Ok()) {
        m_helpOut.Append("Tavrin MOX server version:  ");
        m_helpOut.Append(about);
        m_helpOut.Append("\n");
        return true;
    }
    m_lastCommandStatus = asked.status;
    // An exchange that failed without a text still says why.
    m_message.Append(asked.TextOrDefault());
    return false;
}

// ---------------------------------------------------------------- appleconv

const char* const CMOXCLIAppleConv::kUsage = "tmox appleconv [-h] -d|-e inputfile outputfile [+u]\n\n";

const char* const CMOXCLIAppleConv::kDescription =
    "\n"
    "Description:\n"
    "Encode/decode a Mac Binary file to/from AppleSingle format.\n"
    "\n"
    "-h:   Display online help for this command.\n"
    "-d:   Decode inputfile as AppleSingle to outputfile.\n"
    "-e:   Encode inputfile as AppleSingle to outputfile.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";

CMOXCLIAppleConv::CMOXCLIAppleConv() { RetrieveClientOptions(); }

CMOXCLIAppleConv::~CMOXCLIAppleConv() = default;

bool CMOXCLIAppleConv::Parse(const CZQStringList& list) {
    BeginParse("appleconv");
    // Every option but -d, -e and -h, a lone "-", -y and -z among them, gets
    // the one text of this command.
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptCall('d', [this](const CZQString&) {
            m_encode = false;
            return true;
        }),
        OptCall('e', [this](const CZQString&) { return m_encode = true; }),
        OptNotTaken(0),
        OptNotTaken('y'),
        OptNotTaken('z'),
    };
    const OptionHandler notSupported = [this](char, const CZQString&, const CZQString&) {
        m_message.Append("The entered option is not supported.\n");
        return kOptionFailed;
    };
    const WordHandler paths = [this](const CZQString& word) {
        if (!m_inputGiven) {
            m_input = word;
            m_inputGiven = true;
        } else if (!m_outputGiven) {
            m_output = word;
            m_outputGiven = true;
        } else {
            m_message.Append("Too many arguments.\n");
            return false;
        }
        return true;
    };
    switch (RunOptionTable(list, 3, options, paths, VersionHelp(kUsage, kDescription), notSupported)) {
        case kLoopHelp:
            return false;
        case kLoopDone:
            if (m_inputGiven && m_outputGiven) return true;
            break;
        case kLoopFailed:
            break;
    }
    AppendSyntaxBlock(kUsage);
    return false;
}

bool CMOXCLIAppleConv::ProcessCommand() { return m_encode ? Encode() : Decode(); }

bool CMOXCLIAppleConv::Encode() {
    CZQMemFile* raw = nullptr;
    if (!ConvertNativeMacToBuffer(m_input, raw) || !raw) {
        delete raw;
        m_message.Append("Error doing AppleSingle encoding.\n");
        return false;
    }
    std::unique_ptr<CZQMemFile> image(raw);
    CZQFile out(m_output);
    if (!out.Open(CZQFile::kOpenWrite)) {
        m_message.Append("Error opening output file.\n");
        return false;
    }
    const uint32_t length = image->GetLength();
    const unsigned int written = length ? out.Write(image->GetContents(), length) : 0;
    const bool closed = out.Close();
    if (written != length || !closed) {
        m_message.Append("Error writing output file.\n");
        return false;
    }
    m_helpOut.Append("Encode ok.\n");
    return true;
}

bool CMOXCLIAppleConv::Decode() {
    CZQString target;
    if (!GetFullPathFromAnyPathInput(m_output, target) || target.IsEmpty()) target = m_output;
    CZQFile in(m_input);
    CZQMemFile image;
    if (!image.CreateFromFile(in, nullptr)) {
        m_message.Append("Error reading input file.\n");
        return false;
    }
    if (!ConvertBufferToNativeMac(image, target)) {
        m_message.Append("Error doing AppleSingle decoding.\n");
        return false;
    }
    m_helpOut.Append("Decode ok.\n");
    return true;
}

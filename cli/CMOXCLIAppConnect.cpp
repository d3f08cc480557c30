// The connection half of the application object: the command line's connect
// and logon on its communications object, the texts of a failed connect,
// the logoff and the close.
#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXLookupValues.h"
#include "comms/VRExternalAuth.h"
#include "protocol/CZQSocket.h"
#include "records/MOX_Constants.h"

namespace {

const char kPasswordExpiredText[] = "Your passwd expires. You may change it using command passwd.";

}  // namespace

// ---------------------------------------------------------------------------
// connect and logon

int CMOXCLIApp::Connect(CMOXCLICommand& command, uint8_t& status, CZQString& errorText) {
    SetAllowInsecureDowngrade(command.GetAllowInsecureDowngrade());
    SetReplyTimeout(command.GetReplyTimeout());
    int exitCode = 0;
    status = Connect(command.GetServerAddress(), command.GetUserName(), command.GetPassword(),
                     static_cast<int>(command.GetServerPort()), command.GetServerPublicKey(), command.GetMachineName(),
                     command.GetClientDescription(), command.GetCompression(), command.GetUseSSO(),
                     command.GetUseExAuth(), command.GetExAuthDir(), errorText, exitCode);
    return exitCode;
}

uint8_t CMOXCLIApp::Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                            const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                            bool compression, bool singleSignOn, bool externalAuth,
                            const CZQString& externalAuthDir, CZQString& errorText) {
    int exitCode = 0;
    return Connect(address, user, password, port, publicKey, machine, description, compression, singleSignOn,
                   externalAuth, externalAuthDir, errorText, exitCode);
}

uint8_t CMOXCLIApp::Connect(const CZQString& address, const CZQString& user, const CZQString& password, int port,
                            const CZQString& publicKey, const CZQString& machine, const CZQString& description,
                            bool compression, bool singleSignOn, bool externalAuth,
                            const CZQString& externalAuthDir, CZQString& errorText, int& exitCode) {
    CMOXConsoleConnection how;
    how.address = address;
    how.port = port;
    how.publicKey = publicKey;
    how.userName = user;
    how.password = password;
    how.hostName = machine;
    how.callerText = description;
    how.clientKind = m_clientKind;
    how.compression = compression;
    how.singleSignOn = singleSignOn;
    how.allowInsecureDowngrade = m_allowInsecureDowngrade;
    how.replyTimeout = m_replyTimeout;
    how.messages = &CLIMessageListener(CMOXCLIMessages::kShown);
    if (externalAuth) {
        how.externalAuth = true;
        // The library asks at the prompt once the server has answered;
        // without one the user is told why.
        how.askExternalCredentials = [externalAuthDir]() {
            if (VRExternalAuth::isPluginPresent(externalAuthDir)) {
                // Once loaded, the library stays loaded until the process
                // ends: the command line never unloads it.
                void* library = VRExternalAuth::loadPlugin(externalAuthDir);
                if (!library) return CZQString();
                std::unique_ptr<CZQString> credentials(VRExternalAuth::promptForCredentials(library));
                return *credentials;
            }
            const CZQString why = VRExternalAuth::RefusalText(externalAuthDir);
            if (!why.IsEmpty()) {
                VRWriteConsoleSafe(vrcerr, why);
                vrcerr << vr_endl;
            }
            return CZQString();
        };
    }
    CMOXConsoleLogon logon;
    const uint8_t status = m_comms->ConsoleConnect(how, logon);
    if (logon.unreachable) {
        vrcerr << "A connection to the Tavrin MOX server could not be established." << vr_endl;
        vrcerr << "Please verify that the Tavrin MOX server at address ";
        VRWriteConsoleSafe(vrcerr, address);
        vrcerr << " and " << vr_endl;
        vrcerr << "port " << static_cast<unsigned short>(port) << " is running." << vr_endl;
        exitCode = 1;
        return status;
    }
    if (status != kCmdStatusOK) {
        errorText = m_comms->GetLastErrorMessage();
        return status;
    }
    if (logon.userNameKnown) m_logonUserName = logon.userName;
    if (m_comms->GetPasswordExpired() && m_commandName.Compare("passwd", true) != 0 &&
        m_commandName.Compare("pw", true) != 0) {
        errorText = kPasswordExpiredText;
        return 148;
    }
    return kCmdStatusOK;
}

void CMOXCLIApp::LogoutFromServer() {
    if (m_comms->IsConnected()) {
        // Its answer does not matter: the connection closes next.
        CMOXCommsChannel quiet(*m_comms, CLIConsoleUse(CMOXCLIMessages::kQuiet));
        MOXLogoff(quiet);
    }
    m_comms->ForgetSession();
}

void CMOXCLIApp::DisconnectAndCloseSocket() { m_comms->ConsoleDisconnect(); }

bool CMOXCLIApp::ConnectionLost() const { return m_comms->ConsoleConnectionLost(); }

uint32_t CMOXCLIApp::GetSessionCookie() const { return m_comms->GetSessionId(); }

CZQSocket& CMOXCLIApp::Socket() { return m_comms->ConsoleSocket(); }

void CMOXCLIApp::GetDefaultErrorTextForCmdStatus(uint8_t status, CZQString& text) const {
    MOXGetDefaultErrorTextForCmdStatus(status, text);
}

bool CMOXCLIApp::GetProxyErrorOccurred() const {
    const CZQSocket* socket = m_comms->GetSocket();
    return socket && !socket->GetProxyErrorText().IsEmpty();
}

CZQString CMOXCLIApp::GetProxyErrorMessage() const {
    return GetProxyErrorOccurred() ? m_comms->GetSocket()->GetProxyErrorText() : CZQString();
}

// The command base's logged-on user and electronic-signature exchange.
#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLICommand.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXSecurityValues.h"
#include "foundation/records/CEmailTemplate.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"

const CZQString& CMOXCLICommand::LoggedOnUserName() const {
    return m_userName.IsEmpty() ? theCLIapp.GetLogonUserName() : m_userName;
}

bool CMOXCLICommand::ObtainElectronicSignature(const CZQString& mainline,
                                               std::unique_ptr<CElectronicSignature>& signature) {
    // The programming interface asks nobody: no signature is attached.
    if (IsInterfaceBuild()) {
        signature.reset();
        return true;
    }
    signature.reset();
    CMOXMainlineOptions* options = GetMainlineOptions(mainline);
    const CZQString meaning = options ? options->GetESignatureCertAndTestimony() : CZQString();
    const bool askUser = options && options->GetESignatureUsernameRequired();
    CZQString user, password, reason, errorText;
    uint8_t status = kCmdStatusInvalidSignature;
    bool prompted =
        CMOXCLIParseUtils::PromptForElectronicSignature(CZQString(), meaning, askUser, user, password, reason, errorText);
    uint32_t failedAttempts = 0;
    // A refusal counts the failed attempts too.
    CMOXCLITransferChannel channel(CMOXCLIMessages::kShown, true);
    while (prompted) {
        // Unless a user name is asked for, the signer is the user logged on.
        const CMOXResult checked =
            MOXValidateSignature(channel, mainline, askUser ? user : LoggedOnUserName(), password, reason,
                                 failedAttempts, signature);
        password.Empty(0);
        if (signature) return true;
        status = checked.Ok() ? static_cast<uint8_t>(kCmdStatusGeneralError) : checked.status;
        errorText = checked.text;
        // Only the server's refusal of the signature asks again.
        if (status != kCmdStatusInvalidSignature) break;
        user.Empty(0);
        reason.Empty(0);
        prompted = CMOXCLIParseUtils::PromptForElectronicSignature(errorText, meaning, askUser, user, password, reason,
                                                                   errorText);
    }
    if (errorText.IsEmpty()) theCLIapp.GetDefaultErrorTextForCmdStatus(MOXFailureStatus(status), errorText);
    m_lastCommandStatus = MOXFailureStatus(status);
    m_message.Append(errorText.GetSafeStringPtr());
    return false;
}

bool CMOXCLICommand::SignForState(const CZQString& mainline, uint32_t stateId,
                                  std::unique_ptr<CElectronicSignature>& signature) {
    const CMOXState* target = GetStates() ? GetStates()->FindStateWithStateID(stateId) : nullptr;
    if (!target || !target->GetRequiresElectronicSignature()) return true;
    return ObtainElectronicSignature(mainline, signature);
}

bool CMOXCLICommand::PrepareWorkflowState(const CZQString& mainline, const CZQString& stateName, uint32_t& stateId,
                                          std::unique_ptr<CElectronicSignature>& signature) {
    signature.reset();
    if (!RetrieveStates()) return false;
    if (!stateName.IsEmpty()) {
        const CMOXState* named = GetStates()->FindStateWithStateName(stateName);
        if (!named) {
            m_lastCommandStatus = kCmdStatusRecordNotFound;
            m_message.Append("Could not find state with name ");
            m_message.Append(stateName.GetSafeStringPtr());
            return false;
        }
        stateId = named->GetStateID();
    }
    return SignForState(mainline, stateId, signature);
}

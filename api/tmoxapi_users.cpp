// The exported user calls of libtmoxapi (see tmoxapi.h).
#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPIRepoUserCommands.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

extern "C" {

// Collects the arguments in one CMOXAPINewUser, checks the required ones and hands the whole to
// the command. User name, password, first name and last name are required; the other texts and the
// e-mail type are passed on unchecked.
int tmox_add_user(TMOXContext* context, const char* userName, const char* password, const char* firstName,
                  const char* lastName, const char* initials, const char* companyName, TMOXEmailType emailType,
                  const char* emailAddress, const char* phoneNumber, const char* companyAddress, const char* note) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    CMOXAPINewUser user;
    user.userName = Text(userName);
    user.password = Text(password);
    user.firstName = Text(firstName);
    user.lastName = Text(lastName);
    user.initials = Text(initials);
    user.companyName = Text(companyName);
    // The declared values, 1 and 3, fit the 16-bit field.
    user.emailType = static_cast<int16_t>(emailType);
    user.emailAddress = Text(emailAddress);
    user.phoneNumber = Text(phoneNumber);
    user.companyAddress = Text(companyAddress);
    user.note = Text(note);
    MOXAPICall::Checks checks;
    // Without a user name nothing else is checked.
    checks.Require(user.userName, "Username parameter not defined.");
    // A missing user name therefore gives one message only. Once it is present, the three checks
    // run together, so several missing fields can be recorded in one call.
    if (!checks.Failed()) {
        checks.Require(user.password, "Password parameter not defined.");
        checks.Require(user.firstName, "First name parameter not defined.");
        checks.Require(user.lastName, "Last name parameter not defined.");
    }
    // user is captured by reference and must stay alive until RunChecked returns.
    return MOXAPICall::RunChecked<CMOXAPIAdduser>(context, checks,
                                                  [&](CMOXAPIAdduser& command) { command.SetArgs(context, user); });
}

int tmox_retrieve_user(TMOXContext* context, const char* userName) {
    CMOXAPIApp::Instance().ClearLastError();
    // The context is validated before the name is looked at, so a bad context decides the result
    // even when the name is missing too.
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString name = Text(userName);
    MOXAPICall::Checks checks;
    checks.Require(name, "Username parameter not defined.");
    return MOXAPICall::RunChecked<CMOXAPIRetrieveuser>(
        context, checks, [&](CMOXAPIRetrieveuser& command) { command.SetArgs(context, name); });
}

}  // extern "C"

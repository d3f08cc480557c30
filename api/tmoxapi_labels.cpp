// The exported label calls of libtmoxapi: the mainline's labels, creating,
// renaming and deleting labels, labelling files and repositories or taking
// them off, and the changelists of the mainline (see tmoxapi.h).
#include <string>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPILabelCommands.h"
#include "api/CMOXAPIRecords.h"
#include "api/tmoxapi.h"

using MOXAPICall::Text;

namespace {

// The shape of the label definition calls: the context checked, then
// check(checks) and, when it passed, setArgs(command) and the run; the
// cookie is renewed after a run.
template <class Command, class Check, class SetArgs>
int RunLabelCommand(TMOXContext* context, Check check, SetArgs setArgs) {
    // Any text left by an earlier call is dropped first, so what a caller reads as the last error
    // after this call belongs to this call.
    CMOXAPIApp::Instance().ClearLastError();
    // This has to come before check and setArgs: the callbacks passed in below read
    // context->mainline and context->branch, so they may run only once the context is accepted.
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    MOXAPICall::Checks checks;
    check(checks);
    // A refused parameter leaves before the command is built, so setArgs can rely on whatever
    // check required. This exit does not renew the cookie.
    if (checks.Failed()) return checks.Code();
    Command command;
    setArgs(command);
    // The status is kept in code before the cookie is renewed, so a failed run renews the cookie
    // too and still reports its own status.
    const int code = MOXAPICall::Run(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The checks of label and unlabel: repository, file (when given) and
// branch, then the label.
void CheckLabelling(MOXAPICall::Checks& checks, const CZQString& repository, const CZQString* file,
                    const CZQString& branch, const char* label) {
    // A null file tells the common checks that the call is about a whole repository; the file
    // forms pass the address of their converted name, so an empty name is still checked.
    MOXAPICall::CheckCommon(checks, repository, file, branch);
    // The label is looked at only when repository, file and branch have passed, so a call with
    // several bad arguments reports one of those first.
    if (!checks.Failed()) checks.Require(Text(label), "Label parameter not defined.");
}

// The changelist listings: the checks (the user's for the user forms),
// then the listing; the cookie is renewed after the checks too.
int GetChangelists(TMOXContext* context, const char* userName, bool forUser, Changelist*** list, int* count,
                   bool pending, int page) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    // In the forms without a user the userName argument is not read at all, which is why their
    // callers can pass a null pointer. The mainline is read here because the context has just been
    // validated.
    const CZQString mainline = Text(context->mainline), user = forUser ? Text(userName) : CZQString();
    MOXAPICall::Checks checks;
    checks.Require(count, "Number of changelists properties parameter not defined.");
    checks.Require(list, "Changelist list not defined.");
    checks.Require(mainline, "Mainline parameter not defined.");
    // An empty name is refused in the user forms; without this check it would reach the command as
    // the same empty user that the general listing passes.
    if (forUser) checks.Require(user, "Username parameter not defined.");
    // Unlike RunLabelCommand, a failed check does not return here. It skips the run and falls
    // through to the cookie renewal at the end.
    int code = checks.Code();
    if (code == 0) {
        CMOXAPILsChangelist command;
        // The command takes the flag the other way round: a pending listing passes false, a
        // committed one passes true together with the caller's page.
        command.SetArgs(context, mainline, user, !pending, page);
        code = MOXAPICall::Run(command);
        // The list is reached through the command, so the records have to be filled while command
        // is still in scope.
        const CMOXChangelistList* kept = command.Changelists();
        // A successful run without a list counts as an empty result: count becomes 0 and *list is
        // not written. Callers should therefore look at the count before they touch the list.
        if (code == 0 && !kept) *count = 0;
        if (code == 0 && kept) {
            code = MOXAPIRecords::FillResultList(
                kept->GetCount(), list, count, [&](uint32_t i, Changelist** record) {
                    // FetchChangelistAt counts from 1 while the record index starts at 0. With
                    // three changelists, i runs through 0, 1 and 2 and fetches entries 1, 2 and 3;
                    // passing i unchanged would ask for entry 0 and miss the last one.
                    return SetChangelistProperties(kept->FetchChangelistAt(i + 1), record);
                });
        }
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

}  // namespace

extern "C" {

int tmox_get_labels(TMOXContext* context, int includeHidden, const char* ownerName, int onlyGlobal,
                    TMOXLabel*** labels, int* count) {
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString mainline = Text(context->mainline);
    MOXAPICall::Checks checks;
    checks.Require(count, "Number of labels parameter not defined.");
    checks.Require(labels, "Label list not defined.");
    checks.Require(mainline, "Mainline parameter not defined.");
    // The outputs are known to be non-null beyond this point, since count and labels are written
    // when the records are filled. A refusal here returns without renewing the cookie.
    if (checks.Failed()) return checks.Code();
    CMOXAPILsLabel command;
    // The C interface carries its flags as int; comparing with 0 makes each non-zero value count
    // as true. The owner name is passed on unchecked, as it is optional.
    command.SetArgs(context, mainline, includeHidden != 0, Text(ownerName), onlyGlobal != 0);
    int code = MOXAPICall::Run(command);
    if (code == 0 && command.Labels()) {
        // kept refers to the container behind the command, so the conversion must finish before
        // command is destroyed. It is indexed from 0, without the shift the changelist listing
        // needs.
        const auto& kept = *command.Labels();
        code = MOXAPIRecords::FillResultList(
            static_cast<uint32_t>(kept.size()), labels, count,
            [&](uint32_t i, TMOXLabel** record) { return SetLabelProperties(kept[i], record); });
    }
    MOXAPICall::UpdateCookie(context);
    return code;
}

int tmox_create_label(TMOXContext* context, const char* labelName, const char* description, int global,
                      int hidden) {
    // The callbacks capture the parameters by reference. That works because RunLabelCommand calls
    // them before it returns and does not store them.
    return RunLabelCommand<CMOXAPIAddlabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            checks.Require(Text(context->mainline), "Mainline in context not defined.");
            checks.Require(Text(labelName), "Label parameter not defined.");
        },
        [&](CMOXAPIAddlabel& command) {
            // No branch makes the label global to the mainline.
            command.SetArgs(context, Text(labelName), Text(description), Text(context->mainline),
                            global ? CZQString() : Text(context->branch), hidden != 0);
        });
}

int tmox_rename_label(TMOXContext* context, const char* oldName, const char* newName) {
    // Both names are required, so a rename to an empty name is refused before a command is built.
    // The branch is passed on without being required.
    return RunLabelCommand<CMOXAPIRenamelabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            checks.Require(Text(context->mainline), "Mainline in context not defined.");
            checks.Require(Text(oldName), "Old name parameter not defined.");
            checks.Require(Text(newName), "New name parameter not defined.");
        },
        [&](CMOXAPIRenamelabel& command) {
            // Mainline and branch come before the names here, while CMOXAPIAddlabel takes the
            // label name first. The arguments share one type, so a swapped pair would compile
            // without a warning.
            command.SetArgs(context, Text(context->mainline), Text(context->branch), Text(oldName),
                            Text(newName));
        });
}

int tmox_delete_label(TMOXContext* context, const char* labelName) {
    return RunLabelCommand<CMOXAPIRemovelabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            checks.Require(Text(context->mainline), "Mainline in context not defined.");
            checks.Require(Text(labelName), "Label parameter not defined.");
        },
        [&](CMOXAPIRemovelabel& command) {
            // The branch goes along with the label name but is not among the required values, so
            // an empty one reaches the command as it is.
            command.SetArgs(context, Text(context->mainline), Text(context->branch), Text(labelName));
        });
}

int tmox_add_file_to_label(TMOXContext* context, const char* repository, const char* fileName,
                           const char* label, const char* comment, unsigned int version) {
    // The name is converted outside the callbacks because both need it: the check takes its
    // address and SetArgs its value. It does not depend on the context, so it can precede the
    // validation.
    const CZQString file = Text(fileName);
    return RunLabelCommand<CMOXAPILabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), &file, Text(context->branch), label);
        },
        [&](CMOXAPILabel& command) {
            // The version travels as decimal text: 7 becomes "7", and 0 becomes "0" rather than an
            // empty text. The string made by to_string lives until the end of the full expression,
            // so its c_str() is valid while Text reads it.
            command.SetArgs(context, file, Text(context->branch), Text(repository), Text(label),
                            Text(comment), Text(std::to_string(version).c_str()));
        });
}

int tmox_add_repo_to_label(TMOXContext* context, const char* repository, const char* label,
                           const char* comment, int recursive) {
    return RunLabelCommand<CMOXAPILabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            // No file is given, so the check covers repository, branch and label.
            CheckLabelling(checks, Text(repository), nullptr, Text(context->branch), label);
        },
        [&](CMOXAPILabel& command) {
            // This is the SetArgs overload without file and version. Its last argument is the
            // recursive flag, so the two overloads differ in the number and the type of their
            // arguments.
            command.SetArgs(context, Text(context->branch), Text(repository), Text(label), Text(comment),
                            recursive != 0);
        });
}

int tmox_remove_file_from_label(TMOXContext* context, const char* repository, const char* fileName,
                                const char* label, const char* comment) {
    const CZQString file = Text(fileName);
    // The same checks apply as when a file is labelled; the difference lies in the command type,
    // which selects the unlabel operation.
    return RunLabelCommand<CMOXAPIUnLabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), &file, Text(context->branch), label);
        },
        [&](CMOXAPIUnLabel& command) {
            // No version is passed, in contrast to tmox_add_file_to_label: the caller names a file
            // and a label, not a version of the file.
            command.SetArgs(context, file, Text(context->branch), Text(repository), Text(label),
                            Text(comment));
        });
}

int tmox_remove_repo_from_label(TMOXContext* context, const char* repository, const char* label,
                                const char* comment, int recursive) {
    return RunLabelCommand<CMOXAPIUnLabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), nullptr, Text(context->branch), label);
        },
        [&](CMOXAPIUnLabel& command) {
            // The argument order matches the repository form of CMOXAPILabel, so the add and
            // remove calls should be changed together.
            command.SetArgs(context, Text(context->branch), Text(repository), Text(label), Text(comment),
                            recursive != 0);
        });
}

int tmox_get_committed_changelists(TMOXContext* context, int page, Changelist*** list, int* count) {
    // The two literals select the form: the first false switches the user check off, the second
    // asks for committed changelists, to which page applies.
    return GetChangelists(context, nullptr, false, list, count, false, page);
}

int tmox_get_committed_changelists_for_user(TMOXContext* context, const char* userName, int page,
                                            Changelist*** list, int* count) {
    // forUser is true, so an empty userName is refused instead of widening the listing to all
    // users.
    return GetChangelists(context, userName, true, list, count, false, page);
}

int tmox_get_pending_changelists(TMOXContext* context, Changelist*** list, int* count) {
    // The pending forms have no page parameter and hand a fixed 0 to the command.
    return GetChangelists(context, nullptr, false, list, count, true, 0);
}

int tmox_get_pending_changelists_for_user(TMOXContext* context, const char* userName, Changelist*** list,
                                          int* count) {
    // This combines the mandatory user name with the pending flag; the page is again the fixed 0.
    return GetChangelists(context, userName, true, list, count, true, 0);
}

}  // extern "C"

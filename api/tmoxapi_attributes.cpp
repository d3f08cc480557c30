// The exported branch attribute, workflow state and custom field calls of
// libtmoxapi: a branch's properties, its attributes, type and owner, the
// states and custom field definitions, and a file's custom field values
// (see tmoxapi.h).
#include <cstring>

#include "api/CMOXAPIApp.h"
#include "api/CMOXAPIAttribCommands.h"
#include "api/CMOXAPICall.h"
#include "api/CMOXAPICommands.h"
#include "api/CMOXAPIRecords.h"
#include "api/tmoxapi.h"
#include "records/CMOXBranch.h"

using MOXAPICall::Text;

namespace {

CMOXAPIApp& App() { return CMOXAPIApp::Instance(); }

// The session user's name: the default owner, and the owner shown for a
// workspace branch.
CZQString SessionUser() { return Text(App().ConnectedUserName().c_str()); }

// A text that defaults to the session user's name when empty.
CZQString OrSessionUser(const char* text) {
    const CZQString given = Text(text);
    return given.IsEmpty() ? SessionUser() : given;
}

// The mainline and branch checks of the calls on the context's branch.
void CheckBranch(MOXAPICall::Checks& checks, const CZQString& mainline, const CZQString& branch) {
    checks.Require(mainline, "Mainline in context not defined.");
    checks.Require(branch, "Branch in context not defined.");
}

// The shape of the calls on the context's branch (its mainline when
// empty): the context, then check(checks, mainline, branch) and, when it
// passed, setArgs(command, mainline, branch), the run and, after a
// successful one, after(command) for the result; the cookie is renewed
// after a run.
template <class Command, class Check, class SetArgs, class After>
int RunOnBranch(TMOXContext* context, Check check, SetArgs setArgs, After after) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString mainline = Text(context->mainline), branch = MOXAPICall::BranchOrMainline(*context);
    MOXAPICall::Checks checks;
    check(checks, mainline, branch);
    if (checks.Failed()) return checks.Code();
    Command command;
    setArgs(command, mainline, branch);
    int code = MOXAPICall::Run(command);
    if (code == 0) code = after(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

template <class Command>
int NoResult(const Command&) {
    return 0;
}

// One attribute change: change(command) picks the setter.
template <class Change>
int ChangeAttribute(TMOXContext* context, Change change) {
    return RunOnBranch<CMOXAPIChangeBranchAttrib>(
        context, CheckBranch,
        [&](CMOXAPIChangeBranchAttrib& command, const CZQString& mainline, const CZQString& branch) {
            command.SetSharedArgs(context, mainline, branch);
            change(command);
        },
        NoResult<CMOXAPIChangeBranchAttrib>);
}

// The type and owner changes: the checks after first(checks), then the
// command's shared settings and set(command).
template <class First, class Set>
int ChangeBranchType(TMOXContext* context, const char* currentOwner, const char* newBranchName,
                     const char* comment, First first, Set set) {
    return RunOnBranch<CMOXAPIChangeBranchType>(
        context,
        [&](MOXAPICall::Checks& checks, const CZQString& mainline, const CZQString& branch) {
            first(checks);
            CheckBranch(checks, mainline, branch);
        },
        [&](CMOXAPIChangeBranchType& command, const CZQString& mainline, const CZQString& branch) {
            command.SetSharedArgs(context, mainline, branch, OrSessionUser(currentOwner), Text(newBranchName),
                                  Text(comment));
            set(command);
        },
        NoResult<CMOXAPIChangeBranchType>);
}

// The list calls: the count and list pointers checked, then the command's
// run and the kept list converted by fill(command, list, count).
template <class Command, class Record, class Fill>
int GetList(TMOXContext* context, Record*** list, int* count, const char* countText, const char* listText,
            Fill fill) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    MOXAPICall::Checks checks;
    checks.Require(count, countText);
    checks.Require(list, listText);
    if (checks.Failed()) return checks.Code();
    Command command;
    command.SetArgs(context);
    int code = MOXAPICall::Run(command);
    if (code == 0) code = fill(command, list, count);
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The custom field setters: the checks, then the command's settings step
// (the definitions fetched and the field looked up, in one hold of the mutex
// with the run), then the run. The cookie is not written back.
template <class Value>
int SetCustomFieldValue(TMOXContext* context, const char* repository, const char* fileName, const char* fieldName,
                   const Value& value) {
    App().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    const CZQString repo = Text(repository), file = Text(fileName), field = Text(fieldName);
    const CZQString branch = MOXAPICall::BranchOrMainline(*context);
    MOXAPICall::Checks checks;
    MOXAPICall::CheckCommon(checks, repo, &file, branch);
    if (!checks.Failed()) checks.Require(field, "Custom Field name parameter not defined.");
    if (checks.Failed()) return checks.Code();
    CMOXAPIApp::Lock lock;
    CMOXAPISetCustomField command;
    // Without a session the run fails as every command's does.
    if (App().SessionCookie() == 0xFFFFFFFFu) return MOXAPICall::Run(command);
    const int code = command.SetArgs(context, repo, file, branch, field, value);
    if (code == CMOXAPISetCustomField::kTypeMismatch) {
        App().SetLastError("Custom Field type mismatch.");
        return code;
    }
    if (code != 0) {
        App().SetLastError(command.GetMessage().GetSafeStringPtr());
        return code;
    }
    return MOXAPICall::Run(command);
}

}  // namespace

extern "C" {

int tmox_branch_properties(TMOXContext* context, TMOXBranch* branch) {
    return RunOnBranch<CMOXAPIBranchProperty>(
        context,
        [&](MOXAPICall::Checks& checks, const CZQString& mainline, const CZQString& name) {
            CheckBranch(checks, mainline, name);
            checks.Require(branch, "Branch properties pointer cannot be NULL.");
        },
        [&](CMOXAPIBranchProperty& command, const CZQString& mainline, const CZQString& name) {
            command.SetArgs(context, mainline, name);
        },
        [&](const CMOXAPIBranchProperty& command) {
            // Without a record: the properties of an unknown baseline.
            CMOXBranch none;
            none.SetDBRecordID(0xFFFFFFFFu);
            none.m_type = 1;
            std::memset(branch, 0, sizeof *branch);
            branch->recordSize = static_cast<int>(sizeof *branch);
            return SetBranchProperties(command.Branch() ? command.Branch() : &none, SessionUser(), &branch);
        });
}

int tmox_set_branch_active(TMOXContext* context, int active) {
    return ChangeAttribute(context, [&](CMOXAPIChangeBranchAttrib& c) { c.ChangeActive(active != 0); });
}

int tmox_set_branch_cacheondemand(TMOXContext* context, int cacheOnDemand) {
    return ChangeAttribute(context, [&](CMOXAPIChangeBranchAttrib& c) { c.ChangeCacheOnDemand(cacheOnDemand != 0); });
}

int tmox_set_branch_frozen(TMOXContext* context, int frozen) {
    return ChangeAttribute(context, [&](CMOXAPIChangeBranchAttrib& c) { c.ChangeFrozen(frozen != 0); });
}

int tmox_set_branch_hidden(TMOXContext* context, int hidden) {
    return ChangeAttribute(context, [&](CMOXAPIChangeBranchAttrib& c) { c.ChangeHidden(hidden != 0); });
}

int tmox_set_branch_comment(TMOXContext* context, const char* comment) {
    return ChangeAttribute(context, [&](CMOXAPIChangeBranchAttrib& c) { c.ChangeBranchComment(Text(comment)); });
}

int tmox_change_branch_type(TMOXContext* context, TMOXBranchType newType, const char* currentOwner,
                            const char* newBranchName, const char* comment) {
    return ChangeBranchType(
        context, currentOwner, newBranchName, comment,
        [&](MOXAPICall::Checks& checks) {
            if (newType != TMOX_BRANCH_BASELINE)
                checks.Require(static_cast<const void*>(nullptr), "Invalid branch type specified for operation.");
        },
        [](CMOXAPIChangeBranchType& command) { command.SetChangeTypeArgs(); });
}

int tmox_change_workspace_owner(TMOXContext* context, const char* currentOwner, const char* newOwner,
                                const char* newBranchName, const char* comment) {
    return ChangeBranchType(
        context, currentOwner, newBranchName, comment, [](MOXAPICall::Checks&) {},
        [&](CMOXAPIChangeBranchType& command) { command.SetChangeOwnerArgs(OrSessionUser(newOwner)); });
}

int tmox_get_states(TMOXContext* context, TMOXState*** states, int* count) {
    return GetList<CMOXAPILsState>(
        context, states, count, "Number of states parameter not defined.", "State list not defined.",
        [](const CMOXAPILsState& command, TMOXState*** list, int* n) {
            const CMOXStateList* kept = command.States();
            if (!kept) return 0;
            return MOXAPIRecords::FillResultList(kept->GetCount(), list, n, [&](uint32_t i, TMOXState** record) {
                return SetStateProperties(kept->FetchStateAt(i + 1), record);
            });
        });
}

int tmox_get_customfields(TMOXContext* context, TMOXCustomField*** fields, int* count) {
    return GetList<CMOXAPILsCustomField>(
        context, fields, count, "Number of custom fields parameter not defined.", "Custom Field list not defined.",
        [](const CMOXAPILsCustomField& command, TMOXCustomField*** list, int* n) {
            const CMOXCustomFieldList* kept = command.Fields();
            if (!kept) return 0;
            return MOXAPIRecords::FillResultList(
                kept->GetCount(), list, n, [&](uint32_t i, TMOXCustomField** record) {
                    return SetCustomField(kept->FetchCustomFieldAt(i + 1), nullptr, record);
                });
        });
}

int tmox_set_customfield_text(TMOXContext* context, const char* repository, const char* fileName,
                              const char* fieldName, const char* value) {
    return SetCustomFieldValue(context, repository, fileName, fieldName, Text(value));
}

int tmox_set_customfield_int(TMOXContext* context, const char* repository, const char* fileName,
                             const char* fieldName, int value) {
    return SetCustomFieldValue(context, repository, fileName, fieldName, static_cast<int32_t>(value));
}

int tmox_set_customfield_float(TMOXContext* context, const char* repository, const char* fileName,
                               const char* fieldName, double value) {
    return SetCustomFieldValue(context, repository, fileName, fieldName, value);
}

int tmox_set_customfield_datetime(TMOXContext* context, const char* repository, const char* fileName,
                                  const char* fieldName, time_t value) {
    CVRDateTime when;
    when.SetDateTimeFromSeconds(static_cast<long>(value));
    return SetCustomFieldValue(context, repository, fileName, fieldName, when);
}

int tmox_set_customfield_bool(TMOXContext* context, const char* repository, const char* fileName,
                              const char* fieldName, int value) {
    // Checked only for exactly 1.
    return SetCustomFieldValue(context, repository, fileName, fieldName, value == 1);
}

}  // extern "C"

// The exported label calls of libtmoxapi: the mainline's labels, creating,
// renaming and deleting labels, and labelling files and repositories or
// taking them off (see tmoxapi.h).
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
    CMOXAPIApp::Instance().ClearLastError();
    if (int code = MOXAPICall::ValidateContext(context)) return code;
    MOXAPICall::Checks checks;
    check(checks);
    if (checks.Failed()) return checks.Code();
    Command command;
    setArgs(command);
    const int code = MOXAPICall::Run(command);
    MOXAPICall::UpdateCookie(context);
    return code;
}

// The checks of label and unlabel: repository, file (when given) and
// branch, then the label.
void CheckLabelling(MOXAPICall::Checks& checks, const CZQString& repository, const CZQString* file,
                    const CZQString& branch, const char* label) {
    MOXAPICall::CheckCommon(checks, repository, file, branch);
    if (!checks.Failed()) checks.Require(Text(label), "Label parameter not defined.");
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
    if (checks.Failed()) return checks.Code();
    CMOXAPILsLabel command;
    command.SetArgs(context, mainline, includeHidden != 0, Text(ownerName), onlyGlobal != 0);
    int code = MOXAPICall::Run(command);
    if (code == 0 && command.Labels()) {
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
    return RunLabelCommand<CMOXAPIRenamelabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            checks.Require(Text(context->mainline), "Mainline in context not defined.");
            checks.Require(Text(oldName), "Old name parameter not defined.");
            checks.Require(Text(newName), "New name parameter not defined.");
        },
        [&](CMOXAPIRenamelabel& command) {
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
            command.SetArgs(context, Text(context->mainline), Text(context->branch), Text(labelName));
        });
}

int tmox_add_file_to_label(TMOXContext* context, const char* repository, const char* fileName, const char* label,
                           const char* comment, unsigned int version) {
    const CZQString file = Text(fileName);
    return RunLabelCommand<CMOXAPILabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), &file, Text(context->branch), label);
        },
        [&](CMOXAPILabel& command) {
            command.SetArgs(context, file, Text(context->branch), Text(repository), Text(label), Text(comment),
                            Text(std::to_string(version).c_str()));
        });
}

int tmox_add_repo_to_label(TMOXContext* context, const char* repository, const char* label, const char* comment,
                           int recursive) {
    return RunLabelCommand<CMOXAPILabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), nullptr, Text(context->branch), label);
        },
        [&](CMOXAPILabel& command) {
            command.SetArgs(context, Text(context->branch), Text(repository), Text(label), Text(comment),
                            recursive != 0);
        });
}

int tmox_remove_file_from_label(TMOXContext* context, const char* repository, const char* fileName,
                                const char* label, const char* comment) {
    const CZQString file = Text(fileName);
    return RunLabelCommand<CMOXAPIUnLabel>(
        context,
        [&](MOXAPICall::Checks& checks) {
            CheckLabelling(checks, Text(repository), &file, Text(context->branch), label);
        },
        [&](CMOXAPIUnLabel& command) {
            command.SetArgs(context, file, Text(context->branch), Text(repository), Text(label), Text(comment));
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
            command.SetArgs(context, Text(context->branch), Text(repository), Text(label), Text(comment),
                            recursive != 0);
        });
}

}  // extern "C"

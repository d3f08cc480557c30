#include "gui/plugins/CMOXPluginCommandRun.h"

#include <QMessageBox>

#include <climits>
#include <cstring>
#include <string>

#include "foundation/files/CVRProcess.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/plugins/CMOXPluginCommand.h"

const char* const kPluginLaunchError =
    "An error occurred while attempting to launch the associated plug-in. Make sure the plug-in exists and has the "
    "proper permissions.";

namespace {

struct FieldRow {
    const char* placeholder;
    const char* envName;
};

const FieldRow kFields[kPluginFieldCount] = {
    {"%TMOX_USER%", "TMOX_USER"},
    {"%TMOX_CLIENTMACHINE%", "TMOX_CLIENTMACHINE"},
    {"%TMOX_MAINLINE%", "TMOX_MAINLINE"},
    {"%TMOX_BRANCH%", "TMOX_BRANCH"},
    {"%TMOX_BRANCHTYPE%", "TMOX_BRANCHTYPE"},
    {"%TMOX_REPOSITORY%", "TMOX_REPOSITORY"},
    {"%TMOX_FILE%", "TMOX_FILE"},
    {"%TMOX_FILEVERSION%", "TMOX_FILEVERSION"},
    {"%TMOX_FILELINK%", "TMOX_FILELINK"},
    {"%TMOX_LOCALFILE%", "TMOX_LOCALFILE"},
    {"%TMOX_NUMFILES%", "TMOX_NUMFILES"},
    {"%TMOX_FILELIST%", "TMOX_FILELIST"},
    {"%TMOX_LOCALFILELIST%", "TMOX_LOCALFILELIST"},
};

constexpr char kStdOutput[] = "%stdoutput%";
constexpr int kGraceSeconds = 2;

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Text(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(what, from);
        if (at == std::string::npos) break;
        out.append(text, from, at - from);
        out.append(with);
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

CZQString JoinNames(const CZQStringList& names) {
    std::string joined;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        if (i > 1) joined += ", ";
        if (const CZQString* name = names.GetStringAt(i)) joined += Bytes(*name);
    }
    return Text(joined);
}

// The main window's own boxes, log and refresh.
class WindowTarget : public CMOXPluginResponseTarget {
public:
    explicit WindowTarget(MOXMainWindowHost* window) : m_window(window) {}
    void HardRefresh() override {
        if (m_window) m_window->slotactionHardRefresh();
    }
    void ShowMessage(const CZQString& text) override {
        VRMessageBox(text, m_window ? m_window->HostWindow() : nullptr, QMessageBox::NoIcon);
    }
    void AddActivityLogLine(const CZQString& text) override {
        if (m_window) m_window->AddActivityLogLine(text);
    }

private:
    MOXMainWindowHost* m_window;
};

}  // namespace

const char* MOXPluginFieldPlaceholder(int field) {
    return field >= 0 && field < kPluginFieldCount ? kFields[field].placeholder : nullptr;
}

const char* MOXPluginFieldEnvName(int field) {
    return field >= 0 && field < kPluginFieldCount ? kFields[field].envName : nullptr;
}

// ---------------------------------------------------------------- selection

const CZQString& CMOXPluginSelection::Get(int field) const {
    static const CZQString kNone;
    return field >= 0 && field < kPluginFieldCount ? m_values[field] : kNone;
}

void CMOXPluginSelection::Set(int field, const CZQString& value) {
    if (field >= 0 && field < kPluginFieldCount) m_values[field] = value;
}

void CMOXPluginSelection::SetFiles(const CZQStringList& names, const CZQStringList& localPaths) {
    const bool one = names.GetCount() == 1;
    m_values[kPluginFieldFile] = one && names.GetStringAt(1) ? *names.GetStringAt(1) : CZQString();
    m_values[kPluginFieldLocalFile] =
        localPaths.GetCount() == 1 && localPaths.GetStringAt(1) ? *localPaths.GetStringAt(1) : CZQString();
    m_values[kPluginFieldNumFiles] = Text(std::to_string(names.GetCount()));
    m_values[kPluginFieldFileList] = JoinNames(names);
    m_values[kPluginFieldLocalFileList] = JoinNames(localPaths);
}

// ---------------------------------------------------------------- responses

void MOXProcessPluginResponses(const CMOXPluginCommandResponseList& responses, int exitStatus,
                               const CZQString& output, CMOXPluginResponseTarget& target) {
    const std::string collected = Bytes(output);
    for (int i = 0; i < responses.GetCount(); ++i) {
        const CMOXPluginCommandResponse* r = responses.At(i);
        if (!r || !r->IsResponseForReturnValue(exitStatus)) continue;
        if (r->m_forceRefresh) target.HardRefresh();
        if (!r->m_messageBoxText.IsEmpty())
            target.ShowMessage(Text(ReplaceAll(Bytes(r->m_messageBoxText), kStdOutput, collected)));
        if (!r->m_activityLogText.IsEmpty())
            target.AddActivityLogLine(Text(ReplaceAll(Bytes(r->m_activityLogText), kStdOutput, collected)));
    }
}

// ---------------------------------------------------------------- placeholders

CZQString MOXFillPluginPlaceholders(const CZQString& argument, const CMOXPluginSelection& selection) {
    const std::string text = Bytes(argument);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool filled = false;
        if (text[i] == '%') {
            for (int f = 0; f < kPluginFieldCount; ++f) {
                const size_t n = std::strlen(kFields[f].placeholder);
                if (text.compare(i, n, kFields[f].placeholder) == 0) {
                    out += Bytes(selection.Get(f));
                    i += n;
                    filled = true;
                    break;
                }
            }
        }
        if (!filled) out += text[i++];
    }
    return Text(out);
}

void MOXSetPluginEnvironment(CVRProcess& process, const CMOXPluginSelection& selection) {
    process.AddCurrentProcessEnvToEnvList();
    for (int f = 0; f < kPluginFieldCount; ++f) {
        const CZQString name(kFields[f].envName);
        process.RemoveEnvironmentVar(name);
        if (!selection.Get(f).IsEmpty()) process.AddEnvironmentVar(name, selection.Get(f));
    }
}

// ---------------------------------------------------------------- running

CMOXPluginRunOutcome MOXStartPluginProgram(const CZQString& program, const CZQStringList& argumentTemplates,
                                           const CMOXPluginSelection& selection, bool waitForCompletion,
                                           unsigned int timeoutSeconds) {
    CMOXPluginRunOutcome outcome;
    if (program.IsEmpty()) return outcome;
    CZQStringList arguments;
    arguments.AddStringToList(program);
    for (uint32_t i = 1; i <= argumentTemplates.GetCount(); ++i)
        if (const CZQString* a = argumentTemplates.GetStringAt(i))
            arguments.AddStringToList(MOXFillPluginPlaceholders(*a, selection));

    CVRProcess process;
    process.SetArguments(arguments);
    // Output and errors are collected together; the input is connected but
    // gets nothing.
    process.SetCaptureInputOutput(waitForCompletion);
    process.SetSendStdOutToFile(false);
    process.SetIgnoreStdErr(false);
    MOXSetPluginEnvironment(process, selection);
    if (!process.Exec()) return outcome;
    if (!waitForCompletion) {
        outcome.kind = CMOXPluginRunOutcome::kStarted;
        return outcome;
    }
    // Limits past the signed range wait as long as the wait can count.
    const int limit = timeoutSeconds > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(timeoutSeconds);
    if (process.WaitForProcessToComplete(limit)) {
        outcome.kind = CMOXPluginRunOutcome::kEnded;
        outcome.exitStatus = process.GetProcessExitCode();
        outcome.output = process.GetProcessOutput();
        return outcome;
    }
    process.TryQuit();
    if (!process.WaitForProcessToComplete(kGraceSeconds)) process.ForceQuit();
    outcome.kind = CMOXPluginRunOutcome::kTimedOut;
    return outcome;
}

void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection& selection,
                         MOXMainWindowHost* window, CMOXPluginResponseTarget& target) {
    CZQString reportId;
    if (command.GetRunReportReportID(reportId)) {
        if (window) window->RunReport(reportId);
        return;
    }
    const bool wait = command.WaitsForCompletion();
    CVRChangeCursor cursor;
    if (wait) cursor.SetOverrideCursor(Qt::WaitCursor);
    const CMOXPluginRunOutcome outcome = MOXStartPluginProgram(command.GetProgram(), command.GetArgumentTemplates(),
                                                               selection, wait, command.GetTimeoutSeconds());
    switch (outcome.kind) {
        case CMOXPluginRunOutcome::kNotStarted:
        case CMOXPluginRunOutcome::kTimedOut: target.ShowMessage(CZQString(kPluginLaunchError)); break;
        case CMOXPluginRunOutcome::kEnded:
            MOXProcessPluginResponses(command.GetResponses(), outcome.exitStatus, outcome.output, target);
            break;
        case CMOXPluginRunOutcome::kStarted: break;
    }
}

void MOXRunPluginCommand(const CMOXPluginCommand& command, const CMOXPluginSelection& selection,
                         MOXMainWindowHost* window) {
    if (!window) return;
    WindowTarget target(window);
    MOXRunPluginCommand(command, selection, window, target);
}

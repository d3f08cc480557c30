#include "gui/plugins/CMOXPluginCommand.h"

#include <algorithm>

#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/plugins/CMOXPluginCommandRun.h"
#include "gui/plugins/CMOXPluginItem.h"

namespace {

const char kRunReportPrefix[] = "runreport=";
constexpr int kRunReportPrefixLength = 10;

bool Inside(int value, int greaterThan, int lessThan) { return greaterThan < value && value < lessThan; }

// Some integer lies strictly inside both open ranges.
bool RangesShareAnInteger(int lowA, int highA, int lowB, int highB) {
    const long long low = std::max<long long>(lowA, lowB);
    const long long high = std::min<long long>(highA, highB);
    return high - low >= 2;
}

}  // namespace

// ---------------------------------------------------------------- responses

CMOXPluginCommandResponse::CMOXPluginCommandResponse(const QList<int>& values) : m_values(values) {}

CMOXPluginCommandResponse::CMOXPluginCommandResponse(int greaterThan, int lessThan)
    : m_greaterThan(greaterThan), m_lessThan(lessThan) {}

CMOXPluginCommandResponse::~CMOXPluginCommandResponse() = default;

void CMOXPluginCommandResponse::AddResponseOutput(ResponseLocation location, const CZQString& text) {
    CZQString* target = location == kResponseMessageBox    ? &m_messageBoxText
                        : location == kResponseActivityLog ? &m_activityLogText
                                                           : nullptr;
    if (target && target->IsEmpty()) *target = text;
}

bool CMOXPluginCommandResponse::IsResponseForReturnValue(int value) const {
    if (!m_values.isEmpty()) return m_values.contains(value);
    return Inside(value, m_greaterThan, m_lessThan);
}

bool CMOXPluginCommandResponse::IsReturnValueAlreadyHandled(const QList<int>& values, int greaterThan,
                                                            int lessThan) const {
    if (!values.isEmpty()) {
        for (int v : values)
            if (IsResponseForReturnValue(v)) return true;
        return false;
    }
    if (!m_values.isEmpty()) {
        for (int v : m_values)
            if (Inside(v, greaterThan, lessThan)) return true;
        return false;
    }
    return RangesShareAnInteger(m_greaterThan, m_lessThan, greaterThan, lessThan);
}

CMOXPluginCommandResponseList::~CMOXPluginCommandResponseList() { qDeleteAll(m_responses); }

void CMOXPluginCommandResponseList::Append(CMOXPluginCommandResponse* response) {
    if (response) m_responses.append(response);
}

bool CMOXPluginCommandResponseList::IsReturnValueAlreadyHandled(const QList<int>& values, int greaterThan,
                                                                int lessThan) const {
    for (const CMOXPluginCommandResponse* r : m_responses)
        if (r->IsReturnValueAlreadyHandled(values, greaterThan, lessThan)) return true;
    return false;
}

// ---------------------------------------------------------------- command

CMOXPluginCommand::CMOXPluginCommand(const CZQString& commandLine, bool waitForCompletion,
                                     unsigned int timeoutSeconds)
    : m_commandLine(commandLine), m_waitForCompletion(waitForCompletion), m_timeoutSeconds(timeoutSeconds) {
    if (!IsRunReportAction()) {
        // The program is the quoted part the line begins with (or its first
        // word); only the text after it holds arguments.
        const QString line = ToQString(commandLine);
        QString program;
        QString rest;
        if (line.startsWith(QLatin1Char('"'))) {
            const int close = line.indexOf(QLatin1Char('"'), 1);
            if (close > 0) {
                program = line.mid(1, close - 1);
                rest = line.mid(close + 1);
            }
        } else {
            const int blank = line.indexOf(QLatin1Char(' '));
            program = blank < 0 ? line : line.left(blank);
            rest = blank < 0 ? QString() : line.mid(blank + 1);
        }
        m_program = CZQStringFromQString(program);
        SplitArguments(CZQStringFromQString(rest), m_arguments);
    }
    ResetStatus();
}

CMOXPluginCommand::~CMOXPluginCommand() = default;

void CMOXPluginCommand::SplitArguments(const CZQString& text, CZQStringList& arguments) {
    const QString in = ToQString(text);
    QString current;
    bool inQuotes = false;
    bool have = false;
    for (const QChar c : in) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            have = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (have) AddStringToList(arguments, current);
            current.clear();
            have = false;
        } else {
            current += c;
            have = true;
        }
    }
    if (have) AddStringToList(arguments, current);
}

bool CMOXPluginCommand::IsRunReportAction() const {
    return ToQString(m_commandLine).startsWith(QLatin1String(kRunReportPrefix));
}

bool CMOXPluginCommand::GetRunReportReportID(CZQString& id) const {
    if (!IsRunReportAction()) return false;
    id = CZQStringFromQString(ToQString(m_commandLine).mid(kRunReportPrefixLength));
    return true;
}

bool CMOXPluginCommand::DetermineFilePathFromCommand(CZQString& path) const {
    if (m_program.IsEmpty()) return false;
    path = m_program;
    return true;
}

void CMOXPluginCommand::ResetStatus() {
    if (IsRunReportAction()) {
        m_status = 5;
        return;
    }
    CZQString program;
    if (DetermineFilePathFromCommand(program) && zq_isfile(program, 'r'))
        m_status = zq_access(program, 'x') ? 5 : 4;
    else
        m_status = 3;
}

void CMOXPluginCommand::Exec(MOXMainWindowHost* window) {
    if (window) {
        CMOXPluginEnvironment snapshot(window, false);
        CMOXPluginSelection selection;
        snapshot.FillSelection(selection);
        MOXRunPluginCommand(*this, selection, window);
    }
    ResetStatus();
}

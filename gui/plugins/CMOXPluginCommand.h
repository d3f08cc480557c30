// The command of a plug-in menu item, as its description file gives it: a
// stored report ("runreport=" and the report id), or an external program
// with its argument templates, whether the client waits for it and how long,
// and the responses to its exit status.
//
// The program and its arguments are kept apart from the start: the
// description's command line is split into arguments before any placeholder
// is filled, so a value inserted at run time (a file name, a comment from
// the server) always stays inside the one argument that named it.
#pragma once

#include <QList>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class MOXMainWindowHost;

// Where an output goes.
enum ResponseLocation { kResponseMessageBox = 1, kResponseActivityLog = 2 };

// The reaction to a list of exit statuses, or to the open range between two
// bounds when no value is listed.
class CMOXPluginCommandResponse {
public:
    static constexpr int kNoLowerBound = -2147483647;
    static constexpr int kNoUpperBound = 2147483647;

    explicit CMOXPluginCommandResponse(const QList<int>& values);
    CMOXPluginCommandResponse(int greaterThan, int lessThan);
    virtual ~CMOXPluginCommandResponse();

    // The first text given for a location stays; other locations are ignored.
    void AddResponseOutput(ResponseLocation location, const CZQString& text);
    bool IsResponseForReturnValue(int value) const;
    // Whether a new declaration (its values when it lists any, else the
    // range between its bounds) shares an exit status with this one.
    bool IsReturnValueAlreadyHandled(const QList<int>& values, int greaterThan, int lessThan) const;

    QList<int> m_values;
    int m_greaterThan = kNoLowerBound;
    int m_lessThan = kNoUpperBound;
    CZQString m_messageBoxText;
    CZQString m_activityLogText;
    bool m_forceRefresh = false;
};

// Owns its responses, in declaration order.
class CMOXPluginCommandResponseList {
public:
    CMOXPluginCommandResponseList() = default;
    CMOXPluginCommandResponseList(const CMOXPluginCommandResponseList&) = delete;
    CMOXPluginCommandResponseList& operator=(const CMOXPluginCommandResponseList&) = delete;
    virtual ~CMOXPluginCommandResponseList();

    void Append(CMOXPluginCommandResponse* response);
    int GetCount() const { return m_responses.size(); }
    const CMOXPluginCommandResponse* At(int index) const { return m_responses.value(index); }
    bool IsReturnValueAlreadyHandled(const QList<int>& values, int greaterThan, int lessThan) const;

private:
    QList<CMOXPluginCommandResponse*> m_responses;
};

class CMOXPluginCommand {
public:
    // The command line as the description reader writes it: "runreport=" and
    // an id, or the program's path in double quotes, then a blank and the
    // argument text. The argument text is split at blanks outside double
    // quotes (the quotes removed) into the argument templates.
    CMOXPluginCommand(const CZQString& commandLine, bool waitForCompletion, unsigned int timeoutSeconds);
    CMOXPluginCommand(const CMOXPluginCommand&) = delete;
    CMOXPluginCommand& operator=(const CMOXPluginCommand&) = delete;
    virtual ~CMOXPluginCommand();

    // 5 for a stored report; else 5 for a readable program the user may run,
    // 4 when it is readable but not executable, 3 otherwise.
    void ResetStatus();
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

    bool IsRunReportAction() const;
    // Everything after "runreport="; false (id untouched) for a program.
    bool GetRunReportReportID(CZQString& id) const;
    // The program's path; false (path untouched) when there is none.
    bool DetermineFilePathFromCommand(CZQString& path) const;

    // Runs the command with the current selection of the window; the status
    // is recomputed afterwards.
    void Exec(MOXMainWindowHost* window);

    const CZQString& GetCommandLine() const { return m_commandLine; }
    const CZQString& GetProgram() const { return m_program; }
    // The arguments before any placeholder is filled.
    const CZQStringList& GetArgumentTemplates() const { return m_arguments; }
    bool WaitsForCompletion() const { return m_waitForCompletion; }
    unsigned int GetTimeoutSeconds() const { return m_timeoutSeconds; }
    const CMOXPluginCommandResponseList& GetResponses() const { return m_responses; }
    CMOXPluginCommandResponseList& GetResponses() { return m_responses; }
    bool IsReturnValueAlreadyHandled(const QList<int>& values, int greaterThan, int lessThan) const {
        return m_responses.IsReturnValueAlreadyHandled(values, greaterThan, lessThan);
    }

    // Splits argument text at blanks (spaces and tabs) outside double quotes;
    // the quotes are removed and a quoted empty text is an empty argument.
    static void SplitArguments(const CZQString& text, CZQStringList& arguments);

private:
    int m_status = 5;
    CZQString m_commandLine;
    CZQString m_program;
    CZQStringList m_arguments;
    bool m_waitForCompletion;
    unsigned int m_timeoutSeconds;
    CMOXPluginCommandResponseList m_responses;
};

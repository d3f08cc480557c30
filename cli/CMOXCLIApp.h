// CMOXCLIApp: the application object of tmox. One process runs one command
// line: Main looks the command up, lets it parse its arguments, connects at
// most once for a server-related command, runs it and prints its buffers.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CZQStringList;
class CMOXCLICommand;

class CMOXCLIApp {
public:
    CMOXCLIApp();  // defined with the command type complete
    virtual ~CMOXCLIApp();
    CMOXCLIApp(const CMOXCLIApp&) = delete;
    CMOXCLIApp& operator=(const CMOXCLIApp&) = delete;

    // list: 1 the program, 2 the command name, 3 on its arguments. Returns the
    // process exit code (0 or 1).
    int Main(const CZQStringList& list);
    // Connects on first use, runs a parsed server-related command and prints
    // its buffers; returns the exit code.
    int ProcessCommand(CMOXCLICommand* command);
    // Writes a batch command's output; false when the command is not a batch.
    bool ProcessBatchMessage(CMOXCLICommand* command) const;
    // The general help, to standard error when toStderr is set; no line end.
    void OutputTMOXHelp(bool toStderr) const;

    // Connects and logs on with the command's settings: status, error text and
    // the exit code of a failed connection.
    int Connect(CMOXCLICommand& command, uint8_t& status, CZQString& errorText);
    void DisconnectAndCloseSocket();

    uint32_t GetSessionCookie() const { return m_sessionCookie; }
    const CZQString& GetLogonUserName() const { return m_logonUserName; }

    static const char* GetClientVersionText();  // "2018.2.0 Build 06 (Mac OS X/Intel 64)"
    static const char* GetGeneralHelpText();

private:
    uint32_t m_sessionCookie = 0xFFFFFFFF;
    CZQString m_logonUserName;
    // A local command's object lives as long as the application.
    std::unique_ptr<CMOXCLICommand> m_localCommand;
};

extern CMOXCLIApp theCLIapp;

// Builds the argument list of main: every argument as UTF-8 text, without the
// words "+u" and "+u-" (either case).
void BuildCLIArgumentList(int argc, const char* const* argv, CZQStringList& list);

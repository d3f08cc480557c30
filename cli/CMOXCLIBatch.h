// CMOXCLIBatch: "tmox batch" runs a text file of tmox command lines over the
// one connection of the process. Every line is parsed into its own command
// before anything runs; the commands then run one after another with the
// batch's logon settings, and their results go to the console or, with -o,
// to an output file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "foundation/files/CZQFile.h"
#include "foundation/text/CZQString.h"

class CZQStringList;

class CMOXCLIBatch : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;
    // Bounds on what is read from the batch file.
    static constexpr int64_t kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr uint32_t kMaxLineBytes = 64 * 1024;

    CMOXCLIBatch();
    ~CMOXCLIBatch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Help-out text to the output file (or standard output with a line end),
    // message text to standard error with a line end; both buffers emptied.
    // A failed write to the output file is reported once and fails the run.
    void FlushOutput() override;

    // Whether -o is in force.
    bool IsOutputToFile() const { return IsOutputToBatchFile(); }
    // Appends text to the output file as it stands; false when it cannot be
    // opened (also when no -o path was given) or written.
    bool WriteInStr(const CZQString& text);
    // The parsed command at a 1-based position, null when out of range.
    CMOXCLICommand* GetCommandAt(uint32_t position) const;
    uint32_t GetCommandCount() const { return static_cast<uint32_t>(m_commands.size()); }

    // Cuts the file content into command lines: stripped of white space,
    // empty ones skipped.
    void GetCommandList(const CZQString& content, CZQStringList& lines);
    // Splits one command line at blanks outside double quotes; quotes are
    // kept. False, with a message, when a quote is not paired.
    bool GetCmdArguments(const CZQString& line, CZQStringList& arguments);

private:
    // The options after the input file; false after help (in the help-out
    // buffer) or with the failure's text.
    bool ParseOwnOptions(const CZQStringList& list);
    // -o: accepts the path when the file can be replaced without following a
    // link; otherwise warns and leaves the output on the console.
    void TakeOutputFile(const CZQString& value);
    bool ParseLine(const CZQString& line);
    // Empties the output file as the run begins; false when it cannot be.
    bool StartOutputFile();
    // Opens the output file for writing without following a link.
    int OpenOutputFile(int extraFlags) const;

    CZQFile m_outputFile;
    CZQString m_outputGiven;  // the -o value as typed
    bool m_outputStarted = false;
    bool m_outputFailed = false;
    bool m_warnedLineLogon = false;
    std::vector<std::unique_ptr<CMOXCLICommand>> m_commands;
};

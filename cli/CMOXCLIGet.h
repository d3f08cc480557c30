// CMOXCLIGet: "tmox get" fetches read-only copies of files or whole
// repositories from a branch into local folders: it parses its options, makes
// one call into the transfer engine (CMOXTransferEngine) and prints what the
// engine reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "comms/CMOXTransferEngine.h"
#include "records/MOXOptionEnums.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"

class CMOXCLIGet : public CMOXCLICommand {
public:
    static const char* const kUsage;
    static const char* const kDescription;

    CMOXCLIGet();
    ~CMOXCLIGet() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    bool WasInterrupted() const override { return m_interrupted; }
    // For callers without a command line: one item and the main settings.
    void SetArgs(const CZQString& item, const CZQString& branch, const CZQString& repository, bool recursive,
                 bool quiet);
    // Receives the server version when an item yields a single file.
    virtual void SetReturnedVersion(const CZQString& /*version*/) {}
    // Writes the lines gathered apart (see m_lines) before the output text.
    void FlushOutput() override;

protected:
    // Comparison method and proxy choice from the client settings.
    void ReadTransferSettings();
    // Prints one report of the engine.
    void Report(const CMOXTransferEvent& event);
    // Whether a line may go into m_lines: standard output is held back and
    // nothing waits before it in the output or message texts.
    bool MayGather() const;
    // Puts a file's line into m_lines, unless its texts need the output's
    // checks (false: nothing done).
    bool GatherFileLine(const CMOXTransferEvent& event);
    // Writes m_lines out and empties it.
    void WriteLines();
    // Room for n more bytes at the end of m_lines (written out first when
    // they do not fit).
    char* LineRoom(size_t n);

    CZQStringList m_items;
    bool m_writableGiven = false;
    bool m_displayVersion = false;
    bool m_interrupted = false;
    uint32_t m_filesPlaced = 0;  // files the run put in place
    CMOXGetOptions m_get;

private:
    // While standard output is held back, the lines of files and folders
    // whose texts go out as they are (ASCII or well-formed UTF-8, nothing the
    // output's substitution or the console check would change) are put
    // together here and written in blocks, ahead of the output text; its
    // buffer stays for the run. m_lineBytes: how many of it are in use.
    std::vector<char> m_lines;
    size_t m_lineBytes = 0;
};

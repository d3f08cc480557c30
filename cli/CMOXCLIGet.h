// CMOXCLIGet: "tmox get" fetches read-only copies of files or whole
// repositories from a branch into local folders: it parses its options, makes
// one call into the transfer engine (CMOXTransferEngine) and prints what the
// engine reports.
#pragma once

#include <cstdint>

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
    // For callers without a command line: one item and the main settings.
    void SetArgs(const CZQString& item, const CZQString& branch, const CZQString& repository, bool recursive,
                 bool quiet);
    // Receives the server version when an item yields a single file.
    virtual void SetReturnedVersion(const CZQString& /*version*/) {}

protected:
    // Comparison method and proxy choice from the client settings.
    void ReadTransferSettings();
    // Prints one report of the engine.
    void Report(const CMOXTransferEvent& event);

    CZQStringList m_items;
    bool m_writableGiven = false;
    bool m_displayVersion = false;
    CMOXGetOptions m_get;
};

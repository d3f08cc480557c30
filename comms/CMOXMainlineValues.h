// What the mainline commands ask through a transfer channel: mainlines
// made, added back and removed, a repository exported, and the RDBMS
// connections that hold mainlines. Each returns the result with the
// failure's text as the exchange gave it.
#pragma once

#include <cstdint>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXTransferChannel;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;

// A mainline made new (existing false) or added back from where it is kept:
// an RDBMS connection by name, or a server folder.
struct CMOXMainlineAddition {
    CZQString mainline;
    CZQString comment;
    CZQString directory;
    CZQString connectionName;
    uint32_t connectionId = 0xFFFFFFFFu;  // none: the server database
    bool caseSensitive = false;
    bool existing = true;
};
CMOXResult MOXAddMainline(CMOXTransferChannel& channel, const CMOXMainlineAddition& addition);
CMOXResult MOXRemoveMainline(CMOXTransferChannel& channel, const CZQString& mainline,
                             const CZQString& comment);

// A repository of a branch exported into a new mainline (on the RDBMS
// connection connectionId) or below a repository of an existing branch
// (connectionId 0xFFFFFFFF).
struct CMOXRepositoryExport {
    CZQString destination;
    CZQString destinationRepository;
    CZQString sourceBranch;
    CZQString sourceRepository;
    CZQString comment;
    uint32_t connectionId = 0xFFFFFFFFu;
};
CMOXResult MOXExportRepository(CMOXTransferChannel& channel, const CMOXRepositoryExport& exported);

// The RDBMS connections the server keeps. A reply cut short is not the one
// asked for.
CMOXResult MOXGetRDBMSConnections(CMOXTransferChannel& channel, CZQDbRDBMSConnectionList& connections);
// An RDBMS connection saved: added when its record id is new, else changed.
CMOXResult MOXSaveRDBMSConnection(CMOXTransferChannel& channel, const CZQDbRDBMSConnection& connection);
CMOXResult MOXDeleteRDBMSConnection(CMOXTransferChannel& channel, uint32_t recordId);
// The mainlines an RDBMS connection holds that can be added back. A reply
// cut short is not the one asked for.
CMOXResult MOXGetAvailableMainlines(CMOXTransferChannel& channel, const CZQString& connection,
                                    CZQStringList& available);

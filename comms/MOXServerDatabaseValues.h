// The server database and update questions of the server options and the
// RDBMS connection dialogs, answered as values: the requests are built by
// CMOXComms's members, the replies are read here, and each call returns the
// exchange's result with its text.
#pragma once

#include <cstdint>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXComms;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;

// The server's answer to a change or conversion of its database location.
struct MOXServerDatabaseAnswer {
    bool replied = false;  // a reply of the change's own kind came
    bool validationFailed = false;
    uint32_t validationResult = 0;
    CZQString text;  // the reply's own text (a failed validation's reason)
};

// One change/convert request for the location. The result carries the
// connection's text of a failure; answer.text the reply's own.
CMOXResult MOXChangeConvertServerDatabase(CMOXComms& comms, const CZQDbRDBMSConnection& connection,
                                          bool convert, bool validateOnly, bool createTables,
                                          MOXServerDatabaseAnswer& answer);

// What one RDBMS connection holds of Tavrin databases.
struct MOXRDBMSDatabases {
    bool answered = false;  // the member reply is of the question's kind
    uint8_t status = kCmdStatusOK;
    CZQString text;  // the member's own reason when it failed
    std::vector<CZQString> inUse;
    std::vector<CZQString> available;
    CZQString serverDatabase;
};

// One question per connection in one bundle; answers gets one entry per
// member reply, in the connections' order (none when no bundle reply came).
CMOXResult MOXGetRDBMSDatabases(CMOXComms& comms, const CZQDbRDBMSConnectionList& connections,
                                std::vector<MOXRDBMSDatabases>& answers);

// The server's product update check.
struct MOXProductUpdateInfo {
    bool replied = false;  // a reply of the check's own kind came
    CVRDateTime lastCheck;
    CZQString installedVersion;
    CZQString availableUpdate;  // empty: no update
    CZQString releaseNotes;
    CZQString releaseNotesPreface;
};

// The result's text is the reply's own (none without a reply of that kind).
CMOXResult MOXGetProductUpdateInformation(CMOXComms& comms, MOXProductUpdateInfo& info);

// The operations of a database conversion or upgrade that runs on the server
// and is followed by its status: starting the conversion of the server's
// database or of a mainline, starting the upgrade of an RDBMS location's
// tables, the job's status and its end. Each connects on demand, sends one
// request, disconnects and returns the status (a missing or cut reply: 16).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CMOXComms;
class CZQDbRDBMSConnection;

// Starts the conversion of the server's database into the connection (1744:
// convert set, validate only and create tables clear). A location the server
// refuses gives 16, its reason as the last error.
uint8_t MOXStartServerDatabaseConversion(CMOXComms& comms, const CZQDbRDBMSConnection& connection);
// Checks the connection as the destination of a mainline conversion
// (checkOnly) or starts the conversion (1747).
uint8_t MOXConvertMainlineToConnection(CMOXComms& comms, const CZQString& mainline, uint32_t connectionId,
                                       bool checkOnly);
// Starts the upgrade of an RDBMS location's tables: 1602 naming the location
// by its source text, the mainline ".", no lists.
uint8_t MOXUpgradeRDBMSLocation(CMOXComms& comms, const CZQString& source);
// The running job's state (1745): the notes since the last ask and its
// code; both stay as given when the reply is not whole.
uint8_t MOXGetConvertServerDBStatus(CMOXComms& comms, CZQString& notes, int32_t& code);
// Ends the server's conversion process (1746); with switchTo set the server
// takes a copy of connection as its database from its next start (an empty
// record is sent otherwise or for a null connection).
uint8_t MOXEndConvertServerDBProcess(CMOXComms& comms, bool switchTo, const CZQDbRDBMSConnection* connection);

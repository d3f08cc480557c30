// The operations of a database conversion or upgrade that runs on the server
// and is followed by its status: starting the conversion of the server's
// database or of a mainline, starting the upgrade of an RDBMS location's
// tables, the job's status and its end. Each connects on demand, sends one
// request, disconnects and returns the status (a missing or cut reply: 16).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

#include <memory>

#include "comms/CMOXResult.h"

class CMOXComms;
class CMOXCustomFieldList;
class CMOXStateList;
class CMOXTransferChannel;
class CMOXWorkflowList;
class CZQDbRDBMSConnection;

// The states of a conversion job that say it has ended.
namespace CMOXConversionState {
constexpr int32_t kFinished = 13;
constexpr int32_t kStopped = 14;
}  // namespace CMOXConversionState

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

// The same asks of the mainline upgrade through a transfer channel (the
// command line's road). The states, workflows and custom fields of the
// mainline that conflict with the server's (each null when the reply
// carried none); a reply cut short is not the one asked for.
CMOXResult MOXGetConflictingStatesAndWorkflows(CMOXTransferChannel& channel, const CZQString& mainline,
                                               std::unique_ptr<CMOXStateList>& states,
                                               std::unique_ptr<CMOXWorkflowList>& workflows);
CMOXResult MOXGetConflictingCustomFields(CMOXTransferChannel& channel, const CZQString& mainline,
                                         std::unique_ptr<CMOXCustomFieldList>& fields);
// Starts the upgrade of the mainline ("." for an RDBMS location named by
// destination) to the current format; a reply that carries a status of its
// own fails with it.
CMOXResult MOXStartMainlineUpgrade(CMOXTransferChannel& channel, const CZQString& mainline,
                                   const CZQString& destination, bool ignoreErrors);
// The running job's notes since the last ask and its state; valid false
// when the reply was not whole or carried a failing status.
CMOXResult MOXGetConversionStatus(CMOXTransferChannel& channel, CZQString& notes, int32_t& state, bool& valid);
